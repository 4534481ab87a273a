// CSolverDataDock: the Output page: the output file table, the data tab of
// the current file, its parameters, its global scope entries, and the move
// buttons of the output and log pages.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/dialogs/outputdatatypedialog.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidgetItem>

namespace solverdockoutput {

// Makes a cell with the scaled font. The caller has to put it into a table, because QTableWidget
// takes ownership in setItem and nothing else deletes it.
QTableWidgetItem* newTextCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    FontScaling().updateFont(cell, false);
    return cell;
}

} // namespace solverdockoutput

using namespace solverdockoutput;

// Rebuilds the file table and then the three detail areas for the first file. The flag stays set
// to the end, so none of the cell, combo or selection signals raised on the way stores a value or
// starts a second refresh. Table row and output file index are the same number.
void CSolverDataDock::refreshOutputFileList()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    // Keeps the caller's flag for the end, so a nested call leaves an outer refresh running.
    const bool kept = m_bRefresh;
    m_bRefresh = true;
    const CSolver& solver = simulation->getSolver();
    CTableWidget* files = ui->m_pOutputFilesTable;
    const qint64 count = solver.getOutputFileCount();
    files->setRowCount(int(count));
    for (qint64 file = 0; file < count; ++file)
        files->setItem(int(file), 0, newTextCell(solver.getOutputFileName(file)));
    // An empty list has no row to select; the detail refreshes then work with whatever current row
    // the table reports, which is -1 when it has no rows.
    if (count > 0)
        files->setCurrentCell(0, 0);
    // The selection handler ignores changes while the flag is set, so the details are loaded by
    // hand.
    refreshOutputFileData();
    refreshOutputFileParameters();
    refreshOutputFileScope();
    ui->m_pOutputParametersTable->clearSelection();
    ui->m_pOutputScopeTable->clearSelection();
    m_bRefresh = kept;
}

// Follows a selection made by the user. All three detail areas belong to one file and are reloaded
// together, and the old row selections in them are dropped.
void CSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    if (m_bRefresh)
        return;
    refreshOutputFileData();
    refreshOutputFileParameters();
    refreshOutputFileScope();
    ui->m_pOutputParametersTable->clearSelection();
    ui->m_pOutputScopeTable->clearSelection();
}

// Loads the data tab of the current file. Without a case, without a current row or with a row past
// the last stored file, the tab is disabled and its widgets are left as they are.
void CSolverDataDock::refreshOutputFileData()
{
    CNubraSimulation* simulation = boundCase();
    const int row = ui->m_pOutputFilesTable->currentRow();
    if (row < 0 || !simulation) {
        ui->m_pOutputDataTab->setEnabled(false);
        return;
    }
    const CSolver& solver = simulation->getSolver();
    ui->m_pOutputDataTab->setEnabled(row < solver.getOutputFileCount());
    if (row >= solver.getOutputFileCount())
        return;
    // The combos and the spin box show the stored values; with the flag set
    // their handlers store nothing, so a value outside a widget's range
    // stays stored as it is.
    const bool kept = m_bRefresh;
    m_bRefresh = true;
    ui->m_pOutputFileTypeCB->setCurrentIndex(int(solver.getOutputFileType(row)));
    // Entry 0 of the combo means values on nodes and entry 1 the other choice; the handler turns
    // the index back into the flag in the same way.
    ui->m_pOutputValuesOnCB->setCurrentIndex(solver.getOutputFileWriteOnNodes(row) ? 0 : 1);
    const int every = int(solver.getOutputFileWriteEvery(row));
    ui->m_pOutputWriteEveryCB->setCurrentIndex(every);
    // Set here as well as in the combo handler, because Qt emits no index change when the new file
    // has the same choice as the one shown before.
    ui->m_pOutputWriteEveryAmountT->setEnabled(every == 2);
    ui->m_pOutputWriteEveryAmountE->setEnabled(every == 2);
    // The amount is limited while still 64 bits wide, so the conversion to int cannot wrap. If the
    // box allowed at most 100, a stored 250 would show as 100, and a stored -5 would be passed as
    // 0.
    ui->m_pOutputWriteEveryAmountE->setValue(int(qBound<qint64>(
        0, solver.getOutputFileWriteEveryAmount(row), ui->m_pOutputWriteEveryAmountE->maximum())));
    ui->m_pOutputOverwriteCB->setCurrentIndex(int(solver.getOutputFileOverwrite(row)));
    m_bRefresh = kept;
}

