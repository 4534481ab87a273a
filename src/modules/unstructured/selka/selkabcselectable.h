// CSelkaBCSelectable is the face selectable of one boundary condition of
// Selka blocks; analysis windows offer the solution-sampling data filter on it.
#pragma once

#include "modules/unstructured/common/unstructuredbcselectable.h"

class CSelkaBCSelectable : public CUnstructuredBCSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager when addToManager is set.
    CSelkaBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId,
                       bool addToManager);
    ~CSelkaBCSelectable() override;

    // A registered copy for another view and item with this one's display.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

protected:
    const QStringList& getBCTypeDisplayNameList() const override;
};
