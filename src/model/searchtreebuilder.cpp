// CSearchTreeBuilder: the point-location tree of a block, built from its
// coordinate arrays on threads or through CGridNode's own construction.
#include "model/searchtreebuilder.h"

#include "core/largearray.h"
#include "core/workerthreads.h"
#include "model/flatgridtree.h"
#include "model/grid.h"
#include "model/gridnode.h"
#include "model/internal/pointreader.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr double kUnsetMin = DBL_MAX;
constexpr double kUnsetMax = -DBL_MAX;
// Trees over fewer points are built on the calling thread.
constexpr qint64 kParallelTreePoints = 32 * 32 * 32;

} // namespace

std::unique_ptr<CGridNode> CSearchTreeBuilder::build(CGrid& grid)
{
    const CPointReader reader(&grid);
    const IVector3D lower = grid.getMinIndex(), upper = grid.getMaxIndex();
    if (reader.readsArrays() && lower.x <= upper.x && lower.y <= upper.y && lower.z <= upper.z) {
        // Every leaf's boxes in one array, each leaf's place known from the
        // ranges alone, so that the leaves write theirs as they are built.
        const qint64 total = subtreeFloats(lower, upper);
        // Leaves fill their places on their first searches, few of them.
        std::unique_ptr<float, void (*)(void*)> store(CLargeArray::allocateSparse<float>(total),
                                                      CLargeArray::release);
        if (!store)
            throw std::bad_alloc();
        Faces faces;
        CSearchTreeBuilder builder(grid, reader, threadsFor(grid));
        // A large block's searches walk into a small part of it.
        const IVector3D extent = upper - lower;
        if ((extent.x + 1) * (extent.y + 1) * (extent.z + 1) >= kParallelTreePoints)
            builder.m_deferredExtent = kDeferredExtent;
        std::unique_ptr<CGridNode> tree = builder.buildNode(lower, upper, faces, 0, store.get());
        tree->adoptCellBoxStore(store.release(), total);
        return tree;
    }
    auto tree = std::make_unique<CGridNode>(&grid, lower, upper);
    addCellBoxes(grid, reader, tree.get());
    return tree;
}

unsigned CSearchTreeBuilder::threadsFor(const CGrid& grid)
{
    const IVector3D lower = grid.getMinIndex(), upper = grid.getMaxIndex();
    const qint64 points = std::max<qint64>(upper.x - lower.x + 1, 0) * std::max<qint64>(upper.y - lower.y + 1, 0)
                        * std::max<qint64>(upper.z - lower.z + 1, 0);
    return points >= kParallelTreePoints ? CGrid::usableThreads() : 1u;
}

CSearchTreeBuilder::CSearchTreeBuilder(CGrid& grid, const CPointReader& reader, unsigned threads)
    : m_grid(grid), m_reader(reader), m_dimension(grid.getDimension()), m_offset(grid.getOffset()),
      m_everyValid(grid.isValidThroughoutRange())
{
    while ((1u << m_parallelDepth) < threads)
        ++m_parallelDepth;
}

qint64 CSearchTreeBuilder::subtreeFloats(const IVector3D& lower, const IVector3D& upper)
{
    return CGridNode::sumOverSubtree(lower, upper, 0, [](const IVector3D& extent) {
        return CFlatGridTree::groupedSize(leafCells(IVector3D(0, 0, 0), extent));
    });
}

