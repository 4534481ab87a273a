// The iso-surface of one item: marching cubes over the boxes of a block,
// edge cuts of unstructured cells.
#include "render/isosurfacecutter.h"

#include "core/debugger.h"
#include "core/disposer.h"
#include "core/vectorstorage.h"
#include "core/workerthreads.h"
#include "io/computationtask.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/heldsolutionvalues.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructuredgrid.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/solutionvariable.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"


#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace
{
DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dot(const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The edges of the cut cell shapes, as corner pairs.
struct SShapeEdges
{
    int corners;
    int count;
    int edges[12][2];
};
const SShapeEdges kTetrahedron{4, 6, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}};
const SShapeEdges kPyramid{5, 8, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}};
const SShapeEdges kPrism{6, 9, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {5, 3}}};
const SShapeEdges kHexahedron{
    8, 12, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}}};

// The twelve edges of a cell as corner pairs; corner c lies at offsets
// (c & 1, (c >> 1) & 1, (c >> 2) & 1).
const int kCubeEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The six faces, corners counter-clockwise seen from outside the cell.
const int kCubeFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                              {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

int cubeEdge(int a, int b)
{
    for (int e = 0; e < 12; ++e) {
        if ((kCubeEdges[e][0] == a && kCubeEdges[e][1] == b) || (kCubeEdges[e][0] == b && kCubeEdges[e][1] == a))
            return e;
    }
    return -1;
}

// The iso-lines of a cell as closed loops of cut edges, given the corners
// at or above the value (marked). On every face each run of marked corners
// is cut off by its own segment, so a face with two opposite corners marked
// is split the same way from both cells that share it and the surface has
// no cracks. Segments are directed by the faces' orientation and chain into
// loops. Writes the loops' edges one after another into loop and their
// lengths into lengths; answers the loop count.
int cellLoops(int marked, int* loop, int* lengths)
{
    int next[12];
    for (int e = 0; e < 12; ++e)
        next[e] = -1;
    for (const int* face : kCubeFaces) {
        for (int q = 0; q < 4; ++q) {
            const int corner = face[q];
            const int previous = face[(q + 3) % 4];
            if (!(marked >> corner & 1) || (marked >> previous & 1))
                continue;
            // A run of marked corners starts here: it ends at the last one.
            int last = q;
            while ((marked >> face[(last + 1) % 4] & 1) && (last + 1) % 4 != q)
                last = (last + 1) % 4;
            const int entry = cubeEdge(previous, corner);
            const int exit = cubeEdge(face[last], face[(last + 1) % 4]);
            next[entry] = exit;
        }
    }
    int loops = 0, written = 0;
    bool used[12] = {};
    for (int e = 0; e < 12; ++e) {
        if (next[e] == -1 || used[e])
            continue;
        int length = 0;
        for (int edge = e; edge != -1 && !used[edge]; edge = next[edge]) {
            used[edge] = true;
            loop[written + length++] = edge;
        }
        if (length >= 3)
            lengths[loops++] = length;
        else
            continue;
        written += length;
    }
    return loops;
}

// The loop point to fan a loop from: the one whose fan has the most area.
// The field between a bent loop's edges bulges the way its larger fan does,
// so that fan lies nearer the surface than the others.
int fanStart(const DVector3D* p, int m)
{
    if (m <= 3)
        return 0;
    int best = 0;
    double most = 0;
    for (int s = 0; s < m; ++s) {
        double area = 0;
        for (int q = 2; q < m; ++q)
            area += DVector3D::triangleArea(&p[s].x, &p[(s + q - 1) % m].x, &p[(s + q) % m].x);
        if (s == 0 || area > most) {
            most = area;
            best = s;
        }
    }
    return best;
}

const SShapeEdges* shapeEdges(int shape)
{
    switch (shape) {
    case 4:
        return &kTetrahedron;
    case 5:
        return &kPyramid;
    case 6:
        return &kPrism;
    case 7:
        return &kHexahedron;
    default:
        return nullptr;
    }
}
} // namespace

void CISOSurfaceCutter::SCloud::clear()
{
    points.clear();
    nodeA.clear();
    nodeB.clear();
    weights.clear();
}

