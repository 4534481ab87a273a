// The server's identification line.
#include "sshserveridentification.h"

#include "sshexception.h"
#include "sshlogging.h"

#include <QRegularExpression>

namespace Ssh {
namespace Internal {

void SshServerIdentification::reset()
{
    m_dataBeforeId = false;
    m_dataBeforeIdSize = 0;
    m_id.clear();
}

bool SshServerIdentification::consume(QByteArray &data)
{
    if (!m_id.isEmpty())
        return true;
    while (true) {
        qCDebugSsh("%s: incoming data size = %d",
                   "void Ssh::Internal::SshConnectionPrivate::handleServerId()", data.size());
        const int newLinePos = data.indexOf('\n');
        const bool isIdLine = data.startsWith("SSH-");
        if (newLinePos < 0) {
            if (isIdLine && data.size() >= MaxIdLength) {
                throw SshServerException(
                    SSH_DISCONNECT_PROTOCOL_ERROR, "Identification string too long.",
                    tr("Server identification string is %1 characters long, but the maximum "
                       "allowed length is 255.").arg(data.size() + 1));
            }
            if (!isIdLine && qint64(m_dataBeforeIdSize) + data.size() > MaxDataBeforeId) {
                throw SshServerException(
                    SSH_DISCONNECT_PROTOCOL_ERROR, "Too much data before identification string.",
                    tr("Server sent too much data before its identification string."));
            }
            return false;
        }
        if (!isIdLine) {
            m_dataBeforeIdSize += newLinePos + 1;
            if (m_dataBeforeIdSize > MaxDataBeforeId) {
                throw SshServerException(
                    SSH_DISCONNECT_PROTOCOL_ERROR, "Too much data before identification string.",
                    tr("Server sent too much data before its identification string."));
            }
            data.remove(0, newLinePos + 1);
            m_dataBeforeId = true;
            continue;
        }
        if (newLinePos >= MaxIdLength) {
            throw SshServerException(
                SSH_DISCONNECT_PROTOCOL_ERROR, "Identification string too long.",
                tr("Server identification string is %1 characters long, but the maximum "
                   "allowed length is 255.").arg(newLinePos + 1));
        }
        const bool hasCarriageReturn = newLinePos > 0 && data.at(newLinePos - 1) == '\r';
        const QByteArray serverId = data.left(newLinePos - (hasCarriageReturn ? 1 : 0));
        data.remove(0, newLinePos + 1);
        checkLine(serverId, hasCarriageReturn);
        m_id = serverId;
        return true;
    }
}

void SshServerIdentification::checkLine(const QByteArray &serverId, bool hasCarriageReturn) const
{
    if (serverId.contains('\0')) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR,
                                 "Identification string contains illegal NUL character.",
                                 tr("Server identification string contains illegal NUL "
                                    "character."));
    }
    static const QRegularExpression idPattern(
        QStringLiteral("^SSH-([!-,.-~]+)-([!-,.-~]+)( .*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = idPattern.match(QString::fromLatin1(serverId));
    if (!match.hasMatch()) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Identification string is invalid.",
                                 tr("Server Identification string \"%1\" is invalid.")
                                     .arg(QString::fromLatin1(serverId)));
    }
    const QString serverProtoVersion = match.captured(1);
    if (serverProtoVersion != QLatin1String("2.0") && serverProtoVersion != QLatin1String("1.99")) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_VERSION_NOT_SUPPORTED,
                                 "Invalid protocol version.",
                                 tr("Server protocol version is \"%1\", but needs to be 2.0 or "
                                    "1.99.").arg(serverProtoVersion));
    }
    if (serverProtoVersion == QLatin1String("2.0") && !hasCarriageReturn) {
        const QString text = tr("Server identification string is invalid (missing carriage "
                                "return).");
        if (m_strict) {
            throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR,
                                     "Identification string is invalid.", text);
        }
        qCWarningSsh("%s", qPrintable(text));
    }
    if (serverProtoVersion == QLatin1String("1.99") && m_dataBeforeId) {
        const QString text = tr("Server reports protocol version 1.99, but sends data before the "
                                "identification string, which is not allowed.");
        if (m_strict) {
            throw SshServerException(
                SSH_DISCONNECT_PROTOCOL_ERROR,
                "No extra data preceding identification string allowed for 1.99.", text);
        }
        qCWarningSsh("%s", qPrintable(text));
    }
}

} // namespace Internal
} // namespace Ssh
