// The coordinate-surface drawable: refresh rules, the stages that turn the
// intersector's clouds into arrays, uniforms, display lists, raw-model
// uploads, draw limits and picks.
#include "render/coordinatesurfacedrawable.h"

#include "core/disposer.h"
#include "core/preferences.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulationmanager.h"
#include "variables/threshold.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QGenericMatrix>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace render_internal;

namespace
{
const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);

bool useDisplayLists() { return Preferences()->m_bUseDisplayLists; }

// A solution's scalar at an edge end: by (I, J, K) for a structured
// solution, by the node number in the first component otherwise.
inline double nodeScalar(ISolution* solution, bool structured, const IVector3D& node)
{
    if (structured)
        return static_cast<IStructredSolution*>(solution)->getScalar(node);
    return solution->getScalar(node.x);
}

inline DVector3D nodeVector(ISolution* solution, bool structured, const IVector3D& node)
{
    if (structured)
        return static_cast<IStructredSolution*>(solution)->getVec(node);
    return solution->getVec(node.x);
}

// Visits every point of every subject (or its vector points), subject by
// subject, skipping subjects whose id is -1.
template <typename F>
void forEachVisited(const CPlaneIntersector* intersector, bool vectorPoints, F visit)
{
    const QVector<qint64>& ids = intersector->m_examinedIdList;
    for (int s = 0; s < ids.size(); ++s) {
        if (ids.at(s) == -1)
            continue;
        if (vectorPoints) {
            for (qint64 p : intersector->m_uniquePointsList.at(s))
                visit(s, int(p));
        } else {
            const int m = intersector->m_pointsList.at(s).size();
            for (int p = 0; p < m; ++p)
                visit(s, p);
        }
    }
}

qint64 visitedCount(const CPlaneIntersector* intersector, bool vectorPoints)
{
    qint64 n = 0;
    const QVector<qint64>& ids = intersector->m_examinedIdList;
    for (int s = 0; s < ids.size(); ++s) {
        if (ids.at(s) != -1)
            n += vectorPoints ? intersector->m_uniquePointsList.at(s).size() : intersector->m_pointsList.at(s).size();
    }
    return n;
}

DVector3D unitNormal(const CPlaneIntersector* intersector)
{
    return intersector ? intersector->m_planeNormal.normalized() : DVector3D(0, 0, 1);
}
} // namespace

CCoordinateSurfaceDrawable::CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_surfaceModel(std::make_unique<CSurfaceRawModel>()),
      m_contourModel(std::make_unique<CSurfaceRawModel>()),
      m_vectorModel(std::make_unique<CSurfaceRawModel>())
{
    refresh();
    m_supportedDisplayTypes.append(DISPLAY_CONTOURS);
    m_supportedDisplayTypes.append(DISPLAY_VECTORS);
    setGLLineWidth();
}

CCoordinateSurfaceDrawable::~CCoordinateSurfaceDrawable()
{
    releaseRawModel(m_surfaceModel);
    releaseRawModel(m_contourModel);
    releaseRawModel(m_vectorModel);
}

void CCoordinateSurfaceDrawable::setGLLineWidth()
{
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glLineWidth(float(m_dLineThickness));
}

bool CCoordinateSurfaceDrawable::isSurfaceShown()
{
    return getDrawWireframe() || getDrawShaded() || getDrawOutlines() || getDrawNodes();
}

// ---- Refresh rules --------------------------------------------------------

bool CCoordinateSurfaceDrawable::isDataRefresh() const
{
    return !m_pIntersector || m_pIntersector->getNotRefreshedPointCloudCount() > 0;
}

bool CCoordinateSurfaceDrawable::isRecreateNeeded()
{
    if (useDisplayLists())
        return false;
    if (isSurfaceShown())
        return m_surfaceModel->IsReCreate();
    if (isVectorsShown())
        return m_vectorModel->IsReCreate();
    if (isContoursShown())
        return m_contourModel->IsReCreate();
    return false;
}

bool CCoordinateSurfaceDrawable::isPrepareArrays() const
{
    auto* self = const_cast<CCoordinateSurfaceDrawable*>(this);
    const double t = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (t != m_dTimeCode)
        return true;
    if (self->isRecreateNeeded())
        return true;
    if (isDataRefresh())
        return true;
    if (self->isSurfaceShown())
        return !(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared);
    if (self->isVectorsShown())
        return !(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared && m_bVectorsPrepared);
    if (self->isContoursShown())
        return !m_bContoursPrepared;
    return false;
}

void CCoordinateSurfaceDrawable::prepareArrays()
{
    const double t = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (!m_pIntersector)
        return;
    setGLLineWidth();
    if (t != m_dTimeCode || m_pIntersector->getNotRefreshedPointCloudCount() >= 1 || isRecreateNeeded()) {
        refresh();
        m_dTimeCode = t;
        m_pIntersector->refreshPointClouds();
    }
    // One group at a time: the groups share the arrays.
    if (isSurfaceShown()) {
        if (!m_bGeometryPrepared)
            prepareSurfaceGeometry();
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(1, false);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(1, false);
    } else if (isVectorsShown()) {
        if (!m_bGeometryPrepared)
            prepareVectorsGeometry();
        if (!m_bSolutionPrepared)
            prepareSurfaceSolution(5, true);
        if (!m_bThresholdPrepared)
            prepareSurfaceThreshold(5, true);
        if (!m_bVectorsPrepared)
            prepareSurfaceVec(5, true);
    } else if (isContoursShown()) {
        if (!m_bContoursPrepared)
            prepareContoursGeometry();
    }
}

