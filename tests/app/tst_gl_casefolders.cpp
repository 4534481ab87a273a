// Case folders copied, renamed and moved, opened in the real main window
// under Xvfb: a Plot3D case (the bundled sample, written by the project's
// tool), a Nubra case on a Plot3D grid, a Selka case on a CGNS grid and a
// folder of CGNS results analysed with the CGNS module. Each opens from its
// new place with its data files read there (a copy reads its own, not the
// original's), draws the picture of the original (reference image per kind)
// and writes its display backup there. The backups offered are those
// written for the same data files, newest first; another data set's are
// left out. A case whose grid file is missing names it at open, Save and
// Save As over it ask first and No leaves the file byte for byte; the folder
// located at the open loads the case whole; so too when the case was open
// before in the same run, and a grid file replaced by one of another layout
// is read as the new file. Leftovers of killed saves beside a case go at the
// next open and save.
#include "app/mainwindow.h"
#include "core/preferences.h"
#include "app/startup.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "dialogs/documentgui.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/filebrowser.h"
#include "dialogs/issuesdialog.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "simulation/camera.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/menuaction.h"
#include "support/modalsteps.h"
#include "support/runfolders.h"
#include "support/unscase.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"

#include <QDataStream>
#include "views/opengldrawer.h"

#include <QCommandLinkButton>
#include <QDirIterator>
#include <QDockWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtEndian>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace tst_gl_casefolders {

enum CaseKind_e { PLOT3D_CASE, NUBRA_CASE, SELKA_CASE, CGNS_FOLDER };
enum Change_e { COPIED, RENAMED, MOVED };

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// cp -r: the files and folders under from, written afresh under to.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

QStringList backupsIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*~analyze*.disp")}, QDir::Files);
    names.sort();
    return names;
}

