// What a Nubra case reads from a run, next to the plain tools on the same
// files, in one run (make_nubra_run.py writes the files once into the bench
// cache):
//  - createErrorWarningPack on 4 zones of 200^3 cells of 64-bit flag words
//    (1 % of the cells flagged), wall and CPU time and the growth of the
//    peak resident memory, next to numpy finding the same cells per flag
//    (file read and bit tests) — both print the cells per group;
//  - CLogItem::readLogFile of 10^6 rows x 20 columns, next to awk summing
//    one column of the same file — both print the sum; first and again;
//  - readSolutionData of 50 zones over 2,000 steps (out-<step>.xyz, .q and
//    .f with its .nam), next to ls listing the folder.
// Run from the build-bench folder; ORVEL_BENCH_CELLS, ORVEL_BENCH_ROWS and
// ORVEL_BENCH_STEPS set other sizes.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/itemtables.h"
#include "modules/nubra/items/zone.h"
#include "selectables/cellpackselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace
{

// Times three jobs of a Nubra case, each beside an external tool working on the same generated
// files, and prints both results with their ratio. Each job follows one path: take its size from
// the environment, generate the files unless they are cached, time the Orvel call, run the tool as
// a child process, print. Jobs that need a simulation build it with runCase and hand it back
// through closeCase. The flag word job runs first, which matters because it measures growth of a
// peak that never falls within the process.
int setting(const char* name, int fallback)
{
    // Gives 0 for an unset or unreadable variable, so those cases, like zero and negative values,
    // end in the fallback: "100" gives 100, while "abc" gives the default.
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

// Sums the CPU time of all threads of this process, so it can exceed the wall time of the same
// stretch. Child processes are not included, which is why awk and ls are printed with wall time
// only.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The high-water mark of resident memory, which Linux reports in kilobytes. It does not drop when
// memory is freed, so a difference of two readings shows only growth beyond the earlier peak.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The macro must expand to a string literal, since it is joined to the suffix at compile time.
const QString kCache = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/nubrarun");

// The existence of the made file alone decides whether the script runs; its content is not
// checked. A script that cannot start, crashes or exits with a nonzero code gives false, and the
// calling job is then left out.
bool generate(const QStringList& arguments, const QString& made)
{
    if (QFile::exists(made))
        return true;
    std::printf("Writing %s (once)...\n", qPrintable(made));
    // Shows the message before the script starts, which can take a while at full size.
    std::fflush(stdout);
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/bench/make_nubra_run.py")} + arguments)
           == 0;
}

// A case in its own view with the zones the run's global log names.
CNubraSimulation* runCase(const QString& folder, int zones)
{
    // Counts on over all calls, so every case gets a view number of its own: 11, 12, 13 and so on.
    static qint64 view = 10;
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, ++view);
    for (int z = 0; z < zones; ++z) {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, 0));
        zone->setName(QStringLiteral("z%1").arg(z), 0);
        zone->setAnalyzeName(QStringLiteral("z%1").arg(z));
    }
    // A log that cannot be opened leaves the line list unset and the case is still returned.
    QFile log(QDir(folder).filePath(QStringLiteral("global.log")));
    if (log.open(QIODevice::ReadOnly | QIODevice::Text))
        simulation->setGlobalLogLineList(QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')));
    return simulation;
}

void closeCase(CNubraSimulation* simulation)
{
    // The id is read first because it is needed twice: to find the view and to remove the
    // simulation. Without a view the lookup falls back to -1. The pointer must not be used after
    // this call.
    const qint64 id = simulation->getId();
    SimulationManager()->removeSimulation(id, SimulationManager()->getSimulationViewIdList(id).value(0, -1));
}

