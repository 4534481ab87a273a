// The base of the view annotations and its byte form.
#include "colormap/annotation.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Qt 5.15's brush layout: style (1 byte), colour (11 bytes); a gradient then
// has its type, coordinate mode, spread and interpolation (4 x int32) and
// its stop count (uint32), each stop a double and a colour.
constexpr int BRUSH_HEAD = 1 + 11;
constexpr int GRADIENT_COUNT_AT = BRUSH_HEAD + 16;
constexpr int GRADIENT_STOP = 8 + 11;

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
    quint32 count = 0;
    for (int i = 0; i < 4; ++i)
        count = (count << 8) | quint8(head.at(GRADIENT_COUNT_AT + i));
    const qint64 left = device->bytesAvailable() - (GRADIENT_COUNT_AT + 4);
    return qint64(count) <= left / GRADIENT_STOP;
}

bool CAnnotation::readBrush(QDataStream& stream, QBrush& brush)
{
    if (!brushFits(stream))
        return false;
    stream >> brush;
    return stream.status() == QDataStream::Ok;
}

QByteArray CAnnotation::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    stream << m_bVisible << m_bHighlighted << m_bBackground << m_bOutline << m_brushBackground << m_ptPosition
           << m_size << m_bEnabled;
    return bytes;
}

bool CAnnotation::loadFromByteArray(QByteArray bytes, double version)
{
    Q_UNUSED(version); // one layout for every file version
    QDataStream stream(bytes);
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
