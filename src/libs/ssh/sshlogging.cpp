// The SSH library's logging category and soft assertion.
#include "sshlogging.h"

#include <QtGlobal>

namespace Ssh {
namespace Internal {

const QLoggingCategory &sshLoggingCategory()
{
    static const QLoggingCategory category("orvel.ssh", QtWarningMsg);
    return category;
}

void softAssertFailed(const char *file, int line)
{
    qWarning("Soft assert at %s:%d", file, line);
}

} // namespace Internal
} // namespace Ssh
