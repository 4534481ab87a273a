// CDravoSolverDataDock: construction, binding, the fill, the mode rules and
// the edits of the flow, numerics, steps and reference settings.
#include "modules/unstructured/dravo/dravosolverdatadock.h"

#include "core/preferences.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "modules/unstructured/common/internal/solverdockform.h"
#include "modules/unstructured/common/solverfilepages.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulationmanager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>

using namespace solverdockform;

namespace {

// foldHeatTransferPage() gives its container this object name and the simulation type slot looks
// it up by the same name, so both must use this constant or the heat-transfer rows stop following
// the mode.
const char kHeatTransferContainer[] = "m_pHeatTransferContainer";

// One entry per value, showing the display name the value stands at.
void fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names)
{
    // A value without a name still adds an item, with empty text, so that item i of the combo
    // keeps matching entry i of the value list. The slots rely on that match when they turn an
    // index back into a value.
    for (int value : values)
        combo->addItem(value >= 0 && value < names.size() ? names.at(value) : QString());
}

// The combo's item at the position, or none outside its items.
void setPosition(QComboBox* combo, qint64 position)
{
    // Index -1 leaves the combo without a selection. With three items, position 2 selects the last
    // one, while 3 or a negative position shows none.
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? int(position) : -1);
}

// The widgets of the Materials page that only an ablation case shows.
QList<QWidget*> ablationMaterialWidgets(Ui::CDravoSolverDataDock* ui)
{
    // Shown or hidden as one list by the simulation type slot. A new widget that belongs to
    // ablation materials has to be added here to follow the mode.
    return {ui->m_pMaterialCountT, ui->m_pMaterialCountE, ui->m_pCurrentMaterialCB, ui->m_pMaterialBlocksTable,
            ui->label_2,           ui->label,             ui->m_pAblationFilesTable, ui->m_pAddAblationFilesB,
            ui->m_pRemoveAblationFilesB, ui->m_pVirginTableT, ui->m_pVirginTableE, ui->m_pVirginTableB,
            ui->m_pCharTableT,     ui->m_pCharTableE,     ui->m_pCharTableB,         ui->m_pGasTableT,
            ui->m_pGasTableE,      ui->m_pGasTableB,      ui->m_pBTableT,            ui->m_pBTableE,
            ui->m_pBTableB,        ui->m_pPermVT,         ui->m_pPermVE,             ui->m_pPermCT,
            ui->m_pPermCE,         ui->m_pPorosityT,      ui->m_pPorosityE};
}

// The stored keys of the linear-solver edits: type, preconditioner,
// tolerance and iteration limit of one system.
struct SLinearSolverKeys
{
    // Completes the key prefix: "energy_eq" gives "Numerical.Ablation_energy_eq.", to which the
    // fill appends the option name.
    const char* system;
    // Pointers to members rather than to widgets, so the table can be a constant built before any
    // dock exists. The fill resolves them against its own form with ui->*.
    QLineEdit* Ui::CDravoSolverDataDock::*ksp;
    QLineEdit* Ui::CDravoSolverDataDock::*pc;
    CLineEdit* Ui::CDravoSolverDataDock::*rtol;
    CLineEdit* Ui::CDravoSolverDataDock::*maxIter;
};
// The edits are listed by hand because their names follow no common pattern: the iteration limits
// end in MaxE, IterE or MaxIterE depending on the system.
const SLinearSolverKeys kLinearSolvers[] = {
    {"decomposition", &Ui::CDravoSolverDataDock::m_pablation_decompositionKspTypeE,
     &Ui::CDravoSolverDataDock::m_pablation_decompositionPcTypeE,
     &Ui::CDravoSolverDataDock::m_pablation_decompositionRtolE,
     &Ui::CDravoSolverDataDock::m_pablation_decompositionMaxE},
    {"energy_eq", &Ui::CDravoSolverDataDock::m_pAblation_energy_eqKspTypeE,
     &Ui::CDravoSolverDataDock::m_pAblation_energy_eqPcTypeE, &Ui::CDravoSolverDataDock::m_pAblation_energy_eqRtolE,
     &Ui::CDravoSolverDataDock::m_pAblation_energy_eqIterE},
    {"gas_typeI", &Ui::CDravoSolverDataDock::m_pAblation_gas_typeIKspTypeE,
     &Ui::CDravoSolverDataDock::m_pAblation_gas_typeIPcTypeE, &Ui::CDravoSolverDataDock::m_pAblation_gas_typeIRtolE,
     &Ui::CDravoSolverDataDock::m_pAblation_gas_typeIMaxIterE},
    {"grid_movement", &Ui::CDravoSolverDataDock::m_pAblation_grid_movementKspTypeE,
     &Ui::CDravoSolverDataDock::m_pAblation_grid_movementPcTypeE,
     &Ui::CDravoSolverDataDock::m_pAblation_grid_movementRtolE,
     &Ui::CDravoSolverDataDock::m_pAblation_grid_movementMaxIterE},
};

} // namespace

