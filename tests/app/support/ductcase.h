// The window tests' Plot3D case: two blocks of an annular duct, r from 1 to 2
// and z from 0 to 1, turning 75 degrees each; i runs around, j outwards, k
// upwards.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

#include <cmath>

namespace ductcase {

inline const QVector<IVector3D> kDims = {IVector3D(21, 7, 6), IVector3D(21, 7, 6)};

inline DVector3D ductNode(int block, qint64 i, qint64 j, qint64 k)
{
    const double theta = (block * 75.0 + 75.0 * double(i) / 20.0) * M_PI / 180.0;
    const double r = 1.0 + double(j) / 6.0;
    return DVector3D(r * std::cos(theta), r * std::sin(theta), double(k) / 5.0);
}

} // namespace ductcase
