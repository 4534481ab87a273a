// Mirror and periodic copies of a simulation in a view: the exact matrices
// and their order, the display extension, the stored states and the limit on
// the number of copies.
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace
{
QMatrix4x4 mirror(int axis, float offset)
{
    QMatrix4x4 m;
    m(axis, axis) = -1.0f;
    m(axis, 3) = 2.0f * offset;
    return m;
}

QMatrix4x4 rotation(int axis, double angle)
{
    const float c = float(std::cos(angle));
    const float s = float(std::sin(angle));
    QMatrix4x4 m;
    // Taking the two other axes in cyclic order keeps the sign right for all three: axis 1 gives a
    // = 2 and b = 0, which puts -s at (2, 0) and s at (0, 2), as a right-handed rotation about y
    // needs.
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    m(a, a) = c;
    m(a, b) = -s;
    m(b, a) = s;
    m(b, b) = c;
    return m;
}

// Compares position by position, so the same matrices in another order do not match. The sizes
// must be equal before the loop indexes both lists.
bool near(const QVector<QMatrix4x4>& actual, const QVector<QMatrix4x4>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int k = 0; k < actual.size(); ++k) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(actual[k](r, c) - expected[k](r, c)) > 1e-5f) {
                    qWarning() << "matrix" << k << "differs:" << actual[k] << expected[k];
                    return false;
                }
            }
        }
    }
    return true;
}
} // namespace

using Matrices = QVector<QMatrix4x4>;
Q_DECLARE_METATYPE(SMirrorState)
Q_DECLARE_METATYPE(SPeriodicMirrorState)

