// The occurrences of each zone of a Nubra case (the zones that show the same
// grid block, found through the zones' identification bytes) over 1,000
// zones of 65 x 65 x 65 nodes, each on its own Plot3D grid file, next to
// `cat` of the same files: the first call, which reads every grid, against
// the first `cat` of the files, and the warm calls against a second `cat`.
// One iteration each. ORVEL_BENCH_ZONES sets another zone count.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace
{

const qint64 kNodes = 65;

int zoneCount()
{
    const int n = qEnvironmentVariableIntValue("ORVEL_BENCH_ZONES");
    return n > 0 ? n : 1000;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One single-block grid file per zone (Fortran records, doubles): every
// fourth block is stretched along I by its own factor, the others have one
// shape, placed in three ways.
QStringList gridFiles()
{
    static const QStringList files = [] {
        QStringList paths;
        const qint64 n = kNodes;
        std::vector<double> values(size_t(3 * n * n * n));
        for (int z = 0; z < zoneCount(); ++z) {
            const double stretch = z % 4 == 0 ? 1.0 + 0.001 * (z + 1) : 1.0;
            size_t at = 0;
            for (int axis = 0; axis < 3; ++axis)
                for (qint64 k = 0; k < n; ++k)
                    for (qint64 j = 0; j < n; ++j)
                        for (qint64 i = 0; i < n; ++i)
                            values[at++] = axis == 0 ? stretch * i + 100.0 * (z % 4) : axis == 1 ? 0.5 * j : 0.25 * k;
            const QString path = QDir(folder().path()).filePath(QStringLiteral("zone%1.x").arg(z, 4, 10, QLatin1Char('0')));
            QFile file(path);
            auto record = [&file](const void* data, qint64 size) {
                const int32_t marker = int32_t(size);
                file.write(reinterpret_cast<const char*>(&marker), 4);
                file.write(reinterpret_cast<const char*>(data), size);
                file.write(reinterpret_cast<const char*>(&marker), 4);
            };
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(path));
            const int32_t count = 1;
            const int32_t sizes[3] = {int32_t(n), int32_t(n), int32_t(n)};
            record(&count, 4);
            record(sizes, 12);
            record(values.data(), qint64(values.size() * 8));
            paths << path;
        }
        return paths;
    }();
    return files;
}

qint64 g_view = 10;

CNubraSimulation* newCase()
{
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, ++g_view);
    const QStringList files = gridFiles();
    const IVector3D size(kNodes, kNodes, kNodes);
    for (int z = 0; z < files.size(); ++z) {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, 0));
        zone->setDimension(size);
        zone->setGridAbsoluteFileName(files.at(z));
        zone->setGridFileIndex(0);
        GridManager()->addGrid(simulation->getId(), id, 0, files.at(z), 0, -1.0, size, IVector3D(1, 1, 1));
    }
    return simulation;
}

void runCat(benchmark::State& state)
{
    QStringList arguments = gridFiles();
    double bytes = 0;
    for (const QString& path : arguments)
        bytes += double(QFileInfo(path).size());
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("/bin/cat"), arguments);
        if (!cat.waitForFinished(-1) || cat.exitCode() != 0)
            state.SkipWithError("cat failed");
    }
    state.counters["bytes"] = bytes;
}

CNubraSimulation* g_case = nullptr;

void occurrences(benchmark::State& state)
{
    const QVector<qint64> ids = g_case->getItemIdList(0);
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (qint64 id : ids)
            found += g_case->getItemOccurrencesList(id, false).size();
    }
    // The sum of the list lengths: at least 250 + 750 x 750 for 1,000 zones.
    state.counters["occurrences"] = double(found);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    // The grids read for the identifications are released again.
    Preferences()->setParameter(QStringLiteral("Data.MemoryLimitByte"), 512LL << 20, 0LL);
    gridFiles();
    g_case = newCase();
    benchmark::RegisterBenchmark("cat/grid_files_65^3/first", runCat)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("getItemOccurrencesList/zones_65^3/first", occurrences)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("cat/grid_files_65^3/warm", runCat)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("getItemOccurrencesList/zones_65^3/warm", occurrences)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
