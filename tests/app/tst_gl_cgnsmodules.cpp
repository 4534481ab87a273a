// The CGNS modules in the real main window under Xvfb: the New command lists
// none of them and the Analyze command only "CGNS"; a simulation file headed
// by any CGNS module's name opens in no module; a transient unstructured set
// (two numbered files, moving grid) analysed through File > Analyze... >
// CGNS is drawn and compared with a reference image, and Save and Save As
// stay disabled for it and for a structured CGNS case. The damaged CGNS files
// users met are refused through File > Analyze... > CGNS and File > Import >
// CGNS... with what their check hit (the box compared with a reference
// image), and the open cases stay as they were.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "dialogs/filebrowser.h"
#include "io/dataservices.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/camera.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/peers.h"
#include "support/runfolders.h"
#include "support/structuredcgnsfiles.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace tst_gl_cgnsmodules {

// The slots share one window and run in the order they are declared, so the cases pile up in it.
// damagedFilesRefused needs the case that transientUnstructuredCase leaves active, and
// structuredCaseCannotBeSaved, which makes another case active, therefore stands last. A new slot
// that opens or closes a case belongs where it does not disturb this chain.
class TestGlCgnsModules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    // The process's current folder when the run begins. cleanupTestCase goes back to it before the
    // temporary folders are deleted with this object, whatever the cases changed it to.
    QString m_workingFolder;
    // Installed by address as the document's user interface, so it has to live until
    // cleanupTestCase installs nullptr. Its message list grows from slot to slot: a check either
    // clears it first or remembers its size.
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    // A missing menu gives the same empty list as a menu without entries, so a caller that checks
    // for absent names must first make sure the menu is there.
    QStringList entries(const QStringList& path) const
    {
        QStringList texts;
        QAction* menu = visibleMenuAction(m_window.get(), path);
        if (menu && menu->menu())
            for (QAction* action : menu->menu()->actions())
                texts << action->text();
        return texts;
    }

    // Analyses the folder through File > Analyze... > CGNS; the boxes shown
    // and the questions the case asks, "title|first line".
    QStringList analyze(const QString& folder)
    {
        // The folder is captured by value because the answerer stays installed after this method
        // returns. A file dialog with another caption gets an empty string.
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        // Returned as if it were a box, so that a missing entry fails the caller's comparison with
        // a readable text instead of a null pointer crash.
        if (!cgns)
            return {QStringLiteral("no File > Analyze... > CGNS")};
        // The case's own questions reach its user interface, answered Yes.
        m_gui.m_asked.clear();
        // Yes holds for this one trigger; it is set back to false right after, so that a question
        // in a later step is not agreed to by accident.
        m_gui.m_askAnswer = true;
        // Has to exist before the trigger: a modal box runs its own event loop inside trigger(),
        // which returns only once the box is closed.
        CBoxCatcher boxes(QMessageBox::Yes);
        cgns->trigger();
        m_gui.m_askAnswer = false;
        QStringList shown;
        for (int n = 0; n < boxes.m_titles.size(); ++n)
            shown << boxes.m_titles[n] + QLatin1Char('|') + boxes.m_texts[n].section(QLatin1Char('\n'), 0, 0);
        for (const QString& asked : qAsConst(m_gui.m_asked))
            if (asked.startsWith(QLatin1String("ask:"))) {
                // The record reads "ask:Title: text". For "ask:Transient Simulation: This folder
                // contains..." the title is the 20 characters before the first ": ", and mid(22)
                // starts at "This folder". A title that itself held ": " would be cut there.
                const QString question = asked.mid(4);
                const QString title = question.section(QStringLiteral(": "), 0, 0);
                shown << title + QLatin1Char('|')
                             + question.mid(title.size() + 2).section(QLatin1Char('\n'), 0, 0);
            }
        // Message boxes come first and the recorded questions after them, whichever appeared first
        // on screen.
        return shown;
    }

    // Triggers the menu entry with the file dialog answering 'chosen'; the
    // first box it shows, its title and text, as grabbed before it closes,
    // or the first message the case document tells its user interface.
    struct SBox
    {
        QString title;
        QString text;
        QImage image;
        // The number of boxes the poll closed or, when there was none, of messages the user
        // interface was told. 0 means that nothing was said, or that the menu entry is missing,
        // which the title then tells.
        int count = 0;
    };
    SBox boxOf(const QStringList& menuPath, const QString& chosen)
    {
        CFileBrowser::setAnswerer([chosen](const QString&, const QString&) { return chosen; });
        SBox box;
        QAction* action = visibleMenuAction(m_window.get(), menuPath);
        if (!action) {
            box.title = QStringLiteral("no ") + menuPath.join(QStringLiteral(" > "));
            return box;
        }
        // trigger() does not return while a modal box is open, but the box's event loop still
        // serves timers, so this poll can read and close it from within. It is declared after
        // 'box' and so destroyed before it, which keeps the captured reference valid.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [this, &box] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            // The first box alone is recorded; later ones are closed and counted, so that a caller
            // can insist on exactly one.
            if (box.count++ == 0) {
                box.title = shown->windowTitle();
                // Taken before setText changes the box, since callers look for the file's real
                // path in it. The picture needs the replaced path because the temporary folder's
                // name differs from run to run.
                box.text = shown->text();
                // Pictured with the test's own folder as one of fixed name.
                shown->setText(QString(box.text).replace(m_dir.path(), QStringLiteral("/cases")));
                box.image = shown->grab().toImage();
            }
            shown->close();
        });
        poll.start();
        // Marks where this action's messages begin, as earlier ones stay in the list. With 3 told
        // before and 5 after, at(3) is the first new one and the count is 2.
        const int told = m_gui.m_messages.size();
        action->trigger();
        CFileBrowser::setAnswerer(nullptr);
        // What the case document says reaches its user interface.
        if (box.count == 0 && m_gui.m_messages.size() > told) {
            const QString message = m_gui.m_messages.at(told);
            // Splits "CGNS: the file..." into "CGNS" and what follows its sixth character. A
            // message without ": " becomes the title whole and leaves the text empty.
            box.title = message.section(QStringLiteral(": "), 0, 0);
            box.text = message.mid(box.title.size() + 2);
            box.count = m_gui.m_messages.size() - told;
        }
        return box;
    }

    bool saveEnabled(bool as) const
    {
        QAction* save = visibleMenuAction(m_window.get(), {"File", as ? "Save As..." : "Save"});
        // A missing entry counts as enabled, so that the checks for a disabled Save fail rather
        // than pass when the menu path no longer matches.
        return !save || save->isEnabled();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        // Set before the services and the window are created, so that settings kept under this
        // variable are read from and written to the temporary folder, not the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_workingFolder = QDir::currentPath();
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        // Without this, closing the last visible window would make Qt quit the application in the
        // middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        CFileBrowser::setAnswerer(nullptr);
        // The loop runs over its own copy of the ids, since removeView changes the manager's list.
        // The views go while the window still exists, and the user interface is uninstalled after
        // both.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
        QDir::setCurrent(m_workingFolder);
    }

    void newAndAnalyzeLists()
    {
        const QStringList cgns{"CGNS", "CGNS Structured", "CGNS Unstructured"};
        // Guards the loop below: entries() of a missing menu is empty and would contain none of
        // the names either.
        QVERIFY(visibleMenuAction(m_window.get(), {"File", "New Simulation..."}));
        const QStringList created = entries({"File", "New Simulation..."});
        for (const QString& name : cgns)
            QVERIFY2(!created.contains(name), qPrintable(created.join(QLatin1Char(','))));
        const QStringList analysed = entries({"File", "Analyze..."});
        QVERIFY2(analysed.contains(QStringLiteral("CGNS")), qPrintable(analysed.join(QLatin1Char(','))));
        QVERIFY(!analysed.contains(QStringLiteral("CGNS Structured")));
        QVERIFY(!analysed.contains(QStringLiteral("CGNS Unstructured")));
    }

    void filesHeadedByACgnsModule_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("CGNS") << "CGNS";
        QTest::newRow("CGNS Structured") << "CGNS Structured";
        QTest::newRow("CGNS Unstructured") << "CGNS Unstructured";
    }

    void filesHeadedByACgnsModule()
    {
        QFETCH(QString, module);
        CSimulationFile::SContents contents;
        contents.moduleName = module;
        const QString file = QDir(m_dir.path()).filePath(module + QStringLiteral(".orvel"));
        QVERIFY(CSimulationFile::writeFile(file, contents));
        const int before = SimulationManager()->getSimulationIdList().size();
        // Cleared so that the comparison covers the whole list: exactly one message, with nothing
        // before or after it.
        m_gui.m_messages.clear();
        m_window->SlotOpenSimulation(file);
        // The two-argument arg() fills both places in one pass, so a percent sign and digit in the
        // file's path would not be taken for a place marker.
        QCOMPARE(m_gui.m_messages,
                 QStringList{QStringLiteral("Open Simulation: The selected file is not a simulation file that any "
                                            "module of this program opens\n%1 (taken for a case file): its head names the "
                                            "module \"%2\"")
                                 .arg(file, module)});
        QCOMPARE(SimulationManager()->getSimulationIdList().size(), before);
    }

    // Two numbered results of a cube that rises by 0.5 between them, the
    // top its wall; the moving-grid question answered Yes.
    void transientUnstructuredCase()
    {
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("transient"));
        const QStringList bcs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_floor")};
        QVERIFY(!runfolders::writeResult(folder, QStringLiteral("wing"), QStringLiteral(".t1"), 1, 1.0,
                                         runfolders::TYPED, bcs, 3)
                     .isEmpty());
        QVERIFY(!runfolders::writeResult(folder, QStringLiteral("wing"), QStringLiteral(".t2"), 1, 2.0,
                                         runfolders::TYPED, bcs, 3, 0.5)
                     .isEmpty());
        const QStringList boxes = analyze(folder);
        // Compares the whole list, so a further box or question fails as well as a missing one.
        QCOMPARE(boxes, QStringList{"Transient Simulation|This folder contains a transient simulation with multiple "
                                    "time steps."});
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CCgnsUnstructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        QVERIFY(simulation->getIsTransient());
        QCOMPARE(simulation->getTimeCodeCount(), qint64(2));
        // The case opens at its first step, time 1.0; the second step is asked for further down.
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, simulation->getId(), true), 1.0);
        QVERIFY(!saveEnabled(false));
        QVERIFY(!saveEnabled(true));

        // The docks the case opened go, so that the view has its room, and
        // the view is reset to its standard direction, fitted.
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            dock->hide();
        // Lets the event loop lay the window out again without the docks, as the camera's rect
        // below takes the drawer's size.
        QTest::qWait(100);
        COglViewer* viewer = m_window->getOglViewerList().value(0);
        QVERIFY(viewer);
        // Seen from above the floor's front edge, the cube's 3 x 3 floor
        // filling most of the pane.
        SCamera camera;
        // The rotation added last acts on a point first. The cube's middle (0.5, 0, 0.5) turns
        // about z to (0.433, -0.25, 0.5), then about x to a y of 0.308, so the view centre is
        // about (0.433, 0.308).
        camera.viewMatrix.rotate(-60, 1, 0, 0);
        camera.viewMatrix.rotate(-30, 0, 0, 1);
        const QVector3D centre = camera.viewMatrix.map(QVector3D(0.5f, 0.0f, 0.5f));
        camera.viewCenter = QPointF(centre.x(), centre.y());
        camera.viewSize = QSizeF(2.0, 2.0);
        camera.rect = QRect(QPoint(0, 0), viewer->m_pOglDrawer->size());
        viewer->setCamera(camera, 0);
        QCOMPARE(SelectableManager()->getVisibleSelectableList(view, simulation->getId(), 2).size(), 1);
        viewer->m_pOglDrawer->Redraw(false);
        // A wall's surface may be built on a pool thread and be absent from the first frame, so
        // the grab waits for the frames that follow.
        QTest::qWait(500);
        const QImage image = viewer->m_pOglDrawer->grabFramebuffer();
        QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("nothing drawn: %1 views, visible %2, %3x%4")
                                                 .arg(m_window->getOglViewerList().size())
                                                 .arg(viewer->m_pOglDrawer->isVisible())
                                                 .arg(viewer->m_pOglDrawer->width())
                                                 .arg(viewer->m_pOglDrawer->height())));
        QString mismatch = checkWidgetImage(image, "app", "cgns-transient-unstructured", 16, 200);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The second step's own grid: the floor half a unit further back.
        SimulationManager()->setSimulationTimeCode(view, simulation->getId(), 2.0);
        simulation->refreshViews();
        viewer->m_pOglDrawer->Redraw(false);
        QTest::qWait(500);
        mismatch = checkWidgetImage(viewer->m_pOglDrawer->grabFramebuffer(), "app", "cgns-transient-unstructured-t2",
                                    16, 200);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // With the transient case of transientUnstructuredCase active.
    void damagedFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Alternatives, of which one has to appear in the message. Each is the beginning of a
        // reason, as the text may go on after it.
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("2.1 GB of children")
            << "cgns-children-2gb.cgns"
            << QStringList{"the file is damaged: the CGNS library asked for more than the 513 MB a file of its size "
                           "may take (an allocation of 2147483656 bytes failed) while opening the file with the "
                           "CGNS library"};
        // The heap overrun ends the check where it is seen (see tst_cgnscheck).
        QTest::newRow("heap overrun in the raw node tree")
            << "cgns-rawtree-overflow.cgns"
            << QStringList{"the file is damaged: the CGNS library crashed on it (signal 6, Aborted",
                           "the file is damaged: the CGNS library stops reading it with \"Error reading node"};
    }
    void damagedFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, reasons);
        REQUIRE_TEST_DATA(QStringLiteral("cgns/damaged/") + name);
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("damaged-") + name);
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QLatin1Char('/') + name;
        // QFile::copy does not overwrite an existing file. It also takes over the source's
        // permissions, so they are set afterwards to be the same even where the test data is
        // read-only.
        QFile::remove(file);
        QVERIFY(QFile::copy(peers::testDataDir() + QStringLiteral("/cgns/damaged/") + name, file));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        // Fails here, before the damaged file is touched, when the transient case is not the
        // active one, for instance when this slot is run alone.
        auto* active = dynamic_cast<CCgnsUnstructSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(active);
        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        const QString activeName = active->getName();
        const int items = active->getItemList(0).size();
        const auto said = [&](const QString& text) {
            return std::any_of(reasons.begin(), reasons.end(), [&](const QString& reason) {
                return text.contains(file + QStringLiteral(" (taken for a CGNS file): ") + reason);
            });
        };

        const SBox analysed = boxOf({"File", "Analyze...", "CGNS"}, folder);
        QCOMPARE(analysed.title, QStringLiteral("CGNS"));
        QVERIFY2(said(analysed.text), qPrintable(analysed.text));
        QCOMPARE(analysed.count, 1);
        // The other file may be refused for either of two reasons, so its box has no fixed picture
        // to compare with.
        if (name == QLatin1String("cgns-children-2gb.cgns")) {
            const QString mismatch = checkWidgetImage(analysed.image, "app", "cgns-damaged-file-box", 16, 300);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        QCOMPARE(SimulationManager()->getSimulationIdList(), simulations);
        // Compares pointers: the very same case object must still be active, not one opened anew.
        QCOMPARE(m_window->getActiveSimulation(-1), active);

        const SBox imported = boxOf({"File", "Import", "CGNS..."}, file);
        QCOMPARE(imported.title, QStringLiteral("Import CGNS Files Error"));
        QVERIFY2(said(imported.text), qPrintable(imported.text));
        QCOMPARE(SimulationManager()->getSimulationIdList(), simulations);
        // The ids alone would not show an import that had changed the active case itself, so its
        // name and item count are compared too.
        QCOMPARE(active->getName(), activeName);
        QCOMPARE(active->getItemList(0).size(), items);
    }

    void structuredCaseCannotBeSaved()
    {
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("structured"));
        QVERIFY(QDir().mkpath(folder));
        structuredcgnsfiles::SFileSpec spec{{structuredcgnsfiles::SZoneSpec{IVector3D(4, 3, 2), {"Density"}}}};
        QVERIFY(structuredcgnsfiles::writeFile(folder + QStringLiteral("/block.cgns"), spec));
        const QStringList boxes = analyze(folder);
        // A single file with one zone has no time steps to ask about, so neither a box nor a
        // question is expected.
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(-1)));
        QVERIFY(!saveEnabled(false));
        QVERIFY(!saveEnabled(true));
    }
};

} // namespace tst_gl_cgnsmodules

using tst_gl_cgnsmodules::TestGlCgnsModules;

// Creates the application and runs the private slots. The .moc include after it supplies the
// meta-object code that a Q_OBJECT class declared in a .cpp file needs to link.
QTEST_MAIN(TestGlCgnsModules)
#include "tst_gl_cgnsmodules.moc"
