// Tests of the small geometry selectables: the vertex and its position, the
// point cloud and its kept points, the cell pack's limit and texts, the
// polygon pack's texts, and the duplicates of each with their geometry.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/cellpackdrawable.h"
#include "render/pointclouddrawable.h"
#include "render/pointdrawable.h"
#include "render/polygonpackdrawable.h"
#include "selectables/cellpackselectable.h"
#include "selectables/pointcloudselectable.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/vertexselectable.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "support/cutblock.h"
#include "support/testsimulation.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_packselectables {

using namespace cutblock;

// The tests share one registered block and put their selectables in the process-wide selectable
// manager. Originals use view m_view and duplicates m_view + 1. Selectables live on the stack or
// in a unique_ptr, so removeSelectable is called with false: the manager drops its entry while the
// owner still deletes the object.
class TestPackSelectables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once by initTestCase; a simulationId of -1 means that the registration failed.
    SBlock m_block;
    const qint64 m_view = 3;

    // Builds n cells that differ only in x, counting from 1. A shorter list is thus the start of a
    // longer one: cells(3) is (1,2,3), (2,2,3), (3,2,3), the first three of cells(5). The limit
    // and duplicate tests use this for their expected lists; n = 0 gives an empty list.
    static QVector<IVector3D> cells(int n)
    {
        QVector<IVector3D> list;
        for (int c = 0; c < n; ++c)
            list.append(IVector3D(c + 1, 2, 3));
        return list;
    }

    // Compares pointers, so another object found under the same view, simulation and id does not
    // pass.
    bool registered(ISelectable* s, qint64 view) const
    {
        return SelectableManager()->getSelectable(view, m_block.simulationId, s->getId()) == s;
    }

