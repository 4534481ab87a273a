// Drawing tests of the phantom drawables: every shape in each display type,
// selected and with the transform preview, drawn as the view draws them on
// both drawing paths and compared with reference images; both paths giving
// the same colours; display-list blocks of any length giving the same image.

#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "render/cylinderdrawable.h"
#include "render/ellipsedrawable.h"
#include "render/ellipsoiddrawable.h"
#include "render/fandrawable.h"
#include "render/regiondrawable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/glfixture.h"
#include "support/rendercheck.h"
#include "support/standinselectable.h"
#include "support/testsimulation.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QtTest>

#include <memory>

// Paints phantom shapes offscreen through display lists and raw models and compares the pictures
// with stored references and with one another. initTestCase() registers one simulation with one
// item whose Grid.Transform places the shapes in the frame; the two ids are kept as members and go
// into every drawable made here. A test sets the shared display-list preference, builds a
// drawable, paints it and compares the image. cleanup() runs after each data row, puts the
// preference back and fails the row if GL errors were gathered.
class TestGlPhantomDrawable : public QObject
{
    Q_OBJECT

private:
    GlFixture m_gl;
    // The preference as it was before the first test. It is written back in cleanup() and not in
    // the tests, because a failed check returns from a test at once and would leave its drawing
    // path switched on for the next row.
    bool m_savedDisplayLists = true;
    qint64 m_simulationId = -1;
    qint64 m_itemId = -1;

    // The shape named, placed in the middle of the frame by its item.
    std::unique_ptr<CDrawable> makeShape(const QString& shape)
    {
        if (shape == QLatin1String("cylinder"))
            return std::make_unique<CCylinderDrawable>(m_simulationId, 1, m_itemId, QPointF(0.2, 0.5),
                                                       QPointF(0.1, 0.35), 1.0);
        if (shape == QLatin1String("ellipsoid"))
            return std::make_unique<CEllipsoidDrawable>(m_simulationId, 1, m_itemId, 0.5, 0.3);
        if (shape == QLatin1String("ellipse"))
            return std::make_unique<CEllipseDrawable>(m_simulationId, 1, m_itemId, 0.5, 0.3, 0.6);
        if (shape == QLatin1String("fan"))
            return std::make_unique<CFanDrawable>(
                m_simulationId, 1, m_itemId,
                QVector<DVector3D>{DVector3D(-0.5, -0.4, 0), DVector3D(0.5, -0.4, 0), DVector3D(0.3, 0.5, 0),
                                   DVector3D(-0.4, 0.3, 0)},
                0.4);
        // Any name not matched above ends here, so a new shape needs its own branch before this
        // line. The corners are on the scale of the frame and not of the unit-sized shapes above:
        // 14 to 50 across and 18 to 46 up have their middle at (32, 32), the point the item's
        // placement moves to.
        return std::make_unique<CRegionDrawable>(m_simulationId, 1, m_itemId, DVector3D(14, 18, -10),
                                                 DVector3D(50, 46, 10));
    }

