// CSelkaLogItem is the log item of a Selka case: one column log file of a
// run, item type 1 of the Selka document.
#pragma once

#include "modules/unstructured/common/unstructuredlogitem.h"

class CSelkaLogItem : public CUnstructuredLogItem
{
public:
    CSelkaLogItem() = default;
};
