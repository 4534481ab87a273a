// CInnerSolution: insertion, bracketing and renewal of one block's series.
#include "model/innersolution.h"

#include "model/filepositions.h"
#include "model/solution.h"
#include "model/solutionmanager.h"

namespace {

// Widens a (minimum, maximum) pair, -1 meaning unset, by a time.
void widen(double& minimum, double& maximum, double time)
{
    // A time of -1 is the unset mark itself; let through, it would win the minimum and make a
    // filled range read as unset.
    if (time == -1.0)
        return;
    minimum = minimum == -1.0 ? time : qMin(minimum, time);
    maximum = maximum == -1.0 ? time : qMax(maximum, time);
}

} // namespace

// Bisects the ascending times between low and high, both inclusive, for the place where time keeps
// them sorted. An empty range gives low. An equal time may land on either side of its twin: in 10,
// 20, 30 a new 10 gets index 0, before it, but a new 20 gets index 2, after it.
long long CInnerSolution::searchInsertIndex(const double& time, const long long& low, const long long& high)
{
    long long lo = low;
    long long hi = high;
    for (;;) {
        if (lo > hi)
            return lo;
        if (time <= m_timeList[lo])
            return lo;
        if (m_timeList[hi] <= time)
            return hi + 1;
        if (lo == hi - 1)
            return hi;
        const long long mid = (lo + hi) / 2;
        if (time <= m_timeList[mid])
            hi = mid;
        else
            lo = mid;
    }
}

// Gives the entry equal to time, else the next later one, else the last; -1 only for an empty
// range. In 10, 20, 30 the time 20 gives 1, 25 gives 2 and 99 gives 2, so a caller that needs
// equality must compare the time itself.
long long CInnerSolution::searchTimeIndex(const double& time, const long long& low, const long long& high) const
{
    long long lo = low;
    long long hi = high;
    for (;;) {
        if (hi < lo)
            return -1;
        if (time <= m_timeList[lo])
            return lo;
        if (lo == hi - 1 || m_timeList[hi] <= time)
            return hi;
        const long long mid = (lo + hi) / 2;
        if (m_timeList[mid] <= time)
            lo = mid;
        else
            hi = mid;
    }
}

void CInnerSolution::addSolution(const long long& id, const double& time)
{
    const long long position = searchInsertIndex(time, 0, m_timeList.size() - 1);
    m_solutionIdList.insert(int(position), id);
    m_timeList.insert(int(position), time);
    widen(m_minTime, m_maxTime, time);

    // The twin can sit on either side of the new entry, so both neighbours are checked. Times were
    // unique before the insert, so at most one matches, and the range stays right without a
    // rescan.
    long long replaced = -1;
    if (position > 0 && m_timeList[int(position) - 1] == time)
        replaced = position - 1;
    if (position + 1 < m_timeList.size() && m_timeList[int(position) + 1] == time)
        replaced = position + 1;
    if (replaced < 0)
        return;
    const long long replacedId = m_solutionIdList[int(replaced)];
    m_solutionIdList.remove(int(replaced));
    m_timeList.remove(int(replaced));
    SolutionManager()->removeSolution(replacedId);
}

