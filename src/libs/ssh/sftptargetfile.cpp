// Writing a download beside its target and putting it in the target's place.
#include "sftptargetfile.h"

#include "sftpnamecodec.h"

#include "core/temporaryname.h"
#include "core/writeover.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ssh {
namespace Internal {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray native(const QString &path)
{
    return SftpNameCodec::encode(path);
}

// A path as a message shows it.
QString shown(const QByteArray &path)
{
    return SftpNameCodec::display(SftpNameCodec::decode(path));
}

QByteArray absolutePath(const QByteArray &path)
{
    if (path.startsWith('/'))
        return path;
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof(folder)) ? QByteArray(folder) + '/' + path : path;
}

// The folder of an absolute path ("/" for a file at the root) and its name.
QByteArray folderPart(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray namePart(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray realFolder(const QByteArray &folder)
{
    char real[PATH_MAX];
    return ::realpath(folder.constData(), real) ? QByteArray(real) : QByteArray();
}

// "." and empty components dropped, ".." taken back, without asking the
// file system (for a path whose folder is missing).
QByteArray cleaned(const QByteArray &path)
{
    QList<QByteArray> kept;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << part;
    }
    QByteArray result;
    for (const QByteArray &part : qAsConst(kept))
        result += '/' + part;
    return result.isEmpty() ? QByteArray("/") : result;
}

// The file a chain of symbolic links leads to, or the path itself when it
// is no link (or names nothing yet); empty when the chain does not end.
// Each link is read as the system reads it: relative to the folder it lies
// in, that folder's own links resolved.
QByteArray resolvedPath(const QByteArray &path)
{
    QByteArray current = absolutePath(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), buffer, sizeof(buffer));
        if (length < 0 || length == ssize_t(sizeof(buffer)))
            return QByteArray();
        const QByteArray link(buffer, int(length));
        const QByteArray full = link.startsWith('/') ? link : joined(folderPart(current), link);
        const QByteArray folder = realFolder(folderPart(full));
        // A missing folder: the open fails.
        current = folder.isEmpty() ? cleaned(full) : joined(folder, namePart(full));
    }
    return QByteArray();
}

// The names in a folder that CTemporaryName gives, by the stem of the
// target each stands for.
QHash<QByteArray, QList<QByteArray>> temporaryNamesIn(const QByteArray &folder)
{
    QHash<QByteArray, QList<QByteArray>> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QByteArray stem = CTemporaryName::stemOf(name);
        if (!stem.isEmpty())
            names[stem] << name;
    }
    ::closedir(dir);
    return names;
}

bool syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

SftpTargetFile::SftpTargetFile(const QString &targetPath) : QFile(targetPath), m_targetPath(targetPath) {}

SftpTargetFile::~SftpTargetFile()
{
    discard();
}

void SftpTargetFile::removeLeftovers(const QString &path)
{
    const QByteArray target = absolutePath(native(path));
    const QByteArray name = namePart(target);
    if (name.isEmpty())
        return;
    const QByteArray folder = folderPart(target);
    removeLeftoversAmong(folder, name, temporaryNamesIn(folder).value(CTemporaryName::stem(name)));
}

QSharedPointer<const SftpTargetFile::FolderScan> SftpTargetFile::scanFolder(const QString &folder)
{
    QSharedPointer<FolderScan> scan(new FolderScan);
    scan->folder = realFolder(absolutePath(native(folder)));
    if (!scan->folder.isEmpty())
        scan->leftovers = temporaryNamesIn(scan->folder);
    return scan;
}

