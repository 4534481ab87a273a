// The Remote Servers page of the preferences dialog against the real
// credential store (the throw-away gnome-keyring that the test script starts
// on a private session bus): computers added, edited and removed on the
// working copy reach the settings file and the store only through Apply,
// new ids follow the last one, passwords of older settings move into the
// store, and a store that is away costs a warning but not the other
// preferences. No password ever shows in the settings file or the debug log.
#include "core/debugger.h"
#include "core/preferences.h"
#include "dialogs/preferencesdialog.h"
#include "dialogs/remotecomputerdialog.h"
#include "support/credentialcheck.h"
#include "support/modalanswer.h"
#include "support/peers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace credentialcheck;

const char* const ChildVariable = "ORVEL_REMOTE_SERVERS_STORE_AWAY";

struct SComputer
{
    QString name;
    QString host;
    int port = 0;
    QString user;
    int type = 0;
    QString password;
    QString keyFile;
};

template <typename T> T* control(const QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QTableWidget* table(const CPreferencesDialog& dialog)
{
    return control<QTableWidget>(dialog, "m_pRemoteComputerTable");
}

QStringList row(const CPreferencesDialog& dialog, int r)
{
    QStringList cells;
    for (int column = 0; column < 5; ++column)
        cells << table(dialog)->item(r, column)->text();
    return cells;
}

QVector<long long> ids(const CPreferences& preferences)
{
    return preferences.getSubParameterIdList(QStringLiteral("Remote"));
}

CPreferences stored()
{
    CPreferences preferences;
    preferences.loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    return preferences;
}

// Answers the next remote computer dialog: hands it to the check (which may
// look at what it shows), then fills it and presses OK, or cancels it when
// there is nothing to fill.
std::unique_ptr<CModalAnswer> answerComputer(const SComputer* computer,
                                             std::function<void(CRemoteComputerDialog*)> check = {})
{
    return std::make_unique<CModalAnswer>([computer, check](QWidget* window) {
        auto* dialog = qobject_cast<CRemoteComputerDialog*>(window);
        if (!dialog) {
            window->close();
            return;
        }
        if (check)
            check(dialog);
        if (!computer) {
            dialog->m_pCancelB->click();
            return;
        }
        dialog->m_pComputerNameE->setText(computer->name);
        dialog->m_pHostE->setText(computer->host);
        dialog->m_pPortE->setValue(computer->port);
        dialog->m_pUserE->setText(computer->user);
        dialog->m_pConnectionTypeCB->setCurrentIndex(computer->type);
        dialog->m_pPasswordE->setText(computer->password);
        dialog->m_pKeyFileE->setText(computer->keyFile);
        dialog->m_pOKB->click();
    });
}

bool add(CPreferencesDialog& dialog, const SComputer& computer)
{
    auto answer = answerComputer(&computer);
    answer->ignore(&dialog);
    control<QPushButton>(dialog, "m_pAddComputerB")->click();
    return answer->m_answered;
}

// Edits the computer of the row: the dialog's form goes to the check, then
// the answer fills it (or cancels without one).
bool edit(CPreferencesDialog& dialog, int r, const SComputer* computer,
          std::function<void(CRemoteComputerDialog*)> check = {})
{
    auto answer = answerComputer(computer, std::move(check));
    answer->ignore(&dialog);
    emit table(dialog)->itemActivated(table(dialog)->item(r, 1));
    return answer->m_answered;
}

void selectCells(CPreferencesDialog& dialog, const QVector<QPair<int, int>>& cells)
{
    table(dialog)->clearSelection();
    for (const auto& cell : cells)
        table(dialog)->item(cell.first, cell.second)->setSelected(true);
}

// Applies; the warning box it raised ("title: text"), empty when none.
QString apply(CPreferencesDialog& dialog)
{
    CMessageBoxRecorder box;
    box.ignore(&dialog);
    control<QPushButton>(dialog, "m_pApplyB")->click();
    return box.m_answered ? box.m_title + QStringLiteral(": ") + box.m_text : QString();
}

// Computers written straight into Preferences(), without passwords.
void configureNames(const QVector<QPair<long long, QString>>& computers)
{
    for (const auto& computer : computers) {
        Preferences()->setRemoteServerName(computer.first, computer.second);
        Preferences()->setRemoteServerHost(computer.first, computer.second + QStringLiteral(".example"));
    }
}

void resetSettings()
{
    *Preferences() = CPreferences();
    // Every line of the debug log is written.
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 2LL, 0LL);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrix"), QStringLiteral("Orvel"))
        .clear();
    QFile::remove(settingsPath());
}

