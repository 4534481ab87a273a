// CUnstructuredLogItem is what the Selka and Dravo log items share: an item
// (type 1, mask 32) that stands in a case for one column log file the solver
// wrote during a run ("FileName"), shown under its "LogName" and offered to
// the analysis windows as a source of tabular data.
#pragma once

#include "simulation/item.h"

class CUnstructuredLogItem : public CItem
{
public:
    CUnstructuredLogItem();

    bool isLogItem() override;
    QString getLogFileName() override;
    // Its selectable in the view (every view for -1), offering the tabular
    // data filter; an existing one only refreshes its rows.
    void createSelectable(qint64 viewId) const override;
};
