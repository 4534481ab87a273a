// SftpNameCodec carries file names as the bytes they are through the
// QStrings of the SFTP client, on the wire and on the local disk alike: a
// name need not be UTF-8 ("caf\xe9.dat"), and such a name must reach the
// server, or the local file it names, byte for byte. Valid UTF-8 decodes as
// usual; each byte that is not part of a valid sequence becomes a lone
// surrogate U+DC80..U+DCFF, which no valid UTF-8 decodes to, and encodes
// back to that byte. Names that are UTF-8 give the same bytes as
// QString::toUtf8() and QFile::encodeName(); the program's local names are
// UTF-8 (Qt takes UTF-8 for the local encoding in the C locale too).
#pragma once

#include <QByteArray>
#include <QString>

namespace Ssh {
namespace Internal {

class SftpNameCodec
{
public:
    static QString decode(const QByteArray &bytes);
    static QByteArray encode(const QString &name);
    // The name as a person reads it in a message: each byte that is not
    // UTF-8 as "\xNN".
    static QString display(const QString &name);

    // A new temporary file's path beside the file at the path (local or
    // remote), by CTemporaryName's form over the name's bytes.
    static QString temporaryPathFor(const QString &path);
    // The last component of a path ("/a/b" gives "b"), and the folder
    // before it ("/a"; "/" for a file at the root, "." for a bare name).
    static QString fileNameOf(const QString &path);
    static QString folderOf(const QString &path);
};

} // namespace Internal
} // namespace Ssh
