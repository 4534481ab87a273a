// CSelectableBinding: the pairs, the bound ids, the look-ups and the drop check.
#include "docks/internal/selectablebinding.h"

#include "dialogs/iddragpayload.h"
#include "dialogs/variabledialog.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

namespace
{
// Packs the pair into one value, so that a single indexOf compares both ids; two pairs stay
// distinct only while the ids fit an int.
QPoint key(qint64 viewId, qint64 simulationId)
{
    return QPoint(int(viewId), int(simulationId));
}
} // namespace

void CSelectableBinding::clear()
{
    m_keyList.clear();
    m_idList.clear();
    m_nViewId = m_nSimulationId = m_nSelectableId = -1;
}

bool CSelectableBinding::bind(qint64 viewId, qint64 simulationId, qint64 selectableId)
{
    // A row means the same pair in both lists, so each append or remove has to touch the two
    // together.
    const int row = m_keyList.indexOf(key(viewId, simulationId));
    if (row >= 0) {
        m_idList[row] = selectableId;
    } else {
        m_keyList.append(key(viewId, simulationId));
        m_idList.append(selectableId);
    }
    // The list is already written by now, so a pair rebound to its own selectable is stored even
    // when the answer is false.
    if (viewId == m_nViewId && simulationId == m_nSimulationId && selectableId == m_nSelectableId)
        return false;
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nSelectableId = selectableId;
    return true;
}

void CSelectableBinding::bindPair(qint64 viewId, qint64 simulationId)
{
    const int row = m_keyList.indexOf(key(viewId, simulationId));
    // A pair never bound has no row, and the former binding must not linger under the new view.
    if (row < 0) {
        m_nViewId = m_nSimulationId = m_nSelectableId = -1;
        return;
    }
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nSelectableId = m_idList.at(row);
}

void CSelectableBinding::forgetBound()
{
    // The row is looked up before the ids are reset, because the key is built from them.
    const int row = m_keyList.indexOf(key(m_nViewId, m_nSimulationId));
    if (row >= 0) {
        m_keyList.remove(row);
        m_idList.remove(row);
    }
    m_nSimulationId = m_nSelectableId = -1;
}

bool CSelectableBinding::forgetDeleted(qint64 viewId, qint64 simulationId, qint64 selectableId)
{
    const QPoint deleted = key(viewId, simulationId);
    const int row = m_keyList.indexOf(deleted);
    // Only the stored selectable counts: with 7 stored, the deletion of 5 leaves the pair as it
    // is.
    if (row < 0 || m_idList.at(row) != selectableId)
        return false;
    m_keyList.remove(row);
    m_idList.remove(row);
    // The row is gone either way; the result only tells the caller whether what it shows has just
    // vanished.
    if (deleted != key(m_nViewId, m_nSimulationId))
        return false;
    m_nViewId = m_nSimulationId = m_nSelectableId = -1;
    return true;
}

ISelectable* CSelectableBinding::selectable() const
{
    // Also covers the state after forgetBound(), where the view id is still set but nothing is
    // bound.
    if (m_nSelectableId == -1)
        return nullptr;
    return SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, m_nSelectableId);
}

ISimulation* CSelectableBinding::simulation() const
{
    return m_nSimulationId == -1 ? nullptr : SimulationManager()->getSimulation(m_nSimulationId);
}

void CSelectableBinding::refreshView() const
{
    WidgetManager()->refreshView(m_nViewId, false, true);
}

bool CSelectableBinding::readDrop(const QMimeData* mimeData, CIdDragPayload& payload) const
{
    CIdDragPayload read;
    // The order matters: the fields of the payload mean something only once fromMimeData has
    // succeeded.
    if (!CIdDragPayload::fromMimeData(mimeData, read) || read.m_nSourceTag != CIdDragPayload::kTagItemPanel
        || read.m_nSimulationId != m_nSimulationId || read.m_itemIdList.isEmpty()
        || !SimulationManager()->getSimulation(read.m_nSimulationId))
        return false;
    // Written only on success, so a refused drop leaves the caller's payload untouched.
    payload = read;
    return true;
}

qint64 CSelectableBinding::pickScalarVariable() const
{
    CVariableDialog dialog(nullptr);
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_nSimulationId);
    dialog.setEditMode(false);
    if (dialog.exec() != QDialog::Accepted)
        return -2;
    // An accepted dialog may hand back -1, which variableName() treats as no variable; cancelling
    // therefore needs a value of its own, -2.
    return dialog.m_nVariableId;
}

QString CSelectableBinding::variableName(qint64 variableId)
{
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    return variable ? variable->getName() : QString();
}
