// CReadCache: the blocks of the files the check's libraries read, and the
// wrapped system calls that serve them.
#include "cgnscheck/readcache.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef ORVEL_CHECK_WRAPS_FILE_READS
extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_close(int fd);
ssize_t __real_read(int fd, void* data, size_t bytes);
off_t __real_lseek(int fd, off_t offset, int whence);
}
#endif

namespace {

off_t systemSeek(int fd, off_t offset, int whence)
{
#ifdef ORVEL_CHECK_WRAPS_FILE_READS
    return __real_lseek(fd, offset, whence);
#else
    return ::lseek(fd, offset, whence);
#endif
}

// The most descriptors served: a file the libraries open beyond them is read
// from the system.
constexpr int kMostDescriptors = 1024;
constexpr size_t kMostBlocks = CReadCache::kMostBytes / CReadCache::kBlockBytes;

// A block of a file as read; no data when it is not read yet, or when it was
// found short (the end of the file, which is read from the system, so that a
// file written meanwhile reads on to its new end).
struct SBlock
{
    char* data;
    bool atEnd;
};

// A file served: its offset, and its blocks' places for the blocks it had
// when it was opened (one beyond them for its end); the blocks of a file
// grown since are read from the system.
struct SFile
{
    bool served;
    off_t offset;
    SBlock* blocks;
    size_t count;
};

// Nothing here takes memory from the heap: the table and the blocks' places
// are the check's own, so that what the library's heap holds, and where an
// overrun of it lands, is as without the blocks.
SFile g_files[kMostDescriptors];

// The blocks' memory: mapped a chunk of blocks at a time, never unmapped (a
// block a closed file leaves is taken again), at most kMostBytes in all.
constexpr size_t kChunkBlocks = 16;
size_t g_mapped = 0;
char* g_chunk = nullptr;
size_t g_chunkUsed = kChunkBlocks;
char* g_free[kMostBlocks];
size_t g_freeCount = 0;

char* takeBlock()
{
    if (g_freeCount > 0)
        return g_free[--g_freeCount];
    if (g_chunkUsed == kChunkBlocks) {
        const size_t bytes = kChunkBlocks * CReadCache::kBlockBytes;
        if (g_mapped + bytes > CReadCache::kMostBytes)
            return nullptr;
        void* mapped =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        g_mapped += bytes;
        g_chunk = static_cast<char*>(mapped);
        g_chunkUsed = 0;
    }
    return g_chunk + CReadCache::kBlockBytes * g_chunkUsed++;
}

SFile* served(int fd)
{
    return fd >= 0 && fd < kMostDescriptors && g_files[fd].served ? &g_files[fd] : nullptr;
}

// Reads as much of the range as the file holds, as read does: short only at
// the end of the file. -1 with errno on an error before any byte.
ssize_t readAt(int fd, char* data, size_t bytes, off_t offset)
{
    size_t done = 0;
    while (done < bytes) {
        const ssize_t got = ::pread(fd, data + done, bytes - done, offset + off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return done > 0 ? ssize_t(done) : -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

// The bytes of the file's block at 'index', read when they are not kept yet;
// null when the block has no place, is the file's last, short one, the
// memory for blocks is spent or the read failed.
const char* blockOf(int fd, SFile& file, off_t index)
{
    if (index < 0 || size_t(index) >= file.count)
        return nullptr;
    SBlock& block = file.blocks[index];
    if (block.data || block.atEnd)
        return block.data;
    const int error = errno;
    char* data = takeBlock();
    if (!data) {
        errno = error;
        return nullptr;
    }
    const ssize_t got = readAt(fd, data, CReadCache::kBlockBytes, index * off_t(CReadCache::kBlockBytes));
    errno = error;
    if (got != ssize_t(CReadCache::kBlockBytes)) {
        g_free[g_freeCount++] = data;
        block.atEnd = got >= 0;
        return nullptr;
    }
    block.data = data;
    return data;
}

} // namespace

void CReadCache::opened(int fd, int flags)
{
    const int error = errno;
    closed(fd);
    struct stat status = {};
    if (fd >= 0 && fd < kMostDescriptors && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_PATH)
        && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const size_t count = size_t(status.st_size) / kBlockBytes + 1;
        void* places = ::mmap(nullptr, count * sizeof(SBlock), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                              -1, 0);
        if (places != MAP_FAILED)
            g_files[fd] = SFile{true, 0, static_cast<SBlock*>(places), count};
    }
    errno = error;
}

void CReadCache::closed(int fd)
{
    SFile* file = served(fd);
    if (!file)
        return;
    const int error = errno;
    for (size_t n = 0; n < file->count; ++n)
        if (file->blocks[n].data)
            g_free[g_freeCount++] = file->blocks[n].data;
    ::munmap(file->blocks, file->count * sizeof(SBlock));
    *file = SFile{false, 0, nullptr, 0};
    errno = error;
}

bool CReadCache::read(int fd, void* data, size_t bytes, ssize_t& result)
{
    SFile* file = served(fd);
    if (!file)
        return false;
    char* out = static_cast<char*>(data);
    if (bytes >= kBlockBytes) {
        // A large read (an array's values) goes to the file at once.
        result = readAt(fd, out, bytes, file->offset);
        if (result > 0)
            file->offset += off_t(result);
        return true;
    }
    size_t done = 0;
    while (done < bytes) {
        const off_t index = file->offset / off_t(kBlockBytes);
        const char* block = blockOf(fd, *file, index);
        if (!block) {
            // The rest from the system: what it gives (or its error, when
            // nothing was read yet) is the read's.
            const ssize_t got = readAt(fd, out + done, bytes - done, file->offset);
            if (got < 0 && done == 0) {
                result = -1;
                return true;
            }
            if (got > 0) {
                done += size_t(got);
                file->offset += off_t(got);
            }
            break;
        }
        const size_t at = size_t(file->offset - index * off_t(kBlockBytes));
        const size_t count = std::min(bytes - done, kBlockBytes - at);
        std::memcpy(out + done, block + at, count);
        done += count;
        file->offset += off_t(count);
    }
    result = ssize_t(done);
    return true;
}

bool CReadCache::seek(int fd, off_t offset, int whence, off_t& result)
{
    SFile* file = served(fd);
    if (!file)
        return false;
    if (whence != SEEK_SET && whence != SEEK_CUR) {
        // From the end (or to data and holes): the system knows the file.
        result = systemSeek(fd, offset, whence);
        if (result >= 0)
            file->offset = result;
        return true;
    }
    const off_t from = whence == SEEK_SET ? 0 : file->offset;
    if ((offset < 0 && from + offset < 0) || (offset > 0 && from > std::numeric_limits<off_t>::max() - offset)) {
        errno = offset < 0 ? EINVAL : EOVERFLOW;
        result = -1;
        return true;
    }
    file->offset = from + offset;
    result = file->offset;
    return true;
}

#ifdef ORVEL_CHECK_WRAPS_FILE_READS
extern "C" {

int __wrap_open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    const int fd = __real_open(path, flags, mode);
    if (fd >= 0)
        CReadCache::opened(fd, flags);
    return fd;
}

int __wrap_close(int fd)
{
    CReadCache::closed(fd);
    return __real_close(fd);
}

ssize_t __wrap_read(int fd, void* data, size_t bytes)
{
    ssize_t result = 0;
    return CReadCache::read(fd, data, bytes, result) ? result : __real_read(fd, data, bytes);
}

off_t __wrap_lseek(int fd, off_t offset, int whence)
{
    off_t result = 0;
    return CReadCache::seek(fd, offset, whence, result) ? result : __real_lseek(fd, offset, whence);
}
}
#endif
