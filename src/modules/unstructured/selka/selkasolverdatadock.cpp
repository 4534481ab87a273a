// CSelkaSolverDataDock: construction, binding and refresh.
#include "modules/unstructured/selka/selkasolverdatadock.h"

#include "core/preferences.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "modules/unstructured/selka/internal/selkasolverdatadockui.h"
#include "modules/unstructured/common/internal/solverdockform.h"
#include "modules/unstructured/selka/selkascopedialog.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/common/solverfilepages.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>

using solverdockform::notSetText;
using solverdockform::numberText;
using solverdockform::pointText;

namespace {

// Enables or disables a braced list of widgets of mixed types in one call. The pointers are used
// unchecked, so a list may hold only widgets that setupUi has already created.
void setWidgetsEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

// The counterpart for visibility. Qt keeps shown and enabled as separate states, so a widget
// hidden here keeps its enabled state, and the mode helpers below choose one or the other, or
// both, per group.
void setWidgetsVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* w : widgets)
        w->setVisible(visible);
}

} // namespace

// Fills the table of starting mole or mass shares by species name before the dock is set up. The
// five entries add up to 1: 0.78 + 0.22 + 0 + 0 + 0, and a changed share needs a matching change
// in another to keep that sum.
CSelkaSolverDataDock::CSelkaSolverDataDock(QWidget* parent)
    : CUnstructuredSolverDataDock(parent)
{
    m_mapDefaultFraction.insert(QStringLiteral("N2"), 0.78);
    m_mapDefaultFraction.insert(QStringLiteral("O2"), 0.22);
    m_mapDefaultFraction.insert(QStringLiteral("NO"), 0.0);
    m_mapDefaultFraction.insert(QStringLiteral("N"), 0.0);
    m_mapDefaultFraction.insert(QStringLiteral("O"), 0.0);
    Ui::CSelkaSolverDataDock::setupDock(this);
    setupWidgets();
}

// Defaulted here rather than inline because the headers of the Ui class and of CSolverFilePages
// are included in this source file, so the members that own them are destroyed as complete types.
CSelkaSolverDataDock::~CSelkaSolverDataDock() = default;

// Builds the dock in a fixed order. The widgets must exist before the font is scaled, before the
// file pages are bound to them and before initializeData fills the combo boxes.
void CSelkaSolverDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CSelkaSolverDataDock());
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeFilePages();
    initializeData();
}

// Hands the shared file page code what differs for Selka: the scope table, the format and table
// type values and a factory for the scope dialog.
void CSelkaSolverDataDock::initializeFilePages()
{
    // The factory makes a new dialog on each call and gives it no parent, so no parent widget
    // deletes it.
    m_pFilePages = std::make_unique<CSolverFilePages>(CSelkaScopeDialog::scopeTable(), m_bUpdating, m_nSimulationId,
                                                      [] { return new CSelkaScopeDialog(nullptr); });
    m_pUi->bindFilePages(*m_pFilePages, "CSelkaSolverDataDock", getSelkaFileFormatValueList(),
                         getSelkaTableTypeValueList());
}

// Adds one entry per value, using the value itself as the index into the names. With values {0, 2}
// and three names the combo box gets names 0 and 2, and position 1 stands for value 2. A value
// with no name still adds an empty entry, which keeps the positions in step with the value list
// that storeListValue reads later.
void CSelkaSolverDataDock::fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names)
{
    for (int value : values)
        combo->addItem(value >= 0 && value < names.size() ? names.at(value) : QString());
}

// Brings freshly created widgets to the state of a case with default settings: combo boxes filled,
// dependent fields shown or enabled to match, tables numbered and connected. It fills by
// appending, so a second call on the same widgets would double the entries.
void CSelkaSolverDataDock::initializeData()
{
    // Set before the fills below: the first item added to an empty combo box becomes current and
    // emits currentIndexChanged, and a handler that stores looks its simulation up by this id.
    m_nSimulationId = -1;
    m_bUpdating = false;
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    // The handlers are called directly to show the Mach number fields and to select pressure and
    // temperature entry, which are the modes updateData also assumes when the keys are missing.
    on_m_pFlowEntryCB_currentIndexChanged(0);
    on_m_pPressureCB_clicked(false);

    fillCombo(ui->m_pEOSCB, getSelkaEOSValueList(), getSelkaEOSDisplayNameList());
    fillCombo(ui->m_pKineticsModelCB, getSelkaKineticsModelValueList(), getSelkaKineticsModelDisplayNameList());
    fillCombo(ui->m_pReverseReactionsCB, getSelkaReverseReactionsValueList(),
              getSelkaReverseReactionsDisplayNameList());
    fillCombo(ui->m_pTimeMarchingCB, getSelkaTimeMarchingValueList(), getSelkaTimeMarchingDisplayNameList());
    // Matches time marching 0, the default, for which applyTimeMarching also turns the step count
    // and time step off.
    setWidgetsEnabled({ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE}, false);
    fillCombo(ui->m_pMethodCB, getSelkaMethodValueList(), getSelkaMethodDisplayNameList());
    fillCombo(ui->m_pImplicitMultiStageCB, getSelkaImplicitMultistageValueList(),
              getSelkaImplicitMultistageDisplayNameList());
    // The value list begins with -1 for "not set", which gets no entry. Position 0 of the combo
    // box is therefore element 1 of the list, and the combo box's handler adds 1 to get back to
    // it.
    QVector<int> explicitValues = getSelkaExplicitMultistageValueList();
    if (!explicitValues.isEmpty())
        explicitValues.removeFirst();
    fillCombo(ui->m_pExplicitMultiStageCB, explicitValues, getSelkaExplicitMultistageDisplayNameList());
    setWidgetsEnabled({ui->m_pExplicitMultiStageT, ui->m_pExplicitMultiStageCB}, false);
    fillCombo(ui->m_pSpatialOrderCB, getSelkaSpatialOrderValueList(), getSelkaSpatialOrderDisplayNameList());
    fillCombo(ui->m_pLimiterCB, getSelkaLimiterValueList(), getSelkaLimiterDisplayNameList());
    // The argument true asks for the ideal gas lists, in keeping with the default equation of
    // state 0. applyEquationOfState replaces them when the equation of state calls for the other
    // lists.
    fillCombo(ui->m_pConvectionFluxCB, getSelkaConvectionFluxValueList(true),
              getSelkaConvectionFluxDisplayNameList(true));
    fillCombo(ui->m_pConvectionJacobianCB, getSelkaConvectionJacobianValueList(true),
              getSelkaConvectionJacobianDisplayNameList(true));
    fillCombo(ui->m_pCellGradientEstimationCB, getSelkaCellGradientEstimationValueList(),
              getSelkaCellGradientEstimationDisplayNameList());
    fillCombo(ui->m_pFaceGradientEstimationCB, getSelkaFaceGradientEstimationValueList(),
              getSelkaFaceGradientEstimationDisplayNameList());
    fillCombo(ui->m_pWallDistanceEstimationCB, getSelkaWallDistanceEstimationValueList(),
              getSelkaWallDistanceEstimationDisplayNameList());
    fillCombo(ui->m_pTurbModelCB, getSelkaTurbModelValueList(), getSelkaTurbModelDisplayNameList());
    fillCombo(ui->m_pWallFuncCB, getSelkaWallFunctionValueList(), getSelkaWallFunctionDisplayNameList());
    fillCombo(ui->m_pTurbOrderCB, getSelkaTurbOrderValueList(), getSelkaTurbOrderDisplayNameList());
    applyCreateTable(false);
    // The widgets for a gas of several components start disabled, as applyEquationOfState(0) would
    // leave them.
    setWidgetsEnabled({ui->m_pCanteraDBFileT, ui->m_pCanteraDBFileE, ui->m_pCanteraDBFileB, ui->m_pReactionDatabaseT,
                       ui->m_pReactionDatabaseE, ui->m_pReactionDatabaseB, ui->MultiComponentGas},
                      false);
    fillCombo(ui->m_pOutputFileFormatCB, getSelkaFileFormatValueList(), getSelkaFileFormatDisplayNameList());

    // The file and parameter tables by their ids (0 to 5 in this order); the
    // parameter tables take drops.
    const QVector<CTableWidget*> tables{ui->m_pOutputFilesTable, ui->m_pOutputParametersTable,
                                        ui->m_pLogFilesTable,    ui->m_pLogParametersTable,
                                        ui->m_pTableFilesTable,  ui->m_pTableParametersTable};
    // The position in the list becomes the table's id: 0 and 1 are the output files and
    // parameters, 2 and 3 the log's, 4 and 5 the table's. Reordering the list changes the ids, and
    // handleMimeData compares against the fixed numbers 1 and 3.
    for (int id = 0; id < tables.size(); ++id) {
        connect(tables[id], &CTableWidget::SignalDeleteItem, this, &CSelkaSolverDataDock::SlotDeleteItem);
        tables[id]->m_nId = id;
    }
    for (CTableWidget* table : {ui->m_pOutputParametersTable, ui->m_pLogParametersTable, ui->m_pTableParametersTable})
        table->m_pHandler = this;

    ui->m_pOutputTabWidget->setCurrentIndex(0);
    ui->m_pTableTabWidget->setCurrentIndex(0);
    ui->m_pLogTabWidget->setCurrentIndex(0);
    ui->m_pToolBox->setCurrentIndex(0);
    ui->m_pBCNameT->setVisible(false);
    ui->m_pBCNameE->setVisible(false);
    m_bUpdating = false;
    // The components table shares the deletion slot with the six tables above, so it takes the
    // next free id, 6, to stay distinct from them.
    connect(ui->m_pComponentsTable, &CTableWidget::SignalDeleteItem, this, &CSelkaSolverDataDock::SlotDeleteItem);
    ui->m_pComponentsTable->m_nId = 6;
}

