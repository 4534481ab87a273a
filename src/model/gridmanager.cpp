// The grid registry: registration, tables, lookups, transforms, flips,
// duplicates, use accounting and the per-file caches.
#include "model/gridmanager.h"

#include "model/flippedgrid.h"
#include "model/gridmask.h"
#include "model/gridpack.h"
#include "model/interpgrid.h"
#include "model/itemlookup.h"
#include "model/memoryservice.h"
#include "model/transformgrid.h"

namespace {

void addUse(long long memoryItemId)
{
    if (IMemoryService* service = memoryService())
        service->AddUsage(memoryItemId);
}

void removeUse(long long memoryItemId)
{
    if (IMemoryService* service = memoryService())
        service->RemoveUsage(memoryItemId);
}

long long usesOf(long long memoryItemId)
{
    IMemoryService* service = memoryService();
    return service ? service->getUsage(memoryItemId) : 0;
}

CTransform identityTransform()
{
    CTransform transform;
    transform.setMatrix(DMatrix4x4());
    return transform;
}

// The given transform applied after the current one.
CTransform appended(const CTransform& current, const CTransform& further)
{
    CTransform result;
    result.setMatrix(further.m_matrix * current.m_matrix);
    return result;
}

} // namespace

CGridManager::CGridManager() = default;

CGridManager::~CGridManager()
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    // Every id, filed or not, goes through removal; the tables go with the
    // registry.
    while (!m_flippedGridMap.isEmpty())
        removeGrid(m_flippedGridMap.lastKey());
    for (const auto& parked : m_parkedViewList)
        delete parked.second;
    m_parkedViewList.clear();
    qDeleteAll(m_sourceGridMap);
    m_sourceGridMap.clear();
    qDeleteAll(m_orphanSourceList);
    m_orphanSourceList.clear();
}

// --- registration -----------------------------------------------------------

qint64 CGridManager::addFileGrid(qint64 simulationId, qint64 itemId, qint64 subItemId, const QString& fileName,
                                 qint64 index, const IVector3D& dimension, const IVector3D& offset, double timeCode,
                                 bool structured)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    auto* mask = new CGridMask();
    mask->setData(fileName, index, dimension, offset, structured);
    clearGridDimensionCache();
    const qint64 gridId = addGrid(mask);
    CSimulationGrid* table = getSimulationGrid(simulationId);
    if (!table) {
        m_simulationIdList.append(simulationId);
        m_simulationGridList.append(CSimulationGrid());
        table = &m_simulationGridList.last();
    }
    table->addGrid(itemId, subItemId, dimension, offset, gridId, timeCode);
    return gridId;
}

qint64 CGridManager::addGrid(const qint64& simulationId, const qint64& itemId, const qint64& subItemId,
                             const QString& fileName, const qint64& blockIndex, const double& timeCode,
                             const IVector3D& dimension, const IVector3D& offset)
{
    return addFileGrid(simulationId, itemId, subItemId, fileName, blockIndex, dimension, offset, timeCode, true);
}

qint64 CGridManager::addUnsGrid(const qint64& simulationId, const qint64& itemId, const qint64& subItemId,
                                const QString& fileName, const IVector3D& dimension, const IVector3D& offset,
                                const double& timeCode)
{
    return addFileGrid(simulationId, itemId, subItemId, fileName, 0, dimension, offset, timeCode, false);
}

qint64 CGridManager::addUnsGridWithZone(const qint64& simulationId, const qint64& itemId, const qint64& subItemId,
                                        const QString& fileName, qint64 zone, const IVector3D& dimension,
                                        const IVector3D& offset, const double& timeCode)
{
    return addFileGrid(simulationId, itemId, subItemId, fileName, zone, dimension, offset, timeCode, false);
}

qint64 CGridManager::addGrid(IGrid* grid)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const qint64 id = m_nextGridId;
    m_nextGridId += 2;
    auto* flipped = new CFlippedGrid(grid);
    auto* transformed = new CTransformGrid(flipped, identityTransform());
    grid->setId(id);
    flipped->setId(id);
    transformed->setId(id);
    m_flippedGridMap.insert(id, flipped);
    m_transformGridMap.insert(id, transformed);
    m_sourceKeyMap.insert(id, id + 1);
    m_sourceUseCountMap.insert(id + 1, 1);
    m_sourceGridMap.insert(id + 1, grid);
    return id;
}

