// CGridManager is the grid registry of the process: it owns every grid that a
// case shows, files it by simulation, item, series (dimension and offset) and
// time code, wraps each grid id in a flip view and a transform view, and hands
// grids out with one memory-manager use that the holder returns with
// Dispose(). It also holds the per-file caches that file-type detection and
// the grid readers share (file types, block dimensions, Plot3D layouts and
// CGNS zone counts), each read and written under one lock because detection
// runs on loader threads too; each serves a file's value only while the file
// is the version it was learnt from (CPathCache).
//
// The tables belong to the GUI thread. Dispose() may come from any thread,
// so the id maps and use bookkeeping are guarded by the registry lock.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/transform.h"
#include "model/cgnszonecounts.h"
#include "model/gridenums.h"
#include "model/pathcache.h"
#include "model/plot3dformat.h"
#include "model/simulationgrid.h"

#include <QMap>
#include <mutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class CFlippedGrid;
class CTransformGrid;
class IGrid;

class CGridManager : public QObject
{
    Q_OBJECT

public:
    CGridManager();
    ~CGridManager() override;

    // Registration. File-backed grids are lazy: no file is opened here.
    qint64 addGrid(const qint64& simulationId, const qint64& itemId, const qint64& subItemId,
                   const QString& fileName, const qint64& blockIndex, const double& timeCode,
                   const IVector3D& dimension, const IVector3D& offset);
    qint64 addUnsGrid(const qint64& simulationId, const qint64& itemId, const qint64& subItemId,
                      const QString& fileName, const IVector3D& dimension, const IVector3D& offset,
                      const double& timeCode);
    qint64 addUnsGridWithZone(const qint64& simulationId, const qint64& itemId, const qint64& subItemId,
                              const QString& fileName, qint64 zone, const IVector3D& dimension,
                              const IVector3D& offset, const double& timeCode);
    // Takes ownership of the grid; files it nowhere.
    qint64 addGrid(IGrid* grid);
    // A duplicate view of an id with a further transform (applied after the
    // id's own); -1 for an unregistered id. Files it nowhere.
    qint64 addGrid(qint64 gridId, CTransform transform);

    // The concrete grid of an id with one use added; null when unregistered.
    IGrid* getGrid(qint64 gridId);
    // The grids of an item (-1: all items) at a time code: one grid, a time
    // blend or a pack of them; flip views when all carry one transform,
    // transform views otherwise. Null when there is none.
    IGrid* getGrid(qint64 simulationId, qint64 itemId, qint64 subItemId, double timeCode);
    // Whether the item has a grid at the time code, as getGrid would find it;
    // asks nothing of a simulation that has none registered yet.
    bool hasGrid(qint64 simulationId, qint64 itemId, qint64 subItemId, double timeCode) const;
    IGrid* getTransformGrid(qint64 simulationId, qint64 itemId, double timeCode);
    IGrid* getTransformGrid(qint64 gridId);
    bool isSameTransform(const QVector<DVector3D>& list) const;

    void removeGrid(qint64 gridId);
    void removeGrid(qint64 simulationId, qint64 itemId, qint64 subItemId);

    // Transforms and index-direction flips, of one id or of an item's base
    // grids (those an exact lookup at time 0 finds).
    CTransform getTransform(qint64 simulationId, qint64 itemId, double timeCode);
    CTransform getTransform(qint64 gridId) const;
    void setGridTransform(qint64 simulationId, qint64 itemId, const CTransform& transform);
    void setGridTransform(qint64 gridId, const CTransform& transform);
    void appendGridTransform(qint64 simulationId, qint64 itemId, const CTransform& transform);
    void appendGridTransform(qint64 gridId, const CTransform& transform);
    void flipGridDirection(qint64 simulationId, qint64 itemId, qint64 direction);
    void flipGridDirection(qint64 gridId, qint64 direction);

    // Duplicates an item's grids of one time into the same item at another time.
    void duplicateGrid(qint64 simulationId, qint64 itemId, double timeCode, CTransform transform,
                       double newTimeCode);
    // Duplicates the base grids of one item into another item as steady grids.
    void duplicateGrid(qint64 simulationId, qint64 sourceItemId, qint64 targetItemId);

    // Ends one use of a grid handed out by the registry.
    void disposeGrid(IGrid* grid);

    // Moves a simulation's grids to the time codes of their files; grids
    // whose files are not listed leave the registry.
    void updateSimulationGrids(qint64 simulationId, QStringList fileNames, QVector<qint64> timeCodes);
    QString getGridFileName(qint64 gridId);
    QStringList getItemGridNameList(qint64 simulationId, qint64 itemId);
    QPair<double, double> getItemTimeRange(qint64 simulationId, qint64 itemId) const;

    // The table of a simulation, or null.
    CSimulationGrid* getSimulationGrid(qint64 simulationId);
    const CSimulationGrid* getSimulationGrid(qint64 simulationId) const;
    // The views of an id, or null.
    CFlippedGrid* getFlippedGridView(qint64 gridId) const;
    CTransformGrid* getTransformGridView(qint64 gridId) const;
    // The number of grid ids that show the source of an id (0: unregistered).
    qint64 getSourceUseCount(qint64 gridId) const;

    // CGNS zone counts of a file.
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
    qint64 addFileGrid(qint64 simulationId, qint64 itemId, qint64 subItemId, const QString& fileName, qint64 index,
                       const IVector3D& dimension, const IVector3D& offset, double timeCode, bool structured);
    IGrid* collectGrid(const QVector<DVector3D>& list, bool flipViews);
    // The view of an id, initialized, with one use of its data added.
    IGrid* takeView(qint64 gridId, bool flipView);
    QVector<qint64> baseGridIds(qint64 simulationId, qint64 itemId) const;
    // Deletes views and sources that outlived their ids once their data is unused.
    void releaseIdleOrphans();
    static QString cgnsZoneKey(const QString& path, int base, int zone);

    CPathCache<FileType_e> m_fileTypeCache;
    CPathCache<QVector<IVector3D>> m_gridDimensionCache;
    CPathCache<SPlot3DFormat> m_plot3dFormatCache;
    // Keyed by cgnsZoneKey.
    CPathCache<SCgnsZoneCounts> m_cgnsZoneCountCache;

    QVector<qint64> m_simulationIdList;
    QVector<CSimulationGrid> m_simulationGridList;
    qint64 m_nextGridId = 1;
    QMap<qint64, CFlippedGrid*> m_flippedGridMap;
    QMap<qint64, CTransformGrid*> m_transformGridMap;
    QMap<qint64, qint64> m_sourceKeyMap;
    QMap<qint64, qint64> m_sourceUseCountMap;
    // Source key to the source grid, for the uses taken through ids that
    // have since been removed.
    QMap<qint64, IGrid*> m_sourceGridMap;
    // Sources whose last id was removed while their data was in use.
    QVector<IGrid*> m_orphanSourceList;
    // Views of removed ids that a holder may still read, with the
    // memory-item id whose uses keep them.
    QVector<QPair<long long, IGrid*>> m_parkedViewList;
    mutable std::recursive_mutex m_registryMutex;
};

CGridManager* GridManager();
