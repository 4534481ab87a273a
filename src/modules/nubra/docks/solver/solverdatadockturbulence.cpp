// CSolverDataDock: the Turbulence Model page, its handlers, its refresh and
// the rules by which the equation set, the turbulence model and the hybrid
// model enable the page's widgets.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "dialogs/lineedit.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace solverdockvalues;

namespace solverdockturbulence {

const QString kHybridKey = QStringLiteral("Turb.HybridModel");

// The hybrid combo lists exactly these codes in this order, so its index is a position in this
// list and not a code. The list depends on the stored turbulence model and has to be fetched again
// once that changes.
QVector<int> offeredHybrids(const CSolver& solver)
{
    return getHybridModelValueList(TurbulenceModel_e(solver.getTurbModel()));
}

// Writes an integer setting when it differs from the stored one.
void storeCode(CNubraSimulation* simulation, const QString& key, qint64 value, qint64 def)
{
    // The comparison matters beyond user edits: updateTurbulence runs the handlers with m_bRefresh
    // cleared, and without it each refresh would store values that are already there.
    if (simulation->getSolver().getParameterInt(key, def) != value)
        storeParameter(simulation, key, value, def);
}

void storeFlag(CNubraSimulation* simulation, const QString& key, bool value)
{
    if (simulation->getSolver().getParameterBool(key, false) != value)
        storeParameter(simulation, key, value, false);
}

// A percentage box: its minimum ("Default") is the unset value.
void storePercent(CNubraSimulation* simulation, const QDoubleSpinBox* box, const QString& key, double value)
{
    // A value at the box's minimum is stored as kUnset, so that minimum cannot be stored as a
    // percentage of its own. updateTurbulence maps kUnset back to the minimum when it fills the
    // box.
    const double stored = value <= box->minimum() ? kUnset : value;
    if (simulation->getSolver().getParameterDouble(key, kUnset) != stored)
        storeParameter(simulation, key, stored, kUnset);
}

} // namespace solverdockturbulence

using namespace solverdockturbulence;

// Works from the stored settings, not from the widgets, so a handler has to store its change
// before calling this. turbulent is passed in as equation set 2; when false, every widget handled
// here is disabled.
void CSolverDataDock::applyHybridRules(const CSolver& solver, bool turbulent)
{
    const qint64 model = solver.getTurbModel();
    const qint64 hybrid = solver.getParameterInt(kHybridKey, 0);
    const qint64 shield = solver.getParameterInt(QStringLiteral("Turb.GISShield"), 0);
    // Model 2 with hybrid 4 opens the Fk method, and the Fk value as well if the stored method is
    // 0. An unset method reads as 1, which keeps the value closed.
    const bool pans = turbulent && model == 2 && hybrid == 4;
    const auto* u = ui.get();
    // Needs a plain model without a hybrid: model 2 with hybrid 0 enables the box, model 2 with
    // hybrid 4 does not.
    u->m_pCompressCorrectionCB->setEnabled(turbulent && (model == 0 || model == 2) && hybrid == 0);
    enableWidgets({u->m_pFkMethodT, u->m_pFkMethodCB}, pans);
    enableWidgets({u->m_pFkValueT, u->m_pFkValueE},
                  pans && solver.getParameterInt(QStringLiteral("Turb.FkMethod"), 1) == 0);
    const bool hybridOn = turbulent && hybrid != 0;
    enableWidgets({u->m_pSGSLengthT, u->m_pSGSLengthCB, u->m_pGISShieldT, u->m_pGISShieldCB}, hybridOn);
    // The conditions are nested: a hybrid model and a nonzero shield open the check box, and the
    // value edit also needs the stored flag of that box to be on.
    u->m_pGISWallDistanceCB->setEnabled(hybridOn && shield != 0);
    u->m_pGISWallDistanceE->setEnabled(hybridOn && shield != 0 &&
                                       solver.getParameterBool(QStringLiteral("Turb.GISWallDistanceShield"), false));
}

