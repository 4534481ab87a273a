// The SFTP client against Debian's real sshd and OpenSSH's sftp-server on
// loopback: every job kind, files of awkward sizes and trees both ways
// compared with the copies OpenSSH's own sftp client makes, key
// re-exchanges under load, transfers through a relay that delays, cuts or
// corrupts the stream, and the server process killed mid-transfer.
#include "support/faultrelay.h"
#include "support/fulldisk.h"
#include "support/wholereads.h"
#include "support/sshdfixture.h"
#include "support/sshdsession.h"

#include <libs/ssh/sftpchannel.h>
#include <libs/ssh/sftpoperation.h>
#include <libs/ssh/sshconnection.h>

#include <core/writeover.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

// The calls a download's durability rests on, recorded while a test asks:
// each fsync with the path of what it synced and each rename with its two
// paths, in their order. Defined here, they stand in for the C library's
// (which they call) throughout this test program.
namespace tst_sftp {
namespace {

std::mutex g_eventsMutex;
bool g_recording = false;
QStringList g_events;

QString pathOfDescriptor(int fd)
{
    char path[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), path, sizeof(path) - 1);
    return length > 0 ? QFile::decodeName(QByteArray(path, int(length))) : QString();
}

void record(const QString &event)
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    if (g_recording)
        g_events << event;
}

template <class Function>
Function realFunction(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace
} // namespace tst_sftp

extern "C" int fsync(int fd)
{
    static const auto real = tst_sftp::realFunction<int (*)(int)>("fsync");
    tst_sftp::record(QStringLiteral("fsync ") + tst_sftp::pathOfDescriptor(fd));
    return real(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto real = tst_sftp::realFunction<int (*)(const char *, const char *)>("rename");
    tst_sftp::record(QStringLiteral("rename %1 %2").arg(QFile::decodeName(from), QFile::decodeName(to)));
    return real(from, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    static const auto real =
        tst_sftp::realFunction<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    tst_sftp::record(QStringLiteral("%1 %2 %3")
                         .arg(flags & RENAME_EXCHANGE ? QStringLiteral("exchange") : QStringLiteral("rename"),
                              QFile::decodeName(from), QFile::decodeName(to)));
    return real(fromFolder, from, toFolder, to, flags);
}

namespace tst_sftp {

using namespace Ssh;
using SshdSession::waitFor;

namespace {

// The sanitizer builds slow the client several times over (the thread
// sanitizer tenfold): their round trips are smaller, still thousands of
// requests and many key re-exchanges.
#if defined(__SANITIZE_THREAD__)
const int RoundTripMiB = 32;
#elif defined(__SANITIZE_ADDRESS__)
const int RoundTripMiB = 128;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
const int RoundTripMiB = 32;
#elif __has_feature(address_sanitizer)
const int RoundTripMiB = 128;
#else
const int RoundTripMiB = 1024;
#endif
#else
const int RoundTripMiB = 1024;
#endif

struct Finished
{
    SftpError error = NoError;
    QString text;
};

// One connection with one initialized SFTP channel, and the outcome of
// every job by id.
class Client : public QObject
{
public:
    explicit Client(const SshConnectionParameters &p) : connection(p)
    {
        connection.connectToHost();
        waitFor([this] { return connection.state() == SshConnection::Connected
                                || connection.errorState() != SshErrorNone; }, 60000);
        if (connection.state() != SshConnection::Connected)
            return;
        channel = connection.createSftpChannel();
        connect(channel.data(), &SftpChannel::initialized, this, [this] { ready = true; });
        connect(channel.data(), &SftpChannel::channelError, this,
                [this](const QString &e) { channelErrors << e; });
        connect(channel.data(), &SftpChannel::closed, this, [this] { ++closed; });
        connect(channel.data(), &SftpChannel::finished, this,
                [this](SftpJobId job, SftpError error, const QString &text) {
                    finishedIds << job;
                    results.insert(job, Finished{error, text});
                });
        connect(channel.data(), &SftpChannel::fileInfoAvailable, this,
                [this](SftpJobId job, const QList<SftpFileInfo> &list) { infos[job] += list; });
        connect(channel.data(), &SftpChannel::dataAvailable, this,
                [this](SftpJobId job, const QString &text) { messages[job] << text; });
        connect(channel.data(), &SftpChannel::transferProgress, this,
                [this](SftpJobId job, quint64 done, quint64) { progress[job] = done; });
        channel->initialize();
        waitFor([this] { return ready || !channelErrors.isEmpty(); }, 30000);
    }

    bool ok() const { return ready; }
    // Waits for the job's end; the job's outcome.
    Finished wait(SftpJobId job, int ms = 600000)
    {
        if (job == SftpInvalidJob)
            return Finished{Failure, QStringLiteral("refused")};
        waitFor([this, job] { return results.contains(job); }, ms);
        return results.value(job, Finished{ConnectionLost, QStringLiteral("no answer")});
    }

    SshConnection connection;
    QSharedPointer<SftpChannel> channel;
    bool ready = false;
    int closed = 0;
    QStringList channelErrors;
    QList<SftpJobId> finishedIds;
    QHash<SftpJobId, Finished> results;
    QHash<SftpJobId, QList<SftpFileInfo>> infos;
    QHash<SftpJobId, QStringList> messages;
    QHash<SftpJobId, quint64> progress;
};

QByteArray randomBytes(qint64 n, quint32 seed)
{
    QByteArray b(int(n), Qt::Uninitialized);
    QRandomGenerator g(seed);
    g.fillRange(reinterpret_cast<quint32 *>(b.data()), int(n / 4));
    for (qint64 i = n / 4 * 4; i < n; ++i)
        b[int(i)] = char(g.generate());
    return b;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A process's output and exit code, or -1 when it did not end. The event
// loop runs meanwhile: a client connection the test holds open answers the
// server's keep-alive probes (ClientAliveInterval) while OpenSSH's sftp moves
// a large file, which on a loaded machine outlasts the server's patience.
int runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr,
               int ms = 600000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&p, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    p.start(program, args);
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (p.error() == QProcess::FailedToStart)
        return -1;
    if (out)
        *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void chownToTestUser(const QString &path)
{
    const passwd *pw = ::getpwnam(SshdFixture::testUser().toLatin1().constData());
    if (pw)
        QVERIFY(::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0);
}

// The sftp-server processes the fixture's sshd started, at any depth.
QList<int> sftpServersOf(const SshdFixture &sshd)
{
    QFile pidFile(sshd.path(QStringLiteral("sshd.pid")));
    const int listener = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
    QList<int> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(e));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "sftp-server")
            continue;
        for (int p = SshdSession::parentOf(e.toInt()), depth = 0; p > 1 && depth < 8;
             p = SshdSession::parentOf(p), ++depth) {
            if (p == listener) {
                pids << e.toInt();
                break;
            }
        }
    }
    return pids;
}

// lstat of a path (zeros when there is nothing).
struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Temporary files a download writes beside its target.
QStringList leftovers(const QString &dir)
{
    QStringList names;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // ".<name>.orvel~XXXXXXXXXX.part".
        if (QRegularExpression(QStringLiteral("^\\..+\\.orvel~[a-z0-9]{10}\\.part$")).match(it.fileName()).hasMatch())
            names << it.filePath();
    }
    return names;
}

// The name a killed download of the file at the path left beside it.
QString leftoverOf(const QString &path, const char *letters)
{
    const QFileInfo info(path);
    return info.path() + "/." + info.fileName() + ".orvel~" + letters + ".part";
}


// The local file system as the test user meets it: this thread's file
// system ids are the user's and the supplementary groups none, so that
// root's rights to read and write any file (which the change of the file
// system id takes away) play no part, until the guard ends. The client's
// own work runs on this thread.
class AsTestUser
{
public:
    AsTestUser()
    {
        const passwd *pw = ::getpwnam(SshdFixture::testUser().toLatin1().constData());
        m_groups.resize(::getgroups(0, nullptr));
        ::getgroups(int(m_groups.size()), m_groups.data());
        m_ok = pw && ::setgroups(0, nullptr) == 0;
        if (m_ok) {
            ::setfsgid(pw->pw_gid);
            ::setfsuid(pw->pw_uid);
            m_ok = uid_t(::setfsuid(uid_t(-1))) == pw->pw_uid;
        }
    }
    ~AsTestUser()
    {
        ::setfsuid(0);
        ::setfsgid(0);
        ::setgroups(m_groups.size(), m_groups.data());
    }
    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_groups;
    bool m_ok = false;
};

// The files below a folder, as relative paths of their bytes, with their
// contents.
QMap<QByteArray, QByteArray> filesBelow(const QByteArray &folder, const QByteArray &prefix = QByteArray())
{
    QMap<QByteArray, QByteArray> files;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return files;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        ::lstat(path.constData(), &st);
        if (S_ISDIR(st.st_mode)) {
            const QMap<QByteArray, QByteArray> below = filesBelow(path, prefix + name + '/');
            for (auto it = below.cbegin(); it != below.cend(); ++it)
                files.insert(it.key(), it.value());
            files.insert(prefix + name + '/', QByteArray());
        } else {
            QFile f;
            const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QByteArray bytes = "<unreadable>";
            if (S_ISREG(st.st_mode) && fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                bytes = f.readAll();
            else if (fd >= 0)
                ::close(fd);
            files.insert(prefix + name, S_ISLNK(st.st_mode) ? QByteArray("<link>") : bytes);
        }
    }
    ::closedir(dir);
    return files;
}

bool writeBytesAt(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

// Sets the time a file was last written, some seconds ago.
void age(const QString &path, int seconds)
{
    const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The temporary names of the program beside files, in a folder (not below).
QStringList temporariesIn(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral(".*.orvel~??????????.part")}, QDir::Files | QDir::Hidden);
}
} // namespace

class SftpTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void jobsOnOneChannel();
    void listingEqualsLs();
    void filesBothWays_data();
    void filesBothWays();
    void existingTargets();
    void downloadsThroughLinks();
    void gibibyteRoundTrip();
    void treesBothWays();
    void linkLoopEnds();
    void remoteTreeWithLinks();
    void threeTransfersThroughReExchanges();
    void keyExchangesFollowTheServersLimit();
    void serverKilledMidTransfer_data();
    void serverKilledMidTransfer();
    void serverStoppedMidTransfer();
    void uploadsReplaceWhole_data();
    void uploadsReplaceWhole();
    void fullDiskUploadKeepsOldFile();
    void fullDiskDownloadKeepsOldFile();
    void hostileServer_data();
    void hostileServer();
    void overlongReadReply_data();
    void overlongReadReply();
    void throughDelayingRelay();
    void cancelThroughDelayingRelay();
    void relayFaultsMidTransfer_data();
    void relayFaultsMidTransfer();
    void unreadableFileInTree_data();
    void unreadableFileInTree();
    void folderOfThousandsUnderDescriptorLimit();
    void downloadRefusesWhatTheUserMayNotWrite_data();
    void downloadRefusesWhatTheUserMayNotWrite();
    void uploadKeepsWhatTheTargetHas_data();
    void uploadKeepsWhatTheTargetHas();
    void uploadLeftovers();
    void namesThatAreNotUtf8();
    void linksLeadingOutOfTheTree();
    void longNamesReplaced_data();
    void longNamesReplaced();
    void failuresSayWhatAndWhere();
    void downloadsGiveTheRemoteModes();
    void treeDownloadSyncsTogether();
    void uploadedFoldersGetSftpsModes_data();
    void uploadedFoldersGetSftpsModes();
    void downloadSyncsBeforeTheSwap_data();
    void downloadSyncsBeforeTheSwap();
    void uploadOverLinksCutShort_data();
    void uploadOverLinksCutShort();
    void uploadOverLinksCopiedOnTheServer();
    void linkedInstructionFileReadWhole();
    void downloadOverLinksCutShort();

private:
    bool startHostile();
    SshConnectionParameters viaRelay(const FaultRelay &relay) const
    {
        SshConnectionParameters p = SshdSession::parameters(*m_sshd);
        p.url.setPort(relay.port());
        return p;
    }
    // OpenSSH's sftp in batch mode, as the test user; with 'locally' it
    // runs as the test user on this side too.
    bool referenceSftp(const QByteArray &batch, QByteArray *out = nullptr, bool locally = false);
    QString remote(const QString &name) const { return m_remote + QLatin1Char('/') + name; }

    std::unique_ptr<SshdFixture> m_sshd;
    std::unique_ptr<SshdFixture> m_hostile;
    QTemporaryDir m_local;
    QString m_remote;
    QString m_error;
};

void SftpTest::initTestCase()
{
    REQUIRE_SSHD();
    m_sshd.reset(new SshdFixture);
    QVERIFY2(SshdSession::start(*m_sshd, &m_error), qPrintable(m_error));
    m_remote = m_sshd->path(QStringLiteral("remote"));
    QVERIFY(QDir().mkpath(m_remote));
    chownToTestUser(m_remote);
}

void SftpTest::cleanupTestCase()
{
    m_hostile.reset();
    m_sshd.reset();
}

