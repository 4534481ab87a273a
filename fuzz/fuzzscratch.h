// Where the fuzz targets put an input that their readers take by path: a
// file that lives in memory only (memfd) and is named by its /proc/self/fd
// path, so nothing touches the disk and nothing is left behind; and, for
// readers that need several files side by side, one private folder under
// TMPDIR that goes with the process.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FuzzScratch {

class CMemoryFile
{
public:
    CMemoryFile() : m_fd(::memfd_create("orvel-fuzz", MFD_CLOEXEC))
    {
        if (m_fd < 0)
            std::abort();
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    }
    ~CMemoryFile() { ::close(m_fd); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // Makes the bytes the file's whole content; returns its path.
    const QString& write(const void* data, size_t size)
    {
        if (::ftruncate(m_fd, 0) != 0)
            std::abort();
        const char* bytes = static_cast<const char*>(data);
        size_t done = 0;
        while (done < size) {
            const ssize_t wrote = ::pwrite(m_fd, bytes + done, size - done, off_t(done));
            if (wrote <= 0)
                std::abort();
            done += size_t(wrote);
        }
        return m_path;
    }
    const QString& write(const QByteArray& bytes) { return write(bytes.constData(), size_t(bytes.size())); }
    const QString& path() const { return m_path; }

private:
    int m_fd;
    QString m_path;
};

// Removes a folder and all it holds by the names' bytes as the file system
// has them. Qt's own removal decodes each name and cannot unlink one that
// is not text in the locale's encoding, which a fuzzed server's listing
// gives a download. Folders are opened up first, since a download keeps
// the modes the server sent.
inline void removeTree(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    nftw(
        bytes.constData(),
        [](const char* entry, const struct stat* info, int type, struct FTW*) {
            if (type == FTW_D || type == FTW_DNR)
                ::chmod(entry, (info->st_mode & 07777) | S_IRWXU);
            return 0;
        },
        16, FTW_PHYS);
    nftw(
        bytes.constData(),
        [](const char* entry, const struct stat*, int, struct FTW*) {
            std::remove(entry);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// The process's private folder under TMPDIR, removed at its normal end.
inline const QString& folder()
{
    struct SFolder
    {
        QString path;
        SFolder()
        {
            QByteArray name = QFile::encodeName(QDir::temp().filePath(QStringLiteral("orvel-fuzz-XXXXXX")));
            if (!::mkdtemp(name.data()))
                std::abort();
            path = QFile::decodeName(name);
        }
        ~SFolder() { removeTree(path); }
    };
    static const SFolder made;
    return made.path;
}

} // namespace FuzzScratch
