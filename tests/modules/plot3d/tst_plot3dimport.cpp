// The Plot3D import driver on real Plot3D sets shown in two views: what the
// user's choices in the import dialog lead to (full import, "No Data Read"
// with a display file or a FieldView restart set, refusals), the boundary
// files beside the grid files and the FieldView display file it writes.

#include "io/dataservices.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dimportchoice.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/fixtures.h"
#include "support/importfixtures.h"
#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_plot3dimport {

using namespace plot3dimport;

class TestPlot3DImport : public QObject
{
    Q_OBJECT

    QString m_fixtures;
    QTemporaryDir m_dir;
    SShownViews m_shown;
    CRecordingDocumentGui& m_gui = m_shown.gui;
    SPlot3DImportChoice m_choice;
    int m_dialogRuns = 0;
    QVector<QStringList> m_dialogGrids;   // the grid files the dialog was filled with, per run

    QString fixture(const QString& relative) const { return QDir(m_fixtures).filePath(relative); }

    static CPlot3DSimulation* document() { return SShownViews::document(); }

    // The two pairs of one folder, with their Q files.
    SPlot3DImportChoice pairsChoice() const
    {
        SPlot3DImportChoice choice;
        choice.accepted = true;
        choice.gridInfoList = {gridPack(fixture("pairs/left.x"), {0}), gridPack(fixture("pairs/right.x"), {0})};
        choice.qInfoList = {probed(fixture("pairs/left.q")), probed(fixture("pairs/right.q"))};
        return choice;
    }

    static int selectableCount(const CPlot3DSimulation* s, qint64 view, qint64 mask)
    {
        return SelectableManager()->getSelectableList(view, s->getId(), mask, false).size();
    }

    static QVector<int> patchCounts(const CPlot3DSimulation* s)
    {
        QVector<int> counts;
        for (CItem* item : s->getItemList(0))
            counts << dynamic_cast<CBlock*>(item)->getBoundaryPatchList().size();
        return counts;
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fixtures = plot3dtest::fixtureFolder(error);
        QVERIFY2(!m_fixtures.isEmpty(), qPrintable(error));
        QVERIFY(m_dir.isValid());
        installDataServices();
        CPlot3DSimulation::setImportDialogRunner([this](CPlot3DDialog& dialog) {
            ++m_dialogRuns;
            QStringList grids;
            for (const CDataPack& pack : dialog.getGridInfoList())
                grids << QFileInfo(pack.getParameterString(QStringLiteral("FileName"), QString())).fileName();
            m_dialogGrids << grids;
            return m_choice;
        });
    }

    void cleanupTestCase() { CPlot3DSimulation::setImportDialogRunner(nullptr); }

    void init()
    {
        m_shown.install();
        m_choice = SPlot3DImportChoice();
        m_dialogRuns = 0;
        m_dialogGrids.clear();
    }

    void cleanup() { m_shown.remove(); }

    // The choices of the dialog and what the document does with them.
    void choices_data()
    {
        QTest::addColumn<bool>("withData");     // the wing set registered before
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("noDataRead");
        QTest::addColumn<bool>("fieldView");    // a restart set read in the dialog
        QTest::addColumn<QString>("display");   // "", "good" or "broken"
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("messages");  // %1 the chosen display file
        QTest::addColumn<QString>("gridFile");  // file name of "GridFile" afterwards
        QTest::addColumn<QString>("current");   // file name of the current display file
        QTest::addColumn<int>("cuts");          // coordinate surfaces in each view (the restart set has 2)
        QTest::addColumn<bool>("skip");

        const QString refused =
            QStringLiteral("No Data Read: The simulation has no data loaded.\n\n'No Data Read' applies a display on "
                           "top of existing data \u2014 load data first, or uncheck 'No Data Read'.");
        QTest::newRow("cancelled") << false << false << false << false << "good" << false << "" << "" << "" << 0
                                   << false;
        QTest::newRow("No Data Read, display file, no data") << false << true << true << false << "good" << false
                                                             << refused << "" << "" << 0 << false;
        QTest::newRow("No Data Read, restart set, no data") << false << true << true << true << "" << false
                                                            << refused << "" << "" << 0 << false;
        QTest::newRow("No Data Read, display file on data: applied, nothing read")
            << true << true << true << false << "good" << true << "" << "wing.x" << "chosen.disp" << 1 << true;
        QTest::newRow("No Data Read, restart set and display file: the restart set alone")
            << true << true << true << true << "good" << true << "" << "wing.x"
            << "fieldview-import~analyze.disp" << 2 << true;
        QTest::newRow("No Data Read without a file: the full import")
            << false << true << true << false << "" << true << "" << "left.x" << "" << 0 << false;
        QTest::newRow("full import with a display file")
            << false << true << false << false << "good" << true << "" << "left.x" << "chosen.disp" << 1 << true;
        QTest::newRow("first view refuses the display file: the second is not asked, the flag set")
            << false << true << false << false << "broken" << true
            << "Display File: Invalid display file format:\n%1" << "left.x" << "" << 0 << true;
        QTest::newRow("display file that does not exist: not offered")
            << false << true << false << false << "missing" << true << "" << "left.x" << "" << 0 << false;
    }

