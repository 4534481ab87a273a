// CSelkaModule is the module of the unstructured solver Selka: the solver
// module base filled in with Selka's documents, vocabulary, docks and
// instruction file, its commands forwarded to the Selka document; its Start
// Run opens CSelkaRunDialog and starts the document's run.
#pragma once

#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredsolvermodule.h"

class CSelkaSolverDataDock;

class CSelkaModule : public CUnstructuredSolverModule
{
    Q_OBJECT

public:
    CSelkaModule();

    ISimulation* createSimulationInstance() const override;
    void extractModuleData() override;
    // The block dock, the boundary-condition dock, then the solver dock.
    void initializeDockWidgets() override;

    QString getInstructionFileName() const override { return CSelkaSimulation::instructionFile(); }
    bool showRunDialog(qint64 simulationId) override;
    void showSolverDock(qint64 simulationId) override;

    CSelkaSolverDataDock* getSolverDock() const { return m_pSolverDock; }

private:
    CSelkaSolverDataDock* m_pSolverDock = nullptr;
};
