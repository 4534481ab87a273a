// CSolverDataDock is the dock in which the user edits the simulation-wide
// settings of a Nubra case: execution defaults, flow condition, schemes,
// physics models, steps, cutoffs, CFL schedules, output, log, reference
// values and chimera options, on the thirteen pages of one form.
#pragma once

#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include <QVector>

class Ui_CSolverDataDock;

class CSolverDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    // Builds the form, gives every widget the application font and brings
    // the dock to its start-up state.
    explicit CSolverDataDock(QWidget* parent);
    ~CSolverDataDock() override;

    // The start-up state of the form's controls.
    void initializeData();
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    // Binds the dock to the simulation and refreshes it; hides it when the
    // registry holds no simulation of that id. The view id is not used.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    qint64 getSimulationId() const { return m_nSimulationId; }
    // The form shown alone from the command line.
    void setBatchMode();

protected:
    Ui_CSolverDataDock* ui = nullptr;
    // The bound simulation; -1 for none.
    qint64 m_nSimulationId = -1;
    // The component indices that the current reaction file names.
    QVector<qint64> m_vValidComponentList;
};
