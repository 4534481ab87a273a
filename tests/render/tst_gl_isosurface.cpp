// Drawing tests of the iso-surface drawable: a sphere iso-surface of a real
// Plot3D block drawn as the view draws it, shaded in its default magenta,
// coloured, thresholded, as contours and as vectors, on both drawing paths,
// against reference images; both paths discard the same thresholded part,
// and the view's second pass draws nothing; the faces drawn from a buffer
// object are the pixels of the same faces compiled into a list.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/isosurface.h"
#include "render/surfaceshaderprogram.h"
#include "support/glfixture.h"
#include "support/isoowner.h"
#include "support/rendercheck.h"
#include "support/standinregistry.h"
#include "support/surfacescene.h"

#include <QOpenGLFunctions_2_1>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_isosurface {

using namespace surfacescene;

namespace
{
const qint64 kView = CSurfaceScene::kView;
const qint64 kSide = 17;

DVector3D blockPoint(qint64 i, qint64 j, qint64 k)
{
    const double h = 2.0 / double(kSide - 1);
    return DVector3D(-1.0 + h * double(i - 1), -1.0 + h * double(j - 1), -1.0 + h * double(k - 1));
}
// An ellipsoid-like field, so that the surface is not a sphere seen head on.
double field(const DVector3D& p) { return std::sqrt(p.x * p.x + 1.6 * p.y * p.y + 0.7 * p.z * p.z); }
double linear(const DVector3D& p) { return p.x + 0.5 * p.y + 0.3 * p.z; }

// An iso-surface that keeps its shaded faces in a compiled list on the
// display-list path, rather than in a buffer object.
class CListedFacesIso : public CISOSurface
{
public:
    CListedFacesIso(qint64 simulationId, qint64 viewId) : CISOSurface(simulationId, viewId, -1)
    {
        m_bBufferedFaces = false;
    }
};
} // namespace

class TestGlIsoSurface : public QObject
{
    Q_OBJECT

    GlFixture m_gl;
    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;
    CStandInRegistry* m_registry = nullptr;
    qint64 m_block = -1, m_r = -1, m_linear = -1, m_vector = -1;
    bool m_savedDisplayLists = true;

    std::unique_ptr<SIsoScene> makeScene(const QString& scene, bool listedFaces = false)
    {
        auto s = std::make_unique<SIsoScene>(m_scene->simulationId(), kView, QVector<qint64>{m_block}, m_r, 0.75,
                                             listedFaces ? new CListedFacesIso(m_scene->simulationId(), kView)
                                                         : nullptr);
        CISOSurface* d = s->drawable.get();
        d->setWireframeColor(QColor(60, 230, 90));
        d->setLineThickness(1.0);
        d->setShowHoles(false);
        if (scene == QLatin1String("shaded"))
            return s;
        d->setScalarVariable(m_linear);
        d->setBindColormapToLocalRange(false);
        d->setColormapRange(QPointF(-0.8, 0.8));
        if (scene == QLatin1String("threshold")) {
            d->setThresholdEnabled(true);
            d->setThresholdVariable(m_linear);
            d->setThresholdRange(QPointF(-0.4, 0.5));
        } else if (scene == QLatin1String("contours")) {
            d->setContourCount(8);
            d->setDisplayType(DISPLAY_CONTOURS);
        } else if (scene == QLatin1String("vectors")) {
            d->setVectorVariable(m_vector);
            d->setVectorBodyScale(120.0);
            d->setVectorHeadScale(1.0);
            d->setVectorSkip(2);
        }
        return s;
    }

