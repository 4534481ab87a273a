// Writing a download beside its target and renaming it into place.
#include "sftptargetfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Ssh {
namespace Internal {

SftpTargetFile::SftpTargetFile(const QString &targetPath) : QFile(targetPath), m_targetPath(targetPath) {}

SftpTargetFile::~SftpTargetFile()
{
    discard();
}

bool SftpTargetFile::open(OpenMode mode)
{
    const QFileInfo target(m_targetPath);
    m_replaces = target.exists();
    // "<name>.XXXXXX", created anew (never an existing file), as the
    // target's permissions would be.
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = m_targetPath + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
        setFileName(name);
        if (QFile::open(mode | QIODevice::NewOnly)) {
            if (m_replaces)
                setPermissions(target.permissions());
            return true;
        }
        if (QFile::exists(name))
            continue; // taken: another name
        break;
    }
    setFileName(m_targetPath);
    return false;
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
    if (error() != QFileDevice::NoError) {
        QFile::remove(temporary);
        return false;
    }
    if (m_replaces && swapIntoPlace(temporary))
        return true;
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        setErrorString(tr("Cannot rename \"%1\" to \"%2\": %3").arg(temporary, m_targetPath, reason));
        return false;
    }
    setFileName(m_targetPath);
    return true;
}

// An existing regular file and the new one trade places in one step; the
// old one, now under the temporary name, is then removed. False, with
// nothing changed, where the system or the file system cannot swap.
bool SftpTargetFile::swapIntoPlace(const QString &temporary)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(m_targetPath);
    struct stat target;
    if (::lstat(to.constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
        return false;
    ::unlink(from.constData());
    setFileName(m_targetPath);
    return true;
#else
    Q_UNUSED(temporary)
    return false;
#endif
}

void SftpTargetFile::discard()
{
    if (!isOpen())
        return;
    const QString temporary = fileName();
    close();
    QFile::remove(temporary);
    setFileName(m_targetPath);
}

} // namespace Internal
} // namespace Ssh
