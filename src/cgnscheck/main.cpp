// orvel_cgnscheck: opens one CGNS file with the CGNS library in a process of
// its own and reads through it what Orvel's readers read before a load
// (CCgnsWalk), writing what it finds as the lines of SCgnsCheckProtocol. The
// library corrupts memory, aborts or asks for gigabytes on some damaged
// files; whatever a file does to it here ends this process, never Orvel's.
//   orvel_cgnscheck --storage adf|hdf5 --memory-mb N FILE
#include "cgnscheck/adftreecheck.h"
#include "cgnscheck/cgnswalk.h"
#include "io/cgnscheckprotocol.h"

#include <cgns_io.h>
#include <cgnslib.h>
#include <hdf5.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <new>
#include <string>
#include <utility>
#include <vector>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

using Protocol = SCgnsCheckProtocol;

bool g_done = false;

void writeAll(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += size_t(wrote);
    }
}

// One protocol line: the word, then the text on one line, cut to fit.
void say(const char* word, const std::string& text = std::string())
{
    std::string out = word;
    if (!text.empty()) {
        out += ' ';
        for (char c : text.substr(0, Protocol::kMaxLine - 64))
            out += c == '\n' || c == '\r' ? ' ' : c;
    }
    out += '\n';
    writeAll(out);
}

// What the check does now. Written at once when a millisecond has passed
// since the last stage written, else kept for the end: a crash (the signal
// handler), an exit of the library's own and a refused allocation write it
// first. So a file of many zones costs few writes, and a check that dies
// still says where.
char g_stage[Protocol::kMaxLine - 64] = {0};
bool g_stageWritten = true;
long long g_stageWrittenAt = -1000;

