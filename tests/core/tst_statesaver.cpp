// The in-memory panel state store and its double-vector form.

#include "core/statesaver.h"

#include <QtTest>

// Checks a store that keeps one byte array per id, with double vectors written as encoded bytes
// into the same entries. That sharing lets the tests read a saved vector back as raw bytes, and
// feed broken bytes to the vector reader.
class TestStateSaver : public QObject
{
    Q_OBJECT

private slots:
    void saveReplacesInPlace()
    {
        CStateSaver saver;
        saver.Save(2, "first");
        saver.Save(5, "other");
        saver.Save(2, "second");
        // Id 2 keeps its place before 5, so saving again replaces the entry and does not append
        // one.
        QCOMPARE(saver.getIdList(), (QVector<long long>{2, 5}));
        QCOMPARE(saver.Load(2), QByteArray("second"));
        QCOMPARE(saver.Load(5), QByteArray("other"));
    }

    void unknownIdGivesEmptyResults()
    {
        CStateSaver saver;
        saver.Save(1, "x");
        QVERIFY(saver.Load(3).isEmpty());
        QVERIFY(saver.LoadDouble(3).isEmpty());
    }

    void doubleVectorForm()
    {
        CStateSaver saver;
        saver.SaveDouble(7, {1.5, -2.0});
        QCOMPARE(saver.LoadDouble(7), (QVector<double>{1.5, -2.0}));
        // Data-stream form: big-endian 32-bit count, then IEEE doubles.
        QCOMPARE(saver.Load(7).toHex(), QByteArray("00000002" "3ff8000000000000" "c000000000000000"));
    }

    void damagedDoubleVectors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("count only") << QByteArray::fromHex("00000002");
        // The count promises two values and one follows. The result must be empty, not the one
        // readable value.
        QTest::newRow("one value short") << QByteArray::fromHex("00000002" "3ff8000000000000");
        QTest::newRow("huge count") << QByteArray::fromHex("ffffffff" "3ff8000000000000");
        QTest::newRow("shorter than a count") << QByteArray::fromHex("0000");
    }

    void damagedDoubleVectors()
    {
        QFETCH(QByteArray, bytes);
        CStateSaver saver;
        saver.Save(1, bytes);
        QVERIFY(saver.LoadDouble(1).isEmpty());
    }

    void singleInstance()
    {
        QVERIFY(StateSaver() != nullptr);
        QCOMPARE(StateSaver(), StateSaver());
    }
};

QTEST_GUILESS_MAIN(TestStateSaver)
#include "tst_statesaver.moc"
