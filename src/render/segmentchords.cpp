// Segments joined into runs through their shared points, each run drawn by
// chords that stay within a tolerance of the points they skip.
#include "render/segmentchords.h"

#include "variables/internal/pointchunks.h"

#include <algorithm>
#include <cmath>

namespace
{
// Segments beyond this many in one chord are not tried: each longer chord
// tried is checked against every point it skips.
constexpr int kLongestChord = 16;
// Two segments continue each other through a point only when they leave it
// at more than 120 degrees apart.
constexpr double kLargestCosine = -0.5;

double distanceSquared(const DVector3D& p, const DVector3D& a, const DVector3D& b)
{
    const DVector3D ab = b - a;
    const DVector3D ap = p - a;
    const double length = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    double t = length > 0.0 ? (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / length : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    const DVector3D d = ap - ab * t;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

quint64 mix(qint64 key)
{
    quint64 h = quint64(key) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}
} // namespace

const std::vector<unsigned int>& CSegmentChords::simplify(const unsigned int* segments, qint64 count,
                                                          const DVector3D* positions, const qint64* keys,
                                                          double tolerance)
{
    m_chords.clear();
    if (count <= 0)
        return m_chords;
    const qint64 ends = 2 * count;
    unsigned int largest = 0;
    for (qint64 e = 0; e < ends; ++e)
        largest = std::max(largest, segments[e]);

    // The points: one per key, one per vertex without a key. Away from the
    // ends of its lines a point is met by four segments: the table starts
    // at twice that many points and doubles when half full.
    m_pointOfVertex.assign(size_t(largest) + 1, -1);
    size_t tableSize = 16;
    while (tableSize < size_t(ends / 2))
        tableSize *= 2;
    m_table.assign(tableSize, SKeyPoint{-1, -1});
    qint64 keyed = 0;
    auto find = [this](qint64 key) -> SKeyPoint& {
        const size_t mask = m_table.size() - 1;
        for (size_t slot = size_t(mix(key)) & mask;; slot = (slot + 1) & mask) {
            SKeyPoint& entry = m_table[slot];
            if (entry.key < 0 || entry.key == key)
                return entry;
        }
    };
    qint64 points = 0;
    for (qint64 e = 0; e < ends; ++e) {
        const unsigned int v = segments[e];
        if (m_pointOfVertex[v] >= 0)
            continue;
        const qint64 key = keys ? keys[v] : -1;
        if (key < 0) {
            m_pointOfVertex[v] = points++;
            continue;
        }
        SKeyPoint* entry = &find(key);
        if (entry->key < 0) {
            if (2 * (keyed + 1) > qint64(m_table.size())) {
                std::vector<SKeyPoint> old(2 * m_table.size(), SKeyPoint{-1, -1});
                old.swap(m_table);
                for (const SKeyPoint& kept : old)
                    if (kept.key >= 0)
                        find(kept.key) = kept;
                entry = &find(key);
            }
            *entry = SKeyPoint{key, points++};
            ++keyed;
        }
        m_pointOfVertex[v] = entry->point;
    }

    // The ends meeting at each point.
    m_rowStart.assign(size_t(points) + 1, 0);
    for (qint64 e = 0; e < ends; ++e)
        ++m_rowStart[size_t(m_pointOfVertex[segments[e]]) + 1];
    for (qint64 p = 0; p < points; ++p)
        m_rowStart[size_t(p) + 1] += m_rowStart[size_t(p)];
    m_endsAtPoint.resize(size_t(ends));
    m_cursor.assign(m_rowStart.begin(), m_rowStart.end() - 1);
    for (qint64 e = 0; e < ends; ++e)
        m_endsAtPoint[size_t(m_cursor[size_t(m_pointOfVertex[segments[e]])]++)] = e;

    // At each point, the pairs of ends that leave it most nearly opposite.
    m_partner.assign(size_t(ends), -1);
    auto direction = [&](qint64 e) {
        const DVector3D d = positions[segments[e ^ 1]] - positions[segments[e]];
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return length > 0.0 ? d * (1.0 / length) : DVector3D(0, 0, 0);
    };
    DVector3D directions[8];
    for (qint64 p = 0; p < points; ++p) {
        const qint64 first = m_rowStart[size_t(p)];
        const int degree = int(m_rowStart[size_t(p) + 1] - first);
        if (degree < 2 || degree > 8)
            continue;
        const qint64* at = &m_endsAtPoint[size_t(first)];
        for (int a = 0; a < degree; ++a)
            directions[a] = direction(at[a]);
        for (;;) {
            int bestA = -1, bestB = -1;
            double best = kLargestCosine;
            for (int a = 0; a < degree; ++a) {
                if (m_partner[size_t(at[a])] >= 0)
                    continue;
                for (int b = a + 1; b < degree; ++b) {
                    if (m_partner[size_t(at[b])] >= 0 || at[a] / 2 == at[b] / 2)
                        continue;
                    const DVector3D& u = directions[a];
                    const DVector3D& w = directions[b];
                    const double cosine = u.x * w.x + u.y * w.y + u.z * w.z;
                    if (cosine < best) {
                        best = cosine;
                        bestA = a;
                        bestB = b;
                    }
                }
            }
            if (bestA < 0)
                break;
            m_partner[size_t(at[bestA])] = at[bestB];
            m_partner[size_t(at[bestB])] = at[bestA];
        }
    }

    // Every run from its first segment on, one after another in one list.
    m_visited.assign(size_t(count), 0);
    m_run.clear();
    m_run.reserve(size_t(ends));
    m_runStart.assign(1, 0);
    for (qint64 s = 0; s < count; ++s) {
        if (m_visited[size_t(s)])
            continue;
        // Back to where the run starts (or once round a closed one); entry is
        // the end at which the walk enters its segment.
        qint64 entry = 2 * s;
        for (qint64 steps = 0; steps < count; ++steps) {
            const qint64 before = m_partner[size_t(entry)];
            if (before < 0 || before / 2 == s || m_visited[size_t(before / 2)])
                break;
            entry = before ^ 1;
        }
        m_run.push_back(segments[entry]);
        for (;;) {
            m_visited[size_t(entry / 2)] = 1;
            const qint64 exit = entry ^ 1;
            m_run.push_back(segments[exit]);
            const qint64 next = m_partner[size_t(exit)];
            if (next < 0 || m_visited[size_t(next / 2)])
                break;
            entry = next;
        }
        m_runStart.push_back(qint64(m_run.size()));
    }

    // The vertices where chords end, runs on threads of their own: each
    // chord as long as its skipped points allow, from the end of the last.
    const qint64 runs = qint64(m_runStart.size()) - 1;
    m_chordEnd.assign(m_run.size(), 0);
    const double limit = tolerance * tolerance;
    PointChunks::run(runs, 0, 1024, [&](qint64 first, qint64 end) {
        std::vector<DVector3D> at;
        for (qint64 r = first; r < end; ++r) {
            const qint64 begin = m_runStart[size_t(r)];
            const int last = int(m_runStart[size_t(r) + 1] - begin) - 1;
            at.resize(size_t(last) + 1);
            for (int i = 0; i <= last; ++i)
                at[size_t(i)] = positions[m_run[size_t(begin + i)]];
            auto within = [&](int a, int c) {
                for (int i = a + 1; i < c; ++i)
                    if (distanceSquared(at[size_t(i)], at[size_t(a)], at[size_t(c)]) > limit)
                        return false;
                return true;
            };
            char* marks = &m_chordEnd[size_t(begin)];
            marks[0] = 1;
            for (int a = 0; a < last;) {
                int b = a + 1;
                while (b < last && b + 1 - a <= kLongestChord && within(a, b + 1))
                    ++b;
                marks[b] = 1;
                a = b;
            }
        }
    });
    m_chords.reserve(size_t(ends));
    for (qint64 r = 0; r < runs; ++r) {
        qint64 from = m_runStart[size_t(r)];
        for (qint64 i = from + 1; i < m_runStart[size_t(r) + 1]; ++i) {
            if (!m_chordEnd[size_t(i)])
                continue;
            m_chords.push_back(m_run[size_t(from)]);
            m_chords.push_back(m_run[size_t(i)]);
            from = i;
        }
    }
    return m_chords;
}
