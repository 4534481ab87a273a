// CSubjectDataFilter: the subjects of a load filter.
#include "simulation/internal/subjectdatafilter.h"

CSubjectDataFilter::~CSubjectDataFilter() = default;

void CSubjectDataFilter::addSubjectId(qint64 selectableId)
{
    if (!m_subjectIdList.contains(selectableId))
        m_subjectIdList.append(selectableId);
}

// This base version integrates nothing: it only tells listeners, with this filter's id, that its
// sample data changed.
void CSubjectDataFilter::updateBaseSamples()
{
    emit SignalSampleDataChanged(getId());
}
