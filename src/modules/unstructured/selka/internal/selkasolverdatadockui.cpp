// Ui::CSelkaSolverDataDock: builds the widget tree page by page and sets its
// texts.
#include "modules/unstructured/selka/internal/selkasolverdatadockui.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/common/internal/solverdockform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolBox>
#include <QVBoxLayout>
#include <QWidget>

using namespace solverdockform;

namespace {

// Builds the Selka solver form in two passes: setupPages creates the widgets and layouts, and
// retranslateUi puts in their texts. The first pass makes the close row and the tool box, adds the
// pages in index order with the steps and closing pages taken from the shared base, and ends with
// the keyboard order and the handover to the dock. The second pass reaches pages, combo entries
// and table headings by position, so it needs the finished first pass and must follow its order.
// This frame constant serves both the static setupDock and the virtual frame().
const Ui::CUnstructuredSolverDataDock::SFrame kFrame = {"CSelkaSolverDataDock", 785, "gridLayout", 6};

// Selka's browse buttons keep their natural width (the shared one is fixed
// at 30 pixels).
QPushButton* makeUnsizedBrowseButton(QWidget* parent, const char* name)
{
    // The parent owns the button, so it is deleted with its page and the caller only keeps a
    // pointer.
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // A flat button draws no raised border, which leaves just the icon beside the path editor.
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/Browse.png")));
    return button;
}

} // namespace

