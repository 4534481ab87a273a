// The Output, Table and Log pages of the Selka solver dock: the file lists,
// the Data tab of the current entry and its chosen parameters, on the file
// page logic that the unstructured solver docks share.
#include "modules/unstructured/selkasolverdatadock.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selkascopedialog.h"
#include "modules/unstructured/selkasimulation.h"
#include "modules/unstructured/selkasolver.h"
#include "modules/unstructured/selkavocabulary.h"
#include "modules/unstructured/solverfilepages.h"
#include "modules/unstructured/solverscopetable.h"
#include "simulation/selectable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Keeps six significant digits, so 0.12345678 shows as 0.123457 and 1234567 as 1.23457e+06. The
// shortened text is for display: the coordinate slots listen to textEdited, which setText does not
// raise, so filling an editor does not write the rounded number back.
QString coordinateText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Must run after the form has made its widgets, since it hands out their pointers, and before a
// file page slot or refresh that goes through m_pFilePages. storeEntry, for one, asks for the
// current entry before it looks at m_bUpdating, so even a signal raised during a fill needs the
// object to exist.
void CSelkaSolverDataDock::initializeFilePages()
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    // The update flag and the simulation id go in by reference. A guard raised in this dock thus
    // also silences the shared code, and rebinding the dock changes the case the pages address
    // without a further call.
    m_pFilePages = std::make_unique<CSolverFilePages>(
        CSelkaScopeDialog::scopeTable(), m_bUpdating, m_nSimulationId,
        [this](CSolverFilePages::Page page) {
            // The shared code has no knowledge of the editors on a page's Data tab, so it calls
            // back here whenever it wants them refilled for the current entry.
            if (page == CSolverFilePages::Output)
                refreshOutputFileData();
            else if (page == CSolverFilePages::Log)
                refreshLogFileData();
            else
                refreshTableFileData();
        },
        [] { return new CSelkaScopeDialog(nullptr); });
    // A page is its entry list, the tabs that are enabled only while an entry is current, and the
    // table of chosen parameters. It has to be registered before its first refresh, which
    // dereferences these pointers.
    m_pFilePages->setPage(CSolverFilePages::Output,
                          {ui->m_pOutputFilesTable, ui->m_pOutputTabWidget, ui->m_pOutputParametersTable});
    m_pFilePages->setPage(CSolverFilePages::Log, {ui->m_pLogFilesTable, ui->m_pLogTabWidget, ui->m_pLogParametersTable});
    m_pFilePages->setPage(CSolverFilePages::Table,
                          {ui->m_pTableFilesTable, ui->m_pTableTabWidget, ui->m_pTableParametersTable});
}

// Rebuilding the list also makes its first entry current and refills the Data tab and the
// parameters, so a caller need not refresh those separately.
void CSelkaSolverDataDock::refreshOutputFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Output);
}

void CSelkaSolverDataDock::refreshTableFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Table);
}

void CSelkaSolverDataDock::refreshLogFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Log);
}

// Shows the current output entry in its editors. With no current entry the tabs are disabled and
// the editors keep what they last showed.
void CSelkaSolverDataDock::refreshOutputFileData()
{
    // A true result means that there are settings and that the current row lies within the stored
    // entries, so the dereference and the row index below need no checks of their own.
    if (!m_pFilePages->enableTabs(CSolverFilePages::Output))
        return;
    // The downcast relies on the scope table passed in initializeFilePages yielding the settings
    // of Selka cases only.
    const CSelkaSolver& s = static_cast<CSelkaSolver&>(*m_pFilePages->settings());
    const qint64 row = m_pFilePages->currentEntry(CSolverFilePages::Output);
    // The former flag is put back at the end instead of being cleared, so a caller that is itself
    // in the middle of a fill stays guarded. Without the guard, a setter that changes its editor
    // would come back through the slot and store a value nobody entered.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pUi->m_pOutputWriteIntervalE->setValue(int(s.getOutputFileWriteInterval(row)));
    m_pUi->m_pOutputPositionStampCB->setCurrentIndex(int(s.getOutputFilePositionStamp(row)));
    m_pUi->m_pOutputFileFormatCB->setCurrentIndex(int(s.getOutputFileType(row)));
    m_bUpdating = updating;
}

