// The data filter registry: ids, relays and deletion, the byte block of all
// filters (golden bytes, load table, corrupt blocks).
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/simulationmanager.h"
#include "support/namedsimulation.h"
#include "support/programmabledatafilter.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace tst_datafiltermanager {

namespace
{
using Ids = QVector<qint64>;

// The simulation gets its name before it is registered under viewId, because saved entries refer
// to it by that name ("Wing"). The tests don't delete the returned pointer; they leave the views
// to cleanup().
CNamedSimulation* namedSimulation(const QString& name, qint64 viewId)
{
    auto* simulation = new CNamedSimulation;
    simulation->setName(name);
    SimulationManager()->addSimulation(simulation, viewId);
    return simulation;
}

// Ids come in list order, so comparing with {1, 2, 3} checks the order of the filters as well as
// their numbers.
Ids ids()
{
    Ids list;
    for (CDataFilter* f : DataFilterManager()->getDataFilterList())
        list << f->getId();
    return list;
}

// Builds one entry in the field order of the manager's stream. The two integers take 8 bytes each
// and each array gets a 4-byte length in front. QDataStream writes a null QByteArray with a
// different length mark than an empty one, so passing QByteArray() here asks for null in the
// compared bytes.
QByteArray entry(qint64 kind, qint64 viewId, const QByteArray& simulation, const QByteArray& item,
                 const QByteArray& identification, const QByteArray& filterBytes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kind << viewId << simulation << item << identification << filterBytes;
    return bytes;
}

// Puts the 8-byte count in front of the entries. They are already serialised, so they go in with
// writeRawData; operator<< would add a length before each one and shift every field after it.
QByteArray block(const QVector<QByteArray>& entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(entries.size());
    for (const QByteArray& e : entries)
        out.writeRawData(e.constData(), e.size());
    return bytes;
}

// Makes 16 bytes, the kind and then the key, so a test can write an identification without having
// a filter for it.
QByteArray identification(qint64 kind, qint64 key)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kind << key;
    return bytes;
}
} // namespace

