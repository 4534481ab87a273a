// CTimeHistoryDataFilter: identity, data ids and byte form of the kind.
#include "simulation/timehistorydatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CTimeHistoryDataFilter::CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId)
    : CDataFilter(DATAFILTER_TIME_HISTORY, simulationId, false)
{
    m_nViewId = viewId;
    DataFilterManager()->addDataFilter(this);
}

CTimeHistoryDataFilter::~CTimeHistoryDataFilter() = default;

QByteArray CTimeHistoryDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CTimeHistoryDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CTimeHistoryDataFilter::has3DDisplay() const
{
    return true;
}

void CTimeHistoryDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CTimeHistoryDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Time, DataId::PointIndex, DataId::SeriesIndex};
}

bool CTimeHistoryDataFilter::isDataIdNumber(qint64 dataId) const
{
    Q_UNUSED(dataId);
    return true;
}

QString CTimeHistoryDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::Time:
        return QStringLiteral("Time");
    case DataId::PointIndex:
        return QStringLiteral("Point Index");
    case DataId::SeriesIndex:
        return QStringLiteral("Series Index");
    default:
        return getCommonDataIdName(dataId);
    }
}

QIcon CTimeHistoryDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CTimeHistoryDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CTimeHistoryDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CTimeHistoryDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CTimeHistoryDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
