// CCgnsModule is the entry for CGNS data: the main window lists it under
// Analyze; it asks for a folder, decides whether the case there is structured
// or unstructured, creates, imports and shows the CGNS simulation of that
// kind, which from then on belongs to the "CGNS Structured" or "CGNS
// Unstructured" module. It has no categories, actions or docks of its own.
#pragma once

#include "model/taskstatus.h"
#include "modules/base/windowmodule.h"
#include "simulation/simulationmanager.h"

#include <QObject>

class CCgnsStructSimulation;
class IGrid;
class ISimulation;

class CCgnsModule : public QObject, public CWindowModule
{
    Q_OBJECT

public:
    CCgnsModule();

    void showWidgets(qint64 simulationId) override;
    bool canAnalyzeSimulation() const override;
    // Opens the folder (asks for one when the path is empty) as a CGNS
    // analysis in the view (-1: the active view); the new simulation's id or -1.
    qint64 startAnalyzeSimulation(QString path, qint64 viewId) const override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

private:
    qint64 analyzeUnstructured(const QString& folder, qint64 viewId) const;
    // Reads the grids of the case's blocks from the file on a pool thread
    // under a busy window; TASK_ABORTED when the user cancelled.
    TaskStatus_e loadGrids(CCgnsStructSimulation* simulation, const QString& file,
                           CSimulationManager::CLoadScope& loading) const;
    // The same for the blocks of an unstructured case read from the folder.
    TaskStatus_e loadUnstructuredGrids(ISimulation* simulation, const QString& folder,
                                       CSimulationManager::CLoadScope& loading) const;
    // Reads the grids on a pool thread under a busy window that names the
    // file; a close of the case's tab meanwhile cancels the read.
    TaskStatus_e runGridLoad(const QVector<IGrid*>& grids, const QString& name,
                             CSimulationManager::CLoadScope& loading) const;
    qint64 analyzeStructured(const QString& file, qint64 viewId) const;
    // Shows the new simulation, offers a structured case's display files and
    // zooms to fit unless one was loaded; the id.
    qint64 finishAnalysis(ISimulation* simulation, bool structured) const;
};
