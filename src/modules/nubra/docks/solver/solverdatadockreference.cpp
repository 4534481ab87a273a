// CSolverDataDock: the Reference Values and Chimera pages, their handlers,
// their refresh and the rules that show the chimera page's rows.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/solver.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidgetItem>

#include <initializer_list>

using namespace solverdockvalues;

namespace solverdockreference {

// "x, y, z", or empty for the unset point.
QString pointText(const DVector3D& point)
{
    // Only x is tested, so a point counts as unset as soon as its x is kUnset, whatever y and z
    // hold. A set point such as (1, 0, 2) gives "1, 0, 2", the comma form that storeVectorEdit
    // also accepts.
    if (point.x == kUnset)
        return QString();
    return QStringLiteral("%1, %2, %3").arg(numberText(point.x), numberText(point.y), numberText(point.z));
}

} // namespace solverdockreference

using namespace solverdockreference;

// ---- Reference values --------------------------------------------------------

void CSolverDataDock::storeVectorEdit(QLineEdit* edit, void (*store)(CNubraSimulation*, DVector3D))
{
    // Shared by the three vector fields: it parses the text, then lets the given function store
    // the point as one action. Text that was not edited, or that was set by the refresh, is
    // ignored.
    if (m_bRefresh || !edit->isModified())
        return;
    bool ok = false;
    // Spaces are tried as the separator first and commas second, so both "1 0 2" and "1,0,2" have
    // a reading. The second attempt runs only if the first one failed.
    DVector3D point = extractPoint(edit->text(), QStringLiteral(" "), ok);
    if (!ok)
        point = extractPoint(edit->text(), QStringLiteral(","), ok);
    CNubraSimulation* simulation = boundCase();
    // Text that cannot be read is not stored. The modified flag stays set, so the field is tried
    // again when editing next finishes.
    if (!ok || !simulation)
        return;
    simulation->startAction();
    store(simulation, point);
    simulation->endAction(false);
    edit->setModified(false);
}

void CSolverDataDock::on_m_pRefPointE_editingFinished()
{
    // The parameter is a plain function pointer, so the lambda may not capture anything; the
    // simulation reaches it as an argument instead.
    storeVectorEdit(ui->m_pRefPointE, [](CNubraSimulation* s, DVector3D p) { s->getSolver().setRefPoint(p); });
}

void CSolverDataDock::on_m_pMomentsLengthE_editingFinished()
{
    storeVectorEdit(ui->m_pMomentsLengthE,
                    [](CNubraSimulation* s, DVector3D p) { s->getSolver().setMomentsLength(p); });
}

void CSolverDataDock::on_m_pDynamicPressureVelocityE_editingFinished()
{
    storeVectorEdit(ui->m_pDynamicPressureVelocityE,
                    [](CNubraSimulation* s, DVector3D p) { s->getSolver().setDynamicPressureVelocity(p); });
}

void CSolverDataDock::on_m_pReynoldsLengthE_editingFinished()
{
    // The key is read back with kUnset as its default in updateReferenceChimera, so the field and
    // the refresh agree on what counts as unset. The other three number fields of this page work
    // the same way.
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pReynoldsLengthE, QStringLiteral("Reference.ReynoldsLength"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pTurbVelocityE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pTurbVelocityE, QStringLiteral("Reference.TurbVelocity"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pForceSummationPressureE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pForceSummationPressureE, QStringLiteral("Reference.ForceSummationPressure"), kUnset,
                        kUnset, false);
}

void CSolverDataDock::on_m_pReferenceAreaE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pReferenceAreaE, QStringLiteral("Reference.RefArea"), kUnset, kUnset, false);
}

void CSolverDataDock::on_m_pRefPointB_clicked()
{
    // No point is stored here. The signal hands this dock to whoever is connected, as the receiver
    // of the mouse click.
    emit SignalMouseClickReceiver(this);
}

