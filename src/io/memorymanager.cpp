// The memory manager: registry of memory items, byte account, limit and
// least-recently-used eviction.
//
// Loading an item:
//  1. a null item or one that failed before (load state 3) gives 3;
//  2. an item that requires no bytes gives 0 (nothing counted or announced);
//  3. with a limit ("Data.MemoryLimitByte", bytes, 0: none) that the account
//     exceeds, the excess is freed first;
//  4. the item's Load runs; while it answers 2 (out of memory), unused items
//     of the item's required size are freed and Load runs again, until it
//     succeeds or nothing more can be freed; after a success that needed
//     freeing, the same amount is freed once more to leave room;
//  5. the first attempt that gets this far is announced by MemoryItemLoaded;
//  6. a result of 3 marks the item as failed for good;
//  7. the account takes the bytes that the item's usage changed by.
// A load that still runs out of memory is not tried again within the same
// step (see beginStep) until items are freed: a reader asking for every
// value of an item that does not fit gets 2 at once instead of a file read
// per value.
// Load runs without the manager's lock, so an item's Load may use the
// manager (other items, use counts) without deadlocking. FreeMemory of an
// evicted item runs under the lock and must not call the manager; an item
// that is loading or being read gives nothing back instead of waiting.
#include "io/memorymanager.h"

#include "core/debugger.h"
#include "core/preferences.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>

namespace {

const long long kUsageCounterWrap = 9999999;

void logMemory(const QString& message)
{
    Debugger()->Debug(message, DebugLevelHigh, true, true);
}

// Fenwick tree over ranks: counts how many of the values seen so far have a
// rank at most r.
class CRankCounter
{
public:
    explicit CRankCounter(int size) : m_tree(size + 1, 0) {}
    void add(int rank)
    {
        for (int i = rank + 1; i < m_tree.size(); i += i & -i)
            ++m_tree[i];
    }
    int countUpTo(int rank) const
    {
        int sum = 0;
        for (int i = rank + 1; i > 0; i -= i & -i)
            sum += m_tree[i];
        return sum;
    }

private:
    QVector<int> m_tree;
};

} // namespace

CMemoryManager::CMemoryManager()
{
    qRegisterMetaType<IMemoryItem*>("IMemoryItem*");
    setMemoryService(this);
}

CMemoryManager::~CMemoryManager()
{
    if (memoryService() == this)
        setMemoryService(nullptr);
}

CMemoryManager* MemoryManager()
{
    // Never destroyed: items owned by other process-wide objects unregister
    // during exit, in an order nobody controls.
    static CMemoryManager* manager = new CMemoryManager;
    return manager;
}

CMemoryManager::SRecord* CMemoryManager::findLocked(long long id)
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : &it->second;
}

void CMemoryManager::AddMemoryItem(IMemoryItem* pItem)
{
    if (!pItem)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const long long id = m_nextId++;
    m_items[id] = SRecord{pItem, 0};
    pItem->setMemoryItemId(id);
}

void CMemoryManager::RemoveMemoryItem(IMemoryItem* pItem)
{
    if (!pItem)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_items.find(pItem->getMemoryItemId());
    if (it == m_items.end() || it->second.item != pItem) {
        // A proxy answers the id of the item it wraps: find it by address.
        it = std::find_if(m_items.begin(), m_items.end(),
                          [pItem](const auto& entry) { return entry.second.item == pItem; });
        if (it == m_items.end())
            return;
    }
    if (pItem->ReportsOwnUsage())
        m_usageTotal = std::max(0LL, m_usageTotal - pItem->MemoryUsage());
    else
        m_usageTotal -= it->second.counted;
    m_items.erase(it);
}

void CMemoryManager::ReportMemoryUsageDelta(long long delta)
{
    if (delta == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_usageTotal = std::max(0LL, m_usageTotal + delta);
}

void CMemoryManager::AddUsage(long long id)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (SRecord* record = findLocked(id)) {
            IMemoryItem* item = record->item;
            item->setUsageCount(item->getUsageCount() + 1);
            item->setUsageStamp(m_usageCounter.fetch_add(1, std::memory_order_relaxed));
        }
    }
    ResetUsageCounter();
}

