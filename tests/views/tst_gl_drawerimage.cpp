// The off-screen image of a 3D view under Xvfb: its size at a scale and
// device pixel ratio (the latter in a child process under QT_SCALE_FACTOR=2),
// the three backgrounds, what the drawables see while it renders (image
// mode, drawing scale, point size), that size, camera, viewport, line width
// and point size come back afterwards, tiles past one framebuffer joined
// without a seam, and the refusal of an image too large to hold; images
// against references.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/pointdrawable.h"
#include "render/shadermanager.h"
#include "simulation/simulationmanager.h"
#include "support/testdrawable.h"
#include "support/standinselectable.h"
#include "support/testsimulation.h"
#include "support/viewsetup.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace
{
// What a drawable saw while it was drawn.
struct SSeen
{
    bool imageMode = false;
    double drawingScale = 0;
    float pointSize = 0;
};

// The test square, recording what it sees at each Draw call.
class CWatchingDrawable : public CTestDrawable
{
public:
    CWatchingDrawable(qint64 simulationId, qint64 viewId, const COpenGLDrawer* drawer)
        : CTestDrawable(simulationId, viewId, -1), m_drawer(drawer)
    {
    }
    void Draw(bool secondPass) override
    {
        SSeen seen;
        seen.imageMode = m_drawer->m_bImageMode;
        seen.drawingScale = Preferences()->m_dImageScale;
        QOpenGLContext::currentContext()->functions()->glGetFloatv(0x0B11 /* GL_POINT_SIZE */, &seen.pointSize);
        m_seen.append(seen);
        CTestDrawable::Draw(secondPass);
    }
    QVector<SSeen> m_seen;

private:
    const COpenGLDrawer* m_drawer;
};

struct SGlState
{
    float lineWidth = 0, pointSize = 0;
    int viewport[4] = {0, 0, 0, 0};
};

SGlState glState(COpenGLDrawer& d)
{
    d.makeCurrent();
    SGlState s;
    auto* gl = d.context()->functions();
    gl->glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    gl->glGetFloatv(0x0B11 /* GL_POINT_SIZE */, &s.pointSize);
    gl->glGetIntegerv(GL_VIEWPORT, s.viewport);
    return s;
}

// The box (0, 8) … (64, 56) on a 400 × 300 surface: the test square
// (16 … 48 both ways) covers x 100 … 300 and y 50 … 250 of the screen.
SCamera squareCamera()
{
    SCamera c;
    c.viewCenter = QPointF(32, 32);
    c.viewSize = QSizeF(64, 48);
    c.rect = QRect(0, 0, 400, 300);
    return c;
}
} // namespace

class TestGlDrawerImage : public QObject
{
    Q_OBJECT

private:
    qint64 m_nextView = 60;
    qint64 m_sim = -1, m_view = -1;

    std::unique_ptr<COpenGLDrawer> drawer(int w = 400, int h = 300)
    {
        m_view = m_nextView++;
        m_sim = CTestSimulation::createRegistered(m_view)->getId();
        SimulationManager()->setActiveSimulationId(m_view, m_sim);
        auto d = std::make_unique<COpenGLDrawer>();
        d->m_nViewId = m_view;
        d->resize(w, h);
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            return nullptr;
        d->setCamera(squareCamera(), 2);
        return d;
    }