bool SftpTest::referenceSftp(const QByteArray &batch, QByteArray *out, bool locally)
{
    QString batchFile = m_local.filePath(QStringLiteral("batch"));
    QString keyFile = SshdSession::userKeyFile(*m_sshd);
    QString program = QStringLiteral("/usr/bin/sftp");
    QStringList prefix;
    if (locally) {
        // The key and the batch where the user reads them.
        batchFile = m_sshd->path(QStringLiteral("batch-as-user"));
        keyFile = m_sshd->path(QStringLiteral("key-as-user"));
        QFile::remove(keyFile);
        if (!QFile::copy(SshdSession::userKeyFile(*m_sshd), keyFile))
            return false;
        chownToTestUser(keyFile);
        const passwd *pw = ::getpwnam(SshdFixture::testUser().toLatin1().constData());
        prefix = QStringList{QStringLiteral("--reuid=%1").arg(pw->pw_uid), QStringLiteral("--regid=%1").arg(pw->pw_gid),
                             QStringLiteral("--clear-groups"), QStringLiteral("--"), program};
        program = QStringLiteral("/usr/bin/setpriv");
    }
    if (!writeFile(batchFile, batch))
        return false;
    if (locally)
        QFile::setPermissions(batchFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QByteArray output;
    const int code = runProgram(program,
                                prefix + QStringList{"-q", "-b", batchFile, "-i", keyFile,
                                 "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                                 "-o", "BatchMode=yes", "-P", QString::number(m_sshd->port()),
                                 SshdFixture::testUser() + "@127.0.0.1"},
                                &output);
    if (out)
        *out = output;
    if (code != 0)
        qWarning("sftp -b failed: %s", output.constData());
    return code == 0;
}

void SftpTest::jobsOnOneChannel()
{
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    QVERIFY(writeFile(remote("stat.txt"), "12345"));

    const SftpJobId stat = c.channel->statFile(remote("stat.txt"));
    QCOMPARE(stat, 1u); // ids start at 1 on each channel
    QCOMPARE(c.wait(stat).error, NoError);
    QCOMPARE(c.infos[stat].size(), 1);
    QCOMPARE(c.infos[stat][0].name, QStringLiteral("stat.txt"));
    QCOMPARE(c.infos[stat][0].size, 5ull);
    QCOMPARE(c.infos[stat][0].type, SftpRegularEntry);

    const SftpJobId missing = c.channel->statFile(remote("nothing"));
    const Finished m = c.wait(missing);
    QCOMPARE(m.error, NoSuchFile);
    QVERIFY(!m.text.isEmpty());
    QVERIFY(!c.infos.contains(missing));

    QCOMPARE(c.wait(c.channel->createDirectory(remote("d"))).error, NoError);
    QVERIFY(QFileInfo(remote("d")).isDir());
    QCOMPARE(c.wait(c.channel->createDirectory(remote("d"))).error, Failure);
    QCOMPARE(c.wait(c.channel->renameFileOrDirectory(remote("d"), remote("e"))).error, NoError);
    QVERIFY(QFileInfo(remote("e")).isDir());
    QCOMPARE(c.wait(c.channel->removeDirectory(remote("e"))).error, NoError);
    QVERIFY(!QFileInfo::exists(remote("e")));
    // The two paths go in the order given; OpenSSH's server takes the first
    // as the target (its long-standing reading of the draft).
    QCOMPARE(c.wait(c.channel->createLink(remote("stat.txt"), remote("link"))).error, NoError);
    QCOMPARE(QFileInfo(remote("link")).symLinkTarget(), remote("stat.txt"));
    QCOMPARE(c.wait(c.channel->removeFile(remote("link"))).error, NoError);
    QVERIFY(!QFileInfo(remote("link")).isSymLink());

    // createFile in each mode on an existing file.
    QVERIFY(writeFile(remote("c1"), "old"));
    chownToTestUser(remote("c1"));
    QCOMPARE(c.wait(c.channel->createFile(remote("c1"), SftpAppendToExisting)).error, NoError);
    QCOMPARE(readFile(remote("c1")), QByteArray("old"));
    const Finished skip = c.wait(c.channel->createFile(remote("c1"), SftpSkipExisting));
    QCOMPARE(skip.error, Failure);
    QCOMPARE(readFile(remote("c1")), QByteArray("old"));
    QCOMPARE(c.wait(c.channel->createFile(remote("c1"), SftpOverwriteExisting)).error, NoError);
    QCOMPARE(readFile(remote("c1")), QByteArray());
    QCOMPARE(c.wait(c.channel->createFile(remote("c2"), SftpSkipExisting)).error, NoError);
    QVERIFY(QFileInfo::exists(remote("c2")));

    // Refused jobs take an id but report nothing.
    const SftpJobId before = c.channel->statFile(remote("stat.txt"));
    QCOMPARE(c.channel->uploadFile(m_local.filePath("no such file"), remote("x"), SftpOverwriteExisting),
             SftpInvalidJob);
    const SftpJobId after = c.channel->statFile(remote("stat.txt"));
    QCOMPARE(after, before + 1); // a missing local file takes no id
    c.wait(after);
    c.channel->closeChannel();
    QVERIFY(waitFor([&c] { return c.closed == 1; }, 10000));
    const SftpJobId late = c.channel->statFile(remote("stat.txt"));
    QCOMPARE(late, SftpInvalidJob);
    QCOMPARE(c.channel->statFile(remote("stat.txt")), SftpInvalidJob);
}

void SftpTest::listingEqualsLs()
{
    const QString dir = remote("many");
    QVERIFY(QDir().mkpath(dir));
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 100 == 7)
            QVERIFY(QDir().mkpath(dir + '/' + name));
        else if (i % 100 == 9)
            QVERIFY(QFile::link(dir + "/f0000", dir + '/' + name));
        else
            QVERIFY(writeFile(dir + '/' + name, QByteArray(i, 'x')));
    }
    QByteArray ls;
    QCOMPARE(runProgram(QStringLiteral("/bin/ls"), {"-la", dir}, &ls), 0);
    QMap<QString, QPair<int, quint64>> expected; // name -> type, size
    for (const QByteArray &line : ls.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 9)
            continue;
        const QString name = QString::fromUtf8(f[8]);
        // The Part's single-bit rule: links count as regular entries.
        const char t = f[0].at(0);
        const int type = t == 'd' ? SftpDirectoryEntry : (t == '-' || t == 'l') ? SftpRegularEntry : SftpOtherEntry;
        expected.insert(name, qMakePair(type, f[4].toULongLong()));
    }
    QCOMPARE(expected.size(), 1002);

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const SftpJobId job = c.channel->listDirectory(dir);
    QCOMPARE(c.wait(job).error, NoError);
    QMap<QString, QPair<int, quint64>> listed;
    for (const SftpFileInfo &info : c.infos[job])
        listed.insert(info.name, qMakePair(int(info.type), info.size));
    QCOMPARE(listed.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(listed[it.key()].first, it.value().first);
        if (it.value().first != SftpDirectoryEntry)
            QCOMPARE(listed[it.key()].second, it.value().second);
    }
}

void SftpTest::filesBothWays_data()
{
    QTest::addColumn<qint64>("size");
    for (const qint64 n : {0, 1, 32767, 32768, 32769, 70000, 100000, 10 << 20})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(n))) << n;
}

void SftpTest::filesBothWays()
{
    QFETCH(qint64, size);
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString tag = QString::number(size);
    const QByteArray data = randomBytes(size, quint32(size) + 11);
    const QString source = m_local.filePath("src" + tag);
    QVERIFY(writeFile(source, data));

    // Up with ours, down with OpenSSH's; up with OpenSSH's, down with ours.
    const SftpJobId up = c.channel->uploadFile(source, remote("up" + tag), SftpOverwriteExisting);
    const Finished u = c.wait(up);
    QVERIFY2(u.error == NoError, qPrintable(u.text));
    QCOMPARE(c.progress.value(up), quint64(size));
    const QString refDown = m_local.filePath("refdown" + tag);
    QVERIFY(referenceSftp("get " + remote("up" + tag).toUtf8() + ' ' + refDown.toUtf8() + '\n'));
    QCOMPARE(runProgram("/usr/bin/cmp", {source, refDown}), 0);

    QVERIFY(referenceSftp("put " + source.toUtf8() + ' ' + remote("refup" + tag).toUtf8() + '\n'));
    const QString down = m_local.filePath("down" + tag);
    const Finished d = c.wait(c.channel->downloadFile(remote("refup" + tag), down, SftpOverwriteExisting));
    QVERIFY2(d.error == NoError, qPrintable(d.text));
    QCOMPARE(runProgram("/usr/bin/cmp", {source, down}), 0);
}

void SftpTest::existingTargets()
{
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QByteArray a = randomBytes(50000, 1), b = randomBytes(70001, 2);
    const QString la = m_local.filePath("a"), lb = m_local.filePath("b");
    QVERIFY(writeFile(la, a));
    QVERIFY(writeFile(lb, b));
    QVERIFY(writeFile(remote("t"), a));
    chownToTestUser(remote("t"));

    // Uploads onto an existing remote file.
    QCOMPARE(c.wait(c.channel->uploadFile(lb, remote("t"), SftpAppendToExisting)).error, NoError);
    QCOMPARE(readFile(remote("t")), a + b);
    QVERIFY(c.wait(c.channel->uploadFile(la, remote("t"), SftpSkipExisting)).error != NoError);
    QCOMPARE(readFile(remote("t")), a + b);
    QCOMPARE(c.wait(c.channel->uploadFile(la, remote("t"), SftpOverwriteExisting)).error, NoError);
    QCOMPARE(readFile(remote("t")), a);

    // Downloads onto an existing local file.
    QVERIFY(writeFile(remote("r"), b));
    const QString target = m_local.filePath("target");
    QVERIFY(writeFile(target, a));
    QCOMPARE(c.wait(c.channel->downloadFile(remote("r"), target, SftpAppendToExisting)).error, NoError);
    QCOMPARE(readFile(target), a + b);
    const Finished skip = c.wait(c.channel->downloadFile(remote("r"), target, SftpSkipExisting));
    QCOMPARE(skip.error, Failure);
    QCOMPARE(skip.text, "Cannot open file " + target);
    QCOMPARE(readFile(target), a + b);
    // The replacement keeps the old file's permissions; a new file gets the
    // usual ones.
    const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(target, kept));
    QCOMPARE(c.wait(c.channel->downloadFile(remote("r"), target, SftpOverwriteExisting)).error, NoError);
    QCOMPARE(QFileInfo(target).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kept);
    const QString fresh = m_local.filePath("fresh");
    QCOMPARE(c.wait(c.channel->downloadFile(remote("r"), fresh, SftpOverwriteExisting)).error, NoError);
    QCOMPARE(readFile(fresh), b);
    QFile probe(m_local.filePath("probe"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    QCOMPARE(QFileInfo(fresh).permissions(), probe.permissions());
    QCOMPARE(readFile(target), b);
    // An empty remote file gives an empty local file, and a missing one
    // leaves the old contents.
    QVERIFY(writeFile(remote("empty"), QByteArray()));
    QCOMPARE(c.wait(c.channel->downloadFile(remote("empty"), target, SftpOverwriteExisting)).error, NoError);
    QCOMPARE(readFile(target), QByteArray());
    QVERIFY(writeFile(target, a));
    QCOMPARE(c.wait(c.channel->downloadFile(remote("missing"), target, SftpOverwriteExisting)).error, NoSuchFile);
    QCOMPARE(readFile(target), a);
    QVERIFY(leftovers(m_local.path()).isEmpty());
}

// A download writes through local links as OpenSSH's sftp get does: the
// file a symbolic link (or a chain, or a dangling one) leads to gets the new
// contents and the link stays a link; a file with two names keeps its inode,
// so both see them; mode and owner stay. What killed downloads left beside a
// target goes at its next download, but not a live download's file nor a
// copy the user named like one.
void SftpTest::downloadsThroughLinks()
{
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QByteArray fresh = randomBytes(100000, 61);
    QVERIFY(writeFile(remote("through"), fresh));
    const QTemporaryDir links; // its own: the other tests look for leftovers in theirs
    const QString dir = links.path();
    QVERIFY(QDir().mkpath(dir + "/real"));
    const passwd *user = ::getpwnam(SshdFixture::testUser().toLatin1().constData());
    QVERIFY(user);

    // A chain of two relative links to a file of the test user's, mode 0640.
    const QString target = dir + "/real/target.txt";
    QVERIFY(writeFile(target, "old contents"));
    chownToTestUser(target);
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    QVERIFY(QFile::link("real/target.txt", dir + "/link.txt"));
    QVERIFY(QFile::link("link.txt", dir + "/chain.txt"));
    // Leftovers of killed downloads of the target, a live download's file
    // (locked) and the user's own copies, named as people name them.
    const QStringList killed{leftoverOf(target, "ab12cd34ef"), leftoverOf(target, "qwertyuiop"),
                             leftoverOf(target, "x9y8z7w6v5")};
    for (const QString &leftover : killed)
        QVERIFY(writeFile(leftover, randomBytes(5000, 62)));
    const QString live = leftoverOf(target, "lv3wrt0000");
    const QStringList copies{target + ".backup",       target + ".BACKUP",      target + ".Backup",
                             target + ".v2copy",       target + ".Ab12Cd.partial", target + ".ABCDEF.part",
                             target + ".backup.part", leftoverOf(target, "AB12CD34EF")};
    QVERIFY(writeFile(live, "being written"));
    for (const QString &copy : copies)
        QVERIFY(writeFile(copy, "the user's copy"));
    const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDWR);
    QVERIFY(liveFd >= 0 && ::flock(liveFd, LOCK_EX) == 0);
    const auto closeLive = qScopeGuard([liveFd] { ::close(liveFd); });
    const ino_t inode = statOf(target).st_ino;

    QCOMPARE(c.wait(c.channel->downloadFile(remote("through"), dir + "/chain.txt", SftpOverwriteExisting)).error,
             NoError);
    QVERIFY(QFileInfo(dir + "/chain.txt").isSymLink());
    QVERIFY(QFileInfo(dir + "/link.txt").isSymLink());
    QCOMPARE(QFileInfo(dir + "/link.txt").symLinkTarget(), target);
    QCOMPARE(readFile(target), fresh);
    QCOMPARE(statOf(target).st_mode & 07777, mode_t(0640));
    QCOMPARE(statOf(target).st_uid, user->pw_uid);
    QCOMPARE(statOf(target).st_gid, user->pw_gid);
    QVERIFY(statOf(target).st_ino != inode); // swapped in whole
    for (const QString &leftover : killed)
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
    QCOMPARE(readFile(live), QByteArray("being written"));
    for (const QString &copy : copies)
        QCOMPARE(readFile(copy), QByteArray("the user's copy"));
    QCOMPARE(QDir(dir + "/real").entryList(QDir::Files | QDir::Hidden).size(), 2 + copies.size());

    // A dangling link: the file it names is made, the link stays.
    QVERIFY(QFile::link("real/new.txt", dir + "/dangling.txt"));
    QCOMPARE(c.wait(c.channel->downloadFile(remote("through"), dir + "/dangling.txt", SftpOverwriteExisting)).error,
             NoError);
    QVERIFY(QFileInfo(dir + "/dangling.txt").isSymLink());
    QCOMPARE(readFile(dir + "/real/new.txt"), fresh);

    // Two names of one file: the inode stays, both names read the new
    // contents, mode and owner stay; a failed download leaves both alone.
    const QString first = dir + "/first.dat", second = dir + "/real/second.dat";
    QVERIFY(writeFile(first, randomBytes(300000, 63)));
    QVERIFY(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) == 0);
    chownToTestUser(first);
    QCOMPARE(::chmod(QFile::encodeName(first).constData(), 0604), 0);
    const ino_t shared = statOf(first).st_ino;
    QCOMPARE(c.wait(c.channel->downloadFile(remote("through"), first, SftpOverwriteExisting)).error, NoError);
    QCOMPARE(statOf(first).st_ino, shared);
    QCOMPARE(readFile(second), fresh);
    QCOMPARE(statOf(second).st_mode & 07777, mode_t(0604));
    QCOMPARE(statOf(second).st_uid, user->pw_uid);
    QCOMPARE(c.wait(c.channel->downloadFile(remote("missing"), first, SftpOverwriteExisting)).error, NoSuchFile);
    QCOMPARE(readFile(second), fresh);

    // A link to a folder is no file to replace: refused, the folder stays.
    QVERIFY(QFile::link("real", dir + "/folder"));
    const Finished folder = c.wait(c.channel->downloadFile(remote("through"), dir + "/folder", SftpOverwriteExisting));
    QCOMPARE(folder.error, Failure);
    QCOMPARE(folder.text, "Cannot open file " + dir + "/folder: \"" + dir + "/real\" is not a regular file");
    QVERIFY(QFileInfo(dir + "/folder").isSymLink());
    QCOMPARE(readFile(target), fresh);
    QStringList left = leftovers(dir);
    left.removeAll(live);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
}

