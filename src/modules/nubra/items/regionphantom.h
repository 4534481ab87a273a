// CRegionPhantom is the phantom shaped as an axis-aligned box given by lower
// and upper bounds on x, y and z, any of which may be left open (999999). It
// writes no vertices: its "region" header carries the bounds. The bounds are
// used as stored, whatever the phantom and item transforms.
#pragma once

#include "modules/nubra/items/phantom.h"

class CRegionPhantom : public CPhantom
{
public:
    CRegionPhantom();

    void createSelectable(qint64 viewId) const override;
    bool exportHeader(QTextStream& stream, PhantomHeader_e kind) override;
    // Nothing to write.
    bool writeVertices(QTextStream& stream) override;
    void updateSelectable() override;

    // The lower and upper bounds; 999999 in a coordinate leaves that side open.
    DVector3D getStartPoint() const;
    DVector3D getEndPoint() const;
    // Stored as given: a start above the end is swapped only when written.
    void setStartPoint(const DVector3D& point);
    void setEndPoint(const DVector3D& point);

private:
    // The corners into the drawable of a region selectable; false for any
    // other selectable.
    bool pushShape(ISelectable* selectable) const;
};
