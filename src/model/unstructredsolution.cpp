// CUnstructredSolution: fields and ranges shared by unstructured solutions.
#include "model/unstructredsolution.h"

#include <algorithm>

// Marks the three component ranges as unset until setRange fills them; the setters simply store
// what they are given.
CUnstructredSolution::CUnstructredSolution()
{
    for (auto& r : m_range)
        r = qMakePair(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax);
}

CUnstructredSolution::~CUnstructredSolution() = default;

// The flag is ignored, so nothing is computed here. An axis outside 0..2 reads the nearest slot,
// matching setRange.
QPair<double, double> CUnstructredSolution::getRange(Axis_e axis, bool)
{
    return m_range[std::clamp(int(axis), 0, 2)];
}

void CUnstructredSolution::setRange(Axis_e axis, double min, double max)
{
    m_range[std::clamp(int(axis), 0, 2)] = qMakePair(min, max);
}

void CUnstructredSolution::setData(const QStringList& files, const QString& name, const long long& first,
                                   const long long& second)
{
    m_fileList = files;
    m_name = name;
    m_first = first;
    m_second = second;
}
