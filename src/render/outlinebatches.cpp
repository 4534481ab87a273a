// The runs of outlines and wireframes of a view's passes and the joined display lists drawn for them.
#include "render/outlinebatches.h"

#include "colormap/colormap.h"
#include "render/internal/surfacehelpers.h"
#include "render/surface.h"
#include "render/surfaceshaderprogram.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions_2_1>

#include <array>
#include <cstring>
#include <unordered_set>

namespace
{
// A run ends at this many members, and where the surfaces' group of
// blocks changes (kBlocksInRun blocks of consecutive item ids): Mesa's
// software renderer spends some microseconds on every primitive, so that a
// frame of thousands of blocks that share a state (one colour, or the
// colormap by ranges of their own) draws one primitive for a few blocks, not
// one for each. The groups stay where they are when blocks come and go, so
// that a change to one block builds again its group's list only. Each
// block's own joined list is kept beside the run's: a change that gives
// each block a state of its own (Rainbow Color) splits every run into its
// blocks, which then draw their own lists at once instead of list by list
// until new ones are built, and a change back finds the run's list again
// while it was used in the last few frames.
constexpr int kMaxRun = 1024;
constexpr qint64 kBlocksInRun = 16;

qint64 blockGroup(qint64 itemId) { return itemId < 0 ? itemId : itemId / kBlocksInRun; }
// A joined list no frame has drawn for this many frames goes.
constexpr qint64 kUnusedFrames = 3;
// What a frame with a budget spends building joined lists at most. A run
// left unjoined draws its surfaces' own lists, as every run did before the
// joined lists, so a frame that has many runs to join afresh (those after a
// display step over thousands of blocks, once the blocks' own lists are
// built) would otherwise hold the window for all it builds on top of a
// frame as long as before.
constexpr qint64 kJoinedBuildNs = 10000000;

bool coloursByValue(const CSurface* surface)
{
    return surface->m_nScalarVariable != -1 && !surface->m_bGeometricColor;
}

// The colormap table whose texture the surface loads, null when none: the
// tables are shared storage that never changes, so that two surfaces load
// the same bytes exactly when they name the same table.
const unsigned char* colormapTexture(const CSurface* surface)
{
    return coloursByValue(surface) ? surface->m_colormap.getTexture() : nullptr;
}

// Whether the lines' thresholds may be left out: the program tests none.
bool thresholdsUnused(const CSurfaceShaderProgram* program)
{
    const QMatrix3x3& channels = program->getThresholdMatrix();
    return channels(0, 0) == 0.0f && channels(0, 1) == 0.0f && channels(0, 2) == 0.0f;
}
// A segment of a joined list: its ends' positions and thresholds.
using Segment = std::array<double, 12>;

struct SegmentHash
{
    size_t operator()(const Segment& segment) const
    {
        quint64 hash = 1469598103934665603ULL;
        for (const double value : segment) {
            quint64 bits = 0;
            // Plus zero: a negative zero is a zero.
            const double same = value + 0.0;
            std::memcpy(&bits, &same, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ULL;
        }
        return size_t(hash);
    }
};

// What a list that leaves out repeated segments adds to its key.
constexpr quint64 kRepeatsLeftOut = 0x9e3779b97f4a7c15ULL;
} // namespace

quint64 COutlineBatches::SMember::stamp() const { return surface->lineStamp(list); }

COutlineBatches::COutlineBatches() = default;
COutlineBatches::~COutlineBatches() = default;

void COutlineBatches::beginFrame(const SBuildBudget& budget)
{
    m_run.clear();
    m_budget = budget;
    m_nJoinedBuildNs = 0;
    ++m_nFrame;
    QOpenGLFunctions_2_1* gl = render_internal::legacyGL();
    for (auto it = m_batches.begin(); it != m_batches.end();) {
        if (it->usedFrame + kUnusedFrames < m_nFrame) {
            if (gl)
                gl->glDeleteLists(it->list, 1);
            it = m_batches.erase(it);
        } else {
            ++it;
        }
    }
}

bool COutlineBatches::fitsRun(const CSurface* surface) const
{
    // The program's uniforms are compared by its count of uploads; the line
    // width and the colormap's texture are the context's.
    return m_run.size() < kMaxRun && blockGroup(surface->m_nItemId) == blockGroup(m_nItem)
           && CDrawable::imageLineWidth(surface->m_dLineThickness) == m_fLineWidth
           && colormapTexture(surface) == m_pColormapTexture;
}

bool COutlineBatches::take(IDrawable* drawable, bool secondPass)
{
    auto* surface = dynamic_cast<CSurface*>(drawable);
    const int list = surface ? surface->joinableLineList(secondPass) : -1;
    if (list < 0) {
        flush();
        return false;
    }
    if (!m_run.isEmpty() && !fitsRun(surface))
        flush();
    CSurfaceShaderProgram* program = nullptr;
    if (!m_run.isEmpty()) {
        const qint64 before = m_pProgram->getUploadCount();
        const qint64 rangesBefore = m_pProgram->getRangeUploadCount();
        program = surface->setOutlineDrawState();
        // A change of the colormap's range alone keeps the run, as long as
        // the program takes a range for each member: a run whose ranges
        // differ ends at as many members as it has ranges for.
        const bool same = program == m_pProgram;
        const qint64 ranges = same ? program->getRangeUploadCount() - rangesBefore : 0;
        // Ranges give nothing to lines the colormap does not colour.
        const bool rangeDiffers = ranges != 0 && program->getColorMapEnable() != 0.0f;
        const bool ranged = m_bRangesDiffer || rangeDiffers;
        if (same && program->getUploadCount() - before == ranges
            && (!ranged || (program->hasMemberRanges() && m_run.size() < CSurfaceShaderProgram::kMemberRanges))
            && (thresholdsUnused(program) || surface->outlineHasThresholds())) {
            append({surface, list}, program, rangeDiffers);
            return true;
        }
        // The run is drawn in its own state, then this surface's is sent again.
        m_run.last().surface->setOutlineDrawState();
        flush();
        program = surface->setOutlineDrawState();
    } else {
        program = surface->setOutlineDrawState();
    }
    if (!program)
        return false;
    append({surface, list}, program, false);
    m_pProgram = program;
    m_nItem = surface->m_nItemId;
    m_fLineWidth = CDrawable::imageLineWidth(surface->m_dLineThickness);
    m_pColormapTexture = colormapTexture(surface);
    return true;
}

void COutlineBatches::append(const SMember& member, const CSurfaceShaderProgram* program, bool rangeDiffers)
{
    if (m_run.isEmpty()) {
        m_runRanges.clear();
        m_bRangesDiffer = false;
    }
    m_run.append(member);
    m_runRanges << program->getColorMapMinimum() << program->getColorMapMaximum();
    m_bRangesDiffer = m_bRangesDiffer || rangeDiffers;
}

unsigned int COutlineBatches::buildList(QOpenGLFunctions_2_1* gl, int begin, int end) const
{
    // A wireframe marks its outline's vertices one by one; an outline
    // marks all of its own.
    bool values = false, marks = false;
    for (int i = begin; i < end; ++i) {
        values = values || m_run.at(i).surface->outlineHasValues();
        marks = marks || m_run.at(i).list == CDrawable::LIST_WIREFRAME;
    }
    const GLuint list = gl->glGenLists(1);
    if (list == 0)
        return 0;
    gl->glNewList(list, GL_COMPILE);
    // What each line list sets before its strip.
    gl->glVertexAttrib1f(ATTRIBUTE_VALUE, qQNaN());
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    if (!marks)
        gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 1.0f);
    const qint64 limit = qMax<qint64>(2, g_nMaxStrip);
    qint64 emitted = 0;
    // A face's outline runs along the edges it shares with the block's
    // other faces, which draw the same segments again.
    std::unordered_set<Segment, SegmentHash> segments;
    CSurface::SegmentSeen seen;
    if (m_bLeaveOutRepeats)
        seen = [&segments](const DVector3D& from, const DVector3D& to, const DVector3D* thresholdFrom,
                           const DVector3D* thresholdTo) {
            const DVector3D none(0.0, 0.0, 0.0);
            const DVector3D& a = thresholdFrom ? *thresholdFrom : none;
            const DVector3D& b = thresholdTo ? *thresholdTo : none;
            return !segments.insert({from.x, from.y, from.z, to.x, to.y, to.z, a.x, a.y, a.z, b.x, b.y, b.z}).second;
        };
    gl->glBegin(GL_LINES);
    for (int i = begin; i < end; ++i) {
        // Read only where the members' ranges differ (the program's member ranges).
        gl->glVertexAttrib1f(ATTRIBUTE_MEMBER, float(i - begin));
        const SMember& member = m_run.at(i);
        member.surface->emitLineSegments(gl, member.list, values, marks, emitted, limit, seen);
    }
    gl->glEnd();
    gl->glEndList();
    return list;
}

