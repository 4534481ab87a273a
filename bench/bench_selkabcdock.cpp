// The Selka BC dock with 5,000 faces selected (500 blocks of 10 BCs each):
// updateData filling the dock from all of them, and one pressure edit that
// writes every selected BC in one undo step, next to one empty
// startAction/endAction pair on the same case (the undo step's own cost).
// ORVEL_BENCH_BLOCKS sets another count of blocks.
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr qint64 kView = 1;
constexpr int kBCsPerBlock = 10;

int blockCount()
{
    const int n = qEnvironmentVariableIntValue("ORVEL_BENCH_BLOCKS");
    return n > 0 ? n : 500;
}

struct SCase
{
    CSelkaSimulation* simulation = nullptr;
    QVector<ISelectable*> faces;
    CSelkaBCDataDock* dock = nullptr;
};

// The case, built once: its blocks, their face selectables and the dock
// bound to every face.
SCase& benchCase()
{
    static SCase c;
    if (c.simulation)
        return c;
    c.simulation = new CSelkaSimulation;
    SimulationManager()->addSimulation(c.simulation, kView);
    for (int b = 0; b < blockCount(); ++b) {
        const qint64 id = c.simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnsBlock*>(c.simulation->getItem(id, -1));
        block->setName(QStringLiteral("block %1").arg(b), 0);
        for (int n = 0; n < kBCsPerBlock; ++n) {
            const qint64 bcId = block->createBC(QStringLiteral("patch %1").arg(n), 1, false);
            block->setBCParameter(bcId, QStringLiteral("Pressure"), 101325.0 + n);
        }
        block->createSelectable(-1);
        for (qint64 bcId : block->getBCIdList())
            c.faces += block->getBCSelectable(kView, bcId);
    }
    c.dock = new CSelkaBCDataDock(nullptr);
    c.dock->SlotSelectableDoubleClicked(c.faces);
    return c;
}

void BM_UpdateData(benchmark::State& state)
{
    SCase& c = benchCase();
    for (auto _ : state)
        c.dock->updateData();
    state.counters["faces"] = double(c.faces.size());
    state.counters["selected"] = double(c.dock->getSelection().size());
}

void BM_PressureEdit(benchmark::State& state)
{
    SCase& c = benchCase();
    auto* pressure = c.dock->findChild<QLineEdit*>(QStringLiteral("m_pPressureE"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pressure->setText(QString::number(90000 + ++round));
        const int steps = c.simulation->getUndoList().size();
        state.ResumeTiming();
        QMetaObject::invokeMethod(pressure, "editingFinished");
        state.PauseTiming();
        if (c.simulation->getUndoList().size() != steps + 1)
            state.SkipWithError("the edit was not one undo step");
        state.ResumeTiming();
    }
    state.counters["faces"] = double(c.faces.size());
}

void BM_EmptyAction(benchmark::State& state)
{
    SCase& c = benchCase();
    for (auto _ : state) {
        c.simulation->startAction();
        c.simulation->endAction(false);
    }
}

} // namespace

BENCHMARK(BM_UpdateData)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PressureEdit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EmptyAction)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete benchCase().dock;
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 v : views)
        SimulationManager()->removeView(v);
    return 0;
}
