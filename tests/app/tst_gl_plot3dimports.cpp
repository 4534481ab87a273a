// Plot3D imports in the real main window under Xvfb, through File >
// Analyze... > PLOT3D and the real import dialog (its file choices answered
// through its file-chooser seam, or typed into the file browser's name
// field): a 2D multi-block grid with its Q file and an ASCII multi-block grid
// load without a refusal in the log and a coloured surface of each equals a
// reference image; structured CGNS files (a 3D zone with a flow field, a
// planar zone) are drawn; each kind of file the readers refuse gives a box
// that names the file and the reason, registers nothing and, the import then
// cancelled, leaves no empty case behind.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "cgnsfixtures.h"
#include "core/debugger.h"
#include "core/imageconverter.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/kindanswer.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace tst_gl_plot3dimports {

namespace {

// Rasterisation differs a little between runs of llvmpipe at the edges.
const int kTolerance = 24;
const int kAllowedPixels = 400;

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

// Pixels that differ clearly from the background at the same row: the view's
// background is a gradient that varies little along a row.
int drawnPixels(const QImage& image)
{
    const QImage rgb = CImageConverter::convert(image, QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb background = rgb.pixel(0, y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                    + std::abs(qBlue(p) - qBlue(background))
                > 60)
                ++count;
        }
    }
    return count;
}

// A camera looking at the box from +Z, turned by the angles (degrees) about
// X and then Y, with the box's largest extent filling 80% of the pane.
SCamera cameraOn(const QVector3D& low, const QVector3D& high, float aboutX, float aboutY, const QSize& pane)
{
    SCamera camera;
    camera.viewMatrix.rotate(aboutX, 1, 0, 0);
    camera.viewMatrix.rotate(aboutY, 0, 1, 0);
    const QVector3D centre = camera.viewMatrix.map((low + high) / 2);
    const float extent = (high - low).length() / 0.8f;
    camera.viewCenter = QPointF(centre.x(), centre.y());
    camera.viewSize = QSizeF(extent, extent);
    camera.rect = QRect(QPoint(0, 0), pane);
    return camera;
}

// The next modal window, answered by a file browser's name field typed in
// and accepted; any other window is closed.
std::unique_ptr<CModalAnswer> typeIntoBrowser(const QString& file)
{
    return std::make_unique<CModalAnswer>([file](QWidget* window) {
        auto* browser = qobject_cast<QFileDialog*>(window);
        if (!browser) {
            window->close();
            return;
        }
        selectFileAsTyped(browser, file);
        QMetaObject::invokeMethod(browser, "accept", Qt::QueuedConnection);
    });
}

} // namespace

