// The two sides of a force overlap as its pack holds them: the keys and
// defaults each side reads, side 1 reading only its own nested pack, the
// sides trading places, and the normal, M and N directions of each face.
#include "core/facedirections.h"
#include "modules/nubra/items/forcing.h"

#include <QtTest>

namespace tst_forcing_sides {

// Works on bare CForcing objects outside any simulation, so each value read comes from the item's
// own pack or its defaults and no zone has to exist. The face direction test needs no item at all.
// The swap test writes raw "Zone.<side>" keys and compares what the getters return before and
// after the sides change places.
class TestForcingSides : public QObject
{
    Q_OBJECT

private slots:
    void faceDirections_data()
    {
        QTest::addColumn<qint64>("face");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("n");
        // M and N are the two directions that follow the normal in cyclic order: a J face has
        // normal 1, then M 2 and N 0. The Min and Max faces of one direction give the same three
        // values.
        QTest::newRow("Imin") << qint64(FACE_IMIN) << 0 << 1 << 2;
        QTest::newRow("Imax") << qint64(FACE_IMAX) << 0 << 1 << 2;
        QTest::newRow("Jmin") << qint64(FACE_JMIN) << 1 << 2 << 0;
        QTest::newRow("Jmax") << qint64(FACE_JMAX) << 1 << 2 << 0;
        QTest::newRow("Kmin") << qint64(FACE_KMIN) << 2 << 0 << 1;
        QTest::newRow("Kmax") << qint64(FACE_KMAX) << 2 << 0 << 1;
    }
    void faceDirections()
    {
        QFETCH(qint64, face);
        QFETCH(int, normal);
        QFETCH(int, m);
        QFETCH(int, n);
        const SFaceDirections directions = SFaceDirections::of(face);
        QCOMPARE(int(directions.normal), normal);
        QCOMPARE(int(directions.m), m);
        QCOMPARE(int(directions.n), n);
        const SFaceDirections byNormal = SFaceDirections::ofNormal(normal);
        QCOMPARE(int(byNormal.m), m);
        QCOMPARE(int(byNormal.n), n);
    }

    void freshItem()
    {
        const CForcing forcing;
        for (qint64 side : {0, 1}) {
            QCOMPARE(forcing.getZoneId(side), qint64(-1));
            QCOMPARE(qint64(forcing.getZoneFace(side)), qint64(4));
            QCOMPARE(forcing.getZoneIJKMin(side), IVector3D(1, 1, 1));
            QCOMPARE(forcing.getZoneIJKMax(side), IVector3D(1, 1, 1));
            const SFaceDirections directions = SFaceDirections::of(forcing.getZoneFace(side));
            QCOMPARE(directions.m, DIRECTION_I);
            QCOMPARE(directions.n, DIRECTION_J);
        }
        QCOMPARE(forcing.getLogi(), qint64(0));
        QCOMPARE(forcing.getLmax(), 999999.0);
        QCOMPARE(forcing.getOverlapMethod(), qint64(2));
        QCOMPARE(forcing.getPriority(), qint64(0));
    }

    void sidesTradePlaces_data()
    {
        QTest::addColumn<bool>("secondSideStored");
        QTest::newRow("both sides stored") << true;
        // Here "Zone.1" holds no key, so the swap has to move the absence as well: side 0 must
        // fall back to -1 and 4 instead of keeping 12 and 1.
        QTest::newRow("side 1 at its defaults") << false;
    }
    void sidesTradePlaces()
    {
        QFETCH(bool, secondSideStored);
        CForcing forcing;
        // The last argument of each call is the default that the getter gives for that key, as
        // freshItem finds it.
        forcing.setParameter(QStringLiteral("Zone.0.Id"), 12LL, -1LL);
        forcing.setParameter(QStringLiteral("Zone.0.Face"), 1LL, 4LL);
        forcing.setParameter(QStringLiteral("Zone.0.IJKMin"), IVector3D(9, 2, 3), IVector3D(1, 1, 1));
        forcing.setParameter(QStringLiteral("Zone.0.IJKMax"), IVector3D(9, 15, 25), IVector3D(1, 1, 1));
        if (secondSideStored) {
            forcing.setParameter(QStringLiteral("Zone.1.Id"), 30LL, -1LL);
            forcing.setParameter(QStringLiteral("Zone.1.Face"), 2LL, 4LL);
        }
        // Each side reads its own nested pack only.
        QCOMPARE(forcing.getZoneId(1), secondSideStored ? qint64(30) : qint64(-1));
        QCOMPARE(qint64(forcing.getZoneFace(1)), secondSideStored ? qint64(2) : qint64(4));
        // Side 1 has no stored range in either row, so (9, 2, 3) showing up here would mean that
        // it reads side 0's pack.
        QCOMPARE(forcing.getZoneIJKMin(1), IVector3D(1, 1, 1));

        // One component of each corner is enough to tell the sides apart: side 0 gives y 2 and z
        // 25, side 1 gives 1 and 1.
        const auto read = [&forcing](qint64 side) {
            return QStringList{QString::number(forcing.getZoneId(side)), QString::number(forcing.getZoneFace(side)),
                               QString::number(forcing.getZoneIJKMin(side).y),
                               QString::number(forcing.getZoneIJKMax(side).z)};
        };
        // Read into strings before the swap, so the later comparisons do not depend on the item's
        // changing pack.
        const QStringList side0 = read(0), side1 = read(1);
        forcing.swapZones();
        QCOMPARE(read(1), side0);
        QCOMPARE(read(0), side1);
        // The full corner is checked once, since the lambda looks at its z alone.
        QCOMPARE(forcing.getZoneIJKMax(1), IVector3D(9, 15, 25));
        // A second swap must restore both sides, also when one of them has nothing stored.
        forcing.swapZones();
        QCOMPARE(read(0), side0);
        QCOMPARE(read(1), side1);
    }
};

} // namespace tst_forcing_sides

using tst_forcing_sides::TestForcingSides;

QTEST_MAIN(TestForcingSides)
#include "tst_forcing_sides.moc"
