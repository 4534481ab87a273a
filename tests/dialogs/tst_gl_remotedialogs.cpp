// The remote computer dialog and the server process dialog in real windows:
// the remote computer dialog's checks of OK in their order, its rows per
// login kind, the port's range and the key file chooser; the server process
// dialog's table of the configured computers and the counts it hands back.
#include "core/preferences.h"
#include "dialogs/remotecomputerdialog.h"
#include "dialogs/serverprocessdialog.h"
#include "support/modalanswer.h"
#include "support/widgetimage.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_remotedialogs {

namespace {

// One set of entries for the remote computer dialog, in the order of the initializer used in
// rowsPerConnectionType. A default object is the empty form: no texts, port 0 and type 0, the
// index of the password login.
struct SForm
{
    QString name;
    QString host;
    int port = 0;
    QString user;
    int type = 0;
    QString password;
    QString keyFile;
};

} // namespace
} // namespace tst_gl_remotedialogs

// Qt needs this declaration at global scope and ahead of the first addColumn or QFETCH with SForm,
// so the namespaces are closed above and opened again below.
Q_DECLARE_METATYPE(tst_gl_remotedialogs::SForm)

namespace tst_gl_remotedialogs {
namespace {

// Writes straight into the widgets as a user would, without setData. Text goes in whether or not
// its row is visible at the chosen type, so a form can carry both a password and a key file.
void fill(CRemoteComputerDialog& dialog, const SForm& form)
{
    dialog.m_pComputerNameE->setText(form.name);
    dialog.m_pHostE->setText(form.host);
    dialog.m_pPortE->setValue(form.port);
    dialog.m_pUserE->setText(form.user);
    dialog.m_pConnectionTypeCB->setCurrentIndex(form.type);
    dialog.m_pPasswordE->setText(form.password);
    dialog.m_pKeyFileE->setText(form.keyFile);
}

// Presses OK; the text of the critical box it raised, empty when none came.
QString pressOK(CRemoteComputerDialog& dialog)
{
    QString title;
    QString text;
    // The handler has to be in place before the click, because the message box is raised and
    // closed while click() is still running. Title and text are therefore copied out here, before
    // the window closes.
    CModalAnswer answer([&](QWidget* window) {
        title = window->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            text = box->text();
            if (box->icon() != QMessageBox::Critical)
                text.prepend(QStringLiteral("not critical: "));
        }
        window->close();
    });
    // The tested dialog is itself an open window; ignoring it leaves the handler only what OK
    // raises.
    answer.ignore(&dialog);
    dialog.m_pOKB->click();
    // No box means that OK passed all checks. The null string returned compares equal to the empty
    // message in the test rows.
    if (!answer.m_answered)
        return QString();
    // A wrong title becomes part of the result, so the caller's comparison fails and shows both
    // strings: title "Error" with text "x" gives "title Error: x".
    return title == QStringLiteral("Invalid Data") ? text : QStringLiteral("title %1: %2").arg(title, text);
}

// Remote computers written directly into Preferences() (no password change).
void configure(const QVector<QPair<long long, QString>>& computers)
{
    *Preferences() = CPreferences();
    // The preferences were just reset to defaults, so computers from an earlier test or data row
    // cannot show up. The host is derived from the name: "alpha" gets "alpha.example".
    for (const auto& computer : computers) {
        Preferences()->setRemoteServerName(computer.first, computer.second);
        Preferences()->setRemoteServerHost(computer.first, computer.second + QStringLiteral(".example"));
    }
}

// The process count editor in column 1 of a row. The result is null if that cell holds no spin
// box, and callers use it unchecked, so the row must exist.
QSpinBox* countBox(const CServerProcessDialog& dialog, int row)
{
    return qobject_cast<QSpinBox*>(dialog.m_pServerTable->cellWidget(row, 1));
}

} // namespace

