// A stand-in for a solver executable, started for real by the process tests.
// It works through its arguments as a small script:
//   out TEXT    write TEXT to standard output in one write
//   err TEXT    write TEXT to standard error in one write
//   sleep MS    pause for MS milliseconds
//   exit CODE   end at once with that exit code
//   forever     write "iteration N" lines every 50 ms until killed
// TEXT understands the escapes \n, \r, \t and \\.
// Started as the Nubra solver ("-f input_file [-sim load ./restart/]
// -parallel BOARDS CORES", the first argument "-f"), it accepts only that
// form with input_file in its working folder: it records its arguments and
// folder in "standin_run.txt" there (one argument a line after the folder);
// anything else ends with 1. Continued, it needs a restart file
// "restart/N.load" and counts its steps on from the highest N ("continued
// from step N"; none: it ends with 7); a plain run counts from 0. It prints
// "step K of 3" for its first three steps and ends with 0; with
// STANDIN_NUBRA_POLL set it then runs on, a step every 100 ms, until
// stopped. Before every step it follows "nubra.ins" as a solver does: the
// file it finds at its start, and then every new one (another file, size or
// time of change than it read last), however like the last its lines are.
// A "stop" line writes "restart/<last step>.load" ("step N") and ends with 0
// ("stopped at step N"); other lines are echoed as "instruction LINE".
//
// Started as a solver is (a process count first: "N --f inputfile" or
// "N machinefile '--f inputfile ...'"), it writes "solver pid P", one
// "arg K=TEXT" line per argument and "cwd=PATH", checks the run folder
// ("inputfile", "save", "plot", "log") and, when given "machinefile", that
// the file's slots add up to N, then iterates: every 50 ms a row appended to
// "log/convergence" and an "iteration N" line, until a "stop" line in
// "selka.ins" or "dravo.ins" (read before every iteration, the first one
// too) makes it write "save/<first block>.rst" (the first "-name" after
// "--uns" in the input file) with "restart after N iterations" and end.
// Continued ("-load.path ./save/" in its arguments), it reads N from that
// file, prints "continued after N iterations" and counts on from N + 1.
// TERM ends it.
//
// In both solver forms a file "standin_end" in the run folder, holding
// "exit CODE" or "signal NUMBER", makes it fail as soon as it has checked
// its command line and folder: it writes "ending as asked" to standard
// output and "standin_solver: the run fails" to standard error, then ends
// with that exit code or by that signal.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string unescape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            out += *p;
            break;
        }
    }
    return out;
}

static void writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::exit(3);
        done += size_t(n);
    }
}

static void pause(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static bool isCount(const char* text)
{
    if (!*text)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

// The whole content of a file, empty when it cannot be read.
static std::string fileText(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What a solver that follows a file sees of it: whether it is there, which
// file it is, its size and when it last changed.
struct SFileState
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long changedSeconds = 0;
    long changedNanoseconds = 0;
};

static SFileState fileState(const char* path)
{
    SFileState state;
    struct stat info;
    if (stat(path, &info) != 0)
        return state;
    state.exists = true;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = info.st_size;
    state.changedSeconds = info.st_mtim.tv_sec;
    state.changedNanoseconds = info.st_mtim.tv_nsec;
    return state;
}

static bool sameState(const SFileState& a, const SFileState& b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.changedSeconds == b.changedSeconds && a.changedNanoseconds == b.changedNanoseconds;
}

// Fails as "standin_end" in the working folder asks; -1 without the file.
static int endAsAsked()
{
    std::ifstream file("standin_end");
    std::string how;
    int number = 0;
    if (!(file >> how >> number))
        return -1;
    writeAll(1, "ending as asked\n");
    writeAll(2, "standin_solver: the run fails\n");
    if (how == "signal") {
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
    return number;
}

// The highest N of the restart files "restart/N.load"; -1 without one.
static long lastRestartStep()
{
    long last = -1;
    if (DIR* folder = opendir("restart")) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".load") != 0)
                continue;
            const std::string number = name.substr(0, name.size() - 5);
            if (isCount(number.c_str()))
                last = std::max(last, std::atol(number.c_str()));
        }
        closedir(folder);
    }
    return last;
}

// Follows "nubra.ins" when it is new since the last look (the first look
// reads whatever is there): -1 to go on, else the exit code of a stop after
// "done" steps.
static int followNubraInstructions(SFileState& seen, bool& looked, long done)
{
    const SFileState now = fileState("nubra.ins");
    if (looked && sameState(now, seen))
        return -1;
    looked = true;
    seen = now;
    if (!now.exists)
        return -1;
    const std::string text = fileText("nubra.ins");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line != "stop") {
            writeAll(1, "instruction " + line + "\n");
            continue;
        }
        const std::string name = "restart/" + std::to_string(done) + ".load";
        std::FILE* restart = std::fopen(name.c_str(), "w");
        if (!restart)
            return 6;
        std::fprintf(restart, "step %ld\n", done);
        std::fclose(restart);
        writeAll(1, "stopped at step " + std::to_string(done) + "\n");
        return 0;
    }
    return -1;
}

