// CSolverDataDock: the Execution, Flow Condition and Numerical Scheme pages,
// their handlers, their refresh and the rules by which their choices enable
// and show widgets on the other pages.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/textvalidator.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/solver.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <initializer_list>

using namespace solverdockvalues;

namespace solverdockscheme {

// The largest multigrid level the zone's point counts support, at most limit.
qint64 zoneLevel(const IVector3D& n, qint64 limit)
{
    // A level needs each count minus one to divide by 2^(level-1). Counts below 3 are skipped, so
    // a flat direction does not limit the zone. For 33 x 17 x 1, level 5 has step 16 and passes,
    // since 32 and 16 both divide by it; level 6 has step 32 and fails on 16, so the zone gives 5.
    auto supports = [&n](qint64 level) {
        const qint64 step = qint64(1) << (level - 1);
        for (qint64 count : {n.x, n.y, n.z})
            if (count >= 3 && (count - 1) % step != 0)
                return false;
        // A zone with no count of 3 or more passes at any level and would end at limit or 62,
        // whichever is smaller. The caller skips such zones before asking.
        return true;
    };
    qint64 h = 1;
    // Climbing one level at a time loses nothing: a count that fails for one step also fails for
    // the doubled step, so the first failure ends the search. The bound of 62 keeps the shift in
    // supports at 61 or less, inside a signed 64-bit value, even when limit is kUnlimited.
    while (h < limit && h < 62 && supports(h + 1))
        ++h;
    // The result is never below 1, even when limit is 1 or less and the loop does not run.
    return h;
}

// Start value for a minimum taken over the zones. If it is still there after the loop, no zone had
// a direction with 3 or more points.
constexpr qint64 kUnlimited = std::numeric_limits<qint64>::max();

} // namespace solverdockscheme

using namespace solverdockscheme;

// Looks the case up by its id at each call instead of keeping a pointer, so a handler works on
// what the manager holds now. The result is null when the simulation found is of another type or
// the lookup gives null; test it before use.
CNubraSimulation* CSolverDataDock::boundCase() const
{
    return dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

// Entry i of the box stands for values[i], and the handlers turn a box index back into a code
// through the same list, so the order must not change here. leaveOut drops that many codes from
// the end of the list.
void CSolverDataDock::fillCodeCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names,
                                    int leaveOut)
{
    // Clearing and adding the first entry both change the current index and emit the signal for
    // it. Raise m_bRefresh around the call if the box's handler stores its choice, as applyMethod
    // does.
    combo->clear();
    for (int i = 0; i < values.size() - leaveOut; ++i) {
        // Names are indexed by the code, not by the position. With the values {0, 2, 5} and four
        // names, the entries are names[0], names[2] and the plain text "5".
        const int code = values.at(i);
        combo->addItem(code >= 0 && code < names.size() ? names.at(code) : QString::number(code));
    }
}

DVector3D CSolverDataDock::extractPoint(const QString& text, const QString& separator, bool& ok) const
{
    return CTextValidator::extractPoint(text, separator, ok, true);
}

// Common path of the number edits: read the text, store it under key, then mark the edit as
// unchanged. def is the parameter's default and emptyValue is what an empty text stands for;
// kEmptyRefused makes an empty text store nothing. def should equal the default that the refresh
// reads with, or an unset parameter would show one value and be stored against another.
void CSolverDataDock::storeNumberEdit(QLineEdit* edit, const QString& key, double def, double emptyValue,
                                      bool rejectNegative)
{
    CNubraSimulation* simulation = boundCase();
    // An edit the user did not change since it was filled stores nothing.
    if (!simulation || !edit->isModified())
        return;
    // Refused text stays in the edit with its modified flag set, so the next editingFinished tries
    // it again. The stored parameter keeps its old value meanwhile.
    double value = 0.0;
    if (!readTyped(edit->text(), emptyValue, rejectNegative, value))
        return;
    storeParameter(simulation, key, value, def);
    // editingFinished comes again when the edit merely loses focus after Return. With the flag
    // cleared, that second signal stores nothing.
    edit->setModified(false);
}

// ---- Execution ---------------------------------------------------------------

void CSolverDataDock::on_m_pToleranceE_editingFinished()
{
    // m_bRefresh is up while the pages are filled from the solver. Handlers that test it then
    // leave the solver alone, so showing a case does not write to it.
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pToleranceE, QStringLiteral("Exec.DetectTolerance"), 1e-8, kUnset, false);
}

void CSolverDataDock::on_m_pChimeraToleranceE_editingFinished()
{
    // Default and empty value are both kUnset, so deleting the text takes the tolerance back to
    // unset.
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pChimeraToleranceE, QStringLiteral("Exec.ChimeraTolerance"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pBCDetectCB_currentIndexChanged(int index)
{
    const QVector<int>& values = *getBCDetectValueList();
    CNubraSimulation* simulation = boundCase();
    // An index of -1, which the refresh sets for a stored code that the box cannot show, ends here
    // and leaves that code in place.
    if (!simulation || index < 0 || index >= values.size())
        return;
    storeParameter(simulation, QStringLiteral("Exec.BCDetect"), qint64(values.at(index)), qint64(0));
}

void CSolverDataDock::on_m_pWallFunctionCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation || index < 0)
        return;
    // The code is the position of the entry's text in the full list of display names, not the box
    // index, so the box may hold fewer names or another order. A text missing from the list gives
    // -1, which becomes code 0.
    const qint64 code = qMax(0, getWallFunctionDisplayNameList().indexOf(ui->m_pWallFunctionCB->itemText(index)));
    const QString key = QStringLiteral("Exec.WallFunction");
    if (simulation->getSolver().getParameterInt(key, 0) != code)
        storeParameter(simulation, key, code, qint64(0));
}

void CSolverDataDock::on_m_pLoadThreadsE_valueChanged(int value)
{
    CNubraSimulation* simulation = boundCase();
    if (!m_bRefresh && simulation)
        storeParameter(simulation, QStringLiteral("Exec.ThreadLimit"), qint64(value), qint64(0));
}

// ---- Flow condition ----------------------------------------------------------

void CSolverDataDock::on_m_pFlowEntryCB_currentIndexChanged(int mode)
{
    CNubraSimulation* simulation = boundCase();
    // The refresh calls this handler itself, and m_bRefresh plays no part in it. The comparison
    // below keeps a call with the stored mode from writing; -1, no selection, changes nothing.
    if (!simulation || mode < 0)
        return;
    const QString key = QStringLiteral("Flow.Entry");
    if (simulation->getSolver().getParameterInt(key, 0) != mode)
        storeParameter(simulation, key, qint64(mode), qint64(0));
    // Runs even when the mode is already stored, because the refresh relies on this call to label
    // and fill the three edits.
    applyFlowEntry(simulation, mode);
}

