// The streamline selectable: seed ids, lines removed with their seeds,
// texts, display bytes and JSON (a reload replaces the seeds), the
// re-integration after a load with "U[Q]" velocity on the public bluntfin
// set, and the message and give-up when the velocity lies at cell centres.
#include "dialogs/documentgui.h"
#include "io/dataservices.h"
#include "io/solutionio.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/multilinedrawable.h"
#include "render/pointclouddrawable.h"
#include "selectables/streamlineselectable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/fieldblocks.h"
#include "support/hittestsimulation.h"
#include "support/peers.h"
#include "support/testblockitem.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr qint64 kView = 3;
using Line = CStreamlineTracer::Line;

Line lineOf(double x)
{
    return Line{SStreamlinePoint{DVector3D(x, 0, 0), 1, 0}, SStreamlinePoint{DVector3D(x, 1, 0), 1, 1}};
}

} // namespace

class TestStreamlineSelectable : public QObject
{
    Q_OBJECT

    QString folder()
    {
        const QString path = m_dir.filePath(QStringLiteral("doc%1").arg(++m_nFolders));
        QDir().mkpath(path);
        return path;
    }

    // A block over [0, 1]³ with a uniform velocity along x under the names
    // given, at nodes or cell centres.
    std::unique_ptr<CFieldBlocks> flowBlock(const QStringList& names, int position)
    {
        auto blocks = std::make_unique<CFieldBlocks>(folder(), kView, new CHitTestSimulation);
        const qint64 zone = blocks->addBlock(QStringLiteral("Z"), IVector3D(6, 6, 6), [](const IVector3D& n) {
            return DVector3D(0.2 * double(n.x - 1), 0.2 * double(n.y - 1), 0.2 * double(n.z - 1));
        });
        for (int s = 0; s < names.size(); ++s)
            blocks->addField(zone, blocks->variable(names[s], position),
                             [s](const IVector3D&) { return s == 0 ? 1.0 : 0.0; });
        return blocks;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // The program's boxes, shown on this platform too.
        IDocumentGui::install(&m_gui);
    }

    void cleanupTestCase()
    {
        IDocumentGui::install(nullptr);
        CTestSimulation::removeAllViews();
    }

    // Ids count on from the last seed: 1, 2, 3; 4 after removing 2; 3 again
    // after removing the last. Lines go with their seeds.
    void seedIdsAndLines()
    {
        auto blocks = flowBlock({"U", "V", "W"}, 1);
        CStreamlineSelectable s(64, blocks->m_nSimulationId, kView, -1, false);
        s.addSeeds({DVector3D(0.1, 0.1, 0.1), DVector3D(0.2, 0.2, 0.2), DVector3D(0.3, 0.3, 0.3)});
        QCOMPARE(s.getSeedIdList(), (QVector<qint64>{1, 2, 3}));
        s.updateStreamlineDrawable({lineOf(1), lineOf(2), lineOf(3)});
        s.removeSeedAtId(2);
        QCOMPARE(s.getSeedIdList(), (QVector<qint64>{1, 3}));
        QCOMPARE(s.m_pLineDrawable->getStreamlines().size(), 2);
        QCOMPARE(s.m_pLineDrawable->getStreamlines()[1][0].position.x, 3.0);
        s.addSeed(DVector3D(0.4, 0.4, 0.4));
        QCOMPARE(s.getSeedIdList(), (QVector<qint64>{1, 3, 4}));
        s.removeSeedAtId(4);
        s.removeSeedAtId(4);  // not a seed any more: nothing
        s.addSeed(DVector3D(0.5, 0.5, 0.5), 7, IVector3D(1, 2, 3));
        QCOMPARE(s.getSeedIdList(), (QVector<qint64>{1, 3, 4}));
        QCOMPARE(s.getSeedZoneId(4), 7LL);
        QCOMPARE(s.getSeedIJK(4), IVector3D(1, 2, 3));
        s.updateSeedAtId(4, DVector3D(0.6, 0.6, 0.6));
        QCOMPARE(s.getSeed(4), DVector3D(0.6, 0.6, 0.6));
        QCOMPARE(s.getSeedZoneId(4), -1LL);
        QCOMPARE(s.getSeedIJK(4), IVector3D(-1, -1, -1));
        QCOMPARE(s.m_pSeedDrawable->getXYZList().size(), 3);
        s.addSeeds({DVector3D(0, 0, 0), DVector3D(0, 0, 0)});
        QCOMPARE(s.getColumnText(1), QStringLiteral("Seeds count: 5"));
        QCOMPARE(s.getStatusbarString(), QStringLiteral("Streamlines - Seeds count: 5"));
        QCOMPARE(s.getColumnText(0), QStringLiteral("Streamlines"));
        // A seed id that is not there leaves the lines alone.
        QVERIFY(!s.reintegrateSeedAtId(99));
    }

