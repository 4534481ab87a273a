// CCutLineOrder puts the points of one plane cut into the order in which a
// sampling filter lists them: every point once, and the cut of a surface
// (a block surface, a boundary) as lines, each in order along itself, so
// that an arc length measured from a line's first point runs along the cut.
// Points that several cells, faces or clouds produced at the same place are
// one point; lines of different clouds that meet at a point are one line.
// The cut of a volume stays a set of points in the order they came, each
// once.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

class CCutLineOrder
{
public:
    // One cloud of a cut: its cut lists, as the plane intersector keeps them.
    struct SCloud
    {
        const QVector<DVector3D>* points = nullptr;
        const QVector<IVector3D>* nodeA = nullptr;
        const QVector<IVector3D>* nodeB = nullptr;
        const QVector<QVector<qint64>>* polygons = nullptr;
        // A surface of a structured block: the node ends are grid indices,
        // so that two nodes lying on the plane at the corners of one face
        // are joined even where no cut cell names them together.
        bool structuredSurface = false;
    };

    // One listed point: its cloud, its index in that cloud and its group
    // (a line, or the points of a volume cut), numbered from 0 in listing
    // order.
    struct SSample
    {
        int cloud = 0;
        int point = 0;
        int group = 0;
    };

    // Points closer than this part of the cut's extent are one point.
    static constexpr double kRelativeTolerance = 1e-9;

    static QVector<SSample> order(const QVector<SCloud>& clouds);
};
