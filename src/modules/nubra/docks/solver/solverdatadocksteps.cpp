// CSolverDataDock: the Steps && Iterations, Cutoff and CFL pages, their
// handlers and their refresh.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/messageboxes.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/dialogs/cfldialog.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidgetItem>

using namespace solverdockvalues;

namespace solverdocksteps {

// A ramp holds at most this many segments.
constexpr int kMaxSegments = 25;

// Scope 0 selects the MF key and 1 the turbulence key; 2, like any other value, ends at the NEQ
// key. refreshCFLList splits scopes the same way, so the two must change together.
QString initialCFLKey(qint64 scope)
{
    return scope == 0   ? QStringLiteral("CFL.InitialMFCFL")
           : scope == 1 ? QStringLiteral("CFL.InitialTurbCFL")
                        : QStringLiteral("CFL.InitialNeqCFL");
}

// The three cells of one segment row.
void putSegment(QTableWidget* table, int row, const SCFL& segment)
{
    // The growth serves as a position in the name list. value() returns an empty text for a
    // position outside the list, so an unknown growth shows a blank cell.
    const QString texts[] = {getGrowthNameList().value(int(segment.growth)), QString::number(segment.iteration),
                             numberText(segment.cfl)};
    for (int column = 0; column < 3; ++column) {
        auto* cell = new QTableWidgetItem(texts[column]);
        FontScaling().updateFont(cell, false);
        table->setItem(row, column, cell);
    }
}

} // namespace solverdocksteps

using namespace solverdocksteps;

// ---- Steps && Iterations -------------------------------------------------------

void CSolverDataDock::on_m_pStepsE_valueChanged(int value)
{
    // The default 500 has to match the one updateStepsCutoffCFL reads with; otherwise an unset
    // parameter would mean one number when shown and another when stored. The other handlers'
    // defaults are paired in the same way.
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Steps.Steps"), value, 500);
}

void CSolverDataDock::on_m_pTimeStepE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pTimeStepE, QStringLiteral("Steps.TimeStep"), 0.001, kEmptyRefused, true);
}

void CSolverDataDock::on_m_pIterationsE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Steps.Iterations"), value, 500);
}

void CSolverDataDock::on_m_pSaveEveryE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Steps.SaveEvery"), value, 100);
}

// clicked is emitted for user clicks but not by setChecked, so a refresh can set the box without
// coming through here, and no m_bRefresh test is needed.
void CSolverDataDock::on_m_pOverwriteSaveCB_clicked(bool checked)
{
    if (CNubraSimulation* simulation = boundCase())
        storeParameter(simulation, QStringLiteral("Steps.SaveOverwrite"), checked, true);
}

void CSolverDataDock::on_m_pBackupAmountE_valueChanged(int value)
{
    storeSpin(boundCase(), m_bRefresh, QStringLiteral("Steps.BackupAmount"), value, 1);
}

// Serves user clicks and is also called by updateStepsCutoffCFL. The refresh passes the stored
// value, so the comparison finds no difference and nothing is written, while the edit still gets
// its enabled state for the case now shown.
void CSolverDataDock::on_m_pNSResDropT_clicked(bool checked)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    const QString key = QStringLiteral("Steps.UseNSResDrop");
    if (simulation->getSolver().getParameterBool(key, false) != checked)
        storeParameter(simulation, key, checked, false);
    ui->m_pNSResDropE->setEnabled(checked);
}

// setValue emits valueChanged, hence the m_bRefresh test. The box rounds to its number of
// decimals, so without the test merely showing a finer stored value would write the rounded one
// back.
void CSolverDataDock::on_m_pNSResDropE_valueChanged(double value)
{
    CNubraSimulation* simulation = boundCase();
    const QString key = QStringLiteral("Steps.NSResDrop");
    if (!m_bRefresh && simulation && simulation->getSolver().getParameterDouble(key, 6.0) != value)
        storeParameter(simulation, key, value, 6.0);
}

// Shared by the four folder edits; store is the CSolver setter to call and has to belong to the
// same folder as edit. The setter is called directly, so the action is opened and closed here.
void CSolverDataDock::storeFolder(QLineEdit* edit, void (CSolver::*store)(const QString&))
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation)
        return;
    simulation->startAction();
    (simulation->getSolver().*store)(edit->text());
    simulation->endAction(false);
}

// Cancelling leaves the edit and the stored folder alone. The text goes into the edit first
// because storeFolder reads it from there, and setText does not emit editingFinished, so the
// signal is sent by hand.
void CSolverDataDock::pickFolder(QLineEdit* edit)
{
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1)
        return;
    edit->setText(dialog.selectedFiles().first());
    // The edit's own handler stores the folder.
    emit edit->editingFinished();
}

