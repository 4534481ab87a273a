// The case item on its own: defaults, names, byte form, identification bytes,
// direction flags and stored tolerances.
#include "support/testblockitem.h"

#include <QtEndian>
#include <QtTest>

// Builds items directly, without a simulation or a view, and checks what their setters,
// comparisons and saved bytes give back. fillItem supplies an item with non-default values, and
// several slots use saveToByteArray as a snapshot, so that equal bytes stand for equal state.
// Slots with a partner ending in _data run once for each row of it, and QtTest calls that partner
// first. No state passes between slots, because each one creates its own items.
class TestItem : public QObject
{
    Q_OBJECT

private:
    // An item with every field of the byte form set away from its default.
    static void fillItem(CTestBlockItem& item)
    {
        item.setSimulationId(3);
        item.setItemId(42);
        item.setDataKey(7);
        item.setItemKind(5);
        item.setItemMask(256);
        item.setName("Wing", 0);
        // Index 1 stays empty, so the full name of a filled item ends after "Wing" although the
        // count is 3, while getName(2) still returns "Body".
        item.setName("Body", 2);
        item.setNameCount(3);
        item.setDimension(IVector3D(4, 5, 6));
        item.setDescription("a block");
        item.setIsLinked(true);
        item.setParameter("Flow.Mach", 0.8, 0.0);
        // Differs from the default of -1, so byteFormRoundTrip can tell that loading does not
        // carry the issue over.
        item.setIssue(1);
    }

private slots:
    void defaults()
    {
        CItem item;
        QCOMPARE(item.getFullName(), QString());
        // The count starts at 1 although no name is stored, so an empty full name does not imply a
        // count of 0.
        QCOMPARE(item.getNameCount(), qint64(1));
        QCOMPARE(item.getSimulationId(), qint64(-1));
        QCOMPARE(item.getItemId(), qint64(-1));
        QCOMPARE(item.getItemType(), qint64(-1));
        QCOMPARE(item.getItemKind(), qint64(-1));
        QCOMPARE(item.getDataKey(), qint64(0));
        QCOMPARE(item.getItemMask(), qint64(0));
        QCOMPARE(item.getIssue(), qint64(-1));
        QCOMPARE(item.getDimension(), IVector3D(0, 0, 0));
        QCOMPARE(item.getParentId(), qint64(-1));
        QVERIFY(item.getGridTransform().isIdentity());
    }

