// CElidedComboBox: a combo box that elides its current entry and holds it
// whole in its tool tip.
#include "dialogs/elidedcombobox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

// Measures the current entry against the room the style leaves for it, and lets that one measure
// decide both the tool tip and the drawn text. followText runs when the entry changes and after a
// resize, so the tip keeps up with both.
CElidedComboBox::CElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &CElidedComboBox::followText);
}

int CElidedComboBox::textRoom() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    int room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    // The style draws the text one pixel in from either side.
    return room - 2;
}

bool CElidedComboBox::isCurrentTextElided() const
{
    return fontMetrics().horizontalAdvance(currentText()) > textRoom();
}

void CElidedComboBox::followText()
{
    const QString tip = isCurrentTextElided() ? currentText() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

void CElidedComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    followText();
}

void CElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only the option's copy of the text is shortened; currentText() keeps the whole entry, which
    // the tool tip needs. An editable box shows its text in its line edit, so it is left alone
    // here.
    if (!isEditable())
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRoom());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