std::unique_ptr<CGridNode> CSearchTreeBuilder::buildNode(const IVector3D& lower, const IVector3D& upper, Faces& faces,
                                                          int depth, float* store) const
{
    const int direction = CGridNode::splitDirection(lower, upper);
    double box[6];
    if (direction >= 0 && depth > 0 && upper.x - lower.x <= m_deferredExtent && upper.y - lower.y <= m_deferredExtent
        && upper.z - lower.z <= m_deferredExtent) {
        // Its box from its surface now, its subtree on first use.
        scanFaces(lower, upper, faces);
        unite(faces, box);
        auto node = std::make_unique<CGridNode>(lower, upper, box, nullptr, nullptr);
        node->setSubtreeBuiltOnUse(store, &m_grid);
        return node;
    }
    if (direction < 0) {
        scanFaces(lower, upper, faces);
        unite(faces, box);
        auto leaf = std::make_unique<CGridNode>(lower, upper, box, nullptr, nullptr);
        const qint64 floats = CFlatGridTree::groupedSize(leafCells(lower, upper));
        if (m_fillLeaves) {
            // Its points were just read for its faces.
            fillLeafCellBoxes(m_grid, m_reader, leaf.get(), store);
            leaf->setCellBoxes(store, floats);
        } else {
            // Filled on the leaf's first search: its place is known already.
            leaf->setCellBoxesFilledOnUse(store, floats, &m_grid);
        }
        return leaf;
    }
    const qint64 middle = (lower[direction] + upper[direction]) / 2;
    IVector3D firstUpper = upper;
    firstUpper[direction] = middle;
    IVector3D secondLower = lower;
    secondLower[direction] = middle;
    // Built halves are freed when the other half throws.
    std::unique_ptr<CGridNode> halves[2];
    Faces halfFaces[2];
    // The second half's leaves write after the first half's.
    float* secondStore = store + subtreeFloats(lower, firstUpper);
    auto firstHalf = [&] { halves[0] = buildNode(lower, firstUpper, halfFaces[0], depth + 1, store); };
    auto secondHalf = [&] { halves[1] = buildNode(secondLower, upper, halfFaces[1], depth + 1, secondStore); };
    if (depth < m_parallelDepth) {
        CWorkerThreads::runBoth(firstHalf, secondHalf);
    } else {
        firstHalf();
        secondHalf();
    }
    for (int f = 0; f < 6; ++f)
        for (int a = 0; a < 3; ++a) {
            if (f / 2 == direction) {
                faces[f][a] = halfFaces[f % 2][f][a];
                faces[f][3 + a] = halfFaces[f % 2][f][3 + a];
            } else {
                faces[f][a] = std::min(halfFaces[0][f][a], halfFaces[1][f][a]);
                faces[f][3 + a] = std::max(halfFaces[0][f][3 + a], halfFaces[1][f][3 + a]);
            }
        }
    unite(faces, box);
    auto node = std::make_unique<CGridNode>(lower, upper, box, halves[0].get(), halves[1].get());
    // The node owns the halves now.
    halves[0].release();
    halves[1].release();
    return node;
}

void CSearchTreeBuilder::buildDeferredHalves(CGrid& grid, const CGridNode& node, float* store,
                                             std::unique_ptr<CGridNode> halves[2], bool fillLeaves)
{
    const CPointReader reader(&grid);
    CSearchTreeBuilder builder(grid, reader, 1);
    builder.m_fillLeaves = fillLeaves;
    const IVector3D lower = node.getLower(), upper = node.getUpper();
    const int direction = CGridNode::splitDirection(lower, upper);
    const qint64 middle = (lower[direction] + upper[direction]) / 2;
    IVector3D firstUpper = upper;
    firstUpper[direction] = middle;
    IVector3D secondLower = lower;
    secondLower[direction] = middle;
    Faces faces;
    halves[0] = builder.buildNode(lower, firstUpper, faces, 1, store);
    halves[1] = builder.buildNode(secondLower, upper, faces, 1, store + subtreeFloats(lower, firstUpper));
}

// Each point of the range's surface is read once and counted for every
// face it lies on (two for a range one point thick).
void CSearchTreeBuilder::scanFaces(const IVector3D& lower, const IVector3D& upper, Faces& faces) const
{
    for (int f = 0; f < 6; ++f)
        for (int a = 0; a < 3; ++a) {
            faces[f][a] = kUnsetMin;
            faces[f][3 + a] = kUnsetMax;
        }
    const bool everyValid = m_everyValid && m_grid.isInsideRange(lower.x, lower.y, lower.z)
                            && m_grid.isInsideRange(upper.x, upper.y, upper.z);
    // The I faces' points lie a row apart: those some rows ahead are asked
    // for while these are read, rather than missed in the cache one by one.
    const double* const* xyz = m_reader.doubleArrays();
    constexpr qint64 kAhead = 4;
    for (qint64 k = lower.z; k <= upper.z; ++k)
        for (qint64 j = lower.y; j <= upper.y; ++j) {
            const bool onJK = j == lower.y || j == upper.y || k == lower.z || k == upper.z;
            if (xyz && j + kAhead <= upper.y) {
                const qint64 row = (lower.x - m_offset.x)
                                   + m_dimension.x * ((j + kAhead - m_offset.y) + m_dimension.y * (k - m_offset.z));
                for (int a = 0; a < 3; ++a) {
                    __builtin_prefetch(xyz[a] + row);
                    __builtin_prefetch(xyz[a] + row + (upper.x - lower.x));
                }
            }
            // Inside the range only the I faces' points are read.
            const qint64 step = onJK || upper.x == lower.x ? 1 : upper.x - lower.x;
            for (qint64 i = lower.x; i <= upper.x; i += step) {
                if (!everyValid && !m_grid.isValid(i, j, k))
                    continue;
                DVector3D point;
                m_reader.at((i - m_offset.x) + m_dimension.x * ((j - m_offset.y) + m_dimension.y * (k - m_offset.z)),
                            point);
                const bool on[6] = {i == lower.x, i == upper.x, j == lower.y, j == upper.y, k == lower.z, k == upper.z};
                for (int f = 0; f < 6; ++f) {
                    if (!on[f])
                        continue;
                    double* face = faces[f];
                    for (int a = 0; a < 3; ++a) {
                        face[a] = std::min(face[a], point[a]);
                        face[3 + a] = std::max(face[3 + a], point[a]);
                    }
                }
            }
        }
}

