// A Nubra zone's boundary conditions and envelopes as they are created,
// edited, duplicated and deleted, with their selectables in two views kept
// in step; the zone's grid registration and its issues, handedness under
// transforms, the ranges that follow a reversed index direction; and the
// crop ranges, with a property test on random boxes.
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/solver/bctables.h"
#include "core/transform.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/interpolationdata.h"
#include "support/zoneblocks.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace tst_nubrazoneedit {

using namespace zoneblocks;

namespace {

// Present in a zone's pack when its grid is left-handed; a right-handed zone has no such key, so
// the tests check the key's presence as well as the getter.
const QString kIsRHS = QStringLiteral("Grid.IsRHS");

// Whether the pack holds the key at all: absent keys read as the default.
bool stored(const CDataPack& pack, const QString& key)
{
    // An absent key returns whichever default was passed, so it equals both defaults in turn and
    // the result is false. A key that really holds 123456 fails the first comparison but passes
    // the second, so no stored value is mistaken for an absent one.
    return pack.getParameterInt(key, 123456) != 123456 || pack.getParameterInt(key, 654321) != 654321;
}

bool storedBool(const CDataPack& pack, const QString& key)
{
    // A bool has no spare value to serve as a marker, so the two possible defaults are compared
    // with each other: a stored key gives the same answer twice, an absent one gives true and then
    // false.
    return pack.getParameterBool(key, true) == pack.getParameterBool(key, false);
}

// The boxes of a crop as (lower, upper) pairs.
QVector<QPair<IVector3D, IVector3D>> boxes(const QVector<IVector3D>& out)
{
    QVector<QPair<IVector3D, IVector3D>> list;
    // The list is flat, with a lower corner at each even position and its upper corner right after
    // it. The bound b + 1 keeps an empty list or an unpaired last corner from being read past the
    // end.
    for (int b = 0; b + 1 < out.size(); b += 2)
        list.append(qMakePair(out.at(b), out.at(b + 1)));
    return list;
}

// Both corners belong to the box, hence the + 1 in each direction: (1,1,1) to (6,10,10) holds 6 *
// 10 * 10 = 600 points. Neighbouring pieces share a plane, so their point counts add up to more
// than the box holds.
qint64 points(const QPair<IVector3D, IVector3D>& box)
{
    return (box.second.x - box.first.x + 1) * (box.second.y - box.first.y + 1) * (box.second.z - box.first.z + 1);
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function, and
// around each row where a function has a matching _data() slot. Every test or row therefore starts
// with a new case and zone, and ids counted from 1 in one test do not depend on another.
class TestNubraZoneEdit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised by one in init() before use, so each test or data row gets a view id of its own.
    qint64 m_view = 1700;
    CNubraSimulation* m_case = nullptr;
    CZone* m_zone = nullptr;
    // Holds a usable view id only in a test that has called showTwice(); init() does not reset it.
    qint64 m_second = -1;

    // A second view showing the same case.
    void showTwice()
    {
        // The offset keeps the second id clear of the first ids, which grow by just one per test
        // or row.
        m_second = m_view + 5000;
        SimulationManager()->addSimulation(m_case->getId(), m_second, -1);
    }

    // The two counters read one view at a time. Passing -1 as the view to the zone's selectable
    // getters collects those of all views instead, which some tests use directly.
    int bcCount(qint64 view, qint64 id) const { return m_zone->getBCSelectable(view, id).size(); }
    int envelopeCount(qint64 view, qint64 id) const { return m_zone->getEnvelopeSelectable(view, id).size(); }

    // A zone of the case that has no grid registered yet.
    CZone* unregisteredZone(const IVector3D& n, qint64 index)
    {
        // The dimension and block index are what registerGrid() compares with the file, so they
        // are set here, ahead of it. The caller still has to give a file name and call
        // registerGrid() itself.
        CZone* zone = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("new"));
        zone->setDimension(n);
        zone->setGridFileIndex(index);
        return zone;
    }

private slots:
    // The grid files are written once and shared by every test, so a test must not alter them.
    // They vanish with m_dir when the test object is destroyed.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        QVERIFY(writeBlocks(m_dir.path()));
        // A file whose second block has another size than the zone expects.
        QVERIFY(writeGrid(m_dir.filePath(QStringLiteral("two.x")), {kShared, IVector3D(4, 4, 4)}, boxNodes));
    }
    // The case has to exist before the zone that is created in it, and the zone before its
    // selectables. m_zone has its grid registered already; tests of registration make another zone
    // through unregisteredZone().
    void init()
    {
        m_case = registeredCase(++m_view);
        m_zone = curvedZone(m_case, m_dir.path());
        m_zone->createSelectable(-1);
    }
    // Qt Test runs this after a failed test too, so views left by one test do not stay registered
    // for the next.
    void cleanup() { removeAllViews(); }

    // ---- Boundary conditions and envelopes ---------------------------------

    void idsFollowTheLastEntry()
    {
        // A new id is one above the last remaining id, not the lowest free one. With 1, 2, 3 and 3
        // deleted, the next is 3 again; with 2 deleted from 1, 2, 3 the gap stays and the next is
        // 4, leaving 1, 3, 4. Code that keeps an id after a delete can therefore meet a different
        // entry under it.
        QCOMPARE(m_zone->createBC(FACE_IMIN, NUBRA_BC_WALL, false), qint64(1));
        QCOMPARE(m_zone->createBC(FACE_IMAX, NUBRA_BC_WALL, false), qint64(2));
        QCOMPARE(m_zone->createBC(FACE_JMIN, NUBRA_BC_WALL, false), qint64(3));
        m_zone->deleteBC(3);
        QCOMPARE(m_zone->createBC(FACE_JMIN, NUBRA_BC_WALL, false), qint64(3));
        m_zone->deleteBC(2);
        QCOMPARE(m_zone->createBC(FACE_JMIN, NUBRA_BC_WALL, false), qint64(4));
        QCOMPARE(m_zone->getBCIdList(), QVector<qint64>({1, 3, 4}));

        const IVector3D a(1, 1, 1), b(3, 4, 5);
        QCOMPARE(m_zone->createEnvelope(a, b, false), qint64(1));
        QCOMPARE(m_zone->createEnvelope(a, b, false), qint64(2));
        QCOMPARE(m_zone->createEnvelope(a, b, false), qint64(3));
        m_zone->deleteEnvelope(3);
        QCOMPARE(m_zone->createEnvelope(a, b, false), qint64(3));
        m_zone->deleteEnvelope(2);
        QCOMPARE(m_zone->createEnvelope(a, b, false), qint64(4));
        // Envelopes start without usage and take their range.
        QCOMPARE(m_zone->getEnvelopeUsage(4), qint64(0));
        // Asks for the key itself, because a usage of 0 from the getter alone would not show that
        // creation wrote the entry.
        QVERIFY(stored(*m_zone, QStringLiteral("Envelope.4.Usage")));
        QCOMPARE(m_zone->getEnvelopeIJKMin(4), a);
        QCOMPARE(m_zone->getEnvelopeIJKMax(4), b);
        // Unknown ids: no change, -1 where an id is returned.
        QCOMPARE(m_zone->duplicateBC(2), qint64(-1));
        QCOMPARE(m_zone->duplicateEnvelope(2), qint64(-1));
        // Id 2 was deleted from both lists above. A setter that wrote its value without looking
        // the id up would bring a half-filled group back into the pack, which the two id lists
        // below would reveal.
        m_zone->setBCType(2, NUBRA_BC_FARFIELD);
        m_zone->setBCLimits(2, a, b);
        m_zone->setEnvelopeLimits(2, a, b);
        QVERIFY(!m_zone->getSubParameterIdList(QStringLiteral("BC")).contains(2));
        QVERIFY(!m_zone->getSubParameterIdList(QStringLiteral("Envelope")).contains(2));
    }

    void createBCSubTypes_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subType");
        QTest::newRow("wall on K minimum: Default") << int(FACE_KMIN) << int(NUBRA_BC_WALL) << 2;
        QTest::newRow("symmetry: no subtype key") << int(FACE_JMAX) << int(NUBRA_BC_SYMMETRY) << -1;
        QTest::newRow("farfield: Riemann") << int(FACE_IMAX) << int(NUBRA_BC_FARFIELD) << 0;
        QTest::newRow("face 0 makes the group") << int(FACE_IMIN) << int(NUBRA_BC_SYMMETRY) << -1;
    }
    void createBCSubTypes()
    {
        QFETCH(int, face);
        QFETCH(int, type);
        QFETCH(int, subType);
        const qint64 id = m_zone->createBC(Face_e(face), NubraBCType_e(type), false);
        QCOMPARE(m_zone->getBCIdList(), QVector<qint64>{id});
        QCOMPARE(m_zone->getBCFace(id), qint64(face));
        QCOMPARE(m_zone->getBCType(id), qint64(type));
        QCOMPARE(m_zone->getBCSubType(id), qint64(subType));
        // The key can be spelled with a fixed 1 because init() supplies a new zone for each row,
        // so the first condition gets id 1.
        QCOMPARE(stored(*m_zone, QStringLiteral("BC.1.BCSubType")), subType != -1);
        QVERIFY(stored(*m_zone, QStringLiteral("BC.1.FaceIndex")));
        if (subType >= 0)
            QVERIFY(!getBCSubTypeNameList(NubraBCType_e(type), Face_e(face)).isEmpty());
        // A new condition takes the index range of the whole block, not just the plane of its
        // face; narrowing it is left to setBCLimits() and the single-corner setters.
        QCOMPARE(m_zone->getBCIJKMin(id), IVector3D(1, 1, 1));
        QCOMPARE(m_zone->getBCIJKMax(id), kCurved);
    }

    // Each edit is checked on both sides, in the zone's stored values and in the selectables of
    // both views. The second view is added before anything is created, so that creation and
    // duplication have two views to serve.
    void duplicateAndDeleteKeepViewsInStep()
    {
        showTwice();
        const qint64 first = m_zone->createBC(FACE_KMAX, NUBRA_BC_WALL, true);
        // The limits are changed before duplicating, so the copy's selectables can only pass if
        // they are built from the edited range and not from the whole block that createBC() starts
        // with.
        m_zone->setBCLimits(first, IVector3D(2, 3, 30), IVector3D(8, 9, 30));
        const qint64 copy = m_zone->duplicateBC(first);
        QCOMPARE(copy, qint64(2));
        for (qint64 view : {m_view, m_second}) {
            QCOMPARE(bcCount(view, first), 1);
            QCOMPARE(bcCount(view, copy), 1);
            CNubraBCSelectable* s = m_zone->getBCSelectable(view, copy).first();
            QCOMPARE(s->getIJKMin(), IVector3D(2, 3, 30));
            QCOMPARE(s->getIJKMax(), IVector3D(8, 9, 30));
        }
        QCOMPARE(m_zone->getBCIJKMax(copy), IVector3D(8, 9, 30));
        m_zone->deleteBC(first);
        for (qint64 view : {m_view, m_second}) {
            QCOMPARE(bcCount(view, first), 0);
            QCOMPARE(bcCount(view, copy), 1);
        }
        // Type and face edits reach every view.
        m_zone->setBCFace(copy, FACE_KMIN);
        m_zone->setBCType(copy, NUBRA_BC_PERIODIC);
        // View -1 returns the selectables of all views, here one from each of the two.
        QCOMPARE(m_zone->getBCSelectable(-1, copy).size(), 2);
        for (CNubraBCSelectable* s : m_zone->getBCSelectable(-1, copy)) {
            QCOMPARE(s->getFace(), qint64(FACE_KMIN));
            QCOMPARE(s->getBCType(), NUBRA_BC_PERIODIC);
        }

        const qint64 envelope = m_zone->createEnvelope(IVector3D(2, 2, 2), IVector3D(4, 5, 6), true);
        // The id 77 names no item of the case; it only has to turn up in the copy's subject list.
        m_zone->addEnvelopeSubject(envelope, 77);
        const qint64 envelopeCopy = m_zone->duplicateEnvelope(envelope);
        QCOMPARE(m_zone->getEnvelopeSubjectIdList(envelopeCopy), QVector<qint64>{77});
        for (qint64 view : {m_view, m_second})
            QCOMPARE(envelopeCount(view, envelopeCopy), 1);
        // A range lower corner past the old upper one still arrives whole.
        m_zone->setEnvelopeLimits(envelopeCopy, IVector3D(7, 8, 9), IVector3D(9, 10, 11));
        for (CNubraEnvelopeSelectable* s : m_zone->getEnvelopeSelectable(-1, envelopeCopy)) {
            QCOMPARE(s->getIJKMin(), IVector3D(7, 8, 9));
            QCOMPARE(s->getIJKMax(), IVector3D(9, 10, 11));
        }
        m_zone->deleteEnvelope(envelope);
        for (qint64 view : {m_view, m_second}) {
            QCOMPARE(envelopeCount(view, envelope), 0);
            QCOMPARE(envelopeCount(view, envelopeCopy), 1);
        }
    }

    // Fractions live under their own BCComp keys, named by condition id and component, apart from
    // the BC group. 999999.0 is what the getter returns when no such key exists, so it stands here
    // for "no fraction stored".
    void reusedIdHasNoFractions()
    {
        const qint64 id = m_zone->createBC(FACE_IMIN, NUBRA_BC_FARFIELD, false);
        m_zone->setParameter(QStringLiteral("BCComp.1.0.Data"), 0.25, 999999.0);
        // A copy takes no fractions.
        const qint64 copy = m_zone->duplicateBC(id);
        QCOMPARE(m_zone->getBCComponentFraction(copy, 0), 999999.0);
        // The copy goes first so that the list is empty once the original is deleted too. Were the
        // copy, id 2, still there, the next condition would get 3 and not the reused id 1 that
        // this test needs.
        m_zone->deleteBC(copy);
        // Deleting leaves them in the pack; a new condition under the id
        // starts without them.
        m_zone->deleteBC(id);
        QCOMPARE(m_zone->getBCComponentFraction(id, 0), 0.25);
        QCOMPARE(m_zone->createBC(FACE_IMIN, NUBRA_BC_WALL, false), id);
        QCOMPARE(m_zone->getBCComponentFraction(id, 0), 999999.0);
    }

    void unchangedLimitsTouchNoSelectable()
    {
        const qint64 id = m_zone->createBC(FACE_IMIN, NUBRA_BC_WALL, true);
        m_zone->setBCLimits(id, IVector3D(1, 2, 3), IVector3D(1, 10, 20));
        CNubraBCSelectable* s = m_zone->getBCSelectable(m_view, id).first();
        QCOMPARE(s->getIJKMin(), IVector3D(1, 2, 3));
        // Marked by hand: an edit that stores nothing new must leave it so.
        s->setIJKMin(IVector3D(1, 5, 5));
        // The selectable now says (1,5,5) while the zone stores (1,2,3). If any of these three
        // calls refreshed the selectable without comparing first, its corner would jump back to
        // (1,2,3) and the check after them would fail.
        m_zone->setBCLimits(id, IVector3D(1, 2, 3), IVector3D(1, 10, 20));
        m_zone->setBCIJKMin(id, IVector3D(1, 2, 3));
        m_zone->setBCIJKMax(id, IVector3D(1, 10, 20));
        QCOMPARE(s->getIJKMin(), IVector3D(1, 5, 5));
        // The counterpart: a value that differs from the stored one does reach the selectable and
        // replaces the mark set by hand.
        m_zone->setBCIJKMin(id, IVector3D(1, 4, 4));
        QCOMPARE(s->getIJKMin(), IVector3D(1, 4, 4));
        m_zone->setBCIJKMax(id, IVector3D(1, 6, 7));
        QCOMPARE(s->getIJKMax(), IVector3D(1, 6, 7));
        QCOMPARE(m_zone->getBCIJKMax(id), IVector3D(1, 6, 7));
    }

    // The result is the envelope's id, not its position: of ids 1, 2 and 3 the last two have equal
    // ranges and 2 is returned. Both corners must match, so envelope 1, which shares only the
    // upper corner, is passed over, and no match gives -1.
    void envelopeIndexTakesTheEarlier()
    {
        const IVector3D a(2, 2, 2), b(5, 5, 5);
        m_zone->createEnvelope(IVector3D(1, 1, 1), b, false);
        const qint64 first = m_zone->createEnvelope(a, b, false);
        m_zone->createEnvelope(a, b, false);
        QCOMPARE(m_zone->getEnvelopeIndex(a, b), first);
        QCOMPARE(m_zone->getEnvelopeIndex(a, IVector3D(5, 5, 6)), qint64(-1));
    }

    // Components 0 and 2 are active and 1 is not, so a loop that stopped at the first inactive
    // component, or wrote to all of them, would fail one of the checks.
    void freeStreamFractions()
    {
        CSolver& solver = m_case->getSolver();
        solver.setComponentActive(0, true);
        solver.setComponentActive(2, true);
        solver.setComponentFraction(0, 0.7);
        solver.setComponentFraction(2, 0.3);
        const qint64 id = m_zone->createBC(FACE_IMIN, NUBRA_BC_FARFIELD, false);
        m_zone->setParameter(QStringLiteral("BCComp.1.1.Data"), 0.5, 999999.0);
        m_zone->loadBCFSComponent(id);
        QCOMPARE(m_zone->getBCComponentFraction(id, 0), 0.7);
        QCOMPARE(m_zone->getBCComponentFraction(id, 2), 0.3);
        // Inactive components keep what they had.
        QCOMPARE(m_zone->getBCComponentFraction(id, 1), 0.5);
        // Unknown ids and zones outside any case change nothing.
        m_zone->loadBCFSComponent(9);
        QCOMPARE(m_zone->getBCComponentFraction(9, 0), 999999.0);
        CZone loose;
        // Writing the face index by hand gives the loose zone a condition 1, so the lookup of the
        // id cannot be what stops the call; the missing case is.
        loose.setParameter(QStringLiteral("BC.1.FaceIndex"), 0LL, 999999LL);
        loose.loadBCFSComponent(1);
        QCOMPARE(loose.getBCComponentFraction(1, 0), 999999.0);
    }

    // ---- Grid ----------------------------------------------------------------

    void relativeNameResolvesBesideTheCase()
    {
        // The relative name is resolved against the folder of this path, so it has to be set
        // before registerGrid(). As the absolute name points nowhere, registration falls back on
        // the relative one and then rewrites the absolute name to the file it found.
        m_case->setFilePath(m_dir.filePath(QStringLiteral("case.nbr")));
        CZone* zone = unregisteredZone(kCurved, 0);
        zone->setGridAbsoluteFileName(QStringLiteral("/nowhere/curved.x"));
        zone->setGridRelativeFileName(QStringLiteral("curved.x"));
        zone->registerGrid();
        QCOMPARE(zone->getIssue(), qint64(-1));
        QCOMPARE(zone->getGridAbsoluteFileName(), m_dir.filePath(QStringLiteral("curved.x")));
        QCOMPARE(zone->getNodeCount(), kCurved.x * kCurved.y * kCurved.z);
        // An existing absolute name gives the relative one.
        CZone* other = unregisteredZone(kCurved, 0);
        other->setGridAbsoluteFileName(m_dir.filePath(QStringLiteral("curved.x")));
        other->registerGrid();
        QCOMPARE(other->getGridRelativeFileName(), QStringLiteral("curved.x"));
        QCOMPARE(other->getIssue(), qint64(-1));
    }

    // The issue codes as the rows show them: 0 when the file is missing or the index is at or past
    // the block count, 1 when the block's size differs from the zone's dimension or the index is
    // -1, and -1 for no issue. Indices start at 0, so index 1 in a one-block file is already out
    // of range.
    void gridIssues_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<IVector3D>("n");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<qint64>("issue");
        QTest::newRow("missing file") << "gone.x" << kCurved << qint64(0) << qint64(0);
        QTest::newRow("index at the block count") << "curved.x" << kCurved << qint64(1) << qint64(0);
        QTest::newRow("index past the block count") << "shared.x" << kShared << qint64(5) << qint64(0);
        QTest::newRow("size mismatch") << "curved.x" << IVector3D(10, 20, 31) << qint64(0) << qint64(1);
        QTest::newRow("wrong-size block in a multi-block file") << "two.x" << kShared << qint64(1) << qint64(1);
        QTest::newRow("index -1") << "curved.x" << kCurved << qint64(-1) << qint64(1);
        QTest::newRow("second block fits") << "two.x" << IVector3D(4, 4, 4) << qint64(1) << qint64(-1);
    }
    void gridIssues()
    {
        QFETCH(QString, file);
        QFETCH(IVector3D, n);
        QFETCH(qint64, index);
        QFETCH(qint64, issue);
        CZone* zone = unregisteredZone(n, index);
        const QString path = m_dir.filePath(file);
        zone->setGridAbsoluteFileName(path);
        zone->registerGrid();
        QCOMPARE(zone->getIssue(), issue);
        // Nodes are counted only after a successful registration; a failed one leaves the count at
        // zero and, as the next check shows, the file name as it was given.
        QCOMPARE(zone->getNodeCount() > 0, issue == -1);
        QCOMPARE(zone->getGridAbsoluteFileName(), path);
        QCOMPARE(getGridBlockCount(m_dir.filePath(QStringLiteral("two.x"))), qint64(2));
    }

    // Handedness is that of the file's block combined with the zone's grid transform. Mirroring
    // one axis flips it, so the left-handed file becomes right-handed after one flip and
    // left-handed again after two, when the composed transform is the identity.
    void handednessFollowsTransforms()
    {
        CZone* zone = unregisteredZone(kCurved, 0);
        zone->setGridAbsoluteFileName(m_dir.filePath(QStringLiteral("mirrored.x")));
        zone->registerGrid();
        QCOMPARE(zone->getIssue(), qint64(-1));
        QVERIFY(storedBool(*zone, kIsRHS));
        QVERIFY(!zone->getIsRightHand());
        // y turned over once more: right-handed, and the key goes.
        CTransform flipY;
        flipY.appendScale(DVector3D(1.0, -1.0, 1.0), DVector3D(0, 0, 0));
        zone->transformItem(flipY, true);
        QVERIFY(zone->getIsRightHand());
        QVERIFY(!storedBool(*zone, kIsRHS));
        QVERIFY(!zone->getGridTransform().isIdentity());
        // Composed once more: back to the file's handedness.
        zone->transformItem(flipY, true);
        QVERIFY(zone->getGridTransform().isIdentity());
        QVERIFY(!zone->getIsRightHand());
        // The right-handed block stores nothing; batch loads skip the test.
        m_zone->calcIsRightHand();
        QVERIFY(!storedBool(*m_zone, kIsRHS));
        m_case->setLoadLevel(NUBRA_LOAD_DATA_ONLY);
        // This flip would make the zone right-handed if the test were run. At the data-only load
        // level it is not, so the previous answer, left-handed, stays.
        zone->transformItem(flipY, true);
        QVERIFY(!zone->getIsRightHand());
    }

    void reversedDirectionMovesRanges()
    {
        CZone* zone = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("tall"));
        const IVector3D n(10, 41, 12);
        zone->setDimension(n);
        storeBC(zone, 1, FACE_JMIN, NUBRA_BC_WALL, IVector3D(2, 1, 3), IVector3D(9, 1, 11));
        storeBC(zone, 2, FACE_IMIN, NUBRA_BC_WALL, IVector3D(1, 5, 1), IVector3D(1, 20, 12));
        storeEnvelope(zone, 1, IVector3D(1, 1, 1), IVector3D(10, 41, 12));
        storeEnvelope(zone, 2, IVector3D(1, 3, 1), IVector3D(10, 7, 12));
        // The forcing and the solver's output file refer to the zone by its item id and hold index
        // ranges of their own, so the conversion has to reach them as well as the zone's
        // conditions and envelopes.
        auto* overlap = createItem<CForcing>(m_case, ITEM_TYPE_FORCING, QStringLiteral("overlap"));
        overlap->setZoneId(0, zone->getItemId(), FACE_KMIN, IVector3D(1, 5, 1), IVector3D(10, 20, 1));
        CSolver& solver = m_case->getSolver();
        const qint64 file = solver.addOutputFile(true);
        solver.setOutputFileDataScopeId(file, 0, zone->getItemId());
        solver.setOutputFileDataIJKMin(file, 0, IVector3D(1, 5, 1));
        solver.setOutputFileDataIJKMax(file, 0, IVector3D(10, 20, 12));

        zone->setConvert(IVector3D(0, 1, 0), false);
        zone->applyConvertOnValues();
        QCOMPARE(zone->getBCFace(1), qint64(FACE_JMAX));
        QCOMPARE(zone->getBCIJKMin(1), IVector3D(2, 1, 3));
        QCOMPARE(zone->getBCIJKMax(1), IVector3D(9, 1, 11));
        QCOMPARE(zone->getBCFace(2), qint64(FACE_IMIN));
        QCOMPARE(zone->getBCIJKMin(2), IVector3D(1, 22, 1));
        QCOMPARE(zone->getBCIJKMax(2), IVector3D(1, 37, 12));
        QCOMPARE(zone->getEnvelopeIJKMin(1), IVector3D(1, 1, 1));
        QCOMPARE(zone->getEnvelopeIJKMax(1), IVector3D(10, 41, 12));
        QCOMPARE(zone->getEnvelopeIJKMin(2), IVector3D(1, 35, 1));
        QCOMPARE(zone->getEnvelopeIJKMax(2), IVector3D(10, 39, 12));
        QCOMPARE(overlap->getZoneIJKMin(0), IVector3D(1, 22, 1));
        QCOMPARE(overlap->getZoneIJKMax(0), IVector3D(10, 37, 1));
        QCOMPARE(solver.getOutputFileDataIJKMin(file, 0), IVector3D(1, 22, 1));
        QCOMPARE(solver.getOutputFileDataIJKMax(file, 0), IVector3D(10, 37, 12));
    }

    // The interpolation search against a target grid, the zone's own
    // grid as donor: counts what it found and the donors searched, and stops
    // once every point is found.
    void interpolationSearch()
    {
        CZone* target = curvedZone(m_case, m_dir.path(), QStringLiteral("target"));
        IGrid* grid = GridManager()->getTransformGrid(m_case->getId(), target->getItemId(), -1.0);
        QVERIFY(grid);
        // One target point per cell is searched, so the expected count is the product of n - 1.
        // The record buffer is sized by nodes and is thus larger than needed; the records past the
        // cell count stay unfilled.
        const qint64 cells = (kCurved.x - 1) * (kCurved.y - 1) * (kCurved.z - 1);
        QVector<SInterpolationData> records(int(kCurved.x * kCurved.y * kCurved.z));
        // Without a buffer nothing happens.
        m_zone->searchInterpolation(grid, 5, nullptr);
        QCOMPARE(m_zone->getSearchFoundCount(), qint64(0));
        // The zone writes its results straight into this memory, so records must not be resized or
        // destroyed while searches may still run. The second argument is the number of points to
        // find, which tells the search when it is done.
        m_zone->setSearchBuffer(records.data(), cells);
        m_zone->searchInterpolation(grid, 5, nullptr);
        QCOMPARE(m_zone->getSearchFoundCount(), cells);
        QCOMPARE(m_zone->getSearchedDonorIdList(), QVector<qint64>{5});
        int named = 0;
        for (const SInterpolationData& record : records)
            named += record.donorId == 5 && record.donorCell.x >= 0;
        QCOMPARE(qint64(named), cells);
        // All found: a further search is not run.
        m_zone->searchInterpolation(grid, 6, grid);
        // Donor 6 is missing from the list because the list names donors that were really
        // searched, not those that were offered.
        QCOMPARE(m_zone->getSearchedDonorIdList(), QVector<qint64>{5});
        grid->Dispose();
    }

    // ---- Cropping -------------------------------------------------------------

    void cropCases_data()
    {
        QTest::addColumn<IVector3D>("n");
        QTest::addColumn<qint64>("maxPoints");
        QTest::addColumn<IVector3D>("limits");
        QTest::addColumn<IVector3D>("enabled");
        QTest::addColumn<QVector<IVector3D>>("expected");
        const IVector3D all(1, 1, 1), two(2, 2, 2);
        QTest::newRow("10^3 at 1000: cut across I at 6")
            << IVector3D(10, 10, 10) << qint64(1000) << two << all
            << QVector<IVector3D>{{1, 1, 1}, {6, 10, 10}, {6, 1, 1}, {10, 10, 10}};
        QTest::newRow("10^3 at 2000: uncropped") << IVector3D(10, 10, 10) << qint64(2000) << two << all
                                                 << QVector<IVector3D>();
        QTest::newRow("3^3, limits 3: uncut") << IVector3D(3, 3, 3) << qint64(27) << IVector3D(3, 3, 3) << all
                                              << QVector<IVector3D>();
        QTest::newRow("3^3, limits 2: I 1..2 and 2..3")
            << IVector3D(3, 3, 3) << qint64(27) << two << all
            << QVector<IVector3D>{{1, 1, 1}, {2, 3, 3}, {2, 1, 1}, {3, 3, 3}};
        QTest::newRow("all directions disabled") << IVector3D(50, 50, 50) << qint64(10) << two << IVector3D(0, 0, 0)
                                                 << QVector<IVector3D>();
        QTest::newRow("J and K equal: J first")
            << IVector3D(4, 9, 9) << qint64(324) << two << all
            << QVector<IVector3D>{{1, 1, 1}, {4, 5, 9}, {1, 5, 1}, {4, 9, 9}};
        // 2 points in I cannot be halved: the box is left whole (it used to
        // recurse without end).
        QVector<IVector3D> slices;
        for (qint64 i = 1; i < 10; ++i)
            slices << IVector3D(i, 1, 1) << IVector3D(i + 1, 10, 10);
        QTest::newRow("10^3, only I enabled, 150 points: slices of 2 points")
            << IVector3D(10, 10, 10) << qint64(150) << two << IVector3D(1, 0, 0) << slices;
    }
    void cropCases()
    {
        QFETCH(IVector3D, n);
        QFETCH(qint64, maxPoints);
        QFETCH(IVector3D, limits);
        QFETCH(IVector3D, enabled);
        QFETCH(QVector<IVector3D>, expected);
        CZone* zone = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("crop"));
        zone->setDimension(n);
        for (int d = 0; d < 3; ++d) {
            zone->setEnableCropDirection(d, enabled[d] != 0);
            zone->setCropLimit(d, limits[d]);
        }
        // Leaves an old piece with board 3 in the zone, so that the rows expecting no crop prove
        // that cropZone() clears earlier results, and the cropped rows that every board is reset
        // to -1.
        zone->setCropData({IVector3D(1, 1, 1)}, {IVector3D(2, 2, 2)}, {3});
        zone->cropZone(maxPoints);
        QVector<IVector3D> got;
        for (int b = 0; b < zone->getCropCount(); ++b)
            got << zone->getCropStartList().at(b) << zone->getCropEndList().at(b);
        QCOMPARE(got, expected);
        QCOMPARE(zone->getIsCropped(), !expected.isEmpty());
        QCOMPARE(zone->getCropBoardList(), QVector<qint64>(expected.size() / 2, -1));
    }

    // Random boxes, limits and enables: the pieces tile the box, neighbours
    // share one point plane, and each is below the maximum unless none of
    // its directions could be cut.
    void cropPropertyOnRandomBoxes()
    {
        // The fixed seed repeats the same draws, so the run number in a failure message can be
        // found again.
        std::mt19937 random(20261218u);
        QElapsedTimer watchdog;
        watchdog.start();
        for (int run = 0; run < 400; ++run) {
            const IVector3D n(1 + random() % 40, 1 + random() % 40, 1 + random() % 40);
            // The box starts anywhere from 1 to 5, which catches code that takes indices as
            // counted from 1.
            const IVector3D start(1 + random() % 5, 1 + random() % 5, 1 + random() % 5);
            const IVector3D end(start.x + n.x - 1, start.y + n.y - 1, start.z + n.z - 1);
            // Every seventh run gets a maximum of 0 to 2, which pieces can hardly get below, so
            // cutting goes on until size or limits stop it.
            const qint64 maxPoints = run % 7 == 0 ? qint64(random() % 3) : qint64(1 + random() % 4000);
            QVector<bool> enabled;
            QVector<qint64> limits;
            for (int d = 0; d < 3; ++d) {
                enabled << (random() % 4 != 0);
                limits << qint64(random() % 5);
            }
            QVector<IVector3D> out;
            CZone::cropRange(start, end, maxPoints, enabled, limits, out);
            const auto list = boxes(out);
            // Unlike cropZone(), which leaves the zone without pieces when nothing is cut,
            // cropRange() returns the uncut box as a single piece.
            QVERIFY(!list.isEmpty());
            // Tiling: every cell of the box lies in exactly one piece, and
            // every point in at least one; pieces lie inside the box.
            const qint64 total = n.x * n.y * n.z;
            QVector<int> cells(int(total), 0);
            QVector<int> nodes(int(total), 0);
            auto at = [&](qint64 i, qint64 j, qint64 k) {
                return int((i - start.x) + n.x * ((j - start.y) + n.y * (k - start.z)));
            };
            for (const auto& box : list) {
                for (int d = 0; d < 3; ++d) {
                    QVERIFY(box.first[d] >= start[d] && box.second[d] <= end[d]);
                    QVERIFY(box.first[d] <= box.second[d]);
                }
                for (qint64 k = box.first.z; k <= box.second.z; ++k)
                    for (qint64 j = box.first.y; j <= box.second.y; ++j)
                        for (qint64 i = box.first.x; i <= box.second.x; ++i) {
                            ++nodes[at(i, j, k)];
                            // A cell is named by its lower corner, so points on a piece's upper
                            // plane start none: pieces 1..6 and 6..10 count cells 1..5 and 6..9,
                            // and the shared plane 6 is counted once. Where the whole box is one
                            // point thick there are no cells in that direction, so its single
                            // plane counts instead; otherwise a flat box would have nothing to
                            // check.
                            const bool cell = (i < box.second.x || n.x == 1) && (j < box.second.y || n.y == 1) &&
                                              (k < box.second.z || n.z == 1);
                            if (cell)
                                ++cells[at(i, j, k)];
                        }
                // Too big only when no direction could be cut.
                if (points(box) >= maxPoints) {
                    for (int d = 0; d < 3; ++d) {
                        const qint64 m = box.second[d] - box.first[d] + 1;
                        // The three reasons for leaving a direction uncut: it is disabled, it has
                        // fewer than 3 points (2 points would give back the same piece), or its
                        // first piece of m / 2 + 1 points would be smaller than the limit.
                        QVERIFY2(!enabled[d] || m < 3 || limits[d] > m / 2 + 1,
                                 qPrintable(QStringLiteral("run %1: piece could be cut").arg(run)));
                    }
                }
            }
            for (qint64 k = start.z; k <= end.z; ++k)
                for (qint64 j = start.y; j <= end.y; ++j)
                    for (qint64 i = start.x; i <= end.x; ++i) {
                        // Points on shared planes are counted more than once, so only a lower
                        // bound holds for them, while cells must match exactly.
                        QVERIFY(nodes[at(i, j, k)] >= 1);
                        const bool cell = (i < end.x || n.x == 1) && (j < end.y || n.y == 1) && (k < end.z || n.z == 1);
                        if (cell)
                            QCOMPARE(cells[at(i, j, k)], 1);
                    }
        }
        QVERIFY2(watchdog.elapsed() < 60000, "cropping took too long");
    }

    // Degenerate extents and limits end at once.
    void cropEnds_data()
    {
        QTest::addColumn<IVector3D>("n");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("pieces");
        QTest::newRow("2 x 2 x 2, limit 0") << IVector3D(2, 2, 2) << qint64(0) << 1;
        QTest::newRow("2 x 2 x 2, limit 1") << IVector3D(2, 2, 2) << qint64(1) << 1;
        QTest::newRow("1 x 2 x 1, limit 0") << IVector3D(1, 2, 1) << qint64(0) << 1;
        QTest::newRow("3 x 3 x 3, limit 0") << IVector3D(3, 3, 3) << qint64(0) << 8;
    }
    // With a maximum of 1 every piece counts as too big, so only the extents and limits can end
    // the cutting. The 3 x 3 x 3 box is halved once in each direction, giving 2 * 2 * 2 = 8 pieces
    // of 2 points a side, which cannot be cut further.
    void cropEnds()
    {
        QFETCH(IVector3D, n);
        QFETCH(qint64, limit);
        QFETCH(int, pieces);
        QVector<IVector3D> out;
        CZone::cropRange(IVector3D(1, 1, 1), n, 1, {true, true, true}, {limit, limit, limit}, out);
        QCOMPARE(out.size(), 2 * pieces);
    }
};

} // namespace tst_nubrazoneedit

using tst_nubrazoneedit::TestNubraZoneEdit;
// The class is declared in this source file and not in a header, so its generated meta-object code
// has to be included below, after the class definition.
QTEST_MAIN(TestNubraZoneEdit)
#include "tst_nubrazoneedit.moc"