// ---- Chimera -----------------------------------------------------------------

void CSolverDataDock::applyChimeraRules(CNubraSimulation* simulation, bool advanced, const QString& rules)
{
    // Applies the row rules named by the letters in the given string and leaves the rows of the
    // other rules untouched. The switches are read from the solver, not from the boxes, so a
    // handler must store its new value before it calls this. Only the advanced state comes from
    // the caller.
    const CSolver& solver = simulation->getSolver();
    const bool overlap = solver.getParameterBool(QStringLiteral("Chimera.AutoOverlap"), false);
    const bool force = solver.getParameterBool(QStringLiteral("Chimera.AutoForce"), false);
    const bool logi = solver.getParameterBool(QStringLiteral("Chimera.AutoLogi"), false);
    const auto* u = ui.get();
    if (rules.contains(QLatin1Char('A')))
        showWidgets({u->m_pAllowUnhandledInterpCB, u->m_pDisableInterpCB}, advanced);
    // Rule B needs both conditions: with advanced on and overlap off, the cutting and leaf size
    // rows stay hidden.
    if (rules.contains(QLatin1Char('B')))
        showWidgets({u->m_pCuttingAlgorithmT, u->m_pCuttingAlgorithmCB, u->m_pLeafSizeT, u->m_pLeafSizeE},
                 advanced && overlap);
    // Rule C depends on overlap alone, so it has to be applied again when overlap changes but not
    // when advanced does.
    if (rules.contains(QLatin1Char('C')))
        showWidgets({u->m_pAutoEnclaveT, u->m_pAutoEnclaveCB, u->m_pMinimizationPriorityT, u->m_pMinimizationPriorityCB},
                 overlap);
    // The weight table belongs to priority 5. The default of 2 keeps it hidden, and so does
    // overlap being off, even if 5 is stored.
    if (rules.contains(QLatin1Char('D')))
        showWidgets({u->m_pSuitabilityFunctionT, u->m_pSuitabilityFunctionTable},
                 overlap && solver.getParameterInt(QStringLiteral("Chimera.MinimizationPriority"), 2) == 5);
    if (rules.contains(QLatin1Char('E')))
        showWidgets({u->m_pSurfaceAngleTolT, u->m_pSurfaceAngleTolE, u->m_pSurfaceDistanceTolT, u->m_pSurfaceDistanceTolE},
                 advanced && force);
    // Either switch is enough here, while rule E needs force. With advanced and logi on and force
    // off, the surface priority shows and the tolerances do not.
    if (rules.contains(QLatin1Char('F')))
        showWidgets({u->m_pSurfacePriorityT, u->m_pSurfacePriorityCB}, advanced && (force || logi));
}

// Saves the advanced state for the simulation and updates the label and rows. Other handlers get
// the state back through getAdvanceButtonState with the same index 0. The letters A, B, E and F
// are exactly the rules that use the advanced state, so C and D are not needed here.
void CSolverDataDock::showAdvanceChimera(bool on)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    setAdvanceButtonState(*simulation, 0, on);
    ui->m_pAdvanceChimeraLabel->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    applyChimeraRules(simulation, on, QStringLiteral("ABEF"));
}

void CSolverDataDock::on_m_pAdvanceChimeraCB_clicked(bool checked)
{
    showAdvanceChimera(checked);
}

// Makes one click slot for a check box whose only effect is its parameter. GUARDED adds the
// refresh test; clicked is not emitted by setChecked, so the slots without it are not reached by
// the refresh either. The default is false, as in the refresh.
#define ORVEL_CHIMERA_CHECK(NAME, KEY, GUARDED)                                                                       \
    void CSolverDataDock::on_m_p##NAME##_clicked(bool checked)                                                        \
    {                                                                                                                 \
        CNubraSimulation* simulation = boundCase();                                                                   \
        if ((GUARDED && m_bRefresh) || !simulation)                                                                   \
            return;                                                                                                   \
        storeParameter(simulation, QStringLiteral(KEY), checked, false);                                              \
    }

