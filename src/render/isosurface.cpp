// The iso-surface drawable: its display state, the owner's clouds as
// entries, the geometry stage of the triangle soup, and picks.
#include "render/isosurface.h"

#include "core/disposer.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/pointcloudsource.h"
#include "simulation/item.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QJsonObject>

#include <cfloat>

namespace
{
// Answers 0 when the simulation or the item cannot be found, which sends entryNodeAccess on to its
// test of the solution's type.
qint64 itemGridType(qint64 simulationId, qint64 itemId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    return item ? item->getGridType() : 0;
}
} // namespace

CISOSurface::CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CCloudSurfaceDrawable(simulationId, viewId, itemId)
{
    // Declares the clouds as triangle soup: every three consecutive points of a cloud form one
    // triangle, with no index list to join them. The geometry stage and glyphNormal depend on this
    // grouping.
    m_bTriangleSoup = true;
    m_bSecondPassLines = false;
    m_bOpaqueWhenMarked = false;
    setDisplayType(DISPLAY_SHADED);
    m_shadeColor = QColor(Qt::magenta);
    m_colormap.m_eName = ColormapName_e(Preferences()->m_nDefaultColormap);
}

// Null both when there is no selectable and when it does not provide point clouds, so each caller
// tests the result before use.
IPointCloudSource* CISOSurface::source() const { return dynamic_cast<IPointCloudSource*>(m_pSelectable); }

bool CISOSurface::hasClouds() const { return source() != nullptr; }

// Builds the entries afresh on each call. They hold pointers into the owner's lists, not copies,
// so they must not be kept across a change of those lists.
QVector<CCloudSurfaceDrawable::SCloud> CISOSurface::cloudEntries() const
{
    QVector<SCloud> clouds;
    const IPointCloudSource* owner = source();
    if (!owner)
        return clouds;
    const QVector<qint64>& ids = owner->getBaseItemIdList();
    // The shortest of the five lists sets the count, so that every at(s) below stays in range.
    const int n = qMin(qMin(ids.size(), owner->getPointsList().size()),
                       qMin(qMin(owner->getNodeAList().size(), owner->getNodeBList().size()),
                            owner->getWeightsList().size()));
    clouds.resize(n);
    for (int s = 0; s < n; ++s) {
        SCloud& cloud = clouds[s];
        cloud.points = &owner->getPointsList().at(s);
        cloud.nodeA = &owner->getNodeAList().at(s);
        cloud.nodeB = &owner->getNodeBList().at(s);
        cloud.weights = &owner->getWeightsList().at(s);
        // A cloud whose lists disagree in length is not read.
        const int m = cloud.points->size();
        const bool whole = cloud.nodeA->size() == m && cloud.nodeB->size() == m && cloud.weights->size() == m;
        // A cloud that does not fit keeps its place with id -1 instead of being left out. With ids
        // 5, 6, 7 and a faulty second cloud the entries read 5, -1, 7, and an entry's number still
        // equals its index in the owner's lists, which the pick numbers rely on.
        cloud.id = whole ? ids.at(s) : -1;
    }
    return clouds;
}

qint64 CISOSurface::staleCloudCount() const
{
    const IPointCloudSource* owner = source();
    return owner ? owner->getNotRefreshedPointCloudCount() : 0;
}

void CISOSurface::refreshClouds()
{
    if (IPointCloudSource* owner = source())
        owner->refreshPointClouds();
}

quint64 CISOSurface::cloudRevision() const
{
    const IPointCloudSource* owner = source();
    return owner ? owner->getPointCloudRevision() : 0;
}

qint64 CISOSurface::entryItemId(int /*entry*/, qint64 id) const { return id; }

CCloudSurfaceDrawable::NodeAccess_e CISOSurface::entryNodeAccess(int /*entry*/, qint64 itemId,
                                                                  ISolution* solution) const
{
    // The grid type is asked first, so an item of type 2 is read by node number whatever class its
    // solution has. For the others a null solution ends as ACCESS_NONE, because the cast of a null
    // pointer is null.
    if (itemGridType(m_nSimulationId, itemId) == 2)
        return ACCESS_NUMBER;
    return dynamic_cast<IStructredSolution*>(solution) ? ACCESS_IJK : ACCESS_NONE;
}

// The holes are looked up at the position of the iso variable; without one, or when its id no
// longer leads to a variable, the nodes are used.
qint64 CISOSurface::surfaceHolePosition()
{
    IVariable* variable = m_isoVariableId == -1 ? nullptr : VariableManager()->getVariable(m_isoVariableId);
    return variable ? variable->getPosition() : POSITION_NODES;
}

