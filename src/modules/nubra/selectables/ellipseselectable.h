// CEllipseSelectable shows an ellipse phantom in one view: it owns the
// ellipse drawable, into which the phantom pushes its semi-axes and signed span.
#pragma once

#include "selectables/itemselectable.h"

class CEllipseDrawable;

class CEllipseSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager at once.
    CEllipseSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId, double A, double B,
                       double span);
    ~CEllipseSelectable() override;

    // A registered copy with the drawable's current shape and this display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    CEllipseDrawable* getDrawable() const { return m_pDrawable; }

private:
    CEllipseDrawable* m_pDrawable = nullptr;
};