// The run without a store: older settings are loaded while the session bus
// is away, a computer is added and applied, then the bus comes back and the
// next Apply moves every password. Prints what went wrong; the exit code is
// the step that failed.
int storeAwayThenBack()
{
    Debugger()->setFileName(qEnvironmentVariable("ORVEL_CHILD_LOG"));
    Preferences()->loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 2LL, 0LL);
    auto fail = [](int step, const QString& why) {
        std::fprintf(stderr, "step %d: %s\n", step, qPrintable(why));
        return step;
    };

    CPreferencesDialog dialog(nullptr);
    dialog.show();
    QString shown;
    if (!edit(dialog, 0, nullptr, [&](CRemoteComputerDialog* form) { shown = form->m_pPasswordE->text(); }))
        return fail(1, QStringLiteral("no edit dialog"));
    if (shown != QStringLiteral("old-secret-1"))
        return fail(2, QStringLiteral("the edit dialog shows another password"));
    // The key-file computer's stored password cannot be read now: the form
    // shows none, and handing the form back must not erase it.
    const SComputer keyOnly{"keyonly", "keyonly.example", 22, "cfd", 1, {}, "/keys/id_keyonly"};
    if (!edit(dialog, 1, &keyOnly, [&](CRemoteComputerDialog* form) { shown = form->m_pPasswordE->text(); }))
        return fail(10, QStringLiteral("no edit dialog for the key-file computer"));
    if (!shown.isEmpty())
        return fail(11, QStringLiteral("a password shows while the store is away"));

    const SComputer second{"second", "second.example", 22, "cfd", 0, "new-secret-2", {}};
    if (!add(dialog, second))
        return fail(3, QStringLiteral("no add dialog"));
    const QString warning = apply(dialog);
    if (!warning.startsWith(QStringLiteral("Remote Servers: ")) || !warning.contains(QStringLiteral("\"second\""))
        || !warning.contains(QStringLiteral("\"cluster\"")))
        return fail(4, QStringLiteral("warning '%1'").arg(warning));
    if (warning.contains(QStringLiteral("secret-")))
        return fail(5, QStringLiteral("the warning shows a password"));
    // The rest is saved; the new password is not.
    if (stored().getRemoteServerHost(3) != QStringLiteral("second.example"))
        return fail(6, QStringLiteral("the new computer is not saved"));
    if (settingsHold(QStringLiteral("new-secret-2")))
        return fail(7, QStringLiteral("the settings hold the new password"));

    qputenv("DBUS_SESSION_BUS_ADDRESS", qgetenv("ORVEL_REAL_BUS"));
    // The store's library drops its failed bus connection only once its
    // last pending reference goes, which a loaded machine can delay; as the
    // warning says, a later Apply tries again.
    QString again;
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTest::qWait(250);
        again = apply(dialog);
        if (again.isEmpty())
            break;
    }
    if (!again.isEmpty())
        return fail(8, QStringLiteral("warning once the store is back: '%1'").arg(again));
    control<QPushButton>(dialog, "m_pOKB")->click();
    return dialog.result() == QDialog::Accepted ? 0 : fail(9, QStringLiteral("OK did not close"));
}

} // namespace

class TestRemoteServers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QString m_log;

    void verifyNothingLeaked(const QStringList& passwords)
    {
        for (const QString& password : passwords) {
            QVERIFY2(!settingsHold(password), qPrintable(password));
            QVERIFY2(!fileHolds(m_log, password), qPrintable(password));
        }
    }

