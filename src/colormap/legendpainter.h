// The hook through which the 3D views lay out, paint and edit colour-bar
// legends: a legend's layout needs its drawable, its variable and the
// selectable that owns it, which live above this library. The views register
// one painter at start-up; without it a legend only marks its layout stale,
// draws nothing and opens no editor.
#pragma once

#include <QVector>

class CAnnotationColormap;
class IRedrawable;
class QPainter;

class ILegendPainter
{
public:
    virtual ~ILegendPainter() = default;

    virtual void UpdateSize(CAnnotationColormap& legend) = 0;
    virtual void renderSelf(CAnnotationColormap& legend, QPainter* painter) = 0;
    virtual bool Modify(CAnnotationColormap& legend, IRedrawable* view) = 0;
    // Paints the legends in the order given, the picture that each one's
    // renderSelf after the other gives.
    virtual void renderLegends(const QVector<CAnnotationColormap*>& legends, QPainter* painter)
    {
        for (CAnnotationColormap* legend : legends)
            renderSelf(*legend, painter);
    }
};
