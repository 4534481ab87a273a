// CSolutionManager is the solution registry of the process. This part holds
// the per-file caches of solution file classification (file type, block
// sizes, number of solutions), read and written under one lock because
// detection and the readers also run on the threads that load data.
#pragma once

#include "core/ivector3d.h"
#include "model/gridenums.h"

#include <QMap>
#include <mutex>
#include <QObject>
#include <QString>
#include <QVector>

class ISolution;

class CSolutionManager : public QObject
{
    Q_OBJECT

public:
    CSolutionManager();
    ~CSolutionManager() override;

    bool getCachedFileType(const QString& path, FileType_e& type) const;
    void setCachedFileType(const QString& path, FileType_e type);
    bool getCachedDimensionList(const QString& path, QVector<IVector3D>& list) const;
    void setCachedDimensionList(const QString& path, const QVector<IVector3D>& list);
    bool getCachedSolutionCount(const QString& path, long long& count) const;
    void setCachedSolutionCount(const QString& path, long long count);
    // Empties all three caches.
    void clearFileClassificationCaches();

    // A user gives back one use of a solution it was handed.
    void disposeSolution(ISolution* solution);

private:
    QMap<QString, FileType_e> m_fileTypeCache;
    QMap<QString, QVector<IVector3D>> m_dimensionCache;
    QMap<QString, long long> m_solutionCountCache;
    mutable std::mutex m_cacheMutex;
};

CSolutionManager* SolutionManager();
