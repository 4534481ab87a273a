// The Selka and Dravo start-run dialogs driven by QtTest: the state for a
// case without run settings, the row rules both ways, the remote label with
// a removed computer, the remote computers dialog accepted and cancelled,
// browsing, each Start failure in its order with its title, the continue
// question (case-sensitive prefix; a dismissed menu keeps the dialog open),
// Cancel keeping the edits, the module's dialog for an unknown case; the
// pictures of both dialogs, Local and Remote.
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/serverprocessdialog.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravorundialog.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "modules/unstructured/selka/selkarundialog.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredmodule.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/boxanswers.h"
#include "support/widgetimage.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tst_unstructuredrundialog {

// Runs `act` on the next modal dialog of the class once it is open.
template <class T>
void onNextModal(std::function<void(T*)> act)
{
    // The dialogs run their own event loop inside click(), so the caller is blocked while one is
    // open. A timer ticks in that loop too, which lets the test act from inside. It has no parent
    // and removes itself once the dialog has been found.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        // With no modal dialog, or one of another class, the cast gives null and the timer tries
        // again 5 ms later.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stop before `act`, which may run events itself; a further tick would call it a
            // second time. deleteLater is needed because the timer is still delivering its own
            // signal.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    // Call this helper before the click that opens the dialog, as that click returns only after
    // the dialog has closed. For the same reason `act` may hold references to the caller's locals.
    timer->start();
}

// Fixture for both dialogs. A test takes a case from newCase, a dialog from newDialog, joins them
// with setSimulationId and then works the widgets directly, reading the result back from the case.
// The view number and the list of added computers are shared between tests; cleanup empties the
// list after each run, and a test that builds a case removes it at its end.
class TestUnstructuredRunDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first case gets 501. The tests pass the current value to
    // removeSimulation, which fits as long as a test calls newCase once; a second call would need
    // the first number kept.
    qint64 m_nextView = 500;
    QVector<qint64> m_servers;

    // A registered case with one block of the name, its local grid as given.
    ISimulation* newCase(bool dravo, const QString& blockName = QStringLiteral("wing"),
                         const QString& grid = QStringLiteral("/data/case/wing.cgns"))
    {
        // Both arms of the conditional need a common type. The two classes do not convert to one
        // another, so one arm is cast to the interface and the other follows.
        ISimulation* simulation = dravo ? static_cast<ISimulation*>(new CDravoSimulation) : new CSelkaSimulation;
        // Registration is what lets a dialog find the case, since the dialogs are given just an
        // id.
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        // An empty name leaves the case without a block, as the "no block" row of continueQuestion
        // needs.
        if (!blockName.isEmpty()) {
            const qint64 block = simulation->createItem(0, -1, false, -1, -1, 0);
            CItem* item = simulation->getItem(block, -1);
            item->setName(blockName, 0);
            setGridAbsoluteFileName(*item, grid);
        }
        // The caller gets a plain pointer and must not delete it; the tests end the case through
        // removeSimulation.
        return simulation;
    }

    // Returns the common base class, so one test body serves both solvers. The dialog has no case
    // until setSimulationId is called, and being a local of the test it is still alive when the
    // case is removed.
    std::unique_ptr<CUnstructuredRunDialog> newDialog(bool dravo)
    {
        if (dravo)
            return std::make_unique<CDravoRunDialog>();
        return std::make_unique<CSelkaRunDialog>();
    }

    qint64 addServer(const QString& name)
    {
        // The key path points into the temporary directory, where no test creates a file of that
        // name. The id is noted in m_servers so that cleanup takes the computer out of the
        // preferences again.
        const qint64 id = Preferences()->addRemoteServer(name, QStringLiteral("127.0.0.1"), 1, QStringLiteral("nobody"), 1,
                                                         QString(), m_dir.filePath(QStringLiteral("no_key")));
        m_servers << id;
        return id;
    }