qint64 CGridManager::addGrid(qint64 gridId, CTransform transform)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CFlippedGrid* flipped = m_flippedGridMap.value(gridId, nullptr);
    CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr);
    if (!flipped || !transformed)
        return -1;
    const CTransform combined = appended(transformed->getTransform(), transform);
    const qint64 newId = m_nextGridId;
    m_nextGridId += 1;
    const qint64 key = m_sourceKeyMap.value(gridId, -1);
    CFlippedGrid* newFlipped = flipped->Duplicate();
    auto* newTransformed = new CTransformGrid(newFlipped, combined);
    m_flippedGridMap.insert(newId, newFlipped);
    m_transformGridMap.insert(newId, newTransformed);
    m_sourceKeyMap.insert(newId, key);
    m_sourceUseCountMap.insert(key, m_sourceUseCountMap.value(key, 0) + 1);
    return newId;
}

// --- lookup by id -----------------------------------------------------------

CSimulationGrid* CGridManager::getSimulationGrid(qint64 simulationId)
{
    const int k = m_simulationIdList.indexOf(simulationId);
    return k < 0 ? nullptr : &m_simulationGridList[k];
}

const CSimulationGrid* CGridManager::getSimulationGrid(qint64 simulationId) const
{
    const int k = m_simulationIdList.indexOf(simulationId);
    return k < 0 ? nullptr : &m_simulationGridList[k];
}

CFlippedGrid* CGridManager::getFlippedGridView(qint64 gridId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    return m_flippedGridMap.value(gridId, nullptr);
}

CTransformGrid* CGridManager::getTransformGridView(qint64 gridId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    return m_transformGridMap.value(gridId, nullptr);
}

qint64 CGridManager::getSourceUseCount(qint64 gridId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const auto key = m_sourceKeyMap.constFind(gridId);
    return key == m_sourceKeyMap.constEnd() ? 0 : m_sourceUseCountMap.value(key.value(), 0);
}

IGrid* CGridManager::getGrid(qint64 gridId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CFlippedGrid* flipped = m_flippedGridMap.value(gridId, nullptr);
    if (!flipped)
        return nullptr;
    if (!flipped->isInitialized())
        flipped->initializeGrid();
    IGrid* grid = flipped->getConcreteGrid();
    addUse(grid->getMemoryItemId());
    return grid;
}

IGrid* CGridManager::getTransformGrid(qint64 gridId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr);
    if (!transformed)
        return nullptr;
    if (!transformed->isInitialized())
        transformed->initializeGrid();
    IGrid* grid = transformed->getConcreteGrid();
    addUse(transformed->getMemoryItemId());
    return grid;
}

// --- lookup by time ---------------------------------------------------------

IGrid* CGridManager::takeView(qint64 gridId, bool flipView)
{
    IGrid* view = flipView ? static_cast<IGrid*>(m_flippedGridMap.value(gridId, nullptr))
                           : static_cast<IGrid*>(m_transformGridMap.value(gridId, nullptr));
    if (!view)
        return nullptr;
    if (!view->isInitialized())
        view->initializeGrid();
    IGrid* grid = view->getConcreteGrid();
    if (grid)
        addUse(flipView ? grid->getMemoryItemId() : view->getMemoryItemId());
    return grid;
}

IGrid* CGridManager::collectGrid(const QVector<DVector3D>& list, bool flipViews)
{
    QVector<IGrid*> grids;
    for (const DVector3D& entry : list) {
        const qint64 a = qint64(entry.x);
        const qint64 b = qint64(entry.y);
        IGrid* gridA = takeView(a, flipViews);
        if (!gridA)
            continue;
        IGrid* gridB = b != a ? takeView(b, flipViews) : nullptr;
        if (!gridA->isInitialized())
            gridA->initializeGrid();
        if (gridB) {
            if (!gridB->isInitialized())
                gridB->initializeGrid();
            grids.append(new CInterpGrid(gridA, gridB, entry.z));
        } else {
            grids.append(gridA);
        }
    }
    if (grids.isEmpty())
        return nullptr;
    if (grids.size() == 1)
        return grids.first();
    return new CGridPack(grids);
}

