// A task that loads one memory item through the memory manager on the thread
// pool, holding a use of the item while it loads. It cannot be aborted.
#pragma once

#include "io/task.h"

class CLoadMemoryItemTask : public CTask
{
    Q_OBJECT

public:
    CLoadMemoryItemTask(CTaskCreator* creator, long long memoryItemId);

    void Start() override;

private:
    // The work function: TASK_FAILED when no item has the id.
    static TaskStatus_e LoadMemoryItem(long long memoryItemId);

    const long long m_nMemoryItemId;
};
