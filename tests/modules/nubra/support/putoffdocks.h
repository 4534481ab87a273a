// Two docks of a kind made while widgets are put off, as the main window makes
// them, and the check that such a dock shows the window the same name, title,
// size limits and features as one built at once, and still waits after
// following the active case.
#pragma once

#include "docks/dockwidget.h"

#include <QtTest>

#include <memory>
#include <utility>

namespace putoffdocks {

template <class Dock>
std::pair<std::unique_ptr<Dock>, std::unique_ptr<Dock>> makePutOff()
{
    const CDockWidget::CDeferWidgetsScope deferred;
    return {std::make_unique<Dock>(), std::make_unique<Dock>()};
}

// follow tells the dock the case it is to follow.
template <class Dock, class Follow>
void checkWaiting(Dock* dock, const QDockWidget* eager, Follow follow)
{
    QVERIFY(dock->hasPendingWidgets());
    QCOMPARE(dock->objectName(), eager->objectName());
    QCOMPARE(dock->windowTitle(), eager->windowTitle());
    QCOMPARE(dock->minimumSize(), eager->minimumSize());
    QCOMPARE(dock->features(), eager->features());
    follow(dock);
    QVERIFY(dock->hasPendingWidgets());
}

} // namespace putoffdocks
