// The byte form of a data pack: a writer, a size counter and a bounded reader
// of the numbers, texts and lists it is made of, byte for byte as a
// big-endian QDataStream of version Qt_5_15 writes them. Only the data
// pack's own sources use it.
#pragma once

#include "core/storedstream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace DataPackBytes {

// Strings entering a pack are never null, so that equal content always
// writes equal bytes (Qt writes a null and an empty string differently).
inline QString normalized(const QString& s)
{
    return s.isNull() ? QString(QLatin1String("")) : s;
}

inline QStringList normalized(QStringList list)
{
    for (QString& s : list)
        if (s.isNull())
            s = normalized(s);
    return list;
}

// Appends a byte form to the end of an array, byte for byte as a QDataStream
// of version Qt_5_15 in big-endian order writes it, without a stream and its
// buffer device for every number and text (a pack's form is mostly counts
// and short texts). The array grows in steps; finish() cuts it to what was
// written.
class Writer
{
public:
    explicit Writer(QByteArray& out) : m_out(out), m_end(out.size()) {}

    void count(int n) { raw(quint32(qint32(n))); }
    void value(long long v) { raw(quint64(qint64(v))); }
    void value(bool v) { *room(1) = char(v ? 1 : 0); }
    void value(double v)
    {
        quint64 bits = 0;
        static_assert(sizeof bits == sizeof v, "a double takes eight bytes");
        std::memcpy(&bits, &v, sizeof bits);
        raw(bits);
    }
    void value(const QPoint& v)
    {
        raw(quint32(qint32(v.x())));
        raw(quint32(qint32(v.y())));
    }
    void value(const QPointF& v)
    {
        value(v.x());
        value(v.y());
    }
    void value(const IVector3D& v)
    {
        value(static_cast<long long>(v.x));
        value(static_cast<long long>(v.y));
        value(static_cast<long long>(v.z));
    }
    void value(const DVector3D& v)
    {
        value(v.x);
        value(v.y);
        value(v.z);
    }
    void value(const DMatrix4x4& v)
    {
        for (double d : v.m)
            value(d);
    }
    // Colours and fonts keep Qt's own record.
    void value(const QColor& v) { streamed(v); }
    void value(const QFont& v) { streamed(v); }

    // A null text is written as the length 0xffffffff, as Qt does.
    void string(const QString& s)
    {
        if (s.isNull()) {
            raw(quint32(0xffffffffu));
            return;
        }
        const int n = s.size();
        char* at = room(4 + 2 * n);
        qToBigEndian<quint32>(quint32(2 * n), at);
        qToBigEndian<quint16>(s.constData(), n, at + 4);
    }

    void names(const QStringList& list)
    {
        count(list.size());
        for (const QString& s : list)
            string(s);
    }

    template <typename T> void counted(const QVector<T>& values)
    {
        count(values.size());
        for (const T& v : values)
            value(v);
    }

    // Tables without a count of their own: one value per name.
    template <typename T> void perName(const QStringList& names, const QVector<T>& values)
    {
        for (int i = 0; i < names.size(); ++i)
            value(i < values.size() ? values[i] : T());
    }

    void bytes(const QByteArray& b)
    {
        if (!b.isEmpty())
            std::memcpy(room(b.size()), b.constData(), size_t(b.size()));
    }

    void finish() { m_out.resize(m_end); }

private:
    // The next n bytes to write; the array grows by more than asked for, so
    // that most writes find room.
    char* room(int n)
    {
        if (n > m_out.size() - m_end) {
            m_out.resize(m_end + n + 1024);
            m_data = m_out.data();
        }
        char* at = m_data + m_end;
        m_end += n;
        return at;
    }

    template <typename T> void raw(T v) { qToBigEndian<T>(v, room(int(sizeof v))); }

    template <typename T> void streamed(const T& v)
    {
        QByteArray b;
        CStoredStream s(&b, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::BigEndian);
        s << v;
        bytes(b);
    }

    QByteArray& m_out;
    char* m_data = nullptr;
    int m_end;
};

// Counts the bytes a Writer would write.
class Counter
{
public:
    void count(int) { m_size += 4; }
    void value(long long) { m_size += 8; }
    void value(bool) { m_size += 1; }
    void value(double) { m_size += 8; }
    void value(const QPoint&) { m_size += 8; }
    void value(const QPointF&) { m_size += 16; }
    void value(const IVector3D&) { m_size += 24; }
    void value(const DVector3D&) { m_size += 24; }
    void value(const DMatrix4x4&) { m_size += 128; }
    void value(const QColor& v) { streamed(v); }
    void value(const QFont& v) { streamed(v); }
    void string(const QString& s) { m_size += s.isNull() ? 4 : 4 + 2 * qint64(s.size()); }
    void names(const QStringList& list)
    {
        count(list.size());
        for (const QString& s : list)
            string(s);
    }
    template <typename T> void counted(const QVector<T>& values)
    {
        count(values.size());
        for (const T& v : values)
            value(v);
    }
    template <typename T> void perName(const QStringList& names, const QVector<T>& values)
    {
        for (int i = 0; i < names.size(); ++i)
            value(i < values.size() ? values[i] : T());
    }
    void bytes(const QByteArray& b) { m_size += b.size(); }
    qint64 size() const { return m_size; }

private:
    template <typename T> void streamed(const T& v)
    {
        QByteArray b;
        CStoredStream s(&b, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::BigEndian);
        s << v;
        m_size += b.size();
    }

