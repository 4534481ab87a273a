// The base of the view annotations and its byte form.
#include "colormap/annotation.h"
#include "core/storedstream.h"

#include <QFont>
#include <QGradient>
#include <QIODevice>
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Qt 5.15's brush layout: style (1 byte), colour (11 bytes); a gradient then
// has its type, coordinate mode, spread and interpolation (4 x int32) and
// its stop count (uint32), each stop a double and a colour.
constexpr int BRUSH_HEAD = 1 + 11;
constexpr int GRADIENT_COUNT_AT = BRUSH_HEAD + 16;
constexpr int GRADIENT_STOP = 8 + 11;
// Qt 5.15's font layout: family and style name (strings), then 31 bytes of
// sizes and flags, then the family list (uint32 count, one string each, a
// string at least its 4-byte length).
constexpr int FONT_FIXED = 31;
constexpr int STRING_LENGTH = 4;

quint32 bigEndian32(const QByteArray& bytes, qint64 at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(int(at) + i));
    return value;
}


// Whether two points hold the same bits: QPointF's own comparison is fuzzy.
bool samePoint(const QPointF& a, const QPointF& b)
{
    const double values[4] = {a.x(), a.y(), b.x(), b.y()};
    return std::memcmp(values, values + 2, 2 * sizeof(double)) == 0;
}

bool isNotNumberStop(const QGradientStop& stop)
{
    return std::isnan(stop.first);
}

// Where Qt's radial gradient puts a focal point: within the circle, short of
// its rim by a thousandth of the radius. Recomputed from the rounded values
// each time a brush is read, a point on that border can move by a bit per
// read.
QPointF radialFocalAsRead(const QPointF& center, double radius, const QPointF& focal)
{
    return QRadialGradient(center, radius, focal).focalPoint();
}

// A gradient brush as read, changed where Qt would read its own bytes back
// differently, so that what is loaded saves and reads back to the same
// bytes:
// - a stop at a position that is not a number is dropped: Qt keeps it but
//   sorts the other stops around it, another order each time;
// - a radial focal point that Qt would move again is moved a millionth of
//   the radius inside its border, or onto the centre when the circle has no
//   usable radius.
// Stops are handed to Qt one by one: their colours, as read, may carry any
// spec byte and are not copied here.
QBrush settledGradientBrush(const QBrush& brush, const QGradient& gradient)
{
    const QGradientStops stops = gradient.stops();
    const bool stopsMove = std::any_of(stops.cbegin(), stops.cend(), isNotNumberStop);
    bool focalMoves = false;
    QPointF center, focal;
    double radius = 0;
    if (gradient.type() == QGradient::RadialGradient) {
        const auto& radial = static_cast<const QRadialGradient&>(gradient);
        center = radial.center();
        focal = radial.focalPoint();
        radius = radial.radius();
        if (!samePoint(radialFocalAsRead(center, radius, focal), focal)) {
            focalMoves = true;
            QLineF line(center, focal);
            line.setLength((radius - radius * 0.001) * (1 - 1e-6));
            focal = radius > 0 ? line.p2() : center;
            if (!samePoint(radialFocalAsRead(center, radius, focal), focal))
                focal = center;
        }
    }
    if (!stopsMove && !focalMoves)
        return brush;

    // A copy keeps the spread, coordinate and interpolation modes as read.
    QGradient kept(gradient);
    if (focalMoves)
        static_cast<QRadialGradient&>(kept).setFocalPoint(focal);
    if (stopsMove) {
        kept.setStops(QGradientStops());
        for (const QGradientStop& stop : stops)
            if (!isNotNumberStop(stop))
                kept.setColorAt(stop.first, stop.second);
    }
    QBrush rebuilt(kept);
    rebuilt.setTransform(brush.transform());
    rebuilt.setColor(brush.color());
    return rebuilt;
}

// False when the string whose length starts at 'at' cannot be read whole:
// Qt would fail on it anyway (an odd length is corrupt, a longer one runs
// past the end), but only after growing the string a megabyte at a time
// towards the length it read.
bool stringFits(const QByteArray& bytes, qint64 at)
{
    const quint32 length = bigEndian32(bytes, at);
    if (length == 0xFFFFFFFFu)
        return true;
    return length % 2 == 0 && qint64(length) <= bytes.size() - at - STRING_LENGTH;
}

} // namespace

CAnnotation::CAnnotation()
    : m_bVisible(false),
      m_bHighlighted(false),
      m_bBackground(false),
      m_bOutline(false),
      m_brushBackground(Qt::white),
      m_ptPosition(50, 50),
      m_size(0, 0),
      m_bEnabled(true)
{
}

CAnnotation::~CAnnotation() = default;

void CAnnotation::prepareStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
}

bool CAnnotation::brushFits(const QDataStream& stream)
{
    QIODevice* device = stream.device();
    if (!device)
        return false;
    const QByteArray head = device->peek(GRADIENT_COUNT_AT + 4);
    if (head.size() < BRUSH_HEAD)
        return false;
    const int style = quint8(head.at(0));
    if (style == Qt::TexturePattern || style <= Qt::DiagCrossPattern)
        return true;
    if (style < Qt::LinearGradientPattern || style > Qt::ConicalGradientPattern)
        return false;
    if (head.size() < GRADIENT_COUNT_AT + 4)
        return false;
    const quint32 count = bigEndian32(head, GRADIENT_COUNT_AT);
    const qint64 left = device->bytesAvailable() - (GRADIENT_COUNT_AT + 4);
    return qint64(count) <= left / GRADIENT_STOP;
}

