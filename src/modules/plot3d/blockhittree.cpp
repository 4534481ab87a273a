// CBlockHitTree: the window-halving cell search of a structured block and the
// kept boxes of its larger windows.
#include "modules/plot3d/blockhittree.h"

#include "core/workerthreads.h"
#include "model/grid.h"
#include "model/memoryservice.h"
#include "modules/plot3d/block.h"

#include <algorithm>
#include <cmath>
#include <vector>

struct CBlockHitTree::SBoxes
{
    struct SNode
    {
        double lo[3];
        double hi[3];
        // The halves' nodes; -1 for a half searched by scanning its faces.
        qint32 child[2];
    };
    // In search order, the whole block first.
    std::vector<SNode> nodes;
    // The grid points the boxes were built from.
    const IGrid* grid = nullptr;
    quint64 revision = 0;
    qint64 ni = 0, nj = 0, nk = 0;
    bool isDouble = true;
};

namespace {

using SNode = CBlockHitTree::SBoxes::SNode;

// Boxes of blocks of fewer cells are built on the calling thread.
const qint64 kParallelCells = 32 * 32 * 32;

// An inclusive node window.
struct SWindow
{
    qint64 lo[3];
    qint64 hi[3];

    // The direction of the longest extent, the earlier of equal ones.
    int longest() const
    {
        const qint64 eI = hi[0] - lo[0], eJ = hi[1] - lo[1], eK = hi[2] - lo[2];
        int direction = eJ > eI ? 1 : 0;
        if (eK > (direction == 1 ? eJ : eI))
            direction = 2;
        return direction;
    }
    // The lower (0) or upper (1) half along a direction; they share the
    // middle node plane.
    SWindow half(int direction, int which) const
    {
        SWindow h = *this;
        const qint64 mid = (lo[direction] + hi[direction]) / 2;
        (which == 0 ? h.hi : h.lo)[direction] = mid;
        return h;
    }
    // Cells, a direction of one node counting as one.
    qint64 cells() const
    {
        qint64 count = 1;
        for (int a = 0; a < 3; ++a)
            count *= std::max<qint64>(hi[a] - lo[a], 1);
        return count;
    }
};

// The boxes of a window's six faces: I low, I high, J low, J high, K low, K high.
struct SFaces
{
    double lo[6][3];
    double hi[6][3];
};

// The hit test over coordinate arrays of one precision.
template <class T>
class CHitTester
{
public:
    CHitTester(const T* x, const T* y, const T* z, qint64 ni, qint64 nj, qint64 nk)
        : X(x), Y(y), Z(z), ni(ni), nj(nj), nk(nk)
    {
    }

    qint64 window(double px, double py, double pz, qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax,
                  qint64 kMin, qint64 kMax) const
    {
        const qint64 c = iMin + ni * (jMin + nj * kMin);
        const qint64 nij = ni * nj;
        if (iMax == iMin + 1 && jMax == jMin + 1 && kMax == kMin + 1) {
            const qint64 corners[8] = {c, c + 1, c + ni, c + ni + 1, c + nij, c + nij + 1, c + ni + nij,
                                       c + ni + 1 + nij};
            return hexahedron(px, py, pz, corners) ? c : -1;
        }
        if (nk == 1 && kMin == kMax && iMax == iMin + 1 && jMax == jMin + 1) {
            const qint64 q[4] = {c, c + 1, c + 1 + ni, c + ni};
            return quad(px, py, q, X, Y) ? c : -1;
        }
        if (nj == 1 && jMin == jMax && iMax == iMin + 1 && kMax == kMin + 1) {
            const qint64 q[4] = {c, c + 1, c + 1 + nij, c + nij};
            return quad(px, pz, q, X, Z) ? c : -1;
        }
        if (ni == 1 && iMin == iMax && jMax == jMin + 1 && kMax == kMin + 1) {
            const qint64 q[4] = {c, c + ni, c + ni + nij, c + nij};
            return quad(py, pz, q, Y, Z) ? c : -1;
        }
        if (!insideFaceBox(px, py, pz, iMin, iMax, jMin, jMax, kMin, kMax))
            return -1;
        const SWindow w{{iMin, jMin, kMin}, {iMax, jMax, kMax}};
        const int direction = w.longest();
        // A window no split can shrink (extent 1 along its longest direction
        // and no cell shape above) has no cell to offer.
        if (w.hi[direction] - w.lo[direction] <= 1)
            return -1;
        for (int half = 0; half < 2; ++half) {
            const SWindow h = w.half(direction, half);
            const qint64 found = window(px, py, pz, h.lo[0], h.hi[0], h.lo[1], h.hi[1], h.lo[2], h.hi[2]);
            if (found != -1)
                return found;
        }
        return -1;
    }