DVector3D CISOSurface::glyphNormal(const SCloud& cloud, int p) const
{
    // Steps back to the first corner of the triangle holding p: p = 7 gives 6, so the corners are
    // 6, 7 and 8. In a cloud of 8 points corner 8 is missing and the fixed z direction is
    // answered.
    const int first = p - p % 3;
    if (first + 2 >= cloud.size())
        return DVector3D(0, 0, 1);
    const DVector3D& p0 = cloud.points->at(first);
    // The edges are normalised before the cross product, so the length of the result depends on
    // the angle between them and not on the size of the triangle. It is not normalised again.
    const DVector3D a = (cloud.points->at(first + 1) - p0).normalized();
    const DVector3D b = (cloud.points->at(first + 2) - p0).normalized();
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

DVector3D CISOSurface::contourNormal() const { return DVector3D(0, 0, 1); }

double CISOSurface::glyphColumn(int entry) const { return double(entry); }

void CISOSurface::applyValueRange()
{
    // Written as a negation so that an empty range, a single value and NaN all leave the colormap
    // as it is.
    if (!(m_dMinValue < m_dMaxValue))
        return;
    // The local range is recorded in either case; the range in use follows it only while the
    // colormap is bound to it.
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    if (m_colormap.m_bBindToLocalRange && m_dMinValue != DBL_MAX)
        m_colormap.setRange(QPointF(m_dMinValue, m_dMaxValue));
}

// ---- Iso variable and value -------------------------------------------------

void CISOSurface::setISOVariable(qint64 id)
{
    // Only stores and refreshes. The owner is not told here; that takes a call of notifyOwner, as
    // the two load methods make.
    m_isoVariableId = id;
    refresh();
}

qint64 CISOSurface::getISOVariable() const { return m_isoVariableId; }

void CISOSurface::setISOValue(double value)
{
    m_isoValue = value;
    refresh();
}

double CISOSurface::getISOValue() const { return m_isoValue; }

void CISOSurface::notifyOwner()
{
    if (ISelectableRegistry* registry = SelectableRegistry()) {
        if (m_pSelectable)
            registry->updateSelectable(m_pSelectable);
    }
}

// ---- Display state ----------------------------------------------------------

QByteArray CISOSurface::saveDispToByteArray() const
{
    IVariable* variable = m_isoVariableId == -1 ? nullptr : VariableManager()->getVariable(m_isoVariableId);
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    // The order base state, identification, value is the format and must match the reads in
    // loadDispFromByteArray. An empty identification stands for no iso variable, and is also
    // written when the id no longer leads to one.
    out << CCloudSurfaceDrawable::saveDispToByteArray() << (variable ? variable->saveIdentification() : QByteArray())
        << m_isoValue;
    return bytes;
}

bool CISOSurface::loadDispFromByteArray(QByteArray bytes, double version)
{
    // The whole byte form is read and checked before anything changes.
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base, identification;
    double isoValue = 0.0;
    in >> base >> identification >> isoValue;
    if (in.status() != QDataStream::Ok)
        return false;
    // The base state is applied before this class's own fields, so if the base refuses it, the iso
    // variable and value keep their old contents.
    if (!CCloudSurfaceDrawable::loadDispFromByteArray(base, version))
        return false;
    m_isoVariableId =
        identification.isEmpty() ? -1 : VariableManager()->searchVariable(identification, m_nSimulationId);
    m_isoValue = isoValue;
    // Told only after both fields are set, so the owner does not see a new variable with an old
    // value.
    notifyOwner();
    refresh();
    return true;
}

QJsonObject CISOSurface::saveDispToJson() const
{
    QJsonObject object = CCloudSurfaceDrawable::saveDispToJson();
    IVariable* variable = m_isoVariableId == -1 ? nullptr : VariableManager()->getVariable(m_isoVariableId);
    object.insert(QStringLiteral("isoVariable"), variable ? variable->getName() : QString());
    object.insert(QStringLiteral("isoValue"), m_isoValue);
    return object;
}

bool CISOSurface::loadDispFromJson(const QJsonObject& object, double version)
{
    CCloudSurfaceDrawable::loadDispFromJson(object, version);
    // Reset first, so a missing or unknown name leaves no iso variable. The iso value behaves
    // differently: when it is absent, the current one is kept.
    m_isoVariableId = -1;
    const QString name = object.value(QStringLiteral("isoVariable")).toString();
    if (!name.isEmpty()) {
        // The JSON form holds the name without its position, so the first match in this order
        // wins. A name found both at the nodes and at the cell centers gives the variable at the
        // nodes.
        for (VariablePosition_e position : {POSITION_CONSTANT, POSITION_NODES, POSITION_CELL_CENTERS}) {
            const qint64 id = VariableManager()->searchVariable(m_nSimulationId, name, position);
            if (id != -1) {
                m_isoVariableId = id;
                break;
            }
        }
    }
    m_isoValue = object.value(QStringLiteral("isoValue")).toDouble(m_isoValue);
    notifyOwner();
    refresh();
    return true;
}

// ---- Geometry stage ---------------------------------------------------------

void CISOSurface::prepareSurfaceGeometry()
{
    // The last lists' storage is written anew: every entry gets its value.
    QVector<bool> hidden;
    QVector<qint64> pickIds;
    takePendingPickingLists(pickIds, hidden);
    const CTransform transform = getModelTransform();
    if (!beginGeometry(transform, ARRAYS_SURFACE))
        return;
    m_nVectorVertexCount = 0;
    // Declared outside the block that fetches the holes, because the runs below still read those
    // solutions.
    CDisposer disposer;
    SEntrySolutions holes;
    if (getShowHoles())
        holes = fetchHoleSolutions(surfaceHolePosition(), disposer);

    // The entries whose id is not -1, as every other stage counts them.
    const QVector<SCloud> clouds = cloudEntries();
    // Summed in 64 bits, so the total cannot wrap before CBufferSize checks it.
    qint64 n = 0;
    for (const SCloud& cloud : clouds) {
        if (cloud.id != -1)
            n += cloud.size();
    }
    // Every size is checked before anything is allocated.
    const int vertexCount = CBufferSize::count<DVector3D>("isosurface vertices", {n});
    // Three pick numbers belong to each vertex and six line indices to each whole triangle. A
    // single cloud of 7 points gives 7 vertices, 21 pick numbers and, from 2 triangles, 12
    // indices.
    const int pickCount = CBufferSize::count<qint64>("isosurface pick numbers", {3, n});
    const int lineCount = CBufferSize::count<unsigned int>("isosurface wireframe indices", {6, n / 3});
    m_vertexList.resize(vertexCount);
    m_normalList.resize(vertexCount);
    m_outlineFlagList.fill(0.0f, vertexCount);
    // Stays empty, since consecutive vertices already form the triangles.
    m_triangleIndexList.clear();
    hidden.resize(vertexCount);
    pickIds.resize(pickCount);
    // The raw pointers are taken once, before the runs start. Non-const access to a QVector may
    // detach its storage, which must not happen while runs write side by side.
    DVector3D* vertices = m_vertexList.data();
    DVector3D* normals = m_normalList.data();
    bool* hiddenFlags = hidden.data();
    qint64* ids = pickIds.data();
    // Runs start on whole triangles, so each run makes its own normals; the
    // box of each run's shown vertices widens the drawable's in run order.
    struct SBox
    {
        bool any = false;
        DVector3D lower{DBL_MAX, DBL_MAX, DBL_MAX};
        DVector3D upper{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    };
    const bool fanOut = mayFanOut(n, {&holes});
    const QVector<SPointRun> runs = pointRuns(clouds, fanOut, 3);
    QVector<SBox> boxes(runs.size());
    SBox* runBoxes = boxes.data();
    forEachRun(runs, fanOut, [&](int r, const SPointRun& run) {
        const SCloud& cloud = clouds.at(run.entry);
        const int m = cloud.size();
        // Shift from a point's index in its cloud to its index in the output. A run with first =
        // 300 and output = 1000 has c = 700, so point 302 goes to vertex 1002. Each run writes
        // only its own vertices and its own box, so the runs need no lock.
        const qint64 c = run.output - run.first;
        SBox& box = runBoxes[r];
        for (int j = run.first; j < run.end; ++j) {
            const qint64 v = c + j;
            const DVector3D& p = cloud.points->at(j);
            vertices[v] = p;
            // The triple entry, point, item id is what getGLIdPoint reads back as m_iPickId[0] to
            // [2]; the order must stay the same in both.
            ids[3 * v] = run.entry;
            ids[3 * v + 1] = j;
            ids[3 * v + 2] = cloud.id;
            const bool hide = isHiddenPoint(holes, run.entry, cloud.nodeA->at(j), cloud.nodeB->at(j));
            hiddenFlags[v] = hide;
            // A hidden vertex keeps its position and pick numbers, so the later indices do not
            // shift; it is only kept out of the box.
            if (hide)
                continue;
            box.any = true;
            widenBox(&p.x, box.lower, box.upper);
        }
        // All three corners get the same normal, which gives flat shading. The loop takes whole
        // triangles only: with m = 7 it covers points 0 to 5, and point 6 is left to the loop
        // below.
        for (int t = run.first; t + 2 < run.end; t += 3) {
            double normal[3];
            DVector3D::normalFromPoints(&vertices[c + t].x, &vertices[c + t + 1].x, &vertices[c + t + 2].x, normal);
            const DVector3D flat(normal[0], normal[1], normal[2]);
            normals[c + t] = normals[c + t + 1] = normals[c + t + 2] = flat;
        }
        // A trailing point that makes no whole triangle keeps no normal of its own.
        for (int t = qMax(run.first, m - m % 3); t < run.end; ++t)
            normals[c + t] = DVector3D(0, 0, 1);
    });
    // Merged one after another once the runs are done. A run with no shown vertex still holds the
    // inverted start values of its box, which would spoil the bounds, so it is skipped.
    for (const SBox& box : qAsConst(boxes)) {
        if (!box.any)
            continue;
        addVertex(&box.lower.x);
        addVertex(&box.upper.x);
    }
    const qint64 triangles = n / 3;
    m_lineIndexList.resize(lineCount);
    unsigned int* lines = m_lineIndexList.data();
    for (qint64 t = 0; t < triangles; ++t) {
        const unsigned i = unsigned(3 * t);
        // The three sides as index pairs; for t = 2 they are 6-7, 7-8 and 8-6.
        const unsigned entries[6] = {i, i + 1, i + 1, i + 2, i + 2, i};
        for (int e = 0; e < 6; ++e)
            lines[6 * t + e] = entries[e];
    }

    // Must stay last: the lists are moved away, so ids and hiddenFlags may not be used afterwards.
    addSurfacePickingItems(transform, std::move(pickIds), std::move(hidden));
}

// ---- Picks ------------------------------------------------------------------

void CISOSurface::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& /*ijk*/, QString& name,
                               double& value, QString& valueText)
{
    if (!point)
        return;
    // The position is answered even when the checks below give up on the rest.
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    const IPointCloudSource* owner = source();
    if (!owner)
        return;
    const qint64 b = point->m_iPickId[0];
    const qint64 j = point->m_iPickId[1];
    const qint64 a = point->m_iPickId[2];
    const QVector<SCloud> clouds = cloudEntries();
    // The clouds may have changed since the pick numbers were made, so the entry must still exist
    // and carry the same item id. An entry marked -1 is refused. On these returns name, value and
    // text stay as the caller passed them.
    if (b < 0 || b >= clouds.size() || clouds.at(int(b)).id != a || a == -1)
        return;
    const SCloud& cloud = clouds.at(int(b));
    if (j < 0 || j >= cloud.size())
        return;
    name.clear();
    valueText.clear();
    if (isColoredBySolution()) {
        IVariable* variable = VariableManager()->getVariable(m_nScalarVariable);
        name = variable ? variable->getName() : QString();
    }
    // A contour pick answers its level.
    if (isContoursShown() && m_eArrayContent == ARRAYS_CONTOURS) {
        // Returned before any solution is fetched, since the level comes with the picked point.
        value = point->m_dValue;
        return;
    }
    CDisposer disposer;
    const qint64 colorVariable = getColorVariable();
    ISolution* solution = colorVariable == -1
                              ? nullptr
                              : SolutionManager()->getSolution(colorVariable, m_nSimulationId, a, m_dTimeCode,
                                                               IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
    // Handed over at once, so the returns below need no release of their own.
    disposer << solution;
    if (!solution) {
        // DBL_MAX stands for no value here.
        value = DBL_MAX;
        return;
    }
    const NodeAccess_e access = entryNodeAccess(int(b), a, solution);
    if (access == ACCESS_NONE) {
        // There is a solution but no way to address its nodes, so the upper end of the colormap
        // range is answered.
        value = getColormapRange().y();
        return;
    }
    const int p = int(j);
    // The point lies between two nodes, and w is the share of node A. With w = 0.25 and node
    // values 10 and 20 the result is 2.5 + 15 = 17.5.
    const double w = cloud.weights->at(p);
    value = nodeScalar(solution, access, cloud.nodeA->at(p)) * w
            + nodeScalar(solution, access, cloud.nodeB->at(p)) * (1.0 - w);
}