qint64 CSelkaSolverDataDock::solverModuleType() const
{
    return MODULE_SELKA;
}

// A hidden dock is not refilled here, so its widgets can lag behind the simulation until
// updateData next runs.
void CSelkaSolverDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// Empties tables when there is no simulation to show. It leaves m_bUpdating false whatever the
// value on entry, so it must not be called in the middle of a fill that goes on to change widgets:
// the handlers after it would store again.
void CSelkaSolverDataDock::clearData()
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    m_bUpdating = true;
    for (CTableWidget* table :
         {ui->m_pLogFilesTable, ui->m_pLogParametersTable, ui->m_pOutputFilesTable, ui->m_pOutputParametersTable})
        table->setRowCount(0);
    m_bUpdating = false;
    repaint();
    ui->m_pComponentsTable->setRowCount(0);
}

void CSelkaSolverDataDock::handleMimeData(qint64 targetId, const QMimeData* data)
{
    if (targetId != 1 && targetId != 3)
        return;
    // Items dragged from the item panel are read, and not used: a drop
    // changes no setting and no widget.
    CIdDragPayload payload;
    CIdDragPayload::fromMimeData(data, payload);
}

// Shows the fields that fit the way the flow is entered: mode 0 the Mach number with the two
// angles, modes 1 and 2 the velocity with the angles, mode 3 the three components. Any other mode,
// such as -1 from an empty selection, hides all three groups.
void CSelkaSolverDataDock::applyFlowEntryMode(int mode)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    const bool mach = mode == 0;
    const bool velocity = mode == 1 || mode == 2;
    const bool angles = mach || velocity;
    const bool uvw = mode == 3;
    ui->m_pMachT->setVisible(mach);
    ui->m_pMachE->setVisible(mach);
    ui->m_pVelocityT->setVisible(velocity);
    ui->m_pVelocityE->setVisible(velocity);
    setWidgetsVisible({ui->m_pAlphaT, ui->m_pAlphaE, ui->m_pBetaT, ui->m_pBetaE}, angles);
    setWidgetsVisible({ui->m_pUT, ui->m_pUE, ui->m_pVT, ui->m_pVE, ui->m_pWT, ui->m_pWE}, uvw);
}

// Keeps the two check boxes opposite to each other, so exactly one way of giving the state is
// marked, and enables only that way's fields. setChecked does not emit clicked, so the two clicked
// handlers that call this are not entered again.
void CSelkaSolverDataDock::applyStateEntry(bool useISA)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    ui->m_pPressureCB->setChecked(!useISA);
    ui->m_pISACB->setChecked(useISA);
    setWidgetsEnabled({ui->m_pPressureT, ui->m_pPressureE, ui->m_pTemperatureT, ui->m_pTemperatureE}, !useISA);
    setWidgetsEnabled({ui->m_pHeightT, ui->m_pHeightE, ui->m_pAtmosphereT, ui->m_pAtmosphereE}, useISA);
}

// Regime 2 is the turbulent one. For any other the turbulence page is disabled and the wall
// distance goes back to its first entry. That move emits a signal only if another entry was
// current.
void CSelkaSolverDataDock::applyFlowRegime(int regime)
{
    const bool turbulent = regime == 2;
    m_pUi->m_pTurbulenceModelPage->setEnabled(turbulent);
    m_pUi->m_pWallDistanceEstimationCB->setEnabled(turbulent);
    if (!turbulent)
        m_pUi->m_pWallDistanceEstimationCB->setCurrentIndex(0);
}

