// CItemSolution: the blocks and time series of one item's variables.
#include "model/itemsolution.h"

// Indexes solution ids by variable, then by block, then by time. Six parallel lists share the
// variable's position, and four of them hold inner lists that share the block's position, so
// entries are added and removed in all of them at once. Adding a solution widens the item's and
// the variable's time ranges in place; removals drop emptied blocks and variables and then rebuild
// the ranges. Throughout, a time of -1 means none, and in most queries a variable of -1 means all
// of them.
void widenTimeRange(double& minimum, double& maximum, double time)
{
    if (time == -1.0)
        return;
    // Each bound is tested for unset by itself. From (-1, -1), time 4 gives (4, 4), and time 2
    // then gives (2, 4).
    minimum = minimum == -1.0 ? time : qMin(minimum, time);
    maximum = maximum == -1.0 ? time : qMax(maximum, time);
}

// A lookup that creates: an unknown variable gets an entry in each of the six lists. The position
// holds only until a variable is removed, as later ones then move down.
long long CItemSolution::getVariableIndex(const long long& variable)
{
    const int index = m_variableIdList.indexOf(variable);
    if (index >= 0)
        return index;
    m_variableIdList.append(variable);
    m_dimensionList.append(QVector<IVector3D>());
    m_offsetList.append(QVector<IVector3D>());
    m_innerIdList.append(QVector<long long>());
    m_innerSolutionList.append(QVector<CInnerSolution>());
    m_variableTimeRangeList.append(qMakePair(-1.0, -1.0));
    return m_variableIdList.size() - 1;
}

// Also creates the variable when it is unknown. Blocks are compared by dimension and offset
// together, so equal-sized blocks at different offsets stay apart.
long long CItemSolution::getInnerId(const long long& variable, const IVector3D& dimension, const IVector3D& offset)
{
    const int v = int(getVariableIndex(variable));
    for (int b = 0; b < m_dimensionList[v].size(); ++b)
        if (m_dimensionList[v][b] == dimension && m_offsetList[v][b] == offset)
            return m_innerIdList[v][b];
    // Numbering is per variable and follows the last id, so ids ascend within a variable, and the
    // same number under two variables need not mean the same block.
    const long long innerId = m_innerIdList[v].isEmpty() ? 1 : m_innerIdList[v].last() + 1;
    m_dimensionList[v].append(dimension);
    m_offsetList[v].append(offset);
    m_innerIdList[v].append(innerId);
    m_innerSolutionList[v].append(CInnerSolution());
    return innerId;
}

// Creates nothing: an unknown variable or inner id makes the call do nothing. The inner id
// therefore has to come from getInnerId for the same variable.
void CItemSolution::addSolution(const long long& variable, const long long& innerId, const long long& id,
                                const double& time)
{
    const int v = m_variableIdList.indexOf(variable);
    if (v < 0)
        return;
    const int b = m_innerIdList[v].indexOf(innerId);
    if (b < 0)
        return;
    m_innerSolutionList[v][b].addSolution(id, time);
    widenTimeRange(m_minTime, m_maxTime, time);
    widenTimeRange(m_variableTimeRangeList[v].first, m_variableTimeRangeList[v].second, time);
}

void CItemSolution::addSolution(const long long& variable, const IVector3D& dimension, const IVector3D& offset,
                                const long long& id, const double& time)
{
    // getInnerId runs first and creates whatever is absent, so the lookups in the other overload
    // succeed.
    addSolution(variable, getInnerId(variable, dimension, offset), id, time);
}

// Blocks without an answer at this time are left out, so the result can be shorter than the number
// of blocks.
QVector<DVector3D> CItemSolution::getSolutionIdList(long long variable, double time, bool exact) const
{
    QVector<DVector3D> result;
    for (int v = 0; v < m_variableIdList.size(); ++v) {
        if (variable != -1 && m_variableIdList[v] != variable)
            continue;
        // Sorting happens within one variable, so results stay grouped by variable. If its blocks
        // A and C match a time and B is untimed, the list is C, A, B, and the next variable's
        // triples follow.
        QVector<DVector3D> list;
        for (const CInnerSolution& block : m_innerSolutionList[v]) {
            double matchedTime = -1.0;
            const DVector3D triple = block.getSolutionId(time, matchedTime, exact);
            if (triple.x == -1.0)
                continue;
            if (matchedTime != -1.0)
                list.prepend(triple);
            else
                list.append(triple);
        }
        result += list;
    }
    return result;
}

// Walks variables and blocks from last to first and keeps the first occurrence of each name, so
// names from the latest entries come first.
QStringList CItemSolution::getSolutionNameList() const
{
    QStringList names;
    for (int v = m_variableIdList.size() - 1; v >= 0; --v)
        for (int b = m_innerSolutionList[v].size() - 1; b >= 0; --b)
            for (const QString& name : m_innerSolutionList[v][b].getSolutionNameList())
                if (!names.contains(name))
                    names.append(name);
    return names;
}

// Here -1 is no wildcard; it is looked up like any other id. A block created by getInnerId but
// never given a solution doesn't count.
bool CItemSolution::hasSolution(long long variable) const
{
    const int v = m_variableIdList.indexOf(variable);
    if (v < 0)
        return false;
    for (const CInnerSolution& block : m_innerSolutionList[v])
        if (!block.isEmpty())
            return true;
    return false;
}

