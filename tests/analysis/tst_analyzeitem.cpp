// The analysis item base: display names, colours and filter counts of its
// data sources, reactions to deleted filters, the relay of sample signals to
// its two display widgets, mirroring, drags from the item panel and from a
// plain tree widget, and the text export compared with golden files.

#include "analysis/scatter2ditem.h"
#include "analysis/timehistoryitem.h"
#include "colormap/colormap.h"
#include "core/preferences.h"
#include "dialogs/iddragpayload.h"
#include "selectables/support/plainselectable.h"
#include "simulation/simulationmanager.h"
#include "support/analysisfixtures.h"
#include "views/checklist.h"

#include <QDataStream>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// A data source of the filter showing the ids.
CDataSource source(const CDataFilter* filter, const QVector<qint64>& ids)
{
    // Passing no filter gives the source the id 12345, so that it points at a filter the manager
    // doesn't hold. Tests use this for sources whose filter is gone.
    CDataSource s(-1, filter ? filter->getId() : 12345);
    // The ids go into list 0, which is the list the tests read back with getDataIdList(0).
    s.setDataIdList(ids, 0);
    return s;
}

// A drag of the item panel, written by the panel's payload writer.
QMimeData* panelDrag(qint64 viewId, qint64 simulationId, const QVector<qint64>& items,
                     const QVector<qint64>& selectables, qint64 tag = CIdDragPayload::kTagItemPanel)
{
    CIdDragPayload payload;
    payload.m_nSourceTag = tag;
    payload.m_nViewId = viewId;
    payload.m_nSimulationId = simulationId;
    payload.m_itemIdList = items;
    // One category entry per item keeps the two lists the same length, also for an empty item
    // list.
    payload.m_categoryList = QVector<qint64>(items.size(), 1);
    payload.m_selectableIdList = selectables;
    // The caller owns the returned object; the tests put it into a unique_ptr at once.
    return payload.toMimeData();
}

// Answers the next check list: accepts it, or rejects it.
void answerCheckList(bool accept)
{
    // The timer fires only when an event loop runs, and here that is the loop of the modal dialog.
    // So this must be called before the export that opens the dialog; afterwards would be too
    // late, because the export blocks until the dialog is answered.
    QTimer::singleShot(0, [accept] {
        // QVERIFY returns from the lambda alone: a failed check is recorded, but the calling test
        // goes on.
        auto* dialog = qobject_cast<CCheckList*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The button is found by its object name, so renaming it in the dialog breaks this lookup.
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"));
        QVERIFY(ok);
        // Accepting presses the real button and so runs whatever is connected to it, while
        // rejecting closes the dialog directly, as the Escape key does.
        if (accept)
            ok->click();
        else
            dialog->reject();
    });
}
} // namespace

