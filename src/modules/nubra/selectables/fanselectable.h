// CFanSelectable shows a fan phantom in one view: it owns the fan drawable,
// into which the phantom pushes its stored points and span.
#pragma once

#include "core/dvector3d.h"
#include "selectables/itemselectable.h"

#include <QVector>

class CFanDrawable;

class CFanSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager at once.
    CFanSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId, QVector<DVector3D> points,
                   double span);
    ~CFanSelectable() override;

    // A registered copy with the drawable's current shape and this display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    CFanDrawable* getDrawable() const { return m_pDrawable; }

private:
    CFanDrawable* m_pDrawable = nullptr;
};
