// The custom table item: its properties, how the number and names of its
// columns follow the data sources, user-given column names, the two buttons
// of a data source ("Select Data" through the real dialog, "Unify Data") and
// its one-entry menu.

#include "analysis/datasourcedialog.h"
#include "analysis/tableitemwidget.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/tablewidget.h"
#include "support/analysisfixtures.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace tst_tableitem {

namespace {
// An id that letterFilter never assigns, since its ids run from 1 to count and no test asks for
// more than 55. A position holding it has no name to take from the filter.
const qint64 kUnset = 999999;

// A filter with the ids 1..count named "A", "B", ... and one sample.
CNamedDataFilter* letterFilter(int count = 4, DataFilterType_e type = DATAFILTER_COORDINATE_LINE,
                               qint64 simulationId = -1)
{
    auto* filter = new CNamedDataFilter(QStringLiteral("F"), type, simulationId);
    QMap<qint64, QVector<double>> values;
    for (int i = 1; i <= count; ++i) {
        // Id 1 gives "A" and id 26 gives "Z". Past the alphabet the name carries the number, so id
        // 52 is "N52".
        filter->m_names.insert(i, i <= 26 ? QString(QChar('A' + i - 1)) : QStringLiteral("N%1").arg(i));
        // Each id holds its own number as its single value.
        values.insert(i, {double(i)});
    }
    filter->setSamples(1, values);
    return filter;
}

// The source refers to its filter by id, so the filter has to exist first. The ids go into list 0,
// the same list the tests read back with getDataIdList(0).
CDataSource source(const CDataFilter* filter, const QVector<qint64>& ids)
{
    CDataSource s(-1, filter->getId());
    s.setDataIdList(ids, 0);
    return s;
}

// Creation goes through the global manager, which can then look the item up by id, as
// deleteFromTheMenu does. The cast yields null for an item of another class.
CTableItem* newTable()
{
    return qobject_cast<CTableItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE));
}

// Per column property: "+value" when visible, "-value" when hidden.
QStringList columnProperties(const CDataPropertyPack& pack, int count)
{
    // Sign and value form one string, so "+" alone means a visible column property without a name
    // and "-" alone a hidden, empty one.
    QStringList list;
    for (int i = 0; i < count; ++i) {
        const CDataProperty& p = pack.getDataProperty(QStringLiteral("Column%1").arg(i));
        list.append((p.getIsVisible() ? QStringLiteral("+") : QStringLiteral("-")) +
                    pack.getPropertyValueString(QStringLiteral("Column%1").arg(i), QString()));
    }
    return list;
}

// Asks the item itself, so the result shows the resolved names whether or not a widget exists.
QStringList columnNames(const CTableItem* item)
{
    QStringList names;
    for (qint64 c = 0; c < item->getColumnCount(); ++c)
        names.append(item->getColumnName(c));
    return names;
}

// Includes the leading column, whose header is a single space, so a filled table gives one entry
// more than columnNames(). Every column must have a header item, because the text is read through
// its pointer.
QStringList headers(const CTableItemWidget* widget)
{
    QStringList list;
    for (int c = 0; c < widget->table()->columnCount(); ++c)
        list.append(widget->table()->horizontalHeaderItem(c)->text());
    return list;
}

