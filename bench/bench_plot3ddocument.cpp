// The Plot3D document's searches and display state at size:
// - allHitTest on 10^4 random points and on 10^4 points along a path (each
//   hinted with the block and cell found before) in a 200^3 warped block,
//   next to VTK 9's vtkCellLocator on the same points in the same run; the
//   grid is read before the timing, the block's kept boxes are built within
//   the first random pass and timed alone too (VTK's build_s counter);
// - loading the display JSON of 5,000 blocks (the blocks are found by name);
// - selectAdjacent over the 6,000 faces of 1,000 blocks in a 10 x 10 x 10
//   lattice of touching boxes.
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/blockhittree.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/simulationmanager.h"
#include "vtkpeer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

namespace
{

// 200 nodes a side make 8,000,000 nodes and 199^3 = 7,880,599 cells. The grid file, the block's
// dimension and the strides given to buildBoxes all take this value, so they stay in agreement;
// the benchmark names spell out 200^3 separately.
const qint64 kSide = 200;
const int kPoints = 10000;

QTemporaryDir& folder()
{
    // Made on the first call and deleted with its contents at process exit, so the paths handed
    // out stay valid for the whole run.
    static QTemporaryDir dir;
    return dir;
}

// Maps a node index to the unit cube and shifts it by sines of the other two coordinates. The
// slopes of the shift add up to at most 0.24 for one coordinate (0.03 * 6 + 0.03 * 2 for x), below
// 1, so the block does not fold over itself. Node (199, 0, 0) lands at about (1, 0.0042, -0.0151).
// Faces move by up to 0.03, so a random point near the cube's surface can miss the block.
DVector3D warped(qint64 i, qint64 j, qint64 k)
{
    // 200 nodes span 199 intervals, so index 199 falls on 1.0.
    const double h = 1.0 / double(kSide - 1);
    const double x = i * h, y = j * h, z = k * h;
    return DVector3D(x + 0.03 * std::sin(6.0 * y + 2.0 * z), y + 0.03 * std::sin(5.0 * z + 3.0 * x),
                     z + 0.02 * std::sin(4.0 * x + 1.0 * y));
}

// Writes one block as raw binary without record markers: the block count, three 32-bit sizes, then
// all x, all y and all z as doubles. The node source is a plain function pointer, so a lambda
// passed here cannot capture. Returns false if the file does not open.
bool writeGrid(const QString& path, const IVector3D& n, DVector3D (*node)(qint64, qint64, qint64))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, int32_t(n.x), int32_t(n.y), int32_t(n.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    // Only one k plane is held in memory: 320,000 bytes for the big block, whose file takes 192
    // MB.
    std::vector<double> plane(size_t(n.x * n.y));
    // Coordinates are stored one axis after another, so node() is called three times for each node
    // and must give the same answer each time.
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 0; k < n.z; ++k) {
            // i runs fastest: with n.x = 200, node (3, 2) of a plane goes to index 403.
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 i = 0; i < n.x; ++i)
                    plane[size_t(i + n.x * j)] = node(i, j, k)[axis];
            file.write(reinterpret_cast<const char*>(plane.data()), qint64(plane.size() * sizeof(double)));
        }
    return true;
}

struct SBigBlock
{
    CPlot3DSimulation* simulation = nullptr;
    CBlock* block = nullptr;
    QString grid;
    QVector<DVector3D> random;
    QVector<DVector3D> path;
};

