// The ablation and Materials pages of the Dravo solver dock: the linear
// solvers of the ablation systems and the surface-recession switch, the
// material count, the current material with its property tables,
// permeabilities and decomposition-kinetics table, and the materials'
// block assignment.
#include "modules/unstructured/dravo/dravosolverdatadock.h"

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/messageboxes.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "modules/unstructured/common/internal/solverdockform.h"
#include "simulation/item.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Fits a table's height to its rows, with room for at least minRows rows.
void fitTableHeight(QTableWidget* table, int minRows)
{
    // Sums the header, a fixed 4 and the real height of each row, then adds one default section
    // height for each row missing up to minRows. With minRows 2 and one row the table gets the
    // space of two; with minRows 0 nothing is ever added.
    int height = table->horizontalHeader()->height() + 4;
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    if (table->rowCount() < minRows)
        height += (minRows - table->rowCount()) * table->verticalHeader()->defaultSectionSize();
    // Equal minimum and maximum pin the height, so the layout can neither stretch nor squeeze the
    // table. The height therefore has to be computed again after every refill, which the refresh
    // methods do as their last step.
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);
}

} // namespace

// ---- Linear solvers and surface recession -------------------------------------

void CDravoSolverDataDock::on_m_pSurfaceRecessionB_clicked()
{
    // The grid-movement solver edits follow the tick, since that system's settings can be edited
    // only while surface recession is on. The setting itself is stored with true as its default.
    const bool checked = m_pUi->m_pSurfaceRecessionB->isChecked();
    changeVisibilityOfAblation_grid_movementSystemTo(checked, m_pUi);
    store(QStringLiteral("Physical.SurfaceRecession"), checked, true);
}

// Stores the text as typed, with no check against known solver names. The default is an empty
// text, so clearing the edit unsets the key. It runs from textEdited, which Qt emits for user
// typing but not for setText, and store() makes each change its own undo step.
void CDravoSolverDataDock::storeSolverText(QLineEdit* edit, const char* key)
{
    store(QLatin1String(key), edit->text(), QString());
}

// The slots of the four ablation systems follow one pattern: the two solver types go in as plain
// text, while the tolerance and the iteration limit go through storeTypedNumber, which skips text
// that does not convert. The key ends in "KspTyp" for all four systems although the widgets say
// KspType, so code that reads the setting must use the key's spelling.
void CDravoSolverDataDock::on_m_pablation_decompositionKspTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pablation_decompositionKspTypeE, "Numerical.Ablation_decomposition.KspTyp");
}

void CDravoSolverDataDock::on_m_pablation_decompositionPcTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pablation_decompositionPcTypeE, "Numerical.Ablation_decomposition.PcType");
}

void CDravoSolverDataDock::on_m_pablation_decompositionRtolE_textEdited()
{
    storeTypedNumber(m_pUi->m_pablation_decompositionRtolE, QStringLiteral("Numerical.Ablation_decomposition.Rtol"));
}

void CDravoSolverDataDock::on_m_pablation_decompositionMaxE_textEdited()
{
    storeTypedNumber(m_pUi->m_pablation_decompositionMaxE, QStringLiteral("Numerical.Ablation_decomposition.MaxIter"));
}

// The energy system stores like the others, but the dock declares no enable helper for it as it
// does for the other three.
void CDravoSolverDataDock::on_m_pAblation_energy_eqKspTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pAblation_energy_eqKspTypeE, "Numerical.Ablation_energy_eq.KspTyp");
}

void CDravoSolverDataDock::on_m_pAblation_energy_eqPcTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pAblation_energy_eqPcTypeE, "Numerical.Ablation_energy_eq.PcType");
}

void CDravoSolverDataDock::on_m_pAblation_energy_eqRtolE_textEdited()
{
    storeTypedNumber(m_pUi->m_pAblation_energy_eqRtolE, QStringLiteral("Numerical.Ablation_energy_eq.Rtol"));
}

