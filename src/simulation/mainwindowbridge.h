// IMainWindowBridge is the main window as the widget registry forwards to it.
// The main window implements it beside QMainWindow and registers itself with
// the widget registry under WIDGET_MAIN_WINDOW; code below the GUI reaches it
// only through WidgetManager().
#pragma once

#include <QtGlobal>

class IMainWindowBridge
{
public:
    virtual ~IMainWindowBridge() = default;

    // Redraws every pane of the view (all panes for -1), at once when
    // immediate, and updates the enabled actions when asked and the view is active.
    virtual void refreshView(qint64 viewId, bool immediate, bool updateActions) const = 0;
    // Enables Undo and Redo by the active simulation's undo and redo lists.
    virtual void refreshUndoRedoActions() = 0;
};
