// Finds an entry of a main window's menu bar by its path of texts, as a user
// sees it: at each level the visible action of that text (a module's menu of
// that title, not a hidden one of another module). Header-only.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

inline QAction* visibleMenuAction(QMainWindow* window, const QStringList& path)
{
    QList<QAction*> actions = window->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& text : path) {
        found = nullptr;
        for (QAction* action : actions)
            if (action->text() == text && action->isVisible())
                found = action;
        if (!found)
            return nullptr;
        if (found->menu())
            actions = found->menu()->actions();
    }
    return found;
}
