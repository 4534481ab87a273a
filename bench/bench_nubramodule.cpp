// The Nubra module's answers that the main window asks for at every refresh
// of its actions and every redraw of a view, with 10^4 selectables selected
// in a case (the goal is one 33 ms frame for each):
// - refreshActions over 10^4 selected zones (one kind: the selection rules
//   and the document's edit query walk every selectable) and over 10^4
//   selected vertices with one zone (two kinds);
// - getMask of the case with the same selection (it does not depend on it);
// - a Mach sweep of 200 cases of a 500-zone case, timed per case, next to
//   one save plus one run preparation of that case alone (the sweep's work
//   for each case; the two should be close);
// - batch command 9 joining 50, 100 and 200 cases of 50 zones each, timed
//   per joined case (it should stay flat: each import adds to the case
//   without walking what is there more than once).
// Each zone is a 2 x 2 x 2 block of one Plot3D file.
#include "dialogs/filebrowser.h"
#include "dialogs/lineedit.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/dialogs/sweepsimulationdialog.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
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
    // Registered: the sweep finds the module of its case through the manager.
    static CNubraModule* nubra = [] {
        ModuleManager()->setModuleFactory(MODULE_NUBRA, [] { return new CNubraModule; });
        ModuleManager()->createModules();
        auto* m = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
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

// A saved case of 500 zones whose run goes where its file is.
CNubraSimulation* sweptCase()
{
    static CNubraSimulation* simulation = [] {
        const QString blocks = writeBlocks(500, QStringLiteral("sweep.x"));
        auto* made = new CNubraSimulation;
        SimulationManager()->addSimulation(made, 44);
        for (int b = 0; b < 500; ++b)
            addZone(made, blocks, b);
        const QString dir = QDir(folder().path()).filePath(QStringLiteral("sweep"));
        QDir().mkpath(dir);
        module().startSaveSimulation(QDir(dir).filePath(QStringLiteral("case.orvel")), made->getId());
        return made;
    }();
    return simulation;
}

void sweepCases(benchmark::State& state)
{
    const int count = int(state.range(0));
    CNubraSimulation* simulation = sweptCase();
    const QString base = QDir(folder().path()).filePath(QStringLiteral("sweep-base"));
    QDir().mkpath(base);
    CFileBrowser::setAnswerer([base](const QString&, const QString&) { return base; });
    bool written = true;
    for (auto _ : state) {
        CSweepSimulationDialog dialog(simulation->getId(), nullptr);
        dialog.setParameterList({QStringLiteral("Mach")}, {QStringLiteral("Flow.Mach")}, {0.4}, {CHECK_UNCHANGED},
                                {0});
        dialog.m_pMinimumE->setText(QStringLiteral("0.2"));
        dialog.m_pMaximumE->setText(QStringLiteral("0.9"));
        dialog.m_pValuesE->setValue(count);
        dialog.m_pCreateB_2->click();
        written = written && dialog.result() == QDialog::Accepted;
    }
    CFileBrowser::setAnswerer({});
    written = written && QFileInfo(QStringLiteral("%1/case%2/input_file").arg(base).arg(count)).isFile();
    state.counters["written"] = written ? 1.0 : 0.0;
    state.counters["s_per_case"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the sweep does for each case, once: the save into a case folder and
// the run prepared there.
void saveAndPrepare(benchmark::State& state)
{
    CNubraSimulation* simulation = sweptCase();
    const QString kept = simulation->getFilePath();
    const QString dir = QDir(folder().path()).filePath(QStringLiteral("alone"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("simulation.orvel"));
    bool written = true;
    for (auto _ : state) {
        written = module().startSaveSimulation(file, simulation->getId()) && written;
        written = simulation->prepareRun(false) && written;
    }
    simulation->setFilePath(kept);
    state.counters["written"] = written ? 1.0 : 0.0;
    state.counters["s_per_case"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    benchmark::RegisterBenchmark("sweep/cases_of_500_zones", sweepCases)->Arg(200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("saveAndPrepare/one_case_of_500_zones", saveAndPrepare)
        ->Unit(benchmark::kMillisecond);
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
