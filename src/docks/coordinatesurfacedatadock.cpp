// CCoordinateSurfaceDataDock: the form, the binding per view and simulation,
// the subjects and the warning, the display settings, the three plane
// definitions with picking and point markers, and the sweep animation with
// its transport buttons and recording.
#include "docks/coordinatesurfacedatadock.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"

#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "docks/coordinatesurfacesweeptarget.h"
#include "docks/internal/docksresources.h"
#include "docks/internal/sweepanimaterows.h"
#include "docks/internal/sweepmovieform.h"
#include "docks/sweeprecording.h"
#include "render/pointclouddrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "views/checklist.h"
#include "widgets/singleslider.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Named, not anonymous: the docks are compiled in unity batches.
namespace coordinatedock
{

// Edits one coordinate surface, a plane given by a normal and an offset that are stored in its
// CPlaneIntersector. m_binding remembers view, simulation and surface, and the slots look the
// surface up through it anew. Normals and points from the three tabs meet in
// applyPlaneNormalAndValue, slider and typed distances in applyDistance; both write the plane,
// after which the fields are refreshed from it. m_bUpdating silences slots while the dock fills
// its widgets, and m_bOwnChange keeps the dock from reloading itself after its own edits. The form
// can be built later than the dock, so refreshes that may run early test hasPendingWidgets. Sweep
// settings live in the surface, while m_sweep drives the timer.
constexpr qint64 kDockMask = 2;

// Sets a flag for a scope and restores the value it had on entry.
struct SFlagScope
{
    bool& flag;
    bool former;
    // Restoring the former value instead of false makes scopes nest: when refreshRange ends inside
    // updateData, m_bUpdating stays true until updateData ends as well.
    explicit SFlagScope(bool& f) : flag(f), former(f) { flag = true; }
    ~SFlagScope() { flag = former; }
};

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
// The names are what connectSlotsByName matches with the slots.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(const char* text, const char* name, QWidget* parent)
{
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

// The validator limits what can be typed, but a field can still be empty or half typed, so readers
// parse the text again.
CLineEdit* numberField(const char* name, QWidget* parent)
{
    return named(new CLineEdit(parent, Validator_Double), name);
}

QPushButton* iconButton(const char* name, const char* icon, const char* tip, int size, QWidget* parent)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setFixedSize(size, size);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(size, size));
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

// The X, Y and Z buttons (named prefix + "XButton" and so on) in row 0 of
// the grid, over the fields of vectorRow, as narrow as their letters: the
// dock keeps its 366 pixels.
void axisButtons(QGridLayout* grid, QWidget* page, const char* prefix, QPushButton*& x, QPushButton*& y,
                 QPushButton*& z)
{
    // Addresses of the caller's pointers, so that the loop fills the members themselves.
    QPushButton** buttons[3] = {&x, &y, &z};
    // The same columns as in vectorRow, which puts each button above its field. Column 3 stays
    // free in both.
    const int columns[3] = {1, 2, 4};
    const char axes[3] = {'X', 'Y', 'Z'};
    for (int a = 0; a < 3; ++a) {
        *buttons[a] = named(new QPushButton(QString(QLatin1Char(axes[a])), page),
                            QByteArray(prefix + QByteArray(1, axes[a]) + "Button").constData());
        (*buttons[a])->setMinimumWidth(24);
    }
    for (int a = 0; a < 3; ++a)
        grid->addWidget(*buttons[a], 0, columns[a]);
}

// A row of the grid giving a vector: its title in column 0, then the number
// fields of x, y and z (named prefix + "XE" and so on) in columns 1, 2 and 4.
void vectorRow(QGridLayout* grid, int row, QWidget* page, const char* text, const char* titleName,
               const char* prefix, QLabel*& title, CLineEdit*& x, CLineEdit*& y, CLineEdit*& z)
{
    title = label(text, titleName, page);
    CLineEdit** fields[3] = {&x, &y, &z};
    const int columns[3] = {1, 2, 4};
    const char axes[3] = {'X', 'Y', 'Z'};
    // The prefix "m_pNormal2" yields "m_pNormal2XE", "m_pNormal2YE" and "m_pNormal2ZE"; slots such
    // as on_m_pNormal2XE_editingFinished depend on this pattern.
    for (int a = 0; a < 3; ++a)
        *fields[a] = numberField(QByteArray(prefix + QByteArray(1, axes[a]) + "E").constData(), page);
    grid->addWidget(title, row, 0);
    for (int a = 0; a < 3; ++a)
        grid->addWidget(*fields[a], row, columns[a]);
}

// Six significant digits, not decimals: 0.1234567 becomes "0.123457" and 1234567 becomes
// "1.23457e+06".
QString sixDigits(double value)
{
    return QString::number(value, 'g', 6);
}

// A distance within the range low..high to the place of the sixth
// significant digit of the range's larger end, which is what the range's
// fields show of it: the noise of a float grid's ends below that place
// (0.595999 for 0.596 on a range of about 1) is not shown.
QString rangeDigits(double value, double low, double high)
{
    const double scale = std::max(std::abs(low), std::abs(high));
    // A range of 0 to 0 has no logarithm, and a non-finite number has no place to round to; both
    // fall back to plain six digits.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(value))
        return sixDigits(value);
    // One step of the sixth digit. For a range of 0 to 1 the logarithm is 0 and the step 0.00001,
    // so 0.595999 is rounded to 59600 steps, or 0.596. For an end of 250 the step is 0.001.
    const double unit = std::pow(10.0, std::floor(std::log10(scale)) - 5);
    const double rounded = std::round(value / unit) * unit;
    if (!std::isfinite(rounded))
        return sixDigits(value);
    // Rounding a tiny negative value gives negative zero, which would be shown as "-0".
    return sixDigits(rounded == 0.0 ? 0.0 : rounded);
}

// The lower bound is applied last and wins if the bounds are inverted. Within 0 to 3 a value of 5
// becomes 3.
double clampInto(double value, double low, double high)
{
    return std::max(low, std::min(high, value));
}

// A zero vector comes back as zero, which avoids a division by zero and NaN in the fields.
DVector3D unit(const DVector3D& n)
{
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 0.0 ? DVector3D(n.x / length, n.y / length, n.z / length) : DVector3D(0.0, 0.0, 0.0);
}

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Compares exactly, without a tolerance. (0, 0, 1) and (0, 0, 2) count as different although they
// point the same way.
bool sameVector(const DVector3D& a, const DVector3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The dock's scroll area asks for the dock's own width: the rows of three
// number fields would otherwise claim half the window when docked.
class CNarrowScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    // 366 wide, or as wide as the form's widest row needs beside the
    // vertical scroll bar; never narrower than that row.
    QSize sizeHint() const override { return QSize(qMax(366, needed()), QScrollArea::sizeHint().height()); }
    QSize minimumSizeHint() const override
    {
        return QSize(qMax(QScrollArea::minimumSizeHint().width(), needed()), QScrollArea::minimumSizeHint().height());
    }

private:
    // Width of the form plus scroll bar and frame, or 0 while no form is set. A form of 340 with a
    // bar of 15 and no frame needs 355, so sizeHint stays at 366; a form of 400 would widen the
    // dock to 415.
    int needed() const
    {
        return widget() ? widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width()
                              + 2 * frameWidth()
                        : 0;
    }
};

} // namespace coordinatedock

using coordinatedock::SFlagScope;

// Sets up what must exist without the form: the timer, the transport and the point markers. The
// form itself is made in createWidgets, so code that can run before that has to test for pending
// widgets.
CCoordinateSurfaceDataDock::CCoordinateSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent), m_transparency([this](int transparency) {
          // Runs later, when the transparency editor applies a value, and so looks the surface up
          // at that moment. Transparency is the complement of alpha in percent: 30 becomes an
          // alpha value of 70.
          if (CCoordinateSurfaceSelectable* surface = getBoundSelectable())
              surface->setAlphaValue(100 - transparency, false);
          redraw();
      })
{
    registerDocksResources();
    setObjectName(QStringLiteral("CCoordinateSurfaceDataDock"));
    resize(366, 690);
    setWindowTitle(QStringLiteral("Coordinate Surface: Not Selected"));
    m_pAnimTimer = new QTimer(this);
    connect(m_pAnimTimer, &QTimer::timeout, this, &CCoordinateSurfaceDataDock::SlotAnimTimerUpdate);
    // The timer alone until the widgets exist: no surface is bound before.
    m_sweep = CSweepTransport<CCoordinateSurfaceSelectable>(m_pAnimTimer, nullptr, nullptr);
    // The markers follow the window's view and case from the start.
    createPointMarkers();
    // Stands last because createWidgets hands the timer to the new transport and its data reset
    // works with the markers.
    setupWidgets();
}

// The order matters: the transport needs the combo boxes that createForm makes, and initializeData
// connects and clears finished widgets. The transport from the constructor, which had no combo
// boxes, is replaced here.
void CCoordinateSurfaceDataDock::createWidgets()
{
    createForm();
    FontScaling().updateFont(this, false);
    m_sweep = CSweepTransport<CCoordinateSurfaceSelectable>(m_pAnimTimer, m_pAnimateCB, m_pAnimRecScopeCB);
    initializeData();
}

CCoordinateSurfaceDataDock::~CCoordinateSurfaceDataDock()
{
    m_pAnimTimer->stop();
    m_pAnimTimer->deleteLater();
    // Leaving the registry at once: the views must not draw them any more.
    for (CPointCloudDrawable* marker : {m_pPointMarker, m_pThreePointMarker})
        if (marker)
            marker->startDelete();
}

// ---- Form ------------------------------------------------------------------------

