// CSolutionManager is the solution registry of the process. This part holds
// the per-file cache of detected solution file types, read and written under
// a lock because detection also runs on the threads that load data.
#pragma once

#include "model/gridenums.h"

#include <QMap>
#include <mutex>
#include <QObject>
#include <QString>

class CSolutionManager : public QObject
{
    Q_OBJECT

public:
    CSolutionManager();
    ~CSolutionManager() override;

    bool getCachedFileType(const QString& path, FileType_e& type) const;
    void setCachedFileType(const QString& path, FileType_e type);
    void clearFileClassificationCaches();

private:
    QMap<QString, FileType_e> m_fileTypeCache;
    mutable std::mutex m_cacheMutex;
};

CSolutionManager* SolutionManager();
