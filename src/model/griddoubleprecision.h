// CGridDoublePrecision holds the points of a structured block in double precision and loads them from
// the block's file on first use.
#pragma once

#include "model/internal/gridpointstorage.h"
#include "model/grid.h"

class CGridDoublePrecision : public CGridPointStorage<CGrid, double, GRIDLOADER_STRUCTURED>
{
public:
    CGridDoublePrecision();
    ~CGridDoublePrecision() override;
    // Every point of the stored range is valid.
    bool isValidThroughoutRange() const override { return true; }
};