// The three edits are shared by all entry modes: 0 shows Mach and two angles, 1 and 2 velocity and
// two angles, 3 the velocity components. Labels and texts must change together with the mode,
// because the edit handlers choose the parameter from the stored mode. Any other mode leaves
// labels and texts as they are.
void CSolverDataDock::applyFlowEntry(CNubraSimulation* simulation, int mode)
{
    const CSolver& solver = simulation->getSolver();
    QString first;
    double values[3] = {0.0, 0.0, 0.0};
    if (mode == 0) {
        first = QStringLiteral("Mach");
        // The default 0.4 appears again in the flow entry edit handlers and has to be the same in
        // both places.
        values[0] = solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4);
    } else if (mode == 1 || mode == 2) {
        first = QStringLiteral("Velocity [m/sec]");
        values[0] = solver.getParameterDouble(QStringLiteral("Flow.Velocity"), 0.0);
    } else if (mode == 3) {
        ui->m_pFlowEntry1T->setText(QStringLiteral("U [m/sec]"));
        ui->m_pFlowEntry2T->setText(QStringLiteral("V [m/sec]"));
        ui->m_pFlowEntry3T->setText(QStringLiteral("W [m/sec]"));
        // The component index runs from 0 to 2 while the edits count from 1 to 3; the edit
        // handlers make the same shift with N - 1.
        ui->m_pFlowEntry1E->setText(numberText(solver.getUVW(0)));
        ui->m_pFlowEntry2E->setText(numberText(solver.getUVW(1)));
        ui->m_pFlowEntry3E->setText(numberText(solver.getUVW(2)));
        return;
    } else {
        return;
    }
    // Modes 0, 1 and 2 read the same two angles, so changing between them keeps the angles and
    // replaces only the first value.
    values[1] = solver.getParameterDouble(QStringLiteral("Flow.Alpha"), 0.0);
    values[2] = solver.getParameterDouble(QStringLiteral("Flow.Beta"), 0.0);
    ui->m_pFlowEntry1T->setText(first);
    ui->m_pFlowEntry2T->setText(QStringLiteral("Alpha [deg]"));
    ui->m_pFlowEntry3T->setText(QStringLiteral("Beta [deg]"));
    // setText also clears the modified flag. Text typed under the previous mode but not yet stored
    // is dropped here and cannot end up under the new mode's key.
    ui->m_pFlowEntry1E->setText(numberText(values[0]));
    ui->m_pFlowEntry2E->setText(numberText(values[1]));
    ui->m_pFlowEntry3E->setText(numberText(values[2]));
}

namespace solverdockscheme {

// The key of a flow-entry edit (1 to 3) in the entry mode; empty for the
// velocity components, which go through CSolver::setUVW.
QString flowEntryKey(int edit, qint64 mode)
{
    // Only the first edit depends on the mode. The handlers take mode 3 to setUVW before they ask
    // for a key, so this choice serves modes 0 to 2.
    if (edit == 1)
        return mode == 0 ? QStringLiteral("Flow.Mach") : QStringLiteral("Flow.Velocity");
    return edit == 2 ? QStringLiteral("Flow.Alpha") : QStringLiteral("Flow.Beta");
}

} // namespace solverdockscheme

using namespace solverdockscheme;

// Builds the editingFinished handler of edit N. The mode comes from the solver and decides the
// target: edit 1 goes to Flow.Mach in mode 0, to Flow.Velocity in modes 1 and 2, and to component
// 0 in mode 3. Text is checked before startAction, so refused or empty text opens no undo step.
// Only Mach has the default 0.4; the other values use 0.0.
#define ORVEL_FLOW_ENTRY_EDIT(N)                                                                                      \
    void CSolverDataDock::on_m_pFlowEntry##N##E_editingFinished()                                                     \
    {                                                                                                                 \
        CNubraSimulation* simulation = boundCase();                                                                   \
        QLineEdit* edit = ui->m_pFlowEntry##N##E;                                                                     \
        double value = 0.0;                                                                                           \
        if (m_bRefresh || !simulation || !edit->isModified() || !readTyped(edit->text(), kEmptyRefused, false, value)) \
            return;                                                                                                   \
        simulation->startAction();                                                                                    \
        CSolver& solver = simulation->getSolver();                                                                    \
        const qint64 mode = solver.getParameterInt(QStringLiteral("Flow.Entry"), 0);                                  \
        if (mode == 3)                                                                                                \
            solver.setUVW(N - 1, value);                                                                              \
        else if (mode >= 0 && mode < 3)                                                                               \
            solver.setParameter(flowEntryKey(N, mode), value, N == 1 && mode == 0 ? 0.4 : 0.0);                       \
        simulation->endAction(false);                                                                                 \
        edit->setModified(false);                                                                                     \
    }

ORVEL_FLOW_ENTRY_EDIT(1)
ORVEL_FLOW_ENTRY_EDIT(2)
ORVEL_FLOW_ENTRY_EDIT(3)
#undef ORVEL_FLOW_ENTRY_EDIT

void CSolverDataDock::applyIsaChoice(bool isa)
{
    // The two groups are opposites: either pressure and temperature can be typed, or height and
    // atmosphere offset. Values of the disabled group stay stored and shown.
    enableWidgets({ui->m_pPressureT, ui->m_pPressureE, ui->m_pTemperatureT, ui->m_pTemperatureE}, !isa);
    enableWidgets({ui->m_pHeightT, ui->m_pHeightE, ui->m_pAtmosphereT, ui->m_pAtmosphereE}, isa);
}

void CSolverDataDock::on_m_pPressureCB_clicked(bool)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    // The button's argument is ignored, since a click on it can only mean this choice. The refresh
    // calls the handler too, and with a stored false the test below keeps that call from writing.
    const QString key = QStringLiteral("Flow.UseISA");
    if (simulation->getSolver().getParameterBool(key, false))
        storeParameter(simulation, key, false, false);
    applyIsaChoice(false);
}

void CSolverDataDock::on_m_pISACB_clicked(bool)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    storeParameter(simulation, QStringLiteral("Flow.UseISA"), true, false);
    applyIsaChoice(true);
}

void CSolverDataDock::on_m_pPressureE_editingFinished()
{
    // Empty and negative texts are both refused, so the stored pressure stays. The default here
    // has to match the one in updateExecutionFlow.
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pPressureE, QStringLiteral("Flow.Pressure"), 101325.0, kEmptyRefused, true);
}

void CSolverDataDock::on_m_pTemperatureE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pTemperatureE, QStringLiteral("Flow.Temperature"), 288.0, kEmptyRefused, true);
}

void CSolverDataDock::on_m_pHeightE_editingFinished()
{
    // Unlike pressure and temperature, a height may be negative.
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pHeightE, QStringLiteral("Flow.Height"), 0.0, kEmptyRefused, false);
}

void CSolverDataDock::on_m_pAtmosphereE_valueChanged(int value)
{
    // The refresh moves the spin box with the flag set: a stored offset
    // outside its range stays as it is.
    CNubraSimulation* simulation = boundCase();
    // The comparison drops a signal that brings the value already stored, so it makes no new entry
    // in the case.
    const QString key = QStringLiteral("Flow.ISA");
    if (!m_bRefresh && simulation && simulation->getSolver().getParameterInt(key, 0) != value)
        storeParameter(simulation, key, qint64(value), qint64(0));
}

void CSolverDataDock::on_m_pGammaE_editingFinished()
{
    // The empty text restores the default; a typo is refused, not stored as it.
    storeNumberEdit(ui->m_pGammaE, QStringLiteral("Flow.Gamma"), 1.4, 1.4, true);
}

void CSolverDataDock::on_m_pRE_editingFinished()
{
    // No test of m_bRefresh is needed: setText does not emit editingFinished and clears the
    // modified flag, so filling the edit cannot lead to a store. Empty text goes back to 287.22.
    storeNumberEdit(ui->m_pRE, QStringLiteral("Flow.R"), 287.22, 287.22, true);
}