// A program's standard output and its wall time, started and waited for.
QByteArray run(const QString& program, const QStringList& arguments, double& seconds)
{
    // The time covers starting the program, its work and its exit, with no timeout. A nonzero exit
    // code is reported on stderr, yet whatever the program printed is still returned, so callers
    // must cope with short or empty output.
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    seconds = double(timer.nsecsElapsed()) * 1e-9;
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

void flagWords()
{
    const int cells = setting("ORVEL_BENCH_CELLS", 200);
    const int zones = 4;
    // The folder name carries the cell count, so each size has its own cached files. The zone
    // count and the codes are not part of the name: after changing either, delete the folder to
    // have it written again.
    const QString folder = kCache + QStringLiteral("/flags%1").arg(cells);
    // The codes the packs examine, with their groups' masks.
    const QVector<QPair<QVector<int>, int>> groups = {
        {{3}, 0x8000}, {{1, 2, 4, 5, 6, 7, 15, 17, 19}, 0x4000}, {{8, 9, 10, 11, 12, 18}, 0x10000}};
    // The same bit fields are written in two notations: start:width for the generator, and lists
    // of (start,width) tuples that are pasted into the Python script as source text. Both come
    // from the lookup functions, so the generated words and the numpy test agree on the layout.
    QStringList codes, pythonGroups;
    for (const auto& group : groups) {
        QStringList fields;
        for (int code : group.first) {
            const qint64 start = getNubraVariableBitStart(NUBRAVariable_e(code));
            const qint64 width = getNubraVariableBitAmount(NUBRAVariable_e(code));
            codes << QStringLiteral("%1:%2").arg(start).arg(width);
            fields << QStringLiteral("(%1,%2)").arg(start).arg(width);
        }
        pythonGroups << QStringLiteral("[%1]").arg(fields.join(','));
    }
    if (!generate({QStringLiteral("flags"), folder, "--zones", QString::number(zones), "--cells",
                   QString::number(cells), "--codes", codes.join(',')},
                  QDir(folder).filePath(QStringLiteral("global.log"))))
        return;

    CNubraSimulation* simulation = runCase(folder, zones);
    if (!simulation->readSolutionData(QDir(folder).filePath(QStringLiteral("global.log")), 0)) {
        std::fprintf(stderr, "the flag words were not registered\n");
        return;
    }
    // The readings start after readSolutionData, so registering the files is outside the
    // measurement and only createErrorWarningPack is inside.
    const double peakBefore = peakMegabytes();
    const double cpu = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    simulation->createErrorWarningPack();
    const double wall = double(timer.nsecsElapsed()) * 1e-9;
    const double cpuUsed = cpuSeconds() - cpu;
    const double peakGrowth = peakMegabytes() - peakBefore;
    QStringList orvelCells;
    for (const auto& group : groups) {
        // Adds up the packs that carry the group's mask. A cell held by two packs of a group
        // counts twice, just as the script counts a cell once for each matching code. The cast is
        // unchecked, so the mask must select cell packs only.
        qint64 count = 0;
        for (ISelectable* pack :
             SelectableManager()->getSelectableList(SimulationManager()->getSimulationViewIdList(simulation->getId())
                                                        .first(),
                                                    simulation->getId(), group.second, false))
            count += dynamic_cast<CCellPackSelectable*>(pack)->getCellCount();
        orvelCells << QString::number(count);
    }

    // The script skips a header of 20 + 16 * zones bytes, 84 for four zones, then steps over 4
    // bytes before and 4 after each zone's block of 8-byte words. Only the low 32 bits are tested,
    // and a cell counts when its field equals exactly 1: with start 6 and width 2 the word 0x40
    // counts, while 0x80 gives 2 and does not.
    const QString script =
        QStringLiteral("import resource, sys, time, numpy as np\n"
                       "groups = [%1]\n"
                       "zones, n = %2, %3\n"
                       "peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss\n"
                       "c0 = time.process_time(); t = time.perf_counter()\n"
                       "raw = np.fromfile('%4/err.f', dtype=np.uint8)\n"
                       "off = 4 + 4 + 4 + 4 + 16 * zones + 4\n"
                       "counts = [0] * len(groups)\n"
                       "for z in range(zones):\n"
                       "    w = np.frombuffer(raw, dtype='<u8', count=n * n * n, offset=off + 4) & 0xffffffff\n"
                       "    off += 8 * n * n * n + 8\n"
                       "    for g, codes in enumerate(groups):\n"
                       "        for s, a in codes:\n"
                       "            counts[g] += len(np.flatnonzero(((w >> s) & ((1 << a) - 1)) == 1))\n"
                       "wall = time.perf_counter() - t; cpu = time.process_time() - c0\n"
                       "grow = (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - peak) / 1024\n"
                       "print(wall, cpu, grow, ' '.join(map(str, counts)))\n")
            .arg(pythonGroups.join(','))
            .arg(zones)
            .arg(cells)
            .arg(folder);
    // Filled by run but not printed: the script times itself after its imports, so starting Python
    // and loading numpy do not count against it.
    double seconds = 0;
    // Six fields in print order: wall, CPU, memory growth and three counts. If the script fails,
    // value() supplies empty entries, which print as zeros and blanks.
    const QList<QByteArray> numpy =
        run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script}, seconds).trimmed().split(' ');
    std::printf("\nFlag words: %d zones of %d^3 cells, cells per group (error, warning, other)\n", zones, cells);
    std::printf("  Orvel createErrorWarningPack  %8.3f s wall %8.3f s CPU  peak +%7.1f MB  cells %s\n", wall, cpuUsed,
                peakGrowth, qPrintable(orvelCells.join(' ')));
    std::printf("  numpy read and bit tests      %8.3f s wall %8.3f s CPU  peak +%7.1f MB  cells %s %s %s\n",
                numpy.value(0).toDouble(), numpy.value(1).toDouble(), numpy.value(2).toDouble(),
                numpy.value(3).constData(), numpy.value(4).constData(), numpy.value(5).constData());
    // Above 1 means Orvel was faster: 1.2 s against 0.4 s prints 3.00.
    std::printf("  ratio numpy / Orvel (wall)    %8.2f\n", numpy.value(0).toDouble() / wall);
    closeCase(simulation);
}

