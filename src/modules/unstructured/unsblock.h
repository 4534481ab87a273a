// CUnsBlock is the block item of a Selka case: one unstructured grid file
// with its boundary conditions (types of SelkaBCType_e), and the uniform
// grid scale that the input file carries.
#pragma once

#include "modules/unstructured/unstructuredblock.h"

class CUnsBlock : public CUnstructuredBlock
{
public:
    CUnsBlock() = default;

    // "Grid.Scale"; 999999 when not set.
    virtual void setGridScale(double scale);
    virtual double getGridScale() const;

protected:
    ISelectable* newBCSelectable(qint64 viewId, qint64 bcId) const override;
};
