// CSelkaBCSelectable: construction, duplicate and the Selka type names.
#include "modules/unstructured/selka/selkabcselectable.h"

#include "modules/unstructured/selka/selkavocabulary.h"
#include "selectables/selectablemanager.h"

// Makes the selectable for one boundary face, whose name is looked up from the simulation, item
// and BC ids on construction. Registration with the manager is the caller's choice, and the
// destructor unregisters it.
CSelkaBCSelectable::CSelkaBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                       qint64 bcId, bool addToManager)
    : CUnstructuredBCSelectable(mask, simulationId, viewId, itemId, bcId, findBCName(simulationId, itemId, bcId))
{
    if (addToManager)
        SelectableManager()->addSelectable(this);
    // Analysis windows offer the solution-sampling filter on a Selka face.
    setAnalyzeDataFilterList({7});
}

CSelkaBCSelectable::~CSelkaBCSelectable() { unregister(); }

// Keeps mask, simulation and BC but takes the given view and item. The duplicate is always
// registered, and the display settings are carried over as a byte array.
ISelectable* CSelkaBCSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CSelkaBCSelectable(getMask(), getSimulationId(), viewId, itemId, m_nBCId, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

const QStringList& CSelkaBCSelectable::getBCTypeDisplayNameList() const { return getSelkaBCTypeDisplayNameList(); }
