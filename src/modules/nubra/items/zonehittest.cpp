// CZone: the hit tests that find the cell of the zone holding a point. The
// search halves the index range, passing over halves whose boundary box
// leaves the point out, and decides single cells by inverting the cell's
// trilinear map (or by two triangles in a two-dimensional block). A cell
// counts only when one of its corners is active in the case's "Hole" field.
#include "modules/nubra/items/zone.h"

#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "variables/variablemanager.h"

#include <algorithm>
#include <cmath>

namespace {

const double kSlack = 1e-4;
const double kSlackThin = 1e30;
const int kNewtonSteps = 30;
const double kNewtonStop = 1e-10;

// A grid's coordinates as doubles (a single-precision grid converts them
// once and keeps the copy), held with the grid until the search ends.
class CCoordinates
{
public:
    CCoordinates(qint64 simulationId, qint64 itemId, double timeCode)
    {
        m_pGrid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
        if (!m_pGrid)
            return;
        const IVector3D n = m_pGrid->getDimension();
        ni = n.x;
        nj = n.y;
        nk = n.z;
        if (ni < 1 || nj < 1 || nk < 1)
            return;
        m_pGrid->getP(qint64(0)); // loads the coordinates
        for (int a = 0; a < 3; ++a)
            xyz[a] = m_pGrid->getDoubleVec(Axis_e(a));
    }
    ~CCoordinates()
    {
        if (m_pGrid)
            m_pGrid->Dispose();
    }
    CCoordinates(const CCoordinates&) = delete;
    CCoordinates& operator=(const CCoordinates&) = delete;

    bool valid() const { return m_pGrid && xyz[0] && xyz[1] && xyz[2] && ni > 0 && nj > 0 && nk > 0; }

    const double* xyz[3] = {nullptr, nullptr, nullptr};
    qint64 ni = 0, nj = 0, nk = 0;

private:
    IGrid* m_pGrid = nullptr;
};

// Whether one of the corners is an active point (1.0) of the hole field;
// corners are linear point indices of the block.
bool isActive(IStructredSolution* hole, const qint64* corners, int count, qint64 ni, qint64 nj)
{
    if (!hole)
        return true;
    for (int c = 0; c < count; ++c) {
        const qint64 p = corners[c];
        const qint64 i = p % ni;
        const qint64 j = (p / ni) % nj;
        const qint64 k = p / (ni * nj);
        // The solution is registered from (1, 1, 1).
        if (hole->getScalar(i + 1, j + 1, k + 1) == 1.0)
            return true;
    }
    return false;
}

} // namespace

qint64 CZone::zoneHitTest(double x, double y, double z, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                          qint64 k1, double timeCode) const
{
    if (!findSimulation())
        return -1;
    // The grid and the hole field are held until the search returns.
    const CCoordinates c(m_nSimulationId, m_nItemId, timeCode);
    if (!c.valid())
        return -1;
    IStructredSolution* hole = nullptr;
    ISolution* solution = nullptr;
    const long long variable = VariableManager()->searchVariable(m_nSimulationId, QStringLiteral("Hole"),
                                                                 POSITION_NODES);
    if (variable >= 0) {
        solution = SolutionManager()->getSolution(variable, m_nSimulationId, m_nItemId, timeCode, IVector3D(1, 1, 1),
                                                  IVector3D(32000, 32000, 32000));
        hole = dynamic_cast<IStructredSolution*>(solution);
    }
    // A range reaching outside the block is cut to it.
    i0 = std::max<qint64>(i0, 0);
    j0 = std::max<qint64>(j0, 0);
    k0 = std::max<qint64>(k0, 0);
    i1 = std::min(i1, c.ni - 1);
    j1 = std::min(j1, c.nj - 1);
    k1 = std::min(k1, c.nk - 1);
    qint64 cell = -1;
    if (i0 <= i1 && j0 <= j1 && k0 <= k1)
        cell = zoneHitTestRec(x, y, z, i0, i1, j0, j1, k0, k1, c.xyz[0], c.xyz[1], c.xyz[2], hole, c.ni, c.nj,
                              c.nk);
    if (solution)
        solution->Dispose();
    return cell;
}

