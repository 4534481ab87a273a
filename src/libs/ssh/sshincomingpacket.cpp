// Reception, decryption, MAC check and message parsing of server packets.
#include "sshincomingpacket.h"

#include "sshalgorithmlists.h"
#include "sshlogging.h"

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

} // namespace

// A parser body whose reader failures become the protocol error of the parser.
#define SSH_PARSE(reason, text, ...)                                   \
    try {                                                              \
        __VA_ARGS__                                                    \
    } catch (const SshPacketParseException &) {                        \
        throw SSH_SERVER_EXCEPTION(reason, text);                      \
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
    qCDebugSsh("%s: current data size = %d, new data size = %d",
               "void Ssh::Internal::SshIncomingPacket::consumeData(QByteArray &)", m_data.size(),
               available);
    if (available <= 0 || isComplete())
        return;

    const quint32 minSize = minPacketSize();
    if (quint32(m_data.size()) < minSize) {
        const int count = int(std::min<qint64>(minSize - quint32(m_data.size()), available));
        take(data, count);
        *taken += count;
        if (quint32(m_data.size()) < minSize)
            return;
    }

    if (m_length == 0) {
        const quint32 blockSize = cipherBlockSize();
        m_decrypter->decryptRange(m_data, 0, blockSize);
        calculateLength();
        qCDebugSsh("message type = %d", int(quint8(m_data.at(TypeOffset))));
        qCDebugSsh("decrypted length is %u", m_length);
        if (m_length > MaxPacketLength)
            invalidPacket();
    }

    const quint64 total = quint64(m_length) + 4 + macLength();
    if (total < quint64(m_data.size()))
        invalidPacket();
    if (m_data.capacity() < int(total))
        m_data.reserve(int(total));
    const int count = int(std::min<quint64>(total - quint64(m_data.size()),
                                            quint64(available - *taken)));
    if (count > 0) {
        take(data + *taken, count);
        *taken += count;
    }

    if (quint64(m_data.size()) == total) {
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
    SSH_PARSE(SSH_DISCONNECT_KEY_EXCHANGE_FAILED,
              "Key exchange failed: Server sent invalid SSH_MSG_KEXINIT packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              if (quint64(offset) + 16 > quint64(data.size())) throw SshPacketParseException();
              std::memcpy(exchangeData.cookie, data.constData() + offset, 16);
              offset += 16;
              exchangeData.keyAlgorithms = SshPacketParser::readNameList(data, &offset);
              exchangeData.serverHostKeyAlgorithms = SshPacketParser::readNameList(data, &offset);
              exchangeData.encryptionAlgorithmsClientToServer = SshPacketParser::readNameList(data, &offset);
              exchangeData.encryptionAlgorithmsServerToClient = SshPacketParser::readNameList(data, &offset);
              exchangeData.macAlgorithmsClientToServer = SshPacketParser::readNameList(data, &offset);
              exchangeData.macAlgorithmsServerToClient = SshPacketParser::readNameList(data, &offset);
              exchangeData.compressionAlgorithmsClientToServer = SshPacketParser::readNameList(data, &offset);
              exchangeData.compressionAlgorithmsServerToClient = SshPacketParser::readNameList(data, &offset);
              exchangeData.languagesClientToServer = SshPacketParser::readNameList(data, &offset);
              exchangeData.languagesServerToClient = SshPacketParser::readNameList(data, &offset);
              exchangeData.firstKexPacketFollows = SshPacketParser::readBool(data, &offset);)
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
    SSH_PARSE(SSH_DISCONNECT_KEY_EXCHANGE_FAILED,
              "Key exchange failed: Server sent invalid key exchange reply packet.",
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
            SSH_SOFT_ASSERT(false, SshIncomingPacketFile, return SshKeyExchangeReply());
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
        replyData.k_s.prepend(data.mid(TypeOffset + 1, 4));)
    return replyData;
}

SshDisconnect SshIncomingPacket::extractDisconnect() const
{
    SshDisconnect msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_DISCONNECT.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.reasonCode = SshPacketParser::readUint32(data, &offset);
              msg.description = SshPacketParser::readUserString(data, &offset);
              msg.language = SshPacketParser::readString(data, &offset);)
    return msg;
}

