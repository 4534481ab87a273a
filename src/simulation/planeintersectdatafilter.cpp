// CPlaneIntersectDataFilter: identity, data ids and byte form of the kind.
#include "simulation/planeintersectdatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CPlaneIntersectDataFilter::CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> selectableIdList, bool registerFilter)
    : CDataFilter(DATAFILTER_PLANE_INTERSECT, simulationId, false)
{
    m_nViewId = viewId;
    m_selectableIdList = selectableIdList;
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

CPlaneIntersectDataFilter::~CPlaneIntersectDataFilter() = default;

QByteArray CPlaneIntersectDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CPlaneIntersectDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CPlaneIntersectDataFilter::has3DDisplay() const
{
    return true;
}

void CPlaneIntersectDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CPlaneIntersectDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::ArcLength};
}

QString CPlaneIntersectDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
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

QIcon CPlaneIntersectDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CPlaneIntersectDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CPlaneIntersectDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CPlaneIntersectDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CPlaneIntersectDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
