// CSubjectDataFilter is the base of the load filter kinds (flux, force
// integration, force distribution): the filter integrates over a list of
// selectables, its subjects, which the analysis items hand to it. Until the
// kinds integrate, a rebuild gives one sample per subject that carries the
// subject's id and no value (999999) for every other id.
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
    QString getDataIdName(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    using CPlainDataFilter::getSampleData;

protected:
    // Whether the filter's simulation has more than one time level: only
    // then are the time ids offered.
    bool hasTimeLevels() const;
    // The name of a force or moment component id: blocks of four from 3
    // (force: total, pressure, viscous) and from 23 (moment: the same),
    // offsets Drag/Roll, Side/Pitch, Lift/Yaw; empty for other ids.
    static QString forceComponentName(qint64 dataId);

private:
    QVector<qint64> m_subjectIdList;
};
