// The kept formula values under the memory manager: their bytes are in its
// account, a shortage of memory frees them least recently used first (a
// freed array is no longer found, and a solution still reading it keeps it
// whole), and dropping them takes their bytes out again.
#include "variables/formulavaluescache.h"

#include "io/dataservices.h"
#include "io/memorymanager.h"

#include <QtTest>

#include <memory>
#include <numeric>

namespace {

const IVector3D kBox(16, 16, 16);
const qint64 kCount = qint64(kBox.x) * kBox.y * kBox.z;
const long long kBytes = kCount * qint64(sizeof(double));

SFormulaValuesKey keyOf(long long itemId)
{
    return SFormulaValuesKey{7, itemId, 10.0, 3, IVector3D(0, 0, 0), kBox};
}

CFormulaValuesCache::Values valuesFrom(double first)
{
    CFormulaValuesCache::Values values(new double[kCount], std::default_delete<double[]>());
    std::iota(values.get(), values.get() + kCount, first);
    return values;
}

} // namespace

class TestFormulaValuesCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); }

    void keptValuesAreFreedWhenMemoryRunsShort()
    {
        FormulaValuesCache().clear();
        MemoryManager()->FreeAllMemory();
        const long long before = MemoryManager()->getMemoryUsageTotal();
        const CFormulaValuesCache::Values first = valuesFrom(0.0);
        FormulaValuesCache().keep(keyOf(1), first);
        FormulaValuesCache().keep(keyOf(2), valuesFrom(1000.0));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal() - before, 2 * kBytes);
        QCOMPARE(FormulaValuesCache().getMemoryUsage(), 2 * kBytes);

        // The second block's values read last: the first block's go first.
        QVERIFY(FormulaValuesCache().find(keyOf(2)));
        QVERIFY(MemoryManager()->FreeMemory(kBytes, true));
        QVERIFY(!FormulaValuesCache().find(keyOf(1)));
        QCOMPARE(FormulaValuesCache().find(keyOf(2)).get()[5], 1005.0);
        QCOMPARE(FormulaValuesCache().getEntryCount(), 1);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal() - before, kBytes);
        // Whoever still reads the freed array has it whole.
        QCOMPARE(first.get()[kCount - 1], double(kCount - 1));

        // Dropped with its variable: out of the account.
        FormulaValuesCache().invalidateVariables({3});
        QCOMPARE(FormulaValuesCache().getEntryCount(), 0);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), before);
    }
};

QTEST_GUILESS_MAIN(TestFormulaValuesCache)
#include "tst_formulavaluescache.moc"
