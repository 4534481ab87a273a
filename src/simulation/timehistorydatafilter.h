// CTimeHistoryDataFilter is the time-history filter: follows values at points through the time steps.
// This form carries the kind's identity and its byte form.
#pragma once

#include "simulation/datafilter.h"

class CTimeHistoryDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId);
    ~CTimeHistoryDataFilter() override;

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override;
    void applyFilter(qint64 sampleLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;
};
