// CAdfTreeCheck: the ADF node headers and tables of children read with the
// system's calls (the check's block cache serves them where it is linked in).
#include "cgnscheck/adftreecheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The ADF file header holds the root node's disk pointer at this place; a
// disk pointer is 8 hexadecimal digits of block and 4 of offset in a block.
constexpr int kHeaderBytes = 186;
constexpr int kRootPointerAt = 134;
constexpr long long kBlockBytes = 4096;
// A node header: "NoDe", name, label, the count of children, the entries of
// its table of children, the table's disk pointer, ... "TaiL".
constexpr int kNodeBytes = 246;
constexpr int kNameBytes = 32;
constexpr int kCountAt = 4 + 2 * kNameBytes;
constexpr int kEntriesAt = kCountAt + 8;
constexpr int kTableAt = kEntriesAt + 8;
// A table of children: "SNTb", a disk pointer, entries of a name and a disk
// pointer, "snTE".
constexpr int kTableHead = 16;
constexpr int kEntryBytes = kNameBytes + 12;
const char kUnused[] = "unused entry in sub-node-table";

class CFile
{
public:
    explicit CFile(const char* path) : m_fd(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~CFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Exactly 'size' bytes at 'offset', or false.
    bool read(long long offset, char* to, size_t size) const
    {
        if (::lseek(m_fd, off_t(offset), SEEK_SET) != off_t(offset))
            return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(m_fd, to + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += size_t(got);
        }
        return true;
    }

private:
    int m_fd;
};

bool hexValue(const char* text, int count, long long& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    return true;
}

// The byte a disk pointer names; -1 for one that is no pointer into the file
// (ADF's pointer of an unused entry among them).
long long position(const char* pointer, long long fileSize)
{
    long long block = 0;
    long long offset = 0;
    if (!hexValue(pointer, 8, block) || !hexValue(pointer + 8, 4, offset) || offset >= kBlockBytes
        || block > fileSize / kBlockBytes)
        return -1;
    const long long at = block * kBlockBytes + offset;
    return at >= kHeaderBytes && at < fileSize ? at : -1;
}

std::string trimmed(const char* text, int count)
{
    std::string name(text, size_t(count));
    const size_t end = name.find_last_not_of(' ');
    name.erase(end == std::string::npos ? 0 : end + 1);
    return name;
}

std::string childPath(const std::string& parent, const std::string& name)
{
    return (parent == "/" ? std::string() : parent) + "/" + name;
}

bool isNode(const CFile& file, long long fileSize, long long at, char* header)
{
    return at >= 0 && at + kNodeBytes <= fileSize && file.read(at, header, kNodeBytes)
           && std::memcmp(header, "NoDe", 4) == 0 && std::memcmp(header + kNodeBytes - 4, "TaiL", 4) == 0;
}

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string children(long long count)
{
    return std::to_string(count) + (count == 1 ? " child" : " children");
}

} // namespace

std::string CAdfTreeCheck::fault(const char* path, long long fileSize)
{
    const CFile file(path);
    char header[kHeaderBytes];
    if (!file.isOpen() || fileSize < kHeaderBytes || !file.read(0, header, kHeaderBytes))
        return std::string();
    // Each node once: a damaged pointer may lead back up the tree.
    std::set<long long> seen;
    std::vector<std::pair<long long, std::string>> pending{{position(header + kRootPointerAt, fileSize), "/"}};
    while (!pending.empty()) {
        const std::pair<long long, std::string> next = pending.back();
        pending.pop_back();
        const std::string& node = next.second;
        char bytes[kNodeBytes];
        if (!seen.insert(next.first).second || !isNode(file, fileSize, next.first, bytes))
            continue;
        long long count = 0;
        long long entries = 0;
        if (!hexValue(bytes + kCountAt, 8, count) || !hexValue(bytes + kEntriesAt, 8, entries))
            return "the node " + quoted(node) + " gives its count of children in no hexadecimal digits";
        if (count > entries)
            return "the node " + quoted(node) + " counts " + children(count)
                   + ", but its table of children has room for " + std::to_string(entries);
        if (entries == 0)
            continue;
        const long long table = position(bytes + kTableAt, fileSize);
        const long long tableBytes = kTableHead + entries * kEntryBytes + 4;
        char tags[kTableHead];
        char end[4];
        if (table < 0 || entries > fileSize / kEntryBytes || table + tableBytes > fileSize
            || !file.read(table, tags, kTableHead) || std::memcmp(tags, "SNTb", 4) != 0
            || !file.read(table + tableBytes - 4, end, 4) || std::memcmp(end, "snTE", 4) != 0)
            return "the table of children of the node " + quoted(node) + " is damaged or lies outside the file";
        std::vector<char> list(size_t(entries * kEntryBytes));
        if (!file.read(table + kTableHead, list.data(), list.size()))
            return "the table of children of the node " + quoted(node) + " is damaged or lies outside the file";
        for (long long n = 0; n < entries; ++n) {
            const char* entry = list.data() + n * kEntryBytes;
            const std::string name = trimmed(entry, kNameBytes);
            const bool unused = name == kUnused;
            if (n < count && unused)
                return "the node " + quoted(node) + " counts " + children(count)
                       + ", but its table of children lists " + std::to_string(n);
            if (n < count) {
                pending.emplace_back(position(entry + kNameBytes, fileSize), childPath(node, name));
                continue;
            }
            // An entry beyond the count that still leads to a node is a
            // child the count leaves out.
            char child[kNodeBytes];
            if (!unused && isNode(file, fileSize, position(entry + kNameBytes, fileSize), child))
                return "the node " + quoted(node) + " counts " + children(count)
                       + ", but its table of children lists more (" + quoted(childPath(node, name)) + ")";
        }
    }
    return std::string();
}
