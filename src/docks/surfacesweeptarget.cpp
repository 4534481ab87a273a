// CSurfaceSweepTarget: a block surface looked up by its ids at every use.
#include "docks/surfacesweeptarget.h"

#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"

// Wraps one block surface for the sweep recorder by its three ids instead of a pointer. Each
// operation on the surface first calls resolve(), so a surface deleted between two frames gives a
// null lookup and a quiet default. The recorder calls saveState, then setAnimating and
// resetToSweepStart, then advanceAnimByFrames per frame, and restoreState at the end. The
// constructor itself reads through the pointer, so the surface must not be null.
CSurfaceSweepTarget::CSurfaceSweepTarget(CSurfaceSelectable* surface)
    : m_nViewId(surface->getViewId()), m_nSimulationId(surface->getSimulationId()), m_nSelectableId(surface->getId())
{
}

CSurfaceSelectable* CSurfaceSweepTarget::resolveSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId)
{
    // The cast gives null both when nothing is found and when the ids belong to another kind of
    // selectable.
    return dynamic_cast<CSurfaceSelectable*>(SelectableManager()->getSelectable(viewId, simulationId, selectableId));
}

CSurfaceSelectable* CSurfaceSweepTarget::resolve() const
{
    return resolveSelectable(m_nViewId, m_nSimulationId, m_nSelectableId);
}

bool CSurfaceSweepTarget::canRecord(CSurfaceSelectable* surface)
{
    return surface != nullptr;
}

QString CSurfaceSweepTarget::noTargetText()
{
    return QStringLiteral("None of the selected surfaces can be animated.");
}

bool CSurfaceSweepTarget::isValid() const
{
    return resolve() != nullptr;
}

long long CSurfaceSweepTarget::getAnimSpeed() const
{
    const CSurfaceSelectable* surface = resolve();
    // A fallback of 1 keeps the speed usable as a divisor.
    return surface ? surface->m_nSweepSpeed : 1;
}

bool CSurfaceSweepTarget::isPingPongSweep() const
{
    const CSurfaceSelectable* surface = resolve();
    return surface && surface->m_nSweepMode == 1;
}

void CSurfaceSweepTarget::saveState()
{
    const CSurfaceSelectable* surface = resolve();
    if (!surface)
        return;
    // The index is read along the direction saved here, so both must be restored as a pair.
    m_eSavedDirection = surface->getConstantDirection();
    m_nSavedValue = surface->getConstantValue(m_eSavedDirection);
    m_bSavedAnimating = surface->m_bAnimating;
    m_bSavedForward = surface->m_bSweepForward;
    m_bSaved = true;
}

void CSurfaceSweepTarget::restoreState()
{
    CSurfaceSelectable* surface = resolve();
    // Without a successful saveState the members hold only defaults, which must not reach the
    // surface.
    if (!surface || !m_bSaved)
        return;
    surface->setAnimating(m_bSavedAnimating);
    surface->m_bSweepForward = m_bSavedForward;
    surface->setConstantValue(m_eSavedDirection, m_nSavedValue);
    surface->m_dSweepPosition = double(m_nSavedValue);
}

void CSurfaceSweepTarget::setAnimating(bool on)
{
    if (CSurfaceSelectable* surface = resolve())
        surface->setAnimating(on);
}

void CSurfaceSweepTarget::resetToSweepStart()
{
    CSurfaceSelectable* surface = resolve();
    if (!surface)
        return;
    surface->m_bSweepForward = true;
    surface->setConstantValue(surface->getConstantDirection(), surface->m_nSweepMin);
    // The floating-point position is set to the same index, so the two agree before the next
    // advance.
    surface->m_dSweepPosition = double(surface->m_nSweepMin);
}

void CSurfaceSweepTarget::advanceAnimByFrames(long long frames)
{
    if (CSurfaceSelectable* surface = resolve())
        surface->advanceAnimByFrames(frames);
}
