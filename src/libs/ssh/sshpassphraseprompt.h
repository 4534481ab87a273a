// The seam through which key loading asks for the pass phrase of an encrypted
// private key. The application may install its own prompt; without one the
// standard prompt asks: a dialog in a widget application, else the console.
#pragma once

#include <QByteArray>

#include <functional>

namespace Ssh {

using SshPassphrasePrompt = std::function<QByteArray()>;

// Installs the prompt for the whole process; an empty function removes it.
void setPassphrasePrompt(const SshPassphrasePrompt &prompt);

// The standard prompt: a modal password dialog when the application is a
// widget application (empty when cancelled), otherwise a prompt on standard
// output and one whole line read from standard input with the echo off.
QByteArray standardPassphrasePrompt();

namespace Internal {
// Asks the installed prompt, or the standard one. Never logged or stored.
QByteArray askPassphrase();
} // namespace Internal

} // namespace Ssh
