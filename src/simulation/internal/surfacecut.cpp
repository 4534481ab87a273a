// CSurfaceCut: crossings per triangle, chaining through a hash of segment
// ends, resampling by arc length.
#include "simulation/internal/surfacecut.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The hash cells are twice as wide as the joining distance: ends that join
// a point lie in the two cells nearest it along each axis.
const double kReach = std::sqrt(CSurfaceCut::kJoinDistance2);
// The reach is the root of 1e-8, so 1e-4, and a cell is 2e-4 wide. The span from p - kReach to p +
// kReach then touches two cells per axis, eight in all, apart from rounding.
const double kCell = 2.0 * kReach;

struct SCellKey
{
    qint64 x = 0, y = 0, z = 0;
    bool operator==(const SCellKey& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator<(const SCellKey& o) const
    {
        return x != o.x ? x < o.x : y != o.y ? y < o.y : z < o.z;
    }
};

// The coordinates are mixed as unsigned numbers, so negative cells and overflow wrap around in a
// defined way. Callers mask off the low bits, and the last shift folds the high bits into them.
size_t hashOf(const SCellKey& k)
{
    quint64 h = quint64(k.x) * 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 29)) + quint64(k.y) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 31)) + quint64(k.z) * 0x94D049BB133111EBULL;
    return size_t(h ^ (h >> 32));
}

// The cell of a coordinate; false for values no cell holds (NaN, huge).
bool cellCoordinate(double v, qint64& cell)
{
    // Rounding down rather than towards zero keeps the cells on both sides of zero equally wide:
    // 0.0005 gives 2.5 and cell 2, -0.0001 gives -0.5 and cell -1.
    const double c = std::floor(v / kCell);
    // Written as a negated comparison so that NaN fails too. The limit lies below the largest
    // qint64, which keeps the cast defined.
    if (!(std::fabs(c) < 4e18))
        return false;
    cell = qint64(c);
    return true;
}

double squaredDistance(const DVector3D& a, const DVector3D& b)
{
    const DVector3D d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

SIntersectionPoint startOf(const SCrossingSegment& s)
{
    return SIntersectionPoint{s.startPosition, s.startNodeA, s.startNodeB, s.startFraction, 0.0};
}

SIntersectionPoint endOf(const SCrossingSegment& s)
{
    return SIntersectionPoint{s.endPosition, s.endNodeA, s.endNodeB, s.endFraction, 0.0};
}

// The segment ends by hash cell: the ends (2 · segment + 0 for the start,
// + 1 for the end) sorted by cell, and an open-addressing table from a cell
// to its run of ends.
class CEndIndex
{
public:
    explicit CEndIndex(const QVector<SCrossingSegment>& segments) : m_segments(segments)
    {
        struct SEntry
        {
            SCellKey key;
            int end;
        };
        std::vector<SEntry> entries;
        entries.reserve(size_t(segments.size()) * 2);
        for (int s = 0; s < segments.size(); ++s)
            for (int e = 0; e < 2; ++e) {
                const DVector3D& p = e == 0 ? segments.at(s).startPosition : segments.at(s).endPosition;
                SCellKey key;
                // An end without a cell is left out, so nothing joins there; the other end of its
                // segment can still be found.
                if (cellCoordinate(p.x, key.x) && cellCoordinate(p.y, key.y) && cellCoordinate(p.z, key.z))
                    entries.push_back(SEntry{key, 2 * s + e});
            }
        // Sorting puts the ends of one cell next to each other, so that a slot can describe them
        // with just a first position and a count.
        std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
            return a.key < b.key || (a.key == b.key && a.end < b.end);
        });
        m_ends.resize(entries.size());
        // A power of two lets the mask stand in for a modulo. At least twice as many slots as ends
        // leaves free ones, without which the probing loops would not stop. Ten segments have 20
        // ends, so the capacity grows from 16 over 32 to 64.
        size_t capacity = 16;
        while (capacity < entries.size() * 2)
            capacity *= 2;
        m_mask = capacity - 1;
        m_slots.assign(capacity, SSlot());
        for (size_t n = 0; n < entries.size(); ++n) {
            m_ends[n] = entries[n].end;
            if (n > 0 && entries[n].key == entries[n - 1].key) {
                // Equal cells are adjacent after the sort, so the slot filled last still belongs
                // to this run.
                ++m_slots[m_lastSlot].count;
                continue;
            }
            size_t slot = hashOf(entries[n].key) & m_mask;
            while (m_slots[slot].count > 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = SSlot{entries[n].key, int(n), 1};
            m_lastSlot = slot;
        }
    }

    // The lowest free segment with an end joining p, and whether its start
    // joins (else its end does); -1 when none.
    int find(const DVector3D& p, const std::vector<char>& chained, bool& startJoins) const
    {
        qint64 from[3], to[3];
        // A point whose surroundings have no cell joins nothing.
        for (int axis = 0; axis < 3; ++axis)
            if (!cellCoordinate(p[axis] - kReach, from[axis]) || !cellCoordinate(p[axis] + kReach, to[axis]))
                return -1;
        int best = -1;
        for (qint64 x = from[0]; x <= to[0]; ++x)
            for (qint64 y = from[1]; y <= to[1]; ++y)
                for (qint64 z = from[2]; z <= to[2]; ++z) {
                    const SCellKey key{x, y, z};
                    size_t slot = hashOf(key) & m_mask;
                    // Probing stops at the cell's slot or at a free one; a free slot has count 0,
                    // so the loop over its ends does nothing.
                    while (m_slots[slot].count > 0 && !(m_slots[slot].key == key))
                        slot = (slot + 1) & m_mask;
                    const SSlot& found = m_slots[slot];
                    for (int n = found.first; n < found.first + found.count; ++n) {
                        const int s = m_ends[size_t(n)] / 2;
                        // Skipping everything from the best index upwards yields the lowest
                        // segment whatever order the cells are visited in.
                        if (chained[size_t(s)] || (best >= 0 && s >= best))
                            continue;
                        const SCrossingSegment& segment = m_segments.at(s);
                        const DVector3D& end =
                            m_ends[size_t(n)] % 2 == 0 ? segment.startPosition : segment.endPosition;
                        // Sharing a cell is only a rough match; the distance decides.
                        if (squaredDistance(end, p) < CSurfaceCut::kJoinDistance2)
                            best = s;
                    }
                }
        // The start is tested again whichever end matched, so a segment short enough to join with
        // both ends is entered at its start.
        if (best >= 0)
            startJoins = squaredDistance(m_segments.at(best).startPosition, p) < CSurfaceCut::kJoinDistance2;
        return best;
    }

private:
    struct SSlot
    {
        SCellKey key;
        int first = 0;
        int count = 0;
    };

    // A reference, not a copy: the segments must outlive the index and stay unchanged, since the
    // stored ends refer to them by position.
    const QVector<SCrossingSegment>& m_segments;
    std::vector<int> m_ends;
    std::vector<SSlot> m_slots;
    size_t m_mask = 0;
    size_t m_lastSlot = 0;
};
} // namespace

