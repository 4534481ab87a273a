// Building, padding, authenticating and encrypting the client's packets.
#include "sshoutgoingpacket.h"

#include "sshalgorithmlists.h"
#include "sshbytequeue.h"
#include "sshcryptofacility.h"
#include "sshlogging.h"
#include "sshpacketparser.h"

#include <QtEndian>

#include <algorithm>

namespace Ssh {
namespace Internal {

// Builds SSH messages in the inherited buffer m_data and turns them into packets ready to send.
// The message builders start with init(), which discards the previous message, chain append calls
// in protocol field order and end in finalize(); generateSignedPublicKeyRequestBody() alone stops
// before that. finalize() either stores the payload, when holding applies, or pads, sets the
// length, computes the MAC and encrypts, in that order. Stored payloads leave through
// takeHeldPayloads() and are framed by generateFromPayload(). The sequence number is a reference
// to the caller's counter, read at encryption and not advanced here, so it and the encrypter must
// outlive this object.
SshOutgoingPacket::SshOutgoingPacket(const SshEncryptionFacility &encrypter, const quint32 &seqNr)
    : m_encrypter(encrypter), m_seqNr(seqNr)
{
}

quint32 SshOutgoingPacket::cipherBlockSize() const
{
    return std::max<quint32>(m_encrypter.cipherBlockLength(), 4);
}

quint32 SshOutgoingPacket::macLength() const
{
    return m_encrypter.macSize();
}

quint32 SshOutgoingPacket::sizeDivisor() const
{
    // SSH wants packet sizes in multiples of at least 8, even when the cipher's own block is
    // smaller.
    return std::max<quint32>(cipherBlockSize(), 8);
}

// Joins the names with commas and puts the byte count in front: "a" and "bc" become 00 00 00 04
// followed by a,bc. The result already has its length, so it is added with appendRaw();
// appendString() would prefix a second one. An empty list gives four zero bytes.
QByteArray SshOutgoingPacket::encodeNameList(const QList<QByteArray> &list)
{
    QByteArray joined;
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            joined += ',';
        joined += list.at(i);
    }
    return encodeString(joined);
}

// Writes each mode as one opcode byte and a four-byte big-endian value, so two modes take 2 * 5 +
// 1 = 11 bytes. The result has no length prefix; generatePtyRequestPacket() adds it through
// appendString().
QByteArray SshOutgoingPacket::encodeTerminalModes(const SshPseudoTerminal::ModeMap &modes)
{
    QByteArray encoded;
    for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
        char value[4];
        qToBigEndian<quint32>(it.value(), value);
        encoded += char(it.key());
        encoded.append(value, 4);
    }
    // The terminator is needed even for an empty map, which encodes as this single byte.
    encoded += char(0); // TTY_OP_END
    return encoded;
}

SshOutgoingPacket &SshOutgoingPacket::init(SshPacketType type)
{
    // Cutting back to six bytes drops the old message. The five header bytes before the type mean
    // nothing until finalize() fills them in.
    m_data.resize(int(TypeOffset + 1));
    m_data[TypeOffset] = char(type);
    m_length = 0;
    return *this;
}

SshOutgoingPacket &SshOutgoingPacket::appendInt(quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    m_data.append(bytes, 4);
    return *this;
}

SshOutgoingPacket &SshOutgoingPacket::appendBool(bool value)
{
    m_data += char(value ? 1 : 0);
    return *this;
}

SshOutgoingPacket &SshOutgoingPacket::appendString(const QByteArray &string)
{
    appendInt(quint32(string.size()));
    m_data += string;
    return *this;
}

SshOutgoingPacket &SshOutgoingPacket::appendMpInt(const Botan::BigInt &number)
{
    // encodeMpInt() brings its own length prefix, so none is added here.
    m_data += encodeMpInt(number);
    return *this;
}

SshOutgoingPacket &SshOutgoingPacket::appendRaw(const QByteArray &bytes)
{
    m_data += bytes;
    return *this;
}

void SshOutgoingPacket::setPadding()
{
    // At least MinPaddingLength bytes, and as many more as make the whole
    // packet up to the MAC a multiple of the cipher's block size.
    const quint32 divisor = sizeDivisor();
    // k runs from 1 to divisor and is never 0. With divisor 16, a 6-byte buffer gives k = 16 - 10
    // = 6 and 10 bytes of padding, 16 in total. A 12-byte buffer plus the minimum is already
    // aligned, so k = 16 and the packet grows to 32.
    const quint32 k = divisor - (quint32(m_data.size()) + MinPaddingLength) % divisor;
    const int padding = int(MinPaddingLength + k);
    const int at = m_data.size();
    m_data.resize(at + padding);
    m_encrypter.fillPadding(m_data.data() + at, padding);
    m_data[PaddingLengthOffset] = char(padding);
}

