// The memory manager's operations as model code sees them. The manager lives
// in the file layer above; it installs itself here (see io/dataservices.h),
// so grids and solutions can load and count uses without including it.
#pragma once

class IMemoryItem;

class IMemoryService
{
public:
    virtual ~IMemoryService() = default;

    // Files the item under a fresh id and gives it that id.
    virtual void AddMemoryItem(IMemoryItem* item) = 0;
    // Forgets the item and takes its bytes off the account.
    virtual void RemoveMemoryItem(IMemoryItem* item) = 0;
    // The item filed under the id, or null; with countUse a use is added.
    virtual IMemoryItem* getMemoryItem(long long id, bool countUse) = 0;
    // Loads the item within the memory limit; a TaskStatus_e value.
    virtual int LoadMemoryItem(IMemoryItem* item) = 0;
    // Use counts of registered items; unknown ids are ignored (count 0).
    virtual void AddUsage(long long id) = 0;
    virtual void RemoveUsage(long long id) = 0;
    virtual long long getUsage(long long id) = 0;
    // For items that account their own bytes: adds a signed change.
    virtual void ReportMemoryUsageDelta(long long delta) = 0;
};

// The installed service, or null when none is installed yet.
void setMemoryService(IMemoryService* service);
IMemoryService* memoryService();
