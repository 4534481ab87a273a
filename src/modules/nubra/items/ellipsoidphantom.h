// CEllipsoidPhantom is the phantom shaped as an ellipsoid of revolution: its
// axis runs between the end points A1 and A2 (semi-axis a, half their
// distance) and B is the semi-axis across it. It writes the two axis ends and
// a point at distance B from the centre across the axis as vertices, and an
// "ellipsoid" header.
#pragma once

#include "modules/nubra/items/phantom.h"

class CEllipsoidPhantom : public CPhantom
{
public:
    CEllipsoidPhantom();

    void createSelectable(qint64 viewId) const override;
    bool exportHeader(QTextStream& stream, PhantomHeader_e kind) override;
    bool writeVertices(QTextStream& stream) override;
    void updateSelectable() override;
    // The shape frame from A1 towards A2.
    void updateData() override;

    // The axis ends as shown (mapped by the phantom transform).
    DVector3D getA1() const;
    DVector3D getA2() const;
    // Store the point unchanged; nothing when it equals the shown one.
    void setA1(const DVector3D& point);
    void setA2(const DVector3D& point);
    void setA1(Axis_e axis, double value);
    void setA2(Axis_e axis, double value);
    // Half the distance between the shown axis ends.
    double getA() const;
    // Moves both ends about the shown centre along the shown axis (+X for
    // equal ends); a negative value is refused with the "Input Error" box.
    void setA(double a);
    double getB() const;
    void setB(double b);

private:
    // Stores end 1 or 2 unless the shown end is the point already.
    void setEnd(int end, const DVector3D& point);
    // The semi-axes into the drawable of an ellipsoid selectable; false for
    // any other selectable.
    bool pushShape(ISelectable* selectable) const;
};
