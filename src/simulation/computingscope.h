// CComputingScope is a window command's stretch that may compute a derived
// variable's values for long (its range, a surface cut at one of them):
// the computations run as tasks the window waits for (CComputationTask),
// painting meanwhile and showing its busy window after a moment, while the
// views of the simulation keep their last picture until the end.
#pragma once

#include "io/computationtask.h"

#include <QString>

class CComputingScope
{
public:
    CComputingScope(qint64 simulationId, const QString& label);
    ~CComputingScope();
    CComputingScope(const CComputingScope&) = delete;
    CComputingScope& operator=(const CComputingScope&) = delete;

    // The label of a variable's computation: "Computing NAME...".
    static QString label(qint64 variableId);

private:
    CComputationTask::CScope m_scope;
    qint64 m_simulationId;
};