void CISOSurfaceCutter::SKeptSolution::clear()
{
    if (solution)
        solution->Dispose();
    solution = nullptr;
    variableId = -1;
}

void CISOSurfaceCutter::cutItem(qint64 simulationId, qint64 itemId, qint64 variableId, double isoValue,
                                double timeCode, SCloud& cloud, SKeptSolution* kept)
{
    IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    if (!variable)
        return;
    const bool cellCentred = variable->getPosition() == POSITION_CELL_CENTERS;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    const double tolerance = item ? item->getCellPointTolerance() : 0.0;
    CDisposer disposer;
    const quint64 revision = SolutionManager()->getRevision();
    ISolution* solution = nullptr;
    if (kept && kept->solution && kept->variableId == variableId && kept->timeCode == timeCode
        && kept->revision == revision) {
        solution = kept->solution;
    } else {
        if (kept)
            kept->clear();
        solution = SolutionManager()->getSolution(variableId, simulationId, itemId, timeCode, IVector3D(1, 1, 1),
                                                  IVector3D(32000, 32000, 32000));
        // A formula's values are evaluated once, on threads, for this cut
        // and the next ones at other values.
        auto* computed = dynamic_cast<CSolutionVariable*>(solution);
        const bool evaluated = kept && computed && computed->evaluateAll();
        if (evaluated) {
            kept->solution = solution;
            kept->variableId = variableId;
            kept->timeCode = timeCode;
            kept->revision = revision;
        } else {
            disposer << solution;
        }
        // The user stopped the evaluation in the busy window: nothing is
        // cut, rather than cut value by value here.
        if (computed && !evaluated && CComputationTask::CScope::stopped())
            return;
    }
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
    disposer << grid;
    if (!solution || !grid)
        return;
    if (item && item->getGridType() == 2) {
        auto* topology = dynamic_cast<CUnstructuredGrid*>(grid);
        if (!topology)
            topology = dynamic_cast<CUnstructuredGrid*>(grid->getConcreteGrid());
        if (topology)
            cutUnstructured(topology, grid, solution, isoValue, cloud);
        return;
    }
    if (auto* structured = dynamic_cast<IStructredSolution*>(solution))
        cutStructured(grid, structured, isoValue, cellCentred, tolerance, cloud);
}

namespace
{
// The loops of every cube index (bit c for corner c below the value),
// worked out once.
struct SCellLoops
{
    int count = 0;
    int lengths[6] = {};
    int edges[12] = {};
};

const SCellLoops& loopsOf(int below)
{
    static const std::array<SCellLoops, 256> table = [] {
        std::array<SCellLoops, 256> loops{};
        for (int c = 0; c < 256; ++c)
            loops[c].count = cellLoops(~c & 0xff, loops[c].edges, loops[c].lengths);
        return loops;
    }();
    return table[below];
}

// Values of a block solution by linear index, held for the cut: straight
// from the stored array when the solution keeps one, else through getScalar.
struct SValueReader
{
    const CHeldSolutionValues* held = nullptr;

    double operator()(qint64 n) const { return held->at(n); }
    bool isDirect() const { return held->isHeld(); }
};

// Spread sample indices of an array of count entries.
QVector<qint64> samples(qint64 count)
{
    QVector<qint64> picks;
    const qint64 step = qMax<qint64>(1, count / 61);
    for (qint64 n = 0; n < count; n += step)
        picks.append(n);
    if (count > 0)
        picks.append(count - 1);
    return picks;
}

// Node positions of a block by IJK: straight from its coordinate arrays when
// they hold what getP answers, else through getP; cell centres always
// through getCell.
struct SPointReader
{
    IGrid* grid = nullptr;
    bool cellCentred = false;
    double tolerance = 0;
    IVector3D first;
    qint64 ni = 0, nij = 0;
    const double* doubles[3] = {nullptr, nullptr, nullptr};
    const float* floats[3] = {nullptr, nullptr, nullptr};

