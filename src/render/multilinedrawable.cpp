// Streamlines as lines or tubes, their values sampled from the solution, and
// the tick-driven animation.
#include "render/multilinedrawable.h"

#include "core/debugger.h"
#include "core/disposer.h"
#include "core/preferences.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructuredgrid.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"
#include "render/shadermanager.h"
#include "render/sphereglyphs.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

// Draws streamlines as strips or tubes, coloured by sampled values, and animates them as streaks,
// dots or spheres. New lines first refresh the arc lengths and the diagonal; prepareArrays then
// samples one value per point, and Draw compiles display lists from both and marks everything
// prepared. Values lie in one flat array in line order, so each walk over the lines must advance
// its offset by every point, drawn or not. Animation frames are computed anew from the tick and
// the arc lengths. This list holds the drawables that are animating, as plain pointers it does not
// own.
QVector<CMultiLineDrawable*> CMultiLineDrawable::s_animatingDrawables;

namespace
{
CSurfaceShaderProgram* programOf(Shader_e shader)
{
    // The cast gives null when the shader is missing or of another class, so callers test the
    // result before drawing.
    return dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(shader));
}

QOpenGLFunctions_2_1* legacy()
{
    // Needs a current context. The result is null without one, or when the context cannot offer
    // the 2.1 functions, and the drawing methods then return without doing anything.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    QOpenGLFunctions_2_1* gl = context->versionFunctions<QOpenGLFunctions_2_1>();
    if (gl)
        gl->initializeOpenGLFunctions();
    return gl;
}

// Scratch lists of the tube builder, reused between calls.
QVector<DVector3D> s_tubePositions;
// Both lists are shared by all drawables and overwritten by each drawStreamTube call, so their
// content is valid only until the next tube, and only one thread may build tubes.
QVector<DVector3D> s_tubeDirections;

qint64 positiveModulo(qint64 value, qint64 period)
{
    // The remainder takes the sign of the value, so a negative tick needs the period added: -3
    // with period 10 gives -3, then 7. The period must be positive.
    const qint64 r = value % period;
    return r < 0 ? r + period : r;
}

DVector3D normalised(const DVector3D& v, const DVector3D& fallback, double limit)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated comparison so that a NaN length also takes the fallback; length <=
    // limit would let it through to the division.
    if (!(length > limit))
        return fallback;
    return DVector3D(v.x / length, v.y / length, v.z / length);
}

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Returns a + s * b. With s = -dot(a, b) and a unit vector b it removes from a its part along b,
// which is how the tube frames are kept perpendicular to the line.
DVector3D combine(const DVector3D& a, double s, const DVector3D& b)
{
    return DVector3D(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z);
}

void vertex(QOpenGLFunctions_2_1* gl, const DVector3D& p)
{
    gl->glVertex3f(float(p.x), float(p.y), float(p.z));
}
} // namespace

CMultiLineDrawable::CMultiLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
{
    setNodeVisible(false);
}

CMultiLineDrawable::~CMultiLineDrawable()
{
    // The list holds plain pointers, so a destroyed drawable left in it would dangle.
    s_animatingDrawables.removeAll(this);
}

void CMultiLineDrawable::setStreamlines(const QVector<QVector<SStreamlinePoint>>& lines)
{
    m_streamlines = lines;
    // Must follow every change of the lines. The later checks compare only the number of lines, so
    // a new set with the same count would otherwise be drawn with the old arc lengths.
    rebuildAnimCache();
    refresh();
}

const QVector<QVector<SStreamlinePoint>>& CMultiLineDrawable::getStreamlines() const
{
    return m_streamlines;
}

void CMultiLineDrawable::removeStreamline(int index)
{
    // An index outside the lines changes nothing. After a removal the later lines move down by
    // one, so indexes held by callers shift too.
    if (index < 0 || index >= m_streamlines.size())
        return;
    m_streamlines.remove(index);
    rebuildAnimCache();
    refresh();
}

void CMultiLineDrawable::setAnimating(bool on)
{
    if (on == m_bAnimating)
        return;
    m_bAnimating = on;
    if (on) {
        // One entry per drawable, however often animation is switched on.
        if (!s_animatingDrawables.contains(this))
            s_animatingDrawables.append(this);
    } else {
        s_animatingDrawables.removeAll(this);
    }
}

void CMultiLineDrawable::setLineThickness(const double& thickness)
{
    if (thickness == m_dLineThickness)
        return;
    m_dLineThickness = thickness;
    // The thickness is compiled into the wireframe list, as a line width or as the tube's radius,
    // so the list has to be built again before the change can show.
    clearDisplayLists();
    invalidateGeometry();
}

bool CMultiLineDrawable::canUseAlternativeDisplayType()
{
    return false;
}

// Also the length the value array needs to cover the lines; computeAnimationFrame compares against
// it before reading values.
qint64 CMultiLineDrawable::getPointAmount() const
{
    qint64 n = 0;
    for (const auto& line : m_streamlines)
        n += line.size();
    return n;
}

