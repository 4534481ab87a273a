// A main window for tests: a widget that answers every request of the widget
// registry with nothing. Tests derive from it and override what they watch.
#pragma once

#include "simulation/mainwindowbridge.h"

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
