// CTreeWidget adds widget ids, supplier drags and handler drops to QTreeWidget.
#include "dialogs/treewidget.h"

#include "dialogs/mimedatahandler.h"
#include "dialogs/mimedatasupplier.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// Passes mouse and key events to Qt first and then emits them with m_nId, so receivers see the
// updated selection. Drags and drops go to m_pSupplier and m_pHandler when set, otherwise to Qt's
// own item moving, which ends in SignalItemsMoved.
CTreeWidget::CTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setItemDelegate(&m_delegate);
    setAttribute(Qt::WA_MouseTracking);
}

void CTreeWidget::changeParent(QTreeWidgetItem* item, QTreeWidgetItem* newParent)
{
    // A top-level item has a null parent, so this also covers a move to the top level of an item
    // already there.
    if (!item || item->parent() == newParent)
        return;
    if (QTreeWidgetItem* parent = item->parent()) {
        // The item must be detached first, because Qt ignores adding one that still belongs to a
        // parent or a view.
        parent->removeChild(item);
    } else {
        const int index = indexOfTopLevelItem(item);
        // Not a top-level item of this tree, so it is left untouched.
        if (index < 0)
            return;
        takeTopLevelItem(index);
    }
    if (newParent)
        newParent->addChild(item);
    else
        addTopLevelItem(item);
}

QMimeData* CTreeWidget::mimeData(const QList<QTreeWidgetItem*> items) const
{
    if (m_pSupplier)
        return m_pSupplier->supplyTreeMimeData(m_nId, items);
    return QTreeWidget::mimeData(items);
}

void CTreeWidget::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    emit SignalMousePress(event->button(), m_nId);
}

void CTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit SignalMouseRelease(event->button(), m_nId);
}

void CTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    emit SignalItemHover(itemAt(event->localPos().toPoint()), m_nId);
}

void CTreeWidget::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    if (state() == QAbstractItemView::EditingState)
        return;
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty())
            emit SignalDeleteItem(selected, m_nId);
    } else if (event->key() == Qt::Key_Return) {
        emit SignalEnterPressed();
    }
}

void CTreeWidget::dropEvent(QDropEvent* event)
{
    // Read before the base class moves anything, since taking items out and reinserting them can
    // change the selection.
    const QList<QTreeWidgetItem*> dragged = selectedItems();
    // Stored before the handler runs, so the target is already known during handleMimeData.
    m_pDropItem = itemAt(event->posF().toPoint());
    if (m_pHandler) {
        m_pHandler->handleMimeData(m_nId, event->mimeData());
        event->acceptProposedAction();
        return;
    }
    QTreeWidget::dropEvent(event);
    // Sent after the move, so receivers find the items at their new places.
    emit SignalItemsMoved(dragged, m_nId);
}
