// CCheckedSave: a new file beside the old one, synced, given the old one's
// attributes and only then put in its place.
#include "core/checkedsave.h"

#include "core/temporaryname.h"
#include "core/writeover.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes are gathered up to this size before they go to the file.
constexpr qint64 kBufferSize = 1 << 16;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The file a write to the path replaces: symbolic links followed, also to
// a target that does not exist yet. Empty for a loop of links.
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

// A file without a name can be linked into its folder through /proc, which
// a process that changed its user may no longer reach.
bool canLinkUnnamed()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

CCheckedSave::CCheckedSave(const QString& path) : m_path(path) {}

CCheckedSave::~CCheckedSave()
{
    if (m_stage == STAGE_WRITING || m_stage == STAGE_PREPARED)
        dropTemporary();
}

bool CCheckedSave::fail(int error, const QString& what)
{
    if (!m_failed) {
        m_failed = true;
        m_reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : what;
        setErrorString(m_reason);
    }
    return false;
}

bool CCheckedSave::failInFolder(int error)
{
    // A file its user may write in a folder he may not: the system's word
    // alone would seem to be about the file.
    if (error == EACCES || error == EPERM)
        return fail(0, QStringLiteral("%1 (the folder %2 takes no new file, and a save writes its new bytes there "
                                      "before they replace the old ones)")
                           .arg(QString::fromLocal8Bit(std::strerror(error)), m_folder));
    return fail(error);
}

