// Writers of SFTP packets for the tests, apart from the library's builder,
// and a reader of the SFTP requests a recorded channel sent.
#pragma once

#include "support/wirebuilder.h"

#include <QByteArray>
#include <QList>

namespace SftpWire {

// The high half goes first, and the cast in the second call keeps only the low 32 bits:
// 0x100000002 is written as the words 1 and 2.
inline QByteArray u64(quint64 v) { return WireBuilder::u32(quint32(v >> 32)) + WireBuilder::u32(quint32(v)); }

// A whole packet: length, type, request id and fields.
inline QByteArray packet(quint8 type, quint32 id, const QByteArray &fields)
{
    const QByteArray body = WireBuilder::byte(type) + WireBuilder::u32(id) + fields;
    // The length counts the type, id and fields but not its own four bytes, so a packet without
    // fields has length 5 and takes 9 bytes.
    return WireBuilder::u32(quint32(body.size())) + body;
}
// Has no request id: the version number stands where packet() puts the id, so idOf() must not be
// used on it.
inline QByteArray version(quint32 v, const QByteArray &extensions = QByteArray())
{
    const QByteArray body = WireBuilder::byte(2) + WireBuilder::u32(v) + extensions;
    return WireBuilder::u32(quint32(body.size())) + body;
}
inline QByteArray status(quint32 id, quint32 code, const QByteArray &message = QByteArray())
{
    return packet(101, id, WireBuilder::u32(code) + WireBuilder::str(message) + WireBuilder::str("en"));
}
inline QByteArray handle(quint32 id, const QByteArray &h) { return packet(102, id, WireBuilder::str(h)); }
inline QByteArray data(quint32 id, const QByteArray &d) { return packet(103, id, WireBuilder::str(d)); }
// The leading word is a bit mask of the attributes that follow: 1 announces a size, 4 in
// modeAttrs() the permissions.
inline QByteArray sizeAttrs(quint64 size) { return WireBuilder::u32(1) + u64(size); }
inline QByteArray attrs(quint32 id, const QByteArray &a) { return packet(105, id, a); }
inline QByteArray modeAttrs(quint32 mode) { return WireBuilder::u32(4) + WireBuilder::u32(mode); }
inline QByteArray nameEntry(const QByteArray &name, const QByteArray &a)
{
    // The name goes out twice, as the file name and as the long listing text, before the
    // attributes.
    return WireBuilder::str(name) + WireBuilder::str(name) + a;
}
inline QByteArray names(quint32 id, const QList<QByteArray> &entries)
{
    return packet(104, id, WireBuilder::u32(quint32(entries.size())) + WireBuilder::join(entries));
}

// Splits the data of SSH_MSG_CHANNEL_DATA payloads into SFTP packets.
inline QList<QByteArray> requests(const QList<QByteArray> &payloads)
{
    // Payloads are joined before splitting, since one SFTP packet may span several channel
    // messages. The channel number is not checked, so pass the payloads of one channel only.
    QByteArray stream;
    for (const QByteArray &p : payloads) {
        // Skips the message number (1 byte), the channel number (4) and the length of the data
        // string (4).
        if (!p.isEmpty() && quint8(p.at(0)) == 94)
            stream += p.mid(9);
    }
    QList<QByteArray> out;
    while (stream.size() >= 4) {
        const quint32 len = quint32(quint8(stream[0])) << 24 | quint32(quint8(stream[1])) << 16
            | quint32(quint8(stream[2])) << 8 | quint32(quint8(stream[3]));
        out << stream.left(int(len) + 4);
        stream.remove(0, int(len) + 4);
    }
    return out;
}

inline quint32 be32(const QByteArray &b, int at)
{
    // The quint8 casts keep bytes from 0x80 up from being sign-extended into the higher bits. The
    // caller ensures that four bytes exist from 'at' on.
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16
        | quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}
// Offsets count from the length field that requests() leaves in place: type at 4, id at 5 to 8.
inline int typeOf(const QByteArray &request) { return quint8(request.at(4)); }
inline quint32 idOf(const QByteArray &request) { return be32(request, 5); }

} // namespace SftpWire
