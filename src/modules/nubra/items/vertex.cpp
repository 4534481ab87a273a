// CVertex: position, point selectables and input-file line of a vertex.
#include "modules/nubra/items/vertex.h"

#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraenums.h"
#include "selectables/selectablemanager.h"
#include "selectables/vertexselectable.h"
#include "simulation/simulationmanager.h"

namespace {

// Keeps a position as one parameter and hands it to the point selectables and to the input file.
// On a change the parameter is stored first, and the selectables are then moved to the value read
// back from it. The item, its new points and the search for them share one mask, so it must stay
// the same in all three.
const QString kXYZ = QStringLiteral("1D.XYZ");
const qint64 kVertexMask = 4096;

} // namespace

CVertex::CVertex()
{
    setItemType(ITEM_TYPE_VERTEX);
    setItemMask(kVertexMask);
}

void CVertex::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // The request for all views becomes one call per view. A -1 in the list is skipped, since
        // it would start this loop again without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    if (auto* point = dynamic_cast<CVertexSelectable*>(getMainSelectable(viewId))) {
        point->setXYZ(getXYZ());
        updateSelectableInItemPanel(-1);
    } else {
        auto* created = new CVertexSelectable(kVertexMask, m_nSimulationId, viewId, m_nItemId, true);
        // Marked as main because the lookup above goes through getMainSelectable, so that a later
        // call for this view moves the point instead of adding a second one.
        created->setIsMainSelectable(true);
        created->setXYZ(getXYZ());
    }
    connectParentChildSelectable(viewId);
}

bool CVertex::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    if (excludedIds.contains(m_nItemId))
        return true;
    const DVector3D p = getXYZ();
    // The four values are filled in one pass, so a percent sign in the name is not taken for a
    // placeholder.
    stream << QStringLiteral("-vertex %1 %2 %3 %4\n")
                  .arg(getNameInFile(-1), nubraNumber(p.x), nubraNumber(p.y), nubraNumber(p.z));
    return true;
}

DVector3D CVertex::getXYZ() const { return getParameterDVector3D(kXYZ, DVector3D(0.0, 0.0, 0.0)); }
void CVertex::setXYZ(const DVector3D& position)
{
    setParameter(kXYZ, position, DVector3D(0.0, 0.0, 0.0));
    updateSelectableXYZ();
}

void CVertex::updateSelectableXYZ() const
{
    const DVector3D position = getXYZ();
    for (ISelectable* s :
         SelectableManager()->getItemSelectableList(-1, m_nSimulationId, m_nItemId, kVertexMask))
        if (auto* point = dynamic_cast<CVertexSelectable*>(s))
            point->setXYZ(position);
}
