// CNumberTableWidgetItem is a cell of the analysis tables: it sorts by the
// number stored under Qt::UserRole, not by its text.
#pragma once

#include <QTableWidgetItem>

class CNumberTableWidgetItem : public QTableWidgetItem
{
public:
    CNumberTableWidgetItem(const QString& text, const QVariant& sortKey);

    // Stores the key under the user, initial-sort-order and status-tip roles.
    void setSortKey(const QVariant& sortKey);
    bool operator<(const QTableWidgetItem& other) const override;
};
