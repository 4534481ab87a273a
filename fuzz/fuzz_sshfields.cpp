// Runs the SSH field readers over arbitrary bytes in an order chosen by the
// input, at fixed and advancing offsets. Only SshPacketParseException may
// come out, and an advancing read never moves the offset past the data.
#include "libs/ssh/sshpacketparser.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace Ssh::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t program = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    quint32 offset = 0;
    for (int step = 0; step < 64; ++step) {
        const int op = (program >> (step % 4) * 2 & 3) + (step & 4);
        try {
            switch (op) {
            case 0: SshPacketParser::readBool(bytes, &offset); break;
            case 1: SshPacketParser::readUint32(bytes, &offset); break;
            case 2: SshPacketParser::readString(bytes, &offset); break;
            case 3: SshPacketParser::readNameList(bytes, &offset); break;
            case 4: SshPacketParser::readBigInt(bytes, &offset); break;
            case 5: SshPacketParser::readUserString(bytes, &offset); break;
            case 6: SshPacketParser::readUint64(bytes, &offset); break;
            default:
                SshPacketParser::readString(bytes, quint32(step));
                SshPacketParser::readUint64(bytes, quint32(step));
                break;
            }
        } catch (const SshPacketParseException &) {
            return 0;
        }
        if (offset > quint32(bytes.size()))
            abort();
    }
    return 0;
}
