// Boundary-condition surfaces without drawing: vertex, triangle, wireframe
// and outline lists of small polygon sets (the segments of a planar grid's
// boundary among them), arrows and their limit, the
// consistency warning, sample geometry, values at nodes outside the grid,
// BCs of real CGNS files (typed, MIXED, a gmsh mesh) whose
// outlines must equal VTK's boundary edges, and the view's split preparation
// of several drawables at once, a single-precision grid among them (run
// under ThreadSanitizer as well).

#include "support/bcscene.h"
#include "support/debugcapture.h"
#include "cgnsfixtures.h"
#include "support/peers.h"

#include "core/debugger.h"
#include "core/disposer.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/glitem.h"
#include "render/glnode.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <memory>

using namespace bcscene;
using namespace cgnsfixtures;

namespace
{
using Indices = QVector<unsigned int>;
using Nodes = QVector<qint64>;
using Polygons = QVector<QVector<qint64>>;
// The same id goes to createRegistered() and to each drawable built here, so the drawables belong
// to the view the simulation is registered under.
constexpr qint64 kView = 1;

// Nodes 0 … 4 of a bent strip: 0, 1, 2 in z = 0, 3 lifted off it.
const QVector<DVector3D> kNodes = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(1, 1, 1),
                                   DVector3D(2, 0, 0)};

// Takes the unsigned vertex numbers of an index list as they are. The casts are there because
// QVector indexes with int. With kNodes, the edge 0-1 gives 1 and the edge 1-2 gives the square
// root of 2.
double edgeLength(const QVector<DVector3D>& p, unsigned a, unsigned b)
{
    const DVector3D& u = p[int(a)];
    const DVector3D& v = p[int(b)];
    return std::sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y) + (u.z - v.z) * (u.z - v.z));
}
} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace. Without it these types could not be test data columns, since addColumn() and QFETCH
// look them up as metatypes.
Q_DECLARE_METATYPE(Indices)
Q_DECLARE_METATYPE(Nodes)
Q_DECLARE_METATYPE(Polygons)

class TestUnsBCDrawable : public QObject
{
    Q_OBJECT

private:
    // Holds the meshes, logs and surface dumps of all the tests. It deletes them with the test
    // object, so a path made by a _data slot is still good when its rows run.
    QTemporaryDir m_dir;
    // Set in initTestCase() and not deleted by this class. simulationId() dereferences it, so no
    // helper below may run before that.
    CTestSimulation* m_simulation = nullptr;
    // The user's display list preference as found at the start. cleanup() writes it back, because
    // the arrow tests change a process-wide setting.
    bool m_savedLists = true;

    qint64 simulationId() const { return m_simulation->getId(); }

    // An item whose grid is the CGNS file's zone 1.
    qint64 addCgnsItem(const QString& path)
    {
        // Each call makes a new item, so one file can be registered twice under different ids, as
        // parallelPreparationMatchesSerial() does to keep its two sides apart.
        const qint64 item = m_simulation->createItem(0, 0, false, -1, -1, 0);
        GridManager()->addUnsGrid(simulationId(), item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        return item;
    }

    // A drawable over an in-memory grid of the given nodes with one BC "wall".
    std::unique_ptr<CTestBCDrawable> memoryDrawable(CMemoryBCGrid& grid, const Polygons& polygons, qint64 item)
    {
        // The drawable keeps a bare pointer to the grid, so the grid must outlive it. The callers
        // declare the grid first, and locals are destroyed in reverse order. The BC set here and
        // the name given to the drawable must match, or the drawable finds no polygons.
        grid.setBC(QStringLiteral("wall"), polygons);
        auto d = std::make_unique<CTestBCDrawable>(simulationId(), kView, item, QStringLiteral("wall"));
        d->m_pGrid = &grid;
        return d;
    }

    // No grid is registered for this item. Drawables on it get theirs through m_pGrid.
    qint64 plainItem() { return m_simulation->createItem(0, 0, false, -1, -1, 0); }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    QString gmshBox() { return writeGmshBox(m_dir.path()); }

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test functions, so none of them runs without its
        // directory.
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_simulation = CTestSimulation::createRegistered(kView);
        m_savedLists = Preferences()->m_bUseDisplayLists;
    }

    void cleanup()
    {
        // QtTest calls this after every data row, also after one that failed half way, so a
        // changed preference can't leak into the next.
        Preferences()->m_bUseDisplayLists = m_savedLists;
    }