// Adapts the gas widgets and the convection lists to the equation of state: 1 is equilibrium, 2 is
// nonequilibrium, and any other value counts as ideal. It stores nothing itself, but refilling the
// lists runs their handlers, so callers decide through m_bUpdating whether that reaches the
// solver.
void CSelkaSolverDataDock::applyEquationOfState(long long eos)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    const bool equilibrium = eos == 1;
    const bool nonequilibrium = eos == 2;
    const bool ideal = !equilibrium && !nonequilibrium;
    setWidgetsEnabled({ui->MultiComponentGas, ui->m_pCanteraDBFileT, ui->m_pCanteraDBFileE, ui->m_pCanteraDBFileB},
                      !ideal);
    setWidgetsVisible({ui->label, ui->m_pViscousModelCB}, !equilibrium);
    setWidgetsVisible({ui->m_pKestalDBPathT_2, ui->m_pTablePathE, ui->m_pTablePathB, ui->m_pTabulateCB,
                       ui->m_pTabulationResolutionT_2, ui->m_pDistributionTypeCB},
                      equilibrium);
    setWidgetsVisible({ui->m_pKineticsModelT, ui->m_pKineticsModelCB}, nonequilibrium);
    // A named initializer_list keeps its array alive as long as the variable, so the same group
    // can be passed to both helpers below.
    const std::initializer_list<QWidget*> reactions{ui->m_pReactionDatabaseT,  ui->m_pReactionDatabaseE,
                                                    ui->m_pReactionDatabaseB,  ui->m_pKineticsTimeSplitCB,
                                                    ui->m_pReverseReactionsT, ui->m_pReverseReactionsCB};
    setWidgetsVisible(reactions, nonequilibrium);
    setWidgetsEnabled(reactions, nonequilibrium);
    // The convection lists name their values in list order. Emptying a list
    // reports position -1, which its handler ignores; the first new entry
    // reports 0, which the handler stores outside a fill.
    auto refill = [](QComboBox* combo, const QVector<int>& values, const QStringList& names) {
        // Clearing comes first because the ideal and the other lists may differ in length and
        // order; afterwards position i stands for element i of the new list. This differs from
        // fillCombo, which picks the name by value. names.value(i) gives an empty text if the
        // names run out.
        combo->clear();
        for (int i = 0; i < values.size(); ++i)
            combo->addItem(names.value(i));
    };
    refill(ui->m_pConvectionFluxCB, getSelkaConvectionFluxValueList(ideal),
           getSelkaConvectionFluxDisplayNameList(ideal));
    refill(ui->m_pConvectionJacobianCB, getSelkaConvectionJacobianValueList(ideal),
           getSelkaConvectionJacobianDisplayNameList(ideal));
}

// Takes the stored value, not a combo box position. Value 0 turns off the step count and time
// step, value 2 turns off the iteration count and turns on the explicit multistage choice; other
// values leave both the steps and the iterations on.
void CSelkaSolverDataDock::applyTimeMarching(long long value)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    setWidgetsEnabled({ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE}, value != 0);
    setWidgetsEnabled({ui->m_pIterationT, ui->m_pIterationE}, value != 2);
    setWidgetsEnabled({ui->m_pExplicitMultiStageT, ui->m_pExplicitMultiStageCB}, value == 2);
}

// Method 2 swaps the implicit multistage choice for the explicit one, and only method 1 uses
// sweeps. This sets visibility, while applyTimeMarching sets whether the explicit choice is
// enabled, so that choice can be visible and still disabled.
void CSelkaSolverDataDock::applyMethod(int method)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    setWidgetsVisible({ui->m_pImplicitMultiStageT, ui->m_pImplicitMultiStageCB}, method != 2);
    setWidgetsVisible({ui->m_pExplicitMultiStageT, ui->m_pExplicitMultiStageCB}, method == 2);
    setWidgetsEnabled({ui->m_pSweepsT, ui->m_pSweepsE}, method == 1);
}

// Preset 3 is the custom one, and only then can the CFL fields be edited. The time step reduction
// box is hidden instead of disabled for the other presets, while its label stays visible and
// greyed.
void CSelkaSolverDataDock::applyCFLPreset(int preset)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    const bool custom = preset == 3;
    setWidgetsEnabled({ui->m_pMFCFLT,
                       ui->m_pTurbCFLT,
                       ui->m_pInitialMFCFLT,
                       ui->m_pInitialMFCFLE,
                       ui->m_pInitialTurbCFLT,
                       ui->m_pInitialTurbCFLE,
                       ui->m_pFinalMFCFLT,
                       ui->m_pFinalMFCFLE,
                       ui->m_pFinalTurbCFLT,
                       ui->m_pFinalTurbCFLE,
                       ui->m_pMFCFLGrowthMethodT,
                       ui->m_pMFCFLGrowthMethodCB,
                       ui->m_pTurbCFLGrowthMethodT,
                       ui->m_pTurbCFLGrowthMethodCB,
                       ui->m_pMFCFLGrowthStepsT,
                       ui->m_pMFCFLGrowthStepsE,
                       ui->m_pTurbCFLGrowthStepsT,
                       ui->m_pTurbCFLGrowthStepsE,
                       ui->m_pTimeStepReductionT},
                      custom);
    ui->m_pTimeStepReductionE->setVisible(custom);
}

void CSelkaSolverDataDock::applyCreateTable(bool create)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    setWidgetsVisible({ui->m_pTabulatePMaxE, ui->m_pTabulatePMinE, ui->m_pTabulatePNumberOfPointsE,
                       ui->m_pTabulateTMaxE, ui->m_pTabulateTMinE, ui->m_pTabulateTNumberOfPointsE,
                       ui->m_pTabulatePMinT, ui->m_pTabulatePMaxT, ui->m_pTabulateNumberOfPointsT,
                       ui->m_pTabulatePressureT, ui->m_pTabulateTemperatureT},
                      create);
}

namespace {

// Selects a stored position, or nothing when it does not fit. With three entries, a stored 7 gives
// -1 and an empty selection. The range is tested on the 64-bit number before the cast, so a large
// value cannot wrap round to a valid position.
void setPosition(QComboBox* combo, long long position)
{
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? int(position) : -1);
}

} // namespace

// Shows the values in force for the current preset, which the solver's getters work out from
// "CFL.Preset". Call it only with m_bUpdating set: the combo and spin boxes emit change signals,
// and their handlers would otherwise store a fixed preset's numbers over the custom ones.
void CSelkaSolverDataDock::showCFLValues(const CSelkaSolver& solver)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    ui->m_pInitialMFCFLE->setText(numberText(solver.getMFInitialCFL()));
    ui->m_pFinalMFCFLE->setText(numberText(solver.getMFFinalCFL()));
    ui->m_pInitialTurbCFLE->setText(numberText(solver.getTurbInitialCFL()));
    ui->m_pFinalTurbCFLE->setText(numberText(solver.getTurbFinalCFL()));
    setPosition(ui->m_pMFCFLGrowthMethodCB, solver.getMFGrowthMethod());
    setPosition(ui->m_pTurbCFLGrowthMethodCB, solver.getTurbGrowthMethod());
    ui->m_pMFCFLGrowthStepsE->setValue(int(solver.getMFGrowthSteps()));
    ui->m_pTurbCFLGrowthStepsE->setValue(int(solver.getTurbGrowthSteps()));
}