quint64 COutlineBatches::runKey(int begin, int end) const
{
    quint64 key = 1469598103934665603ULL;
    for (int i = begin; i < end; ++i) {
        key ^= m_run.at(i).stamp();
        key *= 1099511628211ULL;
    }
    return m_bLeaveOutRepeats ? key ^ kRepeatsLeftOut : key;
}

COutlineBatches::SBatch* COutlineBatches::keptList(quint64 key, int begin, int end)
{
    auto it = m_batches.find(key);
    if (it == m_batches.end() || it->stamps.size() != end - begin || it->repeatsLeftOut != m_bLeaveOutRepeats)
        return nullptr;
    for (int i = begin; i < end; ++i)
        if (it->stamps.at(i - begin) != m_run.at(i).stamp())
            return nullptr;
    return &*it;
}

bool COutlineBatches::mayBuild() const
{
    return !m_budget.limited || (m_budget.dry && m_nJoinedBuildNs == 0)
           || ((m_budget.dry || m_nJoinedBuildNs <= kJoinedBuildNs)
               && (!m_budget.spentNs || *m_budget.spentNs <= m_budget.budgetNs));
}

COutlineBatches::SBatch* COutlineBatches::joinedList(QOpenGLFunctions_2_1* gl, quint64 key, int begin, int end,
                                                     bool build)
{
    if (SBatch* kept = keptList(key, begin, end))
        return kept;
    if (!build || !mayBuild()) {
        // Drawn list by list in this frame; a later frame (or a pass
        // between frames) joins them.
        if (m_budget.left)
            *m_budget.left = true;
        return nullptr;
    }
    QElapsedTimer clock;
    clock.start();
    SBatch* batch = nullptr;
    if (const unsigned int list = buildList(gl, begin, end)) {
        auto it = m_batches.find(key);
        if (it != m_batches.end())
            gl->glDeleteLists(it->list, 1);
        SBatch made;
        made.list = list;
        made.repeatsLeftOut = m_bLeaveOutRepeats;
        made.stamps.reserve(end - begin);
        for (int i = begin; i < end; ++i)
            made.stamps.append(m_run.at(i).stamp());
        batch = &*m_batches.insert(key, made);
    }
    m_nJoinedBuildNs += clock.nsecsElapsed();
    if (m_budget.spentNs)
        *m_budget.spentNs += clock.nsecsElapsed();
    return batch;
}

