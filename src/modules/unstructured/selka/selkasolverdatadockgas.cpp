// CSelkaSolverDataDock: the Multi Component Gas page (gas models, Schmidt
// numbers, database and table paths, tabulation, and the components table of
// the gas composition).
#include "modules/unstructured/selka/selkasolverdatadock.h"

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/fontscaling.h"
#include "dialogs/listdialog.h"
#include "dialogs/messageboxes.h"
#include "dialogs/tablewidget.h"
#include "core/textvalidator.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/unstructured/selka/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "simulation/simulationmanager.h"

#include <QLineEdit>
#include <QSet>
#include <QTableWidgetItem>

// Stores the value behind a combo box position through the given setter, so the four model slots
// differ only in their list and setter. The setter works on enumeration values, not on positions,
// hence the lookup.
void CSelkaSolverDataDock::storeModel(int index, const QVector<int>& values, void (CSelkaSolver::*setter)(qint64))
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    // A position outside the list, such as the -1 of an emptied combo box, falls back to the first
    // value, or to 0 for an empty list. With the values 3 and 5, index 1 stores 5 while -1 and 2
    // both store 3.
    const qint64 value = index >= 0 && index < values.size() ? values.at(index) : values.value(0, 0);
    simulation->startAction();
    (simulation->getSelkaSolver().*setter)(value);
    simulation->endAction(false);
}

// Takes the text of a number field on every keystroke. Text that does not read as a number, or
// reads as a negative one, leaves the stored value as it is, so half-typed input does no harm to
// the settings.
void CSelkaSolverDataDock::storeTyped(const QString& text, const QString& key, double def)
{
    // Empty text skips the parsing and keeps this 999999, the mark for a value that is not set.
    // Clearing a Schmidt number field therefore stores the mark, and the input file then carries
    // no line for it.
    double value = 999999.0;
    if (!text.isEmpty() && (!CTextValidator::readNumber(text, value) || value < 0.0))
        return;
    store(key, value, def);
}

// Stores the edit's present text through a member setter. The text is taken as it is, with no
// check that the file exists, and empty text is stored too, which leaves the option out of the
// input file.
void CSelkaSolverDataDock::storePath(QLineEdit* edit, void (CSelkaSolver::*setter)(const QString&))
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    (simulation->getSelkaSolver().*setter)(edit->text());
    simulation->endAction(false);
}

// Lets the user pick a file for one of the path fields. It stores nothing itself but leaves that
// to the field's editingFinished slot, so typed and browsed paths take the same way into the
// solver.
void CSelkaSolverDataDock::browsePath(QLineEdit* edit, QWidget* parent, const QString& caption,
                                      const QString& directory, const QString& filter)
{
    const QString path = CFileBrowser::getOpenFileName(parent, caption, directory, filter);
    // A cancelled dialog returns an empty path; the field and the stored path then stay as they
    // were.
    if (path.isEmpty())
        return;
    edit->setText(path);
    // QLineEdit::setText does not raise editingFinished, so without this emit the new path would
    // show in the field but never reach storePath.
    emit edit->editingFinished();
}

// Stores a check box state and tells whether it changed anything. The return value lets the caller
// skip follow-up work when the state was already stored or the simulation is gone.
bool CSelkaSolverDataDock::storeToggle(const QString& key, bool checked)
{
    auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (!simulation)
        return false;
    CSelkaSolver& solver = simulation->getSelkaSolver();
    // Comparing first keeps an unchanged state from opening an action. A key that was never stored
    // counts as false, so unchecking it is no change.
    if (solver.getParameterBool(key, false) == checked)
        return false;
    simulation->startAction();
    solver.setParameter(key, checked, false);
    simulation->endAction(false);
    return true;
}

// The slot names follow the on_<object>_<signal> pattern of Qt's connectSlotsByName, so a renamed
// widget in the form needs its slot renamed as well.
void CSelkaSolverDataDock::on_m_pThermodynamicsModelCB_currentIndexChanged(int index)
{
    storeModel(index, getThermodynamicsModelValueList(), &CSelkaSolver::setThermodynamicsModel);
}

void CSelkaSolverDataDock::on_m_pTransportModelCB_currentIndexChanged(int index)
{
    storeModel(index, getSelkaTransportModelValueList(), &CSelkaSolver::setTransportModel);
}

