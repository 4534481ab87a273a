// CSolverDataDock: items dropped on the output scope and log parameter
// tables, the entries they add, the two tables that show them, and the
// deletion of rows in every table of the dock.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/dialogs/outputdatatypedialog.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/indexsurface.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <QIcon>
#include <QPushButton>
#include <QSet>
#include <QTableWidgetItem>

#include <algorithm>
#include <functional>

namespace {

// Selectable kinds of the Nubra module that a drop may carry.
constexpr qint64 kSurface = 1;
// The kinds are single bits, but the code compares them with ==, never with a mask. A value that
// combines two of them, such as 384 for 128 and 256 together, matches none of the tests and is
// ignored.
constexpr qint64 kEnvelope = 8;
constexpr qint64 kBoundaryCondition = 16;
constexpr qint64 kZone = 128;
constexpr qint64 kBody = 256;
constexpr qint64 kFormation = 512;
constexpr qint64 kIntegrator = 2048;

// The same two numbers arrive as nId in handleMimeData and as nTableId in SlotDeleteItem. There
// they share one switch with the literal ids 0 to 5 and 7, so a new value must not collide with
// those.
constexpr qint64 kOutputScopeTable = 6;
constexpr qint64 kLogParameterTable = 8;

// dynamic_cast gives null both for a null pointer and for a simulation of another type, so every
// caller tests the result before using it. The dock looks the case up by id each time instead of
// keeping the pointer.
CNubraSimulation* nubraCase(qint64 simulationId)
{
    return dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(simulationId));
}

// These kinds are added without an index range. In the output scope table they take the data type
// chosen in the dialog; the log parameter table accepts them and also integrators.
bool isWholeItem(qint64 kind)
{
    return kind == kZone || kind == kBody || kind == kFormation;
}

// The index box of a dropped range item: an envelope's corners, or a face's
// corners with its constant direction collapsed to the face's index.
bool rangeOf(ISelectable* selectable, qint64 kind, IVector3D& minimum, IVector3D& maximum)
{
    // On failure the function returns false before it writes minimum or maximum, so the caller
    // must use the two only after true.
    if (kind == kEnvelope) {
        auto* envelope = dynamic_cast<CNubraEnvelopeSelectable*>(selectable);
        if (!envelope)
            return false;
        minimum = envelope->getIJKMin();
        maximum = envelope->getIJKMax();
        return true;
    }
    // Surfaces and boundary conditions both come this way; either must implement IIndexSurface to
    // give a range.
    auto* face = dynamic_cast<IIndexSurface*>(selectable);
    if (!face)
        return false;
    minimum = face->getIJKMin();
    maximum = face->getIJKMax();
    const Direction_e direction = face->getConstantDirection();
    // The direction also serves as the index into the vectors, so a value outside 0 to 2 leaves
    // the corners as they were read. With direction 2 and constant value 5, both z components
    // become 5, and refreshOutputFileScope later sees a flat range.
    if (direction >= 0 && direction < 3) {
        const qint64 index = face->getConstantValue(direction);
        minimum[direction] = index;
        maximum[direction] = index;
    }
    return true;
}

// The cell is allocated with no owner. Callers must pass it to setItem, which gives it to the
// table.
QTableWidgetItem* newCell(const QString& text, const QIcon& icon)
{
    auto* cell = new QTableWidgetItem(icon, text);
    FontScaling().updateFont(cell, false);
    return cell;
}