// ---- Solutions --------------------------------------------------------------

CCoordinateSurfaceDrawable::SSubjectSolutions CCoordinateSurfaceDrawable::fetchSolutions(qint64 variableId,
                                                                                         CDisposer& disposer) const
{
    SSubjectSolutions result;
    if (!m_pIntersector)
        return result;
    const QVector<qint64>& ids = m_pIntersector->m_examinedIdList;
    result.solutions.fill(nullptr, ids.size());
    result.structured.fill(false, ids.size());
    if (variableId == -1)
        return result;
    ISelectableRegistry* registry = SelectableRegistry();
    for (int s = 0; s < ids.size(); ++s) {
        ISelectable* selectable = registry && ids.at(s) != -1
                                      ? registry->getSelectable(m_nViewId, m_nSimulationId, ids.at(s))
                                      : nullptr;
        const qint64 itemId = selectable ? selectable->getItemId() : -1;
        if (itemId == -1)
            continue;
        ISolution* solution =
            SolutionManager()->getSolution(variableId, m_nSimulationId, itemId, m_dTimeCode, kWholeLower, kWholeUpper);
        disposer << solution;
        result.solutions[s] = solution;
        result.structured[s] = dynamic_cast<IStructredSolution*>(solution) != nullptr;
    }
    return result;
}

qint64 CCoordinateSurfaceDrawable::holeVariableId(qint64 position) const
{
    IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_e(position));
    return hole ? hole->getId() : -1;
}

CCoordinateSurfaceDrawable::SSubjectSolutions CCoordinateSurfaceDrawable::fetchHoleSolutions(
    qint64 position, CDisposer& disposer) const
{
    const qint64 id = holeVariableId(position);
    if (id == -1)
        return SSubjectSolutions();
    return fetchSolutions(id, disposer);
}

qint64 CCoordinateSurfaceDrawable::surfaceHolePosition()
{
    return getDisplayOnNodes() ? POSITION_NODES : POSITION_CELL_CENTERS;
}

namespace
{
// Hidden: the hole value at node A, then at node B, is not exactly 1.
template <typename Holes>
inline bool isHiddenPoint(const Holes& holes, int s, const IVector3D& a, const IVector3D& b)
{
    if (!holes.has(s))
        return false;
    ISolution* solution = holes.solutions.at(s);
    const bool structured = holes.structured.at(s);
    if (nodeScalar(solution, structured, a) != 1.0)
        return true;
    return nodeScalar(solution, structured, b) != 1.0;
}

// The value rule: w·f(A) + (1 − w)·f(B), or the fallback without a solution.
template <typename Solutions>
inline double pointValue(const Solutions& list, int s, const IVector3D& a, const IVector3D& b, double w,
                         double fallback)
{
    if (!list.has(s))
        return fallback;
    ISolution* solution = list.solutions.at(s);
    const bool structured = list.structured.at(s);
    return nodeScalar(solution, structured, a) * w + nodeScalar(solution, structured, b) * (1.0 - w);
}
} // namespace

// ---- Stages -----------------------------------------------------------------

void CCoordinateSurfaceDrawable::resetPickingRoot(const CTransform& transform)
{
    double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    updateLimit(transform, lower, upper);
    m_boxMinimum = DVector3D(lower[0], lower[1], lower[2]);
    m_boxMaximum = DVector3D(upper[0], upper[1], upper[2]);
    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);
}

void CCoordinateSurfaceDrawable::prepareSurfaceGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    setGLLineWidth();
    m_eArrayContent = ARRAYS_SURFACE;
    if (!m_pIntersector) {
        clearGeometryLists(m_vertexList, m_lineIndexList, m_triangleIndexList, nullptr);
        m_nVectorVertexCount = 0;
        return;
    }
    CDisposer disposer;
    SSubjectSolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);

    const CPlaneIntersector* cut = m_pIntersector;
    const QVector<qint64>& ids = cut->m_examinedIdList;
    qint64 n = 0, l = 0, t = 0;
    for (int s = 0; s < ids.size(); ++s) {
        if (ids.at(s) == -1)
            continue;
        n += cut->m_pointsList.at(s).size();
        for (const QVector<qint64>& loop : cut->m_polygonsList.at(s))
            l += 2 * loop.size();
        t += cut->m_trianglesList.at(s).size();
    }
    m_nVectorVertexCount = 0;
    m_vertexList.resize(int(n));
    m_normalList.fill(unitNormal(cut), int(n));
    m_outlineFlagList.fill(0.0f, int(n));
    m_lineIndexList.resize(int(l));
    m_triangleIndexList.resize(int(3 * t));
    QVector<bool> hidden(int(n), false);
    QVector<qint64> pickIds(int(3 * n), 0);

    DVector3D* vertices = m_vertexList.data();
    unsigned int* lines = m_lineIndexList.data();
    unsigned int* triangles = m_triangleIndexList.data();
    qint64 written = 0, triangleWritten = 0;
    qint64 c = 0;
    for (int s = 0; s < ids.size(); ++s) {
        const QVector<DVector3D>& points = cut->m_pointsList.at(s);
        if (ids.at(s) == -1 || points.isEmpty())
            continue;
        const int m = points.size();
        const QVector<IVector3D>& nodeA = cut->m_nodeAList.at(s);
        const QVector<IVector3D>& nodeB = cut->m_nodeBList.at(s);
        for (int j = 0; j < m; ++j) {
            const qint64 v = c + j;
            vertices[v] = points.at(j);
            pickIds[int(3 * v)] = s;
            pickIds[int(3 * v + 1)] = j;
            pickIds[int(3 * v + 2)] = ids.at(s);
            const bool hide = j < nodeA.size() && j < nodeB.size() && isHiddenPoint(holes, s, nodeA.at(j), nodeB.at(j));
            hidden[int(v)] = hide;
            if (!hide)
                addVertex(&vertices[v].x);
        }
        for (const QVector<qint64>& loop : cut->m_polygonsList.at(s)) {
            const int k = loop.size();
            for (int q = 0; q < k; ++q) {
                lines[written++] = unsigned(c + loop.at(q));
                lines[written++] = unsigned(c + loop.at((q + 1) % k));
            }
        }
        for (const IVector3D& triangle : cut->m_trianglesList.at(s)) {
            triangles[triangleWritten++] = unsigned(c + triangle.x);
            triangles[triangleWritten++] = unsigned(c + triangle.y);
            triangles[triangleWritten++] = unsigned(c + triangle.z);
        }
        c += m;
    }
    m_lineIndexList.resize(int(written));
    m_triangleIndexList.resize(int(triangleWritten));

    resetPickingRoot(transform);
    resetGLItem();
    for (qint64 v = 0; v < n; ++v)
        addGLItem(&vertices[v].x, &pickIds[int(3 * v)], 0, transform, hidden.at(int(v)));
    if (getDrawWireframe() || getDrawOutlines()) {
        resetGLItem();
        for (unsigned int e : qAsConst(m_lineIndexList))
            addGLItem(&vertices[e].x, &pickIds[int(3 * e)], 1, transform, hidden.at(int(e)));
    }
    if (getDrawShaded()) {
        resetGLItem();
        for (unsigned int e : qAsConst(m_triangleIndexList))
            addGLItem(&vertices[e].x, &pickIds[int(3 * e)], 4, transform, hidden.at(int(e)));
    }
}

