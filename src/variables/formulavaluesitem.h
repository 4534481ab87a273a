// CFormulaValuesItem puts one array of kept formula values under the memory
// manager: it counts the array's bytes, and when memory runs short the
// manager frees it (least recently used first) like any data loaded; the
// formula is then evaluated again where its values are asked for. It cannot
// load the values back itself.
#pragma once

#include "model/memoryitem.h"

#include <memory>
#include <mutex>

class CFormulaValuesItem : public CMemoryItem
{
public:
    CFormulaValuesItem(std::shared_ptr<double> values, long long bytes);
    ~CFormulaValuesItem() override;

    // The values; null once the manager freed them.
    std::shared_ptr<double> values() const;

    int Load() override;
    void FreeMemory() override;
    bool ReportsOwnUsage() const override { return true; }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<double> m_values;
};
