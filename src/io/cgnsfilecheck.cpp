// CCgnsFileCheck: HDF5 signatures and ADF headers read by hand.
#include "io/cgnsfilecheck.h"

#include "core/filerefusal.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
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

// How many of the bytes of an ADF "what" string the header's first bytes
// keep; "@(#)" is written with or without its high bits set.
int adfWhatBytes(const char* h, long long held)
{
    static const char what[] = "@(#)ADF Database Version ";
    const int length = int(sizeof(what) - 1);
    if (held < length)
        return 0;
    int kept = 0;
    for (int i = 0; i < length; ++i)
        kept += (i < 4 ? (h[i] & 0x7f) : h[i]) == what[i] ? 1 : 0;
    return kept;
}

// The tags AdF0 to AdF5 at their places in a header of 'held' bytes.
int adfTags(const char* h, long long held)
{
    static const int at[6] = {32, 64, 96, 102, 130, 182};
    static const char* const tags[6] = {"AdF0", "AdF1", "AdF2", "AdF3", "AdF4", "AdF5"};
    int found = 0;
    for (int n = 0; n < 6; ++n)
        found += at[n] + 4 <= held && tagAt(h, at[n], tags[n]) ? 1 : 0;
    return found;
}

// Whether the first bytes are an ADF header's, also a damaged one: its
// "what" string opening "@(#)ADF", most of its "what" string or of its tags
// kept in place, or its first and last tag in order a few bytes off their
// places (bytes put in or taken out). No Plot3D or text file comes near any.
bool adfHeaderAnnounced(const char* h, long long held)
{
    if (adfWhatBytes(h, held) >= 18)
        return true;
    bool prefix = held >= 7 && std::memcmp(h + 4, "ADF", 3) == 0;
    for (int i = 0; i < 4 && prefix; ++i)
        prefix = (h[i] & 0x7f) == "@(#)"[i];
    if (prefix || adfTags(h, held) >= 3)
        return true;
    const QByteArray bytes = QByteArray::fromRawData(h, int(held));
    const int opening = bytes.indexOf("AdF0");
    return opening >= 0 && opening < 96 && bytes.indexOf("AdF5", opening) > opening;
}

// Whether the first eight bytes are HDF5's signature with at most two of
// them changed.
bool hdf5DamagedSignature(const char* h, long long held)
{
    if (held < static_cast<long long>(sizeof(kHdf5Signature)))
        return false;
    int kept = 0;
    for (size_t i = 0; i < sizeof(kHdf5Signature); ++i)
        kept += h[i] == kHdf5Signature[i] ? 1 : 0;
    return kept >= int(sizeof(kHdf5Signature)) - 2;
}

// "the file is cut short: it holds 400000 bytes where its ADF header
// describes a file of 1039486 bytes".
QString cutShort(long long holds, long long needs, const char* describer)
{
    return QStringLiteral("the file is cut short: it holds %1 bytes where its %2 describes a file of %3 bytes")
        .arg(holds)
        .arg(QString::fromLatin1(describer))
        .arg(needs);
}

QString adfHeaderFault(const CReader& file, long long fileSize)
{
    char h[kAdfHeaderSize];
    if (fileSize < kAdfHeaderSize || !file.read(0, h, kAdfHeaderSize))
        return QStringLiteral("it is shorter than an ADF header");
    const bool tagged = adfTags(h, kAdfHeaderSize) == 6;
    if (!tagged) {
        // The library itself reads past a damaged "what" string, so only the
        // tags decide.
        return adfHeaderAnnounced(h, kAdfHeaderSize)
                   ? QStringLiteral("its ADF header is damaged (a tag is missing)")
                   : QStringLiteral("it starts with neither an HDF5 signature nor an ADF header");
    }
    if (h[100] == 0 || !std::strchr("BLCN", h[100]))
        return QStringLiteral("its ADF header names an unknown number format");
    if (!allHex(h + 106, 24) || !allHex(h + kAdfPointersAt, 48))
        return QStringLiteral("its ADF header is damaged (a size or pointer is not hexadecimal)");
    // The second pointer is the file's last byte in use: a file that ends
    // before it was cut short (the library would read on until a read
    // fails, deep in the node tree).
    const long long last = adfPointer(h, 1);
    if (last >= 0 && last >= fileSize)
        return cutShort(fileSize, last + 1, "ADF header");
    if (!taggedBlock(file, fileSize, adfPointer(h, 0), kAdfNodeHeaderSize, "NoDe", "TaiL"))
        return QStringLiteral("its ADF root node is damaged or lies outside the file");
    return QString();
}

// Where HDF5's signature opens the superblock; -1 when it is nowhere.
long long hdf5SignatureAt(const CReader& file, long long fileSize)
{
    char bytes[sizeof(kHdf5Signature)];
    for (long long at = 0; at + static_cast<long long>(sizeof(bytes)) <= fileSize; at = at == 0 ? 512 : at * 2) {
        if (file.read(at, bytes, int(sizeof(bytes))) && std::memcmp(bytes, kHdf5Signature, sizeof(bytes)) == 0)
            return at;
    }
    return -1;
}

