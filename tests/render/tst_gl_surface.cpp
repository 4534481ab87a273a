// Drawing tests of the block surface drawable: the top face of the public
// blunt-fin case coloured by density in every display type, with contours
// and momentum arrows, and a generated face with an iblank hole, on both
// drawing paths, compared with reference images; the two paths agree away
// from hole corners and colour faces and nodes alike, short display-list
// batches draw the same picture, and a selected surface colours its lines,
// not its faces.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/surfacedrawable.h"
#include "support/glfixture.h"
#include "support/peers.h"
#include "support/rendercheck.h"
#include "support/standinselectable.h"
#include "support/surfacescene.h"

#include <QtTest>

#include <memory>

namespace tst_gl_surface {

using namespace surfacescene;

namespace
{
const QString kData = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/");

// Generated face: 8 × 8 nodes 8 pixels apart; the nodes (4, 4) … (5, 5) are
// holes, so the cells with a hole corner cover pixels 20 … 44.
DVector3D generatedNode(qint64 i, qint64 j, qint64) { return DVector3D(4.0 + 8.0 * double(i - 1), 4.0 + 8.0 * double(j - 1), 0); }
bool isHoleNode(qint64 i, qint64 j) { return i >= 4 && i <= 5 && j >= 4 && j <= 5; }
} // namespace

class TestGlSurface : public QObject
{
    Q_OBJECT

private:
    GlFixture m_gl;
    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;
    bool m_savedLists = true;
    qint64 m_savedStrip = 0;
    qint64 m_fin = -1;
    qint64 m_density = -1;
    qint64 m_momentum = -1;
    qint64 m_block = -1;
    qint64 m_field = -1;

    QImage paint(CDrawable& d)
    {
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        return m_gl.grab();
    }

    // The Kmax face of the blunt fin: the top of the domain, in free flow.
    std::unique_ptr<CSurfaceDrawable> finTop()
    {
        const IVector3D dim = m_scene->simulation()->getItem(m_fin, -1)->getDimension();
        auto d = std::make_unique<CSurfaceDrawable>(m_scene->simulationId(), CSurfaceScene::kView, m_fin, DIRECTION_K,
                                                    IVector3D(1, 1, dim.z), IVector3D(1, 1, 1), dim);
        d->setScalarVariable(m_density);
        d->setGeometricColor(false);
        d->setBindColormapToLocalRange(true);
        d->setShadeColor(QColor(200, 120, 40));
        d->setWireframeColor(QColor(60, 220, 255));
        return d;
    }

    std::unique_ptr<CSurfaceDrawable> generatedFace()
    {
        auto d = std::make_unique<CSurfaceDrawable>(m_scene->simulationId(), CSurfaceScene::kView, m_block,
                                                    DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1),
                                                    IVector3D(8, 8, 1));
        d->setScalarVariable(m_field);
        d->setGeometricColor(false);
        d->setBindColormapToLocalRange(true);
        d->setShadeColor(QColor(200, 120, 40));
        d->setWireframeColor(QColor(255, 255, 255));
        d->setDisplayType(DISPLAY_SHADED);
        return d;
    }

    void check(const QImage& image, const QString& name, bool lists)
    {
        const RenderCheckResult result = checkAgainstReference(
            image, QStringLiteral("surface_") + name + (lists ? "_lists" : "_raw"), 10, 12,
            lists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
    }

private slots:
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_savedLists = Preferences()->m_bUseDisplayLists;
        m_savedStrip = g_nMaxStrip;
        g_nMaxStrip = 2147483647;
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());

        // The generated face with its analytic field and hole.
        m_block = m_scene->addBlock(IVector3D(8, 8, 1), generatedNode);
        m_field = m_scene->addVariable(QStringLiteral("f"));
        QVERIFY(m_scene->addField(m_block, m_field, [](qint64 i, qint64 j, qint64) {
            return std::sin(0.5 * double(i)) + 0.1 * double(j * j);
        }));
        const qint64 hole = m_scene->addVariable(QStringLiteral("iblank"), POSITION_NODES, true);
        QVERIFY(m_scene->addField(m_block, hole, [](qint64 i, qint64 j, qint64) { return isHoleNode(i, j) ? 0.0 : 1.0; }));