    QImage paint(CDrawable& d)
    {
        // Each call begins a frame of its own, so painting one drawable twice gives two separate
        // pictures. The revision check in shapes() and the strip test depend on that.
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        return m_gl.grab();
    }

private slots:
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        // The string is empty on success. A failure here makes Qt Test run none of the test
        // functions, so nothing tries to draw without a context.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_savedDisplayLists = Preferences()->m_bUseDisplayLists;
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        m_simulationId = simulation->getId();
        m_itemId = simulation->createItem(0, 0, false, -1, -1, -1);
        // 36 pixels a unit, turned so that three sides show, centred.
        // (Each step applies after the ones before it.)
        DMatrix4x4 placement;
        // The shift comes before the turns, so the shapes turn about the local point (0.5, 0, 0).
        // That point goes to the origin, stays there through both rotations and the scale, and
        // lands on (32, 32). After the scale the same shift would have to be 18 pixels.
        placement.Translate(DVector3D(-0.5, 0, 0));
        placement.Rotate(-0.52, DVector3D(0, 1, 0));
        placement.Rotate(0.61, DVector3D(1, 0, 0));
        placement.Scale(36);
        placement.Translate(DVector3D(32, 32, 0));
        simulation->getItem(m_itemId, -1)->setParameter(QStringLiteral("Grid.Transform"), placement, DMatrix4x4());
    }

    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedDisplayLists;
        // The errors are read from the current context, so the fixture's is made current whatever
        // the test left behind. The test's local drawables are already destroyed by now, so errors
        // raised while they released their GL objects count as well.
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void shapes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("displayLists");
        const QVector<QPair<int, QString>> types = {{int(DISPLAY_OUTLINE), QStringLiteral("outline")},
                                                    {int(DISPLAY_WIREFRAME), QStringLiteral("wireframe")},
                                                    {int(DISPLAY_SHADED), QStringLiteral("shaded")},
                                                    {int(DISPLAY_SHADED_WIREFRAME), QStringLiteral("shadedwire")},
                                                    {int(DISPLAY_NODES), QStringLiteral("nodes")}};
        // Five shapes, five types and two paths give 50 rows. shapes() cuts the tag at its first
        // space to name the reference image, so shape and type names must not contain a space.
        for (const QString shape : {"cylinder", "ellipsoid", "ellipse", "fan", "region"})
            for (const auto& type : types)
                for (bool lists : {true, false})
                    QTest::addRow("%s_%s %s", qPrintable(shape), qPrintable(type.second),
                                  lists ? "display lists" : "raw models")
                        << shape << type.first << lists;
    }

    void shapes()
    {
        QFETCH(QString, shape);
        QFETCH(int, type);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        std::unique_ptr<CDrawable> d = makeShape(shape);
        d->setDisplayType(DisplayType_e(type));
        QCOMPARE(int(d->getDisplayType()), type);
        d->setShadeColor(QColor(200, 120, 40));
        d->setWireframeColor(QColor(60, 220, 255));
        const QImage image = paint(*d);
        // The tag "fan_nodes raw models" gives "fan_nodes" and then "phantom_fan_nodes_raw". The
        // suffix gives each path its own reference, so a picture is not measured here against the
        // other path's.
        QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0);
        name += displayLists ? QStringLiteral("_lists") : QStringLiteral("_raw");
        const RenderCheckResult check = checkAgainstReference(
            image, QStringLiteral("phantom_") + name, 10, 12,
            displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(check.passed, qPrintable(check.message));
        // A second paint compiles and uploads nothing again.
        const qint64 revision = d->m_nRevision;
        // The revision was read after the first paint, because that paint does the building and
        // may itself advance the number.
        paint(*d);
        QCOMPARE(d->m_nRevision, revision);
    }

    // A selected phantom with its transform preview: lines in the selection
    // colour, the moved copy in the preview colour.
    void selectedWithPreview_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void selectedWithPreview()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        CStandInSelectable selectable(nullptr, m_simulationId, 1, m_itemId, 900);
        selectable.setIsSelected(true);
        CFanDrawable d(m_simulationId, 1, m_itemId,
                       {DVector3D(-0.5, -0.4, 0), DVector3D(0.5, -0.4, 0), DVector3D(0.3, 0.5, 0)}, 0.4);
        d.setSelectable(&selectable);
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        CTransform shift;
        DMatrix4x4 matrix;
        matrix.Translate(DVector3D(-12, -12, 0));
        shift.setMatrix(matrix);
        d.setTransformPreview(shift);
        d.setShowTransformPreview(true);
        const QImage image = paint(d);
        // Detached as soon as the picture is taken, before the check below can return from the
        // function.
        d.setSelectable(nullptr);
        const RenderCheckResult check = checkAgainstReference(
            image, QStringLiteral("phantom_selected_preview_") + (displayLists ? "lists" : "raw"), 10, 12,
            displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(check.passed, qPrintable(check.message));
    }

    // Fans without enough points draw shaded on both paths without GL errors.
    void smallFansDrawClean_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("displayLists");
        // A triangle needs three points, so 0, 1 and 2 are the counts that give no face: none, the
        // origin alone, and the origin with (0.3, 0.2).
        for (int n = 0; n <= 2; ++n)
            for (bool lists : {true, false})
                QTest::addRow("%d points, %s", n, lists ? "display lists" : "raw models") << n << lists;
    }

    void smallFansDrawClean()
    {
        QFETCH(int, points);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        QVector<DVector3D> list;
        for (int k = 0; k < points; ++k)
            list.append(DVector3D(0.3 * k, 0.2 * k, 0));
        CFanDrawable d(m_simulationId, 1, m_itemId, list, 0.5);
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        paint(d);
        // The geometry must count as prepared even when there is nothing to draw. GL errors are
        // not looked at here; cleanup() does that after the row.
        QVERIFY(d.m_bGeometryPrepared);
    }

    // With the outline colour on (the default), only lines take it: faces
    // and points keep their colours, and both paths draw the same picture.
    void bothPathsColourAlike_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("type");
        // A pixel inside a face, away from every drawn line; none where the
        // grid lines of the small frame cover the faces.
        QTest::addColumn<QPoint>("face");
        // A negative x means there is no pixel to probe, and bothPathsColourAlike() then stops
        // after comparing the two pictures.
        const QVector<QPair<QString, QPoint>> shapes = {{QStringLiteral("cylinder"), QPoint(-1, -1)},
                                                        {QStringLiteral("ellipsoid"), QPoint(-1, -1)},
                                                        {QStringLiteral("ellipse"), QPoint(-1, -1)},
                                                        {QStringLiteral("fan"), QPoint(18, 40)},
                                                        {QStringLiteral("region"), QPoint(32, 26)}};
        // Five shapes and three types give 15 rows. The nodes type draws no faces, so its rows get
        // (-1, -1) even for the fan and the region.
        for (const auto& shape : shapes)
            for (const auto& type : {qMakePair(int(DISPLAY_SHADED), QStringLiteral("shaded")),
                                     qMakePair(int(DISPLAY_SHADED_WIREFRAME), QStringLiteral("shadedwire")),
                                     qMakePair(int(DISPLAY_NODES), QStringLiteral("nodes"))})
                QTest::addRow("%s, %s", qPrintable(shape.first), qPrintable(type.second))
                    << shape.first << type.first << (type.first == int(DISPLAY_NODES) ? QPoint(-1, -1) : shape.second);
    }

    void bothPathsColourAlike()
    {
        QFETCH(QString, shape);
        QFETCH(int, type);
        QFETCH(QPoint, face);
        // A precondition, not a result: with the preference off no line would take the outline
        // colour, and the rows would pass without testing the choice between lines and faces.
        QVERIFY(Preferences()->m_bUseOutlineColor);
        QImage images[2];
        for (bool lists : {true, false}) {
            Preferences()->m_bUseDisplayLists = lists;
            // A new drawable for each path, so nothing built for one is used by the other. The
            // display-list picture goes to images[1] and the raw-model one to images[0].
            std::unique_ptr<CDrawable> d = makeShape(shape);
            d->setDisplayType(DisplayType_e(type));
            d->setShadeColor(QColor(200, 120, 40));
            d->setWireframeColor(QColor(60, 220, 255));
            images[lists ? 1 : 0] = paint(*d);
        }
        const RenderCheckResult check =
            compareImages(images[0], images[1], 10, 12, renderCheckOutputDirectory(),
                          QStringLiteral("phantom_paths_") + QString::fromLatin1(QTest::currentDataTag())
                                                                 .replace(QLatin1String(", "), QLatin1String("_")));
        QVERIFY2(check.passed, qPrintable(check.message));
        if (face.x() < 0)
            return;
        // The lit shade colour (orange), on both paths alike.
        for (const QImage& image : images) {
            const QColor c = GlFixture::pixelAt(image, face.x(), face.y());
            // Light scales the three channels alike, so ratios are tested: the full colour (200,
            // 120, 40) passes, and so does half of it, (100, 60, 20). The wireframe colour (60,
            // 220, 255) fails at the first condition. The lower bound on red keeps out faces that
            // are almost black.
            QVERIFY2(c.red() > 2 * c.blue() && c.green() > c.blue() && c.red() > 60,
                     qPrintable(QStringLiteral("face pixel %1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue())));
        }
        // The ratios above would accept two different brightnesses, so the red values of both
        // paths must also lie within 10 of each other.
        QVERIFY(qAbs(GlFixture::pixelAt(images[0], face.x(), face.y()).red()
                     - GlFixture::pixelAt(images[1], face.x(), face.y()).red())
                <= 10);
    }

    // Long strips are cut into blocks that share a vertex, separate lines and
    // triangles into blocks of whole ones: the same picture for any limit.
    void shortStripsDrawTheSame_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("limit");
        // 24 divides evenly into lines and into triangles, while 25 and 7 do neither. A limit of 7
        // has room for two triangles or three lines, with one vertex to spare that must not begin
        // a piece of the next one.
        for (const QString shape : {"ellipsoid", "fan", "region"})
            for (int limit : {24, 25, 7})
                QTest::addRow("%s, %d", qPrintable(shape), limit) << shape << limit;
    }

    void shortStripsDrawTheSame()
    {
        QFETCH(QString, shape);
        QFETCH(int, limit);
        Preferences()->m_bUseDisplayLists = true;
        std::unique_ptr<CDrawable> d = makeShape(shape);
        d->setDisplayType(DISPLAY_SHADED_WIREFRAME);
        const QImage whole = paint(*d);
        const qint64 saved = g_nMaxStrip;
        g_nMaxStrip = limit;
        // A drawable that is already built is not built again by painting, as shapes() checks.
        // Without this call the second picture would come from the lists made under the old limit,
        // and the comparison would prove nothing.
        d->refresh();
        const QImage cut = paint(*d);
        // The limit is a global, so it is put back before the check, which returns from the
        // function when it fails.
        g_nMaxStrip = saved;
        const RenderCheckResult check = compareImages(
            cut, whole, 10, 12, renderCheckOutputDirectory(),
            QStringLiteral("phantom_strip%1_%2").arg(limit).arg(shape));
        QVERIFY2(check.passed, qPrintable(check.message));
    }
};

int main(int argc, char** argv)
{
    // As the program does: every context shares with the global one.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // The default format and the sharing attribute must both be set before the QApplication is
    // constructed, since its constructor creates the global share context from them. The
    // compatibility profile is needed because display lists do not exist in a core profile.
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Constructed after the application and so destroyed before it: the fixture's GL objects go
    // while the application still exists.
    TestGlPhantomDrawable test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gl_phantomdrawable.moc"
