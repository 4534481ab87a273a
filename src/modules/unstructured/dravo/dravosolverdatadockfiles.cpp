// The Output, Table and Log pages of the Dravo solver dock: the file lists,
// the Data tab of the current entry and its chosen parameters, on the file
// page logic that the unstructured solver docks share.
#include "modules/unstructured/dravo/dravosolverdatadock.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/dravo/dravoscopedialog.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "modules/unstructured/common/internal/solverfilepagesform.h"
#include "modules/unstructured/common/solverfilepages.h"
#include "simulation/selectable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

void CDravoSolverDataDock::initializeFilePages()
{
    m_pFilePages = std::make_unique<CSolverFilePages>(CDravoScopeDialog::scopeTable(), m_bUpdating, m_nSimulationId,
                                                      [] { return new CDravoScopeDialog(nullptr); });
    solverfilepagesform::bind(*m_pFilePages, m_pUi.get(), "CDravoSolverDataDock", getDravoFileFormatValueList(),
                              getDravoTableTypeValueList());
}

void CDravoSolverDataDock::refreshOutputFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Output);
}

void CDravoSolverDataDock::refreshTableFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Table);
}

void CDravoSolverDataDock::refreshLogFileList()
{
    m_pFilePages->refreshList(CSolverFilePages::Log);
}

void CDravoSolverDataDock::refreshOutputFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Output);
}

void CDravoSolverDataDock::refreshTableFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Table);
}

void CDravoSolverDataDock::refreshLogFileData()
{
    m_pFilePages->refreshData(CSolverFilePages::Log);
}

void CDravoSolverDataDock::refreshOutputFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Output);
}

void CDravoSolverDataDock::refreshTableFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Table);
}

void CDravoSolverDataDock::refreshLogFileParameters()
{
    m_pFilePages->refreshParameters(CSolverFilePages::Log);
}

void CDravoSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 kind)
{
    if (kind != DravoTable_AblationFiles) {
        m_pFilePages->deleteItems(items, kind);
        return;
    }
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Each emptied cell stores its row through the table's change handler.
    simulation->startAction();
    for (QTableWidgetItem* item : items)
        if (item)
            item->setText(QString());
    simulation->endAction(false);
}

void CDravoSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (isVisible() && selectable && selectable->getSimulationId() == m_nSimulationId)
        refreshLogFileParameters();
}

void CDravoSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Output);
}

void CDravoSolverDataDock::on_m_pTableFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Table);
}

void CDravoSolverDataDock::on_m_pLogFilesTable_itemSelectionChanged()
{
    m_pFilePages->selectionChanged(CSolverFilePages::Log);
}

void CDravoSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Output, item);
}

void CDravoSolverDataDock::on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Table, item);
}

void CDravoSolverDataDock::on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item)
{
    m_pFilePages->renameEntry(CSolverFilePages::Log, item);
}

void CDravoSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Output);
}

void CDravoSolverDataDock::on_m_pAddTableFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Table);
}

void CDravoSolverDataDock::on_m_pAddLogFileB_clicked()
{
    m_pFilePages->addEntry(CSolverFilePages::Log);
}

void CDravoSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pOutputFilesTable->selectedItems(), DravoTable_OutputFiles);
}

void CDravoSolverDataDock::on_m_pRemoveTableFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pTableFilesTable->selectedItems(), DravoTable_TableFiles);
}

void CDravoSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pLogFilesTable->selectedItems(), DravoTable_LogFiles);
}

void CDravoSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Output);
}

void CDravoSolverDataDock::on_m_pAddTableParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Table);
}

void CDravoSolverDataDock::on_m_pAddLogParameterB_clicked()
{
    m_pFilePages->chooseParameters(CSolverFilePages::Log);
}

void CDravoSolverDataDock::on_m_pOutputWriteIntervalE_valueChanged(int value)
{
    m_pFilePages->storeEntry(CSolverFilePages::Output, QStringLiteral("WriteInterval"), value, 200);
}

void CDravoSolverDataDock::on_m_pOutputPositionStampCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Output, QStringLiteral("PositionStamp"), index, 1);
}

void CDravoSolverDataDock::on_m_pOutputFileFormatCB_currentIndexChanged(int index)
{
    m_pFilePages->storeFileFormat(index);
}

void CDravoSolverDataDock::on_m_pTableWriteIntervalE_valueChanged(int value)
{
    m_pFilePages->storeEntry(CSolverFilePages::Table, QStringLiteral("WriteInterval"), value, 200);
}

void CDravoSolverDataDock::on_m_pTablePositionStampCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Table, QStringLiteral("PositionStamp"), index, 1);
}

void CDravoSolverDataDock::on_m_pTableShapeCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Table, QStringLiteral("Shape"), index, 0);
}

void CDravoSolverDataDock::on_m_pTableTypeCB_currentIndexChanged(int index)
{
    m_pFilePages->tableTypeChanged(index);
}

void CDravoSolverDataDock::on_m_pBCNameE_textEdited()
{
    m_pFilePages->storeBCName();
}

void CDravoSolverDataDock::on_m_pStartingPointXE_textEdited()
{
    m_pFilePages->storePoint(0);
}

void CDravoSolverDataDock::on_m_pStartingPointYE_textEdited()
{
    m_pFilePages->storePoint(1);
}

void CDravoSolverDataDock::on_m_pStartingPointZE_textEdited()
{
    m_pFilePages->storePoint(2);
}

void CDravoSolverDataDock::on_m_pEndPointXE_textEdited()
{
    m_pFilePages->storePoint(3);
}

void CDravoSolverDataDock::on_m_pEndPointYE_textEdited()
{
    m_pFilePages->storePoint(4);
}

void CDravoSolverDataDock::on_m_pEndPointZE_textEdited()
{
    m_pFilePages->storePoint(5);
}

void CDravoSolverDataDock::on_m_pLogWriteIntervalCB_currentIndexChanged(int index)
{
    m_pFilePages->storeIndex(CSolverFilePages::Log, QStringLiteral("WriteInterval"), index, 0);
}

void CDravoSolverDataDock::on_m_pLogWriteToTerminalCB_currentIndexChanged(int index)
{
    m_pFilePages->storeWriteToScreen(index);
}
