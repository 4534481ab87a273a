// CStreamlineTracer: structured and unstructured Runge-Kutta tracing, the
// run preparation and the unstructured search tree's life.
#include "simulation/streamlinetracer.h"

#include "core/disposer.h"
#include "core/workerthreads.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/hittestlock.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/trilinearhex.h"
#include "model/unstructuredsearchtree.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/lazyblockvalues.h"
#include "variables/solutionvariable.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <exception>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#include <immintrin.h>
// The inverse distances are computed four at a time on processors with AVX
// (chosen when the program runs; the build targets plain x86-64).
#define ORVEL_TRACER_AVX 1
#endif

namespace {

using ZoneEntry = CStreamlineTracer::StructuredContext::ZoneEntry;

// Traces streamlines through a velocity field with fourth-order Runge-Kutta steps. A run goes
// through prepare, which finds the velocity variables and readies either the kept zone data or a
// search tree, then traceTask for each seed, then finish, which gives the tree back to the tracer.
// Seed lists are traced by pool tasks that share one run and put their lines into one batch under
// its mutex, while each half-line has a tracer object of its own. The zone data is frozen before
// the first task starts, so tasks look entries up and never add them.
constexpr qint64 kHitRadius = 5;
// This pair of corners is what getSolution is given for a whole zone. The first one is also
// compared with a solution's offset, to see whether its values start at the zone's first node.
const IVector3D kWholeFirst(1, 1, 1);
const IVector3D kWholeLast(32000, 32000, 32000);

// Zero and negative settings become 1, so the step sizes never divide by zero and the step loop
// has a positive limit: -3 and 0 give 1, 2 stays 2.
qint64 atLeastOne(qint64 value)
{
    return value < 2 ? 1 : value;
}

// Expands along the first row. In timeStep the columns are cell edges, so a result near zero means
// the edges do not span a volume.
double det3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

DVector3D nodeOf(const ZoneEntry* entry, qint64 n)
{
    return DVector3D(entry->x[n], entry->y[n], entry->z[n]);
}

// Tries the sources from the most direct to the slowest: the array, the lazily evaluated block,
// the solution itself. The node number n counts from 0 and i, j, k count from 1, so both forms
// must name the same node. The slot s must have a solution, because the last branch uses it
// unchecked.
double nodeValue(const ZoneEntry* entry, int s, qint64 n, qint64 i, qint64 j, qint64 k)
{
    if (entry->values[s])
        return entry->values[s][n];
    if (entry->lazy[s])
        return entry->lazy[s]->at(n, i - 1, j - 1, k - 1);
    return entry->solutions[s]->getScalar(i, j, k);
}

// The field nodes around one cell that its samples blend: their
// coordinates and velocity values copied together in the nodes' order
// (I fastest), once per cell rather than at each sample.
struct SStencil
{
    // A blend takes the cell's first node and its neighbours one step either way in each
    // direction, 3 x 3 x 3 = 27 nodes.
    static constexpr int kMost = 27;
    // Room for the last group of four lanes.
    static constexpr int kRoom = 28;

    // The null entry and the cell of -1 match no located cell, so the first sample of a new tracer
    // always fills the stencil.
    const ZoneEntry* entry = nullptr;
    qint64 cell = -1;
    // Whether the cell has nodes around it (a zone with nodes in every
    // direction).
    bool valid = false;
    // Every value is in the zone's arrays (stored or evaluated), so copied
    // here; otherwise the samples read the solutions themselves.
    bool copied = false;
    // The nodes' range (counted from 1) and the arrays of the values.
    IVector3D lower{0, 0, 0};
    IVector3D upper{0, 0, 0};
    // Slots 0 to 2 are the velocity components and slot 3 is the hole field. The pointers are
    // borrowed and are indexed by the node's number in the whole zone, not by its place in the
    // stencil.
    const double* values[4] = {nullptr, nullptr, nullptr, nullptr};
    // A component without a solution takes no part in the blend, and its output keeps the zero it
    // was given on entry.
    bool present[3] = {false, false, false};
    int count = 0;
    double x[kRoom];
    double y[kRoom];
    double z[kRoom];
    double velocity[3][kMost];

    // The cell's number is the zero-based number of its lowest node. In a zone of 10 x 5 x 4
    // nodes, cell 123 has plane 50 and gives i = 4, j = 3, k = 3, so the range runs from (3, 2, 2)
    // to (5, 4, 4). At the zone's faces the range is cut off, and fewer than 27 nodes are blended.
    void fill(const ZoneEntry* e, qint64 c)
    {
        entry = e;
        cell = c;
        const IVector3D& n = e->nodeCounts;
        const qint64 plane = qint64(n.x) * n.y;
        const qint64 i = c % n.x + 1;
        const qint64 j = (c % plane) / n.x + 1;
        const qint64 k = c / plane + 1;
        lower = IVector3D(int(std::max<qint64>(1, i - 1)), int(std::max<qint64>(1, j - 1)),
                          int(std::max<qint64>(1, k - 1)));
        upper = IVector3D(int(std::min<qint64>(n.x, i + 1)), int(std::min<qint64>(n.y, j + 1)),
                          int(std::min<qint64>(n.z, k + 1)));
        valid = lower.z <= upper.z;
        copied = false;
        count = 0;
        if (!valid)
            return;
        // Formulas evaluated where the lines go: the nodes around the cell
        // once here, then read as stored values are.
        copied = true;
        for (int s = 0; s < 4; ++s) {
            values[s] = e->values[s];
            // The box for ensure counts from 0, while lower and upper count from 1. If it gives no
            // array for a slot that has a solution, copied turns false and blendRead reads that
            // slot node by node.
            if (!values[s] && e->lazy[s])
                values[s] = e->lazy[s]->ensure(IVector3D(lower.x - 1, lower.y - 1, lower.z - 1),
                                               IVector3D(upper.x - 1, upper.y - 1, upper.z - 1));
            copied = copied && (!e->solutions[s] || values[s]);
        }
        for (int s = 0; s < 3; ++s)
            present[s] = e->solutions[s] != nullptr;
        if (!copied)
            return;
        const double* hole = e->solutions[3] ? values[3] : nullptr;
        for (qint64 kk = lower.z; kk <= upper.z; ++kk)
            for (qint64 jj = lower.y; jj <= upper.y; ++jj)
                for (qint64 ii = lower.x; ii <= upper.x; ++ii) {
                    const qint64 node = (ii - 1) + (jj - 1) * n.x + (kk - 1) * plane;
                    // Only a hole value of exactly 1.0 marks a field node. Other nodes are skipped
                    // here, so the arrays stay dense and count may be lower than the size of the
                    // range, down to zero.
                    if (hole && hole[node] != 1.0)
                        continue;
                    x[count] = e->x[node];
                    y[count] = e->y[node];
                    z[count] = e->z[node];
                    for (int s = 0; s < 3; ++s)
                        velocity[s][count] = present[s] ? values[s][node] : 0.0;
                    ++count;
                }
        // The four-lane loop reads past count to the next multiple of four, so those lanes must
        // hold defined numbers: with 9 nodes the last group reads lanes 8 to 11.
        for (int q = count; q < kRoom; ++q)
            x[q] = y[q] = z[q] = 0.0;
    }
};

#ifdef ORVEL_TRACER_AVX
// Compiled for AVX while the rest of the build is not, so it may be called only after hasAvx has
// said yes. It writes whole groups of four, which is why squares and weights need kRoom elements
// rather than count. The squares are added in the same order as in the scalar loop, to keep the
// results equal.
__attribute__((target("avx"))) void inverseDistancesAvx(const SStencil& stencil, const double point[3],
                                                         double* squares, double* weights)
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d px = _mm256_set1_pd(point[0]);
    const __m256d py = _mm256_set1_pd(point[1]);
    const __m256d pz = _mm256_set1_pd(point[2]);
    for (int q = 0; q < stencil.count; q += 4) {
        const __m256d dx = _mm256_sub_pd(px, _mm256_loadu_pd(stencil.x + q));
        const __m256d dy = _mm256_sub_pd(py, _mm256_loadu_pd(stencil.y + q));
        const __m256d dz = _mm256_sub_pd(pz, _mm256_loadu_pd(stencil.z + q));
        const __m256d square =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
        _mm256_storeu_pd(squares + q, square);
        _mm256_storeu_pd(weights + q, _mm256_div_pd(one, _mm256_sqrt_pd(square)));
    }
}