void SshOutgoingPacket::reserveTail(int payloadToCome)
{
    // Padding is at most a block and MinPaddingLength; MACs at most 64 bytes.
    const int needed = m_data.size() + payloadToCome + int(sizeDivisor() + MinPaddingLength + 64);
    // Reserving once lets the padding and the MAC be added without moving the buffer again.
    if (m_data.capacity() < needed)
        m_data.reserve(needed);
}

void SshOutgoingPacket::encrypt()
{
    // The MAC covers the plaintext, so it must be taken before encryptPacket() changes m_data, and
    // it is appended afterwards so that it stays unencrypted. Without keys it is empty.
    const QByteArray mac = generateMac(m_encrypter, m_seqNr);
    m_encrypter.encryptPacket(m_data);
    m_data += mac;
}

bool SshOutgoingPacket::isTransportMessage(quint8 type)
{
    // Numbers below 50 belong to the transport layer and key exchange. Service request and accept
    // (5 and 6) are left out because the protocol forbids them during a key exchange, while
    // messages such as disconnect and ignore may still pass.
    return type < SSH_MSG_USERAUTH_REQUEST && type != SSH_MSG_SERVICE_REQUEST
        && type != SSH_MSG_SERVICE_ACCEPT;
}

QList<QByteArray> SshOutgoingPacket::takeHeldPayloads()
{
    QList<QByteArray> held;
    // Swapping empties the member, so a payload is handed out once, in the order finalize() stored
    // it.
    held.swap(m_heldPayloads);
    return held;
}

void SshOutgoingPacket::generateFromPayload(const QByteArray &payload)
{
    // Five header bytes are left free so that the payload's first byte, the message number, lands
    // at TypeOffset; the payload must therefore not be empty. Holding must be off for a
    // non-transport message, or finalize() stores it again instead of framing it.
    m_data.resize(int(PayloadOffset));
    m_data += payload;
    m_length = 0;
    finalize();
}

void SshOutgoingPacket::finalize()
{
    m_wasHeld = m_holding && !isTransportMessage(quint8(m_data.at(TypeOffset)));
    if (m_wasHeld) {
        // Only the payload is kept, since padding, MAC and encryption depend on the keys and
        // sequence number at the time of sending. m_data stays unframed here and is not a packet
        // to send.
        m_heldPayloads << m_data.mid(PayloadOffset);
        return;
    }
    reserveTail();
    setPadding();
    setLengthField(m_data);
    // Caching the length now keeps length() right after encryption, when the first bytes of m_data
    // may no longer hold it in plain form. generateMac() relies on it too: a 16-byte packet has
    // length 12, and 12 + 4 covers all of it.
    m_length = quint32(m_data.size() - 4);
    qCDebugSsh("Encrypting packet of type %u", unsigned(quint8(m_data.at(TypeOffset))));
    encrypt();
    qCDebugSsh("Sending packet of size %d", m_data.size());
}

QByteArray SshOutgoingPacket::generateKeyExchangeInitPacket()
{
    // The 16 random bytes are the cookie, a field of fixed size, so it carries no length prefix.
    init(SSH_MSG_KEXINIT).appendRaw(m_encrypter.randomBytes(16));
    // "ext-info-c" asks the server for SSH_MSG_EXT_INFO; never negotiated.
    appendRaw(encodeNameList(QList<QByteArray>(SshAlgorithmLists::keyExchangeMethods()) << QByteArray("ext-info-c")));
    appendRaw(encodeNameList(SshAlgorithmLists::hostKeyAlgorithms()));
    // The server reads the lists by position, and each direction has its own: client to server,
    // then server to client. Ciphers, MACs and compression therefore appear twice.
    appendRaw(encodeNameList(SshAlgorithmLists::encryptionAlgorithms()));
    appendRaw(encodeNameList(SshAlgorithmLists::encryptionAlgorithms()));
    appendRaw(encodeNameList(SshAlgorithmLists::macAlgorithms()));
    appendRaw(encodeNameList(SshAlgorithmLists::macAlgorithms()));
    appendRaw(encodeNameList(SshAlgorithmLists::compressionAlgorithms()));
    appendRaw(encodeNameList(SshAlgorithmLists::compressionAlgorithms()));
    // These are the two language lists; an empty string and an empty name list have the same
    // encoding.
    appendString(QByteArray()).appendString(QByteArray());
    // False says that no guessed key exchange packet follows; the zero is a reserved field.
    appendBool(false).appendInt(0);
    // The payload has to be copied before finalize() pads and encrypts m_data, because the
    // exchange hash is computed over the plaintext.
    const QByteArray payload = m_data.mid(PayloadOffset);
    finalize();
    return payload;
}

