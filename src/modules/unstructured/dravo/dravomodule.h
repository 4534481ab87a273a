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
    void setSimulationOpenMode(ISimulation* simulation, qint64 mode) const override;
    qint64 getSimulationOpenMode(ISimulation* simulation) const override;
    qint64 getEditOpenMode() const override { return 0; }
    qint64 getFullAnalysisOpenMode() const override { return 2; }
    double getFileVersion() const override { return 1.0; }
    double getDispVersion() const override { return 1.0; }
    void extractModuleData() override;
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
    // Create Coordinate Surface only for an analysed run.
    void onShowWidgets(ISimulation* simulation) override;

    QString getInstructionFileName() const override { return CDravoSimulation::instructionFile(); }
    bool showRunDialog(qint64 simulationId) override;
    void showSolverDock(qint64 simulationId) override;
    void simImportStarCD(ISimulation* simulation) override;
    void simExportInputFile(ISimulation* simulation, QString path) override;
    bool simStartRun(ISimulation* simulation) override;
    qint64 getMaskLog() const override { return 32; }
    qint64 getItemTypeLog() const override { return 1; }

    CDravoSolverDataDock* getSolverDock() const { return m_pSolverDock; }

private:
    CDravoSolverDataDock* m_pSolverDock = nullptr;
};
