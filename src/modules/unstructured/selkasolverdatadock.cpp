// CSelkaSolverDataDock: construction, binding and refresh.
#include "modules/unstructured/selkasolverdatadock.h"

#include "core/textvalidator.h"

#include "core/preferences.h"
#include "modules/unstructured/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selkasimulation.h"
#include "modules/unstructured/selkasolver.h"
#include "modules/unstructured/selkavocabulary.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtMath>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>

// Shows the solver settings of one Selka document and writes each edit back to it. setSimulationId
// picks the document and updateData copies its settings into the widgets; a widget's slot then
// goes through store, or through storeNumber, storeReference or storeMoment for text fields. Two
// members steer this: m_nSimulationId names the document, with -1 for none, and m_bUpdating blocks
// writes while the widgets are being filled. The form must be set up before anything else touches
// a widget, and slot names follow Qt's on_object_signal pattern, so widget and slot names belong
// together.
CSelkaSolverDataDock::CSelkaSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    m_pUi = new Ui::CSelkaSolverDataDock();
    // The default fractions add up to 1: 0.78 for N2, 0.22 for O2 and zero for the rest. Keep that
    // sum when changing one.
    m_mapDefaultFraction.insert(QStringLiteral("N2"), 0.78);
    m_mapDefaultFraction.insert(QStringLiteral("O2"), 0.22);
    m_mapDefaultFraction.insert(QStringLiteral("NO"), 0.0);
    m_mapDefaultFraction.insert(QStringLiteral("N"), 0.0);
    m_mapDefaultFraction.insert(QStringLiteral("O"), 0.0);
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CSelkaSolverDataDock::~CSelkaSolverDataDock()
{
    // Frees only the struct of widget pointers; the widgets are children of the dock and go with
    // it.
    delete m_pUi;
}

// Each value is an index into names, and the rows follow the order of values: values 0 and 2 with
// names A, B, C give the rows A and C. A value outside the names still adds a blank row, so the
// later rows keep their positions.
void CSelkaSolverDataDock::fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names)
{
    for (int value : values)
        combo->addItem(value >= 0 && value < names.size() ? names.at(value) : QString());
}

