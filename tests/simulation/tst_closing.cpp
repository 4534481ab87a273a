// Closing simulations: the questions asked (only about a changed display)
// and what their answers keep, the display backups written into the
// simulation's folder, and the copy of the display file that the user asked
// for, on real files dated with touch -d.
#include "core/documentgui.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/testsimulation.h"
#include "support/viewmainwindow.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_closing {

} // namespace tst_closing

// Runs the steps of closing against a recording user interface that takes its answers from
// prepared lists and logs what it was asked. startClosingSimulation asks and notes the files
// chosen for saving, backupDisplay then writes the backups, and processPendingSaveAs copies a
// display file to the noted names; the copy depends on that order. The managers, the installed
// interface and the main window are shared by the whole process, so init sets them up and cleanup
// takes them down around each test. Expected results are read from the log of questions, the
// messages and the files on disk.
Q_DECLARE_METATYPE(QVector<IDocumentGui::CloseAnswer_e>)

namespace tst_closing {

namespace
{
// A document that asks its own question before it closes (unsaved data, a running solver).
class CAskingSimulation : public CTestSimulation
{
public:
    // An empty text means that the document has nothing to ask, which is the state of a new
    // simulation here.
    QString startClosingSimulation() override { return m_question; }
    QString m_question;
};

// A document shown in the view; unless asked otherwise, its display changed
// by an editing step since it was shown (a block added).
CAskingSimulation* addAsking(const QString& name, qint64 viewId, const QString& directory = QString(),
                             bool changed = true)
{
    // Handed to the simulation manager below, so the tests do not delete it; the removal of its
    // views takes it away.
    auto* simulation = new CAskingSimulation;
    simulation->setName(name);
    // This folder is where the backup goes and where the file dialog starts, seen in the log as
    // saveas:/dirA. Empty stands for a case without a folder.
    simulation->setParameter("Directory", directory, QString());
    SimulationManager()->addSimulation(simulation, viewId);
    // Has to follow addSimulation, because showing the display sets the state that later changes
    // are measured against.
    if (changed)
        simulation->changeDisplay();
    return simulation;
}

// A missing file and an empty one both give empty bytes, so a test that must tell them apart asks
// QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeDated(const QString& path, const QByteArray& bytes, const QString& date)
{
    QFile file(path);
    // A failed check leaves this helper but not the calling test, which carries on although the
    // failure is recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before touch runs, because bytes flushed afterwards would set the modification time
    // to now.
    file.close();
    QCOMPARE(QProcess::execute("touch", {"-d", date, path}), 0);
}
} // namespace

// The fixture keeps one recording interface and one main window for all tests and resets their
// contents in init, so no answer or question carries over from one row to the next.
class TestClosing : public QObject
{
    Q_OBJECT

private:
    CRecordingDocumentGui m_gui;
    CViewMainWindow m_mainWindow;

private slots:
    void init()
    {
        // Assigning a new object clears the log, the messages and the unused answers while the
        // address stays valid for install.
        m_gui = CRecordingDocumentGui();
        IDocumentGui::install(&m_gui);
        m_mainWindow.m_views.clear();
        // View 1 is the one the main window knows. A backup needs the view to be here, which is
        // why some tests empty this map to provoke its absence.
        m_mainWindow.m_views.insert(1, CViewMainWindow::SView());
        m_mainWindow.m_activeViewId = 1;
        WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
    }

    void cleanup()
    {
        // Runs after a failed test too, so a check that returns early cannot leave a window, a
        // simulation or the interface installed for the next one.
        WidgetManager()->removeWidget(&m_mainWindow);
        CTestSimulation::removeAllViews();
        IDocumentGui::install(nullptr);
    }