void CSolverDataDock::applyFractionWarning(CNubraSimulation* simulation)
{
    // Adds the percentages of the phases that are switched on. Gas 60 and vapor 50 give 110 and
    // show the warning; with vapor off the sum is 60 and it hides. Exactly 100 shows no warning.
    // The values come from the solver, so a handler has to store its change before calling this,
    // and the sum is only reported, not corrected.
    const CSolver& solver = simulation->getSolver();
    double total = 0.0;
    if (solver.getParameterBool(QStringLiteral("Flow.SolveGas"), false))
        total += solver.getParameterDouble(QStringLiteral("Flow.GasFraction"), 0.0);
    if (solver.getParameterBool(QStringLiteral("Flow.SolveVapor"), false))
        total += solver.getParameterDouble(QStringLiteral("Flow.VaporFraction"), 0.0);
    ui->m_pFractionWarningT->setVisible(total > 100.0);
}

void CSolverDataDock::on_m_pSolveGasCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    // Store first: applyFractionWarning reads the switch back from the solver and would otherwise
    // judge the old state.
    storeParameter(simulation, QStringLiteral("Flow.SolveGas"), checked, false);
    enableWidgets({ui->m_pGasFractionT, ui->m_pGasFractionE}, checked);
    applyFractionWarning(simulation);
}

void CSolverDataDock::on_m_pGasFractionE_valueChanged(double value)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    // The same order holds for the amount, as the warning adds up the stored fractions and not the
    // numbers in the boxes.
    storeParameter(simulation, QStringLiteral("Flow.GasFraction"), value, 0.0);
    applyFractionWarning(simulation);
}

void CSolverDataDock::on_m_pSolveVaporCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    storeParameter(simulation, QStringLiteral("Flow.SolveVapor"), checked, false);
    enableWidgets({ui->m_pVaporFractionT, ui->m_pVaporFractionE}, checked);
    applyFractionWarning(simulation);
}

void CSolverDataDock::on_m_pVaporFractionE_valueChanged(double value)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    storeParameter(simulation, QStringLiteral("Flow.VaporFraction"), value, 0.0);
    applyFractionWarning(simulation);
}

// Fills both pages from the solver. Call it with m_bRefresh up: the spin boxes emit valueChanged
// when they are set, and the flag keeps their handlers from storing. The flag is up again on
// return, whatever it was before.
void CSolverDataDock::updateExecutionFlow(CNubraSimulation* simulation)
{
    const CSolver& solver = simulation->getSolver();
    ui->m_pToleranceE->setText(blankText(solver.getParameterDouble(QStringLiteral("Exec.DetectTolerance"), 1e-8), kUnset));
    ui->m_pChimeraToleranceE->setText(
        blankText(solver.getParameterDouble(QStringLiteral("Exec.ChimeraTolerance"), kUnset), kUnset));
    {
        // The box works with positions in the value list. A code missing from the list gives -1,
        // and a position beyond the box's entries is turned into -1 as well, so the box then shows
        // no selection.
        const QVector<int>& values = *getBCDetectValueList();
        const int position = values.indexOf(int(solver.getParameterInt(QStringLiteral("Exec.BCDetect"), 0)));
        ui->m_pBCDetectCB->setCurrentIndex(position < ui->m_pBCDetectCB->count() ? position : -1);
    }
    {
        // A code without a display name leaves the entry as it is.
        const qint64 code = solver.getParameterInt(QStringLiteral("Exec.WallFunction"), 0);
        const QStringList names = getWallFunctionDisplayNameList();
        if (code >= 0 && code < names.size()) {
            // Found by text, as the handler does on the way back, because the box's order need not
            // follow the list of names.
            const int position = ui->m_pWallFunctionCB->findText(names.at(int(code)));
            if (position >= 0)
                ui->m_pWallFunctionCB->setCurrentIndex(position);
        }
    }
    ui->m_pLoadThreadsE->setValue(int(solver.getParameterInt(QStringLiteral("Exec.ThreadLimit"), 0)));

    const int mode = int(solver.getParameterInt(QStringLiteral("Flow.Entry"), 0));
    ui->m_pFlowEntryCB->setCurrentIndex(mode);
    m_bRefresh = false;
    // Called directly because setCurrentIndex emits nothing when the index stays the same, while
    // another case with the same mode still needs its own three values shown.
    on_m_pFlowEntryCB_currentIndexChanged(mode);
    m_bRefresh = true;
    // The second argument is the value that the handler stores for empty text, 1.4 here and 287.22
    // below, so what an empty edit shows and what it stores agree.
    ui->m_pGammaE->setText(blankText(solver.getParameterDouble(QStringLiteral("Flow.Gamma"), 1.4), 1.4));
    ui->m_pRE->setText(blankText(solver.getParameterDouble(QStringLiteral("Flow.R"), 287.22), 287.22));
    ui->m_pPressureE->setText(numberText(solver.getParameterDouble(QStringLiteral("Flow.Pressure"), 101325.0)));
    ui->m_pTemperatureE->setText(numberText(solver.getParameterDouble(QStringLiteral("Flow.Temperature"), 288.0)));
    ui->m_pHeightE->setText(numberText(solver.getParameterDouble(QStringLiteral("Flow.Height"), 0.0)));
    ui->m_pAtmosphereE->setValue(int(solver.getParameterInt(QStringLiteral("Flow.ISA"), 0)));
    // Read once before the handlers run; the chosen handler then sets which of the two groups is
    // enabled.
    const bool isa = solver.getParameterBool(QStringLiteral("Flow.UseISA"), false);
    if (isa)
        on_m_pISACB_clicked(false);
    else
        on_m_pPressureCB_clicked(false);
    // setChecked does not emit clicked, so marking the buttons does not run the two handlers a
    // second time.
    ui->m_pISACB->setChecked(isa);
    ui->m_pPressureCB->setChecked(!isa);

    const bool gas = solver.getParameterBool(QStringLiteral("Flow.SolveGas"), false);
    const bool vapor = solver.getParameterBool(QStringLiteral("Flow.SolveVapor"), false);
    ui->m_pSolveGasCB->setChecked(gas);
    ui->m_pGasFractionE->setValue(solver.getParameterDouble(QStringLiteral("Flow.GasFraction"), 0.0));
    // Needed because setting the check box from code does not run its clicked handler, which
    // otherwise enables these widgets.
    enableWidgets({ui->m_pGasFractionT, ui->m_pGasFractionE}, gas);
    ui->m_pSolveVaporCB->setChecked(vapor);
    ui->m_pVaporFractionE->setValue(solver.getParameterDouble(QStringLiteral("Flow.VaporFraction"), 0.0));
    enableWidgets({ui->m_pVaporFractionT, ui->m_pVaporFractionE}, vapor);
    // Done once at the end, from the stored values. The box handlers return early during the
    // refresh and do not update the warning themselves.
    applyFractionWarning(simulation);
}

// ---- Numerical scheme --------------------------------------------------------

