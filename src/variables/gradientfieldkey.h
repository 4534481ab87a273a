// SGradientFieldKey names one cached gradient field: the simulation, item and
// time code whose grid and solutions it is computed from, and the variables
// of its components in component order.
#pragma once

#include <QHash>
#include <QVector>

struct SGradientFieldKey
{
    long long simulationId = -1;
    long long itemId = -1;
    double timeCode = -1.0;
    QVector<long long> componentIds;

    // A NaN time code never matches, not even itself.
    bool operator==(const SGradientFieldKey& other) const
    {
        return simulationId == other.simulationId && itemId == other.itemId && timeCode == other.timeCode
               && componentIds == other.componentIds;
    }
    bool operator!=(const SGradientFieldKey& other) const { return !(*this == other); }
};

uint qHash(const SGradientFieldKey& key, uint seed = 0);

// The key of a velocity gradient: the component ids that are not -1, in order.
SGradientFieldKey makeVelocityGradientKey(long long simulationId, long long itemId, double timeCode,
                                          long long velocityX, long long velocityY, long long velocityZ);
