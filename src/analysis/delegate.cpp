// CDelegate: outlined property cells and a fixed row height.
#include "analysis/delegate.h"

#include <QPainter>

// Draws an optional thin outline beneath the standard cell painting and replaces the height of the
// standard size hint.
CDelegate::CDelegate(QAbstractItemView* view, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_pView(view), m_nRowHeight(rowHeight)
{
}

void CDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    if (index.data(14).toInt() == 1) {
        QPen pen(Qt::lightGray);
        pen.setWidthF(0.5);
        painter->setPen(pen);
        painter->drawRect(option.rect);
    }
    // Restoring before the base call keeps the thin grey pen out of the standard painting, which
    // then goes over the outline.
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

QSize CDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only -1 means no override: with a row height of 24, a base hint of 80 by 17 becomes 80 by
    // 24, and the width stays the base's.
    if (m_nRowHeight != -1)
        size.setHeight(m_nRowHeight);
    return size;
}
