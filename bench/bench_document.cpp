// Cost of one editing bracket on a large document: every outermost
// startAction/endAction pair takes a state snapshot, takes another at the end
// and compares them.
#include "simulation/simulationmanager.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <benchmark/benchmark.h>

namespace
{
const qint64 kViewId = 1;

CTestSimulation* buildDocument(int itemCount)
{
    auto* simulation = new CTestSimulation;
    SimulationManager()->addSimulation(simulation, kViewId);
    simulation->setName("Benchmark case");
    for (int i = 0; i < itemCount; ++i) {
        const qint64 id = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        auto* item = static_cast<CTestBlockItem*>(simulation->getItem(id, 0));
        item->setName(QString("Block %1").arg(i), 0);
        item->setDimension(IVector3D(33, 17, 9));
        item->setParameter("Grid.File", QString("/data/case/grid%1.x").arg(i), QString());
        item->setParameter("BC.1.Type", static_cast<long long>(i % 7), 0ll);
        item->setParameter("Flow.Mach", 0.3 + i * 1e-4, 0.0);
        item->m_display.insert(kViewId, QByteArray(64, char(i)));
    }
    return simulation;
}

// One change per bracket, so every end pushes an undo entry.
void BM_StartEndActionWithChange(benchmark::State& state)
{
    CTestSimulation* simulation = buildDocument(static_cast<int>(state.range(0)));
    CItem* item = simulation->getItem(1, 0);
    long long value = 0;
    for (auto _ : state) {
        simulation->startAction();
        item->setParameter("Edit.Counter", ++value, 0ll);
        simulation->endAction(false);
    }
    state.counters["undo entries"] = simulation->getUndoList().size();
    SimulationManager()->removeView(kViewId);
}
BENCHMARK(BM_StartEndActionWithChange)->Arg(5000)->Unit(benchmark::kMillisecond);

// A bracket around no change: the snapshots are equal and nothing is pushed.
void BM_StartEndActionUnchanged(benchmark::State& state)
{
    CTestSimulation* simulation = buildDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        simulation->startAction();
        simulation->endAction(false);
    }
    SimulationManager()->removeView(kViewId);
}
BENCHMARK(BM_StartEndActionUnchanged)->Arg(5000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