void CMemoryManager::RemoveUsage(long long id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (SRecord* record = findLocked(id))
        record->item->setUsageCount(record->item->getUsageCount() - 1);
}

long long CMemoryManager::getUsage(long long id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SRecord* record = findLocked(id);
    return record ? record->item->getUsageCount() : 0;
}

IMemoryItem* CMemoryManager::getMemoryItem(long long id, bool countUse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SRecord* record = findLocked(id);
    if (!record)
        return nullptr;
    if (countUse) {
        record->item->setUsageCount(record->item->getUsageCount() + 1);
        record->item->setUsageStamp(m_usageCounter.fetch_add(1, std::memory_order_relaxed));
    }
    return record->item;
}

void CMemoryManager::ResetUsageCounter()
{
    if (m_usageCounter.load(std::memory_order_relaxed) <= kUsageCounterWrap)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_items)
        entry.second.item->setUsageStamp(1);
    m_usageCounter.store(2, std::memory_order_relaxed);
}

void CMemoryManager::settleLocked(SRecord& record, long long usageBefore)
{
    const long long now = record.item->MemoryUsage();
    if (record.item->ReportsOwnUsage()) {
        // Its loads report their bytes themselves; a free does not.
        if (usageBefore > now)
            m_usageTotal = std::max(0LL, m_usageTotal - (usageBefore - now));
        return;
    }
    m_usageTotal += now - record.counted;
    record.counted = now;
}

namespace
{
// The thread computes for a command of the GUI thread (CStepWork).
thread_local bool t_stepWork = false;
} // namespace

int CMemoryManager::LoadMemoryItem(IMemoryItem* pItem)
{
    if (!pItem || pItem->getLoadState() == TASK_FAILED)
        return TASK_FAILED;
    if (pItem->MemoryRequired() == 0)
        return TASK_SUCCESS;
    const long long step = m_step.load(std::memory_order_acquire);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const SRecord* record = findLocked(pItem->getMemoryItemId());
        if (record && record->shortStep == step && m_usageTotal >= record->shortTotal && pItem->MemoryUsage() == 0)
            return TASK_OUT_OF_MEMORY;
    }

    // Loads run on any thread: the limit comes from the preferences' thread-safe copy.
    const long long limit = Preferences()->getMemoryLimitByte();
    if (limit > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_usageTotal > limit) {
            logMemory("Memory Manager - Memory exceeded capacity");
            evictLocked(m_usageTotal - limit);
        }
    }

    int result = pItem->Load();
    if (result == TASK_OUT_OF_MEMORY) {
        logMemory("Memory Manager - Try to free memory0");
        const long long need = pItem->MemoryRequired();
        logMemory(QString("Memory Manager - Try to free memory1 %1").arg(need));
        while (result == TASK_OUT_OF_MEMORY) {
            SEviction eviction;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                eviction = evictLocked(need);
            }
            if (eviction.freed <= 0)
                break;
            result = pItem->Load();
        }
        logMemory("Memory Manager - Try to free memory2");
        if (result == TASK_SUCCESS) {
            std::lock_guard<std::mutex> lock(m_mutex);
            evictLocked(need);
        }
        logMemory("Memory Manager - Try to free memory3");
    }

    bool announce = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!pItem->getIsLoadReported()) {
            pItem->setIsLoadReported(true);
            announce = true;
        }
    }
    if (announce)
        emit MemoryItemLoaded(pItem, result);

    if (result == TASK_FAILED)
        pItem->setLoadState(TASK_FAILED);

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (SRecord* record = findLocked(pItem->getMemoryItemId())) {
            if (!record->item->ReportsOwnUsage())
                settleLocked(*record, record->counted);
            if (result == TASK_OUT_OF_MEMORY) {
                record->shortStep = step;
                record->shortTotal = m_usageTotal;
            }
        }
    }
    if (result == TASK_OUT_OF_MEMORY) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (t_stepWork || (app && QThread::currentThread() == app->thread()))
            m_stepShortage.store(true, std::memory_order_release);
    }
    return result;
}

