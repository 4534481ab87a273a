// A text box over a 3D view.
#include "colormap/annotationtext.h"

#include "colormap/textannotationeditor.h"
#include "core/bytestream.h"
#include "core/preferences.h"
#include "core/storedstream.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Measures a line of text, derives its frame from that, paints both and converts them to and from
// bytes; editing is handed to the one editor registered here, which is not owned. UpdateSize
// computes the rectangles that renderSelf and getRect use, so it has to run after a direct change
// to the text, font or position. Loading takes the rectangles from the bytes instead of measuring
// again.
ITextAnnotationEditor* g_pEditor = nullptr;

} // namespace

CAnnotationText::CAnnotationText(QString text)
    : m_sText(std::move(text)), m_color(Qt::black)
{
    // Runs after the initialisers because it measures m_sText. QFontMetrics needs a running GUI
    // application.
    UpdateSize();
}

CAnnotationText::~CAnnotationText() = default;

void CAnnotationText::UpdateSize()
{
    const QFontMetrics metrics(m_font);
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(m_sText);
    const QPoint p = getPosition();
    m_size = QSize(w + 3, h);
    // QRect's corner form includes both corners, hence the uneven offsets. With p at (10, 20), w
    // 50 and h 12, the text covers x 10 to 62 and y 20 to 31, and the frame runs from (5, 15) to
    // (67, 36), 5 pixels beyond it on each side.
    m_rectFrame = QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + w + 7, p.y() + h + 4));
    m_rectText = QRect(p, m_size);
}

void CAnnotationText::setPosition(QPoint position)
{
    m_ptPosition = position;
    UpdateSize();
}

QRect CAnnotationText::getRect() const
{
    return m_rectFrame;
}

void CAnnotationText::renderSelf(QPainter* painter)
{
    const QFont savedFont = painter->font();
    const QBrush savedBrush = painter->brush();
    const QPen savedPen = painter->pen();
    painter->setFont(m_font);

    // Visibility only decides the selection outline here; the text is painted either way, so
    // skipping a hidden annotation is up to the caller.
    const bool selected = m_bHighlighted && isVisible();
    // Copied from the painter's pen so that its width and style carry over and only the colour
    // changes.
    QPen framePen = savedPen;
    framePen.setColor(selected ? Preferences()->m_selectColor : m_brushBackground.color());
    if (m_bBackground) {
        painter->setPen(framePen);
        painter->setBrush(m_brushBackground);
        painter->drawRect(m_rectFrame);
    }
    // A selected box is outlined even when filled or when its outline is off.
    if ((m_bOutline && !m_bBackground) || selected) {
        painter->setPen(framePen);
        painter->drawLine(m_rectFrame.topLeft(), m_rectFrame.topRight());
        painter->drawLine(m_rectFrame.topRight(), m_rectFrame.bottomRight());
        painter->drawLine(m_rectFrame.bottomRight(), m_rectFrame.bottomLeft());
        painter->drawLine(m_rectFrame.bottomLeft(), m_rectFrame.topLeft());
    }

    QPen textPen = savedPen;
    textPen.setColor(m_color);
    painter->setPen(textPen);
    painter->drawText(m_rectText, Qt::AlignCenter, m_sText);

    // The painter is shared with whatever is drawn next, so its font, brush and pen are put back.
    painter->setFont(savedFont);
    painter->setBrush(savedBrush);
    painter->setPen(savedPen);
}

QByteArray CAnnotationText::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    stream << CAnnotation::saveToByteArray() << m_sText << m_font << m_color << m_rectFrame << m_rectText;
    return bytes;
}

bool CAnnotationText::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    prepareStream(stream);
    // Fields go into a copy, so a failure at any point leaves this annotation as it was.
    CAnnotationText loaded(*this);
    const auto ok = [&stream] { return stream.status() == QDataStream::Ok; };
    QByteArray base;
    readByteArray(stream, base);
    if (!ok() || !loaded.CAnnotation::loadFromByteArray(base, version))
        return false;
    readString(stream, loaded.m_sText);
    if (!ok())
        return false;
    if (!readFont(stream, loaded.m_font))
        return false;
    stream >> loaded.m_color;
    if (!ok())
        return false;
    stream >> loaded.m_rectFrame;
    if (!ok())
        return false;
    stream >> loaded.m_rectText;
    if (!ok())
        return false;
    *this = loaded;
    return true;
}

bool CAnnotationText::Modify(IRedrawable* view)
{
    return g_pEditor ? g_pEditor->edit(*this, view) : false;
}

void CAnnotationText::setEditor(ITextAnnotationEditor* editor)
{
    g_pEditor = editor;
}

ITextAnnotationEditor* CAnnotationText::editor()
{
    return g_pEditor;
}
