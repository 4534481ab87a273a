// Drawing tests of point clouds, sphere glyphs and streamlines: rendered as
// the view draws them, on both drawing paths, against reference images
// (streamlines also coloured by a solution on a real unstructured CGNS zone);
// the sphere glyphs' two drawing paths and the state they leave; the
// streamline lists compiled once.

#include "cgnsfixtures.h"

#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/multilinedrawable.h"
#include "render/pointclouddrawable.h"
#include "render/sphereglyphs.h"
#include "render/surfaceshaderprogram.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"
#include "support/glfixture.h"
#include "support/rendercheck.h"
#include "variables/variable.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{
// Fills in the position alone, so zone and cell keep the defaults of SStreamlinePoint. That is
// enough for lines drawn in one plain colour; colouredBySolution() builds its own points because
// it needs a zone and a cell for each.
QVector<SStreamlinePoint> polyline(const QVector<DVector3D>& points)
{
    QVector<SStreamlinePoint> line;
    for (const DVector3D& p : points) {
        SStreamlinePoint s;
        s.position = p;
        line << s;
    }
    return line;
}

// Three streamlines across the 64-pixel frame and a one-point line.
QVector<QVector<SStreamlinePoint>> sampleStreamlines()
{
    // Coordinates are frame pixels. The wave has 25 points from x = 6 to x = 54 and stays between
    // y = 36 and y = 52; the diagonal has five, from (8, 6) to (56, 38).
    QVector<DVector3D> wave, diagonal, straight;
    for (int k = 0; k <= 24; ++k)
        wave << DVector3D(6 + 2 * k, 44 + 8 * std::sin(k * 0.4), 0);
    for (int k = 0; k <= 4; ++k)
        diagonal << DVector3D(8 + 12 * k, 6 + 8 * k, 0);
    straight << DVector3D(6, 16, 0) << DVector3D(58, 16, 0);
    // The order counts: the "highlighted" scene picks lines by index, where 1 is the diagonal and
    // 2 the one-point line. Moving an entry changes that scene's picture.
    return {polyline(wave), polyline(diagonal), polyline({DVector3D(32, 58, 0)}), polyline(straight)};
}

// Five points from (10, 12) to (54, 48). pointCloud() probes the points for k = 2, at (32, 30),
// and k = 4, at (54, 48), so its pixel checks must move with this formula.
QVector<DVector3D> cloudPoints()
{
    QVector<DVector3D> points;
    for (int k = 0; k < 5; ++k)
        points << DVector3D(10 + 11 * k, 12 + 9 * k, 0);
    return points;
}
} // namespace

// QtTest runs the slots in the order they are declared, on one object with one GL fixture. The
// display-list preference and g_nMaxStrip are global, so a test may change them freely only
// because cleanup() puts them back before the next row starts.
class TestGlStreamline : public QObject
{
    Q_OBJECT

private:
    GlFixture m_gl;
    bool m_savedDisplayLists = true;
    // Holds well.cgns, whose path is given to the grid and solution managers; the directory must
    // live as long as the tests that draw from that zone.
    QTemporaryDir m_dir;
    // Differs from view 7 of timeCodeChangeRecompilesOnce(), so the two tests' simulations sit in
    // separate views.
    static constexpr qint64 kWellView = 3;
    qint64 m_wellSimulation = -1;
    qint64 m_wellZone = -1;
    long long m_wellVariable = -1;

