// The Nubra module in the program's real main window: the window prunes the
// solver's choice lists while it is built and the batch road leaves them
// whole; with no case every widget of the module is hidden and its docks are
// registered hidden; with a Nubra case the window shows the module's menus,
// toolbars and the boundary-condition button's menu, and its context menu
// starts with the module's entries; a run started, instructed, stopped with
// restart data, continued and stopped again from the window's menu with the
// stand-in solver, and runs that fail told in a box (one ending with 0 or
// by Kill Run not); pictures of these and of the preferences page.
#include "app/mainwindow.h"
#include "app/support/boxcatcher.h"
#include "app/support/caseviewfixture.h"
#include "app/support/menuaction.h"
#include "app/support/windowfixture.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/support/modalanswer.h"
#include "docks/dockwidget.h"
#include "docks/terminaldockwidget.h"
#include "modules/nubra/dialogs/instructiondialog.h"
#include "modules/nubra/dialogs/startrundialog.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/module/nubrapreferenceswidget.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/docks/vertexdatadock.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/support/selectioncase.h"
#include "remote/process.h"
#include "support/modalsteps.h"
#include "support/popupanswers.h"
#include "support/widgetimage.h"
#include "tools/standin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace tst_gl_nubramodulewindow {

using namespace selectioncase;

namespace {

bool prunedAsTheWindowOffers()
{
    const QVector<int>& flux = getConvectionFluxValueList();
    return flux.size() == 12 && !flux.contains(4) && !flux.contains(6) && !flux.contains(11)
           && !getTransportModelValueList().contains(3) && !getChemicalEquillibriumValueList().contains(3)
           && getNeqSchemeValueList() == QVector<int>{0};
}

// Grabs the popup menu that opens next, then closes it.
QImage grabNextPopup(const std::function<void()>& open)
{
    QImage image;
    QTimer::singleShot(300, [&image] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The run's shared pointer may rest where the menu opened and
            // light an entry: the picture is of the menu with none lit.
            popup->setActiveAction(nullptr);
            image = popup->grab().toImage();
            popup->close();
        }
    });
    open();
    return image;
}

} // namespace

class TestGlNubraModuleWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    CNubraModule* m_module = nullptr;

    // A Nubra case made from the window's File menu, one zone in it, saved
    // as the file.
    CNubraSimulation* newSavedCase(const QString& file)
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Nubra"});
        if (!create)
            return nullptr;
        {
            CBoxCatcher boxes;
            create->trigger();
        }
        auto* simulation = dynamic_cast<CNubraSimulation*>(m_window->getActiveSimulation(-1));
        if (!simulation)
            return nullptr;
        rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        CFileBrowser::setAnswerer([file](const QString&, const QString&) { return file; });
        m_window->SlotSaveAsSimulation();
        CFileBrowser::setAnswerer(nullptr);
        return simulation->getFilePath() == file ? simulation : nullptr;
    }

    // Start Run... with the stand-in typed into the dialog as the solver; a
    // restart question gets the answer.
    void startRun(const QString& answer)
    {
        CModalSteps steps({[](QWidget* window) {
            auto* dialog = qobject_cast<CStartRunDialog*>(window);
            if (!dialog) {
                window->close();
                return;
            }
            dialog->m_pSolverPathE->setText(standinSolverPath());
            dialog->m_pStartB->click();
        }});
        CPopupAnswers popups(answer.isEmpty() ? QStringList() : QStringList{answer});
        QAction* action = visibleMenuAction(m_window.get(), {"Simulation", "Start Run..."});
        QVERIFY(action);
        action->trigger();
        QCOMPARE(steps.m_done, 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
        installProgramModules(m_config.path(), &m_gui);
    }
    void cleanupTestCase()
    {
        if (m_window)
            closeProgramWindow(m_window);
    }

    void batchRoadKeepsTheListsWhole()
    {
        QProcess batch;
        batch.setProgram(QStringLiteral(ORVEL_BINARY_DIR "/tests/nubra_batch_lists"));
        batch.setArguments({QStringLiteral("Nubra"), QStringLiteral("0")});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        batch.setProcessEnvironment(environment);
        batch.start();
        QVERIFY(batch.waitForFinished(60000));
        const QString out = QString::fromUtf8(batch.readAllStandardOutput());
        QMap<QString, QVector<int>> lists;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int colon = line.indexOf(QLatin1Char(':'));
            QVector<int> codes;
            for (const QString& code : line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                codes << code.toInt();
            lists[line.left(colon)] = codes;
        }
        QCOMPARE(lists.size(), 4);
        const QVector<int> flux = lists.value(QStringLiteral("convection flux"));
        QCOMPARE(flux.size(), 15);
        QVERIFY(flux.contains(4) && flux.contains(6) && flux.contains(11));
        QVERIFY(lists.value(QStringLiteral("transport model")).contains(3));
        QVERIFY(lists.value(QStringLiteral("chemical equilibrium")).contains(3));
        QCOMPARE(lists.value(QStringLiteral("neq scheme")).size(), 7);
    }

    void windowPrunesAndHidesTheModule()
    {
        QCOMPARE(getConvectionFluxValueList().size(), 15);
        m_window = showMainWindow(QSize(1400, 760));
        QVERIFY(prunedAsTheWindowOffers());
        m_module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(m_module);
        QTest::qWait(100);
        for (QMenu* menu : m_module->getMenuList())
            QVERIFY(!menu->menuAction()->isVisible());
        for (QToolBar* toolbar : m_module->getToolbarList())
            QVERIFY(!toolbar->isVisible());
        QVERIFY(!m_module->getCommandAction(QStringLiteral("Body"))->isVisible());
        const QVector<CDockWidget*> docks = m_module->getDockWidgetList();
        QCOMPARE(docks.size(), 16);
        for (CDockWidget* dock : docks) {
            QCOMPARE(dock->parentWidget(), static_cast<QWidget*>(m_window.get()));
            QVERIFY(!dock->isVisible());
        }
        // The solver dock the module made reads the lists as pruned.
        CDockWidget* solverDock = nullptr;
        for (CDockWidget* dock : docks)
            if (dock->inherits("CSolverDataDock"))
                solverDock = dock;
        QVERIFY(solverDock);
        solverDock->buildWidgets();
        auto* fluxes = solverDock->findChild<QComboBox*>(QStringLiteral("m_pConvectionFluxCB"));
        QVERIFY(fluxes);
        QCOMPARE(fluxes->count(), 12);
    }

    void caseInTheWindow()
    {
        QVERIFY(m_window);
        const qint64 view = m_window->getActiveViewId();
        QVERIFY(view >= 0);
        CNubraSimulation* simulation = registeredCase(view);
        CZone* a = rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        rowZone(simulation, m_dir.path(), 1, QStringLiteral("B"));
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        m_window->SlotActiveSimulationChanged();
        selectOnly(simulation, view, {a->getMainSelectable(view)});
        m_window->zoomViewToFit(view);
        m_window->refreshView(view, true, true);
        QTest::qWait(300);
        for (QMenu* menu : m_module->getMenuList())
            QVERIFY(menu->menuAction()->isVisible());
        for (QToolBar* toolbar : m_module->getToolbarList())
            QVERIFY(toolbar->isVisible());
        QVERIFY(m_module->getCommandAction(QStringLiteral("Wall"))->isEnabled());
        QVERIFY(m_module->getBCToolButton()->isEnabled());
        QVERIFY(!m_module->getCommandAction(QStringLiteral("ISO Surface"))->isVisible());

        // For the picture the module's toolbars go on a row of their own:
        // behind the window's own they are folded away at this width.
        m_window->addToolBarBreak(Qt::TopToolBarArea);
        for (QToolBar* toolbar : m_module->getToolbarList())
            m_window->addToolBar(Qt::TopToolBarArea, toolbar);
        QTest::qWait(200);
        QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                           QStringLiteral("nubra-module-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QImage bcMenu = grabNextPopup([this] { m_module->getBCToolButton()->showMenu(); });
        QVERIFY(!bcMenu.isNull());
        failure = checkWidgetImage(bcMenu, QStringLiteral("modules/nubra"), QStringLiteral("nubra-module-bc-button"),
                                   24, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        std::unique_ptr<QMenu> popup(m_window->buildPopupMenu());
        QCOMPARE(popup->actions().value(0), m_module->getCommandAction(QStringLiteral("Modify")));
        const QImage context = grabNextPopup([&popup] { popup->exec(QPoint(200, 200)); });
        QVERIFY(!context.isNull());
        failure = checkWidgetImage(context, QStringLiteral("modules/nubra"), QStringLiteral("nubra-module-context-menu"),
                                   24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // A double-click on a vertex's point shows the vertex dock at the right
    // of the window; its pick button makes it the window's receiver of picked
    // points, which move the vertex, until the dock is closed.
    void vertexDockInTheWindow()
    {
        QVERIFY(m_window);
        const qint64 view = m_window->getActiveViewId();
        CNubraSimulation* simulation = registeredCase(view);
        rowZone(simulation, m_dir.path(), 0, QStringLiteral("A"));
        auto* vertex = createItem<CVertex>(simulation, 8, QStringLiteral("Probe"));
        vertex->setPositionName(QStringLiteral("tip"));
        vertex->setXYZ(DVector3D(1.5, 0.25, -0.7));
        vertex->createSelectable(-1);
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        m_window->SlotActiveSimulationChanged();
        m_window->zoomViewToFit(view);

        CVertexDataDock* dock = nullptr;
        for (CDockWidget* d : m_module->getDockWidgetList())
            if (auto* v = qobject_cast<CVertexDataDock*>(d))
                dock = v;
        QVERIFY(dock);
        auto* point = dynamic_cast<CSelectable*>(vertex->getMainSelectable(view));
        QVERIFY(point);
        point->doubleClicked();
        QTest::qWait(300);
        QVERIFY(dock->isVisible());
        QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Vertex: Probe @ tip"));
        for (CDockWidget* d : m_module->getDockWidgetList())
            QVERIFY(d == dock || !d->isVisible());

        auto* pick = dock->findChild<QPushButton*>(QStringLiteral("m_pPickB"));
        QVERIFY(pick);
        QTest::mouseClick(pick, Qt::LeftButton);
        QCOMPARE(m_window->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(dock));
        m_window->getMouseClickReceiver()->handleMouseClick(DVector3D(2.25, 0.5, 0.7), IVector3D(1, 1, 1));
        QCOMPARE(vertex->getXYZ().x, 2.25);
        QCOMPARE(dock->findChild<QLineEdit*>(QStringLiteral("m_pZE"))->text(), QStringLiteral("0.7"));
        // The view fits the case in the width the dock leaves it.
        m_window->zoomViewToFit(view);
        m_window->refreshView(view, true, true);
        QTest::qWait(300);
        const QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("vertex-dock-window"), 24, 3000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        QTest::mouseClick(dock->findChild<QPushButton*>(QStringLiteral("m_pCloseB")), Qt::LeftButton);
        QVERIFY(!dock->isVisible());
        QVERIFY(!m_window->getMouseClickReceiver());
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // The run commands of the window's Simulation menu on a case made and
    // saved in the window, with the stand-in solver (which follows
    // "nubra.ins" as a solver does, the file it finds at its start too):
    // Start Run, an instruction, Stop Run with restart data; Start Run >
    // Continue Simulation runs on from the restart rather than obeying the
    // last run's stop, and the second Stop Run ends it with restart data of
    // its own.
    void runContinuedAndStoppedAgain()
    {
        QVERIFY(m_window);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        qputenv("STANDIN_NUBRA_POLL", "1");
        CNubraSimulation* simulation = newSavedCase(QDir(folder.path()).filePath(QStringLiteral("run.orvel")));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();

        const auto output = [id] { return SimulationManager()->getSimulationProcessOutput(id).join('\n'); };
        const auto running = [id] {
            ISimulation* s = SimulationManager()->getSimulation(id);
            return s && s->getIsRunning();
        };
        const QString restart = QDir(folder.path()).filePath(QStringLiteral("restart"));
        const auto restarts = [restart] { return QDir(restart).entryList({QStringLiteral("*.load")}, QDir::Files); };
        const auto stopWithRestart = [this] {
            CPopupAnswers popups({QStringLiteral("Stop Run (save restart)")});
            QAction* action = visibleMenuAction(m_window.get(), {"Simulation", "Stop Run"});
            QVERIFY(action && action->isEnabled());
            action->trigger();
            QCOMPARE(popups.m_seen, QStringList{"Kill Run (without saving data)|Stop Run (save restart)"});
        };

        startRun(QString());
        QTRY_VERIFY_WITH_TIMEOUT(output().contains("step 3 of 3"), 20000);
        QVERIFY(running());
        {
            CModalSteps steps({[](QWidget* window) {
                auto* dialog = qobject_cast<CInstructionDialog*>(window);
                if (!dialog) {
                    window->close();
                    return;
                }
                dialog->m_pStepsCB->click();
                dialog->m_pStepsE->setValue(9);
                dialog->m_pOKB->click();
            }});
            visibleMenuAction(m_window.get(), {"Simulation", "Run Instructions..."})->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(output().contains("instruction steps 9"), 20000);
        stopWithRestart();
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 20000);
        QCOMPARE(simulation->getProcess()->m_process.exitCode(), 0);
        const QStringList first = restarts();
        QCOMPARE(first.size(), 1);

        // Continued: it loads the restart and runs on.
        startRun(QStringLiteral("Continue Simulation"));
        QTRY_VERIFY_WITH_TIMEOUT(output().count("step 3 of 3") == 2, 20000);
        QVERIFY(output().contains("continued from step " + QFileInfo(first.first()).completeBaseName()));
        QVERIFY(running());
        QCOMPARE(output().count("stopped at step"), 1);
        stopWithRestart();
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 20000);
        QCOMPARE(simulation->getProcess()->m_process.exitCode(), 0);
        QCOMPARE(output().count("stopped at step"), 2);
        QCOMPARE(restarts().size(), 2);
        qunsetenv("STANDIN_NUBRA_POLL");
        SimulationManager()->removeSimulation(id, m_window->getActiveViewId());
    }

    // A run that fails says so: the stand-in, asked by "standin_end" in
    // the case's folder, writes a line on each stream (the terminal dock
    // shows both) and ends with an exit code or by a signal; the run
    // actions come back and the program's own box tells how the run
    // ended. A run that ends with 0, or that Kill Run ends, tells nothing
    // more.
    void failedRunIsTold_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("told");
        QTest::newRow("exit code 3") << "exit 3" << "The run ended with exit code 3";
        QTest::newRow("signal TERM") << "signal 15" << "The run ended with signal SIGTERM";
        QTest::newRow("exit code 0") << "exit 0" << QString();
        QTest::newRow("Kill Run") << QString() << QString();
    }
    void failedRunIsTold()
    {
        QFETCH(QString, end);
        QFETCH(QString, told);
        QVERIFY(m_window);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CNubraSimulation* simulation = newSavedCase(QDir(folder.path()).filePath(QStringLiteral("failing.orvel")));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        if (end.isEmpty()) {
            // It runs on until it is killed.
            qputenv("STANDIN_NUBRA_POLL", "1");
        } else {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("standin_end")));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(end.toUtf8() + '\n') > 0);
        }
        // The program's own boxes, as a person sees them.
        CDocumentGui shown(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(&shown);
        const auto restore = qScopeGuard([this] {
            IDocumentGui::install(&m_gui);
            qunsetenv("STANDIN_NUBRA_POLL");
        });
        const auto running = [id] {
            ISimulation* s = SimulationManager()->getSimulation(id);
            return s && s->getIsRunning();
        };
        startRun(QString());
        QAction* stop = visibleMenuAction(m_window.get(), {"Simulation", "Stop Run"});
        QVERIFY(stop);
        if (end.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(SimulationManager()->getSimulationProcessOutput(id).contains("step 3 of 3"),
                                     20000);
            CPopupAnswers popups({QStringLiteral("Kill Run (without saving data)")});
            stop->trigger();
        }
        QStringList boxes;
        QImage picture;
        CModalAnswer answer([&boxes, &picture](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            boxes << window->windowTitle() + QLatin1Char('|') + (box ? box->text() : QString());
            picture = settledGrab(window);
            if (box && box->button(QMessageBox::Ok))
                box->button(QMessageBox::Ok)->click();
            else
                window->close();
        });
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 20000);
        QVERIFY(!stop->isEnabled());
        if (told.isEmpty()) {
            // The box would follow at once.
            QTest::qWait(200);
            QVERIFY2(!answer.m_answered, qPrintable(boxes.join('\n')));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(answer.m_answered, 10000);
            QCOMPARE(boxes, QStringList{QStringLiteral("Run of %1|%2").arg(simulation->getName(), told)});
        }
        auto* terminal = m_window->findChild<CTerminalDockWidget*>();
        QVERIFY(terminal && terminal->isVisible());
        const QString text = terminal->textBox()->toPlainText();
        if (end.isEmpty()) {
            QVERIFY2(text.endsWith(QStringLiteral("The run was ended by the user")), qPrintable(text));
        } else {
            QVERIFY2(text.contains(QStringLiteral("ending as asked\n")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("standin_solver: the run fails")), qPrintable(text));
        }
        if (end == QLatin1String("exit 3")) {
            const QString failure =
                checkWidgetImage(picture, QStringLiteral("modules/nubra"), QStringLiteral("nubra-run-failed"), 24, 200);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        SimulationManager()->removeSimulation(id, m_window->getActiveViewId());
    }

    void preferencesPage()
    {
        CPreferences preferences;
        CNubraModule::setDefaultNubraExecutable(QStringLiteral("/opt/nubra/bin/nubra"), &preferences);
        CNubraModule::setPrefixTranslationList({"/cluster/home", "/Users/me/cluster", "/data", "/mnt/data"},
                                               &preferences);
        CNubraPreferencesWidget page;
        page.initializeData(&preferences);
        QCOMPARE(page.size(), QSize(733, 440));
        QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.setFocus();
        const QString failure = checkWidgetImage(settledGrab(&page), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("nubra-preferences-page"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_nubramodulewindow

using tst_gl_nubramodulewindow::TestGlNubraModuleWindow;
QTEST_MAIN(TestGlNubraModuleWindow)
#include "tst_gl_nubramodulewindow.moc"
