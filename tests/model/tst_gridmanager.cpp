// The grid registry's per-file caches: CGNS zone counts served only while the
// file is unchanged, and the reader caches emptied together.
#include "model/gridmanager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestGridManager : public QObject
{
    Q_OBJECT

private slots:
    void zoneCountsFollowTheFile_data();
    void zoneCountsFollowTheFile();
    void classificationCachesClearTogether();
};

void TestGridManager::zoneCountsFollowTheFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("served");
    QTest::newRow("file unchanged") << "none" << true;
    QTest::newRow("file grew") << "append" << false;
    QTest::newRow("file touched") << "touch" << false;
    QTest::newRow("file removed") << "remove" << false;
    QTest::newRow("other zone asked") << "otherzone" << false;
}

void TestGridManager::zoneCountsFollowTheFile()
{
    QFETCH(QString, change);
    QFETCH(bool, served);

    QTemporaryDir dir;
    const QString path = dir.filePath("case.cgns");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("zone data");
    file.close();

    CGridManager manager;
    manager.setCgnsZoneCounts(path, 1, 2, 1000, 800, 3);

    int zone = 2;
    if (change == "append") {
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
        file.close();
    } else if (change == "touch") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
    } else if (change == "remove") {
        QVERIFY(QFile::remove(path));
    } else if (change == "otherzone") {
        zone = 3;
    }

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
}

void TestGridManager::classificationCachesClearTogether()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.x");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    CGridManager manager;
    manager.setCachedFileType(path, FileType_e(5));
    manager.setCachedGridDimensions(path, {IVector3D(2, 3, 4)});
    SPlot3DFormat format;
    format.valid = 1;
    QVERIFY(manager.setPlot3DFormatIfAbsent(path, format));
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

QTEST_GUILESS_MAIN(TestGridManager)
#include "tst_gridmanager.moc"
