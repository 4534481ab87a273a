// ISelectableRegistry is the selectable registry as documents and items see it.
#include "simulation/selectableregistry.h"

namespace
{
// The pointer sits in a function-local static, so it is null from the first call on, whichever
// code asks first, and the returned reference lets install() and the destructor write the same
// slot.
ISelectableRegistry*& installed()
{
    static ISelectableRegistry* registry = nullptr;
    return registry;
}
}  // namespace

ISelectableRegistry::~ISelectableRegistry()
{
    // A registry that install() has already replaced leaves the slot alone, because it then names
    // its successor.
    if (installed() == this) {
        installed() = nullptr;
    }
}

QVector<ISelectable*> ISelectableRegistry::findSelectables(qint64 viewId, qint64 simulationId,
                                                          const QVector<qint64>& ids) const
{
    QVector<ISelectable*> found;
    found.reserve(ids.size());
    for (qint64 id : ids) {
        if (ISelectable* selectable = getSelectable(viewId, simulationId, id)) {
            found.append(selectable);
        }
    }
    return found;
}

void ISelectableRegistry::install(ISelectableRegistry* registry)
{
    installed() = registry;
}

ISelectableRegistry* SelectableRegistry()
{
    return installed();
}

CSelectableRegistrySignals* SelectableRegistrySignals()
{
    ISelectableRegistry* registry = SelectableRegistry();
    return registry ? registry->getSignals() : nullptr;
}
