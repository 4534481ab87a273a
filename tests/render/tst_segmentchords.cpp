// Segment chords: the chords of a set of segments stay within the tolerance
// of the segments and cover all of them (checked both ways by sampling, not
// by how the chords are found), runs continue straight through crossings,
// join through vertices of equal keys only, and take as few chords as the
// tolerance allows on an arc.
#include "render/segmentchords.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using Positions = QVector<DVector3D>;
using Pairs = std::vector<unsigned int>;
using Keys = QVector<qint64>;

double distanceToSegment(const DVector3D& p, const DVector3D& a, const DVector3D& b)
{
    const DVector3D ab = b - a;
    const double length = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    const DVector3D ap = p - a;
    const double t = length > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / length, 0.0, 1.0) : 0.0;
    const DVector3D d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The largest distance from a point sampled along any segment of 'from' to
// the nearest segment of 'to'.
double oneSidedDistance(const Pairs& from, const Pairs& to, const Positions& p)
{
    double largest = 0.0;
    for (size_t s = 0; s + 1 < from.size(); s += 2) {
        for (int k = 0; k <= 20; ++k) {
            const DVector3D q = p[int(from[s])] + (p[int(from[s + 1])] - p[int(from[s])]) * (k / 20.0);
            double nearest = 1e300;
            for (size_t t = 0; t + 1 < to.size(); t += 2)
                nearest = std::min(nearest, distanceToSegment(q, p[int(to[t])], p[int(to[t + 1])]));
            largest = std::max(largest, nearest);
        }
    }
    return largest;
}

// A quarter circle of radius 1 in n segments, vertices in order.
Positions arc(int n)
{
    Positions points;
    for (int k = 0; k <= n; ++k) {
        const double a = 0.5 * M_PI * k / n;
        points << DVector3D(std::cos(a), std::sin(a), 0.0);
    }
    return points;
}

Pairs chain(int n)
{
    Pairs pairs;
    for (int k = 0; k < n; ++k)
        pairs.insert(pairs.end(), {unsigned(k), unsigned(k + 1)});
    return pairs;
}

} // namespace

class TestSegmentChords : public QObject
{
    Q_OBJECT

private slots:
    void chords_data();
    void chords();
    void manyRunsOnThreads();
    void threadsGiveTheOneThreadAnswer();
    void runsStartWhereTheWalkBackLeads();
};

void TestSegmentChords::chords_data()
{
    QTest::addColumn<Positions>("positions");
    QTest::addColumn<QVector<unsigned int>>("segments");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("chordCount");

    const auto list = [](const Pairs& pairs) { return QVector<unsigned int>(pairs.begin(), pairs.end()); };
    const double step = 0.5 * M_PI / 32;
    // A chord over four segments of the arc misses its middle vertex by
    // 1 - cos(2 step); over five, by cos(step / 2) - cos(5 step / 2): more.
    const double fourSegments = 1.0 - std::cos(2 * step);

    Positions line;
    for (int k = 0; k <= 4; ++k)
        line << DVector3D(0.25 * k, 0.5 * k, 0.0);
    QTest::newRow("straight run given out of order and both ways, no tolerance")
        << line << QVector<unsigned int>{2, 3, 1, 0, 4, 3, 1, 2} << Keys() << 0.0 << 1;
    QTest::newRow("arc, no tolerance") << arc(32) << list(chain(32)) << Keys() << 0.0 << 32;
    QTest::newRow("arc, a four-segment chord's miss") << arc(32) << list(chain(32)) << Keys() << 1.01 * fourSegments
                                                     << 8;

    // Two straight lines through one point, each a run of two segments: the
    // runs go straight on, not round the corner.
    const Positions cross{DVector3D(-1, 0, 0), DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, -1, 0),
                          DVector3D(0, 1, 0)};
    QTest::newRow("two lines crossing at a shared vertex")
        << cross << QVector<unsigned int>{0, 1, 1, 3, 1, 2, 4, 1} << Keys() << 0.0 << 2;

    // The middle point stands twice, once per polygon that has it.
    const Positions twice{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 0, 0), DVector3D(2, 0, 0)};
    QTest::newRow("a point standing twice, one key") << twice << QVector<unsigned int>{0, 1, 2, 3}
                                                     << Keys{-1, 7, 7, -1} << 0.0 << 1;
    QTest::newRow("a point standing twice, no keys")
        << twice << QVector<unsigned int>{0, 1, 2, 3} << Keys{-1, -1, -1, -1} << 0.0 << 2;

    // A closed square, each side in four segments: a chord per side.
    Positions square;
    const DVector3D corners[4] = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 1, 0), DVector3D(0, 1, 0)};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 4; ++k)
            square << corners[side] + (corners[(side + 1) % 4] - corners[side]) * (k / 4.0);
    Pairs loop;
    for (int k = 0; k < 16; ++k)
        loop.insert(loop.end(), {unsigned(k), unsigned((k + 1) % 16)});
    QTest::newRow("closed square") << square << list(loop) << Keys() << 1e-9 << 4;
}

