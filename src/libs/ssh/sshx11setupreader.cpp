// The X11 connection set-up check of forwarded X11 channels.
#include "sshx11setupreader.h"

#include <botan/mem_ops.h>

namespace Ssh {
namespace Internal {

namespace {
// Judges the start of an X11 client's stream in stages, as soon as the bytes for each are there. A
// wrong value is rejected at once, and a short buffer asks for more until it exceeds MaxQueued. No
// state is kept, so the caller passes the whole buffer each time.
const int FixedPartSize = 12; // byte order, pad, major, minor, name length, data length, pad
const quint16 X11MajorVersion = 11;

// Rounds up to a multiple of four: 18 gives 20, 16 stays 16.
int padded(int n)
{
    return (n + 3) & ~3;
}
} // namespace

SshX11SetupReader::Result SshX11SetupReader::read(const QByteArray &received,
                                                  const QByteArray &protocol,
                                                  const QByteArray &randomCookie, int *cookieOffset)
{
    const auto needMore = [&received] {
        return received.size() > MaxQueued ? Rejected : NeedMore;
    };
    if (received.isEmpty())
        return NeedMore;
    const char order = received.at(0);
    if (order != 'B' && order != 'l')
        return Rejected;
    if (received.size() < FixedPartSize)
        return needMore();
    // Bytes 00 0B after 'B' and 0B 00 after 'l' both give 11.
    const auto card16 = [&received, order](int at) {
        const quint16 hi = quint8(received.at(order == 'B' ? at : at + 1));
        const quint16 lo = quint8(received.at(order == 'B' ? at + 1 : at));
        return quint16((hi << 8) | lo);
    };
    if (card16(2) != X11MajorVersion)
        return Rejected;
    const int nameLength = card16(6);
    const int dataLength = card16(8);
    if (nameLength != protocol.size() || dataLength != randomCookie.size() || randomCookie.isEmpty())
        return Rejected;
    // An 18-byte name takes 20 bytes, so the cookie starts at 12 + 20 = 32.
    const int dataOffset = FixedPartSize + padded(nameLength);
    if (received.size() < dataOffset + padded(dataLength))
        return needMore();
    if (received.mid(FixedPartSize, nameLength) != protocol)
        return Rejected;
    // The time taken does not depend on where the bytes differ, so it tells the client nothing
    // about the cookie.
    if (!Botan::constant_time_compare(
            reinterpret_cast<const uint8_t *>(received.constData() + dataOffset),
            reinterpret_cast<const uint8_t *>(randomCookie.constData()), size_t(dataLength)))
        return Rejected;
    *cookieOffset = dataOffset;
    return Accepted;
}

} // namespace Internal
} // namespace Ssh
