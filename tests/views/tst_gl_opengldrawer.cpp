// The 3D drawing surface in a real window under Xvfb: sizing and pending
// cameras, the timer's navigation with held input, demotion while moving,
// the camera operations and the two view-matrix builders, the order and
// state of the shader passes recorded by test drawables, the outline pass
// and the blunt-fin grid drawn shaded and as a wireframe against reference
// images, its faces' outlines drawn through joined lists as through their
// own, display lists built between frames as while drawing, the colormap
// each of two views draws as its faces' colormaps change; a throwing
// drawable, a broken camera and a failed shader link.
#include "core/imageconverter.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "render/multilinedrawable.h"
#include "render/shadermanager.h"
#include "render/surfacedrawable.h"
#include "render/surfaceshaderprogram.h"
#include "selectables/selectable.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/debugcapture.h"
#include "support/peers.h"
#include "support/showingselectable.h"
#include "support/surfacescene.h"
#include "support/testdrawable.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "io/gridio.h"
#include "views/opengldrawer.h"

#include <QApplication>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <memory>
#include <stdexcept>

Q_DECLARE_METATYPE(SCamera)

namespace
{
// One Draw call as the passes made it.
struct SDrawCall
{
    QString name;
    bool overlay = false;
    bool depthTest = false;
    float lineWidth = 0;
    QMatrix4x4 modelView;
};

// A square drawable (CTestDrawable) that records its Draw calls and can be
// made to throw while it prepares; its limits widen through the matrix.
class CRecordingDrawable : public CTestDrawable
{
public:
    CRecordingDrawable(const QString& name, qint64 simulationId, qint64 viewId, QVector<SDrawCall>* calls)
        : CTestDrawable(simulationId, viewId, -1), m_name(name), m_calls(calls)
    {
    }

    void prepareArrays() override
    {
        if (m_bThrow)
            throw std::runtime_error("no arrays");
        CTestDrawable::prepareArrays();
    }

    void Draw(bool overlay) override
    {
        auto* gl = QOpenGLContext::currentContext()->functions();
        SDrawCall call;
        call.name = m_name;
        call.overlay = overlay;
        call.depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
        gl->glGetFloatv(GL_LINE_WIDTH, &call.lineWidth);
        call.modelView = dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_SURFACE))->getViewMatrix();
        if (m_calls)
            m_calls->append(call);
        CTestDrawable::Draw(overlay);
    }

    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override
    {
        for (const DVector3D& c : m_corners) {
            const QVector3D p = matrix.map(QVector3D(float(c.x), float(c.y), float(c.z)));
            for (int a = 0; a < 3; ++a) {
                lower[a] = qMin(lower[a], double(p[a]));
                upper[a] = qMax(upper[a], double(p[a]));
            }
        }
    }

    bool m_bThrow = false;

private:
    QString m_name;
    QVector<SDrawCall>* m_calls;
};

// A square that, like a surface drawn from display lists, counts as
// prepared only once Draw has built its lists.
class CListsAtDrawDrawable : public CRecordingDrawable
{
public:
    using CRecordingDrawable::CRecordingDrawable;

    bool isPrepareArrays() const override { return !m_bListsBuilt; }
    void Draw(bool overlay) override
    {
        CRecordingDrawable::Draw(overlay);
        m_bListsBuilt = true;
    }

    bool m_bListsBuilt = false;
};

// A block face that counts how often it makes its geometry arrays.
class CCountingSurface : public CSurfaceDrawable
{
public:
    using CSurfaceDrawable::CSurfaceDrawable;

    void prepareSurfaceGeometry() override
    {
        ++m_nGeometries;
        CSurfaceDrawable::prepareSurfaceGeometry();
    }

    int m_nGeometries = 0;
};

QSizeF boxSize(const COpenGLDrawer& d) { return QSizeF(d.m_dRight - d.m_dLeft, d.m_dTop - d.m_dBottom); }

bool near(double a, double b, double tolerance = 1e-9) { return std::fabs(a - b) <= tolerance; }

QMatrix4x4 rows(QVector3D r0, QVector3D r1, QVector3D r2)
{
    return QMatrix4x4(r0.x(), r0.y(), r0.z(), 0, r1.x(), r1.y(), r1.z(), 0, r2.x(), r2.y(), r2.z(), 0, 0, 0, 0, 1);
}

bool fuzzyEqual(const QMatrix4x4& a, const QMatrix4x4& b, float tolerance = 1e-5f)
{
    for (int k = 0; k < 16; ++k)
        if (std::fabs(a.constData()[k] - b.constData()[k]) > tolerance)
            return false;
    return true;
}
} // namespace

Q_DECLARE_METATYPE(QMatrix4x4)

