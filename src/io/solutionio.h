// CSolutionIO reads solution files. This part recognises them: it gives a
// solution file its FileType_e (structured CGNS, or one of the Plot3D Q,
// function, B and G variants found by size-exact probing of the headers) and
// answers the flags of each type. Results are cached per path in the
// solution registry.
#pragma once

#include "io/taskcreator.h"
#include "model/gridenums.h"

#include <QString>

class CSolutionIO : public CTaskCreator
{
    Q_OBJECT

public:
    CSolutionIO();
    ~CSolutionIO() override;

    // 42 or 49-112; 0 when nothing fits.
    static FileType_e getFileType(const QString& path);
    static bool IsType(const QString& path, FileType_e type);

    static bool is3DFile(FileType_e type);
    static bool isMultiZone(FileType_e type);
    static Precision_e Precision(FileType_e type);
    static bool isUnformatted(FileType_e type);
    static bool isQFile(FileType_e type);
    static bool isFFile(FileType_e type);
    static bool isBFile(FileType_e type);
    static bool isGFile(FileType_e type);

    // Probes; on success the detected layout goes to the grid registry's
    // format map.
    static bool IsFileBinary(const QString& path, Precision_e precision, bool multi, bool q, bool f, bool b, bool g,
                             bool is3D);
    static bool IsFileUnformatted(const QString& path, Precision_e precision, bool multi, bool q, bool f, bool b,
                                  bool g, bool is3D);

    // Status of the last task this reader started.
    TaskStatus_e getStatus() const { return m_status; }

public slots:
    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override;

private:
    TaskStatus_e m_status = TASK_PENDING;
};
