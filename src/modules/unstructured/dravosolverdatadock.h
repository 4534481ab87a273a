// CDravoSolverDataDock is the dock in which the user edits the solver settings
// of a Dravo case; the Dravo module shows it bound to the active simulation.
#pragma once

#include "docks/dockwidget.h"

class CDravoSolverDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the dock, hidden until shown; it edits nothing yet.
    explicit CDravoSolverDataDock(QWidget* parent);
    ~CDravoSolverDataDock() override;

    // Binds the dock to a simulation (-1: none).
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }

private:
    qint64 m_nSimulationId = -1;
};
