// CVariableTreeItem is a row of the variable lists of the variable and
// expression dialogs: rows sort by display group, a grey separator row heads
// each group that follows another, and variables follow by name ignoring case.
// The free functions make separator rows and the warning icons of variables
// that carry a note.
#pragma once

#include <QIcon>
#include <QTreeWidgetItem>

class QTreeWidget;

// Item data of the rows (column 0).
constexpr int VariableTreeGroupRole = Qt::UserRole;         // display group, int
constexpr int VariableTreeSeparatorRole = Qt::UserRole + 1; // separator mark, bool

class CVariableTreeItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override;
};

// A separator row for the group at the top level of the tree or as the last
// child of the parent row; owned by the tree.
CVariableTreeItem* appendVariableGroupSeparator(QTreeWidget* tree, int group);
CVariableTreeItem* appendVariableGroupSeparator(QTreeWidgetItem* parent, int group);

// The icon ":/Icons/warning.png".
QIcon getFallbackWarningIcon();
// The base icon at 16 x 16 with a small warning sign in its lower right corner.
QIcon addFallbackWarningBadge(const QIcon& base);
