// Vectors grown unwritten: the kept elements are the old ones, every new
// element can be written, the room asked for is there, and the vector
// behaves as any other (shared copies detach, appends fit, release is
// clean), small or on huge pages.
#include "core/unwrittenvector.h"

#include "core/dvector3d.h"

#include <QtTest>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

class TestUnwrittenVector : public QObject
{
    Q_OBJECT

private slots:
    void growKeepsAndLeavesRoom_data();
    void growKeepsAndLeavesRoom();
    void impossibleSizesThrow();
};

void TestUnwrittenVector::growKeepsAndLeavesRoom_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<qint64>("keep");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("room");
    QTest::newRow("small, nothing kept") << 0 << qint64(0) << qint64(100) << qint64(100);
    QTest::newRow("small, kept and room past it") << 50 << qint64(50) << qint64(120) << qint64(200);
    QTest::newRow("fewer kept than held") << 80 << qint64(30) << qint64(60) << qint64(60);
    QTest::newRow("huge pages, nothing kept") << 0 << qint64(0) << qint64(300000) << qint64(300000);
    QTest::newRow("huge pages, kept and room past it") << 1000 << qint64(1000) << qint64(200000) << qint64(225000);
}

void TestUnwrittenVector::growKeepsAndLeavesRoom()
{
    QFETCH(int, before);
    QFETCH(qint64, keep);
    QFETCH(qint64, size);
    QFETCH(qint64, room);
    QVector<DVector3D> values;
    for (int n = 0; n < before; ++n)
        values.append(DVector3D(n, -n, 0.5 * n));
    CUnwrittenVector::grow(values, keep, size, room);
    QCOMPARE(qint64(values.size()), size);
    QVERIFY(qint64(values.capacity()) >= room);
    for (int n = 0; n < keep; ++n)
        QCOMPARE(values.at(n), DVector3D(n, -n, 0.5 * n));
    for (int n = int(keep); n < values.size(); ++n)
        values[n] = DVector3D(n, n, n);
    // The elements follow the header straight away, large storage too: a
    // huge page never holds the header alone.
    const QArrayData* header;
    std::memcpy(&header, static_cast<const void*>(&values), sizeof(header));
    QCOMPARE(reinterpret_cast<const char*>(values.constData()) - reinterpret_cast<const char*>(header),
             std::ptrdiff_t(sizeof(QArrayData)));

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

void TestUnwrittenVector::impossibleSizesThrow()
{
    QVector<double> values{1.0, 2.0};
    bool thrown = false;
    try {
        CUnwrittenVector::grow(values, 2, qint64(1) << 33, qint64(1) << 33);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    QVERIFY(thrown);
    // The vector is left as it was.
    QCOMPARE(values, QVector<double>({1.0, 2.0}));
}

QTEST_GUILESS_MAIN(TestUnwrittenVector)
#include "tst_unwrittenvector.moc"
