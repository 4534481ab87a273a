// Point numbers of keyed vertices through one kept hash table.
#include "render/pointnumbers.h"

#include <algorithm>
#include <climits>

namespace
{
quint64 mixPointKey(qint64 key)
{
    quint64 h = quint64(key) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}
} // namespace

const std::vector<int>& CPointNumbers::number(const qint64* keys, qint64 count)
{
    m_nPoints = 0;
    if (count <= 0 || count > INT_MAX) {
        m_numbers.assign(size_t(std::max<qint64>(0, std::min<qint64>(count, INT_MAX))), -1);
        return m_numbers;
    }
    m_numbers.resize(size_t(count));
    // Away from the ends of its lines a cut point stands for four vertices:
    // the table starts at twice a quarter of the vertices and doubles when
    // half full.
    size_t tableSize = 16;
    while (tableSize < size_t(count / 2))
        tableSize *= 2;
    m_table.assign(tableSize, SKeyNumber{-1, -1});
    auto find = [this](qint64 key) -> SKeyNumber& {
        const size_t mask = m_table.size() - 1;
        for (size_t slot = size_t(mixPointKey(key)) & mask;; slot = (slot + 1) & mask) {
            SKeyNumber& entry = m_table[slot];
            if (entry.key < 0 || entry.key == key)
                return entry;
        }
    };
    int points = 0;
    // The slots of keys a little ahead are fetched into the cache while the
    // present ones are looked up.
    constexpr qint64 kAhead = 16;
    for (qint64 v = 0; v < count; ++v) {
        if (v + kAhead < count && keys[v + kAhead] >= 0)
            __builtin_prefetch(&m_table[size_t(mixPointKey(keys[v + kAhead])) & (m_table.size() - 1)]);
        const qint64 key = keys[v];
        if (key < 0) {
            m_numbers[size_t(v)] = -1;
            continue;
        }
        SKeyNumber* entry = &find(key);
        if (entry->key < 0) {
            if (2 * (qint64(points) + 1) > qint64(m_table.size())) {
                // Into the spare table, which keeps its storage as this one
                // does: a surface numbered on every frame grows the table on
                // every frame.
                m_spare.assign(2 * m_table.size(), SKeyNumber{-1, -1});
                m_spare.swap(m_table);
                for (const SKeyNumber& kept : m_spare)
                    if (kept.key >= 0)
                        find(kept.key) = kept;
                entry = &find(key);
            }
            *entry = SKeyNumber{key, points++};
        }
        m_numbers[size_t(v)] = int(entry->number);
    }
    m_nPoints = points;
    return m_numbers;
}

void CPointNumbers::groupByPoint(const std::vector<int>& pointOf, int pointSlots, std::vector<int>& rowStart,
                                 std::vector<int>& members)
{
    // Counted, the counts summed into the end of each row, and the rows
    // filled backwards from there, which leaves each entry in order from the
    // start of its row.
    rowStart.assign(size_t(pointSlots) + 1, 0);
    for (const int p : pointOf)
        if (p >= 0)
            ++rowStart[size_t(p)];
    for (int p = 1; p <= pointSlots; ++p)
        rowStart[size_t(p)] += rowStart[size_t(p) - 1];
    members.resize(size_t(rowStart[size_t(pointSlots)]));
    for (size_t e = pointOf.size(); e-- > 0;)
        if (pointOf[e] >= 0)
            members[size_t(--rowStart[size_t(pointOf[e])])] = int(e);
}
