// CDelegate draws the rows of the property trees: property rows (item-data
// role 14 = 1) get a light grey cell outline, category rows none, and every
// row can be given a fixed height.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

class CDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // A row height of -1 keeps the height the base computes.
    CDelegate(QAbstractItemView* view, int rowHeight, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QAbstractItemView* m_pView = nullptr;
    int m_nRowHeight = -1;
};
