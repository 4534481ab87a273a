// CSimulationGrid: the item tables of one simulation.
#include "model/simulationgrid.h"

// Keeps two lists in step, the id at place k in m_itemIds belonging to the table at place k in
// m_itemGridList, and passes the work on to the item's table found through that place. Beside them
// it holds one time range over the items: adding a grid widens it, while removals and updates
// rebuild it from the items' own ranges. Several queries take an item id of -1 to mean all items;
// an unknown id yields an empty or -1.0 result. The pointer returned here goes into the list, so
// it must not be kept across additions or removals.
const CItemGrid* CSimulationGrid::item(qint64 itemId) const
{
    const int k = m_itemIds.indexOf(itemId);
    return k < 0 ? nullptr : &m_itemGridList[k];
}

void CSimulationGrid::addGrid(const qint64& itemId, const qint64& subItemId, const IVector3D& dimension,
                              const IVector3D& offset, const qint64& gridId, const double& timeCode)
{
    int k = m_itemIds.indexOf(itemId);
    if (k < 0) {
        // Both lists grow together, so the place of the new id is also the place of its table.
        k = m_itemIds.append(itemId);
        m_itemGridList.append(CItemGrid());
    }
    m_itemGridList[k].addGrid(subItemId, dimension, offset, gridId, timeCode);
    CInnerGrid::widenTimeRange(m_timeRange, timeCode);
}

bool CSimulationGrid::addGrid(qint64 itemId, qint64 subItemId, qint64 innerId, qint64 gridId, double timeCode)
{
    int k = m_itemIds.indexOf(itemId);
    if (k < 0) {
        k = m_itemIds.append(itemId);
        m_itemGridList.append(CItemGrid());
    }
    const bool filed = m_itemGridList[k].addGrid(subItemId, innerId, gridId, timeCode);
    // A grid the item did not take must not stretch the range.
    if (filed)
        CInnerGrid::widenTimeRange(m_timeRange, timeCode);
    return filed;
}

QVector<DVector3D> CSimulationGrid::getIdDataList(qint64 itemId, qint64 subItemId, double timeCode, bool exact,
                                                  bool gridIds) const
{
    if (itemId != -1) {
        const CItemGrid* grid = item(itemId);
        return grid ? grid->getIdDataList(subItemId, timeCode, exact, gridIds) : QVector<DVector3D>();
    }
    // For -1 the items' results are joined in list order, without removing duplicates.
    QVector<DVector3D> result;
    for (const CItemGrid& grid : m_itemGridList)
        result += grid.getIdDataList(subItemId, timeCode, exact, gridIds);
    return result;
}

QVector<DVector3D> CSimulationGrid::getGridIdList(qint64 itemId, qint64 subItemId, double timeCode, bool exact) const
{
    return getIdDataList(itemId, subItemId, timeCode, exact, true);
}

QVector<DVector3D> CSimulationGrid::getInnerGridIdList(qint64 itemId, qint64 subItemId, double timeCode,
                                                       bool exact) const
{
    return getIdDataList(itemId, subItemId, timeCode, exact, false);
}

QVector<IVector3D> CSimulationGrid::getDimDataList(qint64 itemId) const { return getVecDataList(itemId, true); }
QVector<IVector3D> CSimulationGrid::getOffsetDataList(qint64 itemId) const { return getVecDataList(itemId, false); }

QVector<IVector3D> CSimulationGrid::getVecDataList(qint64 itemId, bool dimension) const
{
    // Here -1 has no special meaning: it is looked up like other ids, and an id not found gives an
    // empty list.
    const CItemGrid* grid = item(itemId);
    if (!grid)
        return {};
    return dimension ? grid->getDimensionList() : grid->getOffsetList();
}

double CSimulationGrid::getTime(double timeCode, qint64 itemId, bool& same) const
{
    same = true;
    if (itemId != -1) {
        const CItemGrid* grid = item(itemId);
        return grid ? grid->getTime(timeCode, same) : -1.0;
    }
    // An answer of -1.0 means no time and is passed over. Items answering 2.0, -1.0, 2.0 give 2.0
    // with same left true; 2.0 then 3.0 gives 3.0 with same false.
    double result = -1.0;
    for (const CItemGrid& grid : m_itemGridList) {
        bool itemSame = true;
        const double t = grid.getTime(timeCode, itemSame);
        // An item whose own grids disagree settles the answer, so the remaining items are not
        // asked.
        if (!itemSame) {
            same = false;
            return t;
        }
        if (t == -1.0)
            continue;
        if (result == -1.0) {
            result = t;
        } else if (t != result) {
            same = false;
            return t;
        }
    }
    return result;
}

void CSimulationGrid::updateTimeRange()
{
    // Starts again from the unset range, because merging can only widen it and would keep an end
    // that no item has any more.
    m_timeRange = {-1.0, -1.0};
    for (const CItemGrid& grid : m_itemGridList)
        CInnerGrid::mergeTimeRange(m_timeRange, grid.getTimeRange());
}

QPair<double, double> CSimulationGrid::getTimeRange(qint64 itemId) const
{
    if (itemId == -1)
        return m_timeRange;
    const CItemGrid* grid = item(itemId);
    return grid ? grid->getTimeRange() : QPair<double, double>(-1.0, -1.0);
}

void CSimulationGrid::removeGrid(qint64 itemId, qint64 subItemId)
{
    // An item without timed grids gives the range nothing, and gives it
    // nothing after the removal: the range is left as it is (a case's close
    // removes its thousands of blocks one by one).
    bool timed = false;
    auto removeAt = [this, subItemId, &timed](int k) {
        // Read before the removal, which may take away the item's last timed grid or the item
        // itself.
        timed = timed || m_itemGridList[k].getTimeRange().first != -1.0;
        m_itemGridList[k].removeGrid(subItemId);
        if (m_itemGridList[k].isEmpty()) {
            // Both entries go together, or later places would pair ids with the wrong tables.
            m_itemIds.remove(k);
            m_itemGridList.remove(k);
        }
    };
    if (itemId != -1) {
        const int only = m_itemIds.indexOf(itemId);
        if (only >= 0)
            removeAt(only);
    } else {
        // Runs backwards because removing place k shifts the later ones down: with three items,
        // dropping 1 moves 2 to 1, which has already been handled.
        for (int k = m_itemIds.size() - 1; k >= 0; --k)
            removeAt(k);
    }
    if (timed)
        updateTimeRange();
}

bool CSimulationGrid::removeGridId(qint64 gridId)
{
    for (CItemGrid& grid : m_itemGridList) {
        // Stops at the first item that reports a removal; the range is rebuilt only then, as the
        // grid may have held one of its ends.
        if (grid.removeGridId(gridId)) {
            updateTimeRange();
            return true;
        }
    }
    return false;
}

void CSimulationGrid::updateGrids(QStringList fileNames, QVector<qint64> timeCodes)
{
    for (CItemGrid& grid : m_itemGridList)
        grid.updateGrids(fileNames, timeCodes);
    updateTimeRange();
}

QStringList CSimulationGrid::getItemGridNameList(qint64 itemId) const
{
    const CItemGrid* grid = item(itemId);
    return grid ? grid->getGridNameList() : QStringList();
}

bool CSimulationGrid::getGridSeries(qint64 itemId, qint64 gridId, IVector3D& dimension, IVector3D& offset) const
{
    const CItemGrid* grid = item(itemId);
    // For an unknown item the second call is not made, so dimension and offset stay as the caller
    // set them.
    return grid && grid->getGridSeries(gridId, dimension, offset);
}
