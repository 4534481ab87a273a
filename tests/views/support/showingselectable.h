// A selectable of the view tests that shows the drawables it is given and
// offers their legends, and the camera record the tests hand to a view.
#pragma once

#include "selectables/selectable.h"
#include "simulation/camera.h"

class CShowingSelectable : public CSelectable
{
public:
    CShowingSelectable(qint64 simulationId, qint64 viewId, qint64 mask = 1)
        : CSelectable(mask, simulationId, viewId, -1, true)
    {
        setIsSupportAnnotationColormap(true);
    }
    ~CShowingSelectable() override
    {
        unregister();
        m_drawables.clear();
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    void show(IDrawable* drawable)
    {
        m_drawables.append(drawable);
        drawable->setSelectable(this);
    }
};

// A camera looking at the centre with the visible size, for a widget rectangle.
inline SCamera camera(QPointF centre, QSizeF size, QRect rect)
{
    SCamera c;
    c.viewCenter = centre;
    c.viewSize = size;
    c.rect = rect;
    return c;
}
