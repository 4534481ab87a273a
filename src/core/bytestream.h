// Reading a byte array from a QDataStream as its operator>> does (a 32-bit
// length, 0xffffffff for a null array, then the bytes), but refusing a length
// beyond the bytes the stream's device still holds before anything is
// allocated: operator>> grows the array a megabyte at a time towards any
// length it reads, which makes every damaged length cost a megabyte.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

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
