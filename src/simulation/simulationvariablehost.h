// CSimulationVariableHost gives the variables what they need of this layer:
// the registered simulations and their identification, the time a view shows,
// the drawables that show a variable, the views to redraw, the items of a
// simulation and the solutions of a variable from the solution registry.
// The simulation registry installs it with setVariableHost when it is made.
#pragma once

#include "variables/variablehost.h"

class CSimulationVariableHost : public IVariableHost
{
public:
    CSimulationVariableHost();
    ~CSimulationVariableHost() override;

    bool hasSimulation(long long simulationId) const override;
    QByteArray simulationIdentification(long long simulationId) const override;
    bool isMatchSimulationIdentification(long long simulationId, const QByteArray& bytes) const override;
    double simulationTimeCode(long long viewId, long long simulationId, bool force) const override;
    QVector<long long> updateVariableDrawables(long long variableId) override;
    QVector<long long> clearVariableDrawableUsage(long long variableId) override;
    void refreshViews(long long simulationId) override;
    QVector<long long> getItemIdList(long long simulationId) const override;
    bool getItemGrid(long long simulationId, long long itemId, int& gridType, IVector3D& dimension) const override;
    ISolution* getSolution(long long variableId, long long simulationId, long long itemId, double timeCode,
                           const IVector3D& corner1, const IVector3D& corner2) override;
    bool hasSolution(long long variableId, long long simulationId) const override;
    void invalidateGradientFields(const QVector<long long>& variableIds) override;
};

CSimulationVariableHost* SimulationVariableHost();
