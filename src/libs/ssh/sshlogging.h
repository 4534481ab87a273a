// The SSH library's logging category "orvel.ssh" and its soft assertion.
// Debug output is off unless the logging rules switch it on; no secret and no
// decrypted packet byte is ever written to it.
#pragma once

#include <QLoggingCategory>

namespace Ssh {
namespace Internal {

const QLoggingCategory &sshLoggingCategory();

// Logs "Soft assert at FILE:LINE" as a warning in the default category.
void softAssertFailed(const char *file, int line);

} // namespace Internal
} // namespace Ssh

#define qCDebugSsh(...) qCDebug(::Ssh::Internal::sshLoggingCategory, __VA_ARGS__)
#define qCWarningSsh(...) qCWarning(::Ssh::Internal::sshLoggingCategory, __VA_ARGS__)

// A broken precondition of a caller: warn and let the caller return or carry
// on; never throws and never stops the program.
#define SSH_SOFT_ASSERT(cond, file, action) \
    if (Q_LIKELY(cond)) {} else { ::Ssh::Internal::softAssertFailed(file, __LINE__); action; } do {} while (0)
