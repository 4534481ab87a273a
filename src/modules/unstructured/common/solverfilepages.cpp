// CSolverFilePages: the output, table and log pages an unstructured solver dock shares.
#include "modules/unstructured/common/solverfilepages.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/tablewidget.h"
#include "core/textvalidator.h"
#include "modules/unstructured/common/solverscopedialog.h"
#include "modules/unstructured/common/solverscopetable.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredsolversettings.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Shows the output, log and table entries of one simulation's solver settings and writes the
// user's edits back. The stored settings are the source: refreshList fills the file list and then
// calls refreshData and refreshParameters for the current row. Edits are bracketed by the
// simulation's startAction and endAction, mostly through change(). While m_bUpdating is set, the
// store methods and selection handlers return early, so values written into the widgets by a
// refresh are not stored again. The pages' widgets must be handed over with setPage before a page
// is used.
constexpr long long kAny = 999999;

// The position here is the coordinate number that storePoint takes, and refreshData fills the
// editors in the same order: 4 is EndPointY. The names are parts of stored keys, so renaming one
// would cut it off from values already stored.
const char* const kPointNames[6] = {"StartingPointX", "StartingPointY", "StartingPointZ",
                                    "EndPointX",      "EndPointY",      "EndPointZ"};

// Six significant digits: 0.123456789 shows as 0.123457 and 1234567 as 1.23457e+06.
QString coordinateText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

CSolverFilePages::CSolverFilePages(const SSolverScopeTable& table, bool& updating, const qint64& simulationId,
                                   std::function<CSolverScopeDialog*()> newDialog)
    : m_table(table), m_bUpdating(updating), m_nSimulationId(simulationId), m_newDialog(std::move(newDialog))
{
}

void CSolverFilePages::setPage(Page page, const PageWidgets& widgets)
{
    m_pages[page] = widgets;
}

// The simulation is looked up by id on every call, and one without settings known to the table
// counts as none. A non-null result therefore means that m_table.settings() gives settings too,
// which change, refreshParameters and deleteItems rely on when they dereference it unchecked.
ISimulation* CSolverFilePages::simulation() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return simulation && m_table.settings(simulation) ? simulation : nullptr;
}

CUnstructuredSolverSettings* CSolverFilePages::settings() const
{
    ISimulation* s = simulation();
    return s ? m_table.settings(s) : nullptr;
}

qint64 CSolverFilePages::entryCount(Page page) const
{
    const CUnstructuredSolverSettings* s = settings();
    if (!s)
        return 0;
    switch (page) {
    case Output:
        return s->getOutputFileCount();
    case Log:
        return s->getLogFileCount();
    case Table:
        return s->getTableFileCount();
    }
    return 0;
}

// The row is checked against the stored count as well as for -1, because the list can still show
// rows from before a change to the settings. Without settings the count is 0, so the result is -1.
qint64 CSolverFilePages::currentEntry(Page page) const
{
    const int row = m_pages[page].files->currentRow();
    return row >= 0 && row < entryCount(page) ? row : -1;
}

// The key is built from the entry's id, not its position: an output entry with id 7 gives
// "Output.7" wherever it stands in the list. The groups are indexed by page, so their order must
// match the Page values.
QString CSolverFilePages::entryKey(Page page, qint64 index) const
{
    const CUnstructuredSolverSettings* s = settings();
    static const char* const groups[] = {"Output", "Log", "Table"};
    qint64 id = -1;
    if (s)
        id = page == Output ? s->getOutputFileId(index)
                            : (page == Log ? s->getLogFileId(index) : s->getTableFileId(index));
    return QStringLiteral("%1.%2").arg(QLatin1String(groups[page])).arg(id);
}

// Without a simulation the store function is not run at all; addEntry notices this by its position
// staying -1.
void CSolverFilePages::change(const std::function<void(CUnstructuredSolverSettings&)>& store)
{
    ISimulation* s = simulation();
    if (!s)
        return;
    s->startAction();
    store(*m_table.settings(s));
    s->endAction(false);
}