void CSelkaSolverDataDock::on_m_pKineticsModelCB_currentIndexChanged(int index)
{
    storeModel(index, getSelkaKineticsModelValueList(), &CSelkaSolver::setKineticsModel);
}

void CSelkaSolverDataDock::on_m_pDistributionTypeCB_currentIndexChanged(int index)
{
    storeModel(index, getDistributionTypeValueList(), &CSelkaSolver::setDistributionType);
}

// textEdited comes only from the user's typing and not from setText, so filling the page from the
// settings does not run these slots.
void CSelkaSolverDataDock::on_m_pSchmidtE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.SchmidtValue"), 999999.0);
}

void CSelkaSolverDataDock::on_m_pTurbulentSchmidtE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.TurbSchmidtValue"), 999999.0);
}

void CSelkaSolverDataDock::on_m_pTabulatePMinE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.MinPressure"), 0.0);
}

void CSelkaSolverDataDock::on_m_pTabulatePMaxE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.MaxPressure"), 0.0);
}

void CSelkaSolverDataDock::on_m_pTabulatePNumberOfPointsE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.NumberOfPointsPressure"), 0.0);
}

// The spelling of this key must match the one the input file section reads; a correction on one
// side alone would make the export fall back to 0.
void CSelkaSolverDataDock::on_m_pTabulateTMinE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.MinTemperture"), 0.0);
}

void CSelkaSolverDataDock::on_m_pTabulateTMaxE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.MaxTemperture"), 0.0);
}

void CSelkaSolverDataDock::on_m_pTabulateTNumberOfPointsE_textEdited(const QString& text)
{
    storeTyped(text, QStringLiteral("Equillibrium.NumberOfPointsTemperture"), 0.0);
}

void CSelkaSolverDataDock::on_m_pTransportDatabaseE_editingFinished()
{
    storePath(m_pUi->m_pTransportDatabaseE, &CSelkaSolver::setTransportDatabase);
}

void CSelkaSolverDataDock::on_m_pThermoDatabaseE_editingFinished()
{
    storePath(m_pUi->m_pThermoDatabaseE, &CSelkaSolver::setThermoDatabase);
}

void CSelkaSolverDataDock::on_m_pReactionDatabaseE_editingFinished()
{
    storePath(m_pUi->m_pReactionDatabaseE, &CSelkaSolver::setReactionDatabase);
}

void CSelkaSolverDataDock::on_m_pCanteraDBFileE_editingFinished()
{
    storePath(m_pUi->m_pCanteraDBFileE, &CSelkaSolver::setCanteraDatabase);
}

void CSelkaSolverDataDock::on_m_pTablePathE_editingFinished()
{
    storePath(m_pUi->m_pTablePathE, &CSelkaSolver::setTablePath);
}

void CSelkaSolverDataDock::on_m_pTransportDatabaseB_clicked()
{
    browsePath(m_pUi->m_pTransportDatabaseE, nullptr, QStringLiteral("Select Transport Database Path"), QString(),
               QString());
}

void CSelkaSolverDataDock::on_m_pThermoDatabaseB_clicked()
{
    browsePath(m_pUi->m_pThermoDatabaseE, nullptr, QStringLiteral("Select Thermo Database Path"), QString(),
               QString());
}

void CSelkaSolverDataDock::on_m_pReactionDatabaseB_clicked()
{
    browsePath(m_pUi->m_pReactionDatabaseE, nullptr, QStringLiteral("Select Reaction Database Path"), QString(),
               QString());
}

void CSelkaSolverDataDock::on_m_pTablePathB_clicked()
{
    browsePath(m_pUi->m_pTablePathE, nullptr, QStringLiteral("Select Table Path"), QString(), QString());
}

// Unlike the other browse buttons, this one starts the dialog at the path already in the field and
// uses the dock as the dialog's parent.
void CSelkaSolverDataDock::on_m_pCanteraDBFileB_clicked()
{
    browsePath(m_pUi->m_pCanteraDBFileE, this, tr("Select cantera db file"), m_pUi->m_pCanteraDBFileE->text(),
               tr("All Files (*)"));
}