void SftpTest::gibibyteRoundTrip()
{
    const qint64 size = qint64(RoundTripMiB) << 20;
    const QString source = m_local.filePath("gib");
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < RoundTripMiB / 16; ++i)
            QVERIFY(f.write(randomBytes(16 << 20, quint32(i) + 100)) == (16 << 20));
    }
    QByteArray sum;
    QCOMPARE(runProgram("/usr/bin/sha256sum", {source}, &sum), 0);
    // A key re-exchange after every 16 MiB rather than every MiB: still well
    // over a hundred over both ways (threeTransfersThroughReExchanges has one
    // after every MiB); at one per MiB they took most of the time.
    QStringList options = SshdSession::serverOptions();
    options.removeAll(QStringLiteral("RekeyLimit=1M"));
    QVERIFY2(m_sshd->start(options << QStringLiteral("RekeyLimit=16M"), &m_error), qPrintable(m_error));
    const auto restore = qScopeGuard([this] { m_sshd->start(SshdSession::serverOptions(), &m_error); });
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(c.wait(c.channel->uploadFile(source, remote("gib"), SftpOverwriteExisting), 1200000).error, NoError);
    const qint64 upMs = timer.restart();
    const SftpJobId stat = c.channel->statFile(remote("gib"));
    QCOMPARE(c.wait(stat).error, NoError);
    QCOMPARE(c.infos[stat].value(0).size, quint64(size));
    QFile::remove(source);
    const QString back = m_local.filePath("gib.back");
    QCOMPARE(c.wait(c.channel->downloadFile(remote("gib"), back, SftpOverwriteExisting), 1200000).error, NoError);
    const qint64 downMs = timer.elapsed();
    qInfo("%d MiB: upload %lld ms, download %lld ms", RoundTripMiB, upMs, downMs);
    QByteArray remoteSum, backSum;
    QCOMPARE(runProgram("/usr/bin/sha256sum", {remote("gib")}, &remoteSum), 0);
    QCOMPARE(runProgram("/usr/bin/sha256sum", {back}, &backSum), 0);
    QCOMPARE(remoteSum.left(64), sum.left(64));
    QCOMPARE(backSum.left(64), sum.left(64));
    QFile::remove(back);
    QFile::remove(remote("gib"));
    QVERIFY2(m_sshd->log().count("SSH2_MSG_NEWKEYS received") > RoundTripMiB / 32, m_sshd->log().right(2000).constData());
}

void SftpTest::treesBothWays()
{
    // A tree with blanks, UTF-8 names, hidden entries and an empty folder.
    const QString tree = m_local.filePath("my tree");
    const QStringList files{"a.dat", "with blank.txt", QString::fromUtf8("\xc3\xa9t\xc3\xa9.bin"),
                            "sub/b.dat", QString::fromUtf8("sub/\xc3\xbc ber/c d"), ".hidden",
                            ".hiddendir/x", "sub/.dot"};
    for (int i = 0; i < files.size(); ++i) {
        QVERIFY(QDir().mkpath(QFileInfo(tree + '/' + files[i]).path()));
        QVERIFY(writeFile(tree + '/' + files[i], randomBytes(1000 * i * i + 7, quint32(i))));
    }
    QVERIFY(QDir().mkpath(tree + "/empty"));

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString up = remote("up");
    QVERIFY(QDir().mkpath(up));
    chownToTestUser(up);
    const SftpJobId job = c.channel->uploadDir(tree, up);
    QCOMPARE(job, 1u);
    const Finished u = c.wait(job);
    QVERIFY2(u.error == NoError, qPrintable(u.text));
    QVERIFY(c.messages[job].contains(QStringLiteral("Created remote directory \"%1\".").arg(up + "/my tree")));
    // OpenSSH's copy of the same tree, its hidden entries taken out.
    QVERIFY(referenceSftp("put -r '" + tree.toUtf8() + "' " + remote("ref").toUtf8() + '\n'));
    QByteArray diff;
    QCOMPARE(runProgram("/usr/bin/diff", {"-r", "-x", ".*", up + "/my tree", remote("ref")}, &diff), 0);
    QVERIFY2(!QFileInfo::exists(up + "/my tree/.hidden") && !QFileInfo::exists(up + "/my tree/sub/.dot"),
             "hidden entries were uploaded");
    QVERIFY(QFileInfo(up + "/my tree/empty").isDir());

    // Down: the remote folder's contents straight into the target, hidden
    // entries included, as sftp -r gets them.
    const QString down = m_local.filePath("down");
    const Finished d = c.wait(c.channel->downloadDir(remote("ref"), down, SftpOverwriteExisting));
    QVERIFY2(d.error == NoError, qPrintable(d.text));
    const QString refDown = m_local.filePath("refdown");
    QVERIFY(referenceSftp("get -r " + remote("ref").toUtf8() + " '" + refDown.toUtf8() + "'\n"));
    QCOMPARE(runProgram("/usr/bin/diff", {"-r", down, refDown}, &diff), 0);
    QVERIFY(QFileInfo(down + "/empty").isDir());

    // Again over the first copy, beside what killed downloads of its files
    // left, a live download's file (locked) and the user's own copies: the
    // leftovers go, in every folder, the rest stays.
    const QStringList killed{leftoverOf(down + "/a.dat", "ab12cd34ef"), leftoverOf(down + "/.hidden", "x9y8z7w6v5"),
                             leftoverOf(down + "/sub/b.dat", "qwertyuiop")};
    const QStringList kept{down + "/a.dat.backup", down + "/a.dat.Ab12Cd.partial", down + "/sub/b.dat.v2copy",
                           down + "/a.dat.ABCDEF.part", leftoverOf(down + "/with blank.txt", "lv3wrt0000")};
    for (const QString &path : killed + kept)
        QVERIFY(writeFile(path, "left"));
    const int liveFd = ::open(QFile::encodeName(kept.last()).constData(), O_RDWR);
    QVERIFY(liveFd >= 0 && ::flock(liveFd, LOCK_EX) == 0);
    const auto closeLive = qScopeGuard([liveFd] { ::close(liveFd); });
    const Finished again = c.wait(c.channel->downloadDir(remote("ref"), down, SftpOverwriteExisting));
    QVERIFY2(again.error == NoError, qPrintable(again.text));
    for (const QString &path : killed)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString &path : kept)
        QCOMPARE(readFile(path), QByteArray("left"));
    QCOMPARE(runProgram("/usr/bin/diff", {"-r", "-x", "*.backup", "-x", "*.partial", "-x", "*.v2copy", "-x", "*.part",
                                          down, refDown}, &diff), 0);

    // A file the test user cannot read stops the remote side's listing of it.
    QVERIFY(writeFile(remote("ref/locked"), "secret"));
    QVERIFY(QFile::setPermissions(remote("ref/locked"), QFileDevice::ReadOwner));
    const Finished locked = c.wait(c.channel->downloadDir(remote("ref"), m_local.filePath("down2"),
                                                          SftpOverwriteExisting));
    QCOMPARE(locked.error, PermissionDenied);
    QVERIFY(leftovers(m_local.filePath("down2")).isEmpty());

}

void SftpTest::linkLoopEnds()
{
    const QString tree = m_local.filePath("loop");
    QVERIFY(QDir().mkpath(tree + "/a"));
    QVERIFY(writeFile(tree + "/a/f", "x"));
    QVERIFY(QFile::link(tree, tree + "/a/back"));
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString up = remote("loopup");
    QVERIFY(QDir().mkpath(up));
    chownToTestUser(up);
    QCOMPARE(c.wait(c.channel->uploadDir(tree, up), 60000).error, NoError);
    QCOMPARE(readFile(up + "/loop/a/f"), QByteArray("x"));
    QVERIFY(!QFileInfo::exists(up + "/loop/a/back"));
}

// A remote tree with links of every kind and a FIFO: only its files and
// folders are copied, nothing is read through a link (a device would never
// end, a FIFO would hold the server), and the job ends well naming each
// entry it skipped.
void SftpTest::remoteTreeWithLinks()
{
    const QString tree = remote("linked");
    QVERIFY(QDir().mkpath(tree + "/sub"));
    QVERIFY(writeFile(tree + "/a.dat", randomBytes(70000, 71)));
    QVERIFY(writeFile(tree + "/sub/b.dat", randomBytes(1000, 72)));
    const QList<QPair<QString, QString>> links{{"dangling", "nothing here"},
                                               {"folder", "sub"},
                                               {"sub/up", ".."},
                                               {"outward", "/etc"},
                                               {"outfile", "/etc/hostname"},
                                               {"zero", "/dev/zero"}};
    for (const auto &link : links)
        QVERIFY(QFile::link(link.second, tree + '/' + link.first));
    QCOMPARE(::mkfifo(QFile::encodeName(tree + "/fifo").constData(), 0644), 0);

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString down = m_local.filePath("linkeddown");
    const Finished d = c.wait(c.channel->downloadDir(tree, down, SftpOverwriteExisting), 60000);
    QVERIFY2(d.error == NoError, qPrintable(d.text));
    QVERIFY2(d.text.startsWith("Skipped what is neither a file nor a folder: ") && d.text.endsWith('.'),
             qPrintable(d.text));
    QStringList named = d.text.mid(d.text.indexOf(": ") + 2).chopped(1).split(", ");
    named.sort();
    QStringList expected{'"' + tree + "/fifo\" (FIFO)"};
    for (const auto &link : links)
        expected << '"' + tree + '/' + link.first + "\" (symbolic link)";
    expected.sort();
    QCOMPARE(named, expected);
    QByteArray diff;
    QCOMPARE(runProgram("/usr/bin/diff", {"-r", "--no-dereference", "-x", "fifo", "-x", "dangling", "-x",
                                          "folder", "-x", "up", "-x", "out*", "-x", "zero", tree, down},
                        &diff),
             0);
    QDirIterator all(down, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    QStringList copied;
    while (all.hasNext())
        copied << all.next().mid(down.size() + 1);
    copied.sort();
    QCOMPARE(copied, (QStringList{"a.dat", "sub", "sub/b.dat"}));
}

void SftpTest::threeTransfersThroughReExchanges()
{
    // The server re-exchanges keys after every MiB (the session's options).
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QByteArray d1 = randomBytes(6 << 20, 31), d2 = randomBytes(5 << 20, 32), d3 = randomBytes(7 << 20, 33);
    QVERIFY(writeFile(m_local.filePath("r1"), d1));
    QVERIFY(writeFile(m_local.filePath("r2"), d2));
    QVERIFY(writeFile(remote("r3"), d3));
    const SftpJobId j1 = c.channel->uploadFile(m_local.filePath("r1"), remote("r1"), SftpOverwriteExisting);
    const SftpJobId j2 = c.channel->uploadFile(m_local.filePath("r2"), remote("r2"), SftpOverwriteExisting);
    const SftpJobId j3 = c.channel->downloadFile(remote("r3"), m_local.filePath("r3"), SftpOverwriteExisting);
    QCOMPARE(c.wait(j1).error, NoError);
    QCOMPARE(c.wait(j2).error, NoError);
    QCOMPARE(c.wait(j3).error, NoError);
    QCOMPARE(readFile(remote("r1")), d1);
    QCOMPARE(readFile(remote("r2")), d2);
    QCOMPARE(readFile(m_local.filePath("r3")), d3);
}

// The server re-exchanges keys after every MiB it sends, and starts one
// early when the next packet's length would carry its count past the limit.
// A client that let it send packets of megabytes had either one re-exchange
// for nearly every packet (at a limit of 32 MiB, 75 instead of 33 over a GiB)
// or, at small limits, keys that carried several MiB each (here 8 re-exchanges
// instead of 31). Packets of at most 32 KiB keep the count near two per MiB.
void SftpTest::keyExchangesFollowTheServersLimit()
{
    const int MiB = 16;
    const QByteArray data = randomBytes(MiB << 20, 41);
    QVERIFY(writeFile(remote("kex"), data));
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const auto exchanges = [this] { return int(m_sshd->log().count("SSH2_MSG_NEWKEYS received")); };
    const int before = exchanges();
    const Finished f = c.wait(c.channel->downloadFile(remote("kex"), m_local.filePath("kex"), SftpOverwriteExisting));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    const int count = exchanges() - before;
    QCOMPARE(readFile(m_local.filePath("kex")), data);
    QVERIFY2(count >= 3 * MiB / 4 && count <= 2 * MiB + 2,
             qPrintable(QStringLiteral("%1 key exchanges for %2 MiB at 1 MiB each").arg(count).arg(MiB)));
}

void SftpTest::serverKilledMidTransfer_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("killSshd");
    QTest::newRow("sftp-server killed mid-download") << true << false;
    QTest::newRow("sftp-server killed mid-upload onto an old file") << false << false;
    QTest::newRow("session's sshd killed mid-download") << true << true;
}

void SftpTest::serverKilledMidTransfer()
{
    QFETCH(bool, download);
    QFETCH(bool, killSshd);
    // Only the side the transfer reads gets the large file.
    const QByteArray big = randomBytes(200 << 20, 5);
    QVERIFY(writeFile(download ? remote("big") : m_local.filePath("bigsrc"), big));
    const QString target = m_local.filePath("killed");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + "/keep.dat", "old contents"));
    QVERIFY(writeFile(remote("bigup"), "old remote contents"));
    chownToTestUser(remote("bigup"));

    auto c = std::make_unique<Client>(SshdSession::parameters(*m_sshd));
    QVERIFY(c->ok());
    const SftpJobId job = download
        ? c->channel->downloadFile(remote("big"), target + "/keep.dat", SftpOverwriteExisting)
        : c->channel->uploadFile(m_local.filePath("bigsrc"), remote("bigup"), SftpOverwriteExisting);
    QVERIFY(waitFor([&] { return c->progress.value(job) > (8 << 20); }, 60000));
    if (killSshd) {
        QVERIFY(SshdSession::killSessionServers(*m_sshd) > 0);
    } else {
        const QList<int> mine = sftpServersOf(*m_sshd);
        QCOMPARE(mine.size(), 1);
        QCOMPARE(::kill(mine[0], SIGKILL), 0);
    }
    QVERIFY(waitFor([&] { return c->results.contains(job); }, 30000));
    QTest::qWait(300); // nothing more may follow
    QCOMPARE(c->finishedIds.count(job), 1);
    QVERIFY(c->results[job].error != NoError);
    QCOMPARE(c->results[job].error, EndOfFile);
    QCOMPARE(c->results[job].text, QStringLiteral("SFTP channel closed unexpectedly."));
    QCOMPARE(c->closed, 1);
    if (!killSshd) {
        // sshd reports the signal, or, where the user's shell runs the
        // server as a child, the shell's exit status 128 + 9.
        QCOMPARE(c->channelErrors.size(), 1);
        QVERIFY2(c->channelErrors[0] == QStringLiteral("The SFTP server process ended on signal SIGKILL.")
                     || c->channelErrors[0] == QStringLiteral("The SFTP server process ended with exit status 137."),
                 qPrintable(c->channelErrors[0]));
    } else {
        QVERIFY(c->connection.errorState() != SshErrorNone);
    }
    QCOMPARE(readFile(target + "/keep.dat"), QByteArray("old contents"));
    // The upload went to a name of its own: the old file is whole under
    // its name (the temporary file stays, nobody left to remove it).
    QCOMPARE(readFile(remote("bigup")), QByteArray("old remote contents"));
    for (const QString &leftover : leftovers(m_remote))
        QFile::remove(leftover);
    c.reset();
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
}

