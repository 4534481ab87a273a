// Runs xdotool, the X server's own pointer and keyboard input, for the tests
// that drive a real window on their own display, and names the places its
// commands move the pointer to.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace xdotool {

// Runs one command chain while the event loop keeps running; whether it
// ended well.
inline bool run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QTest::qWait(10);
    // The last events reach the window.
    QTest::qWait(200);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The command that moves the pointer to a point of the widget.
inline QStringList moveTo(const QWidget* widget, QPoint p)
{
    const QPoint g = widget->mapToGlobal(p);
    return {QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())};
}

} // namespace xdotool