CMemoryManager::CStepWork::CStepWork() : m_bOuter(t_stepWork) { t_stepWork = true; }

CMemoryManager::CStepWork::~CStepWork() { t_stepWork = m_bOuter; }

void CMemoryManager::beginStep()
{
    m_step.fetch_add(1, std::memory_order_acq_rel);
    m_stepShortage.store(false, std::memory_order_release);
}

bool CMemoryManager::takeStepShortage()
{
    return m_stepShortage.exchange(false, std::memory_order_acq_rel);
}

bool CMemoryManager::FreeMemory(long long bytes, bool takeLock)
{
    if (!takeLock)
        return evictLocked(bytes).freed > 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    return evictLocked(bytes).freed > 0;
}

CMemoryManager::SEviction CMemoryManager::evictLocked(long long bytes)
{
    SEviction result;
    if (bytes < 1)
        return result;

    QVector<SRecord*> candidates;
    QVector<long long> stamps;
    for (auto& entry : m_items) {
        IMemoryItem* item = entry.second.item;
        if (item->getUsageCount() == 0 && item->MemoryUsage() != 0) {
            candidates.append(&entry.second);
            stamps.append(item->getUsageStamp());
        }
    }
    if (candidates.isEmpty())
        return result;

    // An item that is loading or being read declines to free (it never
    // waits under this lock): only what was given back counts.
    for (int position : EvictionOrder(stamps)) {
        SRecord& record = *candidates[position];
        const long long before = record.item->MemoryUsage();
        record.item->FreeMemory();
        result.freed += std::max(0LL, before - record.item->MemoryUsage());
        settleLocked(record, before);
        if (result.freed >= bytes)
            break;
    }
    return result;
}

void CMemoryManager::FreeAllMemory()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        freeAllLocked();
    }
    // What was learnt about files may be stale as well: probe them again.
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
}

void CMemoryManager::freeAllLocked()
{
    for (auto& entry : m_items) {
        IMemoryItem* item = entry.second.item;
        // An item still in use stays.
        if (item->getUsageCount() != 0)
            continue;
        const long long before = item->MemoryUsage();
        item->FreeMemory();
        settleLocked(entry.second, before);
    }
}

long long CMemoryManager::getMemoryUsageTotal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usageTotal;
}

QVector<int> CMemoryManager::EvictionOrder(const QVector<long long>& stamps)
{
    // Bubble passes move a run of equal stamps differently from a stable sort,
    // so the order is built group by group. The stamps at least g, taken on
    // their own, go through the same passes; within them the group of stamp g
    // is smallest. Each pass rotates the group's members already at the front
    // by one (the first moves behind the others) and then appends the members
    // that the pass brought to the front: a member joins after as many passes
    // as there were larger stamps before it.
    const int n = stamps.size();
    QVector<int> byStamp(n);
    std::iota(byStamp.begin(), byStamp.end(), 0);
    std::stable_sort(byStamp.begin(), byStamp.end(),
                     [&stamps](int a, int b) { return stamps[a] < stamps[b]; });
    if (n < 2)
        return byStamp;

    QVector<int> rank(n);
    int distinct = 0;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && stamps[byStamp[k]] != stamps[byStamp[k - 1]])
            ++distinct;
        rank[byStamp[k]] = distinct;
    }
    QVector<int> larger(n);  // larger stamps before each position
    CRankCounter counter(distinct + 1);
    for (int i = 0; i < n; ++i) {
        larger[i] = i - counter.countUpTo(rank[i]);
        counter.add(rank[i]);
    }

    QVector<int> order;
    order.reserve(n);
    QVector<int> next(n, -1);  // circular list of the group at the front
    for (int first = 0; first < n;) {
        int last = first;
        while (last < n && stamps[byStamp[last]] == stamps[byStamp[first]])
            ++last;
        if (last - first == 1) {
            order.append(byStamp[first]);
            first = last;
            continue;
        }
        int head = -1, tail = -1, size = 0;
        auto append = [&](int position) {
            if (head < 0) {
                head = tail = position;
                next[position] = position;
            } else {
                next[tail] = position;
                next[position] = head;
                tail = position;
            }
            ++size;
        };
        auto rotate = [&](long long passes) {
            if (size < 2)
                return;
            for (long long step = passes % size; step > 0; --step) {
                tail = head;
                head = next[head];
            }
        };
        long long pass = 0;
        for (int k = first; k < last;) {
            const int arrival = larger[byStamp[k]];
            rotate(arrival - pass);
            pass = arrival;
            while (k < last && larger[byStamp[k]] == arrival)
                append(byStamp[k++]);
        }
        rotate(n - pass);
        for (int position = head, taken = 0; taken < size; ++taken, position = next[position])
            order.append(position);
        first = last;
    }
    return order;
}