// Fills the whole dock from the bound simulation. The change signals this sets off still run their
// handlers, but m_bUpdating makes editedSimulation return null, so those that store through it
// write nothing. Where a handler or apply method also controls other widgets it is called directly
// as well, because setCurrentIndex emits nothing when the position stays the same.
void CSelkaSolverDataDock::updateData()
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    ui->m_pToolBox->setEnabled(simulation != nullptr);
    m_bUpdating = true;
    // No Selka simulation has this id, either because there is none or because the dynamic_cast
    // found another kind. clearData also takes m_bUpdating back to false, which is why this return
    // does not do it.
    if (!simulation) {
        clearData();
        return;
    }
    const CSelkaSolver& s = simulation->getSelkaSolver();
    // The readers carry the default next to each key. It has to agree with the default the
    // matching handler stores with, because storing a default removes the key and the next fill
    // then shows the default given here.
    auto readInt = [&s](const char* key, long long def) { return s.getParameterInt(QLatin1String(key), def); };
    auto readDouble = [&s](const char* key, double def) { return s.getParameterDouble(QLatin1String(key), def); };
    auto readBool = [&s](const char* key, bool def) { return s.getParameterBool(QLatin1String(key), def); };

    const long long entry = readInt("Flow.Entry", 0);
    setPosition(ui->m_pFlowEntryCB, entry);
    on_m_pFlowEntryCB_currentIndexChanged(int(entry));
    ui->m_pMachE->setText(numberText(readDouble("Flow.Mach", 0.4)));
    ui->m_pVelocityE->setText(numberText(readDouble("Flow.Velocity", 0)));
    ui->m_pAlphaE->setText(numberText(readDouble("Flow.Alpha", 0)));
    ui->m_pBetaE->setText(numberText(readDouble("Flow.Beta", 0)));
    ui->m_pUE->setText(numberText(readDouble("Flow.U", 0)));
    ui->m_pVE->setText(numberText(readDouble("Flow.V", 0)));
    ui->m_pWE->setText(numberText(readDouble("Flow.W", 0)));
    ui->m_pPressureE->setText(numberText(readDouble("Flow.Pressure", 101325)));
    ui->m_pTemperatureE->setText(numberText(readDouble("Flow.Temperature", 288)));
    ui->m_pHeightE->setText(numberText(readDouble("Flow.Height", 0)));
    ui->m_pAtmosphereE->setValue(int(readInt("Flow.ISA", 0)));
    // These handlers ignore their argument. During the fill they only set the check boxes and the
    // enabled fields, since their store is dropped.
    if (readBool("Flow.UseISA", false))
        on_m_pISACB_clicked(false);
    else
        on_m_pPressureCB_clicked(false);

    // The equation of state's widgets and convection lists come before the
    // convection positions are shown.
    const long long eos = readInt("Physical.EOS", 0);
    setPosition(ui->m_pEOSCB, eos);
    applyEquationOfState(eos);
    const long long regime = readInt("Physical.FlowRegime", 2);
    setPosition(ui->m_pFlowRegimeCB, regime);
    // For a regime other than 2 this moves the wall distance to its first entry. The stored wall
    // distance is put back further down, so that line has to stay after this one.
    on_m_pFlowRegimeCB_currentIndexChanged(int(regime));
    ui->m_pLowMachCB->setCurrentIndex(readBool("Physical.IsLowMach", false) ? 1 : 0);
    // The default -1 is the same one storeAcceleration passes, so a key removed by typing -1 reads
    // back as -1.
    ui->m_pExternalAccelerationXE->setText(notSetText(readDouble("Physical.ExternalAccelerationX", -1)));
    ui->m_pExternalAccelerationYE->setText(notSetText(readDouble("Physical.ExternalAccelerationY", -1)));
    ui->m_pExternalAccelerationZE->setText(notSetText(readDouble("Physical.ExternalAccelerationZ", -1)));

    setPosition(ui->m_pKineticsModelCB, s.getKineticsModel());
    setPosition(ui->m_pThermodynamicsModelCB, s.getThermodynamicsModel());
    setPosition(ui->m_pTransportModelCB, s.getTransportModel());
    ui->m_pCanteraDBFileE->setText(s.getCanteraDatabase());
    ui->m_pReactionDatabaseE->setText(s.getReactionDatabase());
    setPosition(ui->m_pReverseReactionsCB, readInt("Equillibrium.ReverseReactions", 0));
    ui->m_pSchmidtE->setText(notSetText(readDouble("Equillibrium.SchmidtValue", 999999)));
    ui->m_pTurbulentSchmidtE->setText(notSetText(readDouble("Equillibrium.TurbSchmidtValue", 999999)));
    ui->m_pTransportDatabaseE->setText(s.getTransportDatabase());
    ui->m_pThermoDatabaseE->setText(s.getThermoDatabase());
    ui->m_pTablePathE->setText(s.getTablePath());
    const bool createTable = readBool("Equillibrium.CreateTable", false);
    ui->m_pTabulateCB->setChecked(createTable);
    applyCreateTable(createTable);
    setPosition(ui->m_pDistributionTypeCB, s.getDistributionType());
    ui->m_pTabulatePMinE->setText(notSetText(readDouble("Equillibrium.MinPressure", 0)));
    ui->m_pTabulatePMaxE->setText(notSetText(readDouble("Equillibrium.MaxPressure", 0)));
    ui->m_pTabulatePNumberOfPointsE->setText(notSetText(readDouble("Equillibrium.NumberOfPointsPressure", 0)));
    ui->m_pTabulateTMinE->setText(notSetText(readDouble("Equillibrium.MinTemperture", 0)));
    ui->m_pTabulateTMaxE->setText(notSetText(readDouble("Equillibrium.MaxTemperture", 0)));
    ui->m_pTabulateTNumberOfPointsE->setText(notSetText(readDouble("Equillibrium.NumberOfPointsTemperture", 0)));
    ui->m_pMolarFractionsCB->setChecked(readBool("Equillibrium.Molar", false));

    const long long marching = readInt("Numerical.TimeMarching", 0);
    // The list position has to be looked up, since the stored number is a value and not a
    // position. A value outside the list gives -1, which shows no selection, and the fields are
    // then set as for value 0.
    const int marchingPosition = getSelkaTimeMarchingValueList().indexOf(int(marching));
    ui->m_pTimeMarchingCB->setCurrentIndex(marchingPosition);
    applyTimeMarching(marchingPosition >= 0 ? marching : 0);
    const long long method = readInt("Numerical.Method", 0);
    setPosition(ui->m_pMethodCB, method);
    on_m_pMethodCB_currentIndexChanged(int(method));
    setPosition(ui->m_pImplicitMultiStageCB, readInt("Numerical.ImplicitMultiStage", 0));
    // With the default -1 nothing is selected. The combo box has no entry for -1, so a stored
    // value is used directly as its position, for example 1 for the second entry.
    setPosition(ui->m_pExplicitMultiStageCB, readInt("Numerical.ExplicitMultiStage", -1));
    setPosition(ui->m_pSpatialOrderCB, readInt("Numerical.SpatialOrder", 1));
    setPosition(ui->m_pLimiterCB, readInt("Numerical.Limiter", 0));
    const long long limiter = readInt("Numerical.LimiterParameter", 999999);
    // 999999 marks an unset parameter and is shown as an empty field; the field's handler turns an
    // empty text back into the same mark.
    ui->m_pLimiterParameterE->setText(limiter == 999999 ? QString() : QString::number(limiter));
    setPosition(ui->m_pConvectionFluxCB, readInt("Numerical.ConvectionFlux", 0));
    setPosition(ui->m_pConvectionJacobianCB, readInt("Numerical.ConvectionJacobian", 0));
    setPosition(ui->m_pCellGradientEstimationCB, readInt("Numerical.CellGradientEstimation", 0));
    setPosition(ui->m_pFaceGradientEstimationCB, readInt("Numerical.FaceGradientEstimation", 0));
    ui->m_pUnderRelaxationE->setValue(readDouble("Numerical.Relaxation", 0.6));
    ui->m_pSweepsE->setValue(int(readInt("Numerical.Sweeps", 10)));
    setPosition(ui->m_pWallDistanceEstimationCB, readInt("Numerical.WallDistanceEstimation", 0));

    setPosition(ui->m_pTurbModelCB, readInt("Turb.Model", 0));
    // Found by value, like the time marching; an unlisted value gives -1 and leaves the box
    // without a selection.
    ui->m_pWallFuncCB->setCurrentIndex(getSelkaWallFunctionValueList().indexOf(int(readInt("Turb.WallFunction", 0))));
    setPosition(ui->m_pTurbOrderCB, readInt("Turb.Order", 2));
    ui->m_pTurbViscosityE->setText(notSetText(readDouble("Turb.ViscosityRatio", 999999)));
    ui->m_pTurbIntensityE->setValue(int(readInt("Turb.Intensity", 1)));

    ui->m_pStepsE->setValue(int(readInt("Steps.StepCount", 1000)));
    ui->m_pTimeStepE->setText(numberText(readDouble("Steps.TimeStep", 0.1)));
    ui->m_pIterationE->setValue(int(readInt("Steps.IterationCount", 5000)));
    ui->m_pSaveEveryE->setValue(int(readInt("Steps.SaveCheckPointEvery", 200)));
    ui->m_pSaveDirectoryE->setText(s.getSaveDirectory());
    ui->m_pNSResDropT->setChecked(readBool("Steps.UseResConverge", true));
    on_m_pNSResDropT_clicked(readBool("Steps.UseResConverge", true));
    ui->m_pNSResDropT->setChecked(readBool("Steps.UseResConverge", true));
    ui->m_pNSResDropE->setValue(readDouble("Steps.ResConverge", 6));
    ui->m_pKineticsTimeSplitCB->setChecked(readBool("Kinetics.TimeSplit", false));

    const long long preset = readInt("CFL.Preset", 1);
    setPosition(ui->m_pCFLPresetCB, preset);
    // The preset's values are filled in first. The handler called next only switches the fields on
    // or off here, because editedSimulation returns null during the fill.
    showCFLValues(s);
    on_m_pCFLPresetCB_currentIndexChanged(int(preset));
    ui->m_pTimeStepReductionE->setValue(int(readInt("CFL.TimeStepReduction", 4)));
    refreshComponentsTable();
    refreshOutputFileList();
    refreshTableFileList();
    refreshLogFileList();

    ui->m_pRefLengthE->setText(notSetText(readDouble("Ref.Length", 999999)));
    ui->m_pRefAreaE->setText(notSetText(readDouble("Ref.Area", 999999)));
    ui->m_pRefVelocityE->setText(notSetText(readDouble("Ref.Velocity", 999999)));
    ui->m_pRefMomentsLengthE->setText(pointText(s.getMomentLength()));
    ui->m_pRefMomentsPointE->setText(pointText(s.getMomentPoint()));
    // From here on a change in a widget counts as the user's and is stored.
    m_bUpdating = false;
}

