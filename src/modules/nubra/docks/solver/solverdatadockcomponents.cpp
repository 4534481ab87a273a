// CSolverDataDock: the gas components of the Multiple Component Gas page:
// the reaction preset, the table of active components with their fractions,
// the inert component and the species a reaction file names.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/fontscaling.h"
#include "dialogs/listdialog.h"
#include "dialogs/messageboxes.h"
#include "dialogs/multichoicedialog.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/solver/internal/reactionlines.h"
#include "modules/nubra/docks/solver/internal/solverdockvalues.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QTableWidgetItem>

using namespace solverdockvalues;

namespace solverdockcomponents {

const QString kDominantKey = QStringLiteral("Vyre.DominantComponent");
// Each read of this key here falls back to 3, a standard preset, so a case that stores no preset
// has its component set locked. Keep the fallback the same in all reads, or the combo and the edit
// guards would disagree.
const QString kPresetKey = QStringLiteral("Vyre.MCGPreset");
// Reaction files larger than this, or with longer lines, are not read.
constexpr qint64 kMaxReactionFileSize = 16 * 1024 * 1024;
// Counts the bytes of a line without its newline, which is why the reader below asks for a little
// more than this.
constexpr qint64 kMaxReactionLine = 64 * 1024;
// Paths this long are not stored.
constexpr int kMaxReactionPath = 250;

// Presets 1 to 5 bring a fixed set of components: choosing one refills the table, and Add and
// Remove are disabled. A code outside both this range and the editable ones is treated as neither.
bool isStandardPreset(qint64 code)
{
    return code >= 1 && code <= 5;
}

// Codes 0, 6 and 7 let the user add and remove components. Of these, only 0 also goes with a
// reaction file.
bool isEditablePreset(qint64 code)
{
    return code == 0 || code == 6 || code == 7;
}

void showPathValidity(QLineEdit* edit)
{
    // Starting from the application's palette rather than the edit's own one lets the red
    // disappear again once the path is shortened.
    QPalette palette = QApplication::palette(edit);
    // The limit itself is already too long: 249 characters show normally, 250 turn red. This has
    // to agree with the test in the text slot, so that red means exactly "not stored".
    if (edit->text().size() >= kMaxReactionPath)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, QPalette::Text, QBrush(Qt::red));
    edit->setPalette(palette);
}

} // namespace solverdockcomponents

using namespace solverdockcomponents;

void CSolverDataDock::on_m_pMCGPresetCB_currentIndexChanged(int index)
{
    CNubraSimulation* simulation = boundCase();
    // While m_bRefresh is set, the dock itself is filling the widgets, and their signals must not
    // be written back to the solver. The index is -1 when the combo has no current entry.
    if (m_bRefresh || !simulation || index < 0)
        return;
    const qint64 code = codeAt(getMCGPresetValueList(), index);
    CSolver& solver = simulation->getSolver();
    // A preset is applied only when chosen: re-applying the stored one would
    // undo the user's own inert component.
    if (solver.getParameterInt(kPresetKey, 3) != code) {
        simulation->startAction();
        solver.setMCGPreset(code);
        simulation->endAction(false);
    }
    enableWidgets({ui->m_pReactionsFileT, ui->m_pReactionsFileE, ui->m_pReactionsFileB}, code == 0);
    enableWidgets({ui->m_pAddComponentB, ui->m_pRemoveComponentB}, isEditablePreset(code));
    // The table is refilled here only for the fixed sets; switching to 0, 6 or 7 leaves the rows
    // as they are for the user to edit.
    if (isStandardPreset(code))
        resetComponentsTable();
}