void COutlineBatches::flush()
{
    if (m_run.isEmpty())
        return;
    QOpenGLFunctions_2_1* gl = render_internal::legacyGL();
    if (!gl) {
        m_run.clear();
        return;
    }
    m_bLeaveOutRepeats = repeatsUnseen(gl);
    // Where each of the run's blocks begins, and the run's end.
    m_blockStarts.clear();
    m_blockStarts.append(0);
    for (int i = 1; i < m_run.size(); ++i)
        if (m_run.at(i).surface->m_nItemId != m_run.at(i - 1).surface->m_nItemId)
            m_blockStarts.append(i);
    m_blockStarts.append(m_run.size());
    const int blocks = m_blockStarts.size() - 1;
    const quint64 wholeKey = blocks > 1 ? runKey(0, m_run.size()) : 0;
    SBatch* whole = blocks > 1 ? keptList(wholeKey, 0, m_run.size()) : nullptr;
    if (whole) {
        // The blocks' own lists stay while the run's list is drawn.
        whole->usedFrame = m_nFrame;
        for (const quint64 part : qAsConst(whole->parts))
            if (auto it = m_batches.find(part); it != m_batches.end())
                it->usedFrame = m_nFrame;
        if (!m_budget.dry)
            drawSpan(gl, 0, m_run.size(), whole);
        m_run.clear();
        return;
    }
    // Block by block, each through its own joined list, built first: the
    // run's list is joined once all of them are.
    QVector<quint64> parts;
    bool allJoined = true;
    for (int k = 0; k < blocks; ++k) {
        const int begin = m_blockStarts.at(k), end = m_blockStarts.at(k + 1);
        SBatch* part = nullptr;
        if (end - begin > 1) {
            const quint64 key = runKey(begin, end);
            part = joinedList(gl, key, begin, end, true);
            allJoined = allJoined && part;
            if (part) {
                part->usedFrame = m_nFrame;
                parts.append(key);
            }
        }
        if (!m_budget.dry)
            drawSpan(gl, begin, end, part);
    }
    // A frame that draws joins the run's list only where it builds every
    // list; with a budget, a pass between frames joins it.
    if (blocks > 1 && allJoined) {
        if (SBatch* made = joinedList(gl, wholeKey, 0, m_run.size(), !m_budget.limited || m_budget.dry)) {
            made->usedFrame = m_nFrame;
            made->parts = parts;
        }
    }
    m_run.clear();
}

