// Display files of a Plot3D document shown in two views, on real Plot3D
// sets: the backup with the "dataFiles." keys (checked with jq), the restore
// offer and its skip flag, the forms a display file may take, and the data
// files a display file names, found again after the file was moved.

#include "io/dataservices.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/fixtures.h"
#include "support/importfixtures.h"
#include "support/peers.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_plot3ddisplayfiles {

using namespace plot3dimport;

namespace {

bool copyInto(const QString& source, const QString& folder)
{
    QDir().mkpath(folder);
    return QFile::copy(source, QDir(folder).filePath(QFileInfo(source).fileName()));
}

// A display with one coordinate surface: what "applied" looks like in a view.
const char* const kOneCut = R"({"coordinateSurfaces": [{"planeNormal": [0, 0, 1], "planeValue": 0.5}]})";

} // namespace

class TestPlot3DDisplayFiles : public QObject
{
    Q_OBJECT

    QString m_fixtures;
    SShownViews m_shown;
    CRecordingDocumentGui& m_gui = m_shown.gui;
    CViewMainWindow& m_mainWindow = m_shown.mainWindow;

    QString fixture(const QString& relative) const { return QDir(m_fixtures).filePath(relative); }

    static CPlot3DSimulation* document() { return SShownViews::document(); }

    static int cuts(const CPlot3DSimulation* s, qint64 view)
    {
        return SelectableManager()->getSelectableList(view, s->getId(), 2, false).size();
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fixtures = plot3dtest::fixtureFolder(error);
        QVERIFY2(!m_fixtures.isEmpty(), qPrintable(error));
        installDataServices();
    }

    void init()
    {
        m_shown.install();
    }

    void cleanup() { m_shown.remove(); }

    // The backup of a view: its name in the document's folder and the data
    // files it names; the list keys only for two files or more.
    void backup_data()
    {
        QTest::addColumn<QStringList>("grids");   // relative to the fixtures; a pair each
        QTest::addColumn<QString>("keys");
        QTest::newRow("one grid and one Q file: no list keys")
            << QStringList{"wing/wing"}
            << R"(["dataFiles.gridFile","dataFiles.gridFileIndexList","dataFiles.qFile"])";
        QTest::newRow("two pairs: the lists too; the second pair's blocks read back")
            << QStringList{"pairs/left", "pairs/right"}
            << R"(["dataFiles.gridFile","dataFiles.gridFileIndexList","dataFiles.gridFiles","dataFiles.qFile",)"
               R"("dataFiles.qFiles"])";
    }

