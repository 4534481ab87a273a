// Tests of the iso-surface selectable's clouds: its base items and parallel
// lists, the iso variable and value forwarded to its drawable with the
// refresh flags they clear, time changes, the clouds it computes of a real
// Plot3D block (which its drawable then shows), its items and the base items
// they bring, its texts, the extremes of a field over its clouds and its
// duplicate.
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/isosurface.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "support/cutblock.h"
#include "support/fieldblocks.h"
#include "support/testsimulation.h"
#include "variables/expressionvariable.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <memory>

namespace tst_isosurfaceselectable {

using namespace cutblock;

// Two sets of data serve these tests: m_block, registered once for all, and the small blocks of
// m_blocks, built when first needed. Most tests read the selectable's parallel lists directly:
// entry n of each list belongs to base item n, and within it vertex j lies at A * w + B * (1 - w),
// where A and B are the ends of the cut edge and w is the weight of A.
class TestIsoSurfaceSelectable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SBlock m_block;
    // The tests derive their other views from this one: 13 for the small blocks, 23 for the
    // formula's document, and 4 where a different view is wanted.
    const qint64 m_view = 3;
    // A document of a group of two blocks, a block that is also a child of
    // another block, and a lone block.
    std::unique_ptr<CFieldBlocks> m_blocks;
    qint64 m_group = -1, m_b1 = -1, m_b2 = -1, m_lone = -1, m_parent = -1, m_child = -1, m_q = -1;

    // Node indices start at 1, so node (1, 1, 1) lies at the origin and x = i - 1. A field equal
    // to i therefore has its iso-surface for 1.5 at x = 0.5.
    static DVector3D unitNode(const IVector3D& n) { return DVector3D(n.x - 1.0, n.y - 1.0, n.z - 1.0); }