// The gate in front of the stores: null while the dock is filling itself, or when the id names no
// Selka simulation. A handler that must act during a fill as well has to look the simulation up
// itself, as on_m_pNSResDropT_clicked does. The lookup is repeated on each call, so no pointer
// outlives the simulation.
CSelkaSimulation* CSelkaSolverDataDock::editedSimulation() const
{
    if (m_bUpdating)
        return nullptr;
    return dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

// Writes one setting as one undo step, or nothing when editedSimulation gives null. A value equal
// to def removes the key. Both arguments share the type T, so callers cast or use literals such as
// 0LL; a plain int 0 beside a long long would not compile.
template <typename T>
void CSelkaSolverDataDock::store(const QString& key, T value, T def)
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    // The change must lie between startAction and endAction to be part of the undo step. Calls may
    // nest, which lets a handler that runs inside another's action use store as usual.
    simulation->startAction();
    simulation->getSelkaSolver().setParameter(key, value, def);
    simulation->endAction(false);
}

// The kinds the dock's other files store.
template void CSelkaSolverDataDock::store<bool>(const QString&, bool, bool);
// The template's body is in this source file, so another type stored from one of the dock's other
// files needs its own line here for the link to succeed.
template void CSelkaSolverDataDock::store<double>(const QString&, double, double);

// Stores a typed number, or leaves the setting alone if the text holds no number or a refused
// negative. For example, a stored 0.123456789 shown as 0.123457 stays exact when the user only
// tabs through the field.
void CSelkaSolverDataDock::storeNumber(QLineEdit* edit, const QString& key, double def, bool refuseNegative)
{
    // A field left as the fill showed it writes nothing: rewriting the shown
    // six digits would round the stored value.
    if (!edit->isModified())
        return;
    double value = 0.0;
    if (!CTextValidator::readNumber(edit->text(), value) || (refuseNegative && value < 0.0))
        return;
    // Cleared only once the text is accepted. Qt can emit editingFinished for Return and again
    // when the focus leaves, and the second one then stores nothing; refused text stays marked as
    // modified and is tried again.
    edit->setModified(false);
    store(key, value, def);
}

// Turns a combo box position into the value at that place of the list and stores it. With the list
// {0, 2}, position 1 stores 2. Position -1, a position past the end and an entry whose value is -1
// store nothing, so an emptied selection does not erase the setting.
void CSelkaSolverDataDock::storeListValue(int index, const QVector<int>& values, const QString& key, long long def)
{
    if (index < 0 || index >= values.size() || values.at(index) == -1)
        return;
    store(key, (long long)values.at(index), def);
}

// The fields are switched even when nothing can be stored, which the fill and initializeData rely
// on. The position itself is the stored number here, without a value list.
void CSelkaSolverDataDock::on_m_pFlowEntryCB_currentIndexChanged(int index)
{
    applyFlowEntryMode(index);
    if (index >= 0)
        store(QStringLiteral("Flow.Entry"), (long long)index, 0LL);
}

// The default 0.4 equals the one updateData reads with: typing 0.4 removes the key and the next
// fill shows 0.4 again. The other flow fields pair their defaults in the same way, for instance
// 101325 for the pressure and 288 for the temperature.
void CSelkaSolverDataDock::on_m_pMachE_editingFinished()
{
    storeNumber(m_pUi->m_pMachE, QStringLiteral("Flow.Mach"), 0.4);
}

