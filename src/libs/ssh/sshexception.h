// The error types that travel from deep inside the packet handling up to the
// connection: a field reader running past its data, a server breaking the
// protocol, and a failure on the client's own side.
#pragma once

#include "ssherrors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <exception>

namespace Ssh {
namespace Internal {

enum SshDisconnectReason {
    SSH_DISCONNECT_HOST_NOT_ALLOWED_TO_CONNECT = 1,
    SSH_DISCONNECT_PROTOCOL_ERROR = 2,
    SSH_DISCONNECT_KEY_EXCHANGE_FAILED = 3,
    SSH_DISCONNECT_RESERVED = 4,
    SSH_DISCONNECT_MAC_ERROR = 5,
    SSH_DISCONNECT_COMPRESSION_ERROR = 6,
    SSH_DISCONNECT_SERVICE_NOT_AVAILABLE = 7,
    SSH_DISCONNECT_PROTOCOL_VERSION_NOT_SUPPORTED = 8,
    SSH_DISCONNECT_HOST_KEY_NOT_VERIFIABLE = 9,
    SSH_DISCONNECT_CONNECTION_LOST = 10,
    SSH_DISCONNECT_BY_APPLICATION = 11,
    SSH_DISCONNECT_TOO_MANY_CONNECTIONS = 12,
    SSH_DISCONNECT_AUTH_CANCELLED_BY_USER = 13,
    SSH_DISCONNECT_NO_MORE_AUTH_METHODS_AVAILABLE = 14,
    SSH_DISCONNECT_ILLEGAL_USER_NAME = 15
};

// A reader ran past the end of its data or met a length that does not fit.
class SshPacketParseException
{
};

// The server broke the protocol. The message goes to the server in
// SSH_MSG_DISCONNECT; the user text is what the connection reports.
class SshServerException : public std::exception
{
public:
    SshServerException(int reason, const QByteArray &message, const QString &userText)
        : m_reason(reason), m_message(message), m_userText(userText) {}
    const char *what() const noexcept override { return m_message.constData(); }

    int reason() const { return m_reason; }
    QByteArray message() const { return m_message; }
    QString userText() const { return m_userText; }

private:
    int m_reason;
    QByteArray m_message;
    QString m_userText;
};

// A failure on the client's side, with the error kind the connection reports.
class SshClientException : public std::exception
{
public:
    SshClientException(SshError error, const QString &text)
        : m_error(error), m_text(text), m_local8Bit(text.toLocal8Bit()) {}
    const char *what() const noexcept override { return m_local8Bit.constData(); }

    SshError error() const { return m_error; }
    QString errorString() const { return m_text; }

private:
    SshError m_error;
    QString m_text;
    QByteArray m_local8Bit;
};

} // namespace Internal
} // namespace Ssh

// Raises SshServerException with one English text, translated for the user in
// the context "SshConnection".
#define SSH_SERVER_EXCEPTION(reason, text) \
    ::Ssh::Internal::SshServerException((reason), QByteArray(text), \
                                        QCoreApplication::translate("SshConnection", text))
