// One "x11" channel the server opened for a remote X client: relays its bytes
// to the local X server and back, after checking that the client's connection
// set-up offers the random cookie and putting the real cookie in its place.
#pragma once

#include "sshchannel.h"
#include "sshx11displayinfo.h"

namespace Ssh {
namespace Internal {

class X11Socket;

class SshX11Channel : public AbstractSshChannel
{
    Q_OBJECT
public:
    SshX11Channel(const X11DisplayInfo &displayInfo, quint32 channelId,
                  SshSendFacility &sendFacility);

    void handleChannelSuccess() override;
    void handleChannelFailure() override;

signals:
    void error(const QString &message);

private:
    void openSuccessHook() override;
    void openFailureHook(const QString &reason) override;
    void dataHook(const QByteArray &data) override;
    void handleChannelExtendedDataInternal(quint32 type, const QByteArray &data) override;
    void handleExitStatus(const SshChannelExitStatus &exitStatus) override;
    void handleExitSignal(const SshChannelExitSignal &signal) override;
    void closedHook() override;

    void handleSocketConnected();
    void handleSocketError(const QString &message);
    void handleSocketData(const QByteArray &data);
    // Checks the queued set-up and writes what may reach the X server.
    void processPendingData();
    void reject();

    X11Socket *m_x11Socket;
    const X11DisplayInfo m_displayInfo;
    QByteArray m_pendingData;
    bool m_cookieReplaced = false;
    bool m_rejected = false;
};

} // namespace Internal
} // namespace Ssh
