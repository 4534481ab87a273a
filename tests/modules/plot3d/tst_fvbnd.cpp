// FieldView boundary files: reading headers, names and patch lines of every
// version, completing patches from block sizes, and finding boundary files
// next to a grid file.
#include "modules/plot3d/fvbndparser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Creates the folder of the path first, so a test can name a file several levels deep in an empty
// temporary folder. A folder that could not be made shows up as a failed open. The result is true
// when the write took as many bytes as the text has; the file closes on return, before a parser
// opens it.
bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Sets a file's modification time with touch -d, as a user's tools would.
bool touch(const QString& path, const QString& when)
{
    // Runs the external program and waits for it. A touch that cannot be started, or that rejects
    // the date, gives a value other than 0 and so false, which stops the calling test at its
    // QVERIFY.
    return QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), when, path}) == 0;
}

// One patch as a compact text: "type grid name [iMin..iMax] [jMin..jMax]
// [kMin..kMax] last=IJK flip orientation".
QString describe(const SFvbndPatch& p)
{
    return QStringLiteral("%1 %2 '%3' [%4..%5] [%6..%7] [%8..%9] last=%10%11%12 flip=%13 o=%14")
        .arg(p.typeIndex).arg(p.grid).arg(p.name)
        .arg(p.iMin).arg(p.iMax).arg(p.jMin).arg(p.jMax).arg(p.kMin).arg(p.kMax)
        .arg(int(p.iMaxIsLast)).arg(int(p.jMaxIsLast)).arg(int(p.kMaxIsLast))
        .arg(int(p.flip)).arg(p.orientation);
}

}   // namespace

// Each slot with a _data partner runs once per row of it. The parsing slots write their text to a
// fresh temporary folder and read it back through CFvbndParser::parse, so they cover opening the
// file as well as reading its lines. Only resolve() goes on to resolveDimensions; the patch record
// and file name tests need no file at all.
class TestFvbnd : public QObject
{
    Q_OBJECT

private slots:
    void parseFile_data();
    void parseFile();
    void missingFile();
    void resolve_data();
    void resolve();
    void patchRecordFaces_data();
    void patchRecordFaces();
    void fileNames_data();
    void fileNames();
    void companionSearch();
    void parserIsReused();
};

