// Drops on the coordinate-surface dock's items table, without a display (so
// that the sanitizer builds run them): the item panel's payload adds each
// subject once; another simulation's payload, one that lists no item, a
// plain item view's own payload, and cut short or random bytes under the same
// MIME type change nothing and are never read past their end.
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "docks/coordinatesurfacedatadock.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/pointcloudselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"

#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace
{

// dropEvent is protected in the table. A derived class may name it as a member pointer, and the
// pointer can then be applied to any CTableWidget, so the table need not be a CDropAccess.
struct CDropAccess : CTableWidget
{
    // The call through the member pointer is still virtual, so the table's own override runs.
    static void drop(CTableWidget* table, QDropEvent* event) { (table->*(&CDropAccess::dropEvent))(event); }
};

// Hands the bytes to the table as a finished drop, with no real drag. The event only points to the
// MIME data, which is sufficient because the call returns before either local is destroyed.
void dropBytes(CTableWidget* table, const QByteArray& bytes)
{
    QMimeData mime;
    mime.setData(CIdDragPayload::mimeType(), bytes);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    CDropAccess::drop(table, &drop);
}

} // namespace

// One dock, bound to one surface, serves all the tests. What changes between them is the surface's
// subject list, which init() sets back before every function and data row.
class TestCoordinateSurfaceDrops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ownDropAddsOnce();
    void refusedDrops_data();
    void refusedDrops();
    void randomBytes();

private:
    CIdDragPayload panelPayload() const;

    const qint64 m_nViewId = 3;
    CTestSimulation* m_pSimulation = nullptr;
    // Registered in the same view as m_pSimulation, so a payload naming it differs in the
    // simulation id alone.
    CTestSimulation* m_pOther = nullptr;
    CPointCloudSelectable* m_pCloudA = nullptr;
    CPointCloudSelectable* m_pCloudB = nullptr;
    CCoordinateSurfaceSelectable* m_pSurface = nullptr;
    std::unique_ptr<CCoordinateSurfaceDataDock> m_pDock;
};

void TestCoordinateSurfaceDrops::initTestCase()
{
    m_pSimulation = CTestSimulation::createRegistered(m_nViewId);
    m_pOther = CTestSimulation::createRegistered(m_nViewId);
    const qint64 id = m_pSimulation->getId();
    m_pCloudA = new CPointCloudSelectable(64, id, m_nViewId, -1, {DVector3D(0, 0, 0), DVector3D(1, 1, 1)}, true);
    m_pCloudB = new CPointCloudSelectable(64, id, m_nViewId, -1, {DVector3D(2, 0, 0), DVector3D(3, 1, 1)}, true);
    for (CPointCloudSelectable* cloud : {m_pCloudA, m_pCloudB})
        cloud->setCanCalculatePlaneIntersection(true);
    // Guards the refusal tests: if the clouds could not be added at all, those tests would pass
    // without showing anything.
    QVERIFY(m_pCloudA->getCanAddToCoordinateSurface());
    m_pSurface = new CCoordinateSurfaceSelectable(2, id, m_nViewId, -1, true);
    m_pDock = std::make_unique<CCoordinateSurfaceDataDock>();
    // Binds the dock through the slot that a double click on the surface would reach; the next
    // line confirms that the binding took.
    m_pDock->SlotSelectableDoubleClicked(m_pSurface);
    QCOMPARE(m_pDock->getSelectableId(), m_pSurface->getId());
}

void TestCoordinateSurfaceDrops::cleanupTestCase()
{
    // The dock is bound to a surface of the registered simulation, so it goes before the views are
    // removed.
    m_pDock.reset();
    CTestSimulation::removeAllViews();
}

void TestCoordinateSurfaceDrops::init()
{
    // Cloud A is a subject from the start and cloud B is not, so an accepted drop shows up as B
    // joining the list.
    m_pSurface->getIntersector()->setSubjectIdList({m_pCloudA->getId()});
}

// Builds the valid payload, with one entry per cloud in each of three parallel lists. The refusal
// rows start from it and spoil one thing each.
CIdDragPayload TestCoordinateSurfaceDrops::panelPayload() const
{
    CIdDragPayload payload;
    payload.m_nViewId = m_nViewId;
    payload.m_nSimulationId = m_pSimulation->getId();
    for (CPointCloudSelectable* cloud : {m_pCloudA, m_pCloudB}) {
        payload.m_itemIdList << 1;
        payload.m_categoryList << cloud->getMask();
        payload.m_selectableIdList << cloud->getId();
    }
    return payload;
}