namespace {

// The first whitespace-separated piece of the text after the marker, as an
// integer, when the text splits into exactly two parts at the marker.
bool numberAfter(const QString& text, const QString& marker, long long& value)
{
    const QStringList parts = text.split(marker, Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    const QStringList pieces = parts[1].split(' ', Qt::SkipEmptyParts);
    value = pieces.isEmpty() ? 0 : pieces[0].toInt();
    return true;
}

} // namespace

bool CMemoryManager::ParseVmStat(const QByteArray& text, long long& freeBytes)
{
    QString s = QString::fromLatin1(text);
    s.replace('\t', ' ').replace('.', ' ').replace('\n', ' ');
    long long pageSize = 0, freePages = 0;
    if (!numberAfter(s, "(page size of ", pageSize) || !numberAfter(s, "Pages free:", freePages))
        return false;
    freeBytes = pageSize * freePages;
    return true;
}

bool CMemoryManager::ParseMemInfo(const QByteArray& text, long long& freeBytes)
{
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> pieces = line.mid(13).simplified().split(' ');
        bool ok = false;
        const long long value = pieces.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return false;
        const QByteArray unit = pieces.value(1);
        if (unit == "kB")
            freeBytes = value * 1024;
        else if (unit.isEmpty())
            freeBytes = value;
        else
            return false;
        return true;
    }
    return false;
}

namespace {

#ifdef Q_OS_MACOS
QByteArray runVmStat()
{
    QProcess process;
    process.start("/usr/bin/vm_stat", QStringList(), QIODevice::ReadWrite);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return QByteArray();
    }
    return process.readAllStandardOutput();
}
#endif

} // namespace

long long CMemoryManager::freeBytesOfMachine() const
{
    long long freeBytes = -1;
#if defined(Q_OS_MACOS)
    // vm_stat may take long: the GUI thread gets the last measurement and a
    // fresh one is taken in the background.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        if (!m_vmStatRunning.exchange(true)) {
            QtConcurrent::run([this]() {
                long long measured = -1;
                if (!ParseVmStat(runVmStat(), measured))
                    measured = -1;
                m_lastVmStatFree.store(measured);
                m_vmStatRunning.store(false);
            });
        }
        return m_lastVmStatFree.load();
    }
    if (!ParseVmStat(runVmStat(), freeBytes))
        return -1;
#elif defined(Q_OS_LINUX)
    QFile meminfo("/proc/meminfo");
    if (!meminfo.open(QIODevice::ReadOnly) || !ParseMemInfo(meminfo.readAll(), freeBytes))
        return -1;
#else
    return -1;
#endif
    return freeBytes;
}

IVector3D CMemoryManager::getMemoryInfo() const
{
    const long long freeBytes = freeBytesOfMachine();
    if (freeBytes < 0)
        return IVector3D(0, 0, 0);
    return IVector3D(0, freeBytes, getMemoryUsageTotal());
}
