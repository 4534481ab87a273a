// Reception, decryption, MAC check and message parsing of server packets.
#include "sshincomingpacket.h"

#include "sshalgorithmlists.h"
#include "sshlogging.h"

#include <QIODevice>

#include <botan/mem_ops.h>

#include <algorithm>
#include <cstring>

namespace Ssh {
namespace Internal {

const QByteArray SshIncomingPacket::ExitStatusType("exit-status");
const QByteArray SshIncomingPacket::ExitSignalType("exit-signal");
const QByteArray SshIncomingPacket::ForwardedTcpIpType("forwarded-tcpip");

namespace {

const char SshIncomingPacketFile[] = "src/libs/ssh/sshincomingpacket";

[[noreturn]] void invalidPacket()
{
    throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid packet.");
}

// Runs a message parser; a read past the data becomes the protocol error
// with the parser's own reason and text.
template <typename Body>
void failAs(int reason, const char *text, Body body)
{
    try {
        body();
    } catch (const SshPacketParseException &) {
        throw SSH_SERVER_EXCEPTION(reason, text);
    }
}

} // namespace

// Reads the fields of a message one after another from an offset on; each
// read past the data throws SshPacketParseException.
class SshFieldReader
{
public:
    SshFieldReader(const QByteArray &data, quint32 offset) : m_data(data), m_offset(offset) {}

