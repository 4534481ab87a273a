// A task that loads a list of memory items: on a pool thread it starts one
// load task per item that holds no data yet, counts their ends as progress
// and reports the worst of their results.
#pragma once

#include "io/task.h"

#include <QVector>

#include <mutex>

class QEventLoop;

class CLoadDataTask : public CTask
{
    Q_OBJECT

public:
    CLoadDataTask(CTaskCreator* creator, QVector<CMemoryItem*> items);

    void Start() override;

public slots:
    // The end of one item's load task (runs on the loading thread).
    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override;
    // Stops starting further loads and aborts the running ones.
    void Abort() override;

private:
    TaskStatus_e LoadData();
    void abortSubTasks();

    const QVector<CMemoryItem*> m_items;
    std::mutex m_subTaskMutex;        // guards m_subTaskIds (Abort comes from other threads)
    QVector<long long> m_subTaskIds;  // load tasks that have not ended
    // Used on the loading thread only.
    long long m_nPending = 0;
    long long m_nDone = 0;
    long long m_nTotal = 0;
    TaskStatus_e m_eStatus = TASK_SUCCESS;
    QEventLoop* m_pLoop = nullptr;
};
