// Reading a Nubra global log, next to the plain tools on the same files, in
// one run (the files are written once into the bench cache):
//  - readGlobalLogLocally of a 1 GB log holding 10^5 comment lines among the
//    solver's iteration lines, next to `grep -c '^#'` on it; both print the
//    lines they count (the reader keeps the header of one execution);
//  - importGlobalLog of 5,000 zones with 10 boundary-condition lines each on
//    one 5,000-block Plot3D file, next to one getGridDimensionList of a copy
//    of that file (the first call, as the import's first check is).
// Run from the build-bench folder; ORVEL_BENCH_LOG_MB and ORVEL_BENCH_ZONES
// set other sizes.
#include "io/dataservices.h"
#include "io/gridio.h"
#include "modules/nubra/nubrasimulation.h"
#include "modules/nubra/zone.h"
#include "simulation/simulationmanager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace bench_globallogimport {

int setting(const char* name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

const QString kCache = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/globallog");

// 10^5 comment lines spread evenly among iteration lines up to the size.
QString bigLog(qint64 megabytes)
{
    const QString path = QStringLiteral("%1/big-%2.log").arg(kCache).arg(megabytes);
    if (QFileInfo(path).size() >= megabytes * 1000000)
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const qint64 total = megabytes * 1000000;
    const int comments = 100000;
    const QByteArray iteration = "     12345   1.234567e-03   2.345678e-04   3.456789e-05   0.98765   1.00000\n";
    const qint64 gap = total / comments / iteration.size();
    QByteArray chunk;
    for (qint64 g = 0; g < gap; ++g)
        chunk += iteration;
    file.write("# Execution H-hour: 2026-12-19 07:30:00\n");
    for (int c = 1; c < comments; ++c) {
        file.write(QByteArray("# header line ") + QByteArray::number(c) + " of the case description\n");
        file.write(chunk);
    }
    return path;
}

void readBigLog()
{
    const QString path = bigLog(setting("ORVEL_BENCH_LOG_MB", 1024));
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    simulation->readGlobalLogLocally(path);
    const double ours = wall.nsecsElapsed() * 1e-9;
    const double oursCpu = cpuSeconds() - cpu0;
    const int kept = simulation->getGlobalLogLineList().size();
    SimulationManager()->removeSimulation(simulation->getId(), 1);
    QProcess grep;
    wall.restart();
    grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("^#"), path});
    grep.waitForFinished(-1);
    const double theirs = wall.nsecsElapsed() * 1e-9;
    std::printf("global log of %.0f MB: readGlobalLogLocally %.3f s (CPU %.3f s, %d lines kept), "
                "grep -c '^#' %.3f s (%s lines); ratio grep / Orvel %.2f\n",
                QFileInfo(path).size() / 1e6, ours, oursCpu, kept, theirs,
                grep.readAllStandardOutput().trimmed().constData(), theirs / ours);
}

// Fortran unformatted records: the block count, the sizes, then each block's
// x, y and z as doubles.
bool writeBlocks(const QString& path, int blocks)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto record = [&file](const QByteArray& body) {
        const int32_t marker = int32_t(body.size());
        file.write(reinterpret_cast<const char*>(&marker), 4);
        file.write(body);
        file.write(reinterpret_cast<const char*>(&marker), 4);
    };
    const int32_t count = blocks;
    record(QByteArray(reinterpret_cast<const char*>(&count), 4));
    QVector<int32_t> sizes;
    for (int b = 0; b < blocks; ++b)
        sizes << 4 << 3 + b % 3 << 2;
    record(QByteArray(reinterpret_cast<const char*>(sizes.constData()), sizes.size() * 4));
    for (int b = 0; b < blocks; ++b) {
        const int n = sizes[3 * b] * sizes[3 * b + 1] * sizes[3 * b + 2];
        QVector<double> values(3 * n, double(b));
        record(QByteArray(reinterpret_cast<const char*>(values.constData()), int(values.size() * 8)));
    }
    return true;
}