        // The blunt fin: grid and Q file as they are published.
        const QString grid = kData + QStringLiteral("bluntfinxyz.bin"), q = kData + QStringLiteral("bluntfinq.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
        QVector<qint64> ids;
        m_fin = m_scene->addBluntFin(grid, q, {"density", "momentum x", "momentum y", "momentum z", "energy"}, ids);
        QVERIFY(m_fin != -1);
        m_density = ids[0];
        m_momentum = m_scene->addVector(QStringLiteral("momentum"), ids[1], ids[2], ids[3]);
    }

    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedLists;
        g_nMaxStrip = 2147483647;
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void cleanupTestCase()
    {
        g_nMaxStrip = m_savedStrip;
        SolutionManager()->removeSolution(m_scene->simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    void bluntFinTop_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("displayLists");
        for (const char* mode : {"outline", "wireframe", "shaded", "shadedwire", "nodes", "contours", "arrows"})
            for (bool lists : {true, false})
                QTest::addRow("%s, %s", mode, lists ? "display lists" : "raw models") << QString(mode) << lists;
    }

    void bluntFinTop()
    {
        QFETCH(QString, mode);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        auto d = finTop();
        const QMap<QString, DisplayType_e> types = {{"outline", DISPLAY_OUTLINE},   {"wireframe", DISPLAY_WIREFRAME},
                                                    {"shaded", DISPLAY_SHADED},     {"shadedwire", DISPLAY_SHADED_WIREFRAME},
                                                    {"nodes", DISPLAY_NODES},       {"contours", DISPLAY_CONTOURS},
                                                    {"arrows", DISPLAY_VECTORS}};
        if (mode == QLatin1String("arrows")) {
            d->setVectorVariable(m_momentum);
            d->setVectorSkip(1);
            d->setVectorBodyScale(300);
            d->setVectorHeadScale(1.2);
            d->setWireframeColor(QColor(255, 255, 255));
        }
        if (mode == QLatin1String("contours")) {
            d->setContourCount(16);
            d->setColormapRange(QPointF(0.4, 4.2));
        }
        d->setDisplayType(types.value(mode));
        QCOMPARE(d->getDisplayType(), types.value(mode));
        const QImage image = paint(*d);
        check(image, QStringLiteral("bluntfin_") + mode, displayLists);
        // A second paint compiles and uploads nothing again.
        const qint64 revision = d->m_nRevision;
        paint(*d);
        QCOMPARE(d->m_nRevision, revision);
    }

    void generatedFaceWithHole_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void generatedFaceWithHole()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        auto d = generatedFace();
        check(paint(*d), QStringLiteral("hole"), displayLists);
    }

    // Both paths give the same picture except where a cell has a hole
    // corner: display lists drop the cell, raw models cut it.
    void pathsAgreeAwayFromHoles()
    {
        auto d = generatedFace();
        d->setDisplayType(DISPLAY_SHADED_WIREFRAME);
        Preferences()->m_bUseDisplayLists = true;
        const QImage lists = paint(*d);
        Preferences()->m_bUseDisplayLists = false;
        d->refresh();
        const QImage raw = paint(*d);
        int compared = 0, differing = 0;
        for (int y = 0; y < GlFixture::Height; ++y)
            for (int x = 0; x < GlFixture::Width; ++x) {
                // Cells with a hole corner span 20 … 44 in x and y.
                if (x >= 18 && x <= 46 && y >= 18 && y <= 46)
                    continue;
                const QColor a = GlFixture::pixelAt(lists, x, y), b = GlFixture::pixelAt(raw, x, y);
                ++compared;
                if (qAbs(a.red() - b.red()) > 10 || qAbs(a.green() - b.green()) > 10 || qAbs(a.blue() - b.blue()) > 10)
                    ++differing;
            }
        QVERIFY(compared > 2000);
        QVERIFY2(differing <= 6, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
        // Inside a hole cell both show the background; in a cell with one
        // hole corner, the display lists show nothing and the raw models a part.
        QCOMPARE(GlFixture::pixelAt(lists, 32, 32), QColor(20, 20, 20));
        QCOMPARE(GlFixture::pixelAt(raw, 32, 32), QColor(20, 20, 20));
        // The cell above-left of the hole keeps its upper-left triangle in raw models.
        QCOMPARE(GlFixture::pixelAt(lists, 21, 42), QColor(20, 20, 20));
        QVERIFY(GlFixture::pixelAt(raw, 21, 42) != QColor(20, 20, 20));
    }

    // With the outline colour on (the default) and no colormap, only lines
    // take the outline colour: the faces of the border cells and the border
    // nodes keep their own colours, on both paths alike.
    void bothPathsColourAlike_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("colour");
        // Inside the corner cell, whose corners but one lie on the border.
        QTest::newRow("shaded") << int(DISPLAY_SHADED) << QPoint(6, 6) << QColor(200, 120, 40);
        QTest::newRow("shaded with wireframe") << int(DISPLAY_SHADED_WIREFRAME) << QPoint(6, 6) << QColor(200, 120, 40);
        // A border node.
        QTest::newRow("nodes") << int(DISPLAY_NODES) << QPoint(12, 4) << QColor(255, 255, 255);
    }

