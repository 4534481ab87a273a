// CSolutionDataFilter: identity, data ids and byte form of the kind.
#include "simulation/solutiondatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CSolutionDataFilter::CSolutionDataFilter(qint64 simulationId, qint64 viewId, qint64 itemId, bool registerFilter)
    : CDataFilter(DATAFILTER_SOLUTION, simulationId, false)
{
    m_nViewId = viewId;
    m_nItemId = itemId;
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

CSolutionDataFilter::~CSolutionDataFilter() = default;

QByteArray CSolutionDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CSolutionDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CSolutionDataFilter::has3DDisplay() const
{
    return true;
}

void CSolutionDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CSolutionDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Index, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::ArcLength};
}

bool CSolutionDataFilter::isDataIdNumber(qint64 dataId) const
{
    Q_UNUSED(dataId);
    return true;
}

QString CSolutionDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::Index:
        return QStringLiteral("Index");
    case DataId::X:
        return QStringLiteral("X");
    case DataId::Y:
        return QStringLiteral("Y");
    case DataId::Z:
        return QStringLiteral("Z");
    case DataId::TimeIndex:
        return QStringLiteral("Time Index");
    case DataId::TimeStep:
        return QStringLiteral("Time Step");
    case DataId::PhysicalTime:
        return QStringLiteral("Physical Time");
    case DataId::ArcLength:
        return QStringLiteral("R (arc length)");
    default:
        return getCommonDataIdName(dataId);
    }
}

QIcon CSolutionDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CSolutionDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CSolutionDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CSolutionDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CSolutionDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