bool CAnnotation::readBrush(QDataStream& stream, QBrush& brush)
{
    if (!brushFits(stream))
        return false;
    stream >> brush;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (const QGradient* gradient = brush.gradient())
        brush = settledGradientBrush(brush, *gradient);
    return true;
}

bool CAnnotation::fontFits(const QDataStream& stream)
{
    QIODevice* device = stream.device();
    if (!device)
        return false;
    const QByteArray bytes = device->peek(device->bytesAvailable());
    qint64 at = 0;
    for (int i = 0; i < 2; ++i) {
        // Bytes that end before the count make Qt stop reading; it then
        // counts nothing.
        if (at + STRING_LENGTH > bytes.size())
            return true;
        // Qt skips a string's characters only for an even length; a null
        // (0xFFFFFFFF) or odd one leaves it right after the length.
        const quint32 length = bigEndian32(bytes, at);
        if (!stringFits(bytes, at))
            return false;
        at += STRING_LENGTH + (length % 2 == 0 ? qint64(length) : 0);
    }
    at += FONT_FIXED;
    if (at + 4 > bytes.size())
        return true;
    const quint32 count = bigEndian32(bytes, at);
    if (qint64(count) > (bytes.size() - at - 4) / STRING_LENGTH)
        return false;
    at += 4;
    for (quint32 i = 0; i < count && at + STRING_LENGTH <= bytes.size(); ++i) {
        if (!stringFits(bytes, at))
            return false;
        const quint32 length = bigEndian32(bytes, at);
        at += STRING_LENGTH + (length % 2 == 0 ? qint64(length) : 0);
    }
    return true;
}

bool CAnnotation::readFont(QDataStream& stream, QFont& font)
{
    if (!fontFits(stream))
        return false;
    // Read back, the default font would name each of its properties and be
    // matched afresh, often to another face with other metrics: a font that
    // describes the default one stays the default, and a legend restored
    // from a file or an undo step is laid out and drawn as it was. The
    // default font's stored bytes and description are made once (an undo
    // step of thousands of blocks reads three fonts for each), and bytes
    // that are the default font's are that font without being read.
    struct SStandard
    {
        QFont font;
        QString text;
        QByteArray bytes;
        int version = -1;
        QDataStream::ByteOrder order = QDataStream::BigEndian;
    };
    thread_local SStandard kept;
    const QFont standard;
    if (kept.version != stream.version() || kept.order != stream.byteOrder() || standard != kept.font
        || standard.resolve() != kept.font.resolve()) {
        kept.font = standard;
        kept.text = standard.toString();
        kept.bytes.clear();
        QDataStream out(&kept.bytes, QIODevice::WriteOnly);
        out.setVersion(stream.version());
        out.setByteOrder(stream.byteOrder());
        out << standard;
        kept.version = stream.version();
        kept.order = stream.byteOrder();
    }
    QIODevice* device = stream.device();
    if (device && !kept.bytes.isEmpty() && device->peek(kept.bytes.size()) == kept.bytes) {
        if (stream.skipRawData(kept.bytes.size()) != kept.bytes.size())
            return false;
        font = standard;
        return true;
    }
    stream >> font;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (font.toString() == kept.text)
        font = standard;
    return true;
}

QByteArray CAnnotation::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    stream << m_bVisible << m_bHighlighted << m_bBackground << m_bOutline << m_brushBackground << m_ptPosition
           << m_size << m_bEnabled;
    return bytes;
}

bool CAnnotation::loadFromByteArray(QByteArray bytes, double version)
{
    Q_UNUSED(version); // one layout for every file version
    CStoredStream stream(bytes);
    prepareStream(stream);
    CAnnotation loaded(*this);
    const auto ok = [&stream] { return stream.status() == QDataStream::Ok; };
    stream >> loaded.m_bVisible >> loaded.m_bHighlighted >> loaded.m_bBackground >> loaded.m_bOutline;
    if (!ok() || !readBrush(stream, loaded.m_brushBackground))
        return false;
    stream >> loaded.m_ptPosition;
    if (!ok())
        return false;
    stream >> loaded.m_size;
    if (!ok())
        return false;
    stream >> loaded.m_bEnabled;
    if (!ok())
        return false;
    CAnnotation::operator=(loaded);
    return true;
}

bool CAnnotation::isVisible() const
{
    return m_bVisible;
}

void CAnnotation::setPosition(QPoint position)
{
    m_ptPosition = position;
}

QPoint CAnnotation::getPosition() const
{
    return m_ptPosition;
}

void CAnnotation::renderSelf(QPainter* painter)
{
    Q_UNUSED(painter);
}

QRect CAnnotation::getRect() const
{
    return QRect(m_ptPosition, m_size);
}

bool CAnnotation::Modify(IRedrawable* view)
{
    Q_UNUSED(view);
    return false;
}
