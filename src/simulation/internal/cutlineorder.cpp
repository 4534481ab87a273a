// CCutLineOrder: each cloud taken as a line cut or a volume cut by the shapes
// of its cut cells, coincident points merged through a hash of cells, the
// segments of the line cuts joined at their shared points, and the lines
// walked from an end (or, for a closed line, from its first point).
#include "simulation/internal/cutlineorder.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

using Triple = QPair<qint64, QPair<qint64, qint64>>;

Triple triple(qint64 x, qint64 y, qint64 z) { return qMakePair(x, qMakePair(y, z)); }

double squaredDistance(const DVector3D& a, const DVector3D& b)
{
    const DVector3D d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool isFinite(const DVector3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The listed points: each vertex keeps the first point that made it, and
// vertices are numbered in the order their points came.
struct SVertices
{
    QVector<int> cloud;
    QVector<int> point;
    QVector<DVector3D> position;

    int add(int c, int j, const DVector3D& p)
    {
        cloud.append(c);
        point.append(j);
        position.append(p);
        return position.size() - 1;
    }
};

// Finds an earlier vertex within the tolerance of a point, or makes one.
// The cells are far wider than the tolerance, so that a point looks beyond
// its own cell only where it lies that close to the cell's side.
class CMerger
{
public:
    CMerger(SVertices& vertices, double tolerance)
        : m_vertices(vertices), m_tolerance(tolerance), m_cell(tolerance > 0.0 ? 1024.0 * tolerance : 1.0)
    {
    }

    int vertexOf(int c, int j, const DVector3D& p)
    {
        qint64 cell[3];
        int from[3], to[3];
        if (!isFinite(p) || !cellOf(p, cell, from, to))
            return m_vertices.add(c, j, p);
        const double tolerance2 = m_tolerance * m_tolerance;
        int found = -1;
        for (int dx = from[0]; dx <= to[0]; ++dx)
            for (int dy = from[1]; dy <= to[1]; ++dy)
                for (int dz = from[2]; dz <= to[2]; ++dz) {
                    const auto it = m_cells.constFind(triple(cell[0] + dx, cell[1] + dy, cell[2] + dz));
                    if (it == m_cells.constEnd())
                        continue;
                    for (int v : it.value())
                        if ((found < 0 || v < found) && squaredDistance(m_vertices.position.at(v), p) <= tolerance2)
                            found = v;
                }
        if (found >= 0)
            return found;
        const int v = m_vertices.add(c, j, p);
        m_cells[triple(cell[0], cell[1], cell[2])].append(v);
        return v;
    }

private:
    // The point's cell, and which neighbours along each axis it may reach.
    bool cellOf(const DVector3D& p, qint64* cell, int* from, int* to) const
    {
        for (int a = 0; a < 3; ++a) {
            const double c = std::floor(p[a] / m_cell);
            if (!(std::fabs(c) < 4e18))
                return false;
            cell[a] = qint64(c);
            const double inside = p[a] - c * m_cell;
            from[a] = inside <= m_tolerance ? -1 : 0;
            to[a] = m_cell - inside <= m_tolerance ? 1 : 0;
        }
        return true;
    }

    SVertices& m_vertices;
    double m_tolerance;
    double m_cell;
    QHash<Triple, QVector<int>> m_cells;
};

// The distinct vertices of a cut cell, in its order.
QVector<int> distinctVertices(const QVector<qint64>& polygon, const QVector<int>& vertexOfPoint)
{
    QVector<int> out;
    for (qint64 index : polygon) {
        if (index < 0 || index >= vertexOfPoint.size())
            continue;
        const int v = vertexOfPoint.at(int(index));
        if (!out.contains(v))
            out.append(v);
    }
    return out;
}

// The number of distinct points of a cut cell (a cell names a point of
// one of its edges once for each side of a layer without thickness).
int distinctPointCount(const QVector<qint64>& polygon, const QVector<DVector3D>& points, double tolerance)
{
    QVector<DVector3D> seen;
    for (qint64 index : polygon) {
        if (index < 0 || index >= points.size())
            continue;
        const DVector3D& p = points.at(int(index));
        bool known = false;
        for (const DVector3D& q : qAsConst(seen))
            known = known || squaredDistance(p, q) <= tolerance * tolerance;
        if (!known)
            seen.append(p);
    }
    return seen.size();
}

// A cloud cut from a volume: most of its cut cells are polygons of three
// points or more, where a surface's are segments.
bool isVolumeCut(const CCutLineOrder::SCloud& cloud, double tolerance)
{
    if (!cloud.polygons || cloud.structuredSurface)
        return false;
    int segments = 0, areas = 0;
    for (const QVector<qint64>& polygon : *cloud.polygons) {
        const int n = distinctPointCount(polygon, *cloud.points, tolerance);
        if (n == 2)
            ++segments;
        else if (n > 2)
            ++areas;
    }
    return areas > segments;
}

// The extent of all points: the diagonal of their box.
double extentOf(const QVector<CCutLineOrder::SCloud>& clouds)
{
    DVector3D low(0, 0, 0), high(0, 0, 0);
    bool any = false;
    for (const CCutLineOrder::SCloud& cloud : clouds) {
        if (!cloud.points)
            continue;
        for (const DVector3D& p : *cloud.points) {
            if (!isFinite(p))
                continue;
            for (int a = 0; a < 3; ++a) {
                low[a] = any ? std::min(low[a], p[a]) : p[a];
                high[a] = any ? std::max(high[a], p[a]) : p[a];
            }
            any = true;
        }
    }
    const double diagonal = (high - low).length();
    return std::isfinite(diagonal) ? diagonal : 0.0;
}

struct SGroup
{
    int rank = 0;     // the lowest vertex of its cloud or joined component
    int order = 0;    // its place among the groups of the same rank
    QVector<int> vertices;
};

} // namespace

QVector<CCutLineOrder::SSample> CCutLineOrder::order(const QVector<SCloud>& clouds)
{
    const double tolerance = kRelativeTolerance * extentOf(clouds);
    SVertices vertices;
    CMerger lineMerger(vertices, tolerance);
    QVector<SGroup> groups;
    QSet<QPair<int, int>> edges;
    QVector<bool> onLine;

    for (int c = 0; c < clouds.size(); ++c) {
        const SCloud& cloud = clouds.at(c);
        if (!cloud.points || cloud.points->isEmpty())
            continue;
        const QVector<DVector3D>& points = *cloud.points;
        // A volume cut's points merge among themselves only, and stay in
        // the order they came.
        if (isVolumeCut(cloud, tolerance)) {
            CMerger merger(vertices, tolerance);
            SGroup group;
            group.rank = vertices.position.size();
            for (int j = 0; j < points.size(); ++j) {
                const int v = merger.vertexOf(c, j, points.at(j));
                if (v >= group.rank && (group.vertices.isEmpty() || v > group.vertices.last()))
                    group.vertices.append(v);
            }
            groups.append(group);
            continue;
        }

        QVector<int> vertexOfPoint(points.size());
        for (int j = 0; j < points.size(); ++j)
            vertexOfPoint[j] = lineMerger.vertexOf(c, j, points.at(j));
        onLine.resize(vertices.position.size());
        for (int v : qAsConst(vertexOfPoint))
            onLine[v] = true;
        const auto join = [&edges](int a, int b) {
            if (a != b)
                edges.insert(qMakePair(std::min(a, b), std::max(a, b)));
        };
        if (cloud.polygons)
            for (const QVector<qint64>& polygon : *cloud.polygons) {
                const QVector<int> cell = distinctVertices(polygon, vertexOfPoint);
                for (int k = 0; k + 1 < cell.size(); ++k)
                    join(cell.at(k), cell.at(k + 1));
            }
        // A grid line lying in the plane: its nodes make no cut cell, but
        // two of them at the corners of one face are neighbours on the cut.
        if (cloud.structuredSurface && cloud.nodeA && cloud.nodeB && cloud.nodeA->size() == points.size() &&
            cloud.nodeB->size() == points.size()) {
            QHash<Triple, int> nodes;
            for (int j = 0; j < points.size(); ++j) {
                const IVector3D& a = cloud.nodeA->at(j);
                if (a == cloud.nodeB->at(j))
                    nodes.insert(triple(a.x, a.y, a.z), vertexOfPoint.at(j));
            }
            for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
                const Triple& n = it.key();
                for (qint64 dx = -1; dx <= 1; ++dx)
                    for (qint64 dy = -1; dy <= 1; ++dy)
                        for (qint64 dz = -1; dz <= 1; ++dz) {
                            const auto other = nodes.constFind(
                                triple(n.first + dx, n.second.first + dy, n.second.second + dz));
                            if (other != nodes.constEnd())
                                join(it.value(), other.value());
                        }
            }
        }
    }
    onLine.resize(vertices.position.size());

    // The neighbours of every vertex, lowest first.
    QVector<QVector<int>> neighbours(vertices.position.size());
    for (const QPair<int, int>& e : qAsConst(edges)) {
        neighbours[e.first].append(e.second);
        neighbours[e.second].append(e.first);
    }
    for (QVector<int>& list : neighbours)
        std::sort(list.begin(), list.end());

    // Each joined component, from its lowest vertex, as lines: each starts
    // at the lowest vertex that ends a line (every vertex of a closed line
    // has two neighbours: it starts at its lowest) and follows the lowest
    // neighbour not listed yet.
    QVector<bool> listed(vertices.position.size(), false);
    QVector<bool> seen(vertices.position.size(), false);
    for (int v = 0; v < vertices.position.size(); ++v) {
        if (!onLine.at(v) || seen.at(v))
            continue;
        QVector<int> component{v};
        seen[v] = true;
        for (int n = 0; n < component.size(); ++n)
            for (int w : neighbours.at(component.at(n)))
                if (!seen.at(w)) {
                    seen[w] = true;
                    component.append(w);
                }
        std::sort(component.begin(), component.end());
        int left = component.size(), order = 0;
        while (left > 0) {
            // The first vertex not listed that ends a line; on a closed
            // line, the first vertex not listed.
            int start = -1;
            for (int u : qAsConst(component)) {
                if (listed.at(u))
                    continue;
                int open = 0;
                for (int w : neighbours.at(u))
                    open += listed.at(w) ? 0 : 1;
                if (open <= 1) {
                    start = u;
                    break;
                }
                if (start < 0)
                    start = u;
            }
            SGroup line;
            line.rank = component.first();
            line.order = order++;
            for (int at = start; at >= 0;) {
                listed[at] = true;
                --left;
                line.vertices.append(at);
                int next = -1;
                for (int w : neighbours.at(at))
                    if (!listed.at(w)) {
                        next = w;
                        break;
                    }
                at = next;
            }
            groups.append(line);
        }
    }

    std::stable_sort(groups.begin(), groups.end(), [](const SGroup& a, const SGroup& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    QVector<SSample> samples;
    samples.reserve(vertices.position.size());
    for (int g = 0; g < groups.size(); ++g)
        for (int v : groups.at(g).vertices)
            samples.append(SSample{vertices.cloud.at(v), vertices.point.at(v), g});
    return samples;
}
