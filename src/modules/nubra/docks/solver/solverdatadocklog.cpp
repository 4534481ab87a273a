// CSolverDataDock: the Log page: the log file table, the write-every choice
// of the current file and the pairs it gets from the global-scope menu.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidgetItem>

// Rebuilds the file table from the solver, makes the first file current and then loads that file's
// write-every choice and its parameters. It runs with m_bRefresh set while the cells are written,
// since each setItem emits itemChanged and the rename handler would otherwise treat the loaded
// names as user edits. Table row and log file index are the same number throughout the page.
void CSolverDataDock::refreshLogFileList()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    // Remembers the caller's flag, so that a call made inside a wider refresh does not end that
    // refresh early.
    const bool kept = m_bRefresh;
    m_bRefresh = true;
    const CSolver& solver = simulation->getSolver();
    CTableWidget* files = ui->m_pLogFileTable;
    const qint64 count = solver.getLogFileCount();
    files->setRowCount(int(count));
    for (qint64 file = 0; file < count; ++file) {
        auto* cell = new QTableWidgetItem(solver.getLogFileName(file));
        FontScaling().updateFont(cell, false);
        files->setItem(int(file), 0, cell);
    }
    if (count > 0)
        files->setCurrentCell(0, 0);
    m_bRefresh = false;
    // Called directly because the selection handler returned early while the flag was set, and Qt
    // emits no selection change if the first row was already selected.
    refreshLogFileData();
    refreshLogFileParameters();
    ui->m_pLogParameterTable->clearSelection();
    m_bRefresh = kept;
}

// Loads the details of the file the user selected. The parameter selection is cleared because it
// belonged to the rows of the file shown before.
void CSolverDataDock::on_m_pLogFileTable_itemSelectionChanged()
{
    if (m_bRefresh)
        return;
    refreshLogFileData();
    refreshLogFileParameters();
    ui->m_pLogParameterTable->clearSelection();
}

// Shows the write-every choice of the current row. The tab is disabled without a case or a current
// row, and also when the row lies beyond the solver's files.
void CSolverDataDock::refreshLogFileData()
{
    const int row = ui->m_pLogFileTable->currentRow();
    CNubraSimulation* simulation = boundCase();
    if (row < 0 || !simulation) {
        ui->m_pLogDataTab->setEnabled(false);
        return;
    }
    const CSolver& solver = simulation->getSolver();
    ui->m_pLogDataTab->setEnabled(row < solver.getLogFileCount());
    if (row >= solver.getLogFileCount())
        return;
    const qint64 every = solver.getLogFileWriteEvery(row);
    // Auto-exclusive buttons cannot all be unchecked one by one.
    for (QRadioButton* button :
         {ui->m_pLogWriteEveryStepCB, ui->m_pLogWriteEveryIterationCB, ui->m_pLogWriteEveryCycleCB})
        button->setAutoExclusive(false);
    // Code 0 is iteration, 1 step and 2 cycle, the same numbers the three click handlers store.
    // With code 2 only the cycle button is checked; a code outside 0 to 2 leaves all three
    // unchecked. setChecked emits no clicked signal, so nothing is stored here.
    ui->m_pLogWriteEveryStepCB->setChecked(every == 1);
    ui->m_pLogWriteEveryIterationCB->setChecked(every == 0);
    ui->m_pLogWriteEveryCycleCB->setChecked(every == 2);
    for (QRadioButton* button :
         {ui->m_pLogWriteEveryStepCB, ui->m_pLogWriteEveryIterationCB, ui->m_pLogWriteEveryCycleCB})
        button->setAutoExclusive(true);
}

// Common end of the three radio buttons: stores the code for the current file as one action, or
// does nothing without a case or a current file.
void CSolverDataDock::setLogEvery(LogEvery_e every)
{
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentLogFile();
    if (!simulation || file < 0)
        return;
    simulation->startAction();
    simulation->getSolver().setLogFileWriteEvery(file, every);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pLogWriteEveryIterationCB_clicked()
{
    setLogEvery(LogEvery_e(0));
}

void CSolverDataDock::on_m_pLogWriteEveryStepCB_clicked()
{
    setLogEvery(LogEvery_e(1));
}

void CSolverDataDock::on_m_pLogWriteEveryCycleCB_clicked()
{
    setLogEvery(LogEvery_e(2));
}

// Handles a renamed cell. The checks keep names written by refreshLogFileList from being stored,
// and the helper gets the log file getter and setter, just as the Output page hands it its own
// pair.
void CSolverDataDock::on_m_pLogFileTable_itemChanged(QTableWidgetItem* item)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || !item)
        return;
    CSolver& solver = simulation->getSolver();
    solverdockvalues::storeFileNameCell(
        *simulation, *item, solver.getLogFileCount(), m_bRefresh, [&](int row) { return solver.getLogFileName(row); },
        [&](int row, const QString& text) { solver.setLogFileName(row, text); });
}

void CSolverDataDock::on_m_pAddLogFileB_clicked()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    simulation->startAction();
    const qint64 file = simulation->getSolver().addLogFile();
    simulation->endAction(false);
    // The list is rebuilt after the action and makes row 0 current, so the new file has to be
    // selected afterwards. With three files present the new one is file 3, and selecting row 3
    // loads its details through the selection handler.
    refreshLogFileList();
    ui->m_pLogFileTable->setCurrentCell(int(file), 0);
}

void CSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    SlotDeleteItem(ui->m_pLogFileTable->selectedItems(), 7);
}

// Adds one pair of parameter and scope for each chosen parameter. The menu entries carry negative
// scope ids from -1 for Global to -4 for All Formations, and the chosen id is used for every
// parameter of this call.
void CSolverDataDock::on_m_pAddGlobalLogScopeB_clicked()
{
    QMenu menu;
    const QIcon global(QStringLiteral(":/Icons/global.png"));
    const std::pair<QString, qint64> entries[] = {
        {tr("Global"), -1}, {tr("All Zones"), -2}, {tr("All Bodies"), -3}, {tr("All Formations"), -4}};
    for (const auto& entry : entries)
        menu.addAction(entry.first)->setData(entry.second);
    QAction* chosen = menu.exec(QCursor::pos());
    // exec gives null when the menu is closed without a choice.
    if (!chosen || currentLogFile() < 0)
        return;
    const qint64 scope = chosen->data().toLongLong();
    const QStringList parameters = chooseLogParameters();
    // The case and the file are read after the parameter choice, so the pairs go to the file that
    // is current then, not to the one that was current when the menu opened.
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentLogFile();
    if (parameters.isEmpty() || !simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    simulation->startAction();
    // The two lists run in parallel: entry i of one belongs to entry i of the other. Choosing two
    // parameters for All Zones appends two names and the ids -2, -2. Both lists must grow by the
    // same number and be written within the same action.
    QStringList names = solver.getLogFileParameterList(file);
    QVector<qint64> scopes = solver.getLogFileScopeIdList(file);
    for (const QString& parameter : parameters) {
        names << parameter;
        scopes << scope;
    }
    solver.setLogFileParameterList(file, names);
    solver.setLogFileScopeIdList(file, scopes);
    simulation->endAction(false);
    refreshLogFileParameters();
}

void CSolverDataDock::on_m_pMoveLogParameterUpB_clicked()
{
    updateDataOrder(ui->m_pLogParameterTable, -1, 8);
}

void CSolverDataDock::on_m_pMoveLogParameterDownB_clicked()
{
    updateDataOrder(ui->m_pLogParameterTable, 1, 8);
}