    quint32 uint32() { return SshPacketParser::readUint32(m_data, &m_offset); }
    bool boolean() { return SshPacketParser::readBool(m_data, &m_offset); }
    QByteArray string() { return SshPacketParser::readString(m_data, &m_offset); }
    // A string field as a view of the packet's own bytes: valid while the
    // packet is.
    QByteArray stringView()
    {
        const quint32 length = SshPacketParser::asUint32(m_data, m_offset);
        if (quint64(m_offset) + 4 + length > quint64(m_data.size()))
            throw SshPacketParseException();
        const QByteArray view = QByteArray::fromRawData(m_data.constData() + m_offset + 4, int(length));
        m_offset += 4 + length;
        return view;
    }
    QString userString() { return SshPacketParser::readUserString(m_data, &m_offset); }
    SshNameList nameList() { return SshPacketParser::readNameList(m_data, &m_offset); }
    // The next count bytes as they stand.
    QByteArray bytes(int count)
    {
        if (quint64(m_offset) + quint64(count) > quint64(m_data.size()))
            throw SshPacketParseException();
        const QByteArray out = m_data.mid(int(m_offset), count);
        m_offset += quint32(count);
        return out;
    }
    // Everything after the fields read so far.
    QByteArray rest() const { return m_data.mid(int(m_offset)); }

private:
    const QByteArray &m_data;
    quint32 m_offset;
};

namespace {

// The parser over fields of data from offset on, failing as failAs does.
template <typename Read>
void parseFields(const QByteArray &data, quint32 offset, int reason, const char *text, Read read)
{
    failAs(reason, text, [&] {
        SshFieldReader in(data, offset);
        read(in);
    });
}

} // namespace

template <typename Read>
void SshIncomingPacket::parseMessage(int reason, const char *text, Read read) const
{
    failAs(reason, text, [&] {
        const QByteArray payload = payloadView();
        SshFieldReader in(payload, TypeOffset + 1);
        read(in);
    });
}

SshIncomingPacket::SshIncomingPacket() : m_decrypter(new SshDecryptionFacility) {}
SshIncomingPacket::~SshIncomingPacket() = default;

quint32 SshIncomingPacket::cipherBlockSize() const
{
    return std::max<quint32>(m_decrypter->cipherBlockLength(), 8);
}

quint32 SshIncomingPacket::macLength() const
{
    return m_decrypter->macSize();
}

void SshIncomingPacket::calculateLength() const
{
    // The first block is decrypted when it arrives (consume), so the length
    // field is plaintext whenever it is read.
    AbstractSshPacket::calculateLength();
}

void SshIncomingPacket::reset()
{
    clear();
    m_serverSeqNr = 0;
    m_decrypter->discardKeys();
}

void SshIncomingPacket::consumeData(QByteArray &newData)
{
    int taken = 0;
    consume(newData.constData(), newData.size(), &taken);
    if (taken > 0)
        newData.remove(0, taken);
}

void SshIncomingPacket::consumeData(const QByteArray &buffer, int *offset)
{
    int taken = 0;
    consume(buffer.constData() + *offset, buffer.size() - *offset, &taken);
    *offset += taken;
}

void SshIncomingPacket::take(const char *data, int count)
{
    m_data.append(data, count);
    qCDebugSsh("Took %d bytes from new data", count);
}

void SshIncomingPacket::consume(const char *data, int available, int *taken)
{
    *taken = 0;
    while (*taken < available && !isComplete()) {
        const int count = int(std::min<qint64>(missingBytes(), available - *taken));
        take(data + *taken, count);
        *taken += count;
        advance();
    }
}

qint64 SshIncomingPacket::readFrom(QIODevice &device, qint64 *budget)
{
    qint64 total = 0;
    while (!isComplete()) {
        const qint64 count = std::min<qint64>({qint64(missingBytes()), device.bytesAvailable(), *budget});
        if (count <= 0)
            break;
        const int before = m_data.size();
        m_data.resize(before + int(count));
        const qint64 read = device.read(m_data.data() + before, count);
        m_data.resize(before + int(std::max<qint64>(read, 0)));
        if (read <= 0)
            break;
        *budget -= read;
        total += read;
        advance();
    }
    return total;
}

quint32 SshIncomingPacket::missingBytes() const
{
    const quint32 minSize = minPacketSize();
    if (quint32(m_data.size()) < minSize)
        return minSize - quint32(m_data.size());
    return quint32(quint64(m_length) + 4 + macLength() - quint64(m_data.size()));
}

void SshIncomingPacket::advance()
{
    if (quint32(m_data.size()) < minPacketSize())
        return;
    if (m_length == 0) {
        const quint32 blockSize = cipherBlockSize();
        m_decrypter->decryptRange(m_data, 0, blockSize);
        calculateLength();
        qCDebugSsh("message type = %d", int(quint8(m_data.at(TypeOffset))));
        qCDebugSsh("decrypted length is %u", m_length);
        if (m_length > MaxPacketLength)
            invalidPacket();
        const quint64 total = quint64(m_length) + 4 + macLength();
        if (total < quint64(m_data.size()))
            invalidPacket();
        if (m_data.capacity() < int(total))
            m_data.reserve(int(total));
    }
    if (quint64(m_data.size()) == quint64(m_length) + 4 + macLength()) {
        qCDebugSsh("Message complete. Overall size: %u, payload size: %u", unsigned(m_data.size()),
                   unsigned(m_length - paddingLength() - 1));
        decrypt();
        ++m_serverSeqNr;
    }
}

void SshIncomingPacket::decrypt()
{
    const quint32 blockSize = cipherBlockSize();
    const quint32 len = length();
    if (len + 4 > blockSize)
        m_decrypter->decryptRange(m_data, blockSize, len + 4 - blockSize);
    const quint32 macLen = macLength();
    const QByteArray computed = generateMac(*m_decrypter, m_serverSeqNr);
    const bool macOk = quint32(computed.size()) == macLen
        && Botan::constant_time_compare(
               reinterpret_cast<const uint8_t *>(computed.constData()),
               reinterpret_cast<const uint8_t *>(m_data.constData()) + len + 4, macLen);
    if (!macOk) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_MAC_ERROR, "Message authentication failed.");
    }
    // The payload must hold at least the message number.
    if (quint32(paddingLength()) + 1 >= len)
        invalidPacket();
}

QByteArray SshIncomingPacket::payloadView() const
{
    const quint64 end = quint64(length()) + 4;
    if (end > quint64(m_data.size()) || quint64(paddingLength()) + 1 >= end - 4)
        throw SshPacketParseException();
    return QByteArray::fromRawData(m_data.constData(), int(end - paddingLength()));
}

