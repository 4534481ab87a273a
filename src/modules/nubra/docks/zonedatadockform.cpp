// Ui::CZoneDataDock: the widgets of the Nubra zone dock and their texts.
#include "modules/nubra/docks/zonedatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "widgets/switchbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace ui_zonedatadock {

// Builds the widget tree of the dock in one pass and then puts in its texts. setupUi runs
// setupDock, creates the widgets page by page through the small helpers here, hands the content
// widget to the dock, calls retranslateUi and connects the slots last. Combo entries and tool box
// pages start blank and get their texts by index in retranslateUi, so the counts and orders in the
// two methods must match. The widgets belong to their Qt parents; the form's pointers just reach
// them. The object name given at creation is what ties a widget to its slot, so it is part of the
// dock's wiring.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Looks the text up in the context "CZoneDataDock". Where no translation is installed, Qt hands
// back the source text, so the English strings double as keys and as the fallback.
QString tr(const char* text)
{
    return QCoreApplication::translate("CZoneDataDock", text);
}

// The label starts without text. retranslateUi has to set one, or it stays an empty cell in the
// grid.
QLabel* textLabel(QWidget* parent, const char* name)
{
    return named(new QLabel(parent), name);
}

// An empty combo box has the current index -1, which the index slots of the dock ignore.
QComboBox* box(QWidget* parent, const char* name)
{
    return named(new QComboBox(parent), name);
}

// Adds blank entries up front because setItemText in retranslateUi changes existing entries and
// does nothing for an index that is not there. With count 5, for example, the surface-cut box gets
// the indices 0 to 4 for its five texts. Adding the first entry also moves the current index from
// -1 to 0, which no slot hears because the slots are connected later.
QComboBox* fixedBox(QWidget* parent, const char* name, int count)
{
    QComboBox* combo = box(parent, name);
    for (int i = 0; i < count; ++i)
        combo->addItem(QString());
    return combo;
}

// The clear button empties the field in one click. An empty field then shows the placeholder that
// retranslateUi gives it, such as "Default".
CLineEdit* realEdit(QWidget* parent, const char* name)
{
    CLineEdit* edit = named(new CLineEdit(parent, Validator_Double), name);
    edit->setClearButtonEnabled(true);
    return edit;
}

// The third state lets a box show that the selected zones differ. With it on, a user's clicks pass
// through the partial state as well.
QCheckBox* triState(QWidget* parent, const char* name)
{
    QCheckBox* check = named(new QCheckBox(parent), name);
    check->setTristate(true);
    return check;
}

// The lower bound 2 is the same floor that getCropLimit starts from, so its result fits the range
// from below. Keyboard tracking is off so that valueChanged waits until typing is finished:
// entering 250 writes one limit and not 2, 25 and 250 in turn.
QSpinBox* cropLimit(QWidget* parent, const char* name)
{
    QSpinBox* spin = named(new QSpinBox(parent), name);
    spin->setRange(2, 10000);
    spin->setKeyboardTracking(false);
    return spin;
}

// A button made here shows an icon and no text; its meaning comes from the label in the same row
// and from the tool tip. The icon path must name an entry of the Qt resources.
QPushButton* toolButton(QWidget* parent, const char* name, const char* icon)
{
    QPushButton* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

// The position in the list becomes the grid row, counted from 0, with the first widget in column 0
// and the second in column 1. It does not look at what the grid already holds, so it has to come
// first, and rows placed by hand continue at rows.size().
void addRows(QGridLayout* grid, const QVector<QPair<QWidget*, QWidget*>>& rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r].first, r, 0);
        // A pair may leave its second widget null, which keeps column 1 free in that row. The
        // first widget is not tested and must exist.
        if (rows[r].second)
            grid->addWidget(rows[r].second, r, 1);
    }
}

// Puts an expanding spacer below the last row so that spare height goes there and the rows stay
// together at the top. Call it after the last row is placed. Pages that end in a table or tree do
// without it, since that widget takes the height itself.
void closeWithSpacer(QGridLayout* grid)
{
    // rowCount is one past the last used row: the description page fills rows 0 and 1, so its
    // spacer goes to row 2.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0);
}

} // namespace ui_zonedatadock

