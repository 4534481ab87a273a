// The colour-bar legend that every drawable owns (and every simulation keeps
// one of per view): a title, a subtitle, a colour bar of the drawable's
// colormap and value labels, with their fonts, colours and visibility.
// Layout, painting and the editor go through the views' ILegendPainter.
#pragma once

#include "colormap/annotation.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

class ILegendPainter;

class CAnnotationColormap : public CAnnotation
{
public:
    CAnnotationColormap();
    // Copies every stored field; the copy's layout starts out of date.
    CAnnotationColormap(const CAnnotationColormap& other);
    // Copies every stored field; the target keeps its layout flag and shown
    // subtitle.
    CAnnotationColormap& operator=(const CAnnotationColormap& other);
    ~CAnnotationColormap() override;

    QByteArray saveToByteArray() const override;
    // The same form with `drawableId` in the place of the legend's own.
    QByteArray saveToByteArray(qint64 drawableId) const;
    // Checks the stream after each field and bounds the label-rectangle count
    // by the bytes left; the label count, decimals and bar size are clamped
    // to 0-100, 0-99 and 1-5000. False, and nothing changed, for bytes that
    // end early or carry a malformed field.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Stores the position and lays out again.
    void setPosition(QPoint position) override;
    void renderSelf(QPainter* painter) override;
    QRect getRect() const override;
    bool Modify(IRedrawable* view) override;

    // Lays the legend out through the views' painter; without one it only
    // marks the layout stale.
    void UpdateSize();
    // Lays a shown legend whose layout is stale out now, as a view does
    // before it draws it (on the GUI thread, through the views' painter;
    // nothing otherwise). The layout is part of the byte form, and views
    // lay many legends out between their frames, at times of their own:
    // saved after this, a shown legend gives the same bytes whether a
    // view laid it out yet or not.
    void layOutIfShown();
    // The drawable whose colormap, range and variable the legend shows.
    void DrawableId(qint64 id);

    // Paints the legends in their order through the views' painter, as
    // their renderSelf one after the other would; nothing without a painter.
    static void renderLegends(const QVector<CAnnotationColormap*>& legends, QPainter* painter);
    // The views' painter, or null; GUI thread only.
    static void setLegendPainter(ILegendPainter* painter);
    static ILegendPainter* legendPainter();

    bool m_bUpdateSize;  // the layout is out of date
    qint64 m_nDrawableId; // -1: none
    QRect m_rectFrame;
    QRect m_rectBar;
    QRect m_rectTitle;
    QRect m_rectSubTitle;
    QVector<QRect> m_listLabelRect; // one per value label, the minimum first
    bool m_bTitleVisible;
    QString m_sTitle; // empty: the name of the drawable's scalar variable
    QFont m_fontTitle;
    QColor m_colorTitle;
    bool m_bSubTitleVisible;
    QString m_sSubTitle; // empty: worked out from the owning selectable
    QString m_sSubTitleShown; // laid out, neither stored nor copied
    QFont m_fontSubTitle;
    QColor m_colorSubTitle;
    bool m_bLabelVisible;
    qint64 m_nLabelCount;
    QFont m_fontLabel;
    QColor m_colorLabel;
    int m_nNumericalFormat; // 0 fixed point, otherwise exponential
    qint64 m_nFloatingPoint; // digits after the decimal point
    QSize m_sizeColorbar;

private:
    void copyStoredFields(const CAnnotationColormap& other);
};
