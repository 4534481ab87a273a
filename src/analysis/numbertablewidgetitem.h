// CNumberTableWidgetItem is a cell of the analysis tables: it sorts by the
// number stored under Qt::UserRole, not by its text.
#pragma once

#include <QTableWidgetItem>

class CNumberTableWidgetItem : public QTableWidgetItem
{
public:
    CNumberTableWidgetItem(const QString& text, const QVariant& sortKey);

    // The key answers the user, initial-sort-order and status-tip roles.
    void setSortKey(const QVariant& sortKey);
    QVariant data(int role) const override;
    void setData(int role, const QVariant& value) override;
    QTableWidgetItem* clone() const override;
    bool operator<(const QTableWidgetItem& other) const override;

private:
    static bool isKeyRole(int role);

    // Held once beside the cell's other data rather than as three of its
    // roles: a table of tens of thousands of rows makes hundreds of
    // thousands of cells, and each stored role is an allocation.
    QVariant m_sortKey;
    double m_key = 0;
};