// Derives what the tubes and the animation need from the positions alone: the running arc length
// at each point, a box per line, the longest line and the diagonal of the box around all lines. It
// uses no solution, so a new time code or variable does not require it.
void CMultiLineDrawable::rebuildAnimCache()
{
    m_arcLengths.clear();
    m_arcLengths.resize(m_streamlines.size());
    // Two entries per line, low then high, so line l has its box at 2l and 2l + 1.
    m_lineBoxes.resize(0);
    m_dLongestLength = 0;
    DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX), high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    bool any = false;
    for (int l = 0; l < m_streamlines.size(); ++l) {
        const auto& line = m_streamlines.at(l);
        DVector3D lineLow(DBL_MAX, DBL_MAX, DBL_MAX), lineHigh(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        QVector<double>& lengths = m_arcLengths[l];
        lengths.reserve(line.size());
        for (int k = 0; k < line.size(); ++k) {
            const DVector3D& p = line.at(k).position;
            lineLow = DVector3D(qMin(lineLow.x, p.x), qMin(lineLow.y, p.y), qMin(lineLow.z, p.z));
            lineHigh = DVector3D(qMax(lineHigh.x, p.x), qMax(lineHigh.y, p.y), qMax(lineHigh.z, p.z));
            if (k == 0) {
                lengths << 0.0;
            } else {
                const DVector3D& q = line.at(k - 1).position;
                const DVector3D d(p.x - q.x, p.y - q.y, p.z - q.z);
                // Each entry is the distance along the line from its first point: (0, 0, 0), (3,
                // 4, 0), (3, 4, 2) give 0, 5, 7. The entries never decrease, and the searches in
                // interpolate and computeAnimationFrame rely on that. A repeated point repeats its
                // length.
                lengths << lengths.last() + std::sqrt(dot(d, d));
            }
        }
        // Appended before the test for an empty line, so that the numbering stays in step. An
        // empty line leaves an inverted box, from DBL_MAX down to -DBL_MAX.
        m_lineBoxes << lineLow << lineHigh;
        if (line.isEmpty())
            continue;
        any = true;
        low = DVector3D(qMin(low.x, lineLow.x), qMin(low.y, lineLow.y), qMin(low.z, lineLow.z));
        high = DVector3D(qMax(high.x, lineHigh.x), qMax(high.y, lineHigh.y), qMax(high.z, lineHigh.z));
        if (line.size() >= 2)
            m_dLongestLength = qMax(m_dLongestLength, lengths.last());
    }
    // Without a single point, low and high still hold their starting extremes and would give a
    // meaningless diagonal, so it is set to 0.
    if (any) {
        const DVector3D d(high.x - low.x, high.y - low.y, high.z - low.z);
        m_dDiagonal = std::sqrt(dot(d, d));
    } else {
        m_dDiagonal = 0;
    }
    m_dTubeDivisor = 40000.0;
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        const qint64 type = simulation->getModuleType();
        // The divisor falls to a tenth for these module types, which makes their tubes ten times
        // as thick for the same thickness and diagonal.
        if (type == 0 || type == 1 || type == 7)
            m_dTubeDivisor = 4000.0;
    }
}

bool CMultiLineDrawable::getHasNothingToDraw() const
{
    // True as well when there are no lines at all, since all_of holds for an empty range.
    return std::all_of(m_streamlines.begin(), m_streamlines.end(),
                       [](const QVector<SStreamlinePoint>& line) { return line.isEmpty(); });
}

bool CMultiLineDrawable::isPrepareArrays() const
{
    // Compared with the time the values were last read at, so a moved view time asks for
    // preparation even while all the prepared flags are set.
    if (SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false) != m_dTimeCode)
        return true;
    if (!m_bDrawWireframe && !m_bDrawShaded && !m_bDrawOutlines && !m_bDrawNodes)
        return true;
    return !m_bGeometryPrepared || !m_bSolutionPrepared || !m_bThresholdPrepared;
}

void CMultiLineDrawable::prepareArrays()
{
    // Values are read at the time the view shows.
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (timeCode != m_dTimeCode) {
        // Stored before the sampling below, which reads the solution at m_dTimeCode. The new time
        // also ends the difference isPrepareArrays looks for.
        m_dTimeCode = timeCode;
        invalidateSolution();
    }
    // Neither step sets its prepared flag. Draw does so once it has compiled the new data into its
    // lists; setting a flag here would leave the old lists in use.
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
    if (!m_bSolutionPrepared)
        prepareStreamlineSolution();
}

void CMultiLineDrawable::prepareRawModelGeometry()
{
    m_modelMatrix = getModelTransform().m_shaderMatrix;
    DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX), high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    bool any = false;
    for (const auto& line : m_streamlines) {
        for (const SStreamlinePoint& point : line) {
            const DVector3D& p = point.position;
            low = DVector3D(qMin(low.x, p.x), qMin(low.y, p.y), qMin(low.z, p.z));
            high = DVector3D(qMax(high.x, p.x), qMax(high.y, p.y), qMax(high.z, p.z));
            any = true;
        }
    }
    // With no points the previous box stays, instead of the inverted starting one.
    if (any) {
        m_boxMinimum = low;
        m_boxMaximum = high;
    }
    const double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    const double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);
    // The points go into the picking tree when a pick first asks for it: a
    // drawing needs none of them.
    m_bPickingPending = true;
}

CGLNode* CMultiLineDrawable::getGLNode()
{
    // The flag is cleared before the points are added, so they go in once and later picks reuse
    // them until prepareRawModelGeometry sets it again.
    if (m_bPickingPending) {
        m_bPickingPending = false;
        resetGLItem();
        const qint64 pick[3] = {1, 1, 1};
        for (const auto& line : qAsConst(m_streamlines)) {
            for (const SStreamlinePoint& point : line) {
                const double xyz[3] = {point.position.x, point.position.y, point.position.z};
                addGLItem(xyz, pick, 0, CTransform(), false);
            }
        }
    }
    return CDrawable::getGLNode();
}

