// Display-state files read into a document and its view: the current and
// binary forms, the warnings of every refusal (which leave the view's camera
// and mirror copies alone), the choice among a folder's files, and an
// untouched backup read back into another view.
#include "core/documentgui.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/testsimulation.h"
#include "support/viewmainwindow.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// QDataStream writes the double as eight bytes and puts a 32-bit length in front of each byte
// array, so the reader can tell where the display ends and the camera begins. Both sides depend on
// the order version, display, camera.
QByteArray binaryForm(double version, const QByteArray& display, const QByteArray& camera)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << version << display << camera;
    return bytes;
}

// Creates the parent folders first, so a path such as "sub/x.disp" works in a fresh temporary
// folder. The result of mkpath is not looked at because a missing folder makes the open fail. The
// size comparison turns a short write into false, and the file is closed when the function
// returns, before a test reads it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so the rows share
// the two members below but none of their contents. import_data supplies the rows for import.
class TestDisplayImport : public QObject
{
    Q_OBJECT

private:
    // Collects the messages and the file choices the code would show a user. It is installed by
    // address, so it has to live longer than any single test.
    CRecordingDocumentGui m_gui;
    CViewMainWindow m_mainWindow;

private slots:
    void init()
    {
        // Assigning a fresh object clears recorded messages, offered files and the chosen file,
        // while the address handed to install stays the same.
        m_gui = CRecordingDocumentGui();
        IDocumentGui::install(&m_gui);
        // Views 1 and 2 are rebuilt with default camera and pivot. The import tests use view 1,
        // and the round trip needs view 2 as its target.
        m_mainWindow.m_views.clear();
        m_mainWindow.m_views.insert(1, CViewMainWindow::SView());
        m_mainWindow.m_views.insert(2, CViewMainWindow::SView());
        m_mainWindow.m_log.clear();
        // The code under test has no reference to this window, so it must be registered under this
        // identifier before a test runs and removed again in cleanup.
        WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
    }

    // A failing QVERIFY or QCOMPARE returns from the test function at once, so the teardown sits
    // here, where it still runs. The recording GUI is uninstalled last and stays in place while
    // the views are removed.
    void cleanup()
    {
        WidgetManager()->removeWidget(&m_mainWindow);
        CTestSimulation::removeAllViews();
        IDocumentGui::install(nullptr);
    }

    // The view starts with a z mirror; a refused file must keep it.
    void import_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "MISSING": no file at all
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message"); // %1 the file's path
        // What the main window recorded: "viewer 1" for the JSON form, "camera bytes 1" for the
        // binary form, and nothing for a refusal.
        QTest::addColumn<QString>("viewLog");
        QTest::addColumn<bool>("mirrorX");
        QTest::addColumn<bool>("mirrorZ");
        // Compared for the JSON rows only. In the binary and refused rows the value just fills the
        // column.
        QTest::addColumn<double>("version");

