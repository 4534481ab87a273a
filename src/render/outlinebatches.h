// COutlineBatches draws the line lists (outlines and wireframes) of
// consecutive surfaces that a view's pass draws with the same uniforms and
// line state as one display list of one primitive, compiled from their
// strips, instead of a display list each:
// Mesa's software renderer spends some microseconds on every primitive it
// draws (a display list called from another list costs as much), and a
// case of thousands of blocks calls tens of thousands. The picture is the
// same: the same segments in the same order with the same state. Surfaces
// that differ in their colormap's range alone (each bound to its own
// values' range) join a run too: the joined list marks each surface's
// segments with its index in the run, and the program takes the ranges by
// index, so that the list stays what it was when the ranges change.
// A run that takes neither the colormap nor the light is drawn through the
// program's unlit variant, which gives the same pixels for less work. A run
// spans a few blocks where they share their state, and each block's own
// joined list is kept beside it for when they no longer do. Where the state
// a run is drawn in hides a segment drawn again over itself (under the depth
// test, or in one opaque colour), its lists leave out the segments that
// repeat one before them: the edges a block's faces share, drawn by each.
#pragma once

#include <QHash>
#include <QVector>

#include <functional>

class CSurface;
class CSurfaceShaderProgram;
class IDrawable;
class QOpenGLFunctions_2_1;

class COutlineBatches
{
public:
    // What building a joined list may spend in this frame: with a budget,
    // a joined list is built only while spent is below budget (its time
    // added to spent) and the frame's joined lists took a few milliseconds
    // at most, and a run left unbuilt sets left; without one every joined
    // list is built. A dry frame draws nothing: it gathers the runs a frame would draw and
    // builds their joined lists within the budget alone, one at least
    // (between frames).
    struct SBuildBudget
    {
        bool limited = false;
        qint64 budgetNs = 0;
        qint64* spentNs = nullptr;
        bool* left = nullptr;
        bool dry = false;
    };

    COutlineBatches();
    ~COutlineBatches();
    COutlineBatches(const COutlineBatches&) = delete;
    COutlineBatches& operator=(const COutlineBatches&) = delete;

    // Starts a frame's passes of the surface program; a joined list no
    // frame has used for the last few is deleted (the context must be current).
    void beginFrame(const SBuildBudget& budget);
    // Takes the drawable into the run of lines being gathered when its draw
    // in this pass is its outline or wireframe list alone, after the drawables
    // gathered so far, and sends its uniforms; a drawable that does not
    // join the run draws the run first. False when the caller draws the
    // drawable itself (the run drawn before it).
    bool take(IDrawable* drawable, bool secondPass);
    // Draws the run gathered, if any: before anything else is drawn and at
    // the end of each list of drawables the view draws under one view matrix.
    void flush();
    // Deletes every joined list (the context that made them must be current).
    void clear();

    // Joined lists kept, and runs drawn through one over the object's life.
    int listCount() const { return m_batches.size(); }
    qint64 joinedDraws() const { return m_nJoinedDraws; }

private:
    // A surface of the run and the line list its draw calls.
    struct SMember
    {
        CSurface* surface;
        int list;
        quint64 stamp() const;
    };
    struct SBatch
    {
        QVector<quint64> stamps;
        unsigned int list = 0;
        qint64 usedFrame = 0;
        // The keys of the blocks' own lists, kept while this run's list is.
        QVector<quint64> parts;
        // Whether the list leaves out the segments that repeat one before.
        bool repeatsLeftOut = false;
    };
    // Whether the surface may follow the run's last member without a
    // change of state that the program's count of uploads misses.
    bool fitsRun(const CSurface* surface) const;
    // The joined list of the run's members [begin, end), their index in it
    // counted from begin; with m_bLeaveOutRepeats, a segment that repeats
    // one before it in the list left out.
    unsigned int buildList(QOpenGLFunctions_2_1* gl, int begin, int end) const;
    quint64 runKey(int begin, int end) const;
    // The list kept for the members [begin, end) under key, if any.
    SBatch* keptList(quint64 key, int begin, int end);
    // Whether a segment drawn again over itself leaves the picture as it
    // was in the state the run is drawn in.
    bool repeatsUnseen(QOpenGLFunctions_2_1* gl) const;
    // Whether the budget lets another joined list be built now.
    bool mayBuild() const;
    // The list kept for the members [begin, end) under key (their runKey),
    // or one built when build is true and the budget allows; null otherwise
    // (and left set).
    SBatch* joinedList(QOpenGLFunctions_2_1* gl, quint64 key, int begin, int end, bool build);
    // Draws the members [begin, end): through the joined list when given,
    // else each member's own.
    void drawSpan(QOpenGLFunctions_2_1* gl, int begin, int end, const SBatch* batch);
    // Runs the draw of the run's lines in the program that gives their pixels at least cost.
    void drawLines(const std::function<void()>& draw);
    // Adds the member to the run, with the range of its state as the
    // program holds it; rangeDiffers when it differs from the last member's.
    void append(const SMember& member, const CSurfaceShaderProgram* program, bool rangeDiffers);

    QVector<SMember> m_run;
    // Where each block of the run begins, and its end, and whether its
    // lists leave out repeated segments (flush).
    QVector<int> m_blockStarts;
    bool m_bLeaveOutRepeats = false;
    // Each member's colormap minimum and maximum as sent, and whether they
    // differ along the run.
    QVector<float> m_runRanges;
    bool m_bRangesDiffer = false;
    CSurfaceShaderProgram* m_pProgram = nullptr;
    // What the run's first member set outside the program's uniforms.
    float m_fLineWidth = 0.0f;
    const unsigned char* m_pColormapTexture = nullptr;
    qint64 m_nItem = 0;
    QHash<quint64, SBatch> m_batches;
    qint64 m_nFrame = 0;
    qint64 m_nJoinedDraws = 0;
    SBuildBudget m_budget;
    // What this frame spent building joined lists.
    qint64 m_nJoinedBuildNs = 0;
};
