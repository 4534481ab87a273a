// CPlainDataFilter: the answers shared by the kinds without samples of their own.
#include "simulation/internal/plaindatafilter.h"

#include "simulation/datafiltermanager.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"

#include <QDataStream>

#include <algorithm>

CPlainDataFilter::CPlainDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDataFilter(type, simulationId, false)
{
    m_nViewId = viewId;
    m_nItemId = itemId;
}

CPlainDataFilter::~CPlainDataFilter() = default;

void CPlainDataFilter::finishConstruction(bool registerFilter)
{
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

QByteArray CPlainDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << CDataFilter::saveToByteArray();
    return bytes;
}

bool CPlainDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

void CPlainDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QString CPlainDataFilter::getDataIdName(qint64 dataId) const
{
    return getCommonDataIdName(dataId);
}

QIcon CPlainDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

double CPlainDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CPlainDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    return collectSampleData(dataId, range, visibleOnly);
}

QByteArray CPlainDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CPlainDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 dataId = -1;
    in >> dataId;
    return in.status() == QDataStream::Ok ? dataId : -1;
}

const ISelectable* CPlainDataFilter::findSelectable(qint64 selectableId)
{
    const ISelectableRegistry* registry = SelectableRegistry();
    return registry ? registry->getSelectable(-1, -1, selectableId) : nullptr;
}

qint64 CPlainDataFilter::selectableSimulationId(qint64 selectableId)
{
    const ISelectable* s = findSelectable(selectableId);
    return s ? s->getSimulationId() : -1;
}

qint64 CPlainDataFilter::selectableViewId(qint64 selectableId)
{
    const ISelectable* s = findSelectable(selectableId);
    return s ? s->getViewId() : -1;
}

qint64 CPlainDataFilter::selectableItemId(qint64 selectableId)
{
    const ISelectable* s = findSelectable(selectableId);
    return s ? s->getItemId() : -1;
}