// Each row holds a whole file and everything parse() should leave behind. "ok" tells whether the
// header was accepted: a patch line that cannot be read is dropped without an error, so such a row
// still expects true and just lists fewer patches. Rows that fail expect version 0.0 and empty
// lists.
void TestFvbnd::parseFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("patches");

    QTest::newRow("comments and blank lines only")
        << QByteArray("## nothing here\n\n   \n## more\n") << false << "Empty FVBND file" << "0.0"
        << QStringList() << QStringList();
    QTest::newRow("empty file") << QByteArray() << false << "Empty FVBND file" << "0.0" << QStringList()
                                << QStringList();
    QTest::newRow("first line not the header")
        << QByteArray("BOUNDARIES\nFVBND 1 4\n") << false << "Missing FVBND header token" << "0.0"
        << QStringList() << QStringList();
    // The major number 1 is readable here, yet 0.0 is expected: a version read only by half must
    // not stay in the parser.
    QTest::newRow("bad minor version") << QByteArray("FVBND 1 x\n") << false << "Invalid FVBND version" << "0.0"
                                       << QStringList() << QStringList();
    QTest::newRow("bad major version") << QByteArray("FVBND one 4\n") << false << "Invalid FVBND version"
                                       << "0.0" << QStringList() << QStringList();
    // The length 14 is given because the first byte is zero. Without it the array would end there,
    // and the row would repeat the empty file case.
    QTest::newRow("binary garbage")
        << QByteArray("\x00\x01\xff\xfe garbage\n\x7f", 14) << false << "Missing FVBND header token" << "0.0"
        << QStringList() << QStringList();

    // Without a version the patch lines follow the older layout, where token 9 is the orientation.
    // "-2 T" gives o=-1, as only the sign is kept, and the T after it is ignored; "T -2" has no
    // integer at token 9 and is dropped; "7" gives o=1. Three lines therefore leave two patches.
    QTest::newRow("header alone, layout before 1.4")
        << QByteArray("FVBND\nWall\nBoundaries\n1 1 1 1 1 $ 1 $ -2 T\n1 1 1 1 1 $ 1 $ T -2\n1 1 1 1 1 $ 1 $ 7\n") << true << ""
        << "0.0" << QStringList{"Wall"}
        << QStringList{"1 1 'Wall' [1..1] [1..-1] [1..-1] last=011 flip=0 o=-1",
                       "1 1 'Wall' [1..1] [1..-1] [1..-1] last=011 flip=0 o=1"};
    // A header needs both numbers for a version: the lone 1 is neither stored nor an error. The
    // row also has the header word and the section word in lower case.
    QTest::newRow("header with two tokens reads no version")
        << QByteArray("fvbnd 1\nboundaries\n") << true << "" << "0.0" << QStringList() << QStringList();

    // Of the 17 lines after the section word 9 survive, in file order. Runs of blanks in a name
    // shrink to one. For the flip, "t", "TRUE" and "1" count as true, while "yes" counts as false
    // without dropping the line. Orientation -3 becomes -1, and 0 becomes 1. A boundary number
    // outside the names keeps its patch with an empty name, whereas a bad block, range or
    // orientation drops the line.
    QTest::newRow("version 1.4 patch lines")
        << QByteArray("FvBnD 1 4\n"
                      "Inflow    Left\n"
                      "  Outflow\n"
                      "bOuNdArIeS\n"
                      "1 1 1 1 1 $ 1 $ t 1\n"
                      "2 2 $ 4 1 4 1 4 F 1\n"          // "$" as I minimum
                      "2 2 9 $ 1 4 1 4 yes 1\n"
                      "2 2 9 $ 1 4 1 4 TRUE -3\n"
                      "2 2 9 $ 1 4 1 4 1 0\n"
                      "2 2 9 $ 1 4 1 4 5\n"           // nine tokens: token 9 is the orientation
                      "1 1 1 1 1 4 1\n"               // seven tokens
                      "0 1 1 1 1 4 1 4\n"             // boundary number 0
                      "3 1 1 1 1 4 1 4\n"             // above the names
                      "1 x 1 1 1 4 1 4\n"             // block not an integer
                      "1 1 1 1 $ 4 1 4\n"             // "$" as J minimum
                      "1 1 1 1 1 4 $ 4\n"             // "$" as K minimum
                      "1 1 1 1 1 q 1 4\n"             // J maximum neither integer nor "$"
                      "1 1 1 1 1 4 1 4 T x\n"         // orientation not an integer
                      "1 1 1 1 1 4 1 4 ## 1 $ 1 $\n"  // comment after the patch
                      "## 1 1 1 1 1 4 1 4\n"
                      "2 3 1 $ 1 $ 5 5 T 1 extra tokens\n")
        << true << "" << "1.4" << QStringList{"Inflow Left", "Outflow"}
        << QStringList{"1 1 'Inflow Left' [1..1] [1..-1] [1..-1] last=011 flip=1 o=1",
                       "2 2 'Outflow' [9..-1] [1..4] [1..4] last=100 flip=0 o=1",
                       "2 2 'Outflow' [9..-1] [1..4] [1..4] last=100 flip=1 o=-1",
                       "2 2 'Outflow' [9..-1] [1..4] [1..4] last=100 flip=1 o=1",
                       "2 2 'Outflow' [9..-1] [1..4] [1..4] last=100 flip=0 o=1",
                       "0 1 '' [1..1] [1..4] [1..4] last=000 flip=0 o=1",
                       "3 1 '' [1..1] [1..4] [1..4] last=000 flip=0 o=1",
                       "1 1 'Inflow Left' [1..1] [1..4] [1..4] last=000 flip=0 o=1",
                       "2 3 'Outflow' [1..-1] [1..-1] [5..5] last=110 flip=1 o=1"};
    // The minor number 0 is below 4, so a check of the minor number alone would choose the older
    // layout, take T for the orientation and lose the patch.
    QTest::newRow("version 2.0 counts as 1.4 or later")
        << QByteArray("FVBND 2 0\nA\nBOUNDARIES\n1 1 1 1 1 2 1 2 T -1\n") << true << "" << "2.0"
        << QStringList{"A"} << QStringList{"1 1 'A' [1..1] [1..2] [1..2] last=000 flip=1 o=-1"};
    // The same two tail orders as in the header-only row, now with a version that was read: "-4 T"
    // keeps its patch with flip=0, and "T -1" is dropped.
    QTest::newRow("version 1.3 takes token 9 as orientation")
        << QByteArray("FVBND 1 3\nA\nBOUNDARIES\n1 1 1 1 1 2 1 2 -4 T\n1 1 1 1 1 2 1 2 T -1\n") << true << ""
        << "1.3" << QStringList{"A"} << QStringList{"1 1 'A' [1..1] [1..2] [1..2] last=000 flip=0 o=-1"};
    // Until the section word appears each line is a name, so the patch line ends up in the name
    // list and the parse still succeeds.
    QTest::newRow("names without a section line")
        << QByteArray("FVBND 1 4\nA\n1 1 1 1 1 2 1 2\n") << true << "" << "1.4"
        << QStringList{"A", "1 1 1 1 1 2 1 2"} << QStringList();
}

