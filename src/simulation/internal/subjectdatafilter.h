// CSubjectDataFilter is the base of the load filter kinds (flux, force
// integration, force distribution): the filter integrates over a list of
// selectables, its subjects, which the analysis items hand to it.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QVector>

class CSubjectDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    using CPlainDataFilter::CPlainDataFilter;
    ~CSubjectDataFilter() override;

    // Appends the selectable unless it is a subject already; nothing is
    // recomputed.
    void addSubjectId(qint64 selectableId);
    QVector<qint64> getSubjectIdList() const { return m_subjectIdList; }
    // Recomputes the samples from the subjects and announces them.
    virtual void updateBaseSamples();

private:
    QVector<qint64> m_subjectIdList;
};
