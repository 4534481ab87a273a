// CCoordinateSurfaceSweepTarget: a coordinate surface looked up by its ids
// at every use; its plane keeps its normal and moves along it.
#include "docks/coordinatesurfacesweeptarget.h"

#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/planeintersector.h"

// Drives the plane of one coordinate surface through a sweep: saveState notes the offset, the
// animating flag and the direction, resetToSweepStart puts the plane at the lower end,
// advanceAnimByFrames moves it on, and restoreState puts the noted values back. When the ids no
// longer resolve, these calls return without effect and the getters give fixed defaults. The
// constructor reads the surface's ids at once, so the pointer must not be null.
CCoordinateSurfaceSweepTarget::CCoordinateSurfaceSweepTarget(CCoordinateSurfaceSelectable* surface)
    : m_nViewId(surface->getViewId()), m_nSimulationId(surface->getSimulationId()), m_nSelectableId(surface->getId())
{
}

CCoordinateSurfaceSelectable* CCoordinateSurfaceSweepTarget::resolveSelectable(qint64 viewId, qint64 simulationId,
                                                                               qint64 selectableId)
{
    // The cast gives null both for ids that find nothing and for a selectable of another type.
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectable(viewId, simulationId, selectableId));
    // Because a surface without an intersector counts as unresolved, the methods below use
    // getIntersector() without testing it.
    return surface && surface->getIntersector() ? surface : nullptr;
}

CCoordinateSurfaceSelectable* CCoordinateSurfaceSweepTarget::resolve() const
{
    return resolveSelectable(m_nViewId, m_nSimulationId, m_nSelectableId);
}

bool CCoordinateSurfaceSweepTarget::canRecord(CCoordinateSurfaceSelectable* surface)
{
    return surface && surface->getIntersector();
}

QString CCoordinateSurfaceSweepTarget::noTargetText()
{
    return QStringLiteral("None of the selected surfaces have a plane to animate.");
}

bool CCoordinateSurfaceSweepTarget::isValid() const
{
    return resolve() != nullptr;
}

long long CCoordinateSurfaceSweepTarget::getAnimSpeed() const
{
    const CCoordinateSurfaceSelectable* surface = resolve();
    return surface ? surface->m_nSweepSpeed : 1;
}

bool CCoordinateSurfaceSweepTarget::isPingPongSweep() const
{
    const CCoordinateSurfaceSelectable* surface = resolve();
    return surface && surface->m_nSweepMode == 1;
}

void CCoordinateSurfaceSweepTarget::saveState()
{
    const CCoordinateSurfaceSelectable* surface = resolve();
    if (!surface)
        return;
    m_dSavedOffset = surface->getIntersector()->m_dPlaneOffset;
    m_bSavedAnimating = surface->m_bAnimating;
    m_bSavedForward = surface->m_bSweepForward;
    m_bSaved = true;
}

void CCoordinateSurfaceSweepTarget::restoreState()
{
    CCoordinateSurfaceSelectable* surface = resolve();
    // Without a saved state the member defaults would apply and move the plane to offset 0.
    if (!surface || !m_bSaved)
        return;
    surface->setAnimating(m_bSavedAnimating);
    surface->m_bSweepForward = m_bSavedForward;
    CPlaneIntersector* plane = surface->getIntersector();
    // Only the offset goes back; the normal is the plane's present one, even if it changed after
    // saveState.
    plane->setPlane(plane->m_planeNormal, m_dSavedOffset);
}

void CCoordinateSurfaceSweepTarget::setAnimating(bool on)
{
    if (CCoordinateSurfaceSelectable* surface = resolve())
        surface->setAnimating(on);
}

void CCoordinateSurfaceSweepTarget::resetToSweepStart()
{
    CCoordinateSurfaceSelectable* surface = resolve();
    if (!surface)
        return;
    // The sweep starts at m_dSweepMin, so the direction has to be forward, whatever an earlier
    // sweep left.
    surface->m_bSweepForward = true;
    CPlaneIntersector* plane = surface->getIntersector();
    plane->setPlane(plane->m_planeNormal, surface->m_dSweepMin);
}

void CCoordinateSurfaceSweepTarget::advanceAnimByFrames(long long frames)
{
    if (CCoordinateSurfaceSelectable* surface = resolve())
        surface->advanceAnimByFrames(frames);
}
