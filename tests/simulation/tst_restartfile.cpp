// The restart files' byte layouts and their whole-file checks, on files built
// from the real nested blocks (layout bytes, view bytes of registered test
// documents, pane bytes, the filter block): the version head, a round trip,
// every prefix refused, a newer version left alone, damaged nested blocks and
// rows that disagree with the layout, and the save-file writes.
#include "simulation/camera.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/layoutbytes.h"
#include "simulation/restartfile.h"
#include "simulation/viewidbytes.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace
{

// The shift goes into the view matrix alone, so cameras with different shifts give different pane
// bytes and a mix-up between panes shows. The other values are finite, with 1.5 = 300 / 200 as
// aspect ratio.
SCamera camera(float shift)
{
    SCamera c;
    c.viewMatrix.translate(shift, 0.0f, -5.0f);
    c.projectionMatrix.perspective(30.0f, 1.5f, 0.1f, 100.0f);
    c.rect = QRect(0, 0, 300, 200);
    c.viewCenter = QPointF(0.5, -0.25);
    c.viewSize = QSizeF(4.0, 3.0);
    return c;
}

// Two 3D panes on view 1 side by side with an analysis pane under the second.
SLayoutNode threePanes()
{
    SLayoutNode left;
    left.sizes = {300};
    left.leaves = {{0, 1, 1, 1}};
    SLayoutNode top;
    top.sizes = {300};
    top.leaves = {{0, 2, 1, 1}};
    SLayoutNode bottom;
    bottom.sizes = {300};
    bottom.leaves = {{2, 3, 5, -1}};
    SLayoutNode right;
    // Orientation 2 puts top above bottom; the root keeps the default, which sets left and right
    // side by side.
    right.orientation = 2;
    right.sizes = {150, 150};
    right.children = {top, bottom};
    SLayoutNode root;
    root.sizes = {300, 300};
    root.children = {left, right};
    return root;
}

// Overwrites the first 8 bytes, where the file holds its version as a big-endian double. The
// length stays the same, so the rest of the file does not move. The caller's array is untouched,
// as bytes is a copy.
QByteArray withVersion(QByteArray bytes, double version)
{
    QByteArray head;
    QDataStream(&head, QIODevice::WriteOnly) << version;
    return bytes.replace(0, 8, head);
}

} // namespace