void CCoordinateSurfaceDrawable::prepareSurfaceSolution(qint64 repeat, bool vectorPoints)
{
    const qint64 r = useDisplayLists() ? 1 : repeat;
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    if (!m_pIntersector)
        return;
    CDisposer disposer;
    const SSubjectSolutions solutions = fetchSolutions(getColorVariable(), disposer);
    SSubjectSolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);
    const double fallback = getColormapRange().y();
    const CPlaneIntersector* cut = m_pIntersector;
    m_valueList.resize(int(visitedCount(cut, vectorPoints) * r));
    float* out = m_valueList.data();
    qint64 written = 0;
    forEachVisited(cut, vectorPoints, [&](int s, int p) {
        const IVector3D& a = cut->m_nodeAList.at(s).at(p);
        const IVector3D& b = cut->m_nodeBList.at(s).at(p);
        const double v = pointValue(solutions, s, a, b, cut->m_factorsList.at(s).at(p), fallback);
        for (qint64 k = 0; k < r; ++k)
            out[written++] = float(v);
        if (v == DBL_MAX || isHiddenPoint(holes, s, a, b))
            return;
        if (v < m_dMinValue) {
            m_dMinValue = v;
            m_minPoint = cut->m_pointsList.at(s).at(p);
        }
        if (v > m_dMaxValue) {
            m_dMaxValue = v;
            m_maxPoint = cut->m_pointsList.at(s).at(p);
        }
    });
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    if (m_colormap.m_bBindToLocalRange && m_dMinValue != DBL_MAX)
        m_colormap.m_range = QPointF(m_dMinValue, m_dMaxValue);
}

void CCoordinateSurfaceDrawable::prepareSurfaceThreshold(qint64 repeat, bool vectorPoints)
{
    const qint64 r = useDisplayLists() ? 1 : repeat;
    if (!m_pIntersector)
        return;
    const CThreshold threshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    const int k = threshold.enabled ? qMin(2, threshold.constraints.size()) : 0;
    CDisposer disposer;
    SSubjectSolutions lists[3];
    for (int c = 0; c < k; ++c)
        lists[c] = fetchSolutions(threshold.constraints.at(c).variableId, disposer);
    if (getShowHoles())
        lists[2] = fetchHoleSolutions(surfaceHolePosition(), disposer);
    const double fallback = getColormapRange().y();
    const CPlaneIntersector* cut = m_pIntersector;
    m_thresholdList.resize(int(visitedCount(cut, vectorPoints) * r));
    DVector3D* out = m_thresholdList.data();
    qint64 written = 0;
    forEachVisited(cut, vectorPoints, [&](int s, int p) {
        const IVector3D& a = cut->m_nodeAList.at(s).at(p);
        const IVector3D& b = cut->m_nodeBList.at(s).at(p);
        const double w = cut->m_factorsList.at(s).at(p);
        const DVector3D triple(pointValue(lists[0], s, a, b, w, fallback), pointValue(lists[1], s, a, b, w, fallback),
                               pointValue(lists[2], s, a, b, w, fallback));
        for (qint64 q = 0; q < r; ++q)
            out[written++] = triple;
    });
}