void SshOutgoingPacket::generateKeyDhInitPacket(const Botan::BigInt &e)
{
    init(SSH_MSG_KEXDH_INIT).appendMpInt(e).finalize();
}

void SshOutgoingPacket::generateKeyEcdhInitPacket(const QByteArray &clientQ)
{
    init(SSH_MSG_KEX_ECDH_INIT).appendString(clientQ).finalize();
}

void SshOutgoingPacket::generateNewKeysPacket()
{
    init(SSH_MSG_NEWKEYS).finalize();
}

void SshOutgoingPacket::generateDisconnectPacket(quint32 reason, const QByteArray &reasonString)
{
    // The trailing empty string is the language tag, which the message must carry even when
    // unused.
    init(SSH_MSG_DISCONNECT).appendInt(reason).appendString(reasonString)
        .appendString(QByteArray()).finalize();
}

void SshOutgoingPacket::generateMsgUnimplementedPacket(quint32 serverSeqNr)
{
    // serverSeqNr numbers the received packet being refused and has nothing to do with m_seqNr.
    init(SSH_MSG_UNIMPLEMENTED).appendInt(serverSeqNr).finalize();
}

void SshOutgoingPacket::generateUserAuthServiceRequestPacket()
{
    init(SSH_MSG_SERVICE_REQUEST).appendString("ssh-userauth").finalize();
}

SshOutgoingPacket &SshOutgoingPacket::appendUserAuthHeader(const QByteArray &userName,
                                                           const QByteArray &service,
                                                           const QByteArray &method)
{
    return init(SSH_MSG_USERAUTH_REQUEST).appendString(userName).appendString(service)
        .appendString(method);
}

void SshOutgoingPacket::generatePasswordAuthPacket(const QByteArray &userName,
                                                   const QByteArray &service,
                                                   const QByteArray &password)
{
    // An empty password becomes a "none" request, which succeeds only where the server wants no
    // credentials and otherwise brings back the methods it accepts.
    if (password.isEmpty()) {
        appendUserAuthHeader(userName, service, "none").finalize();
        return;
    }
    // False marks a plain login rather than a password change.
    appendUserAuthHeader(userName, service, "password").appendBool(false).appendString(password)
        .finalize();
}

void SshOutgoingPacket::generateSignedPublicKeyRequestBody(const QByteArray &userName,
                                                           const QByteArray &service,
                                                           const QByteArray &keyBlob,
                                                           const QByteArray &algorithm)
{
    // This branch ignores algorithm: the name and the blob both come from the encrypter.
    if (keyBlob.isEmpty()) { // the key loaded from the key file
        appendUserAuthHeader(userName, service, "publickey").appendBool(true)
            .appendString(m_encrypter.authenticationAlgorithmName())
            .appendString(m_encrypter.authenticationPublicKeyBlob());
        return;
    }
    // True announces a signature that is not there yet. The caller must append it and call
    // finalize(), or read unfinishedPayload() to have it signed.
    appendUserAuthHeader(userName, service, "publickey").appendBool(true)
        .appendString(algorithm.isEmpty() ? SshAlgorithmLists::signatureAlgorithmOfKeyBlob(
                                                keyBlob, m_encrypter.serverSignatureAlgorithms())
                                          : algorithm)
        .appendString(keyBlob);
}

void SshOutgoingPacket::generatePublicKeyAuthPacket(const QByteArray &userName,
                                                    const QByteArray &service,
                                                    const QByteArray &keyBlob,
                                                    const QByteArray &signature,
                                                    const QByteArray &algorithm)
{
    // A signature passed in must have been made over the same body as is rebuilt here, algorithm
    // name included, or the server's check fails.
    generateSignedPublicKeyRequestBody(userName, service, keyBlob, algorithm);
    // For the key file's key the signature argument is ignored. unfinishedPayload() is evaluated
    // before appendString() runs, so the signed bytes end with the key blob.
    if (keyBlob.isEmpty())
        appendString(m_encrypter.signWithAuthenticationKey(unfinishedPayload()));
    else
        appendString(signature);
    finalize();
}