// The processor is asked once. The initialisation of a local static is thread-safe, so several
// pool threads may arrive here first.
bool hasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

// The squared distances from the point to the stencil's nodes and their
// inverse square roots, for its nodes rounded up to four: every operation
// rounded as the scalar one is, several lanes at a time.
void inverseDistances(const SStencil& stencil, const double point[3], double* squares, double* weights)
{
#ifdef ORVEL_TRACER_AVX
    if (hasAvx()) {
        inverseDistancesAvx(stencil, point, squares, weights);
        return;
    }
#endif
    for (int q = 0; q < stencil.count; ++q) {
        const double dx = point[0] - stencil.x[q];
        const double dy = point[1] - stencil.y[q];
        const double dz = point[2] - stencil.z[q];
        squares[q] = dx * dx + dy * dy + dz * dz;
    }
#ifdef __SSE2__
    // With an odd count the last pair reads one square past the nodes, which blendCopied has set
    // to 1.0, and writes one weight there that nobody reads. With 27 nodes that is lane 27.
    const __m128d one = _mm_set1_pd(1.0);
    for (int q = 0; q < stencil.count; q += 2)
        _mm_storeu_pd(weights + q, _mm_div_pd(one, _mm_sqrt_pd(_mm_loadu_pd(squares + q))));
#else
    for (int q = 0; q < stencil.count; ++q)
        weights[q] = 1.0 / std::sqrt(squares[q]);
#endif
}

// The inverse-distance blend of the stencil's nodes at the point, the
// outputs zero on entry; false when every node is blanked.
bool blendCopied(const SStencil& stencil, const double point[3], double* const out[3])
{
    double squares[SStencil::kRoom];
    double weights[SStencil::kRoom];
    // The padding lanes: some distance, never read.
    for (int q = stencil.count; q < SStencil::kRoom; ++q)
        squares[q] = 1.0;
    inverseDistances(stencil, point, squares, weights);
    // A node the point lies on gives its values.
    for (int q = 0; q < stencil.count; ++q)
        if (squares[q] <= 0.0) {
            // This node's weight is 1 / 0, and the blend below would divide infinity by infinity,
            // so the node's own values are returned before the weights are used.
            for (int s = 0; s < 3; ++s)
                if (stencil.present[s])
                    *out[s] = stencil.velocity[s][q];
            return true;
        }
    double sums[3] = {0.0, 0.0, 0.0};
    double weightSum = 0.0;
    // Nearer nodes count for more: values 10 at distance 1 and 2 at distance 3 have weights 1 and
    // 1/3, and give (10 + 2/3) / (4/3) = 8. One weight sum serves all components, since each
    // copied node carries every present component.
    for (int q = 0; q < stencil.count; ++q) {
        const double weight = weights[q];
        for (int s = 0; s < 3; ++s)
            if (stencil.present[s])
                sums[s] += weight * stencil.velocity[s][q];
        weightSum += weight;
    }
    const bool any = stencil.present[0] || stencil.present[1] || stencil.present[2];
    // With every node blanked the sum is zero, and returning here avoids 0 / 0. The outputs then
    // keep the zeros set by blendStencil.
    if (!any || weightSum <= 0.0)
        return false;
    if (weightSum > 0.0)
        for (int s = 0; s < 3; ++s)
            if (stencil.present[s])
                *out[s] = sums[s] / weightSum;
    return true;
}

// The blend reading the solutions where the stencil could not copy them.
bool blendRead(const SStencil& stencil, const double point[3], double* const out[3])
{
    const ZoneEntry* entry = stencil.entry;
    const IVector3D& n = entry->nodeCounts;
    const qint64 plane = qint64(n.x) * n.y;
    // Slots that do have an array are still read from it, by node number. Only the others go
    // through getScalar, which takes indices counted from 1.
    auto value = [&](int s, qint64 node, qint64 ii, qint64 jj, qint64 kk) {
        return stencil.values[s] ? stencil.values[s][node] : entry->solutions[s]->getScalar(ii, jj, kk);
    };
    // Visits the nodes in the same order and with the same weights as the copied form, so which of
    // the two runs changes the cost and not the kind of result.
    double sums[3] = {0.0, 0.0, 0.0};
    double weightSums[3] = {0.0, 0.0, 0.0};
    for (qint64 kk = stencil.lower.z; kk <= stencil.upper.z; ++kk)
        for (qint64 jj = stencil.lower.y; jj <= stencil.upper.y; ++jj)
            for (qint64 ii = stencil.lower.x; ii <= stencil.upper.x; ++ii) {
                const qint64 node = (ii - 1) + (jj - 1) * n.x + (kk - 1) * plane;
                if (entry->solutions[3] && value(3, node, ii, jj, kk) != 1.0)
                    continue;
                const double dx = point[0] - entry->x[node];
                const double dy = point[1] - entry->y[node];
                const double dz = point[2] - entry->z[node];
                const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (d <= 0.0) {
                    for (int s = 0; s < 3; ++s)
                        if (entry->solutions[s])
                            *out[s] = value(s, node, ii, jj, kk);
                    return true;
                }
                const double weight = 1.0 / d;
                for (int s = 0; s < 3; ++s)
                    if (entry->solutions[s]) {
                        sums[s] += weight * value(s, node, ii, jj, kk);
                        weightSums[s] += weight;
                    }
            }
    if (weightSums[0] <= 0.0 && weightSums[1] <= 0.0 && weightSums[2] <= 0.0)
        return false;
    for (int s = 0; s < 3; ++s)
        if (weightSums[s] > 0.0)
            *out[s] = sums[s] / weightSums[s];
    return true;
}

// The velocity at a point of the stencil's cell; zero and false when no
// field node is around it.
bool blendStencil(const SStencil& stencil, double x, double y, double z, double* u, double* v, double* w)
{
    double* const out[3] = {u, v, w};
    *u = *v = *w = 0.0;
    if (!stencil.valid)
        return false;
    const double point[3] = {x, y, z};
    return stencil.copied ? blendCopied(stencil, point, out) : blendRead(stencil, point, out);
}

// The kind is asked of the concrete grid, not of the object in hand. A null grid, or one without a
// concrete grid, counts as not unstructured.
bool isUnstructuredGrid(IGrid* grid)
{
    IGrid* concrete = grid ? grid->getConcreteGrid() : nullptr;
    return concrete && concrete->getGridKind() == 2;
}

// The search state of one structured integration.
struct StructuredTracer
{
    // Everything a failed step has to undo. integrateSeed copies this before a step and puts it
    // back before a retry. A cell of -1 means not located, the strides are the node-number steps
    // in I, J and K, and the local coordinates lie between -1 and 1 inside the cell.
    struct State
    {
        CItem* zone = nullptr;
        qint64 zoneId = -1;
        const ZoneEntry* entry = nullptr;
        qint64 cell = -1;
        qint64 strides[3] = {1, 0, 0};
        double local[3] = {0.0, 0.0, 0.0};
    };

    StructuredTracer(const CStreamlineTracer::StructuredContext& c) : context(c) {}

    // Only a zone with two nodes in every direction has cells with eight corners. In a flat zone
    // locateInCell gives up at once and points are found by the hit test.
    bool fullZone() const
    {
        const IVector3D& n = state.entry->nodeCounts;
        return n.x >= 2 && n.y >= 2 && n.z >= 2;
    }

    void setStrides()
    {
        const IVector3D& n = state.entry->nodeCounts;
        state.strides[0] = 1;
        state.strides[1] = n.x;
        state.strides[2] = n.x * n.y;
    }