namespace Ui {

// The reference points to a constant with static lifetime, so it stays valid for as long as the
// program runs.
const CUnstructuredSolverDataDock::SFrame& CSelkaSolverDataDock::frame() const { return kFrame; }

void CSelkaSolverDataDock::setupDock(QDockWidget* dock) { CUnstructuredSolverDataDock::setupDock(dock, kFrame); }

// The order in which pages are added fixes the tool-box indices that retranslateUi uses for the
// titles: 0 flow condition, 1 physical model, 2 numerical scheme, 3 turbulence, 4 steps, 5 CFL, 6
// gas. A page inserted in between shifts the later ones, and their setItemText calls have to
// change with it. Members are assigned as the widgets are made, so this runs once for a form
// object.
void CSelkaSolverDataDock::setupPages(QDockWidget* dock)
{
    auto* closeBox = named(new QHBoxLayout(), "horizontalLayout");
    closeRow = closeBox;
    // The namespace has to be written out because the member of the same name hides the function
    // inside this class. One spacer on each side of the button shares the spare width and keeps
    // the button centred.
    horizontalSpacer = solverdockform::horizontalSpacer();
    closeBox->addItem(horizontalSpacer);
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    closeBox->addWidget(m_pCloseB);
    horizontalSpacer_2 = solverdockform::horizontalSpacer();
    closeBox->addItem(horizontalSpacer_2);
    // The close row takes row 1 now, and the tool box joins it in row 0 once its pages are built.
    // The grid position decides what is on top, not the order of the calls.
    contentsLayout->addLayout(closeBox, 1, 0);
    setupToolBox();

    // Page 0: flow condition.
    QWidget* p = m_pFlowConditionPage = makePage("m_pFlowConditionPage");
    // The members are called flowPageLayout and flowLayout, but the objects carry the names
    // gridLayout_2 and gridLayout_3. A lookup by object name has to use the latter.
    flowPageLayout = named(new QGridLayout(p), "gridLayout_2");
    flowLayout = named(new QGridLayout(), "gridLayout_3");
    // Each entry creates a widget, stores it in its member and gives row, column and, where
    // needed, row and column span: 0, 0, 1, 2 puts the "Enter:" label in row 0 across columns 0
    // and 1. A braced list is evaluated from left to right, so widgets are created in the order
    // written. The two radio buttons share the parent p, which makes them exclusive by Qt's
    // default: checking the one at row 8 clears the one at row 10.
    placeCells(flowLayout, {
        {m_pFlowEntryT = makeLabel(p, "m_pFlowEntryT"), 0, 0, 1, 2},
        {m_pFlowEntryCB = makeCombo(p, "m_pFlowEntryCB", 4), 0, 2},
        {m_pMachT = makeLabel(p, "m_pMachT"), 1, 1}, {m_pMachE = makeReal(p, "m_pMachE"), 1, 2},
        {m_pVelocityT = makeLabel(p, "m_pVelocityT"), 2, 1}, {m_pVelocityE = makeReal(p, "m_pVelocityE"), 2, 2},
        {m_pAlphaT = makeLabel(p, "m_pAlphaT"), 3, 1}, {m_pAlphaE = makeReal(p, "m_pAlphaE"), 3, 2},
        {m_pBetaT = makeLabel(p, "m_pBetaT"), 4, 1}, {m_pBetaE = makeReal(p, "m_pBetaE"), 4, 2},
        {m_pUT = makeLabel(p, "m_pUT"), 5, 1}, {m_pUE = makeReal(p, "m_pUE"), 5, 2},
        {m_pVT = makeLabel(p, "m_pVT"), 6, 1}, {m_pVE = makeReal(p, "m_pVE"), 6, 2},
        {m_pWT = makeLabel(p, "m_pWT"), 7, 1}, {m_pWE = makeReal(p, "m_pWE"), 7, 2},
        {m_pPressureCB = named(new QRadioButton(p), "m_pPressureCB"), 8, 0},
        {m_pPressureT = makeLabel(p, "m_pPressureT"), 8, 1}, {m_pPressureE = makeReal(p, "m_pPressureE"), 8, 2},
        {m_pTemperatureT = makeLabel(p, "m_pTemperatureT"), 9, 1},
        {m_pTemperatureE = makeReal(p, "m_pTemperatureE"), 9, 2},
        {m_pISACB = named(new QRadioButton(p), "m_pISACB"), 10, 0},
        {m_pHeightT = makeLabel(p, "m_pHeightT"), 10, 1}, {m_pHeightE = makeReal(p, "m_pHeightE"), 10, 2},
        {m_pAtmosphereT = makeLabel(p, "m_pAtmosphereT"), 11, 1},
        {m_pAtmosphereE = makeSpin(p, "m_pAtmosphereE", -100, 100), 11, 2},
    });
    // Working on a copy of the label's own font changes the weight alone and keeps its family and
    // size.
    QFont bold = m_pFlowEntryT->font();
    bold.setBold(true);
    m_pFlowEntryT->setFont(bold);
    // The value lies inside the range of -100 to 100 given when the spin box was made; a value
    // outside it would be clamped to the nearer end.
    m_pAtmosphereE->setValue(15);
    addFlowPage();

    // Page 1: physical model.
    p = m_pPhysicalModelPage = makePage("m_pPhysicalModelPage");
    gridLayout_4 = named(new QGridLayout(p), "gridLayout_4");
    // Column 1 keeps a stretch of 0, so spare width goes to the label column and the combo boxes
    // stay near their natural width.
    gridLayout_4->setColumnStretch(0, 1);
    placeCells(gridLayout_4, {
        {m_pEOST = makeLabel(p, "m_pEOST"), 0, 0}, {m_pEOSCB = makeCombo(p, "m_pEOSCB"), 0, 1},
        {m_pFlowRegimeT = makeLabel(p, "m_pFlowRegimeT"), 1, 0},
        {m_pFlowRegimeCB = makeCombo(p, "m_pFlowRegimeCB", 3), 1, 1},
        {m_pLowMachT = makeLabel(p, "m_pLowMachT"), 2, 0}, {m_pLowMachCB = makeCombo(p, "m_pLowMachCB", 2), 2, 1},
    });
    horizontalLayout_2 = named(new QHBoxLayout(), "horizontalLayout_2");
    m_pExternalAccelerationT = makeLabel(p, "m_pExternalAccelerationT");
    horizontalLayout_2->addWidget(m_pExternalAccelerationT);
    // A row of this table holds the addresses of the member pointers, so the loop can fill the
    // members themselves while it builds the three columns alike.
    struct Pair { QVBoxLayout** layout; const char* layoutName; QLabel** label; const char* labelName; QLineEdit** edit; const char* editName; };
    const Pair accelerations[] = {
        {&verticalLayout, "verticalLayout", &m_pExternalAccelerationXT, "m_pExternalAccelerationXT", &m_pExternalAccelerationXE, "m_pExternalAccelerationXE"},
        {&verticalLayout_2, "verticalLayout_2", &m_pExternalAccelerationYT, "m_pExternalAccelerationYT", &m_pExternalAccelerationYE, "m_pExternalAccelerationYE"},
        {&verticalLayout_3, "verticalLayout_3", &m_pExternalAccelerationZT, "m_pExternalAccelerationZT", &m_pExternalAccelerationZE, "m_pExternalAccelerationZE"},
    };
    // Each pass makes one column with a centred heading above its editor. The first pass writes
    // verticalLayout, m_pExternalAccelerationXT and m_pExternalAccelerationXE; the next two do the
    // same for Y and Z.
    for (const Pair& a : accelerations) {
        *a.layout = named(new QVBoxLayout(), a.layoutName);
        *a.label = makeLabel(p, a.labelName);
        (*a.label)->setAlignment(Qt::AlignHCenter);
        (*a.layout)->addWidget(*a.label);
        *a.edit = named(new QLineEdit(p), a.editName);
        (*a.layout)->addWidget(*a.edit);
        // The column layout was made without a parent, and addLayout hands it to the row. The
        // columns therefore stand in table order: X, Y, Z, to the right of the common label.
        horizontalLayout_2->addLayout(*a.layout);
    }
    // The row spans both columns of the page grid, so the label and three editors are not squeezed
    // into the width of one column.
    gridLayout_4->addLayout(horizontalLayout_2, 3, 0, 1, 2);
    // The spacer in the last row takes up the spare height and so keeps the rows above it together
    // at the top of the page. The other pages built here with a closing spacer rely on the same
    // effect.
    verticalSpacer_2 = solverdockform::verticalSpacer();
    gridLayout_4->addItem(verticalSpacer_2, 4, 0);
    addPage(p, ":/Icons/atom.png");

    // Page 2: numerical scheme.
    p = m_pNumericalSchemePage = makePage("m_pNumericalSchemePage");
    gridLayout_5 = named(new QGridLayout(p), "gridLayout_5");
    // Equal stretch in both columns divides spare width evenly between labels and editors, unlike
    // the physical-model page, where the labels take it.
    gridLayout_5->setColumnStretch(0, 1);
    gridLayout_5->setColumnStretch(1, 1);
    placeCells(gridLayout_5, {
        {m_pTimeMarchingT = makeLabel(p, "m_pTimeMarchingT"), 0, 0},
        {m_pTimeMarchingCB = makeCombo(p, "m_pTimeMarchingCB"), 0, 1},
        {m_pMethodT = makeLabel(p, "m_pMethodT"), 1, 0}, {m_pMethodCB = makeCombo(p, "m_pMethodCB"), 1, 1},
        {m_pImplicitMultiStageT = makeLabel(p, "m_pImplicitMultiStageT"), 2, 0},
        {m_pImplicitMultiStageCB = makeCombo(p, "m_pImplicitMultiStageCB"), 2, 1},
        {m_pExplicitMultiStageT = makeLabel(p, "m_pExplicitMultiStageT"), 3, 0},
        {m_pExplicitMultiStageCB = makeCombo(p, "m_pExplicitMultiStageCB"), 3, 1},
        {m_pSpatialOrderT = makeLabel(p, "m_pSpatialOrderT"), 4, 0},
        {m_pSpatialOrderCB = makeCombo(p, "m_pSpatialOrderCB"), 4, 1},
        {m_pLimiterT = makeLabel(p, "m_pLimiterT"), 5, 0}, {m_pLimiterCB = makeCombo(p, "m_pLimiterCB"), 5, 1},
        {m_pLimiterParameterT = makeLabel(p, "m_pLimiterParameterT"), 6, 0},
        {m_pLimiterParameterE = makeReal(p, "m_pLimiterParameterE"), 6, 1},
        {m_pConvectionFluxT = makeLabel(p, "m_pConvectionFluxT"), 7, 0},
        {m_pConvectionFluxCB = makeCombo(p, "m_pConvectionFluxCB"), 7, 1},
        {m_pConvectionJacobianT = makeLabel(p, "m_pConvectionJacobianT"), 8, 0},
        {m_pConvectionJacobianCB = makeCombo(p, "m_pConvectionJacobianCB"), 8, 1},
        {m_pCellGradientEstimationT = makeLabel(p, "m_pCellGradientEstimationT"), 9, 0},
        {m_pCellGradientEstimationCB = makeCombo(p, "m_pCellGradientEstimationCB"), 9, 1},
        {m_pFaceGradientEstimationT = makeLabel(p, "m_pFaceGradientEstimationT"), 10, 0},
        {m_pFaceGradientEstimationCB = makeCombo(p, "m_pFaceGradientEstimationCB"), 10, 1},
        {m_pUnderRelaxationT = makeLabel(p, "m_pUnderRelaxationT"), 11, 0},
        {m_pUnderRelaxationE = named(new QDoubleSpinBox(p), "m_pUnderRelaxationE"), 11, 1},
        {m_pSweepsT = makeLabel(p, "m_pSweepsT"), 12, 0}, {m_pSweepsE = makeSpin(p, "m_pSweepsE", 0, 100), 12, 1},
        {m_pWallDistanceEstimationT = makeLabel(p, "m_pWallDistanceEstimationT"), 13, 0},
        {m_pWallDistanceEstimationCB = makeCombo(p, "m_pWallDistanceEstimationCB"), 13, 1},
    });
    // A QDoubleSpinBox starts with a minimum of 0, so the range becomes 0 to 1 and ten steps of
    // 0.1 cross it. The minimum matters beyond the range, because retranslateUi gives it a text of
    // its own.
    m_pUnderRelaxationE->setMaximum(1.0);
    m_pUnderRelaxationE->setSingleStep(0.1);
    m_pWallDistanceEstimationCB->setEditable(false);
    verticalSpacer_3 = solverdockform::verticalSpacer();
    gridLayout_5->addItem(verticalSpacer_3, 14, 0);
    addPage(p, ":/Icons/sum.ico");

    // Page 3: turbulence model.
    p = m_pTurbulenceModelPage = makePage("m_pTurbulenceModelPage");
    gridLayout_6 = named(new QGridLayout(p), "gridLayout_6");
    gridLayout_6->setColumnStretch(0, 1);
    gridLayout_6->setColumnStretch(1, 1);
    placeCells(gridLayout_6, {
        {m_pTurbModelT = makeLabel(p, "m_pTurbModelT"), 0, 0}, {m_pTurbModelCB = makeCombo(p, "m_pTurbModelCB"), 0, 1},
        {m_pWallFuncT = makeLabel(p, "m_pWallFuncT"), 1, 0}, {m_pWallFuncCB = makeCombo(p, "m_pWallFuncCB"), 1, 1},
        {m_pTurbOrderT = makeLabel(p, "m_pTurbOrderT"), 2, 0}, {m_pTurbOrderCB = makeCombo(p, "m_pTurbOrderCB"), 2, 1},
        {m_pTurbViscosityT = makeLabel(p, "m_pTurbViscosityT"), 3, 0},
        {m_pTurbViscosityE = makeReal(p, "m_pTurbViscosityE"), 3, 1},
        {m_pTurbIntensityT = makeLabel(p, "m_pTurbIntensityT"), 4, 0},
        {m_pTurbIntensityE = makeSpin(p, "m_pTurbIntensityE", -1, 100), 4, 1},
    });
    // -1 is the minimum of the range and is shown as "Default". Starting there leaves 0 percent
    // free as a real value; with a minimum of 0 the two could not be told apart.
    m_pTurbIntensityE->setValue(-1);
    verticalSpacer_4 = solverdockform::verticalSpacer();
    gridLayout_6->addItem(verticalSpacer_4, 5, 0);
    addPage(p, ":/Icons/turbulence.png");

    // Page 4: steps and iterations.
    setupStepsPage(m_pToolBox, {"gridLayout_7", 1, false});

    // Page 5: CFL.
    p = m_pCFLPage = makePage("m_pCFLPage");
    gridLayout_8 = named(new QGridLayout(p), "gridLayout_8");
    // The fields go into an inner grid, while the outer one holds only that grid in row 0 and a
    // spacer in row 1. Row numbers of the fields can therefore change without moving the spacer.
    gridLayout_9 = named(new QGridLayout(), "gridLayout_9");
    // The two CFL headings span all three columns, and their fields begin in column 1, which
    // indents them below the heading. Mean flow uses rows 1 to 5 and turbulence rows 6 to 10 in
    // the same pattern. The growth-step boxes start at 1, so a growth over zero steps cannot be
    // entered.
    placeCells(gridLayout_9, {
        {m_pCFLPresetT = makeLabel(p, "m_pCFLPresetT"), 0, 0, 1, 2},
        {m_pCFLPresetCB = makeCombo(p, "m_pCFLPresetCB", 4), 0, 2},
        {m_pMFCFLT = makeLabel(p, "m_pMFCFLT"), 1, 0, 1, 3},
        {m_pInitialMFCFLT = makeLabel(p, "m_pInitialMFCFLT"), 2, 1},
        {m_pInitialMFCFLE = makeReal(p, "m_pInitialMFCFLE"), 2, 2},
        {m_pFinalMFCFLT = makeLabel(p, "m_pFinalMFCFLT"), 3, 1}, {m_pFinalMFCFLE = makeReal(p, "m_pFinalMFCFLE"), 3, 2},
        {m_pMFCFLGrowthMethodT = makeLabel(p, "m_pMFCFLGrowthMethodT"), 4, 1},
        {m_pMFCFLGrowthMethodCB = makeCombo(p, "m_pMFCFLGrowthMethodCB", 3), 4, 2},
        {m_pMFCFLGrowthStepsT = makeLabel(p, "m_pMFCFLGrowthStepsT"), 5, 1},
        {m_pMFCFLGrowthStepsE = makeSpin(p, "m_pMFCFLGrowthStepsE", 1, 100000), 5, 2},
        {m_pTurbCFLT = makeLabel(p, "m_pTurbCFLT"), 6, 0, 1, 3},
        {m_pInitialTurbCFLT = makeLabel(p, "m_pInitialTurbCFLT"), 7, 1},
        {m_pInitialTurbCFLE = makeReal(p, "m_pInitialTurbCFLE"), 7, 2},
        {m_pFinalTurbCFLT = makeLabel(p, "m_pFinalTurbCFLT"), 8, 1},
        {m_pFinalTurbCFLE = makeReal(p, "m_pFinalTurbCFLE"), 8, 2},
        {label_13 = makeLabel(p, "label_13"), 9, 0},
        {m_pTurbCFLGrowthMethodT = makeLabel(p, "m_pTurbCFLGrowthMethodT"), 9, 1},
        {m_pTurbCFLGrowthMethodCB = makeCombo(p, "m_pTurbCFLGrowthMethodCB", 3), 9, 2},
        {m_pTurbCFLGrowthStepsT = makeLabel(p, "m_pTurbCFLGrowthStepsT"), 10, 1},
        {m_pTurbCFLGrowthStepsE = makeSpin(p, "m_pTurbCFLGrowthStepsE", 1, 100000), 10, 2},
        {m_pTimeStepReductionT = makeLabel(p, "m_pTimeStepReductionT"), 11, 0, 1, 2},
        {m_pTimeStepReductionE = makeSpin(p, "m_pTimeStepReductionE", 0, 99), 11, 2},
    });
    // The value has to be set after the range is known; with 0 to 99 it is kept as given.
    m_pTimeStepReductionE->setValue(4);
    gridLayout_8->addLayout(gridLayout_9, 0, 0);
    verticalSpacer_6 = solverdockform::verticalSpacer();
    gridLayout_8->addItem(verticalSpacer_6, 1, 0);
    addPage(p, ":/Icons/cfl.png");

    // Page 6: multi component gas.
    p = MultiComponentGas = makePage("MultiComponentGas");
    // The page is a vertical stack, and the order of the add calls is the order on screen: the
    // model and database grid, the tabulation grid, the components table, then the row of buttons
    // for that table.
    verticalLayout_4 = named(new QVBoxLayout(p), "verticalLayout_4");
    gridLayout_10 = named(new QGridLayout(), "gridLayout_10");
    // Labels use column 0 and editors column 2. Rows 0 to 5 are placed here; the database and path
    // rows follow in the loop below, from row 6 to row 11, and the table checkbox takes row 12.
    placeCells(gridLayout_10, {
        {m_pThermodynamicsModelT = makeLabel(p, "m_pThermodynamicsModelT"), 0, 0},
        {m_pThermodynamicsModelCB = makeCombo(p, "m_pThermodynamicsModelCB", 2), 0, 2},
        {m_pTransportModelT = makeLabel(p, "m_pTransportModelT"), 1, 0},
        {m_pTransportModelCB = makeCombo(p, "m_pTransportModelCB", 2), 1, 2},
        {label = makeLabel(p, "label"), 2, 0}, {m_pViscousModelCB = makeCombo(p, "m_pViscousModelCB", 1), 2, 2},
        {m_pKineticsModelT = makeLabel(p, "m_pKineticsModelT"), 3, 0},
        {m_pKineticsModelCB = makeCombo(p, "m_pKineticsModelCB"), 3, 2},
        {m_pTurbulentSchmidtT = makeLabel(p, "m_pTurbulentSchmidtT"), 4, 0},
        {m_pTurbulentSchmidtE = makeReal(p, "m_pTurbulentSchmidtE"), 4, 2},
        {m_pSchmidtT = makeLabel(p, "m_pSchmidtT"), 5, 0}, {m_pSchmidtE = makeReal(p, "m_pSchmidtE"), 5, 2},
    });
    // As with the accelerations, the table stores addresses of members so that one loop can assign
    // them. The row number is stored too, because the rows are not consecutive.
    struct PathRow { int row; QLabel** label; const char* labelName; QGridLayout** grid; const char* gridName;
                     QLineEdit** edit; const char* editName; QPushButton** button; const char* buttonName; };
    // Row 9 has no entry because it holds a combo box instead of a path editor with a browse
    // button; the loop adds it separately.
    const PathRow pathRows[] = {
        {6, &m_pMCGPresetT_2, "m_pMCGPresetT_2", &gridLayout_11, "gridLayout_11", &m_pTransportDatabaseE, "m_pTransportDatabaseE", &m_pTransportDatabaseB, "m_pTransportDatabaseB"},
        {7, &m_pReactionsFileT_2, "m_pReactionsFileT_2", &gridLayout_12, "gridLayout_12", &m_pThermoDatabaseE, "m_pThermoDatabaseE", &m_pThermoDatabaseB, "m_pThermoDatabaseB"},
        {8, &m_pReactionDatabaseT, "m_pReactionDatabaseT", &gridLayout_13, "gridLayout_13", &m_pReactionDatabaseE, "m_pReactionDatabaseE", &m_pReactionDatabaseB, "m_pReactionDatabaseB"},
        {10, &m_pCanteraDBFileT, "m_pCanteraDBFileT", &gridLayout_14, "gridLayout_14", &m_pCanteraDBFileE, "m_pCanteraDBFileE", &m_pCanteraDBFileB, "m_pCanteraDBFileB"},
        {11, &m_pKestalDBPathT_2, "m_pKestalDBPathT_2", &gridLayout_15, "gridLayout_15", &m_pTablePathE, "m_pTablePathE", &m_pTablePathB, "m_pTablePathB"},
    };
    for (const PathRow& r : pathRows) {
        // The combo row is made when the loop reaches row 10, just before that row's own widgets.
        // The creation order is then 6, 7, 8, 9, 10, 11, the same as on screen, and creation order
        // is what Qt uses for the Tab key unless it is told otherwise. If the row number in the
        // table changes, this test must change too, or the combo box is never created and
        // retranslateUi uses a null label.
        if (r.row == 10) {
            placeCells(gridLayout_10, {{m_pReverseReactionsT = makeLabel(p, "m_pReverseReactionsT"), 9, 0},
                                       {m_pReverseReactionsCB = makeCombo(p, "m_pReverseReactionsCB"), 9, 2}});
        }
        *r.label = makeLabel(p, r.labelName);
        gridLayout_10->addWidget(*r.label, r.row, 0);
        *r.grid = named(new QGridLayout(), r.gridName);
        *r.edit = named(new QLineEdit(p), r.editName);
        (*r.grid)->addWidget(*r.edit, 0, 0);
        *r.button = makeUnsizedBrowseButton(p, r.buttonName);
        (*r.grid)->addWidget(*r.button, 0, 1);
        // The editor and its button share a small grid in column 2, so both line up with the combo
        // boxes above while the editor gives up only the width of the button.
        gridLayout_10->addLayout(*r.grid, r.row, 2);
    }
    m_pTabulateCB = named(new QCheckBox(p), "m_pTabulateCB");
    // The checkbox closes this grid in row 12. The limits for the table stand in a separate grid
    // below, whose column widths are independent of this one.
    gridLayout_10->addWidget(m_pTabulateCB, 12, 0);
    verticalLayout_4->addLayout(gridLayout_10);
    gridLayout_16 = named(new QGridLayout(), "gridLayout_16");
    // Row 0 holds the column headings over columns 1 to 3, and rows 1 and 2 hold the pressure and
    // temperature limits with their row labels in column 0. For example, m_pTabulateTMaxE at row
    // 2, column 2 is the maximum temperature. Rows 3 and 4 hold nothing, and the distribution
    // choice and two checkboxes follow from row 5.
    placeCells(gridLayout_16, {
        {m_pTabulatePMinT = makeLabel(p, "m_pTabulatePMinT"), 0, 1},
        {m_pTabulatePMaxT = makeLabel(p, "m_pTabulatePMaxT"), 0, 2},
        {m_pTabulateNumberOfPointsT = makeLabel(p, "m_pTabulateNumberOfPointsT"), 0, 3},
        {m_pTabulatePressureT = makeLabel(p, "m_pTabulatePressureT"), 1, 0},
        {m_pTabulatePMinE = named(new QLineEdit(p), "m_pTabulatePMinE"), 1, 1},
        {m_pTabulatePMaxE = named(new QLineEdit(p), "m_pTabulatePMaxE"), 1, 2},
        {m_pTabulatePNumberOfPointsE = named(new QLineEdit(p), "m_pTabulatePNumberOfPointsE"), 1, 3},
        {m_pTabulateTemperatureT = makeLabel(p, "m_pTabulateTemperatureT"), 2, 0},
        {m_pTabulateTMinE = named(new QLineEdit(p), "m_pTabulateTMinE"), 2, 1},
        {m_pTabulateTMaxE = named(new QLineEdit(p), "m_pTabulateTMaxE"), 2, 2},
        {m_pTabulateTNumberOfPointsE = named(new QLineEdit(p), "m_pTabulateTNumberOfPointsE"), 2, 3},
        {m_pTabulationResolutionT_2 = makeLabel(p, "m_pTabulationResolutionT_2"), 5, 0},
        {m_pDistributionTypeCB = makeCombo(p, "m_pDistributionTypeCB", 3), 5, 1},
        {m_pKineticsTimeSplitCB = named(new QCheckBox(p), "m_pKineticsTimeSplitCB"), 6, 0},
        {m_pMolarFractionsCB = named(new QCheckBox(p), "m_pMolarFractionsCB"), 7, 0},
    });
    verticalLayout_4->addLayout(gridLayout_16);
    m_pComponentsTable = named(new CTableWidget(p), "m_pComponentsTable");
    // The columns must exist before their header items are set, since QTableWidget accepts a
    // header item only for an existing column.
    m_pComponentsTable->setColumnCount(2);
    // A new table has no header items, and horizontalHeaderItem would return null. Creating both
    // here lets retranslateUi write their texts without a test; the table owns them from now on.
    m_pComponentsTable->setHorizontalHeaderItem(0, new QTableWidgetItem());
    m_pComponentsTable->setHorizontalHeaderItem(1, new QTableWidgetItem());
    m_pComponentsTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The height of 350 pixels keeps several components visible even when the page is low. The
    // width of 0 sets no lower limit, so the dock can still be made narrow.
    m_pComponentsTable->setMinimumSize(QSize(0, 350));
    // The contents influence the table's size hint at its first show only, so components added
    // later do not make the page grow.
    m_pComponentsTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    // Clicking either cell selects the whole row, so a species and its fraction are picked
    // together.
    m_pComponentsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pComponentsTable->horizontalHeader()->setDefaultSectionSize(105);
    // The last column takes what the first leaves: in a viewport 400 pixels wide, Species starts
    // at 105 and Fraction gets the remaining 295.
    m_pComponentsTable->horizontalHeader()->setStretchLastSection(true);
    verticalLayout_4->addWidget(m_pComponentsTable);
    horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    // A single spacer at the left pushes the three buttons to the right edge, in contrast to the
    // close row, which has one on each side.
    horizontalSpacer_3 = solverdockform::horizontalSpacer();
    horizontalLayout_3->addItem(horizontalSpacer_3);
    m_pSetDefaultFractionB = named(new QPushButton(p), "m_pSetDefaultFractionB");
    horizontalLayout_3->addWidget(m_pSetDefaultFractionB);
    m_pRemoveComponentB = makeIconButton(p, "m_pRemoveComponentB", ":/Icons/201-minus.png");
    horizontalLayout_3->addWidget(m_pRemoveComponentB);
    m_pAddComponentB = makeIconButton(p, "m_pAddComponentB", ":/Icons/200-add.png");
    horizontalLayout_3->addWidget(m_pAddComponentB);
    verticalLayout_4->addLayout(horizontalLayout_3);
    addPage(p, ":/Icons/flask.png");

    // Pages 7 and on: output, table and log files, reference values.
    setupClosingPages({"gridLayout_17", "gridLayout_18", "gridLayout_19", "gridLayout_20"},
                      {"gridLayout_21", "gridLayout_22", "gridLayout_23", "gridLayout_24"},
                      {"gridLayout_25", "gridLayout_26", "gridLayout_27", "gridLayout_28"}, "gridLayout_29");
    // Selka's Y and Z headings are centred across only.
    m_pTableYT->setAlignment(Qt::AlignHCenter);
    m_pTableZT->setAlignment(Qt::AlignHCenter);

    contentsLayout->addWidget(m_pToolBox, 0, 0);

    // Clear buttons the editors own.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_pLimiterParameterE), static_cast<QLineEdit*>(m_pTurbViscosityE),
                            m_pSaveDirectoryE, static_cast<QLineEdit*>(m_pTurbulentSchmidtE),
                            static_cast<QLineEdit*>(m_pSchmidtE), m_pCanteraDBFileE, m_pTablePathE})
        edit->setClearButtonEnabled(true);

    // Keyboard order, page by page.
    QVector<QWidget*> chain = {
        m_pFlowEntryCB, m_pMachE, m_pVelocityE, m_pAlphaE, m_pBetaE, m_pUE, m_pVE, m_pWE, m_pPressureCB,
        m_pPressureE, m_pTemperatureE, m_pISACB, m_pHeightE, m_pAtmosphereE,
        m_pEOSCB, m_pFlowRegimeCB, m_pLowMachCB,
        m_pTimeMarchingCB, m_pMethodCB, m_pImplicitMultiStageCB, m_pSpatialOrderCB, m_pLimiterCB,
        m_pLimiterParameterE, m_pConvectionFluxCB, m_pConvectionJacobianCB, m_pCellGradientEstimationCB,
        m_pFaceGradientEstimationCB, m_pUnderRelaxationE, m_pSweepsE,
        m_pTurbModelCB, m_pWallFuncCB, m_pTurbOrderCB, m_pTurbViscosityE, m_pTurbIntensityE,
    };
    // The chain so far ends with the turbulence page at index 3. The steps editors come from the
    // base and go in here, before those of the CFL page, so that Tab follows the page order.
    chain += stepsTabChain();
    chain += QVector<QWidget*>{
        m_pCFLPresetCB, m_pInitialMFCFLE, m_pFinalMFCFLE, m_pMFCFLGrowthMethodCB, m_pMFCFLGrowthStepsE,
        m_pInitialTurbCFLE, m_pFinalTurbCFLE, m_pTurbCFLGrowthMethodCB, m_pTurbCFLGrowthStepsE,
        m_pTimeStepReductionE,
    };
    // The editors of the shared closing pages go last, because those pages stand at the end of the
    // tool box.
    chain += closingTabChain();
    // The chain holds copies of the pointers, so it can be applied only after all the widgets in
    // it have been created and stored in their members.
    setTabChain(chain);

    // The contents go to the dock only when their layout is in place; Qt requires this order,
    // since otherwise the widget may not become visible. The dock then owns the contents and,
    // through them, the pages.
    dock->setWidget(dockWidgetContents);
    // Index -1 means that no entry is chosen, whereas 0 would mean the first one.
    m_pWallDistanceEstimationCB->setCurrentIndex(-1);
}

