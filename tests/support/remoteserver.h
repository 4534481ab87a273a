// The remote computer of the remote-connection tests: the loopback sshd of
// sshdfixture.h taking password and key logins for the test user (an ECDSA
// key made for the run, a password holding "%41@ #" that must be taken
// literally), a work folder the user owns, two remote computers in
// Preferences() (a password and a key-file login) and temporary XDG folders
// whose known-hosts file is filled from the served key unless asked not to.
#pragma once

#include "support/sshdfixture.h"

#include "core/preferences.h"
#include "remote/botanconnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

class CRemoteServer
{
public:
    // The host key the SSH library chooses first among those served.
    static QString servedKeyType() { return QStringLiteral("ecdsa256"); }

    bool start(QString* error, bool seedKnownHosts = true)
    {
        if (!m_sshd.prepare(error))
            return false;
        m_password = QStringLiteral("Pw%41@ #") + QString::number(QRandomGenerator::system()->generate(), 36);
        if (!setUserPassword(m_password, error))
            return false;
        if (!SshdFixture::run(QStringLiteral("/usr/bin/ssh-keygen"),
                              {"-q", "-t", "ecdsa", "-b", "256", "-N", "", "-C", "", "-f", keyFile()}, error))
            return false;
        QFile pub(keyFile() + QStringLiteral(".pub"));
        if (!pub.open(QIODevice::ReadOnly) || !m_sshd.setAuthorizedKeys(pub.readAll(), error))
            return false;
        if (!m_sshd.start({"PasswordAuthentication=yes", "KbdInteractiveAuthentication=no", "UsePAM=no"}, error))
            return false;
        const passwd* user = ::getpwnam(SshdFixture::testUser().toLatin1().constData());
        m_uid = user->pw_uid;
        m_gid = user->pw_gid;
        m_home = QString::fromLocal8Bit(user->pw_dir);
        m_work = m_sshd.path(QStringLiteral("work"));
        if (!QDir().mkpath(m_work) || !giveToUser(m_work)) {
            *error = QStringLiteral("cannot make the work folder");
            return false;
        }
        qputenv("XDG_DATA_HOME", m_xdg.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_xdg.filePath(QStringLiteral("config")).toLocal8Bit());
        if (seedKnownHosts && !writeKnownHosts(QStringLiteral("127.0.0.1"), servedKeyType(), error))
            return false;
        CPreferences* preferences = Preferences();
        m_passwordId = preferences->addRemoteServer(QStringLiteral("by password"), QStringLiteral("127.0.0.1"),
                                                    m_sshd.port(), SshdFixture::testUser(), 0, m_password,
                                                    QString());
        m_keyId = preferences->addRemoteServer(QStringLiteral("by key"), QStringLiteral("127.0.0.1"), m_sshd.port(),
                                               SshdFixture::testUser(), 1, QString(), keyFile());
        if (const QByteArray secrets = qgetenv("ORVEL_SSH_SECRETS_FILE"); !secrets.isEmpty()) {
            QFile f(QString::fromLocal8Bit(secrets));
            if (f.open(QIODevice::Append))
                f.write(m_password.toUtf8() + '\n');
        }
        return true;
    }

    static bool setUserPassword(const QString& password, QString* error)
    {
        return SshdFixture::setPassword(SshdFixture::testUser(), password.toUtf8(), error);
    }

    // Records the served key of one type for a host name, as the program does.
    bool writeKnownHosts(const QString& host, const QString& keyType, QString* error) const
    {
        const QString file = CBotanConnection::knownHostsFile();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        const QByteArray key = SshdFixture::storedKeyOfPubFile(m_sshd.hostKeyFile(keyType) + ".pub");
        if (key.size() < 8 || !f.open(QIODevice::Append)) {
            *error = QStringLiteral("cannot write ") + file;
            return false;
        }
        f.write(host.toUtf8() + ' ' + key.toHex() + '\n');
        return true;
    }

    bool giveToUser(const QString& path) const
    {
        return ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
    }

    // Runs OpenSSH's sftp in batch mode with the user's key; its output.
    QByteArray sftpBatch(const QByteArray& commands) const
    {
        QProcess sftp;
        sftp.setProcessChannelMode(QProcess::MergedChannels);
        sftp.start(QStringLiteral("/usr/bin/sftp"),
                   {"-q", "-b", "-", "-i", keyFile(), "-P", QString::number(m_sshd.port()), "-o",
                    "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes",
                    SshdFixture::testUser() + QStringLiteral("@127.0.0.1")});
        sftp.write(commands);
        sftp.closeWriteChannel();
        sftp.waitForFinished(60000);
        return sftp.readAll();
    }

    QString keyFile() const { return m_sshd.path(QStringLiteral("user_ecdsa")); }

    SshdFixture m_sshd;
    QTemporaryDir m_xdg;
    QString m_password;
    QString m_work; // a folder of the remote user, seen locally at the same path
    QString m_home;
    qint64 m_passwordId = -1;
    qint64 m_keyId = -1;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
