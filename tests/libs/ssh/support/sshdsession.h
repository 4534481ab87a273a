// The server the channel, runner and pool tests log in to: the loopback sshd
// of sshdfixture.h with ORVEL_* variables accepted, a keep-alive request
// every 2 s and a key re-exchange after every MiB, and the parameters of a
// key-file login as the application makes them. The key is made for the
// run and authorized in the fixture's own folder, so that the test user's
// password, which other suites set, plays no part.
#pragma once

#include "support/sshdfixture.h"
#include "waitfor.h"

#include <libs/ssh/sshconnectionparameters.h>

#include <QByteArray>
#include <QDir>
#include <QtTest>


#include <signal.h>

namespace SshdSession {

inline QStringList serverOptions()
{
    return {"PasswordAuthentication=no", "KbdInteractiveAuthentication=no", "UsePAM=no",
            "AcceptEnv=ORVEL_*", "ClientAliveInterval=2", "RekeyLimit=1M"};
}

inline QString userKeyFile(const SshdFixture &sshd) { return sshd.path(QStringLiteral("user_ed25519")); }

inline bool start(SshdFixture &sshd, QString *error)
{
    if (!sshd.generateHostKeys(QStringLiteral("host_"), error))
        return false;
    QDir().mkpath(QStringLiteral("/run/sshd"));
    if (!SshdFixture::run(QStringLiteral("/usr/bin/ssh-keygen"),
                          {"-q", "-t", "ed25519", "-N", "", "-C", "", "-f", userKeyFile(sshd)}, error))
        return false;
    QFile pub(userKeyFile(sshd) + QStringLiteral(".pub"));
    if (!pub.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no public key");
        return false;
    }
    return sshd.setAuthorizedKeys(pub.readAll(), error) && sshd.start(serverOptions(), error);
}

inline Ssh::SshConnectionParameters parameters(const SshdFixture &sshd)
{
    Ssh::SshConnectionParameters p;
    p.url.setHost(QStringLiteral("127.0.0.1"));
    p.url.setPort(sshd.port());
    p.url.setUserName(SshdFixture::testUser());
    p.privateKeyFile = userKeyFile(sshd);
    p.authenticationType = Ssh::AuthKeyFile;
    p.timeout = 100;
    return p;
}

using SshTestWait::waitFor;

// A field of /proc/<pid>/stat after the command name: 0 the state, 1 the
// parent, 2 the process group; -1 when the process is gone.
inline int statField(int pid, int index)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > index ? fields.at(index).toInt() : -1;
}

inline int parentOf(int pid) { return statField(pid, 1); }

// Kills the sshd processes serving connections (the listener's children and
// theirs, not the user's programs). Each child of the listener leads a process
// group of its own, which holds the session process it forks after the login;
// the user's programs get groups of their own. The whole group is killed at
// once: a session process forked between the scan of /proc and the kill of
// its parent alone would go on serving the connection, adopted by init and out
// of reach of any later scan.
// Another signal than SIGKILL (SIGSTOP, SIGCONT) goes to the same processes.
inline int killSessionServers(const SshdFixture &sshd, int signal = SIGKILL)
{
    QFile pidFile(sshd.path(QStringLiteral("sshd.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const int listener = pidFile.readAll().trimmed().toInt();
    QList<int> victims;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool ok = false;
        const int pid = e.toInt(&ok);
        if (!ok)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("sshd"))
            continue;
        const int parent = parentOf(pid);
        if (parent == listener || (parent > 0 && parentOf(parent) == listener))
            victims << pid;
    }
    for (const int pid : qAsConst(victims)) {
        if (parentOf(pid) == listener && statField(pid, 2) == pid)
            ::kill(-pid, signal);
        ::kill(pid, signal);
    }
    return victims.size();
}

} // namespace SshdSession
