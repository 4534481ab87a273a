// Font scaling by "Data.FontInc": a widget with the widgets inside it, and
// the items of tree, table and list widgets.

#include "core/preferences.h"
#include "dialogs/fontscaling.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

// Checks CFontScaling, which reads "Data.FontInc" from the given preferences and adds it to point
// sizes. widgetFonts() follows one increment through three nested widgets, where inheritance makes
// the steps add up; itemFonts() covers items, which carry fonts of their own per column or cell.
class TestFontScaling : public QObject
{
    Q_OBJECT

private slots:
    // The rule behind the rows: size plus increment is kept from 2 upwards, and anything lower
    // becomes 1. So 12 - 10 stays 2, and 12 - 11 gives 1. Without apply the increment counts as 0,
    // but the limit still holds.
    void widgetFonts_data()
    {
        QTest::addColumn<qlonglong>("increment");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expected");
        QTest::newRow("12 + 2") << 2LL << true << 12 << 14;
        QTest::newRow("never below 1") << -3LL << true << 1 << 1;
        QTest::newRow("12 - 10 stays at 2") << -10LL << true << 12 << 2;
        QTest::newRow("12 - 11 gives 1") << -11LL << true << 12 << 1;
        QTest::newRow("increment not applied") << 2LL << false << 12 << 12;
        QTest::newRow("not applied, but below 2 becomes 1") << 2LL << false << 1 << 1;
    }

    void widgetFonts()
    {
        QFETCH(qlonglong, increment);
        QFETCH(bool, apply);
        QFETCH(int, size);
        QFETCH(int, expected);
        CPreferences p;
        p.setParameter(QStringLiteral("Data.FontInc"), increment, 0LL);

        QWidget parent;
        QFont font = parent.font();
        font.setPointSize(size);
        parent.setFont(font);
        auto* layout = new QVBoxLayout(&parent);
        auto* child = new QLabel(QStringLiteral("child"));
        layout->addWidget(child);
        auto* grandChild = new QLabel(QStringLiteral("grand child"), child);
        // An explicit size stops this label from inheriting, so it gets the increment once and not
        // once per level.
        QFont childFont = grandChild->font();
        childFont.setPointSize(size + 4);
        grandChild->setFont(childFont);

        CFontScaling(p).updateFont(&parent, apply);
        QCOMPARE(parent.font().pointSize(), expected);
        // The child inherited the parent's new size, then got its own step.
        const int afterParent = expected;
        // For "12 + 2" the parent becomes 14, the child inherits 14 and becomes 16, and the
        // grandchild goes from its own 16 to 18. For "12 - 11" they become 1, 1 and 5.
        const long long inc = apply ? increment : 0;
        QCOMPARE(child->font().pointSize(), afterParent + inc >= 2 ? int(afterParent + inc) : 1);
        QCOMPARE(grandChild->font().pointSize(), size + 4 + inc >= 2 ? int(size + 4 + inc) : 1);
    }

    void itemFonts()
    {
        CPreferences p;
        p.setParameter(QStringLiteral("Data.FontInc"), 2LL, 0LL);
        // Items without a font of their own report the default font, so the expected sizes start
        // from it and not from a fixed number.
        const int base = QFont().pointSize();

        QTreeWidget tree;
        tree.setColumnCount(3);
        auto* top = new QTreeWidgetItem(&tree, QStringList{"a", "b", "c"});
        QFont big;
        big.setPointSize(20);
        // Column 1 has its own size and must be scaled from that, 20 to 22, while its neighbours
        // start from the default.
        top->setFont(1, big);
        auto* sub = new QTreeWidgetItem(top, QStringList{"d"});
        CFontScaling(p).updateFont(&tree, true);
        QCOMPARE(top->font(0).pointSize(), base + 2);
        QCOMPARE(top->font(1).pointSize(), 22);
        QCOMPARE(top->font(2).pointSize(), base + 2);
        QCOMPARE(tree.headerItem()->font(2).pointSize(), base + 2);
        // Nested items are left alone: no font may be stored on them.
        QVERIFY(!sub->data(0, Qt::FontRole).isValid());

        QTreeWidgetItem loose(QStringList{"x", "y"});
        CFontScaling(p).updateFont(&loose, true);
        QCOMPARE(loose.font(0).pointSize(), base + 2);
        // An item passed by itself is scaled in column 0 only.
        QVERIFY(!loose.data(1, Qt::FontRole).isValid());

        QTableWidget table(2, 2);
        table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("cell")));
        CFontScaling(p).updateFont(&table, true);
        QCOMPARE(table.item(1, 0)->font().pointSize(), base + 2);
        // Scaling must not create items for empty cells.
        QVERIFY(!table.item(0, 0));

        QListWidget list;
        // An empty list must pass through without gaining a row; the item added afterwards is
        // scaled by the next call.
        CFontScaling(p).updateFont(&list, true);
        QCOMPARE(list.count(), 0);
        list.addItem(QStringLiteral("one"));
        CFontScaling(p).updateFont(&list, true);
        QCOMPARE(list.item(0)->font().pointSize(), base + 2);
    }
};

QTEST_MAIN(TestFontScaling)
#include "tst_fontscaling.moc"
