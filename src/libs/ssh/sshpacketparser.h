// Stateless readers of the SSH wire types (boolean, uint32, uint64, string,
// name-list, mpint) over received bytes. Every read is bounds-checked and
// throws SshPacketParseException when the field does not lie wholly inside
// the data.
#pragma once

#include "sshexception.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <botan/bigint.h>

namespace Ssh {
namespace Internal {

struct SshNameList
{
    SshNameList() : originalLength(0) {}
    SshNameList(quint32 length) : originalLength(length) {}
    quint32 originalLength; // length field + 4: the whole field on the wire
    QList<QByteArray> names;
};

class SshPacketParser
{
public:
    static bool readBool(const QByteArray &data, quint32 offset);
    static bool readBool(const QByteArray &data, quint32 *offset);
    static quint8 readByte(const QByteArray &data, quint32 *offset);
    static quint32 readUint32(const QByteArray &data, quint32 offset);
    static quint32 readUint32(const QByteArray &data, quint32 *offset);
    static quint64 readUint64(const QByteArray &data, quint32 offset);
    static quint64 readUint64(const QByteArray &data, quint32 *offset);
    static QByteArray readString(const QByteArray &data, quint32 offset);
    static QByteArray readString(const QByteArray &data, quint32 *offset);
    static QString readUserString(const QByteArray &data, quint32 *offset);
    static SshNameList readNameList(const QByteArray &data, quint32 *offset);
    static Botan::BigInt readBigInt(const QByteArray &data, quint32 *offset);

    // Printable ASCII, tab, line feed and carriage return pass; every other
    // byte becomes '?'.
    static QString filterUserString(const QByteArray &raw);

    static quint32 asUint32(const QByteArray &data, quint32 offset);
    static quint64 asUint64(const QByteArray &data, quint32 offset);
};

} // namespace Internal
} // namespace Ssh
