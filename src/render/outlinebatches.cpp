// The runs of outlines and wireframes of a view's passes and the joined display lists drawn for them.
#include "render/outlinebatches.h"

#include "colormap/colormap.h"
#include "render/internal/surfacehelpers.h"
#include "render/surface.h"
#include "render/surfaceshaderprogram.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions_2_1>

namespace
{
// A run ends at this many members, and where the surfaces' item (their
// block) changes: a change to one surface (its colour, its selection, its
// geometry) builds again the joined lists of its block only, not of every
// surface after it, and a change that gives each block a colour of its own
// (Rainbow Color) splits no run, whose lists stay as they are. Runs of
// several blocks would draw fewer primitives while their blocks share a
// state, but a colour per block would split them all, and the frames would
// draw list by list until every block's new run was built.
constexpr int kMaxRun = 1024;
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
    return m_run.size() < kMaxRun && surface->m_nItemId == m_nItem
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
        const bool ranged = m_bRangesDiffer || ranges != 0;
        if (same && program->getUploadCount() - before == ranges
            && (!ranged || (program->hasMemberRanges() && m_run.size() < CSurfaceShaderProgram::kMemberRanges))
            && (thresholdsUnused(program) || surface->outlineHasThresholds())) {
            append({surface, list}, program, ranges != 0);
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

unsigned int COutlineBatches::buildList(QOpenGLFunctions_2_1* gl)
{
    // A wireframe marks its outline's vertices one by one; an outline
    // marks all of its own.
    bool values = false, marks = false;
    for (const SMember& member : qAsConst(m_run)) {
        values = values || member.surface->outlineHasValues();
        marks = marks || member.list == CDrawable::LIST_WIREFRAME;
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
    gl->glBegin(GL_LINES);
    for (int i = 0; i < m_run.size(); ++i) {
        // Read only where the members' ranges differ (the program's member ranges).
        gl->glVertexAttrib1f(ATTRIBUTE_MEMBER, float(i));
        const SMember& member = m_run.at(i);
        member.surface->emitLineSegments(gl, member.list, values, marks, emitted, limit);
    }
    gl->glEnd();
    gl->glEndList();
    return list;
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
    SBatch* batch = nullptr;
    if (m_run.size() > 1) {
        quint64 key = 1469598103934665603ULL;
        for (const SMember& member : qAsConst(m_run)) {
            key ^= member.stamp();
            key *= 1099511628211ULL;
        }
        auto it = m_batches.find(key);
        bool same = it != m_batches.end() && it->stamps.size() == m_run.size();
        for (int i = 0; same && i < m_run.size(); ++i)
            same = it->stamps[i] == m_run[i].stamp();
        if (same) {
            batch = &*it;
        } else if (!m_budget.limited || (m_budget.dry && m_nJoinedBuildNs == 0)
                   || ((m_budget.dry || m_nJoinedBuildNs <= kJoinedBuildNs)
                       && (!m_budget.spentNs || *m_budget.spentNs <= m_budget.budgetNs))) {
            QElapsedTimer clock;
            clock.start();
            if (const unsigned int list = buildList(gl)) {
                if (it != m_batches.end())
                    gl->glDeleteLists(it->list, 1);
                SBatch made;
                made.list = list;
                made.stamps.reserve(m_run.size());
                for (const SMember& member : qAsConst(m_run))
                    made.stamps.append(member.stamp());
                batch = &*m_batches.insert(key, made);
            }
            m_nJoinedBuildNs += clock.nsecsElapsed();
            if (m_budget.spentNs)
                *m_budget.spentNs += clock.nsecsElapsed();
        } else if (m_budget.left) {
            // Drawn list by list in this frame; a later frame (or a pass
            // between frames) joins them.
            *m_budget.left = true;
        }
    }
    if (m_budget.dry) {
        if (batch)
            batch->usedFrame = m_nFrame;
        m_run.clear();
        return;
    }
    if (batch) {
        batch->usedFrame = m_nFrame;
        if (m_bRangesDiffer)
            m_pProgram->setMemberRanges(m_runRanges.constData(), m_run.size());
        drawLines([gl, batch] { gl->glCallList(batch->list); });
        if (m_bRangesDiffer)
            m_pProgram->clearMemberRanges();
        ++m_nJoinedDraws;
    } else {
        // Each member in its own range where they differ; the program is
        // left with the last one's, the state the run ended in.
        const float enable = m_pProgram->getColorMapEnable();
        drawLines([&] {
            for (int i = 0; i < m_run.size(); ++i) {
                if (m_bRangesDiffer)
                    m_pProgram->setColorMap(enable, m_runRanges.at(2 * i), m_runRanges.at(2 * i + 1));
                gl->glCallList(GLuint(m_run.at(i).surface->lineList(m_run.at(i).list)));
            }
        });
    }
    m_run.clear();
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
