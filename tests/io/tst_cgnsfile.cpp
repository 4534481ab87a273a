// Opening CGNS files: bytes that cannot be a CGNS file are refused without
// the CGNS library; a damaged ADF or HDF5 file costs one check however often
// it is detected and loaded and never reaches the library in this process,
// and its refusal leaves the process's descriptors as they were, so that
// valid files still open and read the same afterwards.
#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"

#include "io/cgnscheck.h"
#include "io/cgnsfile.h"
#include "io/cgnsfilecheck.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>
#include <dirent.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace tst_cgnsfile {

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
    return count - 1;  // the listing's own
}

// A structured file of two zones (4 x 3 x 2 and 3 x 3 x 2 vertices) in ADF
// or HDF5 storage.
bool writeTwoZones(const QString& file, bool adf)
{
    cgnsfixtures::SStructuredZone a, b;
    a.size = IVector3D(4, 3, 2);
    a.fields = QStringList{"Density"};
    b.size = IVector3D(3, 3, 2);
    cg_set_file_type(adf ? CG_FILE_ADF : CG_FILE_HDF5);
    const bool written = cgnsfixtures::writeStructured(file, {a, b});
    cg_set_file_type(CG_FILE_NONE);
    return written;
}

// Forgets every detection and open verdict, so that the next call asks the
// library again.
void forgetAll()
{
    CCgnsFile::forgetVerdicts();
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
}

// One detection and one load of zone 1 as the program does them; the load's
// result.
int detectAndLoad(const QString& file)
{
    CGridIO::getFileType(file, true, true);
    const std::unique_ptr<IGrid> grid = makeGrid(file, 0, IVector3D(4, 3, 2), true);
    return CGridIO().LoadStructuredCGNS(grid.get());
}

// Every point of zone 1 as the reader loads it; empty when the load fails.
QVector<DVector3D> zoneOnePoints(const QString& file)
{
    QVector<DVector3D> points;
    const std::unique_ptr<IGrid> grid = makeGrid(file, 0, IVector3D(4, 3, 2), true);
    if (CGridIO().LoadStructuredCGNS(grid.get()) != 0)
        return points;
    for (qint64 n = 0; n < 4 * 3 * 2; ++n)
        points << grid->getP(n);
    return points;
}

// The ADF file with the disk pointer of the entry 'child' in its parent's
// table of children replaced by letters that are no hexadecimal digits.
QByteArray damageChildEntry(QByteArray bytes, const QByteArray& child)
{
    const QByteArray name = child.leftJustified(32, ' ');
    for (int at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        const QByteArray pointer = bytes.mid(at + 32, 12);
        bool hex = pointer.size() == 12;
        for (char c : pointer)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (hex)
            return bytes.replace(at + 32, 12, QByteArray(12, 'Z'));
    }
    return QByteArray();
}

// The HDF5 file with the signature of its root group's object header
// damaged (version 2 superblock: the root's address at byte 36).
QByteArray damageHdf5Root(QByteArray bytes)
{
    if (bytes.size() < 48 || bytes.at(8) != 2)
        return QByteArray();
    quint64 root = 0;
    std::memcpy(&root, bytes.constData() + 36, 8);
    if (root + 4 > quint64(bytes.size()) || bytes.mid(int(root), 4) != "OHDR")
        return QByteArray();
    bytes[int(root)] = 'X';
    return bytes;
}

} // namespace

class TestCgnsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWithoutTheLibrary_data();
    void refusedWithoutTheLibrary();
    void damagedAdfFileNeverReachesTheLibraryHere();
    void damagedHdf5FilesHoldNothing();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestCgnsFile::initTestCase()
{
    installDataServices();
    QVERIFY(m_dir.isValid());
}

