// Block surface drawable without drawing: index lists, cell-centred points,
// arrow arrays on both paths, value extremes, threshold channels, contour
// segments, draw limits with holes, picking items and probe texts, all
// prepared from real Plot3D blocks registered with the grid and solution
// registries.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/glnode.h"
#include "render/glpoint.h"
#include "render/surfacedrawable.h"
#include "simulation/simulationmanager.h"
#include "support/surfacescene.h"
#include "variables/variablemanager.h"

#include <QtTest>

#include <cfloat>
#include <memory>

namespace tst_surfacedrawable {

using namespace surfacescene;

namespace
{
using Indices = QVector<unsigned int>;
using Segments = QVector<QPair<DVector3D, DVector3D>>;

// Node (i, j, k) of a flat block at (i − 1, j − 1, k − 1).
DVector3D flat(qint64 i, qint64 j, qint64 k) { return DVector3D(double(i - 1), double(j - 1), double(k - 1)); }

QString text(const DVector3D& v) { return QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z); }
} // namespace


class TestSurfaceDrawable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;
    bool m_savedLists = true;

    std::unique_ptr<CSurfaceDrawable> patch(qint64 item, const IVector3D& dim, DisplayType_e type)
    {
        auto d = std::make_unique<CSurfaceDrawable>(m_scene->simulationId(), CSurfaceScene::kView, item, DIRECTION_K,
                                                    IVector3D(1, 1, 1), IVector3D(1, 1, 1), dim);
        d->setDisplayType(type);
        return d;
    }

    // The segments of one level, in emission order.
    static Segments segmentsAt(const CSurfaceDrawable& d, double level)
    {
        Segments out;
        for (int m = 0; m + 1 < d.m_positions.size(); m += 2)
            if (d.m_values[m] == float(level))
                out.append(qMakePair(d.m_positions[m], d.m_positions[m + 1]));
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
        m_savedLists = Preferences()->m_bUseDisplayLists;
    }

    void cleanup() { Preferences()->m_bUseDisplayLists = m_savedLists; }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_scene->simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    void indexLists_data()
    {
        QTest::addColumn<IVector3D>("dim");
        QTest::addColumn<Indices>("triangles");
        QTest::addColumn<Indices>("wireframe");
        QTest::addColumn<Indices>("outline");
        QTest::newRow("1 x 4 patch: no triangles, both strips along the row and back")
            << IVector3D(1, 4, 1) << Indices{} << Indices{0, 1, 2, 3, 2, 1, 0} << Indices{0, 1, 2, 3, 2, 1, 0};
        QTest::newRow("2 x 2 patch") << IVector3D(2, 2, 1) << Indices{1, 3, 0, 2, 3, 0}
                                     << Indices{0, 1, 3, 2, 0, 1, 3} << Indices{0, 1, 3, 2, 0};
        QTest::newRow("3 x 2 patch: rows, then the columns from where the rows end")
            << IVector3D(3, 2, 1) << Indices{1, 3, 0, 2, 3, 0, 3, 5, 2, 4, 5, 2}
            << Indices{0, 1, 3, 2, 4, 5, 3, 1, 0, 2, 4} << Indices{0, 1, 3, 5, 4, 2, 0};
    }

    void indexLists()
    {
        QFETCH(IVector3D, dim);
        QFETCH(Indices, triangles);
        QFETCH(Indices, wireframe);
        QFETCH(Indices, outline);
        const qint64 item = m_scene->addBlock(dim, flat);
        auto d = patch(item, dim, DISPLAY_SHADED);
        QVERIFY(d->isPrepareArrays());
        d->prepareArrays();
        QCOMPARE(d->m_triangleIndices, triangles);
        QCOMPARE(d->m_wireframeIndices, wireframe);
        QCOMPARE(int(d->m_wireframeIndices.size()), int(2 * dim.x * dim.y - 1));
        QCOMPARE(d->m_outlineIndices, outline);
        QCOMPARE(d->m_positions.size(), int(dim.x * dim.y));
        for (int v = 0; v < d->m_positions.size(); ++v) {
            // Vertex (i − 1) × nJ + (j − 1), j fastest.
            const qint64 i = v / dim.y + 1, j = v % dim.y + 1;
            QCOMPARE(d->m_positions[v], flat(i, j, 1));
            QCOMPARE(d->m_vertexIJ[v], DVector3D(double(i), double(j), 0));
            // A flat patch faces +z; a patch without cells gets +z too.
            QCOMPARE(d->m_normals[v], DVector3D(0, 0, 1));
        }
    }

    // Outline display reads only the border ring; the interior holds copies
    // of vertex 0, so the draw limits never see stale or zero points.
    void outlineInteriorHoldsVertexZero()
    {
        const IVector3D dim(4, 4, 1);
        const qint64 item = m_scene->addBlock(dim, [](qint64 i, qint64 j, qint64) {
            return DVector3D(double(i) + 10, double(j) + 20, 5);
        });
        auto d = patch(item, dim, DISPLAY_OUTLINE);
        d->prepareArrays();
        QCOMPARE(d->m_outlineIndices.size(), 2 * (4 + 4) - 3);
        for (int v : {5, 6, 9, 10})
            QCOMPARE(d->m_positions[v], d->m_positions[0]);
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d->getDrawLimits(low, high, QMatrix4x4());
        QCOMPARE(low[0], 11.0);
        QCOMPARE(high[1], 24.0);
        QCOMPARE(low[2], 5.0);
    }

    void cellCentredDisplay()
    {
        const IVector3D dim(5, 4, 2);
        const qint64 item = m_scene->addBlock(dim, flat);
        QVERIFY(m_scene->addCellGrid(item, [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i) - 0.5, double(j) - 0.5, double(k) - 0.5);
        }));
        auto d = patch(item, dim, DISPLAY_WIREFRAME);
        d->setDisplayOnNodes(false);
        d->prepareArrays();
        QVERIFY(d->m_bDisplayGridIsCellGrid);
        QCOMPARE(d->m_positions.size(), 4 * 3);
        QCOMPARE(d->m_wireframeIndices.size(), 2 * 4 * 3 - 1);
        QCOMPARE(d->m_positions[3 * 1 + 2], DVector3D(1.5, 2.5, 0.5));
    }

    // One entry per arrow with display lists, five (one per corner) without.
    void vectorArrays_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::addColumn<int>("copies");
        QTest::newRow("display lists") << true << 1;
        QTest::newRow("raw models") << false << 5;
    }

    void vectorArrays()
    {
        QFETCH(bool, displayLists);
        QFETCH(int, copies);
        Preferences()->m_bUseDisplayLists = displayLists;
        const IVector3D dim(3, 2, 1);
        const qint64 item = m_scene->addBlock(dim, flat);
        const qint64 u = m_scene->addVariable(QStringLiteral("u")), v = m_scene->addVariable(QStringLiteral("v")),
                     w = m_scene->addVariable(QStringLiteral("w"));
        QVERIFY(m_scene->addField(item, u, [](qint64 i, qint64, qint64) { return double(i); }));
        QVERIFY(m_scene->addField(item, v, [](qint64, qint64 j, qint64) { return double(10 * j); }));
        QVERIFY(m_scene->addField(item, w, [](qint64, qint64, qint64) { return -1.0; }));
        const qint64 velocity = m_scene->addVector(QStringLiteral("velocity"), u, v, w);
        auto d = patch(item, dim, DISPLAY_WIREFRAME);
        d->setVectorVariable(velocity);
        d->setDisplayType(DISPLAY_VECTORS);
        QCOMPARE(d->getDisplayType(), DISPLAY_VECTORS);
        d->prepareArrays();
        QCOMPARE(d->m_nVectorVertexCount, qint64(copies));
        for (int size : {d->m_positions.size(), d->m_values.size(), d->m_thresholdValues.size(),
                         d->m_vectors.size(), d->m_vertexIJ.size(), d->m_normals.size()})
            QCOMPARE(size, 6 * copies);
        QCOMPARE(d->m_wireframeIndices.size(), 84);
        const Indices glyph{0, 1, 1, 2, 1, 3, 1, 4, 2, 3, 3, 4, 4, 2};
        QCOMPARE(d->m_wireframeIndices.mid(0, 14), glyph);
        Indices second;
        for (unsigned int t : glyph)
            second << t + 5;
        QCOMPARE(d->m_wireframeIndices.mid(14, 14), second);
        for (int a = 0; a < 6; ++a) {
            const qint64 i = a / 2 + 1, j = a % 2 + 1;
            for (int c = 0; c < copies; ++c) {
                const int e = a * copies + c;
                QCOMPARE(d->m_positions[e], flat(i, j, 1));
                QCOMPARE(d->m_vertexIJ[e], DVector3D(double(i - 1), double(j - 1), double(c)));
                QCOMPARE(d->m_vectors[e], DVector3D(double(i), double(10 * j), -1));
            }
        }

        // Another vector variable without any solution: the arrows lose
        // their length instead of keeping the old vectors.
        const qint64 missing = m_scene->addVariable(QStringLiteral("no field"));
        d->setVectorVariable(missing);
        QVERIFY(d->isPrepareArrays());
        d->prepareArrays();
        QCOMPARE(d->m_vectors.size(), 6 * copies);
        for (const DVector3D& vector : qAsConst(d->m_vectors))
            QCOMPARE(vector, DVector3D(0, 0, 0));
    }

    // Equal minima: the first in walk order (lower i, then lower j) wins;
    // threshold channels of a disabled threshold hold the colormap's top.
    void extremesAndThresholdChannels()
    {
        const IVector3D dim(3, 3, 1);
        const qint64 item = m_scene->addBlock(dim, flat);
        const qint64 p = m_scene->addVariable(QStringLiteral("p"));
        QVERIFY(m_scene->addField(item, p, [](qint64 i, qint64 j, qint64) {
            return (i == 2 && j == 3) || (i == 3 && j == 1) ? -4.0 : double(i * j);
        }));
        auto d = patch(item, dim, DISPLAY_SHADED);
        d->setScalarVariable(p);
        d->setGeometricColor(false);
        d->setBindColormapToLocalRange(false);
        d->setColormapRange(QPointF(0, 7));
        d->prepareArrays();
        double value = 0;
        QCOMPARE(d->getMinimum(value), flat(2, 3, 1));
        QCOMPARE(value, -4.0);
        QCOMPARE(d->getMaximum(value), flat(3, 3, 1));
        QCOMPARE(value, 9.0);
        QCOMPARE(d->m_colormap.m_localRange, QPointF(-4, 9));
        QCOMPARE(d->m_values[5], -4.0f);
        for (const DVector3D& channels : qAsConst(d->m_thresholdValues))
            QCOMPARE(channels, DVector3D(7, 7, 1));
    }

    void contours_data()
    {
        QTest::addColumn<QVector<double>>("corners");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("level");
        QTest::addColumn<Segments>("expected");
        const DVector3D e0(0.5, 0, 0), e1(1, 0.5, 0), e2(0.5, 1, 0), e3(0, 0.5, 0);
        QTest::newRow("values 0, 0, 1, 1 at 0.5: from the middle of edge 1 to that of edge 3")
            << QVector<double>{0, 0, 1, 1} << qint64(2) << 0.5 << Segments{{e1, e3}};
        QTest::newRow("saddle 1, 0, 1, 0 at 0.5: the closed diamond")
            << QVector<double>{1, 0, 1, 0} << qint64(2) << 0.5 << Segments{{e0, e1}, {e1, e2}, {e2, e3}, {e3, e0}};
        QTest::newRow("values 0, 1, 1, 1 at 0: a zero-length segment on corner 0")
            << QVector<double>{0, 1, 1, 1} << qint64(4) << 0.0
            << Segments{{DVector3D(0, 0, 0), DVector3D(0, 0, 0)}};
        QTest::newRow("levels 0 to 1 by 0.25: level 0.25 a quarter along i")
            << QVector<double>{0, 1, 1, 0} << qint64(4) << 0.25
            << Segments{{DVector3D(0.25, 0, 0), DVector3D(0.25, 1, 0)}};
        QTest::newRow("every corner at the level: nothing")
            << QVector<double>{0.5, 0.5, 0.5, 0.5} << qint64(2) << 0.5 << Segments{};
    }

    void contours()
    {
        QFETCH(QVector<double>, corners);
        QFETCH(qint64, count);
        QFETCH(double, level);
        QFETCH(Segments, expected);
        const IVector3D dim(2, 2, 1);
        const qint64 item = m_scene->addBlock(dim, flat);
        const qint64 s = m_scene->addVariable(QStringLiteral("s"));
        // Corners 0 … 3 go round the cell: (1, 1), (2, 1), (2, 2), (1, 2).
        QVERIFY(m_scene->addField(item, s, [corners](qint64 i, qint64 j, qint64) {
            const int c = j == 1 ? int(i - 1) : int(4 - i);
            return corners[c];
        }));
        auto d = patch(item, dim, DISPLAY_SHADED);
        d->setScalarVariable(s);
        d->setColormapRange(QPointF(0, 1));
        d->setBindColormapToLocalRange(true);
        d->setContourCount(count);
        d->setDisplayType(DISPLAY_CONTOURS);
        QCOMPARE(d->getDisplayType(), DISPLAY_CONTOURS);
        d->prepareArrays();
        QVERIFY(!d->m_colormap.m_bBindToLocalRange);
        const Segments got = segmentsAt(*d, level);
        QCOMPARE(got.size(), expected.size());
        for (int m = 0; m < got.size(); ++m) {
            QVERIFY2(got[m].first == expected[m].first, qPrintable(text(got[m].first)));
            QVERIFY2(got[m].second == expected[m].second, qPrintable(text(got[m].second)));
        }
        // Every value is one of the n + 1 levels.
        for (float value : qAsConst(d->m_values))
            QVERIFY(std::fabs(double(value) * double(count) - std::round(double(value) * double(count))) < 1e-6);
        QCOMPARE(d->m_normals.size(), d->m_positions.size());
        QCOMPARE(d->m_outlineFlags.size(), d->m_positions.size());
        // Probing a contour point gives its level and leaves the index alone.
        const double at[3] = {0, 0, 0};
        const qint64 levelId[3] = {3, 0, 0};
        CGLPoint point(d->m_nDrawableId, at, levelId, 0.75, false);
        DVector3D position;
        IVector3D ijk(7, 7, 7);
        QString name, probe;
        double value = 0;
        d->getGLIdPoint(&point, position, ijk, name, value, probe);
        QCOMPARE(value, 0.75);
        QCOMPARE(ijk, IVector3D(7, 7, 7));
        QCOMPARE(name, QStringLiteral("s"));
    }

    // A corner whose hole value is not 1 removes the segments of the four
    // cells around it, whether or not holes are shown.
    void contourHoleCorner_data()
    {
        QTest::addColumn<bool>("showHoles");
        QTest::newRow("holes shown") << true;
        QTest::newRow("holes not shown") << false;
    }

    void contourHoleCorner()
    {
        QFETCH(bool, showHoles);
        const IVector3D dim(4, 4, 1);
        auto count = [&](bool withHole) {
            CSurfaceScene scene(m_dir.path());
            const qint64 block = scene.addBlock(dim, flat);
            const qint64 field = scene.addVariable(QStringLiteral("x"));
            scene.addField(block, field, [](qint64 i, qint64 j, qint64) { return double(i + j) / 8.0; });
            if (withHole) {
                const qint64 hole = scene.addVariable(QStringLiteral("iblank"), POSITION_NODES, true);
                scene.addField(block, hole, [](qint64 i, qint64 j, qint64) { return i == 2 && j == 2 ? 0.0 : 1.0; });
            }
            CSurfaceDrawable d(scene.simulationId(), CSurfaceScene::kView, block, DIRECTION_K, IVector3D(1, 1, 1),
                               IVector3D(1, 1, 1), dim);
            d.setShowHoles(showHoles);
            d.setScalarVariable(field);
            d.setColormapRange(QPointF(0, 1));
            d.setContourCount(16);
            d.setDisplayType(DISPLAY_CONTOURS);
            d.prepareArrays();
            for (const DVector3D& p : qAsConst(d.m_positions))
                if (withHole && p.x < 2 && p.y < 2)
                    return -1;
            return d.m_positions.size();
        };
        const int whole = count(false), holed = count(true);
        QVERIFY(holed > 0);
        QVERIFY(whole > holed);
    }

    // Holes leave the bounding box whatever their value; the draw limits
    // skip only exact zeros.
    void limitsWithHoles_data()
    {
        QTest::addColumn<double>("holeValue");
        QTest::addColumn<double>("boxTop");
        QTest::addColumn<double>("limitTop");
        QTest::newRow("visible (1)") << 1.0 << 100.0 << 100.0;
        QTest::newRow("hole value 0") << 0.0 << 0.0 << 0.0;
        QTest::newRow("hole value 2") << 2.0 << 0.0 << 100.0;
    }

    void limitsWithHoles()
    {
        QFETCH(double, holeValue);
        QFETCH(double, boxTop);
        QFETCH(double, limitTop);
        CSurfaceScene scene(m_dir.path());
        const IVector3D dim(3, 3, 1);
        const qint64 item = scene.addBlock(dim, [](qint64 i, qint64 j, qint64) {
            return DVector3D(double(i), double(j), i == 3 && j == 3 ? 100.0 : 0.0);
        });
        const qint64 hole = scene.addVariable(QStringLiteral("iblank"), POSITION_NODES, true);
        QVERIFY(scene.addField(item, hole, [holeValue](qint64 i, qint64 j, qint64) {
            return i == 3 && j == 3 ? holeValue : 1.0;
        }));
        CSurfaceDrawable d(scene.simulationId(), CSurfaceScene::kView, item, DIRECTION_K, IVector3D(1, 1, 1),
                           IVector3D(1, 1, 1), dim);
        d.setDisplayType(DISPLAY_WIREFRAME);
        d.prepareArrays();
        QCOMPARE(d.getXYZMaximum().z, boxTop);
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d.getDrawLimits(low, high, QMatrix4x4());
        QCOMPARE(high[2], limitTop);
        QCOMPARE(low[0], 1.0);
    }

    // The picking tree holds the items of the display last prepared, each
    // once however often a pick asks for it, those at a hole flagged. A 3 x 3
    // patch with its corner (3, 3) a hole; every row first prepares and picks
    // a shaded wireframe, then prepares its own display.
    void pickItemsOfPreparedDisplay_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<QVector<int>>("counts");  // points, segments, triangles
        QTest::addColumn<QVector<int>>("flagged"); // the same, at the hole
        QTest::newRow("shaded: nodes and two triangles a cell")
            << int(DISPLAY_SHADED) << QVector<int>{9, 0, 8} << QVector<int>{1, 0, 2};
        QTest::newRow("wireframe: nodes and the strip's 16 segments")
            << int(DISPLAY_WIREFRAME) << QVector<int>{9, 16, 0} << QVector<int>{1, 2, 0};
        QTest::newRow("outline: the closed ring's 9 entries and 8 segments")
            << int(DISPLAY_OUTLINE) << QVector<int>{9, 8, 0} << QVector<int>{1, 2, 0};
    }

    void pickItemsOfPreparedDisplay()
    {
        QFETCH(int, display);
        QFETCH(QVector<int>, counts);
        QFETCH(QVector<int>, flagged);
        CSurfaceScene scene(m_dir.path());
        const IVector3D dim(3, 3, 1);
        const qint64 item = scene.addBlock(dim, flat);
        const qint64 hole = scene.addVariable(QStringLiteral("iblank"), POSITION_NODES, true);
        QVERIFY(scene.addField(item, hole, [](qint64 i, qint64 j, qint64) { return i == 3 && j == 3 ? 0.0 : 1.0; }));
        CSurfaceDrawable d(scene.simulationId(), CSurfaceScene::kView, item, DIRECTION_K, IVector3D(1, 1, 1),
                           IVector3D(1, 1, 1), dim);
        auto tally = [&d](QVector<int>& all, QVector<int>& atHole) {
            QVector<CGLItem*> items;
            qint64 used = 0, filled = 0;
            d.getGLNode()->appendAllItems(items, used, filled, -1, true);
            all = atHole = QVector<int>(3, 0);
            for (qint64 k = 0; k < used; ++k) {
                const CGLItem* it = items[int(k)];
                const int kind = it->m_iKind == CGLItem::KIND_POINT ? 0 : it->m_iKind == CGLItem::KIND_SEGMENT ? 1 : 2;
                ++all[kind];
                if (it->m_bFlag)
                    ++atHole[kind];
            }
        };
        QVector<int> all, atHole;
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        d.prepareArrays();
        tally(all, atHole);
        QCOMPARE(all, (QVector<int>{9, 16, 8}));

        d.setDisplayType(DisplayType_e(display));
        d.prepareArrays();
        for (int pick = 0; pick < 2; ++pick) {
            tally(all, atHole);
            QCOMPARE(all, counts);
            QCOMPARE(atHole, flagged);
        }
    }

    // A variable of item ids: −3.7 names the item with id 3, or none.
    void probeItemIds_data()
    {
        QTest::addColumn<bool>("itemExists");
        QTest::newRow("item 3 exists") << true;
        QTest::newRow("no item 3") << false;
    }

    void probeItemIds()
    {
        QFETCH(bool, itemExists);
        CSurfaceScene scene(m_dir.path());
        const IVector3D dim(2, 2, 1);
        qint64 item = -1;
        // Blocks until one has id 3 (ids count from the document's start).
        for (int n = 0; n < 5 && item != 3; ++n)
            item = scene.addBlock(dim, flat);
        QCOMPARE(item, qint64(3));
        scene.simulation()->getItem(item, -1)->setName(QStringLiteral("Wing"), 0);
        const qint64 ids = scene.addVariable(QStringLiteral("zone"));
        VariableManager()->getVariable(ids)->setIsItemId(true);
        const double value = itemExists ? -3.7 : -13.7;
        QVERIFY(scene.addField(item, ids, [value](qint64, qint64, qint64) { return value; }));
        CSurfaceDrawable d(scene.simulationId(), CSurfaceScene::kView, item, DIRECTION_K, IVector3D(1, 1, 1),
                           IVector3D(1, 1, 1), dim);
        d.setScalarVariable(ids);
        d.setGeometricColor(false);
        d.prepareArrays();
        const qint64 pickId[3] = {2, 1, 0};
        const double at[3] = {1, 0, 0};
        CGLPoint point(d.m_nDrawableId, at, pickId, 999999, false);
        DVector3D position;
        IVector3D ijk;
        QString name, probe;
        double got = 0;
        d.getGLIdPoint(&point, position, ijk, name, got, probe);
        QCOMPARE(ijk, IVector3D(2, 1, 1));
        QCOMPARE(position, DVector3D(1, 0, 0));
        QCOMPARE(name, QStringLiteral("zone"));
        QCOMPARE(got, value);
        QCOMPARE(probe, itemExists ? QStringLiteral(": Wing [-3.7]") : QStringLiteral(": None"));
    }

    // Range setters refuse values outside the item and crossing the other
    // bound; only changes off the constant direction mark the drawable.
    void rangeSetters()
    {
        const IVector3D dim(10, 20, 30);
        const qint64 item = m_scene->addBlock(IVector3D(2, 2, 2), flat);
        m_scene->simulation()->getItem(item, -1)->setDimension(dim);
        CSurfaceDrawable d(m_scene->simulationId(), CSurfaceScene::kView, item);
        QCOMPARE(d.m_ijkMax, dim);
        QCOMPARE(d.m_eConstantDirection, DIRECTION_K);
        QCOMPARE(d.getImax(), 10LL);
        QCOMPARE(d.getJmax(), 20LL);
        d.m_bGeometryPrepared = true;
        d.setIJKMin(DIRECTION_I, 0);
        d.setIJKMin(DIRECTION_I, 11);
        d.setIJKMax(DIRECTION_J, 21);
        QCOMPARE(d.m_ijkMin, IVector3D(1, 1, 1));
        QCOMPARE(d.m_ijkMax, dim);
        QVERIFY(d.m_bGeometryPrepared);
        d.setConstantValue(DIRECTION_I, 4);
        QVERIFY(d.m_bGeometryPrepared);
        d.setConstantValue(DIRECTION_K, 4);
        QVERIFY(!d.m_bGeometryPrepared);
        QCOMPARE(d.getIJK(2, 3), IVector3D(2, 3, 4));
        d.setConstantDirection(DIRECTION_I);
        // Constant I: local i along J, local j along K.
        QCOMPARE(d.getIJK(2, 3), IVector3D(4, 2, 3));
        QCOMPARE(d.getImax(), 20LL);
        QCOMPARE(d.getKmax(), 10LL);
    }
};

} // namespace tst_surfacedrawable

using tst_surfacedrawable::TestSurfaceDrawable;

QTEST_MAIN(TestSurfaceDrawable)
#include "tst_surfacedrawable.moc"