void CSolverFilePages::refreshList(Page page)
{
    CUnstructuredSolverSettings* s = settings();
    if (!s)
        return;
    const PageWidgets& w = m_pages[page];
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const qint64 count = entryCount(page);
    w.files->setRowCount(int(count));
    for (qint64 i = 0; i < count; ++i) {
        const QString name = page == Output ? s->getOutputFileName(i)
                                            : (page == Log ? s->getLogFileName(i) : s->getTableFileName(i));
        auto* item = new QTableWidgetItem(name);
        FontScaling().updateFont(item, false);
        w.files->setItem(int(i), 0, item);
    }
    // The first row is made current while the flag is up, so selectionChanged does not refresh the
    // page a second time.
    if (count > 0)
        w.files->setCurrentCell(0, 0);
    // The two refreshes raise the flag for themselves and put it back. The caller's value returns
    // only at the end, so a call made inside a larger refresh leaves the flag as it found it.
    m_bUpdating = false;
    refreshData(page);
    refreshParameters(page);
    w.parameters->clearSelection();
    m_bUpdating = updating;
}

bool CSolverFilePages::enableTabs(Page page)
{
    const bool entry = settings() && currentEntry(page) >= 0;
    m_pages[page].tabs->setEnabled(entry);
    return entry;
}

// Turns a stored scope triple into the text shown for it. With x 0, y is an item's id and its full
// name is shown; with x 1, z is the id of a boundary condition on that item; other values of x
// have a fixed name in the scope table. An empty result means that the item, condition or scope
// cannot be found, and refreshParameters then leaves the row out.
QString CSolverFilePages::scopeText(ISimulation* simulation, const IVector3D& triple) const
{
    if (triple.x == 0 || triple.x == 1) {
        CItem* item = simulation->getItem(triple.y, -1);
        if (!item)
            return QString();
        if (triple.x == 0)
            return item->getFullName();
        auto* block = dynamic_cast<CUnstructuredBlock*>(item);
        return block && block->getBCIdList().contains(triple.z) ? block->getBCName(triple.z) : QString();
    }
    const SSolverScopeTable::Scope* scope = m_table.scope(triple.x);
    return scope ? scope->shownName : QString();
}

void CSolverFilePages::refreshParameters(Page page)
{
    const PageWidgets& w = m_pages[page];
    ISimulation* sim = simulation();
    if (!sim)
        return;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const qint64 entry = currentEntry(page);
    w.tabs->setEnabled(entry >= 0);
    w.parameters->setRowCount(0);
    if (entry >= 0) {
        // Kinds number the lists of the three pages in pairs: even for the files, odd for the
        // parameters. Output has 0 and 1, Log 2 and 3, Table 4 and 5; deleteItems undoes this with
        // kind / 2 and kind % 2.
        const qint64 kind = 2 * page + 1;
        const CUnstructuredSolverSettings& s = *m_table.settings(sim);
        const QStringList names = SSolverScopeTable::parameterList(s, kind, entry);
        const QVector<IVector3D> scopes = SSolverScopeTable::scopeInfoList(s, kind, entry);
        // Name and scope at the same position belong together; a surplus at the end of the longer
        // list has no partner and is not shown.
        const int count = std::min(names.size(), scopes.size());
        for (int i = 0; i < count; ++i) {
            const QString text = scopeText(sim, scopes[i]);
            if (text.isEmpty())
                continue;
            const QStringList& vocabulary = m_table.names(scopes[i].x, kind);
            // The position in the scope's vocabulary also finds the description. A name that the
            // vocabulary lacks gets no row, though it stays stored.
            const int at = vocabulary.indexOf(names[i]);
            if (at < 0)
                continue;
            const QStringList& descriptions = m_table.descriptions(scopes[i].x, kind);
            const SSolverScopeTable::Scope* scope = m_table.scope(scopes[i].x);
            const int row = w.parameters->rowCount();
            w.parameters->setRowCount(row + 1);
            auto* scopeItem = new QTableWidgetItem(scope ? scope->icon : QIcon(), text);
            // Skipped parameters make row and stored position differ. If position 1 of 0, 1, 2 is
            // skipped, rows 0 and 1 carry 0 and 2, and deleting row 1 must remove stored position
            // 2.
            scopeItem->setData(Qt::UserRole, i);
            w.parameters->setItem(row, 0, scopeItem);
            w.parameters->setItem(row, 1, new QTableWidgetItem(names[i]));
            w.parameters->setItem(row, 2, new QTableWidgetItem(descriptions.value(at)));
        }
    }
    m_bUpdating = updating;
}