void CSolverDataDock::on_m_pWallDistanceSaveE_editingFinished()
{
    storeFolder(ui->m_pWallDistanceSaveE, &CSolver::setWallDistanceSave);
}

void CSolverDataDock::on_m_pWallDistanceLoadE_editingFinished()
{
    storeFolder(ui->m_pWallDistanceLoadE, &CSolver::setWallDistanceLoad);
}

void CSolverDataDock::on_m_pChimeraSaveE_editingFinished()
{
    storeFolder(ui->m_pChimeraSaveE, &CSolver::setChimeraSave);
}

void CSolverDataDock::on_m_pChimeraLoadE_editingFinished()
{
    storeFolder(ui->m_pChimeraLoadE, &CSolver::setChimeraLoad);
}

void CSolverDataDock::on_m_pWallDistanceSaveB_clicked()
{
    pickFolder(ui->m_pWallDistanceSaveE);
}

void CSolverDataDock::on_m_pWallDistanceLoadB_clicked()
{
    pickFolder(ui->m_pWallDistanceLoadE);
}

void CSolverDataDock::on_m_pChimeraSaveB_clicked()
{
    pickFolder(ui->m_pChimeraSaveE);
}

void CSolverDataDock::on_m_pChimeraLoadB_clicked()
{
    pickFolder(ui->m_pChimeraLoadE);
}

// ---- Cutoff --------------------------------------------------------------------

void CSolverDataDock::changeCutoff(NUBRA_CutoffParameter_e code, QString minimum, QString maximum)
{
    if (m_bRefresh)
        return;
    double low = kUnset;
    double high = kUnset;
    if (!readTyped(minimum.trimmed(), kUnset, false, low) || !readTyped(maximum.trimmed(), kUnset, false, high))
        return;
    // The order is tested only when both limits are set; equal limits pass. Moving a range from
    // 100..200 to 300..400 takes two edits: minimum 300 against maximum 200 is held back with the
    // text left in place, and once the maximum reads 400 its handler stores 300 and 400 together.
    if (low != kUnset && high != kUnset && low > high)
        return;
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    simulation->startAction();
    simulation->getSolver().setCutoff(code, low, high);
    simulation->endAction(false);
}

// Defines the two handlers of one cutoff row. Name is pasted into the handler and widget names, so
// it has to match the form's object names. Either edit submits both texts, since setCutoff takes
// the limits as a pair.
#define ORVEL_CUTOFF_ROW(Name, Code)                                                                             \
    void CSolverDataDock::on_m_p##Name##CutoffMin_editingFinished()                                              \
    {                                                                                                            \
        changeCutoff(Code, ui->m_p##Name##CutoffMin->text(), ui->m_p##Name##CutoffMax->text());                  \
    }                                                                                                            \
    void CSolverDataDock::on_m_p##Name##CutoffMax_editingFinished()                                              \
    {                                                                                                            \
        changeCutoff(Code, ui->m_p##Name##CutoffMin->text(), ui->m_p##Name##CutoffMax->text());                  \
    }

// The codes 0 to 5 appear again in the cutoffs table of updateStepsCutoffCFL. If the two
// disagreed, a row would store one parameter's limits and show another's.
ORVEL_CUTOFF_ROW(Pressure, NUBRA_CutoffParameter_e(0))
ORVEL_CUTOFF_ROW(Temperature, NUBRA_CutoffParameter_e(1))
ORVEL_CUTOFF_ROW(Density, NUBRA_CutoffParameter_e(2))
ORVEL_CUTOFF_ROW(GasFraction, NUBRA_CutoffParameter_e(3))
ORVEL_CUTOFF_ROW(VaporFraction, NUBRA_CutoffParameter_e(4))
ORVEL_CUTOFF_ROW(MassFraction, NUBRA_CutoffParameter_e(5))

#undef ORVEL_CUTOFF_ROW

// ---- CFL -----------------------------------------------------------------------

void CSolverDataDock::refreshCFLList(long long scope)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    QTableWidget* table = scope == 0 ? ui->m_pMFCFLTable : scope == 1 ? ui->m_pTurbCFLTable : ui->m_pNEQCFLTable;
    const QVector<SCFL> ramp = simulation->getSolver().getCFLList(scope == 0 || scope == 1 ? scope : 2);
    // Surplus rows go away with their cells: from 4 segments to 3, row 3 is removed and putSegment
    // replaces the cells of rows 0 to 2. An empty ramp leaves no rows.
    table->setRowCount(ramp.size());
    for (int row = 0; row < ramp.size(); ++row)
        putSegment(table, row, ramp[row]);
}

void CSolverDataDock::on_m_pInitialMFCFLE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pInitialMFCFLE, initialCFLKey(0), 1.0, kEmptyRefused, true);
}

