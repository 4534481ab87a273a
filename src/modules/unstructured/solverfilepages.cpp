/*
 * Runs the entry lists, tabs and parameter tables of the Output, Log and Table pages for a solver
 * dock, which supplies the widgets, a scope table, a refill callback and a dialog factory.
 * Settings are looked up afresh from the simulation id for each operation, and edits are wrapped
 * in an action of that simulation. Filling a widget raises the update flag shared with the dock,
 * so that the signals it causes are not taken for user edits. Entries are addressed by row in the
 * lists but by id in the stored keys.
 */
#include "modules/unstructured/solverfilepages.h"

#include "core/preferences.h"
#include "dialogs/tablewidget.h"
#include "core/textvalidator.h"
#include "modules/unstructured/solverscopedialog.h"
#include "modules/unstructured/solverscopetable.h"
#include "modules/unstructured/unstructuredblock.h"
#include "modules/unstructured/unstructuredsolversettings.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QLabel>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr long long kAny = 999999;

} // namespace

// The flag and the id are references to the dock's own variables, so the dock must outlive this
// object. The pages have no widgets until setPage is called for them.
CSolverFilePages::CSolverFilePages(const SSolverScopeTable& table, bool& updating, const qint64& simulationId,
                                   std::function<void(Page)> refreshData,
                                   std::function<CSolverScopeDialog*()> newDialog)
    : m_table(table), m_bUpdating(updating), m_nSimulationId(simulationId), m_refreshData(std::move(refreshData)),
      m_newDialog(std::move(newDialog))
{
}

void CSolverFilePages::setPage(Page page, const PageWidgets& widgets)
{
    m_pages[page] = widgets;
}

// Null both when the id names no simulation and when the scope table finds no settings in it. A
// non-null result therefore guarantees that m_table.settings gives non-null for it, which change,
// refreshParameters and deleteItems rely on.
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

// Gives -1 for no current row, for a row beyond the stored entries and when no case is bound,
// since entryCount is then 0. A result of 0 or more thus implies that settings exists.
qint64 CSolverFilePages::currentEntry(Page page) const
{
    const int row = m_pages[page].files->currentRow();
    return row >= 0 && row < entryCount(page) ? row : -1;
}

// Turns a row into the prefix of the entry's keys: if row 2 of the output list has id 7, the
// result is Output.7. Without settings the id stays -1, so callers check the row first.
QString CSolverFilePages::entryKey(Page page, qint64 index) const
{
    const CUnstructuredSolverSettings* s = settings();
    // Indexed by Page, so the order must match the enum: Output, Log, Table.
    static const char* const groups[] = {"Output", "Log", "Table"};
    qint64 id = -1;
    if (s)
        id = page == Output ? s->getOutputFileId(index)
                            : (page == Log ? s->getLogFileId(index) : s->getTableFileId(index));
    return QStringLiteral("%1.%2").arg(QLatin1String(groups[page])).arg(id);
}

// The callback runs before this returns, so lambdas may capture locals by reference. With no case
// bound it is not called at all, and results the caller wants from it keep their initial values.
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
        Preferences()->updateFont(item, false);
        w.files->setItem(int(i), 0, item);
    }
    // The selection signal this causes is ignored because the flag is still set, which is why the
    // Data tab and the parameters are refilled explicitly below.
    if (count > 0)
        w.files->setCurrentCell(0, 0);
    // Both refills raise the flag again for their own work; the caller's value returns at the end.
    m_bUpdating = false;
    m_refreshData(page);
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

