// CCgnsUnstructModule is the module of unstructured CGNS cases: the
// unstructured module base with the Selka vocabulary, no solver actions or
// run control, and a Convergence History category (mask 32) shown for cases
// with histories. CGNS analyses are not saved, opened or started here; the
// "CGNS" module creates them.
#pragma once

#include "modules/unstructured/common/unstructuredmodule.h"

class CCgnsUnstructModule : public CUnstructuredModule
{
    Q_OBJECT

public:
    CCgnsUnstructModule();

    bool canStartNewSimulation() const override;
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    bool canAnalyzeSimulation() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;

    QAction* getConvergenceHistoryAction() const { return m_pConvergenceHistoryA; }

    // The unstructured module's operations for a CGNS case, a Selka document
    // of this module's type (cgnsunstructmoduleoperations.cpp).
    ISimulation* createSimulationInstance() const override;
    void setSimulationOpenMode(ISimulation* simulation, qint64 mode) const override;
    qint64 getSimulationOpenMode(ISimulation* simulation) const override;
    qint64 getEditOpenMode() const override { return 0; }
    qint64 getFullAnalysisOpenMode() const override { return 2; }
    double getFileVersion() const override { return 1.0; }
    double getDispVersion() const override { return 1.0; }
    void simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive) override;
    void simImportCgns(ISimulation* simulation) override;
    bool simLoadAnalyze(ISimulation* simulation) const override;
    void simLoadAdditionalTransient(ISimulation* simulation) const override;
    bool simImportFvlayoutRoot(ISimulation* simulation) const override;
    qint64 getMaskUnsBlock() const override { return 1; }
    qint64 getMaskBC() const override { return 2; }
    qint64 getMaskCoordinateSurface() const override { return 4; }
    qint64 getMaskISOSurface() const override { return 8; }
    qint64 getMaskExtreme() const override { return 16; }
    qint64 getMaskStreamline() const override { return 64; }
    qint64 getItemTypeUnsBlock() const override { return 0; }

protected:
    void extractModuleData() override;
    // A block dock and a boundary-condition dock, as the Selka module's.
    void initializeDockWidgets() override;
    void onInitializeData() override;
    // The Selka reload, then the case's histories read again and the
    // streamlines scheduled for re-integration.
    void simRefreshAnalyze(ISimulation* simulation) const override;

private:
    bool showsConvergence(qint64 simulationId) const;

    QAction* m_pConvergenceHistoryA = nullptr;
};