    // Called by each test that uses the small blocks, so such a test also works when run alone;
    // later calls return at once. The document is shared from then on: items() removes m_lone from
    // the simulation, and structuredSweep() adds a block of its own for each row.
    void makeBlocks()
    {
        if (m_blocks)
            return;
        m_blocks = std::make_unique<CFieldBlocks>(m_dir.path(), m_view + 10);
        m_group = m_blocks->addGroup("group");
        m_b1 = m_blocks->addBlock("b1", IVector3D(2, 2, 2), unitNode, m_group);
        m_b2 = m_blocks->addBlock("b2", IVector3D(2, 2, 2), unitNode, m_group);
        m_lone = m_blocks->addBlock("lone", IVector3D(2, 2, 2), unitNode);
        m_parent = m_blocks->addBlock("parent", IVector3D(2, 2, 2), unitNode);
        m_child = m_blocks->addBlock("child", IVector3D(2, 2, 2), unitNode, m_parent);
        m_q = m_blocks->variable("q");
        for (qint64 item : {m_b1, m_b2, m_lone, m_parent, m_child})
            QVERIFY(m_blocks->addField(item, m_q, [](const IVector3D& n) { return double(n.x); }));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_block = registerBlock(m_dir.path(), m_view);
        QVERIFY(m_block.simulationId != -1);
    }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
        // The small blocks exist only if a test that needs them has run.
        if (m_blocks)
            SolutionManager()->removeSolution(m_blocks->m_nSimulationId, -1, -1);
        CTestSimulation::removeAllViews();
    }

    void construction()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        QCOMPARE(iso.getColumnCount(), qint64(2));
        QCOMPARE(iso.getBaseMask(), qint64(3));
        QCOMPARE(iso.getBaseDataDockMask(), qint64(3));
        QVERIFY(!iso.getCanCalculatePlaneIntersection() && iso.getCanCalculateScalarExtreme());
        QCOMPARE(iso.getDrawableList(false), QVector<IDrawable*>{iso.getDrawable()});
        QCOMPARE(iso.getDrawable()->getSelectable(), static_cast<ISelectable*>(&iso));
        QCOMPARE(iso.getISOVariable(), qint64(-1));
        // flags() relies on this starting value: setting 0.0 on a new selectable is no change
        // there.
        QCOMPARE(iso.getISOValue(), 0.0);
    }

    // Base items keep the six lists in step; a known id changes nothing.
    void baseItems()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        iso.addBaseItemId(7);
        iso.addBaseItemId(8);
        iso.addBaseItemId(7);
        QCOMPARE(iso.getBaseItemIdList(), (QVector<qint64>{7, 8}));
        // New entries start as not refreshed. The repeated 7 added none, or the count would be 3.
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(2));
        // Marks the entry of item 8. Once item 7 is removed, the mark must be found at index 0,
        // which shows that the clouds move along with the ids.
        iso.m_pointsList[1] = {DVector3D(1, 2, 3)};
        iso.removeBaseItemId(7);
        // An id that is not in the list removes nothing.
        iso.removeBaseItemId(99);
        QCOMPARE(iso.getBaseItemIdList(), QVector<qint64>{8});
        for (int size : {iso.m_refreshedList.size(), iso.m_pointsList.size(), iso.m_nodeAList.size(),
                         iso.m_nodeBList.size(), iso.m_weightsList.size()})
            QCOMPARE(size, 1);
        QCOMPARE(iso.m_pointsList.at(0), QVector<DVector3D>{DVector3D(1, 2, 3)});
    }

    // A new variable or value clears every flag and reaches the drawable;
    // the same one, or a time change elsewhere, changes no flag.
    void flags()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        iso.addBaseItemId(m_block.itemId);
        // This id belongs to no block, but it gets a flag like any other, so the counts below are
        // 0 when nothing was cleared and 2 when everything was.
        iso.addBaseItemId(-5);
        // Sets the flags by hand, as if the clouds had been computed, so that each following step
        // shows whether it clears them.
        iso.m_refreshedList.fill(true);
        iso.setISOValue(0.0);
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(0));
        iso.setISOValue(4.5);
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(2));
        QCOMPARE(iso.getDrawable()->getISOValue(), 4.5);
        iso.m_refreshedList.fill(true);
        iso.setISOVariable(m_block.f);
        QCOMPARE(iso.getDrawable()->getISOVariable(), m_block.f);
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(2));
        iso.m_refreshedList.fill(true);
        iso.setISOVariable(m_block.f);
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(0));
        // The signal carries a view and a simulation, and both have to match. The first one has
        // the wrong view and the second the wrong simulation, so the flags stay; the third matches
        // in both and clears them.
        emit SimulationManager()->SignalSimulationTimeChanged(m_view + 1, m_block.simulationId);
        emit SimulationManager()->SignalSimulationTimeChanged(m_view, m_block.simulationId + 100);
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(0));
        emit SimulationManager()->SignalSimulationTimeChanged(m_view, m_block.simulationId);
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(2));
    }

    // The cloud of the block for f = 9.5: every vertex is a weighted edge
    // end carrying the value; an item without a grid ends current and empty;
    // the drawable shows exactly the clouds.
    void clouds()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        iso.addBaseItemId(m_block.itemId);
        iso.addBaseItemId(987654);
        iso.setISOVariable(m_block.f);
        iso.setISOValue(9.5);
        // Plants an old cloud in the entry of the item without a grid. The refresh has to empty
        // it, not just pass it over, or the drawable would go on showing this point.
        iso.m_pointsList[1] = {DVector3D(1, 1, 1)};
        iso.m_nodeAList[1] = {IVector3D(1, 1, 1)};
        iso.m_nodeBList[1] = {IVector3D(1, 1, 1)};
        iso.m_weightsList[1] = {0.5};
        CISOSurface* drawable = iso.getDrawable();
        // The surface is coloured by the variable it is cut from, so the value the drawable holds
        // at each vertex must be the iso value itself.
        drawable->setScalarVariable(m_block.f);
        drawable->setShowHoles(false);
        QVERIFY(!drawable->m_bGeometryPrepared);
        // No refresh is called before this: preparing the drawable's arrays is what brings the
        // selectable's clouds up to date.
        drawable->prepareArrays();
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(0));
        QVERIFY(iso.m_pointsList.at(1).isEmpty());
        const QVector<DVector3D>& points = iso.m_pointsList.at(0);
        QVERIFY(points.size() > 30);
        // The points come in threes, one triangle after another, with shared corners repeated.
        QCOMPARE(points.size() % 3, 0);
        for (int j = 0; j < points.size(); ++j) {
            const double w = iso.m_weightsList.at(0).at(j);
            const IVector3D a = iso.m_nodeAList.at(0).at(j), b = iso.m_nodeBList.at(0).at(j);
            // The weight belongs to node A. With f = 9 at A and 11 at B, the value 9.5 gives w =
            // 0.75, as 9 * 0.75 + 11 * 0.25 = 9.5. The next check applies the same weight to f, so
            // position and value must agree on it.
            QVERIFY((nodeAt(a.x, a.y, a.z) * w + nodeAt(b.x, b.y, b.z) * (1.0 - w) - points.at(j)).length() < 1e-12);
            QVERIFY(std::fabs(fNode(a) * w + fNode(b) * (1.0 - w) - 9.5) < 1e-12);
            // The bound is wider than for the positions, leaving room for values held in single
            // precision, whose steps near 9.5 are about 1e-6.
            QVERIFY(std::fabs(double(drawable->m_valueList.at(j)) - 9.5) < 1e-5);
        }
        QCOMPARE(drawable->m_vertexList, points);
        // Refreshing again computes nothing: the clouds are current.
        iso.m_pointsList[0].clear();
        iso.refreshPointClouds();
        QVERIFY(iso.m_pointsList.at(0).isEmpty());
        iso.refreshPointCloud(0);
        QCOMPARE(iso.m_pointsList.at(0).size(), points.size());
    }

    // An iso-surface of a formula cuts what the same values stored give at
    // every value it is moved to (the formula's values evaluated once and
    // kept meanwhile), and follows the formula once it is edited.
    void formulaCloudsMatchStoredValues()
    {
        CFieldBlocks blocks(m_dir.path(), m_view + 20);
        const qint64 block = blocks.addBlock("formula", IVector3D(9, 7, 6), unitNode);
        const qint64 q = blocks.variable("q2");
        // Over the 9 x 7 x 6 nodes this runs from 0.8 to 10.5, so 2 * field + 1 runs from 2.6 to
        // 22 and every iso value used below cuts the block. The product of J and K keeps the
        // surface from being a plane.
        auto field = [](const IVector3D& n) { return 0.7 * double(n.x) + 0.1 * double(n.y * n.z); };
        QVERIFY(blocks.addField(block, q, field));
        const qint64 once = blocks.variable("stored once");
        const qint64 twice = blocks.variable("stored twice");
        QVERIFY(blocks.addField(block, once, [&](const IVector3D& n) { return 2.0 * field(n) + 1.0; }));
        QVERIFY(blocks.addField(block, twice, [&](const IVector3D& n) { return 2.0 * field(n) + 2.0; }));
        auto* formula = new CExpressionVariable(blocks.m_nSimulationId, true);
        formula->setName(QStringLiteral("g"));
        // The formula is evaluated at the nodes, where the stored fields have their values too, so
        // both surfaces interpolate along the same edges.
        formula->setPosition(POSITION_NODES);
        formula->m_CandidateIdList = {q};
        QVERIFY(formula->setFormula(QStringLiteral("2 * <q2> + 1"), false, false));
        const qint64 view = m_view + 20;
        CISOSurfaceSelectable computed(5, blocks.m_nSimulationId, view, -1, false);
        CISOSurfaceSelectable stored(5, blocks.m_nSimulationId, view, -1, false);
        computed.addBaseItemId(block);
        stored.addBaseItemId(block);
        computed.setISOVariable(formula->getId());
        // Only the stored surface changes its variable here; the computed one stays on the formula
        // throughout, even after the edit.
        auto sameClouds = [&](double value, qint64 storedVariable) {
            stored.setISOVariable(storedVariable);
            for (CISOSurfaceSelectable* iso : {&computed, &stored}) {
                iso->setISOValue(value);
                iso->refreshPointClouds();
            }
            // The lists must be equal exactly, without a tolerance, in order as well as in value.
            // The minimum size keeps two empty clouds from passing as a match.
            return computed.m_pointsList.at(0).size() > 30 && computed.m_pointsList == stored.m_pointsList
                   && computed.m_nodeAList == stored.m_nodeAList && computed.m_nodeBList == stored.m_nodeBList
                   && computed.m_weightsList == stored.m_weightsList;
        };
        for (double value : {4.0, 5.5, 7.25})
            QVERIFY2(sameClouds(value, once), qPrintable(QString::number(value)));
        // The formula keeps its id, and the iso variable is not set again. Values kept from the
        // old text would show at once: for the iso value 5 they put the surface where field = 2,
        // while the new text puts it where field = 1.5.
        QVERIFY(formula->setFormula(QStringLiteral("2 * <q2> + 2"), false, false));
        for (double value : {5.0, 6.5})
            QVERIFY2(sameClouds(value, twice), qPrintable(QString::number(value)));
        SolutionManager()->removeSolution(blocks.m_nSimulationId, -1, -1);
    }

    // Items expand to themselves and their descendants with grids, each
    // block once; the same items again do not rebuild the drawable; removing
    // an item the simulation no longer knows keeps its base items and clouds.
    void items()
    {
        makeBlocks();
        CISOSurfaceSelectable iso(5, m_blocks->m_nSimulationId, m_view + 10, -1, false);
        CISOSurface* drawable = iso.getDrawable();
        iso.setISOVariable(m_q);
        iso.setISOValue(1.5);
        // The group has no grid and stands for b1 and b2, while the parent has a grid of its own
        // and also brings its child. Naming b2 and the child as well adds nothing, so four base
        // items result.
        iso.setItemIdList({m_group, m_b2, m_parent, m_child});
        QCOMPARE(iso.getItemIdList(), (QVector<qint64>{m_group, m_b2, m_parent, m_child}));
        QCOMPARE(iso.getBaseItemIdList(), (QVector<qint64>{m_b1, m_b2, m_parent, m_child}));
        drawable->prepareArrays();
        // A block of 2 x 2 x 2 nodes is one cell. The plane i = 1.5 cuts it in a quadrilateral,
        // which makes two triangles or 6 points.
        QCOMPARE(iso.m_pointsList.at(0).size(), 6);
        // As after a draw: the geometry is compiled until something clears it.
        drawable->m_bGeometryPrepared = true;
        // The list differs in order and names b1 in place of the group, yet it expands to the same
        // four blocks. The comparison is by blocks, so the compiled geometry stays.
        iso.setItemIdList({m_child, m_b2, m_b1, m_parent});
        QVERIFY(drawable->m_bGeometryPrepared);

        iso.setItemIdList({m_group, m_parent});
        QCOMPARE(iso.getBaseItemIdList(), (QVector<qint64>{m_b1, m_b2, m_parent, m_child}));
        // The child leaves with its parent, as no remaining item brings it; b1 and b2 are still
        // held by the group.
        iso.removeItemId(m_parent);
        QCOMPARE(iso.getBaseItemIdList(), (QVector<qint64>{m_b1, m_b2}));
        QVERIFY(!drawable->m_bGeometryPrepared);

        // Brings the clouds of b1 and b2 up to date, so the count of 1 below can only come from
        // the block added after this.
        drawable->prepareArrays();
        drawable->m_bGeometryPrepared = true;
        iso.addItemId(m_group);
        QVERIFY(drawable->m_bGeometryPrepared);
        // Adding a block clears the prepared geometry but leaves the other clouds current; only
        // the new one has to be computed.
        iso.addItemId(m_lone);
        QCOMPARE(iso.getBaseItemIdList(), (QVector<qint64>{m_b1, m_b2, m_lone}));
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(1));
        QVERIFY(!drawable->m_bGeometryPrepared);
        // An unknown id is kept in the item list but brings no base item.
        iso.addItemId(987654);
        QCOMPARE(iso.getItemIdList().last(), qint64(987654));
        QCOMPARE(iso.getBaseItemIdList().size(), 3);

        // Index 2 is the entry of the lone block. The made-up point shows afterwards that its
        // cloud was neither dropped nor computed again.
        iso.m_pointsList[2] = {DVector3D(4, 5, 6)};
        m_blocks->m_pSimulation->removeItem(m_lone, -1);
        iso.removeItemId(m_lone);
        QVERIFY(!iso.getItemIdList().contains(m_lone));
        QCOMPARE(iso.getBaseItemIdList(), (QVector<qint64>{m_b1, m_b2, m_lone}));
        QCOMPARE(iso.m_pointsList.at(2), QVector<DVector3D>{DVector3D(4, 5, 6)});
    }

    // The sweep's edge cases on small blocks, field i + j + k unless noted.
    void structuredSweep_data()
    {
        QTest::addColumn<IVector3D>("dimension");
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("isoValue");
        // The expected size is three points per triangle and two triangles per cut cell. A block
        // of 3 x 3 x 3 nodes has 2 x 2 x 2 cells, and a plane of constant i between two node
        // layers cuts 4 of them: 4 * 2 * 3 = 24.
        QTest::addColumn<int>("points");
        // field 0: i + j + k; 1: the constant 2; 2: i.
        QTest::newRow("3 x 3 x 3, planes of i at 1.5") << IVector3D(3, 3, 3) << 2 << 1.5 << 24;
        // With the value 2, the cells between i = 1 and 2 have corners on both sides and are cut,
        // while those between 2 and 3 have no corner below and give nothing. The plane appears
        // once, with 24 points and not 48.
        QTest::newRow("an iso value on a node plane: its corners count as not below")
            << IVector3D(3, 3, 3) << 2 << 2.0 << 24;
        // No corner is below the value, so no cell is cut.
        QTest::newRow("an iso value equal everywhere") << IVector3D(3, 3, 3) << 1 << 2.0 << 0;
        // One node layer makes no cells. The field here runs from 3 to 9, so 5.5 does lie within
        // it, and the empty result comes from the dimension and not from the value.
        QTest::newRow("a single layer in I") << IVector3D(1, 4, 4) << 0 << 5.5 << 0;
        QTest::newRow("a single layer in J") << IVector3D(4, 1, 4) << 0 << 5.5 << 0;
        QTest::newRow("a single layer in K: boxes with equal lowest and highest K")
            << IVector3D(4, 4, 1) << 0 << 5.5 << 0;
    }
    void structuredSweep()
    {
        QFETCH(IVector3D, dimension);
        QFETCH(int, field);
        QFETCH(double, isoValue);
        QFETCH(int, points);
        makeBlocks();
        // The row's name is part of the block's name, so each row works on a block of its own.
        const qint64 item = m_blocks->addBlock(QStringLiteral("sweep %1").arg(QTest::currentDataTag()), dimension,
                                               unitNode);
        const qint64 variable = m_blocks->variable(QStringLiteral("field %1").arg(field));
        QVERIFY(m_blocks->addField(item, variable, [field](const IVector3D& n) {
            return field == 0 ? double(n.x + n.y + n.z) : field == 1 ? 2.0 : double(n.x);
        }));
        CISOSurfaceSelectable iso(5, m_blocks->m_nSimulationId, m_view + 10, -1, false);
        iso.addBaseItemId(item);
        iso.setISOVariable(variable);
        iso.setISOValue(isoValue);
        iso.refreshPointClouds();
        // An empty result also counts as refreshed, so it is not computed over and over.
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(0));
        QCOMPARE(iso.m_pointsList.at(0).size(), points);
        for (int j = 0; j < points; ++j) {
            const double w = iso.m_weightsList.at(0).at(j);
            const IVector3D a = iso.m_nodeAList.at(0).at(j), b = iso.m_nodeBList.at(0).at(j);
            QVERIFY((unitNode(a) * w + unitNode(b) * (1.0 - w) - iso.m_pointsList.at(0).at(j)).length() < 1e-12);
            QVERIFY(std::fabs(double(a.x) * w + double(b.x) * (1.0 - w) - isoValue) < 1e-12);
        }
    }

    void texts_data()
    {
        QTest::addColumn<int>("variable");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("status");
        // The value is written with six significant digits, so 0.123456789 ends in 457, and large
        // numbers change to an exponent.
        QTest::newRow("variable f") << 0 << 0.123456789 << QStringLiteral("ISO Surface: f = 0.123457");
        QTest::newRow("no variable") << 1 << -2.5e7 << QStringLiteral("ISO Surface: Not Set = -2.5e+07");
        QTest::newRow("unknown variable") << 2 << 3.0 << QStringLiteral("ISO Surface: Not Set = 3");
    }
    void texts()
    {
        QFETCH(int, variable);
        QFETCH(double, value);
        QFETCH(QString, status);
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        // The column is a code: 0 for the block's own variable, 1 for the unset id -1, 2 for an id
        // that no variable has. The last two must read the same in the text.
        iso.setISOVariable(variable == 0 ? m_block.f : variable == 1 ? -1 : 987654);
        iso.setISOValue(value);
        QCOMPARE(iso.getStatusbarString(), status);
        // Columns count from 0 and there are two, so column 2 is past the end and gives an empty
        // text.
        QCOMPARE(iso.getColumnText(2), QString());
    }

    // The extremes of g over the cloud of f = 9.5: g is linear in position,
    // so each vertex carries exactly g of its position; vertices on an edge
    // with a blanked end do not count.
    void extremesOverClouds()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        iso.addBaseItemId(m_block.itemId);
        iso.setISOVariable(m_block.f);
        iso.setISOValue(9.5);
        iso.refreshPointClouds();
        const QVector<DVector3D>& points = iso.m_pointsList.at(0);
        QVERIFY(!points.isEmpty());

        const SScalarExtreme none = iso.getScalarExtreme(-1);
        // With no variable the result keeps its starting values, the minimum above and the maximum
        // below every real number, so that any value found would replace them. The owner is then
        // the iso-surface itself and not a block.
        QCOMPARE(none.minimumValue, DBL_MAX);
        QCOMPARE(none.maximumValue, -DBL_MAX);
        QCOMPARE(none.minimumOwnerId, iso.getId());
        QCOMPARE(none.maximumOwnerId, iso.getId());

        const SScalarExtreme found = iso.getScalarExtreme(m_block.g);
        double low = DBL_MAX, high = -DBL_MAX;
        int blanked = 0;
        for (int j = 0; j < points.size(); ++j) {
            // Repeats the rule in the test's own search: one blanked end is enough to leave the
            // vertex out.
            if (isBlanked(iso.m_nodeAList.at(0).at(j)) || isBlanked(iso.m_nodeBList.at(0).at(j))) {
                ++blanked;
                continue;
            }
            low = qMin(low, gAt(points.at(j)));
            high = qMax(high, gAt(points.at(j)));
        }
        // Makes sure the case occurs at all: the cloud does contain vertices on blanked edges, and
        // it is the search for extremes that passes them over.
        QVERIFY(blanked > 0);
        QVERIFY(std::fabs(found.minimumValue - low) < 1e-12);
        QVERIFY(std::fabs(found.maximumValue - high) < 1e-12);
        QVERIFY(std::fabs(gAt(found.minimumPosition) - low) < 1e-12);
        QCOMPARE(found.minimumOwnerId, m_block.itemId);
        QCOMPARE(found.maximumOwnerId, m_block.itemId);
        // A vertex of the surface lies on an edge between two nodes, so no single node index is
        // given.
        QCOMPARE(found.minimumNodeIndex, qint64(-1));
    }

    // A hand-made cloud: ties keep the first vertex, a blanked end at either
    // node leaves the vertex out, node A's IJK is reported.
    void extremesOfAHandMadeCloud()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        iso.addBaseItemId(m_block.itemId);
        iso.addBaseItemId(987654);
        const IVector3D hole(kHoleI, kHoleJ, 2), low(1, 1, 1), high(9, 1, 1), mid(2, 1, 1);
        // The blanked column and the node of the item without a grid lie
        // below the mid node: neither may win.
        QVERIFY(gNode(hole) < gNode(mid) && gNode(low) < gNode(mid) && gNode(mid) < gNode(high));
        // Vertices 0 and 1 touch the blanked column through node A and node B in turn, 2 and 4 tie
        // for the minimum, and 3 is the maximum. The positions have nothing to do with the nodes;
        // they only tell which vertex was chosen.
        iso.m_pointsList[0] = {DVector3D(1, 0, 0), DVector3D(2, 0, 0), DVector3D(3, 0, 0), DVector3D(4, 0, 0),
                               DVector3D(5, 0, 0)};
        iso.m_nodeAList[0] = {hole, mid, mid, high, mid};
        iso.m_nodeBList[0] = {mid, hole, mid, high, mid};
        // The weights put vertex 0 wholly on its node A and vertex 1 wholly on its node B, both
        // times the blanked node, whose value would win if it counted. The others have the same
        // node at both ends, so their values are exact node values.
        iso.m_weightsList[0] = {1.0, 0.0, 1.0, 1.0, 1.0};
        iso.m_pointsList[1] = {DVector3D(7, 7, 7)};
        iso.m_nodeAList[1] = {low};
        iso.m_nodeBList[1] = {low};
        iso.m_weightsList[1] = {1.0};
        // The flags were never set, yet the made-up clouds are read as they stand: looking for
        // extremes does not refresh them.
        const SScalarExtreme e = iso.getScalarExtreme(m_block.g);
        QCOMPARE(e.minimumValue, gNode(mid));
        // Vertices 2 and 4 have the same value; x = 3 and not 5 shows that the first one is kept.
        QCOMPARE(e.minimumPosition, DVector3D(3, 0, 0));
        QCOMPARE(e.minimumIJK, mid);
        QCOMPARE(e.maximumValue, gNode(high));
        QCOMPARE(e.maximumPosition, DVector3D(4, 0, 0));
        QCOMPARE(e.maximumIJK, high);
        QCOMPARE(e.minimumOwnerId, m_block.itemId);
    }

    // The duplicate is registered in the other view with the same items,
    // clouds and flags (nothing recomputed) and the same iso value.
    void duplicateCarriesClouds()
    {
        auto* shared = new IVariable(-1, true);
        shared->setName(QStringLiteral("shared iso"));
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        iso.addBaseItemId(m_block.itemId);
        iso.addBaseItemId(-7);
        iso.setISOVariable(shared->getId());
        iso.setISOValue(2.25);
        // One flag is set and the other is not, so a copy that refreshed its clouds or cleared its
        // flags could not match.
        iso.m_refreshedList = {true, false};
        iso.m_pointsList[0] = {DVector3D(1, 2, 3)};
        iso.m_nodeAList[0] = {IVector3D(1, 1, 1)};
        iso.m_nodeBList[0] = {IVector3D(2, 1, 1)};
        iso.m_weightsList[0] = {0.25};
        // The caller owns the duplicate, which is why it goes into a smart pointer at once.
        std::unique_ptr<ISelectable> copy(iso.createDuplicate(m_view + 1, 17));
        auto* d = qobject_cast<CISOSurfaceSelectable*>(copy.get());
        QVERIFY(d);
        QVERIFY(SelectableManager()->getSelectable(m_view + 1, m_block.simulationId, d->getId()) == d);
        QCOMPARE(d->getItemId(), qint64(17));
        QCOMPARE(d->getBaseItemIdList(), iso.getBaseItemIdList());
        QCOMPARE(d->m_refreshedList, iso.m_refreshedList);
        QCOMPARE(d->m_pointsList, iso.m_pointsList);
        QCOMPARE(d->m_nodeBList, iso.m_nodeBList);
        QCOMPARE(d->m_weightsList, iso.m_weightsList);
        QCOMPARE(d->getISOValue(), 2.25);
        QCOMPARE(d->getISOVariable(), shared->getId());
        // Takes the duplicate out of the manager while it still exists; the smart pointer deletes
        // it afterwards.
        SelectableManager()->removeSelectable(d, false);
    }
};

} // namespace tst_isosurfaceselectable

using tst_isosurfaceselectable::TestIsoSurfaceSelectable;

QTEST_MAIN(TestIsoSurfaceSelectable)
#include "tst_isosurfaceselectable.moc"
