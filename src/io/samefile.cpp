// resolvedFilePath and listNamesFile.
#include "io/samefile.h"

#include <QFileInfo>
#include <QSet>

// Compares files by their canonical paths, so a link and its target count as the same file; a path
// with no canonical form falls back to its absolute one.
QString resolvedFilePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool listNamesFile(const QStringList& files, const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString target = resolvedFilePath(path);
    // Spellings already tried are skipped, so each is resolved only once.
    QSet<QString> seen;
    for (const QString& file : files) {
        if (file.isEmpty() || seen.contains(file))
            continue;
        seen.insert(file);
        if (resolvedFilePath(file) == target)
            return true;
    }
    return false;
}