void CCoordinateSurfaceDrawable::prepareSurfaceVec(qint64 repeat, bool vectorPoints)
{
    const qint64 r = useDisplayLists() ? 1 : repeat;
    // The value range stays as the value stage found it, for the range
    // queries of the selectables.
    if (!m_pIntersector)
        return;
    CDisposer disposer;
    const SSubjectSolutions solutions = fetchSolutions(getVectorVariable(), disposer);
    const CPlaneIntersector* cut = m_pIntersector;
    m_vectorList.resize(int(visitedCount(cut, vectorPoints) * r));
    DVector3D* out = m_vectorList.data();
    qint64 written = 0;
    forEachVisited(cut, vectorPoints, [&](int s, int p) {
        DVector3D v(0, 0, 0);
        if (solutions.has(s)) {
            ISolution* solution = solutions.solutions.at(s);
            const bool structured = solutions.structured.at(s);
            const double w = cut->m_factorsList.at(s).at(p);
            v = nodeVector(solution, structured, cut->m_nodeAList.at(s).at(p)) * w
                + nodeVector(solution, structured, cut->m_nodeBList.at(s).at(p)) * (1.0 - w);
        }
        for (qint64 q = 0; q < r; ++q)
            out[written++] = v;
    });
}

void CCoordinateSurfaceDrawable::prepareVectorsGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    m_eArrayContent = ARRAYS_VECTORS;
    if (!m_pIntersector) {
        clearGeometryLists(m_vertexList, m_lineIndexList, m_triangleIndexList, nullptr);
        m_nVectorVertexCount = 0;
        return;
    }
    CDisposer disposer;
    SSubjectSolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);
    const CPlaneIntersector* cut = m_pIntersector;
    const qint64 g = visitedCount(cut, true);
    const qint64 d = getVectorGlyphDupCount();
    m_nVectorVertexCount = d;
    m_vertexList.resize(int(g * d));
    m_glyphCornerList.resize(int(g * d));
    if (g == 0) {
        clearGeometryLists(m_vertexList, m_lineIndexList, m_triangleIndexList, nullptr);
        m_nVectorVertexCount = 0;
        return;
    }
    m_normalList.fill(unitNormal(cut), int(g * d));
    m_outlineFlagList.fill(0.0f, int(g * d));
    m_lineIndexList.resize(int(g * getVectorGlyphWireframeList().size()));
    const SVectorGlyphWriter writer = makeVectorGlyphWriter(m_vertexList, m_glyphCornerList, m_lineIndexList);
    QVector<bool> hidden(int(g), false);
    QVector<qint64> pickIds(int(3 * g), 0);
    qint64 j = 0;
    int lastSubject = -1;
    qint64 k = 0;
    forEachVisited(cut, true, [&](int s, int p) {
        if (s != lastSubject) {
            lastSubject = s;
            k = 0;
        }
        const DVector3D& position = cut->m_pointsList.at(s).at(p);
        addVectorGlyph(writer, j, &position.x, -1.0, double(k));
        pickIds[int(3 * j)] = s;
        pickIds[int(3 * j + 1)] = p;
        pickIds[int(3 * j + 2)] = cut->m_examinedIdList.at(s);
        const bool hide = isHiddenPoint(holes, s, cut->m_nodeAList.at(s).at(p), cut->m_nodeBList.at(s).at(p));
        hidden[int(j)] = hide;
        if (!hide)
            addVertex(&position.x);
        ++j;
        ++k;
    });
    resetPickingRoot(transform);
    resetGLItem();
    for (qint64 q = 0; q < g; ++q)
        addGLItem(&m_vertexList.at(int(q * d)).x, &pickIds[int(3 * q)], 0, transform, hidden.at(int(q)));
}

QVector<double> CCoordinateSurfaceDrawable::getContourLevels()
{
    const qint64 count = getContourCount();
    const QPointF range = getColormapRange();
    QVector<double> levels;
    if (count < 0)
        return levels;
    // A count of 0 gives the one level at the range's minimum.
    if (count == 0)
        return {range.x()};
    levels.reserve(int(count + 1));
    for (qint64 i = 0; i <= count; ++i)
        levels.append(double(i) / double(count) * (range.y() - range.x()) + range.x());
    return levels;
}