// Despite the name this enables or greys the widgets; they stay visible and keep their place in
// the layout. Rules that really hide something call setVisible() themselves.
void changeVisibilityTo(bool enabled, QList<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

CDravoSolverDataDock::CDravoSolverDataDock(QWidget* parent)
    : CUnstructuredSolverDataDock(parent)
{
    setDockArea(Qt::RightDockWidgetArea);
    setIsUsable(true);
    // Holds until updateData() finds a simulation with two or more blocks and raises the limit to
    // their number.
    m_nMaxMaterialCount = 1;
    Ui::CDravoSolverDataDock::setupDock(this);
    setupWidgets();
}

// Defaulted here, where the included form header makes the class behind m_pUi a complete type.
CDravoSolverDataDock::~CDravoSolverDataDock() = default;

void CDravoSolverDataDock::createWidgets()
{
    // The form must exist and be set up before the calls below, since initializeData() reaches its
    // widgets through m_pUi.
    m_pUi.reset(new Ui::CDravoSolverDataDock());
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeFilePages();
    initializeData();
}

void CDravoSolverDataDock::initializeData()
{
    Ui::CDravoSolverDataDock* ui = m_pUi;
    // Reset before the combos are filled: adding the first item to an empty combo moves it to
    // index 0, and a slot reacting to that looks up the simulation by this id. With -1 no
    // simulation is bound.
    m_nSimulationId = -1;
    m_bUpdating = false;
    m_nCurrentMaterialIndex = 0;

    fillCombo(ui->m_pEOSCB, getDravoEOSValueList(), getDravoEOSDisplayNameList());
    // Starts with the list for cases without ablation; the simulation type slot called further
    // down rebuilds it for the type the combo shows.
    fillCombo(ui->m_pTimeMarchingCB, getDravoTimeMarchingValueList(false), getDravoTimeMarchingDisplayNameList(false));
    fillCombo(ui->m_pMethodCB, getDravoMethodValueList(), getDravoMethodDisplayNameList());
    fillCombo(ui->m_pOutputFileFormatCB, getDravoFileFormatValueList(), getDravoFileFormatDisplayNameList());

    const QPair<CTableWidget*, qint64> tables[] = {
        {ui->m_pOutputFilesTable, 0}, {ui->m_pOutputParametersTable, 1}, {ui->m_pLogFilesTable, 2},
        {ui->m_pLogParametersTable, 3}, {ui->m_pTableFilesTable, 4}, {ui->m_pTableParametersTable, 5},
        {ui->m_pAblationFilesTable, 6}};
    // The tables share one delete slot, so they get distinct ids, 0 to 6, before they are
    // connected to it.
    for (const auto& table : tables) {
        table.first->m_nId = table.second;
        connect(table.first, &CTableWidget::SignalDeleteItem, this, &CDravoSolverDataDock::SlotDeleteItem);
    }
    // The dock itself is the handler of the three parameter tables; its handleMimeData() ignores
    // what they pass on.
    for (CTableWidget* parameters : {ui->m_pOutputParametersTable, ui->m_pLogParametersTable,
                                     ui->m_pTableParametersTable})
        parameters->m_pHandler = this;

    ui->m_pOutputTabWidget->setCurrentIndex(0);
    ui->m_pLogTabWidget->setCurrentIndex(0);
    ui->m_pTableTabWidget->setCurrentIndex(0);
    ui->m_pToolBox->setCurrentIndex(0);

    // Three of the four linear systems start greyed. The energy_eq edits are left out here and in
    // the simulation type slot, so they stay usable in both modes.
    changeVisibilityOfAblation_DecompositionSystemTo(false, ui);
    changeVisibilityOfAblation_gas_typeISystemTo(false, ui);
    changeVisibilityOfAblation_grid_movementSystemTo(false, ui);
    // Checked before the simulation type slot runs, because that slot reads the box to decide on
    // the grid-movement edits. It also shows the box again for an ablation case.
    ui->m_pSurfaceRecessionB->setChecked(true);
    ui->m_pSurfaceRecessionB->setVisible(false);

    // Must come before the slot call below, which finds the folded container by name and shows or
    // hides it.
    foldHeatTransferPage();
    on_m_pSimulationTypeCB_currentIndexChanged(ui->m_pSimulationTypeCB->currentIndex());

    ui->m_pBCNameT->setVisible(false);
    ui->m_pBCNameE->setVisible(false);
    m_bUpdating = false;
}

void CDravoSolverDataDock::foldHeatTransferPage()
{
    Ui::CDravoSolverDataDock* ui = m_pUi;
    // Looked up by widget rather than by a fixed number, so the order of the tool box pages does
    // not matter; -1 means the page is not in the box.
    const int page = ui->m_pToolBox->indexOf(ui->m_pTurbulenceModelPage);
    if (page >= 0)
        ui->m_pToolBox->removeItem(page);
    // removeItem() takes the page out of the tool box but does not delete it, so it is hidden
    // explicitly. Its labels and edits are then moved out of it below.
    ui->m_pTurbulenceModelPage->setVisible(false);

    // One parent for the six heat-transfer widgets lets the simulation type slot switch them with
    // a single setVisible(). Adding them to the grid reparents them to the container, which the
    // ablation page owns.
    auto* container = new QWidget(ui->m_pAblationPage);
    container->setObjectName(QLatin1String(kHeatTransferContainer));
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(ui->m_pKappaT, 0, 0);
    grid->addWidget(ui->m_pKappaE, 0, 1);
    grid->addWidget(ui->m_pRcpT, 1, 0);
    grid->addWidget(ui->m_pRcpE, 1, 1);
    grid->addWidget(ui->m_pVolSourceT, 2, 0);
    grid->addWidget(ui->m_pVolSourceE, 2, 1);
    // The empty row 3 takes the spare height, so rows 0 to 2 stay together at the top.
    grid->setRowStretch(3, 1);
    if (auto* materials = qobject_cast<QGridLayout*>(ui->m_pAblationPage->layout()))
        materials->addWidget(container, 1, 0, 1, 6);
}

void CDravoSolverDataDock::changeVisibilityOfAblation_DecompositionSystemTo(bool isEnabled,
                                                                            Ui::CDravoSolverDataDock* ui)
{
    // Greys or enables the edits of this system, as the two methods below do for theirs; nothing
    // is hidden.
    changeVisibilityTo(isEnabled, {ui->m_pablation_decompositionRtolE, ui->m_pablation_decompositionKspTypeE,
                                   ui->m_pablation_decompositionMaxE, ui->m_pablation_decompositionPcTypeE});
}

void CDravoSolverDataDock::changeVisibilityOfAblation_gas_typeISystemTo(bool isEnabled, Ui::CDravoSolverDataDock* ui)
{
    changeVisibilityTo(isEnabled, {ui->m_pAblation_gas_typeIRtolE, ui->m_pAblation_gas_typeIKspTypeE,
                                   ui->m_pAblation_gas_typeIMaxIterE, ui->m_pAblation_gas_typeIPcTypeE});
}

void CDravoSolverDataDock::changeVisibilityOfAblation_grid_movementSystemTo(bool isEnabled,
                                                                            Ui::CDravoSolverDataDock* ui)
{
    changeVisibilityTo(isEnabled, {ui->m_pAblation_grid_movementRtolE, ui->m_pAblation_grid_movementKspTypeE,
                                   ui->m_pAblation_grid_movementMaxIterE, ui->m_pAblation_grid_movementPcTypeE});
}

// ---- Binding ---------------------------------------------------------------------

qint64 CDravoSolverDataDock::solverModuleType() const
{
    return MODULE_DRAVO;
}

void CDravoSolverDataDock::SlotRefreshAll() { updateData(); }

void CDravoSolverDataDock::handleMimeData(qint64 nId, const QMimeData* pMimeData)
{
    // Items dragged from the item panel onto the parameter tables add
    // nothing.
    Q_UNUSED(nId);
    Q_UNUSED(pMimeData);
}

void CDravoSolverDataDock::handleMouseClick(DVector3D point, IVector3D index)
{
    // A click in the view changes no solver setting.
    Q_UNUSED(point);
    Q_UNUSED(index);
}

CDravoSimulation* CDravoSolverDataDock::boundSimulation() const
{
    // Looked up by id on each call instead of keeping a pointer. The cast gives null both when the
    // lookup gives null and when the simulation belongs to another module, so callers need one
    // check.
    return dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

CDravoSimulation* CDravoSolverDataDock::editedSimulation() const
{
    // Null while the dock fills itself. Setting a widget there can fire its change slot, which
    // would otherwise write the shown value back as an edit with its own undo step.
    return m_bUpdating ? nullptr : boundSimulation();
}

// ---- Fill ------------------------------------------------------------------------

void CDravoSolverDataDock::clearData()
{
    Ui::CDravoSolverDataDock* ui = m_pUi;
    // Raised so that signals from emptying the tables are not taken for edits.
    m_bUpdating = true;
    for (QTableWidget* table : {ui->m_pLogFilesTable, ui->m_pLogParametersTable, ui->m_pOutputFilesTable,
                                ui->m_pOutputParametersTable, ui->m_pAblationFilesTable})
        table->setRowCount(0);
    m_bUpdating = false;
    repaint();
}

void CDravoSolverDataDock::updateData()
{
    Ui::CDravoSolverDataDock* ui = m_pUi;
    CDravoSimulation* simulation = boundSimulation();
    // Without a Dravo simulation the pages are greyed as a whole, and clearData() empties lists so
    // that they do not show the previous case.
    ui->m_pToolBox->setEnabled(simulation != nullptr);
    if (!simulation) {
        clearData();
        return;
    }
    // Stays up for the whole scalar fill, so editedSimulation() returns null and the slots called
    // or triggered below apply their mode rules without storing.
    m_bUpdating = true;
    const CDravoSolver& s = simulation->getDravoSolver();
    ui->m_pPressureE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Pressure"), 101325)));
    ui->m_pTemperatureE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Temperature"), 288)));
    // The stored value is used directly as the position, while the EOS slot stores the entry of
    // the value list at the index. The two agree only while that list runs 0, 1, 2 and so on; the
    // same holds for the method below.
    setPosition(ui->m_pEOSCB, s.getParameterInt(QStringLiteral("Physical.EOS"), 0));
    // The box first: the grid-movement rows follow it in the mode rules.
    ui->m_pSurfaceRecessionB->setChecked(s.getParameterBool(QStringLiteral("Physical.SurfaceRecession"), true));
    const qint64 type = s.getParameterInt(QStringLiteral("Physical.SimulationType"), 0);
    setPosition(ui->m_pSimulationTypeCB, type);
    // Called directly because setCurrentIndex() signals nothing when the index is unchanged, and
    // the mode rules must run anyway. The clamp keeps a large stored type from wrapping when
    // narrowed: 4294967297 would become 1 and pass for ablation, but is held at 1073741824.
    on_m_pSimulationTypeCB_currentIndexChanged(type == 1 ? 1 : int(qBound<qint64>(-1, type, 1 << 30)));
    const qint64 marching = s.getParameterInt(QStringLiteral("Numerical.TimeMarching"), 0);
    // Has to follow the type, whose slot has just rebuilt this combo. Ablation cases use another
    // list, so the stored value is searched for its position: in an ablation case value 1 stands
    // at position 0. A value not in the list gives -1 and an empty combo.
    const int marchingIndex = getDravoTimeMarchingValueList(type == 1).indexOf(int(marching));
    ui->m_pTimeMarchingCB->setCurrentIndex(marchingIndex);
    // Called directly for the same reason as the type slot; with the guard up it applies the time
    // marching rule and returns before storing.
    on_m_pTimeMarchingCB_currentIndexChanged(marchingIndex);
    const qint64 method = s.getParameterInt(QStringLiteral("Numerical.Method"), 0);
    setPosition(ui->m_pMethodCB, method);
    ui->m_pUnderRelaxationE->setText(notSetText(s.getParameterDouble(QStringLiteral("Numerical.Relaxation"), 999999)));
    const QPair<QLineEdit*, const char*> constants[] = {{ui->m_pKappaE, "HeatTransfer.Kappa"},
                                                        {ui->m_pRcpE, "HeatTransfer.Rcp"},
                                                        {ui->m_pVolSourceE, "HeatTransfer.VolSource"}};
    for (const auto& constant : constants) {
        // These constants are kept as integers, with 999999 standing for not set and shown as an
        // empty field. Typing 999999 therefore has the same effect as clearing the field.
        const qint64 value = s.getParameterInt(QLatin1String(constant.second), 999999);
        constant.first->setText(value == 999999 ? QString() : QString::number(value));
    }
    for (const SLinearSolverKeys& keys : kLinearSolvers) {
        const QString key = QStringLiteral("Numerical.Ablation_%1.").arg(QLatin1String(keys.system));
        (ui->*keys.ksp)->setText(s.getParameterString(key + QStringLiteral("KspTyp"), QString()));
        (ui->*keys.pc)->setText(s.getParameterString(key + QStringLiteral("PcType"), QString()));
        (ui->*keys.rtol)->setText(notSetText(s.getParameterDouble(key + QStringLiteral("Rtol"), 999999)));
        (ui->*keys.maxIter)->setText(notSetText(s.getParameterDouble(key + QStringLiteral("MaxIter"), 999999)));
    }

    ui->m_pStepsE->setValue(int(s.getParameterInt(QStringLiteral("Steps.StepCount"), 1000)));
    ui->m_pTimeStepE->setText(numberText(s.getParameterDouble(QStringLiteral("Steps.TimeStep"), 0.1)));
    ui->m_pIterationE->setValue(int(s.getParameterInt(QStringLiteral("Steps.IterationCount"), 1000)));
    ui->m_pSaveEveryE->setValue(int(s.getParameterInt(QStringLiteral("Steps.SaveCheckPointEvery"), 200)));
    ui->m_pSaveDirectoryE->setText(s.getSaveDirectory());
    const bool useDrop = s.getParameterBool(QStringLiteral("Steps.UseResConverge"), false);
    ui->m_pNSResDropT->setChecked(useDrop);
    // setChecked() does not emit clicked(), so the slot is called by hand to enable or grey the
    // drop field. It finds the stored flag equal to the box and opens no undo step.
    on_m_pNSResDropT_clicked(useDrop);
    ui->m_pNSResDropE->setValue(s.getParameterDouble(QStringLiteral("Steps.ResConverge"), 6));

    const qint64 blocks = simulation->getItemList(0).size();
    // At most one material per block, and at least one. Three blocks allow three materials and
    // enable the count field; none or one block gives a limit of 1 and greys the field.
    m_nMaxMaterialCount = blocks >= 2 ? blocks : 1;
    ui->m_pMaterialCountE->setText(QString::number(s.getMaterialCount()));
    ui->m_pMaterialCountE->setEnabled(blocks >= 2);
    fillMaterialBox();

    ui->m_pRefLengthE->setText(notSetText(s.getParameterDouble(QStringLiteral("Ref.Length"), 999999)));
    ui->m_pRefAreaE->setText(notSetText(s.getParameterDouble(QStringLiteral("Ref.Area"), 999999)));
    ui->m_pRefVelocityE->setText(notSetText(s.getParameterDouble(QStringLiteral("Ref.Velocity"), 999999)));
    ui->m_pRefMomentsLengthE->setText(pointText(s.getMomentLength()));
    ui->m_pRefMomentsPointE->setText(pointText(s.getMomentPoint()));
    // The scalar fields are filled, so the guard falls; the list refreshes below run with
    // editedSimulation() available again.
    m_bUpdating = false;

    refreshOutputFileList();
    refreshTableFileList();
    refreshLogFileList();
    refreshMaterialBlocksTable();
    refreshCurrentMaterialData();
}

// ---- Mode rules and their combos ---------------------------------------------------

void CDravoSolverDataDock::applyTimeMarching(int value)
{
    Ui::CDravoSolverDataDock* ui = m_pUi;
    // Takes a time marching value, not a combo position. Value 0 greys the step count and time
    // step with their labels, and the Rcp edit; other values enable them.
    changeVisibilityTo(value != 0, {ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE, ui->m_pRcpE});
}

void CDravoSolverDataDock::fillTimeMarching(bool ablation)
{
    // The earlier state is kept and put back because the fill also comes through here with the
    // guard already up; simply lowering it afterwards would let the rest of the fill store values.
    // The guard is needed here since clear() and addItems() move the current index.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pUi->m_pTimeMarchingCB->clear();
    m_pUi->m_pTimeMarchingCB->addItems(getDravoTimeMarchingDisplayNameList(ablation));
    m_bUpdating = updating;
}

void CDravoSolverDataDock::on_m_pSimulationTypeCB_currentIndexChanged(int index)
{
    Ui::CDravoSolverDataDock* ui = m_pUi;
    // Also called by initializeData() and updateData() to apply the mode rules alone. Index 1 is
    // ablation; other indexes, -1 included, count as a case without it.
    const bool ablation = index == 1;
    changeVisibilityOfAblation_DecompositionSystemTo(ablation, ui);
    changeVisibilityOfAblation_gas_typeISystemTo(ablation, ui);
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pEOST), static_cast<QWidget*>(ui->m_pEOSCB),
                            static_cast<QWidget*>(ui->m_pFlowRegimeT_2),
                            static_cast<QWidget*>(ui->m_pSurfaceRecessionB)})
        widget->setVisible(ablation);
    // These edits need both ablation and surface recession, so the box must already hold the
    // stored state when the fill calls this slot.
    changeVisibilityOfAblation_grid_movementSystemTo(ablation && ui->m_pSurfaceRecessionB->isChecked(), ui);
    if (auto* container = ui->m_pAblationPage->findChild<QWidget*>(QLatin1String(kHeatTransferContainer)))
        container->setVisible(!ablation);
    for (QWidget* widget : ablationMaterialWidgets(ui))
        widget->setVisible(ablation);

    // The user's choice is one undo step: the type, then the time marching
    // that the rebuilt combo offers first, both inside one bracket.
    CDravoSimulation* simulation = index >= 0 ? editedSimulation() : nullptr;
    // Null during the fill and for index -1; then the rules and the rebuilt combo below still
    // apply but nothing is stored.
    if (simulation) {
        simulation->startAction();
        // Stored before the combo is rebuilt, because the time marching slot reads the stored type
        // to choose the list that turns a position into a value.
        simulation->getDravoSolver().setParameter(QStringLiteral("Physical.SimulationType"), qint64(index), qint64(0));
    }
    fillTimeMarching(ablation);
    if (simulation) {
        // The rebuild ran under the guard, so its new first entry was not stored and is written
        // here. Changing to ablation stores type 1 with time marching 1; changing back to type 0
        // stores time marching 0.
        simulation->getDravoSolver().setParameter(QStringLiteral("Numerical.TimeMarching"), qint64(ablation ? 1 : 0),
                                                  qint64(0));
        simulation->endAction(false);
    }
}

