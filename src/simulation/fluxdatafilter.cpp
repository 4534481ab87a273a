// CFluxDataFilter: identity, data ids and byte form of the kind.
#include "simulation/fluxdatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CFluxDataFilter::CFluxDataFilter(qint64 simulationId, qint64 viewId, bool registerFilter)
    : CDataFilter(DATAFILTER_FLUX, simulationId, false)
{
    m_nViewId = viewId;
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

CFluxDataFilter::~CFluxDataFilter() = default;

QByteArray CFluxDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CFluxDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CFluxDataFilter::has3DDisplay() const
{
    return false;
}

void CFluxDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CFluxDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::Subject, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::Flux, DataId::Area, DataId::IntSNx, DataId::IntSNy, DataId::IntSNz};
}

QString CFluxDataFilter::getDataIdName(qint64 dataId) const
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
    case DataId::Flux:
        return QStringLiteral("Flux");
    case DataId::Area:
        return QStringLiteral("Area");
    case DataId::IntSNx:
        return QStringLiteral("Int(S * Nx)");
    case DataId::IntSNy:
        return QStringLiteral("Int(S * Ny)");
    case DataId::IntSNz:
        return QStringLiteral("Int(S * Nz)");
    default:
        return getCommonDataIdName(dataId);
    }
}

QIcon CFluxDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CFluxDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CFluxDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CFluxDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CFluxDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