    void cleanupTestCase()
    {
        // simulationId() reads m_simulation, so this comes before the views are removed.
        SolutionManager()->removeSolution(simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    void surfaceGeometry_data()
    {
        // The four index columns count vertices, that is places in vertexNodes, and not grid
        // nodes. Each polygon brings its own vertices, so a node shared by two polygons appears
        // twice. For the quad {0, 1, 3, 2}, vertex 2 is node 3.
        QTest::addColumn<Polygons>("polygons");
        QTest::addColumn<bool>("shaded");
        QTest::addColumn<Nodes>("vertexNodes");
        QTest::addColumn<Indices>("triangles");
        QTest::addColumn<Indices>("wireframe");
        QTest::addColumn<Indices>("outline");
        QTest::addColumn<Indices>("segments");
        QTest::newRow("a triangle") << Polygons{{0, 1, 2}} << true << Nodes{0, 1, 2} << Indices{0, 1, 2}
                                    << Indices{0, 1, 1, 2, 2, 0} << Indices{0, 1, 1, 2, 2, 0} << Indices{};
        // The fan cuts the quad into vertices 0, 1, 2 and 0, 2, 3. The cut from 0 to 2 is no
        // polygon edge and must not show up in the wireframe or the outline.
        QTest::newRow("a quad, fanned around its first vertex")
            << Polygons{{0, 1, 3, 2}} << true << Nodes{0, 1, 3, 2} << Indices{0, 1, 2, 0, 2, 3}
            << Indices{0, 1, 1, 2, 2, 3, 3, 0} << Indices{0, 1, 1, 2, 2, 3, 3, 0} << Indices{};
        // The shared edge is vertices 1-2 in the first triangle and 3-4 in the second, so it can
        // be recognised only by its nodes, 1 and 2. The wireframe keeps all six edges. The outline
        // loses both copies and keeps four.
        QTest::newRow("two polygons sharing an edge: twice in the wireframe, not in the outline")
            << Polygons{{0, 1, 2}, {2, 1, 3}} << true << Nodes{0, 1, 2, 2, 1, 3} << Indices{0, 1, 2, 3, 4, 5}
            << Indices{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3} << Indices{0, 1, 2, 0, 4, 5, 5, 3} << Indices{};
        // The boundary of a two-dimensional grid: line segments, each one
        // edge, in the wireframe and (met once) in the outline.
        QTest::newRow("segments of a planar boundary")
            << Polygons{{0, 1}, {1, 4}} << false << Nodes{0, 1, 1, 4} << Indices{} << Indices{0, 1, 2, 3}
            << Indices{0, 1, 2, 3} << Indices{0, 1, 2, 3};
        // Edge 1-2 is met three times here: by the segment and by both triangles. The outline
        // takes edges met exactly once, so a rule of odd and even would wrongly keep this one.
        // Node 4 gets no vertex, and numbering starts with node 0 of the first triangle.
        QTest::newRow("a single node adds nothing; a segment on a face's edge leaves the outline")
            << Polygons{{4}, {0, 1, 2}, {1, 2}, {2, 1, 3}} << true << Nodes{0, 1, 2, 1, 2, 2, 1, 3}
            << Indices{0, 1, 2, 5, 6, 7} << Indices{0, 1, 1, 2, 2, 0, 3, 4, 5, 6, 6, 7, 7, 5}
            << Indices{0, 1, 2, 0, 6, 7, 7, 5} << Indices{3, 4};
        // The true normal of this triangle points along (0, -1, 1), so finding (0, 0, 1) at its
        // vertices proves that no face normal was computed.
        QTest::newRow("normals with shading off") << Polygons{{0, 1, 3}} << false << Nodes{0, 1, 3}
                                                  << Indices{0, 1, 2} << Indices{0, 1, 1, 2, 2, 0}
                                                  << Indices{0, 1, 1, 2, 2, 0} << Indices{};
    }

    void surfaceGeometry()
    {
        QFETCH(Polygons, polygons);
        QFETCH(bool, shaded);
        QFETCH(Nodes, vertexNodes);
        CMemoryBCGrid grid(kNodes, true);
        auto d = memoryDrawable(grid, polygons, plainItem());
        d->setDisplayType(shaded ? DISPLAY_SHADED : DISPLAY_WIREFRAME);
        // A new drawable has to report that it needs preparing before anything has been built.
        QVERIFY(d->isPrepareArrays());
        d->prepareArrays();
        QCOMPARE(d->m_vertexNodes, vertexNodes);
        // QTEST compares with the data column of that name directly. Only vertexNodes is fetched,
        // as it is used again below for sizes and positions.
        QTEST(d->m_triangleIndices, "triangles");
        QTEST(d->m_wireframeIndices, "wireframe");
        QTEST(d->m_outlineIndices, "outline");
        QTEST(d->m_segmentIndices, "segments");
        // One flag for each vertex, all zero in the two display types used here.
        QCOMPARE(d->m_outlineFlags, QVector<float>(vertexNodes.size(), 0.0f));
        for (int v = 0; v < vertexNodes.size(); ++v)
            QCOMPARE(d->m_positions[v], kNodes[int(vertexNodes[v])]);
        // Flat shading: each polygon's first three vertices give its normal;
        // a segment, which has no face, gets none.
        int s = 0;
        // s is the first vertex of the current polygon, and the loop follows the order in which
        // the polygons were given.
        for (const auto& polygon : polygons) {
            // A lone node brought no vertices, so s must stay where it is. Advancing it would
            // compare every later polygon with the wrong normals.
            if (polygon.size() < 2)
                continue;
            DVector3D expected(0, 0, 1);
            if (shaded && polygon.size() == 2) {
                expected = DVector3D(0, 0, 0);
            } else if (shaded) {
                // The normal is the cross product of b - a and c - a, so the order of the nodes
                // decides its side. For {2, 1, 3}, u is (1, -1, 0) and w is (1, 0, 1), which gives
                // (-1, -1, 1) before scaling. No row has a degenerate triangle, so l is not zero.
                const DVector3D &a = kNodes[int(polygon[0])], &b = kNodes[int(polygon[1])], &c = kNodes[int(polygon[2])];
                const DVector3D u(b.x - a.x, b.y - a.y, b.z - a.z), w(c.x - a.x, c.y - a.y, c.z - a.z);
                const DVector3D n(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
                const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                expected = DVector3D(n.x / l, n.y / l, n.z / l);
            }
            // All vertices of a polygon carry the same normal. A node on two bent faces therefore
            // has a different one in each, which is why vertices are not shared.
            for (int i = 0; i < polygon.size(); ++i)
                QCOMPARE(d->m_normals[s + i], expected);
            s += polygon.size();
        }
    }

    // Node ids at or past the node count, or negative: the vertex sits at the
    // origin, reads the colormap's upper bound for value and thresholds and
    // never becomes an extreme; nothing is read at it.
    void nodesOutsideTheGrid()
    {
        // The field is 10 plus the node id, so a value in the arrays tells which node it was read
        // from: 13 can come only from node 3.
        SMeshZone zone = cubeZone(1, 0.0, {QStringLiteral("xmin")});
        QVector<double> field;
        for (int v = 0; v < zone.x.size(); ++v)
            field << 10.0 + v;
        zone.fields = {{"f", field}};
        const QString path = file(QStringLiteral("field.cgns"));
        QVERIFY(writeMesh(path, {zone}));
        const qint64 item = addCgnsItem(path);
        auto* variable = new IVariable(simulationId(), true);
        variable->setName(QStringLiteral("f"));
        variable->setIsUserDefined(false);
        // The values are read from the file's solution for this item, while the geometry comes
        // from the memory grid below. Both use the same node order, so ids match between them.
        SolutionManager()->addUnstructredSolution(simulationId(), item, variable->getId(), {path},
                                                  QStringLiteral("f"), 1, 1, -1.0, IVector3D(3, 1, 1),
                                                  IVector3D(1, 1, 1), false);
        QVector<DVector3D> nodes;
        for (int v = 0; v < zone.x.size(); ++v)
            nodes << DVector3D(zone.x[v], zone.y[v], zone.z[v]);
        CMemoryBCGrid grid(nodes, true);
        const qint64 count = nodes.size();
        // count is the first id past the end and -1 lies before the start. They land on vertices 1
        // and 3, with valid nodes on either side.
        auto d = memoryDrawable(grid, Polygons{{1, count, 2}, {-1, 3, 2}}, item);
        d->setScalarVariable(variable->getId());
        d->setGeometricColor(false);
        // The fixed range must stand, as its upper bound of 99 is the value expected at the
        // outside vertices.
        d->setBindColormapToLocalRange(false);
        d->setColormapRange(QPointF(0.0, 99.0));
        d->setThresholdVariable(variable->getId());
        d->setThresholdEnabled(true);
        // The upper limit differs from the colormap's 99 on purpose: a threshold value of 100
        // would show that the wrong range was taken.
        d->setThresholdRange(QPointF(0.0, 100.0));
        d->setDisplayType(DISPLAY_SHADED);
        d->prepareArrays();
        QCOMPARE(d->m_positions[1], DVector3D(0, 0, 0));
        QCOMPARE(d->m_positions[3], DVector3D(0, 0, 0));
        // The vertices are nodes 1, count, 2, -1, 3, 2, which gives 11, 99, 12, 99, 13, 12.
        const QVector<float> values{11, 99, 12, 99, 13, 12};
        QCOMPARE(d->m_values, values);
        QCOMPARE(d->m_thresholdValues[1], DVector3D(99, 99, 99));
        // One threshold variable is set, so the first component holds node 1's value of 11 and the
        // two others hold the upper bound.
        QCOMPARE(d->m_thresholdValues[0], DVector3D(11, 99, 99));
        // The extremes come from real nodes alone, though 99 stands in m_values: 11 at node 1 and
        // 13 at node 3, each with its position.
        QCOMPARE(d->m_dMinValue, 11.0);
        QCOMPARE(d->m_minPoint, nodes[1]);
        QCOMPARE(d->m_dMaxValue, 13.0);
        QCOMPARE(d->m_maxPoint, nodes[3]);
    }

    void arrows_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists: one vertex per node") << true;
        QTest::newRow("raw models: five per node") << false;
    }

    void arrows()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // Vertices per arrow. With raw models an arrow carries five vertices of its own, so the
        // five nodes need 25. With display lists they need 5.
        const qint64 copies = displayLists ? 1 : 5;
        // Two triangles bent along their shared edge 1-2, and one triangle
        // listed twice, the second time reversed.
        CMemoryBCGrid grid(kNodes, true);
        auto d = memoryDrawable(grid, Polygons{{0, 1, 2}, {2, 1, 3}, {1, 4, 3}, {1, 3, 4}}, plainItem());
        d->setVectorVariable(1);  // any id: vectors shown, no solution
        d->setDisplayType(DISPLAY_VECTORS);
        QVERIFY(d->isPrepareArrays());
        d->prepareArrays();
        // An arrow belongs to a node and not to a polygon corner: node 1 lies on all four
        // triangles and still gets one arrow.
        QCOMPARE(d->m_vectorNodes, (Nodes{0, 1, 2, 3, 4}));
        QCOMPARE(d->m_nVectorVertexCount, copies);
        QCOMPARE(d->m_positions.size(), int(5 * copies));
        // Each arrow has 14 indices, two for each of its seven lines, whichever model is used.
        QCOMPARE(d->m_wireframeIndices.size(), 5 * 14);
        QVERIFY(d->m_triangleIndices.isEmpty() && d->m_vertexNodes.isEmpty());
        const QVector<qint64>& glyph = CDrawable::getVectorGlyphWireframeList();
        for (int v = 0; v < 5; ++v) {
            // The glyph's indices are shifted by five for each arrow, so arrow 2 starts at 10. The
            // step stays five with display lists too, where m_positions has one vertex per arrow.
            for (int k = 0; k < 14; ++k)
                QCOMPARE(d->m_wireframeIndices[14 * v + k], unsigned(glyph[k] + 5 * v));
            for (int c = 0; c < copies; ++c) {
                // The corner names the arrow in y and the copy in z. With raw models, vertex 13 is
                // copy 3 of arrow 2 and holds (-1, 2, 3). All copies sit at the node itself.
                QCOMPARE(d->m_glyphCorners[int(v * copies + c)], DVector3D(-1, v, c));
                QCOMPARE(d->m_positions[int(v * copies + c)], kNodes[v]);
            }
        }
        // Node 0 lies only on the flat triangle; nodes 1 and 2 sum both
        // normals of the bent pair; node 4 only on the cancelling pair.
        const DVector3D flatNormal(0, 0, 1);
        // The unit normal of {2, 1, 3}. Added to (0, 0, 1) and scaled to length one, it gives
        // about (-0.325, -0.325, 0.888) for node 2.
        const DVector3D bent(-1.0 / std::sqrt(3.0), -1.0 / std::sqrt(3.0), 1.0 / std::sqrt(3.0));
        const DVector3D sum(flatNormal.x + bent.x, flatNormal.y + bent.y, flatNormal.z + bent.z);
        const double l = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
        // The sum and the root may round differently in the drawable, so this normal is compared
        // within 1e-12. The others are compared with QCOMPARE.
        auto near = [](const DVector3D& a, const DVector3D& b) {
            return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12 && std::fabs(a.z - b.z) < 1e-12;
        };
        QCOMPARE(d->m_normals[0], flatNormal);
        QVERIFY(near(d->m_normals[int(2 * copies)], DVector3D(sum.x / l, sum.y / l, sum.z / l)));
        // The two normals at node 4 add up to zero, which can't be scaled to length one, so (0, 0,
        // 1) takes its place. The index is the last copy of the last arrow, 24 with raw models.
        QCOMPARE(d->m_normals[int(4 * copies + copies - 1)], DVector3D(0, 0, 1));
        // No vector solution: vectors empty, so the arrays are out of step.
        QVERIFY(d->m_vectors.isEmpty());
        QVERIFY(!d->hasConsistentVectorArrays());
    }

    // The segments of a planar grid's boundary: an arrow at each node, whose
    // normal is the plane's, and no surface for the samplers; faces beside
    // them keep their numbering there.
    void segmentArrowsAndSamples()
    {
        CMemoryBCGrid grid(kNodes, true);
        auto d = memoryDrawable(grid, Polygons{{0, 1}, {1, 4}}, plainItem());
        d->setVectorVariable(1);
        d->setDisplayType(DISPLAY_VECTORS);
        d->prepareArrays();
        // Node 1 ends one segment and starts the other, and gets a single arrow.
        QCOMPARE(d->m_vectorNodes, (Nodes{0, 1, 4}));
        for (const DVector3D& normal : d->m_normals)
            QCOMPARE(normal, DVector3D(0, 0, 1));
        QVector<DVector3D> points;
        QVector<qint64> ids;
        QVector<unsigned int> triangles;
        // Returning false goes with three empty lists, so a caller can't take a surface without
        // triangles for a usable one.
        QVERIFY(!d->buildSurfaceSampleGeometry(points, ids, triangles, -DBL_MAX));
        QVERIFY(points.isEmpty() && ids.isEmpty() && triangles.isEmpty());

        // The segment comes first, so any vertices counted for it would shift the triangle to 2,
        // 3, 4. The samplers must see it as 0, 1, 2.
        auto mixed = memoryDrawable(grid, Polygons{{0, 1}, {4, 1, 3}}, plainItem());
        QVERIFY(mixed->buildSurfaceSampleGeometry(points, ids, triangles, -DBL_MAX));
        QCOMPARE(ids, (Nodes{4, 1, 3}));
        QCOMPARE(triangles, (Indices{0, 1, 2}));
    }

    void consistencyWarningOncePerRun()
    {
        CMemoryBCGrid grid(kNodes, true);
        auto d = memoryDrawable(grid, Polygons{{0, 1, 2}}, plainItem());
        d->setVectorVariable(1);
        d->setDisplayType(DISPLAY_VECTORS);
        d->prepareArrays();
        // Capturing starts after the preparation, so the lines compared below come from the checks
        // before drawing and nothing else.
        const CDebugCapture capture(file(QStringLiteral("warn.log")));
        // The count is taken from the drawable because it depends on the display list preference:
        // 3 vertices for the three nodes, or 15 with raw models.
        const QString warning = QStringLiteral("CUnsBCDrawable: vector arrays are out of step with the %1 arrow "
                                               "vertices of BC 'wall' - re-preparing them")
                                    .arg(d->m_positions.size());
        // Set by hand, since no vectors were prepared. The failing check has to clear it, which is
        // what makes the vectors be prepared again.
        d->m_bVectorsPrepared = true;
        for (int paint = 0; paint < 3; ++paint) {
            QVERIFY(!d->checkVectorArraysBeforeDraw());
            QVERIFY(!d->m_bVectorsPrepared);
        }
        // Three paints in the bad state give one line, so a view that repaints all the time does
        // not flood the log.
        QCOMPARE(capture.lines(), QStringList{warning});
        // One vector for each arrow vertex puts the arrays in step. The passing check also ends
        // the run of failures, so emptying the vectors again brings a second warning.
        d->m_vectors.fill(DVector3D(1, 0, 0), d->m_positions.size());
        QVERIFY(d->checkVectorArraysBeforeDraw());
        d->m_vectors.clear();
        QVERIFY(!d->checkVectorArraysBeforeDraw());
        QCOMPARE(capture.lines(), (QStringList{warning, warning}));
    }

    // With the limit lowered, a BC past it is refused with its message and
    // left empty, as surface and as arrows.
    void refusalPastTheLimit_data()
    {
        QTest::addColumn<bool>("vectors");
        QTest::addColumn<QString>("message");
        // The surface needs 2 triangles times 3 vertices, 6 in all. The arrows need 4 nodes times
        // 5, 20 in all.
        QTest::newRow("surface") << false
                                 << "CUnsBCDrawable: BC 'wall' would need 6 vertices, past the 5 a Qt container holds "
                                    "- not drawing it";
        QTest::newRow("arrows") << true
                                << "CUnsBCDrawable: BC 'wall' would need 20 arrow vertices, past the 5 a Qt "
                                   "container holds - not drawing its vectors";
    }

    void refusalPastTheLimit()
    {
        QFETCH(bool, vectors);
        QFETCH(QString, message);
        // The arrow row needs raw models. With display lists the four nodes would take four
        // vertices, which fits in the limit of 5, and nothing would be refused.
        Preferences()->m_bUseDisplayLists = false;
        CMemoryBCGrid grid(kNodes, true);
        auto d = memoryDrawable(grid, Polygons{{0, 1, 2}, {2, 1, 3}}, plainItem());
        if (vectors) {
            d->setVectorVariable(1);
            d->setDisplayType(DISPLAY_VECTORS);
        }
        // The limit is read during preparation, so it has to be lowered first.
        d->m_vertexLimit = 5;
        const CDebugCapture capture(file(QStringLiteral("limit.log")));
        d->prepareArrays();
        QCOMPARE(capture.lines(), QStringList{message});
        QVERIFY(d->m_positions.isEmpty() && d->m_wireframeIndices.isEmpty() && d->m_triangleIndices.isEmpty());
        QVERIFY(d->m_outlineIndices.isEmpty() && d->m_vectorNodes.isEmpty());
        // Limits start inside out, so that any point would replace them. A refused drawable has no
        // points and must leave them alone, or an empty BC would stretch the view's box.
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d->getDrawLimits(low, high, QMatrix4x4());
        QCOMPARE(low[0], DBL_MAX);
    }

    void sampleGeometryOfOneQuad()
    {
        CMemoryBCGrid grid(kNodes, true);
        auto d = memoryDrawable(grid, Polygons{{4, 1, 3, 2}}, plainItem());
        QVector<DVector3D> points;
        QVector<qint64> ids;
        QVector<unsigned int> triangles;
        QVERIFY(d->buildSurfaceSampleGeometry(points, ids, triangles, -DBL_MAX));
        // Points keep the polygon's order and ids gives the node behind each. The triangles index
        // the points, so 4 appears in ids but not in triangles.
        QCOMPARE(points, (QVector<DVector3D>{kNodes[4], kNodes[1], kNodes[3], kNodes[2]}));
        QCOMPARE(ids, (Nodes{4, 1, 3, 2}));
        QCOMPARE(triangles, (Indices{0, 1, 2, 0, 2, 3}));
        // Sampling works on a drawable that was never prepared, and does not fill its drawing
        // arrays on the way.
        QVERIFY(d->m_positions.isEmpty());

        // The grid has no BC of this name. The lists still hold the quad from above, so this also
        // shows that a failing call empties them.
        auto missing = std::make_unique<CTestBCDrawable>(simulationId(), kView, plainItem(), QStringLiteral("x"));
        missing->m_pGrid = &grid;
        QVERIFY(!missing->buildSurfaceSampleGeometry(points, ids, triangles, -DBL_MAX));
        QVERIFY(points.isEmpty() && ids.isEmpty() && triangles.isEmpty());
    }

    // BCs of real files, read back by the CGNS reader.
    void cgnsBCs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("bc");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("triangles");
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("outlineEdges");
        QTest::addColumn<int>("segments");
        const QString typed = file(QStringLiteral("cube.cgns"));
        QVERIFY(writeMesh(typed, {cubeZone(2, 0.0, {QStringLiteral("xmin"), QStringLiteral("zmax")})}));
        // Two by two quads: 16 vertices, 8 triangles and 16 edges. Four inner edges are met twice,
        // so the outline keeps 16 - 8 = 8.
        QTest::newRow("typed QUAD_4 section") << typed << "zmax" << 16 << 8 << 16 << 8 << 0;
        // BC names are matched by exact case. A name that isn't found gives an empty drawable and
        // no failure.
        QTest::newRow("another letter case: nothing") << typed << "ZMAX" << 0 << 0 << 0 << 0 << 0;
        const QString well = file(QStringLiteral("well.cgns"));
        QVERIFY(writeMesh(well, {wellZone()}));
        // Two triangles and three quads: 6 + 12 = 18 vertices and 2 + 6 = 8 triangles. Five edges
        // are shared, so the outline has 18 - 10 = 8.
        QTest::newRow("MIXED section of triangles and quads") << well << "top" << 18 << 8 << 18 << 8 << 0;
        // A planar grid's edge y = 0: two BAR_2 elements, drawn as lines.
        for (bool mixed : {false, true}) {
            const QString planar = file(mixed ? QStringLiteral("planar-mixed.cgns") : QStringLiteral("planar.cgns"));
            QVERIFY(writeMeshBases(planar, {{"Surface", 2, {planarZone(mixed)}}}));
            // Two segments with two vertices each. Their common node is held twice, there are no
            // triangles, and both segments count as wireframe and as outline.
            QTest::newRow(mixed ? "2D grid, MIXED boundary section" : "2D grid, BAR_2 boundary section")
                << planar << "top" << 4 << 0 << 2 << 2 << 2;
        }
    }

