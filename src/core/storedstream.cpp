// A QDataStream whose version is that of Orvel's kept byte forms.

#include "core/storedstream.h"

CStoredStream::CStoredStream() { setVersion(kVersion); }

CStoredStream::CStoredStream(QIODevice* device) : QDataStream(device) { setVersion(kVersion); }

CStoredStream::CStoredStream(QByteArray* bytes, QIODevice::OpenMode mode) : QDataStream(bytes, mode)
{
    setVersion(kVersion);
}

CStoredStream::CStoredStream(const QByteArray& bytes) : QDataStream(bytes) { setVersion(kVersion); }