void CSolverFilePages::selectionChanged(Page page)
{
    if (m_bUpdating)
        return;
    refreshData(page);
    refreshParameters(page);
    m_pages[page].parameters->clearSelection();
}

void CSolverFilePages::addEntry(Page page)
{
    qint64 position = -1;
    change([&](CUnstructuredSolverSettings& s) {
        position = page == Output ? s.addOutputFile() : (page == Log ? s.addLogFile() : s.addTableFile());
    });
    if (position < 0)
        return;
    // refreshList makes row 0 current, so the new entry can be selected only afterwards.
    refreshList(page);
    m_pages[page].files->setCurrentCell(int(position), 0);
}

void CSolverFilePages::renameEntry(Page page, QTableWidgetItem* item)
{
    CUnstructuredSolverSettings* s = settings();
    if (m_bUpdating || !s || !item)
        return;
    const int row = item->row();
    if (row < 0 || row >= entryCount(page))
        return;
    const QString old = page == Output ? s->getOutputFileName(row)
                                       : (page == Log ? s->getLogFileName(row) : s->getTableFileName(row));
    const QString text = item->text();
    if (text.isEmpty()) {
        // Putting the old name back can raise the table's change signal again; a nested call then
        // finds the text equal to the old name and stops there.
        item->setText(old);
        return;
    }
    if (text == old)
        return;
    change([&](CUnstructuredSolverSettings& settings) {
        if (page == Output)
            settings.setOutputFileName(row, text);
        else if (page == Log)
            settings.setLogFileName(row, text);
        else
            settings.setTableFileName(row, text);
    });
}

// Deletes whole entries for an even kind and parameters of the current entry for an odd one. The
// action opened at the start is closed once on each way out, and before the page is refreshed.
void CSolverFilePages::deleteItems(const QList<QTableWidgetItem*>& items, qint64 kind)
{
    ISimulation* sim = simulation();
    if (!sim)
        return;
    sim->startAction();
    CUnstructuredSolverSettings& s = *m_table.settings(sim);
    if (kind >= 0 && kind <= 5) {
        const Page page = Page(kind / 2);
        QVector<int> positions;
        for (QTableWidgetItem* item : items) {
            if (!item)
                continue;
            // An item that is no longer in a table gets -1, which the loops below pass over.
            int position = item->tableWidget() ? item->row() : -1;
            if (kind % 2 == 1 && position >= 0) {
                // A parameter row stands for the stored position it carries.
                QTableWidgetItem* first = item->tableWidget()->item(position, 0);
                position = first ? first->data(Qt::UserRole).toInt() : -1;
            }
            // Several selected cells of one row give the same position; taken twice, it would also
            // remove the neighbour that moved up into its place.
            if (!positions.contains(position))
                positions << position;
        }
        // Removing from the back keeps the remaining positions valid. For 1 and 3, 3 goes first;
        // the other way round, removing 1 would shift the list and position 3 would hit what had
        // been 4.
        std::sort(positions.begin(), positions.end(), std::greater<int>());
        if (kind % 2 == 0) {
            for (int position : positions)
                if (position >= 0 && position < entryCount(page))
                    s.clearSubParameter(entryKey(page, position));
            sim->endAction(false);
            refreshList(page);
            return;
        }
        const qint64 entry = currentEntry(page);
        if (entry >= 0) {
            QStringList names = SSolverScopeTable::parameterList(s, kind, entry);
            QVector<IVector3D> scopes = SSolverScopeTable::scopeInfoList(s, kind, entry);
            for (int position : positions) {
                if (position < 0)
                    continue;
                // Both lists lose the same position so that names and scopes stay paired; each has
                // its own bound because their lengths may differ.
                if (position < names.size())
                    names.removeAt(position);
                if (position < scopes.size())
                    scopes.removeAt(position);
            }
            SSolverScopeTable::setLists(s, kind, entry, names, scopes);
            sim->endAction(false);
            refreshParameters(page);
            return;
        }
    }
    // Reached for a kind outside 0 to 5, or for parameters with no current entry: nothing is
    // deleted, but the action still has to be closed.
    sim->endAction(false);
}