    // An item that is no log reads as an empty table whose every column,
    // asked or not, counts as numeric.
    void logTableOfAPlainItem_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("first column") << 0;
        QTest::newRow("column past the end") << 7;
        QTest::newRow("negative column") << -1;
    }

    void logTableOfAPlainItem()
    {
        QFETCH(int, column);
        CTestBlockItem item;
        fillItem(item);
        QVERIFY(!item.isLogItem());
        QVERIFY(item.getLogFileName().isEmpty());
        QVERIFY(item.getLogColumnNameList().isEmpty());
        QCOMPARE(item.getLogSampleCount(), qint64(0));
        QVERIFY(item.getLogTextData().isEmpty());
        QVERIFY(item.getLogNumberData().isEmpty());
        QVERIFY(item.isLogColumnNumber(column));
    }

    // A plain item has no ranges to enforce: clamping leaves its data as it was.
    void clampDataKeepsAPlainItem()
    {
        CTestBlockItem item;
        fillItem(item);
        // One comparison of the saved bytes covers every field of the byte form, the parameters
        // included.
        const QByteArray before = item.saveToByteArray();
        item.clampData();
        QCOMPARE(item.saveToByteArray(), before);
    }

    // Names are joined with " @ " from index 0 until the count is reached, the list ends or an
    // empty name comes up. So "A", "", "C" with count 3 gives "A", and two names with count 5 give
    // "A @ B".
    void fullName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qint64>("nameCount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three names, count 3") << QStringList{"A", "B", "C"} << qint64(3) << "A @ B @ C";
        QTest::newRow("three names, count 2") << QStringList{"A", "B", "C"} << qint64(2) << "A @ B";
        QTest::newRow("an empty name ends it") << QStringList{"A", "", "C"} << qint64(3) << "A";
        QTest::newRow("count beyond the names") << QStringList{"A", "B"} << qint64(5) << "A @ B";
        QTest::newRow("no names") << QStringList{} << qint64(3) << "";
    }

    void fullName()
    {
        QFETCH(QStringList, names);
        QFETCH(qint64, nameCount);
        QFETCH(QString, expected);
        CItem item;
        for (int i = 0; i < names.size(); ++i) {
            item.setName(names.at(i), i);
        }
        // Set after the names, so that the row's count is the one in force when the full name is
        // built.
        item.setNameCount(nameCount);
        QCOMPARE(item.getFullName(), expected);
    }

    // Writing at index 2 of an empty list fills indexes 0 and 1 with empty names, and a later
    // write at a lower index keeps the higher ones.
    void setNameGrowsTheList()
    {
        CItem item;
        item.setName("third", 2);
        QCOMPARE(item.getName(0), QString());
        QCOMPARE(item.getName(1), QString());
        QCOMPARE(item.getName(2), QString("third"));
        item.setName("first", 0);
        QCOMPARE(item.getName(2), QString("third"));   // never truncated
        // A negative index is ignored on writing, and reading outside the list, at -1 or at 3,
        // gives an empty string.
        item.setName("nowhere", -1);
        QCOMPARE(item.getName(-1), QString());
        QCOMPARE(item.getName(3), QString());
    }

    void byteFormRoundTrip()
    {
        CTestBlockItem source;
        fillItem(source);
        CTestBlockItem copy;
        QVERIFY(copy.loadFromByteArray(source.saveToByteArray(), 1.0));
        QCOMPARE(copy.getSimulationId(), qint64(3));
        QCOMPARE(copy.getItemId(), qint64(42));
        QCOMPARE(copy.getDataKey(), qint64(7));
        QCOMPARE(copy.getItemType(), CTestBlockItem::kType);
        QCOMPARE(copy.getItemKind(), qint64(5));
        QCOMPARE(copy.getItemMask(), qint64(256));
        QCOMPARE(copy.getFullName(), QString("Wing"));   // name 1 is empty
        QCOMPARE(copy.getName(2), QString("Body"));
        QCOMPARE(copy.getNameCount(), qint64(3));
        QCOMPARE(copy.getDimension(), IVector3D(4, 5, 6));
        QCOMPARE(copy.getDescription(), QString("a block"));
        QVERIFY(copy.getIsLinked());
        QCOMPARE(copy.getParameterDouble("Flow.Mach", 0.0), 0.8);
        QCOMPARE(copy.getIssue(), qint64(-1));   // not part of the byte form
        // Saving the loaded copy again must give the same bytes, which covers whatever the form
        // holds beyond the fields read one by one above.
        QCOMPARE(copy.saveToByteArray(), source.saveToByteArray());
    }

    // A damaged form is refused as a whole: the item keeps every field.
    void damagedFormChangesNothing()
    {
        CTestBlockItem source;
        fillItem(source);
        const QByteArray good = source.saveToByteArray();
        CTestBlockItem target;
        // The target gets values of its own, so a load that stops halfway would show as changed
        // bytes.
        target.setItemId(9);
        target.setName("Kept", 0);
        const QByteArray before = target.saveToByteArray();
        // Tries every proper prefix, from no bytes to one byte short; the full length is left out
        // because that form loads. The same target is used throughout, so a change made at one
        // length could not go unseen.
        for (int length = 0; length < good.size(); ++length) {
            QVERIFY2(!target.loadFromByteArray(good.left(length), 1.0), qPrintable(QString::number(length)));
            QCOMPARE(target.saveToByteArray(), before);
        }
        // This form has its full length and differs in the name count alone: 0x7FFFFFFF announces
        // far more names than the remaining bytes can hold.
        QByteArray hugeNameCount = good;
        // The name count follows the block and six 64-bit fields.
        const int blockLength = qFromBigEndian<quint32>(good.constData());
        // The offset adds the 4 bytes of the length prefix, the block itself and 6 x 8 = 48 bytes
        // of fields. With a block of 100 bytes the count would start at byte 152. Both numbers are
        // big-endian.
        qToBigEndian<qint32>(0x7FFFFFFF, hugeNameCount.data() + 4 + blockLength + 48);
        QVERIFY(!target.loadFromByteArray(hugeNameCount, 1.0));
        QCOMPARE(target.saveToByteArray(), before);
    }

    // The copy takes over the identity too: its id of 1 is replaced by 42, after which both items
    // save to the same bytes.
    void copyDataTakesTheItemId()
    {
        CTestBlockItem source;
        fillItem(source);
        CTestBlockItem copy;
        copy.setItemId(1);
        copy.copyData(&source);
        QCOMPARE(copy.getItemId(), qint64(42));
        QCOMPARE(copy.saveToByteArray(), source.saveToByteArray());
    }

    // The stored item has id 5, the block type and the name "Wing". A match needs the same type,
    // the same name including its case, and an id equal to the stored id plus the offset: 15
    // matches with offset 10 and fails with offset 0.
    void identification_data()
    {
        QTest::addColumn<qint64>("itemId");
        QTest::addColumn<qint64>("itemType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same item") << qint64(5) << CTestBlockItem::kType << "Wing" << qint64(0) << true;
        QTest::newRow("moved by an import, with its offset") << qint64(15) << CTestBlockItem::kType << "Wing"
                                                             << qint64(10) << true;
        QTest::newRow("moved by an import, without offset") << qint64(15) << CTestBlockItem::kType << "Wing"
                                                            << qint64(0) << false;
        QTest::newRow("another type") << qint64(5) << qint64(1) << "Wing" << qint64(0) << false;
        QTest::newRow("another name") << qint64(5) << CTestBlockItem::kType << "wing" << qint64(0) << false;
    }

    void identification()
    {
        QFETCH(qint64, itemId);
        QFETCH(qint64, itemType);
        QFETCH(QString, name);
        QFETCH(qint64, offset);
        QFETCH(bool, matches);
        CTestBlockItem stored;
        stored.setItemId(5);
        stored.setName("Wing", 0);
        const QByteArray reference = stored.saveIdentification();
        // Matching goes by the type number and not by the C++ class: a plain CItem matches bytes
        // saved by a block once its type is set.
        CItem item;
        item.setItemId(itemId);
        item.setItemType(itemType);
        item.setName(name, 0);
        QCOMPARE(item.isMatchIdentification(reference, offset), matches);
        // Bytes cut to the first ten are refused in every row, also where the complete bytes
        // match.
        QVERIFY(!item.isMatchIdentification(reference.left(10), offset));
    }

    // A component of exactly 1 reverses its direction, so (1, 0, 1) flips directions 0 and 2.
    // Other values, such as 2 or -1, are stored without a flip, and with apply false nothing is
    // flipped at all.
    void convert_data()
    {
        QTest::addColumn<IVector3D>("flags");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QVector<qint64>>("flipped");
        QTest::newRow("reverse I then K") << IVector3D(1, 0, 1) << true << QVector<qint64>{0, 2};
        QTest::newRow("store only") << IVector3D(1, 0, 1) << false << QVector<qint64>{};
        QTest::newRow("only exactly 1 reverses") << IVector3D(2, -1, 0) << true << QVector<qint64>{};
    }

    void convert()
    {
        QFETCH(IVector3D, flags);
        QFETCH(bool, apply);
        QFETCH(QVector<qint64>, flipped);
        CTestBlockItem item;
        item.setConvert(flags, apply);
        QCOMPARE(item.getConvert(), flags);
        QCOMPARE(item.m_flippedDirections, flipped);
        // The flips follow the new flags alone.
        item.setConvert(flags, apply);
        // Setting the same flags again is not skipped: {0, 2} grows to {0, 2, 0, 2}, and a row
        // without flips stays empty.
        QCOMPARE(item.m_flippedDirections, flipped + flipped);
    }

    // Setting 999999.0 takes the stored entry away instead of saving that number: the getter falls
    // back to 0.0 and the bytes equal those of a new item.
    void unsetToleranceRemovesTheEntry()
    {
        CItem item;
        const QByteArray empty = item.saveToByteArray();
        item.setCellPointTolerance(0.25);
        QCOMPARE(item.getCellPointTolerance(), 0.25);
        item.setCellPointTolerance(999999.0);
        QCOMPARE(item.getCellPointTolerance(), 0.0);
        QCOMPARE(item.saveToByteArray(), empty);
    }
};

// Runs the slots without creating an application object. The moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestItem)
#include "tst_item.moc"
