// SForceSegment is one segment of a force distribution along a direction:
// 24 sums in a fixed order (area vector and its moment about the pivot,
// which a static pressure times gives the turning of its force, pressure
// force and moment, viscous force and moment, centroid, area, time, owner id).
// Its helpers make the list of a distribution, share a face's area among
// the segments and finish the centroids.
#pragma once

#include "core/dvector3d.h"
#include "model/geometry.h"

#include <QPointF>
#include <QVector>

#include <initializer_list>

struct SForceSegment
{
    enum Index_e
    {
        AREA_VECTOR = 0,       // 0-2
        PRESSURE_AREA_MOMENT = 3, // 3-5: the sum of (face centre - pivot) x area vector
        PRESSURE_FORCE = 6,    // 6-8
        PRESSURE_MOMENT = 9,   // 9-11
        VISCOUS_FORCE = 12,    // 12-14
        VISCOUS_MOMENT = 15,   // 15-17
        CENTROID = 18,         // 18-20
        AREA = 21,
        TIME = 22,
        OWNER_ID = 23,
        COUNT = 24,
    };

    double& operator[](int index) { return values[index]; }
    double operator[](int index) const { return values[index]; }

    double values[COUNT] = {};

    // count - 1 zero records (none for a count below 2), each with the owner id.
    static QVector<SForceSegment> createList(qint64 count, qint64 ownerId)
    {
        QVector<SForceSegment> segments(int(qMax<qint64>(count - 1, 0)));
        for (SForceSegment& segment : segments)
            segment[OWNER_ID] = double(ownerId);
        return segments;
    }

    // Divides each record's centroid sums by its area where that is positive.
    static void finishCentroids(QVector<SForceSegment>& segments)
    {
        for (SForceSegment& segment : segments) {
            if (segment[AREA] > 0) {
                for (int c = 0; c < 3; ++c)
                    segment[CENTROID + c] /= segment[AREA];
            }
        }
    }

    // The slabs between the count planes D·x + b_k = 0, b_k running evenly
    // from breakpoints.x() to breakpoints.y(); a zero direction puts every
    // face into slab 0.
    struct SDistribution
    {
        SDistribution(const DVector3D& direction, QPointF breakpoints, qint64 count)
            : m_direction(direction), m_offsets(int(qMax<qint64>(count, 0))), m_portions(int(qMax<qint64>(count - 1, 0)))
        {
            for (int k = 0; k < m_offsets.size(); ++k)
                m_offsets[k] = breakpoints.x() + k * (breakpoints.y() - breakpoints.x()) / double(count - 1);
            m_bDistributed = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z != 0.0;
        }

        // The area of a planar face (its fan of triangles from the first
        // corner) in each slab; the face's whole area in slab 0 without a
        // direction.
        const QVector<double>& share(double area, std::initializer_list<const DVector3D*> corners)
        {
            m_portions.fill(0.0);
            if (m_portions.isEmpty())
                return m_portions;
            if (!m_bDistributed) {
                m_portions[0] = area;
                return m_portions;
            }
            const DVector3D* const* p = corners.begin();
            for (size_t k = 1; k + 1 < corners.size(); ++k)
                CGeometry::calculateAreaBetweenPlanes(m_offsets.size(), &m_direction.x, m_offsets.constData(),
                                                      m_portions.data(), &p[0]->x, &p[k]->x, &p[k + 1]->x);
            return m_portions;
        }

        DVector3D m_direction;
        QVector<double> m_offsets;
        QVector<double> m_portions;
        bool m_bDistributed = false;
    };
};
