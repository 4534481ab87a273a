// CFitToolBox: a tool box as wide as its widest page.
#include "dialogs/fittoolbox.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The scroll area QToolBox puts each page in.
QScrollArea* pageArea(QWidget* page)
{
    // The scroll area is two parents up: the page sits in the viewport, and the viewport in the
    // area.
    QWidget* viewport = page ? page->parentWidget() : nullptr;
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

} // namespace

CFitToolBox::CFitToolBox(QWidget* parent)
    : QToolBox(parent)
{
}

void CFitToolBox::itemInserted(int index)
{
    QToolBox::itemInserted(index);
    // The filter lets a page's later layout requests reach eventFilter, which measures again.
    if (QWidget* page = widget(index))
        page->installEventFilter(this);
    fitPages();
}

void CFitToolBox::itemRemoved(int index)
{
    QToolBox::itemRemoved(index);
    // The page removed may have been the widest, so the others can become narrower.
    fitPages();
}

bool CFitToolBox::eventFilter(QObject* watched, QEvent* event)
{
    // A removed page still has the filter, but indexOf gives -1 for it and its requests are passed
    // over.
    if (event->type() == QEvent::LayoutRequest && indexOf(qobject_cast<QWidget*>(watched)) >= 0)
        fitPages();
    return QToolBox::eventFilter(watched, event);
}

// Measures all pages first, then gives each area the same minimum. Pages of 180 and 240 with a 16
// pixel scroll bar and a 1 pixel frame both get 240 + 16 + 2 = 258.
void CFitToolBox::fitPages()
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        if (QWidget* page = widget(i))
            widest = qMax(widest, page->minimumSizeHint().width());
    for (int i = 0; i < count(); ++i) {
        QScrollArea* area = pageArea(widget(i));
        if (!area)
            continue;
        const int width = widest + area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth();
        // Areas already at this width are left alone, so a layout request that changes nothing
        // sets nothing.
        if (area->minimumWidth() != width)
            area->setMinimumWidth(width);
    }
}