void CSelkaSolverDataDock::on_m_pVelocityE_editingFinished()
{
    storeNumber(m_pUi->m_pVelocityE, QStringLiteral("Flow.Velocity"), 0);
}

void CSelkaSolverDataDock::on_m_pAlphaE_editingFinished()
{
    storeNumber(m_pUi->m_pAlphaE, QStringLiteral("Flow.Alpha"), 0);
}

void CSelkaSolverDataDock::on_m_pBetaE_editingFinished()
{
    storeNumber(m_pUi->m_pBetaE, QStringLiteral("Flow.Beta"), 0);
}

void CSelkaSolverDataDock::on_m_pUE_editingFinished()
{
    storeNumber(m_pUi->m_pUE, QStringLiteral("Flow.U"), 0);
}

void CSelkaSolverDataDock::on_m_pVE_editingFinished()
{
    storeNumber(m_pUi->m_pVE, QStringLiteral("Flow.V"), 0);
}

void CSelkaSolverDataDock::on_m_pWE_editingFinished()
{
    storeNumber(m_pUi->m_pWE, QStringLiteral("Flow.W"), 0);
}

void CSelkaSolverDataDock::on_m_pPressureE_editingFinished()
{
    storeNumber(m_pUi->m_pPressureE, QStringLiteral("Flow.Pressure"), 101325);
}

void CSelkaSolverDataDock::on_m_pTemperatureE_editingFinished()
{
    storeNumber(m_pUi->m_pTemperatureE, QStringLiteral("Flow.Temperature"), 288);
}

void CSelkaSolverDataDock::on_m_pHeightE_editingFinished()
{
    storeNumber(m_pUi->m_pHeightE, QStringLiteral("Flow.Height"), 0);
}

void CSelkaSolverDataDock::on_m_pAtmosphereE_valueChanged(int value)
{
    store(QStringLiteral("Flow.ISA"), (long long)value, 0LL);
}

// The argument is ignored so that clicking a box that is already ticked keeps it ticked:
// applyStateEntry sets both boxes anew. Storing false, the default, removes the key.
void CSelkaSolverDataDock::on_m_pPressureCB_clicked(bool checked)
{
    Q_UNUSED(checked);
    applyStateEntry(false);
    store(QStringLiteral("Flow.UseISA"), false, false);
}

void CSelkaSolverDataDock::on_m_pISACB_clicked(bool checked)
{
    Q_UNUSED(checked);
    applyStateEntry(true);
    store(QStringLiteral("Flow.UseISA"), true, false);
}

// During a fill this returns before touching the lists, as updateData calls applyEquationOfState
// itself. After a user's change the equation of state is stored first and the lists are refilled
// next. The refill ends on position 0, the default of both convection keys, so a changed equation
// of state also resets the flux and the Jacobian.
void CSelkaSolverDataDock::on_m_pEOSCB_currentIndexChanged(int index)
{
    const QVector<int> values = getSelkaEOSValueList();
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation || index < 0 || index >= values.size())
        return;
    store(QStringLiteral("Physical.EOS"), (long long)values.at(index), 0LL);
    // Refilling the convection lists stores their first entries, each as an
    // undo step of its own.
    applyEquationOfState(values.at(index));
}

void CSelkaSolverDataDock::on_m_pFlowRegimeCB_currentIndexChanged(int index)
{
    // Leaving the turbulent regime moves the wall distance to its first
    // entry, whose handler stores it before the regime is stored.
    applyFlowRegime(index);
    if (index >= 0)
        store(QStringLiteral("Physical.FlowRegime"), (long long)index, 2LL);
}

// The first entry means false and the second true, as the fill shows them; an empty selection is
// ignored.
void CSelkaSolverDataDock::on_m_pLowMachCB_currentIndexChanged(int index)
{
    if (index >= 0)
        store(QStringLiteral("Physical.IsLowMach"), index == 1, false);
}

// Differs from storeNumber in that text without a number is accepted and gets a meaning of its
// own. The modified mark is cleared only after a simulation was found, so a text that could not be
// stored is still pending.
void CSelkaSolverDataDock::storeAcceleration(QLineEdit* edit, const QString& key)
{
    if (!edit->isModified())
        return;
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    edit->setModified(false);
    // Text that holds no number marks the setting not set (999999); a typed
    // -1, the default, removes the key.
    simulation->startAction();
    CSelkaSolver& solver = simulation->getSelkaSolver();
    // The mark is written first and replaced if the text can be read. "9.81" ends as 9.81 and
    // "abc" stays at 999999. Both writes lie in one action, so undo takes them back together.
    solver.setParameter(key, 999999.0, -1.0);
    double value = 0.0;
    if (CTextValidator::readNumber(edit->text(), value))
        solver.setParameter(key, value, -1.0);
    simulation->endAction(false);
}

void CSelkaSolverDataDock::on_m_pExternalAccelerationXE_editingFinished()
{
    storeAcceleration(m_pUi->m_pExternalAccelerationXE, QStringLiteral("Physical.ExternalAccelerationX"));
}

void CSelkaSolverDataDock::on_m_pExternalAccelerationYE_editingFinished()
{
    storeAcceleration(m_pUi->m_pExternalAccelerationYE, QStringLiteral("Physical.ExternalAccelerationY"));
}

void CSelkaSolverDataDock::on_m_pExternalAccelerationZE_editingFinished()
{
    storeAcceleration(m_pUi->m_pExternalAccelerationZE, QStringLiteral("Physical.ExternalAccelerationZ"));
}

DVector3D CSelkaSolverDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    return CTextValidator::extractPoint(text, separator, ok, true);
}

// For settings where 999999 means not set. An empty field stores that mark, and because it is also
// the default the key is removed; storeNumber alone would refuse the empty text and keep the old
// value. Other text goes through storeNumber, which keeps the setting if the text is no number.
void CSelkaSolverDataDock::storeOrUnset(QLineEdit* edit, const QString& key)
{
    if (!edit->isModified())
        return;
    if (edit->text().isEmpty()) {
        edit->setModified(false);
        store(key, 999999.0, 999999.0);
        return;
    }
    storeNumber(edit, key, 999999.0);
}

// Stores a typed triple as the moment point or the moment length. Commas are tried as the
// separator first and spaces second, so "1,2,3" and "1 2 3" are both tried. If neither reading
// succeeds the stored triple stays and the field remains marked as modified.
void CSelkaSolverDataDock::storeMoment(QLineEdit* edit, bool point)
{
    if (!edit->isModified())
        return;
    bool ok = false;
    DVector3D value = extractPoint(edit->text(), QStringLiteral(","), ok);
    if (!ok)
        value = extractPoint(edit->text(), QStringLiteral(" "), ok);
    CSelkaSimulation* simulation = editedSimulation();
    if (!ok || !simulation)
        return;
    edit->setModified(false);
    simulation->startAction();
    if (point)
        simulation->getSelkaSolver().setMomentPoint(value);
    else
        simulation->getSelkaSolver().setMomentLength(value);
    simulation->endAction(false);
}

