// The process-wide pass phrase prompt of key loading.
#include "sshpassphraseprompt.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace Ssh {

namespace {
// Keeps one prompt function for the process behind a mutex and falls back to reading a line from
// the console when none is installed. setPassphrasePrompt() replaces the function; askPassphrase()
// copies it under the same lock and runs the copy. Both the mutex and the function are local
// statics, created on first use.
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

namespace {
QByteArray consolePassphrase()
{
    std::fputs(QCoreApplication::translate("Ssh::Ssh",
                                           "Please enter the password for your private key: ")
                   .toLocal8Bit()
                   .constData(),
               stdout);
    // The prompt has no line end, so a line-buffered stdout could hold it back while getchar()
    // waits.
    std::fflush(stdout);
    termios saved{};
    // Fails when the input is a pipe or a file; the echo settings are then left alone.
    const bool isTerminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // The whole line: a pass phrase may hold blanks.
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line.push_back(char(c));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (isTerminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stdout); // the user's Enter was not echoed
        std::fflush(stdout);
    }
    const QByteArray phrase(line.data(), int(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return phrase;
}
} // namespace

QByteArray standardPassphrasePrompt()
{
    return consolePassphrase();
}

namespace Internal {

QByteArray askPassphrase()
{
    // The copy is called after the lock is released: a prompt may wait long for its user, and one
    // that calls setPassphrasePrompt() would otherwise deadlock.
    SshPassphrasePrompt prompt;
    {
        std::lock_guard<std::mutex> lock(promptMutex());
        prompt = installedPrompt();
    }
    return prompt ? prompt() : standardPassphrasePrompt();
}

} // namespace Internal
} // namespace Ssh
