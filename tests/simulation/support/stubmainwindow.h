// A main window for tests: a widget that answers every request of the widget
// registry with nothing, but for a delete of the selection, which it carries
// out. Tests derive from it and override what they watch.
#pragma once

#include "simulation/mainwindowbridge.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QWidget>

class CStubMainWindow : public QWidget, public IMainWindowBridge
{
public:
    void refreshView(qint64, bool, bool) const override {}
    void refreshUndoRedoActions() override {}
    void startExit() override {}
    void setBlockViewDrawing(qint64, bool) const override {}
    void zoomViewToFit(qint64) override {}
    void zoomViewToSimulationMask(qint64, qint64, qint64) override {}
    qint64 getActiveViewId() const override { return -1; }
    qint64 getActiveSimulationId(qint64) const override { return -1; }
    void refreshDockWidgets() override {}
    // The one request carried out, as the window carries it out: the
    // simulation's delete in one editing step.
    void deleteSelection(qint64 viewId, qint64 simulationId) override
    {
        ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        if (!simulation)
            return;
        simulation->startAction();
        simulation->deleteSelected(viewId);
        if ((simulation = SimulationManager()->getSimulation(simulationId)))
            simulation->endAction(false);
    }
    void SlotTerminalRun() override {}
    void SlotOpenSimulation(QString) override {}
    void SlotActiveSimulationChanged() override {}
    void SlotUpdatePreferences() override {}
    void SlotShowAnalyzeWindow(bool) override {}
    void setStatusbarText(QString) override {}
    void setActivePaneMouseMode(OglMouseMode_e) override {}
    bool getViewCamera(qint64, SCamera&, DVector3D&) const override { return false; }
    bool setViewCamera(qint64, const SCamera&, const DVector3D&) override { return false; }
    bool saveViewToJson(qint64, QJsonObject&) const override { return false; }
    bool loadViewFromJson(qint64, const QJsonObject&) override { return false; }
    bool loadViewCameraBytes(qint64, const QByteArray&) override { return false; }
};