// The server stopped mid-download (SIGSTOP to the session's sshd and what
// it runs) answers nothing more, not even the connection's probes: the
// transfer ends once the time-out has passed, saying so, and the old file
// stays.
void SftpTest::serverStoppedMidTransfer()
{
    QVERIFY(writeFile(remote("stopped"), randomBytes(200 << 20, 6)));
    const QString target = m_local.filePath("stopped.dat");
    QVERIFY(writeFile(target, "old contents"));
    SshConnectionParameters p = SshdSession::parameters(*m_sshd);
    p.timeout = 2;
    Client c(p);
    QVERIFY(c.ok());
    const SftpJobId job = c.channel->downloadFile(remote("stopped"), target, SftpOverwriteExisting);
    QVERIFY(waitFor([&] { return c.progress.value(job) > (8 << 20); }, 60000));
    QVERIFY(SshdSession::killSessionServers(*m_sshd, SIGSTOP) > 0);
    const auto resume = qScopeGuard([this] { SshdSession::killSessionServers(*m_sshd, SIGCONT); });
    QVERIFY(waitFor([&] { return c.results.contains(job); }, 30000));
    QCOMPARE(c.results[job].error, EndOfFile);
    QCOMPARE(c.results[job].text, QStringLiteral("SFTP channel closed unexpectedly: the server sent no answer within 2 s."));
    QCOMPARE(c.connection.errorString(), QStringLiteral("Timeout waiting for reply from server."));
    QCOMPARE(readFile(target), QByteArray("old contents"));
}

void SftpTest::uploadsReplaceWhole_data()
{
    QTest::addColumn<bool>("posixRename");
    QTest::newRow("posix-rename@openssh.com") << true;
    QTest::newRow("posix-rename refused by the server: the old file removed, then renamed") << false;
}

// An overwriting upload is written beside the file it replaces and renamed
// over it: a reader polling the file meanwhile reads one whole version at
// each read (or, where the server renames only onto a free name, none for
// a moment), never a part of one; the file keeps its mode and owner; a link
// stays a link and the file it leads to (made, for a dangling one) gets the
// contents; a folder is not replaced; nothing is left beside them.
void SftpTest::uploadsReplaceWhole()
{
    QFETCH(bool, posixRename);
    if (!posixRename) {
        // OpenSSH's server still offers the extension, and refuses it.
        m_sshd->sftpSubsystem = QStringLiteral("/usr/lib/openssh/sftp-server -P posix-rename");
        QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
    }
    const auto restore = qScopeGuard([this, posixRename] {
        if (!posixRename) {
            m_sshd->sftpSubsystem = QStringLiteral("/usr/lib/openssh/sftp-server");
            m_sshd->start(SshdSession::serverOptions(), &m_error);
        }
    });
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString dir = remote(posixRename ? "replace1" : "replace2");
    QVERIFY(QDir().mkpath(dir + "/real"));
    chownToTestUser(dir);
    chownToTestUser(dir + "/real");
    const passwd *user = ::getpwnam(SshdFixture::testUser().toLatin1().constData());
    QVERIFY(user);
    const auto upload = [&c](const QByteArray &bytes, const QString &path) {
        QSharedPointer<QBuffer> source(new QBuffer);
        source->setData(bytes);
        return c.wait(c.channel->uploadFile(source, path, SftpOverwriteExisting));
    };

    // Versions of about 200 KiB, each naming itself on its first line.
    const auto version = [](int n) {
        QByteArray bytes = "version " + QByteArray::number(n) + '\n';
        for (int line = 0; line < 6000; ++line)
            bytes += "cfl " + QByteArray::number(n * 1000 + line % 1000) + " step " + QByteArray::number(line) + '\n';
        return bytes + "end\n";
    };
    const QString polled = dir + "/solver.ins";
    QVERIFY(writeFile(polled, version(0)));
    chownToTestUser(polled);
    QCOMPARE(::chmod(QFile::encodeName(polled).constData(), 0664), 0);
    CWholeReads reader(polled, [&version](const QByteArray &bytes) {
        return bytes == version(bytes.mid(8, bytes.indexOf('\n') - 8).toInt());
    });
    bool written = true;
    for (int n = 1; n <= 20 && written; ++n)
        written = upload(version(n), polled).error == NoError;
    reader.stop();
    QVERIFY(written);
    QVERIFY2(reader.firstPartial().isEmpty(), reader.firstPartial().constData());
    QVERIFY(reader.reads() > 0);
    if (posixRename)
        QCOMPARE(reader.missing(), 0);
    QCOMPARE(readFile(polled), version(20));
    QCOMPARE(statOf(polled).st_mode & 07777, mode_t(0664)); // not the server's umask
    QCOMPARE(statOf(polled).st_uid, user->pw_uid);

    // Two writers of one file at once: each has a name of its own, and one
    // of them has the last word, whole.
    QSharedPointer<QBuffer> one(new QBuffer), two(new QBuffer);
    one->setData(version(31));
    two->setData(version(32));
    const SftpJobId first = c.channel->uploadFile(one, polled, SftpOverwriteExisting);
    const SftpJobId second = c.channel->uploadFile(two, polled, SftpOverwriteExisting);
    QCOMPARE(c.wait(first).error, NoError);
    QCOMPARE(c.wait(second).error, NoError);
    QVERIFY(readFile(polled) == version(31) || readFile(polled) == version(32));

    // Through a relative link, and a dangling one.
    QVERIFY(writeFile(dir + "/real/t.ins", "old"));
    chownToTestUser(dir + "/real/t.ins");
    QCOMPARE(::chmod(QFile::encodeName(dir + "/real/t.ins").constData(), 0640), 0);
    QVERIFY(QFile::link("real/t.ins", dir + "/link.ins"));
    QVERIFY(QFile::link("real/new.ins", dir + "/dangling.ins"));
    QCOMPARE(upload("through the link", dir + "/link.ins").error, NoError);
    QVERIFY(QFileInfo(dir + "/link.ins").isSymLink());
    QCOMPARE(readFile(dir + "/real/t.ins"), QByteArray("through the link"));
    QCOMPARE(statOf(dir + "/real/t.ins").st_mode & 07777, mode_t(0640));
    QCOMPARE(upload("made", dir + "/dangling.ins").error, NoError);
    QVERIFY(QFileInfo(dir + "/dangling.ins").isSymLink());
    QCOMPARE(readFile(dir + "/real/new.ins"), QByteArray("made"));

    // A folder is no file to replace.
    const Finished folder = upload("x", dir + "/real");
    QCOMPARE(folder.error, Failure);
    QCOMPARE(folder.text, QStringLiteral("Cannot replace \"%1\": it is not a regular file.").arg(dir + "/real"));
    QVERIFY(QFileInfo(dir + "/real/t.ins").isFile());

    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names += QDir(dir + "/real").entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    QCOMPARE(names, (QStringList{"dangling.ins", "link.ins", "new.ins", "real", "solver.ins", "t.ins"}));
}

// A full disk stops an upload: the old file stays whole and the temporary
// file is removed before the failure is told.
void SftpTest::fullDiskUploadKeepsOldFile()
{
    CFullDisk disk;
    QVERIFY2(disk.isMounted(), "tmpfs mount");
    const QString target = disk.filePath("inputfile");
    QVERIFY(writeFile(target, "old inputfile"));
    chownToTestUser(target);
    QVERIFY(disk.fill());
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString source = m_local.filePath("fullsrc");
    QVERIFY(writeFile(source, randomBytes(1 << 20, 81)));
    const Finished f = c.wait(c.channel->uploadFile(source, target, SftpOverwriteExisting));
    QVERIFY(f.error != NoError);
    QCOMPARE(readFile(target), QByteArray("old inputfile"));
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"filler", "inputfile"}));
}

// A full disk stops a download of a file large enough that its data is
// written beside the connection's work: the failure is told with the
// system's reason, the old file stays whole and, once the transfer has
// wound down, no temporary file is left.
void SftpTest::fullDiskDownloadKeepsOldFile()
{
    CFullDisk disk(QByteArrayLiteral("2m"));
    QVERIFY2(disk.isMounted(), "tmpfs mount");
    const QString target = disk.filePath("grid.x");
    QVERIFY(writeFile(target, "old grid"));
    QVERIFY(writeFile(remote("biggrid"), randomBytes(6 << 20, 82)));
    chownToTestUser(remote("biggrid"));
    {
        Client c(SshdSession::parameters(*m_sshd));
        QVERIFY(c.ok());
        const Finished f = c.wait(c.channel->downloadFile(remote("biggrid"), target, SftpOverwriteExisting));
        QCOMPARE(f.error, Failure);
        QCOMPARE(f.text, QStringLiteral("Cannot write \"%1\": No space left on device").arg(target));
        QCOMPARE(readFile(target), QByteArray("old grid"));
    }
    // Once the transfer has wound down.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grid.x"});
}

void SftpTest::hostileServer_data()
{
    QTest::addColumn<QString>("play");
    QTest::addColumn<QString>("channelError");
    QTest::addColumn<QString>("connectionError");
    QTest::addColumn<QString>("jobText");
    QTest::newRow("version 4") << "version4" << "Protocol version mismatch: Expected 3, got 4" << QString() << QString();
    QTest::newRow("length 4") << "length4" << QString() << "SSH Protocol error: Invalid length field in SFTP packet."
                              << "SFTP channel closed unexpectedly.";
    QTest::newRow("length 262145") << "length262145" << QString()
                                   << "SSH Protocol error: Invalid length field in SFTP packet."
                                   << "SFTP channel closed unexpectedly.";
    QTest::newRow("unknown request id") << "unknownid" << QString()
                                        << "SSH Protocol error: Invalid request id in SFTP packet."
                                        << "SFTP channel closed unexpectedly.";
    QTest::newRow("short reads arrive whole") << "shortread" << QString() << QString() << QString();
    QTest::newRow("reads answered without data arrive whole") << "emptyread" << QString() << QString() << QString();
    QTest::newRow("a server that sends no data") << "nodata" << QString() << QString()
                                                 << "Cannot read remote file \"/short\": the server sends no data "
                                                    "for the read at byte 32768, before the end of the file.";
    QTest::newRow("name \"..\" as a file") << "names_dotdot" << QString() << QString()
                                           << "Invalid file name \"..\" in remote directory \"/tree\".";
    QTest::newRow("name with a slash") << "names_slash" << QString() << QString()
                                       << "Invalid file name \"a/b\" in remote directory \"/tree\".";
    QTest::newRow("empty name") << "names_empty" << QString() << QString()
                                << "Invalid file name \"\" in remote directory \"/tree\".";
    QTest::newRow("name holding NUL") << "names_nul" << QString() << QString()
                                      << "Invalid file name \"a\\0b\" in remote directory \"/tree\".";
    QTest::newRow("server exits mid-download") << "exitmid" << "The SFTP server process ended with exit status 3."
                                               << QString() << "SFTP channel closed unexpectedly.";
}

bool SftpTest::startHostile()
{
    if (m_hostile)
        return true;
    m_hostile.reset(new SshdFixture);
    m_hostile->sftpSubsystem = QStringLiteral("/usr/bin/python3 " ORVEL_SOURCE_DIR "/tests/libs/ssh/hostile_sftp.py ")
        + m_hostile->path(QStringLiteral("case"));
    if (SshdSession::start(*m_hostile, &m_error))
        return true;
    m_hostile.reset();
    return false;
}

void SftpTest::hostileServer()
{
    QFETCH(QString, play);
    QFETCH(QString, channelError);
    QFETCH(QString, connectionError);
    QFETCH(QString, jobText);
    QVERIFY2(startHostile(), qPrintable(m_error));
    QVERIFY(writeFile(m_hostile->path(QStringLiteral("case")), play.toUtf8()));
    QFile::setPermissions(m_hostile->path(QStringLiteral("case")), QFileDevice::ReadOwner | QFileDevice::ReadOther);

    const QString target = m_local.filePath("hostile-" + play);
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + "/keep.dat", "old contents"));
    Client c(SshdSession::parameters(*m_hostile));
    if (play == "version4") {
        QVERIFY(waitFor([&c] { return c.closed == 1; }, 10000));
        QCOMPARE(c.channelErrors, QStringList() << channelError);
        QVERIFY(!c.ready);
        return;
    }
    QVERIFY(c.ok());
    SftpJobId job = SftpInvalidJob;
    if (play.startsWith("names_"))
        job = c.channel->downloadDir(QStringLiteral("/tree"), target + "/tree", SftpOverwriteExisting);
    else if (play == "shortread" || play == "emptyread")
        job = c.channel->downloadFile(QStringLiteral("/short"), target + "/short", SftpOverwriteExisting);
    else if (play == "nodata")
        job = c.channel->downloadFile(QStringLiteral("/short"), target + "/keep.dat", SftpOverwriteExisting);
    else if (play == "exitmid")
        job = c.channel->downloadFile(QStringLiteral("/big"), target + "/keep.dat", SftpOverwriteExisting);
    else
        job = c.channel->statFile(QStringLiteral("/x"));
    QVERIFY(waitFor([&] { return c.results.contains(job); }, 30000));
    QTest::qWait(200);
    QCOMPARE(c.finishedIds.count(job), 1);
    const Finished f = c.results[job];
    if (play == "shortread" || play == "emptyread") {
        QVERIFY2(f.error == NoError, qPrintable(f.text));
        QByteArray expected(100000, 0);
        for (int i = 0; i < expected.size(); ++i)
            expected[i] = char((i * 7) % 251);
        QCOMPARE(readFile(target + "/short"), expected);
        return;
    }
    QCOMPARE(f.text, jobText);
    QCOMPARE(f.error, play.startsWith("names_") ? Failure : play == "nodata" ? BadMessage : EndOfFile);
    if (!connectionError.isEmpty())
        QCOMPARE(c.connection.errorString(), connectionError);
    if (!channelError.isEmpty())
        QCOMPARE(c.channelErrors, QStringList() << channelError);
    QCOMPARE(readFile(target + "/keep.dat"), QByteArray("old contents"));
    QStringList written;
    QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next().mid(target.size() + 1);
    written.sort();
    QCOMPARE(written, play.startsWith("names_") ? (QStringList() << "keep.dat" << "tree") : (QStringList() << "keep.dat"));
}

void SftpTest::overlongReadReply_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("into a new file") << int(SftpOverwriteExisting);
    QTest::newRow("appended to a file") << int(SftpAppendToExisting);
}

// A data reply longer than its read would write past the range asked for:
// the download fails with the reason, and no byte of that reply is written.
void SftpTest::overlongReadReply()
{
    QFETCH(int, mode);
    QVERIFY2(startHostile(), qPrintable(m_error));
    QVERIFY(writeFile(m_hostile->path(QStringLiteral("case")), "longread"));
    QFile::setPermissions(m_hostile->path(QStringLiteral("case")), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QString target = m_local.filePath(QStringLiteral("overlong%1").arg(mode));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + "/keep.dat", "old contents"));

    Client c(SshdSession::parameters(*m_hostile));
    QVERIFY(c.ok());
    const SftpJobId job = c.channel->downloadFile(QStringLiteral("/short"), target + "/keep.dat", SftpOverwriteMode(mode));
    QVERIFY(waitFor([&] { return c.results.contains(job); }, 30000));
    QTest::qWait(200);
    QCOMPARE(c.finishedIds.count(job), 1);
    QCOMPARE(c.results[job].error, BadMessage);
    QCOMPARE(c.results[job].text, QStringLiteral("The server sent 32868 bytes for a read of 32768 bytes."));
    QVERIFY(c.connection.errorState() == SshErrorNone);
    // The replies come in order: the first chunk arrived whole before the
    // long one; a file replaced only on success keeps its old contents.
    QByteArray first(32768, 0);
    for (int i = 0; i < first.size(); ++i)
        first[i] = char((i * 7) % 251);
    QCOMPARE(readFile(target + "/keep.dat"),
             mode == SftpAppendToExisting ? QByteArray("old contents") + first : QByteArray("old contents"));
    c.channel->closeChannel();
    QVERIFY(waitFor([&c] { return c.closed == 1; }, 10000));
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
}