    // The search of the whole block's window w with its boxes from node on.
    qint64 kept(const CBlockHitTree::SBoxes& boxes, qint32 node, const SWindow& w, double px, double py,
                double pz) const
    {
        const SNode& n = boxes.nodes[size_t(node)];
        if (!(px >= n.lo[0] && px <= n.hi[0] && py >= n.lo[1] && py <= n.hi[1] && pz >= n.lo[2] && pz <= n.hi[2]))
            return -1;
        const int direction = w.longest();
        for (int half = 0; half < 2; ++half) {
            const SWindow h = w.half(direction, half);
            const qint64 found = n.child[half] >= 0
                                     ? kept(boxes, n.child[half], h, px, py, pz)
                                     : window(px, py, pz, h.lo[0], h.hi[0], h.lo[1], h.hi[1], h.lo[2], h.hi[2]);
            if (found != -1)
                return found;
        }
        return -1;
    }

    // Nodes of window w and of its larger halves.
    static qint32 count(const SWindow& w)
    {
        if (w.cells() <= CBlockHitTree::kLeafCells)
            return 0;
        const int direction = w.longest();
        return 1 + count(w.half(direction, 0)) + count(w.half(direction, 1));
    }

    // Writes the boxes of window w and of its larger halves (first half
    // first, from nodes[index] on) when it has more than kLeafCells cells,
    // and gives the boxes of its six faces (I low, I high, J low, ...);
    // returns the index after its nodes. Above depth 'parallel' the first
    // half is built on a thread of its own.
    qint32 build(SNode* nodes, qint32 index, const SWindow& w, SFaces& faces, int parallel) const
    {
        if (w.cells() <= CBlockHitTree::kLeafCells) {
            scanFaces(w, faces);
            return index;
        }
        const int direction = w.longest();
        SFaces halves[2];
        qint32 child[2] = {-1, -1};
        const SWindow first = w.half(direction, 0), second = w.half(direction, 1);
        qint32 end = index + 1;
        qint32 after = end;
        if (parallel > 0) {
            // The second half's nodes start after the first half's.
            end = index + 1 + count(first);
            CWorkerThreads::runBoth([&] { build(nodes, index + 1, first, halves[0], parallel - 1); },
                                    [&] { after = build(nodes, end, second, halves[1], parallel - 1); });
        } else {
            end = build(nodes, index + 1, first, halves[0], parallel - 1);
            after = build(nodes, end, second, halves[1], parallel - 1);
        }
        if (end > index + 1)
            child[0] = index + 1;
        if (after > end)
            child[1] = end;
        // A face across the split is the union of the halves' faces; the
        // faces at the window's ends along it are the outer half's.
        SNode& n = nodes[index];
        for (int a = 0; a < 3; ++a) {
            n.lo[a] = INFINITY;
            n.hi[a] = -INFINITY;
        }
        for (int f = 0; f < 6; ++f) {
            for (int a = 0; a < 3; ++a) {
                if (f / 2 == direction) {
                    faces.lo[f][a] = halves[f % 2].lo[f][a];
                    faces.hi[f][a] = halves[f % 2].hi[f][a];
                } else {
                    faces.lo[f][a] = std::min(halves[0].lo[f][a], halves[1].lo[f][a]);
                    faces.hi[f][a] = std::max(halves[0].hi[f][a], halves[1].hi[f][a]);
                }
                n.lo[a] = std::min(n.lo[a], faces.lo[f][a]);
                n.hi[a] = std::max(n.hi[a], faces.hi[f][a]);
            }
        }
        n.child[0] = child[0];
        n.child[1] = child[1];
        return after;
    }