class TestRestartFile : public QObject
{
    Q_OBJECT

private:
    // Both are filled once in initTestCase() and shared by the tests, which damage copies of them
    // and not the members.
    SCompleteRestart m_complete;
    SSimulationRestart m_simulation;

private slots:
    void initTestCase()
    {
        CTestSimulation* document = CTestSimulation::createRegistered(1);
        document->m_jsonDisplay.insert(1, QJsonObject{{"shown", true}});
        m_complete.filters = DataFilterManager()->saveToByteArray();
        QByteArray items;
        QDataStream(&items, QIODevice::WriteOnly) << qint64(1) << qint64(0) << QByteArray("table") << QByteArray("x");
        m_complete.items = items;
        // The panes in threePanes() carry the ids 1 to 3, so 4 is the smallest counter the reader
        // accepts.
        m_complete.nextPaneIndex = 4;
        m_complete.layout = CLayoutBytes::write(threePanes());
        // The counts follow the layout: one entry for view 1 although two panes show it, two
        // cameras for the two 3D panes, one item for the analysis pane.
        m_complete.viewIds = {1};
        m_complete.viewBytes = {CViewIdBytes::save(1)};
        m_complete.paneBytes = {writeViewerPaneBytes(camera(0.0f), DVector3D(1, 2, 3)),
                                writeViewerPaneBytes(camera(1.0f), DVector3D(0, 0, 0))};
        m_complete.analysisItems = {QByteArray()};

        m_simulation.moduleType = 1;
        m_simulation.identification = "case.orvel";
        m_simulation.display = document->saveDispToByteArray(1);
        m_simulation.pane = writeViewerPaneBytes(camera(2.0f), DVector3D(-1, 0, 1));
        QCOMPARE(CViewIdBytes::save(1).left(8), QByteArray::fromHex("0000000000000001"));
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void bothKindsRoundTrip()
    {
        const QByteArray simulation = CRestartFile::writeSimulation(m_simulation);
        const QByteArray complete = CRestartFile::writeComplete(m_complete);
        // These are the big-endian bytes of the double 1.7. Comparing literal bytes pins the
        // layout on disk, which a round trip alone would not do if writer and reader changed
        // together.
        QCOMPARE(simulation.left(8).toHex(), QByteArray("3ffb333333333333"));
        QCOMPARE(complete.left(8).toHex(), QByteArray("3ffb333333333333"));

        SSimulationRestart s;
        QCOMPARE(CRestartFile::readSimulation(simulation, s), CRestartFile::READ_OK);
        QCOMPARE(s.version, 1.7);
        QCOMPARE(s.moduleType, m_simulation.moduleType);
        QCOMPARE(s.identification, m_simulation.identification);
        QCOMPARE(s.display, m_simulation.display);
        QCOMPARE(s.pane, m_simulation.pane);

        SCompleteRestart c;
        QCOMPARE(CRestartFile::readComplete(complete, c), CRestartFile::READ_OK);
        QCOMPARE(c.filters, m_complete.filters);
        QCOMPARE(c.items, m_complete.items);
        QCOMPARE(c.nextPaneIndex, 4);
        QCOMPARE(c.layout, m_complete.layout);
        QCOMPARE(c.viewIds, m_complete.viewIds);
        QCOMPARE(c.viewBytes, m_complete.viewBytes);
        QCOMPARE(c.paneBytes, m_complete.paneBytes);
        QCOMPARE(c.analysisItems.size(), 1);
        // A null array has to come back null and not merely empty; QDataStream writes the two
        // differently, with length 0xffffffff for null.
        QVERIFY(c.analysisItems.at(0).isNull());
        // A file rewritten from what was read is the same file.
        QCOMPARE(CRestartFile::writeComplete(c), complete);
    }

    void everyPrefixIsRefused()
    {
        const QByteArray simulation = CRestartFile::writeSimulation(m_simulation);
        const QByteArray complete = CRestartFile::writeComplete(m_complete);
        for (int n = 0; n < simulation.size(); ++n) {
            SSimulationRestart s;
            // 77 is a value the file does not hold. Finding it again after a refused read shows
            // that the reader leaves its output alone until the whole file has been checked.
            s.moduleType = 77;
            QCOMPARE(CRestartFile::readSimulation(simulation.left(n), s), CRestartFile::READ_DAMAGED);
            QCOMPARE(s.moduleType, 77);
        }
        for (int n = 0; n < complete.size(); ++n) {
            SCompleteRestart c;
            c.nextPaneIndex = 77;
            QCOMPARE(CRestartFile::readComplete(complete.left(n), c), CRestartFile::READ_DAMAGED);
            QCOMPARE(c.nextPaneIndex, 77);
            QVERIFY(c.viewIds.isEmpty() && c.layout.isEmpty());
        }
    }

    void versions_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<int>("result");
        QTest::newRow("1.7 is read") << 1.7 << int(CRestartFile::READ_OK);
        QTest::newRow("an older 1.0 is read") << 1.0 << int(CRestartFile::READ_OK);
        QTest::newRow("1.8 is left alone") << 1.8 << int(CRestartFile::READ_NEWER);
        // Infinity is greater than 1.7 as well, yet READ_DAMAGED is expected, not READ_NEWER, so
        // the test for a finite number has to come before the comparison. NaN compares false with
        // any number, so a comparison cannot catch it.
        QTest::newRow("infinity is left alone") << std::numeric_limits<double>::infinity()
                                                << int(CRestartFile::READ_DAMAGED);
        QTest::newRow("NaN is damage") << std::nan("") << int(CRestartFile::READ_DAMAGED);
    }

    void versions()
    {
        QFETCH(double, version);
        QFETCH(int, result);
        SSimulationRestart s;
        QCOMPARE(int(CRestartFile::readSimulation(withVersion(CRestartFile::writeSimulation(m_simulation), version), s)),
                 result);
        SCompleteRestart c;
        c.nextPaneIndex = 77;
        QCOMPARE(int(CRestartFile::readComplete(withVersion(CRestartFile::writeComplete(m_complete), version), c)),
                 result);
        if (result == CRestartFile::READ_OK)
            QCOMPARE(c.version, version);
        else
            QCOMPARE(c.nextPaneIndex, 77);
    }