    void choices()
    {
        QFETCH(bool, withData);
        QFETCH(bool, accepted);
        QFETCH(bool, noDataRead);
        QFETCH(bool, fieldView);
        QFETCH(QString, display);
        QFETCH(bool, result);
        QFETCH(QString, messages);
        QFETCH(QString, gridFile);
        QFETCH(QString, current);
        QFETCH(int, cuts);
        QFETCH(bool, skip);

        // A copy of the wing set: the FieldView display file is written beside it.
        QTemporaryDir folder;
        for (const char* name : {"wing.x", "wing.q"})
            QVERIFY(QFile::copy(fixture(QStringLiteral("wing/") + name), folder.filePath(name)));
        CPlot3DSimulation* s = document();
        if (withData)
            QVERIFY(s->updateComputationalData(gridPack(folder.filePath("wing.x"), {0, 1}),
                                               probed(folder.filePath("wing.q")), {}, false, false));
        const QString chosen = m_dir.filePath("chosen.disp");
        QVERIFY(writeBytes(chosen, display == "broken"
                                      ? QByteArray("{\"viewportDisp\": ")
                                      : QByteArray(R"({"viewportDisp": {"coordinateSurfaces": [
                                            {"planeNormal": [0, 0, 1], "planeValue": 0.5}]}})")));

        m_choice = pairsChoice();
        m_choice.accepted = accepted;
        m_choice.isNoDataRead = noDataRead;
        if (fieldView) {
            m_choice.isFieldViewLoaded = true;
            m_choice.fieldViewFile = fixture("fv/case.dat");
            m_choice.fieldViewParser.parse(m_choice.fieldViewFile);
        }
        if (!display.isEmpty())
            m_choice.displayFile = display == "missing" ? m_dir.filePath("nothing.disp") : chosen;

