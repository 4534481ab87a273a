// CUnstructuredLogItem: type, mask, file name and selectable of a log item.
#include "modules/unstructured/unstructuredlogitem.h"

#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

CUnstructuredLogItem::CUnstructuredLogItem()
{
    setItemType(1);
    setItemMask(32);
}

bool CUnstructuredLogItem::isLogItem() { return true; }

QString CUnstructuredLogItem::getLogFileName() { return getParameterString(QStringLiteral("FileName"), QString()); }

void CUnstructuredLogItem::createSelectable(qint64 viewId) const
{
    // View -1 fans out into one call for each listed view. Skipping -1 inside the loop is what
    // keeps the recursion from running forever.
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // Taken before the base call, because afterwards a new selectable looks like an old one. The
    // filter is set only on creation, so a repeated call leaves an existing selectable's filter
    // list alone.
    const bool existed = getMainSelectable(viewId) != nullptr;
    CItem::createSelectable(viewId);
    ISelectable* main = getMainSelectable(viewId);
    if (!existed && main)
        main->setAnalyzeDataFilterList({6});
}
