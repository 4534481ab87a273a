// SGradientFieldKey names one cached gradient field: the simulation, item and
// time code whose grid and solutions it is computed from, the variables of
// its components in component order, and whether the field's derivatives
// are kept or only one quantity derived from them (a velocity-gradient
// quantity, GradientScalarKind_e).
#pragma once

#include <QHash>
#include <QVector>

struct SGradientFieldKey
{
    long long simulationId = -1;
    long long itemId = -1;
    double timeCode = -1.0;
    QVector<long long> componentIds;
    // The quantity kept instead of the derivatives; -1 keeps the derivatives.
    qint32 quantity = -1;

    bool keepsDerivatives() const { return quantity < 0; }

    // A NaN time code never matches, not even itself.
    bool operator==(const SGradientFieldKey& other) const
    {
        return simulationId == other.simulationId && itemId == other.itemId && timeCode == other.timeCode
               && componentIds == other.componentIds && quantity == other.quantity;
    }
    bool operator!=(const SGradientFieldKey& other) const { return !(*this == other); }
};

uint qHash(const SGradientFieldKey& key, uint seed = 0);

// The key of a velocity gradient: the component ids that are not -1, in order.
SGradientFieldKey makeVelocityGradientKey(long long simulationId, long long itemId, double timeCode,
                                          long long velocityX, long long velocityY, long long velocityZ);
// The key of one quantity of that velocity gradient, kept without the derivatives.
SGradientFieldKey makeGradientQuantityKey(long long simulationId, long long itemId, double timeCode,
                                          long long velocityX, long long velocityY, long long velocityZ,
                                          qint32 quantity);
