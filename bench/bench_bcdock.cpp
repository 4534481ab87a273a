// The Nubra boundary-condition dock over a large selection: 10,000 BC faces
// (1,000 zones of one Plot3D file, 10 BCs each, every one double-clicked at
// once), timing the dock's updateData (every common value over the whole
// selection) and one value edit written to all of them in one undo step.
// The goal is 100 ms each.
#include "io/dataservices.h"
#include "modules/nubra/docks/bcdatadock.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace
{

const int kZones = 1000;
const int kBCsPerZone = 10;
const qint64 kView = 41;

// The directory is made on the first call and removed with its contents when static objects are
// destroyed after main returns, so zones.x stays on disk for the whole run.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A C binary Plot3D file of kZones blocks of 3^3 nodes, each a unit cube
// moved along x.
QString writeGrid()
{
    const QString path = QDir(folder().path()).filePath(QStringLiteral("zones.x"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // All headers come before any coordinates: the int32 block count, then three int32 sizes for
    // each block, in native byte order and without record markers.
    const int32_t count = kZones;
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (int b = 0; b < kZones; ++b) {
        const int32_t sizes[3] = {3, 3, 3};
        file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    }
    std::vector<double> values(27);
    for (int b = 0; b < kZones; ++b)
        for (int axis = 0; axis < 3; ++axis) {
            // Each axis is a full array of 27 values with i running fastest. For block 3 the x
            // values run from 0.5 * (0 + 6) = 3 to 0.5 * (2 + 6) = 4, so neighbouring zones share
            // only a plane.
            size_t m = 0;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                        values[m++] = 0.5 * (axis == 0 ? i + 2 * b : axis == 1 ? j : k);
            file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
        }
    return path;
}

// Filled once by build() before any benchmark runs and shared by both of them, so edits made by
// valueEdit stay in the zones for whatever runs next.
CNubraSimulation* g_case = nullptr;
CBCDataDock* g_dock = nullptr;
QVector<ISelectable*> g_faces;

void build()
{
    g_case = new CNubraSimulation;
    g_case->getSolver().initializeData();
    SimulationManager()->addSimulation(g_case, kView);
    SimulationManager()->setActiveSimulationId(kView, g_case->getId());
    const QString path = writeGrid();
    for (int b = 0; b < kZones; ++b)
        g_case->createZone(path, b, IVector3D(3, 3, 3));
    for (CItem* item : g_case->getItemList(0)) {
        auto* zone = static_cast<CZone*>(item);
        zone->createSelectable(-1);
        for (int n = 0; n < kBCsPerZone; ++n) {
            // With ten BCs on six faces, n = 6 to 9 return to faces 0 to 3. Even n gives a
            // farfield and odd n a wall, so the selection mixes two types, half of each.
            const qint64 id = zone->createBC(Face_e(n % 6), n % 2 ? NUBRA_BC_WALL : NUBRA_BC_FARFIELD, true);
            zone->setBCParameter(id, QStringLiteral("Temperature"), 300.0);
            g_faces += zone->getBCSelectable(kView, id).value(0);
        }
    }
    g_dock = new CBCDataDock;
    g_dock->SlotSelectableDoubleClicked(g_faces);
}

void updateData(benchmark::State& state)
{
    for (auto _ : state)
        g_dock->updateData();
    state.counters["faces"] = double(g_dock->getSelection().size());
}

void valueEdit(benchmark::State& state)
{
    // Starts above the 300 set in build() and rises by one per iteration, so that within a run no
    // edit repeats the value before it.
    double value = 301.0;
    for (auto _ : state) {
        g_dock->setBCParameter(QStringLiteral("Temperature"), QString::number(value));
        value += 1.0;
    }
    state.counters["faces"] = double(g_dock->getSelection().size());
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first
    // for the benchmark to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    build();
    benchmark::RegisterBenchmark("updateData/10000_bc_faces_1000_zones", updateData)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("valueEdit/10000_bc_faces_1000_zones", valueEdit)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The dock still holds the selection of faces, so it goes before the views are removed.
    delete g_dock;
    // The loop runs over a copy of the ids, as removing a view may change the manager's own list.
    for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
        SimulationManager()->removeView(view);
    return 0;
}
