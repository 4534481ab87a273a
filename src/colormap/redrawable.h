// What the annotation editors need of a 3D view: an immediate repaint after
// every change. The view implements it; the editors keep it as a plain,
// non-owning pointer.
#pragma once

class IRedrawable
{
public:
    virtual ~IRedrawable() = default;

    // Marks the whole view for redrawing; repaints at once when immediate is
    // true, else schedules an update.
    virtual void Redraw(bool immediate) = 0;
};