void CDravoSolverDataDock::on_m_pAblation_energy_eqIterE_textEdited()
{
    storeTypedNumber(m_pUi->m_pAblation_energy_eqIterE, QStringLiteral("Numerical.Ablation_energy_eq.MaxIter"));
}

void CDravoSolverDataDock::on_m_pAblation_gas_typeIKspTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pAblation_gas_typeIKspTypeE, "Numerical.Ablation_gas_typeI.KspTyp");
}

void CDravoSolverDataDock::on_m_pAblation_gas_typeIPcTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pAblation_gas_typeIPcTypeE, "Numerical.Ablation_gas_typeI.PcType");
}

void CDravoSolverDataDock::on_m_pAblation_gas_typeIRtolE_textEdited()
{
    storeTypedNumber(m_pUi->m_pAblation_gas_typeIRtolE, QStringLiteral("Numerical.Ablation_gas_typeI.Rtol"));
}

void CDravoSolverDataDock::on_m_pAblation_gas_typeIMaxIterE_textEdited()
{
    storeTypedNumber(m_pUi->m_pAblation_gas_typeIMaxIterE, QStringLiteral("Numerical.Ablation_gas_typeI.MaxIter"));
}

// These four edits are the ones that the surface-recession switch enables and disables.
void CDravoSolverDataDock::on_m_pAblation_grid_movementKspTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pAblation_grid_movementKspTypeE, "Numerical.Ablation_grid_movement.KspTyp");
}

void CDravoSolverDataDock::on_m_pAblation_grid_movementPcTypeE_textEdited()
{
    storeSolverText(m_pUi->m_pAblation_grid_movementPcTypeE, "Numerical.Ablation_grid_movement.PcType");
}

void CDravoSolverDataDock::on_m_pAblation_grid_movementRtolE_textEdited()
{
    storeTypedNumber(m_pUi->m_pAblation_grid_movementRtolE, QStringLiteral("Numerical.Ablation_grid_movement.Rtol"));
}

void CDravoSolverDataDock::on_m_pAblation_grid_movementMaxIterE_textEdited()
{
    storeTypedNumber(m_pUi->m_pAblation_grid_movementMaxIterE,
                     QStringLiteral("Numerical.Ablation_grid_movement.MaxIter"));
}

// ---- Current material's values ------------------------------------------------

void CDravoSolverDataDock::storeMaterial(const std::function<void(CDravoSolver&, qint64)>& store)
{
    // editedSimulation() is null while the dock fills its editors, so a refill that triggers an
    // edit slot cannot write the shown values back into the case.
    CDravoSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    CDravoSolver& solver = simulation->getDravoSolver();
    // The index is checked at the time of the edit, because the material list can shrink or be
    // empty while the editors still show the last material.
    if (m_nCurrentMaterialIndex < 0 || m_nCurrentMaterialIndex >= solver.getMaterialCount())
        return;
    // The setter runs between startAction and endAction so that the change becomes one undo step.
    // Both early returns come before startAction, so no action is left open.
    simulation->startAction();
    store(solver, m_nCurrentMaterialIndex);
    simulation->endAction(false);
}

void CDravoSolverDataDock::storeMaterialNumber(QLineEdit* edit, void (CDravoSolver::*setter)(qint64, double))
{
    // 999999 stands for "not set". An empty edit skips the conversion and stores this value, which
    // unsets the number. A half-typed text such as "1e" fails to convert and returns, so the last
    // good value stays in the case while the user goes on typing.
    double value = 999999.0;
    if (!edit->text().isEmpty() && !solverdockform::readNumber(edit->text(), value))
        return;
    // The setter arrives as a member pointer, so one method serves permeabilities and porosity
    // alike. storeMaterial calls the lambda before it returns, which is why capturing the locals
    // by reference is sound.
    storeMaterial([&](CDravoSolver& solver, qint64 material) { (solver.*setter)(material, value); });
}

void CDravoSolverDataDock::storeMaterialPath(QLineEdit* edit, void (CDravoSolver::*setter)(qint64, const QString&))
{
    // The path is stored as it stands, without a check that the file exists; an empty edit stores
    // an empty path.
    const QString path = edit->text();
    storeMaterial([&](CDravoSolver& solver, qint64 material) { (solver.*setter)(material, path); });
}

