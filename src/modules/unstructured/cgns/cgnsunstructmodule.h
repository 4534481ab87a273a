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

    // A Selka document of this module's type.
    ISimulation* createSimulationInstance() const override;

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
