// Tests of the multi-line drawable without GL: the animation clock and what
// a frame shows, the arc-length cache, tube frames and radii, the animating
// list, the box and the colormap when no point has a value.

#include "render/multilinedrawable.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"

#include <QtTest>

#include <cfloat>
#include <cmath>

namespace
{
// A straight streamline along x from 0 to length, one point per unit.
QVector<SStreamlinePoint> straightLine(int length, double y = 0)
{
    QVector<SStreamlinePoint> line;
    for (int k = 0; k <= length; ++k) {
        SStreamlinePoint p;
        p.position = DVector3D(k, y, 0);
        line << p;
    }
    return line;
}

// The streak pieces as "start-end" in x, rounded to 1e-9.
QString streakText(const CMultiLineDrawable::SAnimationFrame& frame)
{
    QStringList pieces;
    for (const auto& piece : frame.streaks)
        pieces << QStringLiteral("%1-%2").arg(std::round(piece.first().x * 1e9) / 1e9)
                      .arg(std::round(piece.last().x * 1e9) / 1e9);
    return pieces.join(' ');
}

QString sphereText(const CMultiLineDrawable::SAnimationFrame& frame)
{
    QStringList spheres;
    for (const DVector3D& c : frame.spheres)
        spheres << QString::number(std::round(c.x * 1e9) / 1e9);
    return spheres.join(' ');
}

double length(const DVector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double dot(const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
} // namespace

class TestMultiLine : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void period_data()
    {
        QTest::addColumn<qint64>("speed");
        QTest::addColumn<qint64>("period");
        QTest::newRow("fastest") << qint64(25) << qint64(2);
        QTest::newRow("slowest") << qint64(1) << qint64(26);
        QTest::newRow("beyond the dock's range") << qint64(40) << qint64(2);
    }

    void period()
    {
        QFETCH(qint64, speed);
        QTEST(CMultiLineDrawable::animationPeriod(speed), "period");
    }

    // A line of length 10 (the longest), speed 25 (period 2).
    void streaks_data()
    {
        QTest::addColumn<qint64>("cuts");
        QTest::addColumn<qint64>("spacing");
        QTest::addColumn<qint64>("tick");
        QTest::addColumn<bool>("downstream");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2 cuts, no spacing, tick 0") << qint64(2) << qint64(0) << qint64(0) << true
                                                    << QStringLiteral("0-5 5-10");
        QTest::newRow("2 cuts, spacing 90") << qint64(2) << qint64(90) << qint64(0) << true
                                            << QStringLiteral("0-0.5 5-5.5");
        QTest::newRow("2 cuts, spacing 40, half a period") << qint64(2) << qint64(40) << qint64(1) << true
                                                           << QStringLiteral("0-0.5 2.5-5.5 7.5-10");
        QTest::newRow("upstream tick 0 as downstream") << qint64(2) << qint64(0) << qint64(0) << false
                                                       << QStringLiteral("0-5 5-10");
        QTest::newRow("negative tick as its positive equivalent") << qint64(2) << qint64(40) << qint64(-1) << true
                                                                  << QStringLiteral("0-0.5 2.5-5.5 7.5-10");
        QTest::newRow("cuts 0: one section") << qint64(0) << qint64(0) << qint64(0) << true
                                             << QStringLiteral("0-10");
        QTest::newRow("cuts 1: one section") << qint64(1) << qint64(0) << qint64(0) << true
                                             << QStringLiteral("0-10");
    }

    void streaks()
    {
        QFETCH(qint64, cuts);
        QFETCH(qint64, spacing);
        QFETCH(qint64, tick);
        QFETCH(bool, downstream);
        CMultiLineDrawable d(-1, -1, -1);
        d.setStreamlines({straightLine(10)});
        d.m_nAnimationType = 1;
        d.m_nAnimationSpeed = 25;
        d.m_nStreakCuts = cuts;
        d.m_nStreakSpacing = spacing;
        d.m_nTick = tick;
        d.m_bDownstream = downstream;
        CMultiLineDrawable::SAnimationFrame frame;
        d.computeAnimationFrame(frame, false);
        QTEST(streakText(frame), "expected");
        // A streak holds the line's points inside it, in order.
        for (const auto& piece : frame.streaks) {
            for (int k = 1; k < piece.size(); ++k)
                QVERIFY(piece.at(k).x > piece.at(k - 1).x);
        }
    }

    void spheresAndDots()
    {
        CMultiLineDrawable d(-1, -1, -1);
        // Two lines of lengths 8 and 4, and a one-point line between them.
        QVector<SStreamlinePoint> single = straightLine(0, 5);
        d.setStreamlines({straightLine(8), single, straightLine(4, 1)});
        d.m_nAnimationSpeed = 25; // period 2, sphere cycle 16 ticks
        CMultiLineDrawable::SAnimationFrame frame;

        d.m_nAnimationType = 2;
        d.m_nTick = 4;
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("2 1"));
        d.m_nTick = -12; // as tick 4
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("2 1"));
        d.m_bDownstream = false;
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("6 3"));

        // Dots and chains of spheres: section centres, cuts 4 (sections of 2), spacing 50.
        d.m_bDownstream = true;
        d.m_nTick = 0;
        d.m_nStreakCuts = 4;
        d.m_nStreakSpacing = 50;
        d.m_nAnimationType = 3;
        d.computeAnimationFrame(frame, false);
        QCOMPARE(frame.dots.size(), 2);
        QCOMPARE(frame.dots.at(0).size(), 4);
        QCOMPARE(frame.dots.at(0).first().x, 0.5);
        QCOMPARE(frame.dots.at(1).size(), 2);
        QVERIFY(frame.spheres.isEmpty() && frame.streaks.isEmpty());
        d.m_nAnimationType = 4;
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("0.5 2.5 4.5 6.5 0.5 2.5"));

        // The one-point line is in the box all the same.
        d.prepareRawModelGeometry();
        QCOMPARE(d.getXYZMaximum(), DVector3D(8, 5, 0));
        QCOMPARE(d.getPointAmount(), qint64(15));
    }

    void arcLengthCache()
    {
        CMultiLineDrawable d(-1, -1, -1);
        QVector<SStreamlinePoint> bent(3);
        bent[1].position = DVector3D(3, 4, 0);
        bent[2].position = DVector3D(3, 4, 12);
        d.setStreamlines({bent, {}, straightLine(0)});
        QCOMPARE(d.m_arcLengths.size(), 3);
        QCOMPARE(d.m_arcLengths.at(0), (QVector<double>{0, 5, 17}));
        QVERIFY(d.m_arcLengths.at(1).isEmpty());
        QCOMPARE(d.m_arcLengths.at(2), QVector<double>{0});
        QCOMPARE(d.m_dLongestLength, 17.0);
        QCOMPARE(d.m_dDiagonal, 13.0);

        // Removing a line rebuilds the cache and refreshes (values must not shift).
        d.m_bSolutionPrepared = true;
        d.removeStreamline(0);
        QCOMPARE(d.m_arcLengths.size(), 2);
        QCOMPARE(d.m_dLongestLength, 0.0);
        QVERIFY(!d.m_bSolutionPrepared);
        d.removeStreamline(7);
        d.removeStreamline(-1);
        QCOMPARE(d.getStreamlines().size(), 2);
    }

    void tubeFramesAlongHelix()
    {
        QVector<DVector3D> helix;
        for (int k = 0; k < 400; ++k) {
            const double t = k * 0.05;
            helix << DVector3D(std::cos(t), std::sin(t), 0.1 * t);
        }
        QVector<DVector3D> positions, directions;
        const int sides = 4;
        CMultiLineDrawable::buildTubeRings(helix.constData(), helix.size(), sides, 0.2, positions, directions);
        QCOMPARE(positions.size(), helix.size() * sides);
        for (int i = 0; i < helix.size(); ++i) {
            const DVector3D& a = helix.at(qMax(i - 1, 0));
            const DVector3D& b = helix.at(qMin(i + 1, helix.size() - 1));
            DVector3D t(b.x - a.x, b.y - a.y, b.z - a.z);
            t = DVector3D(t.x / length(t), t.y / length(t), t.z / length(t));
            const DVector3D& n = directions.at(i * sides);
            const DVector3D& bn = directions.at(i * sides + 1);
            QVERIFY(std::fabs(length(n) - 1) < 1e-9 && std::fabs(length(bn) - 1) < 1e-9);
            QVERIFY2(std::fabs(dot(n, t)) < 1e-9 && std::fabs(dot(bn, t)) < 1e-9 && std::fabs(dot(n, bn)) < 1e-9,
                     qPrintable(QString::number(i)));
            const DVector3D& p = positions.at(i * sides + 2);
            QVERIFY(std::fabs(length(DVector3D(p.x - helix.at(i).x, p.y - helix.at(i).y, p.z - helix.at(i).z)) - 0.2) <
                    1e-9);
            if (i > 0) // no twist: the normal turns only a little between rings
                QVERIFY2(dot(n, directions.at((i - 1) * sides)) > 0.99, qPrintable(QString::number(i)));
        }
        CMultiLineDrawable::buildTubeRings(helix.constData(), 1, sides, 0.2, positions, directions);
        QVERIFY(positions.isEmpty());
        CMultiLineDrawable::buildTubeRings(helix.constData(), 5, sides, 0.0, positions, directions);
        QVERIFY(positions.isEmpty());
    }

    void tubeRadius_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<double>("divisor");
        QTest::newRow("Nubra") << qint64(0) << 4000.0;
        QTest::newRow("PLOT3D") << qint64(1) << 4000.0;
        QTest::newRow("CGNS structured") << qint64(7) << 4000.0;
        QTest::newRow("type 2") << qint64(2) << 40000.0;
        QTest::newRow("type 3") << qint64(3) << 40000.0;
        QTest::newRow("type 8") << qint64(8) << 40000.0;
    }

    void tubeRadius()
    {
        QFETCH(qint64, moduleType);
        QFETCH(double, divisor);
        auto* simulation = new CTestSimulation;
        simulation->setModuleType(moduleType);
        const qint64 id = SimulationManager()->addSimulation(simulation, 1);
        CMultiLineDrawable d(id, 1, -1);
        QVector<SStreamlinePoint> line(2);
        line[1].position = DVector3D(30, 40, 0); // diagonal 50
        d.setStreamlines({line});
        QCOMPARE(d.m_dTubeDivisor, divisor);
        d.setLineThickness(3.0);
        QCOMPARE(d.tubeRadius(), 3.0 * 50 / divisor);
        d.setLineThickness(0.0);
        QCOMPARE(d.tubeRadius(), 2.0 * 50 / divisor);
        QCOMPARE(d.tubeRadius(0.6), 2.0 * 50 * 0.6 / divisor);
    }

    void animatingList()
    {
        auto* d = new CMultiLineDrawable(-1, -1, -1);
        CMultiLineDrawable other(-1, -1, -1);
        d->setAnimating(true);
        d->setAnimating(true);
        other.setAnimating(true);
        QCOMPARE(CMultiLineDrawable::s_animatingDrawables, (QVector<CMultiLineDrawable*>{d, &other}));
        other.setAnimating(false);
        QCOMPARE(CMultiLineDrawable::s_animatingDrawables, QVector<CMultiLineDrawable*>{d});
        delete d;
        QVERIFY(CMultiLineDrawable::s_animatingDrawables.isEmpty());
    }

    void colormapKeptWithoutValues()
    {
        // Points in zones without grid or solution: values 0, outside the range.
        CMultiLineDrawable d(-1, -1, -1);
        d.setColormapRange(QPointF(-2, 3));
        d.setBindColormapToLocalRange(true);
        d.setStreamlines({straightLine(3)});
        d.prepareArrays();
        QCOMPARE(d.m_pointValues, QVector<float>(4, 0.0f));
        QCOMPARE(d.getVariableRange(), QPointF(DBL_MAX, -DBL_MAX));
        QCOMPARE(d.getColormapRange(), QPointF(-2, 3));
        QCOMPARE(d.getColormap().m_localRange.x(), DBL_MAX);
    }
};

QTEST_MAIN(TestMultiLine)

#include "tst_multiline.moc"
