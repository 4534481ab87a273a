// CStreamlineDockForm: the widgets of the streamline dock, their texts,
// ranges, defaults and layout.
#include "docks/internal/streamlinedockform.h"

#include "dialogs/elidedcombobox.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace streamlineform {

// Returns the widget with its own type, so that creation, naming and assignment fit in one
// expression. Qt looks children up by object name, in findChild and in connectSlotsByName, so a
// changed name can silently cut such a link.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Reads the text as UTF-8, whereas edit() and button() take Latin-1; a caption with other
// characters has to go through here.
QLabel* label(const char* text, const char* name, QWidget* parent)
{
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

// The text goes in through the constructor, before anything can be connected, so it raises no
// textChanged for a listener. No validator is attached: code that reads the field has to cope with
// text that is not a number.
QLineEdit* edit(const char* text, const char* name, QWidget* parent)
{
    return named(new QLineEdit(QString::fromLatin1(text), parent), name);
}

QPushButton* button(const char* text, const char* name, QWidget* parent)
{
    return named(new QPushButton(QString::fromLatin1(text), parent), name);
}

// The first item added to an empty combo box becomes the current one, so the head of the list is
// also the default. Code that works with indices depends on the order of the items.
QComboBox* combo(const QStringList& items, const char* name, QWidget* parent)
{
    auto* box = named(new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

// The range has to come before the value, which is clamped to the range in force. A new box runs
// from 0 to 99, so a value of 20000 set first would end up as 99.
QSpinBox* spin(const char* name, int low, int high, int step, int value, QWidget* parent)
{
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// The decimals are set first because the box rounds its limits and its value to them; with the
// default of two, a lower limit of 0.001 would round to 0.00. The value comes last, as in spin(),
// so that the new range does not clamp it wrongly.
QDoubleSpinBox* doubleSpin(const char* name, double low, double high, double step, int decimals, double value,
                           QWidget* parent)
{
    auto* box = named(new QDoubleSpinBox(parent), name);
    box->setDecimals(decimals);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// Appends the page to the stack, which numbers its pages in the order of these calls and becomes
// the owner of the widget.
QWidget* page(const char* name, QStackedWidget* stack)
{
    auto* widget = named(new QWidget(stack), name);
    stack->addWidget(widget);
    return widget;
}

} // namespace streamlineform

using namespace streamlineform;

void CStreamlineDockForm::setupDock(QDockWidget* dock)
{
    // QMainWindow saves and restores the place of a dock under its object name; after a change
    // here, a layout saved under the former name no longer finds the dock.
    dock->setObjectName(QStringLiteral("CStreamlineDataDock"));
    dock->setMinimumSize(485, 200);
    dock->resize(500, 700);
    dock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Builds from the outside in. The seeds grid must exist before buildTop() and buildAnimation()
// fill it, and the stack before the page builders add to it. The list and recording builders only
// create their areas, which are placed in the grid here.
void CStreamlineDockForm::setupUi(QDockWidget* dock)
{
    setupDock(dock);

    m_pContents = named(new QWidget(dock), "dockWidgetContents");
    auto* outer = named(new QVBoxLayout(m_pContents), "verticalLayout");
    m_pTabWidget = named(new QTabWidget(m_pContents), "tabWidget");
    // Made without a parent, since addTab() below takes the page over.
    m_pSeedsTab = named(new QWidget(), "m_pSeedsTab");
    auto* tabLayout = named(new QVBoxLayout(m_pSeedsTab), "verticalLayout_2");
    tabLayout->setContentsMargins(0, 0, 0, 0);
    m_pSeedsScrollArea = named(new QScrollArea(m_pSeedsTab), "m_pSeedsScrollArea");
    m_pSeedsScrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the dock; otherwise they would stay at their own size
    // and leave the expanding fields unstretched.
    m_pSeedsScrollArea->setWidgetResizable(true);
    m_pSeedsScrollContents = named(new QWidget(m_pSeedsScrollArea), "m_pSeedsScrollContents");
    m_pSeedsGrid = named(new QGridLayout(m_pSeedsScrollContents), "gridLayout");
    m_pSeedsGrid->setHorizontalSpacing(0);
    m_pSeedsGrid->setVerticalSpacing(12);
    // The contents need their layout before they are handed to the scroll area; the rows may still
    // be filled afterwards, as happens below.
    m_pSeedsScrollArea->setWidget(m_pSeedsScrollContents);
    tabLayout->addWidget(m_pSeedsScrollArea);
    m_pTabWidget->addTab(m_pSeedsTab, QIcon(QStringLiteral(":/Icons/vertex.png")), QStringLiteral("Seeds"));
    outer->addWidget(m_pTabWidget);
    // The row belongs to the outer layout and not to the scrolled contents, so Close stays in
    // sight however far the seeds are scrolled.
    auto* closeRow = named(new QHBoxLayout(), "horizontalLayout_close");
    // Takes up the free width and so pushes the button to the right edge.
    closeRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = button("Close", "m_pCloseB", m_pContents);
    closeRow->addWidget(m_pCloseB);
    outer->addLayout(closeRow);

    QWidget* parent = m_pSeedsScrollContents;
    buildTop(parent);
    buildAnimation(parent);

    stackedWidget = named(new QStackedWidget(parent), "stackedWidget");
    stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The calls from here on fix the page indices: 0 custom, 1 segment, 2 tube, 3 rectangle, 4
    // coordinate plane, 5 seeding surface. They match the entries of m_pSeedMethodCB, so a page
    // added in between needs an entry at the same place. The custom page gets no fields here, as
    // the seed list lies below the stack for every method.
    m_pCustomPage = page("m_pCustomPage", stackedWidget);
    buildSegmentPage();
    buildTubePage();
    buildRectanglePage();
    buildCoordinatePlanePage();
    buildSeedingSurfacePage();
    // Rows 1 to 7 come from buildTop() and row 8 from buildAnimation(); the stack, the list and
    // the recording box follow in 9 to 11. All three span both columns.
    m_pSeedsGrid->addWidget(stackedWidget, 9, 0, 1, 2);

    buildSeedList(parent);
    m_pSeedsGrid->addWidget(m_pSeedListArea, 10, 0, 1, 2);
    buildRecording(parent);
    m_pSeedsGrid->addWidget(m_pMovieRecordingGB, 11, 0, 1, 2);
    m_pSeedsGrid->setRowStretch(9, 0);
    // Row 10 is the only one with a stretch, so additional height goes to the seed list while the
    // stacked page keeps the height it asks for.
    m_pSeedsGrid->setRowStretch(10, 1);

    dock->setWidget(m_pContents);
    m_pTabWidget->setCurrentIndex(0);
}

// Fills rows 1 to 7 of the seeds grid, captions in column 0 and fields in column 1. Rows that need
// more than two widgets use a nested horizontal layout, which the grid takes over with
// addLayout().
void CStreamlineDockForm::buildTop(QWidget* parent)
{
    QGridLayout* grid = m_pSeedsGrid;
    m_pShowSeedingSurfaceCB = named(new QCheckBox(QStringLiteral("Show Seeding Surface"), parent),
                                    "m_pShowSeedingSurfaceCB");
    grid->addWidget(m_pShowSeedingSurfaceCB, 1, 0, 1, 2);
    m_pShowSeedsCB = named(new QCheckBox(QStringLiteral("Show Seeds"), parent), "m_pShowSeedsCB");
    m_pIntegrateB = button("Integrate", "m_pIntegrateB", parent);
    grid->addWidget(m_pShowSeedsCB, 2, 0);
    grid->addWidget(m_pIntegrateB, 2, 1);

    m_pSeedMethodT = label("Seeding Method", "m_pSeedMethodT", parent);
    // The entries stand in the order of the stacked pages, so that one index serves both: 4,
    // Computational Plane, belongs to m_pCoordinatePlanePage and 5, Coordinate Surface, to
    // m_pSeedingSurfacePage.
    m_pSeedMethodCB = combo({QStringLiteral("Seeds Table"), QStringLiteral("Segment"), QStringLiteral("Tube"),
                             QStringLiteral("Rectangle"), QStringLiteral("Computational Plane"),
                             QStringLiteral("Coordinate Surface")},
                            "m_pSeedMethodCB", parent);
    grid->addWidget(m_pSeedMethodT, 3, 0);
    grid->addWidget(m_pSeedMethodCB, 3, 1);

    m_pColorVariableT = label("Color Scalar", "m_pColorVariableT", parent);
    // Starts without entries and so without a current index; currentIndex() is -1 until scalars
    // are added.
    m_pColorVariableCB = named(new QComboBox(parent), "m_pColorVariableCB");
    m_pColormapB = named(new QPushButton(parent), "m_pColormapB");
    m_pColormapB->setFlat(true);
    m_pColormapB->setToolTip(QStringLiteral("Colormap"));
    // The fixed square leaves the rest of the row to the combo box, which alone has a stretch
    // below.
    m_pColormapB->setFixedSize(22, 22);
    auto* colorRow = named(new QHBoxLayout(), "horizontalLayout_color");
    colorRow->addWidget(m_pColorVariableCB, 1);
    colorRow->addWidget(m_pColormapB);
    grid->addWidget(m_pColorVariableT, 4, 0);
    grid->addLayout(colorRow, 4, 1);

    m_pIntegrationDirectionT = label("Integration Direction", "m_pIntegrationDirectionT", parent);
    // Both, at index 0, is what a new form shows.
    m_pIntegrationDirectionCB = combo({QStringLiteral("Both"), QStringLiteral("Forward"), QStringLiteral("Backwards")},
                                      "m_pIntegrationDirectionCB", parent);
    grid->addWidget(m_pIntegrationDirectionT, 5, 0);
    grid->addWidget(m_pIntegrationDirectionCB, 5, 1);

    auto* steps = named(new QHBoxLayout(), "horizontalLayout_steps");
    steps->setSpacing(8);
    m_pMaxStepsT = label("Max Steps", "m_pMaxStepsT", parent);
    m_pMaxStepsT->setToolTip(QStringLiteral("Cap on RK4 iterations per streamline. Limits how long a non-exiting "
                                            "streamline (vortex orbit / recirculation) will run before stopping."));
    // The arrows move by 1000 but stop at the limits: from 1000 one step down gives 1, and the
    // next step up gives 1001. The tool tip below quotes the default, 20000, so the two have to
    // change together.
    m_pMaxStepsSB = spin("m_pMaxStepsSB", 1, 1000000, 1000, 20000, parent);
    m_pMaxStepsSB->setToolTip(QStringLiteral("Cap on RK4 iterations per streamline. Default 20000."));
    m_pStepsPerCellT = label("Steps/Cell", "m_pStepsPerCellT", parent);
    m_pStepsPerCellT->setToolTip(QStringLiteral("RK4 substeps to take while traversing one cell. Larger = smoother "
                                                "and more accurate; smaller = faster but coarser."));
    // The default of 5 is quoted in the tool tip as well. The lower limit of 1 keeps zero out,
    // which matters to code that divides a cell by this number.
    m_pStepsPerCellSB = spin("m_pStepsPerCellSB", 1, 100, 1, 5, parent);
    m_pStepsPerCellSB->setToolTip(QStringLiteral("RK4 substeps per cell (controls dt). Default 5."));
    steps->addWidget(m_pMaxStepsT);
    steps->addWidget(m_pMaxStepsSB);
    // A gap of fixed width, so that the second caption does not read as part of the first box; the
    // boxes share the remaining width.
    steps->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    steps->addWidget(m_pStepsPerCellT);
    steps->addWidget(m_pStepsPerCellSB);
    grid->addLayout(steps, 6, 0, 1, 2);

    auto* thickness = named(new QHBoxLayout(), "horizontalLayout_thickness");
    m_pLineThicknessStreamLinesT = label("Thickness", "m_pLineThicknessStreamLinesT", parent);
    m_pLineThicknessStreamLinesT->setMinimumWidth(115);
    // Line, at index 0, is the default.
    m_pLineStyleStreamLinesCB = combo({QStringLiteral("Line"), QStringLiteral("Tube")}, "m_pLineStyleStreamLinesCB",
                                      parent);
    m_pLineStyleStreamLinesCB->setToolTip(QStringLiteral("Render the streamlines as flat lines or as lit 3D tubes"));
    // One box serves both styles, so switching between line and tube leaves the number as it is
    // unless a listener changes it. The lower limit of 0.01 is the smallest step two decimals can
    // show, which keeps the thickness above zero.
    m_pLineThicknessStreamLinesE = doubleSpin("m_pLineThicknessStreamLinesE", 0.01, 10.0, 0.1, 2, 2.0, parent);
    thickness->addWidget(m_pLineThicknessStreamLinesT);
    thickness->addWidget(m_pLineStyleStreamLinesCB);
    thickness->addWidget(m_pLineThicknessStreamLinesE);
    grid->addLayout(thickness, 7, 0, 1, 2);
}

// Puts all animation controls into one widget, so that hiding or disabling this widget acts on all
// of them. It is a plain QWidget despite its name and draws neither frame nor title.
void CStreamlineDockForm::buildAnimation(QWidget* parent)
{
    m_pAnimationGB = named(new QWidget(parent), "m_pAnimationGB");
    auto* grid = named(new QGridLayout(m_pAnimationGB), "gridLayout_anim");
    // Without margins the captions line up with those of the grid around it.
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget* box = m_pAnimationGB;
    // Places one caption and its field. The layout pointer is captured by value; the widgets must
    // already be children of the box.
    const auto row = [grid](int r, QLabel* title, QWidget* field) {
        grid->addWidget(title, r, 0);
        grid->addWidget(field, r, 1);
    };
    m_pAnimDisplayTypeT = label("Animation Type", "m_pAnimDisplayTypeT", box);
    // None comes first, so a new form starts without an animation display.
    m_pAnimDisplayTypeCB = combo({QStringLiteral("None"), QStringLiteral("Streaklines"),
                                  QStringLiteral("Spheres on Lines"), QStringLiteral("Dots"),
                                  QStringLiteral("Lines of Spheres")},
                                 "m_pAnimDisplayTypeCB", box);
    row(0, m_pAnimDisplayTypeT, m_pAnimDisplayTypeCB);
    m_pAnimDivT = label("Streakline Cuts", "m_pAnimDivT", box);
    m_pAnimDivSB = spin("m_pAnimDivSB", 1, 100000, 10, 50, box);
    row(1, m_pAnimDivT, m_pAnimDivSB);
    m_pAnimGapT = label("Streak Spacing", "m_pAnimGapT", box);
    // The suffix below is display only: the box shows 40% while value() returns 40, so a fraction
    // has to be worked out as 40 / 100 = 0.4. The upper limit of 90 keeps the spacing from ever
    // reaching the whole.
    m_pAnimGapSB = spin("m_pAnimGapSB", 0, 90, 5, 40, box);
    m_pAnimGapSB->setSuffix(QStringLiteral("%"));
    row(2, m_pAnimGapT, m_pAnimGapSB);
    m_pAnimateT = label("Animate", "m_pAnimateT", box);
    // Off at index 0 means that nothing runs until a direction is chosen.
    m_pAnimateCB = combo({QStringLiteral("Off"), QStringLiteral("Down Stream"), QStringLiteral("Up Stream")},
                         "m_pAnimateCB", box);
    row(3, m_pAnimateT, m_pAnimateCB);
    m_pAnimSpeedT = label("Animation Speed", "m_pAnimSpeedT", box);
    m_pAnimSpeedSB = spin("m_pAnimSpeedSB", 1, 25, 1, 8, box);
    row(4, m_pAnimSpeedT, m_pAnimSpeedSB);
    m_pAnimSphereSizeT = label("Sphere Size", "m_pAnimSphereSizeT", box);
    // Three decimals are needed for the lower limit of 0.001, which also rules out a sphere of
    // size zero.
    m_pAnimSphereSizeSB = doubleSpin("m_pAnimSphereSizeSB", 0.001, 10.0, 0.1, 3, 1.0, box);
    row(5, m_pAnimSphereSizeT, m_pAnimSphereSizeSB);
    m_pKeepAnimOnCloseCB = named(new QCheckBox(QStringLiteral("Keep animation when closing dock"), box),
                                 "m_pKeepAnimOnCloseCB");
    m_pKeepAnimOnCloseCB->setToolTip(
        QStringLiteral("When checked, closing this dock keeps the streamline animation running in the view"));
    // Spans both columns, since a check box carries its own caption.
    grid->addWidget(m_pKeepAnimOnCloseCB, 6, 0, 1, 2);
    m_pSeedsGrid->addWidget(m_pAnimationGB, 8, 0, 1, 2);
}

void CStreamlineDockForm::buildSegmentPage()
{
    m_pSegmentPage = page("m_pSegmentPage", stackedWidget);
    QWidget* p = m_pSegmentPage;
    auto* column = named(new QVBoxLayout(p), "verticalLayout_segment");
    column->setContentsMargins(0, 0, 0, 0);
    // Creates one end of the segment: a title and, below it, a grid with X, Y and Z. The members
    // are passed as references to pointers because the lambda assigns them. It appends to the
    // column, so the order of the calls is the order on screen.
    const auto point = [&](QLabel*& title, const char* titleText, const char* titleName, QLabel*& xT, QLabel*& yT,
                           QLabel*& zT, const char* xTName, const char* yTName, const char* zTName, QLineEdit*& xE,
                           QLineEdit*& yE, QLineEdit*& zE, const char* xEName, const char* yEName,
                           const char* zEName, const char* xValue, const char* gridName) {
        title = label(titleText, titleName, p);
        column->addWidget(title);
        auto* grid = named(new QGridLayout(), gridName);
        grid->setHorizontalSpacing(15);
        xT = label("X", xTName, p);
        yT = label("Y", yTName, p);
        zT = label("Z", zTName, p);
        // Only X has a starting text that differs between the two points; Y and Z both begin at 0.
        xE = edit(xValue, xEName, p);
        yE = edit("0", yEName, p);
        zE = edit("0", zEName, p);
        grid->addWidget(xT, 0, 0);
        grid->addWidget(xE, 0, 1);
        grid->addWidget(yT, 1, 0);
        grid->addWidget(yE, 1, 1);
        grid->addWidget(zT, 2, 0);
        grid->addWidget(zE, 2, 1);
        column->addLayout(grid);
    };
    // The end point is placed above the start point. With the defaults the segment runs from
    // (-100, 0, 0) to (100, 0, 0), which is 200 long and centred on the origin.
    point(m_pEndPointT, "End Point", "m_pEndPointT", m_pXEndT, m_pYEndT, m_pZEndT, "m_pXEndT", "m_pYEndT",
          "m_pZEndT", m_pXEndE, m_pYEndE, m_pZEndE, "m_pXEndE", "m_pYEndE", "m_pZEndE", "100", "gridLayout_end");
    point(m_pStartPointT, "Start Point", "m_pStartPointT", m_pXStartT, m_pYStartT, m_pZStartT, "m_pXStartT",
          "m_pYStartT", "m_pZStartT", m_pXStartE, m_pYStartE, m_pZStartE, "m_pXStartE", "m_pYStartE", "m_pZStartE",
          "-100", "gridLayout_start");
    auto* count = named(new QHBoxLayout(), "horizontalLayout_count");
    count->setContentsMargins(0, 0, 0, 15);
    m_Segment_SeedingCountT = label("Seeding Count", "m_Segment_SeedingCountT", p);
    // Left empty on purpose of the form: toInt() on an empty text gives 0, so a reader has to
    // treat that as no count given.
    m_pSegment_SeedingCountE = edit("", "m_pSegment_SeedingCountE", p);
    count->addWidget(m_Segment_SeedingCountT);
    count->addWidget(m_pSegment_SeedingCountE);
    column->addLayout(count);
    m_pSegmentAddSeeds = button("Add Seeds", "m_pSegmentAddSeeds", p);
    column->addWidget(m_pSegmentAddSeeds);
    // The stack is as tall as its tallest page needs; the stretch takes the surplus on this one,
    // so the fields stay together at the top.
    column->addStretch();
}

// Puts every tube setting in one two-column grid. The normal and the centre are each typed as
// three numbers in a single field, whereas the segment page has a field per coordinate.
void CStreamlineDockForm::buildTubePage()
{
    m_pTubePage = page("m_pTubePage", stackedWidget);
    QWidget* p = m_pTubePage;
    auto* column = named(new QVBoxLayout(p), "verticalLayout_tube");
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = named(new QGridLayout(), "gridLayout_tube");
    m_pTubeDefinitionsT = label("Tube Definitions", "m_pTubeDefinitionsT", p);
    m_pTubeDefinitionsT->setMaximumHeight(20);
    grid->addWidget(m_pTubeDefinitionsT, 0, 0, 1, 2, Qt::AlignLeft);
    // Creates the caption and the field of one row and assigns both members through the
    // references. It also limits their heights, so a row that wants another limit has to set it
    // after the call.
    const auto row = [&](int r, QLabel*& title, const char* text, const char* titleName, QLineEdit*& field,
                         const char* value, const char* fieldName) {
        title = label(text, titleName, p);
        title->setMaximumHeight(35);
        field = edit(value, fieldName, p);
        field->setMaximumHeight(20);
        grid->addWidget(title, r, 0, Qt::AlignLeft);
        grid->addWidget(field, r, 1);
    };
    // The three components are separated by blanks; code that reads the field has to split the
    // text and check that it gets three numbers.
    row(1, m_pTubePlaneNormalT, "Plane Nomal", "m_pTubePlaneNormalT", m_pTubePlaneNormalE, "1 0 0",
        "m_pTubePlaneNormalE");
    // Has to follow the call above, which has just set the limit to 35.
    m_pTubePlaneNormalT->setMaximumHeight(20);
    row(2, m_pTubeRadiusT, "Tube Radius", "m_pTubeRadiusT", m_pTubeRadiusE, "1", "m_pTubeRadiusE");
    row(3, m_pTubeCenterPointT, "Center Point", "m_pTubeCenterPointT", m_pTubeCenterPointE, "0 0 0",
        "m_pTubeCenterPointE");
    // Together with the radius of 1, the centre at the origin and one sub tube, the defaults
    // describe a tube with four seeds.
    row(4, m_pSeedsPerTubeT, "Seeds Per Tube", "m_pSeedsPerTubeT", m_pSeedsPerTubeE, "4", "m_pSeedsPerTubeE");
    row(5, m_pTubeSubTubesT, "Sub Tubes", "m_pTubeSubTubesT", m_pTubeSubTubesE, "1", "m_pTubeSubTubesE");
    m_pTubeAddSeedsB = button("Add Seeds", "m_pTubeAddSeedsB", p);
    m_pTubeAddSeedsB->setMaximumHeight(35);
    grid->addWidget(m_pTubeAddSeedsB, 6, 0, 1, 2);
    column->addLayout(grid);
    column->addStretch();
}

// Offers two ranges and one constant for an axis-aligned rectangle. The grid has five columns:
// caption, start, slider over columns 2 and 3, and end. The row numbers have gaps, which cost
// nothing, as QGridLayout gives empty rows no height.
void CStreamlineDockForm::buildRectanglePage()
{
    m_pRectanglePage = page("m_pRectanglePage", stackedWidget);
    QWidget* p = m_pRectanglePage;
    auto* column = named(new QVBoxLayout(p), "verticalLayout_rectangle");
    column->setContentsMargins(0, 0, 0, 0);
    auto* chooser = named(new QHBoxLayout(), "horizontalLayout_plane");
    m_pChoosePlaneT = label("Choose Plane", "m_pChoosePlaneT", p);
    // The captions below fit the first entry, XY: X and Y for the two ranges, Z for the constant.
    // Another plane needs other captions; XZ, for example, leaves Y as the constant.
    m_pChoosePlaneCB = combo({QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("YZ")}, "m_pChoosePlaneCB",
                             p);
    m_pChoosePlaneCB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mirrors the combo box, which puts its arrow on the left and its text on the right.
    m_pChoosePlaneCB->setLayoutDirection(Qt::RightToLeft);
    m_pChoosePlaneCB->setIconSize(QSize(16, 16));
    m_pChoosePlaneCB->setFrame(true);
    chooser->addWidget(m_pChoosePlaneT);
    chooser->addWidget(m_pChoosePlaneCB);
    column->addLayout(chooser);

    auto* grid = named(new QGridLayout(), "gridLayout_rectangle");
    m_pRectangleStartT = label("Start", "m_pRectangleStartT", p);
    m_pRectangleEndT = label("End", "m_pRectangleEndT", p);
    grid->addWidget(m_pRectangleStartT, 3, 1, Qt::AlignCenter);
    grid->addWidget(m_pRectangleEndT, 3, 4, Qt::AlignCenter);
    // Creates an empty limit field, capped at 60 pixels so that the slider between two of them
    // gets the width. The page pointer is captured by value.
    const auto limitEdit = [p](const char* name) {
        QLineEdit* e = edit("", name, p);
        e->setMaximumWidth(60);
        return e;
    };
    m_pMDirectionT_2 = label("X", "m_pMDirectionT_2", p);
    m_pMDirectionT_2->setMaximumSize(50, 20);
    m_pMDirectionStartE_2 = limitEdit("m_pMDirectionStartE_2");
    m_pMDirectionEndE_2 = limitEdit("m_pMDirectionEndE_2");
    // One slider holds both ends of the range, with the start field on its left and the end field
    // on its right. The form neither connects the three nor gives them a range.
    m_pMDirectionRSlider = named(new CRangeSlider(p), "m_pMDirectionRSlider");
    m_pMDirectionRSlider->setOrientation(Qt::Horizontal);
    m_pMDirectionRSlider->setPageStep(10);
    grid->addWidget(m_pMDirectionT_2, 5, 0);
    grid->addWidget(m_pMDirectionStartE_2, 5, 1);
    grid->addWidget(m_pMDirectionRSlider, 5, 2, 1, 2);
    grid->addWidget(m_pMDirectionEndE_2, 5, 4);
    m_pNDirectionT_2 = label("Y", "m_pNDirectionT_2", p);
    m_pNDirectionStartE_2 = limitEdit("m_pNDirectionStartE_2");
    m_pNDirectionEndE_2 = limitEdit("m_pNDirectionEndE_2");
    m_pNDirectionRSlider = named(new CRangeSlider(p), "m_pNDirectionRSlider");
    m_pNDirectionRSlider->setOrientation(Qt::Horizontal);
    grid->addWidget(m_pNDirectionT_2, 6, 0);
    grid->addWidget(m_pNDirectionStartE_2, 6, 1);
    grid->addWidget(m_pNDirectionRSlider, 6, 2, 1, 2);
    grid->addWidget(m_pNDirectionEndE_2, 6, 4);
    // This is the field for typing the constant. It stands in the slider columns, above the slider
    // for the same value.
    m_pConstantDirE = edit("", "m_pConstantDirE", p);
    m_pConstantDirE->setAlignment(Qt::AlignCenter);
    m_pConstantDirE->setMaximumHeight(20);
    grid->addWidget(m_pConstantDirE, 7, 2, 1, 2);
    // The caption is rich text, so text() returns the whole markup and not the single letter; do
    // not compare it with "Z". A plain letter set later is displayed just as well.
    m_pRectConstantT = label("<html><head/><body><p align=\"justify\">Z</p></body></html>", "m_pRectConstantT", p);
    m_pRectConstantT->setWordWrap(true);
    m_pRectConstantT->setMaximumHeight(39);
    m_pConstDirectionStartE = limitEdit("m_pConstDirectionStartE");
    // Start and end only display the bounds of the constant direction, unlike the start and end
    // fields of the two ranges, which can be edited.
    m_pConstDirectionStartE->setReadOnly(true);
    m_pConstDirectionEndE = limitEdit("m_pConstDirectionEndE");
    m_pConstDirectionEndE->setReadOnly(true);
    m_pConstDirectionEndE->setAlignment(Qt::AlignCenter);
    // Repeats the width of 60 from limitEdit() and adds a height limit, since setMaximumSize sets
    // both at once.
    m_pConstDirectionEndE->setMaximumSize(60, 21);
    // A slider with a single handle, because this direction has one value and not a range.
    m_pRectConstRSlider = named(new CSingleSlider(p), "m_pRectConstRSlider");
    m_pRectConstRSlider->setOrientation(Qt::Horizontal);
    grid->addWidget(m_pRectConstantT, 10, 0);
    grid->addWidget(m_pConstDirectionStartE, 10, 1);
    grid->addWidget(m_pRectConstRSlider, 10, 2, 1, 2);
    grid->addWidget(m_pConstDirectionEndE, 10, 4);
    m_pRectangleNRowsT = label("Rows", "m_pRectangleNRowsT", p);
    // Both counts start empty, so no grid of seeds is defined until they are filled in.
    m_pRectangleNRowsE = limitEdit("m_pRectangleNRowsE");
    m_pRectangleNColsT = label("Columns", "m_pRectangleNColsT", p);
    m_pRectangleNColsE = limitEdit("m_pRectangleNColsE");
    auto* rows = named(new QHBoxLayout(), "horizontalLayout_rows");
    rows->addWidget(m_pRectangleNRowsT);
    rows->addWidget(m_pRectangleNRowsE);
    auto* cols = named(new QHBoxLayout(), "horizontalLayout_cols");
    cols->addWidget(m_pRectangleNColsT);
    cols->addWidget(m_pRectangleNColsE);
    // The two pairs lie in columns 0 to 1 and 3 to 4, which leaves column 2 free between them.
    grid->addLayout(rows, 20, 0, 1, 2);
    grid->addLayout(cols, 20, 3, 1, 2);
    column->addLayout(grid);
    // The object name repeats the spelling of the member exactly; a slot that is to be connected
    // by name has to use the same spelling.
    m_pRectangeAddSeedsB = button("Add Seeds", "m_pRectangeAddSeedsB", p);
    column->addWidget(m_pRectangeAddSeedsB);
    column->addStretch();
}

// Selects part of a grid plane by indices. Its four columns hold caption, lower box, slider and
// upper box, and rows with fewer widgets span two columns each. Ranges that depend on the size of
// a block are not set here.
void CStreamlineDockForm::buildCoordinatePlanePage()
{
    m_pCoordinatePlanePage = page("m_pCoordinatePlanePage", stackedWidget);
    QWidget* p = m_pCoordinatePlanePage;
    auto* grid = named(new QGridLayout(p), "gridLayout_cp");
    grid->setContentsMargins(0, 0, 0, 0);
    m_pZoneT = label("Zone", "m_pZoneT", p);
    // Block names with their sizes run long: elided, whole in the tool tip.
    m_pCPZoneCB = named(new CElidedComboBox(p), "m_pCPZoneCB");
    grid->addWidget(m_pZoneT, 0, 0, 1, 2);
    grid->addWidget(m_pCPZoneCB, 0, 2, 1, 2);
    m_pCPConstantDirectionT = label("Constant Direction", "m_pCPConstantDirectionT", p);
    // The index of the entry is also the index of the direction: 0 for I, 1 for J, 2 for K.
    m_pCPConstantDirectionCB = combo({QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("K")},
                                     "m_pCPConstantDirectionCB", p);
    grid->addWidget(m_pCPConstantDirectionT, 1, 0, 1, 2);
    grid->addWidget(m_pCPConstantDirectionCB, 1, 2, 1, 2);
    m_pCPConstantValueT = label("Constant Value", "m_pCPConstantValueT", p);
    // The box and the slider stand for the same number, but the form does not tie them together.
    // Both begin with Qt's default range of 0 to 99.
    m_pCPConstantValueSB = named(new QSpinBox(p), "m_pCPConstantValueSB");
    m_pCPConstantValueS = named(new QSlider(Qt::Horizontal, p), "m_pCPConstantValueS");
    grid->addWidget(m_pCPConstantValueT, 2, 0);
    grid->addWidget(m_pCPConstantValueSB, 2, 1);
    grid->addWidget(m_pCPConstantValueS, 2, 2, 1, 2);
    // Creates one row of a range and hands its four widgets back through the references. The spin
    // boxes keep Qt's default range of 0 to 99 until they are given another, so a larger index set
    // before that would be clamped.
    const auto limit = [&](int r, QLabel*& title, const char* text, const char* titleName, QSpinBox*& lower,
                           const char* lowerName, CRangeSlider*& slider, const char* sliderName, QSpinBox*& upper,
                           const char* upperName) {
        title = label(text, titleName, p);
        lower = named(new QSpinBox(p), lowerName);
        slider = named(new CRangeSlider(p), sliderName);
        slider->setOrientation(Qt::Horizontal);
        upper = named(new QSpinBox(p), upperName);
        grid->addWidget(title, r, 0);
        grid->addWidget(lower, r, 1);
        grid->addWidget(slider, r, 2);
        grid->addWidget(upper, r, 3);
    };
    // Creates one increment row. Zero can be entered and is also the starting value, so code that
    // steps through indices by this number has to allow for it.
    const auto increment = [&](int r, QLabel*& title, const char* text, const char* titleName, QSpinBox*& box,
                               const char* boxName) {
        title = label(text, titleName, p);
        box = named(new QSpinBox(p), boxName);
        box->setMinimum(0);
        box->setAlignment(Qt::AlignCenter);
        grid->addWidget(title, r, 0, 1, 2);
        grid->addWidget(box, r, 2, 1, 2);
    };
    limit(3, m_pCPLimitOneT, "Limit I", "m_pCPLimitOneT", m_pCPLimitOneLowerSB, "m_pCPLimitOneLowerSB",
          m_pCPLimitOneRS, "m_pCPLimitOneRS", m_pCPLimitOneUpperSB, "m_pCPLimitOneUpperSB");
    m_pCPLimitOneRS->setPageStep(10);
    // Without keyboard tracking, valueChanged comes once the entry is finished. With it, typing 45
    // would report 4 first, and a listener could act on that half-typed limit.
    m_pCPLimitOneUpperSB->setKeyboardTracking(false);
    increment(4, m_pCPIncrementOneT, "Increment I", "m_pCPIncrementOneT", m_pCPIncrementOneSB,
              "m_pCPIncrementOneSB");
    limit(5, m_pCPLimitTwoT, "Limit J", "m_pCPLimitTwoT", m_pCPLimitTwoLowerSB, "m_pCPLimitTwoLowerSB",
          m_pCPLimitTwoRS, "m_pCPLimitTwoRS", m_pCPLimitTwoUpperSB, "m_pCPLimitTwoUpperSB");
    m_pCPLimitTwoRS->setMinimum(1);
    // The upper end is far beyond a usual index but still fits a 32-bit int, whose largest value
    // is 2147483647.
    m_pCPLimitTwoRS->setMaximum(1000000000);
    increment(6, m_pCPIncrementTwoT, "Increment J", "m_pCPIncrementTwoT", m_pCPIncrementTwoSB,
              "m_pCPIncrementTwoSB");
    m_pCPAddSeedB = button("Add Multiple Seeds On Surface", "m_pCPAddSeedB", p);
    grid->addWidget(m_pCPAddSeedB, 7, 0, 1, 4);
}

// Places a plane across one axis: the axis on top, then minimum, current value and maximum side by
// side, the slider below them, and the seed counts at the end. The current value can be set by
// field or by slider, which the form leaves unconnected.
void CStreamlineDockForm::buildSeedingSurfacePage()
{
    m_pSeedingSurfacePage = page("m_pSeedingSurfacePage", stackedWidget);
    QWidget* p = m_pSeedingSurfacePage;
    auto* grid = named(new QGridLayout(p), "gridLayout_ss");
    grid->setContentsMargins(0, 0, 0, 0);
    m_pSSPlaneT = label("Plane Normal", "m_pSSPlaneT", p);
    m_pSSPlaneCB = combo({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}, "m_pSSPlaneCB", p);
    grid->addWidget(m_pSSPlaneT, 0, 0);
    grid->addWidget(m_pSSPlaneCB, 0, 1, 1, 3);
    m_pSSPlaneMinT = label("Min", "m_pSSPlaneMinT", p);
    m_pSSPlaneCurT = label("Cur", "m_pSSPlaneCurT", p);
    m_pSSPlaneCurT->setAlignment(Qt::AlignCenter);
    m_pSSPlaneMaxT = label("Max", "m_pSSPlaneMaxT", p);
    // Left, centred and right alignment put each caption over the matching part of the row of
    // fields below.
    m_pSSPlaneMaxT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pSSPlaneMinT, 1, 0);
    grid->addWidget(m_pSSPlaneCurT, 1, 1);
    grid->addWidget(m_pSSPlaneMaxT, 1, 3);
    m_pSSPlaneMinE = edit("", "m_pSSPlaneMinE", p);
    // The bounds are for display only; the current value between them is the one field of the
    // three that accepts typing.
    m_pSSPlaneMinE->setReadOnly(true);
    m_pSSPlaneCurE = edit("", "m_pSSPlaneCurE", p);
    m_pSSPlaneMaxE = edit("", "m_pSSPlaneMaxE", p);
    m_pSSPlaneMaxE->setReadOnly(true);
    grid->addWidget(m_pSSPlaneMinE, 2, 0);
    grid->addWidget(m_pSSPlaneCurE, 2, 1, 1, 2);
    grid->addWidget(m_pSSPlaneMaxE, 2, 3);
    // Spans all four columns, so its ends lie below the minimum and maximum fields.
    m_pSSPlaneSlider = named(new CSingleSlider(p), "m_pSSPlaneSlider");
    m_pSSPlaneSlider->setOrientation(Qt::Horizontal);
    grid->addWidget(m_pSSPlaneSlider, 3, 0, 1, 4);
    m_pSSRowsT = label("Rows", "m_pSSRowsT", p);
    // With 10 here and 10 for the columns, the button below asks for 10 x 10 = 100 seeds, going by
    // its tool tip.
    m_pSSRowsE = edit("10", "m_pSSRowsE", p);
    m_pSSColsT = label("Cols", "m_pSSColsT", p);
    m_pSSColsT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pSSColsE = edit("10", "m_pSSColsE", p);
    grid->addWidget(m_pSSRowsT, 4, 0);
    grid->addWidget(m_pSSRowsE, 4, 1);
    grid->addWidget(m_pSSColsT, 4, 2);
    grid->addWidget(m_pSSColsE, 4, 3);
    m_pSSAddSeedsB = button("Add Multiple Seeds On Surface", "m_pSSAddSeedsB", p);
    m_pSSAddSeedsB->setToolTip(QStringLiteral("Auto-distribute seeds across the surface (Rows x Cols)"));
    grid->addWidget(m_pSSAddSeedsB, 6, 0, 1, 4);
}

// Creates the part that stays visible under every seeding method: seed size, table, entry of a
// single point, and the buttons. It is a widget outside the stack, and setupUi() places it in the
// row that stretches.
void CStreamlineDockForm::buildSeedList(QWidget* parent)
{
    m_pSeedListArea = named(new QWidget(parent), "m_pSeedListArea");
    // Expanding in height lets the area use the stretch of its row, and with it the table inside
    // grows.
    m_pSeedListArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QWidget* p = m_pSeedListArea;
    auto* grid = named(new QGridLayout(p), "gridLayout_seeds");
    grid->setContentsMargins(0, 6, 0, 0);
    m_pSeedSizeT = label("Seed Size", "m_pSeedSizeT", p);
    // The size starts at 1 and cannot reach zero, because the lower limit is 0.001; the three
    // decimals are there to show it.
    m_pSeedSizeSB = doubleSpin("m_pSeedSizeSB", 0.001, 10.0, 0.1, 3, 1.0, p);
    grid->addWidget(m_pSeedSizeT, 0, 0);
    grid->addWidget(m_pSeedSizeSB, 0, 1, 1, 3);

    m_pSeedTable = named(new QTableWidget(p), "m_pSeedTable");
    // A seed takes one cell with all three coordinates in it, so reading a row back means
    // splitting its text.
    m_pSeedTable->setColumnCount(1);
    m_pSeedTable->setHorizontalHeaderLabels({QStringLiteral("Seed (X,Y,Z)")});
    m_pSeedTable->horizontalHeader()->setDefaultSectionSize(70);
    // The only column is also the last, so it fills the width of the table; the section size of 70
    // set before would matter only without this.
    m_pSeedTable->horizontalHeader()->setStretchLastSection(true);
    m_pSeedTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_pSeedTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The size hint follows the contents, so an empty table would shrink to little more than its
    // header; this minimum keeps room for some rows.
    m_pSeedTable->setMinimumHeight(120);
    grid->addWidget(m_pSeedTable, 1, 0, 1, 4);

    // Offers two ways to name a point, by coordinates or by indices in a zone. The two fields and
    // the zone box have equal stretches and share the width, while the captions keep their own.
    auto* entry = named(new QHBoxLayout(), "horizontalLayout_entry");
    m_pAddPointT = label("Enter point coordinates", "m_pAddPointT", p);
    m_pAddPointE = edit("", "m_pAddPointE", p);
    m_pAddPointIJK_T = label("(I,J,K)", "m_pAddPointIJK_T", p);
    m_pAddPointIJK_E = edit("", "m_pAddPointIJK_E", p);
    m_pAddPointZone_T = label("in", "m_pAddPointZone_T", p);
    m_pAddPointZoneCB = named(new CElidedComboBox(p), "m_pAddPointZoneCB");
    // The width is worked out from a minimum of eight characters and not from the longest entry,
    // so a long zone name cannot force the dock wider.
    m_pAddPointZoneCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pAddPointZoneCB->setMinimumContentsLength(8);
    m_pAddPointZoneCB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->addWidget(m_pAddPointT);
    entry->addWidget(m_pAddPointE, 1);
    entry->addWidget(m_pAddPointIJK_T);
    entry->addWidget(m_pAddPointIJK_E, 1);
    entry->addWidget(m_pAddPointZone_T);
    entry->addWidget(m_pAddPointZoneCB, 1);
    grid->addLayout(entry, 2, 0, 1, 4);

    // A check box, although its name ends like that of a button: picking is a state that stays on
    // until it is switched off, so listeners want toggled and not only clicked.
    m_pPickStreamlineB = named(new QCheckBox(QStringLiteral("Choose Streamline"), p), "m_pPickStreamlineB");
    m_pPickStreamlineB->setToolTip(QStringLiteral(
        "While on, clicking on a streamline in the 3D view selects its row in the seed table (no seed added). "
        "Shift/Ctrl-click to add to the selection."));
    m_pChoosePointsB = named(new QCheckBox(QStringLiteral("Choose Points"), p), "m_pChoosePointsB");
    // Nothing is connected to the new box yet, so no listener hears of this toggled signal;
    // whoever depends on the state has to read it once at the start.
    m_pChoosePointsB->setChecked(true);
    m_pAddSeedB = named(new QPushButton(p), "m_pAddSeedB");
    m_pAddSeedB->setIcon(QIcon(QStringLiteral(":/Icons/200-add.png")));
    m_pAddSeedB->setFixedWidth(28);
    // Matters only inside a QDialog, where Enter then presses the button while it has the focus;
    // the next line keeps it from being the default button otherwise.
    m_pAddSeedB->setAutoDefault(true);
    m_pAddSeedB->setDefault(false);
    m_pRemoveSeedB = named(new QPushButton(p), "m_pRemoveSeedB");
    m_pRemoveSeedB->setIcon(QIcon(QStringLiteral(":/Icons/201-minus.png")));
    // The same width as the add button, so the two icon buttons form an even pair.
    m_pRemoveSeedB->setFixedWidth(28);
    grid->addWidget(m_pPickStreamlineB, 3, 0);
    grid->addWidget(m_pChoosePointsB, 3, 1);
    grid->addWidget(m_pAddSeedB, 3, 2);
    grid->addWidget(m_pRemoveSeedB, 3, 3);
}

// Creates the transport buttons and the recording settings. The group box has no title of its own;
// the bold label in the first row takes its place, so that the buttons can stand beside it.
void CStreamlineDockForm::buildRecording(QWidget* parent)
{
    m_pMovieRecordingGB = named(new QGroupBox(parent), "m_pMovieRecordingGB");
    QWidget* p = m_pMovieRecordingGB;
    auto* grid = named(new QGridLayout(p), "gridLayout_recording");
    auto* transport = named(new QHBoxLayout(), "horizontalLayout_transport");
    m_pMovieRecordingT = label("Movie Recording", "m_pMovieRecordingT", p);
    m_pMovieRecordingT->setStyleSheet(QStringLiteral("font-weight: bold;"));
    transport->addWidget(m_pMovieRecordingT);
    // Creates a flat button whose icon has the same 30 x 30 size as the button itself, and appends
    // it to the row. The order of the calls below is therefore the order from left to right: back,
    // pause, record, play, forward.
    const auto media = [&](const char* name, const char* icon, const char* tip) {
        auto* b = named(new QPushButton(p), name);
        b->setFlat(true);
        b->setFixedSize(30, 30);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(30, 30));
        b->setToolTip(QString::fromLatin1(tip));
        transport->addWidget(b);
        return b;
    };
    m_pAnimBackB = media("m_pAnimBackB", ":/Icons/media_previous.png",
                         "Step animation backward by Frame Skip ticks (one video frame's worth). Useful to preview "
                         "which frame the recording will capture.");
    m_pAnimPauseB = media("m_pAnimPauseB", ":/Icons/media_pause.png", "Pause the live animation preview.");
    m_pAnimRecordB = media("m_pAnimRecordB", ":/Icons/record.png", "Record animated streamlines to a movie file.");
    m_pAnimPlayB = media("m_pAnimPlayB", ":/Icons/media_play.png",
                         "Play the live animation preview to see what the recording will look like.");
    m_pAnimForwardB = media("m_pAnimForwardB", ":/Icons/media_forward.png",
                            "Step animation forward by Frame Skip ticks (one video frame's worth). Useful to preview "
                            "which frame the recording will capture.");
    // Takes the remaining width, so the label and the buttons stay together on the left.
    transport->addStretch();
    grid->addLayout(transport, 0, 0, 1, 2);

    // Shared by the caption and the box, so that hovering over either explains the setting.
    const QString skipTip = QStringLiteral("Number of animation ticks advanced between captured video frames. "
                                           "Larger = faster motion in the recording.");
    m_pAnimRecSkipT = label("Frame Skip", "m_pAnimRecSkipT", p);
    m_pAnimRecSkipT->setToolTip(skipTip);
    // Going by the tool tip, the skip lies between two frames: 200 frames have 199 gaps, so the
    // default of 1 covers 199 ticks from first to last frame, and a skip of 5 covers 995.
    m_pAnimRecSkipSB = spin("m_pAnimRecSkipSB", 1, 10000, 1, 1, p);
    m_pAnimRecSkipSB->setToolTip(skipTip);
    grid->addWidget(m_pAnimRecSkipT, 1, 0);
    grid->addWidget(m_pAnimRecSkipSB, 1, 1);
    const QString framesTip = QStringLiteral("Total number of video frames to record.");
    m_pAnimRecFramesT = label("Number of Frames", "m_pAnimRecFramesT", p);
    m_pAnimRecFramesT->setToolTip(framesTip);
    // At least two frames are required, so a recording contains at least one advance of the
    // animation.
    m_pAnimRecFramesSB = spin("m_pAnimRecFramesSB", 2, 100000, 1, 200, p);
    m_pAnimRecFramesSB->setToolTip(framesTip);
    grid->addWidget(m_pAnimRecFramesT, 2, 0);
    grid->addWidget(m_pAnimRecFramesSB, 2, 1);
    m_pAnimRecScopeT = label("Scope", "m_pAnimRecScopeT", p);
    m_pAnimRecScopeT->setToolTip(QStringLiteral("Which streamlines the transport buttons and recording act on."));
    // Index 0 limits the controls to the bound streamline and is the default; index 1 extends them
    // to all that are animating.
    m_pAnimRecScopeCB = combo({QStringLiteral("This streamline only"), QStringLiteral("All animating streamlines")},
                              "m_pAnimRecScopeCB", p);
    m_pAnimRecScopeCB->setToolTip(QStringLiteral(
        "This streamline only: Play / Pause / Back / Forward / Record act on just the dock's bound streamline.\n"
        "All animating: same controls act on every currently-animating streamline together (multi-stream "
        "choreography)."));
    grid->addWidget(m_pAnimRecScopeT, 3, 0);
    grid->addWidget(m_pAnimRecScopeCB, 3, 1);
    // Starts unchecked, so the number of frames above applies. The form does not link the two: a
    // count computed for one cycle and written into the frames box is clamped to that box's range
    // of 2 to 100000.
    m_pAnimRecLoopCB = named(new QCheckBox(QStringLiteral("Seamless Loop (one cycle)"), p), "m_pAnimRecLoopCB");
    m_pAnimRecLoopCB->setToolTip(QStringLiteral(
        "When checked, the recording length is set to exactly one animation cycle so the resulting movie loops "
        "seamlessly. Number of Frames is computed from Animation Speed and Frame Skip and overrides the value "
        "above."));
    grid->addWidget(m_pAnimRecLoopCB, 4, 0, 1, 2);
}
