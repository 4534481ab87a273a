// CItemGrid is the grid registry's table of one item: one time series per
// IJK dimension and offset of the item's blocks, each under an inner id
// numbered from 1.
#pragma once

#include "core/ivector3d.h"
#include "model/innergrid.h"

class CItemGrid
{
public:
    virtual ~CItemGrid() = default;

    void addGrid(qint64 subItemId, const IVector3D& dimension, const IVector3D& offset, const qint64& gridId,
                 const double& timeCode);
    // Files a grid in the series with that inner id; false (and a debug line)
    // when the item has no such series.
    bool addGrid(qint64 subItemId, const qint64& innerId, const qint64& gridId, const double& timeCode);
    // The inner id of the series with that dimension and offset, created when absent.
    qint64 getInnerId(const IVector3D& dimension, const IVector3D& offset);
    QVector<DVector3D> getGridIdList(qint64 subItemId, double timeCode, bool exact) const;
    QVector<DVector3D> getInnerGridIdList(qint64 subItemId, double timeCode, bool exact) const;
    QVector<DVector3D> getIdDataList(qint64 subItemId, double timeCode, bool exact, bool gridIds) const;
    double getTime(double timeCode, bool& same) const;
    void updateTimeRange();
    void removeGrid(qint64 subItemId);
    bool removeGridId(qint64 gridId);
    void updateGrids(QStringList fileNames, QVector<qint64> timeCodes);
    QStringList getGridNameList() const;
    // Dimension and offset of the series that holds a grid id; false when none does.
    bool getGridSeries(qint64 gridId, IVector3D& dimension, IVector3D& offset) const;

    bool isEmpty() const { return m_innerIdList.isEmpty(); }
    const QVector<IVector3D>& getDimensionList() const { return m_dimensionList; }
    const QVector<IVector3D>& getOffsetList() const { return m_offsetList; }
    const QVector<qint64>& getInnerIdList() const { return m_innerIdList; }
    const QVector<CInnerGrid>& getSeriesList() const { return m_seriesList; }
    QPair<double, double> getTimeRange() const { return m_timeRange; }

private:
    void dropSeries(int k);

    QVector<IVector3D> m_dimensionList;
    QVector<IVector3D> m_offsetList;
    QVector<qint64> m_innerIdList;
    QVector<CInnerGrid> m_seriesList;
    QPair<double, double> m_timeRange{-1.0, -1.0};
};

// Its members are Qt's containers, which may move in memory: a case's list
// of thousands of item grids shifts them so when one goes (a delete of many
// blocks removes them one by one), not by copying each.
Q_DECLARE_TYPEINFO(CItemGrid, Q_MOVABLE_TYPE);