void CSolverDataDock::showAdvanceNumerical(bool on)
{
    // The state is kept for each case under index 1, the index that updateNumericalScheme reads
    // back. Without a bound case the widgets still follow the switch.
    if (CNubraSimulation* simulation = boundCase())
        setAdvanceButtonState(*simulation, 1, on);
    ui->m_pAdvanceNumericalLabel->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    // This only hides or shows. Whether a shown widget can be used is decided separately by the
    // apply functions, so an SOR edit may be visible yet disabled. Hiding changes no stored
    // parameter.
    showWidgets({ui->m_pSpatialOrderSubTypeT, ui->m_pSpatialOrderSubTypeCB, ui->m_pSpatialOrderEpsilonT,
              ui->m_pSpatialOrderEpsilonE, ui->m_pLimiterParemterT, ui->m_pLimiterParameterE, ui->m_pDeltaQFactorT,
              ui->m_pDeltaQMassT, ui->m_pDeltaQMassE, ui->m_pDeltaQMomT, ui->m_pDeltaQMomE, ui->m_pDeltaQEnergyT,
              ui->m_pDeltaQEnergyE, ui->m_pDeltaQTurbT, ui->m_pDeltaQTurbE, ui->m_pDeltaQPhiT, ui->m_pDeltaQPhiE,
              ui->m_pSORT, ui->m_pSORMFT, ui->m_pSORMFE, ui->m_pSORTurbT, ui->m_pSORTurbE, ui->m_pSORNEQT,
              ui->m_pSORNEQE},
             on);
}

void CSolverDataDock::on_m_pAdvanceNumericalCB_clicked(bool checked)
{
    showAdvanceNumerical(checked);
}

void CSolverDataDock::on_m_pPhysicalModelCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    // The box index is a position in the value list and has to be turned into a code before it is
    // compared or stored.
    const qint64 code = codeAt(getPhysicalModelValueList(), index);
    CSolver& solver = simulation->getSolver();
    // Without this test the call from the refresh would open an undo step for a model that did not
    // change.
    if (solver.getPhysicalModel() != code) {
        simulation->startAction();
        solver.setPhysicalModel(code);
        simulation->endAction(false);
    }
    // Outside the test on purpose: the refresh calls this handler with an unchanged model to bring
    // the other pages into line.
    applyPhysicalModel(simulation, code);
}

// Turns the model code into enabled widgets on this and other pages. Model 1 enables the phase
// group, model 2 the phase and GEOS groups, model 4 the MCG group; any other model leaves all
// three disabled. Some widgets need a further setting besides the model and are handled one by
// one. Stored values are not touched.
void CSolverDataDock::applyPhysicalModel(CNubraSimulation* simulation, qint64 model)
{
    const CSolver& solver = simulation->getSolver();
    const bool mcg = model == 4;
    const bool phase = model == 1 || model == 2;
    const bool geos = model == 2;
    const qint64 kinetics = solver.getChemicalKinetics();
    const auto* u = ui.get();
    enableWidgets({u->m_pSolveGasCB, u->m_pGasFractionT, u->m_pGasFractionE, u->m_pSolveVaporCB, u->m_pVaporFractionT,
                u->m_pVaporFractionE, u->m_pFractionWarningT, u->m_pCavitationHeadlineT, u->m_pCavitationDestructionT,
                u->m_pCavitationDestructionCB, u->m_pCavitationDestructionValueT, u->m_pCavitationDestructionValueE,
                u->m_pCavitationProductionT, u->m_pCavitationProductionCB, u->m_pCavitationProductionValueT,
                u->m_pCavitationProductionValueE, u->m_pGravitationT, u->m_pGravitationSchemeT,
                u->m_pGravitationSchemeCB, u->m_pGravitationTimeSplitT, u->m_pGravitationTimeSplitCB,
                u->m_pGravitationVectorT, u->m_pGravitationVectorE, u->m_pGravitationReferencePointT,
                u->m_pGravitationReferencePointE, u->m_pGravitationReferencePointB},
               phase);
    enableWidgets({u->m_pGEOSModelT,   u->m_pGasModelT,    u->m_pGasModelCB,    u->m_pGasCpT,      u->m_pGasCpE,
                u->m_pGasGammaT,    u->m_pGasGammaE,    u->m_pGasAT,         u->m_pGasAE,       u->m_pGasBT,
                u->m_pGasBE,        u->m_pGasCT,        u->m_pGasCE,         u->m_pVaporModelT, u->m_pVaporModelCB,
                u->m_pVaporCpT,     u->m_pVaporCpE,     u->m_pVaporGammaT,   u->m_pVaporGammaE, u->m_pVaporAT,
                u->m_pVaporAE,      u->m_pVaporBT,      u->m_pVaporBE,       u->m_pVaporCT,     u->m_pVaporCE,
                u->m_pLiquidModelT, u->m_pLiquidModelCB, u->m_pLiquidCpT,    u->m_pLiquidCpE,   u->m_pLiquidGammaT,
                u->m_pLiquidGammaE, u->m_pLiquidAT,     u->m_pLiquidAE,      u->m_pLiquidBT,    u->m_pLiquidBE,
                u->m_pLiquidCT,     u->m_pLiquidCE},
               geos);
    // The cutoffs need two things, a phase model and the switch of their own phase. With model 1,
    // gas on and vapor off, only the gas cutoffs can be used.
    enableWidgets({u->m_pGasFractionCutoffT, u->m_pGasFractionCutoffMin, u->m_pGasFractionCutoffMax},
               phase && solver.getParameterBool(QStringLiteral("Flow.SolveGas"), false));
    enableWidgets({u->m_pVaporFractionCutoffT, u->m_pVaporFractionCutoffMin, u->m_pVaporFractionCutoffMax},
               phase && solver.getParameterBool(QStringLiteral("Flow.SolveVapor"), false));
    u->m_pLowMachPreconditioningCB->setEnabled(!mcg);
    // This pair depends on model and method together, so the rule stands here and in applyMethod.
    // Change both, or the result depends on which box was used last.
    enableWidgets({u->m_pSORNEQT, u->m_pSORNEQE}, mcg && solver.getMethod() != 0);
    enableWidgets({u->m_pVibrationalTemperatureT, u->m_pVibrationalTemperatureE},
               mcg && solver.getThermalRelaxation() == 1);
    // Open only for preset 0. The default is 3, so a case that never stored a preset has them
    // disabled.
    enableWidgets({u->m_pReactionsFileT, u->m_pReactionsFileE, u->m_pReactionsFileB, u->m_pRemoveComponentB,
                u->m_pAddComponentB},
               mcg && solver.getParameterInt(QStringLiteral("Vyre.MCGPreset"), 3) == 0);
    // Codes 0 and 1 use the typed value; from 2 on it stays disabled even under model 4.
    enableWidgets({u->m_pMassDiffusionValueT, u->m_pMassDiffusionValueE}, mcg && solver.getMassDiffusion() < 2);
    enableWidgets({u->m_pViscousModelT, u->m_pViscousModelCB}, mcg && solver.getTransportModel() == 1);
    // These widgets need model 4 and nothing else. Those with a further condition are handled
    // above and must stay out of this list, or this later call would override their rule.
    enableWidgets({u->m_pMCGPresetT,          u->m_pMCGPresetCB,          u->m_pDisableChemicalKineticsCB,
                u->m_pKestalDBPathT,       u->m_pKestalDBPathE,        u->m_pKestalDBPathB,
                u->m_pDominantComponentT,  u->m_pDominantComponentE,   u->m_pSetDefaultFractionB,
                u->m_pComponentsTable,     u->m_pMassDiffusionT,       u->m_pMassDiffusionCB,
                u->m_pTurbSchmidtT,        u->m_pTurbSchmidtE,         u->m_pCanteraDBFileT,
                u->m_pCanteraDBFileE,      u->m_pCanteraDBFileB,       u->m_pChemicalKineticsT,
                u->m_pChemicalKineticsCB,  u->m_pThermalRelaxationT,   u->m_pThermalRelaxationCB,
                u->m_pThermodynamicalPropertiesT, u->m_pThermodynamicalPropertiesCB, u->m_pTransportModelT,
                u->m_pTransportModelCB,    u->m_pChemicalEquillibriumT, u->m_pChemicalEquillibriumCB,
                u->m_pNeqModelLimiterT,    u->m_pNeqModelLimiterCB,    u->m_pNeqModelSchemeT,
                u->m_pNeqModelSchemeCB,    u->m_pNeqSubIterT,          u->m_pNeqSubIterE,
                u->m_pTabulateCB,          u->m_pTabulatePressureT,    u->m_pTabulatePMinT,
                u->m_pTabulatePMinE,       u->m_pTabulatePMaxT,        u->m_pTabulatePMaxE,
                u->m_pTabulateTemperatureT, u->m_pTabulateTMinE,       u->m_pTabulateTMaxE,
                u->m_pTabulationResolutionT, u->m_pTabulationResolutionE},
               mcg);
    // Called for every model, so that the kinetics widgets are set again when the model is left as
    // well as when it is chosen.
    applyKineticsVisibility(solver, kinetics);
}

