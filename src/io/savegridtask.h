// CSaveGridTask writes grid blocks, each restricted to an IJK range, as one
// multi-block 3D Plot3D grid file (record markers and precision from the file
// type, machine byte order, no iblank). The file is replaced only when
// everything was written; a failed or aborted write leaves the old file.
#pragma once

#include "core/ivector3d.h"
#include "io/task.h"
#include "model/gridenums.h"

#include <QString>
#include <QVector>

class IGrid;

class CSaveGridTask : public CTask
{
    Q_OBJECT

public:
    // Grid i covers firstIJK[i]..lastIJK[i] where the lists have an entry i,
    // else its own IJK range.
    CSaveGridTask(CTaskCreator* creator, QString path, FileType_e type, QVector<IGrid*> grids,
                  QVector<IVector3D> firstIJK, QVector<IVector3D> lastIJK);

    // Writes on the thread pool (the caller waits), then shows the busy
    // dialog and runs the local event loop as enabled.
    void Start() override;
    // Writes on the calling thread and returns the status: 0 written, 1
    // aborted, 3 failed (cannot create the file, a write failed, a range
    // outside its grid, or a size or record too large for the format).
    TaskStatus_e StartNow();
    // Why the file could not be written ("No space left on device"); empty
    // after a write that went through or was refused for its sizes.
    QString failure() const { return m_failure; }
    void EnableProgressDialog() override;

public slots:
    void Abort() override;

private:
    TaskStatus_e SaveGrids();

    QString m_path;
    FileType_e m_type;
    QVector<IGrid*> m_grids;
    QVector<IVector3D> m_firstIJK;
    QVector<IVector3D> m_lastIJK;
    QString m_failure;
};
