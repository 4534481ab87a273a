// The CGNS check program before every library open: the damaged files users
// met (one makes the library ask for 2 GB, one overruns the library's heap
// while its raw node tree is read, two overrun it in the lookups of the
// arrays' nodes) are refused with what their check hit,
// never reach the library in this process and leave nothing open; so are
// ADF files whose nodes count other numbers of children than their tables
// hold, which the library opens as files of fewer nodes; a valid
// file is checked once per version and reads as before, also when its
// coordinates lie in a linked file far larger than itself; and a check that
// hangs, crashes, runs out of memory or gives no verdict refuses the file
// with its reason, as a missing check program does without its refusal being
// kept. What the check read is handed over: a file's questions are answered
// and its zones loaded without the library opening the file's tree in this
// process, each load reading its arrays alone; the time a check may take
// grows with the file, so that a large valid file is never refused for its
// check's time; and a check its caller cancels says nothing of the file.
// HDF5 files damaged so that HDF5 cannot release what it read of them
// are refused by their check, so that a session's readers leave HDF5 to
// close without a word at the exit. The check's libraries read their files
// through blocks kept in memory as they would through the system.
#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"
#include "support/peers.h"

#include "cgnscheck/readcache.h"
#include "core/debugger.h"
#include "core/preferences.h"
#include "io/cgnscheck.h"
#include "io/cgnsfile.h"
#include "io/cgnsnodefile.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/gridcgns.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "model/solutionmask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>

namespace tst_cgnscheck {

using namespace gridtest;

namespace {

int openDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(folder))
        count += entry->d_name[0] == '.' ? 0 : 1;
    ::closedir(folder);
    return count - 1;
}

// This process's children, each as "<state> <command line>".
QStringList childProcesses()
{
    QStringList children;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : list.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)));
            const QByteArray status = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            const int state = status.lastIndexOf(')') + 2;
            const QByteArray line = command.open(QIODevice::ReadOnly) ? command.readAll().replace('\0', ' ') : QByteArray();
            children << QString::fromLatin1(status.mid(state, 1)) + QLatin1Char(' ') + QString::fromLocal8Bit(line);
        }
    }
    return children;
}

void forgetAll()
{
    CCgnsFile::forgetVerdicts();
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
}

// A structured zone of 50 x 40 x 30 points whose coordinates live in
// "grid.cgns" beside the file, linked from "GridCoordinates" of its zone.
bool writeLinkedZone(const QString& folder)
{
    cgnsfixtures::SStructuredZone zone;
    zone.size = IVector3D(50, 40, 30);
    cg_set_file_type(CG_FILE_ADF);
    bool written = cgnsfixtures::writeStructured(folder + "/grid.cgns", {zone});
    int file = -1;
    int base = 0;
    int index = 0;
    cgsize_t sizes[9] = {50, 40, 30, 49, 39, 29, 0, 0, 0};
    written = written && cg_open(qPrintable(folder + "/linked.cgns"), CG_MODE_WRITE, &file) == CG_OK;
    written = written && cg_base_write(file, "Base", 3, 3, &base) == CG_OK
              && cg_zone_write(file, base, "Zone1", sizes, CGNS_ENUMV(Structured), &index) == CG_OK
              && cg_goto(file, base, "Zone_t", index, "end") == CG_OK
              && cg_link_write("GridCoordinates", "grid.cgns", "/Base/Zone1/GridCoordinates") == CG_OK;
    if (file >= 0)
        cg_close(file);
    cg_set_file_type(CG_FILE_NONE);
    return written;
}

