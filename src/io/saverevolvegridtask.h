// CSaveRevolveGridTask writes planar grid blocks revolved about a coordinate
// axis as one multi-block 3D Plot3D grid file: each block's single-point
// direction becomes steps + 1 layers (see CGrid::GenerateRevolveVec). The file
// is replaced only when everything was written.
#pragma once

#include "core/coreenums.h"
#include "io/task.h"
#include "model/gridenums.h"

#include <QString>
#include <QVector>

class IGrid;

class CSaveRevolveGridTask : public CTask
{
    Q_OBJECT

public:
    CSaveRevolveGridTask(CTaskCreator* creator, QString path, FileType_e type, QVector<IGrid*> grids, Axis_e axis,
                         long long steps);

    void Start() override;
    void EnableProgressDialog() override;

public slots:
    void Abort() override;

private:
    // 0 written, 1 aborted, 2 revolved coordinates could not be built, 3
    // failed (a block without exactly one single-point direction, steps not
    // a positive multiple of 4, sizes too large for the format, or a file
    // error).
    TaskStatus_e SaveGrids();

    QString m_path;
    FileType_e m_type;
    QVector<IGrid*> m_grids;
    Axis_e m_axis;
    long long m_steps;
};
