// The two xauth runs and the reading of their result.
#include "sshx11inforetriever.h"

#include "sshlogging.h"

#include <QTimer>

#include <botan/auto_rng.h>

namespace Ssh {
namespace Internal {

namespace {
// Gets a display's cookie by running xauth twice through one QProcess: the first run generates it
// into the temporary file, the second lists it, and m_state tells handleFinished() which run has
// ended. The listed line becomes an X11DisplayInfo, a random cookie is added and success() is
// emitted. Errors on the way go through emitFailure(). The object deletes itself after either
// signal, so its pointer must not be used later.
const QByteArray CookieProtocol("MIT-MAGIC-COOKIE-1");
const QString XauthProgram = QStringLiteral("xauth");

// QByteArray::fromHex() skips characters that are not hex digits instead of failing, so the text
// is checked beforehand. "0aFF" passes; "abc" fails for its odd length.
bool isHexText(const QByteArray &text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A non-negative decimal number without sign or spaces.
bool toNumber(const QString &text, int *value)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Digits alone can still overflow an int: "99999999999" leaves ok false.
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}
} // namespace

SshX11InfoRetriever::SshX11InfoRetriever(const QString &displayName, QObject *parent)
    : QObject(parent), m_displayName(displayName), m_xauthProcess(new QProcess(this)),
      m_cookieFile(new QTemporaryFile(this))
{
    // A crash raises errorOccurred and finished() alike and is left to handleFinished(). Only a
    // failed start is reported here, because finished() does not follow it.
    connect(m_xauthProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emitFailure(tr("Could not start xauth: %1").arg(m_xauthProcess->errorString()));
    });
    connect(m_xauthProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &SshX11InfoRetriever::handleFinished);
}

void SshX11InfoRetriever::start()
{
    // The file has a name only once it is open, and both xauth runs are given that name.
    if (!m_cookieFile->open()) {
        emitFailure(tr("Could not create temporary file: %1").arg(m_cookieFile->errorString()));
        return;
    }
    m_state = RetrieverGenerating;
    m_xauthProcess->start(XauthProgram, {QStringLiteral("-f"), m_cookieFile->fileName(),
                                         QStringLiteral("generate"), m_displayName,
                                         QString::fromLatin1(CookieProtocol)});
}

void SshX11InfoRetriever::handleFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (exitStatus != QProcess::NormalExit) {
        emitFailure(tr("xauth crashed: %1").arg(m_xauthProcess->errorString()));
        return;
    }
    if (exitCode != 0) {
        emitFailure(tr("xauth failed with exit code %1.").arg(exitCode));
        return;
    }
    switch (m_state) {
    case RetrieverGenerating:
        // The state moves on before the second start, so the next finished() is taken as the end
        // of the listing.
        m_state = RetrieverListing;
        m_xauthProcess->start(XauthProgram, {QStringLiteral("-f"), m_cookieFile->fileName(),
                                             QStringLiteral("list"), m_displayName});
        return;
    case RetrieverListing: {
        X11DisplayInfo info;
        const QString error =
            parseListOutput(m_xauthProcess->readAllStandardOutput(), m_displayName, &info);
        if (!error.isEmpty()) {
            emitFailure(error);
            return;
        }
        try {
            Botan::AutoSeeded_RNG rng(1024);
            // The length equals the real cookie's, which lets SshX11Channel exchange the two in
            // place.
            info.randomCookie.resize(info.cookie.size());
            rng.randomize(reinterpret_cast<uint8_t *>(info.randomCookie.data()),
                          size_t(info.randomCookie.size()));
        } catch (const std::exception &e) {
            emitFailure(tr("Failed to generate random cookie: %1").arg(QLatin1String(e.what())));
            return;
        }
        emit success(info);
        // This runs inside a signal of m_xauthProcess, a child that a direct delete would destroy
        // along with this object.
        deleteLater();
        return;
    }
    default:
        emitFailure(tr("Internal error"));
        return;
    }
}

void SshX11InfoRetriever::emitFailure(const QString &reason)
{
    // Stop listening to the process: one report only.
    m_xauthProcess->disconnect(this);
    // The zero timer delays the signal to the event loop, so a failure within start() still
    // reaches a caller who connects right after it.
    QTimer::singleShot(0, this, [this, reason] {
        emit failure(tr("Could not retrieve X11 authentication cookie: %1").arg(reason));
        deleteLater();
    });
}

bool SshX11InfoRetriever::parseDisplayName(const QString &name, X11DisplayInfo *info)
{
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // Host names may hold dots, so the search starts behind the colon. In "my.host:10.1" the colon
    // is at 7 and the dot at 10, which gives display "10" and screen "1".
    const int dot = name.indexOf(QLatin1Char('.'), colon + 1);
    const QString displayText = dot < 0 ? name.mid(colon + 1) : name.mid(colon + 1, dot - colon - 1);
    int display = 0;
    int screen = 0;
    if (!toNumber(displayText, &display))
        return false;
    // ":0" has no dot and keeps screen 0, while ":0." has an empty screen text and fails.
    if (dot >= 0 && !toNumber(name.mid(dot + 1), &screen))
        return false;
    // Written only after both numbers are read, so a false result leaves *info untouched.
    info->hostName = name.left(colon);
    info->display = display;
    info->screen = screen;
    info->displayName = name;
    return true;
}

QString SshX11InfoRetriever::parseListOutput(const QByteArray &output, const QString &displayName,
                                             X11DisplayInfo *info)
{
    const QList<QByteArray> lines = output.split('\n');
    // Only the first line counts. simplified() turns runs of white space into single spaces, so
    // protocol and cookie are fields 1 and 2.
    const QList<QByteArray> fields = lines.first().simplified().split(' ');
    if (output.isEmpty() || fields.size() < 3 || fields.at(1) != CookieProtocol
        || !isHexText(fields.at(2))) {
        return tr("Unexpected xauth output.");
    }
    if (!parseDisplayName(displayName, info))
        return tr("Invalid display name \"%1\"").arg(displayName);
    info->protocol = fields.at(1);
    // Two digits make one byte: 32 digits give a 16-byte cookie.
    info->cookie = QByteArray::fromHex(fields.at(2));
    return QString();
}

} // namespace Internal
} // namespace Ssh
