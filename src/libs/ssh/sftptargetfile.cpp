// Writing a download beside its target and putting it in the target's place.
#include "sftptargetfile.h"

#include "core/temporaryname.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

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

// The key of a folder scan's leftovers for the target of that name.
QString stemKey(const QString &targetName)
{
    return QFile::decodeName(CTemporaryName::stem(QFile::encodeName(targetName)));
}

// The file a chain of symbolic links leads to, or the path itself when it
// is no link (or names nothing yet); empty when the chain does not end.
// Each link is read as the system reads it: relative to the folder it lies
// in, that folder's own links resolved.
QString resolvedPath(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(native.constData(), buffer, sizeof(buffer));
        if (length < 0 || length == ssize_t(sizeof(buffer)))
            return QString();
        const QString link = QFile::decodeName(QByteArray(buffer, int(length)));
        const QFileInfo linkInfo(link);
        const QString full =
            linkInfo.isAbsolute() ? link : QFileInfo(current).absolutePath() + QLatin1Char('/') + link;
        const QFileInfo fullInfo(full);
        char folder[PATH_MAX];
        if (::realpath(QFile::encodeName(fullInfo.path()).constData(), folder))
            current = QFile::decodeName(folder) + QLatin1Char('/') + fullInfo.fileName();
        else
            current = QDir::cleanPath(full); // its folder is missing: the open fails
    }
    return QString();
}

} // namespace

SftpTargetFile::SftpTargetFile(const QString &targetPath) : QFile(targetPath), m_targetPath(targetPath) {}

SftpTargetFile::~SftpTargetFile()
{
    discard();
}

QString SftpTargetFile::temporaryNameFor(const QString &path)
{
    return CTemporaryName::makePath(path);
}

void SftpTargetFile::removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QString targetName = info.fileName();
    if (targetName.isEmpty())
        return;
    const QDir folder = info.absoluteDir();
    removeLeftoversAmong(folder.path(), targetName,
                         folder.entryList({CTemporaryName::pattern()},
                                          QDir::Files | QDir::Hidden | QDir::System));
}

QSharedPointer<const SftpTargetFile::FolderScan> SftpTargetFile::scanFolder(const QString &folder)
{
    QSharedPointer<FolderScan> scan(new FolderScan);
    scan->folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList names =
        QDir(scan->folder).entryList({CTemporaryName::pattern()}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QByteArray stem = CTemporaryName::stemOf(QFile::encodeName(name));
        if (!stem.isEmpty())
            scan->leftovers[QFile::decodeName(stem)] << name;
    }
    return scan;
}

void SftpTargetFile::removeLeftoversAmong(const QString &folderPath, const QString &targetName,
                                          const QStringList &names)
{
    const QDir folder(folderPath);
    for (const QString &name : names) {
        if (!CTemporaryName::isFor(name, targetName))
            continue;
        // A live download holds the lock of its temporary file; a killed
        // one held it no longer.
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(native.constData(), &named) == 0 && named.st_dev == held.st_dev
            && named.st_ino == held.st_ino) {
            ::unlink(native.constData());
        }
        ::close(fd);
    }
}

bool SftpTargetFile::open(OpenMode mode)
{
    m_writePath = resolvedPath(m_targetPath);
    if (m_writePath.isEmpty()) {
        setErrorString(systemReason(ELOOP));
        return false;
    }
    const QByteArray native = QFile::encodeName(m_writePath);
    struct stat target;
    m_replaces = ::lstat(native.constData(), &target) == 0;
    if (m_replaces && !S_ISREG(target.st_mode)) {
        setErrorString(tr("\"%1\" is not a regular file").arg(m_writePath));
        return false;
    }
    const QFileInfo written(m_writePath);
    if (m_scan && QDir::cleanPath(written.absolutePath()) == m_scan->folder)
        removeLeftoversAmong(m_scan->folder, written.fileName(), m_scan->leftovers.value(stemKey(written.fileName())));
    else
        removeLeftovers(m_writePath);
    // A temporary name beside the file written, created anew (never an
    // existing file).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryNameFor(m_writePath);
        setFileName(name);
        if (QFile::open(mode | QIODevice::NewOnly))
            break;
        if (QFile::exists(name))
            continue; // taken: another name
        setFileName(m_targetPath);
        return false;
    }
    if (!isOpen()) {
        setFileName(m_targetPath);
        return false;
    }
    const int fd = handle();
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
    if (!flush()) {
        discard();
        return false;
    }
    const QString temporary = fileName();
    close();
    bool done = false;
    const Copy copy = error() == QFileDevice::NoError && m_inPlace ? copyIntoPlace(temporary) : NotCopied;
    if (error() != QFileDevice::NoError) {
        QFile::remove(temporary);
    } else if (copy == Copied) {
        done = true;
    } else if (copy == NotCopied) {
        // Also an old file that cannot be written in place at all: it is
        // replaced like any other.
        if (m_replaces && swapIntoPlace(temporary)) {
            done = true;
        } else if (std::rename(QFile::encodeName(temporary).constData(),
                               QFile::encodeName(m_writePath).constData()) == 0) {
            done = true;
        } else {
            const QString reason = systemReason(errno);
            QFile::remove(temporary);
            setErrorString(tr("Cannot rename \"%1\" to \"%2\": %3").arg(temporary, m_writePath, reason));
        }
    }
    releaseLock();
    setFileName(m_targetPath);
    return done;
}