void SshOutgoingPacket::generatePublicKeyQueryPacket(const QByteArray &userName,
                                                     const QByteArray &service,
                                                     const QByteArray &keyBlob,
                                                     const QByteArray &algorithm)
{
    // False asks only whether the key would be accepted, so no signature follows. Unlike in the
    // signed form, an empty keyBlob is not replaced by the key file's.
    appendUserAuthHeader(userName, service, "publickey").appendBool(false)
        .appendString(algorithm.isEmpty() ? SshAlgorithmLists::signatureAlgorithmOfKeyBlob(
                                                keyBlob, m_encrypter.serverSignatureAlgorithms())
                                          : algorithm)
        .appendString(keyBlob).finalize();
}

void SshOutgoingPacket::generateKeyboardInteractiveAuthPacket(const QByteArray &userName,
                                                              const QByteArray &service)
{
    // The two empty strings are the language tag and the submethods, which leaves the choice to
    // the server.
    appendUserAuthHeader(userName, service, "keyboard-interactive").appendString(QByteArray())
        .appendString(QByteArray()).finalize();
}

void SshOutgoingPacket::generateUserAuthInfoResponsePacket(const QStringList &responses)
{
    // The count comes first, and the answers must stand in the order of the server's prompts. An
    // empty list still makes a whole message, with count 0.
    init(SSH_MSG_USERAUTH_INFO_RESPONSE).appendInt(quint32(responses.size()));
    for (const QString &r : responses)
        appendString(r.toUtf8());
    finalize();
}

void SshOutgoingPacket::generateRequestFailurePacket()
{
    init(SSH_MSG_REQUEST_FAILURE).finalize();
}

void SshOutgoingPacket::generateIgnorePacket()
{
    // The data string is part of the message even when empty. As message 2 this goes out even
    // while holding.
    init(SSH_MSG_IGNORE).appendString(QByteArray()).finalize();
}

void SshOutgoingPacket::generateInvalidMessagePacket()
{
    init(SSH_MSG_INVALID).finalize();
}

void SshOutgoingPacket::generateSessionPacket(quint32 channelId, quint32 windowSize,
                                              quint32 maxPacketSize)
{
    // channelId is the client's own number for the channel; the window and packet size limit what
    // the server may send on it.
    init(SSH_MSG_CHANNEL_OPEN).appendString("session").appendInt(channelId).appendInt(windowSize)
        .appendInt(maxPacketSize).finalize();
}

void SshOutgoingPacket::generateDirectTcpIpPacket(quint32 channelId, quint32 windowSize,
                                                  quint32 maxPacketSize,
                                                  const QByteArray &remoteHost,
                                                  quint32 remotePort,
                                                  const QByteArray &localIpAddress,
                                                  quint32 localPort)
{
    init(SSH_MSG_CHANNEL_OPEN).appendString("direct-tcpip").appendInt(channelId)
        .appendInt(windowSize).appendInt(maxPacketSize).appendString(remoteHost)
        .appendInt(remotePort).appendString(localIpAddress).appendInt(localPort).finalize();
}

void SshOutgoingPacket::generateTcpIpForwardPacket(const QByteArray &bindAddress,
                                                   quint32 bindPort)
{
    // True asks for a reply. A bindPort of 0 lets the server pick the port and name it in that
    // reply.
    init(SSH_MSG_GLOBAL_REQUEST).appendString("tcpip-forward").appendBool(true)
        .appendString(bindAddress).appendInt(bindPort).finalize();
}

void SshOutgoingPacket::generateCancelTcpIpForwardPacket(const QByteArray &bindAddress,
                                                         quint32 bindPort)
{
    init(SSH_MSG_GLOBAL_REQUEST).appendString("cancel-tcpip-forward").appendBool(true)
        .appendString(bindAddress).appendInt(bindPort).finalize();
}

SshOutgoingPacket &SshOutgoingPacket::initChannelRequest(quint32 remoteChannel,
                                                         const QByteArray &type, bool wantReply)
{
    // With wantReply false the server reports neither success nor failure, so a refused pty, env,
    // x11 or signal request stays unreported. Exec, shell and sftp ask for an answer.
    return init(SSH_MSG_CHANNEL_REQUEST).appendInt(remoteChannel).appendString(type)
        .appendBool(wantReply);
}

void SshOutgoingPacket::generatePtyRequestPacket(quint32 remoteChannel,
                                                 const SshPseudoTerminal &terminal)
{
    // Columns come before rows. The two zeros are the width and height in pixels, which the server
    // ignores when zero.
    initChannelRequest(remoteChannel, "pty-req", false).appendString(terminal.termType)
        .appendInt(quint32(terminal.columnCount)).appendInt(quint32(terminal.rowCount))
        .appendInt(0).appendInt(0).appendString(encodeTerminalModes(terminal.modes)).finalize();
}