void CSelkaSolverDataDock::on_m_pTabulateCB_clicked(bool checked)
{
    // The page is adapted only when the toggle really changed the setting; without a simulation it
    // stays as it is.
    if (storeToggle(QStringLiteral("Equillibrium.CreateTable"), checked))
        applyCreateTable(checked);
}

void CSelkaSolverDataDock::on_m_pMolarFractionsCB_clicked(bool checked)
{
    storeToggle(QStringLiteral("Equillibrium.Molar"), checked);
}

void CSelkaSolverDataDock::on_m_pKineticsTimeSplitCB_clicked(bool checked)
{
    store(QStringLiteral("Kinetics.TimeSplit"), checked, false);
}

void CSelkaSolverDataDock::on_m_pReverseReactionsCB_currentIndexChanged(int index)
{
    storeListValue(index, getSelkaReverseReactionsValueList(), QStringLiteral("Equillibrium.ReverseReactions"), 0);
}

// Fills one row of the components table; the row must already exist, since setItem ignores a cell
// outside the table. The table takes ownership of both items and deletes those they replace.
void CSelkaSolverDataDock::setComponentRow(int row, const QString& name, double fraction)
{
    CTableWidget* table = m_pUi->m_pComponentsTable;
    auto* species = new QTableWidgetItem(name);
    // The name cannot be edited because the slots of this page find the component again by this
    // text.
    species->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    auto* value = new QTableWidgetItem(QString::number(fraction, 'g', 10));
    value->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    FontScaling().updateFont(species, false);
    FontScaling().updateFont(value, false);
    table->setItem(row, 0, species);
    table->setItem(row, 1, value);
}

// Puts the default composition into both the solver and the table. It opens no action of its own,
// so a caller that wants the change recorded has to wrap the call, as the reset button does.
void CSelkaSolverDataDock::resetComponentsTable()
{
    // The former flag is kept and put back at the end, so a call made during a larger update does
    // not end that update early. While it is set, the itemChanged signals raised by filling cells
    // count as the dock's own.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (simulation) {
        CSelkaSolver& solver = simulation->getSelkaSolver();
        const QStringList& names = getComponentNameList();
        // Fractions and active marks both go before the defaults are written; otherwise components
        // outside the default mixture would stay in the composition.
        solver.clearSubParameter(QStringLiteral("Equillibrium.ComponentFraction"));
        solver.clearSubParameter(QStringLiteral("Equillibrium.Active"));
        CTableWidget* table = m_pUi->m_pComponentsTable;
        table->setRowCount(0);
        // A default component that the component list lacks is left out.
        for (auto it = m_mapDefaultFraction.cbegin(); it != m_mapDefaultFraction.cend(); ++it) {
            // The position in the component name list serves as the component's id in the solver,
            // so reordering that list would give stored settings another meaning.
            const int k = names.indexOf(it.key());
            if (k < 0)
                continue;
            solver.setComponentFraction(k, it.value());
            solver.setComponentActive(k, true);
            const int row = table->rowCount();
            table->setRowCount(row + 1);
            setComponentRow(row, it.key(), it.value());
        }
    }
    m_bUpdating = updating;
}

// Rebuilds the table from the solver without changing any setting. Adding and removing components
// end with this call, so the rows follow what was stored.
void CSelkaSolverDataDock::refreshComponentsTable()
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (simulation) {
        const CSelkaSolver& solver = simulation->getSelkaSolver();
        const QStringList& names = getComponentNameList();
        CTableWidget* table = m_pUi->m_pComponentsTable;
        // Active ids outside the component list stay stored and are not shown.
        QVector<qint64> shown;
        for (long long id : solver.getSubParameterIdList(QStringLiteral("Equillibrium.Active")))
            if (id >= 0 && id < names.size() && solver.getComponentActive(id))
                shown << id;
        // Rows are sized before they are filled, since setComponentRow needs them to exist.
        // Surplus rows of a longer former list disappear here.
        table->setRowCount(shown.size());
        for (int row = 0; row < shown.size(); ++row)
            setComponentRow(row, names.at(int(shown[row])), solver.getComponentFraction(shown[row]));
    }
    m_bUpdating = updating;
}

