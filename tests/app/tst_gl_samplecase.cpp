// The bundled sample case in the real main window under Xvfb, written afresh
// by make_sample_case.py and orvel_samplecase into a temporary folder and
// opened as the program opens its argument: the blocks and the wall are drawn
// (reference image). Opened again with a display file chosen at the restore
// question, the chosen display shows over the data read from the files: the
// wall coloured by the function file's "Cp", the block faces hidden
// (reference image). The item panel's labels count what the view shows: the
// sample saved with a coordinate plane and opened again shows its blocks,
// its wall and the plane, and Display > Hide counts the wall out (reference
// image); saved with a plane and a streamline and opened with its grid file
// gone, it counts neither as shown, as the view draws neither (reference
// image).
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dialogs/filebrowser.h"
#include "dialogs/treewidget.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"
#include "variables/variablemanager.h"

#include <QDockWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestGlSampleCase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_case;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    // A folder named as the build's own, so that the case's name is too.
    QString folder() const { return m_case.filePath(QStringLiteral("sample")); }
    QString samplePath() const { return folder() + QStringLiteral("/sample.orvel"); }

    // The category labels of the simulation's item panel in the view.
    static QStringList categoryLabels(qint64 view, qint64 simulationId)
    {
        QStringList texts;
        if (auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulationId)))
            for (int i = 0; i < panel->m_pCategoryTreeList->topLevelItemCount(); ++i)
                texts << panel->m_pCategoryTreeList->topLevelItem(i)->text(0);
        return texts;
    }

    CPlot3DSimulation* openSample()
    {
        m_window->SlotOpenSimulation(samplePath());
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CPlot3DSimulation*>(
            SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(view)));
        QTest::qWait(600);
        return simulation;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_case.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), folder()});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {folder()});
        QVERIFY2(tool.waitForFinished(120000) && tool.exitCode() == 0, tool.readAll().constData());
        QVERIFY(QFileInfo::exists(samplePath()));

        CStartup::installServices();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window->startExit();
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void sampleCaseOpens()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemCount(), 4LL);
        QVERIFY(simulation->hasBoundaryPatches());
        QCOMPARE(simulation->getFunctionVariableNameList(), (QVector<QStringList>{{"Cp", "Speed"}}));
        QCOMPARE(m_gui.m_messages, QStringList());
        const QString failure =
            checkWidgetImage(settledGrab(m_window), QStringLiteral("app"), QStringLiteral("sample_case"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SimulationManager()->removeSimulation(simulation->getId(), m_window->getActiveViewId());
    }

    void displayChosenAtOpen()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        const qint64 view = m_window->getActiveViewId();
        const qint64 cp = VariableManager()->searchVariable(simulation->getId(), QStringLiteral("Cp"), POSITION_NODES);
        QVERIFY(cp >= 0);
        // The floor faces (K minimum) shaded by "Cp", every other face hidden.
        for (ISelectable* face : SelectableManager()->getSelectableList(view, simulation->getId(), 8, false)) {
            if (dynamic_cast<CSurfaceSelectable*>(face)->getFace() != FACE_KMIN) {
                face->setVisible(false, false);
                continue;
            }
            face->setDisplayType(DISPLAY_SHADED, false);
            face->setScalarVariable(cp, false);
        }
        const QString chosen = folder() + QStringLiteral("/walls~analyze.disp");
        QVERIFY(CDisplayStateFile::writeFile(chosen, CDisplayStateFile::buildForSimulation(simulation, view, false)));
        SimulationManager()->removeSimulation(simulation->getId(), view);

        m_gui.m_chosenFile = chosen;
        CPlot3DSimulation* reopened = openSample();
        QVERIFY(reopened);
        // Closing the first one wrote its backup beside the chosen file.
        QVERIFY(m_gui.m_offeredFiles.contains(chosen));
        QCOMPARE(reopened->getDisplayFilePath(), chosen);
        QCOMPARE(SelectableManager()->getSelectableList(view, reopened->getId(), 128, false).size(), 4);
        const qint64 reopenedCp =
            VariableManager()->searchVariable(reopened->getId(), QStringLiteral("Cp"), POSITION_NODES);
        int floors = 0;
        for (ISelectable* face : SelectableManager()->getSelectableList(view, reopened->getId(), 8, false)) {
            const bool floor = dynamic_cast<CSurfaceSelectable*>(face)->getFace() == FACE_KMIN;
            QCOMPARE(face->getVisible(false), floor);
            if (floor) {
                QCOMPARE(face->getScalarVariable(), reopenedCp);
                ++floors;
            }
        }
        QCOMPARE(floors, 4);
        QCOMPARE(m_gui.m_messages, QStringList());
        const QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("app"),
                                                 QStringLiteral("sample_case_chosen_display"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SimulationManager()->removeSimulation(reopened->getId(), view);
    }

    void countersMatchTheView()
    {
        const qint64 view = m_window->getActiveViewId();
        m_gui.m_chosenFile.clear();
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        visibleMenuAction(m_window.get(), {"Create", "Coordinate Surface"})->trigger();
        const QString kept = folder() + QStringLiteral("/with-plane.orvel");
        CFileBrowser::setAnswerer([kept](const QString&, const QString&) { return kept; });
        m_window->SlotSaveAsSimulation();
        CFileBrowser::setAnswerer(nullptr);
        QVERIFY(QFileInfo::exists(kept));
        SimulationManager()->removeSimulation(simulation->getId(), view);

        m_window->SlotOpenSimulation(kept);
        QTest::qWait(600);
        ISimulation* reopened = m_window->getActiveSimulation(view);
        QVERIFY(reopened);
        QCOMPARE(reopened->getFilePath(), kept);
        const QVector<ISelectable*> planes = SelectableManager()->getSelectableList(view, reopened->getId(), 2, false);
        const QVector<ISelectable*> walls = SelectableManager()->getSelectableList(view, reopened->getId(), 128, false);
        QCOMPARE(planes.size(), 1);
        QVERIFY(planes.first()->getVisible(false));
        QCOMPARE(walls.size(), 4);
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, reopened->getId()));
        QVERIFY(panel);
        const auto labels = [panel] {
            QStringList texts;
            for (int i = 0; i < panel->m_pCategoryTreeList->topLevelItemCount(); ++i)
                texts << panel->m_pCategoryTreeList->topLevelItem(i)->text(0);
            return texts;
        };
        QCOMPARE(labels(), (QStringList{"Blocks (4 / 4)", "Boundary Surfaces (4 / 4)", "Surfaces",
                                        "Coordinate Surfaces (1 / 1)", "ISO Surfaces", "Extreme Points",
                                        "Streamlines"}));

        SelectableManager()->selectOnly(view, reopened->getId(), walls);
        visibleMenuAction(m_window.get(), {"Display", "Hide"})->trigger();
        for (ISelectable* wall : walls)
            QVERIFY(!wall->getVisible(false));
        QTRY_COMPARE(labels().value(1), QStringLiteral("Boundary Surfaces (0 / 4)"));
        panel->m_pCategoryTreeList->expandAll();
        QTest::qWait(100);
        auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("m_pSimulationItemPanel"));
        QVERIFY(dock);
        const QString failure = checkWidgetImage(settledGrab(dock), QStringLiteral("app"),
                                                 QStringLiteral("sample_case_shown_counts"), 24, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SimulationManager()->removeSimulation(reopened->getId(), view);
    }

    // The sample saved with a coordinate plane and two streamlines, one
    // seeded and integrated, one without seeds, then opened with its grid
    // file gone: its blocks are not loaded, the plane cuts no block and only
    // the seed of the first streamline is drawn; the labels count that and
    // nothing else as shown (reference image of the window).
    void countersWithoutTheGrid()
    {
        const qint64 view = m_window->getActiveViewId();
        m_gui.m_chosenFile.clear();
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        visibleMenuAction(m_window.get(), {"Create", "Coordinate Surface"})->trigger();
        visibleMenuAction(m_window.get(), {"Create", "Streamline"})->trigger();
        // A new streamline has neither seeds nor lines: nothing of it is drawn.
        QTRY_COMPARE(categoryLabels(view, simulation->getId()).value(6), QStringLiteral("Streamlines (0 / 1)"));
        const QVector<ISelectable*> lines = SelectableManager()->getSelectableList(view, simulation->getId(), 64, false);
        QCOMPARE(lines.size(), 1);
        auto* line = dynamic_cast<CStreamlineSelectable*>(lines.first());
        QVERIFY(line);
        line->addSeed(DVector3D(-1.5, 0.2, 0.75));
        auto* integrate = m_window->findChild<QPushButton*>(QStringLiteral("m_pIntegrateB"));
        QVERIFY(integrate && integrate->isVisible());
        integrate->click();
        QTRY_COMPARE(categoryLabels(view, simulation->getId()).value(6), QStringLiteral("Streamlines (1 / 1)"));
        // A second one, left without seeds.
        visibleMenuAction(m_window.get(), {"Create", "Streamline"})->trigger();
        QTRY_COMPARE(categoryLabels(view, simulation->getId()),
                     (QStringList{"Blocks (4 / 4)", "Boundary Surfaces (4 / 4)", "Surfaces",
                                  "Coordinate Surfaces (1 / 1)", "ISO Surfaces", "Extreme Points",
                                  "Streamlines (1 / 2)"}));
        const QString kept = folder() + QStringLiteral("/with-plane-and-line.orvel");
        CFileBrowser::setAnswerer([kept](const QString&, const QString&) { return kept; });
        m_window->SlotSaveAsSimulation();
        CFileBrowser::setAnswerer(nullptr);
        QVERIFY(QFileInfo::exists(kept));
        SimulationManager()->removeSimulation(simulation->getId(), view);

        const QString grid = folder() + QStringLiteral("/sample.x");
        const QString aside = m_case.filePath(QStringLiteral("sample.x.aside"));
        QVERIFY(QFile::rename(grid, aside));
        const auto restore = qScopeGuard([&] { QFile::rename(aside, grid); });
        m_gui.m_messages.clear();
        m_window->SlotOpenSimulation(kept);
        ISimulation* reopened = m_window->getActiveSimulation(view);
        QVERIFY(reopened);
        QCOMPARE(m_gui.m_messages.size(), 1);
        QVERIFY2(m_gui.m_messages.first().contains(grid + QStringLiteral(": not found")),
                 qPrintable(m_gui.m_messages.first()));
        QCOMPARE(SelectableManager()->getSelectableList(view, reopened->getId(), 2, false).size(), 1);
        QCOMPARE(SelectableManager()->getSelectableList(view, reopened->getId(), 64, false).size(), 2);
        // The seed of the first streamline is drawn without its line.
        QTRY_COMPARE(categoryLabels(view, reopened->getId()),
                     (QStringList{"Blocks", "Surfaces", "Coordinate Surfaces (0 / 1)", "ISO Surfaces",
                                  "Extreme Points", "Streamlines (1 / 2)"}));
        auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("m_pSimulationItemPanel"));
        QVERIFY(dock);
        for (QDockWidget* other : m_window->findChildren<QDockWidget*>())
            if (other != dock)
                other->hide();
        const QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("app"),
                                                 QStringLiteral("sample_case_without_grid_counts"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SimulationManager()->removeSimulation(reopened->getId(), view);
    }
};

QTEST_MAIN(TestGlSampleCase)
#include "tst_gl_samplecase.moc"
