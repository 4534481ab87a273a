// CDravoSimulation is the case document of the unstructured solver Dravo:
// blocks (CDravoUnsBlock) and log items (CDravoLogItem) with the solver
// settings (CDravoSolver).
#pragma once

#include "modules/unstructured/dravosolver.h"
#include "modules/unstructured/unstructuredsimulation.h"

class CDravoSimulation : public CUnstructuredSimulation
{
public:
    CDravoSimulation();
    ~CDravoSimulation() override;

    CUnstructuredSolverSettings& getSolverSettings() override;
    const CUnstructuredSolverSettings& getSolverSettings() const override;
    CDravoSolver& getDravoSolver();

protected:
    CItem* newBlock() const override;
    CItem* newLogItem() const override;
    QString importNameSuffix() const override;

private:
    CDravoSolver m_solver;
};
