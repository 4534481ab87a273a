// Reads the connection set-up a remote X client sends first on a forwarded
// X11 channel (byte order, protocol version, authorization name and data) and
// checks that it offers exactly the random cookie this connection handed out.
#pragma once

#include <QByteArray>

namespace Ssh {
namespace Internal {

class SshX11SetupReader
{
public:
    enum Result { NeedMore, Accepted, Rejected };

    // At most this many bytes are kept while the set-up is incomplete.
    static const int MaxQueued = 64 * 1024;

    // Examines the bytes received so far. Accepted: the set-up names
    // 'protocol' and carries 'randomCookie' (compared in constant time),
    // which begins at *cookieOffset. Rejected: anything else, including a
    // set-up still incomplete after MaxQueued bytes.
    static Result read(const QByteArray &received, const QByteArray &protocol,
                       const QByteArray &randomCookie, int *cookieOffset);
};

} // namespace Internal
} // namespace Ssh
