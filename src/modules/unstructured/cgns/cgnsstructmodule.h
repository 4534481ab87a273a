// CCgnsStructModule is the module of structured CGNS cases, the Plot3D module
// under its own type and name. It keeps the Plot3D module's actions, menus,
// toolbar and masks without the Surfaces category, the Surface create action
// and the Plot3D and FieldView file actions, names the boundary surfaces
// "Boundary Conditions", adds a Convergence History category for cases with
// histories, and saves, opens and analyses no simulation itself.
#pragma once

#include "modules/plot3d/plot3dmodule.h"

class CCgnsStructModule : public CPlot3DModule
{
    Q_OBJECT

public:
    CCgnsStructModule();

    void initializeData() override;
    void hideWidgets() override;
    void showWidgets(qint64 simulationId) override;
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    bool canAnalyzeSimulation() const override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;

    QAction* getConvergenceHistoryAction() const { return m_pConvergenceHistoryA; }

private:
    // The simulation is this module's and its case has convergence histories.
    bool showsConvergence(qint64 simulationId) const;
    void hideSurfaceAction();

    QAction* m_pConvergenceHistoryA = nullptr;
};
