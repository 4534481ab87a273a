// A QDataStream for the bytes Orvel keeps (case files, display states, undo
// steps, layouts, legends, view ids, data packs): its version is fixed, so a
// newer Qt writes and reads the same bytes as the one the files were made with.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

class CStoredStream : public QDataStream
{
public:
    // The version every kept byte form is written and read with.
    static constexpr QDataStream::Version kVersion = QDataStream::Qt_5_15;

    CStoredStream();
    explicit CStoredStream(QIODevice* device);
    CStoredStream(QByteArray* bytes, QIODevice::OpenMode mode);
    explicit CStoredStream(const QByteArray& bytes);
};