// An existing regular file and the new one trade places in one step; the
// old one, now under the temporary name, is then removed. False, with
// nothing changed, where the system or the file system cannot swap.
bool SftpTargetFile::swapIntoPlace(const QString &temporary)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(m_writePath);
    struct stat target;
    if (::lstat(to.constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
        return false;
    ::unlink(from.constData());
    return true;
#else
    Q_UNUSED(temporary)
    return false;
#endif
}

// The new contents written over the old file's, which keeps its inode (and
// so its other names, owner and mode). Room for them is taken first, so
// that a full disk fails before the old contents change. NotCopied when
// the old file cannot be opened for writing (it is then replaced instead);
// CopyFailed with the reason in errorString().
SftpTargetFile::Copy SftpTargetFile::copyIntoPlace(const QString &temporary)
{
    const QByteArray to = QFile::encodeName(m_writePath);
    const QByteArray from = QFile::encodeName(temporary);
    const int out = ::open(to.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0)
        return NotCopied;
    struct stat old;
    if (::fstat(out, &old) != 0 || quint64(old.st_dev) != m_device || quint64(old.st_ino) != m_inode) {
        ::close(out); // another file took its name meanwhile
        return NotCopied;
    }
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    struct stat fresh;
    if (in < 0 || ::fstat(in, &fresh) != 0) {
        const QString reason = systemReason(errno);
        if (in >= 0)
            ::close(in);
        ::close(out);
        QFile::remove(temporary);
        setErrorString(tr("Cannot read \"%1\": %2").arg(temporary, reason));
        return CopyFailed;
    }
    const off_t size = fresh.st_size;
    if (size > 0 && ::fallocate(out, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        const QString reason = systemReason(errno);
        ::close(in);
        ::close(out);
        QFile::remove(temporary);
        setErrorString(tr("Cannot write \"%1\": %2").arg(m_writePath, reason));
        return CopyFailed;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    off_t offset = 0;
    int failure = 0;
    while (offset < size && failure == 0) {
        const ssize_t got = ::pread(in, buffer.data(), size_t(buffer.size()), offset);
        if (got <= 0) {
            failure = got < 0 ? errno : EIO;
            break;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t n = ::pwrite(out, buffer.constData() + written, size_t(got - written), offset + written);
            if (n < 0) {
                failure = errno;
                break;
            }
            written += n;
        }
        offset += got;
    }
    if (failure == 0 && ::ftruncate(out, size) != 0)
        failure = errno;
    if (::close(out) != 0 && failure == 0)
        failure = errno;
    ::close(in);
    if (failure != 0) {
        // The old contents are partly overwritten: the new ones stay where
        // they were downloaded to.
        setErrorString(tr("Cannot write \"%1\": %2; the downloaded file is \"%3\"")
                           .arg(m_writePath, systemReason(failure), temporary));
        return CopyFailed;
    }
    ::unlink(from.constData());
    return Copied;
}

void SftpTargetFile::releaseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void SftpTargetFile::discard()
{
    if (isOpen()) {
        const QString temporary = fileName();
        close();
        QFile::remove(temporary);
        setFileName(m_targetPath);
    }
    releaseLock();
}

} // namespace Internal
} // namespace Ssh
