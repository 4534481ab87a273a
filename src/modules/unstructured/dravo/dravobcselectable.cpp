// CDravoBCSelectable: construction, duplicate and the Dravo type names.
#include "modules/unstructured/dravo/dravobcselectable.h"

#include "modules/unstructured/dravo/dravovocabulary.h"
#include "selectables/selectablemanager.h"

// Gives a Dravo boundary condition its selectable, whose name is looked up from the simulation,
// item and BC ids on construction and which joins the manager only on request.
CDravoBCSelectable::CDravoBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                       qint64 bcId, bool addToManager)
    : CUnstructuredBCSelectable(mask, simulationId, viewId, itemId, bcId, findBCName(simulationId, itemId, bcId))
{
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

// Runs whether or not addToManager was set.
CDravoBCSelectable::~CDravoBCSelectable() { unregister(); }

ISelectable* CDravoBCSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // Already registered when the constructor returns, before the display data is copied below.
    auto* duplicate = new CDravoBCSelectable(getMask(), getSimulationId(), viewId, itemId, m_nBCId, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

const QStringList& CDravoBCSelectable::getBCTypeDisplayNameList() const { return getDravoBCTypeDisplayNameList(); }