        QCOMPARE(s->importPlot3D(1), result);
        QCOMPARE(m_dialogRuns, 1);
        // One grid and one Q file fill the dialog's single-file form.
        QCOMPARE(m_dialogGrids.first(), withData ? QStringList{"wing.x"} : QStringList());
        QCOMPARE(m_gui.m_messages.join('|'), messages.contains("%1") ? messages.arg(chosen) : messages);
        QCOMPARE(QFileInfo(s->getGridFile()).fileName(), gridFile);
        QCOMPARE(QFileInfo(s->getDisplayFilePath()).fileName(), current);
        QCOMPARE(selectableCount(s, 1, 2), cuts);
        QCOMPARE(selectableCount(s, 2, 2), cuts);
        QCOMPARE(s->getSkipDisplayRestore(), skip);
        // The restart file is taken as soon as the dialog is accepted with one.
        QCOMPARE(s->getFieldViewRestartFile(), fieldView && accepted ? fixture("fv/case.dat") : QString());
        if (gridFile == "wing.x")   // nothing of the pairs was read
            QCOMPARE(s->getItemCount(), 2LL);
    }

    // The full import names the document after the first grid file's folder
    // and reads the boundary file of both pairs' folder.
    void pairsWithBoundaryFile()
    {
        CPlot3DSimulation* s = document();
        QVERIFY(!s->hasBoundaryPatches());
        m_choice = pairsChoice();
        QVERIFY(s->importPlot3D(1));
        QCOMPARE(s->getName(), QStringLiteral("pairs-Plot3D"));
        QCOMPARE(s->getToolTip(), QFileInfo(fixture("pairs/left.x")).absolutePath());
        QCOMPARE(s->getGridFileList().size(), 2);
        // Grid 3 of the boundary file names no block: its two patches are dropped.
        QCOMPARE(patchCounts(s), (QVector<int>{2, 1}));
        QVERIFY(s->hasBoundaryPatches());
        for (qint64 view : {1, 2})
            QCOMPARE(selectableCount(s, view, 128), 3);
        QCOMPARE(s->loadBoundaryFiles({fixture("pairs/both.fvbnd")}), 0LL);

        // A second import of the same files adds no patch and no surface.
        m_choice = pairsChoice();
        QVERIFY(s->importPlot3D(1));
        QCOMPARE(m_dialogGrids.last(), (QStringList{"left.x", "right.x"}));   // the list form
        QCOMPARE(patchCounts(s), (QVector<int>{2, 1}));
        for (qint64 view : {1, 2})
            QCOMPARE(selectableCount(s, view, 128), 3);
    }

    void loadBoundaryFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("attached");
        QTest::addColumn<QVector<int>>("patches");
        QTest::newRow("patches on grid 3 of two blocks dropped")
            << "FVBND 1 4\nWall\nBOUNDARIES\n1 1 1 1 1 $ 1 $\n1 3 1 1 1 $ 1 $\n1 2 1 $ 1 1 1 $\n" << qint64(2)
            << QVector<int>{1, 1};
        QTest::newRow("unresolved patch (no single index) dropped")
            << "FVBND 1 4\nWall\nBOUNDARIES\n1 1 1 4 1 3 1 2\n1 2 1 1 1 $ 1 $\n" << qint64(1) << QVector<int>{0, 1};
        QTest::newRow("a file that is no boundary file is skipped") << "grid\n1 2 3\n" << qint64(0)
                                                                    << QVector<int>{0, 0};
        QTest::newRow("the same patch twice in one file attached once")
            << "FVBND 1 4\nWall\nBOUNDARIES\n1 1 1 1 1 $ 1 $\n1 1 1 1 1 $ 1 $\n" << qint64(1) << QVector<int>{1, 0};
    }

    void loadBoundaryFiles()
    {
        QFETCH(QString, text);
        QFETCH(qint64, attached);
        QFETCH(QVector<int>, patches);
        CPlot3DSimulation* s = document();
        QVERIFY(s->updateComputationalData(gridPack(fixture("wing/wing.x"), {0, 1}), CDataPack(), {}, false, false));
        const QString path = m_dir.filePath("table.fvbnd");
        QVERIFY(writeBytes(path, text.toUtf8()));
        QCOMPARE(s->loadBoundaryFiles({path, m_dir.filePath("absent.fvbnd")}), attached);
        QCOMPARE(patchCounts(s), patches);
        QCOMPARE(s->hasBoundaryPatches(), attached > 0);
        QCOMPARE(selectableCount(s, 2, 128), int(attached));
        QCOMPARE(s->loadBoundaryFiles({}), 0LL);
    }

    // A restart set imported with its grid: the FieldView display file holds
    // the data files, every view got it and shows no block item.
    void fieldViewFullImport()
    {
        REQUIRE_PEER(jqPresent(), QStringLiteral("jq"));
        QTemporaryDir folder;
        const QString grid = folder.filePath("grid_3d_le_r8_m4.x");
        QVERIFY(QFile::copy(fixture("fv/grid_3d_le_r8_m4.x"), grid));
        CPlot3DSimulation* s = document();
        m_choice.accepted = true;
        m_choice.gridInfoList = {gridPack(grid, {0, 1, 2})};
        m_choice.isFieldViewLoaded = true;
        m_choice.fieldViewFile = fixture("fv/case.dat");
        m_choice.fieldViewParser.parse(m_choice.fieldViewFile);
        QVERIFY(s->importPlot3D(1));
        QCOMPARE(m_gui.m_messages, QStringList());

        const QString written = folder.filePath("fieldview-import~analyze.disp");
        QCOMPARE(s->getDisplayFilePath(), written);
        QCOMPARE(jq(R"(.userCustomSettings | with_entries(select(.key | startswith("dataFiles."))))", written),
                 QStringLiteral(R"({"dataFiles.functionFiles":[],"dataFiles.gridFile":"%1",)"
                                R"("dataFiles.gridFileIndexList":[0,1,2],"dataFiles.qFile":""})")
                     .arg(grid));
        QCOMPARE(jq(".viewportDisp.coordinateSurfaces | length", written), QStringLiteral("2"));
        for (qint64 view : {1, 2}) {
            const QVector<ISelectable*> blocks = SelectableManager()->getSelectableList(view, s->getId(), 16, false);
            QCOMPARE(blocks.size(), 3);
            for (ISelectable* block : blocks)
                QVERIFY(!block->getVisible(false));
            QCOMPARE(selectableCount(s, view, 2), 2);
        }
        QVERIFY(s->getSkipDisplayRestore());
        // The restore that follows an import only takes the flag down.
        QVERIFY(!s->restoreDisplayFromFile(1));
        QVERIFY(m_gui.m_offeredFiles.isEmpty());
        QVERIFY(!s->getSkipDisplayRestore());
    }

    // "No Data Read" with a restart set writes the file with the function
    // files only when there are some; a folder that cannot be written is
    // reported and leaves the flag down.
    void fieldViewDisplayFileOnData()
    {
        REQUIRE_PEER(jqPresent(), QStringLiteral("jq"));
        QTemporaryDir folder;
        for (const char* name : {"left.x", "left.q"})
            QVERIFY(QFile::copy(fixture(QStringLiteral("pairs/") + name), folder.filePath(name)));
        CPlot3DSimulation* s = document();
        QVERIFY(s->updateComputationalData(gridPack(folder.filePath("left.x"), {0}), probed(folder.filePath("left.q")),
                                           {}, false, false));
        m_choice.accepted = true;
        m_choice.isNoDataRead = true;
        m_choice.isFieldViewLoaded = true;
        m_choice.fieldViewFile = fixture("fv/case.dat");
        m_choice.fieldViewParser.parse(m_choice.fieldViewFile);
        QVERIFY(s->importPlot3D(1));
        const QString written = folder.filePath("fieldview-import~analyze.disp");
        QCOMPARE(jq(R"(.userCustomSettings | with_entries(select(.key | startswith("dataFiles."))) | keys)", written),
                 QStringLiteral(R"(["dataFiles.gridFile","dataFiles.gridFileIndexList","dataFiles.qFile"])"));
        QCOMPARE(jq(R"(.userCustomSettings["dataFiles.qFile"])", written),
                 QStringLiteral("\"%1\"").arg(folder.filePath("left.q")));
        // No data read: the block items stay shown.
        for (ISelectable* block : SelectableManager()->getSelectableList(2, s->getId(), 16, false))
            QVERIFY(block->getVisible(false));

        // A folder in the way of the file: reported; without data nothing is
        // applied and the flag stays down, the full import goes on.
        QVERIFY(QFile::remove(written));
        QVERIFY(QDir(folder.path()).mkdir("fieldview-import~analyze.disp"));
        s->setSkipDisplayRestore(false);
        QVERIFY(!s->importPlot3D(1));
        const QString failed =
            QStringLiteral("FieldView Restart: Failed to save display file:\n%1\n%1: Is a directory")
                .arg(written);
        QCOMPARE(m_gui.m_messages, QStringList{failed});
        QVERIFY(!s->getSkipDisplayRestore());
        m_choice.isNoDataRead = false;
        m_choice.gridInfoList = {gridPack(folder.filePath("left.x"), {0})};
        QVERIFY(s->importPlot3D(1));
        QCOMPARE(m_gui.m_messages, (QStringList{failed, failed}));
        QVERIFY(!s->getSkipDisplayRestore());
    }
};

} // namespace tst_plot3dimport

using tst_plot3dimport::TestPlot3DImport;

QTEST_MAIN(TestPlot3DImport)
#include "tst_plot3dimport.moc"
