// SCgnsStructuredInfo summarises a structured CGNS file for the import that
// decides whether to accept it: whether it opened, the dimensions of the base
// of its first structured zone, the sizes of its structured zones and the
// field names of their flow solutions.
#pragma once

#include "core/ivector3d.h"

#include <QStringList>
#include <QVector>

struct SCgnsStructuredInfo
{
    bool isOpened = false;
    int cellDimension = 0;
    int physicalDimension = 0;
    QVector<IVector3D> zoneSizeList;
    QStringList fieldNameList;
};
