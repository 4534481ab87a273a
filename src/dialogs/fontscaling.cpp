// Font scaling of widgets and item-view items by "Data.FontInc".

#include "dialogs/fontscaling.h"

#include "core/preferences.h"

#include <QFont>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

namespace {

// Adds the increment and keeps the result at 1 or more, as QFont refuses point sizes of 0 and
// below. Size 9 with 2 gives 11, with -7 gives 2, and with -8 or less gives 1. The sum is made in
// 64 bits, so it is compared before it is narrowed to int.
int applyIncrementTo(int pointSize, long long increment)
{
    const long long size = pointSize + increment;
    return size >= 2 ? int(size) : 1;
}

// The font of an item's font role (the default font when it has none) with
// the increment applied.
QFont scaledItemFont(const QVariant& value, long long increment)
{
    QFont font = value.isValid() ? value.value<QFont>() : QFont();
    font.setPointSize(applyIncrementTo(font.pointSize(), increment));
    return font;
}

} // namespace

// Keeps a reference only, so the preferences must outlive this object.
CFontScaling::CFontScaling(const CPreferences& preferences) : m_preferences(preferences) {}

CFontScaling FontScaling()
{
    // Preferences() is dereferenced at once and must not be null here.
    return CFontScaling(*Preferences());
}

long long CFontScaling::fontIncrement(bool applyIncrement) const
{
    // Read from the preferences at each call, so a changed setting counts from the next update on.
    return applyIncrement ? m_preferences.getParameterInt(QStringLiteral("Data.FontInc"), 0LL) : 0LL;
}

// Adds to the size the widget has now, so a repeated call with the same increment adds it again:
// 10 with 2 becomes 12, then 14. Recurses through the child widgets.
void CFontScaling::updateFont(QWidget* widget, bool applyIncrement) const
{
    if (!widget)
        return;
    const long long increment = fontIncrement(applyIncrement);
    QFont font = widget->font();
    font.setPointSize(applyIncrementTo(font.pointSize(), increment));
    widget->setFont(font);
    // A copy of the child list, so the loop does not depend on the widget's own list while fonts
    // are being set.
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        // Children that are not widgets, such as layouts and actions, are skipped.
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            updateFont(childWidget, applyIncrement);
    }
}

void CFontScaling::updateFont(QTableWidgetItem* item, bool applyIncrement) const
{
    if (!item)
        return;
    const long long increment = fontIncrement(applyIncrement);
    item->setData(Qt::FontRole, scaledItemFont(item->data(Qt::FontRole), increment));
}

void CFontScaling::updateFont(QTreeWidgetItem* item, bool applyIncrement) const
{
    if (!item)
        return;
    const long long increment = fontIncrement(applyIncrement);
    // The columns are counted by the tree, so an item outside any tree has only its first column
    // scaled. Add it to the tree first to reach the others.
    const int columns = item->treeWidget() ? item->treeWidget()->columnCount() : 1;
    for (int column = 0; column < columns; ++column)
        item->setData(column, Qt::FontRole, scaledItemFont(item->data(column, Qt::FontRole), increment));
}

void CFontScaling::updateFont(QTreeWidget* tree, bool applyIncrement) const
{
    if (!tree)
        return;
    const long long increment = fontIncrement(applyIncrement);
    QTreeWidgetItem* header = tree->headerItem();
    // The header has fonts of its own per column and is scaled apart from the rows; a missing
    // header ends the loop at once.
    for (int column = 0; header && column < tree->columnCount(); ++column)
        header->setData(column, Qt::FontRole, scaledItemFont(header->data(column, Qt::FontRole), increment));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        updateFont(tree->topLevelItem(i), applyIncrement);
}

void CFontScaling::updateFont(QTableWidget* table, bool applyIncrement) const
{
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            // A cell that was never given an item returns null and is skipped, so no items are
            // created just to hold a font.
            if (QTableWidgetItem* item = table->item(row, column))
                updateFont(item, applyIncrement);
        }
    }
}

void CFontScaling::updateFont(QListWidget* list, bool applyIncrement) const
{
    if (!list)
        return;
    const long long increment = fontIncrement(applyIncrement);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // Writing the role gives the item an explicit font, even if it had none and was shown in
        // the default one.
        item->setData(Qt::FontRole, scaledItemFont(item->data(Qt::FontRole), increment));
    }
}