qint64 CZone::zoneHitTestRec(double x, double y, double z, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                             qint64 k1, const double* X, const double* Y, const double* Z, IStructredSolution* hole,
                             qint64 ni, qint64 nj, qint64 nk) const
{
    const qint64 nij = ni * nj;
    const qint64 c = i0 + ni * (j0 + nj * k0);
    const double point[3] = {x, y, z};
    const double* coordinates[3] = {X, Y, Z};

    if (i1 == i0 + 1 && j1 == j0 + 1 && k1 == k0 + 1) {
        const qint64 corners[8] = {c, c + 1, c + ni, c + ni + 1, c + nij, c + nij + 1, c + nij + ni, c + nij + ni + 1};
        const double slackI = ni == 2 ? kSlackThin : kSlack;
        const double slackJ = nj == 2 ? kSlackThin : kSlack;
        const double slackK = nk == 2 ? kSlackThin : kSlack;
        if (quadHitTest(x, y, z, corners, X, Y, Z, slackI, slackJ, slackK) && isActive(hole, corners, 8, ni, nj))
            return c;
        return -1;
    }

    // Two-dimensional blocks: one quadrilateral in the plane of the block.
    int u = -1, v = -1;
    qint64 quad[4] = {0, 0, 0, 0};
    if (nk == 1 && k1 == k0 && i1 == i0 + 1 && j1 == j0 + 1) {
        u = 0, v = 1;
        quad[0] = c, quad[1] = c + 1, quad[2] = c + 1 + ni, quad[3] = c + ni;
    } else if (nj == 1 && j1 == j0 && i1 == i0 + 1 && k1 == k0 + 1) {
        u = 0, v = 2;
        quad[0] = c, quad[1] = c + 1, quad[2] = c + 1 + nij, quad[3] = c + nij;
    } else if (ni == 1 && i1 == i0 && j1 == j0 + 1 && k1 == k0 + 1) {
        u = 1, v = 2;
        quad[0] = c, quad[1] = c + ni, quad[2] = c + ni + nij, quad[3] = c + nij;
    }
    if (u >= 0) {
        if (quadHitTest2D(point[u], point[v], quad, coordinates[u], coordinates[v]) && isActive(hole, quad, 4, ni, nj))
            return c;
        return -1;
    }

    // The box of the range's six boundary faces.
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    auto take = [&](qint64 p) {
        for (int a = 0; a < 3; ++a) {
            const double value = coordinates[a][p];
            lo[a] = std::min(lo[a], value);
            hi[a] = std::max(hi[a], value);
        }
    };
    for (qint64 k = k0; k <= k1; ++k)
        for (qint64 j = j0; j <= j1; ++j) {
            const qint64 row = ni * (j + nj * k);
            if (k == k0 || k == k1 || j == j0 || j == j1) {
                for (qint64 i = i0; i <= i1; ++i)
                    take(row + i);
            } else {
                take(row + i0);
                take(row + i1);
            }
        }
    // Across a direction of only two points the block is one cell thick:
    // the axis that direction mostly runs along is not tested.
    bool exempt[3] = {false, false, false};
    const qint64 counts[3] = {ni, nj, nk};
    const qint64 steps[3] = {1, ni, nij};
    for (int d = 0; d < 3; ++d) {
        if (counts[d] != 2)
            continue;
        const double dx = std::fabs(X[c + steps[d]] - X[c]);
        const double dy = std::fabs(Y[c + steps[d]] - Y[c]);
        const double dz = std::fabs(Z[c + steps[d]] - Z[c]);
        if (dx >= dy && dx >= dz)
            exempt[0] = true;
        else if (dy >= dz)
            exempt[1] = true;
        else
            exempt[2] = true;
    }
    for (int a = 0; a < 3; ++a)
        if (!exempt[a] && (point[a] < lo[a] || point[a] > hi[a]))
            return -1;

    const qint64 dI = i1 - i0, dJ = j1 - j0, dK = k1 - k0;
    if (dI < 2 && dJ < 2 && dK < 2)
        return -1;
    int direction = dJ > dI ? 1 : 0;
    if (dK > (direction == 1 ? dJ : dI))
        direction = 2;
    qint64 bounds[3][2] = {{i0, i1}, {j0, j1}, {k0, k1}};
    const qint64 low = bounds[direction][0], high = bounds[direction][1];
    const qint64 mid = (low + high) / 2;
    bounds[direction][1] = mid;
    const qint64 lower = zoneHitTestRec(x, y, z, bounds[0][0], bounds[0][1], bounds[1][0], bounds[1][1], bounds[2][0],
                                        bounds[2][1], X, Y, Z, hole, ni, nj, nk);
    if (lower != -1)
        return lower;
    bounds[direction][0] = mid;
    bounds[direction][1] = high;
    return zoneHitTestRec(x, y, z, bounds[0][0], bounds[0][1], bounds[1][0], bounds[1][1], bounds[2][0], bounds[2][1],
                          X, Y, Z, hole, ni, nj, nk);
}

bool CZone::quadHitTest(double x, double y, double z, const qint64* corners, double slackI, double slackJ,
                        double slackK) const
{
    const CCoordinates c(m_nSimulationId, m_nItemId, -1.0);
    if (!c.valid())
        return false;
    const qint64 count = c.ni * c.nj * c.nk;
    for (int n = 0; n < 8; ++n)
        if (corners[n] < 0 || corners[n] >= count)
            return false;
    return quadHitTest(x, y, z, corners, c.xyz[0], c.xyz[1], c.xyz[2], slackI, slackJ, slackK);
}