void CSolverFilePages::chooseParameters(Page page)
{
    const qint64 entry = currentEntry(page);
    if (!simulation() || entry < 0)
        return;
    const qint64 kind = 2 * page + 1;
    // The factory must return a new dialog on each call, since it is owned and deleted here.
    std::unique_ptr<CSolverScopeDialog> dialog(m_newDialog());
    dialog->initializeData(m_nSimulationId, entry, kind, {});
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The dialog's lists are stored in place of the entry's lists. change looks the simulation up
    // again, so nothing is stored if it went away while the dialog was open.
    change([&](CUnstructuredSolverSettings& s) {
        SSolverScopeTable::setLists(s, kind, entry, dialog->getParameterList(), dialog->getScopeInfoList());
    });
    refreshParameters(page);
}

void CSolverFilePages::refreshData(Page page)
{
    // Past this check the settings exist and the current row is a stored entry, so both are used
    // below without another test.
    if (!enableTabs(page))
        return;
    const CUnstructuredSolverSettings& s = *settings();
    const qint64 row = currentEntry(page);
    const DataWidgets& w = m_data;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    if (page == Output) {
        // The stored 64-bit value is clamped before it is narrowed: 3000000000 becomes 2147483647
        // instead of wrapping to a negative number.
        w.outputWriteInterval->setValue(int(qBound<qint64>(INT_MIN, s.getOutputFileWriteInterval(row), INT_MAX)));
        w.outputPositionStamp->setCurrentIndex(int(s.getOutputFilePositionStamp(row)));
        w.outputFileFormat->setCurrentIndex(int(s.getOutputFileType(row)));
    } else if (page == Log) {
        w.logWriteInterval->setCurrentIndex(int(s.getLogFileWriteInterval(row)));
        w.logWriteToTerminal->setCurrentIndex(s.getLogFileWriteToScreen(row) ? 1 : 0);
    } else {
        w.tableWriteInterval->setValue(int(qBound<qint64>(INT_MIN, s.getTableFileWriteInterval(row), INT_MAX)));
        w.tablePositionStamp->setCurrentIndex(int(s.getTableFilePositionStamp(row)));
        w.tableShape->setCurrentIndex(int(s.getTableFileShape(row)));
        // The combo shows positions while the settings hold type values, so the value is searched
        // for in the list. One that is not listed gives -1, which leaves the combo without a
        // selection.
        w.tableType->setCurrentIndex(int(w.tableTypeValues.indexOf(int(s.getTableFileType(row)))));
        // Called directly because tableTypeChanged returns early while the flag is up.
        applyTableType(w.typeWidgets, w.tableType->currentIndex());
        const double points[6] = {s.getTableFileStartingPointX(row), s.getTableFileStartingPointY(row),
                                  s.getTableFileStartingPointZ(row), s.getTableFileEndPointX(row),
                                  s.getTableFileEndPointY(row),      s.getTableFileEndPointZ(row)};
        for (int i = 0; i < 6; ++i)
            w.points[i]->setText(coordinateText(points[i]));
        w.bcName->setText(s.getTableFileBCName(row));
    }
    m_bUpdating = updating;
}