void CSelkaSolverDataDock::initializeData()
{
    // Reset before the combos are filled, because adding the first item to an empty combo selects
    // it and emits a change signal. With no simulation chosen there is no document to edit.
    m_nSimulationId = -1;
    m_bUpdating = false;
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    // The starting look before any document is shown: Mach number entry, with pressure and
    // temperature typed in by hand.
    applyFlowEntryMode(0);
    applyStateEntry(false);

    fillCombo(ui->m_pEOSCB, getSelkaEOSValueList(), getSelkaEOSDisplayNameList());
    fillCombo(ui->m_pKineticsModelCB, getSelkaKineticsModelValueList(), getSelkaKineticsModelDisplayNameList());
    fillCombo(ui->m_pReverseReactionsCB, getSelkaReverseReactionsValueList(),
              getSelkaReverseReactionsDisplayNameList());
    fillCombo(ui->m_pTimeMarchingCB, getSelkaTimeMarchingValueList(), getSelkaTimeMarchingDisplayNameList());
    // The casts give the braced list one element type; labels and edit fields are different
    // classes and would not deduce together. updateData fills these fields but leaves their
    // enabled state alone.
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pStepsT), static_cast<QWidget*>(ui->m_pStepsE),
                       static_cast<QWidget*>(ui->m_pTimeStepT), static_cast<QWidget*>(ui->m_pTimeStepE)})
        w->setEnabled(false);
    fillCombo(ui->m_pMethodCB, getSelkaMethodValueList(), getSelkaMethodDisplayNameList());
    fillCombo(ui->m_pImplicitMultiStageCB, getSelkaImplicitMultistageValueList(),
              getSelkaImplicitMultistageDisplayNameList());
    QVector<int> explicitValues = getSelkaExplicitMultistageValueList();
    // The first value gets no row, so row 0 shows the second one. The check is needed because
    // removeFirst must not be called on an empty vector.
    if (!explicitValues.isEmpty())
        explicitValues.removeFirst();
    fillCombo(ui->m_pExplicitMultiStageCB, explicitValues, getSelkaExplicitMultistageDisplayNameList());
    ui->m_pExplicitMultiStageT->setEnabled(false);
    ui->m_pExplicitMultiStageCB->setEnabled(false);
    fillCombo(ui->m_pSpatialOrderCB, getSelkaSpatialOrderValueList(), getSelkaSpatialOrderDisplayNameList());
    fillCombo(ui->m_pLimiterCB, getSelkaLimiterValueList(), getSelkaLimiterDisplayNameList());
    // The value list and the name list are asked for with the same flag, as the values index into
    // the names; the Jacobian combo below keeps to this as well.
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
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pTabulatePMaxE), static_cast<QWidget*>(ui->m_pTabulatePMinE),
                       static_cast<QWidget*>(ui->m_pTabulatePNumberOfPointsE),
                       static_cast<QWidget*>(ui->m_pTabulateTMaxE), static_cast<QWidget*>(ui->m_pTabulateTMinE),
                       static_cast<QWidget*>(ui->m_pTabulateTNumberOfPointsE),
                       static_cast<QWidget*>(ui->m_pTabulatePMinT), static_cast<QWidget*>(ui->m_pTabulatePMaxT),
                       static_cast<QWidget*>(ui->m_pTabulateNumberOfPointsT),
                       static_cast<QWidget*>(ui->m_pTabulatePressureT),
                       static_cast<QWidget*>(ui->m_pTabulateTemperatureT)})
        w->setVisible(false);
    // These start disabled, and updateData sets only the texts of the database fields, not their
    // enabled state.
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pCanteraDBFileT), static_cast<QWidget*>(ui->m_pCanteraDBFileE),
                       static_cast<QWidget*>(ui->m_pCanteraDBFileB), static_cast<QWidget*>(ui->m_pReactionDatabaseT),
                       static_cast<QWidget*>(ui->m_pReactionDatabaseE),
                       static_cast<QWidget*>(ui->m_pReactionDatabaseB), ui->MultiComponentGas})
        w->setEnabled(false);
    fillCombo(ui->m_pOutputFileFormatCB, getSelkaFileFormatValueList(), getSelkaFileFormatDisplayNameList());

    ui->m_pOutputTabWidget->setCurrentIndex(0);
    ui->m_pTableTabWidget->setCurrentIndex(0);
    ui->m_pLogTabWidget->setCurrentIndex(0);
    ui->m_pToolBox->setCurrentIndex(0);
    ui->m_pBCNameT->setVisible(false);
    ui->m_pBCNameE->setVisible(false);
    m_bUpdating = false;
}

// Points the dock at another simulation. A hidden dock ignores the call, so its id can lag behind
// the current simulation. A missing simulation or one of another module hides the dock and leaves
// the remembered id unchanged.
void CSelkaSolverDataDock::setSimulationId(qint64 simulationId)
{
    if (!isVisible())
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    setIsUsable(simulation && simulation->getModuleType() == MODULE_SELKA);
    if (!getIsUsable()) {
        hideDock();
        return;
    }
    // Sent even when the simulation is unchanged, so the other docks are told whenever this one is
    // in use.
    emit SignalCloseExcept(this);
    // For the same id the fields are not refilled, which keeps text the user is still typing.
    // SlotRefreshAll is the way to force a refill.
    if (simulationId == m_nSimulationId)
        return;
    m_nSimulationId = simulationId;
    updateData();
}

void CSelkaSolverDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    // The settings belong to the simulation as a whole, so the view makes no difference.
    Q_UNUSED(viewId);
    setSimulationId(simulationId);
}

void CSelkaSolverDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// Shows only the fields that fit the entry mode: 0 is Mach number with angles, 1 and 2 are
// velocity with angles, 3 is the three components. Any other number, such as -1 for an empty
// combo, hides all of them. Hidden fields keep their text and their stored values.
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
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pAlphaT), static_cast<QWidget*>(ui->m_pAlphaE),
                       static_cast<QWidget*>(ui->m_pBetaT), static_cast<QWidget*>(ui->m_pBetaE)})
        w->setVisible(angles);
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pUT), static_cast<QWidget*>(ui->m_pUE),
                       static_cast<QWidget*>(ui->m_pVT), static_cast<QWidget*>(ui->m_pVE),
                       static_cast<QWidget*>(ui->m_pWT), static_cast<QWidget*>(ui->m_pWE)})
        w->setVisible(uvw);
}

