// A Plot3D case from end to end in the real main window under Xvfb: File >
// Analyze... > PLOT3D on the public blunt-fin grid and Q file through the real
// import dialog (its file choices answered through its file-chooser seam,
// the grid selection from a timer), the drawn blocks against a reference
// image; Save As, then File > Open... and the program's start-up given the
// saved file each show the same picture. The same dialog offered a huge file
// under a memory limit, and a step of it that runs out of memory, goes on.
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
#include "support/addressspacelimit.h"
#include "support/commandlineview.h"
#include "support/kindanswer.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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

    std::unique_ptr<CMainWindow> m_window;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The one main window of the process, shown.
    CMainWindow* mainWindow()
    {
        if (!m_window) {
            m_window = std::make_unique<CMainWindow>();
            m_window->showInitial();
            if (!QTest::qWaitForWindowExposed(m_window.get()))
                return nullptr;
        }
        return m_window.get();
    }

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
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void analyzeSaveAndOpen()
    {
        CMainWindow* window = mainWindow();
        QVERIFY(window);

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
        const QImage analysed = viewImage(window);
        QString mismatch = checkCaseImage(analysed, "plot3d-bluntfin-analysed");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Save As, to a name without suffix.
        {
            auto dialog = answerFileDialog(path("saved"));
            actionNamed(window, "Save As...")->trigger();
            QVERIFY(dialog->m_answered);
        }
        QVERIFY(QFile::exists(path("saved.orvel")));
        QCOMPARE(Preferences()->getRecentFiles().value(0), path("saved.orvel"));

        // The case goes; File > Open... brings it back with the same picture.
        SimulationManager()->removeSimulation(simulation->getId(), window->getActiveViewId());
        QTRY_VERIFY(!caseDrawn());
        {
            auto dialog = answerFileDialog(path("saved.orvel"));
            actionNamed(window, "Open...")->trigger();
            QVERIFY(dialog->m_answered);
        }
        auto* opened = dynamic_cast<CPlot3DSimulation*>(window->getActiveSimulation(-1));
        QVERIFY(opened);
        QCOMPARE(opened->getFilePath(), path("saved.orvel"));
        mismatch = checkCaseImage(viewImage(window), "plot3d-bluntfin-opened");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        SimulationManager()->removeSimulation(opened->getId(), window->getActiveViewId());
    }

    // File > Analyze... > PLOT3D with the public two-block grid, then as its
    // Q file 1.2 GB of zero bytes (a sparse file) typed into the browser,
    // then as a FieldView restart file, while the process may map no more
    // than a gigabyte beyond what it maps: the file's kind is told from its
    // first bytes, and each box refuses it and says why. A step of the dialog that then runs out of
    // memory (its file choice) is stopped with a box that says so. The
    // dialog goes on through both and imports the grid with its real Q file.
    void hugeFileAndFailedStepInTheDialog()
    {
        REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
        REQUIRE_TEST_DATA("plot3d/multi-bin.q");
        for (const char* name : {"multi-bin.xyz", "multi-bin.q"})
            QVERIFY(QFile::copy(peers::testDataDir() + "/plot3d/" + name, path(name)));
        {
            QFile zeros(path("zeros.q"));
            QVERIFY(zeros.open(QIODevice::WriteOnly));
            QVERIFY(zeros.resize(1200LL << 20));
        }
        CMainWindow* window = mainWindow();
        QVERIFY(window);
        m_gui.m_messages.clear();

        QString boxText;
        QString restartText;
        bool limited = false;
        bool typed = false;
        bool told = false;
        QStringList stepMessages;
        CModalAnswer import([&](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                m_chosenFiles = QStringList{path("multi-bin.xyz")};
                CModalAnswer grids([](QWidget* list) {
                    if (auto* choice = qobject_cast<CListDialog*>(list))
                        choice->m_pOKB->click();
                    else
                        list->close();
                });
                grids.ignore(dialog);
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            // The huge file typed into the real browser.
            CPlot3DDialog::setFileChooser(nullptr);
            {
                CModalAnswer browser([&](QWidget* shown) {
                    auto* files = qobject_cast<QFileDialog*>(shown);
                    if (!files) {
                        shown->close();
                        return;
                    }
                    selectFileAsTyped(files, path("zeros.q"));
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                });
                browser.ignore(dialog);
                CKindAnswer<QMessageBox> refusal([&](QMessageBox* box) {
                    boxText = box->windowTitle() + ": " + box->text();
                    box->close();
                });
                const CAddressSpaceLimit limit(1LL << 30);
                limited = limit.isSet() && dialog->isVisible();
                // Caught here, a failure leaves the dialog to be answered on.
                try {
                    dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
                } catch (const std::bad_alloc&) {
                    boxText = QStringLiteral("out of memory");
                }
                typed = browser.m_answered;
                // The same file as a FieldView restart set.
                CPlot3DDialog::setFileChooser(
                    [this](const QString&, const QString&, const QString&) { return path("zeros.q"); });
                CKindAnswer<QMessageBox> restart([&](QMessageBox* box) {
                    restartText = box->windowTitle() + ": " + box->text();
                    box->close();
                });
                try {
                    dialog->SlotPushButtonClicked(QPoint(3, -1), 0);
                } catch (const std::bad_alloc&) {
                    restartText = QStringLiteral("out of memory");
                }
            }
            // The next choice fails for want of memory, in an event of the
            // dialog's own loop.
            CPlot3DDialog::setFileChooser(
                [](const QString&, const QString&, const QString&) -> QString { throw std::bad_alloc(); });
            QTimer::singleShot(0, dialog, [dialog] { dialog->SlotPushButtonClicked(QPoint(1, 1), 1); });
            told = QTest::qWaitFor([this] { return !m_gui.m_messages.isEmpty(); }, 10000);
            stepMessages = m_gui.m_messages;
            CPlot3DDialog::setFileChooser([this](const QString&, const QString&, const QString&) {
                return m_chosenFiles.isEmpty() ? QString() : m_chosenFiles.takeFirst();
            });
            m_chosenFiles = QStringList{path("multi-bin.q")};
            dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
            dialog->on_m_pOKB_clicked();
        });
        const QList<QAction*> analyze = window->getAnalyzeToolButton()->actions();
        QVERIFY(!analyze.isEmpty());
        analyze.first()->trigger();
        QVERIFY(import.m_answered);
        QVERIFY(limited && typed && told);
        QCOMPARE(boxText, QStringLiteral("Invalid file: The selected file could not be identified:\n%1 (taken for a "
                                         "Plot3D Q file): %2")
                              .arg(path("zeros.q"), QStringLiteral("block 1 has a dimension of 0 (1 to 32000 allowed)")));
        QCOMPARE(restartText, QStringLiteral("FieldView Import: This file is not a valid FieldView restart .dat file:\n"
                                             "%1\n%1 (taken for a FieldView restart file): none of its first 100 lines "
                                             "begins with \"data_file_restart_version:\"")
                                  .arg(path("zeros.q")));
        QCOMPARE(stepMessages, QStringList{QStringLiteral("Simulation Files: Not enough memory to finish the last step.")});

        auto* simulation = dynamic_cast<CPlot3DSimulation*>(window->getActiveSimulation(-1));
        QVERIFY(simulation);
        QCOMPARE(simulation->getGridFile(), path("multi-bin.xyz"));
        QCOMPARE(simulation->getQFile(), path("multi-bin.q"));
        QCOMPARE(simulation->getItemIdList(0).size(), 2);
        QVERIFY(QTest::qWaitFor(caseDrawn, 20000));
        SimulationManager()->removeSimulation(simulation->getId(), window->getActiveViewId());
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