void CCoordinateSurfaceDataDock::createForm()
{
    using namespace coordinatedock;
    setWindowTitle(QStringLiteral("Coordinate Surface: None"));
    actionModify_Items = named(new QAction(QStringLiteral("Modify Items"), this), "actionModify_Items");

    auto* contents = named(new QWidget(this), "dockWidgetContents");
    auto* outer = named(new QVBoxLayout(contents), "m_pOuterVL");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = named(new CNarrowScrollArea(contents), "m_pScrollArea");
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form follow the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    auto* inner = named(new QWidget(scroll), "m_pScrollContents");
    auto* grid = named(new QGridLayout(inner), "gridLayout_4");

    m_pDefinitionTabs = named(new QTabWidget(inner), "m_pDefinitionTabs");
    // The tab order is relied on elsewhere: refreshPointMarkers takes index 1 for the point tab
    // and index 2 for the three-point tab.
    m_pDefinitionTabs->addTab(createNormalDistancePage(), QStringLiteral("Normal + Distance"));
    m_pDefinitionTabs->addTab(createNormalPointPage(), QStringLiteral("Normal + Point"));
    m_pDefinitionTabs->addTab(createThreePointsPage(), QStringLiteral("3 Points"));
    // All three tabs in view, none cut behind scroll arrows.
    m_pDefinitionTabs->setUsesScrollButtons(false);
    grid->addWidget(m_pDefinitionTabs, 0, 0);

    auto* display = named(new QGridLayout(), "gridLayout_5");
    createDisplaySettings(inner, display);
    grid->addLayout(display, 1, 0);

    m_pAnimSectionGB = named(new QWidget(inner), "m_pAnimSectionGB");
    auto* anim = named(new QGridLayout(m_pAnimSectionGB), "m_pAnimSectionGL");
    anim->setContentsMargins(0, 0, 0, 0);
    createAnimationSection(m_pAnimSectionGB, anim);
    grid->addWidget(m_pAnimSectionGB, 4, 0);

    auto* items = named(new QGridLayout(), "gridLayout_2");
    m_pItemList = named(new CTableWidget(inner), "m_pItemList");
    m_pItemList->setColumnCount(1);
    m_pItemList->setHorizontalHeaderLabels({QStringLiteral("Items")});
    m_pItemList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table takes drops but starts no drags. Dropped ids are added to the surface in
    // handleMimeData.
    m_pItemList->setDragDropMode(QAbstractItemView::DropOnly);
    m_pItemList->setAcceptDrops(true);
    m_pItemList->horizontalHeader()->setStretchLastSection(true);
    // "Modify Items" is offered on the table's context menu.
    m_pItemList->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pItemList->addAction(actionModify_Items);
    items->addWidget(m_pItemList, 0, 0, 1, 3);
    m_pNoIntersectionWarningLabel = label("The coordinate surface does not intersect any selected item.",
                                          "m_pNoIntersectionWarningLabel", inner);
    m_pNoIntersectionWarningLabel->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgba(255, 220, 150, 200); color: #8B4513; padding: 5px; border-radius: 3px; "
        "font-weight: bold; }"));
    m_pNoIntersectionWarningLabel->setWordWrap(true);
    m_pNoIntersectionWarningLabel->hide();
    items->addWidget(m_pNoIntersectionWarningLabel, 1, 0, 1, 3);
    items->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    m_pCloseB = named(new QPushButton(QStringLiteral("Close"), inner), "m_pCloseB");
    items->addWidget(m_pCloseB, 2, 1);
    items->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    grid->addLayout(items, 5, 0);

    // The widgets of this section are created by a shared builder and only copied into members
    // here. Slots such as on_m_pAnimPlayB_clicked therefore depend on the object names the builder
    // gives.
    const SSweepMovieForm movie = buildSweepMovieForm(
        inner,
        QStringLiteral("This surface only: Play / Pause / Back / Forward / Record act on just the dock's bound "
                       "surface.\nAll animating: same controls act on every currently-animating coordinate surface "
                       "together."),
        QStringLiteral("When checked, the recording length is set to exactly one full ping-pong sweep so the "
                       "resulting movie loops seamlessly. Number of Frames is computed from Speed and Frame Skip and "
                       "overrides the value above."));
    m_pMovieRecordingGB = movie.section;
    m_pMovieRecordingT = movie.title;
    m_pAnimBackB = movie.back;
    m_pAnimPauseB = movie.pause;
    m_pAnimRecordB = movie.record;
    m_pAnimPlayB = movie.play;
    m_pAnimForwardB = movie.forward;
    m_pAnimRecSkipT = movie.skipTitle;
    m_pAnimRecSkipSB = movie.skip;
    m_pAnimRecFramesT = movie.framesTitle;
    m_pAnimRecFramesSB = movie.frames;
    m_pAnimRecScopeT = movie.scopeTitle;
    m_pAnimRecScopeCB = movie.scope;
    m_pAnimRecLoopCB = movie.loop;
    grid->addWidget(m_pMovieRecordingGB, 6, 0);

    scroll->setWidget(inner);
    outer->addWidget(scroll);
    setWidget(contents);
    // Runs when the whole form hangs below the dock. The tab pages are created without a parent
    // and can be found only after addTab has adopted them. Start values set before this line reach
    // none of the slots wired here.
    QMetaObject::connectSlotsByName(this);
    m_pDefinitionTabs->setCurrentIndex(0);
}

// Returns a page without a parent; the tab widget takes ownership when createForm adds it.
QWidget* CCoordinateSurfaceDataDock::createNormalDistancePage()
{
    using namespace coordinatedock;
    auto* page = named(new QWidget(), "tabNormalSlider");
    auto* layout = named(new QGridLayout(page), "gridLayout_tab1");
    auto* normal = named(new QGridLayout(), "gridLayout_3");
    axisButtons(normal, page, "b_pCoordinate", b_pCoordinateXButton, b_pCoordinateYButton, b_pCoordinateZButton);
    vectorRow(normal, 1, page, "Plane\nNormal", "m_pPlaneT", "m_p", m_pPlaneT, m_pXE, m_pYE, m_pZE);
    layout->addLayout(normal, 0, 0);
    m_pPlaneSlider = named(new CSingleSlider(page), "m_pPlaneSlider");
    m_pPlaneSlider->setOrientation(Qt::Horizontal);
    m_pPlaneSlider->setMinimumHeight(24);
    layout->addWidget(m_pPlaneSlider, 1, 0);
    auto* range = named(new QGridLayout(), "gridLayout");
    m_pPlaneMinT = label("Minimum", "m_pPlaneMinT", page);
    m_pPlaneCurT = label("Distance", "m_pPlaneCurT", page);
    m_pPlaneMaxT = label("Maximum", "m_pPlaneMaxT", page);
    m_pPlaneMinE = numberField("m_pPlaneMinE", page);
    m_pPlaneCurE = numberField("m_pPlaneCurE", page);
    m_pPlaneMaxE = numberField("m_pPlaneMaxE", page);
    // Both range ends are output: they are computed from the plane's normal and the subjects.
    m_pPlaneMinE->setEnabled(false);
    m_pPlaneMaxE->setEnabled(false);
    range->addWidget(m_pPlaneMinT, 0, 0);
    range->addWidget(m_pPlaneCurT, 0, 2);
    range->addWidget(m_pPlaneMaxT, 0, 4);
    range->addWidget(m_pPlaneMinE, 1, 0);
    range->addWidget(m_pPlaneCurE, 1, 2);
    range->addWidget(m_pPlaneMaxE, 1, 4);
    layout->addLayout(range, 2, 0);
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    return page;
}

// The normal fields here show the same plane normal as those of the first tab.
// refreshDerivedDisplayFields writes both sets, so an edit on one tab shows on the other.
QWidget* CCoordinateSurfaceDataDock::createNormalPointPage()
{
    using namespace coordinatedock;
    auto* page = named(new QWidget(), "tabNormalPoint");
    auto* layout = named(new QGridLayout(page), "gridLayout_tab2");
    auto* inner = named(new QGridLayout(), "gridLayout_tab2_inner");
    axisButtons(inner, page, "b_pTab2", b_pTab2XButton, b_pTab2YButton, b_pTab2ZButton);
    vectorRow(inner, 1, page, "Plane\nNormal", "m_pPlaneT2", "m_pNormal2", m_pPlaneT2, m_pNormal2XE, m_pNormal2YE,
              m_pNormal2ZE);
    vectorRow(inner, 2, page, "Point\nIn Plane", "m_pPlanePointT", "m_pPoint", m_pPlanePointT, m_pPointXE, m_pPointYE,
              m_pPointZE);
    m_pPickPointB = iconButton("m_pPickPointB", ":/Icons/pick.png", "Pick Point in 3D View", 20, page);
    m_pTab2ShowPointsB =
        iconButton("m_pTab2ShowPointsB", ":/Icons/novisible.ico", "Show/Hide Point In 3D View", 20, page);
    // The checked state is the setting itself: refreshPointMarkers reads it, and the toggled slot
    // swaps the icon.
    m_pTab2ShowPointsB->setCheckable(true);
    inner->addWidget(m_pPickPointB, 2, 5);
    inner->addWidget(m_pTab2ShowPointsB, 2, 6);
    layout->addLayout(inner, 0, 0);
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    return page;
}

