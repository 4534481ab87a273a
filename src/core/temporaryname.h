// CTemporaryName names the file a write keeps beside the one it replaces
// until the new bytes are whole (case saves, downloads, uploads), and tells
// such a file apart from every other name in the folder, so that what a
// killed write left can be found again without ever taking a file of the
// user's for one. The name is hidden and carries the program's mark:
// ".case.orvel.orvel~k3x9q0m2za.part" beside "case.orvel"; no copy a person
// names ("case.orvel.backup.part", "x.dat.ABCDEF.part") looks like it. It
// stays within the longest file name a folder takes (255 bytes): the name
// of a long target is cut and given a checksum of the whole name, so that
// the leftovers of one target are still told from those of another.
//
// Names are bytes, as the file system keeps them (a name need not be
// UTF-8); the path forms encode and decode with QFile's local encoding.
#pragma once

#include <QByteArray>
#include <QString>

class CTemporaryName
{
public:
    // The longest file name in bytes that a folder takes (NAME_MAX).
    static constexpr int MaxNameBytes = 255;

    // A new temporary name, random each call, for the file named so
    // (a name, not a path).
    static QByteArray make(const QByteArray& targetName);
    // Whether the name is one make() gives for that target name.
    static bool isFor(const QByteArray& name, const QByteArray& targetName);
    // The part of a temporary name that stands for its target: equal for
    // every temporary name of one target; empty for a name make() never
    // gives. A folder's leftovers can be grouped by it and each group
    // matched against stem(targetName).
    static QByteArray stemOf(const QByteArray& name);
    // What stemOf() gives for every temporary name of the target.
    static QByteArray stem(const QByteArray& targetName);
    // The name a temporary file takes when a write that failed keeps the
    // new bytes in it and tells the user where they are: visible, still
    // with the mark, and no longer a name stemOf() takes for a leftover
    // (".x.dat.orvel~k3x9q0m2za.part" gives "x.dat.orvel~k3x9q0m2za").
    static QByteArray keptName(const QByteArray& temporaryName);

    // The path forms: a new temporary file's path beside the file at the
    // path, and whether a file name (no folder) is one for the target's name.
    static QString makePath(const QString& targetPath);
    static bool isFor(const QString& name, const QString& targetName);

    // The shell pattern every temporary name matches (for a folder
    // listing's filter; isFor() decides).
    static QString pattern();
};