SshKeyExchangeInit SshIncomingPacket::extractKeyExchangeInitData() const
{
    SshKeyExchangeInit exchangeData;
    parseMessage(SSH_DISCONNECT_KEY_EXCHANGE_FAILED,
                 "Key exchange failed: Server sent invalid SSH_MSG_KEXINIT packet.",
                 [&](SshFieldReader &in) {
        std::memcpy(exchangeData.cookie, in.bytes(16).constData(), 16);
        exchangeData.keyAlgorithms = in.nameList();
        exchangeData.serverHostKeyAlgorithms = in.nameList();
        exchangeData.encryptionAlgorithmsClientToServer = in.nameList();
        exchangeData.encryptionAlgorithmsServerToClient = in.nameList();
        exchangeData.macAlgorithmsClientToServer = in.nameList();
        exchangeData.macAlgorithmsServerToClient = in.nameList();
        exchangeData.compressionAlgorithmsClientToServer = in.nameList();
        exchangeData.compressionAlgorithmsServerToClient = in.nameList();
        exchangeData.languagesClientToServer = in.nameList();
        exchangeData.languagesServerToClient = in.nameList();
        exchangeData.firstKexPacketFollows = in.boolean();
    });
    return exchangeData;
}

namespace {

// Left-pads the magnitude of an mpint to width bytes.
QByteArray fixedWidth(const Botan::BigInt &value, int width)
{
    if (value.bytes() > size_t(width))
        throw SshPacketParseException();
    QByteArray out(width, 0);
    if (!value.is_zero())
        value.binary_encode(reinterpret_cast<uint8_t *>(out.data()) + (width - int(value.bytes())),
                            value.bytes());
    return out;
}

} // namespace

SshKeyExchangeReply SshIncomingPacket::extractKeyExchangeReply(const QByteArray &kexAlgo,
                                                               const QByteArray &hostKeyAlgo) const
{
    SshKeyExchangeReply replyData;
    failAs(SSH_DISCONNECT_KEY_EXCHANGE_FAILED,
           "Key exchange failed: Server sent invalid key exchange reply packet.", [&] {
        const QByteArray data = payloadView();
        quint32 topLevelOffset = TypeOffset + 1;
        replyData.k_s = SshPacketParser::readString(data, &topLevelOffset);
        quint32 k_sOffset = 0;
        const QByteArray keyType = SshPacketParser::readString(replyData.k_s, &k_sOffset);
        if (keyType != SshAlgorithmLists::keyTypeOfSignatureAlgorithm(hostKeyAlgo))
            throw SshPacketParseException();
        if (SshAlgorithmLists::isRsa(hostKeyAlgo)) {
            replyData.hostKeyParameters << SshPacketParser::readBigInt(replyData.k_s, &k_sOffset);
            replyData.hostKeyParameters << SshPacketParser::readBigInt(replyData.k_s, &k_sOffset);
        } else if (SshAlgorithmLists::isEcdsa(hostKeyAlgo)) {
            const QByteArray curve = SshPacketParser::readString(replyData.k_s, &k_sOffset);
            if (curve != hostKeyAlgo.mid(11))
                throw SshPacketParseException();
            replyData.q = SshPacketParser::readString(replyData.k_s, &k_sOffset);
        } else if (hostKeyAlgo == SshAlgorithmLists::Ed25519) {
            replyData.q = SshPacketParser::readString(replyData.k_s, &k_sOffset);
            if (replyData.q.size() != 32)
                throw SshPacketParseException();
        } else {
            SSH_SOFT_ASSERT(false, SshIncomingPacketFile, {});
        }

        if (kexAlgo == SshAlgorithmLists::DiffieHellmanGroup14Sha1
            || kexAlgo == SshAlgorithmLists::DiffieHellmanGroup14Sha256) {
            replyData.f = SshPacketParser::readBigInt(data, &topLevelOffset);
        } else if (kexAlgo.startsWith(SshAlgorithmLists::EcdhKeyExchangePrefix)) {
            replyData.q_s = SshPacketParser::readString(data, &topLevelOffset);
        } else if (kexAlgo == SshAlgorithmLists::Curve25519Sha256
                   || kexAlgo == SshAlgorithmLists::Curve25519Sha256LibSsh) {
            replyData.q_s = SshPacketParser::readString(data, &topLevelOffset);
            if (replyData.q_s.size() != 32)
                throw SshPacketParseException();
        } else {
            SSH_SOFT_ASSERT(false, SshIncomingPacketFile, {
                replyData = SshKeyExchangeReply();
                return;
            });
        }

        const QByteArray fullSignature = SshPacketParser::readString(data, &topLevelOffset);
        quint32 sigOffset = 0;
        if (SshPacketParser::readString(fullSignature, &sigOffset) != hostKeyAlgo)
            throw SshPacketParseException();
        replyData.signatureBlob = SshPacketParser::readString(fullSignature, &sigOffset);
        if (SshAlgorithmLists::isEcdsa(hostKeyAlgo)) {
            const int width = SshAlgorithmLists::ecdsaIntegerWidth(hostKeyAlgo);
            quint32 blobOffset = 0;
            const Botan::BigInt r = SshPacketParser::readBigInt(replyData.signatureBlob, &blobOffset);
            const Botan::BigInt s = SshPacketParser::readBigInt(replyData.signatureBlob, &blobOffset);
            replyData.signatureBlob = fixedWidth(r, width) + fixedWidth(s, width);
        } else if (hostKeyAlgo == SshAlgorithmLists::Ed25519) {
            if (replyData.signatureBlob.size() != 64)
                throw SshPacketParseException();
        }
        replyData.k_s.prepend(data.mid(TypeOffset + 1, 4));
    });
    return replyData;
}

