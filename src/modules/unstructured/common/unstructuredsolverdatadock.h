// CUnstructuredSolverDataDock is the base of the Selka and Dravo solver
// docks: it binds a case by id and runs their Output, Table and Log pages
// (the file lists, the Data tab of the current entry and its chosen
// parameters) on the shared file page logic. The solver's dock builds its
// own form, hands the pages' widgets over and fills in its other pages.
#pragma once

#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"
#include "modules/unstructured/common/solverfilepages.h"

#include <QList>

#include <memory>

class ISelectable;
class QTableWidgetItem;

class CUnstructuredSolverDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CUnstructuredSolverDataDock(QWidget* parent);
    ~CUnstructuredSolverDataDock() override;

    // Binds the dock to a case of its solver (-1: none) and refills it for a
    // new id. Does nothing while the dock is hidden; hides it, keeping the
    // binding, for an id that names no case of its solver.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Shows every setting of the bound case in its editor, writing nothing.
    virtual void updateData() = 0;
    // Shows the dock and has the main window hide the others.
    void showSolver();

public slots:
    // A delete request from one of the dock's tables (the table's id tells
    // which); the file pages handle it.
    virtual void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    // The output, table and log lists from the settings; each selects its
    // first entry and fills its tabs.
    void refreshOutputFileList();
    void refreshTableFileList();
    void refreshLogFileList();
    // The Data tab of the current entry, filled under m_bUpdating.
    void refreshOutputFileData();
    void refreshTableFileData();
    void refreshLogFileData();
    // The chosen parameters of the current entry.
    void refreshOutputFileParameters();
    void refreshTableFileParameters();
    void refreshLogFileParameters();
    // A deleted selectable of the bound case refreshes the log parameters of
    // a visible dock.
    void SlotSelectableDeleted(ISelectable* selectable) override;

private slots:
    // Unbinds and hides.
    void on_m_pCloseB_clicked();
    // The file pages' editors, connected by name.
    void on_m_pOutputFilesTable_itemSelectionChanged();
    void on_m_pTableFilesTable_itemSelectionChanged();
    void on_m_pLogFilesTable_itemSelectionChanged();
    void on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pAddOutputFileB_clicked();
    void on_m_pAddTableFileB_clicked();
    void on_m_pAddLogFileB_clicked();
    void on_m_pRemoveOutputFileB_clicked();
    void on_m_pRemoveTableFileB_clicked();
    void on_m_pRemoveLogFileB_clicked();
    void on_m_pAddOutputParameterB_clicked();
    void on_m_pAddTableParameterB_clicked();
    void on_m_pAddLogParameterB_clicked();
    void on_m_pOutputWriteIntervalE_valueChanged(int value);
    void on_m_pOutputPositionStampCB_currentIndexChanged(int index);
    void on_m_pOutputFileFormatCB_currentIndexChanged(int index);
    void on_m_pTableWriteIntervalE_valueChanged(int value);
    void on_m_pTablePositionStampCB_currentIndexChanged(int index);
    void on_m_pTableShapeCB_currentIndexChanged(int index);
    void on_m_pTableTypeCB_currentIndexChanged(int index);
    void on_m_pBCNameE_textEdited();
    void on_m_pStartingPointXE_textEdited();
    void on_m_pStartingPointYE_textEdited();
    void on_m_pStartingPointZE_textEdited();
    void on_m_pEndPointXE_textEdited();
    void on_m_pEndPointYE_textEdited();
    void on_m_pEndPointZE_textEdited();
    void on_m_pLogWriteIntervalCB_currentIndexChanged(int index);
    void on_m_pLogWriteToTerminalCB_currentIndexChanged(int index);

protected:
    // The module type of the solver's cases.
    virtual qint64 solverModuleType() const = 0;

    qint64 m_nSimulationId = -1;
    bool m_bUpdating = false;
    // Made by the solver's dock on its scope table and bound to its form.
    std::unique_ptr<CSolverFilePages> m_pFilePages;

private:
    // The page's selected entries removed through SlotDeleteItem.
    void removeSelectedEntries(CSolverFilePages::Page page);
};
