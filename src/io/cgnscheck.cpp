// CCgnsCheck: the check program started as a child process, its verdict
// read from its standard output within the time-out.
#include "io/cgnscheck.h"

#include "core/filerefusal.h"
#include "core/preferences.h"
#include "io/cgnscheckprotocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Protocol = SCgnsCheckProtocol;

std::atomic<long long> g_runs{0};

// The check may take this much address space, and four times the file's
// size on top.
constexpr long long kMemoryFloorMb = 512;
constexpr long long kMemoryPerFileByte = 4;
// What is kept of the check's verdict lines and of what it prints on
// errors; its inventory may take this much and so many bytes for each byte
// of the file on top (a line stands for a node, which takes more than that
// in the file).
constexpr int kMaxOutput = 256 * 1024;
constexpr int kMaxErrors = 8 * 1024;
constexpr long long kInventoryFloor = 1024 * 1024;
constexpr long long kInventoryPerFileByte = 16;
// The time a check may take beyond the preference, per megabyte of the file:
// the library reads the whole node tree on opening a file, an HDF5 file's at
// about 3 ms a zone (0.2 to 0.4 s a megabyte of small zones), an ADF file's
// ten times faster; the allowance leaves room for a loaded machine.
constexpr double kSecondsPerHdf5Megabyte = 2.0;
constexpr double kSecondsPerAdfMegabyte = 0.25;
// What HDF5 prints when its closing cannot release all it read of a file
// (the check closes HDF5 before it ends).
const char kHdf5CaughtClosing[] = "HDF5: infinite loop closing library";
// How often a running check tells its caller where it is.
constexpr int kProgressMs = 100;

long long memoryLimitMb(long long fileSize)
{
    return kMemoryFloorMb + ((fileSize * kMemoryPerFileByte) >> 20) + 1;
}

long long nowMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The time a check has left: its limit less the time it has had, that is
// the time it ran (the kernel's count in /proc/PID/schedstat) and the time
// it slept (its state in /proc/PID/stat, sampled each time it is asked), so
// that a check a busy machine keeps waiting for a processor is not taken
// for one that hangs, while a check that loops or waits on a lock never
// released has its time counted. Where the kernel tells neither, the wall
// time.
class CCheckTime
{
public:
    CCheckTime(pid_t pid, long long limitMs)
        : m_proc(QByteArray("/proc/") + QByteArray::number(pid)), m_started(nowMs()), m_limitMs(limitMs),
          m_sampled(m_started)
    {
    }