quint32 SshIncomingPacket::extractUnimplementedSeqNr() const
{
    quint32 seqNr = 0;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_UNIMPLEMENTED.",
              quint32 offset = TypeOffset + 1;
              seqNr = SshPacketParser::readUint32(payloadView(), &offset);)
    return seqNr;
}

SshDebug SshIncomingPacket::extractDebug() const
{
    SshDebug msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_DEBUG.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.display = SshPacketParser::readBool(data, &offset);
              msg.message = SshPacketParser::readUserString(data, &offset);
              msg.language = SshPacketParser::readString(data, &offset);)
    return msg;
}

SshUserAuthBanner SshIncomingPacket::extractUserAuthBanner() const
{
    SshUserAuthBanner msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_USERAUTH_BANNER.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.message = SshPacketParser::readUserString(data, &offset);
              msg.language = SshPacketParser::readString(data, &offset);)
    return msg;
}

SshUserAuthPkOkPacket SshIncomingPacket::extractUserAuthPkOk() const
{
    SshUserAuthPkOkPacket msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_USERAUTH_PK_OK.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.algoName = SshPacketParser::readString(data, &offset);
              msg.keyBlob = SshPacketParser::readString(data, &offset);)
    return msg;
}

SshUserAuthInfoRequestPacket SshIncomingPacket::extractUserAuthInfoRequest() const
{
    SshUserAuthInfoRequestPacket msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_USERAUTH_INFO_REQUEST.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.name = SshPacketParser::readUserString(data, &offset);
              msg.instruction = SshPacketParser::readUserString(data, &offset);
              msg.languageTag = SshPacketParser::readString(data, &offset);
              const quint32 promptCount = SshPacketParser::readUint32(data, &offset);
              for (quint32 i = 0; i < promptCount; ++i) {
                  msg.prompts << SshPacketParser::readUserString(data, &offset);
                  msg.echos << SshPacketParser::readBool(data, &offset);
              })
    return msg;
}

quint32 SshIncomingPacket::extractRequestSuccess() const
{
    quint32 port = 0;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_REQUEST_SUCCESS.",
              quint32 offset = TypeOffset + 1;
              port = SshPacketParser::readUint32(payloadView(), &offset);)
    return port;
}

SshChannelOpenGeneric SshIncomingPacket::extractChannelOpen() const
{
    SshChannelOpenGeneric msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid SSH_MSG_CHANNEL_OPEN packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.channelType = SshPacketParser::readString(data, &offset);
              msg.commonData[0] = SshPacketParser::readUint32(data, &offset);
              msg.commonData[1] = SshPacketParser::readUint32(data, &offset);
              msg.commonData[2] = SshPacketParser::readUint32(data, &offset);
              msg.typeSpecificData = data.mid(int(offset));)
    return msg;
}

SshChannelOpenForwardedTcpIp
SshIncomingPacket::extractChannelOpenForwardedTcpIp(const SshChannelOpenGeneric &genericData)
{
    SshChannelOpenForwardedTcpIp msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid SSH_MSG_CHANNEL_OPEN packet.",
              msg.remoteChannel = genericData.commonData[0];
              msg.remoteWindowSize = genericData.commonData[1];
              msg.remoteMaxPacketSize = genericData.commonData[2];
              const QByteArray &data = genericData.typeSpecificData;
              quint32 offset = 0;
              msg.remoteAddress = SshPacketParser::readString(data, &offset);
              msg.remotePort = SshPacketParser::readUint32(data, &offset);
              msg.originatorAddress = SshPacketParser::readString(data, &offset);
              msg.originatorPort = SshPacketParser::readUint32(data, &offset);)
    return msg;
}

SshChannelOpenX11 SshIncomingPacket::extractChannelOpenX11(const SshChannelOpenGeneric &genericData)
{
    SshChannelOpenX11 msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid SSH_MSG_CHANNEL_OPEN packet.",
              msg.remoteChannel = genericData.commonData[0];
              msg.remoteWindowSize = genericData.commonData[1];
              msg.remoteMaxPacketSize = genericData.commonData[2];
              const QByteArray &data = genericData.typeSpecificData;
              quint32 offset = 0;
              msg.originatorAddress = SshPacketParser::readString(data, &offset);
              msg.originatorPort = SshPacketParser::readUint32(data, &offset);)
    return msg;
}