    void bothPathsColourAlike()
    {
        QFETCH(int, type);
        QFETCH(QPoint, pixel);
        QFETCH(QColor, colour);
        QVERIFY(Preferences()->m_bUseOutlineColor);
        for (bool lists : {true, false}) {
            Preferences()->m_bUseDisplayLists = lists;
            auto d = generatedFace();
            d->setGeometricColor(true);
            d->setDisplayType(DisplayType_e(type));
            const QColor c = GlFixture::pixelAt(paint(*d), pixel.x(), pixel.y());
            QVERIFY2(qAbs(c.red() - colour.red()) <= 10 && qAbs(c.green() - colour.green()) <= 10
                         && qAbs(c.blue() - colour.blue()) <= 10,
                     qPrintable(QStringLiteral("%1: %2 %3 %4").arg(lists ? "lists" : "raw").arg(c.red()).arg(c.green()).arg(c.blue())));
        }
    }

    // Batches of 24 vertices plus the shared one draw what one batch draws.
    void shortBatchesDrawTheSame_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("wireframe") << int(DISPLAY_WIREFRAME);
        QTest::newRow("shaded with wireframe") << int(DISPLAY_SHADED_WIREFRAME);
        QTest::newRow("contours") << int(DISPLAY_CONTOURS);
        QTest::newRow("arrows") << int(DISPLAY_VECTORS);
    }

    void shortBatchesDrawTheSame()
    {
        QFETCH(int, type);
        Preferences()->m_bUseDisplayLists = true;
        auto d = finTop();
        d->setVectorVariable(m_momentum);
        d->setVectorBodyScale(300);
        d->setDisplayType(DisplayType_e(type));
        const QImage whole = paint(*d);
        d->refresh();
        QCOMPARE(paint(*d), whole);
        g_nMaxStrip = 24;
        d->refresh();
        const QImage batched = paint(*d);
        QCOMPARE(batched, whole);
    }

    // A shaded face's nodes shown after its first paint are drawn as those
    // of a face shown with them from the start.
    void nodesShownAfterTheFirstPaint_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void nodesShownAfterTheFirstPaint()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        auto late = generatedFace();
        late->setWireframeColor(QColor(60, 220, 255));
        const QImage plain = paint(*late);
        late->setNodeVisible(true);
        const QImage shownLate = paint(*late);
        auto early = generatedFace();
        early->setWireframeColor(QColor(60, 220, 255));
        early->setNodeVisible(true);
        QCOMPARE(shownLate, paint(*early));
        QVERIFY(shownLate != plain);
    }

    // Selected: points and lines in the select colour, faces plain.
    void selectedShadedSurface_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void selectedShadedSurface()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        auto d = generatedFace();
        d->setDisplayType(DISPLAY_SHADED_WIREFRAME);
        const QImage plain = paint(*d);
        CStandInSelectable selectable(nullptr, m_scene->simulationId(), CSurfaceScene::kView, m_block, 901);
        selectable.setIsSelected(true);
        d->setSelectable(&selectable);
        const QImage selected = paint(*d);
        d->setSelectable(nullptr);
        check(selected, QStringLiteral("selected"), displayLists);
        // A face pixel inside a cell keeps its colour; a line pixel changes.
        QCOMPARE(GlFixture::pixelAt(selected, 8, 8), GlFixture::pixelAt(plain, 8, 8));
        QVERIFY(GlFixture::pixelAt(selected, 12, 8) != GlFixture::pixelAt(plain, 12, 8));
    }
};

} // namespace tst_gl_surface

using tst_gl_surface::TestGlSurface;

QTEST_MAIN(TestGlSurface)
#include "tst_gl_surface.moc"