// 5 ms each way: the transfers are carried by the requests in flight, whose
// number grows to the most a transfer keeps; bytes and order arrive intact.
void SftpTest::throughDelayingRelay()
{
    FaultRelay relay(m_sshd->port());
    relay.delayMs = 5;
    Client c(viaRelay(relay));
    QVERIFY(c.ok());
    const QByteArray up1 = randomBytes(6 << 20, 41);
    const QByteArray up2 = randomBytes((3 << 20) + 12345, 42);
    const QByteArray down = randomBytes((6 << 20) + 777, 43);
    QVERIFY(writeFile(m_local.filePath("relay-up1"), up1));
    QVERIFY(writeFile(m_local.filePath("relay-up2"), up2));
    QVERIFY(writeFile(remote("relay-down"), down));

    // Alone, a download adds one request for each full reply until the most
    // allowed are out; each takes an id from the channel's counter. The file
    // holds enough reads of the longest length the server takes (OpenSSH
    // states a little under 256 KiB) for the count to reach the most.
    const QByteArray big = randomBytes(130 << 18, 40);
    QVERIFY(writeFile(remote("relay-big"), big));
    const SftpJobId alone = c.channel->downloadFile(remote("relay-big"), m_local.filePath("relay-alone"),
                                                    SftpOverwriteExisting);
    QCOMPARE(c.wait(alone, 120000).error, NoError);
    QCOMPARE(readFile(m_local.filePath("relay-alone")), big);
    QFile::remove(remote("relay-big"));
    const SftpJobId next = c.channel->statFile(remote("relay-down"));
    QCOMPARE(int(next - alone), Internal::AbstractSftpTransfer::MaxParallelRequests);
    QCOMPARE(c.wait(next).error, NoError);

    // Both directions at once.
    const SftpJobId d = c.channel->downloadFile(remote("relay-down"), m_local.filePath("relay-down"),
                                                SftpOverwriteExisting);
    const SftpJobId u1 = c.channel->uploadFile(m_local.filePath("relay-up1"), remote("relay-up1"), SftpOverwriteExisting);
    const SftpJobId u2 = c.channel->uploadFile(m_local.filePath("relay-up2"), remote("relay-up2"), SftpOverwriteExisting);
    for (const SftpJobId job : {d, u1, u2}) {
        const Finished f = c.wait(job, 120000);
        QVERIFY2(f.error == NoError, qPrintable(f.text));
    }
    QCOMPARE(readFile(m_local.filePath("relay-down")), down);
    QCOMPARE(readFile(remote("relay-up1")), up1);
    QCOMPARE(readFile(remote("relay-up2")), up2);
}

// Closing the channel mid-download through the relay ends the job as a lost
// channel and leaves neither a partial file nor a changed target.
void SftpTest::cancelThroughDelayingRelay()
{
    FaultRelay relay(m_sshd->port());
    relay.delayMs = 5;
    QVERIFY(writeFile(remote("relay-big"), randomBytes(24 << 20, 44)));
    const QString target = m_local.filePath("relay-cancel");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + "/keep.dat", "old contents"));
    Client c(viaRelay(relay));
    QVERIFY(c.ok());
    const SftpJobId job = c.channel->downloadFile(remote("relay-big"), target + "/keep.dat", SftpOverwriteExisting);
    QVERIFY(waitFor([&] { return c.progress.value(job) > (2 << 20); }, 60000));
    c.channel->closeChannel();
    QVERIFY(waitFor([&] { return c.results.contains(job) && c.closed == 1; }, 30000));
    QTest::qWait(100);
    QCOMPARE(c.finishedIds.count(job), 1);
    QCOMPARE(c.results[job].error, EndOfFile);
    QCOMPARE(c.results[job].text, QStringLiteral("SFTP channel closed unexpectedly."));
    QCOMPARE(readFile(target + "/keep.dat"), QByteArray("old contents"));
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
    QCOMPARE(c.connection.state(), SshConnection::Connected);
}

void SftpTest::relayFaultsMidTransfer_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("mode");
    QTest::newRow("cut mid-download") << true << int(FaultRelay::CutAt);
    QTest::newRow("cut mid-upload") << false << int(FaultRelay::CutClientAt);
    QTest::newRow("byte flipped mid-download") << true << int(FaultRelay::FlipServerAt);
    QTest::newRow("byte flipped mid-upload") << false << int(FaultRelay::FlipClientAt);
}

// A stream cut or changed 3 MiB into a transfer: the job fails (the MAC
// check or the lost connection), never ends well with a changed or short
// file.
void SftpTest::relayFaultsMidTransfer()
{
    QFETCH(bool, download);
    QFETCH(int, mode);
    const QByteArray data = randomBytes(8 << 20, quint32(45 + mode));
    QVERIFY(writeFile(download ? remote("fault-src") : m_local.filePath("fault-src"), data));
    QFile::remove(remote("fault-up"));
    const QString target = m_local.filePath(QStringLiteral("fault%1").arg(mode));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + "/keep.dat", "old contents"));

    FaultRelay relay(m_sshd->port());
    relay.delayMs = 2;
    Client c(viaRelay(relay));
    QVERIFY(c.ok());
    // Counted from here: CutAt counts the bytes it forwards, the others the
    // whole stream.
    relay.mode = FaultRelay::Mode(mode);
    const qint64 start = mode == FaultRelay::CutAt ? 0
        : mode == FaultRelay::FlipServerAt        ? relay.serverStream.size()
                                                  : relay.clientBytes;
    relay.offset = start + (3 << 20) + 1234;
    const SftpJobId job = download
        ? c.channel->downloadFile(remote("fault-src"), target + "/keep.dat", SftpOverwriteExisting)
        : c.channel->uploadFile(m_local.filePath("fault-src"), remote("fault-up"), SftpOverwriteExisting);
    QVERIFY(waitFor([&] { return c.results.contains(job); }, 60000));
    QTest::qWait(100);
    QCOMPARE(c.finishedIds.count(job), 1);
    const Finished f = c.results[job];
    QVERIFY2(f.error != NoError && !f.text.isEmpty(), qPrintable(f.text));
    QVERIFY(c.connection.errorState() != SshErrorNone);
    if (download) {
        QCOMPARE(readFile(target + "/keep.dat"), QByteArray("old contents"));
        QVERIFY(waitFor([&] { return QDir(target).entryList(QDir::Files | QDir::Hidden).size() == 1; }, 5000));
    } else {
        QVERIFY(readFile(remote("fault-up")) != data);
    }
}

void SftpTest::unreadableFileInTree_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    // Readable by no one, the administrator included.
    QTest::newRow("cannot be opened") << "/proc/sys/vm/drop_caches" << "Could not open local file \"%1\": ";
    // Opens, but reading its start fails.
    QTest::newRow("cannot be read") << "/proc/self/mem" << "Error reading local file: ";
}

// A file of the tree that cannot be read ends the directory upload with its
// reason, once; the rest of the tree reports nothing more. The file is a
// regular file of the tree (a link would be skipped): the one at the
// target, mounted on a name in the tree.
void SftpTest::unreadableFileInTree()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    const QString tree = m_local.filePath("unreadable-" + QFileInfo(target).fileName());
    QVERIFY(QDir().mkpath(tree + "/sub"));
    for (const QString &name : {"a.dat", "b.dat", "sub/c.dat"})
        QVERIFY(writeFile(tree + '/' + name, randomBytes(100000, 7)));
    const QString bad = tree + "/bad.dat";
    QVERIFY(writeFile(bad, QByteArray()));
    QVERIFY2(::mount(QFile::encodeName(target).constData(), QFile::encodeName(bad).constData(), nullptr, MS_BIND,
                     nullptr) == 0,
             std::strerror(errno));
    const auto unmount = qScopeGuard([&bad] { ::umount2(QFile::encodeName(bad).constData(), MNT_DETACH); });
    QVERIFY(QFileInfo(bad).isFile() && !QFileInfo(bad).isSymLink());

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString up = remote("unreadable-" + QFileInfo(target).fileName());
    QVERIFY(QDir().mkpath(up));
    chownToTestUser(up);
    const SftpJobId job = c.channel->uploadDir(tree, up);
    const Finished f = c.wait(job, 60000);
    QCOMPARE(f.error, Failure);
    QVERIFY2(f.text.startsWith(text.contains("%1") ? text.arg(bad) : text) && f.text.size() > text.size(),
             qPrintable(f.text));
    QTest::qWait(300);
    QCOMPARE(c.finishedIds, QList<SftpJobId>{job});
    // The channel goes on serving.
    const SftpJobId stat = c.channel->statFile(up);
    QCOMPARE(c.wait(stat).error, NoError);
}

// A folder of 3,000 files up and down while this process and the server's
// processes may hold at most 1,024 descriptors each: the directory jobs keep
// a few files open at a time, on both sides.
void SftpTest::folderOfThousandsUnderDescriptorLimit()
{
    const int Files = 3000;
    const QString folder = m_local.filePath("thousands");
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < Files; ++i) {
        QVERIFY(writeFile(folder + QStringLiteral("/f%1.dat").arg(i, 4, 10, QLatin1Char('0')),
                          "file " + QByteArray::number(i) + randomBytes(i % 97, quint32(i))));
    }
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit limit = old;
    limit.rlim_cur = 1024;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    // The server started now inherits the limit; the next test gets it back.
    const auto restore = qScopeGuard([this, old] {
        ::setrlimit(RLIMIT_NOFILE, &old);
        m_sshd->start(SshdSession::serverOptions(), &m_error);
    });
    QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QList<int> servers = sftpServersOf(*m_sshd);
    QCOMPARE(servers.size(), 1);
    QFile limits(QStringLiteral("/proc/%1/limits").arg(servers[0]));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    QVERIFY2(limits.readAll().simplified().contains("Max open files 1024"), "sftp-server runs without the limit");

    const QString up = remote("thousands-up");
    QVERIFY(QDir().mkpath(up));
    chownToTestUser(up);
    const Finished u = c.wait(c.channel->uploadDir(folder, up), 300000);
    QVERIFY2(u.error == NoError, qPrintable(u.text));
    QByteArray diff;
    QCOMPARE(runProgram(QStringLiteral("/usr/bin/diff"), {"-r", folder, up + "/thousands"}, &diff), 0);

    const QString down = m_local.filePath("thousands-down");
    const Finished d = c.wait(c.channel->downloadDir(up + "/thousands", down, SftpOverwriteExisting), 300000);
    QVERIFY2(d.error == NoError, qPrintable(d.text));
    QCOMPARE(runProgram(QStringLiteral("/usr/bin/diff"), {"-r", folder, down}, &diff), 0);
    QCOMPARE(QDir(down).entryList(QDir::Files | QDir::Hidden).size(), Files);
}

void SftpTest::downloadRefusesWhatTheUserMayNotWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a read-only file of the user's") << "readonly";
    QTest::newRow("another user's file") << "others";
    QTest::newRow("a new file in a read-only folder of the user's") << "folder";
}

// A download made as the test user (the local checks without root's rights)
// refuses what the user may not write, with the system's reason, and leaves
// it as it was; OpenSSH's sftp, run as the same user, is refused alike.
void SftpTest::downloadRefusesWhatTheUserMayNotWrite()
{
    QFETCH(QString, kind);
    QVERIFY(writeFile(remote("fresh.dat"), randomBytes(70000, 91)));
    QTemporaryDir root;
    QVERIFY(QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QStringList targets;
    for (const QString side : {"ours", "sftp"}) {
        const QString folder = root.filePath(side);
        QVERIFY(QDir().mkpath(folder));
        chownToTestUser(folder);
        QString target = folder + "/t.dat";
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(folder + "/closed"));
            chownToTestUser(folder + "/closed");
            QCOMPARE(::chmod(QFile::encodeName(folder + "/closed").constData(), 0555), 0);
            target = folder + "/closed/new.dat";
        } else {
            QVERIFY(writeFile(target, "old"));
            if (kind == "readonly") {
                chownToTestUser(target);
                QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);
            }
        }
        targets << target;
    }
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    Finished f;
    {
        AsTestUser user;
        QVERIFY(user.ok());
        f = c.wait(c.channel->downloadFile(remote("fresh.dat"), targets[0], SftpOverwriteExisting));
    }
    QCOMPARE(f.error, Failure);
    const QString folder = QFileInfo(targets[0]).path();
    QCOMPARE(f.text, "Cannot open file " + targets[0] + ": Permission denied"
                         + (kind == "folder" ? " (the folder \"" + folder
                                                   + "\" takes no new file, and a download writes its new bytes "
                                                     "there before they replace the old ones)"
                                             : QString()));
    QByteArray out;
    QVERIFY(referenceSftp("-get " + remote("fresh.dat").toUtf8() + ' ' + targets[1].toUtf8() + '\n', &out, true));
    QVERIFY2(out.contains("Permission denied"), out.constData());
    for (const QString &target : targets) {
        if (kind == "folder")
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(temporariesIn(QFileInfo(target).path()), QStringList());
    }
}

void SftpTest::uploadKeepsWhatTheTargetHas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file of two names") << "links";
    QTest::newRow("root's file every user may write (0666)") << "shared";
    QTest::newRow("a read-only file of the user's (0444): refused") << "readonly";
    QTest::newRow("a file in a folder that takes no new file (0555)") << "closed";
}

// An overwriting upload does to a file what OpenSSH's sftp does, where a
// rename over it would not keep what it has: both names of a file with two
// see the new bytes, root's file stays root's and keeps its mode, a file
// the user may not write is refused, one in a folder that takes no new file
// is written. The same files, set up twice, once for each client.
void SftpTest::uploadKeepsWhatTheTargetHas()
{
    QFETCH(QString, kind);
    const QByteArray fresh = randomBytes(50000, 92);
    const QString source = m_local.filePath("keep-source");
    QVERIFY(writeFile(source, fresh));
    QStringList targets;
    for (const QString side : {"ours", "sftp"}) {
        const QString folder = remote("keep-" + kind + '-' + side);
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        chownToTestUser(folder);
        const QString target = folder + "/t.dat";
        QVERIFY(writeFile(target, "old"));
        if (kind != "shared")
            chownToTestUser(target);
        QCOMPARE(::chmod(QFile::encodeName(target).constData(),
                         kind == "shared" ? 0666 : kind == "readonly" ? 0444 : 0640),
                 0);
        if (kind == "links")
            QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(folder + "/other.dat").constData()), 0);
        if (kind == "closed")
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        targets << target;
    }
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const Finished f = c.wait(c.channel->uploadFile(source, targets[0], SftpOverwriteExisting));
    QByteArray out;
    QVERIFY(referenceSftp("-put " + source.toUtf8() + ' ' + targets[1].toUtf8() + '\n', &out));
    const bool refused = kind == "readonly";
    if (refused) {
        QCOMPARE(f.error, PermissionDenied);
        QCOMPARE(f.text, "Cannot open remote file \"" + targets[0] + "\" for writing: Permission denied");
        QVERIFY2(out.contains("Permission denied"), out.constData());
    } else {
        QVERIFY2(f.error == NoError, qPrintable(f.text));
        QVERIFY2(!out.contains("denied") && !out.contains("rror"), out.constData());
    }
    const auto attributes = [](const QString &path) {
        const struct stat st = statOf(path);
        return QStringList{QString::number(st.st_nlink), QString::number(st.st_uid), QString::number(st.st_gid),
                           QString::number(st.st_mode & 07777, 8)};
    };
    QCOMPARE(attributes(targets[0]), attributes(targets[1]));
    for (const QString &target : targets) {
        QCOMPARE(readFile(target), refused ? QByteArray("old") : fresh);
        if (kind == "links") {
            QCOMPARE(readFile(QFileInfo(target).path() + "/other.dat"), fresh);
            QCOMPARE(statOf(target).st_nlink, nlink_t(2));
        }
        if (kind == "shared")
            QCOMPARE(statOf(target).st_uid, uid_t(0));
        QCOMPARE(temporariesIn(QFileInfo(target).path()), QStringList());
        QCOMPARE(::chmod(QFile::encodeName(QFileInfo(target).path()).constData(), 0755), 0);
    }
}