// Items and filters live in the process-wide managers, so the tests create them with new or
// createItem and never delete them here. An object that a test expects to be deleted is looked up
// afterwards by an id noted beforehand.
class TestAnalyzeItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row too, so each row starts without items or filters
    // from the one before.
    void cleanup() { clearAnalysis(); }

    void displayNames_data()
    {
        // The kind is the AnalyzeItem_e value as an int, which spares registering the enum as a
        // meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("idNames");
        QTest::addColumn<int>("sources");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unnamed table without sources") << 0 << "" << QStringList() << 0 << "Table: No Data [0 Items]";
        // Two ids are read as abscissa and ordinate and so appear in reverse: ids X, P give "P vs
        // X". Any other number of ids is joined in the given order, as the next row shows for
        // three.
        QTest::newRow("chart with X then P") << 4 << "" << QStringList{"X", "P"} << 1 << "Plot: P vs X [1 Items]";
        QTest::newRow("three ids") << 4 << "" << QStringList{"A", "B", "C"} << 1 << "Plot: A, B, C [1 Items]";
        // The bracket counts sources, not ids: two sources showing the single id Q give "Q [2
        // Items]".
        QTest::newRow("one id") << 0 << "" << QStringList{"Q"} << 2 << "Table: Q [2 Items]";
        QTest::newRow("a name wins") << 4 << "Mine" << QStringList{"X", "P"} << 1 << "Mine";
        // This kind shows its own fixed title, so the id name X doesn't appear, but the source
        // count still does.
        QTest::newRow("flux kind name") << 1 << "" << QStringList{"X"} << 2 << "Table: Flux Integration [2 Items]";
    }
    void displayNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, idNames);
        QFETCH(int, sources);
        QFETCH(QString, expected);
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
        auto* filter = new CNamedDataFilter(QStringLiteral("F"));
        QVector<qint64> ids;
        // Ids start at 1, so the names {"X", "P"} become the map {1: X, 2: P} and the id list {1,
        // 2}.
        for (int i = 0; i < idNames.size(); ++i) {
            filter->m_names.insert(i + 1, idNames.at(i));
            ids.append(i + 1);
        }
        // All sources of a row share the filter and the ids, so their number changes only the
        // count in brackets.
        for (int i = 0; i < sources; ++i)
            item->addDataSource(source(filter, ids));
        item->setName(name);
        QCOMPARE(item->getDisplayName(), expected);
    }

    void deletedFilterNamesItsIdsWithADash()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        // The filter can't be found, so neither id has a name and each becomes a dash. The source
        // itself still counts, and two ids still take the "vs" form.
        item->addDataSource(source(nullptr, {1, 2}));
        QCOMPARE(item->getDisplayName(), QStringLiteral("Table: - vs - [1 Items]"));
    }

    void setNameSignalsOnlyChanges()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        // The spy listens to the manager, so the test also covers the relay from the item to the
        // manager.
        QSignalSpy names(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);
        item->setName(QStringLiteral("n"));
        item->setName(QStringLiteral("n"));
        QCOMPARE(names.count(), 1);
        // The name is kept as the property "Name"; the second argument is only the fallback for a
        // property that isn't set.
        QCOMPARE(item->getPropertyValueString(QStringLiteral("Name"), QString()), QStringLiteral("n"));
    }

    void tenthSourceTakesTheFirstColour()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        auto* filter = new CNamedDataFilter(QStringLiteral("F"));
        for (int i = 0; i < 10; ++i)
            item->addDataSource(source(filter, {1}));
        CColormap colormap;
        // The expected colours come from the colormap chosen in the preferences, so the test holds
        // no fixed colour values and follows a changed default.
        colormap.m_eName = ColormapName_e(Preferences()->m_nDefaultColormap);
        const QColor first = item->getDataSource(0).getPropertyValueColor(QStringLiteral("Color"), Qt::black);
        QCOMPARE(first, colormap.getColor(0));
        QCOMPARE(item->getDataSource(1).getPropertyValueColor(QStringLiteral("Color"), Qt::black),
                 colormap.getColor(1));
        // Index 9 is the tenth source and gets the colour of index 0 again.
        QCOMPARE(item->getDataSource(9).getPropertyValueColor(QStringLiteral("Color"), Qt::black), first);
        // Without this check, a colormap giving one colour for every index would pass the
        // comparisons above.
        QVERIFY(item->getDataSource(2).getPropertyValueColor(QStringLiteral("Color"), Qt::black) != first);
    }

    void sourcesCountTheirFilters()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        auto* g = new CNamedDataFilter(QStringLiteral("G"));
        // The id is noted now because the filter is deleted further down with its last counted
        // source, after which f must not be used.
        const qint64 fId = f->getId();
        item->addDataSource(source(f, {1}));
        item->addDataSource(source(f, {2}));
        QCOMPARE(f->m_nDataSourceCount, 2);
        // Re-binding a source leaves the counts alone.
        item->setDataSource(1, source(g, {1}));
        // After these two calls only source 0 uses f, yet its counter stays at 2 and that of g at
        // 0: just adding and removing sources move the counter.
        item->setDataSourceFilterId(0, f->getId());
        QCOMPARE(f->m_nDataSourceCount, 2);
        QCOMPARE(g->m_nDataSourceCount, 0);
        // The link lists are worked out from the sources as they stand, not from the counter. They
        // name one item and one source while the counter says 2.
        QCOMPARE(f->getLinkedItemIdList(ANALYZEITEM_NONE), QVector<qint64>{item->getId()});
        QCOMPARE(f->getLinkedDataSourceList().size(), 1);
        item->removeDataSource(7); // outside: nothing
        // This takes f from 2 to 1, and the source bound to g moves down from index 1 to index 0.
        item->removeDataSource(0);
        QCOMPARE(f->m_nDataSourceCount, 1);
        // The remaining source is bound to f again without raising the counter, so removing it
        // takes f from 1 to 0 and the manager drops the filter.
        item->setDataSource(0, source(f, {1}));
        item->removeDataSource(0);
        QVERIFY(!DataFilterManager()->getDataFilter(fId));
        QCOMPARE(item->getDataSourceCount(), 0);
    }

    void filterColourAndNameReachTheSources()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        item->addDataSource(source(f, {1}));
        // Here the filter is changed and its sources must follow; the second half of the test goes
        // the other way, from source to filter.
        f->setPropertyValue(QStringLiteral("Color"), QColor(Qt::red));
        f->setName(QStringLiteral("renamed"));
        QCOMPARE(item->getDataSource(0).getPropertyValueColor(QStringLiteral("Color"), Qt::black), QColor(Qt::red));
        QCOMPARE(item->getDataSource(0).getPropertyValueString(QStringLiteral("Name"), QString()),
                 QStringLiteral("renamed"));
        // A source's colour goes to a filter drawn in the views, not to others.
        f->m_b3D = true;
        item->getDataSourcePointer(0)->setPropertyValue(QStringLiteral("Color"), QColor(Qt::green));
        QCOMPARE(f->getPropertyValueColor(QStringLiteral("Color"), Qt::black), QColor(Qt::green));
        f->m_b3D = false;
        // The filter keeps the green of the step before. Blue stays with the source, since the
        // filter isn't drawn in 3D any more.
        item->getDataSourcePointer(0)->setPropertyValue(QStringLiteral("Color"), QColor(Qt::blue));
        QCOMPARE(f->getPropertyValueColor(QStringLiteral("Color"), Qt::black), QColor(Qt::green));
    }

    void deletedFilters_data()
    {
        // onDeleted and onOther are the numbers of sources on the filter that is removed and on
        // the one that stays. sourcesLeft is compared only where the item survives.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("onDeleted");
        QTest::addColumn<int>("onOther");
        QTest::addColumn<bool>("itemGoes");
        QTest::addColumn<int>("sourcesLeft");
        QTest::newRow("table: only the sources of the filter") << 0 << 2 << 1 << false << 1;
        // A time history goes as a whole when all its sources used the removed filter. One source
        // on another filter is enough to keep it, as the next row shows.
        QTest::newRow("time history on one filter goes whole") << 6 << 1 << 0 << true << 0;
        QTest::newRow("time history with two filters loses one source") << 6 << 1 << 1 << false << 1;
        // With no sources at all, nothing ties the item to the removed filter, so it must not
        // count as "all sources gone".
        QTest::newRow("empty time history stays") << 6 << 0 << 0 << false << 0;
    }
    void deletedFilters()
    {
        QFETCH(int, kind);
        QFETCH(int, onDeleted);
        QFETCH(int, onOther);
        QFETCH(bool, itemGoes);
        QFETCH(int, sourcesLeft);
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
        // The item may be deleted below, so the later lookups use its id instead of the pointer.
        const qint64 id = item->getId();
        auto* doomed = new CNamedDataFilter(QStringLiteral("D"));
        auto* other = new CNamedDataFilter(QStringLiteral("O"));
        // The surviving sources are added first. In the first row they take index 0 and the doomed
        // ones 1 and 2.
        for (int i = 0; i < onOther; ++i)
            item->addDataSource(source(other, {1, 2}));
        for (int i = 0; i < onDeleted; ++i)
            item->addDataSource(source(doomed, {1, 2}));
        // Created after the sources were added, so the spy sees only the changes caused by the
        // removal.
        QSignalSpy counts(item, &CAnalyzeItem::SignalItemDataSourceCountChanged);
        QSignalSpy deleted(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted);
        DataFilterManager()->removeDataFilter(doomed->getId());
        // The signal list is searched rather than counted, because a chart's work table goes with
        // it and is reported as well.
        QCOMPARE(deleted.contains(QVariantList{id}), itemGoes);
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItem(id) == nullptr, itemGoes);
        // The item pointer is valid only in this branch.
        if (!itemGoes) {
            QCOMPARE(item->getDataSourceCount(), sourcesLeft);
            // One signal comes per removed source: the first row removes two of three and expects
            // two signals with one source left.
            QCOMPARE(counts.count(), onDeleted);
        }
    }

    void sampleSignalsReachBothPlacesHighestSourceFirst()
    {
        auto* item = new CRecordingTable;
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        auto* g = new CNamedDataFilter(QStringLiteral("G"));
        // The filter f feeds sources 0 and 2, and g feeds source 1. Signals of f must therefore
        // reach 2 and 0 and leave 1 out.
        item->addDataSource(source(f, {1}));
        item->addDataSource(source(g, {1}));
        item->addDataSource(source(f, {1}));
        item->initializeWidget(1);
        // A second call for the same place must do nothing, so the log holds one entry. Entries
        // read "event source@place", with -1 where no source is meant.
        item->initializeWidget(1);
        QCOMPARE(item->m_log.filter(QStringLiteral("initialize")), QStringList{"initialize -1@1"});
        item->m_log.clear();
        f->setSamples(3, {{1, {1, 2, 3}}});
        // Setting the samples may log entries of its own; clearing again leaves just those of the
        // six calls that follow.
        item->m_log.clear();
        emit f->SignalSampleDataChanged(f->getId());
        emit f->SignalSampleCountChanged(f->getId(), 3);
        f->setSampleIsSelected(1, true, 77);
        f->setSampleIsSelected(QVector<qint64>{0, 2}, 77);
        emit f->SignalSampleVisibleChanged(f->getId(), qint64(0));
        f->setSubSampleFilter({-1}, false);
        // Six events, each for two sources at two places, make 24 entries. Within an event source
        // 2 comes before source 0, and place 0 before place 1. Place 0 is served although only
        // place 1 was initialised.
        const QStringList expected = {
            "data 2@0",      "data 2@1",      "data 0@0",      "data 0@1",     "count 2@0",    "count 2@1",
            "count 0@0",     "count 0@1",     "selection 2@0", "selection 2@1", "selection 0@0", "selection 0@1",
            "selected 2@0",  "selected 2@1",  "selected 0@0",  "selected 0@1",  "visible 2@0",  "visible 2@1",
            "visible 0@0",   "visible 0@1",   "visibles 2@0",  "visibles 2@1",  "visibles 0@0", "visibles 0@1"};
        QCOMPARE(item->m_log, expected);
        item->m_log.clear();
        item->removeDataSource(1);
        QCOMPARE(item->m_log, (QStringList{"remove 1@0", "remove 1@1"}));
    }

    void loadingRebuildsTheDisplays()
    {
        auto* item = new CRecordingTable;
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        item->addDataSource(source(f, {1}));
        item->addDataSource(source(f, {2}));
        // The block is taken while both sources exist, so loading it replaces two sources with two
        // equal ones.
        const QByteArray bytes = item->saveToByteArray();
        item->m_log.clear();
        QVERIFY(item->loadFromByteArray(bytes, 1.7));
        // Old sources are removed from the front: once the first is gone the second has become
        // index 0, hence "remove 0" twice. The loaded ones are then added in order.
        QCOMPARE(item->m_log, (QStringList{"remove 0@0", "remove 0@1", "remove 0@0", "remove 0@1", "add 0@0",
                                           "add 0@1", "add 1@0", "add 1@1"}));
        QCOMPARE(item->getDataSource(1).getDataIdList(0), QVector<qint64>{2});
        // Two links come from the adds above and two from the load; the sources removed by the
        // load don't lower the counter.
        QCOMPARE(f->m_nDataSourceCount, 4); // a load counts its links anew
        // Corrupt bytes change nothing.
        QVERIFY(!item->loadFromByteArray(bytes.left(bytes.size() - 3), 1.7));
        QCOMPARE(item->getDataSourceCount(), 2);
    }

    void syncingFromAMissingItemEmpties()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        item->addDataSource(source(f, {1}));
        item->addDataSource(source(f, {2}));
        // No item has the id 4711. The sources are then removed rather than left as they were.
        item->syncDataSourceFilters(4711);
        QCOMPARE(item->getDataSourceCount(), 0);
    }

    void workTableMirrorsItsChart()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // Creating the chart also created its work table. The id is kept to show at the end that
        // the table goes with the chart.
        const qint64 tableId = chart->getLinkedItemId();
        CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(tableId);
        QVERIFY(table);
        QCOMPARE(table->getLinkedItemId(), chart->getId());
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        chart->addDataSource(source(f, {1, 2}));
        QCOMPARE(table->getDataSourceCount(), 1);
        QCOMPARE(table->getDataSource(0).getDataIdList(0), (QVector<qint64>{1, 2}));
        // Swapping the ids makes the change visible in the table: {1, 2} before, {2, 1} once the
        // notification has been passed on.
        chart->getDataSourcePointer(0)->setDataIdList({2, 1}, 0);
        chart->notifyDataSourceDataIdChanged(0);
        QCOMPARE(table->getDataSource(0).getDataIdList(0), (QVector<qint64>{2, 1}));
        // A source lists the other item that mirrors it, not the chart it belongs to.
        QCOMPARE(chart->getDataSource(0).getLinkedItemIdList(ANALYZEITEM_NONE), QVector<qint64>{tableId});
        AnalyzeItemManager()->removeItem(chart->getId());
        QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(tableId));
    }

    void drags_data()
    {
        // "dragged" holds indexes into the four selectables made by the test, not ids; "listed" is
        // how many of them the item can take.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<qint64>>("dragged");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("listed");
        QTest::newRow("chart, two fitting selectables") << 4 << QVector<qint64>{0, 1} << true << 2;
        // One fitting selectable is enough to accept the drag, and the list leaves the other out.
        QTest::newRow("chart, one fitting of two") << 4 << QVector<qint64>{0, 2} << true << 1;
        QTest::newRow("table, none fitting") << 0 << QVector<qint64>{2, 3} << false << 0;
        QTest::newRow("nothing dragged") << 4 << QVector<qint64>{} << false << 0;
    }
    void drags()
    {
        QFETCH(int, kind);
        QFETCH(QVector<qint64>, dragged);
        QFETCH(bool, accepted);
        QFETCH(int, listed);
        // Two selectables offer a computational line, two a time history
        // (which the chart and the table do not take).
        std::vector<std::unique_ptr<CPlainSelectable>> selectables;
        QVector<qint64> ids;
        for (int i = 0; i < 4; ++i) {
            // The 5 and 6 come back as simulation and view id of the drags below.
            auto* s = new CPlainSelectable(1, 5, 6, -1);
            s->setAnalyzeDataFilterList(i < 2 ? QVector<qint64>{DATAFILTER_COORDINATE_LINE}
                                              : QVector<qint64>{DATAFILTER_TIME_HISTORY});
            ids.append(s->getId());
            selectables.emplace_back(s);
        }
        QVector<qint64> selectableIds;
        // Index to id: {0, 2} picks one selectable offering a line and one offering a time
        // history.
        for (qint64 i : dragged)
            selectableIds.append(ids.at(int(i)));
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
        std::unique_ptr<QMimeData> mime(panelDrag(6, 5, selectableIds, selectableIds));
        QCOMPARE(item->getDragSelectableIdList(mime.get()).size(), listed);
        QCOMPARE(item->dragEnterEvent(mime.get()), accepted);
        // A drag whose first list is empty is refused, whatever it carries.
        std::unique_ptr<QMimeData> empty(panelDrag(6, 5, {}, selectableIds));
        QVERIFY(!item->dragEnterEvent(empty.get()));
        // Analysis items dragged out of the data dock are no selectables.
        std::unique_ptr<QMimeData> items(
            panelDrag(6, 5, selectableIds, selectableIds, CIdDragPayload::kTagAnalysisData));
        QVERIFY(!item->dragEnterEvent(items.get()));
    }

    void foreignDragsAreRefused()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // A plain tree widget's payload: rows and columns with their roles.
        QTreeWidget tree;
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"row"}));
        std::unique_ptr<QMimeData> mime(tree.model()->mimeData({tree.model()->index(0, 0)}));
        // Makes sure the payload really has Qt's item model format, so that the refusal below
        // concerns that format and not an empty drag.
        QVERIFY(mime->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")));
        QVERIFY(item->getDragSelectableIdList(mime.get()).isEmpty());
        QVERIFY(!item->dragEnterEvent(mime.get()));
        QMimeData text;
        text.setText(QStringLiteral("1 2 3"));
        QVERIFY(!item->dragEnterEvent(&text));
        QVERIFY(!item->dragEnterEvent(nullptr));
    }

    void planeCutsSampleAlongTheMiddleExtent_data()
    {
        QTest::addColumn<QVector<double>>("extents");
        QTest::addColumn<int>("axis");
        // All rows agree with one rule: sort by falling extent, keep X, Y, Z order among equals
        // and take the second. (10, 2, 5) sorts to X, Z, Y and gives Z; (1, 1, 0) sorts to X, Y, Z
        // and gives Y.
        QTest::newRow("(10, 2, 5): Z") << QVector<double>{10, 2, 5} << 2;
        QTest::newRow("(1, 1, 0): Y") << QVector<double>{1, 1, 0} << 1;
        QTest::newRow("(1, 0, 1): Z") << QVector<double>{1, 0, 1} << 2;
        QTest::newRow("(0, 1, 1): Z") << QVector<double>{0, 1, 1} << 2;
        QTest::newRow("(2, 0, 0): Y") << QVector<double>{2, 0, 0} << 1;
        QTest::newRow("equal: Y") << QVector<double>{3, 3, 3} << 1;
    }
    void planeCutsSampleAlongTheMiddleExtent()
    {
        QFETCH(QVector<double>, extents);
        QFETCH(int, axis);
        QCOMPARE(CAnalyzeItem::middleExtentAxis(DVector3D(extents[0], extents[1], extents[2])), axis);
    }

    void exports_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<int>("blocks");
        QTest::newRow("one source") << "export_one.txt" << "n" << 1;
        QTest::newRow("two blocks, tab in a name, unnamed item") << "export_two.txt" << "" << 2;
    }
    void exports()
    {
        QFETCH(QString, golden);
        QFETCH(QString, itemName);
        QFETCH(int, blocks);
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        item->setName(itemName);
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        f->m_names = {{1, "X"}, {2, "P"}};
        // The values span large and tiny numbers, so the golden file also fixes how numbers are
        // written.
        f->setSamples(3, {{1, {0.5, 1, 1.5}}, {2, {101325, 999999, 1e-7}}});
        item->addDataSource(source(f, {1, 2}));
        if (blocks == 2) {
            // The "%2" in the name looks like a place marker of QString::arg, so it would be
            // replaced if names were filled in by chained calls; the export must show it as it is.
            auto* g = new CNamedDataFilter(QStringLiteral("G %2"));
            g->m_names = {{1, "Cp\tmean"}, {2, "R"}};
            g->setSamples(2, {{1, {-0.25, 3}}, {2, {7, 8}}});
            item->addDataSource(source(g, {1, 2}));
            // A source without filter is listed in the check list and left out.
            item->addDataSource(source(nullptr, {1}));
            // The answer is queued before the export starts. The row with one source queues none,
            // since a single source is exported without asking.
            answerCheckList(true);
        }
        const QString text = item->exportStringData();
        QTemporaryDir dir;
        QFile out(dir.filePath(QStringLiteral("export.txt")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        // Closing writes out the buffer, so diff reads the complete file.
        out.close();
        const QString reference = QStringLiteral(ORVEL_SOURCE_DIR "/tests/analysis/data/") + golden;
        QProcess diff;
        // Needs the diff program on the search path; if it can't be started, the wait below fails
        // the test. The reference comes first, so "<" marks golden lines and ">" exported ones.
        diff.start(QStringLiteral("diff"), {reference, out.fileName()});
        QVERIFY(diff.waitForFinished());
        QVERIFY2(diff.exitCode() == 0, diff.readAllStandardOutput().constData());
    }

    void exportsNothingWithoutSourcesOrWhenCancelled()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        // Nothing to export gives a null string without opening a check list, so no answer is
        // queued here.
        QVERIFY(item->exportStringData().isNull());
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        f->setSamples(1, {{1, {1}}});
        item->addDataSource(source(f, {1}));
        item->addDataSource(source(f, {1}));
        // Two sources bring up the check list, and rejecting it must give a null string too.
        answerCheckList(false);
        QVERIFY(item->exportStringData().isNull());
    }
};

// With Qt Widgets this creates a QApplication, which the dialogs and the tree widget need. The moc
// file is included because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestAnalyzeItem)
#include "tst_analyzeitem.moc"
