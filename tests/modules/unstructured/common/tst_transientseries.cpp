// Transient series of Selka and Dravo results written by cgnslib: finding a
// numbered series in a folder (one case only), loading it with a static or
// a moving grid, zone by zone, and adding the levels a running solver wrote
// later, from numbered CGNS files and from layout files.

#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutioncgns.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/resultprobe.h"
#include "support/runfolders.h"
#include "support/stubmainwindow.h"
#include "variables/variablemanager.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_transientseries {

namespace {

using resultprobe::DRAVO;
using resultprobe::SELKA;

// Both writers get these names, the one for plain series files and the one for layout pieces, so
// each level of a series carries the same boundaries.
const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};
using Series = QMap<qint64, QString>;

using resultprobe::gridOf;
using resultprobe::SGridSeen;

// The result is a list because one level can rest on several files: a plain series gives one per
// level, a layout level one per piece.
QStringList densityFiles(qint64 simulationId, double timeCode)
{
    return resultprobe::fieldFiles(simulationId, QStringLiteral("Density"), timeCode);
}

using resultprobe::timeCodes;

} // namespace

// The cases live in the global SimulationManager(), not in this object, and stay there until
// cleanupTestCase. Tests keep apart by a subfolder of m_dir for each data row and by view ids that
// are not used twice. The written levels can be told apart: the number is in the file name and,
// with a moving grid, also in the height of the mesh, so a grid read from the wrong file shows in
// its lowest y.
class TestTransientSeries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Registered by address as the main window in initTestCase, so cleanupTestCase has to take it
    // out again before this object goes.
    CStubMainWindow m_window;
    // Counted up before use, so the first view is 501. The counter runs on through all tests
    // because earlier views are still there.
    qint64 m_nextView = 500;
    QString m_workingFolder;

    // Joins the names and creates nothing; the tests rely on that for folders that must not exist.
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Each call gives the case a view of its own. The id is handed back through `view` when it
    // isn't null, for a test that sets or reads the time code of that view.
    CUnstructuredSimulation* shown(int kind, qint64* view = nullptr)
    {
        const qint64 v = ++m_nextView;
        if (view)
            *view = v;
        return resultprobe::newShownCase(kind, v);
    }

    // Level `level` of a series in the folder: `zones` zones, each a piece
    // of its own, lifted by level / 10 along y when the grid moves.
    QString writeLevel(const QString& folder, const QString& name, qint64 level, int zones, bool moving)
    {
        // The zone index places the piece: with three zones loadSeries finds lowest x values of 0,
        // 1 and 2, which shows that no two blocks read the same zone.
        QVector<cgnsfixtures::SMeshZone> pieces;
        for (int z = 0; z < zones; ++z)
            pieces << runfolders::piece(2, z, kBCs, double(level), runfolders::TYPED, moving ? level / 10.0 : 0.0,
                                        QByteArray("Zone") + QByteArray::number(z + 1));
        const QString file = QDir(folder).filePath(name);
        QDir().mkpath(folder);
        // An empty string reports a failed write. Callers test it directly or compare it with a
        // path that can't be empty.
        return cgnsfixtures::writeMesh(file, pieces) ? file : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        // Taken before the first test, as cleanup() goes back to it after each one and
        // additionalLevels compares against it.
        m_workingFolder = QDir::currentPath();
    }

    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
        // A copy of the ids, so removing views doesn't disturb the loop over them.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // The imports change the working folder on purpose.
    void cleanup() { QDir::setCurrent(m_workingFolder); }

    // Each row lists the files to create and the series expected, index to bare name. An empty
    // series means that the folder offers none: too few levels of one case, or more than one case
    // to choose from.
    void detect_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<Series>("series");
        QTest::newRow("wing.t1 alone") << QStringList{"wing.t1.cgns"} << Series{};
        QTest::newRow("wing.t1 and wing.t2") << QStringList{"wing.t2.cgns", "wing.t1.cgns"}
                                             << Series{{1, "wing.t1.cgns"}, {2, "wing.t2.cgns"}};
        // A dot and a dash before the time mark leave the same case name, wing, so the two files
        // are levels 1 and 2 of one series.
        QTest::newRow("both name forms of one case") << QStringList{"wing.t1.cgns", "wing-t2.cgns"}
                                                     << Series{{1, "wing.t1.cgns"}, {2, "wing-t2.cgns"}};
        QTest::newRow("one index in two cases") << QStringList{"wing.t2.cgns", "flap-t2.cgns"} << Series{};
        // Both cases have two levels. Neither is preferred, so the result is empty instead of one
        // of them.
        QTest::newRow("a wing and a flap series") << QStringList{"wing.t1.cgns", "wing.t2.cgns", "flap-t1.cgns",
                                                                 "flap-t2.cgns"}
                                                  << Series{};
        // flap has a single numbered file and wing.cgns has no number, so wing is left as the one
        // series.
        QTest::newRow("a series beside a lone numbered file")
            << QStringList{"wing.t1.cgns", "wing.t2.cgns", "flap.t5.cgns", "wing.cgns"}
            << Series{{1, "wing.t1.cgns"}, {2, "wing.t2.cgns"}};
        // The case is run.t3 and the indices are 12 and 13. Reading the first mark would give both
        // files index 3.
        QTest::newRow("the last time mark counts") << QStringList{"run.t3.t12.cgns", "run.t3.t13.cgns"}
                                                   << Series{{12, "run.t3.t12.cgns"}, {13, "run.t3.t13.cgns"}};
        // The empty result shows that no two of these count as levels of one case: an underscore
        // before the t, an ending in capitals, a mark without digits, a further suffix and another
        // ending.
        QTest::newRow("no time mark") << QStringList{"wing_t12.cgns", "wing.t13.CGNS", "wing.t.cgns",
                                                     "wing.t5.cgns.bak", "wing.t6.txt"}
                                      << Series{};
        // In character order '-' comes before '.', so wing.t1.cgns is the later name and takes
        // index 1.
        QTest::newRow("one index under both forms: the later name")
            << QStringList{"wing.t1.cgns", "wing-t1.cgns", "wing.t2.cgns"}
            << Series{{1, "wing.t1.cgns"}, {2, "wing.t2.cgns"}};
        // The digits are read as a number, 007 as 7, while the file name keeps its zeros.
        QTest::newRow("leading zeros") << QStringList{"a.t007.cgns", "a.t8.cgns"}
                                       << Series{{7, "a.t007.cgns"}, {8, "a.t8.cgns"}};
    }

    void detect()
    {
        QFETCH(QStringList, files);
        QFETCH(Series, series);
        // The row's name becomes the folder's name, so two rows must not share one and a slash in
        // it would nest folders.
        const QString folder = path(QStringLiteral("detect/") + QTest::currentDataTag());
        // The content is no CGNS data: detection has to work from the names alone.
        for (const QString& file : files)
            QVERIFY(runfolders::writeText(QDir(folder).filePath(file), "x"));
        // The rows hold bare names, since the temporary folder is known only at run time;
        // detection returns full paths.
        Series expected;
        for (auto it = series.constBegin(); it != series.constEnd(); ++it)
            expected.insert(it.key(), QDir(folder).filePath(it.value()));
        QCOMPARE(CUnstructuredSimulation::detectTransientGridFiles(folder), expected);
        QVERIFY(CUnstructuredSimulation::detectTransientGridFiles(path(QStringLiteral("missing"))).isEmpty());
    }

    void loadSeries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<int>("zones");
        QTest::newRow("Selka, static grid") << int(SELKA) << false << 1;
        QTest::newRow("Selka, moving grid") << int(SELKA) << true << 1;
        QTest::newRow("Dravo, moving grid of three zones") << int(DRAVO) << true << 3;
        QTest::newRow("Dravo, static grid of three zones") << int(DRAVO) << false << 3;
    }

    void loadSeries()
    {
        QFETCH(int, kind);
        QFETCH(bool, moving);
        QFETCH(int, zones);
        const QString folder = path(QStringLiteral("series/") + QTest::currentDataTag());
        QMap<qint64, QString> files;
        // Written out of order on purpose. The numeric keys sort to 5, 10, 20, whereas sorted as
        // text the file names would put 5 last.
        for (qint64 level : {20, 5, 10})
            files.insert(level, writeLevel(folder, QStringLiteral("wing.t%1.cgns").arg(level), level, zones, moving));
        const Series series = CUnstructuredSimulation::detectTransientGridFiles(folder);
        QCOMPARE(series, files);

        // One case in two views: this one gets time 10 before any level is loaded, the other gets
        // none. Loading has to keep the 10, which is a level of the series, and give the second
        // view the first level, 5.
        qint64 timed = -1;
        CUnstructuredSimulation* simulation = shown(kind, &timed);
        const qint64 untimed = ++m_nextView;
        SimulationManager()->addSimulation(simulation->getId(), untimed, -1);
        SimulationManager()->setSimulationTimeCode(timed, simulation->getId(), 10.0);
        QVERIFY(!simulation->getIsTransient());
        QVERIFY(simulation->loadTransientGridSimulation(series, moving, {}));
        QVERIFY(simulation->getIsTransient());
        QCOMPARE(simulation->getIsMovingGrid(), moving);
        QCOMPARE(timeCodes(simulation), (QVector<double>{5, 10, 20}));
        // The views: a time kept, the first time given.
        QCOMPARE(SimulationManager()->getSimulationTimeCode(timed, simulation->getId(), true), 10.0);
        QCOMPARE(SimulationManager()->getSimulationTimeCode(untimed, simulation->getId(), true), 5.0);

        const QVector<CItem*> blocks = simulation->getItemList(0);
        QCOMPARE(blocks.size(), zones);
        for (int b = 0; b < blocks.size(); ++b) {
            const qint64 item = blocks[b]->getItemId();
            // A single zone is numbered 0, several zones count from 1.
            QCOMPARE(blocks[b]->getSubItemId(), zones > 1 ? qint64(b + 1) : qint64(0));
            const SGridSeen first = gridOf(simulation->getId(), item, 5.0);
            QCOMPARE(first.file, files[5]);
            for (qint64 level : {10, 20}) {
                // A moving grid reads each level's own file, zone by zone;
                // a static one keeps the first file's.
                const SGridSeen seen = gridOf(simulation->getId(), item, double(level));
                QCOMPARE(seen.file, moving ? files[level] : files[5]);
                QCOMPARE(seen.minX, double(b));
                QCOMPARE(seen.minY, moving ? level / 10.0 : 0.0);
            }
        }
        // The fields come from each level's own file, with a static grid too; only the grid stays
        // with the first file.
        for (qint64 level : {5, 10, 20})
            QCOMPARE(densityFiles(simulation->getId(), double(level)), QStringList{files[level]});
    }

    // The call asks for a moving grid, yet the refusal must leave both flags and the item count as
    // they were.
    void emptySeries()
    {
        CUnstructuredSimulation* simulation = shown(SELKA);
        QVERIFY(!simulation->loadTransientGridSimulation({}, true, {}));
        QVERIFY(!simulation->getIsTransient());
        QVERIFY(!simulation->getIsMovingGrid());
        QCOMPARE(simulation->getItemCount(), qint64(0));
    }

    void additionalLevels_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::newRow("static grid") << false;
        QTest::newRow("moving grid gains grids at new levels") << true;
    }

    void additionalLevels()
    {
        QFETCH(bool, moving);
        const QString folder = path(QStringLiteral("running/") + QTest::currentDataTag());
        for (qint64 level : {1, 2, 3})
            QVERIFY(!writeLevel(folder, QStringLiteral("wing.t%1.cgns").arg(level), level, 1, moving).isEmpty());
        CUnstructuredSimulation* simulation = shown(DRAVO);
        // loadAdditionalTransientData takes no folder, it looks in this parameter; so it is set
        // before the first call.
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        QVERIFY(simulation->loadTransientGridSimulation(CUnstructuredSimulation::detectTransientGridFiles(folder),
                                                        moving, {}));
        // The folder holds nothing beyond level 3 yet: the call returns false and the working
        // folder stays the same.
        QVERIFY(!simulation->loadAdditionalTransientData());
        QCOMPARE(QDir::currentPath(), m_workingFolder);

        // The dash form continues a series begun with dots, as the case name is the same.
        const QString fourth = writeLevel(folder, QStringLiteral("wing-t4.cgns"), 4, 1, moving);
        QVERIFY(simulation->loadAdditionalTransientData());
        QCOMPARE(timeCodes(simulation), (QVector<double>{1, 2, 3, 4}));
        QCOMPARE(densityFiles(simulation->getId(), 4.0), QStringList{fourth});
        const qint64 block = simulation->getItemIdList(0).value(0);
        QCOMPARE(gridOf(simulation->getId(), block, 4.0).file,
                 moving ? fourth : QDir(folder).filePath(QStringLiteral("wing.t1.cgns")));
        // Level 4 is now the last one, so the same file isn't added a second time.
        QVERIFY(!simulation->loadAdditionalTransientData());
        // A level below the last one is never added.
        writeLevel(folder, QStringLiteral("wing.t0.cgns"), 0, 1, moving);
        QVERIFY(!simulation->loadAdditionalTransientData());
        QCOMPARE(simulation->getTimeCodeCount(), qint64(4));

        // Without time levels every index counts, 0 included.
        CUnstructuredSimulation* fresh = shown(SELKA);
        // The folder now holds wing.t0 to wing.t3 and wing-t4, which gives the new case five
        // levels at once.
        fresh->setParameter(QStringLiteral("Directory"), folder, QString());
        QVERIFY(fresh->loadAdditionalTransientData());
        QCOMPARE(timeCodes(fresh), (QVector<double>{0, 1, 2, 3, 4}));
        // No folder, no levels.
        fresh->setParameter(QStringLiteral("Directory"), path(QStringLiteral("gone")), QString());
        QVERIFY(!fresh->loadAdditionalTransientData());
    }

    void additionalLayoutLevels_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::newRow("static grid") << false;
        QTest::newRow("moving grid") << true;
    }

    void additionalLayoutLevels()
    {
        QFETCH(bool, moving);
        const QString folder = path(QStringLiteral("layouts/") + QTest::currentDataTag());
        // Writes the two pieces of a level first and then the layout that names them. With a
        // moving grid the lift is the level itself, so level 3 lies at y = 3.
        auto writeLayoutLevel = [&](int level) {
            const QStringList pieces = runfolders::writeResult(folder, QStringLiteral("case"),
                                                               QStringLiteral(".t%1").arg(level), 2, level,
                                                               runfolders::MIXED, kBCs, 2, moving ? level : 0.0);
            return runfolders::writeLayout(QDir(folder).filePath(QStringLiteral("case.t%1.fvlayout").arg(level)),
                                           pieces);
        };
        QVERIFY(writeLayoutLevel(1) && writeLayoutLevel(2));
        CUnstructuredSimulation* simulation = shown(SELKA);
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        QDir::setCurrent(folder);
        CBoxAnswers boxes;
        // The answer is set before the import, which asks its question while it runs; Yes makes
        // the grid a moving one.
        boxes.answer(QStringLiteral("Transient Simulation"), moving ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(simulation->importFromFvlayoutFiles(folder));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(simulation->getIsMovingGrid(), moving);

        QVERIFY(writeLayoutLevel(3));
        // This layout names no CGNS file, so level 4 must not appear. The next call still returns
        // true because of level 3, and the one after it returns false with just this layout left.
        QVERIFY(runfolders::writeLayout(QDir(folder).filePath(QStringLiteral("case.t4.fvlayout")), {"notes.txt"}));
        QVERIFY(simulation->loadAdditionalTransientData());
        QCOMPARE(timeCodes(simulation), (QVector<double>{1, 2, 3}));
        const QString layout = QDir(folder).filePath(QStringLiteral("case.t3.fvlayout"));
        const QStringList third = {QDir(folder).filePath("case_p1.t3.cgns"), QDir(folder).filePath("case_p2.t3.cgns")};
        QCOMPARE(densityFiles(simulation->getId(), 3.0), third);
        // A moving grid reads the new level's pieces, all of them.
        const SGridSeen seen = gridOf(simulation->getId(), simulation->getItemIdList(0).value(0), 3.0);
        // For a layout level the grid notes the layout as its file, not one of the pieces.
        QCOMPARE(seen.file, moving ? layout : QDir(folder).filePath(QStringLiteral("case.t1.fvlayout")));
        QCOMPARE(seen.minY, moving ? 3.0 : 0.0);
        QVERIFY(!simulation->loadAdditionalTransientData());
        // Still the one question from the import: adding levels to a running case must not ask
        // again.
        QCOMPARE(boxes.texts.size(), 1);
    }
};

} // namespace tst_transientseries

using tst_transientseries::TestTransientSeries;

// Message boxes need the QApplication that this macro sets up when widgets are in use.
QTEST_MAIN(TestTransientSeries)
#include "tst_transientseries.moc"
