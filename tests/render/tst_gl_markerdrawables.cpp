// Drawing tests of the marker, line, cell-pack, polygon-pack and curve
// drawables: each drawn as the view draws it on both drawing paths and
// compared with a reference image, plus the GL state and uniforms they leave
// (point size, depth test, selection, opacity, colormap texture, threshold),
// and the colormap texture of each of two contexts.

#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/cellpackdrawable.h"
#include "render/curvedrawable.h"
#include "render/internal/markerhelpers.h"
#include "render/linedrawable.h"
#include "render/pointdrawable.h"
#include "render/polygonpackdrawable.h"
#include "render/shadermanager.h"
#include "render/surfaceshaderprogram.h"
#include "render/surfacerawmodel.h"
#include "simulation/simulationmanager.h"
#include "support/glfixture.h"
#include "support/peers.h"
#include "support/rendercheck.h"
#include "support/standinselectable.h"
#include "support/testblockitem.h"
#include "support/testdrawable.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOffscreenSurface>
#include <QOpenGLVertexArrayObject>
#include <QScopeGuard>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstdint>

namespace
{
// Node counts of a test block, so its cells run from 1 to 7 in i and from 1 to 11 in j and k. The
// function files are written with the same dimensions, and the cell loops in cellPacks stop at
// these limits.
const IVector3D kBlockDim(8, 12, 12);
const IVector3D kOne(1, 1, 1);
const qint64 kView = 1;

QString variantOf(bool displayLists)
{
    return displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels");
}

// Counts exact matches. QColor built from a pixel value drops the alpha, so the colour passed in
// has to be opaque, and a pixel that is blended or off by one step in a channel is not counted.
int countPixels(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == color ? 1 : 0;
    return n;
}

// Pixels that differ from the background.
int countDrawn(const QImage& image, const QColor& background = QColor(20, 20, 20))
{
    // The default background has to equal the colour beginFrame clears to, or an empty frame would
    // not count as 0. A pixel drawn in the background colour counts as not drawn.
    return image.width() * image.height() - countPixels(image, background);
}

// Writes one block of node values in native byte order: five 32-bit integers with the dimensions
// in the middle, then one double per node with i running fastest. Returns false when the file
// can't be opened.
bool writeFunctionFile(const QString& path, const IVector3D& dim, double offset)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[5] = {1, int32_t(dim.x), int32_t(dim.y), int32_t(dim.z), 1};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (qint64 k = 1; k <= dim.z; ++k)
        for (qint64 j = 1; j <= dim.y; ++j)
            for (qint64 i = 1; i <= dim.x; ++i) {
                // Node (1, 1, 6) with offset 0 gets 1 + 10 + 600 = 611. Within one k plane the
                // values are distinct, but across planes they repeat: (1, 11, 5) gives 1 + 110 +
                // 500 = 611 as well.
                const double v = offset + double(i) + 10.0 * double(j) + 100.0 * double(k);
                file.write(reinterpret_cast<const char*>(&v), sizeof(v));
            }
    return true;
}
} // namespace

class TestGlMarkerDrawables : public QObject
{
    Q_OBJECT

private:
    GlFixture m_gl;
    // Taken once in initTestCase and put back after each test row, so a test may switch the
    // drawing path freely.
    bool m_savedDisplayLists = true;
    // Holds the function files of cellPacks. They have to outlast a single row, because the second
    // row reuses the solutions that the first one registered.
    QTemporaryDir m_dir;
    qint64 m_simulation = -1;
    // Ids of the two block items, filled in by initTestCase. Only cellPacks draws on them; the
    // other drawables are given -1 as their block.
    qint64 m_blocks[2] = {-1, -1};
    IVariable* m_value = nullptr;

    CSurfaceShaderProgram* program() const { return m_gl.surfaceProgram(); }

    // Reads the first component of a uniform back from the program object. GL writes as many
    // floats as the uniform has, nine for a 3 × 3 matrix, so the buffer is sized for the largest
    // one read here. Integer uniforms arrive converted to float.
    float uniform(SurfaceUniform_e which)
    {
        float value[9] = {};
        m_gl.legacy()->glGetUniformfv(program()->programId(), program()->getUniformLocation(which), value);
        return value[0];
    }