    static std::unique_ptr<CWatchingDrawable> square(qint64 sim, qint64 view, const COpenGLDrawer* d)
    {
        auto s = std::make_unique<CWatchingDrawable>(sim, view, d);
        s->setDisplayTypeNoRefresh(DISPLAY_SHADED);
        s->setShadeColor(QColor(0, 200, 0));
        s->setWireframeColor(QColor(255, 255, 255));
        return s;
    }

private slots:
    void initTestCase()
    {
        setUpViewTests();
        Preferences()->setBackgroundColor(3, QColor(200, 210, 220));
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    // Scale 2 doubles the pixels and shows the same part of the scene; the
    // drawables are drawn in image mode at drawing scale 2 with doubled points.
    void sizeAndScene()
    {
        auto d = drawer();
        QVERIFY(d);
        auto s = square(m_sim, m_view, d.get());
        d->Redraw(false);
        d->grabFramebuffer();
        s->m_seen.clear();
        const QImage image = d->createImage(2.0, 0, false, false, false);
        QCOMPARE(image.size(), QSize(800, 600));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.devicePixelRatio(), 1.0);
        // Drawn in image mode at drawing scale 2 with doubled points; the
        // screen paint that follows the resize back has the screen's values.
        int imageDraws = 0;
        for (const SSeen& seen : s->m_seen) {
            imageDraws += seen.imageMode ? 1 : 0;
            QCOMPARE(seen.drawingScale, seen.imageMode ? 2.0 : 1.0);
            QCOMPARE(seen.pointSize, float(Preferences()->m_nPointSize * (seen.imageMode ? 2 : 1)));
        }
        QVERIFY(imageDraws > 0);
        // The square's edges at twice their screen positions.
        const QColor green(0, 200, 0), background(20, 20, 20);
        const struct
        {
            int x, y;
            QColor colour;
        } probes[] = {{400, 300, green},      {204, 300, green},      {196, 300, background},
                      {596, 300, green},      {604, 300, background}, {400, 104, green},
                      {400, 96, background},  {400, 496, green},      {400, 504, background},
                      {10, 10, background}};
        for (const auto& probe : probes)
            QVERIFY2(image.pixelColor(probe.x, probe.y) == probe.colour,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(probe.x).arg(probe.y)
                                    .arg(image.pixelColor(probe.x, probe.y).name())));
        const QString failure = checkWidgetImage(image, QStringLiteral("views"), QStringLiteral("drawer_image_scale2"),
                                                 8, 50);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Background 0 the view's own, 1 "Color.BG.3", 2 transparent where
    // nothing is drawn; the square is opaque on each.
    void backgrounds_data()
    {
        QTest::addColumn<qint64>("background");
        QTest::addColumn<QColor>("corner");
        QTest::newRow("view background") << qint64(0) << QColor(20, 20, 20);
        QTest::newRow("solid image colour") << qint64(1) << QColor(200, 210, 220);
        QTest::newRow("transparent") << qint64(2) << QColor(0, 0, 0, 0);
        QTest::newRow("other value is the view's") << qint64(7) << QColor(20, 20, 20);
    }

    void backgrounds()
    {
        QFETCH(qint64, background);
        QFETCH(QColor, corner);
        auto d = drawer();
        QVERIFY(d);
        auto s = square(m_sim, m_view, d.get());
        d->Redraw(false);
        const QImage image = d->createImage(1.0, background, false, false, false);
        QCOMPARE(image.size(), QSize(400, 300));
        QCOMPARE(image.pixelColor(5, 5), corner);
        QCOMPARE(image.pixelColor(395, 295), corner);
        QCOMPARE(image.pixelColor(200, 150), QColor(0, 200, 0));
        // The view's own paint afterwards is back on the screen background.
        QCOMPARE(d->grabFramebuffer().pixelColor(5, 5), QColor(20, 20, 20));
    }

    // Size, camera, viewport, line width, point size, drawing scale and
    // image mode are as before the call; a second image equals the first.
    void stateRestored()
    {
        auto d = drawer();
        QVERIFY(d);
        auto s = square(m_sim, m_view, d.get());
        d->grabFramebuffer();
        const SGlState before = glState(*d);
        const QByteArray camera = d->getCamera().toByteArray();
        const QImage first = d->createImage(2.5, 1, true, true, true);
        QCOMPARE(first.size(), QSize(1000, 750));
        QCOMPARE(d->size(), QSize(400, 300));
        QCOMPARE(d->getCamera().toByteArray(), camera);
        QCOMPARE(d->m_nWidth, qint64(400));
        QCOMPARE(d->m_nHeight, qint64(300));
        QVERIFY(!d->m_bImageMode);
        QCOMPARE(Preferences()->m_dImageScale, 1.0);
        const SGlState after = glState(*d);
        QCOMPARE(after.lineWidth, before.lineWidth);
        QCOMPARE(after.pointSize, before.pointSize);
        QCOMPARE(QVector<int>(after.viewport, after.viewport + 4), QVector<int>({0, 0, 400, 300}));
        QCOMPARE(d->createImage(2.5, 1, true, true, true), first);
        // The screen paint draws at drawing scale 1 again.
        s->m_seen.clear();
        d->Redraw(false);
        d->grabFramebuffer();
        QVERIFY(!s->m_seen.isEmpty());
        QVERIFY(!s->m_seen.last().imageMode);
        QCOMPARE(s->m_seen.last().drawingScale, 1.0);
    }

