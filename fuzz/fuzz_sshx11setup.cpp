// Feeds arbitrary bytes, growing in pieces whose sizes come from the input, to
// the check of a forwarded X11 client's connection set-up. Accepted must mean
// the cookie lies inside the bytes at the offset given, after a set-up that
// names the protocol; a verdict, once given, never changes as bytes arrive.
#include "libs/ssh/sshx11setupreader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using Ssh::Internal::SshX11SetupReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int piece = 1 + data[0] % 64;
    // Short cookies let the fuzzer find accepted set-ups too.
    const QByteArray cookie = QByteArray(1 + data[1] % 4, char(data[1]));
    const QByteArray protocol("MIT-MAGIC-COOKIE-1");
    const QByteArray input(reinterpret_cast<const char *>(data) + 2, int(size - 2));

    QByteArray received;
    SshX11SetupReader::Result verdict = SshX11SetupReader::NeedMore;
    for (int at = 0; at < input.size() || at == 0; at += piece) {
        received += input.mid(at, piece);
        int offset = -1;
        const SshX11SetupReader::Result r = SshX11SetupReader::read(received, protocol, cookie, &offset);
        if (verdict != SshX11SetupReader::NeedMore && r != verdict)
            abort();
        if (r == SshX11SetupReader::Accepted
            && (offset < 12 + protocol.size() || received.mid(offset, cookie.size()) != cookie
                || received.mid(12, protocol.size()) != protocol))
            abort();
        if (r == SshX11SetupReader::NeedMore && received.size() > SshX11SetupReader::MaxQueued)
            abort();
        verdict = r;
        if (input.isEmpty())
            break;
    }
    return 0;
}
