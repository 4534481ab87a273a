// A memory item is data that is loaded lazily and may be freed again when
// memory runs short (grids, stored solutions, cached gradient fields).
// IMemoryItem is what the memory manager calls; CMemoryItem keeps the
// bookkeeping every item shares, and concrete items add their data.
//
// Contract for concrete items:
//  - register with memoryService()->AddMemoryItem at the end of the
//    constructor (registerMemoryItem() does it), and unregister first thing
//    in the destructor, before freeing the data (unregisterMemoryItem());
//  - Load() and FreeMemory() may run under the memory manager's lock, on any
//    thread: they must not call back into the memory service, and they must
//    guard the item's data with the item's own mutex;
//  - FreeMemory() never waits for the item's own load or readers: an item
//    busy loading or being read keeps its data (the manager sees that from
//    MemoryUsage) and may be freed later;
//  - data becomes visible to other threads only when complete: a count that
//    readers check is published after the load filled the data;
//  - never hold the item's own mutex while calling the memory service.
#pragma once

#include "model/taskstatus.h"

#include <atomic>

class IMemoryItem
{
public:
    virtual ~IMemoryItem() = default;

    // Key under which the memory manager registered the item (-1: none).
    // A proxy answers the id of the item it wraps.
    virtual long long getMemoryItemId() const = 0;
    virtual void setMemoryItemId(long long id) = 0;
    // Set once the manager has announced the item's first load.
    virtual bool getIsLoadReported() const = 0;
    virtual void setIsLoadReported(bool reported) = 0;
    // TASK_PENDING until a load fails with TASK_FAILED, then TASK_FAILED for good.
    virtual int getLoadState() const = 0;
    virtual void setLoadState(int state) = 0;
    // Bytes held now, and bytes held once loaded (0: nothing to load).
    virtual long long MemoryUsage() const = 0;
    virtual long long MemoryRequired() const = 0;
    // Loads the data; a TaskStatus_e value (0, 2, 3 or 5).
    virtual int Load() = 0;
    virtual void FreeMemory() = 0;
    // Number of current users; items with users are never freed.
    virtual void setUsageCount(long long count) = 0;
    virtual long long getUsageCount() const = 0;
    // The manager's usage counter at the item's last use (least recently used
    // items are freed first).
    virtual void setUsageStamp(long long stamp) = 0;
    virtual long long getUsageStamp() const = 0;
    // True for items that tell the manager about their bytes themselves
    // (ReportMemoryUsageDelta) instead of having their loads counted.
    virtual bool ReportsOwnUsage() const = 0;
};

class CMemoryItem : public IMemoryItem
{
public:
    CMemoryItem() = default;
    CMemoryItem(const CMemoryItem&) = delete;
    CMemoryItem& operator=(const CMemoryItem&) = delete;
    ~CMemoryItem() override = default;

    long long getMemoryItemId() const override;
    void setMemoryItemId(long long id) override;
    bool getIsLoadReported() const override;
    void setIsLoadReported(bool reported) override;
    int getLoadState() const override;
    void setLoadState(int state) override;
    long long MemoryUsage() const override;
    long long MemoryRequired() const override;
    int Load() override;
    void FreeMemory() override;
    void setUsageCount(long long count) override;
    long long getUsageCount() const override;
    void setUsageStamp(long long stamp) override;
    long long getUsageStamp() const override;
    bool ReportsOwnUsage() const override;

protected:
    // What the base MemoryUsage and MemoryRequired answer.
    void setMemoryUsage(long long bytes);
    void setMemoryRequired(long long bytes);

    // Registration with the installed memory service; without one the item
    // stays unregistered (id -1) and its loads fail.
    void registerMemoryItem();
    void unregisterMemoryItem();
    // Loads this item through the memory service: TASK_SUCCESS when the data
    // is present afterwards; TASK_FAILED (logged) when no service is installed.
    int loadThroughMemoryService();

private:
    // Atomics: the manager reads and writes these from several threads.
    std::atomic<long long> m_memoryItemId{-1};
    std::atomic<int> m_loadReported{0};
    std::atomic<int> m_loadState{TASK_PENDING};
    std::atomic<long long> m_memoryUsage{0};
    std::atomic<long long> m_memoryRequired{0};
    std::atomic<long long> m_usageCount{0};
    std::atomic<long long> m_usageStamp{0};
};