// What uploads leave beside a file goes: a closed channel's temporary file
// before the channel ends, a killed upload's at the next upload of the same
// file once it has not been written for a minute (a live upload writes all
// the time), in a folder upload too; a fresh one, another file's and files
// the user named like them stay.
void SftpTest::uploadLeftovers()
{
    const QString dir = remote("leftovers");
    QVERIFY(QDir().mkpath(dir));
    chownToTestUser(dir);
    const QString target = dir + "/inputfile";
    QVERIFY(writeFile(target, "old"));
    chownToTestUser(target);
    const QString big = m_local.filePath("leftover-big");
    QVERIFY(writeFile(big, randomBytes(64 << 20, 93)));
    {
        Client killed(SshdSession::parameters(*m_sshd));
        QVERIFY(killed.ok());
        const SftpJobId job = killed.channel->uploadFile(big, target, SftpOverwriteExisting);
        QVERIFY(waitFor([&] { return killed.progress.value(job) > (4 << 20); }, 60000));
        const QList<int> servers = sftpServersOf(*m_sshd);
        QCOMPARE(servers.size(), 1);
        QCOMPARE(::kill(servers[0], SIGKILL), 0);
        QVERIFY(waitFor([&] { return killed.results.contains(job); }, 30000));
        QVERIFY(killed.results[job].error != NoError);
    }
    const QStringList left = temporariesIn(dir);
    QCOMPARE(left.size(), 1);
    QCOMPARE(readFile(target), QByteArray("old"));

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const auto upload = [&c, &target](const QByteArray &bytes) {
        QSharedPointer<QBuffer> source(new QBuffer);
        source->setData(bytes);
        return c.wait(c.channel->uploadFile(source, target, SftpOverwriteExisting));
    };
    // Just now: it may still be written by a live upload, and stays.
    QCOMPARE(upload("first").error, NoError);
    QCOMPARE(temporariesIn(dir), left);
    // A minute on it is a killed one's; beside it a live upload's, another
    // file's and names a person gives.
    age(dir + '/' + left[0], 120);
    const QStringList kept{".inputfile.orvel~livelive00.part", ".machinefile.orvel~aaaaaaaaaa.part",
                           ".inputfile.orvel~AAAAAAAAAA.part", "inputfile.orvel~aaaaaaaaaa.part",
                           ".inputfile.orvel~aaaaaaaaa.part"};
    for (const QString &name : kept) {
        QVERIFY(writeFile(dir + '/' + name, "kept"));
        if (!name.contains("live"))
            age(dir + '/' + name, 120);
    }
    QCOMPARE(upload("second").error, NoError);
    QVERIFY2(!QFileInfo::exists(dir + '/' + left[0]), qPrintable(left[0]));
    for (const QString &name : kept)
        QCOMPARE(readFile(dir + '/' + name), QByteArray("kept"));
    QCOMPARE(readFile(target), QByteArray("second"));

    // A channel closed mid-upload takes its temporary file with it (through
    // a relay slow enough for the close to come while the file is written).
    const QStringList before = temporariesIn(dir);
    {
        FaultRelay relay(m_sshd->port());
        relay.delayMs = 20;
        Client slow(viaRelay(relay));
        QVERIFY(slow.ok());
        const QString mid = m_local.filePath("leftover-mid");
        QVERIFY(writeFile(mid, randomBytes(1 << 20, 94)));
        const SftpJobId job = slow.channel->uploadFile(mid, target, SftpOverwriteExisting);
        QVERIFY(waitFor([&] { return slow.progress.contains(job); }, 60000));
        QVERIFY(waitFor([&] { return temporariesIn(dir) != before; }, 20000));
        slow.channel->closeChannel();
        QVERIFY(waitFor([&] { return slow.closed == 1; }, 30000));
        QVERIFY2(waitFor([&] { return temporariesIn(dir) == before; }, 20000), qPrintable(temporariesIn(dir).join(" ") + " / " + before.join(" ")));
    }
    QCOMPARE(readFile(target), QByteArray("second"));

    // A folder upload into folders that were there: the killed uploads'
    // leftovers of its files go.
    const QString tree = m_local.filePath("leftover-tree");
    QVERIFY(QDir().mkpath(tree + "/sub"));
    QVERIFY(writeFile(tree + "/a.dat", "a"));
    QVERIFY(writeFile(tree + "/sub/b.dat", "b"));
    const QString up = remote("leftover-up");
    QVERIFY(QDir().mkpath(up + "/leftover-tree/sub"));
    for (const QString &path : {up, up + "/leftover-tree", up + "/leftover-tree/sub"})
        chownToTestUser(path);
    // Enough other files that the listing comes in several parts.
    for (int i = 0; i < 250; ++i)
        QVERIFY(writeFile(up + QStringLiteral("/leftover-tree/other%1.dat").arg(i), QByteArray()));
    const QStringList killedFiles{up + "/leftover-tree/.a.dat.orvel~killed0001.part",
                                  up + "/leftover-tree/sub/.b.dat.orvel~killed0002.part"};
    for (const QString &path : killedFiles) {
        QVERIFY(writeFile(path, "killed"));
        age(path, 300);
    }
    Client d(SshdSession::parameters(*m_sshd));
    QVERIFY(d.ok());
    const Finished f = d.wait(d.channel->uploadDir(tree, up));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QCOMPARE(readFile(up + "/leftover-tree/sub/b.dat"), QByteArray("b"));
    for (const QString &path : killedFiles)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

// Names that are not UTF-8 (Latin-1 bytes here) travel as the bytes they
// are: a folder upload and a folder download copy every file, as sftp -r
// does, and a file so named goes both ways by the name a listing gives.
void SftpTest::namesThatAreNotUtf8()
{
    // Qt's own removal of the temporary folders meets such names as lossy
    // text: the test removes what it made itself.
    const QStringList made{m_local.filePath("latin"), m_local.filePath("latin-down"),
                           m_local.filePath("latin-refdown"), m_local.filePath("latin-single"),
                           remote("latin-up"), remote("latin-ref")};
    const auto removeMade = qScopeGuard([&made] { runProgram(QStringLiteral("/bin/rm"), QStringList{"-rf"} + made); });
    const QByteArray tree = QFile::encodeName(m_local.filePath("latin"));
    QVERIFY(QDir().mkpath(QFile::decodeName(tree)));
    QCOMPARE(::mkdir((tree + "/na\xefve").constData(), 0755), 0);
    QVERIFY(writeBytesAt(tree + "/caf\xe9.dat", "caf\xe9"));
    QVERIFY(writeBytesAt(tree + "/plain.dat", "plain"));
    QVERIFY(writeBytesAt(tree + "/na\xefve/\xfc.txt", "deep"));
    const QMap<QByteArray, QByteArray> files = filesBelow(tree);
    QCOMPARE(files.size(), 4);

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString up = remote("latin-up");
    QVERIFY(QDir().mkpath(up));
    chownToTestUser(up);
    const Finished u = c.wait(c.channel->uploadDir(QFile::decodeName(tree), up));
    QVERIFY2(u.error == NoError && u.text.isEmpty(), qPrintable(u.text));
    QCOMPARE(filesBelow(QFile::encodeName(up) + "/latin"), files);
    QVERIFY(referenceSftp("put -r " + tree + ' ' + QFile::encodeName(remote("latin-ref")) + '\n'));
    QCOMPARE(filesBelow(QFile::encodeName(remote("latin-ref"))), files);

    const QString down = m_local.filePath("latin-down");
    const Finished d = c.wait(c.channel->downloadDir(up + "/latin", down, SftpOverwriteExisting));
    QVERIFY2(d.error == NoError, qPrintable(d.text));
    QCOMPARE(filesBelow(QFile::encodeName(down)), files);
    // Again over the first copy: each file replaced where it is.
    QCOMPARE(c.wait(c.channel->downloadDir(up + "/latin", down, SftpOverwriteExisting)).error, NoError);
    QCOMPARE(filesBelow(QFile::encodeName(down)), files);
    QVERIFY(referenceSftp("get -r " + QFile::encodeName(up) + "/latin " + QFile::encodeName(m_local.filePath("latin-refdown")) + '\n'));
    QCOMPARE(filesBelow(QFile::encodeName(m_local.filePath("latin-refdown"))), files);

    // One file, by the name the listing gives.
    const SftpJobId list = c.channel->listDirectory(up + "/latin");
    QCOMPARE(c.wait(list).error, NoError);
    QString name;
    for (const SftpFileInfo &info : c.infos[list]) {
        if (info.type == SftpRegularEntry && info.name != "plain.dat")
            name = info.name;
    }
    QVERIFY(!name.isEmpty());
    const QString single = m_local.filePath("latin-single");
    QVERIFY(QDir().mkpath(single));
    QCOMPARE(c.wait(c.channel->downloadFile(up + "/latin/" + name, single + '/' + name, SftpOverwriteExisting)).error,
             NoError);
    QCOMPARE(filesBelow(QFile::encodeName(single)), (QMap<QByteArray, QByteArray>{{"caf\xe9.dat", "caf\xe9"}}));
    QCOMPARE(c.wait(c.channel->uploadFile(single + '/' + name, up + "/again-" + name, SftpOverwriteExisting)).error,
             NoError);
    QCOMPARE(filesBelow(QFile::encodeName(up)).value("again-caf\xe9.dat"), QByteArray("caf\xe9"));
}

// A folder upload copies the tree's regular files and folders and follows
// no symbolic link, wherever it leads (a folder outside the tree, a file
// there, the home folder, a file inside): nothing from outside arrives, the
// job names each entry it skipped, and sftp -r copies the same files. A
// download of a remote link to a device, of a FIFO or of a folder is
// refused before anything is read.
void SftpTest::linksLeadingOutOfTheTree()
{
    const QString outside = m_local.filePath("outside");
    QVERIFY(QDir().mkpath(outside + "/deeper"));
    QVERIFY(writeFile(outside + "/secret.key", "secret"));
    QVERIFY(writeFile(outside + "/deeper/more.txt", "more"));
    const QString tree = m_local.filePath("linked-tree");
    QVERIFY(QDir().mkpath(tree + "/sub"));
    QVERIFY(writeFile(tree + "/a.dat", "a"));
    QVERIFY(writeFile(tree + "/sub/b.dat", "b"));
    const QList<QPair<QString, QString>> links{
        {"etc", outside}, {"key", outside + "/secret.key"}, {"home", QDir::homePath()}, {"sub/inner", "../a.dat"}};
    for (const auto &link : links)
        QVERIFY(QFile::link(link.second, tree + '/' + link.first));
    QCOMPARE(::mkfifo(QFile::encodeName(tree + "/pipe").constData(), 0644), 0);

    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString up = remote("linked-up");
    QVERIFY(QDir().mkpath(up));
    chownToTestUser(up);
    const Finished f = c.wait(c.channel->uploadDir(tree, up), 60000);
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QVERIFY2(f.text.startsWith("Skipped what is neither a file nor a folder: ") && f.text.endsWith('.'),
             qPrintable(f.text));
    QStringList named = f.text.mid(f.text.indexOf(": ") + 2).chopped(1).split(", ");
    named.sort();
    QStringList expected{'"' + tree + "/pipe\" (FIFO)"};
    for (const auto &link : links)
        expected << '"' + tree + '/' + link.first + "\" (symbolic link)";
    expected.sort();
    QCOMPARE(named, expected);
    const QList<QByteArray> arrived = filesBelow(QFile::encodeName(up + "/linked-tree")).keys();
    QCOMPARE(arrived, (QList<QByteArray>{"a.dat", "sub/", "sub/b.dat"}));
    QVERIFY(referenceSftp("put -r " + tree.toUtf8() + ' ' + remote("linked-ref").toUtf8() + '\n'));
    QCOMPARE(filesBelow(QFile::encodeName(remote("linked-ref"))).keys(), arrived);

    // Nor is a local device or FIFO sent as a file.
    for (const QString &special : {QStringLiteral("/dev/zero"), tree + "/pipe"})
        QCOMPARE(c.channel->uploadFile(special, remote("special"), SftpOverwriteExisting), SftpInvalidJob);

    QVERIFY(QFile::link("/dev/zero", remote("zero")));
    QCOMPARE(::mkfifo(QFile::encodeName(remote("fifo")).constData(), 0666), 0);
    QVERIFY(QDir().mkpath(remote("a folder")));
    const QList<QPair<QString, QString>> specials{
        {"zero", "character device"}, {"fifo", "FIFO"}, {"a folder", "folder"}};
    for (const auto &special : specials) {
        const QString local = m_local.filePath("special-" + special.first);
        const Finished d = c.wait(c.channel->downloadFile(remote(special.first), local, SftpOverwriteExisting), 30000);
        QCOMPARE(d.error, Failure);
        QCOMPARE(d.text, QStringLiteral("Cannot download \"%1\": it is not a regular file (%2).")
                             .arg(remote(special.first), special.second));
        QVERIFY(!QFileInfo::exists(local));
    }
}

void SftpTest::longNamesReplaced_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const int length : {244, 250, 255})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(length))) << QByteArray(length - 4, 'n') + ".dat";
    QTest::newRow("255 bytes of two-byte letters") << QByteArray("x") + QString(127, QChar(0xe9)).toUtf8();
    QTest::newRow("255 bytes, not UTF-8") << QByteArray(250, 'n') + "\xe9.dat";
}