bool CZone::quadHitTest(double x, double y, double z, const qint64* corners, const double* X, const double* Y,
                        const double* Z, double slackI, double slackJ, double slackK)
{
    // The isoparametric map of the cell, corner n at xi = +-1 by bit 0,
    // eta by bit 1, zeta by bit 2: per axis the constant, xi, eta, zeta,
    // xi eta, xi zeta, eta zeta and xi eta zeta coefficients.
    const double* coordinates[3] = {X, Y, Z};
    const double target[3] = {x, y, z};
    double a[3][8] = {};
    for (int n = 0; n < 8; ++n) {
        const double s = (n & 1) ? 1.0 : -1.0;
        const double t = (n & 2) ? 1.0 : -1.0;
        const double r = (n & 4) ? 1.0 : -1.0;
        const double terms[8] = {1.0, s, t, r, s * t, s * r, t * r, s * t * r};
        for (int axis = 0; axis < 3; ++axis) {
            const double value = coordinates[axis][corners[n]] / 8.0;
            for (int m = 0; m < 8; ++m)
                a[axis][m] += terms[m] * value;
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        a[axis][0] -= target[axis];

    double xi = 0.0, eta = 0.0, zeta = 0.0;
    for (int step = 0; step < kNewtonSteps; ++step) {
        double f[3], j[3][3];
        for (int axis = 0; axis < 3; ++axis) {
            const double* q = a[axis];
            f[axis] = q[0] + q[1] * xi + q[2] * eta + q[3] * zeta + q[4] * xi * eta + q[5] * xi * zeta +
                      q[6] * eta * zeta + q[7] * xi * eta * zeta;
            j[axis][0] = q[1] + q[4] * eta + q[5] * zeta + q[7] * eta * zeta;
            j[axis][1] = q[2] + q[4] * xi + q[6] * zeta + q[7] * xi * zeta;
            j[axis][2] = q[3] + q[5] * xi + q[6] * eta + q[7] * xi * eta;
        }
        // Cramer's rule for J d = -f.
        const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                           j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                           j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
        const double b[3] = {-f[0], -f[1], -f[2]};
        const double d0 = (b[0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) - j[0][1] * (b[1] * j[2][2] - j[1][2] * b[2]) +
                           j[0][2] * (b[1] * j[2][1] - j[1][1] * b[2])) /
                          det;
        const double d1 = (j[0][0] * (b[1] * j[2][2] - j[1][2] * b[2]) - b[0] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                           j[0][2] * (j[1][0] * b[2] - b[1] * j[2][0])) /
                          det;
        const double d2 = (j[0][0] * (j[1][1] * b[2] - b[1] * j[2][1]) - j[0][1] * (j[1][0] * b[2] - b[1] * j[2][0]) +
                           b[0] * (j[1][0] * j[2][1] - j[1][1] * j[2][0])) /
                          det;
        xi += d0;
        eta += d1;
        zeta += d2;
        if (std::fabs(d0) <= kNewtonStop && std::fabs(d1) <= kNewtonStop && std::fabs(d2) <= kNewtonStop)
            break;
    }
    // An iteration that did not converge can end anywhere, inside the cell's
    // parameter range too: the last iterate counts only when it maps onto
    // the point, within a tiny part of the cell's size.
    double residual = 0.0, size = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double* q = a[axis];
        const double f = q[0] + q[1] * xi + q[2] * eta + q[3] * zeta + q[4] * xi * eta + q[5] * xi * zeta +
                         q[6] * eta * zeta + q[7] * xi * eta * zeta;
        residual += f * f;
        // The half-extents of the cell along the parameters.
        size += q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    }
    if (!(residual <= 1e-14 * size))
        return false;
    // Comparisons with NaN are false: a failed inversion is no hit.
    return xi >= -(1.0 + slackI) && xi <= 1.0 + slackI && eta >= -(1.0 + slackJ) && eta <= 1.0 + slackJ &&
           zeta >= -(1.0 + slackK) && zeta <= 1.0 + slackK;
}

bool CZone::quadHitTest2D(double u, double v, const qint64* corners, const double* U, const double* V)
{
    const qint64* q = corners;
    return pointInTriangle(u, v, U[q[0]], V[q[0]], U[q[1]], V[q[1]], U[q[2]], V[q[2]]) ||
           pointInTriangle(u, v, U[q[0]], V[q[0]], U[q[2]], V[q[2]], U[q[3]], V[q[3]]);
}

bool CZone::pointInTriangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy)
{
    const double det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    const double s = (by - cy) * (px - cx) + (cx - bx) * (py - cy);
    const double t = (cy - ay) * (px - cx) + (ax - cx) * (py - cy);
    if (det < 0)
        return s <= 0 && t <= 0 && det <= s + t;
    return s >= 0 && t >= 0 && det >= s + t;
}