void CSolverDataDock::on_m_pInitialTurbCFLE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pInitialTurbCFLE, initialCFLKey(1), 1.0, kEmptyRefused, true);
}

void CSolverDataDock::on_m_pInitialNEQCFLE_editingFinished()
{
    if (!m_bRefresh)
        storeNumberEdit(ui->m_pInitialNEQCFLE, initialCFLKey(2), 1.0, kEmptyRefused, true);
}

// The combo's index is itself the stored code, with no value list in between, so reordering the
// entries in the form would change what already stored cases mean.
void CSolverDataDock::on_m_pTurbCFLCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    const QString key = QStringLiteral("CFL.TurbCFL");
    if (!m_bRefresh && simulation->getSolver().getParameterInt(key, 1) != index)
        storeParameter(simulation, key, qint64(index), qint64(1));
    // Any choice but 2 greys out the initial value, the table and the add button. The stored ramp
    // is not touched, so it is there again when 2 is chosen.
    enableWidgets({ui->m_pInitialTurbCFLT, ui->m_pInitialTurbCFLE, ui->m_pTurbCFLTable, ui->m_pAddTurbCFLB},
                  index == 2);
}

void CSolverDataDock::on_m_pUsedNEQCFLCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    const QString key = QStringLiteral("CFL.NeqCFL");
    if (!m_bRefresh && simulation->getSolver().getParameterInt(key, 1) != index)
        storeParameter(simulation, key, qint64(index), qint64(1));
    enableWidgets({ui->m_pInitialNEQCFLT, ui->m_pInitialNEQCFLE, ui->m_pNEQCFLTable, ui->m_pAddNEQCFLB},
                  index == 2);
}

