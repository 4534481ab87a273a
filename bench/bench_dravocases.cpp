// The Dravo analysis imports of a results folder next to `cgnslist` run
// over the same files, one process per file as a shell loop does:
// - a folder of 500 layout files (wing.t<n>.fvlayout), each naming the two
//   partition files of its step (1,000 CGNS files written by cgnslib);
// - a folder of a 500-file numbered CGNS series (wing.t<n>.cgns).
// Both go through CDravoSimulation::importFvlayoutRootDir as the Analyse
// command's folder does, the moving-grid question answered No. Each pair
// runs first against first, then warm against warm; one iteration each.
// ORVEL_BENCH_STEPS sets another step count.
#include "boxanswers.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "runfolders.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

int steps()
{
    const int value = qEnvironmentVariableIntValue("ORVEL_BENCH_STEPS");
    return value > 0 ? value : 500;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString layoutFolder() { return QDir(scratch().path()).filePath(QStringLiteral("layouts")); }
QString seriesFolder() { return QDir(scratch().path()).filePath(QStringLiteral("series")); }

const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};

QStringList& layoutCgnsFiles()
{
    static QStringList files;
    return files;
}

QStringList& seriesCgnsFiles()
{
    static QStringList files;
    return files;
}

void writeFolders()
{
    const QDir layouts(layoutFolder());
    const QDir series(seriesFolder());
    for (int step = 1; step <= steps(); ++step) {
        const QStringList pieces = runfolders::writeResult(layoutFolder(), QStringLiteral("wing"),
                                                           QStringLiteral(".t%1").arg(step), 2, step,
                                                           runfolders::MIXED, kBCs);
        if (pieces.size() != 2
            || !runfolders::writeLayout(layouts.filePath(QStringLiteral("wing.t%1.fvlayout").arg(step)), pieces))
            qFatal("cannot write the layouts");
        for (const QString& piece : pieces)
            layoutCgnsFiles() << layouts.filePath(piece);
        const QStringList file = runfolders::writeResult(seriesFolder(), QStringLiteral("wing"),
                                                         QStringLiteral(".t%1").arg(step), 1, step,
                                                         runfolders::MIXED, kBCs);
        if (file.size() != 1)
            qFatal("cannot write the series");
        seriesCgnsFiles() << series.filePath(file.first());
    }
}

void cgnslistLoop(benchmark::State& state, const QStringList& files)
{
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("sh"),
                    QStringList{QStringLiteral("-c"),
                                QStringLiteral("for f in \"$@\"; do cgnslist \"$f\" || exit 1; done"),
                                QStringLiteral("sh")}
                        + files);
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
            state.SkipWithError("cgnslist failed");
    }
    state.counters["files"] = double(files.size());
}

void cgnslistLayouts(benchmark::State& state) { cgnslistLoop(state, layoutCgnsFiles()); }
void cgnslistSeries(benchmark::State& state) { cgnslistLoop(state, seriesCgnsFiles()); }

qint64 g_view = 900;

// One import of the folder into a new Dravo case per iteration; the case
// goes afterwards, outside the timing.
void importFolder(benchmark::State& state, const QString& folder)
{
    CBoxAnswers answers;
    answers.answer(QStringLiteral("Transient Simulation"), QMessageBox::No);
    qint64 levels = 0;
    qint64 blocks = 0;
    for (auto _ : state) {
        auto* simulation = new CDravoSimulation;
        SimulationManager()->addSimulation(simulation, ++g_view);
        if (!simulation->importFvlayoutRootDir(folder, true))
            state.SkipWithError("the import failed");
        levels = simulation->getTimeCodeCount();
        blocks = simulation->getItemList(0).size();
        state.PauseTiming();
        SimulationManager()->removeSimulation(simulation->getId(), g_view);
        state.ResumeTiming();
    }
    state.counters["levels"] = double(levels);
    state.counters["blocks"] = double(blocks);
}

void importLayouts(benchmark::State& state) { importFolder(state, layoutFolder()); }
void importSeries(benchmark::State& state) { importFolder(state, seriesFolder()); }

void registerOne(const QByteArray& name, void (*function)(benchmark::State&))
{
    benchmark::RegisterBenchmark(name.constData(), function)->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The imports remember their folder in the settings store: a scratch one.
    qputenv("XDG_CONFIG_HOME", QDir(scratch().path()).filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    installDataServices();
    const QString working = QDir::currentPath();
    writeFolders();
    const QByteArray n = QByteArray::number(steps());
    for (const char* pass : {"/first", "/warm"}) {
        registerOne("cgnslist loop/" + n + " layouts x 2 partitions" + pass, cgnslistLayouts);
        registerOne("Dravo importFvlayoutRootDir/" + n + " layouts x 2 partitions" + pass, importLayouts);
        registerOne("cgnslist loop/series of " + n + pass, cgnslistSeries);
        registerOne("Dravo importFvlayoutRootDir/series of " + n + pass, importSeries);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    // The imports leave the working folder in the results folder.
    QDir::setCurrent(working);
    return 0;
}