    long long leftMs() const
    {
        const long long now = nowMs();
        char text[512] = {};
        unsigned long long ran = 0;
        const bool counted = read("/schedstat", text, sizeof text) && std::sscanf(text, "%llu", &ran) == 1;
        if (!counted && !m_counted)
            return m_started + m_limitMs - now;
        if (counted) {
            m_counted = true;
            m_ranMs = std::max(m_ranMs, (long long)(ran / 1000000ULL));
            // The state follows the name, which is in brackets and may
            // hold any character.
            const char* close = read("/stat", text, sizeof text) ? std::strrchr(text, ')') : nullptr;
            const char state = close && close[1] == ' ' ? close[2] : 'R';
            if (state == 'S' || state == 'D')
                m_sleptMs += now - m_sampled;
        }
        m_sampled = now;
        return m_limitMs - m_ranMs - m_sleptMs;
    }

private:
    bool read(const char* name, char* text, size_t room) const
    {
        const int fd = ::open((m_proc + name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const ssize_t got = ::read(fd, text, room - 1);
        ::close(fd);
        if (got <= 0)
            return false;
        text[got] = '\0';
        return true;
    }

    QByteArray m_proc;
    long long m_started = 0;
    long long m_limitMs = 0;
    // What the kernel told, kept: the child's counts are gone once it is
    // reaped.
    mutable long long m_sampled = 0;
    mutable long long m_ranMs = 0;
    mutable long long m_sleptMs = 0;
    mutable bool m_counted = false;
};

// The check's environment: this process's, with glibc's fatal messages on
// standard error and glibc's heap checked on every call (its debugging
// allocator, preloaded): a library overrun in the check that would go unseen
// ends it instead. Nothing else is preloaded into it.
std::vector<std::string> environment()
{
    const std::string tunables = "GLIBC_TUNABLES";
    std::vector<std::string> list;
    std::string own;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        if (text.compare(0, tunables.size() + 1, tunables + "=") == 0)
            own = text.substr(tunables.size() + 1) + ":";
        else if (text.compare(0, 11, "LD_PRELOAD=") != 0)
            list.push_back(text);
    }
    list.push_back("LIBC_FATAL_STDERR_=1");
    list.push_back("LD_PRELOAD=libc_malloc_debug.so.0");
    list.push_back(tunables + "=" + own + "glibc.malloc.check=3");
    return list;
}

// A descriptor closed with its owner.
class CDescriptor
{
public:
    CDescriptor() = default;
    ~CDescriptor() { reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int get() const { return m_fd; }
    int* put()
    {
        reset();
        return &m_fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Starts the program with the arguments; its standard output and error go
// to pipes whose reading ends are returned. 0, or the error number.
int spawn(const QByteArray& program, const std::vector<std::string>& arguments, const std::vector<std::string>& env,
          pid_t& pid, CDescriptor& out, CDescriptor& err)
{
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return errno;
    out.reset(outPipe[0]);
    CDescriptor outWrite;
    outWrite.reset(outPipe[1]);
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return errno;
    err.reset(errPipe[0]);
    CDescriptor errWrite;
    errWrite.reset(errPipe[1]);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.constData()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
    // The check starts with no signal blocked and every signal at its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

// Reads the check's standard output line by line as it comes: the last
// stage line, the verdict lines and the inventory, each within its bounds.
class CVerdictReader
{
public:
    CVerdictReader(CCgnsCheck::SResult& result, long long fileBytes)
        : m_result(result), m_inventory(std::make_shared<CCgnsInventory>()),
          m_inventoryLimit(kInventoryFloor + kInventoryPerFileByte * std::max(fileBytes, 0LL))
    {
    }

    void feed(const char* data, ssize_t size)
    {
        m_pending.append(data, int(size));
        int start = 0;
        for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
            line(m_pending.mid(start, end - start));
            start = end + 1;
        }
        m_pending.remove(0, start);
        // A line longer than any the check writes ends the reading of lines.
        if (m_pending.size() > Protocol::kMaxLine * 4) {
            m_garbled = true;
            m_pending.clear();
        }
    }

    // After the output has closed: whether the verdict is complete (the
    // header first, done last, nothing unreadable between) and whether the
    // library ended the check itself.
    void finish(bool& complete, bool& gaveUp)
    {
        if (!m_pending.isEmpty())
            line(m_pending);
        complete = m_headerSeen && m_doneLast && !m_garbled;
        gaveUp = m_gaveUp;
        if (complete) {
            m_inventory->finish();
            m_result.inventory = m_inventory;
        }
    }

private:
    void line(const QByteArray& line)
    {
        if (!m_started) {
            m_started = true;
            m_headerSeen = line == Protocol::kHeader;
            return;
        }
        if (!m_headerSeen)
            return;
        m_doneLast = false;
        const int space = line.indexOf(' ');
        const QByteArray word = space < 0 ? line : line.left(space);
        const QByteArray text = space < 0 ? QByteArray() : line.mid(space + 1);
        if (word == Protocol::kStage) {
            m_result.stage = QString::fromUtf8(text);
            return;
        }
        if (CCgnsInventory::isInventoryLine(line)) {
            if (!m_inventory->addLine(line) || m_inventory->footprint() > m_inventoryLimit)
                m_garbled = true;
            return;
        }
        m_kept += line.size();
        if (m_kept > kMaxOutput) {
            m_garbled = true;
            return;
        }
        if (word == Protocol::kHdf5) {
            m_result.hdf5Unreadable = text == Protocol::kHdf5Unreadable;
            m_result.hdf5NoRoot = text == Protocol::kHdf5NoRoot;
        } else if (word == Protocol::kCgns) {
            m_result.isCgns = text == "1";
        } else if (word == Protocol::kOpen) {
            m_result.openRefused = text.startsWith(Protocol::kOpenRefused);
            if (m_result.openRefused)
                m_result.openFault = QString::fromLocal8Bit(text.mid(int(std::strlen(Protocol::kOpenRefused)) + 1));
        } else if (word == Protocol::kBytes) {
            m_result.bytes = text.toLongLong();
        } else if (word == Protocol::kZoneType) {
            m_result.zoneType = text;
        } else if (word == Protocol::kDamaged) {
            m_result.damage = QString::fromUtf8(text);
        } else if (word == Protocol::kExit) {
            m_gaveUp = true;
            m_result.detail = QString::fromLocal8Bit(text);
        } else if (word == Protocol::kDone) {
            m_doneLast = true;
        }
    }

    CCgnsCheck::SResult& m_result;
    std::shared_ptr<CCgnsInventory> m_inventory;
    const long long m_inventoryLimit;
    QByteArray m_pending;
    long long m_kept = 0;
    bool m_started = false;
    bool m_headerSeen = false;
    bool m_doneLast = false;
    bool m_gaveUp = false;
    bool m_garbled = false;
};

enum Collected_e
{
    COLLECTED = 0,  // both pipes closed
    COLLECT_LATE,   // its time was up first
    COLLECT_STOPPED // the caller asked to stop
};

// Reads both pipes until both are closed, the check's time is up or progress
// answers false.
Collected_e collect(int out, int err, const CCheckTime& time, CVerdictReader& verdict, QByteArray& errors,
                    const CCgnsCheck::SResult& result, const CCgnsCheck::Progress& progress)
{
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    long long told = nowMs();
    while (open > 0) {
        const long long now = nowMs();
        if (progress && now - told >= kProgressMs) {
            told = now;
            if (!progress(result.stage))
                return COLLECT_STOPPED;
        }
        const long long left = time.leftMs();
        if (left <= 0)
            return COLLECT_LATE;
        // A short wait either way: the check's sleep is counted by samples.
        const int wait = int(std::min<long long>(left, kProgressMs));
        const int ready = ::poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR)
            return COLLECT_LATE;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(p.fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0) {
                p.fd = -1;
                --open;
                continue;
            }
            if (p.fd == out) {
                verdict.feed(buffer, got);
            } else {
                const int room = kMaxErrors - errors.size();
                if (room > 0)
                    errors.append(buffer, int(std::min<ssize_t>(got, room)));
            }
        }
    }
    return COLLECTED;
}

// Waits for the child until its time is up (on its pidfd, or in short
// sleeps where the kernel has none), or not at all without a time; stops it
// then. True when it ended by itself.
bool reap(pid_t pid, const CCheckTime* time, int& status)
{
    CDescriptor exited;
    exited.reset(int(::syscall(SYS_pidfd_open, pid, 0)));
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return true;
        const long long left = time ? time->leftMs() : 0;
        if (left <= 0)
            break;
        if (exited.get() >= 0) {
            pollfd ready = {exited.get(), POLLIN, 0};
            ::poll(&ready, 1, int(std::min<long long>(left, 1000)));
        } else {
            ::usleep(200);
        }
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

// The first line of what a crashed check printed (glibc's word on a heap it
// found damaged, say).
QString errorLine(const QByteArray& errors)
{
    const QList<QByteArray> lines = errors.split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty())
            return text.left(200);
    }
    return QString();
}

QString signalText(int signal)
{
    const char* name = ::sigdescr_np(signal);
    return QStringLiteral("signal %1, %2").arg(signal).arg(QString::fromLocal8Bit(name ? name : "unknown"));
}

} // namespace

