// CGridCGNS holds the points and cells of an unstructured CGNS zone in double precision, loaded from
// its file on first use.
#pragma once

#include "model/internal/gridpointstorage.h"
#include "model/unstructuredgrid.h"

class CGridCGNS : public CGridPointStorage<CUnstructuredGrid, double, GRIDLOADER_CGNS>
{
public:
    CGridCGNS();
    ~CGridCGNS() override;
};
