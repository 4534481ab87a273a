// CEllipsoidSelectable shows an ellipsoid phantom in one view: it owns the
// ellipsoid drawable, into which the phantom pushes its semi-axes.
#pragma once

#include "selectables/itemselectable.h"

class CEllipsoidDrawable;

class CEllipsoidSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager at once.
    CEllipsoidSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId, double A, double B);
    ~CEllipsoidSelectable() override;

    // A registered copy with the drawable's current shape and this display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    CEllipsoidDrawable* getDrawable() const { return m_pDrawable; }

private:
    CEllipsoidDrawable* m_pDrawable = nullptr;
};
