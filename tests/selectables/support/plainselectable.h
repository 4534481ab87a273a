// CPlainSelectable is the smallest concrete selectable: the base with its
// drawables given by the test (each registers itself with the drawable
// manager when made), registered at the end of its construction.
#pragma once

#include "fakedrawable.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"

class CPlainSelectable : public CSelectable
{
public:
    CPlainSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, int drawables = 0,
                     bool add = true)
        : CSelectable(mask, simulationId, viewId, itemId, false)
    {
        for (int i = 0; i < drawables; ++i) {
            auto* drawable = new CFakeDrawable(simulationId, viewId, itemId);
            drawable->setSelectable(this);
            m_drawables.append(drawable);
        }
        if (add) {
            SelectableManager()->addSelectable(this);
        }
    }
    ~CPlainSelectable() override { unregister(); }

    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }

    CFakeDrawable* drawable(int i) const { return static_cast<CFakeDrawable*>(m_drawables.at(i)); }
};
