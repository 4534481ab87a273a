// Feeds arbitrary bytes to the keyless binary packet layer, in pieces whose
// sizes come from the input, and hands every completed packet to the parser
// of its message number (all key exchange method and host key combinations
// for the reply). Only the library's protocol errors may come out.
#include "libs/ssh/sshalgorithmlists.h"
#include "libs/ssh/sshincomingpacket.h"

#include <QByteArray>

#include <cstdint>

using namespace Ssh::Internal;

namespace {

void parse(const SshIncomingPacket &p)
{
    // Each reader gets its own catch, so one that refuses the packet does not keep the next from
    // running. An exception of another type passes through and stops the fuzzer.
    const auto guarded = [](auto &&f) {
        try {
            f();
        } catch (const SshServerException &) {
        }
    };
    switch (p.type()) {
    case SSH_MSG_KEXINIT: guarded([&] { p.extractKeyExchangeInitData(); }); break;
    // The packet does not say which algorithms were negotiated, and the reply is read according to
    // them, so each pair is tried on the same bytes.
    case SSH_MSG_KEXDH_REPLY:
        for (const QByteArray &kex : SshAlgorithmLists::keyExchangeMethods())
            for (const QByteArray &host : SshAlgorithmLists::hostKeyAlgorithms())
                guarded([&] { p.extractKeyExchangeReply(kex, host); });
        break;
    case SSH_MSG_DISCONNECT: guarded([&] { p.extractDisconnect(); }); break;
    case SSH_MSG_UNIMPLEMENTED: guarded([&] { p.extractUnimplementedSeqNr(); }); break;
    case SSH_MSG_DEBUG: guarded([&] { p.extractDebug(); }); break;
    case SSH_MSG_USERAUTH_BANNER: guarded([&] { p.extractUserAuthBanner(); }); break;
    // Message number 60 has a different meaning for each authentication method, so both readings
    // are tried.
    case SSH_MSG_USERAUTH_PK_OK:
        guarded([&] { p.extractUserAuthPkOk(); });
        guarded([&] { p.extractUserAuthInfoRequest(); });
        break;
    case SSH_MSG_REQUEST_SUCCESS: guarded([&] { p.extractRequestSuccess(); }); break;
    case SSH_MSG_CHANNEL_OPEN:
        // The inner guards need the generic part: if reading that throws, both are skipped. A
        // refusal by the first inner reader still lets the second run.
        guarded([&] {
            const SshChannelOpenGeneric g = p.extractChannelOpen();
            guarded([&] { SshIncomingPacket::extractChannelOpenForwardedTcpIp(g); });
            guarded([&] { SshIncomingPacket::extractChannelOpenX11(g); });
        });
        break;
    case SSH_MSG_CHANNEL_OPEN_CONFIRMATION: guarded([&] { p.extractChannelOpenConfirmation(); }); break;
    case SSH_MSG_CHANNEL_OPEN_FAILURE: guarded([&] { p.extractChannelOpenFailure(); }); break;
    case SSH_MSG_CHANNEL_WINDOW_ADJUST: guarded([&] { p.extractWindowAdjust(); }); break;
    case SSH_MSG_CHANNEL_DATA: guarded([&] { p.extractChannelData(); }); break;
    case SSH_MSG_CHANNEL_EXTENDED_DATA: guarded([&] { p.extractChannelExtendedData(); }); break;
    // All three readers run whatever request name the packet carries, so the exit readers also
    // meet requests of other kinds.
    case SSH_MSG_CHANNEL_REQUEST:
        guarded([&] { p.extractChannelRequestType(); });
        guarded([&] { p.extractChannelExitStatus(); });
        guarded([&] { p.extractChannelExitSignal(); });
        break;
    default: guarded([&] { p.extractRecipientChannel(); }); break;
    }
    (void)p.payload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Gives 1 to 64, never 0, which would keep the loop below from advancing: a first byte of 63
    // gives 64, and 64 gives 1 again.
    const int piece = 1 + data[0] % 64; // bytes handed over per socket read
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    SshIncomingPacket packet;
    QByteArray buffer;
    int offset = 0;
    try {
        for (int pos = 0; pos < input.size(); pos += piece) {
            buffer += input.mid(pos, piece);
            // One piece can complete several packets, so reading goes on until the packet stays
            // incomplete. It is then kept, not cleared, and continues with the next piece.
            for (;;) {
                packet.consumeData(buffer, &offset);
                if (!packet.isComplete())
                    break;
                parse(packet);
                packet.clear();
            }
            // The offset counts from the start of the buffer, so it returns to 0 once the consumed
            // bytes are cut off. With 64 bytes held and an offset of 40, 24 stay for the next
            // round.
            buffer.remove(0, offset);
            offset = 0;
        }
    } catch (const SshServerException &) {
    }
    return 0;
}
