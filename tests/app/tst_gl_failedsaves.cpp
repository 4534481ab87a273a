// Saves that fail in the real main window under Xvfb, with the program's own
// boxes and file dialog, read and answered as a user does (small tmpfs
// mounts): File > Save of a Nubra case on a file system that fills up during
// the write says "Failed to write the selected file" and then the system's
// reason, and keeps the file; Ctrl+Q on a Plot3D case whose display changed
// and whose display backup cannot be written (its folder read-only, its disk
// full) says that the display could not be kept, where and why: Cancel keeps
// the window open, "Save Elsewhere..." writes the display into the file
// chosen in the dialog, "Quit Anyway" closes; closing the case's tab says
// the same, with "Close Anyway". A turned view whose backup the folder
// refuses (read-only, full, another user's) asks as well. A Nubra case's
// display is backed up at the quit, beside its case file or, unsaved,
// beside its grid. "Save As..." for a Selka or Dravo case whose grid came
// from a CGNS file opens in the grid's folder with no name filled in, and
// the grid's own name is refused and the grid kept. File > Export >
// Screenshot over an image on a disk that refuses the write names the file
// and the reason and keeps the image.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "cgnsfixtures.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/screenshotdialog.h"
#include "dialogs/support/modalanswer.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/fulldisk.h"
#include "support/menuaction.h"
#include "support/modalsteps.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

// A step that presses the button of that text on a message box that has it,
// keeping the box's text; any other window is not its own.
const auto answer = pressBoxButton;

// A step that clicks the named push button of a dialog that has one.
std::function<bool(QWidget*)> click(const QString& name)
{
    return [name](QWidget* window) {
        auto* button = window->findChild<QPushButton*>(name);
        if (!button || qobject_cast<QFileDialog*>(window))
            return false;
        // Clicked once this step has returned: the dialog it opens runs in
        // a loop of its own.
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        return true;
    };
}

// The step, with the picture of the window it takes written to the build's
// widget-images folder under the name, to be looked at (the texts hold the
// temporary folders' names, so no reference image is kept).
std::function<bool(QWidget*)> pictured(const QString& name, std::function<bool(QWidget*)> step)
{
    return [name, step](QWidget* window) {
        const QImage picture = settledGrab(window);
        if (!step(window))
            return false;
        QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
        picture.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/") + name + QStringLiteral(".png"));
        return true;
    };
}

// What a file dialog showed when it opened.
struct SShownDialog
{
    QString title;
    QString folder;
    QString name;
    QString filter;
};

