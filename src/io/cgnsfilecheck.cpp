// CCgnsFileCheck: HDF5 signatures and ADF headers read by hand.
#include "io/cgnsfilecheck.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// HDF5's signature opens the superblock, found at 0 or, behind a user block,
// at 512, 1024, 2048, ... bytes.
const char kHdf5Signature[8] = {'\x89', 'H', 'D', 'F', '\r', '\n', '\x1a', '\n'};

// The ADF file header: a "what" string, tags AdF0 to AdF5 around the
// creation and modification dates, the number format, the sizes of the
// writer's C types and four disk pointers (root node, end of file, free-chunk
// table, spare), each 8 hex digits of block and 4 of offset in the block.
// A reader opening a file only follows the pointer to the root node.
constexpr int kAdfHeaderSize = 186;
constexpr int kAdfPointersAt = 134;
constexpr int kAdfBlockSize = 4096;
// A node header runs from "NoDe" to "TaiL".
constexpr int kAdfNodeHeaderSize = 246;

// A file opened for positioned reads (without blocking on a pipe), closed
// with the reader.
class CReader
{
public:
    explicit CReader(const QByteArray& path) : m_fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~CReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CReader(const CReader&) = delete;
    CReader& operator=(const CReader&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Exactly 'size' bytes at 'offset', or false.
    bool read(long long offset, char* to, int size) const
    {
        int done = 0;
        while (done < size) {
            const ssize_t got = ::pread(m_fd, to + done, size_t(size - done), off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += int(got);
        }
        return true;
    }

private:
    int m_fd;
};

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool allHex(const char* text, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!isHex(text[i]))
            return false;
    }
    return true;
}

long long hexValue(const char* text, int count)
{
    long long value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + digit;
    }
    return value;
}

// The byte position of the header's disk pointer number 'index'; -1 when its
// offset lies outside a block.
long long adfPointer(const char* header, int index)
{
    const char* p = header + kAdfPointersAt + 12 * index;
    const long long block = hexValue(p, 8);
    const long long offset = hexValue(p + 8, 4);
    return offset < kAdfBlockSize ? block * kAdfBlockSize + offset : -1;
}

bool tagAt(const char* bytes, int at, const char* tag)
{
    return std::memcmp(bytes + at, tag, 4) == 0;
}

// Whether a structure of 'size' bytes at 'at' lies in the file and carries
// its opening and closing tags.
bool taggedBlock(const CReader& file, long long fileSize, long long at, int size, const char* open,
                 const char* close)
{
    if (at < kAdfHeaderSize || at + size > fileSize)
        return false;
    QByteArray bytes(size, '\0');
    return file.read(at, bytes.data(), size) && tagAt(bytes.constData(), 0, open)
           && tagAt(bytes.constData(), size - 4, close);
}

// Whether the header opens with an ADF "what" string; "@(#)" is written with
// or without its high bits set.
bool adfAnnounced(const char* h, long long held)
{
    static const char what[] = "@(#)ADF Database Version ";
    if (held < static_cast<long long>(sizeof(what) - 1))
        return false;
    bool announced = std::memcmp(h + 4, what + 4, sizeof(what) - 5) == 0;
    for (int i = 0; i < 4; ++i)
        announced = announced && (h[i] & 0x7f) == what[i];
    return announced;
}

QString adfHeaderFault(const CReader& file, long long fileSize)
{
    char h[kAdfHeaderSize];
    if (fileSize < kAdfHeaderSize || !file.read(0, h, kAdfHeaderSize))
        return QStringLiteral("it is shorter than an ADF header");
    const bool tagged = tagAt(h, 32, "AdF0") && tagAt(h, 64, "AdF1") && tagAt(h, 96, "AdF2") && tagAt(h, 102, "AdF3")
                        && tagAt(h, 130, "AdF4") && tagAt(h, 182, "AdF5");
    if (!tagged) {
        // The library itself reads past a damaged "what" string, so only the
        // tags decide.
        return adfAnnounced(h, kAdfHeaderSize) ? QStringLiteral("its ADF header is damaged (a tag is missing)")
                         : QStringLiteral("it starts with neither an HDF5 signature nor an ADF header");
    }
    if (h[100] == 0 || !std::strchr("BLCN", h[100]))
        return QStringLiteral("its ADF header names an unknown number format");
    if (!allHex(h + 106, 24) || !allHex(h + kAdfPointersAt, 48))
        return QStringLiteral("its ADF header is damaged (a size or pointer is not hexadecimal)");
    if (!taggedBlock(file, fileSize, adfPointer(h, 0), kAdfNodeHeaderSize, "NoDe", "TaiL"))
        return QStringLiteral("its ADF root node is damaged or lies outside the file");
    return QString();
}

bool hasHdf5Signature(const CReader& file, long long fileSize)
{
    char bytes[sizeof(kHdf5Signature)];
    for (long long at = 0; at + static_cast<long long>(sizeof(bytes)) <= fileSize; at = at == 0 ? 512 : at * 2) {
        if (file.read(at, bytes, int(sizeof(bytes))) && std::memcmp(bytes, kHdf5Signature, sizeof(bytes)) == 0)
            return true;
    }
    return false;
}

} // namespace

bool CCgnsFileCheck::announcesCgns(const QString& path, QString* damage)
{
    if (damage)
        damage->clear();
    const CReader file(path.toUtf8());
    struct stat status = {};
    if (!file.isOpen() || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (hasHdf5Signature(file, status.st_size))
        return true;
    char head[kAdfHeaderSize];
    const long long held = std::min<long long>(status.st_size, kAdfHeaderSize);
    if (!file.read(0, head, int(held)) || !adfAnnounced(head, held))
        return false;
    if (damage)
        *damage = adfHeaderFault(file, status.st_size);
    return true;
}

CCgnsFileCheck::Storage_e CCgnsFileCheck::inspect(const QString& path, QString* reason)
{
    QString why;
    Storage_e storage = STORAGE_NONE;
    const CReader file(path.toUtf8());
    struct stat status = {};
    if (!file.isOpen() || ::fstat(file.fd(), &status) != 0) {
        why = QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    } else if (S_ISDIR(status.st_mode)) {
        why = QStringLiteral("it is a folder");
    } else if (!S_ISREG(status.st_mode)) {
        why = QStringLiteral("it is not a regular file");
    } else if (hasHdf5Signature(file, status.st_size)) {
        storage = STORAGE_HDF5;
    } else {
        why = adfHeaderFault(file, status.st_size);
        if (why.isEmpty())
            storage = STORAGE_ADF;
    }
    if (reason)
        *reason = storage == STORAGE_NONE ? QStringLiteral("not a CGNS file: ") + why : QString();
    return storage;
}
