// The error kinds that an SSH connection reports to its owner.
#pragma once

#include <QMetaType>

namespace Ssh {

enum SshError {
    SshErrorNone = 0,
    SshErrorSocket = 1,
    SshErrorTimeout = 2,
    SshErrorProtocol = 3,
    SshErrorHostKey = 4,
    SshErrorKeyFile = 5,
    SshErrorAuthentication = 6,
    SshErrorClosedByServer = 7,
    SshErrorAgent = 8,
    SshErrorInternal = 9
};

} // namespace Ssh

Q_DECLARE_METATYPE(Ssh::SshError)
