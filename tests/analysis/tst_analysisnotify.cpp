// The notification contract of the analysis model: the filter and item
// signals relayed once through their managers, the order of the deletion
// announcements, item selection, a sample selection reaching every item of
// its filter; the small per-kind answers of items and filters; and the
// item widget base (filter lookup, drags, drops, double clicks).

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemwidget.h"
#include "dialogs/iddragpayload.h"
#include "selectables/support/plainselectable.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/filters/solutiondatafilter.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "support/analysisfixtures.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Drives the managers, items, filters and the item widget through their public signals and calls
// and checks what comes out the other side. Signal spies on the two managers count what is
// relayed, recording tables log what reaches the display widgets, and guarded pointers show
// whether an object still exists when its deletion is told. The managers are shared by all the
// tests, so cleanup empties them after each one. These declarations let the data tables carry
// functions in their columns.
Q_DECLARE_METATYPE(std::function<void(CDataFilter*)>)
Q_DECLARE_METATYPE(std::function<void(CAnalyzeItem*)>)
Q_DECLARE_METATYPE(std::function<CDataFilter*()>)

namespace {
// The base answers of an item, without any kind's overrides.
class CPlainItem : public CAnalyzeItem
{
public:
    // Does nothing, so the answers the test reads come from CAnalyzeItem itself.
    void dataSourceCountChanged() override {}
};

// Builds a source that names no item yet (-1) and lists data id 1 alone. The selection test gives
// its filter samples under this same id.
CDataSource sourceOf(const CDataFilter* filter)
{
    CDataSource source(-1, filter->getId());
    source.setDataIdList({1}, 0);
    return source;
}
} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and fetches the columns by name, with the
// exact type they were added with.
class TestAnalysisNotify : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test and after each data row, also when a check failed and left
    // the function early, so the next one starts with empty managers.
    void cleanup() { clearAnalysis(); }

    void filterSignalsAreRelayedOnce_data()
    {
        using Emit = std::function<void(CDataFilter*)>;
        QTest::addColumn<Emit>("emitter");
        // The signal is kept as its signature text, which lets signals with different parameters
        // share one column and names one overload exactly.
        QTest::addColumn<QByteArray>("relay");
        // Only what follows the id: the filter exists no earlier than the test itself, which puts
        // its id in front.
        QTest::addColumn<QVariantList>("arguments");
        // Not in ascending order, so a relay that sorted the samples would be noticed.
        const QVector<qint64> samples{3, 1};
        QTest::newRow("sample count") << Emit([](CDataFilter* f) { emit f->SignalSampleCountChanged(f->getId(), 12); })
                                      << QByteArray(SIGNAL(SignalSampleCountChanged(qint64, qint64)))
                                      << QVariantList{12};
        QTest::newRow("one selection")
            << Emit([](CDataFilter* f) { emit f->SignalSampleSelectionChanged(f->getId(), 4, 7); })
            << QByteArray(SIGNAL(SignalSampleSelectionChanged(qint64, qint64, qint64))) << QVariantList{4, 7};
        QTest::newRow("selection list")
            << Emit([samples](CDataFilter* f) { emit f->SignalSampleSelected(f->getId(), samples, 7); })
            << QByteArray(SIGNAL(SignalSampleSelected(qint64, QVector<qint64>, qint64)))
            << QVariantList{QVariant::fromValue(samples), 7};
        // This signal has two overloads. The qint64 argument picks the one for a single sample
        // here, and the signature text picks the matching one of the manager.
        QTest::newRow("one visibility")
            << Emit([](CDataFilter* f) { emit f->SignalSampleVisibleChanged(f->getId(), qint64(2)); })
            << QByteArray(SIGNAL(SignalSampleVisibleChanged(qint64, qint64))) << QVariantList{2};
        QTest::newRow("visibility list")
            << Emit([samples](CDataFilter* f) { emit f->SignalSampleVisibleChanged(f->getId(), samples); })
            << QByteArray(SIGNAL(SignalSampleVisibleChanged(qint64, QVector<qint64>)))
            << QVariantList{QVariant::fromValue(samples)};
        QTest::newRow("data") << Emit([](CDataFilter* f) { emit f->SignalSampleDataChanged(f->getId()); })
                              << QByteArray(SIGNAL(SignalSampleDataChanged(qint64))) << QVariantList{};
        QTest::newRow("property")
            << Emit([](CDataFilter* f) {
                   emit f->SignalPropertyParameterChanged(f->getId(), QStringLiteral("Color"), QStringLiteral("Value"));
               })
            << QByteArray(SIGNAL(SignalPropertyParameterChanged(qint64, QString, QString)))
            << QVariantList{QStringLiteral("Color"), QStringLiteral("Value")};
    }

    // Emits each signal straight from the filter, without the change it normally stands for, so
    // that the relay alone is tested. The filter is then removed, to check the announcement of its
    // deletion, and the same signal is sent from a filter the manager does not know.
    void filterSignalsAreRelayedOnce()
    {
        QFETCH(std::function<void(CDataFilter*)>, emitter);
        QFETCH(QByteArray, relay);
        QFETCH(QVariantList, arguments);
        CNamedDataFilter* filter = new CNamedDataFilter(QStringLiteral("F"));
        // Were the signals connected again here, the spy would count 2 instead of 1.
        DataFilterManager()->addDataFilter(filter); // a second registration
        QSignalSpy spy(DataFilterManager(), relay.constData());
        QVERIFY(spy.isValid());
        emitter(filter);
        QCOMPARE(spy.count(), 1);
        QVariantList expected{filter->getId()};
        expected += arguments;
        QCOMPARE(spy.first().size(), expected.size());
        // The table holds plain ints where the signals carry qint64, so both sides are compared as
        // text: 12 matches 12 whatever the type.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(spy.first().at(i).toString(), expected.at(i).toString());
        // A list of samples has no text form and would pass the loop above as two empty strings,
        // so its contents are compared here.
        if (expected.size() > 1 && expected.at(1).canConvert<QVector<qint64>>())
            QCOMPARE(spy.first().at(1).value<QVector<qint64>>(), expected.at(1).value<QVector<qint64>>());

        // A removed filter reaches nothing; its deletion is told once, after it is gone.
        const qint64 id = filter->getId();
        // Turns null by itself when the filter is destroyed, which lets the handler below tell a
        // deleted filter from one that is merely unregistered.
        QPointer<CDataFilter> guard(filter);
        bool goneWhenTold = false;
        int told = 0;
        auto c = connect(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted, this, [&](qint64 which) {
            ++told;
            // True only if the id is the right one, the object is already destroyed and the
            // manager no longer finds it, all at the moment of the signal.
            goneWhenTold = which == id && guard.isNull() && !DataFilterManager()->getDataFilter(id);
        });
        // Removing another filter first shows one announcement for one deletion. It leaves
        // goneWhenTold false, because the id differs.
        auto* orphan = new CNamedDataFilter(QStringLiteral("G"));
        DataFilterManager()->removeDataFilter(orphan->getId());
        QCOMPARE(told, 1);
        told = 0;
        DataFilterManager()->removeDataFilter(id);
        disconnect(c);
        QCOMPARE(told, 1);
        QVERIFY(goneWhenTold);
        // A filter outside the manager is not relayed.
        spy.clear();
        CProgrammableDataFilter unregistered;
        emitter(&unregistered);
        QCOMPARE(spy.count(), 0);
    }

    // Items and their manager use partly different signal names, such as SignalItemActivated and
    // SignalAnalyzeItemActivated, so each row pairs the signal sent with the one expected.
    void itemSignalsAreRelayedOnce_data()
    {
        using Emit = std::function<void(CAnalyzeItem*)>;
        QTest::addColumn<Emit>("emitter");
        QTest::addColumn<QByteArray>("relay");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("source count") << Emit([](CAnalyzeItem* i) { emit i->SignalItemDataSourceCountChanged(i->getId()); })
                                      << QByteArray(SIGNAL(SignalAnalyzeItemDataSourceCountChanged(qint64)))
                                      << QVariantList{};
        QTest::newRow("source data ids")
            << Emit([](CAnalyzeItem* i) { emit i->SignalDataSourceDataIdChanged(i->getId(), 3); })
            << QByteArray(SIGNAL(SignalAnalyzeItemDataSourceDataIdChanged(qint64, qint64))) << QVariantList{3};
        QTest::newRow("activated") << Emit([](CAnalyzeItem* i) { emit i->SignalItemActivated(i->getId()); })
                                   << QByteArray(SIGNAL(SignalAnalyzeItemActivated(qint64))) << QVariantList{};
        QTest::newRow("item property")
            << Emit([](CAnalyzeItem* i) {
                   emit i->SignalItemPropertyParameterChanged(i->getId(), QStringLiteral("Title"), QStringLiteral("Value"));
               })
            << QByteArray(SIGNAL(SignalAnalyzeItemPropertyParameterChanged(qint64, QString, QString)))
            << QVariantList{QStringLiteral("Title"), QStringLiteral("Value")};
        QTest::newRow("source property")
            << Emit([](CAnalyzeItem* i) {
                   emit i->SignalDataSourcePropertyParameterChanged(i->getId(), 2, QStringLiteral("Color"),
                                                                     QStringLiteral("Value"));
               })
            << QByteArray(SIGNAL(SignalDataSourcePropertyParameterChanged(qint64, qint64, QString, QString)))
            << QVariantList{2, QStringLiteral("Color"), QStringLiteral("Value")};
    }

    // Follows the same plan as the filter test, but the end of an item differs: a filter is
    // destroyed before its deletion is told, an item only afterwards.
    void itemSignalsAreRelayedOnce()
    {
        QFETCH(std::function<void(CAnalyzeItem*)>, emitter);
        QFETCH(QByteArray, relay);
        QFETCH(QVariantList, arguments);
        auto* item = new CRecordingTable;
        // The table registered itself in its constructor; a second connection made here would show
        // as a count of 2.
        AnalyzeItemManager()->addItem(item, item->getId()); // a second registration
        QSignalSpy spy(AnalyzeItemManager(), relay.constData());
        QVERIFY(spy.isValid());
        emitter(item);
        QCOMPARE(spy.count(), 1);
        QVariantList expected{item->getId()};
        expected += arguments;
        // The lists can be compared whole, since QVariant compares an int and a qint64 by value
        // and no row carries a list of samples.
        QCOMPARE(spy.first(), expected);

        // Removed: still a valid object when its deletion is told, then
        // deleted from the event loop; nothing of it is relayed any more.
        const qint64 id = item->getId();
        QPointer<CAnalyzeItem> guard(item);
        bool aliveWhenTold = false;
        auto c = connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this,
                         [&](qint64 which) {
                             // The manager must have forgotten the item already while the object
                             // still exists, so a listener can still use a pointer it holds but
                             // cannot look the item up any more.
                             aliveWhenTold = which == id && !guard.isNull() && !AnalyzeItemManager()->getAnalyzeItem(id);
                         });
        AnalyzeItemManager()->removeItem(id);
        // The handler refers to local variables, so it is disconnected before the next check,
        // which leaves the function if it fails.
        disconnect(c);
        QVERIFY(aliveWhenTold);
        spy.clear();
        // The pointer may still be used here because the deletion is only posted; this has to stay
        // ahead of the sendPostedEvents call below.
        emitter(item);
        QCOMPARE(spy.count(), 0);
        // Carries out the posted deletion now; the guard then shows that the item was really
        // destroyed and not just dropped from the manager.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    // Sends the selections a, a, b, a. The repeated a is swallowed, which leaves a, b, a: three
    // signals with b in the middle.
    void itemSelectionIsToldOnChangeOnly()
    {
        CAnalyzeItem* a = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        CAnalyzeItem* b = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        QSignalSpy spy(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemSelected);
        emit a->SignalItemSelected(a->getId());
        emit a->SignalItemSelected(a->getId());
        emit b->SignalItemSelected(b->getId());
        emit a->SignalItemSelected(a->getId());
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(1).at(0).toLongLong(), b->getId());
    }

    // A selection made in item 7's display reaches every item that shows
    // the filter, with 7 passed through, and not an item of another filter.
    void sampleSelectionReachesEveryItemOfTheFilter()
    {
        auto* filter = new CNamedDataFilter(QStringLiteral("F"));
        // Three samples under data id 1, the id that sourceOf puts into each source.
        filter->setSamples(3, {{1, {1, 2, 3}}});
        auto* other = new CNamedDataFilter(QStringLiteral("G"));
        auto* first = new CRecordingTable;
        auto* second = new CRecordingTable;
        auto* third = new CRecordingTable;
        first->addDataSource(sourceOf(filter));
        // The second table shows the other filter first, so the filter under test is its source 1.
        // The index in its log must therefore be 1, while the first table logs 0.
        second->addDataSource(sourceOf(other));
        second->addDataSource(sourceOf(filter));
        third->addDataSource(sourceOf(other));
        // Whatever adding the sources logged is dropped, so the lists below hold the calls of the
        // selection alone.
        for (CRecordingTable* t : {first, second, third})
            t->m_log.clear();
        // The list form is used, so the widgets log \"selected\" and not \"selection\". Each table
        // gets one entry from each of its two widgets.
        filter->setSampleIsSelected(QVector<qint64>{0, 2}, 7);
        QCOMPARE(first->m_log, (QStringList{"selected 0@0", "selected 0@1"}));
        QCOMPARE(second->m_log, (QStringList{"selected 1@0", "selected 1@1"}));
        QVERIFY(third->m_log.isEmpty());
        // The recorded id starts at -100, so a 7 can only have come with the selection.
        for (CRecordingTable* t : {first, second})
            for (int place = 0; place < 2; ++place)
                QCOMPARE(static_cast<CRecordingWidget*>(t->getWidget(place))->m_lastSourceItemId, 7);
    }

    // One row for each kind of item, with the number of the kind as its key; -1 stands for the
    // base class. The answers for charts and for numbers only agree in every row. Time history is
    // the only kind here that hides the source table, and the work table the only one with a fixed
    // source count.
    void itemKindsAnswer_data()
    {
        QTest::addColumn<int>("kind");
        // The point serves as a pair of numbers and is compared as a whole with the item's range.
        QTest::addColumn<QPoint>("countRange");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("hidesTable");
        QTest::addColumn<bool>("chart");
        QTest::addColumn<bool>("fixedCount");
        QTest::addColumn<bool>("numbersOnly");
        const QStringList none;
        const QStringList xy{"X", "Y"};
        QTest::newRow("base") << -1 << QPoint(2, -1) << none << false << true << false << true;
        QTest::newRow("custom table") << 0 << QPoint(1, 50) << none << false << false << false << false;
        QTest::newRow("flux") << 1 << QPoint(1, 50) << none << false << false << false << false;
        QTest::newRow("force integration") << 2 << QPoint(1, 50) << none << false << false << false << false;
        QTest::newRow("force distribution table") << 3 << QPoint(1, 50) << none << false << false << false << false;
        QTest::newRow("scatter") << 4 << QPoint(2, 2) << xy << false << true << false << true;
        QTest::newRow("force distribution chart") << 5 << QPoint(2, 2) << xy << false << true << false << true;
        QTest::newRow("time history") << 6 << QPoint(2, 2) << QStringList{"Time", "Value"} << true << true << false
                                      << true;
        QTest::newRow("work table") << 7 << QPoint(1, 50) << none << false << false << true << false;
    }

    void itemKindsAnswer()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, countRange);
        QFETCH(QStringList, names);
        QFETCH(bool, hidesTable);
        QFETCH(bool, chart);
        QFETCH(bool, fixedCount);
        QFETCH(bool, numbersOnly);
        // Owns the base item, which is deleted when the function ends. Items made by createItem
        // are left to the manager, which cleanup empties.
        std::unique_ptr<CPlainItem> plain;
        CAnalyzeItem* item = nullptr;
        if (kind < 0) {
            plain = std::make_unique<CPlainItem>();
            item = plain.get();
        } else if (kind == ANALYZEITEM_WORK_TABLE) {
            item = AnalyzeItemManager()->getAnalyzeItem(
                AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D)->getLinkedItemId());
        } else {
            item = AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
        }
        QVERIFY(item);
        QCOMPARE(item->getDataCountRange(), countRange);
        QCOMPARE(item->getDataNameList(), names);
        QCOMPARE(item->hidesDataSourceTable(), hidesTable);
        QCOMPARE(item->isChartItem(), chart);
        QCOMPARE(item->hasFixedDataSourceCount(), fixedCount);
        QCOMPARE(item->isNumberDataOnly(), numbersOnly);
        // These two answers are the same for every kind, so they have no column in the table.
        QCOMPARE(item->getDataGroupCount(), 1);
        QVERIFY(item->getDataGroupNameList().isEmpty());
    }

    void filterKindsAnswer_data()
    {
        using Make = std::function<CDataFilter*()>;
        // The column holds a function that builds the filter, so each filter comes into being
        // while its own row runs and not while the table is filled.
        QTest::addColumn<Make>("make");
        QTest::addColumn<bool>("threeD");
        // Computational line, for example, expects the subject to be a number but the filter type
        // not, while flux expects neither to be one.
        QTest::addColumn<QVector<bool>>("numbers"); // for -16 (Subject), 999999, -5 (X), 3
        QTest::newRow("computational line")
            << Make([] { return new CCoordinateLineDataFilter(-1, -1, -1, false); }) << true
            << QVector<bool>{true, false, true, true};
        QTest::newRow("plane intersection")
            << Make([] { return new CPlaneIntersectDataFilter(-1, -1, {}, false); }) << true
            << QVector<bool>{false, false, true, true};
        QTest::newRow("flux") << Make([] { return new CFluxDataFilter(-1, -1, false); }) << false
                              << QVector<bool>{false, false, true, true};
        QTest::newRow("force distribution") << Make([] { return new CForceDistributionDataFilter(-1, -1, false); })
                                            << true << QVector<bool>{false, false, true, true};
        QTest::newRow("force integration") << Make([] { return new CForceIntegrationDataFilter(-1, -1, false); })
                                           << false << QVector<bool>{false, false, true, true};
        QTest::newRow("solution points") << Make([] { return new CSolutionDataFilter(-1, -1, -1, false); }) << true
                                         << QVector<bool>{true, true, true, true};
        QTest::newRow("time history") << Make([] { return new CTimeHistoryDataFilter(-1, qint64(-1)); }) << true
                                      << QVector<bool>{true, true, true, true};
    }

    // Builds one filter of each kind without samples, so the answers checked here are those of the
    // kind and not of any data.
    void filterKindsAnswer()
    {
        QFETCH(std::function<CDataFilter*()>, make);
        QFETCH(bool, threeD);
        QFETCH(QVector<bool>, numbers);
        std::unique_ptr<CDataFilter> filter(make());
        QCOMPARE(filter->has3DDisplay(), threeD);
        // The order must match that of the flags in the table, since the two lists are read side
        // by side.
        const QVector<qint64> ids{DataId::Subject, DataId::FilterType, DataId::X, 3};
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(filter->isDataIdNumber(ids.at(i)), numbers.at(i));
        QCOMPARE(filter->getDataGroupCount(), 1);
        QCOMPARE(filter->getStoredId(-1), 0);
        QCOMPARE(filter->getStoredId(0), 0);
        // If the manager knows the filter, letting the smart pointer delete it too would destroy
        // it twice, here and in cleanup.
        if (DataFilterManager()->getDataFilter(filter->getId()) == filter.get())
            filter.release(); // the time history registers itself: the manager deletes it
    }

    // Colour and visibility of a source reach its filter only when the
    // filter draws in 3D.
    void sourceColourReachesOnlyA3DFilter_data()
    {
        QTest::addColumn<bool>("threeD");
        QTest::newRow("3D display") << true;
        QTest::newRow("no 3D display") << false;
    }

    // Changes the colour and visibility of a source and reads both back from the filter. Both rows
    // use the same steps; only the filter's 3D flag differs.
    void sourceColourReachesOnlyA3DFilter()
    {
        QFETCH(bool, threeD);
        auto* filter = new CNamedDataFilter(QStringLiteral("F"));
        filter->m_b3D = threeD;
        // Known starting values that differ from those set on the source below, so a value that
        // was passed on can be told from one left alone.
        filter->setPropertyValue(QStringLiteral("Color"), QStringLiteral("#000000"));
        filter->setPropertyValue(QStringLiteral("IsVisible"), true);
        auto* table = new CRecordingTable;
        table->addDataSource(sourceOf(filter));
        QSignalSpy relayed(AnalyzeItemManager(), &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged);
        table->getDataSourcePointer(0)->setPropertyValue(QStringLiteral("Color"), QColor(10, 200, 30));
        table->getDataSourcePointer(0)->setPropertyValue(QStringLiteral("IsVisible"), false);
        // Compares the outcome of a comparison with the flag: the filter must have the new colour
        // in the 3D row and must not have it in the other.
        QCOMPARE(filter->getPropertyValueColor(QStringLiteral("Color"), Qt::black) == QColor(10, 200, 30), threeD);
        // The source is hidden, so a 3D filter now answers false and any other still has its
        // starting value true.
        QCOMPARE(filter->getPropertyValueBool(QStringLiteral("IsVisible"), true), !threeD);
        // Only a lower bound, one signal for each of the two changes; the item's own signals are
        // expected in both rows, whatever the filter does.
        QVERIFY(relayed.count() >= 2);
        // The second argument is the index of the source within its item.
        QCOMPARE(relayed.last().at(1).toLongLong(), 0);
    }

    // Asks the widget for a filter by source index before there is a source, with one source,
    // outside the valid indexes, after the filter is removed, and finally from a widget whose item
    // id is -1. Every case but the valid index must give null.
    void widgetFindsFiltersOfItsItemOnly()
    {
        auto* table = new CRecordingTable;
        auto* widget = static_cast<CAnalyzeItemWidget*>(table->getWidget(0));
        QVERIFY(!widget->getDataFilter(0));
        auto* filter = new CNamedDataFilter(QStringLiteral("F"));
        table->addDataSource(sourceOf(filter));
        QCOMPARE(widget->getDataFilter(0), filter);
        // With a single source only index 0 is valid, so -1 and 1 are the nearest indexes on
        // either side.
        QVERIFY(!widget->getDataFilter(-1));
        QVERIFY(!widget->getDataFilter(1));
        DataFilterManager()->removeDataFilter(filter->getId());
        QVERIFY(!widget->getDataFilter(0));
        // Borrows the table's log but not its id, so the source that the table may hold must not
        // be found through it.
        CRecordingWidget orphan(-1, 0, &table->m_log);
        QVERIFY(!orphan.getDataFilter(0));
    }

    void widgetDragsDropsAndDoubleClicks_data()
    {
        // Both actions are tried because a widget that always answered with a copy would pass the
        // first row and fail the second.
        QTest::addColumn<int>("proposed");
        QTest::newRow("copy") << int(Qt::CopyAction);
        QTest::newRow("move") << int(Qt::MoveAction);
    }

    // Sends real events to one widget, first while its chart exists and then after the chart is
    // removed. The payload stays the same throughout, so a different answer at the end comes from
    // the missing item.
    void widgetDragsDropsAndDoubleClicks()
    {
        QFETCH(int, proposed);
        auto* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // Only lends its log, which the widget needs to write to; the widget itself belongs to the
        // chart.
        CRecordingTable* holder = new CRecordingTable;
        CRecordingWidget widget(chart->getId(), 0, &holder->m_log);
        CPlainSelectable selectable(1, 5, 6, -1);
        selectable.setAnalyzeDataFilterList({DATAFILTER_SOLUTION});
        CIdDragPayload payload;
        // The view, simulation and category numbers repeat those given to the selectable above, so
        // that the payload describes that very object.
        payload.m_nViewId = 6;
        payload.m_nSimulationId = 5;
        payload.m_itemIdList = {selectable.getItemId()};
        payload.m_categoryList = {1};
        payload.m_selectableIdList = {selectable.getId()};
        std::unique_ptr<QMimeData> mime(payload.toMimeData());
        const auto action = Qt::DropAction(proposed);

        // The only allowed action is the proposed one; it is kept, not forced.
        QDragEnterEvent proposedEnter(QPoint(5, 5), action, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // Marked as ignored first, so an accepted event afterwards shows that the widget accepted
        // it.
        proposedEnter.ignore();
        QApplication::sendEvent(&widget, &proposedEnter);
        QVERIFY(proposedEnter.isAccepted());
        QCOMPARE(proposedEnter.dropAction(), action);

        // Supplies drag data as Qt's own item views make it, without the payload the widget looks
        // for. The model hands the data object to its caller, hence the smart pointer.
        QTreeWidget foreignTree;
        new QTreeWidgetItem(&foreignTree, {QStringLiteral("row")});
        std::unique_ptr<QMimeData> foreign(foreignTree.model()->mimeData({foreignTree.model()->index(0, 0)}));
        QDragEnterEvent foreignEnter(QPoint(5, 5), action, foreign.get(), Qt::LeftButton, Qt::NoModifier);
        foreignEnter.ignore();
        QApplication::sendEvent(&widget, &foreignEnter);
        QVERIFY(!foreignEnter.isAccepted());

        // A double click activates the item exactly once.
        QSignalSpy activated(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemActivated);
        QTest::mouseDClick(&widget, Qt::LeftButton);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().at(0).toLongLong(), chart->getId());

        // Once the item is gone drags are refused and drops ignored.
        AnalyzeItemManager()->removeItem(chart->getId());
        // The same data as in the accepted drag above.
        QDragEnterEvent late(QPoint(5, 5), action, mime.get(), Qt::LeftButton, Qt::NoModifier);
        late.ignore();
        QApplication::sendEvent(&widget, &late);
        QVERIFY(!late.isAccepted());
        QDropEvent drop(QPointF(5, 5), action, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // The other way round from the drags: accepted first, so that an ignored event afterwards
        // shows the widget turned it down.
        drop.accept();
        QApplication::sendEvent(&widget, &drop);
        QVERIFY(!drop.isAccepted());
        QTest::mouseDClick(&widget, Qt::LeftButton);
        // Still 1 from the double click made while the chart existed.
        QCOMPARE(activated.count(), 1);
    }
};

// Supplies the main function with the application object that the widgets and the event loop need.
// The moc output is included below because the test class is defined in this source and not in a
// header.
QTEST_MAIN(TestAnalysisNotify)
#include "tst_analysisnotify.moc"
