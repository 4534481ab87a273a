// CCoordinateLineDataFilter: the kind's identity, properties and data ids.
#include "simulation/coordinatelinedatafilter.h"

#include "simulation/indexsurface.h"
#include "simulation/selectable.h"

// Sets up a filter whose own property is a line direction, stored as 0, 1 or 2 for I, J and K.
// Both constructors create the property first and call finishConstruction last. The one taking a
// selectable sets a direction in between, chosen from the shape of an index surface.
CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_COORDINATE_LINE, simulationId, viewId, itemId)
{
    CCoordinateLineDataFilter::initializeProperties();
    finishConstruction(registerFilter);
}

CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 selectableId, bool registerFilter)
    : CPlainDataFilter(DATAFILTER_COORDINATE_LINE, selectableSimulationId(selectableId),
                       selectableViewId(selectableId), selectableItemId(selectableId))
{
    // The property must exist before its value is set below. The qualified name shows that this
    // class's version runs, as no override of a subclass is reachable during construction.
    CCoordinateLineDataFilter::initializeProperties();
    const ISelectable* selectable = findSelectable(selectableId);
    const auto* surface = dynamic_cast<const IIndexSurface*>(selectable);
    // A missing or different selectable leaves the direction at its default, 0.
    if (selectable && selectable->getBaseMask() == 1 && surface) {
        const int u = surface->getConstantDirection();
        // The two directions that vary on the surface, wrapping around: constant K, u = 2, gives v
        // = 0 and o = 1.
        const int v = (u + 1) % 3, o = (u + 2) % 3;
        const IVector3D lo = surface->getIJKMin(), hi = surface->getIJKMax();
        const int w = hi[v] - lo[v] > hi[o] - lo[o] ? v : o;
        setPropertyValue(QStringLiteral("LineDirection"), qint64(w));
    }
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