void SftpTargetFile::removeLeftoversAmong(const QByteArray &folder, const QByteArray &targetName,
                                          const QList<QByteArray> &names)
{
    for (const QByteArray &name : names) {
        if (!CTemporaryName::isFor(name, targetName))
            continue;
        // A live download holds the lock of its temporary file; a killed
        // one held it no longer.
        const QByteArray path = joined(folder, name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev
            && named.st_ino == held.st_ino) {
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}

bool SftpTargetFile::failOpen(const QString &reason)
{
    setErrorString(reason);
    return false;
}

bool SftpTargetFile::open(OpenMode mode)
{
    if (isOpen())
        return false;
    m_writePath = resolvedPath(native(m_targetPath));
    if (m_writePath.isEmpty())
        return failOpen(systemReason(ELOOP));
    struct stat target;
    m_replaces = ::lstat(m_writePath.constData(), &target) == 0;
    if (!m_replaces && errno != ENOENT)
        return failOpen(systemReason(errno));
    if (m_replaces && !S_ISREG(target.st_mode))
        return failOpen(tr("\"%1\" is not a regular file").arg(shown(m_writePath)));
    if (m_replaces) {
        // What the user may not write is not replaced either (a read-only
        // file of one's own, another's file): OpenSSH's sftp is refused
        // its open there too.
        const int probe = ::open(m_writePath.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0)
            return failOpen(systemReason(errno));
        // The old contents are about to be replaced: their cached pages are
        // let go now (a clean page is only dropped, its bytes stay on the
        // disk), so that the new bytes take that memory rather than needing
        // the file's size a second time (on a virtual machine whose host
        // took back the memory freed earlier, each such page is the host's
        // to provide first).
        ::posix_fadvise(probe, 0, 0, POSIX_FADV_DONTNEED);
        ::close(probe);
    }
    const QByteArray folder = folderPart(m_writePath);
    const QByteArray name = namePart(m_writePath);
    // What killed or failed downloads of the target left stays until this
    // one has put whole bytes in it: a whole copy kept beside a file cut
    // short may be among them.
    m_leftovers = m_scan && realFolder(folder) == m_scan->folder
        ? m_scan->leftovers.value(CTemporaryName::stem(name))
        : temporaryNamesIn(folder).value(CTemporaryName::stem(name));
    // A temporary name beside the file written, created anew (never an
    // existing file); one that replaces a file is kept from other users
    // until it has the old one's mode.
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const QByteArray temporary = joined(folder, CTemporaryName::make(name));
        fd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, m_replaces ? 0600 : mode_t(m_newFileMode));
        if (fd >= 0) {
            m_temporaryPath = temporary;
        } else if (errno != EEXIST) {
            const int error = errno;
            if ((error == EACCES || error == EPERM) && m_replaces)
                return openInPlace(mode, target);
            if (error == EACCES || error == EPERM) {
                return failOpen(tr("%1 (the folder \"%2\" takes no new file, and a download writes its new bytes "
                                   "there before they replace the old ones)")
                                    .arg(systemReason(error), shown(folder)));
            }
            return failOpen(systemReason(error));
        }
    }
    if (fd < 0)
        return failOpen(systemReason(EEXIST));
    // Unbuffered: a write that fails tells the system's reason at once.
    if (!QFile::open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const QString reason = errorString();
        ::close(fd);
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
        return failOpen(reason);
    }
    m_lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX | LOCK_NB);
    m_inPlace = false;
    if (m_replaces) {
        m_device = quint64(target.st_dev);
        m_inode = quint64(target.st_ino);
        // A file with other names keeps its identity: the new contents are
        // copied into it. So is one whose owner a new file cannot get.
        m_inPlace = target.st_nlink > 1;
        struct stat mine;
        if (::fstat(fd, &mine) == 0 && (mine.st_uid != target.st_uid || mine.st_gid != target.st_gid)
            && ::fchown(fd, target.st_uid, target.st_gid) != 0)
            m_inPlace = true;
        // After the owner: a change of owner clears set-id bits.
        ::fchmod(fd, target.st_mode & 07777);
    }
    return true;
}

