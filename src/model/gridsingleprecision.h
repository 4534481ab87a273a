// CGridSinglePrecision holds the points of a structured block in single precision and loads them from
// the block's file on first use.
#pragma once

#include "model/internal/gridpointstorage.h"
#include "model/grid.h"

class CGridSinglePrecision : public CGridPointStorage<CGrid, float, GRIDLOADER_STRUCTURED>
{
public:
    CGridSinglePrecision();
    ~CGridSinglePrecision() override;
    // Every point of the stored range is valid.
    bool isValidThroughoutRange() const override { return true; }
};
