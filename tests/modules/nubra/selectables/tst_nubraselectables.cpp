// The selectables of a Nubra case's boundary conditions, envelopes and force
// overlaps on a curved 10 x 20 x 30 zone: their column and status texts, the
// partner face of the paired condition types, identification bytes, item
// order, duplicates for another view, the envelope's corner updates and the
// boxes a force overlap draws on its two zones.
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/selectables/nubraforcingselectable.h"
#include "io/dataservices.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "support/zoneblocks.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_nubraselectables {

using namespace zoneblocks;

namespace {

// Owns a selectable made for a test and takes it out of the manager when it goes.
template <class Selectable>
struct Owned
{
    // The pointer runs the selectable's destructor when the test's scope ends. That also holds
    // when a failed QVERIFY or QCOMPARE returns early, so a failing check doesn't leave the object
    // behind for later tests.
    std::unique_ptr<Selectable> selectable;
    Selectable* operator->() const { return selectable.get(); }
    // Lends the raw pointer without giving up ownership. It is null when a duplicate had another
    // class than expected, so the duplicate tests check get() before the first use of ->.
    Selectable* get() const { return selectable.get(); }
};

// Takes over a raw pointer, which must not be deleted or wrapped a second time. The class is
// deduced from the argument, so a test can write own(new ...) without naming it.
template <class Selectable>
Owned<Selectable> own(Selectable* selectable)
{
    return Owned<Selectable>{std::unique_ptr<Selectable>(selectable)};
}

// Reads one corner of the index range a surface covers: the last corner for true, the first for
// false.
IVector3D range(const CSurfaceDrawable* drawable, bool upper)
{
    return upper ? drawable->m_ijkMax : drawable->m_ijkMin;
}

// The display settings a duplicate takes over, drawable by drawable.
QString displayOf(const CSelectable* selectable)
{
    // Colours enter as #rrggbb names, so alpha is not compared. The parts are joined in list
    // order, which makes two texts equal only when the number and the order of the drawables agree
    // too. The forced invisibility of an unpaired partner face is part of the text.
    QStringList parts;
    for (IDrawable* drawable : selectable->m_drawables)
        parts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(drawable->getDisplayType())
                     .arg(drawable->getShadeColor().name(), drawable->getWireframeColor().name())
                     .arg(drawable->getVisible())
                     .arg(drawable->getForceInvisible());
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each data row, so every
// row starts with its own case, zone and view. Only the block files in m_dir are shared by all of
// them.
class TestNubraSelectables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first test works in view 501. The envelope and force overlap
    // duplicates go to m_view + 1, the number the next init() takes, so they depend on the cleanup
    // in between.
    qint64 m_view = 500;
    // Set anew by init(); a pointer from an earlier test must not be kept.
    CNubraSimulation* m_case = nullptr;
    CZone* m_zone = nullptr;

    // A BC selectable of the curved zone in the test's view.
    CNubraBCSelectable* bc(Face_e face, NubraBCType_e type, qint64 id = 1, qint64 zoneId = -2)
    {
        // The 16 comes back from getMask(), and bcDuplicate() passes the same number to find the
        // copy in the manager.
        return new CNubraBCSelectable(16, m_case->getId(), m_view, zoneId == -2 ? m_zone->getItemId() : zoneId, face,
                                      type, id, true);
    }

private slots:
    // Runs once before the first test. If a check fails here, Qt Test runs none of the test
    // functions.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        // QSignalSpy keeps signal arguments as variants, so the pointer type has to be known to
        // the meta type system before a spy can record it.
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeBlocks(m_dir.path()));
    }
    void init()
    {
        // The increment comes first, so that no two calls of init() share a view id.
        m_case = registeredCase(++m_view);
        m_zone = curvedZone(m_case, m_dir.path());
        // A failure in init() skips the test function, which is why the tests use m_zone without
        // checking it again.
        QVERIFY(m_zone);
    }
    void cleanup()
    {
        // Runs after the test function has returned, so the selectables held in its local
        // variables are destroyed before the views go.
        removeAllViews();
    }

    // ---- Boundary conditions ----------------------------------------------

    void bcColumnText_data()
    {
        // Face and type travel as plain numbers, which also lets a row pass a type that has no
        // name. With zoneKnown false the test builds the condition on zone 999.
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("type");
        QTest::addColumn<IVector3D>("lower");
        QTest::addColumn<IVector3D>("upper");
        QTest::addColumn<bool>("zoneKnown");
        QTest::addColumn<QString>("text");
        // The text has one slot for each direction along the face, with a blank before each. J
        // covers 1..20, the whole zone, so its slot stays empty and two blanks precede K. The
        // range in I, across the face, is not printed.
        QTest::newRow("wall on Imin, J whole, K 5..30")
            << int(FACE_IMIN) << int(NUBRA_BC_WALL) << IVector3D(1, 1, 5) << IVector3D(10, 20, 30) << true
            << "Wall @ Imin  K = 5,30";
        QTest::newRow("farfield on Jmax, I 2..9: K first")
            << int(FACE_JMAX) << int(NUBRA_BC_FARFIELD) << IVector3D(2, 1, 1) << IVector3D(9, 20, 30) << true
            << "Farfield @ Jmax  I = 2,9";
        // Neither range covers the zone (3..7 of 10 and 4..18 of 20), so both slots are filled and
        // single blanks separate them.
        QTest::newRow("symmetry on Kmin, both parts")
            << int(FACE_KMIN) << int(NUBRA_BC_SYMMETRY) << IVector3D(3, 4, 1) << IVector3D(7, 18, 30) << true
            << "Symmetry @ Kmin I = 3,7 J = 4,18";
        // A paired type covers both ends of a direction, so the text has Idim where an unpaired
        // one has Imin. Both ranges are whole, which leaves just the two blanks at the end.
        QTest::newRow("periodic on Imin names its direction")
            << int(FACE_IMIN) << int(NUBRA_BC_PERIODIC) << IVector3D(1, 1, 1) << IVector3D(10, 20, 30) << true
            << "Periodic @ Idim  ";
        QTest::newRow("omesh on Kmax, J 1..10")
            << int(FACE_KMAX) << int(NUBRA_BC_OMESH) << IVector3D(1, 1, 1) << IVector3D(10, 10, 30) << true
            << "Omesh @ Kdim  J = 1,10";
        QTest::newRow("zone missing: ranges read whole")
            << int(FACE_JMIN) << int(NUBRA_BC_AXIS) << IVector3D(2, 1, 2) << IVector3D(3, 1, 3) << false
            << "Axis @ Jmin  ";
        // The name is empty for 12, so the text begins with the blank before the @. The face still
        // reads Imin, which means the type counts as unpaired.
        QTest::newRow("type past the names")
            << int(FACE_IMIN) << 12 << IVector3D(1, 1, 1) << IVector3D(10, 20, 30) << true << " @ Imin  ";
    }
    void bcColumnText()
    {
        QFETCH(int, face);
        QFETCH(int, type);
        QFETCH(IVector3D, lower);
        QFETCH(IVector3D, upper);
        QFETCH(bool, zoneKnown);
        auto s = own(bc(Face_e(face), NubraBCType_e(type), 1, zoneKnown ? -2 : 999));
        // The constructor call in bc() passes no index range, so the corners are set afterwards.
        s->setIJKMin(lower);
        s->setIJKMax(upper);
        QFETCH(QString, text);
        QCOMPARE(s->getColumnText(1), text);
        // A missing zone gives a single blank here, whereas a force overlap shows "-" for one.
        QCOMPARE(s->getColumnText(0), zoneKnown ? QStringLiteral("curved") : QStringLiteral(" "));
        QCOMPARE(s->getColumnText(2), QStringLiteral(" "));
        QCOMPARE(s->getMask(), qint64(16));
        // The unify type is the condition type as a number, also for the nameless 12.
        QCOMPARE(s->getUnifyType(), qint64(type));
    }

    // The paired types show the matching range on the opposite face.
    void periodicPartner()
    {
        auto s = own(bc(FACE_IMIN, NUBRA_BC_PERIODIC));
        s->setIJKMin(IVector3D(1, 3, 5));
        s->setIJKMax(IVector3D(10, 12, 30));
        CSurfaceDrawable* partner = s->getPartnerDrawable();
        // The partner is the second and last drawable of the list, and it stays there when the
        // type is unpaired.
        QCOMPARE(s->m_drawables.size(), 2);
        QCOMPARE(s->m_drawables.last(), static_cast<IDrawable*>(partner));
        QCOMPARE(partner->m_eConstantDirection, DIRECTION_I);
        // The curved zone has 10 nodes in I, so the partner of Imin lies at I = 10. Its index
        // range is the same as the condition's.
        QCOMPARE(partner->m_constantValue.x, 10LL);
        QCOMPARE(range(partner, false), IVector3D(1, 3, 5));
        QCOMPARE(range(partner, true), IVector3D(10, 12, 30));
        QVERIFY(!partner->getForceInvisible());
        QCOMPARE(s->getStatusbarString(), QStringLiteral("Boundary Periodic [Idim]"));

        // The spy starts after the corners are set, so it counts just the update of the type
        // change, which must be a single one.
        QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
        s->setBCType(NUBRA_BC_FARFIELD);
        QCOMPARE(updates.count(), 1);
        // An unpaired type doesn't remove the partner: it is hidden and moved back to I = 1, onto
        // the main face.
        QVERIFY(partner->getForceInvisible());
        QCOMPARE(partner->m_constantValue.x, 1LL);
        QCOMPARE(s->getBCType(), NUBRA_BC_FARFIELD);
        QCOMPARE(s->getUnifyType(), qint64(NUBRA_BC_FARFIELD));
        QCOMPARE(s->getStatusbarString(), QStringLiteral("Boundary Farfield [Face Imin [Zone: curved]]"));

        // Back to paired: the partner returns to the far end.
        s->setBCType(NUBRA_BC_OMESH);
        QCOMPARE(partner->m_constantValue.x, 10LL);
        QVERIFY(!partner->getForceInvisible());
    }

    void pairedPartnerPosition_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<qint64>("value"); // -1: as constructed
        QTest::addColumn<qint64>("partner");
        QTest::newRow("Imax at I = 10 pairs with 1") << int(FACE_IMAX) << qint64(-1) << qint64(1);
        QTest::newRow("Kmin pairs with K = 30") << int(FACE_KMIN) << qint64(-1) << qint64(30);
        // The position decides, not the name of the face. A main face at index 1 has its partner
        // at the zone's last index; from another index the partner goes to 1. So Imin moved to 4
        // pairs with 1, and Imax moved to 1 pairs with 10.
        QTest::newRow("moved to I = 4: partner at 1") << int(FACE_IMIN) << qint64(4) << qint64(1);
        QTest::newRow("moved to I = 1: partner at 10") << int(FACE_IMAX) << qint64(1) << qint64(10);
    }
    void pairedPartnerPosition()
    {
        QFETCH(int, face);
        QFETCH(qint64, value);
        auto s = own(bc(Face_e(face), NUBRA_BC_PERIODIC));
        // The faces are numbered in pairs, lower then upper, direction by direction. Half the
        // number is therefore the direction: FACE_KMIN is 4, and 4 / 2 gives K.
        const Direction_e d = Direction_e(face / 2);
        if (value != -1)
            s->setConstantValue(d, value);
        QFETCH(qint64, partner);
        QCOMPARE(s->getPartnerDrawable()->m_constantValue[d], partner);
        // For the rows with -1 the main face was not moved, so there is no set value to read back.
        if (value != -1)
            QCOMPARE(s->getConstantValue(d), value);
    }

    // A face change goes through the partner as well; an unpaired partner
    // follows the main face.
    void faceChangeMovesBothDrawables()
    {
        auto paired = own(bc(FACE_IMIN, NUBRA_BC_PERIODIC));
        paired->setFace(FACE_JMAX);
        QCOMPARE(paired->getConstantDirection(), DIRECTION_J);
        QCOMPARE(paired->getPartnerDrawable()->m_eConstantDirection, DIRECTION_J);
        // J ends at 20 on the curved zone: the main face goes there and the partner takes the
        // other end, J = 1.
        QCOMPARE(paired->getConstantValue(DIRECTION_J), qint64(20));
        QCOMPARE(paired->getPartnerDrawable()->m_constantValue.y, 1LL);
        QCOMPARE(paired->getStatusbarString(), QStringLiteral("Boundary Periodic [Jdim]"));
        auto wall = own(bc(FACE_IMIN, NUBRA_BC_WALL, 2));
        wall->setFace(FACE_KMAX);
        QCOMPARE(wall->getPartnerDrawable()->m_constantValue.z, 30LL);
        QVERIFY(wall->getPartnerDrawable()->getForceInvisible());
    }

    void bcIdentification()
    {
        // These two share zone and face but differ in type and in id. Their bytes may differ in
        // the last eight alone.
        auto first = own(bc(FACE_IMAX, NUBRA_BC_WALL, 3));
        auto second = own(bc(FACE_IMAX, NUBRA_BC_FARFIELD, 4));
        const QByteArray a = first->saveIdentification(), b = second->saveIdentification();
        QCOMPARE(a.size(), b.size());
        QCOMPARE(a.left(a.size() - 8), b.left(b.size() - 8));
        QVERIFY(a.right(8) != b.right(8));
        QVERIFY(first->isMatchIdentification(a));
        QVERIFY(!first->isMatchIdentification(b));
        QVERIFY(second->isMatchIdentification(b));
        // The face part must match as well; a cut block matches nothing.
        auto otherFace = own(bc(FACE_IMIN, NUBRA_BC_WALL, 3));
        // Type and id equal those of the first condition here, so only the face can make the match
        // fail.
        QVERIFY(!otherFace->isMatchIdentification(a));
        QVERIFY(!first->isMatchIdentification(a.left(a.size() - 1)));
        // The selectable manager finds it again by these bytes.
        const QByteArray saved = SelectableManager()->saveSelectableIdentification({first->getId()});
        // The second condition lies in the same view, case and zone, yet the list must hold the
        // first one's id and nothing else.
        QCOMPARE(SelectableManager()->getSelectableFromIdentification(saved, m_view, m_case->getId()),
                 QVector<qint64>{first->getId()});
    }

    void bcItemOrder()
    {
        // The item is created with a chosen id, because the expected order below contains that id
        // in its last digits.
        const qint64 zone7 = m_case->createItem(0, -1, false, -1, 7, 0);
        QCOMPARE(zone7, qint64(7));
        auto axis = own(bc(FACE_KMIN, NUBRA_BC_AXIS, 1, 7));
        QCOMPARE(axis->getItemOrder(), qint64(30007));
        // An order that was set replaces the computed one.
        axis->setItemOrder(12);
        QCOMPARE(axis->getItemOrder(), qint64(12));
    }

    void bcDuplicate()
    {
        auto s = own(bc(FACE_JMIN, NUBRA_BC_PERIODIC, 6));
        s->setIJKMin(IVector3D(2, 1, 4));
        s->setIJKMax(IVector3D(8, 20, 25));
        // Colour and display type are changed before copying, so that the copy has settings of its
        // own to take over and not just those of a new condition.
        s->setShadeColor(QColor(10, 200, 30), false);
        s->setDisplayType(DISPLAY_SHADED_WIREFRAME, false);
        const qint64 otherView = m_view + 1000;
        SimulationManager()->addSimulation(m_case->getId(), otherView, -1);
        // createDuplicate() returns a base type. The cast gives null for another class, and the
        // check on the next line stops the test before the pointer is used.
        auto copy = own(dynamic_cast<CNubraBCSelectable*>(s->createDuplicate(otherView, m_zone->getItemId())));
        QVERIFY(copy.get());
        QCOMPARE(copy->getViewId(), otherView);
        QCOMPARE(copy->getBCType(), NUBRA_BC_PERIODIC);
        QCOMPARE(copy->getBCId(), qint64(6));
        QCOMPARE(copy->getFace(), qint64(FACE_JMIN));
        QCOMPARE(copy->getIJKMin(), IVector3D(2, 1, 4));
        QCOMPARE(copy->getIJKMax(), IVector3D(8, 20, 25));
        // The main face is Jmin, so the copy's partner must lie at J = 20, worked out from the
        // zone as for the original.
        QCOMPARE(copy->getPartnerDrawable()->m_constantValue.y, 20LL);
        QCOMPARE(displayOf(copy.get()), displayOf(s.get()));
        // Creating the copy must also have entered it in the manager, under the other view and the
        // same mask.
        QVERIFY(SelectableManager()->getItemSelectableList(otherView, m_case->getId(), m_zone->getItemId(), 16)
                    .contains(copy.get()));
    }

    // Only construction as a Wall shades the condition.
    void wallShading()
    {
        auto wall = own(bc(FACE_IMIN, NUBRA_BC_WALL, 1));
        QCOMPARE(wall->getDisplayType(), DISPLAY_SHADED);
        QCOMPARE(wall->getPartnerDrawable()->getDisplayType(), DISPLAY_SHADED);
        auto farfield = own(bc(FACE_IMIN, NUBRA_BC_FARFIELD, 2));
        // The test fixes no particular type for an unshaded condition. It only asks that the type
        // is not DISPLAY_SHADED and that a later change to Wall leaves it alone.
        const DisplayType_e plain = farfield->getDisplayType();
        QVERIFY(plain != DISPLAY_SHADED);
        farfield->setBCType(NUBRA_BC_WALL);
        QCOMPARE(farfield->getDisplayType(), plain);
    }

    // ---- Envelopes ----------------------------------------------------------

    void envelopeTexts()
    {
        // K runs from 3 to 3, so the box is one layer thick and its Kmin and Kmax sides lie on the
        // same plane.
        auto e = own(new CNubraEnvelopeSelectable(8, m_case->getId(), m_view, m_zone->getItemId(), IVector3D(2, 1, 3),
                                                  IVector3D(5, 8, 3), 3, true));
        QCOMPARE(e->getColumnText(1), QStringLiteral("(2,1,3)-(5,8,3)"));
        QCOMPARE(e->getColumnText(0), QStringLiteral("curved"));
        QCOMPARE(e->getColumnText(2), QStringLiteral(" "));
        QCOMPARE(e->getStatusbarString(), QStringLiteral("Envelope (2 , 1 , 3) - (5 , 8 , 3) [Zone: curved]"));
        QCOMPARE(e->getUnifyType(), qint64(0));
        // Two columns exist, 0 and 1. Asking for column 2 is past the end and gives a blank.
        QCOMPARE(e->getColumnCount(), qint64(2));
        QCOMPARE(e->getEnvelopeId(), qint64(3));
        // The sides in the display order, each on its face of the box.
        const Face_e order[6] = {FACE_IMIN, FACE_JMIN, FACE_KMIN, FACE_IMAX, FACE_JMAX, FACE_KMAX};
        // The three lower sides come first, then the three upper ones. This is not the order of
        // the face numbers, so m_drawables must not be indexed by face; getFaceDrawable() finds a
        // side by its face.
        for (int i = 0; i < 6; ++i) {
            CSurfaceDrawable* side = e->getFaceDrawable(order[i]);
            QCOMPARE(e->m_drawables.at(i), static_cast<IDrawable*>(side));
            QCOMPARE(int(side->m_eConstantDirection), int(order[i]) / 2);
            // Even faces take their plane from the lower corner and odd ones from the upper.
            // FACE_JMAX is odd with direction 1, so it lies at J = 8.
            QCOMPARE(side->m_constantValue[order[i] / 2], order[i] % 2 == 0 ? IVector3D(2, 1, 3)[order[i] / 2]
                                                                               : IVector3D(5, 8, 3)[order[i] / 2]);
            // Each side keeps the range of the whole box; its constant direction and value alone
            // pick the plane.
            QCOMPARE(range(side, false), IVector3D(2, 1, 3));
            QCOMPARE(range(side, true), IVector3D(5, 8, 3));
        }
        // Envelope 3 of zone item 12.
        QCOMPARE(m_case->createItem(0, -1, false, -1, 12, 0), qint64(12));
        auto e12 = own(new CNubraEnvelopeSelectable(8, m_case->getId(), m_view, 12, IVector3D(1, 1, 1),
                                                    IVector3D(1, 1, 1), 3, true));
        // The order fits 3 * 10000 + 12, envelope id first and zone item last.
        QCOMPARE(e12->getItemOrder(), qint64(30012));
    }

    void envelopeCornerUpdates()
    {
        auto e = own(new CNubraEnvelopeSelectable(8, m_case->getId(), m_view, m_zone->getItemId(), IVector3D(2, 1, 3),
                                                  IVector3D(5, 8, 3), 1, true));
        QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
        // These three calls set what the corners already hold, so they must not send an update.
        e->setIJKMin(IVector3D(2, 1, 3));
        e->setIJKMin(DIRECTION_J, 1);
        e->setIJKMax(IVector3D(5, 8, 3));
        QCOMPARE(updates.count(), 0);
        e->setIJKMin(DIRECTION_J, 4);
        QCOMPARE(updates.count(), 1);
        QCOMPARE(e->getFaceDrawable(FACE_JMIN)->m_constantValue.y, 4LL);
        // Moving one side changes the extent of its neighbours, so all six must get the new lower
        // corner, not just Jmin.
        for (int f = 0; f < 6; ++f)
            QCOMPARE(range(e->getFaceDrawable(Face_e(f)), false), IVector3D(2, 4, 3));
        // A box moved past its old upper corner: both corners follow.
        e->setIJKMin(IVector3D(7, 10, 3));
        // Before this call the lower corner (7,10,3) lies beyond the old upper corner (5,8,3). The
        // setters must accept that state without clamping, since a box is moved one corner at a
        // time.
        e->setIJKMax(IVector3D(9, 12, 6));
        QCOMPARE(e->getIJKMin(), IVector3D(7, 10, 3));
        for (int f = 0; f < 6; ++f) {
            QCOMPARE(range(e->getFaceDrawable(Face_e(f)), false), IVector3D(7, 10, 3));
            QCOMPARE(range(e->getFaceDrawable(Face_e(f)), true), IVector3D(9, 12, 6));
        }
        QCOMPARE(e->getFaceDrawable(FACE_KMAX)->m_constantValue.z, 6LL);
        QCOMPARE(e->getFaceDrawable(FACE_IMIN)->m_constantValue.x, 7LL);
    }

    void envelopeDuplicate()
    {
        auto e = own(new CNubraEnvelopeSelectable(8, m_case->getId(), m_view, m_zone->getItemId(), IVector3D(2, 1, 3),
                                                  IVector3D(5, 8, 3), 4, true));
        // Gives the envelope a colour that a new one wouldn't have by chance, so that the display
        // comparison below proves the copying.
        e->setWireframeColor(QColor(250, 0, 100), false);
        auto copy = own(dynamic_cast<CNubraEnvelopeSelectable*>(e->createDuplicate(m_view + 1, m_zone->getItemId())));
        QVERIFY(copy.get());
        QCOMPARE(copy->getEnvelopeId(), qint64(4));
        QCOMPARE(copy->getIJKMin(), IVector3D(2, 1, 3));
        QCOMPARE(copy->getIJKMax(), IVector3D(5, 8, 3));
        QCOMPARE(displayOf(copy.get()), displayOf(e.get()));
        QCOMPARE(copy->getViewId(), m_view + 1);
    }

    // ---- Force overlaps ------------------------------------------------------

    void forcingBox_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<qint64>("logi");
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        // On a lower face the box runs from 1 to 1 + depth, here 3. On an upper face it runs from
        // 10 - depth to 10, so the next row starts at 8.
        QTest::newRow("logi 2 on Imin") << int(FACE_IMIN) << qint64(2) << qint64(1) << qint64(3);
        QTest::newRow("logi 2 on Imax") << int(FACE_IMAX) << qint64(2) << qint64(8) << qint64(10);
        // A depth beyond the zone is cut at its ends: 10 - 12 = -2 becomes 1, and in the next row
        // 1 + 12 = 13 becomes 10.
        QTest::newRow("logi 12 on Imax") << int(FACE_IMAX) << qint64(12) << qint64(1) << qint64(10);
        QTest::newRow("logi 12 on Imin") << int(FACE_IMIN) << qint64(12) << qint64(1) << qint64(10);
        // Depth 0 leaves the face itself, a box one node thick.
        QTest::newRow("logi 0 on Imin") << int(FACE_IMIN) << qint64(0) << qint64(1) << qint64(1);
    }
    void forcingBox()
    {
        QFETCH(int, face);
        QFETCH(qint64, logi);
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        CZone* other = curvedZone(m_case, m_dir.path(), QStringLiteral("other"));
        // Built with depth 0, then given the depth: both paths give one box.
        auto f = own(new CNubraForcingSelectable(1024, m_case->getId(), m_view, 77, m_zone->getItemId(), Face_e(face),
                                                 IVector3D(1, 2, 3), IVector3D(10, 15, 20), other->getItemId(),
                                                 FACE_KMAX, IVector3D(1, 1, 1), IVector3D(10, 20, 30), 0, true));
        // Has to rebuild the boxes of both sides, because they share one depth.
        f->setLogi(logi);
        // Has the item id 78, since the first overlap with 77 still exists.
        auto built = own(new CNubraForcingSelectable(1024, m_case->getId(), m_view, 78, m_zone->getItemId(),
                                                     Face_e(face), IVector3D(1, 2, 3), IVector3D(10, 15, 20),
                                                     other->getItemId(), FACE_KMAX, IVector3D(1, 1, 1),
                                                     IVector3D(10, 20, 30), logi, true));
        for (auto* s : {f.get(), built.get()}) {
            IVector3D lower, upper;
            s->getSideBox(0, lower, upper);
            // The depth changes only the direction across the face. J 2..15 and K 3..20 stay as
            // they were given.
            QCOMPARE(lower, IVector3D(low, 2, 3));
            QCOMPARE(upper, IVector3D(high, 15, 20));
            for (int side = 0; side < 6; ++side) {
                CSurfaceDrawable* d = s->getSideDrawable(0, Face_e(side));
                QCOMPARE(d->m_nItemId, m_zone->getItemId());
                QCOMPARE(range(d, false), lower);
                QCOMPARE(range(d, true), upper);
                // Here the whole vector holds a corner: the lower one on the even sides and the
                // upper one on the odd sides.
                QCOMPARE(d->m_constantValue, side % 2 == 0 ? lower : upper);
                // Unlike in the envelope, the list follows the face numbers: side 0 of the overlap
                // fills the places 0 to 5 and side 1 begins at 6.
                QCOMPARE(s->m_drawables.at(side), static_cast<IDrawable*>(d));
            }
            // Side 1 on Kmax of the other zone reaches down by the depth.
            s->getSideBox(1, lower, upper);
            // The other zone ends at K = 30, so the depths 0, 2 and 12 give 30, 28 and 18.
            QCOMPARE(lower, IVector3D(1, 1, qMax<qint64>(30 - logi, 1)));
            QCOMPARE(s->getSideDrawable(1, FACE_IMIN)->m_nItemId, other->getItemId());
            QCOMPARE(s->m_drawables.at(6), static_cast<IDrawable*>(s->getSideDrawable(1, FACE_IMIN)));
        }
    }

    void forcingSideZones()
    {
        CZone* wing = curvedZone(m_case, m_dir.path(), QStringLiteral("wing"));
        // The flap and the third zone come from different shared blocks, numbers 0 and 1.
        CZone* flap = sharedZone(m_case, m_dir.path(), 0, QStringLiteral("flap"));
        CZone* third = sharedZone(m_case, m_dir.path(), 1, QStringLiteral("third"));
        auto f = own(new CNubraForcingSelectable(1024, m_case->getId(), m_view, 77, wing->getItemId(), FACE_IMAX,
                                                 IVector3D(1, 2, 3), IVector3D(10, 5, 6), flap->getItemId(), FACE_JMIN,
                                                 IVector3D(2, 1, 2), IVector3D(4, 6, 5), 1, true));
        QCOMPARE(f->getColumnText(0), QStringLiteral("wing"));
        QCOMPARE(f->getColumnText(1), QStringLiteral("flap"));
        QCOMPARE(f->getColumnText(2), QStringLiteral(" "));
        QCOMPARE(f->getStatusbarString(), QStringLiteral("Force Overlap Between [wing] and [flap]"));
        // The zone of side 0, and its own zone, change nothing.
        f->setZoneId(1, wing->getItemId());
        f->setZoneId(1, flap->getItemId());
        // Had one of the two calls been taken as a change of zone, the face would now read Kmin
        // and the lower corner (1,1,1), as after the third zone below.
        QCOMPARE(f->getZoneId(1), flap->getItemId());
        QCOMPARE(f->getFace(1), FACE_JMIN);
        QCOMPARE(f->getIJKMin(1), IVector3D(2, 1, 2));
        // A third zone: Kmin over the whole new zone.
        f->setZoneId(1, third->getItemId());
        QCOMPARE(f->getFace(1), FACE_KMIN);
        QCOMPARE(f->getIJKMin(1), IVector3D(1, 1, 1));
        QCOMPARE(f->getIJKMax(1), kShared);
        QCOMPARE(f->getSideDrawable(1, FACE_KMAX)->m_nItemId, third->getItemId());
        QCOMPARE(range(f->getSideDrawable(1, FACE_KMAX), true), IVector3D(8, 6, 2));
        // Side 1's zone deleted: its name reads "-", and with the zone its
        // grid is gone, so the side draws nothing.
        f->setZoneId(1, flap->getItemId());
        // No setter is called on the overlap after this, so the status text must notice by itself
        // that the zone has gone.
        m_case->removeItem(flap->getItemId(), -1);
        QCOMPARE(f->getStatusbarString(), QStringLiteral("Force Overlap Between [wing] and [-]"));
        for (int face = 0; face < 6; ++face) {
            // The arrays are prepared first, so that empty positions are the result of that step
            // and not just the state of a drawable never prepared.
            f->getSideDrawable(1, Face_e(face))->prepareArrays();
            QVERIFY(f->getSideDrawable(1, Face_e(face))->m_positions.isEmpty());
        }
    }

    void forcingColoursAndDuplicate()
    {
        CZone* other = sharedZone(m_case, m_dir.path(), 0, QStringLiteral("other"));
        auto f = own(new CNubraForcingSelectable(1024, m_case->getId(), m_view, 77, m_zone->getItemId(), FACE_IMIN,
                                                 IVector3D(1, 1, 1), IVector3D(10, 20, 30), other->getItemId(),
                                                 FACE_IMAX, IVector3D(1, 1, 1), kShared, 2, true));
        // One call colours the shading and the wireframe of all six faces of side 1, and side 0
        // must keep its own colour.
        f->setForcingColor(1, QColor(255, 128, 0));
        f->setForcingDisplay(1, DISPLAY_SHADED);
        for (int face = 0; face < 6; ++face) {
            QCOMPARE(f->getSideDrawable(1, Face_e(face))->getShadeColor(), QColor(255, 128, 0));
            QCOMPARE(f->getSideDrawable(1, Face_e(face))->getWireframeColor(), QColor(255, 128, 0));
            QCOMPARE(f->getSideDrawable(1, Face_e(face))->getDisplayType(), DISPLAY_SHADED);
            QVERIFY(f->getSideDrawable(0, Face_e(face))->getShadeColor() != QColor(255, 128, 0));
        }
        // The 77 is the overlap's own item id; the other duplicate tests pass the zone's item id
        // in this place.
        auto copy = own(dynamic_cast<CNubraForcingSelectable*>(f->createDuplicate(m_view + 1, 77)));
        QVERIFY(copy.get());
        QCOMPARE(copy->getZoneId(1), other->getItemId());
        QCOMPARE(copy->getFace(1), FACE_IMAX);
        QCOMPARE(copy->getLogi(), qint64(2));
        // The two sides have different colours by now, so the comparison also shows that the
        // settings went to the right side.
        QCOMPARE(displayOf(copy.get()), displayOf(f.get()));
    }

    // A side whose zone is missing spans nothing and reads no grid.
    void missingZoneShowsNothing()
    {
        auto f = own(new CNubraForcingSelectable(1024, m_case->getId(), m_view, 77, 4242, FACE_IMIN,
                                                 IVector3D(1, 1, 1), IVector3D(1, 1, 1), m_zone->getItemId(), FACE_IMIN,
                                                 IVector3D(1, 1, 1), IVector3D(10, 20, 30), 2, true));
        IVector3D lower, upper;
        f->getSideBox(0, lower, upper);
        // An upper index of 0 below a lower one of 1 is an empty range. A box from 1 to 1 would
        // still hold one layer of nodes, as with depth 0.
        QCOMPARE(lower.x, 1LL);
        QCOMPARE(upper.x, 0LL);
        QCOMPARE(f->getColumnText(0), QStringLiteral("-"));
        // A periodic condition is used so that its partner face is visible and takes part in the
        // check as well.
        auto b = own(bc(FACE_IMAX, NUBRA_BC_PERIODIC, 1, 4242));
        auto e = own(new CNubraEnvelopeSelectable(8, m_case->getId(), m_view, 4242, IVector3D(2, 1, 3),
                                                  IVector3D(5, 8, 3), 1, true));
        QVector<IDrawable*> drawables;
        for (int face = 0; face < 6; ++face)
            drawables.append(f->getSideDrawable(0, Face_e(face)));
        drawables += b->m_drawables;
        drawables += e->m_drawables;
        for (IDrawable* drawable : drawables) {
            drawable->prepareArrays();
            // The cast is unchecked and holds because the lists gathered here contain surfaces
            // only. Another kind of drawable in one of them would need its own check.
            auto* surface = static_cast<CSurfaceDrawable*>(drawable);
            QVERIFY(surface->m_positions.isEmpty());
        }
    }
};

} // namespace tst_nubraselectables

using tst_nubraselectables::TestNubraSelectables;

// The moc output is included below because the Q_OBJECT class is defined in this source file, and
// moc's code needs the full class before it.
QTEST_MAIN(TestNubraSelectables)
#include "tst_nubraselectables.moc"
