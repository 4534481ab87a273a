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
#include <atomic>
#include <cerrno>
#include <csignal>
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
// What is kept of the check's output and of what it prints on errors.
constexpr int kMaxOutput = 256 * 1024;
constexpr int kMaxErrors = 8 * 1024;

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

// Drops every complete stage line of the output but the last: only the
// last says where the check is.
void keepLastStage(QByteArray& output)
{
    const int end = output.lastIndexOf('\n') + 1;
    const QList<QByteArray> lines = output.left(end).split('\n');
    const QByteArray stage = QByteArray(Protocol::kStage) + ' ';
    int last = -1;
    for (int n = 0; n < lines.size(); ++n)
        if (lines[n].startsWith(stage))
            last = n;
    QByteArray kept;
    for (int n = 0; n + 1 < lines.size(); ++n)
        if (!lines[n].startsWith(stage) || n == last)
            kept += lines[n] + '\n';
    output = kept + output.mid(end);
}

// Reads both pipes until both are closed; false when the deadline came
// first.
bool collect(int out, int err, long long deadline, QByteArray& output, QByteArray& errors)
{
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        const long long left = deadline - nowMs();
        if (left <= 0)
            return false;
        const int ready = ::poll(fds, 2, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            return false;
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
            QByteArray& kept = p.fd == out ? output : errors;
            if (p.fd == out && kept.size() + got > kMaxOutput)
                keepLastStage(kept);
            const int room = (p.fd == out ? kMaxOutput : kMaxErrors) - kept.size();
            if (room > 0)
                kept.append(buffer, int(std::min<ssize_t>(got, room)));
        }
    }
    return true;
}

// Waits for the child until the deadline (on its pidfd, or in short sleeps
// where the kernel has none); stops it then. True when it ended by itself.
bool reap(pid_t pid, long long deadline, int& status)
{
    CDescriptor exited;
    exited.reset(int(::syscall(SYS_pidfd_open, pid, 0)));
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return true;
        const long long left = deadline - nowMs();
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

void readVerdict(const QByteArray& output, CCgnsCheck::SResult& result, bool& complete, bool& gaveUp)
{
    complete = false;
    gaveUp = false;
    const QList<QByteArray> lines = output.split('\n');
    if (lines.isEmpty() || lines.first() != Protocol::kHeader)
        return;
    for (int n = 1; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        const int space = line.indexOf(' ');
        const QByteArray word = space < 0 ? line : line.left(space);
        const QByteArray text = space < 0 ? QByteArray() : line.mid(space + 1);
        if (word == Protocol::kStage) {
            result.stage = QString::fromUtf8(text);
        } else if (word == Protocol::kHdf5) {
            result.hdf5Unreadable = text == Protocol::kHdf5Unreadable;
            result.hdf5NoRoot = text == Protocol::kHdf5NoRoot;
        } else if (word == Protocol::kCgns) {
            result.isCgns = text == "1";
        } else if (word == Protocol::kOpen) {
            result.openRefused = text.startsWith(Protocol::kOpenRefused);
            if (result.openRefused)
                result.openFault = QString::fromLocal8Bit(text.mid(int(std::strlen(Protocol::kOpenRefused)) + 1));
        } else if (word == Protocol::kBytes) {
            result.bytes = text.toLongLong();
        } else if (word == Protocol::kZoneType) {
            result.zoneType = text;
        } else if (word == Protocol::kExit) {
            gaveUp = true;
            result.detail = QString::fromLocal8Bit(text);
        } else if (word == Protocol::kDone && n + 2 >= lines.size()) {
            complete = true;
        }
    }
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

CCgnsCheck::SResult CCgnsCheck::run(const QString& path, CCgnsFileCheck::Storage_e storage)
{
    SResult result;
    result.program = programPath();
    result.timeoutSeconds = int(std::max<long long>(Preferences()->getCgnsCheckTimeout(), 1));
    result.memoryMb = memoryLimitMb(QFileInfo(path).size());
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
    const long long deadline = nowMs() + 1000LL * result.timeoutSeconds;
    if (const int failed = spawn(program, arguments, environment(), pid, out, err)) {
        result.outcome = CHECK_NOT_STARTED;
        result.detail = QString::fromLocal8Bit(std::strerror(failed));
        return result;
    }
    g_runs.fetch_add(1, std::memory_order_relaxed);
    QByteArray output;
    QByteArray errors;
    const bool closed = collect(out.get(), err.get(), deadline, output, errors);
    int status = 0;
    const bool ended = reap(pid, closed ? deadline : 0, status);

    bool complete = false;
    bool gaveUp = false;
    readVerdict(output, result, complete, gaveUp);
    if (!closed || !ended) {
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
    } else if (gaveUp) {
        result.exitCode = WEXITSTATUS(status);
        result.outcome = result.detail.contains(QLatin1String("alloc failed")) ? CHECK_OUT_OF_MEMORY : CHECK_GAVE_UP;
    } else {
        result.exitCode = WEXITSTATUS(status);
        result.detail = errorLine(errors);
        result.outcome = CHECK_NO_VERDICT;
    }
    return result;
}

QString CCgnsCheck::cannotRead(const QString& path, const QString& reason)
{
    return CFileRefusal::fileLine(path, CFileRefusal::KIND_CGNS, reason);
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
        return QStringLiteral("checking %1 took longer than %2 s%3, so the file is treated as damaged")
            .arg(QDir::toNativeSeparators(path))
            .arg(result.timeoutSeconds)
            .arg(result.stage.isEmpty() ? QString() : QStringLiteral(" (stopped while %1)").arg(result.stage));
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