// Sets the state of all widgets that depend on the model, order or scheme, then passes on to
// applyHybridRules. The order and scheme handlers repeat the limiter and sub-iteration conditions
// for their own widgets, so a change to either condition belongs in both places.
void CSolverDataDock::applyTurbulenceRules(const CSolver& solver, bool turbulent)
{
    const qint64 model = solver.getTurbModel();
    const auto* u = ui.get();
    enableWidgets({u->m_pTurbOrderT, u->m_pTurbOrderCB, u->m_pTurbSchemeT, u->m_pTurbSchemeCB, u->m_pTurbIntensityT,
                   u->m_pTurbIntensityE, u->m_pTurbGradientEstimationT},
                  turbulent);
    enableWidgets({u->m_pTurbLimiterT, u->m_pTurbLimiterCB},
                  turbulent && solver.getParameterInt(QStringLiteral("Turb.TurbOrder"), 0) != 0);
    enableWidgets({u->m_pTurbSubIterT, u->m_pTurbSubIterE}, turbulent && solver.getTurbScheme() == 4);
    // Model 3 swaps two inputs: the viscosity box closes and the mixing layer correction opens.
    enableWidgets({u->m_pTurbViscousityT, u->m_pTurbViscousityE}, turbulent && model != 3);
    u->m_pMixLayerCorrectionCB->setEnabled(turbulent && model == 3);
    enableWidgets({u->m_pRealizeRSMT, u->m_pRealizeRSMCB}, turbulent && model == 4);
    applyHybridRules(solver, turbulent);
}

void CSolverDataDock::on_m_pTurbModelCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    CSolver& solver = simulation->getSolver();
    const qint64 code = codeAt(getTurbModelValueList(), index);
    // The model and the hybrid model it forces form one undo step.
    const bool changed = solver.getTurbModel() != code;
    if (changed) {
        simulation->startAction();
        solver.setTurbModel(code);
    }
    // Fetched after setTurbModel, because the hybrids on offer are those of the model now stored.
    const QVector<int> hybrids = offeredHybrids(solver);
    // A stored hybrid that the new model does not offer gives -1, which becomes 0: the first entry
    // is selected, and the call to the hybrid handler below stores its code.
    const int position = qMax(0, hybrids.indexOf(int(solver.getParameterInt(kHybridKey, 0))));
    // clear() and the first addItem both change the current index. With the flag down, the hybrid
    // handler would run on a half-built list and could overwrite the stored hybrid with the first
    // entry.
    m_bRefresh = true;
    ui->m_pHybridModelCB->clear();
    const QStringList& names = getHybridModelDisplayNameList();
    // Names are looked up by code, not by position in the list. A code without a name shows as its
    // number, so a nameless 9 would read "9".
    for (int hybrid : hybrids)
        ui->m_pHybridModelCB->addItem(names.value(hybrid, QString::number(hybrid)));
    ui->m_pHybridModelCB->setCurrentIndex(position);
    m_bRefresh = false;
    // Called directly, since the selection was made while the flag held the handler back. The flag
    // has to be down by now, or the handler would return at once.
    on_m_pHybridModelCB_currentIndexChanged(position);
    const bool turbulent = solver.getEquationSet() == 2;
    applyTurbulenceRules(solver, turbulent);
    enableWidgets({ui->m_pTurbLHST, ui->m_pTurbLHSCB, ui->m_pTurbRHST, ui->m_pTurbRHSCB}, turbulent);
    // Closed only if it was opened above. When a refresh runs this handler the model already
    // matches, so there is no action to end.
    if (changed)
        simulation->endAction(false);
}

void CSolverDataDock::on_m_pHybridModelCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const CSolver& solver = simulation->getSolver();
    // solver is a reference to the live settings, so applyHybridRules on the next line already
    // sees the hybrid stored here.
    storeCode(simulation, kHybridKey, codeAt(offeredHybrids(solver), index), 0);
    applyHybridRules(solver, solver.getEquationSet() == 2);
}

void CSolverDataDock::on_m_pFkMethodCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    // An index of -1 means that the stored code has no entry in the combo. Nothing is written, so
    // that code survives, but the rules still run because they read the stored value.
    if (index >= 0)
        storeCode(simulation, QStringLiteral("Turb.FkMethod"), codeAt(getFkMethodValueList(), index), 1);
    applyHybridRules(simulation->getSolver(), simulation->getSolver().getEquationSet() == 2);
}

// An empty edit stands for kUnset here, and updateTurbulence shows kUnset as an empty edit again.
void CSolverDataDock::on_m_pFkValueE_editingFinished()
{
    storeNumberEdit(ui->m_pFkValueE, QStringLiteral("Turb.FkValue"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pSGSLengthCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (!m_bRefresh && simulation && index >= 0)
        storeCode(simulation, QStringLiteral("Turb.SGSLength"), codeAt(getSGSLengthValueList(), index), 1);
}

void CSolverDataDock::on_m_pGISShieldCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    if (index >= 0)
        storeCode(simulation, QStringLiteral("Turb.GISShield"), codeAt(getGISShieldValueList(), index), 0);
    applyHybridRules(simulation->getSolver(), simulation->getSolver().getEquationSet() == 2);
}

void CSolverDataDock::on_m_pGISWallDistanceCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    storeFlag(simulation, QStringLiteral("Turb.GISWallDistanceShield"), checked);
    applyHybridRules(simulation->getSolver(), simulation->getSolver().getEquationSet() == 2);
}