// Fills the nine coordinate members through tables of their addresses. Row p stands for point p +
// 1 and for pick slot p, so p = 0 and a = 1 give the field "m_pPoint1YE", which is reached as slot
// 0 in pointFields.
QWidget* CCoordinateSurfaceDataDock::createThreePointsPage()
{
    using namespace coordinatedock;
    auto* page = named(new QWidget(), "tabThreePoints");
    auto* layout = named(new QGridLayout(page), "gridLayout_tab3");
    auto* inner = named(new QGridLayout(), "gridLayout_tab3_inner");
    QLabel** titles[3] = {&m_pPoint1T, &m_pPoint2T, &m_pPoint3T};
    CLineEdit** fields[3][3] = {{&m_pPoint1XE, &m_pPoint1YE, &m_pPoint1ZE},
                                {&m_pPoint2XE, &m_pPoint2YE, &m_pPoint2ZE},
                                {&m_pPoint3XE, &m_pPoint3YE, &m_pPoint3ZE}};
    QPushButton** picks[3] = {&m_pPoint1PickB, &m_pPoint2PickB, &m_pPoint3PickB};
    const int columns[3] = {1, 2, 4};
    const char axes[3] = {'X', 'Y', 'Z'};
    for (int p = 0; p < 3; ++p) {
        const QByteArray number = QByteArray::number(p + 1);
        *titles[p] = label(QByteArray("Point " + number).constData(), QByteArray("m_pPoint" + number + "T").constData(),
                           page);
        inner->addWidget(*titles[p], p, 0);
        for (int a = 0; a < 3; ++a) {
            *fields[p][a] = numberField(QByteArray("m_pPoint" + number + axes[a] + "E").constData(), page);
            inner->addWidget(*fields[p][a], p, columns[a]);
        }
        *picks[p] = iconButton(QByteArray("m_pPoint" + number + "PickB").constData(), ":/Icons/pick.png",
                               QByteArray("Pick Point " + number + " in 3D View").constData(), 20, page);
        inner->addWidget(*picks[p], p, 5);
    }
    vectorRow(inner, 3, page, "Normal", "m_pComputedNormalT", "m_pComputedNormal", m_pComputedNormalT,
              m_pComputedNormalXE, m_pComputedNormalYE, m_pComputedNormalZE);
    m_pComputedValueT = label("Value", "m_pComputedValueT", page);
    m_pComputedValueE = numberField("m_pComputedValueE", page);
    inner->addWidget(m_pComputedValueT, 4, 0);
    inner->addWidget(m_pComputedValueE, 4, 1);
    // Results of the three points, not input, hence disabled.
    for (CLineEdit* computed : {m_pComputedNormalXE, m_pComputedNormalYE, m_pComputedNormalZE, m_pComputedValueE})
        computed->setEnabled(false);
    m_pTab3ShowPointsT = label("Show Points", "m_pTab3ShowPointsT", page);
    m_pTab3ShowPointsB =
        iconButton("m_pTab3ShowPointsB", ":/Icons/novisible.ico", "Show/Hide Points In 3D View", 20, page);
    m_pTab3ShowPointsB->setCheckable(true);
    inner->addWidget(m_pTab3ShowPointsT, 5, 0);
    inner->addWidget(m_pTab3ShowPointsB, 5, 1);
    layout->addLayout(inner, 0, 0);
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    return page;
}

// The values set here are start values; updateData replaces contours and transparency when a
// surface is bound, and SlotSelectableDoubleClicked loads the line thickness.
void CCoordinateSurfaceDataDock::createDisplaySettings(QWidget* parent, QGridLayout* grid)
{
    using namespace coordinatedock;
    auto* thickness = named(new QHBoxLayout(), "horizontalLayout");
    m_pLineThicknessCoordinateSurfaceT =
        label("Line Thickness", "m_pLineThicknessCoordinateSurfaceT", parent);
    m_pLineThicknessCoordinateSurfaceE =
        named(new QDoubleSpinBox(parent), "m_pLineThicknessCoordinateSurfaceE");
    m_pLineThicknessCoordinateSurfaceE->setDecimals(1);
    m_pLineThicknessCoordinateSurfaceE->setRange(0.1, 10.0);
    m_pLineThicknessCoordinateSurfaceE->setValue(2.0);
    thickness->addWidget(m_pLineThicknessCoordinateSurfaceT);
    thickness->addWidget(m_pLineThicknessCoordinateSurfaceE);
    grid->addLayout(thickness, 0, 0);
    auto* contours = named(new QHBoxLayout(), "contourLayout");
    m_pContoursT = label("Contours", "m_pContoursT", parent);
    m_pContoursE = named(new QSpinBox(parent), "m_pContoursE");
    m_pContoursE->setRange(2, 512);
    m_pContoursE->setValue(16);
    contours->addWidget(m_pContoursT);
    contours->addWidget(m_pContoursE);
    grid->addLayout(contours, 1, 0);
    auto* transparency = named(new QHBoxLayout(), "transparencyLayout");
    m_pTransparencyT = label("Transparency", "m_pTransparencyT", parent);
    m_pTransparencySlider = named(new QSlider(Qt::Horizontal, parent), "m_pTransparencySlider");
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySpinBox = named(new QSpinBox(parent), "m_pTransparencySpinBox");
    m_pTransparencySpinBox->setSuffix(QStringLiteral("%"));
    m_pTransparencySpinBox->setRange(0, 100);
    m_pColormapB = named(new QPushButton(parent), "m_pColormapB");
    m_pColormapB->setFlat(true);
    m_pColormapB->setFixedSize(22, 22);
    m_pColormapB->setToolTip(QStringLiteral("Colormap"));
    transparency->addWidget(m_pTransparencyT);
    transparency->addWidget(m_pTransparencySlider);
    transparency->addWidget(m_pTransparencySpinBox);
    transparency->addWidget(m_pColormapB);
    grid->addLayout(transparency, 2, 0);
}

void CCoordinateSurfaceDataDock::createAnimationSection(QWidget* parent, QGridLayout* anim)
{
    using namespace coordinatedock;
    m_pAnimSectionT = label("Animate Section", "m_pAnimSectionT", parent);
    m_pAnimSectionT->setStyleSheet(QStringLiteral("font-weight: bold;"));
    anim->addWidget(m_pAnimSectionT, 0, 0, 1, 4);
    m_pAnimMinT = label("Anim Min", "m_pAnimMinT", parent);
    m_pAnimMinE = numberField("m_pAnimMinE", parent);
    m_pAnimMaxT = label("Anim Max", "m_pAnimMaxT", parent);
    m_pAnimMaxE = numberField("m_pAnimMaxE", parent);
    anim->addWidget(m_pAnimMinT, 1, 0);
    anim->addWidget(m_pAnimMinE, 1, 1);
    anim->addWidget(m_pAnimMaxT, 1, 2);
    anim->addWidget(m_pAnimMaxE, 1, 3);
    // The shared rows begin at grid row 2, below the title in row 0 and the sweep limits in row 1.
    const SSweepAnimateRows rows = buildSweepAnimateRows(
        parent, anim, 2,
        QStringLiteral(
            "Loop: when the surface hits Anim Max it jumps back to Anim Min and keeps sweeping the same direction.\n"
            "Ping-Pong: the surface reverses direction at the boundary (sweeps back and forth)."));
    m_pAnimateT = rows.animateTitle;
    m_pAnimateCB = rows.animate;
    m_pAnimSpeedT = rows.speedTitle;
    m_pAnimSpeedSB = rows.speed;
    m_pAnimSweepModeT = rows.sweepTitle;
    m_pAnimSweepModeCB = rows.sweep;
    m_pKeepAnimOnCloseCB = rows.keep;
}

// Called from the constructor and again from initializeData. The null checks make the second call
// harmless and keep the existing markers.
void CCoordinateSurfaceDataDock::createPointMarkers()
{
    // The markers join the registry only while the dock is bound to a view.
    const auto makeMarker = []() {
        auto* marker = new CPointCloudDrawable({}, -1, -1, -1);
        marker->setWireframeColor(QColor(255, 165, 0, 255));
        marker->m_bSphereMode = true;
        marker->m_dSphereScale = 1.0;
        // Shaded: drawn after outlines, the glyphs must not take the outline colour.
        marker->setDisplayType(DISPLAY_SHADED);
        marker->m_bHideSelection = true;
        marker->setVisible(false);
        // Keeps the marker out of the registry until retargetPointMarkerDrawables adds it under a
        // real view and simulation.
        DrawableManager()->removeDrawable(marker);
        return marker;
    };
    if (!m_pPointMarker)
        m_pPointMarker = makeMarker();
    if (!m_pThreePointMarker)
        m_pThreePointMarker = makeMarker();
}

