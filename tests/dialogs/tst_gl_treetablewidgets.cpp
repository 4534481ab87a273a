// The tree and table widgets on a real X display: copying to the X clipboard,
// row colours, re-parenting, key signals, supplier drags and handler drops.
#include "dialogs/iddragpayload.h"
#include "dialogs/mimedatahandler.h"
#include "dialogs/mimedatasupplier.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace
{
class CSupplier : public IMimeDataSupplier
{
public:
    QMimeData* supplyTreeMimeData(qint64 nId, QList<QTreeWidgetItem*> items) const override
    {
        CIdDragPayload payload;
        payload.m_nSourceTag = nId;
        for (int i = 0; i < items.size(); ++i) {
            payload.m_itemIdList.append(i);
            payload.m_categoryList.append(1);
            payload.m_selectableIdList.append(i);
        }
        return payload.toMimeData();
    }
};

class CHandler : public IMimeDataHandler
{
public:
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override
    {
        m_ids.append(nId);
        m_formats = pMimeData->formats();
    }
    QVector<qint64> m_ids;
    QStringList m_formats;
};

// The protected payload of a tree, as a view asks for it when a drag starts.
class CProbeTree : public CTreeWidget
{
public:
    QMimeData* payloadOf(const QList<QTreeWidgetItem*>& items) const { return mimeData(items); }
    void drop(QDropEvent* event) { dropEvent(event); }
};
} // namespace

class TestTreeTableWidgets : public QObject
{
    Q_OBJECT

private slots:
    void copySelected_data()
    {
        QTest::addColumn<bool>("lowerRightItem");
        QTest::addColumn<QString>("upperLeft");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("missing lower right cell") << false << "a" << "a\tb\nc\t ";
        QTest::newRow("line break inside a cell") << true << "a\nz" << "a z\tb\nc\td";
    }

    void copySelected()
    {
        QFETCH(bool, lowerRightItem);
        QFETCH(QString, upperLeft);
        QFETCH(QString, clipboard);
        CTableWidget table;
        table.setRowCount(3);
        table.setColumnCount(3);
        table.setItem(0, 0, new QTableWidgetItem(upperLeft));
        table.setItem(0, 1, new QTableWidgetItem("b"));
        table.setItem(1, 0, new QTableWidgetItem("c"));
        if (lowerRightItem)
            table.setItem(1, 1, new QTableWidgetItem("d"));
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        QApplication::clipboard()->setText("before");
        QTest::keySequence(&table, QKeySequence::Copy);
        QTRY_COMPARE(QApplication::clipboard()->text(), clipboard);

        // Two ranges: the clipboard is left alone.
        table.setRangeSelected(QTableWidgetSelectionRange(2, 2, 2, 2), true);
        QApplication::clipboard()->setText("kept");
        table.copySelected();
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    }

    void setRowColor()
    {
        CTableWidget table;
        table.setRowCount(2);
        table.setColumnCount(2);
        table.setItem(1, 0, new QTableWidgetItem("x"));
        table.setRowColor(1, Qt::red);
        table.setRowColor(2, Qt::blue);
        table.setRowColor(-1, Qt::blue);
        QCOMPARE(table.item(1, 0)->background().color(), QColor(Qt::red));
        QVERIFY(table.item(1, 1));
        QCOMPARE(table.item(1, 1)->background().color(), QColor(Qt::red));
        QVERIFY(!table.item(0, 0));
    }

    void changeParent()
    {
        CTreeWidget tree;
        auto* a = new QTreeWidgetItem(&tree, {"a"});
        auto* b = new QTreeWidgetItem(&tree, {"b"});
        auto* child = new QTreeWidgetItem(a, {"c"});
        tree.changeParent(child, a);
        QCOMPARE(a->childCount(), 1);
        tree.changeParent(child, nullptr);
        QCOMPARE(tree.topLevelItemCount(), 3);
        QCOMPARE(tree.topLevelItem(2), child);
        tree.changeParent(a, b);
        QCOMPARE(b->child(0), a);
        QCOMPARE(tree.topLevelItemCount(), 2);
    }

    void keysAndMouse()
    {
        CTreeWidget tree;
        tree.m_nId = 7;
        auto* a = new QTreeWidgetItem(&tree, {"a"});
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QSignalSpy deleted(&tree, &CTreeWidget::SignalDeleteItem);
        QSignalSpy enter(&tree, &CTreeWidget::SignalEnterPressed);
        QVector<Qt::MouseButton> release;
        connect(&tree, &CTreeWidget::SignalMouseRelease, this,
                [&](Qt::MouseButton button, qint64) { release.append(button); });
        QVector<QTreeWidgetItem*> hover;
        connect(&tree, &CTreeWidget::SignalItemHover, this, [&](QTreeWidgetItem* item, qint64) { hover.append(item); });
        QTest::keyClick(&tree, Qt::Key_Delete);
        QCOMPARE(deleted.count(), 0);
        a->setSelected(true);
        QTest::keyClick(&tree, Qt::Key_Backspace);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().at(1).toLongLong(), 7);
        QTest::keyClick(&tree, Qt::Key_Enter);
        QCOMPARE(enter.count(), 0);
        QTest::keyClick(&tree, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        const QPoint onA = tree.visualItemRect(a).center();
        QTest::mouseRelease(tree.viewport(), Qt::RightButton, Qt::NoModifier, onA);
        QCOMPARE(release, QVector<Qt::MouseButton>{Qt::RightButton});
        // A move event sent to the view, not the X pointer moved: on the
        // run's shared display another test's window or pointer would take
        // a real move.
        QMouseEvent move(QEvent::MouseMove, onA, tree.viewport()->mapToGlobal(onA), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
        QVERIFY(!hover.isEmpty());
        QCOMPARE(hover.last(), a);
    }

    void supplierAndHandler()
    {
        CProbeTree tree;
        tree.setColumnCount(1);
        auto* a = new QTreeWidgetItem(&tree, {"a"});
        // Without a supplier, Qt's own payload.
        std::unique_ptr<QMimeData> own(tree.payloadOf({a}));
        CIdDragPayload payload;
        QVERIFY(!CIdDragPayload::fromMimeData(own.get(), payload));
        CSupplier supplier;
        tree.m_pSupplier = &supplier;
        tree.m_nId = 3;
        std::unique_ptr<QMimeData> supplied(tree.payloadOf({a}));
        QVERIFY(CIdDragPayload::fromMimeData(supplied.get(), payload));
        QCOMPARE(payload.m_nSourceTag, qint64(3));

        // A drop over empty space reaches the handler with no drop item.
        CHandler handler;
        tree.m_pHandler = &handler;
        tree.m_pDropItem = a;
        tree.resize(200, 200);
        tree.setDragDropMode(QAbstractItemView::DragDrop);
        QDropEvent drop(QPointF(100, 190), Qt::CopyAction, supplied.get(), Qt::LeftButton, Qt::NoModifier);
        tree.drop(&drop);
        QCOMPARE(handler.m_ids, QVector<qint64>{3});
        QVERIFY(!tree.m_pDropItem);
        QVERIFY(handler.m_formats.contains(CIdDragPayload::mimeType()));
    }
};

QTEST_MAIN(TestTreeTableWidgets)
#include "tst_gl_treetablewidgets.moc"
