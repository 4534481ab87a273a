// CPlaneIntersectDataFilter is the plane-intersection filter: cuts selectables with one plane.
// This form carries the kind's identity, the cut selectables and its byte form.
#pragma once

#include "simulation/datafilter.h"

class CPlaneIntersectDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> selectableIdList, bool registerFilter);
    ~CPlaneIntersectDataFilter() override;

    const QVector<qint64>& getSelectableIdList() const { return m_selectableIdList; }

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override;
    void applyFilter(qint64 sampleLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;

private:
    QVector<qint64> m_selectableIdList;
};
