// A Nubra zone in the 3D views: the tree of selectables it builds (main
// selectable, block faces, boundary conditions, envelopes) and keeps in step
// with its stored conditions, envelopes and size, in one view and in all;
// and the zone's display state per view as bytes and as JSON, with surfaces
// that follow a resized grid and damaged blocks refused whole.
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "io/dataservices.h"
#include "render/surfacedrawable.h"
#include "selectables/faceselectable.h"
#include "selectables/selectablemanager.h"
#include "support/zoneblocks.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace tst_nubrazoneview {

using namespace zoneblocks;

namespace {

// Separate bits, one per kind of selectable, so that a query names the kinds it wants by mask.
const qint64 kMain = 128, kFaces = 64, kBCs = 16, kEnvelopes = 8, kSurfaces = 1;

// The order of the list matters to callers: treeMadeOnce expects face f at position f, and
// surfaceCounts expects surfaces in the order they were made.
QVector<ISelectable*> kind(CZone* zone, qint64 view, qint64 mask)
{
    return SelectableManager()->getItemSelectableList(view, zone->getSimulationId(), zone->getItemId(), mask);
}

// Everything a load may change in a view: which selectables the zone has
// there and their display.
QByteArray snapshot(CZone* zone, qint64 view)
{
    // The display bytes alone would not show a selectable replaced by an equal one, so the ids are
    // added for each kind in a fixed order.
    QByteArray bytes = zone->saveDispToByteArray(view);
    for (qint64 mask : {kFaces, kBCs, kEnvelopes, kSurfaces})
        for (ISelectable* s : kind(zone, view, mask))
            bytes += QByteArray::number(s->getId()) + ',';
    return bytes;
}

// Constructing the surface is enough to put it into the view: kind() lists it with no further
// call. The lower and upper corners are 1-based and lie on the plane given by d and index.
CSurfaceSelectable* surface(CZone* zone, qint64 view, Direction_e d, qint64 index, const IVector3D& lower,
                            const IVector3D& upper)
{
    return new CSurfaceSelectable(1, zone->getSimulationId(), view, zone->getItemId(), d, index, lower, upper, true);
}

// The positions of the counts of the four groups in a block of display
// bytes, and of the first surface's direction.
struct SBlockLayout
{
    qint64 counts[4] = {-1, -1, -1, -1};
    // Stays -1 if the block holds no surface, so a test that patches this place must save one
    // first.
    qint64 firstDirection = -1;
};

// Reads the block as it is laid out: the dimension, then four groups, each a 64-bit count followed
// by its entries. Group 1 holds the conditions and group 3 the surfaces, whose entries carry three
// vectors between key and display. A change to the saved format has to be repeated here.
SBlockLayout layoutOf(const QByteArray& block)
{
    SBlockLayout layout;
    QDataStream stream(block);
    IVector3D dimension;
    stream >> dimension;
    for (int group = 0; group < 4; ++group) {
        layout.counts[group] = stream.device()->pos();
        qint64 count = 0;
        stream >> count;
        for (qint64 i = 0; i < count; ++i) {
            qint64 key = 0;
            IVector3D value, lower, upper;
            QByteArray display;
            // Noted before the key is read, because the key of a surface entry is its direction.
            if (group == 3 && i == 0)
                layout.firstDirection = stream.device()->pos();
            stream >> key;
            if (group == 3)
                stream >> value >> lower >> upper;
            // The stream stores a byte array with its length, so reading it steps over the display
            // without knowing its content.
            stream >> display;
        }
    }
    return layout;
}

// The block is taken by value, so the caller's copy stays intact and can be patched again at
// another place.
QByteArray patched(QByteArray block, qint64 at, qint64 value)
{
    // QDataStream writes integers big-endian by default, and the raw bytes have to match that.
    // Eight bytes replace eight, so later positions do not shift.
    const qint64 big = qToBigEndian(value);
    block.replace(int(at), 8, reinterpret_cast<const char*>(&big), 8);
    return block;
}

} // namespace