    // One blanked corner rules the whole cell out, and the point then goes to the hit test.
    // Without a hole solution every cell passes. The strides must already be those of the current
    // entry.
    bool cellCornersAreFieldPoints(qint64 c) const
    {
        const ZoneEntry* e = state.entry;
        if (!e->solutions[3])
            return true;
        const qint64* s = state.strides;
        const IVector3D& n = e->nodeCounts;
        const qint64 i = c % n.x;
        const qint64 j = (c % s[2]) / n.x;
        const qint64 k = c / s[2];
        for (int dk = 0; dk < 2; ++dk)
            for (int dj = 0; dj < 2; ++dj)
                for (int di = 0; di < 2; ++di) {
                    const qint64 node = c + di + dj * s[1] + dk * s[2];
                    if (nodeValue(e, 3, node, i + di + 1, j + dj + 1, k + dk + 1) != 1.0)
                        return false;
                }
        return true;
    }

    // The corners go round the lower K face and then round the upper one, the order the
    // hexahedron's corners are set in. With strides 1, 10 and 50, cell 0 has the nodes 0, 1, 11,
    // 10, 50, 51, 61 and 60.
    void loadCellCorners(qint64 c)
    {
        const qint64* s = state.strides;
        const qint64 offsets[8] = {c,        c + 1,        c + 1 + s[1],        c + s[1],
                                   c + s[2], c + 1 + s[2], c + 1 + s[1] + s[2], c + s[1] + s[2]};
        double corners[8][3];
        for (int q = 0; q < 8; ++q) {
            corners[q][0] = state.entry->x[offsets[q]];
            corners[q][1] = state.entry->y[offsets[q]];
            corners[q][2] = state.entry->z[offsets[q]];
        }
        hex.setCorners(corners);
    }

    // Solves for the point's local coordinates in the current cell and tells whether it lies
    // inside. After a failure the coordinates still matter: relocatePoint reads from them through
    // which side the point left.
    bool locateInCell(const DVector3D& p)
    {
        if (!state.entry || !state.zone || state.cell < 0 || !fullZone())
            return false;
        // The cached pair tells which cell the hexahedron's corners belong to. It is not part of
        // State, so when a retry restores an earlier cell this comparison notices and the corners
        // are loaded again.
        if (!(cachedZone == state.zone && cachedCell == state.cell)) {
            if (!cellCornersAreFieldPoints(state.cell))
                return false;
            loadCellCorners(state.cell);
            cachedZone = state.zone;
            cachedCell = state.cell;
            state.local[0] = state.local[1] = state.local[2] = 0.0;
        }
        const double point[3] = {p.x, p.y, p.z};
        double weights[8];
        return hex.invert(point, weights, state.local[0], state.local[1], state.local[2]);
    }

    // Other pool threads trace through the same simulation, so the hit test runs under the lock.
    // The found cell arrives in state.cell and the zone is null when nothing is hit.
    void hitTest(const DVector3D& p, CItem* hint)
    {
        CHitTestLock lock;
        state.zone = context.simulation->zoneHitTest(kHitRadius, p.x, p.y, p.z, hint, state.cell, context.timeCode);
    }

    // Searches from near to far: the current cell, then the neighbour the point moved towards,
    // then the hit test over the simulation. With globalRelocation set the first two are skipped.
    // There is no return value, so callers must ask located() afterwards.
    void relocatePoint(const DVector3D& p)
    {
        if (!globalRelocation) {
            if (locateInCell(p))
                return;
            if (state.entry && state.zone && state.cell >= 0 && fullZone()) {
                const IVector3D& n = state.entry->nodeCounts;
                qint64 d[3];
                // Each local coordinate beyond 1 or -1 moves one cell that way: (1.3, 0.2, -1.1)
                // gives (1, 0, -1), a diagonal neighbour.
                for (int a = 0; a < 3; ++a)
                    d[a] = state.local[a] > 1.0 ? 1 : (state.local[a] < -1.0 ? -1 : 0);
                const qint64 i = state.cell % n.x + d[0];
                const qint64 j = (state.cell % state.strides[2]) / n.x + d[1];
                const qint64 k = state.cell / state.strides[2] + d[2];
                // The last cell in a direction starts at node n - 2, so ten nodes allow cells 0 to
                // 8. A move out of the zone, or no move at all, is left to the hit test, which can
                // also find another zone.
                if ((d[0] || d[1] || d[2]) && i >= 0 && i <= n.x - 2 && j >= 0 && j <= n.y - 2 && k >= 0
                    && k <= n.z - 2) {
                    state.cell = i + j * state.strides[1] + k * state.strides[2];
                    cachedZone = nullptr;
                    cachedCell = -1;
                    if (locateInCell(p))
                        return;
                }
            }
        }
        hitTest(p, state.zone);
        // The entry and the strides belong to one zone and are renewed when the zone changes. A
        // zone whose data could not be loaded has no entry, so located() turns false and the step
        // fails there.
        if (state.zone && (state.zone->getItemId() != state.zoneId || !state.entry)) {
            state.entry = CStreamlineTracer::findZoneEntry(context, state.zone);
            state.zoneId = state.zone->getItemId();
            if (state.entry)
                setStrides();
        }
    }

    bool located() const { return state.zone && state.cell >= 0 && state.entry; }

    bool sample(const DVector3D& p, DVector3D& velocity)
    {
        if (!state.entry || state.cell < 0) {
            velocity = DVector3D(0.0, 0.0, 0.0);
            return false;
        }
        // Samples in the same cell share one copy of the surrounding nodes. Comparing entry and
        // cell here also covers a state restored after a failed step, so no caller has to
        // invalidate the stencil.
        if (stencil.entry != state.entry || stencil.cell != state.cell)
            stencil.fill(state.entry, state.cell);
        return blendStencil(stencil, p.x, p.y, p.z, &velocity.x, &velocity.y, &velocity.z);
    }

