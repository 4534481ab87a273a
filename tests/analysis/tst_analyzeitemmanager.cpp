// The analysis item manager: ids, creation by kind with the charts' work
// tables, selection, the item block saved and loaded around a cleared state
// together with the filter block, and blocks that are corrupt (every prefix
// of a real block) changing nothing.

#include "analysis/analyzeitem.h"
#include "simulation/analyzeitemblock.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/testsimulation.h"
#include "support/analysisfixtures.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

namespace tst_analyzeitemmanager {

namespace {
QByteArray emptyBlock()
{
    QByteArray bytes;
    // A block starts with the number of items, so an empty one is a single qint64 of 0, eight
    // bytes long. The temporary stream is gone before the bytes are returned.
    QDataStream(&bytes, QIODevice::WriteOnly) << qint64(0);
    return bytes;
}

CDataSource source(const CDataFilter* filter, const QVector<qint64>& ids)
{
    // The filter must exist here; it is dereferenced without a check.
    CDataSource s(-1, filter->getId());
    s.setDataIdList(ids, 0);
    return s;
}

// A document that a reload finds again by its identification.
class CAnsweringSimulation : public CTestSimulation
{
public:
    QByteArray saveIdentification() const override { return QByteArrayLiteral("case"); }
    // This must accept exactly the bytes written by saveIdentification, since a reload ties the
    // saved filters to the simulation through this match.
    bool isMatchIdentification(QByteArray bytes) const override { return bytes == "case"; }
};

// The simulation, the filters and the view lists given to the filter load must all use the same
// view id.
constexpr qint64 kView = 3;
// Stays -1 until initTestCase has added the simulation; buildState relies on the real id.
qint64 s_simulationId = -1;

// A state of every kind of link: a table on two flux filters (which the
// filter block rebuilds), a chart with its work table sharing one of them.
void buildState()
{
    auto* f = new CFluxDataFilter(s_simulationId, kView, true);
    auto* g = new CFluxDataFilter(s_simulationId, kView, true);
    f->setName(QStringLiteral("F"));
    g->setName(QStringLiteral("G"));
    // The table comes first, then createItem adds the chart and its work table, so the positions
    // are 0, 1 and 2. describe() relies on this order for its links.
    CAnalyzeItem* table = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
    table->setName(QStringLiteral("pressures"));
    table->addDataSource(source(f, {DataId::Flux, DataId::Area}));
    table->addDataSource(source(g, {DataId::Area}));
    CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
    // The same ids as in the table but in reverse, so a reload that lost their order would show
    // up.
    chart->addDataSource(source(f, {DataId::Area, DataId::Flux}));
}

// What the state is made of, by value: per item its kind, key, name,
// display name, linked item's position and per source the filter's key and ids.
QStringList describe()
{
    QStringList lines;
    const QVector<CAnalyzeItem*>& items = AnalyzeItemManager()->getAnalyzeItemList();
    for (const CAnalyzeItem* item : items) {
        // The link is given as a position, because item ids differ after a reload into cleared
        // managers while the order of the items stays.
        const qint64 linked = AnalyzeItemManager()->getAnalyzeItemIndex(item->getLinkedItemId());
        // Both names are filled in by one arg call, so a "%" with a digit in the first can't be
        // replaced by the second.
        QString line = QStringLiteral("%1 %2 '%3' '%4' linked %5:")
                           .arg(item->getAnalyzeItemType())
                           .arg(item->getIdentificationKey())
                           .arg(item->getPropertyValueString(QStringLiteral("Name"), QString()),
                                item->getDisplayName())
                           .arg(linked);
        for (qint64 i = 0; i < item->getDataSourceCount(); ++i) {
            const CDataSource s = item->getDataSource(i);
            const CDataFilter* f = DataFilterManager()->getDataFilter(s.m_nDataFilterId);
            // A source reads as " [4 #2 1 3]": filter key 4, counter 2, ids 1 and 3. The key
            // stands in for the filter's id, and -1 marks a filter that isn't found.
            line += QStringLiteral(" [%1 #%2")
                        .arg(f ? f->getIdentificationKey() : -1)
                        .arg(f ? f->m_nDataSourceCount : -1);
            for (qint64 id : s.getDataIdList(0))
                line += QStringLiteral(" %1").arg(id);
            line += QLatin1Char(']');
        }
        lines.append(line);
    }
    return lines;
}
} // namespace

// The round-trip tests compare describe() and the saved bytes before and after a load. The first
// shows that the meaning is kept, the second that nothing else in the block has changed.
class TestAnalyzeItemManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, and the simulation stays for all tests; only items and filters are cleared
    // between them.
    void initTestCase() { s_simulationId = SimulationManager()->addSimulation(new CAnsweringSimulation, kView); }
    void cleanup() { clearAnalysis(); }