void CSelkaSolverDataDock::refreshTableFileData()
{
    if (!m_pFilePages->enableTabs(CSolverFilePages::Table))
        return;
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    const CSelkaSolver& s = static_cast<CSelkaSolver&>(*m_pFilePages->settings());
    const qint64 row = m_pFilePages->currentEntry(CSolverFilePages::Table);
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    ui->m_pTableWriteIntervalE->setValue(int(s.getTableFileWriteInterval(row)));
    ui->m_pTablePositionStampCB->setCurrentIndex(int(s.getTableFilePositionStamp(row)));
    ui->m_pTableShapeCB->setCurrentIndex(int(s.getTableFileShape(row)));
    ui->m_pTableTypeCB->setCurrentIndex(int(s.getTableFileType(row)));
    // The slot of the type combo returns at once while m_bUpdating is set, so the labels and
    // visibility that belong to the type have to be applied by hand here.
    applyTableType(ui->m_pTableTypeCB->currentIndex());
    ui->m_pStartingPointXE->setText(coordinateText(s.getTableFileStartingPointX(row)));
    ui->m_pStartingPointYE->setText(coordinateText(s.getTableFileStartingPointY(row)));
    ui->m_pStartingPointZE->setText(coordinateText(s.getTableFileStartingPointZ(row)));
    ui->m_pEndPointXE->setText(coordinateText(s.getTableFileEndPointX(row)));
    ui->m_pEndPointYE->setText(coordinateText(s.getTableFileEndPointY(row)));
    ui->m_pEndPointZE->setText(coordinateText(s.getTableFileEndPointZ(row)));
    ui->m_pBCNameE->setText(s.getTableFileBCName(row));
    m_bUpdating = updating;
}

void CSelkaSolverDataDock::refreshLogFileData()
{
    if (!m_pFilePages->enableTabs(CSolverFilePages::Log))
        return;
    const CSelkaSolver& s = static_cast<CSelkaSolver&>(*m_pFilePages->settings());
    const qint64 row = m_pFilePages->currentEntry(CSolverFilePages::Log);
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pUi->m_pLogWriteIntervalCB->setCurrentIndex(int(s.getLogFileWriteInterval(row)));
    // Index 1 stands for yes and 0 for no; the slot that stores this choice uses the same mapping,
    // so the two must change together.
    m_pUi->m_pLogWriteToTerminalCB->setCurrentIndex(s.getLogFileWriteToScreen(row) ? 1 : 0);
    m_bUpdating = updating;
}

void CSelkaSolverDataDock::refreshOutputFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Output);
}

void CSelkaSolverDataDock::refreshTableFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Table);
}

void CSelkaSolverDataDock::refreshLogFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Log);
}

// A parameter may be tied to an item or to a boundary condition of a block, and the rebuild leaves
// out rows whose item can no longer be found. Deletions in other simulations do not concern the
// bound case, and a hidden dock is left alone.
void CSelkaSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (isVisible() && selectable && selectable->getSimulationId() == m_nSimulationId)
        refreshLogFileParameters();
}

void CSelkaSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Output);
}

void CSelkaSolverDataDock::on_m_pTableFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Table);
}

void CSelkaSolverDataDock::on_m_pLogFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Log);
}

// The signal is raised by filling the list as well as by typing; renameEntry ignores the first
// kind through the shared update flag.
void CSelkaSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Output, item);
}

void CSelkaSolverDataDock::on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Table, item);
}

void CSelkaSolverDataDock::on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Log, item);
}

// The new entry becomes the current one, so its Data tab is ready for editing straight away.
void CSelkaSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Output);
}

void CSelkaSolverDataDock::on_m_pAddTableFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Table);
}

void CSelkaSolverDataDock::on_m_pAddLogFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Log);
}

// The constant tells the delete slot which list the selected cells belong to, as the cells alone
// do not say whether they stand for entries or for parameters.
void CSelkaSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pOutputFilesTable->selectedItems(), SelkaTable_OutputFiles);
}