// The combo index is stored directly as the type code, so the order of the entries must match the
// codes that refreshOutputFileData passes to setCurrentIndex.
void CSolverDataDock::on_m_pOutputFileTypeCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (m_bRefresh || !simulation || file < 0)
        return;
    simulation->startAction();
    simulation->getSolver().setOutputFileType(file, index);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pOutputValuesOnCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (m_bRefresh || !simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    // Index 0 stands for true and any other index for false. If that equals the stored flag, no
    // action is opened.
    if (solver.getOutputFileWriteOnNodes(file) == (index == 0))
        return;
    simulation->startAction();
    solver.setOutputFileWriteOnNodes(file, index == 0);
    simulation->endAction(false);
}

// The amount is used only with entry 2, so its label and box are enabled only for that one. This
// happens before the checks, which makes the box follow the combo during a refresh too; the checks
// below guard only the store.
void CSolverDataDock::on_m_pOutputWriteEveryCB_currentIndexChanged(int index)
{
    ui->m_pOutputWriteEveryAmountT->setEnabled(index == 2);
    ui->m_pOutputWriteEveryAmountE->setEnabled(index == 2);
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (m_bRefresh || !simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    if (solver.getOutputFileWriteEvery(file) == index)
        return;
    simulation->startAction();
    solver.setOutputFileWriteEvery(file, index);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pOutputWriteEveryAmountE_valueChanged(int value)
{
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (m_bRefresh || !simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    // An amount equal to the stored one opens no action.
    if (solver.getOutputFileWriteEveryAmount(file) == value)
        return;
    simulation->startAction();
    solver.setOutputFileWriteEveryAmount(file, value);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pOutputOverwriteCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (m_bRefresh || !simulation || file < 0)
        return;
    simulation->startAction();
    simulation->getSolver().setOutputFileOverwrite(file, index);
    simulation->endAction(false);
}

// Stores a renamed file. Cells written by refreshOutputFileList raise this signal as well and are
// held off by m_bRefresh.
void CSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || !item)
        return;
    CSolver& solver = simulation->getSolver();
    solverdockvalues::storeFileNameCell(
        *simulation, *item, solver.getOutputFileCount(), m_bRefresh, [&](int row) { return solver.getOutputFileName(row); },
        [&](int row, const QString& text) { solver.setOutputFileName(row, text); });
}

void CSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    simulation->startAction();
    const qint64 file = simulation->getSolver().addOutputFile(true);
    simulation->endAction(false);
    // Rebuilding makes row 0 current, so selecting the new file comes last. That selection loads
    // its details through the selection handler, once the flag is back to its earlier value.
    refreshOutputFileList();
    ui->m_pOutputFilesTable->setCurrentCell(int(file), 0);
}

void CSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    SlotDeleteItem(ui->m_pOutputFilesTable->selectedItems(), 3);
}