    void damagedComplete_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("a byte left over") << 0;
        QTest::newRow("layout bytes cut short") << 1;
        QTest::newRow("a pane camera of NaN") << 2;
        QTest::newRow("view bytes cut short") << 3;
        QTest::newRow("filter block cut short") << 4;
        QTest::newRow("item block with a byte left over") << 5;
        QTest::newRow("view list not that of the layout") << 6;
        QTest::newRow("one camera fewer than 3D panes") << 7;
        QTest::newRow("two analysis panes stored for one") << 8;
        QTest::newRow("pane-id counter not above the panes") << 9;
        QTest::newRow("view count larger than the file") << 10;
    }

    void damagedComplete()
    {
        QFETCH(int, damage);
        SCompleteRestart broken = m_complete;
        // Stays empty for the cases that change the data before writing; the two that alter the
        // finished file, 0 and 10, fill it themselves.
        QByteArray bytes;
        switch (damage) {
        case 0:
            bytes = CRestartFile::writeComplete(broken) + '\0';
            break;
        case 1:
            // The writer stores the shortened block with a matching length, so the outer structure
            // still reads well and the damage shows only when the layout itself is parsed.
            broken.layout.chop(1);
            break;
        case 2: {
            SCamera nan = camera(0.0f);
            nan.viewCenter = QPointF(std::nan(""), 0.0);
            broken.paneBytes[0] = writeViewerPaneBytes(nan, DVector3D());
            break;
        }
        case 3:
            broken.viewBytes[0].chop(1);
            break;
        case 4:
            broken.filters.chop(1);
            break;
        case 5:
            broken.items.append('\0');
            break;
        case 6:
            // The list still has one entry, but the layout's 3D panes are on view 1.
            broken.viewIds = {2};
            break;
        case 7:
            broken.paneBytes.removeLast();
            break;
        case 8:
            broken.analysisItems.append(QByteArray("item"));
            break;
        case 9:
            // 3 is the id of the analysis pane, so a counter of 3 would give that id out again.
            broken.nextPaneIndex = 3;
            break;
        case 10: {
            bytes = CRestartFile::writeComplete(broken);
            // ReadWrite keeps the existing contents, so the seek and the write replace four bytes
            // in place.
            QDataStream stream(&bytes, QIODevice::ReadWrite);
            // Past the version, the two blocks, the counter and the layout.
            const int at = 8 + 4 + broken.filters.size() + 4 + broken.items.size() + 8 + 4 + broken.layout.size();
            stream.device()->seek(at);
            // The true count is 1; 2147483647 entries could not fit in the file, so the count has
            // to be checked before memory is set aside for it.
            stream << quint32(0x7fffffff);
            break;
        }
        }
        if (bytes.isEmpty())
            bytes = CRestartFile::writeComplete(broken);
        SCompleteRestart c;
        c.nextPaneIndex = 77;
        QCOMPARE(CRestartFile::readComplete(bytes, c), CRestartFile::READ_DAMAGED);
        QCOMPARE(c.nextPaneIndex, 77);
    }

    void damagedSimulation()
    {
        SSimulationRestart broken = m_simulation;
        // The NaN sits in the vector stored next to the camera, so both parts of the pane bytes
        // have to be checked.
        broken.pane = writeViewerPaneBytes(camera(0.0f), DVector3D(std::nan(""), 0, 0));
        SSimulationRestart s;
        QCOMPARE(CRestartFile::readSimulation(CRestartFile::writeSimulation(broken), s), CRestartFile::READ_DAMAGED);
        QCOMPARE(CRestartFile::readSimulation(CRestartFile::writeSimulation(m_simulation) + 'x', s),
                 CRestartFile::READ_DAMAGED);
    }

    void analysisLayerChecksItsBlock()
    {
        const QByteArray complete = CRestartFile::writeComplete(m_complete);
        QByteArray seen;
        // The installed check sees the item block as it was written, without its length, and its
        // false is enough to refuse a file that is otherwise whole.
        CRestartFile::setAnalyzeItemBlockCheck([&seen](const QByteArray& block) {
            seen = block;
            return false;
        });
        SCompleteRestart c;
        QCOMPARE(CRestartFile::readComplete(complete, c), CRestartFile::READ_DAMAGED);
        QCOMPARE(seen, m_complete.items);
        // The check outlives this test unless it is removed, and it refers to the local seen.
        // While installed it also refuses every complete file.
        CRestartFile::setAnalyzeItemBlockCheck(nullptr);
        QCOMPARE(CRestartFile::readComplete(complete, c), CRestartFile::READ_OK);
    }

    void writesThroughASaveFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.crst");
        QVERIFY(CRestartFile::writeFile(path, "old"));
        QVERIFY(CRestartFile::writeFile(path, "new contents"));
        QByteArray read;
        QVERIFY(CRestartFile::readFile(path, read));
        QCOMPARE(read, QByteArray("new contents"));
        // The missing folder is not created for the caller; the write fails.
        QVERIFY(!CRestartFile::writeFile(dir.filePath("missing/case.crst"), "x"));
        QVERIFY(!CRestartFile::readFile(dir.filePath("missing/case.crst"), read));
        // A failed read leaves the contents from the last good one in place.
        QCOMPARE(read, QByteArray("new contents"));
    }
};

QTEST_GUILESS_MAIN(TestRestartFile)
#include "tst_restartfile.moc"