bool under(const QString& path, const QString& folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// A Fortran unformatted multi-block grid (block count, block sizes, then one
// record of doubles per block) written again big-endian: the same grid and
// size, another layout.
bool rewriteBigEndian(const QString& path)
{
    const QByteArray little = readAll(path);
    QByteArray big(little.size(), '\0');
    int at = 0;
    for (int record = 0; at + 4 <= little.size(); ++record) {
        const quint32 size = qFromLittleEndian<quint32>(little.constData() + at);
        const int width = record < 2 ? 4 : 8;
        if (size % width != 0 || at + 8 + qint64(size) > little.size())
            return false;
        qToBigEndian(size, big.data() + at);
        for (quint32 n = 0; n < size; n += width) {
            const char* from = little.constData() + at + 4 + n;
            char* to = big.data() + at + 4 + n;
            if (width == 4)
                qToBigEndian(qFromLittleEndian<quint32>(from), to);
            else
                qToBigEndian(qFromLittleEndian<quint64>(from), to);
        }
        qToBigEndian(size, big.data() + at + 4 + size);
        at += 8 + int(size);
    }
    QFile file(path);
    return at == little.size() && file.open(QIODevice::WriteOnly) && file.write(big) == big.size();
}

class TestGlCaseFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_root;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    // Any window that waits for the user: its title and text kept, then
    // closed, so that a question nobody expected fails the test instead of
    // holding it up.
    QTimer m_modalWatch;
    QStringList m_modals;

    qint64 view() const { return m_window->getActiveViewId(); }
    QString root(const QString& name) const { return m_root.filePath(name); }

    // The bundled sample case written into the folder by the project's tool.
    bool writeSample(const QString& folder)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), folder});
        if (!script.waitForFinished(60000) || script.exitCode() != 0)
            return false;
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {folder});
        return tool.waitForFinished(120000) && tool.exitCode() == 0;
    }

    // A case saved through its module into the folder, from data files
    // written there; the file to open (the folder itself for CGNS results).
    QString writeCase(CaseKind_e kind, const QString& folder)
    {
        QDir().mkpath(folder);
        if (kind == PLOT3D_CASE)
            return writeSample(folder) ? folder + QStringLiteral("/sample.orvel") : QString();
        if (kind == CGNS_FOLDER)
            return runfolders::writeResult(folder, QStringLiteral("wing"), QString(), 1, 1.0, runfolders::TYPED,
                                           {QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall")},
                                           3)
                           .isEmpty()
                       ? QString()
                       : folder;
        CModuleInterface* module = ModuleManager()->getModule(kind == NUBRA_CASE ? MODULE_NUBRA : MODULE_SELKA);
        const qint64 id = module->startNewSimulation();
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (!simulation)
            return QString();
        QString file;
        if (kind == NUBRA_CASE) {
            const QString grid = folder + QStringLiteral("/wing.x");
            const QVector<IVector3D> blocks{IVector3D(6, 5, 4), IVector3D(4, 4, 4), IVector3D(5, 3, 3)};
            if (!nubracase::writeGrid(grid, blocks, nubracase::boxNodes))
                return QString();
            auto* nubra = dynamic_cast<CNubraSimulation*>(simulation);
            for (int b = 0; b < blocks.size(); ++b)
                nubracase::zoneOnBlock(nubra, QStringLiteral("Zone %1").arg(b + 1), grid, b, blocks.at(b));
            nubra->createSelectable(-1, -1);
            file = folder + QStringLiteral("/wing.orvel");
        } else {
            const QString grid = unscase::writeCube(folder, QStringLiteral("cube.cgns"), 3, 0.0);
            if (grid.isEmpty() || !dynamic_cast<CUnstructuredSimulation*>(simulation)->importCgnsFile(grid))
                return QString();
            file = folder + QStringLiteral("/cube.orvel");
        }
        // The view, without the docks the case opened, fitted to the drawn
        // items; the case keeps its camera.
        hideDocks();
        lookObliquely();
        m_window->zoomViewToFit(view());
        QTest::qWait(200);
        const bool saved = module->startSaveSimulation(file, id);
        SimulationManager()->removeSimulation(id, view());
        return saved ? file : QString();
    }

    // The view looking down obliquely at a pivot in the origin, as the
    // cases were saved and the results are analysed: fitting keeps both.
    void lookObliquely()
    {
        COglViewer* viewer = m_window->getOglViewerList().value(0);
        if (!viewer)
            return;
        SCamera camera;
        camera.viewMatrix.rotate(-60, 1, 0, 0);
        camera.viewMatrix.rotate(-30, 0, 0, 1);
        camera.viewSize = QSizeF(2.0, 2.0);
        camera.rect = QRect(QPoint(0, 0), viewer->m_pOglDrawer->size());
        m_window->setViewCamera(view(), camera, DVector3D(0.0, 0.0, 0.0));
    }

    // The case opened as a user opens it (the CGNS folder analysed).
    ISimulation* open(CaseKind_e kind, const QString& path)
    {
        hideDocks();
        lookObliquely();
        if (kind == CGNS_FOLDER) {
            CFileBrowser::setAnswerer([path](const QString&, const QString&) { return path; });
            visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"})->trigger();
            CFileBrowser::setAnswerer(nullptr);
        } else {
            m_window->SlotOpenSimulation(path);
        }
        QTest::qWait(300);
        return m_window->getActiveSimulation(view());
    }

    // File > Open... answered with the case file.
    ISimulation* openFromMenu(const QString& path)
    {
        hideDocks();
        lookObliquely();
        CFileBrowser::setAnswerer([path](const QString& caption, const QString&) {
            return caption == QLatin1String("Open Simulation") ? path : QString();
        });
        visibleMenuAction(m_window.get(), {"File", "Open..."})->trigger();
        CFileBrowser::setAnswerer(nullptr);
        QTest::qWait(300);
        return m_window->getActiveSimulation(view());
    }

    // The active case's tab closed as the user closes it, answering Close
    // should it ask.
    void closeTab()
    {
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        ISimulation* active = m_window->getActiveSimulation(view());
        if (!tabs || !active)
            return;
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(active->getId()));
        m_gui.m_closeAnswers.clear();
        QTest::qWait(100);
    }

    void hideDocks()
    {
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            dock->hide();
        QTest::qWait(200);
    }

    // The view alone, redrawn, the docks the case opened closed.
    QImage viewImage()
    {
        hideDocks();
        COglViewer* viewer = m_window->getOglViewerList().value(0);
        if (!viewer)
            return QImage();
        viewer->m_pOglDrawer->Redraw(false);
        QTest::qWait(400);
        return viewer->m_pOglDrawer->grabFramebuffer();
    }

    // Where the picture differs from the view's background on its border
    // (a few of the pixels); empty when nothing drawn touches it, and when
    // nothing is drawn at all, "nothing drawn".
    static QString drawnOnTheBorder(const QImage& picture)
    {
        QImage background(picture.size(), QImage::Format_RGB32);
        {
            QPainter painter(&background);
            painter.fillRect(background.rect(), Preferences()->m_backgroundBrush);
        }
        const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
        int drawn = 0;
        QStringList onBorder;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y), q = background.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) < 60)
                    continue;
                ++drawn;
                if ((x == 0 || y == 0 || x == shown.width() - 1 || y == shown.height() - 1) && onBorder.size() < 5)
                    onBorder << QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        if (drawn < 100)
            return QStringLiteral("nothing drawn");
        return onBorder.isEmpty() ? QString() : QStringLiteral("drawn on the border at ") + onBorder.join(' ');
    }

    // The case's grid files as registered for its items.
    QStringList registeredGridFiles(ISimulation* simulation)
    {
        QStringList files;
        for (CItem* item : simulation->getItemList(0)) {
            IGrid* grid = GridManager()->getGrid(simulation->getId(), item->getItemId(), -1, -1.0);
            files << (grid ? grid->getFileName() : QStringLiteral("no grid for %1").arg(item->getName(0)));
            if (grid)
                grid->Dispose();
        }
        return files;
    }

    // A Plot3D backup written for other data files.
    static bool writeForeignBackup(const QString& path)
    {
        const QJsonObject overrides{{"dataFiles.gridFile", "/elsewhere/other.x"}, {"dataFiles.qFile", ""}};
        const QJsonObject root{{"userCustomSettings", overrides}, {"version", 1.0}, {"viewer", QJsonObject()},
                               {"viewportDisp", QJsonObject()}};
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(root).toJson()) > 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_root.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        CStartup::installServices();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        connect(&m_modalWatch, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A task's busy window (a CGNS file's check that outlasts its
            // delay on a loaded machine) ends with its task: closing it
            // would cancel the import.
            if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal))
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            m_modals << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : modal->objectName());
            modal->close();
        });
        m_modalWatch.start(50);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1000, 720);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void cleanup()
    {
        for (qint64 id : SimulationManager()->getSimulationIdList())
            SimulationManager()->removeSimulation(id, view());
        m_gui.m_messages.clear();
        m_gui.m_asked.clear();
        m_gui.m_offeredFiles.clear();
        m_gui.m_locatedFolders.clear();
        const QStringList modals = m_modals;
        m_modals.clear();
        QCOMPARE(modals.join(QStringLiteral(" // ")), QString());
    }

    void folderChanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("items");
        const struct {
            CaseKind_e kind;
            const char* name;
            int items;
        } kinds[] = {{PLOT3D_CASE, "plot3d", 4}, {NUBRA_CASE, "nubra", 3}, {SELKA_CASE, "selka", 1},
                     {CGNS_FOLDER, "cgns", 1}};
        for (const auto& k : kinds) {
            QTest::newRow(qPrintable(QStringLiteral("%1 copied").arg(k.name))) << int(k.kind) << int(COPIED)
                                                                                << k.name << k.items;
            QTest::newRow(qPrintable(QStringLiteral("%1 renamed").arg(k.name))) << int(k.kind) << int(RENAMED)
                                                                                 << k.name << k.items;
            QTest::newRow(qPrintable(QStringLiteral("%1 moved").arg(k.name))) << int(k.kind) << int(MOVED)
                                                                               << k.name << k.items;
        }
    }

    // The case written into a folder, the folder copied (the original
    // kept), renamed or moved under another folder, the case opened from
    // the new place.
    void folderChanged()
    {
        QFETCH(int, kind);
        QFETCH(int, change);
        QFETCH(QString, name);
        QFETCH(int, items);
        const QString base = root(QStringLiteral("%1-%2").arg(name).arg(change));
        const QString original = base + QStringLiteral("/case");
        const QString written = writeCase(CaseKind_e(kind), original);
        QVERIFY2(!written.isEmpty(), "the case was not written");
        QString folder = base + QStringLiteral("/other place/case");
        if (change == COPIED) {
            QVERIFY(copyFolder(original, folder));
        } else if (change == RENAMED) {
            folder = base + QStringLiteral("/renamed case");
            QVERIFY(QDir().rename(original, folder));
        } else {
            QVERIFY(QDir().mkpath(base + QStringLiteral("/other place")));
            QVERIFY(QDir().rename(original, folder));
        }
        const QByteArray originalCase = change == COPIED && kind != CGNS_FOLDER ? readAll(written) : QByteArray();
        const QStringList originalBackups = change == COPIED ? backupsIn(original) : QStringList();

        ISimulation* simulation = open(CaseKind_e(kind), folder + written.mid(original.size()));
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(simulation->getItemList(0).size(), items);
        const QStringList files = simulation->getDataFileList();
        QVERIFY(!files.isEmpty());
        for (const QString& file : files)
            QVERIFY2(under(file, folder), qPrintable(file));
        for (const QString& file : registeredGridFiles(simulation))
            QVERIFY2(under(file, folder), qPrintable(file));
        // The tab's tip names the new place too, and so does the next save:
        // none of the case's fields keeps the old folder.
        const QString tip = simulation->getToolTip();
        if (QDir::isAbsolutePath(tip))
            QVERIFY2(QDir::cleanPath(tip) == QDir::cleanPath(folder) || under(tip, folder), qPrintable(tip));
        if (kind != CGNS_FOLDER) {
            const QString saved = folder + QStringLiteral("/resaved.orvel");
            CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
            QVERIFY(module && module->startSaveSimulation(saved, simulation->getId()));
            CSimulationFile::SContents contents;
            QVERIFY(CSimulationFile::readFile(saved, contents));
            QByteArray oldPlace;
            {
                QDataStream stream(&oldPlace, QIODevice::WriteOnly);
                stream << QDir::cleanPath(original);
            }
            // The path's characters, without the stream's length in front.
            QVERIFY2(!contents.simulationBytes.contains(oldPlace.mid(4)), qPrintable(original));
            QVERIFY(QFile::remove(saved));
        }
        const QString mismatch =
            checkWidgetImage(viewImage(), QStringLiteral("app"), QStringLiteral("case_folder_") + name, 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Every case writes its backup beside itself, a Nubra case being
        // edited too.
        const QStringList before = backupsIn(folder);
        SimulationManager()->removeSimulation(simulation->getId(), view());
        QCOMPARE(backupsIn(folder).size(), before.size() + 1);
        if (change == COPIED) {
            QCOMPARE(backupsIn(original), originalBackups);
            if (kind != CGNS_FOLDER)
                QCOMPARE(readAll(written), originalCase);
        }
    }

    // Backups beside a copied case: the copied one and the copy's own
    // offered, newest first, and a display file that names no data files;
    // a backup of another data set in the folder is left out.
    void backupsOfTheSameData()
    {
        const QString original = root(QStringLiteral("backups/case"));
        const QString written = writeCase(PLOT3D_CASE, original);
        QVERIFY(!written.isEmpty());
        ISimulation* simulation = open(PLOT3D_CASE, written);
        QVERIFY(simulation);
        SimulationManager()->removeSimulation(simulation->getId(), view());
        const QStringList first = backupsIn(original);
        QCOMPARE(first.size(), 1);
        const QString copy = root(QStringLiteral("backups/copy"));
        QVERIFY(copyFolder(original, copy));
        QVERIFY(writeForeignBackup(copy + QStringLiteral("/other~analyze.disp")));
        const QString exported = copy + QStringLiteral("/exported~display.disp");
        QVERIFY(CDisplayStateFile::writeFile(
            exported, readAll(copy + QLatin1Char('/') + first.first()).replace("dataFiles.", "unknownFiles.")));

        simulation = open(PLOT3D_CASE, copy + QStringLiteral("/sample.orvel"));
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_offeredFiles, (QStringList{exported, copy + QLatin1Char('/') + first.first()}));
        // A second later the next backup has a later name.
        QTest::qWait(1100);
        SimulationManager()->removeSimulation(simulation->getId(), view());
        QStringList now = backupsIn(copy);
        now.removeAll(first.first());
        now.removeAll(QStringLiteral("other~analyze.disp"));
        QCOMPARE(now.size(), 1);

        simulation = open(PLOT3D_CASE, copy + QStringLiteral("/sample.orvel"));
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_offeredFiles,
                 (QStringList{exported, copy + QLatin1Char('/') + now.first(), copy + QLatin1Char('/') + first.first()}));
    }

    // A case closed while its grid file was missing backs up a display of no
    // blocks; with the grid back, the program's own chooser lists both
    // backups newest first and preselects the one of the same data. In one
    // second a case's backup replaces its own and one of the same data that
    // another run left; another case's, and one of other data, are kept.
    void backupsOfTheGridlessCase()
    {
        const QString folder = root(QStringLiteral("gridless-backup/case"));
        const QString written = writeCase(PLOT3D_CASE, folder);
        QVERIFY(!written.isEmpty());
        const auto backupAs = [&](const QString& name) {
            const QStringList before = backupsIn(folder);
            SimulationManager()->removeSimulation(m_window->getActiveSimulation(view())->getId(), view());
            QStringList now = backupsIn(folder);
            for (const QString& old : before)
                now.removeAll(old);
            return now.size() == 1 && QFile::rename(QDir(folder).filePath(now.first()), QDir(folder).filePath(name));
        };
        const QString whole = QStringLiteral("2030-01-01~10:00:00~analyze.disp");
        const QString gridless = QStringLiteral("2030-01-01~10:00:05~analyze.disp");
        // The gridless backup first (the grid not read before in this run),
        // named as the later one.
        const QString grid = folder + QStringLiteral("/sample.x");
        QVERIFY(QFile::rename(grid, grid + QStringLiteral(".away")));
        QCOMPARE(open(PLOT3D_CASE, written)->getItemList(0).size(), 0);
        m_gui.m_messages.clear();
        QVERIFY(backupAs(gridless));
        QVERIFY(QFile::rename(grid + QStringLiteral(".away"), grid));
        QCOMPARE(open(PLOT3D_CASE, written)->getItemList(0).size(), 4);
        QVERIFY(backupAs(whole));

        // The program's chooser, answered with OK over what it preselected.
        m_modalWatch.stop();
        CDocumentGui boxes(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(&boxes);
        QStringList rows;
        QString preselected;
        QImage chooser;
        QImage behind;
        CModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<CListDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            for (int row = 0; row < dialog->m_pTable->rowCount(); ++row)
                rows << dialog->m_pTable->item(row, 0)->text();
            const QModelIndexList selected = dialog->m_pTable->selectionModel()->selectedRows();
            if (selected.size() == 1)
                preselected = dialog->m_pTable->item(selected.first().row(), 0)->text();
            chooser = settledGrab(dialog);
            // The picture behind it: the case as it is drawn before the
            // answer, the triad off.
            COglViewer* viewer = m_window->getOglViewerList().value(0);
            const bool axes = Preferences()->m_bShowAxes;
            Preferences()->m_bShowAxes = false;
            if (viewer) {
                viewer->m_pOglDrawer->Redraw(false);
                behind = viewer->m_pOglDrawer->grabFramebuffer();
            }
            Preferences()->m_bShowAxes = axes;
            dialog->m_pOKB->click();
        });
        ISimulation* simulation = open(PLOT3D_CASE, written);
        IDocumentGui::install(&m_gui);
        m_modalWatch.start(50);
        QVERIFY(answer.m_answered);
        QCOMPARE(rows, (QStringList{gridless, whole}));
        QCOMPARE(preselected, whole);
        QString mismatch = checkWidgetImage(chooser, QStringLiteral("app"), QStringLiteral("display_chooser_same_data"),
                                            24, 200);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Behind the chooser the case is drawn whole inside the view, not
        // running over its edges until the answer.
        const QString edge = drawnOnTheBorder(behind);
        QVERIFY2(edge.isEmpty(), qPrintable(edge));
        mismatch = checkWidgetImage(behind, QStringLiteral("app"), QStringLiteral("display_chooser_behind"), 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(simulation->getItemList(0).size(), 4);
        QCOMPARE(simulation->getDisplayFilePath(), QDir(folder).filePath(whole));
        mismatch = checkWidgetImage(viewImage(), QStringLiteral("app"), QStringLiteral("case_folder_plot3d"), 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // A copy of the case beside it, on the same data files.
        const QString copyFile = folder + QStringLiteral("/copy.orvel");
        QVERIFY(QFile::copy(written, copyFile));
        ISimulation* copy = open(PLOT3D_CASE, copyFile);
        QVERIFY(copy && copy != simulation);
        const auto backupAt = [&](ISimulation* of, int second) {
            const QDateTime time(QDate(2030, 1, 2), QTime(10, 0, second));
            return CDisplayStateFile::backupSimulationInFolder(of, view(), folder, time);
        };
        const auto namesAt = [&](int second) {
            return QDir(folder).entryList({QStringLiteral("2030-01-02~10:00:%1~*").arg(second, 2, 10, QChar('0'))},
                                          QDir::Files, QDir::Name);
        };
        QVERIFY(backupAt(simulation, 0) && backupAt(simulation, 0) && backupAt(copy, 0) && backupAt(simulation, 0));
        QCOMPARE(namesAt(0), (QStringList{"2030-01-02~10:00:00~analyze.disp", "2030-01-02~10:00:00~analyze~002.disp"}));
        QCOMPARE(copy->getBackupFilePath(), folder + QStringLiteral("/2030-01-02~10:00:00~analyze~002.disp"));
        // Left by another run: the case's own backup, then the gridless one.
        QVERIFY(QFile::copy(QDir(folder).filePath(whole), folder + QStringLiteral("/2030-01-02~10:00:01~analyze.disp")));
        QVERIFY(QFile::copy(QDir(folder).filePath(gridless),
                            folder + QStringLiteral("/2030-01-02~10:00:02~analyze.disp")));
        QVERIFY(backupAt(simulation, 1));
        QCOMPARE(namesAt(1), QStringList{"2030-01-02~10:00:01~analyze.disp"});
        QCOMPARE(readAll(simulation->getBackupFilePath()), readAll(folder + "/2030-01-02~10:00:00~analyze.disp"));
        QVERIFY(backupAt(simulation, 2));
        QCOMPARE(namesAt(2), (QStringList{"2030-01-02~10:00:02~analyze.disp", "2030-01-02~10:00:02~analyze~002.disp"}));
        QCOMPARE(readAll(folder + QStringLiteral("/2030-01-02~10:00:02~analyze.disp")),
                 readAll(QDir(folder).filePath(gridless)));
    }

    // The grid file gone: the open names it, Save and Save As over the file
    // ask and No keeps the file; the folder located loads the case whole.
    void missingGridFile()
    {
        const QString folder = root(QStringLiteral("missing/case"));
        const QString written = writeCase(PLOT3D_CASE, folder);
        QVERIFY(!written.isEmpty());
        const QString found = root(QStringLiteral("missing/found"));
        QVERIFY(QDir().mkpath(found));
        QVERIFY(QFile::rename(folder + QStringLiteral("/sample.x"), found + QStringLiteral("/sample.x")));
        const QByteArray bytes = readAll(written);

        ISimulation* simulation = open(PLOT3D_CASE, written);
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_messages, QStringList{"Open Simulation: 4 items of sample.orvel could not be loaded:\n"
                                               + folder + "/sample.x: not found"});
        QCOMPARE(m_gui.m_locateStarts.last(), folder);
        QCOMPARE(simulation->getItemList(0).size(), 0);

        const QString question = QStringLiteral("ask:Save Simulation: 4 items of sample.orvel could not be loaded; "
                                                "saving now removes them from the file. Save anyway?");
        m_gui.m_askAnswer = false;
        QAction* save = visibleMenuAction(m_window.get(), {"File", "Save"});
        QVERIFY(save && save->isEnabled());
        save->trigger();
        QCOMPARE(m_gui.m_asked, QStringList{question});
        QCOMPARE(readAll(written), bytes);
        CFileBrowser::setAnswerer([written](const QString&, const QString&) { return written; });
        visibleMenuAction(m_window.get(), {"File", "Save As..."})->trigger();
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(m_gui.m_asked, (QStringList{question, question}));
        QCOMPARE(readAll(written), bytes);
        SimulationManager()->removeSimulation(simulation->getId(), view());

        m_gui.m_messages.clear();
        m_gui.m_locatedFolders = QStringList{found};
        simulation = open(PLOT3D_CASE, written);
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_messages.size(), 1);
        QCOMPARE(simulation->getItemList(0).size(), 4);
        QCOMPARE(simulation->getLoadProblems().size(), 0);
        for (const QString& file : registeredGridFiles(simulation))
            QCOMPARE(file, found + QStringLiteral("/sample.x"));
    }

    void reopenedWithoutItsGrid_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("items");
        // The issues dialog's headline (%1: where the file was looked for),
        // empty for a case without that dialog.
        QTest::addColumn<QString>("headline");
        QTest::newRow("plot3d") << int(PLOT3D_CASE) << "plot3d" << "sample.x" << 4 << QString();
        QTest::newRow("nubra") << int(NUBRA_CASE) << "nubra" << "wing.x" << 3 << "%1 was not found. 3 items effected.";
        QTest::newRow("selka") << int(SELKA_CASE) << "selka" << "cube.cgns" << 1 << "cube grid was not found";
    }

    // A case opened with File > Open... and closed, its grid file then moved
    // to another folder, opened again in the same run: the program's boxes
    // name what is missing as for a case never opened before (Nubra's and
    // Selka's issues dialog first, its items given up there), and nothing of
    // the file read before is shown or registered. Located at the next open
    // (Locate Folder... with the folder that holds it), the case loads whole
    // from there.
    void reopenedWithoutItsGrid()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, grid);
        QFETCH(int, items);
        QFETCH(QString, headline);
        const QString folder = root(QStringLiteral("reopen-%1/case").arg(name));
        const QString written = writeCase(CaseKind_e(kind), folder);
        QVERIFY2(!written.isEmpty(), "the case was not written");
        ISimulation* simulation = openFromMenu(written);
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemList(0).size(), items);
        closeTab();
        QVERIFY(!m_window->getActiveSimulation(view()));
        const QString found = root(QStringLiteral("reopen-%1/found").arg(name));
        QVERIFY(QDir().mkpath(found));
        QVERIFY(QFile::rename(QDir(folder).filePath(grid), QDir(found).filePath(grid)));
        QCOMPARE(m_gui.m_messages, QStringList());

        // File > Open... with the program's own boxes and dialogs, the issues
        // dialog's items given up and the box answered with the button; what
        // they said.
        const auto reopen = [&](const QString& button) {
            m_modalWatch.stop();
            CDocumentGui boxes(CDocumentGui::AUDIENCE_ALWAYS);
            IDocumentGui::install(&boxes);
            QStringList texts;
            QVector<std::function<bool(QWidget*)>> steps{pressBoxButton(button, &texts)};
            if (!headline.isEmpty())
                steps.prepend([&texts](QWidget* window) {
                    auto* dialog = qobject_cast<CIssuesDialog*>(window);
                    if (!dialog)
                        return false;
                    texts << dialog->windowTitle() + QStringLiteral(": ") + dialog->m_pHeadlineT->text();
                    dialog->m_pDiscardB->click();
                    return true;
                });
            CFileBrowser::setAnswerer([found, written](const QString& caption, const QString&) {
                return caption == QLatin1String("Open Simulation") ? written : found;
            });
            {
                CModalSteps answers(steps, CModalSteps::OWN_WINDOWS);
                visibleMenuAction(m_window.get(), {"File", "Open..."})->trigger();
                QTest::qWait(300);
            }
            CFileBrowser::setAnswerer(nullptr);
            IDocumentGui::install(&m_gui);
            m_modalWatch.start(50);
            return texts;
        };
        QStringList said{QStringLiteral("Open Simulation: %1 items of %2 could not be loaded:\n%3: not found")
                             .arg(items)
                             .arg(QFileInfo(written).fileName(), QDir(folder).filePath(grid))};
        if (!headline.isEmpty())
            said.prepend(QStringLiteral("Grid Not Found: ")
                         + QString(headline).replace(QLatin1String("%1"), QDir(folder).filePath(grid)));

        QCOMPARE(reopen(QStringLiteral("Close")), said);
        simulation = m_window->getActiveSimulation(view());
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemList(0).size(), 0);
        QCOMPARE(registeredGridFiles(simulation), QStringList());
        QCOMPARE(simulation->getLostItemCount(), qint64(items));
        closeTab();

        QCOMPARE(reopen(QStringLiteral("Locate Folder...")), said);
        simulation = m_window->getActiveSimulation(view());
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemList(0).size(), items);
        QCOMPARE(simulation->getLoadProblems().size(), 0);
        for (const QString& file : registeredGridFiles(simulation))
            QCOMPARE(file, QDir(found).filePath(grid));
    }

    // The grid file of a case opened before in the run replaced by the same
    // grid in another layout of the same size (big-endian): the next open
    // reads the new file as it is, the picture unchanged.
    void reopenedWithItsGridReplaced()
    {
        const QString folder = root(QStringLiteral("reopen-replaced/case"));
        const QString written = writeCase(PLOT3D_CASE, folder);
        QVERIFY(!written.isEmpty());
        ISimulation* simulation = openFromMenu(written);
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemList(0).size(), 4);
        QString mismatch =
            checkWidgetImage(viewImage(), QStringLiteral("app"), QStringLiteral("case_folder_plot3d"), 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        closeTab();
        const QString grid = folder + QStringLiteral("/sample.x");
        const qint64 size = QFileInfo(grid).size();
        QVERIFY(rewriteBigEndian(grid));
        QCOMPARE(QFileInfo(grid).size(), size);

        simulation = openFromMenu(written);
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(simulation->getItemList(0).size(), 4);
        mismatch = checkWidgetImage(viewImage(), QStringLiteral("app"), QStringLiteral("case_folder_plot3d"), 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A copied case whose own grid file was deleted: the open names the
    // file missing beside the copy and reads nothing of the original's
    // folder (its grid, nor its boundary file through that grid), although
    // the copy's Q and function files are there.
    void copyWithoutItsGridFile()
    {
        const QString original = root(QStringLiteral("gridless/A"));
        const QString written = writeCase(PLOT3D_CASE, original);
        QVERIFY(!written.isEmpty());
        const QString copy = root(QStringLiteral("gridless/E"));
        QVERIFY(copyFolder(original, copy));
        QVERIFY(QFile::remove(copy + QStringLiteral("/sample.x")));
        for (const char* name : {"sample.q", "sample.f", "sample.fvbnd"})
            QVERIFY(QFileInfo::exists(copy + QLatin1Char('/') + QLatin1String(name)));

        ISimulation* simulation = open(PLOT3D_CASE, copy + QStringLiteral("/sample.orvel"));
        QVERIFY(simulation);
        QCOMPARE(m_gui.m_messages, QStringList{"Open Simulation: 4 items of sample.orvel could not be loaded:\n"
                                               + copy + "/sample.x: not found"});
        QCOMPARE(simulation->getItemList(0).size(), 0);
        for (const QString& file : simulation->getDataFileList())
            QVERIFY2(!under(file, original), qPrintable(file));
        QCOMPARE(registeredGridFiles(simulation), QStringList());
        // The view stays empty: nothing of the original is drawn.
        const QString mismatch =
            checkWidgetImage(viewImage(), QStringLiteral("app"), QStringLiteral("case_folder_copy_without_grid"), 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // What a save killed between writing and renaming left beside the case
    // goes at the next open and save; other files stay, the copies the user
    // made of the case among them.
    void leftoversRemoved()
    {
        const QString folder = root(QStringLiteral("leftovers/case"));
        const QString written = writeCase(PLOT3D_CASE, folder);
        QVERIFY(!written.isEmpty());
        const QStringList kept{"sample.orvel.Ab12C.part",  "sample.orvel.Ab12Cd.part~", "other.orvel.Xy34Zw.part",
                               "sample.orvel.bak",         "sample.orvel.backup",       "sample.orvel.BACKUP",
                               "sample.orvel.old123",      "sample.orvel.Ab12Cd",       "sample.orvel.Ab12Cd.part",
                               "sample.orvel.backup.part", ".other.orvel.orvel~ab12cd34ef.part",
                               ".sample.orvel.orvel~AB12CD34EF.part"};
        for (const QString& name :
             kept + QStringList{".sample.orvel.orvel~ab12cd34ef.part", ".sample.orvel.orvel~x9y8z7w6v5.part"})
            QVERIFY(CDisplayStateFile::writeFile(QDir(folder).filePath(name), "partial"));
        ISimulation* simulation = open(PLOT3D_CASE, written);
        QVERIFY(simulation);
        QStringList left = QDir(folder).entryList({"*.orvel*"}, QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = kept + QStringList{"sample.orvel"};
        expected.sort();
        QCOMPARE(left, expected);

        QVERIFY(CDisplayStateFile::writeFile(QDir(folder).filePath(".sample.orvel.orvel~qw12er34ty.part"), "partial"));
        visibleMenuAction(m_window.get(), {"File", "Save"})->trigger();
        left = QDir(folder).entryList({"*.orvel*"}, QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, expected);
        QCOMPARE(m_gui.m_asked, QStringList());
    }
};

} // namespace tst_gl_casefolders

using tst_gl_casefolders::TestGlCaseFolders;

QTEST_MAIN(TestGlCaseFolders)
#include "tst_gl_casefolders.moc"