    QMatrix3x3 thresholdMatrix()
    {
        float value[9] = {};
        m_gl.legacy()->glGetUniformfv(program()->programId(), program()->getUniformLocation(UNIFORM_THRESHOLD_MATRIX),
                                      value);
        // GL returns the matrix column by column while QMatrix3x3 reads its array row by row.
        // Element (1, 0) arrives as value[1] and is first stored at (0, 1); the transpose puts it
        // back.
        return QMatrix3x3(value).transposed();
    }

    // One Draw of a drawable with the surface program bound, as in a pass.
    void drawOnce(IDrawable& d, bool secondPass)
    {
        // Preparation comes before the program is bound, and is done for a visible drawable that
        // asks for it.
        if (d.getVisible() && d.isPrepareArrays())
            d.prepareArrays();
        program()->bind();
        d.Draw(secondPass);
        // Uniform values belong to the program object and not to the binding, so what Draw has set
        // can still be read with uniform() after the release.
        program()->release();
    }

    // Each call begins a new frame, so two images of the same drawables can be compared pixel by
    // pixel. The drawables are handed over in list order.
    QImage render(const QVector<IDrawable*>& drawables)
    {
        m_gl.beginFrame();
        m_gl.drawDrawables(drawables);
        return m_gl.grab();
    }

    void checkReference(const QImage& image, const QString& name, bool displayLists)
    {
        const RenderCheckResult check = checkAgainstReference(image, name, 8, 6, variantOf(displayLists));
        // A failed check leaves only this helper, since QVERIFY2 returns from the function it
        // stands in. The calling test is marked as failed but runs on.
        QVERIFY2(check.passed, qPrintable(check.message));
    }

