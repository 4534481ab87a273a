// Large value arrays: impossible sizes are refused, asked-for zeroes are
// there over the whole array, advice for huge pages leaves a buffer's
// values as they were, and a sparse array keeps what is written anywhere.
#include "core/largearray.h"

#include <QVector>
#include <QtTest>

#include <cstdint>
#include <limits>

class TestLargeArray : public QObject
{
    Q_OBJECT

private slots:
    void impossibleSizesGiveNull_data();
    void impossibleSizesGiveNull();
    void zeroFilledArraysHoldZeroes_data();
    void zeroFilledArraysHoldZeroes();
    void adviceKeepsValues();
    void sparseArraysKeepScatteredWrites();
};

void TestLargeArray::impossibleSizesGiveNull_data()
{
    QTest::addColumn<long long>("count");
    QTest::newRow("no values") << 0LL;
    QTest::newRow("negative count") << -5LL;
    QTest::newRow("byte count beyond the size type") << std::numeric_limits<long long>::max();
}

void TestLargeArray::impossibleSizesGiveNull()
{
    QFETCH(long long, count);
    QCOMPARE(CLargeArray::allocate<double>(count, true), static_cast<double*>(nullptr));
    QCOMPARE(CLargeArray::allocate<double>(count, false), static_cast<double*>(nullptr));
    QCOMPARE(CLargeArray::allocateSparse<double>(count), static_cast<double*>(nullptr));
    CLargeArray::release(nullptr);
    // A byte count that whole huge pages cannot hold.
    QCOMPARE(CLargeArray::allocateBytes(SIZE_MAX - 4096, true), static_cast<void*>(nullptr));
}

void TestLargeArray::zeroFilledArraysHoldZeroes_data()
{
    QTest::addColumn<long long>("count");
    QTest::newRow("small, from malloc") << 1000LL;
    QTest::newRow("one value short of a huge page") << (long long)(CLargeArray::kHugePage / sizeof(double)) - 1;
    QTest::newRow("several huge pages and a part") << 3LL * 1000 * 1000 + 7;
    QTest::newRow("a whole block's, mapped on its own") << 5LL * 1000 * 1000 + 7;
}

void TestLargeArray::zeroFilledArraysHoldZeroes()
{
    QFETCH(long long, count);
    // Dirty memory of the same size first, so a reused block would show.
    double* dirty = CLargeArray::allocate<double>(count, false);
    QVERIFY(dirty);
    for (long long n = 0; n < count; ++n)
        dirty[n] = 1.0 + double(n);
    CLargeArray::release(dirty);

    double* values = CLargeArray::allocate<double>(count, true);
    QVERIFY(values);
    long long nonZero = 0;
    for (long long n = 0; n < count; ++n)
        nonZero += values[n] != 0.0 ? 1 : 0;
    QCOMPARE(nonZero, 0LL);
    values[count - 1] = 2.5;  // the last value is the array's
    QCOMPARE(values[count - 1], 2.5);
    CLargeArray::release(values);
}

void TestLargeArray::adviceKeepsValues()
{
    QVector<double> values(1500000);
    for (int n = 0; n < values.size(); ++n)
        values[n] = 0.5 * n;
    // A buffer that starts anywhere, and ranges too short for a huge page.
    CLargeArray::adviseHugePages(values.data() + 1, size_t(values.size() - 1) * sizeof(double));
    CLargeArray::adviseHugePages(values.data(), 100);
    CLargeArray::adviseHugePages(nullptr, size_t(1) << 30);
    for (int n = 0; n < values.size(); ++n) {
        if (values[n] != 0.5 * n)
            QFAIL(qPrintable(QStringLiteral("value %1 changed to %2").arg(n).arg(values[n])));
    }
}

void TestLargeArray::sparseArraysKeepScatteredWrites()
{
    // Several huge pages and a part, written a few values a page apart.
    const long long count = 3LL * 1000 * 1000 + 7;
    float* values = CLargeArray::allocateSparse<float>(count);
    QVERIFY(values);
    const long long stride = 4099;
    for (long long n = count - 1; n >= 0; n -= stride)
        values[n] = float(n % 1000);
    values[0] = -1.0f;
    for (long long n = count - 1; n > 0; n -= stride) {
        if (values[n] != float(n % 1000))
            QFAIL(qPrintable(QStringLiteral("value %1 is %2").arg(n).arg(values[n])));
    }
    QCOMPARE(values[0], -1.0f);
    CLargeArray::release(values);
}

QTEST_GUILESS_MAIN(TestLargeArray)
#include "tst_largearray.moc"
