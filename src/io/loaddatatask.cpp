// Loading a list of memory items in the background.
#include "io/loaddatatask.h"

#include "io/loadmemoryitemtask.h"
#include "io/taskmanager.h"
#include "model/memoryitem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include <vector>

CLoadDataTask::CLoadDataTask(CTaskCreator* creator, QVector<CMemoryItem*> items)
    : CTask(creator), m_items(std::move(items))
{
}

void CLoadDataTask::Start()
{
    startWork([this]() { return LoadData(); }, false);
}

TaskStatus_e CLoadDataTask::LoadData()
{
    m_eStatus = TASK_SUCCESS;
    m_nDone = 0;
    // The items to load are fixed once, so the count of ends to wait for
    // matches the tasks started even when other threads load items meanwhile.
    QVector<CMemoryItem*> pending;
    for (CMemoryItem* item : m_items)
        if (item && item->MemoryUsage() == 0)
            pending.append(item);
    m_nPending = pending.size();
    if (m_nPending == 0)
        return TASK_SUCCESS;
    {
        std::lock_guard<std::mutex> lock(m_subTaskMutex);
        m_subTaskIds.clear();
    }

    // The load tasks live on this thread: their ends arrive through this
    // thread's events, delivered after each start and by the loop below.
    QEventLoop loop;
    m_pLoop = &loop;
    // This task waits on a pool thread for loads that need pool threads of
    // their own: give its slot back meanwhile, so a small pool (two cores)
    // never fills up with waiting list loads.
    QThreadPool::globalInstance()->releaseThread();
    m_nTotal = m_nPending;
    reportProgress(0, m_nTotal);

    for (int i = 0; i < pending.size(); ++i) {
        if (isAborted()) {
            m_nPending -= pending.size() - i;
            break;
        }
        auto* task = new CLoadMemoryItemTask(this, pending[i]->getMemoryItemId());
        {
            std::lock_guard<std::mutex> lock(m_subTaskMutex);
            m_subTaskIds.append(task->getTaskId());
        }
        task->Start();
        QCoreApplication::processEvents();
    }
    if (m_nPending > 0)
        loop.exec();
    m_pLoop = nullptr;
    QThreadPool::globalInstance()->reserveThread();
    // Load tasks that ended while the loop ran are destroyed only now that it
    // has returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_eStatus;
}

void CLoadDataTask::TaskFinished(qint64 nTaskId, TaskStatus_e eStatus)
{
    m_eStatus = worseStatus(m_eStatus, eStatus);
    {
        std::lock_guard<std::mutex> lock(m_subTaskMutex);
        m_subTaskIds.removeOne(nTaskId);
    }
    // A failed load asks the other loads to stop; it does not stop this task
    // from loading the remaining items. Items the reader does not support are
    // passed over like loaded ones.
    if (eStatus != TASK_SUCCESS && eStatus != TASK_NOT_SUPPORTED)
        abortSubTasks();
    --m_nPending;
    reportProgress(++m_nDone, m_nTotal);
    if (m_nPending == 0 && m_pLoop)
        m_pLoop->exit(0);
}

void CLoadDataTask::Abort()
{
    setAborted(true);
    abortSubTasks();
}

void CLoadDataTask::abortSubTasks()
{
    std::vector<long long> ids;  // a copy of its own: the list changes on the loading thread
    {
        std::lock_guard<std::mutex> lock(m_subTaskMutex);
        ids.assign(m_subTaskIds.cbegin(), m_subTaskIds.cend());
    }
    for (long long id : ids)
        TaskManager()->AbortTask(id);
}
