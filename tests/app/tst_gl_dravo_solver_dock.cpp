// The Dravo solver dock in the real main window: a new Dravo case with two
// cgnslib blocks, the dock opened by the module's "Solver...", pictures of
// its nine pages and of the Materials page in both modes, docked and
// floating, and of the scope and block assignment dialogs, each compared
// with a reference; the case saved as ".orvel" after
// edits and opened again with every key.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "modules/unstructured/support/unscase.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_gl_dravo_solver_dock {

// The slots run in the order they are declared and share one window, one dock and one case:
// opensForTheNewCase() sets m_simulation, and the slots after it work on that case. A slot that
// edits the case or moves the dock therefore puts it back, except the last one, whose edits are
// what it saves and reads again.
class TestGlDravoSolverDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the two grid files and the saved case, so it has to live until the last slot is done
    // with them.
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // These three pointers are not owned here. The module and dock are looked up in
    // initTestCase(), the simulation in opensForTheNewCase(), and each is null before that.
    CDravoModule* m_module = nullptr;
    CDravoSolverDataDock* m_dock = nullptr;
    CDravoSimulation* m_simulation = nullptr;

    // Usable only once initTestCase() has found the dock.
    Ui::CDravoSolverDataDock* ui() const { return m_dock->form(); }

    // Every page, then the Materials page of an ablation case, against the
    // references of the prefix.
    void comparePages(const QString& prefix)
    {
        // The page's index goes into the reference's name: with the prefix
        // "dravo_solver_dock_docked_", page 3 is compared with "dravo_solver_dock_docked_page_3".
        // A page moved to another place therefore needs its references renamed.
        for (int page = 0; page < ui()->m_pToolBox->count(); ++page) {
            ui()->m_pToolBox->setCurrentIndex(page);
            // Runs the event loop for a moment, so that the page switch is laid out and painted
            // before the grab.
            QTest::qWait(50);
            const QString failure = checkWidgetImage(settledGrab(m_dock), QStringLiteral("app"),
                                                     QStringLiteral("%1page_%2").arg(prefix).arg(page), 24, 300);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1page %2: %3").arg(prefix).arg(page).arg(failure)));
        }
        // Choosing the other simulation type edits the case itself, not just the widget, so it has
        // to be undone below.
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        ui()->m_pToolBox->setCurrentIndex(3);
        QTest::qWait(50);
        const QString failure = checkWidgetImage(settledGrab(m_dock), QStringLiteral("app"),
                                                 prefix + QStringLiteral("materials_ablation"), 24, 300);
        // The case is restored before the result is checked, because QVERIFY2 returns at once and
        // would leave the ablation type to the slots that follow. The undo changes the case, and
        // the refresh brings the widgets back in line with it.
        m_simulation->undoAction();
        m_dock->SlotRefreshAll();
        ui()->m_pToolBox->setCurrentIndex(0);
        QVERIFY2(failure.isEmpty(), qPrintable(prefix + failure));
        QCOMPARE(ui()->m_pSimulationTypeCB->currentIndex(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        // Set before the window is built, so that settings come from an empty temporary folder and
        // the user's own neither alter the pictures nor get overwritten.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // A steady text cursor: the pictures of the dialogs with a focused
        // filter must not depend on the moment of the cursor's blink.
        QApplication::setCursorFlashTime(0);
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        // The application must outlive moments when no window is open; otherwise Qt would ask it
        // to quit when the last one closes.
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1200, 1000);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The cast gives null both when the module is missing and when it is of another type.
        m_module = dynamic_cast<CDravoModule*>(ModuleManager()->getModule(MODULE_DRAVO));
        QVERIFY(m_module);
        m_dock = m_module->getSolverDock();
        QVERIFY(m_dock);
    }

    void cleanupTestCase()
    {
        // A copy of the list, so that removing views does not disturb the loop that walks it.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        // Only after the window is gone: the installed pointer is to a member of this object and
        // must not outlast it.
        IDocumentGui::install(nullptr);
    }

    void opensForTheNewCase()
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Dravo"});
        QVERIFY(create);
        {
            // Set up before the action runs, so that a message box opened by it is caught and its
            // text reported. The block ends the catching with the action.
            CBoxCatcher boxes;
            create->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        m_simulation =
            dynamic_cast<CDravoSimulation*>(m_window->getActiveSimulation(m_window->getActiveViewId()));
        QVERIFY(m_simulation);
        const QString cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        const QString shifted = unscase::writeCube(m_dir.path(), QStringLiteral("shifted.cgns"), 2, 1.5);
        QVERIFY(!cube.isEmpty() && !shifted.isEmpty());
        unscase::addBlock(m_simulation, cube, QStringLiteral("inner"), false);
        unscase::addBlock(m_simulation, shifted, QStringLiteral("outer"), false);

        m_module->getSolverAction()->trigger();
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->getSimulationId(), m_simulation->getId());
        QCOMPARE(m_window->dockWidgetArea(m_dock), Qt::RightDockWidgetArea);
        // comparePages() loops over whatever count it finds, so the number of pages is fixed here.
        QCOMPARE(ui()->m_pToolBox->count(), 9);
        QCOMPARE(ui()->m_pMaterialCountE->text(), QStringLiteral("1"));
        QVERIFY(ui()->m_pMaterialCountE->isEnabled());
    }

    void pictures()
    {
        m_module->getSolverAction()->trigger();
        // The first set of pictures is taken docked, so the dock must not start out floating.
        QVERIFY(!m_dock->isFloating());
        // Widened as a user drags the dock's edge.
        m_window->resizeDocks({m_dock}, {520}, Qt::Horizontal);
        comparePages(QStringLiteral("dravo_solver_dock_docked_"));
        m_dock->setFloating(true);
        // The same width as asked for when docked; the separate prefixes keep the two sets of
        // references apart.
        m_dock->resize(520, 760);
        // Floating turns the dock into a window of its own, which has to be on the screen before
        // it is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(m_dock));
        comparePages(QStringLiteral("dravo_solver_dock_"));
        m_dock->setFloating(false);
    }

    // The scope dialog of the output entry and the block assignment dialog
    // of the first material, each pictured while it runs and cancelled.
    void dialogPictures()
    {
        m_module->getSolverAction()->trigger();
        ui()->m_pToolBox->setCurrentIndex(5);
        // The solver's state before the dialogs, compared at the end to show that cancelling both
        // changed nothing.
        const QByteArray bytes = m_simulation->getDravoSolver().saveToByteArray();
        auto picture = [](const char* name, QString& failure) {
            // Made before the click that opens the dialog, since that click returns only when the
            // dialog has closed. The handler writes to failure by reference, so the string must
            // outlive the answer.
            return std::make_unique<CModalAnswer>([name, &failure](QWidget* window) {
                // The focused field draws its frame only while the dialog's
                // window is active, which other tests' windows on the shared
                // display decide: the picture is of the dialog without it.
                if (QWidget* focus = window->focusWidget())
                    focus->clearFocus();
                failure = checkWidgetImage(settledGrab(window), QStringLiteral("app"), QLatin1String(name), 24,
                                           300);
                for (QPushButton* button : window->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Cancel")) {
                        button->click();
                        return;
                    }
                // Without a Cancel button the window is closed all the same, or the dialog's loop
                // would never end and the test would hang.
                window->close();
            });
        };
        // A match leaves this text empty, so the starting value makes the check fail if the
        // handler never ran. It is set again before the second dialog, because the first has
        // emptied it.
        QString failure = QStringLiteral("not shown");
        {
            const auto answer = picture("dravo_scope_dialog", failure);
            ui()->m_pAddOutputParameterB->click();
            QVERIFY(answer->m_answered);
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        failure = QStringLiteral("not shown");
        {
            const auto answer = picture("dravo_assign_blocks_dialog", failure);
            // The signal is emitted directly for row 0, column 1, so no mouse position in the
            // table is needed.
            emit ui()->m_pMaterialBlocksTable->cellDoubleClicked(0, 1);
            QVERIFY(answer->m_answered);
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(m_simulation->getDravoSolver().saveToByteArray(), bytes);
        ui()->m_pToolBox->setCurrentIndex(0);
    }

    void savedAndOpenedAgain()
    {
        m_module->getSolverAction()->trigger();
        // Edits a field as a user would: insert() goes through the field's validator, which
        // setText() skips. No focus moves here, so editingFinished, which Qt sends on Return or on
        // losing focus, is raised by hand.
        auto leave = [](QLineEdit* edit, const QString& text) {
            edit->selectAll();
            edit->del();
            edit->insert(text);
            QMetaObject::invokeMethod(edit, "editingFinished");
        };
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        // More digits than the dock displays: the field later reads "90000.1" while the case must
        // still hold 90000.125, so a value rounded to its display would be noticed.
        leave(ui()->m_pPressureE, QStringLiteral("90000.125"));
        leave(ui()->m_pTimeStepE, QStringLiteral("0.25"));
        ui()->m_pIterationE->setValue(12);
        // The spaces at both ends must survive the save and the reading.
        leave(ui()->m_pSaveDirectoryE, QStringLiteral(" save dir "));
        leave(ui()->m_pRefMomentsPointE, QStringLiteral("1 2 3"));
        QString before;
        QTextStream stream(&before);
        QVERIFY(m_simulation->getDravoSolver().exportInputFile(stream));

        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("case.orvel"));
        QVERIFY(m_module->startSaveSimulation(file, m_simulation->getId()));
        // The first case stays open, so the reopened one is recognised as the id that is not in
        // this list.
        const QVector<qint64> known = SimulationManager()->getSimulationIdList();
        {
            CBoxCatcher boxes;
            m_window->SlotOpenSimulation(file);
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        CDravoSimulation* reopened = nullptr;
        for (qint64 id : SimulationManager()->getSimulationIdList())
            if (!known.contains(id))
                reopened = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(id));
        QVERIFY(reopened);
        const CDravoSolver& s = reopened->getDravoSolver();
        QCOMPARE(s.getParameterInt(QStringLiteral("Physical.SimulationType"), 0), 1);
        // Not among the fields edited above, yet expected to be 1 in this ablation case.
        QCOMPARE(s.getParameterInt(QStringLiteral("Numerical.TimeMarching"), 0), 1);
        QCOMPARE(s.getParameterDouble(QStringLiteral("Flow.Pressure"), 0), 90000.125);
        QCOMPARE(s.getParameterDouble(QStringLiteral("Steps.TimeStep"), 0), 0.25);
        QCOMPARE(s.getParameterInt(QStringLiteral("Steps.IterationCount"), 0), 12);
        QCOMPARE(s.getSaveDirectory(), QStringLiteral(" save dir "));
        QCOMPARE(s.getMomentPoint().toString(QStringLiteral(" ")), QStringLiteral("1 2 3"));
        QString after;
        QTextStream again(&after);
        QVERIFY(s.exportInputFile(again));
        // Comparing the whole exported input covers the keys that are not checked one by one
        // above.
        QCOMPARE(after, before);

        // The dock follows the reopened case when the module shows it.
        m_module->showSolverDock(reopened->getId());
        QCOMPARE(m_dock->getSimulationId(), reopened->getId());
        QCOMPARE(ui()->m_pPressureE->text(), QStringLiteral("90000.1"));
        QCOMPARE(ui()->m_pSaveDirectoryE->text(), QStringLiteral(" save dir "));
        // Typed with spaces between the numbers, shown with commas.
        QCOMPARE(ui()->m_pRefMomentsPointE->text(), QStringLiteral("1, 2, 3"));
        m_dock->hide();
    }
};

} // namespace tst_gl_dravo_solver_dock

using tst_gl_dravo_solver_dock::TestGlDravoSolverDock;
// Supplies main() with a QApplication and runs the private slots, initTestCase() first and
// cleanupTestCase() last. The class has Q_OBJECT in a source file, so its moc output is included
// below it.
QTEST_MAIN(TestGlDravoSolverDock)
#include "tst_gl_dravo_solver_dock.moc"
