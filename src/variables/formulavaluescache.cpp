// The process-wide table of evaluated formula values.
#include "variables/formulavaluescache.h"

#include "variables/formulavaluesitem.h"

#include "io/memorymanager.h"

#include <QSet>

#include <cstring>

// Keeps evaluated formula values in one process-wide table guarded by a mutex. m_entries maps a
// full key to its values, while m_placeTimes remembers the one time code held for each place, a
// key with its time set to zero, so values for a new time replace the former ones. The two maps
// must change together. An entry's values can be freed while the entry remains, so readers test
// them before use.
CFormulaValuesCache& FormulaValuesCache()
{
    // Built on the first call; C++ makes threads that arrive meanwhile wait until it is ready.
    static CFormulaValuesCache cache;
    return cache;
}

uint qHash(const SFormulaValuesKey& key, uint seed)
{
    // -0 and 0 compare equal, so they must hash alike.
    const double time = key.timeCode == 0.0 ? 0.0 : key.timeCode;
    // The bits are hashed, not the number converted to an integer, which would make 0.25 and 0.5
    // both 0.
    quint64 timeBits = 0;
    std::memcpy(&timeBits, &time, sizeof(timeBits));
    uint h = ::qHash(quint64(key.simulationId), seed);
    // Mixing the shifted h into each step makes the order of the fields count; with a plain xor,
    // swapping offset.x and offset.y would give the same hash.
    for (quint64 v : {quint64(key.itemId), timeBits, quint64(key.variableId), quint64(key.offset.x),
                      quint64(key.offset.y), quint64(key.offset.z), quint64(key.dimension.x), quint64(key.dimension.y),
                      quint64(key.dimension.z)})
        h ^= ::qHash(v, seed) + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

CFormulaValuesCache::~CFormulaValuesCache()
{
    clear();
}

namespace
{
long long bytesOf(const SFormulaValuesKey& key)
{
    // The first factor is widened so the product is 64-bit: 100 points each way take 8,000,000
    // bytes.
    return qint64(key.dimension.x) * key.dimension.y * key.dimension.z * qint64(sizeof(double));
}
}  // namespace

CFormulaValuesCache::Values CFormulaValuesCache::find(const SFormulaValuesKey& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    Values values = it.value()->values();
    if (!values) {
        // Freed for lack of memory.
        forgetPlace(it.key());
        // Comes after forgetPlace, which is passed the key stored in this entry and so needs it
        // alive.
        m_entries.erase(it);
        return nullptr;
    }
    // Used now: the last to be freed.
    const long long id = it.value()->getMemoryItemId();
    MemoryManager()->AddUsage(id);
    MemoryManager()->RemoveUsage(id);
    return values;
}

SFormulaValuesKey CFormulaValuesCache::placeOf(SFormulaValuesKey key)
{
    key.timeCode = 0.0;
    return key;
}

void CFormulaValuesCache::keep(const SFormulaValuesKey& key, const Values& values)
{
    // Values of a NaN time code could never be found again.
    if (!values || key.timeCode != key.timeCode)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    keepLocked(key, values);
}

// The caller must already hold m_mutex, which cannot be locked twice by one thread.
void CFormulaValuesCache::keepLocked(const SFormulaValuesKey& key, const Values& values)
{
    const SFormulaValuesKey place = placeOf(key);
    const auto held = m_placeTimes.constFind(place);
    if (held != m_placeTimes.constEnd() && held.value() != key.timeCode) {
        // If the place holds time 1.0 and 2.0 arrives, the entry for 1.0 is removed and the place
        // then records 2.0. For an equal time, the insert below replaces the values.
        SFormulaValuesKey former = key;
        former.timeCode = held.value();
        m_entries.remove(former);
    }
    m_placeTimes.insert(place, key.timeCode);
    m_entries.insert(key, std::make_shared<CFormulaValuesItem>(values, bytesOf(key)));
}

void CFormulaValuesCache::forgetPlace(const SFormulaValuesKey& key)
{
    m_placeTimes.remove(placeOf(key));
}

void CFormulaValuesCache::invalidate(long long simulationId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key().simulationId == simulationId) {
            forgetPlace(it.key());
            // erase returns the following entry, so the iterator is advanced only when nothing was
            // removed.
            it = m_entries.erase(it);
        }
        else
            ++it;
    }
}

void CFormulaValuesCache::invalidateVariables(const QVector<long long>& variableIds)
{
    // Negative ids are dropped, so entries carrying one are not removed here; if none remain, the
    // table is not even locked.
    QSet<long long> ids;
    for (long long id : variableIds)
        if (id >= 0)
            ids.insert(id);
    if (ids.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (ids.contains(it.key().variableId)) {
            forgetPlace(it.key());
            it = m_entries.erase(it);
        }
        else
            ++it;
    }
}

void CFormulaValuesCache::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_placeTimes.clear();
}

CFormulaValuesCache::Entries CFormulaValuesCache::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entries kept;
    kept.reserve(m_entries.size());
    // Entries whose values were freed are left out, but stay in the table until find meets them or
    // they are removed.
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        if (Values values = it.value()->values())
            kept.append(qMakePair(it.key(), values));
    return kept;
}

void CFormulaValuesCache::restore(const Entries& entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_placeTimes.clear();
    // Goes through keepLocked because the lock is already held. If two entries share a place, the
    // later one wins.
    for (const auto& entry : entries)
        keepLocked(entry.first, entry.second);
}

int CFormulaValuesCache::getEntryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        count += it.value()->values() ? 1 : 0;
    return count;
}

long long CFormulaValuesCache::getMemoryUsage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    long long bytes = 0;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        bytes += it.value()->MemoryUsage();
    return bytes;
}