    bool isDirect() const { return doubles[0] || floats[0]; }
    DVector3D at(const IVector3D& ijk) const
    {
        if (cellCentred)
            return grid->getCell(ijk, tolerance);
        const qint64 n = (ijk.z - first.z) * nij + (ijk.y - first.y) * ni + (ijk.x - first.x);
        if (doubles[0])
            return DVector3D(doubles[0][n], doubles[1][n], doubles[2][n]);
        if (floats[0])
            return DVector3D(floats[0][n], floats[1][n], floats[2][n]);
        DVector3D p;
        grid->getP(ijk, p);
        return p;
    }
};

SPointReader pointReader(IGrid* grid, bool cellCentred, double tolerance)
{
    SPointReader reader;
    reader.grid = grid;
    reader.cellCentred = cellCentred;
    reader.tolerance = tolerance;
    if (cellCentred)
        return reader;
    const IVector3D dim = grid->getDimension();
    reader.first = grid->getMinIndex();
    reader.ni = dim.x;
    reader.nij = dim.x * dim.y;
    const qint64 count = reader.nij * dim.z;
    if (count <= 0)
        return reader;
    bool complete = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (grid->getPrecision() == PRECISION_DOUBLE)
            complete = (reader.doubles[axis] = grid->getDoubleVec(Axis_e(axis))) && complete;
        else if (grid->getPrecision() == PRECISION_SINGLE)
            complete = (reader.floats[axis] = grid->getFloatVec(Axis_e(axis))) && complete;
        else
            complete = false;
    }
    // A transformed or masked view answers getP differently from its arrays.
    for (qint64 n : samples(count)) {
        if (!complete)
            break;
        const IVector3D ijk(reader.first.x + n % dim.x, reader.first.y + (n / dim.x) % dim.y,
                            reader.first.z + n / reader.nij);
        DVector3D read;
        grid->getP(ijk, read);
        complete = reader.at(ijk) == read;
    }
    if (!complete) {
        for (int axis = 0; axis < 3; ++axis) {
            reader.doubles[axis] = nullptr;
            reader.floats[axis] = nullptr;
        }
    }
    return reader;
}

struct SSweep
{
    const IVector3D* boxLower = nullptr;
    const IVector3D* boxUpper = nullptr;
    IVector3D s0;
    qint64 ni = 0, nij = 0;
    double isoValue = 0;
    SValueReader values;
    SPointReader points;
};

// Where a sweep's triangles go: appended to a cloud.
struct SAppendTo
{
    static constexpr bool kPoints = true;
    CISOSurfaceCutter::SCloud& cloud;
    void add(const DVector3D& p, const IVector3D& a, const IVector3D& b, double weight)
    {
        cloud.points.append(p);
        cloud.nodeA.append(a);
        cloud.nodeB.append(b);
        cloud.weights.append(weight);
    }
};

// Only counted: the points a sweep gives, without reading any position.
struct SCount
{
    static constexpr bool kPoints = false;
    qint64 points = 0;
};

// Written to a place in a cloud sized before.
struct SWriteAt
{
    static constexpr bool kPoints = true;
    DVector3D* points;
    IVector3D* nodeA;
    IVector3D* nodeB;
    double* weights;
    void add(const DVector3D& p, const IVector3D& a, const IVector3D& b, double weight)
    {
        *points++ = p;
        *nodeA++ = a;
        *nodeB++ = b;
        *weights++ = weight;
    }
};

// A cut loop's triangles, fanned from its start, three points each.
template <class Out>
void emitLoop(Out& out, const DVector3D* position, const IVector3D* node, const int* edges, int count, const double* t)
{
    DVector3D p[12];
    for (int v = 0; v < count; ++v) {
        const int a = kCubeEdges[edges[v]][0], bb = kCubeEdges[edges[v]][1];
        p[v] = position[bb] * t[v] + position[a] * (1.0 - t[v]);
    }
    const int start = fanStart(p, count);
    for (int q = 2; q < count; ++q) {
        for (int v : {start, (start + q - 1) % count, (start + q) % count})
            out.add(p[v], node[kCubeEdges[edges[v]][0]], node[kCubeEdges[edges[v]][1]], 1.0 - t[v]);
    }
}

