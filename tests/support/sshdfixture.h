// A real OpenSSH server on 127.0.0.1 for the SSH tests: its own folder with
// host keys of every type, a configuration with LogLevel DEBUG1, options given
// per start (-o), a test user of scripts/setup with a password made up for
// this run (kept in a 0600 file), and the server stopped by its own pid.
// scripts/setup makes several test users, accounts of the machine: each test
// process takes one that no other process holds (a lock across processes,
// kept until the process ends), so suites and checkouts run side by side
// without changing each other's password or home folder.
#pragma once

#include "support/peers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

class SshdFixture
{
public:
    // The accounts scripts/setup creates for logins in tests.
    static QStringList testUsers()
    {
        QStringList names{QStringLiteral("orveltest")};
        for (int i = 1; i < 8; ++i)
            names << QStringLiteral("orveltest%1").arg(i);
        return names;
    }
    // The account this process logs in to: the first one of testUsers() that
    // no other process holds, waiting while all are taken. Taken on the first
    // call and held until the process ends; its password is set to a new
    // random one then, so key logins do not meet a locked account.
    static QString testUser() { return claimedUser(); }
    // The host key files, one per type the server serves.
    static QStringList hostKeyTypes()
    {
        return {QStringLiteral("ed25519"), QStringLiteral("ecdsa256"), QStringLiteral("ecdsa384"),
                QStringLiteral("ecdsa521"), QStringLiteral("rsa")};
    }

    // What is missing on this machine for a real server, or empty.
    static QString missingPeer()
    {
        if (!QFile::exists(QStringLiteral("/usr/sbin/sshd")))
            return QStringLiteral("OpenSSH's /usr/sbin/sshd (scripts/setup installs it)");
        if (::geteuid() != 0)
            return QStringLiteral("root rights to run sshd and set the test user's password");
        for (const QString &name : testUsers()) {
            if (::getpwnam(name.toLatin1().constData()))
                return QString();
        }
        return QStringLiteral("the test user %1 (scripts/setup creates it)").arg(testUsers().first());
    }

