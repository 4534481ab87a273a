// The incoming binary packet: takes bytes from the receive buffer until one
// packet is complete, decrypts it, checks its MAC, counts the server's
// sequence number, and parses the server messages that the client reads.
#pragma once

#include "sshcryptofacility.h"
#include "sshpacket.h"
#include "sshpacketparser.h"

#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Ssh {
namespace Internal {

struct SshKeyExchangeInit
{
    char cookie[16];
    SshNameList keyAlgorithms;
    SshNameList serverHostKeyAlgorithms;
    SshNameList encryptionAlgorithmsClientToServer;
    SshNameList encryptionAlgorithmsServerToClient;
    SshNameList macAlgorithmsClientToServer;
    SshNameList macAlgorithmsServerToClient;
    SshNameList compressionAlgorithmsClientToServer;
    SshNameList compressionAlgorithmsServerToClient;
    SshNameList languagesClientToServer;
    SshNameList languagesServerToClient;
    bool firstKexPacketFollows = false;
};

struct SshKeyExchangeReply
{
    QByteArray k_s;                          // length field + host key blob
    QList<Botan::BigInt> hostKeyParameters;  // RSA: e, n
    QByteArray q;        // ECDSA public point or Ed25519 public key
    Botan::BigInt f;     // Diffie-Hellman only
    QByteArray q_s;      // ECDH and X25519 only
    QByteArray signatureBlob; // RSA as sent; ECDSA r || s, each of fixed width
};

struct SshDisconnect
{
    quint32 reasonCode = 0;
    QString description;
    QByteArray language;
};

struct SshUserAuthBanner
{
    QString message;
    QByteArray language;
};

struct SshUserAuthPkOkPacket
{
    QByteArray algoName;
    QByteArray keyBlob;
};

struct SshUserAuthInfoRequestPacket
{
    QString name;
    QString instruction;
    QByteArray languageTag;
    QStringList prompts;
    QList<bool> echos;
};

struct SshDebug
{
    bool display = false;
    QString message;
    QByteArray language;
};

struct SshChannelOpenGeneric
{
    QByteArray channelType;
    quint32 commonData[3] = {0, 0, 0}; // remote channel, window size, maximum packet size
    QByteArray typeSpecificData;
};

struct SshChannelOpenForwardedTcpIp
{
    quint32 remoteChannel = 0;
    quint32 remoteWindowSize = 0;
    quint32 remoteMaxPacketSize = 0;
    QByteArray remoteAddress;
    quint32 remotePort = 0;
    QByteArray originatorAddress;
    quint32 originatorPort = 0;
};

struct SshChannelOpenX11
{
    quint32 remoteChannel = 0;
    quint32 remoteWindowSize = 0;
    quint32 remoteMaxPacketSize = 0;
    QByteArray originatorAddress;
    quint32 originatorPort = 0;
};

struct SshChannelOpenFailure
{
    quint32 localChannel = 0;
    quint32 reasonCode = 0;
    QString reasonString;
    QByteArray language;
};

struct SshChannelOpenConfirmation
{
    quint32 localChannel = 0;
    quint32 remoteChannel = 0;
    quint32 remoteWindowSize = 0;
    quint32 remoteMaxPacketSize = 0;
};

struct SshChannelWindowAdjust
{
    quint32 localChannel = 0;
    quint32 bytesToAdd = 0;
};

struct SshChannelData
{
    quint32 localChannel = 0;
    // A view of the packet's bytes (channels copy what they keep).
    QByteArray data;
};

struct SshChannelExtendedData
{
    quint32 localChannel = 0;
    quint32 type = 0;
    QByteArray data;
};

struct SshChannelExitStatus
{
    quint32 localChannel = 0;
    quint32 exitStatus = 0;
};

struct SshChannelExitSignal
{
    quint32 localChannel = 0;
    QByteArray signal;
    bool coreDumped = false;
    QString error;
    QByteArray language;
};

class SshIncomingPacket : public AbstractSshPacket
{
public:
    static const QByteArray ExitStatusType;
    static const QByteArray ExitSignalType;
    static const QByteArray ForwardedTcpIpType;

