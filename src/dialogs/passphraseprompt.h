// CPassphrasePrompt asks the user for the pass phrase of an encrypted private
// key in a password dialog, where a person is there to answer. Start-up
// installs it as the SSH library's prompt (CPassphrasePrompt::install).
#pragma once

#include <QByteArray>

class CPassphrasePrompt
{
public:
    // Makes ask() the prompt of key loading for the whole program.
    static void install();

    // A modal password dialog in a widget application, asked on the
    // application's thread from whichever thread loads the key (empty when
    // cancelled); otherwise the SSH library's console prompt.
    static QByteArray ask();
};