bool CGridManager::hasGrid(qint64 simulationId, qint64 itemId, qint64 subItemId, double timeCode) const
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    return table && !table->getGridIdList(itemId, subItemId, timeCode, false).isEmpty();
}

IGrid* CGridManager::getGrid(qint64 simulationId, qint64 itemId, qint64 subItemId, double timeCode)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    // A simulation or an item without registered grids has none to give.
    if (!table)
        return nullptr;
    const QVector<DVector3D> list = table->getGridIdList(itemId, subItemId, timeCode, false);
    return collectGrid(list, isSameTransform(list));
}

IGrid* CGridManager::getTransformGrid(qint64 simulationId, qint64 itemId, double timeCode)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    if (!table)
        return nullptr;
    return collectGrid(table->getGridIdList(itemId, -1, timeCode, false), false);
}

bool CGridManager::isSameTransform(const QVector<DVector3D>& list) const
{
    if (list.size() < 2)
        return true;
    const QString reference = getTransform(qint64(list.first().x)).getIdentification();
    for (const DVector3D& entry : list) {
        const qint64 a = qint64(entry.x);
        const qint64 b = qint64(entry.y);
        if (getTransform(a).getIdentification() != reference)
            return false;
        if (b != a && getTransform(b).getIdentification() != reference)
            return false;
    }
    return true;
}

// --- removal ----------------------------------------------------------------

void CGridManager::removeGrid(qint64 gridId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CFlippedGrid* flipped = m_flippedGridMap.value(gridId, nullptr);
    CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr);
    if (!flipped || !transformed)
        return;
    IGrid* source = flipped->getSourceGrid();
    const long long memoryItemId = flipped->getMemoryItemId();
    const qint64 key = m_sourceKeyMap.value(gridId, -1);
    m_flippedGridMap.remove(gridId);
    m_transformGridMap.remove(gridId);
    m_sourceKeyMap.remove(gridId);
    const bool inUse = memoryItemId != -1 && usesOf(memoryItemId) != 0;
    if (inUse) {
        // A holder may still read through these views: they go at the last use.
        m_parkedViewList.append(qMakePair(memoryItemId, static_cast<IGrid*>(transformed)));
        m_parkedViewList.append(qMakePair(memoryItemId, static_cast<IGrid*>(flipped)));
    } else {
        delete transformed;
        delete flipped;
    }
    const qint64 count = m_sourceUseCountMap.value(key, 0);
    m_sourceUseCountMap.insert(key, count - 1);
    if (count > 1)
        return;
    m_sourceUseCountMap.remove(key);
    m_sourceGridMap.remove(key);
    if (inUse) {
        // Still read by a holder: released at its last use (disposeGrid).
        if (!m_orphanSourceList.contains(source))
            m_orphanSourceList.append(source);
        return;
    }
    delete source;
}

void CGridManager::removeGrid(qint64 simulationId, qint64 itemId, qint64 subItemId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    if (CSimulationGrid* table = getSimulationGrid(simulationId))
        table->removeGrid(itemId, subItemId);
}

// --- transforms and flips ---------------------------------------------------

CTransform CGridManager::getTransform(qint64 gridId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr);
    return transformed ? transformed->getTransform() : identityTransform();
}

CTransform CGridManager::getTransform(qint64 simulationId, qint64 itemId, double timeCode)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    if (!table)
        return identityTransform();
    const QVector<DVector3D> list = table->getGridIdList(itemId, -1, timeCode, false);
    if (list.isEmpty() || !isSameTransform(list))
        return identityTransform();
    return getTransform(qint64(list.first().x));
}

QVector<qint64> CGridManager::baseGridIds(qint64 simulationId, qint64 itemId) const
{
    QVector<qint64> ids;
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    if (!table)
        return ids;
    for (const DVector3D& entry : table->getGridIdList(itemId, -1, 0.0, true))
        ids.append(qint64(entry.x));
    return ids;
}

void CGridManager::setGridTransform(qint64 gridId, const CTransform& transform)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    if (CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr))
        transformed->setTransform(transform);
}

void CGridManager::appendGridTransform(qint64 gridId, const CTransform& transform)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    if (CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr))
        transformed->setTransform(appended(transformed->getTransform(), transform));
}

