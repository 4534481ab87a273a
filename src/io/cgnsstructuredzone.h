// SCgnsStructuredZone names one structured zone of a CGNS file: its base and
// zone numbers and its vertex counts. The list of them, in base and zone
// order, is the block order of structured CGNS grids and solutions.
#pragma once

#include "core/ivector3d.h"

struct SCgnsStructuredZone
{
    int base = 0;
    int zone = 0;
    // Vertex counts I, J, K; K is 1 for a zone of index dimension 2.
    IVector3D size{0, 0, 0};
    // The zone's index dimension (1, 2 or 3): only 3 is read as a block.
    int indexDimension = 3;
};