// Samples the scalar at each streamline point into m_pointValues, in line order, and takes the
// range of the values found for the colormap. In an unstructured zone a point gets the mean of its
// cell's nodes; in a structured one the value is interpolated at its position.
void CMultiLineDrawable::prepareStreamlineSolution()
{
    // Starts inverted, so that the first value counted sets both ends. A minimum still at DBL_MAX
    // after the loop means that nothing was counted.
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    const qint64 n = getPointAmount();
    if (n == 0)
        return;
    m_pointValues.resize(CBufferSize::count<float>("streamline values", {n}));
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CDisposer disposer;
    IGrid* grid = nullptr;
    ISolution* solution = nullptr;
    bool unstructured = false;
    IVector3D dimension(0, 0, 0);
    qint64 zone = 0;
    bool first = true;
    qint64 index = 0;
    for (const auto& line : m_streamlines) {
        for (const SStreamlinePoint& point : line) {
            // Solution and grid are fetched only when the zone changes from one point to the next:
            // points in zones 1, 1, 2, 2, 1 cause three fetches. The separate first flag is needed
            // because zone starts at 0, which a point could carry as its own zone.
            if (first || point.zoneId != zone) {
                first = false;
                zone = point.zoneId;
                solution = SolutionManager()->getSolution(m_nScalarVariable, m_nSimulationId, zone, m_dTimeCode,
                                                          IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
                // The solution and the grid serve all following points of the same zone, so they
                // are collected here and disposed only after the loop.
                disposer << solution;
                grid = GridManager()->getGrid(m_nSimulationId, zone, -1, -1.0);
                disposer << grid;
                // The registry hands out views of the grid; the kind is the viewed grid's.
                IGrid* concrete = grid ? grid->getConcreteGrid() : nullptr;
                unstructured = concrete && concrete->getGridKind() == 2;
                // The cells come with the points: asking for the node count loads them.
                if (unstructured)
                    grid->getNodeCount();
                // Reset for each zone, so that one without an item does not inherit the previous
                // zone's dimension and decode cell numbers with it.
                dimension = IVector3D(0, 0, 0);
                if (!unstructured && simulation) {
                    if (CItem* item = simulation->getItem(zone, -1))
                        dimension = item->getDimension();
                }
            }
            // A point without a value is drawn with 0 but does not count, so this filler cannot
            // stretch the colour range.
            float value = 0.0f;
            bool counted = false;
            if (solution && grid) {
                if (unstructured) {
                    auto* cells = dynamic_cast<CUnstructuredGrid*>(grid->getConcreteGrid());
                    if (!cells)
                        cells = dynamic_cast<CUnstructuredGrid*>(grid);
                    if (cells) {
                        qint64* nodes = nullptr;
                        qint64 count = 0;
                        cells->getCellPointList(point.cellIndex, nodes, count);
                        // The node array is the caller's to free. The holder releases it at the
                        // end of the block.
                        std::unique_ptr<qint64[]> owned(nodes);
                        // A plain mean that ignores where the point lies in the cell: node values
                        // 1, 2, 3 and 6 give 3 anywhere inside it.
                        double sum = 0;
                        for (qint64 k = 0; k < count; ++k)
                            sum += solution->getScalar(nodes[k]);
                        // A cell number the zone does not have names no nodes.
                        value = count > 0 ? float(sum / double(count)) : 0.0f;
                        counted = count > 0;
                    }
                } else if (auto* structured = dynamic_cast<IStructredSolution*>(solution->getActualSolution());
                           structured && dimension.x > 0 && dimension.y > 0) {
                    // A zone without its item or with a zero dimension names no cell.
                    const qint64 ni = dimension.x, nij = dimension.x * dimension.y;
                    const qint64 c = point.cellIndex;
                    const IVector3D cell(c % nij % ni + 1, c % nij / ni + 1, c / nij + 1);
                    value = float(structured->getInterpolatedScalar(point.position, cell, grid));
                    counted = true;
                }
            }
            // Written and advanced for each point, with or without a value, so that array
            // positions keep matching the order of the points.
            m_pointValues[int(index++)] = value;
            if (counted) {
                m_dMinValue = qMin(m_dMinValue, double(value));
                m_dMaxValue = qMax(m_dMaxValue, double(value));
            }
        }
    }
    // Only now, after the last point, are the solutions and grids of all visited zones no longer
    // used.
    disposer.disposeSelf();
    // No value found: the user's colormap range stays.
    if (m_dMinValue == DBL_MAX)
        return;
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    if (m_colormap.m_bBindToLocalRange)
        m_colormap.m_range = QPointF(m_dMinValue, m_dMaxValue);
    m_colormap.setRange(QPointF(m_dMinValue, m_dMaxValue));
}

void CMultiLineDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    if (!program)
        return;
    const bool selected = getIsSelected(true);
    const bool highlighted = getIsHighlighted(true);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    // A selected or highlighted item is drawn opaque, whatever its own transparency.
    program->setAlphaValue(selected || highlighted ? 1.0f : float(m_dAlpha));
    program->setHighlightOutlineOnly(0);
    QOpenGLFunctions_2_1* gl = legacy();
    if (gl)
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
    program->setVecPlane(float(m_nVectorPlane));
    program->setVecHeadScale(float(m_dVectorHeadScale * 0.25));
    program->setVecBodyScale(float(m_dVectorBodyScale * 0.001));
    program->setVecSkip(float(m_nVectorSkip));
    // Decides between the colormap and the constant colour. The texture is loaded only when
    // colouring is on, and only with a usable set of GL functions.
    const bool coloured = isColoredBySolution();
    const QPointF range = getColormapRange();
    program->setColorMap(coloured ? 1.0f : 0.0f, float(range.x()), float(range.y()));
    if (coloured && gl)
        render_internal::loadColormapTexture(gl, m_colormap.getTexture());
    program->clearThresholdMatrix();
    program->setModelMatrix(m_modelMatrix);
    // Normals need the inverse transpose of view times model, so that a non-uniform scale does not
    // tilt them. With an identity model matrix the program applies its own normal matrix and the
    // product is saved.
    if (!m_modelMatrix.isIdentity())
        program->setNormalMatrix((program->getViewMatrix() * m_modelMatrix).normalMatrix(), false);
    else
        program->applyNormalMatrix();
}

// Compiles the points into a display list, each with its value. It runs on the first draw that
// shows points after the data changed, not with the wireframe list.
void CMultiLineDrawable::updatePointDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!programOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_POINTS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0, 0, 1);
    // NaN differs from every float, so the first point is certain to send its value. After that
    // the attribute stays current in GL from vertex to vertex, and only a change needs sending.
    float last = std::numeric_limits<float>::quiet_NaN();
    int index = 0;
    for (const auto& line : m_streamlines) {
        gl->glBegin(GL_POINTS);
        for (const SStreamlinePoint& point : line) {
            // The index runs on across lines. A point beyond the sampled values gets 0.
            const float value = index < m_pointValues.size() ? m_pointValues.at(index) : 0.0f;
            ++index;
            if (value != last) {
                gl->glVertexAttrib1f(ATTRIBUTE_VALUE, value);
                last = value;
            }
            vertex(gl, point.position);
        }
        gl->glEnd();
    }
    gl->glEndList();
}

