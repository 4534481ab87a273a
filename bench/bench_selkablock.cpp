// The selectables of a Selka block with 5,000 boundary conditions in two
// views: createSelectable(-1) making the block's selectable and one face
// selectable per BC in each view (first call), and again with all of them
// present (warm call, reusing them), next to registering as many plain item
// selectables (10,000) with the selectable manager and removing them.
// ORVEL_BENCH_BCS sets another count of BCs.
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace {

int bcCount()
{
    const int n = qEnvironmentVariableIntValue("ORVEL_BENCH_BCS");
    return n > 0 ? n : 5000;
}

qint64 g_nextView = 1;

// A Selka case in two views with one block of bcCount() BCs, no selectables.
CUnsBlock* newBlock(CSelkaSimulation*& simulation)
{
    simulation = new CSelkaSimulation;
    SimulationManager()->addSimulation(simulation, g_nextView);
    SimulationManager()->addSimulation(simulation->getId(), g_nextView + 1, -1);
    g_nextView += 2;
    const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
    auto* block = dynamic_cast<CUnsBlock*>(simulation->getItem(id, -1));
    for (int n = 0; n < bcCount(); ++n)
        block->createBC(QStringLiteral("patch %1").arg(n), n % 4, false);
    return block;
}

void BM_BlockSelectables(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        CSelkaSimulation* simulation = nullptr;
        CUnsBlock* block = newBlock(simulation);
        if (warm)
            block->createSelectable(-1);
        state.ResumeTiming();
        block->createSelectable(-1);
        state.PauseTiming();
        const qint64 faces =
            SelectableManager()->getItemSelectableList(-1, simulation->getId(), block->getItemId(), 2).size();
        if (faces != 2 * bcCount())
            state.SkipWithError("wrong number of face selectables");
        state.counters["faces"] = double(faces);
        simulation->removeItem(block->getItemId(), 0);
        state.ResumeTiming();
    }
}

void BM_PlainItemSelectables(benchmark::State& state)
{
    const qint64 view = g_nextView++;
    const int count = 2 * bcCount();
    for (auto _ : state) {
        std::vector<CItemSelectable*> made;
        made.reserve(count);
        for (int n = 0; n < count; ++n)
            made.push_back(new CItemSelectable(2, 999, view, n, true));
        state.PauseTiming();
        state.counters["selectables"] = double(made.size());
        for (CItemSelectable* s : made)
            SelectableManager()->removeSelectable(s, true);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BlockSelectables)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainItemSelectables)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 v : views)
        SimulationManager()->removeView(v);
    return 0;
}
