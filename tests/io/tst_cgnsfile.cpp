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
#include "io/solutionio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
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

// Files refused without the library here: those that announce a CGNS file
// (their first bytes, also damaged ones, or their name) are told as damaged
// or cut short, in one reason that the file's open, its detection and the
// refusals of the grid and solution readers all give; any other is "not a
// CGNS file".
void TestCgnsFile::refusedWithoutTheLibrary_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << "empty" << "empty" << false << "not a CGNS file: the file is empty";
    QTest::newRow("empty file named .cgns") << "empty" << "empty.cgns" << true << "the file is empty";
    QTest::newRow("text") << "text" << "text" << false
                          << "not a CGNS file: it starts with neither an HDF5 signature nor an ADF header";
    QTest::newRow("text named .adf") << "text" << "text.ADF" << true
                                     << "it starts with neither an HDF5 signature nor an ADF header";
    QTest::newRow("a folder") << "folder" << "folder.cgns" << false << "not a CGNS file: it is a folder";
    QTest::newRow("missing file") << "missing" << "missing.cgns" << false
                                  << "not a CGNS file: it cannot be read: No such file or directory";
    QTest::newRow("ADF header cut short") << "adf-cut" << "adf-cut" << true << "it is shorter than an ADF header";
    QTest::newRow("ADF file cut short") << "adf-short" << "adf-short" << true
                                        << "the file is cut short: it holds %1 bytes where its ADF header "
                                           "describes a file of %2 bytes";
    QTest::newRow("ADF header without its AdF3 tag")
        << "adf-tag" << "adf-tag" << true << "its ADF header is damaged (a tag is missing)";
    QTest::newRow("ADF header with bytes put into its what string")
        << "adf-inserted" << "adf-inserted" << true << "its ADF header is damaged (a tag is missing)";
    QTest::newRow("ADF header a byte short, its what string changed")
        << "adf-shifted" << "adf-shifted" << true << "its ADF header is damaged (a tag is missing)";
    QTest::newRow("ADF header with an unknown number format")
        << "adf-format" << "adf-format" << true << "its ADF header names an unknown number format";
    QTest::newRow("ADF root pointer past the end")
        << "adf-root" << "adf-root" << true << "its ADF root node is damaged or lies outside the file";
    QTest::newRow("HDF5 file cut short") << "hdf5-short" << "hdf5-short" << true
                                         << "the file is cut short: it holds %1 bytes where its HDF5 superblock "
                                            "describes a file of %2 bytes";
    QTest::newRow("HDF5 signature damaged") << "hdf5-signature" << "hdf5-signature" << true
                                            << "its HDF5 signature is damaged";
    QTest::newRow("HDF5 signature before garbage")
        << "hdf5-garbage" << "hdf5-garbage" << true
        << "the file is damaged, or another program is writing it: HDF5 cannot open it";
    QTest::newRow("HDF5 root group header damaged")
        << "hdf5-root" << "hdf5-root" << true << "the file is damaged: HDF5 cannot read its root group";
}

