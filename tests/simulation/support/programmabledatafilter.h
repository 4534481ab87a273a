// CProgrammableDataFilter is a data filter kind for the tests: its samples and
// their values per data id are set from outside, and it counts how often the
// filter is applied. Its byte form is that of the kinds: the base state first.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QMap>

class CProgrammableDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    explicit CProgrammableDataFilter(qint64 simulationId = -1, bool registerFilter = false,
                                     DataFilterType_e type = DATAFILTER_SOLUTION);

    // Replaces the samples: count samples, values per data id (missing ones read 999999).
    void setSamples(qint64 count, const QMap<qint64, QVector<double>>& values);
    void setViewAndItem(qint64 viewId, qint64 itemId)
    {
        m_nViewId = viewId;
        m_nItemId = itemId;
    }
    void startPick(const QString& property, qint64 component) { requestMouseClick(property, component); }
    // Raw access to the stored lists, as a kind sees them.
    QVector<bool>& selectedFlags() { return m_sampleSelectedList; }
    QVector<bool>& visibleFlags() { return m_sampleVisibleList; }
    QVector<qint64>& storedIds() { return m_storedIdList; }

    void applyFilter(qint64 sampleLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    using CPlainDataFilter::getSampleData;

    int m_applyCount = 0;
    QMap<qint64, QVector<double>> m_values;
};
