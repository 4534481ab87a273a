// CCaseFileLocator: where a moved, copied or renamed case finds its files.
#include "simulation/casefilelocator.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

QString cleanFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The same folder by name, or through links to the same place.
bool sameFolder(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Either separator ends a folder: a name written on another platform too.
QString lastName(const QString& path)
{
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

} // namespace

CCaseFileLocator::CCaseFileLocator(const QString& caseFile, const QString& savedFolder)
    : m_caseFolder(caseFile.isEmpty() ? QString() : cleanFolder(QFileInfo(caseFile).absolutePath())),
      m_caseFileName(caseFile.isEmpty() ? QString() : QFileInfo(caseFile).fileName()),
      m_savedFolder(cleanFolder(savedFolder))
{
}

void CCaseFileLocator::setSearchFolder(const QString& folder) { m_searchFolder = cleanFolder(folder); }
QString CCaseFileLocator::getSearchFolder() const { return m_searchFolder; }
QString CCaseFileLocator::getCaseFolder() const { return m_caseFolder; }
QString CCaseFileLocator::getSavedFolder() const { return m_savedFolder; }

bool CCaseFileLocator::isMoved() const
{
    return m_savedFolder.isEmpty() || !sameFolder(m_savedFolder, m_caseFolder);
}

QString CCaseFileLocator::relativeOf(const QString& stored) const
{
    if (m_savedFolder.isEmpty() || stored.isEmpty() || !QDir::isAbsolutePath(stored))
        return QString();
    return QDir(m_savedFolder).relativeFilePath(stored);
}

QString CCaseFileLocator::besidePath(const QString& stored, const QString& relative) const
{
    const QString position = relative.isEmpty() ? relativeOf(stored) : relative;
    // A case saved without a file keeps absolute names: they have no position.
    if (m_caseFolder.isEmpty() || position.isEmpty() || QDir::isAbsolutePath(position))
        return QString();
    return QDir::cleanPath(m_caseFolder + QLatin1Char('/') + position);
}

QString CCaseFileLocator::searchedFile(const QString& stored, const QString& relative) const
{
    if (m_searchFolder.isEmpty())
        return QString();
    const QString position = relative.isEmpty() ? relativeOf(stored) : relative;
    if (!position.isEmpty() && !QDir::isAbsolutePath(position)) {
        const QString inside = QDir::cleanPath(m_searchFolder + QLatin1Char('/') + position);
        if (isFile(inside))
            return inside;
    }
    const QString name = lastName(stored.isEmpty() ? position : stored);
    if (name.isEmpty())
        return QString();
    const QString named = m_searchFolder + QLatin1Char('/') + name;
    return isFile(named) ? named : QString();
}

bool CCaseFileLocator::insideSavedFolder(const QString& stored) const
{
    const QString position = relativeOf(stored);
    return !position.isEmpty() && position != QLatin1String("..") && !position.startsWith(QLatin1String("../"))
           && !QDir::isAbsolutePath(position);
}

bool CCaseFileLocator::isCopyOfSavedFolder() const
{
    if (m_copyOfSavedFolder < 0) {
        m_copyOfSavedFolder = 0;
        if (!m_caseFolder.isEmpty() && !m_savedFolder.isEmpty() && QFileInfo(m_savedFolder).isDir()) {
            const QDir saved(m_savedFolder);
            // A folder of many files is judged by its first few hundred.
            constexpr int kLooked = 500;
            int looked = 0;
            QDirIterator it(m_caseFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            while (it.hasNext() && looked++ < kLooked) {
                it.next();
                const QString name = it.fileName();
                if (name != m_caseFileName && QFileInfo(saved.filePath(name)).isFile()) {
                    m_copyOfSavedFolder = 1;
                    break;
                }
            }
        }
    }
    return m_copyOfSavedFolder == 1;
}

QString CCaseFileLocator::locateFile(const QString& stored, const QString& relative) const
{
    if (stored.isEmpty() && relative.isEmpty())
        return QString();
    if (!isMoved() && isFile(stored))
        return stored;
    const QString beside = besidePath(stored, relative);
    if (isFile(beside))
        return beside;
    // A file of the folder the case was saved in belongs beside a copy of
    // that folder: the one the original folder still holds is another
    // case's, and read with the copy's own files it would mix the two. A
    // case file moved or copied alone reads its files where they are, as
    // it does files kept outside that folder.
    if (isFile(stored) && !(insideSavedFolder(stored) && isCopyOfSavedFolder()))
        return stored;
    return searchedFile(stored, relative);
}

QString CCaseFileLocator::expectedFile(const QString& stored, const QString& relative) const
{
    const QString beside = besidePath(stored, relative);
    return beside.isEmpty() ? stored : beside;
}

QString CCaseFileLocator::locateFolder(const QString& stored) const
{
    if (stored.isEmpty() || m_caseFolder.isEmpty() || !QDir::isAbsolutePath(stored))
        return stored;
    const QString clean = QDir::cleanPath(stored);
    if (!m_savedFolder.isEmpty()
        && (clean == m_savedFolder || clean.startsWith(m_savedFolder + QLatin1Char('/'))))
        return besidePath(clean, QString());
    const QString beside = besidePath(clean, QString());
    if (!beside.isEmpty() && QFileInfo(beside).isDir())
        return beside;
    return stored;
}
