// While a CPointerShield lives, the X pointer's own moves (the window
// system's mouse moves, enter and leave, hover) reach no widget of the
// application. On the shared display of a test run other tests move the
// pointer (they place it over their own views to pick and click), and a 3D
// view of this test's window under it highlights the selectable it passes
// over: a picture compared with another, or with a reference image, then
// shows that highlight. A test that drives no pointer itself keeps its
// pictures to what its commands did. Header-only.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class CPointerShield : public QObject
{
public:
    CPointerShield() { QCoreApplication::instance()->installEventFilter(this); }
    ~CPointerShield() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }
    CPointerShield(const CPointerShield&) = delete;
    CPointerShield& operator=(const CPointerShield&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!event->spontaneous())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};
