// CSimulationSolution: the items, variables and time ranges of one simulation.
#include "model/simulationsolution.h"

// Files one solution id under its item, creating the item's index on first sight. The dimension
// and offset pick the item's inner series, and its id is what the item files the solution under.
// m_itemIds and m_itemList run in parallel, so both are appended together.
void CSimulationSolution::addSolution(const long long& item, const long long& variable, const IVector3D& dimension,
                                      const IVector3D& offset, const long long& id, const double& time)
{
    int i = m_itemIds.indexOf(item);
    if (i < 0) {
        i = m_itemIds.append(item);
        m_itemList.append(CItemSolution());
    }
    const long long innerId = m_itemList[i].getInnerId(variable, dimension, offset);
    m_itemList[i].addSolution(variable, innerId, id, time);

    // Ranges left stale by a removal are recomputed first, so the new time widens current bounds
    // and not those of solutions already gone.
    settleTimeRange();
    int v = m_variableIdList.indexOf(variable);
    if (v < 0) {
        // A new variable starts with the range (time, time). Its place in the id list must match
        // its place in the range list.
        m_variableIdList.append(variable);
        m_variableTimeRangeList.append(qMakePair(time, time));
        v = m_variableIdList.size() - 1;
    }
    widenTimeRange(m_minTime, m_maxTime, time);
    widenTimeRange(m_variableTimeRangeList[v].first, m_variableTimeRangeList[v].second, time);
}

// An unknown item gives an empty list, the same answer as an item without a match.
QVector<DVector3D> CSimulationSolution::getSolutionIdList(long long item, long long variable, double time,
                                                          bool exact) const
{
    if (item != -1) {
        const int i = m_itemIds.indexOf(item);
        return i < 0 ? QVector<DVector3D>() : m_itemList[i].getSolutionIdList(variable, time, exact);
    }
    QVector<DVector3D> result;
    for (const CItemSolution& itemSolution : m_itemList)
        result += itemSolution.getSolutionIdList(variable, time, exact);
    return result;
}

// Asks the items and not m_variableIdList, because a variable stays registered there when its last
// solution was removed item by item.
bool CSimulationSolution::hasSolution(long long variable) const
{
    for (const CItemSolution& itemSolution : m_itemList)
        if (itemSolution.hasSolution(variable))
            return true;
    return false;
}

QStringList CSimulationSolution::getItemSolutionNameList(long long item) const
{
    const int i = m_itemIds.indexOf(item);
    return i < 0 ? QStringList() : m_itemList[i].getSolutionNameList();
}

double CSimulationSolution::setTime(long long variable, double time, long long item, bool& consistent) const
{
    consistent = true;
    if (item != -1) {
        const int i = m_itemIds.indexOf(item);
        // An unknown item answers -1.0 and leaves consistent true.
        return i < 0 ? -1.0 : m_itemList[i].getTime(variable, time, consistent);
    }
    double answer = -1.0;
    for (const CItemSolution& itemSolution : m_itemList) {
        bool itemConsistent = true;
        const double itemTime = itemSolution.getTime(variable, time, itemConsistent);
        // A disagreement inside one item ends the search, and that item's time is returned.
        if (!itemConsistent) {
            consistent = false;
            return itemTime;
        }
        // An item without timed solutions of the variable has no say.
        if (itemTime == -1.0)
            continue;
        if (answer == -1.0) {
            answer = itemTime;
        } else if (itemTime != answer) {
            consistent = false;
            return itemTime;
        }
    }
    return answer;
}

// The ranges over all items are cached here and may need settling first; the range of a single
// item is asked of that item, so the stale flag does not matter to it.
QPair<double, double> CSimulationSolution::getTimeRange(long long item, long long variable) const
{
    if (item == -1) {
        settleTimeRange();
        if (variable == -1)
            return qMakePair(m_minTime, m_maxTime);
        const int v = m_variableIdList.indexOf(variable);
        return v < 0 ? qMakePair(-1.0, -1.0) : m_variableTimeRangeList[v];
    }
    const int i = m_itemIds.indexOf(item);
    return i < 0 ? qMakePair(-1.0, -1.0) : m_itemList[i].getTimeRange(variable);
}