// A file whose name is as long as a folder takes is replaced both ways:
// the temporary name beside it, counted in bytes, stays within the limit.
// The name is the one the remote listing gives.
void SftpTest::longNamesReplaced()
{
    QFETCH(QByteArray, name);
    QCOMPARE(name.size() <= 255, true);
    const QString dir = remote("long");
    QVERIFY(QDir().mkpath(dir));
    chownToTestUser(dir);
    const QByteArray remoteFile = QFile::encodeName(dir) + '/' + name;
    QVERIFY(writeBytesAt(remoteFile, "old remote"));
    QCOMPARE(::chown(remoteFile.constData(), statOf(dir).st_uid, statOf(dir).st_gid), 0);
    const QString local = m_local.filePath("long");
    QVERIFY(QDir().mkpath(local));
    const QByteArray localFile = QFile::encodeName(local) + '/' + name;
    QVERIFY(writeBytesAt(localFile, "old local"));
    const auto removeMade = qScopeGuard([&] {
        ::unlink(remoteFile.constData());
        ::unlink(localFile.constData());
    });
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const SftpJobId list = c.channel->listDirectory(dir);
    QCOMPARE(c.wait(list).error, NoError);
    QString shownName;
    for (const SftpFileInfo &info : c.infos[list]) {
        if (info.name.toUtf8().size() > 200)
            shownName = info.name;
    }
    QVERIFY(!shownName.isEmpty());
    const QByteArray up = randomBytes(40000, 94);
    const QString source = m_local.filePath("long-source");
    QVERIFY(writeFile(source, up));
    const Finished u = c.wait(c.channel->uploadFile(source, dir + '/' + shownName, SftpOverwriteExisting));
    QVERIFY2(u.error == NoError, qPrintable(u.text));
    QCOMPARE(filesBelow(QFile::encodeName(dir)).value(name), up);
    const Finished d = c.wait(c.channel->downloadFile(dir + '/' + shownName, local + '/' + shownName, SftpOverwriteExisting));
    QVERIFY2(d.error == NoError, qPrintable(d.text));
    QCOMPARE(filesBelow(QFile::encodeName(local)).value(name), up);
    QCOMPARE(filesBelow(QFile::encodeName(dir)).keys(), QList<QByteArray>{name});
    QCOMPARE(filesBelow(QFile::encodeName(local)).keys(), QList<QByteArray>{name});
}

// Each failure names the path, what was done to it and the reason.
void SftpTest::failuresSayWhatAndWhere()
{
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const QString local = m_local.filePath("failures");
    QVERIFY(QDir().mkpath(local));
    const QString missing = remote("no such file");
    Finished f = c.wait(c.channel->downloadFile(missing, local + "/x", SftpOverwriteExisting));
    QCOMPARE(f.error, NoSuchFile);
    QCOMPARE(f.text, QStringLiteral("Cannot open remote file \"%1\": No such file").arg(missing));
    const QString source = m_local.filePath("failures-source");
    QVERIFY(writeFile(source, "x"));
    f = c.wait(c.channel->uploadFile(source, remote("no such folder/x"), SftpOverwriteExisting));
    QCOMPARE(f.error, NoSuchFile);
    QCOMPARE(f.text, QStringLiteral("Cannot create remote file \"%1\": No such file").arg(remote("no such folder/x")));

    // A folder download of a remote folder that is not there leaves no
    // local folder behind, nor the parents made for it.
    const QString missingFolder = remote("no such folder");
    f = c.wait(c.channel->downloadDir(missingFolder, local + "/made/below", SftpOverwriteExisting));
    QCOMPARE(f.error, NoSuchFile);
    QCOMPARE(f.text, QStringLiteral("Cannot open remote folder \"%1\": No such file").arg(missingFolder));
    QCOMPARE(QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(","), QString());

    // A folder upload whose remote name a regular file holds: the text
    // names it, and nothing is uploaded into it.
    const QString taken = m_local.filePath("taken");
    QVERIFY(QDir().mkpath(taken));
    QVERIFY(writeFile(taken + "/inside.dat", "x"));
    QVERIFY(writeFile(remote("taken"), "a file"));
    f = c.wait(c.channel->uploadDir(taken, m_remote));
    QCOMPARE(f.error, Failure);
    QCOMPARE(f.text, QStringLiteral("Error creating directory \"%1\": a regular file has that name.").arg(remote("taken")));
    QCOMPARE(readFile(remote("taken")), QByteArray("a file"));

    // The local disk full during a download, onto a new file and onto one
    // of two names: the old bytes stay, nothing is left beside them.
    QVERIFY(writeFile(remote("full-source"), randomBytes(1 << 20, 95)));
    {
        CFullDisk disk;
        QVERIFY2(disk.isMounted(), qPrintable(disk.error()));
        QVERIFY(writeFile(disk.filePath("linked"), "old bytes"));
        QCOMPARE(::link(QFile::encodeName(disk.filePath("linked")).constData(),
                        QFile::encodeName(disk.filePath("other")).constData()),
                 0);
        QVERIFY(disk.fill());
        for (const QString name : {"new", "linked"}) {
            f = c.wait(c.channel->downloadFile(remote("full-source"), disk.filePath(name), SftpOverwriteExisting));
            QCOMPARE(f.error, Failure);
            QCOMPARE(f.text, QStringLiteral("Cannot write \"%1\": No space left on device").arg(disk.filePath(name)));
        }
        QCOMPARE(readFile(disk.filePath("other")), QByteArray("old bytes"));
        QVERIFY(waitFor([&] { return temporariesIn(disk.path()).isEmpty(); }, 5000));
        QVERIFY(!QFileInfo::exists(disk.filePath("new")));
    }

    // The remote disk full while a file of two names is written over in
    // place: the file, emptied first, holds only the first of the new
    // bytes, and the whole copy stays beside it, named.
    {
        CFullDisk disk;
        QVERIFY2(disk.isMounted(), qPrintable(disk.error()));
        const QString target = disk.filePath("t.dat");
        QVERIFY(writeFile(target, QByteArray(8192, 'o')));
        chownToTestUser(target);
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(disk.filePath("u.dat")).constData()), 0);
        QVERIFY(disk.fill(24 << 10));
        const QByteArray fresh = randomBytes(20000, 96);
        QVERIFY(writeFile(source, fresh));
        f = c.wait(c.channel->uploadFile(source, target, SftpOverwriteExisting));
        QCOMPARE(f.error, Failure);
        const QStringList copies = temporariesIn(disk.path());
        QCOMPARE(copies.size(), 1);
        const QString copy = disk.filePath(copies[0]);
        QVERIFY2(f.text.startsWith(QStringLiteral("Cannot write remote file \"%1\": ").arg(target))
                     && f.text.endsWith(QStringLiteral("; the whole new file is kept in \"%1\"").arg(copy)),
                 qPrintable(f.text));
        QCOMPARE(readFile(copy), fresh);
        const QByteArray left = readFile(target);
        QVERIFY(left.size() < fresh.size() && fresh.startsWith(left));
        QCOMPARE(readFile(disk.filePath("u.dat")), left);
    }
}

// New local files and folders of a download get the remote ones' modes,
// less the umask, as OpenSSH's sftp gives them; a file or folder there
// already keeps its own. The same tree by both clients, file by file.
void SftpTest::downloadsGiveTheRemoteModes()
{
    const QString tree = remote("modes");
    QDir(tree).removeRecursively();
    const QList<QPair<QString, int>> entries{{"", 0750},       {"private.dat", 0600}, {"run.sh", 0755},
                                             {"read-only.dat", 0444}, {"secret", 0700}, {"secret/in.dat", 0600},
                                             {"closed", 0555},  {"closed/in.dat", 0640}};
    for (const auto &entry : entries) {
        const QString path = entry.first.isEmpty() ? tree : tree + '/' + entry.first;
        if (entry.first.isEmpty() || !entry.first.contains('.'))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, "bytes of " + entry.first.toUtf8()));
        chownToTestUser(path);
    }
    for (int i = entries.size() - 1; i >= 0; --i) {
        const QString path = entries[i].first.isEmpty() ? tree : tree + '/' + entries[i].first;
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(entries[i].second)), 0);
    }
    const QString local = m_local.filePath("modes");
    QDir(local).removeRecursively();
    QVERIFY(QDir().mkpath(local + "/sftp"));
    QVERIFY(QDir().mkpath(local + "/ours-kept"));
    QVERIFY(writeFile(local + "/ours-kept/private.dat", "old"));
    QCOMPARE(::chmod(QFile::encodeName(local + "/ours-kept/private.dat").constData(), 0664), 0);
    const mode_t mask = ::umask(027);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    Finished f = c.wait(c.channel->downloadDir(tree, local + "/ours/modes", SftpOverwriteExisting));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    f = c.wait(c.channel->downloadFile(tree + "/run.sh", local + "/ours-run.sh", SftpOverwriteExisting));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    f = c.wait(c.channel->downloadFile(tree + "/private.dat", local + "/ours-kept/private.dat", SftpOverwriteExisting));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QByteArray out;
    QVERIFY(referenceSftp("get -r " + tree.toUtf8() + ' ' + local.toUtf8() + "/sftp/\n"
                          "get " + tree.toUtf8() + "/run.sh " + local.toUtf8() + "/sftp-run.sh\n",
                          &out));
    const auto modeOf = [](const QString &path) { return QString::number(statOf(path).st_mode & 07777, 8); };
    // sftp gives a folder it made the remote bits as they are, the umask
    // not applied (0555 stays 0555 under 027): here the umask applies.
    for (const auto &entry : entries) {
        const QString name = entry.first.isEmpty() ? QString() : '/' + entry.first;
        const bool folder = !entry.first.contains('.');
        QCOMPARE(modeOf(local + "/ours/modes" + name),
                 folder ? QString::number(statOf(local + "/sftp/modes" + name).st_mode & 0750, 8)
                        : modeOf(local + "/sftp/modes" + name));
    }
    QCOMPARE(modeOf(local + "/sftp/modes/closed"), QStringLiteral("555"));
    QCOMPARE(modeOf(local + "/ours/modes/closed"), QStringLiteral("550"));
    QCOMPARE(modeOf(local + "/ours/modes/closed/in.dat"), QStringLiteral("640"));
    QCOMPARE(modeOf(local + "/ours/modes/read-only.dat"), QStringLiteral("640"));
    QCOMPARE(modeOf(local + "/ours/modes/private.dat"), QStringLiteral("600"));
    QCOMPARE(modeOf(local + "/ours/modes/run.sh"), QStringLiteral("750"));
    QCOMPARE(modeOf(local + "/ours/modes/secret"), QStringLiteral("700"));
    QCOMPARE(modeOf(local + "/ours/modes"), QStringLiteral("750"));
    QCOMPARE(modeOf(local + "/ours-run.sh"), modeOf(local + "/sftp-run.sh"));
    QCOMPARE(modeOf(local + "/ours-kept/private.dat"), QStringLiteral("664"));
    QCOMPARE(readFile(local + "/ours-kept/private.dat"), QByteArray("bytes of private.dat"));
    for (const QString &folder : {tree + "/closed", local + "/ours/modes/closed", local + "/sftp/modes/closed"})
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
}

void SftpTest::uploadedFoldersGetSftpsModes_data()
{
    QTest::addColumn<QString>("umask");
    QTest::newRow("server umask 022") << "022";
    QTest::newRow("server umask 077") << "077";
}

// A folder upload gives the remote folders and files the modes OpenSSH's
// sftp gives them (put -r), under the server's umask.
void SftpTest::uploadedFoldersGetSftpsModes()
{
    QFETCH(QString, umask);
    m_sshd->sftpSubsystem = "/usr/lib/openssh/sftp-server -u " + umask;
    QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
    const auto restore = qScopeGuard([this] {
        m_sshd->sftpSubsystem = QStringLiteral("/usr/lib/openssh/sftp-server");
        m_sshd->start(SshdSession::serverOptions(), &m_error);
    });
    const QString local = m_local.filePath("upmodes-" + umask + "/tree");
    const QList<QPair<QString, int>> entries{{"", 0755},           {"plain.dat", 0644}, {"private.dat", 0600},
                                             {"run.sh", 0755},     {"group", 0750},     {"group/in.dat", 0640},
                                             {"secret", 0700},     {"secret/in.dat", 0600}};
    for (const auto &entry : entries) {
        const QString path = entry.first.isEmpty() ? local : local + '/' + entry.first;
        if (entry.first.contains('.'))
            QVERIFY(writeFile(path, "bytes of " + entry.first.toUtf8()));
        else
            QVERIFY(QDir().mkpath(path));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(entry.second)), 0);
    }
    QStringList roots;
    for (const QString side : {"ours", "sftp"}) {
        const QString parent = remote("upmodes-" + umask + '-' + side);
        QDir(parent).removeRecursively();
        QVERIFY(QDir().mkpath(parent));
        chownToTestUser(parent);
        roots << parent + "/tree";
    }
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const Finished f = c.wait(c.channel->uploadDir(local, QFileInfo(roots[0]).path()));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QByteArray out;
    QVERIFY(referenceSftp("put -r " + local.toUtf8() + ' ' + QFileInfo(roots[1]).path().toUtf8() + "/\n", &out));
    const auto modeOf = [](const QString &path) { return QString::number(statOf(path).st_mode & 07777, 8); };
    for (const auto &entry : entries) {
        const QString name = entry.first.isEmpty() ? QString() : '/' + entry.first;
        QCOMPARE(modeOf(roots[0] + name), modeOf(roots[1] + name));
        QCOMPARE(readFile(roots[0] + name), readFile(roots[1] + name));
    }
}

void SftpTest::downloadSyncsBeforeTheSwap_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("an existing file: swapped") << "swap";
    QTest::newRow("a new file: renamed, unsynced") << "new";
    QTest::newRow("a file of two names: written over in place") << "links";
}

// The new bytes of a download are on the disk before they take the old
// ones' place, and the swap or rename is synced with its folder before the
// old file goes: a power cut soon after leaves the old file or the new one,
// whole. A new file takes no file's place and is renamed unsynced, as sftp
// writes its own.
void SftpTest::downloadSyncsBeforeTheSwap()
{
    QFETCH(QString, kind);
    QVERIFY(writeFile(remote("synced"), randomBytes(300000, 97)));
    const QString folder = m_local.filePath("synced-" + kind);
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/t.dat";
    if (kind != "new")
        QVERIFY(writeFile(target, "old"));
    if (kind == "links")
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(folder + "/u.dat").constData()), 0);
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    {
        std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_events.clear();
        g_recording = true;
    }
    const Finished f = c.wait(c.channel->downloadFile(remote("synced"), target, SftpOverwriteExisting));
    QStringList events;
    {
        std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_recording = false;
        events = g_events.filter(folder);
    }
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QCOMPARE(readFile(target), readFile(remote("synced")));
    if (kind == "new") {
        const QRegularExpression renamed(QStringLiteral("^rename %1/\\.t\\.dat\\.orvel~[a-z0-9]{10}\\.part %2$")
                                             .arg(QRegularExpression::escape(folder), QRegularExpression::escape(target)));
        QVERIFY2(events.size() == 1 && renamed.match(events[0]).hasMatch(), qPrintable(events.join('\n')));
        return;
    }
    const QRegularExpression temporary(QStringLiteral("^fsync %1/\\.t\\.dat\\.orvel~[a-z0-9]{10}\\.part$")
                                           .arg(QRegularExpression::escape(folder)));
    QVERIFY2(events.size() >= 2 && temporary.match(events[0]).hasMatch(), qPrintable(events.join('\n')));
    const QString written = events[0].mid(6);
    if (kind == "links") {
        QCOMPARE(events.mid(1), QStringList{"fsync " + target});
        return;
    }
    QCOMPARE(events.mid(1), (QStringList{"exchange " + written + ' ' + target, "fsync " + folder}));
}

