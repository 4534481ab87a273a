// CThreshold is a threshold setting: whether it applies and which variables
// must lie within which value ranges.
#pragma once

#include <QPointF>
#include <QVector>

struct SThresholdConstraint
{
    long long variableId = -1;
    double minimum = 0.0;
    double maximum = 0.0;
};

class CThreshold
{
public:
    CThreshold() = default;
    CThreshold(bool enabled, long long variableId, QPointF range);

    // The constrained variable ids in order when enabled, else none.
    QVector<long long> Variables() const;
    void SetConstrainVariableId(long long index, long long variableId);
    void SetConstrainRange(long long index, QPointF range);

    bool enabled = false;
    QVector<SThresholdConstraint> constraints;
};