// Stores one number under the entry's key followed by the name, for example "Output.7.Type", with
// def passed along as the parameter's default. Nothing happens during a refresh or without a
// current entry.
void CSolverFilePages::storeEntry(Page page, const QString& name, long long value, long long def)
{
    const qint64 row = currentEntry(page);
    if (m_bUpdating || row < 0)
        return;
    const QString key = entryKey(page, row) + QLatin1Char('.') + name;
    change([&](CUnstructuredSolverSettings& s) { s.setParameter(key, value, def); });
}

void CSolverFilePages::storeIndex(Page page, const QString& name, int index, long long def)
{
    // A combo without a selection reports -1, which is not a value to store.
    if (index >= 0)
        storeEntry(page, name, index, def);
}

void CSolverFilePages::storeFileFormat(int index)
{
    // The file-format values are their positions.
    if (index >= 0 && index < m_data.fileFormatValues.size() && m_data.fileFormatValues[index] != -1)
        storeEntry(Output, QStringLiteral("Type"), index, 0);
}

void CSolverFilePages::tableTypeChanged(int index)
{
    if (m_bUpdating)
        return;
    applyTableType(m_data.typeWidgets, index);
    const QVector<int>& values = m_data.tableTypeValues;
    // The listed value is stored rather than the combo position: with values 0, 3, 5, index 1
    // stores 3, and refreshData finds position 1 again from it. Positions marked -1 are not
    // stored.
    if (index >= 0 && index < values.size() && values[index] != -1)
        storeEntry(Table, QStringLiteral("Type"), values[index], 0);
}

void CSolverFilePages::storeBCName()
{
    const qint64 row = currentEntry(Table);
    if (m_bUpdating || row < 0)
        return;
    const QString key = entryKey(Table, row) + QStringLiteral(".BCName");
    const QString text = m_data.bcName->text();
    change([&](CUnstructuredSolverSettings& s) { s.setParameter(key, text, QString()); });
}

void CSolverFilePages::storeWriteToScreen(int index)
{
    const qint64 row = currentEntry(Log);
    if (m_bUpdating || row < 0)
        return;
    // Index 1 stands for true, as in refreshData; any other index, -1 included, stores false.
    change([&](CUnstructuredSolverSettings& s) { s.setLogFileWriteToScreen(row, index == 1); });
}

void CSolverFilePages::storePoint(int coordinate)
{
    const qint64 row = currentEntry(Table);
    if (m_bUpdating || row < 0 || coordinate < 0 || coordinate > 5)
        return;
    const QString entry = entryKey(Table, row) + QLatin1Char('.');
    const QString name = QLatin1String(kPointNames[coordinate]);
    const QString text = m_data.points[coordinate]->text();
    double value = 0;
    // A failed read may have touched the value, so it is set to 0 explicitly.
    if (!CTextValidator::readNumber(text, value))
        value = 0;
    change([&](CUnstructuredSolverSettings& s) {
        s.setParameter(entry + name, value, 0.0);
        // The companion flag records whether the editor held text, which tells a typed 0 from an
        // empty editor.
        s.setParameter(entry + QStringLiteral("Exist") + name, !text.isEmpty(), false);
    });
}

// The index is the combo position, not the stored type value. Position 0 shows the start and end
// points without the boundary condition name, 1 shows the same editors labelled as point and
// normal together with the name, and 2 shows the name alone. With no selection (-1) everything is
// visible under the start and end labels.
void CSolverFilePages::applyTableType(const TableTypeWidgets& widgets, int index)
{
    for (QWidget* w : widgets.points)
        w->setVisible(index != 2);
    widgets.startingPoint->setVisible(index != 2);
    widgets.endPoint->setVisible(index != 2);
    widgets.startingPoint->setText(index == 1 ? widgets.pointText : widgets.startingText);
    widgets.endPoint->setText(index == 1 ? widgets.normalText : widgets.endText);
    for (QWidget* w : widgets.bcName)
        w->setVisible(index != 0);
}