// Names the scope held in a triple. An x of 0 means the whole item y, 1 means boundary condition z
// of block y, and other values are looked up as fixed scopes. So (1, 12, 3) gives the name of
// condition 3 on block 12. An empty result means the scope cannot be resolved.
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
        // Kinds count lists and parameters in turn, even for entries and odd for parameters:
        // Output has 0 and 1, Log 2 and 3, Table 4 and 5.
        const qint64 kind = 2 * page + 1;
        const CUnstructuredSolverSettings& s = *m_table.settings(sim);
        const QStringList names = SSolverScopeTable::parameterList(s, kind, entry);
        const QVector<IVector3D> scopes = SSolverScopeTable::scopeInfoList(s, kind, entry);
        // Names and scopes are parallel lists; only positions present in both can be shown.
        const int count = std::min(names.size(), scopes.size());
        for (int i = 0; i < count; ++i) {
            const QString text = scopeText(sim, scopes[i]);
            if (text.isEmpty())
                continue;
            const QStringList& vocabulary = m_table.names(scopes[i].x, kind);
            const int at = vocabulary.indexOf(names[i]);
            if (at < 0)
                continue;
            const QStringList& descriptions = m_table.descriptions(scopes[i].x, kind);
            const SSolverScopeTable::Scope* scope = m_table.scope(scopes[i].x);
            const int row = w.parameters->rowCount();
            w.parameters->setRowCount(row + 1);
            auto* scopeItem = new QTableWidgetItem(scope ? scope->icon : QIcon(), text);
            // Skipped parameters make rows and stored positions differ. If position 1 of three is
            // left out, row 1 shows position 2, so the row carries its stored position for
            // deleteItems.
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
    m_refreshData(page);
    refreshParameters(page);
    m_pages[page].parameters->clearSelection();
}

void CSolverFilePages::addEntry(Page page)
{
    qint64 position = -1;
    change([&](CUnstructuredSolverSettings& s) {
        position = page == Output ? s.addOutputFile() : (page == Log ? s.addLogFile() : s.addTableFile());
    });
    // Still -1 when no case is bound.
    if (position < 0)
        return;
    refreshList(page);
    // refreshList has made row 0 current. With the flag down, moving to the new row raises the
    // selection signal, which refills the rest of the page.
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
        // An entry cannot lose its name. Restoring the old text raises itemChanged again, and that
        // second call ends at the comparison with the old name.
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

// Removes entries or parameters in one action, depending on kind. Each path past this first check
// ends the action exactly once, and a refresh comes after that.
void CSolverFilePages::deleteItems(const QList<QTableWidgetItem*>& items, qint64 kind)
{
    ISimulation* sim = simulation();
    if (!sim)
        return;
    sim->startAction();
    CUnstructuredSolverSettings& s = *m_table.settings(sim);
    if (kind >= 0 && kind <= 5) {
        // Kind 3, for example, gives page 1 (Log), and its odd value means parameters.
        const Page page = Page(kind / 2);
        QVector<int> positions;
        for (QTableWidgetItem* item : items) {
            if (!item)
                continue;
            int position = item->tableWidget() ? item->row() : -1;
            if (kind % 2 == 1 && position >= 0) {
                // A parameter row stands for the stored position it carries.
                QTableWidgetItem* first = item->tableWidget()->item(position, 0);
                position = first ? first->data(Qt::UserRole).toInt() : -1;
            }
            // A selection can hold several cells of one row, which must count once.
            if (!positions.contains(position))
                positions << position;
        }
        // Highest first, so a removal does not shift the positions still to come. From a, b, c, d
        // with 1 and 3 selected, d goes first, then b, leaving a and c.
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
                // Both lists drop the same position to stay parallel; each has its own bound, as
                // their lengths may differ.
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
    sim->endAction(false);
}

void CSolverFilePages::chooseParameters(Page page)
{
    const qint64 entry = currentEntry(page);
    if (!simulation() || entry < 0)
        return;
    const qint64 kind = 2 * page + 1;
    // The factory's dialog is owned here and deleted on every return, including a cancelled one,
    // which stores nothing.
    std::unique_ptr<CSolverScopeDialog> dialog(m_newDialog());
    dialog->initializeData(m_nSimulationId, entry, kind, {});
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The case is looked up again after the dialog closes, so nothing is written if it has gone by
    // then.
    change([&](CUnstructuredSolverSettings& s) {
        SSolverScopeTable::setLists(s, kind, entry, dialog->getParameterList(), dialog->getScopeInfoList());
    });
    refreshParameters(page);
}

// Text that is not a number is stored as 0 with the flag true, an empty text as 0 with the flag
// false. Both keys are written in one action, so they are undone together.
void CSolverFilePages::storePoint(const QString& valueKey, const QString& flagKey, const QString& text)
{
    double value = 0;
    if (!CTextValidator::readNumber(text, value))
        value = 0;
    change([&](CUnstructuredSolverSettings& s) {
        s.setParameter(valueKey, value, 0.0);
        s.setParameter(flagKey, !text.isEmpty(), false);
    });
}

// Visibility and labels depend on index alone, so this can be called for a fill as well as for a
// user's choice.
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
