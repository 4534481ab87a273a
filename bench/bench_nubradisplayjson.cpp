// Loading the display JSON of a Nubra case of 5,000 zones into its view
// (the file read, parsed and applied) next to `jq . FILE` reading the same
// file in the same run, first call against first call, then warm against
// warm; the ratio at the end is jq / Orvel (above 1: Orvel is faster).
// The items are found by name once per load, not once per entry.
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

const qint64 kView = 31;
const IVector3D kSize(9, 9, 9);

int zoneCount()
{
    const int n = qEnvironmentVariableIntValue("ORVEL_BENCH_ZONES");
    return n > 0 ? n : 5000;
}

CNubraSimulation* g_case = nullptr;
QString g_path;
std::vector<double> g_orvelFirst, g_orvel;
std::vector<double> g_jqFirst, g_jq;

// Zones with two conditions each, their display written to a file.
void buildCase()
{
    g_case = new CNubraSimulation;
    SimulationManager()->addSimulation(g_case, kView);
    for (int z = 0; z < zoneCount(); ++z) {
        const qint64 id = g_case->createItem(0, -1, false, -1, -1, 0);
        auto* zone = dynamic_cast<CZone*>(g_case->getItem(id, 0));
        zone->setName(QStringLiteral("zone-%1").arg(z), 0);
        zone->setDimension(kSize);
        for (qint64 bc = 1; bc <= 2; ++bc) {
            const QString group = QStringLiteral("BC.%1.").arg(bc);
            zone->setParameter(group + "FaceIndex", static_cast<long long>(bc), 999999LL);
            zone->setParameter(group + "BCType", 0LL, 999999LL);
        }
    }
    g_case->createSelectable(-1, -1);
    g_path = QDir::temp().filePath(QStringLiteral("orvel_bench_nubra_display_%1.json").arg(zoneCount()));
    QFile file(g_path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(g_case->saveDispToJson(kView)).toJson(QJsonDocument::Indented));
}

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void orvelLoad(benchmark::State& state, std::vector<double>* times)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QFile file(g_path);
        if (!file.open(QIODevice::ReadOnly) ||
            !g_case->loadDispFromJson(QJsonDocument::fromJson(file.readAll()).object(), kView, 1.0))
            state.SkipWithError("the display did not load");
        times->push_back(seconds(start));
    }
}

void jqRead(benchmark::State& state, std::vector<double>* times)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess jq;
        jq.setStandardOutputFile(QProcess::nullDevice());
        jq.start(QStringLiteral("jq"), {QStringLiteral("."), g_path});
        if (!jq.waitForFinished(-1) || jq.exitCode() != 0)
            state.SkipWithError("jq failed");
        times->push_back(seconds(start));
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildCase();
    const QString zones = QString::number(zoneCount());
    // First calls one each, then warm rounds of both, alternating, all in
    // one run (the library runs them in the order they are registered).
    const QString base = QStringLiteral("display_json/%1_zones/").arg(zones);
    benchmark::RegisterBenchmark(qPrintable(base + QStringLiteral("orvel/first")), orvelLoad, &g_orvelFirst)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark(qPrintable(base + QStringLiteral("jq/first")), jqRead, &g_jqFirst)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark(qPrintable(base + QStringLiteral("orvel/warm")), orvelLoad, &g_orvel)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(qPrintable(base + QStringLiteral("jq/warm")), jqRead, &g_jq)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double orvelFirst = g_orvelFirst.empty() ? 0.0 : g_orvelFirst.front();
    const double jqFirst = g_jqFirst.empty() ? 0.0 : g_jqFirst.front();
    std::printf("first: Orvel %.1f ms, jq %.1f ms, ratio jq / Orvel %.2f\n", orvelFirst * 1e3, jqFirst * 1e3,
                orvelFirst > 0 ? jqFirst / orvelFirst : 0.0);
    const double orvelWarm = median(g_orvel), jqWarm = median(g_jq);
    std::printf("warm medians: Orvel %.1f ms, jq %.1f ms, ratio jq / Orvel %.2f\n", orvelWarm * 1e3, jqWarm * 1e3,
                orvelWarm > 0 ? jqWarm / orvelWarm : 0.0);
    QFile::remove(g_path);
    // The case goes with its view while the managers it uses still stand.
    SimulationManager()->removeView(kView);
    return 0;
}
