// Helpers of the boundary-condition drawable tests: an in-memory
// unstructured grid (with or without direct double coordinate arrays, its
// getP counting how many threads are inside at once), a drawable that can be
// handed such a grid and made to throw in its concurrent part, and a driver
// that prepares drawables as a view does: serial heads on the calling (GUI)
// thread, concurrent parts on a pool of worker threads while it waits, then
// the tails, or abandonConcurrentPrepare for a part that threw.
#pragma once

#include "cgnsfixtures.h"
#include "model/unstructuredgrid.h"
#include "render/unsbcdrawable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace bcscene
{
class CMemoryBCGrid : public CUnstructuredGrid
{
public:
    // How the grid keeps its coordinates: double arrays handed out as they
    // are, single-precision arrays whose double copies are built (unlocked)
    // on the first request, or no arrays to hand out at all.
    enum Storage_e
    {
        STORAGE_DOUBLE,
        STORAGE_SINGLE,
        STORAGE_NONE,
    };

    CMemoryBCGrid(const QVector<DVector3D>& nodes, bool directArrays)
        : CMemoryBCGrid(nodes, directArrays ? STORAGE_DOUBLE : STORAGE_NONE)
    {
    }

    CMemoryBCGrid(const QVector<DVector3D>& nodes, Storage_e storage) : m_eStorage(storage)
    {
        for (const DVector3D& p : nodes) {
            m_x << p.x;
            m_y << p.y;
            m_z << p.z;
        }
        m_nodeCount = nodes.size();
        setDimension(IVector3D(nodes.size(), 1, 1));
        if (storage == STORAGE_SINGLE)
            for (int a = 0; a < 3; ++a) {
                const QVector<double>& from = a == 0 ? m_x : a == 1 ? m_y : m_z;
                for (double v : from)
                    m_single[a] << float(v);
            }
    }

    void setBC(const QString& name, const QVector<QVector<qint64>>& polygons)
    {
        getBCNameList(false) = QStringList{name};
        getBCPolygonList(false) = BCPolygonList{polygons};
    }

    bool allocateMemory(qint64) override { return true; }
    void getP(const qint64& i, const qint64&, const qint64&, double* out) override { getP(i - 1, out); }
    void getP(const IVector3D& ijk, double* out) override { getP(ijk.x - 1, out); }
    void getP(const qint64& index, double* out) override
    {
        const DVector3D p = getP(index);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
    void getP(const qint64& i, const qint64&, const qint64&, DVector3D& out) override { out = getP(i - 1); }
    void getP(const IVector3D& ijk, DVector3D& out) override { out = getP(ijk.x - 1); }
    void getP(const qint64& index, DVector3D& out) override { out = getP(index); }
    DVector3D getP(const qint64& i, const qint64&, const qint64&) override { return getP(i - 1); }
    DVector3D getP(const IVector3D& ijk) override { return getP(ijk.x - 1); }
    DVector3D getP(const qint64& index) override
    {
        if (m_bReadThrows)
            throw std::runtime_error("node read failed");
        const int inside = ++m_nInside;
        int seen = m_nMostInside.load();
        while (inside > seen && !m_nMostInside.compare_exchange_weak(seen, inside)) {
        }
        if (m_nReadDelay > 0 && index % 64 == 0)
            QThread::usleep(m_nReadDelay);
        const DVector3D p(m_x.value(int(index)), m_y.value(int(index)), m_z.value(int(index)));
        --m_nInside;
        return p;
    }
    void setP(qint64, const DVector3D&) override {}
    float* getFloatVec(Axis_e axis) override
    {
        return m_eStorage == STORAGE_SINGLE ? m_single[int(axis)].data() : nullptr;
    }
    double* getDoubleVec(Axis_e axis) override
    {
        if (m_eStorage == STORAGE_NONE)
            return nullptr;
        if (m_eStorage == STORAGE_SINGLE) {
            // Built on first use, without a lock, as single-precision grids do.
            QVector<double>& copy = m_built[int(axis)];
            if (copy.isEmpty()) {
                for (float v : m_single[int(axis)])
                    copy << double(v);
                ++m_nBuilds;
            }
            return copy.data();
        }
        return axis == AXIS_X ? m_x.data() : axis == AXIS_Y ? m_y.data() : m_z.data();
    }
    void clearExtraVec() override {}

    // The most threads that were inside getP at once.
    int mostInside() const { return m_nMostInside.load(); }
    unsigned long m_nReadDelay = 0;
    // Each read of a node throws.
    bool m_bReadThrows = false;
    // Double arrays built from single-precision ones.
    int m_nBuilds = 0;

private:
    Storage_e m_eStorage;
    QVector<double> m_x, m_y, m_z;
    QVector<float> m_single[3];
    QVector<double> m_built[3];
    std::atomic<int> m_nInside{0};
    std::atomic<int> m_nMostInside{0};
};

// A BC drawable that resolves its BC in a grid of the test's when given one
// and whose concurrent part throws while asked to.
class CTestBCDrawable : public CUnsBCDrawable
{
public:
    using CUnsBCDrawable::CUnsBCDrawable;

    // A lower vertex limit when positive.
    qint64 vertexLimit() const override { return m_vertexLimit > 0 ? m_vertexLimit : CUnsBCDrawable::vertexLimit(); }

    SBCPolygons resolveBCPolygons(CDisposer& disposer, double timeCode) const override
    {
        if (!m_pGrid)
            return CUnsBCDrawable::resolveBCPolygons(disposer, timeCode);
        SBCPolygons result;
        const int index = m_pGrid->getBCNameList(true).indexOf(m_bcName);
        if (index < 0)
            return result;
        result.grid = m_pGrid;
        result.polygons = &m_pGrid->getBCPolygonList(true)[index];
        result.countPolygons();
        return result;
    }

    void prepareArraysConcurrent() override
    {
        if (m_bThrow)
            throw std::runtime_error("geometry step failed");
        CUnsBCDrawable::prepareArraysConcurrent();
    }

    IGrid* m_pGrid = nullptr;
    bool m_bThrow = false;
    qint64 m_vertexLimit = 0;
};

// A box of 1 x 2 x 1 meshed by gmsh into tetrahedra, its physical surfaces
// "inlet", "outlet" and "wall" the BCs, converted to CGNS in the folder
// (once); empty when gmsh failed. The mesh goes to 'mesh' when given.
inline QString writeGmshBox(const QString& folder, cgnsfixtures::SMeshZone* mesh = nullptr)
{
    const QString cgns = QDir(folder).filePath(QStringLiteral("box.cgns"));
    const QString msh = QDir(folder).filePath(QStringLiteral("box.msh"));
    if (!QFile::exists(cgns)) {
        const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
        const QString geo = QDir(folder).filePath(QStringLiteral("box.geo"));
        QFile out(geo);
        if (gmsh.isEmpty() || !out.open(QIODevice::WriteOnly))
            return QString();
        out.write("SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 1};\nMesh.MeshSizeMax = 0.5;\n"
                  "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
                  "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"wall\") = {3, 4, 5, 6};\n");
        out.close();
        QProcess mesher;
        mesher.start(gmsh, {QStringLiteral("-3"), QStringLiteral("-format"), QStringLiteral("msh2"),
                            QStringLiteral("-o"), msh, geo});
        if (!mesher.waitForFinished(120000) || mesher.exitCode() != 0)
            return QString();
    }
    cgnsfixtures::SMeshZone zone;
    if (!cgnsfixtures::readGmshMesh(msh, zone))
        return QString();
    if (mesh)
        *mesh = zone;
    if (!QFile::exists(cgns) && !cgnsfixtures::writeMesh(cgns, {zone}))
        return QString();
    return cgns;
}

// Prepares the drawables the way the view does: serial heads on this
// thread, the concurrent parts on a pool of worker threads (as many as the
// machine has when 0) while this thread waits, then the tails, or
// abandonConcurrentPrepare where a part threw. Returns how many threw.
// The workers are std::threads so that the thread sanitizer sees every
// hand-over (Qt's pool hands work over through locks it cannot see).
inline int prepareAsView(const QVector<IDrawable*>& drawables, int threads = 0)
{
    QVector<IDrawable*> split;
    for (IDrawable* d : drawables) {
        if (!d->isPrepareArrays())
            continue;
        if (d->canPrepareArraysConcurrently()) {
            d->prepareArraysSerialHead();
            split << d;
        } else {
            d->prepareArrays();
        }
    }
    std::vector<char> threw(size_t(split.size()), 0);
    std::atomic<int> next{0};
    auto work = [&]() {
        for (int t = next++; t < split.size(); t = next++) {
            try {
                split[t]->prepareArraysConcurrent();
            } catch (...) {
                threw[size_t(t)] = 1;
            }
        }
    };
    const int count = qMax(1, qMin(threads > 0 ? threads : QThread::idealThreadCount(), int(split.size())));
    std::vector<std::thread> pool;
    for (int w = 0; w < count; ++w)
        pool.emplace_back(work);
    for (std::thread& worker : pool)
        worker.join();
    int failed = 0;
    for (int t = 0; t < split.size(); ++t) {
        if (!threw[size_t(t)]) {
            split[t]->prepareArraysSerialTail();
        } else {
            split[t]->abandonConcurrentPrepare();
            ++failed;
        }
    }
    return failed;
}
} // namespace bcscene
