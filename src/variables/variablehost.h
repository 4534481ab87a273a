// What variables need of the simulation layer above them (the simulation
// registry, views, drawables, solutions and gradient fields); the simulation
// layer installs an implementation with setVariableHost. Without a host,
// variables see no simulations, no drawables and no solutions.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QVector>

class IVariable;

class IVariableHost
{
public:
    virtual ~IVariableHost() = default;

    // Whether a simulation of that id is registered.
    virtual bool hasSimulation(long long simulationId) const = 0;
    // The registered simulation's own identification bytes and their test;
    // an unregistered simulation gives empty bytes and never matches.
    virtual QByteArray simulationIdentification(long long simulationId) const = 0;
    virtual bool isMatchSimulationIdentification(long long simulationId, const QByteArray& bytes) const = 0;
    // The time code a view shows for a simulation (-1: none).
    virtual double simulationTimeCode(long long viewId, long long simulationId, bool force) const = 0;

    // Marks the variable-dependent arrays of every drawable showing the
    // variable stale; returns the simulation ids of those drawables.
    virtual QVector<long long> updateVariableDrawables(long long variableId) = 0;
    // Resets every scalar, vector and threshold variable of drawables equal to
    // the id to -1; returns the simulation ids of the drawables touched.
    virtual QVector<long long> clearVariableDrawableUsage(long long variableId) = 0;
    // Redraws the views of a simulation without rebuilding drawables.
    virtual void refreshViews(long long simulationId) = 0;

    // The value range of a variable over items of a simulation at a time code
    // (empty pair when nothing can be read).
    virtual QPointF computeVariableRange(const IVariable* variable, long long simulationId,
                                         long long itemId, double timeCode) = 0;
    // Whether the solution registry holds a solution of the variable.
    virtual bool hasSolution(long long variableId, long long simulationId) const = 0;
    // Forgets the cached gradient fields computed from these variables.
    virtual void invalidateGradientFields(const QVector<long long>& variableIds) = 0;
};

void setVariableHost(IVariableHost* host);
IVariableHost* variableHost();