SBigBlock& bigBlock()
{
    static SBigBlock big;
    // The block pointer doubles as the "already built" mark. The searches share this one block, so
    // boxes built by the first pass serve the later ones.
    if (big.block)
        return big;
    big.simulation = new CPlot3DSimulation;
    // View 1 is the view that the allHitTest calls name.
    SimulationManager()->addSimulation(big.simulation, 1);
    const IVector3D n(kSide, kSide, kSide);
    big.grid = QDir(folder().path()).filePath(QStringLiteral("warped.xyz"));
    writeGrid(big.grid, n, warped);
    const qint64 id = big.simulation->createItem(0, -1, false, -1, -1, 0);
    big.block = dynamic_cast<CBlock*>(big.simulation->getItem(id, -1));
    big.block->setDimension(n);
    GridManager()->addGrid(big.simulation->getId(), id, 0, big.grid, 0, -1.0, n, IVector3D(1, 1, 1));
    // The fixed seed repeats the same points from run to run, and VTK gets this same list.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int m = 0; m < kPoints; ++m)
        big.random << DVector3D(unit(random), unit(random), unit(random));
    // Neighbouring points differ by 0.00009 in x against a cell width of about 0.005, so the cell
    // found last is usually the right one or close to it. x stays within 0.05 to 0.95 and y and z
    // within 0.2 to 0.8, clear of faces that move by at most 0.03, so the path stays inside the
    // block.
    for (int m = 0; m < kPoints; ++m) {
        const double t = (m + 0.5) / kPoints;
        big.path << DVector3D(0.05 + 0.9 * t, 0.5 + 0.3 * std::sin(6.0 * t), 0.2 + 0.6 * t * t);
    }
    // Read now: the searches are timed, not the read.
    if (IGrid* grid = GridManager()->getGrid(big.simulation->getId(), id, -1, -1)) {
        grid->getP(qint64(0));
        grid->Dispose();
    }
    return big;
}

void allHitTestRandom(benchmark::State& state)
{
    SBigBlock& big = bigBlock();
    int found = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter reports one pass and not the sum of the iterations.
        found = 0;
        for (const DVector3D& p : big.random) {
            // The null hint and the fresh -1 make each search start without knowledge of the point
            // before.
            qint64 cell = -1;
            found += big.simulation->allHitTest(1, p.x, p.y, p.z, nullptr, &cell, -1) != nullptr;
        }
    }
    state.counters["found"] = found;
    state.counters["points"] = kPoints;
}

// The kept boxes' build alone, from the grid's arrays.
void buildBoxes(benchmark::State& state)
{
    SBigBlock& big = bigBlock();
    IGrid* grid = GridManager()->getGrid(big.simulation->getId(), big.block->getItemId(), -1, -1);
    CBlockHitTree::SCoordinates c;
    // These point into the grid's own arrays, so the grid is disposed only after the timed loop.
    for (int a = 0; a < 3; ++a)
        c.d[a] = grid->getDoubleVec(Axis_e(a));
    c.ni = c.nj = c.nk = kSide;
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = CBlockHitTree::boxesBytes(*CBlockHitTree::buildBoxes(c));
    grid->Dispose();
    state.counters["MB"] = double(bytes) / 1e6;
}

void allHitTestHintedPath(benchmark::State& state)
{
    SBigBlock& big = bigBlock();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        // Hint and cell start empty in each pass and are then carried from point to point. After a
        // miss the hint is null, so the next search has no block to start from.
        CBlock* hint = nullptr;
        qint64 cell = -1;
        for (const DVector3D& p : big.path) {
            hint = big.simulation->allHitTest(1, p.x, p.y, p.z, hint, &cell, -1);
            found += hint != nullptr;
        }
    }
    state.counters["found"] = found;
    state.counters["points"] = kPoints;
}

// VTK's times on the same points, from one run of its script.
QJsonObject& vtkTimes()
{
    static QJsonObject times;
    static bool ran = false;
    // A separate flag, because an empty result means failure: a failed script is not started again
    // for the second VTK benchmark.
    if (ran)
        return times;
    ran = true;
    SBigBlock& big = bigBlock();
    QStringList files;
    // The order fixes the names: the random points become points0.txt and the path points1.txt,
    // matching the keys that main asks for.
    for (const auto* list : {&big.random, &big.path}) {
        const QString name = QDir(folder().path()).filePath(QStringLiteral("points%1.txt").arg(files.size()));
        vtkpeer::writePoints(name, *list);
        files << name;
    }
    times = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_celllocator.py"), QStringList{big.grid} + files);
    return times;
}

void vtkCellLocator(benchmark::State& state, const char* key, const char* found)
{
    const QJsonObject& times = vtkTimes();
    if (times.isEmpty()) {
        state.SkipWithError("VTK did not run");
        return;
    }
    // Nothing is measured here. The script's time, in seconds, is reported as the iteration's
    // time, which needs UseManualTime at registration.
    for (auto _ : state)
        state.SetIterationTime(times.value(QLatin1String(key)).toDouble());
    state.counters["found"] = times.value(QLatin1String(found)).toDouble();
    state.counters["build_s"] = times.value(QStringLiteral("build")).toDouble();
}

