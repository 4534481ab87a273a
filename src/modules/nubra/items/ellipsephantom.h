// CEllipsePhantom is the phantom shaped as a flat ellipse swept over a span:
// one axis runs between A1 and A2 (semi-axis a, half their distance), B is
// the other semi-axis, AngleDeg turns the ellipse's plane about the axis and
// the span is the extrusion length, its sign giving the side. It writes the
// two axis ends and the end of the other semi-axis as vertices, and an
// "ellipse" header.
#pragma once

#include "modules/nubra/items/phantom.h"

class CEllipsePhantom : public CPhantom
{
public:
    CEllipsePhantom();

    void createSelectable(qint64 viewId) const override;
    bool exportHeader(QTextStream& stream, PhantomHeader_e kind) override;
    bool writeVertices(QTextStream& stream) override;
    void updateSelectable() override;
    // The shape frame from A1 towards A2, turned by AngleDeg.
    void updateData() override;

    // The axis ends as shown (mapped by the phantom transform).
    DVector3D getA1() const;
    DVector3D getA2() const;
    // Store the point unchanged, whatever was there.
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
    // "Span" as stored; any value is taken.
    double getSpan() const;
    void setSpan(double span);
    // The span with its side: negated while the phantom transform mirrors.
    double getSignedSpan() const;
    // Degrees within [-360, 360]; others are refused with the "Input Error" box.
    double getAngleDeg() const;
    void setAngleDeg(double angle);

private:
    // The semi-axes and signed span into the drawable of an ellipse
    // selectable; false for any other selectable.
    bool pushShape(ISelectable* selectable) const;
};