// The radius follows the size of the whole set of lines. With thickness 2, diagonal 100 and factor
// 1 it is 2 * 100 / 40000 = 0.005, or 0.05 with the divisor 4000. A thickness of zero or less
// counts as 2, and the lower bound keeps the radius positive, as buildTubeRings requires.
double CMultiLineDrawable::tubeRadius(double factor) const
{
    const double thickness = m_dLineThickness > 0 ? m_dLineThickness : 2.0;
    return qMax(thickness * m_dDiagonal * factor / m_dTubeDivisor, 1e-6);
}

void CMultiLineDrawable::updateWireframeDisplayList()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    QOpenGLFunctions_2_1* gl = legacy();
    if (!program || !gl)
        return;
    // Needed before tubeRadius, which reads the diagonal and the divisor the cache sets.
    if (m_bTubeMode && m_arcLengths.size() != m_streamlines.size())
        rebuildAnimCache();
    // Draw clears the old lists before calling this. Otherwise the previous list's number would be
    // overwritten below and could no longer be deleted.
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_WIREFRAME] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0);
    QVector<DVector3D> positions;
    int offset = 0;
    if (m_bTubeMode) {
        const double r = tubeRadius();
        for (const auto& line : m_streamlines) {
            if (line.size() >= 2) {
                positions.resize(line.size());
                for (int k = 0; k < line.size(); ++k)
                    positions[k] = line.at(k).position;
                // The values are passed only if they cover the whole line; with null the tube
                // sends no value attribute at all.
                const float* values =
                    offset + line.size() <= m_pointValues.size() ? m_pointValues.constData() + offset : nullptr;
                drawStreamTube(program, positions.constData(), values, line.size(), 12, r);
            }
            // Also advances past lines too short for a tube, whose points still have their places
            // in the value array.
            offset += line.size();
        }
    } else {
        // Lines have no surface normal, so one constant normal stands for all their vertices.
        gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0, 0, 1);
        // Plain lines, as block outlines are drawn: smoothed line strips blend
        // their segments' ends over each other and show a bead at every
        // point, a row of dashes once the view is zoomed in.
        gl->glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Recorded in the list between the push and the pop of the attributes, so that calling the
        // list leaves the caller's width and blending unchanged.
        gl->glLineWidth(imageLineWidth(m_dLineThickness));
        drawLineStrips(gl, m_streamlines, m_pointValues);
        gl->glPopAttrib();
    }
    gl->glEndList();
}

// Draws each line as a strip with immediate calls. They are recorded when a list is being
// compiled, and run at once when Draw uses this method for thin tubes. The values must follow the
// flat order of the lines' points.
void CMultiLineDrawable::drawLineStrips(QOpenGLFunctions_2_1* gl, const QVector<QVector<SStreamlinePoint>>& lines,
                                        const QVector<float>& values)
{
    float last = std::numeric_limits<float>::quiet_NaN();
    int offset = 0;
    for (const auto& line : lines) {
        gl->glBegin(GL_LINE_STRIP);
        for (const SStreamlinePoint& point : line) {
            const float value = offset < values.size() ? values.at(offset) : 0.0f;
            ++offset;
            if (value != last) {
                gl->glVertexAttrib1f(ATTRIBUTE_VALUE, value);
                last = value;
            }
            vertex(gl, point.position);
        }
        gl->glEnd();
    }
}

// Places a ring of points around each point of the line, perpendicular to its direction there.
// Corner j of ring i is at i * sides + j in both outputs, and its direction is the unit vector
// away from the centre line, which serves as the normal. Both outputs are empty when no tube can
// be built.
void CMultiLineDrawable::buildTubeRings(const DVector3D* p, qint64 n, int sides, double radius,
                                        QVector<DVector3D>& positions, QVector<DVector3D>& directions)
{
    positions.resize(0);
    directions.resize(0);
    // The negated comparison refuses a NaN radius as well as zero and negative ones.
    if (n < 2 || !(radius > 0) || sides < 1)
        return;
    static QVector<double> cosines, sines;
    // The table is kept for the last number of sides used and computed again only when that
    // changes, as between tubes of 6 and of 12 sides.
    if (cosines.size() != sides) {
        cosines.resize(sides);
        sines.resize(sides);
        for (int j = 0; j < sides; ++j) {
            cosines[j] = std::cos(j * 2.0 * M_PI / sides);
            sines[j] = std::sin(j * 2.0 * M_PI / sides);
        }
    }
    // Built while drawing, where nothing may throw: a tube too large for one
    // array is not drawn.
    const qint64 ringPoints = CBufferSize::product({n, sides}, CBufferSize::limit<DVector3D>());
    if (ringPoints < 0) {
        Debugger()->Debug(QStringLiteral("stream tube of %1 points with %2 sides is too large to draw").arg(n).arg(sides),
                          DebugLevelLow);
        return;
    }
    positions.resize(int(ringPoints));
    directions.resize(int(ringPoints));
    const DVector3D x(1, 0, 0);
    DVector3D normal;
    for (qint64 i = 0; i < n; ++i) {
        // The direction at an inner point runs from its predecessor to its successor, which halves
        // the bend between the rings. At either end the point itself replaces the missing
        // neighbour.
        const DVector3D& a = p[i == 0 ? 0 : i - 1];
        const DVector3D& b = p[i == n - 1 ? n - 1 : i + 1];
        // If both neighbours coincide there is no direction, and the x axis is taken.
        const DVector3D t = normalised(DVector3D(b.x - a.x, b.y - a.y, b.z - a.z), x, 1e-30);
        if (i == 0) {
            // The first normal needs a reference that is not parallel to the line. The y axis
            // serves unless the line runs nearly along it: for t = (0, 1, 0) the x axis is used
            // and the normal becomes (1, 0, 0).
            const DVector3D reference = std::fabs(t.y) < 0.9 ? DVector3D(0, 1, 0) : x;
            normal = normalised(combine(reference, -dot(reference, t), t), DVector3D(0, 1, 0), 1e-30);
        } else {
            // Carries the previous normal on, less its part along the new direction. Choosing a
            // reference anew at each ring could turn one ring against the next and twist the tube.
            // If nothing remains, the previous normal is kept.
            normal = normalised(combine(normal, -dot(normal, t), t), normal, 1e-30);
        }
        // Both factors have unit length and are perpendicular, so the binormal needs no
        // normalising and the ring is a true circle.
        const DVector3D binormal = cross(t, normal);
        for (int j = 0; j < sides; ++j) {
            const DVector3D d(cosines[j] * normal.x + sines[j] * binormal.x,
                              cosines[j] * normal.y + sines[j] * binormal.y,
                              cosines[j] * normal.z + sines[j] * binormal.z);
            directions[int(i * sides + j)] = d;
            positions[int(i * sides + j)] = combine(p[i], radius, d);
        }
    }
}

