// What forwarding X11 to a local display needs to know of it: its name, host,
// authentication protocol and cookies, display and screen numbers.
#pragma once

#include <QByteArray>
#include <QString>

namespace Ssh {
namespace Internal {

struct X11DisplayInfo
{
    QString displayName;
    QString hostName;
    QByteArray protocol;
    QByteArray cookie;
    QByteArray randomCookie;
    int display = 0;
    int screen = 0;
};

} // namespace Internal
} // namespace Ssh
