// CCoordinateLineDataFilter: the kind's identity, properties and data ids.
#include "simulation/coordinatelinedatafilter.h"

CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_COORDINATE_LINE, simulationId, viewId, itemId)
{
    CCoordinateLineDataFilter::initializeProperties();
    finishConstruction(registerFilter);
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

bool CCoordinateLineDataFilter::has3DDisplay() const
{
    return true;
}

QVector<qint64> CCoordinateLineDataFilter::getDataIdList() const
{
    return {DataId::FilterType, DataId::I, DataId::J, DataId::K, DataId::X, DataId::Y, DataId::Z, DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, DataId::ArcLength};
}

bool CCoordinateLineDataFilter::isDataIdNumber(qint64 dataId) const
{
    return dataId != DataId::FilterType;
}
