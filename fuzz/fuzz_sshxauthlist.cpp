// Feeds arbitrary output of "xauth list" to the X11 retriever's reader, with
// the display name taken from the input's last line. A success must give the
// protocol named and a cookie of the hexadecimal text's half length.
#include "libs/ssh/sshx11inforetriever.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace Ssh::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.lastIndexOf('\n');
    const QByteArray output = split < 0 ? input : input.left(split + 1);
    const QString display = split < 0 ? QStringLiteral(":0") : QString::fromUtf8(input.mid(split + 1));

    X11DisplayInfo info;
    const QString error = SshX11InfoRetriever::parseListOutput(output, display, &info);
    if (error.isEmpty()) {
        const QList<QByteArray> fields = output.split('\n').first().simplified().split(' ');
        if (info.protocol != "MIT-MAGIC-COOKIE-1" || info.cookie.isEmpty()
            || info.cookie.size() * 2 != fields.at(2).size() || info.displayName != display)
            abort();
    }
    return 0;
}
