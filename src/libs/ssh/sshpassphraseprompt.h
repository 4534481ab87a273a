// The seam through which key loading asks for the pass phrase of an encrypted
// private key. The application installs its own prompt (a dialog where a
// person is there to answer); without one the standard prompt asks on the
// console.
#pragma once

#include <QByteArray>

#include <functional>

namespace Ssh {

using SshPassphrasePrompt = std::function<QByteArray()>;

// Installs the prompt for the whole process; an empty function removes it.
void setPassphrasePrompt(const SshPassphrasePrompt &prompt);

// The standard prompt: a prompt on standard output and one whole line read
// from standard input with the echo off.
QByteArray standardPassphrasePrompt();

namespace Internal {
// Asks the installed prompt, or the standard one. Never logged or stored.
QByteArray askPassphrase();
} // namespace Internal

} // namespace Ssh
