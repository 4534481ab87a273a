// Registry of the factory of derived solutions that a higher layer installs.
#include "model/derivedsolutionfactory.h"

#include <atomic>

namespace {
std::atomic<IDerivedSolutionFactory*>& factorySlot()
{
    static std::atomic<IDerivedSolutionFactory*> slot{nullptr};
    return slot;
}
} // namespace

void setDerivedSolutionFactory(IDerivedSolutionFactory* factory)
{
    factorySlot().store(factory, std::memory_order_release);
}

IDerivedSolutionFactory* derivedSolutionFactory()
{
    return factorySlot().load(std::memory_order_acquire);
}