// The first drop finds A present and adds only B. The second finds both, so the list must stay {A,
// B} in that order.
void TestCoordinateSurfaceDrops::ownDropAddsOnce()
{
    for (int n = 0; n < 2; ++n) {
        dropBytes(m_pDock->m_pItemList, panelPayload().toByteArray());
        QCOMPARE(m_pSurface->getIntersector()->m_subjectIdList,
                 (QVector<qint64>{m_pCloudA->getId(), m_pCloudB->getId()}));
    }
}

void TestCoordinateSurfaceDrops::refusedDrops_data()
{
    QTest::addColumn<QByteArray>("bytes");
    CIdDragPayload other = panelPayload();
    other.m_nSimulationId = m_pOther->getId();
    QTest::newRow("another simulation") << other.toByteArray();
    // The selectable ids stay filled while the other two lists are emptied, so ids without
    // matching items must not be enough to add a subject.
    CIdDragPayload empty = panelPayload();
    empty.m_itemIdList.clear();
    empty.m_categoryList.clear();
    QTest::newRow("no item listed") << empty.toByteArray();
    CIdDragPayload tagged = panelPayload();
    tagged.m_nSourceTag = CIdDragPayload::kTagAnalysisData;
    QTest::newRow("another source's tag") << tagged.toByteArray();
    const QByteArray whole = panelPayload().toByteArray();
    // Everything up to the last three bytes is valid, so a reader that added subjects while still
    // parsing would be caught here.
    QTest::newRow("cut in the last id") << whole.left(whole.size() - 3);
    QTest::newRow("cut after the header") << whole.left(24);
    QTest::newRow("nothing") << QByteArray();
    // An item view's own rows: row, column and a map of roles per cell.
    QByteArray view;
    {
        QDataStream stream(&view, QIODevice::WriteOnly);
        // Mimics how QDataStream writes a cell: row 0, column 0, then a role map as its count of 1
        // followed by one key and its value.
        stream << qint32(0) << qint32(0) << qint32(1) << qint32(Qt::DisplayRole) << QVariant(QStringLiteral("a"));
    }
    QTest::newRow("an item view's own rows") << view;
    // A list count far beyond the bytes.
    QByteArray huge = whole.left(24);
    {
        // Append keeps the 24 bytes already there. The count that follows is 2147483647, the
        // largest qint32, with no entries behind it.
        QDataStream stream(&huge, QIODevice::Append);
        stream << qint32(0x7fffffff);
    }
    QTest::newRow("a count beyond the bytes") << huge;
}

void TestCoordinateSurfaceDrops::refusedDrops()
{
    QFETCH(QByteArray, bytes);
    dropBytes(m_pDock->m_pItemList, bytes);
    // Every row must leave exactly what init() set. Since the untouched payload would add B, its
    // absence shows that the drop was refused.
    QCOMPARE(m_pSurface->getIntersector()->m_subjectIdList, QVector<qint64>{m_pCloudA->getId()});
}

void TestCoordinateSurfaceDrops::randomBytes()
{
    // The fixed seed makes every run produce the same 300 inputs, so a failure can be repeated.
    QRandomGenerator random(58);
    const QByteArray whole = panelPayload().toByteArray();
    for (int n = 0; n < 300; ++n) {
        // bounded() excludes its upper limit, so the + 1 lets the full length occur as well as
        // zero.
        QByteArray bytes = whole.left(int(random.bounded(whole.size() + 1)));
        // Overwrites up to three bytes, possibly the same one twice. The emptiness check keeps
        // bounded() from being asked for an index into nothing.
        for (int k = 0; k < 3 && !bytes.isEmpty(); ++k)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        // The list is not set back between rounds, so B may stay once a nearly intact payload has
        // added it. That is why only membership is checked below.
        dropBytes(m_pDock->m_pItemList, bytes);
        // Whatever was read, only the two clouds can ever be subjects.
        for (qint64 id : m_pSurface->getIntersector()->m_subjectIdList)
            QVERIFY(id == m_pCloudA->getId() || id == m_pCloudB->getId());
    }
}

QTEST_MAIN(TestCoordinateSurfaceDrops)
#include "tst_coordinatesurfacedrops.moc"
