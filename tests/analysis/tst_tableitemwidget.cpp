// The table item widget: headers, number formats and numeric sorting,
// removal of a data source's rows, selection in both directions between two
// tables on one filter, hidden samples, "Show only selected", column names,
// colours, format changes, a table without columns, "Copy Text" through the
// real clipboard, and how a table with two sources and a selection looks.

#include "analysis/numbertablewidgetitem.h"
#include "analysis/tableitemwidget.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/tablewidget.h"
#include "support/analysisfixtures.h"
#include "support/widgetimage.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QtTest>

#include <cmath>
#include <limits>

namespace tst_tableitemwidget {

namespace {
// Marks a value that is not there. numberFormats expects it to be shown as "-", and the sort test
// reads it back as the UserRole number of a cell whose id has no values.
const double kNoValue = 999999;

// A filter whose id 1 is named "a", 2 "b", 3 "c", with the given values.
CNamedDataFilter* filterWith(const QString& name, const QMap<qint64, QVector<double>>& values)
{
    // All three names are set whatever values holds, so a table can ask for an id that has a name
    // but no samples, as the sort test does with id 2.
    auto* filter = new CNamedDataFilter(name, DATAFILTER_COORDINATE_LINE);
    filter->m_names = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}};
    // The sample count is the length of the lowest id's list, because QMap keeps its keys sorted.
    // The lists of one call should therefore be equally long. The empty map is tested first
    // because first() needs an entry.
    filter->setSamples(values.isEmpty() ? 0 : values.first().size(), values);
    return filter;
}

// Makes one data source per filter, in the order given, so a filter's position in the list is the
// index that removeDataSource and getDataSource take later. Every source asks for the same ids.
CTableItem* tableOn(const QVector<CDataFilter*>& filters, const QVector<qint64>& ids)
{
    auto* item = qobject_cast<CTableItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE));
    for (CDataFilter* filter : filters) {
        CDataSource s(-1, filter->getId());
        s.setDataIdList(ids, 0);
        item->addDataSource(s);
    }
    return item;
}

// Both calls take the same number, so the widget handed back is the one that gets initialised.
// Properties set on the item before this call are already in force when the table is first filled.
CTableItemWidget* widgetOf(CTableItem* item)
{
    auto* widget = qobject_cast<CTableItemWidget*>(item->getWidget(1));
    item->initializeWidget(1);
    return widget;
}

// Needs a header item in every column, as the pointer is used unchecked. A table without columns
// gives an empty list. The first entry is the " " above the markers.
QStringList headers(const CTableWidget* table)
{
    QStringList list;
    for (int c = 0; c < table->columnCount(); ++c)
        list.append(table->horizontalHeaderItem(c)->text());
    return list;
}

// The texts of a column, top to bottom, of the rows not hidden.
QStringList column(const CTableWidget* table, int c)
{
    QStringList list;
    for (int r = 0; r < table->rowCount(); ++r)
        if (!table->isRowHidden(r))
            list.append(table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
    return list;
}

// The column-1 texts of the selected rows, sorted.
QStringList selectedTexts(const CTableWidget* table)
{
    // Reads column 1 because the marker cells of column 0 cannot be selected. Hidden rows are not
    // skipped here, so a row that is hidden but still selected would show up. The sort goes by
    // text and makes the result independent of the row order.
    QStringList list;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1) && table->item(r, 1)->isSelected())
            list.append(table->item(r, 1)->text());
    list.sort();
    return list;
}

