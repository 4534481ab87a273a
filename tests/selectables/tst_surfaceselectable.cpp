// Surface and face selectables on real Plot3D blocks: faces and their
// texts, the node and cell switch, the sweep animation, adjacency of two
// blocks that share a face, and identification bytes.

#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/surfacedrawable.h"
#include "render/support/surfacescene.h"
#include "selectables/faceselectable.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_surfaceselectable {

using namespace surfacescene;

namespace
{
// Maps 1-based node indices to unit-spaced points, so node (1, 1, 1) is the origin and node (10,
// 20, 30) lies at (9, 19, 29).
DVector3D flat(qint64 i, qint64 j, qint64 k) { return DVector3D(double(i - 1), double(j - 1), double(k - 1)); }
} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last. The tests between them share one
// block, so they change their own surfaces and leave the block as it is.
class TestSurfaceSelectable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the folder it was built on still
    // exists.
    std::unique_ptr<CSurfaceScene> m_scene;
    // A 10 × 20 × 30 block.
    qint64 m_block = -1;

    // Builds a surface at a constant index over the block's full node range. The caller owns it;
    // tests that pass add = true take it out of the selectable manager before it is freed.
    std::unique_ptr<CSurfaceSelectable> surface(Direction_e d, qint64 index, bool add = false)
    {
        return std::make_unique<CSurfaceSelectable>(1, m_scene->simulationId(), CSurfaceScene::kView, m_block, d,
                                                    index, IVector3D(1, 1, 1), IVector3D(10, 20, 30), add);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
        m_block = m_scene->addBlock(IVector3D(10, 20, 30), flat);
        // The field starts at -1, so this proves that a block was really added before other tests
        // use its id.
        QVERIFY(m_block >= 0);
    }

    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void faceOfTheBlock()
    {
        // Only the face is given. The constant index 20 comes from the block's J dimension.
        CFaceSelectable face(1, m_scene->simulationId(), CSurfaceScene::kView, m_block, FACE_JMAX, false);
        QCOMPARE(face.getConstantDirection(), DIRECTION_J);
        QCOMPARE(face.getConstantValue(DIRECTION_J), 20LL);
        QCOMPARE(face.getIJKMin(), IVector3D(1, 1, 1));
        // The range stays that of the whole block, J included; the fixed J is read through
        // getConstantValue.
        QCOMPARE(face.getIJKMax(), IVector3D(10, 20, 30));
        QCOMPARE(face.getFace(), 3LL);
        QCOMPARE(face.getColumnCount(), 2LL);
        QCOMPARE(face.getBaseDataDockMask(), 0LL);
        QCOMPARE(face.getBaseMask(), 1LL);
        const QString item = CItemSelectable::getItemStatusbarString(m_scene->simulationId(), m_block);
        QCOMPARE(face.getStatusbarString(), QStringLiteral("Face Jmax [%1]").arg(item));
        QCOMPARE(face.getColumnText(1), QStringLiteral("Jmax"));
        QCOMPARE(face.getColumnText(2), QStringLiteral(" "));
        // The drawable shows the face: K runs along local j of a constant-J patch.
        CSurfaceDrawable* d = face.getSurfaceDrawable();
        QCOMPARE(face.getDrawableList(false), QVector<IDrawable*>{d});
        QCOMPARE(d->getImax(), 30LL);
        QCOMPARE(d->getJmax(), 10LL);
        QCOMPARE(d->getIJK(1, 1), IVector3D(1, 20, 1));

        // The same place built as a plain surface: getFace still works out 3, while the stored
        // m_nFace stays -1. The texts therefore name the index, "J = 20", and not "Jmax".
        CSurfaceSelectable plain(1, m_scene->simulationId(), CSurfaceScene::kView, m_block, FACE_JMAX, false);
        QCOMPARE(plain.getFace(), 3LL);
        QCOMPARE(plain.m_nFace, -1LL);
        QCOMPARE(plain.getColumnCount(), 3LL);
        QCOMPARE(plain.getStatusbarString(), QStringLiteral("Surface J = 20 [%1]").arg(item));
        QCOMPARE(plain.getAnalyzeDataFilterList(), QVector<qint64>{0});
    }

    // The face follows from the constant index alone, not from the range.
    void faceFromIndex_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<qint64>("face");
        // The values need their exact column types, since Qt Test checks them at run time: hence
        // int() around the enum and LL for qint64.
        QTest::newRow("K at 1: Kmin") << int(DIRECTION_K) << 1LL << 4LL;
        QTest::newRow("K at 30 of 30: Kmax") << int(DIRECTION_K) << 30LL << 5LL;
        QTest::newRow("K at 7: no face") << int(DIRECTION_K) << 7LL << -1LL;
        QTest::newRow("I at 10 of 10: Imax") << int(DIRECTION_I) << 10LL << 1LL;
    }

    void faceFromIndex()
    {
        QFETCH(int, direction);
        QFETCH(qint64, index);
        QFETCH(qint64, face);
        // The range is deliberately away from the block's ends. K = 1 lies below its minimum of 4
        // and K = 30 above its maximum of 7, yet both rows must give a face.
        CSurfaceSelectable s(1, m_scene->simulationId(), CSurfaceScene::kView, m_block, Direction_e(direction), index,
                             IVector3D(2, 3, 4), IVector3D(5, 6, 7), false);
        QCOMPARE(s.getFace(), face);
        // A surface of a missing item is never a face.
        CSurfaceSelectable lost(1, m_scene->simulationId(), CSurfaceScene::kView, m_block + 1000,
                                Direction_e(direction), index, IVector3D(1, 1, 1), IVector3D(5, 6, 7), false);
        QCOMPARE(lost.getFace(), -1LL);
    }

    void setFaceMovesTheSurface()
    {
        auto s = surface(DIRECTION_K, 7);
        s->setFace(FACE_IMAX);
        QCOMPARE(s->getConstantDirection(), DIRECTION_I);
        QCOMPARE(s->getConstantValue(DIRECTION_I), 10LL);
        QCOMPARE(s->getFace(), 1LL);
        s->setFace(FACE_JMIN);
        QCOMPARE(s->getConstantValue(DIRECTION_J), 1LL);
        QCOMPARE(s->getFace(), 2LL);
    }

    // Node counts become cell counts and back; other values stay.
    void nodeCellSwitch_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<qint64>("cellIndex");
        // 20 nodes along J bound 19 cells, so node index 20 has no cell of its own and moves to
        // the last one. Index 7 exists in both counts.
        QTest::newRow("J = 20 of 20 moves to 19") << 20LL << 19LL;
        QTest::newRow("J = 7 stays") << 7LL << 7LL;
    }

    void nodeCellSwitch()
    {
        QFETCH(qint64, index);
        QFETCH(qint64, cellIndex);
        auto s = surface(DIRECTION_J, index, true);
        // The spy records only signals sent after it is made, so it has to exist before the first
        // switch.
        QSignalSpy spy(SelectableManager(), &CSelectableManager::SignalSelectableDisplayOnNodes);
        s->setDisplayOnNodes(false, false);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!s->getDisplayOnNodes());
        QCOMPARE(s->getConstantValue(DIRECTION_J), cellIndex);
        QCOMPARE(s->getIJKMin(), IVector3D(1, 1, 1));
        QCOMPARE(s->getIJKMax(), IVector3D(9, 19, 29));
        // Asking for the state already set is ignored: no second signal is sent.
        s->setDisplayOnNodes(false, false);
        QCOMPARE(spy.count(), 1);
        s->setDisplayOnNodes(true, false);
        // On the way back the last cell becomes the last node, 19 to 20, while 7 stays 7.
        QCOMPARE(s->getConstantValue(DIRECTION_J), index);
        QCOMPARE(s->getIJKMax(), IVector3D(10, 20, 30));
        // Done while the surface is still alive, because s deletes it when the function returns.
        SelectableManager()->removeSelectable(s.get(), false);
    }

    void sweepFrames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("position");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("forward");
        // Both rows start at 9.5 and move 1.125 in one frame, to 10.625, which is 0.625 past the
        // maximum of 10. Ping-pong reflects this to 10 - 0.625 = 9.375 and turns backward; loop
        // subtracts the span of 9 and gives 1.625.
        QTest::newRow("ping-pong turns at the maximum") << 1 << 9.375 << 9LL << false;
        QTest::newRow("loop wraps to the minimum") << 0 << 1.625 << 2LL << true;
    }

    void sweepFrames()
    {
        QFETCH(int, mode);
        QFETCH(double, position);
        QFETCH(qint64, index);
        QFETCH(bool, forward);
        auto s = surface(DIRECTION_I, 10);
        s->m_nSweepMin = 1;
        s->m_nSweepMax = 10;
        s->m_nSweepSpeed = 25;
        s->m_nSweepMode = mode;
        s->m_dSweepPosition = 9.5;
        // Zero frames must leave the position exactly as it was.
        s->advanceAnimByFrames(0);
        QCOMPARE(s->m_dSweepPosition, 9.5);
        s->advanceAnimByFrames(1);
        QCOMPARE(s->m_dSweepPosition, position);
        // The index is the position rounded to the nearest node: 9.375 gives 9 and 1.625 gives 2.
        QCOMPARE(s->getConstantValue(DIRECTION_I), index);
        QCOMPARE(s->m_bSweepForward, forward);
        // An empty sweep range changes nothing.
        s->m_nSweepMax = 1;
        // The position is not even pulled into the new range 1 to 1; it keeps its value from the
        // frame before.
        s->advanceAnimByFrames(3);
        QCOMPARE(s->m_dSweepPosition, position);
    }

    void stoppingRestoresTheStartIndex()
    {
        auto s = surface(DIRECTION_K, 5);
        s->setAnimating(true);
        // Starting twice must not list the surface twice. The list is static and shared by all
        // surfaces, so the comparison also needs earlier tests to have left none animating.
        s->setAnimating(true);
        QCOMPARE(CSurfaceSelectable::s_animatingSurfaces, QVector<CSurfaceSelectable*>{s.get()});
        s->m_nSweepMin = 1;
        s->m_nSweepMax = 30;
        s->m_nSweepSpeed = 10;
        for (int f = 0; f < 3; ++f)
            s->advanceAnimByFrames(1);
        // Three frames carry K from 5 to 9. Stopping then has to bring back 5, the index held when
        // the animation started.
        QCOMPARE(s->getConstantValue(DIRECTION_K), 9LL);
        s->setAnimating(false);
        QCOMPARE(s->getConstantValue(DIRECTION_K), 5LL);
        QVERIFY(CSurfaceSelectable::s_animatingSurfaces.isEmpty());
        // A destroyed surface leaves the list.
        s->setAnimating(true);
        // The list holds raw pointers, so destroying a surface that is still animating must remove
        // its entry, or a dangling pointer would remain.
        s.reset();
        QVERIFY(CSurfaceSelectable::s_animatingSurfaces.isEmpty());
    }

    // The Jmin faces of two blocks that share a face continue each other;
    // turning the second block about the shared edge past the angle limit
    // (30°) ends that.
    void adjacency_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("adjacent");
        QTest::newRow("continuing") << 0.0 << true;
        QTest::newRow("turned by 20 degrees") << 20.0 << true;
        QTest::newRow("turned by 50 degrees") << 50.0 << false;
    }

    void adjacency()
    {
        QFETCH(double, degrees);
        QFETCH(bool, adjacent);
        // Each row gets its own scene, so the blocks of one angle never meet those of another or
        // the shared block.
        CSurfaceScene scene(m_dir.path());
        const IVector3D dim(3, 3, 3);
        const qint64 a = scene.addBlock(dim, flat);
        const double angle = degrees * 3.141592653589793 / 180.0;
        // The turn leaves the edge x = 2, y = 0 in place at every angle, so the faces always touch
        // there and only the angle between them decides. At 50 degrees the far corner (4, 0) moves
        // to about (3.29, 1.53).
        const qint64 b = scene.addBlock(dim, [angle](qint64 i, qint64 j, qint64 k) {
            // Continues the first block along x, turned about the line x = 2, y = 0.
            const double x = double(i - 1), y = double(j - 1);
            return DVector3D(2 + x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle),
                             double(k - 1));
        });
        CFaceSelectable first(1, scene.simulationId(), CSurfaceScene::kView, a, FACE_JMIN, false);
        CFaceSelectable second(1, scene.simulationId(), CSurfaceScene::kView, b, FACE_JMIN, false);
        QCOMPARE(first.isAdjacent(&second), adjacent);
        // Adjacency has to hold both ways, whichever face is asked.
        QCOMPARE(second.isAdjacent(&first), adjacent);
        QVERIFY(first.createBinaryTree());
        // A surface that is no whole face is never adjacent.
        CSurfaceSelectable middle(1, scene.simulationId(), CSurfaceScene::kView, b, DIRECTION_J, 2,
                                  IVector3D(1, 1, 1), dim, false);
        QCOMPARE(middle.getFace(), -1LL);
        QVERIFY(!first.isAdjacent(&middle));
        QVERIFY(!middle.createBinaryTree());
    }

    void identification()
    {
        auto s = surface(DIRECTION_K, 7);
        const QByteArray bytes = s->saveIdentification();
        QVERIFY(s->isMatchIdentification(bytes));
        auto other = surface(DIRECTION_K, 8);
        QVERIFY(!other->isMatchIdentification(bytes));
        s->setIJKMax(DIRECTION_I, 9);
        QCOMPARE(s->getIJKMax(), IVector3D(9, 20, 30));
        QVERIFY(!s->isMatchIdentification(bytes));

        CFaceSelectable face(1, m_scene->simulationId(), CSurfaceScene::kView, m_block, FACE_KMAX, false);
        const QByteArray faceBytes = face.saveIdentification();
        QVERIFY(face.isMatchIdentification(faceBytes));
        CFaceSelectable otherFace(1, m_scene->simulationId(), CSurfaceScene::kView, m_block, FACE_KMIN, false);
        QVERIFY(!otherFace.isMatchIdentification(faceBytes));
    }

    void duplicateKeepsThePatch()
    {
        auto s = surface(DIRECTION_J, 4, true);
        // A minimum other than the default (1, 1, 1) shows that the copy takes over the current
        // range and not the block's.
        s->setIJKMin(IVector3D(2, 1, 3));
        // The first argument becomes the copy's view id. The caller owns the copy, so it too
        // leaves the manager before the pointers free both surfaces.
        std::unique_ptr<ISelectable> copy(s->createDuplicate(2, m_block));
        auto* surfaceCopy = qobject_cast<CSurfaceSelectable*>(copy.get());
        QVERIFY(surfaceCopy);
        QCOMPARE(surfaceCopy->getViewId(), 2LL);
        QCOMPARE(surfaceCopy->getConstantDirection(), DIRECTION_J);
        QCOMPARE(surfaceCopy->getConstantValue(DIRECTION_J), 4LL);
        QCOMPARE(surfaceCopy->getIJKMin(), IVector3D(2, 1, 3));
        SelectableManager()->removeSelectable(copy.get(), false);
        SelectableManager()->removeSelectable(s.get(), false);
    }
};

} // namespace tst_surfaceselectable

using tst_surfaceselectable::TestSurfaceSelectable;

// The using declaration above lets the macro name the class without its namespace. The moc include
// is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSurfaceSelectable)
#include "tst_surfaceselectable.moc"