    // The block [-1, 1]^3 scaled into the 64-pixel frame, tilted a little.
    static QMatrix4x4 viewMatrix()
    {
        QMatrix4x4 view;
        view.translate(32, 32, 0);
        view.scale(27.0f);
        view.rotate(25.0f, 1.0f, 0.4f, 0.0f);
        return view;
    }
    QImage render(IDrawable* drawable) { return m_gl.renderDrawables({drawable}, viewMatrix()); }

private slots:
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_savedDisplayLists = Preferences()->m_bUseDisplayLists;
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_registry = new CStandInRegistry;
        ISelectableRegistry::install(m_registry);
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
        m_r = m_scene->addVariable(QStringLiteral("r"));
        m_linear = m_scene->addVariable(QStringLiteral("lin"));
        m_vector = m_scene->addVector(QStringLiteral("v"), m_linear, m_r, m_linear);
        m_block = m_scene->addBlock(IVector3D(kSide, kSide, kSide), blockPoint);
        QVERIFY(m_block != -1);
        QVERIFY(m_scene->addField(m_block, m_r, [](qint64 i, qint64 j, qint64 k) { return field(blockPoint(i, j, k)); }));
        QVERIFY(m_scene->addField(m_block, m_linear,
                                  [](qint64 i, qint64 j, qint64 k) { return linear(blockPoint(i, j, k)); }));
    }

    void cleanupTestCase()
    {
        m_scene.reset();
        ISelectableRegistry::install(nullptr);
        delete m_registry;
        CTestSimulation::removeAllViews();
    }

    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedDisplayLists;
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void scenes_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("displayLists");
        for (const char* scene : {"shaded", "coloured", "threshold", "contours", "vectors"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, display lists").arg(scene))) << QString(scene) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, raw models").arg(scene))) << QString(scene) << false;
        }
    }
    void scenes()
    {
        QFETCH(QString, scene);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        std::unique_ptr<SIsoScene> s = makeScene(scene);
        const QImage image = render(s->drawable.get());
        const RenderCheckResult result =
            checkAgainstReference(image, QStringLiteral("isosurface_") + scene, 8, 12,
                                  displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
        // Drawn once, the shown parts are prepared and a second frame needs nothing.
        QVERIFY(!s->drawable->isPrepareArrays());
        QCOMPARE(render(s->drawable.get()), image);
    }

    // Both paths discard the same thresholded part, and the threshold
    // discards some of the coloured surface.
    void thresholdPathsAgree()
    {
        QImage images[2];
        for (bool displayLists : {true, false}) {
            Preferences()->m_bUseDisplayLists = displayLists;
            std::unique_ptr<SIsoScene> s = makeScene(QStringLiteral("threshold"));
            images[displayLists ? 0 : 1] = render(s->drawable.get());
        }
        const RenderCheckResult result = compareImages(images[0], images[1], 8, 0, renderCheckOutputDirectory(),
                                                       QStringLiteral("isosurface_threshold_paths"));
        QVERIFY2(result.passed, qPrintable(result.message));
        std::unique_ptr<SIsoScene> coloured = makeScene(QStringLiteral("coloured"));
        QVERIFY(render(coloured->drawable.get()) != images[1]);
    }

    // On the display-list path the faces drawn from the buffer object are
    // the very pixels of the same faces compiled into a list, frame after
    // frame and after a new iso value; the GL state they leave behind lets
    // a following list draw the same as after the compiled faces.
    void bufferedFacesMatchTheList_data()
    {
        QTest::addColumn<QString>("scene");
        for (const char* scene : {"shaded", "coloured", "threshold"})
            QTest::newRow(scene) << QString(scene);
    }
    void bufferedFacesMatchTheList()
    {
        QFETCH(QString, scene);
        Preferences()->m_bUseDisplayLists = true;
        std::unique_ptr<SIsoScene> buffered = makeScene(scene);
        std::unique_ptr<SIsoScene> listed = makeScene(scene, true);
        for (double isoValue : {0.75, 0.6}) {
            for (SIsoScene* s : {buffered.get(), listed.get()}) {
                s->drawable->setISOValue(isoValue);
                s->owner->markStale();
            }
            for (int frame = 0; frame < 2; ++frame) {
                const QImage expected = render(listed->drawable.get());
                const QImage image = render(buffered->drawable.get());
                const QString name = QStringLiteral("isosurface_buffered_%1_%2_%3").arg(scene).arg(isoValue).arg(frame);
                const RenderCheckResult result =
                    compareImages(image, expected, 0, 0, renderCheckOutputDirectory(), name);
                QVERIFY2(result.passed, qPrintable(result.message));
            }
        }
        QVERIFY(buffered->drawable->m_nDisplayList[CDrawable::LIST_SHADED] == -1);
        QVERIFY(listed->drawable->m_nDisplayList[CDrawable::LIST_SHADED] != -1);
        // A wireframe surface drawn after each leaves the same pixels.
        std::unique_ptr<SIsoScene> wire = makeScene(QStringLiteral("coloured"));
        wire->drawable->setDisplayType(DISPLAY_WIREFRAME);
        wire->drawable->setISOValue(0.45);
        const QImage afterList = m_gl.renderDrawables({listed->drawable.get(), wire->drawable.get()}, viewMatrix());
        const QImage afterBuffer = m_gl.renderDrawables({buffered->drawable.get(), wire->drawable.get()}, viewMatrix());
        const RenderCheckResult result = compareImages(afterBuffer, afterList, 0, 0, renderCheckOutputDirectory(),
                                                       QStringLiteral("isosurface_buffered_") + scene + "_then_wire");
        QVERIFY2(result.passed, qPrintable(result.message));
    }

    // An entry whose id is -1 with a stale cloud (here a shifted copy of the
    // surface) changes nothing that is drawn, the threshold included.
    void skippedEntryDrawsNothing_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }
    void skippedEntryDrawsNothing()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        std::unique_ptr<SIsoScene> s = makeScene(QStringLiteral("threshold"));
        CIsoOwner& owner = *s->owner;
        owner.refreshPointClouds();
        owner.addItem(m_block);
        owner.m_ids[1] = -1;
        owner.m_refreshed[1] = true;
        for (const DVector3D& p : owner.m_points.at(0))
            owner.m_points[1].append(p + DVector3D(0.3, 0.2, 0.0));
        owner.m_nodeA[1] = owner.m_nodeA.at(0);
        owner.m_nodeB[1] = owner.m_nodeB.at(0);
        owner.m_weights[1] = owner.m_weights.at(0);
        const RenderCheckResult result =
            checkAgainstReference(render(s->drawable.get()), QStringLiteral("isosurface_threshold"), 8, 12,
                                  displayLists ? QStringLiteral("skipped_displaylists") : QStringLiteral("skipped_rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
    }

    // The view's second pass draws nothing, on either path.
    void secondPassDrawsNothing()
    {
        for (bool displayLists : {true, false}) {
            Preferences()->m_bUseDisplayLists = displayLists;
            std::unique_ptr<SIsoScene> s = makeScene(QStringLiteral("shaded"));
            s->drawable->setDrawWireframe(true);
            const QImage first = render(s->drawable.get());
            QVERIFY(first != QImage());
            m_gl.beginFrame();
            m_gl.surfaceProgram()->bind();
            s->drawable->Draw(true);
            m_gl.surfaceProgram()->release();
            const QImage second = m_gl.grab();
            const QColor background(20, 20, 20);
            for (int y = 0; y < second.height(); ++y)
                for (int x = 0; x < second.width(); ++x)
                    QCOMPARE(second.pixelColor(x, y), background);
        }
    }
};

} // namespace tst_gl_isosurface

using tst_gl_isosurface::TestGlIsoSurface;

QTEST_MAIN(TestGlIsoSurface)
#include "tst_gl_isosurface.moc"
