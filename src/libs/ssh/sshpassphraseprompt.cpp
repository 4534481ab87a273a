// The process-wide pass phrase prompt of key loading.
#include "sshpassphraseprompt.h"

#include <mutex>

namespace Ssh {

namespace {
std::mutex &promptMutex()
{
    static std::mutex m;
    return m;
}
SshPassphrasePrompt &installedPrompt()
{
    static SshPassphrasePrompt prompt;
    return prompt;
}
} // namespace

void setPassphrasePrompt(const SshPassphrasePrompt &prompt)
{
    std::lock_guard<std::mutex> lock(promptMutex());
    installedPrompt() = prompt;
}

namespace Internal {

QByteArray askPassphrase()
{
    SshPassphrasePrompt prompt;
    {
        std::lock_guard<std::mutex> lock(promptMutex());
        prompt = installedPrompt();
    }
    return prompt ? prompt() : QByteArray();
}

} // namespace Internal
} // namespace Ssh