QVector<SCrossingSegment> CSurfaceCut::crossTriangles(const QVector<DVector3D>& vertices,
                                                      const QVector<qint64>& nodeIds,
                                                      const QVector<unsigned int>& indices,
                                                      const DVector3D& unitNormal, double offset)
{
    QVector<SCrossingSegment> segments;
    const int count = vertices.size();
    const bool hasIds = !nodeIds.isEmpty();
    // A vertex beyond the end of a short id list also falls back to its own index.
    const auto idOf = [&](unsigned int v) { return hasIds && int(v) < nodeIds.size() ? nodeIds.at(int(v)) : qint64(v); };
    std::vector<double> s(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        const DVector3D& p = vertices.at(j);
        // The signed distance from the plane, worked out once per vertex because neighbouring
        // triangles share vertices.
        s[size_t(j)] = unitNormal.x * p.x + unitNormal.y * p.y + unitNormal.z * p.z - offset;
    }
    const int triples = indices.size() / 3;
    for (int t = 0; t < triples; ++t) {
        const unsigned int v[3] = {indices.at(3 * t), indices.at(3 * t + 1), indices.at(3 * t + 2)};
        if (v[0] >= unsigned(count) || v[1] >= unsigned(count) || v[2] >= unsigned(count))
            continue;
        SPlaneCrossing crossings[3];
        int found = 0;
        for (int e = 0; e < 3; ++e) {
            const unsigned int i = v[e];
            const unsigned int j = v[(e + 1) % 3];
            const double si = s[i];
            const double sj = s[j];
            // Both signs must be strict, which also keeps the divisor from being zero. With
            // distances 3 and -1, f is 3 / 4 and the crossing lies three quarters of the way from
            // i to j.
            if ((si > 0.0 && sj < 0.0) || (si < 0.0 && sj > 0.0)) {
                const double f = si / (si - sj);
                crossings[found++] = SPlaneCrossing{vertices.at(int(i)) * (1.0 - f) + vertices.at(int(j)) * f, idOf(i),
                                                    idOf(j), f};
            } else if (std::fabs(si) < 1e-12) {
                // A vertex exactly on the plane is counted by the edge that starts at it and not
                // by the one that ends at it, so it enters once per triangle.
                crossings[found++] = SPlaneCrossing{vertices.at(int(i)), idOf(i), idOf(i), 0.0};
            }
        }
        // One crossing means the plane touches a corner, three that the triangle lies in the
        // plane. Distances 0, 0 and 5 give two, and the edge itself becomes the segment.
        if (found != 2)
            continue;
        segments.append(SCrossingSegment{crossings[0].position, crossings[1].position, crossings[0].nodeA,
                                         crossings[0].nodeB, crossings[0].fraction, crossings[1].nodeA,
                                         crossings[1].nodeB, crossings[1].fraction});
    }
    return segments;
}