// A little-endian address of 'size' bytes; -1 for HDF5's undefined address.
long long hdf5Address(const unsigned char* bytes, int size)
{
    unsigned long long value = 0;
    bool undefined = true;
    for (int n = size - 1; n >= 0; --n) {
        value = (value << 8) | bytes[n];
        undefined = undefined && bytes[n] == 0xff;
    }
    return undefined || value > (unsigned long long)std::numeric_limits<long long>::max() ? -1 : (long long)value;
}

// What the superblock at 'at' says against the file: that it is cut short,
// when the end of file it records lies beyond the file's bytes (HDF5 then
// refuses to open it). Empty when the file is as long as it says, or when the
// superblock is of a kind not read here.
QString hdf5Fault(const CReader& file, long long fileSize, long long at)
{
    unsigned char s[64] = {0};
    if (at + 64 > fileSize ? !file.read(at, reinterpret_cast<char*>(s), int(fileSize - at))
                           : !file.read(at, reinterpret_cast<char*>(s), 64))
        return QString();
    // Versions 0 and 1 give the sizes of offsets at 13, then after the
    // B-tree constants the base address, the free-space address and the end
    // of file; versions 2 and 3 give the size at 9, then the base address,
    // the extension's address and the end of file.
    const int version = s[8];
    const int offsets = version >= 2 ? s[9] : s[13];
    const int addresses = version == 0 ? 24 : version == 1 ? 28 : 12;
    if (version > 3 || (offsets != 4 && offsets != 8) || addresses + 3 * offsets > 64
        || at + addresses + 3 * offsets > fileSize)
        return QString();
    const long long base = hdf5Address(s + addresses, offsets);
    const long long end = hdf5Address(s + addresses + 2 * offsets, offsets);
    if (base < 0 || end < 0)
        return QString();
    // The end is recorded from the base address; a superblock found
    // elsewhere than its base moves it as HDF5 does.
    const long long needs = end - (base - at);
    return needs > fileSize ? cutShort(fileSize, needs, "HDF5 superblock") : QString();
}

bool hasCgnsSuffix(const QString& path)
{
    for (const char* suffix : {".cgns", ".adf", ".hdf"})
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// What the file's first bytes and its name say.
struct SHead
{
    CCgnsFileCheck::Storage_e storage = CCgnsFileCheck::STORAGE_NONE;
    // The file announces CGNS (its bytes or its name).
    bool announced = false;
    // Why it is not handed to the library; empty for a sound header.
    QString fault;
};

SHead examine(const QString& path)
{
    SHead head;
    const CReader file(path.toUtf8());
    struct stat status = {};
    if (!file.isOpen() || ::fstat(file.fd(), &status) != 0) {
        head.fault = QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return head;
    }
    if (S_ISDIR(status.st_mode)) {
        head.fault = QStringLiteral("it is a folder");
        return head;
    }
    if (!S_ISREG(status.st_mode)) {
        head.fault = QStringLiteral("it is not a regular file");
        return head;
    }
    head.announced = hasCgnsSuffix(path);
    if (status.st_size == 0) {
        head.fault = CFileRefusal::empty();
        return head;
    }
    const long long signature = hdf5SignatureAt(file, status.st_size);
    if (signature >= 0) {
        head.announced = true;
        head.fault = hdf5Fault(file, status.st_size, signature);
        if (head.fault.isEmpty())
            head.storage = CCgnsFileCheck::STORAGE_HDF5;
        return head;
    }
    // A header with bytes put in keeps its tags a little further on.
    char first[kAdfHeaderSize + 64];
    const long long held = std::min<long long>(status.st_size, sizeof first);
    const bool read = file.read(0, first, int(held));
    if (read && hdf5DamagedSignature(first, held)) {
        head.announced = true;
        head.fault = QStringLiteral("its HDF5 signature is damaged");
        return head;
    }
    head.announced = head.announced || (read && adfHeaderAnnounced(first, held));
    head.fault = adfHeaderFault(file, status.st_size);
    if (head.fault.isEmpty())
        head.storage = CCgnsFileCheck::STORAGE_ADF;
    return head;
}

} // namespace

bool CCgnsFileCheck::announcesCgns(const QString& path, QString* damage)
{
    const SHead head = examine(path);
    if (damage)
        *damage = head.announced ? head.fault : QString();
    return head.announced;
}

CCgnsFileCheck::Storage_e CCgnsFileCheck::inspect(const QString& path, QString* reason, bool* announced)
{
    const SHead head = examine(path);
    if (announced)
        *announced = head.announced;
    if (reason) {
        if (head.storage != STORAGE_NONE)
            reason->clear();
        else
            *reason = head.announced ? head.fault : QStringLiteral("not a CGNS file: ") + head.fault;
    }
    return head.storage;
}
