// The imports of a run's output on run folders written here: the echo file
// (plot folder, wall flags, log items from names and prefixes), the layout
// files of a folder (time levels, the moving-grid question answered from a
// timer), a single CGNS result or a numbered series, every refusal with its
// message, the working folder each road leaves, grids that still load after
// another run's import moved the working folder, and the coordinates and a
// field of a partitioned result against VTK's CGNS reader.

#include "core/preferences.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutioncgns.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredlogitem.h"
#include "remote/logfileparser.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/peers.h"
#include "support/resultprobe.h"
#include "support/runfolders.h"
#include "support/stubmainwindow.h"
#include "variables/variablemanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_runoutputimports {

namespace {

using resultprobe::DRAVO;
using resultprobe::SELKA;

// The two index corners passed to getSolution in the comparison with VTK.
const IVector3D kWhole1(1, 1, 1);
const IVector3D kWhole2(32000, 32000, 32000);
// Only "Wall_body" has a name that suggests a wall. That lets the tests tell types taken from
// names (Wall_body 0, inlet 4) from types taken from the echo file, which says the opposite.
const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};
// The title of the question box; answers are registered under it.
const QString kTransient = QStringLiteral("Transient Simulation");
// CBoxAnswers records a box as "title|text". This wording and the next differ only in their first
// sentence, and that shows whether the echo file's road or the folder's road asked.
const QString kEchoQuestion = QStringLiteral("Transient Simulation|This simulation contains multiple time steps.\n\n"
                                             "Does this simulation use a moving grid?\n\nSelect 'Yes' if the mesh "
                                             "changes at each time step.\nSelect 'No' if only the solution evolves "
                                             "(static grid) - this will be faster.");
const QString kFolderQuestion = QStringLiteral("Transient Simulation|This folder contains a transient simulation with "
                                               "multiple time steps.\n\nDoes this simulation use a moving grid?\n\n"
                                               "Select 'Yes' if the mesh changes at each time step.\nSelect 'No' if "
                                               "only the solution evolves (static grid) - this will be faster.");

using resultprobe::timeCodes;

using resultprobe::bcsOf;

// "name=file" of every log item.
QStringList logsOf(ISimulation* simulation, const QString& folder)
{
    // Kept in the order of the simulation's items, not sorted, so the tests also check the
    // import's order. Paths are made relative to the run, which keeps the temporary folder out of
    // the expected lists.
    QStringList out;
    for (CItem* item : simulation->getItemList(1))
        out << item->getName(0) + QLatin1Char('=')
                   + QDir(folder).relativeFilePath(item->getParameterString(QStringLiteral("FileName"), QString()));
    return out;
}

// The file a block's grid reads at a time code, and its lowest node x.
QPair<QString, double> gridOf(qint64 simulationId, qint64 itemId, double timeCode)
{
    // The probe's answer is cut down to the two values compared here: the file tells which layout
    // was read, the lowest x tells which run's pieces lie behind it.
    const resultprobe::SGridSeen seen = resultprobe::gridOf(simulationId, itemId, timeCode);
    return {seen.file, seen.minX};
}

QStringList densityFilesAt(qint64 simulationId, double timeCode)
{
    // The files that "Density" is read from at the time code, which shows what result the import
    // chose.
    return resultprobe::fieldFiles(simulationId, QStringLiteral("Density"), timeCode);
}

QString echoText(const QString& plotPrefix)
{
    QString text = QStringLiteral("Selka 4.2 echo of run.ins\n");
    // A null prefix leaves the whole plot section out, while an empty but non-null one would still
    // write it. The "noprefix" refusal uses the null case.
    if (!plotPrefix.isNull())
        text += QStringLiteral("--plot\n  -prefix %1\n").arg(plotPrefix);
    // The sections hold one case each. "Wall_inflow" makes the inlet a wall (0). Wall_body comes
    // twice and its later type, farfield, counts (4). The outlet is not named and gets 4. The log
    // prefix "./log/residual" begins two files, "run.hist.txt" is a file itself, "forces" gives
    // its own name to two files, and "lost" matches nothing and yields no item. The prefixes under
    // --log and --uns must not be taken for the plot prefix.
    text += QStringLiteral("--bc\n  -name inlet\n  -type Wall_inflow\n"
                           "--bc\n  -name Wall_body\n  -type Wall\n"
                           "--bc\n  -name Wall_body\n  -type farfield\n"
                           "--log\n  -prefix ./log/residual\n"
                           "--log\n  -prefix ./log/run.hist.txt\n"
                           "--log\n  -name forces\n  -prefix ./log/forces\n"
                           "--log\n  -name lost\n  -prefix ./nowhere/x\n"
                           "--uns\n  -name wing\n  -prefix.cgns ./plot/case\n");
    return text;
}

} // namespace

