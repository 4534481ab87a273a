// The check that a call runs on the GUI thread, for objects whose tables
// belong to it. Builds with ORVEL_THREAD_CHECKS (the sanitizer builds and
// Debug builds) keep it and end the process with a message on a call from
// another thread, so a test that makes one fails; other builds drop it.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#ifdef ORVEL_THREAD_CHECKS
constexpr bool kGuiThreadChecks = true;
#else
constexpr bool kGuiThreadChecks = false;
#endif

// Before the application object exists (and after it is gone) there is only
// one thread, and every call passes.
inline void checkGuiThread(const char* owner)
{
    if constexpr (kGuiThreadChecks) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread())
            qFatal("%s: called off the GUI thread, which its tables belong to", owner);
    } else {
        Q_UNUSED(owner);
    }
}
