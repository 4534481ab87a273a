// Asks the local xauth program for a fresh authentication cookie of an X
// display (into a temporary file, never the user's own authority file) and
// makes a random cookie of the same length for the server's side. Reports
// once, from the event loop, then deletes itself.
#pragma once

#include "sshx11displayinfo.h"

#include <QObject>
#include <QProcess>
#include <QTemporaryFile>

namespace Ssh {
namespace Internal {

class SshX11InfoRetriever : public QObject
{
    Q_OBJECT
public:
    enum State { RetrieverIdle = 0, RetrieverGenerating = 1, RetrieverListing = 2 };

    SshX11InfoRetriever(const QString &displayName, QObject *parent);

    void start();

    // "host:display.screen": fills hostName, display and screen; false when
    // the name has no colon or its display or screen is not a number.
    static bool parseDisplayName(const QString &name, X11DisplayInfo *info);
    // The output of "xauth list": fills the display name and numbers, the
    // protocol and the real cookie, or returns the reason it cannot.
    static QString parseListOutput(const QByteArray &output, const QString &displayName,
                                   X11DisplayInfo *info);

signals:
    void failure(const QString &message);
    void success(const Ssh::Internal::X11DisplayInfo &displayInfo);

private:
    void emitFailure(const QString &reason);
    void handleFinished(int exitCode, QProcess::ExitStatus exitStatus);

    const QString m_displayName;
    QProcess *m_xauthProcess;
    QTemporaryFile *m_cookieFile;
    State m_state = RetrieverIdle;
};

} // namespace Internal
} // namespace Ssh

Q_DECLARE_METATYPE(Ssh::Internal::X11DisplayInfo)
