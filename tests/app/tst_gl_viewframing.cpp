// The real main window under Xvfb frames what it opens and what Zoom To Fit
// and Reset View are asked for: multi-bin.xyz (two blocks side by side)
// through File > Analyze... > PLOT3D, a block twice as wide as high in a
// wide, a tall and a square pane, a curved block, a hexahedral CGNS grid
// imported into a new Selka case through File > Import > CGNS..., and a
// hexahedral and a planar CGNS grid through File > Analyze... > CGNS, and
// multi-bin.xyz imported into a new Nubra case through File > Import >
// Plot3D.... Every
// corner of the grid's box, projected by the pane's camera, lies some pixels
// inside the pane, and the grid fills most of it; in the picture no pixel of
// the grid touches the pane's border. Each framing is compared with a
// reference image.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "cgnsfixtures.h"
#include "core/imageconverter.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/caseviewfixture.h"
#include "support/kindanswer.h"
#include "support/menuaction.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QDockWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>

#include <cmath>
#include <memory>

namespace tst_gl_viewframing {

// Rasterisation differs a little between runs of llvmpipe at the edges.
const int kTolerance = 24;
const int kAllowedPixels = 400;
// How far inside the pane a projected corner must lie, in pixels: a line
// drawn there is drawn whole.
const double kInside = 3;

// A grid's bounding box in world coordinates.
struct SBox
{
    QVector3D low, high;
};

class TestGlViewFraming : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    COpenGLDrawer* drawer() const { return m_window->getOglViewer(m_window->getActiveViewIndex())->m_pOglDrawer; }

    void removeSimulations()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Resizes the window until the drawing area has the size.
    bool shapePane(QSize size)
    {
        for (int attempt = 0; attempt < 8 && drawer()->size() != size; ++attempt) {
            m_window->resize(m_window->size() + size - drawer()->size());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QTest::qWait(50);
        }
        return drawer()->size() == size;
    }

    void trigger(const QStringList& path)
    {
        QAction* action = visibleMenuAction(m_window.get(), path);
        QVERIFY2(action, qPrintable(path.join(QStringLiteral(" > "))));
        action->trigger();
    }

    // File > Analyze... > PLOT3D of a grid file, its blocks kept.
    void analyzePlot3D(const QString& grid)
    {
        QStringList chosen{grid};
        CPlot3DDialog::setFileChooser([&chosen](const QString&, const QString&, const QString&) {
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        });
        CModalAnswer import([](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                CKindAnswer<CListDialog> grids([](CListDialog* list) { list->m_pOKB->click(); });
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            dialog->on_m_pOKB_clicked();
        });
        trigger({"File", "Analyze...", "PLOT3D"});
        CPlot3DDialog::setFileChooser(nullptr);
        QVERIFY(import.m_answered);
        QVERIFY(m_window->getActiveSimulation(-1));
    }

    // File > Analyze... > CGNS of a folder; the boxes shown.
    QStringList analyzeCgns(const QString& folder)
    {
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        CBoxCatcher boxes(QMessageBox::No);
        trigger({"File", "Analyze...", "CGNS"});
        CFileBrowser::setAnswerer(nullptr);
        return boxes.m_texts;
    }

    // Empty when every corner of the box, projected by the pane's camera,
    // lies kInside pixels inside the pane and the box fills at least 80 % of
    // it along its tighter direction; else what is wrong.
    static QString framing(const COpenGLDrawer& pane, const SBox& box, const QString& step)
    {
        return framing(pane, QVector<SBox>{box}, step);
    }

