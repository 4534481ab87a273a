// CPassphrasePrompt asks for a private key's pass phrase in a dialog.
#include "dialogs/passphraseprompt.h"

#include "libs/ssh/sshpassphraseprompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QThread>

// Registers ask() as the library's prompt, which then picks a dialog or the console at each call
// by the kind of application object it finds.
void CPassphrasePrompt::install()
{
    Ssh::setPassphrasePrompt(&CPassphrasePrompt::ask);
}

QByteArray CPassphrasePrompt::ask()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return Ssh::standardPassphrasePrompt();
    QString text;
    // Capturing text by reference holds across threads because the queued call below blocks until
    // the dialog has closed and text is written.
    const auto askInDialog = [&text] {
        text = QInputDialog::getText(nullptr, QCoreApplication::translate("Ssh::Ssh", "Password Required"),
                                     QCoreApplication::translate("Ssh::Ssh",
                                                                 "Please enter the password for your private key."),
                                     QLineEdit::Password, QString());
    };
    // Widgets live in the application's thread only.
    if (app->thread() == QThread::currentThread())
        askInDialog();
    else
        QMetaObject::invokeMethod(app, askInDialog, Qt::BlockingQueuedConnection);
    // The bytes follow the local 8-bit encoding.
    return text.toLocal8Bit();
}