// Asks each matching block for its nearest answer, not an exact one, and ignores blocks without a
// matched time. Matched times 1.5, 1.5, 2 return 2 with consistent false; with no timed block the
// result is -1 and consistent stays true.
double CItemSolution::getTime(long long variable, double time, bool& consistent) const
{
    consistent = true;
    double answer = -1.0;
    bool found = false;
    for (int v = 0; v < m_variableIdList.size(); ++v) {
        if (variable != -1 && m_variableIdList[v] != variable)
            continue;
        for (const CInnerSolution& block : m_innerSolutionList[v]) {
            double matchedTime = -1.0;
            const DVector3D triple = block.getSolutionId(time, matchedTime, false);
            if (triple.x == -1.0 || matchedTime == -1.0)
                continue;
            if (!found) {
                found = true;
                answer = matchedTime;
            } else if (matchedTime != answer) {
                consistent = false;
                return matchedTime;
            }
        }
    }
    return answer;
}

QPair<double, double> CItemSolution::getTimeRange(long long variable) const
{
    if (variable == -1)
        return qMakePair(m_minTime, m_maxTime);
    const int v = m_variableIdList.indexOf(variable);
    // An unknown variable gives the same unset pair as one that has no timed solutions.
    return v < 0 ? qMakePair(-1.0, -1.0) : m_variableTimeRangeList[v];
}

// Recomputes each variable's range from its blocks and the item's range from those, starting from
// unset because widening alone could never shrink them. It must run after every removal.
void CItemSolution::updateTimeRange()
{
    m_minTime = m_maxTime = -1.0;
    for (int v = 0; v < m_variableIdList.size(); ++v) {
        QPair<double, double> range(-1.0, -1.0);
        for (const CInnerSolution& block : m_innerSolutionList[v]) {
            // A block with no times adds nothing to the range.
            if (block.getMinTime() == -1.0)
                continue;
            widenTimeRange(range.first, range.second, block.getMinTime());
            widenTimeRange(range.first, range.second, block.getMaxTime());
        }
        m_variableTimeRangeList[v] = range;
        if (range.first != -1.0) {
            widenTimeRange(m_minTime, m_maxTime, range.first);
            widenTimeRange(m_minTime, m_maxTime, range.second);
        }
    }
}

// All six lists must lose the same position, or every later variable would be paired with
// another's blocks. The ranges are left to the caller.
void CItemSolution::removeVariableAt(int index)
{
    m_variableIdList.remove(index);
    m_dimensionList.remove(index);
    m_offsetList.remove(index);
    m_innerIdList.remove(index);
    m_innerSolutionList.remove(index);
    m_variableTimeRangeList.remove(index);
}

// Removes the block from the four per-block lists and leaves the variable in place even if this
// was its last block; callers check for that.
void CItemSolution::removeBlockAt(int variableIndex, int blockIndex)
{
    m_dimensionList[variableIndex].remove(blockIndex);
    m_offsetList[variableIndex].remove(blockIndex);
    m_innerIdList[variableIndex].remove(blockIndex);
    m_innerSolutionList[variableIndex].remove(blockIndex);
}

void CItemSolution::removeSolution(long long variable)
{
    // Going backwards keeps the positions still to be visited valid after a removal.
    for (int v = m_variableIdList.size() - 1; v >= 0; --v) {
        if (variable != -1 && m_variableIdList[v] != variable)
            continue;
        // The lists are updated before the ids are released, so the index is
        // consistent whatever the release deletes.
        QVector<CInnerSolution> blocks = m_innerSolutionList[v];
        removeVariableAt(v);
        for (CInnerSolution& block : blocks)
            block.removeSolution();
    }
    // Runs once at the end, after the last matching variable is gone.
    updateTimeRange();
}

// Removes the id from the first block that reports holding it and stops there; false means that no
// block did.
bool CItemSolution::removeSolutionId(long long id)
{
    for (int v = 0; v < m_variableIdList.size(); ++v) {
        for (int b = 0; b < m_innerSolutionList[v].size(); ++b) {
            if (!m_innerSolutionList[v][b].removeSolutionId(id))
                continue;
            // The block goes first, since only then can the variable's block list turn out empty.
            // Both removals shift positions, which is harmless as the loops end here.
            if (m_innerSolutionList[v][b].isEmpty())
                removeBlockAt(v, b);
            if (m_innerSolutionList[v].isEmpty())
                removeVariableAt(v);
            updateTimeRange();
            return true;
        }
    }
    return false;
}

void CItemSolution::updateSolutions(QStringList fileNames, QVector<long long> timeCodes)
{
    for (int v = m_variableIdList.size() - 1; v >= 0; --v) {
        // Both loops run backwards, as updating may empty any number of blocks and variables along
        // the way.
        for (int b = m_innerSolutionList[v].size() - 1; b >= 0; --b) {
            m_innerSolutionList[v][b].updateSolutions(fileNames, timeCodes);
            if (m_innerSolutionList[v][b].isEmpty())
                removeBlockAt(v, b);
        }
        if (m_innerSolutionList[v].isEmpty())
            removeVariableAt(v);
    }
    updateTimeRange();
}

// Returns a list by value, so changing it doesn't change the index.
QVector<CInnerSolution> CItemSolution::getInnerSolutionList(long long variable) const
{
    const int v = m_variableIdList.indexOf(variable);
    return v < 0 ? QVector<CInnerSolution>() : m_innerSolutionList[v];
}
