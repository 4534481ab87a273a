// The vertex selectable: its marker and position.
#include "selectables/vertexselectable.h"

#include "render/pointdrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

// Keeps the vertex position in two places, the data property "XYZ" and the point drawable, with
// setXYZ writing both so that they agree. The constructor fills a new drawable from the stored
// position, and createDuplicate builds a registered copy first and then gives it the position,
// data and display state.
CVertexSelectable::CVertexSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                     bool addToManager)
    : CItemSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pDrawable = new CPointDrawable(simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_pDrawable->setXYZ(getXYZ());
    m_drawables.append(m_pDrawable);
    // The base constructor gets false and registration waits until here, so the manager receives a
    // selectable that already has its drawable.
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CVertexSelectable::~CVertexSelectable() { unregister(); }

void CVertexSelectable::setXYZ(const DVector3D& position)
{
    setParameter(QStringLiteral("XYZ"), position, DVector3D(999999, 999999, 999999));
    m_pDrawable->setXYZ(position);
    // Without a simulation for the id, the position is still stored and only the redraw is
    // skipped.
    if (ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId()))
        simulation->refreshViews();
}

DVector3D CVertexSelectable::getXYZ() const
{
    return getParameterDVector3D(QStringLiteral("XYZ"), DVector3D(0.0, 0.0, 0.0));
}

ISelectable* CVertexSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CVertexSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->setXYZ(getXYZ());
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
