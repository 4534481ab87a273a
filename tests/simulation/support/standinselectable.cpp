// CStandInSelectable stands in for the selectables of the views.
#include "standinselectable.h"

#include "standinregistry.h"

ISelectable* CStandInSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    ISelectable* copy = m_registry->createItemSelectable(0, m_simulationId, viewId, itemId);
    copy->setIsMainSelectable(getIsMainSelectable());
    return copy;
}