// Blocks of 2 x 2 x 2 nodes with their faces in view 2, named "block<n>".
CPlot3DSimulation* manyBlocks(qint64 view, int count, bool lattice)
{
    // The faces go to the view passed in. Without the lattice the blocks get a name and a
    // dimension but no grid; with it each block gets a file of its own holding a unit cube.
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, view);
    for (int b = 0; b < count; ++b) {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        CItem* block = simulation->getItem(id, -1);
        block->setName(QStringLiteral("block%1").arg(b), 0);
        block->setDimension(IVector3D(2, 2, 2));
        if (lattice) {
            static const IVector3D n(2, 2, 2);
            const QString path = QDir(folder().path()).filePath(QStringLiteral("cube%1.xyz").arg(b));
            // Static because writeGrid takes a plain function pointer, so the lambda cannot
            // capture b. It is set before each write, and the write ends before the next block
            // changes it.
            static int s_b;
            s_b = b;
            // The digits of b give the position: block 234 spans x 4..5, y 3..4 and z 2..3, and
            // shares its x = 5 face with block 235.
            writeGrid(path, n, [](qint64 i, qint64 j, qint64 k) {
                return DVector3D(double(s_b % 10 + i), double((s_b / 10) % 10 + j), double(s_b / 100 + k));
            });
            GridManager()->addGrid(simulation->getId(), id, 0, path, 0, -1.0, n, IVector3D(1, 1, 1));
        }
        block->createSelectable(view);
    }
    return simulation;
}

void loadDisplayJson5000(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the blocks are made once.
    static CPlot3DSimulation* simulation = manyBlocks(2, 5000, false);
    const QJsonObject json = simulation->saveDispToJson(2);
    bool ok = true;
    // The load stands left of &&, so it still runs after an earlier failure, and one failure keeps
    // ok false.
    for (auto _ : state)
        ok = simulation->loadDispFromJson(json, 2, 1.0) && ok;
    if (!ok)
        state.SkipWithError("load failed");
    state.counters["blocks"] = 5000;
}

void selectAdjacent6000(benchmark::State& state)
{
    static CPlot3DSimulation* simulation = manyBlocks(3, 1000, true);
    ISelectable* start = nullptr;
    for (ISelectable* face : SelectableManager()->getSelectableList(3, simulation->getId(), 8, false))
        if (dynamic_cast<CSurfaceSelectable*>(face)->getFace() == FACE_KMIN) {
            start = face;
            break;
        }
    qint64 chain = 0;
    for (auto _ : state) {
        // Puts the selection back to the one start face; otherwise later passes would start from
        // the chain already selected.
        SelectableManager()->selectOnly(3, simulation->getId(), start);
        simulation->selectAdjacent(3);
        chain = SelectableManager()->getSelectedSelectableList(3, simulation->getId(), -1).size();
    }
    state.counters["faces"] = double(SelectableManager()->getSelectableList(3, simulation->getId(), 8, false).size());
    state.counters["chain"] = double(chain);
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    // The first pass builds the block's boxes (at its second point); the
    // next ones search with them.
    benchmark::RegisterBenchmark("allHitTest/random_200^3_first_pass", allHitTestRandom)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    // Benchmarks run in the order registered, so this must stay behind the first pass to find the
    // boxes already built.
    benchmark::RegisterBenchmark("allHitTest/random_200^3", allHitTestRandom)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("CBlockHitTree::buildBoxes/200^3", buildBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("vtkCellLocator/random_200^3",
                                 [](benchmark::State& s) { vtkCellLocator(s, "points0", "found0"); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("allHitTest/hinted_path_200^3", allHitTestHintedPath)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("vtkCellLocator/path_200^3",
                                 [](benchmark::State& s) { vtkCellLocator(s, "points1", "found1"); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    // No iteration count is set for this one and the next, so the library chooses it.
    benchmark::RegisterBenchmark("loadDispFromJson/5000_blocks", loadDisplayJson5000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("selectAdjacent/6000_faces", selectAdjacent6000)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The documents go before the registries they use.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    // Walks a list taken beforehand, since removeView changes the manager's views. The static
    // document pointers above must not be used after this.
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