// Connects the signals that connectSlotsByName does not cover and puts the dock into its unbound
// state. The unique connections keep a repeated call from making a slot run twice per signal.
void CCoordinateSurfaceDataDock::initializeData()
{
    createPointMarkers();
    // Widgets built late keep the view and case the dock follows meanwhile.
    if (!isBuildingPendingWidgets())
        m_binding.clear();
    m_pPlaneSlider->setIsFlip(false);
    // The two slider signals share the work: Changed notes the value during a drag, and
    // HandleReleased applies it to the plane.
    connect(m_pPlaneSlider, &CSingleSlider::Changed, this, &CCoordinateSurfaceDataDock::SlotValueChanged,
            Qt::UniqueConnection);
    connect(m_pPlaneSlider, &CSingleSlider::HandleReleased, this, &CCoordinateSurfaceDataDock::SlotPlaneSliderReleased,
            Qt::UniqueConnection);
    connect(m_pTransparencySlider, &QSlider::valueChanged, this, &CCoordinateSurfaceDataDock::SlotTransparencyChanged,
            Qt::UniqueConnection);
    connect(m_pTransparencySlider, &QSlider::sliderReleased, this,
            &CCoordinateSurfaceDataDock::SlotTransparencySliderReleased, Qt::UniqueConnection);
    // The spin box only moves the slider, and the slider's own signal reports the change. Both
    // controls thus lead to SlotTransparencyChanged by one path.
    connect(m_pTransparencySpinBox, qOverload<int>(&QSpinBox::valueChanged), m_pTransparencySlider, &QSlider::setValue,
            Qt::UniqueConnection);
    connect(m_pDefinitionTabs, &QTabWidget::currentChanged, this, &CCoordinateSurfaceDataDock::SlotDefinitionTabChanged,
            Qt::UniqueConnection);
    // The markers are shown only while the dock is visible, so a change of visibility has to
    // recompute them.
    connect(this, &CCoordinateSurfaceDataDock::visibilityChanged, this,
            &CCoordinateSurfaceDataDock::refreshPointMarkers, Qt::UniqueConnection);
    connect(m_pItemList, &CTableWidget::SignalDeleteItem, this, &CCoordinateSurfaceDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pItemList, &CTableWidget::SignalMouseRelease, this, &CCoordinateSurfaceDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    m_pItemList->m_pHandler = this;
    clearData();
    m_bPointPickPending = false;
    m_nPickSlot = -1;
    m_bSliderPending = false;
    m_transparency.reset();
}

// ---- Look-ups and redraw -------------------------------------------------------------

CCoordinateSurfaceSelectable* CCoordinateSurfaceDataDock::getBoundSelectable() const
{
    // Gives null when the bound selectable is of another type, just as when nothing is bound.
    return dynamic_cast<CCoordinateSurfaceSelectable*>(m_binding.selectable());
}

// A non-null result implies a bound surface. SlotDeleteItem and refreshRange rely on this when
// they test the intersector alone and then use the surface.
CPlaneIntersector* CCoordinateSurfaceDataDock::getActivePlaneIntersector() const
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    return surface ? surface->getIntersector() : nullptr;
}

void CCoordinateSurfaceDataDock::redraw() const
{
    m_binding.refreshView();
}

// ---- Binding -------------------------------------------------------------------------

void CCoordinateSurfaceDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    // Selectables of another dock are ignored by their mask.
    if (!pSelectable || pSelectable->getBaseDataDockMask() != coordinatedock::kDockMask)
        return;
    const qint64 viewId = pSelectable->getViewId();
    const qint64 simulationId = pSelectable->getSimulationId();
    const qint64 selectableId = pSelectable->getId();
    // The form may not exist yet, and updateData below fills its fields.
    buildWidgets();
    emit SignalCloseExcept(this);
    // A second double click on the bound surface only brings the dock up again. A pending pick and
    // typed points survive, because the reload is skipped.
    const bool same = viewId == m_binding.viewId() && simulationId == m_binding.simulationId()
                      && selectableId == m_binding.selectableId();
    if (!same) {
        // A pick started for the former surface would otherwise write its point into the fields of
        // the new one.
        cancelPick();
        retargetPointMarkerDrawables(viewId, simulationId);
    }
    m_binding.bind(viewId, simulationId, selectableId);
    if (!same) {
        updateData();
        // updateData does not load the line thickness, so it is fetched separately here.
        m_pLineThicknessCoordinateSurfaceE->setValue(pSelectable->getLineThickness());
    }
    show();
}

// Follows the window to another view or simulation. The markers are moved with the ids the binding
// holds after bindPair, so they must come after it. Without an existing simulation the dock
// becomes unusable and hides.
void CCoordinateSurfaceDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    cancelPick();
    m_binding.bindPair(viewId, simulationId);
    retargetPointMarkerDrawables(m_binding.viewId(), m_binding.simulationId());
    updateData();
    setIsUsable(simulationId != -1 && SimulationManager()->getSimulation(simulationId));
    if (!getIsUsable())
        hideDock();
}

void CCoordinateSurfaceDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    // Checked before the mask, because a subject of the plane can be a selectable of a different
    // kind than the surface itself.
    if (m_rowSubjectIdList.contains(pSelectable->getId()))
        refreshSubjectList();
    if (pSelectable->getBaseDataDockMask() != coordinatedock::kDockMask)
        return;
    // Only the loss of the bound surface empties and hides the dock; the deletion of another
    // coordinate surface changes nothing here.
    if (m_binding.forgetDeleted(pSelectable->getViewId(), pSelectable->getSimulationId(), pSelectable->getId())) {
        updateData();
        hideDock();
    }
}

void CCoordinateSurfaceDataDock::SlotSelectableChanged(ISelectable* pSelectable)
{
    if (!pSelectable || m_binding.selectableId() == -1 || pSelectable->getId() != m_binding.selectableId())
        return;
    refreshIntersectionWarning();
    // A full reload clears the three-point fields and forgets a typed point. After the dock's own
    // edit that would wipe out the input that caused the change, so then only the warning is
    // refreshed.
    if (!m_bOwnChange)
        updateData();
}

void CCoordinateSurfaceDataDock::hideDock()
{
    // Only a bound surface animates: the panel is read for it alone.
    if (getBoundSelectable() && !m_pKeepAnimOnCloseCB->isChecked())
        stopAnimAndSyncUi();
    // The timer may still be needed by other animating surfaces, so it is stopped only when idle.
    stopTimerIfIdle();
    // Unbinds after the animation has been stopped, since stopAnimAndSyncUi finds the surface
    // through the binding.
    m_binding.forgetBound();
    cancelPick();
    hidePointMarkers();
    hide();
}

// Closing the window ends a pick and hides the markers. Unlike hideDock it does not itself stop
// the sweep or release the bound surface.
void CCoordinateSurfaceDataDock::closeEvent(QCloseEvent* event)
{
    cancelPick();
    hidePointMarkers();
    CDockWidget::closeEvent(event);
}

// ---- Refreshing ----------------------------------------------------------------------

void CCoordinateSurfaceDataDock::refreshTitle()
{
    setWindowTitle(getBoundSelectable() ? QStringLiteral("Modify Coordinate Surface")
                                        : QStringLiteral("Coordinate Surface: Not Selected"));
}

// Reloads the whole dock from the bound surface, or clears and disables it when there is none. It
// discards typed points, so it suits a new binding or a change from outside, not an edit made in
// the dock.
void CCoordinateSurfaceDataDock::updateData()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    refreshTitle();
    if (!surface) {
        clearData();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Covers the rest of the method, so that filling the widgets is not taken for user input by
    // the slots that test the flag.
    SFlagScope updating(m_bUpdating);
    const qint64 contours = surface->getContourCount();
    // A count below 1 is shown as 16, the form's start value.
    m_pContoursE->setValue(contours < 1 ? 16 : int(contours));
    const QVector<IDrawable*> drawables = surface->getDrawableList(false);
    // The first drawable speaks for the whole surface; without drawables the surface counts as
    // opaque.
    CTransparencyEditor::show(m_pTransparencySlider, m_pTransparencySpinBox,
                              drawables.isEmpty() ? 1.0 : drawables.first()->getAlphaValue());
    if (!drawables.isEmpty())
        setColormapButtonIcon(m_pColormapB, drawables.first()->getColormap());
    // Reset before refreshRange, which then fills the point fields from the new plane instead of
    // keeping a point typed for the former one.
    m_bPointKept = false;
    clearThreePointFields();
    refreshRange();
    refreshSubjectList();
    refreshPointMarkers();
    refreshAnimRangeUI();
    {
        // Signals are blocked outright here because the speed slot does not test m_bUpdating and
        // would write to the surface.
        const QSignalBlocker speed(m_pAnimSpeedSB);
        const QSignalBlocker mode(m_pAnimSweepModeCB);
        const QSignalBlocker animate(m_pAnimateCB);
        m_pAnimSpeedSB->setValue(int(surface->m_nSweepSpeed));
        // A stored mode other than 1 is shown as entry 0.
        m_pAnimSweepModeCB->setCurrentIndex(surface->m_nSweepMode == 1 ? 1 : 0);
        m_pAnimateCB->setCurrentIndex(m_sweep.shownMode(surface, m_sweep.isPaused() && isAllAnimatingScope()));
    }
    // A pause or a step holds until Play: the refresh that their own plane
    // changes cause must not start the sweep again.
    if (!m_bRecording && !m_sweep.isPaused() && !CCoordinateSurfaceSelectable::s_animatingSurfaces.isEmpty())
        startAnimTimer();
    update();
}

// Brings the dock into the unbound state. It can run before the form exists, in which case only
// the flags, lists and title are reset, as the widget pointers are not usable yet.
void CCoordinateSurfaceDataDock::clearData()
{
    SFlagScope updating(m_bUpdating);
    m_bPointKept = false;
    m_rowItemList.clear();
    m_rowSubjectIdList.clear();
    // Widgets still to be built are clear already, and so are the markers.
    if (hasPendingWidgets()) {
        setWindowTitle(QStringLiteral("Coordinate Surface: Not Selected"));
        return;
    }
    m_pPlaneSlider->setRange(QPointF(0.0, 0.0));
    m_pPlaneMinE->setText(QStringLiteral("0"));
    m_pPlaneMaxE->setText(QStringLiteral("0"));
    m_pPlaneCurE->clear();
    m_pPointXE->clear();
    m_pPointYE->clear();
    m_pPointZE->clear();
    m_bPointKept = false;
    clearThreePointFields();
    for (CLineEdit* computed : {m_pComputedNormalXE, m_pComputedNormalYE, m_pComputedNormalZE, m_pComputedValueE})
        computed->clear();
    m_pItemList->setRowCount(0);
    m_rowItemList.clear();
    m_rowSubjectIdList.clear();
    m_pNoIntersectionWarningLabel->hide();
    setWindowTitle(QStringLiteral("Coordinate Surface: Not Selected"));
    // The coordinate fields are empty by now, so this also takes the old points out of the
    // markers.
    refreshPointMarkers();
    update();
}

