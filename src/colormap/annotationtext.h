// A text box over a 3D view: a line of text in its own font and colour, with
// an optional filled or outlined frame 5 pixels around it.
#pragma once

#include "colormap/annotation.h"

#include <QColor>
#include <QFont>
#include <QString>

class ITextAnnotationEditor;

class CAnnotationText : public CAnnotation
{
public:
    // Lays the text out at once.
    explicit CAnnotationText(QString text);
    ~CAnnotationText() override;
    CAnnotationText(const CAnnotationText&) = default;
    CAnnotationText& operator=(const CAnnotationText&) = default;

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Stores the position and lays out again.
    void setPosition(QPoint position) override;
    void renderSelf(QPainter* painter) override;
    QRect getRect() const override;
    // Opens the registered editor on this annotation for the view; true when
    // the user accepted, false without an editor.
    bool Modify(IRedrawable* view) override;

    // The dialogs' editor, or null; GUI thread only.
    static void setEditor(ITextAnnotationEditor* editor);
    static ITextAnnotationEditor* editor();

    // The content size from the font and text, and the frame and text
    // rectangles at the current position.
    void UpdateSize();

    QString m_sText;
    QFont m_font;
    QColor m_color;
    QRect m_rectFrame; // 5 pixels around the content
    QRect m_rectText;
};
