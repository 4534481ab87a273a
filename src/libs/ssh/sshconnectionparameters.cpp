// Defaults and equality of the connection parameters.
#include "sshconnectionparameters.h"

namespace Ssh {

SshConnectionParameters::SshConnectionParameters()
    : hostKeyDatabase(SshHostKeyDatabasePtr::create())
{
    // A QUrl without a port reports -1, which port() would cast to 65535. The explicit 0 makes
    // port() return 0 until a port is set.
    url.setPort(0);
}

bool operator==(const SshConnectionParameters &p1, const SshConnectionParameters &p2)
{
    return p1.url == p2.url && p1.authenticationType == p2.authenticationType
        && p1.privateKeyFile == p2.privateKeyFile
        && p1.hostKeyCheckingMode == p2.hostKeyCheckingMode && p1.timeout == p2.timeout;
}

bool operator!=(const SshConnectionParameters &p1, const SshConnectionParameters &p2)
{
    return !(p1 == p2);
}

} // namespace Ssh