bool CCheckedSave::open(OpenMode mode)
{
    if (m_stage != STAGE_CLOSED || !(mode & WriteOnly) || (mode & (ReadOnly | Append)))
        return fail(EINVAL);
    m_target = followLinks(m_path);
    if (m_target.isEmpty())
        return fail(ELOOP);
    m_folder = QFileInfo(m_target).absolutePath();
    const QByteArray target = encoded(m_target);

    struct stat old;
    if (::stat(target.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return fail(EISDIR);
        if (::access(target.constData(), W_OK) != 0)
            return fail(errno);
        m_existed = true;
        m_mode = old.st_mode & 07777;
        m_owner = old.st_uid;
        m_group = old.st_gid;
        if (!S_ISREG(old.st_mode))
            m_way = WAY_DIRECT;
        else if (old.st_nlink > 1)
            m_way = WAY_IN_PLACE;
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    if (m_way == WAY_DIRECT) {
        m_fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0)
            return fail(errno);
    } else {
        // A file that replaces another is kept from other users until it has
        // the old one's mode; a new one gets what any new file gets.
        const mode_t createMode = m_existed ? 0600 : 0666;
        if (canLinkUnnamed()) {
            m_fd = ::open(encoded(m_folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, createMode);
            if (m_fd >= 0)
                m_anonymous = true;
            else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return failInFolder(errno);
        }
        for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
            const QString name = CTemporaryName::makePath(m_target);
            m_fd = ::open(encoded(name).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, createMode);
            if (m_fd >= 0)
                m_tempName = name;
            else if (errno != EEXIST)
                return failInFolder(errno);
        }
        if (m_fd < 0)
            return fail(EEXIST);
    }
    m_stage = STAGE_WRITING;
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 CCheckedSave::readData(char*, qint64)
{
    return -1;
}

qint64 CCheckedSave::writeData(const char* data, qint64 size)
{
    if (m_failed || m_stage != STAGE_WRITING)
        return -1;
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    if (size >= kBufferSize) {
        if (!writeAll(m_fd, data, size))
            return -1;
        m_size += size;
        return size;
    }
    m_buffer.append(data, int(size));
    return size;
}

bool CCheckedSave::writeAll(int fd, const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const size_t part = size_t(std::min<qint64>(size, qint64(1) << 30));
        const ssize_t written = offset < 0 ? ::write(fd, data, part) : ::pwrite(fd, data, part, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (written == 0)
            return fail(ENOSPC);
        data += written;
        size -= written;
        if (offset >= 0)
            offset += written;
    }
    return true;
}

bool CCheckedSave::writeAt(qint64 offset, const char* data, qint64 size)
{
    if (m_failed)
        return false;
    if (m_stage != STAGE_WRITING || offset < 0 || size < 0)
        return fail(EINVAL);
    if (!writeAll(m_fd, data, size, offset))
        return false;
    m_size = std::max(m_size, offset + size);
    return true;
}

bool CCheckedSave::flushBuffer()
{
    if (m_buffer.isEmpty())
        return !m_failed;
    const bool written = writeAll(m_fd, m_buffer.constData(), m_buffer.size());
    if (written)
        m_size += m_buffer.size();
    m_buffer.clear();
    return written;
}

bool CCheckedSave::prepare(QTextStream* stream)
{
    if (m_stage == STAGE_PREPARED)
        return true;
    if (m_stage != STAGE_WRITING)
        return fail(EBADF);
    bool ok = true;
    if (stream) {
        stream->flush();
        if (stream->status() != QTextStream::Ok)
            ok = fail(0, QStringLiteral("the text could not be written"));
    }
    ok = ok && flushBuffer();
    if (ok && m_existed && m_way == WAY_RENAME) {
        // The owner first: a change of owner clears the set-id bits.
        struct stat own;
        if (::fstat(m_fd, &own) != 0) {
            ok = fail(errno);
        } else if ((own.st_uid != m_owner || own.st_gid != m_group)
                   && ::fchown(m_fd, m_owner, m_group) != 0) {
            // A new file cannot have the old one's owner: the old file
            // itself takes the new bytes.
            m_way = WAY_IN_PLACE;
        }
        if (ok && m_way == WAY_RENAME && ::fchmod(m_fd, mode_t(m_mode)) != 0)
            ok = fail(errno);
    }
    // The whole copy kept beside a file written over in place has the
    // file's mode (never more than its owner may give).
    if (ok && m_existed && m_way == WAY_IN_PLACE)
        ::fchmod(m_fd, mode_t(m_mode & 0777));
    // A device may not sync; a file must.
    if (ok && ::fsync(m_fd) != 0 && !(m_way == WAY_DIRECT && (errno == EINVAL || errno == EROFS)))
        ok = fail(errno);
    if (!ok) {
        dropTemporary();
        QIODevice::close();
        m_stage = STAGE_DONE;
        return false;
    }
    m_stage = STAGE_PREPARED;
    return true;
}

bool CCheckedSave::commit(QString* reason, QTextStream* stream)
{
    bool ok = prepare(stream);
    if (ok) {
        switch (m_way) {
        case WAY_RENAME:
            ok = replaceByRename();
            break;
        case WAY_IN_PLACE:
            ok = replaceInPlace();
            break;
        case WAY_DIRECT:
            ok = ::close(m_fd) == 0 || fail(errno);
            m_fd = -1;
            break;
        }
        if (!ok)
            dropTemporary();
        QIODevice::close();
        m_stage = STAGE_DONE;
    }
    if (!ok && reason)
        *reason = m_reason;
    return ok;
}

void CCheckedSave::cancel(QString* reason)
{
    if (reason)
        *reason = m_reason;
    if (m_stage == STAGE_WRITING || m_stage == STAGE_PREPARED)
        dropTemporary();
    if (isOpen())
        QIODevice::close();
    m_stage = STAGE_DONE;
}

bool CCheckedSave::linkTemporary()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = CTemporaryName::makePath(m_target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(name).constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempName = name;
            m_anonymous = false;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool CCheckedSave::nameTemporary()
{
    if (m_stage != STAGE_PREPARED)
        return fail(EBADF);
    if (m_anonymous && !linkTemporary()) {
        dropTemporary();
        QIODevice::close();
        m_stage = STAGE_DONE;
        return false;
    }
    return true;
}

bool CCheckedSave::replaceByRename()
{
    if (m_anonymous && !linkTemporary())
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(encoded(m_tempName).constData(), encoded(m_target).constData()) != 0)
        return fail(errno);
    m_tempName.clear();
    return syncFolder();
}

bool CCheckedSave::reserveInPlace()
{
    if (m_targetFd >= 0)
        return true;
    m_targetFd = ::open(encoded(m_target).constData(), O_WRONLY | O_CLOEXEC);
    if (m_targetFd < 0)
        return fail(errno);
    const int error = CWriteOver::reserve(m_targetFd, m_size);
    return error == 0 || fail(error);
}

void CCheckedSave::closeTarget()
{
    if (m_targetFd >= 0)
        ::close(m_targetFd);
    m_targetFd = -1;
}

bool CCheckedSave::replaceInPlace()
{
    // The new bytes stay by a name beside the file while it is written
    // over: a kill or a power cut then leaves them there, whole.
    if ((m_anonymous && !linkTemporary()) || !syncFolder() || !reserveInPlace()) {
        closeTarget();
        return false;
    }
    int error = CWriteOver::write(m_fd, m_size, m_targetFd);
    const int out = m_targetFd;
    m_targetFd = -1;
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(m_fd);
    m_fd = -1;
    if (error != 0) {
        // The file may hold only the first of the new bytes: the whole new
        // file stays beside it, and the reason says where.
        fail(error);
        m_reason = CWriteOver::keptText(m_reason, m_tempName);
        setErrorString(m_reason);
        m_tempName.clear();
        syncFolder();
        return false;
    }
    ::unlink(encoded(m_tempName).constData());
    m_tempName.clear();
    return syncFolder();
}

bool CCheckedSave::syncFolder()
{
    const int folder = ::open(encoded(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(errno);
    const bool synced = ::fsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(folder);
    return synced || fail(error);
}

void CCheckedSave::dropTemporary()
{
    closeTarget();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(encoded(m_tempName).constData());
        m_tempName.clear();
    }
    m_buffer.clear();
}

bool CCheckedSave::write(const QString& path, const QByteArray& bytes, QString* reason)
{
    CCheckedSave file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancel(reason);
        return false;
    }
    return file.commit(reason);
}

bool CCheckedSave::commitAll(const QVector<CCheckedSave*>& files, const QVector<QTextStream*>& streams,
                             QString* reason, int* failed, QStringList* replaced)
{
    QStringList done;
    if (!replaced)
        replaced = &done;
    replaced->clear();
    const auto fail = [&](int at) {
        if (failed)
            *failed = at;
        if (reason)
            *reason = files.at(at)->reason();
        for (CCheckedSave* file : files)
            file->cancel();
        return false;
    };
    // Before any file replaces its old one, all of them must be on the disk
    // and have a name in their folders: a link that fails for want of room
    // then leaves every old file as it was.
    for (int k = 0; k < files.size(); ++k)
        if (!files.at(k)->prepare(streams.value(k)))
            return fail(k);
    for (int k = 0; k < files.size(); ++k)
        if (!files.at(k)->nameTemporary())
            return fail(k);
    // The files written over in place first, and all of their room taken
    // before the first of them is: a disk that fills up then stops them
    // while every old file is as it was, and a rename of a named file
    // within its folder does not fail for want of room.
    for (int k = 0; k < files.size(); ++k)
        if (files.at(k)->m_way == WAY_IN_PLACE && !files.at(k)->reserveInPlace())
            return fail(k);
    for (const bool inPlace : {true, false}) {
        for (int k = 0; k < files.size(); ++k) {
            if ((files.at(k)->m_way == WAY_IN_PLACE) != inPlace)
                continue;
            if (!files.at(k)->commit()) {
                if (!replaced->isEmpty() && reason) {
                    fail(k);
                    *reason = QStringLiteral("%1 (already replaced: %2)")
                                  .arg(files.at(k)->reason(), replaced->join(QStringLiteral(", ")));
                    return false;
                }
                return fail(k);
            }
            *replaced << files.at(k)->fileName();
        }
    }
    return true;
}
