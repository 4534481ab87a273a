// Writing whole Nubra input files, next to `cat` of the file written:
//  - 500 zones cropped by board over 1,024 boards (the cropping alone, and
//    the export, which crops again before it writes);
//  - 2,000 items of every kind the driver writes;
//  - 200 force overlaps between zones cut into 32 pieces each.
// `cat` reads the same file into /dev/null as a fresh process, so its time
// includes starting a process: the floor of handing the file to a solver.
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/items/integrator.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace
{

// Points at a directory on the stack of main, set there before a benchmark asks for a path; the
// files written go away with it when main returns.
QTemporaryDir* g_dir = nullptr;
qint64 g_view = 1;

// The kind number and Item have to agree, as in ITEM_TYPE_BODY with CBody: the cast gives null for
// another class, and the result is used at once.
template <class Item>
Item* make(CNubraSimulation* simulation, qint64 type, const QString& name)
{
    const qint64 id = simulation->createItem(type, -1, false, -1, -1, 0);
    auto* item = dynamic_cast<Item*>(simulation->getItem(id, 0));
    item->setName(name, 0);
    return item;
}

// A zone on a block of a grid file that is never read: the grid registry
// knows its size, which is all cropping and the header need.
CZone* makeZone(CNubraSimulation* simulation, const QString& name, const IVector3D& n, qint64 block)
{
    auto* zone = make<CZone>(simulation, ITEM_TYPE_ZONE, name);
    zone->setDimension(n);
    const QString path = QStringLiteral("/cases/blocks.x");
    zone->setGridAbsoluteFileName(path);
    zone->setGridFileIndex(block);
    // The registry entry repeats the path, block number and size set on the zone above; the three
    // have to match, since no file is there to correct them.
    GridManager()->addGrid(simulation->getId(), zone->getItemId(), 0, path, block, -1.0, n, IVector3D(1, 1, 1));
    return zone;
}

// Each case takes the next view number, so the three built in main stand in views 1, 2 and 3 and
// none shares a view with another.
CNubraSimulation* newCase()
{
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, g_view++);
    return simulation;
}

CNubraSimulation* g_boards = nullptr;
CNubraSimulation* g_items = nullptr;
CNubraSimulation* g_overlaps = nullptr;

CNubraSimulation* boardCase()
{
    CNubraSimulation* simulation = newCase();
    // The three cycles of 6, 5 and 7 have no common factor, so 210 different sizes come before one
    // repeats: zone 0 is 49 x 33 x 17, zone 1 is 65 x 41 x 21, and zone 210 is like zone 0 again.
    for (int z = 0; z < 500; ++z)
        makeZone(simulation, QStringLiteral("Block %1").arg(z),
                 IVector3D(49 + 16 * (z % 6), 33 + 8 * (z % 5), 17 + 4 * (z % 7)), z);
    simulation->setCropMethod(2);
    simulation->setBoardCount(1024);
    return simulation;
}

// The counts add up to the 2,000 of the benchmark's name: 100 bodies, 800 zones, 100 formations,
// 400 forcings, 100 integrators and 500 vertices.
CNubraSimulation* itemCase()
{
    CNubraSimulation* simulation = newCase();
    QVector<CZone*> zones;
    QVector<CBody*> bodies;
    for (int b = 0; b < 100; ++b)
        bodies << make<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("Body %1").arg(b));
    for (int z = 0; z < 800; ++z) {
        // 800 zones share 300 names: 0 to 199 are given three times, 200 to 299 twice. The block
        // number z stays unique.
        CZone* zone = makeZone(simulation, QStringLiteral("Zone %1").arg(z % 300), IVector3D(33, 17, 9), z);
        const qint64 bc = zone->createBC(FACE_KMIN, NUBRA_BC_WALL, false);
        zone->setBCLimits(bc, IVector3D(1, 1, 1), IVector3D(33, 17, 1));
        // Only even z get here, so z % 100 is even too: 50 bodies receive eight zones each, and
        // the odd ones stay without children.
        if (z % 2 == 0)
            bodies[z % 100]->addChild(zone->getItemId(), false);
        zones << zone;
    }
    for (int f = 0; f < 100; ++f)
        make<CFormation>(simulation, ITEM_TYPE_FORMATION, QStringLiteral("Formation %1").arg(f));
    for (int f = 0; f < 400; ++f) {
        auto* forcing = make<CForcing>(simulation, ITEM_TYPE_FORCING, QStringLiteral("Overlap %1").arg(f));
        // Neighbours in the list are joined, the whole IMAX face of zone f to a part of the IMIN
        // face of zone f + 1. The last pair is 399 and 400, well inside the 800 zones.
        forcing->setZoneId(0, zones[f]->getItemId(), FACE_IMAX, IVector3D(33, 1, 1), IVector3D(33, 17, 9));
        forcing->setZoneId(1, zones[f + 1]->getItemId(), FACE_IMIN, IVector3D(1, 3, 1), IVector3D(1, 15, 9));
        forcing->setLogi(2);
        forcing->setParameter(QStringLiteral("Priority"), static_cast<long long>(f % 4), 0LL);
    }
    for (int i = 0; i < 100; ++i) {
        auto* integrator = make<CIntegrator>(simulation, ITEM_TYPE_INTEGRATOR, QStringLiteral("Lift %1").arg(i));
        for (int s = 0; s < 4; ++s) {
            const qint64 subject = integrator->createSubject();
            // Integrator i takes zones 4i to 4i + 3, so no zone serves two of them: the last one
            // ends at zone 399. The patch stays one node or more inside the edges of the KMIN
            // face.
            integrator->setSubjectZoneId(subject, zones[(4 * i + s) % zones.size()]->getItemId(), FACE_KMIN,
                                         IVector3D(2, 2, 1), IVector3D(30, 15, 1));
        }
    }
    for (int v = 0; v < 500; ++v)
        make<CVertex>(simulation, ITEM_TYPE_VERTEX, QStringLiteral("Point %1").arg(v))
            ->setXYZ(DVector3D(0.5 * v, -0.25 * v, 1.0));
    return simulation;
}