    void backup()
    {
        QFETCH(QStringList, grids);
        QFETCH(QString, keys);
        REQUIRE_PEER(jqPresent(), QStringLiteral("jq"));
        QTemporaryDir folder;
        for (const QString& stem : grids)
            for (const char* suffix : {".x", ".q"})
                QVERIFY(copyInto(fixture(stem + suffix), folder.path()));
        CPlot3DSimulation* s = document();
        for (int n = 0; n < grids.size(); ++n) {
            const QString stem = folder.filePath(QFileInfo(grids[n]).fileName());
            QVERIFY(s->updateComputationalData(gridPack(stem + ".x", {0}), probed(stem + ".q"), {}, false, n > 0));
        }
        m_mainWindow.m_views[2].pivot = DVector3D(1.0, 2.0, 3.0);
        QVERIFY(s->backupDisplayToFile(2));
        const QString path = s->getBackupFilePath();
        QCOMPARE(QFileInfo(path).absolutePath(), folder.path());
        QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\d~\d\d:\d\d:\d\d~analyze\.disp$)")
                     .match(QFileInfo(path).fileName())
                     .hasMatch(),
                 qPrintable(path));
        QCOMPARE(jq(R"(.userCustomSettings | with_entries(select(.key | startswith("dataFiles."))) | keys)", path),
                 keys);
        QCOMPARE(jq(R"(.userCustomSettings["dataFiles.gridFile"])", path),
                 QStringLiteral("\"%1\"").arg(folder.filePath(QFileInfo(grids[0]).fileName() + ".x")));
        QCOMPARE(jq(".viewer.rotationPoint", path), QStringLiteral("[1,2,3]"));
        QCOMPARE(jq("[.version, (.viewportDisp | type)]", path), QStringLiteral("[1,\"object\"]"));

        // Read into a new document with no data: every file registered again.
        CPlot3DSimulation* copy = document();
        QVERIFY(copy->importDispFromFile(path, 1));
        QCOMPARE(copy->getGridFileList(), s->getGridFileList());
        QCOMPARE(copy->getQFileList(), s->getQFileList());
        QCOMPARE(copy->getItemCount(), s->getItemCount());
        QCOMPARE(m_mainWindow.m_views[1].pivot, DVector3D(1.0, 2.0, 3.0));

        // A view the main window does not have: nothing written.
        m_mainWindow.m_views.remove(2);
        QVERIFY(!s->backupDisplayToFile(2));
        QCOMPARE(QDir(folder.path()).entryList({"*.disp"}).size(), 1);
    }

    // The restore offers the folder's display files newest first with the
    // current one, loads the choice, and does nothing once after an import
    // set the skip flag.
    void restore()
    {
        QTemporaryDir folder;
        CPlot3DSimulation* s = document();
        s->setParameter(QStringLiteral("Directory"), folder.path(), QString());
        QVERIFY(!s->restoreDisplayFromFile(1));   // nothing to offer
        const QByteArray text = QByteArray(R"({"viewportDisp": )") + kOneCut + "}";
        const QStringList files = {folder.filePath("2024-01-31~09:05:07~analyze.disp"),
                                   folder.filePath("2024-02-01~10:00:00~analyze.disp"),
                                   folder.filePath("sub/mine.disp")};
        for (const QString& f : files)
            QVERIFY(writeBytes(f, text));
        QVERIFY(writeBytes(folder.filePath("notes.txt"), "x"));
        s->setDisplayFilePath(QStringLiteral("/elsewhere/current.disp"));

        m_gui.m_chosenFile.clear();   // "Skip"
        QVERIFY(!s->restoreDisplayFromFile(1));
        QCOMPARE(m_gui.m_offeredFiles, (QStringList{files[2], files[1], files[0]}));
        QCOMPARE(m_gui.m_offeredCurrent, QStringLiteral("/elsewhere/current.disp"));
        QCOMPARE(cuts(s, 1), 0);

        m_gui.m_chosenFile = files[0];
        QVERIFY(s->restoreDisplayFromFile(2));
        QCOMPARE(cuts(s, 2), 1);
        QCOMPARE(cuts(s, 1), 0);
        QCOMPARE(s->getDisplayFilePath(), files[0]);

        m_gui.m_offeredFiles.clear();
        s->setSkipDisplayRestore(true);
        QVERIFY(!s->restoreDisplayFromFile(1));
        QVERIFY(m_gui.m_offeredFiles.isEmpty());
        QCOMPARE(cuts(s, 1), 0);
        QVERIFY(s->restoreDisplayFromFile(1));
        QCOMPARE(m_gui.m_offeredFiles.size(), 3);
        QCOMPARE(cuts(s, 1), 1);
    }

    // The forms of a display file and what they change besides the display.
    void forms_data()
    {
        QTest::addColumn<QByteArray>("text");   // "BINARY": the binary form of a one-cut display
        QTest::addColumn<bool>("mirrorX");      // afterwards; the view starts mirrored in X
        QTest::addColumn<bool>("dataLoaded");
        QTest::newRow("\"disp\" without \"viewportDisp\", no version, no overrides: mirrors reset")
            << QByteArray(R"({"disp": )") + kOneCut + "}" << false << false;
        QTest::newRow("overrides name the data files and keep the mirror")
            << QByteArray(R"({"userCustomSettings": {"mirror.X": true, "dataFiles.gridFile": "WING"},
                              "version": 1, "viewportDisp": )") + kOneCut + "}"
            << true << true;
        QTest::newRow("binary form: mirrors and data files alone") << QByteArray("BINARY") << true << false;
    }

    void forms()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, mirrorX);
        QFETCH(bool, dataLoaded);
        QTemporaryDir folder;
        const QString path = folder.filePath("state.disp");
        if (text == "BINARY") {
            // The display bytes of a document that shows one cut.
            CPlot3DSimulation* source = document();
            QVERIFY(source->updateComputationalData(gridPack(fixture("wing/wing.x"), {0, 1}), CDataPack(), {}, false,
                                                    false));
            QVERIFY(source->loadDispFromJson(QJsonDocument::fromJson(kOneCut).object(), 1, 1.0));
            text.clear();
            QDataStream stream(&text, QIODevice::WriteOnly);
            stream << 1.0 << source->saveDispToByteArray(1) << SCamera().toByteArray();
        }
        QVERIFY(writeBytes(path, text.replace("WING", fixture("wing/wing.x").toUtf8())));
        CPlot3DSimulation* s = document();
        SMirrorState mirrored;
        mirrored.mirrorX = true;
        SimulationManager()->setViewSimulationMirrorState(1, s->getId(), mirrored);

        QVERIFY(s->importDispFromFile(path, 1));
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(SimulationManager()->getViewSimulationMirrorState(1, s->getId()).mirrorX, mirrorX);
        QCOMPARE(s->getGridFile().isEmpty(), !dataLoaded);
        QCOMPARE(s->getItemCount(), dataLoaded ? 2LL : 0LL);
        QCOMPARE(cuts(s, 1), 1);
        QCOMPARE(s->getDisplayFilePath(), path);
    }

    // The data files a display file names, when the files moved with it or
    // into the document's folder, and never into a document with data.
    void dataFiles_data()
    {
        QTest::addColumn<QString>("place");   // where the wing set lies: "named", "beside", "directory", "nowhere"
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QString>("loaded");  // where the grid was read from; "" none
        QTest::newRow("files where the display file names them") << "named" << false << "named";
        QTest::newRow("moved: found beside the display file") << "beside" << false << "beside";
        QTest::newRow("moved: found in the document's folder") << "directory" << false << "directory";
        QTest::newRow("moved: found nowhere, only the display") << "nowhere" << false << "";
        QTest::newRow("a document with data loads no file") << "beside" << true << "left";
    }

    void dataFiles()
    {
        QFETCH(QString, place);
        QFETCH(bool, withData);
        QFETCH(QString, loaded);
        QTemporaryDir root;
        const QHash<QString, QString> folders = {{"named", root.filePath("named")},
                                                 {"beside", root.filePath("beside")},
                                                 {"directory", root.filePath("directory")},
                                                 {"left", QFileInfo(fixture("pairs/left.x")).absolutePath()}};
        if (place != "nowhere")
            for (const char* name : {"wing.x", "wing.q"})
                QVERIFY(copyInto(fixture(QStringLiteral("wing/") + name), folders[place]));
        const QString display = QDir(folders["beside"]).filePath("moved.disp");
        const QString named = QDir(folders["named"]).filePath("wing.x");
        // A display file written where the set was before (forward slashes on
        // every platform), naming the blocks by index.
        QVERIFY(writeBytes(display, QStringLiteral(R"({"userCustomSettings": {"dataFiles.gridFile": "%1",
                                                       "dataFiles.qFile": "%2", "dataFiles.functionFiles": []},
                                                       "viewportDisp": %3})")
                                        .arg(place == "named" ? named : "/old/place/wing.x",
                                             place == "named" ? QDir(folders["named"]).filePath("wing.q")
                                                              : "/old/place/wing.q",
                                             QString::fromLatin1(kOneCut))
                                        .toUtf8()));
        CPlot3DSimulation* s = document();
        s->setParameter(QStringLiteral("Directory"), folders["directory"], QString());
        if (withData)
            QVERIFY(s->updateComputationalData(gridPack(fixture("pairs/left.x"), {0}), CDataPack(), {}, false, false));

        QVERIFY(s->importDispFromFile(display, 2));
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(cuts(s, 2), 1);
        if (loaded.isEmpty()) {
            QCOMPARE(s->getGridFile(), QString());
            QCOMPARE(s->getItemCount(), 0LL);
            return;
        }
        const QString grid = withData ? fixture("pairs/left.x") : QDir(folders[loaded]).filePath("wing.x");
        QCOMPARE(s->getGridFile(), grid);
        QCOMPARE(s->getItemCount(), withData ? 1LL : 2LL);   // every block of the file without an index list
        if (!withData) {
            QCOMPARE(s->getQFile(), QDir(folders[loaded]).filePath("wing.q"));
            QCOMPARE(s->getGridFileIndexList(), (QVector<qint64>{0, 1}));
        }
    }
};

} // namespace tst_plot3ddisplayfiles

using tst_plot3ddisplayfiles::TestPlot3DDisplayFiles;

QTEST_MAIN(TestPlot3DDisplayFiles)
#include "tst_plot3ddisplayfiles.moc"