    SshdFixture()
    {
        // The user reads its authorized keys from here.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadGroup | QFile::ExeGroup
                                                | QFile::ReadOther | QFile::ExeOther);
    }
    ~SshdFixture() { stop(); }

    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    quint16 port() const { return m_port; }
    QString password() const { return m_password; }
    QString hostKeyFile(const QString &type) const { return path(QStringLiteral("host_") + type); }

    // The program behind the "sftp" subsystem: OpenSSH's own server, a
    // separate process tests can kill, unless a test puts its own in place.
    QString sftpSubsystem = QStringLiteral("/usr/lib/openssh/sftp-server");

    // Host keys (a new set under 'prefix'), the user's password and the
    // folder. False with the reason in error on failure.
    bool prepare(QString *error)
    {
        if (!generateHostKeys(QStringLiteral("host_"), error))
            return false;
        QDir().mkpath(QStringLiteral("/run/sshd"));
        const QByteArray pw = randomPassword();
        m_password = QString::fromLatin1(pw);
        QFile pwFile(path(QStringLiteral("password")));
        if (!pwFile.open(QIODevice::WriteOnly) || !pwFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
            || pwFile.write(pw + '\n') != pw.size() + 1) {
            *error = QStringLiteral("cannot write the password file");
            return false;
        }
        pwFile.close();
        if (!setPassword(testUser(), pw, error))
            return false;
        if (QFile::exists(path(QStringLiteral("authorized_keys"))))
            return true;
        return setAuthorizedKeys(QByteArray(), error);
    }

    // Replaces the host keys with a new set (for changed-key checks).
    bool generateHostKeys(const QString &prefix, QString *error)
    {
        const QList<QStringList> specs{{"ed25519", "-t", "ed25519"},
                                       {"ecdsa256", "-t", "ecdsa", "-b", "256"},
                                       {"ecdsa384", "-t", "ecdsa", "-b", "384"},
                                       {"ecdsa521", "-t", "ecdsa", "-b", "521"},
                                       {"rsa", "-t", "rsa", "-b", "2048"}};
        for (const QStringList &spec : specs) {
            const QString file = path(prefix + spec.first());
            QFile::remove(file);
            QFile::remove(file + ".pub");
            QStringList args = spec.mid(1);
            args << "-q" << "-N" << "" << "-f" << file;
            if (!run(QStringLiteral("/usr/bin/ssh-keygen"), args, error))
                return false;
        }
        m_hostKeyPrefix = prefix;
        return true;
    }

    // The public key lines the test user's logins accept.
    bool setAuthorizedKeys(const QByteArray &lines, QString *error)
    {
        QFile f(path(QStringLiteral("authorized_keys")));
        if (!f.open(QIODevice::WriteOnly) || f.write(lines) != lines.size()) {
            *error = QStringLiteral("cannot write authorized_keys");
            return false;
        }
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return true;
    }

    // Starts the server with these "Key=Value" options on a free port (or
    // the port given); waits until it listens. A free port found here can be
    // taken by another process before sshd binds it: then another one is tried.
    bool start(const QStringList &options, QString *error, quint16 port = 0)
    {
        for (int attempt = 1;; ++attempt) {
            if (startOn(options, error, port))
                return true;
            if (port != 0 || attempt == 5 || !log().contains("Address already in use"))
                return false;
        }
    }

    void stop()
    {
        if (!m_process)
            return;
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate(); // SIGTERM to its own pid
            if (!m_process->waitForFinished(10000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
    }

    QByteArray log() const
    {
        QFile f(m_logFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The key blob of a .pub file as the host key database stores it:
    // 4-byte big-endian length, then the blob.
    static QByteArray storedKeyOfPubFile(const QString &pubFile)
    {
        QFile f(pubFile);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray blob = QByteArray::fromBase64(f.readAll().split(' ').value(1));
        QByteArray len(4, 0);
        const quint32 n = quint32(blob.size());
        len[0] = char(n >> 24);
        len[1] = char(n >> 16);
        len[2] = char(n >> 8);
        len[3] = char(n);
        return len + blob;
    }

    // Gives an account a new password through chpasswd. Test processes
    // holding other accounts may change /etc/shadow at the same moment:
    // chpasswd then finds it locked, and the change is tried again.
    static bool setPassword(const QString &user, const QByteArray &password, QString *error)
    {
        for (int attempt = 1;; ++attempt) {
            QProcess chpasswd;
            chpasswd.start(QStringLiteral("/usr/sbin/chpasswd"), QStringList());
            chpasswd.write(user.toLatin1() + ':' + password + '\n');
            chpasswd.closeWriteChannel();
            if (chpasswd.waitForFinished(30000) && chpasswd.exitStatus() == QProcess::NormalExit
                && chpasswd.exitCode() == 0)
                return true;
            if (attempt == 10) {
                *error = QStringLiteral("chpasswd failed: ")
                         + QString::fromLocal8Bit(chpasswd.readAllStandardError());
                return false;
            }
            QThread::msleep(300);
        }
    }

    static bool run(const QString &program, const QStringList &args, QString *error)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        return true;
    }

private:
    // The lock file of an account; the first keeps the name older checkouts
    // use, so they and this one never share it.
    static QByteArray lockFile(const QString &user)
    {
        return user == testUsers().first() ? QByteArray("/tmp/orvel-test-user.lock")
                                           : "/tmp/orvel-test-user-" + user.toLatin1() + ".lock";
    }

    static QByteArray randomPassword()
    {
        QByteArray pw;
        for (int i = 0; i < 20; ++i)
            pw += "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"[QRandomGenerator::system()->bounded(57)];
        return pw;
    }

    bool startOn(const QStringList &options, QString *error, quint16 port)
    {
        stop();
        if (port == 0) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost)) {
                *error = QStringLiteral("no free port");
                return false;
            }
            port = probe.serverPort();
        }
        m_port = port;
        QFile config(path(QStringLiteral("sshd_config")));
        if (!config.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write sshd_config");
            return false;
        }
        QByteArray text = "Port " + QByteArray::number(port) + "\nListenAddress 127.0.0.1\n";
        for (const QString &type : hostKeyTypes())
            text += "HostKey " + path(m_hostKeyPrefix + type).toUtf8() + '\n';
        text += "PidFile " + path(QStringLiteral("sshd.pid")).toUtf8() + "\n"
                "AuthorizedKeysFile " + path(QStringLiteral("authorized_keys")).toUtf8() + "\n"
                "LogLevel DEBUG1\nStrictModes no\nPermitRootLogin no\n"
                "AllowUsers " + testUser().toLatin1() + "\n"
                "Subsystem sftp " + sftpSubsystem.toUtf8() + "\n";
        config.write(text);
        config.close();
        m_logFile = path(QStringLiteral("sshd.log"));
        QFile::remove(m_logFile);
        QStringList args{"-D", "-e", "-f", config.fileName()};
        for (const QString &o : options)
            args << "-o" << o;
        m_process.reset(new QProcess);
        m_process->setStandardErrorFile(m_logFile);
        m_process->setStandardOutputFile(m_logFile, QIODevice::Append);
        m_process->start(QStringLiteral("/usr/sbin/sshd"), args);
        if (!m_process->waitForStarted(10000)) {
            *error = QStringLiteral("sshd did not start: ") + m_process->errorString();
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (log().contains("Server listening on 127.0.0.1 port " + QByteArray::number(port)))
                return true;
            if (m_process->state() != QProcess::Running || m_process->waitForFinished(20)) {
                *error = QStringLiteral("sshd ended: ") + QString::fromLocal8Bit(log());
                return false;
            }
        }
        *error = QStringLiteral("sshd did not listen: ") + QString::fromLocal8Bit(log());
        return false;
    }


    static QString claimedUser()
    {
        // flock locks belong to the open file: the descriptor stays open
        // (and the account held) until the process ends.
        static const QString user = [] {
            QStringList existing;
            for (const QString &name : testUsers()) {
                if (::getpwnam(name.toLatin1().constData()))
                    existing << name;
            }
            if (existing.isEmpty())
                return testUsers().first(); // missingPeer() names it
            bool told = false;
            for (;;) {
                for (const QString &name : existing) {
                    const int f = ::open(lockFile(name).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
                    if (f < 0)
                        continue;
                    if (::flock(f, LOCK_EX | LOCK_NB) == 0) {
                        if (::geteuid() == 0) {
                            QString error;
                            if (!setPassword(name, randomPassword(), &error))
                                qWarning("%s", qPrintable(error));
                        }
                        return name;
                    }
                    ::close(f);
                }
                if (!told) {
                    qWarning("every test user is taken by other test processes; waiting for one");
                    told = true;
                }
                QThread::msleep(200);
            }
        }();
        return user;
    }

    QTemporaryDir m_dir;
    QScopedPointer<QProcess> m_process;
    QString m_logFile;
    QString m_password;
    QString m_hostKeyPrefix = QStringLiteral("host_");
    quint16 m_port = 0;
};

// Ends the test function when no real server can run here.
#define REQUIRE_SSHD() REQUIRE_PEER(SshdFixture::missingPeer().isEmpty(), SshdFixture::missingPeer())