// Rebuilds the table and the inert edit from the solver, with signals from both ignored meanwhile.
// It may also write to the solver: an inert component that is not active is replaced by the first
// active one. Any change to the active set or the inert component should be followed by this call.
void CSolverDataDock::resetComponentsTable()
{
    // The former value is put back at the end instead of false, so a caller that is itself
    // refreshing keeps its guard.
    const bool refresh = m_bRefresh;
    m_bRefresh = true;
    CNubraSimulation* simulation = boundCase();
    CTableWidget* table = ui->m_pComponentsTable;
    table->setRowCount(0);
    if (simulation) {
        CSolver& solver = simulation->getSolver();
        const QStringList& names = getComponentNameList();
        QVector<qint64> active;
        // Ids are indices into the name list, so those outside it are dropped before names.at() is
        // used below.
        for (qint64 id : solver.getActiveComponentList())
            if (id >= 0 && id < names.size())
                active.append(id);
        if (active.isEmpty()) {
            ui->m_pDominantComponentE->clear();
        } else {
            // With active ids 4 and 9 and a stored inert id of 2, for example, 4 becomes the inert
            // component. This must come before the rows are built, since they compare each id with
            // the inert one.
            if (!active.contains(solver.getDominantComponent()))
                solver.setParameter(kDominantKey, static_cast<long long>(active.first()), 0LL);
            // The edit follows the inert component, also when the pack moved
            // it on as the last inert one was removed.
            const qint64 inert = solver.getDominantComponent();
            ui->m_pDominantComponentE->setText(names.at(int(inert)));
            table->setRowCount(active.size());
            for (int row = 0; row < active.size(); ++row) {
                const qint64 id = active.at(row);
                auto* name = new QTableWidgetItem(names.at(int(id)));
                name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                // The inert row shows a word in place of a number and loses its edit flag, so no
                // fraction can be typed for it. The others show up to ten significant digits.
                auto* fraction = new QTableWidgetItem(
                    id == inert ? QStringLiteral("Inert") : QString::number(solver.getComponentFraction(id), 'g', 10));
                if (id == inert)
                    fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                FontScaling().updateFont(name, false);
                FontScaling().updateFont(fraction, false);
                table->setItem(row, 0, name);
                table->setItem(row, 1, fraction);
                if (id == inert)
                    table->setRowColor(row, QColor(Qt::lightGray));
            }
        }
    }
    m_bRefresh = refresh;
}

// Stores a fraction typed by the user. Only column 1 counts, and the row is tied to its component
// through the name in column 0, so names in the table must be spelled exactly as in the name list.
void CSolverDataDock::on_m_pComponentsTable_itemChanged(QTableWidgetItem* item)
{
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || !item || item->column() != 1)
        return;
    const QTableWidgetItem* nameItem = ui->m_pComponentsTable->item(item->row(), 0);
    const qint64 id = nameItem ? getComponentNameList().indexOf(nameItem->text()) : -1;
    if (id < 0)
        return;
    CSolver& solver = simulation->getSolver();
    double value = 0.0;
    // Accepts values above 0 up to and including 100. For 0, 100.5 or text that is no number, the
    // cell goes back to the stored fraction and no action is started.
    if (!CTextValidator::readNumber(item->text(), value) || value <= 0.0 || value > 100.0) {
        // Setting the text emits itemChanged again, and the flag stops that nested call. It can
        // simply be cleared afterwards because the guard at the top has shown that it was false.
        m_bRefresh = true;
        item->setText(QString::number(solver.getComponentFraction(id), 'g', 6));
        m_bRefresh = false;
        return;
    }
    simulation->startAction();
    solver.setComponentFraction(id, value);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pSetDefaultFractionB_clicked()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    const bool reset = CMessageBoxes::askYesNo(this, IDocumentGui::ICON_WARNING, tr("Reset Fractions"),
                                               tr("Would you like to reset the components' fraction?"),
                                               IDocumentGui::DEFAULT_UNSET);
    // The question's event loop may have let the case go.
    simulation = boundCase();
    if (!reset || !simulation)
        return;
    CSolver& solver = simulation->getSolver();
    simulation->startAction();
    solver.clearSubParameter(QStringLiteral("Vyre.ComponentFraction"));
    simulation->endAction(false);
    resetComponentsTable();
}

void CSolverDataDock::on_m_pAddComponentB_clicked()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    CSolver& solver = simulation->getSolver();
    // The preset is checked here too, not just through the button's enabled state, so a fixed set
    // stays as it is however the slot is reached.
    if (!isEditablePreset(solver.getParameterInt(kPresetKey, 3)))
        return;
    const QStringList& names = getComponentNameList();
    QStringList candidates;
    // Runs parallel to the candidates and turns a dialog row back into a component id. With four
    // names of which only id 1 is active, it holds 0, 2, 3, so picking row 1 adds id 2.
    QVector<qint64> indices;
    for (int i = 0; i < names.size(); ++i)
        if (!solver.getComponentActive(i)) {
            candidates << names.at(i);
            indices << i;
        }
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(tr("Append Components"));
    dialog.setColumnCount(1);
    dialog.setHeadline(tr("Component"));
    dialog.setItems(candidates, 0, false);
    dialog.enableFilter(true, false);
    dialog.setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QVector<qint64> picked = dialog.getSelectedItems();
    // The dialog's event loop may have let the case go.
    simulation = boundCase();
    if (picked.isEmpty() || !simulation)
        return;
    // Fetched anew from the case bound now; the reference taken before the dialog may belong to a
    // case that is gone.
    CSolver& chosen = simulation->getSolver();
    simulation->startAction();
    for (qint64 row : picked)
        if (row >= 0 && row < indices.size())
            chosen.setComponentActive(indices.at(int(row)), true);
    simulation->endAction(false);
    resetComponentsTable();
}

