// CMessageBox: a box's tall text moved into a scrolling area.
#include "dialogs/messagebox.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// QMessageBox's own name for the label of its text.
const char kTextLabel[] = "qt_msgbox_label";

QRect availableArea(const QWidget* parent)
{
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

CMessageBox::CMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                         QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    fitTextToScreen();
}

void CMessageBox::fitTextToScreen()
{
    auto* label = findChild<QLabel*>(QLatin1String(kTextLabel));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int index = label && grid ? grid->indexOf(label) : -1;
    if (index < 0)
        return;
    // The width QMessageBox gives its text: as wide as it is up to half the
    // screen or 500 pixels, and wrapped at that width beyond.
    const QRect area = availableArea(parentWidget());
    const int softLimit = std::min(area.width() / 2, 500);
    const bool wrapped = label->wordWrap();
    label->setWordWrap(false);
    int width = label->sizeHint().width();
    int height = label->sizeHint().height();
    if (width > softLimit) {
        label->setWordWrap(true);
        width = softLimit;
        height = label->heightForWidth(width);
    }
    label->setWordWrap(wrapped);
    // The text may take three fifths of the screen's height: the box's
    // frame, title, icon and buttons take the rest with room to spare.
    const int room = area.height() * 3 / 5;
    if (height <= room)
        return;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    m_textArea = new QScrollArea(this);
    m_textArea->setObjectName(QStringLiteral("m_pTextArea"));
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textArea->setWidgetResizable(true);
    // A little room between the text and the scroll bar.
    const int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    label->setContentsMargins(0, 0, std::max(gap, 4), 0);
    m_textArea->setWidget(label);
    const int bar = m_textArea->verticalScrollBar()->sizeHint().width();
    m_textArea->setMinimumSize(width + std::max(gap, 4) + bar, room);
    m_textArea->setMaximumHeight(room);
    grid->addWidget(m_textArea, row, column, rows, columns);
}
