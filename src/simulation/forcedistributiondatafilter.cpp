// CForceDistributionDataFilter: identity, data ids and byte form of the kind.
#include "simulation/forcedistributiondatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CForceDistributionDataFilter::CForceDistributionDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CDataFilter(DATAFILTER_FORCE_DISTRIBUTION, simulationId, false)
{
    m_nViewId = viewId;
    CForceDistributionDataFilter::initializeProperties();
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

CForceDistributionDataFilter::~CForceDistributionDataFilter() = default;

void CForceDistributionDataFilter::initializeProperties()
{
    setDataProperty(CDataProperty::TextProperty(QStringLiteral("Force"), QStringLiteral("ProjectDirection"),
                                                QStringLiteral("Project Direction"), false,
                                                QStringLiteral("1, 0, 0"), QString(), 3));
}

QByteArray CForceDistributionDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CForceDistributionDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CForceDistributionDataFilter::has3DDisplay() const
{
    return true;
}

void CForceDistributionDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CForceDistributionDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::Area, DataId::SegmentIndex};
}

QString CForceDistributionDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::X:
        return QStringLiteral("X");
    case DataId::Y:
        return QStringLiteral("Y");
    case DataId::Z:
        return QStringLiteral("Z");
    case DataId::SegmentIndex:
        return QStringLiteral("Segment Index");
    case DataId::TimeIndex:
        return QStringLiteral("Time Index");
    case DataId::TimeStep:
        return QStringLiteral("Time Step");
    case DataId::PhysicalTime:
        return QStringLiteral("Physical Time");
    case DataId::Area:
        return QStringLiteral("Area");
    default:
        return getCommonDataIdName(dataId);
    }
}

QIcon CForceDistributionDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CForceDistributionDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CForceDistributionDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CForceDistributionDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CForceDistributionDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
