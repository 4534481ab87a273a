// The selectable trees of the zones of a Nubra case: createSelectable(-1)
// over 1,000 zones with 20 boundary conditions and 5 envelopes each, shown
// in two views (32 selectables per zone and view: the zone, six faces, the
// conditions and the envelopes), first when it builds the trees and then
// when it refreshes them, next to registering the same number of plain
// surface selectables on the same zones. One case, built before the timing;
// ORVEL_BENCH_ZONES sets another zone count.
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>


namespace
{

const qint64 kConditions = 20;
const qint64 kEnvelopes = 5;
const qint64 kViews[2] = {21, 22};
const IVector3D kSize(33, 33, 33);

int zoneCount()
{
    const int n = qEnvironmentVariableIntValue("ORVEL_BENCH_ZONES");
    return n > 0 ? n : 1000;
}

CNubraSimulation* g_case = nullptr;

// The zones carry their conditions and envelopes as stored keys: each
// condition a band of one face, each envelope a box inside the zone.
void buildCase()
{
    g_case = new CNubraSimulation;
    SimulationManager()->addSimulation(g_case, kViews[0]);
    SimulationManager()->addSimulation(g_case->getId(), kViews[1], -1);
    for (int z = 0; z < zoneCount(); ++z) {
        const qint64 id = g_case->createItem(0, -1, false, -1, -1, 0);
        auto* zone = dynamic_cast<CZone*>(g_case->getItem(id, 0));
        zone->setDimension(kSize);
        for (qint64 bc = 1; bc <= kConditions; ++bc) {
            const QString group = QStringLiteral("BC.%1.").arg(bc);
            zone->setParameter(group + "FaceIndex", static_cast<long long>(bc % 6), 999999LL);
            zone->setParameter(group + "BCType", static_cast<long long>(bc % 8), 999999LL);
            zone->setParameter(group + "KStart", static_cast<long long>(bc), 1LL);
            zone->setParameter(group + "KEnd", static_cast<long long>(bc + 10), 33LL);
        }
        for (qint64 envelope = 1; envelope <= kEnvelopes; ++envelope) {
            const QString group = QStringLiteral("Envelope.%1.").arg(envelope);
            zone->setParameter(group + "Usage", 0LL, 999999LL);
            zone->setParameter(group + "IStart", static_cast<long long>(envelope * 2), 1LL);
            zone->setParameter(group + "IEnd", static_cast<long long>(envelope * 2 + 8), 33LL);
        }
    }
}

qint64 registeredCount()
{
    qint64 count = 0;
    for (qint64 view : kViews)
        count += SelectableManager()->getAllSimulationSelectableList(view, g_case->getId()).size();
    return count;
}

void removeAllSelectables()
{
    for (qint64 view : kViews) {
        const QVector<ISelectable*> all = SelectableManager()->getAllSimulationSelectableList(view, g_case->getId());
        for (ISelectable* selectable : all)
            SelectableManager()->removeSelectable(selectable, true);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void createTrees(benchmark::State& state)
{
    const QVector<CItem*> zones = g_case->getItemList(0);
    for (auto _ : state) {
        state.PauseTiming();
        removeAllSelectables();
        state.ResumeTiming();
        for (CItem* zone : zones)
            zone->createSelectable(-1);
    }
    state.counters["selectables"] = double(registeredCount());
}

// The trees exist: faces, types and ranges are set again.
void refreshTrees(benchmark::State& state)
{
    const QVector<CItem*> zones = g_case->getItemList(0);
    removeAllSelectables();
    for (CItem* zone : zones)
        zone->createSelectable(-1);
    for (auto _ : state) {
        for (CItem* zone : zones)
            zone->createSelectable(-1);
    }
    state.counters["selectables"] = double(registeredCount());
}

// As many whole-face surfaces as the trees hold, registered one by one.
void plainSurfaces(benchmark::State& state)
{
    const QVector<CItem*> zones = g_case->getItemList(0);
    const qint64 perZone = 1 + 6 + kConditions + kEnvelopes;
    for (auto _ : state) {
        state.PauseTiming();
        removeAllSelectables();
        state.ResumeTiming();
        for (qint64 view : kViews)
            for (CItem* zone : zones)
                for (qint64 i = 0; i < perZone; ++i)
                    new CSurfaceSelectable(1, g_case->getId(), view, zone->getItemId(), Face_e(i % 6), true);
    }
    state.counters["selectables"] = double(registeredCount());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildCase();
    const QString zones = QString::number(zoneCount());
    for (const char* round : {"first", "warm"}) {
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("plain_surfaces/%1_zones_x32_x2_views/%2").arg(zones, round)),
                                     plainSurfaces)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("createSelectable/%1_zones_20_bcs_5_envelopes_x2_views/%2")
                                                    .arg(zones, round)),
                                     createTrees)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark(qPrintable(QStringLiteral("createSelectable/%1_zones_20_bcs_5_envelopes_x2_views/refresh")
                                                .arg(zones)),
                                 refreshTrees)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeAllSelectables();
    // A copy: removing a view changes the registry's list.
    for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
        SimulationManager()->removeView(view);
    return 0;
}
