// Selection and point location in a Nubra case at size:
// - selectAdjacent from one face over the 6,000 faces of 1,000 zones (a
//   10 x 10 x 10 lattice of cubes, each zone a block of one Plot3D file): the
//   walk from a corner zone's Jmin face covers the 100 Jmin faces of the
//   lattice's bottom plane; first call and warm;
// - allHitTest of 10^4 points along a path through three overlapping
//   warped 65^3 zones, each point hinted with the zone and cell of the one
//   before (radius 5, as the streamline tracer asks), next to VTK 9's
//   vtkCellLocator per block on the same file and points in the same run,
//   the block of the previous point tried first. First call against first
//   call (VTK's includes building its locators; the grids are read before
//   the timing on both sides) and warm against warm.
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/simulationmanager.h"
#include "vtkpeer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

const int kLattice = 10;            // zones per direction of the lattice
const qint64 kSide = 65;            // nodes per direction of a point-location zone
const int kLocateZones = 3;
const int kPoints = 10000;
const qint64 kView = 31;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A multi-block C binary Plot3D grid of doubles, one block at a time.
template <class Node>
void writeGrid(const QString& path, const QVector<IVector3D>& blocks, Node node)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const int32_t count = int32_t(blocks.size());
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (const IVector3D& n : blocks) {
        const int32_t sizes[3] = {int32_t(n.x), int32_t(n.y), int32_t(n.z)};
        file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    }
    for (int b = 0; b < blocks.size(); ++b) {
        const IVector3D n = blocks[b];
        std::vector<double> values(size_t(n.x * n.y * n.z));
        for (int axis = 0; axis < 3; ++axis) {
            size_t m = 0;
            for (qint64 k = 0; k < n.z; ++k)
                for (qint64 j = 0; j < n.y; ++j)
                    for (qint64 i = 0; i < n.x; ++i)
                        values[m++] = node(b, i, j, k)[axis];
            file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
        }
    }
}

void loadGrid(qint64 simulationId, qint64 itemId)
{
    if (IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, -1)) {
        grid->getP(qint64(0));
        grid->Dispose();
    }
}

// ---- Adjacent faces --------------------------------------------------------------

CNubraSimulation* g_lattice = nullptr;
ISelectable* g_start = nullptr;

void buildLattice()
{
    g_lattice = new CNubraSimulation;
    SimulationManager()->addSimulation(g_lattice, kView);
    const IVector3D n(3, 3, 3);
    const QString path = QDir(folder().path()).filePath(QStringLiteral("lattice.x"));
    writeGrid(path, QVector<IVector3D>(kLattice * kLattice * kLattice, n), [](int b, qint64 i, qint64 j, qint64 k) {
        const int bx = b % kLattice, by = (b / kLattice) % kLattice, bz = b / (kLattice * kLattice);
        return DVector3D(bx + 0.5 * double(i), by + 0.5 * double(j), bz + 0.5 * double(k));
    });
    for (int b = 0; b < kLattice * kLattice * kLattice; ++b) {
        const qint64 id = g_lattice->createZone(path, b, n);
        loadGrid(g_lattice->getId(), id);
    }
    for (CItem* zone : g_lattice->getItemList(0))
        zone->createSelectable(-1);
    CItem* first = g_lattice->getItemList(0).value(0);
    for (ISelectable* s : SelectableManager()->getItemSelectableList(kView, g_lattice->getId(), first->getItemId(), 64))
        if (dynamic_cast<CSurfaceSelectable*>(s)->getFace() == FACE_JMIN)
            g_start = s;
}

void selectAdjacent(benchmark::State& state)
{
    qint64 selected = 0;
    for (auto _ : state) {
        SelectableManager()->selectOnly(kView, g_lattice->getId(), g_start);
        g_lattice->selectAdjacent(kView);
        selected = SelectableManager()->getSelectedSelectableList(kView, g_lattice->getId(), -1).size();
    }
    state.counters["faces"] = double(SelectableManager()->getSelectableList(kView, g_lattice->getId(), 64, false).size());
    state.counters["selected"] = double(selected);
}

// ---- Point location --------------------------------------------------------------

CNubraSimulation* g_overlap = nullptr;
QString g_overlapGrid;
QVector<DVector3D> g_path;

DVector3D warped(int b, qint64 i, qint64 j, qint64 k)
{
    const double h = 1.0 / double(kSide - 1);
    const double x = i * h, y = j * h, z = k * h;
    return DVector3D(0.9 * b + x + 0.03 * std::sin(6.0 * y + 2.0 * z), y + 0.03 * std::sin(5.0 * z + 3.0 * x),
                     z + 0.02 * std::sin(4.0 * x + 1.0 * y));
}

void buildOverlap()
{
    g_overlap = new CNubraSimulation;
    SimulationManager()->addSimulation(g_overlap, kView + 1);
    const IVector3D n(kSide, kSide, kSide);
    g_overlapGrid = QDir(folder().path()).filePath(QStringLiteral("overlap.xyz"));
    writeGrid(g_overlapGrid, QVector<IVector3D>(kLocateZones, n), warped);
    for (int b = 0; b < kLocateZones; ++b)
        loadGrid(g_overlap->getId(), g_overlap->createZone(g_overlapGrid, b, n));
    for (int m = 0; m < kPoints; ++m) {
        const double t = (m + 0.5) / kPoints;
        g_path << DVector3D(0.05 + 2.7 * t, 0.5 + 0.3 * std::sin(6.0 * t), 0.2 + 0.6 * t * t);
    }
}

int locatePath()
{
    CZone* hint = nullptr;
    qint64 cell = -1;
    int found = 0;
    for (const DVector3D& p : qAsConst(g_path)) {
        hint = g_overlap->allHitTest(5, p.x, p.y, p.z, hint, &cell, -1.0);
        found += hint != nullptr;
    }
    return found;
}

void allHitTest(benchmark::State& state)
{
    int found = 0;
    for (auto _ : state)
        found = locatePath();
    state.counters["found"] = found;
    state.counters["points"] = kPoints;
}

QJsonObject& vtkTimes()
{
    static QJsonObject times;
    static bool ran = false;
    if (ran)
        return times;
    ran = true;
    const QString name = QDir(folder().path()).filePath(QStringLiteral("path.txt"));
    vtkpeer::writePoints(name, g_path);
    times = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_multiblocklocator.py"), {g_overlapGrid, name});
    return times;
}

void vtkCellLocator(benchmark::State& state, const char* key)
{
    const QJsonObject& times = vtkTimes();
    if (times.isEmpty()) {
        state.SkipWithError("VTK did not run");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(times.value(QLatin1String(key)).toDouble());
    state.counters["found"] = times.value(QStringLiteral("found")).toDouble();
    state.counters["build_s"] = times.value(QStringLiteral("build")).toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    buildLattice();
    buildOverlap();
    benchmark::RegisterBenchmark("selectAdjacent/1000_zones_6000_faces/first", selectAdjacent)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("selectAdjacent/1000_zones_6000_faces/warm", selectAdjacent)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("allHitTest/path_10^4_3_zones_65^3/first", allHitTest)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("vtkCellLocator/path_10^4_3_blocks_65^3/first", vtkCellLocator, "first")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("allHitTest/path_10^4_3_zones_65^3/warm", allHitTest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vtkCellLocator/path_10^4_3_blocks_65^3/warm", vtkCellLocator, "warm")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A copy: removing a view changes the registry's list.
    for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
        SimulationManager()->removeView(view);
    return 0;
}
