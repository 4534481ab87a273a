// Registry of live background tasks.
#include "io/taskmanager.h"

#include "io/task.h"

CTaskManager* TaskManager()
{
    static CTaskManager manager;
    return &manager;
}

CTaskManager::~CTaskManager()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const QVector<CTask*> tasks = m_tasks;
    m_tasks.clear();
    qDeleteAll(tasks);
}

void CTaskManager::AddTask(CTask* task)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tasks.append(task);
}

CTask* CTaskManager::Task(long long id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (CTask* task : m_tasks)
        if (task->getTaskId() == id)
            return task;
    return nullptr;
}

void CTaskManager::AbortTask(long long id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const QVector<CTask*> tasks = m_tasks;  // Abort may add or remove tasks
    for (CTask* task : tasks)
        if (m_tasks.contains(task) && task->getTaskId() == id)
            task->Abort();
}

void CTaskManager::RemoveTask(CTask* task)
{
    if (TakeTask(task))
        delete task;
}

bool CTaskManager::TakeTask(CTask* task)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int index = m_tasks.indexOf(task);
    if (index < 0)
        return false;
    m_tasks.removeAt(index);
    return true;
}
