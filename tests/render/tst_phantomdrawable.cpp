// Preparation of the phantom drawables without GL: index lists, display-list
// batches, border-only points, normals of degenerate cells, picking items,
// the item's placement, and the shapes' points and edits.

#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "render/cylinderdrawable.h"
#include "render/ellipsedrawable.h"
#include "render/ellipsoiddrawable.h"
#include "render/fandrawable.h"
#include "render/glline.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "render/regiondrawable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"

#include <QSet>
#include <QtTest>

#include <cfloat>
#include <cmath>

using Grid = QVector<QVector<DVector3D>>;
// QTest keeps data columns as QVariants, so the nested vector type has to be known to the
// meta-type system before normals_data() can add a Grid column.
Q_DECLARE_METATYPE(Grid)

namespace
{
// A phantom whose surfaces are given point by point.
class CGridPhantom : public CPhantomDrawable
{
public:
    // Base classes are initialised before members, so surfaces.size() is still the true surface
    // count when the base constructor takes it; the move into m_surfaces happens afterwards.
    explicit CGridPhantom(QVector<QVector<QVector<DVector3D>>> surfaces, qint64 simulationId = -7, qint64 itemId = 0)
        : CPhantomDrawable(simulationId, 1, itemId, surfaces.size()), m_surfaces(std::move(surfaces))
    {
    }
    // Both counts travel in one 64-bit value: rows in the low 32 bits, columns in the high 32. A 3
    // x 4 grid gives 3 | (4 << 32). pointCounts() expects the same packing from the ellipse.
    qint64 getSurfaceSize(qint64 s) const override { return getImax(s) | (getJmax(s) << 32); }
    qint64 getImax(qint64 s) const override { return m_surfaces[int(s)].size(); }
    qint64 getJmax(qint64 s) const override
    {
        // The column count is that of the first row, so a grid must be rectangular. A surface
        // without rows has no row 0 to ask and reports 0 columns.
        return m_surfaces[int(s)].isEmpty() ? 0 : m_surfaces[int(s)][0].size();
    }
    // Holds for empty surfaces too, so that thinAndEmptySurfaces() sends them through the
    // preparation instead of having them skipped as invalid.
    bool getIsValidSurface(qint64) const override { return true; }
    void getPoint(double* out, qint64 i, qint64 j, qint64 s) const override
    {
        // Counts the reads of each point. The key stays unique while i and j are below 100; point
        // (2, 3) of surface 0 is key 203. The map is mutable because getPoint() is const.
        ++m_reads[s * 10000 + i * 100 + j];
        // Surfaces count from 0, but i and j count from 1. Debug builds of Qt assert on an index
        // outside a vector, so a stray read stops the test here.
        const DVector3D& p = m_surfaces[int(s)][int(i - 1)][int(j - 1)];
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
    QVector<QVector<QVector<DVector3D>>> m_surfaces;
    mutable QHash<qint64, int> m_reads;
};

// A flat I x J grid in the plane z = 0, point (i, j) at (j, i, 0).
QVector<QVector<DVector3D>> flatGrid(int I, int J)
{
    // Column goes into x and row into y, both starting at 1. In a 4 x 5 grid, point (2, 3) is (3,
    // 2, 0) and is stored at index 1 * 5 + 2 = 7. No point is the origin, so a vertex that was
    // left at its default value can be told from a computed one.
    QVector<QVector<DVector3D>> rows(I);
    for (int i = 0; i < I; ++i)
        for (int j = 0; j < J; ++j)
            rows[i].append(DVector3D(j + 1, i + 1, 0));
    return rows;
}

bool near(const DVector3D& a, const DVector3D& b, double tolerance = 1e-12)
{
    // The tolerance is absolute and applies to each component by itself. A NaN makes its
    // comparison false, so a broken point never counts as near.
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

// QVERIFY2 takes its message as const char*, to which a QByteArray converts by itself.
QByteArray text(const DVector3D& v) { return v.toString(QStringLiteral(", ")).toUtf8(); }

// What a drawable offers for picking, counted by kind; positions are kept for the points only.
struct ItemCounts
{
    int points = 0, lines = 0, triangles = 0;
    QVector<DVector3D> pointPositions;
};

// Callers prepare the geometry first, because the items are made from the prepared arrays. The
// positions are copied out, so the result does not depend on the items afterwards.
ItemCounts pickingItems(CDrawable& d)
{
    QVector<CGLItem*> items;
    qint64 used = 0, filled = 0;
    d.m_glNode.appendAllItems(items, used, filled, -1, true);
    ItemCounts counts;
    // The loop is bounded by the reported count, not by the length of the vector. Items of a class
    // other than the three below are passed over.
    for (qint64 k = 0; k < used; ++k) {
        if (auto* point = dynamic_cast<CGLPoint*>(items[int(k)])) {
            ++counts.points;
            counts.pointPositions.append(DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]));
        } else if (dynamic_cast<CGLLine*>(items[int(k)])) {
            ++counts.lines;
        } else if (dynamic_cast<CGLTriangle*>(items[int(k)])) {
            ++counts.triangles;
        }
    }
    return counts;
}

// Whether a setter refreshed the drawable.
template <typename Edit>
bool refreshes(CDrawable& d, Edit edit)
{
    // The flag is raised by hand, so an edit that refreshes is seen by its clearing it, without
    // any real preparation. After a result of false the flag stays up although the arrays may
    // never have been filled; call the preparation explicitly before reading them.
    d.m_bGeometryPrepared = true;
    edit();
    return !d.m_bGeometryPrepared;
}

// The preference is global to the process, so a value set here reaches later tests until cleanup()
// puts it back to 0. The long long type is the same for value and default.
void setDetail(long long detail) { Preferences()->setParameter(QStringLiteral("Nubra.PhantomDetail"), detail, 0LL); }

// Every prepared vertex of every surface is finite.
bool allFinite(CPhantomDrawable& d, QByteArray& where)
{
    // Prepares the drawable itself, so callers only choose the display type. Normals are read at
    // the same index as vertices, which requires both arrays to have the same length on every
    // surface.
    d.prepareRawModelGeometry();
    for (int s = 0; s < d.m_vertices.size(); ++s)
        for (int k = 0; k < d.m_vertices[s].size(); ++k) {
            const DVector3D& p = d.m_vertices[s][k];
            const DVector3D& n = d.m_normals[s][k];
            // One sum stands for three checks: a NaN or an infinity in any component makes the sum
            // non-finite, and opposite infinities add up to NaN. Finite components could only
            // overflow near DBL_MAX, far above the 1e6 semi-axes used here.
            if (!std::isfinite(p.x + p.y + p.z) || !std::isfinite(n.x + n.y + n.z)) {
                where = "surface " + QByteArray::number(s) + " vertex " + QByteArray::number(k) + ": " + text(p);
                return false;
            }
        }
    // The box is tested value by value, not by a sum. A box that no point has touched can hold
    // DBL_MAX in each component, as in regionBoxes(); each is finite, but their sum would overflow
    // to infinity.
    for (double v : {d.m_boxMinimum.x, d.m_boxMinimum.y, d.m_boxMinimum.z, d.m_boxMaximum.x, d.m_boxMaximum.y,
                     d.m_boxMaximum.z})
        if (!std::isfinite(v)) {
            where = "box";
            return false;
        }
    return true;
}
} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, once per row. The tests read the drawables' members directly, since most results are
// arrays that have no getter used here.
class TestPhantomDrawable : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also after a failed one, so a row that raised the
    // detail cannot change the point counts of the next.
    void cleanup() { setDetail(0); }
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void wireframeStripOfThreeByFour()
    {
        // Indices are row by row, 0 to 11 with four to a row. The rows are walked back and forth
        // (0 to 3, 7 to 4, 8 to 11), then the columns from the last point on: 11, 7, 3, then 2, 6,
        // 10, then 9, 5, 1, then 0, 4, 8.
        const QVector<unsigned int> expected = {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 7, 3, 2, 6, 10, 9, 5, 1, 0, 4, 8};
        QCOMPARE(CPhantomDrawable::wireframeIndices(3, 4), expected);
    }

    void indexLists_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::newRow("2 x 2") << 2 << 2;
        QTest::newRow("3 x 4") << 3 << 4;
        // With an even number of rows the back-and-forth walk ends in the first column instead of
        // the last, so the column walk has to start from the other side.
        QTest::newRow("4 x 3, even rows") << 4 << 3;
        QTest::newRow("5 x 5") << 5 << 5;
        // A single row, column or point has no cells, yet its wireframe and outline lists still
        // have entries.
        QTest::newRow("one row") << 1 << 4;
        QTest::newRow("one column") << 4 << 1;
        QTest::newRow("one point") << 1 << 1;
        // The size of an ellipse cap at low detail: 37 points along the rim, 2 across.
        QTest::newRow("cap of 37 x 2") << 37 << 2;
    }

    // The strip walks only grid edges and draws each of them; the loop walks
    // the border and closes; the triangles tile the cells.
    void indexLists()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        // Splits both indices into row and column and accepts only direct neighbours. With J = 4,
        // indices 3 and 4 follow each other but are points (0, 3) and (1, 0), at distance 1 + 3 =
        // 4, so that step is no edge.
        auto edge = [J](unsigned a, unsigned b) {
            const int ra = int(a) / J, ca = int(a) % J, rb = int(b) / J, cb = int(b) % J;
            return std::abs(ra - rb) + std::abs(ca - cb) == 1;
        };
        // Ignores the direction, so an edge walked both ways counts once: 3 to 7 and 7 to 3 both
        // give 300007. Keys are unique while indices stay below 100000.
        auto key = [](unsigned a, unsigned b) { return qMin(a, b) * 100000u + qMax(a, b); };

        const QVector<unsigned int> wire = CPhantomDrawable::wireframeIndices(I, J);
        // The row walk and the column walk each visit all I * J points and share the one where
        // they join. For 3 x 4 that is 2 * 12 - 1 = 23.
        QCOMPARE(wire.size(), 2 * I * J - 1);
        QSet<unsigned> drawn;
        for (int k = 1; k < wire.size(); ++k) {
            QVERIFY2(edge(wire[k - 1], wire[k]), qPrintable(QStringLiteral("step %1").arg(k)));
            drawn.insert(key(wire[k - 1], wire[k]));
        }
        // Each step was shown to be a grid edge, so reaching the total number of edges proves that
        // none is missing. A 3 x 4 grid has 3 * 3 + 4 * 2 = 17.
        QCOMPARE(drawn.size(), I * (J - 1) + J * (I - 1));

        const QVector<unsigned int> outline = CPhantomDrawable::outlineIndices(I, J);
        // The border has 2I + 2J - 4 points and the start is repeated to close the loop: 10 + 1 =
        // 11 for 3 x 4. A single point gives 1, with first and last being the same entry.
        QCOMPARE(outline.size(), 2 * I + 2 * J - 3);
        QCOMPARE(outline.first(), 0u);
        QCOMPARE(outline.last(), 0u);
        for (int k = 0; k < outline.size(); ++k) {
            const int r = int(outline[k]) / J, c = int(outline[k]) % J;
            QVERIFY(r == 0 || r == I - 1 || c == 0 || c == J - 1);
            // Neighbouring steps are required only where the grid has at least two rows and two
            // columns; thinner grids are held to the size, the ends and the border.
            if (k > 0 && I > 1 && J > 1)
                QVERIFY(edge(outline[k - 1], outline[k]));
        }

        const QVector<unsigned int> shaded = CPhantomDrawable::shadedIndices(I, J);
        // Two triangles of three indices for each cell: 3 x 4 points make 2 * 3 cells and 36
        // indices. One row or column makes none.
        QCOMPARE(shaded.size(), 6 * qMax(I - 1, 0) * qMax(J - 1, 0));
        // Both triangles run along the diagonal from 0 to 3, which fixes how a cell is split;
        // normals() relies on that split for its degenerate cells.
        if (I == 2 && J == 2)
            QCOMPARE(shaded, (QVector<unsigned int>{1, 3, 0, 2, 3, 0}));
    }

    void emptyGridHasNoLists()
    {
        // The size formulas do not hold without points: for 0 x 2 they give -1 for the wireframe
        // and 1 for the outline. An empty grid therefore has to be a case of its own.
        QVERIFY(CPhantomDrawable::wireframeIndices(0, 2).isEmpty());
        QVERIFY(CPhantomDrawable::outlineIndices(0, 2).isEmpty());
        QVERIFY(CPhantomDrawable::shadedIndices(2, 0).isEmpty());
    }

    void stripBatches_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QVector<qint64>>("bounds");
        // Bounds are pairs of first entry and end, the end not included. Each batch starts 24
        // entries after the last but holds up to 25, so neighbours share one vertex; otherwise the
        // line from entry 24 to entry 25 would be lost at the cut.
        QTest::newRow("60 over 24") << qint64(60) << qint64(24) << QVector<qint64>{0, 25, 24, 49, 48, 60};
        // The second batch already reaches entry 47, the last one. A further batch would start at
        // 48, where nothing is left.
        QTest::newRow("48 over 24: no empty tail") << qint64(48) << qint64(24) << QVector<qint64>{0, 25, 24, 48};
        QTest::newRow("unlimited") << qint64(60) << qint64(2147483647) << QVector<qint64>{0, 60};
        QTest::newRow("nothing") << qint64(0) << qint64(24) << QVector<qint64>{};
    }

    void stripBatches()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, limit);
        QFETCH(QVector<qint64>, bounds);
        // The pairs are flattened into one list so that a single comparison covers both the number
        // of batches and their bounds.
        QVector<qint64> got;
        for (const auto& batch : CPhantomDrawable::stripBatches(n, limit))
            got << batch.first << batch.second;
        QCOMPARE(got, bounds);
    }

    // Separate lines and triangles are cut only between whole primitives.
    void primitiveBatches_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QVector<qint64>>("bounds");
        // The limit is rounded down to whole primitives, here from 25 to 24. Unlike strips,
        // batches do not overlap: each line brings both of its ends, so a shared entry would shift
        // the pairing.
        QTest::newRow("48 line entries over 25") << qint64(48) << qint64(25) << qint64(2)
                                                 << QVector<qint64>{0, 24, 24, 48};
        QTest::newRow("48 line entries over 7") << qint64(48) << qint64(7) << qint64(2)
                                                << QVector<qint64>{0, 6, 6, 12, 12, 18, 18, 24, 24, 30, 30, 36, 36,
                                                                   42, 42, 48};
        QTest::newRow("36 triangle entries over 25") << qint64(36) << qint64(25) << qint64(3)
                                                     << QVector<qint64>{0, 24, 24, 36};
        // For triangles 7 rounds down to 6, two whole triangles per batch.
        QTest::newRow("36 triangle entries over 7") << qint64(36) << qint64(7) << qint64(3)
                                                    << QVector<qint64>{0, 6, 6, 12, 12, 18, 18, 24, 24, 30, 30, 36};
        // Rounding 2 down to a multiple of 3 gives 0, and a batch of 0 entries would never
        // advance. One primitive is the least a batch takes, even though it exceeds the limit.
        QTest::newRow("limit below one triangle still takes one") << qint64(9) << qint64(2) << qint64(3)
                                                                  << QVector<qint64>{0, 3, 3, 6, 6, 9};
        QTest::newRow("unlimited") << qint64(36) << qint64(2147483647) << qint64(3) << QVector<qint64>{0, 36};
        QTest::newRow("nothing") << qint64(0) << qint64(24) << qint64(2) << QVector<qint64>{};
    }

    void primitiveBatches()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, limit);
        QFETCH(qint64, size);
        QFETCH(QVector<qint64>, bounds);
        QVector<qint64> got;
        for (const auto& batch : CPhantomDrawable::primitiveBatches(n, limit, size))
            got << batch.first << batch.second;
        QCOMPARE(got, bounds);
    }

    void startsAsWireframe()
    {
        CGridPhantom d({flatGrid(3, 3)});
        QCOMPARE(d.getDisplayType(), DISPLAY_WIREFRAME);
        QVERIFY(d.getDrawWireframe());
        QVERIFY(!d.getDrawShaded() && !d.getDrawOutlines() && !d.getDrawNodes());
        // Construction alone computes nothing; the arrays are filled when the geometry is
        // prepared.
        QVERIFY(!d.m_bGeometryPrepared);
        // Contours and vectors are refused.
        d.setDisplayType(DISPLAY_CONTOURS);
        QCOMPARE(d.getDisplayType(), DISPLAY_WIREFRAME);
    }

    // Outline mode computes and offers only the border.
    void outlineModeReadsOnlyTheBorder()
    {
        CGridPhantom d({flatGrid(4, 5)});
        d.setDisplayType(DISPLAY_OUTLINE);
        d.prepareRawModelGeometry();
        // The box reads every point once; the arrays read border points again.
        QCOMPARE(d.m_reads.value(2 * 100 + 3), 1);
        // Points (1, 3) and (2, 5) lie on the first row and the last column, so they are read once
        // for the box and once for the arrays. Point (2, 3) above is inside and needs the box
        // only.
        QCOMPARE(d.m_reads.value(1 * 100 + 3), 2);
        QCOMPARE(d.m_reads.value(2 * 100 + 5), 2);
        // The arrays keep their full size and the index of a point stays the same in each mode; an
        // inner point just keeps its default value.
        QCOMPARE(d.m_vertices[0][1 * 5 + 2], DVector3D());
        QCOMPARE(d.m_outlineMarks[0][1 * 5 + 0], 1.0f);
        QCOMPARE(d.m_outlineMarks[0][1 * 5 + 4], 1.0f);
        const ItemCounts items = pickingItems(d);
        // Fifteen points for the 14 on the border, the same count as the closed outline list with
        // its repeated start.
        QCOMPARE(items.points, 2 * 4 + 2 * 5 - 3);
        QCOMPARE(items.triangles, 0);
        QVERIFY(items.lines > 0);
        // This also catches an inner vertex that was never computed, since its (0, 0, 0) is on
        // none of the four border lines of the grid.
        for (const DVector3D& p : items.pointPositions)
            QVERIFY2(p.x == 1 || p.x == 5 || p.y == 1 || p.y == 4, text(p));

        // The change of type must cause a new preparation, because the arrays from outline mode
        // lack the inner points that the wireframe needs.
        d.setDisplayType(DISPLAY_WIREFRAME);
        d.prepareRawModelGeometry();
        QCOMPARE(d.m_vertices[0][1 * 5 + 2], DVector3D(3, 2, 0));
        QCOMPARE(d.m_outlineMarks[0][1 * 5 + 2], 0.0f);
        // All 4 * 5 points, each offered once, since no closing loop is involved.
        QCOMPARE(pickingItems(d).points, 20);
    }

    void pickingItemsPerDisplayType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("triangles");
        QTest::newRow("wireframe") << int(DISPLAY_WIREFRAME) << true << false;
        QTest::newRow("shaded") << int(DISPLAY_SHADED) << false << true;
        QTest::newRow("shaded with wireframe") << int(DISPLAY_SHADED_WIREFRAME) << true << true;
        // Nodes alone bring neither lines nor triangles; the points are there for each type in
        // this table.
        QTest::newRow("nodes") << int(DISPLAY_NODES) << false << false;
    }

    void pickingItemsPerDisplayType()
    {
        QFETCH(int, type);
        QFETCH(bool, lines);
        QFETCH(bool, triangles);
        CGridPhantom d({flatGrid(3, 3)});
        d.setDisplayType(DisplayType_e(type));
        d.prepareRawModelGeometry();
        const ItemCounts items = pickingItems(d);
        QCOMPARE(items.points, 9);
        QCOMPARE(items.lines > 0, lines);
        // A 3 x 3 grid has 2 * 2 cells with two triangles each.
        QCOMPARE(items.triangles, triangles ? 8 : 0);
        QCOMPARE(d.getXYZMinimum(), DVector3D(1, 1, 0));
        QCOMPARE(d.getXYZMaximum(), DVector3D(3, 3, 0));
    }

    void normals_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<DVector3D>("normal");
        // The corners of one unit cell. Repeating a corner in the grids below collapses one or
        // both of its triangles.
        const DVector3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), xy(1, 1, 0);
        // Point (i, j): rows i, columns j; P10 - P00 along y, P01 - P00 along x.
        QTest::newRow("plain cell") << Grid{{o, x}, {y, xy}} << DVector3D(0, 0, -1);
        // Here P10 equals P00, so triangle P10, P11, P00 has no area. The other one, P01, P11,
        // P00, still has, and all four vertices take their normal from it.
        QTest::newRow("one triangle degenerate") << Grid{{o, x}, {o, xy}} << DVector3D(0, 0, -1);
        // With no area in either triangle the normal is zero; dividing by its length would have
        // produced NaN.
        QTest::newRow("both degenerate") << Grid{{o, x}, {o, x}} << DVector3D(0, 0, 0);
    }

    void normals()
    {
        QFETCH(Grid, grid);
        QFETCH(DVector3D, normal);
        CGridPhantom d({grid});
        d.setDisplayType(DISPLAY_SHADED);
        d.prepareRawModelGeometry();
        for (const DVector3D& n : d.m_normals[0])
            QVERIFY2(near(n, normal), text(n));
    }

    // Too few points in a direction: no reads outside the points, lists
    // that fit, and the upward normal.
    void thinAndEmptySurfaces()
    {
        // Three surfaces: one without points, one with a single point and one with one row of two.
        CGridPhantom d({{}, {{DVector3D(1, 2, 3)}}, {{DVector3D(0, 0, 0), DVector3D(1, 0, 0)}}});
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        d.prepareRawModelGeometry();
        QVERIFY(d.m_vertices[0].isEmpty());
        QVERIFY(d.m_wireframeIndices[0].isEmpty() && d.m_outlineIndices[0].isEmpty() && d.m_shadedIndices[0].isEmpty());
        QCOMPARE(d.m_wireframeIndices[1].size(), 1);
        QCOMPARE(d.m_outlineIndices[1].size(), 1);
        // By the outline formula, 2 * 1 + 2 * 2 - 3 = 3 entries for the row of two points.
        QCOMPARE(d.m_outlineIndices[2].size(), 3);
        QVERIFY(d.m_shadedIndices[2].isEmpty());
        // Without a full cell there is nothing to take a normal from, so (0, 0, 1) is used. This
        // differs from a cell that exists but has no area, whose normal is zero.
        QCOMPARE(d.m_normals[1][0], DVector3D(0, 0, 1));
        QCOMPARE(d.m_normals[2][1], DVector3D(0, 0, 1));
        QCOMPARE(pickingItems(d).triangles, 0);
    }

    void noSurfacesOffersNothing()
    {
        CGridPhantom d({});
        d.prepareRawModelGeometry();
        QCOMPARE(pickingItems(d).points + pickingItems(d).lines, 0);
        // An inverted range is the starting state for collecting limits: any point would shrink
        // it. Finding it unchanged shows that nothing was added.
        double lower[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, upper[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d.getDrawLimits(lower, upper, QMatrix4x4());
        QCOMPARE(lower[0], DBL_MAX);
    }

    // The placement comes from the item's "Grid.Transform"; no item, no placement.
    void modelTransformFromItem()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(31);
        const qint64 itemId = simulation->createItem(0, 0, false, -1, -1, -1);
        DMatrix4x4 shift;
        shift.Translate(DVector3D(10, 0, 0));
        simulation->getItem(itemId, -1)->setParameter(QStringLiteral("Grid.Transform"), shift, DMatrix4x4());

        // The drawable finds its item through the simulation id and the item id, so the simulation
        // has to be registered and the item created before this point.
        CGridPhantom placed({flatGrid(2, 2)}, simulation->getId(), itemId);
        const CTransform transform = placed.getModelTransform();
        QVERIFY(!transform.m_bIdentity);
        QVERIFY(transform.m_matrix == shift);
        placed.prepareRawModelGeometry();
        // The box is already placed: the lowest grid point (1, 1, 0) moves by 10 along x.
        QCOMPARE(placed.getXYZMinimum(), DVector3D(11, 1, 0));
        QCOMPARE(placed.m_modelMatrix, shift.toQMatrix4x4());
        double lower[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, upper[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        placed.getDrawLimits(lower, upper, QMatrix4x4());
        // The matrix passed in is the identity, so the shift of 10 can only come from the item,
        // and it is applied once: 1 + 10 = 11 and 2 + 10 = 12.
        QCOMPARE(lower[0], 11.0);
        QCOMPARE(upper[0], 12.0);

        // No item has this id, which must give the identity instead of a failure.
        CGridPhantom loose({flatGrid(2, 2)}, simulation->getId(), itemId + 100);
        QVERIFY(loose.getModelTransform().m_bIdentity);
    }

    void cylinderSurfaces_data()
    {
        QTest::addColumn<QPointF>("R0");
        QTest::addColumn<QPointF>("R1");
        QTest::addColumn<QVector<bool>>("exists");
        // Each QPointF holds the inner radius in x and the outer in y, R0 for the first end and R1
        // for the second. With inner radii of 0 there is no inner wall, so surface 1 does not
        // exist.
        QTest::newRow("default solid") << QPointF(0, 0.5) << QPointF(0, 0.5) << QVector<bool>{true, false, true, true};
        QTest::newRow("tube") << QPointF(0.2, 0.5) << QPointF(0.2, 0.5) << QVector<bool>{true, true, true, true};
        // Inner and outer radius are equal at the second end, so its ring has no width and surface
        // 3 drops out, while the inner wall remains.
        QTest::newRow("closed second end") << QPointF(0.2, 0.5) << QPointF(0.5, 0.5)
                                           << QVector<bool>{true, true, true, false};
    }

    void cylinderSurfaces()
    {
        QFETCH(QPointF, R0);
        QFETCH(QPointF, R1);
        QFETCH(QVector<bool>, exists);
        CCylinderDrawable d(-7, 1, 0, R0, R1, 1.0);
        QCOMPARE(d.m_nSurfaceCount, qint64(4));
        for (int s = 0; s < 4; ++s)
            QCOMPARE(d.getIsValidSurface(s), exists[s]);
        // An index past the last surface is answered with false.
        QVERIFY(!d.getIsValidSurface(4));
        double p[3];
        d.getPoint(p, 1, 2, 0);
        // On the outer wall, j = 2 is the far end at x = 1.0, and i = 1 starts the circle on the
        // positive y axis.
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(1.0, R1.y(), 0));
        d.getPoint(p, 10, 1, 2); // first ring, inner circle
        QCOMPARE(p[0], 0.0);
        QVERIFY(std::abs(std::hypot(p[1], p[2]) - R0.x()) < 1e-15);
        d.getPoint(p, 18, 2, 3); // the circle closes
        // Point 18 is point 1 again after a full turn. Sine and cosine round at that angle, so the
        // comparison allows 1e-15.
        QVERIFY(near(DVector3D(p[0], p[1], p[2]), DVector3D(1.0, R1.y(), 0), 1e-15));
    }

    void cylinderSetters()
    {
        CCylinderDrawable d(-7, 1, 0);
        // A change of 1e-13 counts as none, so rounding in a caller does not trigger a new
        // preparation.
        QVERIFY(!refreshes(d, [&] { d.setR0(QPointF(0, 0.5 + 1e-13)); }));
        QCOMPARE(d.m_R0.y(), 0.5);
        QVERIFY(refreshes(d, [&] { d.setR0(QPointF(0.1, 0.5)); }));
        QCOMPARE(d.m_R0, QPointF(0.1, 0.5));
        // The span is 1.0 by default, so this sets the value it already has.
        QVERIFY(!refreshes(d, [&] { d.setSpan(1.0); }));
        QVERIFY(refreshes(d, [&] { d.setR1Outer(0.7); }));
    }

    void pointCounts_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("cylinder");
        QTest::addColumn<int>("ellipsoid");
        QTest::addColumn<int>("ellipse");
        // Each detail level adds the low count once more: 18, 36, 54, 72 for the cylinder, and
        // double that for the ellipsoid. The ellipse has one point extra, which keeps its count
        // odd.
        QTest::newRow("low") << 0 << 18 << 36 << 37;
        QTest::newRow("medium") << 1 << 36 << 72 << 73;
        QTest::newRow("high") << 2 << 54 << 108 << 109;
        QTest::newRow("very high") << 3 << 72 << 144 << 145;
    }

    void pointCounts()
    {
        QFETCH(int, detail);
        QFETCH(int, cylinder);
        QFETCH(int, ellipsoid);
        QFETCH(int, ellipse);
        // Set before the drawables are built, so that all three see the same detail.
        setDetail(detail);
        CCylinderDrawable c(-7, 1, 0);
        CEllipsoidDrawable e(-7, 1, 0);
        CEllipseDrawable l(-7, 1, 0);
        QCOMPARE(c.getImax(0), qint64(cylinder));
        QCOMPARE(c.getJmax(0), qint64(2));
        QCOMPARE(e.getImax(0), qint64(ellipsoid));
        QCOMPARE(e.getJmax(0), qint64(ellipsoid));
        QCOMPARE(l.getSurfaceSize(1), qint64(ellipse) | (qint64(2) << 32));
        // The ellipse's halves meet at m = (I + 1) / 2 at x = 2A.
        double p[3];
        // The odd count gives both halves a common middle point: (37 + 1) / 2 = 19 at low detail,
        // 73 at very high. It lies at 2A = 1.0, and j = 2 puts it at z = 1.0.
        l.getPoint(p, (ellipse + 1) / 2, 2, 0);
        QVERIFY(near(DVector3D(p[0], p[1], p[2]), DVector3D(1.0, 0, 1.0)));
    }

    void defaultEllipseLoop()
    {
        CEllipseDrawable d(-7, 1, 0);
        const qint64 I = d.getImax(0);
        double p[3];
        // The first and the last point coincide at the tip x = 0, which closes the loop.
        for (qint64 i : {qint64(1), I}) {
            d.getPoint(p, i, 1, 0);
            QVERIFY(near(DVector3D(p[0], p[1], p[2]), DVector3D(0, 0, 0)));
        }
        // With 37 points the halves meet at 19, so point 10 is on the side of positive y and point
        // 28 on the other.
        d.getPoint(p, 10, 1, 0);
        QVERIFY(p[1] > 0);
        d.getPoint(p, 28, 1, 0);
        QVERIFY(p[1] < 0);
        // On a cap, j = 1 is the centre of the ellipse, here (A, 0) = (0.5, 0) at z = 1.0.
        d.getPoint(p, 5, 1, 2);
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(0.5, 0, 1.0));
    }

    void ellipseFinite_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<double>("A");
        QTest::addColumn<double>("B");
        // Four details, four values of A and two of B make 32 rows, mixing very flat, very long
        // and zero-length shapes. B is never zero here.
        for (int detail = 0; detail <= 3; ++detail)
            for (double A : {0.0, 1e-6, 0.3, 1e6})
                for (double B : {1e-6, 1e6})
                    QTest::addRow("detail %d A %g B %g", detail, A, B) << detail << A << B;
    }

    // Rounding at the tips and a zero semi-axis give no NaN anywhere.
    void ellipseFinite()
    {
        QFETCH(int, detail);
        QFETCH(double, A);
        QFETCH(double, B);
        setDetail(detail);
        QByteArray where;
        CEllipsoidDrawable ellipsoid(-7, 1, 0, A, B);
        ellipsoid.setDisplayType(DISPLAY_SHADED);
        QVERIFY2(allFinite(ellipsoid, where), "ellipsoid " + where);
        CEllipseDrawable ellipse(-7, 1, 0, A, B, 1.0);
        ellipse.setDisplayType(DISPLAY_SHADED);
        QVERIFY2(allFinite(ellipse, where), "ellipse " + where);
    }

    void ellipsoidShape()
    {
        CEllipsoidDrawable d(-7, 1, 0);
        d.prepareRawModelGeometry();
        // From the defaults, x runs from 0 to 2A = 1.0 and the radius is B = 0.25. The tolerance
        // is wide because the sampled rings need not hit the widest place exactly.
        QVERIFY(near(d.getXYZMinimum(), DVector3D(0, -0.25, -0.25), 1e-2));
        QVERIFY(near(d.getXYZMaximum(), DVector3D(1.0, 0.25, 0.25), 1e-2));
        QVERIFY(!refreshes(d, [&] { d.setA(0.5); }));
        QVERIFY(refreshes(d, [&] { d.setB(0.3); }));
    }

    void defaultFan()
    {
        CFanDrawable d(-7, 1, 0);
        // Two caps and one side face for each of the three corners.
        QCOMPARE(d.m_nSurfaceCount, qint64(5));
        QCOMPARE(d.m_normal, DVector3D(0, 0, 1));
        double p[3];
        d.getPoint(p, 3, 2, 1); // top cap, third corner
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(1, 0, 1));
        d.getPoint(p, 2, 1, 4); // third side face ends at the first corner
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(0, 0, 0));
        d.getPoint(p, 1, 1, 4);
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(1, 0, 0));
        // Surface 5 is one past the last. p still holds (1, 0, 0) from the call before, so the
        // zeros show that the point is written and not left as it was.
        d.getPoint(p, 1, 1, 5);
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(0, 0, 0));
    }

    void fanEdits()
    {
        CFanDrawable d(-7, 1, 0);
        const QVector<DVector3D> square = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 1, 0), DVector3D(0, 1, 0)};
        QVERIFY(refreshes(d, [&] { d.setPointList(square); }));
        // Four corners give 4 + 2 surfaces, and the arrays are resized by the edit itself, before
        // any preparation.
        QCOMPARE(d.m_nSurfaceCount, qint64(6));
        QCOMPARE(d.m_vertices.size(), 6);
        // The first two edges run along x and then y, whose cross product is +z; the fan takes the
        // opposite direction.
        QCOMPARE(d.m_normal, DVector3D(0, 0, -1));
        double p[3];
        d.getPoint(p, 3, 2, 1);
        // The top cap is offset along the normal, so it lies at z = -1 here: corner (1, 1, 0)
        // becomes (1, 1, -1).
        QCOMPARE(DVector3D(p[0], p[1], p[2]), DVector3D(1, 1, -1));

        QVERIFY(!refreshes(d, [&] { d.setPointList(square); }));
        // The list has indices 0 to 3, so removing point 5 is ignored and nothing is refreshed.
        QVERIFY(!refreshes(d, [&] { d.removePoint(5); }));
        QVERIFY(!refreshes(d, [&] { d.setPoint(1, AXIS_X, 1.0); }));
        QVERIFY(refreshes(d, [&] { d.swapPoint(0, 3); }));
        QCOMPARE(d.m_nSurfaceCount, qint64(6));
        // First three now (0, 1, 0), (1, 0, 0), (1, 1, 0): still clockwise from +z.
        QCOMPARE(d.m_normal, DVector3D(0, 0, -1));
        // The first three corners are now (1, 1, 0), (1, 0, 0), (0, 1, 0). They turn the other
        // way, so the normal flips.
        QVERIFY(refreshes(d, [&] { d.swapPoint(0, 2); }));
        QCOMPARE(d.m_normal, DVector3D(0, 0, 1));

        // Two points span no plane. The normal is then a unit vector at right angles to the
        // segment, and the third point added below replaces it by a true plane normal.
        CFanDrawable two(-7, 1, 0, {DVector3D(0, 0, 0), DVector3D(0, 1, 0)}, 2.0);
        QCOMPARE(two.m_normal, DVector3D(1, 0, 0));
        QCOMPARE(two.m_nSurfaceCount, qint64(4));
        QVERIFY(refreshes(two, [&] { two.addPoint(DVector3D(1, 0, 0)); }));
        QCOMPARE(two.m_normal, DVector3D(0, 0, 1));
        QCOMPARE(two.m_nSurfaceCount, qint64(5));
    }

    // Fans of 0, 1 and 2 points read inside their points and stay finite.
    void smallFans_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }

    void smallFans()
    {
        QFETCH(int, points);
        QVector<DVector3D> list;
        for (int k = 0; k < points; ++k)
            list.append(DVector3D(k, 2 * k, 0));
        CFanDrawable d(-7, 1, 0, list, 1.0);
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        QByteArray where;
        QVERIFY2(allFinite(d, where), where);
        // The two caps count even without any points, so an empty fan still has two surfaces.
        QCOMPARE(d.m_nSurfaceCount, qint64(points + 2));
        // A cap has one row per corner with two columns, centre and rim. Its cells number corners
        // - 1, so triangles need at least two corners.
        QVERIFY(d.m_vertices[0].size() == 2 * points);
        for (int s = 0; s < 2; ++s)
            QVERIFY(d.m_shadedIndices[s].isEmpty() || points >= 2);
    }
    void regionBoxes_data()
    {
        // Marks a coordinate as open. Such a side is drawn at -1000 or 1000 but does not count for
        // the box.
        const double U = CRegionDrawable::Unset;
        QTest::addColumn<DVector3D>("start");
        QTest::addColumn<DVector3D>("end");
        QTest::addColumn<DVector3D>("low");   // drawn faces
        QTest::addColumn<DVector3D>("high");
        QTest::addColumn<DVector3D>("boxLow");
        QTest::addColumn<DVector3D>("boxHigh");
        // x low and high of getDrawLimits, which leaves out vertices on an open
        // side (a coordinate of magnitude 1000); empty: no vertex counted.
        QTest::addColumn<QVector<double>>("limits");
        QTest::newRow("plain") << DVector3D(0, 0, 0) << DVector3D(1, 2, 3) << DVector3D(0, 0, 0) << DVector3D(1, 2, 3)
                               << DVector3D(0, 0, 0) << DVector3D(1, 2, 3) << QVector<double>{0, 1};
        // The corners may come in any order; each axis is sorted by itself.
        QTest::newRow("x reversed") << DVector3D(1, 0, 0) << DVector3D(0, 1, 1) << DVector3D(0, 0, 0)
                                    << DVector3D(1, 1, 1) << DVector3D(0, 0, 0) << DVector3D(1, 1, 1)
                                    << QVector<double>{0, 1};
        // The open low side is drawn at -1000, while the box sees only the end value, so both its
        // x limits are 5.
        QTest::newRow("start x unset") << DVector3D(U, 0, 0) << DVector3D(5, 1, 1) << DVector3D(-1000, 0, 0)
                                       << DVector3D(5, 1, 1) << DVector3D(5, 0, 0) << DVector3D(5, 1, 1)
                                       << QVector<double>{5, 5};
        // With no set value on x, the box keeps its inverted start on that axis alone; y and z are
        // as usual.
        QTest::newRow("x unset on both sides") << DVector3D(U, 0, 0) << DVector3D(U, 1, 1) << DVector3D(-1000, 0, 0)
                                               << DVector3D(1000, 1, 1) << DVector3D(DBL_MAX, 0, 0)
                                               << DVector3D(-DBL_MAX, 1, 1) << QVector<double>{};
        QTest::newRow("open everywhere") << DVector3D(U, U, U) << DVector3D(U, U, U) << DVector3D(-1000, -1000, -1000)
                                         << DVector3D(1000, 1000, 1000) << DVector3D(DBL_MAX, DBL_MAX, DBL_MAX)
                                         << DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX) << QVector<double>{};
        // A coordinate set to -1000 on purpose belongs to the box, which goes by whether a value
        // was set. getDrawLimits goes by the coordinate and leaves those vertices out, so only x =
        // 1 remains.
        QTest::newRow("set at -1000") << DVector3D(-1000, 0, 0) << DVector3D(1, 1, 1) << DVector3D(-1000, 0, 0)
                                      << DVector3D(1, 1, 1) << DVector3D(-1000, 0, 0) << DVector3D(1, 1, 1)
                                      << QVector<double>{1, 1};
    }

    void regionBoxes()
    {
        QFETCH(DVector3D, start);
        QFETCH(DVector3D, end);
        QFETCH(DVector3D, low);
        QFETCH(DVector3D, high);
        QFETCH(DVector3D, boxLow);
        QFETCH(DVector3D, boxHigh);
        QFETCH(QVector<double>, limits);
        CRegionDrawable d(-7, 1, 0, start, end);
        QCOMPARE(d.getDisplayType(), DISPLAY_OUTLINE);
        d.prepareArrays();
        // The arrays are flat, not split by surface: 6 faces of 4 vertices, 6 * 4 lines of two
        // entries, and 6 * 2 triangles of three. Corners are not shared, because each face needs
        // its own normal.
        QCOMPARE(d.m_vertices.size(), 24);
        QCOMPARE(d.m_wireframeIndices.size(), 48);
        QCOMPARE(d.m_shadedIndices.size(), 36);
        DVector3D mn(DBL_MAX, DBL_MAX, DBL_MAX), mx(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        // Vertices 0 to 7 belong to the two faces across x, 8 to 15 to those across y and 16 to 23
        // to those across z, so k / 8 is the axis. Both faces of a pair have the positive
        // direction as normal.
        for (int k = 0; k < 24; ++k)
            for (int a = 0; a < 3; ++a) {
                mn[a] = qMin(mn[a], d.m_vertices[k][a]);
                mx[a] = qMax(mx[a], d.m_vertices[k][a]);
                // Each vertex lies on its face's plane with the face's axis as normal.
                QCOMPARE(d.m_normals[k][a], a == k / 8 ? 1.0 : 0.0);
            }
        QVERIFY2(mn == low && mx == high, text(mn) + " / " + text(mx));
        QVERIFY2(d.getXYZMinimum() == boxLow && d.getXYZMaximum() == boxHigh, text(d.getXYZMinimum()));
        double lower[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, upper[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d.getDrawLimits(lower, upper, QMatrix4x4());
        // When x is open on both sides, each vertex has an x of magnitude 1000 and is left out, so
        // the inverted start value survives.
        if (limits.isEmpty()) {
            QCOMPARE(lower[0], DBL_MAX);
        } else {
            QCOMPARE(lower[0], limits[0]);
            QCOMPARE(upper[0], limits[1]);
        }
        // Outline mode offers the corners and the edges.
        const ItemCounts items = pickingItems(d);
        // Each of the 8 corners is offered once by each of its three faces, and each of the 12
        // edges by both of its faces.
        QCOMPARE(items.points, 24);
        QCOMPARE(items.lines, 24);
        QCOMPARE(items.triangles, 0);

        // The same two points count as no change, also when they are reversed or have open sides.
        QVERIFY(!refreshes(d, [&] { d.setStartEndPoint(start, end); }));
        QVERIFY(refreshes(d, [&] { d.setStartEndPoint(start, end + DVector3D(1, 0, 0)); }));
    }
};

// Supplies main(). The moc output has to be included after it because the Q_OBJECT class is
// defined in a .cpp file and not in a header.
QTEST_MAIN(TestPhantomDrawable)
#include "tst_phantomdrawable.moc"
