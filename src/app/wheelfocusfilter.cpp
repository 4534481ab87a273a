// CWheelFocusFilter: the wheel of unfocused fields in docks and dialogs goes
// to what holds them.
#include "app/wheelfocusfilter.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>

namespace {

QPointer<CWheelFocusFilter> g_filter;

} // namespace

CWheelFocusFilter::CWheelFocusFilter(QObject* parent) : QObject(parent) {}

void CWheelFocusFilter::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (g_filter || !application)
        return;
    g_filter = new CWheelFocusFilter(application);
    application->installEventFilter(g_filter);
}

bool CWheelFocusFilter::isGuarded(const QWidget* widget)
{
    const bool field = qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
                       || (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
    if (!field)
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QDockWidget*>(w) || qobject_cast<const QDialog*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool CWheelFocusFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Polish)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isGuarded(widget))
        return false;
    if (type == QEvent::Polish) {
        // A wheel over a field with wheel focus would focus it first, and
        // turn its value at once.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (widget->hasFocus())
        return false;
    // Ignored, the event goes on to the widget's parents: the scroll area
    // around the field scrolls.
    event->ignore();
    return true;
}