void CDravoSolverDataDock::on_m_pTimeMarchingCB_currentIndexChanged(int index)
{
    // Uses boundSimulation() rather than editedSimulation(), since the enabling rule has to run
    // during the fill too; the guard is checked only after it.
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const qint64 type = simulation->getDravoSolver().getParameterInt(QStringLiteral("Physical.SimulationType"), 0);
    const QVector<int> values = getDravoTimeMarchingValueList(type == 1);
    // Index -1 comes from clearing the combo or from a stored value outside the list. The step
    // fields then keep their present state.
    if (index < 0 || index >= values.size())
        return;
    const int value = values.at(index);
    applyTimeMarching(value);
    if (m_bUpdating)
        return;
    store(QStringLiteral("Numerical.TimeMarching"), qint64(value), qint64(0));
}

void CDravoSolverDataDock::on_m_pMethodCB_currentIndexChanged(int index)
{
    // The bounds check covers -1, which a combo reports when nothing is selected; store() itself
    // drops the call during a fill.
    const QVector<int> values = getDravoMethodValueList();
    if (index >= 0 && index < values.size())
        store(QStringLiteral("Numerical.Method"), qint64(values.at(index)), qint64(0));
}

void CDravoSolverDataDock::on_m_pEOSCB_currentIndexChanged(int index)
{
    const QVector<int> values = getDravoEOSValueList();
    if (index >= 0 && index < values.size())
        store(QStringLiteral("Physical.EOS"), qint64(values.at(index)), qint64(0));
}