    // The same for the corners of several boxes, which fill the pane together.
    static QString framing(const COpenGLDrawer& pane, const QVector<SBox>& boxes, const QString& step)
    {
        const SCamera camera = pane.getCamera();
        const QMatrix4x4 m = camera.projectionMatrix * camera.viewMatrix;
        const double w = pane.width(), h = pane.height();
        double left = w, right = 0, top = h, bottom = 0;
        QStringList outside;
        for (int c = 0; c < 8 * boxes.size(); ++c) {
            const SBox& box = boxes[c / 8];
            const QVector3D p = m.map(QVector3D(c & 1 ? box.high.x() : box.low.x(), c & 2 ? box.high.y() : box.low.y(),
                                                c & 4 ? box.high.z() : box.low.z()));
            const double x = (p.x() + 1) / 2 * w, y = (1 - p.y()) / 2 * h;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (x < kInside || x > w - kInside || y < kInside || y > h - kInside || std::abs(p.z()) > 1)
                outside << QStringLiteral("(%1, %2)").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
        }
        if (!outside.isEmpty())
            return QStringLiteral("%1: corners at or beyond the edge of the %2 x %3 pane: %4")
                .arg(step).arg(w).arg(h).arg(outside.join(QLatin1Char(' ')));
        const double filled = std::max((right - left) / w, (bottom - top) / h);
        if (filled < 0.8)
            return QStringLiteral("%1: the box fills only %2 of the pane").arg(step).arg(filled);
        return QString();
    }