QString CCgnsCheck::programPath()
{
    const QByteArray named = qgetenv("ORVEL_CGNS_CHECK_PROGRAM");
    if (!named.isEmpty())
        return QString::fromLocal8Bit(named);
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return QDir(QFileInfo(self.symLinkTarget()).absolutePath()).filePath(QLatin1String(Protocol::kProgramName));
}

long long CCgnsCheck::runs()
{
    return g_runs.load(std::memory_order_relaxed);
}

int CCgnsCheck::timeoutSeconds(long long fileBytes, CCgnsFileCheck::Storage_e storage)
{
    const double perMegabyte = storage == CCgnsFileCheck::STORAGE_HDF5 ? kSecondsPerHdf5Megabyte
                                                                       : kSecondsPerAdfMegabyte;
    const long long base = std::max<long long>(Preferences()->getCgnsCheckTimeout(), 1);
    const double allowance = perMegabyte * double(std::max(fileBytes, 0LL)) / (1024.0 * 1024.0);
    return int(std::min<double>(double(base) + std::round(allowance), 24.0 * 3600.0));
}

CCgnsCheck::SResult CCgnsCheck::run(const QString& path, CCgnsFileCheck::Storage_e storage, const Progress& progress)
{
    SResult result;
    result.program = programPath();
    const long long fileBytes = QFileInfo(path).size();
    result.timeoutSeconds = timeoutSeconds(fileBytes, storage);
    result.memoryMb = memoryLimitMb(fileBytes);
    const QByteArray program = QFile::encodeName(result.program);
    if (::access(program.constData(), X_OK) != 0) {
        result.outcome = CHECK_MISSING;
        result.detail = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    const std::vector<std::string> arguments = {
        Protocol::kStorageOption, storage == CCgnsFileCheck::STORAGE_HDF5 ? "hdf5" : "adf",
        Protocol::kMemoryOption, std::to_string(result.memoryMb),
        QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString()};

    pid_t pid = -1;
    CDescriptor out;
    CDescriptor err;
    if (const int failed = spawn(program, arguments, environment(), pid, out, err)) {
        result.outcome = CHECK_NOT_STARTED;
        result.detail = QString::fromLocal8Bit(std::strerror(failed));
        return result;
    }
    g_runs.fetch_add(1, std::memory_order_relaxed);
    const CCheckTime time(pid, 1000LL * result.timeoutSeconds);
    CVerdictReader verdict(result, fileBytes);
    QByteArray errors;
    const Collected_e collected = collect(out.get(), err.get(), time, verdict, errors, result, progress);
    int status = 0;
    const bool ended = reap(pid, collected == COLLECTED ? &time : nullptr, status);

    bool complete = false;
    bool gaveUp = false;
    verdict.finish(complete, gaveUp);
    if (collected == COLLECT_STOPPED) {
        result.outcome = CHECK_CANCELLED;
        result.inventory.reset();
    } else if (collected == COLLECT_LATE || !ended) {
        result.outcome = CHECK_TIMED_OUT;
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.detail = errorLine(errors);
        result.outcome = CHECK_CRASHED;
    } else if (WEXITSTATUS(status) == Protocol::kExitOutOfMemory) {
        result.exitCode = WEXITSTATUS(status);
        result.outcome = CHECK_OUT_OF_MEMORY;
    } else if (complete && WEXITSTATUS(status) == 0) {
        result.outcome = CHECK_PASSED;
        result.hdf5Unreleased = errors.contains(kHdf5CaughtClosing);
    } else if (gaveUp) {
        result.exitCode = WEXITSTATUS(status);
        result.outcome = result.detail.contains(QLatin1String("alloc failed")) ? CHECK_OUT_OF_MEMORY : CHECK_GAVE_UP;
    } else {
        result.exitCode = WEXITSTATUS(status);
        result.detail = errorLine(errors);
        result.outcome = CHECK_NO_VERDICT;
    }
    if (result.outcome != CHECK_PASSED)
        result.inventory.reset();
    return result;
}

QString CCgnsCheck::cannotRead(const QString& path, const QString& reason)
{
    return CFileRefusal::fileLine(path, CFileRefusal::KIND_CGNS, reason);
}

QString CCgnsCheck::libraryRefusal(const QString& words)
{
    return QStringLiteral("the file is damaged: the CGNS library stops reading it with \"%1\"").arg(words.trimmed());
}

QString CCgnsCheck::refusal(const SResult& passed)
{
    if (passed.outcome != CHECK_PASSED)
        return QString();
    if (passed.hdf5Unreadable)
        return QStringLiteral("the file is damaged, or another program is writing it: HDF5 cannot open it");
    if (passed.hdf5NoRoot)
        return QStringLiteral("the file is damaged: HDF5 cannot read its root group");
    if (passed.openRefused)
        return libraryRefusal(passed.openFault);
    if (!passed.damage.isEmpty())
        return QStringLiteral("the file is damaged: ") + passed.damage;
    if (passed.hdf5Unreleased)
        return QStringLiteral("the file is damaged: HDF5 cannot let go of what it read of it (\"%1\")")
            .arg(QLatin1String(kHdf5CaughtClosing));
    return QString();
}

QString CCgnsCheck::refusal(const QString& path, const SResult& result)
{
    const QString detail = result.detail.isEmpty() ? QString() : QStringLiteral(": ") + result.detail;
    const QString during = result.stage.isEmpty() ? QString() : QStringLiteral(" while ") + result.stage;
    switch (result.outcome) {
    case CHECK_PASSED:
        return QString();
    case CHECK_CRASHED:
        return QStringLiteral("the file is damaged: the CGNS library crashed on it (%1%2)%3")
            .arg(signalText(result.signal), detail, during);
    case CHECK_TIMED_OUT:
        return QStringLiteral("checking %1 took longer than %2 s%3, so the file is treated as damaged; a check may "
                              "take the seconds of Preferences > Memory > CGNS Check Time-Out "
                              "(\"Data.CgnsCheckTimeout\", now %4 s), and more for a large file")
            .arg(QDir::toNativeSeparators(path))
            .arg(result.timeoutSeconds)
            .arg(result.stage.isEmpty() ? QString() : QStringLiteral(" (stopped while %1)").arg(result.stage))
            .arg(std::max<long long>(Preferences()->getCgnsCheckTimeout(), 1));
    case CHECK_CANCELLED:
        return QStringLiteral("checking %1 was cancelled").arg(QDir::toNativeSeparators(path));
    case CHECK_OUT_OF_MEMORY:
        return QStringLiteral("the file is damaged: the CGNS library asked for more than the %1 MB a file of its "
                              "size may take%2%3")
            .arg(result.memoryMb)
            .arg(result.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.detail), during);
    case CHECK_GAVE_UP:
        return QStringLiteral("the file is damaged: the CGNS library gave up on it (%1)%2").arg(result.detail, during);
    case CHECK_NO_VERDICT:
        return QStringLiteral("the file is damaged: its check ended without a verdict (exit code %1%2)%3")
            .arg(result.exitCode)
            .arg(detail, during);
    case CHECK_MISSING:
        return QStringLiteral("the CGNS check program %1 is missing (%2), and no CGNS file is read without it")
            .arg(QDir::toNativeSeparators(result.program), result.detail);
    case CHECK_NOT_STARTED:
        return QStringLiteral("the CGNS check program %1 could not be started (%2)")
            .arg(QDir::toNativeSeparators(result.program), result.detail);
    }
    return QString();
}