void CSelkaSolverDataDock::on_m_pSetDefaultFractionB_clicked()
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    const bool reset = CMessageBoxes::askYesNo(nullptr, IDocumentGui::ICON_WARNING, tr("Reset Fractions"),
                                               tr("Would you like to reset the components' fraction?"),
                                               IDocumentGui::DEFAULT_UNSET);
    // The question's event loop may have let the case go.
    simulation = editedSimulation();
    if (!reset || !simulation)
        return;
    simulation->startAction();
    simulation->getSelkaSolver().clearSubParameter(QStringLiteral("Equillibrium.ComponentFraction"));
    resetComponentsTable();
    simulation->endAction(false);
}

void CSelkaSolverDataDock::on_m_pAddComponentB_clicked()
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    // This reference serves only the list built before the dialog. After exec() the simulation is
    // fetched again, and the solver has to be reached through that new pointer.
    CSelkaSolver& solver = simulation->getSelkaSolver();
    const QStringList& names = getComponentNameList();
    QStringList offered;
    QVector<qint64> offeredIds;
    for (int k = 0; k < names.size(); ++k) {
        if (solver.getComponentActive(k))
            continue;
        offered << names.at(k);
        // The dialog returns rows of the offered list, not component ids, so both lists grow in
        // step. If ids 0 and 2 are active out of four, the offered ids are 1 and 3, and row 1
        // activates component 3.
        offeredIds << k;
    }
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(tr("Append Components"));
    dialog.setColumnCount(1);
    dialog.setHeadline(tr("Component"));
    dialog.enableFilter(true, true);
    dialog.setSelectionMode(QAbstractItemView::ExtendedSelection);
    dialog.setItems(offered, 0, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QVector<qint64> rows = dialog.getSelectedItems();
    // The dialog's event loop may have let the case go.
    simulation = editedSimulation();
    if (rows.isEmpty() || !simulation)
        return;
    simulation->startAction();
    for (qint64 row : rows)
        if (row >= 0 && row < offeredIds.size())
            simulation->getSelkaSolver().setComponentActive(offeredIds[int(row)], true);
    simulation->endAction(false);
    refreshComponentsTable();
}

void CSelkaSolverDataDock::on_m_pRemoveComponentB_clicked()
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    CTableWidget* table = m_pUi->m_pComponentsTable;
    const QStringList& names = getComponentNameList();
    QVector<qint64> removed;
    // Selecting both cells of a row yields two items with the same component, so the id is added
    // only once. The name always comes from column 0, whichever cell was selected.
    for (QTableWidgetItem* item : table->selectedItems()) {
        const QTableWidgetItem* species = table->item(item->row(), 0);
        const int k = species ? names.indexOf(species->text()) : -1;
        if (k >= 0 && !removed.contains(k))
            removed << k;
    }
    if (removed.isEmpty())
        return;
    // The ids were gathered beforehand, so the action opens only when there is something to remove
    // and the table is rebuilt after the last change.
    simulation->startAction();
    for (qint64 k : removed)
        simulation->getSelkaSolver().setComponentActive(k, false);
    simulation->endAction(false);
    refreshComponentsTable();
}

// Stores an edited fraction. Changes in the name column are ignored, and the component is found by
// the name beside the edited cell, not by its row.
void CSelkaSolverDataDock::on_m_pComponentsTable_itemChanged(QTableWidgetItem* item)
{
    CSelkaSimulation* simulation = editedSimulation();
    if (!simulation || !item || item->column() != 1)
        return;
    const QTableWidgetItem* species = m_pUi->m_pComponentsTable->item(item->row(), 0);
    const int k = species ? getComponentNameList().indexOf(species->text()) : -1;
    if (k < 0)
        return;
    CSelkaSolver& solver = simulation->getSelkaSolver();
    double fraction = 0.0;
    // Both ends of the range count: 0 and 1 are stored, while 1.2, -0.1 or plain text is refused.
    // The sum over all components is not checked here.
    if (CTextValidator::readNumber(item->text(), fraction) && fraction >= 0.0 && fraction <= 1.0) {
        simulation->startAction();
        solver.setComponentFraction(k, fraction);
        simulation->endAction(false);
        return;
    }
    // A rejected fraction shows the stored one again and stores nothing.
    m_bUpdating = true;
    item->setText(QString::number(solver.getComponentFraction(k), 'f', 6));
    m_bUpdating = false;
}
