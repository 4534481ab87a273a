// Reading a byte array or a string from a QDataStream as its operator>> does
// (a 32-bit length, 0xffffffff for a null one, then the bytes), but refusing a length
// beyond the bytes the stream's device still holds before anything is
// allocated: operator>> grows the array a megabyte at a time towards any
// length it reads, which makes every damaged length cost a megabyte.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

// False, with the stream's status set to ReadPastEnd, when the bytes are not
// all there; 'bytes' is then empty.
inline bool readByteArray(QDataStream& in, QByteArray& bytes)
{
    bytes.clear();
    if (in.status() != QDataStream::Ok)
        return false;
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok)
        return false;
    if (length == 0xffffffffu)
        return true;
    const QIODevice* device = in.device();
    if (!device || qint64(length) > device->bytesAvailable()) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    bytes.resize(int(length));
    if (in.readRawData(bytes.data(), int(length)) != int(length)) {
        bytes.clear();
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

// Reads a string as operator>> does (a 32-bit length in bytes, 0xffffffff
// for a null string, then UTF-16 in the stream's byte order), refusing a
// length beyond the bytes the device still holds before anything is
// allocated, as readByteArray does. False, with the stream's status set,
// when the string is not all there.
inline bool readString(QDataStream& in, QString& text)
{
    if (in.status() != QDataStream::Ok)
        return false;
    QIODevice* device = in.device();
    if (device) {
        const QByteArray head = device->peek(4);
        if (head.size() == 4) {
            const auto b = [&head](int i) { return quint32(quint8(head.at(i))); };
            const quint32 length = in.byteOrder() == QDataStream::BigEndian
                                       ? b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)
                                       : b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0);
            if (length != 0xffffffffu && qint64(length) > device->bytesAvailable() - 4) {
                text.clear();
                in.skipRawData(4);
                in.setStatus(QDataStream::ReadPastEnd);
                return false;
            }
        }
    }
    in >> text;
    return in.status() == QDataStream::Ok;
}
