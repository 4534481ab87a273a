// ISelectableRegistry is the selectable registry as documents and items see it.
#include "simulation/selectableregistry.h"

namespace
{
ISelectableRegistry*& installed()
{
    static ISelectableRegistry* registry = nullptr;
    return registry;
}
}  // namespace

ISelectableRegistry::~ISelectableRegistry()
{
    if (installed() == this) {
        installed() = nullptr;
    }
}

void ISelectableRegistry::install(ISelectableRegistry* registry)
{
    installed() = registry;
}

ISelectableRegistry* SelectableRegistry()
{
    return installed();
}
