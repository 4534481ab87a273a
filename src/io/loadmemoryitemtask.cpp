// Loading one memory item in the background.
#include "io/loadmemoryitemtask.h"

#include "io/memorymanager.h"

// Runs the load of one memory item as pool work and turns the manager's answer into the task's
// status.
CLoadMemoryItemTask::CLoadMemoryItemTask(CTaskCreator* creator, long long memoryItemId)
    : CTask(creator), m_nMemoryItemId(memoryItemId)
{
}

void CLoadMemoryItemTask::Start()
{
    // The lambda captures a copy of the id, so the work does not read this object.
    const long long id = m_nMemoryItemId;
    startWork([id]() { return LoadMemoryItem(id); }, true);
}

TaskStatus_e CLoadMemoryItemTask::LoadMemoryItem(long long memoryItemId)
{
    CMemoryManager* manager = MemoryManager();
    IMemoryItem* item = manager->getMemoryItem(memoryItemId, true);
    if (!item)
        return TASK_FAILED;
    const int result = manager->LoadMemoryItem(item);
    // Balances the use that getMemoryItem counted.
    manager->RemoveUsage(memoryItemId);
    return static_cast<TaskStatus_e>(result);
}