    // JSON: zones and cells of the loaded seeds, by position; an entry that
    // is not a three-number array is skipped.
    void jsonZoneExample()
    {
        auto blocks = flowBlock({"U", "V", "W"}, 1);
        CStreamlineSelectable source(64, blocks->m_nSimulationId, kView, -1, false);
        source.addSeeds({DVector3D(1, 0, 0), DVector3D(2, 0, 0), DVector3D(3, 0, 0)});
        QJsonObject object = source.saveDispToJson();
        object.insert(QStringLiteral("seedZoneIds"), QJsonArray{4, 4});
        object.insert(QStringLiteral("seedIJKs"), QJsonArray{QJsonArray{1, 2, 3}, QJsonArray{4, 5}});
        CStreamlineSelectable s(64, blocks->m_nSimulationId, kView, -1, false);
        QVERIFY(s.loadDispFromJson(object, 1.7));
        QCOMPARE(s.getSeedList(), source.getSeedList());
        QCOMPARE(s.getSeedZoneId(1), 4LL);
        QCOMPARE(s.getSeedIJK(1), IVector3D(1, 2, 3));
        QCOMPARE(s.getSeedZoneId(2), -1LL);
        QCOMPARE(s.getSeedIJK(2), IVector3D(-1, -1, -1));
        QCOMPARE(s.getSeedZoneId(3), -1LL);
        // The saved JSON gives the same zones back.
        const QJsonObject again = s.saveDispToJson();
        QCOMPARE(again.value(QStringLiteral("seedZoneIds")).toArray(), (QJsonArray{4, -1, -1}));
    }

    // A reused selectable reloaded twice keeps the state's seeds, from
    // bytes and from JSON; JSON without seed points keeps the seeds.
    void reloadReplacesSeeds()
    {
        auto blocks = flowBlock({"U", "V", "W"}, 1);
        CStreamlineSelectable source(64, blocks->m_nSimulationId, kView, -1, false);
        source.addSeeds({DVector3D(0.1, 0.5, 0.5), DVector3D(0.1, 0.3, 0.5)});
        source.setSeedSphereScale(2.5);
        source.setParameter(QStringLiteral("IntegratorDirection"), 2LL, 0LL);
        source.setParameter(QStringLiteral("StepsPerCell"), 9LL, 5LL);
        const QByteArray bytes = source.saveDispToByteArray();
        const QJsonObject json = source.saveDispToJson();

        CStreamlineSelectable reused(64, blocks->m_nSimulationId, kView, -1, false);
        reused.addSeeds({DVector3D(0.9, 0.9, 0.9)});
        for (int load = 0; load < 2; ++load) {
            QVERIFY(reused.loadDispFromByteArray(bytes, 1.7));
            QCOMPARE(reused.getSeedList(), source.getSeedList());
            QVERIFY(reused.loadDispFromJson(json, 1.7));
            QCOMPARE(reused.getSeedList(), source.getSeedList());
        }
        QCOMPARE(reused.m_dSeedSphereScale, 2.5);
        // The integration settings travel with the bytes.
        QCOMPARE(reused.getParameterInt(QStringLiteral("IntegratorDirection"), -1), 2LL);
        QCOMPARE(reused.getParameterInt(QStringLiteral("StepsPerCell"), -1), 9LL);
        QCOMPARE(reused.getParameterInt(QStringLiteral("MaxSteps"), -1), -1LL);
        QJsonObject noSeeds = json;
        noSeeds.remove(QStringLiteral("seedDrawable"));
        reused.addSeed(DVector3D(0.2, 0.2, 0.2));
        QVERIFY(reused.loadDispFromJson(noSeeds, 1.7));
        QCOMPARE(reused.getSeedCount(), 3LL);

        // A state that ends after the show-seeds flag keeps the scales.
        QByteArray shortBytes;
        {
            QDataStream in(bytes);
            qint64 count = 0;
            QByteArray a, b;
            bool show = false;
            in >> count >> a >> b >> show;
            QDataStream out(&shortBytes, QIODevice::WriteOnly);
            out << count << a << b << false;
        }
        CStreamlineSelectable older(64, blocks->m_nSimulationId, kView, -1, false);
        older.setSeedSphereScale(0.5);
        older.setParameter(QStringLiteral("MaxSteps"), 300LL, 20000LL);
        QVERIFY(older.loadDispFromByteArray(shortBytes, 1.7));
        QCOMPARE(older.m_dSeedSphereScale, 0.5);
        QCOMPARE(older.getParameterInt(QStringLiteral("MaxSteps"), -1), 300LL);
        // A state written before the settings were saved: its scales, the current settings.
        CStreamlineSelectable earlier(64, blocks->m_nSimulationId, kView, -1, false);
        earlier.setParameter(QStringLiteral("StepsPerCell"), 7LL, 5LL);
        QVERIFY(earlier.loadDispFromByteArray(bytes.chopped(3 * 8), 1.7));
        QCOMPARE(earlier.m_dSeedSphereScale, 2.5);
        QCOMPARE(earlier.getParameterInt(QStringLiteral("StepsPerCell"), -1), 7LL);
        QCOMPARE(earlier.getParameterInt(QStringLiteral("IntegratorDirection"), -1), -1LL);
        QVERIFY(!older.m_bShowSeeds);
        QCOMPARE(older.getSeedCount(), 2LL);
        // A wrong drawable count is refused and changes nothing.
        QByteArray wrong;
        QDataStream(&wrong, QIODevice::WriteOnly) << qint64(3);
        QVERIFY(!older.loadDispFromByteArray(wrong, 1.7));
        QCOMPARE(older.getSeedCount(), 2LL);

        // Loading the state integrates the lines on the event loop.
        QTRY_COMPARE(reused.m_pLineDrawable->getStreamlines().size(), 3);
        QVERIFY(reused.m_pLineDrawable->getStreamlines()[0].size() > 10);
    }