// Rebuilds the item table together with m_rowItemList and m_rowSubjectIdList. These tie a cell to
// its subject id by pointer, because row numbers change whenever the table is sorted. They are
// emptied first, since filling the table deletes the old cells.
void CCoordinateSurfaceDataDock::refreshSubjectList()
{
    m_rowItemList.clear();
    m_rowSubjectIdList.clear();
    // Without the widgets no surface is bound: there is no list to show.
    if (hasPendingWidgets())
        return;
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector) {
        m_pItemList->setRowCount(0);
        refreshIntersectionWarning();
        return;
    }
    const QVector<qint64> subjects = intersector->m_subjectIdList;
    m_pItemList->setRowCount(subjects.size());
    // With sorting on, setItem could move a cell to another row, and the running row counter would
    // then overwrite it.
    m_pItemList->setSortingEnabled(false);
    ISimulation* simulation = m_binding.simulation();
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    int row = 0;
    if (module) {
        for (qint64 id : subjects) {
            ISelectable* subject = SelectableManager()->getSelectable(m_binding.viewId(), m_binding.simulationId(), id);
            // An id without a selectable gets no row. The id stays in the intersector's own list.
            if (!subject)
                continue;
            auto* cell = new QTableWidgetItem(
                QStringLiteral("%1 %2").arg(subject->getColumnText(0), subject->getColumnText(1)));
            FontScaling().updateFont(cell, false);
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            cell->setIcon(module->getCategoryIcon(subject->getMask()));
            m_pItemList->setItem(row++, 0, cell);
            m_rowItemList.append(cell);
            m_rowSubjectIdList.append(id);
        }
    }
    m_pItemList->setSortingEnabled(true);
    // Cuts the rows reserved for skipped subjects. Qt sorts rows without an item to the end, so
    // trimming after the sort removes only empty ones. Without a module the count is 0 and the
    // table ends up empty.
    m_pItemList->setRowCount(row);
    refreshIntersectionWarning();
}

void CCoordinateSurfaceDataDock::refreshIntersectionWarning()
{
    if (hasPendingWidgets())
        return;
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    // An empty subject list gives no warning: there is nothing the plane could miss.
    m_pNoIntersectionWarningLabel->setVisible(intersector && !intersector->m_subjectIdList.isEmpty()
                                              && !intersector->getHasIntersection());
}

void CCoordinateSurfaceDataDock::SlotRefreshRelativeLists()
{
    refreshSubjectList();
}

void CCoordinateSurfaceDataDock::UpdateLineThicknessInCoordinateSurfaceDataDock()
{
    if (CCoordinateSurfaceSelectable* surface = getBoundSelectable())
        m_pLineThicknessCoordinateSurfaceE->setValue(surface->getLineThickness());
}

// ---- Subjects ------------------------------------------------------------------------

void CCoordinateSurfaceDataDock::handleMimeData(qint64, const QMimeData* pMimeData)
{
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    CIdDragPayload payload;
    if (!intersector || !m_binding.readDrop(pMimeData, payload))
        return;
    for (qint64 id : qAsConst(payload.m_selectableIdList)) {
        // The ids come from a drag, so each one is looked up and asked whether it may be a
        // subject; the others are passed over silently.
        ISelectable* selectable = SelectableManager()->getSelectable(payload.m_nViewId, payload.m_nSimulationId, id);
        if (selectable && selectable->getCanAddToCoordinateSurface())
            intersector->addSubjectId(id);
    }
    // The plane's range is recalculated for the new subjects. This comes first because it can
    // clamp the plane to another distance.
    refreshRange();
    refreshSubjectList();
    redraw();
}

// Removes the chosen cells' subjects in one step: the ids are taken out of a copy and the copy is
// set once. The start and end of an action on the simulation bracket that change.
void CCoordinateSurfaceDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pItemList, qint64)
{
    m_pItemList->clearSelection();
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(surface->getSimulationId());
    if (simulation)
        simulation->startAction();
    QVector<qint64> subjects = intersector->m_subjectIdList;
    for (QTableWidgetItem* cell : qAsConst(pItemList)) {
        // Cells are found by pointer, independent of the sort order. A cell that is not listed
        // gives the id -1, which normally matches no subject.
        const int row = m_rowItemList.indexOf(cell);
        const qint64 id = row >= 0 ? m_rowSubjectIdList.at(row) : -1;
        const int at = subjects.indexOf(id);
        if (at >= 0)
            subjects.remove(at);
    }
    intersector->setSubjectIdList(subjects);
    if (simulation)
        simulation->endAction(false);
    refreshRange();
    refreshSubjectList();
    redraw();
}

void CCoordinateSurfaceDataDock::on_actionModify_Items_triggered()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (!surface)
        return;
    CCheckList list(nullptr);
    list.initializeCoordinateSurfaceList(surface);
    if (list.exec() != QDialog::Accepted)
        return;
    // The dialog ran the event loop: the surface may be gone.
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector)
        return;
    m_pItemList->clearSelection();
    // Replaces the complete subject list by the checked ids; unchecked subjects are dropped by
    // this.
    intersector->setSubjectIdList(list.m_checkedIdList);
    refreshRange();
    refreshSubjectList();
    redraw();
}

// Mouse releases in the item table are received but have no effect.
void CCoordinateSurfaceDataDock::SlotMouseRelease(Qt::MouseButton, qint64) {}

// ---- Display settings ----------------------------------------------------------------

void CCoordinateSurfaceDataDock::on_m_pLineThicknessCoordinateSurfaceE_valueChanged(double dThickness)
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (!surface)
        return;
    surface->setLineThickness(dThickness, false);
    redraw();
}

void CCoordinateSurfaceDataDock::on_m_pContoursE_valueChanged(int nCount)
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    // The flag test keeps updateData from writing back the count it shows, such as the 16 that
    // stands in for an unset one.
    if (m_bUpdating || !surface)
        return;
    surface->setContourCount(nCount, false);
    redraw();
}

void CCoordinateSurfaceDataDock::on_m_pColormapB_clicked()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (!surface)
        return;
    // The colormap dialog is given a view and a simulation but no surface, so the surface is made
    // the only selection beforehand.
    SelectableManager()->selectOnly(m_binding.viewId(), m_binding.simulationId(), static_cast<ISelectable*>(surface));
    CColormapDialog dialog(this);
    dialog.setViewSimulationId(m_binding.viewId(), m_binding.simulationId(), true);
    dialog.exec();
    // The dialog ran an event loop, so the pointer from above may be stale. updateData looks the
    // surface up again and copes with none being bound.
    updateData();
    redraw();
}

void CCoordinateSurfaceDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CCoordinateSurfaceDataDock::SlotTransparencyChanged(int nValue)
{
    // Hands over both controls and the updating flag; the editor applies a value through the
    // callback given in the constructor.
    m_transparency.changed(m_pTransparencySlider, m_pTransparencySpinBox, nValue, m_bUpdating);
}

void CCoordinateSurfaceDataDock::SlotTransparencySliderReleased()
{
    m_transparency.released(m_bUpdating);
}

// ---- The plane -----------------------------------------------------------------------

bool CCoordinateSurfaceDataDock::tryParseVector(CLineEdit* x, CLineEdit* y, CLineEdit* z, DVector3D& out,
                                                bool rejectZero) const
{
    double v[3] = {0.0, 0.0, 0.0};
    const CLineEdit* fields[3] = {x, y, z};
    for (int a = 0; a < 3; ++a)
        if (!CTextValidator::readNumber(fields[a]->text(), v[a]))
            return false;
    // For normals: a zero vector has no direction. Points are read with rejectZero false, as the
    // origin is a valid point.
    if (rejectZero && v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0)
        return false;
    out = DVector3D(v[0], v[1], v[2]);
    return true;
}

// 20 digits are more than a double needs to be read back exactly, so 0.1 shows as
// 0.10000000000000000555. Leaving an unchanged field then parses to the same number, and the exact
// comparison in applyPlaneNormalAndValue sees no change. The cursor goes to the start so that the
// leading digits stay in view.
void CCoordinateSurfaceDataDock::setPrecisionText(CLineEdit* edit, double value)
{
    edit->setText(QString::number(value, 'g', 20));
    edit->setCursorPosition(0);
}

void CCoordinateSurfaceDataDock::setShortText(CLineEdit* edit, double value)
{
    edit->setText(coordinatedock::sixDigits(value));
    edit->setCursorPosition(0);
}

// Handles -1 and 1 of the slider are the ends of the range, handle 0 is the plane's position. The
// text depends on the range, so the slider must have its new range before a distance is written.
QString CCoordinateSurfaceDataDock::distanceText(double value) const
{
    return coordinatedock::rangeDigits(value, m_pPlaneSlider->getHandleValue(-1), m_pPlaneSlider->getHandleValue(1));
}

void CCoordinateSurfaceDataDock::setDistanceText(double value)
{
    m_pPlaneCurE->setText(distanceText(value));
    m_pPlaneCurE->setCursorPosition(0);
}

// Used when the plane is set in another way, because the three points would then describe a plane
// that is no longer shown.
void CCoordinateSurfaceDataDock::clearThreePointFields()
{
    for (CLineEdit* field : {m_pPoint1XE, m_pPoint1YE, m_pPoint1ZE, m_pPoint2XE, m_pPoint2YE, m_pPoint2ZE, m_pPoint3XE,
                             m_pPoint3YE, m_pPoint3ZE})
        field->clear();
}

