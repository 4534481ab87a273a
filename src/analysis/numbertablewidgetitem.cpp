// CNumberTableWidgetItem: numeric sort key.
#include "analysis/numbertablewidgetitem.h"

CNumberTableWidgetItem::CNumberTableWidgetItem(const QString& text, const QVariant& sortKey)
    : QTableWidgetItem(text)
{
    setSortKey(sortKey);
}

void CNumberTableWidgetItem::setSortKey(const QVariant& sortKey)
{
    setData(Qt::UserRole, sortKey);
    setData(Qt::InitialSortOrderRole, sortKey);
    setData(Qt::StatusTipRole, sortKey);
}

bool CNumberTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    // Keys are finite (non-finite values are stored as 999999), so this order
    // is strict and sorting is well defined.
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
}