void CSelkaSolverDataDock::on_m_pRefLengthE_editingFinished()
{
    storeOrUnset(m_pUi->m_pRefLengthE, QStringLiteral("Ref.Length"));
}

void CSelkaSolverDataDock::on_m_pRefAreaE_editingFinished()
{
    storeOrUnset(m_pUi->m_pRefAreaE, QStringLiteral("Ref.Area"));
}

void CSelkaSolverDataDock::on_m_pRefVelocityE_editingFinished()
{
    storeOrUnset(m_pUi->m_pRefVelocityE, QStringLiteral("Ref.Velocity"));
}

void CSelkaSolverDataDock::on_m_pRefMomentsLengthE_editingFinished()
{
    storeMoment(m_pUi->m_pRefMomentsLengthE, false);
}

void CSelkaSolverDataDock::on_m_pRefMomentsPointE_editingFinished()
{
    storeMoment(m_pUi->m_pRefMomentsPointE, true);
}

// Changes the time marching and brings the settings that depend on it into line. It returns early
// during a fill, where applyTimeMarching sets up the same fields without storing. An entry whose
// value is -1 cannot be chosen.
void CSelkaSolverDataDock::on_m_pTimeMarchingCB_currentIndexChanged(int index)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    const QVector<int> values = getSelkaTimeMarchingValueList();
    if (index < 0 || index >= values.size() || values.at(index) == -1)
        return;
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    const long long value = values.at(index);
    CSelkaSolver& solver = simulation->getSelkaSolver();
    setWidgetsEnabled({ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE}, value != 0);
    // One undo step restores the time marching and the explicit multistage
    // setting together; the combo's own handler nests inside it.
    simulation->startAction();
    // The fields are first set as for a value other than 2, with iterations on and no explicit
    // multistage; the branch below then reverses this for value 2. Leaving value 2 thus needs no
    // branch of its own.
    setWidgetsEnabled({ui->m_pIterationT, ui->m_pIterationE}, true);
    setWidgetsEnabled({ui->m_pExplicitMultiStageT, ui->m_pExplicitMultiStageCB}, false);
    ui->m_pExplicitMultiStageCB->setCurrentIndex(-1);
    // Needed besides the line above, because the combo box's handler ignores position -1 and would
    // leave the old key in place. Storing -1, the default, removes it.
    solver.setParameter(QStringLiteral("Numerical.ExplicitMultiStage"), -1LL, -1LL);
    if (value == 2) {
        setWidgetsEnabled({ui->m_pIterationT, ui->m_pIterationE}, false);
        setWidgetsEnabled({ui->m_pExplicitMultiStageT, ui->m_pExplicitMultiStageCB}, true);
        // Selects the second entry as the starting choice. If the combo box's handler runs, it
        // stores element 2 of the value list; the direct write that follows fixes the setting at 1
        // in any case.
        ui->m_pExplicitMultiStageCB->setCurrentIndex(1);
        solver.setParameter(QStringLiteral("Numerical.ExplicitMultiStage"), 1LL, -1LL);
    }
    solver.setParameter(QStringLiteral("Numerical.TimeMarching"), value, 0LL);
    simulation->endAction(false);
}

// The position is passed to applyMethod as the method number, as the fill passes the stored
// number, so the value list has to keep values and positions equal for the fields to match.
void CSelkaSolverDataDock::on_m_pMethodCB_currentIndexChanged(int index)
{
    applyMethod(index);
    storeListValue(index, getSelkaMethodValueList(), QStringLiteral("Numerical.Method"), 0);
}

void CSelkaSolverDataDock::on_m_pImplicitMultiStageCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaImplicitMultistageValueList(), QStringLiteral("Numerical.ImplicitMultiStage"), 0);
}

// With the list {-1, 0, 1}, position 0 stores element 1, which is 0, and position 1 stores element
// 2, which is 1. The test for a negative position must come before the shift: -1 + 1 would
// otherwise point at the "not set" element.
void CSelkaSolverDataDock::on_m_pExplicitMultiStageCB_currentIndexChanged(int index)
{
    // The list starts with -1 (not set), which has no entry.
    if (index >= 0)
        storeListValue(index + 1, getSelkaExplicitMultistageValueList(),
                       QStringLiteral("Numerical.ExplicitMultiStage"), -1);
}

void CSelkaSolverDataDock::on_m_pSpatialOrderCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaSpatialOrderValueList(), QStringLiteral("Numerical.SpatialOrder"), 1);
}

void CSelkaSolverDataDock::on_m_pLimiterCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaLimiterValueList(), QStringLiteral("Numerical.Limiter"), 0);
}

// Accepts an empty text or a whole decimal number. Blanks around the text are dropped, so a field
// of spaces counts as empty.
void CSelkaSolverDataDock::on_m_pLimiterParameterE_editingFinished()
{
    QLineEdit* edit = m_pUi->m_pLimiterParameterE;
    if (!edit->isModified())
        return;
    const QString text = edit->text().trimmed();
    bool ok = text.isEmpty();
    // An empty text gives the mark 999999, which is also the default and so removes the key.
    // Otherwise toLongLong sets ok anew: "12" passes, while "12.5" or a number beyond 64 bits
    // fails and the stored value stays.
    const long long value = ok ? 999999LL : text.toLongLong(&ok, 10);
    if (!ok)
        return;
    edit->setModified(false);
    store(QStringLiteral("Numerical.LimiterParameter"), value, 999999LL);
}

// Stores the position, not the value at that position, which fits the refilled lists and the way
// updateData selects the entry. What a stored number stands for therefore depends on the equation
// of state. Position -1 comes from clearing the list and is skipped.
void CSelkaSolverDataDock::on_m_pConvectionFluxCB_currentIndexChanged(int index)
{
    if (index >= 0)
        store(QStringLiteral("Numerical.ConvectionFlux"), (long long)index, 0LL);
}

void CSelkaSolverDataDock::on_m_pConvectionJacobianCB_currentIndexChanged(int index)
{
    if (index >= 0)
        store(QStringLiteral("Numerical.ConvectionJacobian"), (long long)index, 0LL);
}

void CSelkaSolverDataDock::on_m_pCellGradientEstimationCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaCellGradientEstimationValueList(),
                   QStringLiteral("Numerical.CellGradientEstimation"), 0);
}

void CSelkaSolverDataDock::on_m_pFaceGradientEstimationCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaFaceGradientEstimationValueList(),
                   QStringLiteral("Numerical.FaceGradientEstimation"), 0);
}

// Also runs when applyFlowRegime moves the box to its first entry, and then stores that entry's
// value unless the dock is filling.
void CSelkaSolverDataDock::on_m_pWallDistanceEstimationCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaWallDistanceEstimationValueList(),
                   QStringLiteral("Numerical.WallDistanceEstimation"), 0);
}

void CSelkaSolverDataDock::on_m_pUnderRelaxationE_valueChanged(double value)
{
    // The lowest position ("Default") stores 0, the solver's own default.
    store(QStringLiteral("Numerical.Relaxation"), value, 0.6);
}

