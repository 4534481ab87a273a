// CCylinderSelectable shows a cylinder phantom in one view: it owns the
// cylinder drawable, into which the phantom pushes its radii and span.
#pragma once

#include "selectables/itemselectable.h"

#include <QPointF>

class CCylinderDrawable;

class CCylinderSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager at once.
    CCylinderSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId, QPointF R0,
                        QPointF R1, double span);
    ~CCylinderSelectable() override;

    // A registered copy with the drawable's current shape and this display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    CCylinderDrawable* getDrawable() const { return m_pDrawable; }

private:
    CCylinderDrawable* m_pDrawable = nullptr;
};