// A stand-in for the check program: the script, then (when 'thenCheck')
// the real check program on the same arguments.
QString writeStandIn(const QString& folder, const QString& script, const QString& program, bool thenCheck)
{
    const QString path = folder + QStringLiteral("/standin.sh");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    out.write(("#!/bin/sh\n" + script + (thenCheck ? "\nexec '" + program + "' \"$@\"\n" : QString())).toUtf8());
    out.close();
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The coordinate values of a 3D zone of the fixtures as the library reads
// them in this test, for the loads to be compared with.
QVector<double> libraryCoordinates(const QString& path, int zone, const char* name, const IVector3D& size)
{
    QVector<double> values(int(size.x * size.y * size.z));
    int file = -1;
    cgsize_t low[3] = {1, 1, 1};
    cgsize_t high[3] = {cgsize_t(size.x), cgsize_t(size.y), cgsize_t(size.z)};
    if (cg_open(qPrintable(path), CG_MODE_READ, &file) != CG_OK
        || cg_coord_read(file, 1, zone, name, CGNS_ENUMV(RealDouble), low, high, values.data()) != CG_OK)
        values.clear();
    if (file >= 0)
        cg_close(file);
    return values;
}

// Copies of an HDF5 file each with one attribute-info message, the first of
// an object header's continuation chunk, pointing its dense attributes at an
// address past the file (as fuzzing left some): HDF5 reads such a node, but
// its closing cannot release all it read of the file after.
QStringList unreleasableCopies(const QString& source, const QString& stem)
{
    const QByteArray bytes = readFile(source);
    static const QByteArray head("OCHK\x15\x12\x00", 7);
    QStringList copies;
    for (int at = bytes.indexOf(head); at >= 0; at = bytes.indexOf(head, at + 1)) {
        const int heap = at + 4 + 6;
        if (heap + 16 > bytes.size() || bytes.mid(heap - 2, 18) != QByteArray(2, '\0') + QByteArray(16, '\xff'))
            continue;
        QByteArray copy = bytes;
        copy[heap] = char(0x9b);
        const QString path = stem + QStringLiteral("-%1.cgns").arg(copies.size());
        if (writeFile(path, copy))
            copies << path;
    }
    return copies;
}

// What a session's readers do with each file of a list, in a process of its
// own (the test started with ORVEL_CGNS_READER_CHILD naming the list):
// detection as grid and solution, the refusals, and the loads of its zones;
// the debug log goes to a file, so that only what happens at the exit
// reaches the standard error.
int readerChild(int argc, char** argv, const QString& list)
{
    QCoreApplication application(argc, argv);
    installDataServices();
    Debugger()->setFileName(list + QStringLiteral(".log"));
    for (const QByteArray& line : readFile(list).split('\n')) {
        const QString path = QString::fromUtf8(line);
        if (path.isEmpty())
            continue;
        const FileType_e type = CGridIO::getFileType(path, true, true);
        CSolutionIO::getFileType(path);
        if (type == FILETYPE_NONE) {
            CGridIO::refusalReason(path);
            CSolutionIO::refusalReason(path);
        } else if (type == FILETYPE_CGNS_UNSTRUCTURED) {
            CGridCGNS grid;
            grid.setData(path, 1, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
            CGridIO().loadUnstructuredGrid(&grid);
        } else if (type == FILETYPE_CGNS_STRUCTURED) {
            const QVector<IVector3D> zones = CGridIO::getCgnsStructuredGridList(path);
            for (int z = 0; z < zones.size(); ++z) {
                const std::unique_ptr<IGrid> grid = makeGrid(path, z, zones[z], true);
                CGridIO().LoadStructuredCGNS(grid.get());
            }
        }
    }
    Debugger()->setFileName(QString());
    return 0;
}

} // namespace

class TestCgnsCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installDataServices();
        QVERIFY(m_dir.isValid());
        m_program = CCgnsCheck::programPath();
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    }

    void cleanup()
    {
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", m_program.toLocal8Bit());
        Preferences()->setParameter(QStringLiteral("Data.CgnsCheckTimeout"), 10LL, 10LL);
    }

    // The second overruns the library's heap inside cg_open, which then
    // refuses the file: the address sanitizer's build and, mostly, glibc's
    // heap checks end the check on the overrun; otherwise the library's
    // refusal is the reason. The last two, left by fuzzing, hold a table of
    // children longer than its node says, which the library's lookup of a
    // child below that node overruns: below a base found by the library's
    // lookup, and below one found only among the root's children by its
    // name (an entry of the root's table is no hexadecimal, which fails the
    // library's lookup below the root). The check finds the nodes of the
    // arrays the program reads as the program does, and dies on them first.
    void damagedFilesUsersMet_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("during");
        const QString shared = peers::testDataDir() + QStringLiteral("/cgns/damaged/");
        const QString seeds = QStringLiteral(ORVEL_SOURCE_DIR "/fuzz/corpus/fuzz_cgns/");
        QTest::newRow("2.1 GB of children")
            << shared + "cgns-children-2gb.cgns"
            << QStringList{"the file is damaged: the CGNS library asked for more than the 513 MB a file of its size "
                           "may take (an allocation of 2147483656 bytes failed) while opening the file with the "
                           "CGNS library"}
            << QString();
        QTest::newRow("heap overrun in the raw node tree")
            << shared + "cgns-rawtree-overflow.cgns"
            << QStringList{"the file is damaged: the CGNS library crashed on it (signal 6, Aborted",
                           "the file is damaged: the CGNS library stops reading it with \"Error reading node"}
            << QString();
        const QStringList overrun{"the file is damaged: the CGNS library crashed on it (signal 6, Aborted"};
        QTest::newRow("table of children overrun below a base")
            << seeds + "damaged_child_table_adf.cgns" << overrun << " while finding the arrays of base 2 zone 1";
        QTest::newRow("table of children overrun below a base found by its name")
            << seeds + "damaged_child_table_by_name_adf.cgns" << overrun
            << " while finding the arrays of base 2 zone 1";
    }

    void damagedFilesUsersMet()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, reasons);
        QFETCH(QString, during);
        REQUIRE_PEER(QFileInfo::exists(source), qPrintable(source + QStringLiteral(" is missing")));
        const QString file = m_dir.filePath(QFileInfo(source).fileName());
        QVERIFY(writeFile(file, readFile(source)));
        forgetAll();
        const int descriptors = openDescriptors();
        const long long opens = CCgnsFile::libraryOpens();
        const long long nodeOpens = CCgnsNodeFile::opens();
        const long long checks = CCgnsCheck::runs();

        CCgnsFile handle;
        QVERIFY(!handle.open(file));
        QVERIFY(handle.refusedAsCgns());
        QVERIFY2(std::any_of(reasons.begin(), reasons.end(),
                             [&handle](const QString& reason) { return handle.error().startsWith(reason); }),
                 qPrintable(handle.error()));
        QVERIFY2(handle.error().endsWith(during), qPrintable(handle.error()));
        // Refused once for all: detection and loads ask no check again, and
        // the load says the check's refusal.
        CCgnsFile::isCgns(file);
        CGridIO::getFileType(file, true, true);
        QVERIFY(CGridIO::getCgnsStructuredZoneList(file).isEmpty());
        const std::unique_ptr<IGrid> grid = makeGrid(file, 0, IVector3D(2, 2, 2), true);
        QCOMPARE(CGridIO().LoadStructuredCGNS(grid.get()), 3);
        CCgnsNodeFile nodes;
        QVERIFY(!nodes.open(file));
        QCOMPARE(nodes.error(), handle.error());
        QCOMPARE(CCgnsCheck::runs() - checks, 1LL);
        QCOMPARE(CCgnsFile::libraryOpens(), opens);
        QCOMPARE(CCgnsNodeFile::opens(), nodeOpens);
        QCOMPARE(openDescriptors(), descriptors);
    }

    // An ADF file whose node headers count other numbers of children than
    // their tables hold opens in the library (it reads as many entries as a
    // count says), but its check refuses it with what disagrees.
    void countsOfChildrenAgainstTheirTables_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a base that counts no zones")
            << QByteArray("Base") << QByteArray("00000000")
            << "the node \"/Base\" counts 0 children, but its table of children lists more (\"/Base/Zone1\")";
        QTest::newRow("a node without a table that counts a child")
            << QByteArray("CGNSLibraryVersion") << QByteArray("00000001")
            << "the node \"/CGNSLibraryVersion\" counts 1 child, but its table of children has room for 0";
    }
    void countsOfChildrenAgainstTheirTables()
    {
        QFETCH(QByteArray, node);
        QFETCH(QByteArray, count);
        QFETCH(QString, reason);
        const QString file = m_dir.filePath(QStringLiteral("counts.cgns"));
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(4, 3, 2);
        cg_set_file_type(CG_FILE_ADF);
        const bool written = cgnsfixtures::writeStructured(file, {zone, zone});
        cg_set_file_type(CG_FILE_NONE);
        QVERIFY(written);
        QByteArray bytes = readFile(file);
        const int at = bytes.indexOf("NoDe" + node.leftJustified(32, ' '));
        QVERIFY(at > 0);
        bytes.replace(at + 4 + 64, 8, count);
        QVERIFY(writeFile(file, bytes));
        forgetAll();
        CCgnsFile handle;
        QVERIFY(!handle.open(file));
        QVERIFY(handle.refusedAsCgns());
        QCOMPARE(handle.error(), QStringLiteral("the file is damaged: ") + reason);
    }

    void validFilesCheckedOncePerVersion()
    {
        const QString file = m_dir.filePath(QStringLiteral("valid.cgns"));
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(4, 3, 2);
        zone.fields = QStringList{QStringLiteral("Density")};
        QVERIFY(cgnsfixtures::writeStructured(file, {zone}));
        forgetAll();
        const long long checks = CCgnsCheck::runs();
        QVERIFY(CCgnsFile::isCgns(file));
        QCOMPARE(int(CGridIO::getFileType(file, true, true)), 42);
        const std::unique_ptr<IGrid> grid = makeGrid(file, 0, zone.size, true);
        QCOMPARE(CGridIO().LoadStructuredCGNS(grid.get()), 0);
        QCOMPARE(grid->getP(23), DVector3D(1.5, 0.5, 0.125));
        QCOMPARE(CCgnsCheck::runs() - checks, 1LL);

        // Another version of the file (the same bytes written anew) is
        // checked again.
        QVERIFY(writeFile(file, readFile(file)));
        CCgnsFile handle;
        QVERIFY2(handle.open(file), qPrintable(handle.error()));
        QCOMPARE(CCgnsCheck::runs() - checks, 2LL);

        // 60,000 points in a file of a few kilobytes: its linked file holds
        // them, and the load takes them from there.
        const QString folder = m_dir.filePath(QStringLiteral("linked"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeLinkedZone(folder));
        QVERIFY(QFileInfo(folder + "/linked.cgns").size() < 60000 * 4);
        const std::unique_ptr<IGrid> linked = makeGrid(folder + "/linked.cgns", 0, IVector3D(50, 40, 30), true);
        QCOMPARE(CGridIO().LoadStructuredCGNS(linked.get()), 0);
        QCOMPARE(linked->getP(59999), DVector3D(24.5 + 0.0, 39 / 4.0, 29 / 8.0));
    }

    // A valid file's questions come from what its check read, and its zones'
    // grids and fields from their own arrays: the library never opens the
    // file's tree in this process, a load opens the file's nodes once, and a
    // batch of loads once for all.
    void validFileReadFromItsInventory_data()
    {
        QTest::addColumn<bool>("adf");
        QTest::newRow("ADF") << true;
        QTest::newRow("HDF5") << false;
    }

    void validFileReadFromItsInventory()
    {
        QFETCH(bool, adf);
        const QString file = m_dir.filePath(adf ? QStringLiteral("inventory-adf.cgns") : QStringLiteral("inventory-hdf5.cgns"));
        QVector<cgnsfixtures::SStructuredZone> zones(3);
        for (int z = 0; z < zones.size(); ++z) {
            zones[z].size = IVector3D(4 + z, 3, 2);
            zones[z].fields = QStringList{QStringLiteral("Density"), QStringLiteral("Pressure")};
        }
        cg_set_file_type(adf ? CG_FILE_ADF : CG_FILE_HDF5);
        QVERIFY(cgnsfixtures::writeStructured(file, zones));
        cg_set_file_type(CG_FILE_NONE);
        forgetAll();
        const long long opens = CCgnsFile::libraryOpens();
        const long long checks = CCgnsCheck::runs();

        QVERIFY(CCgnsFile::isCgns(file));
        const SCgnsStructuredInfo info = CGridIO::getCgnsStructuredInfo(file);
        QVERIFY(info.isOpened);
        QCOMPARE(info.cellDimension, 3);
        QCOMPARE(info.zoneSizeList, (QVector<IVector3D>{zones[0].size, zones[1].size, zones[2].size}));
        QCOMPARE(info.fieldNameList, (QStringList{"Density", "Pressure"}));
        QCOMPARE(CGridIO::getCgnsStructuredFieldNames(file, 2), (QStringList{"Density", "Pressure"}));
        QVERIFY(CGridIO().HasFlowSolution(file));

        long long nodeOpens = CCgnsNodeFile::opens();
        for (int z = 0; z < zones.size(); ++z) {
            const std::unique_ptr<IGrid> grid = makeGrid(file, z, zones[z].size, true);
            QCOMPARE(CGridIO().LoadStructuredCGNS(grid.get()), 0);
            const QVector<double> x = libraryCoordinates(file, z + 1, "CoordinateX", zones[z].size);
            QCOMPARE(x.size(), int(zones[z].size.x * zones[z].size.y * zones[z].size.z));
            for (int n = 0; n < x.size(); ++n)
                QCOMPARE(grid->getP(n).x, x[n]);
        }
        QCOMPARE(CCgnsNodeFile::opens() - nodeOpens, 3LL);
        {
            nodeOpens = CCgnsNodeFile::opens();
            const CCgnsNodeFile::CBatch batch(file);
            for (int z = 0; z < zones.size(); ++z) {
                // CoordinateZ, then the two fields (all 1).
                for (long long slot : {2LL, 3LL, 4LL}) {
                    CSolutionMask field;
                    field.setData(file, z, slot, zones[z].size, IVector3D(1, 1, 1));
                    field.Initialize();
                    const long long i = zones[z].size.x;
                    QCOMPARE(field.getScalar(i, 2, 2), slot == 2 ? cgnsfixtures::coordinate(2, i, 2, 2, z + 1) : 1.0);
                }
            }
            QCOMPARE(CCgnsNodeFile::opens() - nodeOpens, 1LL);
        }
        QCOMPARE(CCgnsFile::libraryOpens(), opens);
        QCOMPARE(CCgnsCheck::runs() - checks, 1LL);
    }

    // A check that takes longer than the preference on a file of some
    // megabytes still ends with a verdict: a large file gets a second more
    // for each half megabyte (HDF5) it holds. The stalled check of a small
    // file is still stopped after the preference (failedChecks).
    void largeFileGetsMoreTime()
    {
        const QString file = m_dir.filePath(QStringLiteral("large.cgns"));
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(60, 60, 60);
        cg_set_file_type(CG_FILE_HDF5);
        QVERIFY(cgnsfixtures::writeStructured(file, {zone}));
        cg_set_file_type(CG_FILE_NONE);
        QVERIFY(QFileInfo(file).size() > 4 * 1024 * 1024);
        const QString standIn = writeStandIn(m_dir.path(), QStringLiteral("sleep 2"), m_program, true);
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", standIn.toLocal8Bit());
        Preferences()->setParameter(QStringLiteral("Data.CgnsCheckTimeout"), 1LL, 10LL);
        forgetAll();

        CCgnsFile handle;
        QVERIFY2(handle.open(file), qPrintable(handle.error()));
        QCOMPARE(CGridIO::getCgnsStructuredZoneList(file).size(), 1);
        QVERIFY(CCgnsCheck::timeoutSeconds(QFileInfo(file).size(), CCgnsFileCheck::STORAGE_HDF5) >= 9);
        QCOMPARE(CCgnsCheck::timeoutSeconds(1024, CCgnsFileCheck::STORAGE_HDF5), 1);
    }

    // A check that a busy machine keeps waiting for a processor is given the
    // time it waits: the check of a good small file, run at the lowest
    // priority on a processor that a busy thread of the test holds, takes
    // seconds of the clock for the few milliseconds it runs, against a
    // time-out of one second, and still passes (it was refused as damaged,
    // "took longer than 1 s"). A check that sleeps is still stopped after
    // its second (failedChecks, "hangs").
    void starvedCheckIsNotTakenForAHang()
    {
        const QString file = m_dir.filePath(QStringLiteral("starved.cgns"));
        QVERIFY(cgnsfixtures::writeStructured(file, {cgnsfixtures::SStructuredZone{IVector3D(2, 2, 2), {}}}));
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        QVERIFY(sched_getaffinity(0, sizeof allowed, &allowed) == 0);
        int core = 0;
        while (core < CPU_SETSIZE && !CPU_ISSET(core, &allowed))
            ++core;
        QVERIFY(core < CPU_SETSIZE);
        std::atomic<bool> stop{false};
        std::thread busy([&stop, core] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            // Above the check whatever class the test was started in (a run
            // in the idle class would put both at one weight): the normal
            // class at nice 0, where the system allows it.
            const sched_param normal{};
            pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
            setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 0);
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
        // Some 30 ms of the shell's own work, then the check, both on the
        // busy thread's processor at nice 19.
        const QString script =
            QStringLiteral("exec taskset -c %1 nice -n 19 sh -c 'i=0; while [ $i -lt 40000 ]; do i=$((i+1)); done; "
                           "exec \"$0\" \"$@\"' '%2' \"$@\"")
                .arg(core)
                .arg(m_program);
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", writeStandIn(m_dir.path(), script, m_program, false).toLocal8Bit());
        Preferences()->setParameter(QStringLiteral("Data.CgnsCheckTimeout"), 1LL, 10LL);
        forgetAll();
        QElapsedTimer clock;
        clock.start();
        CCgnsFile handle;
        const bool opened = handle.open(file);
        const qint64 took = clock.elapsed();
        stop = true;
        busy.join();
        QVERIFY2(opened, qPrintable(handle.error()));
        QVERIFY2(took > 1000, qPrintable(QStringLiteral("the check was not kept waiting (%1 ms)").arg(took)));
    }

    // A check its caller cancels stops at once, leaves nothing running and
    // keeps no verdict: the file opens when it is asked for again.
    void cancelledCheckSaysNothing()
    {
        const QString file = m_dir.filePath(QStringLiteral("cancelled.cgns"));
        QVERIFY(cgnsfixtures::writeStructured(file, {cgnsfixtures::SStructuredZone{IVector3D(2, 2, 2), {}}}));
        qputenv("ORVEL_CGNS_CHECK_PROGRAM",
                writeStandIn(m_dir.path(), QStringLiteral("echo 'orvel_cgnscheck 1'\nexec sleep 30"), m_program, false)
                    .toLocal8Bit());
        forgetAll();
        QElapsedTimer clock;
        clock.start();
        int told = 0;
        QVERIFY(!CCgnsFile::prepare(file, [&clock, &told](const QString&) {
            ++told;
            return clock.elapsed() < 300;
        }));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(told >= 2);
        const QStringList left = childProcesses();
        for (const QString& child : left)
            QVERIFY2(!child.contains(QLatin1String("sleep")) && !child.startsWith(QLatin1String("Z ")),
                     qPrintable(left.join(QLatin1String(", "))));

        qputenv("ORVEL_CGNS_CHECK_PROGRAM", m_program.toLocal8Bit());
        const long long checks = CCgnsCheck::runs();
        CCgnsFile handle;
        QVERIFY2(handle.open(file), qPrintable(handle.error()));
        QCOMPARE(CCgnsCheck::runs() - checks, 1LL);
        // Prepared once, a file needs no further check.
        QVERIFY(CCgnsFile::prepare(file));
        QCOMPARE(CCgnsCheck::runs() - checks, 1LL);
    }

    // Stand-ins for the check program, each a shell script given the same
    // arguments.
    void failedChecks_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reason");
        const QString header = QStringLiteral("echo 'orvel_cgnscheck 1'\n");
        QTest::newRow("hangs") << header + "echo 'stage reading base 1'\nexec sleep 30\n"
                               << "checking %1 took longer than 1 s (stopped while reading base 1), so the file is "
                                  "treated as damaged; a check may take the seconds of Preferences > Memory > CGNS "
                                  "Check Time-Out (\"Data.CgnsCheckTimeout\", now 1 s), and more for a large file";
        QTest::newRow("crashes") << header + "echo 'stage opening the file with the CGNS library'\nkill -SEGV $$\n"
                                 << "the file is damaged: the CGNS library crashed on it (signal 11, Segmentation "
                                    "fault) while opening the file with the CGNS library";
        QTest::newRow("runs out of memory")
            << header + "exit 3\n" << "the file is damaged: the CGNS library asked for more than the 513 MB a file of "
                                      "its size may take";
        QTest::newRow("the library ends it")
            << header + "echo 'stage reading base 1 zone 2'\necho 'exit ADF 17: Internal error'\nexit 1\n"
            << "the file is damaged: the CGNS library gave up on it (ADF 17: Internal error) while reading base 1 "
               "zone 2";
        QTest::newRow("no verdict") << header + "echo 'cgns 1'\necho 'bad news' >&2\n"
                                    << "the file is damaged: its check ended without a verdict (exit code 0: bad "
                                       "news)";
        QTest::newRow("garbled") << QStringLiteral("echo 'open ok'\necho done\n")
                                 << "the file is damaged: its check ended without a verdict (exit code 0)";
    }

    void failedChecks()
    {
        QFETCH(QString, script);
        QFETCH(QString, reason);
        const QString file = m_dir.filePath(QStringLiteral("checked.cgns"));
        QVERIFY(cgnsfixtures::writeStructured(file, {cgnsfixtures::SStructuredZone{IVector3D(2, 2, 2), {}}}));
        const QString program = m_dir.filePath(QStringLiteral("fakecheck.sh"));
        QFile out(program);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(("#!/bin/sh\n" + script).toUtf8());
        out.close();
        QVERIFY(out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", program.toLocal8Bit());
        Preferences()->setParameter(QStringLiteral("Data.CgnsCheckTimeout"), 1LL, 10LL);
        forgetAll();
        const int descriptors = openDescriptors();
        const long long opens = CCgnsFile::libraryOpens();

        QElapsedTimer clock;
        clock.start();
        CCgnsFile handle;
        QVERIFY(!handle.open(file));
        QVERIFY(clock.elapsed() < 8000);
        QVERIFY(handle.refusedAsCgns());
        QCOMPARE(handle.error(), reason.contains(QLatin1String("%1")) ? reason.arg(file) : reason);
        QCOMPARE(CCgnsFile::libraryOpens(), opens);
        QCOMPARE(openDescriptors(), descriptors);
        // No check is left running or unreaped (a sanitizer's own helpers may be).
        const QStringList left = childProcesses();
        for (const QString& child : left)
            QVERIFY2(!child.contains(QLatin1String("fakecheck")) && !child.contains(QLatin1String("sleep"))
                         && !child.startsWith(QLatin1String("Z ")),
                     qPrintable(left.join(QLatin1String(", "))));
    }

    void missingCheckProgram()
    {
        const QString file = m_dir.filePath(QStringLiteral("unchecked.cgns"));
        QVERIFY(cgnsfixtures::writeStructured(file, {cgnsfixtures::SStructuredZone{IVector3D(2, 2, 2), {}}}));
        const QString missing = m_dir.filePath(QStringLiteral("no/orvel_cgnscheck"));
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", missing.toLocal8Bit());
        forgetAll();
        const long long opens = CCgnsFile::libraryOpens();
        CCgnsFile handle;
        QVERIFY(!handle.open(file));
        QVERIFY(handle.refusedAsCgns());
        QCOMPARE(handle.error(), QStringLiteral("the CGNS check program %1 is missing (No such file or directory), "
                                                "and no CGNS file is read without it")
                                     .arg(missing));
        QVERIFY(!CCgnsFile::isCgns(file));
        QCOMPARE(int(CGridIO::getFileType(file, true, true)), 0);
        QCOMPARE(CCgnsFile::libraryOpens(), opens);

        // Not held against the file: with the program back it opens.
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", m_program.toLocal8Bit());
        QVERIFY2(handle.open(file), qPrintable(handle.error()));
    }

    // The copies pass for HDF5 files of unstructured and structured zones;
    // those the library opens in their check would reach it again here, and
    // HDF5 then prints "infinite loop closing library" at the exit. Their
    // check refuses them: the readers' process ends without a word.
    void unreleasableHdf5FilesRefused()
    {
        const QString tetra = m_dir.filePath(QStringLiteral("leak-tetra.cgns"));
        const QString blocks = m_dir.filePath(QStringLiteral("leak-blocks.cgns"));
        cg_set_file_type(CG_FILE_HDF5);
        QVERIFY(cgnsfixtures::writeUnstructured(tetra, 27, {{10, 12}, {5, 8}}, 3, 12));
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(4, 3, 2);
        zone.fields = QStringList{QStringLiteral("Density")};
        QVERIFY(cgnsfixtures::writeStructured(blocks, {zone, zone}));
        cg_set_file_type(CG_FILE_NONE);
        const QStringList copies = unreleasableCopies(tetra, m_dir.filePath(QStringLiteral("leak-tetra")))
                                   + unreleasableCopies(blocks, m_dir.filePath(QStringLiteral("leak-blocks")));
        QVERIFY2(copies.size() >= 10, qPrintable(copies.join(QLatin1Char(' '))));
        const QString list = m_dir.filePath(QStringLiteral("leak-list"));
        QVERIFY(writeFile(list, copies.join(QLatin1Char('\n')).toUtf8()));

        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVEL_CGNS_READER_CHILD"), list);
        reader.setProcessEnvironment(environment);
        reader.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(reader.waitForFinished(120000));
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 0);
        const QByteArray said = reader.readAllStandardError();
        QVERIFY2(said.isEmpty(), said.constData());

        // Some of them the library opens: their check tells why they are
        // not read, and none is read here.
        const long long opens = CCgnsFile::libraryOpens();
        int unreleased = 0;
        for (const QString& copy : copies) {
            CCgnsFile handle;
            QVERIFY2(!handle.open(copy), qPrintable(copy));
            QVERIFY2(handle.error().startsWith(QLatin1String("the file is damaged: ")), qPrintable(handle.error()));
            unreleased += handle.error() == QLatin1String("the file is damaged: HDF5 cannot let go of what it read "
                                                          "of it (\"HDF5: infinite loop closing library\")");
        }
        QVERIFY(unreleased > 0);
        QCOMPARE(CCgnsFile::libraryOpens(), opens);
    }

    // The check's libraries read their files through blocks kept in memory:
    // each seek and read gives what the system's give on a second
    // descriptor of the same file, within and across blocks, for large
    // reads, at and past the end, for seeks refused; a file grown since its
    // open reads on to its new end; a closed descriptor, or one open for
    // writing, is left to the system.
    void readsAsTheSystemReads()
    {
        const off_t block = off_t(CReadCache::kBlockBytes);
        QByteArray bytes(int(block * 3 + 1000), '\0');
        for (int n = 0; n < bytes.size(); ++n)
            bytes[n] = char(n * 7 + n / 251);
        const QString path = m_dir.filePath(QStringLiteral("blocks.bin"));
        QVERIFY(writeFile(path, bytes));
        const int served = ::open(qPrintable(path), O_RDONLY);
        const int plain = ::open(qPrintable(path), O_RDONLY);
        QVERIFY(served >= 0 && plain >= 0);
        CReadCache::opened(served, O_RDONLY);
        struct SStep
        {
            const char* what;
            int whence;
            off_t offset;
            size_t bytes;
        };
        const SStep steps[] = {
            {"within a block", SEEK_SET, 10, 100},
            {"across a block's end", SEEK_SET, block - 50, 200},
            {"on from there", SEEK_CUR, 0, 300},
            {"back", SEEK_CUR, -400, 10},
            {"a large read", SEEK_SET, 5, size_t(block) * 2 + 7},
            {"on after it", SEEK_CUR, 0, 100},
            {"short at the end", SEEK_END, -100, 300},
            {"at the end", SEEK_CUR, 0, 10},
            {"past the end", SEEK_END, 5000, 10},
            {"past the last block", SEEK_SET, block * 5, 10},
            {"before the start", SEEK_CUR, -block * 100, 10},
            {"a negative offset", SEEK_SET, -1, 10},
            {"nothing asked", SEEK_SET, 3 * block - 1, 0},
            {"into the last block", SEEK_SET, 3 * block - 1, 2},
        };
        const auto compare = [&](const SStep& step) {
            errno = 0;
            off_t cached = 0;
            QVERIFY(CReadCache::seek(served, step.offset, step.whence, cached));
            const int cachedError = errno;
            errno = 0;
            QCOMPARE(cached, ::lseek(plain, step.offset, step.whence));
            QCOMPARE(cachedError, errno);
            QByteArray got(int(step.bytes) + 1, 'x');
            QByteArray wanted(int(step.bytes) + 1, 'x');
            ssize_t count = 0;
            QVERIFY(CReadCache::read(served, got.data(), step.bytes, count));
            QCOMPARE(count, ::read(plain, wanted.data(), step.bytes));
            QCOMPARE(got, wanted);
        };
        for (const SStep& step : steps) {
            compare(step);
            if (QTest::currentTestFailed())
                QFAIL(step.what);
        }
        QFile grow(path);
        QVERIFY(grow.open(QIODevice::Append));
        grow.write(bytes.left(int(block)));
        grow.close();
        compare({"grown", SEEK_SET, 3 * block + 900, 300});
        compare({"grown past its first end's block", SEEK_SET, 4 * block + 100, 300});

        CReadCache::closed(served);
        char one = 0;
        ssize_t count = 0;
        QVERIFY(!CReadCache::read(served, &one, 1, count));
        const int writing = ::open(qPrintable(path), O_RDWR);
        CReadCache::opened(writing, O_RDWR);
        QVERIFY(!CReadCache::read(writing, &one, 1, count));
        ::close(writing);
        ::close(served);
        ::close(plain);
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
};

} // namespace tst_cgnscheck

using tst_cgnscheck::TestCgnsCheck;

// Started with ORVEL_CGNS_READER_CHILD, the test is the readers' process of
// unreleasableHdf5FilesRefused: it reads the files and ends as a session
// does.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("ORVEL_CGNS_READER_CHILD"))
        return tst_cgnscheck::readerChild(argc, argv, qEnvironmentVariable("ORVEL_CGNS_READER_CHILD"));
    QCoreApplication application(argc, argv);
    TestCgnsCheck test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cgnscheck.moc"