bool SftpTargetFile::commit()
{
    if (!isOpen())
        return false;
    if (m_direct)
        return commitInPlace();
    const QByteArray temporary = m_temporaryPath;
    // The new bytes reach the disk before they take the old ones' place: a
    // power cut after the swap finds them whole. A new file takes nobody's
    // place and is left to the system's own writing, as sftp and cp leave
    // theirs: a sync a file would hold a folder of small files back.
    int failure = 0;
    if (m_replaces && ::fsync(handle()) != 0)
        failure = errno;
    close();
    if (failure == 0 && error() != QFileDevice::NoError) {
        const QString reason = errorString();
        ::unlink(temporary.constData());
        m_temporaryPath.clear();
        releaseLock();
        setErrorString(tr("Cannot write \"%1\": %2").arg(shown(m_writePath), reason));
        return false;
    }
    if (failure != 0) {
        ::unlink(temporary.constData());
        m_temporaryPath.clear();
        releaseLock();
        setErrorString(tr("Cannot write \"%1\": %2").arg(shown(m_writePath), systemReason(failure)));
        return false;
    }
    bool done = false;
    const Copy copy = m_inPlace ? copyIntoPlace(temporary) : NotCopied;
    if (copy == Copied) {
        done = true;
    } else if (copy == NotCopied) {
        // Also an old file that cannot be written in place at all: it is
        // replaced like any other.
        if (m_replaces && swapIntoPlace(temporary)) {
            done = true;
        } else if (std::rename(temporary.constData(), m_writePath.constData()) == 0) {
            if (m_replaces)
                syncFolder(folderPart(m_writePath));
            done = true;
        } else {
            const QString reason = systemReason(errno);
            ::unlink(temporary.constData());
            setErrorString(
                tr("Cannot rename \"%1\" to \"%2\": %3").arg(shown(temporary), shown(m_writePath), reason));
        }
    }
    m_temporaryPath.clear();
    releaseLock();
    if (done)
        removeLeftoversAmong(folderPart(m_writePath), namePart(m_writePath), m_leftovers);
    return done;
}

// A folder that takes no new file, a target that may be written: the
// download goes straight into it, as OpenSSH's sftp writes it there, the
// target emptied first (a download cut short leaves a file that ends
// early, never the old bytes behind new ones).
bool SftpTargetFile::openInPlace(OpenMode mode, const struct stat &target)
{
    const int fd = ::open(m_writePath.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    if (fd < 0)
        return failOpen(systemReason(errno));
    if (::fstat(fd, &opened) != 0 || opened.st_dev != target.st_dev || opened.st_ino != target.st_ino) {
        ::close(fd);
        return failOpen(systemReason(ESTALE));
    }
    const int error = CWriteOver::empty(fd, 0);
    if (error != 0 || !QFile::open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const QString reason = error != 0 ? systemReason(error) : errorString();
        ::close(fd);
        return failOpen(reason);
    }
    m_direct = true;
    m_inPlace = true;
    return true;
}

bool SftpTargetFile::commitInPlace()
{
    int failure = ::fsync(handle()) != 0 ? errno : 0;
    const bool written = error() == QFileDevice::NoError;
    const QString reason = written ? systemReason(failure) : errorString();
    close();
    if (!written || failure != 0) {
        setErrorString(tr("Cannot write \"%1\": %2").arg(shown(m_writePath), reason));
        return false;
    }
    removeLeftoversAmong(folderPart(m_writePath), namePart(m_writePath), m_leftovers);
    return true;
}

// An existing regular file and the new one trade places in one step; once
// the swap is on the disk, the old one, now under the temporary name, is
// removed. False, with nothing changed, where the system or the file system
// cannot swap.
bool SftpTargetFile::swapIntoPlace(const QByteArray &temporary)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    struct stat target;
    if (::lstat(m_writePath.constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, m_writePath.constData(), RENAME_EXCHANGE) != 0)
        return false;
    syncFolder(folderPart(m_writePath));
    ::unlink(temporary.constData());
    return true;
#else
    Q_UNUSED(temporary)
    return false;
#endif
}

// The new contents written over the old file's, which keeps its inode (and
// so its other names, owner and mode), by CWriteOver: room taken first, so
// that a full disk fails before the old contents change, the file emptied
// before the first new byte, synced.
// NotCopied when the old file cannot be opened for writing (it is then
// replaced instead); CopyFailed with the reason in errorString().
SftpTargetFile::Copy SftpTargetFile::copyIntoPlace(const QByteArray &temporary)
{
    const int out = ::open(m_writePath.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0)
        return NotCopied;
    struct stat old;
    if (::fstat(out, &old) != 0 || quint64(old.st_dev) != m_device || quint64(old.st_ino) != m_inode) {
        ::close(out); // another file took its name meanwhile
        return NotCopied;
    }
    const int in = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    struct stat fresh;
    if (in < 0 || ::fstat(in, &fresh) != 0) {
        const QString reason = systemReason(errno);
        if (in >= 0)
            ::close(in);
        ::close(out);
        ::unlink(temporary.constData());
        setErrorString(tr("Cannot read \"%1\": %2").arg(shown(temporary), reason));
        return CopyFailed;
    }
    int failure = CWriteOver::write(in, qint64(fresh.st_size), out);
    if (::close(out) != 0 && failure == 0)
        failure = errno;
    ::close(in);
    if (failure != 0) {
        // The target may hold only the first of the new bytes: the whole
        // copy stays, and the message says where.
        setErrorString(tr("Cannot write \"%1\": %2")
                           .arg(shown(m_writePath), CWriteOver::keptText(systemReason(failure), shown(temporary))));
        return CopyFailed;
    }
    ::unlink(temporary.constData());
    return Copied;
}

