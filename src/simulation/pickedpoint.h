// SPickedPoint is how a point picked for a time history reads the surface
// it lies on: the surface nodes it blends with their weights, or on a
// coordinate surface the cut point it was matched to, on one grid edge.
#pragma once

#include "core/ivector3d.h"

#include <QVector>

struct SPickedPoint
{
    // Position in the surface node list of the nearest node, -1 for none.
    qint64 nearestNode = -1;
    // The interpolation nodes (positions in the surface node list) and
    // their weights, which add up to 1.
    QVector<qint64> nodeIndices;
    QVector<double> weights;
    // On one node (weights [1.0]), or matched to a coordinate surface's cut point.
    bool exact = false;
    // Coordinate surface: the cut (cloud) and the point of it that matched,
    // the two grid nodes of the cut edge (the node index of an unstructured
    // grid in I) and the weight of the first.
    qint64 subjectIndex = -1;
    qint64 pointIndex = -1;
    IVector3D firstNode;
    IVector3D secondNode;
    double factor = 0.0;
};