void emitLoop(SCount& out, const DVector3D*, const IVector3D*, const int*, int count, const double*)
{
    out.points += 3 * (count - 2);
}

// The cells of the listed boxes first..last - 1, in list order, each box
// swept with a window of two K planes.
template <class Out>
void sweepBoxes(const SSweep& sweep, const long long* boxes, qint64 first, qint64 last, Out& out)
{
    DVector3D position[8];
    double value[8];
    IVector3D node[8];
    // Positions are read only for cut cells: a plane's are kept while the
    // window slides and read when a cell first needs them.
    bool lowerRead = false, upperRead = false;
    const double isoValue = sweep.isoValue;
    for (qint64 b = first; b < last; ++b) {
        const IVector3D m = sweep.boxLower[boxes[b]];
        const IVector3D M = sweep.boxUpper[boxes[b]];
        if (!(m.x < M.x && m.y < M.y && m.z < M.z))
            continue;
        for (qint64 i = m.x; i < M.x; ++i) {
            for (qint64 j = m.y; j < M.y; ++j) {
                for (qint64 k = m.z; k <= M.z; ++k) {
                    for (int c = 0; c < 4; ++c) {
                        position[c] = position[c + 4];
                        value[c] = value[c + 4];
                        node[c] = node[c + 4];
                    }
                    lowerRead = upperRead;
                    upperRead = false;
                    const qint64 L = (k - sweep.s0.z) * sweep.nij + (j - sweep.s0.y) * sweep.ni + (i - sweep.s0.x);
                    const qint64 linear[4] = {L, L + 1, L + sweep.ni, L + sweep.ni + 1};
                    for (int c = 0; c < 4; ++c) {
                        value[c + 4] = sweep.values(linear[c]);
                        node[c + 4] = IVector3D(i + (c & 1), j + ((c >> 1) & 1), k);
                    }
                    if (k == m.z)
                        continue;
                    int below = 0;
                    for (int c = 0; c < 8; ++c) {
                        if (value[c] < isoValue)
                            below |= 1 << c;
                    }
                    if (below == 0 || below == 0xff)
                        continue;
                    if (Out::kPoints) {
                        for (int c = lowerRead ? 4 : 0; c < 8; ++c)
                            position[c] = sweep.points.at(node[c]);
                        lowerRead = upperRead = true;
                    }
                    const SCellLoops& loops = loopsOf(below);
                    int firstEdge = 0;
                    for (int l = 0; l < loops.count; ++l) {
                        const int* edges = loops.edges + firstEdge;
                        const int count = loops.lengths[l];
                        firstEdge += count;
                        double t[12];
                        bool finite = true;
                        for (int v = 0; v < count; ++v) {
                            const int a = kCubeEdges[edges[v]][0], bb = kCubeEdges[edges[v]][1];
                            t[v] = (isoValue - value[a]) / (value[bb] - value[a]);
                            finite = finite && std::isfinite(t[v]);
                        }
                        // A corner without a number gives no point.
                        if (!finite)
                            continue;
                        emitLoop(out, position, node, edges, count, t);
                    }
                }
            }
        }
    }
}

} // namespace


