// Waiting in the SSH tests for a condition that events bring about.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace SshTestWait {

// Handles events as they arrive until 'done' holds or 'ms' have passed;
// answers 'done'. QTest::qWait would sleep 10 ms between rounds of events,
// which throttles bulk transfers; the tick wakes the loop to check the time
// limit and conditions that no event of this thread announces.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(5);
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

} // namespace SshTestWait