CNubraSimulation* overlapCase()
{
    CNubraSimulation* simulation = newCase();
    QVector<CZone*> zones;
    for (int z = 0; z < 20; ++z)
        zones << makeZone(simulation, QStringLiteral("Ring %1").arg(z), IVector3D(129, 65, 33), z);
    // Halving by size: five halvings give 32 pieces of 33 x 17 x 17 nodes.
    simulation->setCropMethod(1);
    // A piece of 33 x 17 x 17 has 9,537 nodes and fits; one halving earlier it still has at least
    // 18,513, so a limit between these two keeps the count at 32.
    simulation->setCropMaximumPoints(12000);
    for (int f = 0; f < 200; ++f) {
        auto* forcing = make<CForcing>(simulation, ITEM_TYPE_FORCING, QStringLiteral("Joint %1").arg(f));
        // f = 0 joins zones 0 and 3, f = 1 zones 1 and 10. Pair and face both repeat after 20, so
        // the 200 forcings are 20 different overlaps, ten times each.
        const int a = f % 20;
        const int b = (f * 7 + 3) % 20;
        const Face_e faces[] = {FACE_KMIN, FACE_JMAX, FACE_IMIN, FACE_KMAX};
        forcing->setZoneId(0, zones[a]->getItemId(), faces[f % 4], IVector3D(1, 1, 1), IVector3D(129, 65, 33));
        forcing->setZoneId(1, zones[b == a ? (b + 1) % 20 : b]->getItemId(), FACE_KMAX, IVector3D(20, 10, 33),
                           IVector3D(100, 50, 33));
        forcing->setLogi(3);
    }
    return simulation;
}

// Named by the case's id, so the export and the `cat` of one case meet at the same file and
// different cases never overwrite each other.
QString pathOf(CNubraSimulation* simulation) { return g_dir->filePath(QStringLiteral("input_%1").arg(simulation->getId())); }

void cropOnly(benchmark::State& state, CNubraSimulation* simulation)
{
    for (auto _ : state)
        simulation->applyAutoCropping();
    // Counted after the timed loop, from the state the last cropping left; it is not a sum over
    // the iterations.
    qint64 pieces = 0;
    for (CItem* item : simulation->getItemList(ITEM_TYPE_ZONE))
        pieces += item->getCropCount();
    if (pieces == 0)
        state.SkipWithError("nothing was cropped");
    state.counters["pieces"] = double(pieces);
}

void exportFile(benchmark::State& state, CNubraSimulation* simulation)
{
    const QString path = pathOf(simulation);
    for (auto _ : state)
        if (!simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false)) {
            state.SkipWithError("the export failed");
            return;
        }
    // Every iteration writes to the same path, so the size on disk is that of one export, and the
    // total handed to the library is that size times the iterations.
    const qint64 bytes = QFileInfo(path).size();
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}

void catFile(benchmark::State& state, CNubraSimulation* simulation)
{
    const QString path = pathOf(simulation);
    // With a filter that leaves out the export benchmark the file does not exist yet; it is then
    // written here, before the loop, and its time is not counted.
    if (!QFileInfo::exists(path) && !simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false)) {
        state.SkipWithError("no file to read");
        return;
    }
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("cat"), {path});
        // The wait also fails when `cat` cannot be started, so the exit code is looked at only for
        // a process that ended.
        if (!cat.waitForFinished(60000) || cat.exitCode() != 0) {
            state.SkipWithError("cat failed");
            return;
        }
    }
    const qint64 bytes = QFileInfo(path).size();
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    ExtractP3DData();
    ExtractLogData();
    QTemporaryDir dir;
    g_dir = &dir;
    // The cases are built before the registration below, which stores the pointers by value, and
    // outside any timed loop.
    g_boards = boardCase();
    g_items = itemCase();
    g_overlaps = overlapCase();
    const struct
    {
        const char* name;
        CNubraSimulation* simulation;
    } cases[] = {{"500_zones_1024_boards", g_boards}, {"2000_items", g_items}, {"200_overlaps_32_pieces", g_overlaps}};
    benchmark::RegisterBenchmark("crop_by_board/500_zones_1024_boards", cropOnly, g_boards)
        ->Unit(benchmark::kMillisecond);
    // Benchmarks run in the order of registration by default, so each export leaves its file for
    // the `cat` that follows.
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string("export/") + c.name).c_str(), exportFile, c.simulation)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("cat/") + c.name).c_str(), catFile, c.simulation)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A copy: removing a view changes the registry's list.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    // Done while app is still alive; the cases go with their views.
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
