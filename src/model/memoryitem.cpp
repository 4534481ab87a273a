// Bookkeeping shared by every memory item.
#include "model/memoryitem.h"

#include "model/memoryservice.h"

#include <QtGlobal>

// Holds an item's bookkeeping in atomics, so threads can read and write single fields without a
// lock, and passes registration and loading on to the installed memory service. The fields are
// independent: two getters called in a row needn't give a matching pair. Only the load state also
// orders other memory between threads.
long long CMemoryItem::getMemoryItemId() const { return m_memoryItemId.load(std::memory_order_relaxed); }
void CMemoryItem::setMemoryItemId(long long id) { m_memoryItemId.store(id, std::memory_order_relaxed); }
bool CMemoryItem::getIsLoadReported() const { return m_loadReported.load(std::memory_order_relaxed) != 0; }
void CMemoryItem::setIsLoadReported(bool reported) { m_loadReported.store(reported ? 1 : 0, std::memory_order_relaxed); }
// Acquire pairs with the release in setLoadState: a thread that reads a state also sees what the
// setting thread wrote before storing it. Data must therefore be written before the state that
// announces it.
int CMemoryItem::getLoadState() const { return m_loadState.load(std::memory_order_acquire); }
void CMemoryItem::setLoadState(int state) { m_loadState.store(state, std::memory_order_release); }
long long CMemoryItem::MemoryUsage() const { return m_memoryUsage.load(std::memory_order_relaxed); }
long long CMemoryItem::MemoryRequired() const { return m_memoryRequired.load(std::memory_order_relaxed); }
// The base versions load nothing and free nothing, so an item with data has to supply its own.
int CMemoryItem::Load() { return TASK_FAILED; }
void CMemoryItem::FreeMemory() {}
void CMemoryItem::setUsageCount(long long count) { m_usageCount.store(count, std::memory_order_relaxed); }
long long CMemoryItem::getUsageCount() const { return m_usageCount.load(std::memory_order_relaxed); }
void CMemoryItem::setUsageStamp(long long stamp) { m_usageStamp.store(stamp, std::memory_order_relaxed); }
long long CMemoryItem::getUsageStamp() const { return m_usageStamp.load(std::memory_order_relaxed); }
bool CMemoryItem::ReportsOwnUsage() const { return false; }

void CMemoryItem::setMemoryUsage(long long bytes) { m_memoryUsage.store(bytes, std::memory_order_relaxed); }
void CMemoryItem::setMemoryRequired(long long bytes) { m_memoryRequired.store(bytes, std::memory_order_relaxed); }

void CMemoryItem::registerMemoryItem()
{
    // The service is fetched once, so the test and the call use the same pointer. Without one, the
    // item stays unregistered and only a warning is logged.
    if (IMemoryService* service = memoryService())
        service->AddMemoryItem(this);
    else
        qWarning("Memory item %p not registered: no memory service is installed", static_cast<void*>(this));
}

void CMemoryItem::unregisterMemoryItem()
{
    if (IMemoryService* service = memoryService())
        service->RemoveMemoryItem(this);
}

int CMemoryItem::loadThroughMemoryService()
{
    IMemoryService* service = memoryService();
    if (!service) {
        qWarning("Memory item %p cannot load: no memory service is installed", static_cast<void*>(this));
        return TASK_FAILED;
    }
    // The service's result is passed on as it is; a caller can't tell a failure there from an
    // absent service by the code alone.
    return service->LoadMemoryItem(this);
}
