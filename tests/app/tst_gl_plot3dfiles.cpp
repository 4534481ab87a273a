// A Plot3D case from end to end in the real main window under Xvfb: File >
// Analyze... > PLOT3D on the public blunt-fin grid and Q file through the real
// import dialog (its file choices answered through its file-chooser seam,
// the grid selection from a timer), the drawn blocks against a reference
// image; Save As, then File > Open... and the program's start-up given the
// saved file each show the same picture.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "app/startup.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/commandlineview.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace commandlineview;

namespace {

// Rasterisation differs a little between runs of llvmpipe at the edges.
const int kTolerance = 24;
const int kAllowedPixels = 400;

// The picture against the one reference of the case; each rendering is also
// kept under its own name to be looked at.
QString checkCaseImage(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(ORVEL_BINARY_DIR "/widget-images");
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
    return checkWidgetImage(image, "app", "plot3d-bluntfin", kTolerance, kAllowedPixels);
}

QAction* actionNamed(CMainWindow* window, const QString& text)
{
    for (QAction* action : window->getActionList())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestPlot3DFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    QStringList m_chosenFiles;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The first view's picture once the case is drawn and settled; null
    // when nothing was drawn in time.
    static QImage viewImage(CMainWindow* window)
    {
        if (!QTest::qWaitFor(caseDrawn, 20000))
            return QImage();
        QTest::qWait(300);
        return firstSurface(window)->grabFramebuffer();
    }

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
        // The case gets a folder of its own: display files and backups go there.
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

    void analyzeSaveAndOpen()
    {
        auto window = std::make_unique<CMainWindow>();
        window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // File > Analyze... > PLOT3D: add a pair with the grid file (every
        // grid chosen), give it the Q file, OK.
        m_chosenFiles = QStringList{path("bluntfinxyz.bin"), path("bluntfinq.bin")};
        bool gridsChosen = false;
        CModalAnswer import([&gridsChosen](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                CModalAnswer grids([&gridsChosen](QWidget* list) {
                    auto* choice = qobject_cast<CListDialog*>(list);
                    gridsChosen = choice != nullptr;
                    if (choice)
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
        QVERIFY(gridsChosen);
        QVERIFY(m_chosenFiles.isEmpty());

        auto* simulation = dynamic_cast<CPlot3DSimulation*>(window->getActiveSimulation(-1));
        QVERIFY(simulation);
        QCOMPARE(simulation->getQFile(), path("bluntfinq.bin"));
        QVERIFY(!simulation->getItemIdList(0).isEmpty());
        const QImage analysed = viewImage(window.get());
        QString mismatch = checkCaseImage(analysed, "plot3d-bluntfin-analysed");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Save As, to a name without suffix.
        {
            auto dialog = answerFileDialog(path("saved"));
            actionNamed(window.get(), "Save As...")->trigger();
            QVERIFY(dialog->m_answered);
        }
        QVERIFY(QFile::exists(path("saved.orvel")));
        QCOMPARE(Preferences()->getRecentFiles().value(0), path("saved.orvel"));

        // The case goes; File > Open... brings it back with the same picture.
        SimulationManager()->removeSimulation(simulation->getId(), window->getActiveViewId());
        QTRY_VERIFY(!caseDrawn());
        {
            auto dialog = answerFileDialog(path("saved.orvel"));
            actionNamed(window.get(), "Open...")->trigger();
            QVERIFY(dialog->m_answered);
        }
        auto* opened = dynamic_cast<CPlot3DSimulation*>(window->getActiveSimulation(-1));
        QVERIFY(opened);
        QCOMPARE(opened->getFilePath(), path("saved.orvel"));
        mismatch = checkCaseImage(viewImage(window.get()), "plot3d-bluntfin-opened");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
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
        const QString mismatch = checkCaseImage(started, "plot3d-bluntfin-commandline");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

int main(int argc, char** argv)
{
    return testMain<TestPlot3DFiles, 300>(argc, argv);
}

#include "tst_gl_plot3dfiles.moc"
