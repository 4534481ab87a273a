// CSurfaceDataDock: the form, the binding per pair of view and simulation,
// the editors of the surface, and the sweep animation with its transport
// buttons and recording.
#include "docks/surfacedatadock.h"

#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/fitscrollarea.h"
#include "dialogs/fontscaling.h"
#include "docks/internal/docksresources.h"
#include "docks/internal/sweepanimaterows.h"
#include "docks/internal/sweepmovieform.h"
#include "docks/surfacesweeptarget.h"
#include "docks/sweeprecording.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/drawable.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>

namespace
{

// Indexed by axis number 0 to 2, the same numbers that Direction_e casts to and that the direction
// combos use as item index. The order must match all of them.
const char* const kAxisNames[3] = {"I", "J", "K"};

// Restores the updating guard to the state it had on entry.
struct SUpdatingGuard
{
    bool& flag;
    // Guards nest: updateData holds one while it calls refreshClipping, which takes its own.
    // Restoring the former value leaves the flag true when the inner guard ends. Writing false
    // there would let the rest of updateData trigger the editor slots.
    bool former;
    explicit SUpdatingGuard(bool& f) : flag(f), former(f) { flag = true; }
    ~SUpdatingGuard() { flag = former; }
};

// Hands the widget back so that creation and naming fit in one expression. The object name is
// functional: connectSlotsByName in createForm ties a slot such as on_m_pCloseB_clicked to the
// child named m_pCloseB, so a changed name silently cuts the editor off from its slot.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(const char* text, const char* name, QWidget* parent)
{
    return named(new QLabel(QString::fromLatin1(text), parent), name);
}

} // namespace

// The widgets may be built later than the dock itself, so nothing here may touch an editor. The
// callback given to m_transparency is how a transparency edit reaches the surface. It looks
// m_pSurface up at the time of the call, so it follows a change of binding.
CSurfaceDataDock::CSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent), m_transparency([this](int transparency) {
          if (!m_pSurface)
              return;
          // The editors show transparency while the surface takes opacity in percent: 30 on the
          // slider is passed on as 70.
          m_pSurface->setAlphaValue(100 - transparency, false);
          refreshSurfaceView();
      })
{
    registerDocksResources();
    setupDock();
    setWindowTitle(QStringLiteral("Surface: Not Selected"));
    // The timer has to exist before either transport is made, since both receive this pointer.
    m_pAnimTimer = new QTimer(this);
    connect(m_pAnimTimer, &QTimer::timeout, this, &CSurfaceDataDock::SlotAnimTimerUpdate);
    // The timer alone until the widgets exist: no surface is bound before.
    m_sweep = CSweepTransport<CSurfaceSelectable>(m_pAnimTimer, nullptr, nullptr);
    setupWidgets();
}

// The order matters: the transport needs the Animate and scope combos that createForm makes, and
// initializeData connects sliders and spin boxes that must exist by then.
void CSurfaceDataDock::createWidgets()
{
    createForm();
    FontScaling().updateFont(this, false);
    // Replaces the timer-only transport from the constructor, now that the two combos can be
    // handed over.
    m_sweep = CSweepTransport<CSurfaceSelectable>(m_pAnimTimer, m_pAnimateCB, m_pAnimRecScopeCB);
    initializeData();
}

CSurfaceDataDock::~CSurfaceDataDock()
{
    // Stopped first so that no further timeout reaches SlotAnimTimerUpdate while the dock is being
    // torn down.
    m_pAnimTimer->stop();
    m_pAnimTimer->deleteLater();
}

