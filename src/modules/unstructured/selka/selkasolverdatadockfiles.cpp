// The Output, Table and Log pages of the Selka solver dock: the file lists,
// the Data tab of the current entry and its chosen parameters, on the file
// page logic that the unstructured solver docks share.
#include "modules/unstructured/selka/selkasolverdatadock.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/selka/internal/selkasolverdatadockui.h"
#include "modules/unstructured/common/internal/solverfilepagesform.h"
#include "modules/unstructured/selka/selkascopedialog.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/common/solverfilepages.h"
#include "modules/unstructured/common/solverscopetable.h"
#include "simulation/selectable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

// The refresh methods and nearly all slots below dereference m_pFilePages without a null check, so
// this must run before any refresh and before a widget signal can reach those slots.
void CSelkaSolverDataDock::initializeFilePages()
{
    // The lambda captures nothing and returns a new dialog without a parent on each call. No Qt
    // parent will delete it, so ownership passes to whoever calls the factory.
    m_pFilePages = std::make_unique<CSolverFilePages>(CSelkaScopeDialog::scopeTable(), m_bUpdating, m_nSimulationId,
                                                      [] { return new CSelkaScopeDialog(nullptr); });
    // Binding takes the page object by dereference, so it has to follow the construction above.
    // The file format and table type lists passed here are the Selka ones.
    solverfilepagesform::bind(*m_pFilePages, m_pUi.get(), "CSelkaSolverDataDock", getSelkaFileFormatValueList(),
                              getSelkaTableTypeValueList());
}

// The nine refresh methods from here on differ only in the step they request and the page
// enumerator they pass; one m_pFilePages object serves all three pages.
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

void CSelkaSolverDataDock::refreshOutputFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Output);
}

void CSelkaSolverDataDock::refreshTableFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Table);
}

void CSelkaSolverDataDock::refreshLogFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Log);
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

void CSelkaSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    // The order of the tests matters: the null check must precede the getSimulationId call. A
    // hidden dock skips the refresh, and so does a deletion in another simulation: with the dock
    // bound to 4, an object of simulation 7 changes nothing here.
    if (isVisible() && selectable && selectable->getSimulationId() == m_nSimulationId)
        refreshLogFileParameters();
}

// The slot names from here down follow Qt's on_object_signal pattern. Where they are connected by
// name, renaming a widget without its slot cuts the connection with no compile error.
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

// QTableWidget emits itemChanged for changes made by code as well as by the user, so renameEntry
// can also be called while the list is being filled.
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

// Unlike adding, removal does not call m_pFilePages here: it hands the selected cells to
// SlotDeleteItem, and the table id tells which list they belong to. selectedItems returns cells,
// not rows, so a row with two selected cells is passed twice.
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

// The spin box value itself is passed on, so 50 arrives as 50. The Log page uses the same key for
// a combo position instead.
void CSelkaSolverDataDock::on_m_pOutputWriteIntervalE_valueChanged(int value)
{
    m_pFilePages->storeEntry(CSolverFilePages::Output, QStringLiteral("WriteInterval"), value, 200);
}

// The position is passed on unchecked, including the -1 that Qt sends when a combo box becomes
// empty.
void CSelkaSolverDataDock::on_m_pOutputPositionStampCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Output, QStringLiteral("PositionStamp"), index, 1);
}

void CSelkaSolverDataDock::on_m_pOutputFileFormatCB_currentIndexChanged(int index)
{
    m_pFilePages->storeFileFormat(index);
}

void CSelkaSolverDataDock::on_m_pTableWriteIntervalE_valueChanged(int value)
{
    m_pFilePages->storeEntry(CSolverFilePages::Table, QStringLiteral("WriteInterval"), value, 200);
}

void CSelkaSolverDataDock::on_m_pTablePositionStampCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Table, QStringLiteral("PositionStamp"), index, 1);
}

void CSelkaSolverDataDock::on_m_pTableShapeCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Table, QStringLiteral("Shape"), index, 0);
}

void CSelkaSolverDataDock::on_m_pTableTypeCB_currentIndexChanged(int index)
{
    m_pFilePages->tableTypeChanged(index);
}

// textEdited fires at each keystroke but not on setText, so filling the editor from code does not
// come through here.
void CSelkaSolverDataDock::on_m_pBCNameE_textEdited()
{
    m_pFilePages->storeBCName();
}

// The six coordinate slots pass a position, not the typed text: 0 to 2 are X, Y and Z of the
// starting point, 3 to 5 those of the end point. The end point's Y is thus 3 + 1 = 4.
void CSelkaSolverDataDock::on_m_pStartingPointXE_textEdited()
{
    m_pFilePages->storePoint(0);
}

void CSelkaSolverDataDock::on_m_pStartingPointYE_textEdited()
{
    m_pFilePages->storePoint(1);
}

void CSelkaSolverDataDock::on_m_pStartingPointZE_textEdited()
{
    m_pFilePages->storePoint(2);
}

void CSelkaSolverDataDock::on_m_pEndPointXE_textEdited()
{
    m_pFilePages->storePoint(3);
}

void CSelkaSolverDataDock::on_m_pEndPointYE_textEdited()
{
    m_pFilePages->storePoint(4);
}

void CSelkaSolverDataDock::on_m_pEndPointZE_textEdited()
{
    m_pFilePages->storePoint(5);
}

// Here WriteInterval receives the combo position: choosing the third entry passes 2, not an
// interval of 2 typed by the user.
void CSelkaSolverDataDock::on_m_pLogWriteIntervalCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Log, QStringLiteral("WriteInterval"), index, 0);
}

void CSelkaSolverDataDock::on_m_pLogWriteToTerminalCB_currentIndexChanged(int index)
{
    m_pFilePages->storeWriteToScreen(index);
}
