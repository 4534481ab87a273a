// Drawing tests of the boundary-condition drawable: the BCs of a box meshed
// by gmsh (read back from CGNS), shaded with their outlines, as wireframe
// and as arrows of a vector field, on both drawing paths, prepared as the
// view prepares them and compared with reference images; the segments that
// bound a planar grid drawn as lines in each display; a BC refused for
// its size and an abandoned preparation draw nothing, and the next
// preparation draws again.

#include "core/debugger.h"
#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "support/bcscene.h"
#include "support/glfixture.h"
#include "support/peers.h"
#include "support/rendercheck.h"
#include "render/surfaceshaderprogram.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/vectorvariable.h"

#include <QtTest>

#include <cstdlib>
#include <memory>

namespace tst_gl_unsbcdrawable {

using namespace bcscene;

namespace
{
// The simulation is registered under this view id and every drawable is made with it, so the two
// must stay equal.
constexpr qint64 kView = 1;
// litPixels counts whatever differs from this colour, so frames have to be cleared to exactly this
// value.
const QColor kBackground(20, 20, 20);
} // namespace

// The simulation, the meshed box and its variables are built once in initTestCase and shared. Each
// test picks the drawing path through the display list preference, makes its own drawables,
// prepares them and only then draws; cleanup puts the preference back and checks for GL errors
// after every data row.
class TestGlUnsBCDrawable : public QObject
{
    Q_OBJECT

private:
    GlFixture m_gl;
    // Holds the CGNS files; it lives as long as the test object, so they stay on disk through all
    // tests.
    QTemporaryDir m_dir;
    CTestSimulation* m_simulation = nullptr;
    // This id and the two below stay -1 until initTestCase has created the item and the variables.
    qint64 m_item = -1;
    qint64 m_field = -1;
    qint64 m_velocity = -1;
    bool m_savedLists = true;

    qint64 simulationId() const { return m_simulation->getId(); }

    // Makes one drawable for each BC of the box, not yet prepared. The wall comes last, and
    // refusedAndAbandonedDrawNothing relies on that when it takes back(). As an overload with an
    // argument outside the slots section, it is not run as a test itself.
    std::vector<std::unique_ptr<CTestBCDrawable>> boxBCs(DisplayType_e type)
    {
        std::vector<std::unique_ptr<CTestBCDrawable>> out;
        const QVector<QPair<QString, QColor>> bcs = {{"inlet", QColor(230, 90, 60)},
                                                     {"outlet", QColor(80, 200, 90)},
                                                     {"wall", QColor(90, 120, 230)}};
        for (const auto& bc : bcs) {
            out.push_back(std::make_unique<CTestBCDrawable>(simulationId(), kView, m_item, bc.first));
            // The reference stays good while the vector grows, because only the owning pointers
            // move, not the drawables.
            CTestBCDrawable& d = *out.back();
            d.setShadeColor(bc.second);
            d.setWireframeColor(bc.first == QLatin1String("wall") ? QColor(255, 255, 255) : QColor(250, 230, 80));
            d.setLineThickness(1.0);
            if (type == DISPLAY_VECTORS) {
                d.setVectorVariable(m_velocity);
                d.setVectorBodyScale(150.0);
            }
            d.setDisplayType(type);
            // The wall takes its colours from the field f over its local range, while inlet and
            // outlet keep their plain colours. So one image covers both ways of colouring. Arrows
            // are left out of this.
            if (bc.first == QLatin1String("wall") && type != DISPLAY_VECTORS) {
                d.setScalarVariable(m_field);
                d.setGeometricColor(false);
                d.setBindColormapToLocalRange(true);
            }
        }
        return out;
    }

    // Draws one frame and reads it back. It prepares nothing, so prepareAsView has to come first.
    QImage paint(const QVector<IDrawable*>& drawables)
    {
        m_gl.beginFrame(kBackground);
        m_gl.drawDrawables(drawables);
        return m_gl.grab();
    }

    static int litPixels(const QImage& image)
    {
        // The comparison is exact: a faint edge pixel one step away from the background counts as
        // lit.
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) != kBackground)
                    ++lit;
        return lit;
    }

    // The pixels within a few steps of a colour in every channel.
    static int pixelsOf(const QImage& image, const QColor& colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // A distance of 3 still counts: for a red of 230, the values 227 to 233 match and
                // 234 does not. The alpha of the pixel is dropped by this QColor constructor.
                const QColor c(image.pixel(x, y));
                if (std::abs(c.red() - colour.red()) <= 3 && std::abs(c.green() - colour.green()) <= 3
                    && std::abs(c.blue() - colour.blue()) <= 3)
                    ++count;
            }
        return count;
    }