// Runs from the constructor, so that the dock has its name and size without its form, and again
// from createForm. Whatever is added here must stand being applied twice.
void CSurfaceDataDock::setupDock()
{
    setObjectName(QStringLiteral("CSurfaceDataDock"));
    resize(370, 519);
    setMinimumSize(265, 113);
    // DockWidgetClosable is left out, so the title bar offers no close button. The user closes the
    // dock with m_pCloseB, which goes through hideDock and thereby ends the sweep and drops the
    // binding.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

void CSurfaceDataDock::createForm()
{
    setupDock();
    setWindowTitle(QStringLiteral("Surface: [Zone NONAME]"));

    auto* scroll = named(new CFitScrollArea(this), "scrollArea");
    scroll->setWidgetResizable(true);
    auto* contents = named(new QWidget(scroll), "scrollAreaWidgetContents");
    auto* grid = named(new QGridLayout(contents), "gridLayout");

    // The surface: dimensions, display, constant direction and value, clipping.
    auto* surface = named(new QWidget(contents), "m_pSurfaceGB");
    auto* surfaceGrid = named(new QGridLayout(surface), "gridLayout_2");
    surfaceGrid->setContentsMargins(0, 0, 0, 0);
    m_pDimensionT = label("Zone Dimensions", "m_pDimensionT", surface);
    m_pDimensionE = label("", "m_pDimensionE", surface);
    surfaceGrid->addWidget(m_pDimensionT, 0, 0);
    surfaceGrid->addWidget(m_pDimensionE, 0, 1, 1, 2);
    m_pDisplayOnT = label("Display On", "m_pDisplayOnT", surface);
    m_pDisplayOnCB = named(new QComboBox(surface), "m_pDisplayOnCB");
    m_pDisplayOnCB->addItem(QIcon(QStringLiteral(":/Icons/nodes.png")), QStringLiteral("Nodes"));
    m_pDisplayOnCB->addItem(QIcon(QStringLiteral(":/Icons/cellcenter.png")), QStringLiteral("Cell Centers"));
    surfaceGrid->addWidget(m_pDisplayOnT, 1, 0);
    surfaceGrid->addWidget(m_pDisplayOnCB, 1, 1, 1, 2);
    const QStringList directions = {QStringLiteral("I Direction"), QStringLiteral("J Direction"),
                                    QStringLiteral("K Direction")};
    m_pConstDirectionT = label("Constant Direction", "m_pConstDirectionT", surface);
    m_pConstDirectionCB = named(new QComboBox(surface), "m_pConstDirectionCB");
    m_pConstDirectionCB->addItems(directions);
    surfaceGrid->addWidget(m_pConstDirectionT, 2, 0);
    surfaceGrid->addWidget(m_pConstDirectionCB, 2, 1, 1, 2);
    m_pConstValueT = label("Constant Value", "m_pConstValueT", surface);
    m_pConstValueE = named(new QSpinBox(surface), "m_pConstValueE");
    // With wrapping, stepping up from the last index continues at 1, and stepping down from 1 goes
    // to the last index.
    m_pConstValueE->setWrapping(true);
    m_pConstValueSlider = named(new CSingleSlider(surface), "m_pConstValueSlider");
    m_pConstValueSlider->setOrientation(Qt::Horizontal);
    surfaceGrid->addWidget(m_pConstValueT, 4, 0);
    surfaceGrid->addWidget(m_pConstValueE, 4, 1);
    surfaceGrid->addWidget(m_pConstValueSlider, 4, 2);

    m_pClippingBox = named(new QGroupBox(QStringLiteral("Clipping"), surface), "m_pClippingBox");
    auto* clipping = named(new QGridLayout(m_pClippingBox), "gridLayout_3");
    const QMargins margins = clipping->contentsMargins();
    clipping->setContentsMargins(11, 0, margins.right(), 11);
    m_pStartT = label("Start", "m_pStartT", m_pClippingBox);
    m_pEndT = label("End", "m_pEndT", m_pClippingBox);
    clipping->addWidget(m_pStartT, 0, 1);
    clipping->addWidget(m_pEndT, 0, 3);
    const auto clipRow = [this, clipping](int row, QLabel*& title, const char* titleName, const char* text,
                                          QSpinBox*& start, const char* startName, CRangeSlider*& slider,
                                          const char* sliderName, QSpinBox*& end, const char* endName) {
        title = label(text, titleName, m_pClippingBox);
        start = named(new QSpinBox(m_pClippingBox), startName);
        end = named(new QSpinBox(m_pClippingBox), endName);
        start->setAccelerated(true);
        end->setAccelerated(true);
        slider = named(new CRangeSlider(m_pClippingBox), sliderName);
        slider->setOrientation(Qt::Horizontal);
        clipping->addWidget(title, row, 0);
        clipping->addWidget(start, row, 1);
        clipping->addWidget(slider, row, 2);
        clipping->addWidget(end, row, 3);
    };
    clipRow(1, m_pMDirectionT, "m_pMDirectionT", "J", m_pMDirectionStartE, "m_pMDirectionStartE", m_pMDirectionSlider,
            "m_pMDirectionSlider", m_pMDirectionEndE, "m_pMDirectionEndE");
    clipRow(2, m_pNDirectionT, "m_pNDirectionT", "K", m_pNDirectionStartE, "m_pNDirectionStartE", m_pNDirectionSlider,
            "m_pNDirectionSlider", m_pNDirectionEndE, "m_pNDirectionEndE");
    clipping->setColumnStretch(2, 1);
    surfaceGrid->addWidget(m_pClippingBox, 5, 0, 1, 3);
    surfaceGrid->setColumnStretch(2, 1);
    grid->addWidget(surface, 0, 0);
    grid->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);

    // Display: line thickness, transparency with the colormap, contours.
    auto* display = named(new QWidget(contents), "m_pDisplayGB");
    auto* displayGrid = named(new QGridLayout(display), "gridLayout_4");
    displayGrid->setContentsMargins(0, 0, 0, 0);
    m_pLineThicknessSurfaceT = label("Line Thickness", "m_pLineThicknessSurfaceT", display);
    m_pLineThicknessSurfaceE = named(new QDoubleSpinBox(display), "m_pLineThicknessSurfaceE");
    // One decimal is what the box can hold, so a thickness set into it is rounded to tenths.
    m_pLineThicknessSurfaceE->setDecimals(1);
    m_pLineThicknessSurfaceE->setRange(0.1, 10.0);
    m_pLineThicknessSurfaceE->setValue(2.0);
    displayGrid->addWidget(m_pLineThicknessSurfaceT, 0, 0);
    displayGrid->addWidget(m_pLineThicknessSurfaceE, 0, 1, 1, 3);
    m_pTransparencyT = label("Transparency", "m_pTransparencyT", display);
    m_pTransparencySlider = named(new QSlider(Qt::Horizontal, display), "m_pTransparencySlider");
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySpinBox = named(new QSpinBox(display), "m_pTransparencySpinBox");
    m_pTransparencySpinBox->setSuffix(QStringLiteral("%"));
    m_pTransparencySpinBox->setRange(0, 100);
    m_pColormapB = named(new QPushButton(display), "m_pColormapB");
    m_pColormapB->setToolTip(QStringLiteral("Colormap"));
    m_pColormapB->setFlat(true);
    m_pColormapB->setFixedSize(22, 22);
    displayGrid->addWidget(m_pTransparencyT, 1, 0);
    displayGrid->addWidget(m_pTransparencySlider, 1, 1);
    displayGrid->addWidget(m_pTransparencySpinBox, 1, 2);
    displayGrid->addWidget(m_pColormapB, 1, 3);
    m_pContoursT = label("Contours", "m_pContoursT", display);
    m_pContoursE = named(new QSpinBox(display), "m_pContoursE");
    m_pContoursE->setRange(2, 512);
    m_pContoursE->setValue(16);
    displayGrid->addWidget(m_pContoursT, 2, 0);
    displayGrid->addWidget(m_pContoursE, 2, 1, 1, 3);
    displayGrid->setColumnStretch(1, 1);
    grid->addWidget(display, 2, 0);

    // Sweep animation.
    m_pAnimSectionGB = named(new QWidget(contents), "m_pAnimSectionGB");
    auto* anim = named(new QGridLayout(m_pAnimSectionGB), "m_pAnimSectionGL");
    anim->setContentsMargins(0, 0, 0, 0);
    m_pAnimSectionT = label("Animate Section", "m_pAnimSectionT", m_pAnimSectionGB);
    m_pAnimSectionT->setStyleSheet(QStringLiteral("font-weight: bold;"));
    anim->addWidget(m_pAnimSectionT, 0, 0, 1, 4);
    m_pAnimDirectionT = label("Direction", "m_pAnimDirectionT", m_pAnimSectionGB);
    m_pAnimDirectionCB = named(new QComboBox(m_pAnimSectionGB), "m_pAnimDirectionCB");
    m_pAnimDirectionCB->addItems(directions);
    m_pAnimDirectionCB->setToolTip(QStringLiteral(
        "Which IJK axis the animation sweeps. Picking a direction sets the surface's Constant Direction to match "
        "and resets Anim Min/Max to that axis's full range."));
    anim->addWidget(m_pAnimDirectionT, 1, 0);
    anim->addWidget(m_pAnimDirectionCB, 1, 1, 1, 3);
    m_pAnimMinT = label("Anim Min", "m_pAnimMinT", m_pAnimSectionGB);
    m_pAnimMinE = named(new QSpinBox(m_pAnimSectionGB), "m_pAnimMinE");
    m_pAnimMaxT = label("Anim Max", "m_pAnimMaxT", m_pAnimSectionGB);
    m_pAnimMaxE = named(new QSpinBox(m_pAnimSectionGB), "m_pAnimMaxE");
    // A provisional range until a surface is bound; fillSweepEditors then cuts it down to the size
    // of the swept axis.
    for (QSpinBox* box : {m_pAnimMinE, m_pAnimMaxE}) {
        box->setRange(1, 1000000);
        box->setValue(1);
    }
    anim->addWidget(m_pAnimMinT, 2, 0);
    anim->addWidget(m_pAnimMinE, 2, 1);
    anim->addWidget(m_pAnimMaxT, 2, 2);
    anim->addWidget(m_pAnimMaxE, 2, 3);
    const SSweepAnimateRows rows = buildSweepAnimateRows(
        m_pAnimSectionGB, anim, 3,
        QStringLiteral(
            "Loop: when the surface hits Anim Max it jumps back to Anim Min and keeps sweeping the same direction.\n"
            "Ping-Pong: the surface reverses direction at the boundary."));
    // The helper creates and lays out these widgets; the dock merely keeps the pointers. The slots
    // named after m_pAnimateCB, m_pAnimSpeedSB and m_pAnimSweepModeCB depend on the helper giving
    // the widgets those object names.
    m_pAnimateT = rows.animateTitle;
    m_pAnimateCB = rows.animate;
    m_pAnimSpeedT = rows.speedTitle;
    m_pAnimSpeedSB = rows.speed;
    m_pAnimSweepModeT = rows.sweepTitle;
    m_pAnimSweepModeCB = rows.sweep;
    m_pKeepAnimOnCloseCB = rows.keep;
    grid->addWidget(m_pAnimSectionGB, 3, 0);

    // Transport buttons and recording.
    const SSweepMovieForm movie = buildSweepMovieForm(
        contents,
        QStringLiteral("This surface only: Play / Pause / Back / Forward / Record act on just the dock's bound "
                       "surface.\nAll animating: same controls act on every currently-animating computational "
                       "surface together."),
        QStringLiteral("When checked, the recording length is set to exactly one full sweep so the resulting movie "
                       "loops seamlessly. Number of Frames is computed from Speed and Frame Skip and overrides the "
                       "value above."));
    // As with the animation rows, the form comes from a shared helper and the buttons find their
    // on_..._clicked slots by object name.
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
    grid->addWidget(m_pMovieRecordingGB, 4, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);

    auto* closeRow = named(new QHBoxLayout(), "horizontalLayout");
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = named(new QPushButton(QStringLiteral("Close"), contents), "m_pCloseB");
    closeRow->addWidget(m_pCloseB);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(closeRow, 6, 0);

    scroll->setWidget(contents);
    setWidget(scroll);
    // Must come after the widgets are created and named, because it searches the dock's children
    // at this moment. Coming last also keeps the initial values set above, such as 16 contours,
    // from running a slot.
    QMetaObject::connectSlotsByName(this);
}

