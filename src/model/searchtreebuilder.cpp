// CSearchTreeBuilder: the point-location tree of a block, built from its
// coordinate arrays on threads or through CGridNode's own construction.
#include "model/searchtreebuilder.h"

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
#include <vector>

namespace {

constexpr double kUnsetMin = DBL_MAX;
constexpr double kUnsetMax = -DBL_MAX;
// Trees over fewer points are built on the calling thread.
constexpr qint64 kParallelTreePoints = 32 * 32 * 32;

// The float at or below the value, and at or above it.
float floatBelow(double v)
{
    float f = float(v);
    if (double(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float floatAbove(double v)
{
    float f = float(v);
    if (double(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

} // namespace

std::unique_ptr<CGridNode> CSearchTreeBuilder::build(CGrid& grid)
{
    const CPointReader reader(&grid);
    const IVector3D lower = grid.getMinIndex(), upper = grid.getMaxIndex();
    if (reader.readsArrays() && lower.x <= upper.x && lower.y <= upper.y && lower.z <= upper.z) {
        const qint64 points = (upper.x - lower.x + 1) * (upper.y - lower.y + 1) * (upper.z - lower.z + 1);
        Faces faces;
        return CSearchTreeBuilder(grid, reader, points >= kParallelTreePoints ? CGrid::usableThreads() : 1u)
            .buildNode(lower, upper, faces, 0);
    }
    auto tree = std::make_unique<CGridNode>(&grid, lower, upper);
    addCellBoxes(grid, reader, tree.get());
    return tree;
}

CSearchTreeBuilder::CSearchTreeBuilder(CGrid& grid, const CPointReader& reader, unsigned threads)
    : m_grid(grid), m_reader(reader), m_dimension(grid.getDimension()), m_offset(grid.getOffset())
{
    while ((1u << m_parallelDepth) < threads)
        ++m_parallelDepth;
}

std::unique_ptr<CGridNode> CSearchTreeBuilder::buildNode(const IVector3D& lower, const IVector3D& upper, Faces& faces,
                                                          int depth) const
{
    const int direction = CGridNode::splitDirection(lower, upper);
    double box[6];
    if (direction < 0) {
        scanFaces(lower, upper, faces);
        unite(faces, box);
        auto leaf = std::make_unique<CGridNode>(lower, upper, box, nullptr, nullptr);
        addLeafCellBoxes(m_grid, m_reader, leaf.get());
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
    auto firstHalf = [&] { halves[0] = buildNode(lower, firstUpper, halfFaces[0], depth + 1); };
    auto secondHalf = [&] { halves[1] = buildNode(secondLower, upper, halfFaces[1], depth + 1); };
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

void CSearchTreeBuilder::scanFaces(const IVector3D& lower, const IVector3D& upper, Faces& faces) const
{
    for (int f = 0; f < 6; ++f) {
        const int h = f / 2, n = (h + 1) % 3, p = (h + 2) % 3;
        double* face = faces[f];
        for (int a = 0; a < 3; ++a) {
            face[a] = kUnsetMin;
            face[3 + a] = kUnsetMax;
        }
        IVector3D ijk;
        ijk[h] = f % 2 ? upper[h] : lower[h];
        for (ijk[n] = lower[n]; ijk[n] <= upper[n]; ++ijk[n])
            for (ijk[p] = lower[p]; ijk[p] <= upper[p]; ++ijk[p]) {
                if (!m_grid.isValid(ijk.x, ijk.y, ijk.z))
                    continue;
                DVector3D point;
                m_reader.at((ijk.x - m_offset.x)
                                + m_dimension.x * ((ijk.y - m_offset.y) + m_dimension.y * (ijk.z - m_offset.z)),
                            point);
                for (int a = 0; a < 3; ++a) {
                    face[a] = std::min(face[a], point[a]);
                    face[3 + a] = std::max(face[3 + a], point[a]);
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
    QVarLengthArray<CGridNode*, 64> pending;
    pending.append(root);
    while (!pending.isEmpty()) {
        CGridNode* node = pending.last();
        pending.removeLast();
        if (node->isLeaf()) {
            addLeafCellBoxes(grid, reader, node);
        } else {
            pending.append(node->getSecondChild());
            pending.append(node->getFirstChild());
        }
    }
}

// Gives every leaf the boxes of its cells, widened by the leaf's margin and
// rounded outward to floats, in the order SearchCellContainingPoint visits
// the cells: a point outside a cell's box is passed over without reading the
// cell's corners, which are scattered over the coordinate arrays. A box only
// leaves out cells the full test would leave out too; a cell the search
// skips (a corner outside the grid) gets an empty box, one with a corner
// that is not a number a box that leaves out nothing.
void CSearchTreeBuilder::addLeafCellBoxes(CGrid& grid, const CPointReader& reader, CGridNode* node)
{
    const IVector3D d = grid.getDimension();
    const IVector3D o = grid.getOffset();
    const float inf = std::numeric_limits<float>::infinity();
    {
        const IVector3D first = node->getLower();
        const IVector3D last = node->getUpper();
        const double* box = node->getBox();
        const double margin = 1e-9 * std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
        std::vector<float> boxes;
        for (qint64 i = first.x; i == first.x || i < last.x; ++i)
            for (qint64 j = first.y; j == first.y || j < last.y; ++j)
                for (qint64 k = first.z; k == first.z || k < last.z; ++k) {
                    float cell[6] = {inf, inf, inf, -inf, -inf, -inf};
                    if (grid.isValid(i, j, k) && grid.isValid(i + 1, j + 1, k + 1)) {
                        DVector3D lo, hi;
                        bool number = true;
                        for (int n = 0; n < 8; ++n) {
                            DVector3D p;
                            const qint64 ci = i + (n & 1) - o.x;
                            const qint64 cj = j + ((n >> 1) & 1) - o.y;
                            const qint64 ck = k + ((n >> 2) & 1) - o.z;
                            reader.at(ci + d.x * (cj + d.y * ck), p);
                            number = number && !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
                            for (int a = 0; a < 3; ++a) {
                                lo[a] = n == 0 ? p[a] : std::min(lo[a], p[a]);
                                hi[a] = n == 0 ? p[a] : std::max(hi[a], p[a]);
                            }
                        }
                        for (int a = 0; a < 3; ++a) {
                            cell[a] = number ? floatBelow(lo[a] - margin) : -inf;
                            cell[3 + a] = number ? floatAbove(hi[a] + margin) : inf;
                        }
                    }
                    boxes.insert(boxes.end(), cell, cell + 6);
                }
        node->setCellBoxes(CFlatGridTree::groupedBoxes(boxes));
    }
}
