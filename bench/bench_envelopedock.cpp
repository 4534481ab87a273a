// The Nubra envelope dock on a case of 500 zones with 2,000 boundary
// conditions: a 100-tick drag of a slider handle, each tick moving a spin box
// that stores the envelope's end in one undo step (the state bytes of the
// whole case kept once per tick), next to copying the case's state bytes
// once per tick, the floor of what an undo snapshot costs. Both run in one
// process on the same case; the ratio shows what the dock adds.
#include "io/dataservices.h"
#include "modules/nubra/docks/envelopedatadock.h"
#include "modules/nubra/docks/envelopedatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "widgets/rangeslider.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace
{

const int kZones = 500;
const int kBCsPerZone = 4;
const int kTicks = 100;
const qint64 kView = 43;
// The first block is long in I so that the drag has 100 places to go.
const int32_t kLongI = 101;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A C binary Plot3D file: block 0 of kLongI x 3 x 3 nodes, the others 3^3,
// each a box of cells moved along y.
QString writeGrid()
{
    const QString path = QDir(folder().path()).filePath(QStringLiteral("zones.x"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const int32_t count = kZones;
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (int b = 0; b < kZones; ++b) {
        const int32_t sizes[3] = {b == 0 ? kLongI : 3, 3, 3};
        file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    }
    for (int b = 0; b < kZones; ++b) {
        const int ni = b == 0 ? kLongI : 3;
        std::vector<double> values(size_t(ni) * 9);
        for (int axis = 0; axis < 3; ++axis) {
            size_t m = 0;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < ni; ++i)
                        values[m++] = 0.5 * (axis == 0 ? i : axis == 1 ? j + 3 * b : k);
            file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
        }
    }
    return path;
}

CNubraSimulation* g_case = nullptr;
CEnvelopeDataDock* g_dock = nullptr;

void build()
{
    g_case = new CNubraSimulation;
    g_case->getSolver().initializeData();
    SimulationManager()->addSimulation(g_case, kView);
    SimulationManager()->setActiveSimulationId(kView, g_case->getId());
    const QString path = writeGrid();
    for (int b = 0; b < kZones; ++b)
        g_case->createZone(path, b, IVector3D(b == 0 ? kLongI : 3, 3, 3));
    CZone* first = nullptr;
    for (CItem* item : g_case->getItemList(0)) {
        auto* zone = static_cast<CZone*>(item);
        if (!first)
            first = zone;
        zone->createSelectable(-1);
        for (int n = 0; n < kBCsPerZone; ++n)
            zone->createBC(Face_e(n), n % 2 ? NUBRA_BC_WALL : NUBRA_BC_FARFIELD, true);
    }
    const qint64 envelope = first->createEnvelope(IVector3D(1, 1, 1), first->getDimension(), true);
    g_dock = new CEnvelopeDataDock;
    g_dock->SlotSelectableDoubleClicked(first->getEnvelopeSelectable(kView, envelope).value(0));
}

// The end handle from the zone's far end down, one index per tick, and back.
void sliderDrag(benchmark::State& state)
{
    CRangeSlider* slider = g_dock->getForm()->m_pISlider;
    bool down = true;
    for (auto _ : state) {
        for (int tick = 0; tick < kTicks; ++tick)
            emit slider->MaxValueChanged(double(down ? kLongI - 1 - tick : 2 + tick) + 0.4);
        down = !down;
    }
    state.counters["undo_steps"] = double(g_case->getUndoList().size());
}

void stateCopies(benchmark::State& state)
{
    for (auto _ : state)
        for (int tick = 0; tick < kTicks; ++tick)
            benchmark::DoNotOptimize(g_case->saveStateByteArray());
    state.counters["state_bytes"] = double(g_case->saveStateByteArray().size());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    build();
    benchmark::RegisterBenchmark("sliderDrag/100_ticks_500_zones_2000_bcs", sliderDrag)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("stateCopies/100_ticks_500_zones_2000_bcs", stateCopies)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dock;
    for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
        SimulationManager()->removeView(view);
    return 0;
}
