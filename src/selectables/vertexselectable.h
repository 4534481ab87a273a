// CVertexSelectable is the selectable of a vertex item: one point marker at
// the position kept in its data property "XYZ", with the item's texts.
#pragma once

#include "selectables/itemselectable.h"

class CPointDrawable;

class CVertexSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    CVertexSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    ~CVertexSelectable() override;

    // A registered copy at the same position with the same display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // Stores the position, moves the marker and redraws the simulation's views.
    virtual void setXYZ(const DVector3D& position);
    // The stored position; the origin when none is stored.
    virtual DVector3D getXYZ() const;

    CPointDrawable* getDrawable() const { return m_pDrawable; }

private:
    CPointDrawable* m_pDrawable = nullptr;
};
