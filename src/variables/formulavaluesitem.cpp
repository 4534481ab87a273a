// An array of kept formula values as a memory item.
#include "variables/formulavaluesitem.h"

#include "model/memoryservice.h"
#include "model/taskstatus.h"

CFormulaValuesItem::CFormulaValuesItem(std::shared_ptr<double> values, long long bytes)
    : m_values(std::move(values))
{
    setMemoryRequired(bytes);
    setMemoryUsage(m_values ? bytes : 0);
    registerMemoryItem();
    // Its bytes are in the account from now on; a free takes them out.
    if (IMemoryService* service = memoryService(); service && m_values)
        service->ReportMemoryUsageDelta(bytes);
}

CFormulaValuesItem::~CFormulaValuesItem()
{
    unregisterMemoryItem();
}

std::shared_ptr<double> CFormulaValuesItem::values() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

int CFormulaValuesItem::Load()
{
    // Only an evaluation of the formula makes them again.
    return values() ? TASK_SUCCESS : TASK_FAILED;
}

void CFormulaValuesItem::FreeMemory()
{
    // The solutions that read the array keep it until they end.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.reset();
    setMemoryUsage(0);
}