void CDravoSolverDataDock::browseMaterialPath(QLineEdit* edit, const QString& caption)
{
    // An empty result means that no file was chosen, and the path in the edit is then kept.
    const QString path = CFileBrowser::getOpenFileName(nullptr, caption);
    if (path.isEmpty())
        return;
    edit->setText(path);
    // setText does not emit editingFinished, so the signal is raised by hand. The edit's own slot
    // then stores the path just as if the user had typed it, and the browse buttons need no
    // storing code of their own.
    emit edit->editingFinished();
}

void CDravoSolverDataDock::on_m_pVirginTableE_editingFinished()
{
    storeMaterialPath(m_pUi->m_pVirginTableE, &CDravoSolver::setMaterialVirginTable);
}

void CDravoSolverDataDock::on_m_pCharTableE_editingFinished()
{
    storeMaterialPath(m_pUi->m_pCharTableE, &CDravoSolver::setMaterialCharTable);
}

void CDravoSolverDataDock::on_m_pGasTableE_editingFinished()
{
    storeMaterialPath(m_pUi->m_pGasTableE, &CDravoSolver::setMaterialGasTable);
}

void CDravoSolverDataDock::on_m_pBTableE_editingFinished()
{
    storeMaterialPath(m_pUi->m_pBTableE, &CDravoSolver::setMaterialBTable);
}

void CDravoSolverDataDock::on_m_pVirginTableB_clicked()
{
    browseMaterialPath(m_pUi->m_pVirginTableE, tr("Select Virgin Table Path"));
}

void CDravoSolverDataDock::on_m_pCharTableB_clicked()
{
    browseMaterialPath(m_pUi->m_pCharTableE, tr("Select Char Table Path"));
}

void CDravoSolverDataDock::on_m_pGasTableB_clicked()
{
    browseMaterialPath(m_pUi->m_pGasTableE, tr("Select Gas Table Path"));
}

void CDravoSolverDataDock::on_m_pBTableB_clicked()
{
    browseMaterialPath(m_pUi->m_pBTableE, tr("Select BTable Path"));
}

// The three numbers are stored at every keystroke, unlike the table paths above, which are stored
// when editing finishes.
void CDravoSolverDataDock::on_m_pPermVE_textEdited()
{
    storeMaterialNumber(m_pUi->m_pPermVE, &CDravoSolver::setMaterialPermV);
}

void CDravoSolverDataDock::on_m_pPorosityE_textEdited()
{
    storeMaterialNumber(m_pUi->m_pPorosityE, &CDravoSolver::setMaterialPorosity);
}

void CDravoSolverDataDock::on_m_pPermCE_textEdited()
{
    storeMaterialNumber(m_pUi->m_pPermCE, &CDravoSolver::setMaterialPermC);
}

// ---- Decomposition kinetics ------------------------------------------------------

void CDravoSolverDataDock::refreshAblationFileList()
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The old flag is saved and put back instead of being cleared, because
    // refreshCurrentMaterialData calls this method while its own fill is running. Without the
    // flag, each setItem below would emit itemChanged and store a half-filled row.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const CDravoSolver& solver = simulation->getDravoSolver();
    CTableWidget* table = m_pUi->m_pAblationFilesTable;
    const qint64 count = solver.getAblationComponentCount(m_nCurrentMaterialIndex);
    // Shrinking the row count deletes the surplus rows with their items, but rows that remain keep
    // the cells of the material shown before, so each cell has to be replaced or removed below.
    table->setRowCount(int(count));
    for (int r = 0; r < count; ++r) {
        const QStringList row = solver.getAblationComponentParameterList(m_nCurrentMaterialIndex, r);
        for (int c = 0; c < table->columnCount(); ++c) {
            if (c >= row.size()) {
                // A stored row may have fewer values than the table has columns: with 3 values and
                // 5 columns, cells 3 and 4 are cleared. takeItem hands the item over to the
                // caller, hence the delete; for a cell without an item it deletes a null pointer,
                // which does nothing.
                delete table->takeItem(r, c);
                continue;
            }
            auto* item = new QTableWidgetItem(row[c]);
            FontScaling().updateFont(item, false);
            table->setItem(r, c, item);
        }
    }
    // Each refill makes the first row current, so a caller that wants another row selected must
    // select it after this method returns.
    if (count > 0)
        table->setCurrentCell(0, 0);
    fitTableHeight(table, 2);
    m_bUpdating = updating;
}