SshDisconnect SshIncomingPacket::extractDisconnect() const
{
    SshDisconnect msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_DISCONNECT.", [&](SshFieldReader &in) {
        msg.reasonCode = in.uint32();
        msg.description = in.userString();
        msg.language = in.string();
    });
    return msg;
}

quint32 SshIncomingPacket::extractUnimplementedSeqNr() const
{
    quint32 seqNr = 0;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_UNIMPLEMENTED.", [&](SshFieldReader &in) {
        seqNr = in.uint32();
    });
    return seqNr;
}

SshDebug SshIncomingPacket::extractDebug() const
{
    SshDebug msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_DEBUG.", [&](SshFieldReader &in) {
        msg.display = in.boolean();
        msg.message = in.userString();
        msg.language = in.string();
    });
    return msg;
}

QList<QByteArray> SshIncomingPacket::extractServerSignatureAlgorithms() const
{
    QList<QByteArray> algorithms;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_EXT_INFO.", [&](SshFieldReader &in) {
        const quint32 count = in.uint32();
        for (quint32 i = 0; i < count; ++i) {
            const QByteArray name = in.string();
            if (name == "server-sig-algs")
                algorithms = in.nameList().names;
            else
                in.string();
        }
    });
    return algorithms;
}

SshUserAuthBanner SshIncomingPacket::extractUserAuthBanner() const
{
    SshUserAuthBanner msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_USERAUTH_BANNER.", [&](SshFieldReader &in) {
        msg.message = in.userString();
        msg.language = in.string();
    });
    return msg;
}

SshUserAuthPkOkPacket SshIncomingPacket::extractUserAuthPkOk() const
{
    SshUserAuthPkOkPacket msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_USERAUTH_PK_OK.", [&](SshFieldReader &in) {
        msg.algoName = in.string();
        msg.keyBlob = in.string();
    });
    return msg;
}

SshUserAuthInfoRequestPacket SshIncomingPacket::extractUserAuthInfoRequest() const
{
    SshUserAuthInfoRequestPacket msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_USERAUTH_INFO_REQUEST.",
                 [&](SshFieldReader &in) {
        msg.name = in.userString();
        msg.instruction = in.userString();
        msg.languageTag = in.string();
        const quint32 promptCount = in.uint32();
        for (quint32 i = 0; i < promptCount; ++i) {
            msg.prompts << in.userString();
            msg.echos << in.boolean();
        }
    });
    return msg;
}

quint32 SshIncomingPacket::extractRequestSuccess() const
{
    quint32 port = 0;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_REQUEST_SUCCESS.", [&](SshFieldReader &in) {
        port = in.uint32();
    });
    return port;
}

SshChannelOpenGeneric SshIncomingPacket::extractChannelOpen() const
{
    SshChannelOpenGeneric msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid SSH_MSG_CHANNEL_OPEN packet.",
                 [&](SshFieldReader &in) {
        msg.channelType = in.string();
        msg.commonData[0] = in.uint32();
        msg.commonData[1] = in.uint32();
        msg.commonData[2] = in.uint32();
        msg.typeSpecificData = in.rest();
    });
    return msg;
}

