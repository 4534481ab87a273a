// Ordering, separator rows and warning badges of the variable lists.
#include "dialogs/variabletreeitem.h"

#include "dialogs/fontscaling.h"
#include "dialogs/internal/dialogresources.h"

#include "core/preferences.h"

#include <QBrush>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

// Orders the rows of the variable trees and builds their separator rows and warning badges. The
// comparison reads group and separator mark from the data of column 0, and text decides only
// within a group. Both separator builders share one set-up that writes these roles.
bool CVariableTreeItem::operator<(const QTreeWidgetItem& other) const
{
    const int group = data(0, VariableTreeGroupRole).toInt();
    const int otherGroup = other.data(0, VariableTreeGroupRole).toInt();
    if (group != otherGroup)
        return group < otherGroup;
    const bool separator = data(0, VariableTreeSeparatorRole).toBool();
    const bool otherSeparator = other.data(0, VariableTreeSeparatorRole).toBool();
    // Two separators compare as equal, since a row may not be less than its equal in a sort.
    if (separator || otherSeparator)
        return separator && !otherSeparator;
    const QTreeWidget* tree = treeWidget();
    const int column = tree ? tree->sortColumn() : 0;
    return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
}

namespace
{
void setUpSeparator(CVariableTreeItem* item, int group)
{
    // Leaves out the selectable flag, so the user cannot pick a separator.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(0, VariableTreeGroupRole, group);
    item->setData(0, VariableTreeSeparatorRole, true);
    item->setText(0, QStringLiteral("------"));
    item->setText(1, QString());
    const QBrush gray(Qt::gray, Qt::SolidPattern);
    item->setForeground(0, gray);
    item->setForeground(1, gray);
    FontScaling().updateFont(item, false);
}
}  // namespace

CVariableTreeItem* appendVariableGroupSeparator(QTreeWidget* tree, int group)
{
    auto* item = new CVariableTreeItem(tree);
    setUpSeparator(item, group);
    return item;
}

CVariableTreeItem* appendVariableGroupSeparator(QTreeWidgetItem* parent, int group)
{
    auto* item = new CVariableTreeItem(parent);
    setUpSeparator(item, group);
    return item;
}

QIcon getFallbackWarningIcon()
{
    registerDialogResources();
    return QIcon(QStringLiteral(":/Icons/warning.png"));
}

QIcon addFallbackWarningBadge(const QIcon& base)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the icon.
        QPainter painter(&pixmap);
        painter.drawPixmap(0, 0, base.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off));
        // 10 pixels from offset 6 end exactly at 16, the pixmap's edge.
        painter.drawPixmap(6, 6, getFallbackWarningIcon().pixmap(QSize(10, 10), QIcon::Normal, QIcon::Off));
    }
    return QIcon(pixmap);
}