// setPlane can come back as a change notice for the bound surface; the flag keeps
// SlotSelectableChanged from reloading the dock then.
void CCoordinateSurfaceDataDock::setPlaneGuarded(CPlaneIntersector* intersector, const DVector3D& normal,
                                                 double value)
{
    SFlagScope own(m_bOwnChange);
    intersector->setPlane(normal, value);
}

// The common way for a new normal to reach the plane. It clamps the offset into the range
// belonging to that normal, writes plane and widgets, and returns whether there was anything to
// do. With offset 5, a switch to a normal whose range is 0 to 3 leaves the plane at 3. keepPoint
// tells that the offset came from the point fields, so they must not be overwritten.
bool CCoordinateSurfaceDataDock::applyPlaneNormalAndValue(CPlaneIntersector* intersector, const DVector3D& normal,
                                                          double value, bool keepPoint)
{
    using namespace coordinatedock;
    // Compares the value before clamping, so a value beyond the range counts as a change even if
    // it clamps to the present offset.
    if (!intersector || (sameVector(normal, intersector->m_planeNormal) && value == intersector->m_dPlaneOffset))
        return false;
    if (!keepPoint)
        m_bPointKept = false;
    // The range depends on the normal and therefore has to be computed before the clamp.
    const QPair<double, double> range = intersector->calculatePlaneRange(normal);
    const double v = clampInto(value, range.first, range.second);
    {
        SFlagScope own(m_bOwnChange);
        intersector->setPlane(normal, v);
        intersector->m_planeRange = QPointF(range.first, range.second);
    }
    {
        SFlagScope updating(m_bUpdating);
        // The range goes first, since the handle is placed on it and distanceText reads it.
        m_pPlaneSlider->setRange(QPointF(range.first, range.second));
        m_pPlaneSlider->setHandleValue(0, v);
        setShortText(m_pPlaneMinE, range.first);
        setShortText(m_pPlaneMaxE, range.second);
        setDistanceText(v);
    }
    refreshDerivedDisplayFields(normal, v);
    refreshIntersectionWarning();
    redraw();
    return true;
}

// Recomputes the range for the present normal, mostly after the subjects changed. Unlike
// applyPlaneNormalAndValue it has no early exit, as the range can change while the plane stays the
// same.
void CCoordinateSurfaceDataDock::refreshRange()
{
    using namespace coordinatedock;
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector)
        return;
    SFlagScope updating(m_bUpdating);
    const DVector3D normal = intersector->m_planeNormal;
    const QPair<double, double> range = intersector->calculatePlaneRange(normal);
    const double low = range.first, high = range.second;
    // Pulls the plane back when its subjects no longer reach that far.
    const double v = clampInto(intersector->m_dPlaneOffset, low, high);
    {
        SFlagScope own(m_bOwnChange);
        intersector->setPlane(normal, v);
        intersector->m_planeRange = QPointF(low, high);
    }
    m_pPlaneSlider->setRange(QPointF(low, high));
    m_pPlaneSlider->setHandleValue(0, v);
    setShortText(m_pPlaneMinE, low);
    setShortText(m_pPlaneMaxE, high);
    setDistanceText(v);
    refreshDerivedDisplayFields(normal, v);
    refreshIntersectionWarning();
    if (surface->m_bSweepRangeSet) {
        // Limits that were set before are kept as far as the new range allows: 2 to 8 in a range
        // of 0 to 5 becomes 2 to 5. In a range of 10 to 20 both ends become 10, an empty sweep
        // range.
        double start = clampInto(surface->m_dSweepMin, low, high);
        double end = clampInto(surface->m_dSweepMax, low, high);
        // Keeps the lower end first if the stored limits were reversed.
        if (!(start < end))
            std::swap(start, end);
        surface->m_dSweepMin = start;
        surface->m_dSweepMax = end;
    } else {
        // On the first visit the sweep covers the full range. The mark makes later refreshes clamp
        // these limits instead of widening them again.
        surface->m_dSweepMin = low;
        surface->m_dSweepMax = high;
        surface->m_bSweepRangeSet = true;
    }
    refreshAnimRangeUI();
}

// Writes the plane into the fields of all three tabs, so that each describes the same plane. It
// only shows values and does not change the intersector.
void CCoordinateSurfaceDataDock::refreshDerivedDisplayFields(const DVector3D& normal, double value)
{
    {
        SFlagScope updating(m_bUpdating);
        setPrecisionText(m_pXE, normal.x);
        setPrecisionText(m_pYE, normal.y);
        setPrecisionText(m_pZE, normal.z);
        setPrecisionText(m_pNormal2XE, normal.x);
        setPrecisionText(m_pNormal2YE, normal.y);
        setPrecisionText(m_pNormal2ZE, normal.z);
        // Unless the user gave a point, the fields show the point of the plane nearest the origin,
        // the unit normal times the distance. Normal (0, 0, 2) and distance 3 give (0, 0, 3). A
        // given point is left standing, since it lies in the plane just as well.
        if (!m_bPointKept) {
            const DVector3D n = coordinatedock::unit(normal);
            setPrecisionText(m_pPointXE, n.x * value);
            setPrecisionText(m_pPointYE, n.y * value);
            setPrecisionText(m_pPointZE, n.z * value);
        }
        setPrecisionText(m_pComputedNormalXE, normal.x);
        setPrecisionText(m_pComputedNormalYE, normal.y);
        setPrecisionText(m_pComputedNormalZE, normal.z);
        setPrecisionText(m_pComputedValueE, value);
    }
    // The markers read their positions from the fields, so they are refreshed after the fields are
    // filled.
    refreshPointMarkers();
}

// Turns the plane to an axis and keeps its distance as far as the new range allows. The three
// points are dropped only if the plane really changed.
void CCoordinateSurfaceDataDock::applyAxisNormal(const DVector3D& axis)
{
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector)
        return;
    if (applyPlaneNormalAndValue(intersector, axis, intersector->m_dPlaneOffset, false))
        clearThreePointFields();
    // Also runs when nothing changed, which replaces text that was typed but not applied, such as
    // an incomplete normal.
    refreshDerivedDisplayFields(intersector->m_planeNormal, intersector->m_dPlaneOffset);
}

// Turns the plane to an axis through the point in the fields. For the Y axis and point (1, 2, 3)
// the distance becomes 2. If the point cannot be read, the present distance is used.
void CCoordinateSurfaceDataDock::applyAxisNormalTab2(const DVector3D& axis)
{
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector)
        return;
    DVector3D point;
    const double value = tryParseVector(m_pPointXE, m_pPointYE, m_pPointZE, point, false)
                             ? coordinatedock::dot(coordinatedock::unit(axis), point)
                             : intersector->m_dPlaneOffset;
    if (applyPlaneNormalAndValue(intersector, axis, value, true))
        clearThreePointFields();
    refreshDerivedDisplayFields(intersector->m_planeNormal, intersector->m_dPlaneOffset);
}

// An unreadable or zero normal changes nothing, and the typed text stays for correction. The
// distance is carried over and clamped to the range of the new normal.
void CCoordinateSurfaceDataDock::updatePlaneNormal()
{
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    DVector3D normal;
    if (m_bUpdating || !intersector || !tryParseVector(m_pXE, m_pYE, m_pZE, normal, true))
        return;
    if (applyPlaneNormalAndValue(intersector, normal, intersector->m_dPlaneOffset, false))
        clearThreePointFields();
}

// Derives the distance by projecting the point on the unit normal: normal (0, 0, 2) with point (1,
// 1, 4) gives 4. Scaling the normal thus does not move the plane.
void CCoordinateSurfaceDataDock::updatePlaneFromPoint()
{
    if (m_bUpdating)
        return;
    // Done before the checks, so the marker follows the point even while the normal is not usable.
    refreshPointMarkers();
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    DVector3D normal, point;
    if (!intersector || !tryParseVector(m_pNormal2XE, m_pNormal2YE, m_pNormal2ZE, normal, true)
        || !tryParseVector(m_pPointXE, m_pPointYE, m_pPointZE, point, false))
        return;
    if (applyPlaneNormalAndValue(intersector, normal, coordinatedock::dot(coordinatedock::unit(normal), point), true))
        clearThreePointFields();
}

// Needs all three points; until the last coordinate can be read only the markers follow the input.
void CCoordinateSurfaceDataDock::updatePlaneFromThreePoints()
{
    if (m_bUpdating)
        return;
    refreshPointMarkers();
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    DVector3D p[3];
    for (int slot = 0; slot < 3; ++slot) {
        CLineEdit *x, *y, *z;
        pointFields(slot, x, y, z);
        if (!tryParseVector(x, y, z, p[slot], false))
            return;
    }
    const double a[3] = {p[0].x, p[0].y, p[0].z}, b[3] = {p[1].x, p[1].y, p[1].z}, c[3] = {p[2].x, p[2].y, p[2].z};
    double n[3];
    DVector3D::normalFromPoints(a, b, c, n);
    const DVector3D normal(n);
    // Points that give a zero normal, as points on one line do, span no plane and leave the
    // present one.
    if (!intersector || (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0))
        return;
    // The result is not used to clear the three-point fields as elsewhere, because here they are
    // the source of the plane. keepPoint is false, so the point tab shows a point derived from the
    // new plane.
    applyPlaneNormalAndValue(intersector, normal, coordinatedock::dot(normal, p[0]), false);
}

// The slot must be 0, 1 or 2; it is used as an index without a check, so callers test or loop
// within that range.
void CCoordinateSurfaceDataDock::pointFields(int slot, CLineEdit*& x, CLineEdit*& y, CLineEdit*& z) const
{
    CLineEdit* const fields[3][3] = {{m_pPoint1XE, m_pPoint1YE, m_pPoint1ZE},
                                     {m_pPoint2XE, m_pPoint2YE, m_pPoint2ZE},
                                     {m_pPoint3XE, m_pPoint3YE, m_pPoint3ZE}};
    x = fields[slot][0];
    y = fields[slot][1];
    z = fields[slot][2];
}

