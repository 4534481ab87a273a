// CItemDelegate is the item delegate of CTreeWidget: the plain delegate, with
// an optional fixed row height.
#pragma once

#include <QItemDelegate>

class CItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CItemDelegate(QObject* parent = nullptr) : QItemDelegate(parent) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // -1: the height the base delegate asks for.
    int m_nRowHeight = -1;
};