void CDravoSolverDataDock::on_m_pNSResDropT_clicked(bool checked)
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    CDravoSolver& solver = simulation->getDravoSolver();
    // The fill calls this slot with the stored flag, so the comparison keeps it from opening an
    // undo step for a value that is already there.
    if (solver.getParameterBool(QStringLiteral("Steps.UseResConverge"), false) != checked) {
        simulation->startAction();
        solver.setParameter(QStringLiteral("Steps.UseResConverge"), checked, false);
        simulation->endAction(false);
    }
    m_pUi->m_pNSResDropE->setEnabled(checked);
}

// ---- Edits ---------------------------------------------------------------------------

template <typename T>
void CDravoSolverDataDock::store(const QString& key, T value, T def)
{
    // The common path of the scalar edits: no simulation or a running fill means no change,
    // otherwise one bracket makes one undo step. Value and default must be of the same type, which
    // is why callers cast integers to qint64.
    CDravoSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    simulation->getDravoSolver().setParameter(key, value, def);
    simulation->endAction(false);
}

// The kinds the dock's other files store.
template void CDravoSolverDataDock::store<bool>(const QString&, bool, bool);
// The template body is in this file, so a kind that is first needed elsewhere must be instantiated
// here to link.
template void CDravoSolverDataDock::store<QString>(const QString&, QString, QString);