// Deactivates the components of all selected rows as one action. If the inert one is among them,
// resetComponentsTable shows whichever component is inert afterwards.
void CSolverDataDock::removeSelectedComponents()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    CSolver& solver = simulation->getSolver();
    if (!isEditablePreset(solver.getParameterInt(kPresetKey, 3)))
        return;
    const QStringList& names = getComponentNameList();
    // Selecting both cells of a row yields two items with the same id, so duplicates are skipped.
    // The ids are gathered before anything changes, as the rebuild at the end discards the items.
    QVector<qint64> indices;
    for (const QTableWidgetItem* item : ui->m_pComponentsTable->selectedItems()) {
        const QTableWidgetItem* nameItem = ui->m_pComponentsTable->item(item->row(), 0);
        const qint64 id = nameItem ? names.indexOf(nameItem->text()) : -1;
        if (id >= 0 && !indices.contains(id))
            indices.append(id);
    }
    if (indices.isEmpty())
        return;
    simulation->startAction();
    for (qint64 id : indices)
        solver.setComponentActive(id, false);
    simulation->endAction(false);
    resetComponentsTable();
}

void CSolverDataDock::on_m_pRemoveComponentB_clicked()
{
    removeSelectedComponents();
}

// Only feeds the inline completion; nothing is stored until Return is pressed. Suggestions come
// from the table rows, hence from active components, by case-insensitive prefix. An empty text
// matches every row.
void CSolverDataDock::on_m_pDominantComponentE_textChanged(const QString& text)
{
    if (m_bRefresh || !boundCase())
        return;
    QStringList matches;
    const CTableWidget* table = ui->m_pComponentsTable;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* item = table->item(row, 0))
            if (item->text().startsWith(text, Qt::CaseInsensitive))
                matches << item->text();
    // One completer, owned by the edit, follows the typed text.
    QCompleter* completer = ui->m_pDominantComponentE->completer();
    if (!completer) {
        completer = new QCompleter(new QStringListModel(ui->m_pDominantComponentE), ui->m_pDominantComponentE);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        ui->m_pDominantComponentE->setCompleter(completer);
    }
    if (auto* model = qobject_cast<QStringListModel*>(completer->model()))
        model->setStringList(matches);
}

void CSolverDataDock::on_m_pDominantComponentE_returnPressed()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    CSolver& solver = simulation->getSolver();
    // The input is upper-cased and must then equal a full name in the list. An unknown, inactive
    // or already inert component changes nothing, and the typed text stays in the edit.
    const qint64 id = getComponentNameList().indexOf(ui->m_pDominantComponentE->text().toUpper());
    if (id < 0 || !solver.getComponentActive(id) || id == solver.getDominantComponent())
        return;
    simulation->startAction();
    solver.setParameter(kDominantKey, static_cast<long long>(id), 0LL);
    simulation->endAction(false);
    resetComponentsTable();
}

void CSolverDataDock::on_m_pReactionsFileE_textChanged(const QString& text)
{
    // Done before the guard, so the colour also follows text that is set during a refresh.
    showPathValidity(ui->m_pReactionsFileE);
    CNubraSimulation* simulation = boundCase();
    if (m_bRefresh || !simulation || text.size() >= kMaxReactionPath)
        return;
    CSolver& solver = simulation->getSolver();
    if (solver.getReactionFile() == text)
        return;
    simulation->startAction();
    solver.setReactionFile(text);
    simulation->endAction(false);
}