void TestCgnsFile::refusedWithoutTheLibrary_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << "empty" << "it is shorter than an ADF header";
    QTest::newRow("text") << "text" << "it starts with neither an HDF5 signature nor an ADF header";
    QTest::newRow("a folder") << "folder" << "it is a folder";
    QTest::newRow("missing file") << "missing" << "it cannot be read: No such file or directory";
    QTest::newRow("ADF header cut short") << "adf-cut" << "it is shorter than an ADF header";
    QTest::newRow("ADF header without its AdF3 tag") << "adf-tag" << "its ADF header is damaged (a tag is missing)";
    QTest::newRow("ADF header with an unknown number format")
        << "adf-format" << "its ADF header names an unknown number format";
    QTest::newRow("ADF root pointer past the end") << "adf-root" << "its ADF root node is damaged or lies outside";
    QTest::newRow("HDF5 signature before garbage") << "hdf5-garbage" << "HDF5 cannot open the file";
    QTest::newRow("HDF5 root group header damaged") << "hdf5-root" << "not a CGNS file: ";
}

void TestCgnsFile::refusedWithoutTheLibrary()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("refused-") + kind);
    const QString adf = path(QStringLiteral("refused-source.adf"));
    const QString hdf5 = path(QStringLiteral("refused-source.hdf5"));
    QVERIFY(writeTwoZones(adf, true));
    QVERIFY(writeTwoZones(hdf5, false));
    const QByteArray adfBytes = readFile(adf);
    QByteArray bytes;
    if (kind == QLatin1String("text")) {
        bytes = QByteArray("1 2 3\n4 5 6\n").repeated(40);
    } else if (kind == QLatin1String("adf-cut")) {
        bytes = adfBytes.left(120);
    } else if (kind == QLatin1String("adf-tag")) {
        bytes = adfBytes;
        bytes.replace(102, 4, "AdFx");
    } else if (kind == QLatin1String("adf-format")) {
        bytes = adfBytes;
        bytes[100] = 'Q';
    } else if (kind == QLatin1String("adf-root")) {
        bytes = adfBytes;
        bytes.replace(134, 8, "00FFFFFF");
    } else if (kind == QLatin1String("hdf5-garbage")) {
        bytes = readFile(hdf5).left(8) + QByteArray(4000, '\x5a');
    } else if (kind == QLatin1String("hdf5-root")) {
        bytes = damageHdf5Root(readFile(hdf5));
        QVERIFY(!bytes.isEmpty());
    }
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("refused-folder")));
    else if (kind != QLatin1String("missing"))
        QVERIFY(writeFile(file, bytes));

    forgetAll();
    const int descriptors = openDescriptors();
    const long long opens = CCgnsFile::libraryOpens();
    CCgnsFile handle;
    QVERIFY(!handle.open(file));
    QVERIFY2(handle.error().startsWith(QLatin1String("not a CGNS file: ")), qPrintable(handle.error()));
    QVERIFY2(handle.error().contains(reason), qPrintable(handle.error()));
    QCOMPARE(CCgnsFileCheck::inspect(file) == CCgnsFileCheck::STORAGE_NONE, !kind.startsWith(QLatin1String("hdf5")));
    QVERIFY(!IsCGNSFile(file) || kind.startsWith(QLatin1String("hdf5")));
    const int type = int(CGridIO::getFileType(file, true, true));
    QVERIFY(type != 42 && type != 46);
    QCOMPARE(CCgnsFile::libraryOpens(), opens);
    QCOMPARE(openDescriptors(), descriptors);

    // The sources themselves pass.
    QCOMPARE(CCgnsFileCheck::inspect(adf), CCgnsFileCheck::STORAGE_ADF);
    QCOMPARE(CCgnsFileCheck::inspect(hdf5), CCgnsFileCheck::STORAGE_HDF5);
}

