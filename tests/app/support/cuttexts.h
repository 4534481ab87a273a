// Finds the texts a window shows cut: a label, button, check box or group
// box narrower than its text, rows that run past a scroll area's right edge,
// a field whose shown value does not fit and does not carry it whole as its
// tool tip, a combo box whose current entry is cut, a tab behind the tab
// bar's scroll arrows, a tree entry narrower than its text and without its
// text in its tool tip or running on past the view's right edge. Only what
// is visible counts, as a user looks at it. Header-only.
#pragma once

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTreeView>
#include <QWidget>

namespace cuttexts {

inline QString where(const QWidget* widget)
{
    QStringList path;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(w->objectName());
        if (w->isWindow())
            break;
    }
    return path.join(QLatin1Char('/'));
}

inline bool shown(const QWidget* widget)
{
    if (!widget->isVisible() || widget->width() <= 0)
        return false;
    // Inside a scroll area a widget may lie out of sight; it still counts.
    return true;
}

// Fits when the whole text is in the field or the tool tip holds it.
inline bool fieldFits(const QWidget* field, const QString& text, int room)
{
    if (text.isEmpty() || field->toolTip() == text)
        return true;
    return field->fontMetrics().horizontalAdvance(text) <= room;
}

inline QStringList cutTexts(const QWidget* root)
{
    QStringList cut;
    const auto report = [&cut](const QWidget* widget, const QString& text) {
        cut << QStringLiteral("%1 \"%2\"").arg(where(widget), text);
    };
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        if (!shown(widget))
            continue;
        if (auto* area = qobject_cast<const QScrollArea*>(widget)) {
            // Rows that run on past the area's right edge.
            const QWidget* contents = area->widget();
            if (contents && area->widgetResizable() && contents->width() > area->viewport()->width() + 1)
                report(area, QStringLiteral("contents %1 wide in a view of %2")
                                 .arg(contents->width())
                                 .arg(area->viewport()->width()));
        } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty() || label->wordWrap() || label->hasScaledContents())
                continue;
            if (label->width() < label->minimumSizeHint().width() || label->height() < label->fontMetrics().ascent())
                report(label, label->text());
        } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            const QString text = button->text();
            if (text.isEmpty())
                continue;
            // The text (an ampersand pair shows as one) beside the icon.
            QString plain = text;
            plain.replace(QLatin1String("&&"), QLatin1String("&"));
            int needed = button->fontMetrics().horizontalAdvance(plain);
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            // A check box or radio button: the mark, the gap and the text.
            if (button->inherits("QCheckBox") || button->inherits("QRadioButton"))
                needed = button->sizeHint().width();
            if (button->inherits("QToolButton")
                && static_cast<const QWidget*>(button)->property("toolButtonStyle").toInt() == Qt::ToolButtonIconOnly)
                continue;
            if (button->width() < needed)
                report(button, text);
        } else if (auto* box = qobject_cast<const QGroupBox*>(widget)) {
            if (!box->title().isEmpty()
                && box->width() < box->fontMetrics().horizontalAdvance(box->title()) + (box->isCheckable() ? 24 : 8))
                report(box, box->title());
        } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            // A spin box's or combo box's own field is looked at with it.
            if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())
                || qobject_cast<const QComboBox*>(edit->parentWidget()))
                continue;
            const int room = edit->width() - 10 - (edit->isClearButtonEnabled() ? edit->height() : 0);
            if (!fieldFits(edit, edit->text(), room))
                report(edit, edit->text());
        } else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
            const int room = spin->width() - 10 - (spin->buttonSymbols() == QAbstractSpinBox::NoButtons ? 0 : 16);
            if (!fieldFits(spin, spin->text(), room))
                report(spin, spin->text());
        } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
            if (combo->isEditable())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
            if (!combo->itemIcon(combo->currentIndex()).isNull())
                needed += combo->iconSize().width() + 4;
            if (!fieldFits(combo, combo->currentText(), field.width()) && needed > field.width())
                report(combo, combo->currentText());
        } else if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect rect = tabs->tabRect(i);
                if (!tabs->isTabVisible(i))
                    continue;
                int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 8;
                if (!tabs->tabIcon(i).isNull())
                    needed += tabs->iconSize().width() + 4;
                // Tabs on the left or right run downwards.
                const bool upright = tabs->shape() == QTabBar::RoundedWest || tabs->shape() == QTabBar::RoundedEast
                                     || tabs->shape() == QTabBar::TriangularWest
                                     || tabs->shape() == QTabBar::TriangularEast;
                const int length = upright ? rect.height() : rect.width();
                const int end = upright ? rect.bottom() : rect.right();
                if (end >= (upright ? tabs->height() : tabs->width()) || length < needed)
                    if (!tabs->tabToolTip(i).contains(tabs->tabText(i)))
                        report(tabs, tabs->tabText(i));
            }
        } else if (auto* tree = qobject_cast<const QTreeView*>(widget)) {
            // A tree of editors in its rows (a property panel): the editors
            // are looked at themselves.
            const QAbstractItemModel* model = tree->model();
            if (model && model->rowCount() > 0 && tree->indexWidget(model->index(0, 0)))
                continue;
            bool editors = false;
            for (int row = 0; model && row < model->rowCount() && !editors; ++row)
                for (int child = 0; child < model->rowCount(model->index(row, 0)) && !editors; ++child)
                    editors = tree->indexWidget(model->index(child, 0, model->index(row, 0))) != nullptr;
            if (editors)
                continue;
            // Each visible cell against the room the view gives it (a row
            // spanning the columns has them all).
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.font = tree->font();
            const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
            option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(icon, icon);
            option.widget = tree;
            int rows = 0;
            for (QModelIndex row = model ? model->index(0, 0) : QModelIndex(); row.isValid() && rows < 500;
                 row = tree->indexBelow(row), ++rows) {
                const bool spanned = tree->isFirstColumnSpanned(row.row(), row.parent());
                for (int column = 0; column < (spanned ? 1 : tree->header()->count()); ++column) {
                    if (tree->header()->isSectionHidden(column))
                        continue;
                    const QModelIndex index = row.siblingAtColumn(column);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.trimmed().isEmpty())
                        continue;
                    const int needed = tree->itemDelegate(index)->sizeHint(option, index).width();
                    // An entry elided with its whole text in its tool tip is not cut;
                    // one that runs on past the view's right edge is.
                    const QRect rect = tree->visualRect(index);
                    if (rect.width() + 1 < needed && !index.data(Qt::ToolTipRole).toString().contains(text.trimmed()))
                        report(tree, text);
                    else if (rect.left() + std::min(rect.width(), needed) > tree->viewport()->width() + 1)
                        report(tree, text + QStringLiteral(" (past the view's edge)"));
                }
            }
        }
    }
    return cut;
}

} // namespace cuttexts
