// Data sources and the analysis-item block without any item class: the
// source's id lists and byte form against present and missing filters, and
// the whole-block check that a restart import runs before it tears anything
// down, over every prefix of a block written from real data sources.

#include "simulation/analyzeitemblock.h"
#include "simulation/datasource.h"
#include "simulation/filters/datafiltermanager.h"
#include "support/programmabledatafilter.h"

#include <QDataStream>
#include <QtTest>

namespace {
// Puts the ids into slot 0 and sets a name, so that a test can tell a loaded source from a fresh
// one. A null filter gives the filter id -1.
CDataSource makeSource(const CDataFilter* filter, const QVector<qint64>& ids)
{
    CDataSource s(-1, filter ? filter->getId() : -1);
    s.setDataIdList(ids, 0);
    s.setPropertyValue(QStringLiteral("Name"), QStringLiteral("source"));
    return s;
}

// A block of two items written from real data sources and packs.
QByteArray realBlock()
{
    // Not deleted here; cleanup() clears the filter manager after the test.
    auto* f = new CProgrammableDataFilter(-1, true);
    CDataPropertyPack pack;
    pack.setDataProperty(CDataProperty(QString(), QStringLiteral("Name"), QStringLiteral("Name"), PROPERTY_TEXT,
                                       QStringLiteral("table")));
    QVector<CAnalyzeItemBlock::SRecord> records;
    // Gives keys 1000 and 1004, so a reader that mixes up the two records is noticed. Each item
    // has two sources, with the ids {1, 2} and {3}.
    for (qint64 kind : {0, 4}) {
        CAnalyzeItemBlock::SItemParts parts;
        parts.pack = pack.saveToByteArray();
        parts.key = 1000 + kind;
        parts.kind = kind;
        parts.sources = {makeSource(f, {1, 2}).saveToByteArray(), makeSource(f, {3}).saveToByteArray()};
        QByteArray identification;
        QDataStream(&identification, QIODevice::WriteOnly) << kind << parts.key;
        records.append({kind, identification, CAnalyzeItemBlock::writeItem(parts)});
    }
    return CAnalyzeItemBlock::writeBlock(records);
}
} // namespace

// Qt Test runs each private slot as a test, except cleanup(), which follows every test, and the
// slot ending in _data, which supplies rows to its namesake.
class TestAnalyzeItemBlock : public QObject
{
    Q_OBJECT

private slots:
    // Filters outlive the slot that creates them, and a source loads differently with and without
    // its filter, so none may be left for the next test.
    void cleanup() { DataFilterManager()->clearDataFilters(); }

    void freshSourceHoldsItsHiddenDescriptorsOnly()
    {
        const CDataSource s;
        QStringList names;
        for (const CDataProperty& p : s.getDataPropertyList())
            names.append(p.getName());
        QCOMPARE(names, (QStringList{"Name", "Color", "IsVisible"}));
        QVERIFY(s.getCategoryNameList().isEmpty());
        // The fallback is black, so the blue can only come from the source's own property.
        QCOMPARE(s.getPropertyValueColor(QStringLiteral("Color"), Qt::black), QColor(0, 170, 255));
        QVERIFY(s.getPropertyValueBool(QStringLiteral("IsVisible"), true));
        QCOMPARE(s.getDataIdListCount(), 0);
    }

    void idListsFillUpToTheSlot()
    {
        CDataSource s;
        // Writing slot 2 of an empty source creates slots 0 and 1 as empty lists, hence the count
        // of 3. Reading slot 5, past the end, gives an empty list as well.
        s.setDataIdList({4, 5}, 2);
        QCOMPARE(s.getDataIdListCount(), 3);
        QVERIFY(s.getDataIdList(0).isEmpty());
        QVERIFY(s.getDataIdList(1).isEmpty());
        QCOMPARE(s.getDataIdList(2), (QVector<qint64>{4, 5}));
        QVERIFY(s.getDataIdList(5).isEmpty());
    }

    void byteFormFollowsTheFilter()
    {
        auto* f = new CProgrammableDataFilter(-1, true);
        // The negative id shows that ids are not filtered by sign on the way out or in.
        const CDataSource saved = makeSource(f, {1, -5});
        const QByteArray bytes = saved.saveToByteArray();
        CDataSource loaded;
        QVERIFY(loaded.loadFromByteArray(bytes, 1.7));
        QCOMPARE(loaded.m_nDataFilterId, f->getId());
        QCOMPARE(loaded.m_nAnalyzeItemId, -1); // no item registry in this folder
        QCOMPARE(loaded.getDataIdList(0), (QVector<qint64>{1, -5}));
        QCOMPARE(loaded.getPropertyValueString(QStringLiteral("Name"), QString()), QStringLiteral("source"));

        // Without the filter: false, the lists stay as they were.
        DataFilterManager()->clearDataFilters();
        // Starts with a list of its own, so that a failed load which cleared or replaced it would
        // show.
        CDataSource kept;
        kept.setDataIdList({9}, 0);
        QVERIFY(!kept.loadFromByteArray(bytes, 1.7));
        QCOMPARE(kept.m_nDataFilterId, -1);
        QCOMPARE(kept.getDataIdList(0), QVector<qint64>{9});

        // Ids written without a filter read back as -1.
        const QByteArray loose = makeSource(nullptr, {7, 8}).saveToByteArray();
        auto* g = new CProgrammableDataFilter(-1, true);
        // The ids can be read only once a filter is found, so the bytes written without one get
        // the identification of g in place of their own, and the rest is carried over unchanged.
        QByteArray rebound;
        {
            QDataStream in(loose);
            QByteArray pack, item, filter;
            in >> pack >> item >> filter;
            QDataStream out(&rebound, QIODevice::WriteOnly);
            out << pack << item << g->saveIdentification();
            // The read position after the three fields is where the rest begins. It is appended
            // raw, because streaming it would put a length in front.
            rebound.append(loose.mid(int(in.device()->pos())));
        }
        CDataSource minus;
        QVERIFY(minus.loadFromByteArray(rebound, 1.7));
        // The number of ids survives, their values do not: {7, 8} becomes two times -1.
        QCOMPARE(minus.getDataIdList(0), (QVector<qint64>{-1, -1}));
    }