private slots:
    void initTestCase()
    {
        // QtTest runs this once before the first test and skips the tests if it fails, so a
        // missing temporary directory stops the run here.
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanup()
    {
        // cleanup runs after each data row, failed ones included. A failed QCOMPARE returns from
        // the test at once, so resets at the end of a test could be missed. The answerers hold
        // references to locals of the finished test and must not outlive it.
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
        CFileBrowser::setAnswerer(nullptr);
        for (qint64 id : qAsConst(m_servers))
            Preferences()->deleteRemoteServer(id);
        // Without this the next cleanup would delete the same ids again.
        m_servers.clear();
    }

    void defaultState_data()
    {
        // The column name and type must match the QFETCH in the test; a mismatch ends the program
        // at run time.
        QTest::addColumn<bool>("dravo");
        QTest::newRow("Selka") << false;
        QTest::newRow("Dravo") << true;
    }

    // No "Run." keys: the form as the user first sees it; the settings stay empty.
    void defaultState()
    {
        QFETCH(bool, dravo);
        ISimulation* simulation = newCase(dravo);
        auto dialog = newDialog(dravo);
        dialog->setSimulationId(simulation->getId());
        QCOMPARE(dialog->objectName(), dravo ? QStringLiteral("CDravoRunDialog") : QStringLiteral("CSelkaRunDialog"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Start Run"));
        QCOMPARE(dialog->size(), QSize(752, 658));
        QCOMPARE(dialog->m_pParallelMethodCB->currentText(), QStringLiteral("MPI"));
        QCOMPARE(dialog->m_pParallelMethodCB->count(), 1);
        QCOMPARE(dialog->m_pProcessCountE->value(), 1);
        // isHidden, not isVisible: this dialog is never shown, and isVisible is false for the
        // children of a window that is not shown.
        QVERIFY(!dialog->m_pProcessCountE->isHidden());
        QVERIFY(dialog->m_pThreadE->isHidden());
        QVERIFY(dialog->m_pThreadT->isHidden());
        QCOMPARE(dialog->m_pPerformanceBalanceCB->currentText(), QStringLiteral("Balanced"));
        QCOMPARE(dialog->m_pServerCB->currentText(), QStringLiteral("Local"));
        // The case lists no computers, so the sum of processes in the label is 0.
        QCOMPARE(dialog->m_pServerCB->itemText(1), QStringLiteral("Remote (0 processes)"));
        QVERIFY(!dialog->m_pServerB->isEnabled());
        QVERIFY(dialog->m_pLocalRemoteGridTable->isHidden());
        // "Not Set" is placeholder text while the real text stays empty, so it cannot be taken for
        // a path.
        for (QLineEdit* field : {dialog->m_pWorkingDirectoryE, dialog->m_pSolverPathE}) {
            QCOMPARE(field->text(), QString());
            QCOMPARE(field->placeholderText(), QStringLiteral("Not Set"));
        }
        QVERIFY(dialog->m_pStartB->isDefault());
        // Compares the bytes with those of an empty pack: opening the dialog must not store so
        // much as a default value.
        QCOMPARE(simulation->getDataPack(QStringLiteral("Run")).saveToByteArray(), CDataPack().saveToByteArray());
        // One row for the single block that newCase made.
        QCOMPARE(dialog->m_pLocalRemoteGridTable->rowCount(), 1);
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }

    // Remote hides the process count, enables the computers and shows the grids; and back.
    void rowRules()
    {
        ISimulation* simulation = newCase(false);
        auto dialog = newDialog(false);
        dialog->setSimulationId(simulation->getId());
        // setCurrentIndex emits the change signal just as a user's choice does, so the row rules
        // run without the dialog being shown.
        dialog->m_pServerCB->setCurrentIndex(1);
        QVERIFY(dialog->m_pProcessCountE->isHidden());
        QVERIFY(dialog->m_pProcessCountT->isHidden());
        QVERIFY(dialog->m_pServerB->isEnabled());
        QVERIFY(!dialog->m_pLocalRemoteGridTable->isHidden());
        // The fallback is false, so true can come only from a stored key.
        QVERIFY(simulation->getParameterBool(QStringLiteral("Run.IsRemoteServer"), false));
        dialog->m_pServerCB->setCurrentIndex(0);
        QVERIFY(!dialog->m_pProcessCountE->isHidden());
        QVERIFY(!dialog->m_pServerB->isEnabled());
        QVERIFY(dialog->m_pLocalRemoteGridTable->isHidden());
        // Going back to Local must take the key out, not store false; otherwise the pack would
        // differ from an empty one.
        QCOMPARE(simulation->getDataPack(QStringLiteral("Run")).saveToByteArray(), CDataPack().saveToByteArray());
        // Edits are stored at once, typed text unchanged.
        dialog->m_pProcessCountE->setValue(6);
        // The thread field is hidden, yet a value set in it is stored as well.
        dialog->m_pThreadE->setValue(3);
        dialog->m_pPerformanceBalanceCB->setCurrentIndex(2);
        dialog->m_pWorkingDirectoryE->setText(QStringLiteral(" /w "));
        // setText does not emit editingFinished, which Qt sends on Enter or loss of focus, so the
        // test emits it. The blanks around /w show that nothing is trimmed.
        emit dialog->m_pWorkingDirectoryE->editingFinished();
        dialog->m_pSolverPathE->setText(QStringLiteral("/s"));
        emit dialog->m_pSolverPathE->editingFinished();
        // The fallback 1 differs from the three values set, so a key that was not stored would
        // fail here.
        QCOMPARE(simulation->getParameterInt(QStringLiteral("Run.ProcessCount"), 1), 6LL);
        QCOMPARE(simulation->getParameterInt(QStringLiteral("Run.ThreadPerRank"), 1), 3LL);
        QCOMPARE(simulation->getParameterInt(QStringLiteral("Run.PerformanceBalance"), 1), 2LL);
        QCOMPARE(simulation->getWorkingDirectory(), QStringLiteral(" /w "));
        QCOMPARE(simulation->getSolverPath(), QStringLiteral("/s"));
        // Cancel keeps them.
        dialog->m_pCancelB->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(simulation->getWorkingDirectory(), QStringLiteral(" /w "));
        // A new dialog shows them.
        auto again = newDialog(false);
        // The second dialog reads the values from the case, which shows they were not kept merely
        // in the first dialog's widgets.
        again->setSimulationId(simulation->getId());
        QCOMPARE(again->m_pProcessCountE->value(), 6);
        QCOMPARE(again->m_pPerformanceBalanceCB->currentIndex(), 2);
        QCOMPARE(again->m_pWorkingDirectoryE->text(), QStringLiteral(" /w "));
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }

    void unknownSimulation()
    {
        auto dialog = newDialog(true);
        // A new dialog's result is already 0, which is Rejected. Starting from Accepted makes the
        // check below prove that setSimulationId itself rejected.
        dialog->setResult(QDialog::Accepted);
        dialog->setSimulationId(987654);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The id -1 stands for no case; Start must then leave the result as it is.
        QCOMPARE(dialog->getSimulationId(), qint64(-1));
        dialog->m_pStartB->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        CSelkaModule module;
        // The module must return false without opening a modal dialog, as nothing here would close
        // one.
        QVERIFY(!module.showRunDialog(987654));
    }

    // A removed computer no longer counts in the label; the computers dialog.
    void remoteComputers()
    {
        const qint64 a = addServer(QStringLiteral("alpha"));
        const qint64 b = addServer(QStringLiteral("beta"));
        const qint64 c = addServer(QStringLiteral("gamma"));
        ISimulation* simulation = newCase(false);
        // The two lists belong together by position: alpha has 2 processes and beta 3.
        simulation->setRemoteServerIdList({a, b});
        simulation->setRemoteServerProcessCountList({2, 3});
        Preferences()->deleteRemoteServer(b);
        // beta is already deleted, so its id is taken from the list that cleanup works through.
        m_servers.removeAll(b);
        auto dialog = newDialog(false);
        dialog->setSimulationId(simulation->getId());
        // beta's 3 processes are left out although the case still lists it: 2, not 5.
        QCOMPARE(dialog->m_pServerCB->itemText(1), QStringLiteral("Remote (2 processes)"));
        // Needed before the clicks below: the computers button is disabled for Local, and click()
        // on a disabled button does nothing.
        dialog->m_pServerCB->setCurrentIndex(1);

        // Cancelled: both lists stay.
        QString title;
        onNextModal<CServerProcessDialog>([&title](CServerProcessDialog* servers) {
            title = servers->windowTitle();
            servers->m_pCancelB->click();
        });
        dialog->m_pServerB->click();
        QCOMPARE(title, QStringLiteral("Remote Servers"));
        // Cancel does not tidy up either: the deleted beta stays with its count.
        QCOMPARE(simulation->getRemoteServerIdList(), (QVector<qint64>{a, b}));
        QCOMPARE(simulation->getRemoteServerProcessCountList(), (QVector<qint64>{2, 3}));

        // Accepted: the preset count shows, computers left at 0 are not stored.
        int preset = -1;
        // The last row is gamma, the computer added last, and column 1 holds the spin boxes.
        // `preset` starts at -1, so an action that did not run would fail the check after the
        // click.
        onNextModal<CServerProcessDialog>([&preset](CServerProcessDialog* servers) {
            auto* first = qobject_cast<QSpinBox*>(servers->m_pServerTable->cellWidget(0, 1));
            auto* last = qobject_cast<QSpinBox*>(servers->m_pServerTable->cellWidget(servers->m_pServerTable->rowCount() - 1, 1));
            preset = first->value();
            last->setValue(5);
            servers->m_pOKB->click();
        });
        dialog->m_pServerB->click();
        QCOMPARE(preset, 2);
        // Accepting builds both lists anew from the table: beta is gone, gamma comes in with 5,
        // and the label adds up 2 + 5 = 7.
        QCOMPARE(simulation->getRemoteServerIdList(), (QVector<qint64>{a, c}));
        QCOMPARE(simulation->getRemoteServerProcessCountList(), (QVector<qint64>{2, 5}));
        QCOMPARE(dialog->m_pServerCB->itemText(1), QStringLiteral("Remote (7 processes)"));
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }

    void browsing_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::newRow("Selka") << false;
        QTest::newRow("Dravo") << true;
    }

    // Remote without a computer refuses; local asks the file browser.
    void browsing()
    {
        QFETCH(bool, dravo);
        ISimulation* simulation = newCase(dravo);
        auto dialog = newDialog(dravo);
        dialog->setSimulationId(simulation->getId());
        dialog->m_pServerCB->setCurrentIndex(1);
        {
            // Collects the message boxes as "title|text" in the order they appear. The two clicks
            // must give two entries.
            CBoxAnswers boxes;
            dialog->m_pWorkingDirectoryB->click();
            dialog->m_pSolverPathB->click();
            const QString refusal = QStringLiteral("Remote Server|Please first select the remote server(s)");
            QCOMPARE(boxes.texts, (QStringList{refusal, refusal}));
            // The grid table's buttons refuse in the same words.
            boxes.texts.clear();
            // The slot is called directly, since the case has no computer to browse on and just
            // the refusal matters.
            dialog->SlotCustomPushButtonClicked(QPoint(0, 0), 0);
            QCOMPARE(boxes.texts, QStringList{refusal});
        }
        dialog->m_pServerCB->setCurrentIndex(0);
        QStringList asked;
        QString answer = QStringLiteral("/chosen/folder");
        // `answer` is held by reference, so assigning to it below changes the next reply without
        // installing a new answerer. The caption and start folder are noted for the comparison at
        // the end.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString& directory) {
            asked << caption + QLatin1Char('@') + directory;
            return answer;
        });
        // No editingFinished is emitted here, yet the browser is asked to begin at /start.
        dialog->m_pWorkingDirectoryE->setText(QStringLiteral("/start"));
        dialog->m_pWorkingDirectoryB->click();
        // A chosen folder goes to the field and to the case in one step.
        QCOMPARE(dialog->m_pWorkingDirectoryE->text(), answer);
        QCOMPARE(simulation->getWorkingDirectory(), answer);
        answer = QStringLiteral("/chosen/solver");
        dialog->m_pSolverPathB->click();
        QCOMPARE(simulation->getSolverPath(), answer);
        // Cancelled: nothing changes.
        answer.clear();
        dialog->m_pSolverPathB->click();
        QCOMPARE(simulation->getSolverPath(), QStringLiteral("/chosen/solver"));
        const QString solverCaption = dravo ? QStringLiteral("Select Dravo Solver Path") : QStringLiteral("Select Selka Solver Path");
        // The second request begins nowhere because the solver path was still empty; the third
        // begins at the path chosen just before.
        QCOMPARE(asked, (QStringList{"Select Working Directory@/start", solverCaption + "@", solverCaption + "@/chosen/solver"}));
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }

    // Each check in its order, with its title; the dialog stays open.
    void startFailures()
    {
        const qint64 a = addServer(QStringLiteral("alpha"));
        ISimulation* simulation = newCase(false);
        auto dialog = newDialog(false);
        dialog->setSimulationId(simulation->getId());
        const QString plainFile = m_dir.filePath(QStringLiteral("plain"));
        // The unnamed QFile is closed at the end of the statement and leaves an empty file on
        // disk.
        QFile(plainFile).open(QIODevice::WriteOnly);
        struct SStep
        {
            std::function<void()> change;
            QString box;
        };
        // The steps build on one another: each change moves the failure to a later check or to
        // another cause of the same one, so the order must be kept. The working directory is empty
        // from the start, yet the first three steps report the remote settings, which proves these
        // are checked first.
        const QVector<SStep> steps{
            {[&] { dialog->m_pServerCB->setCurrentIndex(1); }, "Invalid Servers|Please set the remote server(s)"},
            {[&] {
                 // A computer is listed now, but its processes add up to 0.
                 simulation->setRemoteServerIdList({a});
                 simulation->setRemoteServerProcessCountList({0});
             },
             "Invalid Process|Please set a valid process count"},
            // A listed computer that is gone still counts here; no computer is left to connect to.
            {[&] {
                 // No computer has this id. The count of 2 passes the process check, unlike the
                 // label, which leaves out computers that are gone.
                 simulation->setRemoteServerIdList({a + 1000});
                 simulation->setRemoteServerProcessCountList({2});
             },
             "Connection|Failed to connect to remote server"},
            {[&] { dialog->m_pServerCB->setCurrentIndex(0); }, "Working Directory|Please set a valid working directory"},
            {[&] { dialog->m_pWorkingDirectoryE->setText(m_dir.filePath(QStringLiteral("missing"))); },
             "Working Directory|Please set a valid working directory"},
            // A plain file passes the folder check.
            {[&] { dialog->m_pWorkingDirectoryE->setText(plainFile); }, "Solver Path|Please set a valid solver path"},
            {[&] { dialog->m_pSolverPathE->setText(m_dir.filePath(QStringLiteral("nosolver"))); },
             "Solver Path|Please set a valid solver path"},
        };
        for (const SStep& step : steps) {
            step.change();
            CBoxAnswers boxes;
            dialog->m_pStartB->click();
            // Comparing with a list of one text also proves that Start stops at the first failed
            // check. The collector is new in each round, so no earlier box is included.
            QCOMPARE(boxes.texts, QStringList{step.box});
            QCOMPARE(dialog->result(), 0);
        }
        // The plain file now serves as both paths, and Start accepts without a popup menu, for
        // which no answerer is installed here.
        dialog->m_pSolverPathE->setText(plainFile);
        dialog->m_pStartB->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }

    void continueQuestion_data()
    {
        // `answer` is the reply of the menu, `questions` how often the menu may appear, and
        // `continued` the flag expected after an accepted start.
        QTest::addColumn<QString>("blockName");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("continued");
        QTest::newRow("continue") << "wing" << "Continue Simulation" << 1 << true << true;
        QTest::newRow("restart") << "wing" << "Restart Simulation" << 1 << true << false;
        // An empty reply stands for a dismissed menu.
        QTest::newRow("menu dismissed") << "wing" << "" << 1 << false << false;
        QTest::newRow("other letter case") << "Wing" << "Continue Simulation" << 0 << true << false;
        QTest::newRow("no block") << "" << "Continue Simulation" << 0 << true << false;
        QTest::newRow("no matching file") << "tail" << "Continue Simulation" << 0 << true << false;
    }

    void continueQuestion()
    {
        QFETCH(QString, blockName);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        QFETCH(bool, accepted);
        QFETCH(bool, continued);
        QTemporaryDir run;
        QVERIFY(QDir(run.path()).mkpath(QStringLiteral("save")));
        // Both names begin with "wing", yet the expected count is one question, not one per file.
        for (const char* name : {"wing.rst", "wing_2.rst"})
            QFile(run.path() + "/save/" + name).open(QIODevice::WriteOnly);
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(newCase(true, blockName));
        // The flag starts as the opposite of the expected value, so a Start that does not write it
        // fails. In the three rows without a question it starts true and must be reset to false.
        simulation->setIsContinueRun(!continued);
        simulation->setWorkingDirectory(run.path());
        // The run folder itself serves as solver path, as that check is not the subject here.
        simulation->setSolverPath(run.path());
        auto dialog = newDialog(true);
        dialog->setSimulationId(simulation->getId());
        int asked = 0;
        CUnstructuredModule::setPopupMenuAnswerer([&](const QStringList& entries) {
            ++asked;
            // If the menu's entries change, the reply is a text that matches neither of them.
            return entries == QStringList{"Continue Simulation", "Restart Simulation"} ? answer : QStringLiteral("?");
        });
        dialog->m_pStartB->click();
        QCOMPARE(asked, questions);
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        if (accepted)
            QCOMPARE(simulation->getIsContinueRun(), continued);
        else
            QCOMPARE(simulation->getIsContinueRun(), !continued); // nothing stored
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::addColumn<bool>("remote");
        // The row names are also the names of the reference pictures, so renaming a row means
        // renaming its picture.
        QTest::newRow("selka_run_dialog_local") << false << false;
        QTest::newRow("selka_run_dialog_remote") << false << true;
        QTest::newRow("dravo_run_dialog_local") << true << false;
        QTest::newRow("dravo_run_dialog_remote") << true << true;
    }

    void pictures()
    {
        QFETCH(bool, dravo);
        QFETCH(bool, remote);
        const qint64 a = addServer(QStringLiteral("cluster"));
        ISimulation* simulation = newCase(dravo);
        // A second block gives the grid table two rows: flap has a remote file name, while wing is
        // left without one.
        const qint64 second = simulation->createItem(0, -1, false, -1, -1, 0);
        simulation->getItem(second, -1)->setName(QStringLiteral("flap"), 0);
        setGridAbsoluteFileName(*simulation->getItem(second, -1), QStringLiteral("/data/case/flap.cgns"));
        simulation->getItem(second, -1)->setGridRemoteFileName(QStringLiteral("/scratch/run/grids/flap.cgns"));
        simulation->setRemoteServerIdList({a});
        simulation->setRemoteServerProcessCountList({8});
        // The last argument is the default. In the Local rows the value equals it, so no key is
        // stored.
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), remote, false);
        simulation->setParameter(QStringLiteral("Run.ProcessCount"), 4LL, 1LL);
        simulation->setWorkingDirectory(remote ? QStringLiteral("/scratch/run") : QStringLiteral("/home/user/run"));
        simulation->setSolverPath(dravo ? QStringLiteral("/opt/dravo/bin/dravo") : QStringLiteral("/opt/selka/bin/selka"));
        auto dialog = newDialog(dravo);
        dialog->setSimulationId(simulation->getId());
        dialog->show();
        // A picture needs a window that is laid out and painted, so this test shows the dialog and
        // waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QString failure = checkWidgetImage(settledGrab(dialog), QStringLiteral("modules/unstructured"),
                                                 QString::fromLatin1(QTest::currentDataTag()), 24, 400);
        // The comparison returns a text, empty on a match; otherwise it becomes the failure
        // message.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SimulationManager()->removeSimulation(simulation->getId(), m_nextView);
    }
};

} // namespace tst_unstructuredrundialog

using tst_unstructuredrundialog::TestUnstructuredRunDialog;
// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestUnstructuredRunDialog)
#include "tst_unstructuredrundialog.moc"
