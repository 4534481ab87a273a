// The display state and the refresh of an unstructured analysis case, next
// to the work they cannot avoid:
// - the display JSON of a Selka case of 2,000 blocks (each with the six
//   boundary faces of a small cgnslib cube) loaded into the case
//   (QJsonDocument parse, then loadDispFromJson), next to parsing the same
//   text with QJsonDocument alone;
// - a refresh of a numbered series of 500 CGNS results
//   (refreshAnalyzeSimulation), next to its first import and load
//   (importFvlayoutRootDir, then loadAnalyzeSimulation) in the same run.
// Each pair runs first against first, then warm against warm; one iteration
// each. ORVEL_BENCH_BLOCKS and ORVEL_BENCH_LEVELS set other sizes.
#include "boxanswers.h"
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "runfolders.h"
#include "simulation/simulationmanager.h"
#include "unscase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

int setting(const char* name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString seriesFolder() { return QDir(folder().path()).filePath(QStringLiteral("series")); }

constexpr qint64 kDisplayView = 1;
constexpr qint64 kRunView = 2;
CSelkaSimulation* g_blocks = nullptr;
CSelkaSimulation* g_run = nullptr;
QByteArray g_displayText;

// A case of many blocks shown in its view, and the text of its display.
void makeBlocksCase()
{
    const QString cube = unscase::writeCube(folder().path(), QStringLiteral("cube.cgns"), 2, 0.0);
    if (cube.isEmpty())
        qFatal("cannot write the cube");
    g_blocks = new CSelkaSimulation;
    SimulationManager()->addSimulation(g_blocks, kDisplayView);
    const int blocks = setting("ORVEL_BENCH_BLOCKS", 2000);
    for (int n = 0; n < blocks; ++n)
        unscase::addBlock(g_blocks, cube, QStringLiteral("block%1").arg(n));
    g_displayText = QJsonDocument(g_blocks->saveDispToJson(kDisplayView)).toJson(QJsonDocument::Indented);
}

void writeSeries()
{
    const int levels = setting("ORVEL_BENCH_LEVELS", 500);
    for (int level = 1; level <= levels; ++level)
        if (runfolders::writeResult(seriesFolder(), QStringLiteral("wing"), QStringLiteral(".t%1").arg(level), 1,
                                    level, runfolders::MIXED,
                                    {QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")})
                .size()
            != 1)
            qFatal("cannot write the series");
}

void parseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(g_displayText);
        benchmark::DoNotOptimize(document.object().size());
    }
    state.counters["bytes"] = double(g_displayText.size());
}

void loadDisplay(benchmark::State& state)
{
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(g_displayText);
        if (!g_blocks->loadDispFromJson(document.object(), kDisplayView, 1.0))
            state.SkipWithError("the display did not load");
    }
    state.counters["blocks"] = double(g_blocks->getItemList(0).size());
}

// The first import and load of the series into a new case.
void importAndLoad(benchmark::State& state)
{
    CBoxAnswers answers;
    answers.answer(QStringLiteral("Transient Simulation"), QMessageBox::No);
    for (auto _ : state) {
        state.PauseTiming();
        if (g_run)
            SimulationManager()->removeSimulation(g_run->getId(), kRunView);
        g_run = new CSelkaSimulation;
        SimulationManager()->addSimulation(g_run, kRunView);
        state.ResumeTiming();
        if (!g_run->importFvlayoutRootDir(seriesFolder(), false) || !g_run->loadAnalyzeSimulation(true, false))
            state.SkipWithError("the import failed");
    }
    state.counters["levels"] = double(g_run->getTimeCodeCount());
}

void refresh(benchmark::State& state)
{
    for (auto _ : state)
        if (!g_run || !g_run->refreshAnalyzeSimulation())
            state.SkipWithError("the refresh failed");
    state.counters["levels"] = g_run ? double(g_run->getTimeCodeCount()) : 0.0;
}

void registerPair(const char* peerName, void (*peer)(benchmark::State&), const char* ownName,
                  void (*own)(benchmark::State&), const char* pass)
{
    benchmark::RegisterBenchmark((QByteArray(peerName) + '/' + pass).constData(), peer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((QByteArray(ownName) + '/' + pass).constData(), own)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QDir(folder().path()).filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    installDataServices();
    makeBlocksCase();
    writeSeries();
    for (const char* pass : {"first", "warm"}) {
        registerPair("QJsonDocument::fromJson/display of 2000 blocks", parseOnly,
                     "loadDispFromJson/display of 2000 blocks", loadDisplay, pass);
        registerPair("importFvlayoutRootDir+loadAnalyzeSimulation/series of 500", importAndLoad,
                     "refreshAnalyzeSimulation/series of 500", refresh, pass);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
