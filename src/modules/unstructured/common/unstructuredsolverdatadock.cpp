// CUnstructuredSolverDataDock: the Output, Table and Log pages' slots,
// forwarded to the file page logic.
#include "modules/unstructured/common/unstructuredsolverdatadock.h"

#include "dialogs/tablewidget.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

CUnstructuredSolverDataDock::CUnstructuredSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
{
}

CUnstructuredSolverDataDock::~CUnstructuredSolverDataDock() = default;

void CUnstructuredSolverDataDock::setSimulationId(qint64 simulationId)
{
    if (!isVisible())
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    setIsUsable(simulation && simulation->getModuleType() == solverModuleType());
    if (!getIsUsable()) {
        hideDock();
        return;
    }
    emit SignalCloseExcept(this);
    if (simulationId == m_nSimulationId)
        return;
    m_nSimulationId = simulationId;
    updateData();
}

void CUnstructuredSolverDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    Q_UNUSED(viewId);
    setSimulationId(simulationId);
}

void CUnstructuredSolverDataDock::showSolver()
{
    show();
    emit SignalCloseExcept(this);
}

void CUnstructuredSolverDataDock::on_m_pCloseB_clicked()
{
    m_nSimulationId = -1;
    hide();
}

void CUnstructuredSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    m_pFilePages->deleteItems(items, tableId);
}

void CUnstructuredSolverDataDock::refreshOutputFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::refreshTableFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::refreshLogFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::refreshOutputFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::refreshTableFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::refreshLogFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::refreshOutputFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::refreshTableFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::refreshLogFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (isVisible() && selectable && selectable->getSimulationId() == m_nSimulationId)
        refreshLogFileParameters();
}

void CUnstructuredSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::on_m_pTableFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::on_m_pLogFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Output, item);
}

void CUnstructuredSolverDataDock::on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Table, item);
}

void CUnstructuredSolverDataDock::on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Log, item);
}

void CUnstructuredSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::on_m_pAddTableFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::on_m_pAddLogFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::removeSelectedEntries(CSolverFilePages::Page page)
{
    // A page's list table has the id 2 * page.
    SlotDeleteItem(m_pFilePages->page(page).files->selectedItems(), 2 * page);
}

void CUnstructuredSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    removeSelectedEntries(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::on_m_pRemoveTableFileB_clicked()
{
    removeSelectedEntries(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    removeSelectedEntries(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Output);
}

void CUnstructuredSolverDataDock::on_m_pAddTableParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Table);
}

void CUnstructuredSolverDataDock::on_m_pAddLogParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Log);
}

void CUnstructuredSolverDataDock::on_m_pOutputWriteIntervalE_valueChanged(int value)
{
    m_pFilePages->storeEntry(CSolverFilePages::Output, QStringLiteral("WriteInterval"), value, 200);
}

void CUnstructuredSolverDataDock::on_m_pOutputPositionStampCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Output, QStringLiteral("PositionStamp"), index, 1);
}

void CUnstructuredSolverDataDock::on_m_pOutputFileFormatCB_currentIndexChanged(int index)
{
    m_pFilePages->storeFileFormat(index);
}

void CUnstructuredSolverDataDock::on_m_pTableWriteIntervalE_valueChanged(int value)
{
    m_pFilePages->storeEntry(CSolverFilePages::Table, QStringLiteral("WriteInterval"), value, 200);
}

void CUnstructuredSolverDataDock::on_m_pTablePositionStampCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Table, QStringLiteral("PositionStamp"), index, 1);
}

void CUnstructuredSolverDataDock::on_m_pTableShapeCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Table, QStringLiteral("Shape"), index, 0);
}

void CUnstructuredSolverDataDock::on_m_pTableTypeCB_currentIndexChanged(int index)
{
    m_pFilePages->tableTypeChanged(index);
}

void CUnstructuredSolverDataDock::on_m_pBCNameE_textEdited()
{
    m_pFilePages->storeBCName();
}

void CUnstructuredSolverDataDock::on_m_pStartingPointXE_textEdited()
{
    m_pFilePages->storePoint(0);
}

void CUnstructuredSolverDataDock::on_m_pStartingPointYE_textEdited()
{
    m_pFilePages->storePoint(1);
}

void CUnstructuredSolverDataDock::on_m_pStartingPointZE_textEdited()
{
    m_pFilePages->storePoint(2);
}

void CUnstructuredSolverDataDock::on_m_pEndPointXE_textEdited()
{
    m_pFilePages->storePoint(3);
}

void CUnstructuredSolverDataDock::on_m_pEndPointYE_textEdited()
{
    m_pFilePages->storePoint(4);
}

void CUnstructuredSolverDataDock::on_m_pEndPointZE_textEdited()
{
    m_pFilePages->storePoint(5);
}

void CUnstructuredSolverDataDock::on_m_pLogWriteIntervalCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Log, QStringLiteral("WriteInterval"), index, 0);
}

void CUnstructuredSolverDataDock::on_m_pLogWriteToTerminalCB_currentIndexChanged(int index)
{
    m_pFilePages->storeWriteToScreen(index);
}