// Expects one value per point when values is not null; all corners of a ring share it, so colour
// changes along the tube and not around it.
void CMultiLineDrawable::drawStreamTube(CSurfaceShaderProgram* program, const DVector3D* points,
                                        const float* values, qint64 n, int sides, double radius)
{
    QOpenGLFunctions_2_1* gl = legacy();
    if (!program || !gl || n < 2 || !(radius > 0))
        return;
    buildTubeRings(points, n, sides, radius, s_tubePositions, s_tubeDirections);
    if (s_tubePositions.isEmpty())
        return;
    gl->glBegin(GL_TRIANGLES);
    // The normal and the value have to be sent before the position, because the position call
    // emits the vertex with the attributes current at that moment.
    auto emitVertex = [&](qint64 ring, int side) {
        const int k = int(ring * sides + side);
        const DVector3D& d = s_tubeDirections.at(k);
        gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, float(d.x), float(d.y), float(d.z));
        if (values)
            gl->glVertexAttrib1f(ATTRIBUTE_VALUE, values[ring]);
        vertex(gl, s_tubePositions.at(k));
    };
    // Joins neighbouring rings by two triangles per side: 3 points with 12 sides give 2 * 12 * 6 =
    // 144 vertices. The two ends stay open.
    for (qint64 i = 0; i + 1 < n; ++i) {
        for (int j = 0; j < sides; ++j) {
            // The last side wraps round to corner 0, which closes the ring.
            const int next = j + 1 == sides ? 0 : j + 1;
            emitVertex(i, j);
            emitVertex(i + 1, j);
            emitVertex(i + 1, next);
            emitVertex(i, j);
            emitVertex(i + 1, next);
            emitVertex(i, next);
        }
    }
    gl->glEnd();
}

// Ticks until the moving pattern repeats. Speed 7 gives 20 ticks, and from speed 25 on it stays at
// 2, so the period can be divided by without reaching zero.
qint64 CMultiLineDrawable::animationPeriod(qint64 speed)
{
    return qMax<qint64>(27 - speed, 2);
}

// Position and value at arc length s of one line, where first is the flat index of the line's
// first point. The line needs at least two points and s should lie between 0 and its length.
void CMultiLineDrawable::interpolate(int line, qint64 first, double s, bool useValues, DVector3D& position,
                                     float& value) const
{
    const QVector<double>& lengths = m_arcLengths.at(line);
    const auto& points = m_streamlines.at(line);
    int lo = 0, hi = lengths.size() - 1;
    if (lengths.size() != 2) {
        // Halves the range until lo and hi are neighbours around s. With lengths 0, 5, 7 and s = 6
        // the middle entry 5 moves lo to 1, and h below becomes (6 - 5) / 2 = 0.5.
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            if (s >= lengths.at(mid))
                lo = mid;
            else
                hi = mid;
        }
    }
    const double span = lengths.at(hi) - lengths.at(lo);
    // Two coincident points have no span to divide by; the first of them is taken.
    const double h = span > 1e-30 ? (s - lengths.at(lo)) / span : 0.0;
    const DVector3D& a = points.at(lo).position;
    const DVector3D& b = points.at(hi).position;
    position = DVector3D((1 - h) * a.x + h * b.x, (1 - h) * a.y + h * b.y, (1 - h) * a.z + h * b.z);
    value = 0.0f;
    if (useValues)
        value = float((1 - h) * m_pointValues.at(int(first + lo)) + h * m_pointValues.at(int(first + hi)));
}