class TestMirrorCopies : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after each test function and data row. Rows of one test register in the same
    // view number, so leftover views would reach the next row.
    void cleanup() { CTestSimulation::removeAllViews(); }

    void lists_data()
    {
        QTest::addColumn<SMirrorState>("mirrorState");
        QTest::addColumn<SPeriodicMirrorState>("periodicState");
        QTest::addColumn<Matrices>("expected");

        const double pi = M_PI;
        SMirrorState none;
        SPeriodicMirrorState off;
        QTest::newRow("nothing set: identity only") << none << off << Matrices{QMatrix4x4()};

        SMirrorState all;
        all.mirrorX = all.mirrorY = all.mirrorZ = true;
        all.offsetX = 1.0;
        all.offsetY = -2.0;
        all.offsetZ = 0.5;
        // Each plane doubles the list by appending the entries so far times its own matrix: [1,
        // mx] becomes [1, mx, my, mx * my], then mz gives eight. The three reflections commute, so
        // this row pins the order of the list, not the order of the factors.
        const QMatrix4x4 mx = mirror(0, 1.0f), my = mirror(1, -2.0f), mz = mirror(2, 0.5f);
        QTest::newRow("three planes in X, Y, Z doubling order")
            << all << off << Matrices{QMatrix4x4(), mx, my, mx * my, mz, mx * mz, my * mz, mx * my * mz};

        SPeriodicMirrorState z4;
        z4.periodicZ = true;
        // The step is 2 * pi / 4 = pi / 2. The copies stop after three steps, since a fourth would
        // repeat the identity.
        z4.sectorZ = 4;
        QTest::newRow("4 sectors about z")
            << none << z4
            << Matrices{QMatrix4x4(), rotation(2, pi / 2), rotation(2, pi), rotation(2, 3 * pi / 2)};

        for (qint64 sectors : {1, 0, -3}) {
            SPeriodicMirrorState ignored;
            ignored.periodicZ = true;
            ignored.sectorZ = sectors;
            QTest::newRow(qPrintable(QString("flag with %1 sectors has no effect").arg(sectors)))
                << none << ignored << Matrices{QMatrix4x4()};
        }

        SMirrorState onlyX;
        onlyX.mirrorX = true;
        SPeriodicMirrorState z3;
        z3.periodicZ = true;
        z3.sectorZ = 3;
        const QMatrix4x4 r = rotation(2, 2 * pi / 3);
        const QMatrix4x4 m0 = mirror(0, 0.0f);
        // The mirror pair [1, m0] is built first and then repeated per sector, multiplied on the
        // right by r. m0 and r do not commute, so swapped factors would fail here.
        QTest::newRow("mirror x then 3 sectors about z: sectors follow one another")
            << onlyX << z3 << Matrices{QMatrix4x4(), m0, r, m0 * r, r * r, m0 * r * r};

        SPeriodicMirrorState x2z3;
        x2z3.periodicX = true;
        x2z3.sectorX = 2;
        x2z3.periodicZ = true;
        x2z3.sectorZ = 3;
        const QMatrix4x4 rx = rotation(0, pi);
        QTest::newRow("2 sectors about x and 3 about z")
            << none << x2z3
            << Matrices{QMatrix4x4(), rx, rotation(2, 2 * pi / 3), rx * rotation(2, 2 * pi / 3),
                        rotation(2, 4 * pi / 3), rx * rotation(2, 4 * pi / 3)};
    }

    void lists()
    {
        QFETCH(SMirrorState, mirrorState);
        QFETCH(SPeriodicMirrorState, periodicState);
        QFETCH(Matrices, expected);
        QVERIFY(near(SimulationManager()->buildPeriodicMirrorTransformList(mirrorState, periodicState), expected));
    }

    // Checks the mapping on a point, without the mirror() helper: list[0] is the identity, list[1]
    // takes x = 0 to 2 * 1.5 - 0 = 3 and leaves y and z.
    void mirrorMapsPointAcrossOffsetPlane()
    {
        SMirrorState state;
        state.mirrorX = true;
        state.offsetX = 1.5;
        const Matrices list = SimulationManager()->buildMirrorTransformList(state);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].map(QVector3D(0, 2, 3)), QVector3D(3, 2, 3));
    }

    void limitRefusesTooManyCopies_data()
    {
        QTest::addColumn<qint64>("sectorsX");
        QTest::addColumn<qint64>("sectorsY");
        QTest::addColumn<bool>("stored");
        QTest::newRow("2 x 8192 = 16384 at the limit") << qint64(2) << qint64(8192) << true;
        QTest::newRow("16385 over the limit") << qint64(16385) << qint64(1) << false;
        QTest::newRow("1000 x 1000 sectors") << qint64(1000) << qint64(1000) << false;
        // The product of these two counts does not fit in 64 bits. Wrapped, it would come out as 1
        // and pass a limit of 16384, so the limit cannot be tested on the plain product.
        QTest::newRow("sector counts that overflow a product")
            << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() << false;
    }

    void limitRefusesTooManyCopies()
    {
        QFETCH(qint64, sectorsX);
        QFETCH(qint64, sectorsY);
        QFETCH(bool, stored);
        CTestSimulation* simulation = CTestSimulation::createRegistered(7);
        const qint64 id = simulation->getId();
        SPeriodicMirrorState state;
        state.periodicX = state.periodicY = true;
        state.sectorX = sectorsX;
        state.sectorY = sectorsY;
        SimulationManager()->setViewSimulationPeriodicMirrorState(7, id, state);
        const SPeriodicMirrorState after = SimulationManager()->getViewSimulationPeriodicMirrorState(7, id);
        QCOMPARE(after.periodicX, stored);
        // The product is evaluated just for stored rows, where it is at most 16384, so the
        // overflowing row does not multiply. A refused request leaves the identity alone in the
        // list.
        QCOMPARE(SimulationManager()->getViewSimulationTransformationList(7, id).size(),
                 stored ? int(sectorsX * sectorsY) : 1);
    }

    // Converting a double to int is undefined in C++ for NaN, infinity and values outside the int
    // range, so these must be caught before the conversion. -3e9 lies below -2147483648.
    void extensionAxisWithoutIntegerFormIsRefused_data()
    {
        QTest::addColumn<double>("axis");
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity();
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-3e9, below the smallest int") << -3e9;
    }

    // Such an axis has no integer form: the stored extension and the copies stay.
    void extensionAxisWithoutIntegerFormIsRefused()
    {
        QFETCH(double, axis);
        CTestSimulation* simulation = CTestSimulation::createRegistered(5);
        const qint64 id = simulation->getId();
        CSimulationManager* manager = SimulationManager();
        // x selects the mode (1 mirror, 2 sectors), y the axis and z the offset or sector count.
        // Starting from six sectors about y lets the test tell a refusal from a reset, which would
        // leave one copy.
        manager->setViewSimulationExtension(5, id, DVector3D(2, 1, 6));
        const Matrices before = manager->getViewSimulationTransformationList(5, id);
        QCOMPARE(before.size(), 6);
        for (double mode : {1.0, 2.0}) {
            manager->setViewSimulationExtension(5, id, DVector3D(mode, axis, 6));
            const DVector3D stored = manager->getViewSimulationExtension(5, id);
            QCOMPARE(stored.y, 1.0);
            QVERIFY(near(manager->getViewSimulationTransformationList(5, id), before));
        }
    }

    void statesAndExtensionExcludeEachOther()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(3);
        const qint64 id = simulation->getId();
        CSimulationManager* manager = SimulationManager();
        // A known simulation with nothing set has one copy, while an unknown view or an unknown id
        // gives an empty list.
        QCOMPARE(manager->getViewSimulationTransformationList(3, id).size(), 1);
        QVERIFY(manager->getViewSimulationTransformationList(99, id).isEmpty());
        QVERIFY(manager->getViewSimulationTransformationList(3, id + 1).isEmpty());

        SPeriodicMirrorState periodic;
        periodic.periodicY = true;
        periodic.sectorY = 5;
        manager->setViewSimulationPeriodicMirrorState(3, id, periodic);
        QCOMPARE(manager->getViewSimulationTransformationList(3, id).size(), 5);

        // A mirror state after a periodic one keeps only the mirror copies,
        // while the periodic state stays stored.
        SMirrorState mirrorState;
        mirrorState.mirrorZ = true;
        manager->setViewSimulationMirrorState(3, id, mirrorState);
        QCOMPARE(manager->getViewSimulationTransformationList(3, id).size(), 2);
        QCOMPARE(manager->getViewSimulationPeriodicMirrorState(3, id).sectorY, qint64(5));

        // An unchanged (0, 0, 0) extension leaves the mirror copies alone.
        manager->setViewSimulationExtension(3, id, DVector3D(0, 0, 0));
        QCOMPARE(manager->getViewSimulationTransformationList(3, id).size(), 2);

        // 6 sectors about y: identity and five accumulated rotations; the states reset.
        manager->setViewSimulationExtension(3, id, DVector3D(2, 1, 6));
        Matrices expected{QMatrix4x4()};
        for (int k = 1; k < 6; ++k)
            expected.append(rotation(1, k * M_PI / 3));
        QVERIFY(near(manager->getViewSimulationTransformationList(3, id), expected));
        QCOMPARE(manager->getViewSimulationMirrorState(3, id).mirrorZ, false);
        QCOMPARE(manager->getViewSimulationPeriodicMirrorState(3, id).periodicY, false);

        // Mode 1 on axis 0 reads z as the plane offset, fraction included: x = 0 is mapped to 5.
        manager->setViewSimulationExtension(3, id, DVector3D(1, 0, 2.5));
        QVERIFY(near(manager->getViewSimulationTransformationList(3, id), Matrices{QMatrix4x4(), mirror(0, 2.5f)}));
        manager->setViewSimulationExtension(3, id, DVector3D(2, 1, 1));
        QCOMPARE(manager->getViewSimulationTransformationList(3, id).size(), 1);

        // Setting a state resets the extension.
        manager->setViewSimulationMirrorState(3, id, SMirrorState());
        // Even a mirror state with no flag set clears the (2, 1, 1) stored before; an x of 0 means
        // no mode.
        const DVector3D extension = manager->getViewSimulationExtension(3, id);
        QCOMPARE(extension.x, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestMirrorCopies)
#include "tst_mirrorcopies.moc"