    bool hexahedron(double px, double py, double pz, const qint64* corners) const
    {
        double cx[8], cy[8], cz[8];
        for (int n = 0; n < 8; ++n) {
            cx[n] = X[corners[n]];
            cy[n] = Y[corners[n]];
            cz[n] = Z[corners[n]];
        }
        // The cell lies inside the box of its corners: a point clearly
        // outside it needs no Newton walk. The margin covers what the test
        // below accepts (its parameter limit and residual) and rounding; a
        // coordinate that is not a number rejects nothing here.
        {
            double size = 0.0, lo[3], hi[3];
            const double* axes[3] = {cx, cy, cz};
            for (int r = 0; r < 3; ++r) {
                lo[r] = hi[r] = axes[r][0];
                for (int n = 1; n < 8; ++n) {
                    lo[r] = std::min(lo[r], axes[r][n]);
                    hi[r] = std::max(hi[r], axes[r][n]);
                }
                size = std::max(size, hi[r] - lo[r]);
            }
            const double p[3] = {px, py, pz};
            for (int r = 0; r < 3; ++r) {
                const double margin = 1e-8 * size + 1e-14 * (std::fabs(lo[r]) + std::fabs(hi[r])) + 1e-290;
                if (p[r] < lo[r] - margin || p[r] > hi[r] + margin)
                    return false;
            }
        }
        double xi = 0.0, eta = 0.0, zeta = 0.0;
        double f[3] = {0.0, 0.0, 0.0};
        for (int iteration = 0; iteration < 15; ++iteration) {
            f[0] = -px;
            f[1] = -py;
            f[2] = -pz;
            double jac[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
            for (int n = 0; n < 8; ++n) {
                const double sx = (n & 1) ? 1.0 : -1.0;
                const double sy = (n & 2) ? 1.0 : -1.0;
                const double sz = (n & 4) ? 1.0 : -1.0;
                const double a = 1.0 + sx * xi, b = 1.0 + sy * eta, c = 1.0 + sz * zeta;
                const double w = a * b * c / 8.0;
                const double dxi = sx * b * c / 8.0, deta = a * sy * c / 8.0, dzeta = a * b * sz / 8.0;
                const double p[3] = {cx[n], cy[n], cz[n]};
                for (int r = 0; r < 3; ++r) {
                    f[r] += p[r] * w;
                    jac[r][0] += p[r] * dxi;
                    jac[r][1] += p[r] * deta;
                    jac[r][2] += p[r] * dzeta;
                }
            }
            const double det = jac[0][0] * (jac[1][1] * jac[2][2] - jac[1][2] * jac[2][1]) -
                               jac[0][1] * (jac[1][0] * jac[2][2] - jac[1][2] * jac[2][0]) +
                               jac[0][2] * (jac[1][0] * jac[2][1] - jac[1][1] * jac[2][0]);
            const double r0 = -f[0], r1 = -f[1], r2 = -f[2];
            // Cramer's rule for J·Δ = −F.
            const double d0 = (r0 * (jac[1][1] * jac[2][2] - jac[1][2] * jac[2][1]) -
                               jac[0][1] * (r1 * jac[2][2] - jac[1][2] * r2) +
                               jac[0][2] * (r1 * jac[2][1] - jac[1][1] * r2)) /
                              det;
            const double d1 = (jac[0][0] * (r1 * jac[2][2] - jac[1][2] * r2) -
                               r0 * (jac[1][0] * jac[2][2] - jac[1][2] * jac[2][0]) +
                               jac[0][2] * (jac[1][0] * r2 - r1 * jac[2][0])) /
                              det;
            const double d2 = (jac[0][0] * (jac[1][1] * r2 - r1 * jac[2][1]) -
                               jac[0][1] * (jac[1][0] * r2 - r1 * jac[2][0]) +
                               r0 * (jac[1][0] * jac[2][1] - jac[1][1] * jac[2][0])) /
                              det;
            xi += d0;
            eta += d1;
            zeta += d2;
            const double eps = 2.220446049250313e-16;
            if (std::fabs(d0) <= eps && std::fabs(d1) <= eps && std::fabs(d2) <= eps)
                break;
        }
        const double limit = 1.000000000000222;
        if (!(std::fabs(xi) <= limit && std::fabs(eta) <= limit && std::fabs(zeta) <= limit))
            return false;
        // Newton's method may stop without converging at coordinates inside
        // the cell by chance (a point far outside, a diverging walk): the map
        // must reach the point there, to rounding of the cell's size.
        double residual = 0.0, size = 0.0;
        for (int r = 0; r < 3; ++r) {
            const double* c = r == 0 ? cx : r == 1 ? cy : cz;
            const double p = r == 0 ? px : r == 1 ? py : pz;
            double value = 0.0, lo = c[0], hi = c[0];
            for (int n = 0; n < 8; ++n) {
                const double w = (1.0 + ((n & 1) ? xi : -xi)) * (1.0 + ((n & 2) ? eta : -eta)) *
                                 (1.0 + ((n & 4) ? zeta : -zeta)) / 8.0;
                value += c[n] * w;
                lo = std::min(lo, c[n]);
                hi = std::max(hi, c[n]);
            }
            residual = std::max(residual, std::fabs(value - p));
            size = std::max(size, hi - lo);
        }
        return residual <= 1e-9 * size + 1e-300;
    }

private:
    static bool quad(double u, double v, const qint64* q, const T* U, const T* V)
    {
        return CBlock::pointInTriangle(u, v, U[q[0]], V[q[0]], U[q[1]], V[q[1]], U[q[2]], V[q[2]]) ||
               CBlock::pointInTriangle(u, v, U[q[0]], V[q[0]], U[q[2]], V[q[2]], U[q[3]], V[q[3]]);
    }

    // The boxes of the nodes of each face of the window, the way
    // insideFaceBox takes them (a coordinate that is not a number is left out).
    void scanFaces(const SWindow& w, SFaces& faces) const
    {
        const T* values[3] = {X, Y, Z};
        const qint64 stride[3] = {1, ni, ni * nj};
        for (int f = 0; f < 6; ++f) {
            const int a = f / 2, b = (a + 1) % 3, c = (a + 2) % 3;
            double lo[3] = {INFINITY, INFINITY, INFINITY};
            double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
            const qint64 base = (f % 2 ? w.hi[a] : w.lo[a]) * stride[a];
            for (qint64 u = w.lo[c]; u <= w.hi[c]; ++u)
                for (qint64 v = w.lo[b]; v <= w.hi[b]; ++v) {
                    const qint64 index = base + u * stride[c] + v * stride[b];
                    for (int r = 0; r < 3; ++r) {
                        lo[r] = std::min(lo[r], double(values[r][index]));
                        hi[r] = std::max(hi[r], double(values[r][index]));
                    }
                }
            for (int r = 0; r < 3; ++r) {
                faces.lo[f][r] = lo[r];
                faces.hi[f][r] = hi[r];
            }
        }
    }

    // The box of the nodes on the six faces of the window, bounds included.
    // The point is inside it exactly when, along each axis, some node lies at
    // or below it and some at or above it: the scan stops once all six are
    // seen (a coordinate that is not a number counts for neither).
    bool insideFaceBox(double px, double py, double pz, qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax,
                       qint64 kMin, qint64 kMax) const
    {
        const double p[3] = {px, py, pz};
        bool below[3] = {false, false, false};
        bool above[3] = {false, false, false};
        int seen = 0;
        auto take = [&](qint64 index) {
            const double v[3] = {double(X[index]), double(Y[index]), double(Z[index])};
            for (int a = 0; a < 3; ++a) {
                if (!below[a] && v[a] <= p[a]) {
                    below[a] = true;
                    ++seen;
                }
                if (!above[a] && v[a] >= p[a]) {
                    above[a] = true;
                    ++seen;
                }
            }
            return seen == 6;
        };
        const qint64 nij = ni * nj;
        for (qint64 k : {kMin, kMax})
            for (qint64 j = jMin; j <= jMax; ++j)
                for (qint64 i = iMin; i <= iMax; ++i)
                    if (take(i + ni * j + nij * k))
                        return true;
        for (qint64 j : {jMin, jMax})
            for (qint64 k = kMin; k <= kMax; ++k)
                for (qint64 i = iMin; i <= iMax; ++i)
                    if (take(i + ni * j + nij * k))
                        return true;
        for (qint64 i : {iMin, iMax})
            for (qint64 k = kMin; k <= kMax; ++k)
                for (qint64 j = jMin; j <= jMax; ++j)
                    if (take(i + ni * j + nij * k))
                        return true;
        return false;
    }

    const T* X;
    const T* Y;
    const T* Z;
    qint64 ni, nj, nk;
};


template <class T>
qint64 searchWith(const CHitTester<T>& tester, const CBlockHitTree::SBoxes* boxes, double x, double y, double z,
                  const SWindow& w)
{
    if (boxes && !boxes->nodes.empty())
        return tester.kept(*boxes, 0, w, x, y, z);
    return tester.window(x, y, z, w.lo[0], w.hi[0], w.lo[1], w.hi[1], w.lo[2], w.hi[2]);
}

bool wholeBlock(const CBlockHitTree::SCoordinates& c, const SWindow& w)
{
    return w.lo[0] == 0 && w.lo[1] == 0 && w.lo[2] == 0 && w.hi[0] == c.ni - 1 && w.hi[1] == c.nj - 1
           && w.hi[2] == c.nk - 1;
}

bool builtFor(const CBlockHitTree::SBoxes& boxes, const IGrid* grid, quint64 revision,
              const CBlockHitTree::SCoordinates& c)
{
    return boxes.grid == grid && boxes.revision == revision && boxes.ni == c.ni && boxes.nj == c.nj
           && boxes.nk == c.nk && boxes.isDouble == c.isDouble();
}

} // namespace

CBlockHitTree::~CBlockHitTree()
{
    clear();
}

qint64 CBlockHitTree::searchWindow(const SCoordinates& c, const SBoxes* boxes, double x, double y, double z,
                                   qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax)
{
    const SWindow w{{iMin, jMin, kMin}, {iMax, jMax, kMax}};
    if (!wholeBlock(c, w))
        boxes = nullptr;
    if (c.isDouble())
        return searchWith(CHitTester<double>(c.d[0], c.d[1], c.d[2], c.ni, c.nj, c.nk), boxes, x, y, z, w);
    return searchWith(CHitTester<float>(c.f[0], c.f[1], c.f[2], c.ni, c.nj, c.nk), boxes, x, y, z, w);
}

std::shared_ptr<CBlockHitTree::SBoxes> CBlockHitTree::buildBoxes(const SCoordinates& c)
{
    const SWindow whole{{0, 0, 0}, {c.ni - 1, c.nj - 1, c.nk - 1}};
    if (c.ni < 1 || c.nj < 1 || c.nk < 1 || whole.cells() <= kLeafCells)
        return nullptr;
    auto boxes = std::make_shared<SBoxes>();
    boxes->ni = c.ni;
    boxes->nj = c.nj;
    boxes->nk = c.nk;
    boxes->isDouble = c.isDouble();
    boxes->nodes.resize(size_t(CHitTester<double>::count(whole)));
    // Halves of the top levels are built on threads of their own.
    int parallel = 0;
    if (whole.cells() >= kParallelCells)
        while ((1u << parallel) < CGrid::usableThreads())
            ++parallel;
    SFaces faces;
    if (boxes->isDouble)
        CHitTester<double>(c.d[0], c.d[1], c.d[2], c.ni, c.nj, c.nk).build(boxes->nodes.data(), 0, whole, faces,
                                                                          parallel);
    else
        CHitTester<float>(c.f[0], c.f[1], c.f[2], c.ni, c.nj, c.nk).build(boxes->nodes.data(), 0, whole, faces,
                                                                         parallel);
    return boxes;
}

qint64 CBlockHitTree::boxesBytes(const SBoxes& boxes)
{
    return qint64(sizeof(SBoxes) + boxes.nodes.capacity() * sizeof(SNode));
}

bool CBlockHitTree::hexahedron(const SCoordinates& c, double x, double y, double z, const qint64* corners)
{
    if (c.isDouble())
        return CHitTester<double>(c.d[0], c.d[1], c.d[2], c.ni, c.nj, c.nk).hexahedron(x, y, z, corners);
    return CHitTester<float>(c.f[0], c.f[1], c.f[2], c.ni, c.nj, c.nk).hexahedron(x, y, z, corners);
}

qint64 CBlockHitTree::search(IGrid* grid, const SCoordinates& c, double x, double y, double z, qint64 iMin,
                             qint64 iMax, qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax)
{
    const SWindow w{{iMin, jMin, kMin}, {iMax, jMax, kMax}};
    if (!grid || !wholeBlock(c, w) || w.cells() <= kLeafCells)
        return searchWindow(c, nullptr, x, y, z, iMin, iMax, jMin, jMax, kMin, kMax);
    const quint64 revision = grid->getPointsRevision();
    std::shared_ptr<SBoxes> boxes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_boxes && builtFor(*m_boxes, grid, revision, c))
            boxes = m_boxes;
    }
    // A search without the boxes scans the faces of the block's larger
    // windows, which costs about as much as building them.
    if (!boxes) {
        boxes = buildBoxes(c);
        if (!boxes)
            return searchWindow(c, nullptr, x, y, z, iMin, iMax, jMin, jMax, kMin, kMax);
        boxes->grid = grid;
        boxes->revision = revision;
        keep(boxes);
    }
    return searchWindow(c, boxes.get(), x, y, z, iMin, iMax, jMin, jMax, kMin, kMax);
}

void CBlockHitTree::keep(std::shared_ptr<SBoxes> boxes)
{
    qint64 delta = boxes ? boxesBytes(*boxes) : 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_boxes == boxes)
            return;
        if (m_boxes)
            delta -= boxesBytes(*m_boxes);
        m_boxes.swap(boxes);
    }
    // The replaced boxes go when their last searcher is done with them.
    if (delta != 0)
        if (IMemoryService* service = memoryService())
            service->ReportMemoryUsageDelta(delta);
}

qint64 CBlockHitTree::getMemoryBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes ? boxesBytes(*m_boxes) : 0;
}

void CBlockHitTree::clear()
{
    keep(nullptr);
}