class TestGlOpenGLDrawer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    qint64 m_nextView = 10;
    qint64 m_now = 1000000;
    QVector<SKeyAccelerator> m_savedBindings;
    bool m_bUseOutlineColor = true;

    // The simulation and view of the last drawer made.
    CTestSimulation* m_pSimulation = nullptr;
    qint64 m_sim = -1, m_view = -1;

    // A shown drawer of the size on a fresh view with one simulation; its
    // box is (0, 0) … (64, 64) scaled to the widget's aspect.
    std::unique_ptr<COpenGLDrawer> drawer(int w, int h)
    {
        const qint64 view = m_nextView++;
        m_pSimulation = CTestSimulation::createRegistered(view);
        m_sim = m_pSimulation->getId();
        m_view = view;
        SimulationManager()->setActiveSimulationId(view, m_sim);
        auto d = std::make_unique<COpenGLDrawer>();
        d->m_nViewId = view;
        d->m_clock = [this] { return m_now; };
        d->resize(w, h);
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            return nullptr;
        d->setCamera(camera(QPointF(32, 32), QSizeF(64, 64), QRect(0, 0, 64, 64)), 2);
        return d;
    }

    static void bind(Accelerator_e accelerator, const QVector<int>& keys, const QVector<int>& optional = {})
    {
        SKeyAccelerator binding(false, false, false, 0, keys);
        binding.optionalKeyList = optional;
        Preferences()->m_keyAcceleratorList[int(accelerator) * SKeyAccelerator::KeyPresetCount
                                            + int(Preferences()->m_nKeyPreset)] = binding;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
        // The pictures here are the scene's; the overlays have their own tests.
        Preferences()->m_bShowAxes = false;
        Preferences()->m_nRotationAxisVisibility = 0;
        m_savedBindings = Preferences()->m_keyAcceleratorList;
        m_bUseOutlineColor = Preferences()->m_bUseOutlineColor;
    }

    void cleanup()
    {
        Preferences()->m_keyAcceleratorList = m_savedBindings;
        Preferences()->m_bHighlightSelectOutline = false;
        Preferences()->m_bUseOutlineColor = m_bUseOutlineColor;
        ShaderManager()->initGlobalData();
        Preferences()->m_nZoomSensitivity = 50;
        Preferences()->m_bUseDisplayLists = true;
        Preferences()->setParameter(QStringLiteral("Data.UseParallelSurfacePrep"), false, false);
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    // The blunt-fin solution's density on the nodes of that item.
    IVariable* addBluntFinDensity(qint64 item, const IVector3D& dims) const
    {
        auto* density = new IVariable(m_sim, true);
        density->setName(QStringLiteral("RHO"));
        density->setPosition(POSITION_NODES);
        SolutionManager()->addSolution(m_sim, item, density->getId(),
                                       QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinq.bin"), 0, 0, -1.0, dims,
                                       IVector3D(1, 1, 1), false);
        return density;
    }

    // The blunt-fin grid as a block item of the last drawer's simulation.
    qint64 addBluntFin(IVector3D& dims)
    {
        const QString grid = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinxyz.bin");
        const QVector<IVector3D> list = CGridIO::getGridDimensionList(grid);
        if (list.size() != 1)
            return -1;
        dims = list[0];
        const qint64 item = m_pSimulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_pSimulation->getItem(item, -1)->setDimension(dims);
        GridManager()->addGrid(m_sim, item, 0, grid, 0, -1.0, dims, IVector3D(1, 1, 1));
        return item;
    }

    void stripLimitOfVendor_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("Intel driver") << "Intel Open Source Technology Center" << qint64(24);
        QTest::newRow("Intel without the blank") << "IntelCorp" << qint64(2147483647);
        QTest::newRow("lower-case intel") << "intel inc" << qint64(2147483647);
        QTest::newRow("Mesa") << "Mesa" << qint64(2147483647);
    }

    void stripLimitOfVendor()
    {
        QFETCH(QString, vendor);
        QTEST(COpenGLDrawer::maxStripForVendor(vendor), "limit");
    }

    // The first resize spans 4 units across the longer side; later ones keep
    // the world size of a pixel; a camera set before the widget has a size
    // waits for the first resize.
    void resizeAndPendingCamera()
    {
        COpenGLDrawer d;
        d.resize(400, 200);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(boxSize(d), QSizeF(4, 2));
        QCOMPARE(d.getCamera().viewCenter, QPointF(0, 0));
        d.resize(800, 200);
        QTRY_COMPARE(boxSize(d), QSizeF(8, 2));

        COpenGLDrawer pending;
        pending.resize(0, 0);
        pending.setCamera(camera(QPointF(5, 6), QSizeF(10, 10), QRect(0, 0, 100, 100)), -1);
        QVERIFY(pending.m_bCameraPending);
        QCOMPARE(boxSize(pending), QSizeF(4, 4));
        pending.resize(200, 100);
        pending.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pending));
        QVERIFY(!pending.m_bCameraPending);
        QCOMPARE(boxSize(pending), QSizeF(10, 5));
        QCOMPARE(pending.getCamera().viewCenter, QPointF(5, 6));
    }

    // setCamera fits by mode and aspect; a camera without a usable size or
    // with broken matrices changes nothing.
    void setCameraFits_data()
    {
        QTest::addColumn<SCamera>("camera");
        QTest::addColumn<qint64>("fit");
        QTest::addColumn<QSizeF>("box");
        const SCamera square = camera(QPointF(1, 1), QSizeF(4, 4), QRect(0, 0, 400, 400));
        QTest::newRow("aspect: wider widget keeps the width") << square << qint64(-1) << QSizeF(4, 2);
        QTest::newRow("fit 2 keeps the height") << square << qint64(2) << QSizeF(8, 4);
        QTest::newRow("fit 1 keeps the width") << square << qint64(1) << QSizeF(4, 2);
        QTest::newRow("aspect: wider camera keeps the height")
            << camera(QPointF(1, 1), QSizeF(12, 4), QRect(0, 0, 1200, 400)) << qint64(-1) << QSizeF(8, 4);
        // The region a saved view showed, whatever the widget's shape now.
        QTest::newRow("whole box: wider widget keeps the height")
            << square << COpenGLDrawer::kFitWholeBox << QSizeF(8, 4);
        QTest::newRow("whole box: wider box keeps the width")
            << camera(QPointF(1, 1), QSizeF(12, 4), QRect(0, 0, 1200, 400)) << COpenGLDrawer::kFitWholeBox
            << QSizeF(12, 6);
        QTest::newRow("size (-1, -1) of a short display file")
            << camera(QPointF(1, 1), QSizeF(-1, -1), QRect(0, 0, 400, 400)) << qint64(-1) << QSizeF(128, 64);
        SCamera broken = square;
        broken.viewMatrix(0, 3) = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("view matrix not finite") << broken << qint64(-1) << QSizeF(128, 64);
        QTest::newRow("infinite size")
            << camera(QPointF(1, 1), QSizeF(HUGE_VAL, 4), QRect(0, 0, 400, 400)) << qint64(-1) << QSizeF(128, 64);
    }

    void setCameraFits()
    {
        QFETCH(SCamera, camera);
        QFETCH(qint64, fit);
        auto d = drawer(400, 200);
        QVERIFY(d);
        const QMatrix4x4 view = d->m_matView;
        d->setCamera(camera, fit);
        QTEST(boxSize(*d), "box");
        QVERIFY(std::isfinite(d->m_matProjection(0, 0)));
        if (boxSize(*d) == QSizeF(128, 64))
            QCOMPARE(d->m_matView, view);
    }

    // The timer applies held bindings: left wins over right and up over
    // down; zoom in and out both act in one tick; the operations sent are
    // what a linked view needs to follow.
    void tickNavigation_data()
    {
        QTest::addColumn<QVector<int>>("keys");
        QTest::addColumn<QPointF>("centreShift");
        QTest::addColumn<double>("widthFactor");
        QTest::addColumn<QVector<int>>("operations");
        // Keyboard sensitivity 0.1: one pan step is 0.002 of the box.
        QTest::newRow("Left with Right acts as Left")
            << QVector<int>{Qt::Key_Left, Qt::Key_Right} << QPointF(-0.002 * 128, 0) << 1.0
            << QVector<int>{CAMERA_TRANSLATE};
        QTest::newRow("Right alone") << QVector<int>{Qt::Key_Right} << QPointF(0.002 * 128, 0) << 1.0
                                     << QVector<int>{CAMERA_TRANSLATE};
        QTest::newRow("Up with Down acts as Up")
            << QVector<int>{Qt::Key_Up, Qt::Key_Down} << QPointF(0, 0.002 * 64) << 1.0 << QVector<int>{CAMERA_TRANSLATE};
        QTest::newRow("zoom in and out in one tick")
            << QVector<int>{Qt::Key_Plus, Qt::Key_Minus} << QPointF(0, 0) << 0.9 * 1.1
            << QVector<int>{CAMERA_ZOOM, CAMERA_ZOOM};
    }

    void tickNavigation()
    {
        QFETCH(QVector<int>, keys);
        QFETCH(QPointF, centreShift);
        QFETCH(double, widthFactor);
        QFETCH(QVector<int>, operations);
        Preferences()->m_dKeyboardSensitivity = 0.1;
        Preferences()->m_dMouseSensitivity = 0.06;
        const QVector<int> arrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        bind(AcceleratorPanningLeft, {Qt::Key_Left}, arrows);
        bind(AcceleratorPanningRight, {Qt::Key_Right}, arrows);
        bind(AcceleratorPanningUp, {Qt::Key_Up}, arrows);
        bind(AcceleratorPanningDown, {Qt::Key_Down}, arrows);
        bind(AcceleratorZoomIn, {Qt::Key_Plus}, {Qt::Key_Minus});
        bind(AcceleratorZoomOut, {Qt::Key_Minus}, {Qt::Key_Plus});
        auto d = drawer(400, 200);
        QVERIFY(d);
        QSignalSpy sent(d.get(), &COpenGLDrawer::SignalCameraChange);
        const SCamera before = d->getCamera();
        d->m_listPressedKeys = keys;
        d->SlotTimerUpdate();
        QCOMPARE(d->m_pTimer->interval(), 10);
        const SCamera after = d->getCamera();
        QVERIFY(near(after.viewCenter.x() - before.viewCenter.x(), centreShift.x()));
        QVERIFY(near(after.viewCenter.y() - before.viewCenter.y(), centreShift.y()));
        QVERIFY(near(after.viewSize.width(), before.viewSize.width() * widthFactor));
        QVector<int> seen;
        for (const QList<QVariant>& signal : sent)
            seen << int(signal[0].value<CameraOperator_e>());
        QCOMPARE(seen, operations);
        QCOMPARE(d->m_nRepaintKind, 1);

        // A linked view replaying what was sent ends with the same box.
        auto linked = drawer(400, 200);
        QVERIFY(linked);
        for (const QList<QVariant>& signal : sent)
            linked->SlotCameraChange(signal[0].value<CameraOperator_e>(), signal[1].value<SCameraOperator>());
        QVERIFY(near(linked->m_dLeft, d->m_dLeft, 1e-9) && near(linked->m_dTop, d->m_dTop, 1e-9));

        d->m_listPressedKeys.clear();
        d->SlotTimerUpdate();
        QCOMPARE(d->m_pTimer->interval(), 100);
    }

    // Keyboard rotation turns about the pivot around the screen's up axis.
    void tickRotation()
    {
        bind(AcceleratorRotateLeft, {Qt::Key_Left}, {Qt::Key_Right});
        bind(AcceleratorRotateRight, {Qt::Key_Right}, {Qt::Key_Left});
        Preferences()->m_dKeyboardSensitivity = 0.1;
        auto d = drawer(200, 200);
        QVERIFY(d);
        d->m_listPressedKeys = {Qt::Key_Left, Qt::Key_Right};
        d->SlotTimerUpdate();
        QMatrix4x4 expected;
        expected.rotate(0.04f * 0.1f * 100, QVector3D(0, 0.2f, 0));
        QVERIFY(fuzzyEqual(d->m_matView, expected));
    }

    // Wireframe demotion while moving: shaded types become wireframes and
    // come back; contour, node and vector drawables keep theirs; outline and
    // wireframe drawables are restored unchanged; streamlines are left alone.
    void demotion()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        const QVector<DisplayType_e> types{DISPLAY_SHADED,   DISPLAY_SHADED_WIREFRAME, DISPLAY_OUTLINE, DISPLAY_WIREFRAME,
                                           DISPLAY_CONTOURS, DISPLAY_NODES,            DISPLAY_VECTORS};
        const QVector<DisplayType_e> moving{DISPLAY_WIREFRAME, DISPLAY_WIREFRAME, DISPLAY_OUTLINE, DISPLAY_WIREFRAME,
                                            DISPLAY_CONTOURS,  DISPLAY_NODES,     DISPLAY_VECTORS};
        std::vector<std::unique_ptr<CTestDrawable>> drawables;
        for (DisplayType_e type : types) {
            drawables.push_back(std::make_unique<CTestDrawable>(m_sim, m_view, -1));
            drawables.back()->setDisplayTypeNoRefresh(type);
        }
        CMultiLineDrawable streamlines(m_sim, m_view, -1);
        streamlines.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        d->m_nDemotionMode = 1;
        d->m_nLastWheelTime = m_now - 50;
        d->grabFramebuffer();
        for (size_t k = 0; k < drawables.size(); ++k)
            QCOMPARE(drawables[k]->getDisplayType(), moving[int(k)]);
        QCOMPARE(streamlines.getDisplayType(), DISPLAY_SHADED);
        QVERIFY(d->m_bDemoted);
        m_now += 400;
        d->grabFramebuffer();
        for (size_t k = 0; k < drawables.size(); ++k)
            QCOMPARE(drawables[k]->getDisplayType(), types[int(k)]);
        QVERIFY(!d->m_bDemoted);
    }

    // Bounding-box demotion: while moving only the boxes' edges are drawn,
    // in the wireframe colour; afterwards the surface again.
    void boundingBoxesWhileMoving()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        CTestDrawable square(m_sim, m_view, -1);
        square.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        square.setShadeColor(QColor(0, 200, 0));
        square.setWireframeColor(QColor(255, 0, 255));
        d->m_nDemotionMode = 2;
        d->m_nLastWheelTime = m_now - 50;
        d->Redraw(false);
        QImage image = CImageConverter::convert(d->grabFramebuffer(), QImage::Format_RGB32);
        image.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_boxes.png"));
        QCOMPARE(image.pixelColor(32, 32), QColor(20, 20, 20));
        bool edge = false;
        for (int x = 14; x <= 18; ++x)
            edge = edge || image.pixelColor(x, 32) == QColor(255, 0, 255);
        QVERIFY(edge);
        m_now += 400;
        image = CImageConverter::convert(d->grabFramebuffer(), QImage::Format_RGB32);
        QVERIFY(image.pixelColor(32, 32).green() > 100);
    }

    // The camera operations on a 4 × 2 box about the origin.
    void cameraOperations_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QRectF>("box"); // left, bottom, width, height
        QTest::newRow("zoom in one step") << 1 << QVariant(QPointF(999999, 999999)) << QRectF(-1.8, -0.9, 3.6, 1.8);
        QTest::newRow("zoom out one step") << -1 << QVariant(QPointF(999999, 999999)) << QRectF(-2.2, -1.1, 4.4, 2.2);
        QTest::newRow("zoom about the left edge") << 1 << QVariant(QPointF(-2, 999999)) << QRectF(-2, -0.9, 3.6, 1.8);
        QTest::newRow("zoom about (unset, top)") << 1 << QVariant(QPointF(999999, 1)) << QRectF(-1.8, -0.8, 3.6, 1.8);
        // A fitted extent fills 90 % of the view along its tighter direction.
        QTest::newRow("fit an extent twice as wide, half as high")
            << 10 << QVariant(QRectF(1, 1, 8, 1)) << QRectF(5 - 4 / 0.9, 1.5 - 2 / 0.9, 8 / 0.9, 4 / 0.9);
        QTest::newRow("fit a flat extent by its width")
            << 10 << QVariant(QRectF(1, 1, 8, 0)) << QRectF(5 - 4 / 0.9, 1 - 2 / 0.9, 8 / 0.9, 4 / 0.9);
        QTest::newRow("fit a single point centres it") << 10 << QVariant(QRectF(3, 3, 0, 0)) << QRectF(1, 2, 4, 2);
        QTest::newRow("fit without a measured extent does nothing")
            << 10 << QVariant(QRectF(DBL_MAX, DBL_MAX, 0, 0)) << QRectF(-2, -1, 4, 2);
        QTest::newRow("operation 5 with zoomSteps 1.7 zooms one step")
            << 5 << QVariant(1.7) << QRectF(-1.8, -0.9, 3.6, 1.8);
        QTest::newRow("pan fractions") << 2 << QVariant(QPointF(10, -10)) << QRectF(-2.24, -1.12, 4, 2);
        QTest::newRow("unknown operation") << 12 << QVariant(0) << QRectF(-2, -1, 4, 2);
    }

    void cameraOperations()
    {
        QFETCH(int, operation);
        QFETCH(QVariant, argument);
        QFETCH(QRectF, box);
        auto d = drawer(400, 200);
        QVERIFY(d);
        d->setCamera(camera(QPointF(0, 0), QSizeF(4, 2), QRect(0, 0, 400, 200)), 1);
        d->Redraw(false);
        if (operation == 1 || operation == -1) {
            d->zoomInOut(operation, argument.toPointF());
        } else if (operation == 10) {
            const QRectF extent = argument.toRectF();
            d->zoomToFit(DVector3D(extent.left(), extent.top(), 0), DVector3D(extent.right(), extent.bottom(), 0));
        } else {
            SCameraOperator op;
            op.zoomSteps = argument.toDouble();
            op.deltaX = argument.toPointF().x();
            op.deltaY = argument.toPointF().y();
            d->SlotCameraChange(CameraOperator_e(operation), op);
        }
        QVERIFY2(near(d->m_dLeft, box.left(), 1e-9) && near(d->m_dBottom, box.top(), 1e-9)
                     && near(d->m_dRight, box.right(), 1e-9) && near(d->m_dTop, box.bottom(), 1e-9),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(d->m_dLeft).arg(d->m_dBottom).arg(d->m_dRight).arg(d->m_dTop)));
        // A pending full redraw is never downgraded by a camera operation.
        QCOMPARE(d->m_nRepaintKind, 2);
    }

    // A zoom sensitivity that would collapse or invert the box is skipped.
    // A drag along either axis matches a binding whose drag is "any"; "Drag
    // Up" and "Drag Down" follow the vertical component alone.
    void dragBindings_data()
    {
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<int>("drag");
        QTest::addColumn<bool>("active");
        const struct { const char* name; QPointF step; bool any, up, down; } drags[] = {
            {"right", QPointF(0.3, 0), true, false, false},
            {"left", QPointF(-0.3, 0), true, false, false},
            {"down", QPointF(0, 0.3), true, false, true},
            {"up", QPointF(0, -0.3), true, true, false},
            {"down and right", QPointF(0.3, 0.2), true, false, true},
            {"up and left", QPointF(-0.2, -0.3), true, true, false},
            {"up and right", QPointF(0.3, -0.1), true, true, false},
            {"no movement", QPointF(0, 0), false, false, false},
        };
        for (const auto& d : drags) {
            QTest::addRow("any, %s", d.name) << d.step << 1 << d.any;
            QTest::addRow("Drag Up, %s", d.name) << d.step << 2 << d.up;
            QTest::addRow("Drag Down, %s", d.name) << d.step << 3 << d.down;
        }
    }

    void dragBindings()
    {
        QFETCH(QPointF, step);
        QFETCH(int, drag);
        auto d = drawer(64, 64);
        QVERIFY(d);
        Preferences()->m_keyAcceleratorList[int(AcceleratorRotate) * SKeyAccelerator::KeyPresetCount
                                            + int(Preferences()->m_nKeyPreset)] = SKeyAccelerator(false, false, true, drag);
        d->m_bRightButton = true;
        d->m_ptPanStep = step;
        QTEST(d->isAcceleratorActive(AcceleratorRotate), "active");
        // Another button never matches.
        d->m_bRightButton = false;
        d->m_bLeftButton = true;
        QVERIFY(!d->isAcceleratorActive(AcceleratorRotate));
    }

    void zoomThatCollapsesIsSkipped()
    {
        auto d = drawer(400, 200);
        QVERIFY(d);
        Preferences()->m_nZoomSensitivity = 500;
        const SCamera before = d->getCamera();
        d->zoomInOut(1, QPointF(999999, 999999));
        QCOMPARE(d->getCamera().viewSize, before.viewSize);
        d->zoomInOut(-1, QPointF(999999, 999999));
        QCOMPARE(d->getCamera().viewSize, before.viewSize * 2);
    }

    void rubberBand_data()
    {
        QTest::addColumn<QRect>("band");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("3 pixels wide does nothing") << QRect(10, 10, 3, 50) << QRectF(-2, -2, 4, 4);
        QTest::newRow("3 pixels high does nothing") << QRect(10, 10, 50, 3) << QRectF(-2, -2, 4, 4);
        // 100 × 10 pixels at (100, 100) of 400 × 400 over a 4 × 4 box: one unit wide.
        QTest::newRow("100 x 10 pixels") << QRect(100, 100, 100, 10) << QRectF(-1, 0.45, 1, 1);
    }

    void rubberBand()
    {
        QFETCH(QRect, band);
        QFETCH(QRectF, box);
        auto d = drawer(400, 400);
        QVERIFY(d);
        d->setCamera(camera(QPointF(0, 0), QSizeF(4, 4), QRect(0, 0, 400, 400)), 1);
        QSignalSpy mode(d.get(), &COpenGLDrawer::SignalMode);
        d->zoomRubberBand(band);
        QCOMPARE(mode.size(), 1);
        QVERIFY2(near(d->m_dLeft, box.left(), 1e-9) && near(d->m_dBottom, box.top(), 1e-9)
                     && near(d->m_dRight, box.right(), 1e-9) && near(d->m_dTop, box.bottom(), 1e-9),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(d->m_dLeft).arg(d->m_dBottom).arg(d->m_dRight).arg(d->m_dTop)));
    }

    void alignAxis_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QMatrix4x4>("matrix");
        QTest::newRow("+Z") << 2 << 1 << QMatrix4x4();
        QTest::newRow("-Z") << 2 << -1 << rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
        QTest::newRow("+X") << 0 << 1 << rows({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
        QTest::newRow("-X") << 0 << -1 << rows({0, -1, 0}, {0, 0, 1}, {-1, 0, 0});
        QTest::newRow("+Y") << 1 << 1 << rows({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
        QTest::newRow("-Y") << 1 << -1 << rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    }

    void alignAxis()
    {
        QFETCH(int, axis);
        QFETCH(int, sign);
        QFETCH(QMatrix4x4, matrix);
        SCameraOperator op;
        op.matrix.translate(5, 5, 5);
        op.AlignAxis(Axis_e(axis), AxisSign_e(sign));
        QVERIFY(fuzzyEqual(op.matrix, matrix, 0));
    }

    void invalidArgumentsWarn()
    {
        SCameraOperator op;
        op.matrix.translate(1, 2, 3);
        const QMatrix4x4 before = op.matrix;
        QTest::ignoreMessage(QtWarningMsg,
                             "AlignAxis: invalid axis sign 0. Must be AXIS_SIGN_POSITIVE or AXIS_SIGN_NEGATIVE.");
        op.AlignAxis(AXIS_Z, AxisSign_e(0));
        QTest::ignoreMessage(QtWarningMsg, "AlignAxis: invalid axis 3. Must be AXIS_X, AXIS_Y or AXIS_Z.");
        op.AlignAxis(Axis_e(3), AXIS_SIGN_POSITIVE);
        QMatrix4x4 view;
        view.rotate(30, 1, 2, 3);
        const QMatrix4x4 viewBefore = view;
        QTest::ignoreMessage(QtWarningMsg, "Invalid rotation direction. Must be +1 or -1.");
        op.RotateView(view, 2);
        QCOMPARE(op.matrix, before);
        QCOMPARE(view, viewBefore);
    }

    // Four quarter turns give the start back; one turn keeps the viewing direction.
    void rotateViewFourTimes()
    {
        SCameraOperator op;
        QMatrix4x4 view;
        view.rotate(30, 1, 2, 3);
        const QMatrix4x4 start = view;
        op.RotateView(view, 1);
        QVERIFY(!fuzzyEqual(view, start, 1e-3f));
        QVERIFY(fuzzyEqual(op.matrix, view, 0));
        QVERIFY(near(view(2, 0), start(2, 0), 1e-5) && near(view(2, 2), start(2, 2), 1e-5));
        for (int k = 0; k < 3; ++k)
            op.RotateView(view, 1);
        QVERIFY(fuzzyEqual(view, start));
    }

    // Without a point under the pointer the pivot goes to the centre of the
    // selection, else of everything shown, else stays; fitting uses the same
    // measure through the view matrix.
    void focusOnRotationAndFit()
    {
        auto d = drawer(200, 200);
        QVERIFY(d);
        CRecordingDrawable a(QStringLiteral("a"), m_sim, m_view, nullptr), b(QStringLiteral("b"), m_sim, m_view, nullptr);
        b.m_corners = {DVector3D(100, 100, 10), DVector3D(120, 100, 10), DVector3D(120, 140, 10), DVector3D(100, 140, 10)};
        CShowingSelectable first(m_sim, m_view), second(m_sim, m_view);
        first.show(&a);
        second.show(&b);

        second.setIsSelected(true);
        d->focusOnRotation();
        QCOMPARE(d->m_vRotationPivot, DVector3D(110, 120, 10));
        QCOMPARE(d->m_sCameraOperator.center, DVector3D(110, 120, 10));

        b.setVisible(false);
        d->focusOnRotation();
        QCOMPARE(d->m_vRotationPivot, DVector3D(32, 32, 0));

        a.setVisible(false);
        d->m_vRotationPivot = DVector3D(7, 7, 7);
        d->focusOnRotation();
        QCOMPARE(d->m_vRotationPivot, DVector3D(7, 7, 7));

        // Fit: all shown (a: 16 … 48 square) in a square box, filling 90 % of it.
        a.setVisible(true);
        d->zoomToDrawables();
        QVERIFY(near(d->m_dLeft, 32 - 16 / 0.9, 1e-5) && near(d->m_dRight, 32 + 16 / 0.9, 1e-5)
                && near(d->m_dTop, 32 + 16 / 0.9, 1e-5));
        // Selection: b is hidden, so nothing to fit.
        d->zoomToSelection();
        QVERIFY(near(d->m_dLeft, 32 - 16 / 0.9, 1e-5));
        b.setVisible(true);
        d->zoomToSelection();
        QVERIFY(near(d->m_dLeft, 110 - 20 / 0.9, 1e-5) && near(d->m_dRight, 110 + 20 / 0.9, 1e-5)
                && near(d->m_dBottom, 120 - 20 / 0.9, 1e-5));
        second.setIsSelected(false);
    }

    // The order of the surface passes with outline mode off: every opaque
    // drawable by display type before the transparent one, selected ones in
    // pass 1 and highlighted ones in pass 2 without the depth test and with
    // doubled lines; two transforms draw each drawable twice, culled per copy.
    void passOrder()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        QVector<SDrawCall> calls;
        CRecordingDrawable glass(QStringLiteral("glass"), m_sim, m_view, &calls);
        CRecordingDrawable shaded(QStringLiteral("shaded"), m_sim, m_view, &calls);
        CRecordingDrawable wire(QStringLiteral("wire"), m_sim, m_view, &calls);
        CRecordingDrawable selected(QStringLiteral("selected"), m_sim, m_view, &calls);
        CRecordingDrawable highlighted(QStringLiteral("highlighted"), m_sim, m_view, &calls);
        glass.setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
        glass.setAlphaValue(0.5);
        shaded.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        wire.setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
        selected.setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
        highlighted.setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
        CShowingSelectable selection(m_sim, m_view), hover(m_sim, m_view);
        selection.show(&selected);
        hover.show(&highlighted);
        selection.setIsSelected(true);
        hover.setIsHighlighted(true);
        d->Redraw(false);
        d->grabFramebuffer();
        QStringList order;
        for (const SDrawCall& call : calls)
            order << call.name + (call.overlay ? "+" : "");
        QCOMPARE(order, (QStringList{"wire", "shaded", "glass", "selected+", "highlighted+"}));
        QVERIFY(calls[0].depthTest && calls[2].depthTest && !calls[3].depthTest && !calls[4].depthTest);
        QCOMPARE(calls[0].lineWidth, 1.0f);
        QCOMPARE(calls[3].lineWidth, 2.0f);
        QCOMPARE(calls[4].lineWidth, 2.0f);

        // A mirrored copy through x = 0 in a box over x -16 … 48: the copy of
        // a square at x 24 … 40 lies outside and is culled; a square about
        // the origin is drawn once per copy.
        calls.clear();
        d->m_nRepaintKind = 0;
        SMirrorState mirror;
        mirror.mirrorX = true;
        SimulationManager()->setViewSimulationMirrorState(m_view, m_sim, mirror);
        QCOMPARE(SimulationManager()->getViewSimulationTransformationList(m_view, m_sim).size(), 2);
        d->setCamera(camera(QPointF(16, 32), QSizeF(64, 64), QRect(0, 0, 64, 64)), 2);
        wire.m_corners = {DVector3D(-8, 16, 0), DVector3D(8, 16, 0), DVector3D(8, 32, 0), DVector3D(-8, 32, 0)};
        wire.invalidateGeometry();
        shaded.m_corners = {DVector3D(24, 16, 0), DVector3D(40, 16, 0), DVector3D(40, 32, 0), DVector3D(24, 32, 0)};
        shaded.invalidateGeometry();
        d->Redraw(false);
        d->grabFramebuffer();
        QVector<QMatrix4x4> wireViews;
        int shadedDraws = 0;
        for (const SDrawCall& call : calls) {
            if (call.name == "wire")
                wireViews << call.modelView;
            shadedDraws += call.name == "shaded";
        }
        QCOMPARE(wireViews.size(), 2);
        QVERIFY(wireViews[0] != wireViews[1]);
        QCOMPARE(shadedDraws, 1);
        SimulationManager()->setViewSimulationMirrorState(m_view, m_sim, SMirrorState());
        hover.setIsHighlighted(false);
        selection.setIsSelected(false);
    }

    // A drawable out of sight is culled, but one whose lists are not built
    // yet is drawn once: else it would be prepared afresh every frame.
    void culledDrawableNotPreparedEveryFrame()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        QVector<SDrawCall> calls;
        CListsAtDrawDrawable away(QStringLiteral("away"), m_sim, m_view, &calls);
        away.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        away.m_corners = {DVector3D(200, 16, 0), DVector3D(216, 16, 0), DVector3D(216, 32, 0), DVector3D(200, 32, 0)};
        away.invalidateGeometry();
        for (int frame = 0; frame < 3; ++frame) {
            d->Redraw(false);
            d->grabFramebuffer();
        }
        QCOMPARE(away.m_prepareCount, 1);
        QCOMPARE(calls.size(), 1);
        QVERIFY(away.m_bListsBuilt);
    }

    // Outline mode: one pass draws everything, and the silhouette pass puts
    // the select colour around the selected square.
    void outlineModePixels()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        QVector<SDrawCall> calls;
        CRecordingDrawable square(QStringLiteral("square"), m_sim, m_view, &calls);
        square.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        square.setShadeColor(QColor(0, 0, 255));
        CShowingSelectable selection(m_sim, m_view);
        selection.show(&square);
        selection.setIsSelected(true);
        Preferences()->m_bHighlightSelectOutline = true;
        Preferences()->m_selectColor = QColor(255, 255, 0);
        ShaderManager()->initGlobalData();
        d->Redraw(false);
        const QImage image = CImageConverter::convert(d->grabFramebuffer(), QImage::Format_RGB32);
        image.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_outline.png"));
        // Once in the only surface pass, once into the selection mask.
        QCOMPARE(calls.size(), 2);
        QVERIFY(!calls[0].overlay && !calls[1].overlay && calls[0].depthTest && !calls[1].depthTest);
        // Just outside the square's left edge (x = 16, image row 32) lies the outline.
        const QColor edge = image.pixelColor(14, 32), far = image.pixelColor(4, 32), inside = image.pixelColor(32, 32);
        QVERIFY2(edge.red() > 150 && edge.green() > 150 && edge.blue() < 100, qPrintable(edge.name()));
        QCOMPARE(far, QColor(20, 20, 20));
        QVERIFY2(inside.blue() > 150 && inside.red() < 100, qPrintable(inside.name()));
        selection.setIsSelected(false);
    }

    // The blunt-fin grid read by the project's readers and shown by its
    // block-surface drawable, fitted into the view, shaded and as a wireframe.
    void bluntFin_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("shaded") << int(DISPLAY_SHADED);
        QTest::newRow("wireframe") << int(DISPLAY_WIREFRAME);
    }

    void bluntFin()
    {
        QFETCH(int, type);
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        auto d = drawer(320, 240);
        QVERIFY(d);
        IVector3D dims;
        const qint64 item = addBluntFin(dims);
        QVERIFY(item != -1);
        // The fin's wall (J = 1) and the floor (K = 1), seen from above at an angle.
        CSurfaceDrawable floor(m_sim, m_view, item, DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1), dims);
        CSurfaceDrawable wall(m_sim, m_view, item, DIRECTION_J, IVector3D(1, 1, 1), IVector3D(1, 1, 1), dims);
        floor.setShadeColor(QColor(200, 120, 40));
        wall.setShadeColor(QColor(90, 160, 220));
        for (CSurfaceDrawable* s : {&floor, &wall}) {
            s->setGeometricColor(true);
            s->setWireframeColor(QColor(230, 230, 230));
            s->setDisplayType(DisplayType_e(type));
        }
        QMatrix4x4 view;
        view.rotate(-50, 1, 0, 0);
        view.rotate(-30, 0, 0, 1);
        d->positionCamera(view);
        d->Redraw(false);
        d->grabFramebuffer(); // prepares the surfaces
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        floor.getDrawLimits(low, high, view);
        wall.getDrawLimits(low, high, view);
        d->zoomToFit(DVector3D(low[0], low[1], low[2]), DVector3D(high[0], high[1], high[2]));
        d->zoomInOut(-1, QPointF(999999, 999999));
        const QImage image = d->grabFramebuffer();
        const QString failure = checkWidgetImage(image, QStringLiteral("views"),
                                                 type == DISPLAY_SHADED ? QStringLiteral("drawer_bluntfin_shaded")
                                                                        : QStringLiteral("drawer_bluntfin_wireframe"),
                                                 12, 150);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // An image at three times the view's size draws a surface's wireframe
    // three times as wide, as the screen shows it: the lines cover about
    // nine times the pixels, not three.
    void wireframeWidensWithTheImage()
    {
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        auto d = drawer(160, 120);
        QVERIFY(d);
        IVector3D dims;
        const qint64 item = addBluntFin(dims);
        QVERIFY(item != -1);
        CSurfaceDrawable floor(m_sim, m_view, item, DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1), dims);
        floor.setWireframeColor(QColor(255, 255, 255));
        floor.setLineThickness(1.0);
        floor.setDisplayType(DISPLAY_WIREFRAME);
        QMatrix4x4 view;
        view.rotate(-50, 1, 0, 0);
        d->positionCamera(view);
        d->Redraw(false);
        d->grabFramebuffer(); // prepares the surface
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        floor.getDrawLimits(low, high, view);
        d->zoomToFit(DVector3D(low[0], low[1], low[2]), DVector3D(high[0], high[1], high[2]));
        const auto lit = [](const QImage& image) {
            qint64 n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
            return n;
        };
        const qint64 once = lit(d->createImage(1.0, 0, false, false, false));
        const qint64 thrice = lit(d->createImage(3.0, 0, false, false, false));
        QVERIFY2(once > 200, qPrintable(QString::number(once)));
        QVERIFY2(thrice > 6 * once && thrice < 12 * once,
                 qPrintable(QStringLiteral("%1 pixels at 1x, %2 at 3x").arg(once).arg(thrice)));
    }

    // An image smaller than the view (a screenshot 610 pixels wide of a pane
    // 971 wide) still draws the lines of the axis triad, not its letters
    // alone: on the default camera the X axis runs right from the triad's
    // origin, t = min(w, h) / 15 long, past the Z letter at the origin.
    void axisTriadLinesInSmallImages_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("the view's size") << 1.0;
        QTest::newRow("two thirds") << 0.63;
        QTest::newRow("half") << 0.5;
    }

    void axisTriadLinesInSmallImages()
    {
        QFETCH(double, scale);
        auto d = drawer(600, 400);
        QVERIFY(d);
        const QColor saved = Preferences()->m_axesColor;
        Preferences()->m_axesColor = QColor(255, 0, 0);
        const auto restore = qScopeGuard([saved] { Preferences()->m_axesColor = saved; });
        const QImage image =
            CImageConverter::convert(d->createImage(scale, 0, true, false, false), QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        const int t = std::min(image.width(), image.height()) / 15;
        const int x0 = int(t + 10 * scale), y0 = int(image.height() - t - 10 * scale);
        int red = 0;
        for (int y = y0 - 1; y <= y0 + 1; ++y)
            for (int x = x0 + t / 2; x < x0 + t - 1; ++x) {
                const QRgb p = image.pixel(x, y);
                red += qRed(p) > 120 && qRed(p) > qGreen(p) + 60 ? 1 : 0;
            }
        if (red == 0)
            image.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/axis-triad-small-image.png"));
        QVERIFY2(red > 0, qPrintable(QStringLiteral("no line of the X axis right of (%1, %2) in the %3 x %4 image")
                                         .arg(x0).arg(y0).arg(image.width()).arg(image.height())));
    }

    void culledSurfaceKeepsItsArrays_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("buffers") << false;
    }

    // A face beside the view is prepared once, not at every frame; brought
    // into view it is drawn from those arrays as from arrays made afresh.
    void culledSurfaceKeepsItsArrays()
    {
        QFETCH(bool, displayLists);
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        Preferences()->m_bUseDisplayLists = displayLists;
        auto d = drawer(96, 96);
        QVERIFY(d);
        IVector3D dims;
        const qint64 item = addBluntFin(dims);
        QVERIFY(item != -1);
        CCountingSurface floor(m_sim, m_view, item, DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1), dims);
        floor.setShadeColor(QColor(200, 120, 40));
        floor.setGeometricColor(true);
        floor.setWireframeColor(QColor(230, 230, 230));
        floor.setDisplayType(DISPLAY_SHADED);
        d->setCamera(camera(QPointF(1e5, 1e5), QSizeF(64, 64), QRect(0, 0, 96, 96)), 2);
        const QImage empty = d->grabFramebuffer();
        for (int frame = 0; frame < 3; ++frame) {
            d->Redraw(false);
            QCOMPARE(d->grabFramebuffer(), empty);
        }
        QCOMPARE(floor.m_nGeometries, 1);
        QVERIFY(!floor.isPrepareArrays());

        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        floor.getDrawLimits(low, high, d->m_matView);
        d->zoomToFit(DVector3D(low[0], low[1], low[2]), DVector3D(high[0], high[1], high[2]));
        const QImage kept = d->grabFramebuffer();
        QCOMPARE(floor.m_nGeometries, 1);
        QVERIFY(kept != empty);
        floor.refresh();
        d->Redraw(false);
        QCOMPARE(d->grabFramebuffer(), kept);
        QCOMPARE(floor.m_nGeometries, 2);
    }

    void listsBuiltBetweenFrames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("density");
        QTest::newRow("shaded") << int(DISPLAY_SHADED) << false << false;
        QTest::newRow("wireframe") << int(DISPLAY_WIREFRAME) << false << false;
        QTest::newRow("shaded, selected: wireframe overlay") << int(DISPLAY_SHADED) << true << false;
        QTest::newRow("outlines coloured by the density") << int(DISPLAY_OUTLINE) << false << true;
    }

    // Many grid planes shown at once, a paint of the event loop's with no
    // budget for lists (their arrays take it): the turns after it build
    // them, one a turn (and the joined outlines), and the paint after the
    // last turn draws them all, two frames in all where each frame built
    // one plane's; the picture is the one the lists built while drawing
    // give, to the pixel.
    void listsBuiltBetweenFrames()
    {
        QFETCH(int, type);
        QFETCH(bool, selected);
        QFETCH(bool, density);
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        auto d = drawer(160, 120);
        QVERIFY(d);
        IVector3D dims;
        const qint64 item = addBluntFin(dims);
        QVERIFY(item != -1);
        IVariable* variable = nullptr;
        if (density) {
            REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
            variable = addBluntFinDensity(item, dims);
        }
        std::vector<std::unique_ptr<CSurfaceDrawable>> planes;
        CShowingSelectable selection(m_sim, m_view);
        auto restore = qScopeGuard([&] { selection.setIsSelected(false); });
        for (qint64 p = 1; p <= dims.x; p += 2) {
            IVector3D plane(1, 1, 1);
            plane.x = p;
            planes.push_back(std::make_unique<CSurfaceDrawable>(m_sim, m_view, item, DIRECTION_I, plane,
                                                                IVector3D(1, 1, 1), dims));
            CSurfaceDrawable* face = planes.back().get();
            face->setGeometricColor(!density);
            face->setWireframeColor(QColor(230, 230, 230));
            face->setShadeColor(QColor(90, 160, 220));
            face->setDisplayType(DisplayType_e(type));
            if (variable)
                face->setScalarVariable(variable->getId());
            if (selected)
                selection.show(face);
        }
        QVERIFY(planes.size() > 3);
        selection.setIsSelected(selected);
        QMatrix4x4 view;
        view.rotate(-50, 1, 0, 0);
        view.rotate(-30, 0, 0, 1);
        d->positionCamera(view);
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d->grabFramebuffer(); // prepares the planes
        for (const auto& plane : planes)
            plane->getDrawLimits(low, high, view);
        d->zoomToFit(DVector3D(low[0], low[1], low[2]), DVector3D(high[0], high[1], high[2]));
        // The lists built as each plane is drawn.
        const QImage drawn = d->grabFramebuffer();
        for (const auto& plane : planes) {
            plane->refresh();
            QVERIFY(plane->isPrepareArrays());
        }

        const qint64 budget = d->m_nListBuildBudgetMs;
        auto budgetBack = qScopeGuard([&] { d->m_nListBuildBudgetMs = budget; });
        d->m_nListBuildBudgetMs = 0;
        const qint64 paints = d->m_nPaintCount;
        const qint64 turns = d->listBuildTurns();
        d->update();
        QTRY_VERIFY_WITH_TIMEOUT(d->m_nPaintCount > paints && !d->hasListsLeft(), 20000);
        QVERIFY2(d->listBuildTurns() - turns >= qint64(planes.size()),
                 qPrintable(QString::number(d->listBuildTurns() - turns)));
        QCOMPARE(d->m_nPaintCount - paints, 2);
        for (const auto& plane : planes)
            QVERIFY(!plane->hasListsToBuild() && !plane->isPrepareArrays());
        const QImage shown = d->grabFramebuffer();
        if (shown != drawn) {
            shown.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_lists_between_frames.png"));
            drawn.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_lists_while_drawing.png"));
        }
        QVERIFY(shown == drawn);
    }

    void joinedOutlinesDrawTheSamePicture_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("type");
        const std::vector<std::pair<const char*, QString>> scenes{
            {"outlines", "outlines"},
            {"one face's colour", "colour"},
            {"one face thicker", "thicker"},
            {"transparent faces", "transparent"},
            {"selected and highlighted", "selected"},
            {"select outline mode", "outline mode"},
            {"shaded, nodes and preview", "mixed"},
            {"mirrored copy", "mirrored"},
            {"faces coloured by the density", "density"},
            {"faces cut by a threshold", "threshold"},
            {"faces bound to their own ranges", "ranges"},
        };
        // Shaded faces draw their wireframes in the overlay passes. (The
        // last row selects nothing and cuts nothing: the tests after this
        // one draw with the program's selection and threshold uniforms as
        // the last draw left them.)
        QTest::newRow("shaded: selected and highlighted") << "selected" << int(DISPLAY_SHADED);
        for (const auto& [name, scene] : scenes) {
            QTest::newRow(name) << scene << int(DISPLAY_OUTLINE);
            QTest::addRow("wireframes: %s", name) << scene << int(DISPLAY_WIREFRAME);
        }
    }

    // The six faces of a block drawn as outlines or wireframes: the runs of
    // faces drawn with the same state go through joined lists, and the
    // picture is the one each face's own list draws, to the pixel, in every
    // state of the faces; so it is after one face's colour, place, display
    // type and visibility change, each redrawn from the joined lists kept.
    // Faces coloured by the density, each bound to its own range, join too:
    // more of them than a run takes ranges for (every grid plane, then
    // copies of one, which have the same range one after the other).
    // Runs that take neither the colormap nor the light are drawn by a
    // program without them, one colour where nothing else marks a pixel:
    // faces coloured by the density through one range, and faces of one
    // colour whose lines a threshold on the density cuts, are drawn by the
    // whole program's branches all the same.
    void joinedOutlinesDrawTheSamePicture()
    {
        QFETCH(QString, scene);
        QFETCH(int, type);
        const auto displayType = DisplayType_e(type);
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        auto d = drawer(320, 240);
        QVERIFY(d);
        IVector3D dims;
        const qint64 item = addBluntFin(dims);
        QVERIFY(item != -1);
        std::vector<std::unique_ptr<CSurfaceDrawable>> faces;
        const auto addFace = [&](int direction, const IVector3D& plane) {
            faces.push_back(std::make_unique<CSurfaceDrawable>(m_sim, m_view, item, Direction_e(direction), plane,
                                                               IVector3D(1, 1, 1), dims));
            faces.back()->setGeometricColor(true);
            faces.back()->setWireframeColor(QColor(230, 230, 230));
            faces.back()->setShadeColor(QColor(90, 160, 220));
            faces.back()->setDisplayType(displayType);
        };
        IVariable* density = nullptr;
        if (scene == "ranges" || scene == "density" || scene == "threshold") {
            REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
            density = addBluntFinDensity(item, dims);
        }
        if (scene == "ranges") {
            const auto addPlane = [&](int direction, qint64 p) {
                IVector3D plane(1, 1, 1);
                plane[direction] = p;
                addFace(direction, plane);
                faces.back()->setScalarVariable(density->getId());
                faces.back()->setBindColormapToLocalRange(true);
            };
            for (int direction = 0; direction < 3; ++direction)
                for (qint64 p = 1; p <= dims[direction]; ++p)
                    addPlane(direction, p);
            for (int copy = 0; copy < 40; ++copy)
                addPlane(0, dims.x / 2);
            QVERIFY(faces.size() > size_t(CSurfaceShaderProgram::kMemberRanges));
        } else {
            for (int direction = 0; direction < 3; ++direction)
                for (const bool far : {false, true})
                    addFace(direction, far ? dims : IVector3D(1, 1, 1));
        }
        CShowingSelectable selection(m_sim, m_view), hover(m_sim, m_view);
        auto restore = qScopeGuard([&] {
            hover.setIsHighlighted(false);
            selection.setIsSelected(false);
            SimulationManager()->setViewSimulationMirrorState(m_view, m_sim, SMirrorState());
        });
        // The faces' own line colours, but in the first scene the view's outline colour.
        Preferences()->m_bUseOutlineColor = scene == "outlines";
        ShaderManager()->initGlobalData();
        if (scene == "colour") {
            faces[2]->setWireframeColor(QColor(250, 40, 40));
        } else if (scene == "thicker") {
            faces[3]->setLineThickness(5.0);
        } else if (scene == "transparent") {
            faces[1]->setAlphaValue(0.5);
            faces[2]->setAlphaValue(0.5);
            faces[4]->setAlphaValue(0.3);
        } else if (scene == "selected" || scene == "outline mode") {
            selection.show(faces[1].get());
            selection.show(faces[2].get());
            hover.show(faces[4].get());
            selection.setIsSelected(true);
            hover.setIsHighlighted(true);
            Preferences()->m_bHighlightSelectOutline = scene == "outline mode";
        } else if (scene == "mixed") {
            faces[0]->setDisplayType(DISPLAY_SHADED);
            faces[1]->setNodeVisible(true);
            faces[5]->setShowTransformPreview(true);
        } else if (scene == "mirrored") {
            SMirrorState mirror;
            mirror.mirrorX = true;
            SimulationManager()->setViewSimulationMirrorState(m_view, m_sim, mirror);
        } else if (scene == "density" || scene == "threshold") {
            for (const auto& face : faces) {
                face->setScalarVariable(density->getId());
                face->setGeometricColor(scene == "threshold");
            }
        }
        QMatrix4x4 view;
        view.rotate(-50, 1, 0, 0);
        view.rotate(-30, 0, 0, 1);
        d->positionCamera(view);
        d->Redraw(false);
        d->grabFramebuffer(); // prepares the faces
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (const auto& face : faces)
            face->getDrawLimits(low, high, view);
        if (scene == "mirrored")
            low[0] = -high[0];
        d->zoomToFit(DVector3D(low[0], low[1], low[2]), DVector3D(high[0], high[1], high[2]));
        if (scene == "threshold") {
            // The lower half of the density's values kept.
            double lowest = DBL_MAX, highest = -DBL_MAX;
            for (const auto& face : faces) {
                lowest = qMin(lowest, face->getVariableRange().x());
                highest = qMax(highest, face->getVariableRange().y());
            }
            QVERIFY(lowest < highest);
            d->Redraw(false);
            const QImage whole = d->grabFramebuffer();
            for (const auto& face : faces) {
                face->setThresholdVariable(density->getId());
                face->setThresholdRange(QPointF(lowest, (lowest + highest) / 2.0));
                face->setThresholdEnabled(true);
            }
            d->Redraw(false);
            QVERIFY(d->grabFramebuffer() != whole);
        }

        // Each face's own list, then the joined lists, twice (built, kept).
        const auto compare = [&](const char* step) -> QString {
            d->m_bJoinOutlineRuns = false;
            d->Redraw(false);
            const QImage alone = d->grabFramebuffer();
            QString failure;
            for (int frame = 0; frame < 2 && failure.isEmpty(); ++frame) {
                d->m_bJoinOutlineRuns = true;
                const qint64 joined = d->joinedOutlineDraws();
                d->Redraw(false);
                const QImage image = d->grabFramebuffer();
                if (image != alone) {
                    image.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_joined_outlines.png"));
                    alone.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_outlines_alone.png"));
                    failure = QStringLiteral("%1, frame %2: the joined outlines' picture differs").arg(step).arg(frame);
                } else if (d->joinedOutlineDraws() == joined) {
                    failure = QStringLiteral("%1, frame %2: no run joined").arg(step).arg(frame);
                }
            }
            return failure;
        };
        QString failure = compare("as set");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(d->joinedOutlineLists() > 0);
        if (scene == "ranges") {
            // A frame draws the faces in as many runs as the program has
            // ranges for them (a driver reads no range past the last).
            const qint64 joined = d->joinedOutlineDraws();
            d->grabFramebuffer();
            const qint64 runs = (qint64(faces.size()) + CSurfaceShaderProgram::kMemberRanges - 1)
                                / CSurfaceShaderProgram::kMemberRanges;
            QCOMPARE(d->joinedOutlineDraws() - joined, runs);
        }
        faces[5]->setWireframeColor(QColor(40, 250, 40));
        failure = compare("a face's colour changed");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        faces[3]->setConstantValue(DIRECTION_J, dims.y / 2);
        failure = compare("a face moved");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        faces[1]->setDisplayType(displayType == DISPLAY_OUTLINE ? DISPLAY_WIREFRAME : DISPLAY_OUTLINE);
        d->Redraw(false);
        d->grabFramebuffer();
        faces[1]->setDisplayType(displayType);
        failure = compare("a face's display type changed and back");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        faces[4]->setVisible(false);
        failure = compare("a face hidden");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The joined lists of faces gone go within a few frames.
        faces.clear();
        for (int frame = 0; frame < 5; ++frame) {
            d->Redraw(false);
            d->grabFramebuffer();
        }
        QCOMPARE(d->joinedOutlineLists(), 0);
    }

    // Two views of one scene, the blunt fin's faces coloured by the density,
    // each view drawing into its own context and colormap texture: each
    // frame shows the colormap its faces have as it is drawn, whatever the
    // other view or the frame before loaded, and the two views' pictures
    // are the same when their faces have the same one. Within a view, faces
    // of two colormaps drawn one after the other keep theirs.
    void colormapFollowsEachView_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("shaded") << int(DISPLAY_SHADED);
        QTest::newRow("outlines") << int(DISPLAY_OUTLINE);
    }

    void colormapFollowsEachView()
    {
        QFETCH(int, type);
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
        struct SPane
        {
            std::unique_ptr<COpenGLDrawer> drawer;
            std::vector<std::unique_ptr<CSurfaceDrawable>> faces;
        };
        const auto colour = [](SPane& pane, ColormapName_e first, ColormapName_e others) {
            for (size_t k = 0; k < pane.faces.size(); ++k) {
                CColormap colormap = pane.faces[k]->getColormap();
                colormap.m_eName = k == 0 ? first : others;
                pane.faces[k]->setColormap(colormap);
            }
        };
        SPane panes[2];
        for (SPane& pane : panes) {
            pane.drawer = drawer(160, 120);
            QVERIFY(pane.drawer);
            IVector3D dims;
            const qint64 item = addBluntFin(dims);
            QVERIFY(item != -1);
            IVariable* density = addBluntFinDensity(item, dims);
            for (int direction = 0; direction < 3; ++direction)
                for (const bool far : {false, true}) {
                    pane.faces.push_back(std::make_unique<CSurfaceDrawable>(
                        m_sim, m_view, item, Direction_e(direction), far ? dims : IVector3D(1, 1, 1),
                        IVector3D(1, 1, 1), dims));
                    pane.faces.back()->setScalarVariable(density->getId());
                    pane.faces.back()->setGeometricColor(false);
                    pane.faces.back()->setDisplayType(DisplayType_e(type));
                }
            QMatrix4x4 view;
            view.rotate(-50, 1, 0, 0);
            view.rotate(-30, 0, 0, 1);
            pane.drawer->positionCamera(view);
            pane.drawer->grabFramebuffer(); // prepares the faces
            double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
            for (const auto& face : pane.faces)
                face->getDrawLimits(low, high, view);
            pane.drawer->zoomToFit(DVector3D(low[0], low[1], low[2]), DVector3D(high[0], high[1], high[2]));
        }
        const auto frame = [&](SPane& pane, ColormapName_e first, ColormapName_e others) {
            colour(pane, first, others);
            pane.drawer->Redraw(false);
            return pane.drawer->grabFramebuffer();
        };
        // Two pictures that differ where they should be the same are kept.
        const auto same = [](const QImage& image, const QImage& expected, const char* name) {
            if (image == expected)
                return true;
            image.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_colormap_%1.png").arg(name));
            expected.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/drawer_colormap_%1_expected.png").arg(name));
            return false;
        };
        // A view drawn first, then the other with the same colormap.
        const QImage jet = frame(panes[0], COLORMAP_JET, COLORMAP_JET);
        QVERIFY(same(frame(panes[1], COLORMAP_JET, COLORMAP_JET), jet, "other_view"));
        // The first view's colormap changed between its frames, then the other's.
        const QImage gray = frame(panes[0], COLORMAP_GRAY, COLORMAP_GRAY);
        QVERIFY(gray != jet);
        QVERIFY(same(frame(panes[1], COLORMAP_JET, COLORMAP_JET), jet, "other_view_again"));
        QVERIFY(same(frame(panes[1], COLORMAP_GRAY, COLORMAP_GRAY), gray, "other_view_changed"));
        QVERIFY(same(frame(panes[0], COLORMAP_JET, COLORMAP_JET), jet, "changed_back"));
        // One face of another colormap than the rest, in either view.
        const QImage mixed = frame(panes[0], COLORMAP_GRAY, COLORMAP_JET);
        QVERIFY(mixed != jet && mixed != gray);
        QVERIFY(same(frame(panes[1], COLORMAP_GRAY, COLORMAP_JET), mixed, "mixed_other_view"));
        QVERIFY(frame(panes[0], COLORMAP_JET, COLORMAP_GRAY) != mixed);
        // Each face drawn through its own list shows the same.
        panes[0].drawer->m_bJoinOutlineRuns = false;
        const QImage alone = frame(panes[0], COLORMAP_GRAY, COLORMAP_JET);
        panes[0].drawer->m_bJoinOutlineRuns = true;
        QVERIFY(same(alone, mixed, "mixed_alone"));
    }

    // A drawable that throws while preparing is left out of the paint and
    // tried again at the next one; the others are drawn; the log says so
    // once, and why.
    void throwingDrawableIsRetried()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        QVector<SDrawCall> calls;
        CRecordingDrawable bad(QStringLiteral("bad"), m_sim, m_view, &calls);
        CRecordingDrawable good(QStringLiteral("good"), m_sim, m_view, &calls);
        bad.m_corners = {DVector3D(0, 0, 0), DVector3D(10, 0, 0), DVector3D(10, 10, 0), DVector3D(0, 10, 0)};
        bad.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        good.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        good.setShadeColor(QColor(0, 200, 0));
        bad.m_bThrow = true;
        CDebugCapture capture(m_dir.filePath(QStringLiteral("paint.log")));
        d->Redraw(false);
        const QImage first = d->grabFramebuffer();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].name, QStringLiteral("good"));
        const QColor centre = first.pixelColor(32, 32);
        QVERIFY2(centre.green() > 100 && centre.red() < 60 && centre.blue() < 60, qPrintable(centre.name()));
        QVERIFY(bad.isPrepareArrays());
        d->grabFramebuffer();
        QCOMPARE(capture.lines().size(), 2);
        QVERIFY(capture.lines().value(0).startsWith("prepareDrawableArrays: 1 drawable(s) failed to prepare"));
        QCOMPARE(capture.lines().value(1), QStringLiteral("no arrays"));
        bad.m_bThrow = false;
        calls.clear();
        d->grabFramebuffer();
        QCOMPARE(calls.size(), 2);
        QVERIFY(!bad.isPrepareArrays());
    }

    // A paint for a camera change alone still prepares a drawable that wants
    // it: drawables belong to the view, and another pane of it or a restart
    // file makes new ones without a full paint of this pane.
    void cameraPaintPreparesNewDrawables()
    {
        auto d = drawer(64, 64);
        QVERIFY(d);
        d->Redraw(false);
        d->grabFramebuffer();
        QVector<SDrawCall> calls;
        CRecordingDrawable late(QStringLiteral("late"), m_sim, m_view, &calls);
        late.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        late.setShadeColor(QColor(0, 200, 0));
        d->setCamera(d->getCamera(), -1);
        QCOMPARE(d->m_nRepaintKind, 1);
        const QImage image = d->grabFramebuffer();
        QCOMPARE(late.m_prepareCount, 1);
        QCOMPARE(calls.size(), 1);
        const QColor centre = image.pixelColor(32, 32);
        QVERIFY2(centre.green() > 100 && centre.red() < 60 && centre.blue() < 60, qPrintable(centre.name()));
    }

    // A failed shader link ends the program with code 1 after the report.
    void linkFailureExitsWithOne()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--link-failure-child")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.startsWith("Failed to link shaders\nSystem Info:\nOpenGL Vendor: "), qPrintable(out));
    }
};

// With --link-failure-child: a drawer whose shader link fails, with the
// message box replaced; the process must end by itself.
int main(int argc, char** argv)
{
    // As the program does: the 3D views share their GL objects.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (argc > 1 && qstrcmp(argv[1], "--link-failure-child") == 0) {
        QApplication application(argc, argv);
        COpenGLDrawer::driverHooks().linkShaders = [] { return false; };
        COpenGLDrawer::driverHooks().report = [](const QString&) {};
        COpenGLDrawer drawer;
        drawer.resize(64, 64);
        drawer.show();
        QTimer::singleShot(20000, [] { std::exit(3); });
        return application.exec();
    }
    QApplication application(argc, argv);
    TestGlOpenGLDrawer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_opengldrawer.moc"
