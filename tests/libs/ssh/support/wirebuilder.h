// Small writers of SSH wire fields and keyless packet frames for the tests,
// written apart from the library's own encoders.
#pragma once

#include <QByteArray>
#include <QList>

namespace WireBuilder {

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, 0);
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

inline QByteArray str(const QByteArray &s) { return u32(quint32(s.size())) + s; }
inline QByteArray boolean(bool b) { return QByteArray(1, b ? 1 : 0); }
inline QByteArray byte(quint8 b) { return QByteArray(1, char(b)); }

// A keyless frame: length, padding length, payload, padding (at least 4
// bytes, whole frame a multiple of 8, unless a padding size is given).
inline QByteArray frame(const QByteArray &payload, int padding = -1)
{
    if (padding < 0) {
        padding = 8 - (5 + payload.size()) % 8;
        if (padding < 4)
            padding += 8;
    }
    return u32(quint32(1 + payload.size() + padding)) + byte(quint8(padding)) + payload
        + QByteArray(padding, 'P');
}

inline QByteArray join(const QList<QByteArray> &fields)
{
    QByteArray all;
    for (const QByteArray &f : fields)
        all += f;
    return all;
}

} // namespace WireBuilder