// Brings the dock to the unbound state and makes the connections that connectSlotsByName can't
// make from names. It must run once per form, since a second run would double the connections.
void CSurfaceDataDock::initializeData()
{
    m_keyList.clear();
    m_surfaceList.clear();
    m_pSurface = nullptr;
    m_transparency.reset();
    for (CMultipleHandleSlider* slider :
         {static_cast<CMultipleHandleSlider*>(m_pConstValueSlider), static_cast<CMultipleHandleSlider*>(m_pMDirectionSlider),
          static_cast<CMultipleHandleSlider*>(m_pNDirectionSlider)}) {
        // Grid indices are whole numbers within a fixed axis range, so the three sliders share the
        // same integer setup.
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    connect(m_pTransparencySlider, &QSlider::valueChanged, this, &CSurfaceDataDock::SlotTransparencyChanged);
    connect(m_pTransparencySlider, &QSlider::sliderReleased, this, &CSurfaceDataDock::SlotTransparencySliderReleased);
    // The spin box doesn't write to the surface itself. It moves the slider, and the slider's
    // valueChanged carries the edit on, so both editors share one path.
    connect(m_pTransparencySpinBox, qOverload<int>(&QSpinBox::valueChanged), m_pTransparencySlider, &QSlider::setValue);
    // The clipping and value sliders feed their spin boxes, and the spin box slots change the
    // surface. The boxes are thus the one place where a drag is limited to the valid range.
    connect(m_pMDirectionSlider, &CRangeSlider::MinValueChanged, this, &CSurfaceDataDock::SlotMMinChanged);
    connect(m_pMDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CSurfaceDataDock::SlotMMaxChanged);
    connect(m_pNDirectionSlider, &CRangeSlider::MinValueChanged, this, &CSurfaceDataDock::SlotNMinChanged);
    connect(m_pNDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CSurfaceDataDock::SlotNMaxChanged);
    connect(m_pConstValueSlider, &CSingleSlider::Changed, this, &CSurfaceDataDock::SlotConstValueChanged);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDisplayOnNodes, this,
            &CSurfaceDataDock::SlotSelectableDisplayOnNodes);
    clearData();
}

// Clears the dimension text and the title; the other editors keep their last values, and
// updateData disables the dock so that they can't be used.
void CSurfaceDataDock::clearData()
{
    // Widgets still to be built are clear already.
    if (!hasPendingWidgets())
        m_pDimensionE->clear();
    setWindowTitle(QStringLiteral("Surface: Not Selected"));
    repaint();
}

