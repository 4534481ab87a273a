// Drawing tests of the coordinate-surface drawable: a plane cut through a
// curved Plot3D block with a blanked node column, drawn as the view draws it
// as outline, shaded and coloured with a threshold, contours and vectors, on
// both drawing paths, against reference images; the two paths give the same
// vector glyphs.

#include "core/imageconverter.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/coordinatesurfacedrawable.h"
#include "render/facebuffer.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/planeintersector.h"
#include "support/cutblock.h"
#include "support/glfixture.h"
#include "support/rendercheck.h"
#include "support/testsimulation.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

using namespace cutblock;

namespace
{
const qint64 kView = 1;

// A coordinate surface that keeps its wireframe in a compiled list on the
// display-list path, rather than in a buffer object.
class CListedLinesSurface : public CCoordinateSurfaceDrawable
{
public:
    CListedLinesSurface(qint64 simulationId, qint64 viewId) : CCoordinateSurfaceDrawable(simulationId, viewId, -1)
    {
        m_bBufferedLines = false;
    }
};
// The first pixel lit (away from the background colour) in one image with
// no lit pixel at or next to it in the other, either way; empty when none.
QString linePixelsApart(const QImage& a, const QImage& b)
{
    const QImage images[2] = {CImageConverter::convert(a, QImage::Format_RGB32),
                              CImageConverter::convert(b, QImage::Format_RGB32)};
    if (images[0].size() != images[1].size())
        return QStringLiteral("the sizes differ");
    const QRgb background = images[1].pixel(0, 0);
    auto lit = [background](const QImage& image, int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qAbs(qRed(c) - qRed(background)) + qAbs(qGreen(c) - qGreen(background))
                   + qAbs(qBlue(c) - qBlue(background))
               > 48;
    };
    for (int side = 0; side < 2; ++side) {
        const QImage& from = images[side];
        const QImage& to = images[1 - side];
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                if (!lit(from, x, y))
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = x + dx >= 0 && y + dy >= 0 && x + dx < to.width() && y + dy < to.height()
                               && lit(to, x + dx, y + dy);
                if (!near)
                    return QStringLiteral("pixel (%1, %2) is lit only in the %3 image")
                        .arg(x)
                        .arg(y)
                        .arg(side == 0 ? QStringLiteral("chords'") : QStringLiteral("segments'"));
            }
    }
    return QString();
}
} // namespace

class TestGlCoordinateSurface : public QObject
{
    Q_OBJECT

    GlFixture m_gl;
    QTemporaryDir m_dir;
    SBlock m_block;
    CStandInRegistry* m_registry = nullptr;
    CCutSelectable* m_subject = nullptr;
    bool m_savedDisplayLists = true;

    struct SScene
    {
        std::unique_ptr<CPlaneIntersector> intersector;
        std::unique_ptr<CCoordinateSurfaceDrawable> drawable;
    };

    SScene makeScene(const QString& scene, bool listedLines = false)
    {
        SScene s;
        s.intersector = std::make_unique<CPlaneIntersector>(m_block.simulationId, kView, -1);
        s.intersector->addExaminedId(m_subject->getId());
        s.intersector->setPlane(DVector3D(0.1, 0.05, 1.0), 1.3);
        auto* d = listedLines ? new CListedLinesSurface(m_block.simulationId, kView)
                              : new CCoordinateSurfaceDrawable(m_block.simulationId, kView, -1);
        s.drawable.reset(d);
        d->m_pIntersector = s.intersector.get();
        d->setWireframeColor(QColor(60, 230, 90));
        d->setShadeColor(QColor(150, 150, 200));
        d->setLineThickness(1.0);
        if (scene == QLatin1String("outline"))
            return s;
        d->setScalarVariable(m_block.f);
        d->setBindColormapToLocalRange(false);
        d->setColormapRange(QPointF(3.0, 9.0));
        if (scene == QLatin1String("shaded_threshold")) {
            d->setThresholdEnabled(true);
            d->setThresholdVariable(m_block.f);
            d->setThresholdRange(QPointF(4.0, 8.0));
            d->setDisplayType(DISPLAY_SHADED);
        } else if (scene == QLatin1String("contours")) {
            d->setContourCount(8);
            d->setDisplayType(DISPLAY_CONTOURS);
        } else if (scene == QLatin1String("vectors")) {
            d->setVectorVariable(m_block.g);
            d->setVectorBodyScale(250.0);
            d->setVectorHeadScale(1.0);
        }
        return s;
    }

