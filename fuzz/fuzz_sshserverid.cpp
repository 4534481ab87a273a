// Feeds arbitrary bytes to the reading of the server's identification line,
// in pieces whose sizes come from the input, strict and tolerant. Only the
// library's protocol errors may come out; an identification read is one line
// without line end, within the length limit, and the bytes after it are left.
#include "libs/ssh/sshexception.h"
#include "libs/ssh/sshserveridentification.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace Ssh::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    if (size < 2)
        return 0;
    const int piece = 1 + data[0] % 64;
    const bool strict = data[1] & 1;
    const QByteArray input(reinterpret_cast<const char *>(data) + 2, int(size - 2));

    SshServerIdentification reader(strict);
    QByteArray buffer;
    try {
        for (int pos = 0; pos < input.size(); pos += piece) {
            buffer += input.mid(pos, piece);
            const int before = buffer.size();
            if (reader.consume(buffer)) {
                const QByteArray id = reader.identification();
                if (id.isEmpty() || id.contains('\n') || id.size() >= SshServerIdentification::MaxIdLength
                    || !id.startsWith("SSH-") || buffer.size() >= before)
                    std::abort();
                break;
            }
            if (buffer.size() > SshServerIdentification::MaxDataBeforeId + piece)
                std::abort();
        }
    } catch (const SshServerException &) {
    }
    return 0;
}
