// CSolverDataDock: the settings of the Multiple Component Gas page (the Vyre
// thermochemistry), their handlers, their refresh and the rule by which the
// chemical kinetics choose the half of the page that is shown.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "dialogs/filebrowser.h"
#include "dialogs/lineedit.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace solverdockvalues;

namespace solverdockgas {

// Default limits of the kestal table. The handler that stores a limit and the refresh that reads
// it use the same constant, so the two must change together: a solver with no stored minimum
// pressure is read as 5000.
constexpr double kPressureMin = 5000.0;
constexpr double kPressureMax = 5000000.0;
constexpr double kTemperatureMin = 50.0;
constexpr double kTemperatureMax = 10000.0;
// Default table resolution. The refresh shows it as an empty field, and an empty field is stored
// as this number again, so 500 and blank mean the same thing on the page.
constexpr qint64 kResolution = 500;

// The key is shared by the tabulate box, its refresh and the visibility rule, which must all read
// and write the same parameter.
const QString kCreateKestal = QStringLiteral("Vyre.CreateKestal");

} // namespace solverdockgas

using namespace solverdockgas;

// Splits the page by the kinetics code: 1 shows the reaction file, limiter and equilibrium rows, 0
// shows the kestal path and the tabulate box, and any other code hides both groups. The code is
// passed in, while the tabulate flag is read from the solver, so that flag must be stored before
// this is called.
void CSolverDataDock::applyKineticsVisibility(const CSolver& solver, qint64 kinetics)
{
    const auto* u = ui.get();
    showWidgets({u->m_pReactionsFileT, u->m_pReactionsFileE, u->m_pReactionsFileB, u->m_pNeqModelLimiterT,
                 u->m_pNeqModelLimiterCB, u->m_pDisableChemicalKineticsCB, u->m_pChemicalEquillibriumT,
                 u->m_pChemicalEquillibriumCB, u->m_pMCGPresetT, u->m_pMCGPresetCB},
                kinetics == 1);
    showWidgets({u->m_pKestalDBPathT, u->m_pKestalDBPathE, u->m_pKestalDBPathB, u->m_pTabulateCB}, kinetics == 0);
    // The limits need both conditions. With kinetics 0 and the flag stored as true they show; with
    // kinetics 1 they stay hidden even though the flag is still true, and they come back when
    // kinetics returns to 0.
    showTabulation(kinetics == 0 && solver.getParameterBool(kCreateKestal, false));
}

// Shows or hides the limit and resolution rows as one group. It stores nothing, so hidden limits
// keep their stored values. The caller decides the condition: the kinetics rule adds its own test,
// the tabulate box passes its new state.
void CSolverDataDock::showTabulation(bool shown)
{
    const auto* u = ui.get();
    showWidgets({u->m_pTabulatePMinE, u->m_pTabulatePMaxE, u->m_pTabulateTMinE, u->m_pTabulateTMaxE,
                 u->m_pTabulatePMinT, u->m_pTabulatePMaxT, u->m_pTabulationResolutionE, u->m_pTabulationResolutionT,
                 u->m_pTabulatePressureT, u->m_pTabulateTemperatureT},
                shown);
}

// Each option combo of the page stores its code through the pack's accessor.
#define ORVEL_GAS_OPTION(Widget, Option, Values, OnChange)                                                             \
    void CSolverDataDock::on_m_p##Widget##CB_currentIndexChanged(int index)                                           \
    {                                                                                                                  \
        CNubraSimulation* simulation = boundCase();                                                                   \
        if (m_bRefresh || !simulation || index < 0)                                                                   \
            return;                                                                                                    \
        const qint64 code = codeAt(Values(), index);                                                                   \
        CSolver& solver = simulation->getSolver();                                                                     \
        if (solver.get##Option() != code) {                                                                            \
            simulation->startAction();                                                                                 \
            solver.set##Option(code);                                                                                  \
            simulation->endAction(false);                                                                              \
        }                                                                                                              \
        OnChange;                                                                                                      \
    }

// Each use expands to one combo slot. It returns during a refresh, without a bound case or for
// index -1, which Qt sends when a combo has no current entry. An action is opened only if the code
// differs from the stored one, but the last argument runs in either case, after the store, so the
// dependent widgets follow the new code. An empty last argument means that no other widget depends
// on the combo.
ORVEL_GAS_OPTION(ChemicalKinetics, ChemicalKinetics, getChemicalKineticsValueList,
                 applyKineticsVisibility(solver, code))