void SshOutgoingPacket::generateEnvPacket(quint32 remoteChannel, const QByteArray &var,
                                          const QByteArray &value)
{
    initChannelRequest(remoteChannel, "env", false).appendString(var).appendString(value)
        .finalize();
}

void SshOutgoingPacket::generateX11ForwardingPacket(quint32 remoteChannel,
                                                    const QByteArray &protocol,
                                                    const QByteArray &cookie,
                                                    quint32 screenNumber)
{
    // This false follows the want-reply flag and allows more than one forwarded connection.
    initChannelRequest(remoteChannel, "x11-req", false).appendBool(false).appendString(protocol)
        .appendString(cookie).appendInt(screenNumber).finalize();
}

void SshOutgoingPacket::generateExecPacket(quint32 remoteChannel, const QByteArray &command)
{
    initChannelRequest(remoteChannel, "exec", true).appendString(command).finalize();
}

void SshOutgoingPacket::generateShellPacket(quint32 remoteChannel)
{
    initChannelRequest(remoteChannel, "shell", true).finalize();
}

void SshOutgoingPacket::generateSftpPacket(quint32 remoteChannel)
{
    initChannelRequest(remoteChannel, "subsystem", true).appendString("sftp").finalize();
}

void SshOutgoingPacket::generateWindowAdjustPacket(quint32 remoteChannel, quint32 bytesToAdd)
{
    // bytesToAdd is an increment to the server's remaining window, not its new size.
    init(SSH_MSG_CHANNEL_WINDOW_ADJUST).appendInt(remoteChannel).appendInt(bytesToAdd).finalize();
}

void SshOutgoingPacket::generateChannelDataPacket(quint32 remoteChannel, const QByteArray &data)
{
    init(SSH_MSG_CHANNEL_DATA).appendInt(remoteChannel).appendString(data).finalize();
}

void SshOutgoingPacket::generateChannelDataPacket(quint32 remoteChannel, const SshByteQueue &data,
                                                  int count)
{
    // Writes by hand what appendString() would: the byte count, then the bytes. count must not be
    // negative or exceed what the queue holds.
    init(SSH_MSG_CHANNEL_DATA).appendInt(remoteChannel).appendInt(quint32(count));
    const int at = m_data.size();
    // Reserving for data, padding and MAC together spares finalize() a second allocation. The data
    // starts at offset 14: 6 bytes of header and type, then 4 each for channel and count.
    reserveTail(count);
    m_data.resize(at + count);
    data.copyTo(m_data.data() + at, count);
    finalize();
}

void SshOutgoingPacket::generateChannelSignalPacket(quint32 remoteChannel,
                                                    const QByteArray &signalName)
{
    // The name is sent unchanged; the protocol expects it without the SIG prefix, such as TERM.
    initChannelRequest(remoteChannel, "signal", false).appendString(signalName).finalize();
}

void SshOutgoingPacket::generateChannelEofPacket(quint32 remoteChannel)
{
    // This ends only the client's data; the server may go on sending until the channel is closed.
    init(SSH_MSG_CHANNEL_EOF).appendInt(remoteChannel).finalize();
}

void SshOutgoingPacket::generateChannelClosePacket(quint32 remoteChannel)
{
    init(SSH_MSG_CHANNEL_CLOSE).appendInt(remoteChannel).finalize();
}

void SshOutgoingPacket::generateChannelFailurePacket(quint32 remoteChannel)
{
    init(SSH_MSG_CHANNEL_FAILURE).appendInt(remoteChannel).finalize();
}

void SshOutgoingPacket::generateChannelOpenConfirmationPacket(quint32 remoteChannel,
                                                              quint32 localChannel,
                                                              quint32 localWindowSize,
                                                              quint32 maxPacketSize)
{
    // The receiver's channel number comes first, then the client's own; swapping them would
    // misdirect later messages.
    init(SSH_MSG_CHANNEL_OPEN_CONFIRMATION).appendInt(remoteChannel).appendInt(localChannel)
        .appendInt(localWindowSize).appendInt(maxPacketSize).finalize();
}

void SshOutgoingPacket::generateChannelOpenFailurePacket(quint32 remoteChannel, quint32 reason,
                                                         const QByteArray &reasonString)
{
    init(SSH_MSG_CHANNEL_OPEN_FAILURE).appendInt(remoteChannel).appendInt(reason)
        .appendString(reasonString).appendString(QByteArray()).finalize();
}

} // namespace Internal
} // namespace Ssh