void CDravoSolverDataDock::storeEditedNumber(QLineEdit* edit, const QString& key, double def, bool emptyUnsets,
                                             bool notNegative)
{
    // A field left as the fill showed it writes nothing: rewriting the shown
    // six digits would round the stored value.
    if (m_bUpdating || !edit->isModified())
        return;
    // Starts at the default so that an emptied field can store it when emptyUnsets is set:
    // clearing Ref.Length stores 999999. Without the flag, as for the pressure, an empty field
    // leaves the stored value alone. With notNegative, 0 is accepted and -0.5 is not.
    double value = def;
    if (edit->text().isEmpty()) {
        if (!emptyUnsets)
            return;
    } else if (!readNumber(edit->text(), value) || (notNegative && value < 0)) {
        return;
    }
    // Checked before the modified flag is cleared, so text that could not be stored still counts
    // as edited.
    if (!editedSimulation())
        return;
    // Return and the later loss of focus can both end the same edit; with the flag cleared the
    // second one stores nothing.
    edit->setModified(false);
    store(key, value, def);
}

void CDravoSolverDataDock::storeTypedNumber(QLineEdit* edit, const QString& key)
{
    // Runs on every keystroke, so text that does not read as a number yet is skipped and the last
    // good value stays. An empty field stores 999999, the mark for not set.
    double value = 999999.0;
    if (!edit->text().isEmpty() && !readNumber(edit->text(), value))
        return;
    store(key, value, 999999.0);
}

