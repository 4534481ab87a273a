// The simulation file: a byte-for-byte round trip, an independent decoder,
// damaged containers, a save that fails keeps the old file and the
// document's saved state, a writer killed in the middle of a save, the
// folders of a case opened from another place, and a case that lost items
// at its open saved over its file.
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "simulation/simulation.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/stubmodule.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "support/viewmainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/resource.h>

namespace
{
// Gives the same contents at each call and leaves the name, both blocks, the camera and the pivot
// away from their defaults, so a field dropped on the way shows up in a comparison. It must stay
// deterministic: tests compare a file written from one call with the result of another, and the
// size limit of the writer child is computed from a call in the parent process.
CSimulationFile::SContents sample()
{
    CSimulationFile::SContents c;
    c.moduleName = QStringLiteral("CGNS Unstructured");
    c.simulationBytes = QByteArray(1000, 's');
    c.displayBytes = QByteArray(37, 'd');
    SCamera camera;
    camera.rect = QRect(1, 2, 300, 200);
    camera.viewCenter = QPointF(0.5, -0.5);
    camera.viewMatrix.translate(1, 2, 3);
    c.cameraBytes = camera.toByteArray();
    // Each coordinate is exact in binary, so the decoder test can compare its printed text "1.5
    // -2.0 3.25" without rounding.
    c.pivot = DVector3D(1.5, -2.0, 3.25);
    return c;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers therefore
// check that the write succeeded before they compare the bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The module of the test document kind.
class CTestModule : public CStubModule
{
public:
    // The name "Test" has to match the module name the tests pass to save(), since open() turns
    // down a file that carries another module's name.
    CTestModule() : CStubModule(static_cast<ModuleType_e>(CTestSimulation::kModuleType), "Test") {}
};

// A document that finds a file missing at every load.
class CProblemSimulation : public CTestSimulation
{
public:
    // The problem is added after the base load and the base result is returned unchanged, so the
    // load still counts as successful and open() goes on to ask for the missing folder.
    bool loadFromByteArray(QByteArray bytes, double version) override
    {
        const bool loaded = CTestSimulation::loadFromByteArray(bytes, version);
        addLoadProblem(QStringLiteral("grid.x"), QStringLiteral("No such file"), 1);
        return loaded;
    }
};

// Closes every case of view 1 when asked for the folder of what could not be
// read, as a timer could while the chooser is open, and answers a folder.
class CClosingGui : public CRecordingDocumentGui
{
public:
    // The cases are removed before the call is recorded, so open() gets its answer back when its
    // new document is already gone. Returning the start folder looks like a user who accepted the
    // suggestion, which would normally make open() carry on reading.
    QString askLocateFolder(const QString& title, const QString& text, const QString& startFolder) override
    {
        // The ids are taken into a local list first, because each removal changes the manager's
        // own set.
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        for (qint64 id : ids)
            SimulationManager()->removeSimulation(id, 1);
        CRecordingDocumentGui::askLocateFolder(title, text, startFolder);
        return startFolder;
    }
};

// Differs from both the default camera and the one in sample(), so a test can tell that the bytes
// really came from the view.
SCamera viewCamera()
{
    SCamera camera;
    camera.rect = QRect(5, 6, 700, 800);
    camera.projectionMatrix.ortho(-1, 1, -1, 1, 0.1, 10);
    return camera;
}
} // namespace

// The tests share process-wide state: the simulation manager, the widget manager and the installed
// document GUI. Each test registers what it needs and cleanup() takes it away again, so that the
// tests do not depend on their order.
class TestSimulationFile : public QObject
{
    Q_OBJECT

    CViewMainWindow m_mainWindow;
    CTestModule m_module;

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed check. The
    // GUI objects are locals of the tests and are destroyed by then, so the installed pointer is
    // cleared before the views are removed; otherwise closing a case could call into a dead
    // object. The window is unregistered here, but its view map and active view id keep their
    // values.
    void cleanup()
    {
        WidgetManager()->removeWidget(&m_mainWindow);
        IDocumentGui::install(nullptr);
        CTestSimulation::removeAllViews();
    }