// A true result means that m_pSurface, simulation and item are all non-null, which callers rely on
// without further checks. On false the item is null, but the simulation may still be set, so test
// the result and not the simulation.
bool CSurfaceDataDock::lookUp(ISimulation*& simulation, CItem*& item) const
{
    simulation = m_pSurface ? SimulationManager()->getSimulation(m_pSurface->getSimulationId()) : nullptr;
    item = simulation ? simulation->getItem(m_pSurface->getItemId(), -1) : nullptr;
    return item != nullptr;
}

// Gives the index count per axis in the unit on display. In cell mode an axis has one less than
// its nodes, but at least 1, so a flat axis stays usable: 33 x 17 x 1 nodes become 32 x 16 x 1
// cells. Reads m_pSurface unchecked, so call it after a successful lookUp.
QVector<qint64> CSurfaceDataDock::displayedDimensions(CItem* item) const
{
    const IVector3D nodes = item->getDimension();
    const bool onNodes = m_pSurface->getDisplayOnNodes();
    QVector<qint64> shown(3);
    for (int k = 0; k < 3; ++k)
        shown[k] = onNodes ? nodes[k] : qMax<qint64>(nodes[k] - 1, 1);
    return shown;
}

// Redraws just the view of the bound surface. Edits that go through startAction and endAction use
// the simulation's refreshViews instead.
void CSurfaceDataDock::refreshSurfaceView() const
{
    if (m_pSurface)
        WidgetManager()->refreshView(m_pSurface->getViewId(), false, true);
}

void CSurfaceDataDock::refreshTitle()
{
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (lookUp(simulation, item))
        setWindowTitle(QStringLiteral("Surface: [Zone %1]").arg(item->getFullName()));
    else
        setWindowTitle(QStringLiteral("Surface: Not Selected"));
}

// Fills the editors from the bound surface, which is the master copy; the editors are never read
// here. The line thickness is the exception: it is filled by SlotSelectableDoubleClicked and
// UpdateLineThicknessInSurfaceDataDock.
void CSurfaceDataDock::updateData()
{
    // The surface may have gone since the last call. It is looked up in the manager before its
    // first use, and a missing one leads to the cleared, disabled dock below.
    if (m_pSurface && !SelectableManager()->isFound(m_pSurface))
        m_pSurface = nullptr;
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (!lookUp(simulation, item)) {
        clearData();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    {
        // The setters below emit the same signals as a user's edit. The flag makes the slots
        // return early, so filling the form neither changes the surface nor opens an action.
        SUpdatingGuard guard(m_bUpdating);
        m_pDisplayOnCB->setCurrentIndex(m_pSurface->getDisplayOnNodes() ? 0 : 1);
        const QVector<qint64> shown = displayedDimensions(item);
        m_pDimensionE->setText(QStringLiteral("%1 x %2 x %3 %4")
                                   .arg(shown[0])
                                   .arg(shown[1])
                                   .arg(shown[2])
                                   .arg(m_pSurface->getDisplayOnNodes() ? QStringLiteral("[nodes]")
                                                                        : QStringLiteral("[cells]")));
        const Direction_e c = m_pSurface->getConstantDirection();
        m_pConstDirectionCB->setCurrentIndex(int(c));
        {
            // The animation combo mirrors the constant direction, as both name the same axis.
            const QSignalBlocker blocker(m_pAnimDirectionCB);
            m_pAnimDirectionCB->setCurrentIndex(int(c));
        }
        const qint64 dimension = shown[c];
        // Limits the shown value, not the stored one. A surface at node index 33 of 33 has 32
        // cells on that axis, so in cell mode the editors show 32.
        const qint64 value = qMin(m_pSurface->getConstantValue(c), dimension);
        // The range has to be set before the value, since a spin box clamps setValue to its
        // current range.
        m_pConstValueE->setRange(1, int(dimension));
        m_pConstValueSlider->setRange(QPointF(1.0, double(dimension)));
        m_pConstValueE->setValue(int(value));
        m_pConstValueSlider->setHandleValue(0, double(value));
        refreshClipping(nullptr);
        refreshTitle();
        const qint64 contours = m_pSurface->getContourCount();
        // A count below 1 means there is none to show, and the box can't go below 2, so the form's
        // starting value 16 is displayed.
        m_pContoursE->setValue(int(contours < 1 ? 16 : contours));
        const QVector<IDrawable*> drawables = m_pSurface->getDrawableList(false);
        // The first drawable stands for the whole surface in the transparency and colormap
        // editors. Without drawables the surface is shown as opaque and the colormap icon stays as
        // it was.
        IDrawable* first = drawables.isEmpty() ? nullptr : drawables.first();
        CTransparencyEditor::show(m_pTransparencySlider, m_pTransparencySpinBox,
                                  first ? first->getAlphaValue() : 1.0);
        if (first)
            setColormapButtonIcon(m_pColormapB, first->getColormap());
        fillSweepEditors(dimension);
    }
    repaint();
}

// Requires a bound surface and a held updating guard, both of which updateData provides. Unlike
// the rest of the fill, it also writes to the surface: the sweep limits are corrected or given
// their first values here.
void CSurfaceDataDock::fillSweepEditors(qint64 dimension)
{
    CSurfaceSelectable* s = m_pSurface;
    if (s->m_bSweepRangeSet) {
        // Both limits are pulled into 1 to dimension and then put in order. With a stored sweep of
        // 10 to 40 on an axis of 32 the result is 10 to 32; with 40 to 50 both ends become 32.
        const qint64 low = qMax<qint64>(qMin(s->m_nSweepMin, dimension), 1);
        const qint64 high = qMax<qint64>(qMin(s->m_nSweepMax, dimension), 1);
        s->m_nSweepMin = qMin(low, high);
        s->m_nSweepMax = qMax(low, high);
    } else {
        // A surface that was not swept before gets the full axis. The flag then keeps a range
        // chosen by the user from being reset at the next refresh.
        s->m_nSweepMin = 1;
        s->m_nSweepMax = dimension;
        s->m_bSweepRangeSet = true;
    }
    // Narrowing a range can itself change the value and emit valueChanged: a box at 50 drops to 32
    // when the axis ends there. The caller's guard keeps that from being stored as a new limit.
    m_pAnimMinE->setRange(1, int(dimension));
    m_pAnimMaxE->setRange(1, int(dimension));
    m_pAnimMinE->setValue(int(s->m_nSweepMin));
    m_pAnimMaxE->setValue(int(s->m_nSweepMax));
    {
        // Setting the Animate combo unblocked could start or stop a sweep that is merely being
        // displayed.
        const QSignalBlocker speed(m_pAnimSpeedSB);
        const QSignalBlocker mode(m_pAnimSweepModeCB);
        const QSignalBlocker animate(m_pAnimateCB);
        m_pAnimSpeedSB->setValue(int(s->m_nSweepSpeed));
        m_pAnimSweepModeCB->setCurrentIndex(s->m_nSweepMode);
        m_pAnimateCB->setCurrentIndex(m_sweep.shownMode(s));
    }
    // The list is shared by all surfaces, so one that animates without being bound here also gets
    // the timer running. During a recording the timer is left alone, since it has been handed to
    // the recorder.
    if (!m_bRecording && !CSurfaceSelectable::s_animatingSurfaces.isEmpty())
        startAnimTimer();
}

// Shows the surface's clipping limits in the two rows. The box passed as keep is the one under
// edit: its range and value stay untouched so that the user's typing isn't disturbed. Passing
// nullptr refreshes all four boxes.
void CSurfaceDataDock::refreshClipping(const QSpinBox* keep)
{
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (!lookUp(simulation, item))
        return;
    SUpdatingGuard guard(m_bUpdating);
    const QVector<qint64> shown = displayedDimensions(item);
    const IVector3D lower = m_pSurface->getIJKMin();
    const IVector3D upper = m_pSurface->getIJKMax();
    const int c = int(m_pSurface->getConstantDirection());
    // The two free axes follow the constant one cyclically: with J constant (1), row M is K (2)
    // and row N is I (0).
    const int m = (c + 1) % 3;
    const int n = (c + 2) % 3;
    m_pMDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(kAxisNames[m])).arg(shown[m]));
    m_pNDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(kAxisNames[n])).arg(shown[n]));
    // The ranges keep start from passing end. With limits 5 to 20 on an axis of 33, start may run
    // from 1 to 20 and end from 5 to 33. They are set before the values below, which would
    // otherwise be clamped to the old ranges.
    if (keep != m_pMDirectionStartE)
        m_pMDirectionStartE->setRange(1, int(upper[m]));
    if (keep != m_pNDirectionStartE)
        m_pNDirectionStartE->setRange(1, int(upper[n]));
    if (keep != m_pMDirectionEndE)
        m_pMDirectionEndE->setRange(int(lower[m]), int(shown[m]));
    if (keep != m_pNDirectionEndE)
        m_pNDirectionEndE->setRange(int(lower[n]), int(shown[n]));
    if (keep != m_pMDirectionStartE)
        m_pMDirectionStartE->setValue(int(lower[m]));
    if (keep != m_pNDirectionStartE)
        m_pNDirectionStartE->setValue(int(lower[n]));
    if (keep != m_pMDirectionEndE)
        m_pMDirectionEndE->setValue(int(upper[m]));
    if (keep != m_pNDirectionEndE)
        m_pNDirectionEndE->setValue(int(upper[n]));
    m_pMDirectionSlider->setRange(QPointF(1.0, double(shown[m])));
    m_pNDirectionSlider->setRange(QPointF(1.0, double(shown[n])));
    // The handles are taken from the boxes and not from the surface, so that they agree with what
    // is shown, including the box that was kept.
    m_pMDirectionSlider->setHandleValue(0, m_pMDirectionStartE->value());
    m_pMDirectionSlider->setHandleValue(1, m_pMDirectionEndE->value());
    m_pNDirectionSlider->setHandleValue(0, m_pNDirectionStartE->value());
    m_pNDirectionSlider->setHandleValue(1, m_pNDirectionEndE->value());
}