bool SftpTargetFile::stage()
{
    if (!isOpen())
        return false;
    if (!m_replaces || m_inPlace || m_direct)
        return commit();
    // The disk starts taking the bytes now, while the other files arrive:
    // their sync then waits for less.
    ::sync_file_range(handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    close();
    if (error() != QFileDevice::NoError) {
        const QString reason = errorString();
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
        releaseLock();
        setErrorString(tr("Cannot write \"%1\": %2").arg(shown(m_writePath), reason));
        return false;
    }
    m_staged = true;
    return true;
}

void SftpTargetFile::commitStaged(const QList<SftpTargetFile *> &files, QList<bool> *done)
{
    // The new bytes of every file first, all synced at once (a file
    // system commits syncs that wait together in one go): a power cut
    // after any swap below finds them whole.
    const int count = files.size();
    std::vector<int> failures(size_t(count), 0);
    std::atomic<int> next(0);
    const auto syncSome = [&files, &failures, &next, count] {
        for (int i = next++; i < count; i = next++) {
            const int fd = ::open(files[i]->m_temporaryPath.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0)
                failures[size_t(i)] = errno;
            if (fd >= 0)
                ::close(fd);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::min(count, MaxSyncThreads); ++t)
        threads.emplace_back(syncSome);
    syncSome();
    for (std::thread &thread : threads)
        thread.join();
    done->clear();
    for (int i = 0; i < count; ++i) {
        done->append(failures[size_t(i)] == 0);
        if (failures[size_t(i)] != 0) {
            files[i]->setErrorString(
                tr("Cannot write \"%1\": %2").arg(shown(files[i]->m_writePath), systemReason(failures[size_t(i)])));
        }
    }
    // The swaps, then each folder synced once, then the old copies go.
    QList<QByteArray> folders;
    QList<QByteArray> oldCopies;
    for (int i = 0; i < files.size(); ++i) {
        SftpTargetFile *file = files[i];
        const QByteArray temporary = file->m_temporaryPath;
        bool swapped = false;
        if ((*done)[i]) {
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
            struct stat target;
            swapped = ::lstat(file->m_writePath.constData(), &target) == 0 && S_ISREG(target.st_mode)
                && ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, file->m_writePath.constData(),
                               RENAME_EXCHANGE) == 0;
#endif
            if (swapped) {
                oldCopies << temporary;
            } else if (std::rename(temporary.constData(), file->m_writePath.constData()) != 0) {
                const QString reason = systemReason(errno);
                ::unlink(temporary.constData());
                file->setErrorString(tr("Cannot rename \"%1\" to \"%2\": %3")
                                         .arg(shown(temporary), shown(file->m_writePath), reason));
                (*done)[i] = false;
            }
            const QByteArray folder = folderPart(file->m_writePath);
            if ((*done)[i] && !folders.contains(folder))
                folders << folder;
        } else {
            ::unlink(temporary.constData());
        }
    }
    for (const QByteArray &folder : qAsConst(folders))
        syncFolder(folder);
    for (const QByteArray &old : qAsConst(oldCopies))
        ::unlink(old.constData());
    for (int i = 0; i < files.size(); ++i) {
        SftpTargetFile *file = files[i];
        file->m_temporaryPath.clear();
        file->m_staged = false;
        file->releaseLock();
        if ((*done)[i])
            removeLeftoversAmong(folderPart(file->m_writePath), namePart(file->m_writePath), file->m_leftovers);
    }
}

void SftpTargetFile::releaseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void SftpTargetFile::discard()
{
    if (isOpen() || m_staged) {
        close();
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
        m_staged = false;
    }
    releaseLock();
}

} // namespace Internal
} // namespace Ssh