// Moves the plane along its normal and reports whether the stored offset differs afterwards. Only
// a real move discards the points, which no longer lie in the plane.
bool CCoordinateSurfaceDataDock::applyDistance(CPlaneIntersector* intersector, double value)
{
    const double before = intersector->m_dPlaneOffset;
    setPlaneGuarded(intersector, intersector->m_planeNormal, value);
    if (intersector->m_dPlaneOffset == before)
        return false;
    clearThreePointFields();
    m_bPointKept = false;
    return true;
}

// During a drag only the text follows the handle. The value is kept until the release, so the
// plane is not set anew for each step of the mouse.
void CCoordinateSurfaceDataDock::SlotValueChanged(double dValue)
{
    if (m_bUpdating)
        return;
    setDistanceText(dValue);
    m_dPendingSliderValue = dValue;
    m_bSliderPending = true;
}

void CCoordinateSurfaceDataDock::SlotPlaneSliderReleased(qint64)
{
    if (m_bUpdating || !m_bSliderPending)
        return;
    // Cleared before applying, so one drag is applied once; a release without a move finds nothing
    // pending.
    m_bSliderPending = false;
    if (CPlaneIntersector* intersector = getActivePlaneIntersector()) {
        applyDistance(intersector, m_dPendingSliderValue);
        refreshDerivedDisplayFields(intersector->m_planeNormal, m_dPendingSliderValue);
        refreshIntersectionWarning();
    }
    redraw();
}

void CCoordinateSurfaceDataDock::on_m_pPlaneCurE_editingFinished()
{
    double value = 0.0;
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (m_bUpdating || !intersector || !CTextValidator::readNumber(m_pPlaneCurE->text(), value))
        return;
    // The field shows the distance to six digits: while it still reads what
    // the dock wrote the plane keeps its exact distance.
    if (m_pPlaneCurE->text() == distanceText(intersector->m_dPlaneOffset))
        return;
    applyDistance(intersector, value);
    {
        SFlagScope updating(m_bUpdating);
        m_pPlaneSlider->setHandleValue(0, value);
        // The end fields are read back from the slider after the handle has moved, so that they
        // match the ends it holds.
        setShortText(m_pPlaneMinE, m_pPlaneSlider->getHandleValue(-1));
        setShortText(m_pPlaneMaxE, m_pPlaneSlider->getHandleValue(1));
        refreshDerivedDisplayFields(intersector->m_planeNormal, value);
    }
    redraw();
}

// The range ends are shown, not edited: the form disables both fields.
void CCoordinateSurfaceDataDock::on_m_pPlaneMinE_editingFinished() {}
void CCoordinateSurfaceDataDock::on_m_pPlaneMaxE_editingFinished() {}

void CCoordinateSurfaceDataDock::on_m_pXE_editingFinished() { updatePlaneNormal(); }
void CCoordinateSurfaceDataDock::on_m_pYE_editingFinished() { updatePlaneNormal(); }
void CCoordinateSurfaceDataDock::on_m_pZE_editingFinished() { updatePlaneNormal(); }
// Axis buttons of the first tab keep the distance; those of the second tab go through its point
// instead.
void CCoordinateSurfaceDataDock::on_b_pCoordinateXButton_clicked() { applyAxisNormal(DVector3D(1, 0, 0)); }
void CCoordinateSurfaceDataDock::on_b_pCoordinateYButton_clicked() { applyAxisNormal(DVector3D(0, 1, 0)); }
void CCoordinateSurfaceDataDock::on_b_pCoordinateZButton_clicked() { applyAxisNormal(DVector3D(0, 0, 1)); }
void CCoordinateSurfaceDataDock::on_m_pNormal2XE_editingFinished() { updatePlaneFromPoint(); }
void CCoordinateSurfaceDataDock::on_m_pNormal2YE_editingFinished() { updatePlaneFromPoint(); }
void CCoordinateSurfaceDataDock::on_m_pNormal2ZE_editingFinished() { updatePlaneFromPoint(); }
void CCoordinateSurfaceDataDock::on_b_pTab2XButton_clicked() { applyAxisNormalTab2(DVector3D(1, 0, 0)); }
void CCoordinateSurfaceDataDock::on_b_pTab2YButton_clicked() { applyAxisNormalTab2(DVector3D(0, 1, 0)); }
void CCoordinateSurfaceDataDock::on_b_pTab2ZButton_clicked() { applyAxisNormalTab2(DVector3D(0, 0, 1)); }

void CCoordinateSurfaceDataDock::on_m_pPointXE_editingFinished()
{
    if (m_bUpdating)
        return;
    // Set before the plane is updated, because the refresh that follows would otherwise replace
    // the typed point by the one nearest the origin. The slots of the Y and Z fields forward here
    // for the same reason.
    m_bPointKept = true;
    updatePlaneFromPoint();
}

void CCoordinateSurfaceDataDock::on_m_pPointYE_editingFinished() { on_m_pPointXE_editingFinished(); }
void CCoordinateSurfaceDataDock::on_m_pPointZE_editingFinished() { on_m_pPointXE_editingFinished(); }
// Each of the nine coordinate slots recomputes the plane from all three points, so the order of
// entry does not matter.
void CCoordinateSurfaceDataDock::on_m_pPoint1XE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint1YE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint1ZE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint2XE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint2YE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint2ZE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint3XE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint3YE_editingFinished() { updatePlaneFromThreePoints(); }
void CCoordinateSurfaceDataDock::on_m_pPoint3ZE_editingFinished() { updatePlaneFromThreePoints(); }

void CCoordinateSurfaceDataDock::SlotDefinitionTabChanged(int)
{
    // A pending pick belongs to the fields of the tab being left. The markers depend on the
    // current tab and are refreshed after it.
    cancelPick();
    refreshPointMarkers();
}

// ---- Picking ---------------------------------------------------------------------------

void CCoordinateSurfaceDataDock::startPick(int slot)
{
    // A negative slot means the single point of the second tab; 0 to 2 name the points of the
    // third.
    if (slot < 0)
        m_bPointPickPending = true;
    else
        m_nPickSlot = slot;
    // Asks for the next click in the 3D view, which arrives in handleMouseClick.
    emit SignalMouseClickReceiver(this);
}

void CCoordinateSurfaceDataDock::on_m_pPickPointB_clicked() { startPick(-1); }
void CCoordinateSurfaceDataDock::on_m_pPoint1PickB_clicked() { startPick(0); }
void CCoordinateSurfaceDataDock::on_m_pPoint2PickB_clicked() { startPick(1); }
void CCoordinateSurfaceDataDock::on_m_pPoint3PickB_clicked() { startPick(2); }

// Takes one click for one pick: the pending mark is cleared and the receiver given back before the
// point is used. Clicks without a pending pick are ignored. The coordinates go into the fields,
// and the plane is then derived from there, just as for typed input.
void CCoordinateSurfaceDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    CLineEdit *x = nullptr, *y = nullptr, *z = nullptr;
    const bool forPoint = m_bPointPickPending;
    if (forPoint) {
        m_bPointPickPending = false;
        x = m_pPointXE;
        y = m_pPointYE;
        z = m_pPointZE;
    } else if (m_nPickSlot >= 0 && m_nPickSlot <= 2) {
        pointFields(m_nPickSlot, x, y, z);
        m_nPickSlot = -1;
    } else {
        return;
    }
    emit SignalMouseClickReceiver(nullptr);
    {
        SFlagScope updating(m_bUpdating);
        setPrecisionText(x, point.x);
        setPrecisionText(y, point.y);
        setPrecisionText(z, point.z);
    }
    if (forPoint) {
        // A picked point counts as given by the user, like a typed one, and is kept in the fields.
        m_bPointKept = true;
        updatePlaneFromPoint();
    } else {
        updatePlaneFromThreePoints();
    }
}

void CCoordinateSurfaceDataDock::cancelPick()
{
    // With no pick pending the click receiver is left alone.
    if (!isPickPending())
        return;
    m_bPointPickPending = false;
    m_nPickSlot = -1;
    withdrawMouseClickReceiver();
}

// ---- Point markers -----------------------------------------------------------------------

void CCoordinateSurfaceDataDock::retargetPointMarkerDrawables(qint64 viewId, qint64 simulationId)
{
    for (CPointCloudDrawable* marker : {m_pPointMarker, m_pThreePointMarker}) {
        // The registry files drawables under view and simulation, so a marker is taken out before
        // its ids change and is added again under the new ones. Without a valid pair it stays out
        // and is not drawn.
        DrawableManager()->removeDrawable(marker);
        if (viewId == -1 || simulationId == -1)
            continue;
        marker->setViewId(viewId);
        marker->m_nSimulationId = simulationId;
        DrawableManager()->addDrawable(viewId, simulationId, marker);
    }
}

