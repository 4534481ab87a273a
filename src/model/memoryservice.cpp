// Registry of the memory service that the file layer installs.
#include "model/memoryservice.h"

#include <atomic>

namespace {
std::atomic<IMemoryService*>& serviceSlot()
{
    static std::atomic<IMemoryService*> slot{nullptr};
    return slot;
}
}

void setMemoryService(IMemoryService* service)
{
    serviceSlot().store(service, std::memory_order_release);
}

IMemoryService* memoryService()
{
    return serviceSlot().load(std::memory_order_acquire);
}
