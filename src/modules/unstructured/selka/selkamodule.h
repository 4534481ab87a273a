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
    void setSimulationOpenMode(ISimulation* simulation, qint64 mode) const override;
    qint64 getSimulationOpenMode(ISimulation* simulation) const override;
    qint64 getEditOpenMode() const override { return 0; }
    qint64 getFullAnalysisOpenMode() const override { return 2; }
    double getFileVersion() const override { return 1.0; }
    double getDispVersion() const override { return 1.0; }
    void extractModuleData() override;
    // The block dock, the boundary-condition dock, then the solver dock.
    void initializeDockWidgets() override;
    void simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simImportCgns(ISimulation* simulation) override;
    bool simLoadAnalyze(ISimulation* simulation) const override;
    void simRefreshAnalyze(ISimulation* simulation) const override;
    void simLoadAdditionalTransient(ISimulation* simulation) const override;
    bool simImportFvlayoutRoot(ISimulation* simulation) const override;
    qint64 getMaskUnsBlock() const override { return 1; }
    qint64 getMaskBC() const override { return 2; }
    qint64 getMaskCoordinateSurface() const override { return 4; }
    qint64 getMaskISOSurface() const override { return 8; }
    qint64 getMaskExtreme() const override { return 16; }
    qint64 getMaskStreamline() const override { return 64; }
    qint64 getItemTypeUnsBlock() const override { return 0; }

    QString getInstructionFileName() const override { return CSelkaSimulation::instructionFile(); }
    bool showRunDialog(qint64 simulationId) override;
    void showSolverDock(qint64 simulationId) override;
    void simImportStarCD(ISimulation* simulation) override;
    void simExportInputFile(ISimulation* simulation, QString path) override;
    bool simStartRun(ISimulation* simulation) override;
    qint64 getMaskLog() const override { return 32; }
    qint64 getItemTypeLog() const override { return 1; }

    CSelkaSolverDataDock* getSolverDock() const { return m_pSolverDock; }

private:
    CSelkaSolverDataDock* m_pSolverDock = nullptr;
};
