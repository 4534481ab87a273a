// IntersectedPoint is one cut point of an unstructured cell or face while a
// plane cut assembles it: where it lies, the grid edge that produced it and
// its interpolation factor along that edge.
#pragma once

#include "core/dvector3d.h"

#include <QPair>
#include <QtGlobal>

struct IntersectedPoint
{
    DVector3D point;
    // Grid point numbers (A, B) of the edge.
    QPair<qint64, qint64> edge;
    // t with point = t P(A) + (1 - t) P(B): 1 when the point is A, 0 when it is B.
    double factor = 1.0;
};