void CSelkaSolverDataDock::on_m_pRemoveTableFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pTableFilesTable->selectedItems(), SelkaTable_TableFiles);
}

void CSelkaSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pLogFilesTable->selectedItems(), SelkaTable_LogFiles);
}

// Opens the scope dialog for the current entry; with no current entry, nothing happens.
void CSelkaSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Output);
}

void CSelkaSolverDataDock::on_m_pAddTableParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Table);
}

void CSelkaSolverDataDock::on_m_pAddLogParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Log);
}

// Common path of the plain Data tab editors. It writes one number of the current entry as one
// action, and does nothing during a fill or without a current entry.
void CSelkaSolverDataDock::storeEntry(int page, const QString& name, long long value, long long def)
{
    const auto p = CSolverFilePages::Page(page);
    const qint64 row = m_pFilePages->currentEntry(p);
    if (m_bUpdating || row < 0)
        return;
    // The key is built from the entry's id and not its row. For an output entry with id 4 and the
    // name WriteInterval it is Output.4.WriteInterval, which stays right when entries above it are
    // removed.
    const QString key = m_pFilePages->entryKey(p, row) + QLatin1Char('.') + name;
    m_pFilePages->change([&](CUnstructuredSolverSettings& s) { s.setParameter(key, value, def); });
}

void CSelkaSolverDataDock::on_m_pOutputWriteIntervalE_valueChanged(int value)
{
    storeEntry(CSolverFilePages::Output, QStringLiteral("WriteInterval"), value, 200);
}

void CSelkaSolverDataDock::on_m_pOutputPositionStampCB_currentIndexChanged(int index)
{
    storeEntry(CSolverFilePages::Output, QStringLiteral("PositionStamp"), index, 1);
}

void CSelkaSolverDataDock::on_m_pOutputFileFormatCB_currentIndexChanged(int index)
{
    const QVector<int> values = getSelkaFileFormatValueList();
    // The vocabulary can hold -1 for an entry that is not to be stored. The range test comes first
    // because the combo reports index -1 when it has no selection.
    if (index < 0 || index >= values.size() || values[index] == -1)
        return;
    storeEntry(CSolverFilePages::Output, QStringLiteral("Type"), index, 0);
}

void CSelkaSolverDataDock::on_m_pTableWriteIntervalE_valueChanged(int value)
{
    storeEntry(CSolverFilePages::Table, QStringLiteral("WriteInterval"), value, 200);
}

void CSelkaSolverDataDock::on_m_pTablePositionStampCB_currentIndexChanged(int index)
{
    storeEntry(CSolverFilePages::Table, QStringLiteral("PositionStamp"), index, 1);
}

void CSelkaSolverDataDock::on_m_pTableShapeCB_currentIndexChanged(int index)
{
    if (index >= 0)
        storeEntry(CSolverFilePages::Table, QStringLiteral("Shape"), index, 0);
}

// Passes this form's widgets and its translated labels to the shared layout code. Index 0 shows
// two points, 1 a point and a normal together with the boundary name, and 2 the boundary name
// alone.
void CSelkaSolverDataDock::applyTableType(int index)
{
    Ui::CSelkaSolverDataDock* ui = m_pUi;
    auto tr = [](const char* text) { return QCoreApplication::translate("CSelkaSolverDataDock", text); };
    CSolverFilePages::TableTypeWidgets w;
    w.points = {ui->m_pStartingPointXE, ui->m_pStartingPointYE, ui->m_pStartingPointZE, ui->m_pEndPointXE,
                ui->m_pEndPointYE,      ui->m_pEndPointZE,      ui->m_pTableXT,          ui->m_pTableYT,
                ui->m_pTableZT};
    w.startingPoint = ui->m_pStartingPointT;
    w.endPoint = ui->m_pEndPointT;
    w.bcName = {ui->m_pBCNameT, ui->m_pBCNameE};
    w.startingText = tr("Starting Point");
    w.endText = tr("End Point");
    w.pointText = tr("Point");
    w.normalText = tr("Normal");
    CSolverFilePages::applyTableType(w, index);
}

