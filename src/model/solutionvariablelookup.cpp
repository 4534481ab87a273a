// Registry of the variable lookup that the variable layer installs.
#include "model/solutionvariablelookup.h"

#include <atomic>

namespace {
std::atomic<ISolutionVariableLookup*>& lookupSlot()
{
    static std::atomic<ISolutionVariableLookup*> slot{nullptr};
    return slot;
}
} // namespace

void setSolutionVariableLookup(ISolutionVariableLookup* lookup)
{
    lookupSlot().store(lookup, std::memory_order_release);
}

ISolutionVariableLookup* solutionVariableLookup()
{
    return lookupSlot().load(std::memory_order_acquire);
}