    // Both drawing paths are compared under the same image name; the last argument tells which
    // path drew the picture.
    void check(const QImage& image, const QString& name, bool displayLists)
    {
        const RenderCheckResult result = checkAgainstReference(
            image, name, 8, 12, displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        // On failure QVERIFY2 returns from this helper only. The test is marked failed, yet its
        // caller carries on with the checks that follow.
        QVERIFY2(result.passed, qPrintable(result.message));
    }

private slots:
    void initTestCase()
    {
        // An empty string means success. If this fails, QtTest skips the test functions, so none
        // of them has to check for a working context.
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Read before any test changes the preference, since cleanup() writes this value back
        // after each row.
        m_savedDisplayLists = Preferences()->m_bUseDisplayLists;

        // The unstructured zone of the coloured streamlines, in view 3.
        QVERIFY(m_dir.isValid());
        installDataServices();
        CTestSimulation* simulation = CTestSimulation::createRegistered(kWellView);
        m_wellSimulation = simulation->getId();
        m_wellZone = simulation->createItem(0, 0, false, -1, -1, 0);
        auto* value = new IVariable(m_wellSimulation, true);
        // The same name as the field stored in the file below.
        value->setName(QStringLiteral("v"));
        value->setIsUserDefined(false);
        m_wellVariable = value->getId();
        cgnsfixtures::SMeshZone well = cgnsfixtures::wellZone();
        // One value per node, varying along all three axes: a node at (2, 1, 1) would get 12 + 7 -
        // 11 = 8.
        QVector<double> field;
        for (int v = 0; v < well.x.size(); ++v)
            field << 3.0 * well.x[v] * well.x[v] + 7.0 * well.y[v] - 11.0 * std::pow(well.z[v], 3);
        well.fields = {{"v", field}};
        const QString path = m_dir.filePath(QStringLiteral("well.cgns"));
        // The file is written before its path goes to the managers. Grid and solution are then
        // registered under the same simulation and zone ids, which the streamline points and the
        // drawable refer to later.
        QVERIFY(cgnsfixtures::writeMesh(path, {well}));
        GridManager()->addUnsGrid(m_wellSimulation, m_wellZone, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        SolutionManager()->addUnstructredSolution(m_wellSimulation, m_wellZone, m_wellVariable, {path},
                                                  QStringLiteral("well"), 1, 1, -1.0, IVector3D(3, 1, 1),
                                                  IVector3D(1, 1, 1), false);
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    // Runs after every data row, also after a failed one. Besides restoring the globals it fails
    // the row if the GL fixture collected any error while drawing.
    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedDisplayLists;
        // The largest 32-bit signed integer, so that no list in these tests is split; this undoes
        // the limit of 24 set by pointCloudStripLimit().
        g_nMaxStrip = 2147483647;
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    // First, while no sphere was drawn in this process.
    void sphereGlyphs()
    {
        auto* program = m_gl.surfaceProgram();
        program->bind();
        m_gl.resetDrawableUniforms(program);
        // With no centres the null value pointer must do no harm: neither mesh may be built and
        // neither counter may move.
        drawSphereGlyphs({}, nullptr, true, 1.0);
        QVERIFY(!sphereGlyphMeshBuilt(true) && !sphereGlyphMeshBuilt(false));
        QCOMPARE(sphereGlyphStats().listPathCalls + sphereGlyphStats().batchDraws, qint64(0));

        QCOMPARE(sphereGlyphMesh(true).vertexCount, 425);
        // Three indices make a triangle. The flag chooses between the finer mesh of 768 triangles
        // and the coarser one of 144.
        QCOMPARE(sphereGlyphMesh(true).indices.size() / 3, 768);
        QCOMPARE(sphereGlyphMesh(false).vertexCount, 91);
        QCOMPARE(sphereGlyphMesh(false).indices.size() / 3, 144);
        const float* south = sphereGlyphMesh(false).vertices.constData();
        QCOMPARE(south[1], -1.0f);

        QMatrix4x4 model;
        model.translate(1, 2, 3);
        // A matrix and a value are set beforehand so that a glyph draw which changes them without
        // restoring them is noticed below.
        program->setModelMatrix(model);
        program->setValueAttribute(0.25f);
        QVector<DVector3D> centres(4096, DVector3D(32, 32, 0));
        // One value more than there are centres, for the centre appended later. The draw call
        // receives a bare pointer, so the array must be at least as long as the list of centres.
        QVector<float> values(4097, 0.75f);
        drawSphereGlyphs(centres, values.constData(), false, 0.5);
        QCOMPARE(sphereGlyphStats().listPathCalls, qint64(1));
        QCOMPARE(sphereGlyphStats().batchDraws, qint64(0));
        QCOMPARE(program->getModelMatrix(), model);
        QCOMPARE(program->getValueAttribute(), 0.25f);
        // Asks GL itself for the current attribute, as the value reported by the program object
        // alone would not show that the GL state was restored as well.
        GLfloat current[4] = {0, 0, 0, 0};
        m_gl.legacy()->glGetVertexAttribfv(ATTRIBUTE_VALUE, GL_CURRENT_VERTEX_ATTRIB, current);
        QCOMPARE(current[0], 0.25f);

        // One centre more tips the choice: 4096 glyphs went through the display list, 4097 go out
        // in batches. The counters add up over calls, so the list count stays at 1 while the batch
        // count rises from 0 to 2.
        centres << DVector3D(40, 40, 0);
        drawSphereGlyphs(centres, values.constData(), false, 0.5);
        QCOMPARE(sphereGlyphStats().listPathCalls, qint64(1));
        QCOMPARE(sphereGlyphStats().batchDraws, qint64(2));
        program->release();
    }

    void pointCloud_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::addColumn<bool>("spheres");
        QTest::newRow("points, display lists") << true << false;
        QTest::newRow("points, raw models") << false << false;
        QTest::newRow("spheres, display lists") << true << true;
        QTest::newRow("spheres, raw models") << false << true;
    }

    void pointCloud()
    {
        QFETCH(bool, displayLists);
        QFETCH(bool, spheres);
        Preferences()->m_bUseDisplayLists = displayLists;
        CPointCloudDrawable d(cloudPoints(), -1, -1, -1);
        d.setWireframeColor(QColor(255, 50, 50));
        d.m_dPointSize = 5;
        d.m_bSphereMode = spheres;
        d.m_dSphereScale = 8; // 0.015 / (2/64) * 8: about four pixels
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        const QImage image = m_gl.grab();
        // Background between the glyphs: the nearest centres, (32, 30) and (21, 21), are 10 or
        // more pixels away, beyond the reach of points and spheres of these sizes.
        QCOMPARE(GlFixture::pixelAt(image, 32, 20), QColor(20, 20, 20));
        QVERIFY(GlFixture::pixelAt(image, 32, 30).red() > 150);
        QVERIFY(GlFixture::pixelAt(image, 54, 48).red() > 150);
        check(image, spheres ? QStringLiteral("pointcloud_spheres") : QStringLiteral("pointcloud_points"),
              displayLists);
        // Sphere glyphs take no prepared geometry, so only points settle.
        QCOMPARE(d.isPrepareArrays(), spheres);
    }

    void pointCloudStripLimit()
    {
        Preferences()->m_bUseDisplayLists = true;
        // Has to be set before the first paint, when the lists are compiled. With 48 points one
        // batch cannot hold them all.
        g_nMaxStrip = 24;
        QVector<DVector3D> points;
        // The half-pixel offsets put each one-pixel point on a pixel centre: point k fills pixel 8
        // + k of row 32, up to pixel 55. A point lost where two batches meet would leave a dark
        // pixel there.
        for (int k = 0; k < 48; ++k)
            points << DVector3D(8.5 + k, 32.5, 0);
        CPointCloudDrawable d(points, -1, -1, -1);
        d.setWireframeColor(Qt::white);
        d.m_dPointSize = 1;
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        const QImage image = m_gl.grab();
        // Every point drawn, the shared one included.
        for (int k = 0; k < 48; ++k)
            QVERIFY2(GlFixture::pixelAt(image, 8 + k, 32).red() > 200, qPrintable(QString::number(k)));
    }

    void streamlines_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("displayLists");
        // Eight scenes on two paths give 16 rows. The scene name also becomes part of the
        // reference image's name, so renaming one calls for renaming its image.
        for (const char* scene : {"lines", "tubes", "streaks", "dots", "spheres_on_lines", "sphere_chains",
                                  "highlighted", "nodes"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, display lists").arg(scene))) << QString(scene) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, raw models").arg(scene))) << QString(scene) << false;
        }
    }

    void streamlines()
    {
        QFETCH(QString, scene);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        CMultiLineDrawable d(-1, -1, -1);
        d.setStreamlines(sampleStreamlines());
        d.setWireframeColor(QColor(250, 210, 40));
        d.setLineThickness(2.0);
        // The animation settings are the same for every scene; the branches below choose the
        // animation type. "lines" has no branch and is drawn with just these settings.
        d.m_nAnimationSpeed = 25;
        d.m_nStreakCuts = 5;
        d.m_nStreakSpacing = 50;
        d.m_dAnimationSphereScale = 8;
        if (scene == QLatin1String("tubes")) {
            d.m_bTubeMode = true;
            d.m_dTubeDivisor = 40; // radius 2 x diagonal / 40: about 2.5 pixels
        } else if (scene == QLatin1String("streaks")) {
            d.m_nAnimationType = 1;
        } else if (scene == QLatin1String("dots")) {
            d.m_nAnimationType = 3;
        } else if (scene == QLatin1String("spheres_on_lines")) {
            d.m_nAnimationType = 2;
            d.m_nTick = 5;
        } else if (scene == QLatin1String("sphere_chains")) {
            d.m_nAnimationType = 4;
        } else if (scene == QLatin1String("highlighted")) {
            // Index 9 lies beyond the four sample lines and index 2 has a single point; the
            // drawable has to cope with both.
            d.m_highlightedStreamlines = {1, 2, 9};
        } else if (scene == QLatin1String("nodes")) {
            d.setDrawOutlines(false);
            d.setDrawNodes(true);
        }
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        const QImage image = m_gl.grab();
        check(image, QStringLiteral("streamlines_") + scene, displayLists);

        // Nothing changed: a second paint prepares and compiles nothing.
        const qint64 revision = d.m_nRevision;
        QVERIFY(!d.isPrepareArrays());
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_nRevision, revision);
        // Exact equality, without the tolerance of the reference check, because the same path
        // draws the same prepared data twice.
        QCOMPARE(m_gl.grab(), image);
    }

    // Streamlines through the cells of an unstructured zone (cgnslib's file
    // read back by the CGNS readers), coloured by a vertex field: each point
    // takes its cell's node mean through the colormap.
    void colouredBySolution_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("displayLists");
        for (const char* scene : {"lines", "tubes", "streaks"})
            for (bool lists : {true, false})
                QTest::addRow("%s, %s", scene, lists ? "display lists" : "raw models") << QString::fromLatin1(scene)
                                                                                       << lists;
    }

    void colouredBySolution()
    {
        QFETCH(QString, scene);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        const bool tubes = scene == QLatin1String("tubes");
        // Three lines across the frame, stepping through the eight volume
        // cells in different orders.
        const QVector<QVector<int>> orders = {
            {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {4, 0, 5, 1, 6, 2, 7, 3}};
        QVector<QVector<SStreamlinePoint>> lines;
        for (int l = 0; l < orders.size(); ++l) {
            QVector<SStreamlinePoint> line;
            for (int k = 0; k < orders[l].size(); ++k) {
                SStreamlinePoint p;
                // Frame pixels again, unrelated to where the cells lie in the zone: the colour
                // follows from zoneId and cellIndex. Lines run from x = 6 to x = 57.8 around y =
                // 12, 32 and 52, and as they sway by at most 3 they never touch.
                p.position = DVector3D(6 + 7.4 * k, 12 + 20 * l + 3 * std::sin(k * 0.8), 0);
                p.zoneId = m_wellZone;
                p.cellIndex = orders[l][k];
                line << p;
            }
            lines << line;
        }
        CMultiLineDrawable d(m_wellSimulation, kWellView, -1);
        d.setScalarVariable(m_wellVariable);
        // Fits the colormap to the values of these lines, which is why the range can be checked
        // after the paint.
        d.setBindColormapToLocalRange(true);
        d.setStreamlines(lines);
        d.setLineThickness(3.0);
        if (tubes) {
            d.m_bTubeMode = true;
            d.m_dTubeDivisor = 40;
        }
        if (scene == QLatin1String("streaks")) {
            // Pieces each with their own run of values along the lines.
            d.m_nAnimationType = 1;
            d.m_nStreakCuts = 4;
            d.m_nStreakSpacing = 40;
        }
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        const QImage image = m_gl.grab();
        // A range of zero width would mean that all points got one value, and the picture would
        // say nothing about the colouring.
        QVERIFY(d.getVariableRange().x() < d.getVariableRange().y());
        check(image, QStringLiteral("streamlines_coloured_") + scene, displayLists);
    }

    // The values follow the time the view shows: a new time code recompiles once.
    void timeCodeChangeRecompilesOnce()
    {
        const qint64 simulationId = SimulationManager()->addSimulation(new CTestSimulation, 7);
        SimulationManager()->setSimulationEnableTransient(7, simulationId, true);
        // Set before the first paint, so that the drawable takes up 0.5 and the later change to
        // 0.75 is the only one it sees.
        SimulationManager()->setSimulationTimeCode(7, simulationId, 0.5);
        CMultiLineDrawable d(simulationId, 7, -1);
        d.setStreamlines(sampleStreamlines());
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_dTimeCode, 0.5);
        const qint64 revision = d.m_nRevision;
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_nRevision, revision);
        SimulationManager()->setSimulationTimeCode(7, simulationId, 0.75);
        // The drawable must notice the new time by itself; nothing was called on it since the last
        // paint.
        QVERIFY(d.isPrepareArrays());
        // Painted twice on purpose: the first paint recompiles, the second must not, so the
        // revision grows by exactly one.
        m_gl.drawDrawables({&d});
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_dTimeCode, 0.75);
        QCOMPARE(d.m_nRevision, revision + 1);
    }

    // Lines alone compile no list of their points; shown as nodes later,
    // with nothing else changed, the points are drawn all the same.
    void pointListCompiledWhenShown()
    {
        Preferences()->m_bUseDisplayLists = true;
        CMultiLineDrawable d(-1, -1, -1);
        d.setStreamlines(sampleStreamlines());
        d.setWireframeColor(QColor(250, 210, 40));
        d.setLineThickness(2.0);
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        // -1 marks a list that was not compiled.
        QCOMPARE(d.m_nDisplayList[CDrawable::LIST_POINTS], -1);
        // The same switches as in the "nodes" scene of streamlines(), so the result is held
        // against that scene's reference image.
        d.setDrawOutlines(false);
        d.setDrawNodes(true);
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        QVERIFY(d.m_nDisplayList[CDrawable::LIST_POINTS] != -1);
        check(m_gl.grab(), QStringLiteral("streamlines_nodes"), true);
    }

    void thicknessRecompiles()
    {
        CMultiLineDrawable d(-1, -1, -1);
        d.setStreamlines(sampleStreamlines());
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        const qint64 revision = d.m_nRevision;
        // Setting the thickness it already has must not count as a change.
        d.setLineThickness(d.getLineThickness());
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_nRevision, revision);
        // Has to differ from the default thickness, otherwise the revision would not move. The two
        // paints after it show that one change costs one recompile.
        d.setLineThickness(4.0);
        m_gl.drawDrawables({&d});
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_nRevision, revision + 1);
    }
};

// Written out instead of using QTEST_MAIN because the default surface format and the context
// sharing attribute have to be set before the application object exists.
int main(int argc, char** argv)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Display lists belong to the OpenGL functions that a core profile removes, so the tests need
    // a compatibility context.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application, hence destroyed before it, so the GL fixture inside goes
    // while the application still exists.
    TestGlStreamline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_streamline.moc"
