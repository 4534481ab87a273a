// The grid registry's per-file caches: what was learnt of a file (its type,
// block sizes, Plot3D layout, CGNS zone counts) served only while the file is
// the version it was learnt from, and the caches emptied together.
#include "model/gridmanager.h"
#include "model/flippedgrid.h"
#include "model/innergrid.h"
#include "model/simulationgrid.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// The registry tests build a CGridManager of their own on the stack, so nothing cached or filed by
// one of them reaches the next. A slot ending in _data fills a table, and Qt Test runs the slot of
// the same name once per row. The cache test stores values, changes the file as the row says and
// asks again; the zone test files two zones and reads back their views and their table; the merge
// test calls a static function and needs no registry.
class TestGridManager : public QObject
{
    Q_OBJECT

private slots:
    void cachesFollowTheFile_data();
    void cachesFollowTheFile();
    void classificationCachesClearTogether();
    void zoneRegistrationFilesTheZone_data();
    void zoneRegistrationFilesTheZone();
    void mergeTimeRange_data();
    void mergeTimeRange();
};

void TestGridManager::cachesFollowTheFile_data()
{
    // The column change names what happens to the file between storing and asking; served is what
    // the getters must then return.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("served");
    QTest::newRow("file unchanged") << "none" << true;
    QTest::newRow("file grew") << "append" << false;
    // Size and contents stay as they were and just the modification time moves, so a check of the
    // size alone would fail this row.
    QTest::newRow("file touched") << "touch" << false;
    QTest::newRow("file removed") << "remove" << false;
    // Another file of the same size and modification time moved over it.
    QTest::newRow("file replaced") << "replace" << false;
    // The file is left alone here. The miss has to come from the zone number being part of the
    // key.
    QTest::newRow("other zone asked") << "otherzone" << false;
}

void TestGridManager::cachesFollowTheFile()
{
    QFETCH(QString, change);
    QFETCH(bool, served);

    // Each row gets a fresh directory that is removed with its contents, so a file that one row
    // touched or replaced is not seen by another.
    QTemporaryDir dir;
    const QString path = dir.filePath("case.cgns");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("zone data");
    file.close();

    CGridManager manager;
    // The counts are stored for zone 2 while the file is in its first version. The first two
    // numbers after the path are the key; 1000, 800 and 3 must come back through the three output
    // arguments.
    manager.setCgnsZoneCounts(path, 1, 2, 1000, 800, 3);
    manager.setCachedFileType(path, FileType_e(5));
    manager.setCachedGridDimensions(path, {IVector3D(2, 3, 4)});
    SPlot3DFormat format;
    format.valid = 1;
    // A default format has an intSize of 4, so 8 shows later whether the stored value was really
    // copied out.
    format.intSize = 8;
    manager.setPlot3DFormat(path, format);

    int zone = 2;
    if (change == "append") {
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
        file.close();
    } else if (change == "touch") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Qt sets a file time on an open file only, and ReadWrite does not truncate. One minute
        // ahead is enough to show on file systems that keep coarse times.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
    } else if (change == "remove") {
        QVERIFY(QFile::remove(path));
    } else if (change == "replace") {
        const QString other = dir.filePath("other.cgns");
        QFile replacement(other);
        QVERIFY(replacement.open(QIODevice::WriteOnly));
        // Nine bytes, as many as "zone data", so that the size does not give the replacement away.
        replacement.write("ZONE DATA");
        replacement.close();
        // The file was closed after writing and is opened again here, so the data is on disk
        // before the time is set; a later flush would move the modification time again.
        QVERIFY(replacement.open(QIODevice::ReadWrite));
        QVERIFY(replacement.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
        replacement.close();
        // Secures the premise of the row: if the file system had rounded the copied time, the miss
        // would be due to the time and prove nothing about identity.
        QCOMPARE(QFileInfo(other).lastModified(), QFileInfo(path).lastModified());
        // The C call replaces an existing target, which QFile::rename refuses to do. With size and
        // time equal, something else of the file, such as its identity on disk, has to tell the
        // two apart.
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == "otherzone") {
        zone = 3;
    }

    // The value -7 is one no cache would hold. On a miss all three must still be -7, which shows
    // that the getter leaves its outputs alone.
    qint64 vertices = -7;
    qint64 cells = -7;
    int coordinates = -7;
    QCOMPARE(manager.getCgnsZoneCounts(path, 1, zone, vertices, cells, coordinates), served);
    if (served) {
        QCOMPARE(vertices, 1000LL);
        QCOMPARE(cells, 800LL);
        QCOMPARE(coordinates, 3);
    } else {
        QCOMPARE(vertices, -7LL);
        QCOMPARE(cells, -7LL);
        QCOMPARE(coordinates, -7);
    }
    // The other caches have no zone in their key and the file did not change, so they would still
    // answer and contradict served being false.
    if (change == "otherzone")
        return;
    // The caches keyed by the path alone follow the file alike.
    FileType_e type = FILETYPE_NONE;
    QVector<IVector3D> dims;
    SPlot3DFormat stored;
    QCOMPARE(manager.getCachedFileType(path, type), served);
    QCOMPARE(manager.getCachedGridDimensions(path, dims), served);
    QCOMPARE(manager.getPlot3DFormat(path, stored), served);
    // On a miss the outputs keep what they were initialised with: FILETYPE_NONE here and the
    // default intSize below.
    QCOMPARE(int(type), served ? 5 : int(FILETYPE_NONE));
    QCOMPARE(int(stored.intSize), served ? 8 : int(SPlot3DFormat().intSize));
    // A value learnt again of the file as it is now is kept; nothing is
    // kept for a file that is gone.
    QCOMPARE(manager.setPlot3DFormatIfAbsent(path, format), !served && change != "remove");
    // An unchanged file serves its first entry and a changed one the entry just stored; a removed
    // file has none.
    QCOMPARE(manager.getPlot3DFormat(path, stored), change != "remove");
}

