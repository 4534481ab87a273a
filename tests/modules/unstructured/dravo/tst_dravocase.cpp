// The Dravo block on real cgnslib grids: BC ids after deletions, face
// selectables in two views, display state in bytes and JSON (round trips, a
// state naming one of three BCs, every truncation refused), the block's own
// bytes truncated, grid registration after the case folder moved with its
// grid, a missing grid, node and cell counts against cgnslist, and composed
// transforms.

#include "core/transform.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/unstructured/dravo/dravobcselectable.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/unscase.h"

#include <QDataStream>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_dravocase {

class TestDravoCase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qint64 m_nextView = 900;

    CDravoSimulation* newCase(QVector<qint64>* views = nullptr, int viewCount = 1)
    {
        auto* simulation = new CDravoSimulation;
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        if (views)
            views->append(m_nextView);
        for (int n = 1; n < viewCount; ++n) {
            SimulationManager()->addSimulation(simulation->getId(), ++m_nextView, -1);
            if (views)
                views->append(m_nextView);
        }
        return simulation;
    }

    CDravoUnsBlock* newBlock(CDravoSimulation* simulation)
    {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        return dynamic_cast<CDravoUnsBlock*>(simulation->getItem(id, -1));
    }

    // A block of three wall BCs "a", "b", "c" with its selectables in the views.
    CDravoUnsBlock* threeBCs(CDravoSimulation* simulation)
    {
        CDravoUnsBlock* block = newBlock(simulation);
        for (const char* name : {"a", "b", "c"})
            block->createBC(QString::fromLatin1(name), 0, false);
        block->createSelectable(-1);
        return block;
    }

    static QVector<qint64> faceIds(CDravoUnsBlock* block, qint64 view)
    {
        QVector<qint64> ids;
        for (ISelectable* s : SelectableManager()->getItemSelectableList(view, block->getSimulationId(),
                                                                          block->getItemId(), 2))
            ids.append(dynamic_cast<CDravoBCSelectable*>(s)->getBCId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // The first BC gets id 1; deleting the highest id frees it again, a
    // lower one leaves the numbering; unknown ids answer -1.
    void bcIds()
    {
        CDravoUnsBlock block;
        QCOMPARE(block.createBC(QStringLiteral("a"), 0, false), qint64(1));
        QCOMPARE(block.getBCSubType(1), qint64(1));
        QCOMPARE(block.getBCParameter(1, QStringLiteral("Temperature")), 999999.0);
        QCOMPARE(block.createBC(QStringLiteral("b"), 4, false), qint64(2));
        QCOMPARE(block.createBC(QStringLiteral("c"), 2, false), qint64(3));
        QCOMPARE(block.deleteBC(3), qint64(3));
        QCOMPARE(block.createBC(QStringLiteral("d"), 1, false), qint64(3));
        QCOMPARE(block.deleteBC(1), qint64(1));
        QCOMPARE(block.deleteBC(1), qint64(-1));
        QCOMPARE(block.createBC(QStringLiteral("e"), 3, false), qint64(4));
        QCOMPARE(block.getBCIdList(), (QVector<qint64>{2, 3, 4}));
        QCOMPARE(block.getBCIndex(4), qint64(2));
        QCOMPARE(block.getBCIndex(1), qint64(-1));
        QCOMPARE(block.getBCId(3), qint64(-1));
        QCOMPARE(block.getBCName(3), QStringLiteral("d"));
        QCOMPARE(block.getBCType(2), qint64(4));
        // Defaults are not stored.
        block.setBCSubType(2, 1);
        QCOMPARE(block.getBCSubType(2), qint64(1));
        const QByteArray before = block.saveToByteArray();
        block.setBCParameter(2, QStringLiteral("Qs"), 999999.0);
        block.setScale(999999.0);
        QCOMPARE(block.saveToByteArray(), before);
        block.setBCParameter(2, QStringLiteral("Qs"), 5.5);
        QCOMPARE(block.getParameterDouble(QStringLiteral("BC.2.Parameter.Qs"), 0.0), 5.5);
    }

    // Face selectables live in every view, one per BC, under the block's
    // selectable; deleting a BC takes its faces out of both views, and
    // creating selectables again drops faces of BCs that are gone.
    void selectablesInTwoViews()
    {
        QVector<qint64> views;
        CDravoSimulation* simulation = newCase(&views, 2);
        CDravoUnsBlock* block = threeBCs(simulation);
        for (qint64 view : views) {
            QCOMPARE(faceIds(block, view), (QVector<qint64>{1, 2, 3}));
            ISelectable* main = block->getMainSelectable(view);
            QVERIFY(main);
            for (ISelectable* face : block->getBCSelectable(view, 2))
                QCOMPARE(face->getParent(), main);
        }
        QCOMPARE(block->getBCSelectable(-1, 2).size(), 2);
        block->deleteBC(2);
        for (qint64 view : views)
            QCOMPARE(faceIds(block, view), (QVector<qint64>{1, 3}));
        // A BC removed behind the block's back: the next creation drops its faces.
        block->clearSubParameter(QStringLiteral("BC.3"));
        block->createSelectable(-1);
        for (qint64 view : views)
            QCOMPARE(faceIds(block, view), (QVector<qint64>{1}));
        // A second creation adds no duplicate.
        block->createBCSelectable(-1, 1);
        QCOMPARE(block->getBCSelectable(-1, 1).size(), 2);
    }

    // Display state round trips in bytes and JSON; a state that names one
    // of three BCs keeps that one and removes the other two.
    void displayState()
    {
        QVector<qint64> views;
        CDravoSimulation* simulation = newCase(&views);
        const qint64 view = views.first();
        CDravoUnsBlock* block = threeBCs(simulation);
        QVERIFY(block->saveDispToByteArray(-1).isEmpty());
        QVERIFY(block->saveDispToJson(-1).isEmpty());
        QVERIFY(!block->loadDispFromByteArray(block->saveDispToByteArray(view), -1, 1.7));

        const QByteArray bytes = block->saveDispToByteArray(view);
        const QJsonObject json = block->saveDispToJson(view);
        QCOMPARE(json.value(QStringLiteral("bcs")).toArray().size(), 3);
        QVERIFY(block->loadDispFromByteArray(bytes, view, 1.7));
        QCOMPARE(block->saveDispToByteArray(view), bytes);
        QVERIFY(block->loadDispFromJson(json, view, 1.7));
        QCOMPARE(block->saveDispToJson(view), json);
        QCOMPARE(faceIds(block, view), (QVector<qint64>{1, 2, 3}));

        // Only BC 2 in the bytes: 1 and 3 go.
        QByteArray one;
        {
            QDataStream in(bytes);
            QDataStream out(&one, QIODevice::WriteOnly);
            qint64 count = 0;
            in >> count;
            out << qint64(1);
            for (qint64 n = 0; n < count; ++n) {
                qint64 id = 0;
                QByteArray display;
                in >> id >> display;
                if (id == 2)
                    out << id << display;
            }
        }
        QVERIFY(block->loadDispFromByteArray(one, view, 1.7));
        QCOMPARE(faceIds(block, view), QVector<qint64>{2});

        // The same through JSON, after the faces came back.
        block->createSelectable(view);
        QCOMPARE(faceIds(block, view), (QVector<qint64>{1, 2, 3}));
        QJsonArray only;
        for (const QJsonValue& entry : json.value(QStringLiteral("bcs")).toArray())
            if (entry.toObject().value(QStringLiteral("bcIndex")).toDouble() == 3.0)
                only.append(entry);
        QVERIFY(block->loadDispFromJson(QJsonObject{{QStringLiteral("bcs"), only}}, view, 1.7));
        QCOMPARE(faceIds(block, view), QVector<qint64>{3});
    }

    // Every truncation of the display bytes and of the block's own bytes is
    // refused and changes nothing.
    void truncatedBytes()
    {
        QVector<qint64> views;
        CDravoSimulation* simulation = newCase(&views);
        const qint64 view = views.first();
        CDravoUnsBlock* block = threeBCs(simulation);
        block->setScale(2.0);
        const QByteArray display = block->saveDispToByteArray(view);
        for (int length = 0; length < display.size(); ++length) {
            QVERIFY2(!block->loadDispFromByteArray(display.left(length), view, 1.7), qPrintable(QString::number(length)));
            QCOMPARE(faceIds(block, view), (QVector<qint64>{1, 2, 3}));
        }
        const QByteArray own = block->saveToByteArray();
        CDravoUnsBlock copy;
        copy.setName(QStringLiteral("untouched"), 0);
        const QByteArray untouched = copy.saveToByteArray();
        for (int length = 0; length < own.size(); ++length) {
            QVERIFY2(!copy.loadFromByteArray(own.left(length), 1.7), qPrintable(QString::number(length)));
            QCOMPARE(copy.saveToByteArray(), untouched);
        }
        QVERIFY(copy.loadFromByteArray(own, 1.7));
        QCOMPARE(copy.getScale(), 2.0);
        QCOMPARE(copy.getBCName(3), QStringLiteral("c"));
    }

    // The grid is found again through its relative path once the case
    // folder moved with it; a missing grid gives issue 0. Node and cell
    // counts are those cgnslist reads from the file.
    void registerGrid()
    {
        QDir root(m_dir.path());
        QVERIFY(root.mkpath(QStringLiteral("dravo one/grids")));
        const QString grid =
            unscase::writeCube(root.filePath(QStringLiteral("dravo one/grids")), QStringLiteral("cube.cgns"), 3, 0.0);
        QVERIFY(!grid.isEmpty());

        // cgnslist's node dimensions: the coordinate array's length and the
        // length of the connectivity of the "Cells" section (hexahedra).
        QProcess cgnslist;
        cgnslist.start(QStringLiteral("cgnslist"), {QStringLiteral("-d"), grid});
        QVERIFY(cgnslist.waitForFinished(30000));
        const QString listing = QString::fromLatin1(cgnslist.readAllStandardOutput());
        const QRegularExpressionMatch coordinates =
            QRegularExpression(QStringLiteral("CoordinateX\\s+--\\s+\\((\\d+)\\)")).match(listing);
        const QRegularExpressionMatch connectivity =
            QRegularExpression(QStringLiteral("Cells\\s+--.*\\n.*\\n.*ElementConnectivity\\s+--\\s+\\((\\d+)\\)")).match(listing);
        QVERIFY2(coordinates.hasMatch() && connectivity.hasMatch(), qPrintable(listing));

        CDravoSimulation* simulation = newCase();
        simulation->setFilePath(root.filePath(QStringLiteral("dravo one/case.orvel")));
        CDravoUnsBlock* block = newBlock(simulation);
        QCOMPARE(block->getNodeCount(), qint64(0));
        QCOMPARE(block->getCellCount(), qint64(0));
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), grid, QString());
        block->registerGrid();
        QCOMPARE(block->getIssue(), qint64(-1));
        QCOMPARE(block->getNodeCount(), coordinates.captured(1).toLongLong());
        QCOMPARE(block->getCellCount(), connectivity.captured(1).toLongLong() / 8);
        const QByteArray bytes = block->saveToByteArray();

        QVERIFY(root.rename(QStringLiteral("dravo one"), QStringLiteral("dravo two")));
        CDravoSimulation* moved = newCase();
        moved->setFilePath(root.filePath(QStringLiteral("dravo two/case.orvel")));
        CDravoUnsBlock* copy = newBlock(moved);
        const qint64 itemId = copy->getItemId();
        QVERIFY(copy->loadFromByteArray(bytes, 1.7));
        copy->setSimulationId(moved->getId());
        copy->setItemId(itemId);
        QCOMPARE(copy->getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()),
                 QStringLiteral("grids/cube.cgns"));
        copy->registerGrid();
        QCOMPARE(copy->getIssue(), qint64(-1));
        QCOMPARE(copy->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()),
                 root.filePath(QStringLiteral("dravo two/grids/cube.cgns")));
        QCOMPARE(copy->getNodeCount(), coordinates.captured(1).toLongLong());

        CDravoUnsBlock* lost = newBlock(moved);
        lost->setParameter(QStringLiteral("Grid.AbsoluteFileName"), root.filePath(QStringLiteral("gone.cgns")),
                           QString());
        lost->registerGrid();
        QCOMPARE(lost->getIssue(), qint64(0));
        QCOMPARE(lost->getNodeCount(), qint64(0));
        QCOMPARE(lost->getCellCount(), qint64(0));
    }

    // With the flag a transform composes with the stored one: the same
    // translation twice moves twice; without it, once.
    void transformTwice()
    {
        CDravoSimulation* simulation = newCase();
        CDravoUnsBlock* block = newBlock(simulation);
        CTransform shift;
        shift.m_matrix.Translate(DVector3D(1.5, 0, -2));
        block->transformItem(shift, true);
        block->transformItem(shift, true);
        QCOMPARE(block->getGridTransform()(0, 3), 3.0);
        QCOMPARE(block->getGridTransform()(2, 3), -4.0);
        block->transformItem(shift, false);
        block->transformItem(shift, false);
        QCOMPARE(block->getGridTransform(), shift.m_matrix);
    }
};

} // namespace tst_dravocase

using tst_dravocase::TestDravoCase;
QTEST_MAIN(TestDravoCase)
#include "tst_dravocase.moc"
