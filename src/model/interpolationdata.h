// SInterpolationData is one entry of an interpolation table: for one cell of
// a target block, the donor block and the donor cell that contains the
// target cell's centre. The caller allocates one entry per target cell and
// sets donorCell.x to -1 in every entry it wants filled.
#pragma once

#include "core/ivector3d.h"

#include <QtGlobal>

struct SInterpolationData
{
    qint64 donorId = -1;
    // I, J, K of the donor cell; an I of -1 means none is known yet.
    IVector3D donorCell{-1, -1, -1};
};