void TestGridManager::classificationCachesClearTogether()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.x");
    QFile file(path);
    // An empty file will do, as the values are handed in and not read from it. It has to exist,
    // though, because nothing is kept for a file that is gone.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    CGridManager manager;
    manager.setCachedFileType(path, FileType_e(5));
    manager.setCachedGridDimensions(path, {IVector3D(2, 3, 4)});
    SPlot3DFormat format;
    format.valid = 1;
    QVERIFY(manager.setPlot3DFormatIfAbsent(path, format));
    // The second offer differs from the first in intSize alone, 8 against 4. Reading back 4 proves
    // that the first entry stayed and that the refusal was not just a return value.
    format.intSize = 8;
    QVERIFY(!manager.setPlot3DFormatIfAbsent(path, format));
    SPlot3DFormat stored;
    QVERIFY(manager.getPlot3DFormat(path, stored));
    QCOMPARE(int(stored.intSize), 4);
    manager.setCgnsZoneCounts(path, 1, 1, 8, 1, 3);

    manager.clearFileClassificationCaches();
    FileType_e type;
    QVector<IVector3D> dims;
    qint64 vertices, cells;
    int coordinates;
    QVERIFY(!manager.getCachedFileType(path, type));
    QVERIFY(!manager.getCachedGridDimensions(path, dims));
    QVERIFY(!manager.getPlot3DFormat(path, stored));
    QVERIFY(!manager.getCgnsZoneCounts(path, 1, 1, vertices, cells, coordinates));
}

void TestGridManager::zoneRegistrationFilesTheZone_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<double>("timeCode");
    // The values are written as qint64 and double because Qt Test requires the streamed type to
    // match the column's type exactly.
    QTest::newRow("first zone, static") << qint64(1) << -1.0;
    QTest::newRow("third zone at a time level") << qint64(3) << 2.5;
    // The addition binds tighter than the stream operator, so the value is 8589934597. Cut to 32
    // bits it would become 5, which the block index check would notice.
    QTest::newRow("zone number past 32 bits") << (qint64(1) << 33) + 5 << 0.0;
}