    // A hidden view renders its image as a shown one does, at any scale.
    void hiddenOrShown_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<double>("scale");
        QTest::newRow("hidden view at scale 2") << true << 2.0;
        QTest::newRow("shown view at scale 1") << false << 1.0;
    }

    void hiddenOrShown()
    {
        QFETCH(bool, hidden);
        QFETCH(double, scale);
        auto d = drawer();
        QVERIFY(d);
        auto s = square(m_sim, m_view, d.get());
        d->Redraw(false);
        d->grabFramebuffer();
        if (hidden)
            d->hide();
        const QImage image = d->createImage(scale, 0, false, false, false);
        QCOMPARE(image.size(), QSize(400, 300) * scale);
        QCOMPARE(image.pixelColor(int(200 * scale), int(150 * scale)), QColor(0, 200, 0));
        QCOMPARE(image.pixelColor(int(95 * scale), int(150 * scale)), QColor(20, 20, 20));
        QCOMPARE(d->size(), QSize(400, 300));
    }

    // Past one framebuffer the image comes in tiles, each showing its part
    // of the camera's box: they join without a seam, wide points and the
    // selection's outline across their edges and corners included.
    void tilesJoin()
    {
        auto d = drawer();
        QVERIFY(d);
        auto s = square(m_sim, m_view, d.get());
        CStandInSelectable owner(nullptr, m_sim, m_view, -1, 1);
        owner.m_selected = true;
        s->setSelectable(&owner);
        Preferences()->m_bHighlightSelectOutline = true;
        // At scale 2 in tiles of 200 pixels (150 inside their margins) these
        // lie on tile edges and corners.
        std::vector<std::unique_ptr<CPointDrawable>> points;
        for (const DVector3D& at : {DVector3D(24, 32, 0), DVector3D(36, 44, 0), DVector3D(12, 20, 0),
                                    DVector3D(48, 32, 0), DVector3D(30, 50, 0)}) {
            points.push_back(std::make_unique<CPointDrawable>(m_sim, m_view, -1));
            points.back()->setXYZ(at);
            points.back()->m_dPointSize = 20;
            points.back()->setDisplayTypeNoRefresh(DISPLAY_SHADED);
            points.back()->setWireframeColor(QColor(250, 120, 0));
        }
        d->Redraw(false);
        d->grabFramebuffer();
        const QImage whole = d->createImage(2.0, 0, true, false, true);
        d->m_nImageTileLimit = 200;
        const QImage tiled = d->createImage(2.0, 0, true, false, true);
        d->m_nImageTileLimit = 0;
        Preferences()->m_bHighlightSelectOutline = false;
        s->setSelectable(nullptr);
        QCOMPARE(tiled.size(), QSize(800, 600));
        QCOMPARE(tiled, whole);
        QCOMPARE(tiled.pixelColor(300, 300), QColor(250, 120, 0));
        const QString failure = checkWidgetImage(tiled, QStringLiteral("views"), QStringLiteral("drawer_image_tiles"),
                                                 8, 50);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // An image larger than 2^31 bytes cannot be made, nor one of no pixels:
    // a null image, nothing changed. Short of that any size is rendered.
    void sizesThatCannotBeMade_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("null");
        QTest::newRow("48000 by 36000 pixels") << 120.0 << true;
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("negative") << -1.0 << true;
        QTest::newRow("4000 pixels wide") << 10.0 << false;
    }

    void sizesThatCannotBeMade()
    {
        QFETCH(double, scale);
        auto d = drawer();
        QVERIFY(d);
        const QByteArray camera = d->getCamera().toByteArray();
        const QImage image = d->createImage(scale, 0, false, false, false);
        QTEST(image.isNull(), "null");
        QCOMPARE(d->size(), QSize(400, 300));
        QCOMPARE(d->getCamera().toByteArray(), camera);
        QCOMPARE(Preferences()->m_dImageScale, 1.0);
    }

    // A view that was never shown has no GL context: a null image, no crash.
    void neverShownIsNull()
    {
        COpenGLDrawer d;
        d.resize(400, 300);
        QVERIFY(d.createImage(2.0, 0, false, false, false).isNull());
        QCOMPARE(d.size(), QSize(400, 300));
        QCOMPARE(Preferences()->m_dImageScale, 1.0);
    }

    // Under QT_SCALE_FACTOR=2 the device pixel ratio doubles the pixels
    // again; the image still reports a ratio of 1.
    void deviceScaleFactor()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scale-factor-child")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("ratio 2 image 1600x1200 ratio 1 corner #00000000"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--scale-factor-child") == 0) {
        installDataServices();
        ShaderManager()->initShaders();
        COpenGLDrawer drawer;
        drawer.resize(400, 300);
        drawer.show();
        if (!QTest::qWaitForWindowExposed(&drawer))
            return 2;
        const QImage image = drawer.createImage(2.0, 2, false, false, false);
        std::printf("ratio %d image %dx%d ratio %g corner %s\n", drawer.devicePixelRatio(), image.width(),
                    image.height(), image.devicePixelRatio(),
                    qPrintable(image.pixelColor(0, 0).name(QColor::HexArgb)));
        return 0;
    }
    TestGlDrawerImage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_drawerimage.moc"