void CDravoSolverDataDock::on_m_pAblationFilesTable_itemChanged(QTableWidgetItem* item)
{
    // Null during a fill, so only changes made outside a refresh reach the case. That includes the
    // cells emptied by SlotDeleteItem, whose outer action encloses the one started here.
    CDravoSimulation* simulation = editedSimulation();
    if (!simulation || !item)
        return;
    CTableWidget* table = m_pUi->m_pAblationFilesTable;
    const int row = item->row();
    // The solver takes a row as a whole, so one changed cell sends all columns. A cell without an
    // item counts as empty text, which keeps every value at the position of its column.
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
    simulation->startAction();
    simulation->getDravoSolver().setAblationComponentParameterList(m_nCurrentMaterialIndex, row, texts);
    simulation->endAction(false);
}

void CDravoSolverDataDock::on_m_pAddAblationFilesB_clicked()
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    // Returns the position of the new entry; a negative value is taken to mean that none was
    // added. The selection below has to come after the refresh, which moves the current cell to
    // the first row.
    const qint64 row = simulation->getDravoSolver().addMaterialAblationFile(m_nCurrentMaterialIndex);
    simulation->endAction(false);
    refreshAblationFileList();
    if (row >= 0)
        m_pUi->m_pAblationFilesTable->setCurrentCell(int(row), 0);
}

void CDravoSolverDataDock::on_m_pRemoveAblationFilesB_clicked()
{
    // currentRow() is -1 when no cell is current, for example in an empty table; the user is told
    // and no undo step is started.
    const int row = m_pUi->m_pAblationFilesTable->currentRow();
    if (row < 0) {
        CMessageBoxes::information(this, tr("Remove Ablation File"), tr("No data row was chosen to be removed."));
        return;
    }
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    CDravoSolver& solver = simulation->getDravoSolver();
    simulation->startAction();
    // The table row is checked against the stored count, since the table is only a view of the
    // case and the row number is used directly as the entry's index.
    if (row < solver.getAblationComponentCount(m_nCurrentMaterialIndex))
        solver.removeMaterialAblationFile(m_nCurrentMaterialIndex, row);
    simulation->endAction(false);
    refreshAblationFileList();
}

// ---- Materials -------------------------------------------------------------------

QString CDravoSolverDataDock::blockName(qint64 itemId) const
{
    CDravoSimulation* simulation = boundSimulation();
    // An id can outlive its block in a material's list. It then shows as "Block 7", say, instead
    // of vanishing from the table.
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    return item ? item->getFullName() : tr("Block %1").arg(itemId);
}

void CDravoSolverDataDock::fillMaterialBox()
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CDravoSolver& solver = simulation->getDravoSolver();
    const bool updating = m_bUpdating;
    // clear() and the first addItem change the current index, which would run the box's slot in
    // the middle of the fill. The flag makes that slot return, so the index is set by hand below
    // and the material's editors are not refreshed: the caller does that.
    m_bUpdating = true;
    QComboBox* box = m_pUi->m_pCurrentMaterialCB;
    box->clear();
    for (qint64 m = 0; m < solver.getMaterialCount(); ++m)
        box->addItem(solver.getMaterialName(m));
    m_nCurrentMaterialIndex = 0;
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    m_bUpdating = updating;
}

