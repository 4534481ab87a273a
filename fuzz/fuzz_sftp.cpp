// The SFTP client against a server whose bytes come from the input: the
// first part goes straight through packet reassembly and every reply reader;
// the rest drives an initialized SFTP channel over a keyless channel layer,
// the client queueing stats, listings, transfers to and from memory and
// directory downloads into a scratch folder, the server answering with
// arbitrary SFTP packets split at arbitrary points. Every failure must be a
// protocol error of the server; nothing may crash, leak or write outside the
// scratch folder. Uploads are at most two chunks long and an input drives at
// most kMaxOperations operations, so that an input costs little.
#include "fuzzscratch.h"
#include "sshfuzzwire.h"

#include "libs/ssh/sftpchannel.h"
#include "libs/ssh/sftpincomingpacket.h"
#include "libs/ssh/sshchannelmanager.h"
#include "libs/ssh/sshexception.h"
#include "libs/ssh/sshincomingpacket.h"
#include "libs/ssh/sshsendfacility.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>

using namespace Ssh;
using namespace Ssh::Internal;
using SshFuzzWire::route;
using SshFuzzWire::u32;

namespace {

void readAll(const QByteArray &input)
{
    QByteArray stream = input;
    SftpIncomingPacket p;
    try {
        while (!stream.isEmpty()) {
            const int before = stream.size();
            p.consumeData(stream);
            if (p.complete()) {
                switch (p.packetType()) {
                case SSH_FXP_VERSION: p.readServerVersion(); break;
                case SSH_FXP_STATUS: p.readStatusReply(); break;
                case SSH_FXP_HANDLE: p.readHandleReply(); break;
                case SSH_FXP_DATA: p.readDataReply(); break;
                case SSH_FXP_NAME: {
                    for (const SftpNameEntry &e : p.readNameReply().entries)
                        fileInfoFromAttributes(e.fileName, e.attributes);
                    break;
                }
                case SSH_FXP_ATTRS: fileInfoFromAttributes("x", p.readAttrsReply().attributes); break;
                default: break;
                }
                p.clear();
            } else if (stream.size() == before) {
                break;
            }
        }
    } catch (const SshServerException &) {
    }
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

constexpr int kMaxOperations = 256;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *in = reinterpret_cast<const char *>(data);
    if (size < 2)
        return 0;
    // First byte: how much of the input goes to the plain readers.
    const size_t split = std::min<size_t>(size - 1, size_t(quint8(in[0])) * 4);
    readAll(QByteArray(in + 1, int(split)));
    size_t pos = 1 + split;
    const auto next = [&]() -> quint8 { return pos < size ? quint8(in[pos++]) : 0; };

    static const QString root = FuzzScratch::folder() + QStringLiteral("/run");
    SshSendFacility facility(nullptr);
    facility.setPacketTap([](const QByteArray &) {});
    {
        SshChannelManager manager(facility, nullptr);
        QSharedPointer<SftpChannel> sftp = manager.createSftpChannel();
        try {
            sftp->initialize();
            route(manager, SSH_MSG_CHANNEL_OPEN_CONFIRMATION, u32(0) + u32(7) + u32(0x100000) + u32(0x8000));
            route(manager, SSH_MSG_CHANNEL_SUCCESS, u32(0));
            // Version 3 unless the input starts its server bytes otherwise.
            route(manager, SSH_MSG_CHANNEL_DATA, u32(0) + u32(9) + u32(5) + char(2) + u32(3));
            for (int operations = 0; pos < size && operations < kMaxOperations; ++operations) {
                const quint8 op = next();
                switch (op % 12) {
                case 0: sftp->statFile(QStringLiteral("/a/b")); break;
                case 1: sftp->listDirectory(QStringLiteral("/d")); break;
                case 2: {
                    QSharedPointer<QBuffer> b(new QBuffer);
                    b->open(QIODevice::ReadWrite);
                    sftp->downloadFile(QStringLiteral("/f"), b);
                    break;
                }
                case 3: {
                    QSharedPointer<QBuffer> b(new QBuffer);
                    b->setData(QByteArray(int(next()) * 256, 'u'));
                    sftp->uploadFile(b, QStringLiteral("/g"), SftpOverwriteMode(next() % 4));
                    break;
                }
                case 4: sftp->downloadDir(QStringLiteral("/t"), root, SftpOverwriteMode(next() % 3)); break;
                case 5: sftp->createFile(QStringLiteral("/c"), SftpOverwriteMode(next() % 3)); break;
                case 6: sftp->createDirectory(QStringLiteral("/m")); break;
                case 7: sftp->closeChannel(); break;
                case 8: route(manager, SSH_MSG_CHANNEL_CLOSE, u32(0)); break;
                default: {
                    // Server bytes: two length bytes, then the bytes.
                    int length = next() << 8;
                    length |= next();
                    const int available = int(size - pos);
                    const QByteArray bytes(in + pos, qMin(length, available));
                    pos += size_t(bytes.size());
                    route(manager, SSH_MSG_CHANNEL_DATA, u32(0) + u32(quint32(bytes.size())) + bytes);
                    break;
                }
                }
            }
        } catch (const SshServerException &) {
            // The connection would end here, with this error.
        }
        manager.closeAllChannels(SshChannelManager::CloseAndReset);
        sftp.clear();
    }
    FuzzScratch::removeTree(root);
    QCoreApplication::processEvents();
    return 0;
}