    qint64 m_size = 0;
};

// Reads a byte form with every count and length bounded by the bytes left,
// so that damaged input can neither over-allocate nor read past the end.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : m_stream(bytes), m_size(bytes.size())
    {
        m_stream.setByteOrder(QDataStream::BigEndian);
    }

    bool ok() const { return m_stream.status() == QDataStream::Ok; }
    qint64 left() const { return m_size - m_stream.device()->pos(); }

    // A count whose elements, each at least minBytes long, fit in what is left.
    bool count(int& n, qint64 minBytes)
    {
        qint32 c = 0;
        m_stream >> c;
        if (!ok() || c < 0 || qint64(c) * minBytes > left())
            return false;
        n = c;
        return true;
    }

    bool string(QString& out)
    {
        if (!skipString())
            return false;
        m_stream.device()->seek(m_lastStart);
        m_stream >> out;
        out = normalized(out);
        return ok();
    }

    bool names(QStringList& out)
    {
        int n = 0;
        if (!count(n, 4))
            return false;
        out.clear();
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            QString s;
            if (!string(s))
                return false;
            out.append(s);
        }
        return true;
    }

    bool bytes(QByteArray& out)
    {
        quint32 len = 0;
        m_stream >> len;
        if (!ok() || len == 0xffffffffu || qint64(len) > left())
            return false;
        out.resize(int(len));
        return m_stream.readRawData(out.data(), int(len)) == int(len);
    }

    template <typename T> bool value(T& out)
    {
        m_stream >> out;
        return ok();
    }

    bool value(long long& out)
    {
        qint64 v = 0;
        m_stream >> v;
        out = v;
        return ok();
    }

    bool value(QColor& out)
    {
        // Qt copies a colour's model as an enumeration: one outside it is
        // undefined, so the colour-model byte is checked before Qt's reader runs.
        const qint64 start = m_stream.device()->pos();
        qint8 spec = 0;
        m_stream >> spec;
        if (!ok() || spec < QColor::Invalid || spec > QColor::ExtendedRgb || !skipRaw(10))
            return false;
        m_stream.device()->seek(start);
        m_stream >> out;
        return ok();
    }

    bool value(QFont& out)
    {
        // Walk the font's record first (family, style name, fixed fields,
        // family list) so that Qt's reader only sees lengths that fit.
        const qint64 start = m_stream.device()->pos();
        if (!skipString() || !skipString() || !skipRaw(31))
            return false;
        int families = 0;
        if (!count(families, 4))
            return false;
        for (int i = 0; i < families; ++i)
            if (!skipString())
                return false;
        const qint64 end = m_stream.device()->pos();
        m_stream.device()->seek(start);
        m_stream >> out;
        return ok() && m_stream.device()->pos() == end;
    }

    template <typename T> bool counted(QVector<T>& out, qint64 minBytes)
    {
        int n = 0;
        if (!count(n, minBytes))
            return false;
        out.clear();
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            T v;
            if (!value(v))
                return false;
            out.append(v);
        }
        return true;
    }

    template <typename T> bool perName(int names, QVector<T>& out, qint64 bytesEach)
    {
        if (qint64(names) * bytesEach > left())
            return false;
        out.clear();
        out.reserve(names);
        for (int i = 0; i < names; ++i) {
            T v;
            if (!value(v))
                return false;
            out.append(v);
        }
        return true;
    }

private:
    bool skipRaw(qint64 n)
    {
        if (n > left())
            return false;
        return m_stream.skipRawData(int(n)) == n;
    }

    bool skipString()
    {
        m_lastStart = m_stream.device()->pos();
        quint32 len = 0;
        m_stream >> len;
        if (!ok())
            return false;
        if (len == 0xffffffffu)
            return true;
        if ((len & 1u) || qint64(len) > left())
            return false;
        return skipRaw(len);
    }

    CStoredStream m_stream;
    qint64 m_size;
    qint64 m_lastStart = 0;
};

inline bool readStrings(Reader& r, QStringList& out)
{
    return r.names(out);
}

inline bool readIntLists(Reader& r, QVector<QVector<long long>>& out)
{
    int n = 0;
    if (!r.count(n, 4))
        return false;
    out.clear();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        QVector<long long> list;
        if (!r.counted(list, 8))
            return false;
        out.append(list);
    }
    return true;
}

inline bool readStringLists(Reader& r, QVector<QStringList>& out)
{
    int n = 0;
    if (!r.count(n, 4))
        return false;
    out.clear();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        QStringList list;
        if (!r.names(list))
            return false;
        out.append(list);
    }
    return true;
}

} // namespace DataPackBytes