void CSelkaSolverDataDock::on_m_pSweepsE_valueChanged(int value)
{
    store(QStringLiteral("Numerical.Sweeps"), (long long)value, 10LL);
}

void CSelkaSolverDataDock::on_m_pTurbModelCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaTurbModelValueList(), QStringLiteral("Turb.Model"), 0);
}

void CSelkaSolverDataDock::on_m_pWallFuncCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaWallFunctionValueList(), QStringLiteral("Turb.WallFunction"), 0);
}

void CSelkaSolverDataDock::on_m_pTurbOrderCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaTurbOrderValueList(), QStringLiteral("Turb.Order"), 2);
}

// Clearing the field unsets the ratio, while text that is no number leaves the stored ratio as it
// was.
void CSelkaSolverDataDock::on_m_pTurbViscosityE_editingFinished()
{
    storeOrUnset(m_pUi->m_pTurbViscosityE, QStringLiteral("Turb.ViscosityRatio"));
}

// The default is 1 and not -1, so choosing the lowest position keeps a key with -1, whereas
// choosing 1 removes the key.
void CSelkaSolverDataDock::on_m_pTurbIntensityE_valueChanged(int value)
{
    // The lowest position ("Default") stores -1.
    store(QStringLiteral("Turb.Intensity"), (long long)value, 1LL);
}

void CSelkaSolverDataDock::on_m_pStepsE_valueChanged(int value)
{
    store(QStringLiteral("Steps.StepCount"), (long long)value, 1000LL);
}

// The one field here that refuses negative numbers: typing -0.1 leaves the stored time step
// unchanged. Zero passes.
void CSelkaSolverDataDock::on_m_pTimeStepE_editingFinished()
{
    storeNumber(m_pUi->m_pTimeStepE, QStringLiteral("Steps.TimeStep"), 0.1, true);
}

void CSelkaSolverDataDock::on_m_pIterationE_valueChanged(int value)
{
    store(QStringLiteral("Steps.IterationCount"), (long long)value, 5000LL);
}

void CSelkaSolverDataDock::on_m_pSaveEveryE_valueChanged(int value)
{
    store(QStringLiteral("Steps.SaveCheckPointEvery"), (long long)value, 200LL);
}

// Stores the text as it stands, without the modified check of the number fields: a path is shown
// in full, so writing it back loses no digits. An empty text removes the key.
void CSelkaSolverDataDock::on_m_pSaveDirectoryE_editingFinished()
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    simulation->getSelkaSolver().setSaveDirectory(m_pUi->m_pSaveDirectoryE->text());
    simulation->endAction(false);
}

// Looks the simulation up directly instead of through editedSimulation, because the fill needs the
// last line, which enables or disables the residual drop field.
void CSelkaSolverDataDock::on_m_pNSResDropT_clicked(bool checked)
{
    // Also called by the fill with the stored state, which it then finds
    // unchanged.
    auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (!simulation)
        return;
    CSelkaSolver& solver = simulation->getSelkaSolver();
    // The comparison takes the place of the m_bUpdating test: no undo step is opened when the
    // setting already has this state. A missing key counts as true.
    if (solver.getParameterBool(QStringLiteral("Steps.UseResConverge"), true) != checked) {
        simulation->startAction();
        solver.setParameter(QStringLiteral("Steps.UseResConverge"), checked, true);
        simulation->endAction(false);
    }
    m_pUi->m_pNSResDropE->setEnabled(checked);
}

void CSelkaSolverDataDock::on_m_pNSResDropE_valueChanged(double value)
{
    store(QStringLiteral("Steps.ResConverge"), value, 999999.0);
}

// Switches the CFL fields for the new preset and, for a change by the user, stores the preset and
// shows its values. The early return matters during a fill too: going on would reach the last
// line, clear m_bUpdating and let the rest of the fill store.
void CSelkaSolverDataDock::on_m_pCFLPresetCB_currentIndexChanged(int index)
{
    applyCFLPreset(index);
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation || index < 0)
        return;
    // Has to come before showCFLValues, since the solver's getters choose their values by the
    // stored preset, and before m_bUpdating is set, which would drop the store.
    store(QStringLiteral("CFL.Preset"), (long long)index, 1LL);
    // The preset's values are shown, not stored: leaving the custom preset
    // keeps the custom values for a return to it.
    m_bUpdating = true;
    showCFLValues(simulation->getSelkaSolver());
    m_bUpdating = false;
}

// The CFL handlers from here on write the custom preset's keys. Their fields are enabled only for
// preset 3, and changes made by showCFLValues are held back by m_bUpdating, so a fixed preset's
// numbers do not reach these keys.
void CSelkaSolverDataDock::on_m_pInitialMFCFLE_editingFinished()
{
    storeNumber(m_pUi->m_pInitialMFCFLE, QStringLiteral("CFL.MFInitialCFL"), 1);
}

void CSelkaSolverDataDock::on_m_pFinalMFCFLE_editingFinished()
{
    storeNumber(m_pUi->m_pFinalMFCFLE, QStringLiteral("CFL.MFFinalCFL"), 50);
}

// The position is stored as the growth method, matching setPosition in showCFLValues; an empty
// selection is skipped.
void CSelkaSolverDataDock::on_m_pMFCFLGrowthMethodCB_currentIndexChanged(int index)
{
    if (index >= 0)
        store(QStringLiteral("CFL.MFGrowthMethod"), (long long)index, 1LL);
}

// Emitted for changes by code as well as by the user, unlike editingFinished, so only m_bUpdating
// tells the two apart.
void CSelkaSolverDataDock::on_m_pMFCFLGrowthStepsE_valueChanged(int value)
{
    store(QStringLiteral("CFL.MFGrowthSteps"), (long long)value, 50LL);
}

void CSelkaSolverDataDock::on_m_pInitialTurbCFLE_editingFinished()
{
    storeNumber(m_pUi->m_pInitialTurbCFLE, QStringLiteral("CFL.TurbInitialCFL"), 1);
}

void CSelkaSolverDataDock::on_m_pFinalTurbCFLE_editingFinished()
{
    storeNumber(m_pUi->m_pFinalTurbCFLE, QStringLiteral("CFL.TurbFinalCFL"), 50);
}

// The turbulence equations have a growth method of their own, kept under a separate key from the
// one for the mean flow fields and with the same default, 1.
void CSelkaSolverDataDock::on_m_pTurbCFLGrowthMethodCB_currentIndexChanged(int index)
{
    if (index >= 0)
        store(QStringLiteral("CFL.TurbGrowthMethod"), (long long)index, 1LL);
}

void CSelkaSolverDataDock::on_m_pTurbCFLGrowthStepsE_valueChanged(int value)
{
    store(QStringLiteral("CFL.TurbGrowthSteps"), (long long)value, 50LL);
}

// The default 4 agrees with the fill. The box is visible only for the custom preset, but its key
// is stored and read without regard to the preset, so its value is kept when the preset changes.
void CSelkaSolverDataDock::on_m_pTimeStepReductionE_valueChanged(int value)
{
    store(QStringLiteral("CFL.TimeStepReduction"), (long long)value, 4LL);
}
