// CTerminalDockWidget shows what the solver process of one simulation writes
// to its standard output. This is its least form: the place at the bottom,
// the binding to a simulation and the window's requests it ignores.
#pragma once

#include "docks/dockwidget.h"

class CTerminalDockWidget : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTerminalDockWidget(QWidget* parent = nullptr);
    // Never hides through the window's requests; only the user closes it.
    void hideDock() override;
    // Follows the active simulation while open.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    void showTerminal();

private:
    qint64 m_nSimulationId = -1;
};
