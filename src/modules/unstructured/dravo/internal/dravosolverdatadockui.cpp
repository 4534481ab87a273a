// Ui::CDravoSolverDataDock: builds the widget tree page by page and sets its
// texts.
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"

#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/common/internal/solverdockform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBox>
#include <QVBoxLayout>
#include <QWidget>

using namespace solverdockform;

namespace {

// Builds the Dravo solver dock in two passes. setupPages creates the widgets, keeps their pointers
// in members and puts the pages into the tool box; retranslateUi then writes titles, labels and
// placeholders through those pointers, so it must run second. Pages and widgets common to several
// solver docks come from the base class and its helper functions, while this class adds the Dravo
// pages, the place of the stop criteria and the editor used for moments. The frame defined here is
// shared by frame() and setupDock.
const Ui::CUnstructuredSolverDataDock::SFrame kFrame = {"CDravoSolverDataDock", 713, "gridLayout_2", 3};

void setWeight(QWidget* widget, int weight)
{
    // font() returns a constant reference, so the weight is changed on a copy that is then set
    // back. On the integer scale used here 50 is QFont::Normal and 75 is QFont::Bold.
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

// A label of a manual-page link: rich text whose links the desktop opens.
QLabel* makeLinkLabel(QWidget* parent, const char* name)
{
    QLabel* label = makeLabel(parent, name);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    // A label already lets the mouse follow links; these flags add keyboard access to them and
    // text selection.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

} // namespace

namespace Ui {

// The string must keep its closing slash, because retranslateUi appends the rest of each manual
// path directly to it.
const char* CDravoSolverDataDock::linearSolverManualHost() { return "https://petsc.org/"; }

const CUnstructuredSolverDataDock::SFrame& CDravoSolverDataDock::frame() const { return kFrame; }

void CDravoSolverDataDock::setupDock(QDockWidget* dock) { CUnstructuredSolverDataDock::setupDock(dock, kFrame); }

// Creates pages in tool box order, then puts the tool box and the close row into the dock. Nearly
// every step uses pointers stored by an earlier one, so the order matters: a widget must be
// created before it is styled, placed or named in the tab chain.
void CDravoSolverDataDock::setupPages(QDockWidget* dock)
{
    setupToolBox();
    m_pToolBox->setEnabled(true);

    // Page 0: initial condition.
    QWidget* p = m_pFlowConditionPage = makePage("m_pFlowConditionPage");
    // Passing the page as parent installs this grid as the page's layout, whereas the next grid is
    // made without a parent and has to be placed inside another layout.
    flowPageLayout = named(new QGridLayout(p), "gridLayout_5");
    flowLayout = named(new QGridLayout(), "gridLayout_4");
    // Each cell creates its widget, stores it in the member and names its place in one expression.
    // Braced lists are evaluated from left to right, so the widgets are created in the order
    // written.
    placeCells(flowLayout, {
        {m_pFlowEntryT = makeLabel(p, "m_pFlowEntryT"), 0, 0, 1, 2},
        {m_pPressureT = makeLabel(p, "m_pPressureT"), 1, 1}, {m_pPressureE = makeReal(p, "m_pPressureE"), 1, 2},
        {m_pTemperatureT = makeLabel(p, "m_pTemperatureT"), 2, 1},
        {m_pTemperatureE = makeReal(p, "m_pTemperatureE"), 2, 2},
    });
    // This has to follow the cell list, since the label does not exist before it.
    setWeight(m_pFlowEntryT, 75);
    addFlowPage();

    // Page 1: physical model.
    p = m_pPhysicalModelPage = makePage("m_pPhysicalModelPage");
    formLayout = named(new QFormLayout(p), "formLayout");
    m_pFlowRegimeT = makeLabel(p, "m_pFlowRegimeT");
    // The count of 2 matches the two texts that retranslateUi gives this combo box. The others on
    // this page and the next are made without a count and get no entries in retranslateUi.
    m_pSimulationTypeCB = makeCombo(p, "m_pSimulationTypeCB", 2);
    formLayout->setWidget(0, QFormLayout::LabelRole, m_pFlowRegimeT);
    formLayout->setWidget(0, QFormLayout::FieldRole, m_pSimulationTypeCB);
    m_pEOST = makeLabel(p, "m_pEOST");
    m_pEOSCB = makeCombo(p, "m_pEOSCB");
    formLayout->setWidget(1, QFormLayout::LabelRole, m_pEOST);
    formLayout->setWidget(1, QFormLayout::FieldRole, m_pEOSCB);
    m_pFlowRegimeT_2 = makeLabel(p, "m_pFlowRegimeT_2");
    m_pSurfaceRecessionB = named(new QCheckBox(p), "m_pSurfaceRecessionB");
    formLayout->setWidget(2, QFormLayout::LabelRole, m_pFlowRegimeT_2);
    formLayout->setWidget(2, QFormLayout::FieldRole, m_pSurfaceRecessionB);
    verticalSpacer_2 = solverdockform::verticalSpacer();
    formLayout->setItem(3, QFormLayout::SpanningRole, verticalSpacer_2);
    addPage(p, ":/Icons/atom.png");

    // Page 2: numerical scheme.
    p = m_pNumericalSchemePage = makePage("m_pNumericalSchemePage");
    verticalLayout = named(new QVBoxLayout(p), "verticalLayout");
    gridLayout_7 = named(new QGridLayout(), "gridLayout_7");
    placeCells(gridLayout_7, {
        {m_pTimeMarchingT = makeLabel(p, "m_pTimeMarchingT"), 0, 0},
        {m_pTimeMarchingCB = makeCombo(p, "m_pTimeMarchingCB"), 0, 2},
        {m_pMethodT = makeLabel(p, "m_pMethodT"), 1, 0}, {m_pMethodCB = makeCombo(p, "m_pMethodCB"), 1, 2},
        {m_pUnderRelaxationT = makeLabel(p, "m_pUnderRelaxationT"), 2, 0},
        {m_pUnderRelaxationE = clearable(makeReal(p, "m_pUnderRelaxationE")), 2, 2},
    });
    // One group of linear solver settings: a header and four label and editor pairs. The fields
    // hold addresses of member pointers because the table is filled before the widgets exist; the
    // loop below writes the new pointers through them.
    struct SGroup
    {
        QLabel** header;
        const char* headerName;
        // Row of the header; the tolerance, solver type and iteration pairs take the three rows
        // after it.
        int row;
        QLabel** rtolT;
        const char* rtolTName;
        // The numeric editors come from makeReal and are kept as CLineEdit, the type words as
        // plain QLineEdit. The pointer types must match the members exactly, as a CLineEdit** does
        // not convert to a QLineEdit**.
        CLineEdit** rtolE;
        const char* rtolEName;
        QLabel** kspT;
        const char* kspTName;
        QLineEdit** kspE;
        const char* kspEName;
        QLabel** iterT;
        const char* iterTName;
        CLineEdit** iterE;
        const char* iterEName;
        // Kept apart from row because the distance varies: the first group has 3 and 7, four rows
        // apart, but grid movement has 25 and 30, five apart.
        int pcRow;
        QLabel** pcT;
        const char* pcTName;
        QLineEdit** pcE;
        const char* pcEName;
    };
// Derives each member and its object name from the same tokens, so the two cannot drift apart. The
// iter argument exists because the iteration members end differently: m_pablation_decomposition
// with Max gives m_pablation_decompositionMaxT and m_pablation_decompositionMaxE. The initializers
// must follow the field order of SGroup.
#define DRAVO_GROUP(prefix, row, iter, pcRow)                                                                        \
    {&prefix##T, #prefix "T", row, &prefix##RtolT, #prefix "RtolT", &prefix##RtolE, #prefix "RtolE",               \
     &prefix##KspTypeT, #prefix "KspTypeT", &prefix##KspTypeE, #prefix "KspTypeE", &prefix##iter##T,                 \
     #prefix #iter "T", &prefix##iter##E, #prefix #iter "E", pcRow, &prefix##PcTypeT, #prefix "PcTypeT",             \
     &prefix##PcTypeE, #prefix "PcTypeE"}
    // The rows of two groups must not overlap. The first uses 3 to 7 and the second 8 to 12; rows
    // 13 to 17, 23, 24 and 29 stay empty.
    const SGroup groups[] = {
        DRAVO_GROUP(m_pAblation_energy_eq, 3, Iter, 7),
        DRAVO_GROUP(m_pablation_decomposition, 8, Max, 12),
        DRAVO_GROUP(m_pAblation_gas_typeI, 18, MaxIter, 22),
        DRAVO_GROUP(m_pAblation_grid_movement, 25, MaxIter, 30),
    };
#undef DRAVO_GROUP
    for (const SGroup& g : groups) {
        // For the group at row 18 this places the header at 18, the tolerance at 19, the solver
        // type at 20, the iteration limit at 21 and the preconditioner at its own row, 22.
        placeCells(gridLayout_7, {
            {*g.header = makeLabel(p, g.headerName), g.row, 0},
            {*g.rtolT = makeLabel(p, g.rtolTName), g.row + 1, 0},
            {*g.rtolE = clearable(makeReal(p, g.rtolEName)), g.row + 1, 2},
            {*g.kspT = makeLinkLabel(p, g.kspTName), g.row + 2, 0},
            {*g.kspE = makeEdit(p, g.kspEName), g.row + 2, 2},
            {*g.iterT = makeLabel(p, g.iterTName), g.row + 3, 0},
            {*g.iterE = clearable(makeReal(p, g.iterEName)), g.row + 3, 2},
            {*g.pcT = makeLinkLabel(p, g.pcTName), g.pcRow, 0},
            {*g.pcE = makeEdit(p, g.pcEName), g.pcRow, 2},
        });
    }
    // The grid was created without a parent, so it takes effect on the page only once it is added
    // here.
    verticalLayout->addLayout(gridLayout_7);
    addPage(p, ":/Icons/sum.ico");

    // Page 3: heat transfer.
    p = m_pTurbulenceModelPage = makePage("m_pTurbulenceModelPage");
    gridLayout_8 = named(new QGridLayout(p), "gridLayout_8");
    // The volume source label starts at row 3 and spans two rows, while its editor sits in row 4.
    // Row 1 is left empty.
    placeCells(gridLayout_8, {
        {m_pKappaT = makeLabel(p, "m_pKappaT"), 0, 0}, {m_pKappaE = clearable(makeReal(p, "m_pKappaE")), 0, 2},
        {m_pRcpT = makeLabel(p, "m_pRcpT"), 2, 0}, {m_pRcpE = clearable(makeReal(p, "m_pRcpE")), 2, 2},
        {m_pVolSourceT = makeLabel(p, "m_pVolSourceT"), 3, 0, 2, 1},
        {m_pVolSourceE = clearable(makeReal(p, "m_pVolSourceE")), 4, 2},
    });
    verticalSpacer_3 = solverdockform::verticalSpacer();
    gridLayout_8->addItem(verticalSpacer_3, 5, 0);
    addPage(p, ":/Icons/turbulence.png");

    // Page 4: materials.
    p = m_pAblationPage = makePage("m_pAblationPage");
    gridLayout_3 = named(new QGridLayout(p), "gridLayout_3");
    placeCells(gridLayout_3, {
        {m_pMaterialCountT = makeLabel(p, "m_pMaterialCountT"), 0, 0, 1, 2},
        {m_pMaterialCountE = makeEdit(p, "m_pMaterialCountE", false), 0, 2, 1, 4},
        {m_pCurrentMaterialCB = makeCombo(p, "m_pCurrentMaterialCB"), 3, 0, 1, 6},
    });
    m_pMaterialCountT->setMaximumWidth(200);
    m_pMaterialBlocksTable = named(new QTableWidget(p), "m_pMaterialBlocksTable");
    m_pMaterialBlocksTable->setMinimumHeight(100);
    m_pMaterialBlocksTable->setColumnCount(2);
    // A new column has no header item, and horizontalHeaderItem would return null for it.
    // retranslateUi writes through these items without a test, so each column needs one here.
    for (int i = 0; i < 2; ++i)
        m_pMaterialBlocksTable->setHorizontalHeaderItem(i, new QTableWidgetItem());
    gridLayout_3->addWidget(m_pMaterialBlocksTable, 4, 0, 1, 6);
    label_2 = makeLabel(p, "label_2");
    gridLayout_3->addWidget(label_2, 5, 0, 1, 2);
    label = makeLabel(p, "label");
    label->setPixmap(QPixmap(QStringLiteral(":/modules/dravo/files/Equation.PNG")));
    gridLayout_3->addWidget(label, 6, 0, 1, 6);
    m_pAblationFilesTable = named(new CTableWidget(p), "m_pAblationFilesTable");
    m_pAblationFilesTable->setMinimumHeight(100);
    // At most one item can be selected at a time.
    m_pAblationFilesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pAblationFilesTable->horizontalHeader()->setStretchLastSection(true);
    m_pAblationFilesTable->setColumnCount(7);
    // The seven items match the seven header texts in retranslateUi. Adding a column means
    // changing the column count, this loop and that list together.
    for (int i = 0; i < 7; ++i)
        m_pAblationFilesTable->setHorizontalHeaderItem(i, new QTableWidgetItem());
    gridLayout_3->addWidget(m_pAblationFilesTable, 7, 0, 1, 6);
    m_pRemoveAblationFilesB = makeIconButton(p, "m_pRemoveAblationFilesB", ":/Icons/201-minus.png");
    gridLayout_3->addWidget(m_pRemoveAblationFilesB, 8, 3);
    m_pAddAblationFilesB = makeIconButton(p, "m_pAddAblationFilesB", ":/Icons/200-add.png");
    gridLayout_3->addWidget(m_pAddAblationFilesB, 8, 4);
    // One file row: label, path editor and browse button. As in SGroup, the fields are addresses
    // of members that the loop fills in.
    struct STableRow
    {
        QLabel** label;
        const char* labelName;
        QLineEdit** edit;
        const char* editName;
        QPushButton** browse;
        const char* browseName;
    };
    const STableRow tableRows[] = {
        {&m_pVirginTableT, "m_pVirginTableT", &m_pVirginTableE, "m_pVirginTableE", &m_pVirginTableB, "m_pVirginTableB"},
        {&m_pCharTableT, "m_pCharTableT", &m_pCharTableE, "m_pCharTableE", &m_pCharTableB, "m_pCharTableB"},
        {&m_pGasTableT, "m_pGasTableT", &m_pGasTableE, "m_pGasTableE", &m_pGasTableB, "m_pGasTableB"},
        {&m_pBTableT, "m_pBTableT", &m_pBTableE, "m_pBTableE", &m_pBTableB, "m_pBTableB"},
    };
    // The four files take rows 9 to 12, just below the add and remove buttons in row 8. A fifth
    // entry would reach row 13, where the virgin permeability editor begins.
    int row = 9;
    for (const STableRow& r : tableRows) {
        placeCells(gridLayout_3, {
            {*r.label = makeLabel(p, r.labelName), row, 0, 1, 2},
            {*r.edit = makeEdit(p, r.editName), row, 2, 1, 3},
            {*r.browse = makeBrowseButton(p, r.browseName), row, 5},
        });
        ++row;
    }
    // The virgin permeability editor covers rows 13 and 14 while its label sits in row 14; the two
    // pairs after it use one row each.
    placeCells(gridLayout_3, {
        {m_pPermVT = makeLabel(p, "m_pPermVT"), 14, 0, 1, 2},
        {m_pPermVE = clearable(makeReal(p, "m_pPermVE")), 13, 2, 2, 3},
        {m_pPermCT = makeLabel(p, "m_pPermCT"), 15, 0, 1, 2},
        {m_pPermCE = clearable(makeReal(p, "m_pPermCE")), 15, 2, 1, 3},
        {m_pPorosityT = makeLabel(p, "m_pPorosityT"), 16, 0, 1, 2},
        {m_pPorosityE = clearable(makeReal(p, "m_pPorosityE")), 16, 2, 1, 3},
    });
    addPage(p, ":/Icons/turbulence.png");

    // Page 5: steps and iterations.
    setupStepsPage(m_pToolBox, {"gridLayout_9", 2, true});

    // Pages 6 and on: output, table and log files, reference values.
    setupClosingPages({"gridLayout_15", "gridLayout_12", "gridLayout_13", "gridLayout_14"},
                      {"gridLayout_36", "gridLayout_33", "gridLayout_6", "gridLayout_34"},
                      {"gridLayout_20", "gridLayout_18", "gridLayout_16", "gridLayout_17"}, "gridLayout_19");

    contentsLayout->addWidget(m_pToolBox, 0, 0);
    // The local variable keeps the QGridLayout type for the calls that take a row and a column;
    // closeRow receives the same layout.
    auto* closeGrid = named(new QGridLayout(), "gridLayout");
    closeRow = closeGrid;
    // The button stands in column 1, between this spacer and the one in column 2.
    horizontalSpacer = solverdockform::horizontalSpacer();
    closeGrid->addItem(horizontalSpacer, 0, 0);
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    closeGrid->addWidget(m_pCloseB, 0, 1);
    horizontalSpacer_2 = solverdockform::horizontalSpacer();
    closeGrid->addItem(horizontalSpacer_2, 0, 2);
    contentsLayout->addLayout(closeGrid, 1, 0);

    // Comes after contentsLayout has been filled, because QDockWidget expects the contents to have
    // their layout before they are set. The dock becomes the parent of the contents.
    dock->setWidget(dockWidgetContents);

    // Focus follows the order of this list and not the screen: m_pEOSCB comes before
    // m_pSimulationTypeCB although it stands one row lower. The chains of the steps page and the
    // closing pages are appended, so those pages must be built by now.
    QVector<QWidget*> chain = {m_pPressureE, m_pTemperatureE, m_pEOSCB, m_pSimulationTypeCB, m_pTimeMarchingCB,
                               m_pMethodCB};
    chain += stepsTabChain();
    chain += closingTabChain();
    setTabChain(chain);

}

// Writes texts only and creates no widgets, so it can run again, but not before setupPages has
// filled the members.
void CDravoSolverDataDock::retranslateUi(QDockWidget* dock)
{
    // Writes the texts to columns 0, 1 and so on. A list longer than the table's column count
    // would reach a null header item.
    auto headers = [&](QTableWidget* table, std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* text : texts)
            table->horizontalHeaderItem(i++)->setText(tr(text));
    };
    const QString byDefault = tr("Default");
    const QString none = tr("None");

    retranslateSharedPages(dock);

    m_pFlowEntryT->setText(tr("Enter:"));
    m_pPressureT->setText(tr("Pressure [Pa]"));
    m_pTemperatureT->setText(tr("Temperature [K]"));
    // Titles are set through indexOf on the page pointer, so they stay correct when the position
    // of a page changes.
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pFlowConditionPage), tr("Initial Condition"));

    m_pFlowRegimeT->setText(tr("Simulation Type"));
    // Texts go by position: index 0 is "Heat Transfer" and index 1 is "Ablation".
    setEntries(m_pSimulationTypeCB, {"Heat Transfer", "Ablation"});
    m_pEOST->setText(tr("Equation Of State"));
    m_pFlowRegimeT_2->setText(tr("Surface Recession"));
    // The label in the left column already names the box, so the box itself carries no text.
    m_pSurfaceRecessionB->setText(QString());
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pPhysicalModelPage), tr("Physical Model"));

    m_pTimeMarchingT->setText(tr("Time Marching"));
    m_pMethodT->setText(tr("Method"));
    m_pUnderRelaxationT->setText(tr("Relaxation"));
    m_pUnderRelaxationE->setPlaceholderText(byDefault);
    const QString host = QString::fromLatin1(linearSolverManualHost());
    // The path follows %1 without a slash of its own. Passing both values to one arg call replaces
    // them together, so a percent sign in the host cannot be mistaken for a second placeholder.
    const QString kspLink = QStringLiteral("<a href=\"%1main/manualpages/KSP/KSPType/\">%2</a>").arg(host, tr("ksp type"));
    const QString pcLink = QStringLiteral("<a href=\"%1release/manualpages/PC/PCType/\">%2</a>").arg(host, tr("pc type"));
    // Unlike SGroup this holds the widget pointers themselves, since they exist by now. The
    // numeric editors are stored as QLineEdit too, which is enough for setting a placeholder.
    struct SGroupTexts
    {
        QLabel* header;
        const char* title;
        QLabel* rtolT;
        QLabel* kspT;
        QLabel* iterT;
        QLabel* pcT;
        // Tolerance, solver type, iteration limit and preconditioner, all given the same
        // placeholder in the loop below.
        QLineEdit* edits[4];
    };
    const SGroupTexts groups[] = {
        {m_pAblation_energy_eqT, "ablation_energy_eq", m_pAblation_energy_eqRtolT, m_pAblation_energy_eqKspTypeT,
         m_pAblation_energy_eqIterT, m_pAblation_energy_eqPcTypeT,
         {m_pAblation_energy_eqRtolE, m_pAblation_energy_eqKspTypeE, m_pAblation_energy_eqIterE,
          m_pAblation_energy_eqPcTypeE}},
        {m_pablation_decompositionT, "ablation_decomposition", m_pablation_decompositionRtolT,
         m_pablation_decompositionKspTypeT, m_pablation_decompositionMaxT, m_pablation_decompositionPcTypeT,
         {m_pablation_decompositionRtolE, m_pablation_decompositionKspTypeE, m_pablation_decompositionMaxE,
          m_pablation_decompositionPcTypeE}},
        {m_pAblation_gas_typeIT, "ablation_gas_typeI", m_pAblation_gas_typeIRtolT, m_pAblation_gas_typeIKspTypeT,
         m_pAblation_gas_typeIMaxIterT, m_pAblation_gas_typeIPcTypeT,
         {m_pAblation_gas_typeIRtolE, m_pAblation_gas_typeIKspTypeE, m_pAblation_gas_typeIMaxIterE,
          m_pAblation_gas_typeIPcTypeE}},
        {m_pAblation_grid_movementT, "ablation_grid_movement", m_pAblation_grid_movementRtolT,
         m_pAblation_grid_movementKspTypeT, m_pAblation_grid_movementMaxIterT, m_pAblation_grid_movementPcTypeT,
         {m_pAblation_grid_movementRtolE, m_pAblation_grid_movementKspTypeE, m_pAblation_grid_movementMaxIterE,
          m_pAblation_grid_movementPcTypeE}},
    };
    for (const SGroupTexts& g : groups) {
        g.header->setText(tr(g.title));
        g.rtolT->setText(tr("ksp rtol"));
        g.kspT->setText(kspLink);
        g.iterT->setText(tr("ksp max_iter"));
        g.pcT->setText(pcLink);
        for (QLineEdit* edit : g.edits)
            edit->setPlaceholderText(byDefault);
    }
    // Must stay after the loop, which has just given this editor "Default" like the others.
    m_pAblation_grid_movementPcTypeE->setPlaceholderText(none);
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pNumericalSchemePage), tr("Numerical Scheme"));

    m_pKappaT->setText(tr("Thermal Conductivity (kappa)"));
    m_pKappaE->setPlaceholderText(byDefault);
    m_pRcpT->setText(tr("Volumetric Heat Capacity (rcp)"));
    m_pRcpE->setPlaceholderText(byDefault);
    m_pVolSourceT->setText(tr("Volumetric Heat Source (vol.source)"));
    m_pVolSourceE->setPlaceholderText(byDefault);
    // indexOf gives -1 when the page is not in the tool box, and the title is then left alone.
    const int heatTransfer = m_pToolBox->indexOf(m_pTurbulenceModelPage);
    if (heatTransfer >= 0)
        m_pToolBox->setItemText(heatTransfer, tr("Heat Transfer"));

    m_pMaterialCountT->setText(tr("Materials Count"));
    // Two texts for the two columns created in setupPages.
    headers(m_pMaterialBlocksTable, {"Material Name", "Assigned Blocks"});
    label_2->setText(tr("decomposition kinetics"));
    label->setText(QString());
    // setText clears whatever a QLabel shows, including the pixmap from setupPages, so the picture
    // has to be set again after the line above.
    label->setPixmap(QPixmap(QStringLiteral(":/modules/dravo/files/Equation.PNG")));
    headers(m_pAblationFilesTable, {"rv", "rc", "A", "T", "psi", "T.react", "gamma"});
    m_pRemoveAblationFilesB->setToolTip(tr("Remove ablation file"));
    m_pAddAblationFilesB->setToolTip(tr("Add ablation file"));
    m_pVirginTableT->setText(tr("Virgin table"));
    m_pCharTableT->setText(tr("Char"));
    m_pGasTableT->setText(tr("Gas"));
    m_pBTableT->setText(tr("BTable"));
    // An empty path reads "None" here, unlike the numeric editors of this page, which show
    // "Default".
    for (QLineEdit* edit : {m_pVirginTableE, m_pCharTableE, m_pGasTableE, m_pBTableE})
        edit->setPlaceholderText(none);
    for (QPushButton* button : {m_pVirginTableB, m_pCharTableB, m_pGasTableB, m_pBTableB})
        button->setText(QString());
    m_pPermVT->setText(tr("Virgin Permeability (perm.v)"));
    m_pPermVE->setPlaceholderText(byDefault);
    m_pPermCT->setText(tr("Char Permeability (perm.c)"));
    m_pPermCE->setPlaceholderText(byDefault);
    m_pPorosityT->setText(tr("Porosity"));
    m_pPorosityE->setPlaceholderText(byDefault);
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pAblationPage), tr("Materials"));

    m_pRemoveTableFileB->setToolTip(tr("Remove table file"));
    m_pAddTableFileB->setToolTip(tr("Add table file"));
}

// Uses rows 5 to 7 of the given grid: a bold heading, then the residual drop label with its editor
// across two columns, then a spacer. The heading, label and editor must already exist, and rows 5
// to 7 must be free.
void CDravoSolverDataDock::placeStopCriteria(QGridLayout* grid)
{
    setWeight(m_pStopCriteriaT, 75);
    grid->addWidget(m_pStopCriteriaT, 5, 0);
    setWeight(m_pNSResDropT, 50);
    grid->addWidget(m_pNSResDropT, 6, 0);
    setWeight(m_pNSResDropE, 50);
    grid->addWidget(m_pNSResDropE, 6, 1, 1, 2);
    // No pointer is kept, because the grid takes ownership of an item added this way.
    grid->addItem(solverdockform::verticalSpacer(), 7, 0, 1, 2);
}

// Returns the vector editor through its CLineEdit base, so calling code can treat it like any
// other editor. The parent widget owns and deletes it.
CLineEdit* CDravoSolverDataDock::makeMomentEdit(QWidget* parent, const char* name)
{
    CDVectorLineEdit* edit = new CDVectorLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace Ui