// The rows of the given cells, each once, in ascending order.
QVector<int> rowsOf(const QList<QTableWidgetItem*>& cells)
{
    // A selected row can deliver one cell per column, so the set keeps a row from being handled
    // twice.
    QSet<int> rows;
    // A null cell, or one that belongs to no table, counts as row -1, which sorts to the front and
    // is skipped later. Cells in rows 4, 2 and 4 plus a null cell give -1, 2, 4.
    for (QTableWidgetItem* cell : cells)
        rows.insert(cell && cell->tableWidget() ? cell->row() : -1);
    QVector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

// Sorts the dropped items by kind into the lists that the target table can use, then passes them
// to appendOutputItems or appendLogItems. Items of an unsuitable kind are left out silently; the
// rest of the drop still counts.
void CSolverDataDock::handleMimeData(qint64 nId, const QMimeData* pMimeData)
{
    if (nId != kOutputScopeTable && nId != kLogParameterTable)
        return;
    CIdDragPayload payload;
    if (!CIdDragPayload::fromMimeData(pMimeData, payload))
        return;
    // The loop below reads three lists at the same index: item id, category and selectable id. The
    // simulation must match too, because the ids are written into the solver of this dock's own
    // simulation.
    if (payload.m_nSourceTag != CIdDragPayload::kTagItemPanel || payload.m_nListCount != 3
        || payload.m_nSimulationId != m_nSimulationId)
        return;

    QVector<qint64> wholeItems, rangeItems, logItems;
    QVector<IVector3D> minima, maxima;
    for (int i = 0; i < payload.m_itemIdList.size(); ++i) {
        const qint64 itemId = payload.m_itemIdList[i];
        const qint64 kind = payload.m_categoryList[i];
        // Log parameters have a scope id but no index range, so surfaces, envelopes and boundary
        // conditions are ignored here.
        if (nId == kLogParameterTable) {
            if (isWholeItem(kind) || kind == kIntegrator)
                logItems << itemId;
            continue;
        }
        if (isWholeItem(kind)) {
            wholeItems << itemId;
            continue;
        }
        if (kind != kSurface && kind != kEnvelope && kind != kBoundaryCondition)
            continue;
        ISelectable* selectable =
            SelectableManager()->getSelectable(payload.m_nViewId, payload.m_nSimulationId, payload.m_selectableIdList[i]);
        IVector3D minimum, maximum;
        // An item without a usable box is skipped before anything is appended, which keeps
        // rangeItems, minima and maxima the same length and in step.
        if (!selectable || !rangeOf(selectable, kind, minimum, maximum))
            continue;
        rangeItems << itemId;
        minima << minimum;
        maxima << maximum;
    }
    // Both functions return at once on empty lists, so a drop with no usable item opens no dialog
    // and starts no action.
    if (nId == kLogParameterTable)
        appendLogItems(logItems);
    else
        appendOutputItems(wholeItems, rangeItems, minima, maxima);
}

// The table row doubles as the solver's file index. The result is -1 when there is no case, no
// current row, or a row beyond the solver's count, so callers need only test for a negative value.
qint64 CSolverDataDock::currentOutputFile() const
{
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    const qint64 row = ui->m_pOutputFilesTable->currentRow();
    return simulation && row >= 0 && row < simulation->getSolver().getOutputFileCount() ? row : -1;
}

// Works like currentOutputFile, with the log file table and the solver's log file count.
qint64 CSolverDataDock::currentLogFile() const
{
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    const qint64 row = ui->m_pLogFileTable->currentRow();
    return simulation && row >= 0 && row < simulation->getSolver().getLogFileCount() ? row : -1;
}

// Adds one entry per item to the current output file. Whole items share the type chosen in one
// dialog; range items always get type 2 and their own index box, so a drop of ranges alone asks
// nothing.
void CSolverDataDock::appendOutputItems(const QVector<qint64>& wholeItems, const QVector<qint64>& rangeItems,
                                        const QVector<IVector3D>& rangeMinima, const QVector<IVector3D>& rangeMaxima)
{
    if (wholeItems.isEmpty() && rangeItems.isEmpty())
        return;
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    const qint64 file = currentOutputFile();
    if (!simulation || file < 0)
        return;
    qint64 dataType = 0;
    qint64 bcType = 0;
    if (!wholeItems.isEmpty()) {
        COutputDataTypeDialog dialog(nullptr);
        // Cancelling abandons the whole drop, including any range items that came with it.
        if (dialog.exec() != QDialog::Accepted)
            return;
        dataType = dialog.getDataType();
        bcType = dialog.getBCType();
        // The dialog's event loop may have seen the case closed.
        simulation = nubraCase(m_nSimulationId);
        // Entries are written by file index, so a current row that changed during the dialog ends
        // the drop instead of sending the entries to another file.
        if (!simulation || currentOutputFile() != file)
            return;
    }
    CSolver& solver = simulation->getSolver();
    simulation->startAction();
    for (qint64 id : wholeItems) {
        // The returned index names the new entry in the setters that follow.
        const qint64 entry = solver.addOutputFileData(file);
        solver.setOutputFileDataScopeId(file, entry, id);
        solver.setOutputFileDataType(file, entry, dataType);
        // The boundary condition type is stored for every whole item, though the table shows it
        // only for data type 1.
        solver.setOutputFileDataBCType(file, entry, bcType);
    }
    // Taking the shortest of the three lengths keeps the indexing below in bounds if a caller
    // passes lists of different sizes.
    const int ranges = std::min({rangeItems.size(), rangeMinima.size(), rangeMaxima.size()});
    for (int i = 0; i < ranges; ++i) {
        const qint64 entry = solver.addOutputFileData(file);
        solver.setOutputFileDataScopeId(file, entry, rangeItems[i]);
        // Type 2 is the one for which refreshOutputFileScope reads the IJK corners, so type and
        // corners must be set together.
        solver.setOutputFileDataType(file, entry, 2);
        solver.setOutputFileDataIJKMin(file, entry, rangeMinima[i]);
        solver.setOutputFileDataIJKMax(file, entry, rangeMaxima[i]);
    }
    simulation->endAction(false);
    refreshOutputFileScope();
}

QStringList CSolverDataDock::chooseLogParameters() const
{
    const QStringList& names = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
    CListDialog dialog(nullptr);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/log.png")));
    dialog.setWindowTitle(tr("Choose desired log parameters"));
    dialog.setColumnCount(2);
    dialog.setHeadline(QStringList{tr("Parameter"), tr("Description")});
    dialog.setItems(names, 0, false);
    dialog.setItems(getLogParameterExtractedDescription(TAMRIX_SOLVER_TALMO), 1, false);
    dialog.enableFilter(true, false);
    QStringList chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    // The selected rows are turned back into names through the same list that filled column 0. A
    // cancelled dialog returns an empty list, which appendLogItems takes as nothing to add.
    for (qint64 row : dialog.getSelectedItems())
        chosen << names.value(int(row));
    return chosen;
}

// Adds every chosen parameter for every dropped item. Two parameters and three items give six new
// rows: the first parameter with each item, then the second with each item.
void CSolverDataDock::appendLogItems(const QVector<qint64>& items)
{
    // The file is tested before the dialog opens, so the user is not asked to choose parameters
    // that have nowhere to go.
    if (items.isEmpty() || currentLogFile() < 0)
        return;
    const QStringList parameters = chooseLogParameters();
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    // The file is looked up again because the dialog ran its own event loop; the rows go to the
    // log file that is current now.
    const qint64 file = currentLogFile();
    if (parameters.isEmpty() || !simulation || file < 0)
        return;
    CSolver& solver = simulation->getSolver();
    // Names and scope ids are parallel lists: the name at position i belongs to the scope at
    // position i. Each step below therefore appends to both.
    QStringList names = solver.getLogFileParameterList(file);
    QVector<qint64> scopes = solver.getLogFileScopeIdList(file);
    for (const QString& parameter : parameters) {
        for (qint64 id : items) {
            names << parameter;
            scopes << id;
        }
    }
    simulation->startAction();
    solver.setLogFileParameterList(file, names);
    solver.setLogFileScopeIdList(file, scopes);
    simulation->endAction(false);
    refreshLogFileParameters();
}

void CSolverDataDock::refreshOutputFileScope()
{
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    const qint64 file = currentOutputFile();
    ui->m_pOutputScopeTab->setEnabled(file >= 0);
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    CTableWidget* table = ui->m_pOutputScopeTable;
    if (file < 0 || !module) {
        table->setRowCount(0);
        return;
    }
    const CSolver& solver = simulation->getSolver();
    const qint64 count = solver.getOutputFileDataCount(file);
    const QIcon global(QStringLiteral(":/Icons/global.png"));
    const QStringList& bcTypes = *getBCTypeNameList();
    // Each entry gets a row, and the row number equals the entry index. SlotDeleteItem relies on
    // this when it passes rows straight to removeOutputFileData.
    table->setRowCount(int(count));
    for (qint64 entry = 0; entry < count; ++entry) {
        const qint64 scope = solver.getOutputFileDataScopeId(file, entry);
        // Scope -1 stands for the whole case. An id for which no item is found keeps the same
        // global text and icon.
        CItem* item = scope != -1 ? simulation->getItem(scope, -1) : nullptr;
        QString scopeText = QStringLiteral("global");
        QIcon icon = global;
        if (item) {
            scopeText = item->getFullName();
            icon = module->getCategoryIcon(item->getItemMask());
        }
        QString dataText;
        switch (solver.getOutputFileDataType(file, entry)) {
        case 0:
            dataText = QStringLiteral("Entire Grid");
            break;
        case 1:
            // value() gives an empty text for a type outside the name list, where operator[] would
            // not be valid.
            dataText = bcTypes.value(int(solver.getOutputFileDataBCType(file, entry)));
            break;
        case 2: {
            const IVector3D low = solver.getOutputFileDataIJKMin(file, entry);
            const IVector3D high = solver.getOutputFileDataIJKMax(file, entry);
            dataText = QStringLiteral("(%1, %2, %3) - (%4, %5, %6)")
                           .arg(low.x).arg(low.y).arg(low.z).arg(high.x).arg(high.y).arg(high.z);
            // A range flat in one direction is a surface, a box an envelope.
            const bool flat = low.x == high.x || low.y == high.y || low.z == high.z;
            // This replaces the scope item's icon chosen above. A range (1, 1, 5) - (9, 9, 5) is
            // flat in z and gets the surface icon; (1, 1, 1) - (9, 9, 5) gets the envelope icon.
            icon = module->getCategoryIcon(flat ? kSurface : kEnvelope);
            break;
        }
        default:
            break;
        }
        table->setItem(int(entry), 0, newCell(scopeText, icon));
        table->setItem(int(entry), 1, newCell(dataText, QIcon()));
    }
}

void CSolverDataDock::refreshLogFileParameters()
{
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    const qint64 file = currentLogFile();
    ui->m_pLogParametersTab->setEnabled(file >= 0);
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    CTableWidget* table = ui->m_pLogParameterTable;
    if (file < 0 || !module) {
        table->setRowCount(0);
        return;
    }
    const CSolver& solver = simulation->getSolver();
    const QStringList& offered = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
    const QStringList names = solver.getLogFileParameterList(file);
    const QVector<qint64> scopes = solver.getLogFileScopeIdList(file);
    const QIcon global(QStringLiteral(":/Icons/global.png"));
    // Rows are added one by one below, because skipped names make the final count unknown at this
    // point.
    table->setRowCount(0);
    for (int i = 0; i < names.size(); ++i) {
        // A name that is not offered is only hidden; it stays in the solver's list and keeps its
        // position there.
        if (!offered.contains(names[i]))
            continue;
        // A scope list shorter than the names (a damaged pack) shows the
        // missing scopes as global.
        const bool hasScope = i < scopes.size();
        const qint64 scope = hasScope ? scopes[i] : -1;
        QString scopeText = hasScope ? getScopeName(scope) : QStringLiteral("Global");
        QIcon icon = global;
        // An empty text from getScopeName means the scope may be an item, so its name and icon are
        // looked up; if there is no such item, the row reads as global.
        if (scopeText.isEmpty()) {
            if (CItem* item = simulation->getItem(scope, -1)) {
                scopeText = item->getFullName();
                icon = module->getCategoryIcon(item->getItemMask());
            } else {
                scopeText = QStringLiteral("Global");
            }
        }
        // The row can lag behind i. If the stored names are A, X, B and X is not offered, B stands
        // in row 1 but carries position 2.
        const int row = table->rowCount();
        table->setRowCount(row + 1);
        QTableWidgetItem* name = newCell(names[i], QIcon());
        // Deletion removes by stored position: unknown names get no row.
        name->setData(Qt::UserRole, i);
        table->setItem(row, 0, name);
        table->setItem(row, 1, newCell(scopeText, icon));
    }
}

// Deletes the rows of the given cells from the solver list behind the table nTableId, then refills
// that table. Most cases wrap the change in one startAction and endAction pair and refresh after
// it, so the table shows the stored state.
void CSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qlonglong nTableId)
{
    CNubraSimulation* simulation = nubraCase(m_nSimulationId);
    if (!simulation)
        return;
    if (nTableId == 4) {
        // The components table: as the Remove button, while it is usable.
        if (ui->m_pRemoveComponentB->isEnabled())
            removeSelectedComponents();
        return;
    }
    CSolver& solver = simulation->getSolver();
    const QVector<int> rows = rowsOf(pTableWidgetItemList);
    // The rows from the highest down, so that no removal shifts a row still
    // to be removed.
    const auto each = [&rows](qint64 count, const std::function<void(int)>& remove) {
        // The count is taken once, before the first removal. That holds because the order is
        // descending: of rows 1 and 3 out of 5, row 3 goes first and row 1 still means the same
        // entry.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row)
            if (*row >= 0 && *row < count)
                remove(*row);
    };
    // The parameter tables show no row for a stored name the offered list
    // lacks; each row keeps the stored position it shows.
    const auto positions = [&rows](const QTableWidget* table) {
        QVector<int> stored;
        for (int row : rows) {
            const QTableWidgetItem* cell = row >= 0 ? table->item(row, 0) : nullptr;
            // A cell without UserRole data would read as position 0, so a table passed here must
            // store the position in its column 0 cells.
            if (cell)
                stored << cell->data(Qt::UserRole).toInt();
        }
        std::sort(stored.begin(), stored.end());
        // unique() drops only neighbouring duplicates, hence the sort before it. The callers also
        // need the ascending order, as they walk the result backwards.
        stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
        return stored;
    };
    switch (nTableId) {
    case 0:
    case 1:
    case 2: {
        // The ramp is edited as a local copy and written back in one call; the table id is also
        // the index of the CFL list.
        QVector<SCFL> ramp = solver.getCFLList(nTableId);
        // The rows are ascending, so a negative last row means that no cell belonged to a table.
        if (rows.isEmpty() || rows.last() < 0)
            return;
        simulation->startAction();
        each(ramp.size(), [&ramp](int row) { ramp.removeAt(row); });
        solver.setCFLList(nTableId, ramp);
        simulation->endAction(false);
        refreshCFLList(nTableId);
        break;
    }
    case 3:
        simulation->startAction();
        each(solver.getOutputFileCount(), [&solver](int row) { solver.removeOutputFile(row); });
        simulation->endAction(false);
        refreshOutputFileList();
        break;
    case 5: {
        const qint64 file = currentOutputFile();
        if (file < 0)
            return;
        QStringList list = solver.getOutputFileParameterList(file);
        const QVector<int> stored = positions(ui->m_pOutputParametersTable);
        // Going backwards keeps the smaller positions valid while the list shrinks.
        for (auto position = stored.crbegin(); position != stored.crend(); ++position)
            if (*position >= 0 && *position < list.size())
                list.removeAt(*position);
        simulation->startAction();
        solver.setOutputFileParameterList(file, list);
        simulation->endAction(false);
        refreshOutputFileParameters();
        break;
    }
    case kOutputScopeTable: {
        const qint64 file = currentOutputFile();
        if (file < 0)
            return;
        simulation->startAction();
        // No translation through positions() is needed here, since this table shows every entry in
        // stored order.
        each(solver.getOutputFileDataCount(file), [&solver, file](int row) { solver.removeOutputFileData(file, row); });
        simulation->endAction(false);
        refreshOutputFileScope();
        break;
    }
    case 7:
        simulation->startAction();
        each(solver.getLogFileCount(), [&solver](int row) { solver.removeLogFile(row); });
        simulation->endAction(false);
        refreshLogFileList();
        break;
    case kLogParameterTable: {
        const qint64 file = currentLogFile();
        if (file < 0)
            return;
        QStringList names = solver.getLogFileParameterList(file);
        QVector<qint64> scopes = solver.getLogFileScopeIdList(file);
        const QVector<int> stored = positions(ui->m_pLogParameterTable);
        // A position goes from each list that has it.
        for (auto position = stored.crbegin(); position != stored.crend(); ++position) {
            // A position beyond the names is skipped for both lists, so no scope is removed
            // without its name.
            if (*position < 0 || *position >= names.size())
                continue;
            names.removeAt(*position);
            // The scope list may be shorter than the names. With three names and two scopes,
            // deleting position 2 removes the name and leaves both scopes in place.
            if (*position < scopes.size())
                scopes.removeAt(*position);
        }
        simulation->startAction();
        // Both lists are written back within the same action, so the pairs of name and scope
        // change together.
        solver.setLogFileParameterList(file, names);
        solver.setLogFileScopeIdList(file, scopes);
        simulation->endAction(false);
        refreshLogFileParameters();
        break;
    }
    default:
        break;
    }
}