// Fetches the widget of the given place and then has the item initialize it. Tests keep the
// returned pointer and check that the same table follows later changes to the item.
CTableItemWidget* shownWidget(CTableItem* item, qint64 place = 1)
{
    auto* widget = qobject_cast<CTableItemWidget*>(item->getWidget(place));
    item->initializeWidget(place);
    return widget;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the rows for its
// namesake, which then runs once per row and builds its own item each time.
class TestTableItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even a failed one. The tests
    // share the global manager and delete nothing themselves, so the reset between them belongs
    // here.
    void cleanup() { clearAnalysis(); }

    void newTableHasHiddenColumnPropertiesAndNoColumns()
    {
        CTableItem* item = newTable();
        QCOMPARE(item->getColumnCount(), qint64(0));
        QCOMPARE(columnProperties(*item, 50), [] { QStringList l; for (int i = 0; i < 50; ++i) l.append(QStringLiteral("-")); return l; }());
        // The check above covers only Column0 to Column49; counting the keys by prefix also rules
        // out a 51st.
        int columnKeys = 0;
        for (const CDataProperty& p : item->getDataPropertyList())
            columnKeys += p.getName().startsWith(QLatin1String("Column")) ? 1 : 0;
        QCOMPARE(columnKeys, 50);
        // Keys count from 0 while the text shown to the user counts from 1.
        QCOMPARE(item->getDataProperty(QStringLiteral("Column0")).getText(), QStringLiteral("Column 1"));
        const QStringList keys = {"BackgroundColor", "ForegroundColor", "Format", "Digits",
                                  "AutoScrollToSelection"};
        // Paired with keys by index, so both lists must keep the same order.
        const QStringList values = {"#ffffff", "#000000", "0", "5", "1"};
        // The fallback "?" equals none of the expected values, so a property that resolves to it
        // fails the comparison.
        for (int k = 0; k < keys.size(); ++k)
            QCOMPARE(item->getPropertyValueString(keys.at(k), QStringLiteral("?")), values.at(k));
        QCOMPARE(item->getPropertyParameterFont(QStringLiteral("Font"), QStringLiteral("Value"), QFont()), QFont());
        QCOMPARE(item->getDataCountRange(), QPoint(1, 50));
        QVERIFY(!item->isChartItem());
        QVERIFY(!item->isNumberDataOnly());
        CTableItemWidget* widget = shownWidget(item);
        // Without columns the table drops its leading column too, so the count is 0 and not 1.
        QCOMPARE(widget->table()->columnCount(), 0);
    }

    void columnsFollowTheSources_data()
    {
        QTest::addColumn<QVector<QVector<qint64>>>("sources");
        QTest::addColumn<QStringList>("names");
        // The first five column properties in the pack of source 0, written as columnProperties()
        // gives them.
        QTest::addColumn<QStringList>("firstSource");
        // Position 1 has no name in the filter, so the item falls back to "Column 2", numbered
        // from 1. The source's own property stays visible but empty.
        QTest::newRow("unset position") << QVector<QVector<qint64>>{{1, kUnset, 2}}
                                        << QStringList{"A", "Column 2", "B"}
                                        << QStringList{"+A", "+", "+B", "-", "-"};
        // The longer list sets four columns. Source 0 names the first two and source 1 supplies
        // "C" and "D" from ids 3 and 4. Source 0 still shows properties for those two positions,
        // empty, because visibility follows the item's column count and not its own two ids.
        QTest::newRow("2 and 4 ids") << QVector<QVector<qint64>>{{1, 2}, {1, 2, 3, 4}}
                                     << QStringList{"A", "B", "C", "D"}
                                     << QStringList{"+A", "+B", "+", "+", "-"};
        // For column 0 the first source has no name, so id 3 of the second gives "C". Column 1
        // takes "B" from the first source, as the second has no id there.
        QTest::newRow("second names what the first leaves unset")
            << QVector<QVector<qint64>>{{kUnset, 2}, {3}} << QStringList{"C", "B"}
            << QStringList{"+", "+B", "-", "-", "-"};
    }

    void columnsFollowTheSources()
    {
        QFETCH(QVector<QVector<qint64>>, sources);
        QFETCH(QStringList, names);
        QFETCH(QStringList, firstSource);
        CTableItem* item = newTable();
        // Taken before any source is added, so the header check below proves that an existing
        // table is updated.
        CTableItemWidget* widget = shownWidget(item);
        CNamedDataFilter* filter = letterFilter();
        for (const QVector<qint64>& ids : sources)
            item->addDataSource(source(filter, ids));
        QCOMPARE(columnNames(item), names);
        QCOMPARE(columnProperties(*item->getDataSourcePack(0), 5), firstSource);
        // The item's own properties become visible for the used columns but stay empty. Names
        // derived from ids are not written there, which leaves the value free for a name typed by
        // the user.
        QStringList itemColumns;
        for (int i = 0; i < 5; ++i)
            itemColumns.append(i < names.size() ? QStringLiteral("+") : QStringLiteral("-"));
        QCOMPARE(columnProperties(*item, 5), itemColumns);
        QCOMPARE(headers(widget), QStringList{" "} + names);

        // Removing the longer source shrinks the columns again.
        item->removeDataSource(item->getDataSourceCount() - 1);
        // With one source nothing remains, so no source may be read and the table must have 0
        // columns. In the two-source rows source 0 remains with 2 ids, giving 2 item columns and 3
        // table columns.
        const qint64 left = item->getDataSourceCount() ? item->getDataSource(0).getDataIdList(0).size() : 0;
        QCOMPARE(item->getColumnCount(), left);
        QCOMPARE(widget->table()->columnCount(), left ? int(left + 1) : 0);
    }

    void moreIdsThanNamePropertiesStillGiveColumns()
    {
        CTableItem* item = newTable();
        CNamedDataFilter* filter = letterFilter(52);
        QVector<qint64> ids;
        for (qint64 i = 1; i <= 52; ++i)
            ids.append(i);
        item->addDataSource(source(filter, ids));
        QCOMPARE(item->getColumnCount(), qint64(52));
        // Index 51 lies beyond the last name property, Column49, so the name can come only from id
        // 52.
        QCOMPARE(item->getColumnName(51), QStringLiteral("N52"));
        QCOMPARE(shownWidget(item)->table()->columnCount(), 53);
    }

    void typedNameOverridesTheIdNameUntilCleared()
    {
        CTableItem* item = newTable();
        CTableItemWidget* widget = shownWidget(item);
        item->addDataSource(source(letterFilter(), {1, 2}));
        // Set on the item and not on a source, so it takes precedence over the name "A" that the
        // source gives.
        item->setPropertyValue(QStringLiteral("Column0"), QStringLiteral("Lift"));
        QCOMPARE(item->getColumnName(0), QStringLiteral("Lift"));
        QCOMPARE(headers(widget), (QStringList{" ", "Lift", "B"}));
        // An empty value counts as no typed name, so the name of id 1 returns without a separate
        // reset.
        item->setPropertyValue(QStringLiteral("Column0"), QString());
        QCOMPARE(item->getColumnName(0), QStringLiteral("A"));
        QCOMPARE(headers(widget), (QStringList{" ", "A", "B"}));
    }

    void selectDataCancelledOrAcceptedUnchanged()
    {
        CTableItem* item = newTable();
        item->addDataSource(source(letterFilter(), {1, 2}));
        // Both spies start after the source is added, so they count only what the dialog causes.
        QSignalSpy names(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);
        QSignalSpy parameters(item, &CAnalyzeItem::SignalDataSourcePropertyParameterChanged);

        // The answer has to be in place before the call that opens the dialog, because that call
        // does not return until the dialog closes.
        CModalAnswer cancel([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        // Without this check the unchanged ids below would also pass if no dialog had appeared.
        QVERIFY(cancel.m_answered);
        QCOMPARE(names.count(), 0);
        QCOMPARE(parameters.count(), 0);
        QCOMPARE(item->getDataSource(0).getDataIdList(0), (QVector<qint64>{1, 2}));

        QString title;
        CModalAnswer same([&title](QWidget* w) {
            title = w->windowTitle();
            // The button is found by its object name, so renaming it in the dialog breaks this
            // lookup.
            w->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        });
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        QVERIFY(same.m_answered);
        QVERIFY(title.startsWith(QStringLiteral("Select data coordinates")));
        QCOMPARE(item->getDataSource(0).getDataIdList(0), (QVector<qint64>{1, 2}));
        // The spy was never cleared, so this covers both runs: accepting the same ids does not
        // count as a name change.
        QCOMPARE(names.count(), 0);
    }

    // The dialog of a table offers every id of the filter, text-valued ones
    // too, and takes up to 50 of them.
    void selectDataOffersOneToFiftyIdsTextsIncluded()
    {
        CTableItem* item = newTable();
        CTableItemWidget* widget = shownWidget(item);
        // More ids than the limit of 50, so that the selection can run into it.
        CNamedDataFilter* filter = letterFilter(55);
        item->addDataSource(source(filter, {1}));
        QSignalSpy names(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);
        int rows = 0;
        QStringList texts;
        // The lambda fills rows and texts by reference while the dialog is open; they are compared
        // after the call has returned.
        CModalAnswer all([&](QWidget* w) {
            auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("m_pDataTree"));
            rows = tree->topLevelItemCount();
            for (int r = 0; r < rows; ++r) {
                QTreeWidgetItem* row = tree->topLevelItem(r);
                texts.append(row->text(0));
                if (row->checkState(0) != Qt::Checked)
                    row->setCheckState(0, Qt::Checked);
            }
            w->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        });
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        QVERIFY(all.m_answered);
        // 55 numeric ids and the filter's text-valued kind id.
        QVERIFY(!filter->isDataIdNumber(DataId::FilterType));
        QCOMPARE(rows, 56);
        // Joining the rows makes this a substring search, so a row may show more than the bare
        // name.
        QVERIFY(texts.join('|').contains(filter->getDataIdName(DataId::FilterType)));
        // All 56 rows were asked for, yet only 50 ids reach the source.
        QCOMPARE(item->getDataSource(0).getDataIdList(0).size(), 50);
        QCOMPARE(item->getColumnCount(), qint64(50));
        QCOMPARE(widget->table()->columnCount(), 51);
        // The whole selection is reported as one change, not one per ticked row.
        QCOMPARE(names.count(), 1);
    }

    void unifyDataSkipsOtherKindsAndSimulations()
    {
        CTableItem* item = newTable();
        CNamedDataFilter* reference = letterFilter(4, DATAFILTER_COORDINATE_LINE, 7);
        CNamedDataFilter* sameKind = letterFilter(4, DATAFILTER_COORDINATE_LINE, 7);
        CNamedDataFilter* otherKind = letterFilter(4, DATAFILTER_TABULAR, 7);
        CNamedDataFilter* otherSimulation = letterFilter(4, DATAFILTER_COORDINATE_LINE, 8);
        // Sources 0 and 1 agree in filter type and in simulation id 7. Source 2 differs only in
        // type and source 3 only in simulation id, so each condition is tested alone.
        item->addDataSource(source(sameKind, {3, 4, 1}));
        item->addDataSource(source(reference, {2}));
        item->addDataSource(source(otherKind, {3, 4}));
        item->addDataSource(source(otherSimulation, {3, 4}));
        const QString before = item->getDisplayName();
        QSignalSpy names(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);
        // Index 1 is the source whose ids are handed to the others, so source 0 goes from {3, 4,
        // 1} to {2}.
        item->modifyDataSourceProperty(1, QStringLiteral("UnifyData"));
        QCOMPARE(item->getDataSource(0).getDataIdList(0), QVector<qint64>{2});
        QCOMPARE(item->getDataSource(2).getDataIdList(0), (QVector<qint64>{3, 4}));
        QCOMPARE(item->getDataSource(3).getDataIdList(0), (QVector<qint64>{3, 4}));
        // Source 0 now has one id, but the skipped sources still have two. The item therefore
        // keeps two columns, and the second property of source 0 is visible and empty.
        QCOMPARE(columnProperties(*item->getDataSourcePack(0), 3), (QStringList{"+B", "+", "-"}));
        QVERIFY(item->getDisplayName() != before);
        // Once after the changed source and once at the end.
        QCOMPARE(names.count(), 2);
    }

    // The load tables show all of their filter's ids and list no editor
    // that would choose or name columns; their other properties stay.
    void loadTablesHideTheirColumnEditors_data()
    {
        // Stored as int and cast back to the enum when the test reads it.
        QTest::addColumn<int>("kind");
        QTest::newRow("flux") << int(ANALYZEITEM_FLUX);
        QTest::newRow("force integration") << int(ANALYZEITEM_FORCE_INTEGRATION);
        QTest::newRow("force distribution") << int(ANALYZEITEM_FORCE_DISTRIBUTION_TABLE);
    }

    void loadTablesHideTheirColumnEditors()
    {
        QFETCH(int, kind);
        auto* item = qobject_cast<CTableItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_e(kind)));
        QVERIFY(item);
        QCOMPARE(item->getAnalyzeItemType(), AnalyzeItem_e(kind));
        QCOMPARE(item->getDataSourceCount(), qint64(0));
        QVERIFY(item->getSupportedDataFilterTypeList().isEmpty());
        // Returns the keys a user would see. A property without the IsHiddenData parameter counts
        // as listed.
        auto listed = [](const CDataPropertyPack& pack) {
            QStringList keys;
            for (const CDataProperty& p : pack.getDataPropertyList())
                if (!p.getParameterBool(QStringLiteral("IsHiddenData"), false))
                    keys.append(p.getName());
            return keys;
        };
        const QStringList itemKeys = listed(*item);
        // The joined search catches Column0 as well as Column49, and a failure prints the whole
        // key list.
        QVERIFY2(!itemKeys.join(' ').contains(QLatin1String("Column")), qPrintable(itemKeys.join(' ')));
        for (const char* key : {"BackgroundColor", "ForegroundColor", "Font", "Format", "Digits",
                                "AutoScrollToSelection"})
            QVERIFY(itemKeys.contains(QLatin1String(key)));

        // A source gets the filter's whole id list whatever it was given.
        CNamedDataFilter* filter = letterFilter(3);
        item->addDataSource(source(filter, {2}));
        QCOMPARE(item->getDataSource(0).getDataIdList(0), filter->getDataIdList());
        const QStringList sourceKeys = listed(*item->getDataSourcePack(0));
        QVERIFY2(!sourceKeys.contains(QStringLiteral("SelectData")) && !sourceKeys.contains(QStringLiteral("UnifyData")) &&
                     !sourceKeys.join(' ').contains(QLatin1String("Column")),
                 qPrintable(sourceKeys.join(' ')));
        QCOMPARE(item->getColumnCount(), qint64(filter->getDataIdList().size()));
        // Id 1 is at index 1 and not 0, because the filter's full list holds more than the three
        // lettered ids.
        QCOMPARE(item->getColumnName(1), QStringLiteral("A"));
        QCOMPARE(item->getDataCountRange(), QPoint(1, 50));
        QVERIFY(qobject_cast<CTableItemWidget*>(item->getWidget(0)));
    }

    void deleteFromTheMenu_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("dismissed") << false;
    }

    void deleteFromTheMenu()
    {
        QFETCH(bool, choose);
        CTableItem* item = newTable();
        // Read before the menu opens, because choosing "Delete" can destroy the item. After
        // showMenu() only the id is used.
        const qint64 id = item->getId();
        QStringList entries;
        CModalAnswer answer(
            [&](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                for (QAction* a : menu->actions())
                    entries.append(a->text());
                if (choose) {
                    // Return triggers the active action, so one must be made active before the key
                    // is sent.
                    menu->setActiveAction(menu->actions().first());
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    menu->close();
                }
            },
            true);
        item->showMenu();
        QVERIFY(answer.m_answered);
        QCOMPARE(entries, QStringList{"Delete"});
        // The lookup must give null exactly when "Delete" was chosen; a dismissed menu leaves the
        // item registered.
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItem(id) == nullptr, choose);
    }
};

} // namespace tst_tableitem

using tst_tableitem::TestTableItem;

// Supplies main() and runs the slots. The moc include below is needed because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_MAIN(TestTableItem)
#include "tst_tableitem.moc"