// A user's selection of whole rows, replacing the one before.
void selectRows(CTableWidget* table, const QVector<int>& rows)
{
    // The rows are gathered into one selection and applied with a single call. ClearAndSelect once
    // per row would drop the rows before it and leave just the last one.
    QItemSelection selection;
    for (int r : rows)
        selection.select(table->model()->index(r, 0), table->model()->index(r, table->columnCount() - 1));
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Picks the entry of the widget's context menu; returns the entries and
// whether "Show only selected" was enabled.
QStringList chooseFromMenu(CTableItemWidget* widget, const QString& entry, bool* onlyEnabled = nullptr)
{
    QStringList entries;
    // The answer has to be in place before the slot below opens the menu. The lambda fills entries
    // and onlyEnabled through references, so both are ready when the slot returns.
    CModalAnswer answer(
        [&](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                entries.append(a->isSeparator() ? QStringLiteral("|") : a->text());
                // Separators are ruled out because their text may be empty: an empty entry then
                // matches nothing, and the caller can read the menu without triggering an action.
                if (!a->isSeparator() && a->text() == entry)
                    chosen = a;
                if (onlyEnabled && a->text() == QLatin1String("Show only selected"))
                    *onlyEnabled = a->isEnabled();
            }
            if (chosen && chosen->isEnabled()) {
                // The entry is made active and triggered with Return, as from the keyboard. A
                // missing or disabled entry closes the menu instead, so that the call that opened
                // it can return.
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        },
        true);
    widget->SlotCustomContextMenuRequested(QPoint());
    return entries;
}
} // namespace