void TestCgnsFile::refusedWithoutTheLibrary()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, announced);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("refused-") + name);
    const QString adf = path(QStringLiteral("refused-source.adf"));
    const QString hdf5 = path(QStringLiteral("refused-source.hdf5"));
    QVERIFY(writeTwoZones(adf, true));
    QVERIFY(writeTwoZones(hdf5, false));
    const QByteArray adfBytes = readFile(adf);
    const QByteArray hdf5Bytes = readFile(hdf5);
    QByteArray bytes;
    if (kind == QLatin1String("text")) {
        bytes = QByteArray("1 2 3\n4 5 6\n").repeated(40);
    } else if (kind == QLatin1String("adf-cut")) {
        bytes = adfBytes.left(120);
    } else if (kind == QLatin1String("adf-short")) {
        // Cut inside the last node the writer put down: the header says where
        // the file ends, at most the writer's last block.
        bytes = adfBytes.left(adfBytes.size() - 4096 - 100);
    } else if (kind == QLatin1String("adf-tag")) {
        bytes = adfBytes;
        bytes.replace(102, 4, "AdFx");
    } else if (kind == QLatin1String("adf-inserted")) {
        // As fuzzing left some: "@(#)ADF Dat.HDFabase Version ...".
        bytes = adfBytes;
        QVERIFY(bytes.mid(4, 7) == "ADF Dat");
        bytes.insert(11, ".HDF");
    } else if (kind == QLatin1String("adf-shifted")) {
        // "... Versioo ..." and a byte gone after it.
        bytes = adfBytes;
        QVERIFY(bytes.mid(17, 7) == "Version");
        bytes[23] = 'o';
        bytes.remove(24, 1);
    } else if (kind == QLatin1String("adf-format")) {
        bytes = adfBytes;
        bytes[100] = 'Q';
    } else if (kind == QLatin1String("adf-root")) {
        bytes = adfBytes;
        bytes.replace(134, 8, "00FFFFFF");
    } else if (kind == QLatin1String("hdf5-short")) {
        // cgnslib's HDF5 files end where their superblock says.
        bytes = hdf5Bytes.left(hdf5Bytes.size() * 2 / 3);
        reason = QString(reason).arg(bytes.size()).arg(hdf5Bytes.size());
    } else if (kind == QLatin1String("hdf5-signature")) {
        bytes = hdf5Bytes;
        bytes[3] = 'G';
    } else if (kind == QLatin1String("hdf5-garbage")) {
        bytes = hdf5Bytes.left(8) + QByteArray(4000, '\x5a');
    } else if (kind == QLatin1String("hdf5-root")) {
        bytes = damageHdf5Root(hdf5Bytes);
        QVERIFY(!bytes.isEmpty());
    }
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("refused-") + name));
    else if (kind != QLatin1String("missing"))
        QVERIFY(writeFile(file, bytes));

    forgetAll();
    const int descriptors = openDescriptors();
    const long long opens = CCgnsFile::libraryOpens();
    CCgnsFile handle;
    QVERIFY(!handle.open(file));
    if (kind == QLatin1String("adf-short")) {
        // Where the header puts the end: past the cut, within the writer's
        // last block.
        const QRegularExpression said(QStringLiteral("^the file is cut short: it holds %1 bytes where its ADF header "
                                                     "describes a file of (\\d+) bytes$")
                                          .arg(bytes.size()));
        const QRegularExpressionMatch match = said.match(handle.error());
        QVERIFY2(match.hasMatch(), qPrintable(handle.error()));
        const long long needs = match.captured(1).toLongLong();
        QVERIFY(needs > bytes.size() && needs <= adfBytes.size());
        reason = handle.error();
    }
    QCOMPARE(handle.error(), reason);
    QCOMPARE(handle.refusedAsCgns(), announced);
    QCOMPARE(CCgnsFileCheck::announcesCgns(file), announced);
    QCOMPARE(CCgnsFileCheck::inspect(file) == CCgnsFileCheck::STORAGE_NONE, !kind.startsWith(QLatin1String("hdf5-"))
                                                                                 || kind == QLatin1String("hdf5-short")
                                                                                 || kind == QLatin1String("hdf5-signature"));
    QVERIFY(!IsCGNSFile(file));
    // One reason wherever the file is met; never a type, never read as a
    // Plot3D file.
    QCOMPARE(int(CGridIO::getFileType(file, true, true)), 0);
    QCOMPARE(int(CSolutionIO::getFileType(file)), 0);
    if (announced) {
        QCOMPARE(CGridIO::cgnsRefusal(file), reason);
        QCOMPARE(CCgnsFile::refusal(file), reason);
        CFileRefusal::Kind_e gridKind = CFileRefusal::KIND_PLOT3D_GRID;
        QCOMPARE(CGridIO::refusalReason(file, &gridKind), kind == QLatin1String("empty") ? CFileRefusal::empty() : reason);
        CFileRefusal::Kind_e solutionKind = CFileRefusal::KIND_PLOT3D_Q;
        QCOMPARE(CSolutionIO::refusalReason(file, CFileRefusal::KIND_PLOT3D_Q, &solutionKind),
                 kind == QLatin1String("empty") ? CFileRefusal::empty() : reason);
        if (kind != QLatin1String("empty")) {
            QCOMPARE(int(gridKind), int(CFileRefusal::KIND_CGNS));
            QCOMPARE(int(solutionKind), int(CFileRefusal::KIND_CGNS));
        }
    } else {
        QCOMPARE(CGridIO::cgnsRefusal(file), QString());
    }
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
    // verdict is kept), the library in this process never; the file has no
    // type, and the open, the load and the grid refusal give the library's
    // reason after the damage.
    forgetAll();
    long long opens = CCgnsFile::libraryOpens();
    const long long checks = CCgnsCheck::runs();
    QCOMPARE(int(CGridIO::getFileType(damaged, true, true)), 0);
    QCOMPARE(detectAndLoad(damaged), 3);
    CCgnsFile handle;
    QVERIFY(!handle.open(damaged));
    QVERIFY2(handle.error().startsWith(QLatin1String("the file is damaged: the CGNS library stops reading it with \""))
                 && handle.error().contains(QLatin1String("ASCII-HEX")),
             qPrintable(handle.error()));
    QCOMPARE(CGridIO::refusalReason(damaged), handle.error());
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
