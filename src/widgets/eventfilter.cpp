// The application-wide mouse filter that drives a slider drag.
#include "widgets/eventfilter.h"

#include "widgets/multiplehandleslider.h"

#include <QCoreApplication>
#include <QMouseEvent>

// Turns the mouse events of a running drag into calls on the slider, until a button release ends
// it.
CEventFilter::CEventFilter(CMultipleHandleSlider* slider)
    : QObject(nullptr), m_pSlider(slider)
{
}

bool CEventFilter::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        m_pSlider->eventHandleMoved(static_cast<QMouseEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        // The filter goes first, so that mouse events set off by mouseReleased are no longer
        // consumed here.
        QCoreApplication::instance()->removeEventFilter(this);
        m_pSlider->mouseReleased();
        return true;
    default:
        return QObject::eventFilter(object, event);
    }
}