    void corruptSourceChangesNothing()
    {
        // The filter stays registered during the loop, so a refusal is due to the cut bytes and
        // not to a missing filter.
        auto* f = new CProgrammableDataFilter(-1, true);
        const QByteArray bytes = makeSource(f, {1, 2}).saveToByteArray();
        CDataSource target(3, -1);
        target.setDataIdList({6}, 0);
        // Runs from the empty array to one byte short of the whole, which would load. The same
        // target takes every attempt, so the checks after the loop cover them all.
        for (int n = 0; n < bytes.size(); ++n) {
            QVERIFY(!CDataSource::checkByteArray(bytes.left(n)));
            QVERIFY(!target.loadFromByteArray(bytes.left(n), 1.7));
        }
        QCOMPARE(target.m_nAnalyzeItemId, 3);
        QCOMPARE(target.getDataIdList(0), QVector<qint64>{6});
        // The saved name is "source"; getting the fallback "none" shows that no property of a cut
        // source was taken over.
        QCOMPARE(target.getPropertyValueString(QStringLiteral("Name"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    void everyPrefixOfARealBlockIsRefused()
    {
        const QByteArray block = realBlock();
        // The whole block has to pass first, otherwise the refusals below would prove nothing
        // about the cut.
        QVERIFY(CAnalyzeItemBlock::checkByteArray(block));
        QVector<CAnalyzeItemBlock::SRecord> records;
        QVERIFY(CAnalyzeItemBlock::readBlock(block, records));
        QCOMPARE(records.size(), 2);
        CAnalyzeItemBlock::SItemParts parts;
        QVERIFY(CAnalyzeItemBlock::readItem(records.at(1).itemBytes, parts));
        QCOMPARE(parts.kind, 4);
        QCOMPARE(parts.key, 1004);
        QCOMPARE(parts.sources.size(), 2);
        // On a failure the message gives the length of the prefix that was accepted.
        for (int n = 0; n < block.size(); ++n)
            QVERIFY2(!CAnalyzeItemBlock::checkByteArray(block.left(n)), qPrintable(QString::number(n)));
    }

    void corruptCountsAndPartsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("block");
        // Eight bytes with nothing behind them: a block that announces n records and holds none.
        auto count = [](qint64 n) {
            QByteArray b;
            QDataStream(&b, QIODevice::WriteOnly) << n;
            return b;
        };
        // A correctly framed block of one record, so that a refusal has to come from the item
        // bytes inside.
        auto record = [](const QByteArray& item) {
            QByteArray b;
            QDataStream(&b, QIODevice::WriteOnly) << qint64(1) << qint64(0) << QByteArray("id") << item;
            return b;
        };
        // The announced number of sources is independent of what follows. A null source writes
        // nothing, whereas an empty one would still write its length.
        auto item = [](qint64 sources, const QByteArray& source) {
            QByteArray b;
            QDataStream out(&b, QIODevice::WriteOnly);
            out << CDataPropertyPack().saveToByteArray() << qint64(1) << qint64(0) << sources;
            if (!source.isNull())
                out << source;
            return b;
        };
        QTest::newRow("negative count") << count(-1);
        // Far more records than the bytes could hold, so the count must be refused without
        // reserving room for it.
        QTest::newRow("huge count") << count(Q_INT64_C(1) << 60);
        QTest::newRow("item bytes that are no item") << record("item");
        // Announces 1000 sources and ends right there.
        QTest::newRow("item with more sources than bytes") << record(item(1000, QByteArray()));
        // Count and length are right here; the six bytes inside are no source, so the check has to
        // look into each source.
        QTest::newRow("item with a broken source") << record(item(1, QByteArray("source")));
    }
    void corruptCountsAndPartsAreRefused()
    {
        QFETCH(QByteArray, block);
        QVERIFY(!CAnalyzeItemBlock::checkByteArray(block));
    }
};

// The include below is needed because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_MAIN(TestAnalyzeItemBlock)
#include "tst_analyzeitemblock.moc"
