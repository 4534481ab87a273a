// The envelope accessors of a Nubra zone on its own pack: the defaults of an
// id that is no envelope, an envelope kept alive by its usage alone, the
// usage that removes it, its cut items, and ends that follow the zone's
// grid dimension until they are stored.
#include "modules/nubra/solver/nubraenums.h"
#include "modules/nubra/items/zone.h"

#include <QtTest>

namespace tst_envelope_accessors {

// Runs each test on a CZone of its own, built on the stack and tied to no simulation, so the tests
// share no state and may run in any order. Envelopes are made through setEnvelopeUsage or raw
// "Envelope.<id>" keys and read back through the accessors, which shows both what is stored and
// what is filled in on reading.
class TestEnvelopeAccessors : public QObject
{
    Q_OBJECT

private slots:
    void unknownId()
    {
        CZone zone;
        zone.setDimension(IVector3D(10, 20, 30));
        zone.setEnvelopeUsage(1, ENVELOPE_USAGE_KILL);
        // Index 0 means first in the list and -1 means not found, so a caller must not treat 0 as
        // a miss.
        QCOMPARE(zone.getEnvelopeIdIndex(1), qint64(0));
        QCOMPARE(zone.getEnvelopeIdIndex(2), qint64(-1));
        QCOMPARE(zone.getEnvelopeIdIndex(-1), qint64(-1));
        QCOMPARE(zone.getEnvelopeIJKMin(2), IVector3D(1, 1, 1));
        // An id without an envelope still reads as the whole grid; only the index tells that it is
        // missing.
        QCOMPARE(zone.getEnvelopeIJKMax(2), IVector3D(10, 20, 30));
        QCOMPARE(zone.getEnvelopeUsage(2), qint64(ENVELOPE_USAGE_NONE));
        QVERIFY(zone.getEnvelopeSubjectIdList(2).isEmpty());
    }

    void usage_data()
    {
        QTest::addColumn<bool>("withStart");
        QTest::addColumn<qint64>("usage");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("usageStored");
        QTest::newRow("usage 0 alone keeps the envelope") << false << qint64(0) << true << true;
        QTest::newRow("revive region") << false << qint64(ENVELOPE_USAGE_REVIVE) << true << true;
        // 999999 is never stored: it takes the Usage key away, and an envelope with no key left
        // drops out of the list.
        QTest::newRow("999999 alone drops the envelope") << false << qint64(999999) << false << false;
        QTest::newRow("999999 beside a stored start keeps it") << true << qint64(999999) << true << false;
    }
    void usage()
    {
        QFETCH(bool, withStart);
        QFETCH(qint64, usage);
        QFETCH(bool, listed);
        QFETCH(bool, usageStored);
        CZone zone;
        zone.setDimension(IVector3D(4, 5, 6));
        zone.setEnvelopeUsage(3, ENVELOPE_USAGE_NONE);
        // Envelope 8 stands behind 3 in the list, so its index shows a removal: 1 while 3 is
        // listed, 0 once 3 is gone.
        zone.setEnvelopeUsage(8, ENVELOPE_USAGE_KILL);
        if (withStart)
            zone.setParameter(QStringLiteral("Envelope.3.JStart"), 2LL, 1LL);
        zone.setEnvelopeUsage(3, usage);
        QCOMPARE(zone.getEnvelopeIdList().contains(3), listed);
        QCOMPARE(zone.getEnvelopeIdIndex(3), listed ? qint64(0) : qint64(-1));
        QCOMPARE(zone.getEnvelopeIdIndex(8), listed ? qint64(1) : qint64(0));
        // The key list is checked because getEnvelopeUsage returns 0 both for a stored 0 and for a
        // missing key.
        QCOMPARE(zone.getIntParameterNameList(QStringLiteral("Envelope.3")).contains(QStringLiteral("Usage")),
                 usageStored);
        QCOMPARE(zone.getEnvelopeUsage(3), usageStored ? usage : qint64(0));
        QCOMPARE(zone.getEnvelopeUsage(8), qint64(ENVELOPE_USAGE_KILL));
    }

    void subjects()
    {
        CZone zone;
        zone.setEnvelopeUsage(1, ENVELOPE_USAGE_KILL);
        // The second 3 adds nothing, and the items keep the order in which they were added.
        for (qint64 item : {9, 3, 7, 3})
            zone.addEnvelopeSubject(1, item);
        QCOMPARE(zone.getEnvelopeSubjectIdList(1), (QVector<qint64>{9, 3, 7}));
        QCOMPARE(zone.getParameterInt(QStringLiteral("Envelope.1.SubjectIdList.3.Data"), 0), 1LL);

        // Removing an absent item, or any item of the absent envelope 2, must not leave even an
        // empty pack behind, hence the byte comparison.
        const QByteArray before = zone.saveToByteArray();
        zone.removeEnvelopeSubject(1, 4);
        zone.removeEnvelopeSubject(2, 9);
        QCOMPARE(zone.saveToByteArray(), before);

        zone.removeEnvelopeSubject(1, 3);
        QCOMPARE(zone.getEnvelopeSubjectIdList(1), (QVector<qint64>{9, 7}));
        zone.removeEnvelopeSubject(1, 9);
        zone.removeEnvelopeSubject(1, 7);
        QVERIFY(zone.getEnvelopeSubjectIdList(1).isEmpty());
        // The item list's pack goes with its last item, while the stored usage keeps envelope 1
        // listed.
        QCOMPARE(zone.getSubParameterNameList(QStringLiteral("Envelope.1")), QStringList());
        QCOMPARE(zone.getEnvelopeIdList(), QVector<qint64>{1});
    }

    void endsFollowTheGrid()
    {
        CZone zone;
        zone.setDimension(IVector3D(10, 20, 30));
        zone.setEnvelopeUsage(1, ENVELOPE_USAGE_KILL);
        zone.setEnvelopeUsage(2, ENVELOPE_USAGE_REVIVE);
        zone.setParameter(QStringLiteral("Envelope.2.JEnd"), 12LL, 20LL);
        zone.setParameter(QStringLiteral("Envelope.2.KStart"), 4LL, 1LL);
        QCOMPARE(zone.getEnvelopeIJKMax(1), IVector3D(10, 20, 30));
        QCOMPARE(zone.getEnvelopeIJKMax(2), IVector3D(10, 12, 30));

        zone.setDimension(IVector3D(5, 40, 7));
        QCOMPARE(zone.getEnvelopeIJKMax(1), IVector3D(5, 40, 7));
        QCOMPARE(zone.getEnvelopeIJKMax(2), IVector3D(5, 12, 7));
        QCOMPARE(zone.getEnvelopeIJKMin(2), IVector3D(1, 1, 4));
    }
};

} // namespace tst_envelope_accessors

using tst_envelope_accessors::TestEnvelopeAccessors;

QTEST_MAIN(TestEnvelopeAccessors)
#include "tst_envelope_accessors.moc"
