// Anything that starts background tasks: it is told each task's end through
// TaskFinished, on the thread that owns the task.
#pragma once

#include "model/taskstatus.h"

#include <QObject>

class CTaskCreator : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    virtual void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) = 0;
};