// Keeps the two check boxes opposite to each other and enables the fields of the chosen side.
// setChecked does not emit clicked, so the two clicked slots are not entered again from here.
void CSelkaSolverDataDock::applyStateEntry(bool useISA)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    ui->m_pPressureCB->setChecked(!useISA);
    ui->m_pISACB->setChecked(useISA);
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pPressureT), static_cast<QWidget*>(ui->m_pPressureE),
                       static_cast<QWidget*>(ui->m_pTemperatureT), static_cast<QWidget*>(ui->m_pTemperatureE)})
        w->setEnabled(!useISA);
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pHeightT), static_cast<QWidget*>(ui->m_pHeightE),
                       static_cast<QWidget*>(ui->m_pAtmosphereT), static_cast<QWidget*>(ui->m_pAtmosphereE)})
        w->setEnabled(useISA);
}

// Only regime 2 counts as turbulent. For any other, the turbulence page is disabled and the wall
// distance combo goes back to its first row.
void CSelkaSolverDataDock::applyFlowRegime(int regime)
{
    const bool turbulent = regime == 2;
    m_pUi->m_pTurbulenceModelPage->setEnabled(turbulent);
    m_pUi->m_pWallDistanceEstimationCB->setEnabled(turbulent);
    if (!turbulent)
        m_pUi->m_pWallDistanceEstimationCB->setCurrentIndex(0);
}

namespace {

// Six significant digits: 101325 stays "101325", 0.1234567 becomes "0.123457" and 1234567 becomes
// "1.23457e+06". The text can thus be less exact than the stored value, which is why storeNumber
// skips untouched fields.
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

QString notSetText(double value)
{
    // 999999 marks a value that is not set and shows as an empty field. The exact comparison works
    // because the marker is a whole number that a double holds exactly.
    return value == 999999.0 ? QString() : numberText(value);
}

// x alone decides whether the point counts as set. The result, such as "0.25, 0, 0", uses the
// comma that storeMoment tries first when reading it back.
QString pointText(const DVector3D& point)
{
    if (point.x == 999999.0)
        return QString();
    return QStringLiteral("%1, %2, %3").arg(numberText(point.x), numberText(point.y), numberText(point.z));
}

void setPosition(QComboBox* combo, long long position)
{
    // The range is checked on the wide integer before narrowing; 4294967296 cast to int first
    // would usually turn into row 0. A position outside the rows clears the selection.
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? int(position) : -1);
}

} // namespace

