// SFileIdentity: one stat of the file, compared field by field.
#include "core/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

// Takes a file's identity with a single stat call and compares two such identities field by field.
// Both times count to the nanosecond, so a rewrite that keeps the length can still show.
bool SFileIdentity::operator==(const SFileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size
           && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
           && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

bool SFileIdentity::read(const QByteArray& name, SFileIdentity& identity)
{
    struct stat status = {};
    // Both failures return before the first assignment below, so identity is never half filled.
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0)
        return false;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modified = status.st_mtim;
    identity.changed = status.st_ctim;
    return true;
}

bool SFileIdentity::read(const QString& path, SFileIdentity& identity)
{
    return read(QFile::encodeName(path), identity);
}
