// CConstantArray: one memory file per value, filled once, mapped read only
// block by block into a reserved address range.
#include "core/constantarray.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t roundedToPages(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// The memory file of each value pattern handed out so far, kept open for the
// process's life (a few of them, 2 MB each, shared by every array).
class CConstantBlocks
{
public:
    static CConstantBlocks& instance()
    {
        static CConstantBlocks blocks;
        return blocks;
    }

    // The file holding the value repeated over a whole block; -1 when the
    // system makes none.
    int fileOf(const void* value, size_t valueBytes)
    {
        const std::string key(static_cast<const char*>(value), valueBytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.find(key);
        if (found != m_files.end())
            return found->second;
        const int file = memfd_create("orvel-constant", MFD_CLOEXEC);
        if (file < 0)
            return -1;
        void* block = MAP_FAILED;
        if (ftruncate(file, off_t(CConstantArray::kBlockBytes)) == 0)
            block = mmap(nullptr, CConstantArray::kBlockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (block == MAP_FAILED) {
            close(file);
            return -1;
        }
        auto* bytes = static_cast<unsigned char*>(block);
        for (size_t at = 0; at + valueBytes <= CConstantArray::kBlockBytes; at += valueBytes)
            std::memcpy(bytes + at, value, valueBytes);
        munmap(block, CConstantArray::kBlockBytes);
        m_files.emplace(key, file);
        return file;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_files;
};

} // namespace

const void* CConstantArray::mapBytes(const void* value, size_t valueBytes, size_t bytes)
{
    // The block must hold whole values, so that every block starts with one.
    if (valueBytes == 0 || kBlockBytes % valueBytes != 0)
        return nullptr;
    const size_t total = roundedToPages(bytes);
    void* range = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED)
        return nullptr;
    const int file = CConstantBlocks::instance().fileOf(value, valueBytes);
    if (file < 0) {
        munmap(range, total);
        return nullptr;
    }
    auto* start = static_cast<unsigned char*>(range);
    for (size_t at = 0; at < total; at += kBlockBytes) {
        const size_t length = total - at < kBlockBytes ? total - at : kBlockBytes;
        if (mmap(start + at, length, PROT_READ, MAP_SHARED | MAP_FIXED, file, 0) == MAP_FAILED) {
            munmap(range, total);
            return nullptr;
        }
    }
    return range;
}

void CConstantArray::releaseBytes(const void* values, size_t bytes)
{
    munmap(const_cast<void*>(values), roundedToPages(bytes));
}
