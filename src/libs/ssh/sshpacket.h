// The common base of outgoing and incoming SSH binary packets: the packet
// bytes from the length field to the end of the MAC, the header offsets, the
// MAC computation and the encoders of the SSH wire types.
#pragma once

#include <QByteArray>
#include <QList>

#include <botan/bigint.h>

namespace Ssh {
namespace Internal {

class SshAbstractCryptoFacility;

enum SshPacketType {
    SSH_MSG_DISCONNECT = 1,
    SSH_MSG_IGNORE = 2,
    SSH_MSG_UNIMPLEMENTED = 3,
    SSH_MSG_DEBUG = 4,
    SSH_MSG_SERVICE_REQUEST = 5,
    SSH_MSG_SERVICE_ACCEPT = 6,
    SSH_MSG_EXT_INFO = 7,

    SSH_MSG_KEXINIT = 20,
    SSH_MSG_NEWKEYS = 21,
    SSH_MSG_KEXDH_INIT = 30,
    SSH_MSG_KEX_ECDH_INIT = 30,
    SSH_MSG_KEXDH_REPLY = 31,
    SSH_MSG_KEX_ECDH_REPLY = 31,

    SSH_MSG_USERAUTH_REQUEST = 50,
    SSH_MSG_USERAUTH_FAILURE = 51,
    SSH_MSG_USERAUTH_SUCCESS = 52,
    SSH_MSG_USERAUTH_BANNER = 53,
    SSH_MSG_USERAUTH_PK_OK = 60,
    SSH_MSG_USERAUTH_INFO_REQUEST = 60,
    SSH_MSG_USERAUTH_INFO_RESPONSE = 61,

    SSH_MSG_GLOBAL_REQUEST = 80,
    SSH_MSG_REQUEST_SUCCESS = 81,
    SSH_MSG_REQUEST_FAILURE = 82,

    SSH_MSG_CHANNEL_OPEN = 90,
    SSH_MSG_CHANNEL_OPEN_CONFIRMATION = 91,
    SSH_MSG_CHANNEL_OPEN_FAILURE = 92,
    SSH_MSG_CHANNEL_WINDOW_ADJUST = 93,
    SSH_MSG_CHANNEL_DATA = 94,
    SSH_MSG_CHANNEL_EXTENDED_DATA = 95,
    SSH_MSG_CHANNEL_EOF = 96,
    SSH_MSG_CHANNEL_CLOSE = 97,
    SSH_MSG_CHANNEL_REQUEST = 98,
    SSH_MSG_CHANNEL_SUCCESS = 99,
    SSH_MSG_CHANNEL_FAILURE = 100,

    SSH_MSG_INVALID = 128
};

class AbstractSshPacket
{
public:
    static const quint32 PaddingLengthOffset = 4;
    static const quint32 PayloadOffset = 5;
    static const quint32 TypeOffset = 5;
    static const quint32 MinPaddingLength = 4;

    virtual ~AbstractSshPacket();

    void clear();
    bool isComplete() const;
    SshPacketType type() const;
    quint32 length() const;
    quint8 paddingLength() const;
    QByteArray payload() const;
    const QByteArray &rawData() const { return m_data; }
    // Trades the packet's buffer for another one: the finished packet leaves
    // without a copy, and the next one is built in the other buffer.
    void swapData(QByteArray &other) { m_data.swap(other); }
    // Logs the held byte count and message number (never the bytes).
    void printRawBytes() const;

    static QByteArray encodeString(const QByteArray &string);
    static QByteArray encodeMpInt(const Botan::BigInt &number);
    static void setLengthField(QByteArray &data);

protected:
    AbstractSshPacket();

    virtual quint32 cipherBlockSize() const = 0;
    virtual quint32 macLength() const = 0;
    virtual void calculateLength() const;

    quint32 minPacketSize() const;
    QByteArray generateMac(const SshAbstractCryptoFacility &crypt, quint32 seqNr) const;

    QByteArray m_data;
    mutable quint32 m_length = 0;
};

} // namespace Internal
} // namespace Ssh