void CDravoSolverDataDock::storeTypedInteger(QLineEdit* edit, const QString& key)
{
    qint64 value = 999999;
    if (!edit->text().isEmpty()) {
        bool ok = false;
        // Whole numbers in int range only: "12.5" and "3000000000" both fail and leave the stored
        // value unchanged.
        value = edit->text().toInt(&ok, 10);
        if (!ok)
            return;
    }
    store(key, value, qint64(999999));
}

void CDravoSolverDataDock::storeMoment(QLineEdit* edit, bool point)
{
    if (m_bUpdating || !edit->isModified())
        return;
    bool ok = false;
    // Commas are tried first, then blanks, so the point may be typed with either separator. If
    // neither reads, nothing is stored and the field stays marked as edited.
    DVector3D value = extractPoint(edit->text(), QStringLiteral(","), ok);
    if (!ok)
        value = extractPoint(edit->text(), QStringLiteral(" "), ok);
    CDravoSimulation* simulation = editedSimulation();
    if (!ok || !simulation)
        return;
    edit->setModified(false);
    simulation->startAction();
    if (point)
        simulation->getDravoSolver().setMomentPoint(value);
    else
        simulation->getDravoSolver().setMomentLength(value);
    simulation->endAction(false);
}

DVector3D CDravoSolverDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    return readPoint(text, separator, ok);
}

