// File > Analyze... > Nubra in the real main window under Xvfb, the boxes the
// program's own document interface shows read as the user reads them: a run
// folder whose global.log is empty is refused with a box naming it and
// opens nothing; one whose log is cut short (its first 300 bytes) opens what
// the log holds and a box says that the log ends early and, when the folder
// holds no grid file of its zones, that none was found; a complete run opens without a box, nothing is logged
// while it is read and drawn, nor while a streamline is made from the Create
// menu and the view is turned by its toolbar button, and each zone's grid is
// found. File > Import > Global.log... says the same of such logs.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/lineedit.h"
#include "docks/timedock.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/popupanswers.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace tst_gl_nubraanalysis {

// The Qt messages (the debug log's lines among them) while it lives; the X
// server's own complaints about a box's focus are not the program's.
class CMessageCatcher
{
public:
    CMessageCatcher()
    {
        messages().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (!text.startsWith(QLatin1String("QXcbConnection")))
                messages() << text;
        });
    }
    ~CMessageCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList& messages()
    {
        static QStringList caught;
        return caught;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

class TestGlNubraAnalysis : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};
    std::unique_ptr<CMainWindow> m_pWindow;
    QString m_run;

    // The action of a toolbar button of the window, by its text.
    QAction* toolBarAction(const QString& text) const
    {
        for (QToolBar* bar : m_pWindow->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->text() == text && action->isVisible())
                    return action;
        return nullptr;
    }

    CNubraSimulation* newest()
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        return ids.isEmpty() ? nullptr : dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(ids.last()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        // Each case gets its tab, with the item panel's buttons.
        CItemPanel::installItemPanelCreator();
        m_pWindow = showMainWindow(QSize(900, 700));
        m_run = m_dir.filePath(QStringLiteral("run"));
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"),
                                    m_run, QStringLiteral("analysis")}),
                 0);
    }

    void cleanupTestCase()
    {
        CFileBrowser::setAnswerer(nullptr);
        closeProgramWindow(m_pWindow);
    }

    void analyzeRun_data()
    {
        QTest::addColumn<int>("logBytes"); // -1: the whole log
        QTest::addColumn<bool>("dataFiles"); // the run's grid and solution files beside the log
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("told"); // the box's text
        QTest::addColumn<int>("zones");    // -1: nothing opens
        QTest::newRow("empty log") << 0 << true << "Analyze Error"
                                   << QStringList{"Failed to analyze simulation. File %1/global.log is empty"} << -1;
        const QString cut = QStringLiteral("The global log %1/global.log ends early: its 300 bytes stop before the "
                                           "end of its header (the \"##### Execution #####\" line), so the case holds "
                                           "only what they give, 2 zones and 3 boundary conditions");
        // Its zone section names the grid files.
        QTest::newRow("log cut short, the grid files beside it") << 300 << true << "Analyze Simulation"
                                                                 << QStringList{cut} << 2;
        QTest::newRow("log cut short, alone")
            << 300 << false << "Analyze Simulation"
            << QStringList{cut + QStringLiteral("; no grid files were found: the log declares no output files, and "
                                                "the zone section's grid file %1/out.xyz is missing")}
            << 2;
        QTest::newRow("complete run") << -1 << true << QString() << QStringList() << 2;
    }

    void analyzeRun()
    {
        QFETCH(int, logBytes);
        QFETCH(bool, dataFiles);
        QFETCH(QString, title);
        QFETCH(QStringList, told);
        QFETCH(int, zones);
        const QString run = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(QDir().mkpath(run));
        for (const QString& name : QDir(m_run).entryList(QDir::Files))
            if (dataFiles || name == QLatin1String("global.log"))
                QVERIFY(QFile::copy(QDir(m_run).filePath(name), QDir(run).filePath(name)));
        if (logBytes >= 0)
            QVERIFY(QFile::resize(QDir(run).filePath(QStringLiteral("global.log")), logBytes));

        const int cases = SimulationManager()->getSimulationIdList().size();
        CFileBrowser::setAnswerer([run](const QString&, const QString&) { return run; });
        QAction* analyze = visibleMenuAction(m_pWindow.get(), {"File", "Analyze...", "Nubra"});
        QVERIFY(analyze);
        COpenGLDrawer* view = m_pWindow->getOglViewerList().first()->m_pOglDrawer;
        QStringList logged;
        CBoxCatcher boxes;
        {
            CMessageCatcher messages;
            analyze->trigger();
            // Drawn once with what it opened.
            view->grabFramebuffer();
            // What a user does next with a complete run: a streamline made
            // from the Create menu, the view turned by the toolbar's button.
            if (title.isEmpty()) {
                QAction* streamline = visibleMenuAction(m_pWindow.get(), {"Create", "Streamlines"});
                QVERIFY(streamline && streamline->isEnabled());
                streamline->trigger();
                QAction* turn = toolBarAction(QStringLiteral("+90[deg] Rotation"));
                QVERIFY(turn && turn->isEnabled());
                turn->trigger();
                view->grabFramebuffer();
            }
            logged = CMessageCatcher::messages();
        }
        CFileBrowser::setAnswerer(nullptr);
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(QLatin1Char('\n'))));

        if (title.isEmpty()) {
            QCOMPARE(boxes.m_titles, QStringList());
        } else {
            QCOMPARE(boxes.m_titles, QStringList{title});
            QCOMPARE(boxes.text(), told.first().arg(run));
        }
        if (zones < 0) {
            QCOMPARE(SimulationManager()->getSimulationIdList().size(), cases);
            return;
        }
        QCOMPARE(SimulationManager()->getSimulationIdList().size(), cases + 1);
        CNubraSimulation* simulation = newest();
        QVERIFY(simulation);
        const QVector<CItem*> found = simulation->getItemList(ITEM_TYPE_ZONE);
        QCOMPARE(found.size(), zones);
        // Each zone's grid is found where its file is.
        for (CItem* zone : found) {
            IGrid* grid = GridManager()->getGrid(simulation->getId(), zone->getItemId(), 0, -1.0);
            QCOMPARE(grid != nullptr, dataFiles);
            GridManager()->disposeGrid(grid);
        }
    }

    // A run opened with File > Analyze... > Nubra while the solver is at its
    // third step: the time dock's Next Frame goes through the three steps
    // and back to the first; once the run has written six, the item panel's
    // refresh button with "Load additional transient data" brings in the
    // other three, and Next Frame goes through all six, each drawn with its
    // own grid, and from the last back to the first.
    void stepThroughARunThatGoesOn()
    {
        const QString run = m_dir.filePath(QStringLiteral("series"));
        const QString later = m_dir.filePath(QStringLiteral("series-later"));
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"), run,
                                    QStringLiteral("series")}),
                 0);
        QVERIFY(QDir().mkpath(later));
        for (const QString& name : QDir(run).entryList({"out-0004*", "out-0005*", "out-0006*"}, QDir::Files))
            QVERIFY(QFile::rename(QDir(run).filePath(name), QDir(later).filePath(name)));
        CFileBrowser::setAnswerer([run](const QString&, const QString&) { return run; });
        {
            CBoxCatcher boxes;
            visibleMenuAction(m_pWindow.get(), {"File", "Analyze...", "Nubra"})->trigger();
            CFileBrowser::setAnswerer(nullptr);
            QCOMPARE(boxes.m_texts, QStringList());
        }
        CNubraSimulation* simulation = newest();
        QVERIFY(simulation);
        auto* dock = m_pWindow->findChild<CTimeDock*>();
        QVERIFY(dock);
        QTRY_VERIFY(dock->isVisible());
        const qint64 view = m_pWindow->getActiveViewId();
        COpenGLDrawer* drawer = m_pWindow->getOglViewerList().first()->m_pOglDrawer;
        const qint64 zoneId = simulation->getItemList(ITEM_TYPE_ZONE).first()->getItemId();
        // The index and time code of each frame Next Frame shows, from the first.
        const auto frames = [&](int count) {
            QStringList seen;
            for (int n = 0; n <= count; ++n) {
                const double code = SimulationManager()->getSimulationTimeCode(view, simulation->getId(), true);
                seen << QStringLiteral("%1:%2").arg(dock->m_pIndexCurE->text()).arg(code);
                drawer->grabFramebuffer();
                IGrid* grid = GridManager()->getGrid(simulation->getId(), zoneId, 0, code);
                if (!grid)
                    seen.last() += QStringLiteral(" without its grid");
                GridManager()->disposeGrid(grid);
                if (n < count)
                    QTest::mouseClick(dock->m_pForwardB, Qt::LeftButton);
            }
            return seen;
        };
        QCOMPARE(frames(3), (QStringList{"1:100", "2:200", "3:300", "1:100"}));

        for (const QString& name : QDir(later).entryList(QDir::Files))
            QVERIFY(QFile::rename(QDir(later).filePath(name), QDir(run).filePath(name)));
        QPushButton* refresh = nullptr;
        for (QPushButton* button : m_pWindow->findChildren<QPushButton*>(QStringLiteral("m_pRefreshSimulationB")))
            if (button->isVisible())
                refresh = button;
        QVERIFY(refresh && refresh->isEnabled());
        {
            CPopupAnswers answers({QStringLiteral("Load additional transient data")});
            CBoxCatcher boxes;
            QTest::mouseClick(refresh, Qt::LeftButton);
            QCOMPARE(answers.m_seen, QStringList{"Load additional transient data|Reload all simulations' data"});
            QCOMPARE(boxes.m_texts, QStringList());
        }
        QCOMPARE(simulation->getTimeCodeCount(), 6LL);
        QCOMPARE(frames(6), (QStringList{"1:100", "2:200", "3:300", "4:400", "5:500", "6:600", "1:100"}));
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // File > Import > Global.log... on a Nubra case made in the window: an
    // empty log, or one with no comment line of a run's header, is refused
    // with a box naming it and the case stays as it was; a log cut short
    // (its first 300 bytes) brings in what it holds and a box says that the
    // log ends early.
    void importLog_data()
    {
        QTest::addColumn<QByteArray>("log"); // "cut": the run's log, cut short
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("zones");
        QTest::newRow("empty log") << QByteArray() << "Import Global Log"
                                   << "Failed to open the selected file\n%1: the file is empty" << 0;
        QTest::newRow("no header") << QByteArray("iteration 1 residual 1e-3\n") << "Import Global Log"
                                   << "Failed to open the selected file\n%1: it holds no header of a Nubra run (no "
                                      "comment line of one)"
                                   << 0;
        QTest::newRow("log cut short")
            << QByteArray("cut") << "Import Global Log"
            << "The global log %1 ends early: its 300 bytes stop before the end of its header (the \"##### "
               "Execution #####\" line), so the case holds only what they give, 2 zones and 3 boundary conditions"
            << 2;
    }

    void importLog()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, title);
        QFETCH(QString, told);
        QFETCH(int, zones);
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + "-import");
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("global.log"));
        if (log == "cut") {
            // With the grid file its zones name.
            for (const QString& name : {QStringLiteral("global.log"), QStringLiteral("out.xyz")})
                QVERIFY(QFile::copy(QDir(m_run).filePath(name), QDir(folder).filePath(name)));
            QVERIFY(QFile::resize(path, 300));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(log) == log.size());
        }
        QAction* create = visibleMenuAction(m_pWindow.get(), {"File", "New Simulation...", "Nubra"});
        QVERIFY(create);
        {
            CBoxCatcher boxes;
            create->trigger();
        }
        CNubraSimulation* simulation = newest();
        QVERIFY(simulation);
        const QByteArray before = simulation->saveStateByteArray();
        QAction* import = visibleMenuAction(m_pWindow.get(), {"File", "Import", "Global.log..."});
        QVERIFY(import);
        CFileBrowser::setAnswerer([path](const QString&, const QString&) { return path; });
        {
            CBoxCatcher boxes;
            import->trigger();
            CFileBrowser::setAnswerer(nullptr);
            QCOMPARE(boxes.m_titles, QStringList{title});
            QCOMPARE(boxes.text(), told.arg(path));
        }
        QCOMPARE(simulation->getItemList(ITEM_TYPE_ZONE).size(), zones);
        if (zones == 0)
            QCOMPARE(simulation->saveStateByteArray(), before);
        SimulationManager()->removeSimulation(simulation->getId(), m_pWindow->getActiveViewId());
    }
};

} // namespace tst_gl_nubraanalysis

using tst_gl_nubraanalysis::TestGlNubraAnalysis;

QTEST_MAIN(TestGlNubraAnalysis)
#include "tst_gl_nubraanalysis.moc"
