// Zoom To Fit and Reset View in the real main window under Xvfb fit the
// whole box of what the view shows: three generated Plot3D blocks (a long
// thin rod far beyond the default depth range, a plate seen edge-on, a tall
// column off the origin) in a square, a wide and a narrow pane. The corners
// of each block's box, projected by the pane's camera, lie inside the pane
// and inside its depth range, the box filling 90 % of the pane along its
// tighter direction; after
// the "Rotate Up" keys the block is still drawn about its centre. Each
// block after Reset View in the square pane equals a reference image.
#include "core/imageconverter.h"
#include "docks/dockwidget.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <memory>

namespace tst_gl_camerafit {

using namespace plot3dimport;

// A generated block: its node count, its box and where node (i, j, k) lies.
struct SShape
{
    IVector3D dims;
    DVector3D low, high;

    DVector3D node(int, qint64 i, qint64 j, qint64 k) const
    {
        auto along = [](double a, double b, qint64 n, qint64 count) {
            return count > 1 ? a + (b - a) * double(n) / double(count - 1) : a;
        };
        return DVector3D(along(low.x, high.x, i, dims.x), along(low.y, high.y, j, dims.y),
                         along(low.z, high.z, k, dims.z));
    }
};

SShape shape(const QString& name)
{
    // A rod 400 long whose nearest face lies 2596 in front of the origin.
    if (name == QLatin1String("long thin"))
        return {IVector3D(21, 3, 3), DVector3D(2000, -4, 2596), DVector3D(2400, 4, 2604)};
    // A plate without thickness in y: Reset View sees only its edge.
    if (name == QLatin1String("flat"))
        return {IVector3D(11, 2, 6), DVector3D(-30, 5, -10), DVector3D(30, 5, 10)};
    // A column 300 high, 500 to the left of the origin.
    return {IVector3D(3, 16, 3), DVector3D(-510, 0, -10), DVector3D(-490, 300, 10)};
}

const int kTolerance = 16;
const int kAllowedPixels = 150;

class TestCameraFit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    qint64 m_nViewId = -1;

    COpenGLDrawer* drawer() const
    {
        return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->m_pOglDrawer;
    }

    // Resizes the window until the drawing area has the size.
    bool shapePane(QSize size)
    {
        for (int attempt = 0; attempt < 8 && drawer()->size() != size; ++attempt) {
            m_pWindow->resize(m_pWindow->size() + size - drawer()->size());
            QTest::qWait(50);
        }
        return drawer()->size() == size;
    }

    // The box's corners through the pane's camera, in normalised device
    // coordinates: [-1, 1] in each is inside the pane and its depth range.
    static std::array<QVector3D, 8> projected(const COpenGLDrawer& pane, const SShape& s)
    {
        const SCamera camera = pane.getCamera();
        const QMatrix4x4 m = camera.projectionMatrix * camera.viewMatrix;
        std::array<QVector3D, 8> corners;
        for (int c = 0; c < 8; ++c)
            corners[c] = m.map(QVector3D(float(c & 1 ? s.high.x : s.low.x), float(c & 2 ? s.high.y : s.low.y),
                                         float(c & 4 ? s.high.z : s.low.z)));
        return corners;
    }

    // Empty when every corner lies inside the pane and the depth range and
    // the box fills 90 % of the pane along its tighter direction; else what
    // is wrong.
    static QString fitted(const COpenGLDrawer& pane, const SShape& s, const char* step)
    {
        const float slack = 1e-4f, share = 0.9f;
        float widest = 0;
        QStringList outside;
        for (const QVector3D& p : projected(pane, s)) {
            widest = std::max({widest, std::abs(p.x()), std::abs(p.y())});
            if (std::abs(p.x()) > share + slack || std::abs(p.y()) > share + slack || std::abs(p.z()) > 1)
                outside << QStringLiteral("(%1, %2, %3)").arg(p.x()).arg(p.y()).arg(p.z());
        }
        if (!outside.isEmpty())
            return QStringLiteral("%1: corners outside the pane: %2").arg(step, outside.join(QLatin1Char(' ')));
        if (widest < share - slack)
            return QStringLiteral("%1: the box fills only %2 of the pane").arg(step).arg(widest);
        return QString();
    }

