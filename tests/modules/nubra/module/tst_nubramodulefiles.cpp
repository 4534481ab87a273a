// The Nubra module's simulation files and batch commands: a case saved,
// opened at both levels and saved again; files of other modules and cut
// files refused before a document exists; a failed commit keeping the old
// file; items imported under a matrix in one undo step; run directories
// analysed and refreshed; the batch commands run in this process (their
// standard output caught) and a few through the real program.
#include "modules/nubra/items/body.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "core/transform.h"
#include "dialogs/filebrowser.h"
#include "io/dataservices.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/viewmainwindow.h"
#include "simulation/widgetmanager.h"
#include "support/zoneblocks.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace tst_nubramodulefiles {

using namespace zoneblocks;

namespace {

CNubraModule* nubra()
{
    return dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
}

CNubraSimulation* nubraCase(qint64 id)
{
    return dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(id));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

SCamera someCamera()
{
    SCamera camera;
    camera.viewCenter = QPointF(0.25, -1.5);
    camera.viewSize = QSizeF(3.0, 2.0);
    camera.viewMatrix.translate(1.0, 2.0, 3.0);
    return camera;
}

// A stand-in main window registered for the length of a scope.
struct SWindow
{
    CViewMainWindow window;
    SWindow() { WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW); }
    ~SWindow() { WidgetManager()->removeWidget(&window); }
    SWindow(const SWindow&) = delete;
    SWindow& operator=(const SWindow&) = delete;
};

// A stand-in main window whose active view shows an active simulation.
class CActiveWindow : public CViewMainWindow
{
public:
    qint64 getActiveSimulationId(qint64) const override { return m_activeSimulationId; }
    qint64 m_activeSimulationId = -1;
};

// Answers the next pop-up menu from a timer: the entry named answer is
// chosen, an empty answer closes the menu unchosen. The entries seen are kept.
class CMenuAnswer : public QObject
{
public:
    explicit CMenuAnswer(QString answer) : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            m_timer.stop();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                m_seen << action->text();
                if (!m_answer.isEmpty() && action->text() == m_answer)
                    chosen = action;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        m_timer.start(5);
    }
    QStringList m_seen;

private:
    QString m_answer;
    QTimer m_timer;
};

// The case's time levels by their codes.
QStringList timeCodes(CNubraSimulation* simulation)
{
    QStringList codes;
    for (qint64 i = 0; i < simulation->getTimeCodeCount(); ++i)
        codes << QString::number(simulation->TimeIndexToTimeCode(double(i + 1)));
    return codes;
}

// The command's exit code with what it wrote to the standard output.
struct SBatch
{
    int code = -1;
    QByteArray out;
};

SBatch runBatch(const QStringList& arguments, const QString& folder)
{
    QVector<QByteArray> texts{QByteArray("orvel")};
    for (const QString& a : arguments)
        texts << a.toUtf8();
    QVector<char*> argv;
    for (QByteArray& t : texts)
        argv << t.data();
    argv << nullptr;
    const QString outPath = QDir(folder).filePath(QStringLiteral("stdout.bin"));
    // The test library's own messages would go to the same stream.
    const QtMessageHandler handler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::fflush(stdout);
    const int kept = dup(1);
    const int fd = ::open(outPath.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    SBatch result;
    result.code = nubra()->startWithArguments(*qApp, int(texts.size()), argv.data());
    std::fflush(stdout);
    dup2(kept, 1);
    ::close(fd);
    ::close(kept);
    qInstallMessageHandler(handler);
    result.out = readAll(outPath);
    return result;
}

} // namespace

class TestNubraModuleFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    qint64 m_view = 500;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Two zones on the blocks of shared.x (the second moved), a body, and
    // the first zone drawn as wireframe in the view.
    // The folder of a run of one step that the generator wrote into the
    // folder, or an empty name when it failed.
    static QString writtenRun(const QTemporaryDir& runs)
    {
        const QString generator = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_global_log.py");
        const int status = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                             {generator, QStringLiteral("write"), QStringLiteral("1"), runs.path()});
        return status == 0 ? QDir(runs.filePath(QStringLiteral("case-1"))).canonicalPath() : QString();
    }
    CNubraSimulation* makeCase(qint64 view)
    {
        CNubraSimulation* simulation = registeredCase(view);
        sharedZone(simulation, m_dir.path(), 0, QStringLiteral("left"));
        CZone* right = sharedZone(simulation, m_dir.path(), 1, QStringLiteral("right"));
        DMatrix4x4 moved;
        moved(0, 3) = 0.5;
        CTransform transform;
        transform.setMatrix(moved);
        right->transformItem(transform, true);
        createItem<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("wing"));
        simulation->createSelectable(-1, -1);
        simulation->getSolver().setParameter(QStringLiteral("Flow.Alpha"), 5.0, 0.0);
        simulation->getItemList(0).first()->getMainSelectable(view)->setDisplayType(DISPLAY_WIREFRAME, false);
        return simulation;
    }

    // A saved case of makeCase; its id.
    qint64 savedCase(const QString& file)
    {
        CNubraSimulation* simulation = makeCase(++m_view);
        return nubra()->startSaveSimulation(file, simulation->getId()) ? simulation->getId() : -1;
    }

    // How the case's first zone is drawn in the view.
    static qint64 leftDisplay(CNubraSimulation* simulation, qint64 view)
    {
        CItem* zone = simulation ? simulation->getItemList(0).value(0) : nullptr;
        ISelectable* selectable = zone ? zone->getMainSelectable(view) : nullptr;
        return selectable ? qint64(selectable->getDisplayType()) : -1;
    }

    static QVector<DMatrix4x4> transforms(CNubraSimulation* simulation)
    {
        QVector<DMatrix4x4> list;
        for (CItem* zone : simulation->getItemList(0))
            list << zone->getGridTransform();
        return list;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        QVERIFY(writeBlocks(m_dir.path()));
        IDocumentGui::install(&m_gui);
    }
    void cleanupTestCase() { IDocumentGui::install(nullptr); }
    void cleanup()
    {
        CSimulationFile::setCommitSeam({});
        removeAllViews();
        m_gui.m_messages.clear();
    }

    // ---- Save and open -----------------------------------------------------

    // Saved, opened at the interactive level into the window's active view
    // and saved again: the same bytes, the same items and display, the camera
    // back on the view. Opened at the data-only level the display is
    // skipped and the camera kept, so that a save without a window writes
    // it again; opened into a named view neither reaches the view.
    void saveOpenSave()
    {
        auto shown = std::make_unique<SWindow>();
        CViewMainWindow& window = shown->window;
        const qint64 view = ++m_view;
        window.m_views.insert(view, CViewMainWindow::SView{someCamera(), DVector3D(1.0, 2.0, 3.0)});
        window.m_activeViewId = view;
        CNubraSimulation* original = makeCase(view);
        const QString first = path("first.orvel");
        QVERIFY(nubra()->startSaveSimulation(first, original->getId()));
        QCOMPARE(original->getFilePath(), first);
        QCOMPARE(original->getSavedSimulationBytes(), original->saveToByteArray());
        SimulationManager()->removeSimulation(original->getId(), view);

        // A fresh view, whose selectables are numbered as the first view's were.
        const qint64 fresh = ++m_view;
        window.m_views.insert(fresh, CViewMainWindow::SView());
        window.m_activeViewId = fresh;
        const qint64 id = nubra()->startOpenSimulation(first, -1);
        CNubraSimulation* opened = nubraCase(id);
        QVERIFY(opened);
        QCOMPARE(opened->getOpenMode(), qint64(0));
        QCOMPARE(opened->getLoadLevel(), NUBRA_LOAD_INTERACTIVE);
        QCOMPARE(opened->getItemList(0).size(), 2);
        QCOMPARE(opened->getItemList(ITEM_TYPE_BODY).size(), 1);
        // Selectables carry ids of their view, so the display is compared by what it shows.
        QCOMPARE(leftDisplay(opened, fresh), qint64(DISPLAY_WIREFRAME));
        QCOMPARE(window.m_views[fresh].camera.toByteArray(), someCamera().toByteArray());
        QCOMPARE(window.m_views[fresh].pivot, DVector3D(1.0, 2.0, 3.0));
        QCOMPARE(opened->getSavedSimulationBytes(), opened->saveToByteArray());
        const QString second = path("second.orvel");
        QVERIFY(nubra()->startSaveSimulation(second, id));
        // The display block holds the selectables' registry-wide ids; all
        // else is the same to the byte.
        CSimulationFile::SContents x, y;
        QVERIFY(CSimulationFile::readFile(first, x));
        QVERIFY(CSimulationFile::readFile(second, y));
        QCOMPARE(y.simulationBytes, x.simulationBytes);
        QCOMPARE(y.displayBytes.size(), x.displayBytes.size());
        QCOMPARE(y.cameraBytes, x.cameraBytes);
        QCOMPARE(y.pivot, x.pivot);

        // Data only: the display stays the view's default, the camera of the
        // view untouched, and the file's camera and display still go into
        // the next save.
        window.m_views[view] = CViewMainWindow::SView();
        window.m_log.clear();
        const qint64 level1 = nubra()->startOpenNubraSimulation(first, -1, NUBRA_LOAD_DATA_ONLY, QString());
        QVERIFY(level1 != -1);
        QCOMPARE(nubraCase(level1)->getLoadLevel(), NUBRA_LOAD_DATA_ONLY);
        QVERIFY(leftDisplay(nubraCase(level1), view) != qint64(DISPLAY_WIREFRAME));
        QVERIFY(window.m_log.isEmpty());
        shown.reset();
        const QString third = path("third.orvel");
        QVERIFY(nubra()->startSaveSimulation(third, level1));
        CSimulationFile::SContents a, c;
        QVERIFY(CSimulationFile::readFile(first, a));
        QVERIFY(CSimulationFile::readFile(third, c));
        QCOMPARE(c.cameraBytes, a.cameraBytes);
        QCOMPARE(c.pivot, a.pivot);
        // So does the file's display, which the view never showed.
        QVERIFY(!a.displayBytes.isEmpty());
        QCOMPARE(c.displayBytes, a.displayBytes);

        // A named view gets neither display nor camera.
        SWindow again;
        again.window.m_views.insert(view, CViewMainWindow::SView());
        again.window.m_activeViewId = view;
        const qint64 other = ++m_view;
        again.window.m_views.insert(other, CViewMainWindow::SView());
        const qint64 named = nubra()->startOpenSimulation(first, other);
        QVERIFY(named != -1);
        QVERIFY(leftDisplay(nubraCase(named), other) != qint64(DISPLAY_WIREFRAME));
        QVERIFY(again.window.m_log.isEmpty());
        QVERIFY(m_gui.m_messages.isEmpty());
    }

    // Files of other modules and missing files give their message and -1;
    // no simulation is left registered.
    void openRefusals_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("message");
        // %1 the file, %2 its head.
        const QString foreign =
            QStringLiteral("Open Simulation: The selected file is not a valid Nubra simulation\n%1 (taken for a case "
                           "file): its head names the module \"%2\"");
        QTest::newRow("PLOT3D case") << "PLOT3D" << foreign;
        QTest::newRow("Selka case") << "Selka" << foreign;
        QTest::newRow("missing file") << QString()
                                      << "Open Simulation: Failed to open the selected file\n%1 (taken for a case "
                                         "file): No such file or directory";
    }
    void openRefusals()
    {
        QFETCH(QString, head);
        QFETCH(QString, message);
        const QString file = path(QStringLiteral("other-%1.orvel").arg(head));
        QFile::remove(file);
        if (!head.isEmpty()) {
            CSimulationFile::SContents contents;
            contents.moduleName = head;
            QVERIFY(CSimulationFile::writeFile(file, contents));
        }
        const int before = SimulationManager()->getSimulationIdList().size();
        QCOMPARE(nubra()->startOpenSimulation(file, -1), qint64(-1));
        QCOMPARE(m_gui.m_messages, QStringList{head.isEmpty() ? message.arg(file) : message.arg(file, head)});
        QCOMPARE(SimulationManager()->getSimulationIdList().size(), before);
    }

    // Every proper prefix of a real file is refused before a document exists,
    // saying where it ends.
    void cutFilesRefused()
    {
        const QString file = path("whole.orvel");
        QVERIFY(savedCase(file) != -1);
        removeAllViews();
        const QByteArray bytes = readAll(file);
        const QString cut = path("cut.orvel");
        for (int length = 0; length < bytes.size(); ++length) {
            QVERIFY(writeAll(cut, bytes.left(length)));
            m_gui.m_messages.clear();
            QCOMPARE(nubra()->startOpenNubraSimulation(cut, -1, NUBRA_LOAD_DATA_ONLY, QString()), qint64(-1));
            QVERIFY2(SimulationManager()->getSimulationIdList().isEmpty(), qPrintable(QString::number(length)));
            // The empty file says just that.
            const QString reason = length == 0 ? QStringLiteral("the file is empty")
                                               : QStringLiteral("the case file ends after %1 bytes").arg(length);
            QCOMPARE(m_gui.m_messages, QStringList{QStringLiteral("Open Simulation: Failed to open the selected "
                                                                  "file\n%1 (taken for a case file): %2")
                                                       .arg(cut, reason)});
        }
    }

    // An analysed run and another module's case are not saved; a failed
    // commit keeps the old file, the case's file and saved bytes.
    void saveRefusals()
    {
        CNubraSimulation* analysed = registeredCase(++m_view);
        analysed->setOpenMode(2);
        const QString none = path("analysed.orvel");
        QVERIFY(!nubra()->startSaveSimulation(none, analysed->getId()));
        QVERIFY(!QFile::exists(none));
        QVERIFY(!nubra()->enableSaveSimulation(analysed->getId()));
        QVERIFY(nubra()->canRefreshSimulation(analysed->getId()));

        const QString file = path("kept.orvel");
        const qint64 id = savedCase(file);
        const QByteArray old = readAll(file);
        CNubraSimulation* simulation = nubraCase(id);
        const QByteArray saved = simulation->getSavedSimulationBytes();
        simulation->getSolver().setParameter(QStringLiteral("Flow.Mach"), 0.8, 0.4);
        CSimulationFile::setCommitSeam([file](const QString& p) { return p == file; });
        const QString elsewhere = path("elsewhere.orvel");
        QVERIFY(nubra()->startSaveSimulation(elsewhere, id));
        simulation->setFilePath(file);
        simulation->setSavedSimulationBytes(saved);
        QVERIFY(!nubra()->startSaveSimulation(file, id));
        QCOMPARE(readAll(file), old);
        QCOMPARE(simulation->getSavedSimulationBytes(), saved);
        QCOMPARE(m_gui.m_messages,
                 QStringList{"Save Simulation: Failed to write the selected file\n" + file
                             + ": the file was not replaced"});
    }

    // ---- Import ------------------------------------------------------------

    // The file's items come with ids above the case's own and the case's
    // settings stay; only the imported zones move, by the matrix after their
    // own transform; one undo removes all. A cut file changes nothing.
    void importUnderMatrix()
    {
        const QString file = path("import.orvel");
        QVERIFY(savedCase(file) != -1);
        CNubraSimulation* target = makeCase(++m_view);
        target->getSolver().setParameter(QStringLiteral("Flow.Alpha"), 2.0, 0.0);
        const QVector<qint64> ownIds = target->getItemIdList(-1);
        const QVector<DMatrix4x4> own = transforms(target);
        const QByteArray state = target->saveStateByteArray();
        const int undo = target->getUndoList().size();

        DMatrix4x4 shift;
        shift(1, 3) = 4.0;
        QVERIFY(nubra()->startImportSimulationFile(target->getId(), file, false, shift));
        const QVector<qint64> ids = target->getItemIdList(-1);
        QCOMPARE(ids.size(), 2 * ownIds.size());
        for (qint64 id : ids.mid(ownIds.size()))
            QVERIFY(id > *std::max_element(ownIds.begin(), ownIds.end()));
        const QVector<DMatrix4x4> now = transforms(target);
        QCOMPARE(now.mid(0, 2), own);
        DMatrix4x4 both = shift * own.at(1);
        QCOMPARE(now.at(2).toQString(), shift.toQString());
        QCOMPARE(now.at(3).toQString(), both.toQString());
        QCOMPARE(target->getSolver().getParameterDouble(QStringLiteral("Flow.Alpha"), 0.0), 2.0);
        QCOMPARE(target->getUndoList().size(), undo + 1);
        target->undoAction();
        QCOMPARE(target->getItemIdList(-1), ownIds);

        // Identity: nothing moves.
        QVERIFY(nubra()->startImportSimulationFile(target->getId(), file, false, DMatrix4x4()));
        QCOMPARE(transforms(target).mid(2), own);
        target->undoAction();

        const QByteArray bytes = readAll(file);
        const QString cut = path("import-cut.orvel");
        QVERIFY(writeAll(cut, bytes.left(bytes.size() - 9)));
        QVERIFY(!nubra()->startImportSimulationFile(target->getId(), cut, true, shift));
        QVERIFY(target->getIsSameStateByteArray(state));
        QCOMPARE(target->getUndoList().size(), undo);
        QCOMPARE(m_gui.m_messages,
                 QStringList{QStringLiteral("Import Simulation Items: Failed to open the selected file\n%1 (taken for a "
                                            "case file): the case "
                                            "file ends after %2 bytes")
                                 .arg(cut)
                                 .arg(bytes.size() - 9)});
    }

    // "Simulation..." export: P.x holds the transformed zones as VTK reads
    // them, P.orvel refers to its blocks with identity transforms, and the
    // open case keeps its grids, transforms, file and changed state. The
    // import command adds a file's items in one undo step.
    void exportAndImportCommands()
    {
        CActiveWindow window;
        const qint64 view = ++m_view;
        window.m_views.insert(view, CViewMainWindow::SView());
        window.m_activeViewId = view;
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        struct SUnregister {
            QWidget* w;
            ~SUnregister() { WidgetManager()->removeWidget(w); }
        } unregister{&window};
        CNubraSimulation* simulation = makeCase(view);
        window.m_activeSimulationId = simulation->getId();
        const QString own = path("own.orvel");
        QVERIFY(nubra()->startSaveSimulation(own, simulation->getId()));
        simulation->getSolver().setParameter(QStringLiteral("Flow.Mach"), 0.7, 0.4);
        const QByteArray saved = simulation->getSavedSimulationBytes();
        const QByteArray before = simulation->saveToByteArray();

        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath(QStringLiteral("copy"));
        CFileBrowser::setAnswerer([target](const QString& caption, const QString&) {
            return caption == QStringLiteral("Export Nubra Simulation") ? target : QString();
        });
        nubra()->SlotExportSimulation();
        QCOMPARE(simulation->getFilePath(), own);
        QCOMPARE(simulation->getSavedSimulationBytes(), saved);
        QCOMPARE(simulation->saveToByteArray(), before);

        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QStringLiteral(R"(
import sys, vtk
r = vtk.vtkMultiBlockPLOT3DReader()
r.SetXYZFileName(sys.argv[1]); r.AutoDetectFormatOn(); r.Update()
data = r.GetOutput()
for b in range(data.GetNumberOfBlocks()):
    print(' '.join('%g' % v for v in data.GetBlock(b).GetBounds()[:2]))
)"),
                   target + QStringLiteral(".x")});
        QVERIFY(vtk.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(vtk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"0 7", "7.5 14.5"}));

        const qint64 copyId = nubra()->startOpenNubraSimulation(target + QStringLiteral(".orvel"), -1,
                                                                NUBRA_LOAD_DATA_ONLY, QString());
        CNubraSimulation* copy = nubraCase(copyId);
        QVERIFY(copy);
        const QVector<CItem*> zones = copy->getItemList(0);
        QCOMPARE(zones.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(zones.at(i)->getParameterInt(QStringLiteral("Grid.FileIndex"), -1), (long long)i);
            QCOMPARE(zones.at(i)->getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()),
                     QStringLiteral("copy.x"));
            QVERIFY(zones.at(i)->getGridTransform().isIdentity());
        }

        // Import: the identity, the display too, and one undo step.
        CFileBrowser::setAnswerer([own](const QString&, const QString&) { return own; });
        const int items = simulation->getItemList(-1).size();
        const int undo = simulation->getUndoList().size();
        nubra()->SlotImportSimulation();
        CFileBrowser::setAnswerer({});
        QCOMPARE(simulation->getItemList(-1).size(), 2 * items);
        QCOMPARE(transforms(simulation).mid(2), transforms(simulation).mid(0, 2));
        QCOMPARE(leftDisplay(simulation, view), qint64(DISPLAY_WIREFRAME));
        QCOMPARE(simulation->getUndoList().size(), undo + 1);
        QVERIFY(m_gui.m_messages.isEmpty());
    }

    // ---- Analysis ----------------------------------------------------------

    // A folder without a global log leaves nothing; a run is analysed, named
    // after its folder and reopened from its identification; with one time
    // level the refresh asks nothing.
    void analysedRun()
    {
        const QString kept = QDir::currentPath();
        QTemporaryDir empty;
        const qint64 view = ++m_view;
        QCOMPARE(nubra()->startAnalyzeSimulation(empty.path(), view), qint64(-1));
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
        m_gui.m_messages.clear();

        QTemporaryDir runs;
        const QString folder = writtenRun(runs);
        QVERIFY(!folder.isEmpty());
        const qint64 id = nubra()->startAnalyzeSimulation(folder, view);
        CNubraSimulation* analysed = nubraCase(id);
        QVERIFY(analysed);
        QCOMPARE(analysed->getOpenMode(), qint64(2));
        QCOMPARE(analysed->getName(), QStringLiteral("case-1-Nubra"));
        QVERIFY(!nubra()->enableSaveSimulation(id));
        QCOMPARE(Preferences()->getRecentDirectory(), folder);
        QVERIFY(analysed->getTimeCodeCount() < 2);
        QVERIFY(nubra()->startRefreshSimulation(id));
        QVERIFY(!analysed->getItemList(0).isEmpty());
        const qint64 again = nubra()->startLoadSimulation(analysed->saveIdentification(), view);
        QVERIFY(again != -1 && again != id);
        QCOMPARE(nubraCase(again)->getOpenMode(), qint64(2));

        QDir::setCurrent(kept);
    }

    // The case closed by a timer while a command waits (its chooser, the
    // wait cursor's repaint): the command stops there and reads nothing freed
    // (the sanitizer build tells).
    void commandsOnACaseThatCloses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("analysis") << "analyse";
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("export") << "export";
    }
    void commandsOnACaseThatCloses()
    {
        QFETCH(QString, command);
        const QString kept = QDir::currentPath();
        QTemporaryDir runs;
        const QString folder = writtenRun(runs);
        QVERIFY(!folder.isEmpty());
        const qint64 view = ++m_view;
        const auto closeAll = [view]() {
            const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
            for (qint64 id : ids)
                SimulationManager()->removeSimulation(id, view);
        };
        QTimer closing;
        closing.setSingleShot(true);
        connect(&closing, &QTimer::timeout, closeAll);
        if (command == QLatin1String("analyse")) {
            closing.start(0);
            QCOMPARE(nubra()->startAnalyzeSimulation(folder, view), qint64(-1));
        } else if (command == QLatin1String("refresh")) {
            const qint64 id = nubra()->startAnalyzeSimulation(folder, view);
            QVERIFY(nubraCase(id));
            closing.start(0);
            QVERIFY(!nubra()->startRefreshSimulation(id));
        } else {
            CActiveWindow window;
            window.m_views.insert(view, CViewMainWindow::SView());
            window.m_activeViewId = view;
            WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
            window.m_activeSimulationId = makeCase(view)->getId();
            QTemporaryDir out;
            const QString target = QDir(out.path()).filePath(QStringLiteral("copy"));
            CFileBrowser::setAnswerer([&](const QString&, const QString&) {
                closeAll();
                return target;
            });
            nubra()->SlotExportSimulation();
            CFileBrowser::setAnswerer({});
            WidgetManager()->removeWidget(&window);
            QVERIFY(!QFileInfo::exists(target + QStringLiteral(".x")));
        }
        QVERIFY(!closing.isActive());
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
        QDir::setCurrent(kept);
    }

    // A run with several time levels asks how to refresh. Step 100's files
    // are taken away and step 600 written before: the additional load reads
    // only the steps from the last one on (100 stays, 600 comes), the full
    // reload reads the folder anew (100 goes); a menu closed unchosen does
    // nothing.
    void refreshTransientRun()
    {
        const QString kept = QDir::currentPath();
        QTemporaryDir run;
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"),
                                    run.path(), QStringLiteral("analysis")}),
                 0);
        const QDir folder(QDir(run.path()).canonicalPath());
        const qint64 id = nubra()->startAnalyzeSimulation(folder.path(), ++m_view);
        CNubraSimulation* analysed = nubraCase(id);
        QVERIFY(analysed);
        const QStringList loaded{"12", "100", "200", "300", "400", "500"};
        QCOMPARE(timeCodes(analysed), loaded);

        QVERIFY(QFile::copy(folder.filePath("out-000100.xyz"), folder.filePath("out-000600.xyz")));
        QVERIFY(QFile::copy(folder.filePath("out-000100.q"), folder.filePath("out-000600.q")));
        for (const QString& name : folder.entryList({QStringLiteral("*000100*")}, QDir::Files))
            QVERIFY(QFile::remove(folder.filePath(name)));

        {
            CMenuAnswer closed{QString()};
            QVERIFY(!nubra()->startRefreshSimulation(id));
            QCOMPARE(closed.m_seen,
                     (QStringList{"Load additional transient data", "Reload all simulations' data"}));
            QCOMPARE(timeCodes(analysed), loaded);
        }
        {
            CMenuAnswer more(QStringLiteral("Load additional transient data"));
            QVERIFY(nubra()->startRefreshSimulation(id));
            QCOMPARE(timeCodes(analysed), loaded + QStringList{"600"});
            QCOMPARE(analysed->getItemList(0).size(), 2);
        }
        {
            CMenuAnswer all(QStringLiteral("Reload all simulations' data"));
            QVERIFY(nubra()->startRefreshSimulation(id));
            QCOMPARE(timeCodes(analysed), (QStringList{"12", "200", "300", "400", "500", "600"}));
            QCOMPARE(analysed->getItemList(0).size(), 2);
        }
        QDir::setCurrent(kept);
    }

    // ---- Batch commands ----------------------------------------------------

    void batchRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("module name alone") << QStringList{"Nubra"} << 1;
        QTest::newRow("another module's name") << QStringList{"PLOT3D", "3", "x.orvel"} << 1;
        QTest::newRow("0 with four arguments") << QStringList{"Nubra", "0", "x.orvel"} << 1;
        QTest::newRow("x counts as 0") << QStringList{"Nubra", "x", "x.orvel"} << 1;
        QTest::newRow("1 with three") << QStringList{"Nubra", "1"} << 1;
        QTest::newRow("2 with four") << QStringList{"Nubra", "2", "x.orvel"} << 1;
        QTest::newRow("3 with three") << QStringList{"Nubra", "3"} << 1;
        QTest::newRow("4 with seven") << QStringList{"Nubra", "4", "x.orvel", "1", "2", "3"} << 1;
        QTest::newRow("5 with six") << QStringList{"Nubra", "5", "run", "name", "extra"} << 1;
        QTest::newRow("6 alone") << QStringList{"Nubra", "6"} << 0;
        QTest::newRow("7 with more") << QStringList{"Nubra", "7", "a", "b"} << 0;
        QTest::newRow("9 with four") << QStringList{"Nubra", "9", "x.orvel"} << 1;
        QTest::newRow("9 with six") << QStringList{"Nubra", "9", "x.orvel", "list", "more"} << 1;
        QTest::newRow("10") << QStringList{"Nubra", "10", "a", "b", "c"} << 1;
        QTest::newRow("2 with mode 3") << QStringList{"Nubra", "2", "x.orvel", "3"} << 1;
    }
    void batchRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        const SBatch result = runBatch(arguments, m_dir.path());
        QCOMPARE(result.code, code);
        QVERIFY(result.out.isEmpty());
        // Refused before any file was opened.
        QVERIFY(m_gui.m_messages.isEmpty());
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
    }

    // A file that does not open gives 1 after the open's message.
    void batchMissingFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString missing = QStringLiteral("/nonexistent/case.orvel");
        QTest::newRow("1") << QStringList{"Nubra", "1", missing};
        QTest::newRow("2") << QStringList{"Nubra", "2", missing, "0"};
        QTest::newRow("4") << QStringList{"Nubra", "4", missing, "1", "2", "0.5", "999999"};
        QTest::newRow("8") << QStringList{"Nubra", "8", missing};
        QTest::newRow("3 into a missing folder") << QStringList{"Nubra", "3", missing};
    }
    void batchMissingFile()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(runBatch(arguments, m_dir.path()).code, 1);
        QCOMPARE(m_gui.m_messages.size(), 1);
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
    }

    // Command 4 on a case whose grid file is gone: the open names the file,
    // the save is refused with the reason and the case file stays as it was.
    void batchRefusesIncompleteCase()
    {
        QTemporaryDir folder;
        QVERIFY(writeBlocks(folder.path()));
        const QString file = QDir(folder.path()).filePath(QStringLiteral("case.orvel"));
        CNubraSimulation* simulation = registeredCase(++m_view);
        sharedZone(simulation, folder.path(), 0, QStringLiteral("left"));
        sharedZone(simulation, folder.path(), 1, QStringLiteral("right"));
        QVERIFY(nubra()->startSaveSimulation(file, simulation->getId()));
        removeAllViews();
        QVERIFY(QFile::remove(QDir(folder.path()).filePath(QStringLiteral("shared.x"))));
        const QByteArray bytes = readAll(file);

        const SBatch result =
            runBatch({"Nubra", "4", file, "1", "999999", "999999", "999999", "staff"}, m_dir.path());
        QCOMPARE(result.code, 1);
        QCOMPARE(readAll(file), bytes);
        const QString lost = QDir(folder.path()).filePath(QStringLiteral("shared.x")) + QStringLiteral(": not found");
        QCOMPARE(m_gui.m_messages,
                 (QStringList{"Open Simulation: 2 items of case.orvel could not be loaded:\n" + lost,
                              "Save Simulation: 2 items of case.orvel could not be loaded; saving now would remove "
                              "them from the file, so it was not written:\n" + lost}));
    }

    // Command 2 writes the input file beside the case, split when the
    // preference says so; command 3 an empty case of the OS group.
    void batchInputFileAndEmptyCase()
    {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("case.orvel"));
        QVERIFY(savedCase(file) != -1);
        removeAllViews();
        const bool split = CNubraModule::getIsSplitInputFile();
        CNubraModule::setIsSplitInputFile(true);
        QCOMPARE(runBatch({"Nubra", "2", file, "0"}, m_dir.path()).code, 0);
        CNubraModule::setIsSplitInputFile(split);
        const QDir dir(folder.path());
        QVERIFY(dir.exists(QStringLiteral("input_solver")));
        QVERIFY(dir.exists(QStringLiteral("input_geometry")));
        QVERIFY(!dir.exists(QStringLiteral("input")));
        QCOMPARE(runBatch({"Nubra", "2", file, "1"}, m_dir.path()).code, 0);
        QVERIFY(readAll(dir.filePath(QStringLiteral("input_geometry"))).contains("left"));
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());

        const QString empty = dir.filePath(QStringLiteral("empty.orvel"));
        QCOMPARE(runBatch({"Nubra", "3", empty}, m_dir.path()).code, 0);
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
        const qint64 id = nubra()->startOpenNubraSimulation(empty, -1, NUBRA_LOAD_DATA_ONLY, QString());
        QVERIFY(id != -1);
        QVERIFY(nubraCase(id)->getItemList(-1).isEmpty());
        QVERIFY(m_gui.m_messages.isEmpty());
    }

    // Command 4: 999999 keeps every setting, a text that is no number is 0
    // and a height switches the standard atmosphere on; the file keeps it.
    void batchFlowSettings_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("mach");
        QTest::addColumn<bool>("isa");
        QTest::newRow("all 999999") << QStringList{"999999", "999999", "999999", "999999"} << 5.0 << 0.4 << false;
        QTest::newRow("abc for Alpha") << QStringList{"abc", "999999", "999999", "999999"} << 0.0 << 0.4 << false;
        QTest::newRow("Mach and height") << QStringList{"999999", "999999", "0.85", "1200"} << 5.0 << 0.85 << true;
    }
    void batchFlowSettings()
    {
        QFETCH(QStringList, values);
        QFETCH(double, alpha);
        QFETCH(double, mach);
        QFETCH(bool, isa);
        const QString file = path("flow.orvel");
        QVERIFY(savedCase(file) != -1);
        const QByteArray before = nubraCase(SimulationManager()->getSimulationIdList().first())->getSolver().saveToByteArray();
        removeAllViews();
        QCOMPARE(runBatch(QStringList{"Nubra", "4", file} + values + QStringList{"staff"}, m_dir.path()).code, 0);
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
        CNubraSimulation* opened =
            nubraCase(nubra()->startOpenNubraSimulation(file, -1, NUBRA_LOAD_DATA_ONLY, QString()));
        QVERIFY(opened);
        const CSolver& solver = opened->getSolver();
        QCOMPARE(solver.getParameterDouble(QStringLiteral("Flow.Alpha"), 0.0), alpha);
        QCOMPARE(solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4), mach);
        QCOMPARE(solver.getParameterBool(QStringLiteral("Flow.UseISA"), false), isa);
        if (isa)
            QCOMPARE(solver.getParameterDouble(QStringLiteral("Flow.Height"), 0.0), 1200.0);
        if (values.count(QStringLiteral("999999")) == 4)
            QCOMPARE(solver.saveToByteArray(), before);
    }

    // Command 8: the MD5 of the sorted zone texts as Python builds the
    // bytes, the same for zones in another order, and for no zones.
    void batchFingerprint()
    {
        const QString identity = QStringLiteral("1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
        const QString moved = QStringLiteral("1,0,0,0.5,0,1,0,0,0,0,1,0,0,0,0,1");
        const QString grid = QDir(m_dir.path()).filePath(QStringLiteral("shared.x"));
        const QString forward = path("forward.orvel");
        QVERIFY(savedCase(forward) != -1);
        CNubraSimulation* reversed = registeredCase(++m_view);
        CZone* right = sharedZone(reversed, m_dir.path(), 1, QStringLiteral("right"));
        DMatrix4x4 shift;
        shift(0, 3) = 0.5;
        right->setGridTransform(shift);
        sharedZone(reversed, m_dir.path(), 0, QStringLiteral("left"));
        const QString backward = path("backward.orvel");
        QVERIFY(nubra()->startSaveSimulation(backward, reversed->getId()));
        const QString empty = path("nozones.orvel");
        QVERIFY(nubra()->startSaveSimulation(empty, registeredCase(++m_view)->getId()));
        removeAllViews();

        auto python = [](const QStringList& zones) {
            const char* script = R"(
import hashlib, struct, sys
def qstring(s):
    b = s.encode('utf-16-be')
    return struct.pack('>I', len(b)) + b
zones = sorted(sys.argv[1:], key=lambda s: s.encode('utf-16-be'))
data = struct.pack('>I', 9) + b'HashData\0' + struct.pack('>I', len(zones)) + b''.join(qstring(z) for z in zones)
sys.stdout.buffer.write(hashlib.md5(data).digest())
)";
            QProcess process;
            process.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} + zones);
            process.waitForFinished();
            return process.readAllStandardOutput();
        };
        const QStringList zones{grid + ".1." + moved, grid + ".0." + identity};
        const QByteArray expected = python(zones);
        QCOMPARE(expected.size(), 16);
        const SBatch a = runBatch({"Nubra", "8", forward}, m_dir.path());
        QCOMPARE(a.code, 0);
        QCOMPARE(a.out.toHex(), expected.toHex());
        QCOMPARE(runBatch({"Nubra", "8", backward}, m_dir.path()).out.toHex(), expected.toHex());
        QCOMPARE(runBatch({"Nubra", "8", empty}, m_dir.path()).out.toHex(), python({}).toHex());
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
    }

    // Command 9 joins a case under the identity and under a translation,
    // reports the invalid matrices and the entry it could not import, and
    // saves what it joined.
    void batchJoin()
    {
        const QString part = path("part.orvel");
        QVERIFY(savedCase(part) != -1);
        removeAllViews();
        const QString missing = path("missing.orvel");
        const QString list = path("join.txt");
        const QByteArray text = (part + "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n" + part +
                                 "\n1 0 0 0 0 1 0 3 0 0 1 0 0 0 0 1\n" + part +
                                 "\n1 0 0 0 0 1 0  0 0 1 0 0 0 0 1\n" + missing +
                                 "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n" + part + "\n")
                                    .toUtf8();
        QVERIFY(writeAll(list, text));
        const QString joined = path("joined.orvel");
        const SBatch result = runBatch({"Nubra", "9", joined, list}, m_dir.path());
        QCOMPARE(result.code, 0);
        QCOMPARE(QString::fromUtf8(result.out),
                 QStringLiteral("Invalid matrix for simulation %1. Skipping file\n"
                                "Failed to import simulation %2. Skipping file\n"
                                "Invalid matrix for simulation %1. Skipping file\n"
                                "ORVEL finished joining simulations\n")
                     .arg(part, missing));
        QCOMPARE(m_gui.m_messages, QStringList{"Import Simulation Items: Failed to open the selected file\n" + missing
                                               + " (taken for a case file): No such file or directory"});
        QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());

        CNubraSimulation* opened =
            nubraCase(nubra()->startOpenNubraSimulation(joined, -1, NUBRA_LOAD_DATA_ONLY, QString()));
        QVERIFY(opened);
        QCOMPARE(opened->getItemList(0).size(), 4);
        QCOMPARE(opened->getItemList(ITEM_TYPE_BODY).size(), 2);
        const QVector<DMatrix4x4> t = transforms(opened);
        QCOMPARE(t.at(0).toQString(), DMatrix4x4().toQString());
        QCOMPARE(t.at(2)(1, 3), 3.0);
        QCOMPARE(t.at(3)(0, 3), 0.5);
        QCOMPARE(t.at(3)(1, 3), 3.0);

        // The list that does not open is said on the error stream.
        const SBatch noList = runBatch({"Nubra", "9", joined, path("nolist.txt")}, m_dir.path());
        QCOMPARE(noList.code, 1);
        QVERIFY(noList.out.isEmpty());
    }

    // The real program: an empty case, its fingerprint, and refusals,
    // with nothing on the error stream.
    void realProgram()
    {
        QTemporaryDir config;
        const QString program = QStringLiteral(ORVEL_BINARY_DIR "/src/orvel");
        auto run = [&](const QStringList& arguments, QByteArray* out) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
            // These commands show nothing: no display, so no OpenGL driver is loaded.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.remove(QStringLiteral("DISPLAY"));
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            if (!process.waitForFinished(60000)) {
                process.kill();
                process.waitForFinished();
                return -2;
            }
            if (out)
                *out = process.readAllStandardOutput();
            const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
            const QByteArray err = process.readAllStandardError();
            if (code != 0 || err.contains("Nubra") || err.contains("Failed"))
                qWarning("stderr: %s", err.right(3000).constData());
            return code;
        };
        const QString empty = path("program-empty.orvel");
        QCOMPARE(run({"Nubra", "3", empty, ""}, nullptr), 0);
        QCOMPARE(CSimulationFile::readModuleName(empty), QStringLiteral("Nubra"));
        QByteArray out;
        QCOMPARE(run({"Nubra", "8", empty}, &out), 0);
        QCOMPARE(out.toHex(), runBatch({"Nubra", "8", empty}, m_dir.path()).out.toHex());
        QCOMPARE(run({"Nubra", "5", "run", "name", "extra"}, nullptr), 1);
        QCOMPARE(run({"Nubra", "6"}, nullptr), 0);
        QCOMPARE(run({"Nubra", "4", empty, "1", "2", "3"}, nullptr), 1);
    }
};

} // namespace tst_nubramodulefiles

using tst_nubramodulefiles::TestNubraModuleFiles;

QTEST_MAIN(TestNubraModuleFiles)
#include "tst_nubramodulefiles.moc"
