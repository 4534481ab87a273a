// CFaceBuffer keeps the faces of a surface made of separate triangles, or
// the segments of an indexed line list over a surface's vertices, in one GL
// buffer object, in single precision, interleaved per vertex: position,
// normal, colour value and threshold triple, exactly as a compiled list of
// the same faces or segments would send them. A buffer object belongs to the whole share
// group, so every pane of a view draws the same copy; it is drawn without a
// vertex array object (one of those would belong to a single context), the
// attribute pointers being set at each draw. GUI thread; uploads and draws
// need a context of the share group current.
#pragma once

#include "core/dvector3d.h"
#include "render/pointnumbers.h"
#include "render/segmentchords.h"

#include <QVector>

#include <vector>

class CFaceBuffer
{
public:
    CFaceBuffer() = default;
    // Deletes the buffer with a context current (CDrawable::runWithGLContext).
    ~CFaceBuffer();
    CFaceBuffer(const CFaceBuffer&) = delete;
    CFaceBuffer& operator=(const CFaceBuffer&) = delete;

    // Whether the arrays describe count vertices of whole triangles that the
    // buffer can hold: count a multiple of three and every array at least
    // count long.
    static bool fits(qint64 count, const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                     const QVector<float>& values, const QVector<DVector3D>& thresholds);
    // Replaces the buffer's contents by the first count vertices of the
    // arrays (fits must hold), creating the buffer on first use. False, with
    // nothing to draw, without a current context.
    bool upload(qint64 count, const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                const QVector<float>& values, const QVector<DVector3D>& thresholds);
    // Whether an index list names whole segments of the vertices that the
    // arrays describe: an even count, every index below the positions' count
    // and values and thresholds as long as the positions.
    static bool fitsLines(const QVector<unsigned int>& indices, const QVector<DVector3D>& positions,
                          const QVector<float>& values, const QVector<DVector3D>& thresholds);
    // Replaces the contents by the segments of the index list (fitsLines
    // must hold), each vertex with the normal (0, 0, 1), as the wireframe
    // list sends them. With pointKeys (one per position), vertices of equal
    // non-negative keys are the same point with the same attributes, and a
    // segment between the same two points as an earlier one is left out: an
    // opaque line drawn again over itself changes no pixel. A negative key
    // matches nothing. With pointKeys and a positive chordTolerance, runs of
    // the segments left are drawn by chords that pass within that distance
    // of the points they skip (CSegmentChords): for lines of one colour
    // drawn at a scale where the tolerance is a small part of a pixel. False,
    // with nothing to draw, without a current context.
    bool uploadLines(const QVector<unsigned int>& indices, const QVector<DVector3D>& positions,
                     const QVector<float>& values, const QVector<DVector3D>& thresholds,
                     const QVector<qint64>* pointKeys = nullptr, double chordTolerance = 0.0);
    // Draws the triangles (or segments) with the bound program, a_isOutline
    // at 0, in runs of at most kDrawRun vertices (the drivers index one
    // draw's vertices with 32-bit byte offsets). The generic normal, value
    // and threshold are then left at the last vertex's, as after a compiled
    // list of the same vertices.
    void draw();
    static constexpr qint64 kDrawRun = qint64(6) << 22;
    // The runs' length from now on (rounded down to whole triangles and
    // segments; below 6, kDrawRun again), for the tests.
    static void setDrawRun(qint64 vertices);
    // Deletes the buffer (a context of its share group current) and forgets
    // the vertices.
    void release();

    qint64 vertexCount() const { return m_nCount; }

    // The vertex pairs of the segments of indices (count of them) that join
    // other points than any earlier one, by the points' numbers (points[v]
    // below pointCount, negative: a point matching none), in their order;
    // valid until the next call. uploadLines' choice of segments.
    const std::vector<unsigned int>& distinctSegments(const unsigned int* indices, qint64 count, const int* points,
                                                      int pointCount);

private:
    // Gives the buffer storage for count vertices and writes them through
    // fill(first, end, out), which writes vertices first ... end - 1 from
    // out on; the last vertex's attributes are kept.
    template <typename Fill>
    bool store(qint64 count, unsigned int mode, Fill fill);

    // The points of the vertices, numbered once an upload; per segment its
    // lower and higher point (-1 when it matches none), the segments by
    // lower point in compressed rows, and which repeat an earlier one.
    CPointNumbers m_numbers;
    std::vector<int> m_segmentLow;
    std::vector<int> m_segmentHigh;
    std::vector<int> m_rowStart;
    std::vector<int> m_segmentsAtPoint;
    std::vector<char> m_repeated;
    // The picked segments' vertex pairs.
    std::vector<unsigned int> m_distinct;
    CSegmentChords m_chords;

    unsigned int m_nBuffer = 0;
    // GL_TRIANGLES or GL_LINES.
    unsigned int m_nMode = 0x0004;
    qint64 m_nCount = 0;
    // Bytes of the buffer's storage.
    qint64 m_nCapacity = 0;
    // The last vertex's normal, value and threshold triple.
    float m_last[7] = {0, 0, 1, 0, 0, 0, 0};
};