void CISOSurfaceCutter::cutStructured(IGrid* grid, IStructredSolution* solution, double isoValue, bool cellCentred,
                                      double tolerance, SCloud& cloud, int threads)
{
    solution->prepareLookupStructure(IVector3D(5, 5, 5));
    const QVector<long long> boxes = solution->getBlockList(isoValue);
    if (boxes.isEmpty())
        return;
    SSweep sweep;
    sweep.boxLower = solution->getBlockMinIJKList();
    sweep.boxUpper = solution->getBlockMaxIJKList();
    sweep.s0 = solution->getFirstIJK();
    const IVector3D size = solution->getDimension();
    const IVector3D g0 = grid->getMinIndex();
    IVector3D g1 = grid->getMaxIndex();
    if (cellCentred)
        g1 = g1 - IVector3D(1, 1, 1);
    if (!(g0.x < g1.x && g0.y < g1.y))
        return;
    sweep.ni = size.x;
    sweep.nij = size.x * size.y;
    sweep.isoValue = isoValue;
    // Held until the pieces are joined: the sweeping threads read the array.
    const CHeldSolutionValues held(solution);
    sweep.values.held = &held;
    sweep.points = pointReader(grid, cellCentred, tolerance);

    // Straight from the arrays the boxes are swept in pieces on threads of
    // their own; the pieces are joined in list order, so the triangles are
    // the same, in the same order, as from one sweep.
    const qint64 count = boxes.size();
    if (threads <= 0)
        threads = qMin(8, CWorkerThreads::usableCount());
    if (!sweep.values.isDirect() || !sweep.points.isDirect() || threads < 2 || count < 64) {
        SAppendTo out{cloud};
        sweepBoxes(sweep, boxes.constData(), 0, count, out);
        return;
    }
    // Counted first, so that each piece is written once, straight to its
    // place in the cloud sized for all of them.
    const qint64 pieceCount = qMin<qint64>(count, 8 * threads);
    std::vector<qint64> offsets(static_cast<size_t>(pieceCount) + 1, 0);
    auto pieceBoxes = [&](qint64 piece, qint64& first, qint64& last) {
        first = piece * count / pieceCount;
        last = (piece + 1) * count / pieceCount;
    };
    std::atomic<qint64> next(0);
    CWorkerThreads::run(threads, [&](int) {
        for (qint64 piece = next++; piece < pieceCount; piece = next++) {
            SCount counted;
            qint64 first = 0, last = 0;
            pieceBoxes(piece, first, last);
            sweepBoxes(sweep, boxes.constData(), first, last, counted);
            offsets[size_t(piece) + 1] = counted.points;
        }
    });
    const qint64 start = cloud.size();
    offsets[0] = start;
    for (size_t p = 1; p < offsets.size(); ++p)
        offsets[p] += offsets[p - 1];
    const qint64 total = offsets.back();
    if (total == start)
        return;
    if (total > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    // Left unwritten until the threads write their pieces: a fresh cloud's
    // pages are first touched there, spread over the threads.
    CVectorStorage::grow(cloud.points, start, total, total);
    CVectorStorage::grow(cloud.nodeA, start, total, total);
    CVectorStorage::grow(cloud.nodeB, start, total, total);
    CVectorStorage::grow(cloud.weights, start, total, total);
    DVector3D* points = cloud.points.data();
    IVector3D* nodeA = cloud.nodeA.data();
    IVector3D* nodeB = cloud.nodeB.data();
    double* weights = cloud.weights.data();
    next = 0;
    CWorkerThreads::run(threads, [&](int) {
        for (qint64 piece = next++; piece < pieceCount; piece = next++) {
            const size_t at = size_t(offsets[size_t(piece)]);
            SWriteAt out{points + at, nodeA + at, nodeB + at, weights + at};
            qint64 first = 0, last = 0;
            pieceBoxes(piece, first, last);
            sweepBoxes(sweep, boxes.constData(), first, last, out);
        }
    });
}

void CISOSurfaceCutter::cutUnstructured(CUnstructuredGrid* topology, IGrid* points, ISolution* solution,
                                        double isoValue, SCloud& cloud)
{
    const qint64 nodeCount = topology->getNodeCount();
    QVector<double> nodeValues(static_cast<int>(nodeCount));
    {
        const CHeldSolutionValues held(solution);
        for (qint64 q = 0; q < nodeCount; ++q)
            nodeValues[int(q)] = held.at(q);
    }
    cutCells(topology, points, nodeValues, isoValue, cloud);
}

void CISOSurfaceCutter::cutCells(CUnstructuredGrid* topology, IGrid* points, const QVector<double>& nodeValues,
                                 double isoValue, SCloud& cloud)
{
    const qint64 nodeCount = nodeValues.size();
    const qint64 cellCount = topology->getCellCount();
    bool shortListReported = false;
    for (qint64 cell = 0; cell < cellCount; ++cell) {
        qint64* list = nullptr;
        qint64 count = 0;
        topology->getCellPointList(cell, list, count);
        std::unique_ptr<qint64[]> owned(list);
        if (count <= 0 || count > 8 || !list)
            continue;
        const SShapeEdges* shape = shapeEdges(topology->getCellShapeType(cell));
        if (!shape)
            continue;
        // A node list shorter than the shape's corners (a damaged file) is
        // not read past its end: the cell is left out, and named once.
        if (count < shape->corners) {
            if (!shortListReported)
                Debugger()->Debug(QStringLiteral("Iso-surface: cell %1 lists %2 nodes, fewer than the %3 corners "
                                                 "of its shape; such cells are left out")
                                      .arg(cell)
                                      .arg(count)
                                      .arg(shape->corners),
                                  DebugLevelLow);
            shortListReported = true;
            continue;
        }
        double value[8];
        bool inside = true, above = false, below = false;
        for (int c = 0; c < count; ++c) {
            inside = inside && list[c] >= 0 && list[c] < nodeCount;
            if (!inside)
                break;
            value[c] = nodeValues.at(int(list[c]));
            above = above || value[c] >= isoValue;
            below = below || value[c] < isoValue;
        }
        if (!inside || !above || !below)
            continue;

        DVector3D cut[12];
        IVector3D ends[12][2];
        double weight[12];
        int kept = 0;
        for (int e = 0; e < shape->count; ++e) {
            const int q0 = shape->edges[e][0];
            const int q1 = shape->edges[e][1];
            if ((value[q0] < isoValue) == (value[q1] < isoValue))
                continue;
            const double t = (isoValue - value[q0]) / (value[q1] - value[q0]);
            DVector3D p0, p1;
            points->getP(list[q0], p0);
            points->getP(list[q1], p1);
            cut[kept] = p0 + (p1 - p0) * t;
            ends[kept][0] = IVector3D(list[q0], 0, 0);
            ends[kept][1] = IVector3D(list[q1], 0, 0);
            weight[kept] = 1.0 - t;
            ++kept;
        }
        if (kept < 3)
            continue;
        DVector3D centre(0, 0, 0);
        for (int m = 0; m < kept; ++m)
            centre = centre + cut[m];
        centre = centre * (1.0 / kept);
        DVector3D normal(0, 0, 0);
        for (int m = 0; m < kept; ++m)
            normal = normal + cross(cut[m] - centre, cut[(m + 1) % kept] - centre);
        DVector3D e1 = cut[0] - centre;
        if (e1.length() < 1e-30)
            continue;
        // The points come in edge order, not around the polygon: for a
        // symmetric cut (a hexagon through a cube's centre, a square
        // through a tetrahedron) the sum cancels to nothing and the angles
        // would all be undefined. Any two spokes span the polygon's plane,
        // so the widest pair gives its normal then.
        const double reach = e1.length();
        if (!(normal.length() > 1e-9 * reach * reach)) {
            double widest = 0;
            for (int m = 0; m < kept; ++m) {
                for (int r = m + 1; r < kept; ++r) {
                    const DVector3D spokes = cross(cut[m] - centre, cut[r] - centre);
                    if (spokes.length() > widest) {
                        widest = spokes.length();
                        normal = spokes;
                    }
                }
            }
            if (!(widest > 0))
                continue;
        }
        e1 = e1.normalized();
        const DVector3D e2 = cross(normal.normalized(), e1);
        double angle[12];
        int order[12];
        for (int m = 0; m < kept; ++m) {
            const DVector3D d = cut[m] - centre;
            angle[m] = std::atan2(dot(d, e2), dot(d, e1));
            order[m] = m;
        }
        for (int p = 0; p + 1 < kept; ++p) {
            for (int r = p + 1; r < kept; ++r) {
                if (angle[p] > angle[r]) {
                    std::swap(angle[p], angle[r]);
                    std::swap(order[p], order[r]);
                }
            }
        }
        for (int m = 2; m < kept; ++m) {
            for (int o : {order[0], order[m - 1], order[m]}) {
                cloud.points.append(cut[o]);
                cloud.nodeA.append(ends[o][0]);
                cloud.nodeB.append(ends[o][1]);
                cloud.weights.append(weight[o]);
            }
        }
    }
}
