// Reading a Nubra global log, next to the plain tools on the same files, in
// one run (the files are written once into the bench cache):
//  - readGlobalLogLocally of a 1 GB log holding 10^5 comment lines among the
//    solver's iteration lines, next to `grep -c '^#'` on it; both print the
//    lines they count (the reader keeps the header of one execution);
//  - importGlobalLog of 5,000 zones with 10 boundary-condition lines each on
//    one 5,000-block Plot3D file, next to one getGridDimensionList of a copy
//    of that file (the first call, as the import's first check is).
//  - each settings reader (equation set to files and folders) on a log of
//    2,000 zones with every section and per-zone lines, padded with the
//    solver's iteration lines to 1 GB, next to `grep -c '^#'` on that file;
//    both count the comment lines.
// Run from the build-bench folder; ORVEL_BENCH_LOG_MB, ORVEL_BENCH_ZONES and
// ORVEL_BENCH_SETTINGS_ZONES / ORVEL_BENCH_SETTINGS_MB set other sizes.
#include "io/dataservices.h"
#include "io/gridio.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/items/zone.h"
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

// qEnvironmentVariableIntValue gives 0 for a variable that is unset or not a number, so those
// cases, like zero and negative values, end in the fallback. A size of 0 can therefore not be
// asked for.
int setting(const char* name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

// The clock sums the time of the threads of this process, so a reader that works in parallel can
// show more CPU seconds than wall seconds. A child process such as grep is not in it, which is why
// grep gets a wall time alone. Callers use the difference of two readings.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// ORVEL_BENCH_CACHE_DIR has to be a string literal, since it is joined to the folder name at
// compile time. It also has to be an absolute path: the runs below make a case folder the current
// directory and then open logs by paths built from this one.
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
    // Both divisions round down, so the gap is a whole number of lines. For 1024 MB there are
    // 10240 bytes to a comment line, which gives 134 iteration lines of 76 bytes. The chunk is
    // built once and written after each header line, so the loop below does not format iteration
    // lines again.
    const qint64 gap = total / comments / iteration.size();
    QByteArray chunk;
    for (qint64 g = 0; g < gap; ++g)
        chunk += iteration;
    // This line is the first of the 10^5 comment lines, and the loop below starts at 1 to add the
    // other 99,999. Changing one without the other shifts the number that grep reports.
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
    // The count has to be taken before removeSimulation, after which the pointer must not be used.
    const int kept = simulation->getGlobalLogLineList().size();
    SimulationManager()->removeSimulation(simulation->getId(), 1);
    QProcess grep;
    // The clock restarts before the process does, so grep's figure includes starting it and
    // waiting for its end, not just its reading.
    wall.restart();
    grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("^#"), path});
    // With -1 the wait has no limit. The default of 30 seconds could return while grep still runs
    // on a large file, leaving a wrong time and no count.
    grep.waitForFinished(-1);
    const double theirs = wall.nsecsElapsed() * 1e-9;
    // Sizes are in units of 10^6 bytes, as in bigLog. The ratio is grep's time over the reader's,
    // so a value above 1 means that the reader was the faster one.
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
    // A record is its body between two copies of the body's length in bytes, as 4-byte integers in
    // the machine's own byte order. The length is an int32_t, so a body must stay below 2^31
    // bytes.
    auto record = [&file](const QByteArray& body) {
        const int32_t marker = int32_t(body.size());
        file.write(reinterpret_cast<const char*>(&marker), 4);
        file.write(body);
        file.write(reinterpret_cast<const char*>(&marker), 4);
    };
    const int32_t count = blocks;
    record(QByteArray(reinterpret_cast<const char*>(&count), 4));
    // Block b gets 4 x (3 + b % 3) x 2 points, so blocks 0, 1 and 2 have 3, 4 and 5 points along j
    // and block 3 has 3 again. The "zone size" lines in importZones and zoneSection repeat this
    // formula, and the three must change together or the logs no longer describe the grid file.
    QVector<int32_t> sizes;
    for (int b = 0; b < blocks; ++b)
        sizes << 4 << 3 + b % 3 << 2;
    record(QByteArray(reinterpret_cast<const char*>(sizes.constData()), sizes.size() * 4));
    for (int b = 0; b < blocks; ++b) {
        const int n = sizes[3 * b] * sizes[3 * b + 1] * sizes[3 * b + 2];
        // The x, y and z arrays lie one after another in a single record, and every value is the
        // block's number. Block 0 has 24 points, so its record holds 72 doubles or 576 bytes. The
        // points of a block coincide, so the file serves for reading sizes and matching zones, not
        // for work on geometry.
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
    // An existing log is taken as it is, together with the grid files beside it. An edit to the
    // text or to writeBlocks shows up only after this folder has been removed from the cache.
    if (!QFileInfo::exists(log)) {
        writeBlocks(folder + QStringLiteral("/grid.x"), zones);
        QFile file(log);
        file.open(QIODevice::WriteOnly);
        QByteArray text = "# Execution H-hour: 2026-12-19 07:30:00\n#### boundary conditions and grid topology ####\n";
        // The two arrays are read with the same index, so a face and its range must stay at the
        // same position. The ranges end at 2 or 3 along j and i, which fits the smallest block of
        // 4 x 3 x 2 and so the larger ones too.
        const char* faces[] = {"Imin", "Imax", "Jmin", "Jmax", "Kmin"};
        const char* ranges[] = {"j=1,2; k=1,2", "j=1,2; k=1,2", "k=1,2; i=1,3", "k=1,2; i=1,3", "i=1,3; j=1,2"};
        for (int z = 0; z < zones; ++z) {
            // Zones count from 0 here while the block number after the colon counts from 1. Zone 4
            // is written as block4 with size 4 x 4 x 2 and grid.x:5.
            text += QStringLiteral("# zone block%1 @ part\n# zone size: 4 x %2 x 2\n# grid file: grid.x:%3\n")
                        .arg(z)
                        .arg(3 + z % 3)
                        .arg(z + 1)
                        .toUtf8();
            // Ten lines over five faces visit each face twice, with different conditions because 5
            // is odd: b = 0 puts riemann on Imin and b = 5 puts noslip there.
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
    // The current directory belongs to the whole process. It is saved here and put back after the
    // import, so that the steps that follow do not depend on whether the import changed it.
    const QString previous = QDir::currentPath();
    wall.restart();
    cpu0 = cpuSeconds();
    const bool imported = simulation->importGlobalLog(log);
    const double ours = wall.nsecsElapsed() * 1e-9;
    const double oursCpu = cpuSeconds() - cpu0;
    QDir::setCurrent(previous);
    // Comparisons add 1 or 0, so this counts the zones whose issue is -1. The second sum adds up
    // the lengths of the condition lists; with ten lines to a zone, 5,000 zones should come to
    // 50,000 if each line yields one condition.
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
    // No event loop runs in this program, so objects handed to deleteLater would stay alive until
    // the end. Sending these events now lets such deletions happen outside the next timed stretch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The share of the zone reader alone (lines, zones, grid checks and
    // conditions), on a fresh case and a fresh copy of the grid file.
    QFile::remove(folder + QStringLiteral("/grid2.x"));
    // QFile::copy does not overwrite an existing file, so the copy of an earlier run has to be
    // removed first.
    QFile::copy(folder + QStringLiteral("/grid.x"), folder + QStringLiteral("/grid2.x"));
    QString text;
    {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        // A line such as "grid file: grid.x:7" becomes "grid file: grid2.x:7". The zone reader
        // then meets a file name that this process has not opened yet, and cannot gain from what
        // the import above read from grid.x.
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
    // The log names its grid file without a folder, and the reader functions are called directly
    // here, so the case folder is made the current one for looking up grid2.x.
    QDir::setCurrent(folder);
    wall.restart();
    cpu0 = cpuSeconds();
    // If reading the lines fails, the && skips the zone reader. The time printed then covers the
    // failed read alone, which the word "failed" in the output shows.
    const bool read = reader->readGlobalLogLocally(log2) && CNubraLogImport(*reader).readZoneData(true);
    const double zoneReader = wall.nsecsElapsed() * 1e-9;
    const double zoneReaderCpu = cpuSeconds() - cpu0;
    QDir::setCurrent(previous);
    std::printf("  of which the lines and the zone reader %.3f s (CPU %.3f s, %s); ratio to the dimensions %.1f\n",
                zoneReader, zoneReaderCpu, read ? "read" : "failed", zoneReader / dims);
    SimulationManager()->removeSimulation(reader->getId(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// The item sections of a header of `zones` zones, a tenth as many bodies
// (ten zones each), a hundredth as many formations (ten bodies each), one
// cylinder phantom per body (every other one a shape with initial values),
// padded with solver lines to 100 lines per zone.
// The execution header and the zone section of zones z0, z1, ... on the
// blocks of writeBlocks, without its closing line.
QStringList zoneSection(int zones)
{
    // The list holds 2 + 3 * zones lines, 6,002 for 2,000 zones. Both callers must add the closing
    // "#############" themselves before they start their next section.
    QStringList lines = {QStringLiteral("# Execution H-hour: 2026-12-19 07:30:00"),
                         QStringLiteral("#### boundary conditions and grid topology ####")};
    for (int z = 0; z < zones; ++z)
        lines << QStringLiteral("# zone z%1").arg(z) << QStringLiteral("# zone size: 4 x %1 x 2").arg(3 + z % 3)
              << QStringLiteral("# grid file: grid.x:%1").arg(z + 1);
    return lines;
}

void readItemSections()
{
    const int zones = setting("ORVEL_BENCH_ITEM_ZONES", 2000);
    // The divisions round down, so the ten zones of a body and the ten bodies of a formation exist
    // for any setting. The default gives 200 bodies and 20 formations. With 250 zones there are 25
    // bodies and 2 formations, and bodies 20 to 24 belong to no formation.
    const int bodies = zones / 10;
    const int formations = bodies / 10;
    const int totalLines = 100 * zones;
    const QString folder = QStringLiteral("%1/items-%2").arg(kCache).arg(zones);
    QDir().mkpath(folder);
    const QString log = folder + QStringLiteral("/global.log");
    if (!QFileInfo::exists(log)) {
        writeBlocks(folder + QStringLiteral("/grid.x"), zones);
        QStringList lines = zoneSection(zones);
        lines << QStringLiteral("#############") << QStringLiteral("### Chimera #####");
        for (int b = 0; b < bodies; ++b) {
            lines << QStringLiteral("# body: b%1@part").arg(b);
            for (int z = 10 * b; z < 10 * b + 10; ++z)
                lines << QStringLiteral("# zone: z%1").arg(z);
        }
        // Odd numbers become shapes and even ones phantoms. Body 3 yields "shape: p3 ; b3@part",
        // cuts holes in z30 and z31, the first two of its own ten zones, and has an axis from (3,
        // 0, 0) to (3, 0, 1).
        for (int b = 0; b < bodies; ++b) {
            lines << QStringLiteral("# %1: p%2 ; b%2@part").arg(b % 2 ? "shape" : "phantom").arg(b)
                  << QStringLiteral("#  cut.holes.in: z%1 ; z%2").arg(10 * b).arg(10 * b + 1)
                  << QStringLiteral("#  cylinder kill inside") << QStringLiteral("#    c1 = %1, 0, 0").arg(b)
                  << QStringLiteral("#    c2 = %1, 0, 1").arg(b) << QStringLiteral("#    rmax1 = 2")
                  << QStringLiteral("#    rmax2 = 2") << QStringLiteral("#    rmin1 = 1") << QStringLiteral("#    rmin2 = 1");
        }
        // This header names no item, yet it matches the text the plain scan looks for, so the
        // comparison further down has to take it off again.
        lines << QStringLiteral("#############") << QStringLiteral("# Transformations for :  ");
        for (int f = 0; f < formations; ++f) {
            lines << QStringLiteral("# Transformations for formation: f%1 ").arg(f)
                  << QStringLiteral("#   offset (%1, 0, 0)").arg(f + 1);
            for (int b = 10 * f; b < 10 * f + 10; ++b)
                lines << QStringLiteral("# Transformations for body: b%1@part ").arg(b)
                      << QStringLiteral("#   scale (2, 2, 2)");
        }
        // The offset is z + 1 rather than z because zone 0 would otherwise get a zero offset, keep
        // an identity transform and drop out of the count of transformed items. Odd zones also get
        // a conversion, which makes 1,000 of 2,000.
        for (int z = 0; z < zones; ++z) {
            lines << QStringLiteral("# Transformations for zone: z%1 ").arg(z)
                  << QStringLiteral("#   offset (0, %1, 0)").arg(z + 1);
            if (z % 2)
                lines << QStringLiteral("#   convert J");
        }
        lines << QStringLiteral("###################################");
        // Starting at 1 in steps of 2 picks the same bodies that were written as shapes above.
        // That is bodies / 2 rounded down, also for an odd count: 25 bodies give 12.
        for (int b = 1; b < bodies; b += 2)
            lines << QStringLiteral("## Disturbances p%1 ##").arg(b) << QStringLiteral("# init: p = 101325, T=300")
                  << QStringLiteral("#############");
        lines << QStringLiteral("## Solver ####");
        // The loop stops two lines short of the total to leave room for the two closing lines, so
        // the default log has exactly 200,000 lines. If the sections alone were longer than that,
        // no padding would be added.
        for (int i = 0; lines.size() < totalLines - 2; ++i)
            lines << QStringLiteral("#   step %1: cfl 2.5, residual 1.0e-05, limiter on").arg(i);
        lines << QStringLiteral("#############") << QStringLiteral("##### Execution #####");
        QFile file(log);
        file.open(QIODevice::WriteOnly);
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, 4);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    // Zones, bodies and formations are read ahead of the clock because the phantom and
    // transformation sections refer to them by name. These three steps are preparation and stay
    // out of the printed reader times.
    const bool read = simulation->readGlobalLogLocally(log) && CNubraLogImport(*simulation).readZoneData(true);
    CNubraLogImport(*simulation).readBodyData();
    CNubraLogImport(*simulation).readFormationData();
    QDir::setCurrent(previous);
    const QStringList& lines = simulation->getGlobalLogLineList();

    QElapsedTimer wall;
    wall.start();
    double cpu0 = cpuSeconds();
    CNubraLogImport(*simulation).readPhantomData();
    const double phantoms = wall.nsecsElapsed() * 1e-9;
    const double phantomsCpu = cpuSeconds() - cpu0;
    wall.restart();
    cpu0 = cpuSeconds();
    CNubraLogImport(*simulation).readTransformationData(false);
    const double transforms = wall.nsecsElapsed() * 1e-9;
    const double transformsCpu = cpuSeconds() - cpu0;

    qint64 transformed = 0;
    qint64 converted = 0;
    qint64 made = 0;
    qint64 initialised = 0;
    // The list is asked for with -1 and goes through items of mixed kinds, so the cast picks out
    // the phantoms and gives null for the rest. The 300.0 comes from the "T=300" lines, which the
    // odd phantoms have.
    for (CItem* item : simulation->getItemList(-1)) {
        transformed += !item->getGridTransform().isIdentity();
        converted += item->getConvert() != IVector3D(0, 0, 0);
        if (auto* phantom = dynamic_cast<CPhantom*>(item)) {
            ++made;
            initialised += phantom->getInitialValue(QStringLiteral("Temperature")) == 300.0;
        }
    }

    // The plain scan: one substring test per line for each of the two
    // readers' headers, and one for the conversions.
    wall.restart();
    cpu0 = cpuSeconds();
    qint64 headers = 0;
    qint64 phantomHeaders = 0;
    qint64 conversions = 0;
    qint64 formationHeaders = 0;
    // The scan goes over the lines the simulation kept, not over the file, so both sides work on
    // text already in memory. Its counts also serve as the expected results for the readers.
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("# Transformations for "))) {
            ++headers;
            formationHeaders += line.contains(QLatin1String("formation: "));
        }
        phantomHeaders += line.contains(QLatin1String("phantom: ")) || line.contains(QLatin1String("shape: "));
        conversions += line.contains(QLatin1String("convert J"));
    }
    const double scan = wall.nsecsElapsed() * 1e-9;
    const double scanCpu = cpuSeconds() - cpu0;
    // The section's own header line counts among the scan's headers; a
    // formation hands its transform to its bodies and keeps none itself.
    headers -= 1 + formationHeaders;
    // For 2,000 zones the written log has 2,221 transformation headers; less the section header
    // and 20 formations that leaves 2,200, the 2,000 zones plus 200 bodies. The other expected
    // counts are 1,000 conversions, 200 phantoms and 100 with initial values. A mismatch is
    // printed as DIFFERENT but does not change the exit code.
    const bool equal = transformed == headers && converted == conversions && made == phantomHeaders
                       && initialised == phantomHeaders / 2;
    std::printf("%d zones, %d bodies, %d formations, %lld phantoms in %lld lines (%s): readPhantomData %.3f s "
                "(CPU %.3f s), readTransformationData %.3f s (CPU %.3f s); plain scan %.3f s (CPU %.3f s); "
                "%lld transformed, %lld converted, %lld phantoms, %lld initialised; scan %lld, %lld, %lld: %s; "
                "ratio readers / scan %.1f\n",
                zones, bodies, formations, made, qint64(lines.size()), read ? "read" : "failed", phantoms, phantomsCpu,
                transforms, transformsCpu, scan, scanCpu, transformed, converted, made, initialised, headers,
                conversions, phantomHeaders, equal ? "equal" : "DIFFERENT", (phantoms + transforms) / scan);
    SimulationManager()->removeSimulation(simulation->getId(), 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// 2,000 zones with every settings section and per-zone lines, then
// iteration lines up to the size.
QString settingsLog(int zones, qint64 megabytes)
{
    const QString folder = QStringLiteral("%1/settings-%2-%3").arg(kCache).arg(zones).arg(megabytes);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/global.log");
    // Both sizes are part of the folder name, so logs of different settings live side by side. A
    // file that has reached its size is used unchanged, so edits to the sections below need the
    // folder removed first.
    if (QFileInfo(path).size() >= megabytes * 1000000)
        return path;
    writeBlocks(folder + QStringLiteral("/grid.x"), zones);
    QStringList lines = zoneSection(zones);
    lines << QStringLiteral("#############") << QStringLiteral("## Equation Set")
          << QStringLiteral("# Gas Constant: 296.8") << QStringLiteral("# Time: dualtime.blend stepping")
          << QStringLiteral("#   step [2.5e-4]") << QStringLiteral("# Set: mcg.laminar")
          << QStringLiteral("# Turbulence Model: sst.ddes.mp4 mlc sg.delta.lsq fk.const 0.35")
          << QStringLiteral("# Hybrid Shield: 0.01 ; central.upwind")
          << QStringLiteral("# Hybrid Blend: ducros.4th ; sigma_0: 0.65");
    for (int z = 0; z < zones; ++z)
        lines << QStringLiteral("# Zone: z%1 ; Turbulence Model: sst sg.delta.max fk.gah 0.5").arg(z)
              << QStringLiteral("# Zone: z%1 ; Hybrid Shield: 0.02 ; subgrid.scale.filter").arg(z);
    lines << QStringLiteral("#############") << QStringLiteral("### Tricks") << QStringLiteral("# sor.mf : 1.2")
          << QStringLiteral("# dq.mom.factor: 0.8") << QStringLiteral("# 0 < cY < 1") << QStringLiteral("#############")
          << QStringLiteral("### Multi-Component Gas (MCG)") << QStringLiteral("# Mass diffusion: constant Lewis (0.9)")
          << QStringLiteral("#############") << QStringLiteral("## Multigrid") << QStringLiteral("# Levels: 3")
          << QStringLiteral("# Main Cycles: 1, 8, 2");
    for (int z = 0; z < zones; ++z)
        lines << QStringLiteral("# zone z%1~1").arg(z) << QStringLiteral("#   Coarsening: do.no.coarse.in.k");
    lines << QStringLiteral("#############") << QStringLiteral("## Global Reference Values")
          << QStringLiteral("# Velocity: (10.0, 0.0, 0.0)") << QStringLiteral("#############")
          << QStringLiteral("## Far Field Conditions ") << QStringLiteral("# mach: 0.85") << QStringLiteral("# cY: N2* O2")
          << QStringLiteral("#   76.7 % 23.3 %") << QStringLiteral("#############")
          << QStringLiteral("## Step / Iteration") << QStringLiteral("# Iterations: 1000") << QStringLiteral("# CFL(MF):")
          << QStringLiteral("#   1 [1] -> 100 [10] linear") << QStringLiteral("#   100 [10] -> 300 [50] exponential");
    // The value 0.5 is what readSettingSections counts afterwards, and the two must be changed
    // together.
    for (int z = 0; z < zones; ++z)
        lines << QStringLiteral("# z%1: cfl factor: 0.5").arg(z);
    lines << QStringLiteral("#############") << QStringLiteral("###### Out ######")
          << QStringLiteral("#  p3d: field ; node ; do ; 1 ; 1 ; 1:end:5");
    for (int z = 0; z < zones; ++z)
        lines << QStringLiteral("#  zone: z%1 ; I=1,4 ; J=1,2 ; K=1,2").arg(z);
    // The logs name zones l and l + 1 for l up to 19, so the case needs at least 21 zones, z0 to
    // z20, for the names to exist.
    for (int l = 0; l < 20; ++l)
        lines << QStringLiteral("#  log: log%1 ; per.iter").arg(l)
              << QStringLiteral("#     items: ITIME@global ; RESMF@z%1 ; RESMF@z%2").arg(l).arg(l + 1);
    lines << QStringLiteral("#############") << QStringLiteral("## Files & Folders")
          << QStringLiteral("# save.every.overwrite: 50") << QStringLiteral("# backup: keep 3")
          << QStringLiteral("# chimera: save -> run/chimera.dat") << QStringLiteral("#############")
          << QStringLiteral("##### Execution #####");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    const QByteArray iteration = "     12345   1.234567e-03   2.345678e-04   3.456789e-05   0.98765   1.00000\n";
    // The chunk grows by whole lines to 1,000,008 bytes, which is 13,158 lines of 76. The loop
    // after it appends whole chunks until the size is reached, so the file ends less than one
    // chunk above the target and no line is cut off.
    QByteArray chunk;
    while (chunk.size() < 1000000)
        chunk += iteration;
    while (file.size() < megabytes * 1000000)
        file.write(chunk);
    return path;
}

void readSettingSections()
{
    const int zones = setting("ORVEL_BENCH_SETTINGS_ZONES", 2000);
    const QString path = settingsLog(zones, setting("ORVEL_BENCH_SETTINGS_MB", 1024));
    // The two name tables are filled before the clock starts, and only when they are empty, so
    // that loading them here does not count towards the readers.
    if (getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
        ExtractLogData();
    if (getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
        ExtractP3DData();
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, 5);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    QElapsedTimer wall;
    wall.start();
    const bool read = simulation->readGlobalLogLocally(path) && CNubraLogImport(*simulation).readZoneData(true);
    const double header = wall.nsecsElapsed() * 1e-9;
    // A reader's printed name is kept next to its member pointer, so the timing loop can treat
    // them alike. A new reader needs one more row in the table and must have the same signature:
    // no arguments, bool result.
    struct SReader
    {
        const char* name;
        bool (CNubraLogImport::*read)();
    };
    const SReader readers[] = {{"readSolverEquationSet", &CNubraLogImport::readSolverEquationSet},
                               {"readSolverTricks", &CNubraLogImport::readSolverTricks},
                               {"readSolverMCG", &CNubraLogImport::readSolverMCG},
                               {"readSolverMultigrid", &CNubraLogImport::readSolverMultigrid},
                               {"readSolverReferenceValues", &CNubraLogImport::readSolverReferenceValues},
                               {"readSolverFarfieldConditions", &CNubraLogImport::readSolverFarfieldConditions},
                               {"readSolverStepsIterations", &CNubraLogImport::readSolverStepsIterations},
                               {"readSolverOutput", &CNubraLogImport::readSolverOutput},
                               {"readSolverLogs", &CNubraLogImport::readSolverLogs},
                               {"readSolverIO", &CNubraLogImport::readSolverIO}};
    QStringList times;
    double total = 0.0;
    // One import object serves all the readers, and it is made before the loop so that its
    // construction falls into none of their times.
    CNubraLogImport import(*simulation);
    for (const SReader& reader : readers) {
        // The return values are dropped, so a reader that reports failure is still timed and
        // listed. Trouble has to be spotted from the counts printed at the end.
        wall.restart();
        (import.*reader.read)();
        const double seconds = wall.nsecsElapsed() * 1e-9;
        total += seconds;
        times << QStringLiteral("%1 %2 s").arg(QLatin1String(reader.name)).arg(seconds, 0, 'f', 4);
    }
    QDir::setCurrent(previous);
    // Zones without a factor of their own return the default 1.0 and are not counted. As the log
    // gives a factor to every zone, the sum should equal the number of zones.
    qint64 factors = 0;
    for (CItem* item : simulation->getItemList(0))
        factors += item->getParameterDouble(QStringLiteral("1D.CFLFactor"), 1.0) == 0.5;
    const int kept = simulation->getGlobalLogLineList().size();
    const qint64 logs = simulation->getSolver().getLogFileCount();
    const qint64 rows = simulation->getSolver().getOutputFileDataCount(0);
    SimulationManager()->removeSimulation(simulation->getId(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QProcess grep;
    wall.restart();
    grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("^#"), path});
    grep.waitForFinished(-1);
    const double theirs = wall.nsecsElapsed() * 1e-9;
    // These ratios run the other way from the one in readBigLog: here grep's time is the divisor,
    // so a value below 1 means faster than grep. The first takes the setting readers alone, the
    // second adds reading the file and the zones.
    std::printf("settings log of %d zones, %.0f MB (%s): reading and zones %.3f s, %d lines kept; %s; "
                "readers together %.4f s (%lld zone CFL factors, %lld output rows, %lld logs); grep -c '^#' %.3f s "
                "(%s lines); ratio readers / grep %.3f, (reading + readers) / grep %.2f\n",
                zones, QFileInfo(path).size() / 1e6, read ? "read" : "failed", header, kept,
                qPrintable(times.join(QStringLiteral(", "))), total, factors, rows, logs, theirs,
                grep.readAllStandardOutput().trimmed().constData(), total / theirs, (header + total) / theirs);
}

} // namespace bench_globallogimport

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installDataServices();
    // bigLog opens its file directly in this folder, and opening a file for writing does not
    // create folders, so it must exist before readBigLog runs. The other runs make their own
    // subfolders.
    QDir().mkpath(bench_globallogimport::kCache);
    bench_globallogimport::readSettingSections();
    bench_globallogimport::readItemSections();
    bench_globallogimport::importZones();
    bench_globallogimport::readBigLog();
    return 0;
}
