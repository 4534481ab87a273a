// The boundary-condition records of a Nubra zone on a real Plot3D block: ids
// as they are handed out, the keys that store nothing at their defaults, the
// read defaults (the range's ends from the zone's point counts), a record's
// way through the zone's bytes, the edits of an id the zone lacks, the
// subtypes of new conditions, the gas fractions kept beside the record, and
// the per-simulation "AdvanceButton" flags.
#include "io/dataservices.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "support/zoneblocks.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_bc_records {

using namespace zoneblocks;

// Whether the zone stores nothing of any type under the key.
bool absent(const CDataPack& pack, const QString& key)
{
    return pack.getParameterInt(key, -777) == -777 && pack.getParameterDouble(key, -777.0) == -777.0 &&
           pack.getParameterBool(key, false) != pack.getParameterBool(key, true);
}

class TestBCRecords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qint64 m_view = 9100;
    CNubraSimulation* m_case = nullptr;

    CZone* zone() { return curvedZone(m_case, m_dir.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        QVERIFY(writeBlocks(m_dir.path()));
    }
    void init() { m_case = registeredCase(++m_view); }
    void cleanup() { removeAllViews(); }

    void idsAsHandedOut()
    {
        CZone* z = zone();
        QCOMPARE(z->createBC(FACE_IMIN, NUBRA_BC_WALL, false), qint64(1));
        QCOMPARE(z->createBC(FACE_JMAX, NUBRA_BC_FARFIELD, false), qint64(2));
        QCOMPARE(z->createBC(FACE_KMIN, NUBRA_BC_SYMMETRY, false), qint64(3));
        QCOMPARE(z->createBC(FACE_KMAX, NUBRA_BC_WALL, false), qint64(4));
        QCOMPARE(z->getBCIndex(3), qint64(2));
        z->deleteBC(4);
        QCOMPARE(z->getBCIndex(4), qint64(-1));
        // The freed last id is given again; a freed middle one is not.
        QCOMPARE(z->createBC(FACE_KMAX, NUBRA_BC_WALL, false), qint64(4));
        z->deleteBC(2);
        QCOMPARE(z->duplicateBC(1), qint64(5));
        QCOMPARE(z->getBCIdList(), (QVector<qint64>{1, 3, 4, 5}));
    }

    void defaultsStoreNothing()
    {
        CZone* z = zone();
        const qint64 id = z->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
        z->setBCIsForce(id, false);
        z->setBCIsForce(id, true);
        z->setBCIJKMin(id, IVector3D(3, 1, 2));
        z->setBCIJKMin(id, IVector3D(1, 1, 1));
        z->setBCParameter(id, QStringLiteral("Vx"), 12.5);
        z->setBCParameter(id, QStringLiteral("Vx"), 999999.0);
        z->setBCWallFunction(id, 3);
        z->setBCWallFunction(id, 2);
        for (const char* key : {"BC.1.IsForce", "BC.1.IStart", "BC.1.KStart", "BC.1.Parameter.Vx", "BC.1.WallFunc",
                                "BC.1.IEnd", "BC.1.Priority", "BC.1.IsDistance", "BC.1.UseComponents"})
            QVERIFY2(absent(*z, QString::fromLatin1(key)), key);
        QCOMPARE(z->getBCIsForce(id), true);
        QCOMPARE(z->getBCIJKMin(id), IVector3D(1, 1, 1));
        QCOMPARE(z->getBCParameter(id, QStringLiteral("Vx")), 999999.0);
        // The range's ends read the zone's point counts.
        QCOMPARE(z->getParameterInt(QStringLiteral("BC.1.IEnd"), -1), -1LL);
        QCOMPARE(z->getBCIJKMax(id), kCurved);
        QCOMPARE(z->getBCIsDistance(id), qint64(2));
        QCOMPARE(z->getBCWallFunction(id), qint64(2));
        QCOMPARE(z->getBCUseComponents(id), false);
    }

    void wallOnIminThroughBytes()
    {
        CZone* z = zone();
        const qint64 id = z->createBC(FACE_IMIN, NUBRA_BC_WALL, false);
        // Face 0 and type 0 equal the read defaults but not the write
        // default 999999, so the sub-pack is not empty and survives.
        QCOMPARE(z->getParameterInt(QStringLiteral("BC.1.FaceIndex"), -1), 0LL);
        QCOMPARE(z->getParameterInt(QStringLiteral("BC.1.BCType"), -1), 0LL);
        CZone copy;
        QVERIFY(copy.loadFromByteArray(z->saveToByteArray(), -1.0));
        QCOMPARE(copy.getBCIdList(), QVector<qint64>{id});
        QCOMPARE(copy.getBCFace(id), qint64(FACE_IMIN));
        QCOMPARE(copy.getBCType(id), qint64(NUBRA_BC_WALL));
        QCOMPARE(copy.getBCSubType(id), qint64(2));
    }

    void missingIdChangesNothing()
    {
        CZone* z = zone();
        z->createBC(FACE_KMIN, NUBRA_BC_FARFIELD, true);
        const QByteArray before = z->CDataPack::saveToByteArray();
        QCOMPARE(z->getBCIndex(7), qint64(-1));
        z->setBCType(7, NUBRA_BC_WALL);
        z->setBCLimits(7, IVector3D(2, 2, 1), IVector3D(5, 5, 1));
        QCOMPARE(z->CDataPack::saveToByteArray(), before);
        QCOMPARE(z->getBCIdList(), QVector<qint64>{1});
    }

    void subTypesOfNewConditions_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("subType");
        QTest::newRow("Wall: Default") << int(FACE_IMIN) << int(NUBRA_BC_WALL) << qint64(2);
        QTest::newRow("Farfield: Riemann") << int(FACE_JMAX) << int(NUBRA_BC_FARFIELD) << qint64(0);
        QTest::newRow("Emesh on K: Emesh.I") << int(FACE_KMAX) << int(NUBRA_BC_EMESH) << qint64(0);
        QTest::newRow("Symmetry: none") << int(FACE_JMIN) << int(NUBRA_BC_SYMMETRY) << qint64(-1);
        QTest::newRow("Periodic: none") << int(FACE_IMAX) << int(NUBRA_BC_PERIODIC) << qint64(-1);
    }
    void subTypesOfNewConditions()
    {
        QFETCH(int, face);
        QFETCH(int, type);
        QFETCH(qint64, subType);
        CZone* z = zone();
        const qint64 id = z->createBC(Face_e(face), NubraBCType_e(type), true);
        QCOMPARE(z->getBCSubType(id), subType);
        QCOMPARE(z->getBCSelectable(m_view, id).size(), 1);
    }

    void fractionsStayBesideTheRecord()
    {
        CZone* z = zone();
        const qint64 id = z->createBC(FACE_KMIN, NUBRA_BC_WALL, false);
        z->setBCUseComponents(id, true);
        z->setBCComponentFraction(id, 3, 21.5);
        const qint64 copy = z->duplicateBC(id);
        QCOMPARE(z->getBCUseComponents(copy), true);
        QCOMPARE(z->getBCComponentFraction(copy, 3), 999999.0);
        QCOMPARE(z->getBCComponentFraction(id, 3), 21.5);
        z->deleteBC(id);
        QCOMPARE(z->getBCIndex(id), qint64(-1));
        QCOMPARE(z->getBCComponentFraction(id, 3), 21.5);
        // Not part of the item data the simulation unifies and compares.
        CZone other;
        QVERIFY(other.copyItemData(z));
        QCOMPARE(other.getBCComponentFraction(id, 3), 999999.0);
        QCOMPARE(other.getBCIdList(), QVector<qint64>{copy});
    }

    void advanceButtonFlags()
    {
        QCOMPARE(getAdvanceButtonState(*m_case, 4), false);
        setAdvanceButtonState(*m_case, 4, true);
        setAdvanceButtonState(*m_case, 0, true);
        QCOMPARE(getAdvanceButtonState(*m_case, 4), true);
        QCOMPARE(getAdvanceButtonState(*m_case, 3), false);
        QCOMPARE(m_case->getParameterBool(QStringLiteral("AdvanceButton.4"), false), true);
        setAdvanceButtonState(*m_case, 4, false);
        QVERIFY(absent(*m_case, QStringLiteral("AdvanceButton.4")));
        QCOMPARE(getAdvanceButtonState(*m_case, 0), true);
        // Flipping a flag is no undo step.
        QVERIFY(m_case->getUndoList().isEmpty());
    }
};

} // namespace tst_bc_records

using tst_bc_records::TestBCRecords;
QTEST_MAIN(TestBCRecords)
#include "tst_bc_records.moc"
