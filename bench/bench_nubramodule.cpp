// The Nubra module's answers that the main window asks for at every refresh
// of its actions and every redraw of a view, with 10^4 selectables selected
// in a case (the goal is one 33 ms frame for each):
// - refreshActions over 10^4 selected zones (one kind: the selection rules
//   and the document's edit query walk every selectable) and over 10^4
//   selected vertices with one zone (two kinds);
// - getMask of the case with the same selection (it does not depend on it);
// - batch command 9 joining 50, 100 and 200 cases of 50 zones each, timed
//   per joined case (it should stay flat: each import adds to the case
//   without walking what is there more than once).
// Each zone is a 2 x 2 x 2 block of one Plot3D file.
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/nubra/nubramodule.h"
#include "modules/nubra/nubrasimulation.h"
#include "modules/nubra/vertex.h"
#include "modules/nubra/zone.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{

const int kSelected = 10000;
const qint64 kZoneView = 41;
const qint64 kVertexView = 42;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

CNubraModule& module()
{
    static CNubraModule* nubra = [] {
        auto* m = new CNubraModule;
        m->initializeData();
        return m;
    }();
    return *nubra;
}

// Blocks of 2 x 2 x 2 nodes in a row along x, C binary doubles.
QString writeBlocks(int blockCount = kSelected, const QString& name = QStringLiteral("blocks.x"))
{
    const QString path = QDir(folder().path()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const int32_t count = blockCount;
    file.write(reinterpret_cast<const char*>(&count), 4);
    const int32_t sizes[3] = {2, 2, 2};
    for (int b = 0; b < blockCount; ++b)
        file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    std::vector<double> values(24);
    for (int b = 0; b < blockCount; ++b) {
        for (int n = 0; n < 8; ++n) {
            values[size_t(n)] = 2.0 * b + (n & 1);
            values[size_t(8 + n)] = (n >> 1) & 1;
            values[size_t(16 + n)] = (n >> 2) & 1;
        }
        file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
    }
    return path;
}

CZone* addZone(CNubraSimulation* simulation, const QString& path, int block)
{
    const qint64 id = simulation->createItem(ITEM_TYPE_ZONE, -1, false, -1, -1, 0);
    auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, 0));
    const IVector3D n(2, 2, 2);
    zone->setDimension(n);
    zone->setGridAbsoluteFileName(path);
    zone->setGridFileIndex(block);
    GridManager()->addGrid(simulation->getId(), id, 0, path, block, -1.0, n, IVector3D(1, 1, 1));
    zone->createSelectable(-1);
    return zone;
}

struct SCase
{
    CNubraSimulation* simulation = nullptr;
    qint64 view = -1;
};

// 10^4 zones, all selected.
SCase& zoneCase()
{
    static SCase c = [] {
        SCase made{new CNubraSimulation, kZoneView};
        SimulationManager()->addSimulation(made.simulation, made.view);
        const QString path = writeBlocks();
        QVector<ISelectable*> selected;
        for (int b = 0; b < kSelected; ++b)
            selected << addZone(made.simulation, path, b)->getMainSelectable(made.view);
        SelectableManager()->selectOnly(made.view, made.simulation->getId(), selected);
        return made;
    }();
    return c;
}

// 10^4 vertices and one zone, all selected.
SCase& vertexCase()
{
    static SCase c = [] {
        SCase made{new CNubraSimulation, kVertexView};
        SimulationManager()->addSimulation(made.simulation, made.view);
        QVector<ISelectable*> selected;
        for (int v = 0; v < kSelected; ++v) {
            const qint64 id = made.simulation->createItem(ITEM_TYPE_VERTEX, -1, true, -1, -1, 0);
            selected << made.simulation->getItem(id, 0)->getMainSelectable(made.view);
        }
        selected << addZone(made.simulation, QDir(folder().path()).filePath(QStringLiteral("blocks.x")), 0)
                        ->getMainSelectable(made.view);
        SelectableManager()->selectOnly(made.view, made.simulation->getId(), selected);
        return made;
    }();
    return c;
}

void refreshActions(benchmark::State& state, SCase& (*make)())
{
    SCase& c = make();
    CNubraModule& nubra = module();
    const qint64 selected =
        SelectableManager()->getSelectedSelectableList(c.view, c.simulation->getId(), -1).size();
    for (auto _ : state)
        nubra.refreshActions(c.view, c.simulation->getId());
    state.counters["selected"] = double(selected);
}

void getMask(benchmark::State& state, SCase& (*make)())
{
    SCase& c = make();
    CNubraModule& nubra = module();
    qint64 mask = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(mask = nubra.getMask(c.simulation->getId()));
    state.counters["mask"] = double(mask);
}

// A saved case of 50 zones on the first blocks of the blocks file.
QString fiftyZoneCase()
{
    static const QString path = [] {
        const QString blocks = writeBlocks(50, QStringLiteral("fifty.x"));
        auto* simulation = new CNubraSimulation;
        const qint64 id = SimulationManager()->addSimulation(simulation, 43);
        for (int b = 0; b < 50; ++b)
            addZone(simulation, blocks, b);
        const QString file = QDir(folder().path()).filePath(QStringLiteral("fifty.orvel"));
        module().startSaveSimulation(file, id);
        SimulationManager()->removeView(43);
        return file;
    }();
    return path;
}

void joinCases(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString part = fiftyZoneCase();
    const QString list = QDir(folder().path()).filePath(QStringLiteral("join-%1.txt").arg(count));
    {
        QFile file(list);
        file.open(QIODevice::WriteOnly);
        for (int c = 0; c < count; ++c)
            file.write((part + QStringLiteral("\n1 0 0 %1 0 1 0 0 0 0 1 0 0 0 0 1\n").arg(c)).toUtf8());
    }
    QByteArray program("orvel"), name("Nubra"), command("9");
    QByteArray joined = QDir(folder().path()).filePath(QStringLiteral("joined.orvel")).toUtf8();
    QByteArray listBytes = list.toUtf8();
    char* argv[] = {program.data(), name.data(), command.data(), joined.data(), listBytes.data(), nullptr};
    // The command's closing line would go between the table's rows.
    std::fflush(stdout);
    const int kept = dup(1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    int code = 0;
    for (auto _ : state) {
        dup2(quiet, 1);
        code |= module().startWithArguments(*qApp, 5, argv);
        std::fflush(stdout);
        dup2(kept, 1);
    }
    ::close(quiet);
    ::close(kept);
    state.counters["exit"] = double(code);
    state.counters["s_per_case"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    benchmark::RegisterBenchmark("refreshActions/10^4_zones_selected", refreshActions, zoneCase)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("refreshActions/10^4_vertices_and_a_zone_selected", refreshActions, vertexCase)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("getMask/10^4_zones_selected", getMask, zoneCase)->Unit(benchmark::kMicrosecond);
    // Last: the command takes the workspace down, the cases above with it.
    benchmark::RegisterBenchmark("batchJoin/cases_of_50_zones", joinCases)
        ->Arg(50)
        ->Arg(100)
        ->Arg(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (qint64 view : SimulationManager()->getViewIdList())
        SimulationManager()->removeView(view);
    return 0;
}
