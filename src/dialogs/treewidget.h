// CTreeWidget is the tree of the item panel and of the docks: a QTreeWidget
// that sends its widget id with its mouse, key and move signals, takes its
// drag payloads from a supplier, hands drops to a handler and can move an
// item under another parent.
#pragma once

#include "dialogs/itemdelegate.h"

#include <QList>
#include <QTreeWidget>

class IMimeDataHandler;
class IMimeDataSupplier;

class CTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CTreeWidget(QWidget* parent = nullptr);

    // Moves the item to the end of the new parent's children, or to the end
    // of the top level for a null parent; nothing when it is there already.
    void changeParent(QTreeWidgetItem* item, QTreeWidgetItem* newParent);

    // Has the tree lay its rows out once, at the next turn of the event loop
    // or when it is next asked where a row is, instead of measuring the rows
    // a burst of changes reaches one change at a time.
    void deferLayout() { scheduleDelayedItemsLayout(); }

    // Not owned; set by the owner right after construction.
    IMimeDataSupplier* m_pSupplier = nullptr;
    IMimeDataHandler* m_pHandler = nullptr;
    // The item under the pointer at the last drop, null over empty space.
    QTreeWidgetItem* m_pDropItem = nullptr;
    CItemDelegate m_delegate;
    qint64 m_nId = -1;

signals:
    void SignalMousePress(Qt::MouseButton eButton, qint64 nId);
    void SignalMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void SignalItemsMoved(QList<QTreeWidgetItem*> pDragItems, qint64 nId);
    void SignalDeleteItem(QList<QTreeWidgetItem*> pSelectedItems, qint64 nId);
    void SignalItemHover(QTreeWidgetItem* pItem, qint64 nId);
    void SignalEnterPressed();

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