// Fills the dock from the document, or empties the tables and disables the tool box when there is
// none. Keys that are absent show the fallback given here, so each fallback has to agree with the
// default that the matching slot passes to store; Flow.Mach, for one, uses 0.4 in both places.
void CSelkaSolverDataDock::updateData()
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    ui->m_pToolBox->setEnabled(simulation != nullptr);
    // Raised before the first widget changes: combos and spin boxes emit change signals when set
    // from code, and their slots would otherwise write the values straight back as user edits.
    m_bUpdating = true;
    if (!simulation) {
        for (CTableWidget* table : {ui->m_pLogFilesTable, ui->m_pLogParametersTable, ui->m_pOutputFilesTable,
                                    ui->m_pOutputParametersTable})
            table->setRowCount(0);
        // This early return has to lower the flag itself; left raised, it would block later edits.
        m_bUpdating = false;
        repaint();
        ui->m_pComponentsTable->setRowCount(0);
        return;
    }
    const CSelkaSolver& s = simulation->getSelkaSolver();
    const long long entry = s.getParameterInt(QStringLiteral("Flow.Entry"), 0);
    setPosition(ui->m_pFlowEntryCB, entry);
    // Called directly because the combo emits no change signal when its row stays the same, as
    // when two documents share an entry mode.
    applyFlowEntryMode(int(entry));
    // setText also clears the field's modified flag, so a freshly filled field does not count as
    // edited.
    ui->m_pMachE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4)));
    ui->m_pVelocityE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Velocity"), 0)));
    ui->m_pAlphaE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Alpha"), 0)));
    ui->m_pBetaE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Beta"), 0)));
    ui->m_pUE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.U"), 0)));
    ui->m_pVE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.V"), 0)));
    ui->m_pWE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.W"), 0)));
    ui->m_pPressureE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Pressure"), 101325)));
    ui->m_pTemperatureE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Temperature"), 288)));
    ui->m_pHeightE->setText(numberText(s.getParameterDouble(QStringLiteral("Flow.Height"), 0)));
    ui->m_pAtmosphereE->setValue(int(s.getParameterInt(QStringLiteral("Flow.ISA"), 0)));
    applyStateEntry(s.getParameterBool(QStringLiteral("Flow.UseISA"), false));

    setPosition(ui->m_pEOSCB, s.getParameterInt(QStringLiteral("Physical.EOS"), 0));
    const long long regime = s.getParameterInt(QStringLiteral("Physical.FlowRegime"), 2);
    setPosition(ui->m_pFlowRegimeCB, regime);
    // Applied by hand for the same reason as the entry mode. The fallback regime is 2, so a
    // document without the key shows its turbulence page enabled.
    applyFlowRegime(int(regime));
    ui->m_pLowMachCB->setCurrentIndex(s.getParameterBool(QStringLiteral("Physical.IsLowMach"), false) ? 1 : 0);
    setPosition(ui->m_pKineticsModelCB, s.getKineticsModel());
    setPosition(ui->m_pThermodynamicsModelCB, s.getThermodynamicsModel());
    setPosition(ui->m_pTransportModelCB, s.getTransportModel());
    ui->m_pCanteraDBFileE->setText(s.getCanteraDatabase());
    ui->m_pReactionDatabaseE->setText(s.getReactionDatabase());
    setPosition(ui->m_pReverseReactionsCB, s.getParameterInt(QStringLiteral("Equillibrium.ReverseReactions"), 0));

    // Here the row is looked up from the value rather than taken as equal to it: with values 0 and
    // 2, a stored 2 is row 1. A value not in the list gives -1, an empty combo. The wall function
    // combo below works the same way.
    ui->m_pTimeMarchingCB->setCurrentIndex(
        getSelkaTimeMarchingValueList().indexOf(int(s.getParameterInt(QStringLiteral("Numerical.TimeMarching"), 0))));
    setPosition(ui->m_pMethodCB, s.getParameterInt(QStringLiteral("Numerical.Method"), 0));
    setPosition(ui->m_pImplicitMultiStageCB, s.getParameterInt(QStringLiteral("Numerical.ImplicitMultiStage"), 0));
    // The fallback of -1 leaves the combo without a selection when nothing is stored.
    setPosition(ui->m_pExplicitMultiStageCB, s.getParameterInt(QStringLiteral("Numerical.ExplicitMultiStage"), -1));
    setPosition(ui->m_pSpatialOrderCB, s.getParameterInt(QStringLiteral("Numerical.SpatialOrder"), 1));
    setPosition(ui->m_pLimiterCB, s.getParameterInt(QStringLiteral("Numerical.Limiter"), 0));
    // Read as an integer, so notSetText is not used; the same 999999 marker leaves the field
    // empty.
    const long long limiter = s.getParameterInt(QStringLiteral("Numerical.LimiterParameter"), 999999);
    ui->m_pLimiterParameterE->setText(limiter == 999999 ? QString() : QString::number(limiter));
    setPosition(ui->m_pConvectionFluxCB, s.getParameterInt(QStringLiteral("Numerical.ConvectionFlux"), 0));
    setPosition(ui->m_pConvectionJacobianCB, s.getParameterInt(QStringLiteral("Numerical.ConvectionJacobian"), 0));
    setPosition(ui->m_pCellGradientEstimationCB,
                s.getParameterInt(QStringLiteral("Numerical.CellGradientEstimation"), 0));
    setPosition(ui->m_pFaceGradientEstimationCB,
                s.getParameterInt(QStringLiteral("Numerical.FaceGradientEstimation"), 0));
    // A spin box limits what it is given to its own range. As writes are blocked during the fill,
    // a limited number is only shown and does not replace the stored one.
    ui->m_pUnderRelaxationE->setValue(s.getParameterDouble(QStringLiteral("Numerical.Relaxation"), 0.6));
    ui->m_pSweepsE->setValue(int(s.getParameterInt(QStringLiteral("Numerical.Sweeps"), 10)));
    setPosition(ui->m_pWallDistanceEstimationCB,
                s.getParameterInt(QStringLiteral("Numerical.WallDistanceEstimation"), 0));

    setPosition(ui->m_pTurbModelCB, s.getParameterInt(QStringLiteral("Turb.Model"), 0));
    ui->m_pWallFuncCB->setCurrentIndex(
        getSelkaWallFunctionValueList().indexOf(int(s.getParameterInt(QStringLiteral("Turb.WallFunction"), 0))));
    setPosition(ui->m_pTurbOrderCB, s.getParameterInt(QStringLiteral("Turb.Order"), 2));
    ui->m_pTurbViscosityE->setText(notSetText(s.getParameterDouble(QStringLiteral("Turb.ViscosityRatio"), 999999)));
    ui->m_pTurbIntensityE->setValue(int(s.getParameterInt(QStringLiteral("Turb.Intensity"), 1)));

    ui->m_pStepsE->setValue(int(s.getParameterInt(QStringLiteral("Steps.StepCount"), 1000)));
    ui->m_pTimeStepE->setText(numberText(s.getParameterDouble(QStringLiteral("Steps.TimeStep"), 0.1)));
    ui->m_pIterationE->setValue(int(s.getParameterInt(QStringLiteral("Steps.IterationCount"), 5000)));
    ui->m_pSaveEveryE->setValue(int(s.getParameterInt(QStringLiteral("Steps.SaveCheckPointEvery"), 200)));
    ui->m_pSaveDirectoryE->setText(s.getSaveDirectory());
    // The residual drop value can be edited only while its box is checked, but it is filled either
    // way.
    const bool useDrop = s.getParameterBool(QStringLiteral("Steps.UseResConverge"), true);
    ui->m_pNSResDropT->setChecked(useDrop);
    ui->m_pNSResDropE->setEnabled(useDrop);
    ui->m_pNSResDropE->setValue(s.getParameterDouble(QStringLiteral("Steps.ResConverge"), 6));
    ui->m_pKineticsTimeSplitCB->setChecked(s.getParameterBool(QStringLiteral("Kinetics.TimeSplit"), false));

    setPosition(ui->m_pCFLPresetCB, s.getParameterInt(QStringLiteral("CFL.Preset"), 1));
    ui->m_pInitialMFCFLE->setText(numberText(s.getMFInitialCFL()));
    ui->m_pFinalMFCFLE->setText(numberText(s.getMFFinalCFL()));
    ui->m_pInitialTurbCFLE->setText(numberText(s.getTurbInitialCFL()));
    ui->m_pFinalTurbCFLE->setText(numberText(s.getTurbFinalCFL()));
    setPosition(ui->m_pMFCFLGrowthMethodCB, s.getMFGrowthMethod());
    setPosition(ui->m_pTurbCFLGrowthMethodCB, s.getTurbGrowthMethod());
    ui->m_pMFCFLGrowthStepsE->setValue(int(s.getMFGrowthSteps()));
    ui->m_pTurbCFLGrowthStepsE->setValue(int(s.getTurbGrowthSteps()));
    ui->m_pTimeStepReductionE->setValue(int(s.getParameterInt(QStringLiteral("CFL.TimeStepReduction"), 4)));

    ui->m_pRefLengthE->setText(notSetText(s.getParameterDouble(QStringLiteral("Ref.Length"), 999999)));
    ui->m_pRefAreaE->setText(notSetText(s.getParameterDouble(QStringLiteral("Ref.Area"), 999999)));
    ui->m_pRefVelocityE->setText(notSetText(s.getParameterDouble(QStringLiteral("Ref.Velocity"), 999999)));
    ui->m_pRefMomentsLengthE->setText(pointText(s.getMomentLength()));
    ui->m_pRefMomentsPointE->setText(pointText(s.getMomentPoint()));
    // Lowered last; until then editedSimulation gives null and nothing can be stored.
    m_bUpdating = false;
}

