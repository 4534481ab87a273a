// Point numbers: vertices of equal non-negative keys share a number, the
// numbers run from 0 in the order of their first vertex, negative keys get
// -1, and a long list (whose table grows while numbering) gets the numbers a
// plain ordered map gives; the object is reused from one call to the next.
#include "render/pointnumbers.h"

#include <QtTest>

#include <map>
#include <random>
#include <vector>

using Keys = QVector<qint64>;
using Numbers = QVector<int>;

class TestPointNumbers : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void longListAsAnOrderedMap();
};

void TestPointNumbers::numbers_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<Numbers>("expected");
    QTest::addColumn<int>("points");

    QTest::newRow("no vertices") << Keys() << Numbers() << 0;
    QTest::newRow("equal keys share a number, in first-met order")
        << Keys{40, 7, 40, 9, 7} << Numbers{0, 1, 0, 2, 1} << 3;
    QTest::newRow("negative keys match nothing, not even each other")
        << Keys{-1, 5, -1, -7, 5} << Numbers{-1, 0, -1, -1, 0} << 1;
    // Keys far apart in value, as a block's edge keys are.
    QTest::newRow("key 0 and keys near 2^62") << Keys{qint64(1) << 62, 0, (qint64(1) << 62) + 1, 0, qint64(1) << 62}
                                              << Numbers{0, 1, 2, 1, 0} << 3;
}

void TestPointNumbers::numbers()
{
    QFETCH(Keys, keys);
    QFETCH(Numbers, expected);
    QFETCH(int, points);

    CPointNumbers numbering;
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<int>& got = numbering.number(keys.constData(), keys.size());
        QCOMPARE(Numbers(got.begin(), got.end()), expected);
        QCOMPARE(numbering.pointCount(), points);
    }
}

// Enough distinct keys for the table to double several times, each key met
// one to four times in random order, with keyless vertices among them.
void TestPointNumbers::longListAsAnOrderedMap()
{
    std::mt19937_64 random(7);
    Keys keys;
    for (int k = 0; k < 200000; ++k) {
        const qint64 key = random() % 3 == 0 ? -1 : qint64(random() % 60000) * 4 + 1;
        keys << key;
    }
    std::map<qint64, int> seen;
    Numbers expected;
    for (qint64 key : keys)
        expected << (key < 0 ? -1 : seen.emplace(key, int(seen.size())).first->second);

    CPointNumbers numbering;
    numbering.number(Keys{1, 2, 3}.constData(), 3);
    const std::vector<int>& got = numbering.number(keys.constData(), keys.size());
    QCOMPARE(numbering.pointCount(), int(seen.size()));
    QVERIFY(Numbers(got.begin(), got.end()) == expected);
}

QTEST_GUILESS_MAIN(TestPointNumbers)
#include "tst_pointnumbers.moc"