// Registering one zone of an unstructured file files a lazy grid under its
// simulation and item that remembers the zone in place of a block index;
// other zones of the same file stay separate grids.
void TestGridManager::zoneRegistrationFilesTheZone()
{
    QFETCH(qint64, zone);
    QFETCH(double, timeCode);

    // No file is at this path, so registration has to succeed without reading one.
    const QString path = QStringLiteral("/nonexistent/zones.cgns");
    CGridManager manager;
    const IVector3D one(1, 1, 1);
    // The zone is passed before and after the path, and the second grid differs in item and zone
    // while sharing simulation and file.
    const qint64 id = manager.addUnsGridWithZone(7, 11, zone, path, zone, one, one, timeCode);
    const qint64 other = manager.addUnsGridWithZone(7, 12, zone + 1, path, zone + 1, one, one, timeCode);
    QVERIFY(id >= 0);
    QVERIFY(other >= 0);
    QVERIFY(id != other);

    CFlippedGrid* view = manager.getFlippedGridView(id);
    QVERIFY(view);
    QCOMPARE(view->getBlockIndex(), zone);
    QCOMPARE(manager.getFlippedGridView(other)->getBlockIndex(), zone + 1);
    // Nobody has duplicated the grid yet, so its own view is the one use of the source.
    QCOMPARE(manager.getSourceUseCount(id), qint64(1));

    QVERIFY(manager.getSimulationGrid(7));
    QVERIFY(!manager.getSimulationGrid(8));
    QCOMPARE(view->getFileName(), path);
    IVector3D dimension, offset;
    // getGridSeries succeeds for an id under the item it was filed in. The crossed query below,
    // item 11 with the id from item 12, must fail.
    QVERIFY(manager.getSimulationGrid(7)->getGridSeries(11, id, dimension, offset));
    QVERIFY(manager.getSimulationGrid(7)->getGridSeries(12, other, dimension, offset));
    QVERIFY(!manager.getSimulationGrid(7)->getGridSeries(11, other, dimension, offset));
    // Just containment is checked. For the static row the time code is -1, which the range (-1,
    // -1) of an item without timed grids contains.
    const QPair<double, double> range = manager.getItemTimeRange(7, 11);
    QVERIFY(range.first <= timeCode && timeCode <= range.second);
}

using Range = QPair<double, double>;
// The alias is needed because the macro would take the comma in QPair<double, double> as an
// argument separator. The declaration has to come before the first addColumn<Range>.
Q_DECLARE_METATYPE(Range)

void TestGridManager::mergeTimeRange_data()
{
    QTest::addColumn<Range>("range");
    QTest::addColumn<Range>("other");
    QTest::addColumn<Range>("expected");
    QTest::newRow("empty range takes the other") << Range(-1, -1) << Range(2, 5) << Range(2, 5);
    QTest::newRow("empty other changes nothing") << Range(2, 5) << Range(-1, -1) << Range(2, 5);
    QTest::newRow("both empty stay empty") << Range(-1, -1) << Range(-1, -1) << Range(-1, -1);
    QTest::newRow("widens on both sides") << Range(2, 5) << Range(1, 9) << Range(1, 9);
    QTest::newRow("inside changes nothing") << Range(1, 9) << Range(3, 4) << Range(1, 9);
    // The gap from 1 to 7 is swallowed, as a range holds nothing but its two ends.
    QTest::newRow("disjoint later range") << Range(0, 1) << Range(7, 8) << Range(0, 8);
    QTest::newRow("single level") << Range(4, 4) << Range(0, 0) << Range(0, 4);
    // Just a start of exactly -1 marks an empty range. Here the start is min(2, -3) = -3 and the
    // end max(5, -2) = 5.
    QTest::newRow("negative times other than -1 count") << Range(2, 5) << Range(-3, -2) << Range(-3, 5);
}

// Ranges of grid series combine as the minimum of the starts and the maximum
// of the ends, passing over any part whose start is -1 (no timed grid).
void TestGridManager::mergeTimeRange()
{
    QFETCH(Range, range);
    QFETCH(Range, other);
    QFETCH(Range, expected);
    // The first argument is both input and result, so range is compared after the call and other
    // is read only.
    CInnerGrid::mergeTimeRange(range, other);
    QCOMPARE(range, expected);
}

// Runs under a QCoreApplication, so no display is needed. The moc include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestGridManager)
#include "tst_gridmanager.moc"
