// Segments joined into runs through their shared points, each run drawn by
// chords that stay within a tolerance of the points they skip.
#include "render/segmentchords.h"

#include "variables/internal/pointchunks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
// Segments beyond this many in one chord are not tried: each longer chord
// tried is checked against every point it skips.
constexpr int kLongestChord = 16;
// Two segments continue each other through a point only when they leave it
// at more than 120 degrees apart.
constexpr double kLargestCosine = -0.5;

// Whether every point strictly between a and c of the run (coordinates in
// xs, ys, zs) lies within limit (a squared distance) of the chord from a to
// c: for each point, the squared distance to the nearest point of the chord.
// Every point is measured (no early way out), so that the loop runs on
// vector registers; the sums are those of a point-by-point check.
bool chordWithin(const double* xs, const double* ys, const double* zs, int a, int c, double limit)
{
    const double ax = xs[a], ay = ys[a], az = zs[a];
    const double abx = xs[c] - ax, aby = ys[c] - ay, abz = zs[c] - az;
    const double length = abx * abx + aby * aby + abz * abz;
    int far = 0;
    for (int i = a + 1; i < c; ++i) {
        const double apx = xs[i] - ax, apy = ys[i] - ay, apz = zs[i] - az;
        double t = length > 0.0 ? (apx * abx + apy * aby + apz * abz) / length : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double mx = abx * t, my = aby * t, mz = abz * t;
        const double dx = apx - mx, dy = apy - my, dz = apz - mz;
        far |= int(dx * dx + dy * dy + dz * dz > limit);
    }
    return far == 0;
}

} // namespace

const std::vector<unsigned int>& CSegmentChords::simplify(const unsigned int* segments, qint64 count,
                                                          const DVector3D* positions, const qint64* keys,
                                                          double tolerance)
{
    if (!keys || count <= 0)
        return simplifyNumbered(segments, count, positions, nullptr, 0, tolerance);
    unsigned int largest = 0;
    for (qint64 e = 0; e < 2 * count; ++e)
        largest = std::max(largest, segments[e]);
    const std::vector<int>& points = m_numbers.number(keys, qint64(largest) + 1);
    return simplifyNumbered(segments, count, positions, points.data(), m_numbers.pointCount(), tolerance);
}

