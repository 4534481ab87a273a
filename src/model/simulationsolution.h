// CSimulationSolution is the solution index of one simulation: its items'
// indexes, the variables registered in it and the time ranges of the
// simulation and of each variable. It answers which registered solution ids
// serve an item, a variable and a time. It holds ids and times only.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/idpositions.h"
#include "model/itemsolution.h"

#include <QPair>
#include <QStringList>
#include <QVector>

class CSimulationSolution
{
public:
    CSimulationSolution() = default;
    CSimulationSolution(const CSimulationSolution&) = default;
    CSimulationSolution& operator=(const CSimulationSolution&) = default;
    virtual ~CSimulationSolution() = default;

    void addSolution(const long long& item, const long long& variable, const IVector3D& dimension,
                     const IVector3D& offset, const long long& id, const double& time);
    // Item -1: the lists of all items, concatenated in item order.
    QVector<DVector3D> getSolutionIdList(long long item, long long variable, double time, bool exact) const;
    bool hasSolution(long long variable) const;
    QStringList getItemSolutionNameList(long long item) const;
    // The time the solutions of a variable (-1: all) of an item (-1: all)
    // show for a requested time; consistent is false when they disagree.
    double setTime(long long variable, double time, long long item, bool& consistent) const;
    QPair<double, double> getTimeRange(long long item, long long variable) const;
    void updateTimeRange();
    void removeSolution(long long item, long long variable);
    bool removeSolutionId(long long id);
    void updateSolutions(QStringList fileNames, QVector<long long> timeCodes);

    const QVector<long long>& getItemIdList() const { return m_itemIds.ids(); }
    const QVector<long long>& getVariableIdList() const { return m_variableIdList; }
    // The index of an item, or null.
    const CItemSolution* getItemSolution(long long item) const;
    // Indexes under the target item, which has no solutions yet, every
    // solution of the source item as the source has them; returns the ids
    // so indexed once more (none when the source has none or the target
    // has some).
    QVector<long long> copyItemSolutions(long long source, long long target);

private:
    QVector<long long> m_variableIdList;
    CIdPositions m_itemIds;
    QVector<CItemSolution> m_itemList;
    // Recomputes the ranges from the items when a removal has left them stale.
    void settleTimeRange() const;

    // Recomputed on the first read after a removal, not at every removal: a
    // simulation of many items that goes item by item would otherwise rescan
    // every item left at each step.
    mutable QVector<QPair<double, double>> m_variableTimeRangeList;
    mutable double m_minTime = -1.0;
    mutable double m_maxTime = -1.0;
    mutable bool m_bTimeRangeStale = false;
};