void CSelkaSolverDataDock::on_m_pCloseB_clicked()
{
    // Forgetting the id makes the next setSimulationId refill the dock even for the same
    // simulation, since its test for an unchanged id no longer matches.
    m_nSimulationId = -1;
    hide();
}

// The single gate for writes. It gives null while updateData runs, when the simulation no longer
// exists and when it is not a Selka document; callers take null as nothing to do. The document is
// looked up by id each time instead of being kept as a pointer, so a deleted one is not touched.
CSelkaSimulation* CSelkaSolverDataDock::editedSimulation() const
{
    if (m_bUpdating)
        return nullptr;
    return dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

// Value and default share one type parameter, so both arguments must have the same type. That is
// why callers cast an index to long long and pass 0LL; an int beside 0LL would not compile.
template <typename T>
void CSelkaSolverDataDock::store(const QString& key, T value, T def)
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    // The change has to lie between startAction and endAction so that the document treats it as
    // one action.
    simulation->startAction();
    simulation->getSelkaSolver().setParameter(key, value, def);
    simulation->endAction(false);
}

void CSelkaSolverDataDock::storeNumber(QLineEdit* edit, const QString& key, double def)
{
    // A field left as the fill showed it writes nothing: rewriting the shown
    // six digits would round the stored value.
    if (!edit->isModified())
        return;
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(value))
        return;
    // A line edit can report the end of editing twice, on Enter and again when it loses focus;
    // clearing the flag makes the second report write nothing.
    edit->setModified(false);
    store(key, value, def);
}

