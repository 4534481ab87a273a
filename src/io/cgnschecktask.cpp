// CCgnsCheckTask: the check program run on a pool thread for each file.
#include "io/cgnschecktask.h"

#include "io/cgnsfile.h"
#include "io/taskrun.h"

#include <QDir>
#include <QFileInfo>

CCgnsCheckTask::CCgnsCheckTask(CTaskCreator* creator, const QStringList& paths) : CTask(creator), m_paths(paths) {}

void CCgnsCheckTask::Start()
{
    startWork([this] { return work(); }, false);
}

void CCgnsCheckTask::Abort()
{
    // Only sets the flag. The worker sees it before the next file, or through the progress
    // callback while a check runs.
    setAborted(true);
}

TaskStatus_e CCgnsCheckTask::work()
{
    const long long total = m_paths.size();
    for (long long n = 0; n < total; ++n) {
        reportProgress(n, total);
        // prepare is false only for a cancelled check. A refused file still counts as done, its
        // verdict left for whoever opens it.
        if (isAborted() || !CCgnsFile::prepare(m_paths[int(n)], [this](const QString&) { return !isAborted(); }))
            return TASK_ABORTED;
    }
    reportProgress(total, total);
    return TASK_SUCCESS;
}

bool CCgnsCheckTask::checkFiles(const QStringList& paths)
{
    // No files means nothing to cancel, so no task or window is started.
    if (paths.isEmpty())
        return true;
    const QString label =
        paths.size() == 1
            ? QStringLiteral("Checking %1 with the CGNS library...").arg(QFileInfo(paths.first()).fileName())
            : QStringLiteral("Checking %1 CGNS files with the CGNS library...").arg(paths.size());
    CTaskRun run;
    // True means not cancelled, not that the files are good.
    return run.run(new CCgnsCheckTask(&run, paths), label, QStringLiteral("Cancel")) != TASK_ABORTED;
}
