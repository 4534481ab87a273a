// A stand-in for a solver executable, started for real by the process tests.
// It works through its arguments as a small script:
//   out TEXT    write TEXT to standard output in one write
//   err TEXT    write TEXT to standard error in one write
//   sleep MS    pause for MS milliseconds
//   exit CODE   end at once with that exit code
//   forever     write "iteration N" lines every 50 ms until killed
// TEXT understands the escapes \n, \r, \t and \\.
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

int main(int argc, char** argv)
{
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