// Creates no widgets and only sets texts on existing ones, so it can run again when the language
// changes, but never before setupPages has filled the members.
void CSelkaSolverDataDock::retranslateUi(QDockWidget* dock)
{
    // Both words are translated anew on each call, so a change of language reaches them. "Not Set"
    // is used for the initial and final CFL values, "Default" for the other placeholders and for
    // the lowest value of some spin boxes.
    const QString byDefault = tr("Default");
    const QString notSet = tr("Not Set");

    // The shared texts come first, so wherever Selka sets a text on the same widget below, Selka's
    // is the one that stays.
    retranslateSharedPages(dock);

    m_pFlowEntryT->setText(tr("Enter:"));
    // The number of texts equals the entry count passed to makeCombo in setupPages, here 4. The
    // same holds for the other combo boxes filled in this function, so an entry added to one needs
    // its count raised as well.
    setEntries(m_pFlowEntryCB, {"Mach", "Velocity TAS", "Velocity CAS", "UVW"});
    m_pMachT->setText(tr("Mach"));
    m_pVelocityT->setText(tr("Velocity [m/sec]"));
    m_pAlphaT->setText(tr("Alpha [deg]"));
    m_pBetaT->setText(tr("Beta [deg]"));
    m_pUT->setText(tr("U [m/sec]"));
    m_pVT->setText(tr("V [m/sec]"));
    m_pWT->setText(tr("W [m/sec]"));
    // The button stays without text because the label in the next column already names the choice;
    // the same goes for the ISA button.
    m_pPressureCB->setText(QString());
    m_pPressureT->setText(tr("Pressure [Pa]"));
    m_pTemperatureT->setText(tr("Temperature [K]"));
    m_pISACB->setText(QString());
    m_pHeightT->setText(tr("Height [m]"));
    m_pAtmosphereT->setText(tr("Atmosphere"));
    m_pAtmosphereE->setPrefix(tr("ISA "));
    // The two octal bytes are the UTF-8 form of the degree sign, which tr reads as one character.
    // With the prefix above, the starting value 15 is displayed as "ISA 15°".
    m_pAtmosphereE->setSuffix(tr("\302\260"));
    m_pToolBox->setItemText(0, tr("Flow Condition"));

    m_pEOST->setText(tr("Equation Of State"));
    m_pFlowRegimeT->setText(tr("Flow Regime"));
    setEntries(m_pFlowRegimeCB, {"Inviscid", "Laminar", "Turbulent"});
    m_pLowMachT->setText(tr("Low Mach"));
    setEntries(m_pLowMachCB, {"No", "Yes"});
    m_pExternalAccelerationT->setText(tr("External Acceleration (body force) [m/s^2]"));
    m_pExternalAccelerationXT->setText(tr("X"));
    m_pExternalAccelerationYT->setText(tr("Y"));
    m_pExternalAccelerationZT->setText(tr("Z"));
    // A placeholder is visible only while the editor is empty and is not part of its text, so code
    // that reads the field gets an empty string, not the word.
    m_pExternalAccelerationXE->setPlaceholderText(byDefault);
    m_pExternalAccelerationYE->setPlaceholderText(byDefault);
    m_pExternalAccelerationZE->setPlaceholderText(byDefault);
    m_pToolBox->setItemText(1, tr("Physical Model"));

    // The combo boxes of this page were created without an entry count, and only their labels are
    // set here; this function gives them no entries.
    m_pTimeMarchingT->setText(tr("Time Marching"));
    m_pMethodT->setText(tr("Method"));
    m_pImplicitMultiStageT->setText(tr("Implicit Multi-Stage"));
    m_pExplicitMultiStageT->setText(tr("explicit Multi-Stage"));
    m_pSpatialOrderT->setText(tr("Spatial Order"));
    m_pLimiterT->setText(tr("Limiter"));
    m_pLimiterParameterT->setText(tr("Limiter Parameter"));
    m_pLimiterParameterE->setPlaceholderText(byDefault);
    m_pConvectionFluxT->setText(tr("Convection Flux"));
    m_pConvectionJacobianT->setText(tr("Convection Jacobian"));
    m_pCellGradientEstimationT->setText(tr("Cell Gradient Estimation"));
    m_pFaceGradientEstimationT->setText(tr("Face Gradient Estimation"));
    m_pUnderRelaxationT->setText(tr("Relaxation"));
    // A spin box shows its special text in place of the number at its minimum. Relaxation and
    // sweeps both start at 0, so a value of 0 reads "Default" and cannot also be shown as a
    // number.
    m_pUnderRelaxationE->setSpecialValueText(byDefault);
    m_pSweepsT->setText(tr("Sweeps"));
    m_pSweepsE->setSpecialValueText(byDefault);
    m_pWallDistanceEstimationT->setText(tr(" Wall Distance Estimation"));
    m_pToolBox->setItemText(2, tr("Numerical Scheme"));

    m_pTurbModelT->setText(tr("Turbulence Model"));
    m_pWallFuncT->setText(tr("Wall Function"));
    m_pTurbOrderT->setText(tr("Turbulence Order"));
    m_pTurbViscosityT->setText(tr("Turbulence Viscosity Ratio"));
    m_pTurbViscosityE->setPlaceholderText(byDefault);
    m_pTurbIntensityT->setText(tr("Turbulence Intensity"));
    // The minimum here is -1, so -1 reads "Default" while 0 is shown as "0%". The special text
    // replaces the suffix too.
    m_pTurbIntensityE->setSpecialValueText(byDefault);
    m_pTurbIntensityE->setSuffix(tr("%"));
    m_pToolBox->setItemText(3, tr("Turbulence Model"));

    m_pCFLPresetT->setText(tr("CFL Preset"));
    setEntries(m_pCFLPresetCB, {"Stable", "Balanced", "Fast", "Custom"});
    m_pMFCFLT->setText(tr("Mean Flow CFL"));
    m_pInitialMFCFLT->setText(tr("Initial CFL"));
    m_pInitialMFCFLE->setPlaceholderText(notSet);
    m_pFinalMFCFLT->setText(tr("Final CFL"));
    m_pFinalMFCFLE->setPlaceholderText(notSet);
    m_pMFCFLGrowthMethodT->setText(tr("Growth Method"));
    setEntries(m_pMFCFLGrowthMethodCB, {"Linear", "Exponential", "Tangential"});
    m_pMFCFLGrowthStepsT->setText(tr("Growth Steps"));
    m_pTurbCFLT->setText(tr("Turbulence CFL"));
    m_pInitialTurbCFLT->setText(tr("Initial CFL"));
    m_pInitialTurbCFLE->setPlaceholderText(notSet);
    m_pFinalTurbCFLT->setText(tr("Final CFL"));
    m_pFinalTurbCFLE->setPlaceholderText(notSet);
    // This label only fills column 0 beside the turbulence growth method and carries no wording.
    label_13->setText(QString());
    m_pTurbCFLGrowthMethodT->setText(tr("Growth Method"));
    setEntries(m_pTurbCFLGrowthMethodCB, {"Linear", "Exponential", "Tangential"});
    m_pTurbCFLGrowthStepsT->setText(tr("Growth Steps"));
    m_pTimeStepReductionT->setText(tr("Time Step Reduction"));
    // Index 4 is passed over because the steps page comes from the shared base; this function
    // titles only the pages that setupPages builds itself.
    m_pToolBox->setItemText(5, tr("CFL"));

    m_pThermodynamicsModelT->setText(tr("Thermodynamics Model"));
    setEntries(m_pThermodynamicsModelCB, {"NASA", "Cantera"});
    m_pTransportModelT->setText(tr("Transport Model"));
    setEntries(m_pTransportModelCB, {"Wilke", "Cantera"});
    label->setText(tr("Viscous Model"));
    setEntries(m_pViscousModelCB, {"NASA"});
    m_pKineticsModelT->setText(tr("Kinetics Model"));
    // The line break keeps the label narrow, since its width would otherwise widen the whole label
    // column.
    m_pTurbulentSchmidtT->setText(tr("Turbulent  Schmidt\nNumber"));
    m_pTurbulentSchmidtE->setPlaceholderText(byDefault);
    m_pSchmidtT->setText(tr("Schmidt\nNumber"));
    m_pSchmidtE->setPlaceholderText(byDefault);
    // The names of some labels do not match their wording. The path table in setupPages shows
    // which editor each belongs to: this one stands beside m_pTransportDatabaseE,
    // m_pReactionsFileT_2 beside m_pThermoDatabaseE and m_pKestalDBPathT_2 beside m_pTablePathE.
    m_pMCGPresetT_2->setText(tr("Transport Database"));
    m_pReactionsFileT_2->setText(tr("Thermo Database"));
    m_pReactionDatabaseT->setText(tr("Reaction Database"));
    m_pReverseReactionsT->setText(tr("Reverse reactions"));
    m_pCanteraDBFileT->setText(tr("Cantera DB File"));
    m_pCanteraDBFileE->setPlaceholderText(byDefault);
    m_pKestalDBPathT_2->setText(tr("Table Path"));
    // An empty table path stays visibly blank, unlike the Cantera file above it, whose empty field
    // reads "Default".
    m_pTablePathE->setPlaceholderText(QString());
    for (QPushButton* b : {m_pTransportDatabaseB, m_pThermoDatabaseB, m_pReactionDatabaseB, m_pCanteraDBFileB,
                           m_pTablePathB})
        b->setText(QString());
    m_pTabulateCB->setText(tr("Create Table"));
    m_pTabulatePMinT->setText(tr("Min"));
    m_pTabulatePMaxT->setText(tr("Max"));
    m_pTabulateNumberOfPointsT->setText(tr("Number of Points"));
    m_pTabulatePressureT->setText(tr("Pressure Limits"));
    m_pTabulateTemperatureT->setText(tr("Temperature Limits"));
    for (QLineEdit* e : {m_pTabulatePMinE, m_pTabulatePMaxE, m_pTabulatePNumberOfPointsE, m_pTabulateTMinE,
                         m_pTabulateTMaxE, m_pTabulateTNumberOfPointsE})
        e->setPlaceholderText(byDefault);
    // Despite its name, this label belongs to the distribution combo box in the same grid row.
    m_pTabulationResolutionT_2->setText(tr("Distribution Type"));
    setEntries(m_pDistributionTypeCB, {"Tanh", "Linear", "Log"});
    m_pKineticsTimeSplitCB->setText(tr("Kinetics time split"));
    m_pMolarFractionsCB->setText(tr("Molar Fractions"));
    // The position must match the header item created in setupPages: 0 is the species column and 1
    // the fraction column.
    m_pComponentsTable->horizontalHeaderItem(0)->setText(tr("Species"));
    m_pComponentsTable->horizontalHeaderItem(1)->setText(tr("Fraction"));
    m_pSetDefaultFractionB->setText(tr("Set Default"));
    // The button shows an icon alone, so the tool tip is its only wording.
    m_pRemoveComponentB->setToolTip(tr("Remove component"));
    m_pRemoveComponentB->setText(QString());
    m_pAddComponentB->setToolTip(tr("Add component"));
    m_pAddComponentB->setText(QString());
    m_pToolBox->setItemText(6, tr("Multi Component Gas"));

    // These buttons belong to the shared output, table and log pages. Clearing them after
    // retranslateSharedPages ensures that they show no text here, whatever that call has set.
    for (QPushButton* b : {m_pRemoveOutputFileB, m_pAddOutputFileB, m_pAddOutputParameterB, m_pRemoveTableFileB,
                           m_pAddTableFileB, m_pAddTableParameterB, m_pRemoveLogFileB, m_pAddLogFileB,
                           m_pAddLogParameterB})
        b->setText(QString());
}

