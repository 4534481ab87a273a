// CDravoModule is the module of the unstructured solver Dravo: the solver
// module base filled in with Dravo's documents, vocabulary, docks and
// instruction file, its commands forwarded to the Dravo document; its Start
// Run opens CDravoRunDialog and starts the document's run.
#pragma once

#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/common/unstructuredsolvermodule.h"

class CDravoSolverDataDock;

class CDravoModule : public CUnstructuredSolverModule
{
    Q_OBJECT

public:
    CDravoModule();

    ISimulation* createSimulationInstance() const override;
    void extractModuleData() override;
    // The block dock, the boundary-condition dock, then the solver dock.
    void initializeDockWidgets() override;
    // Create Coordinate Surface only for an analysed run.
    void onShowWidgets(ISimulation* simulation) override;

    QString getInstructionFileName() const override { return CDravoSimulation::instructionFile(); }
    bool showRunDialog(qint64 simulationId) override;
    void showSolverDock(qint64 simulationId) override;

    CDravoSolverDataDock* getSolverDock() const { return m_pSolverDock; }

private:
    CDravoSolverDataDock* m_pSolverDock = nullptr;
};