// Computes the streaks, dots or spheres for the current tick without drawing. A pattern of spacing
// a, the longest line's length over the number of cuts, slides along every line by one spacing per
// period. All lines share the spacing, so shorter ones carry fewer pieces.
void CMultiLineDrawable::computeAnimationFrame(SAnimationFrame& frame, bool useValues) const
{
    // The caller reuses one frame, so the lists are emptied but can keep their memory.
    frame.streaks.resize(0);
    frame.streakValues.resize(0);
    frame.dots.resize(0);
    frame.dotValues.resize(0);
    frame.spheres.resize(0);
    frame.sphereValues.resize(0);
    // Values are used only if there is one for every point; interpolate reads them without a check
    // of its own.
    useValues = useValues && m_pointValues.size() >= getPointAmount();
    const qint64 cuts = qMax<qint64>(m_nStreakCuts, 1);
    // The longest length is the source of a, by which is divided below, so a set of lines without
    // length yields an empty frame.
    if (m_arcLengths.size() != m_streamlines.size() || m_dLongestLength < 1e-30)
        return;
    const qint64 period = animationPeriod(m_nAnimationSpeed);
    const qint64 phase = positiveModulo(m_nTick, period);
    // Downstream the shift grows with the tick, upstream it shrinks from a full period. A shift of
    // a whole period looks the same as none, because the pattern repeats after a, so there is no
    // jump at phase 0.
    const qint64 shift = m_bDownstream ? phase : period - phase;
    const double a = m_dLongestLength / double(cuts);
    const double offset = double(shift) * a / double(period);
    // The streak's length is what the spacing percentage leaves of a. With a longest line of 100,
    // 5 cuts, period 20, tick 45 and spacing 25: a = 20, phase 5, offset = 5 and m = 15, so
    // downstream streaks cover 5 to 20, 25 to 40 and so on.
    const double m = (1.0 - double(m_nStreakSpacing) / 100.0) * a;
    qint64 first = 0;
    // The offset advances in the loop header, before l does, so that the skipped lines below are
    // counted too.
    for (int l = 0; l < m_streamlines.size(); first += m_streamlines.at(l).size(), ++l) {
        const auto& line = m_streamlines.at(l);
        const QVector<double>& lengths = m_arcLengths.at(l);
        if (line.size() < 2)
            continue;
        const double L = lengths.last();
        if (L < 1e-30)
            continue;
        const qint64 t = qint64(L / a);
        DVector3D position;
        float value = 0;
        if (m_nAnimationType == 2) {
            // One sphere per line takes eight periods from end to end. The fraction f is scaled by
            // each line's own length, so all spheres arrive together: with period 20, tick 40
            // gives f = 40 / 160 = 0.25 downstream and 0.75 upstream.
            const qint64 cycle = 8 * period;
            double f = double(positiveModulo(m_nTick, cycle)) / double(cycle);
            if (!m_bDownstream)
                f = 1.0 - f;
            interpolate(l, first, f * L, useValues, position, value);
            frame.spheres << position;
            frame.sphereValues << value;
            continue;
        }
        QVector<DVector3D> collected;
        QVector<float> collectedValues;
        // Begins one spacing before the line and ends one beyond the last whole one, so that
        // pieces entering or leaving at the ends are found; the tests below drop those outside.
        for (qint64 u = -1; u <= t + 1; ++u) {
            if (m_nAnimationType == 3 || m_nAnimationType == 4) {
                // Dots and spheres sit where the middle of a streak would be: with a = 20, offset
                // 5 and m = 15 at 12.5, 32.5 and so on.
                const double s = double(u) * a + offset + m / 2;
                if (s >= 0 && s <= L) {
                    interpolate(l, first, s, useValues, position, value);
                    collected << position;
                    collectedValues << value;
                }
            } else if (m_nAnimationType == 1) {
                const double s0 = double(u) * a + offset;
                if (s0 >= L || s0 + m <= 0)
                    continue;
                // Clips the streak to the line, so it grows in at one end and shrinks away at the
                // other: on a line of length 50 the streak from 45 to 60 becomes 45 to 50.
                const double start = qMax(s0, 0.0), end = qMin(s0 + m, L);
                if (end - start < 1e-30)
                    continue;
                QVector<DVector3D> piece;
                QVector<float> pieceValues;
                interpolate(l, first, start, useValues, position, value);
                piece << position;
                pieceValues << value;
                // Arc lengths never decrease: the line's points strictly
                // inside the piece follow the first one beyond its start.
                for (int k = int(std::upper_bound(lengths.cbegin(), lengths.cend(), start) - lengths.cbegin());
                     k < lengths.size() && lengths.at(k) < end; ++k) {
                    // The line's own points are kept between the two cut ends, so the streak
                    // follows every bend. Points exactly at either end are left out, since the
                    // interpolated ends already stand there.
                    piece << line.at(k).position;
                    pieceValues << (useValues ? m_pointValues.at(int(first + k)) : 0.0f);
                }
                interpolate(l, first, end, useValues, position, value);
                piece << position;
                pieceValues << value;
                // Both lists grow together, as the drawing pairs a piece with its values by index.
                frame.streaks << piece;
                frame.streakValues << pieceValues;
            }
        }
        if (m_nAnimationType == 3) {
            // Adds one list of dots per line, empty if none fell on it, whereas the spheres below
            // are joined into a single flat list.
            frame.dots << collected;
            frame.dotValues << collectedValues;
        } else if (m_nAnimationType == 4) {
            frame.spheres << collected;
            frame.sphereValues << collectedValues;
        }
    }
}

double CMultiLineDrawable::sphereRadius() const
{
    CSurfaceShaderProgram* program = programOf(SHADER_SURFACE);
    const double p = program ? double(program->getProjectionMatrix()(0, 0)) : 0.0;
    // Dividing by the projection's horizontal scale makes up for zooming: doubling the scale
    // halves the radius in the model, so the spheres keep their size on screen. Without a program
    // or with a scale near zero the plain size is used.
    return std::fabs(p) > 1e-12 ? 0.015 / std::fabs(p) * m_dAnimationSphereScale : 0.015 * m_dAnimationSphereScale;
}