void CSolverDataDock::on_m_pGISWallDistanceE_editingFinished()
{
    storeNumberEdit(ui->m_pGISWallDistanceE, QStringLiteral("Turb.GISWallDistanceValue"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pTurbOrderCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getTurbOrderValueList(), index);
    storeCode(simulation, QStringLiteral("Turb.TurbOrder"), code, 0);
    // Uses the code just chosen and not the index, as the value list need not start at 0. Order
    // code 0 closes the limiter.
    enableWidgets({ui->m_pTurbLimiterT, ui->m_pTurbLimiterCB},
                  simulation->getSolver().getEquationSet() == 2 && code != 0);
}

void CSolverDataDock::on_m_pTurbLimiterCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getTurbLimiterValueList(), index);
    CSolver& solver = simulation->getSolver();
    // The limiter has its own setter, so the action is opened here; testing first avoids an undo
    // step that changes nothing.
    if (solver.getTurbLimiter() != code) {
        simulation->startAction();
        solver.setTurbLimiter(code);
        simulation->endAction(false);
    }
}

void CSolverDataDock::on_m_pTurbSchemeCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getTurbSchemeValueList(), index);
    CSolver& solver = simulation->getSolver();
    if (solver.getTurbScheme() != code) {
        simulation->startAction();
        solver.setTurbScheme(code);
        simulation->endAction(false);
    }
    // Scheme code 4 is the one that uses sub-iterations; applyTurbulenceRules tests the same code.
    enableWidgets({ui->m_pTurbSubIterT, ui->m_pTurbSubIterE}, solver.getEquationSet() == 2 && code == 4);
}

void CSolverDataDock::on_m_pTurbSubIterE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Turb.TurbSubIterAmount"), value, 1);
}

void CSolverDataDock::on_m_pTurbIntensityE_valueChanged(double value)
{
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh)
        storePercent(simulation, ui->m_pTurbIntensityE, QStringLiteral("Turb.TurbIntensity"), value);
}

void CSolverDataDock::on_m_pTurbViscousityE_valueChanged(double value)
{
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh)
        storePercent(simulation, ui->m_pTurbViscousityE, QStringLiteral("Turb.TurbViscousity"), value);
}

void CSolverDataDock::on_m_pCompressCorrectionCB_clicked(bool checked)
{
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh)
        storeFlag(simulation, QStringLiteral("Turb.CompressCorrection"), checked);
}

void CSolverDataDock::on_m_pMixLayerCorrectionCB_clicked(bool checked)
{
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh)
        storeFlag(simulation, QStringLiteral("Turb.MixLayerCorrection"), checked);
}

void CSolverDataDock::on_m_pRealizeRSMCB_currentIndexChanged(int index)
{
    // The index is stored as the code without a value list, which is why updateTurbulence has to
    // check the stored number against the entry count before selecting it.
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh && index >= 0)
        storeCode(simulation, QStringLiteral("Turb.RealizeRSM"), index, 0);
}

void CSolverDataDock::on_m_pTurbConvectionJacobianCB_currentIndexChanged(int index)
{
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh && index >= 0)
        storeCode(simulation, QStringLiteral("Turb.ConvectionJacobian"),
                  codeAt(getTurbConvectionJacobianValueList(), index), 1);
}

void CSolverDataDock::on_m_pExactWallDistance_clicked(bool checked)
{
    if (CNubraSimulation* simulation = boundCase(); simulation && !m_bRefresh)
        storeFlag(simulation, QStringLiteral("Chimera.ExactWallDistance"), checked);
}

void CSolverDataDock::on_m_pAdvanceTurbCB_clicked(bool checked)
{
    showAdvanceTurb(checked);
}

void CSolverDataDock::showAdvanceTurb(bool on)
{
    // Slot 2 is the one updateTurbulence reads back for this page. Without a bound case the state
    // is not kept, but the label and the visibility still follow the switch.
    if (CNubraSimulation* simulation = boundCase())
        setAdvanceButtonState(*simulation, 2, on);
    ui->m_pAdvanceTurbLabel->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    // Hiding touches neither the stored settings nor the enabled states, so a correction that was
    // switched on stays in force while its box is out of sight.
    showWidgets({ui->m_pCompressCorrectionCB, ui->m_pRealizeRSMT, ui->m_pRealizeRSMCB, ui->m_pTurbLimiterT,
                 ui->m_pTurbLimiterCB},
                on);
}