// Common path of the four clipping boxes: changes one limit of one axis and brings the other
// editors in line. mDirection chooses the row and start the end of the range.
void CSurfaceDataDock::setSurfaceLimits(bool mDirection, bool start, long long value)
{
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (m_bUpdating || !lookUp(simulation, item))
        return;
    IVector3D lower = m_pSurface->getIJKMin();
    IVector3D upper = m_pSurface->getIJKMax();
    const int c = int(m_pSurface->getConstantDirection());
    // Must use the same mapping as refreshClipping, or a box would clip an axis other than the one
    // in its title. With K constant (2), row M changes I (0) and row N changes J (1).
    const int d = mDirection ? (c + 1) % 3 : (c + 2) % 3;
    if (start) {
        // An unchanged value opens no action. This also ends the round trip in which a slider
        // moves its box and the box moves the slider.
        if (lower[d] == value)
            return;
        lower[d] = value;
    } else {
        if (upper[d] == value)
            return;
        upper[d] = value;
    }
    // Both corner vectors are written inside one start and end pair, so the edit counts as a
    // single action although just one component differs.
    simulation->startAction();
    m_pSurface->setIJKMin(lower);
    m_pSurface->setIJKMax(upper);
    simulation->endAction(false);
    const QSpinBox* edited = mDirection ? (start ? m_pMDirectionStartE : m_pMDirectionEndE)
                                        : (start ? m_pNDirectionStartE : m_pNDirectionEndE);
    // The new limit shifts the permitted range of the opposite box, so the row is refreshed
    // without touching the box being edited.
    refreshClipping(edited);
    simulation->refreshViews();
}

void CSurfaceDataDock::UpdateLineThicknessInSurfaceDataDock()
{
    if (m_pSurface)
        m_pLineThicknessSurfaceE->setValue(m_pSurface->getLineThickness());
}

