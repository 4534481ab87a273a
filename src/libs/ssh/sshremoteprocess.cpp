// The device side of a remote process, over its channel object.
#include "sshremoteprocess.h"

#include "sshlogging.h"
#include "sshremoteprocessprivate.h"
#include "sshsendfacility.h"

#include <botan/exceptn.h>

namespace Ssh {

namespace {
// Presents a channel as a sequential QIODevice: calls go to the channel object d, which holds the
// state, the output queues and the start options. Options are set first, then start() opens the
// device and the channel; writes are accepted once the server has confirmed the start. Incoming
// output waits in two queues, and readData() takes it from the one selected as read channel.
const char SshRemoteProcessFile[] = "src/libs/ssh/sshremoteprocess";
} // namespace

SshRemoteProcess::SshRemoteProcess(const QByteArray &command, quint32 channelId,
                                   Internal::SshSendFacility &sendFacility)
{
    d = new Internal::SshRemoteProcessPrivate(command, channelId, sendFacility, this);
    init();
}

SshRemoteProcess::SshRemoteProcess(quint32 channelId, Internal::SshSendFacility &sendFacility)
{
    d = new Internal::SshRemoteProcessPrivate(channelId, sendFacility, this);
    init();
}

void SshRemoteProcess::init()
{
    using P = Internal::SshRemoteProcessPrivate;
    // Queued, so that slots run from the event loop and not inside the channel's packet handling,
    // where deleting the process would destroy d beneath its own code.
    connect(d, &P::started, this, &SshRemoteProcess::started, Qt::QueuedConnection);
    connect(d, &P::readyReadStandardOutput, this, &SshRemoteProcess::readyReadStandardOutput,
            Qt::QueuedConnection);
    connect(d, &P::readyRead, this, &SshRemoteProcess::readyRead, Qt::QueuedConnection);
    connect(d, &P::readyReadStandardError, this, &SshRemoteProcess::readyReadStandardError,
            Qt::QueuedConnection);
    connect(d, &P::closed, this, &SshRemoteProcess::closed, Qt::QueuedConnection);
    connect(d, &P::eof, this, &SshRemoteProcess::readChannelFinished, Qt::QueuedConnection);
}

SshRemoteProcess::~SshRemoteProcess()
{
    SSH_SOFT_ASSERT(d->channelState() != Internal::AbstractSshChannel::Open, SshRemoteProcessFile, {});
    // An exception that left the destructor would end the program, so a failed close is logged
    // instead.
    try {
        d->closeChannel();
    } catch (const std::exception &e) {
        qCWarningSsh("%s", e.what());
    }
    // Named by class, because the close() of this class would call closeChannel() a second time.
    QIODevice::close();
    delete d;
}

QByteArray SshRemoteProcess::signalName(Signal signal)
{
    // Indexed by Signal, so the order must match the enum: TermSignal is 10 and names[10] is
    // "TERM". handleExitSignal() uses the same table in reverse.
    static const char *const names[] = {"ABRT", "ALRM", "FPE",  "HUP",  "ILL",  "INT", "KILL",
                                        "PIPE", "QUIT", "SEGV", "TERM", "USR1", "USR2"};
    return signal >= AbrtSignal && signal < NoSignal ? QByteArray(names[signal]) : QByteArray();
}

bool SshRemoteProcess::atEnd() const
{
    return QIODevice::atEnd() && d->data().size() == 0;
}

qint64 SshRemoteProcess::bytesAvailable() const
{
    // Output can sit in QIODevice's own read buffer as well as in the queue of the current read
    // channel; both count.
    return QIODevice::bytesAvailable() + d->data().size();
}

bool SshRemoteProcess::canReadLine() const
{
    return QIODevice::canReadLine() || d->data().containsLine();
}

QByteArray SshRemoteProcess::readAllStandardOutput()
{
    return readAllFromChannel(QProcess::StandardOutput);
}

QByteArray SshRemoteProcess::readAllStandardError()
{
    return readAllFromChannel(QProcess::StandardError);
}

QByteArray SshRemoteProcess::readAllFromChannel(QProcess::ProcessChannel channel)
{
    const QProcess::ProcessChannel oldChannel = readChannel();
    setReadChannel(channel);
    const QByteArray data = readAll();
    setReadChannel(oldChannel);
    return data;
}

void SshRemoteProcess::close()
{
    d->closeChannel();
    QIODevice::close();
}

qint64 SshRemoteProcess::readData(char *data, qint64 maxlen)
{
    const qint64 bytesRead = d->data().read(data, maxlen);
    // An empty queue gives 0, meaning no data for now; -1 would tell QIODevice of an error.
    if (bytesRead <= 0)
        return 0;
    d->updateLocalWindow(); // the reader made room: let the server send on
    return bytesRead;
}

qint64 SshRemoteProcess::writeData(const char *data, qint64 len)
{
    // Input is not kept for later: before the server confirms the start, or after the exit
    // message, nothing is accepted.
    if (!isRunning())
        return 0;
    d->sendData(QByteArray(data, int(len)));
    return len;
}

QProcess::ProcessChannel SshRemoteProcess::readChannel() const
{
    return d->m_readChannel;
}

void SshRemoteProcess::setReadChannel(QProcess::ProcessChannel channel)
{
    d->m_readChannel = channel;
}

void SshRemoteProcess::start()
{
    if (d->channelState() != Internal::AbstractSshChannel::Inactive)
        return;
    qCDebugSsh("process start requested, channel id = %u", d->localChannelId());
    QIODevice::open(QIODevice::ReadWrite);
    d->openSessionChannel();
}

bool SshRemoteProcess::isRunning() const
{
    return d->m_procState == Internal::SshRemoteProcessPrivate::Running;
}

int SshRemoteProcess::exitCode() const
{
    // Stays 0 until an exit status arrives, so also after a death reported by signal alone; the
    // argument of closed() tells the two apart.
    return d->m_exitCode;
}

SshRemoteProcess::Signal SshRemoteProcess::exitSignal() const
{
    return d->m_signal;
}

void SshRemoteProcess::addToEnvironment(const QByteArray &var, const QByteArray &value)
{
    // Later additions are dropped silently. A variable added twice is sent twice, in the order of
    // the calls.
    if (d->channelState() == Internal::AbstractSshChannel::Inactive)
        d->m_env.append({var, value});
}

void SshRemoteProcess::clearEnvironment()
{
    d->m_env.clear();
}

void SshRemoteProcess::requestTerminal(const SshPseudoTerminal &terminal)
{
    SSH_SOFT_ASSERT(d->channelState() == Internal::AbstractSshChannel::Inactive,
                    SshRemoteProcessFile, return);
    d->m_useTerminal = true;
    d->m_terminal = terminal;
}

void SshRemoteProcess::requestX11Forwarding(const QString &displayName)
{
    SSH_SOFT_ASSERT(d->channelState() == Internal::AbstractSshChannel::Inactive,
                    SshRemoteProcessFile, return);
    // A non-empty name makes the start wait, once the channel is open, until sendStartRequests()
    // is called with the display data.
    d->m_x11DisplayName = displayName;
}

void SshRemoteProcess::sendSignal(Signal signal)
{
    if (!isRunning())
        return;
    const QByteArray name = signalName(signal);
    SSH_SOFT_ASSERT(!name.isEmpty(), SshRemoteProcessFile, return);
    // A failed send closes this channel and leaves the reason in errorString(); the caller sees no
    // exception from the send.
    try {
        d->m_sendFacility.sendChannelSignalPacket(d->remoteChannelId(), name);
    } catch (const std::exception &e) {
        setErrorString(QString::fromLocal8Bit(e.what()));
        d->closeChannel();
    }
}

} // namespace Ssh
