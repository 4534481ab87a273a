// Bounds-checked readers of the SSH wire types.
#include "sshpacketparser.h"

namespace Ssh {
namespace Internal {

namespace {

// The field [offset, offset + count) lies inside the data, without wrap-around.
void checkRange(const QByteArray &data, quint32 offset, quint64 count)
{
    const quint64 size = quint64(data.size());
    // The subtraction cannot wrap because the first test rules out an offset beyond the end. With
    // 10 bytes of data, offset 8 and count 4 throw, as 4 > 10 - 8; offset 10 with count 0 passes.
    if (quint64(offset) > size || count > size - quint64(offset))
        throw SshPacketParseException();
}

} // namespace

quint32 SshPacketParser::asUint32(const QByteArray &data, quint32 offset)
{
    checkRange(data, offset, 4);
    const auto *p = reinterpret_cast<const uchar *>(data.constData()) + offset;
    // Big-endian: the bytes 00 00 01 02 give 258. Each byte is read as uchar and widened before
    // its shift, since a signed char would sign-extend and a first byte of 0x80 or more would
    // overflow an int.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint64 SshPacketParser::asUint64(const QByteArray &data, quint32 offset)
{
    // Covers all eight bytes at once, so offset + 4 cannot wrap in the second read below.
    checkRange(data, offset, 8);
    return (quint64(asUint32(data, offset)) << 32) | asUint32(data, offset + 4);
}

bool SshPacketParser::readBool(const QByteArray &data, quint32 offset)
{
    checkRange(data, offset, 1);
    return data.at(int(offset)) != 0;
}

bool SshPacketParser::readBool(const QByteArray &data, quint32 *offset)
{
    const bool b = readBool(data, *offset);
    // Moves on after the read has succeeded: a throw leaves the caller's offset where it was, as
    // in the other pointer overloads.
    ++*offset;
    return b;
}

quint8 SshPacketParser::readByte(const QByteArray &data, quint32 *offset)
{
    checkRange(data, *offset, 1);
    const quint8 b = quint8(data.at(int(*offset)));
    ++*offset;
    return b;
}

quint32 SshPacketParser::readUint32(const QByteArray &data, quint32 offset)
{
    return asUint32(data, offset);
}

quint32 SshPacketParser::readUint32(const QByteArray &data, quint32 *offset)
{
    const quint32 v = asUint32(data, *offset);
    *offset += 4;
    return v;
}

quint64 SshPacketParser::readUint64(const QByteArray &data, quint32 offset)
{
    return asUint64(data, offset);
}

quint64 SshPacketParser::readUint64(const QByteArray &data, quint32 *offset)
{
    const quint64 v = asUint64(data, *offset);
    *offset += 8;
    return v;
}

QByteArray SshPacketParser::readString(const QByteArray &data, quint32 offset)
{
    return readString(data, &offset);
}

QByteArray SshPacketParser::readString(const QByteArray &data, quint32 *offset)
{
    const quint32 length = asUint32(data, *offset);
    // The four length bytes are known to exist here, so *offset + 4 cannot wrap. The claimed
    // length is tested before anything is copied.
    checkRange(data, *offset + 4, length);
    const QByteArray s = data.mid(int(*offset + 4), int(length));
    *offset += 4 + length;
    return s;
}

QString SshPacketParser::filterUserString(const QByteArray &raw)
{
    QByteArray filtered = raw;
    // After this loop the bytes are all ASCII, so the UTF-8 decoding cannot meet a malformed
    // sequence. An accented letter of two bytes becomes two question marks.
    for (char &c : filtered) {
        const uchar u = uchar(c);
        if (!((u >= 0x20 && u <= 0x7e) || u == 9 || u == 10 || u == 13))
            c = '?';
    }
    return QString::fromUtf8(filtered);
}

QString SshPacketParser::readUserString(const QByteArray &data, quint32 *offset)
{
    return filterUserString(readString(data, offset));
}

SshNameList SshPacketParser::readNameList(const QByteArray &data, quint32 *offset)
{
    const quint32 length = asUint32(data, *offset);
    checkRange(data, *offset + 4, length);
    SshNameList list(length + 4);
    const quint32 start = *offset + 4;
    const quint32 end = start + length;
    quint32 nameStart = start;
    while (nameStart < end) {
        // The search runs to the end of the data, so a comma at or past the end of this field
        // belongs to a later one and is replaced by the end. For "ab,c" at offset 0, start is 4
        // and end is 8: the comma at 6 yields "ab", then 7 to 8 yields "c".
        int comma = data.indexOf(',', int(nameStart));
        if (comma < 0 || quint32(comma) >= end)
            comma = int(end);
        list.names << data.mid(int(nameStart), int(quint32(comma) - nameStart));
        nameStart = quint32(comma) + 1;
    }
    *offset = end;
    return list;
}

Botan::BigInt SshPacketParser::readBigInt(const QByteArray &data, quint32 *offset)
{
    const quint32 length = asUint32(data, *offset);
    checkRange(data, *offset + 4, length);
    Botan::BigInt value;
    // The wire format writes zero as an empty string; value then keeps its default of 0.
    if (length > 0) {
        value = Botan::BigInt(reinterpret_cast<const uint8_t *>(data.constData()) + *offset + 4,
                              length);
    }
    *offset += 4 + length;
    return value;
}

} // namespace Internal
} // namespace Ssh