    // The largest length field accepted: the largest channel data the client
    // announces (16 MiB) with room for the message headers.
    static const quint32 MaxPacketLength = 16 * 1024 * 1024 + 1024;

    SshIncomingPacket();
    ~SshIncomingPacket() override;

    // Takes bytes from the front of the buffer until the packet is complete.
    void consumeData(QByteArray &newData);
    // The same over buffer[*offset...]: advances *offset by what is taken and
    // leaves the buffer itself alone, so the caller can compact it once per
    // read instead of once per packet.
    void consumeData(const QByteArray &buffer, int *offset);
    // Reads what the packet misses straight from 'device' into it, at most
    // *budget bytes (less by what is read), until it is complete or the
    // device has no more buffered; the number of bytes read.
    qint64 readFrom(QIODevice &device, qint64 *budget);

    void reset();
    // Installs the server-to-client keys of a finished key exchange.
    void recreateKeys(const SshKeyExchangeOutcome &kex) { m_decrypter->deriveKeys(kex); }
    SshDecryptionFacility &decrypter() { return *m_decrypter; }
    quint32 sequenceNumber() const { return m_serverSeqNr - 1; }
    quint32 serverSequenceCounter() const { return m_serverSeqNr; }

    SshKeyExchangeInit extractKeyExchangeInitData() const;
    SshKeyExchangeReply extractKeyExchangeReply(const QByteArray &kexAlgo,
                                                const QByteArray &hostKeyAlgo) const;
    SshDisconnect extractDisconnect() const;
    quint32 extractUnimplementedSeqNr() const;
    SshDebug extractDebug() const;
    // The signature algorithms the server's SSH_MSG_EXT_INFO names in its
    // "server-sig-algs" extension; empty when it names none.
    QList<QByteArray> extractServerSignatureAlgorithms() const;
    SshUserAuthBanner extractUserAuthBanner() const;
    SshUserAuthPkOkPacket extractUserAuthPkOk() const;
    SshUserAuthInfoRequestPacket extractUserAuthInfoRequest() const;
    quint32 extractRequestSuccess() const;
    SshChannelOpenGeneric extractChannelOpen() const;
    static SshChannelOpenForwardedTcpIp
    extractChannelOpenForwardedTcpIp(const SshChannelOpenGeneric &genericData);
    static SshChannelOpenX11 extractChannelOpenX11(const SshChannelOpenGeneric &genericData);
    SshChannelOpenFailure extractChannelOpenFailure() const;
    SshChannelOpenConfirmation extractChannelOpenConfirmation() const;
    SshChannelWindowAdjust extractWindowAdjust() const;
    SshChannelData extractChannelData() const;
    SshChannelExtendedData extractChannelExtendedData() const;
    QByteArray extractChannelRequestType() const;
    // The want-reply flag that follows the request type.
    bool extractChannelRequestWantReply() const;
    SshChannelExitStatus extractChannelExitStatus() const;
    SshChannelExitSignal extractChannelExitSignal() const;
    quint32 extractRecipientChannel() const;

protected:
    quint32 cipherBlockSize() const override;
    quint32 macLength() const override;
    void calculateLength() const override;

private:
    void take(const char *data, int count);
    void consume(const char *data, int available, int *taken);
    // What the packet misses of its current part: the first cipher block
    // with room for a MAC, then the rest of the packet with its MAC.
    quint32 missingBytes() const;
    // After bytes came: the first block decrypted once it is there (the
    // length it holds checked), the rest once the packet is whole.
    void advance();
    void decrypt();
    // The held packet up to the end of its payload (the padding and the MAC
    // excluded): readers running past it fail.
    QByteArray payloadView() const;
    // Runs read over the payload's fields after the message number; a read
    // past the payload becomes the protocol error reason with the given text.
    template <typename Read>
    void parseMessage(int reason, const char *text, Read read) const;

    std::unique_ptr<SshDecryptionFacility> m_decrypter;
    quint32 m_serverSeqNr = 0;
};

} // namespace Internal
} // namespace Ssh
