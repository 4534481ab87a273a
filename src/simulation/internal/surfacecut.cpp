// CSurfaceCut: crossings per triangle, chaining through a hash of segment
// ends, resampling by arc length.
#include "simulation/internal/surfacecut.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {
// The hash cells are as wide as the joining distance: ends that join lie in
// the same or a neighbouring cell.
const double kCell = std::sqrt(CSurfaceCut::kJoinDistance2);

struct SCellKey
{
    qint64 x, y, z;
    bool operator==(const SCellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct SCellHash
{
    size_t operator()(const SCellKey& k) const
    {
        quint64 h = quint64(k.x) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 29)) + quint64(k.y) * 0xBF58476D1CE4E5B9ULL;
        h = (h ^ (h >> 31)) + quint64(k.z) * 0x94D049BB133111EBULL;
        return size_t(h ^ (h >> 32));
    }
};

bool cellOf(const DVector3D& p, SCellKey& key)
{
    const double limit = 4e18;
    const double c[3] = {std::floor(p.x / kCell), std::floor(p.y / kCell), std::floor(p.z / kCell)};
    for (double v : c)
        if (!(std::fabs(v) < limit))
            return false;
    key = SCellKey{qint64(c[0]), qint64(c[1]), qint64(c[2])};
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

// The segment ends by hash cell: per cell the (segment, end) entries.
class CEndIndex
{
public:
    explicit CEndIndex(const QVector<SCrossingSegment>& segments) : m_segments(segments)
    {
        m_cells.reserve(size_t(segments.size()) * 2);
        for (int s = 0; s < segments.size(); ++s) {
            SCellKey key;
            if (cellOf(segments.at(s).startPosition, key))
                m_cells[key].push_back(2 * s);
            if (cellOf(segments.at(s).endPosition, key))
                m_cells[key].push_back(2 * s + 1);
        }
    }

    // The lowest free segment with an end joining p, and whether its start
    // joins (else its end does); -1 when none.
    int find(const DVector3D& p, const std::vector<char>& chained, bool& startJoins) const
    {
        SCellKey centre;
        if (!cellOf(p, centre))
            return -1;
        int best = -1;
        for (qint64 dx = -1; dx <= 1; ++dx)
            for (qint64 dy = -1; dy <= 1; ++dy)
                for (qint64 dz = -1; dz <= 1; ++dz) {
                    const auto it = m_cells.find(SCellKey{centre.x + dx, centre.y + dy, centre.z + dz});
                    if (it == m_cells.end())
                        continue;
                    for (int entry : it->second) {
                        const int s = entry / 2;
                        if (chained[size_t(s)] || (best >= 0 && s >= best))
                            continue;
                        const SCrossingSegment& segment = m_segments.at(s);
                        const DVector3D& end = entry % 2 == 0 ? segment.startPosition : segment.endPosition;
                        if (squaredDistance(end, p) < CSurfaceCut::kJoinDistance2)
                            best = s;
                    }
                }
        if (best >= 0)
            startJoins = squaredDistance(m_segments.at(best).startPosition, p) < CSurfaceCut::kJoinDistance2;
        return best;
    }

private:
    const QVector<SCrossingSegment>& m_segments;
    std::unordered_map<SCellKey, std::vector<int>, SCellHash> m_cells;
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
    const auto idOf = [&](unsigned int v) { return hasIds && int(v) < nodeIds.size() ? nodeIds.at(int(v)) : qint64(v); };
    std::vector<double> s(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        const DVector3D& p = vertices.at(j);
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
            if ((si > 0.0 && sj < 0.0) || (si < 0.0 && sj > 0.0)) {
                const double f = si / (si - sj);
                crossings[found++] = SPlaneCrossing{vertices.at(int(i)) * (1.0 - f) + vertices.at(int(j)) * f, idOf(i),
                                                    idOf(j), f};
            } else if (std::fabs(si) < 1e-12) {
                crossings[found++] = SPlaneCrossing{vertices.at(int(i)), idOf(i), idOf(i), 0.0};
            }
        }
        if (found != 2)
            continue;
        segments.append(SCrossingSegment{crossings[0].position, crossings[1].position, crossings[0].nodeA,
                                         crossings[0].nodeB, crossings[0].fraction, crossings[1].nodeA,
                                         crossings[1].nodeB, crossings[1].fraction});
    }
    return segments;
}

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
    for (;;) {
        bool startJoins = false;
        int s = ends.find(last().position, chained, startJoins);
        if (s >= 0) {
            chained[size_t(s)] = 1;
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
        const double s = double(j) * length / double(count - 1);
        // The first k in 0 … S−2 with s ≤ arcLength(k + 1), else S − 2.
        const auto it = std::lower_bound(polyline.begin() + 1, polyline.end(), s,
                                         [](const SIntersectionPoint& p, double v) { return p.arcLength < v; });
        const int k = it == polyline.end() ? points - 2 : int(it - polyline.begin()) - 1;
        const SIntersectionPoint& a = polyline.at(k);
        const SIntersectionPoint& b = polyline.at(k + 1);
        const double span = b.arcLength - a.arcLength;
        const double g = span > 1e-15 ? (s - a.arcLength) / span : 0.0;
        const SIntersectionPoint& nodes = g < 0.5 ? a : b;
        out.append(SIntersectionPoint{a.position * (1.0 - g) + b.position * g, nodes.nodeA, nodes.nodeB,
                                      nodes.fraction, s});
    }
    return out;
}