SshChannelOpenForwardedTcpIp
SshIncomingPacket::extractChannelOpenForwardedTcpIp(const SshChannelOpenGeneric &genericData)
{
    SshChannelOpenForwardedTcpIp msg;
    parseFields(genericData.typeSpecificData, 0, SSH_DISCONNECT_PROTOCOL_ERROR,
                "Server sent invalid SSH_MSG_CHANNEL_OPEN packet.", [&](SshFieldReader &in) {
        msg.remoteChannel = genericData.commonData[0];
        msg.remoteWindowSize = genericData.commonData[1];
        msg.remoteMaxPacketSize = genericData.commonData[2];
        msg.remoteAddress = in.string();
        msg.remotePort = in.uint32();
        msg.originatorAddress = in.string();
        msg.originatorPort = in.uint32();
    });
    return msg;
}

SshChannelOpenX11 SshIncomingPacket::extractChannelOpenX11(const SshChannelOpenGeneric &genericData)
{
    SshChannelOpenX11 msg;
    parseFields(genericData.typeSpecificData, 0, SSH_DISCONNECT_PROTOCOL_ERROR,
                "Server sent invalid SSH_MSG_CHANNEL_OPEN packet.", [&](SshFieldReader &in) {
        msg.remoteChannel = genericData.commonData[0];
        msg.remoteWindowSize = genericData.commonData[1];
        msg.remoteMaxPacketSize = genericData.commonData[2];
        msg.originatorAddress = in.string();
        msg.originatorPort = in.uint32();
    });
    return msg;
}

SshChannelOpenFailure SshIncomingPacket::extractChannelOpenFailure() const
{
    SshChannelOpenFailure msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid SSH_MSG_CHANNEL_OPEN_FAILURE packet.",
                 [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        msg.reasonCode = in.uint32();
        QByteArray reason = in.string();
        const int zero = reason.indexOf('\0');
        if (zero >= 0) reason.truncate(zero);
        msg.reasonString = QString::fromLocal8Bit(reason);
        msg.language = in.string();
    });
    return msg;
}

SshChannelOpenConfirmation SshIncomingPacket::extractChannelOpenConfirmation() const
{
    SshChannelOpenConfirmation msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR,
                 "Server sent invalid SSH_MSG_CHANNEL_OPEN_CONFIRMATION packet.", [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        msg.remoteChannel = in.uint32();
        msg.remoteWindowSize = in.uint32();
        msg.remoteMaxPacketSize = in.uint32();
    });
    return msg;
}

SshChannelWindowAdjust SshIncomingPacket::extractWindowAdjust() const
{
    SshChannelWindowAdjust msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_WINDOW_ADJUST packet.",
                 [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        msg.bytesToAdd = in.uint32();
    });
    return msg;
}

SshChannelData SshIncomingPacket::extractChannelData() const
{
    SshChannelData msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_DATA packet.",
                 [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        msg.data = in.stringView();
    });
    return msg;
}

SshChannelExtendedData SshIncomingPacket::extractChannelExtendedData() const
{
    SshChannelExtendedData msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_EXTENDED_DATA packet.",
                 [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        msg.type = in.uint32();
        msg.data = in.string();
    });
    return msg;
}

QByteArray SshIncomingPacket::extractChannelRequestType() const
{
    QByteArray type;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_REQUEST packet.",
                 [&](SshFieldReader &in) {
        in.uint32();
        type = in.string();
    });
    return type;
}

bool SshIncomingPacket::extractChannelRequestWantReply() const
{
    bool wantReply = false;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_REQUEST packet.",
                 [&](SshFieldReader &in) {
        in.uint32();
        in.string();
        wantReply = in.boolean();
    });
    return wantReply;
}

SshChannelExitStatus SshIncomingPacket::extractChannelExitStatus() const
{
    SshChannelExitStatus msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid exit-status packet.", [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        in.string();
        if (in.boolean()) throw SshPacketParseException();
        msg.exitStatus = in.uint32();
    });
    return msg;
}

SshChannelExitSignal SshIncomingPacket::extractChannelExitSignal() const
{
    SshChannelExitSignal msg;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid exit-signal packet.", [&](SshFieldReader &in) {
        msg.localChannel = in.uint32();
        in.string();
        if (in.boolean()) throw SshPacketParseException();
        msg.signal = in.string();
        msg.coreDumped = in.boolean();
        msg.error = in.userString();
        msg.language = in.string();
    });
    return msg;
}

quint32 SshIncomingPacket::extractRecipientChannel() const
{
    quint32 channel = 0;
    parseMessage(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid packet.", [&](SshFieldReader &in) {
        channel = in.uint32();
    });
    return channel;
}

} // namespace Internal
} // namespace Ssh