    // The time step at the current cell, or false when the line must end.
    bool timeStep(const DVector3D& k1, bool forward, double& dt)
    {
        const ZoneEntry* e = state.entry;
        const IVector3D& n = e->nodeCounts;
        const qint64 c = state.cell;
        const qint64 last = n.x * n.y * n.z;
        const DVector3D origin = nodeOf(e, c);
        auto edge = [&](int axis) {
            const qint64 other = c + state.strides[axis];
            const qint64 count = axis == 0 ? n.x : (axis == 1 ? n.y : n.z);
            // A direction with one node has no edge, and the next node must not lie past the end
            // of the arrays. The zero vector makes the determinant zero and leads to the fallback
            // below.
            if (count < 2 || other >= last)
                return DVector3D(0, 0, 0);
            return nodeOf(e, other) - origin;
        };
        const DVector3D ei = edge(0);
        const DVector3D ej = edge(1);
        const DVector3D ek = edge(2);
        // The form by the zone's shape: the edges, the components used.
        DVector3D cols[3];
        int comps[3] = {0, 1, 2};
        int dims = 3;
        if (n.x >= 2 && n.y >= 2 && n.z >= 2) {
            cols[0] = ei;
            cols[1] = ej;
            cols[2] = ek;
        } else {
            // A flat zone: the direction with one node drops out, z first.
            const int drop = n.z == 1 ? 2 : (n.y == 1 ? 1 : (n.x == 1 ? 0 : -1));
            if (drop < 0)
                return false;
            const DVector3D edges[3] = {ei, ej, ek};
            dims = 2;
            for (int a = 0, q = 0; a < 3; ++a)
                if (a != drop) {
                    cols[q] = edges[a];
                    comps[q++] = a;
                }
        }
        const double spc = double(spcSteps);
        double jm[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (int r = 0; r < dims; ++r)
            for (int col = 0; col < dims; ++col)
                jm[r][col] = cols[col][comps[r]];
        double det = dims == 3 ? det3(jm) : jm[0][0] * jm[1][1] - jm[0][1] * jm[1][0];
        double x = 0.0;
        // The edges are nearly dependent, so the velocity cannot be solved for in cell units. The
        // shortest edge over the speed is used instead, capped at 0.0005, with 1e-4 standing in
        // for a zero edge. A zone of 10 x 1 x 1 nodes has a zero J edge: at speed 2 and 5 steps
        // per cell that gives 1e-4 / 10 = 1e-5.
        if (std::fabs(det) < 1e-12) {
            double h = -1.0;
            for (int col = 0; col < dims; ++col) {
                double sum = 0.0;
                for (int r = 0; r < dims; ++r)
                    sum += cols[col][comps[r]] * cols[col][comps[r]];
                const double length = std::sqrt(sum);
                h = h < 0.0 ? length : std::min(h, length);
            }
            const double hp = h > 0.0 ? h : 1e-4;
            const double speed = k1.length();
            if (speed == 0.0)
                return false;
            x = std::min({hmax, 0.0005, hp / (speed * spc)});
            globalRelocation = true;
        } else {
            const double b[3] = {k1[comps[0]], k1[comps[1]], dims == 3 ? k1[comps[2]] : 0.0};
            double m = 0.0;
            if (dims == 3) {
                // Cramer's rule: with column col replaced by the velocity, the ratio of
                // determinants is the velocity's share along that edge. Only the largest magnitude
                // counts, so no direction is crossed too fast.
                for (int col = 0; col < 3; ++col) {
                    double mm[3][3];
                    for (int r = 0; r < 3; ++r)
                        for (int q = 0; q < 3; ++q)
                            mm[r][q] = q == col ? b[r] : jm[r][q];
                    m = std::max(m, std::fabs(det3(mm) / det));
                }
            } else {
                const double a0 = (b[0] * jm[1][1] - jm[0][1] * b[1]) / det;
                const double a1 = (jm[0][0] * b[1] - b[0] * jm[1][0]) / det;
                m = std::max(std::fabs(a0), std::fabs(a1));
            }
            // A velocity of zero gives no rate to divide by and would never move the point, so the
            // line ends here.
            if (m == 0.0 || !std::isfinite(m))
                return false;
            x = 1.0 / (m * spc);
            // This runs at the start of each step, so the hit test forced by a failed try lasts
            // only for the retries of that step once the line is in a regular cell.
            globalRelocation = false;
        }
        // The floor is applied first and the cap last, so hmax wins when it is the smaller. The
        // sign comes after both, since the limits are meant for the step's size.
        dt = std::min(hmax, std::max(1e-5, x));
        if (!forward)
            dt = -dt;
        return true;
    }

    // Moves the search state to p before sampling, so each stage starts its search from the cell
    // where the one before ended.
    bool stage(const DVector3D& p, DVector3D& k)
    {
        relocatePoint(p);
        return located() && sample(p, k);
    }

    // One Runge-Kutta step with stage weights 1, 2, 2, 1 over 6. The first slope comes from the
    // caller because it does not depend on dt and serves every retry. On success the state is
    // located at pn, ready for the next step. On failure it is left wherever the search stopped,
    // and the caller must restore it.
    bool attempt(const DVector3D& p, const DVector3D& k1, double dt, DVector3D& pn)
    {
        DVector3D k2, k3, k4;
        if (!stage(p + k1 * (dt / 2), k2))
            return false;
        if (!stage(p + k2 * (dt / 2), k3))
            return false;
        if (!stage(p + k3 * dt, k4))
            return false;
        pn = p + (k1 + k2 * 2.0 + k3 * 2.0 + k4) * (dt / 6.0);
        relocatePoint(pn);
        return located();
    }

    // Held by reference, so the context must outlive the tracer.
    const CStreamlineTracer::StructuredContext& context;
    State state;
    // The zone and cell whose corners hex holds now. Null and -1 mean that none are loaded.
    CItem* cachedZone = nullptr;
    qint64 cachedCell = -1;
    TrilinearHex hex;
    // The nodes the samples in the current cell blend.
    SStencil stencil;
    bool globalRelocation = false;
    qint64 spcSteps = 5;
    double hmax = 0.01;
};

// The per-integration state of one unstructured integration.
struct UnstructuredTracer
{
    // The search tree is dereferenced here, so it must not be null. integrateSeedUnstructured
    // checks that before it makes a tracer.
    UnstructuredTracer(const CStreamlineTracer::UnstructuredContext& c) : context(c), tree(*c.searchTree) {}
    // The array used for adjacentCells belongs to this tracer, is reused from sample to sample and
    // ends with the line.
    ~UnstructuredTracer() { delete[] adjacent; }

    // Works only in the caller's scratch objects, so trying candidates leaves the current cell's
    // corners and weights as they are until one of them is accepted.
    bool testCell(qint64 c, const double p[3], double w[8], qint64 nodes[8], TrilinearHex& h) const
    {
        if (!tree.cellCorners(c, nodes))
            return false;
        double corners[8][3];
        for (int q = 0; q < 8; ++q)
            tree.nodePoint(nodes[q], corners[q]);
        h.setCorners(corners);
        double xi = 0.0, eta = 0.0, zeta = 0.0;
        return h.invert(p, w, xi, eta, zeta);
    }

    // Changes the corners, the hexahedron, the cell and the weights together. sample multiplies
    // weights by values at corners, so the two must always come from the same cell.
    bool makeCurrent(qint64 c, const double p[3])
    {
        if (!tree.cellCorners(c, corners))
            return false;
        double points[8][3];
        for (int q = 0; q < 8; ++q)
            tree.nodePoint(corners[q], points[q]);
        hex.setCorners(points);
        cell = c;
        local[0] = local[1] = local[2] = 0.0;
        // The result is not looked at: the callers have just had testCell accept this cell for the
        // same point, starting from the same zero coordinates. The call is made for its weights.
        hex.invert(p, weights, local[0], local[1], local[2]);
        return true;
    }

    // The hierarchy only proposes candidates and testCell decides. The first cell that holds the
    // point wins, so on a shared face the order of the candidates settles which cell is taken.
    bool locate(const double p[3])
    {
        double w[8];
        qint64 nodes[8];
        TrilinearHex scratch;
        tree.hierarchy.findCandidates(p, candidates);
        for (qint64 c : qAsConst(candidates))
            if (testCell(c, p, w, nodes, scratch))
                return makeCurrent(c, p);
        return false;
    }

    // Widens the search step by step: the current cell, the cells next to it, then candidates from
    // the whole hierarchy. False means that no cell was found for the point, and the line ends
    // there. In every successful case the weights and corners already belong to this point when
    // the sum below is formed.
    bool sample(const DVector3D& point, DVector3D& velocity)
    {
        const double p[3] = {point.x, point.y, point.z};
        if (!hex.invert(p, weights, local[0], local[1], local[2])) {
            double w[8];
            qint64 nodes[8];
            TrilinearHex scratch;
            qint64 found = -1;
            const qint64 count = tree.adjacentCells(cell, adjacent, capacity);
            for (qint64 q = 0; q < count && found < 0; ++q)
                if (adjacent[q] >= 0 && testCell(adjacent[q], p, w, nodes, scratch))
                    found = adjacent[q];
            if (found < 0) {
                tree.hierarchy.findCandidates(p, candidates);
                for (qint64 c : qAsConst(candidates))
                    if (testCell(c, p, w, nodes, scratch)) {
                        found = c;
                        break;
                    }
            }
            if (found < 0 || !makeCurrent(found, p))
                return false;
        }
        // The velocity is the trilinear blend of the cell's eight corners, so at the centre each
        // corner counts 1/8. The three solutions must exist, which integrateSeedUnstructured
        // checks first.
        double v[3] = {0.0, 0.0, 0.0};
        for (int s = 0; s < 3; ++s)
            for (int q = 0; q < 8; ++q)
                v[s] += weights[q] * context.velocity[s]->getScalar(corners[q]);
        velocity = DVector3D(v[0], v[1], v[2]);
        return true;
    }