void CGridManager::setGridTransform(qint64 simulationId, qint64 itemId, const CTransform& transform)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    for (qint64 id : baseGridIds(simulationId, itemId))
        setGridTransform(id, transform);
}

void CGridManager::appendGridTransform(qint64 simulationId, qint64 itemId, const CTransform& transform)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    for (qint64 id : baseGridIds(simulationId, itemId))
        appendGridTransform(id, transform);
}

void CGridManager::flipGridDirection(qint64 gridId, qint64 direction)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CTransformGrid* transformed = m_transformGridMap.value(gridId, nullptr);
    if (!transformed || direction < 0 || direction > 2)
        return;
    auto* flipped = static_cast<CFlippedGrid*>(transformed->getSourceGrid());
    flipped->toggleFlip(Direction_e(direction));
    // The transformed points follow the flipped ones.
    transformed->setTransform(transformed->getTransform());
}

void CGridManager::flipGridDirection(qint64 simulationId, qint64 itemId, qint64 direction)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    for (qint64 id : baseGridIds(simulationId, itemId))
        flipGridDirection(id, direction);
}

// --- duplicates -------------------------------------------------------------

void CGridManager::duplicateGrid(qint64 simulationId, qint64 itemId, double timeCode, CTransform transform,
                                 double newTimeCode)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CSimulationGrid* table = getSimulationGrid(simulationId);
    if (!table)
        return;
    const QVector<DVector3D> ids = table->getGridIdList(itemId, -1, timeCode, true);
    const QVector<DVector3D> inner = table->getInnerGridIdList(itemId, -1, timeCode, true);
    qint64 subItemId = 0;
    IItemLookup* lookup = itemLookup();
    if (!lookup || !lookup->getItemSubItemId(simulationId, itemId, subItemId))
        subItemId = 0;
    for (int k = 0; k < ids.size() && k < inner.size(); ++k) {
        const qint64 newId = addGrid(qint64(ids[k].x), transform);
        if (newId != -1)
            getSimulationGrid(simulationId)->addGrid(itemId, subItemId, qint64(inner[k].x), newId, newTimeCode);
    }
}

void CGridManager::duplicateGrid(qint64 simulationId, qint64 sourceItemId, qint64 targetItemId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CSimulationGrid* table = getSimulationGrid(simulationId);
    if (!table)
        return;
    qint64 subItemId = 0;
    IItemLookup* lookup = itemLookup();
    if (!lookup || !lookup->getItemSubItemId(simulationId, targetItemId, subItemId))
        subItemId = 0;
    const QVector<qint64> ids = baseGridIds(simulationId, sourceItemId);
    for (qint64 id : ids) {
        // Each duplicate joins the series of its own source's dimension and offset.
        IVector3D dimension;
        IVector3D offset;
        if (!table->getGridSeries(sourceItemId, id, dimension, offset))
            continue;
        const qint64 newId = addGrid(id, identityTransform());
        if (newId != -1)
            getSimulationGrid(simulationId)->addGrid(targetItemId, subItemId, dimension, offset, newId, -1.0);
    }
}

// --- uses -------------------------------------------------------------------

void CGridManager::disposeGrid(IGrid* grid)
{
    if (!grid)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    long long memoryItemId = -1;
    if (CFlippedGrid* flipped = m_flippedGridMap.value(grid->getId(), nullptr)) {
        memoryItemId = flipped->getMemoryItemId();
    } else {
        // The id the grid reports may have been removed while a duplicate or
        // a holder kept its source: find the source by its data instead.
        const long long own = grid->getMemoryItemId();
        if (own != -1) {
            for (IGrid* source : m_sourceGridMap) {
                if (source->getMemoryItemId() == own) {
                    memoryItemId = own;
                    break;
                }
            }
            for (IGrid* source : m_orphanSourceList) {
                if (source->getMemoryItemId() == own)
                    memoryItemId = own;
            }
        }
    }
    if (memoryItemId == -1)
        return;
    removeUse(memoryItemId);
    releaseIdleOrphans();
}