private slots:
    void initTestCase()
    {
        REQUIRE_PEER(qgetenv("ORVEL_TEST_KEYRING") == "1",
                     "the test keyring that scripts/test starts (ORVEL_TEST_KEYRING=1)");
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_log = m_config.filePath(QStringLiteral("debug.log"));
        Debugger()->setFileName(m_log);
    }

    void init()
    {
        for (long long id = 1; id <= 7; ++id)
            clearSecret(id);
        resetSettings();
    }

    // Add, edit and remove on the working copy; Apply brings the entries to
    // the settings file and the passwords to the store, Cancel brings nothing.
    void addEditRemove()
    {
        auto dialog = std::make_unique<CPreferencesDialog>(nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(add(*dialog, {"one", "h1", 2200, "me", 0, "pw-one-1", {}}));
        QCOMPARE(row(*dialog, 0), (QStringList{"one", "h1", "2200", "me", "Password"}));
        QVERIFY(ids(*Preferences()).isEmpty());
        QVERIFY(storedSecret(1).isNull());
        QVERIFY(!QFile::exists(settingsPath()));

        QCOMPARE(apply(*dialog), QString());
        QCOMPARE(stored().getRemoteServerHost(1), QStringLiteral("h1"));
        QCOMPARE(stored().getRemoteServerPort(1), 2200LL);
        QCOMPARE(storedSecret(1), QStringLiteral("pw-one-1"));

        QVERIFY(add(*dialog, {"two", "h2", 0, "cfd", 1, {}, "/keys/id_two"}));
        QCOMPARE(row(*dialog, 1), (QStringList{"two", "h2", "0", "cfd", "Key File"}));
        QVERIFY(intAbsent(dialog->getWorkingPreferences(), "Remote.2.Port"));

        // The edit dialog shows the entry, the password read from the store.
        SComputer shown;
        const SComputer changed{"one", "h1b", 2201, "me", 0, "pw-one-2", {}};
        QVERIFY(edit(*dialog, 0, &changed, [&](CRemoteComputerDialog* form) {
            shown = {form->m_pComputerNameE->text(), form->m_pHostE->text(), form->m_pPortE->value(),
                     form->m_pUserE->text(), form->m_pConnectionTypeCB->currentIndex(), form->m_pPasswordE->text(),
                     form->m_pKeyFileE->text()};
        }));
        QCOMPARE(shown.host, QStringLiteral("h1"));
        QCOMPARE(shown.port, 2200);
        QCOMPARE(shown.password, QStringLiteral("pw-one-1"));
        QCOMPARE(row(*dialog, 0), (QStringList{"one", "h1b", "2201", "me", "Password"}));
        // A cancelled edit changes nothing.
        QVERIFY(edit(*dialog, 0, nullptr));
        QCOMPARE(row(*dialog, 0), (QStringList{"one", "h1b", "2201", "me", "Password"}));

        // Cancelling the preferences dialog drops the edit and the new computer.
        control<QPushButton>(*dialog, "m_pCancelB")->click();
        dialog.reset();
        QCOMPARE(Preferences()->getRemoteServerHost(1), QStringLiteral("h1"));
        QCOMPARE(ids(stored()), QVector<long long>{1});
        QCOMPARE(stored().getRemoteServerHost(1), QStringLiteral("h1"));
        QCOMPARE(storedSecret(1), QStringLiteral("pw-one-1"));
        QVERIFY(storedSecret(2).isNull());

        // Removal: nothing selected removes nothing; the selected row goes,
        // and its secret with Apply.
        CPreferencesDialog again(nullptr);
        again.show();
        QCOMPARE(table(again)->rowCount(), 1);
        table(again)->clearSelection();
        control<QPushButton>(again, "m_pRemoveComputerB")->click();
        QCOMPARE(table(again)->rowCount(), 1);
        selectCells(again, {{0, 2}});
        control<QPushButton>(again, "m_pRemoveComputerB")->click();
        QCOMPARE(table(again)->rowCount(), 0);
        QCOMPARE(storedSecret(1), QStringLiteral("pw-one-1"));
        QCOMPARE(apply(again), QString());
        QVERIFY(storedSecret(1).isNull());
        QVERIFY(ids(stored()).isEmpty());
        control<QPushButton>(again, "m_pRemoveComputerB")->click();
        QCOMPARE(table(again)->rowCount(), 0);

        verifyNothingLeaked({"pw-one-1", "pw-one-2"});
    }

    // A new computer gets the last id plus one.
    void newIds_data()
    {
        QTest::addColumn<bool>("removeLast");
        QTest::addColumn<long long>("newId");
        QTest::newRow("ids 1, 2, 5: add gives 6") << false << 6LL;
        QTest::newRow("ids 1, 2, 5: remove 5, add gives 3") << true << 3LL;
    }

    void newIds()
    {
        QFETCH(bool, removeLast);
        QFETCH(long long, newId);
        configureNames({{1, "a"}, {2, "b"}, {5, "e"}});
        CPreferencesDialog dialog(nullptr);
        dialog.show();
        if (removeLast) {
            selectCells(dialog, {{2, 0}});
            control<QPushButton>(dialog, "m_pRemoveComputerB")->click();
        }
        QVERIFY(add(dialog, {"new", "hn", 22, "me", 0, "pw-new", {}}));
        QCOMPARE(ids(dialog.getWorkingPreferences()).last(), newId);
        QCOMPARE(row(dialog, table(dialog)->rowCount() - 1).first(), QStringLiteral("new"));
        QCOMPARE(apply(dialog), QString());
        QCOMPARE(storedSecret(newId), QStringLiteral("pw-new"));
        verifyNothingLeaked({"pw-new"});
    }

    // Ids 1, 2 and 3; 3 removed and a new computer added before Apply takes
    // id 3, and the store then holds the new computer's password under it.
    void reusedIdGetsTheNewPassword()
    {
        Preferences()->addRemoteServer("one", "h1", 22, "me", 0, "pw-one", QString());
        Preferences()->addRemoteServer("two", "h2", 22, "me", 0, "pw-two", QString());
        Preferences()->addRemoteServer("three", "h3", 22, "me", 0, "pw-three", QString());
        QVERIFY(Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel")).isEmpty());
        QCOMPARE(storedSecret(3), QStringLiteral("pw-three"));

        CPreferencesDialog dialog(nullptr);
        dialog.show();
        selectCells(dialog, {{2, 0}, {2, 4}});
        control<QPushButton>(dialog, "m_pRemoveComputerB")->click();
        QVERIFY(add(dialog, {"new", "h4", 22, "me", 0, "pw-new", {}}));
        QCOMPARE(ids(dialog.getWorkingPreferences()), (QVector<long long>{1, 2, 3}));
        QCOMPARE(dialog.getWorkingPreferences().getRemoteServerName(3), QStringLiteral("new"));
        QCOMPARE(apply(dialog), QString());
        QCOMPARE(storedSecret(3), QStringLiteral("pw-new"));
        QCOMPARE(storedSecret(2), QStringLiteral("pw-two"));
        QCOMPARE(stored().getRemoteServerHost(3), QStringLiteral("h4"));
        verifyNothingLeaked({"pw-one", "pw-two", "pw-three", "pw-new"});
    }

    // Five cells of one row and two of another remove exactly two computers.
    void removeSelectedCells()
    {
        configureNames({{1, "a"}, {2, "b"}, {3, "c"}});
        Preferences()->setRemoteServerAuthenticationType(3, 1);
        CPreferencesDialog dialog(nullptr);
        dialog.show();
        QCOMPARE(row(dialog, 2).last(), QStringLiteral("Key File"));
        selectCells(dialog, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {2, 1}, {2, 3}});
        control<QPushButton>(dialog, "m_pRemoveComputerB")->click();
        QCOMPARE(ids(dialog.getWorkingPreferences()), QVector<long long>{2});
        QCOMPARE(table(dialog)->rowCount(), 1);
        QCOMPARE(row(dialog, 0).first(), QStringLiteral("b"));
    }

    // Older settings hold a password in the clear and the store is away when
    // they are loaded: the edit dialog shows it, Apply saves the rest and
    // warns, naming the computers; once the store is back the next Apply
    // moves every password there and out of the settings.
    void storeAwayThenBack()
    {
        // Computer 2 logs in with a key file but has a password in the store
        // from earlier; it must survive an edit made while the store is away.
        CPreferences earlier;
        earlier.setRemoteServerPassword(2, QStringLiteral("kept-secret-2"));
        QVERIFY(earlier.savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel")).isEmpty());
        QCOMPARE(storedSecret(2), QStringLiteral("kept-secret-2"));
        writeOldSettings(QStringLiteral("old-secret-1"));
        QTemporaryDir folder;
        const QString childLog = folder.filePath(QStringLiteral("child.log"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("ORVEL_CHILD_LOG"), childLog);
        environment.insert(QStringLiteral("ORVEL_REAL_BUS"), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus")));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(240000));
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            // The store's own reasons are in the child's debug log.
            QFile log(childLog);
            const QByteArray reasons = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
            QFAIL((child.readAllStandardError() + "\nthe child's log:\n" + reasons).constData());
        }

        QCOMPARE(storedSecret(1), QStringLiteral("old-secret-1"));
        QCOMPARE(storedSecret(3), QStringLiteral("new-secret-2"));
        QCOMPARE(storedSecret(2), QStringLiteral("kept-secret-2"));
        QCOMPARE(stored().getRemoteServerKeyFile(2), QStringLiteral("/keys/id_keyonly"));
        QVERIFY(!settingsHold(QStringLiteral("old-secret-1")));
        QVERIFY(!settingsHold(QStringLiteral("new-secret-2")));
        QVERIFY(fileHolds(childLog, QStringLiteral("remote computer 3")));
        QVERIFY(!fileHolds(childLog, QStringLiteral("old-secret-1")));
        QVERIFY(!fileHolds(childLog, QStringLiteral("new-secret-2")));
    }

private:
    static bool intAbsent(const CPreferences& preferences, const QString& key)
    {
        return preferences.getParameterInt(key, -7) == -7 && preferences.getParameterInt(key, 7) == 7;
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ChildVariable))
        return storeAwayThenBack();
    TestRemoteServers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_remoteservers.moc"