// The path is compared for failing rows too, so parse() has to store it before it can give up.
void TestFvbnd::parseFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QString, version);
    QFETCH(QStringList, names);
    QFETCH(QStringList, patches);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.fvbnd"));
    QVERIFY(writeText(path, text));
    CFvbndParser parser;
    QCOMPARE(parser.parse(path), ok);
    QCOMPARE(parser.errorMessage, error);
    QCOMPARE(parser.path, path);
    QCOMPARE(QStringLiteral("%1.%2").arg(parser.versionMajor).arg(parser.versionMinor), version);
    QCOMPARE(parser.boundaryNames, names);
    QStringList got;
    // Parsing alone must leave every patch unresolved, with no condition name or type and marked
    // as a wall. Block sizes are not known at this point, so a "$" maximum is still -1.
    for (const SFvbndPatch& p : parser.patches) {
        got.append(describe(p));
        QVERIFY(!p.resolved);
        QVERIFY(p.bcName.isEmpty() && p.bcType.isEmpty() && p.isWall);
    }
    QCOMPARE(got, patches);
}

void TestFvbnd::missingFile()
{
    QTemporaryDir dir;
    CFvbndParser parser;
    const QString missing = dir.filePath(QStringLiteral("none.fvbnd"));
    QVERIFY(!parser.parse(missing));
    QCOMPARE(parser.errorMessage, QStringLiteral("File does not exist: %1").arg(missing));

    // Permission bits do not stop root, so the open would succeed and this check would fail when
    // the tests run as root, as they may in a container.
    if (geteuid() != 0) {   // root opens anything
        const QString locked = dir.filePath(QStringLiteral("locked.fvbnd"));
        QVERIFY(writeText(locked, "FVBND 1 4\n"));
        QFile::setPermissions(locked, QFileDevice::Permissions());
        QVERIFY(!parser.parse(locked));
        QCOMPARE(parser.errorMessage, QStringLiteral("Cannot open file: %1").arg(locked));
    }
    // A folder cannot be read as a file.
    QVERIFY(!parser.parse(dir.path()));
    // The folder does exist, so it passes the existence check and has to be caught by the open,
    // hence the other message.
    QCOMPARE(parser.errorMessage, QStringLiteral("Cannot open file: %1").arg(dir.path()));
}

// Indices count from 1 and go up to the block's point count. In the rows with "resolved" false the
// face is FACE_IMIN merely because that is the value a patch starts with; it says nothing about
// the patch, so look at "resolved" first.
void TestFvbnd::resolve_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("range");   // after resolving

    // Block 1 is 9 x 5 x 3 points, block 2 is 4 x 6 x 2; block 3 is unknown.
    QTest::newRow("I min face") << QByteArray("1 1 1 1 1 $ 1 $") << true << int(FACE_IMIN) << "1 1 1 5 1 3";
    QTest::newRow("I max face by $") << QByteArray("1 2 4 $ 1 $ 1 $") << true << int(FACE_IMAX)
                                     << "4 4 1 6 1 2";
    QTest::newRow("\"$\" I max becomes the block's I size")
        << QByteArray("1 2 1 $ 3 3 1 2") << true << int(FACE_JMAX) << "1 4 3 3 1 2";
    QTest::newRow("inner I index counts as maximum") << QByteArray("1 1 5 5 1 5 1 3") << true << int(FACE_IMAX)
                                                     << "5 5 1 5 1 3";
    QTest::newRow("J min face") << QByteArray("1 1 1 9 1 1 1 3") << true << int(FACE_JMIN) << "1 9 1 1 1 3";
    QTest::newRow("K max face") << QByteArray("1 1 1 9 1 5 3 $") << true << int(FACE_KMAX) << "1 9 1 5 3 3";
    QTest::newRow("K min face") << QByteArray("1 2 1 4 1 6 1 1") << true << int(FACE_KMIN) << "1 4 1 6 1 1";
    QTest::newRow("I and J single: I face") << QByteArray("1 1 9 9 5 5 1 3") << true << int(FACE_IMAX)
                                            << "9 9 5 5 1 3";
    QTest::newRow("no single index") << QByteArray("1 1 1 9 1 5 1 3") << false << int(FACE_IMIN)
                                     << "1 9 1 5 1 3";
    // Block 3 has no size to put in place of "$", so the maximum stays -1 and the patch is left as
    // it was read.
    QTest::newRow("unknown block keeps -1") << QByteArray("1 3 1 $ 1 1 1 1") << false << int(FACE_IMIN)
                                            << "1 -1 1 1 1 1";
    QTest::newRow("block 0") << QByteArray("1 0 1 1 1 2 1 2") << false << int(FACE_IMIN) << "1 1 1 2 1 2";
    QTest::newRow("I past the block") << QByteArray("1 1 10 10 1 5 1 3") << false << int(FACE_IMIN)
                                      << "10 10 1 5 1 3";
    QTest::newRow("J range past the block") << QByteArray("1 1 1 1 1 6 1 3") << false << int(FACE_IMIN)
                                            << "1 1 1 6 1 3";
    QTest::newRow("index 0") << QByteArray("1 1 0 0 1 5 1 3") << false << int(FACE_IMIN) << "0 0 1 5 1 3";
    QTest::newRow("negative index") << QByteArray("1 2 1 4 -1 -1 1 2") << false << int(FACE_IMIN)
                                    << "1 4 -1 -1 1 2";
}

