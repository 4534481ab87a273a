// IAnalyzeItemRegistry: the installed analysis item manager.
#include "simulation/analyzeitemregistry.h"

namespace {
IAnalyzeItemRegistry*& installed()
{
    // A function-local static exists from its first use, whatever the initialization order.
    static IAnalyzeItemRegistry* registry = nullptr;
    return registry;
}
} // namespace

IAnalyzeItemRegistry::~IAnalyzeItemRegistry()
{
    // Destroying a registry that another has since replaced leaves the newer one installed.
    if (installed() == this)
        installed() = nullptr;
}

void IAnalyzeItemRegistry::install(IAnalyzeItemRegistry* registry)
{
    installed() = registry;
}

IAnalyzeItemRegistry* AnalyzeItemRegistry()
{
    return installed();
}
