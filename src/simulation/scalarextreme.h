// SScalarExtreme is the answer of a selectable's extreme search for one
// variable: the smallest and largest value found, where they lie and which
// selectable's data gave each. It found something exactly when the minimum
// is not greater than the maximum.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QtGlobal>

struct SScalarExtreme
{
    SScalarExtreme() = default;
    // The initial record of the selectable with the given id.
    explicit SScalarExtreme(qint64 ownerId) : minimumOwnerId(ownerId), maximumOwnerId(ownerId) {}

    bool isFound() const { return minimumValue <= maximumValue; }

    double minimumValue = 1.7976931348623157e308;
    double maximumValue = -1.7976931348623157e308;
    DVector3D minimumPosition{0, 0, 0};
    DVector3D maximumPosition{0, 0, 0};
    IVector3D minimumIJK{0, 0, 0};
    IVector3D maximumIJK{0, 0, 0};
    // Node indices of unstructured data, -1 otherwise.
    qint64 minimumNodeIndex = -1;
    qint64 maximumNodeIndex = -1;
    qint64 minimumOwnerId = -1;
    qint64 maximumOwnerId = -1;
};