namespace Ui {

// Needs no form object, so a dock can have its frame settings before setupUi runs. setupUi calls
// it again, which sets the same values once more and resets the size.
void CZoneDataDock::setupDock(QDockWidget* dock)
{
    // A name the dock already has is kept. A main window saves and restores its layout by the
    // object names of its docks, so replacing one would lose the stored place.
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CZoneDataDock"));
    dock->resize(387, 996);
    dock->setMinimumSize(265, 517);
    dock->setFloating(false);
    // The closable feature is left out, so the title bar offers no close button; the form has its
    // own at the foot.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    dock->setWindowTitle(ui_zonedatadock::tr("Zone: NONAME"));
}

// Call it once for a dock: a second run would create a second set of widgets and point the form at
// those. The dock must exist, and its slots can be reached by name only after the last line here.
void CZoneDataDock::setupUi(QDockWidget* dock)
{
    using namespace ui_zonedatadock;
    setupDock(dock);

    // The two actions sit in no layout. SlotMouseRelease puts them into its menu, and as named
    // children of the dock they are found for slots such as on_actionSelect_Items_triggered.
    actionSelect_Items = named(new QAction(dock), "actionSelect_Items");
    actionModify_Exclusive_Items = named(new QAction(dock), "actionModify_Exclusive_Items");

    // Created without a parent; setWidget near the end hands it to the dock. The pages below
    // likewise start without one and get theirs from addItem.
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    auto* outer = new QGridLayout(dockWidgetContents);
    // Clears the left, top and right margins but reads the bottom one back, so the space that the
    // style gives below the Close button remains.
    outer->setContentsMargins(0, 0, 0, outer->contentsMargins().bottom());

    auto* advanced = new QHBoxLayout();
    advanced->setContentsMargins(11, 0, 11, 0);
    m_pAdvanceZoneT = textLabel(dockWidgetContents, "m_pAdvanceZoneT");
    m_pAdvanceZoneLabel = textLabel(dockWidgetContents, "m_pAdvanceZoneLabel");
    m_pAdvanceZoneLabel->setMinimumWidth(25);
    m_pAdvanceZoneCB = named(new CSwitchButton(dockWidgetContents), "m_pAdvanceZoneCB");
    m_pAdvanceZoneCB->setCheckable(true);
    m_pAdvanceZoneCB->setFixedSize(60, 28);
    m_pAdvanceZoneCB->setText(QString());
    advanced->addWidget(m_pAdvanceZoneT);
    // The stretch takes the spare width, which holds the state label and the switch at the right
    // edge.
    advanced->addStretch();
    advanced->addWidget(m_pAdvanceZoneLabel);
    advanced->addWidget(m_pAdvanceZoneCB);
    outer->addLayout(advanced, 0, 0);

    m_pToolBox = named(new CFitToolBox(dockWidgetContents), "m_pToolBox");
    // QToolBox makes its layout in its own constructor, so layout() is already there. The spacing
    // is the gap between the page tabs.
    m_pToolBox->layout()->setSpacing(2);

    // Page 0, Description.
    page = named(new QWidget(), "page");
    // Passing the page to the constructor installs the layout on it, so the later addWidget calls
    // place widgets that are already children of that page.
    auto* description = new QGridLayout(page);
    m_pNameT = textLabel(page, "m_pNameT");
    m_pNameE = named(new QLineEdit(page), "m_pNameE");
    m_pPositionT = textLabel(page, "m_pPositionT");
    m_pPositionE = named(new QLineEdit(page), "m_pPositionE");
    m_pPositionE->setClearButtonEnabled(true);
    addRows(description, {{m_pNameT, m_pNameE}, {m_pPositionT, m_pPositionE}});
    closeWithSpacer(description);

    // Page 1, Solver.
    page_2 = named(new QWidget(), "page_2");
    auto* solver = new QGridLayout(page_2);
    m_pToleranceT = textLabel(page_2, "m_pToleranceT");
    m_pToleranceE = realEdit(page_2, "m_pToleranceE");
    m_pBCDetectionT = textLabel(page_2, "m_pBCDetectionT");
    m_pBCDetectionCB = box(page_2, "m_pBCDetectionCB");
    m_pLayersT = textLabel(page_2, "m_pLayersT");
    m_pLayersCB = fixedBox(page_2, "m_pLayersCB", 2);
    m_pCFLFactorT = textLabel(page_2, "m_pCFLFactorT");
    // No range is set here, so Qt's default of 0 to 99.99 holds until other code changes it. Five
    // decimals are kept: 0.123456 is rounded to 0.12346, where the default of two decimals would
    // give 0.12.
    m_pCFLFactorE = named(new QDoubleSpinBox(page_2), "m_pCFLFactorE");
    m_pCFLFactorE->setDecimals(5);
    // As with the crop limits, a typed number is reported once, when it is complete.
    m_pCFLFactorE->setKeyboardTracking(false);
    // Lets the box fill its column like the edits above and below it.
    m_pCFLFactorE->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSpatialOrderT = textLabel(page_2, "m_pSpatialOrderT");
    m_pSpatialOrderCB = box(page_2, "m_pSpatialOrderCB");
    m_pSpatialOrderSubTypeT = textLabel(page_2, "m_pSpatialOrderSubTypeT");
    m_pSpatialOrderSubTypeCB = box(page_2, "m_pSpatialOrderSubTypeCB");
    m_pHybridCentralUpwindT = textLabel(page_2, "m_pHybridCentralUpwindT");
    // A copy of the label's font, so making it bold changes nothing until setFont. The same copy
    // serves the headings on the Chimera and Multigrid pages further down, so it must stay in
    // scope.
    QFont bold = m_pHybridCentralUpwindT->font();
    bold.setBold(true);
    m_pHybridCentralUpwindT->setFont(bold);
    m_pHybridBlendFunctionT = textLabel(page_2, "m_pHybridBlendFunctionT");
    m_pHybridBlendFunctionCB = box(page_2, "m_pHybridBlendFunctionCB");
    m_pHybridCentralOrderT = textLabel(page_2, "m_pHybridCentralOrderT");
    m_pHybridCentralOrderCB = fixedBox(page_2, "m_pHybridCentralOrderCB", 2);
    m_pHybridSigma0T = textLabel(page_2, "m_pHybridSigma0T");
    m_pHybridSigma0E = realEdit(page_2, "m_pHybridSigma0E");
    m_pGISShieldT = textLabel(page_2, "m_pGISShieldT");
    m_pGISShieldCB = box(page_2, "m_pGISShieldCB");
    // This check box stands in the label column and acts as the caption of the edit beside it.
    m_pGISWallDistanceCB = named(new QCheckBox(page_2), "m_pGISWallDistanceCB");
    m_pGISWallDistanceE = realEdit(page_2, "m_pGISWallDistanceE");
    // Six pairs fill rows 0 to 5. The calls that follow number their rows by hand from 6, so a
    // pair added here means moving each of those rows down.
    addRows(solver, {{m_pToleranceT, m_pToleranceE},
                     {m_pBCDetectionT, m_pBCDetectionCB},
                     {m_pLayersT, m_pLayersCB},
                     {m_pCFLFactorT, m_pCFLFactorE},
                     {m_pSpatialOrderT, m_pSpatialOrderCB},
                     {m_pSpatialOrderSubTypeT, m_pSpatialOrderSubTypeCB}});
    // The heading has no field of its own and spans both columns, which addRows cannot do.
    solver->addWidget(m_pHybridCentralUpwindT, 6, 0, 1, 2);
    solver->addWidget(m_pHybridBlendFunctionT, 7, 0);
    solver->addWidget(m_pHybridBlendFunctionCB, 7, 1);
    solver->addWidget(m_pHybridCentralOrderT, 8, 0);
    solver->addWidget(m_pHybridCentralOrderCB, 8, 1);
    solver->addWidget(m_pHybridSigma0T, 9, 0);
    solver->addWidget(m_pHybridSigma0E, 9, 1);
    solver->addWidget(m_pGISShieldT, 10, 0);
    solver->addWidget(m_pGISShieldCB, 10, 1);
    solver->addWidget(m_pGISWallDistanceCB, 11, 0);
    solver->addWidget(m_pGISWallDistanceE, 11, 1);
    closeWithSpacer(solver);

    // Page 2, Chimera.
    page_6 = named(new QWidget(), "page_6");
    auto* chimera = new QGridLayout(page_6);
    // A grid inside the page's grid: its two columns take their widths from these three rows
    // alone, whatever the heading and the table below need. It gets its parent from addLayout.
    auto* chimeraRows = new QGridLayout();
    label_5 = textLabel(page_6, "label_5");
    m_pChimeraModeCB = box(page_6, "m_pChimeraModeCB");
    m_pChimeraToleranceT = textLabel(page_6, "m_pChimeraToleranceT");
    m_pChimeraToleranceE = realEdit(page_6, "m_pChimeraToleranceE");
    m_pMinimizationPriorityT = textLabel(page_6, "m_pMinimizationPriorityT");
    m_pMinimizationPriorityCB = box(page_6, "m_pMinimizationPriorityCB");
    addRows(chimeraRows, {{label_5, m_pChimeraModeCB},
                          {m_pChimeraToleranceT, m_pChimeraToleranceE},
                          {m_pMinimizationPriorityT, m_pMinimizationPriorityCB}});
    chimera->addLayout(chimeraRows, 0, 0, 1, 2);
    m_pSuitabilityFunctionT = textLabel(page_6, "m_pSuitabilityFunctionT");
    m_pSuitabilityFunctionT->setFont(bold);
    m_pSuitabilityFunctionT->setAlignment(Qt::AlignCenter);
    chimera->addWidget(m_pSuitabilityFunctionT, 1, 0, 1, 2);
    m_pSuitabilityFunctionTable = named(new QTableWidget(page_6), "m_pSuitabilityFunctionTable");
    // The second column is the one users edit. Sorting stays off because
    // on_m_pSuitabilityFunctionTable_itemChanged takes the row number itself as the index of the
    // value.
    m_pSuitabilityFunctionTable->setColumnCount(2);
    m_pSuitabilityFunctionTable->horizontalHeader()->setStretchLastSection(true);
    chimera->addWidget(m_pSuitabilityFunctionTable, 2, 0, 1, 2);

    // Page 3, Excluded Cutting Bodies.
    page_5 = named(new QWidget(), "page_5");
    auto* bodies = new QGridLayout(page_5);
    m_pCutByBodiesT = textLabel(page_5, "m_pCutByBodiesT");
    // Index 0 is "No" and index 1 is "Yes"; the dock's slot tests for 1.
    m_pCutByBodiesCB = fixedBox(page_5, "m_pCutByBodiesCB", 2);
    m_pFilterE = named(new QLineEdit(page_5), "m_pFilterE");
    m_pFilterE->setClearButtonEnabled(true);
    m_pCutByBodiesTable = named(new CTableWidget(page_5), "m_pCutByBodiesTable");
    m_pCutByBodiesTable->setColumnCount(1);
    // Rows can be dropped into the table but not dragged out of it. What a drop does is decided in
    // handleMimeData, under the list number 0.
    m_pCutByBodiesTable->setDragDropMode(QAbstractItemView::DropOnly);
    m_pCutByBodiesTable->setAcceptDrops(true);
    m_pCutByBodiesTable->setSortingEnabled(true);
    m_pCutByBodiesTable->horizontalHeader()->setSortIndicatorShown(true);
    m_pCutByBodiesTable->horizontalHeader()->setStretchLastSection(true);
    m_pCutByBodiesTable->verticalHeader()->setVisible(false);
    bodies->addWidget(m_pCutByBodiesT, 0, 0);
    bodies->addWidget(m_pCutByBodiesCB, 0, 1);
    bodies->addWidget(m_pFilterE, 1, 0, 1, 2);
    bodies->addWidget(m_pCutByBodiesTable, 2, 0, 1, 2);

    // Page 4, Interpolation.
    page_9 = named(new QWidget(), "page_9");
    auto* interpolation = new QGridLayout(page_9);
    m_pInnerInterpCB = triState(page_9, "m_pInnerInterpCB");
    m_pFSInterpCB = triState(page_9, "m_pFSInterpCB");
    m_pAllowUnhandledInterCB = triState(page_9, "m_pAllowUnhandledInterCB");
    m_pDisableInterpCB = triState(page_9, "m_pDisableInterpCB");
    m_pInterpolationPriorityTable = named(new CTableWidget(page_9), "m_pInterpolationPriorityTable");
    // Column 0 shows the item and column 1 its priority. The 200 pixels set below are for the item
    // names, while the last column takes the remaining width.
    m_pInterpolationPriorityTable->setColumnCount(2);
    m_pInterpolationPriorityTable->setDragDropMode(QAbstractItemView::DropOnly);
    m_pInterpolationPriorityTable->setAcceptDrops(true);
    m_pInterpolationPriorityTable->setSortingEnabled(true);
    m_pInterpolationPriorityTable->horizontalHeader()->setDefaultSectionSize(200);
    m_pInterpolationPriorityTable->horizontalHeader()->setStretchLastSection(true);
    interpolation->addWidget(m_pInnerInterpCB, 0, 0);
    interpolation->addWidget(m_pFSInterpCB, 1, 0);
    interpolation->addWidget(m_pAllowUnhandledInterCB, 2, 0);
    interpolation->addWidget(m_pDisableInterpCB, 3, 0);
    interpolation->addWidget(m_pInterpolationPriorityTable, 4, 0);

    // Page 5, Surface Cut.
    page_10 = named(new QWidget(), "page_10");
    auto* surface = new QGridLayout(page_10);
    m_pApplySurfaceCutT = textLabel(page_10, "m_pApplySurfaceCutT");
    // The index is passed to the zones as the mode itself. Modes 0 to 3 have a group in the tree
    // below; the fifth entry, 4, is "Default" and has none.
    m_pApplySurfaceCutCB = fixedBox(page_10, "m_pApplySurfaceCutCB", 5);
    m_pSurfaceCutTree = named(new CTreeWidget(page_10), "m_pSurfaceCutTree");
    // Entries can be dragged as well as dropped, which is how an item moves from one group to
    // another. Extended selection lets several go at once.
    m_pSurfaceCutTree->setDragDropMode(QAbstractItemView::DragDrop);
    m_pSurfaceCutTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    surface->addWidget(m_pApplySurfaceCutT, 0, 0);
    surface->addWidget(m_pApplySurfaceCutCB, 0, 1);
    surface->addWidget(m_pSurfaceCutTree, 1, 0, 1, 2);

    // Page 6, Multigrid.
    page_4 = named(new QWidget(), "page_4");
    auto* multigrid = new QGridLayout(page_4);
    m_pMultigridLevelT = textLabel(page_4, "m_pMultigridLevelT");
    m_pMultigridLevelE = named(new QSpinBox(page_4), "m_pMultigridLevelE");
    // The minimum 0 has a double use: a spin box shows its special value text at the minimum, so 0
    // appears as "Default" and 1 to 10 as numbers.
    m_pMultigridLevelE->setRange(0, 10);
    m_pMultigridLevelE->setKeyboardTracking(false);
    m_pMultigridDampT = textLabel(page_4, "m_pMultigridDampT");
    m_pMultigridDampCB = fixedBox(page_4, "m_pMultigridDampCB", 3);
    label = textLabel(page_4, "label");
    label->setFont(bold);
    m_pMultigridTable = named(new QTableWidget(page_4), "m_pMultigridTable");
    // The columns stand for the directions 0, 1 and 2, shown as I, J and K. Both headers stay
    // hidden until refreshMultigridTable shows them.
    m_pMultigridTable->setColumnCount(3);
    m_pMultigridTable->horizontalHeader()->setVisible(false);
    m_pMultigridTable->verticalHeader()->setVisible(false);
    m_pMultigridTable->horizontalHeader()->setDefaultSectionSize(80);
    m_pMultigridTable->horizontalHeader()->setStretchLastSection(true);
    multigrid->addWidget(m_pMultigridLevelT, 0, 0);
    multigrid->addWidget(m_pMultigridLevelE, 0, 1);
    multigrid->addWidget(m_pMultigridDampT, 1, 0);
    multigrid->addWidget(m_pMultigridDampCB, 1, 1);
    multigrid->addWidget(label, 2, 0, 1, 2);
    multigrid->addWidget(m_pMultigridTable, 3, 0, 1, 2);

    // Page 7, Turbulence.
    page_3 = named(new QWidget(), "page_3");
    auto* turbulence = new QGridLayout(page_3);
    label_2 = textLabel(page_3, "label_2");
    m_pZonalTurbulenceCB = box(page_3, "m_pZonalTurbulenceCB");
    label_3 = textLabel(page_3, "label_3");
    m_pSGSLengthCB = box(page_3, "m_pSGSLengthCB");
    label_4 = textLabel(page_3, "label_4");
    m_pGridLengthScaleCB = box(page_3, "m_pGridLengthScaleCB");
    m_pFkMethodT = textLabel(page_3, "m_pFkMethodT");
    m_pFkMethodCB = box(page_3, "m_pFkMethodCB");
    m_pFkValueT = textLabel(page_3, "m_pFkValueT");
    m_pFkValueE = realEdit(page_3, "m_pFkValueE");
    addRows(turbulence, {{label_2, m_pZonalTurbulenceCB},
                         {label_3, m_pSGSLengthCB},
                         {label_4, m_pGridLengthScaleCB},
                         {m_pFkMethodT, m_pFkMethodCB},
                         {m_pFkValueT, m_pFkValueE}});
    closeWithSpacer(turbulence);

    // Page 8, Auto Cropping.
    page_7 = named(new QWidget(), "page_7");
    auto* crop = new QGridLayout(page_7);
    m_pCropDirectionT = textLabel(page_7, "m_pCropDirectionT");
    m_pCropDirectionICB = triState(page_7, "m_pCropDirectionICB");
    m_pCropDirectionJCB = triState(page_7, "m_pCropDirectionJCB");
    m_pCropDirectionKCB = triState(page_7, "m_pCropDirectionKCB");
    m_pCropLimitT = textLabel(page_7, "m_pCropLimitT");
    m_pCropLimitIE = cropLimit(page_7, "m_pCropLimitIE");
    m_pCropLimitJE = cropLimit(page_7, "m_pCropLimitJE");
    m_pCropLimitKE = cropLimit(page_7, "m_pCropLimitKE");
    // Direction boxes and limits share columns 1 to 3, so each limit stands below the direction it
    // belongs to. addRows handles two columns and does not fit here.
    crop->addWidget(m_pCropDirectionT, 0, 0);
    crop->addWidget(m_pCropDirectionICB, 0, 1);
    crop->addWidget(m_pCropDirectionJCB, 0, 2);
    crop->addWidget(m_pCropDirectionKCB, 0, 3);
    crop->addWidget(m_pCropLimitT, 1, 0);
    crop->addWidget(m_pCropLimitIE, 1, 1);
    crop->addWidget(m_pCropLimitJE, 1, 2);
    crop->addWidget(m_pCropLimitKE, 1, 3);
    closeWithSpacer(crop);

    // Page 9, Tools.
    page_8 = named(new QWidget(), "page_8");
    auto* tools = new QGridLayout(page_8);
    m_pGridPathT = textLabel(page_8, "m_pGridPathT");
    m_pGridPathE = named(new QLineEdit(page_8), "m_pGridPathE");
    // Read-only still lets the user select and copy the path.
    m_pGridPathE->setReadOnly(true);
    m_pChangeGridT = textLabel(page_8, "m_pChangeGridT");
    m_pChangeGridB = toolButton(page_8, "m_pChangeGridB", ":/Icons/grid.png");
    m_pChangeCollarT = textLabel(page_8, "m_pChangeCollarT");
    m_pChangeCollarB = toolButton(page_8, "m_pChangeCollarB", ":/Icons/collarzone.png");
    m_pConvertCollarT = textLabel(page_8, "m_pConvertCollarT");
    m_pConvertCollarB = toolButton(page_8, "m_pConvertCollarB", ":/Icons/convertzone.png");
    m_pCopyDataT = textLabel(page_8, "m_pCopyDataT");
    m_pCopyDataB = toolButton(page_8, "m_pCopyDataB", ":/Icons/copy.png");
    tools->addWidget(m_pGridPathT, 0, 0);
    tools->addWidget(m_pGridPathE, 0, 1, 1, 2);
    tools->addWidget(m_pChangeGridT, 1, 0);
    tools->addWidget(m_pChangeGridB, 1, 2);
    tools->addWidget(m_pChangeCollarT, 2, 0);
    tools->addWidget(m_pChangeCollarB, 2, 2);
    tools->addWidget(m_pConvertCollarT, 3, 0);
    tools->addWidget(m_pConvertCollarB, 3, 2);
    tools->addWidget(m_pCopyDataT, 4, 0);
    // One expanding spacer in column 1 is enough for the whole page: a grid column has one width,
    // so the buttons of the other rows move to the right edge too.
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 1);
    tools->addWidget(m_pCopyDataB, 4, 2);
    closeWithSpacer(tools);

