// The coordinate surface: construction of its intersector and drawable,
// their tie, and the analysis forwarded to the intersector.
#include "selectables/coordinatesurfaceselectable.h"

#include "render/coordinatesurfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

CCoordinateSurfaceSelectable::CCoordinateSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                           qint64 itemId, bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(3);
    setCanCalculatePlaneIntersection(true);
    setCanCalculateScalarExtreme(true);
    setCanIntegrateScalar(true);
    setCanIntegrateForce(true);
    setBaseMask(2);
    setBaseDataDockMask(2);
    setIsSupportAnnotationColormap(true);
    if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
        const qint64 type = simulation->getModuleType();
        if (type == 2 || type == 3 || type == 8)
            setAnalyzeDataFilterList({7});
    }
    m_pIntersector = new CPlaneIntersector(simulationId, viewId, getId());
    m_pIntersector->setTimeCode(SimulationManager()->getSimulationTimeCode(viewId, simulationId, false));
    m_pDrawable = new CCoordinateSurfaceDrawable(simulationId, viewId, itemId);
    m_pDrawable->m_pIntersector = m_pIntersector;
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CCoordinateSurfaceSelectable::~CCoordinateSurfaceSelectable()
{
    unregister();
    // The drawable is deleted later on the event loop: it must not read the
    // intersector after it is gone.
    m_pDrawable->m_pIntersector = nullptr;
    delete m_pIntersector;
    m_pIntersector = nullptr;
}

ISelectable* CCoordinateSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CCoordinateSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    CPlaneIntersector* target = duplicate->m_pIntersector;
    target->setPlane(m_pIntersector->m_planeNormal, m_pIntersector->m_dPlaneOffset);
    target->m_planeRange = m_pIntersector->m_planeRange;
    target->m_subjectIdList = m_pIntersector->m_subjectIdList;
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

SScalarIntegral CCoordinateSurfaceSelectable::integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                                              double timeCode) const
{
    return m_pIntersector->integrateScalar(scalarId, uId, vId, wId, timeCode);
}

QVector<SForceSegment> CCoordinateSurfaceSelectable::integrateForce(DVector3D direction, QPointF breakpoints,
                                                                    qint64 count, DVector3D pivot, qint64 pressureId,
                                                                    qint64 uId, qint64 vId, qint64 wId,
                                                                    qint64 temperatureId, qint64 factorId,
                                                                    double timeCode)
{
    return m_pIntersector->integrateForce(direction, breakpoints, count, pivot, pressureId, uId, vId, wId,
                                          temperatureId, factorId, timeCode);
}

SScalarExtreme CCoordinateSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    return m_pIntersector->getScalarExtreme(variableId);
}

void CCoordinateSurfaceSelectable::calculatePlaneIntersection(double, DVector4D, QVector<DVector3D>&,
                                                              QVector<IVector3D>&, QVector<IVector3D>&,
                                                              QVector<double>&, QVector<IVector3D>&,
                                                              QVector<QVector<qint64>>&, QVector<qint64>&) const
{
}

QPair<double, double> CCoordinateSurfaceSelectable::calculatePlaneNormalRange(DVector3D, double) const
{
    return qMakePair(1.0, 0.0);
}