void CDravoSolverDataDock::refreshMaterialBlocksTable()
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const bool updating = m_bUpdating;
    // Setting an item emits cellChanged, which would store each name back as an edit; the flag
    // prevents it.
    m_bUpdating = true;
    const CDravoSolver& solver = simulation->getDravoSolver();
    QTableWidget* table = m_pUi->m_pMaterialBlocksTable;
    const qint64 count = solver.getMaterialCount();
    table->setRowCount(int(count));
    for (int r = 0; r < count; ++r) {
        auto* name = new QTableWidgetItem(solver.getMaterialName(r));
        QStringList blocks;
        for (qint64 id : solver.getMaterialBlockList(r))
            blocks << blockName(id);
        auto* assigned = new QTableWidgetItem(blocks.join(QStringLiteral(", ")));
        // The block column is text joined from names and cannot be parsed back into ids, so it is
        // read-only. Its contents change through the dialog that a double click opens.
        assigned->setFlags(assigned->flags() & ~Qt::ItemIsEditable);
        FontScaling().updateFont(name, false);
        FontScaling().updateFont(assigned, false);
        table->setItem(r, 0, name);
        table->setItem(r, 1, assigned);
    }
    fitTableHeight(table, 0);
    m_bUpdating = updating;
}

void CDravoSolverDataDock::refreshCurrentMaterialData()
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CDravoSolver& solver = simulation->getDravoSolver();
    const qint64 m = m_nCurrentMaterialIndex;
    // Without a valid current material the editors keep what they show; storeMaterial makes the
    // same check, so edits to them are not stored then.
    if (m < 0 || m >= solver.getMaterialCount())
        return;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    Ui::CDravoSolverDataDock* ui = m_pUi;
    ui->m_pVirginTableE->setText(solver.getMaterialVirginTable(m));
    ui->m_pCharTableE->setText(solver.getMaterialCharTable(m));
    ui->m_pGasTableE->setText(solver.getMaterialGasTable(m));
    ui->m_pBTableE->setText(solver.getMaterialBTable(m));
    ui->m_pPermVE->setText(solverdockform::notSetText(solver.getMaterialPermV(m)));
    ui->m_pPermCE->setText(solverdockform::notSetText(solver.getMaterialPermC(m)));
    ui->m_pPorosityE->setText(solverdockform::notSetText(solver.getMaterialPorosity(m)));
    // The kinetics table belongs to the current material too. The nested call restores the flag to
    // true, so the fill stays guarded to the end.
    refreshAblationFileList();
    m_bUpdating = updating;
}

void CDravoSolverDataDock::on_m_pCurrentMaterialCB_currentIndexChanged(int index)
{
    // The index is -1 when the box is emptied. While the dock is filling, the code that fills the
    // box sets the current material itself.
    if (index < 0 || m_bUpdating)
        return;
    m_nCurrentMaterialIndex = index;
    refreshCurrentMaterialData();
}

void CDravoSolverDataDock::on_m_pMaterialCountE_editingFinished()
{
    CDravoSimulation* simulation = editedSimulation();
    if (!simulation)
        return;
    CDravoSolver& solver = simulation->getDravoSolver();
    const qint64 current = solver.getMaterialCount();
    bool ok = false;
    qint64 count = m_pUi->m_pMaterialCountE->text().toLongLong(&ok, 10);
    if (!ok) {
        // Not a number: nothing changes, the stored count shows again.
        m_pUi->m_pMaterialCountE->setText(QString::number(current));
        return;
    }
    // The count is held between 1 and m_nMaxMaterialCount: a typed 0 becomes 1, and a number above
    // the maximum becomes the maximum. The edit shows the clamped number even when nothing else
    // changes.
    count = qMin(qMax<qint64>(count, 1), m_nMaxMaterialCount);
    m_pUi->m_pMaterialCountE->setText(QString::number(count));
    if (count == current)
        return;
    simulation->startAction();
    // Only one of the two loops runs. Going from 2 to 4 adds "Material 3" and "Material 4";
    // existing materials keep their names and values.
    for (qint64 k = current + 1; k <= count; ++k)
        solver.setMaterialName(solver.addMaterial(), tr("Material %1").arg(k));
    // Removal goes from the end, so the indices still to be removed stay valid: from 3 to 1 it
    // removes index 2, then index 1. The whole change is one undo step.
    for (qint64 m = current - 1; m >= count; --m)
        solver.removeMaterial(m);
    simulation->endAction(false);
    // The order matters: fillMaterialBox resets the current material to 0, which may have been a
    // removed one, and refreshCurrentMaterialData then loads the editors for that index.
    fillMaterialBox();
    refreshMaterialBlocksTable();
    refreshCurrentMaterialData();
}

