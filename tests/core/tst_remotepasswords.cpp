// Remote-computer passwords in the real credential store (a throw-away
// gnome-keyring on a private session bus, started by the test script):
// recorded changes reach the store only when saved, discarded copies write
// nothing, removal deletes the secret, and passwords that older versions kept
// in the settings move into the store. The settings file never holds one.

#include "core/debugger.h"
#include "core/preferences.h"

#include "support/credentialcheck.h"
#include "support/peers.h"

#include <QtTest>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using namespace credentialcheck;

// These two names pick the settings file that the tests write, load and clear. The child process
// uses the same pair and inherits XDG_CONFIG_HOME, so it works on the file that its parent
// prepared.
const QString Org = QStringLiteral("Tamrix");
const QString App = QStringLiteral("Orvel");

// Run in a child process whose session bus does not exist: the store cannot
// be reached while older settings are loaded. Returns the process exit code.
int migrationWithoutStore()
{
    const QString logPath = qEnvironmentVariable("ORVEL_CHILD_LOG");
    // Set before loading, so that messages about the unreachable store land in the file the parent
    // reads once this process has ended.
    Debugger()->setFileName(logPath);
    CPreferences p;
    p.loadPreferences(Org, App);
    // The password must still be usable in memory although it could not be moved. Each failed
    // check returns its own code, 2 to 6, so the exit code seen by the parent tells which one it
    // was.
    if (p.getRemoteServerPassword(1) != QStringLiteral("old-secret-1"))
        return 2;
    if (!p.getParameterString(QStringLiteral("Remote.1.Password"), QString()).isEmpty())
        return 3; // the pack itself never holds it
    // A change that has nothing to do with passwords must be saved even while the store is away.
    // The parent later loads this host name to prove it.
    p.setRemoteServerHost(1, QStringLiteral("renamed.example"));
    p.setRemoteServerPassword(2, QStringLiteral("new-secret-2"));
    // Both the older password and the new one are named as not stored.
    if (p.savePreferences(Org, App) != QVector<long long>{1, 2})
        return 5;
    if (settingsHold(QStringLiteral("new-secret-2")))
        return 6; // a new password never goes to the settings
    // Saving rewrites the settings, and this must not drop the older password, as no other lasting
    // copy exists yet.
    if (!settingsHold(QStringLiteral("old-secret-1")))
        return 4; // it stays where it was until the store takes it
    return 0;
}

} // namespace