    // The block (about 4 by 2.6 units) scaled into the 64-pixel frame.
    QImage render(IDrawable* drawable)
    {
        QMatrix4x4 view;
        view.translate(5, 8, 0);
        view.scale(13.5f);
        return m_gl.renderDrawables({drawable}, view);
    }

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
        m_block = registerBlock(m_dir.path(), kView);
        QVERIFY(m_block.simulationId != -1);
        m_subject = addStandIn<CCutSelectable>(m_registry, m_block.simulationId, kView, m_block.itemId);
    }

    void cleanupTestCase()
    {
        ISelectableRegistry::install(nullptr);
        delete m_registry;
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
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
        for (const char* scene : {"outline", "shaded_threshold", "contours", "vectors"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, display lists").arg(scene))) << QString(scene) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, raw models").arg(scene))) << QString(scene) << false;
        }
    }
    void scenes()
    {
        QFETCH(QString, scene);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        SScene s = makeScene(scene);
        const QImage image = render(s.drawable.get());
        const RenderCheckResult result =
            checkAgainstReference(image, QStringLiteral("coordinatesurface_") + scene, 8, 12,
                                  displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
        // Drawn once, the shown parts are prepared and a second frame needs nothing.
        QVERIFY(!s.drawable->isPrepareArrays());
        QCOMPARE(render(s.drawable.get()), image);
    }

    // On the display-list path the outline and wireframe segments drawn from
    // the buffer give the pixels of the compiled list, in the first frame,
    // the next and after the plane moved; the GL state they leave behind
    // lets a following surface draw the same as after the list.
    void bufferedLinesMatchTheList_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("display");
        // The buffer leaves out the segments two cells share while they are
        // opaque and drawn without faces; each way the picture is the list's.
        QTest::addColumn<double>("alpha");
        QTest::newRow("outline") << QStringLiteral("outline") << int(DISPLAY_OUTLINE) << 1.0;
        QTest::newRow("wireframe") << QStringLiteral("outline") << int(DISPLAY_WIREFRAME) << 1.0;
        QTest::newRow("translucent wireframe") << QStringLiteral("outline") << int(DISPLAY_WIREFRAME) << 0.5;
        QTest::newRow("coloured wireframe, threshold") << QStringLiteral("shaded_threshold")
                                                       << int(DISPLAY_SHADED_WIREFRAME) << 1.0;
    }
    void bufferedLinesMatchTheList()
    {
        QFETCH(QString, scene);
        QFETCH(int, display);
        QFETCH(double, alpha);
        Preferences()->m_bUseDisplayLists = true;
        SScene buffered = makeScene(scene);
        SScene listed = makeScene(scene, true);
        for (SScene* s : {&buffered, &listed}) {
            s->drawable->setDisplayType(DisplayType_e(display));
            s->drawable->setAlphaValue(alpha);
        }
        for (double offset : {1.3, 1.1}) {
            for (SScene* s : {&buffered, &listed})
                s->intersector->setPlane(DVector3D(0.1, 0.05, 1.0), offset);
            if (offset == 1.1 && alpha == 1.0) {
                // Made translucent between frames, the kept buffer follows.
                for (SScene* s : {&buffered, &listed})
                    s->drawable->setAlphaValue(0.5);
            }
            for (int frame = 0; frame < 2; ++frame) {
                const QImage expected = render(listed.drawable.get());
                const QImage image = render(buffered.drawable.get());
                const RenderCheckResult result =
                    compareImages(image, expected, 0, 0, renderCheckOutputDirectory(),
                                  QStringLiteral("coordinatesurface_lines_%1_%2_%3").arg(display).arg(offset).arg(frame));
                QVERIFY2(result.passed, qPrintable(result.message));
            }
        }
        QCOMPARE(buffered.drawable->m_nDisplayList[CDrawable::LIST_WIREFRAME], -1);
        QVERIFY(listed.drawable->m_nDisplayList[CDrawable::LIST_WIREFRAME] != -1);
        SScene after = makeScene(QStringLiteral("shaded_threshold"));
        after.drawable->setDisplayType(DISPLAY_WIREFRAME);
        after.intersector->setPlane(DVector3D(0.1, 0.05, 1.0), 1.5);
        QMatrix4x4 view;
        view.translate(5, 8, 0);
        view.scale(13.5f);
        const QImage afterList = m_gl.renderDrawables({listed.drawable.get(), after.drawable.get()}, view);
        const QImage afterBuffer = m_gl.renderDrawables({buffered.drawable.get(), after.drawable.get()}, view);
        const RenderCheckResult result = compareImages(afterBuffer, afterList, 0, 0, renderCheckOutputDirectory(),
                                                       QStringLiteral("coordinatesurface_lines_then_wire"));
        QVERIFY2(result.passed, qPrintable(result.message));
    }

    // Opaque lines of one colour with nothing hidden are drawn by chords
    // wherever they run straight at the scale drawn, and look as every
    // segment drawn does: at the scale of the other tests, zoomed out until
    // the cells are a pixel or two (where most segments go), and zoomed in
    // again (the chords made for the small scale give way to finer ones).
    void chordsKeepThePicture()
    {
        Preferences()->m_bUseDisplayLists = true;
        SScene chords = makeScene(QStringLiteral("outline"));
        SScene listed = makeScene(QStringLiteral("outline"), true);
        for (SScene* s : {&chords, &listed})
            s->drawable->setShowHoles(false);
        for (float scale : {13.5f, 3.0f, 13.5f}) {
            QMatrix4x4 view;
            view.translate(5, 8, 0);
            view.scale(scale);
            const QImage expected = m_gl.renderDrawables({listed.drawable.get()}, view);
            const QImage image = m_gl.renderDrawables({chords.drawable.get()}, view);
            // A chord and the segments it stands for may light neighbouring
            // pixels where a line crosses pixel centres, never pixels a line
            // away.
            const QString name = QStringLiteral("coordinatesurface_chords_%1").arg(double(scale));
            const QString strays = linePixelsApart(image, expected);
            if (!strays.isEmpty())
                compareImages(image, expected, 0, 0, renderCheckOutputDirectory(), name);
            QVERIFY2(strays.isEmpty(), qPrintable(name + QStringLiteral(": ") + strays));
            QVERIFY(chords.drawable->bufferedLineVertexCount() > 0);
        }
    }

    // Segments between points of equal keys are uploaded once, whichever
    // way round; a negative key matches nothing; without keys every segment
    // is kept.
    void lineBufferLeavesOutRepeatedSegments()
    {
        QVERIFY(QOpenGLContext::currentContext());
        const QVector<DVector3D> positions{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {2, 0, 0}};
        const QVector<float> values{1, 2, 2, 1, 3, 3, 4};
        const QVector<DVector3D> thresholds(positions.size(), DVector3D(0, 0, 1));
        // 0-1, then 2-3 the same segment reversed, 0-4 to a point of no
        // key, 3-5, 5-6, 4-6, then 6-5 the same as 5-6.
        const QVector<unsigned int> indices{0, 1, 2, 3, 0, 4, 3, 5, 5, 6, 4, 6, 6, 5};
        const QVector<qint64> keys{7, 9, 9, 7, -1, 11, 12};
        const QVector<qint64> repeatedNegative{7, 9, 9, 7, -1, -1, 12};
        CFaceBuffer buffer;
        QVERIFY(buffer.uploadLines(indices, positions, values, thresholds, &keys));
        QCOMPARE(buffer.vertexCount(), qint64(2 * 5));
        // Two ends of key -1 are not the same point.
        QVERIFY(buffer.uploadLines(indices, positions, values, thresholds, &repeatedNegative));
        QCOMPARE(buffer.vertexCount(), qint64(2 * 6));
        QVERIFY(buffer.uploadLines(indices, positions, values, thresholds));
        QCOMPARE(buffer.vertexCount(), qint64(indices.size()));
        buffer.release();
    }

    // A list long enough to be split over threads keeps the same segments,
    // in the same order, as a walk that notes each pair of points met: the
    // repeats of a segment lie in other shares than the segment.
    void longLineListKeepsFirstOfEachSegment()
    {
        std::mt19937 random(11);
        const int pointCount = 50000;
        std::vector<int> points;
        std::vector<unsigned int> indices;
        for (int s = 0; s < 200000; ++s) {
            const int a = int(random() % pointCount), b = int(random() % pointCount);
            // Vertices of their own, every tenth of no point.
            for (int p : {a, b}) {
                indices.push_back(unsigned(points.size()));
                points.push_back(random() % 10 == 0 ? -1 : p);
            }
            // Now and then the same segment again, reversed, far on.
            if (s % 3 == 0 && s > 1000) {
                const size_t earlier = 2 * size_t(random() % unsigned(s));
                indices.push_back(indices[earlier + 1]);
                indices.push_back(indices[earlier]);
            }
        }
        const qint64 count = qint64(indices.size() / 2);
        std::set<std::pair<int, int>> seen;
        std::vector<unsigned int> expected;
        for (qint64 s = 0; s < count; ++s) {
            int a = points[indices[2 * s]], b = points[indices[2 * s + 1]];
            if (a >= 0 && b >= 0 && !seen.insert(std::minmax(a, b)).second)
                continue;
            expected.push_back(indices[2 * s]);
            expected.push_back(indices[2 * s + 1]);
        }
        QVERIFY(expected.size() < indices.size());
        CFaceBuffer buffer;
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(buffer.distinctSegments(indices.data(), count, points.data(), pointCount) == expected);
    }

    // Faces and lines drawn from the buffer in runs of a few vertices, each
    // run from its own offset (as a surface of more than 2 GB of vertices is
    // drawn), give the pixels of one draw of them all.
    void drawsInRunsGiveOneDrawsPixels_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("display");
        QTest::newRow("shaded faces") << QStringLiteral("shaded_threshold") << int(DISPLAY_SHADED);
        QTest::newRow("wireframe") << QStringLiteral("outline") << int(DISPLAY_WIREFRAME);
    }
    void drawsInRunsGiveOneDrawsPixels()
    {
        QFETCH(QString, scene);
        QFETCH(int, display);
        Preferences()->m_bUseDisplayLists = true;
        SScene s = makeScene(scene);
        s.drawable->setDisplayType(DisplayType_e(display));
        const QImage whole = render(s.drawable.get());
        CFaceBuffer::setDrawRun(6);
        const QImage runs = render(s.drawable.get());
        CFaceBuffer::setDrawRun(0);
        const RenderCheckResult result = compareImages(runs, whole, 0, 0, renderCheckOutputDirectory(),
                                                       QStringLiteral("coordinatesurface_runs_%1").arg(display));
        QVERIFY2(result.passed, qPrintable(result.message));
    }

    // The vector glyphs of both paths cover the same pixels.
    void vectorPathsAgree()
    {
        QImage images[2];
        for (bool displayLists : {true, false}) {
            Preferences()->m_bUseDisplayLists = displayLists;
            SScene s = makeScene(QStringLiteral("vectors"));
            images[displayLists ? 0 : 1] = render(s.drawable.get());
        }
        const RenderCheckResult result = compareImages(images[0], images[1], 8, 12, renderCheckOutputDirectory(),
                                                       QStringLiteral("coordinatesurface_vector_paths"));
        QVERIFY2(result.passed, qPrintable(result.message));
    }
};

QTEST_MAIN(TestGlCoordinateSurface)
#include "tst_gl_coordinatesurface.moc"