    // The order in this table sets the tool box index of a page, and the titles in retranslateUi
    // follow the same order. The page names do not: page_6 has index 2 and page_4 has index 6.
    const struct {
        QWidget* page;
        const char* icon;
    } pages[] = {{page, ":/Icons/Info.png"},          {page_2, ":/Icons/solver.png"},
                 {page_6, ":/Icons/chimera.png"},     {page_5, ":/Icons/body.ico"},
                 {page_9, ":/Icons/interpolation.png"}, {page_10, ":/Icons/surface.ico"},
                 {page_4, ":/Icons/grid.png"},        {page_3, ":/Icons/turbulence.png"},
                 {page_7, ":/Icons/limit.png"},       {page_8, ":/Icons/Maintenance.png"}};
    // addItem makes the tool box take over the page. The title is blank because retranslateUi sets
    // it by index.
    for (const auto& entry : pages)
        m_pToolBox->addItem(entry.page, QIcon(QString::fromLatin1(entry.icon)), QString());
    outer->addWidget(m_pToolBox, 1, 0);

    auto* closeBar = new QHBoxLayout();
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    // Equal stretches on both sides keep the button in the middle.
    closeBar->addStretch();
    closeBar->addWidget(m_pCloseB);
    closeBar->addStretch();
    outer->addLayout(closeBar, 2, 0);