void CSolverDataDock::on_m_pReactionsFileB_clicked()
{
    CNubraSimulation* simulation = boundCase();
    if (!simulation)
        return;
    const QString current = ui->m_pReactionsFileE->text();
    const QString path =
        CFileBrowser::getOpenFileName(this, tr("Select reactions file"), current, tr("All Files (*)"));
    if (path.isEmpty() || path == current)
        return;
    // If the text changes, this runs the slot above, which stores a path below the length limit.
    // That slot does not read the file, so the species list is updated separately.
    ui->m_pReactionsFileE->setText(path);
    updateValidComponentList(path);
    if (m_vValidComponentList.isEmpty())
        return;
    CMultiChoiceDialog dialog(nullptr);
    dialog.setChoiceCount(3);
    dialog.setHeadline(tr("The selected reaction file contains %1 species. What would you like to do?")
                           .arg(m_vValidComponentList.size()));
    dialog.setChoiceText(QStringList{tr("Append species"), tr("Replace species"), tr("Ignore")});
    if (dialog.exec() != QDialog::Accepted)
        return;
    // 0 appends, 1 replaces; anything else leaves the components alone, though the path chosen
    // above is kept.
    const qint64 choice = dialog.getChoiceIndex();
    // The chooser's and the dialog's event loops may have let the case go.
    simulation = boundCase();
    if ((choice != 0 && choice != 1) || !simulation)
        return;
    CSolver& solver = simulation->getSolver();
    simulation->startAction();
    // Both choices activate the file's species first. Replacing then removes the others, so there
    // are active components throughout and the inert role has somewhere to go.
    for (qint64 id : m_vValidComponentList)
        solver.setComponentActive(id, true);
    if (choice == 1)
        for (qint64 id : solver.getActiveComponentList())
            if (!m_vValidComponentList.contains(id))
                solver.setComponentActive(id, false);
    simulation->endAction(false);
    resetComponentsTable();
}

// Fills the species list from a reaction file. The list is cleared first and assigned only after
// the whole file has been read, so a missing, oversized or rejected file leaves it empty, never
// half filled.
void CSolverDataDock::updateValidComponentList(QString path)
{
    m_vValidComponentList.clear();
    if (path.isEmpty())
        return;
    // Only a regular file of sensible size is read: a FIFO or a device
    // would block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxReactionFileSize)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.isSequential())
        return;
    const QStringList& names = getComponentNameList();
    QVector<qint64> found;
    while (!file.atEnd()) {
        // A line cut short by the limit is an overlong line.
        const QByteArray line = file.readLine(kMaxReactionLine + 2);
        // A line of 65536 bytes plus newline just passes; one byte more is refused. A missing
        // newline is accepted only at the end of the file. This also ends the loop if a read fails
        // and returns nothing while the end is not reached.
        if (line.size() > kMaxReactionLine + 1 || (!line.endsWith('\n') && !file.atEnd()))
            return;
        reactionlines::addLineSpecies(QString::fromUtf8(line).trimmed(), names, found);
    }
    m_vValidComponentList = found;
}

// Loads the whole page from the case, which must not be null. It should be the bound case, as the
// preset slot and the table read boundCase(). It returns with m_bRefresh set, so the caller has to
// clear it when its refresh is done.
void CSolverDataDock::updateComponents(CNubraSimulation* simulation)
{
    const CSolver& solver = simulation->getSolver();
    const qint64 preset = solver.getParameterInt(kPresetKey, 3);
    selectCode(ui->m_pMCGPresetCB, getMCGPresetValueList(), preset);
    // The preset slot returns early during a refresh, so the flag is lowered for a direct call
    // that sets the enabled states. With the combo on the stored preset, the slot finds no
    // difference and starts no action.
    m_bRefresh = false;
    on_m_pMCGPresetCB_currentIndexChanged(ui->m_pMCGPresetCB->currentIndex());
    // Needed for presets 0, 6 and 7, where the slot does not fill the table.
    resetComponentsTable();
    // Raised again before the edits are filled, so that showing the stored path and inert name
    // does not write them back.
    m_bRefresh = true;
    ui->m_pReactionsFileE->setText(solver.getReactionFile());
    // Called explicitly because setText emits no textChanged when the path is the same as before.
    showPathValidity(ui->m_pReactionsFileE);
    updateValidComponentList(solver.getReactionFile());
    const qint64 inert = solver.getDominantComponent();
    // value() gives an empty text for an id outside the name list, where at() would assert.
    ui->m_pDominantComponentE->setText(getComponentNameList().value(int(inert)));
}

// The reaction file widgets need both conditions: chemical kinetics at 1 and preset 0. An unset
// preset reads as 3 and so disables them.
void CSolverDataDock::enableReactionFile(const CSolver& solver)
{
    enableWidgets({ui->m_pReactionsFileT, ui->m_pReactionsFileE, ui->m_pReactionsFileB},
                  solver.getChemicalKinetics() == 1 && solver.getParameterInt(kPresetKey, 3) == 0);
}
