// CItemSolution is the solution index of one item: per variable, its IJK
// blocks (each identified by dimension and offset, numbered by an inner id)
// with the time series of each block, and the time ranges of the item and of
// each variable. It holds ids and times only.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/innersolution.h"

#include <QPair>
#include <QStringList>
#include <QVector>

class CItemSolution
{
public:
    CItemSolution() = default;
    CItemSolution(const CItemSolution&) = default;
    CItemSolution& operator=(const CItemSolution&) = default;
    virtual ~CItemSolution() = default;

    // The variable's position; a new variable is appended.
    long long getVariableIndex(const long long& variable);
    // The block of exactly this dimension and offset; a new block is appended.
    long long getInnerId(const long long& variable, const IVector3D& dimension, const IVector3D& offset);
    void addSolution(const long long& variable, const long long& innerId, const long long& id, const double& time);
    void addSolution(const long long& variable, const IVector3D& dimension, const IVector3D& offset,
                     const long long& id, const double& time);
    // One triple per block, timed blocks first; variable -1: all variables.
    QVector<DVector3D> getSolutionIdList(long long variable, double time, bool exact) const;
    QStringList getSolutionNameList() const;
    bool hasSolution(long long variable) const;
    double getTime(long long variable, double time, bool& consistent) const;
    QPair<double, double> getTimeRange(long long variable) const;
    void updateTimeRange();
    void removeSolution(long long variable);
    bool removeSolutionId(long long id);
    void updateSolutions(QStringList fileNames, QVector<long long> timeCodes);

    const QVector<long long>& getVariableIdList() const { return m_variableIdList; }
    bool isEmpty() const { return m_variableIdList.isEmpty(); }
    // The blocks of a variable (empty for an absent variable).
    QVector<CInnerSolution> getInnerSolutionList(long long variable) const;

private:
    void removeVariableAt(int index);
    void removeBlockAt(int variableIndex, int blockIndex);

    QVector<long long> m_variableIdList;
    QVector<QVector<IVector3D>> m_dimensionList;
    QVector<QVector<IVector3D>> m_offsetList;
    QVector<QVector<long long>> m_innerIdList;
    QVector<QVector<CInnerSolution>> m_innerSolutionList;
    double m_minTime = -1.0;
    double m_maxTime = -1.0;
    QVector<QPair<double, double>> m_variableTimeRangeList;
};

// Its members are Qt's containers, which may move in memory: a case's list
// of thousands of item solutions shifts them so when one goes, not by
// copying each.
Q_DECLARE_TYPEINFO(CItemSolution, Q_MOVABLE_TYPE);

// Widens a (minimum, maximum) pair whose -1 means unset by a time; -1 is ignored.
void widenTimeRange(double& minimum, double& maximum, double time);