// A negative row adds a segment at the end of the ramp; any other row edits the segment at that
// position.
void CSolverDataDock::editCFLSegment(qint64 scope, int row)
{
    CCFLDialog dialog(nullptr);
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    QVector<SCFL> ramp = simulation->getSolver().getCFLList(scope);
    const bool adding = row < 0;
    if (adding) {
        // A ramp of 24 segments takes one more. At 25 the user is told at once, before filling in
        // a dialog whose result could not be used.
        if (ramp.size() >= kMaxSegments) {
            CMessageBoxes::warning(nullptr, tr("Maximum CFL"), tr("You have reached the maximum CFL segments' limit"));
            return;
        }
        dialog.setFinalCFL(ramp.isEmpty() ? simulation->getSolver().getParameterDouble(initialCFLKey(scope), 1.0)
                                          : ramp.first().cfl);
    } else {
        if (row >= ramp.size())
            return;
        dialog.setGrowth(ramp[row].growth);
        dialog.setIterations(ramp[row].iteration);
        dialog.setFinalCFL(ramp[row].cfl);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's event loop may have seen the case closed or the ramp
    // changed; the segment goes into the ramp as it is now.
    simulation = boundCase();
    if (!simulation)
        return;
    ramp = simulation->getSolver().getCFLList(scope);
    SCFL segment;
    segment.growth = dialog.getGrowth();
    segment.iteration = dialog.getIterations();
    segment.cfl = dialog.getFinalCFL();
    // Both limits are tested again on the fresh ramp. If row 2 of three segments was open and two
    // segments are left, 2 >= 2 holds and the edit is dropped without a message instead of being
    // written past the end.
    if (adding) {
        if (ramp.size() >= kMaxSegments)
            return;
        ramp.append(segment);
    } else {
        if (row >= ramp.size())
            return;
        ramp[row] = segment;
    }
    simulation->startAction();
    simulation->getSolver().setCFLList(scope, ramp);
    simulation->endAction(false);
    refreshCFLList(scope);
}

// An invalid index has row -1, which editCFLSegment would take as a request to add a segment. The
// row test keeps the two meanings apart, here and for the other two tables.
void CSolverDataDock::on_m_pMFCFLTable_activated(const QModelIndex& index)
{
    if (index.row() >= 0)
        editCFLSegment(0, index.row());
}

void CSolverDataDock::on_m_pTurbCFLTable_activated(const QModelIndex& index)
{
    if (index.row() >= 0)
        editCFLSegment(1, index.row());
}

void CSolverDataDock::on_m_pNEQCFLTable_activated(const QModelIndex& index)
{
    if (index.row() >= 0)
        editCFLSegment(2, index.row());
}

void CSolverDataDock::on_m_pAddMFCFLB_clicked()
{
    editCFLSegment(0, -1);
}

void CSolverDataDock::on_m_pAddTurbCFLB_clicked()
{
    editCFLSegment(1, -1);
}

void CSolverDataDock::on_m_pAddNEQCFLB_clicked()
{
    editCFLSegment(2, -1);
}

// ---- Refresh -------------------------------------------------------------------

void CSolverDataDock::updateStepsCutoffCFL(CNubraSimulation* simulation)
{
    // m_bRefresh has to be set while this runs, because setValue and setCurrentIndex emit signals
    // whose handlers would otherwise store what is being shown. simulation has to be the bound
    // case, since refreshCFLList and the handlers called below fetch it again through boundCase.
    const CSolver& solver = simulation->getSolver();
    const auto spin = [&solver](QSpinBox* box, const char* key, qint64 def) {
        // The bounds are applied in 64 bits, before the cast to int. A stored 4294967297 therefore
        // shows the box's maximum; cast first, it would wrap round to 1.
        box->setValue(int(qBound<qint64>(box->minimum(), solver.getParameterInt(QLatin1String(key), def),
                                         box->maximum())));
    };
    spin(ui->m_pStepsE, "Steps.Steps", 500);
    spin(ui->m_pIterationsE, "Steps.Iterations", 500);
    spin(ui->m_pSaveEveryE, "Steps.SaveEvery", 100);
    spin(ui->m_pBackupAmountE, "Steps.BackupAmount", 1);
    ui->m_pTimeStepE->setText(numberText(solver.getParameterDouble(QStringLiteral("Steps.TimeStep"), 0.001)));
    ui->m_pOverwriteSaveCB->setChecked(solver.getParameterBool(QStringLiteral("Steps.SaveOverwrite"), true));
    ui->m_pWallDistanceSaveE->setText(solver.getWallDistanceSave());
    ui->m_pWallDistanceLoadE->setText(solver.getWallDistanceLoad());
    ui->m_pChimeraSaveE->setText(solver.getChimeraSave());
    ui->m_pChimeraLoadE->setText(solver.getChimeraLoad());

    const bool useDrop = solver.getParameterBool(QStringLiteral("Steps.UseNSResDrop"), false);
    ui->m_pNSResDropT->setChecked(useDrop);
    on_m_pNSResDropT_clicked(useDrop);
    ui->m_pNSResDropE->setValue(solver.getParameterDouble(QStringLiteral("Steps.NSResDrop"), 6.0));

    // One row per ramp. The MF ramp has no combo to switch it, so used is null and the loop skips
    // the enabling step for it; the initial value and the table are filled for all three.
    const struct
    {
        qint64 scope;
        QComboBox* used;
        CLineEdit* initial;
        QTableWidget* table;
    } ramps[] = {{0, nullptr, ui->m_pInitialMFCFLE, ui->m_pMFCFLTable},
                 {1, ui->m_pTurbCFLCB, ui->m_pInitialTurbCFLE, ui->m_pTurbCFLTable},
                 {2, ui->m_pUsedNEQCFLCB, ui->m_pInitialNEQCFLE, ui->m_pNEQCFLTable}};
    for (const auto& ramp : ramps) {
        if (ramp.used) {
            const QString key = ramp.scope == 1 ? QStringLiteral("CFL.TurbCFL") : QStringLiteral("CFL.NeqCFL");
            const int choice = int(solver.getParameterInt(key, 1));
            // setCurrentIndex emits nothing if the index is already current, for example when the
            // old and the new case both hold 2, so the enabled states cannot be left to the
            // signal.
            ramp.used->setCurrentIndex(choice);
            // The handler only sets the enabled states while the flag is set.
            if (ramp.scope == 1)
                on_m_pTurbCFLCB_currentIndexChanged(choice);
            else
                on_m_pUsedNEQCFLCB_currentIndexChanged(choice);
        }
        ramp.initial->setText(numberText(solver.getParameterDouble(initialCFLKey(ramp.scope), 1.0)));
        refreshCFLList(ramp.scope);
        ramp.table->resizeColumnsToContents();
    }

    const struct
    {
        int code;
        QLineEdit* minimum;
        QLineEdit* maximum;
    } cutoffs[] = {{0, ui->m_pPressureCutoffMin, ui->m_pPressureCutoffMax},
                   {1, ui->m_pTemperatureCutoffMin, ui->m_pTemperatureCutoffMax},
                   {2, ui->m_pDensityCutoffMin, ui->m_pDensityCutoffMax},
                   {3, ui->m_pGasFractionCutoffMin, ui->m_pGasFractionCutoffMax},
                   {4, ui->m_pVaporFractionCutoffMin, ui->m_pVaporFractionCutoffMax},
                   {5, ui->m_pMassFractionCutoffMin, ui->m_pMassFractionCutoffMax}};
    for (const auto& row : cutoffs) {
        // x is the lower limit and y the upper. An unset limit shows as an empty edit, which
        // changeCutoff reads back as kUnset, so it does not turn into a number on the way.
        const QPointF limits = solver.getCutoff(row.code);
        row.minimum->setText(blankText(limits.x(), kUnset));
        row.maximum->setText(blankText(limits.y(), kUnset));
    }
}