void CSolverDataDock::on_m_pEquationSetCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getEquationSetValueList(), index);
    CSolver& solver = simulation->getSolver();
    if (solver.getEquationSet() != code) {
        simulation->startAction();
        solver.setEquationSet(code);
        simulation->endAction(false);
    }
    // As with the physical model, the rules run even if nothing was stored, for the sake of the
    // refresh.
    applyEquationSet(simulation, code);
}

void CSolverDataDock::applyEquationSet(CNubraSimulation* simulation, qint64 equationSet)
{
    const CSolver& solver = simulation->getSolver();
    // Code 2 opens the turbulence model widgets. The LHS and RHS choices below follow a wider
    // rule: code 1 leaves the models disabled but enables these two, and code 0 disables both
    // groups.
    const bool turb = equationSet == 2;
    const auto* u = ui.get();
    enableWidgets({u->m_pTurbModelT, u->m_pTurbModelCB, u->m_pHybridModelT, u->m_pHybridModelCB,
                   u->m_pExactWallDistance},
                  turb);
    applyTurbulenceRules(solver, turb);
    enableWidgets({u->m_pTurbLHST, u->m_pTurbLHSCB, u->m_pTurbRHST, u->m_pTurbRHSCB}, equationSet != 0);
    // Reads the equation set from the solver instead of the argument, so the handler must store
    // the code before it calls this function. applyMethod holds the same rule for the case that
    // the method changes.
    enableWidgets({u->m_pSORTurbT, u->m_pSORTurbE}, solver.getMethod() != 0 && solver.getEquationSet() == 2);
}

void CSolverDataDock::on_m_pTalmoCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    // The flag is a boolean in the pack and in the input-file writer.
    const QString key = QStringLiteral("Numerical.IsRunningTalmo");
    if (simulation->getSolver().getParameterBool(key, false) != checked)
        storeParameter(simulation, key, checked, false);
}

void CSolverDataDock::on_m_pTimeMarchingCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getTimeMarchingValueList(), index);
    CSolver& solver = simulation->getSolver();
    if (solver.getTimeMarching() != code) {
        simulation->startAction();
        solver.setTimeMarching(code);
        simulation->endAction(false);
    }
    applyTimeMarching(code);
}

// Code 0 enables iterations only, code 2 steps only, and code 1 both, together with the temporal
// order. The CFL page follows the iterations but also needs a bound case in open mode 0. The units
// shown follow the same split: iterations for code 0, steps otherwise.
void CSolverDataDock::applyTimeMarching(qint64 marching)
{
    enableWidgets({ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE}, marching != 0);
    enableWidgets({ui->m_pIterationsT, ui->m_pIterationsE}, marching != 2);
    // The CFL page stays disabled, like every page, on a case opened for
    // analysis only.
    const CNubraSimulation* simulation = boundCase();
    ui->m_pCFL->setEnabled(marching != 2 && simulation && simulation->getOpenMode() == 0);
    enableWidgets({ui->m_pTemporalOrderT, ui->m_pTemporalOrderCB}, marching == 1);
    ui->m_pSaveEveryT->setText(QStringLiteral("Save Every\n%1")
                                   .arg(marching != 0 ? QStringLiteral("[step]") : QStringLiteral("[iteration]")));
    const QString amount = marching != 0 ? QStringLiteral("# Steps") : QStringLiteral("# Iterations");
    ui->m_pOutputWriteEveryAmountT->setText(amount);
    // Entry 2 of the output box carries the unit in its name. The count test leaves the box alone
    // while it has no such entry.
    if (ui->m_pOutputWriteEveryCB->count() > 2)
        ui->m_pOutputWriteEveryCB->setItemText(2, amount);
}

void CSolverDataDock::on_m_pTemporalOrderCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getTemporalOrderValueList(), index);
    const QString key = QStringLiteral("Numerical.TemporalOrder");
    if (simulation->getSolver().getParameterInt(key, 0) != code)
        storeParameter(simulation, key, code, qint64(0));
}

void CSolverDataDock::on_m_pMethodCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getMethodValueList(), index);
    CSolver& solver = simulation->getSolver();
    // One undo step holds the change of method; the refill writes nothing.
    const bool changed = solver.getMethod() != code;
    if (changed)
        simulation->startAction();
    solver.setMethod(code);
    applyMethod(simulation, code);
    if (changed)
        simulation->endAction(false);
}

// Fills the scheme box with the explicit schemes for method 0 and the implicit ones otherwise,
// then selects the stored scheme. The solver keeps one scheme for each kind, so going to the other
// method and back shows the earlier choice again.
void CSolverDataDock::applyMethod(CNubraSimulation* simulation, qint64 method)
{
    const CSolver& solver = simulation->getSolver();
    // The previous flag is saved because this runs both inside and outside a refresh. Without
    // raising it, refilling the box would send index changes to the scheme handler, which would
    // store them as the user's choice.
    const bool refresh = m_bRefresh;
    m_bRefresh = true;
    const bool implicit = method != 0;
    const QVector<int>& values =
        implicit ? getImplicitNumericalSchemeValueList() : getExplicitNumericalSchemeValueList();
    fillCodeCombo(ui->m_pNumericalSchemeCB, values,
                  implicit ? getImplicitNumericalSchemeNameList() : getExplicitNumericalSchemeNameList());
    selectCode(ui->m_pNumericalSchemeCB, values,
               implicit ? solver.getImplicitNumericalScheme() : solver.getExplicitNumericalScheme());
    m_bRefresh = refresh;
    // The sub-iterations belong to implicit scheme code 4 alone, so method 0 disables them
    // whatever implicit scheme is stored.
    enableWidgets({ui->m_pSubIterT, ui->m_pSubIterE}, implicit && solver.getImplicitNumericalScheme() == 4);
    enableWidgets({ui->m_pSORT, ui->m_pSORMFT, ui->m_pSORMFE}, implicit);
    // The counterparts of the rules in applyEquationSet and applyPhysicalModel. Each of the three
    // choices can change last, so each has to apply the full condition.
    enableWidgets({ui->m_pSORTurbT, ui->m_pSORTurbE}, implicit && solver.getEquationSet() == 2);
    enableWidgets({ui->m_pSORNEQT, ui->m_pSORNEQE}, implicit && solver.getPhysicalModel() == 4);
}

