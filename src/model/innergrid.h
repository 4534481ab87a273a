// CInnerGrid is one time series of the grid registry: the grids of one item
// that share an IJK dimension and offset, sorted by time code, one grid per
// time code. It answers which grid, or which pair of grids with a weight,
// stands for a requested time.
#pragma once

#include "core/dvector3d.h"

#include <QPair>
#include <QStringList>
#include <QVector>

class CInnerGrid
{
public:
    virtual ~CInnerGrid() = default;

    // Inserts in time order; an older grid at the same time leaves the registry.
    void addGrid(qint64 subItemId, const qint64& gridId, const double& timeCode);
    qint64 searchInsertIndex(const double& t, const qint64& lo, const qint64& hi);
    qint64 searchTimeIndex(const double& t, const qint64& lo, const qint64& hi) const;
    // (first id, second id, weight of the first); (-1, -1, -1) for none.
    DVector3D getGridId(qint64 subItemId, double timeCode, double& effectiveTime, bool exact) const;
    double getTime(qint64 gridId) const;
    void removeGrid(qint64 subItemId);
    bool removeGridId(qint64 gridId);
    void updateTimeRange();
    // Moves every grid to the time code of its file; grids whose file is not
    // listed leave the registry.
    void updateGrids(QStringList fileNames, QVector<qint64> timeCodes);
    QStringList getGridNameList() const;

    bool isEmpty() const { return m_gridIdList.isEmpty(); }
    bool containsGrid(qint64 gridId) const { return m_gridIdList.contains(gridId); }
    const QVector<qint64>& getGridIdList() const { return m_gridIdList; }
    const QVector<double>& getTimeCodeList() const { return m_timeCodeList; }
    QPair<double, double> getTimeRange() const { return m_timeRange; }

    // Widens a time range by one time code (-1 changes nothing).
    static void widenTimeRange(QPair<double, double>& range, double timeCode);
    // Widens a time range by another range; a range whose min is -1 is passed over.
    static void mergeTimeRange(QPair<double, double>& range, const QPair<double, double>& other);

private:
    QVector<qint64> m_gridIdList;
    QVector<qint64> m_subItemIdList;
    QVector<double> m_timeCodeList;
    QPair<double, double> m_timeRange{-1.0, -1.0};
};
