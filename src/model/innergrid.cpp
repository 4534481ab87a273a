// CInnerGrid: one time series of grids of equal dimension and offset.
#include "model/innergrid.h"

#include "model/flippedgrid.h"
#include "model/filepositions.h"
#include "model/gridmanager.h"

#include <algorithm>

void CInnerGrid::widenTimeRange(QPair<double, double>& range, double timeCode)
{
    // -1.0 stands for no time and leaves the range alone. As a bound it means unset, so the first
    // real time fills both ends: 5 gives (5, 5), then 3 gives (3, 5).
    if (timeCode == -1.0)
        return;
    range.first = range.first == -1.0 ? timeCode : std::min(range.first, timeCode);
    range.second = range.second == -1.0 ? timeCode : std::max(range.second, timeCode);
}

void CInnerGrid::mergeTimeRange(QPair<double, double>& range, const QPair<double, double>& other)
{
    if (other.first == -1.0)
        return;
    range.first = range.first == -1.0 ? other.first : std::min(range.first, other.first);
    range.second = range.second == -1.0 ? other.second : std::max(range.second, other.second);
}

// Needs ascending times. In 1, 3, 5 the time 4 gets position 2. An equal time may land on either
// side of its twin: 1 gets 0, before it, and 3 gets 2, after it, so addGrid looks at both
// neighbours.
qint64 CInnerGrid::searchInsertIndex(const double& t, const qint64& lo, const qint64& hi)
{
    if (lo > hi)
        return lo;
    if (t <= m_timeCodeList[lo])
        return lo;
    if (t >= m_timeCodeList[hi])
        return hi + 1;
    // With two entries left, mid would equal lo and the last call would repeat forever.
    if (hi == lo + 1)
        return hi;
    const qint64 mid = (lo + hi) / 2;
    if (m_timeCodeList[mid] >= t)
        return searchInsertIndex(t, lo, mid);
    return searchInsertIndex(t, mid, hi);
}

// Finds the first entry not earlier than t, or the last entry when t is past them all: in 1, 3, 5
// the time 3 gives 1, while 4 and 9 give 2. The caller must check for a real match.
qint64 CInnerGrid::searchTimeIndex(const double& t, const qint64& lo, const qint64& hi) const
{
    if (lo > hi)
        return -1;
    if (t <= m_timeCodeList[lo])
        return lo;
    if (hi == lo + 1 || t >= m_timeCodeList[hi])
        return hi;
    const qint64 mid = (lo + hi) / 2;
    if (m_timeCodeList[mid] > t)
        return searchTimeIndex(t, lo, mid);
    return searchTimeIndex(t, mid, hi);
}

void CInnerGrid::addGrid(qint64 subItemId, const qint64& gridId, const double& timeCode)
{
    const qint64 n = m_gridIdList.size();
    const qint64 k = searchInsertIndex(timeCode, 0, n - 1);
    m_gridIdList.insert(int(k), gridId);
    m_subItemIdList.insert(int(k), subItemId);
    m_timeCodeList.insert(int(k), timeCode);
    widenTimeRange(m_timeRange, timeCode);

    // n is the count before the insertion, so k < n means an entry follows the new one. A
    // neighbour of equal time gives way to the new grid; two untimed grids, both at -1.0, count as
    // equal too.
    qint64 m = -1;
    if (k > 0 && m_timeCodeList[int(k - 1)] == timeCode)
        m = k - 1;
    if (k < n && m_timeCodeList[int(k + 1)] == timeCode)
        m = k + 1;
    if (m == -1)
        return;
    const qint64 oldId = m_gridIdList[int(m)];
    m_gridIdList.remove(int(m));
    m_subItemIdList.remove(int(m));
    m_timeCodeList.remove(int(m));
    GridManager()->removeGrid(oldId);
}