    // The diagonal of the cell's axis-aligned box serves as its size when the step is chosen:
    // sides 3, 4 and 12 give 13. A cell must have been located before.
    double cellDiagonal() const
    {
        const CellBox& box = tree.cellBoxes[int(cell)];
        const double dx = box.max[0] - box.min[0];
        const double dy = box.max[1] - box.min[1];
        const double dz = box.max[2] - box.min[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    const CStreamlineTracer::UnstructuredContext& context;
    const UnstructuredSearchTree& tree;
    qint64 cell = -1;
    TrilinearHex hex;
    qint64 corners[8] = {};
    double local[3] = {0.0, 0.0, 0.0};
    double weights[8] = {};
    QVector<qint64> candidates;
    qint64* adjacent = nullptr;
    qint64 capacity = 0;
};

} // namespace

// What one run hands to its tracing calls. unstructuredRun tells which of the two contexts is in
// use. Pool tasks keep a pointer to this object, so it must stay alive and unchanged until the
// last of them is done.
struct CStreamlineTracer::Run
{
    // The tracer's kept context, which outlives the run.
    const StructuredContext* structured = nullptr;
    // Owns the search tree from prepare to finish. A run destroyed without finish deletes the tree
    // along with it.
    UnstructuredContext unstructured;
    bool unstructuredRun = false;
    int direction = 0;
    Settings settings;
};

// The coordinate and value pointers of an entry lead into its grid, its solutions or its own
// vectors, so no tracer may still be using the context.
CStreamlineTracer::StructuredContext::~StructuredContext()
{
    for (ZoneEntry* entry : qAsConst(zoneEntries)) {
        if (!entry)
            continue;
        // Their holds end before the solutions they read go.
        for (auto& lazy : entry->lazy)
            lazy.reset();
        for (IStructredSolution* solution : entry->solutions)
            if (solution)
                solution->Dispose();
        if (entry->grid)
            entry->grid->Dispose();
        delete entry;
    }
    zoneEntries.clear();
}

CStreamlineTracer::UnstructuredContext::~UnstructuredContext()
{
    for (ISolution* solution : velocity)
        if (solution)
            solution->Dispose();
    // After finish has taken the tree back this pointer is null, and the delete does nothing.
    delete searchTree;
}

// The build task works on the tree through a plain pointer. Without the wait the tree could be
// destroyed while a pool thread is still filling it.
CStreamlineTracer::~CStreamlineTracer()
{
    waitForTree();
}

// Loads what tracing needs of a zone: its coordinate arrays and up to four solutions, each with
// the fastest way of reading that it allows. The entry keeps its holds on the grid and the
// solutions until the context is destroyed. Null means no grid or no coordinates, and lines then
// end at that zone.
CStreamlineTracer::StructuredContext::ZoneEntry* CStreamlineTracer::getStructuredZoneEntry(StructuredContext& context,
                                                                                         CItem* zone)
{
    if (!zone)
        return nullptr;
    const qint64 zoneId = zone->getItemId();
    if (ZoneEntry* entry = context.zoneEntries.value(zoneId, nullptr))
        return entry;
    // Pool tasks read the map without a lock, so nothing may be added once the context is frozen.
    if (context.frozen)
        return nullptr;
    IGrid* grid = GridManager()->getGrid(context.simulationId, zoneId, -1, context.timeCode);
    if (!grid)
        return nullptr;
    // Reading one point makes the grid load its coordinates, so the arrays asked for below are
    // there.
    grid->getP(qint64(0));
    auto* entry = new ZoneEntry;
    const double* xyz[3];
    for (int a = 0; a < 3; ++a) {
        xyz[a] = grid->getDoubleVec(Axis_e(a));
        if (!xyz[a]) {
            // A single-precision grid: its coordinates in doubles for the entry.
            const float* values = grid->getFloatVec(Axis_e(a));
            if (values) {
                const qint64 count = grid->getNodeCount();
                entry->converted[a].assign(values, values + count);
                xyz[a] = entry->converted[a].data();
            }
        }
    }
    if (!xyz[0] || !xyz[1] || !xyz[2]) {
        grid->Dispose();
        delete entry;
        return nullptr;
    }
    entry->grid = grid;
    entry->x = xyz[0];
    entry->y = xyz[1];
    entry->z = xyz[2];
    entry->nodeCounts = zone->getDimension();
    const IVector3D& n = entry->nodeCounts;
    for (int s = 0; s < 4; ++s) {
        // resolveVelocity insists on the three components, so in a prepared run only the hole slot
        // can be -1. It then stays empty and no node counts as blanked.
        if (context.variableIds[s] == -1)
            continue;
        ISolution* solution = SolutionManager()->getSolution(context.variableIds[s], context.simulationId, zoneId,
                                                             context.timeCode, kWholeFirst, kWholeLast);
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        if (!structured) {
            if (solution)
                solution->Dispose();
            continue;
        }
        entry->solutions[s] = structured;
        // One read loads the data now, on this thread.
        structured->getScalar(structured->getOffset());
        const double* raw = structured->getDoubleData();
        // The arrays are indexed by the zone's node number, which fits only a solution that starts
        // at the first node and has the zone's dimensions. Any other one keeps no array, and the
        // samples ask it for each node.
        if (structured->getOffset() != kWholeFirst || structured->getDimension() != n)
            continue;
        if (raw) {
            entry->values[s] = raw;
            continue;
        }
        // A formula is evaluated where the lines go, each part once.
        if (auto* computed = dynamic_cast<CSolutionVariable*>(structured)) {
            auto lazy = std::make_unique<CLazyBlockValues>();
            // A formula that cannot be bound, or whose block has another size, falls through to
            // being evaluated for the whole zone.
            if (lazy->bind(computed) && lazy->getDimension() == n) {
                entry->lazy[s] = std::move(lazy);
                continue;
            }
        }
        if (evaluateWholeZone(context, zoneId, s, structured, entry->evaluated[s]))
            entry->values[s] = entry->evaluated[s].data();
    }
    context.zoneEntries.insert(zoneId, entry);
    return entry;
}

// The solution's values at every node of the zone, I fastest: a formula over
// stored values in one pass over the zone, anything else K planes shared
// between threads, each thread reading through a solution of its own (the
// given one on this thread). False, with nothing kept, when memory or a
// thread's solution is lacking: the lines then read the solution itself.
bool CStreamlineTracer::evaluateWholeZone(const StructuredContext& context, qint64 zoneId, int s,
                                          IStructredSolution* solution, std::vector<double>& out)
{
    const IVector3D n = solution->getDimension();
    const qint64 plane = qint64(n.x) * n.y;
    const qint64 count = plane * n.z;
    if (count <= 0)
        return false;
    try {
        out.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A formula over stored values is computed for the whole zone at once.
    if (auto* computed = dynamic_cast<CSolutionVariable*>(solution)) {
        try {
            // When the formula cannot be computed in one pass, or memory runs out on the way, the
            // shared evaluation below still has its turn and overwrites whatever was written.
            if (computed->evaluateBox(out.data()))
                return true;
        } catch (const std::bad_alloc&) {
        }
    }
    // At least one share and at most one per K plane: 8 usable threads and 5 planes give 5 shares.
    const int shares = int(std::max<qint64>(1, std::min<qint64>(CWorkerThreads::usableCount(), n.z)));
    std::vector<IStructredSolution*> readers(size_t(shares), nullptr);
    readers[0] = solution;
    bool complete = true;
    for (int t = 1; t < shares && complete; ++t) {
        ISolution* copy = SolutionManager()->getSolution(context.variableIds[s], context.simulationId, zoneId,
                                                         context.timeCode, kWholeFirst, kWholeLast);
        readers[size_t(t)] = dynamic_cast<IStructredSolution*>(copy);
        // The failed cast has lost the pointer, so the solution is released through copy. One
        // missing reader stops the whole evaluation, since its planes would stay unfilled.
        if (!readers[size_t(t)]) {
            if (copy)
                copy->Dispose();
            complete = false;
        }
    }
    auto evaluate = [&](int t) {
        IStructredSolution* reader = readers[size_t(t)];
        double* values = out.data();
        // The bounds of neighbouring shares meet without gap or overlap: 10 planes in 4 shares
        // start at 0, 2, 5 and 7. The threads therefore write separate parts of the array and need
        // no lock.
        for (qint64 k = n.z * t / shares; k < n.z * (t + 1) / shares; ++k)
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 i = 0; i < n.x; ++i)
                    values[k * plane + j * n.x + i] = reader->getScalar(i + 1, j + 1, k + 1);
    };
    try {
        if (complete)
            CWorkerThreads::run(shares, evaluate);
    } catch (const std::bad_alloc&) {
        complete = false;
    }
    // Starts at 1 because reader 0 is the caller's own solution, which the zone's entry goes on
    // using.
    for (int t = 1; t < shares; ++t)
        if (readers[size_t(t)])
            readers[size_t(t)]->Dispose();
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    if (!complete)
        std::vector<double>().swap(out);
    return complete;
}

// The lookup for use while tracing: it never loads anything, and a zone without an entry gives
// null.
const CStreamlineTracer::StructuredContext::ZoneEntry* CStreamlineTracer::findZoneEntry(
    const StructuredContext& context, CItem* zone)
{
    return zone ? context.zoneEntries.value(zone->getItemId(), nullptr) : nullptr;
}

// One velocity without a tracer. The stencil is filled anew on each call, so many samples in one
// cell are cheaper through StructuredTracer::sample.
bool CStreamlineTracer::interpolateVelocities(double x, double y, double z, const StructuredContext::ZoneEntry* entry,
                                              qint64 cell, double* u, double* v, double* w)
{
    *u = *v = *w = 0.0;
    if (!entry || cell < 0)
        return false;
    SStencil stencil;
    stencil.fill(entry, cell);
    return blendStencil(stencil, x, y, z, u, v, w);
}

// Follows one half-line from the seed. It ends when no cell is found, the velocity vanishes, all
// retries of a step fail or the step limit is reached, and the points gathered so far are kept. A
// seed outside every loaded zone gives an empty line.
CStreamlineTracer::Line CStreamlineTracer::integrateSeed(qint64 seedId, DVector3D seed, bool forward,
                                                         const StructuredContext& context, const Settings& settings)
{
    Q_UNUSED(seedId);
    Line line;
    if (!context.simulation)
        return line;
    StructuredTracer tracer(context);
    tracer.spcSteps = atLeastOne(settings.stepsPerCell);
    const qint64 maxSteps = atLeastOne(settings.maxSteps);
    // Finer stepping lowers the cap as well: 5 steps per cell give 0.01, 20 give 0.0025.
    tracer.hmax = 0.05 / double(tracer.spcSteps);
    tracer.state.cell = -1;
    tracer.hitTest(seed, nullptr);
    // hitTest sets only the zone and the cell, so the entry and the zone's id are filled in here,
    // and the strides after the seed is known to be located.
    tracer.state.entry = findZoneEntry(context, tracer.state.zone);
    tracer.state.zoneId = tracer.state.zone ? tracer.state.zone->getItemId() : -1;
    if (!tracer.located())
        return line;
    tracer.setStrides();
    DVector3D p = seed;
    qint64 steps = 0;
    // A point is stored at the start of the pass that leaves it, so the line has at most maxSteps
    // points: a limit of 3 gives the seed and two more.
    while (tracer.located() && steps < maxSteps) {
        line.append(SStreamlinePoint{p, tracer.state.zoneId, tracer.state.cell});
        DVector3D k1;
        if (!tracer.sample(p, k1))
            break;
        double dt = 0.0;
        if (!tracer.timeStep(k1, forward, dt))
            break;
        const StructuredTracer::State saved = tracer.state;
        bool done = false;
        DVector3D pn;
        // At most seven tries, each with half the step of the one before: 0.01, 0.005 and so on
        // down to 0.01 / 64. A step that jumps out of the grid can thus still succeed closer to
        // the boundary.
        for (int attempt = 0; attempt < 7; ++attempt) {
            if (attempt > 0) {
                if (std::fabs(dt / 2) < 1e-8)
                    break;
                dt /= 2;
            }
            if (tracer.attempt(p, k1, dt, pn)) {
                done = true;
                break;
            }
            // The failed try may have moved on to another zone or cell. The retry must start where
            // k1 was sampled, and it uses the hit test in place of the walk from cell to cell.
            tracer.state = saved;
            tracer.globalRelocation = true;
        }
        if (!done)
            break;
        ++steps;
        p = pn;
    }
    return line;
}

// Follows one half-line through the single grid of the search tree. Unlike the structured form it
// does not retry with smaller steps: the first stage that finds no cell ends the line at the last
// accepted point.
CStreamlineTracer::Line CStreamlineTracer::integrateSeedUnstructured(DVector3D seed, bool forward,
                                                                     const UnstructuredContext& context,
                                                                     const Settings& settings)
{
    Line line;
    if (!context.searchTree || !context.searchTree->grid || !context.velocity[0] || !context.velocity[1]
        || !context.velocity[2])
        return line;
    UnstructuredTracer tracer(context);
    const double start[3] = {seed.x, seed.y, seed.z};
    if (!tracer.locate(start))
        return line;
    const qint64 spc = atLeastOne(settings.stepsPerCell);
    const qint64 maxSteps = atLeastOne(settings.maxSteps);
    const double hmax = 0.05 / double(spc);
    const qint64 itemId = context.searchTree->itemId;
    DVector3D p = seed;
    DVector3D k1;
    bool haveK1 = false;
    for (qint64 steps = 0;;) {
        line.append(SStreamlinePoint{p, itemId, tracer.cell});
        // The velocity at a point reached by a step was sampled with it.
        if (!haveK1 && !tracer.sample(p, k1))
            break;
        const double speed = k1.length();
        // The speed is a divisor in the next line, so a point at rest must end the line first.
        if (speed < 1e-30)
            break;
        // The time to cross the cell's diagonal, divided by the steps per cell: a diagonal of 0.02
        // at speed 4 with 5 steps gives 0.001. The lower limit keeps tiny cells from stalling the
        // line, and hmax has the last word.
        double dt = std::min(hmax, std::max(1e-8, tracer.cellDiagonal() / speed / double(spc)));
        if (!forward)
            dt = -dt;
        DVector3D k2, k3, k4, kn;
        if (!tracer.sample(p + k1 * (dt / 2), k2) || !tracer.sample(p + k2 * (dt / 2), k3)
            || !tracer.sample(p + k3 * dt, k4))
            break;
        const DVector3D pn = p + (k1 + k2 * 2.0 + k3 * 2.0 + k4) * (dt / 6.0);
        // Sampling the new point also makes its cell the current one, so the point is stored with
        // the right cell. The value becomes the next k1, which leaves four samples per step after
        // the first.
        if (!tracer.sample(pn, kn))
            break;
        p = pn;
        k1 = kn;
        haveK1 = true;
        if (++steps >= maxSteps)
            break;
    }
    return line;
}

// Both halves start at the seed, so the backward one is reversed and the forward one loses its
// first point: {s, b1, b2} and {s, f1} give {b2, b1, s, f1}. The line then runs in the direction
// of the flow.
CStreamlineTracer::Line CStreamlineTracer::joinHalves(const Line& backward, const Line& forward)
{
    Line line;
    // An empty forward half would otherwise subtract one from the size to reserve.
    line.reserve(backward.size() + std::max(0, forward.size() - 1));
    for (int q = backward.size() - 1; q >= 0; --q)
        line.append(backward[q]);
    for (int q = 1; q < forward.size(); ++q)
        line.append(forward[q]);
    return line;
}

// Looks for each component under its names in order and takes the first that exists at the nodes.
// All three are required. On false the ids may be partly filled and must not be used.
bool CStreamlineTracer::resolveVelocity(qint64 simulationId, IVector4D& ids)
{
    static const char* const kNames[3][3] = {{"U", "U[Q]", "u@meanflow; velocity"},
                                             {"V", "V[Q]", "v@meanflow"},
                                             {"W", "W[Q]", "w@meanflow"}};
    ids = IVector4D(-1, -1, -1, -1);
    for (int s = 0; s < 3; ++s) {
        for (const char* name : kNames[s]) {
            ids[s] = VariableManager()->searchVariable(simulationId, QString::fromUtf8(name), POSITION_NODES);
            if (ids[s] != -1)
                break;
        }
        if (ids[s] == -1)
            return false;
    }
    // Blanking is optional: first a variable of that name, then the simulation's own hole
    // variable, and if neither exists the id stays -1 and the result is still true.
    ids[3] = VariableManager()->searchVariable(simulationId, QStringLiteral("Hole"), POSITION_NODES);
    if (ids[3] == -1) {
        if (IVariable* hole = VariableManager()->getHoleVariable(simulationId, POSITION_NODES))
            ids[3] = hole->getId();
    }
    return true;
}

// One unstructured grid among the items is enough to make the whole run unstructured. Each grid is
// released before the next is fetched or the loop is left.
bool CStreamlineTracer::isUnstructuredSimulation(ISimulation* simulation, qint64 simulationId)
{
    const QVector<CItem*> items = simulation->getItemList(-1);
    for (CItem* item : items) {
        IGrid* grid = GridManager()->getGrid(simulationId, item->getItemId(), -1, -1.0);
        const bool unstructured = isUnstructuredGrid(grid);
        if (grid)
            grid->Dispose();
        if (unstructured)
            return true;
    }
    return false;
}

// A structured grid is enough by itself, whereas an unstructured one must have cells. Items
// without a grid are passed over.
bool CStreamlineTracer::hasUsableGrid(ISimulation* simulation, qint64 simulationId)
{
    const QVector<CItem*> items = simulation->getItemList(-1);
    for (CItem* item : items) {
        IGrid* grid = GridManager()->getGrid(simulationId, item->getItemId(), -1, -1.0);
        if (!grid)
            continue;
        const bool usable = !isUnstructuredGrid(grid) || grid->getCellCount() > 0;
        grid->Dispose();
        if (usable)
            return true;
    }
    return false;
}

// Takes the first unstructured grid in item order and looks no further, so a tree covers one item.
// That grid is not released here, because the tree goes on using it.
bool CStreamlineTracer::findUnstructuredGrid(UnstructuredSearchTree* tree, ISimulation* simulation,
                                             qint64 simulationId)
{
    const QVector<CItem*> items = simulation->getItemList(-1);
    for (CItem* item : items) {
        IGrid* grid = GridManager()->getGrid(simulationId, item->getItemId(), -1, -1.0);
        if (!grid)
            continue;
        if (!isUnstructuredGrid(grid)) {
            grid->Dispose();
            continue;
        }
        if (!grid->isInitialized())
            grid->initializeGrid();
        tree->setGrid(grid, item->getItemId());
        return tree->itemId != -1;
    }
    return false;
}

namespace {

// The background build of a search tree. The fields are published by the
// constructor's last store and read after the first load of run(): the
// pool hands the task over through Qt's own locks, which order nothing for
// the thread sanitizer.
class CTreeBuildTask : public QRunnable
{
public:
    CTreeBuildTask(UnstructuredSearchTree* tree, std::shared_ptr<CStreamlineTracer::SBuild> build)
        : m_pTree(tree), m_build(std::move(build))
    {
        m_bPublished.store(true, std::memory_order_release);
    }
    void run() override
    {
        if (!m_bPublished.load(std::memory_order_acquire))
            return;
        // Nothing may leave a pool thread: a build that throws is noted, and
        // the waiting thread drops its tree and builds again itself.
        bool failed = false;
        try {
            m_pTree->build();
        } catch (...) {
            failed = true;
        }
        // done is set under the mutex that the waiting thread checks it with, so the wake-up
        // cannot be missed. It is set after a failed build too, or waitForTree would never return.
        std::lock_guard<std::mutex> lock(m_build->mutex);
        m_build->failed = failed;
        m_build->done = true;
        m_build->finished.notify_all();
    }

private:
    // A plain pointer, so the tracer must wait for the build before it drops the tree. The build's
    // record is shared and lives as long as either side needs it.
    UnstructuredSearchTree* m_pTree;
    std::shared_ptr<CStreamlineTracer::SBuild> m_build;
    std::atomic<bool> m_bPublished{false};
};

// What the tasks of one run share: their results and the count of those
// still running, under one std::mutex.
struct SBatch
{
    std::mutex mutex;
    std::condition_variable finished;
    int pending = 0;
    // Sized before the tasks start, with one slot per seed, so the results keep the seeds' order
    // whichever task ends first.
    std::vector<CStreamlineTracer::Line> lines;
    // The first exception a task threw, rethrown by the waiting thread.
    std::exception_ptr failure;
};

class CTraceTask : public QRunnable
{
public:
    CTraceTask(const CStreamlineTracer::Run* run, DVector3D seed, int index, SBatch* batch)
        : m_pRun(run), m_seed(seed), m_nIndex(index), m_pBatch(batch)
    {
        m_bPublished.store(true, std::memory_order_release);
    }
    void run() override
    {
        if (!m_bPublished.load(std::memory_order_acquire))
            return;
        // Nothing may leave a pool thread, and every task must count down.
        CStreamlineTracer::Line line;
        std::exception_ptr failure;
        try {
            line = CStreamlineTracer::traceTask(m_pRun, m_seed);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m_pBatch->mutex);
        // After an exception the line is empty, and the slot and the count are still dealt with,
        // so the waiting thread always comes to an end.
        m_pBatch->lines[size_t(m_nIndex)] = std::move(line);
        if (failure && !m_pBatch->failure)
            m_pBatch->failure = failure;
        // The batch lives on the waiting thread's stack. Notifying with the mutex held keeps that
        // thread from going on, and the batch from vanishing, before notify_all has returned.
        if (--m_pBatch->pending == 0)
            m_pBatch->finished.notify_all();
    }

private:
    const CStreamlineTracer::Run* m_pRun;
    DVector3D m_seed;
    int m_nIndex;
    SBatch* m_pBatch;
    std::atomic<bool> m_bPublished{false};
};

} // namespace

// Starts the build on a pool thread and returns at once. m_tree is set while the tree is still
// being filled, so waitForTree must come before anything reads it. An existing tree is left alone
// whatever simulation it is for; ensureUnstructuredTree makes that check.
void CStreamlineTracer::prebuildUnstructuredTree(qint64 simulationId)
{
    if (m_tree)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    auto tree = std::make_unique<UnstructuredSearchTree>();
    if (findUnstructuredGrid(tree.get(), simulation, simulationId) && tree->cellCount() > 0) {
        m_tree = std::move(tree);
        // Each build has a new record with done false before the task starts, so a wait cannot be
        // satisfied by an earlier build.
        m_build = std::make_shared<SBuild>();
        m_build->done = false;
        QThreadPool::globalInstance()->start(new CTreeBuildTask(m_tree.get(), m_build));
    }
}

// Returns at once when no build is running. A failed build leaves a half-filled tree, which is
// dropped here, and the flag is cleared so that a later tree is not dropped for the same failure.
void CStreamlineTracer::waitForTree()
{
    std::unique_lock<std::mutex> lock(m_build->mutex);
    m_build->finished.wait(lock, [this] { return m_build->done; });
    if (m_build->failed) {
        m_build->failed = false;
        m_tree.reset();
    }
}

// Leaves a complete tree for the simulation's present grid in m_tree. It waits for a running
// build, drops a tree that no longer fits, builds in the background if there is none, and as a
// last resort builds on this thread, where an exception reaches the caller.
bool CStreamlineTracer::ensureUnstructuredTree(qint64 simulationId)
{
    waitForTree();
    if (m_tree) {
        ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        if (!simulation)
            return false;
        UnstructuredSearchTree scratch;
        const bool found = findUnstructuredGrid(&scratch, simulation, simulationId);
        // The item's id alone would not notice a grid that was replaced, so the concrete grids are
        // compared too.
        if (!found || scratch.itemId != m_tree->itemId || !scratch.grid || !m_tree->grid
            || scratch.grid->getConcreteGrid() != m_tree->grid->getConcreteGrid())
            m_tree.reset();
    }
    prebuildUnstructuredTree(simulationId);
    waitForTree();
    if (m_tree) {
        if (!m_tree->cellBoxes.isEmpty())
            return m_tree->grid != nullptr;
        m_tree.reset();
    }
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return false;
    auto tree = std::make_unique<UnstructuredSearchTree>();
    findUnstructuredGrid(tree.get(), simulation, simulationId);
    tree->build();
    if (tree->cellBoxes.isEmpty())
        return false;
    m_tree = std::move(tree);
    return m_tree->grid != nullptr;
}

// Gathers everything the tracing calls need on the calling thread, so that they only have to look
// it up. On false the reason is in failure and nothing has been taken from the tracer for the run.
bool CStreamlineTracer::prepare(Run& run, qint64 simulationId, qint64 viewId, Failure_e& failure)
{
    failure = FAILURE_NONE;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation) {
        failure = FAILURE_NO_SIMULATION;
        return false;
    }
    IVector4D ids;
    if (!resolveVelocity(simulationId, ids)) {
        failure = FAILURE_NO_VELOCITY;
        return false;
    }
    const double timeCode = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
    run.unstructuredRun = isUnstructuredSimulation(simulation, simulationId);
    if (run.unstructuredRun) {
        if (!ensureUnstructuredTree(simulationId)) {
            failure = FAILURE_NO_SEARCH_TREE;
            return false;
        }
        UnstructuredContext& context = run.unstructured;
        context.simulation = simulation;
        context.variableIds = ids;
        context.timeCode = timeCode;
        // The run owns the tree from here on and m_tree is empty. No failure return follows, so
        // after a successful prepare the caller must call finish to keep the tree.
        context.searchTree = m_tree.release();
        context.valid = true;
        const qint64 itemId = context.searchTree->itemId;
        if (itemId != -1) {
            for (int s = 0; s < 3; ++s) {
                // A component without a solution is not an error here; integrateSeedUnstructured
                // then returns empty lines.
                context.velocity[s] =
                    SolutionManager()->getSolution(ids[s], simulationId, itemId, timeCode, kWholeFirst, kWholeLast);
                // One read loads the data now, on this thread.
                if (context.velocity[s])
                    context.velocity[s]->getScalar(0);
            }
        }
        return true;
    }
    // A run with the same simulation, time, variables, solutions and grids reuses the loaded
    // zones, so tracing more seeds at one time step does not load them again.
    if (!m_kept || !(structuredKey(simulation, simulationId, timeCode, ids) == m_keptKey)) {
        // The old values go first: both sets at once may not fit.
        m_kept.reset();
        auto context = std::make_unique<StructuredContext>();
        context->simulation = simulation;
        context->simulationId = simulationId;
        context->timeCode = timeCode;
        context->variableIds = ids;
        const QVector<CItem*> zones = simulation->getItemList(0);
        for (CItem* zone : zones)
            getStructuredZoneEntry(*context, zone);
        context->frozen = true;
        m_kept = std::move(context);
        // Taken after the grids loaded their points, which gives them a new revision.
        m_keptKey = structuredKey(simulation, simulationId, timeCode, ids);
    }
    run.structured = m_kept.get();
    return true;
}

// The time is compared exactly and the zones in their order, so the same zones in another order
// count as a change. A needless reload costs time, while a missed change would trace old values.
bool CStreamlineTracer::SKeptKey::operator==(const SKeptKey& other) const
{
    if (simulation != other.simulation || simulationId != other.simulationId || timeCode != other.timeCode
        || solutionsRevision != other.solutionsRevision || zones.size() != other.zones.size())
        return false;
    for (int s = 0; s < 4; ++s)
        if (variableIds[s] != other.variableIds[s])
            return false;
    for (int z = 0; z < zones.size(); ++z)
        if (zones[z].itemId != other.zones[z].itemId || zones[z].grid != other.zones[z].grid
            || zones[z].pointsRevision != other.zones[z].pointsRevision)
            return false;
    return true;
}

CStreamlineTracer::SKeptKey CStreamlineTracer::structuredKey(ISimulation* simulation, qint64 simulationId,
                                                             double timeCode, const IVector4D& variableIds)
{
    SKeptKey key;
    key.simulation = simulation;
    key.simulationId = simulationId;
    key.timeCode = timeCode;
    key.variableIds = variableIds;
    key.solutionsRevision = SolutionManager()->getRevision();
    const QVector<CItem*> zones = simulation->getItemList(0);
    for (CItem* zone : zones) {
        SKeptZone kept;
        if (!zone) {
            // A null zone still takes its place in the list, so the zones after it are compared
            // with their own counterparts.
            key.zones.append(kept);
            continue;
        }
        kept.itemId = zone->getItemId();
        if (IGrid* grid = GridManager()->getGrid(simulationId, kept.itemId, -1, timeCode)) {
            // Kept only to be compared. The hold on the grid ends two lines further on, so this
            // pointer must not be followed later.
            kept.grid = grid->getConcreteGrid();
            kept.pointsRevision = grid->getPointsRevision();
            grid->Dispose();
        }
        key.zones.append(kept);
    }
    return key;
}

// Gives the tree back for the next run and clears the run's pointer, which would otherwise delete
// it. A structured run has nothing to return, as its context never left the tracer.
void CStreamlineTracer::finish(Run& run)
{
    if (run.unstructuredRun && run.unstructured.searchTree) {
        m_tree.reset(run.unstructured.searchTree);
        run.unstructured.searchTree = nullptr;
    }
}

// Traces one seed on whichever thread calls it. Both directions give two half-lines joined at the
// seed. Any other direction than forward or both is traced backward.
CStreamlineTracer::Line CStreamlineTracer::traceTask(const Run* run, DVector3D seed)
{
    auto one = [run, &seed](bool forward) {
        return run->unstructuredRun ? integrateSeedUnstructured(seed, forward, run->unstructured, run->settings)
                                    : integrateSeed(-1, seed, forward, *run->structured, run->settings);
    };
    if (run->direction != INTDIR_BOTH)
        return one(run->direction == INTDIR_FORWARD);
    const Line forward = one(true);
    const Line backward = one(false);
    return joinHalves(backward, forward);
}

// Returns one line per seed, in the seeds' order, and an empty one where a seed lies outside the
// grid. The call blocks until the last task has counted down, because the tasks point to run and
// batch on this stack.
QVector<CStreamlineTracer::Line> CStreamlineTracer::integrateSeedList(qint64 simulationId, qint64 viewId,
                                                                      const QVector<DVector3D>& seeds, int direction,
                                                                      const Settings& settings, Failure_e* failure)
{
    Run run;
    run.direction = direction;
    run.settings = settings;
    Failure_e why = FAILURE_NONE;
    QVector<Line> lines;
    if (!prepare(run, simulationId, viewId, why)) {
        if (failure)
            *failure = why;
        return lines;
    }
    if (failure)
        *failure = FAILURE_NONE;
    SBatch batch;
    batch.lines.resize(size_t(seeds.size()));
    // Set before the first task starts. A quick task would otherwise count down from zero, and the
    // wait would miss the end.
    batch.pending = seeds.size();
    for (int s = 0; s < seeds.size(); ++s)
        QThreadPool::globalInstance()->start(new CTraceTask(&run, seeds[s], s, &batch));
    {
        std::unique_lock<std::mutex> lock(batch.mutex);
        batch.finished.wait(lock, [&batch] { return batch.pending == 0; });
    }
    if (batch.failure) {
        // The tree goes back to the tracer before the exception leaves, or it would be deleted
        // with the run.
        finish(run);
        std::rethrow_exception(batch.failure);
    }
    lines.reserve(seeds.size());
    for (Line& line : batch.lines)
        lines.append(std::move(line));
    finish(run);
    return lines;
}

// Traces on the calling thread without the pool. When prepare fails, line keeps its old contents
// and the reason is not passed on.
bool CStreamlineTracer::integrateSingle(qint64 simulationId, qint64 viewId, DVector3D seed, int direction,
                                        const Settings& settings, Line& line)
{
    Run run;
    run.direction = direction;
    run.settings = settings;
    Failure_e why = FAILURE_NONE;
    if (!prepare(run, simulationId, viewId, why))
        return false;
    line = traceTask(&run, seed);
    finish(run);
    return true;
}