using Counts = QVector<qint64>;
using Computers = QVector<QPair<long long, QString>>;

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. The tests read the dialogs' widgets and result members directly, and each
// builds its own dialogs, so no entries carry over.
class TestRemoteDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Each check stops OK with its message while the fields before it are
    // valid; only emptiness counts.
    void validation_data()
    {
        QTest::addColumn<SForm>("form");
        QTest::addColumn<QString>("message");
        // The forms build on each other, each adding one entry, so that every failing row gets
        // past the earlier checks and stops at exactly one. For example, hosted has name and host
        // but no user, and must give the user name message.
        const SForm empty;
        SForm named = empty;
        named.name = QStringLiteral("cluster");
        SForm hosted = named;
        hosted.host = QStringLiteral("cluster.example");
        SForm user = hosted;
        user.user = QStringLiteral("engineer");
        SForm keyType = user;
        keyType.type = 1;
        SForm withPassword = user;
        withPassword.password = QStringLiteral("secret");
        SForm withKey = keyType;
        withKey.keyFile = QStringLiteral("/home/engineer/.ssh/id_ecdsa");
        // Type stays 0, so the empty key file does not matter here. The accepted values are later
        // compared with the two blanks, which also shows that nothing is trimmed.
        SForm blanks;
        blanks.name = blanks.host = blanks.user = blanks.password = QStringLiteral("  ");

        QTest::newRow("empty form: the name only") << empty << "Please enter valid computer name";
        QTest::newRow("no host") << named << "Please enter valid host";
        QTest::newRow("no user") << hosted << "Please enter valid user name";
        QTest::newRow("password login without password") << user << "Please enter valid password";
        QTest::newRow("key login without key file") << keyType << "Please select valid key file";
        QTest::newRow("password login, no key file needed") << withPassword << "";
        QTest::newRow("key login, no password needed") << withKey << "";
        QTest::newRow("blanks are not empty") << blanks << "";
    }

    void validation()
    {
        QFETCH(SForm, form);
        QFETCH(QString, message);
        CRemoteComputerDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog, form);
        QCOMPARE(pressOK(dialog), message);
        // After a refused OK the dialog must stay open with its entries, so the user can correct
        // them. The result members are not looked at in this case.
        if (!message.isEmpty()) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.m_pComputerNameE->text(), form.name);
            QCOMPARE(dialog.m_pKeyFileE->text(), form.keyFile);
            return;
        }
        // The members are filled from the widgets once OK is accepted. The port is left out here
        // because portRange covers it.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_name, form.name);
        QCOMPARE(dialog.m_host, form.host);
        QCOMPARE(dialog.m_user, form.user);
        QCOMPARE(dialog.m_authenticationType, qint64(form.type));
        QCOMPARE(dialog.m_password, form.password);
        QCOMPARE(dialog.m_keyFile, form.keyFile);
    }

    // The rows follow the connection type; hidden fields keep their text and
    // both reach the caller.
    void rowsPerConnectionType()
    {
        CRemoteComputerDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A new dialog starts with the password login, before any type is chosen.
        QVERIFY(dialog.m_pPasswordE->isVisible() && dialog.m_pPasswordT->isVisible());
        QVERIFY(!dialog.m_pKeyFileE->isVisible() && !dialog.m_pKeyFileT->isVisible() && !dialog.m_pKeyFileB->isVisible());
        QCOMPARE(dialog.m_pPasswordE->echoMode(), QLineEdit::Password);

        fill(dialog, {QStringLiteral("n"), QStringLiteral("h"), 22, QStringLiteral("u"), 0, QStringLiteral("typed"), {}});
        dialog.m_pConnectionTypeCB->setCurrentIndex(1);
        QVERIFY(!dialog.m_pPasswordE->isVisible() && !dialog.m_pPasswordT->isVisible());
        QVERIFY(dialog.m_pKeyFileE->isVisible() && dialog.m_pKeyFileT->isVisible() && dialog.m_pKeyFileB->isVisible());
        // Each text is entered for one login kind and read back while the other kind is selected,
        // so it is checked while its field is hidden.
        dialog.m_pKeyFileE->setText(QStringLiteral("/keys/id"));
        dialog.m_pConnectionTypeCB->setCurrentIndex(0);
        QCOMPARE(dialog.m_pKeyFileE->text(), QStringLiteral("/keys/id"));
        dialog.m_pConnectionTypeCB->setCurrentIndex(1);
        QCOMPARE(dialog.m_pPasswordE->text(), QStringLiteral("typed"));
        QCOMPARE(pressOK(dialog), QString());
        QCOMPARE(dialog.m_authenticationType, qint64(1));
        // The password is handed back although the key login is selected and does not require it.
        QCOMPARE(dialog.m_password, QStringLiteral("typed"));
        QCOMPARE(dialog.m_keyFile, QStringLiteral("/keys/id"));

        // The second dialog gets its type through setData before it is shown, so the rows must be
        // right without the user touching the combo box.
        CRemoteComputerDialog keyLogin(nullptr);
        keyLogin.setData(QStringLiteral("n"), QStringLiteral("h"), 22, QStringLiteral("u"), 1, QStringLiteral("old"),
                         QStringLiteral("/keys/id"));
        keyLogin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&keyLogin));
        QVERIFY(keyLogin.m_pKeyFileE->isVisible() && !keyLogin.m_pPasswordE->isVisible());
        // Ties index 1, used as a bare number throughout these tests, to the entry the user sees.
        QCOMPARE(keyLogin.m_pConnectionTypeCB->currentText(), QStringLiteral("Key File"));
        QCOMPARE(keyLogin.m_pPasswordE->text(), QStringLiteral("old"));
    }

    // The port stays within 0 and 65535, also for an older stored value.
    void portRange()
    {
        // This dialog is never shown; setting values and clicking OK work without a visible
        // window.
        CRemoteComputerDialog dialog(nullptr);
        QCOMPARE(dialog.m_pPortE->value(), 0);
        QCOMPARE(dialog.m_pPortE->maximum(), 65535);
        // 70000 is above the maximum of 65535, so the spin box holds 65535 and OK returns that
        // value.
        dialog.setData(QStringLiteral("n"), QStringLiteral("h"), 70000, QStringLiteral("u"), 0, QStringLiteral("p"),
                       QString());
        QCOMPARE(dialog.m_pPortE->value(), 65535);
        QCOMPARE(pressOK(dialog), QString());
        QCOMPARE(dialog.m_port, qint64(65535));

        // Port 0 is the lower end and passes OK; no check rejects it.
        CRemoteComputerDialog zero(nullptr);
        zero.setData(QStringLiteral("n"), QStringLiteral("h"), 0, QStringLiteral("u"), 0, QStringLiteral("p"), QString());
        QCOMPARE(pressOK(zero), QString());
        QCOMPARE(zero.m_port, qint64(0));
    }

    // The browse button asks the program's file chooser; a cancelled choice
    // keeps the field.
    void browseKeyFile()
    {
        // The folder and its contents are removed when this object goes out of scope, so it must
        // outlive both uses of the chooser.
        QTemporaryDir folder;
        const QString key = folder.filePath(QStringLiteral("id_ecdsa"));
        // An empty file is enough: the chooser needs an existing file to select, and its contents
        // play no part in the comparisons.
        QFile file(key);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        CRemoteComputerDialog dialog(nullptr);
        // old_key is never created. Only its folder matters, as the place where the chooser is
        // expected to start.
        dialog.setData(QStringLiteral("n"), QStringLiteral("h"), 22, QStringLiteral("u"), 1, QString(),
                       folder.filePath(QStringLiteral("old_key")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QString caption;
        QString start;
        {
            // The inner block ends this answer's life before the second one is set up for the
            // cancelled choice. Caption and start folder are stored outside it so they can be
            // compared after the chooser is gone.
            CModalAnswer answer([&](QWidget* window) {
                auto* chooser = qobject_cast<QFileDialog*>(window);
                // An unexpected window is closed so that the click can return; the caption then
                // stays empty and the comparison below fails.
                if (!chooser) {
                    window->close();
                    return;
                }
                caption = chooser->windowTitle();
                start = chooser->directory().absolutePath();
                selectFileAsTyped(chooser, key);
                // The accept is queued, so it runs only after this handler has returned and the
                // event loop continues. Calling it by name is needed because accept is protected
                // in QFileDialog.
                QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
            });
            answer.ignore(&dialog);
            dialog.m_pKeyFileB->click();
            QVERIFY(answer.m_answered);
        }
        QCOMPARE(caption, QStringLiteral("Browse Key File"));
        QCOMPARE(start, QDir(folder.path()).absolutePath());
        QCOMPARE(dialog.m_pKeyFileE->text(), key);
        {
            // No file is given, which stands for the cancelled choice. The field already holds the
            // key from the first round, so a cleared or changed field would show.
            auto answer = answerFileDialog(QString());
            answer->ignore(&dialog);
            dialog.m_pKeyFileB->click();
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(dialog.m_pKeyFileE->text(), key);
    }

    // One row per configured computer in stored order; OK hands back the
    // computers with a count, in table order.
    void serverProcessCounts_data()
    {
        QTest::addColumn<Computers>("computers");
        QTest::addColumn<Counts>("presetIds");
        QTest::addColumn<Counts>("presetCounts");
        QTest::addColumn<Counts>("ids");
        QTest::addColumn<Counts>("counts");
        // The ids have a gap, so an id cannot be mistaken for a row: gamma has id 5 but sits in
        // row 2.
        const Computers three = {{1, "alpha"}, {2, "beta"}, {5, "gamma"}};
        // The preset names id 1, but with no computer configured there is no row to take its 4,
        // and both result lists stay empty.
        QTest::newRow("no computer: empty table and lists") << Computers() << Counts{1}
                                                           << Counts{4} << Counts() << Counts();
        QTest::newRow("a deleted computer's preset is dropped")
            << three << Counts{3, 2} << Counts{8, 4} << Counts{2} << Counts{4};
        QTest::newRow("every count 0: no computer used")
            << three << Counts{1, 2} << Counts{0, 0} << Counts() << Counts();
        // The preset gives 16 to id 5 and 2 to id 1. Alpha's row comes first, so the result is ids
        // 1, 5 with counts 2, 16; beta has no count and is left out.
        QTest::newRow("table order, not preset order")
            << three << Counts{5, 1} << Counts{16, 2} << Counts{1, 5} << Counts{2, 16};
        // Id 2 takes the only count, 3. Id 5 has no partner in the shorter list, counts as 0 and
        // is therefore not returned.
        QTest::newRow("missing count is 0") << three << Counts{2, 5} << Counts{3} << Counts{2} << Counts{3};
    }

    void serverProcessCounts()
    {
        QFETCH(Computers, computers);
        QFETCH(Counts, presetIds);
        QFETCH(Counts, presetCounts);
        QFETCH(Counts, ids);
        QFETCH(Counts, counts);
        // The computers must be configured before the dialog is built, since its table is expected
        // to be complete right after construction.
        configure(computers);
        CServerProcessDialog dialog(nullptr);
        QCOMPARE(dialog.m_pServerTable->rowCount(), computers.size());
        for (int row = 0; row < computers.size(); ++row) {
            QCOMPARE(dialog.m_pServerTable->item(row, 0)->text(), computers[row].second);
            QVERIFY(!(dialog.m_pServerTable->item(row, 0)->flags() & Qt::ItemIsEditable));
            // Before any preset is applied, each box shows this text in place of a number.
            QCOMPARE(countBox(dialog, row)->text(), QStringLiteral("Not Used"));
            QCOMPARE(countBox(dialog, row)->maximum(), 100000);
        }
        dialog.setServerProcessCountList(presetIds, presetCounts);
        dialog.m_pOKB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The two lists belong together by position: the count at an index is for the computer id
        // at the same index.
        QCOMPARE(dialog.m_serverIdList, ids);
        QCOMPARE(dialog.m_processCountList, counts);
    }

    // Cancel must leave both result lists empty, even though the table held a count of 4 that OK
    // would have returned.
    void serverProcessCancel()
    {
        configure({{1, "alpha"}});
        CServerProcessDialog dialog(nullptr);
        dialog.setServerProcessCountList({1}, {4});
        dialog.m_pCancelB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.m_serverIdList.isEmpty() && dialog.m_processCountList.isEmpty());
    }

    // Kinds 0 and 1 double as the connection type index of the remote computer dialog; 2 selects
    // the server process dialog.
    void images_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("remote computer, password") << 0 << "remotecomputer-password";
        QTest::newRow("remote computer, key file") << 1 << "remotecomputer-keyfile";
        QTest::newRow("server processes, one not used") << 2 << "serverprocess";
    }

    void images()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        std::unique_ptr<QDialog> dialog;
        if (kind < 2) {
            auto* remote = new CRemoteComputerDialog(nullptr);
            remote->setData(QStringLiteral("cluster"), QStringLiteral("cluster.example.org"), 22,
                            QStringLiteral("engineer"), kind, QStringLiteral("secret"),
                            QStringLiteral("/home/engineer/.ssh/id_ecdsa"));
            dialog.reset(remote);
        } else {
            // Two computers but a preset for id 1 only, so the picture shows one row with a count
            // and one not used.
            configure({{1, "cluster"}, {2, "workstation"}});
            auto* processes = new CServerProcessDialog(nullptr);
            processes->setWindowTitle(QStringLiteral("Remote Processes"));
            processes->setServerProcessCountList({1}, {16});
            dialog.reset(processes);
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // No blinking text cursor in the picture.
        if (QWidget* focus = dialog->focusWidget())
            focus->clearFocus();
        // Gives the window time to repaint after losing the focus, before it is grabbed.
        QTest::qWait(200);
        // The check returns an empty string on a match, otherwise the text that is reported as the
        // failure.
        const QString failure = checkWidgetImage(settledGrab(dialog), QStringLiteral("dialogs"), name, 24, 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_remotedialogs

using tst_gl_remotedialogs::TestRemoteDialogs;

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRemoteDialogs)
#include "tst_gl_remotedialogs.moc"
