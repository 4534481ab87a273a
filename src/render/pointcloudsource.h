// IPointCloudSource is what an iso-surface drawable reads of its owner: the
// grid items in order, one point cloud per item (three points per triangle,
// each on a grid edge with the weight of its first end), and the refresh of
// stale clouds. The owner lives above this folder and implements it.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

class IPointCloudSource
{
public:
    virtual ~IPointCloudSource() = default;

    virtual qint64 getNotRefreshedPointCloudCount() const = 0;
    // Recomputes every stale cloud.
    virtual void refreshPointClouds() = 0;
    // Goes up each time a cloud is recomputed or one goes: a reader that
    // built from an older count reads again, also when someone else
    // refreshed the clouds in between.
    virtual quint64 getPointCloudRevision() const = 0;
    // The items; -1 marks an entry to skip. The lists below are parallel.
    virtual const QVector<qint64>& getBaseItemIdList() const = 0;
    virtual const QVector<QVector<DVector3D>>& getPointsList() const = 0;
    virtual const QVector<QVector<IVector3D>>& getNodeAList() const = 0;
    virtual const QVector<QVector<IVector3D>>& getNodeBList() const = 0;
    virtual const QVector<QVector<double>>& getWeightsList() const = 0;
};