void TestSegmentChords::chords()
{
    QFETCH(Positions, positions);
    QFETCH(QVector<unsigned int>, segments);
    QFETCH(Keys, keys);
    QFETCH(double, tolerance);
    QFETCH(int, chordCount);

    CSegmentChords chords;
    const Pairs given(segments.begin(), segments.end());
    const Pairs made = chords.simplify(given.data(), qint64(given.size() / 2), positions.constData(),
                                       keys.isEmpty() ? nullptr : keys.constData(), tolerance);
    QCOMPARE(int(made.size() % 2), 0);
    QCOMPARE(int(made.size() / 2), chordCount);
    const double slack = 1e-12;
    QVERIFY2(oneSidedDistance(made, given, positions) <= tolerance + slack, "a chord strays from the segments");
    QVERIFY2(oneSidedDistance(given, made, positions) <= tolerance + slack, "a segment is left undrawn");

    // The object is reused from one call to the next.
    const Pairs again = chords.simplify(given.data(), qint64(given.size() / 2), positions.constData(),
                                        keys.isEmpty() ? nullptr : keys.constData(), tolerance);
    QVERIFY(again == made);
}

// Thousands of separate arcs, enough for the chords to be found on threads:
// each arc gets the chords it gets alone.
void TestSegmentChords::manyRunsOnThreads()
{
    const int arcs = 4000, n = 32;
    const Positions one = arc(n);
    Positions positions;
    Pairs segments;
    for (int k = 0; k < arcs; ++k) {
        for (const DVector3D& p : one)
            positions << p + DVector3D(0, 0, k);
        for (unsigned int v : chain(n))
            segments.push_back(v + unsigned(k * (n + 1)));
    }
    const double tolerance = 1.01 * (1.0 - std::cos(M_PI / n));
    CSegmentChords alone, many;
    const Pairs single = alone.simplify(chain(n).data(), n, one.constData(), nullptr, tolerance);
    const Pairs all = many.simplify(segments.data(), qint64(segments.size() / 2), positions.constData(), nullptr,
                                    tolerance);
    QCOMPARE(all.size(), size_t(arcs) * single.size());
    for (size_t c = 0; c < all.size(); ++c)
        QCOMPARE(all[c], single[c % single.size()] + unsigned(c / single.size() * (n + 1)));
}

