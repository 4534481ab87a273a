// CDravoLogItem is the log item of a Dravo case: one column log file of a
// run, item type 1 of the Dravo document.
#pragma once

#include "modules/unstructured/common/unstructuredlogitem.h"

class CDravoLogItem : public CUnstructuredLogItem
{
public:
    CDravoLogItem() = default;
};