// Rebuilds both markers from the text of the fields and decides whether they show. A marker needs
// a readable point, its show button checked, its own tab in front and a visible dock.
void CCoordinateSurfaceDataDock::refreshPointMarkers()
{
    // Widgets still to be built hold no points: the markers stay hidden.
    if (!m_pPointMarker || !m_pThreePointMarker || hasPendingWidgets())
        return;
    const bool shown = isVisible();
    DVector3D point;
    QVector<DVector3D> points;
    const bool hasPoint = tryParseVector(m_pPointXE, m_pPointYE, m_pPointZE, point, false);
    if (hasPoint)
        points.append(point);
    m_pPointMarker->setXYZList(points);
    m_pPointMarker->setVisible(hasPoint && m_pTab2ShowPointsB->isChecked() && m_pDefinitionTabs->currentIndex() == 1
                               && shown);
    QVector<DVector3D> three;
    for (int slot = 0; slot < 3; ++slot) {
        CLineEdit *x, *y, *z;
        pointFields(slot, x, y, z);
        // Points that can be read are shown even while others are incomplete, so two of three give
        // two glyphs.
        if (tryParseVector(x, y, z, point, false))
            three.append(point);
    }
    m_pThreePointMarker->setXYZList(three);
    m_pThreePointMarker->setVisible(m_pTab3ShowPointsB->isChecked() && !three.isEmpty()
                                    && m_pDefinitionTabs->currentIndex() == 2 && shown);
    redraw();
}

// Only switches the markers off and does not redraw. The show buttons keep their state for the
// next time the dock is visible.
void CCoordinateSurfaceDataDock::hidePointMarkers()
{
    m_pPointMarker->setVisible(false);
    m_pThreePointMarker->setVisible(false);
}

void CCoordinateSurfaceDataDock::on_m_pTab2ShowPointsB_toggled(bool checked)
{
    m_pTab2ShowPointsB->setIcon(QIcon(checked ? QStringLiteral(":/Icons/visible.png")
                                              : QStringLiteral(":/Icons/novisible.ico")));
    refreshPointMarkers();
}

void CCoordinateSurfaceDataDock::on_m_pTab3ShowPointsB_toggled(bool checked)
{
    m_pTab3ShowPointsB->setIcon(QIcon(checked ? QStringLiteral(":/Icons/visible.png")
                                              : QStringLiteral(":/Icons/novisible.ico")));
    refreshPointMarkers();
}

// ---- Sweep animation ---------------------------------------------------------------------

void CCoordinateSurfaceDataDock::startAnimTimer()
{
    m_sweep.startTimer();
}

bool CCoordinateSurfaceDataDock::isAllAnimatingScope() const
{
    return m_sweep.isAllScope();
}

// Stops the bound surface alone and shows the position at which the sweep left it. The timer is
// not touched, as other surfaces may still animate; callers follow up with stopTimerIfIdle.
void CCoordinateSurfaceDataDock::stopAnimAndSyncUi()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (!surface)
        return;
    surface->setAnimating(false);
    syncPlaneUiFromModel();
    redraw();
}

void CCoordinateSurfaceDataDock::stopTimerIfIdle()
{
    m_sweep.stopTimerIfIdle();
}

void CCoordinateSurfaceDataDock::syncComboToPaused()
{
    m_sweep.syncComboToPaused();
}

// Carries only the distance over to text and slider, which is all a sweep changes. The flag keeps
// the moved handle from being recorded as a pending user value.
void CCoordinateSurfaceDataDock::syncPlaneUiFromModel()
{
    CPlaneIntersector* intersector = getActivePlaneIntersector();
    if (!intersector)
        return;
    SFlagScope updating(m_bUpdating);
    setDistanceText(intersector->m_dPlaneOffset);
    m_pPlaneSlider->setHandleValue(0, intersector->m_dPlaneOffset);
}

void CCoordinateSurfaceDataDock::refreshAnimRangeUI()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (!surface)
        return;
    // The limits are written without signals, since this is a display of stored values and not an
    // edit.
    const QSignalBlocker low(m_pAnimMinE);
    const QSignalBlocker high(m_pAnimMaxE);
    m_pAnimMinE->setText(coordinatedock::sixDigits(surface->m_dSweepMin));
    m_pAnimMaxE->setText(coordinatedock::sixDigits(surface->m_dSweepMax));
    // The fields colour their text from their own change signal, blocked here.
    m_pAnimMinE->SlotTextChanged(m_pAnimMinE->text());
    m_pAnimMaxE->SlotTextChanged(m_pAnimMaxE->text());
}

void CCoordinateSurfaceDataDock::refreshAllAnimatingViews()
{
    m_sweep.refreshAllAnimatingViews();
}

void CCoordinateSurfaceDataDock::on_m_pAnimMinE_editingFinished()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    double typed = 0.0;
    if (m_bUpdating || !surface)
        return;
    // A text that is no number is refused like an inverted range: the field
    // shows the stored end again.
    if (!CTextValidator::readNumber(m_pAnimMinE->text(), typed)) {
        refreshAnimRangeUI();
        return;
    }
    // The limits may not leave the plane's range, whose ends are the slider's handles -1 and 1.
    const double c =
        coordinatedock::clampInto(typed, m_pPlaneSlider->getHandleValue(-1), m_pPlaneSlider->getHandleValue(1));
    // With a maximum of 5, a typed 7 in a range of 0 to 10 is not stored, and the refresh puts the
    // old minimum back. Equal ends are accepted.
    if (c <= surface->m_dSweepMax)
        surface->m_dSweepMin = c;
    refreshAnimRangeUI();
}

void CCoordinateSurfaceDataDock::on_m_pAnimMaxE_editingFinished()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    double typed = 0.0;
    if (m_bUpdating || !surface)
        return;
    // A text that is no number is refused like an inverted range: the field
    // shows the stored end again.
    if (!CTextValidator::readNumber(m_pAnimMaxE->text(), typed)) {
        refreshAnimRangeUI();
        return;
    }
    const double c =
        coordinatedock::clampInto(typed, m_pPlaneSlider->getHandleValue(-1), m_pPlaneSlider->getHandleValue(1));
    // The mirror of the minimum's rule: an end below the stored minimum is not taken over.
    if (surface->m_dSweepMin <= c)
        surface->m_dSweepMax = c;
    refreshAnimRangeUI();
}

void CCoordinateSurfaceDataDock::on_m_pAnimSpeedSB_valueChanged(int nValue)
{
    // Has no m_bUpdating test, which is why updateData blocks the spin box's signals while loading
    // it. The speed is kept within 1 to 25.
    if (CCoordinateSurfaceSelectable* surface = getBoundSelectable())
        surface->m_nSweepSpeed = qBound(1, nValue, 25);
}

void CCoordinateSurfaceDataDock::on_m_pAnimSweepModeCB_currentIndexChanged(int nIndex)
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (m_bUpdating || !surface)
        return;
    // The index is stored as the mode itself, so the order of the entries must agree with the
    // values the sweep reads.
    surface->m_nSweepMode = nIndex;
}

void CCoordinateSurfaceDataDock::on_m_pAnimateCB_currentIndexChanged(int nIndex)
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    // When the transport accepts the chosen entry nothing is left to do; otherwise the choice
    // means stopping, which follows below.
    if (m_bUpdating || !surface || m_sweep.animate(surface, nIndex))
        return;
    stopAnimAndSyncUi();
    stopTimerIfIdle();
}

void CCoordinateSurfaceDataDock::on_m_pAnimPlayB_clicked()
{
    m_sweep.play(getBoundSelectable());
}

void CCoordinateSurfaceDataDock::on_m_pAnimPauseB_clicked()
{
    // A true result means the transport did the pausing; else the bound surface is stopped here.
    if (m_sweep.pause())
        return;
    stopAnimAndSyncUi();
    stopTimerIfIdle();
}

void CCoordinateSurfaceDataDock::stepSweep(qint64 frames)
{
    // The redraw covers only the bound surface's view, so it is left out when all animating
    // surfaces are stepped.
    if (m_sweep.step(frames, getBoundSelectable()) && !isAllAnimatingScope())
        redraw();
}

void CCoordinateSurfaceDataDock::on_m_pAnimBackB_clicked()
{
    // The frame skip of the recording also sets the size of a single step; a negative count goes
    // back.
    stepSweep(-qint64(m_pAnimRecSkipSB->value()));
}

void CCoordinateSurfaceDataDock::on_m_pAnimForwardB_clicked()
{
    stepSweep(qint64(m_pAnimRecSkipSB->value()));
}

void CCoordinateSurfaceDataDock::on_m_pAnimRecLoopCB_toggled(bool checked)
{
    // With a seamless loop the number of frames follows from the sweep, so the typed number has no
    // effect and is disabled.
    m_pAnimRecFramesSB->setEnabled(!checked);
    m_pAnimRecFramesT->setEnabled(!checked);
}

// Gathers the settings of the form into one request and hands the surface over to the shared
// recorder. Without a bound surface nothing is recorded, even if others animate.
void CCoordinateSurfaceDataDock::on_m_pAnimRecordB_clicked()
{
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    if (!surface)
        return;
    SSweepRecordRequest request;
    request.parent = this;
    request.timer = m_pAnimTimer;
    // Passed by address so that the recorder can mark the run; updateData reads the flag and does
    // not restart the timer during a recording.
    request.recordingFlag = &m_bRecording;
    request.recordButton = m_pAnimRecordB;
    request.viewId = m_binding.viewId();
    request.frameSkip = m_pAnimRecSkipSB->value();
    request.frameCount = m_pAnimRecFramesSB->value();
    request.seamlessLoop = m_pAnimRecLoopCB->isChecked();
    request.allAnimating = isAllAnimatingScope();
    recordSweepAnimation<CCoordinateSurfaceSweepTarget>(request, surface);
    // The recording moves the plane, so slider and text are brought in line with it afterwards.
    syncPlaneUiFromModel();
}

void CCoordinateSurfaceDataDock::SlotAnimTimerUpdate()
{
    // False means there is nothing to show for this tick.
    if (!m_sweep.tick())
        return;
    CCoordinateSurfaceSelectable* surface = getBoundSelectable();
    // The sweep can run for other surfaces alone, so the dock's slider follows only when its own
    // surface is animating.
    if (surface && surface->m_bAnimating)
        syncPlaneUiFromModel();
}
