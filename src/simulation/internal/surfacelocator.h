// CSurfaceLocator finds where points lie on a triangulated surface: for each
// point the usable triangle whose located point (the point's projection
// when that falls inside the triangle, else the triangle's clamped point) is
// nearest, with its barycentric weights, through a uniform grid of bins over
// the triangles so that a point costs a few bins rather than every
// triangle. It also gives the inverse-distance stencil of a point's nearest
// vertices, for surfaces without triangles.
#pragma once

#include "simulation/samplerecords.h"

#include <QVector>

#include <vector>

class CSurfaceLocator
{
public:
    // A triangle is usable when its three indices name vertices and its
    // barycentric denominator is not below 1e-12·d00·d11 (relative, so that
    // small triangles of a case in metres count as much as large ones).
    CSurfaceLocator(const QVector<DVector3D>& vertices, const QVector<SSampleTriangle>& triangles);

    // The location of p: {triangle, w1, w2, w0, true} for the usable triangle
    // whose located point is nearest p (equal distances go to the cached
    // triangle, then to the lower index); unlocated without usable triangles.
    SSampleLocation locate(const DVector3D& p, qint64 cachedTriangle) const;

    qint64 usableTriangleCount() const { return m_nUsable; }

    // The weights of p's projection in the triangle (a, b, c): w1 of b, w2 of
    // c, w0 of a; false (all 0) when the triangle is degenerate.
    static bool weights(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& p, double& w0,
                        double& w1, double& w2);
    // Each weight within [-1e-6, 1.000001].
    static bool isInside(double w0, double w1, double w2);
    // Brings weights of a point outside the triangle onto its nearest-looking
    // edge: the negative weight becomes 0, the other two are rescaled to sum 1.
    static void clamp(double& w0, double& w1, double& w2);

    // The k nearest vertices of p, nearest first, with weights 1/distance
    // normalised to sum 1; a vertex within 1e-6 of p alone with weight 1
    // (exact is then set). Empty without vertices.
    static QVector<SSampleWeight> nearestVertexWeights(const QVector<DVector3D>& vertices, const DVector3D& p,
                                                       int k, bool& exact);

private:
    // The located point's squared distance from p in triangle t, with its
    // weights; false when t is not usable.
    bool measure(qint64 t, const DVector3D& p, double& d2, double& w0, double& w1, double& w2) const;
    qint64 cellOf(int axis, double value) const;

    const QVector<DVector3D>& m_vertices;
    const QVector<SSampleTriangle>& m_triangles;
    std::vector<char> m_usable;
    qint64 m_nUsable = 0;
    // The bins: box, cell size and count per axis, and per cell the usable
    // triangles whose boxes reach into it (cell c holds the entries
    // m_cellStart[c] .. m_cellStart[c + 1] - 1 of m_cellTriangles).
    DVector3D m_lower;
    DVector3D m_upper;
    double m_size[3] = {1.0, 1.0, 1.0};
    qint64 m_count[3] = {1, 1, 1};
    std::vector<qint64> m_cellStart;
    std::vector<qint64> m_cellTriangles;
    // Per triangle, the last query that examined it.
    mutable std::vector<quint32> m_seen;
    mutable quint32 m_nQuery = 0;
};