void CMultiLineDrawable::drawStreakLines(QOpenGLFunctions_2_1* gl, const SAnimationFrame& frame, bool useValues)
{
    // Every piece goes into one buffer of single-precision points (each with
    // its value when coloured), drawn as the segments of its strip in a single
    // call: a call per piece costs far more than its few segments.
    static QVector<float> vertices;
    static QVector<GLuint> segments;
    // Counted in floats: x, y and z, and the value as a fourth when coloured.
    const int stride = useValues ? 4 : 3;
    qint64 total = 0, ends = 0;
    for (const QVector<DVector3D>& piece : frame.streaks) {
        total += piece.size();
        // A strip of p points has p - 1 segments with two indexes each, so 4 points need 6. The
        // bound keeps an empty piece from counting as -2.
        ends += 2 * qMax(piece.size() - 1, 0);
    }
    vertices.resize(CBufferSize::count<float>("streak points", {total, stride}));
    segments.resize(CBufferSize::count<GLuint>("streak segments", {ends}));
    float* v = vertices.data();
    GLuint* e = segments.data();
    GLuint first = 0;
    for (int k = 0; k < frame.streaks.size(); ++k) {
        const QVector<DVector3D>& piece = frame.streaks.at(k);
        const float* values = frame.streakValues.at(k).constData();
        for (int p = 0; p < piece.size(); ++p) {
            const DVector3D& point = piece.at(p);
            *v++ = float(point.x);
            *v++ = float(point.y);
            *v++ = float(point.z);
            if (useValues)
                *v++ = values[p];
        }
        // The indexes count from the piece's first vertex in the shared buffer, so no segment
        // joins two pieces: pieces of 3 and 2 points give 0 1, 1 2 and 3 4.
        for (int p = 1; p < piece.size(); ++p) {
            *e++ = first + GLuint(p - 1);
            *e++ = first + GLuint(p);
        }
        first += GLuint(piece.size());
    }
    GLuint buffers[2] = {0, 0};
    gl->glGenBuffers(2, buffers);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()) * GLsizeiptr(sizeof(float)), vertices.constData(),
                     GL_STREAM_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(segments.size()) * GLsizeiptr(sizeof(GLuint)),
                     segments.constData(), GL_STREAM_DRAW);
    const GLsizei bytes = GLsizei(stride * sizeof(float));
    gl->glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    // With a buffer bound the pointer argument is a byte offset into it: positions start at 0 and
    // the value follows 12 bytes later, after three floats.
    gl->glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, bytes, nullptr);
    if (useValues) {
        gl->glEnableVertexAttribArray(ATTRIBUTE_VALUE);
        gl->glVertexAttribPointer(ATTRIBUTE_VALUE, 1, GL_FLOAT, GL_FALSE, bytes,
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    gl->glDrawElements(GL_LINES, GLsizei(segments.size()), GL_UNSIGNED_INT, nullptr);
    gl->glDisableVertexAttribArray(ATTRIBUTE_POSITION);
    if (useValues)
        gl->glDisableVertexAttribArray(ATTRIBUTE_VALUE);
    // Unbound again, because pointers given to later array calls would otherwise be taken as
    // offsets into these buffers.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl->glDeleteBuffers(2, buffers);
}

void CMultiLineDrawable::drawAnimatedStreamlines()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    QOpenGLFunctions_2_1* gl = legacy();
    if (!program || !gl)
        return;
    const bool useValues = isColoredBySolution() && !m_pointValues.isEmpty();
    program->setConstColor(m_wireframeColor);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0);
    if (m_arcLengths.size() != m_streamlines.size())
        rebuildAnimCache();
    // One frame shared by all drawables keeps its memory from draw to draw. It is refilled on the
    // next line and used up before this method returns.
    static SAnimationFrame frame;
    computeAnimationFrame(frame, useValues);

    if (m_bTubeMode) {
        for (int k = 0; k < frame.streaks.size(); ++k) {
            const QVector<DVector3D>& piece = frame.streaks.at(k);
            const QVector<float>& values = frame.streakValues.at(k);
            program->setEnableLight(2);
            // While the animation runs, tubes get 6 sides instead of 12, half the triangles, and
            // 0.6 of the radius. They are rebuilt on each draw, not compiled into a list.
            drawStreamTube(program, piece.constData(), useValues ? values.constData() : nullptr, piece.size(),
                           m_bAnimating ? 6 : 12, tubeRadius(m_bAnimating ? 0.6 : 1.0));
        }
    } else if (!frame.streaks.isEmpty()) {
        program->setEnableLight(0);
        gl->glLineWidth(imageLineWidth(m_dLineThickness));
        drawStreakLines(gl, frame, useValues);
        // The arrays left a_value undefined behind the program's cache.
        if (useValues)
            program->setValueAttribute(std::numeric_limits<float>::quiet_NaN());
    }
    if (m_bTubeMode && !frame.streaks.isEmpty()) {
        program->setEnableLight(0);
        // The tube set a_value directly.
        if (useValues)
            program->setValueAttribute(std::numeric_limits<float>::quiet_NaN());
    }
    for (int k = 0; k < frame.dots.size(); ++k) {
        const QVector<DVector3D>& dots = frame.dots.at(k);
        if (dots.isEmpty())
            continue;
        gl->glPointSize(float(6.0 * Preferences()->m_dImageScale));
        program->setEnableLight(0);
        gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0, 0, 1);
        gl->glBegin(GL_POINTS);
        for (int p = 0; p < dots.size(); ++p) {
            if (useValues)
                program->setValueAttribute(frame.dotValues.at(k).at(p));
            vertex(gl, dots.at(p));
        }
        gl->glEnd();
    }
    if (!frame.spheres.isEmpty()) {
        program->setEnableLight(2);
        // Without values the colormap is switched off, so that the spheres take the constant
        // colour.
        if (!useValues)
            program->setColorMap(0, 0, 0);
        // Type 2 has one sphere per line and draws it detailed at full size. Type 4 may have many
        // on a line, drawn simpler and at three quarters of the radius.
        const bool detailed = m_nAnimationType == 2;
        const double radius = detailed ? sphereRadius() : 0.75 * sphereRadius();
        drawSphereGlyphs(frame.spheres, useValues ? frame.sphereValues.constData() : nullptr, detailed, radius);
    }
}

void CMultiLineDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = programOf(getShader());
    QOpenGLFunctions_2_1* gl = legacy();
    if (!program || !gl)
        return;
    setUniformData();
    program->setConstColor(m_wireframeColor);
    // Any of the three flags being down rebuilds the lists, since positions and values are
    // compiled together. It follows setUniformData and comes before anything is drawn from a list.
    if (!m_bGeometryPrepared || !m_bSolutionPrepared || !m_bThresholdPrepared) {
        ++m_nRevision;
        clearDisplayLists();
        // The points' list is compiled when the points are first drawn.
        m_bPointListPending = true;
        updateWireframeDisplayList();
        // Streamlines are never thresholded.
        m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = true;
    }
    // Lists set a_value behind the program's cache.
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    if (m_bDrawNodes || m_bNodeVisible) {
        if (m_bPointListPending) {
            m_bPointListPending = false;
            updatePointDisplayList();
        }
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0);
        // -1 marks a list that has not been compiled.
        if (m_nDisplayList[LIST_POINTS] != -1)
            gl->glCallList(GLuint(m_nDisplayList[LIST_POINTS]));
        program->setValueAttribute(unknown);
    }
    // These types show the moving pieces in place of the whole lines, hence the early return. Type
    // 2 instead adds its spheres to the lines, further down.
    if (m_nAnimationType == 1 || m_nAnimationType == 3 || m_nAnimationType == 4) {
        drawAnimatedStreamlines();
        drawHighlightedStreamlines();
        return;
    }
    // Shading counts only in the second pass, whereas wireframe and outlines draw the lines in
    // whichever pass is running.
    if ((secondPass && m_bDrawShaded) || m_bDrawWireframe || m_bDrawOutlines) {
        if (!isColoredBySolution())
            program->setConstColor(m_wireframeColor);
        if (m_nDisplayList[LIST_WIREFRAME] != -1) {
            // The answer depends on the zoom, so it is asked at each draw and the compiled list
            // stays valid for when the view comes closer.
            if (m_bTubeMode && tubeThinnerThanPixel(gl, program)) {
                // A tube thinner than a pixel covers the centres of only some
                // pixels and shows as a row of dots: its centre line instead.
                program->setEnableLight(0);
                gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0, 0, 1);
                gl->glPushAttrib(GL_LINE_BIT);
                gl->glLineWidth(imageLineWidth(1.0));
                drawLineStrips(gl, m_streamlines, m_pointValues);
                gl->glPopAttrib();
            } else if (m_bTubeMode) {
                // Tubes are lit surfaces with normals of their own. The light is switched off
                // again for the lines and points that may follow.
                program->setEnableLight(2);
                gl->glCallList(GLuint(m_nDisplayList[LIST_WIREFRAME]));
                program->setEnableLight(0);
            } else {
                program->setEnableLight(0);
                gl->glCallList(GLuint(m_nDisplayList[LIST_WIREFRAME]));
            }
            program->setValueAttribute(unknown);
        }
    }
    if (m_nAnimationType == 2)
        drawAnimatedStreamlines();
    drawHighlightedStreamlines();
}

