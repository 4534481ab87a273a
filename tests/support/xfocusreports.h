// Tells the X connection's report of a refused input focus from every other
// message: on a test display without a window manager, Qt gives the focus
// straight to the window the closing box or dock leaves, the X server refuses
// it if that window is being unmapped at the same moment, and Qt says so. A
// desktop's window manager takes the focus request instead, so no user sees it.
#pragma once

#include <QByteArray>
#include <QString>

namespace xfocusreports {

inline bool isFocusRefusal(const QString& message)
{
    return message.contains(QLatin1String("QXcbConnection: XCB error: 8 (BadMatch)"))
           && message.contains(QLatin1String("(SetInputFocus)"));
}

// An error stream without those reports; every other line stays.
inline QByteArray withoutFocusRefusals(const QByteArray& err)
{
    QByteArray kept;
    for (const QByteArray& line : err.split('\n')) {
        if (!line.isEmpty() && !isFocusRefusal(QString::fromUtf8(line)))
            kept += line + '\n';
    }
    return kept;
}

} // namespace xfocusreports