// Every slot works on the one manager returned by DataFilterManager(). Expected ids that start at
// 1 hold only because the registry is empty when a slot begins.
class TestDataFilterManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and after each row of a data-driven one, also
    // when a check failed. The filters go before the views, so they are removed while the
    // simulations they refer to are still registered.
    void cleanup()
    {
        DataFilterManager()->clearDataFilters();
        CTestSimulation::removeAllViews();
    }

    void idsAndRemoval()
    {
        // With true as the second argument the constructor registers the filter itself; no
        // addDataFilter call is needed for it to get an id.
        auto* a = new CProgrammableDataFilter(-1, true);
        auto* b = new CProgrammableDataFilter(-1, true);
        auto* c = new CProgrammableDataFilter(-1, true);
        QCOMPARE(ids(), (Ids{1, 2, 3}));
        DataFilterManager()->addDataFilter(b); // twice: kept once, same id
        QCOMPARE(ids(), (Ids{1, 2, 3}));
        QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
        // The QPointer turns null when the object is destroyed, which shows that removal deletes
        // the filter before it returns and does not just take it off the list.
        QPointer<CDataFilter> alive(c);
        DataFilterManager()->removeDataFilter(3);
        QVERIFY(!alive);
        QCOMPARE(new CProgrammableDataFilter(-1, true) != nullptr, true);
        QCOMPARE(ids(), (Ids{1, 2, 3})); // the highest id is given again
        DataFilterManager()->removeDataFilter(2);
        // Ids 1 and 3 are left, so the new one is 3 + 1 = 4; the free 2 is not filled.
        new CProgrammableDataFilter(-1, true);
        QCOMPARE(ids(), (Ids{1, 3, 4})); // a gap stays
        DataFilterManager()->removeDataFilter(99);
        QCOMPARE(ids(), (Ids{1, 3, 4}));
        // The three signals belong to the removals of 3, 2 and 99. An id that is not registered is
        // still announced, so listeners can't assume that the filter existed.
        QCOMPARE(deleted.count(), 3);
        QCOMPARE(deleted.last().at(0).toLongLong(), 99LL);
        QCOMPARE(DataFilterManager()->getDataFilter(1), static_cast<CDataFilter*>(a));
        QCOMPARE(DataFilterManager()->getDataFilter(2), nullptr);
        QCOMPARE(DataFilterManager()->searchDataFilter(a->saveIdentification()), static_cast<CDataFilter*>(a));
        // No block was saved or loaded in this test, so saved index 0 has no filter and the answer
        // is -1.
        QCOMPARE(DataFilterManager()->getSavedDataFilter(0), -1LL);
        deleted.clear();
        DataFilterManager()->clearDataFilters();
        // Clearing announces each of the filters 1, 3 and 4 separately, not the whole registry
        // once.
        QCOMPARE(deleted.count(), 3);
        QVERIFY(ids().isEmpty());
    }

    void relaysFilterSignals()
    {
        auto* f = new CProgrammableDataFilter(-1, true);
        // Done before the spies exist, so only the second setSamples call below counts as a data
        // change.
        f->setSamples(3, {});
        QSignalSpy selection(DataFilterManager(), &CDataFilterManager::SignalSampleSelectionChanged);
        QSignalSpy list(DataFilterManager(), &CDataFilterManager::SignalSampleSelected);
        // The signal is overloaded, so qOverload has to pick the form that carries a filter id and
        // a list.
        QSignalSpy visible(DataFilterManager(),
                           qOverload<qint64, QVector<qint64>>(&CDataFilterManager::SignalSampleVisibleChanged));
        QSignalSpy property(DataFilterManager(), &CDataFilterManager::SignalPropertyParameterChanged);
        QSignalSpy data(DataFilterManager(), &CDataFilterManager::SignalSampleDataChanged);
        f->setSampleIsSelected(1, true, 5);
        f->setSampleIsSelected(Ids{0}, 6);
        // Of samples 0 to 2, passing {2} with false leaves 0 and 1, and the relayed list holds
        // these visible ones, not the one passed in.
        f->setSubSampleFilter(Ids{2}, false);
        f->setName("n");
        f->setSamples(3, {});
        QCOMPARE(selection.count(), 1);
        // The relay puts the filter's id first: filter 1, sample 1, then the caller's 5 unchanged.
        // Selecting by list goes through the other signal, so this count stays at 1.
        QCOMPARE(selection.first(), (QList<QVariant>{1LL, 1LL, 5LL}));
        QCOMPARE(list.count(), 1);
        QCOMPARE(visible.count(), 1);
        QCOMPARE(visible.first().at(1).value<Ids>(), (Ids{0, 1}));
        // The name is kept as a property, so setName arrives as a change of "Value" on "Name". The
        // check uses contains because other property changes may be relayed too.
        QVERIFY(property.contains(QList<QVariant>{1LL, QString("Name"), QString("Value")}));
        QCOMPARE(data.count(), 1);
    }

    void goldenBlocks()
    {
        // No filters: the count alone.
        QCOMPARE(DataFilterManager()->saveToByteArray(), QByteArray(8, '\0'));

        CNamedSimulation* simulation = namedSimulation("Wing", 3);
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        auto* line = new CCoordinateLineDataFilter(3, simulation->getId(), item, true);
        auto* loose = new CProgrammableDataFilter(-1, true, DATAFILTER_TABULAR);
        const QByteArray bytes = DataFilterManager()->saveToByteArray();
        // The filters' own bytes are taken after the manager's save, so that they hold the same
        // saved indexes as the block. The second filter has no simulation and no item, and both
        // fields are null arrays.
        const QByteArray expected =
            block({entry(0, 3, "Wing", simulation->getItem(item, -1)->saveIdentification(),
                         line->saveIdentification(), line->saveToByteArray()),
                   entry(6, -1, QByteArray(), QByteArray(), loose->saveIdentification(), loose->saveToByteArray())});
        QCOMPARE(bytes, expected);
        // The saved index inside each entry is its position.
        QCOMPARE(line->getSavedIndex(), 0LL);
        QCOMPARE(loose->getSavedIndex(), 1LL);
        // Translates a position in the block back to a live id: index 1 is the second entry, the
        // loose filter.
        QCOMPARE(DataFilterManager()->getSavedDataFilter(1), loose->getId());
        QByteArray kindBytes = line->saveToByteArray();
        QByteArray base, pack;
        qint64 savedIndex = -1;
        QDataStream kindIn(&kindBytes, QIODevice::ReadOnly);
        // The saved index lies two levels down: the state starts with the base array, and that
        // array starts with the property pack followed by the index.
        kindIn >> base;
        QDataStream baseIn(&base, QIODevice::ReadOnly);
        baseIn >> pack >> savedIndex;
        QCOMPARE(savedIndex, 0LL);
        QVERIFY(DataFilterManager()->checkByteArray(bytes));
    }

    void emptyBlockRemovesEverything()
    {
        new CProgrammableDataFilter(-1, true);
        QByteArray empty(8, '\0');
        // Eight zero bytes are a valid block with count 0. The load succeeds and the registry ends
        // up as the block describes it, with no filters.
        QVERIFY(DataFilterManager()->loadFromByteArray(empty, {}, {}, 1.7));
        QVERIFY(ids().isEmpty());
    }

    void reloadInPlaceReusesFilters()
    {
        CNamedSimulation* simulation = namedSimulation("Wing", 3);
        auto* flux = new CFluxDataFilter(simulation->getId(), 3, true);
        auto* history = new CTimeHistoryDataFilter(simulation->getId(), qint64(3));
        flux->setName("Inlet");
        QByteArray bytes = DataFilterManager()->saveToByteArray();
        // Changed after the save, so the name can only be "Inlet" again if the load really wrote
        // the stored state into the filter.
        flux->setName("changed");
        QVERIFY(DataFilterManager()->loadFromByteArray(bytes, {3}, {3}, 1.7));
        // Compares pointers: the entries are matched to the live filters by identification, and
        // those objects keep their place and ids, so pointers held elsewhere stay valid.
        QCOMPARE(DataFilterManager()->getDataFilterList(), (QVector<CDataFilter*>{flux, history}));
        QCOMPARE(ids(), (Ids{1, 2}));
        QCOMPARE(flux->getName(), QString("Inlet"));
    }

    void loadTable_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<qint64>("savedView");
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<bool>("built");
        QTest::newRow("kind 0 on an item") << 0LL << 10LL << true << true;
        // The item field is empty here, and a kind 0 filter is not built without its item.
        QTest::newRow("kind 0 without item") << 0LL << 10LL << false << false;
        QTest::newRow("kind 1") << 1LL << 10LL << false << true;
        QTest::newRow("kind 2 never") << 2LL << 10LL << false << false;
        QTest::newRow("kind 3") << 3LL << 10LL << false << true;
        QTest::newRow("kind 4") << 4LL << 10LL << false << true;
        QTest::newRow("kind 5") << 5LL << 10LL << false << true;
        QTest::newRow("kind 6 never") << 6LL << 10LL << false << false;
        QTest::newRow("kind 7") << 7LL << 10LL << true << true;
        QTest::newRow("kind 8") << 8LL << 10LL << false << true;
        QTest::newRow("kind 9 unknown") << 9LL << 10LL << false << false;
        // The load gets {10, 11} as old views and {20} as new ones, paired by position. View 10
        // becomes 20, 11 has no partner at position 1, and 12 is not in the old list.
        QTest::newRow("view not in the old list") << 3LL << 12LL << false << false;
        QTest::newRow("view without a counterpart") << 3LL << 11LL << false << false;
    }
    void loadTable()
    {
        QFETCH(qint64, kind);
        QFETCH(qint64, savedView);
        QFETCH(bool, withItem);
        QFETCH(bool, built);
        // A fresh start: the document is open again in view 20, standing for view 10.
        CNamedSimulation* simulation = namedSimulation("Wing", 20);
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        const QByteArray itemBytes = withItem ? simulation->getItem(item, -1)->saveIdentification() : QByteArray();
        // The filter state written by a filter of the kind, with a chosen key.
        CProgrammableDataFilter source(-1, false, DataFilterType_e(kind));
        source.setName("restored");
        QByteArray state = source.saveToByteArray(); // the kinds' form: base state first
        // Append makes the stream start at the end of state; with WriteOnly alone it would start
        // at byte 0 and overwrite the base state.
        if (kind >= 3 && kind <= 5) {
            // The load filters' fields after it: no coordinates, no range
            // ids, no evaluated items.
            QDataStream out(&state, QIODevice::WriteOnly | QIODevice::Append);
            out << qint64(0) << QVector<qint64>() << QByteArray();
            // The distribution's requested segment ends.
            if (kind == 4)
                out << 0.0 << 999999.0 << 0.0 << 0.0 << 999999.0 << 0.0;
        }
        if (kind == 8) {
            // The time history's fields: no point, plot mode 0, no scalar.
            QDataStream out(&state, QIODevice::WriteOnly | QIODevice::Append);
            out << qint64(0) << qint64(0) << qint64(-1) << QByteArray() << qint64(0);
        }
        // The identification says 4242 while the state holds the key of source. The key check
        // below shows that the state decides.
        QByteArray bytes = block({entry(kind, savedView, "Wing", itemBytes, identification(kind, 4242), state)});
        new CProgrammableDataFilter(-1, true); // an unrelated filter, removed by the load

        // True is expected for the rows that build nothing as well: an entry that can't be used is
        // skipped and doesn't make the load fail.
        QVERIFY(DataFilterManager()->loadFromByteArray(bytes, {10, 11}, {20}, 1.7));
        const QVector<CDataFilter*> list = DataFilterManager()->getDataFilterList();
        QCOMPARE(list.size(), built ? 1 : 0);
        if (!built)
            return;
        CDataFilter* f = list.first();
        QCOMPARE(qint64(f->getDataFilterType()), kind);
        QCOMPARE(f->getViewId(), 20LL);
        QCOMPARE(f->getSimulationId(), simulation->getId());
        QCOMPARE(f->getIdentificationKey(), source.getIdentificationKey()); // the stored key
        QCOMPARE(f->getName(), QString("restored"));
        if (kind == 0 || kind == 7)
            QCOMPARE(f->getItemId(), withItem ? item : -1LL);
    }

    void failedFilterLoadRemovesIt()
    {
        CNamedSimulation* simulation = namedSimulation("Wing", 3);
        auto* flux = new CFluxDataFilter(simulation->getId(), 3, true);
        QPointer<CDataFilter> alive(flux);
        // The block is well formed and the entry names the live filter, but its state is
        // unreadable. The load as a whole succeeds and that filter is deleted, not kept half
        // loaded.
        QByteArray bytes = block({entry(3, 3, "Wing", QByteArray(), flux->saveIdentification(), "bad")});
        QVERIFY(DataFilterManager()->loadFromByteArray(bytes, {3}, {3}, 1.7));
        QVERIFY(!alive);
    }

    // A filter the block loaded and a later entry deleted may have its
    // memory taken at once by a new filter (here one a listener of the
    // deletion makes): the new filter is no filter of the block and goes.
    void filterMadeInADeletedFiltersPlaceGoes()
    {
        CNamedSimulation* simulation = namedSimulation("Wing", 3);
        auto* flux = new CFluxDataFilter(simulation->getId(), 3, true);
        auto* history = new CTimeHistoryDataFilter(simulation->getId(), qint64(3));
        const QByteArray fluxState = flux->saveToByteArray();
        const QByteArray historyState = history->saveToByteArray();
        const QByteArray fluxKey = flux->saveIdentification();
        // The first entry loads the flux filter, the second has the same key but an unreadable
        // state and so deletes it, and the third loads the history filter.
        QByteArray bytes = block({entry(3, 3, "Wing", QByteArray(), fluxKey, fluxState),
                                  entry(3, 3, "Wing", QByteArray(), fluxKey, "bad"),
                                  entry(8, 3, "Wing", QByteArray(), history->saveIdentification(), historyState)});
        QPointer<CDataFilter> replacement;
        bool made = false;
        const QMetaObject::Connection once = connect(
            DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted, this, [&](qint64) {
                // Deleting the replacement emits the signal again; without this flag the listener
                // would answer that with yet another filter.
                if (!made)
                    replacement = new CFluxDataFilter(simulation->getId(), 3, true);
                made = true;
            });
        QVERIFY(DataFilterManager()->loadFromByteArray(bytes, {3}, {3}, 1.7));
        // The lambda refers to local variables, and cleanup() deletes filters after they are gone,
        // so the connection has to end here.
        disconnect(once);
        QVERIFY(made);
        QVERIFY(!replacement);
        QCOMPARE(DataFilterManager()->getDataFilterList(), QVector<CDataFilter*>{history});
    }

    void corruptBlocksChangeNothing()
    {
        CNamedSimulation* simulation = namedSimulation("Wing", 3);
        new CFluxDataFilter(simulation->getId(), 3, true);
        new CTimeHistoryDataFilter(simulation->getId(), qint64(3));
        const QByteArray bytes = DataFilterManager()->saveToByteArray();
        const QByteArray state = bytes;
        QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
        // A QVERIFY that fails in here leaves only the lambda; the failure is recorded and the
        // loops below go on.
        auto refused = [&](const QByteArray& b) {
            QVERIFY(!CDataFilterManager::checkByteArray(b));
            // Must come before the load that warns. Qt Test also fails the test if the announced
            // message doesn't appear, so the warning is part of what is checked.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("corrupt"));
            QByteArray copy = b;
            QVERIFY(!DataFilterManager()->loadFromByteArray(copy, {3}, {3}, 1.7));
        };
        // Tries every proper prefix, from no bytes to one byte short. fromRawData doesn't copy, so
        // bytes must stay alive and unchanged during the loop.
        for (int n = 0; n < bytes.size(); ++n)
            refused(QByteArray::fromRawData(bytes.constData(), n));
        // The counts are -1, the largest qint64, and 3 where only two entries follow. The last
        // looks plausible and is caught only by running out of data.
        for (const QByteArray& count : {QByteArray::fromHex("ffffffffffffffff"), QByteArray::fromHex("7fffffffffffffff"),
                                        QByteArray::fromHex("0000000000000003")}) {
            QByteArray huge = bytes;
            huge.replace(0, 8, count);
            refused(huge);
        }
        QCOMPARE(deleted.count(), 0);
        QCOMPARE(ids(), (Ids{1, 2}));
        QCOMPARE(DataFilterManager()->saveToByteArray(), state);
    }
};

} // namespace tst_datafiltermanager

using tst_datafiltermanager::TestDataFilterManager;

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestDataFilterManager)
#include "tst_datafiltermanager.moc"
