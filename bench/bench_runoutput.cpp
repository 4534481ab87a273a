// The imports of a run's output next to tools that read the same files:
// - a folder of 300 layout files, each naming 16 partition files of its
//   level (4,800 CGNS files written by cgnslib), imported as a Selka case,
//   next to `h5ls -r` over the same files;
// - a numbered series of 1,000 CGNS files loaded as a transient series,
//   next to `h5ls -r` over them;
// - the column log parser on a log of 10^6 rows, next to `awk` cutting the
//   same three columns.
// Each pair runs first against first, then warm against warm; one iteration
// each. The counter "cg_open" is the number of CGNS files the import opened
// (counted by a wrapper of the library's cg_open in this executable).
// ORVEL_BENCH_LAYOUTS, ORVEL_BENCH_PARTITIONS, ORVEL_BENCH_LEVELS and
// ORVEL_BENCH_LOG_ROWS set other sizes.
#include "boxanswers.h"
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "remote/logfileparser.h"
#include "runfolders.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long long> g_opens{0};

} // namespace

// Every cg_open of the process comes through here first.
extern "C" int cg_open(const char* name, int mode, int* file)
{
    using Open = int (*)(const char*, int, int*);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "cg_open"));
    ++g_opens;
    return next(name, mode, file);
}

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

const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};

// The layout folder and the paths of its CGNS files.
QStringList& layoutFiles()
{
    static QStringList files;
    return files;
}

QString layoutFolder() { return QDir(folder().path()).filePath(QStringLiteral("layouts")); }
QString seriesFolder() { return QDir(folder().path()).filePath(QStringLiteral("series")); }
QString logFile() { return QDir(folder().path()).filePath(QStringLiteral("residual.dat")); }

void writeLayouts()
{
    const int layouts = setting("ORVEL_BENCH_LAYOUTS", 300);
    const int partitions = setting("ORVEL_BENCH_PARTITIONS", 16);
    for (int level = 1; level <= layouts; ++level) {
        const QStringList pieces = runfolders::writeResult(layoutFolder(), QStringLiteral("case"),
                                                           QStringLiteral(".t%1").arg(level), partitions, level,
                                                           runfolders::MIXED, kBCs);
        if (pieces.size() != partitions
            || !runfolders::writeLayout(QDir(layoutFolder()).filePath(QStringLiteral("case.t%1.fvlayout").arg(level)),
                                        pieces))
            qFatal("cannot write the layouts");
        for (const QString& piece : pieces)
            layoutFiles() << QDir(layoutFolder()).filePath(piece);
    }
}

QStringList& seriesFiles()
{
    static QStringList files;
    return files;
}

void writeSeries()
{
    const int levels = setting("ORVEL_BENCH_LEVELS", 1000);
    for (int level = 1; level <= levels; ++level) {
        const QStringList names = runfolders::writeResult(seriesFolder(), QStringLiteral("wing"),
                                                          QStringLiteral(".t%1").arg(level), 1, level,
                                                          runfolders::MIXED, kBCs);
        if (names.size() != 1)
            qFatal("cannot write the series");
        seriesFiles() << QDir(seriesFolder()).filePath(names.first());
    }
}

void writeLogFile()
{
    const int rows = setting("ORVEL_BENCH_LOG_ROWS", 1000000);
    QFile file(logFile());
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the log");
    file.write("# residual history\n#----- ---------- ----------\n# step residual   lift\n"
               "#----- ---------- ----------\n");
    for (int r = 1; r <= rows; ++r)
        file.write(QByteArray(" ") + QByteArray::number(r % 100000).leftJustified(5) + ' '
                   + QByteArray::number(1.0 / r, 'e', 3).leftJustified(10) + ' '
                   + QByteArray::number(0.001 * (r % 997)) + '\n');
}

void runTool(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.start(program, arguments);
        if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
    }
}

void h5lsLayouts(benchmark::State& state)
{
    runTool(state, QStringLiteral("h5ls"), QStringList{QStringLiteral("-r")} + layoutFiles());
    state.counters["files"] = double(layoutFiles().size());
}

void h5lsSeries(benchmark::State& state)
{
    runTool(state, QStringLiteral("h5ls"), QStringList{QStringLiteral("-r")} + seriesFiles());
    state.counters["files"] = double(seriesFiles().size());
}

void awkLog(benchmark::State& state)
{
    runTool(state, QStringLiteral("awk"),
            {QStringLiteral("!/^#/ && NF { print substr($0, 2, 5), substr($0, 8, 10), substr($0, 19, 10) }"),
             logFile()});
}

qint64 g_view = 900;

// A new Selka case in a view of its own; removed after the measurement.
CSelkaSimulation* newCase()
{
    auto* simulation = new CSelkaSimulation;
    SimulationManager()->addSimulation(simulation, ++g_view);
    return simulation;
}

// Times one import into a new case per iteration; counts its cg_open calls
// and the levels it made.
template <typename Import>
void measureImport(benchmark::State& state, const char* failure, Import import)
{
    long long opens = 0;
    qint64 levels = 0;
    for (auto _ : state) {
        CSelkaSimulation* simulation = newCase();
        g_opens = 0;
        if (!import(simulation))
            state.SkipWithError(failure);
        opens = g_opens;
        levels = simulation->getTimeCodeCount();
        state.PauseTiming();
        SimulationManager()->removeSimulation(simulation->getId(), g_view);
        state.ResumeTiming();
    }
    state.counters["cg_open"] = double(opens);
    state.counters["levels"] = double(levels);
}

void importLayouts(benchmark::State& state)
{
    CBoxAnswers answers;
    answers.answer(QStringLiteral("Transient Simulation"), QMessageBox::No);
    measureImport(state, "the import failed", [](CSelkaSimulation* simulation) {
        return simulation->importFvlayoutRootDir(layoutFolder(), false);
    });
}

void loadSeries(benchmark::State& state)
{
    measureImport(state, "the series did not load", [](CSelkaSimulation* simulation) {
        return simulation->loadTransientGridSimulation(
            CUnstructuredSimulation::detectTransientGridFiles(seriesFolder()), false, {});
    });
}

void parseLog(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        const SLogFileData data = CLogFileParser::parseFromFile(logFile());
        rows = data.rows.size();
        benchmark::DoNotOptimize(data.rows.data());
    }
    state.counters["rows"] = double(rows);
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
    // The imports remember their folder in the settings store: a scratch one.
    qputenv("XDG_CONFIG_HOME", QDir(folder().path()).filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    installDataServices();
    writeLayouts();
    writeSeries();
    writeLogFile();
    for (const char* pass : {"first", "warm"}) {
        registerPair("h5ls -r/300 layouts x 16 partitions", h5lsLayouts, "importFvlayoutRootDir/300 layouts x 16 partitions",
                     importLayouts, pass);
        registerPair("h5ls -r/series of 1000", h5lsSeries, "loadTransientGridSimulation/series of 1000", loadSeries,
                     pass);
        registerPair("awk/log of 10^6 rows", awkLog, "CLogFileParser::parseFromFile/log of 10^6 rows", parseLog, pass);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