    // Empty when no pixel of the picture that differs from the view's
    // background lies on the pane's border and some lie inside; the
    // overlays are off.
    static QString pictureInside(const QImage& picture, const QString& step)
    {
        QImage background(picture.size(), QImage::Format_RGB32);
        {
            QPainter painter(&background);
            painter.fillRect(background.rect(), Preferences()->m_backgroundBrush);
        }
        const QImage shown = CImageConverter::convert(picture, QImage::Format_RGB32);
        int drawn = 0;
        QStringList onBorder;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y), q = background.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) < 60)
                    continue;
                ++drawn;
                const bool border = x == 0 || y == 0 || x == shown.width() - 1 || y == shown.height() - 1;
                if (border && onBorder.size() < 5)
                    onBorder << QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        if (drawn < 100)
            return QStringLiteral("%1: the grid is not drawn").arg(step);
        if (!onBorder.isEmpty())
            return QStringLiteral("%1: the grid is drawn on the pane's border at %2")
                .arg(step, onBorder.join(QLatin1Char(' ')));
        return QString();
    }

    // Checks the framing and the picture after a step; compares the picture
    // with the reference of that name when one is given.
    void checkFramed(const SBox& box, const QString& step, const QString& reference = QString())
    {
        checkFramed(QVector<SBox>{box}, step, reference);
    }

    void checkFramed(const QVector<SBox>& boxes, const QString& step, const QString& reference)
    {
        COpenGLDrawer* view = drawer();
        QString failure = framing(*view, boxes, step);
        const QImage picture = settledImage(view);
        if (!failure.isEmpty())
            picture.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/viewframing-failed.png"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        failure = pictureInside(picture, step);
        if (!failure.isEmpty()) {
            const QString saved = QStringLiteral(ORVEL_BINARY_DIR "/widget-images/viewframing-failed.png");
            picture.save(saved);
            QFAIL(qPrintable(failure + QStringLiteral(" (") + saved + QLatin1Char(')')));
        }
        if (!reference.isEmpty()) {
            failure = checkWidgetImage(picture, QStringLiteral("app"), reference, kTolerance, kAllowedPixels);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }

    // Zoom To Fit from an oblique camera, then Reset View, through the View menu.
    void fitAndReset(const SBox& box, const QString& reference)
    {
        QMatrix4x4 oblique;
        oblique.rotate(-35, 1, 0, 0);
        oblique.rotate(25, 0, 1, 0);
        drawer()->positionCamera(oblique);
        trigger({"View", "Zoom", "Zoom To Fit"});
        checkFramed(box, QStringLiteral("Zoom To Fit"));
        if (QTest::currentTestFailed())
            return;
        trigger({"View", "Zoom", "Reset View"});
        checkFramed(box, QStringLiteral("Reset View"), reference);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1100, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The pictures show the grid alone: no axes, no pivot marker.
        Preferences()->m_bShowAxes = false;
        Preferences()->m_nRotationAxisVisibility = 0;
    }

    void cleanup()
    {
        CFileBrowser::setAnswerer(nullptr);
        removeSimulations();
    }

    // The corner triad seen with X pointing left (the view from behind) and
    // turned so too with Y pointing down: every label lies whole inside the
    // pane, none cut at its edge.
    void triadLabelsInsideThePane_data()
    {
        QTest::addColumn<QVector<float>>("turns"); // angle and axis, in order
        QTest::newRow("X to the left") << QVector<float>{180, 0, 1, 0};
        QTest::newRow("X to the left, Y down") << QVector<float>{180, 0, 0, 1};
    }

    void triadLabelsInsideThePane()
    {
        QFETCH(QVector<float>, turns);
        QVERIFY(shapePane(QSize(640, 520)));
        Preferences()->m_bShowAxes = true;
        QMatrix4x4 view;
        for (int i = 0; i + 3 < turns.size(); i += 4)
            view.rotate(turns[i], turns[i + 1], turns[i + 2], turns[i + 3]);
        drawer()->positionCamera(view);
        drawer()->Redraw(false);
        QTest::qWait(200);
        const QImage picture = drawer()->grabFramebuffer();
        Preferences()->m_bShowAxes = false;
        // Nothing but the triad is drawn: what differs from the background.
        QImage background(picture.size(), QImage::Format_RGB32);
        {
            QPainter painter(&background);
            painter.fillRect(background.rect(), Preferences()->m_backgroundBrush);
        }
        const QImage shown = CImageConverter::convert(picture, QImage::Format_RGB32);
        int drawn = 0;
        QStringList nearEdge;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y), q = background.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) < 60)
                    continue;
                ++drawn;
                if ((x < 1 || y < 1 || x > shown.width() - 2 || y > shown.height() - 2) && nearEdge.size() < 5)
                    nearEdge << QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        QVERIFY2(drawn > 30, qPrintable(QString::number(drawn)));
        QVERIFY2(nearEdge.isEmpty(), qPrintable(nearEdge.join(QLatin1Char(' '))));
        const QString reference = QStringLiteral("viewframing-triad-%1")
                                      .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("-")).replace(' ', '-'));
        const QString failure = checkWidgetImage(picture, QStringLiteral("app"), reference, kTolerance, kAllowedPixels);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        closeWindow();
    }

    // Two blocks of 8 x 12 x 12 side by side, framed as opened, by Zoom To
    // Fit and by Reset View.
    void multiBin()
    {
        REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
        const QString grid = m_dir.filePath(QStringLiteral("multi-bin.xyz"));
        QVERIFY(QFile::copy(peers::testDataDir() + QStringLiteral("/plot3d/multi-bin.xyz"), grid));
        QVERIFY(shapePane(QSize(640, 520)));
        analyzePlot3D(grid);
        // Both blocks' boxes together, as numpy reads the file.
        const SBox box{QVector3D(-7.81574726f, 0, 0), QVector3D(14.3622036f, 8.32755852f, 5.72425127f)};
        checkFramed(box, QStringLiteral("opened"));
        if (QTest::currentTestFailed())
            return;
        fitAndReset(box, QStringLiteral("viewframing-multi-bin"));
    }

    // A block twice as wide as high in panes of three shapes: framed as
    // opened, by Zoom To Fit and by Reset View.
    void twoToOneBox_data()
    {
        QTest::addColumn<QSize>("pane");
        QTest::newRow("wide") << QSize(900, 300);
        QTest::newRow("tall") << QSize(260, 640);
        QTest::newRow("square") << QSize(500, 500);
    }

    void twoToOneBox()
    {
        QFETCH(QSize, pane);
        const SBox box{QVector3D(100, 50, -2), QVector3D(120, 60, 2)};
        const QString grid = m_dir.filePath(QStringLiteral("box-%1.x").arg(QTest::currentDataTag()));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(9, 5, 3)}, [&box](int, qint64 i, qint64 j, qint64 k) {
            return DVector3D(box.low.x() + 20.0 * double(i) / 8, box.low.y() + 10.0 * double(j) / 4,
                             box.low.z() + 4.0 * double(k) / 2);
        }));
        QVERIFY2(shapePane(pane), qPrintable(QStringLiteral("the pane is %1 x %2").arg(drawer()->width()).arg(drawer()->height())));
        analyzePlot3D(grid);
        checkFramed(box, QStringLiteral("opened"));
        if (QTest::currentTestFailed())
            return;
        fitAndReset(box, QStringLiteral("viewframing-box-%1").arg(QTest::currentDataTag()));
    }

    // Half a thick ring, as curved grids around a body are: its arcs reach
    // the top of its box between its corners.
    void curvedBlock()
    {
        const QString grid = m_dir.filePath(QStringLiteral("curved.x"));
        const int n = 33;
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(n, n, n)}, [](int, qint64 i, qint64 j, qint64 k) {
            const double a = M_PI * double(i) / (n - 1), r = 10.0 + 10.0 * double(j) / (n - 1);
            return DVector3D(r * std::cos(a), r * std::sin(a), 5.0 * double(k) / (n - 1));
        }));
        QVERIFY(shapePane(QSize(640, 520)));
        analyzePlot3D(grid);
        const SBox box{QVector3D(-20, 0, 0), QVector3D(20, 20, 5)};
        checkFramed(box, QStringLiteral("opened"), QStringLiteral("viewframing-curved"));
    }

    // A cube of hexahedra spanning 0 to 2, its six sides walls (drawn),
    // imported into a new Selka case: framed as imported.
    void importedHexahedralGrid()
    {
        cgnsfixtures::SMeshZone cube =
            cgnsfixtures::cubeZone(4, 0.0, {"WALL_W", "WALL_E", "WALL_S", "WALL_N", "WALL_B", "WALL_T"});
        for (QVector<double>* axis : {&cube.x, &cube.y, &cube.z})
            for (double& v : *axis)
                v *= 2;
        const QString file = m_dir.filePath(QStringLiteral("cube.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(file, {cube}));
        QVERIFY(shapePane(QSize(640, 520)));
        trigger({"File", "New Simulation...", "Selka"});
        CFileBrowser::setAnswerer([file](const QString& caption, const QString&) {
            return caption == QLatin1String("Select CGNS File") ? file : QString();
        });
        {
            CBoxCatcher boxes;
            trigger({"File", "Import", "CGNS..."});
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        const SBox box{QVector3D(0, 0, 0), QVector3D(2, 2, 2)};
        checkFramed(box, QStringLiteral("imported"), QStringLiteral("viewframing-selka-import"));
    }

    // The two blocks of multi-bin.xyz imported as zones into a new Nubra
    // case: framed as imported.
    void importedIntoNubraCase()
    {
        REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
        const QString grid = m_dir.filePath(QStringLiteral("nubra-zones.xyz"));
        QVERIFY(QFile::copy(peers::testDataDir() + QStringLiteral("/plot3d/multi-bin.xyz"), grid));
        QVERIFY(shapePane(QSize(640, 520)));
        trigger({"File", "New Simulation...", "Nubra"});
        CFileBrowser::setFilesAnswerer([grid](const QString& caption, const QString&) {
            return caption == QLatin1String("Select grid file(s)") ? QStringList{grid} : QStringList();
        });
        CNubraSimulation::setBlockChooser([](const QString&) { return QVector<qint64>{0, 1}; });
        const auto restore = qScopeGuard([] {
            CFileBrowser::setFilesAnswerer(nullptr);
            CNubraSimulation::setBlockChooser(nullptr);
        });
        {
            CBoxCatcher boxes;
            trigger({"File", "Import", "Plot3D..."});
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        auto* simulation = dynamic_cast<CNubraSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemIdList(ITEM_TYPE_ZONE).size(), 2);
        const SBox box{QVector3D(-7.81574726f, 0, 0), QVector3D(14.3622036f, 8.32755852f, 5.72425127f)};
        checkFramed(box, QStringLiteral("imported"), QStringLiteral("viewframing-nubra-import"));
    }

    // A hexahedral and a planar grid with a pressure field through File >
    // Analyze... > CGNS: framed as analysed.
    void analysedCgnsGrids_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QVector3D>("low");
        QTest::addColumn<QVector3D>("high");
        const auto pressure = [](cgnsfixtures::SMeshZone& zone) {
            QVector<double> values;
            for (double x : zone.x)
                values << 1e5 + 100 * x;
            zone.fields = {{"Pressure", values}};
        };
        cgnsfixtures::SMeshZone cube =
            cgnsfixtures::cubeZone(4, 0.0, {"WALL_W", "WALL_E", "WALL_S", "WALL_N", "WALL_B", "WALL_T"});
        for (double& v : cube.y)
            v *= 3;
        pressure(cube);
        const QString hexahedra = m_dir.filePath(QStringLiteral("analysed-hexahedra"));
        QVERIFY(QDir().mkpath(hexahedra));
        QVERIFY(cgnsfixtures::writeMesh(hexahedra + QStringLiteral("/cube.cgns"), {cube}));
        QTest::newRow("hexahedra") << hexahedra << QVector3D(0, 0, 0) << QVector3D(1, 3, 1);

        // A plate of 8 x 4 quadrilaterals spanning 2 x 1 in z = 0, without
        // boundary conditions: its cells are drawn.
        cgnsfixtures::SMeshZone plane;
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 8; ++i) {
                plane.x << 0.25 * i;
                plane.y << 0.25 * j;
                plane.z << 0.0;
            }
        cgnsfixtures::SElementSection quads{"Quadrilaterals", CGNS_ENUMV(QUAD_4), 0, {}};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 8; ++i) {
                const int a = 1 + i + 9 * j;
                quads.connectivity << a << a + 1 << a + 10 << a + 9;
                ++quads.elements;
            }
        plane.sections = {quads};
        plane.cells = quads.elements;
        pressure(plane);
        const QString planar = m_dir.filePath(QStringLiteral("analysed-planar"));
        QVERIFY(QDir().mkpath(planar));
        QVERIFY(cgnsfixtures::writeMeshBases(planar + QStringLiteral("/plane.cgns"), {{"Base", 2, {plane}}}));
        QTest::newRow("planar") << planar << QVector3D(0, 0, 0) << QVector3D(2, 1, 0);
    }

    void analysedCgnsGrids()
    {
        QFETCH(QString, folder);
        QFETCH(QVector3D, low);
        QFETCH(QVector3D, high);
        QVERIFY(shapePane(QSize(640, 520)));
        const QStringList boxes = analyzeCgns(folder);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(m_window->getActiveSimulation(-1));
        checkFramed({low, high}, QStringLiteral("analysed"),
                    QStringLiteral("viewframing-analysed-%1").arg(QTest::currentDataTag()));
    }

    // Cases added to a view that shows another, each drawing nothing at
    // first (their boundary conditions hidden): beside a Dravo case on a cube
    // of hexahedra spanning 0 to 2, a new Selka case importing a mixed grid
    // spanning 0 to 250, then a planar grid from -300 to -100 analysed. The
    // view frames what is drawn, the Dravo case, as each is added and at
    // Zoom To Fit, not the hidden grids beside it; once the boundaries are
    // shown (Display > Show), Zoom To Fit frames them all inside the pane.
    void casesAddedBesideAnother()
    {
        QVERIFY(shapePane(QSize(640, 520)));
        const auto importInto = [this](const QString& module, const QString& file) {
            trigger({"File", "New Simulation...", module});
            CFileBrowser::setAnswerer([file](const QString& caption, const QString&) {
                return caption == QLatin1String("Select CGNS File") ? file : QString();
            });
            CBoxCatcher boxes;
            trigger({"File", "Import", "CGNS..."});
            CFileBrowser::setAnswerer(nullptr);
            return boxes.m_texts;
        };
        const auto scaled = [](cgnsfixtures::SMeshZone zone, double scale, double shift) {
            for (QVector<double>* axis : {&zone.x, &zone.y, &zone.z})
                for (double& v : *axis)
                    v *= scale;
            for (double& v : zone.x)
                v += shift;
            return zone;
        };
        const auto framed = [this](const QVector<SBox>& boxes, const QString& step) {
            QTest::qWait(100);
            return framing(*drawer(), boxes, step);
        };
        const QString small = m_dir.filePath(QStringLiteral("beside-small.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(
            small, {scaled(cgnsfixtures::cubeZone(2, 0.0, {"WALL_W", "WALL_E", "WALL_S", "WALL_N", "WALL_B", "WALL_T"}),
                           2, 0)}));
        QStringList boxes = importInto(QStringLiteral("Dravo"), small);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        checkFramed({QVector3D(0, 0, 0), QVector3D(2, 2, 2)}, QStringLiteral("first case"));
        if (QTest::currentTestFailed())
            return;

        const QString large = m_dir.filePath(QStringLiteral("beside-large.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(large, {scaled(cgnsfixtures::wellZone(), 250, 0)}));
        boxes = importInto(QStringLiteral("Selka"), large);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QCOMPARE(SimulationManager()->getSimulationsIdList(m_window->getActiveViewId()).size(), 2);
        const SBox first{QVector3D(0, 0, 0), QVector3D(2, 2, 2)}, second{QVector3D(0, 0, 0), QVector3D(250, 250, 250)};
        QString failure = framed({first}, QStringLiteral("second case"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QMatrix4x4 oblique;
        oblique.rotate(-35, 1, 0, 0);
        oblique.rotate(25, 0, 1, 0);
        drawer()->positionCamera(oblique);
        trigger({"View", "Zoom", "Zoom To Fit"});
        failure = framed({first}, QStringLiteral("Zoom To Fit of two"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        cgnsfixtures::SMeshZone plate = scaled(cgnsfixtures::planarZone(false), 200, -300);
        for (double& v : plate.y)
            v /= 2;
        QVector<double> pressure;
        for (double x : plate.x)
            pressure << 1e5 + x;
        plate.fields = {{"Pressure", pressure}};
        const QString folder = m_dir.filePath(QStringLiteral("beside-planar"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(cgnsfixtures::writeMeshBases(folder + QStringLiteral("/plate.cgns"), {{"Base", 2, {plate}}}));
        const int told = m_gui.m_messages.size();
        boxes = analyzeCgns(folder);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY2(m_gui.m_messages.size() == told, qPrintable(m_gui.m_messages.join(QLatin1Char('\n'))));
        const QVector<qint64> cases = SimulationManager()->getSimulationsIdList(m_window->getActiveViewId());
        QCOMPARE(cases.size(), 3);
        const QVector<SBox> all{first, second, {QVector3D(-300, 0, 0), QVector3D(-100, 100, 0)}};
        failure = framed({first}, QStringLiteral("third case"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        drawer()->positionCamera(oblique);
        trigger({"View", "Zoom", "Zoom To Fit"});
        failure = framed({first}, QStringLiteral("Zoom To Fit of three"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Every boundary shown in the fitted pane.
        const qint64 view = m_window->getActiveViewId();
        for (qint64 id : cases) {
            const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, id, 2, false);
            if (faces.isEmpty())
                continue;
            SimulationManager()->setActiveSimulationId(view, id);
            m_window->SlotActiveSimulationChanged();
            SelectableManager()->selectOnly(view, id, faces);
            trigger({"Display", "Show"});
            m_window->SlotDeselectAll();
        }
        drawer()->positionCamera(oblique);
        trigger({"View", "Zoom", "Zoom To Fit"});
        checkFramed(all, QStringLiteral("boundaries shown"), QStringLiteral("viewframing-cases-side-by-side"));
    }

private:
    void closeWindow()
    {
        removeSimulations();
        m_window.reset();
        IDocumentGui::install(nullptr);
    }
};

} // namespace tst_gl_viewframing

using tst_gl_viewframing::TestGlViewFraming;
QTEST_MAIN(TestGlViewFraming)
#include "tst_gl_viewframing.moc"
