// CCollarGridSinglePrecision is a collar grid whose points are stored in single
// precision: an ordinary single-precision point storage with the collar
// description, loading through the collar description and freeing its
// segments with its points.
#pragma once

#include "model/collargrid.h"
#include "model/gridsingleprecision.h"

class CCollarGridSinglePrecision : public CGridSinglePrecision, public CCollarGrid
{
public:
    CCollarGridSinglePrecision();
    ~CCollarGridSinglePrecision() override;

    int Load() override;
    // The point arrays, then the segment buffer.
    void FreeMemory() override;
};
