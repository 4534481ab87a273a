// CGridManager is the grid registry of the process. This part holds the
// per-file caches that file-type detection and the grid readers share (file
// types, block dimensions, Plot3D layouts and CGNS zone counts), each read and
// written under one lock because detection runs on loader threads too.
#pragma once

#include "core/ivector3d.h"
#include "model/cgnszonecounts.h"
#include "model/gridenums.h"
#include "model/plot3dformat.h"

#include <QMap>
#include <mutex>
#include <QObject>
#include <QString>
#include <QVector>

class IGrid;

class CGridManager : public QObject
{
    Q_OBJECT

public:
    CGridManager();
    ~CGridManager() override;

    // Ends one use of a grid handed out by the registry.
    void disposeGrid(IGrid* grid);

    // CGNS zone counts, valid while the file keeps its size and modification time.
    void setCgnsZoneCounts(const QString& path, int base, int zone, qint64 vertexCount, qint64 cellCount,
                           int coordinateCount);
    bool getCgnsZoneCounts(const QString& path, int base, int zone, qint64& vertexCount, qint64& cellCount,
                           int& coordinateCount) const;

    // Detected grid file types, keyed by the path exactly as the caller gave it.
    bool getCachedFileType(const QString& path, FileType_e& type) const;
    void setCachedFileType(const QString& path, FileType_e type);

    // Block dimensions of grid files.
    bool getCachedGridDimensions(const QString& path, QVector<IVector3D>& dimensions) const;
    void setCachedGridDimensions(const QString& path, const QVector<IVector3D>& dimensions);
    void clearGridDimensionCache();

    // Plot3D layouts, shared by grid and solution files.
    bool getPlot3DFormat(const QString& path, SPlot3DFormat& format) const;
    void setPlot3DFormat(const QString& path, const SPlot3DFormat& format);
    // Stores the format only when the path has no entry yet; true when stored.
    bool setPlot3DFormatIfAbsent(const QString& path, const SPlot3DFormat& format);

    // Empties every per-file cache, so the next query probes the file again.
    void clearFileClassificationCaches();

private:
    static QString cgnsZoneKey(const QString& path, int base, int zone);

    QMap<QString, FileType_e> m_fileTypeCache;
    QMap<QString, QVector<IVector3D>> m_gridDimensionCache;
    QMap<QString, SPlot3DFormat> m_plot3dFormatCache;
    QMap<QString, SCgnsZoneCounts> m_cgnsZoneCountCache;
    mutable std::mutex m_cacheMutex;
};

CGridManager* GridManager();
