// CCutBricks keeps, for one IJK box of a block, the plane cut's own division
// of the box (the longest side halved again and again) down to bricks of a
// few hundred cells, with the bounds of the points of every part. Built
// once on threads from the coordinate arrays and kept with the grid until
// its points change, it lets a cut with a new plane visit only the bricks
// the plane may cross, in the order the cut visits them, and read each of
// them once, row by row along I.
#pragma once

#include "core/ivector3d.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class CCutBricks
{
public:
    // A box of at most this many cells is a brick (fewer when it is one
    // cell thick along an axis: the cut scans such a box whole).
    static constexpr qint64 kBrickCells = 256;

    // One part of the division, in the order the cut visits them: a part's
    // halves follow it, the first at the next index, the second where the
    // first's parts end.
    struct SNode
    {
        // The bounds of the part's points, rounded outward to floats (open
        // without bounds where a coordinate is not a number).
        float low[3];
        float high[3];
        // The part's first and last point (the cut's IJK box).
        qint32 lower[3];
        qint32 upper[3];
        // The index past the part and all its parts: a brick's is its own
        // index plus one.
        qint32 next;
    };

    // The division of the box lower..upper (IJK of points, the block's first
    // point at offset) of a block of the given dimension whose coordinates
    // are the three arrays (I fastest), with the bounds of its bricks read
    // on up to threads threads. Empty when the box is not inside the block
    // or is a single brick.
    // The halves of the box lower..upper: its longest side halved (I before
    // J before K among equals), the order in which boxes are divided.
    static void halve(const IVector3D& lower, const IVector3D& upper, IVector3D& firstUpper, IVector3D& secondLower);

    template <class T>
    static CCutBricks build(const IVector3D& dimension, const IVector3D& offset, const T* const* xyz,
                            const IVector3D& lower, const IVector3D& upper, unsigned threads);

    // The bricks the plane a x + b y + c z + d = 0 may cross, in the cut's
    // order. A brick left out has every point strictly on one side of the
    // plane, allowing for the rounding of the cut's own plane values.
    void reached(const double* plane, std::vector<qint32>& bricks) const;

    const SNode& node(qint32 n) const { return m_nodes.get()[size_t(n)]; }
    bool isEmpty() const { return m_nodeCount == 0; }
    bool isFor(const IVector3D& lower, const IVector3D& upper) const { return lower == m_lower && upper == m_upper; }
    // The most points of one brick.
    qint64 largestBrickPoints() const { return m_largestBrick; }
    qint64 getMemoryBytes() const;

private:
    IVector3D m_lower{0, 0, 0};
    IVector3D m_upper{0, 0, 0};
    qint64 m_largestBrick = 0;
    struct SRelease
    {
        void operator()(SNode* nodes) const;
    };
    std::unique_ptr<SNode, SRelease> m_nodes;
    size_t m_nodeCount = 0;
};
