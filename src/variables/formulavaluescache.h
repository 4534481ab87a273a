// CFormulaValuesCache keeps the evaluated values of formula solutions, one
// array per simulation, block, time code, variable and box, so that a
// solution of the same variable made later (the paint's, after the pick
// that computed the colours' range) reads them instead of evaluating the
// formula again point by point. Kept values go when their simulation's
// data or their variable (or a variable it is made of) change, and a place
// (simulation, block, variable and box) keeps the values of one time code,
// the last kept: stepping through a series does not gather every step's.
// Each array is a memory item (CFormulaValuesItem): a memory limit frees
// the least recently used ones like the data loaded, and a freed array is
// no longer found.
#pragma once

#include "core/ivector3d.h"

#include <QHash>
#include <QPair>
#include <QVector>

#include <memory>
#include <mutex>

struct SFormulaValuesKey
{
    long long simulationId = -1;
    long long itemId = -1;
    double timeCode = -1.0;
    long long variableId = -1;
    IVector3D offset{0, 0, 0};
    IVector3D dimension{0, 0, 0};

    // A NaN time code never matches, not even itself.
    bool operator==(const SFormulaValuesKey& other) const
    {
        return simulationId == other.simulationId && itemId == other.itemId && timeCode == other.timeCode
               && variableId == other.variableId && offset == other.offset && dimension == other.dimension;
    }
};

uint qHash(const SFormulaValuesKey& key, uint seed = 0);

class CFormulaValuesItem;

class CFormulaValuesCache
{
public:
    // One value per point of the key's box, I fastest.
    using Values = std::shared_ptr<double>;
    // What the table keeps at a moment (its arrays shared, not copied).
    using Entries = QVector<QPair<SFormulaValuesKey, Values>>;

    CFormulaValuesCache() = default;
    CFormulaValuesCache(const CFormulaValuesCache&) = delete;
    CFormulaValuesCache& operator=(const CFormulaValuesCache&) = delete;

    ~CFormulaValuesCache();

    // The values kept for the key (the memory manager counts them as just
    // used); null when there are none.
    Values find(const SFormulaValuesKey& key);
    void keep(const SFormulaValuesKey& key, const Values& values);

    void invalidate(long long simulationId);
    void invalidateVariables(const QVector<long long>& variableIds);
    void clear();
    // Every kept array, to be put back by restore: a computation the user
    // stopped leaves the values kept before it, not the ones it replaced
    // them with.
    Entries entries() const;
    // Keeps these and nothing else.
    void restore(const Entries& entries);

    // The arrays kept (not freed) and their bytes.
    int getEntryCount() const;
    long long getMemoryUsage() const;

private:
    // The key of the place the key's values stand for, whatever their time.
    static SFormulaValuesKey placeOf(SFormulaValuesKey key);
    void forgetPlace(const SFormulaValuesKey& key);
    void keepLocked(const SFormulaValuesKey& key, const Values& values);

    QHash<SFormulaValuesKey, std::shared_ptr<CFormulaValuesItem>> m_entries;
    // The time code whose values a place holds.
    QHash<SFormulaValuesKey, double> m_placeTimes;
    mutable std::mutex m_mutex;
};

CFormulaValuesCache& FormulaValuesCache();