void CSearchTreeBuilder::unite(const Faces& faces, double* box)
{
    for (int a = 0; a < 3; ++a) {
        box[a] = kUnsetMin;
        box[3 + a] = kUnsetMax;
        for (int f = 0; f < 6; ++f) {
            box[a] = std::min(box[a], faces[f][a]);
            box[3 + a] = std::max(box[3 + a], faces[f][3 + a]);
        }
    }
}

void CSearchTreeBuilder::addCellBoxes(CGrid& grid, const CPointReader& reader, CGridNode* root)
{
    const qint64 total = subtreeFloats(root->getLower(), root->getUpper());
    if (total <= 0)
        return;
    float* store = CLargeArray::allocate<float>(total);
    if (!store)
        throw std::bad_alloc();
    root->adoptCellBoxStore(store, total);
    // The leaves in the order a search visits them, their boxes one after
    // the other.
    QVarLengthArray<CGridNode*, 64> pending;
    pending.append(root);
    while (!pending.isEmpty()) {
        CGridNode* node = pending.last();
        pending.removeLast();
        if (node->isLeaf()) {
            const qint64 floats = CFlatGridTree::groupedSize(leafCells(node->getLower(), node->getUpper()));
            fillLeafCellBoxes(grid, reader, node, store);
            node->setCellBoxes(store, floats);
            store += floats;
        } else {
            pending.append(node->getSecondChild());
            pending.append(node->getFirstChild());
        }
    }
}

qint64 CSearchTreeBuilder::leafCells(const IVector3D& lower, const IVector3D& upper)
{
    const IVector3D extent = upper - lower;
    return std::max<qint64>(extent.x, 1) * std::max<qint64>(extent.y, 1) * std::max<qint64>(extent.z, 1);
}