void CCoordinateSurfaceDrawable::prepareContoursGeometry()
{
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    m_nVectorVertexCount = 0;
    m_vertexList.resize(0);
    m_valueList.resize(0);
    m_eArrayContent = ARRAYS_CONTOURS;
    if (!m_pIntersector)
        return;
    CDisposer disposer;
    const qint64 colorVariable = getColorVariable();
    const SSubjectSolutions solutions = fetchSolutions(colorVariable, disposer);
    IVariable* variable = colorVariable == -1 ? nullptr : VariableManager()->getVariable(colorVariable);
    // Holes hide contours only while they are shown, as they hide the surface.
    SSubjectSolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(variable ? variable->getPosition() : POSITION_NODES, disposer);
    const QVector<double> levels = getContourLevels();
    const double first = levels.isEmpty() ? -DBL_MAX : levels.first();
    const double last = levels.isEmpty() ? DBL_MAX : levels.last();
    const double fallback = getColormapRange().y();
    const CPlaneIntersector* cut = m_pIntersector;
    const QVector<qint64>& ids = cut->m_examinedIdList;
    QVector<qint64> segmentIds;
    QVector<double> vertexLevels;

    for (int s = 0; s < ids.size(); ++s) {
        if (ids.at(s) == -1)
            continue;
        const QVector<DVector3D>& points = cut->m_pointsList.at(s);
        const QVector<IVector3D>& nodeA = cut->m_nodeAList.at(s);
        const QVector<IVector3D>& nodeB = cut->m_nodeBList.at(s);
        const QVector<double>& factors = cut->m_factorsList.at(s);
        for (const IVector3D& triangle : cut->m_trianglesList.at(s)) {
            const qint64 corner[3] = {triangle.x, triangle.y, triangle.z};
            double v[3];
            bool anyHidden = false;
            for (int c = 0; c < 3; ++c) {
                const int p = int(corner[c]);
                v[c] = pointValue(solutions, s, nodeA.at(p), nodeB.at(p), factors.at(p), fallback);
                anyHidden = anyHidden || isHiddenPoint(holes, s, nodeA.at(p), nodeB.at(p));
            }
            if (anyHidden)
                continue;
            int lowest = 0, highest = 0;
            for (int c = 1; c < 3; ++c) {
                if (v[c] < v[lowest])
                    lowest = c;
                if (v[c] > v[highest])
                    highest = c;
            }
            const double vmin = v[lowest], vmax = v[highest];
            if (vmin != DBL_MAX && vmin < m_dMinValue) {
                m_dMinValue = vmin;
                m_minPoint = points.at(int(corner[lowest]));
            }
            if (vmax > m_dMaxValue) {
                m_dMaxValue = vmax;
                m_maxPoint = points.at(int(corner[highest]));
            }
            if (vmax < first || vmin > last)
                continue;
            // The levels are ascending: start at the first one not below vmin.
            for (auto it = std::lower_bound(levels.begin(), levels.end(), vmin); it != levels.end() && *it <= vmax;
                 ++it) {
                const double level = *it;
                int sign[3];
                for (int c = 0; c < 3; ++c) {
                    const double difference = level - v[c];
                    sign[c] = (difference < 0 || (difference == 0 && std::signbit(difference))) ? -1 : 1;
                }
                // All corners on one side (the level at the highest corner):
                // the triangle holds no segment of this level.
                if (sign[0] == sign[1] && sign[1] == sign[2])
                    continue;
                const int odd = sign[0] == sign[1] ? 2 : (sign[1] == sign[2] ? 0 : 1);
                const int others[3][2] = {{1, 2}, {2, 0}, {0, 1}};
                const DVector3D& po = points.at(int(corner[odd]));
                for (int x : others[odd]) {
                    const DVector3D& px = points.at(int(corner[x]));
                    const double tau = (level - v[x]) / (v[odd] - v[x]);
                    const DVector3D end = px + (po - px) * tau;
                    addVertex(&end.x);
                    m_vertexList.append(end);
                    m_valueList.append(float(level));
                    vertexLevels.append(level);
                }
                segmentIds << qint64(s) << corner[0] << ids.at(s);
            }
        }
    }
    const int n = m_vertexList.size();
    m_outlineFlagList.fill(0.0f, n);
    m_normalList.fill(unitNormal(cut), n);
    resetPickingRoot(transform);
    resetGLItem();
    for (int j = 0; j < n; ++j) {
        const qint64* pickId = &segmentIds[3 * (j / 2)];
        addGLItem(&m_vertexList.at(j).x, pickId, 1, transform, false);
        addGLPoint(&m_vertexList.at(j).x, pickId, transform, vertexLevels.at(j), false);
    }
}

// ---- Uniforms ---------------------------------------------------------------

void CCoordinateSurfaceDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    QOpenGLFunctions_2_1* gl = legacyGL();
    const bool selected = getIsSelected(true);
    const bool highlighted = getIsHighlighted(true);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setHighlightOutlineOnly(0.0f);
    program->setAlphaValue(selected || highlighted ? 1.0f : float(m_dAlpha));
    if (gl)
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
    program->setVecPlane(float(m_nVectorPlane));
    program->setVecHeadScale(float(m_dVectorHeadScale * 0.25));
    program->setVecBodyScale(float(m_dVectorBodyScale * 0.001));
    program->setVecSkip(float(m_nVectorSkip));
    if (gl)
        gl->glLineWidth(float(m_dLineThickness));
    const bool bySolution = isColoredBySolution();
    const QPointF range = getColormapRange();
    program->setColorMap(bySolution ? 1.0f : 0.0f, float(range.x()), float(range.y()));
    if (bySolution && gl)
        gl->glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, CColormap::TEXTURE_SIZE, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         m_colormap.getTexture());
    if (!m_pIntersector)
        return;

    QMatrix3x3 threshold;
    threshold.fill(0.0f);
    CDisposer disposer;
    auto everySubjectHas = [](const SSubjectSolutions& list) {
        for (ISolution* solution : list.solutions) {
            if (!solution)
                return false;
        }
        return true;
    };
    const CThreshold description(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    const int k = description.enabled ? qMin(2, description.constraints.size()) : 0;
    for (int c = 0; c < k; ++c) {
        const SThresholdConstraint& constraint = description.constraints.at(c);
        if (constraint.variableId == -1 || !everySubjectHas(fetchSolutions(constraint.variableId, disposer)))
            continue;
        threshold(0, c) = 1.0f;
        threshold(1, c) = float(constraint.minimum);
        threshold(2, c) = float(constraint.maximum);
    }
    if (getShowHoles()) {
        const qint64 hole = holeVariableId(surfaceHolePosition());
        if (hole != -1 && everySubjectHas(fetchSolutions(hole, disposer))) {
            threshold(0, 2) = 1.0f;
            threshold(1, 2) = 1.0f;
            threshold(2, 2) = 1.0f;
        }
    }
    program->setThresholdMatrix(threshold);
    program->setModelMatrix(m_modelMatrix);
    sendNormalMatrix(program, m_modelMatrix);
}

// ---- Display lists ----------------------------------------------------------

