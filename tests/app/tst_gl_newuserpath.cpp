// What a new user does first, in the real main window under Xvfb: File >
// Analyze... > PLOT3D on the public blunt-fin grid and Q file (the import
// dialog's file choices answered through its file-chooser seam), the blocks
// drawn, "P[Q]" typed as the scalar and shown as contours, a coordinate
// surface created, double-clicked and swept with Play, Export > Screenshot
// to a PNG, the sweep recorded by the dock's record button to an H.264 movie
// read back by ffprobe, Save As; then the program started with the saved
// file shows the same picture.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "app/startup.h"
#include "dialogs/listdialog.h"
#include "dialogs/screenshotdialog.h"
#include "dialogs/support/modalanswer.h"
#include "docks/coordinatesurfacedatadock.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/commandlineview.h"
#include "support/moviefiles.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace moviefiles;

using namespace commandlineview;

namespace {

const int kTolerance = 24;
const int kAllowedPixels = 400;

// The window's own action with the text, or one of a menu's or a tool
// bar's; a visible one before a hidden module's action of the same text.
QAction* actionNamed(CMainWindow* window, const QString& text)
{
    QList<QAction*> actions = window->getActionList().toList();
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        actions += menu->actions();
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        actions += bar->actions();
    QAction* hidden = nullptr;
    for (QAction* action : actions) {
        if (action->text() != text)
            continue;
        if (action->isVisible())
            return action;
        if (!hidden)
            hidden = action;
    }
    return hidden;
}

QLineEdit* scalarEdit(CMainWindow* window)
{
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions())
        if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(action)))
            return edit;
    return nullptr;
}

} // namespace