// Forces a recomputation even when no removal has marked the ranges stale.
void CSimulationSolution::updateTimeRange()
{
    m_bTimeRangeStale = true;
    settleTimeRange();
}

// Const because reads call it; it writes only the mutable ranges and the flag. -1.0 stands for no
// time.
void CSimulationSolution::settleTimeRange() const
{
    if (!m_bTimeRangeStale)
        return;
    m_bTimeRangeStale = false;
    m_minTime = m_maxTime = -1.0;
    for (int v = 0; v < m_variableIdList.size(); ++v) {
        QPair<double, double> range(-1.0, -1.0);
        for (const CItemSolution& itemSolution : m_itemList) {
            if (!itemSolution.getVariableIdList().contains(m_variableIdList[v]))
                continue;
            const QPair<double, double> itemRange = itemSolution.getTimeRange(m_variableIdList[v]);
            if (itemRange.first == -1.0)
                continue;
            widenTimeRange(range.first, range.second, itemRange.first);
            widenTimeRange(range.first, range.second, itemRange.second);
        }
        // A variable that no item has timed solutions of keeps its place with the range (-1, -1).
        m_variableTimeRangeList[v] = range;
        widenTimeRange(m_minTime, m_maxTime, range.first);
        widenTimeRange(m_minTime, m_maxTime, range.second);
    }
}

void CSimulationSolution::removeSolution(long long item, long long variable)
{
    if (item != -1) {
        const int i = m_itemIds.indexOf(item);
        if (i < 0)
            return;
        // Only this item changes: the variable stays in m_variableIdList, since other items may
        // still have it.
        m_itemList[i].removeSolution(variable);
        if (m_itemList[i].isEmpty()) {
            m_itemIds.remove(i);
            m_itemList.remove(i);
        }
        m_bTimeRangeStale = true;
        return;
    }
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (int i = m_itemList.size() - 1; i >= 0; --i) {
        m_itemList[i].removeSolution(variable);
        if (m_itemList[i].isEmpty()) {
            m_itemIds.remove(i);
            m_itemList.remove(i);
        }
    }
    if (variable == -1) {
        m_variableIdList.clear();
        m_variableTimeRangeList.clear();
    } else {
        const int v = m_variableIdList.indexOf(variable);
        if (v >= 0) {
            m_variableIdList.remove(v);
            m_variableTimeRangeList.remove(v);
        }
    }
    m_bTimeRangeStale = true;
}

// Stops at the first item that reports the removal. An id indexed twice by copyItemSolutions keeps
// its other entry, and an item left empty stays listed.
bool CSimulationSolution::removeSolutionId(long long id)
{
    for (CItemSolution& itemSolution : m_itemList) {
        if (itemSolution.removeSolutionId(id)) {
            m_bTimeRangeStale = true;
            return true;
        }
    }
    return false;
}

void CSimulationSolution::updateSolutions(QStringList fileNames, QVector<long long> timeCodes)
{
    for (CItemSolution& itemSolution : m_itemList)
        itemSolution.updateSolutions(fileNames, timeCodes);
    m_bTimeRangeStale = true;
}

QVector<long long> CSimulationSolution::copyItemSolutions(long long source, long long target)
{
    const int from = m_itemIds.indexOf(source);
    if (from < 0 || source == target || m_itemIds.indexOf(target) >= 0 || m_itemList[from].isEmpty())
        return {};
    // The variables and their times are the source's: no range widens.
    const CItemSolution copy = m_itemList[from];
    // The copy is an object of its own, so the loop below can still read it after the append has
    // moved the list's storage.
    m_itemIds.append(target);
    m_itemList.append(copy);
    QVector<long long> ids;
    for (long long variable : copy.getVariableIdList())
        for (const CInnerSolution& block : copy.getInnerSolutionList(variable))
            ids += block.getSolutionIdList();
    return ids;
}

// The pointer leads into m_itemList, so adding or removing items can invalidate it. Fetch it again
// after such a call.
const CItemSolution* CSimulationSolution::getItemSolution(long long item) const
{
    const int i = m_itemIds.indexOf(item);
    return i < 0 ? nullptr : &m_itemList[i];
}
