// CFanPhantom is the phantom shaped as a planar polygon swept over a span (a
// "fan.cylinder" for the solver). The user edits an ordered point list; the
// phantom keeps the points in the plane of the first three, writes one vertex
// per point and one header that lists them. A polygon that is not convex is
// written as triangles, each with its own headers, sharing the one set of
// vertices.
#pragma once

#include "core/ivector3d.h"
#include "modules/nubra/items/phantom.h"

class CFanPhantom : public CPhantom
{
public:
    CFanPhantom();

    void createSelectable(qint64 viewId) const override;
    // The header of the whole polygon, its span positive.
    bool exportHeader(QTextStream& stream, PhantomHeader_e kind) override;
    bool writeVertices(QTextStream& stream) override;
    void updateSelectable() override;
    // A convex polygon as the phantom block of every shape; any other one
    // triangle by triangle.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    // The stored points. At most as many as are stored, whatever
    // "PointCount" says.
    QVector<DVector3D> getBasePointList() const;
    // The points as shown (mapped by the phantom transform).
    QVector<DVector3D> getPointList() const;
    // The shown point of the index; the shown image of (999999, 999999,
    // 999999) for an index without a point.
    DVector3D getPoint(qint64 index) const;
    // Stores the points, those from the fourth on brought into the plane of
    // the first three.
    void setPointList(const QVector<DVector3D>& points);
    // The list edits work on the shown points and store the result; an index
    // outside the list changes nothing, and so does a point equal to the one
    // there.
    void setPoint(qint64 index, const DVector3D& point);
    void setPoint(qint64 index, Axis_e axis, double value);
    // Appends the point; returns it as stored (in the plane), shown.
    DVector3D addPoint(const DVector3D& point);
    void removePoint(qint64 index);
    void swapPoint(qint64 a, qint64 b);
    double getSpan() const;
    // Any value; its sign gives the side.
    void setSpan(double span);
    qint64 getPointCount() const;

    // The header of one triangle (index from 0, corners in `triangle`), or of
    // the whole polygon for index -1. The span is negated for a triangle
    // that turns against the first three points.
    bool exportHeaderTriangle(QTextStream& stream, PhantomHeader_e kind, qint64 triangleIndex,
                              const IVector3D& triangle);

    // The points with those from the fourth on projected onto the plane of
    // the first three; unchanged when those lie on one line.
    static QVector<DVector3D> calcPlanarPoints(const QVector<DVector3D>& points);

private:
    // The stored points and span into the drawable of a fan selectable;
    // false for any other selectable.
    bool pushShape(ISelectable* selectable) const;
};
