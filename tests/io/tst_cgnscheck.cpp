// The CGNS check program before every library open: the damaged files users
// met (one makes the library ask for 2 GB, one overruns the library's heap
// while its raw node tree is read) are refused with what their check hit,
// never reach the library in this process and leave nothing open; a valid
// file is checked once per version and reads as before, also when its
// coordinates lie in a linked file far larger than itself; and a check that
// hangs, crashes, runs out of memory or gives no verdict refuses the file
// with its reason, as a missing check program does without its refusal being
// kept.
#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"
#include "support/peers.h"

#include "core/preferences.h"
#include "io/cgnscheck.h"
#include "io/cgnsfile.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>
#include <dirent.h>

#include <algorithm>
#include <memory>
#include <vector>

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
    // refusal is the reason.
    void damagedFilesUsersMet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("2.1 GB of children")
            << "cgns-children-2gb.cgns"
            << QStringList{"the file is damaged: the CGNS library asked for more than the 513 MB a file of its size "
                           "may take (an allocation of 2147483656 bytes failed) while opening the file with the "
                           "CGNS library"};
        QTest::newRow("heap overrun in the raw node tree")
            << "cgns-rawtree-overflow.cgns"
            << QStringList{"the file is damaged: the CGNS library crashed on it (signal 6, Aborted", "Error reading node"};
    }

    void damagedFilesUsersMet()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, reasons);
        REQUIRE_TEST_DATA(QStringLiteral("cgns/damaged/") + name);
        const QString file = m_dir.filePath(name);
        QVERIFY(writeFile(file, readFile(peers::testDataDir() + QStringLiteral("/cgns/damaged/") + name)));
        forgetAll();
        const int descriptors = openDescriptors();
        const long long opens = CCgnsFile::libraryOpens();
        const long long checks = CCgnsCheck::runs();

        CCgnsFile handle;
        QVERIFY(!handle.open(file));
        QVERIFY(handle.refusedAsCgns());
        QVERIFY2(std::any_of(reasons.begin(), reasons.end(),
                             [&handle](const QString& reason) { return handle.error().startsWith(reason); }),
                 qPrintable(handle.error()));
        // Refused once for all: detection and loads ask no check again.
        CCgnsFile::isCgns(file);
        CGridIO::getFileType(file, true, true);
        const std::unique_ptr<IGrid> grid = makeGrid(file, 0, IVector3D(2, 2, 2), true);
        QCOMPARE(CGridIO().LoadStructuredCGNS(grid.get()), 3);
        QCOMPARE(CCgnsCheck::runs() - checks, 1LL);
        QCOMPARE(CCgnsFile::libraryOpens(), opens);
        QCOMPARE(openDescriptors(), descriptors);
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

private:
    QTemporaryDir m_dir;
    QString m_program;
};

} // namespace tst_cgnscheck

using tst_cgnscheck::TestCgnsCheck;

QTEST_GUILESS_MAIN(TestCgnsCheck)
#include "tst_cgnscheck.moc"
