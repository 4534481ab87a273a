// SFileIdentity tells one version of a file from another: the device and
// inode it lives in, its size and the times it was last written and changed.
// A file replaced (another inode), rewritten (its times) or removed (no
// identity at all) is another version, so that what was learnt about one
// version is not taken for the next.
#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <sys/types.h>

struct SFileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    bool operator==(const SFileIdentity& other) const;
    bool operator!=(const SFileIdentity& other) const { return !(*this == other); }

    // The identity of what the name (as the system takes it) or the path
    // names now, links followed; false, and the identity left alone, when
    // it names nothing.
    static bool read(const QByteArray& name, SFileIdentity& identity);
    static bool read(const QString& path, SFileIdentity& identity);
};
