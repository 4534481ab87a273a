// Tests of the iso-surface selectable's clouds: its base items and parallel
// lists, the iso variable and value forwarded to its drawable with the
// refresh flags they clear, time changes, and the clouds it computes of a
// real Plot3D block, which its drawable then shows.
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/isosurface.h"
#include "selectables/isosurfaceselectable.h"
#include "simulation/simulationmanager.h"
#include "support/cutblock.h"
#include "support/testsimulation.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace cutblock;

class TestIsoSurfaceSelectable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SBlock m_block;
    const qint64 m_view = 3;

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
        CTestSimulation::removeAllViews();
    }

    void construction()
    {
        CISOSurfaceSelectable iso(5, m_block.simulationId, m_view, -1, false);
        QCOMPARE(iso.getColumnCount(), qint64(2));
        QCOMPARE(iso.getBaseMask(), qint64(3));
        QCOMPARE(iso.getBaseDataDockMask(), qint64(3));
        QVERIFY(iso.getCanCalculatePlaneIntersection() && iso.getCanCalculateScalarExtreme());
        QCOMPARE(iso.getDrawableList(false), QVector<IDrawable*>{iso.getDrawable()});
        QCOMPARE(iso.getDrawable()->getSelectable(), static_cast<ISelectable*>(&iso));
        QCOMPARE(iso.getISOVariable(), qint64(-1));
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
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(2));
        iso.m_pointsList[1] = {DVector3D(1, 2, 3)};
        iso.removeBaseItemId(7);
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
        iso.addBaseItemId(-5);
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
        iso.m_pointsList[1] = {DVector3D(1, 1, 1)};
        iso.m_nodeAList[1] = {IVector3D(1, 1, 1)};
        iso.m_nodeBList[1] = {IVector3D(1, 1, 1)};
        iso.m_weightsList[1] = {0.5};
        CISOSurface* drawable = iso.getDrawable();
        drawable->setScalarVariable(m_block.f);
        drawable->setShowHoles(false);
        QVERIFY(drawable->isDataRefresh());
        drawable->prepareArrays();
        QCOMPARE(iso.getNotRefreshedPointCloudCount(), qint64(0));
        QVERIFY(iso.m_pointsList.at(1).isEmpty());
        const QVector<DVector3D>& points = iso.m_pointsList.at(0);
        QVERIFY(points.size() > 30);
        QCOMPARE(points.size() % 3, 0);
        for (int j = 0; j < points.size(); ++j) {
            const double w = iso.m_weightsList.at(0).at(j);
            const IVector3D a = iso.m_nodeAList.at(0).at(j), b = iso.m_nodeBList.at(0).at(j);
            QVERIFY((nodeAt(a.x, a.y, a.z) * w + nodeAt(b.x, b.y, b.z) * (1.0 - w) - points.at(j)).length() < 1e-12);
            QVERIFY(std::fabs(fNode(a) * w + fNode(b) * (1.0 - w) - 9.5) < 1e-12);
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
};

QTEST_MAIN(TestIsoSurfaceSelectable)
#include "tst_isosurfaceselectable.moc"
