// The program's pass phrase prompt: key loading asks in a password dialog,
// here answered by a timer, and a cancelled dialog gives an empty phrase.
#include "dialogs/passphraseprompt.h"
#include "support/widgetimage.h"

#include "libs/ssh/sshpassphraseprompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace tst_passphraseprompt {

class TestPassphrasePrompt : public QObject
{
    Q_OBJECT

private slots:
    void dialogAnsweredByTimer();
};

void TestPassphrasePrompt::dialogAnsweredByTimer()
{
    CPassphrasePrompt::install();
    QString title;
    QString label;
    int echoMode = -1;
    QImage shown;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        title = dialog->windowTitle();
        label = dialog->labelText();
        echoMode = int(dialog->textEchoMode());
        dialog->setTextValue(QStringLiteral("secret"));
        // Whether the window manager has activated the dialog yet (and the
        // field shows its focus frame) depends on timing: grab it unfocused.
        if (QWidget* focused = dialog->focusWidget())
            focused->clearFocus();
        shown = dialog->grab().toImage(); // typed characters hidden
        dialog->setTextValue(QStringLiteral("a b c"));
        dialog->accept();
    });
    answer.start();
    QCOMPARE(Ssh::Internal::askPassphrase(), QByteArray("a b c"));
    QCOMPARE(title, QStringLiteral("Password Required"));
    QCOMPARE(label, QStringLiteral("Please enter the password for your private key."));
    QCOMPARE(echoMode, int(QLineEdit::Password));
    const QString mismatch = checkWidgetImage(shown, QStringLiteral("dialogs"), QStringLiteral("passphrase_dialog"), 16, 40);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // Cancelled: an empty pass phrase.
    QTimer::singleShot(50, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(w)->reject();
    });
    QCOMPARE(Ssh::Internal::askPassphrase(), QByteArray());
    Ssh::setPassphrasePrompt(Ssh::SshPassphrasePrompt());
}

} // namespace tst_passphraseprompt

using tst_passphraseprompt::TestPassphrasePrompt;

QTEST_MAIN(TestPassphrasePrompt)

#include "tst_passphraseprompt.moc"
