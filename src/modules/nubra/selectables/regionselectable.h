// CRegionSelectable shows a region phantom in one view: it owns the region
// drawable, into which the phantom pushes the box's two corners.
#pragma once

#include "core/dvector3d.h"

#include "selectables/itemselectable.h"

class CRegionDrawable;

class CRegionSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager at once.
    CRegionSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId, DVector3D start,
                      DVector3D end);
    ~CRegionSelectable() override;

    // A registered copy with the drawable's current shape and this display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    CRegionDrawable* getDrawable() const { return m_pDrawable; }

private:
    CRegionDrawable* m_pDrawable = nullptr;
};