void CSelkaSolverDataDock::on_m_pTableTypeCB_currentIndexChanged(int index)
{
    // During a fill, refreshTableFileData applies the layout itself, and nothing may be stored.
    if (m_bUpdating)
        return;
    // The layout comes before the vocabulary test, so the form follows the combo even when the
    // choice is not stored.
    applyTableType(index);
    const QVector<int> values = getSelkaTableTypeValueList();
    if (index < 0 || index >= values.size() || values[index] == -1)
        return;
    storeEntry(CSolverFilePages::Table, QStringLiteral("Type"), values[index], 0);
}

// Runs on each keystroke, so each one is an action of its own. The slot takes no argument and
// reads the text from the editor.
void CSelkaSolverDataDock::on_m_pBCNameE_textEdited()
{
    const qint64 row = m_pFilePages->currentEntry(CSolverFilePages::Table);
    if (m_bUpdating || row < 0)
        return;
    const QString key = m_pFilePages->entryKey(CSolverFilePages::Table, row) + QStringLiteral(".BCName");
    const QString text = m_pUi->m_pBCNameE->text();
    m_pFilePages->change([&](CUnstructuredSolverSettings& s) { s.setParameter(key, text, QString()); });
}

// Stores one coordinate under two keys. For StartingPointX of the table entry with id 4 these are
// Table.4.StartingPointX for the number and Table.4.ExistStartingPointX for whether a text was
// entered, which tells an emptied editor from a typed 0.
void CSelkaSolverDataDock::storePoint(QLineEdit* edit, const QString& name)
{
    const qint64 row = m_pFilePages->currentEntry(CSolverFilePages::Table);
    if (m_bUpdating || row < 0)
        return;
    const QString entry = m_pFilePages->entryKey(CSolverFilePages::Table, row) + QLatin1Char('.');
    m_pFilePages->storePoint(entry + name, entry + QStringLiteral("Exist") + name, edit->text());
}

// This slot and the five after it differ only in editor and key name; the name has to match the
// key that the settings read back for that coordinate.
void CSelkaSolverDataDock::on_m_pStartingPointXE_textEdited()
{
    storePoint(m_pUi->m_pStartingPointXE, QStringLiteral("StartingPointX"));
}

void CSelkaSolverDataDock::on_m_pStartingPointYE_textEdited()
{
    storePoint(m_pUi->m_pStartingPointYE, QStringLiteral("StartingPointY"));
}

void CSelkaSolverDataDock::on_m_pStartingPointZE_textEdited()
{
    storePoint(m_pUi->m_pStartingPointZE, QStringLiteral("StartingPointZ"));
}

void CSelkaSolverDataDock::on_m_pEndPointXE_textEdited()
{
    storePoint(m_pUi->m_pEndPointXE, QStringLiteral("EndPointX"));
}

void CSelkaSolverDataDock::on_m_pEndPointYE_textEdited()
{
    storePoint(m_pUi->m_pEndPointYE, QStringLiteral("EndPointY"));
}

void CSelkaSolverDataDock::on_m_pEndPointZE_textEdited()
{
    storePoint(m_pUi->m_pEndPointZE, QStringLiteral("EndPointZ"));
}

void CSelkaSolverDataDock::on_m_pLogWriteIntervalCB_currentIndexChanged(int index)
{
    storeEntry(CSolverFilePages::Log, QStringLiteral("WriteInterval"), index, 0);
}

// Unlike the other Data tab slots, this one goes through a setter of the settings that takes the
// entry's position, so it repeats the guard that storeEntry would have given it.
void CSelkaSolverDataDock::on_m_pLogWriteToTerminalCB_currentIndexChanged(int index)
{
    const qint64 row = m_pFilePages->currentEntry(CSolverFilePages::Log);
    if (m_bUpdating || row < 0)
        return;
    m_pFilePages->change([&](CUnstructuredSolverSettings& s) { s.setLogFileWriteToScreen(row, index == 1); });
}