// Each test goes through CPreferences and then looks at both places a password could end up:
// storedSecret() asks the credential store and settingsHold() searches the settings. Server ids
// count from 1 and name the same secret in each test, so init() has to wipe store and settings
// between tests.
class TestRemotePasswords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        REQUIRE_PEER(qgetenv("ORVEL_TEST_KEYRING") == "1",
                     "the test keyring that scripts/test starts (ORVEL_TEST_KEYRING=1)");
        QVERIFY(m_config.isValid());
        // Set before a test creates a QSettings, so the user-scope file lies in the temporary
        // directory and the user's own settings stay untouched.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    // Qt Test calls this before each test function. The tests use ids 1 to 3, and a secret left by
    // an earlier one would break the checks that expect a null result.
    void init()
    {
        for (long long id = 1; id <= 4; ++id)
            clearSecret(id);
        // The temporary QSettings writes its cleared state when it is destroyed at the end of this
        // statement, so the file can be removed only after it.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, Org, App).clear();
        QFile::remove(settingsPath());
    }

    void passwordReachesStoreOnSave()
    {
        CPreferences p;
        QCOMPARE(p.addRemoteServer("one", "h1", 22, "me", 0, "pw-one", QString()), 1LL);
        QCOMPARE(p.getRemoteServerPassword(1), QStringLiteral("pw-one"));
        // Until the save the password exists only inside p, which is why the getter above already
        // returns it while the store has nothing.
        QVERIFY(storedSecret(1).isNull());

        // The returned list names the ids whose passwords could not be stored, so an empty list
        // means success. Without a store, migrationWithoutStore() gets {1, 2} here.
        QCOMPARE(p.savePreferences(Org, App), QVector<long long>());
        QCOMPARE(storedSecret(1), QStringLiteral("pw-one"));
        QVERIFY(!settingsHold(QStringLiteral("pw-one")));

        // A second object has no memory of the first, so what it returns must come from the
        // settings and the store.
        CPreferences fresh;
        fresh.loadPreferences(Org, App);
        QCOMPARE(fresh.getRemoteServerHost(1), QStringLiteral("h1"));
        QCOMPARE(fresh.getRemoteServerPassword(1), QStringLiteral("pw-one"));
        QCOMPARE(fresh.getRemoteServerPassword(2), QString());
    }

    // Covers both ways of copying: a copy that is thrown away, then one that is assigned back and
    // saved.
    void discardedCopyWritesNothing()
    {
        CPreferences applied;
        applied.addRemoteServer("one", "h1", 22, "me", 0, "old", QString());
        applied.savePreferences(Org, App);

        {
            // The inner scope destroys the copy before the checks below, so its destructor is
            // covered as well.
            CPreferences dialog(applied);
            dialog.setRemoteServerPassword(1, QStringLiteral("cancelled"));
            dialog.setRemoteServerHost(1, QStringLiteral("elsewhere"));
            dialog.addRemoteServer("two", "h2", 22, "me", 0, "also-cancelled", QString());
            QCOMPARE(dialog.getRemoteServerPassword(1), QStringLiteral("cancelled"));
        }
        QCOMPARE(storedSecret(1), QStringLiteral("old"));
        QVERIFY(storedSecret(2).isNull());
        QCOMPARE(applied.getRemoteServerPassword(1), QStringLiteral("old"));
        QCOMPARE(applied.getRemoteServerHost(1), QStringLiteral("h1"));

        // The same edit applied: the copy's recorded change comes along.
        CPreferences dialog;
        // Uses assignment on an existing object, where the block above used the copy constructor.
        dialog = applied;
        dialog.setRemoteServerPassword(1, QStringLiteral("first"));
        // Two edits come before one save. Only the last may reach the store, and neither may show
        // up in the settings.
        dialog.setRemoteServerPassword(1, QStringLiteral("changed"));
        applied = dialog;
        // Assigning back hands over the recorded change without writing it; the store changes at
        // the save that follows.
        QVERIFY(storedSecret(1) == QStringLiteral("old"));
        applied.savePreferences(Org, App);
        QCOMPARE(storedSecret(1), QStringLiteral("changed"));
        QVERIFY(!settingsHold(QStringLiteral("changed")));
        QVERIFY(!settingsHold(QStringLiteral("first")));
    }

    void removalDeletesSecret()
    {
        CPreferences p;
        p.addRemoteServer("one", "h1", 22, "me", 0, "pw-one", QString());
        p.addRemoteServer("two", "h2", 22, "me", 0, "pw-two", QString());
        p.savePreferences(Org, App);
        QCOMPARE(storedSecret(2), QStringLiteral("pw-two"));

        // Two ways to drop a secret are recorded here: deleting the server, and setting an empty
        // password on one that stays. Both wait for the save, as the next check shows for id 1.
        p.deleteRemoteServer(1);
        p.setRemoteServerPassword(2, QString());
        QCOMPARE(storedSecret(1), QStringLiteral("pw-one"));
        p.savePreferences(Org, App);
        QVERIFY(storedSecret(1).isNull());
        QVERIFY(storedSecret(2).isNull());
        // Clearing the password removes only the secret, so server 2 is still listed.
        QCOMPARE(p.getSubParameterIdList(QStringLiteral("Remote")), QVector<long long>{2});
        QCOMPARE(p.getRemoteServerPassword(2), QString());
    }

    // Deleting server 3 records a removal, and the new server then gets id 3 again with its own
    // password. The save must end with the new secret in place, not carry out the older removal on
    // top of it.
    void reusedIdGetsNewPassword()
    {
        CPreferences applied;
        applied.addRemoteServer("one", "h1", 22, "me", 0, "pw-one", QString());
        applied.addRemoteServer("two", "h2", 22, "me", 0, "pw-two", QString());
        applied.addRemoteServer("three", "h3", 22, "me", 0, "pw-three", QString());
        applied.savePreferences(Org, App);

        CPreferences dialog(applied);
        dialog.deleteRemoteServer(3);
        QCOMPARE(dialog.addRemoteServer("new", "h4", 22, "me", 0, "pw-new", QString()), 3LL);
        applied = dialog;
        applied.savePreferences(Org, App);
        QCOMPARE(storedSecret(3), QStringLiteral("pw-new"));
        QCOMPARE(storedSecret(2), QStringLiteral("pw-two"));
    }

    void olderSettingsMoveThePasswordOut()
    {
        writeOldSettings(QStringLiteral("old-secret-1"));
        // Confirms the starting state; without it the later check that the settings no longer hold
        // the password could pass for the wrong reason.
        QVERIFY(settingsHold(QStringLiteral("old-secret-1")));

        CPreferences p;
        p.loadPreferences(Org, App);
        // No save was called, so the load itself moves the password and takes it out of the
        // settings.
        QCOMPARE(storedSecret(1), QStringLiteral("old-secret-1"));
        QVERIFY(!settingsHold(QStringLiteral("old-secret-1")));
        QCOMPARE(p.getRemoteServerPassword(1), QStringLiteral("old-secret-1"));
        QCOMPARE(p.getParameterString(QStringLiteral("Remote.1.Password"), QString()), QString());
        QCOMPARE(p.getRemoteServerHost(1), QStringLiteral("cluster.example"));
        QCOMPARE(p.getRemoteServerHost(2), QStringLiteral("keyonly.example"));
        // Server 2 had no password in the older settings, and the move must not create an entry
        // for it.
        QVERIFY(storedSecret(2).isNull());

        // By now the settings hold no password, so this load shows that the store alone is enough.
        CPreferences again;
        again.loadPreferences(Org, App);
        QCOMPARE(again.getRemoteServerPassword(1), QStringLiteral("old-secret-1"));
    }

    // Runs the load in a second process, because the session bus is chosen through the
    // environment. Only the child loses the store, while this process can still query it
    // afterwards.
    void olderSettingsKeepThePasswordWhileTheStoreIsAway()
    {
        writeOldSettings(QStringLiteral("old-secret-1"));
        QTemporaryDir logDir;
        const QString logPath = logDir.filePath(QStringLiteral("child.log"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVEL_CHILD_MIGRATION"), QStringLiteral("1"));
        env.insert(QStringLiteral("ORVEL_CHILD_LOG"), logPath);
        // The socket path lies in a new temporary directory where nothing creates it, so
        // connecting to the bus fails.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + logDir.filePath(QStringLiteral("no-bus")));
        child.setProcessEnvironment(env);
        // Starts this same executable. main() sees ORVEL_CHILD_MIGRATION and runs
        // migrationWithoutStore() in place of the tests.
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitCode(), 0);

        QVERIFY(storedSecret(1).isNull());
        QVERIFY(settingsHold(QStringLiteral("old-secret-1")));
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The log must name the computer by its id so that the user can act on it, but must not
        // contain either password.
        QVERIFY2(text.contains(QStringLiteral("remote computer 1")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("old-secret-1")));
        QVERIFY(!text.contains(QStringLiteral("new-secret-2")));

        // Once the store is back, the next load moves it.
        CPreferences p;
        p.loadPreferences(Org, App);
        QCOMPARE(storedSecret(1), QStringLiteral("old-secret-1"));
        QVERIFY(!settingsHold(QStringLiteral("old-secret-1")));
        // This host name was written by the child's save, so moving the password later did not
        // undo other changes.
        QCOMPARE(p.getRemoteServerHost(1), QStringLiteral("renamed.example"));
    }
};

int main(int argc, char** argv)
{
    // Checked before Qt Test starts; otherwise the child would run the whole test class and start
    // a child of its own.
    if (qgetenv("ORVEL_CHILD_MIGRATION") == "1") {
        QCoreApplication app(argc, argv);
        return migrationWithoutStore();
    }
    QCoreApplication app(argc, argv);
    TestRemotePasswords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remotepasswords.moc"
