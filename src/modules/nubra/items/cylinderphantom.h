// CCylinderPhantom is the phantom shaped as a cylinder or truncated cone
// between two face centres, with an inner and an outer radius on each face
// (hollow when the inner radii are above zero). It writes the two centres as
// vertices and a "cylinder" header.
#pragma once

#include "modules/nubra/items/phantom.h"

#include <QPointF>

class CCylinderPhantom : public CPhantom
{
public:
    CCylinderPhantom();

    void createSelectable(qint64 viewId) const override;
    bool exportHeader(QTextStream& stream, PhantomHeader_e kind) override;
    bool writeVertices(QTextStream& stream) override;
    void updateSelectable() override;
    // "Span" from the stored centres, and the shape frame from P0 towards P1.
    void updateData() override;

    // The face centres as shown (mapped by the phantom transform).
    DVector3D getP0() const;
    DVector3D getP1() const;
    // Store the point unchanged, whatever was there.
    void setP0(const DVector3D& point);
    void setP1(const DVector3D& point);
    // One coordinate of the shown centre; nothing when it already has the value.
    void setP0(Axis_e axis, double value);
    void setP1(Axis_e axis, double value);
    // (inner, outer) radius of each face.
    QPointF getR0() const;
    QPointF getR1() const;
    // Refused (false, with the "Input Error" box when asked) for a negative
    // radius or an inner radius above the outer one; radii equal to the
    // stored ones change nothing.
    bool setR0(QPointF radii, bool showMessage);
    bool setR1(QPointF radii, bool showMessage);
    // The distance between the stored centres.
    double getSpan() const;

private:
    bool setRadii(const QString& key, QPointF radii, bool showMessage);
    // The radii and span into the drawable of a cylinder selectable; false
    // for any other selectable.
    bool pushShape(ISelectable* selectable) const;
};
