// CSolverDataDock: construction and destruction of the solver settings dock.
#include "modules/nubra/solverdatadock.h"

#include "core/preferences.h"
#include "modules/nubra/ui_solverdatadock.h"
#include "simulation/simulationmanager.h"

#include <memory>

CSolverDataDock::CSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    // The form object is released if building the form throws; the widgets
    // already made are children of the dock and go with it.
    auto form = std::make_unique<Ui_CSolverDataDock>();
    form->setupUi(this);
    ui = form.release();
    try {
        Preferences()->updateFont(this, false);
        initializeData();
    } catch (...) {
        delete ui;
        ui = nullptr;
        throw;
    }
}

CSolverDataDock::~CSolverDataDock()
{
    delete ui;
}

void CSolverDataDock::initializeData()
{
}

void CSolverDataDock::handleMimeData(qint64 nId, const QMimeData* pMimeData)
{
    Q_UNUSED(nId);
    Q_UNUSED(pMimeData);
}

void CSolverDataDock::setSimulationId(qint64 simulationId)
{
    if (simulationId == -1 || !SimulationManager()->getSimulation(simulationId)) {
        m_nSimulationId = -1;
        hide();
        return;
    }
    m_nSimulationId = simulationId;
    initializeData();
}

void CSolverDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CSolverDataDock::setBatchMode()
{
    setIsBatchMode(true);
}
