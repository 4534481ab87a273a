// Reads the server's identification line (RFC 4253 section 4.2) from the
// front of the received bytes: skips the lines a server may send before it,
// bounds what it holds, and checks the line's form and protocol version.
#pragma once

#include <QByteArray>
#include <QCoreApplication>

namespace Ssh {
namespace Internal {

class SshServerIdentification
{
    Q_DECLARE_TR_FUNCTIONS(Ssh::Internal::SshConnectionPrivate)
public:
    // A line starting "SSH-" fails once this many bytes are held without its
    // line feed; the lines before it fail beyond MaxDataBeforeId bytes.
    static const int MaxIdLength = 255;
    static const int MaxDataBeforeId = 64 * 1024;

    // Strict: a missing carriage return, and lines before a 1.99
    // identification, are errors instead of warnings.
    explicit SshServerIdentification(bool strict = false) : m_strict(strict) {}

    void reset();
    // Takes complete lines from the front of data until the identification
    // has been read (true; identification() holds it, without CR LF) or more
    // bytes are needed (false). Throws SshServerException when the server's
    // bytes cannot be an identification.
    bool consume(QByteArray &data);
    QByteArray identification() const { return m_id; }
    bool hasSentDataBeforeId() const { return m_dataBeforeId; }

private:
    void checkLine(const QByteArray &serverId, bool hasCarriageReturn) const;

    bool m_strict;
    bool m_dataBeforeId = false;
    int m_dataBeforeIdSize = 0;
    QByteArray m_id;
};

} // namespace Internal
} // namespace Ssh
