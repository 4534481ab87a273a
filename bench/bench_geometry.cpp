// Warm, in-process kernels for tuning the geometry on a 192^3 curved block:
// one oblique plane cut and a sweep of 100 parallel planes (a sweep steps
// every 33 ms, so one cut must fit well inside that) into output vectors kept
// from one cut to the next, and locating 10^6 points among the cells of a
// 64^3 block by the hit tree a Plot3D block searches, its boxes built once. A first cut into fresh outputs,
// next to VTK's vtkCutter and vtkStaticCellLocator in fresh processes, is
// bench/compare_vtk.py.
#include "io/dataservices.h"
#include "model/griddoubleprecision.h"
#include "modules/plot3d/blockhittree.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kCutSize = 192;
constexpr int kLocateSize = 64;
constexpr int kSweepPlanes = 100;
constexpr int kLocatePoints = 1000000;

// The same block as bench/orvel_steps and bench/vtk_steps.py build.
std::unique_ptr<CGridDoublePrecision> makeBlock(int n)
{
    auto grid = std::make_unique<CGridDoublePrecision>();
    grid->setData(QStringLiteral("bench block"), 0, IVector3D(n, n, n), IVector3D(1, 1, 1), true);
    if (!grid->allocateMemoryForOverwrite(qint64(n) * n * n))
        return nullptr;
    double* x = grid->getDoubleVec(AXIS_X);
    double* y = grid->getDoubleVec(AXIS_Y);
    double* z = grid->getDoubleVec(AXIS_Z);
    const double scale = 1.0 / (n - 1);
    size_t p = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++p) {
                x[p] = scale * i + 0.02 * std::sin(0.05 * j) + 0.01 * scale * k;
                y[p] = scale * j + 0.03 * std::cos(0.04 * i);
                z[p] = scale * k + 0.02 * std::sin(0.03 * (i + j));
            }
    return grid;
}

CGridDoublePrecision* cutBlock()
{
    static std::unique_ptr<CGridDoublePrecision> block = makeBlock(kCutSize);
    return block.get();
}

// The plane with normal (0.3, 0.5, 0.81) through the block's centre, moved
// along the normal by 'offset'.
void planeThrough(IGrid* grid, double offset, double* plane)
{
    const double length = std::sqrt(0.3 * 0.3 + 0.5 * 0.5 + 0.81 * 0.81);
    const double n[3] = {0.3 / length, 0.5 / length, 0.81 / length};
    double centre[3];
    for (int a = 0; a < 3; ++a) {
        const RangePair range = grid->Range(Axis_e(a), true);
        centre[a] = 0.5 * (range.first + range.second) + offset * n[a];
        plane[a] = n[a];
    }
    plane[3] = -(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2]);
}

// The caller's side of a cut: vectors kept from one cut to the next.
struct SCutBuffers
{
    QVector<DVector3D> points;
    QVector<IVector3D> firstEnds, secondEnds, triangles;
    QVector<double> factors;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> edgePointList;

    qint64 cut(IGrid* grid, const double* plane)
    {
        triangles.clear();
        polygons.clear();
        qint64 capacity = points.size(), count = 0, listCapacity = edgePointList.size(), listCount = 0;
        double* pointData = reinterpret_cast<double*>(points.data());
        qint64* firstData = reinterpret_cast<qint64*>(firstEnds.data());
        qint64* secondData = reinterpret_cast<qint64*>(secondEnds.data());
        double* factorData = factors.data();
        qint64* listData = edgePointList.data();
        const IVector3D upper = grid->getMaxIndex();
        const qint64 lower[3] = {1, 1, 1};
        const qint64 to[3] = {upper.x, upper.y, upper.z};
        grid->calculatePlaneIntersection(plane, points, firstEnds, secondEnds, factors, triangles, polygons,
                                         edgePointList, lower, lower, to, capacity, count, listCapacity, listCount,
                                         pointData, firstData, secondData, factorData, listData);
        return listCount;
    }
};

std::map<std::string, double> g_best;

void keepBest(const std::string& name, double seconds)
{
    auto it = g_best.find(name);
    if (it == g_best.end() || seconds < it->second)
        g_best[name] = seconds;
}

template <class Work>
double timed(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ObliqueCut192(benchmark::State& state)
{
    IGrid* grid = cutBlock();
    double plane[4];
    planeThrough(grid, 0.0, plane);
    SCutBuffers buffers;
    qint64 points = 0;
    for (auto _ : state) {
        const double seconds = timed([&] { points = buffers.cut(grid, plane); });
        state.SetIterationTime(seconds);
        keepBest("cut", seconds);
    }
    state.counters["cut_edges"] = double(points);
}

void BM_SweepOf100Planes192(benchmark::State& state)
{
    IGrid* grid = cutBlock();
    SCutBuffers buffers;
    qint64 points = 0;
    for (auto _ : state) {
        points = 0;
        const double seconds = timed([&] {
            for (int p = 0; p < kSweepPlanes; ++p) {
                double plane[4];
                planeThrough(grid, -0.6 + 1.2 * p / (kSweepPlanes - 1), plane);
                points += buffers.cut(grid, plane);
            }
        });
        state.SetIterationTime(seconds / kSweepPlanes);
        keepBest("sweep", seconds / kSweepPlanes);
    }
    state.counters["cut_edges_all_planes"] = double(points);
}

QVector<DVector3D>& locatePoints()
{
    static QVector<DVector3D> points = [] {
        QVector<DVector3D> list;
        list.reserve(kLocatePoints);
        QRandomGenerator random(64);
        for (int n = 0; n < kLocatePoints; ++n)
            list << DVector3D(-0.05 + 1.1 * random.generateDouble(), -0.05 + 1.1 * random.generateDouble(),
                              -0.05 + 1.1 * random.generateDouble());
        return list;
    }();
    return points;
}

// The points located by the hit tree a Plot3D block searches (what its
// zone hit test runs), one after another as the program's hit tests go:
// the first search over the whole block builds the tree's boxes.
void BM_LocateMillionPoints64(benchmark::State& state)
{
    auto grid = makeBlock(kLocateSize);
    CBlockHitTree::SCoordinates c;
    for (int a = 0; a < 3; ++a)
        c.d[a] = grid->getDoubleVec(Axis_e(a));
    c.ni = c.nj = c.nk = kLocateSize;
    const qint64 last = kLocateSize - 1;
    CBlockHitTree tree;
    const double build = timed([&] { tree.search(grid.get(), c, 0.5, 0.5, 0.5, 0, last, 0, last, 0, last); });
    const QVector<DVector3D>& points = locatePoints();
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        const double seconds = timed([&] {
            for (const DVector3D& p : points)
                found += tree.search(grid.get(), c, p.x, p.y, p.z, 0, last, 0, last, 0, last) >= 0 ? 1 : 0;
        });
        state.SetIterationTime(seconds);
        keepBest("locate", seconds);
    }
    state.counters["found"] = double(found);
    state.counters["tree_build_ms"] = build * 1e3;
}

BENCHMARK(BM_ObliqueCut192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SweepOf100Planes192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LocateMillionPoints64)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    installDataServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* name : {"cut", "sweep", "locate"}) {
        if (g_best.count(name))
            std::printf("best %s (warm): %.2f ms\n", name, g_best[name] * 1e3);
    }
    if (g_best.count("sweep"))
        std::printf("one sweep step takes %.0f%% of the 33 ms step\n", 100.0 * g_best["sweep"] / 0.033);
    return 0;
}
