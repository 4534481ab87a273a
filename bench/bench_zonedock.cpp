// The Nubra zone dock over a large selection: 1,000 zones on one block of a
// Plot3D file, all linked (one entity), every one double-clicked at once.
// Times one tolerance edit (one undo step over the zones and their linked
// occurrences), one fill of the panel, and next to them one bare
// startAction/endAction pair on the same case, the floor of any edit. The
// goal is well under 100 ms for the edit and the fill. Then 200 bodies join
// the case, each zone excluding every third of them: the fill (the bodies'
// check states over the 1,000 zones among the rest) next to reading the same
// exclusive-body keys straight from the zones' packs.
#include "io/dataservices.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/zonedatadockform.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/docks/zonedatadock.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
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
const qint64 kView = 43;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A C binary Plot3D file of one block of 3^3 nodes.
QString writeGrid()
{
    const QString path = QDir(folder().path()).filePath(QStringLiteral("zone.x"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const int32_t count = 1;
    file.write(reinterpret_cast<const char*>(&count), 4);
    const int32_t sizes[3] = {3, 3, 3};
    file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    std::vector<double> values(27);
    for (int axis = 0; axis < 3; ++axis) {
        size_t m = 0;
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    values[m++] = 0.5 * (axis == 0 ? i : axis == 1 ? j : k);
        file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
    }
    return path;
}

CNubraSimulation* g_case = nullptr;
CZoneDataDock* g_dock = nullptr;

void build()
{
    g_case = new CNubraSimulation;
    g_case->getSolver().initializeData();
    SimulationManager()->addSimulation(g_case, kView);
    SimulationManager()->setActiveSimulationId(kView, g_case->getId());
    const QString path = writeGrid();
    for (int n = 0; n < kZones; ++n)
        g_case->createZone(path, 0, IVector3D(3, 3, 3));
    QVector<ISelectable*> zones;
    for (CItem* item : g_case->getItemList(0)) {
        auto* zone = static_cast<CZone*>(item);
        zone->setIsLinked(true);
        zone->createSelectable(-1);
        zones += zone->getMainSelectable(kView);
    }
    g_dock = new CZoneDataDock;
    g_dock->SlotSelectableDoubleClicked(zones);
}

void toleranceEdit(benchmark::State& state)
{
    CLineEdit* edit = g_dock->form()->m_pToleranceE;
    double value = 0.001;
    for (auto _ : state) {
        edit->setText(QString::number(value));
        edit->setModified(true);
        emit edit->editingFinished();
        value += 0.001;
    }
    state.counters["zones"] = double(g_dock->getCurrentItemIds().size());
}

void fill(benchmark::State& state)
{
    for (auto _ : state)
        g_dock->updateData();
    state.counters["zones"] = double(g_dock->getCurrentItemIds().size());
}

const int kBodies = 200;

// Once: the bodies, and the exclusive ones in every zone's pack.
void addBodies()
{
    if (!g_case->getItemList(1).isEmpty())
        return;
    for (int b = 0; b < kBodies; ++b) {
        const qint64 id = g_case->createItem(1, -1, false, -1, -1, 0);
        g_case->getItem(id, 0)->setName(QStringLiteral("Body %1").arg(b), 0);
    }
    const QVector<qint64> bodies = g_case->getItemIdList(1);
    for (CItem* item : g_case->getItemList(0))
        for (int b = 0; b < bodies.size(); b += 3)
            static_cast<CZone*>(item)->addExclusiveBody(bodies.at(b));
}

void fillWithBodies(benchmark::State& state)
{
    addBodies();
    for (auto _ : state)
        g_dock->updateData();
    state.counters["zones"] = double(g_dock->getCurrentItemIds().size());
    state.counters["bodies"] = double(g_dock->form()->m_pCutByBodiesTable->rowCount());
}

// The floor of the body list: every zone's key of every body, read directly.
void packReads(benchmark::State& state)
{
    addBodies();
    const QVector<qint64> bodies = g_case->getItemIdList(1);
    const QVector<CItem*> zones = g_case->getItemList(0);
    for (auto _ : state) {
        int checked = 0;
        for (qint64 body : bodies) {
            bool all = true;
            for (CItem* zone : zones)
                all = static_cast<CZone*>(zone)->getExclusiveBody(body) && all;
            checked += all ? 1 : 0;
        }
        benchmark::DoNotOptimize(checked);
    }
}

void actionPair(benchmark::State& state)
{
    for (auto _ : state) {
        g_case->startAction();
        g_case->endAction(false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    build();
    benchmark::RegisterBenchmark("toleranceEdit/1000_linked_zones", toleranceEdit)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("updateData/1000_linked_zones", fill)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startEndAction/1000_zone_case", actionPair)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("updateData/1000_zones_200_bodies", fillWithBodies)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("exclusiveKeysFromPacks/1000_zones_200_bodies", packReads)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dock;
    for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
        SimulationManager()->removeView(view);
    return 0;
}