ORVEL_GAS_OPTION(ThermalRelaxation, ThermalRelaxation, getThermalRelaxationValueList,
                 showWidgets({ui->m_pVibrationalTemperatureT, ui->m_pVibrationalTemperatureE}, code == 1))
ORVEL_GAS_OPTION(ThermodynamicalProperties, ThermodynamicalProperties, getThermodynamicalPropertiesValueList, )
ORVEL_GAS_OPTION(TransportModel, TransportModel, getTransportModelValueList,
                 enableWidgets({ui->m_pViscousModelT, ui->m_pViscousModelCB}, code == 1))
ORVEL_GAS_OPTION(ViscousModel, ViscousModel, getViscousModelValueList, )
ORVEL_GAS_OPTION(ChemicalEquillibrium, ChemicalEquillibrium, getChemicalEquillibriumValueList, )
ORVEL_GAS_OPTION(NeqModelLimiter, NeqLimiter, getNeqLimiterValueList, )
ORVEL_GAS_OPTION(NeqModelScheme, NeqScheme, getNeqSchemeValueList,
                 enableWidgets({ui->m_pNeqSubIterT, ui->m_pNeqSubIterE}, code == 5))
ORVEL_GAS_OPTION(MassDiffusion, MassDiffusion, getMassDiffusionValueList,
                 enableWidgets({ui->m_pMassDiffusionValueT, ui->m_pMassDiffusionValueE}, code < 2))

#undef ORVEL_GAS_OPTION

void CSolverDataDock::on_m_pNeqSubIterE_valueChanged(int value)
{
    // The refresh flag is handed to the helper instead of being tested here, because setValue in
    // updateGasComponents also emits this signal. The 1 is the same default with which the refresh
    // reads the key.
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Vyre.NeqSubIterAmount"), value, 1);
}

void CSolverDataDock::on_m_pMassDiffusionValueE_editingFinished()
{
    // The refresh reads this key with kUnset as its default too, so a solver without a value and a
    // field without a number stand for the same state.
    storeNumberEdit(ui->m_pMassDiffusionValueE, QStringLiteral("Vyre.MassDiffusionValue"), kUnset, kUnset, true);
}

void CSolverDataDock::on_m_pTurbSchmidtE_editingFinished()
{
    storeNumberEdit(ui->m_pTurbSchmidtE, QStringLiteral("Vyre.TurbSchmidtValue"), kUnset, kUnset, true);
}

void CSolverDataDock::on_m_pVibrationalTemperatureE_editingFinished()
{
    storeNumberEdit(ui->m_pVibrationalTemperatureE, QStringLiteral("Vyre.VibTemperature"), kUnset, kUnset, true);
}

// Qt emits clicked for user clicks and not for setChecked, so the refresh cannot reach this slot
// and no flag is tested. The comparison keeps an unchanged state from being stored again.
void CSolverDataDock::on_m_pDisableChemicalKineticsCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    const QString key = QStringLiteral("Vyre.DisableChemicalKinetics");
    if (simulation && simulation->getSolver().getParameterBool(key, false) != checked)
        storeParameter(simulation, key, checked, false);
}

// Stores the typed path as one action. Qt emits editingFinished on Return and on loss of focus
// even when nothing was typed, so the modified flag decides whether there is something to store.
void CSolverDataDock::on_m_pCanteraDBFileE_editingFinished()
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || !ui->m_pCanteraDBFileE->isModified())
        return;
    simulation->startAction();
    simulation->getSolver().setCanteraDBFile(ui->m_pCanteraDBFileE->text());
    simulation->endAction(false);
    // Clearing the flag ends this edit. Without it, the next loss of focus would open another
    // action for the same text.
    ui->m_pCanteraDBFileE->setModified(false);
}

