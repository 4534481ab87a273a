// The one memory manager of the process: it registers every memory item,
// loads items on request within the byte limit of the preferences, keeps an
// account of the bytes loaded items hold, and frees unused items (least
// recently used first) when memory runs short.
#pragma once

#include "core/ivector3d.h"
#include "model/memoryitem.h"
#include "model/memoryservice.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QVector>

#include <atomic>
#include <map>
#include <mutex>

class CMemoryManager : public QObject, public IMemoryService
{
    Q_OBJECT

public:
    CMemoryManager();
    ~CMemoryManager() override;

    void AddMemoryItem(IMemoryItem* pItem) override;
    void RemoveMemoryItem(IMemoryItem* pItem) override;
    // Adds a signed change to the account (never below 0).
    void ReportMemoryUsageDelta(long long delta) override;
    // One more user of the item, stamped with the usage counter.
    void AddUsage(long long id) override;
    void RemoveUsage(long long id) override;
    long long getUsage(long long id) override;
    IMemoryItem* getMemoryItem(long long id, bool countUse) override;
    // When the usage counter has grown past 9,999,999: every item's stamp
    // becomes 1 and the counter 2.
    void ResetUsageCounter();

    // Loads the item (see the file header); a TaskStatus_e value.
    int LoadMemoryItem(IMemoryItem* pItem) override;
    // Frees unused items, least recently used first, until at least the given
    // bytes are freed or no candidate is left. takeLock false: the caller
    // holds the manager's lock. True when anything was freed.
    bool FreeMemory(long long bytes, bool takeLock);
    // Frees every item without users and empties the file classification caches.
    void FreeAllMemory();

    // Steps: a command the user started (a click, a key) begins a step. An
    // item whose load ran out of memory, with nothing left to free, answers
    // TASK_OUT_OF_MEMORY at once to every further load within the same step
    // instead of reading its file again for each value asked of it, unless
    // items were freed since; the next step tries again. beginStep also
    // forgets an untold shortage.
    void beginStep();
    // Whether a load on the GUI thread ran out of memory since the step
    // began; the answer is given once.
    bool takeStepShortage();
    // While alive on a thread, that thread's loads count as the GUI
    // thread's for the step's shortage: the thread computes for a command
    // that waits for it (CComputationTask).
    class CStepWork
    {
    public:
        CStepWork();
        ~CStepWork();
        CStepWork(const CStepWork&) = delete;
        CStepWork& operator=(const CStepWork&) = delete;

    private:
        bool m_bOuter;
    };

    // (0, free bytes of the machine, bytes held by memory items); (0, 0, 0)
    // when the free memory cannot be measured.
    IVector3D getMemoryInfo() const;
    // The bytes held by loaded items as the manager accounts them.
    long long getMemoryUsageTotal() const;

    // The order in which candidates with these usage stamps (registry order)
    // are freed: the positions of the stamps, first to free first. It is the
    // order that n bubble passes give when neighbours are swapped whenever the
    // later stamp is not greater, computed in O(n log n).
    static QVector<int> EvictionOrder(const QVector<long long>& stamps);

    // Free bytes from the text of macOS "vm_stat" and from /proc/meminfo
    // (MemAvailable). False when the text does not have the expected shape.
    static bool ParseVmStat(const QByteArray& text, long long& freeBytes);
    static bool ParseMemInfo(const QByteArray& text, long long& freeBytes);

signals:
    // The first load attempt of an item that got past the early returns,
    // emitted in the loading thread with that attempt's result.
    void MemoryItemLoaded(IMemoryItem* pMemoryItem, qint64 eStatus);

private:
    struct SRecord
    {
        IMemoryItem* item = nullptr;
        long long counted = 0;  // bytes of the item in the account
        long long shortStep = 0;  // the step in which its load ran out of memory
        long long shortTotal = 0; // the account then: less means memory was freed since
    };
    struct SEviction
    {
        long long freed = 0;  // bytes the evicted items gave back
    };

    SEviction evictLocked(long long bytes);
    void freeAllLocked();
    // Brings the account in line with what the record's item holds now.
    void settleLocked(SRecord& record, long long usageBefore);
    SRecord* findLocked(long long id);
    // -1 when it cannot be measured.
    long long freeBytesOfMachine() const;

    mutable std::mutex m_mutex;
    long long m_nextId = 1;
    std::atomic<long long> m_usageCounter{1};
    std::map<long long, SRecord> m_items;
    long long m_usageTotal = 0;
    std::atomic<long long> m_step{1};
    std::atomic<bool> m_stepShortage{false};
#ifdef Q_OS_MACOS
    mutable std::atomic<long long> m_lastVmStatFree{-1};
    mutable std::atomic<bool> m_vmStatRunning{false};
#endif
};

Q_DECLARE_METATYPE(IMemoryItem*)

// The process-wide memory manager, created on first use and kept until exit.
CMemoryManager* MemoryManager();