long long nowMicroseconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// Writes the kept stage without taking memory (also from a signal handler).
void writeStage()
{
    if (g_stageWritten)
        return;
    g_stageWritten = true;
    char line[sizeof g_stage + 16];
    const size_t word = std::strlen(Protocol::kStage);
    std::memcpy(line, Protocol::kStage, word);
    line[word] = ' ';
    const size_t text = std::strlen(g_stage);
    std::memcpy(line + word + 1, g_stage, text);
    line[word + 1 + text] = '\n';
    size_t done = 0;
    const size_t length = word + text + 2;
    while (done < length) {
        const ssize_t wrote = ::write(STDOUT_FILENO, line + done, length - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += size_t(wrote);
    }
}

void stage(const std::string& what)
{
    size_t n = 0;
    for (; n < what.size() && n + 1 < sizeof g_stage; ++n)
        g_stage[n] = what[n] == '\n' || what[n] == '\r' ? ' ' : what[n];
    g_stage[n] = '\0';
    g_stageWritten = false;
    const long long now = nowMicroseconds();
    if (now - g_stageWrittenAt >= 1000) {
        writeStage();
        g_stageWrittenAt = now;
    }
}

// The inventory lines, written in blocks: a file of thousands of zones
// costs a few writes. Flushed before the lines that close the walk.
std::string g_inventory;

void flushInventory()
{
    writeAll(g_inventory);
    g_inventory.clear();
}

void record(const std::string& line)
{
    g_inventory += line;
    g_inventory += '\n';
    if (g_inventory.size() >= 64 * 1024)
        flushInventory();
}

void onFatalSignal(int signal)
{
    writeStage();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The library ends the process itself on some failures (exit(1) when an
// allocation fails): its last error then tells why.
void sayWhyEnded()
{
    if (g_done)
        return;
    writeStage();
    say(Protocol::kExit, cg_get_error());
}

[[noreturn]] void outOfMemory()
{
    _exit(Protocol::kExitOutOfMemory);
}

// An allocation the libraries asked for and did not get: a count read from
// a damaged file, beyond the memory the check may take. Said without taking
// memory, and the check ends.
[[noreturn]] void refusedAllocation(size_t bytes)
{
    writeStage();
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%s an allocation of %zu bytes failed\n", Protocol::kExit, bytes);
    if (length > 0)
        writeAll(std::string(line, size_t(length)));
    outOfMemory();
}

// No descriptor of Orvel's, no core file, no life beyond Orvel's, no more
// memory than allowed.
void confine(long long memoryMb)
{
    ::close_range(3, ~0U, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (::chdir("/") != 0) {
        // Nothing is written anywhere: the folder only matters for core files.
    }
    if (memoryMb > 0) {
        const rlim_t bytes = rlim_t(memoryMb) << 20;
        const rlimit limit = {bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    std::set_new_handler(outOfMemory);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(signal, onFatalSignal);
}

// HDF5's own test of a file the library refused: a file HDF5 cannot open,
// or whose root group it cannot read, is no CGNS file, and the check ends.
bool hdf5Readable(const char* path)
{
    const hid_t file = H5Fopen(path, H5F_ACC_RDONLY, H5P_DEFAULT);
    if (file < 0) {
        say(Protocol::kHdf5, Protocol::kHdf5Unreadable);
        return false;
    }
    const hid_t root = H5Gopen2(file, "/", H5P_DEFAULT);
    H5G_info_t info;
    const bool readable = root >= 0 && H5Gget_info(root, &info) >= 0;
    if (root >= 0)
        H5Gclose(root);
    H5Fclose(file);
    if (!readable)
        say(Protocol::kHdf5, Protocol::kHdf5NoRoot);
    return readable;
}

// The bytes of the files the library holds open: the file itself and those
// its links lead to, which it opened on the way. What a count read from the
// file can take at most is measured against them.
long long libraryFileBytes()
{
    long long bytes = 0;
    std::vector<std::pair<dev_t, ino_t>> seen;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 0;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat status = {};
        if (end == entry->d_name || *end != '\0' || fd == own || fd <= STDERR_FILENO
            || ::fstat(int(fd), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const std::pair<dev_t, ino_t> file(status.st_dev, status.st_ino);
        if (std::find(seen.begin(), seen.end(), file) != seen.end())
            continue;
        seen.push_back(file);
        bytes += status.st_size;
    }
    ::closedir(folder);
    return bytes;
}

} // namespace

// The allocations of the CGNS and HDF5 libraries (linked in with
// --wrap=malloc,calloc,realloc where they are linked in statically): one
// that fails ends the check as out of memory, rather than the library going
// on with a null pointer or reading its failure as one of the file's.
#ifdef ORVEL_CHECK_WRAPS_ALLOCATIONS
extern "C" {
void* __real_malloc(size_t bytes);
void* __real_calloc(size_t count, size_t bytes);
void* __real_realloc(void* data, size_t bytes);

void* __wrap_malloc(size_t bytes)
{
    void* data = __real_malloc(bytes);
    if (!data && bytes > 0)
        refusedAllocation(bytes);
    return data;
}

void* __wrap_calloc(size_t count, size_t bytes)
{
    void* data = __real_calloc(count, bytes);
    if (!data && count > 0 && bytes > 0)
        refusedAllocation(count > SIZE_MAX / bytes ? SIZE_MAX : count * bytes);
    return data;
}

void* __wrap_realloc(void* old, size_t bytes)
{
    void* data = __real_realloc(old, bytes);
    if (!data && bytes > 0)
        refusedAllocation(bytes);
    return data;
}
}
#endif

int main(int argc, char* argv[])
{
    std::string storage;
    long long memoryMb = 0;
    const char* path = nullptr;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], Protocol::kStorageOption) == 0 && a + 1 < argc)
            storage = argv[++a];
        else if (std::strcmp(argv[a], Protocol::kMemoryOption) == 0 && a + 1 < argc)
            memoryMb = std::atoll(argv[++a]);
        else if (!path)
            path = argv[a];
        else
            return Protocol::kExitUsage;
    }
    if (!path || (storage != "adf" && storage != "hdf5"))
        return Protocol::kExitUsage;
    // The check leaves the folder it was started in (confine): a relative
    // path is taken from there first.
    std::string absolute = path;
    if (absolute.front() != '/') {
        char here[4096] = {0};
        if (!::getcwd(here, sizeof here))
            return Protocol::kExitUsage;
        absolute = std::string(here) + "/" + absolute;
    }
    path = absolute.c_str();
    confine(memoryMb);
    say(Protocol::kHeader);
    std::atexit(sayWhyEnded);
    struct stat status = {};
    const long long size = ::stat(path, &status) == 0 ? status.st_size : 0;
    const bool hdf5 = storage == "hdf5";
    if (hdf5)
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);

    stage("opening the file with the CGNS library");
    int file = -1;
    if (cg_open(path, CG_MODE_READ, &file) == CG_OK) {
        // cg_is_cgns's answer from the open file: whether its root holds
        // the library's version node (what cg_is_cgns looks for after
        // opening the file anew).
        int cgio = 0;
        double root = 0.0;
        double version = 0.0;
        const bool isCgns = cg_get_cgio(file, &cgio) == CG_OK && cg_root_id(file, &root) == CG_OK
                            && cgio_get_node_id(cgio, root, "CGNSLibraryVersion", &version) == CGIO_ERR_NONE;
        say(Protocol::kCgns, isCgns ? "1" : "0");
        say(Protocol::kOpen, Protocol::kOpenOk);
        // The library reads of a node only the children its count gives: a
        // damaged count hides the rest from it without a word.
        std::string damage;
        if (!hdf5) {
            stage("comparing the node tree's counts of children with their tables");
            damage = CAdfTreeCheck::fault(path, size);
        }
        const long long bytes = std::max(libraryFileBytes(), size);
        if (damage.empty()) {
            CCgnsWalk walk(file, size, [](const std::string& what) { stage(what); }, record);
            walk.run();
            flushInventory();
            walk.findArrays(bytes);
        } else {
            say(Protocol::kDamaged, damage);
        }
        say(Protocol::kBytes, std::to_string(bytes));
        stage("closing the file");
        cg_close(file);
    } else {
        const std::string refusal = cg_get_error();
        if (file > 0)
            cg_close(file);
        // An HDF5 file that HDF5 cannot open, or whose root group it cannot
        // read, is no CGNS file at all.
        if (hdf5) {
            stage("opening the file with HDF5");
            if (!hdf5Readable(path)) {
                say(Protocol::kDone);
                g_done = true;
                return 0;
            }
        }
        stage("asking the CGNS library whether it is a CGNS file");
        int fileType = 0;
        say(Protocol::kCgns, cg_is_cgns(path, &fileType) == CG_OK ? "1" : "0");
        say(Protocol::kOpen, std::string(Protocol::kOpenRefused) + " " + refusal);
        stage("reading the raw node tree");
        const std::string zoneType = CCgnsWalk::firstRawZoneType(path, size);
        if (!zoneType.empty())
            say(Protocol::kZoneType, zoneType);
    }
    // HDF5 closed now rather than at the exit: on some damaged files it
    // cannot release what it read of them, and says so on the standard
    // error, which the program reads as a verdict on the file.
    if (hdf5)
        H5close();
    say(Protocol::kDone);
    g_done = true;
    return 0;
}