    void roundTripByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        QVERIFY(CSimulationFile::writeFile(path, sample()));
        const QByteArray written = readAll(path);
        CSimulationFile::SContents read;
        QVERIFY(CSimulationFile::readFile(path, read));
        // Encoding what was read must give back the file itself, which covers all fields at once,
        // including any that this test does not name.
        QCOMPARE(CSimulationFile::toByteArray(read), written);
        QCOMPARE(CSimulationFile::readModuleName(path), QString("CGNS Unstructured"));
        SCamera camera;
        QVERIFY(camera.fromByteArray(read.cameraBytes));
        QCOMPARE(camera.rect, QRect(1, 2, 300, 200));
        // The camera also goes through JSON and is compared as bytes, so a matrix element lost or
        // rounded in the text form would fail here.
        QCOMPARE(SCamera::fromJson(camera.toJson()).toByteArray(), read.cameraBytes);
    }

    // A round trip through one class cannot notice a mistake made alike in writing and reading.
    // The Python script reads the container with its own code, so a change of the format has to be
    // made in both places.
    void independentDecoderAgrees()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        QVERIFY(CSimulationFile::writeFile(path, sample()));
        QProcess python;
        python.start("/usr/bin/python3", {ORVEL_SOURCE_DIR "/tests/simulation/orvelreader.py", path});
        // Also false when the interpreter could not be started, so a machine without it fails here
        // and not at the comparisons below.
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
        const CSimulationFile::SContents c = sample();
        // value() gives an empty string for a line that is not there, so short output ends in a
        // failed comparison instead of an index out of range.
        QCOMPARE(lines.value(0), c.moduleName);
        // sample() sets neither of these numbers; they come from the container code.
        QCOMPARE(lines.value(1), QString("1.0 1.0"));
        QCOMPARE(lines.value(2), QString("%1 %2 %3").arg(c.simulationBytes.size()).arg(c.displayBytes.size())
                                     .arg(c.cameraBytes.size()));
        QCOMPARE(lines.value(3), QString("1.5 -2.0 3.25"));
    }

    // Refused, with the first check that failed as the reason.
    void damagedContainers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = CSimulationFile::toByteArray(sample());
        const auto cut = [](int length) { return QStringLiteral("the case file ends after %1 bytes").arg(length); };
        QTest::newRow("empty") << QByteArray() << cut(0);
        QTest::newRow("cut in the head") << good.left(10) << cut(10);
        QTest::newRow("cut inside the simulation bytes") << good.left(good.size() / 2) << cut(good.size() / 2);
        // The pivot is the last thing in the container, so dropping 4 bytes leaves its final
        // coordinate incomplete.
        QTest::newRow("cut in the pivot") << good.left(good.size() - 4) << cut(good.size() - 4);
        QByteArray huge = good;
        // The first byte is the highest of the length, so the claim is at least 0x7F000000 =
        // 2130706432. That is still positive as a signed 32-bit number, so a test for negative
        // lengths would not stop it; the length has to be compared with the bytes that are left.
        huge[0] = char(0x7F); // a name claiming 2 GB
        QTest::newRow("name length beyond the file") << huge << QStringLiteral("the module name is damaged");
    }

    void damagedContainers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        CSimulationFile::SContents c;
        // Has to exist before the call: it is not passed to fromByteArray(), yet it holds the
        // reason the failed call reported.
        CFileRefusal refusal;
        QVERIFY(!CSimulationFile::fromByteArray(bytes, c));
        QCOMPARE(refusal.reason(), reason);
    }

    // Goes through three outcomes in order on one document: a save with a wrong type or id, a save
    // whose file cannot be opened, and a save that works. The path and the saved bytes of the
    // document must stay empty until the last one.
    void saveUpdatesDocumentOnlyAfterCommit()
    {
        CRecordingDocumentGui gui;
        IDocumentGui::install(&gui);
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        const qint64 id = simulation->getId();
        QTemporaryDir dir;

        // A module type that does not fit the document and an id that is not registered are both
        // refused without a message, as the empty list below checks.
        QVERIFY(!CSimulationFile::save(dir.filePath("x.orvel"), id, CTestSimulation::kModuleType + 1, "X", 1));
        QVERIFY(!CSimulationFile::save(dir.filePath("x.orvel"), id + 7, CTestSimulation::kModuleType, "X", 1));
        QVERIFY(gui.m_messages.isEmpty());

        // The folder "missing" is not created, so opening the file for writing fails and the
        // system's reason ends up in the message.
        const QString bad = dir.filePath("missing/x.orvel");
        QVERIFY(!CSimulationFile::save(bad, id, CTestSimulation::kModuleType, "Test", 1));
        QCOMPARE(gui.m_messages,
                 QStringList{"Save Simulation: Failed to open the selected file\n" + bad
                             + ": No such file or directory"});
        QVERIFY(simulation->getFilePath().isEmpty());
        QVERIFY(simulation->getSavedSimulationBytes().isEmpty());

        const QString good = dir.filePath("x.orvel");
        QVERIFY(CSimulationFile::save(good, id, CTestSimulation::kModuleType, "Test", 1));
        QCOMPARE(simulation->getFilePath(), good);
        CSimulationFile::SContents read;
        QVERIFY(CSimulationFile::readFile(good, read));
        // The document is serialized again after the save. Anything the save changes in it must
        // already be in the written bytes, or the case would count as unsaved right away.
        QCOMPARE(read.simulationBytes, simulation->saveToByteArray());
        QCOMPARE(simulation->getSavedSimulationBytes(), read.simulationBytes);
        QCOMPARE(read.cameraBytes, SCamera().toByteArray()); // no view, no camera block: the default
    }

    // Saving takes the camera of the main window's active 3D view; opening
    // without a view gives it back to that view and keeps it in the document.
    void saveAndOpenCarryTheViewCamera()
    {
        m_mainWindow.m_views.insert(1, CViewMainWindow::SView{viewCamera(), DVector3D(1.0, 2.0, 3.0)});
        m_mainWindow.m_activeViewId = 1;
        WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        // The item and the name make the document differ from a new one, so the name found after
        // the open must have come from the file.
        simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        simulation->setName("saved");
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        QVERIFY(CSimulationFile::save(path, simulation->getId(), CTestSimulation::kModuleType, "Test", 1));
        CSimulationFile::SContents read;
        QVERIFY(CSimulationFile::readFile(path, read));
        QCOMPARE(read.cameraBytes, viewCamera().toByteArray());
        QCOMPARE(read.pivot.z, 3.0);

        CTestSimulation::removeAllViews();
        // Resets the view to a default camera and pivot. Without this the comparisons after the
        // open would pass on the values left from the save.
        m_mainWindow.m_views[1] = CViewMainWindow::SView();
        const qint64 id = CSimulationFile::open(path, -1, m_module, [] { return new CTestSimulation; });
        QVERIFY(id != -1);
        ISimulation* opened = SimulationManager()->getSimulation(id);
        QCOMPARE(opened->getName(), QString("saved"));
        QCOMPARE(opened->getFilePath(), path);
        QCOMPARE(opened->getSavedSimulationBytes(), opened->saveToByteArray()); // nothing unsaved
        QCOMPARE(opened->getSavedDisplayBytes(), opened->saveDispToByteArray(1));
        QCOMPARE(m_mainWindow.m_views[1].camera.toByteArray(), viewCamera().toByteArray());
        QCOMPARE(m_mainWindow.m_views[1].pivot.y, 2.0);
        // The document keeps camera and pivot joined in one block, which is what a later save uses
        // when there is no view to ask.
        QCOMPARE(opened->getCameraBytes(), CSimulationFile::cameraBlock(read.cameraBytes, read.pivot));

        // Without any view the next save writes the kept camera block.
        WidgetManager()->removeWidget(&m_mainWindow);
        const QString again = dir.filePath("again.orvel");
        QVERIFY(CSimulationFile::save(again, id, CTestSimulation::kModuleType, "Test", 1));
        // Equal bytes show that the open and the second save lost nothing. The copy lies in the
        // same folder because a case also stores the folder of its file.
        QCOMPARE(readAll(again), readAll(path));
    }

    // The new case closed by a timer while the open paints its wait cursor,
    // or while it asks for the folder of what could not be read: nothing
    // more is read into it and nothing freed is touched (the sanitizer build
    // tells).
    void openOfACaseThatCloses_data()
    {
        QTest::addColumn<bool>("whileChoosing");
        QTest::newRow("the wait cursor") << false;
        QTest::newRow("the folder chooser") << true;
    }
    // A real file is saved first and its document removed, so the case that open() creates is the
    // single one there is to close. Both rows expect open() to return -1 although the file itself
    // is good.
    void openOfACaseThatCloses()
    {
        QFETCH(bool, whileChoosing);
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        QVERIFY(CSimulationFile::save(path, simulation->getId(), CTestSimulation::kModuleType, "Test", 1));
        CTestSimulation::removeAllViews();
        QTimer closing;
        // A zero timer fires as soon as events are processed. Nothing between start() and open()
        // does that, so it goes off inside open().
        closing.setSingleShot(true);
        connect(&closing, &QTimer::timeout, []() {
            const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
            for (qint64 id : ids)
                SimulationManager()->removeSimulation(id, 1);
        });
        CClosingGui gui;
        // The folder question needs both an installed GUI and a main window. The other row has
        // neither, so there the timer is what closes the case.
        if (whileChoosing) {
            IDocumentGui::install(&gui);
            WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
        } else {
            closing.start(0);
        }
        QCOMPARE(CSimulationFile::open(path, 1, m_module,
                                       [whileChoosing]() -> ISimulation* {
                                           // The return type of the lambda is spelled out because
                                           // its two branches return pointers to different
                                           // classes.
                                           if (whileChoosing)
                                               return new CProblemSimulation;
                                           return new CTestSimulation;
                                       }),
                 qint64(-1));
        // In the timer row this proves that the timer fired during open(); if it were still
        // waiting, the case would not have been closed at the moment under test.
        QVERIFY(!closing.isActive());
        QCOMPARE(gui.m_locateStarts.size(), whileChoosing ? 1 : 0);
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
    }

    void openRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<bool>("documentAccepts");
        QTest::addColumn<QString>("message");
        CSimulationFile::SContents ours;
        ours.moduleName = "Test";
        // The bytes come from an empty document, so they load without trouble, and the display
        // block is left empty. The last row needs this to get past the simulation part and fail at
        // the display.
        ours.simulationBytes = CTestSimulation().saveToByteArray();
        CSimulationFile::SContents theirs = ours;
        theirs.moduleName = "PLOT3D";
        const QByteArray good = CSimulationFile::toByteArray(ours);
        // Each with the file and the first check that failed.
        const QString failed = "Open Simulation: Failed to open the selected file\n%1 (taken for a case file): ";
        QTest::newRow("no file") << QByteArray() << true << failed + "No such file or directory";
        QTest::newRow("another module's file")
            << CSimulationFile::toByteArray(theirs) << true
            << "Open Simulation: The selected file was not written by the Test module:\n%1";
        // arg() binds to the second string alone, so the size goes there and the %1 in the first
        // part is still free for the path. Putting brackets around the sum would put the size in
        // place of the path.
        QTest::newRow("cut short") << good.left(good.size() - 10) << true
                                   << failed + QString("the case file ends after %1 bytes").arg(good.size() - 10);
        QTest::newRow("the document refuses its display") << good << false << failed + "the display block is damaged";
    }

    void openRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, documentAccepts);
        QFETCH(QString, message);
        CRecordingDocumentGui gui;
        IDocumentGui::install(&gui);
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        // The QFile lives in this block so that it is flushed and closed before open() reads the
        // path. With empty bytes no file is made, which is the "no file" row.
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        SimulationManager()->addViewId(1);
        const qint64 id = CSimulationFile::open(path, -1, m_module, [documentAccepts] {
            auto* simulation = new CTestSimulation;
            // Set inside the factory, because open() creates the document and loads it in the same
            // call.
            simulation->m_bAcceptDisplay = documentAccepts;
            return simulation;
        });
        QCOMPARE(id, qint64(-1));
        // A refused document must not remain registered, neither without a view (-1) nor in one of
        // the views.
        QVERIFY(SimulationManager()->getSimulationsIdList(-1).isEmpty());
        for (qint64 view : SimulationManager()->getViewIdList())
            QVERIFY(SimulationManager()->getSimulationsIdList(view).isEmpty());
        // Joining the list also checks the count: a second message would add a "|" and break the
        // match.
        QCOMPARE(gui.m_messages.join("|"), message.arg(path));
    }

    void savedCaseTakesItsFolders_data()
    {
        QTest::addColumn<bool>("keepsFolder"); // false: written before cases kept their folder
        QTest::addColumn<QString>("working");  // relative to the root; "/" prefix: absolute
        QTest::addColumn<QString>("opened");   // where the case file is opened from
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("expectedWorking");
        // The case was stored in "a" and is opened from "b", so "a/runs" becomes "b/runs". In the
        // third row "/elsewhere/runs" does not lie under "a" and is kept.
        QTest::newRow("moved, its folders inside it") << true << "a/runs" << "b" << "b" << "b/runs";
        QTest::newRow("not moved") << true << "a/runs" << "a" << "a" << "a/runs";
        QTest::newRow("moved, a run folder elsewhere stays")
            << true << "/elsewhere/runs" << "b" << "b" << "/elsewhere/runs";
        // No folder was stored with this case, so its Directory parameter "a" is taken as the old
        // place: "a/runs" opened from "b/c" gives "b/c/runs".
        QTest::newRow("older file, the project folder stands in") << false << "a/runs" << "b/c" << "b/c" << "b/c/runs";
    }

    // The folders a case writes into (display backups, runs) go with it
    // when it is opened from another place.
    void savedCaseTakesItsFolders()
    {
        QFETCH(bool, keepsFolder);
        QFETCH(QString, working);
        QFETCH(QString, opened);
        QFETCH(QString, directory);
        QFETCH(QString, expectedWorking);
        QTemporaryDir dir;
        // Puts relative names under the temporary folder and leaves absolute ones alone, so the
        // table can be written before that folder exists.
        const auto at = [&dir](const QString& name) { return name.startsWith('/') ? name : dir.filePath(name); };
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        simulation->setParameter("Directory", at("a"), QString());
        simulation->setWorkingDirectory(at(working));
        // Setting the file path is what makes the document store its folder. Leaving it out gives
        // the bytes of an older file.
        if (keepsFolder)
            simulation->setFilePath(at("a/case.orvel"));
        // The contents are put together by hand because save() would set the document's path to
        // the new place, and the file would no longer look moved.
        CSimulationFile::SContents contents;
        contents.moduleName = "Test";
        contents.simulationBytes = simulation->saveToByteArray();
        contents.displayBytes = simulation->saveDispToByteArray(1);
        CTestSimulation::removeAllViews();
        QVERIFY(QDir().mkpath(at(opened)));
        const QString path = at(opened + "/case.orvel");
        QVERIFY(CSimulationFile::writeFile(path, contents));

        SimulationManager()->addViewId(1);
        const qint64 id = CSimulationFile::open(path, -1, m_module, [] { return new CTestSimulation; });
        ISimulation* loaded = SimulationManager()->getSimulation(id);
        QVERIFY(loaded);
        QCOMPARE(loaded->getDirectory(), at(directory));
        QCOMPARE(loaded->getWorkingDirectory(), at(expectedWorking));
        // The stored folder is updated to the new place, so a further move starts from there.
        QCOMPARE(loaded->getParameterString("SavedFolder", QString()), at(opened));
        // Moving the folders must not make the freshly opened case look unsaved, so the saved
        // bytes are those with the new folders.
        QCOMPARE(loaded->getSavedSimulationBytes(), loaded->saveToByteArray());
    }

    // A case that lost items at its open is not written over its file
    // unasked: without a main window (a batch command) the save is refused
    // with the reason; with one the user is asked and No keeps the file.
    // Another file is written unasked, and the file then holds the case.
    void incompleteCaseSave()
    {
        CRecordingDocumentGui gui;
        IDocumentGui::install(&gui);
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        QVERIFY(CSimulationFile::save(path, simulation->getId(), CTestSimulation::kModuleType, "Test", 1));
        const QByteArray bytes = readAll(path);
        // The two problems give the "4 items" in the messages below: the first counts 3, and the
        // second, with a count of 0, still counts as one.
        simulation->addLoadProblem(dir.filePath("grid.x"), "not found", 3);
        simulation->addLoadProblem(dir.filePath("flow.q"), "not found", 0);

        // Makes the document differ from its file, so unchanged bytes prove that nothing was
        // written, and changed bytes later prove that something was.
        simulation->setName("changed");
        QVERIFY(!CSimulationFile::save(path, simulation->getId(), CTestSimulation::kModuleType, "Test", 1));
        QCOMPARE(gui.m_messages, QStringList{"Save Simulation: 4 items of case.orvel could not be loaded; saving "
                                             "now would remove them from the file, so it was not written:\n"
                                             + dir.filePath("grid.x") + ": not found\n" + dir.filePath("flow.q")
                                             + ": not found"});
        QCOMPARE(readAll(path), bytes);

        // From here on there is a window, so the same save asks a question instead of refusing
        // with a message.
        WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
        const QString question = "ask:Save Simulation: 4 items of case.orvel could not be loaded; saving now "
                                 "removes them from the file. Save anyway?";
        // The path is spelled differently on purpose: "./case.orvel" is still the case's own file
        // and has to lead to the question. The recording GUI answers No until m_askAnswer is set.
        QVERIFY(!CSimulationFile::save(dir.filePath("./case.orvel"), simulation->getId(), CTestSimulation::kModuleType,
                                       "Test", 1));
        QCOMPARE(gui.m_asked, QStringList{question});
        QCOMPARE(readAll(path), bytes);
        gui.m_askAnswer = true;
        QVERIFY(CSimulationFile::save(path, simulation->getId(), CTestSimulation::kModuleType, "Test", 1));
        QCOMPARE(gui.m_asked, (QStringList{question, question}));
        QVERIFY(readAll(path) != bytes);
        // After the save the file holds just what the document holds, so the problems are
        // forgotten and the next save does not ask again.
        QVERIFY(simulation->getLoadProblems().isEmpty());

        // A new problem is needed, since the save above cleared the list; without it the next save
        // would have nothing to ask about.
        simulation->addLoadProblem(dir.filePath("grid.x"), "not found", 1);
        const QString other = dir.filePath("other.orvel");
        QVERIFY(CSimulationFile::save(other, simulation->getId(), CTestSimulation::kModuleType, "Test", 1));
        // Still the two questions from before, so writing to the other file asked nothing.
        QCOMPARE(gui.m_asked.size(), 2);
        QVERIFY(simulation->getLoadProblems().isEmpty());
    }

    // The writer child may write no file past half the document's size: the
    // kernel kills it (SIGXFSZ) at the write that would go past, with half
    // the bytes on disk. The old file must be untouched.
    void killedWriterLeavesOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        CSimulationFile::SContents old = sample();
        // The child writes sample() with its own module name. The old file has another one, so a
        // replaced file could not pass for the old one.
        old.moduleName = "PLOT3D";
        QVERIFY(CSimulationFile::writeFile(path, old));
        const QByteArray before = readAll(path);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVEL_SAVE_CHILD_PATH", path);
        // Half of the size the child will try to write, so the limit is reached before the write
        // is complete.
        env.insert("ORVEL_SAVE_CHILD_LIMIT", QByteArray::number(CSimulationFile::toByteArray(sample()).size() / 2));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Starts this same test program again; the two variables above make main() act as the
        // writer.
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        // A crash exit means that a signal ended the child. A normal exit, with main()'s codes 0,
        // 1 or 2, would mean that the write was not interrupted and the test proved nothing.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(readAll(path), before);
    }
};

int main(int argc, char** argv)
{
    // The writer child of killedWriterLeavesOldFile: saves with files limited
    // to the given size, so that the kernel ends it half-way.
    const QByteArray childPath = qgetenv("ORVEL_SAVE_CHILD_PATH");
    // Has to come before the tests are started: a child that went on to run them would start
    // children of its own.
    if (!childPath.isEmpty()) {
        // SIGXFSZ dumps core by default, so the core size is set to zero to leave no dump behind
        // at each run.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlim_t limit = rlim_t(qgetenv("ORVEL_SAVE_CHILD_LIMIT").toLongLong());
        const rlimit size{limit, limit};
        // Without the limit the write would simply finish, so the child stops here with a code of
        // its own.
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 2;
        return CSimulationFile::writeFile(QString::fromLocal8Bit(childPath), sample()) ? 0 : 1;
    }
    // The application object must exist before the test object, whose main window is a member and
    // is built with it.
    QApplication app(argc, argv);
    TestSimulationFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_simulationfile.moc"
