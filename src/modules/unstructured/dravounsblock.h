// CDravoUnsBlock is the block item of a Dravo case: one unstructured grid
// file with its thermal boundary conditions (types of DravoBCType_e), and
// the uniform scale that the input file carries.
#pragma once

#include "modules/unstructured/unstructuredblock.h"

class CDravoUnsBlock : public CUnstructuredBlock
{
public:
    CDravoUnsBlock() = default;

    // "Grid.Scale"; 999999 when not set.
    virtual void setScale(double scale);
    virtual double getScale() const;

protected:
    ISelectable* newBCSelectable(qint64 viewId, qint64 bcId) const override;
};