    void emptyStateRoundTrips()
    {
        QCOMPARE(AnalyzeItemManager()->saveToByteArray(), emptyBlock());
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(emptyBlock(), 1.7));
        QVERIFY(CAnalyzeItemManager::checkByteArray(emptyBlock()));
    }

    void idsFollowTheLargest()
    {
        // An empty manager starts at 1.
        QCOMPARE(AnalyzeItemManager()->getNewId(), 1);
        auto* a = new CTableItem(false);
        auto* b = new CTableItem(false);
        AnalyzeItemManager()->addItem(a, 3);
        AnalyzeItemManager()->addItem(b, 7);
        AnalyzeItemManager()->addItem(b, -1); // held already: nothing
        QCOMPARE(b->getId(), 7);
        // The new id follows the largest one held, 7, and doesn't fill the gaps at 1, 2 or 4.
        QCOMPARE(AnalyzeItemManager()->getNewId(), 8);
        // A position outside the list gives -1 instead of an id. The two calls below go from
        // position to id and from id to position.
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemId(-1), -1);
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemId(1), 7);
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemIndex(3), 0);
        QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(-1));
        // Keys are given out apart from ids and must differ between items, since saved blocks rely
        // on them.
        QVERIFY(a->getIdentificationKey() != b->getIdentificationKey());
    }

    void createItemAddsChartsWithTheirWorkTables_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<qint64>>("kinds");
        QTest::newRow("custom table") << 0 << QVector<qint64>{0};
        QTest::newRow("flux table") << 1 << QVector<qint64>{1};
        // Charts bring their work table of kind 7, added right after the chart itself.
        QTest::newRow("2D chart") << 4 << QVector<qint64>{4, 7};
        QTest::newRow("force chart") << 5 << QVector<qint64>{5, 7};
        QTest::newRow("time history") << 6 << QVector<qint64>{6, 7};
        // A work table can't be created without a chart, and 8 is no kind; both give null and add
        // nothing.
        QTest::newRow("work table alone") << 7 << QVector<qint64>{};
        QTest::newRow("no kind") << 8 << QVector<qint64>{};
    }
    void createItemAddsChartsWithTheirWorkTables()
    {
        QFETCH(int, kind);
        QFETCH(QVector<qint64>, kinds);
        QSignalSpy created(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemCreated);
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
        QCOMPARE(item == nullptr, kinds.isEmpty());
        QVector<qint64> held;
        for (const CAnalyzeItem* i : AnalyzeItemManager()->getAnalyzeItemList())
            held.append(i->getAnalyzeItemType());
        QCOMPARE(held, kinds);
        // The work table is announced with a signal of its own, so a chart gives two.
        QCOMPARE(created.count(), kinds.size());
        if (item) {
            QCOMPARE(qint64(item->getAnalyzeItemType()), qint64(kind));
            // Asking by kind finds the chart alone, without its work table.
            QCOMPARE(AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_e(kind)), QVector<qint64>{item->getId()});
        }
    }

    void selectionAndActivationAreRelayed()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        QSignalSpy selected(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemSelected);
        QSignalSpy activated(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemActivated);
        emit item->SignalItemSelected(item->getId());
        // Selecting the item that is already selected isn't relayed a second time, hence one
        // signal from two emits.
        emit item->SignalItemSelected(item->getId());
        emit item->SignalItemActivated(item->getId());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(activated.count(), 1);
        AnalyzeItemManager()->SlotAnalyzeItemSelected(-1);
        QSignalSpy deleted(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted);
        // The id is copied first, because both removals and the checks after them need it.
        const qint64 id = item->getId();
        AnalyzeItemManager()->removeItem(id);
        // The id is unknown by now, so the second call does nothing and the count stays at 1.
        AnalyzeItemManager()->removeItem(id);
        QCOMPARE(deleted.count(), 1);
        // Removed items no longer relay.
        emit item->SignalItemActivated(id);
        QCOMPARE(activated.count(), 1);
    }

    void savedStateComesBackAfterClearing()
    {
        buildState();
        const QStringList before = describe();
        QByteArray filters = DataFilterManager()->saveToByteArray();
        const QByteArray items = AnalyzeItemManager()->saveToByteArray();
        clearAnalysis();
        // Both managers must be empty here, or the comparison below could pass on leftovers
        // instead of loaded data.
        QVERIFY(AnalyzeItemManager()->getAnalyzeItemList().isEmpty());
        QVERIFY(DataFilterManager()->getDataFilterList().isEmpty());
        // Filters are loaded before items, because the loaded sources have to find their filters
        // again.
        QVERIFY(DataFilterManager()->loadFromByteArray(filters, {kView}, {kView}, 1.7));
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(items, 1.7));
        // Keys, names, links, ids and filter counts as before; fresh item ids.
        QCOMPARE(describe(), before);
        // Saving again gives the same bytes, although the items have new ids.
        QCOMPARE(AnalyzeItemManager()->saveToByteArray(), items);
    }

    void sameManagerReloadKeepsIdsKeysAndLinks()
    {
        buildState();
        const QStringList before = describe();
        const QVector<qint64> ids = AnalyzeItemManager()->getAnalyzeItemIdList(ANALYZEITEM_NONE);
        QByteArray filters = DataFilterManager()->saveToByteArray();
        const QByteArray items = AnalyzeItemManager()->saveToByteArray();
        // Nothing is cleared here: the load meets the very items and filters it was saved from,
        // and the item ids must survive, unlike after clearing.
        QVERIFY(DataFilterManager()->loadFromByteArray(filters, {kView}, {kView}, 1.7));
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(items, 1.7));
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemIdList(ANALYZEITEM_NONE), ids);
        QCOMPARE(describe(), before);
        QCOMPARE(AnalyzeItemManager()->saveToByteArray(), items);
    }

    void everyPrefixOfARealBlockChangesNothing()
    {
        buildState();
        const QByteArray items = AnalyzeItemManager()->saveToByteArray();
        const QStringList before = describe();
        QSignalSpy deleted(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted);
        // Runs from the empty block up to one byte short of the full one; the whole block is
        // loaded at the end.
        for (int n = 0; n < items.size(); ++n) {
            QVERIFY2(!CAnalyzeItemManager::checkByteArray(items.left(n)), qPrintable(QString::number(n)));
            // Must be set before each load, as it covers one message. Qt Test also fails the test
            // if the warning doesn't come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("analysis item block is corrupt"));
            QVERIFY(!AnalyzeItemManager()->loadFromByteArray(items.left(n), 1.7));
        }
        QCOMPARE(describe(), before);
        // Unchanged descriptions alone would also fit items deleted and rebuilt; no deletion
        // signal shows that they were never touched.
        QCOMPARE(deleted.count(), 0);
        // Filters first, as every caller does: their load counts the links anew.
        QByteArray filters = DataFilterManager()->saveToByteArray();
        QVERIFY(DataFilterManager()->loadFromByteArray(filters, {kView}, {kView}, 1.7));
        // The full block still loads after all the refused ones, so these left nothing behind that
        // blocks a load.
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(items, 1.7));
        QCOMPARE(describe(), before);
    }

    void emptyBlockRemovesEveryItem()
    {
        buildState();
        // A block with zero items is valid and means "no items", unlike a corrupt one, which would
        // leave the items in place.
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(emptyBlock(), 1.7));
        QVERIFY(AnalyzeItemManager()->getAnalyzeItemList().isEmpty());
    }

    // Left live on purpose: the manager deletes what it holds at exit.
    void cleanupTestCase() { buildState(); }
};

} // namespace tst_analyzeitemmanager

using tst_analyzeitemmanager::TestAnalyzeItemManager;

// The macro needs the plain class name, which the using declaration above brings out of the
// namespace.
QTEST_MAIN(TestAnalyzeItemManager)
#include "tst_analyzeitemmanager.moc"
