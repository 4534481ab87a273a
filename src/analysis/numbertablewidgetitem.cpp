// CNumberTableWidgetItem: numeric sort key.
#include "analysis/numbertablewidgetitem.h"

CNumberTableWidgetItem::CNumberTableWidgetItem(const QString& text, const QVariant& sortKey)
    : QTableWidgetItem(text)
{
    setSortKey(sortKey);
}

bool CNumberTableWidgetItem::isKeyRole(int role)
{
    return role == Qt::UserRole || role == Qt::InitialSortOrderRole || role == Qt::StatusTipRole;
}

void CNumberTableWidgetItem::setSortKey(const QVariant& sortKey)
{
    setData(Qt::UserRole, sortKey);
}

QVariant CNumberTableWidgetItem::data(int role) const
{
    return isKeyRole(role) ? m_sortKey : QTableWidgetItem::data(role);
}

void CNumberTableWidgetItem::setData(int role, const QVariant& value)
{
    if (!isKeyRole(role)) {
        QTableWidgetItem::setData(role, value);
        return;
    }
    m_sortKey = value;
    m_key = value.toDouble();
    // A cell already in a table tells it of the change the way every other
    // role does; a user-role entry stored for that is never read back.
    if (tableWidget())
        QTableWidgetItem::setData(Qt::UserRole, value);
}

QTableWidgetItem* CNumberTableWidgetItem::clone() const
{
    return new CNumberTableWidgetItem(*this);
}

bool CNumberTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    // Keys are finite (non-finite values are stored as 999999), so this order
    // is strict and sorting is well defined.
    const auto* number = dynamic_cast<const CNumberTableWidgetItem*>(&other);
    return m_key < (number ? number->m_key : other.data(Qt::UserRole).toDouble());
}
