// Drives the channel manager of a keyless connection with a sequence taken
// from the input: the client creates, starts, reads, writes, closes and drops
// remote processes and shells, and the server sends connection-layer
// messages (numbers 80 to 100) with arbitrary fields. Every failure must be
// a protocol error of the server; nothing may crash or leak.
#include "sshfuzzwire.h"

#include "libs/ssh/sshchannelmanager.h"
#include "libs/ssh/sshexception.h"
#include "libs/ssh/sshincomingpacket.h"
#include "libs/ssh/sshremoteprocess.h"
#include "libs/ssh/sshsendfacility.h"

#include <QCoreApplication>
#include <QList>
#include <QSharedPointer>

#include <cstdint>

using namespace Ssh;
using namespace Ssh::Internal;

using SshFuzzWire::route;

namespace {

// Qt messages are dropped here, so what one input makes the code log does not flood the fuzzer's
// output.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static because the event processing at the end of each input needs an application object
    // long after this function has returned.
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *in = reinterpret_cast<const char *>(data);
    size_t pos = 0;
    // Past the end of the input this gives 0 and leaves pos alone, so an operation cut short still
    // gets its operands and the loop then ends.
    const auto next = [&]() -> quint8 { return pos < size ? quint8(in[pos++]) : 0; };

    SshSendFacility facility(nullptr);
    quint64 sentBytes = 0;
    facility.setPacketTap([&sentBytes](const QByteArray &p) { sentBytes += quint64(p.size()); });
    {
        // The facility is declared outside this block, so it outlives the manager that sends
        // through it.
        SshChannelManager manager(facility, nullptr);
        QList<QSharedPointer<SshRemoteProcess>> procs;
        try {
            while (pos < size) {
                const quint8 op = next();
                // The index byte is consumed even when the list is empty, so how the later bytes
                // are read does not depend on how many processes exist. Callers must handle the
                // null result.
                const auto pick = [&]() -> SshRemoteProcess * {
                    const quint8 k = next();
                    return procs.isEmpty() ? nullptr : procs.at(k % procs.size()).data();
                };
                // Remainders 8 and 9 both fall to the default case, so about one operation in five
                // is a server message. No state is tracked: a process may be started twice, or
                // written to before its start or after its close.
                switch (op % 10) {
                case 0:
                    procs << manager.createRemoteProcess("cmd");
                    break;
                case 1:
                    procs << manager.createRemoteShell();
                    break;
                case 2:
                    if (SshRemoteProcess *p = pick()) {
                        p->addToEnvironment("ORVEL_F", "1");
                        p->start();
                    }
                    break;
                case 3:
                    if (SshRemoteProcess *p = pick())
                        p->close();
                    break;
                case 4:
                    if (SshRemoteProcess *p = pick()) {
                        p->readAllStandardOutput();
                        p->readAllStandardError();
                        p->read(next());
                    }
                    break;
                case 5:
                    if (SshRemoteProcess *p = pick()) {
                        p->write(QByteArray(next(), 'w'));
                        p->sendSignal(SshRemoteProcess::Signal(next() % 14));
                    }
                    break;
                // Gives up the list's reference without closing the process first, so server
                // messages for its channel can still follow.
                case 6: {
                    const quint8 k = next();
                    if (!procs.isEmpty())
                        procs.removeAt(k % procs.size());
                    break;
                }
                case 7:
                    manager.closeAllChannels(SshChannelManager::CloseOnly);
                    break;
                default: {
                    // A server message: number, two length bytes, the fields.
                    const quint8 type = quint8(80 + next() % 21);
                    // Two statements fix the order of the two reads, high byte first. Bytes 1 and
                    // 2 give 258; with only 10 bytes left, the fields are those 10 and pos lands
                    // exactly on size.
                    int length = next() << 8;
                    length |= next();
                    const int available = int(size - pos);
                    const QByteArray fields(in + pos, qMin(length, available));
                    pos += size_t(fields.size());
                    route(manager, type, fields);
                    break;
                }
                }
            }
        } catch (const SshServerException &) {
            // The connection would end here, with this error.
        }
        // Runs after a protocol error too, while the manager and the process handles still exist.
        manager.closeAllChannels(SshChannelManager::CloseAndReset);
        procs.clear();
    }
    // Delivers events still posted by this input, so they do not carry over into the next one.
    QCoreApplication::processEvents();
    return 0;
}
