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
    // Builds the form (or, while the window starts, only the dock's frame:
    // the form follows on first need), gives every widget the application
    // font and brings the dock to its start-up state.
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
    // Refills every widget from the bound simulation; empties the lists and
    // disables the pages when there is none.
    void updateData();
    // Empties the list-like widgets.
    void clearData();
    // Shows the dock and hides every other dock.
    void showSolver();
    // Hides (true) or shows (false) the widgets of the NEQ CFL ramp.
    void hideVyreData(bool hide);
    // The form shown alone from the command line.
    void setBatchMode();
    // Takes a point picked in a 3D view as the reference point; no undo step.
    void handleMouseClick(DVector3D point, IVector3D index) override;

public slots:
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotRefreshScopeNames();
    void SlotRefreshAll();
    void on_m_pCloseB_clicked();

protected:
    // Hides the page and takes it out of the tool box.
    void hideWidget(QWidget* page);
    void createWidgets() override;

    CDockForm<Ui_CSolverDataDock> ui{this};
    // The bound simulation; -1 for none.
    qint64 m_nSimulationId = -1;
    // Set while the dock writes its widgets, so that their change signals do
    // not turn into edits.
    bool m_bRefresh = false;
    // The component indices that the current reaction file names.
    QVector<qint64> m_vValidComponentList;
};