static int nubraRun(int argc, char** argv)
{
    int i = 1;
    bool ok = argc >= 6 && std::strcmp(argv[i++], "-f") == 0 && std::strcmp(argv[i++], "input_file") == 0;
    if (ok && argc == 9)
        ok = std::strcmp(argv[i++], "-sim") == 0 && std::strcmp(argv[i++], "load") == 0 &&
             std::strcmp(argv[i++], "./restart/") == 0;
    else if (ok && argc != 6)
        ok = false;
    ok = ok && std::strcmp(argv[i++], "-parallel") == 0 && isCount(argv[i]) && isCount(argv[i + 1]);
    if (!ok || access("input_file", R_OK) != 0) {
        std::fprintf(stderr, "standin_solver: usage: -f input_file [-sim load ./restart/] -parallel B C\n");
        return 1;
    }
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 1;
    std::FILE* record = std::fopen("standin_run.txt", "w");
    if (!record)
        return 1;
    std::fprintf(record, "%s\n", folder);
    for (int a = 1; a < argc; ++a)
        std::fprintf(record, "%s\n", argv[a]);
    std::fclose(record);
    const int asked = endAsAsked();
    if (asked >= 0)
        return asked;
    const bool continued = argc == 9;
    long base = 0;
    if (continued) {
        base = lastRestartStep();
        if (base < 0) {
            std::fprintf(stderr, "standin_solver: no restart file in ./restart/ to continue from\n");
            return 7;
        }
        writeAll(1, "continued from step " + std::to_string(base) + "\n");
    }
    const bool poll = std::getenv("STANDIN_NUBRA_POLL") != nullptr;
    SFileState seen;
    bool looked = false;
    for (long step = 1; step <= 3; ++step) {
        const int code = followNubraInstructions(seen, looked, base + step - 1);
        if (code >= 0)
            return code;
        writeAll(1, "step " + std::to_string(step) + " of 3\n");
    }
    if (!poll)
        return 0;
    for (long step = base + 4;; ++step) {
        pause(100);
        const int code = followNubraInstructions(seen, looked, step - 1);
        if (code >= 0)
            return code;
    }
}

static bool isFolder(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static bool isFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

static std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first block's name: the first "-name" option after a "--uns" head.
static std::string firstBlockName()
{
    std::ifstream input("inputfile");
    std::string line;
    bool inBlock = false;
    while (std::getline(input, line)) {
        line = trimmed(line);
        if (line.rfind("--", 0) == 0)
            inBlock = line == "--uns";
        else if (inBlock && line.rfind("-name ", 0) == 0)
            return trimmed(line.substr(6));
    }
    return "block";
}

// Whether an instruction file holds a "stop" line.
static bool stopAsked()
{
    for (const char* name : {"selka.ins", "dravo.ins"}) {
        std::ifstream file(name);
        std::string line;
        while (std::getline(file, line)) {
            if (trimmed(line) == "stop")
                return true;
        }
    }
    return false;
}

// The iterations a restart file records ("restart after N iterations"); -1
// without a readable one.
static long restartIterations(const std::string& path)
{
    std::ifstream file(path);
    std::string word1, word2;
    long count = -1;
    if (!(file >> word1 >> word2 >> count) || word1 != "restart" || word2 != "after")
        return -1;
    return count;
}

static int runAsSolver(int argc, char** argv)
{
    writeAll(1, "solver pid " + std::to_string(getpid()) + "\n");
    for (int i = 1; i < argc; ++i)
        writeAll(1, "arg " + std::to_string(i) + "=" + argv[i] + "\n");
    char cwd[4096];
    writeAll(1, std::string("cwd=") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n");
    if (!isFile("inputfile") || !isFolder("save") || !isFolder("plot") || !isFolder("log")) {
        writeAll(2, "standin_solver: the run folder lacks inputfile, save, plot or log\n");
        return 4;
    }
    const int asked = endAsAsked();
    if (asked >= 0)
        return asked;
    const long processes = std::atol(argv[1]);
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) != "machinefile")
            continue;
        std::ifstream machines("machinefile");
        if (!machines) {
            writeAll(2, "standin_solver: no machinefile\n");
            return 5;
        }
        long slots = 0;
        std::string line;
        while (std::getline(machines, line)) {
            const size_t at = line.find(" slots=");
            if (at != std::string::npos)
                slots += std::atol(line.c_str() + at + 7);
        }
        writeAll(1, "slots=" + std::to_string(slots) + "\n");
        if (slots != processes) {
            writeAll(2, "standin_solver: the machinefile's slots do not add up to the process count\n");
            return 5;
        }
    }
    const std::string restartPath = "save/" + firstBlockName() + ".rst";
    long first = 1;
    for (int i = 2; i < argc; ++i) {
        if (!std::strstr(argv[i], "-load.path ./save/"))
            continue;
        const long done = restartIterations(restartPath);
        if (done < 0) {
            writeAll(2, "standin_solver: no restart file " + restartPath + " to continue from\n");
            return 7;
        }
        writeAll(1, "continued after " + std::to_string(done) + " iterations\n");
        first = done + 1;
    }
    for (long n = first;; ++n) {
        if (stopAsked()) {
            std::ofstream restart(restartPath);
            restart << "restart after " << n - 1 << " iterations\n";
            restart.close();
            writeAll(1, "stopped\n");
            return restart ? 0 : 6;
        }
        std::ofstream convergence("log/convergence", std::ios::app);
        convergence << n << " " << 1.0 / double(n) << "\n";
        convergence.close();
        writeAll(1, "iteration " + std::to_string(n) + "\n");
        pause(50);
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "-f") == 0)
        return nubraRun(argc, argv);
    if (argc > 1 && argv[1][0] >= '0' && argv[1][0] <= '9')
        return runAsSolver(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string op = argv[i];
        const bool hasValue = i + 1 < argc;
        if (op == "out" && hasValue)
            writeAll(1, unescape(argv[++i]));
        else if (op == "err" && hasValue)
            writeAll(2, unescape(argv[++i]));
        else if (op == "sleep" && hasValue)
            pause(std::atol(argv[++i]));
        else if (op == "exit" && hasValue)
            return std::atoi(argv[++i]);
        else if (op == "forever") {
            for (long n = 1;; ++n) {
                writeAll(1, "iteration " + std::to_string(n) + "\n");
                pause(50);
            }
        } else {
            std::fprintf(stderr, "standin_solver: bad argument '%s'\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
