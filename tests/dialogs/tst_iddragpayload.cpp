// The id drag format: the writer's bytes read by an independent decoder, and
// the reader's refusal of malformed payloads from anywhere (Qt's own item-view
// payload included) without allocating from unchecked counts.
#include "dialogs/iddragpayload.h"

#include <QApplication>
#include <QDataStream>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace
{
// Each pair is a width in bytes and a value. QDataStream writes big-endian by default, and the
// casts choose the width: 4 gives a qint32, any other number a qint64. {{4, 1}, {8, 1}} becomes 12
// bytes.
QByteArray bigEndian(std::initializer_list<std::pair<int, qint64>> fields)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const auto& field : fields) {
        if (field.first == 4)
            stream << qint32(field.second);
        else
            stream << qint64(field.second);
    }
    return bytes;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestIdDragPayload : public QObject
{
    Q_OBJECT

private slots:
    void writerBytesDecodedIndependently_data()
    {
        QTest::addColumn<qint64>("tag");
        QTest::addColumn<int>("lists");
        QTest::addColumn<QString>("decoded");
        // The decoded text is the tag, the view id and the simulation id, then each list as
        // count:values.
        QTest::newRow("item panel, three lists") << qint64(-1) << 3 << "-1 5 9 2:7,-3 2:1,4 2:11,4294967296";
        QTest::newRow("dock table, two lists") << qint64(1) << 2 << "1 5 9 2:7,-3 2:1,4";
        // Tag -2 stores neither the two ids nor the other lists, although the list count is set to
        // 3.
        QTest::newRow("analysis items, one list") << qint64(-2) << 3 << "-2 2:7,-3";
    }

    void writerBytesDecodedIndependently()
    {
        QFETCH(qint64, tag);
        QFETCH(int, lists);
        QFETCH(QString, decoded);
        CIdDragPayload payload;
        payload.m_nSourceTag = tag;
        payload.m_nViewId = 5;
        payload.m_nSimulationId = 9;
        payload.m_itemIdList = {7, -3};
        payload.m_categoryList = {1, 4};
        // The cast comes before the shift because 1 << 32 overflows an int. The value needs more
        // than 32 bits, so an id cut to four bytes would show up.
        payload.m_selectableIdList = {11, qint64(1) << 32};
        payload.m_nListCount = lists;
        const QByteArray bytes = payload.toByteArray();

        QTemporaryDir dir;
        QFile file(dir.filePath("payload.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the other process opens the file by name.
        file.close();
        QProcess python;
        python.start("/usr/bin/python3", {QStringLiteral(ORVEL_SOURCE_DIR "/tests/dialogs/decode_iddrag.py"),
                                          file.fileName()});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(python.readAllStandardOutput()).trimmed(), decoded);

        // The reader gives back what was written.
        CIdDragPayload read;
        QVERIFY(CIdDragPayload::fromByteArray(bytes, read));
        QCOMPARE(read.m_nSourceTag, tag);
        QCOMPARE(read.m_itemIdList, payload.m_itemIdList);
        // With tag -2 the ids, the list count and the other lists are not in the bytes, so there
        // is nothing to compare.
        if (tag != -2) {
            QCOMPARE(read.m_nViewId, qint64(5));
            QCOMPARE(read.m_nListCount, lists);
            QCOMPARE(read.m_categoryList, payload.m_categoryList);
            // With two lists the selectable ids are set in the source but not written, so they
            // read back empty.
            QCOMPARE(read.m_selectableIdList, lists == 3 ? payload.m_selectableIdList : QVector<qint64>());
        }
    }

    void emptyListsAreWellFormed()
    {
        CIdDragPayload payload;
        const QByteArray bytes = payload.toByteArray();
        // Three 8-byte fields and three 4-byte zero counts make 36 bytes.
        QCOMPARE(bytes.size(), 24 + 3 * 4);
        CIdDragPayload read;
        QVERIFY(CIdDragPayload::fromByteArray(bytes, read));
        QCOMPARE(read.m_nListCount, 3);
        std::unique_ptr<QMimeData> mime(payload.toMimeData());
        QCOMPARE(mime->formats(), QStringList{"application/x-qabstractitemmodeldatalist"});
    }

    void malformedPayloadsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = bigEndian({{8, -1}, {8, 5}, {8, 9}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("tag cut short") << QByteArray(5, '\0');
        QTest::newRow("no lists") << head;
        // Two billion ids would take about 17 GB, yet only eight bytes follow the count.
        QTest::newRow("count 0x7FFFFFFF") << head + bigEndian({{4, 0x7FFFFFFF}, {8, 1}});
        // The two counts are equal, so comparing them with each other cannot catch this row.
        QTest::newRow("negative count") << head + bigEndian({{4, -1}, {4, -1}});
        QTest::newRow("count larger than the bytes left")
            << head + bigEndian({{4, 3}, {8, 1}, {8, 2}, {4, 0}, {4, 0}});
        QTest::newRow("unequal counts") << head + bigEndian({{4, 1}, {8, 1}, {4, 2}, {8, 1}, {8, 2}});
        // The first two lists agree on one entry each; only the extra zero count breaks the
        // payload.
        QTest::newRow("third list of another count")
            << head + bigEndian({{4, 1}, {8, 1}, {4, 1}, {8, 2}, {4, 0}});
        // Keeps the head, the first list (12 bytes), the second count (4) and five of the last
        // value's eight bytes.
        QTest::newRow("truncated last value")
            << (head + bigEndian({{4, 1}, {8, 1}, {4, 1}, {8, 2}})).left(head.size() + 12 + 4 + 5);
        QTest::newRow("trailing bytes") << head + bigEndian({{4, 0}, {4, 0}, {4, 0}}) + QByteArray(3, 'x');
        // With tag -2 the count follows the tag directly, without the two ids.
        QTest::newRow("analysis tag with a huge count") << bigEndian({{8, -2}, {4, 0x7FFFFFFF}});
        QTest::newRow("analysis tag with trailing bytes") << bigEndian({{8, -2}, {4, 0}, {4, 0}});
    }

    void malformedPayloadsAreIgnored()
    {
        QFETCH(QByteArray, bytes);
        CIdDragPayload payload;
        // No row carries tag 42, so a partly filled target would be noticed.
        payload.m_nSourceTag = 42;
        payload.m_itemIdList = {1};
        QVERIFY(!CIdDragPayload::fromByteArray(bytes, payload));
        // A refused payload leaves the target untouched.
        QCOMPARE(payload.m_nSourceTag, qint64(42));
        QCOMPARE(payload.m_itemIdList, QVector<qint64>{1});
    }

    void plainTreesOwnPayloadIsIgnored()
    {
        // Qt's own payload for row 0, column 0 starts with eight zero bytes,
        // which read as the tag 0 of a solver dock.
        class CPlainTree : public QTreeWidget
        {
        public:
            // mimeData is protected in QTreeWidget, so a subclass has to expose it.
            QMimeData* payloadOf(const QList<QTreeWidgetItem*>& items) const { return mimeData(items); }
        };
        CPlainTree tree;
        tree.setColumnCount(2);
        auto* item = new QTreeWidgetItem(&tree, QStringList{"a", "b"});
        item->setData(0, Qt::UserRole, 123);
        std::unique_ptr<QMimeData> mime(tree.payloadOf({item}));
        // Both payloads share one MIME type, so the format name alone cannot tell them apart and
        // the bytes must be checked.
        QVERIFY(mime->hasFormat(CIdDragPayload::mimeType()));
        QVERIFY(mime->data(CIdDragPayload::mimeType()).startsWith(QByteArray(8, '\0')));
        CIdDragPayload payload;
        QVERIFY(!CIdDragPayload::fromMimeData(mime.get(), payload));
        QVERIFY(!CIdDragPayload::fromMimeData(nullptr, payload));
        QMimeData text;
        text.setText("x");
        QVERIFY(!CIdDragPayload::fromMimeData(&text, payload));
    }
};

// Also creates the QApplication that the tree widget needs.
QTEST_MAIN(TestIdDragPayload)
#include "tst_iddragpayload.moc"