void columnLog()
{
    const int rows = setting("ORVEL_BENCH_ROWS", 1000000);
    const QString path = kCache + QStringLiteral("/columns%1.log").arg(rows);
    QDir().mkpath(kCache);
    if (!generate({QStringLiteral("log"), path, "--rows", QString::number(rows), "--columns", "20"}, path))
        return;
    std::printf("\nColumn log: %d rows x 20 columns, sum of the second column\n", rows);
    for (const char* round : {"first", "again"}) {
        // A fresh item in each round, so the second round cannot reuse rows held by the first.
        CLogItem item;
        item.setFileName(path);
        const double cpu = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        const bool read = item.readLogFile();
        // Summing lies inside the timed stretch because awk also reads and sums in one go. Index 1
        // here and $2 in awk are the same column, as awk counts from 1. A row with fewer than two
        // values adds 0.
        double sum = 0;
        for (const QVector<double>& row : item.getLogNumberData())
            sum += row.value(1);
        const double wall = double(timer.nsecsElapsed()) * 1e-9;
        const double cpuUsed = cpuSeconds() - cpu;
        double awk = 0;
        const QByteArray awkSum = run(QStringLiteral("awk"),
                                      {QStringLiteral("!/^#/ { s += $2 } END { printf \"%.6f\", s }"), path}, awk)
                                      .trimmed();
        // A refused file still prints its line, with the mark at the end, so the times beside it
        // are not those of a full read.
        std::printf("  %-5s Orvel readLogFile %8.3f s wall %8.3f s CPU  rows %lld  sum %.6f%s\n", round, wall, cpuUsed,
                    item.getLogSampleCount(), sum, read ? "" : " (refused)");
        std::printf("  %-5s awk                %8.3f s wall                             sum %s\n", round, awk,
                    awkSum.constData());
        std::printf("  %-5s ratio awk / Orvel  %8.3f\n", round, awk / wall);
    }
}

void runSteps()
{
    const int steps = setting("ORVEL_BENCH_STEPS", 2000);
    const int zones = 50;
    const QString folder = kCache + QStringLiteral("/steps%1").arg(steps);
    if (!generate({QStringLiteral("steps"), folder, "--zones", QString::number(zones), "--steps",
                   QString::number(steps)},
                  QDir(folder).filePath(QStringLiteral("global.log"))))
        return;
    std::printf("\nRun folder: %d zones over %d steps (out-<step>.xyz, .q, .f, .nam)\n", zones, steps);
    for (const char* round : {"first", "again"}) {
        // Each round builds a new case and closes it at the end, so the second round starts
        // without the time levels and variables registered by the first.
        CNubraSimulation* simulation = runCase(folder, zones);
        const double cpu = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        simulation->readSolutionData(QDir(folder).filePath(QStringLiteral("global.log")), 0);
        const double wall = double(timer.nsecsElapsed()) * 1e-9;
        const double cpuUsed = cpuSeconds() - cpu;
        double ls = 0;
        // Into a pipe, ls writes one name per line, so the number of line ends is the number of
        // files listed.
        const QByteArray listing = run(QStringLiteral("ls"), {folder}, ls);
        std::printf("  %-5s Orvel readSolutionData %8.3f s wall %8.3f s CPU  time levels %lld  variables %d\n", round,
                    wall, cpuUsed, simulation->getTimeCodeCount(),
                    int(VariableManager()->getVariableIdList(simulation->getId(), false).size()));
        std::printf("  %-5s ls                     %8.3f s wall                  files %lld\n", round, ls,
                    qint64(listing.count('\n')));
        // Below 1 means that reading the run took longer than listing its folder: 0.01 s against
        // 0.5 s prints 0.0200.
        std::printf("  %-5s ratio ls / Orvel       %8.4f\n", round, ls / wall);
        closeCase(simulation);
    }
}

} // namespace

// The application object and the data services are set up before any simulation exists. A job that
// gives up returns early and the next one still runs, so the exit code is 0 either way.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installDataServices();
    QDir().mkpath(kCache);
    flagWords();
    columnLog();
    runSteps();
    return 0;
}
