// QVector storage made and resized without writing its elements, checked
// against what Qt itself does with the vectors afterwards: the header Qt
// puts before the elements and the most one vector holds; vectors grown
// unwritten (the kept elements are the old ones, every new element can be
// written, the room asked for is there, shared copies detach, appends fit,
// release is clean, small or on huge pages, narrow elements too); and sizes
// set in place only where the storage is the vector's own and has room.
#include "core/vectorstorage.h"

#include "core/dvector3d.h"

#include <QtTest>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace tst_vectorstorage {

// Where the vector's block starts: the pointer it holds.
template <class T>
const char* blockOf(const QVector<T>& values)
{
    const char* block;
    std::memcpy(&block, static_cast<const void*>(&values), sizeof(block));
    return block;
}

struct alignas(32) SWide
{
    double values[4];
};

class TestVectorStorage : public QObject
{
    Q_OBJECT

private slots:
    void headerAndLimit()
    {
        // The header Qt puts before the elements, as Qt places them; for
        // elements aligned more strictly it keeps room to align them.
        const QVector<double> plain(3);
        QCOMPARE(std::ptrdiff_t(CVectorStorage::headerBytes(alignof(double))),
                 reinterpret_cast<const char*>(plain.constData()) - blockOf(plain));
        const QVector<SWide> wide(2);
        QVERIFY(reinterpret_cast<const char*>(wide.constData()) - blockOf(wide)
                <= std::ptrdiff_t(CVectorStorage::headerBytes(alignof(SWide))));
        QVERIFY(CVectorStorage::headerBytes(alignof(SWide)) > CVectorStorage::headerBytes(alignof(double)));
        // One vector's block is at most 2^31 - 1 bytes, its header included.
        const qint64 limit = CVectorStorage::limit(1, 1);
        QCOMPARE(limit, qint64(std::numeric_limits<int>::max()) - qint64(CVectorStorage::headerBytes(1)));
        QCOMPARE(CVectorStorage::limit(24, 8), limit / 24);
        QCOMPARE(CVectorStorage::limit(32, 32), (limit - 24) / 32);
    }

    void growKeepsAndLeavesRoom_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<qint64>("keep");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("room");
        QTest::newRow("small, nothing kept") << 0 << qint64(0) << qint64(100) << qint64(100);
        QTest::newRow("small, kept and room past it") << 50 << qint64(50) << qint64(120) << qint64(200);
        QTest::newRow("fewer kept than held") << 80 << qint64(30) << qint64(60) << qint64(60);
        QTest::newRow("huge pages, nothing kept") << 0 << qint64(0) << qint64(300000) << qint64(300000);
        QTest::newRow("huge pages, kept and room past it")
            << 1000 << qint64(1000) << qint64(200000) << qint64(225000);
    }

    void growKeepsAndLeavesRoom()
    {
        QFETCH(int, before);
        QFETCH(qint64, keep);
        QFETCH(qint64, size);
        QFETCH(qint64, room);
        QVector<DVector3D> values;
        for (int n = 0; n < before; ++n)
            values.append(DVector3D(n, -n, 0.5 * n));
        CVectorStorage::grow(values, keep, size, room);
        QCOMPARE(qint64(values.size()), size);
        QVERIFY(qint64(values.capacity()) >= room);
        for (int n = 0; n < keep; ++n)
            QCOMPARE(values.at(n), DVector3D(n, -n, 0.5 * n));
        for (int n = int(keep); n < values.size(); ++n)
            values[n] = DVector3D(n, n, n);
        // The elements follow the header straight away, large storage too: a
        // huge page never holds the header alone.
        QCOMPARE(reinterpret_cast<const char*>(values.constData()) - blockOf(values),
                 std::ptrdiff_t(CVectorStorage::headerBytes(alignof(DVector3D))));

        // A copy shares the storage until one of them is written.
        QVector<DVector3D> copy = values;
        copy[0] = DVector3D(-1, -1, -1);
        QCOMPARE(values.at(0), DVector3D(0, 0, 0));
        QCOMPARE(copy.at(0), DVector3D(-1, -1, -1));
        QCOMPARE(copy.at(int(size) - 1), DVector3D(size - 1, size - 1, size - 1));

        // Appends up to the room stay in the same storage.
        const DVector3D* data = values.constData();
        while (qint64(values.size()) < room)
            values.append(DVector3D(7, 7, 7));
        QCOMPARE(values.constData(), data);
        QCOMPARE(values.last(), room > size ? DVector3D(7, 7, 7) : DVector3D(size - 1, size - 1, size - 1));
    }

    void impossibleSizesThrow()
    {
        QVector<double> values{1.0, 2.0};
        QVERIFY_EXCEPTION_THROWN(CVectorStorage::grow(values, 2, qint64(1) << 33, qint64(1) << 33), std::bad_alloc);
        // The vector is left as it was.
        QCOMPARE(values, QVector<double>({1.0, 2.0}));
    }

    // Elements aligned less strictly than the header, small and large.
    void narrowElements()
    {
        for (qint64 size : {qint64(5), qint64(1) << 20}) {
            QVector<qint32> values{1, 2};
            CVectorStorage::grow(values, 2, size, size);
            QCOMPARE(qint64(values.size()), size);
            QCOMPARE(values.at(1), 2);
            values.last() = 9;
            QCOMPARE(reinterpret_cast<const char*>(values.constData()) - blockOf(values),
                     std::ptrdiff_t(CVectorStorage::headerBytes(alignof(qint32))));
        }
    }

    void extendInPlace_data()
    {
        QTest::addColumn<int>("reserved");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("extended");
        QTest::newRow("room in its own storage") << 100 << false << qint64(100) << true;
        QTest::newRow("shrunk in place") << 100 << false << qint64(1) << true;
        QTest::newRow("past its room") << 100 << false << qint64(101) << false;
        QTest::newRow("storage shared with a copy") << 100 << true << qint64(50) << false;
        QTest::newRow("no storage of its own") << 0 << false << qint64(0) << false;
        QTest::newRow("a negative size") << 100 << false << qint64(-1) << false;
    }

    void extendInPlace()
    {
        QFETCH(int, reserved);
        QFETCH(bool, shared);
        QFETCH(qint64, size);
        QFETCH(bool, extended);
        QVector<double> values;
        if (reserved > 0) {
            values.reserve(reserved);
            values << 1.0 << 2.0;
        }
        QVector<double> copy;
        if (shared)
            copy = values;
        const int before = values.size();
        const double* data = values.constData();
        QCOMPARE(CVectorStorage::extendInPlace(values, size), extended);
        if (!extended) {
            QCOMPARE(values.size(), before);
            return;
        }
        QCOMPARE(qint64(values.size()), size);
        QCOMPARE(values.constData(), data);
        QCOMPARE(values.first(), 1.0);
        values.last() = 5.0;
        QCOMPARE(values.constData(), data);
    }
};

} // namespace tst_vectorstorage

using tst_vectorstorage::TestVectorStorage;
QTEST_GUILESS_MAIN(TestVectorStorage)
#include "tst_vectorstorage.moc"