void CSolverDataDock::updateTurbulence(CNubraSimulation* simulation)
{
    // Expects m_bRefresh to be set on entry, so that filling the widgets stores nothing, and
    // leaves it set for the caller.
    const CSolver& solver = simulation->getSolver();
    auto number = [&solver](const char* key) { return solver.getParameterDouble(QLatin1String(key), kUnset); };
    auto integer = [&solver](const char* key, qint64 def) { return solver.getParameterInt(QLatin1String(key), def); };
    auto flag = [&solver](const char* key) { return solver.getParameterBool(QLatin1String(key), false); };

    const bool advanced = getAdvanceButtonState(*simulation, 2);
    ui->m_pAdvanceTurbCB->setChecked(advanced);
    showAdvanceTurb(advanced);

    // The entries are selected with the flag set; the handlers then run in
    // full on what is shown. A "Default" code that a combo leaves out shows
    // no entry and stays stored.
    selectCode(ui->m_pTurbModelCB, getTurbModelValueList(), solver.getTurbModel());
    selectCode(ui->m_pFkMethodCB, getFkMethodValueList(), integer("Turb.FkMethod", 1), true);
    const double fk = number("Turb.FkValue");
    // Ten significant digits instead of the default six: 0.12345678 is shown in full and not as
    // 0.123457, which would be stored if the edit were then confirmed.
    ui->m_pFkValueE->setText(fk == kUnset ? QString() : QString::number(fk, 'g', 10));
    ui->m_pCompressCorrectionCB->setChecked(flag("Turb.CompressCorrection"));
    ui->m_pMixLayerCorrectionCB->setChecked(flag("Turb.MixLayerCorrection"));
    selectCode(ui->m_pTurbConvectionJacobianCB, getTurbConvectionJacobianValueList(),
               integer("Turb.ConvectionJacobian", 1), true);
    selectCode(ui->m_pSGSLengthCB, getSGSLengthValueList(), integer("Turb.SGSLength", 1), true);
    selectCode(ui->m_pGISShieldCB, getGISShieldValueList(), integer("Turb.GISShield", 0), true);
    const bool wallShield = flag("Turb.GISWallDistanceShield");
    ui->m_pGISWallDistanceCB->setChecked(wallShield);
    ui->m_pGISWallDistanceE->setText(blankText(number("Turb.GISWallDistanceValue"), kUnset));
    selectCode(ui->m_pTurbOrderCB, getTurbOrderValueList(), integer("Turb.TurbOrder", 0), true);
    const qint64 realize = integer("Turb.RealizeRSM", 0);
    // A stored number outside the entries selects nothing: with 2 entries, 0 and 1 are shown and 5
    // gives -1. The handler ignores -1, so the stored number is kept.
    ui->m_pRealizeRSMCB->setCurrentIndex(realize >= 0 && realize < ui->m_pRealizeRSMCB->count() ? int(realize) : -1);
    selectCode(ui->m_pTurbLimiterCB, getTurbLimiterValueList(), solver.getTurbLimiter(), true);
    selectCode(ui->m_pTurbSchemeCB, getTurbSchemeValueList(), solver.getTurbScheme(), true);
    ui->m_pTurbSubIterE->setValue(int(integer("Turb.TurbSubIterAmount", 1)));
    auto percent = [](QDoubleSpinBox* box, double value) {
        box->setValue(value == kUnset ? box->minimum() : value);
    };
    percent(ui->m_pTurbIntensityE, number("Turb.TurbIntensity"));
    percent(ui->m_pTurbViscousityE, number("Turb.TurbViscousity"));
    ui->m_pExactWallDistance->setChecked(flag("Chimera.ExactWallDistance"));

    // From here the handlers run as for a user's choice. The model comes first because it rebuilds
    // the hybrid combo and applies the full set of rules; the later calls refine single groups.
    // Values equal to the stored ones are not written again.
    m_bRefresh = false;
    on_m_pTurbModelCB_currentIndexChanged(ui->m_pTurbModelCB->currentIndex());
    on_m_pFkMethodCB_currentIndexChanged(ui->m_pFkMethodCB->currentIndex());
    on_m_pGISShieldCB_currentIndexChanged(ui->m_pGISShieldCB->currentIndex());
    // setChecked emits no clicked signal, so the stored flag is handed over directly.
    on_m_pGISWallDistanceCB_clicked(wallShield);
    on_m_pTurbOrderCB_currentIndexChanged(ui->m_pTurbOrderCB->currentIndex());
    on_m_pTurbSchemeCB_currentIndexChanged(ui->m_pTurbSchemeCB->currentIndex());
    m_bRefresh = true;
}
