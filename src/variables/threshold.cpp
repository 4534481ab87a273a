// Threshold settings over variable ranges.
#include "threshold.h"

// The single constraint is created even when enabled is false, so index 0 is ready for the
// setters; range.x() becomes the minimum and range.y() the maximum.
CThreshold::CThreshold(bool enabled, long long variableId, QPointF range)
    : enabled(enabled), constraints{SThresholdConstraint{variableId, range.x(), range.y()}}
{
}

QVector<long long> CThreshold::Variables() const
{
    QVector<long long> ids;
    if (enabled)
        for (const SThresholdConstraint& constraint : constraints)
            ids.append(constraint.variableId);
    return ids;
}

void CThreshold::SetConstrainVariableId(long long index, long long variableId)
{
    // An index outside the list is ignored and adds no constraint.
    if (index >= 0 && index < constraints.size())
        constraints[int(index)].variableId = variableId;
}

void CThreshold::SetConstrainRange(long long index, QPointF range)
{
    if (index >= 0 && index < constraints.size()) {
        constraints[int(index)].minimum = range.x();
        constraints[int(index)].maximum = range.y();
    }
}