// Lists the stored parameters of the current file with their descriptions. The table is emptied
// first, so without a current file it stays empty and its tab is disabled.
void CSolverDataDock::refreshOutputFileParameters()
{
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    ui->m_pOutputParametersTab->setEnabled(file >= 0);
    CTableWidget* table = ui->m_pOutputParametersTable;
    table->setRowCount(0);
    if (file < 0)
        return;
    // Names and descriptions are parallel lists: the position found in the first picks the text
    // from the second.
    const QStringList& names = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
    const QStringList& descriptions = getOutputParameterExtractedDescription(TAMRIX_SOLVER_TALMO);
    const QStringList stored = simulation->getSolver().getOutputFileParameterList(file);
    for (int position = 0; position < stored.size(); ++position) {
        const int known = names.indexOf(stored[position]);
        if (known < 0)
            continue;
        // Rows are appended one at a time because skipped names make row and stored position drift
        // apart. If the second of three stored names is unknown, rows 0 and 1 carry the positions
        // 0 and 2.
        const int row = table->rowCount();
        table->setRowCount(row + 1);
        QTableWidgetItem* name = newTextCell(stored[position]);
        // Deletion removes by stored position: unknown names get no row.
        name->setData(Qt::UserRole, position);
        table->setItem(row, 0, name);
        table->setItem(row, 1, newTextCell(descriptions.value(known)));
    }
}

// Offers the known parameters in a two-column dialog and appends the chosen ones to the current
// file's list. Nothing is stored if the dialog is not accepted.
void CSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    if (currentOutputFile() < 0)
        return;
    const QStringList& names = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
    CListDialog dialog(nullptr);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/save.png")));
    dialog.setWindowTitle(tr("Choose desired output parameters"));
    dialog.setColumnCount(2);
    dialog.setHeadline(QStringList{tr("Parameter"), tr("Description")});
    // Column 0 is filled from the same list that later turns the selected numbers back into names,
    // so both uses need the same order.
    dialog.setItems(names, 0, false);
    dialog.setItems(getOutputParameterExtractedDescription(TAMRIX_SOLVER_TALMO), 1, false);
    dialog.enableFilter(true, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read after the dialog has closed, since a modal dialog runs its own event loop and the state
    // from before it opened need not hold any more.
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (!simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    simulation->startAction();
    QStringList list = solver.getOutputFileParameterList(file);
    for (qint64 index : dialog.getSelectedItems()) {
        const QString name = names.value(int(index));
        // A name already in the list is left out, so choosing it again neither repeats it nor
        // moves it; new names go to the end in the order the dialog returns them.
        if (!list.contains(name))
            list << name;
    }
    solver.setOutputFileParameterList(file, list);
    refreshOutputFileParameters();
    simulation->endAction(false);
}

// Adds a scope entry that is tied to no single item: the dialog gives the data type and the
// boundary condition type, and the scope id is fixed.
void CSolverDataDock::on_m_pAddOutputGlobalScopeB_clicked()
{
    if (currentOutputFile() < 0)
        return;
    COutputDataTypeDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CNubraSimulation* simulation = boundCase();
    const qint64 file = currentOutputFile();
    if (!simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    simulation->startAction();
    // The entry must be created first, because its index is what the three setters need. All four
    // calls share one action. The scope id -1 is the one the Log page's menu uses for Global.
    const qint64 entry = solver.addOutputFileData(file);
    solver.setOutputFileDataScopeId(file, entry, -1);
    solver.setOutputFileDataType(file, entry, dialog.getDataType());
    solver.setOutputFileDataBCType(file, entry, dialog.getBCType());
    simulation->endAction(false);
    refreshOutputFileScope();
}

void CSolverDataDock::on_m_pMoveOutputScopeUpB_clicked()
{
    updateDataOrder(ui->m_pOutputScopeTable, -1, 6);
}

void CSolverDataDock::on_m_pMoveOutputScopeDownB_clicked()
{
    updateDataOrder(ui->m_pOutputScopeTable, 1, 6);
}

void CSolverDataDock::updateDataOrder(QTableWidget* table, qlonglong direction, qlonglong tableId)
{
    // Moving rows is not offered (the buttons are hidden): the order of the
    // scope entries and log pairs stays as stored.
    Q_UNUSED(table);
    Q_UNUSED(direction);
    Q_UNUSED(tableId);
}