class TestPlot3DImports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    QStringList m_chosenFiles;
    std::unique_ptr<CMainWindow> m_window;
    QString m_log;
    QString m_boxTitle;
    QString m_boxText;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    COglViewer* viewer() const { return m_window->getOglViewerList().value(0); }

    // Every simulation leaves the window, so that each case is drawn alone.
    void removeSimulations()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
    }

    // What the debug log received since the last call.
    QString takeLog()
    {
        QFile file(m_log);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        file.close();
        QFile::resize(m_log, 0);
        return text;
    }

    // File > Analyze... > PLOT3D. In the import dialog: add a pair, whose
    // grid file the browser answers (the chooser seam, or the name typed
    // into the real browser when asked) and whose grids the list keeps;
    // give it the Q file when there is one; then `finish` (OK by default).
    void runImport(const QString& grid, const QString& q, bool typed,
                   const std::function<void(CPlot3DDialog*)>& finish = nullptr)
    {
        m_chosenFiles = typed ? QStringList() : QStringList{grid};
        if (!q.isEmpty())
            m_chosenFiles << q;
        CModalAnswer import([&](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                std::unique_ptr<CModalAnswer> browser;
                if (typed) {
                    CPlot3DDialog::setFileChooser(nullptr);
                    browser = typeIntoBrowser(grid);
                    browser->ignore(dialog);
                }
                // The grids of the file keep their preselection.
                CKindAnswer<CListDialog> grids([](CListDialog* list) { list->m_pOKB->click(); });
                CKindAnswer<QMessageBox> box([this](QMessageBox* refusal) { recordBox(refusal); });
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
                installChooser();
            }
            if (!q.isEmpty()) {
                CKindAnswer<QMessageBox> box([this](QMessageBox* refusal) { recordBox(refusal); });
                dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
            }
            if (finish)
                finish(dialog);
            else
                dialog->on_m_pOKB_clicked();
        });
        QAction* plot3d = visibleMenuAction(m_window.get(), {"File", "Analyze...", "PLOT3D"});
        QVERIFY(plot3d);
        plot3d->trigger();
        QVERIFY(import.m_answered);
    }

    // Keeps a refusal box's title and text and its picture, then closes it.
    void recordBox(QMessageBox* box)
    {
        m_boxTitle = box->windowTitle();
        m_boxText = box->text();
        QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
        box->grab().save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/plot3d-refusal-%1.png")
                             .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        box->close();
    }

    CPlot3DSimulation* analyze(const QString& grid, const QString& q, bool typed = false)
    {
        runImport(grid, q, typed);
        return dynamic_cast<CPlot3DSimulation*>(m_window->getActiveSimulation(-1));
    }

    void installChooser()
    {
        CPlot3DDialog::setFileChooser([this](const QString&, const QString&, const QString&) {
            return m_chosenFiles.isEmpty() ? QString() : m_chosenFiles.takeFirst();
        });
    }

    // The view's picture once drawn and settled, under the camera.
    QImage viewImage(const SCamera& camera)
    {
        viewer()->setCamera(camera, 0);
        viewer()->m_pOglDrawer->Redraw(false);
        QTest::qWait(500);
        return viewer()->m_pOglDrawer->grabFramebuffer();
    }

    // A block surface (the default face) of every block through Create >
    // Surface, shaded in the colours of the scalar.
    void colourSurfaces(CPlot3DSimulation* simulation, const QString& scalar)
    {
        const qint64 view = m_window->getActiveViewId();
        QList<QDockWidget*> shown;
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            if (dock->isVisible())
                shown << dock;
        SelectableManager()->selectOnly(view, simulation->getId(),
                                        SelectableManager()->getSelectableList(view, simulation->getId(), 16, false));
        QAction* surface = visibleMenuAction(m_window.get(), {"Create", "Surface"});
        QVERIFY(surface);
        surface->trigger();
        QCOMPARE(SelectableManager()->getSelectableList(view, simulation->getId(), 1, false).size(),
                 simulation->getItemIdList(0).size());
        QLineEdit* edit = scalarEdit(m_window.get());
        QVERIFY(edit);
        edit->setText(scalar);
        emit edit->editingFinished();
        QAction* shaded = visibleMenuAction(m_window.get(), {"Display", "Shaded"});
        QVERIFY(shaded);
        shaded->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        // The surface's dock opened beside the view; the view gets its room back.
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            if (dock->isVisible() && !shown.contains(dock))
                dock->hide();
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/make_plot3d_imports.py");
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, m_dir.path()}), 0);
        // Structured CGNS files: a 3D zone whose flow field is not 1 anywhere
        // (slot 3 of the file is that field, no iblank), and a planar zone of
        // a two-dimensional base.
        QVERIFY(cgnsfixtures::writeFieldWithRind(path("zones.cgns"), IVector3D(5, 4, 3), false, 0, "Density",
                                                 [](long long i, long long j, long long k) {
                                                     return 0.5 * double(i + j + k);
                                                 }));
        cgnsfixtures::SStructuredZone plane;
        plane.size = IVector3D(6, 5, 1);
        plane.planar = true;
        plane.withoutZ = true;
        QVERIFY(cgnsfixtures::writeStructured(path("plane.cgns"), {plane}));
        installChooser();
        m_log = path("debug.log");
        Debugger()->setFileName(m_log);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { removeSimulations(); }

    void cleanupTestCase()
    {
        Debugger()->setFileName(QString());
        CPlot3DDialog::setFileChooser(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // Two blocks of 11 x 17 x 1 with a 2D Q file: their K surfaces coloured
    // by the density, which rises along x.
    void planarGridWithQ()
    {
        takeLog();
        CPlot3DSimulation* simulation = analyze(path("plate.x"), path("plate.q"));
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemIdList(0).size(), 2);
        QCOMPARE(simulation->getQFile(), path("plate.q"));
        colourSurfaces(simulation, QStringLiteral("R"));
        const QImage image = viewImage(cameraOn({0, 0, 0}, {2.05f, 1.6f, 0}, 0, 0, viewer()->size()));
        const QString log = takeLog();
        QVERIFY2(!log.contains(QLatin1String("fits no")) && !log.contains(QLatin1String("(taken for"))
                     && !log.contains(QLatin1String("Invalid")), qPrintable(log));
        QVERIFY(drawnPixels(image) > image.width() * image.height() / 4);
        const QString mismatch = checkWidgetImage(image, "app", "plot3d-import-planar", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Three blocks of 4 x 11 x 11 in an ASCII file, one above the other: their
    // K surfaces coloured by Y, read from the ASCII file as a binary grid's
    // coordinates are.
    void asciiGrid()
    {
        takeLog();
        CPlot3DSimulation* simulation = analyze(path("boxes.xyz"), QString());
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemIdList(0).size(), 3);
        colourSurfaces(simulation, QStringLiteral("Y"));
        const QImage image = viewImage(cameraOn({0, 0, 0}, {1.5f, 6.4f, 2}, 30, -30, viewer()->size()));
        const QString log = takeLog();
        QVERIFY2(!log.contains(QLatin1String("fits no")) && !log.contains(QLatin1String("(taken for"))
                     && !log.contains(QLatin1String("Invalid")), qPrintable(log));
        QVERIFY(drawnPixels(image) > image.width() * image.height() / 20);
        const QString mismatch = checkWidgetImage(image, "app", "plot3d-import-ascii", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Structured CGNS files typed into the browser's name field: their
    // blocks are drawn.
    void structuredCgns_data()
    {
        QTest::addColumn<bool>("planar");
        QTest::newRow("3D zone with a flow field") << false;
        QTest::newRow("planar zone") << true;
    }
    void structuredCgns()
    {
        QFETCH(bool, planar);
        const QString file = path(planar ? "plane.cgns" : "zones.cgns");
        takeLog();
        CPlot3DSimulation* simulation = analyze(file, QString(), true);
        QVERIFY(simulation);
        QCOMPARE(simulation->getGridFile(), file);
        QCOMPARE(simulation->getItemIdList(0).size(), 1);
        const QImage image = viewImage(planar ? cameraOn({0, 0, 0}, {2.5f, 1, 0}, 0, 0, viewer()->size())
                                              : cameraOn({0, 0, 0}, {2, 0.75f, 0.25f}, 30, -30, viewer()->size()));
        const QString log = takeLog();
        QVERIFY2(!log.contains(QLatin1String("Failed")) && !log.contains(QLatin1String("fits no"))
                     && !log.contains(QLatin1String("(taken for")), qPrintable(log));
        QCOMPARE(m_gui.m_messages, QStringList());
        const QString mismatch = checkWidgetImage(image, "app", planar ? "plot3d-import-cgns-planar"
                                                                       : "plot3d-import-cgns-zones",
                                                  kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Each kind of refusal: a grid one byte short, a grid with a dimension
    // beyond the limit, a damaged ASCII grid, a Q file one value short, a Q
    // file and a CGNS file offered for the other row. The box names the file,
    // what it was taken for and the reason; nothing is registered, and the
    // cancelled analysis leaves no case.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asQ");
        QTest::addColumn<QString>("reason");
        const QString grid = QStringLiteral(" (taken for a Plot3D grid file): ");
        const QString q = QStringLiteral(" (taken for a Plot3D Q file): ");
        QTest::newRow("grid one byte short")
            << "short.x" << false
            << grid + "the file is cut short: it holds 299 bytes where one 3D block of 2 x 3 x 2 points (double "
                      "precision, C binary) needs 300";
        QTest::newRow("dimension beyond the limit")
            << "huge.x" << false << grid + "block 1 has a dimension of 40000 (1 to 32000 allowed)";
        QTest::newRow("ASCII grid one value short")
            << "cut.xyz" << false << grid + "as an ASCII grid, block 3 holds 1451 of its 1452 values";
        QTest::newRow("Q file one value short")
            << "short.q" << true
            << q + "the file is cut short: it holds 416 bytes where one 2D block of 3 x 4 points (4 values per "
                   "point, double precision, C binary) needs 424";
        QTest::newRow("Q file as the grid") << "plate.q" << false << grid + "it is a Plot3D Q file, not a grid file";
        QTest::newRow("structured CGNS as the Q file")
            << "zones.cgns" << true << q + "it is a structured CGNS file, not a Q file";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(bool, asQ);
        QFETCH(QString, reason);
        QVERIFY(QFile::exists(path(file)));
        m_boxTitle.clear();
        m_boxText.clear();
        runImport(asQ ? path("plate.x") : path(file), asQ ? path(file) : QString(), false,
                  [](CPlot3DDialog* dialog) { dialog->on_m_pCancelB_clicked(); });
        // The analysis, cancelled after the refusal, leaves no empty case and
        // no empty "Plot3D" tab behind.
        QVERIFY(!m_window->getActiveSimulation(-1));
        QVERIFY(SimulationManager()->getSimulationsIdList(m_window->getActiveViewId()).isEmpty());
        auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("No Simulation"));
        QCOMPARE(m_boxTitle, QStringLiteral("Invalid file"));
        QCOMPARE(m_boxText, QStringLiteral("The selected file could not be identified:\n%1%2").arg(path(file), reason));
    }
};

} // namespace tst_gl_plot3dimports

using tst_gl_plot3dimports::TestPlot3DImports;

QTEST_MAIN(TestPlot3DImports)
#include "tst_gl_plot3dimports.moc"