SshChannelOpenFailure SshIncomingPacket::extractChannelOpenFailure() const
{
    SshChannelOpenFailure msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR,
              "Server sent invalid SSH_MSG_CHANNEL_OPEN_FAILURE packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              msg.reasonCode = SshPacketParser::readUint32(data, &offset);
              QByteArray reason = SshPacketParser::readString(data, &offset);
              const int zero = reason.indexOf('\0');
              if (zero >= 0) reason.truncate(zero);
              msg.reasonString = QString::fromLocal8Bit(reason);
              msg.language = SshPacketParser::readString(data, &offset);)
    return msg;
}

SshChannelOpenConfirmation SshIncomingPacket::extractChannelOpenConfirmation() const
{
    SshChannelOpenConfirmation msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR,
              "Server sent invalid SSH_MSG_CHANNEL_OPEN_CONFIRMATION packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              msg.remoteChannel = SshPacketParser::readUint32(data, &offset);
              msg.remoteWindowSize = SshPacketParser::readUint32(data, &offset);
              msg.remoteMaxPacketSize = SshPacketParser::readUint32(data, &offset);)
    return msg;
}

SshChannelWindowAdjust SshIncomingPacket::extractWindowAdjust() const
{
    SshChannelWindowAdjust msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_WINDOW_ADJUST packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              msg.bytesToAdd = SshPacketParser::readUint32(data, &offset);)
    return msg;
}

SshChannelData SshIncomingPacket::extractChannelData() const
{
    SshChannelData msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_DATA packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              msg.data = SshPacketParser::readString(data, &offset);)
    return msg;
}

SshChannelExtendedData SshIncomingPacket::extractChannelExtendedData() const
{
    SshChannelExtendedData msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_EXTENDED_DATA packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              msg.type = SshPacketParser::readUint32(data, &offset);
              msg.data = SshPacketParser::readString(data, &offset);)
    return msg;
}

QByteArray SshIncomingPacket::extractChannelRequestType() const
{
    QByteArray type;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_REQUEST packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              SshPacketParser::readUint32(data, &offset);
              type = SshPacketParser::readString(data, &offset);)
    return type;
}

bool SshIncomingPacket::extractChannelRequestWantReply() const
{
    bool wantReply = false;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid SSH_MSG_CHANNEL_REQUEST packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              SshPacketParser::readUint32(data, &offset);
              SshPacketParser::readString(data, &offset);
              wantReply = SshPacketParser::readBool(data, &offset);)
    return wantReply;
}

SshChannelExitStatus SshIncomingPacket::extractChannelExitStatus() const
{
    SshChannelExitStatus msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid exit-status packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              SshPacketParser::readString(data, &offset);
              if (SshPacketParser::readBool(data, &offset)) throw SshPacketParseException();
              msg.exitStatus = SshPacketParser::readUint32(data, &offset);)
    return msg;
}

SshChannelExitSignal SshIncomingPacket::extractChannelExitSignal() const
{
    SshChannelExitSignal msg;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid exit-signal packet.",
              const QByteArray data = payloadView();
              quint32 offset = TypeOffset + 1;
              msg.localChannel = SshPacketParser::readUint32(data, &offset);
              SshPacketParser::readString(data, &offset);
              if (SshPacketParser::readBool(data, &offset)) throw SshPacketParseException();
              msg.signal = SshPacketParser::readString(data, &offset);
              msg.coreDumped = SshPacketParser::readBool(data, &offset);
              msg.error = SshPacketParser::readUserString(data, &offset);
              msg.language = SshPacketParser::readString(data, &offset);)
    return msg;
}

quint32 SshIncomingPacket::extractRecipientChannel() const
{
    quint32 channel = 0;
    SSH_PARSE(SSH_DISCONNECT_PROTOCOL_ERROR, "Server sent invalid packet.",
              quint32 offset = TypeOffset + 1;
              channel = SshPacketParser::readUint32(payloadView(), &offset);)
    return channel;
}

} // namespace Internal
} // namespace Ssh
