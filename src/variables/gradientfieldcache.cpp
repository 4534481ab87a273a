// The process-wide table of gradient-field entries. Lock order: the cache's
// lock, then the memory manager's, then an entry's.
#include "variables/gradientfieldcache.h"

#include "variables/gradientfieldentry.h"
#include "variables/nodeadjacencycache.h"

#include "io/memorymanager.h"

#include <QSet>

CGradientFieldCache& GradientFieldCache()
{
    static CGradientFieldCache cache;
    return cache;
}

CGradientFieldCache::~CGradientFieldCache()
{
    // Takes and gives back the lock itself, so it has to come before the lock below: the mutex is
    // not recursive.
    clearEntries();
    // Entries still in use at exit are deleted with the cache.
    std::lock_guard<std::mutex> lock(m_mutex);
    qDeleteAll(m_entries);
    m_entries.clear();
}

CGradientFieldEntry* CGradientFieldCache::acquireEntry(const SGradientFieldKey& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new key gets a null slot here, filled through the reference while the lock keeps the table
    // from changing. The field itself is not computed yet.
    CGradientFieldEntry*& entry = m_entries[key];
    if (!entry)
        entry = new CGradientFieldEntry(key);
    // Counted before the lock goes; otherwise a retirement could find no use and delete the entry
    // about to be returned.
    MemoryManager()->AddUsage(entry->getMemoryItemId());
    return entry;
}

void CGradientFieldCache::releaseEntry(CGradientFieldEntry* entry)
{
    if (!entry)
        return;
    // Under the cache lock, so that a retirement cannot delete the entry
    // between giving the use back and collecting its replaced fields.
    std::lock_guard<std::mutex> lock(m_mutex);
    const long long id = entry->getMemoryItemId();
    MemoryManager()->RemoveUsage(id);
    if (MemoryManager()->getUsage(id) == 0)
        entry->collectRetired();
}

bool CGradientFieldCache::retireEntryLocked(CGradientFieldEntry* entry)
{
    // An entry in use stays in the table, marked dirty, so its holders' pointers remain good and
    // its next Load computes a new field. On true the caller must erase the slot, which then
    // points to a deleted entry.
    if (MemoryManager()->getUsage(entry->getMemoryItemId()) != 0) {
        entry->setDirty();
        return false;
    }
    delete entry;
    return true;
}

void CGradientFieldCache::invalidate(long long simulationId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key().simulationId == simulationId && retireEntryLocked(it.value()))
            it = m_entries.erase(it);
        else
            ++it;
    }
    // Still under this cache's lock, so nothing called from here may come back into this cache.
    NodeAdjacencyCache().invalidate(simulationId);
}

void CGradientFieldCache::invalidateVariable(long long variableId)
{
    invalidateVariables(QVector<long long>{variableId});
}

void CGradientFieldCache::invalidateVariables(const QVector<long long>& variableIds)
{
    // Negative ids are dropped and duplicates merge; if none remain, the table is not touched.
    QSet<long long> ids;
    for (long long id : variableIds)
        if (id >= 0)
            ids.insert(id);
    if (ids.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        bool listed = false;
        for (long long id : it.key().componentIds)
            listed = listed || ids.contains(id);
        // The order of the test matters, since retiring deletes or dirties the entry. With ids 5
        // and 9, a key of components 4, 5, 6 is retired and one of 4, 6 is left alone.
        if (listed && retireEntryLocked(it.value()))
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void CGradientFieldCache::clearEntries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (retireEntryLocked(it.value()))
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void CGradientFieldCache::clear()
{
    clearEntries();
    NodeAdjacencyCache().clear();
}

int CGradientFieldCache::getEntryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts dirty entries and those without a computed field too.
    return m_entries.size();
}

long long CGradientFieldCache::getMemoryUsage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    long long bytes = 0;
    // Takes each entry's lock under the cache's; the sum includes replaced fields not yet
    // collected.
    for (const CGradientFieldEntry* entry : m_entries)
        bytes += entry->MemoryUsage();
    return bytes;
}
