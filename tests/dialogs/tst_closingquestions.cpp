// The questions put before simulations close, answered on the real message
// boxes and file dialog from a timer, with what each answer keeps; the
// warning about a display whose backup could not be written and the refusal
// of a chosen file that is no display file (reference images); and the list
// from which a display file is chosen.
#include "dialogs/documentgui.h"
#include "dialogs/listdialog.h"
#include "simulation/simulationmanager.h"
#include "support/modalanswer.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{
// Answers the modal windows that open one after another, each with the next
// answer; an answer must close its window. Gives up when a window does not
// come in time, and then the test fails on the answers left.
class CModalAnswers : public QObject
{
public:
    // The code under test blocks in the event loop of each modal window, but timers still fire
    // there. So the object is made just before the blocking call and looks for a new window every
    // 10 ms.
    explicit CModalAnswers(QVector<std::function<void(QWidget*)>> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window that was answered may still be the active one at the next tick. Comparing
            // it with m_last keeps it from using up the answer meant for its successor.
            if (modal && modal != m_last.data() && modal->isVisible()) {
                m_last = modal;
                m_ticks = 0;
                m_seen.append(modal->windowTitle());
                // The answer leaves the list before it runs. The list cannot be empty here: the
                // timer is not started without answers and stops after the last one.
                m_answers.takeFirst()(modal);
                if (m_answers.isEmpty())
                    m_timer.stop();
            } else if (++m_ticks > 500) {
                // The count goes up on each tick without a new window and starts again at 0 with
                // each window answered, so the wait is about 500 x 10 ms = 5 seconds per window,
                // not for the whole test.
                m_timer.stop();
            }
        });
        if (!m_answers.isEmpty())
            m_timer.start();
    }

    // The answers not yet given. Tests check that this is empty after the call, which shows that
    // every expected window came.
    QVector<std::function<void(QWidget*)>> m_answers;
    QStringList m_seen; // window titles, in order

private:
    QTimer m_timer;
    // A QPointer turns null when its window is deleted, so a later window created at the same
    // address still counts as new.
    QPointer<QWidget> m_last;
    int m_ticks = 0;
};

// Finds the button by its visible text. Without a match the window is closed instead, so the
// blocked call can return and the test can fail on its results. The text is captured by value
// because the function is stored in a data row and runs much later.
std::function<void(QWidget*)> clickButton(const QString& text)
{
    return [text](QWidget* modal) {
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            // text() returns a copy, so removing the mnemonic marker here leaves the button's
            // label alone: "&Close" matches "Close".
            if (button->text().remove('&') == text) {
                button->click();
                return;
            }
        }
        modal->close();
    };
}

// A QDialog treats Escape as a rejection, and a message box answers it with its Cancel button, so
// this serves both the boxes and the file dialog.
std::function<void(QWidget*)> pressEscape()
{
    return [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); };
}

// Accepts the dialog directly, inside the timer's handler, so the path must not exist yet: a
// question about replacing it would block right here. The callers delete their target beforehand
// for this reason.
std::function<void(QWidget*)> chooseFile(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        selectFileAsTyped(dialog, path);
        // accept() is protected in QFileDialog, but as a slot it can be called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// A document with a question of its own before it closes.
class CAskingSimulation : public CTestSimulation
{
public:
    // The returned text is put to the user in a box before the usual closing question. An empty
    // text adds no box, as the rows with QString() show.
    QString startClosingSimulation() override { return m_question; }
    QString m_question;
};
} // namespace

// Needed for the test data columns, which store their values by meta type. It stands outside the
// unnamed namespace because the macro specializes a Qt template and must be used at global scope.
Q_DECLARE_METATYPE(QVector<std::function<void(QWidget*)>>)

class TestClosingQuestions : public QObject
{
    Q_OBJECT

private:
    // The test answers the boxes itself, on the offscreen platform.
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};