// Holds no fields: each test builds its own filters and items, and the tests share nothing but
// what cleanup() clears.
class TestTableItemWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each row of a data table, so no item
    // or filter reaches the next run.
    void cleanup() { clearAnalysis(); }

    void rowsPerSampleAndColumnsPerId()
    {
        CNamedDataFilter* filter = filterWith("F", {{1, {1, 2, 3}}, {2, {4, 5, 6}}});
        CTableItemWidget* widget = widgetOf(tableOn({filter}, {1, 2}));
        const CTableWidget* table = widget->table();
        QCOMPARE(headers(table), (QStringList{" ", "a", "b"}));
        QCOMPARE(table->rowCount(), 3);
        // Column 0 holds one filled circle per sample and is not a data column, so id 1 stands in
        // column 1 and id 2 in column 2.
        QCOMPARE(column(table, 0), (QStringList{"\u25CF", "\u25CF", "\u25CF"}));
        QCOMPARE(column(table, 2), (QStringList{"4", "5", "6"}));
        // The marker cell refuses selection while the value cells accept it. Nobody can edit a
        // value in place, since the table shows the filter's samples.
        QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(table->item(0, 1)->flags() & Qt::ItemIsSelectable);
        QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(widget->size(), QSize(682, 523));
    }

    // The rows show what the formats do: 2 writes an exponent and 1 fixed decimals, both with the
    // digits counted after the point, while 0 counts significant digits, so 0.0000123456 with 4
    // digits gives 1.235E-05.
    void numberFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A whole number ignores format and digits: 2.0 gives "2" where 2.5 gives "2.500E+00".
        QTest::newRow("whole number, scientific") << 2 << 3 << 2.0 << "2";
        QTest::newRow("scientific") << 2 << 3 << 2.5 << "2.500E+00";
        QTest::newRow("numerical") << 1 << 3 << 2.5 << "2.500";
        QTest::newRow("concise") << 0 << 4 << 0.0000123456 << "1.235E-05";
        // The whole number path has six significant digits of its own, hence 1.23457e+06 with a
        // small e although format 1 with 2 digits was asked for.
        QTest::newRow("large whole number keeps g, 6") << 1 << 2 << 1234567.0 << "1.23457e+06";
        QTest::newRow("no data") << 2 << 3 << kNoValue << "-";
    }

    void numberFormats()
    {
        QFETCH(int, format);
        QFETCH(int, digits);
        QFETCH(double, value);
        QFETCH(QString, text);
        CNamedDataFilter* filter = filterWith("F", {{1, {value}}});
        CTableItem* item = tableOn({filter}, {1});
        // Both properties are set before the widget exists, so this covers the first fill. A
        // format changed on a filled table is covered by columnNamesColoursAndFormat.
        item->setPropertyValue(QStringLiteral("Format"), format);
        item->setPropertyValue(QStringLiteral("Digits"), digits);
        QCOMPARE(widgetOf(item)->table()->item(0, 1)->text(), text);
    }

    // Sorting is by value; missing and non-finite values sort last, their
    // texts unchanged.
    void sortsByValueWithMissingAndNonFiniteLast()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        CNamedDataFilter* filter = filterWith("F", {{1, {10, nan, 9, kNoValue, 2.5, inf, -1}}});
        // Id 2 has a name but no values, which gives a second column made of missing cells for the
        // last check.
        CTableItemWidget* widget = widgetOf(tableOn({filter}, {1, 2}));
        CTableWidget* table = widget->table();
        table->sortByColumn(1, Qt::AscendingOrder);
        QStringList texts = column(table, 1);
        // By text, "10" would come before "2.5" and "9". This order is possible only if the
        // numbers are compared.
        QCOMPARE(texts.mid(0, 4), (QStringList{"-1", "2.5", "9", "10"}));
        // The order of the three special values among themselves is not laid down, so their texts
        // are sorted before they are compared.
        QStringList tail = texts.mid(4);
        tail.sort();
        QStringList expected{"-", CTableItemWidget::formatValue(nan, 0, 5), CTableItemWidget::formatValue(inf, 0, 5)};
        expected.sort();
        QCOMPARE(tail, expected);
        table->sortByColumn(1, Qt::DescendingOrder);
        // Descending order turns the whole column round: the three special rows come first and the
        // finite values start at row 3.
        QCOMPARE(column(table, 1).mid(3), (QStringList{"10", "9", "2.5", "-1"}));
        // Missing cells of a position without values sort the same way.
        QCOMPARE(table->item(0, 2)->data(Qt::UserRole).toDouble(), kNoValue);
    }

    void removingTheFirstSourceKeepsTheSecondsRows()
    {
        CNamedDataFilter* first = filterWith("F1", {{1, {1, 2}}});
        CNamedDataFilter* second = filterWith("F2", {{1, {30, 10, 20}}});
        CTableItem* item = tableOn({first, second}, {1});
        CTableWidget* table = widgetOf(item)->table();
        // Two rows of the first source and three of the second. After the removal the second
        // source's rows start at row 0 instead of row 2.
        QCOMPARE(table->rowCount(), 5);
        item->removeDataSource(0);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(column(table, 1), (QStringList{"30", "10", "20"}));
        // The remaining source answers at index 0 now.
        second->setSampleIsSelected(1, true, -1);
        // Sample 1 of the second filter is the value 10, now in row 1. A row offset left over from
        // the removed source would select the wrong row or none.
        QCOMPARE(selectedTexts(table), QStringList{"10"});
    }

    void selectionBetweenTwoTablesOnOneFilter()
    {
        // The values are ten times the sample index, so a selected text tells its sample: "20" is
        // sample 2.
        CNamedDataFilter* filter = filterWith("F", {{1, {0, 10, 20, 30}}});
        CTableItem* one = tableOn({filter}, {1});
        CTableItem* two = tableOn({filter}, {1});
        CTableWidget* a = widgetOf(one)->table();
        CTableWidget* b = widgetOf(two)->table();

        // A selection made in one table goes to the filter and from there to the other table,
        // first from b to a and then from a to b.
        selectRows(b, {1});
        QCOMPARE(selectedTexts(a), QStringList{"10"});

        selectRows(a, {0, 2});
        QCOMPARE(filter->getSelectedVisibleSampleList(), (QVector<qint64>{0, 2}));
        QCOMPARE(selectedTexts(a), (QStringList{"0", "20"}));
        // The other table's selection is replaced, not added to.
        QCOMPARE(selectedTexts(b), (QStringList{"0", "20"}));

        // A change that names the first table's item is its own echo.
        filter->setSampleIsSelected(QVector<qint64>{3}, one->getId());
        // The list form replaces the filter's selection with sample 3. Table a skips the change
        // because it carries the id of its own item, so a and b differ from here until the next
        // change.
        QCOMPARE(selectedTexts(a), (QStringList{"0", "20"}));
        QCOMPARE(selectedTexts(b), QStringList{"30"});

        // One sample's change from elsewhere, and the whole selection cleared.
        filter->setSampleIsSelected(1, true, -1);
        // The form for a single sample adds to the selection. The -1 at the end names no table's
        // item, so nobody takes the change for an echo.
        QCOMPARE(selectedTexts(b), (QStringList{"10", "30"}));
        // Sample -1 stands for all samples here, and false clears them.
        filter->setSampleIsSelected(-1, false, -1);
        QCOMPARE(selectedTexts(a), QStringList());
        QCOMPARE(selectedTexts(b), QStringList());
    }

    void hiddenSampleLeavesTheSelectionForGood()
    {
        CNamedDataFilter* filter = filterWith("F", {{1, {0, 10, 20}}});
        CTableWidget* table = widgetOf(tableOn({filter}, {1}))->table();
        selectRows(table, {1, 2});
        // The range 0 to 15 on id 1 hides the sample with 20, which was selected. The sample with
        // 10 stays visible and selected.
        filter->setRangeFilter(1, QPointF(0, 15));
        QCOMPARE(column(table, 1), (QStringList{"0", "10"}));
        QCOMPARE(selectedTexts(table), QStringList{"10"});
        // A range whose lower end is above its upper end lifts the filter. The row with 20 comes
        // back, but its selection does not.
        filter->setRangeFilter(1, QPointF(1, 0));
        QCOMPARE(column(table, 1), (QStringList{"0", "10", "20"}));
        QCOMPARE(selectedTexts(table), QStringList{"10"});
    }

    void showOnlySelectedOverTwoSources()
    {
        CNamedDataFilter* first = filterWith("F1", {{1, {0, 10, 20}}});
        CNamedDataFilter* second = filterWith("F2", {{1, {5, 6}}});
        CTableItemWidget* widget = widgetOf(tableOn({first, second}, {1}));
        // Starts as true so that the false checked below must have come from the menu. The empty
        // entry picks nothing.
        bool enabled = true;
        chooseFromMenu(widget, QString(), &enabled);
        QVERIFY(!enabled);

        first->setSampleIsSelected(QVector<qint64>{0, 2}, -1);
        const QStringList entries = chooseFromMenu(widget, QStringLiteral("Show only selected"), &enabled);
        // With two sources and the entry enabled the menu still ends in a separator, which
        // chooseFromMenu reports as "|".
        QCOMPARE(entries, (QStringList{"Copy Text", "Resize columns to contents", "|", "Show only selected", "|"}));
        QVERIFY(enabled);
        QCOMPARE(first->getVisibleSampleList(), (QVector<qint64>{0, 2}));
        // The second filter has no selected sample, so all of its samples are hidden: the choice
        // applies to the table as a whole and not to each source for itself.
        QCOMPARE(second->getVisibleSampleList(), QVector<qint64>());
        // The selection is spent by the action. The two samples stay visible but are no longer
        // selected.
        QCOMPARE(first->getSelectedVisibleSampleList(), QVector<qint64>());
        QCOMPARE(column(widget->table(), 1), (QStringList{"0", "20"}));
        QCOMPARE(selectedTexts(widget->table()), QStringList());
    }

    void columnNamesColoursAndFormat()
    {
        CNamedDataFilter* filter = filterWith("F", {{1, {1.25, 2}}, {2, {3, 4}}, {3, {5, 6}}});
        CTableItem* item = tableOn({filter}, {1, 2, 3});
        CTableWidget* table = widgetOf(item)->table();
        // The number in "Column2" counts the ids from 0 and leaves out the marker column, so it
        // renames id 3, which stands at header position 3.
        item->setPropertyValue(QStringLiteral("Column2"), QStringLiteral("Lift"));
        QCOMPARE(headers(table), (QStringList{" ", "a", "b", "Lift"}));

        item->setPropertyValue(QStringLiteral("BackgroundColor"), QColor(Qt::yellow));
        item->setPropertyValue(QStringLiteral("ForegroundColor"), QColor(Qt::blue));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(table->item(1, c)->background().color(), QColor(Qt::yellow));
        QCOMPARE(table->item(1, 2)->foreground().color(), QColor(Qt::blue));
        // The background covers all four columns, but the foreground stops at the marker, which
        // keeps the colour of its data source.
        const QColor marker = item->getDataSource(0).getPropertyValueColor(QStringLiteral("Color"), Qt::black);
        QCOMPARE(table->item(1, 0)->foreground().color(), marker);

        item->setPropertyValue(QStringLiteral("Format"), 1);
        item->setPropertyValue(QStringLiteral("Digits"), 3);
        // The format change reaches cells that already exist, and 2 stays a plain whole number.
        QCOMPARE(column(table, 1), (QStringList{"1.250", "2"}));
        // Rows made anew keep the table's colours.
        filter->setSamples(3, {{1, {7.5, 8, 9}}, {2, {1, 1, 1}}, {3, {1, 1, 1}}});
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(2, 1)->background().color(), QColor(Qt::yellow));
        QCOMPARE(table->item(2, 1)->foreground().color(), QColor(Qt::blue));

        item->setDataSource(0, item->getDataSource(0));
        // The source was just put back unchanged. A colour set through its pack afterwards must
        // still reach the markers of the existing rows.
        item->getDataSourcePack(0)->setPropertyValue(QStringLiteral("Color"), QColor(Qt::green));
        QCOMPARE(table->item(0, 0)->foreground().color(), QColor(Qt::green));
    }

    void noIdsGivesRowsWithoutColumns()
    {
        CNamedDataFilter* filter = filterWith("F", {{1, {1, 2, 3}}});
        CTableItem* item = tableOn({filter}, {});
        CTableItemWidget* widget = widgetOf(item);
        QCOMPARE(widget->table()->columnCount(), 0);
        QCOMPARE(widget->table()->rowCount(), 3);
        // These two changes have no check of their own. They must pass without touching cells, as
        // no row has any.
        filter->setSampleIsSelected(QVector<qint64>{0, 1}, -1);
        filter->setRangeFilter(1, QPointF(0, 1.5));
        // A refill does not pile up rows; removal takes them all.
        filter->setSamples(2, {{1, {1, 2}}});
        // Two rows and not five: the three old ones are gone before the new ones are added.
        QCOMPARE(widget->table()->rowCount(), 2);
        item->removeDataSource(0);
        QCOMPARE(widget->table()->rowCount(), 0);
    }

    // The column names first, then the rows as the table shows them.
    void copyTextPutsTheSelectedRowsOnTheClipboard()
    {
        CNamedDataFilter* filter = filterWith("F", {{1, {1, 2.5, 3}}, {2, {4, 5, 6}}});
        CTableItemWidget* widget = widgetOf(tableOn({filter}, {1, 2}));
        // Emptied first, so that text left by an earlier copy cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        // A user's drag over the first two rows.
        widget->table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
        chooseFromMenu(widget, QStringLiteral("Copy Text"));
        // Tabs part the cells and line breaks the rows, with none at the end. The marker column is
        // copied as a space, not as its circle, and the third row is left out.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" \ta\tb\n \t1\t4\n \t2.5\t5"));
    }

    void looksRight()
    {
        CNamedDataFilter* first = filterWith("Line", {{1, {0, 0.25, 0.5, 0.75}}, {2, {101325, 101200.5, 100980.25, 100700}}});
        // The missing value puts a "-" between numbers, so the picture covers that text too.
        CNamedDataFilter* second = filterWith("Plane", {{1, {0.1, 0.2, 0.3}}, {2, {99000.5, kNoValue, 98000}}});
        CTableItem* item = tableOn({first, second}, {1, 2});
        CTableItemWidget* widget = widgetOf(item);
        widget->resize(360, 260);
        widget->show();
        // The picture is taken after the window is on screen and the events of the selection have
        // been handled. Otherwise it could show an earlier state.
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        first->setSampleIsSelected(QVector<qint64>{1, 2}, -1);
        QApplication::processEvents();
        const QString failure = checkWidgetImage(settledGrab(widget), "analysis", "tableitemwidget", 24, 80);
        // checkWidgetImage answers with an empty text when the picture matches and with the reason
        // when it does not, which becomes the failure message.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_tableitemwidget

using tst_tableitemwidget::TestTableItemWidget;

// Makes a QApplication, which the widgets and the clipboard need, and runs the private slots. The
// moc file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestTableItemWidget)
#include "tst_tableitemwidget.moc"