bool COutlineBatches::repeatsUnseen(QOpenGLFunctions_2_1* gl) const
{
    // Under the depth test (less, the depth written), a segment drawn again
    // lies at the depths it left and draws nothing; in one opaque colour for
    // every fragment, it gives its pixels the colour they have. The depth
    // test, its function and whether the depth is written are the
    // context's, and the view's passes set them.
    GLboolean test = GL_FALSE, written = GL_FALSE;
    GLint function = 0, bits = 0;
    gl->glGetBooleanv(GL_DEPTH_TEST, &test);
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &written);
    gl->glGetIntegerv(GL_DEPTH_FUNC, &function);
    gl->glGetIntegerv(GL_DEPTH_BITS, &bits);
    return (test && written && function == GL_LESS && bits > 0) || m_pProgram->drawsLinesInOneOpaqueColour();
}

void COutlineBatches::drawSpan(QOpenGLFunctions_2_1* gl, int begin, int end, const SBatch* batch)
{
    if (batch) {
        if (m_bRangesDiffer)
            m_pProgram->setMemberRanges(m_runRanges.constData() + 2 * begin, end - begin);
        const unsigned int list = batch->list;
        drawLines([gl, list] { gl->glCallList(list); });
        if (m_bRangesDiffer)
            m_pProgram->clearMemberRanges();
        ++m_nJoinedDraws;
        return;
    }
    // Each member in its own range where they differ; the program is left
    // with the last one's.
    const float enable = m_pProgram->getColorMapEnable();
    drawLines([&] {
        for (int i = begin; i < end; ++i) {
            if (m_bRangesDiffer)
                m_pProgram->setColorMap(enable, m_runRanges.at(2 * i), m_runRanges.at(2 * i + 1));
            gl->glCallList(GLuint(m_run.at(i).surface->lineList(m_run.at(i).list)));
        }
    });
}

void COutlineBatches::drawLines(const std::function<void()>& draw)
{
    // Lines that take neither the colormap nor the light (a colour each, or
    // the selection's) go through the program's unlit variant: llvmpipe runs
    // every branch of the whole program for each of their fragments, on the
    // threads the window's own work shares the cores with. Ranges that
    // differ along the run are uploads to the program itself, between draws.
    if (m_bRangesDiffer)
        draw();
    else
        m_pProgram->drawUnlit(draw);
}

void COutlineBatches::clear()
{
    m_run.clear();
    QOpenGLFunctions_2_1* gl = render_internal::legacyGL();
    if (gl)
        for (const SBatch& batch : qAsConst(m_batches))
            gl->glDeleteLists(batch.list, 1);
    m_batches.clear();
}