namespace
{
// Walks count list entries in begin/end blocks of at most the strip limit
// (plus one) entries, as the display-list builders do.
template <typename F>
void emitBlocks(QOpenGLFunctions_2_1* gl, GLenum mode, qint64 count, F send)
{
    const qint64 m = g_nMaxStrip > 0 ? g_nMaxStrip : 1;
    for (qint64 b = 0; b <= count / m; ++b) {
        const qint64 start = b * m;
        const qint64 end = qMin((b + 1) * m + 1, count);
        if (start >= end)
            continue;
        gl->glBegin(mode);
        for (qint64 e = start; e < end; ++e)
            send(e);
        gl->glEnd();
    }
}

inline void sendVertex(QOpenGLFunctions_2_1* gl, const DVector3D& p)
{
    gl->glVertex3f(float(p.x), float(p.y), float(p.z));
}

// a_value, sent only when it differs from the last one in the same list.
struct SValueSender
{
    QOpenGLFunctions_2_1* gl;
    float last = std::numeric_limits<float>::quiet_NaN();
    void send(float value)
    {
        if (value == last)
            return;
        gl->glVertexAttrib1f(ATTRIBUTE_VALUE, value);
        last = value;
    }
};
} // namespace

void CCoordinateSurfaceDrawable::callList(qint32 list)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (list == -1 || !gl)
        return;
    gl->glCallList(GLuint(list));
    // The list left its last a_value behind: the program's cached copy no
    // longer tells what GL holds.
    if (CSurfaceShaderProgram* program = surfaceProgramOf(getShader()))
        program->setValueAttribute(std::numeric_limits<float>::quiet_NaN());
}

void CCoordinateSurfaceDrawable::updatePointDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_POINTS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    SValueSender value{gl};
    emitBlocks(gl, GL_POINTS, m_vertexList.size(), [&](qint64 e) {
        const int i = int(e);
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        if (i < m_thresholdList.size()) {
            const DVector3D& t = m_thresholdList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, float(t.x), float(t.y), float(t.z));
        }
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCoordinateSurfaceDrawable::updateWireframeDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!(getDrawShaded() || getDrawWireframe() || getDrawOutlines()))
        return;
    if (m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_WIREFRAME] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    SValueSender value{gl};
    const int n = m_vertexList.size();
    emitBlocks(gl, GL_LINES, m_lineIndexList.size(), [&](qint64 e) {
        const int i = int(m_lineIndexList.at(int(e)));
        if (i >= n)
            return;
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        if (i < m_thresholdList.size()) {
            const DVector3D& t = m_thresholdList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, float(t.x), float(t.y), float(t.z));
        }
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCoordinateSurfaceDrawable::updateShadedDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!getDrawShaded() || m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_SHADED] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    SValueSender value{gl};
    const int n = m_vertexList.size();
    emitBlocks(gl, GL_TRIANGLES, m_triangleIndexList.size(), [&](qint64 e) {
        const int i = int(m_triangleIndexList.at(int(e)));
        if (i >= n)
            return;
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        const DVector3D& normal = i < m_normalList.size() ? m_normalList.at(i) : DVector3D(0, 0, 1);
        gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, float(normal.x), float(normal.y), float(normal.z));
        if (i < m_thresholdList.size()) {
            const DVector3D& t = m_thresholdList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, float(t.x), float(t.y), float(t.z));
        }
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCoordinateSurfaceDrawable::updateVectorDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (m_vertexList.isEmpty() || !m_pIntersector || !surfaceProgramOf(getShader()) || !gl)
        return;
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_VECTORS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    const DVector3D normal = m_pIntersector->m_planeNormal;
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, float(normal.x), float(normal.y), float(normal.z));
    SValueSender value{gl};
    const qint64 d = m_nVectorVertexCount > 0 ? m_nVectorVertexCount : 1;
    const int n = m_vertexList.size();
    emitBlocks(gl, GL_LINES, m_lineIndexList.size(), [&](qint64 e) {
        const qint64 index = m_lineIndexList.at(int(e));
        const qint64 glyph = index / 5;
        const qint64 corner = index - 5 * glyph;
        const int i = int(glyph * d);
        if (i >= n)
            return;
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        if (i < m_vectorList.size()) {
            const DVector3D& v = m_vectorList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_VECTOR, float(v.x), float(v.y), float(v.z));
        }
        if (i < m_thresholdList.size()) {
            const DVector3D& t = m_thresholdList.at(i);
            gl->glVertexAttrib3f(ATTRIBUTE_THRESHOLD, float(t.x), float(t.y), float(t.z));
        }
        const DVector3D& ij = m_glyphCornerList.at(i);
        gl->glVertexAttrib3f(ATTRIBUTE_IJ, float(ij.x), float(ij.y), float(corner));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

void CCoordinateSurfaceDrawable::updateContourDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (m_vertexList.isEmpty() || !surfaceProgramOf(getShader()) || !gl)
        return;
    gl->glLineWidth(float(m_dLineThickness));
    const GLuint list = gl->glGenLists(1);
    m_nDisplayList[LIST_CONTOURS] = qint32(list);
    gl->glNewList(list, GL_COMPILE);
    gl->glVertexAttrib1f(ATTRIBUTE_OUTLINE, 0.0f);
    gl->glVertexAttrib3f(ATTRIBUTE_NORMAL, 0.0f, 0.0f, 1.0f);
    SValueSender value{gl};
    emitBlocks(gl, GL_LINES, m_vertexList.size(), [&](qint64 e) {
        const int i = int(e);
        if (i < m_valueList.size())
            value.send(m_valueList.at(i));
        sendVertex(gl, m_vertexList.at(i));
    });
    gl->glEndList();
}

// ---- Raw-model uploads ------------------------------------------------------