private slots:
    // A QVERIFY that fails here makes QtTest skip the test functions, so they use m_block without
    // checking it again.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_block = registerBlock(m_dir.path(), m_view);
        QVERIFY(m_block.simulationId != -1);
        // The column and status bar texts expected further down are this name; change them
        // together.
        SimulationManager()->getSimulation(m_block.simulationId)->getItem(m_block.itemId, -1)->setName("fin", 0);
    }

    // Runs before the test object is destroyed, so the temporary directory still exists while the
    // solution and the views are removed.
    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // A new vertex stands at the origin; setXYZ moves it and its marker;
    // the duplicate stands at the same place.
    void vertex()
    {
        CVertexSelectable vertex(1, m_block.simulationId, m_view, m_block.itemId, false);
        // The vertex has exactly one drawable, and the two point at each other.
        QCOMPARE(vertex.getDrawableList(false), QVector<IDrawable*>{vertex.getDrawable()});
        QCOMPARE(vertex.getDrawable()->getSelectable(), static_cast<ISelectable*>(&vertex));
        QCOMPARE(vertex.getXYZ(), DVector3D(0, 0, 0));
        QCOMPARE(vertex.getDrawable()->m_position, DVector3D(0, 0, 0));
        QCOMPARE(vertex.getColumnText(0), QStringLiteral("fin"));
        // These coordinates are exact in binary, so the comparisons need no tolerance.
        vertex.setXYZ(DVector3D(1.5, -2, 3));
        QCOMPARE(vertex.getXYZ(), DVector3D(1.5, -2, 3));
        QCOMPARE(vertex.getDrawable()->m_position, DVector3D(1.5, -2, 3));
        std::unique_ptr<ISelectable> copy(vertex.createDuplicate(m_view + 1, m_block.itemId));
        auto* d = qobject_cast<CVertexSelectable*>(copy.get());
        // The cast gives null for another class, so d is tested before registered() dereferences
        // it.
        QVERIFY(d && registered(d, m_view + 1));
        QCOMPARE(d->getDrawable()->m_position, DVector3D(1.5, -2, 3));
        SelectableManager()->removeSelectable(d, false);
    }

    // The keep list picks points in order; the duplicate has the drawable's
    // current points.
    void pointCloud()
    {
        // Set before the cloud is built, because the new drawable is expected to show this
        // thickness. It differs from the 2.0 put back at the end, so a fixed 2.0 would be noticed.
        Preferences()->m_dLineThickness = 2.5;
        const QVector<DVector3D> points{DVector3D(1, 0, 0), DVector3D(2, 0, 0), DVector3D(3, 0, 0)};
        CPointCloudSelectable cloud(1, m_block.simulationId, m_view, -1, points, true);
        QVERIFY(registered(&cloud, m_view));
        QCOMPARE(cloud.getColumnCount(), qint64(0));
        QCOMPARE(cloud.getDrawable()->getWireframeColor(), QColor(Qt::gray));
        QCOMPARE(cloud.getDrawable()->getLineThickness(), 2.5);
        QCOMPARE(cloud.getStatusbarString(), QString());
        QCOMPARE(cloud.getColumnText(0), QString());
        // The flags run parallel to the points: true, false, true keeps (1,0,0) and (3,0,0) and
        // drops (2,0,0).
        cloud.setXYZList(points, {true, false, true});
        QCOMPARE(cloud.getDrawable()->getXYZList(), (QVector<DVector3D>{points.at(0), points.at(2)}));
        std::unique_ptr<ISelectable> copy(cloud.createDuplicate(m_view + 1, -1));
        auto* d = static_cast<CPointCloudSelectable*>(copy.get());
        QVERIFY(registered(d, m_view + 1));
        QCOMPARE(d->getDrawable()->getXYZList(), (QVector<DVector3D>{points.at(0), points.at(2)}));
        SelectableManager()->removeSelectable(d, false);
        // Without flags the whole list is taken; the earlier flags must not carry over.
        cloud.setXYZList(points);
        QCOMPARE(cloud.getDrawable()->getXYZList(), points);
        Preferences()->m_dLineThickness = 2.0;
    }

    // The column types must match those in QFETCH exactly, hence the explicit qint64(...) around
    // each limit.
    void cellLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("count");
        QTest::newRow("no limit (-1): all five") << qint64(-1) << 5;
        QTest::newRow("limit 3: the first three") << qint64(3) << 3;
        // A limit of 9 over five cells must neither pad the list nor read past its end.
        QTest::newRow("limit past the list: all five") << qint64(9) << 5;
    }
    void cellLimit()
    {
        QFETCH(qint64, limit);
        QFETCH(int, count);
        CCellPackSelectable pack(1, m_block.simulationId, m_view, m_block.itemId, cells(5), limit, QString());
        QVERIFY(registered(&pack, m_view));
        QCOMPARE(pack.getCellCount(), qint64(count));
        // Checks which cells are kept as well as how many: they come from the front, in order.
        QCOMPARE(pack.getDrawable()->getCellList(), cells(count));
        SelectableManager()->removeSelectable(&pack, false);
    }

    // Column 1 is the count and the detail; higher columns one space; the
    // status bar needs the item (this document has no module: its name).
    void cellPackTexts()
    {
        CCellPackSelectable pack(1, m_block.simulationId, m_view, m_block.itemId, cells(2), -1, "E");
        QCOMPARE(pack.getColumnText(0), QStringLiteral("fin"));
        QCOMPARE(pack.getColumnText(1), QStringLiteral("2 E"));
        QCOMPARE(pack.getColumnText(2), QStringLiteral(" "));
        QCOMPARE(pack.getColumnText(5), QStringLiteral(" "));
        QCOMPARE(pack.getStatusbarString(), QStringLiteral("fin"));
        // No item has this id, so there is no name to show and the status bar text is empty,
        // though the pack itself can still be built.
        CCellPackSelectable orphan(1, m_block.simulationId, m_view, 987654, cells(2), -1, "E");
        QCOMPARE(orphan.getStatusbarString(), QString());
        SelectableManager()->removeSelectable(&pack, false);
        SelectableManager()->removeSelectable(&orphan, false);
    }

    void polygonPackTexts()
    {
        // Polygons, triangle indices and names are parallel lists with one entry per polygon.
        const QVector<QVector<DVector3D>> polygons{{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)}};
        CPolygonPackSelectable pack(1, m_block.simulationId, m_view, m_block.itemId, polygons, {{0, 1, 2}},
                                    {"p1"});
        pack.setStatusbarDetail("forces");
        QCOMPARE(pack.getPolygonCount(), qint64(1));
        QCOMPARE(pack.getDrawable()->getShadeColor(), QColor(Qt::gray));
        // The word stays plural even for a count of one.
        QCOMPARE(pack.getColumnText(1), QStringLiteral("1 Polygons forces"));
        QCOMPARE(pack.getColumnText(2), QStringLiteral(" "));
        QCOMPARE(pack.getStatusbarString(), QStringLiteral("fin"));
        SelectableManager()->removeSelectable(&pack, false);
    }

    // Duplicates are registered with the same geometry and detail.
    void packDuplicates()
    {
        // Four cells under a limit of 3 leave three, so the copy must show cells(3) and not the
        // four passed in.
        CCellPackSelectable cellPack(1, m_block.simulationId, m_view, m_block.itemId, cells(4), 3, "W");
        std::unique_ptr<ISelectable> cellCopy(cellPack.createDuplicate(m_view + 1, m_block.itemId));
        auto* c = static_cast<CCellPackSelectable*>(cellCopy.get());
        QVERIFY(registered(c, m_view + 1));
        QCOMPARE(c->getDrawable()->getCellList(), cells(3));
        QCOMPARE(c->getStatusbarDetail(), QStringLiteral("W"));

        const QVector<QVector<DVector3D>> polygons{{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)},
                                                   {DVector3D(0, 0, 1), DVector3D(1, 0, 1), DVector3D(1, 1, 1),
                                                    DVector3D(0, 1, 1)}};
        // Indices are local to each polygon and start again at 0. The second entry splits the
        // four-cornered polygon along its 0-2 diagonal into the triangles 0,1,2 and 0,2,3.
        const QVector<QVector<qint64>> triangles{{0, 1, 2}, {0, 1, 2, 0, 2, 3}};
        CPolygonPackSelectable polygonPack(1, m_block.simulationId, m_view, m_block.itemId, polygons, triangles,
                                           {"a", "b"});
        // Set before duplicating, since the copy is expected to carry it over.
        polygonPack.setStatusbarDetail("D");
        std::unique_ptr<ISelectable> polygonCopy(polygonPack.createDuplicate(m_view + 1, m_block.itemId));
        auto* p = static_cast<CPolygonPackSelectable*>(polygonCopy.get());
        QVERIFY(registered(p, m_view + 1));
        QCOMPARE(p->getDrawable()->getPolygonList(), polygons);
        QCOMPARE(p->getDrawable()->getIndexList(), triangles);
        QCOMPARE(p->getDrawable()->getNameList(), (QStringList{"a", "b"}));
        QCOMPARE(p->getStatusbarDetail(), QStringLiteral("D"));
        // The casts give the braced list a single element type. Originals and copies leave the
        // manager here, while the four objects are still alive.
        for (ISelectable* s : {static_cast<ISelectable*>(&cellPack), static_cast<ISelectable*>(c),
                               static_cast<ISelectable*>(&polygonPack), static_cast<ISelectable*>(p)})
            SelectableManager()->removeSelectable(s, false);
    }
};

} // namespace tst_packselectables

using tst_packselectables::TestPackSelectables;

// Runs the private slots in the order they are declared. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPackSelectables)
#include "tst_packselectables.moc"
