// CFitScrollArea: a vertical scroll area as wide as its contents.
#include "dialogs/fitscrollarea.h"

#include <QEvent>
#include <QScrollBar>

// Raises a scroll area's minimum and preferred width to what its contents need, with the vertical
// scroll bar and both frame edges added; the hints of QScrollArea remain the lower bound. When the
// contents request a new layout, the event filter calls updateGeometry, so the surrounding layout
// asks for both hints again.
CFitScrollArea::CFitScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
}

int CFitScrollArea::contentsWidth() const
{
    const QWidget* contents = widget();
    if (!contents)
        return 0;
    return contents->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

QSize CFitScrollArea::minimumSizeHint() const
{
    QSize size = QScrollArea::minimumSizeHint();
    size.setWidth(qMax(size.width(), contentsWidth()));
    return size;
}

QSize CFitScrollArea::sizeHint() const
{
    QSize size = QScrollArea::sizeHint();
    size.setWidth(qMax(size.width(), contentsWidth()));
    return size;
}

bool CFitScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // No filter is installed in this class, since QScrollArea::setWidget already installs one on
    // the contents.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
