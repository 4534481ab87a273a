// Saves that fail in the real main window under Xvfb, with the program's own
// boxes and file dialog, read and answered as a user does (small tmpfs
// mounts): File > Save of a Nubra case on a file system that fills up during
// the write says "Failed to open the selected file" and then the system's
// reason, and keeps the file; Ctrl+Q on a Plot3D case whose display changed
// and whose display backup cannot be written (its folder read-only, its disk
// full) says that the display could not be kept, where and why: Cancel keeps
// the window open, "Save Elsewhere..." writes the display into the file
// chosen in the dialog, "Quit Anyway" closes; closing the case's tab says
// the same, with "Close Anyway".
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "dialogs/documentgui.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/fulldisk.h"
#include "support/menuaction.h"
#include "support/modalsteps.h"
#include "support/peers.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_gl_failedsaves {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A step that presses the button of that text on the box it is given, and
// keeps the box's text.
std::function<void(QWidget*)> press(const QString& button, QStringList* texts)
{
    return [button, texts](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box)
            return;
        *texts << box->windowTitle() + QStringLiteral(": ") + box->text();
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == button)
                candidate->click();
    };
}

class TestGlFailedSaves : public QObject
{
    Q_OBJECT

    // A Plot3D case of a grid on the mount, shown in the window's view, whose
    // display changed since it was kept.
    CPlot3DSimulation* changedCase(const CFullDisk& mount)
    {
        const qint64 view = m_pWindow->getActiveViewId();
        const QString grid = mount.filePath(QStringLiteral("wing.x"));
        if (!plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 2)}))
            return nullptr;
        auto* document = new CPlot3DSimulation;
        SimulationManager()->addSimulation(document, view);
        SimulationManager()->setActiveSimulationId(view, document->getId());
        if (!document->updateComputationalData(plot3dimport::gridPack(grid), CDataPack(), {}, false, false))
            return nullptr;
        QMetaObject::invokeMethod(m_pWindow.get(), "SlotActiveSimulationChanged", Qt::DirectConnection);
        // One surface drawn as a wireframe.
        const QVector<ISelectable*> shown =
            SelectableManager()->getAllSimulationSelectableList(view, document->getId());
        if (shown.isEmpty())
            return nullptr;
        document->startAction();
        shown.first()->setDisplayType(DISPLAY_WIREFRAME, true);
        document->endAction(false);
        return document->getIsDisplayChangedSinceKept() ? document : nullptr;
    }

    QTemporaryDir m_config;
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};
    // One window for all: a closed one is shown again.
    std::unique_ptr<CMainWindow> m_pWindow;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        installProgramModules(m_config.path(), &m_gui);
        // Each case gets its tab.
        CItemPanel::installItemPanelCreator();
        m_pWindow = showMainWindow(QSize(800, 600));
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    // Each test leaves no case behind and the window shown.
    void cleanup()
    {
        const qint64 view = m_pWindow->getActiveViewId();
        const QVector<qint64> shown = SimulationManager()->getSimulationsIdList(view);
        for (qint64 id : shown)
            SimulationManager()->removeSimulation(id, view);
        if (!m_pWindow->isVisible()) {
            m_pWindow->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
        }
    }

    void saveOnAFillingDisk()
    {
        CFullDisk disk(QByteArrayLiteral("256k"));
        REQUIRE_PEER(disk.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(disk.error()));
        CMainWindow* window = m_pWindow.get();
        const qint64 view = window->getActiveViewId();
        const QString grid = disk.filePath(QStringLiteral("wing.x"));
        QVERIFY(nubracase::writeGrid(grid, {IVector3D(3, 4, 5)}, nubracase::boxNodes));
        CNubraSimulation* simulation = nubracase::registeredCase(view);
        for (int n = 0; n < 40; ++n)
            nubracase::zoneOnBlock(simulation, QStringLiteral("zone%1").arg(n), grid, 0, IVector3D(3, 4, 5));
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        const QString path = disk.filePath(QStringLiteral("case.orvel"));
        CModuleInterface* nubra = ModuleManager()->getModule(MODULE_NUBRA);
        QVERIFY(nubra->startSaveSimulation(path, simulation->getId()));
        const QByteArray saved = readAll(path);
        QVERIFY(saved.size() > 8192);

        simulation->getSolver().setParameter(QStringLiteral("Flow.Mach"), 0.8, 0.4);
        QVERIFY(disk.fill(4096));
        QAction* save = visibleMenuAction(window, {"File", "Save"});
        QVERIFY(save);
        {
            CBoxCatcher boxes;
            save->trigger();
            QCOMPARE(boxes.m_titles, QStringList{"Save Simulation"});
            QCOMPARE(boxes.text(), QStringLiteral("Failed to open the selected file\n%1: No space left on device").arg(path));
        }
        QCOMPARE(readAll(path), saved);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"case.orvel", "filler", "wing.x"}));
    }

    // File > Save of a Nubra case saved before: a case with a second hard
    // link is written over in place, both names show the new bytes and no
    // file of the save is left beside it; a case that may be written in a
    // folder that takes no new file (another user's) is refused with the
    // system's reason, the folder named, and kept as it was.
    void saveAKeptCase_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("hard-linked case") << "hard link";
        QTest::newRow("writable case in a folder that is not") << "locked folder";
    }

    void saveAKeptCase()
    {
        QFETCH(QString, where);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CMainWindow* window = m_pWindow.get();
        const qint64 view = window->getActiveViewId();
        const QString grid = folder.filePath(QStringLiteral("wing.x"));
        QVERIFY(nubracase::writeGrid(grid, {IVector3D(3, 4, 5)}, nubracase::boxNodes));
        CNubraSimulation* simulation = nubracase::registeredCase(view);
        nubracase::zoneOnBlock(simulation, QStringLiteral("wing"), grid, 0, IVector3D(3, 4, 5));
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(ModuleManager()->getModule(MODULE_NUBRA)->startSaveSimulation(path, simulation->getId()));
        const QByteArray saved = readAll(path);
        const QString link = folder.filePath(QStringLiteral("linked.orvel"));
        if (where == QLatin1String("hard link"))
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);

        simulation->getSolver().setParameter(QStringLiteral("Flow.Mach"), 0.8, 0.4);
        QAction* save = visibleMenuAction(window, {"File", "Save"});
        QVERIFY(save);
        CBoxCatcher boxes;
        if (where == QLatin1String("hard link")) {
            save->trigger();
            QCOMPARE(boxes.m_texts, QStringList());
            const QByteArray written = readAll(path);
            QVERIFY(written != saved);
            QCOMPARE(readAll(link), written);
            QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("case.orvel"));
            struct stat one, two;
            QVERIFY(::stat(QFile::encodeName(path).constData(), &one) == 0);
            QVERIFY(::stat(QFile::encodeName(link).constData(), &two) == 0);
            QCOMPARE(one.st_ino, two.st_ino);
        } else {
            // The case is its owner's to write, the folder root's alone.
            const uid_t owner = 65534;
            QVERIFY(::chown(QFile::encodeName(path).constData(), owner, owner) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
            const int was = ::setfsuid(owner);
            save->trigger();
            ::setfsuid(uid_t(was));
            QCOMPARE(boxes.m_titles, QStringList{"Save Simulation"});
            QCOMPARE(boxes.text(), QStringLiteral("Failed to open the selected file\n%1: Permission denied (the folder "
                                                  "%2 takes no new file, and a save writes its new bytes there "
                                                  "before they replace the old ones)")
                                       .arg(path, folder.path()));
            QCOMPARE(readAll(path), saved);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);
    }

    void quitWithADisplayNoBackupKeeps_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "read-only" << "Read-only file system";
        QTest::newRow("full disk") << "full" << "No space left on device";
    }

    void quitWithADisplayNoBackupKeeps()
    {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        CFullDisk mount(QByteArrayLiteral("256k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        CMainWindow* window = m_pWindow.get();
        const QString grid = mount.filePath(QStringLiteral("wing.x"));
        CPlot3DSimulation* document = changedCase(mount);
        QVERIFY(document);
        if (disk == QLatin1String("read-only"))
            QVERIFY(mount.makeReadOnly());
        else
            QVERIFY(mount.fill());

        // Ctrl+Q, which reaches the window that has the focus.
        const auto pressCtrlQ = [window] {
            window->activateWindow();
            if (QTest::qWaitForWindowActive(window))
                QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        };
        const QString lost = QStringLiteral("Close Simulation: The display of '%1' could not be kept:\n%2/")
                                 .arg(document->getName(), mount.path());
        QStringList texts;
        const QString chosen = elsewhere.filePath(QStringLiteral("kept.disp"));
        if (disk == QLatin1String("read-only")) {
            // Cancel: the window stays.
            {
                CModalSteps steps({press(QStringLiteral("Close"), &texts), press(QStringLiteral("Cancel"), &texts)});
                pressCtrlQ();
                QCOMPARE(steps.m_done, 2);
            }
            QVERIFY(window->isVisible());
            QCOMPARE(texts.size(), 2);
            QVERIFY2(texts.at(1).startsWith(lost), qPrintable(texts.at(1)));
            QVERIFY2(texts.at(1).endsWith(QStringLiteral(": %1\nSave it elsewhere, or quit without it?").arg(reason)),
                     qPrintable(texts.at(1)));
            // Save Elsewhere...: the file dialog, then the window goes.
            texts.clear();
            CModalSteps steps({press(QStringLiteral("Close"), &texts), press(QStringLiteral("Save Elsewhere..."), &texts),
                               [&chosen](QWidget* up) {
                                   auto* dialog = qobject_cast<QFileDialog*>(up);
                                   if (!dialog)
                                       return;
                                   dialog->setDirectory(QFileInfo(chosen).absolutePath());
                                   dialog->selectFile(chosen);
                                   QMetaObject::invokeMethod(dialog, "accept");
                               }});
            pressCtrlQ();
            QCOMPARE(steps.m_done, 3);
            QVERIFY(!window->isVisible());
            const QJsonObject kept = QJsonDocument::fromJson(readAll(chosen)).object();
            QVERIFY(kept.contains(QStringLiteral("viewer")));
            QCOMPARE(kept.value(QStringLiteral("userCustomSettings")).toObject().value(QStringLiteral("dataFiles.gridFile")).toString(),
                     grid);
        } else {
            CModalSteps steps({press(QStringLiteral("Close"), &texts), press(QStringLiteral("Quit Anyway"), &texts)});
            pressCtrlQ();
            QCOMPARE(steps.m_done, 2);
            QVERIFY(!window->isVisible());
            QVERIFY2(texts.value(1).startsWith(lost) && texts.value(1).contains(reason), qPrintable(texts.value(1)));
        }
        QCOMPARE(texts.value(0).left(17), QStringLiteral("Close Simulation:"));
        QCOMPARE(QDir(mount.path()).entryList({QStringLiteral("*.disp")}, QDir::Files), QStringList());
    }

    void closeTheTabOfADisplayNoBackupKeeps()
    {
        CFullDisk mount(QByteArrayLiteral("256k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        CPlot3DSimulation* document = changedCase(mount);
        QVERIFY(document);
        const qint64 id = document->getId();
        QVERIFY(mount.makeReadOnly());
        auto* tabs = m_pWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        QVERIFY2(tabs->m_pTabBar->m_listSimulationId.contains(id),
                 qPrintable(QStringLiteral("%1 tabs").arg(tabs->count())));
        const auto closeTab = [tabs, id] {
            emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
        };
        QStringList texts;
        {
            CModalSteps steps({press(QStringLiteral("Close"), &texts), press(QStringLiteral("Cancel"), &texts)});
            closeTab();
            QCOMPARE(steps.m_done, 2);
        }
        QVERIFY(SimulationManager()->getSimulation(id));
        QVERIFY2(texts.value(1).endsWith(QStringLiteral(": Read-only file system\nSave it elsewhere, or close the "
                                                        "case without it?")),
                 qPrintable(texts.value(1)));
        CModalSteps steps({press(QStringLiteral("Close"), &texts), press(QStringLiteral("Close Anyway"), &texts)});
        closeTab();
        QCOMPARE(steps.m_done, 2);
        QVERIFY(!SimulationManager()->getSimulation(id));
    }
};

} // namespace tst_gl_failedsaves

using tst_gl_failedsaves::TestGlFailedSaves;

QTEST_MAIN(TestGlFailedSaves)
#include "tst_gl_failedsaves.moc"