bool CMultiLineDrawable::tubeThinnerThanPixel(QOpenGLFunctions_2_1* gl, const CSurfaceShaderProgram* program) const
{
    GLint viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // Pixels per unit of the model: the view's scale (the length of its first
    // column) through the projection's scale of each screen axis.
    const QMatrix4x4 view = program->getViewMatrix() * m_modelMatrix;
    const double scale = QVector3D(view(0, 0), view(1, 0), view(2, 0)).length();
    const QMatrix4x4& projection = program->getProjectionMatrix();
    // The visible range of an axis spans 2 units over the viewport, hence the division by 2; the
    // smaller axis decides. Scale 1, a projection scale of 0.1 and 800 pixels give 40 pixels per
    // unit.
    const double perUnit = scale * std::min(std::fabs(double(projection(0, 0))) * viewport[2],
                                            std::fabs(double(projection(1, 1))) * viewport[3]) / 2.0;
    // The diameter is compared with a pixel and a half: at 40 pixels per unit a radius of 0.005
    // covers 0.4 pixels, and the line is drawn instead.
    return 2.0 * tubeRadius() * perUnit < 1.5;
}

// Draws the chosen lines once more in the selection colour. It has to come after the normal
// drawing, and it sets the program's selected state itself and clears it at the end. Indexes
// outside the lines are passed over.
void CMultiLineDrawable::drawHighlightedStreamlines()
{
    CSurfaceShaderProgram* program = programOf(getShader());
    QOpenGLFunctions_2_1* gl = legacy();
    if (!program || !gl || m_highlightedStreamlines.isEmpty())
        return;
    program->setSelected(1);
    program->setHighlightOutlineOnly(0);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0);
    // Drawn over the line itself, which has already set the depth there.
    gl->glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LINE_BIT);
    gl->glDepthFunc(GL_LEQUAL);
    QVector<DVector3D> positions;
    if (m_bTubeMode) {
        // A wider tube in the selection colour around the line's own.
        program->setEnableLight(2);
        for (qint64 index : m_highlightedStreamlines) {
            if (index < 0 || index >= m_streamlines.size())
                continue;
            const QVector<SStreamlinePoint>& line = m_streamlines.at(int(index));
            positions.resize(line.size());
            for (int k = 0; k < line.size(); ++k)
                positions[k] = line.at(k).position;
            // No values are passed. The factor 1.6 puts this tube outside the line's own, which
            // would otherwise hide it, and drawStreamTube itself refuses lines with fewer than two
            // points.
            drawStreamTube(program, positions.constData(), nullptr, line.size(), 12, tubeRadius(1.6));
        }
    }
    program->setEnableLight(0);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0, 0, 1);
    // Three times the line's thickness, but at least 5: thickness 1 gives 5 and thickness 2 gives
    // 6.
    gl->glLineWidth(imageLineWidth(qMax(3.0 * m_dLineThickness, 5.0)));
    for (qint64 index : m_highlightedStreamlines) {
        if (index < 0 || index >= m_streamlines.size() || m_streamlines.at(int(index)).size() < 2)
            continue;
        gl->glBegin(GL_LINE_STRIP);
        for (const SStreamlinePoint& point : m_streamlines.at(int(index)))
            vertex(gl, point.position);
        gl->glEnd();
    }
    gl->glPopAttrib();
    program->setSelected(0);
}

// Only widens the limits passed in, so the caller must fill them beforehand, and several drawables
// can add to the same pair. Without points they stay unchanged.
void CMultiLineDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_shaderMatrix;
    for (const auto& line : m_streamlines) {
        for (const SStreamlinePoint& point : line) {
            const DVector3D& p = point.position;
            const QVector4D mapped = m * QVector4D(float(p.x), float(p.y), float(p.z), 1.0f);
            QVector3D q = mapped.toVector3D();
            // A projective matrix needs the division by w. It is skipped for 1, where it changes
            // nothing, and for 0, where it cannot be done.
            if (mapped.w() != 1.0f && mapped.w() != 0.0f)
                q /= mapped.w();
            for (int k = 0; k < 3; ++k) {
                lower[k] = qMin(lower[k], double(q[k]));
                upper[k] = qMax(upper[k], double(q[k]));
            }
        }
    }
}

void CMultiLineDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                                      double& value, QString& valueLabel)
{
    // A missing point gives a default position here, whereas CLineDrawable leaves the caller's
    // value alone.
    position = point ? DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]) : DVector3D();
    index = IVector3D(0, 0, 0);
    label.clear();
    valueLabel.clear();
    // No sampled value is reported for a picked point: the number stays at DBL_MAX and its label
    // empty.
    value = DBL_MAX;
}