const std::vector<unsigned int>& CSegmentChords::simplifyNumbered(const unsigned int* segments, qint64 count,
                                                                  const DVector3D* positions, const int* points,
                                                                  int pointCount, double tolerance)
{
    m_chords.clear();
    if (count <= 0)
        return m_chords;
    unsigned int largest = 0;
    for (qint64 e = 0; e < 2 * count; ++e)
        largest = std::max(largest, segments[e]);
    // The ends, points and runs are counted in ints.
    if (count > (qint64(1) << 30) || qint64(pointCount) + largest >= INT_MAX) {
        m_chords.assign(segments, segments + 2 * count);
        return m_chords;
    }
    const int ends = int(2 * count);

    // The points: the numbered ones first, then one per vertex of its own
    // up to the last such vertex.
    m_endPoint.resize(size_t(ends));
    int pointSlots = pointCount;
    for (int e = 0; e < ends; ++e) {
        const unsigned int v = segments[e];
        const int p = points ? points[v] : -1;
        m_endPoint[size_t(e)] = p >= 0 ? p : pointCount + int(v);
        pointSlots = std::max(pointSlots, m_endPoint[size_t(e)] + 1);
    }

    // The ends meeting at each point, in the order of the ends.
    CPointNumbers::groupByPoint(m_endPoint, pointSlots, m_rowStart, m_endsAtPoint);

    // The unit direction of each segment from its first end to its second
    // (the other end's is its negation, exactly); then at each point, the
    // pairs of ends that leave it most nearly opposite. Each point writes the
    // partners of its own ends only, so points pair on threads of their own,
    // in shares of about as many ends.
    m_direction.resize(size_t(count));
    PointChunks::run(count, 0, 16384, [&](qint64 first, qint64 end) {
        for (qint64 s = first; s < end; ++s) {
            const DVector3D d = positions[segments[2 * s + 1]] - positions[segments[2 * s]];
            const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            m_direction[size_t(s)] = length > 0.0 ? d * (1.0 / length) : DVector3D(0, 0, 0);
        }
    });
    m_partner.assign(size_t(ends), -1);
    const int* rowStart = m_rowStart.data();
    PointChunks::run(ends, 0, 32768, [&](qint64 firstEnd, qint64 endEnd) {
        // The points whose rows start among these ends.
        const qint64 firstPoint = std::lower_bound(rowStart, rowStart + pointSlots, int(firstEnd)) - rowStart;
        const qint64 endPoint = std::lower_bound(rowStart, rowStart + pointSlots, int(endEnd)) - rowStart;
        DVector3D directions[8];
        // The cosine between each two ends (none where both are of one
        // segment), measured once; and which ends are paired already.
        double cosines[8][8];
        bool paired[8];
        for (qint64 p = firstPoint; p < endPoint; ++p) {
            const int first = m_rowStart[size_t(p)];
            const int degree = m_rowStart[size_t(p) + 1] - first;
            if (degree < 2 || degree > 8)
                continue;
            const int* at = &m_endsAtPoint[size_t(first)];
            for (int a = 0; a < degree; ++a) {
                const DVector3D& d = m_direction[size_t(at[a] / 2)];
                directions[a] = at[a] % 2 == 0 ? d : -d;
                paired[a] = false;
            }
            for (int a = 0; a < degree; ++a)
                for (int b = a + 1; b < degree; ++b) {
                    const DVector3D& u = directions[a];
                    const DVector3D& w = directions[b];
                    cosines[a][b] = at[a] / 2 == at[b] / 2 ? std::numeric_limits<double>::infinity()
                                                           : u.x * w.x + u.y * w.y + u.z * w.z;
                }
            for (;;) {
                int bestA = -1, bestB = -1;
                double best = kLargestCosine;
                for (int a = 0; a < degree; ++a) {
                    if (paired[a])
                        continue;
                    for (int b = a + 1; b < degree; ++b) {
                        if (!paired[b] && cosines[a][b] < best) {
                            best = cosines[a][b];
                            bestA = a;
                            bestB = b;
                        }
                    }
                }
                if (bestA < 0)
                    break;
                paired[bestA] = paired[bestB] = true;
                m_partner[size_t(at[bestA])] = at[bestB];
                m_partner[size_t(at[bestB])] = at[bestA];
            }
        }
    });

    // Every run from its first segment on, one after another in one list,
    // the runs in the order of their first segments. A run that is not
    // closed is walked on threads from both of its free ends: the walk keeps
    // it when it enters the run's first segment at that segment's first end
    // (walking back from there would lead to where the walk started), and
    // then marks its segments. Closed runs, met by none of those walks, are
    // walked here, back from their first segment once round and on from
    // there. A walk notes the end at which it enters each segment.
    m_visited.assign(size_t(count), 0);
    const QVector<PointChunks::Chunk> chunks = PointChunks::plan(count, 0, 16384);
    m_walks.resize(size_t(chunks.size()) + 1);
    m_walkRuns.resize(size_t(chunks.size()) + 1);
    PointChunks::runChunks(chunks, [&](int c, qint64 firstSegment, qint64 endSegment) {
        std::vector<int>& walk = m_walks[size_t(c)];
        std::vector<SWalkRun>& found = m_walkRuns[size_t(c)];
        walk.clear();
        found.clear();
        for (qint64 free = 2 * firstSegment; free < 2 * endSegment; ++free) {
            if (m_partner[size_t(free)] >= 0)
                continue;
            const int from = int(walk.size());
            int entry = int(free), first = entry;
            for (;;) {
                walk.push_back(entry);
                if (entry / 2 < first / 2)
                    first = entry;
                const int next = m_partner[size_t(entry ^ 1)];
                if (next < 0)
                    break;
                entry = next;
            }
            if (first % 2 != 0) {
                walk.resize(size_t(from));
                continue;
            }
            for (size_t k = size_t(from); k < walk.size(); ++k)
                m_visited[size_t(walk[k] / 2)] = 1;
            found.push_back(SWalkRun{first / 2, c, from, int(walk.size()) - from});
        }
    });
    {
        const int c = chunks.size();
        std::vector<int>& walk = m_walks[size_t(c)];
        std::vector<SWalkRun>& found = m_walkRuns[size_t(c)];
        walk.clear();
        found.clear();
        for (int s = 0; s < int(count); ++s) {
            if (m_visited[size_t(s)])
                continue;
            int entry = 2 * s;
            for (qint64 steps = 0; steps < count; ++steps) {
                const int before = m_partner[size_t(entry)];
                if (before < 0 || before / 2 == s || m_visited[size_t(before / 2)])
                    break;
                entry = before ^ 1;
            }
            const int from = int(walk.size());
            for (;;) {
                m_visited[size_t(entry / 2)] = 1;
                walk.push_back(entry);
                const int next = m_partner[size_t(entry ^ 1)];
                if (next < 0 || m_visited[size_t(next / 2)])
                    break;
                entry = next;
            }
            found.push_back(SWalkRun{s, c, from, int(walk.size()) - from});
        }
    }
    m_runOrder.clear();
    for (const std::vector<SWalkRun>& found : m_walkRuns)
        m_runOrder.insert(m_runOrder.end(), found.begin(), found.end());
    std::sort(m_runOrder.begin(), m_runOrder.end(),
              [](const SWalkRun& a, const SWalkRun& b) { return a.firstSegment < b.firstSegment; });
    const qint64 runs = qint64(m_runOrder.size());
    m_runStart.resize(size_t(runs) + 1);
    m_runStart[0] = 0;
    for (qint64 r = 0; r < runs; ++r)
        m_runStart[size_t(r) + 1] = m_runStart[size_t(r)] + m_runOrder[size_t(r)].length + 1;
    m_run.resize(size_t(m_runStart[size_t(runs)]));
    PointChunks::run(runs, 0, 256, [&](qint64 first, qint64 end) {
        for (qint64 r = first; r < end; ++r) {
            const SWalkRun& run = m_runOrder[size_t(r)];
            const int* entries = m_walks[size_t(run.walk)].data() + run.from;
            unsigned int* out = m_run.data() + m_runStart[size_t(r)];
            out[0] = segments[entries[0]];
            for (int k = 0; k < run.length; ++k)
                out[k + 1] = segments[entries[k] ^ 1];
        }
    });

    // The vertices where chords end, runs on threads of their own (in
    // shares of about as many vertices): each chord as long as its skipped
    // points allow, from the end of the last.
    m_chordEnd.assign(m_run.size(), 0);
    const double limit = tolerance * tolerance;
    const int* runStart = m_runStart.data();
    PointChunks::run(qint64(m_run.size()), 0, 16384, [&](qint64 firstVertex, qint64 endVertex) {
        // The runs that start among these vertices.
        const qint64 first = std::lower_bound(runStart, runStart + runs, int(firstVertex)) - runStart;
        const qint64 end = std::lower_bound(runStart, runStart + runs, int(endVertex)) - runStart;
        // The run's coordinates, one array per axis.
        std::vector<double> xs, ys, zs;
        for (qint64 r = first; r < end; ++r) {
            const int begin = m_runStart[size_t(r)];
            const int last = m_runStart[size_t(r) + 1] - begin - 1;
            xs.resize(size_t(last) + 1);
            ys.resize(size_t(last) + 1);
            zs.resize(size_t(last) + 1);
            for (int i = 0; i <= last; ++i) {
                const DVector3D& p = positions[m_run[size_t(begin + i)]];
                xs[size_t(i)] = p.x;
                ys[size_t(i)] = p.y;
                zs[size_t(i)] = p.z;
            }
            char* marks = &m_chordEnd[size_t(begin)];
            marks[0] = 1;
            for (int a = 0; a < last;) {
                int b = a + 1;
                while (b < last && b + 1 - a <= kLongestChord
                       && chordWithin(xs.data(), ys.data(), zs.data(), a, b + 1, limit))
                    ++b;
                marks[b] = 1;
                a = b;
            }
        }
    });
    m_chords.reserve(size_t(ends));
    for (qint64 r = 0; r < runs; ++r) {
        int from = m_runStart[size_t(r)];
        for (int i = from + 1; i < m_runStart[size_t(r) + 1]; ++i) {
            if (!m_chordEnd[size_t(i)])
                continue;
            m_chords.push_back(m_run[size_t(from)]);
            m_chords.push_back(m_run[size_t(i)]);
            from = i;
        }
    }
    return m_chords;
}