void CDravoSolverDataDock::on_m_pPressureE_editingFinished()
{
    // Emptying the field does not fall back to 101325; the stored pressure stays. The temperature
    // below behaves likewise.
    storeEditedNumber(m_pUi->m_pPressureE, QStringLiteral("Flow.Pressure"), 101325, false);
}

void CDravoSolverDataDock::on_m_pTemperatureE_editingFinished()
{
    storeEditedNumber(m_pUi->m_pTemperatureE, QStringLiteral("Flow.Temperature"), 288, false);
}

void CDravoSolverDataDock::on_m_pUnderRelaxationE_textEdited()
{
    // textEdited() comes from typing and not from setText(), so the fill does not reach this slot
    // or the three heat-transfer ones below.
    storeTypedNumber(m_pUi->m_pUnderRelaxationE, QStringLiteral("Numerical.Relaxation"));
}

void CDravoSolverDataDock::on_m_pKappaE_textEdited()
{
    storeTypedInteger(m_pUi->m_pKappaE, QStringLiteral("HeatTransfer.Kappa"));
}

void CDravoSolverDataDock::on_m_pRcpE_textEdited()
{
    storeTypedInteger(m_pUi->m_pRcpE, QStringLiteral("HeatTransfer.Rcp"));
}

void CDravoSolverDataDock::on_m_pVolSourceE_textEdited()
{
    storeTypedInteger(m_pUi->m_pVolSourceE, QStringLiteral("HeatTransfer.VolSource"));
}

