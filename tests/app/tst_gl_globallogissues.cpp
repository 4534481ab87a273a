// A Nubra global log imported into a case shown in the real main window
// under Xvfb: a zone whose grid file is missing brings up the issues dialog,
// which comes back after a rejection and goes once Discard leaves no issue;
// the zone whose block matches keeps its grid and gets its selectables in
// the view; an open solver dock shows what File > Import > Global.log...
// brought; a failed analysis of a Nubra or Selka run folder leaves no file
// there; the complete settings fixture fills the item panel.
#include "app/itempanel.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/treewidget.h"
#include "docks/terminaldockwidget.h"
#include "dialogs/issuesdialog.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/items/zone.h"
#include "model/gridmanager.h"
#include "modules/nubra/support/nubracase.h"
#include "selectables/selectablemanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/modalsteps.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_globallogissues {

class TestGlobalLogIssues : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        CItemPanel::installItemPanelCreator();
        m_pWindow = showMainWindow(QSize(900, 700));
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    void issuesDialogComesBackUntilNoneIsLeft()
    {
        const QString run = m_dir.path() + QStringLiteral("/run/");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(nubracase::writeGrid(run + "grid.x", {IVector3D(3, 4, 5)}, nubracase::boxNodes));
        QFile log(run + "global.log");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("# Execution H-hour: 2026-12-19 07:30:00\n"
                  "#### boundary conditions and grid topology ####\n"
                  "# zone lost\n# zone size: 3 x 4 x 5\n# grid file: lost.x:1\n"
                  "# zone kept @ part\n# zone size: 3 x 4 x 5\n# grid file: grid.x:1\n"
                  "# Imin; j=1,4; k=1,5; noslip\n"
                  "#############\n##### Execution #####\n");
        log.close();

        const qint64 view = m_pWindow->getActiveViewId();
        auto* simulation = new CNubraSimulation;
        SimulationManager()->addSimulation(simulation, view);
        QStringList titles;
        CModalSteps* stepsPointer = nullptr;
        CModalSteps steps({
            // Closing the window rejects it: it comes back.
            [&](QWidget* shown) {
                titles << shown->windowTitle();
                stepsPointer->again();
                qobject_cast<QDialog*>(shown)->reject();
            },
            [&](QWidget* shown) {
                auto* dialog = qobject_cast<CIssuesDialog*>(shown);
                QVERIFY(dialog);
                titles << dialog->windowTitle();
                dialog->m_pDiscardB->click();
            },
        });
        stepsPointer = &steps;
        const QString previous = QDir::currentPath();
        const bool imported = simulation->importGlobalLog(run + "global.log");
        QDir::setCurrent(previous);
        QVERIFY(imported);
        QCOMPARE(steps.m_done, 2);
        QCOMPARE(titles, (QStringList{"Grid Not Found", "Grid Not Found"}));
        const QVector<CItem*> zones = simulation->getItemList(0);
        QCOMPARE(zones.size(), 1);
        CItem* kept = zones.first();
        QCOMPARE(kept->getFullName(), QStringLiteral("kept @ part"));
        QCOMPARE(kept->getIssue(), qint64(-1));
        QCOMPARE(GridManager()->getItemGridNameList(simulation->getId(), kept->getItemId()),
                 QStringList{QDir::cleanPath(run + "grid.x")});
        // The zone, its six faces and its condition are selectable in the view.
        QCOMPARE(SelectableManager()->getItemSelectableList(view, simulation->getId(), kept->getItemId(), -1).size(),
                 8);
        QCOMPARE(m_gui.m_messages, QStringList());
        SimulationManager()->removeSimulation(simulation->getId(), view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program's own message boxes, answered from a timer: a cylinder whose
    // inner radii lie above its outer ones shows each refusal once and keeps
    // its default radii.
    void cylinderRadiusBoxesShowOnce()
    {
        const QString run = m_dir.path() + QStringLiteral("/cylinder/");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(nubracase::writeGrid(run + "grid.x", {IVector3D(3, 4, 5)}, nubracase::boxNodes));
        QFile log(run + "global.log");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("# Execution H-hour: 2026-12-19 07:30:00\n"
                  "#### boundary conditions and grid topology ####\n"
                  "# zone wing\n# zone size: 3 x 4 x 5\n# grid file: grid.x:1\n"
                  "#############\n### Chimera #####\n"
                  "# phantom: badradii\n#  cylinder\n#    c1 = 0, 0, 0\n#    c2 = 0, 0, 3\n"
                  "#    rmax1 = 1\n#    rmax2 = 2\n#    rmin1 = 3\n#    rmin2 = 3\n"
                  "#############\n##### Execution #####\n");
        log.close();

        const qint64 view = m_pWindow->getActiveViewId();
        auto* simulation = new CNubraSimulation;
        SimulationManager()->addSimulation(simulation, view);
        CDocumentGui boxes;
        IDocumentGui::install(&boxes);
        QStringList shown;
        CModalSteps* stepsPointer = nullptr;
        CModalSteps steps({
            [&](QWidget* window) {
                auto* box = qobject_cast<QMessageBox*>(window);
                QVERIFY(box);
                shown << box->windowTitle() + ": " + box->text();
                // The next box may take this one's place in memory.
                stepsPointer->again();
                box->button(QMessageBox::Ok)->click();
            },
            [&](QWidget* window) {
                auto* box = qobject_cast<QMessageBox*>(window);
                QVERIFY(box);
                shown << box->windowTitle() + ": " + box->text();
                box->button(QMessageBox::Ok)->click();
            },
        });
        stepsPointer = &steps;
        const QString previous = QDir::currentPath();
        const bool imported = simulation->importGlobalLog(run + "global.log");
        QDir::setCurrent(previous);
        IDocumentGui::install(&m_gui);
        QVERIFY(imported);
        QCOMPARE(steps.m_done, 2);
        const QString refusal = QStringLiteral("Input Error: Inner radius must be smaller or equal to outer radius");
        QCOMPARE(shown, (QStringList{refusal, refusal}));
        const QVector<CItem*> phantoms = simulation->getItemList(ITEM_TYPE_PHANTOM);
        QCOMPARE(phantoms.size(), 1);
        auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantoms.first());
        QVERIFY(cylinder);
        // The defaults: inner 0, outer 0.5.
        QCOMPARE(cylinder->getR0(), QPointF(0.0, 0.5));
        QCOMPARE(cylinder->getR1(), QPointF(0.0, 0.5));
        QCOMPARE(m_gui.m_messages, QStringList());
        SimulationManager()->removeSimulation(simulation->getId(), view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A zone cut by all bodies and by one: the import shows the terminal dock
    // on the active simulation with the warning.
    void holeCuttingConflictOnTheTerminal()
    {
        const QString run = m_dir.path() + QStringLiteral("/conflict/");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(nubracase::writeGrid(run + "grid.x", {IVector3D(3, 4, 5)}, nubracase::boxNodes));
        QFile log(run + "global.log");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("# Execution H-hour: 2026-12-19 07:30:00\n"
                  "#### boundary conditions and grid topology ####\n"
                  "# zone wing\n# zone size: 3 x 4 x 5\n# grid file: grid.x:1\n"
                  "#############\n## Chimera ####\n"
                  "# zone: wing\n#   do.not.cut.me.with: all.bodies\n#   entity cut by: hull\n"
                  "#############\n### Chimera #####\n# body: hull\n# zone: wing\n"
                  "#############\n##### Execution #####\n");
        log.close();

        auto* terminal = m_pWindow->findChild<CTerminalDockWidget*>();
        QVERIFY(terminal);
        terminal->hide();
        const qint64 view = m_pWindow->getActiveViewId();
        auto* simulation = new CNubraSimulation;
        SimulationManager()->addSimulation(simulation, view);
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        QSignalSpy changed(SimulationManager(), SIGNAL(SignalSimulationProcessDataChanged(qint64)));
        const QString previous = QDir::currentPath();
        const bool imported = simulation->importGlobalLog(run + "global.log");
        QDir::setCurrent(previous);
        QVERIFY(imported);
        const QString warning = QStringLiteral("WARNING: Conflict detected in Zone wing: one rule uses 'all.bodies' "
                                               "or 'all.zones', while the other contains also values.");
        QCOMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()), QStringList{warning});
        QCOMPARE(changed.count(), 1);
        QVERIFY(terminal->isVisible());
        QCOMPARE(terminal->getSimulationId(), simulation->getId());
        QCOMPARE(terminal->textBox()->toPlainText(), warning);
        QCoreApplication::processEvents();
        const QString mismatch = checkWidgetImage(settledGrab(terminal), QStringLiteral("app"),
                                                  QStringLiteral("globallog_conflict_terminal"), 8, 40);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        terminal->hide();
        SimulationManager()->removeSimulation(simulation->getId(), view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // File > Import > Global.log... with the solver dock open on the case:
    // the dock shows the values the log brought at once, not only once it is
    // opened again.
    void openDockFollowsTheImport()
    {
        const QString run = m_dir.path() + QStringLiteral("/docked/");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(nubracase::writeGrid(run + "grid.x", {IVector3D(3, 4, 5), IVector3D(2, 3, 4)},
                                     nubracase::boxNodes));
        QVERIFY(QFile::copy(QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/fixtures/globallog/settings.log"),
                            run + "global.log"));
        {
            // The last execution's header ended, as a run's log has it: one
            // that ends early is said to.
            QFile log(run + "global.log");
            QVERIFY(log.open(QIODevice::Append));
            QVERIFY(log.write("##### Execution #####\n") > 0);
        }
        QAction* create = visibleMenuAction(m_pWindow.get(), {"File", "New Simulation...", "Nubra"});
        QVERIFY(create);
        create->trigger();
        ISimulation* simulation = m_pWindow->getActiveSimulation(m_pWindow->getActiveViewId());
        QVERIFY(simulation && simulation->getModuleType() == MODULE_NUBRA);
        QAction* solver = visibleMenuAction(m_pWindow.get(), {"Simulation", "Solver..."});
        QVERIFY(solver);
        solver->trigger();
        auto* dock = m_pWindow->findChild<CSolverDataDock*>();
        QVERIFY(dock);
        QTRY_VERIFY(dock->isVisible());
        auto* mach = dock->findChild<QLineEdit*>(QStringLiteral("m_pFlowEntry1E"));
        QVERIFY(mach);
        QCOMPARE(mach->text(), QStringLiteral("0.4"));

        CFileBrowser::setAnswerer([run](const QString&, const QString&) { return run + "global.log"; });
        QAction* import = visibleMenuAction(m_pWindow.get(), {"File", "Import", "Global.log..."});
        QVERIFY(import);
        import->trigger();
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(dynamic_cast<CNubraSimulation*>(simulation)->getSolver().getParameterDouble("Flow.Mach", 0.0), 0.85);
        QVERIFY(dock->isVisible());
        QCOMPARE(mach->text(), QStringLiteral("0.85"));
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        m_gui.m_confirmAnswer = true;
        SimulationManager()->removeSimulation(simulation->getId(), m_pWindow->getActiveViewId());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void failedAnalysisLeavesNothing_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("told");
        QTest::newRow("Nubra, no global log") << "Nubra" << "Failed to analyze simulation. File %1/global.log not found";
        QTest::newRow("Selka, no result") << "Selka" << "Failed to analyze simulation. No fvlayout files found and no "
                                                        "CGNS files with non-empty Flow Solution in '%1'";
    }

    // File > Analyze... on a run folder that holds nothing to analyse: the
    // user is told, and no display file is left in the folder.
    void failedAnalysisLeavesNothing()
    {
        QFETCH(QString, module);
        QFETCH(QString, told);
        const QString run = m_dir.path() + QStringLiteral("/nothing-") + module;
        QVERIFY(QDir().mkpath(run));
        const int cases = SimulationManager()->getSimulationIdList().size();
        CFileBrowser::setAnswerer([run](const QString&, const QString&) { return run; });
        QAction* analyze = visibleMenuAction(m_pWindow.get(), {"File", "Analyze...", module});
        QVERIFY(analyze);
        m_gui.m_messages.clear();
        QStringList shown;
        {
            CBoxCatcher boxes;
            analyze->trigger();
            for (int n = 0; n < boxes.m_titles.size(); ++n)
                shown << boxes.m_titles[n] + ": " + boxes.m_texts[n];
        }
        CFileBrowser::setAnswerer(nullptr);
        shown += m_gui.m_messages;
        m_gui.m_messages.clear();
        QCOMPARE(shown, QStringList{"Analyze Error: " + told.arg(run)});
        QCOMPARE(SimulationManager()->getSimulationIdList().size(), cases);
        QCOMPARE(QDir(run).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The fixture log with every section, imported into the case of the
    // active view: the item panel lists its zones, bodies, formation,
    // phantom, vertex and force overlap.
    void completeFixtureInItemPanel()
    {
        const QString run = m_dir.path() + QStringLiteral("/complete/");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(nubracase::writeGrid(run + "grid.x", {IVector3D(3, 4, 5), IVector3D(2, 3, 4)},
                                     nubracase::boxNodes));
        QVERIFY(QFile::copy(QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/fixtures/globallog/settings.log"),
                            run + "global.log"));
        const qint64 view = m_pWindow->getActiveViewId();
        auto* simulation = new CNubraSimulation;
        SimulationManager()->addSimulation(simulation, view);
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        const QString previous = QDir::currentPath();
        const bool imported = simulation->importGlobalLog(run + "global.log");
        QDir::setCurrent(previous);
        QVERIFY(imported);
        QCOMPARE(m_gui.m_messages, QStringList());
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulation->getId()));
        QVERIFY(panel);
        // The window puts the active case's panel into its items dock, as
        // when a module opens a case.
        m_pWindow->SlotActiveSimulationChanged();
        QTRY_VERIFY(panel->isVisible());
        panel->m_pCategoryTreeList->expandAll();
        QCoreApplication::processEvents();
        const QString mismatch = checkWidgetImage(settledGrab(panel), QStringLiteral("app"),
                                                  QStringLiteral("globallog_complete_item_panel"), 16, 60);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The log item has its selectable too; its category is one of those
        // an analysed run offers, not a case being set up.
        const QVector<CItem*> logs = simulation->getItemList(ITEM_TYPE_LOG);
        QCOMPARE(logs.size(), 1);
        QCOMPARE(SelectableManager()
                     ->getItemSelectableList(view, simulation->getId(), logs.first()->getItemId(), -1)
                     .size(),
                 1);
        SimulationManager()->removeSimulation(simulation->getId(), view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tst_gl_globallogissues

using tst_gl_globallogissues::TestGlobalLogIssues;

QTEST_MAIN(TestGlobalLogIssues)
#include "tst_gl_globallogissues.moc"