void CSolverDataDock::on_m_pCanteraDBFileB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(this, tr("Select cantera db file"),
                                                       ui->m_pCanteraDBFileE->text(), tr("All Files (*)"));
    // A cancelled dialog gives an empty path, and the field and the stored file then stay as they
    // were.
    if (path.isEmpty())
        return;
    ui->m_pCanteraDBFileE->setText(path);
    // QLineEdit::setText resets the modified flag, so it has to be set again after the text. In
    // the other order the handler called next would see an unmodified field and store nothing.
    ui->m_pCanteraDBFileE->setModified(true);
    on_m_pCanteraDBFileE_editingFinished();
}

// Works like the cantera file handler, but for the kestal directory: the path is stored only when
// the field was edited outside a refresh and a case is bound.
void CSolverDataDock::on_m_pKestalDBPathE_editingFinished()
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || !ui->m_pKestalDBPathE->isModified())
        return;
    simulation->startAction();
    simulation->getSolver().setKestalDBPath(ui->m_pKestalDBPathE->text());
    simulation->endAction(false);
    ui->m_pKestalDBPathE->setModified(false);
}

// Lets the user pick a directory and then takes the same way as typing, so that the action
// handling stays in one place, the editingFinished handler.
void CSolverDataDock::on_m_pKestalDBPathB_clicked()
{
    const QString path = CFileBrowser::getExistingDirectory(nullptr, QStringLiteral("Select Kestal Path"), QString(),
                                                            QFileDialog::ShowDirsOnly);
    if (path.isEmpty())
        return;
    ui->m_pKestalDBPathE->setText(path);
    // Must follow setText, which clears this flag, and come before the handler, which tests it.
    ui->m_pKestalDBPathE->setModified(true);
    on_m_pKestalDBPathE_editingFinished();
}

// Stores the flag and then shows or hides the limits. Kinetics need no test here, because the box
// itself is shown only with kinetics 0. When the stored flag already equals the box, nothing is
// stored and the rows keep their state.
void CSolverDataDock::on_m_pTabulateCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation || simulation->getSolver().getParameterBool(kCreateKestal, false) == checked)
        return;
    storeParameter(simulation, kCreateKestal, checked, false);
    showTabulation(checked);
}

// The four limit handlers follow one pattern: each passes its own field, its key and its default
// constant, the one updateGasComponents uses to read the same key.
void CSolverDataDock::on_m_pTabulatePMinE_editingFinished()
{
    storeNumberEdit(ui->m_pTabulatePMinE, QStringLiteral("Vyre.TabulationPressureMin"), kPressureMin, kPressureMin,
                    true);
}

void CSolverDataDock::on_m_pTabulatePMaxE_editingFinished()
{
    storeNumberEdit(ui->m_pTabulatePMaxE, QStringLiteral("Vyre.TabulationPressureMax"), kPressureMax, kPressureMax,
                    true);
}

void CSolverDataDock::on_m_pTabulateTMinE_editingFinished()
{
    storeNumberEdit(ui->m_pTabulateTMinE, QStringLiteral("Vyre.TabulationTemperatureMin"), kTemperatureMin,
                    kTemperatureMin, true);
}

void CSolverDataDock::on_m_pTabulateTMaxE_editingFinished()
{
    storeNumberEdit(ui->m_pTabulateTMaxE, QStringLiteral("Vyre.TabulationTemperatureMax"), kTemperatureMax,
                    kTemperatureMax, true);
}

// Reads the resolution as a whole number. Empty text means the default of 500, while text that is
// no integer, such as 12.5, or a negative number such as -3 is not stored.
void CSolverDataDock::on_m_pTabulationResolutionE_editingFinished()
{
    CNubraSimulation* simulation = boundCase();
    QLineEdit* edit = ui->m_pTabulationResolutionE;
    if (!simulation || !edit->isModified())
        return;
    const QString text = edit->text().trimmed();
    qint64 value = kResolution;
    if (!text.isEmpty()) {
        bool ok = false;
        value = text.toLongLong(&ok);
        // Returning here leaves the modified flag set, so the text is examined again the next time
        // editing finishes.
        if (!ok || value < 0)
            return;
    }
    storeParameter(simulation, QStringLiteral("Vyre.TabulationResolution"), value, kResolution);
    edit->setModified(false);
}

