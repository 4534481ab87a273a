// CCollarGridDoublePrecision is a collar grid whose points are stored in double
// precision: an ordinary double-precision point storage with the collar
// description, loading through the collar description and freeing its
// segments with its points.
#pragma once

#include "model/collargrid.h"
#include "model/griddoubleprecision.h"

class CCollarGridDoublePrecision : public CGridDoublePrecision, public CCollarGrid
{
public:
    CCollarGridDoublePrecision();
    ~CCollarGridDoublePrecision() override;

    int Load() override;
    // The point arrays, then the segment buffer.
    void FreeMemory() override;
};
