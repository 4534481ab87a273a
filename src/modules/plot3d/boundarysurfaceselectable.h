// CBoundarySurfaceSelectable shows one boundary patch of a Plot3D block: a
// block surface with a name for the item panel and the status bar.
#pragma once

#include "selectables/surfaceselectable.h"

class CBoundarySurfaceSelectable : public CSurfaceSelectable
{
    Q_OBJECT

public:
    CBoundarySurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                               Direction_e direction, qint64 constantValue, IVector3D ijkMin, IVector3D ijkMax,
                               bool addToManager);
    ~CBoundarySurfaceSelectable() override;

    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    // A boundary patch of the same name in the other view (a Split > Copy).
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    void setName(const QString& name) { m_name = name; }
    QString getName() const { return m_name; }
    QString getBoundaryConditionName() const override { return m_name; }

private:
    QString m_name;
};