void TestFvbnd::resolve()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, resolved);
    QFETCH(int, face);
    QFETCH(QString, range);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.fvbnd"));
    QVERIFY(writeText(path, "FVBND 1 4\nWall\nBOUNDARIES\n" + line + "\n"));
    CFvbndParser parser;
    // The parse has to accept even the rows with index 0, index -1 or an unknown block. Ranges are
    // judged later, in resolveDimensions, not while reading.
    QVERIFY(parser.parse(path));
    QCOMPARE(parser.patches.size(), 1);
    // The sizes are keyed from 0 while the file numbers its blocks from 1: block 1 in a line looks
    // up key 0, which is 9 x 5 x 3.
    parser.resolveDimensions({{0, IVector3D(9, 5, 3)}, {1, IVector3D(4, 6, 2)}});
    const SFvbndPatch& p = parser.patches.first();
    QCOMPARE(p.resolved, resolved);
    QCOMPARE(p.face, face);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(p.iMin).arg(p.iMax).arg(p.jMin).arg(p.jMax).arg(p.kMin).arg(p.kMax),
             range);
}

void TestFvbnd::patchRecordFaces_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("direction");
    QTest::addColumn<long long>("value");
    QTest::newRow("I min") << int(FACE_IMIN) << int(DIRECTION_I) << 2LL;
    QTest::newRow("I max") << int(FACE_IMAX) << int(DIRECTION_I) << 2LL;
    QTest::newRow("J min") << int(FACE_JMIN) << int(DIRECTION_J) << 3LL;
    QTest::newRow("J max") << int(FACE_JMAX) << int(DIRECTION_J) << 3LL;
    QTest::newRow("K min") << int(FACE_KMIN) << int(DIRECTION_K) << 4LL;
    QTest::newRow("K max") << int(FACE_KMAX) << int(DIRECTION_K) << 4LL;
    QTest::newRow("out of range face") << 7 << int(DIRECTION_I) << 1LL;
    QTest::newRow("negative face") << -1 << int(DIRECTION_I) << 1LL;
}

void TestFvbnd::patchRecordFaces()
{
    QFETCH(int, face);
    QFETCH(int, direction);
    QFETCH(long long, value);
    SFvbndPatch patch;
    // Three different minima let a mix-up of axes show. The maxima are not set, so the maximum
    // faces also expect the minimum of their axis; on a face with a single index both are equal.
    patch.iMin = 2;
    patch.jMin = 3;
    patch.kMin = 4;
    patch.face = face;
    QCOMPARE(int(patch.faceDirection()), direction);
    QCOMPARE(patch.faceConstantValue(), value);
}

// Only the last extension decides, whatever its case, and the dot is required: "fvbnd" fails while
// ".fvbnd" passes.
void TestFvbnd::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("boundary");
    QTest::newRow("lower case") << "wing.fvbnd" << true;
    QTest::newRow("upper case") << "WING.FVBND" << true;
    QTest::newRow("mixed case, dotted base") << "wing.v2.FvBnd" << true;
    QTest::newRow("further extension") << "wing.fvbnd.bak" << false;
    QTest::newRow("no extension") << "fvbnd" << false;
    QTest::newRow("other extension") << "wing.x" << false;
    QTest::newRow("extension alone") << ".fvbnd" << true;
}

void TestFvbnd::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, boundary);
    QCOMPARE(CFvbndParser::isFvbndFileName(name), boundary);
}