    // The dock takes over the content here, with the widgets below it. This must precede
    // connectSlotsByName, which searches the children of the dock.
    dock->setWidget(dockWidgetContents);
    // setTabOrder needs both widgets in one window, which holds once the Tools page is in the tool
    // box. The calls form a chain and must keep this order, since a call moves its second widget
    // behind its first.
    QWidget::setTabOrder(m_pAdvanceZoneCB, m_pGridPathE);
    QWidget::setTabOrder(m_pGridPathE, m_pCloseB);

    // Uses nearly every pointer of the form and sets entries by index, so it has to wait until the
    // widgets, entries and pages exist.
    retranslateUi(dock);
    // Chosen before the slots are connected, so opening on the first page triggers none of them by
    // name.
    m_pToolBox->setCurrentIndex(0);
    // Matches slots of the form on_<object name>_<signal> with the children of the dock. A
    // mismatch shows up as a warning at run time and not as a compile error, so renaming a widget
    // means renaming its slot.
    QMetaObject::connectSlotsByName(dock);
}

// Can run again after a language change, as it creates nothing and leaves the chosen combo entries
// alone. It does put back the starting title and the text "Off", so a caller must then show the
// present zone and switch state again.
void CZoneDataDock::retranslateUi(QDockWidget* dock)
{
    using ui_zonedatadock::tr;
    dock->setWindowTitle(tr("Zone: NONAME"));
    actionSelect_Items->setText(tr("Select Items"));
    actionSelect_Items->setToolTip(tr("Select current items in view"));
    actionModify_Exclusive_Items->setText(tr("Modify Exclusive Items"));
    actionModify_Exclusive_Items->setToolTip(tr("Modify exclusive items"));
    m_pAdvanceZoneT->setText(tr("Advanced Options"));
    m_pAdvanceZoneLabel->setText(tr("Off"));
    // The titles must stand in the order of the page table in setupUi: titles[2], "Chimera", lands
    // on page_6.
    const char* titles[] = {"Description",  "Solver",    "Chimera",    "Excluded Cutting Bodies",
                            "Interpolation", "Surface Cut", "Multigrid", "Turbulence",
                            "Auto Cropping", "Tools"};
    // The 10 has to equal both the number of titles and the number of pages.
    for (int i = 0; i < 10; ++i)
        m_pToolBox->setItemText(i, tr(titles[i]));
    m_pCloseB->setText(tr("Close"));

    m_pNameT->setText(tr("Name"));
    m_pPositionT->setText(tr("Position"));
    m_pPositionE->setPlaceholderText(tr("None"));

    m_pToleranceT->setText(tr("Boundary Tolerance"));
    m_pToleranceE->setPlaceholderText(tr("Default"));
    m_pBCDetectionT->setText(tr("Boundary Detection"));
    m_pLayersT->setText(tr("Chimera Layers"));
    // The index is one less than the number shown: index 0 reads "1" and index 1 reads "2".
    m_pLayersCB->setItemText(0, tr("1"));
    m_pLayersCB->setItemText(1, tr("2"));
    m_pCFLFactorT->setText(tr("CFL Factor"));
    m_pSpatialOrderT->setText(tr("Spatial Order"));
    m_pSpatialOrderSubTypeT->setText(tr("Spatial Order Sub-Type"));
    m_pHybridCentralUpwindT->setText(tr("Hybrid Central Upwind"));
    m_pHybridBlendFunctionT->setText(tr("Blending Weight Function"));
    m_pHybridBlendFunctionCB->setToolTip(tr("XLES Filter Type"));
    m_pHybridCentralOrderT->setText(tr("Central Differences Order"));
    m_pHybridCentralOrderCB->setItemText(0, tr("2nd"));
    m_pHybridCentralOrderCB->setItemText(1, tr("4th"));
    // QLabel recognizes the markup and draws the sigma with a lowered 0. A translation has to keep
    // the tags.
    m_pHybridSigma0T->setText(tr("<html><head/><body><p><span style=\" font-family:'sans-serif'; font-size:14px; "
                                 "color:#222222; background-color:#ffffff;\">Blending Weight Cutoff \u03c3</span>"
                                 "<span style=\" font-family:'sans-serif'; font-size:14px; color:#222222; "
                                 "background-color:#ffffff; vertical-align:sub;\">0</span></p></body></html>"));
    m_pHybridSigma0E->setPlaceholderText(tr("Default"));
    m_pGISShieldT->setText(tr("GIS Shield"));
    m_pGISShieldT->setToolTip(tr("Grid Induced Seperation Shield"));
    m_pGISWallDistanceCB->setText(tr("GIS Wall Distance"));
    m_pGISWallDistanceE->setPlaceholderText(tr("Default"));
    m_pGISWallDistanceE->setToolTip(tr("XLES Filter Wall Distance Cutoff"));

    label_5->setText(tr("Chimera Mode"));
    m_pChimeraToleranceT->setText(tr("Chimera Tolerance"));
    m_pChimeraToleranceE->setPlaceholderText(tr("Default"));
    m_pChimeraToleranceE->setToolTip(tr("Sets the current zone tolerance for chimera search"));
    m_pMinimizationPriorityT->setText(tr("Minimization Priority"));
    m_pSuitabilityFunctionT->setText(tr("Hole Cutting Suitability Function"));
    // Labels are taken just for columns that exist, so setColumnCount must have run before.
    m_pSuitabilityFunctionTable->setHorizontalHeaderLabels({tr("Parameter"), tr("Weight")});

    m_pCutByBodiesT->setText(tr("Cut By Bodies"));
    m_pCutByBodiesCB->setItemText(0, tr("No"));
    m_pCutByBodiesCB->setItemText(1, tr("Yes"));
    m_pFilterE->setPlaceholderText(tr("Filter"));
    m_pCutByBodiesTable->setHorizontalHeaderLabels({tr("Select Excluded Bodies")});
    m_pCutByBodiesTable->setToolTip(tr("Drop items to set checked..."));

    m_pInnerInterpCB->setText(tr("Allow Inner Interpolation"));
    m_pFSInterpCB->setText(tr("Allow FS Interpolation"));
    m_pAllowUnhandledInterCB->setText(tr("Allow Unhandled Interpolation"));
    m_pDisableInterpCB->setText(tr("Disable Interpolation"));
    m_pInterpolationPriorityTable->setHorizontalHeaderLabels({tr(" Interpolation Item"), tr("Priority")});
    m_pInterpolationPriorityTable->setToolTip(tr("Drop items to add..."));

    m_pApplySurfaceCutT->setText(tr("Apply Surface.Cut"));
    // The position is the mode that reaches the zones, so reordering these texts would change what
    // a choice means. "Default" at 4 agrees with the value SlotDeleteTreeItem writes.
    const char* cuts[] = {"None", "Far", "Near", "Tight", "Default"};
    for (int i = 0; i < 5; ++i)
        m_pApplySurfaceCutCB->setItemText(i, tr(cuts[i]));
    m_pSurfaceCutTree->setHeaderLabel(tr("Excluded Surface.Cut Items"));

    m_pMultigridLevelT->setText(tr("Multigrid Levels"));
    // Shown in place of 0, the minimum set in setupUi. Raising that minimum would move the text to
    // another value.
    m_pMultigridLevelE->setSpecialValueText(tr("Default"));
    m_pMultigridDampT->setText(tr("Enable Damping"));
    m_pMultigridDampCB->setItemText(0, tr("No"));
    m_pMultigridDampCB->setItemText(1, tr("Yes"));
    // Index 2 is also the default that the damping slot passes along with its value.
    m_pMultigridDampCB->setItemText(2, tr("Default"));
    label->setText(tr("Perform Coarse In Levels"));
    m_pMultigridTable->setHorizontalHeaderLabels({tr("I"), tr("J"), tr("K")});

    label_2->setText(tr("Zonal Turbulence"));
    label_3->setText(tr("SGS Length"));
    label_4->setText(tr("Grid Length Scale"));
    m_pFkMethodT->setText(tr("<html><head/><body><p>f<span style=\" vertical-align:sub;\">K</span> Method</p></body></html>"));
    m_pFkValueT->setText(tr("<html><head/><body><p>f<span style=\" vertical-align:sub;\">K</span> Value</p></body></html>"));
    // Shown while the field is empty; it is a hint and not a value of the field.
    m_pFkValueE->setPlaceholderText(tr("0"));

    m_pCropDirectionT->setText(tr("Crop Direction"));
    m_pCropDirectionICB->setText(tr("I"));
    m_pCropDirectionJCB->setText(tr("J"));
    m_pCropDirectionKCB->setText(tr("K"));
    m_pCropLimitT->setText(tr("Crop Limit"));

    m_pGridPathT->setText(tr("Grid path"));
    m_pChangeGridT->setText(tr("Change zones' grid..."));
    m_pChangeGridB->setToolTip(tr("Change the current zones' grid"));
    m_pChangeCollarT->setText(tr("Change collar definition..."));
    m_pChangeCollarB->setToolTip(tr("Change the collar definitions"));
    m_pConvertCollarT->setText(tr("Convert to regular zone..."));
    m_pConvertCollarB->setToolTip(tr("Convert collar zone to regular zone"));
    m_pCopyDataT->setText(tr("Copy data from zone..."));
    m_pCopyDataB->setToolTip(tr("Copy data from other zone to current zone"));
}

} // namespace Ui