void importZones()
{
    const int zones = setting("ORVEL_BENCH_ZONES", 5000);
    const QString folder = QStringLiteral("%1/zones-%2").arg(kCache).arg(zones);
    QDir().mkpath(folder);
    const QString log = folder + QStringLiteral("/global.log");
    if (!QFileInfo::exists(log)) {
        writeBlocks(folder + QStringLiteral("/grid.x"), zones);
        QFile file(log);
        file.open(QIODevice::WriteOnly);
        QByteArray text = "# Execution H-hour: 2026-12-19 07:30:00\n#### boundary conditions and grid topology ####\n";
        const char* faces[] = {"Imin", "Imax", "Jmin", "Jmax", "Kmin"};
        const char* ranges[] = {"j=1,2; k=1,2", "j=1,2; k=1,2", "k=1,2; i=1,3", "k=1,2; i=1,3", "i=1,3; j=1,2"};
        for (int z = 0; z < zones; ++z) {
            text += QStringLiteral("# zone block%1 @ part\n# zone size: 4 x %2 x 2\n# grid file: grid.x:%3\n")
                        .arg(z)
                        .arg(3 + z % 3)
                        .arg(z + 1)
                        .toUtf8();
            for (int b = 0; b < 10; ++b)
                text += QStringLiteral("# %1; %2; %3, T=300, cY= {N2(76.7%), O2(23.3%)}\n")
                            .arg(QLatin1String(faces[b % 5]), QLatin1String(ranges[b % 5]),
                                 b % 2 ? QStringLiteral("noslip") : QStringLiteral("riemann"))
                            .toUtf8();
        }
        text += "#############\n##### Execution #####\n";
        file.write(text);
        file.close();
        QFile::copy(folder + QStringLiteral("/grid.x"), folder + QStringLiteral("/copy.x"));
    }
    QElapsedTimer wall;
    wall.start();
    double cpu0 = cpuSeconds();
    const int blocks = CGridIO::getGridDimensionList(folder + QStringLiteral("/copy.x")).size();
    const double dims = wall.nsecsElapsed() * 1e-9;
    const double dimsCpu = cpuSeconds() - cpu0;

    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, 2);
    const QString previous = QDir::currentPath();
    wall.restart();
    cpu0 = cpuSeconds();
    const bool imported = simulation->importGlobalLog(log);
    const double ours = wall.nsecsElapsed() * 1e-9;
    const double oursCpu = cpuSeconds() - cpu0;
    QDir::setCurrent(previous);
    qint64 matched = 0;
    qint64 conditions = 0;
    for (CItem* item : simulation->getItemList(0)) {
        matched += item->getIssue() == -1;
        conditions += dynamic_cast<CZone*>(item)->getBCIdList().size();
    }
    std::printf("%d zones x 10 condition lines: importGlobalLog %.3f s (CPU %.3f s, %s, %lld zones matched, %lld "
                "conditions), one getGridDimensionList %.3f s (CPU %.3f s, %d blocks); ratio import / "
                "dimensions %.1f\n",
                zones, ours, oursCpu, imported ? "imported" : "failed", matched, conditions, dims, dimsCpu, blocks,
                ours / dims);
    SimulationManager()->removeSimulation(simulation->getId(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The share of the zone reader alone (lines, zones, grid checks and
    // conditions), on a fresh case and a fresh copy of the grid file.
    QFile::remove(folder + QStringLiteral("/grid2.x"));
    QFile::copy(folder + QStringLiteral("/grid.x"), folder + QStringLiteral("/grid2.x"));
    QString text;
    {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("grid.x:"), QStringLiteral("grid2.x:"));
    }
    const QString log2 = folder + QStringLiteral("/global2.log");
    {
        QFile file(log2);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    auto* reader = new CNubraSimulation;
    SimulationManager()->addSimulation(reader, 3);
    QDir::setCurrent(folder);
    wall.restart();
    cpu0 = cpuSeconds();
    const bool read = reader->readGlobalLogLocally(log2) && reader->readZoneData(true);
    const double zoneReader = wall.nsecsElapsed() * 1e-9;
    const double zoneReaderCpu = cpuSeconds() - cpu0;
    QDir::setCurrent(previous);
    std::printf("  of which the lines and the zone reader %.3f s (CPU %.3f s, %s); ratio to the dimensions %.1f\n",
                zoneReader, zoneReaderCpu, read ? "read" : "failed", zoneReader / dims);
    SimulationManager()->removeSimulation(reader->getId(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace bench_globallogimport

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installDataServices();
    QDir().mkpath(bench_globallogimport::kCache);
    bench_globallogimport::importZones();
    bench_globallogimport::readBigLog();
    return 0;
}