// Each key must be spelled exactly as in updateReferenceChimera, since the two meet only through
// this text.
ORVEL_CHIMERA_CHECK(AllowFSInterpolationCB, "Chimera.AllowFSInterp", false)
ORVEL_CHIMERA_CHECK(AllowInnerInterpolationCB, "Chimera.AllowInnerInterp", false)
ORVEL_CHIMERA_CHECK(AllowSingleLayerCB, "Chimera.AllowSingleLayer", false)
ORVEL_CHIMERA_CHECK(AllowUnhandledInterpCB, "Chimera.AllowUnhandledInterpolation", true)
ORVEL_CHIMERA_CHECK(DisableInterpCB, "Chimera.DisableInterpolation", true)
#undef ORVEL_CHIMERA_CHECK

#define ORVEL_CHIMERA_INDEX(NAME, KEY, DEF)                                                                           \
    void CSolverDataDock::on_m_p##NAME##_currentIndexChanged(int index)                                               \
    {                                                                                                                 \
        CNubraSimulation* simulation = boundCase();                                                                   \
        if (m_bRefresh || !simulation || index < 0)                                                                   \
            return;                                                                                                   \
        storeParameter(simulation, QStringLiteral(KEY), qint64(index), qint64(DEF));                                  \
    }

ORVEL_CHIMERA_INDEX(InterpolationCB, "Chimera.Interpolation", 0)
ORVEL_CHIMERA_INDEX(TrilinearCB, "Chimera.Trilinear", 0)
ORVEL_CHIMERA_INDEX(SurfaceCutCB, "Chimera.SurfaceCut", 1)
ORVEL_CHIMERA_INDEX(AutoEnclaveCB, "Chimera.AutoEnclave", 0)
ORVEL_CHIMERA_INDEX(SurfacePriorityCB, "Chimera.SurfacePriority", 0)
#undef ORVEL_CHIMERA_INDEX

void CSolverDataDock::on_m_pMinInterpPointsE_valueChanged(int value)
{
    CNubraSimulation* simulation = boundCase();
    if (!m_bRefresh && simulation)
        storeParameter(simulation, QStringLiteral("Chimera.MinInterpPoints"), qint64(value), qint64(0));
}

// A single layer, value 1, disables the single-layer box; 0, 2 and higher enable it. This stands
// before the checks because the refresh calls the slot with m_bRefresh set, just to get this line,
// and must not store anything.
void CSolverDataDock::on_m_pLayersE_valueChanged(int value)
{
    ui->m_pAllowSingleLayerCB->setEnabled(value != 1);
    CNubraSimulation* simulation = boundCase();
    const QString key = QStringLiteral("Chimera.Layers");
    // Comparing first means that a count equal to the stored one is not stored again. A missing
    // key reads as 0.
    if (!m_bRefresh && simulation && simulation->getSolver().getParameterInt(key, 0) != value)
        storeParameter(simulation, key, qint64(value), qint64(0));
}

void CSolverDataDock::on_m_pAutoOverlapCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    const bool advanced = getAdvanceButtonState(*simulation, 0);
    // Stored before the rules run, as they read the switch from the solver. B, C and D are the
    // rules that depend on overlap.
    storeParameter(simulation, QStringLiteral("Chimera.AutoOverlap"), checked, false);
    applyChimeraRules(simulation, advanced, QStringLiteral("BCD"));
}

void CSolverDataDock::on_m_pMinimizationPriorityCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    storeParameter(simulation, QStringLiteral("Chimera.MinimizationPriority"), qint64(index), qint64(2));
    // Rule D does not look at the advanced argument, so false has no effect on the result. Picking
    // index 5 shows the weight table if overlap is on, and any other index hides it.
    applyChimeraRules(simulation, false, QStringLiteral("D"));
}