void CDravoSolverDataDock::on_m_pMaterialBlocksTable_cellChanged(int row, int column)
{
    CDravoSimulation* simulation = editedSimulation();
    // Column 0 holds the names, the only cells edited in place.
    if (column != 0 || !simulation)
        return;
    CDravoSolver& solver = simulation->getDravoSolver();
    QTableWidgetItem* item = m_pUi->m_pMaterialBlocksTable->item(row, 0);
    if (row < 0 || row >= solver.getMaterialCount() || !item)
        return;
    const QString name = item->text();
    simulation->startAction();
    solver.setMaterialName(row, name);
    simulation->endAction(false);
    // Renames the box entry in place, so the current material stays selected. The flag can simply
    // be cleared afterwards, because editedSimulation() returned a case above and so the dock was
    // not filling.
    m_bUpdating = true;
    m_pUi->m_pCurrentMaterialCB->setItemText(row, name);
    m_bUpdating = false;
}

void CDravoSolverDataDock::on_m_pMaterialBlocksTable_cellDoubleClicked(int row, int column)
{
    CDravoSimulation* simulation = boundSimulation();
    if (column != 1 || !simulation)
        return;
    CDravoSolver& solver = simulation->getDravoSolver();
    if (row < 0 || row >= solver.getMaterialCount())
        return;
    // Collects the blocks of all other materials, so that the dialog can keep a block from being
    // ticked for two of them.
    QSet<qint64> taken;
    for (qint64 m = 0; m < solver.getMaterialCount(); ++m)
        if (m != row)
            for (qint64 id : solver.getMaterialBlockList(m))
                taken.insert(id);
    const QVector<qint64> own = solver.getMaterialBlockList(row);

    QDialog dialog(this);
    dialog.setWindowTitle(tr("Assign Blocks to %1").arg(solver.getMaterialName(row)));
    auto* layout = new QVBoxLayout(&dialog);
    QList<QCheckBox*> boxes;
    for (qint64 id : simulation->getItemIdList(0)) {
        auto* box = new QCheckBox(blockName(id), &dialog);
        // The id travels with its check box, because the label is a display name and need not be
        // unique.
        box->setProperty("blockId", QVariant::fromValue<qint64>(id));
        box->setChecked(own.contains(id));
        if (taken.contains(id)) {
            // A block of another material is listed but locked, with a tool tip giving the reason.
            // Locking leaves the tick alone, and the tick alone decides what is read back.
            box->setEnabled(false);
            box->setToolTip(tr("Already assigned to another material"));
        }
        layout->addWidget(box);
        boxes << box;
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("OK"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // exec() runs its own event loop, so the case and its materials can change meanwhile. Cancel
    // or closing the dialog leaves the assignment as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new list replaces the old one, in the order of the check boxes. With no box ticked it is
    // empty and the material loses all its blocks.
    QVector<qint64> chosen;
    for (QCheckBox* box : boxes)
        if (box->isChecked())
            chosen << box->property("blockId").toLongLong();
    // The dialog's run may have let the case go.
    simulation = boundSimulation();
    // The row is checked again on the newly fetched case; the solver reference taken before the
    // dialog must not be used from here on.
    if (!simulation || row >= simulation->getDravoSolver().getMaterialCount())
        return;
    simulation->startAction();
    simulation->getDravoSolver().setMaterialBlockList(row, chosen);
    simulation->endAction(false);
    refreshMaterialBlocksTable();
}