// A step that answers a file dialog with the path as typed there, and
// keeps what the dialog showed.
std::function<bool(QWidget*)> saveAs(const QString& path, SShownDialog* shown)
{
    return [path, shown](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog)
            return false;
        shown->title = dialog->windowTitle();
        shown->folder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shown->name = name ? name->text() : QStringLiteral("(no name field)");
        shown->filter = dialog->selectedNameFilter();
        selectFileAsTyped(dialog, path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

// The names and bytes of the files in the folder.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readAll(QDir(folder).filePath(name)));
    return files;
}

class TestGlFailedSaves : public QObject
{
    Q_OBJECT

    // Ctrl+Q, which reaches the window that has the focus.
    void pressCtrlQ()
    {
        CMainWindow* window = m_pWindow.get();
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window))
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    }

    // View > Align > X Positive: the view turned, the display left as it was.
    bool turnTheView()
    {
        QAction* align = visibleMenuAction(m_pWindow.get(), {"View", "Align", "X Positive"});
        if (!align)
            return false;
        align->trigger();
        return true;
    }

    // A Plot3D case of a grid on the mount, shown in the window's view, its
    // display as the import left it.
    CPlot3DSimulation* plot3dCase(const CFullDisk& mount)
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
        return document;
    }

    // A Plot3D case of a grid on the mount, shown in the window's view, whose
    // display changed since it was kept.
    CPlot3DSimulation* changedCase(const CFullDisk& mount)
    {
        const qint64 view = m_pWindow->getActiveViewId();
        CPlot3DSimulation* document = plot3dCase(mount);
        if (!document)
            return nullptr;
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
            QCOMPARE(boxes.text(), QStringLiteral("Failed to write the selected file\n%1: No space left on device").arg(path));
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

        const QString lost = QStringLiteral("Close Simulation: The display of '%1' could not be kept:\n%2/")
                                 .arg(document->getName(), mount.path());
        QStringList texts;
        const QString chosen = elsewhere.filePath(QStringLiteral("kept.disp"));
        if (disk == QLatin1String("read-only")) {
            // Cancel: the window stays.
            {
                CModalSteps steps({answer(QStringLiteral("Close"), &texts), answer(QStringLiteral("Cancel"), &texts)},
                                  CModalSteps::OWN_WINDOWS);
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
            SShownDialog shown;
            CModalSteps steps({answer(QStringLiteral("Close"), &texts), answer(QStringLiteral("Save Elsewhere..."), &texts),
                               saveAs(chosen, &shown)},
                              CModalSteps::OWN_WINDOWS);
            pressCtrlQ();
            QCOMPARE(steps.m_done, 3);
            QVERIFY(!window->isVisible());
            const QJsonObject kept = QJsonDocument::fromJson(readAll(chosen)).object();
            QVERIFY(kept.contains(QStringLiteral("viewer")));
            QCOMPARE(kept.value(QStringLiteral("userCustomSettings")).toObject().value(QStringLiteral("dataFiles.gridFile")).toString(),
                     grid);
        } else {
            CModalSteps steps({answer(QStringLiteral("Close"), &texts), answer(QStringLiteral("Quit Anyway"), &texts)},
                              CModalSteps::OWN_WINDOWS);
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
            CModalSteps steps({answer(QStringLiteral("Close"), &texts), answer(QStringLiteral("Cancel"), &texts)},
                              CModalSteps::OWN_WINDOWS);
            closeTab();
            QCOMPARE(steps.m_done, 2);
        }
        QVERIFY(SimulationManager()->getSimulation(id));
        QVERIFY2(texts.value(1).endsWith(QStringLiteral(": Read-only file system\nSave it elsewhere, or close the "
                                                        "case without it?")),
                 qPrintable(texts.value(1)));
        CModalSteps steps({answer(QStringLiteral("Close"), &texts), answer(QStringLiteral("Close Anyway"), &texts)},
                          CModalSteps::OWN_WINDOWS);
        closeTab();
        QCOMPARE(steps.m_done, 2);
        QVERIFY(!SimulationManager()->getSimulation(id));
    }

    // Closing the tab of a case whose grid came from a CGNS file, "Save
    // As..." for its display: the dialog opens in the grid's folder with no
    // name filled in; the grid's own name, chosen and agreed to replace, is
    // refused, the grid named, and the dialog asks again; the grid is left as
    // it was and the name chosen then gets the display.
    void displaySavedAsBesideACgnsGrid_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("Selka") << "Selka";
        QTest::newRow("Dravo") << "Dravo";
    }

    void displaySavedAsBesideACgnsGrid()
    {
        QFETCH(QString, module);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CMainWindow* window = m_pWindow.get();
        const QString grid = folder.filePath(QStringLiteral("cube.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(
            grid, {cgnsfixtures::cubeZone(3, 0.0, {"xmin", "xmax", "ymin", "ymax", "zmin", "wall"})}));
        const QByteArray gridBytes = readAll(grid);
        QAction* create = visibleMenuAction(window, {"File", "New Simulation...", module});
        QVERIFY(create);
        create->trigger();
        ISimulation* simulation = window->getActiveSimulation(-1);
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        CFileBrowser::setAnswerer([grid](const QString& caption, const QString&) {
            return caption == QLatin1String("Select CGNS File") ? grid : QString();
        });
        QAction* import = visibleMenuAction(window, {"File", "Import", "CGNS..."});
        QVERIFY(import);
        {
            CBoxCatcher boxes;
            import->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('|'))));
        }
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(simulation->getDirectory(), grid);
        QVERIFY(simulation->getIsDisplayChangedSinceKept());

        auto* tabs = window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        const QString kept = folder.filePath(QStringLiteral("kept.disp"));
        QStringList texts;
        SShownDialog first;
        SShownDialog second;
        const QString name = QStringLiteral("display-save-as-") + module.toLower();
        CModalSteps steps({answer(QStringLiteral("OK"), &texts), answer(QStringLiteral("Save As..."), &texts),
                           pictured(name + QStringLiteral("-dialog"), saveAs(grid, &first)),
                           answer(QStringLiteral("&Yes"), &texts),
                           pictured(name + QStringLiteral("-refused"), answer(QStringLiteral("OK"), &texts)),
                           saveAs(kept, &second)},
                          CModalSteps::OWN_WINDOWS);
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
        QCOMPARE(first.title, QStringLiteral("Save Display File"));
        QCOMPARE(first.filter, QStringLiteral("Display Files (*.disp)"));
        QCOMPARE(first.folder, folder.path());
        QCOMPARE(first.name, QString());
        QCOMPARE(readAll(grid), gridBytes);
        QCOMPARE(steps.m_done, 6);
        QVERIFY(!SimulationManager()->getSimulation(id));
        QCOMPARE(texts.value(3), QStringLiteral("Save Display File: Failed to save the display file:\n%1\n%1: it is "
                                                "not a display file, and a display file replaces only a display file")
                                     .arg(grid));
        QCOMPARE(second.folder, folder.path());
        const QJsonObject copy = QJsonDocument::fromJson(readAll(kept)).object();
        QVERIFY(copy.contains(QStringLiteral("viewportDisp")));
        // The backup beside the grid, which the copy carries.
        const QStringList backups = QDir(folder.path()).entryList({QStringLiteral("*~analyze.disp")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(readAll(kept), readAll(folder.filePath(backups.first())));
    }

    // File > Export > Screenshot over an image the user has, on a disk that
    // refuses the write: the box says the screenshot could not be saved,
    // then the file and the system's reason, and the image is kept whole.
    void screenshotOverAnImageNoDiskTakes_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only mount") << "read-only" << "Read-only file system";
        QTest::newRow("full disk") << "full" << "No space left on device";
    }

    void screenshotOverAnImageNoDiskTakes()
    {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        CFullDisk mount(QByteArrayLiteral("256k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        QVERIFY(plot3dCase(mount));
        const QString shot = mount.filePath(QStringLiteral("shot.png"));
        QImage old(64, 48, QImage::Format_RGB32);
        old.fill(QColor(30, 90, 200));
        QVERIFY(old.save(shot));
        if (disk == QLatin1String("read-only"))
            QVERIFY(mount.makeReadOnly());
        else
            QVERIFY(mount.fill());
        const QMap<QString, QByteArray> before = filesIn(mount.path());

        QAction* screenshot = visibleMenuAction(m_pWindow.get(), {"File", "Export", "Screenshot"});
        QVERIFY(screenshot);
        QStringList texts;
        SShownDialog files;
        CModalSteps steps({click(QStringLiteral("m_pSaveImageB")), saveAs(shot, &files),
                           answer(QStringLiteral("&Yes"), &texts),
                           pictured(QStringLiteral("screenshot-refused-") + disk, answer(QStringLiteral("OK"), &texts)),
                           click(QStringLiteral("m_pCloseB"))},
                          CModalSteps::OWN_WINDOWS);
        screenshot->trigger();
        QCOMPARE(steps.m_done, 5);
        QCOMPARE(texts.value(1), QStringLiteral("Save Image: Could not save the screenshot.\nCheck that a view is open "
                                                "and that the image size is not too large.\n%1: %2")
                                     .arg(shot, reason));
        QCOMPARE(filesIn(mount.path()), before);
    }

    // A view turned and nothing else: the quit writes the display backup,
    // and when the folder refuses it, for whatever reason, the quit says so
    // and lets the user choose; the folder keeps what it held.
    void quitWithATurnedViewNoBackupKeeps_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only mount") << "read-only" << "Read-only file system";
        QTest::newRow("full disk") << "full" << "No space left on device";
        QTest::newRow("folder of another user") << "other-user" << "Permission denied";
    }

    void quitWithATurnedViewNoBackupKeeps()
    {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        CFullDisk mount(QByteArrayLiteral("256k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        CPlot3DSimulation* document = plot3dCase(mount);
        QVERIFY(document);
        QVERIFY(turnTheView());
        QVERIFY(!document->getIsDisplayChangedSinceKept());
        if (disk == QLatin1String("read-only"))
            QVERIFY(mount.makeReadOnly());
        else if (disk == QLatin1String("full"))
            QVERIFY(mount.fill());
        else
            QVERIFY(::chmod(QFile::encodeName(mount.path()).constData(), 0755) == 0);
        const QMap<QString, QByteArray> before = filesIn(mount.path());

        QStringList texts;
        CModalSteps steps({pictured(QStringLiteral("turned-view-lost-") + disk,
                                    answer(QStringLiteral("Quit Anyway"), &texts))},
                          CModalSteps::OWN_WINDOWS);
        // The backup is written from the pool: there as another user.
        if (disk == QLatin1String("other-user"))
            CDisplayStateFile::setWriteHook([](const QString&) {
                const int was = ::setfsuid(65534);
                return std::function<void()>([was] { ::setfsuid(uid_t(was)); });
            });
        pressCtrlQ();
        CDisplayStateFile::setWriteHook(nullptr);
        QCOMPARE(steps.m_done, 1);
        QVERIFY(!m_pWindow->isVisible());
        const QString lost = QStringLiteral("Close Simulation: The display of '%1' could not be kept:\n%2/")
                                 .arg(document->getName(), mount.path());
        QVERIFY2(texts.value(0).startsWith(lost), qPrintable(texts.value(0)));
        QVERIFY2(texts.value(0).contains(QStringLiteral("~analyze.disp: ") + reason)
                     && texts.value(0).endsWith(QStringLiteral("\nSave it elsewhere, or quit without it?")),
                 qPrintable(texts.value(0)));
        QCOMPARE(filesIn(mount.path()), before);
    }

    // Ctrl+Q with a Nubra case shown, its view turned: its display is
    // backed up, beside its case file once it was saved and opened, else
    // beside its grid.
    void nubraCaseBackedUpAtTheQuit_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("a saved case opened") << true;
        QTest::newRow("an unsaved case") << false;
    }

    void nubraCaseBackedUpAtTheQuit()
    {
        QFETCH(bool, saved);
        QTemporaryDir data;
        QTemporaryDir cases;
        QVERIFY(data.isValid() && cases.isValid());
        CMainWindow* window = m_pWindow.get();
        const qint64 view = window->getActiveViewId();
        const QString grid = data.filePath(QStringLiteral("wing.x"));
        QVERIFY(nubracase::writeGrid(grid, {IVector3D(3, 4, 5)}, nubracase::boxNodes));
        CNubraSimulation* simulation = nubracase::registeredCase(view);
        nubracase::zoneOnBlock(simulation, QStringLiteral("wing"), grid, 0, IVector3D(3, 4, 5))->createSelectable(-1);
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        QString folder = data.path();
        if (saved) {
            const QString path = cases.filePath(QStringLiteral("wing.orvel"));
            QVERIFY(ModuleManager()->getModule(MODULE_NUBRA)->startSaveSimulation(path, simulation->getId()));
            SimulationManager()->removeSimulation(simulation->getId(), view);
            CBoxCatcher none;
            window->SlotOpenSimulation(path);
            QCOMPARE(none.m_texts, QStringList());
            QVERIFY(dynamic_cast<CNubraSimulation*>(window->getActiveSimulation(-1)));
            folder = cases.path();
        } else {
            QMetaObject::invokeMethod(window, "SlotActiveSimulationChanged", Qt::DirectConnection);
        }
        QVERIFY(turnTheView());
        // Taking the case out of the view to open it again wrote a backup,
        // which the quit's replaces when it falls in the same second.
        QHash<QString, QByteArray> written;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.disp")}, QDir::Files))
            written.insert(name, readAll(QDir(folder).filePath(name)));

        // Unsaved data is given up; a display that changed is not saved
        // under another name.
        QStringList texts;
        CModalSteps steps({answer(QStringLiteral("OK"), &texts), answer(QStringLiteral("Close"), &texts)},
                          CModalSteps::OWN_WINDOWS);
        pressCtrlQ();
        QVERIFY(!window->isVisible());
        QStringList titles;
        for (const QString& text : qAsConst(texts))
            titles << text.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(titles, saved ? QStringList() : QStringList(QStringLiteral("Close Simulation")));
        QStringList backups;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.disp")}, QDir::Files))
            if (written.value(name) != readAll(QDir(folder).filePath(name)))
                backups << name;
        QCOMPARE(backups.size(), 1);
        const QJsonObject backup = QJsonDocument::fromJson(readAll(QDir(folder).filePath(backups.first()))).object();
        QVERIFY(backup.contains(QStringLiteral("viewer")) && backup.contains(QStringLiteral("viewportDisp")));
        QCOMPARE(QDir(saved ? data.path() : cases.path()).entryList(QStringList(QStringLiteral("*.disp")), QDir::Files),
                 QStringList());
    }
};

} // namespace tst_gl_failedsaves

using tst_gl_failedsaves::TestGlFailedSaves;

QTEST_MAIN(TestGlFailedSaves)
#include "tst_gl_failedsaves.moc"