// Only rule F reads this switch, so only F is applied again after the store.
void CSolverDataDock::on_m_pAutoLogiCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    storeParameter(simulation, QStringLiteral("Chimera.AutoLogi"), checked, false);
    applyChimeraRules(simulation, getAdvanceButtonState(*simulation, 0), QStringLiteral("F"));
}

void CSolverDataDock::on_m_pAutoForceCB_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    storeParameter(simulation, QStringLiteral("Chimera.AutoForce"), checked, false);
    // Force takes part in two rules: E shows the tolerances and F the surface priority. Both need
    // the value stored just above.
    applyChimeraRules(simulation, getAdvanceButtonState(*simulation, 0), QStringLiteral("EF"));
}

void CSolverDataDock::on_m_pCuttingAlgorithmCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || index < 0)
        return;
    storeParameter(simulation, QStringLiteral("Chimera.CuttingAlgorithm"), qint64(index), qint64(2));
    showWidgets({ui->m_pLeafSizeT, ui->m_pLeafSizeE},
             index == 2 && simulation->getSolver().getParameterBool(QStringLiteral("Chimera.AutoOverlap"), false));
}

void CSolverDataDock::on_m_pLeafSizeE_editingFinished()
{
    CNubraSimulation* simulation = boundCase();
    // The default of 3 is also the one the refresh uses, so a solver without a stored leaf size
    // shows 3.
    if (!m_bRefresh && simulation)
        storeParameter(simulation, QStringLiteral("Chimera.LeafSize"), qint64(ui->m_pLeafSizeE->value()), qint64(3));
}

void CSolverDataDock::on_m_pSurfaceAngleTolE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pSurfaceAngleTolE, QStringLiteral("Chimera.SurfaceAngleTolerance"), kUnset, kUnset, true);
}

void CSolverDataDock::on_m_pSurfaceDistanceTolE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pSurfaceDistanceTolE, QStringLiteral("Chimera.SurfaceDistanceTolerance"), kUnset,
                        kUnset, true);
}

// Stores an edited weight. Only column 1 holds weights, so changes in other columns are ignored,
// and the row number is the index of the weight in the solver.
void CSolverDataDock::on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || !item || item->column() != 1)
        return;
    double weight = 0.0;
    // Text that readTyped refuses ends the slot before an action is opened, so the stored weight
    // stays.
    if (!readTyped(item->text(), kEmptyRefused, true, weight))
        return;
    simulation->startAction();
    simulation->getSolver().setSuitabilityValue(item->row(), weight);
    simulation->endAction(false);
}

