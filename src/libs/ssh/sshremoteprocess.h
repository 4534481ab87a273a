// One remote command or interactive shell over a "session" channel, read and
// written like QProcess: standard output and standard error as two read
// channels, writes to the remote standard input, signals for the start, new
// output and the end. Made only by the connection's factories.
#pragma once

#include "sshpseudoterminal.h"

#include <QIODevice>
#include <QProcess>
#include <QSharedPointer>

namespace Ssh {

namespace Internal {
class SshChannelManager;
class SshRemoteProcessPrivate;
class SshSendFacility;
} // namespace Internal

class SshRemoteProcess : public QIODevice
{
    Q_OBJECT
    friend class Internal::SshChannelManager;
    friend class Internal::SshRemoteProcessPrivate;

public:
    using Ptr = QSharedPointer<SshRemoteProcess>;
    enum ExitStatus { FailedToStart = 0, CrashExit = 1, NormalExit = 2 };
    enum Signal {
        AbrtSignal, AlrmSignal, FpeSignal, HupSignal, IllSignal, IntSignal, KillSignal,
        PipeSignal, QuitSignal, SegvSignal, TermSignal, Usr1Signal, Usr2Signal, NoSignal
    };
    Q_ENUM(Signal)

    ~SshRemoteProcess() override;

    bool isSequential() const override { return true; }
    void close() override;
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    bool canReadLine() const override;

    void start();
    bool isRunning() const;
    int exitCode() const;
    Signal exitSignal() const;
    void addToEnvironment(const QByteArray &var, const QByteArray &value);
    void clearEnvironment();
    void requestTerminal(const SshPseudoTerminal &terminal);
    void requestX11Forwarding(const QString &displayName);
    void sendSignal(Signal signal);
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();
    QProcess::ProcessChannel readChannel() const;
    void setReadChannel(QProcess::ProcessChannel channel);

    // The wire name of a signal (RFC 4254 section 6.10), empty for NoSignal.
    static QByteArray signalName(Signal signal);

signals:
    void started();
    void readyReadStandardOutput();
    void readyReadStandardError();
    void closed(int exitStatus);

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    SshRemoteProcess(const QByteArray &command, quint32 channelId,
                     Internal::SshSendFacility &sendFacility);
    SshRemoteProcess(quint32 channelId, Internal::SshSendFacility &sendFacility);
    void init();
    QByteArray readAllFromChannel(QProcess::ProcessChannel channel);

    Internal::SshRemoteProcessPrivate *d;
};

} // namespace Ssh
