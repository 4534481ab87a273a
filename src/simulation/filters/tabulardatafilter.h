// CTabularDataFilter makes the table a simulation item carries (a solver's
// log columns, a CGNS convergence history) available to the analysis items:
// one sample per row, one data id per column, plus the row number and the
// filter kind. Every value is read from the item when it is asked for.
#pragma once

#include "simulation/internal/plaindatafilter.h"

class CItem;

class CTabularDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    // Registered with the data filter manager whatever the flag says.
    CTabularDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool registerFilter);
    // The table of the selectable's item; an id that names no selectable
    // leaves the filter without a source.
    CTabularDataFilter(qint64 selectableId, bool registerFilter);
    ~CTabularDataFilter() override;

    void initializeProperties() override;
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
    QString getSampleStringData(qint64 sampleIndex, qint64 dataId) const override;
    QStringList getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleStringData;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;

    // Takes the item's row count as the samples and filters them.
    void updateBaseSamples();

private:
    // The filter's item in its simulation, or null.
    CItem* tabularItem() const;
    double numberCell(const QVector<QVector<double>>& rows, qint64 row, qint64 column) const;
    QString textCell(const QVector<QStringList>& rows, qint64 row, qint64 column) const;

    bool m_bSuspend = false;
};