// Loads both pages from the solver. The simulation must not be null, and m_bRefresh must be set by
// the caller: writing a combo, a spin box or a table cell emits the signal whose slot stores a
// value.
void CSolverDataDock::updateReferenceChimera(CNubraSimulation* simulation)
{
    const CSolver& solver = simulation->getSolver();
    auto number = [&solver](const char* key, double def) { return solver.getParameterDouble(QLatin1String(key), def); };
    auto integer = [&solver](const char* key, qint64 def) { return int(solver.getParameterInt(QLatin1String(key), def)); };
    auto flag = [&solver](const char* key) { return solver.getParameterBool(QLatin1String(key), false); };

    // An unset vector becomes an empty field. setText also clears the modified flag, so leaving
    // the field untouched later stores nothing.
    ui->m_pRefPointE->setText(pointText(solver.getRefPoint()));
    ui->m_pReynoldsLengthE->setText(blankText(number("Reference.ReynoldsLength", kUnset), kUnset));
    ui->m_pMomentsLengthE->setText(pointText(solver.getMomentsLength()));
    ui->m_pDynamicPressureVelocityE->setText(pointText(solver.getDynamicPressureVelocity()));
    ui->m_pTurbVelocityE->setText(blankText(number("Reference.TurbVelocity", kUnset), kUnset));
    ui->m_pForceSummationPressureE->setText(blankText(number("Reference.ForceSummationPressure", kUnset), kUnset));
    ui->m_pReferenceAreaE->setText(blankText(number("Reference.RefArea", kUnset), kUnset));

    const bool advanced = getAdvanceButtonState(*simulation, 0);
    ui->m_pAdvanceChimeraCB->setChecked(advanced);
    // Besides the label, this applies the rules A, B, E and F. They read the solver, so the boxes
    // filled further down need not be ready yet. Rules C and D follow below, which completes the
    // six.
    showAdvanceChimera(advanced);

    ui->m_pAllowInnerInterpolationCB->setChecked(flag("Chimera.AllowInnerInterp"));
    ui->m_pAllowFSInterpolationCB->setChecked(flag("Chimera.AllowFSInterp"));
    ui->m_pAllowUnhandledInterpCB->setChecked(flag("Chimera.AllowUnhandledInterpolation"));
    ui->m_pDisableInterpCB->setChecked(flag("Chimera.DisableInterpolation"));
    ui->m_pInterpolationCB->setCurrentIndex(integer("Chimera.Interpolation", 0));
    ui->m_pTrilinearCB->setCurrentIndex(integer("Chimera.Trilinear", 0));
    ui->m_pMinInterpPointsE->setValue(integer("Chimera.MinInterpPoints", 0));

    // The box is written with the flag set, so a stored count outside its
    // range stays as it is; rule H follows the count shown.
    ui->m_pLayersE->setValue(integer("Chimera.Layers", 0));
    // setValue emits nothing if the box already shows the same count, so the slot is called
    // directly to be sure that the single-layer box is enabled or disabled.
    on_m_pLayersE_valueChanged(ui->m_pLayersE->value());

    ui->m_pAllowSingleLayerCB->setChecked(flag("Chimera.AllowSingleLayer"));
    ui->m_pSurfaceCutCB->setCurrentIndex(integer("Chimera.SurfaceCut", 1));
    ui->m_pAutoOverlapCB->setChecked(flag("Chimera.AutoOverlap"));
    applyChimeraRules(simulation, advanced, QStringLiteral("C"));
    ui->m_pCuttingAlgorithmCB->setCurrentIndex(integer("Chimera.CuttingAlgorithm", 2));
    ui->m_pLeafSizeE->setValue(integer("Chimera.LeafSize", 3));
    ui->m_pAutoEnclaveCB->setCurrentIndex(integer("Chimera.AutoEnclave", 0));
    ui->m_pMinimizationPriorityCB->setCurrentIndex(integer("Chimera.MinimizationPriority", 2));
    // Completes the rules with the weight table, which depends on the stored priority and not on
    // the entry just selected in the combo.
    applyChimeraRules(simulation, advanced, QStringLiteral("D"));
    CTableWidget* table = ui->m_pSuitabilityFunctionTable;
    // Fills at most six weights, fewer if the table is shorter, and skips rows without a cell in
    // column 1. Each setText emits itemChanged, which the slot ignores while the flag is set.
    for (int row = 0; row < 6 && row < table->rowCount(); ++row)
        if (QTableWidgetItem* item = table->item(row, 1))
            item->setText(numberText(solver.getSuitabilityValue(row)));
    ui->m_pAutoLogiCB->setChecked(flag("Chimera.AutoLogi"));
    ui->m_pAutoForceCB->setChecked(flag("Chimera.AutoForce"));
    // Tolerances are read with kUnset as the default, the same constant their handlers pass when
    // storing.
    ui->m_pSurfaceDistanceTolE->setText(blankText(number("Chimera.SurfaceDistanceTolerance", kUnset), kUnset));
    ui->m_pSurfaceAngleTolE->setText(blankText(number("Chimera.SurfaceAngleTolerance", kUnset), kUnset));
    ui->m_pSurfacePriorityCB->setCurrentIndex(integer("Chimera.SurfacePriority", 0));
}