void CSolverDataDock::on_m_pNumericalSchemeCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    CSolver& solver = simulation->getSolver();
    // The stored method says which of the two lists the index belongs to. It must be the method
    // that applyMethod last filled the box for, or the index would pick a code from the wrong
    // list.
    const bool implicit = solver.getMethod() != 0;
    simulation->startAction();
    if (implicit)
        solver.setImplicitNumericalScheme(codeAt(getImplicitNumericalSchemeValueList(), index));
    else
        solver.setExplicitNumericalScheme(codeAt(getExplicitNumericalSchemeValueList(), index));
    simulation->endAction(false);
    enableWidgets({ui->m_pSubIterT, ui->m_pSubIterE}, implicit && index == 4);
}

void CSolverDataDock::on_m_pSubIterE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.SubIterAmount"), value, 1);
}

void CSolverDataDock::on_m_pSpatialOrderCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getSpatialOrderValueList(), index);
    const QString key = QStringLiteral("Numerical.SpatialOrder");
    // Spatial order has the default 2, not 0. The reads in this handler and in
    // updateNumericalScheme use the same number.
    if (simulation->getSolver().getParameterInt(key, 2) != code)
        storeParameter(simulation, key, code, qint64(2));
    // Only orders 4, 5 and 6 have a sub type and an epsilon. The widgets are also hidden while the
    // advanced switch is off, which this rule does not change.
    enableWidgets({ui->m_pSpatialOrderSubTypeT, ui->m_pSpatialOrderSubTypeCB, ui->m_pSpatialOrderEpsilonT,
                ui->m_pSpatialOrderEpsilonE},
               code == 4 || code == 5 || code == 6);
}

void CSolverDataDock::on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation || index < 0)
        return;
    const qint64 code = codeAt(getOrderSubTypeValueList(), index);
    CSolver& solver = simulation->getSolver();
    // This handler does not look at m_bRefresh; the comparison is what keeps an index change to
    // the stored sub type from opening an undo step.
    if (solver.getSpatialOrderSubType() != code) {
        simulation->startAction();
        solver.setSpatialOrderSubType(code);
        simulation->endAction(false);
    }
}

void CSolverDataDock::on_m_pSpatialOrderEpsilonE_editingFinished()
{
    storeNumberEdit(ui->m_pSpatialOrderEpsilonE, QStringLiteral("Numerical.SpatialOrderEpsilon"), kUnset, kUnset,
                    false);
}

void CSolverDataDock::on_m_pLimiterCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getLimiterValueList(), index);
    CSolver& solver = simulation->getSolver();
    if (solver.getLimiter() != code) {
        simulation->startAction();
        solver.setLimiter(code);
        simulation->endAction(false);
    }
}

void CSolverDataDock::on_m_pLimiterParameterE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pLimiterParameterE, QStringLiteral("Numerical.LimiterParameter"), kUnset, kUnset,
                        false);
}

void CSolverDataDock::on_m_pConvectionFluxCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    const qint64 code = codeAt(getConvectionFluxValueList(), index);
    // Stands before the test of m_bRefresh, so that the refresh can call the handler with the flag
    // up and set the visibility without storing. The delta is shown for code 3 alone.
    showWidgets({ui->m_pFluxDeltaT, ui->m_pFluxDeltaE}, code == 3);
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    // There is no comparison with the stored flux here, so a call with the flag down opens an
    // action even for the same code.
    simulation->startAction();
    simulation->getSolver().setConvectionFlux(code);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pFluxDeltaE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pFluxDeltaE, QStringLiteral("Numerical.ConvectionFluxDelta"), kUnset, kUnset, true);
}

void CSolverDataDock::on_m_pConvectionJacobianCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    const qint64 code = codeAt(getConvectionJacobianValueList(), index);
    // The Jacobian follows the pattern of the flux handler but has its own code for the delta, 4
    // instead of 3.
    showWidgets({ui->m_pJacobianDeltaT, ui->m_pJacobianDeltaE}, code == 4);
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    simulation->startAction();
    simulation->getSolver().setConvectionJacobian(code);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pJacobianDeltaE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pJacobianDeltaE, QStringLiteral("Numerical.ConvectionJacobianDelta"), kUnset, kUnset,
                        true);
}

namespace solverdockscheme {

// A relaxation factor: empty is unset, 999999 itself is unset, else 0 to 2.
bool readRelaxation(const QString& text, double& value)
{
    // Both ends of the range are allowed: 0 and 2 pass, 2.5 and -0.1 are refused. The unset marker
    // lies far outside the range and so needs its own test; without it an emptied edit could not
    // be stored as unset.
    if (!readTyped(text, kUnset, false, value))
        return false;
    return value == kUnset || (value >= 0.0 && value <= 2.0);
}

} // namespace solverdockscheme

using namespace solverdockscheme;

// Builds the editingFinished handler of one relaxation factor. It does not go through
// storeNumberEdit because of the upper bound. Refused text keeps its modified flag and is read
// again next time; empty text stores the default, kUnset.
#define ORVEL_SOR_EDIT(NAME, KEY)                                                                                     \
    void CSolverDataDock::on_m_p##NAME##E_editingFinished()                                                           \
    {                                                                                                                 \
        CNubraSimulation* simulation = boundCase();                                                                   \
        QLineEdit* edit = ui->m_p##NAME##E;                                                                           \
        double value = 0.0;                                                                                           \
        if (m_bRefresh || !simulation || !edit->isModified() || !readRelaxation(edit->text(), value))                 \
            return;                                                                                                   \
        storeParameter(simulation, QStringLiteral(KEY), value, kUnset);                                               \
        edit->setModified(false);                                                                                     \
    }

// Widget name and key are passed separately because they are built differently, SORMF against
// MFSOR. The keys must be those that updateNumericalScheme reads.
ORVEL_SOR_EDIT(SORMF, "Numerical.MFSOR")
ORVEL_SOR_EDIT(SORTurb, "Numerical.TurbSOR")
ORVEL_SOR_EDIT(SORNEQ, "Numerical.NEQSOR")
#undef ORVEL_SOR_EDIT

void CSolverDataDock::on_m_pHybridBlendFunctionCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation || index < 0)
        return;
    const qint64 code = codeAt(getHybridBlendValueList(), index);
    const QString key = QStringLiteral("Numerical.HybridBlendFunction");
    if (simulation->getSolver().getParameterInt(key, 0) != code)
        storeParameter(simulation, key, code, qint64(0));
    // Blend function 0 leaves the central order and sigma without use and disables them. This runs
    // for an unchanged code too, since the refresh depends on it.
    enableWidgets({ui->m_pHybridCentralOrderT, ui->m_pHybridCentralOrderCB, ui->m_pHybridSigma0T, ui->m_pHybridSigma0E},
               code != 0);
}

void CSolverDataDock::on_m_pHybridCentralOrderCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    // The box index itself is stored, with no value list between them. Reordering the entries of
    // this box would change the meaning of cases already saved.
    if (!m_bRefresh && simulation && index >= 0)
        storeParameter(simulation, QStringLiteral("Numerical.HybridCentralOrder"), qint64(index), qint64(0));
}

void CSolverDataDock::on_m_pHybridSigma0E_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pHybridSigma0E, QStringLiteral("Numerical.HybridSigma0"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pMultigridLevelE_valueChanged(int value)
{
    // The last argument is the parameter's default. In this group of boxes the defaults differ, 1,
    // 2, 3, 6, 0 and 0, and each has to match the one used in updateNumericalScheme.
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.MultigridLevel"), value, 1);
}

void CSolverDataDock::on_m_pMultigridFineToCoarseE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.MultigridFineToCoarseIterations"), value, 2);
}

