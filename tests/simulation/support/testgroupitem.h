// CTestGroupItem is the container item of the test document kind: it groups
// other items and describes itself by their number.
#pragma once

#include "simulation/item.h"

class CTestGroupItem : public CItem
{
public:
    static constexpr qint64 kType = 1;

    CTestGroupItem();
};
