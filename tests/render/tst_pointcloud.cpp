// Tests of the point cloud without GL: the point list and its mask, the
// "xyzList" in display bytes and JSON (including hostile counts), the
// display-list blocks under a strip limit, and the prepared box and picking
// points.

#include "render/glpoint.h"
#include "render/pointclouddrawable.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QJsonArray>
#include <QtTest>

#include <cfloat>

namespace
{
// The values are chosen to expose lost precision: 1e-300 would become 0 in a float. No point is
// the minimum or maximum on all three axes, so the box test must combine coordinates of different
// points.
QVector<DVector3D> samplePoints()
{
    return {DVector3D(1, 2, 3), DVector3D(-4.5, 0.25, 1e-300), DVector3D(7, -8, 9e12)};
}

// Display bytes with the given base part, a stored count and the raw point doubles.
QByteArray cloudBytes(const QByteArray& base, qint32 count, const QVector<double>& doubles)
{
    // The count is written as given and never compared with the number of doubles, so a caller can
    // make the two disagree. QDataStream puts a length in front of the base part, which lets a
    // reader find where the count starts.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << base << count;
    for (double d : doubles)
        out << d;
    return bytes;
}
} // namespace

// Each test builds its own drawables and reads results back through their public members, so the
// tests need no order among themselves. Where m_bGeometryPrepared is set by hand, the test then
// checks whether the call cleared it or left it alone.
class TestPointCloud : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void pointListAndMask()
    {
        CPointCloudDrawable d(samplePoints(), -1, -1, -1);
        QCOMPARE(d.getXYZList(), samplePoints());
        // Set by hand, so that the check after the next call proves that call cleared it.
        d.m_bGeometryPrepared = true;
        // The very list it holds still refreshes.
        d.setXYZList(d.getXYZList());
        QVERIFY(!d.m_bGeometryPrepared);

        // The mask has four entries for three points: entries 0 and 2 keep their points, entry 1
        // drops one, and the fourth has no point and adds nothing.
        d.setXYZList(samplePoints(), {true, false, true, true});
        QCOMPARE(d.getXYZList(), (QVector<DVector3D>{samplePoints()[0], samplePoints()[2]}));
        d.setXYZList(samplePoints(), {false, false, false});
        QVERIFY(d.getXYZList().isEmpty());
    }

    void byteAndJsonRoundTrip()
    {
        CPointCloudDrawable source(samplePoints(), -1, -1, -1);
        source.setWireframeColor(QColor(255, 50, 50));
        CPointCloudDrawable bytesTarget({}, -1, -1, -1);
        // Starts as true so that the load has to clear it; otherwise the old geometry would go on
        // standing for the new points.
        bytesTarget.m_bGeometryPrepared = true;
        QVERIFY(bytesTarget.loadDispFromByteArray(source.saveDispToByteArray(), 1.0));
        QCOMPARE(bytesTarget.getXYZList(), samplePoints());
        QCOMPARE(bytesTarget.getWireframeColor(), QColor(255, 50, 50));
        QVERIFY(!bytesTarget.m_bGeometryPrepared);

        const QJsonObject json = source.saveDispToJson();
        const QJsonArray list = json.value(QStringLiteral("xyzList")).toArray();
        QCOMPARE(list.size(), 3);
        // Each element is itself an array of coordinates, so at(1) then at(0) is the x of the
        // second point.
        QCOMPARE(list.at(1).toArray().at(0).toDouble(), -4.5);
        CPointCloudDrawable jsonTarget({}, -1, -1, -1);
        QVERIFY(jsonTarget.loadDispFromJson(json, 1.0));
        QCOMPARE(jsonTarget.getXYZList(), samplePoints());

        // Without the key the cloud empties; a short element reads as the origin.
        QJsonObject without = json;
        // Removing the key changes only this copy; json stays whole for the short-element case
        // below.
        without.remove(QStringLiteral("xyzList"));
        // The target still holds three points from the load above, so an empty list shows that
        // they were dropped, not that none were there.
        QVERIFY(jsonTarget.loadDispFromJson(without, 1.0));
        QVERIFY(jsonTarget.getXYZList().isEmpty());
        QJsonObject shortElement = json;
        shortElement.insert(QStringLiteral("xyzList"), QJsonArray{QJsonArray{1.0, 2.0}, QJsonArray{4.0, 5.0, 6.0}});
        QVERIFY(jsonTarget.loadDispFromJson(shortElement, 1.0));
        QCOMPARE(jsonTarget.getXYZList(), (QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(4, 5, 6)}));
    }

    void hostileBytes_data()
    {
        QTest::addColumn<qint32>("count");
        QTest::addColumn<int>("doubles");
        QTest::addColumn<int>("expectedPoints");
        // This count would need about 51 GB of doubles, while only 48 bytes follow it.
        QTest::newRow("count 0x7FFFFFFF over two points") << qint32(0x7FFFFFFF) << 6 << 0;
        QTest::newRow("negative count") << qint32(-1) << 6 << 0;
        // Three points need nine doubles and eight are there. The two complete points are not kept
        // either: the list is taken whole or not at all.
        QTest::newRow("count 3, points cut inside the third") << qint32(3) << 8 << 0;
        QTest::newRow("count 2, exact") << qint32(2) << 6 << 2;
        QTest::newRow("count 0") << qint32(0) << 0 << 0;
    }

    void hostileBytes()
    {
        QFETCH(qint32, count);
        QFETCH(int, doubles);
        QFETCH(int, expectedPoints);
        CPointCloudDrawable base({}, -1, -1, -1);
        QVector<double> values;
        for (int k = 0; k < doubles; ++k)
            values << k + 0.5;
        CPointCloudDrawable d(samplePoints(), -1, -1, -1);
        // The qualified call runs the base class version even if the method is virtual, so the
        // bytes hold no point list and cloudBytes can add its own. The load must return true in
        // every row, since a bad count only empties the list.
        QVERIFY(d.loadDispFromByteArray(cloudBytes(base.CDrawable::saveDispToByteArray(), count, values), 1.0));
        QCOMPARE(d.getXYZList().size(), expectedPoints);
        // The doubles are 0.5, 1.5 up to 5.5, so the second point starts at the fourth of them,
        // 3.5.
        if (expectedPoints == 2)
            QCOMPARE(d.getXYZList().at(1), DVector3D(3.5, 4.5, 5.5));
    }

    void rejectedBasePartKeepsPoints()
    {
        CPointCloudDrawable d(samplePoints(), -1, -1, -1);
        d.m_bGeometryPrepared = true;
        // The count of 1 and its three doubles are well formed, so only the two-byte base part can
        // cause the refusal.
        QVERIFY(!d.loadDispFromByteArray(cloudBytes(QByteArray("\x01\x02", 2), 1, {1, 2, 3}), 1.0));
        QVERIFY(!d.loadDispFromByteArray(QByteArray(), 1.0));
        QCOMPARE(d.getXYZList(), samplePoints());
        QVERIFY(d.m_bGeometryPrepared);
    }

    void displayListBlocks_data()
    {
        QTest::addColumn<qint64>("points");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("expected");
        // Each pair is a first and a last index. A block starts on the index where the one before
        // ended, and the last index is held to 47, so the third pair starts past its own end.
        QTest::newRow("48 points, limit 24") << qint64(48) << qint64(24) << QStringLiteral("0-24 24-47 48-47");
        // Here the third block still has points to cover, 48 and 49.
        QTest::newRow("50 points, limit 24") << qint64(50) << qint64(24) << QStringLiteral("0-24 24-48 48-49");
        QTest::newRow("5 points, no limit") << qint64(5) << qint64(2147483647) << QStringLiteral("0-4");
        QTest::newRow("no points") << qint64(0) << qint64(24) << QString();
    }

    void displayListBlocks()
    {
        QFETCH(qint64, points);
        QFETCH(qint64, limit);
        QStringList blocks;
        for (const auto& block : CPointCloudDrawable::pointBlocks(points, limit))
            blocks << QStringLiteral("%1-%2").arg(block.first).arg(block.second);
        // QTEST fetches the "expected" column itself, which is why it has no QFETCH above.
        QTEST(blocks.join(' '), "expected");
    }

    void preparedBoxAndPicking()
    {
        CPointCloudDrawable d(samplePoints(), -1, -1, -1);
        // Must be asked before prepareArrays, while the new drawable still has its arrays to
        // prepare.
        QVERIFY(d.isPrepareArrays());
        d.prepareArrays();
        QCOMPARE(d.getXYZMinimum(), DVector3D(-4.5, -8, 1e-300));
        QCOMPARE(d.getXYZMaximum(), DVector3D(7, 2, 9e12));
        QVector<CGLItem*> items;
        qint64 used = 0, filled = 0;
        d.getGLNode()->appendAllItems(items, used, filled, -1, true);
        QCOMPARE(used, qint64(3));
        CGLPoint* second = nullptr;
        // The loop is bounded by the count the call reported, not by the size of the vector.
        for (qint64 k = 0; k < used; ++k) {
            auto* point = dynamic_cast<CGLPoint*>(items.at(int(k)));
            QVERIFY(point);
            // The point is found by its pick id, which counts from 0, so the test does not depend
            // on the order of the items.
            if (point->m_iPickId[0] == 1)
                second = point;
        }
        QVERIFY(second);
        DVector3D position;
        // The outputs start with values that are wrong on purpose, so a field that getGLIdPoint
        // failed to write would show up below.
        IVector3D ijk(5, 5, 5);
        QString label = QStringLiteral("x"), valueLabel = QStringLiteral("y");
        double value = 0;
        d.getGLIdPoint(second, position, ijk, label, value, valueLabel);
        QCOMPARE(position, DVector3D(-4.5, 0.25, 1e-300));
        QCOMPARE(ijk, IVector3D(0, 0, 0));
        QVERIFY(label.isEmpty() && valueLabel.isEmpty());
        QCOMPARE(value, DBL_MAX);
    }
};

QTEST_MAIN(TestPointCloud)

#include "tst_pointcloud.moc"
