// CWheelFocusFilter lets the spin boxes, sliders and combo boxes of docks and
// dialogs take the mouse wheel only once they have the keyboard focus: over
// any other, the wheel scrolls what holds it, so that scrolling a dock past
// its fields leaves their values as they were. Installed once on the
// application.
#pragma once

#include <QObject>

class QWidget;

class CWheelFocusFilter : public QObject
{
public:
    // Installs the one filter of the application (again: nothing).
    static void install();

    // A spin box, slider (scroll bars excepted) or combo box inside a dock
    // or a dialog.
    static bool isGuarded(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CWheelFocusFilter(QObject* parent);
};
