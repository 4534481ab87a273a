// CItemSelectable stands for one item of a simulation as a whole (a grid
// block, a case item); its status-bar and column texts come from the item
// and from the module that owns the simulation.
#pragma once

#include "selectables/selectable.h"

class CItemSelectable : public CSelectable
{
    Q_OBJECT

public:
    CItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    ~CItemSelectable() override;

    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // "<item type name>: <full name>", empty when the simulation, item or module is missing.
    static QString getItemStatusbarString(qint64 simulationId, qint64 itemId);
    // Column 0 the item's full name, column 1 its description; " " otherwise.
    static QString getItemColumnText(qint64 simulationId, qint64 itemId, qint64 column, qint64 columnCount);
};