void CSelkaSolverDataDock::on_m_pFlowEntryCB_currentIndexChanged(int index)
{
    // The fields follow the combo even during a fill. Only the write depends on a valid row, so
    // clearing the combo hides the fields but leaves the stored entry mode alone.
    applyFlowEntryMode(index);
    if (index >= 0)
        store(QStringLiteral("Flow.Entry"), (long long)index, 0LL);
}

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
    // The default equals the fallback in updateData and the standard pressure used for the
    // reference values; keep the three alike. The same goes for the 288 of the temperature.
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
    // Also runs when updateData sets the spin box; the write is then stopped by editedSimulation.
    store(QStringLiteral("Flow.ISA"), (long long)value, 0LL);
}

void CSelkaSolverDataDock::on_m_pPressureCB_clicked(bool checked)
{
    // The new check state is ignored on purpose of the pair: clicking the box that is already
    // checked would uncheck it, and applyStateEntry checks it again, so one of the two stays
    // chosen. The other box works the same way.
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

void CSelkaSolverDataDock::on_m_pLowMachCB_currentIndexChanged(int index)
{
    // Row 1 stores true and row 0 false; a cleared combo, -1, stores nothing.
    if (index >= 0)
        store(QStringLiteral("Physical.IsLowMach"), index == 1, false);
}

DVector3D CSelkaSolverDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    return CTextValidator::extractPoint(text, separator, ok, true);
}

// Like storeNumber, but an empty field is a valid entry that takes the value back to not set.
// storeNumber alone would refuse it, as empty text is not a number. Text of blanks only is not
// empty and is refused there.
void CSelkaSolverDataDock::storeReference(QLineEdit* edit, const QString& key)
{
    if (!edit->isModified())
        return;
    if (edit->text().isEmpty()) {
        edit->setModified(false);
        // Value and default are both the marker that notSetText shows as an empty field, so the
        // field stays empty after a refill.
        store(key, 999999.0, 999999.0);
        return;
    }
    storeNumber(edit, key, 999999.0);
}

// Reads three coordinates from one field and stores them as the moment point or the moment length,
// depending on the flag. It opens its own action instead of calling store, because these values go
// through setters that take a whole vector and not a key with a number.
void CSelkaSolverDataDock::storeMoment(QLineEdit* edit, bool point)
{
    if (!edit->isModified())
        return;
    bool ok = false;
    DVector3D value = extractPoint(edit->text(), QStringLiteral(","), ok);
    // The second try accepts coordinates separated by blanks, such as "0.25 0 0". It runs only
    // after the comma form fails and overwrites both the value and ok.
    if (!ok)
        value = extractPoint(edit->text(), QStringLiteral(" "), ok);
    CSelkaSimulation* simulation = editedSimulation();
    // On failure the field stays marked as modified, so the typed text is kept and read again
    // after the next edit.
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
    // The reference fields go through storeReference, so that clearing one removes the user's
    // number instead of being refused as bad input.
    storeReference(m_pUi->m_pRefLengthE, QStringLiteral("Ref.Length"));
}

void CSelkaSolverDataDock::on_m_pRefAreaE_editingFinished()
{
    storeReference(m_pUi->m_pRefAreaE, QStringLiteral("Ref.Area"));
}

void CSelkaSolverDataDock::on_m_pRefVelocityE_editingFinished()
{
    storeReference(m_pUi->m_pRefVelocityE, QStringLiteral("Ref.Velocity"));
}

void CSelkaSolverDataDock::on_m_pRefMomentsLengthE_editingFinished()
{
    // The flag alone tells the two moment fields apart: false stores the length, true the point.
    storeMoment(m_pUi->m_pRefMomentsLengthE, false);
}

void CSelkaSolverDataDock::on_m_pRefMomentsPointE_editingFinished()
{
    storeMoment(m_pUi->m_pRefMomentsPointE, true);
}