    // Shared data table of the tests that cover both drawing paths. Each of them runs twice and
    // fetches the column by the name displayLists.
    static void paths_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

private slots:
    // QtTest skips the tests when this fails, so they can count on a working GL context, a
    // registered simulation, two block ids and the variable.
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_savedDisplayLists = Preferences()->m_bUseDisplayLists;
        QVERIFY(m_dir.isValid());
        installDataServices();
        CTestSimulation* simulation = CTestSimulation::createRegistered(kView);
        m_simulation = simulation->getId();
        for (qint64& block : m_blocks)
            block = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_value = new IVariable(m_simulation, true);
        m_value->setName(QStringLiteral("v"));
        m_value->setIsUserDefined(false);
    }

    // Runs once, after the last test. The solutions are removed here and not in cellPacks because
    // both rows of that test share them.
    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_simulation, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // Runs after each data row, also when a test returned early on a failed check, so the two
    // preferences are restored in either case. A test that changes another preference has to set
    // it back itself, as cellPacks does with m_nPointSize.
    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedDisplayLists;
        Preferences()->m_dImageScale = 1.0;
        // A test may have made another context current. The fixture's own has to be current again
        // before its errors are taken and before the next test draws.
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    // ---- Point markers ----------------------------------------------------

    void markersOverSurface_data() { paths_data(); }
    void markersOverSurface()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        CTestDrawable surface(m_simulation, kView, -1);
        surface.setDisplayType(DISPLAY_SHADED);
        surface.setShadeColor(QColor(60, 60, 160));
        surface.setWireframeColor(QColor(60, 60, 160));
        // Behind the surface, drawn over it all the same; its owner is selected.
        CPointDrawable behind(m_simulation, kView, -1);
        behind.setXYZ(DVector3D(32, 32, -50));
        behind.setWireframeColor(QColor(255, 40, 40));
        CStandInSelectable owner(nullptr, m_simulation, kView, -1, 1);
        owner.m_selected = true;
        behind.setSelectable(&owner);
        QVERIFY(behind.getIsSelected(false));
        CPointDrawable small(m_simulation, kView, -1);
        // The scene has one unit per pixel. A 3-pixel marker centred on the pixel centre 10.5
        // covers 9 to 12 exactly, and an 8-pixel marker centred on the pixel corner 32 covers 28
        // to 36, which makes the exact counts below possible.
        small.setXYZ(DVector3D(10.5, 54.5, 0));
        small.m_dPointSize = 3;
        small.setWireframeColor(QColor(250, 230, 30));

        const QImage image = render({&surface, &behind, &small});
        // The owner is selected, yet the marker keeps its own colour. This differs from lines,
        // which turn to the selection colour.
        QCOMPARE(GlFixture::pixelAt(image, 32, 32), QColor(255, 40, 40));
        QCOMPARE(GlFixture::pixelAt(image, 20, 20), QColor(60, 60, 160));
        // 8 × 8 pixels at the preference's size, 3 × 3 at its own.
        QCOMPARE(countPixels(image, QColor(255, 40, 40)), 64);
        QCOMPARE(countPixels(image, QColor(250, 230, 30)), 9);
        checkReference(image, QStringLiteral("markers_over_surface"), displayLists);
        // The raw model is filled on the raw-model path alone; with display lists on it stays
        // unready.
        QCOMPARE(behind.m_pRawModel->m_bReady, !displayLists);
        if (!displayLists) {
            // A lost vertex array object (a context change) is filled again.
            behind.m_pRawModel->m_pVertexArrayObject->destroy();
            QCOMPARE(render({&surface, &behind, &small}), image);
        }
    }

    void markerPointSizeAndDepthTest_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<float>("expected");
        // A negative size stands for the preference's point size, which has to be 8 at this point.
        // Either size is multiplied by the image scale: 8 × 2 = 16, and 2.5 × 2 = 5.
        QTest::newRow("preference, scale 1") << -1.0 << 1.0 << 8.0f;
        QTest::newRow("preference, scale 2") << -1.0 << 2.0 << 16.0f;
        QTest::newRow("own size, scale 1") << 3.0 << 1.0 << 3.0f;
        QTest::newRow("own size, scale 2") << 2.5 << 2.0 << 5.0f;
    }

    void markerPointSizeAndDepthTest()
    {
        QFETCH(double, size);
        QFETCH(double, scale);
        QFETCH(float, expected);
        Preferences()->m_dImageScale = scale;
        CPointDrawable d(m_simulation, kView, -1);
        d.m_dPointSize = size;
        m_gl.beginFrame();
        // Switched off first, so that finding it enabled afterwards proves that Draw itself turned
        // it on.
        m_gl.legacy()->glDisable(GL_DEPTH_TEST);
        drawOnce(d, false);
        float drawn = 0;
        m_gl.legacy()->glGetFloatv(GL_POINT_SIZE, &drawn);
        QCOMPARE(drawn, expected);
        QVERIFY(m_gl.legacy()->glIsEnabled(GL_DEPTH_TEST));
        m_gl.legacy()->glDisable(GL_DEPTH_TEST);
    }

    // ---- Line ---------------------------------------------------------------

    void lines_data() { paths_data(); }
    void lines()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        CLineDrawable plain(m_simulation, kView, -1);
        plain.setPoint(0, DVector3D(8.5, 8.5, 0));
        plain.setPoint(1, DVector3D(56.5, 40.5, 0));
        plain.setWireframeColor(QColor(40, 220, 220));
        CLineDrawable selected(m_simulation, kView, -1);
        selected.setPoint(0, DVector3D(8.5, 56.5, 0));
        selected.setPoint(1, DVector3D(56.5, 56.5, 0));
        selected.setWireframeColor(QColor(40, 220, 220));
        selected.setAlphaValue(0.5);
        CStandInSelectable owner(nullptr, m_simulation, kView, -1, 1);
        owner.m_selected = true;
        selected.setSelectable(&owner);

        const QImage image = render({&plain, &selected});
        // The pixel shows the full selection colour although the opacity is 0.5. The opacity is
        // checked through the uniform further down, since this image does not reveal it.
        QCOMPARE(GlFixture::pixelAt(image, 32, 56), Preferences()->m_selectColor.toRgb());
        // The line rises 32 over 48 units, so at x = 32.5 it has reached y = 8.5 + 24 × 2 / 3 =
        // 24.5, the centre of pixel row 24.
        QCOMPARE(GlFixture::pixelAt(image, 32, 24), QColor(40, 220, 220));
        checkReference(image, QStringLiteral("lines"), displayLists);
        // The selection colour, with the line's own opacity.
        drawOnce(selected, false);
        program()->bind();
        QCOMPARE(uniform(UNIFORM_SELECTED), 1.0f);
        QCOMPARE(uniform(UNIFORM_ALPHA_VALUE), 0.5f);
        program()->release();

        // The line thickness does not change the drawn width.
        plain.setLineThickness(10.0);
        QCOMPARE(render({&plain, &selected}), image);
    }

    // ---- Cell packs -------------------------------------------------------

    void cellPacks_data() { paths_data(); }
    void cellPacks()
    {
        QFETCH(bool, displayLists);
        REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
        Preferences()->m_bUseDisplayLists = displayLists;
        Preferences()->m_nPointSize = 3;
        // Both blocks, scaled into the frame by their grid transform; values at time 10.
        DMatrix4x4 m;
        // A uniform scale with the shift in the last column: x = 4 goes to 2.5 × 4 + 24 = 34 and y
        // = 4 to 2.5 × 4 + 14 = 24.
        m(0, 0) = m(1, 1) = m(2, 2) = 2.5;
        m(0, 3) = 24;
        m(1, 3) = 14;
        CTransform t;
        t.setMatrix(m);
        const QString grid = QStringLiteral(ORVEL_TESTDATA_DIR) + QStringLiteral("/plot3d/multi-bin.xyz");
        for (int b = 0; b < 2; ++b) {
            // The grids and solutions stay registered between the two rows, so the second row adds
            // nothing. The transform is set outside this condition because the end of the test
            // resets it.
            if (GridManager()->getItemGridNameList(m_simulation, m_blocks[b]).isEmpty()) {
                GridManager()->addGrid(m_simulation, m_blocks[b], 0, grid, b, -1.0, kBlockDim, kOne);
                const QString file = m_dir.filePath(QStringLiteral("v%1.f").arg(b));
                // The second block's values lie 300 above the first's, so a pack that read the
                // wrong block would show it in its values.
                QVERIFY(writeFunctionFile(file, kBlockDim, 300.0 * b));
                SolutionManager()->addSolution(m_simulation, m_blocks[b], m_value->getId(), file, 0, 0, 10.0,
                                               kBlockDim, kOne, false);
            }
            GridManager()->setGridTransform(m_simulation, m_blocks[b], t);
        }
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, true);
        SimulationManager()->setSimulationTimeCode(kView, m_simulation, 10.0);

        // Filled with i running fastest: 77 cells from (1, 1, 6) to (7, 11, 6). The checks on
        // first() and last() below rely on this order.
        QVector<IVector3D> cells;
        // The K = 6 plane of each block (K runs along z, the view's depth).
        for (qint64 j = 1; j <= 11; ++j)
            for (qint64 i = 1; i <= 7; ++i)
                cells.append(IVector3D(i, j, 6));
        CColormap colormap;
        colormap.m_eName = COLORMAP_JET;
        colormap.setRange(QPointF(100, 1500));
        CCellPackDrawable first(cells, m_simulation, kView, m_blocks[0]);
        CCellPackDrawable second(cells, m_simulation, kView, m_blocks[1]);
        for (CCellPackDrawable* d : {&first, &second}) {
            d->setColormap(colormap);
            d->setScalarVariable(m_value->getId());
            d->setGeometricColor(false);
        }
        // The first pack spreads the colormap over its own values, the
        // second keeps the range it was given.
        first.setBindColormapToLocalRange(true);
        second.setBindColormapToLocalRange(false);
        const QImage image = render({&first, &second});
        // A cell takes the value at its lowest-numbered node and not the mean of its corners,
        // which would be 666.5 for this cell. The last cell of the first pack has 7 + 110 + 600 =
        // 717, and these two values are the ends of the local range.
        QCOMPARE(first.m_cellValues.first(), float(1 + 10 + 600));
        QCOMPARE(first.getColormapRange(), QPointF(611, 717));
        QCOMPARE(second.getColormapRange(), QPointF(100, 1500));
        QCOMPARE(second.m_cellValues.last(), float(300 + 7 + 110 + 600));
        checkReference(image, QStringLiteral("cell_packs"), displayLists);
        const qint64 revision = first.m_nRevision;
        render({&first, &second});
        // Drawing unchanged packs a second time must not rebuild their data, so the revision stays
        // the same.
        QCOMPARE(first.m_nRevision, revision);

        // A threshold on a variable without solution discards nothing.
        first.setThresholdEnabled(true);
        first.setThresholdVariable(m_value->getId() + 1000);
        // The range lies far above the values in the files, so the pack would vanish if this
        // threshold were applied. An unchanged image therefore shows that it was ignored.
        first.setThresholdRange(QPointF(1e6, 2e6));
        QCOMPARE(render({&first, &second}), image);
        drawOnce(first, false);
        program()->bind();
        // Nine zeros are what the program holds while no threshold is in force.
        QCOMPARE(thresholdMatrix(), QMatrix3x3(std::array<float, 9>{}.data()));
        // With its solution the threshold applies: every value lies below 1e6.
        first.setThresholdVariable(m_value->getId());
        program()->release();
        const QImage thresholded = render({&first, &second});
        // Fewer pixels and not none, because the second pack has no threshold and is still drawn.
        QVERIFY(countDrawn(thresholded) < countDrawn(image));
        first.setThresholdEnabled(false);

        // A selected pack is drawn opaque.
        first.setAlphaValue(0.25);
        drawOnce(first, false);
        program()->bind();
        QCOMPARE(uniform(UNIFORM_ALPHA_VALUE), 0.25f);
        program()->release();
        CStandInSelectable owner(nullptr, m_simulation, kView, m_blocks[0], 1);
        owner.m_selected = true;
        first.setSelectable(&owner);
        drawOnce(first, false);
        program()->bind();
        QCOMPARE(uniform(UNIFORM_ALPHA_VALUE), 1.0f);
        QCOMPARE(uniform(UNIFORM_SELECTED), 1.0f);
        program()->release();
        first.setSelectable(nullptr);

        // With geometric colour on, the view's colormap texture is left alone.
        CColormap gray;
        gray.m_eName = COLORMAP_GRAY;
        // A gray table differs from the packs' jet table, so an upload by the pack would show up
        // in the texels read back.
        m_gl.uploadColormap(gray);
        second.setGeometricColor(true);
        drawOnce(second, false);
        QVector<unsigned char> texels(CColormap::TEXTURE_SIZE * 3);
        m_gl.legacy()->glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        QVERIFY(std::equal(texels.begin(), texels.end(), gray.getTexture()));
        program()->bind();
        QCOMPARE(uniform(UNIFORM_COLOR_MAP), 0.0f);
        program()->release();
        // Coloured by the solution, the pack uploads its own.
        second.setGeometricColor(false);
        drawOnce(second, false);
        m_gl.legacy()->glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        QVERIFY(std::equal(texels.begin(), texels.end(), colormap.getTexture()));

        // The colormap texture, the point size, the grid transforms and the transient setting
        // outlive this test, so they are reset for the tests that follow. The marker tests count
        // on a point size of 8.
        m_gl.uploadColormap(CColormap());
        Preferences()->m_nPointSize = 8;
        for (qint64 block : m_blocks)
            GridManager()->setGridTransform(m_simulation, block, CTransform());
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, false);
    }

    // ---- Polygon packs ----------------------------------------------------

    void polygonPacks_data() { paths_data(); }
    void polygonPacks()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // A square and a clockwise triangle, shaded; a pentagon as an outline.
        const QVector<DVector3D> square{DVector3D(6, 6, 0), DVector3D(30, 6, 0), DVector3D(30, 30, 0),
                                        DVector3D(6, 30, 0)};
        // This winding gives a normal along -z, while the square's points along +z. Both have to
        // come out in the same shade colour below.
        const QVector<DVector3D> triangle{DVector3D(36, 6, 0), DVector3D(46, 30, 0), DVector3D(58, 6, 0)};
        // The triangle indices count from 0 within each polygon, so both lists start at 0 although
        // the polygons are drawn as one pack.
        CPolygonPackDrawable shaded({square, triangle}, {{0, 1, 2, 0, 2, 3}, {0, 1, 2}},
                                    {QStringLiteral("square"), QStringLiteral("triangle")}, m_simulation, kView, -1);
        shaded.setDisplayType(DISPLAY_SHADED);
        shaded.setShadeColor(QColor(200, 120, 40));
        shaded.setWireframeColor(QColor(255, 255, 255));
        QVector<DVector3D> pentagon;
        for (int n = 0; n < 5; ++n)
            pentagon.append(DVector3D(32 + 12 * std::cos(1.2566 * n + 1.5708), 46 + 12 * std::sin(1.2566 * n + 1.5708),
                                      0));
        CPolygonPackDrawable outline({pentagon}, {{0, 1, 2, 0, 2, 3, 0, 3, 4}}, {QStringLiteral("pentagon")},
                                     m_simulation, kView, -1);
        outline.setWireframeColor(QColor(90, 230, 90));

        const QImage image = render({&shaded, &outline});
        // Faces lit in the shade colour (simple light, normal along ±z:
        // full strength), edges in white, the outline pack hollow.
        QCOMPARE(GlFixture::pixelAt(image, 18, 18), QColor(200, 120, 40));
        QCOMPARE(GlFixture::pixelAt(image, 46, 14), QColor(200, 120, 40));
        QCOMPARE(GlFixture::pixelAt(image, 32, 46), QColor(20, 20, 20));
        checkReference(image, QStringLiteral("polygon_packs"), displayLists);
        // A lost vertex array object is filled again before drawing, also
        // while display lists are on and the view prepares nothing.
        shaded.m_pRawModel->m_pVertexArrayObject->destroy();
        QCOMPARE(render({&shaded, &outline}), image);

        // The second pass of a shaded pack draws its edges and no faces.
        m_gl.beginFrame();
        drawOnce(shaded, true);
        const QImage edges = m_gl.grab();
        QCOMPARE(GlFixture::pixelAt(edges, 18, 18), QColor(20, 20, 20));
        // A loose lower bound: the square's outline alone is about 4 × 24 = 96 pixels long.
        QVERIFY(countPixels(edges, QColor(255, 255, 255)) > 60);
        QCOMPARE(countPixels(edges, QColor(200, 120, 40)), 0);
    }

    // Each context's colormap texture holds the table last loaded into it,
    // also where another context, not sharing with it, has a texture of the
    // same name and loaded the same or another table in between.
    void colormapTextureOfEachContext()
    {
        QOffscreenSurface surface;
        surface.setFormat(m_gl.context()->format());
        surface.create();
        // No share context is set, so this context has its own texture objects and the same
        // texture name means a different texture in it.
        QOpenGLContext other;
        other.setFormat(m_gl.context()->format());
        QVERIFY(other.create());
        // Declared after the second context, so it runs before that context is destroyed, also
        // when a check returns early. It leaves the fixture's context current with the default
        // colormap loaded.
        auto current = qScopeGuard([&] {
            m_gl.context()->makeCurrent(m_gl.context()->surface());
            m_gl.uploadColormap(CColormap());
        });
        CColormap jet, gray;
        jet.m_eName = COLORMAP_JET;
        gray.m_eName = COLORMAP_GRAY;
        const auto load = [&](QOpenGLContext* context, const CColormap& colormap) {
            if (context == &other) {
                QVERIFY(other.makeCurrent(&surface));
                // Fetched after makeCurrent, because the function table belongs to the context
                // that is current.
                QOpenGLFunctions_2_1* gl = render_internal::legacyGL();
                QVERIFY(gl);
                gl->glActiveTexture(GL_TEXTURE0);
                // Binds the fixture's texture name on purpose. In this context the name has no
                // texture yet at the first load, and binding it creates one.
                gl->glBindTexture(GL_TEXTURE_1D, m_gl.colormapTexture());
                gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                render_internal::loadColormapTexture(gl, colormap.getTexture());
            } else {
                QVERIFY(m_gl.context()->makeCurrent(m_gl.context()->surface()));
                m_gl.uploadColormap(colormap);
            }
        };
        // Reads the texture bound in whichever context is current, so it has to follow a load into
        // the context being checked.
        const auto holds = [&](const CColormap& colormap) {
            QOpenGLFunctions_2_1* gl = render_internal::legacyGL();
            QVector<unsigned char> texels(CColormap::TEXTURE_SIZE * 3);
            // Keeps GL from padding the row of 3-byte texels, so the bytes line up with the
            // colormap table.
            gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
            gl->glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
            return std::equal(texels.begin(), texels.end(), colormap.getTexture());
        };
        // The order catches an upload skipped on wrong grounds. Load 2 repeats the table just
        // loaded, but into the other context. Before load 6 the last table loaded anywhere is jet,
        // while the fixture's texture still holds gray from load 3.
        const std::vector<std::pair<QOpenGLContext*, const CColormap*>> loads{
            {m_gl.context(), &jet}, {&other, &jet},  {m_gl.context(), &gray},
            {&other, &gray},        {&other, &jet},  {m_gl.context(), &jet},
        };
        for (size_t k = 0; k < loads.size(); ++k) {
            load(loads[k].first, *loads[k].second);
            QVERIFY2(holds(*loads[k].second), qPrintable(QStringLiteral("load %1").arg(k + 1)));
        }
    }

    void damagedPolygonPackDrawsClean_data() { paths_data(); }
    void damagedPolygonPackDrawsClean()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // Polygons of 0, 1, 2 and 3 points with index lists that are too short, out of range or
        // negative. The names are left empty as well.
        CPolygonPackDrawable d({{}, {DVector3D(5, 5, 0)}, {DVector3D(10, 10, 0), DVector3D(50, 10, 0)},
                                {DVector3D(10, 20, 0), DVector3D(50, 20, 0), DVector3D(30, 50, 0)}},
                               {{0, 1, 2}, {0}, {0, 1, 1}, {-1, 1, 2, 0, 1, 3, 0, 1, 2, 2, 1}}, {}, m_simulation,
                               kView, -1);
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        d.setShadeColor(QColor(200, 120, 40));
        const QImage image = render({&d});
        // The polygons' points start at 0, 0, 1 and 3 in the joined list. Triples with an index
        // outside their polygon and incomplete triples at the end are dropped. {0, 1, 1} of the
        // third polygon is in range and becomes 1, 2, 2; {0, 1, 2} of the last becomes 3, 4, 5.
        QCOMPARE(d.m_triangleIndices, (QVector<unsigned int>{1, 2, 2, 3, 4, 5}));
        QCOMPARE(GlFixture::pixelAt(image, 30, 30), QColor(200, 120, 40));
    }

    // ---- Curve --------------------------------------------------------------

    void curves_data() { paths_data(); }
    void curves()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        CCurveDrawable empty({}, -1, -1, -1);
        CCurveDrawable single({DVector3D(32.5, 32.5, 0)}, -1, -1, -1);
        for (CCurveDrawable* d : {&empty, &single})
            d->setWireframeColor(Qt::yellow);
        // A curve needs two points before anything is drawn; with none or one the frame stays pure
        // background.
        QCOMPARE(countDrawn(render({&empty, &single})), 0);

        CCurveDrawable rectangle({DVector3D(8.5, 8.5, 0), DVector3D(40.5, 8.5, 0), DVector3D(40.5, 30.5, 0),
                                  DVector3D(8.5, 30.5, 0)},
                                 -1, -1, -1);
        CCurveDrawable segment({DVector3D(8.5, 50.5, 0), DVector3D(56.5, 40.5, 0)}, -1, -1, -1);
        rectangle.setWireframeColor(Qt::yellow);
        segment.setWireframeColor(QColor(255, 120, 200));
        // The empty curve is drawn along with the others to show that it does not disturb them.
        const QImage image = render({&rectangle, &segment, &empty});
        // Four closed edges: the corner back to the start is drawn.
        QCOMPARE(GlFixture::pixelAt(image, 8, 20), QColor(Qt::yellow));
        QCOMPARE(GlFixture::pixelAt(image, 40, 20), QColor(Qt::yellow));
        // Inside the rectangle: a closed curve is an outline and is not filled.
        QCOMPARE(GlFixture::pixelAt(image, 24, 24), QColor(20, 20, 20));
        checkReference(image, QStringLiteral("curves"), displayLists);

        // A selected curve keeps its opacity.
        CStandInSelectable owner(nullptr, -1, -1, -1, 1);
        owner.m_selected = true;
        segment.setSelectable(&owner);
        segment.setAlphaValue(0.4);
        drawOnce(segment, false);
        program()->bind();
        QCOMPARE(uniform(UNIFORM_SELECTED), 1.0f);
        // Unlike a selected cell pack, whose opacity is raised to 1 in cellPacks.
        QCOMPARE(uniform(UNIFORM_ALPHA_VALUE), 0.4f);
        program()->release();
    }
};

int main(int argc, char** argv)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Display lists and the GL 2.1 functions used by the tests need the compatibility profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    // The default format and this attribute have to be in place before the application is
    // constructed, because that is when Qt creates its global share context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Built after the application and destroyed before it, since it owns the GL fixture.
    TestGlMarkerDrawables test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_markerdrawables.moc"