// A wavy grid drawn cell by cell (its lines open runs through points of
// shared keys, a few points met by more than eight ends) and closed rings,
// keyed and keyless, the segments shuffled and turned at random: large
// enough for every step to run on threads, which must give what one
// thread gives, through keys or through numbered points.
void TestSegmentChords::threadsGiveTheOneThreadAnswer()
{
    std::mt19937_64 random(11);
    Positions positions;
    Keys keys;
    std::vector<std::pair<unsigned int, unsigned int>> pairs;
    const int n = 160;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            const unsigned int base = unsigned(positions.size());
            for (int c = 0; c < 4; ++c) {
                positions << DVector3D(ci[c] + 0.3 * std::sin(0.2 * cj[c]), cj[c] + 0.3 * std::cos(0.15 * ci[c]), 0.0);
                keys << qint64(ci[c]) * n + cj[c];
            }
            for (int c = 0; c < 4; ++c)
                pairs.push_back({base + unsigned(c), base + unsigned((c + 1) % 4)});
        }
    for (int star = 0; star < 20; ++star)
        for (int arm = 0; arm < 5; ++arm)
            pairs.push_back({unsigned(random() % unsigned(positions.size())), unsigned(4 * (star * 331 % 1000))});
    for (int ring = 0; ring < 600; ++ring) {
        const unsigned int base = unsigned(positions.size());
        const int m = 12 + ring % 20;
        for (int k = 0; k < m; ++k) {
            const double a = 2 * M_PI * k / m;
            positions << DVector3D(200 + 3 * (ring % 30) + std::cos(a), 3 * (ring / 30) + std::sin(a), 0.0);
            keys << (ring % 2 ? qint64(-1) : (qint64(1) << 40) + 64 * ring + k);
        }
        for (int k = 0; k < m; ++k)
            pairs.push_back({base + unsigned(k), base + unsigned((k + 1) % m)});
    }
    std::shuffle(pairs.begin(), pairs.end(), random);
    Pairs segments;
    for (auto& p : pairs) {
        if (random() % 2)
            std::swap(p.first, p.second);
        segments.insert(segments.end(), {p.first, p.second});
    }
    const qint64 count = qint64(segments.size() / 2);
    QVERIFY(count > 100000);

    for (double tolerance : {0.0, 0.02, 0.3}) {
        CSegmentChords threaded, alone;
        const Pairs many = threaded.simplify(segments.data(), count, positions.constData(), keys.constData(), tolerance);
        Pairs single;
        std::thread([&] {
            single = alone.simplify(segments.data(), count, positions.constData(), keys.constData(), tolerance);
        }).join();
        QVERIFY2(many == single, qPrintable(QStringLiteral("tolerance %1").arg(tolerance)));
        CPointNumbers numbering;
        const std::vector<int>& points = numbering.number(keys.constData(), keys.size());
        const Pairs numbered = threaded.simplifyNumbered(segments.data(), count, positions.constData(), points.data(),
                                                         numbering.pointCount(), tolerance);
        QVERIFY(numbered == single);
        if (tolerance > 0.0)
            QVERIFY(single.size() < segments.size() / 2);
    }
}

// A run starts where walking back from its first segment's first end
// leads: the free end of an open run, or once round a closed one (the
// segment after the first). Its chords follow it from there.
void TestSegmentChords::runsStartWhereTheWalkBackLeads()
{
    CSegmentChords chords;
    // A straight run 0-1-2-3 given from its middle: segment 0 runs 2 -> 1, so
    // the walk back from vertex 2 leads to 3.
    const Positions line{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(2, 0, 0), DVector3D(3, 0, 0)};
    const Pairs open{2, 1, 0, 1, 2, 3};
    QCOMPARE(chords.simplify(open.data(), 3, line.constData(), nullptr, 0.0), (Pairs{3, 0}));
    // A regular octagon, its sides in order: the run starts at vertex 1.
    Positions octagon;
    Pairs closed;
    for (int k = 0; k < 8; ++k) {
        octagon << DVector3D(std::cos(M_PI * k / 4), std::sin(M_PI * k / 4), 0.0);
        closed.insert(closed.end(), {unsigned(k), unsigned((k + 1) % 8)});
    }
    QCOMPARE(chords.simplify(closed.data(), 8, octagon.constData(), nullptr, 0.0),
             (Pairs{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1}));
}

QTEST_GUILESS_MAIN(TestSegmentChords)
#include "tst_segmentchords.moc"
