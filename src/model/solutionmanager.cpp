// The solution registry's per-file caches.
#include "model/solutionmanager.h"

#include "model/memoryservice.h"
#include "model/solution.h"


CSolutionManager::CSolutionManager() = default;

CSolutionManager::~CSolutionManager() = default;

bool CSolutionManager::getCachedFileType(const QString& path, FileType_e& type) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_fileTypeCache.constFind(path);
    if (it == m_fileTypeCache.constEnd())
        return false;
    type = it.value();
    return true;
}

void CSolutionManager::setCachedFileType(const QString& path, FileType_e type)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fileTypeCache[path] = type;
}

void CSolutionManager::clearFileClassificationCaches()
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fileTypeCache.clear();
    m_dimensionCache.clear();
    m_solutionCountCache.clear();
}

bool CSolutionManager::getCachedDimensionList(const QString& path, QVector<IVector3D>& list) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_dimensionCache.constFind(path);
    if (it == m_dimensionCache.constEnd())
        return false;
    list = it.value();
    return true;
}

void CSolutionManager::setCachedDimensionList(const QString& path, const QVector<IVector3D>& list)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_dimensionCache[path] = list;
}

bool CSolutionManager::getCachedSolutionCount(const QString& path, long long& count) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_solutionCountCache.constFind(path);
    if (it == m_solutionCountCache.constEnd())
        return false;
    count = it.value();
    return true;
}

void CSolutionManager::setCachedSolutionCount(const QString& path, long long count)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_solutionCountCache[path] = count;
}

void CSolutionManager::disposeSolution(ISolution* solution)
{
    // Registered solutions are kept until the registry drops them; the
    // caller's use ends here.
    if (!solution)
        return;
    if (IMemoryService* service = memoryService())
        service->RemoveUsage(solution->getMemoryItemId());
}

CSolutionManager* SolutionManager()
{
    static CSolutionManager manager;
    return &manager;
}