// Copies the stored settings into the widgets of the page. The simulation must not be null, and
// the caller must have set m_bRefresh, because writing combos and spin boxes emits the same
// signals as a user's change. Line edits need no such care: setText emits no editingFinished and
// leaves the field unmodified.
void CSolverDataDock::updateGasComponents(CNubraSimulation* simulation)
{
    const CSolver& solver = simulation->getSolver();
    auto number = [&solver](const char* key, double def) { return solver.getParameterDouble(QLatin1String(key), def); };
    const auto* u = ui.get();

    u->m_pVibrationalTemperatureE->setText(blankText(number("Vyre.VibTemperature", kUnset), kUnset));
    showWidgets({u->m_pVibrationalTemperatureT, u->m_pVibrationalTemperatureE}, solver.getThermalRelaxation() == 1);
    updateComponents(simulation);
    u->m_pDisableChemicalKineticsCB->setChecked(solver.getParameterBool(QStringLiteral("Vyre.DisableChemicalKinetics"),
                                                                        false));
    u->m_pTabulateCB->setChecked(solver.getParameterBool(kCreateKestal, false));

    selectCode(u->m_pMassDiffusionCB, getMassDiffusionValueList(), solver.getMassDiffusion());
    u->m_pMassDiffusionValueE->setText(blankText(number("Vyre.MassDiffusionValue", kUnset), kUnset));
    u->m_pTurbSchmidtE->setText(blankText(number("Vyre.TurbSchmidtValue", kUnset), kUnset));
    const qint64 resolution = solver.getParameterInt(QStringLiteral("Vyre.TabulationResolution"), kResolution);
    // A stored 500 shows as blank and a stored 800 as "800". This mirrors the handler, which turns
    // blank back into 500.
    u->m_pTabulationResolutionE->setText(resolution == kResolution ? QString() : QString::number(resolution));
    u->m_pTabulatePMinE->setText(blankText(number("Vyre.TabulationPressureMin", kPressureMin), kPressureMin));
    u->m_pTabulatePMaxE->setText(blankText(number("Vyre.TabulationPressureMax", kPressureMax), kPressureMax));
    u->m_pTabulateTMinE->setText(
        blankText(number("Vyre.TabulationTemperatureMin", kTemperatureMin), kTemperatureMin));
    u->m_pTabulateTMaxE->setText(
        blankText(number("Vyre.TabulationTemperatureMax", kTemperatureMax), kTemperatureMax));
    u->m_pCanteraDBFileE->setText(solver.getCanteraDBFile());
    u->m_pKestalDBPathE->setText(solver.getKestalDBPath());

    // The combos are written with the flag set: a code a combo does not
    // offer shows its first entry and stays stored.
    const qint64 kinetics = solver.getChemicalKinetics();
    selectCode(u->m_pChemicalKineticsCB, getChemicalKineticsValueList(), kinetics);
    selectCode(u->m_pThermalRelaxationCB, getThermalRelaxationValueList(), solver.getThermalRelaxation());
    selectCode(u->m_pThermodynamicalPropertiesCB, getThermodynamicalPropertiesValueList(),
               solver.getThermodynamicalProperties());
    selectCode(u->m_pTransportModelCB, getTransportModelValueList(), solver.getTransportModel());
    selectCode(u->m_pViscousModelCB, getViscousModelValueList(), solver.getViscousModel());
    selectCode(u->m_pChemicalEquillibriumCB, getChemicalEquillibriumValueList(), solver.getChemicalEquillibrium());
    selectCode(u->m_pNeqModelLimiterCB, getNeqLimiterValueList(), solver.getNeqLimiter());
    selectCode(u->m_pNeqModelSchemeCB, getNeqSchemeValueList(), solver.getNeqScheme());
    // The combo handler does nothing during a refresh, so the sub-iteration box is set here. It
    // follows the entry shown rather than the stored code: if the stored scheme is not offered,
    // the code of the first entry decides.
    enableWidgets({u->m_pNeqSubIterT, u->m_pNeqSubIterE},
                  codeAt(getNeqSchemeValueList(), u->m_pNeqModelSchemeCB->currentIndex()) == 5);
    // The visibility rule reads the stored code and the stored flag, not the widgets, so it gives
    // the same result wherever it stands after the kinetics code was read.
    applyKineticsVisibility(solver, kinetics);
    enableReactionFile(solver);
    u->m_pNeqSubIterE->setValue(int(solver.getParameterInt(QStringLiteral("Vyre.NeqSubIterAmount"), 1)));
}