void CCoordinateSurfaceDrawable::updateSurfaceGeometry()
{
    CSurfaceRawModel& model = *m_surfaceModel;
    model.m_bReady = !m_vertexList.isEmpty();
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glLineWidth(float(m_dLineThickness));
    if (model.m_bReady) {
        const int n = m_vertexList.size();
        model.setVertexData(ATTRIBUTE_POSITION, 3, 24, n, m_vertexList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_NORMAL, 3, 24, n, m_normalList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_OUTLINE, 1, 4, n, m_outlineFlagList.constData(), GL_FLOAT, GL_STATIC_DRAW);
        model.m_nVertexCount = n;
        if (!m_lineIndexList.isEmpty())
            model.setIndices(m_lineIndexList, SURFACE_INDICES_WIREFRAME);
        model.m_nWireframeCount = m_lineIndexList.size();
        if (!m_triangleIndexList.isEmpty())
            model.setIndices(m_triangleIndexList, SURFACE_INDICES_SHADED);
        model.m_nShadedCount = m_triangleIndexList.size();
    }
    m_bGeometryPrepared = true;
}

void CCoordinateSurfaceDrawable::updateVectorsGeometry()
{
    CSurfaceRawModel& model = *m_vectorModel;
    model.m_bReady = !m_vertexList.isEmpty();
    if (model.m_bReady) {
        const int n = m_vertexList.size();
        model.setVertexData(ATTRIBUTE_POSITION, 3, 24, n, m_vertexList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_IJ, 3, 24, n, m_glyphCornerList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_NORMAL, 3, 24, n, m_normalList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_OUTLINE, 1, 4, n, m_outlineFlagList.constData(), GL_FLOAT, GL_STATIC_DRAW);
        model.m_nVertexCount = n;
        if (!m_lineIndexList.isEmpty())
            model.setIndices(m_lineIndexList, SURFACE_INDICES_WIREFRAME);
        model.m_nWireframeCount = m_lineIndexList.size();
    }
    m_bGeometryPrepared = true;
}

void CCoordinateSurfaceDrawable::updateContoursGeometry()
{
    CSurfaceRawModel& model = *m_contourModel;
    model.m_bReady = !m_vertexList.isEmpty();
    if (model.m_bReady) {
        const int n = m_vertexList.size();
        model.setVertexData(ATTRIBUTE_POSITION, 3, 24, n, m_vertexList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_NORMAL, 3, 24, n, m_normalList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_OUTLINE, 1, 4, n, m_outlineFlagList.constData(), GL_FLOAT, GL_STATIC_DRAW);
        model.setVertexData(ATTRIBUTE_VALUE, 1, 4, n, m_valueList.constData(), GL_FLOAT, GL_STATIC_DRAW);
    }
    model.m_nVertexCount = m_vertexList.size();
    m_bContoursPrepared = true;
}

void CCoordinateSurfaceDrawable::updateSurfaceSolution(CSurfaceRawModel& model)
{
    if (model.m_bReady && !m_valueList.isEmpty())
        model.setVertexData(ATTRIBUTE_VALUE, 1, 4, m_valueList.size(), m_valueList.constData(), GL_FLOAT,
                            GL_STATIC_DRAW);
    m_bSolutionPrepared = true;
}

void CCoordinateSurfaceDrawable::updateSurfaceThreshold(CSurfaceRawModel& model)
{
    if (model.m_bReady && !m_thresholdList.isEmpty())
        model.setVertexData(ATTRIBUTE_THRESHOLD, 3, 24, m_thresholdList.size(), m_thresholdList.constData(),
                            GL_DOUBLE, GL_STATIC_DRAW);
    m_bThresholdPrepared = true;
}

void CCoordinateSurfaceDrawable::updateSurfaceVec(CSurfaceRawModel& model)
{
    if (model.m_bReady && !m_vectorList.isEmpty())
        model.setVertexData(ATTRIBUTE_VECTOR, 3, 24, m_vectorList.size(), m_vectorList.constData(), GL_DOUBLE,
                            GL_STATIC_DRAW);
    m_bVectorsPrepared = true;
}

// ---- Drawing ----------------------------------------------------------------

