// CInnerSolution is the time series of one IJK block of one variable of one
// item in the solution index: registered solution ids in ascending time order,
// the bracketing of a requested time by two of them, and the renewal of the
// series after the simulation's file list changed. It holds ids and times only.
#pragma once

#include "core/dvector3d.h"

#include <QStringList>
#include <QVector>

class CInnerSolution
{
public:
    CInnerSolution() = default;
    CInnerSolution(const CInnerSolution&) = default;
    CInnerSolution& operator=(const CInnerSolution&) = default;
    virtual ~CInnerSolution() = default;

    // Inserts in time order; an entry of equal time is replaced and the
    // registry drops its reference to the replaced id.
    void addSolution(const long long& id, const double& time);
    long long searchInsertIndex(const double& time, const long long& low, const long long& high);
    long long searchTimeIndex(const double& time, const long long& low, const long long& high) const;
    // (first id, second id, weight of the first); (-1, -1, -1) for none.
    DVector3D getSolutionId(double time, double& matchedTime, bool exact) const;
    QStringList getSolutionNameList() const;
    double getTime(long long id) const;
    // Drops every entry, and the registry's reference to each.
    void removeSolution();
    // Forgets one entry without telling the registry.
    bool removeSolutionId(long long id);
    void updateSolutions(QStringList fileNames, QVector<long long> timeCodes);

    const QVector<long long>& getSolutionIdList() const { return m_solutionIdList; }
    const QVector<double>& getTimeList() const { return m_timeList; }
    bool isEmpty() const { return m_solutionIdList.isEmpty(); }
    double getMinTime() const { return m_minTime; }
    double getMaxTime() const { return m_maxTime; }

private:
    void updateMinMax();

    QVector<long long> m_solutionIdList;
    QVector<double> m_timeList;
    double m_minTime = -1.0;
    double m_maxTime = -1.0;
};