    // bluntfin's velocity exists only as "U[Q]", "V[Q]", "W[Q]" derived from
    // the Q set: a loaded state integrates with it.
    void bluntfinQVelocityAfterLoad()
    {
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/bluntfinq.bin"));
        const QString xyz = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinxyz.bin");
        const QString q = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinq.bin");
        auto* simulation = new CHitTestSimulation;
        CFieldBlocks blocks(folder(), kView, simulation);
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        const IVector3D dim = CSolutionIO::getGridDimension(q, 0);
        simulation->getItem(item, -1)->setDimension(dim);
        simulation->getItem(item, -1)->setGridType(1);
        GridManager()->addGrid(blocks.m_nSimulationId, item, 0, xyz, 0, -1.0, dim, IVector3D(1, 1, 1));
        const QStringList names = {"R", "RU", "RV", "RW", "RE"};
        for (int c = 0; c < names.size(); ++c)
            SolutionManager()->addSolution(blocks.m_nSimulationId, item, blocks.variable(names[c]), q, 0, c, -1.0,
                                           dim, IVector3D(1, 1, 1), false);
        simulation->initializeQBaseVariables(QString());
        QVERIFY(VariableManager()->searchVariable(blocks.m_nSimulationId, "U[Q]", POSITION_NODES) != -1);
        QVERIFY(VariableManager()->searchVariable(blocks.m_nSimulationId, "U", POSITION_NODES) == -1);

        // A seed in the middle of the block: its grid point (20, 20, 20).
        IGrid* grid = GridManager()->getGrid(blocks.m_nSimulationId, item, -1, -1.0);
        QVERIFY(grid);
        const DVector3D a = grid->getP(IVector3D(20, 20, 20));
        const DVector3D b = grid->getP(IVector3D(21, 21, 21));
        grid->Dispose();
        const DVector3D seed = (a + b) * 0.5;
        CStreamlineSelectable source(64, blocks.m_nSimulationId, kView, -1, false);
        source.addSeed(seed);
        source.setParameter(QStringLiteral("MaxSteps"), 400LL, 20000LL);
        CStreamlineSelectable s(64, blocks.m_nSimulationId, kView, -1, false);
        QVERIFY(s.loadDispFromByteArray(source.saveDispToByteArray(), 1.7));
        QTRY_COMPARE(s.m_pLineDrawable->getStreamlines().size(), 1);
        const Line line = s.m_pLineDrawable->getStreamlines()[0];
        QVERIFY2(line.size() > 100, qPrintable(QString::number(line.size())));
        int seedAt = -1;
        for (int p = 0; p < line.size(); ++p)
            if (line[p].position == seed)
                seedAt = p;
        QVERIFY(seedAt > 0 && seedAt < line.size() - 1);
        QCOMPARE(s.m_nReintegrateAttempts, 1);
    }

    // Velocity at cell centres only: an integration shows the message; a
    // load tries 21 times, 50 ms apart, and gives up silently.
    void cellCentredVelocity()
    {
        auto blocks = flowBlock({"U", "V", "W"}, 2);
        CStreamlineSelectable s(64, blocks->m_nSimulationId, kView, -1, false);
        s.addSeed(DVector3D(0.5, 0.5, 0.5));
        QString shown;
        QTimer::singleShot(50, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
        QVERIFY(s.integrateSeedList(0).isEmpty());
        QCOMPARE(shown, QStringLiteral("Error|Streamline integration requires velocity values (U, V, W) at grid nodes."));

        CStreamlineSelectable loaded(64, blocks->m_nSimulationId, kView, -1, false);
        QVERIFY(loaded.loadDispFromByteArray(s.saveDispToByteArray(), 1.7));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.m_nReintegrateAttempts, 21, 5000);
        QTest::qWait(300);
        QCOMPARE(loaded.m_nReintegrateAttempts, 21);
        QVERIFY(loaded.m_pLineDrawable->getStreamlines().isEmpty());
    }

private:
    QTemporaryDir m_dir;
    int m_nFolders = 0;
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};
};

QTEST_MAIN(TestStreamlineSelectable)
#include "tst_streamlineselectable.moc"
