// CGridStarCDASCII holds the points of an unstructured StarCD ASCII grid in double precision, loaded
// from its vertex file on first use.
#pragma once

#include "model/internal/gridpointstorage.h"
#include "model/unstructuredgrid.h"

class CGridStarCDASCII : public CGridPointStorage<CUnstructuredGrid, double, GRIDLOADER_STARCD>
{
public:
    CGridStarCDASCII();
    ~CGridStarCDASCII() override;
};