        // The overrides replace the view's whole mirror state: X comes on and the initial Z mirror
        // goes off, although the file never mentions Z.
        QTest::newRow("current form")
            << QByteArray(R"({"userCustomSettings": {"mirror.X": true}, "version": 1,
                              "viewer": {"rotationPoint": [4, 5, 6]}, "viewportDisp": {"marker": "v"}})")
            << true << true << "" << "viewer 1" << true << false << 1.0;
        // The display is also accepted under the key "disp". A missing version is passed on as
        // -1.0, and missing overrides still reset the mirrors.
        QTest::newRow("no overrides: mirrors off, no version")
            << QByteArray(R"({"disp": {"marker": "old"}})") << true << true << "" << "viewer 1" << false << false
            << -1.0;
        // A bad override does not refuse the file: the import returns true, X is applied, and both
        // errors arrive in one message, separated by a newline.
        QTest::newRow("override errors are listed and the rest applied")
            << QByteArray(R"({"userCustomSettings": {"mirror.X": true, "mirror.Z": 1, "nonsense": 2},
                              "viewportDisp": {}})")
            << true << true
            << "Display Override Errors: 'mirror.Z': must be true/false\nInvalid override key: 'nonsense'"
            << "viewer 1" << true << false << -1.0;
        QTest::newRow("binary form: camera bytes, mirrors untouched")
            << binaryForm(1.0, QByteArray(4, '\0'), SCamera().toByteArray()) << true << true << ""
            << "camera bytes 1" << false << true << 1.0;
        QTest::newRow("invalid JSON") << QByteArray("{\"viewportDisp\": {") << true << false
                                      << "Display File: Invalid display file format:\n%1" << "" << false << true
                                      << 0.0;
        // This text is valid JSON, but its top level is not an object, so it gets the same message
        // as broken JSON.
        QTest::newRow("top-level array") << QByteArray("[]") << true << false
                                         << "Display File: Invalid display file format:\n%1" << "" << false << true
                                         << 0.0;
        QTest::newRow("no file") << QByteArray("MISSING") << true << false
                                 << "Display File: Could not open display file:\n%1" << "" << false << true << 0.0;
        // The file asks for an X mirror, yet the view keeps its Z mirror. The document must
        // therefore accept the display before overrides reach the view.
        QTest::newRow("display refused by the document")
            << QByteArray(R"({"userCustomSettings": {"mirror.X": true}, "viewportDisp": {}})") << false << false
            << "Display File: Failed to load display data from:\n%1" << "" << false << true << 0.0;
        QTest::newRow("binary display refused by the document")
            << binaryForm(1.0, QByteArray(4, '\0'), SCamera().toByteArray()) << false << false
            << "Display File: Failed to load display data from:\n%1" << "" << false << true << 0.0;
    }

    void import()
    {
        // The names and types fetched here must match the columns of import_data exactly,
        // otherwise Qt Test aborts.
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accept);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QString, viewLog);
        QFETCH(bool, mirrorX);
        QFETCH(bool, mirrorZ);
        QFETCH(double, version);
        QTemporaryDir dir;
        const QString path = dir.filePath("state.disp");
        if (bytes != "MISSING")
            QVERIFY(writeFile(path, bytes));
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        simulation->m_bAcceptDisplay = accept;
        // Starting with Z on makes the outcomes distinguishable: a refusal or a binary file leaves
        // Z on, a JSON file turns it off.
        SMirrorState before;
        before.mirrorZ = true;
        SimulationManager()->setViewSimulationMirrorState(1, simulation->getId(), before);

        QCOMPARE(simulation->importDispFromFile(path, 1), ok);
        // Joining with "|" makes an unexpected second message show up in the comparison. Only the
        // refusal texts contain %1; the override error text has no placeholder and passes through
        // arg unchanged.
        QCOMPARE(m_gui.m_messages.join("|"), message.isEmpty() ? QString() : message.arg(path));
        QCOMPARE(m_mainWindow.m_log.join("|"), viewLog);
        const SMirrorState mirror = SimulationManager()->getViewSimulationMirrorState(1, simulation->getId());
        QCOMPARE(mirror.mirrorX, mirrorX);
        QCOMPARE(mirror.mirrorZ, mirrorZ);
        // The path is remembered only after a successful import, so a refused file leaves it
        // empty.
        QCOMPARE(simulation->getDisplayFilePath(), ok ? path : QString());
        if (viewLog == "viewer 1") { // the JSON form
            QCOMPARE(simulation->m_lastJsonVersion, version);
            // The rotation point [4, 5, 6] gives a pivot y of 5, and a file without one leaves 0.
            QCOMPARE(m_mainWindow.m_views[1].pivot.y, bytes.contains("rotationPoint") ? 5.0 : 0.0);
        }
    }

    // A periodic request over the copy limit is an override error and stores nothing.
    void copyLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("state.disp");
        // Each sector count fits a 32-bit integer, but the two together ask for 1e9 * 1e9 = 1e18
        // copies, which does not.
        QVERIFY(writeFile(path, R"({"userCustomSettings": {"periodicMirror.X": true, "periodicMirror.sectorX": 1e9,
                                    "periodicMirror.Z": true, "periodicMirror.sectorZ": 1e9}, "viewportDisp": {}})"));
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        QVERIFY(simulation->importDispFromFile(path, 1));
        QCOMPARE(m_gui.m_messages.size(), 1);
        QVERIFY(m_gui.m_messages.first().startsWith("Display Override Errors: "));
        QVERIFY(m_gui.m_messages.first().contains("16384"));
        const SPeriodicMirrorState periodic =
            SimulationManager()->getViewSimulationPeriodicMirrorState(1, simulation->getId());
        // The request is dropped as a whole: neither axis is kept, and the list below holds just
        // the single untransformed copy.
        QVERIFY(!periodic.periodicX && !periodic.periodicZ);
        QCOMPARE(SimulationManager()->getViewSimulationTransformationList(1, simulation->getId()).size(), 1);
    }

    // A backup read back into another view gives that view the same display,
    // camera and copies; the streamline seeds keep their zone anchoring.
    void untouchedRoundTrip()
    {
        QTemporaryDir dir;
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        // Shows the same simulation in view 2 as well, so that view has its own display, mirror
        // and periodic state to receive the backup.
        SimulationManager()->addSimulation(simulation->getId(), 2, -1);
        simulation->setParameter("Directory", dir.path(), QString());
        // The streamline carries zone ids and IJK indices next to its points. Seeds that differ
        // from the stored ones would drop both, so the exact comparison below also proves that the
        // backup's seeds count as unchanged.
        const QJsonObject display{
            {"streamlines", QJsonArray{QJsonObject{{"showSeeds", true},
                                                   {"seedDrawable", QJsonObject{{"xyzList", QJsonArray{QJsonArray{1, 2, 3}}}}},
                                                   {"seedZoneIds", QJsonArray{7}},
                                                   {"seedIJKs", QJsonArray{QJsonArray{1, 1, 1}}}}}},
            {"coordinateSurfaces",
             QJsonArray{QJsonObject{{"selectable", QJsonObject{{"planeValue", 0.5}, {"planeNormal", QJsonArray{0, 0, 1}}}}}}}};
        simulation->m_jsonDisplay[1] = display;
        SMirrorState mirror;
        mirror.mirrorY = true;
        mirror.offsetY = -1.25;
        SPeriodicMirrorState periodic;
        periodic.periodicX = true;
        periodic.sectorX = 6;
        SimulationManager()->setViewSimulationMirrorState(1, simulation->getId(), mirror);
        SimulationManager()->setViewSimulationPeriodicMirrorState(1, simulation->getId(), periodic);
        m_mainWindow.m_views[1].pivot = DVector3D(7.0, 8.0, 9.0);
        // A camera that differs from the default of view 2 keeps the later byte comparison from
        // passing when nothing was copied.
        m_mainWindow.m_views[1].camera.rect = QRect(0, 0, 640, 480);

        QVERIFY(simulation->backupDisplayToFile(1));
        QVERIFY(simulation->importDispFromFile(simulation->getBackupFilePath(), 2));
        QVERIFY(m_gui.m_messages.isEmpty());
        QCOMPARE(simulation->m_jsonDisplay[2], display);
        QCOMPARE(m_mainWindow.m_views[2].camera.toByteArray(), m_mainWindow.m_views[1].camera.toByteArray());
        QCOMPARE(m_mainWindow.m_views[2].pivot.x, 7.0);
        // Equal lists alone could mean that both views hold one plain copy. The size check that
        // follows rules this out: the Y mirror doubles the six X sectors, 2 * 6 = 12.
        QCOMPARE(SimulationManager()->getViewSimulationTransformationList(2, simulation->getId()),
                 SimulationManager()->getViewSimulationTransformationList(1, simulation->getId()));
        QCOMPARE(SimulationManager()->getViewSimulationTransformationList(2, simulation->getId()).size(), 12);
    }

    void restoreChoosesAmongTheFolder()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("2026-01-01~10:00:00~analyze.disp");
        // The later-stamped file lies in a subfolder, so it is found only if the search goes below
        // the top folder.
        const QString b = dir.filePath("sub/2026-01-02~10:00:00~analyze.disp");
        QVERIFY(writeFile(a, R"({"viewportDisp": {"marker": "a"}})"));
        QVERIFY(writeFile(b, R"({"viewportDisp": {"marker": "b"}})"));
        QVERIFY(writeFile(dir.filePath("notes.txt"), "x"));
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);

        // No folder, or a folder without display files: false without a dialog.
        QVERIFY(!simulation->restoreDisplayFromFile(1));
        QTemporaryDir empty;
        simulation->setParameter("Directory", empty.path(), QString());
        QVERIFY(!simulation->restoreDisplayFromFile(1));
        QVERIFY(m_gui.m_offeredFiles.isEmpty());

        simulation->setParameter("Directory", dir.path(), QString());
        // The current file need not lie in the searched folder; it is handed to the dialog as it
        // is.
        simulation->setDisplayFilePath("/elsewhere/current.disp");
        QVERIFY(!simulation->restoreDisplayFromFile(1)); // "Skip"
        // The exact list checks three things: the subfolder is searched, the later-stamped file
        // comes first, and notes.txt is left out.
        QCOMPARE(m_gui.m_offeredFiles, (QStringList{b, a}));
        QCOMPARE(m_gui.m_offeredCurrent, QString("/elsewhere/current.disp"));

        // Picks the second entry of the offered list, so simply loading the first one would fail
        // the marker check.
        m_gui.m_chosenFile = a;
        QVERIFY(simulation->restoreDisplayFromFile(1));
        QCOMPARE(simulation->m_jsonDisplay[1].value("marker").toString(), QString("a"));
        // The chosen file replaces the earlier current path.
        QCOMPARE(simulation->getDisplayFilePath(), a);
    }
};

// The test registers a main window, so it runs with the application object of QTEST_MAIN, not the
// GUI-less one used for the override tests.
QTEST_MAIN(TestDisplayImport)
#include "tst_displayimport.moc"
