// CSegmentChords replaces runs of line segments that join end to end into
// fewer, longer segments (chords) wherever the points left out lie within a
// tolerance of the chord that skips them: a mesh drawn with one line per cell
// edge then costs the drawing a segment per few cells where its lines are
// nearly straight at the scale drawn, and looks the same.
#pragma once

#include "core/dvector3d.h"
#include "render/pointnumbers.h"

#include <QtGlobal>

#include <vector>

class CSegmentChords
{
public:
    // The segments given as vertex pairs (segments[2 s], segments[2 s + 1]),
    // count of them, over positions; vertices of equal non-negative keys are
    // the same point (null keys, or a negative key: each vertex a point of
    // its own). At each point the two segments that leave it most nearly in
    // opposite directions continue each other; along every run so made, a
    // chord from one kept vertex to a later one replaces the segments between
    // them when every point in between lies within tolerance of it. The
    // answer is vertex pairs again, each chord's ends being vertices of the
    // segments given; with tolerance 0 only points exactly on a chord are
    // skipped. Long inputs find their chords on threads of their own, with
    // the same answer. Beyond 2^30 segments they are given back unchanged.
    const std::vector<unsigned int>& simplify(const unsigned int* segments, qint64 count, const DVector3D* positions,
                                              const qint64* keys, double tolerance);
    // The same, the vertices' points already numbered (CPointNumbers):
    // points[v] is the number of vertex v's point, below pointCount, or
    // negative for a point of its own; null points: every vertex its own.
    const std::vector<unsigned int>& simplifyNumbered(const unsigned int* segments, qint64 count,
                                                      const DVector3D* positions, const int* points, int pointCount,
                                                      double tolerance);

private:
    CPointNumbers m_numbers;
    // The point of each segment end (ends 2 s and 2 s + 1 of segment s),
    // and per point the ends that meet there in compressed rows.
    std::vector<int> m_endPoint;
    std::vector<int> m_rowStart;
    std::vector<int> m_endsAtPoint;
    // Per segment, its unit direction from its first end.
    std::vector<DVector3D> m_direction;
    // Per segment end: the end of another segment that continues it through
    // the same point, or -1.
    std::vector<int> m_partner;
    std::vector<char> m_visited;
    // The walks along the runs: per share of the segments the entry ends
    // met one walk after another, and the runs kept from them (the last
    // share's being the closed runs); then every run in order.
    struct SWalkRun
    {
        int firstSegment;
        int walk;
        int from;
        int length;
    };
    std::vector<std::vector<int>> m_walks;
    std::vector<std::vector<SWalkRun>> m_walkRuns;
    std::vector<SWalkRun> m_runOrder;
    // The vertices of every run, one run after another, where each run
    // starts in that list, and whether a chord ends at each of them.
    std::vector<unsigned int> m_run;
    std::vector<int> m_runStart;
    std::vector<char> m_chordEnd;
    std::vector<unsigned int> m_chords;
};
