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
// folder in "standin_run.txt" there (one argument a line after the folder),
// prints "step N of 3" lines and ends with 0; anything else ends with 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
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
    for (int step = 1; step <= 3; ++step)
        writeAll(1, "step " + std::to_string(step) + " of 3\n");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "-f") == 0)
        return nubraRun(argc, argv);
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