// Writes the leaf's cell boxes, widened by the leaf's margin and rounded
// outward to floats, in the order SearchCellContainingPoint visits the
// cells: a point outside a cell's box is passed over without reading the
// cell's corners, which are scattered over the coordinate arrays. A box only
// leaves out cells the full test would leave out too; a cell the search
// skips (a corner outside the grid) gets an empty box, one with a corner
// that is not a number a box that leaves out nothing. Each corner point is
// read once for the cells that share it.
void CSearchTreeBuilder::fillLeafCellBoxes(CGrid& grid, const CPointReader& reader, const CGridNode* leaf,
                                           float* out)
{
    const IVector3D d = grid.getDimension();
    const IVector3D o = grid.getOffset();
    const float inf = std::numeric_limits<float>::infinity();
    const IVector3D first = leaf->getLower();
    const double* box = leaf->getBox();
    const double margin = 1e-9 * std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
    const IVector3D extent = leaf->getUpper() - first;
    const qint64 cx = std::max<qint64>(extent.x, 1), cy = std::max<qint64>(extent.y, 1),
                 cz = std::max<qint64>(extent.z, 1);
    const qint64 px = cx + 1, py = cy + 1, pz = cz + 1;
    // The box of each corner's point, then of each pair along I, then of
    // each four along I and J: a cell's box is the union of two of those,
    // the smallest and largest of the same eight corners taken in fewer
    // steps. A leaf spans at most 4 intervals a direction (5 points).
    struct SBox
    {
        double lo[3], hi[3];
        bool number;
        void unite(const SBox& a, const SBox& b)
        {
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(a.lo[axis], b.lo[axis]);
                hi[axis] = std::max(a.hi[axis], b.hi[axis]);
            }
            number = a.number && b.number;
        }
    };
    constexpr qint64 kSide = 5;
    const bool inside = px <= kSide && py <= kSide && pz <= kSide && grid.isInsideRange(first.x, first.y, first.z)
                        && grid.isInsideRange(first.x + cx, first.y + cy, first.z + cz);
    // Where validity is the range test alone, every cell of a leaf inside
    // the range is valid.
    const bool everyCellValid = inside && grid.isValidThroughoutRange();
    SBox points[kSide * kSide * kSide], alongI[kSide * kSide * kSide], alongIJ[kSide * kSide * kSide];
    if (inside) {
        // A search fills the leaves it meets, anywhere in the block: their
        // rows of points are asked for all at once rather than missed in
        // the cache one after another.
        if (const double* const* xyz = reader.doubleArrays()) {
            for (qint64 e = 0; e < pz; ++e)
                for (qint64 b = 0; b < py; ++b) {
                    const qint64 row = (first.x - o.x) + d.x * ((first.y + b - o.y) + d.y * (first.z + e - o.z));
                    for (int axis = 0; axis < 3; ++axis) {
                        __builtin_prefetch(xyz[axis] + row);
                        __builtin_prefetch(xyz[axis] + row + px - 1);
                    }
                }
        }
        for (qint64 e = 0; e < pz; ++e)
            for (qint64 b = 0; b < py; ++b)
                for (qint64 a = 0; a < px; ++a) {
                    DVector3D p;
                    reader.at((first.x + a - o.x) + d.x * ((first.y + b - o.y) + d.y * (first.z + e - o.z)), p);
                    SBox& q = points[a + px * (b + py * e)];
                    for (int axis = 0; axis < 3; ++axis)
                        q.lo[axis] = q.hi[axis] = p[axis];
                    q.number = !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
                }
        for (qint64 e = 0; e < pz; ++e)
            for (qint64 b = 0; b < py; ++b)
                for (qint64 a = 0; a < cx; ++a)
                    alongI[a + cx * (b + py * e)].unite(points[a + px * (b + py * e)],
                                                        points[a + 1 + px * (b + py * e)]);
        for (qint64 e = 0; e < pz; ++e)
            for (qint64 b = 0; b < cy; ++b)
                for (qint64 a = 0; a < cx; ++a)
                    alongIJ[a + cx * (b + cy * e)].unite(alongI[a + cx * (b + py * e)],
                                                         alongI[a + cx * (b + 1 + py * e)]);
    }
    qint64 c = 0;
    for (qint64 i = 0; i < cx; ++i)
        for (qint64 j = 0; j < cy; ++j)
            for (qint64 k = 0; k < cz; ++k, ++c) {
                float cell[6] = {inf, inf, inf, -inf, -inf, -inf};
                const qint64 gi = first.x + i, gj = first.y + j, gk = first.z + k;
                if (everyCellValid || (grid.isValid(gi, gj, gk) && grid.isValid(gi + 1, gj + 1, gk + 1))) {
                    SBox corners;
                    if (inside) {
                        corners.unite(alongIJ[i + cx * (j + cy * k)], alongIJ[i + cx * (j + cy * (k + 1))]);
                    } else {
                        // A leaf at a flat grid's edge reads its cells' corners one by one.
                        corners.number = true;
                        for (int n = 0; n < 8; ++n) {
                            DVector3D p;
                            reader.at((gi + (n & 1) - o.x)
                                          + d.x * ((gj + ((n >> 1) & 1) - o.y) + d.y * (gk + ((n >> 2) & 1) - o.z)),
                                      p);
                            corners.number = corners.number && !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
                            for (int axis = 0; axis < 3; ++axis) {
                                corners.lo[axis] = n == 0 ? p[axis] : std::min(corners.lo[axis], p[axis]);
                                corners.hi[axis] = n == 0 ? p[axis] : std::max(corners.hi[axis], p[axis]);
                            }
                        }
                    }
                    for (int axis = 0; axis < 3; ++axis) {
                        cell[axis] = corners.number ? CFlatGridTree::floatBelow(corners.lo[axis] - margin) : -inf;
                        cell[3 + axis] = corners.number ? CFlatGridTree::floatAbove(corners.hi[axis] + margin) : inf;
                    }
                }
                for (int b = 0; b < 6; ++b)
                    out[CFlatGridTree::groupedPlace(c, b)] = cell[b];
            }
    // The last group filled up with boxes that hold nothing.
    for (; c % CFlatGridTree::kGroup != 0; ++c)
        for (int b = 0; b < 6; ++b)
            out[CFlatGridTree::groupedPlace(c, b)] = b < 3 ? inf : -inf;
}
