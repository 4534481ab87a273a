// Registry of the document lookup that the document layer installs.
#include "model/itemlookup.h"

#include <atomic>

namespace {
std::atomic<IItemLookup*>& lookupSlot()
{
    static std::atomic<IItemLookup*> slot{nullptr};
    return slot;
}
} // namespace

void setItemLookup(IItemLookup* lookup)
{
    lookupSlot().store(lookup, std::memory_order_release);
}

IItemLookup* itemLookup()
{
    return lookupSlot().load(std::memory_order_acquire);
}
