// CProgrammableDataFilter: samples set from outside.
#include "support/programmabledatafilter.h"

// Serves a table of columns, keyed by data id, as filter samples: setSamples stores the table and
// applies the filter, and the getters read straight from it.
CProgrammableDataFilter::CProgrammableDataFilter(qint64 simulationId, bool registerFilter, DataFilterType_e type)
    : CPlainDataFilter(type, simulationId, -1, -1)
{
    finishConstruction(registerFilter);
}

void CProgrammableDataFilter::setSamples(qint64 count, const QMap<qint64, QVector<double>>& values)
{
    // The values go in before the filter is applied, so code that reads samples during it sees the
    // new table.
    m_values = values;
    setSampleCount(count);
    applyFilter(-1, false);
    emit SignalSampleDataChanged(m_nId);
}

void CProgrammableDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    ++m_applyCount;
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CProgrammableDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::FilterType};
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        ids.append(it.key());
    return ids;
}

QString CProgrammableDataFilter::getDataIdName(qint64 dataId) const
{
    return dataId == DataId::FilterType ? getCommonDataIdName(dataId) : QStringLiteral("Column %1").arg(dataId);
}

double CProgrammableDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::FilterType)
        return double(getDataFilterType());
    const QVector<double> column = m_values.value(dataId);
    // With a column of 3 values, indices -1 and 3 both read 999999. An unknown id gives an empty
    // column and so the same number.
    return sampleIndex >= 0 && sampleIndex < column.size() ? column.at(int(sampleIndex)) : 999999.0;
}
