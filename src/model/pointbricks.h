// CPointBricks keeps the boxes of a block's points brick by brick (bricks of
// kEdge x kEdge x kEdge cells, neighbours sharing their boundary points),
// built once on threads from the coordinate arrays. A plane cut asks it
// which bricks the plane may reach, and passes over index boxes whose bricks
// all lie wholly on one side of the plane without reading their points.
#pragma once

#include "core/ivector3d.h"

#include <QtGlobal>

#include <vector>

class CPointBricks
{
public:
    // Cells along each edge of a brick.
    static constexpr qint64 kEdge = 4;

    // The bricks of a block of the given dimension (points along I, J, K)
    // whose coordinates are the three arrays (I fastest), on up to threads
    // threads. Boxes are rounded outward to floats; a brick with a
    // coordinate that is not a number may hold anything.
    template <class T>
    static CPointBricks build(const IVector3D& dimension, const T* const* xyz, unsigned threads);

    // Per brick, for the plane (a, b, c, d): -1 when every point of the brick
    // lies below it (f < 0), 1 when every point lies above it, 0 when the
    // plane may reach it. Allowing for rounding, a point whose value f is
    // exactly 0 never lies in a brick marked -1 or 1.
    void sides(const double* plane, std::vector<qint8>& out) const;
    // Whether a brick marked 0 overlaps the index box lower..upper (points,
    // counted from the block's first point as 0), or bricks of both sides
    // do: false means every point of the box lies strictly on one side.
    bool reaches(const std::vector<qint8>& sides, const IVector3D& lower, const IVector3D& upper) const;

    qint64 getMemoryBytes() const { return qint64(m_boxes.capacity() * sizeof(float)); }
    bool isEmpty() const { return m_boxes.empty(); }

private:
    IVector3D m_dimension{0, 0, 0};
    qint64 m_count[3] = {0, 0, 0};
    // Per brick, I fastest: lower x, y, z, upper x, y, z.
    std::vector<float> m_boxes;
};
