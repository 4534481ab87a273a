// CWriteOver: a file written over from its whole copy, emptied first.
#include "core/writeover.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<CWriteOver::Progress> g_progress{nullptr};

// Pieces of a write over a larger file.
constexpr qint64 kPieceBytes = qint64(1) << 20;

bool cannotReserve(int error)
{
    return error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

int readAll(int fd, char* data, qint64 size, qint64 offset)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t got = ::pread(fd, data + done, size_t(size - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        done += got;
    }
    return 0;
}

int writeAll(int fd, const char* data, qint64 size, qint64 offset)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::pwrite(fd, data + done, size_t(size - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        done += put;
    }
    return 0;
}

} // namespace

int CWriteOver::reserve(int fd, qint64 size)
{
    if (size <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return 0;
    return cannotReserve(errno) ? 0 : errno;
}

int CWriteOver::empty(int fd, qint64 size)
{
    int error = reserve(fd, size);
    if (error == 0 && ::ftruncate(fd, 0) != 0)
        error = errno;
    // Emptying gave back what lay past the end too.
    return error == 0 ? reserve(fd, size) : error;
}

int CWriteOver::write(int copyFd, qint64 size, int targetFd)
{
    int error = empty(targetFd, size);
    // A small file is read whole and goes in one write; a larger one in
    // pieces, each after the last.
    const qint64 piece = size <= OneWriteBytes ? std::max<qint64>(size, 1) : kPieceBytes;
    std::vector<char> buffer(size_t(std::min(piece, std::max<qint64>(size, 1))));
    for (qint64 at = 0; error == 0 && at < size; at += piece) {
        const qint64 length = std::min(piece, size - at);
        if (const CWriteOver::Progress progress = g_progress.load())
            progress(at, size);
        error = readAll(copyFd, buffer.data(), length, at);
        if (error == 0)
            error = writeAll(targetFd, buffer.data(), length, at);
    }
    if (error == 0 && ::fsync(targetFd) != 0)
        error = errno;
    return error;
}

QString CWriteOver::keptText(const QString& reason, const QString& copyPath)
{
    return QStringLiteral("%1; the whole new file is kept in \"%2\"").arg(reason, copyPath);
}

void CWriteOver::setProgressSeam(Progress progress)
{
    g_progress.store(progress);
}