private slots:
    void initTestCase() { IDocumentGui::install(&m_gui); }
    void cleanup() { CTestSimulation::removeAllViews(); }

    void closingQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QVector<std::function<void(QWidget*)>>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<bool>("copied");
        using Answers = QVector<std::function<void(QWidget*)>>;
        // Must equal the path built in closingQuestion: this one is fixed in the answer that
        // chooses the file, the other is deleted and looked for.
        const QString target = QDir::tempPath() + "/orvel-closing-question-copy.disp";
        QTest::newRow("Close") << QString() << Answers{clickButton("Close")} << true
                               << QStringList{"Close Simulation"} << false;
        QTest::newRow("Cancel") << QString() << Answers{clickButton("Cancel")} << false
                                << QStringList{"Close Simulation"} << false;
        QTest::newRow("Escape") << QString() << Answers{pressEscape()} << false << QStringList{"Close Simulation"}
                                << false;
        QTest::newRow("Save As... with a file name")
            << QString() << Answers{clickButton("Save As..."), chooseFile(target)} << true
            << QStringList{"Close Simulation", "Save Display File"} << true;
        // Cancelling the file dialog drops the closing altogether; the first question is not put
        // again, so only two windows are seen.
        QTest::newRow("Save As..., then the file dialog cancelled")
            << QString() << Answers{clickButton("Save As..."), pressEscape()} << false
            << QStringList{"Close Simulation", "Save Display File"} << false;
        // Both boxes bear the same title, so the title appears twice: once for the document's own
        // question and once for the closing question.
        QTest::newRow("the document's question: OK, then Close")
            << "The solver is still running." << Answers{clickButton("OK"), clickButton("Close")} << true
            << QStringList{"Close Simulation", "Close Simulation"} << false;
        QTest::newRow("the document's question: Cancel asks nothing more")
            << "The solver is still running." << Answers{clickButton("Cancel")} << false
            << QStringList{"Close Simulation"} << false;
    }

    void closingQuestion()
    {
        QFETCH(QString, question);
        QFETCH(QVector<std::function<void(QWidget*)>>, answers);
        QFETCH(bool, result);
        QFETCH(QStringList, seen);
        QFETCH(bool, copied);
#if defined(ORVEL_THREAD_SANITIZER)
        // Qt's file dialog lists folders on a thread of its own, behind locks
        // the thread sanitizer cannot see; the normal build covers these rows.
        if (seen.contains("Save Display File"))
            QSKIP("Qt's file dialog reads folders on a thread the thread sanitizer cannot follow");
#endif
        QTemporaryDir dir;
        const QString target = QDir::tempPath() + "/orvel-closing-question-copy.disp";
        // A copy left by an earlier run would make the file dialog ask about replacing it, and
        // would make the check for the copy pass without a save.
        QFile::remove(target);
        // An existing display file in the directory that the simulation is given below. It is
        // closed first so that its content is on disk before anything looks for it.
        QFile display(dir.filePath("2026-01-01~10:00:00~analyze.disp"));
        QVERIFY(display.open(QIODevice::WriteOnly));
        display.write("{\"viewportDisp\": {}}");
        display.close();
        auto* simulation = new CAskingSimulation;
        simulation->m_question = question;
        simulation->setName("Wing");
        simulation->setParameter("Directory", dir.path(), QString());
        SimulationManager()->addSimulation(simulation, 1);
        simulation->changeDisplay();

        CModalAnswers modal(answers);
        // The id -1 names no single simulation; the one registered is asked about all the same.
        // questionText passes a real id instead.
        QCOMPARE(SimulationManager()->startClosingSimulation(-1), result);
        QVERIFY(modal.m_answers.isEmpty());
        QCOMPARE(modal.m_seen, seen);
        QCOMPARE(SimulationManager()->getSimulationsIdList(1).size(), 1); // nothing closed by asking

        // Called on every row, so the check below also shows that no copy appears where no file
        // was chosen, not only that one appears where it was.
        SimulationManager()->processPendingSaveAs();
        QCOMPARE(QFile::exists(target), copied);
        QFile::remove(target);
    }

    void questionText()
    {
        auto* simulation = new CAskingSimulation;
        simulation->setName("Wing");
        SimulationManager()->addSimulation(simulation, 1);
        simulation->changeDisplay();
        QString text;
        QStringList buttons;
        bool question = false;
        CModalAnswers modal({[&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            text = box->text();
            // Both conditions go into one flag: the question icon and a box without a parent
            // window.
            question = box->icon() == QMessageBox::Question && !box->parentWidget();
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text().remove('&'));
            box->button(QMessageBox::Cancel)->click();
        }});
        QVERIFY(!SimulationManager()->startClosingSimulation(simulation->getId()));
        QCOMPARE(text, QString("Would you like to save 'Wing' display file with a different name?"));
        QVERIFY(question);
        // Sorted so that the comparison does not depend on the order in which the box returns its
        // buttons.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Close", "Save As..."}));
    }

    // A display whose backup could not be written while the window closes:
    // Cancel keeps the window open, "Quit Anyway" gives the display up,
    // "Save Elsewhere..." writes it into the file chosen, and a cancelled
    // file dialog asks again.
    void lostDisplay_data()
    {
        QTest::addColumn<QVector<std::function<void(QWidget*)>>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("written");
        using Answers = QVector<std::function<void(QWidget*)>>;
        // The same path is built again in lostDisplay, and the two must stay equal.
        const QString target = QDir::tempPath() + "/orvel-lost-display.disp";
        QTest::newRow("Cancel") << Answers{clickButton("Cancel")} << false << false;
        QTest::newRow("Escape") << Answers{pressEscape()} << false << false;
        QTest::newRow("Quit Anyway") << Answers{clickButton("Quit Anyway")} << true << false;
        QTest::newRow("Save Elsewhere...") << Answers{clickButton("Save Elsewhere..."), chooseFile(target)} << true
                                           << true;
        // Three windows come in turn: the warning, the file dialog, and the warning again. The
        // last answer lets the closing go on with nothing written.
        QTest::newRow("Save Elsewhere..., the dialog cancelled, then Quit Anyway")
            << Answers{clickButton("Save Elsewhere..."), pressEscape(), clickButton("Quit Anyway")} << true << false;
    }

    void lostDisplay()
    {
        QFETCH(QVector<std::function<void(QWidget*)>>, answers);
        QFETCH(bool, result);
        QFETCH(bool, written);
#if defined(ORVEL_THREAD_SANITIZER)
        // A row with more than one answer is one that opens the file dialog; rows with a single
        // answer meet only the message box and still run.
        if (answers.size() > 1)
            QSKIP("Qt's file dialog reads folders on a thread the thread sanitizer cannot follow");
#endif
        const QString target = QDir::tempPath() + "/orvel-lost-display.disp";
        QFile::remove(target);
        auto* simulation = new CAskingSimulation;
        simulation->setName("Wing");
        SimulationManager()->addSimulation(simulation, 1);
        simulation->changeDisplay();
        const QByteArray bytes("{\"viewportDisp\": {}}");
        // Puts the failed backup in place directly, so no disk has to fail: the file's path, the
        // reason shown to the user, and the bytes that "Save Elsewhere..." has to write.
        simulation->setLostBackup({"/cases/wing/2027-01-01~10:00:00~analyze.disp", "Read-only file system", bytes});

        CModalAnswers modal(answers);
        QCOMPARE(SimulationManager()->settleLostBackups(), result);
        QVERIFY(modal.m_answers.isEmpty());
        QFile file(target);
        // One flag covers both the file's existence and its content. Where nothing was written,
        // open() fails and the flag is false without a read.
        QCOMPARE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes, written);
        // A display written elsewhere is kept; one given up is not.
        QCOMPARE(simulation->getIsDisplayChangedSinceKept(), !written);
        QFile::remove(target);
    }

    void lostDisplayBox()
    {
        auto* simulation = new CAskingSimulation;
        simulation->setName("Wing");
        SimulationManager()->addSimulation(simulation, 1);
        simulation->changeDisplay();
        simulation->setLostBackup({"/cases/wing/2027-01-01~10:00:00~analyze.disp", "Read-only file system", "{}"});
        QString text;
        QString failure;
        bool warning = false;
        CModalAnswers modal({[&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            // Title and text are joined with "|" so that one comparison covers both.
            text = box->windowTitle() + "|" + box->text();
            warning = box->icon() == QMessageBox::Warning && !box->parentWidget();
            // The image must be taken while the box is still open, before the button is clicked.
            // The result is a failure text, empty on a match, and is checked once the call has
            // returned.
            failure = checkWidgetImage(settledGrab(box), QStringLiteral("dialogs"), QStringLiteral("lostdisplay"), 24,
                                       60);
            // clickButton only builds the function, so the second pair of parentheses runs it on
            // this box.
            clickButton("Quit Anyway")(box);
        }});
        QVERIFY(SimulationManager()->settleLostBackups());
        QVERIFY(modal.m_answers.isEmpty());
        QCOMPARE(text, QString("Close Simulation|The display of 'Wing' could not be kept:\n"
                               "/cases/wing/2027-01-01~10:00:00~analyze.disp: Read-only file system\n"
                               "Save it elsewhere, or quit without it?"));
        QVERIFY(warning);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A file chosen in the dialog that is not a display file, agreed to be
    // replaced there, is refused with the file named (reference image), and
    // the dialog asks again.
    void chosenFileRefused()
    {
#if defined(ORVEL_THREAD_SANITIZER)
        // Skipped as a whole, because every run of this test opens the file dialog.
        QSKIP("Qt's file dialog reads folders on a thread the thread sanitizer cannot follow");
#endif
        QTemporaryDir dir;
        auto* simulation = new CAskingSimulation;
        simulation->setName("Wing");
        simulation->setParameter("Directory", dir.path(), QString());
        SimulationManager()->addSimulation(simulation, 1);
        simulation->changeDisplay();
        // A file of every Linux system that is no display file, and in whose
        // folder no file can be made.
        const QString chosen = QStringLiteral("/proc/version");
        QString text;
        QString failure;
        CModalAnswers modal({clickButton("Save As..."),
                             [chosen](QWidget* modal) {
                                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                                 QVERIFY(dialog);
                                 // The accept that follows is queued so that this answer returns
                                 // first. Called directly, it would keep the timer's handler
                                 // waiting inside the replace question, and the "Yes" that ends
                                 // that question could not be given.
                                 selectFileAsTyped(dialog, chosen);
                                 // Its question whether to replace the file runs in a loop of its own.
                                 QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                             },
                             clickButton("Yes"),
                             [&](QWidget* widget) {
                                 auto* box = qobject_cast<QMessageBox*>(widget);
                                 QVERIFY(box);
                                 text = box->text();
                                 failure = checkWidgetImage(settledGrab(box), QStringLiteral("dialogs"),
                                                            QStringLiteral("display-copy-refused"), 24, 60);
                                 clickButton("OK")(box);
                             },
                             pressEscape()});
        // Escape in the file dialog that comes back after the refusal gives up the closing, so the
        // result is false.
        QVERIFY(!SimulationManager()->startClosingSimulation(-1));
        QVERIFY(modal.m_answers.isEmpty());
        // One title for each answer: the closing question, the file dialog, its replace question,
        // the refusal, and the file dialog again. The refusal box came in between, so the last
        // dialog counts as new even if it is the same window.
        QCOMPARE(modal.m_seen, (QStringList{"Close Simulation", "Save Display File", "Save Display File",
                                            "Save Display File", "Save Display File"}));
        // The path comes twice: first as the file that could not be saved, then at the head of the
        // reason.
        QCOMPARE(text, QString("Failed to save the display file:\n/proc/version\n/proc/version: it is not a display "
                               "file, and a display file replaces only a display file"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The current display file is pinned to the top in bold and offered
    // first, else the preferred one is preselected in its place; "Skip"
    // chooses nothing.
    void chooseDisplayFile_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("chosen");
        const QStringList paths{"/d/b.disp", "/d/sub/a.disp"};
        QTest::newRow("no current file: the newest first") << QString() << QString() << false
                                                           << QStringList{"b.disp", "a.disp"} << "/d/b.disp";
        // The preferred file changes only which row is selected: the order stays b, a and the
        // selection moves to the second row.
        QTest::newRow("no current file: the preferred one") << QString() << "/d/sub/a.disp" << false
                                                            << QStringList{"b.disp", "a.disp"} << "/d/sub/a.disp";
        // Both are given here, and the current file wins over the preferred one. It moves to the
        // top instead of being listed twice.
        QTest::newRow("current file among them moves up") << "/d/sub/a.disp" << "/d/b.disp" << false
                                                           << QStringList{"a.disp", "b.disp"} << "/d/sub/a.disp";
        // A current file outside the offered paths becomes an extra first row, so two paths give
        // three rows.
        QTest::newRow("current file elsewhere is added") << "/x/c.disp" << QString() << false
                                                          << QStringList{"c.disp", "b.disp", "a.disp"} << "/x/c.disp";
        // Skipping returns an empty string, although a row was selected at the time.
        QTest::newRow("Skip") << QString() << QString() << true << QStringList{"b.disp", "a.disp"} << QString();
    }

    void chooseDisplayFile()
    {
        QFETCH(QString, current);
        QFETCH(QString, preferred);
        QFETCH(bool, skip);
        QFETCH(QStringList, rows);
        QFETCH(QString, chosen);
        QStringList shown;
        bool bold = false;
        QString headline;
        CModalAnswers modal({[&](QWidget* widget) {
            auto* dialog = qobject_cast<CListDialog*>(widget);
            QVERIFY(dialog);
            headline = dialog->windowTitle() + "|" + dialog->m_pTable->horizontalHeaderItem(0)->text() + "|"
                       + dialog->m_pCancelB->text();
            for (int i = 0; i < dialog->m_pTable->rowCount(); ++i)
                shown.append(dialog->m_pTable->item(i, 0)->text());
            // Only the first row's font is read, since that is where the current file is pinned.
            bold = dialog->m_pTable->item(0, 0)->font().bold();
            // Exactly one row must be selected before any click, so that OK has a file to return
            // at once.
            QCOMPARE(dialog->m_pTable->selectionModel()->selectedRows().size(), 1);
            // The cells show only the file name; the full path is in the tooltip. The selected row
            // must hold the path that OK would return. On the "Skip" row the expected result is
            // empty, so the first path is compared instead.
            QCOMPARE(dialog->m_pTable->item(dialog->m_pTable->selectionModel()->selectedRows().first().row(), 0)
                         ->toolTip(),
                     skip ? QStringLiteral("/d/b.disp") : chosen);
            (skip ? dialog->m_pCancelB : dialog->m_pOKB)->click();
        }});
        // Called on the gui object itself, so no simulation is needed. The call blocks until the
        // answer above has clicked a button.
        QCOMPARE(m_gui.chooseDisplayFile({"/d/b.disp", "/d/sub/a.disp"}, current, preferred), chosen);
        QCOMPARE(shown, rows);
        // Bold marks a current file, so without one the first row must be in normal weight even
        // though it is preselected.
        QCOMPARE(bold, !current.isEmpty());
        QCOMPARE(headline, QString("Select Display File|Available Display Files|Skip"));
    }
};

// Starts a QApplication, which the widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestClosingQuestions)
#include "tst_closingquestions.moc"
