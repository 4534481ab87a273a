// Feeds arbitrary display names to the X11 display-name reader and the choice
// of the local socket. An accepted name has a colon and non-negative numbers;
// its host is the text before the first colon.
#include "libs/ssh/sshx11inforetriever.h"
#include "libs/ssh/x11socket.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace Ssh::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    X11DisplayInfo info;
    if (!SshX11InfoRetriever::parseDisplayName(name, &info))
        return 0;
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0 || info.hostName != name.left(colon) || info.display < 0 || info.screen < 0
        || info.displayName != name)
        abort();
    const QString local = X11Socket::localServerName(info);
    if (!local.isEmpty() && !local.endsWith(QString::number(info.display)))
        abort();
    return 0;
}