class TestNewUserPath : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    QStringList m_chosenFiles;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        for (const char* name : {"bluntfinxyz.bin", "bluntfinq.bin"})
            QVERIFY(QFile::copy(peers::testDataDir() + "/plot3d/" + name, path(name)));
        CPlot3DDialog::setFileChooser([this](const QString&, const QString&, const QString&) {
            return m_chosenFiles.isEmpty() ? QString() : m_chosenFiles.takeFirst();
        });
    }

    void cleanupTestCase()
    {
        CPlot3DDialog::setFileChooser(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        IDocumentGui::install(nullptr);
    }

    void firstSession()
    {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        auto window = std::make_unique<CMainWindow>();
        window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // File > Analyze... > PLOT3D with the grid (every block) and the Q file.
        m_chosenFiles = QStringList{path("bluntfinxyz.bin"), path("bluntfinq.bin")};
        CModalAnswer import([](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                CModalAnswer grids([](QWidget* list) {
                    if (auto* choice = qobject_cast<CListDialog*>(list))
                        choice->m_pOKB->click();
                    else
                        list->close();
                });
                grids.ignore(dialog);
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
            dialog->on_m_pOKB_clicked();
        });
        const QList<QAction*> analyze = window->getAnalyzeToolButton()->actions();
        QVERIFY(!analyze.isEmpty());
        QCOMPARE(analyze.first()->text(), QStringLiteral("PLOT3D"));
        analyze.first()->trigger();
        QVERIFY(import.m_answered);
        auto* simulation = dynamic_cast<CPlot3DSimulation*>(window->getActiveSimulation(-1));
        QVERIFY(simulation);
        const qint64 viewId = window->getActiveViewId();
        QVERIFY(QTest::qWaitFor(caseDrawn, 20000));

        // "P[Q]" as the scalar of every block, shown as contours.
        SelectableManager()->selectAll(viewId, simulation->getId());
        QLineEdit* scalar = scalarEdit(window.get());
        QVERIFY(scalar);
        scalar->setText(QStringLiteral("P[Q]"));
        emit scalar->editingFinished();
        QAction* contour = actionNamed(window.get(), QStringLiteral("Contour"));
        QVERIFY(contour);
        contour->trigger();

        // Create > Coordinate Surface: the new surface cuts the blocks and the
        // dock opens on it; a double-click shows it again.
        QAction* create = actionNamed(window.get(), QStringLiteral("Coordinate Surface"));
        QVERIFY(create);
        create->trigger();
        auto* dock = window->findChild<CCoordinateSurfaceDataDock*>();
        QVERIFY(dock);
        CCoordinateSurfaceSelectable* surface = dock->getBoundSelectable();
        QVERIFY(surface);
        QVERIFY(!surface->getIntersector()->m_subjectIdList.isEmpty());
        dock->hide();
        surface->doubleClicked();
        QVERIFY(dock->isVisible());
        QCOMPARE(dock->getBoundSelectable(), surface);
        QVERIFY(!dock->m_pNoIntersectionWarningLabel->isVisibleTo(dock));
        SelectableManager()->deselectAll(viewId, simulation->getId());

        // Play sweeps the plane on the dock's timer; Pause puts it back.
        const double start = surface->getIntersector()->m_dPlaneOffset;
        dock->m_pAnimPlayB->click();
        QVERIFY(dock->getAnimTimer()->isActive());
        QTRY_VERIFY(surface->getIntersector()->m_dPlaneOffset != start);
        dock->m_pAnimPauseB->click();
        QCOMPARE(surface->getIntersector()->m_dPlaneOffset, start);
        QVERIFY(!dock->getAnimTimer()->isActive());

        // Export > Screenshot of the active view to a PNG.
        bool saved = false;
        CModalAnswer screenshot([this, &saved](QWidget* modal) {
            auto* dialog = qobject_cast<CScreenshotDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            auto file = answerFileDialog(path("shot"));
            file->ignore(dialog);
            dialog->m_pSaveImageB->click();
            saved = file->m_answered;
            dialog->m_pCloseB->click();
        });
        QAction* shot = actionNamed(window.get(), QStringLiteral("Screenshot"));
        QVERIFY(shot);
        shot->trigger();
        QVERIFY(screenshot.m_answered && saved);
        const QImage png(path("shot.png"));
        QVERIFY(!png.isNull());
        QString mismatch = checkWidgetImage(png, "app", "newuser-screenshot", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The dock's record button: 10 frames of the sweep as H.264, 320 wide.
        dock->m_pAnimRecFramesSB->setValue(10);
        SMovieChoice choice{path("sweep"), 0, 320};
        {
            CModalAnswer movie(answerMovieDialog(&choice));
            dock->m_pAnimRecordB->click();
        }
        QVERIFY(choice.answered);
        const QString probed = probe(path("sweep.mp4"));
        QVERIFY2(probed.startsWith(QStringLiteral("h264 320x")) && probed.endsWith(QStringLiteral(" 10")),
                 qPrintable(probed));
        QCOMPARE(surface->getIntersector()->m_dPlaneOffset, start);

        // The dock's window closed, the view as it will be saved.
        dock->close();
        QTest::qWait(500);
        const QImage view = firstSurface(window.get())->grabFramebuffer();
        mismatch = checkWidgetImage(view, "app", "newuser-view", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Save As.
        {
            auto dialog = answerFileDialog(path("saved"));
            actionNamed(window.get(), QStringLiteral("Save As..."))->trigger();
            QVERIFY(dialog->m_answered);
        }
        QVERIFY(QFile::exists(path("saved.orvel")));
        window->close();
    }

    // `orvel saved.orvel`: the program's start-up given the file shows the
    // same picture.
    void commandLine()
    {
        QVERIFY(QFile::exists(path("saved.orvel")));
        QTemporaryDir config;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QLatin1String(g_imageVariable), path("commandline.png"));
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(g_runAsOrvel), path("saved.orvel")});
        QVERIFY(process.waitForFinished(120000));
        const QByteArray errors = process.readAllStandardError();
        QVERIFY2(process.exitCode() == 0, errors.constData());
        const QImage started(path("commandline.png"));
        QVERIFY2(!started.isNull(), errors.constData());
        started.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/newuser-commandline.png"));
        // The contours of the derived "P[Q]" come back: the display was
        // written before the case had its file name.
        const QString mismatch = checkWidgetImage(started, "app", "newuser-view", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

int main(int argc, char** argv)
{
    return testMain<TestNewUserPath, 500>(argc, argv);
}

#include "tst_gl_newuserpath.moc"
