// CDravoBCSelectable is the face selectable of one boundary condition of
// Dravo blocks.
#pragma once

#include "modules/unstructured/common/unstructuredbcselectable.h"

class CDravoBCSelectable : public CUnstructuredBCSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager when addToManager is set.
    CDravoBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId,
                       bool addToManager);
    ~CDravoBCSelectable() override;

    // A registered copy for another view and item with this one's display.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

protected:
    const QStringList& getBCTypeDisplayNameList() const override;
};
