// Splits arbitrary bytes into agent messages as the agent client frames them
// (uint32 length, at most 256 KiB) and runs the answer readers over each.
// Only SshPacketParseException may come out.
#include "libs/ssh/sshagent.h"
#include "libs/ssh/sshpacketparser.h"

#include <QByteArray>

#include <cstdint>

using namespace Ssh::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    quint32 offset = 0;
    while (offset + 4 <= quint32(input.size())) {
        const quint32 length = SshPacketParser::asUint32(input, offset);
        // The client waits for a whole message; a shorter rest is never parsed.
        if (length == 0 || length > SshAgent::MaxMessageSize || length > quint32(input.size()) - offset - 4)
            return 0;
        offset += 4;
        const QByteArray message = input.mid(int(offset), int(length));
        offset += length;
        try {
            if (quint8(message.at(0)) == 12)
                SshAgent::parseIdentitiesAnswer(message);
            else
                SshAgent::parseSignResponse(message);
        } catch (const SshPacketParseException &) {
        }
    }
    return 0;
}