void CDravoSolverDataDock::on_m_pStepsE_valueChanged(int value)
{
    store(QStringLiteral("Steps.StepCount"), qint64(value), qint64(1000));
}

void CDravoSolverDataDock::on_m_pTimeStepE_editingFinished()
{
    // The last argument refuses a negative time step; an empty field keeps the stored one.
    storeEditedNumber(m_pUi->m_pTimeStepE, QStringLiteral("Steps.TimeStep"), 0.1, false, true);
}

void CDravoSolverDataDock::on_m_pIterationE_valueChanged(int value)
{
    store(QStringLiteral("Steps.IterationCount"), qint64(value), qint64(1000));
}

void CDravoSolverDataDock::on_m_pSaveEveryE_valueChanged(int value)
{
    store(QStringLiteral("Steps.SaveCheckPointEvery"), qint64(value), qint64(200));
}

void CDravoSolverDataDock::on_m_pSaveDirectoryE_editingFinished()
{
    CDravoSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    // The text goes in as typed, blanks included, and an empty field unsets the directory.
    simulation->getDravoSolver().setSaveDirectory(m_pUi->m_pSaveDirectoryE->text());
    simulation->endAction(false);
}

void CDravoSolverDataDock::on_m_pNSResDropE_valueChanged(double value)
{
    store(QStringLiteral("Steps.ResConverge"), value, 999999.0);
}

void CDravoSolverDataDock::on_m_pRefLengthE_editingFinished()
{
    // An empty reference value is allowed and stores 999999, as for the area and the velocity
    // below.
    storeEditedNumber(m_pUi->m_pRefLengthE, QStringLiteral("Ref.Length"), 999999, true);
}

void CDravoSolverDataDock::on_m_pRefAreaE_editingFinished()
{
    storeEditedNumber(m_pUi->m_pRefAreaE, QStringLiteral("Ref.Area"), 999999, true);
}

void CDravoSolverDataDock::on_m_pRefVelocityE_editingFinished()
{
    storeEditedNumber(m_pUi->m_pRefVelocityE, QStringLiteral("Ref.Velocity"), 999999, true);
}

void CDravoSolverDataDock::on_m_pRefMomentsLengthE_editingFinished()
{
    // The flag picks the setter: false writes the moment length, true the moment point.
    storeMoment(m_pUi->m_pRefMomentsLengthE, false);
}

void CDravoSolverDataDock::on_m_pRefMomentsPointE_editingFinished()
{
    storeMoment(m_pUi->m_pRefMomentsPointE, true);
}
