// Where an SSH connection goes and how it logs in: host, port, user and
// password in a URL, the key file, the reply time limit, the login method,
// behaviour switches and the host key checking against a shared database.
#pragma once

#include "sshhostkeydatabase.h"

#include <QFlags>
#include <QString>
#include <QUrl>

namespace Ssh {

enum AuthenticationType {
    AuthPassword = 0,
    AuthKeyFile = 1,
    AuthKeyboardInteractive = 2,
    AuthPasswordThenKeyboardInteractive = 3,
    AuthAgent = 4
};

enum SshConnectionOption {
    SshNoProxy = 0x1,
    SshStrictConformance = 0x2,
    SshLowDelay = 0x4
};
Q_DECLARE_FLAGS(SshConnectionOptions, SshConnectionOption)

enum SshHostKeyCheckingMode {
    // Unknown hosts and changed keys are refused.
    HostKeyCheckStrict = 1,
    // Unknown hosts are recorded and accepted; changed keys are refused.
    HostKeyCheckRecordNew = 2
};

class SshConnectionParameters
{
public:
    SshConnectionParameters();

    QUrl url;
    QString privateKeyFile;
    int timeout = 0; // seconds
    AuthenticationType authenticationType = AuthKeyFile;
    SshConnectionOptions options = SshNoProxy;
    SshHostKeyCheckingMode hostKeyCheckingMode = HostKeyCheckRecordNew;
    SshHostKeyDatabasePtr hostKeyDatabase;

    QString host() const { return url.host(QUrl::FullyDecoded); }
    quint16 port() const { return quint16(url.port()); }
    QString userName() const { return url.userName(QUrl::FullyDecoded); }
    QString password() const { return url.password(QUrl::FullyDecoded); }
};

// Compares url (every part, the password too), authenticationType,
// privateKeyFile, hostKeyCheckingMode and timeout; options and the database
// do not take part.
bool operator==(const SshConnectionParameters &p1, const SshConnectionParameters &p2);
bool operator!=(const SshConnectionParameters &p1, const SshConnectionParameters &p2);

} // namespace Ssh

Q_DECLARE_OPERATORS_FOR_FLAGS(Ssh::SshConnectionOptions)
