// CGradientFieldCache owns the gradient-field entries of the process, one per
// key: it hands out counted entries, and retires entries whose simulation or
// component variables changed (recomputed on next use while in use, deleted
// otherwise).
#pragma once

#include "variables/gradientfieldkey.h"

#include <QHash>
#include <QVector>

#include <atomic>
#include <mutex>

class CGradientFieldEntry;

class CGradientFieldCache
{
public:
    CGradientFieldCache() = default;
    ~CGradientFieldCache();
    CGradientFieldCache(const CGradientFieldCache&) = delete;
    CGradientFieldCache& operator=(const CGradientFieldCache&) = delete;

    // The entry of the key (created when new) with one use counted.
    CGradientFieldEntry* acquireEntry(const SGradientFieldKey& key);
    // Gives one use back; deletes replaced fields once nobody uses the entry.
    void releaseEntry(CGradientFieldEntry* entry);

    void invalidate(long long simulationId);
    void invalidateVariable(long long variableId);
    void invalidateVariables(const QVector<long long>& variableIds);
    void clearEntries();
    // clearEntries and the node adjacencies.
    void clear();

    int getEntryCount() const;
    long long getMemoryUsage() const;

    // Threads a field computation may use (0: one per core).
    void setThreadCount(int threads) { m_threadCount.store(threads); }
    int getThreadCount() const { return m_threadCount.load(); }

private:
    // Cache lock held. True when the entry was deleted.
    bool retireEntryLocked(CGradientFieldEntry* entry);

    QHash<SGradientFieldKey, CGradientFieldEntry*> m_entries;
    mutable std::mutex m_mutex;
    std::atomic<int> m_threadCount{0};
};

CGradientFieldCache& GradientFieldCache();