private slots:
    void initTestCase()
    {
        // An empty string means success; otherwise it holds the reason, which becomes the failure
        // message.
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_dir.isValid());
        installDataServices();
        // Read before any test changes it, since cleanup writes this value back after every row.
        m_savedLists = Preferences()->m_bUseDisplayLists;
        m_simulation = CTestSimulation::createRegistered(kView);

        cgnsfixtures::SMeshZone mesh;
        // The call also fills mesh, whose vertices the loop below needs.
        REQUIRE_PEER(!writeGmshBox(m_dir.path(), &mesh).isEmpty(), "gmsh on the PATH, meshing a box");
        // A field and a swirling velocity at the vertices.
        QVector<double> f, u, v, w;
        // The velocity circles the vertical line x = z = 0.5 with a steady rise of 0.2: at x = 1,
        // z = 0.5 it is (0, 0.2, 0.5), at x = 0.5, z = 1 it is (-0.5, 0.2, 0). One value is
        // appended per vertex, in vertex order, to keep the fields aligned with the mesh.
        for (int n = 0; n < mesh.x.size(); ++n) {
            f << mesh.x[n] + 0.5 * mesh.y[n] + mesh.z[n] * mesh.z[n];
            u << -(mesh.z[n] - 0.5);
            v << 0.2;
            w << mesh.x[n] - 0.5;
        }
        // The order has to match the names list below, because each solution is registered with
        // its position as s + 1: f is 1, u is 2, v is 3 and w is 4.
        mesh.fields = {{"f", f}, {"u", u}, {"v", v}, {"w", w}};
        // The mesh is written again with its fields, and both the grid and the solutions are read
        // from this one file.
        const QString path = m_dir.filePath(QStringLiteral("box-fields.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(path, {mesh}));
        m_item = m_simulation->createItem(0, 0, false, -1, -1, 0);
        GridManager()->addUnsGrid(simulationId(), m_item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        QVector<qint64> ids;
        const QStringList names{"f", "u", "v", "w"};
        for (int s = 0; s < names.size(); ++s) {
            auto* variable = new IVariable(simulationId(), true);
            variable->setName(names[s]);
            variable->setIsUserDefined(false);
            ids << variable->getId();
            SolutionManager()->addUnstructredSolution(simulationId(), m_item, ids.last(), {path}, names[s], 1, s + 1,
                                                      -1.0, IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        }
        m_field = ids[0];
        // ids follows the names list, so entries 1 to 3 are u, v and w, and entry 0 is the scalar
        // f.
        auto* velocity = new CVectorVariable(simulationId(), IVector3D(ids[1], ids[2], ids[3]), true);
        velocity->setName(QStringLiteral("velocity"));
        m_velocity = velocity->getId();

        // The box (x 0..1, y 0..2, z 0..1) turned to show three sides,
        // filling the frame.
        CTransform place;
        DMatrix4x4 matrix;
        // Each step applies after the ones before it.
        matrix.Translate(DVector3D(-0.5, -1.0, -0.5));
        matrix.Rotate(35.0, DVector3D(0, 1, 0));
        matrix.Rotate(-30.0, DVector3D(1, 0, 0));
        matrix.Scale(21.0);
        // The box centre (0.5, 1, 0.5) was moved to the origin first, so the turns and the scale
        // leave it there and this step alone puts it at (32, 30, 0).
        matrix.Translate(DVector3D(32, 30, 0));
        place.setMatrix(matrix);
        GridManager()->setGridTransform(simulationId(), m_item, place);
    }

    void cleanup()
    {
        // Runs after each data row, also when a check has returned early from the test, so a
        // changed preference cannot leak into the next row.
        Preferences()->m_bUseDisplayLists = m_savedLists;
        // GL errors are read from the current context, and a test may have left another one, or
        // none, current.
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void cleanupTestCase()
    {
        // Comes before the views are removed, because simulationId() still reads the simulation.
        SolutionManager()->removeSolution(simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    void boxBCs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("displayLists");
        // Gives six rows, three displays on two paths. Both paths are compared under the same
        // reference name, so they have to produce matching pictures.
        for (bool lists : {true, false}) {
            const char* path = lists ? "display lists" : "raw models";
            QTest::addRow("shaded with outline, %s", path) << int(DISPLAY_SHADED) << true << "shaded" << lists;
            QTest::addRow("wireframe, %s", path) << int(DISPLAY_WIREFRAME) << false << "wireframe" << lists;
            QTest::addRow("arrows, %s", path) << int(DISPLAY_VECTORS) << false << "arrows" << lists;
        }
    }

    void boxBCs()
    {
        QFETCH(int, type);
        QFETCH(bool, outline);
        QFETCH(QString, name);
        QFETCH(bool, displayLists);
        // Set before the drawables are made and prepared, so that preparation and drawing see the
        // same path.
        Preferences()->m_bUseDisplayLists = displayLists;
        auto drawables = boxBCs(DisplayType_e(type));
        // Plain pointers only; drawables owns the objects and must outlive the batch.
        QVector<IDrawable*> batch;
        for (auto& d : drawables) {
            if (outline)
                d->setDrawOutlines(true);
            batch << d.get();
        }
        QCOMPARE(prepareAsView(batch), 0);
        const QImage image = paint(batch);
        const RenderCheckResult result =
            checkAgainstReference(image, QStringLiteral("bcsurface_") + name, 10, 12,
                                  displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
    }

    // The four segments around a planar grid's square, in pixels: lines in
    // the wireframe colour as wireframe and outline, in the shade colour,
    // unlit, as shaded faces (the view's main pass).
    void segmentsDrawnAsLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("displayLists");
        for (bool lists : {true, false}) {
            const char* path = lists ? "display lists" : "raw models";
            QTest::addRow("wireframe, %s", path) << int(DISPLAY_WIREFRAME) << lists;
            QTest::addRow("outline, %s", path) << int(DISPLAY_OUTLINE) << lists;
            QTest::addRow("shaded, %s", path) << int(DISPLAY_SHADED) << lists;
        }
    }

    void segmentsDrawnAsLines()
    {
        QFETCH(int, type);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // Corners at half pixels put a line of width 1 on pixel centres, so it fills one row or
        // column instead of being shared between two. The grid is declared before the drawable
        // that points to it and so outlives it.
        CMemoryBCGrid grid({DVector3D(8.5, 8.5, 0), DVector3D(55.5, 8.5, 0), DVector3D(55.5, 55.5, 0),
                            DVector3D(8.5, 55.5, 0)},
                           true);
        // The last segment leads back to vertex 0 and closes the square.
        grid.setBC(QStringLiteral("edge"), {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
        CTestBCDrawable edge(simulationId(), kView, m_simulation->createItem(0, 0, false, -1, -1, 0),
                             QStringLiteral("edge"));
        // The grid is handed over directly instead of through GridManager, and before the
        // preparation that reads it.
        edge.m_pGrid = &grid;
        const QColor shade(230, 90, 60), wire(250, 230, 80);
        edge.setShadeColor(shade);
        edge.setWireframeColor(wire);
        edge.setLineThickness(1.0);
        edge.setDisplayType(DisplayType_e(type));
        QCOMPARE(prepareAsView({&edge}), 0);
        m_gl.beginFrame(kBackground);
        // Draw is called here without drawDrawables, so the test has to bind the surface program
        // around it.
        CSurfaceShaderProgram* program = m_gl.surfaceProgram();
        program->bind();
        edge.Draw(false);
        program->release();
        const QImage image = m_gl.grab();
        const bool shaded = type == DISPLAY_SHADED;
        const int drawn = pixelsOf(image, shaded ? shade : wire);
        // Each side spans 47 pixels, 188 in all; asking for 176 leaves three pixels per side for
        // the way line ends and corners are rasterised.
        QVERIFY2(drawn >= 4 * 44, qPrintable(QString::number(drawn)));
        QCOMPARE(pixelsOf(image, shaded ? wire : shade), 0);
        // At most 16 lit pixels may have some other colour. A filled square would light more than
        // two thousand, and lit shading would move line pixels out of the expected colour.
        QVERIFY2(litPixels(image) <= drawn + 16, qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(litPixels(image))));
    }

    // A BC past the vertex limit, and a preparation whose geometry step
    // threw, draw nothing; the next preparation draws the BC.
    void refusedAndAbandonedDrawNothing_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void refusedAndAbandonedDrawNothing()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        auto drawables = boxBCs(DISPLAY_SHADED);
        CTestBCDrawable& wall = *drawables.back();
        const QVector<IDrawable*> one{&wall};

        // Too few for the wall. A refusal is not an error: the preparation still reports 0, but
        // leaves the positions empty.
        wall.m_vertexLimit = 10;
        QCOMPARE(prepareAsView(one), 0);
        QVERIFY(wall.m_positions.isEmpty());
        QCOMPARE(litPixels(paint(one)), 0);
        wall.m_vertexLimit = 0;

        // Without this the geometry step might count as done and never reach the throw.
        wall.invalidateGeometry();
        wall.m_bThrow = true;
        // The exception does not escape; it shows up as one failed drawable in the returned count.
        QCOMPARE(prepareAsView(one), 1);
        QVERIFY(wall.m_bAbandoned);
        m_gl.beginFrame(kBackground);
        CSurfaceShaderProgram* program = m_gl.surfaceProgram();
        program->bind();
        // Both values of the flag are tried, since an abandoned drawable must stay silent in
        // either pass.
        wall.Draw(false);
        wall.Draw(true);
        program->release();
        QCOMPARE(litPixels(m_gl.grab()), 0);

        wall.m_bThrow = false;
        // There is deliberately no invalidateGeometry here: the abandoned preparation itself must
        // leave the geometry due to be built again.
        QCOMPARE(prepareAsView(one), 0);
        QVERIFY(!wall.m_bAbandoned);
        // Only a lower bound that shows something was drawn; how the wall looks is checked by
        // boxBCs.
        QVERIFY(litPixels(paint(one)) > 200);
    }
};

} // namespace tst_gl_unsbcdrawable

using tst_gl_unsbcdrawable::TestGlUnsBCDrawable;

QTEST_MAIN(TestGlUnsBCDrawable)
#include "tst_gl_unsbcdrawable.moc"