// Segments AB, CB and DA show the order of growth: the tail starts as A, B and gains C, then the
// head gains D, which gives D, A, B, C. A closed outline ends with a point that joins its first
// one.
QVector<SIntersectionPoint> CSurfaceCut::chain(const QVector<SCrossingSegment>& segments)
{
    QVector<SIntersectionPoint> polyline;
    if (segments.isEmpty())
        return polyline;
    const CEndIndex ends(segments);
    std::vector<char> chained(size_t(segments.size()), 0);
    chained[0] = 1;
    // The tail grows at the back; the head is kept reversed so that it too
    // grows at the back, and is put in front at the end.
    std::vector<SIntersectionPoint> tail{startOf(segments.at(0)), endOf(segments.at(0))};
    std::vector<SIntersectionPoint> head;
    const auto last = [&]() -> const SIntersectionPoint& { return tail.back(); };
    const auto first = [&]() -> const SIntersectionPoint& { return head.empty() ? tail.front() : head.back(); };
    // The head is tried only when the tail finds nothing. Each further turn marks one free segment
    // as chained, so the loop ends.
    for (;;) {
        bool startJoins = false;
        int s = ends.find(last().position, chained, startJoins);
        if (s >= 0) {
            chained[size_t(s)] = 1;
            // Only the far end is added, because the near end already stands in the polyline
            // within the joining distance.
            tail.push_back(startJoins ? endOf(segments.at(s)) : startOf(segments.at(s)));
            continue;
        }
        s = ends.find(first().position, chained, startJoins);
        if (s < 0)
            break;
        chained[size_t(s)] = 1;
        head.push_back(startJoins ? endOf(segments.at(s)) : startOf(segments.at(s)));
    }
    polyline.reserve(int(head.size() + tail.size()));
    for (auto it = head.rbegin(); it != head.rend(); ++it)
        polyline.append(*it);
    for (const SIntersectionPoint& p : tail)
        polyline.append(p);
    // Arc lengths wait until the order is final, since points put in front would shift the earlier
    // ones.
    polyline[0].arcLength = 0.0;
    for (int j = 1; j < polyline.size(); ++j)
        polyline[j].arcLength = polyline.at(j - 1).arcLength + (polyline.at(j).position - polyline.at(j - 1).position).length();
    return polyline;
}

QVector<SIntersectionPoint> CSurfaceCut::resample(const QVector<SIntersectionPoint>& polyline, qint64 count)
{
    const int points = polyline.size();
    if (points < 2 || count < 2)
        return polyline;
    const double length = polyline.last().arcLength;
    if (length < 1e-12)
        return polyline;
    QVector<SIntersectionPoint> out;
    out.reserve(int(count));
    for (qint64 j = 0; j < count; ++j) {
        // A length of 10 and a count of 5 give 0, 2.5, 5, 7.5 and 10.
        const double s = double(j) * length / double(count - 1);
        // The first k in 0 … S−2 with s ≤ arcLength(k + 1), else S − 2.
        const auto it = std::lower_bound(polyline.begin() + 1, polyline.end(), s,
                                         [](const SIntersectionPoint& p, double v) { return p.arcLength < v; });
        // The search starts at the second point, so k is not negative. For arc lengths 0, 4, 10
        // and s = 5 it stops at index 2; k is 1 and g is 1 / 6.
        const int k = it == polyline.end() ? points - 2 : int(it - polyline.begin()) - 1;
        const SIntersectionPoint& a = polyline.at(k);
        const SIntersectionPoint& b = polyline.at(k + 1);
        const double span = b.arcLength - a.arcLength;
        // Coinciding neighbours have no span to divide by, so the first of them is taken.
        const double g = span > 1e-15 ? (s - a.arcLength) / span : 0.0;
        const SIntersectionPoint& nodes = g < 0.5 ? a : b;
        out.append(SIntersectionPoint{a.position * (1.0 - g) + b.position * g, nodes.nodeA, nodes.nodeB,
                                      nodes.fraction, s});
    }
    return out;
}
