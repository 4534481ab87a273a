// CItemGrid: the series of one item, by dimension and offset.
#include "model/itemgrid.h"


// Files grids under series keyed by dimension and offset, and answers time queries by asking every
// series in turn. Four parallel lists hold the dimension, offset, inner id and series at one
// position, so they grow in getInnerId and shrink in dropSeries together. Adding a grid only
// widens the item's time range, while removals rebuild it from the series that remain. A series
// left empty by a removal is dropped with its inner id.
void CItemGrid::addGrid(qint64 subItemId, const IVector3D& dimension, const IVector3D& offset, const qint64& gridId,
                        const double& timeCode)
{
    addGrid(subItemId, getInnerId(dimension, offset), gridId, timeCode);
}

bool CItemGrid::addGrid(qint64 subItemId, const qint64& innerId, const qint64& gridId, const double& timeCode)
{
    // Inner ids are not positions: once series 1 of 1, 2, 3 is dropped, id 2 sits at position 0,
    // hence the search.
    const int k = m_innerIdList.indexOf(innerId);
    if (k < 0)
        return false;
    m_seriesList[k].addGrid(subItemId, gridId, timeCode);
    CInnerGrid::widenTimeRange(m_timeRange, timeCode);
    return true;
}

qint64 CItemGrid::getInnerId(const IVector3D& dimension, const IVector3D& offset)
{
    for (int k = 0; k < m_innerIdList.size(); ++k) {
        if (m_dimensionList[k] == dimension && m_offsetList[k] == offset)
            return m_innerIdList[k];
    }
    // New ids follow the last one, so the list stays ascending and without duplicates. After 1, 2,
    // 3 lose 2, the next is 4; if 3 is lost instead, 3 is given out again.
    const qint64 id = m_innerIdList.isEmpty() ? 1 : m_innerIdList.last() + 1;
    m_dimensionList.append(dimension);
    m_offsetList.append(offset);
    m_innerIdList.append(id);
    m_seriesList.append(CInnerGrid());
    return id;
}

QVector<DVector3D> CItemGrid::getGridIdList(qint64 subItemId, double timeCode, bool exact) const
{
    return getIdDataList(subItemId, timeCode, exact, true);
}

QVector<DVector3D> CItemGrid::getInnerGridIdList(qint64 subItemId, double timeCode, bool exact) const
{
    return getIdDataList(subItemId, timeCode, exact, false);
}

// Collects one entry per series that has an answer, either the series' own triple or its inner id
// in x. Entries with a matched time go in front, each before the earlier ones: series A timed, B
// untimed, C timed gives C, A, B. The order is the same for both kinds of entry, so the two public
// lists correspond position by position.
QVector<DVector3D> CItemGrid::getIdDataList(qint64 subItemId, double timeCode, bool exact, bool gridIds) const
{
    QVector<DVector3D> result;
    for (int k = 0; k < m_seriesList.size(); ++k) {
        double effective = -1.0;
        const DVector3D r = m_seriesList[k].getGridId(subItemId, timeCode, effective, exact);
        if (r.x == -1)
            continue;
        const DVector3D entry = gridIds ? r : DVector3D(double(m_innerIdList[k]), 0, 0);
        if (effective != -1.0)
            result.prepend(entry);
        else
            result.append(entry);
    }
    return result;
}

// Returns the time the series agree on, or -1 with same left true when none has a matched time. At
// the first disagreement it stops: matched times 2, 2, 3 return 3 with same false.
double CItemGrid::getTime(double timeCode, bool& same) const
{
    same = true;
    double result = -1.0;
    for (const CInnerGrid& series : m_seriesList) {
        double effective = -1.0;
        const DVector3D r = series.getGridId(-1, timeCode, effective, false);
        if (r.x == -1 || effective == -1.0)
            continue;
        if (result == -1.0) {
            result = effective;
        } else if (effective != result) {
            same = false;
            return effective;
        }
    }
    return result;
}

void CItemGrid::updateTimeRange()
{
    // Widening can't shrink a range, so it restarts from unset.
    m_timeRange = {-1.0, -1.0};
    for (const CInnerGrid& series : m_seriesList)
        CInnerGrid::mergeTimeRange(m_timeRange, series.getTimeRange());
}

void CItemGrid::dropSeries(int k)
{
    m_dimensionList.remove(k);
    m_offsetList.remove(k);
    m_innerIdList.remove(k);
    m_seriesList.remove(k);
}

void CItemGrid::removeGrid(qint64 subItemId)
{
    // Runs backwards so that dropping a series shifts only positions already visited.
    for (int k = m_seriesList.size() - 1; k >= 0; --k) {
        m_seriesList[k].removeGrid(subItemId);
        if (m_seriesList[k].isEmpty())
            dropSeries(k);
    }
    updateTimeRange();
}

bool CItemGrid::removeGridId(qint64 gridId)
{
    for (int k = 0; k < m_seriesList.size(); ++k) {
        if (!m_seriesList[k].removeGridId(gridId))
            continue;
        // Dropping inside a forward loop is fine here because the method returns right after, at
        // the first series that held the id.
        if (m_seriesList[k].isEmpty())
            dropSeries(k);
        updateTimeRange();
        return true;
    }
    return false;
}

void CItemGrid::updateGrids(QStringList fileNames, QVector<qint64> timeCodes)
{
    for (int k = m_seriesList.size() - 1; k >= 0; --k) {
        m_seriesList[k].updateGrids(fileNames, timeCodes);
        if (m_seriesList[k].isEmpty())
            dropSeries(k);
    }
    updateTimeRange();
}

QStringList CItemGrid::getGridNameList() const
{
    QStringList names;
    for (const CInnerGrid& series : m_seriesList)
        names += series.getGridNameList();
    return names;
}

// The two outputs are written only on success; on false they keep the caller's values.
bool CItemGrid::getGridSeries(qint64 gridId, IVector3D& dimension, IVector3D& offset) const
{
    for (int k = 0; k < m_seriesList.size(); ++k) {
        if (m_seriesList[k].containsGrid(gridId)) {
            dimension = m_dimensionList[k];
            offset = m_offsetList[k];
            return true;
        }
    }
    return false;
}
