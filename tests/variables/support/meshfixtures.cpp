// Test meshes for gradient fields.
#include "meshfixtures.h"

#include <algorithm>
#include <random>
#include <set>

// Builds a jittered tetrahedral cube and derives its edge list, its neighbour rows and nodal
// samples of a function. The edges come straight from the tetrahedra, four indices at a time, and
// buildEdgeRows turns them into sorted rows. CTestMeshGrid copies such points and cells into the
// storage of its base class and answers point queries from its own coordinate arrays.
STetMesh makeCubeTetMesh(int n, double jitter, unsigned seed)
{
    STetMesh mesh;
    const int m = n + 1;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> shift(-jitter / n, jitter / n);
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) {
                // Nodes on the faces draw no random numbers and stay put, so the mesh still fills
                // the unit cube exactly.
                const bool interior = i > 0 && j > 0 && k > 0 && i < n && j < n && k < n;
                mesh.x.append(double(i) / n + (interior ? shift(rng) : 0.0));
                mesh.y.append(double(j) / n + (interior ? shift(rng) : 0.0));
                mesh.z.append(double(k) / n + (interior ? shift(rng) : 0.0));
            }
    auto node = [m](int i, int j, int k) { return qint64(i + m * (j + m * k)); };
    // The six paths from corner 0 to corner 7 of a cube give six tetrahedra.
    const int paths[6][2] = {{1, 2}, {1, 4}, {2, 1}, {2, 4}, {4, 1}, {4, 2}};
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Bit 0 of a corner number steps in i, bit 1 in j and bit 2 in k. Path {1, 4} thus
                // gives corners 0, 1, 5 and 7.
                auto corner = [&](int bits) { return node(i + (bits & 1), j + ((bits >> 1) & 1), k + ((bits >> 2) & 1)); };
                for (const auto& path : paths)
                    mesh.tets << corner(0) << corner(path[0]) << corner(path[0] | path[1]) << corner(7);
            }
    return mesh;
}

// Six edges per tetrahedron; an edge shared by several tetrahedra appears once for each of them.
QVector<QPair<qint64, qint64>> tetEdges(const STetMesh& mesh)
{
    QVector<QPair<qint64, qint64>> edges;
    for (int t = 0; t + 3 < mesh.tets.size(); t += 4)
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                edges.append({mesh.tets[t + a], mesh.tets[t + b]});
    return edges;
}

// The sets drop repeated edges and sort each row, and both directions are stored. With three
// nodes, edges (0,1), (1,0) and (1,2) give offsets 0, 1, 3, 4 and neighbours 1, 0, 2, 1. A node
// without edges gets two equal offsets.
void buildEdgeRows(qint64 nodeCount, const QVector<QPair<qint64, qint64>>& edges, QVector<qint64>& offsets,
                   QVector<qint64>& neighbours)
{
    std::vector<std::set<qint64>> rows(static_cast<size_t>(nodeCount));
    for (const auto& edge : edges)
        if (edge.first != edge.second) {
            rows[size_t(edge.first)].insert(edge.second);
            rows[size_t(edge.second)].insert(edge.first);
        }
    offsets = {0};
    neighbours.clear();
    for (const auto& row : rows) {
        for (qint64 j : row)
            neighbours.append(j);
        offsets.append(neighbours.size());
    }
}

QVector<double> sample(const STetMesh& mesh, const std::function<double(double, double, double)>& f)
{
    QVector<double> values;
    for (int p = 0; p < mesh.x.size(); ++p)
        values.append(f(mesh.x[p], mesh.y[p], mesh.z[p]));
    return values;
}

CTestMeshGrid::CTestMeshGrid(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z,
                             const QVector<QVector<qint64>>& cells, const QVector<int>& elementTypes)
    : m_x(x), m_y(y), m_z(z)
{
    m_nodeCount = x.size();
    setDimension(IVector3D(x.size(), 1, 1));
    qint64 total = 0;
    for (const auto& cell : cells)
        total += cell.size();
    // All cells share one block; each record points at its own stretch of it, and block advances
    // as the nodes are copied. At least one entry is requested even when there are no cell nodes.
    qint64* block = allocateCellsConnectivityBlock(std::max<qint64>(total, 1));
    SCellConnectivity* records = allocateCellRecords(cells.size());
    for (int c = 0; c < cells.size(); ++c) {
        records[c].points = block;
        records[c].pointCount = cells[c].size();
        records[c].elementType = elementTypes[c];
        records[c].pointOffset = 0;
        for (qint64 p : cells[c])
            *block++ = p;
    }
}

CTestMeshGrid::~CTestMeshGrid()
{
    freeCellsConnectivity();
}

// The i of the three-index form counts from 1 and j and k are ignored, while the single index
// counts from 0.
void CTestMeshGrid::getP(const qint64& i, const qint64&, const qint64&, double* out)
{
    getP(i - 1, out);
}

void CTestMeshGrid::getP(const qint64& index, double* out)
{
    // QVector::value gives 0 for an index outside the array, so a bad index reads as the origin.
    out[0] = m_x.value(int(index));
    out[1] = m_y.value(int(index));
    out[2] = m_z.value(int(index));
}

void CTestMeshGrid::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out)
{
    out = getP(i, j, k);
}

DVector3D CTestMeshGrid::getP(const qint64& i, const qint64&, const qint64&)
{
    return getP(i - 1);
}

DVector3D CTestMeshGrid::getP(const qint64& index)
{
    return DVector3D(m_x.value(int(index)), m_y.value(int(index)), m_z.value(int(index)));
}
