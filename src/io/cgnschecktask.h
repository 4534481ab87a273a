// CCgnsCheckTask checks CGNS files before anything reads them
// (CCgnsFile::prepare), one after another on a pool thread, so that a
// window stays responsive while the check program works on large or
// stalling files; aborting the task stops the check that runs and leaves
// the others unchecked. Files whose verdict is kept are not checked again.
#pragma once

#include "io/task.h"

#include <QStringList>

class CCgnsCheckTask : public CTask
{
    Q_OBJECT

public:
    CCgnsCheckTask(CTaskCreator* creator, const QStringList& paths);

    void Start() override;

    // Checks the files with the busy window and its Cancel button (see
    // CTaskRun); false when the user cancelled.
    static bool checkFiles(const QStringList& paths);

public slots:
    void Abort() override;

private:
    TaskStatus_e work();

    const QStringList m_paths;
};
