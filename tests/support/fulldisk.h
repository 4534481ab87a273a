// A small tmpfs mounted on a temporary folder (the tests run as root), which
// the test fills up to its last byte, or to a few bytes before it, after
// writing the files it needs there, or makes read-only; unmounted when it
// goes. Header-only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

class CFullDisk
{
public:
    explicit CFullDisk(const QByteArray& size = QByteArrayLiteral("64k")) : m_options("size=" + size)
    {
        if (!m_folder.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0,
                            m_options.constData())
                    == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~CFullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    // Why the mount failed ("Operation not permitted" for a user who is not root).
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Writes a filler file until the disk takes no more, then gives back the
    // bytes asked for (whole pages of the tmpfs); true when that many are left.
    bool fill(qint64 leave = 0)
    {
        const QString name = filePath(QStringLiteral("filler"));
        {
            QFile filler(name);
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return false;
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
            while (filler.write("f", 1) == 1) {
            }
            if (filler.error() == QFileDevice::NoError)
                return false;
        }
        if (leave == 0)
            return true;
        const qint64 page = 4096;
        const qint64 size = QFile(name).size();
        const qint64 kept = (size / page) * page - ((leave + page - 1) / page) * page;
        return kept >= 0 && ::truncate(QFile::encodeName(name).constData(), kept) == 0;
    }

    // Mounts the file system again read-only.
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       m_options.constData())
               == 0;
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_options;
    bool m_mounted = false;
    QString m_error;
};