void CSolverDataDock::on_m_pMultigridCoarseToFineE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.MultigridCoarseToFineIterations"), value, 3);
}

void CSolverDataDock::on_m_pMultigridCoarsestIterationsE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.MultigridCoarsestIterations"), value, 6);
}

void CSolverDataDock::on_m_pMultigridInitIterationsE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.MultigridInitIterations"), value, 0);
}

void CSolverDataDock::on_m_pMultigridDefectIterationsE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Numerical.MultigridDefectIterations"), value, 0);
}

void CSolverDataDock::on_m_pMultigridDampingCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    const QString key = QStringLiteral("Numerical.MultigridDamp");
    if (!m_bRefresh && simulation && simulation->getSolver().getParameterBool(key, false) != checked)
        storeParameter(simulation, key, checked, false);
}

void CSolverDataDock::on_m_pMultigridLevelMaxB_clicked()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    // Finds the level that all zones support by handing the limit from one zone to the next, so it
    // can only fall. A zone of 33 x 33 x 33 gives 6, as 32 divides by 2^5; a following zone of 17
    // x 9 x 1 lowers it to 4, as 8 divides by 2^3 but not by 2^4.
    qint64 limit = kUnlimited;
    for (CItem* zone : simulation->getItemList(0)) {
        // Level 1 is the lowest possible result, so the remaining zones cannot change it.
        if (limit < 2)
            break;
        const IVector3D n = zone->getDimension();
        // A zone with fewer than 3 points in all directions sets no limit and must not reach
        // zoneLevel, which would count up to its bound.
        if (n.x < 3 && n.y < 3 && n.z < 3)
            continue;
        limit = zoneLevel(n, limit);
    }
    // With no zones, or none that sets a limit, the level is 1.
    const qint64 level = limit == kUnlimited ? 1 : limit;
    // The box shows at most 10; the level itself is stored, in one step.
    const bool refresh = m_bRefresh;
    // The raised flag keeps the box's own handler from storing the capped number. A level of 11
    // would show as 10, and storeSpin below, called with false, still stores 11.
    m_bRefresh = true;
    ui->m_pMultigridLevelE->setValue(int(qMin<qint64>(level, ui->m_pMultigridLevelE->maximum())));
    m_bRefresh = refresh;
    storeSpin(simulation, false, QStringLiteral("Numerical.MultigridLevel"), level, 1);
}

void CSolverDataDock::on_m_pTurbLHSCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (simulation && index >= 0)
        storeParameter(simulation, QStringLiteral("Turb.TurbLHS"), qint64(index), qint64(0));
}

void CSolverDataDock::on_m_pTurbRHSCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    const QString key = QStringLiteral("Turb.TurbRHS");
    // The box index is the stored code, as for the LHS box, but the default is 1 here and 0 there.
    if (simulation && index >= 0 && simulation->getSolver().getParameterInt(key, 1) != index)
        storeParameter(simulation, key, qint64(index), qint64(1));
}

void CSolverDataDock::on_m_pAxisymmetricModeCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    storeParameter(simulation, QStringLiteral("Numerical.AxisymmetricMode"), checked, false);
    // The angle and the uniform time step have a use only in this mode. Switching it off disables
    // them and keeps their stored values.
    enableWidgets({ui->m_pUniformDT, ui->m_pAxisymmetricAngleT, ui->m_pAxisymmetricAngleE}, checked);
}

void CSolverDataDock::on_m_pAxisymmetricAngleE_editingFinished()
{
    storeNumberEdit(ui->m_pAxisymmetricAngleE, QStringLiteral("Numerical.AxisymmetricAngleDeg"), kUnset, kUnset,
                    false);
}

void CSolverDataDock::on_m_pUniformDT_clicked(bool checked)
{
    // The default is true, unlike the other check boxes of this page, so a case that never stored
    // the parameter shows the box checked.
    if (CNubraSimulation* simulation = boundCase())
        storeParameter(simulation, QStringLiteral("Numerical.UniformDT"), checked, true);
}

void CSolverDataDock::on_m_pLowMachPreconditioningCB_clicked(bool checked)
{
    if (CNubraSimulation* simulation = boundCase())
        storeParameter(simulation, QStringLiteral("Numerical.LowMachPreconditioning"), checked, false);
}

