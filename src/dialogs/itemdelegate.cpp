// CItemDelegate gives the rows of a tree their height.
#include "dialogs/itemdelegate.h"

QSize CItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    if (m_nRowHeight != -1)
        size.setHeight(m_nRowHeight);
    return size;
}