void TestFvbnd::companionSearch()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString grid = root + QStringLiteral("/case/wing.x");
    QVERIFY(writeText(grid, "grid"));
    QCOMPARE(CFvbndParser::findLatestCompanionFile(grid), QString());
    QVERIFY(CFvbndParser::findCompanionFiles(grid).isEmpty());
    // A folder that does not exist gives an empty string, just like a folder without boundary
    // files.
    QCOMPARE(CFvbndParser::findLatestCompanionFile(root + QStringLiteral("/missing/wing.x")), QString());

    // Above the grid's folder: never found.
    QVERIFY(writeText(root + QStringLiteral("/outside.fvbnd"), "FVBND\n"));
    // Three of these five count: one beside the grid and two below it at different depths. The
    // other two are decoys, a name that goes on after the extension and a folder that is itself
    // named like a boundary file.
    const QString older = root + QStringLiteral("/case/other.fvbnd");
    const QString nested = root + QStringLiteral("/case/sub/deeper/Wing.FVBND");
    const QString equalA = root + QStringLiteral("/case/sub/a.fvbnd");
    const QString notBoundary = root + QStringLiteral("/case/sub/b.fvbnd.bak");
    const QString folderLike = root + QStringLiteral("/case/folder.fvbnd/inner.txt");
    for (const QString& f : {older, nested, equalA, notBoundary, folderLike})
        QVERIFY(writeText(f, "FVBND\n"));
    QVERIFY(touch(older, QStringLiteral("2020-01-01 10:00:00")));
    QVERIFY(touch(nested, QStringLiteral("2021-06-01 10:00:00")));
    QVERIFY(touch(equalA, QStringLiteral("2021-06-01 10:00:00")));
    // The decoy gets the newest time of all, so a search that compared times without checking
    // names would return it.
    QVERIFY(touch(notBoundary, QStringLiteral("2030-01-01 10:00:00")));

    const QStringList all = CFvbndParser::findCompanionFiles(grid);
    QCOMPARE(all.size(), 3);
    // Named like the grid first (case-blind), then the others.
    QCOMPARE(all.first(), QFileInfo(nested).absoluteFilePath());
    QVERIFY(all.contains(QFileInfo(older).absoluteFilePath()));
    QVERIFY(all.contains(QFileInfo(equalA).absoluteFilePath()));

    // Equal times: the first met in the walk wins.
    const QString latest = CFvbndParser::findLatestCompanionFile(grid);
    // The order in which a folder is walked depends on the file system, so the expected winner
    // cannot be written down. The same kind of walk is repeated here and the first of the two
    // equally old files is taken.
    QStringList walk;
    QDirIterator it(root + QStringLiteral("/case"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f == nested || f == equalA)
            walk.append(QFileInfo(f).absoluteFilePath());
    }
    // Both files must have been met, otherwise first() would not show which one came earlier.
    QCOMPARE(walk.size(), 2);
    QCOMPARE(latest, walk.first());

    // A strictly newer file wins wherever it lies.
    QVERIFY(touch(older, QStringLiteral("2022-01-01 10:00:00")));
    // With the year 2022 this file passes the two from 2021 although its name differs from the
    // grid's. The name match orders the list of findCompanionFiles but does not outweigh a newer
    // time here.
    QCOMPARE(CFvbndParser::findLatestCompanionFile(grid), QFileInfo(older).absoluteFilePath());
}

// One parser reads a good file, a bad one and the good one again. The failed parse must clear
// names, patches and version, and the last one must clear the error and list A and B once, not
// twice.
void TestFvbnd::parserIsReused()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.fvbnd"));
    const QString second = dir.filePath(QStringLiteral("b.fvbnd"));
    QVERIFY(writeText(first, "FVBND 1 4\nA\nB\nBOUNDARIES\n1 1 1 1 1 $ 1 $\n2 1 $ 1 1 1 1 1\n"));
    QVERIFY(writeText(second, "FVBND 1 x\n"));
    CFvbndParser parser;
    QVERIFY(parser.parse(first));
    QCOMPARE(parser.patches.size(), 1);
    QVERIFY(!parser.parse(second));
    QVERIFY(parser.boundaryNames.isEmpty());
    QVERIFY(parser.patches.isEmpty());
    QCOMPARE(parser.versionMajor, 0LL);
    QVERIFY(parser.parse(first));
    QVERIFY(parser.errorMessage.isEmpty());
    QCOMPARE(parser.boundaryNames, (QStringList{"A", "B"}));
}

QTEST_MAIN(TestFvbnd)
#include "tst_fvbnd.moc"
