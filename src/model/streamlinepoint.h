// SStreamlinePoint is one integrated streamline point: its position and the
// zone and cell that contain it. A structured cell is numbered
// i + j·ni + k·ni·nj by its lowest node (zero-based, ni and nj the zone's
// node counts); an unstructured cell by its cell number.
#pragma once

#include "core/dvector3d.h"

#include <QtGlobal>

struct SStreamlinePoint
{
    DVector3D position;
    qint64 zoneId = -1;
    qint64 cellIndex = -1;
};