// Switches the dock to another pair of view and simulation. A pair without an entry leaves the
// dock unbound, and updateData then clears and disables it.
void CSurfaceDataDock::setViewSimulationId(long long viewId, long long simulationId)
{
    // The ids are narrowed to int in the same way as when SlotSelectableDoubleClicked stores the
    // key; the two must stay alike for the lookup to match.
    const int row = m_keyList.indexOf(QPoint(int(viewId), int(simulationId)));
    m_pSurface = row >= 0 ? m_surfaceList[row] : nullptr;
    updateData();
    setIsUsable(SimulationManager()->getSimulation(simulationId) != nullptr);
    if (!getIsUsable())
        hideDock();
}

// Closes the dock and forgets the binding, so returning to the same pair of view and simulation
// shows nothing until a surface is double-clicked again. With the keep box checked, the surface
// goes on sweeping without the dock.
void CSurfaceDataDock::hideDock()
{
    // Only a bound surface animates: the panel is read for it alone.
    if (m_pSurface && !m_pKeepAnimOnCloseCB->isChecked())
        stopAnimAndSyncUi();
    // Has to follow the stop above, since this surface may have been the last one that needed the
    // timer.
    stopTimerIfIdle();
    const int row = m_surfaceList.indexOf(m_pSurface);
    // The two lists are parallel, one key and one surface per row, so a row must leave both
    // together. This happens before m_pSurface is reset, because the row belongs to it.
    if (m_pSurface && row >= 0) {
        m_keyList.remove(row);
        m_surfaceList.remove(row);
    }
    m_pSurface = nullptr;
    hide();
}

// ---- Notifications -------------------------------------------------------------

void CSurfaceDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!getIsUsable() || !pSelectable || pSelectable->getBaseDataDockMask() != 1)
        return;
    auto* surface = dynamic_cast<CSurfaceSelectable*>(pSelectable);
    if (!surface)
        return;
    // Widgets are built before the first surface is bound. A non-null m_pSurface therefore implies
    // that the editors exist, and the slots and updaters that test it depend on that order.
    buildWidgets();
    const QPoint key(int(surface->getViewId()), int(surface->getSimulationId()));
    const int row = m_keyList.indexOf(key);
    // One surface is remembered per pair; a double-click on another surface in the same view
    // replaces the former entry instead of adding a second.
    if (row >= 0) {
        m_surfaceList[row] = surface;
    } else {
        m_keyList.append(key);
        m_surfaceList.append(surface);
    }
    m_pSurface = surface;
    updateData();
    m_bUpdating = false;
    show();
    // updateData doesn't fill the thickness, so it is done here, once the dock is bound.
    m_pLineThicknessSurfaceE->setValue(surface->getLineThickness());
    emit SignalCloseExcept(this);
}

void CSurfaceDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // A surface deleted later than it leaves the view must not sweep meanwhile.
    for (CSurfaceSelectable* surface : CSurfaceSelectable::s_animatingSurfaces)
        if (static_cast<ISelectable*>(surface) == pSelectable) {
            // The loop must be left right after the removal, because changing the list invalidates
            // the iterators it runs on.
            CSurfaceSelectable::s_animatingSurfaces.removeAll(surface);
            break;
        }
    // Compares addresses and doesn't read through pSelectable, so it doesn't matter how much of
    // the object is still there.
    int row = -1;
    for (int n = 0; n < m_surfaceList.size() && row < 0; ++n)
        if (static_cast<ISelectable*>(m_surfaceList[n]) == pSelectable)
            row = n;
    if (!pSelectable || row < 0)
        return;
    m_keyList.remove(row);
    m_surfaceList.remove(row);
    if (pSelectable == static_cast<ISelectable*>(m_pSurface)) {
        // Unbinding comes first: updateData and hideDock would otherwise use the surface being
        // deleted, for instance to stop its animation. With a null binding, updateData clears the
        // form and hideDock just checks the timer and hides.
        m_pSurface = nullptr;
        updateData();
        hideDock();
    }
}

void CSurfaceDataDock::SlotSelectableDisplayOnNodes(ISelectable* pSelectable)
{
    // Changing between nodes and cells alters the index counts by one, and with them the dimension
    // text and the ranges of the editors, so the whole form is filled again. Other surfaces don't
    // concern the dock.
    if (pSelectable && pSelectable == static_cast<ISelectable*>(m_pSurface))
        updateData();
}

void CSurfaceDataDock::SlotRefreshAll()
{
    // A hidden dock is skipped; binding a surface by double-click fills the form before it is
    // shown.
    if (isVisible())
        updateData();
}

// ---- Editors -------------------------------------------------------------------

void CSurfaceDataDock::SlotMMinChanged(double dValue) { m_pMDirectionStartE->setValue(int(dValue)); }
// The fraction is cut off, and the box clamps to its range. If the end is at 20, dragging the
// start handle to 25 gives 20 in the start box, so the limits can't cross.
void CSurfaceDataDock::SlotMMaxChanged(double dValue) { m_pMDirectionEndE->setValue(int(dValue)); }
void CSurfaceDataDock::SlotNMinChanged(double dValue) { m_pNDirectionStartE->setValue(int(dValue)); }
void CSurfaceDataDock::SlotNMaxChanged(double dValue) { m_pNDirectionEndE->setValue(int(dValue)); }
void CSurfaceDataDock::SlotConstValueChanged(double dValue) { m_pConstValueE->setValue(int(dValue)); }

