// The records with which the solution points filter keeps where its samples
// lie: the triangles of the sampled surface, where each sample was located
// on them, inverse-distance weights of nearby vertices, and the points of a
// boundary surface's cut by a plane, each on one edge between two grid nodes.
#pragma once

#include "core/dvector3d.h"

#include <QtGlobal>

// A triangle of the sampled surface: indices into its vertices, and for a
// coordinate surface the number of the cut it belongs to (-1 otherwise).
struct SSampleTriangle
{
    qint64 i0 = -1;
    qint64 i1 = -1;
    qint64 i2 = -1;
    qint64 part = -1;
};

// Where a sample lies on the surface: the triangle (-1: none) and the
// weights of its vertices i1, i2 and i0.
struct SSampleLocation
{
    qint64 triangle = -1;
    double w1 = 0.0;
    double w2 = 0.0;
    double w0 = 0.0;
    bool located = false;
};

// One vertex of a sample's inverse-distance stencil.
struct SSampleWeight
{
    qint64 vertex = -1;
    double weight = 0.0;
};

// A point where a plane crosses a surface edge: fraction from grid node A
// towards grid node B (equal nodes: the point is that node).
struct SPlaneCrossing
{
    DVector3D position;
    qint64 nodeA = -1;
    qint64 nodeB = -1;
    double fraction = 0.0;
};

// The two crossings of one triangle.
struct SCrossingSegment
{
    DVector3D startPosition;
    DVector3D endPosition;
    qint64 startNodeA = -1;
    qint64 startNodeB = -1;
    double startFraction = 0.0;
    qint64 endNodeA = -1;
    qint64 endNodeB = -1;
    double endFraction = 0.0;
};

// A point of the chained cut curve, with its distance along the curve.
struct SIntersectionPoint
{
    DVector3D position;
    qint64 nodeA = -1;
    qint64 nodeB = -1;
    double fraction = 0.0;
    double arcLength = 0.0;
};