void CGridManager::releaseIdleOrphans()
{
    for (int k = m_parkedViewList.size() - 1; k >= 0; --k) {
        if (usesOf(m_parkedViewList[k].first) != 0)
            continue;
        delete m_parkedViewList[k].second;
        m_parkedViewList.remove(k);
    }
    for (int k = m_orphanSourceList.size() - 1; k >= 0; --k) {
        IGrid* source = m_orphanSourceList[k];
        const long long memoryItemId = source->getMemoryItemId();
        if (memoryItemId != -1 && usesOf(memoryItemId) != 0)
            continue;
        m_orphanSourceList.remove(k);
        delete source;
    }
}

// --- re-timing and file names -----------------------------------------------

void CGridManager::updateSimulationGrids(qint64 simulationId, QStringList fileNames, QVector<qint64> timeCodes)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    if (CSimulationGrid* table = getSimulationGrid(simulationId))
        table->updateGrids(fileNames, timeCodes);
}

QString CGridManager::getGridFileName(qint64 gridId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    CFlippedGrid* flipped = m_flippedGridMap.value(gridId, nullptr);
    if (!flipped)
        return QString();
    if (!flipped->isInitialized())
        flipped->initializeGrid();
    return flipped->getConcreteGrid()->getFileName();
}

QStringList CGridManager::getItemGridNameList(qint64 simulationId, qint64 itemId)
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    return table ? table->getItemGridNameList(itemId) : QStringList();
}

QPair<double, double> CGridManager::getItemTimeRange(qint64 simulationId, qint64 itemId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_registryMutex);
    const CSimulationGrid* table = getSimulationGrid(simulationId);
    return table ? table->getTimeRange(itemId) : QPair<double, double>(-1.0, -1.0);
}

QString CGridManager::cgnsZoneKey(const QString& path, int base, int zone)
{
    const QChar sep(0x1F);
    return path + sep + QString::number(base) + sep + QString::number(zone);
}

void CGridManager::setCgnsZoneCounts(const QString& path, int base, int zone, qint64 vertexCount,
                                     qint64 cellCount, int coordinateCount)
{
    SCgnsZoneCounts counts;
    counts.vertexCount = vertexCount;
    counts.cellCount = cellCount;
    counts.coordinateCount = coordinateCount;
    m_cgnsZoneCountCache.set(cgnsZoneKey(path, base, zone), path, counts);
}

bool CGridManager::getCgnsZoneCounts(const QString& path, int base, int zone, qint64& vertexCount,
                                     qint64& cellCount, int& coordinateCount) const
{
    SCgnsZoneCounts counts;
    if (!m_cgnsZoneCountCache.get(cgnsZoneKey(path, base, zone), path, counts))
        return false;
    vertexCount = counts.vertexCount;
    cellCount = counts.cellCount;
    coordinateCount = counts.coordinateCount;
    return true;
}

bool CGridManager::getCachedFileType(const QString& path, FileType_e& type) const
{
    return m_fileTypeCache.get(path, type);
}

void CGridManager::setCachedFileType(const QString& path, FileType_e type)
{
    m_fileTypeCache.set(path, type);
}

bool CGridManager::getCachedGridDimensions(const QString& path, QVector<IVector3D>& dimensions) const
{
    return m_gridDimensionCache.get(path, dimensions);
}

void CGridManager::setCachedGridDimensions(const QString& path, const QVector<IVector3D>& dimensions)
{
    m_gridDimensionCache.set(path, dimensions);
}

void CGridManager::clearGridDimensionCache()
{
    m_gridDimensionCache.clear();
}

bool CGridManager::getPlot3DFormat(const QString& path, SPlot3DFormat& format) const
{
    return m_plot3dFormatCache.get(path, format);
}

void CGridManager::setPlot3DFormat(const QString& path, const SPlot3DFormat& format)
{
    m_plot3dFormatCache.set(path, format);
}

bool CGridManager::setPlot3DFormatIfAbsent(const QString& path, const SPlot3DFormat& format)
{
    return m_plot3dFormatCache.setIfAbsent(path, format);
}

void CGridManager::clearFileClassificationCaches()
{
    m_fileTypeCache.clear();
    m_gridDimensionCache.clear();
    m_plot3dFormatCache.clear();
    m_cgnsZoneCountCache.clear();
}

CGridManager* GridManager()
{
    static CGridManager manager;
    return &manager;
}
