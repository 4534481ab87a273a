// Small meshes for gradient tests: a cube of tetrahedra on jittered points,
// its edge lists built independently of the program's adjacency code, and an
// in-memory unstructured grid holding such cells.
#pragma once

#include "model/unstructuredgrid.h"

#include <QVector>

#include <functional>

struct STetMesh
{
    QVector<double> x, y, z;
    QVector<qint64> tets;  // four node indices per tetrahedron

    qint64 nodeCount() const { return x.size(); }
};

// (n+1)^3 nodes on [0, 1]^3, each hexahedron cut into six tetrahedra along
// its main diagonal; interior nodes moved by up to jitter times the spacing.
STetMesh makeCubeTetMesh(int n, double jitter, unsigned seed = 7);

// Compressed rows of the edge neighbours of every node, each row ascending.
void buildEdgeRows(qint64 nodeCount, const QVector<QPair<qint64, qint64>>& edges, QVector<qint64>& offsets,
                   QVector<qint64>& neighbours);
QVector<QPair<qint64, qint64>> tetEdges(const STetMesh& mesh);

// Values of f at the nodes.
QVector<double> sample(const STetMesh& mesh, const std::function<double(double, double, double)>& f);

// An unstructured grid in memory: points and cells given up front.
class CTestMeshGrid : public CUnstructuredGrid
{
public:
    // cells: element type, then its nodes; repeated.
    CTestMeshGrid(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z,
                  const QVector<QVector<qint64>>& cells, const QVector<int>& elementTypes);
    ~CTestMeshGrid() override;

    bool allocateMemory(qint64) override { return true; }
    void getP(const qint64& i, const qint64& j, const qint64& k, double* out) override;
    void getP(const IVector3D& ijk, double* out) override { getP(ijk.x, ijk.y, ijk.z, out); }
    void getP(const qint64& index, double* out) override;
    void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) override;
    void getP(const IVector3D& ijk, DVector3D& out) override { getP(ijk.x, ijk.y, ijk.z, out); }
    void getP(const qint64& index, DVector3D& out) override { out = getP(index); }
    DVector3D getP(const qint64& i, const qint64& j, const qint64& k) override;
    DVector3D getP(const IVector3D& ijk) override { return getP(ijk.x, ijk.y, ijk.z); }
    DVector3D getP(const qint64& index) override;
    void setP(qint64, const DVector3D&) override {}
    float* getFloatVec(Axis_e) override { return nullptr; }
    double* getDoubleVec(Axis_e) override { return nullptr; }
    void clearExtraVec() override {}

private:
    QVector<double> m_x, m_y, m_z;
};