    void cgnsBCs()
    {
        QFETCH(QString, path);
        QFETCH(QString, bc);
        QFETCH(int, vertices);
        // This is the class under test itself, without a grid put in by hand, so the polygons come
        // from the file by way of the grid manager.
        auto d = std::make_unique<CUnsBCDrawable>(simulationId(), kView, addCgnsItem(path), bc);
        d->setDisplayType(DISPLAY_SHADED);
        d->prepareArrays();
        QCOMPARE(d->m_positions.size(), vertices);
        QTEST(d->m_triangleIndices.size() / 3, "triangles");
        QTEST(d->m_outlineIndices.size() / 2, "outlineEdges");
        QTEST(d->m_wireframeIndices.size() / 2, "edges");
        QTEST(d->m_segmentIndices.size() / 2, "segments");
        // The meshes all lie within the unit cube, so a coordinate outside it means that a wrong
        // node was read.
        for (const DVector3D& p : d->m_positions)
            QVERIFY(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1);
    }

    // Every BC's outline is VTK's set of boundary edges of the same surface.
    void outlinesEqualVtkBoundaryEdges()
    {
        const QString box = gmshBox();
        REQUIRE_PEER(!box.isEmpty(), "gmsh on the PATH, meshing a box");
        REQUIRE_PYTHON_MODULES("vtk");
        const QString well = file(QStringLiteral("well-vtk.cgns"));
        QVERIFY(writeMesh(well, {wellZone()}));
        const QVector<QPair<QString, QStringList>> cases = {
            {box, {"inlet", "outlet", "wall"}}, {well, {"top", "xmin", "xmax", "ymin", "ymax", "zmin"}}};
        for (const auto& c : cases) {
            // The BCs of one file share its item, so the file is registered once.
            const qint64 item = addCgnsItem(c.first);
            for (const QString& bc : c.second) {
                auto d = std::make_unique<CUnsBCDrawable>(simulationId(), kView, item, bc);
                d->setDisplayType(DISPLAY_OUTLINE);
                d->prepareArrays();
                // Two empty outlines would agree with each other, so an empty one is ruled out
                // first.
                QVERIFY2(!d->m_outlineIndices.isEmpty(), qPrintable(bc));
                // The number of edges and their total length stand in for a comparison edge by
                // edge, which would need both sides in the same order. The length catches a case
                // where the count is right but the edges are others.
                double length = 0.0;
                for (int e = 0; e < d->m_outlineIndices.size(); e += 2)
                    length += edgeLength(d->m_positions, d->m_outlineIndices[e], d->m_outlineIndices[e + 1]);

                QVector<DVector3D> points;
                QVector<qint64> ids;
                QVector<unsigned int> triangles;
                // The other side gets the triangulated surface and not the outline, so it has to
                // find the boundary on its own. The cut across a quad is shared by its two
                // triangles and so is no boundary edge.
                QVERIFY(d->buildSurfaceSampleGeometry(points, ids, triangles, -DBL_MAX));
                const QString surface = file(QStringLiteral("surface-%1.txt").arg(bc));
                QFile out(surface);
                QVERIFY(out.open(QIODevice::WriteOnly));
                QTextStream stream(&out);
                // 17 significant digits bring a double back unchanged from text. Fewer would move
                // the points and with them the length compared below.
                stream.setRealNumberPrecision(17);
                // The text holds a count of points, then a line of node id and coordinates for
                // each, then a count of triangles with three point numbers each. The numbers start
                // at 0 and mean places in the point list. The Python script depends on this
                // layout.
                stream << "points " << points.size() << '\n';
                for (int p = 0; p < points.size(); ++p)
                    stream << ids[p] << ' ' << points[p].x << ' ' << points[p].y << ' ' << points[p].z << '\n';
                stream << "triangles " << triangles.size() / 3 << '\n';
                for (int t = 0; t < triangles.size(); t += 3)
                    stream << triangles[t] << ' ' << triangles[t + 1] << ' ' << triangles[t + 2] << '\n';
                // The stream has its own buffer, which must be in the file before the script opens
                // it.
                stream.flush();
                out.close();

                QProcess python;
                python.start(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/vtk_bc_outline.py"), surface});
                QVERIFY(python.waitForFinished(120000));
                // The script answers with two words, the number of boundary edges and their total
                // length. Any other answer fails, with the script's error output as the message.
                const QStringList answer = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(' ');
                QVERIFY2(answer.size() == 2, python.readAllStandardError().constData());
                QCOMPARE(d->m_outlineIndices.size() / 2, answer[0].toInt());
                // The tolerance grows with the length, as the sums may run in a different order.
                // For a length of 4 it is 4e-9, and it never goes below 1e-9.
                QVERIFY2(std::fabs(length - answer[1].toDouble()) <= 1e-9 * qMax(1.0, length),
                         qPrintable(QStringLiteral("%1: %2 against VTK's %3").arg(bc).arg(length).arg(answer[1])));
            }
        }
    }

    // Several drawables prepared as a view does give the same arrays as one
    // after the other: the BCs of a real CGNS file, and of a single-precision
    // grid whose double arrays the serial heads build on this thread.
    void parallelPreparationMatchesSerial()
    {
        const QStringList names{"xmin", "xmax", "ymin", "ymax", "zmin", "zmax"};
        const QString path = file(QStringLiteral("parallel.cgns"));
        QVERIFY(writeMesh(path, {cubeZone(6, 0.0, names)}));
        // Each side has its own item, so the serial drawables do not lean on the grid that the
        // parallel ones have already loaded.
        const qint64 parallelItem = addCgnsItem(path), serialItem = addCgnsItem(path);
        SMeshZone cube = cubeZone(6, 0.0, names);
        QVector<DVector3D> nodes;
        for (int v = 0; v < cube.x.size(); ++v)
            nodes << DVector3D(cube.x[v], cube.y[v], cube.z[v]);
        CMemoryBCGrid single(nodes, CMemoryBCGrid::STORAGE_SINGLE);
        Polygons sides;
        // The section lists quads as four node numbers each, counted from 1 as CGNS does. The grid
        // counts from 0, hence the - 1.
        for (int q = 0; q + 3 < cube.sections[1].connectivity.size(); q += 4) {
            const QVector<int>& c = cube.sections[1].connectivity;
            sides.append({c[q] - 1, c[q + 1] - 1, c[q + 2] - 1, c[q + 3] - 1});
        }
        single.setBC(QStringLiteral("side"), sides);

        std::vector<std::unique_ptr<CTestBCDrawable>> parallel, serial;
        QVector<IDrawable*> batch;
        // Makes the same drawable twice and puts just the parallel one into the batch. The batch
        // holds bare pointers, which stay good while the vectors grow, because a vector moves the
        // unique_ptrs and not the drawables. A null grid leaves the drawable to the grid of its
        // item.
        auto add = [&](qint64 item, const QString& name, CMemoryBCGrid* grid) {
            for (auto* list : {&parallel, &serial}) {
                list->push_back(std::make_unique<CTestBCDrawable>(simulationId(), kView, item, name));
                list->back()->m_pGrid = grid;
                list->back()->setDisplayType(DISPLAY_SHADED_WIREFRAME);
            }
            batch << parallel.back().get();
        };
        for (const QString& name : names)
            add(parallelItem, name, nullptr);
        const qint64 memoryItem = plainItem();
        // Four drawables on one grid and one BC, so that they need the same double arrays at the
        // same time.
        for (int k = 0; k < 4; ++k)
            add(memoryItem, QStringLiteral("side"), &single);
        // prepareAsView() returns how many drawables were abandoned, so 0 means that every
        // concurrent part ended well.
        QCOMPARE(prepareAsView(batch), 0);
        // Three builds serve four drawables, so the double arrays are made once and shared. This
        // has to be checked before the serial loop uses the same grid.
        QCOMPARE(single.m_nBuilds, 3);
        for (size_t k = 0; k < serial.size(); ++k) {
            // The file's BCs were added first, so the first six drawables are the ones to move to
            // the other item. That must happen before they are prepared.
            if (k < size_t(names.size()))
                serial[k]->m_nItemId = serialItem;
            serial[k]->prepareArrays();
            // 36 quads of 4 vertices, 144 in all. The fixed number keeps two equally empty results
            // from passing.
            QCOMPARE(parallel[k]->m_positions.size(), 6 * 6 * 4);
            QCOMPARE(parallel[k]->m_positions, serial[k]->m_positions);
            QCOMPARE(parallel[k]->m_outlineIndices, serial[k]->m_outlineIndices);
            QCOMPARE(parallel[k]->m_triangleIndices, serial[k]->m_triangleIndices);
            // After a first preparation there are no old buffers, so nothing may be waiting for
            // disposal.
            QCOMPARE(parallel[k]->m_disposer->size(), 0);
        }
    }

    // A surface built aside on the pool, then taken by the next preparation,
    // is the one the preparation builds itself: arrays, box and picking
    // items. A build dropped by a change of geometry, or by the drawable's
    // end, is stopped and waited for.
    void asideBuildMatchesPrepared()
    {
        const QStringList names{"xmin", "xmax", "ymin", "ymax", "zmin", "zmax"};
        const QString path = file(QStringLiteral("aside.cgns"));
        QVERIFY(writeMesh(path, {cubeZone(8, 0.0, names)}));
        const qint64 item = addCgnsItem(path);
        // The count is class-wide, and 1 lets a surface as small as these be built aside. The
        // guard puts 0 back even when a check leaves the function early, so that later tests are
        // not affected.
        CUnsBCDrawable::setAsideVertexCount(1);
        auto restore = qScopeGuard([] { CUnsBCDrawable::setAsideVertexCount(0); });
        auto make = [&] {
            auto d = std::make_unique<CTestBCDrawable>(simulationId(), kView, item, QStringLiteral("xmin"));
            d->setDisplayType(DISPLAY_SHADED_WIREFRAME);
            return d;
        };
        // Gives the number of items used, as counted by the node. The list itself is not compared.
        auto items = [](CDrawable& d) {
            QVector<CGLItem*> found;
            qint64 used = 0, filled = 0;
            d.getGLNode()->appendAllItems(found, used, filled, -1, true);
            return used;
        };
        // The reference is prepared directly, with no call to prepareArraysAside(), so it builds
        // its own surface.
        const auto prepared = make();
        prepared->prepareArrays();
        const auto aside = make();
        // The first call starts the build and returns false as long as it is not finished. Later
        // calls ask again. The drawable's own arrays stay empty even once the answer is true,
        // because prepareArrays() is what takes the result over.
        QVERIFY(!aside->prepareArraysAside());
        QVERIFY(aside->m_positions.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(aside->prepareArraysAside(), 10000);
        QVERIFY(aside->m_positions.isEmpty());
        aside->prepareArrays();
        QCOMPARE(aside->m_positions.size(), 8 * 8 * 4);
        QCOMPARE(aside->m_positions, prepared->m_positions);
        QCOMPARE(aside->m_normals, prepared->m_normals);
        QCOMPARE(aside->m_vertexNodes, prepared->m_vertexNodes);
        QCOMPARE(aside->m_triangleIndices, prepared->m_triangleIndices);
        QCOMPARE(aside->m_wireframeIndices, prepared->m_wireframeIndices);
        QCOMPARE(aside->m_outlineIndices, prepared->m_outlineIndices);
        QCOMPARE(aside->getXYZMinimum(), prepared->getXYZMinimum());
        QCOMPARE(aside->getXYZMaximum(), prepared->getXYZMaximum());
        QCOMPARE(items(*aside), items(*prepared));
        // More items than the 256 vertices, so the equal numbers above can't both be zero.
        QVERIFY(items(*aside) > 8 * 8 * 4);
        QCOMPARE(aside->m_disposer->size(), 0);

        const auto dropped = make();
        QVERIFY(!dropped->prepareArraysAside());
        // The build may still be running here. Its result belongs to the old geometry and must not
        // be taken, so the preparation that follows builds anew.
        dropped->invalidateGeometry();
        dropped->prepareArrays();
        QCOMPARE(dropped->m_positions, prepared->m_positions);
        auto ended = make();
        QVERIFY(!ended->prepareArraysAside());
        // Nothing is compared after this: the destructor has to return with the build stopped,
        // without hanging or crashing.
        ended.reset();

        // Stopped amid its reads of a slow grid, by a change of geometry and
        // by the drawable's end: each waits for the build to leave the grid,
        // which goes right after.
        for (int end = 0; end < 2; ++end) {
            CMemoryBCGrid slow(kNodes, CMemoryBCGrid::STORAGE_NONE);
            // The long delay keeps the build inside the grid while it is being stopped.
            // mostInside() above zero shows that it has got there.
            slow.m_nReadDelay = 300000;
            auto d = memoryDrawable(slow, {{0, 1, 3, 2}, {1, 4, 3}}, plainItem());
            d->setDisplayType(DISPLAY_SHADED);
            QVERIFY(!d->prepareArraysAside());
            QTRY_VERIFY_WITH_TIMEOUT(slow.mostInside() > 0, 10000);
            if (end == 0) {
                d->invalidateGeometry();
                QVERIFY(d->m_positions.isEmpty());
                // Written without a lock. That holds because invalidateGeometry() has waited for
                // the build, so no other thread is reading the grid any more.
                slow.m_nReadDelay = 0;
                d->prepareArrays();
                // Four vertices of the quad and three of the triangle.
                QCOMPARE(d->m_positions.size(), 7);
            } else {
                // The grid is destroyed at the end of this pass, so a build still reading it would
                // touch freed memory.
                d.reset();
            }
        }

        // A build that threw is thrown again by the preparation that takes
        // it; the preparations after it build the surface themselves, no
        // build aside asking for paint after paint, until the geometry
        // changes.
        CMemoryBCGrid failing(kNodes, CMemoryBCGrid::STORAGE_NONE);
        failing.m_bReadThrows = true;
        auto failed = memoryDrawable(failing, {{0, 1, 3, 2}}, plainItem());
        failed->setDisplayType(DISPLAY_SHADED);
        QVERIFY(!failed->prepareArraysAside());
        // A build that failed counts as finished too. Otherwise the view would wait for it for
        // ever and the exception would never come out.
        QTRY_VERIFY_WITH_TIMEOUT(failed->prepareArraysAside(), 10000);
        QVERIFY_EXCEPTION_THROWN(failed->prepareArrays(), std::runtime_error);
        failed->abandonConcurrentPrepare();
        // True at once, though no surface is there: the drawable is ready to build it itself, and
        // no second build is started.
        QVERIFY(failed->prepareArraysAside());
        failing.m_bReadThrows = false;
        // The change of geometry clears the memory of the failure, so the next call starts a build
        // aside again and returns false.
        failed->invalidateGeometry();
        QVERIFY(!failed->prepareArraysAside());
        QTRY_VERIFY_WITH_TIMEOUT(failed->prepareArraysAside(), 10000);
        failed->prepareArrays();
        QCOMPARE(failed->m_positions.size(), 4);
    }

    // A grid without double arrays: the node loops take turns under the
    // class-wide lock.
    void gridWithoutArraysTakesTurns()
    {
        QVector<DVector3D> nodes;
        Polygons polygons;
        // Separate triangles with nodes of their own: the one for q = 1 uses nodes 3, 4 and 5.
        // That makes 6000 nodes and as many vertices to read.
        for (int q = 0; q < 2000; ++q) {
            nodes << DVector3D(q, 0, 0) << DVector3D(q, 1, 0) << DVector3D(q + 1, 1, 0);
            polygons.append({3 * q, 3 * q + 1, 3 * q + 2});
        }
        CMemoryBCGrid grid(nodes, false);
        // Slows each read, so that two loops running at once would be sure to overlap and be
        // counted.
        grid.m_nReadDelay = 50;
        grid.setBC(QStringLiteral("wall"), polygons);
        std::vector<std::unique_ptr<CTestBCDrawable>> drawables;
        QVector<IDrawable*> batch;
        const qint64 item = plainItem();
        for (int k = 0; k < 4; ++k) {
            drawables.push_back(std::make_unique<CTestBCDrawable>(simulationId(), kView, item, QStringLiteral("wall")));
            drawables.back()->m_pGrid = &grid;
            batch << drawables.back().get();
        }
        QCOMPARE(prepareAsView(batch), 0);
        // The largest number of readers seen in the grid at one time. One means that the four
        // drawables took turns.
        QCOMPARE(grid.mostInside(), 1);
        for (const auto& d : drawables)
            QCOMPARE(d->m_positions.size(), 6000);
    }

    // A concurrent part that throws leaves its drawable abandoned and empty;
    // the others finish, and the next preparation restores it.
    void thrownConcurrentPartAbandons()
    {
        const QString path = file(QStringLiteral("abandon.cgns"));
        QVERIFY(writeMesh(path, {cubeZone(2, 0.0, {"xmin", "xmax"})}));
        const qint64 item = addCgnsItem(path);
        CTestBCDrawable failing(simulationId(), kView, item, QStringLiteral("xmin"));
        CTestBCDrawable fine(simulationId(), kView, item, QStringLiteral("xmax"));
        failing.setDisplayType(DISPLAY_SHADED);
        fine.setDisplayType(DISPLAY_SHADED);
        // Prepared once before it fails, so the empty arrays below show that the old surface does
        // not survive a failed preparation.
        failing.prepareArrays();
        failing.invalidateGeometry();
        failing.m_bThrow = true;
        // One drawable abandoned. The exception stays within the batch and does not reach this
        // thread as a throw.
        QCOMPARE(prepareAsView({&failing, &fine}), 1);
        QVERIFY(failing.m_bAbandoned);
        QVERIFY(failing.m_positions.isEmpty() && failing.m_triangleIndices.isEmpty());
        QCOMPARE(failing.m_disposer->size(), 0);
        // An abandoned drawable must go on asking for preparation, or it would stay empty in the
        // view.
        QVERIFY(failing.isPrepareArrays());
        // Two by two quads of 4 vertices: the neighbour in the batch is complete in spite of the
        // failure.
        QCOMPARE(fine.m_positions.size(), 16);
        failing.m_bThrow = false;
        // The abandoned mark needs no reset by hand. A preparation that succeeds clears it and
        // fills the arrays.
        QCOMPARE(prepareAsView({&failing, &fine}), 0);
        QVERIFY(!failing.m_bAbandoned);
        QCOMPARE(failing.m_positions.size(), 16);
    }
};

// QtTest finds the private slots by name through the meta-object and feeds each test from the slot
// with the same name and _data at its end, so the two must be renamed together.
QTEST_MAIN(TestUnsBCDrawable)
#include "tst_unsbcdrawable.moc"
