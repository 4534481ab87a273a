// CFluxDataFilter is the flux calculator of the analysis: for every subject
// surface and sampled time level it keeps the surface's area, the integral
// of a scalar S times the unit normal and the flux of S carried through the
// surface by a velocity (U, V, W), as the surface integrates them. The user
// chooses S, U, V and W among the simulation's variables (the flux
// coordinates); the flux table shows one row per surface and time level.
#pragma once

#include "simulation/filters/subjectdatafilter.h"
#include "simulation/internal/subjectrecordcache.h"
#include "simulation/scalarintegral.h"

#include <QVector>

class CFluxDataFilter : public CSubjectDataFilter
{
    Q_OBJECT

public:
    CFluxDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter);
    ~CFluxDataFilter() override;

    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;

    // The variables that may be chosen as flux coordinates, their names and
    // position icons.
    QVector<qint64> getFluxDataIdList() const { return getCoordinateCandidateIdList(); }
    QString getFluxDataIdName(qint64 id) const { return getCoordinateName(id); }
    QIcon getFluxDataIdIcon(qint64 id) const { return getCoordinateIcon(id); }
    QStringList getFluxDataIdNameList() const { return getCoordinateCandidateNameList(); }
    QVector<QIcon> getFluxDataIdIconList() const { return getCoordinateCandidateIconList(); }
    // The flux coordinates S, U, V, W (-1 or missing: not set); a list equal
    // to the current one changes nothing, another integrates every subject
    // anew.
    void setFluxDataIdList(const QVector<qint64>& ids) { setCoordinateIdList(ids); }
    QByteArray convertFluxDataIdToByteArray(qint64 id) const { return variableDataIdToBytes(id); }
    qint64 convertFluxByteArrayToDataId(const QByteArray& bytes) const { return variableDataIdFromBytes(bytes); }

protected:
    QStringList coordinatePositionNames() const override;
    QString coordinateDialogTitle() const override;
    bool isSubjectCandidate(const ISelectable* selectable) const override;
    void appendSubjectRecords() override { m_cache.appendItem(); }
    void removeSubjectRecords(int subject) override { m_cache.removeItem(subject); }
    void invalidateSubjectRecords(int subject) override { m_cache.invalidate(subject); }
    void integrateSubjects() override;
    bool isSampleDataId(qint64 dataId) const override;
    double sampleTimeCode(int subject, int level) const override;
    double sampleValue(int subject, int level, qint64 dataId) const override;

private:
    CSubjectRecordCache<SScalarIntegral> m_cache;
};
