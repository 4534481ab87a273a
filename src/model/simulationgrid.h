// CSimulationGrid is the grid registry's table of one simulation: the tables
// of its items in order of first registration, and the time range of all
// their timed grids.
#pragma once

#include "model/idpositions.h"
#include "model/itemgrid.h"

class CSimulationGrid
{
public:
    virtual ~CSimulationGrid() = default;

    void addGrid(const qint64& itemId, const qint64& subItemId, const IVector3D& dimension, const IVector3D& offset,
                 const qint64& gridId, const double& timeCode);
    // Files a grid in the item's series with that inner id; false when the
    // item has no such series.
    bool addGrid(qint64 itemId, qint64 subItemId, qint64 innerId, qint64 gridId, double timeCode);
    // Item id -1: every item in order.
    QVector<DVector3D> getIdDataList(qint64 itemId, qint64 subItemId, double timeCode, bool exact,
                                     bool gridIds) const;
    QVector<DVector3D> getGridIdList(qint64 itemId, qint64 subItemId, double timeCode, bool exact) const;
    QVector<DVector3D> getInnerGridIdList(qint64 itemId, qint64 subItemId, double timeCode, bool exact) const;
    QVector<IVector3D> getDimDataList(qint64 itemId) const;
    QVector<IVector3D> getOffsetDataList(qint64 itemId) const;
    QVector<IVector3D> getVecDataList(qint64 itemId, bool dimension) const;
    double getTime(double timeCode, qint64 itemId, bool& same) const;
    void updateTimeRange();
    QPair<double, double> getTimeRange(qint64 itemId) const;
    void removeGrid(qint64 itemId, qint64 subItemId);
    bool removeGridId(qint64 gridId);
    void updateGrids(QStringList fileNames, QVector<qint64> timeCodes);
    QStringList getItemGridNameList(qint64 itemId) const;
    // Dimension and offset of the series of the item that holds a grid id.
    bool getGridSeries(qint64 itemId, qint64 gridId, IVector3D& dimension, IVector3D& offset) const;

    const QVector<qint64>& getItemIdList() const { return m_itemIds.ids(); }

private:
    const CItemGrid* item(qint64 itemId) const;

    CIdPositions m_itemIds;
    QVector<CItemGrid> m_itemGridList;
    QPair<double, double> m_timeRange{-1.0, -1.0};
};