    // Pixels of the block, not of the blue background: its grey faces, its
    // green grid lines or its light blue outline (all a plate seen edge-on
    // shows).
    static int blockPixels(const QImage& image)
    {
        int count = 0;
        const QImage rgb = CImageConverter::convert(image, QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb p = rgb.pixel(x, y);
                const bool grey = qRed(p) > 40 && std::abs(qRed(p) - qBlue(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12;
                const bool green = qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p);
                const bool outline = qBlue(p) > 220 && qRed(p) < 120;
                if (grey || green || outline)
                    ++count;
            }
        return count;
    }

    // Holds the "Rotate Up" keys (Control + Shift + Up) until the camera has
    // turned (at most a few seconds on a busy machine) and a little longer;
    // the view's timer turns the camera about the pivot while they are down.
    bool rotateUp()
    {
        const QMatrix4x4 before = drawer()->getCamera().viewMatrix;
        QWindow* window = m_pWindow->windowHandle();
        drawer()->setFocus();
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyPress(window, Qt::Key_Shift, both);
        QTest::keyPress(window, Qt::Key_Up, both);
        const bool turned =
            QTest::qWaitFor([&] { return !qFuzzyCompare(drawer()->getCamera().viewMatrix, before); }, 5000);
        QTest::qWait(50);
        QTest::keyRelease(window, Qt::Key_Up, both);
        QTest::keyRelease(window, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
        QTest::qWait(50);
        return turned;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        m_pWindow = showMainWindow(QSize(1000, 800));
        for (CDockWidget* dock : m_pWindow->getDockWidgetList())
            dock->hide();
        m_nViewId = m_pWindow->getActiveViewId();
        // The background and the axes alone count as no block.
        QVERIFY(blockPixels(drawer()->grabFramebuffer()) < 20);
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    // Each row's block leaves the view with it.
    void cleanup()
    {
        for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
            SimulationManager()->removeSimulation(simulation, m_nViewId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fitsTheWholeBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("pane");
        for (const char* name : {"long thin", "flat", "tall"})
            for (const auto& pane : {std::make_pair("square", QSize(500, 500)), std::make_pair("wide", QSize(900, 300)),
                                     std::make_pair("narrow", QSize(260, 640))})
                QTest::addRow("%s, %s pane", name, pane.first) << QString::fromLatin1(name) << pane.second;
    }

    void fitsTheWholeBox()
    {
        QFETCH(QString, name);
        QFETCH(QSize, pane);
        const SShape s = shape(name);
        const QString grid = m_dir.filePath(name + QStringLiteral(".x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {s.dims}, [&s](int b, qint64 i, qint64 j, qint64 k) {
            return s.node(b, i, j, k);
        }));
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, m_nViewId);
        QVERIFY(simulation->updateComputationalData(gridPack(grid), CDataPack(), {}, false, false));
        SimulationManager()->setActiveSimulationId(m_nViewId, simulation->getId());
        m_pWindow->SlotActiveSimulationChanged();
        SelectableManager()->selectAll(m_nViewId, simulation->getId());
        m_pWindow->SlotShadedWireframeDisplay();
        SelectableManager()->deselectAll(m_nViewId, simulation->getId());
        QVERIFY2(shapePane(pane), qPrintable(QStringLiteral("the pane is %1 x %2")
                                                 .arg(drawer()->width())
                                                 .arg(drawer()->height())));
        COpenGLDrawer* view = drawer();

        // Zoom To Fit from an oblique view.
        QMatrix4x4 oblique;
        oblique.rotate(-35, 1, 0, 0);
        oblique.rotate(25, 0, 1, 0);
        view->positionCamera(oblique);
        m_pWindow->SlotZoomToFit();
        QString failure = fitted(*view, s, "Zoom To Fit");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(blockPixels(view->grabFramebuffer()) > 100);

        // Reset View: down the z axis, fitted.
        m_pWindow->SlotResetView();
        failure = fitted(*view, s, "Reset View");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QImage reset = view->grabFramebuffer();
        if (pane == QSize(500, 500)) {
            failure = checkWidgetImage(reset, QStringLiteral("app"),
                                       QStringLiteral("camerafit-") + QString(name).replace(QLatin1Char(' '), QLatin1Char('-')),
                                       kTolerance, kAllowedPixels);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }

        // The rotation keys turn the block about its centre: it stays drawn,
        // its centre in the pane and its box inside the depth range.
        const QMatrix4x4 before = view->getCamera().viewMatrix;
        QVERIFY2(rotateUp(), "the camera did not turn while the keys were held");
        QVERIFY(!qFuzzyCompare(view->getCamera().viewMatrix, before));
        const SCamera camera = view->getCamera();
        const DVector3D c = (s.low + s.high) * 0.5;
        const QVector3D centre =
            (camera.projectionMatrix * camera.viewMatrix).map(QVector3D(float(c.x), float(c.y), float(c.z)));
        QVERIFY2(std::abs(centre.x()) < 0.05f && std::abs(centre.y()) < 0.05f,
                 qPrintable(QStringLiteral("centre at (%1, %2)").arg(centre.x()).arg(centre.y())));
        for (const QVector3D& p : projected(*view, s))
            QVERIFY2(std::abs(p.z()) <= 1, qPrintable(QStringLiteral("a corner at depth %1").arg(p.z())));
        const QImage rotated = view->grabFramebuffer();
        const QString saved = QStringLiteral(ORVEL_BINARY_DIR "/widget-images/camerafit-%1-rotated.png")
                                  .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QDir().mkpath(QFileInfo(saved).absolutePath());
        rotated.save(saved);
        QVERIFY2(blockPixels(rotated) > 100, qPrintable(QStringLiteral("the block is not drawn (%1)").arg(saved)));
    }
};

} // namespace tst_gl_camerafit

using tst_gl_camerafit::TestCameraFit;

QTEST_MAIN(TestCameraFit)
#include "tst_gl_camerafit.moc"