// Arranges the stop criteria, whose widgets must already exist, in Selka's own way: a bold heading
// in row 5 and the drop's label in row 6, both across two columns. The value editor is positioned
// by fixed coordinates, so a change to the rows above does not move it and its rectangle has to be
// adjusted by hand.
void CSelkaSolverDataDock::placeStopCriteria(QGridLayout* grid)
{
    QFont bold = m_pStopCriteriaT->font();
    bold.setBold(true);
    m_pStopCriteriaT->setFont(bold);
    grid->addWidget(m_pStopCriteriaT, 5, 0, 1, 2);
    grid->addWidget(m_pNSResDropT, 6, 0, 1, 2);
    // No member keeps this spacer; the grid owns it and deletes it. Row 7 is the last row used, so
    // the spare height collects below the criteria.
    grid->addItem(solverdockform::verticalSpacer(), 7, 0);
    // The drop's value stands over the page, outside the grid.
    m_pNSResDropE->setGeometry(QRect(190, 180, 141, 22));
}

CLineEdit* CSelkaSolverDataDock::makeMomentEdit(QWidget* parent, const char* name)
{
    // The explicit validator replaces the one that the other makeReal calls in this form leave at
    // its default.
    return solverdockform::makeReal(parent, name, Validator_DVector);
}

} // namespace Ui