DVector3D CInnerGrid::getGridId(qint64 subItemId, double t, double& effectiveTime, bool exact) const
{
    const DVector3D none(-1, -1, -1);
    const int n = m_gridIdList.size();
    auto sub = [this](int k) { return k < m_subItemIdList.size() ? m_subItemIdList[k] : qint64(-1); };
    auto single = [&](int k) {
        const double id = double(m_gridIdList[k]);
        return (subItemId == -1 || subItemId == sub(k)) ? DVector3D(id, id, 1) : none;
    };
    if (n == 0)
        return none;
    if (n == 1 || t == -1.0) {
        effectiveTime = m_timeCodeList[0];
        return single(0);
    }
    if (exact) {
        // A grid at exactly t comes first, then an untimed one, which serves any time.
        for (double c : {t, -1.0}) {
            const qint64 k = searchTimeIndex(c, 0, n - 1);
            if (k >= 0 && k < n && m_timeCodeList[int(k)] == c) {
                effectiveTime = c;
                return single(int(k));
            }
        }
        return none;
    }
    // An untimed grid at the front must stay out of the interpolation, where its -1.0 would pass
    // for a time.
    const qint64 lo = m_timeCodeList[0] == -1.0 ? 1 : 0;
    const qint64 hi = n - 1;
    const qint64 k = searchTimeIndex(t, lo, hi);
    qint64 h;
    if (k == lo)
        h = lo;
    else if (k == hi && t >= m_timeCodeList[int(hi)])
        h = hi;
    else
        h = k - 1;
    const double th = m_timeCodeList[int(h)];
    const double tk = m_timeCodeList[int(k)];
    const double idH = double(m_gridIdList[int(h)]);
    // Also keeps equal times from causing a division by zero below.
    if (h == k || th == tk) {
        effectiveTime = th;
        return DVector3D(idH, idH, 1);
    }
    effectiveTime = t;
    // The weight of the first grid: between times 10 and 20, t = 12.5 gives 1 - 2.5 / 10 = 0.75.
    // With a further entry at 30, t = 20 gives 0, so the second grid counts alone.
    const double w = 1.0 - (t - th) / (tk - th);
    if (w == 1.0)
        return DVector3D(idH, idH, 1);
    return DVector3D(idH, double(m_gridIdList[int(k)]), w);
}

double CInnerGrid::getTime(qint64 gridId) const
{
    const int k = m_gridIdList.indexOf(gridId);
    return k < 0 ? -1.0 : m_timeCodeList[k];
}

void CInnerGrid::updateTimeRange()
{
    m_timeRange = {-1.0, -1.0};
    for (double t : m_timeCodeList)
        widenTimeRange(m_timeRange, t);
}

void CInnerGrid::removeGrid(qint64 subItemId)
{
    // Walks backward so that removing an entry does not shift those still to be visited.
    for (int k = m_gridIdList.size() - 1; k >= 0; --k) {
        if (subItemId != -1 && m_subItemIdList.value(k, -1) != subItemId)
            continue;
        const qint64 id = m_gridIdList[k];
        m_gridIdList.remove(k);
        m_subItemIdList.remove(k);
        m_timeCodeList.remove(k);
        GridManager()->removeGrid(id);
    }
    updateTimeRange();
}

bool CInnerGrid::removeGridId(qint64 gridId)
{
    const int k = m_gridIdList.indexOf(gridId);
    if (k < 0)
        return false;
    // Only forgets the grid; unlike removeGrid, it does not call the grid manager.
    m_gridIdList.remove(k);
    m_subItemIdList.remove(k);
    m_timeCodeList.remove(k);
    updateTimeRange();
    return true;
}

void CInnerGrid::updateGrids(QStringList fileNames, QVector<qint64> timeCodes)
{
    struct Kept
    {
        qint64 gridId;
        qint64 subItemId;
        double timeCode;
    };
    QVector<Kept> kept;
    CGridManager* manager = GridManager();
    const QHash<QString, int> positions = firstPositions(fileNames, m_gridIdList.isEmpty());
    for (int k = m_gridIdList.size() - 1; k >= 0; --k) {
        const qint64 id = m_gridIdList[k];
        if (!manager->getFlippedGridView(id))
            continue;
        const QString name = manager->getGridFileName(id);
        const int j = positions.value(name, -1);
        if (j >= 0)
            kept.append({id, m_subItemIdList.value(k, -1), j < timeCodes.size() ? double(timeCodes[j]) : -1.0});
        else
            manager->removeGrid(id);
    }
    // New time codes may change the order, so the lists are refilled through addGrid, which sorts
    // and keeps one grid for each time. kept runs from the old end to the front, so among equal
    // times the grid that stood earliest stays.
    m_gridIdList.clear();
    m_subItemIdList.clear();
    m_timeCodeList.clear();
    m_timeRange = {-1.0, -1.0};
    for (const Kept& grid : kept)
        addGrid(grid.subItemId, grid.gridId, grid.timeCode);
}

QStringList CInnerGrid::getGridNameList() const
{
    QStringList names;
    for (qint64 id : m_gridIdList)
        names.append(GridManager()->getGridFileName(id));
    return names;
}