DVector3D CInnerSolution::getSolutionId(double time, double& matchedTime, bool exact) const
{
    const long long count = m_solutionIdList.size();
    if (count == 0)
        return DVector3D(-1, -1, -1);
    // A lone entry answers every request, even an exact one for another time.
    if (time == -1.0 || count == 1) {
        matchedTime = m_timeList[0];
        return DVector3D(m_solutionIdList[0], m_solutionIdList[0], 1);
    }
    if (exact) {
        // An exact request falls back to the entry stored at -1, the one without a time, before it
        // gives up.
        for (double candidate : {time, -1.0}) {
            const long long found = searchTimeIndex(candidate, 0, count - 1);
            if (found >= 0 && m_timeList[int(found)] == candidate) {
                matchedTime = candidate;
                return DVector3D(m_solutionIdList[int(found)], m_solutionIdList[int(found)], 1);
            }
        }
        return DVector3D(-1, -1, -1);
    }

    // The entry without a time sorts first and must not serve as an end of an interpolation.
    const long long start = m_timeList[0] == -1.0 ? 1 : 0;
    const long long last = count - 1;
    const long long upper = searchTimeIndex(time, start, last);
    long long lower = upper - 1;
    // Outside the stored times the nearest end is used alone, with no extrapolation.
    if (upper == start || (upper == last && time >= m_timeList[int(last)]))
        lower = upper;
    const double lowerTime = m_timeList[int(lower)];
    const double upperTime = m_timeList[int(upper)];
    const double lowerId = double(m_solutionIdList[int(lower)]);
    if (lower == upper || lowerTime == upperTime) {
        matchedTime = lowerTime;
        return DVector3D(lowerId, lowerId, 1);
    }
    matchedTime = time;
    // With entries at 10 and 20, a request for 12.5 gives 1 - 2.5 / 10 = 0.75 for the earlier one.
    // A request that hits an inner entry makes it the upper one, so the pair comes back with
    // weight 0.
    const double weight = 1.0 - (time - lowerTime) / (upperTime - lowerTime);
    if (weight == 1.0)
        return DVector3D(lowerId, lowerId, 1);
    return DVector3D(lowerId, double(m_solutionIdList[int(upper)]), weight);
}

QStringList CInnerSolution::getSolutionNameList() const
{
    QStringList names;
    for (long long id : m_solutionIdList)
        names.append(SolutionManager()->getSolutionFileName(id));
    return names;
}

// Answers -1 for an unknown id, the same value as for an entry without a time.
double CInnerSolution::getTime(long long id) const
{
    const int index = m_solutionIdList.indexOf(id);
    return index < 0 ? -1.0 : m_timeList[index];
}

void CInnerSolution::removeSolution()
{
    // The ids are copied so that the series is already empty when the registry is called.
    const QVector<long long> ids = m_solutionIdList;
    m_solutionIdList.clear();
    m_timeList.clear();
    m_minTime = m_maxTime = -1.0;
    for (long long id : ids)
        SolutionManager()->removeSolution(id);
}

bool CInnerSolution::removeSolutionId(long long id)
{
    const int index = m_solutionIdList.indexOf(id);
    if (index < 0)
        return false;
    m_solutionIdList.remove(index);
    m_timeList.remove(index);
    // The removed entry may have held the minimum or maximum, which only a rescan can replace.
    updateMinMax();
    return true;
}

void CInnerSolution::updateMinMax()
{
    m_minTime = m_maxTime = -1.0;
    for (double time : m_timeList)
        widen(m_minTime, m_maxTime, time);
}

void CInnerSolution::updateSolutions(QStringList fileNames, QVector<long long> timeCodes)
{
    QVector<long long> keptIds;
    QVector<double> keptTimes;
    const QHash<QString, int> positions = firstPositions(fileNames, m_solutionIdList.isEmpty());
    for (int n = m_solutionIdList.size() - 1; n >= 0; --n) {
        const long long id = m_solutionIdList[n];
        ISolution* solution = SolutionManager()->getSolution(id);
        // An id the registry no longer resolves is left out of the rebuilt series.
        if (!solution)
            continue;
        const QString name = solution->getFileName();
        solution->Dispose();
        const int position = positions.value(name, -1);
        if (position >= 0) {
            // A file list longer than its time codes keeps the old time.
            keptIds.append(id);
            keptTimes.append(position < timeCodes.size() ? double(timeCodes[position]) : m_timeList[n]);
        } else {
            SolutionManager()->removeSolution(id);
        }
    }
    m_solutionIdList.clear();
    m_timeList.clear();
    m_minTime = m_maxTime = -1.0;
    // New time codes may change the order, so each entry is inserted afresh. The kept ids run from
    // last to first: if two receive the same time, the one that stood earlier is added later and
    // replaces the other.
    for (int n = 0; n < keptIds.size(); ++n)
        addSolution(keptIds[n], keptTimes[n]);
}