// A folder download over an existing copy syncs the new bytes of all its
// files together, before the first of them takes its old file's place, and
// each folder once after the last swap (not a sync of the file and one of
// its folder for each file in turn); the old bytes stay in place until
// then. A file that is new is only renamed.
void SftpTest::treeDownloadSyncsTogether()
{
    const QString tree = remote("synced-tree");
    QDir(tree).removeRecursively();
    const QString local = m_local.filePath("synced-tree");
    QDir(local).removeRecursively();
    QStringList names;
    for (const QString folder : {"a", "b"}) {
        QVERIFY(QDir().mkpath(tree + '/' + folder));
        QVERIFY(QDir().mkpath(local + '/' + folder));
        for (int i = 0; i < 3; ++i) {
            const QString name = folder + '/' + QString::number(i) + ".dat";
            QVERIFY(writeFile(tree + '/' + name, randomBytes(5000 + i, 98 + i)));
            QVERIFY(writeFile(local + '/' + name, "old"));
            names << name;
        }
    }
    QVERIFY(writeFile(tree + "/a/new.dat", "new"));
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    {
        std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_events.clear();
        g_recording = true;
    }
    const Finished f = c.wait(c.channel->downloadDir(tree, local, SftpOverwriteExisting));
    QStringList events;
    {
        std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_recording = false;
        events = g_events.filter(QRegularExpression("^(fsync|exchange|rename) "));
    }
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    for (const QString &name : qAsConst(names) + QStringList{"a/new.dat"})
        QCOMPARE(readFile(local + '/' + name), readFile(tree + '/' + name));
    QCOMPARE(leftovers(local), QStringList());
    const QString text = events.join('\n');
    // Every new copy synced before the first swap.
    const int firstExchange = events.indexOf(QRegularExpression("exchange .*"));
    const QStringList before = events.mid(0, firstExchange).filter(QRegularExpression("^fsync .*\\.part$"));
    QVERIFY2(before.size() == names.size(), qPrintable(text));
    QCOMPARE(events.filter(QRegularExpression("^exchange ")).size(), names.size());
    QCOMPARE(events.filter(QRegularExpression("^rename .* " + QRegularExpression::escape(local + "/a/new.dat") + '$')).size(), 1);
    QStringList folderSyncs = events.mid(firstExchange).filter(QRegularExpression("^fsync "));
    folderSyncs.sort();
    QCOMPARE(folderSyncs, (QStringList{"fsync " + local + "/a", "fsync " + local + "/b"}));
    // The folders are synced after the last swap.
    int lastExchange = -1;
    for (int i = 0; i < events.size(); ++i) {
        if (events[i].startsWith("exchange "))
            lastExchange = i;
    }
    QVERIFY2(events.indexOf(QRegularExpression("fsync .*"), firstExchange) > lastExchange, qPrintable(text));
}

// Restarts the fixture's sshd with its SFTP server told to refuse
// extensions, and back with none refused when it goes.
class RefusedExtensions
{
public:
    RefusedExtensions(SshdFixture &sshd, const QString &names) : m_sshd(sshd)
    {
        m_sshd.sftpSubsystem = QStringLiteral("/usr/lib/openssh/sftp-server -P ") + names;
        QString error;
        m_ok = m_sshd.start(SshdSession::serverOptions(), &error);
    }
    ~RefusedExtensions()
    {
        m_sshd.sftpSubsystem = QStringLiteral("/usr/lib/openssh/sftp-server");
        QString error;
        m_sshd.start(SshdSession::serverOptions(), &error);
    }
    bool ok() const { return m_ok; }

private:
    SshdFixture &m_sshd;
    bool m_ok = false;
};

void SftpTest::uploadOverLinksCutShort_data()
{
    QTest::addColumn<bool>("killServer");
    QTest::newRow("the client's connection cut mid-pass") << false;
    QTest::newRow("the server's sftp-server killed mid-pass") << true;
}

// An upload over a file of two names, whose bytes go again over the old
// ones (the server without copy-data), stopped half way through that pass:
// the connection cut at a byte, or held there and the server's sftp-server
// killed. The file, emptied first, holds only the first of the new bytes
// (never its old size with old bytes after the new), the whole copy stays
// beside it and the failure names it; the next upload of the file, once
// whole, removes it.
void SftpTest::uploadOverLinksCutShort()
{
    QFETCH(bool, killServer);
    RefusedExtensions refused(*m_sshd, QStringLiteral("copy-data"));
    QVERIFY(refused.ok());
    const QString dir = remote(killServer ? "cut-killed" : "cut-client");
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    chownToTestUser(dir);
    const QString target = dir + "/t.dat";
    const QByteArray old(6 << 20, 'o');
    QVERIFY(writeFile(target, old));
    chownToTestUser(target);
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir + "/u.dat").constData()), 0);
    const QByteArray fresh = randomBytes(4 << 20, 121);
    const QString source = m_local.filePath("cut-source");
    QVERIFY(writeFile(source, fresh));

    // Half way through the second pass: the first carries the file and a
    // little more.
    FaultRelay relay(m_sshd->port());
    relay.mode = killServer ? FaultRelay::StallClientAt : FaultRelay::CutClientAt;
    relay.offset = fresh.size() + fresh.size() / 2;
    {
        Client c(viaRelay(relay));
        QVERIFY(c.ok());
        const SftpJobId job = c.channel->uploadFile(source, target, SftpOverwriteExisting);
        if (killServer) {
            QVERIFY(waitFor([&] { return relay.clientBytes >= relay.offset; }, 60000));
            // What came through is written: the file stops growing.
            qint64 size = -1;
            QVERIFY(waitFor([&] {
                QTest::qWait(100);
                const qint64 now = statOf(target).st_size;
                const bool still = now == size;
                size = now;
                return still;
            }, 20000));
            const QList<int> servers = sftpServersOf(*m_sshd);
            QCOMPARE(servers.size(), 1);
            QCOMPARE(::kill(servers[0], SIGKILL), 0);
        }
        const Finished f = c.wait(job, 60000);
        QVERIFY(f.error != NoError);
        const QStringList copies = temporariesIn(dir);
        QCOMPARE(copies.size(), 1);
        const QString copy = dir + '/' + copies[0];
        QCOMPARE(f.text, CWriteOver::keptText(QStringLiteral("SFTP channel closed unexpectedly while \"%1\" was "
                                                             "written over in place").arg(target),
                                              copy));
        QVERIFY(waitFor([&] { return sftpServersOf(*m_sshd).isEmpty(); }, 20000));
        QVERIFY(readFile(copy) == fresh);
        const QByteArray left = readFile(target);
        QVERIFY2(left.size() < fresh.size() && fresh.startsWith(left), qPrintable(QString::number(left.size())));
        QVERIFY(readFile(dir + "/u.dat") == left);
        age(copy, 120);
    }
    // The next upload puts whole bytes in the file; then the copy goes.
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const Finished f = c.wait(c.channel->uploadFile(source, target, SftpOverwriteExisting));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QVERIFY(readFile(target) == fresh);
    QVERIFY(readFile(dir + "/u.dat") == fresh);
    QCOMPARE(temporariesIn(dir), QStringList());
}

// Where the server offers copy-data, the pass over a file of two names
// copies the whole copy on the server: the bytes go over the connection
// once.
void SftpTest::uploadOverLinksCopiedOnTheServer()
{
    const QString dir = remote("copied");
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    chownToTestUser(dir);
    const QString target = dir + "/t.dat";
    QVERIFY(writeFile(target, QByteArray(6 << 20, 'o')));
    chownToTestUser(target);
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir + "/u.dat").constData()), 0);
    const ino_t inode = statOf(target).st_ino;
    const QByteArray fresh = randomBytes(4 << 20, 122);
    const QString source = m_local.filePath("copied-source");
    QVERIFY(writeFile(source, fresh));
    FaultRelay relay(m_sshd->port());
    Client c(viaRelay(relay));
    QVERIFY(c.ok());
    const Finished f = c.wait(c.channel->uploadFile(source, target, SftpOverwriteExisting));
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QVERIFY(readFile(target) == fresh);
    QVERIFY(readFile(dir + "/u.dat") == fresh);
    QCOMPARE(statOf(target).st_ino, inode);
    QCOMPARE(temporariesIn(dir), QStringList());
    QVERIFY2(relay.clientBytes < fresh.size() + fresh.size() / 4, qPrintable(QString::number(relay.clientBytes)));
}

// A solver's instruction file with a second name, rewritten while the
// solver polls it, through a connection with some latency (as a remote run
// meets): every read finds the old bytes, none or the new ones, never the
// new with the old ones' tail.
void SftpTest::linkedInstructionFileReadWhole()
{
    const QString dir = remote("instructions");
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    chownToTestUser(dir);
    const QString target = dir + "/dravo.ins";
    const QList<QByteArray> versions{"pause 1234567890\n", "stop\n", "pause 42\n",
                                     "run 100 steps then write the restart file\n"};
    QVERIFY(writeFile(target, versions[0]));
    chownToTestUser(target);
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir + "/run.ins").constData()), 0);
    FaultRelay relay(m_sshd->port());
    relay.delayMs = 10;
    Client c(viaRelay(relay));
    QVERIFY(c.ok());
    CWholeReads reader(target, [&versions](const QByteArray &bytes) {
        return bytes.isEmpty() || versions.contains(bytes);
    });
    bool written = true;
    for (int n = 1; n <= 12 && written; ++n) {
        QSharedPointer<QBuffer> source(new QBuffer);
        source->setData(versions[n % versions.size()]);
        written = c.wait(c.channel->uploadFile(source, target, SftpOverwriteExisting)).error == NoError;
    }
    reader.stop();
    QVERIFY(written);
    QVERIFY2(reader.firstPartial().isEmpty(), reader.firstPartial().constData());
    QVERIFY(reader.reads() > 0);
    QCOMPARE(readFile(dir + "/run.ins"), versions[0]);
    QCOMPARE(temporariesIn(dir), QStringList());
}

namespace {

// What the pass over a local file left when it stood at its second piece
// (what a kill there leaves), and a limit of the file size set at its
// start, which stops it half way.
QString g_passTarget;
QByteArray g_passSeen;
bool g_passLimited = false;

void watchPass(qint64 written, qint64)
{
    if (written == 0 && g_passLimited) {
        struct rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(1) << 20;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (written == (1 << 20) && g_passSeen.isNull())
        g_passSeen = readFile(g_passTarget);
}

} // namespace

// A download over a local file of two names: a client killed at its third
// piece over the file leaves the first two of the new bytes and the whole
// copy beside it; at its second piece the file holds only the first of the
// new bytes; a pass
// that fails half way keeps the whole copy, which the failure names and
// which stays until a later download has put whole bytes in the file. In a
// folder that takes no new file, a file that may be written is written
// straight into, as sftp writes it.
void SftpTest::downloadOverLinksCutShort()
{
    const QByteArray fresh = randomBytes(4 << 20, 123);
    QVERIFY(writeFile(remote("linked-down"), fresh));
    chownToTestUser(remote("linked-down"));
    const QString folder = m_local.filePath("linked-down");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/t.dat";
    const QByteArray old(6 << 20, 'o');
    QVERIFY(writeFile(target, old));
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(folder + "/u.dat").constData()), 0);
    // The client (the program's own SFTP client as a process of its own)
    // killed at its third piece over the file: the file holds the first two
    // of the new bytes, and the whole copy stays beside it.
    const QString client = QStringLiteral(ORVEL_BINARY_DIR "/bench/orvel_sftp");
    if (QFileInfo::exists(client) && runProgram(QStringLiteral("strace"), {QStringLiteral("-V")}) == 0) {
        QByteArray out;
        const int code = runProgram(QStringLiteral("strace"),
                                    {"-f", "-qq", "-o", "/dev/null", "-P", target, "-e", "trace=pwrite64", "-e",
                                     "inject=pwrite64:signal=KILL:when=3", client, "127.0.0.1",
                                     QString::number(m_sshd->port()), SshdFixture::testUser(),
                                     SshdSession::userKeyFile(*m_sshd), "get", target, remote("linked-down")},
                                    &out);
        QVERIFY2(code != 0, out.constData());
        const QByteArray killed = readFile(target);
        QCOMPARE(killed.size(), 2 << 20);
        QVERIFY(fresh.startsWith(killed));
        QVERIFY(readFile(folder + "/u.dat") == killed);
        const QStringList kept = temporariesIn(folder);
        QCOMPARE(kept.size(), 1);
        QVERIFY(readFile(folder + '/' + kept[0]) == fresh);
        QVERIFY(writeFile(target, old));
    } else {
        qWarning("no strace or bench/orvel_sftp: the client is not killed in a process of its own");
    }
    Client c(SshdSession::parameters(*m_sshd));
    QVERIFY(c.ok());
    const auto download = [&] { return c.wait(c.channel->downloadFile(remote("linked-down"), target, SftpOverwriteExisting)); };
    const auto restore = qScopeGuard([] { CWriteOver::setProgressSeam(nullptr); });
    CWriteOver::setProgressSeam(watchPass);
    g_passTarget = target;
    g_passSeen = QByteArray();
    Finished f = download();
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QCOMPARE(temporariesIn(folder), QStringList());
    QCOMPARE(g_passSeen.size(), 1 << 20);
    QVERIFY(fresh.startsWith(g_passSeen));
    QVERIFY(readFile(folder + "/u.dat") == fresh);

    // Stopped half way by the limit of the file size.
    QVERIFY(writeFile(target, old));
    struct rlimit limit = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
    g_passLimited = true;
    f = download();
    g_passLimited = false;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, handler);
    QCOMPARE(f.error, Failure);
    const QStringList copies = temporariesIn(folder);
    QCOMPARE(copies.size(), 1);
    const QString copy = folder + '/' + copies[0];
    QCOMPARE(f.text, QStringLiteral("Cannot write \"%1\": %2")
                         .arg(target, CWriteOver::keptText(QString::fromLocal8Bit(std::strerror(EFBIG)), copy)));
    QVERIFY(readFile(copy) == fresh);
    const QByteArray left = readFile(target);
    QCOMPARE(left.size(), 1 << 20);
    QVERIFY(fresh.startsWith(left));
    QVERIFY(readFile(folder + "/u.dat") == left);
    CWriteOver::setProgressSeam(nullptr);
    // A download that fails before the file is whole leaves the copy.
    const Finished missing = c.wait(c.channel->downloadFile(remote("no-such-file"), target, SftpOverwriteExisting));
    QVERIFY(missing.error != NoError);
    QCOMPARE(temporariesIn(folder), copies);
    f = download();
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QVERIFY(readFile(target) == fresh);
    QCOMPARE(temporariesIn(folder), QStringList());

    // A folder that takes no new file: written straight into the file.
    QTemporaryDir root;
    QVERIFY(QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString closed = root.filePath("closed-down");
    QVERIFY(QDir().mkpath(closed));
    chownToTestUser(closed);
    QVERIFY(writeFile(closed + "/t.dat", old));
    chownToTestUser(closed + "/t.dat");
    QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0555), 0);
    const ino_t inode = statOf(closed + "/t.dat").st_ino;
    {
        AsTestUser user;
        QVERIFY(user.ok());
        f = c.wait(c.channel->downloadFile(remote("linked-down"), closed + "/t.dat", SftpOverwriteExisting));
    }
    QVERIFY2(f.error == NoError, qPrintable(f.text));
    QVERIFY(readFile(closed + "/t.dat") == fresh);
    QCOMPARE(statOf(closed + "/t.dat").st_ino, inode);
    QCOMPARE(QDir(closed).entryList(QDir::Files | QDir::Hidden), QStringList{"t.dat"});
}

} // namespace tst_sftp

using tst_sftp::SftpTest;

QTEST_GUILESS_MAIN(SftpTest)
#include "tst_sftp.moc"
