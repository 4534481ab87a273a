// CCoordinateLineDataFilter: identity, data ids and byte form of the kind.
#include "simulation/coordinatelinedatafilter.h"

#include "simulation/datafiltermanager.h"

#include <QDataStream>

#include <algorithm>

CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool registerFilter)
    : CDataFilter(DATAFILTER_COORDINATE_LINE, simulationId, false)
{
    m_nViewId = viewId;
    m_nItemId = itemId;
    CCoordinateLineDataFilter::initializeProperties();
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

CCoordinateLineDataFilter::~CCoordinateLineDataFilter() = default;

void CCoordinateLineDataFilter::initializeProperties()
{
    setDataProperty(CDataProperty::ComboBoxProperty(QStringLiteral("Line"), QStringLiteral("LineDirection"),
                                                    QStringLiteral("Line Direction"),
                                                    QStringList{QStringLiteral("I"), QStringLiteral("J"),
                                                                QStringLiteral("K")},
                                                    QStringLiteral("0")));
}

qint64 CCoordinateLineDataFilter::getLineDirection() const
{
    return getPropertyValueInt(QStringLiteral("LineDirection"), 0);
}

QByteArray CCoordinateLineDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CCoordinateLineDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

bool CCoordinateLineDataFilter::has3DDisplay() const
{
    return true;
}

void CCoordinateLineDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QVector<qint64> CCoordinateLineDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::I, DataId::J, DataId::K, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::ArcLength};
}

bool CCoordinateLineDataFilter::isDataIdNumber(qint64 dataId) const
{
    return dataId != DataId::FilterType;
}

QString CCoordinateLineDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::I:
        return QStringLiteral("I");
    case DataId::J:
        return QStringLiteral("J");
    case DataId::K:
        return QStringLiteral("K");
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

QIcon CCoordinateLineDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CCoordinateLineDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CCoordinateLineDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < getSampleCount(); ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

QByteArray CCoordinateLineDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CCoordinateLineDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}