void CCoordinateSurfaceDrawable::Draw(bool secondPass)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setUniformData();
    const bool surface = isSurfaceShown();
    const bool vectors = !surface && isVectorsShown();
    const bool contours = !surface && !vectors && isContoursShown();
    const bool points = getDrawNodes() || getNodeVisible();
    const bool lines = (secondPass && getDrawShaded()) || getDrawWireframe() || getDrawOutlines();
    const bool faces = getDrawShaded() && !secondPass;
    auto facePass = [&] {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlpha));
        program->setConstColor(m_shadeColor);
        program->setEnableLight(1.0f);
    };
    auto linePass = [&] {
        program->setConstColor(m_wireframeColor);
        program->setEnableLight(0.0f);
    };

    if (useDisplayLists()) {
        if (surface) {
            if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared)) {
                ++m_nRevision;
                clearDisplayLists();
                updatePointDisplayList();
                updateWireframeDisplayList();
                updateShadedDisplayList();
                m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = true;
            }
            if (points && m_nDisplayList[LIST_POINTS] != -1) {
                linePass();
                callList(m_nDisplayList[LIST_POINTS]);
            }
            if (lines && m_nDisplayList[LIST_WIREFRAME] != -1) {
                linePass();
                callList(m_nDisplayList[LIST_WIREFRAME]);
            }
            if (faces && m_nDisplayList[LIST_SHADED] != -1) {
                facePass();
                callList(m_nDisplayList[LIST_SHADED]);
            }
        } else if (vectors) {
            if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared && m_bVectorsPrepared)) {
                ++m_nRevision;
                clearDisplayLists();
                updateVectorDisplayList();
                m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = m_bVectorsPrepared = true;
            }
            linePass();
            callList(m_nDisplayList[LIST_VECTORS]);
        } else if (contours) {
            if (!m_bContoursPrepared) {
                ++m_nRevision;
                clearDisplayLists();
                updateContourDisplayList();
                m_bContoursPrepared = true;
            }
            program->setConstColor(m_wireframeColor);
            program->clearThresholdMatrix();
            program->setEnableLight(0.0f);
            callList(m_nDisplayList[LIST_CONTOURS]);
        }
        return;
    }

    CSurfaceRawModel* prepared = nullptr;
    if (surface) {
        if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared))
            ++m_nRevision;
        m_surfaceModel->ReCreate();
        if (!m_bGeometryPrepared)
            updateSurfaceGeometry();
        if (!m_bSolutionPrepared)
            updateSurfaceSolution(*m_surfaceModel);
        if (!m_bThresholdPrepared)
            updateSurfaceThreshold(*m_surfaceModel);
        if (!m_surfaceModel->m_bReady)
            return;
        prepared = m_surfaceModel.get();
        prepared->Prepare();
        if (points && !m_lineIndexList.isEmpty()) {
            linePass();
            prepared->drawPoints(SURFACE_INDICES_WIREFRAME);
        }
        if (lines && !m_lineIndexList.isEmpty()) {
            linePass();
            prepared->drawWireframe(GL_LINES);
        }
        if (faces && !m_triangleIndexList.isEmpty()) {
            facePass();
            prepared->drawShaded();
        }
    } else if (vectors) {
        if (!(m_bGeometryPrepared && m_bSolutionPrepared && m_bThresholdPrepared && m_bVectorsPrepared))
            ++m_nRevision;
        m_vectorModel->ReCreate();
        if (!m_bGeometryPrepared)
            updateVectorsGeometry();
        if (!m_bSolutionPrepared)
            updateSurfaceSolution(*m_vectorModel);
        if (!m_bThresholdPrepared)
            updateSurfaceThreshold(*m_vectorModel);
        if (!m_bVectorsPrepared)
            updateSurfaceVec(*m_vectorModel);
        if (!m_vectorModel->m_bReady)
            return;
        prepared = m_vectorModel.get();
        prepared->Prepare();
        linePass();
        if (!m_lineIndexList.isEmpty())
            prepared->drawWireframe(GL_LINES);
    } else if (contours) {
        if (!m_bContoursPrepared)
            ++m_nRevision;
        m_contourModel->ReCreate();
        if (!m_bContoursPrepared)
            updateContoursGeometry();
        if (!m_contourModel->m_bReady)
            return;
        prepared = m_contourModel.get();
        prepared->Prepare();
        program->setConstColor(m_wireframeColor);
        program->clearThresholdMatrix();
        program->setEnableLight(0.0f);
        prepared->DrawArrays(GL_LINES);
    }
    if (prepared)
        prepared->Finish();
}

void CCoordinateSurfaceDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& view) const
{
    const QMatrix4x4 m = view * getModelTransform().m_shaderMatrix;
    const int n = m_vertexList.size();
    if (n == 0)
        return;
    // Contour vertices are not named by the line index list: take them all.
    if (m_eArrayContent == ARRAYS_CONTOURS) {
        for (const DVector3D& p : m_vertexList)
            widenLimits(m, p, lower, upper);
        return;
    }
    const bool hideHoles = const_cast<CCoordinateSurfaceDrawable*>(this)->getShowHoles()
                           && m_thresholdList.size() >= n;
    const qint64 d = m_nVectorVertexCount;
    for (unsigned int e : m_lineIndexList) {
        const qint64 i = d > 0 ? d * (qint64(e) / 5) : qint64(e);
        if (i >= n)
            continue;
        if (hideHoles && m_thresholdList.at(int(i)).z == 0.0)
            continue;
        widenLimits(m, m_vertexList.at(int(i)), lower, upper);
    }
}

void CCoordinateSurfaceDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& /*ijk*/,
                                              QString& name, double& value, QString& valueText)
{
    if (!point)
        return;
    const bool contours = isContoursShown() && m_eArrayContent == ARRAYS_CONTOURS;
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    name.clear();
    valueText.clear();
    value = DBL_MAX;
    if (!m_pIntersector)
        return;
    const qint64 a = point->m_iPickId[0];
    const qint64 b = point->m_iPickId[1];
    const qint64 c = point->m_iPickId[2];
    const QVector<qint64>& ids = m_pIntersector->m_examinedIdList;
    if (a < 0 || a >= ids.size() || ids.at(int(a)) != c)
        return;
    if (m_nScalarVariable == -1)
        return;
    IVariable* variable = VariableManager()->getVariable(m_nScalarVariable);
    name = variable ? variable->getName() : QString();
    if (contours) {
        value = point->m_dValue;
        return;
    }
    const int s = int(a);
    const QVector<DVector3D>& points = m_pIntersector->m_pointsList.at(s);
    if (b < 0 || b >= points.size())
        return;
    CDisposer disposer;
    const SSubjectSolutions solutions = fetchSolutions(getColorVariable(), disposer);
    if (!solutions.has(s))
        return;
    const int p = int(b);
    value = pointValue(solutions, s, m_pIntersector->m_nodeAList.at(s).at(p), m_pIntersector->m_nodeBList.at(s).at(p),
                       m_pIntersector->m_factorsList.at(s).at(p), DBL_MAX);
}