// Also serves the animation's Direction combo, which forwards its choice to this one. The new axis
// has its own length, so the sweep range, clipping rows and value editors are all set anew.
void CSurfaceDataDock::on_m_pConstDirectionCB_currentIndexChanged(int index)
{
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (m_bUpdating || !lookUp(simulation, item) || index < 0 || index > 2
        || index == int(m_pSurface->getConstantDirection()))
        return;
    simulation->startAction();
    m_pSurface->setConstantDirection(Direction_e(index));
    simulation->endAction(false);
    const QVector<qint64> shown = displayedDimensions(item);
    const qint64 dimension = shown[index];
    // The old limits counted along another axis, so the sweep starts over with the full length.
    // Setting the flag keeps fillSweepEditors from treating the range as missing.
    m_pSurface->m_nSweepMin = 1;
    m_pSurface->m_nSweepMax = dimension;
    m_pSurface->m_bSweepRangeSet = true;
    {
        // The updating flag is not set at this point, so without the blockers the range changes
        // would run the Anim Min and Anim Max slots in the middle of the update.
        const QSignalBlocker low(m_pAnimMinE);
        const QSignalBlocker high(m_pAnimMaxE);
        m_pAnimMinE->setRange(1, int(dimension));
        m_pAnimMaxE->setRange(1, int(dimension));
        m_pAnimMinE->setValue(1);
        m_pAnimMaxE->setValue(int(dimension));
    }
    {
        const QSignalBlocker blocker(m_pAnimDirectionCB);
        m_pAnimDirectionCB->setCurrentIndex(index);
    }
    refreshClipping(nullptr);
    {
        // Guards the value stored for the new axis. If the box still holds 40 and the axis ends at
        // 32, setRange emits valueChanged(32), and the slot would write 32 over the surface's own
        // constant value for that direction.
        SUpdatingGuard guard(m_bUpdating);
        m_pConstValueE->setRange(1, int(dimension));
        m_pConstValueSlider->setRange(QPointF(1.0, double(dimension)));
        const qint64 value = m_pSurface->getConstantValue(Direction_e(index));
        m_pConstValueE->setValue(int(value));
        m_pConstValueSlider->setHandleValue(0, double(value));
    }
    simulation->refreshViews();
}

void CSurfaceDataDock::on_m_pConstValueE_valueChanged(int value)
{
    if (m_bUpdating || !m_pSurface)
        return;
    const Direction_e direction = m_pSurface->getConstantDirection();
    // The slider and its box set each other; stopping on an equal value ends that exchange and
    // avoids an action without a change.
    if (value == m_pSurface->getConstantValue(direction))
        return;
    // Looks up just the simulation, not the item. If there is none, the surface still takes the
    // value, without an action or a refresh.
    ISimulation* simulation = SimulationManager()->getSimulation(m_pSurface->getSimulationId());
    if (simulation)
        simulation->startAction();
    m_pSurface->setConstantValue(direction, value);
    if (simulation)
        simulation->endAction(false);
    m_pConstValueSlider->setHandleValue(0, double(value));
    if (simulation)
        simulation->refreshViews();
}

// The four slots differ in two flags: the first is true for row M, the second for the start of the
// range.
void CSurfaceDataDock::on_m_pMDirectionStartE_valueChanged(int value) { setSurfaceLimits(true, true, value); }
void CSurfaceDataDock::on_m_pMDirectionEndE_valueChanged(int value) { setSurfaceLimits(true, false, value); }
void CSurfaceDataDock::on_m_pNDirectionStartE_valueChanged(int value) { setSurfaceLimits(false, true, value); }
void CSurfaceDataDock::on_m_pNDirectionEndE_valueChanged(int value) { setSurfaceLimits(false, false, value); }

void CSurfaceDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CSurfaceDataDock::on_m_pDisplayOnCB_currentIndexChanged(int index)
{
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (m_bUpdating || !lookUp(simulation, item))
        return;
    simulation->startAction();
    // Relies on the item order set in createForm, where Nodes comes first.
    m_pSurface->setDisplayOnNodes(index == 0, false);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CSurfaceDataDock::on_m_pLineThicknessSurfaceE_valueChanged(double value)
{
    if (!m_pSurface)
        return;
    m_pSurface->setLineThickness(value, false);
    refreshSurfaceView();
}

void CSurfaceDataDock::on_m_pContoursE_valueChanged(int value)
{
    if (m_bUpdating || !m_pSurface)
        return;
    m_pSurface->setContourCount(value, false);
    refreshSurfaceView();
}

void CSurfaceDataDock::on_m_pColormapB_clicked()
{
    if (!m_pSurface)
        return;
    const qint64 viewId = m_pSurface->getViewId();
    const qint64 simulationId = m_pSurface->getSimulationId();
    // The dialog is given ids and no surface, so the surface is made the sole selection
    // beforehand.
    SelectableManager()->selectOnly(viewId, simulationId, m_pSurface);
    CColormapDialog dialog(nullptr);
    dialog.setViewSimulationId(viewId, simulationId, true);
    dialog.exec();
    // exec runs its own event loop, and the surface may be gone when it returns. updateData drops
    // such a binding, so it has to come before refreshSurfaceView. It also renews the colormap
    // icon.
    updateData();
    refreshSurfaceView();
}

void CSurfaceDataDock::SlotTransparencyChanged(int value)
{
    // The transparency editor is handed both widgets and the updating flag, and applies an edit
    // through the callback set up in the constructor.
    m_transparency.changed(m_pTransparencySlider, m_pTransparencySpinBox, value, m_bUpdating);
}

void CSurfaceDataDock::SlotTransparencySliderReleased()
{
    m_transparency.released(m_bUpdating);
}

// ---- Sweep animation -------------------------------------------------------------

void CSurfaceDataDock::startAnimTimer()
{
    m_sweep.startTimer();
}

// Stops the bound surface but not the timer, which other surfaces may still need. Callers follow
// up with stopTimerIfIdle.
void CSurfaceDataDock::stopAnimAndSyncUi()
{
    if (!m_pSurface)
        return;
    m_pSurface->setAnimating(false);
    // The sweep moves the surface without going through the editors, so they have to take over the
    // index at which it stopped.
    syncConstValueUiFromModel();
    refreshSurfaceView();
}

void CSurfaceDataDock::stopTimerIfIdle()
{
    m_sweep.stopTimerIfIdle();
}

bool CSurfaceDataDock::isAllAnimatingScope() const
{
    return m_sweep.isAllScope();
}

void CSurfaceDataDock::refreshAllAnimatingViews()
{
    m_sweep.refreshAllAnimatingViews();
}

void CSurfaceDataDock::syncComboToPaused()
{
    m_sweep.syncComboToPaused();
}

// Puts the stored limits back into the boxes. It is called when an entry has been refused, with
// signals blocked so that the correction isn't handled as another edit.
void CSurfaceDataDock::refreshAnimRangeUI()
{
    if (!m_pSurface)
        return;
    const QSignalBlocker low(m_pAnimMinE);
    const QSignalBlocker high(m_pAnimMaxE);
    m_pAnimMinE->setValue(int(m_pSurface->m_nSweepMin));
    m_pAnimMaxE->setValue(int(m_pSurface->m_nSweepMax));
}

// Carries the value from the surface to the editors, the reverse of
// on_m_pConstValueE_valueChanged. The guard keeps that slot from running, which matters because
// this is called on timer ticks during a sweep.
void CSurfaceDataDock::syncConstValueUiFromModel()
{
    if (!m_pSurface)
        return;
    SUpdatingGuard guard(m_bUpdating);
    const qint64 value = m_pSurface->getConstantValue(m_pSurface->getConstantDirection());
    m_pConstValueE->setValue(int(value));
    m_pConstValueSlider->setHandleValue(0, double(value));
}

void CSurfaceDataDock::on_m_pAnimMinE_valueChanged(int value)
{
    if (m_bUpdating || !m_pSurface)
        return;
    // Keeps the minimum at or below the maximum. With a sweep of 5 to 20, entering 25 puts the box
    // back to 5, while 20 is accepted and gives a sweep of a single index.
    if (value > m_pSurface->m_nSweepMax)
        refreshAnimRangeUI();
    else
        m_pSurface->m_nSweepMin = value;
}

void CSurfaceDataDock::on_m_pAnimMaxE_valueChanged(int value)
{
    if (m_bUpdating || !m_pSurface)
        return;
    // The counterpart of the minimum: with a sweep of 5 to 20, entering 3 puts the box back to 20.
    if (value < m_pSurface->m_nSweepMin)
        refreshAnimRangeUI();
    else
        m_pSurface->m_nSweepMax = value;
}

void CSurfaceDataDock::on_m_pAnimSpeedSB_valueChanged(int value)
{
    if (m_bUpdating || !m_pSurface)
        return;
    // The model is held to 1 to 25 here, whatever range the spin box itself has.
    m_pSurface->m_nSweepSpeed = qBound(1, value, 25);
}

void CSurfaceDataDock::on_m_pAnimateCB_currentIndexChanged(int index)
{
    // A true result from the transport means that it has dealt with the chosen mode. Otherwise the
    // choice amounts to stopping, which is done below.
    if (m_bUpdating || !m_pSurface || m_sweep.animate(m_pSurface, index))
        return;
    stopAnimAndSyncUi();
    stopTimerIfIdle();
}

void CSurfaceDataDock::on_m_pAnimSweepModeCB_currentIndexChanged(int index)
{
    if (m_bUpdating || !m_pSurface)
        return;
    // The combo index is stored as the mode itself and shown again by fillSweepEditors, so the
    // order of the combo's items defines the values.
    m_pSurface->m_nSweepMode = index;
}

void CSurfaceDataDock::on_m_pAnimDirectionCB_currentIndexChanged(int index)
{
    // Changing the other combo does all the work in its own slot, which then sets this one with
    // signals blocked. The comparison stops a choice that is already in place.
    if (!m_bUpdating && index != m_pConstDirectionCB->currentIndex())
        m_pConstDirectionCB->setCurrentIndex(index);
}

void CSurfaceDataDock::on_m_pAnimPlayB_clicked()
{
    m_sweep.play(m_pSurface);
}

void CSurfaceDataDock::on_m_pAnimPauseB_clicked()
{
    // When the transport reports true, the pause is complete; otherwise just the bound surface is
    // stopped.
    if (m_sweep.pause())
        return;
    stopAnimAndSyncUi();
    stopTimerIfIdle();
}

// Moves the sweep by a signed number of frames; negative goes back. If the transport reports that
// nothing was stepped, the editors and the view are left as they are.
void CSurfaceDataDock::stepSweep(qint64 frames)
{
    if (!m_sweep.step(frames, m_pSurface))
        return;
    syncConstValueUiFromModel();
    // The dock redraws its own view just for the single-surface scope.
    if (!isAllAnimatingScope())
        refreshSurfaceView();
}

void CSurfaceDataDock::on_m_pAnimBackB_clicked()
{
    // The step size is the Frame Skip of the recording: with a skip of 5, Back steps by -5 and
    // Forward by 5.
    stepSweep(-qint64(m_pAnimRecSkipSB->value()));
}

void CSurfaceDataDock::on_m_pAnimForwardB_clicked()
{
    stepSweep(qint64(m_pAnimRecSkipSB->value()));
}

void CSurfaceDataDock::on_m_pAnimRecLoopCB_toggled(bool checked)
{
    // A seamless loop determines its own length, so the frame count is locked while the box is
    // checked. Its value is kept and still passed along in the request.
    m_pAnimRecFramesSB->setEnabled(!checked);
    m_pAnimRecFramesT->setEnabled(!checked);
}

void CSurfaceDataDock::on_m_pAnimRecordB_clicked()
{
    if (!m_pSurface)
        return;
    // Gathers the settings as they are when the button is pressed. The view is that of the bound
    // surface, even if the scope covers all animating surfaces.
    SSweepRecordRequest request;
    request.parent = this;
    request.timer = m_pAnimTimer;
    // The recorder gets the address of the dock's own flag. fillSweepEditors reads it to leave the
    // timer alone if the form is refreshed while a recording runs.
    request.recordingFlag = &m_bRecording;
    request.recordButton = m_pAnimRecordB;
    request.viewId = m_pSurface->getViewId();
    request.frameSkip = m_pAnimRecSkipSB->value();
    request.frameCount = m_pAnimRecFramesSB->value();
    request.seamlessLoop = m_pAnimRecLoopCB->isChecked();
    request.allAnimating = isAllAnimatingScope();
    recordSweepAnimation<CSurfaceSweepTarget>(request, m_pSurface);
    // The recording may have moved the surface, so the editors take over its final index. A
    // binding that has been lost meanwhile is caught by the null check inside.
    syncConstValueUiFromModel();
}

void CSurfaceDataDock::SlotAnimTimerUpdate()
{
    // The tick comes first, as it advances the sweep and must run even with no surface bound. The
    // editors follow just when the bound surface is itself animating; otherwise its value hasn't
    // been moved by the sweep.
    if (m_sweep.tick() && m_pSurface && m_pSurface->m_bAnimating)
        syncConstValueUiFromModel();
}
