// CSurfaceCut cuts a triangulated boundary surface by a plane: the segment
// each triangle yields, the chaining of the segments into one polyline that
// grows from the first segment at its tail and then at its head, and the
// resampling of a polyline to evenly spaced points along its length. The
// chaining finds the next segment through a hash of the segment ends, with
// the result of a scan of the segments in index order.
#pragma once

#include "simulation/samplerecords.h"

#include <QVector>

class CSurfaceCut
{
public:
    // Two segment ends join when their squared distance is below this.
    static constexpr double kJoinDistance2 = 1e-8;

    // The segments of the triangles (consecutive index triples; a remainder
    // and triples naming missing vertices are skipped) that cross the plane
    // unit normal · p = offset in exactly two points, in triangle order. The
    // crossings carry the node ids (the vertex itself when there are none).
    static QVector<SCrossingSegment> crossTriangles(const QVector<DVector3D>& vertices,
                                                    const QVector<qint64>& nodeIds,
                                                    const QVector<unsigned int>& indices, const DVector3D& unitNormal,
                                                    double offset);

    // The polyline of the segments joined to the first one, with arc
    // lengths; segments that do not join are dropped. Empty without segments.
    static QVector<SIntersectionPoint> chain(const QVector<SCrossingSegment>& segments);

    // count points evenly spaced along the polyline (count of at least 2),
    // each with the nodes of the nearer of its two neighbours; a polyline
    // shorter than 1e-12 comes back unchanged.
    static QVector<SIntersectionPoint> resample(const QVector<SIntersectionPoint>& polyline, qint64 count);
};