// The argument is both part of the widget's name and the end of the key: Mass gives m_pDeltaQMassE
// and "Numerical.DeltaQMass". Renaming one of them breaks the link to values already stored. Empty
// text restores the factor 1.0 and negative numbers are refused.
#define ORVEL_DELTA_Q_EDIT(NAME)                                                                                      \
    void CSolverDataDock::on_m_pDeltaQ##NAME##E_editingFinished()                                                     \
    {                                                                                                                 \
        if (!m_bRefresh)                                                                                              \
            storeNumberEdit(ui->m_pDeltaQ##NAME##E, QStringLiteral("Numerical.DeltaQ" #NAME), 1.0, 1.0, true);       \
    }

ORVEL_DELTA_Q_EDIT(Mass)
ORVEL_DELTA_Q_EDIT(Mom)
ORVEL_DELTA_Q_EDIT(Energy)
ORVEL_DELTA_Q_EDIT(Turb)
ORVEL_DELTA_Q_EDIT(Phi)
#undef ORVEL_DELTA_Q_EDIT

void CSolverDataDock::setExcludedTimeStepDirection(long long direction, bool excluded)
{
    CNubraSimulation* simulation = boundCase();
    // Leaves before startAction when the direction already has the wanted state, so no empty undo
    // step is made. Directions are 0, 1 and 2 for the I, J and K boxes.
    if (!simulation || simulation->getSolver().getExcludedTimeStepCalculation(direction) == excluded)
        return;
    simulation->startAction();
    simulation->getSolver().setExcludedTimeStepCalculation(direction, excluded);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pExcludedTimeStepDirectionICB_clicked(bool checked)
{
    setExcludedTimeStepDirection(0, checked);
}

void CSolverDataDock::on_m_pExcludedTimeStepDirectionJCB_clicked(bool checked)
{
    setExcludedTimeStepDirection(1, checked);
}

void CSolverDataDock::on_m_pExcludedTimeStepDirectionKCB_clicked(bool checked)
{
    setExcludedTimeStepDirection(2, checked);
}

// Works in two passes: first the widgets are filled from the solver with m_bRefresh up, then the
// handlers are run to apply the rules between them. Call it with the flag up; it is up again on
// return. A new widget needs its value set in the first pass, and a call in the second if other
// widgets depend on it.
void CSolverDataDock::updateNumericalScheme(CNubraSimulation* simulation)
{
    const CSolver& solver = simulation->getSolver();
    // Short forms of the typed reads. The default given at each call has to be the one that the
    // widget's handler stores with, since an unset parameter shows that default.
    auto number = [&solver](const char* key, double def) { return solver.getParameterDouble(QLatin1String(key), def); };
    auto integer = [&solver](const char* key, qint64 def) { return int(solver.getParameterInt(QLatin1String(key), def)); };
    auto flag = [&solver](const char* key, bool def) { return solver.getParameterBool(QLatin1String(key), def); };

    const bool advanced = getAdvanceButtonState(*simulation, 1);
    ui->m_pAdvanceNumericalCB->setChecked(advanced);
    // Called directly, because setChecked does not emit clicked. It also writes the state just
    // read back to the case, which leaves it unchanged.
    showAdvanceNumerical(advanced);
    ui->m_pTalmoCB->setChecked(flag("Numerical.IsRunningTalmo", false));

    selectCode(ui->m_pPhysicalModelCB, getPhysicalModelValueList(), solver.getPhysicalModel());
    selectCode(ui->m_pEquationSetCB, getEquationSetValueList(), solver.getEquationSet());
    selectCode(ui->m_pTimeMarchingCB, getTimeMarchingValueList(), solver.getTimeMarching());
    selectCode(ui->m_pTemporalOrderCB, getTemporalOrderValueList(), integer("Numerical.TemporalOrder", 0));
    selectCode(ui->m_pMethodCB, getMethodValueList(), solver.getMethod());
    selectCode(ui->m_pSpatialOrderCB, getSpatialOrderValueList(), integer("Numerical.SpatialOrder", 2), true);
    selectCode(ui->m_pSpatialOrderSubTypeCB, getOrderSubTypeValueList(), solver.getSpatialOrderSubType(), true);
    selectCode(ui->m_pLimiterCB, getLimiterValueList(), solver.getLimiter());
    selectCode(ui->m_pConvectionFluxCB, getConvectionFluxValueList(), solver.getConvectionFlux());
    selectCode(ui->m_pConvectionJacobianCB, getConvectionJacobianValueList(), solver.getConvectionJacobian());
    selectCode(ui->m_pHybridBlendFunctionCB, getHybridBlendValueList(), integer("Numerical.HybridBlendFunction", 0),
               true);
    // This box and the two below take the stored number as their index, matching their handlers,
    // so no value list is searched.
    ui->m_pHybridCentralOrderCB->setCurrentIndex(integer("Numerical.HybridCentralOrder", 0));
    ui->m_pTurbLHSCB->setCurrentIndex(integer("Turb.TurbLHS", 0));
    ui->m_pTurbRHSCB->setCurrentIndex(integer("Turb.TurbRHS", 1));

    ui->m_pSubIterE->setValue(integer("Numerical.SubIterAmount", 1));
    ui->m_pSpatialOrderEpsilonE->setText(blankText(number("Numerical.SpatialOrderEpsilon", kUnset), kUnset));
    ui->m_pLimiterParameterE->setText(blankText(number("Numerical.LimiterParameter", kUnset), kUnset));
    ui->m_pFluxDeltaE->setText(blankText(number("Numerical.ConvectionFluxDelta", kUnset), kUnset));
    ui->m_pJacobianDeltaE->setText(blankText(number("Numerical.ConvectionJacobianDelta", kUnset), kUnset));
    ui->m_pSORMFE->setText(blankText(number("Numerical.MFSOR", kUnset), kUnset));
    ui->m_pSORTurbE->setText(blankText(number("Numerical.TurbSOR", kUnset), kUnset));
    ui->m_pSORNEQE->setText(blankText(number("Numerical.NEQSOR", kUnset), kUnset));
    {
        const double sigma = number("Numerical.HybridSigma0", kUnset);
        // Shows up to 10 significant digits, so 2/3 appears as 0.6666666667. The rounding is not
        // written back, since setText leaves the edit unmodified and its handler then stores
        // nothing.
        ui->m_pHybridSigma0E->setText(sigma == kUnset ? QString() : QString::number(sigma, 'g', 10));
    }
    ui->m_pMultigridLevelE->setValue(integer("Numerical.MultigridLevel", 1));
    ui->m_pMultigridFineToCoarseE->setValue(integer("Numerical.MultigridFineToCoarseIterations", 2));
    ui->m_pMultigridCoarseToFineE->setValue(integer("Numerical.MultigridCoarseToFineIterations", 3));
    ui->m_pMultigridCoarsestIterationsE->setValue(integer("Numerical.MultigridCoarsestIterations", 6));
    ui->m_pMultigridInitIterationsE->setValue(integer("Numerical.MultigridInitIterations", 0));
    ui->m_pMultigridDefectIterationsE->setValue(integer("Numerical.MultigridDefectIterations", 0));
    ui->m_pMultigridDampingCB->setChecked(flag("Numerical.MultigridDamp", false));
    const bool axisymmetric = flag("Numerical.AxisymmetricMode", false);
    ui->m_pAxisymmetricModeCB->setChecked(axisymmetric);
    ui->m_pAxisymmetricAngleE->setText(blankText(number("Numerical.AxisymmetricAngleDeg", kUnset), kUnset));
    ui->m_pUniformDT->setChecked(flag("Numerical.UniformDT", true));
    // Repeats the rule of the mode's clicked handler, which does not run when the box is set from
    // code.
    enableWidgets({ui->m_pUniformDT, ui->m_pAxisymmetricAngleT, ui->m_pAxisymmetricAngleE}, axisymmetric);
    ui->m_pLowMachPreconditioningCB->setChecked(flag("Numerical.LowMachPreconditioning", false));
    ui->m_pDeltaQMassE->setText(numberText(number("Numerical.DeltaQMass", 1.0)));
    ui->m_pDeltaQMomE->setText(numberText(number("Numerical.DeltaQMom", 1.0)));
    ui->m_pDeltaQEnergyE->setText(numberText(number("Numerical.DeltaQEnergy", 1.0)));
    ui->m_pDeltaQTurbE->setText(numberText(number("Numerical.DeltaQTurb", 1.0)));
    ui->m_pDeltaQPhiE->setText(numberText(number("Numerical.DeltaQPhi", 1.0)));
    ui->m_pExcludedTimeStepDirectionICB->setChecked(solver.getExcludedTimeStepCalculation(0));
    ui->m_pExcludedTimeStepDirectionJCB->setChecked(solver.getExcludedTimeStepCalculation(1));
    ui->m_pExcludedTimeStepDirectionKCB->setChecked(solver.getExcludedTimeStepCalculation(2));

    // The rules of the page run through the handlers with the selected
    // entries; only an unlisted stored code is replaced by the first one.
    m_bRefresh = false;
    // The handlers are called by hand because selecting an entry that is already current emits no
    // signal, and because most of them return early while the flag is up. The flag therefore has
    // to be down for this block.
    on_m_pPhysicalModelCB_currentIndexChanged(ui->m_pPhysicalModelCB->currentIndex());
    on_m_pEquationSetCB_currentIndexChanged(ui->m_pEquationSetCB->currentIndex());
    on_m_pTimeMarchingCB_currentIndexChanged(ui->m_pTimeMarchingCB->currentIndex());
    // The scheme box is not set in the first pass: its entries depend on the method, and this call
    // fills it and selects the stored scheme.
    on_m_pMethodCB_currentIndexChanged(ui->m_pMethodCB->currentIndex());
    on_m_pSpatialOrderCB_currentIndexChanged(ui->m_pSpatialOrderCB->currentIndex());
    on_m_pSpatialOrderSubTypeCB_currentIndexChanged(ui->m_pSpatialOrderSubTypeCB->currentIndex());
    on_m_pHybridBlendFunctionCB_currentIndexChanged(ui->m_pHybridBlendFunctionCB->currentIndex());
    m_bRefresh = true;
    // These two run with the flag up again. They store without comparing, and here only their
    // first part is wanted, which shows or hides the delta edits.
    on_m_pConvectionFluxCB_currentIndexChanged(ui->m_pConvectionFluxCB->currentIndex());
    on_m_pConvectionJacobianCB_currentIndexChanged(ui->m_pConvectionJacobianCB->currentIndex());
}
