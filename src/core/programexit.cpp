// CProgramExit: the exit of the event loop and the state that it is ending.
#include "core/programexit.h"

#include <QCoreApplication>

namespace
{
bool g_ending = false;
QMetaObject::Connection g_endWatch;
} // namespace

void CProgramExit::request(int code)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (!g_ending) {
        g_ending = true;
        // exec emits aboutToQuit once its loop has returned: the teardown
        // after it (the saves of closing cases) may wait in loops again.
        g_endWatch = QObject::connect(application, &QCoreApplication::aboutToQuit, [] {
            g_ending = false;
            QObject::disconnect(g_endWatch);
        });
    }
    QCoreApplication::exit(code);
}

bool CProgramExit::isEnding()
{
    return g_ending;
}
