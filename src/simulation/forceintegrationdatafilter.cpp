// CForceIntegrationDataFilter: identity, data ids and byte form of the kind.
#include "simulation/forceintegrationdatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CForceIntegrationDataFilter::CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CDataFilter(DATAFILTER_FORCE_INTEGRATION, simulationId, false)
{
    m_nViewId = viewId;
    CForceIntegrationDataFilter::initializeProperties();
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

CForceIntegrationDataFilter::~CForceIntegrationDataFilter() = default;

void CForceIntegrationDataFilter::initializeProperties()
{
    setDataProperty(CDataProperty::TextProperty(QStringLiteral("Force"), QStringLiteral("ProjectDirection"),
                                                QStringLiteral("Project Direction"), false,
                                                QStringLiteral("1, 0, 0"), QString(), 3));
}

QByteArray CForceIntegrationDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CForceIntegrationDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CForceIntegrationDataFilter::has3DDisplay() const
{
    return false;
}

void CForceIntegrationDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CForceIntegrationDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Subject, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::Area};
}

QString CForceIntegrationDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::Subject:
        return QStringLiteral("Subject");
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

QIcon CForceIntegrationDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CForceIntegrationDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CForceIntegrationDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CForceIntegrationDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CForceIntegrationDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
