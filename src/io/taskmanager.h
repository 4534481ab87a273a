// Registry of the live background tasks, in creation order, so that a task
// can be found and aborted by its id from anywhere.
#pragma once

#include <QVector>

#include <mutex>

class CTask;

class CTaskManager
{
public:
    CTaskManager() = default;
    CTaskManager(const CTaskManager&) = delete;
    CTaskManager& operator=(const CTaskManager&) = delete;
    // Destroys the tasks still registered.
    ~CTaskManager();

    void AddTask(CTask* task);
    // The first task with the id, or null.
    CTask* Task(long long id);
    // Aborts every task with the id (a task may abort its own sub-tasks).
    void AbortTask(long long id);
    // Unregisters and destroys the task; an unregistered pointer is ignored.
    void RemoveTask(CTask* task);
    // Unregisters the task without destroying it; false when it was not
    // registered.
    bool TakeTask(CTask* task);

private:
    std::recursive_mutex m_mutex;
    QVector<CTask*> m_tasks;
};

// The process-wide task manager, created on first use.
CTaskManager* TaskManager();
