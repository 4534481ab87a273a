// What variables need of the simulation layer above them (the simulation
// registry, views, drawables, solutions and gradient fields); the simulation
// layer installs an implementation with setVariableHost. Without a host,
// variables see no simulations, no drawables and no solutions.
#pragma once

#include "core/ivector3d.h"

#include <QByteArray>
#include <QVector>

class ISolution;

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

    // The ids of all items of a registered simulation; empty for an
    // unregistered one.
    virtual QVector<long long> getItemIdList(long long simulationId) const = 0;
    // The grid kind of an item (its "#GridType": 0 none, 1 structured,
    // 2 unstructured) and its IJK block dimensions; false when the simulation
    // or the item is missing.
    virtual bool getItemGrid(long long simulationId, long long itemId, int& gridType,
                             IVector3D& dimension) const = 0;
    // The solution of a variable for an item at a time code over an IJK range,
    // with one use taken (the caller gives it back with Dispose); null when
    // there is none.
    virtual ISolution* getSolution(long long variableId, long long simulationId, long long itemId,
                                   double timeCode, const IVector3D& corner1, const IVector3D& corner2) = 0;
    // Whether the solution registry holds a solution of the variable.
    virtual bool hasSolution(long long variableId, long long simulationId) const = 0;
    // Forgets the cached gradient fields computed from these variables.
    virtual void invalidateGradientFields(const QVector<long long>& variableIds) = 0;
};

void setVariableHost(IVariableHost* host);
IVariableHost* variableHost();
