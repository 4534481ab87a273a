// The base of the overlays that a 3D view paints over its picture with a
// QPainter (colour-bar legends and text boxes): visibility, selection outline,
// background, position and size, and their byte form.
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

class IRedrawable;
class QDataStream;
class QFont;
class QPainter;

class CAnnotation
{
public:
    CAnnotation();
    virtual ~CAnnotation();
    CAnnotation(const CAnnotation&) = default;
    CAnnotation& operator=(const CAnnotation&) = default;

    virtual QByteArray saveToByteArray() const;
    // Reads what saveToByteArray wrote. Bytes that end early or carry a
    // malformed field give false and leave the annotation as it was.
    virtual bool loadFromByteArray(QByteArray bytes, double version);
    virtual bool isVisible() const;
    virtual void setPosition(QPoint position);
    virtual QPoint getPosition() const;
    virtual void renderSelf(QPainter* painter);
    // Where the view finds the annotation under the pointer.
    virtual QRect getRect() const;
    // Opens the annotation's editor for the view; true when accepted.
    virtual bool Modify(IRedrawable* view);

    bool m_bVisible;
    bool m_bHighlighted;   // selection outline in "Color.SelectColor" while visible
    bool m_bBackground;    // frame filled with m_brushBackground
    bool m_bOutline;       // frame outlined (only when not filled)
    QBrush m_brushBackground; // its colour is also the outline colour
    QPoint m_ptPosition;   // top-left corner of the content, widget pixels
    QSize m_size;          // size of the content
    bool m_bEnabled;

protected:
    // Version of every annotation byte form.
    static void prepareStream(QDataStream& stream);
    // A brush read straight by Qt from outside bytes can make Qt allocate
    // without bound (a gradient's stop count); true when the brush that
    // starts at the stream's position is of a known style and its stop count
    // fits the bytes left.
    static bool brushFits(const QDataStream& stream);
    // Reads a brush after brushFits; false when the stream failed.
    static bool readBrush(QDataStream& stream, QBrush& brush);
    // Likewise for a font, whose family list count Qt reserves unchecked.
    static bool fontFits(const QDataStream& stream);
    // A font that describes the default one reads as the default font.
    static bool readFont(QDataStream& stream, QFont& font);
};