void TestCgnsFile::damagedAdfFileNeverReachesTheLibraryHere()
{
    const QString valid = path(QStringLiteral("valid.adf"));
    const QString damaged = path(QStringLiteral("damaged.adf"));
    QVERIFY(writeTwoZones(valid, true));
    QCOMPARE(CCgnsFileCheck::inspect(valid), CCgnsFileCheck::STORAGE_ADF);
    const QVector<DVector3D> before = zoneOnePoints(valid);
    QCOMPARE(before.size(), 24);
    // The entry of zone 1's field in its flow solution's table: the library
    // reads the header, the base and the zone's own nodes, then fails.
    const QByteArray bytes = damageChildEntry(readFile(valid), "Density");
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(damaged, bytes));
    QCOMPARE(CCgnsFileCheck::inspect(damaged), CCgnsFileCheck::STORAGE_ADF);

    const int descriptors = openDescriptors();
    QVERIFY(descriptors > 0);

    // One detection and one load: the check program opens the file once (its
    // verdict is kept), the library in this process never; the raw tree the
    // check read still shows a structured zone, and the load reports the
    // library's reason.
    forgetAll();
    long long opens = CCgnsFile::libraryOpens();
    const long long checks = CCgnsCheck::runs();
    QCOMPARE(int(CGridIO::getFileType(damaged, true, true)), 42);
    QCOMPARE(detectAndLoad(damaged), 3);
    CCgnsFile handle;
    QVERIFY(!handle.open(damaged));
    QVERIFY2(handle.error().contains(QLatin1String("ASCII-HEX")), qPrintable(handle.error()));
    QCOMPARE(CCgnsCheck::runs() - checks, 1LL);
    QCOMPARE(CCgnsFile::libraryOpens() - opens, 0LL);
    QCOMPARE(openDescriptors(), descriptors);

    // Checked afresh each time: no check leaves anything open.
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < 50; ++n) {
        forgetAll();
        if (detectAndLoad(damaged) != 3)
            QFAIL(qPrintable(QStringLiteral("repetition %1 did not fail to load").arg(n)));
    }
    qInfo("50 checks, detections and loads of the damaged file: %lld ms", clock.elapsed());
    QCOMPARE(CCgnsFile::libraryOpens() - opens, 0LL);
    QCOMPARE(openDescriptors(), descriptors);

    forgetAll();
    QCOMPARE(int(CGridIO::getFileType(valid, true, true)), 42);
    QCOMPARE(zoneOnePoints(valid), before);
    QCOMPARE(openDescriptors(), descriptors);
}

void TestCgnsFile::damagedHdf5FilesHoldNothing()
{
    const QString valid = path(QStringLiteral("valid.hdf5"));
    const QString damaged = path(QStringLiteral("damaged.hdf5"));
    QVERIFY(writeTwoZones(valid, false));
    const QVector<DVector3D> before = zoneOnePoints(valid);
    QCOMPARE(before.size(), 24);
    const QByteArray bytes = readFile(valid);
    const int descriptors = openDescriptors();

    // Single bytes changed over the superblock and the first object headers:
    // whatever the library makes of them, nothing stays open.
    for (int at = 0; at < 1024 && at < bytes.size(); at += 7) {
        QByteArray copy = bytes;
        copy[at] = char(copy[at] ^ 0x5a);
        QVERIFY(writeFile(damaged, copy));
        forgetAll();
        detectAndLoad(damaged);
        QVERIFY2(openDescriptors() == descriptors, qPrintable(QStringLiteral("byte %1").arg(at)));
    }

    // A zone size of 0: the library reads the file and refuses it, in its
    // check each time, and nothing stays open here.
    QVERIFY(writeFile(damaged, bytes));
    QVERIFY(cgnsfixtures::patchZoneSize(damaged, "Base", "Zone1", 0, 0));
    for (int n = 0; n < 20; ++n) {
        forgetAll();
        if (detectAndLoad(damaged) != 3)
            QFAIL(qPrintable(QStringLiteral("repetition %1 did not fail to load").arg(n)));
    }
    QCOMPARE(openDescriptors(), descriptors);

    forgetAll();
    QCOMPARE(zoneOnePoints(valid), before);
    QCOMPARE(openDescriptors(), descriptors);
}

} // namespace tst_cgnsfile

using tst_cgnsfile::TestCgnsFile;

QTEST_GUILESS_MAIN(TestCgnsFile)
#include "tst_cgnsfile.moc"