// Each test function and data row gets a fresh zone from init, so a test can resize it or clear
// its conditions without touching the next one.
class TestNubraZoneView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised for each zone, while secondView adds 5000 to it; the two ranges stay apart for the
    // number of tests here.
    qint64 m_view = 700;
    CNubraSimulation* m_case = nullptr;
    CZone* m_zone = nullptr;

    // The curved zone with two conditions and an envelope, shown in the view.
    void makeZone()
    {
        // Conditions and envelopes are stored on the zone as parameters. The tests call
        // createSelectable themselves to bring the view in step with them.
        m_case = registeredCase(++m_view);
        m_zone = curvedZone(m_case, m_dir.path());
        storeBC(m_zone, 1, FACE_IMIN, NUBRA_BC_WALL, IVector3D(1, 1, 5), IVector3D(10, 20, 30));
        storeBC(m_zone, 2, FACE_KMAX, NUBRA_BC_PERIODIC, IVector3D(1, 4, 1), IVector3D(10, 12, 30));
        storeEnvelope(m_zone, 1, IVector3D(2, 1, 3), IVector3D(5, 8, 3));
    }

    qint64 secondView()
    {
        const qint64 view = m_view + 5000;
        // The same case in another view: there is one zone with one set of stored conditions, but
        // its selectables are separate in each view.
        SimulationManager()->addSimulation(m_case->getId(), view, -1);
        return view;
    }

    CNubraBCSelectable* bcOf(qint64 view, qint64 id)
    {
        const QVector<CNubraBCSelectable*> found = m_zone->getBCSelectable(view, id);
        // Null when there is none and also when there are several, so a check of the result
        // catches a duplicate as well as a loss.
        return found.size() == 1 ? found.first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        QVERIFY(writeBlocks(m_dir.path()));
    }
    void init() { makeZone(); }
    void cleanup()
    {
        removeAllViews();
    }

    // ---- The tree ------------------------------------------------------------

    void treeMadeOnce()
    {
        m_zone->createSelectable(m_view);
        const QVector<ISelectable*> faces = kind(m_zone, m_view, kFaces);
        const QVector<ISelectable*> bcs = kind(m_zone, m_view, kBCs);
        // The lists compared below hold pointers, so equality means that the second call kept the
        // same objects and did not build new ones.
        m_zone->createSelectable(m_view);
        QCOMPARE(kind(m_zone, m_view, kMain).size(), 1);
        QCOMPARE(kind(m_zone, m_view, kFaces), faces);
        QCOMPARE(kind(m_zone, m_view, kBCs), bcs);
        QCOMPARE(kind(m_zone, m_view, kEnvelopes).size(), 1);
        QCOMPARE(faces.size(), 6);
        QCOMPARE(bcs.size(), 2);

        ISelectable* main = m_zone->getMainSelectable(m_view);
        QVERIFY(main);
        QVERIFY(main->getCanCalculatePlaneIntersection());
        QVERIFY(main->getCanCalculateScalarExtreme());
        QVERIFY(main->getCanCalculateISOSurface());
        // The list position equals the face number, 0 to 5, which other tests use to derive
        // direction and side.
        for (int f = 0; f < 6; ++f) {
            auto* face = dynamic_cast<CFaceSelectable*>(faces.at(f));
            QVERIFY(face);
            QCOMPARE(face->getFace(), qint64(f));
            QVERIFY(main->getChildList().contains(face));
        }
        // Conditions and envelopes hang under the zone as attached parts.
        for (ISelectable* s : bcs + kind(m_zone, m_view, kEnvelopes)) {
            QCOMPARE(s->getParent(), main);
            QVERIFY(s->getIsAttachedToParent());
        }
        CNubraBCSelectable* wall = bcOf(m_view, 1);
        QVERIFY(wall);
        QCOMPARE(wall->getIJKMin(), IVector3D(1, 1, 5));
        QCOMPARE(wall->getBCType(), NUBRA_BC_WALL);
        // The text names the K range alone because J runs over the whole face, 1 to 20, while K
        // starts at 5 of 30.
        QCOMPARE(wall->getColumnText(1), QStringLiteral("Wall @ Imin  K = 5,30"));
        CNubraBCSelectable* periodic = bcOf(m_view, 2);
        QVERIFY(periodic);
        QCOMPARE(periodic->getFace(), qint64(FACE_KMAX));
        // The condition is on the K maximum face, so its partner is drawn on the opposite one, K =
        // 1.
        QCOMPARE(periodic->getPartnerDrawable()->m_constantValue.z, 1LL);
        QCOMPARE(periodic->getIJKMax(), IVector3D(10, 12, 30));
        const QVector<CNubraEnvelopeSelectable*> envelopes = m_zone->getEnvelopeSelectable(m_view, 1);
        QCOMPARE(envelopes.size(), 1);
        QCOMPARE(envelopes.first()->getIJKMax(), IVector3D(5, 8, 3));
        QVERIFY(m_zone->getEnvelopeSelectable(m_view, 2).isEmpty());
    }

    // A deleted condition or envelope loses its selectable; one that is
    // still there keeps its selectable and display, whatever else changed.
    void treeFollowsConditions()
    {
        m_zone->createSelectable(m_view);
        CNubraBCSelectable* wall = bcOf(m_view, 1);
        // A mark on the existing object: a selectable that was deleted and made again would come
        // back without this colour.
        wall->setShadeColor(QColor(200, 10, 10), false);
        CNubraEnvelopeSelectable* envelope = m_zone->getEnvelopeSelectable(m_view, 1).first();
        // Takes away condition 2 alone; condition 1 is rewritten below under its old number with
        // another face, type and range.
        m_zone->clearSubParameter(QStringLiteral("BC.2"));
        storeBC(m_zone, 1, FACE_JMAX, NUBRA_BC_OMESH, IVector3D(2, 1, 1), IVector3D(9, 20, 3));
        // The new lower corner, I = 7 and J = 10, lies past the old upper one, I = 5 and J = 8, so
        // the box cannot be updated corner by corner against its old limits.
        storeEnvelope(m_zone, 1, IVector3D(7, 10, 3), IVector3D(9, 12, 6));
        m_zone->createSelectable(m_view);
        // One entry and the same pointer: condition 2 has lost its selectable and condition 1 has
        // kept its own.
        QCOMPARE(kind(m_zone, m_view, kBCs), QVector<ISelectable*>{wall});
        QVERIFY(m_zone->getBCSelectable(m_view, 2).isEmpty());
        QCOMPARE(wall->getShadeColor(), QColor(200, 10, 10));
        QCOMPARE(wall->getFace(), qint64(FACE_JMAX));
        QCOMPARE(wall->getBCType(), NUBRA_BC_OMESH);
        QCOMPARE(wall->getIJKMin(), IVector3D(2, 1, 1));
        QCOMPARE(wall->getIJKMax(), IVector3D(9, 20, 3));
        // An O-mesh condition on the J maximum face has its partner on J = 1, over the same range.
        QCOMPARE(wall->getPartnerDrawable()->m_constantValue.y, 1LL);
        QCOMPARE(wall->getPartnerDrawable()->m_ijkMax, IVector3D(9, 20, 3));
        // The range moved past its old upper corner reaches the drawables whole.
        storeBC(m_zone, 1, FACE_JMAX, NUBRA_BC_OMESH, IVector3D(2, 1, 20), IVector3D(9, 20, 25));
        // The call for a single condition also updates a selectable that already exists. Here K
        // goes from 1 to 3 to 20 to 25.
        m_zone->createBCSelectable(m_view, 1);
        QCOMPARE(wall->getIJKMin(), IVector3D(2, 1, 20));
        QCOMPARE(wall->getPartnerDrawable()->m_ijkMin, IVector3D(2, 1, 20));
        QCOMPARE(wall->getIJKMax(), IVector3D(9, 20, 25));
        // The envelope box moved past its old corner the same way.
        QCOMPARE(m_zone->getEnvelopeSelectable(m_view, 1), QVector<CNubraEnvelopeSelectable*>{envelope});
        // All six face drawables carry the range of the whole box, not of their own side.
        for (int f = 0; f < 6; ++f) {
            QCOMPARE(envelope->getFaceDrawable(Face_e(f))->m_ijkMin, IVector3D(7, 10, 3));
            QCOMPARE(envelope->getFaceDrawable(Face_e(f))->m_ijkMax, IVector3D(9, 12, 6));
        }
        m_zone->clearSubParameter(QStringLiteral("Envelope.1"));
        m_zone->createSelectable(m_view);
        QVERIFY(kind(m_zone, m_view, kEnvelopes).isEmpty());
    }

    void resizedGridWholeFaces()
    {
        m_zone->createSelectable(m_view);
        m_zone->setDimension(IVector3D(65, 33, 9));
        // The faces already exist, so this call has to stretch them to the new size.
        m_zone->createSelectable(m_view);
        for (ISelectable* s : kind(m_zone, m_view, kFaces)) {
            auto* face = static_cast<CFaceSelectable*>(s);
            QCOMPARE(face->getIJKMin(), IVector3D(1, 1, 1));
            QCOMPARE(face->getIJKMax(), IVector3D(65, 33, 9));
            // Faces are numbered in pairs, minimum before maximum, for I, J and K. Face 3 gives
            // direction 3 / 2 = 1, which is J, and being odd it stands at the maximum, 33; face 4
            // is K at 1.
            const Direction_e d = Direction_e(face->getFace() / 2);
            QCOMPARE(face->getConstantDirection(), d);
            QCOMPARE(face->getConstantValue(d), face->getFace() % 2 == 1 ? IVector3D(65, 33, 9)[d] : 1LL);
        }
    }

    void everyView()
    {
        const qint64 other = secondView();
        // View -1 stands for all views that show the case.
        m_zone->createSelectable(-1);
        for (qint64 view : {m_view, other}) {
            QCOMPARE(kind(m_zone, view, kFaces).size(), 6);
            QCOMPARE(kind(m_zone, view, kBCs).size(), 2);
        }
        storeBC(m_zone, 3, FACE_JMIN, NUBRA_BC_SYMMETRY, IVector3D(1, 1, 1), IVector3D(10, 1, 30));
        storeEnvelope(m_zone, 2, IVector3D(1, 1, 1), IVector3D(3, 3, 3));
        m_zone->createBCSelectable(-1, 3);
        m_zone->createEnvelopeSelectable(-1, 2);
        // Asked for view -1, the list gathers the selectables of both views, one from each.
        QCOMPARE(m_zone->getBCSelectable(-1, 3).size(), 2);
        QCOMPARE(m_zone->getEnvelopeSelectable(-1, 2).size(), 2);
        for (qint64 view : {m_view, other}) {
            QVERIFY(bcOf(view, 3));
            QCOMPARE(bcOf(view, 3)->getParent(), m_zone->getMainSelectable(view));
            QCOMPARE(m_zone->getEnvelopeSelectable(view, 2).size(), 1);
        }
        // Once more changes nothing in either view.
        m_zone->createBCSelectable(-1, 3);
        QCOMPARE(m_zone->getBCSelectable(-1, 3).size(), 2);
    }

    // ---- Display state ---------------------------------------------------------

    void roundTrip_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("bytes") << false;
        QTest::newRow("JSON") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, json);
        m_zone->createSelectable(m_view);
        CSurfaceSelectable* cut = surface(m_zone, m_view, DIRECTION_J, 7, IVector3D(1, 7, 1), IVector3D(10, 7, 30));
        QVector<ISelectable*> all;
        for (qint64 mask : {kFaces, kBCs, kEnvelopes, kSurfaces})
            all += kind(m_zone, m_view, mask);
        // Six faces, two conditions, one envelope and the surface.
        QCOMPARE(all.size(), 10);
        for (int i = 0; i < all.size(); ++i) {
            // The colours differ from one another and the display types alternate, so a display
            // handed to the wrong selectable is noticed.
            all[i]->setShadeColor(QColor(20 * i, 100, 200), false);
            all[i]->setDisplayType(i % 2 ? DISPLAY_WIREFRAME : DISPLAY_SHADED, false);
        }
        const QByteArray bytes = m_zone->saveDispToByteArray(m_view);
        const QJsonObject object = m_zone->saveDispToJson(m_view);
        QCOMPARE(object.value("dimensions").toArray(), (QJsonArray{10, 20, 30}));
        QCOMPARE(object.value("bcs").toArray().at(1).toObject().value("bcIndex").toInt(), 2);
        // All displays are overwritten after saving; otherwise a load that did nothing would pass.
        for (ISelectable* s : all) {
            s->setShadeColor(QColor(1, 2, 3), false);
            s->setDisplayType(DISPLAY_OUTLINE, false);
        }
        // The saved position of the surface was 7, so the load has to bring back its place as well
        // as its colour.
        cut->setConstantValue(DIRECTION_J, 9);
        const bool loaded = json ? m_zone->loadDispFromJson(object, m_view, 1.0)
                                 : m_zone->loadDispFromByteArray(bytes, m_view, 1.0);
        QVERIFY(loaded);
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(all[i]->getShadeColor(), QColor(20 * i, 100, 200));
            QCOMPARE(all[i]->getDisplayType(), i % 2 ? DISPLAY_WIREFRAME : DISPLAY_SHADED);
        }
        QCOMPARE(cut->getConstantValue(DIRECTION_J), qint64(7));
        // The surface is reused, not replaced: the pointer is still the same.
        QCOMPARE(kind(m_zone, m_view, kSurfaces), QVector<ISelectable*>{cut});
        // Saving again after the load gives identical bytes and JSON, whichever of the two was
        // read.
        QCOMPARE(m_zone->saveDispToByteArray(m_view), bytes);
        QCOMPARE(m_zone->saveDispToJson(m_view), object);
        // View -1 has no display state.
        QVERIFY(m_zone->saveDispToByteArray(-1).isEmpty());
        QVERIFY(m_zone->saveDispToJson(-1).isEmpty());
        // Loading into view -1 is refused, unlike createSelectable, which takes -1 for all views.
        QVERIFY(!(json ? m_zone->loadDispFromJson(object, -1, 1.0) : m_zone->loadDispFromByteArray(bytes, -1, 1.0)));
    }

    // Surfaces saved on a (33, 17, 9) zone, read after the grid grew to
    // (65, 33, 9): what stood at the end stands at the new end.
    void surfacesFollowGrid_data() { roundTrip_data(); }
    void surfacesFollowGrid()
    {
        QFETCH(bool, json);
        m_zone->setDimension(IVector3D(33, 17, 9));
        // The stored ranges reach K = 30 and would not fit a block of 9 points in K. The name
        // without a number clears all conditions, and the next line all envelopes.
        m_zone->clearSubParameter(QStringLiteral("BC"));
        m_zone->clearSubParameter(QStringLiteral("Envelope"));
        m_zone->createSelectable(m_view);
        // One surface on the last J plane and one in between; the load treats the two differently.
        CSurfaceSelectable* end = surface(m_zone, m_view, DIRECTION_J, 17, IVector3D(1, 17, 1), IVector3D(33, 17, 9));
        CSurfaceSelectable* inner = surface(m_zone, m_view, DIRECTION_J, 10, IVector3D(1, 10, 1), IVector3D(33, 10, 9));
        const QByteArray bytes = m_zone->saveDispToByteArray(m_view);
        const QJsonObject object = m_zone->saveDispToJson(m_view);
        // The size changes between saving and loading, and the saved state carries the old size to
        // compare with.
        m_zone->setDimension(IVector3D(65, 33, 9));
        m_zone->createSelectable(m_view);
        QVERIFY(json ? m_zone->loadDispFromJson(object, m_view, 1.0) : m_zone->loadDispFromByteArray(bytes, m_view, 1.0));
        // 17 was the old end in J, so the surface moves to the new end, 33.
        QCOMPARE(end->getConstantValue(DIRECTION_J), qint64(33));
        QCOMPARE(end->getIJKMin(), IVector3D(1, 33, 1));
        QCOMPARE(end->getIJKMax(), IVector3D(65, 33, 9));
        QCOMPARE(inner->getConstantValue(DIRECTION_J), qint64(10));
        QCOMPARE(inner->getIJKMin(), IVector3D(1, 10, 1));
        QCOMPARE(inner->getIJKMax(), IVector3D(65, 10, 9));
    }

    // Three saved surfaces into a view with five and into one with one.
    void surfaceCounts()
    {
        // Two more views beside m_view, one with more surfaces than the saved state and one with
        // fewer.
        const qint64 five = secondView(), one = five + 1;
        SimulationManager()->addSimulation(m_case->getId(), one, -1);
        m_zone->createSelectable(-1);
        for (qint64 k : {3, 4, 5})
            surface(m_zone, m_view, DIRECTION_K, k, IVector3D(1, 1, k), IVector3D(10, 20, k));
        QVector<ISelectable*> fiveList;
        for (qint64 i : {2, 3, 4, 5, 6})
            fiveList << surface(m_zone, five, DIRECTION_I, i, IVector3D(i, 1, 1), IVector3D(i, 20, 30));
        ISelectable* single = surface(m_zone, one, DIRECTION_I, 2, IVector3D(2, 1, 1), IVector3D(2, 20, 30));
        const QByteArray bytes = m_zone->saveDispToByteArray(m_view);

        QVERIFY(m_zone->loadDispFromByteArray(bytes, five, 1.0));
        // The first three are reused in order and the two left over are removed.
        QCOMPARE(kind(m_zone, five, kSurfaces), fiveList.mid(0, 3));
        QVERIFY(m_zone->loadDispFromByteArray(bytes, one, 1.0));
        const QVector<ISelectable*> grown = kind(m_zone, one, kSurfaces);
        QCOMPARE(grown.size(), 3);
        // The one surface at hand is reused as the first, and two are made after it.
        QCOMPARE(grown.first(), single);
        for (int i = 0; i < 3; ++i) {
            auto* s = static_cast<CSurfaceSelectable*>(grown.at(i));
            QCOMPARE(s->getConstantDirection(), DIRECTION_K);
            QCOMPARE(s->getConstantValue(DIRECTION_K), qint64(3 + i));
            QCOMPARE(s->getIJKMax(), IVector3D(10, 20, 3 + i));
            // The new ones hang under the zone.
            if (i > 0)
                QCOMPARE(s->getParent(), m_zone->getMainSelectable(one));
        }
    }

    // Conditions and envelopes the state does not name go from the view.
    void unnamedConditionsRemoved_data() { roundTrip_data(); }
    void unnamedConditionsRemoved()
    {
        QFETCH(bool, json);
        const qint64 other = secondView();
        m_zone->createSelectable(-1);
        QByteArray bytes;
        QJsonObject object = m_zone->saveDispToJson(m_view);
        // In JSON a group can simply be absent, and an absent group counts as an empty one.
        object.remove(QStringLiteral("bcs"));
        object.remove(QStringLiteral("envelopes"));
        if (!json) {
            // The byte form has a count for each group and cannot leave one out, so the state is
            // saved from a second view whose conditions and envelope were removed. The view loaded
            // later still has its own.
            for (ISelectable* s : kind(m_zone, other, kBCs) + kind(m_zone, other, kEnvelopes))
                SelectableManager()->removeSelectable(s, true);
            bytes = m_zone->saveDispToByteArray(other);
            const SBlockLayout layout = layoutOf(bytes);
            // Confirms that the saved block holds a count of 0 conditions, eight zero bytes,
            // before it is used.
            QCOMPARE(bytes.mid(int(layout.counts[1]), 8), QByteArray(8, '\0'));
        }
        QVERIFY(json ? m_zone->loadDispFromJson(object, m_view, 1.0) : m_zone->loadDispFromByteArray(bytes, m_view, 1.0));
        QVERIFY(kind(m_zone, m_view, kBCs).isEmpty());
        QVERIFY(kind(m_zone, m_view, kEnvelopes).isEmpty());
        QCOMPARE(kind(m_zone, m_view, kFaces).size(), 6);
    }

    void jsonSurfaceDefaults()
    {
        m_zone->createSelectable(m_view);
        QJsonObject object = m_zone->saveDispToJson(m_view);
        // The entry has no "constantDirection"; the surface then lies in I, and its position, 4,
        // is the first component of "constantValue".
        QJsonObject entry;
        entry.insert("constantValue", QJsonArray{4, 1, 1});
        entry.insert("ijkMin", QJsonArray{4, 2, 3});
        // The fraction is cut off, not rounded: 4.9 is read as 4, which keeps the upper corner on
        // the plane I = 4.
        entry.insert("ijkMax", QJsonArray{4.9, 19, 29});
        entry.insert("drawables", QJsonArray{QJsonObject()});
        object.insert("surfaces", QJsonArray{entry});
        QVERIFY(m_zone->loadDispFromJson(object, m_view, 1.0));
        const QVector<ISelectable*> surfaces = kind(m_zone, m_view, kSurfaces);
        QCOMPARE(surfaces.size(), 1);
        auto* s = static_cast<CSurfaceSelectable*>(surfaces.first());
        QCOMPARE(s->getConstantDirection(), DIRECTION_I);
        QCOMPARE(s->getConstantValue(DIRECTION_I), qint64(4));
        QCOMPARE(s->getIJKMin(), IVector3D(4, 2, 3));
        QCOMPARE(s->getIJKMax(), IVector3D(4, 19, 29));
        // A direction past K, or an index below 1, is refused whole.
        const QByteArray before = snapshot(m_zone, m_view);
        // Each turn damages one key of the good entry: a direction of 5, and then a lower corner
        // with I = 0, where indices start at 1.
        for (const char* key : {"constantDirection", "ijkMin"}) {
            QJsonObject damaged = entry;
            damaged.insert(key, QLatin1String(key) == QLatin1String("ijkMin") ? QJsonValue(QJsonArray{0, 2, 3})
                                                                             : QJsonValue(5));
            object.insert("surfaces", QJsonArray{damaged});
            QVERIFY(!m_zone->loadDispFromJson(object, m_view, 1.0));
        }
        // The surface from the successful load above is still there unchanged after both refusals.
        QCOMPARE(snapshot(m_zone, m_view), before);
    }

    // A display that fails to load stops the reading: what came before stays
    // applied and the groups after it keep their selectables.
    void failedDisplayStops()
    {
        m_zone->createSelectable(m_view);
        ISelectable* face = kind(m_zone, m_view, kFaces).first();
        const QColor before = face->getShadeColor();
        QJsonObject object = m_zone->saveDispToJson(m_view);
        // Changed after the state was saved, so the return of the old colour shows that the faces
        // were applied before the reading stopped.
        face->setShadeColor(QColor(9, 9, 9), false);
        QJsonArray bcs = object.value("bcs").toArray();
        QJsonObject first = bcs.at(0).toObject();
        // An empty list of drawables makes the display of the first condition fail to load, while
        // the entry itself stays in place.
        first.insert("drawables", QJsonArray());
        bcs.replace(0, first);
        object.insert("bcs", bcs);
        // Had the reading gone on, this empty group would have removed the envelope; that it is
        // still there shows where the reading stopped.
        object.insert("envelopes", QJsonArray());
        QVERIFY(!m_zone->loadDispFromJson(object, m_view, 1.0));
        QCOMPARE(face->getShadeColor(), before);
        QCOMPARE(kind(m_zone, m_view, kEnvelopes).size(), 1);
        QCOMPARE(kind(m_zone, m_view, kBCs).size(), 2);
    }

    // Every cut of a real block, and blocks whose counts or surfaces are
    // impossible, are refused and change nothing.
    void damagedBlocksRefused()
    {
        m_zone->createSelectable(m_view);
        // A surface is needed for layoutOf to find a direction to patch.
        surface(m_zone, m_view, DIRECTION_K, 4, IVector3D(1, 1, 4), IVector3D(10, 20, 4));
        const QByteArray block = m_zone->saveDispToByteArray(m_view);
        // Makes the view differ from the block, so that even a partly applied load changes the
        // snapshot.
        for (ISelectable* s : kind(m_zone, m_view, kFaces))
            s->setShadeColor(QColor(5, 6, 7), false);
        const QByteArray before = snapshot(m_zone, m_view);
        // Each length from 0 to one byte short of the whole is tried, so a cut falls inside every
        // field of the block.
        for (int size = 0; size < block.size(); ++size)
            QVERIFY2(!m_zone->loadDispFromByteArray(block.left(size), m_view, 1.0), qPrintable(QString::number(size)));
        QCOMPARE(snapshot(m_zone, m_view), before);

        const SBlockLayout layout = layoutOf(block);
        // A positive count that overflows 64 bits once it is multiplied by the size of an entry,
        // so a check by multiplication could be deceived.
        const qint64 huge = qint64(1) << 62;
        QVector<QByteArray> damaged;
        for (qint64 at : layout.counts) {
            damaged << patched(block, at, huge) << patched(block, at, -1);
        }
        // A direction past K, which is 2, then the first component of the constant value, behind
        // the 8 bytes of the direction, and then that of the lower corner, behind another 24 bytes
        // of vector.
        damaged << patched(block, layout.firstDirection, 3) << patched(block, layout.firstDirection + 8, 0)
                << patched(block, layout.firstDirection + 32, -5);
        for (const QByteArray& bytes : damaged)
            QVERIFY(!m_zone->loadDispFromByteArray(bytes, m_view, 1.0));
        QCOMPARE(snapshot(m_zone, m_view), before);
        // The undamaged block loads and changes the view, so the refusals above were due to the
        // damage alone.
        QVERIFY(m_zone->loadDispFromByteArray(block, m_view, 1.0));
        QVERIFY(snapshot(m_zone, m_view) != before);
    }
};

} // namespace tst_nubrazoneview

using tst_nubrazoneview::TestNubraZoneView;

// The test class is declared in a source file, so the moc output is included at the end, after the
// class it describes.
QTEST_MAIN(TestNubraZoneView)
#include "tst_nubrazoneview.moc"
