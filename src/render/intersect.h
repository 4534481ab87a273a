// CIntersect holds the screen-space tests of picking: does a pick circle or a
// pick rectangle in a view's picking plane touch a point, a segment, a
// triangle, a quadrilateral or an axis-aligned box given in model coordinates.
#pragma once

class DMatrix4x4;

// Plane forms take points already in the picking plane (x, y; the circle
// forms read a third value, the depth, which only enters the parameter of the
// closest point on a segment). Projected forms map copies of their model
// points by the matrix (DMatrix4x4::Map, no division by w) and run the plane
// form; the pick shape itself is never mapped. Rectangles are given by their
// lower and upper corners, bounds included. Circle forms on points, segments,
// triangles and quadrilaterals take the squared radius; the box form takes the
// radius. A distance equal to the radius touches.
class CIntersect
{
public:
    // Contact of a box with a pick shape.
    enum BoxContact_e
    {
        BOX_OUTSIDE = 0,
        BOX_PARTIAL = 1,
        BOX_INSIDE = 2
    };

    // Inside or on the triangle, either winding; false for a triangle with
    // two coinciding corners.
    static bool PointTriangle2D(const double* p, const double* a, const double* b, const double* c);
    // As PointTriangle2D, by the factors of a, b and c written to out[0..2].
    static bool PointTriangle2DFactor(const double* p, const double* a, const double* b, const double* c,
                                      double* out);
    static bool PointTriangle(const DMatrix4x4& matrix, const double* p, const double* a, const double* b,
                              const double* c);
    static bool PointTriangleFactor(const DMatrix4x4& matrix, const double* p, const double* a,
                                    const double* b, const double* c, double* out);

    // The segment a-b crosses the line of abscissa x at an ordinate in
    // [low, high]; false for a segment lying on the line.
    static bool XPlaneLine2D(double x, double low, double high, const double* a, const double* b);
    // The same for the line of ordinate y, the abscissa in [low, high].
    static bool YPlaneLine2D(double y, double low, double high, const double* a, const double* b);

    static bool CirclePoint2D(const double* centre, double squaredRadius, const double* p);
    static bool CirclePoint(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                            const double* p);
    static bool CircleLine2D(const double* centre, double squaredRadius, const double* a, const double* b);
    static bool CircleLine(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                           const double* a, const double* b);
    static bool CircleTriangle2D(const double* centre, double squaredRadius, const double* a,
                                 const double* b, const double* c);
    static bool CircleTriangle(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                               const double* a, const double* b, const double* c);
    static bool CircleQuad2D(const double* centre, double squaredRadius, const double* a, const double* b,
                             const double* c, const double* d);
    static bool CircleQuad(const DMatrix4x4& matrix, const double* centre, double squaredRadius,
                           const double* a, const double* b, const double* c, const double* d);
    static BoxContact_e CircleCube(const DMatrix4x4& matrix, const double* centre, double radius,
                                   const double* lower, const double* upper);

    static bool RectPoint2D(const double* lo, const double* hi, const double* p);
    static bool RectPoint(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* p);
    static bool RectLine2D(const double* lo, const double* hi, const double* a, const double* b);
    static bool RectLine(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* a,
                         const double* b);
    static bool RectTriangle2D(const double* lo, const double* hi, const double* a, const double* b,
                               const double* c);
    static bool RectTriangle(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* a,
                             const double* b, const double* c);
    static bool RectQuad2D(const double* lo, const double* hi, const double* a, const double* b,
                           const double* c, const double* d);
    static bool RectQuad(const DMatrix4x4& matrix, const double* lo, const double* hi, const double* a,
                         const double* b, const double* c, const double* d);
    static BoxContact_e RectCube(const DMatrix4x4& matrix, const double* lo, const double* hi,
                                 const double* lower, const double* upper);
};