    // Two simulations A and B in one view; A may ask its own question first.
    void answers_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("confirm");
        // Taken in order, one for each question about a display; the file names in the next column
        // are likewise used one for each file dialog.
        QTest::addColumn<QVector<IDocumentGui::CloseAnswer_e>>("answers");
        QTest::addColumn<QStringList>("fileNames");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("asked");
        using A = IDocumentGui;
        QTest::newRow("Close for both") << QString() << false << QVector<A::CloseAnswer_e>{A::CLOSE_CLOSE, A::CLOSE_CLOSE}
                                        << QStringList() << true << QStringList{"close:A", "close:B"};
        // One Cancel turns the whole result false, even after an earlier simulation was answered
        // with Close.
        QTest::newRow("Close, then Cancel") << QString() << false
                                            << QVector<A::CloseAnswer_e>{A::CLOSE_CLOSE, A::CLOSE_CANCEL}
                                            << QStringList() << false << QStringList{"close:A", "close:B"};
        QTest::newRow("Cancel at the first stops asking")
            << QString() << false << QVector<A::CloseAnswer_e>{A::CLOSE_CANCEL} << QStringList() << false
            << QStringList{"close:A"};
        // The empty list of file names plays the cancelled dialog. It counts as a Cancel of the
        // closing, so B is not asked about.
        QTest::newRow("Save As, then the file dialog cancelled")
            << QString() << false << QVector<A::CloseAnswer_e>{A::CLOSE_SAVE_AS} << QStringList() << false
            << QStringList{"close:A", "saveas:/dirA"};
        QTest::newRow("Save As with a name, then Close")
            << QString() << false << QVector<A::CloseAnswer_e>{A::CLOSE_SAVE_AS, A::CLOSE_CLOSE}
            << QStringList{"/out/a.disp"} << true << QStringList{"close:A", "saveas:/dirA", "close:B"};
        // The document speaks before the displays: its refusal ends the run with two Close answers
        // still waiting unused.
        QTest::newRow("the document's question cancelled keeps everything")
            << "The solver is still running." << false << QVector<A::CloseAnswer_e>{A::CLOSE_CLOSE, A::CLOSE_CLOSE}
            << QStringList() << false << QStringList{"confirm:Close Simulation: The solver is still running."};
        QTest::newRow("the document's question accepted")
            << "Unsaved changes will be lost." << true
            << QVector<A::CloseAnswer_e>{A::CLOSE_CLOSE, A::CLOSE_CLOSE} << QStringList() << true
            << QStringList{"confirm:Close Simulation: Unsaved changes will be lost.", "close:A", "close:B"};
    }

    void answers()
    {
        QFETCH(QString, question);
        QFETCH(bool, confirm);
        QFETCH(QVector<IDocumentGui::CloseAnswer_e>, answers);
        QFETCH(QStringList, fileNames);
        QFETCH(bool, result);
        QFETCH(QStringList, asked);
        // A is added first and is the first to be asked, an order on which the expected logs rely.
        CAskingSimulation* a = addAsking("A", 1, "/dirA");
        addAsking("B", 1, "/dirB");
        a->m_question = question;
        m_gui.m_confirmAnswer = confirm;
        m_gui.m_closeAnswers = answers;
        m_gui.m_saveFileNames = fileNames;
        // An id of -1 asks about all simulations instead of a single one.
        QCOMPARE(SimulationManager()->startClosingSimulation(-1), result);
        QCOMPARE(m_gui.m_asked, asked);
        QCOMPARE(SimulationManager()->getSimulationsIdList(1).size(), 2); // asking never closes
    }

