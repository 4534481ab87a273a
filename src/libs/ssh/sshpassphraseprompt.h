// The seam through which key loading asks for the pass phrase of an encrypted
// private key. The application installs its prompt (a dialog or the console);
// without one the pass phrase is empty.
#pragma once

#include <QByteArray>

#include <functional>

namespace Ssh {

using SshPassphrasePrompt = std::function<QByteArray()>;

// Installs the prompt for the whole process; an empty function removes it.
void setPassphrasePrompt(const SshPassphrasePrompt &prompt);

namespace Internal {
// Asks the installed prompt; empty without one. Never logged or stored.
QByteArray askPassphrase();
} // namespace Internal

} // namespace Ssh