// Each test writes its own folder below m_dir and opens a case in a fresh view, so cases do not
// share files or views. Boxes and file dialogs are answered by helper objects that live as long as
// the test method. What the tests do share is the process's current folder and the recent
// directory in the preferences.
class TestRunOutputImports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Takes the place of the user's configuration folder, so the recent directories set by the
    // imports do not reach the real one.
    QTemporaryDir m_config;
    // Registered as the main window for the whole run; it is a member so that it outlives every
    // test.
    CStubMainWindow m_window;
    // Counted up before use, so the first view is 701 and no two cases share one.
    qint64 m_nextView = 700;
    // The current folder at the start, which the imports must keep and cleanup() restores.
    QString m_workingFolder;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A new case of the given kind in a view of its own. The view's id is handed back only when
    // the caller asks for it, which the tests of the shown time code do.
    CUnstructuredSimulation* shown(int kind, qint64* view = nullptr)
    {
        const qint64 v = ++m_nextView;
        if (view)
            *view = v;
        return resultprobe::newShownCase(kind, v);
    }

    // Layout files of the given names in the folder, each naming the two
    // pieces of its own level (typed or mixed), shifted by `shift` along x.
    bool writeLayouts(const QString& folder, const QStringList& names, runfolders::Layout_e layout,
                      double shift = 0.0)
    {
        QDir().mkpath(folder);
        for (const QString& name : names) {
            // The piece names derive from the layout's own: "case.t2.fvlayout" gives
            // "case.t2_p1.cgns" and "case.t2_p2.cgns". Ignoring case lets "CASE.T3.FVLAYOUT"
            // become "CASE.T3" as well. As the pieces differ per level, the file a grid came from
            // identifies its level.
            const QString level = QString(name).remove(QStringLiteral(".fvlayout"), Qt::CaseInsensitive);
            QStringList pieces;
            for (int k = 0; k < 2; ++k) {
                const QString piece = QStringLiteral("%1_p%2.cgns").arg(level).arg(k + 1);
                cgnsfixtures::SMeshZone zone = runfolders::piece(2, k, kBCs, 0.0, layout);
                // Moves the nodes only; names and fields stay equal, so two shifted runs differ in
                // nothing but position.
                for (double& x : zone.x)
                    x += shift;
                if (!cgnsfixtures::writeMesh(QDir(folder).filePath(piece), {zone}))
                    return false;
                pieces << piece;
            }
            // The layout is written after its pieces and names them without a folder, so they have
            // to be found beside it.
            if (!runfolders::writeLayout(QDir(folder).filePath(name), pieces))
                return false;
        }
        // False comes back at the first file that cannot be written, and files written before it
        // stay.
        return true;
    }

    // A run folder: the echo file in "log" with the log files beside it and
    // the plot output in "plot".
    QString writeRun(const QString& name, const QString& plotPrefix)
    {
        // No "plot" folder is made here. The tests fill it with layouts or results themselves, and
        // missingPlotFolderNeverTriesLayouts needs it absent.
        const QString run = path(name);
        const QDir dir(run);
        // An empty result means failure, and a caller must check it before building paths from it.
        if (!runfolders::writeText(dir.filePath(QStringLiteral("log/run.echo")), echoText(plotPrefix).toUtf8()))
            return {};
        // Three samples in each log. forces_b is written before forces_a, yet the items are
        // expected with forces_a first, so the order of creation does not decide.
        for (const char* log : {"log/residual.1.dat", "log/residual.2.dat", "log/run.hist.txt", "log/forces_b.dat",
                                "log/forces_a.log"})
            if (!runfolders::writeLog(dir.filePath(QString::fromLatin1(log)), 3))
                return {};
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_config.isValid());
        // Set before the data services are installed, so that nothing looks up the configuration
        // folder with the old value.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        installDataServices();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        // Taken once, before any import has run, as the value every later check compares with.
        m_workingFolder = QDir::currentPath();
    }

    void cleanupTestCase()
    {
        // The stub is unregistered while it still exists; the manager must not keep a pointer to a
        // member that goes away with this object.
        WidgetManager()->removeWidget(&m_window);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // The imports must leave the process's current folder alone; a test
    // that moves it puts it back.
    void cleanup() { QDir::setCurrent(m_workingFolder); }

    // ---- The echo file ---------------------------------------------------------------------

    void echoRun_data()
    {
        // Both kinds of case take the same road, so each row also covers one of the two answers to
        // the moving-grid question.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("moving");
        QTest::newRow("Selka, static grid") << int(SELKA) << false;
        QTest::newRow("Dravo, moving grid") << int(DRAVO) << true;
    }

    void echoRun()
    {
        QFETCH(int, kind);
        QFETCH(bool, moving);
        // The row's tag is the last part of the run's path, and therefore becomes part of the
        // case's name: the first row expects "Selka, static grid-Selka".
        const QString run = writeRun(QStringLiteral("echo/") + QTest::currentDataTag(), QStringLiteral("./plot/case"));
        QVERIFY(!run.isEmpty());
        const QString plot = QDir(run).filePath(QStringLiteral("plot"));
        // The names are chosen so that two orders differ. By number the levels are 2, 5, 10. By
        // name "case-t5" comes first, as '-' sorts before '.', followed by "case.t10" and
        // "case.t2".
        QVERIFY(writeLayouts(plot, {"case.t10.fvlayout", "case.t2.fvlayout", "case-t5.fvlayout"}, runfolders::MIXED));
        // Layouts beside the echo file's folder are not looked at.
        QVERIFY(writeLayouts(run, {"other.t1.fvlayout"}, runfolders::TYPED));

        qint64 view = -1;
        CUnstructuredSimulation* simulation = shown(kind, &view);
        CBoxAnswers boxes;
        // The answer has to be registered before the import starts, because the question comes up
        // inside that call.
        boxes.answer(kTransient, moving ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(simulation->importFvlayoutRootDir(run, true));
        // Exactly one box: the question is asked once for the run, not once per level.
        QCOMPARE(boxes.texts, QStringList{kEchoQuestion});
        QCOMPARE(simulation->getName(), QFileInfo(run).fileName() + (kind == SELKA ? "-Selka" : "-Dravo"));
        QCOMPARE(simulation->getToolTip(), run);
        QCOMPARE(simulation->getDirectory(), run);
        QCOMPARE(Preferences()->getRecentDirectory(), run);
        // The run's files are taken where they are: the current folder stays.
        QCOMPARE(QDir::currentPath(), m_workingFolder);
        // Sorted as numbers, with no level 1, which would come from the layout placed beside the
        // plot folder.
        QCOMPARE(timeCodes(simulation), (QVector<double>{2, 5, 10}));
        // The view is put on the lowest level, 2, although the blocks come from the layout of
        // level 5.
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, simulation->getId(), true), 2.0);
        QCOMPARE(simulation->getIsMovingGrid(), moving);

        // One block from the first layout by name, its grid that layout by
        // its absolute path; BC types from the echo file's wall flags.
        const QVector<CItem*> blocks = simulation->getItemList(0);
        // Three layouts still give one block; the levels are times of the same block.
        QCOMPARE(blocks.size(), 1);
        const QString first = QDir(plot).filePath(QStringLiteral("case-t5.fvlayout"));
        QCOMPARE(blocks[0]->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()), first);
        // The flags of the echo file win over the names: Wall_body is 4 in spite of its name, and
        // the inlet is 0.
        QCOMPARE(bcsOf(blocks[0]), (QStringList{"Wall_body:4", "inlet:0", "outlet:4"}));
        // Time code -1 gives the layout the block was made from, with either answer.
        QCOMPARE(gridOf(simulation->getId(), blocks[0]->getItemId(), -1.0).first, first);
        // With a moving grid, level 10 reads its own layout. With a static one it keeps the first
        // layout, so the mesh is not read again for each level.
        QCOMPARE(gridOf(simulation->getId(), blocks[0]->getItemId(), 10.0).first,
                 moving ? QDir(plot).filePath(QStringLiteral("case.t10.fvlayout")) : first);

        // Log items: a prefix names every file it begins, a file its own.
        QCOMPARE(logsOf(simulation, run),
                 (QStringList{"residual.1=log/residual.1.dat", "residual.2=log/residual.2.dat",
                              "run=log/run.hist.txt", "forces=log/forces_a.log", "forces=log/forces_b.dat"}));
        auto* log = dynamic_cast<CUnstructuredLogItem*>(simulation->getItemList(1).value(0));
        QCOMPARE(log->getParameterString(QStringLiteral("LogName"), QString()), QStringLiteral("residual.1"));
        // The three samples writeLog put there, so the log was really read and not merely listed.
        QCOMPARE(log->getLogSampleCount(), qint64(3));
        // The item can be shown in the view the case was opened in.
        QVERIFY(log->getMainSelectable(view));
    }

    // A log past the size limit is not read into memory: the import goes
    // on, the log's item stays empty and a box names the file.
    void hugeLogRefused()
    {
        const QString run = writeRun(QStringLiteral("huge"), QStringLiteral("./plot/case"));
        const QString plot = QDir(run).filePath(QStringLiteral("plot"));
        // A single layout asks no question, so the only box left to appear is the one about the
        // log.
        QVERIFY(writeLayouts(plot, {"case.t1.fvlayout"}, runfolders::TYPED));
        const QString huge = QDir(run).filePath(QStringLiteral("log/forces_a.log"));
        QFile grown(huge);
        // Growing the file by resize writes no data, and one byte past the limit is the smallest
        // size that must be refused. The three samples at its start are still there, so a count of
        // 0 shows that the file was not read at all.
        QVERIFY(grown.resize(CLogFileParser::kMaxFileSize + 1));
        CUnstructuredSimulation* simulation = shown(SELKA);
        CBoxAnswers boxes;
        QVERIFY(simulation->importFvlayoutRootDir(run, true));
        // The text comes from the parser itself, and the box names the full path of the refused
        // file.
        QCOMPARE(boxes.texts, QStringList{"Read File|" + CLogFileParser::sizeRefusal(huge)});
        QStringList samples;
        for (CItem* item : simulation->getItemList(1))
            samples << QString::number(dynamic_cast<CUnstructuredLogItem*>(item)->getLogSampleCount());
        // forces_a.log is the fourth item, after the two residual logs and run. The log behind it
        // is still read, so a refusal does not end the loop over the logs.
        QCOMPARE(samples, (QStringList{"3", "3", "3", "0", "3"}));
    }

    void echoRunChosenInTheDialog()
    {
        // The same run layout as for importFvlayoutRootDir, but the folder comes from the file
        // dialog.
        const QString run = writeRun(QStringLiteral("chosen"), QStringLiteral("./plot/case"));
        const QString plot = QDir(run).filePath(QStringLiteral("plot"));
        QDir().mkpath(plot);
        // One result with a flow solution and one grid without.
        QVERIFY(cgnsfixtures::writeMesh(QDir(plot).filePath("case.cgns"),
                                        {runfolders::piece(2, 0, kBCs, 0.0, runfolders::TYPED)}));
        // Without fields the zone has no flow solution, so grid.cgns is no candidate and case.cgns
        // is the single result.
        cgnsfixtures::SMeshZone bare = runfolders::piece(2, 0, kBCs, 0.0, runfolders::TYPED);
        bare.fields.clear();
        QVERIFY(cgnsfixtures::writeMesh(QDir(plot).filePath("grid.cgns"), {bare}));
        // An older run's echo file beside it, whose plot folder is gone: the
        // newest echo file counts.
        const QString old = QDir(run).filePath(QStringLiteral("log/earlier.echo"));
        QVERIFY(runfolders::writeText(old, echoText(QStringLiteral("./gone/case")).toUtf8()));
        // Both echo files are written within moments of each other, so their times are set apart
        // by a day to make "newest" certain. Were the older one used, its "./gone/case" would end
        // in the missing plot folder message.
        QVERIFY(runfolders::touch(old, QStringLiteral("2020-01-01 12:00:00")));
        QVERIFY(runfolders::touch(QDir(run).filePath(QStringLiteral("log/run.echo")),
                                  QStringLiteral("2020-01-02 12:00:00")));
        qint64 view = -1;
        auto* simulation = dynamic_cast<CSelkaSimulation*>(shown(SELKA, &view));
        // The dialog must still open when the folder remembered last does not exist.
        Preferences()->setRecentDirectory(path(QStringLiteral("no longer there")));
        // An empty answer stands for a cancelled dialog: the import returns false and adds nothing
        // to the case, which can then be used for the second try.
        const std::unique_ptr<CModalAnswer> cancel = answerFileDialog(QString());
        QVERIFY(!simulation->importFvlayoutRootFile(true));
        QCOMPARE(simulation->getItemCount(), qint64(0));
        // The second answer chooses the run folder, not the echo file in it.
        const std::unique_ptr<CModalAnswer> chooser = answerFileDialog(run);
        CBoxAnswers boxes;
        QVERIFY(simulation->importFvlayoutRootFile(true));
        // One result is no series, so the moving-grid question does not come up.
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(simulation->getDirectory(), run);
        QCOMPARE(simulation->getItemList(0).size(), 1);
        QCOMPARE(bcsOf(simulation->getItemList(0).value(0)), (QStringList{"Wall_body:4", "inlet:0", "outlet:4"}));
        // Two residual logs, run.hist.txt and two forces files make five items.
        QCOMPARE(simulation->getItemList(1).size(), 5);
        // A single result has no time level; the views keep -1.
        QCOMPARE(simulation->getTimeCodeCount(), qint64(0));
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, simulation->getId(), true), -1.0);
        // Time 0 still finds the field, though the case has no time levels, and it comes from the
        // file with a solution and not from grid.cgns.
        QCOMPARE(densityFilesAt(simulation->getId(), 0.0), QStringList{QDir(plot).filePath("case.cgns")});
    }

    void echoSeries()
    {
        const QString run = writeRun(QStringLiteral("echoseries"), QStringLiteral("./plot/wing"));
        const QString plot = QDir(run).filePath(QStringLiteral("plot"));
        // The level goes into the name, as ".t1" and ".t2" after "wing", and into the result as
        // its time. With no layouts in the plot folder, the import has to recognise the series by
        // these names.
        for (int level : {1, 2})
            QVERIFY(!runfolders::writeResult(plot, QStringLiteral("wing"), QStringLiteral(".t%1").arg(level), 1,
                                             level, runfolders::TYPED, kBCs)
                         .isEmpty());
        CUnstructuredSimulation* simulation = shown(SELKA);
        CBoxAnswers boxes;
        QVERIFY(simulation->importFvlayoutRootDir(run, true));
        // The echo file's wording is expected, since the series was reached through its plot
        // prefix.
        QCOMPARE(boxes.texts, QStringList{kEchoQuestion});
        QCOMPARE(timeCodes(simulation), (QVector<double>{1, 2}));
        QVERIFY(simulation->getIsTransient());
        // The echo file's wall flags reach the blocks of a series too.
        QCOMPARE(bcsOf(simulation->getItemList(0).value(0)), (QStringList{"Wall_body:4", "inlet:0", "outlet:4"}));
        // A series is handed on without log items.
        QVERIFY(simulation->getItemList(1).isEmpty());
        QCOMPARE(QDir::currentPath(), m_workingFolder);
    }

    void missingPlotFolderNeverTriesLayouts()
    {
        const QString run = writeRun(QStringLiteral("noplot"), QStringLiteral("./plot/case"));
        // A layout that could be imported lies right in the run folder. The refusal below shows
        // that an echo file which was found settles the matter, even when its plot folder is
        // missing.
        QVERIFY(writeLayouts(run, {"case.t1.fvlayout"}, runfolders::TYPED));
        CUnstructuredSimulation* simulation = shown(SELKA);
        CBoxAnswers boxes;
        QVERIFY(!simulation->importFvlayoutRootDir(run, true));
        // The message gives the prefix as written and the folder it resolves to: "./plot/case"
        // loses its last part and is taken from the run folder, not from the "log" folder that
        // holds the echo file.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Analyze Error|Plot directory not found. Echo plot prefix: "
                                                         "'./plot/case', resolved to: '%1/plot'")
                                              .arg(run)});
        // A refused import leaves neither items nor time levels behind.
        QCOMPARE(simulation->getItemCount(), qint64(0));
        QCOMPARE(simulation->getTimeCodeCount(), qint64(0));
        // Without the echo file (the CGNS module's road) the run folder's own
        // layouts are imported.
        CUnstructuredSimulation* other = shown(SELKA);
        // The second argument decides whether an echo file is looked for; with false the same
        // folder imports well.
        QVERIFY(other->importFvlayoutRootDir(run, false));
        // The count still includes the refusal above, so 1 means that the second import showed no
        // box.
        QCOMPARE(boxes.texts.size(), 1);
        // The level comes from "case.t1.fvlayout" in the run folder itself.
        QCOMPARE(timeCodes(other), (QVector<double>{1}));
        QCOMPARE(other->getItemList(0).size(), 1);
        QCOMPARE(QDir::currentPath(), m_workingFolder);
    }

    // ---- Layout files of a folder ------------------------------------------------------------

    void layoutFolders_data()
    {
        // Columns: the files to write, the time codes expected in order, whether the moving-grid
        // question comes up, and the layout that gives the blocks.
        QTest::addColumn<QStringList>("layouts");
        QTest::addColumn<QVector<double>>("levels");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("blocksFrom");
        // The index may follow ".t" or "-t". The levels are ordered by number and the blocks come
        // from the first name.
        QTest::newRow("t10, t2 and -t5") << QStringList{"case.t10.fvlayout", "case.t2.fvlayout", "case-t5.fvlayout"}
                                         << QVector<double>{2, 5, 10} << true << "case-t5.fvlayout";
        // The ending is recognised in capitals, but ".T3" is not read as an index, so that file
        // gets level 0 and not 3. Capitals sort before small letters, which makes it the source of
        // the blocks.
        QTest::newRow("a layout name in capitals has no index")
            << QStringList{"CASE.T3.FVLAYOUT", "case.t4.fvlayout"} << QVector<double>{0, 4} << true
            << "CASE.T3.FVLAYOUT";
        // The question depends on the number of layouts, not of levels: two files are asked about
        // although only one level results.
        QTest::newRow("two layouts without index share level 0")
            << QStringList{"a.fvlayout", "b.fvlayout"} << QVector<double>{0} << true << "a.fvlayout";
        // The index is still used when there is just one layout, so the level is 7 and not 0.
        QTest::newRow("a single layout asks nothing") << QStringList{"case.t7.fvlayout"} << QVector<double>{7}
                                                      << false << "case.t7.fvlayout";
    }

    void layoutFolders()
    {
        QFETCH(QStringList, layouts);
        QFETCH(QVector<double>, levels);
        QFETCH(bool, asked);
        QFETCH(QString, blocksFrom);
        // One folder per row, since layouts left by another row would add levels.
        const QString folder = path(QStringLiteral("layouts/") + QTest::currentDataTag());
        QVERIFY(writeLayouts(folder, layouts, runfolders::TYPED));
        qint64 view = -1;
        CUnstructuredSimulation* simulation = shown(DRAVO, &view);
        CBoxAnswers boxes;
        // Registered for every row; in the row that asks nothing it is simply not used.
        boxes.answer(kTransient, QMessageBox::No);
        // An echo file is looked for here, but the folder has none, so the import goes on to the
        // layouts.
        QVERIFY(simulation->importFvlayoutRootDir(folder, true));
        QCOMPARE(boxes.texts, asked ? QStringList{kFolderQuestion} : QStringList{});
        QCOMPARE(timeCodes(simulation), levels);
        // Where the question is asked, the answer No makes the grid static. A single layout is not
        // asked about and counts as moving.
        QCOMPARE(simulation->getIsMovingGrid(), !asked);
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, simulation->getId(), true), levels.first());
        QCOMPARE(simulation->getItemList(0).value(0)->getParameterString(QStringLiteral("Grid.AbsoluteFileName"),
                                                                        QString()),
                 QDir(folder).filePath(blocksFrom));
        // With no echo file the types follow the names: Wall_body is a wall (0) and the others are
        // 4, the reverse of what the echo file gives for Wall_body and the inlet.
        QCOMPARE(bcsOf(simulation->getItemList(0).value(0)), (QStringList{"Wall_body:0", "inlet:4", "outlet:4"}));
        QCOMPARE(QDir::currentPath(), m_workingFolder);
        // Log items come from the echo file, so a plain folder has none.
        QVERIFY(simulation->getItemList(1).isEmpty());
    }

    // ---- A folder's CGNS result ----------------------------------------------------------------

    void singleResults()
    {
        const QString folder = path(QStringLiteral("single"));
        QDir().mkpath(folder);
        QVERIFY(cgnsfixtures::writeMesh(QDir(folder).filePath("result.cgns"),
                                        {runfolders::piece(2, 0, kBCs, 0.0, runfolders::MIXED)}));
        // A second file that has a mesh but no flow solution. It must not count, or the folder
        // would be refused for holding two results.
        cgnsfixtures::SMeshZone bare = runfolders::piece(2, 0, kBCs, 0.0, runfolders::TYPED);
        bare.fields.clear();
        QVERIFY(cgnsfixtures::writeMesh(QDir(folder).filePath("grid.cgns"), {bare}));
        CUnstructuredSimulation* simulation = shown(SELKA);
        CBoxAnswers boxes;
        // Without layouts the folder's CGNS files are tried next, and the one with a solution is
        // taken.
        QVERIFY(simulation->importFvlayoutRootDir(folder, false));
        QVERIFY(boxes.texts.isEmpty());
        // A file without a series adds no time level.
        QCOMPARE(simulation->getTimeCodeCount(), qint64(0));
        QCOMPARE(simulation->getItemList(0).size(), 1);
        QCOMPARE(densityFilesAt(simulation->getId(), 0.0), QStringList{QDir(folder).filePath("result.cgns")});

        // A numbered series asks the folder's question.
        const QString series = path(QStringLiteral("folderseries"));
        // The two levels differ only in "-t3" and "-t6" after the same stem, which is what makes
        // them one series.
        for (int level : {3, 6})
            QVERIFY(!runfolders::writeResult(series, QStringLiteral("wing"), QStringLiteral("-t%1").arg(level), 1,
                                             level, runfolders::MIXED, kBCs)
                         .isEmpty());
        CUnstructuredSimulation* transient = shown(DRAVO);
        QVERIFY(transient->importFvlayoutRootDir(series, true));
        // The box list was empty after the first import, so this one entry belongs to the series.
        QCOMPARE(boxes.texts, QStringList{kFolderQuestion});
        QCOMPARE(timeCodes(transient), (QVector<double>{3, 6}));
    }

    // ---- Refusals ------------------------------------------------------------------------------

    void refusals_data()
    {
        // The setup names the files that refusals() writes and also the run's folder. The message
        // may contain %1, which stands for that folder.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("message");
        // This folder is never created.
        QTest::newRow("missing folder") << "missing" << true << "Analyze Error|Failed to open folder";
        // The echo file exists but has no --plot section. Prefix and folder are both reported as
        // empty, although the text holds other prefixes under --log and --uns.
        QTest::newRow("echo without a plot section")
            << "noprefix" << true << "Analyze Error|Plot directory not found. Echo plot prefix: '', resolved to: ''";
        // A grid without a flow solution is named, with the import that reads it.
        const QString gridOnly = QStringLiteral(" (taken for a CGNS file): it holds a grid without a flow solution; "
                                                "File > Import > CGNS... of a Selka or Dravo case reads such a grid");
        // The note on grid.cgns follows on its own line, so the user learns why the file that is
        // there was not used.
        QTest::newRow("echo, no result in the plot folder")
            << "echoempty" << true
            << "Analyze Error|Failed to analyze simulation. No CGNS files with Flow Solution found in plot "
               "directory '%1/plot'\n%1/plot/grid.cgns" + gridOnly;
        // Of "a.cgns" and "b.t1.cgns" just one carries an index, so they make no series and none
        // of them can be preferred.
        QTest::newRow("echo, two results and no series")
            << "echotwo" << true
            << "Analyze Error|Failed to analyze simulation. Multiple CGNS files (2) with Flow Solution exist in "
               "'%1/plot'. Cannot determine which to use.";
        // Each of the two would be a valid series alone. Together they leave the choice open, and
        // the message counts files (4), not series.
        QTest::newRow("echo, a wing and a flap series")
            << "echocases" << true
            << "Analyze Error|Failed to analyze simulation. Multiple CGNS files (4) with Flow Solution exist in "
               "'%1/plot'. Cannot determine which to use.";
        // The folder's road also mentions the layouts, which it looked for before the CGNS files.
        QTest::newRow("folder, no result")
            << "empty" << false
            << "Analyze Error|Failed to analyze simulation. No fvlayout files found and no CGNS files with "
               "non-empty Flow Solution in '%1'\n%1/grid.cgns" + gridOnly;
        // The same two files as in the echo case, here directly in the run folder.
        QTest::newRow("folder, two results and no series")
            << "two" << false
            << "Analyze Error|Failed to analyze simulation. No fvlayout files found and multiple CGNS files (2) "
               "with Flow Solution exist in '%1'. Cannot determine which to use.";
        // An empty message stands for a refusal without a box.
        QTest::newRow("a layout naming no CGNS file") << "emptylayout" << false << "";
    }

    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(bool, echo);
        QFETCH(QString, message);
        const QString run = path(QStringLiteral("refused/") + setup);
        // The echo rows put their files in "plot", the others in the run folder itself.
        const QString results = echo ? QDir(run).filePath(QStringLiteral("plot")) : run;
        // Writes one mesh into the results folder. With fields off the file is a grid without a
        // flow solution, and the name alone decides whether it looks like part of a series.
        auto result = [&](const QString& name, bool fields) {
            cgnsfixtures::SMeshZone zone = runfolders::piece(2, 0, kBCs, 0.0, runfolders::TYPED);
            if (!fields)
                zone.fields.clear();
            QVERIFY(cgnsfixtures::writeMesh(QDir(results).filePath(name), {zone}));
        };
        // Creating the results folder also creates the run folder above it, so the "missing" row
        // has to stay out of this.
        if (setup != QLatin1String("missing")) {
            QVERIFY(QDir().mkpath(results));
            // The null string drops the --plot section. The other rows use "./plot/a", whose
            // folder is "plot"; that no file has to begin with "a" shows in the flap and wing row,
            // where all four are counted.
            if (echo)
                QVERIFY(runfolders::writeText(QDir(run).filePath(QStringLiteral("log/run.echo")),
                                              echoText(setup == QLatin1String("noprefix") ? QString()
                                                                                          : QStringLiteral("./plot/a"))
                                                  .toUtf8()));
        }
        if (setup == QLatin1String("echoempty") || setup == QLatin1String("empty"))
            result(QStringLiteral("grid.cgns"), false);
        if (setup == QLatin1String("echotwo") || setup == QLatin1String("two")) {
            result(QStringLiteral("a.cgns"), true);
            result(QStringLiteral("b.t1.cgns"), true);
        }
        if (setup == QLatin1String("echocases"))
            for (const char* name : {"wing.t1.cgns", "wing.t2.cgns", "flap-t1.cgns", "flap-t2.cgns"})
                result(QString::fromLatin1(name), true);
        // The layout itself is readable, but its one entry is no CGNS file, and no such file is
        // written either.
        if (setup == QLatin1String("emptylayout"))
            QVERIFY(runfolders::writeLayout(QDir(run).filePath(QStringLiteral("case.t4.fvlayout")), {"notes.txt"}));

        CUnstructuredSimulation* simulation = shown(SELKA);
        CBoxAnswers boxes;
        // Looking for an echo file is switched on for every row; the folder rows have none and
        // fall through to the layouts and results.
        QVERIFY(!simulation->importFvlayoutRootDir(run, true));
        // arg() replaces every %1, so a message naming the folder twice needs one call. It is used
        // only where a %1 exists, because arg() on a text without a marker just prints a warning.
        QCOMPARE(boxes.texts, message.isEmpty()                            ? QStringList{}
                              : message.contains(QLatin1String("%1")) ? QStringList{message.arg(run)}
                                                                      : QStringList{message});
        QCOMPARE(simulation->getItemCount(), qint64(0));
        // The folder is remembered even when the import is refused, including the one that does
        // not exist.
        QCOMPARE(Preferences()->getRecentDirectory(), run);
        // Failed or not, the import leaves the current folder alone.
        QCOMPARE(QDir::currentPath(), m_workingFolder);
        // A layout that names nothing still added its time level.
        QCOMPARE(simulation->getTimeCodeCount(), qint64(setup == QLatin1String("emptylayout") ? 1 : 0));
    }

    void unreadableEchoFile()
    {
        CUnstructuredSimulation* simulation = shown(SELKA);
        // A folder other than the usual one, so the last check proves that the import keeps
        // whatever folder is current and does not merely go back to the first. cleanup() undoes
        // the move.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        CBoxAnswers boxes;
        const QString missing = path(QStringLiteral("gone/run.echo"));
        // Calls the echo file's road directly, past the search for the file in a run folder.
        QVERIFY(!simulation->importFromEchoFile(missing));
        QCOMPARE(boxes.texts, QStringList{"Analyze Error|Failed to parse echo file: " + missing});
        QCOMPARE(QDir::currentPath(), m_dir.path());
    }

    // ---- Grids of an earlier import ------------------------------------------------------------

    void gridsLoadAfterAnotherImport()
    {
        // Two runs whose layouts and pieces have the same names; the second
        // lies 10 further along x.
        const QString first = path(QStringLiteral("runs/first"));
        const QString second = path(QStringLiteral("runs/second"));
        QVERIFY(writeLayouts(first, {"case.t1.fvlayout"}, runfolders::TYPED));
        // Both runs hold a "case.t1_p1.cgns", so a name without its folder could open either one.
        // The shift of 10 shows which was read.
        QVERIFY(writeLayouts(second, {"case.t1.fvlayout"}, runfolders::TYPED, 10.0));
        CBoxAnswers boxes;
        CUnstructuredSimulation* a = shown(SELKA);
        // The layouts are taken without looking for an echo file, and a single one per run means
        // no question has to be answered.
        QVERIFY(a->importFvlayoutRootDir(first, false));
        CUnstructuredSimulation* b = shown(SELKA);
        QVERIFY(b->importFvlayoutRootDir(second, false));
        QCOMPARE(QDir::currentPath(), m_workingFolder);
        // The first case's grid is loaded again now, after the second run's import.
        MemoryManager()->FreeAllMemory();
        // The lowest x is 0 for the first run and 10 for the second. Reading the pieces through a
        // folder remembered from the last import would give 10 for both.
        QCOMPARE(gridOf(a->getId(), a->getItemIdList(0).value(0), -1.0).second, 0.0);
        QCOMPARE(gridOf(b->getId(), b->getItemIdList(0).value(0), -1.0).second, 10.0);
    }

    // ---- Against VTK ---------------------------------------------------------------------------

    void coordinatesAndFieldsAgainstVtk()
    {
        // The comparison needs the vtk module in Python, which reads the same files independently
        // of the code under test.
        REQUIRE_PYTHON_MODULES("vtk");
        const QString folder = path(QStringLiteral("peer"));
        QDir().mkpath(folder);
        QStringList pieces;
        for (int k = 0; k < 3; ++k) {
            // The index comes after the piece number here, as in "run_p1.t4.cgns".
            const QString piece = QDir(folder).filePath(QStringLiteral("run_p%1.t4.cgns").arg(k + 1));
            // Each piece carries the time 4, matching the level in its name and in the layout's.
            QVERIFY(cgnsfixtures::writeMesh(piece, {runfolders::piece(3, k, kBCs, 4.0, runfolders::MIXED, 0.25)}));
            pieces << piece;
        }
        // The layout names the second piece as "run_p2-t4.cgns", a name it gets only with the
        // rename below. Both have to be done before the import reads the layout.
        QVERIFY(runfolders::writeLayout(QDir(folder).filePath(QStringLiteral("run.t4.fvlayout")),
                                        {"run_p1.t4.cgns", "run_p2-t4.cgns", "run_p3.t4.cgns"}, true));
        QVERIFY(QFile::rename(pieces[1], QDir(folder).filePath(QStringLiteral("run_p2-t4.cgns"))));
        // The list goes to the script further on, so it must follow the rename; its order is also
        // the order of the pieces in the layout.
        pieces[1] = QDir(folder).filePath(QStringLiteral("run_p2-t4.cgns"));
        CBoxAnswers boxes;
        CUnstructuredSimulation* simulation = shown(SELKA);
        QVERIFY(simulation->importFvlayoutRootDir(folder, false));

        QProcess vtk;
        // The field's name comes first, then the pieces in order. The script prints one JSON
        // object with flat lists of points and values.
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/unstructured/vtk_cgns_pieces.py"),
                              QStringLiteral("Density")}
                      + pieces);
        // Two minutes are allowed, as starting Python with VTK can take long.
        QVERIFY(vtk.waitForFinished(120000));
        QCOMPARE(vtk.exitCode(), 0);
        const QJsonObject peer = QJsonDocument::fromJson(vtk.readAllStandardOutput()).object();
        const QJsonArray points = peer.value(QStringLiteral("points")).toArray();
        const QJsonArray values = peer.value(QStringLiteral("values")).toArray();
        // Three pieces of 64 nodes with three coordinates each make 576 numbers. Output that is
        // not valid JSON gives an empty list and stops here, before the loop indexes into it.
        QCOMPARE(points.size(), 3 * 3 * 64);

        const qint64 id = simulation->getId();
        // Asked for at level 4, the only one the layout's name gives.
        IGrid* grid = GridManager()->getGrid(id, simulation->getItemIdList(0).value(0), -1, 4.0);
        QVERIFY(grid);
        // 192 nodes: the pieces are joined without merging the nodes they share, otherwise the
        // counts would differ.
        QCOMPARE(grid->getNodeCount() * 3, qint64(points.size()));
        // The variables are found by name among those at nodes, since their ids are given out
        // during the import.
        const long long density = VariableManager()->searchVariable(id, QStringLiteral("Density"), POSITION_NODES);
        const long long x = VariableManager()->searchVariable(id, QStringLiteral("X"), POSITION_NODES);
        ISolution* field = SolutionManager()->getSolution(density, id, 1, 4.0, kWhole1, kWhole2);
        // The coordinate x is also offered as a variable, and is read through the same call as a
        // field of the file.
        ISolution* xs = SolutionManager()->getSolution(x, id, 1, 4.0, kWhole1, kWhole2);
        QVERIFY(field && xs);
        // The same node numbers are used on both sides. Node n has its coordinates at 3n, 3n + 1
        // and 3n + 2: node 64, the first of the second piece, reads 192 to 194 and value 64. A
        // different order of pieces would therefore show up as a mismatch.
        for (qint64 n = 0; n < grid->getNodeCount(); ++n) {
            const DVector3D p = grid->getP(n);
            QCOMPARE(p.x, points[int(3 * n)].toDouble());
            QCOMPARE(p.y, points[int(3 * n + 1)].toDouble());
            QCOMPARE(p.z, points[int(3 * n + 2)].toDouble());
            QCOMPARE(field->getScalar(n), values[int(n)].toDouble());
            // The variable X must agree with the grid's own coordinate, not just with VTK's.
            QCOMPARE(xs->getScalar(n), p.x);
        }
        // The grid and both fields are given back once the loop has read the last value from them.
        field->Dispose();
        xs->Dispose();
        grid->Dispose();
    }

};

} // namespace tst_runoutputimports

using tst_runoutputimports::TestRunOutputImports;

// The class is declared in this source file, so its moc output has to be included below it, under
// the name of the file.
QTEST_MAIN(TestRunOutputImports)
#include "tst_runoutputimports.moc"