    // Closing one view asks a document's question only when it is the last
    // view of the simulation; closing everything always asks.
    void documentQuestionAtLastView()
    {
        CAskingSimulation* a = addAsking("A", 1);
        // The same simulation is now shown in views 1 and 2, so closing one of them leaves it open
        // in the other.
        SimulationManager()->addSimulation(a->getId(), 2, -1);
        a->m_question = "Unsaved changes will be lost.";
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE, IDocumentGui::CLOSE_CLOSE, IDocumentGui::CLOSE_CLOSE};
        m_gui.m_confirmAnswer = true;
        // View 1 is active and view 2 remains, so just the changed display is asked about.
        QVERIFY(SimulationManager()->startClosingSimulation(a->getId()));
        QCOMPARE(m_gui.m_asked, QStringList{"close:A"});
        QVERIFY(SimulationManager()->startClosingSimulation(-1));
        // The log was not cleared: entry 0 is the question of the first call, and entry 1 is the
        // first question of this one.
        QVERIFY(m_gui.m_asked.at(1).startsWith("confirm:"));
        // With view 2 gone, view 1 is the last view, and the same call that skipped the document's
        // question before must now put it.
        SimulationManager()->removeSimulation(a->getId(), 2);
        m_gui.m_asked.clear();
        m_gui.m_confirmAnswer = false;
        QVERIFY(!SimulationManager()->startClosingSimulation(a->getId()));
        QCOMPARE(m_gui.m_asked, QStringList{"confirm:Close Simulation: Unsaved changes will be lost."});
    }

    // Only a display changed since it was shown, saved or backed up is asked
    // about; undone to what was kept, it is not.
    void unchangedDisplayIsNotAsked()
    {
        addAsking("A", 1, "/dirA", false);
        CAskingSimulation* b = addAsking("B", 1, "/dirB");
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE, IDocumentGui::CLOSE_CLOSE};
        QVERIFY(SimulationManager()->startClosingSimulation(-1));
        QCOMPARE(m_gui.m_asked, QStringList{"close:B"});
        m_gui.m_asked.clear();
        // Undoing the added block brings back the display as it was shown, so there is nothing
        // left to lose.
        b->undoAction();
        QVERIFY(SimulationManager()->startClosingSimulation(-1));
        QCOMPARE(m_gui.m_asked, QStringList());
        b->redoAction();
        // Redo makes the display differ again; keeping it makes the present state the new
        // reference without undoing anything.
        b->keepDisplayState();
        QVERIFY(SimulationManager()->startClosingSimulation(-1));
        QCOMPARE(m_gui.m_asked, QStringList());
    }

    void withoutUserInterfaceNothingCloses()
    {
        addAsking("A", 1);
        // The display of A is changed and there is nobody to ask, so the call has to refuse
        // instead of dropping the change silently.
        IDocumentGui::install(nullptr);
        QVERIFY(!SimulationManager()->startClosingSimulation(-1));
    }

    // The backup is written into the folder, a second one of the case within
    // its second in its place, and holds the view's camera and mirror copies.
    void backups()
    {
        QTemporaryDir dir;
        CAskingSimulation* a = addAsking("A", 1, dir.path());
        // A recognisable display for view 1; the file must give back this very object.
        a->m_jsonDisplay[1] = QJsonObject{{"coordinateSurfaces", QJsonArray()}};
        SMirrorState mirror;
        mirror.mirrorZ = true;
        SimulationManager()->setViewSimulationMirrorState(1, a->getId(), mirror);
        m_mainWindow.m_views[1].pivot = DVector3D(1.0, 2.0, 3.0);

        // The time is passed in, so the file name is known beforehand and both backups surely fall
        // within the same second.
        const QDateTime time(QDate(2030, 5, 6), QTime(7, 8, 9));
        QVERIFY(CDisplayStateFile::backupSimulationInFolder(a, 1, dir.path(), time));
        const QString first = a->getBackupFilePath();
        QVERIFY(CDisplayStateFile::backupSimulationInFolder(a, 1, dir.path(), time));
        const QString second = a->getBackupFilePath();
        QCOMPARE(second, first);
        // The pattern would also match a name with an addition after "analyze", so a second file
        // beside the first would show up here.
        QCOMPARE(QDir(dir.path()).entryList({"*~analyze*.disp"}, QDir::Files),
                 QStringList{"2030-05-06~07:08:09~analyze.disp"});

        CDisplayStateFile::SContents contents;
        QString error;
        QVERIFY(CDisplayStateFile::parse(readAll(second), second, contents, error));
        QVERIFY(mirrorStateFromJson(contents.mirror).mirrorZ);
        QCOMPARE(contents.viewer.value("rotationPoint").toArray(), (QJsonArray{1.0, 2.0, 3.0}));
        QCOMPARE(contents.display, a->m_jsonDisplay[1]);
        // An export of the same state differs only in the comment.
        QJsonObject backup = QJsonDocument::fromJson(readAll(second)).object();
        // Checked before it is removed, otherwise a backup written without the comment would pass
        // as equal to the export.
        QVERIFY(backup.contains("userCustomSettings_comment"));
        backup.remove("userCustomSettings_comment");
        QCOMPARE(QJsonDocument::fromJson(CDisplayStateFile::buildForSimulation(a, 1, false)).object(), backup);

        // No backup without a folder, or without the view: nothing is written
        // and the record is emptied.
        a->setParameter("Directory", QString(), QString());
        // The path is emptied as well as the write refused; a path left from the earlier backup
        // would make a later copy take that old file.
        QVERIFY(!a->backupDisplayToFile(1));
        QVERIFY(a->getBackupFilePath().isEmpty());
        a->setParameter("Directory", dir.path(), QString());
        m_mainWindow.m_views.clear();
        QVERIFY(!a->backupDisplayToFile(1));
        // Still the one file from the start of the test, so neither refused backup wrote anything.
        QCOMPARE(QDir(dir.path()).entryList({"*.disp"}, QDir::Files).size(), 1);
    }

    // The whole closing sequence on real files. The folder holds display
    // files dated 10:00 and 10:05 by touch -d.
    void pendingCopy_data()
    {
        QTest::addColumn<bool>("withView");
        QTest::addColumn<bool>("withDirectory");
        QTest::addColumn<QString>("target"); // what the chosen name holds: "", "display" or "other since"
        QTest::addColumn<QByteArray>("expected"); // "backup" for the backup just written; empty: none
        QTest::addColumn<QString>("reported");
        // The backup carries the present time and the files in the folder are dated 2030, so a
        // choice by date would take 10:05 and fail the row.
        QTest::newRow("the backup just written, not the later-dated file") << true << true << "" << QByteArray("backup")
                                                                             << "";
        QTest::newRow("an agreed display file is replaced") << true << true << "display" << QByteArray("backup") << "";
        // Without a view no backup is recorded, and the choice falls back to file dates: 10:05
        // wins over 10:00 and over old.disp of 2020.
        QTest::newRow("no view, no backup: the newest file by date") << false << true << "" << QByteArray("10:05")
                                                                      << "";
        QTest::newRow("no folder: nothing scanned, the failure reported")
            << true << false << "display" << QByteArray() << "the case has no folder that holds a display file";
        QTest::newRow("another file put there since it was chosen: kept, the refusal reported")
            << true << true << "other since" << QByteArray()
            << "it is not a display file, and a display file replaces only a display file";
    }

    void pendingCopy()
    {
        QFETCH(bool, withView);
        QFETCH(bool, withDirectory);
        QFETCH(QString, target);
        QFETCH(QByteArray, expected);
        QFETCH(QString, reported);
        QTemporaryDir dir;
        QTemporaryDir out;
        // Both are dated after any backup written now, so only the record of
        // the backup tells it apart.
        writeDated(dir.filePath("2030-01-01~10:00:00~analyze.disp"), "10:00", "2030-01-01 10:00");
        writeDated(dir.filePath("2030-01-01~10:05:00~analyze.disp"), "10:05", "2030-01-01 10:05");
        writeDated(dir.filePath("old.disp"), "old", "2020-01-01 10:00");
        const QString chosen = out.filePath("chosen.disp");
        // The viewportDisp key makes the first text pass as a display file that may be replaced;
        // the second is plain text and must be kept.
        const QByteArray kept = target == "display" ? QByteArray("{\"viewportDisp\": {\"kept\": \"until agreed\"}}")
                                                    : QByteArray("the user's own notes");
        // Written before the question, so the user agreed to replace it. The "other since" file
        // appears after the question, where the check made in the dialog cannot have seen it.
        if (target == "display")
            writeDated(chosen, kept, "2020-01-01 00:00");

        CAskingSimulation* a = addAsking("A", 1, withDirectory ? dir.path() : QString());
        a->m_jsonDisplay[1] = QJsonObject{{"marker", "current"}};
        // The view goes after the simulation was shown in it, so the question is still asked while
        // the backup finds no view to read.
        if (!withView)
            m_mainWindow.m_views.clear();
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_SAVE_AS};
        m_gui.m_saveFileNames = QStringList{chosen};

        QVERIFY(SimulationManager()->startClosingSimulation(-1));
        if (target == "other since")
            writeDated(chosen, kept, "2020-01-01 00:00");
        // The backup comes first, because the copy takes the file recorded by it.
        SimulationManager()->backupDisplay();
        SimulationManager()->processPendingSaveAs();

        const QByteArray copied = readAll(chosen);
        if (expected == "backup") {
            QVERIFY(!a->getBackupFilePath().isEmpty());
            QCOMPARE(copied, readAll(a->getBackupFilePath()));
            // The marker proves that the backup holds the present display and is not one of the
            // prepared files.
            QVERIFY(copied.contains("\"current\""));
        } else if (!expected.isEmpty()) {
            QCOMPARE(copied, expected);
        } else {
            // A refused copy must leave the chosen file byte for byte as it was.
            QCOMPARE(copied, target.isEmpty() ? QByteArray() : kept);
        }
        QCOMPARE(m_gui.m_messages.size(), reported.isEmpty() ? 0 : 1);
        if (!reported.isEmpty())
            QCOMPARE(m_gui.m_messages.first(), "Save Display File: Failed to save the display file:\n" + chosen
                                                   + "\n" + chosen + ": " + reported);
        if (!withDirectory)
            QVERIFY(QDir(dir.path()).entryList({"*~analyze.disp"}, QDir::Files).size() == 2); // no backup

        // The records are forgotten: a second run copies nothing.
        QFile::remove(chosen);
        // The chosen file was just removed, so a record still pending would bring it back.
        SimulationManager()->processPendingSaveAs();
        QVERIFY(!QFile::exists(chosen));
    }

    // A file chosen in the dialog that is not a display file (the grid the
    // case was read from) is refused and named, and the dialog asks again.
    void chosenFileNotADisplayFileAskedAgain()
    {
        QTemporaryDir dir;
        CAskingSimulation* a = addAsking("A", 1, dir.path());
        const QString grid = dir.filePath("wing.cgns");
        // The content starts like an HDF5 file, which cannot be read as display JSON.
        writeDated(grid, "\x89HDF\r\n\x1a\n", "2020-01-01 00:00");
        const QString chosen = dir.filePath("chosen.disp");
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_SAVE_AS};
        // Two names for one question: the first is refused, and the repeated dialog takes the
        // second.
        m_gui.m_saveFileNames = QStringList{grid, chosen};
        QVERIFY(SimulationManager()->startClosingSimulation(-1));
        QCOMPARE(m_gui.m_messages, QStringList{"Save Display File: Failed to save the display file:\n" + grid + "\n"
                                               + grid
                                               + ": it is not a display file, and a display file replaces only a "
                                                 "display file"});
        // Both names were used up, which shows that the dialog really opened a second time.
        QVERIFY(m_gui.m_saveFileNames.isEmpty());
        SimulationManager()->backupDisplay();
        SimulationManager()->processPendingSaveAs();
        // Compared after the copying step as well, so neither the dialog nor the copy may have
        // touched the grid.
        QCOMPARE(readAll(grid), QByteArray("\x89HDF\r\n\x1a\n"));
        QCOMPARE(readAll(chosen), readAll(a->getBackupFilePath()));
    }

    void failedCopyIsReported()
    {
        QTemporaryDir dir;
        CAskingSimulation* a = addAsking("A", 1, dir.path());
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_SAVE_AS};
        // The parent folders are deliberately not made. The backup into the case folder can
        // succeed, and just the copy fails, with the system's reason in the message.
        const QString target = dir.filePath("missing/folder/chosen.disp");
        m_gui.m_saveFileNames = QStringList{target};
        QVERIFY(SimulationManager()->startClosingSimulation(a->getId()));
        SimulationManager()->backupDisplay();
        SimulationManager()->processPendingSaveAs();
        QCOMPARE(m_gui.m_messages, QStringList{"Save Display File: Failed to save the display file:\n" + target + "\n"
                                               + target + ": No such file or directory"});
    }

    // The simulation's variables leave with its last view, not before.
    void teardownClearsVariables()
    {
        CAskingSimulation* a = addAsking("A", 1);
        CAskingSimulation* b = addAsking("B", 1);
        SimulationManager()->addSimulation(a->getId(), 2, -1);
        const qint64 aId = a->getId();
        // A variable enters the variable manager on construction and is found there by its id, so
        // nothing has to be added by hand.
        auto* ofA = new IVariable(aId, true);
        auto* ofB = new IVariable(b->getId(), true);
        // The ids are noted now because the pointers must not be used once the variables have left
        // with their simulation.
        const long long idA = ofA->getId();
        const long long idB = ofB->getId();
        SimulationManager()->removeSimulation(aId, 2);
        // View 1 still shows A at this point, so its variable has to be there.
        QVERIFY(VariableManager()->getVariable(idA));
        SimulationManager()->removeSimulation(aId, 1);
        QVERIFY(!SimulationManager()->getSimulation(aId));
        QVERIFY(!VariableManager()->getVariable(idA));
        // Clearing the variables of A must not reach those of B, which is still open.
        QVERIFY(VariableManager()->getVariable(idB));
        CTestSimulation::removeAllViews();
        QVERIFY(!VariableManager()->getVariable(idB));
    }

    // A new closing question drops the copies recorded by an earlier one.
    void newClosingDropsEarlierRecords()
    {
        QTemporaryDir dir;
        CAskingSimulation* a = addAsking("A", 1, dir.path());
        const QString target = dir.filePath("chosen.disp");
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_SAVE_AS, IDocumentGui::CLOSE_CLOSE};
        m_gui.m_saveFileNames = QStringList{target};
        QVERIFY(SimulationManager()->startClosingSimulation(a->getId()));
        // The second question is answered with Close, so it notes no file itself and a copy made
        // afterwards could come just from the first.
        QVERIFY(SimulationManager()->startClosingSimulation(a->getId()));
        SimulationManager()->backupDisplay();
        SimulationManager()->processPendingSaveAs();
        QVERIFY(!QFile::exists(target));
    }
};

} // namespace tst_closing

using tst_closing::TestClosing;

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
