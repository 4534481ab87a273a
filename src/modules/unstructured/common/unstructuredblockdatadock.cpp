// CUnstructuredBlockDataDock: binding to the block opened per simulation and
// the grid-scale edit in one undo step.
#include "modules/unstructured/common/unstructuredblockdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "modules/unstructured/common/unstructuredblockdatadockform.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QLabel>

#include <cmath>

namespace {
// Stands for a scale that is not set: the editor shows it as empty, and an emptied editor writes
// it back.
constexpr double kUnsetScale = 999999.0;
}

CUnstructuredBlockDataDock::CUnstructuredBlockDataDock(QWidget* parent, const QString& objectName)
    : CDockWidget(parent)
    , m_pUi(new Ui::CUnstructuredBlockDataDock)
{
    // The name goes in before setupUi, which gives its own default name to a dock that has none.
    if (!objectName.isEmpty())
        setObjectName(objectName);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    // Has to follow setupUi, because clearData writes to the editor. It calls none of the pure
    // virtual hooks, which have no implementation yet while this constructor runs.
    initializeData();
}

CUnstructuredBlockDataDock::~CUnstructuredBlockDataDock()
{
    // Frees only the struct of pointers; the widgets are children of the dock and go with it.
    delete m_pUi;
}

bool CUnstructuredBlockDataDock::servesSimulation(qint64 simulationId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && servesModuleType(simulation->getModuleType());
}

CItem* CUnstructuredBlockDataDock::boundBlock() const
{
    // The block is looked up by its ids on every call and no pointer is kept, so an item that is
    // gone gives null. readGridScale serves here as the test for the block kind, and the scale it
    // reads is dropped.
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    double scale = 0.0;
    return item && readGridScale(item, scale) ? item : nullptr;
}

void CUnstructuredBlockDataDock::initializeData()
{
    m_simulationIdList.clear();
    m_itemIdList.clear();
    m_nSimulationId = -1;
    m_nItemId = -1;
    m_bUpdating = true;
    clearData();
    m_bUpdating = false;
}

void CUnstructuredBlockDataDock::clearData()
{
    // Restores the earlier flag instead of clearing it, so the guard that initializeData has set
    // stays up after this call.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pUi->m_pScaleE->setText(QString());
    m_bUpdating = updating;
}

void CUnstructuredBlockDataDock::setSimulationId(qint64 simulationId)
{
    // The two lists are parallel: with simulations {3, 5} and items {10, 12}, simulation 5 binds
    // block 12, while simulation 4 is not found and binds -1.
    const int at = m_simulationIdList.indexOf(simulationId);
    m_nSimulationId = at >= 0 ? simulationId : -1;
    m_nItemId = at >= 0 ? m_itemIdList.at(at) : -1;
    updateData();
    setIsUsable(servesSimulation(simulationId));
    // hideDock also empties both lists, so passing through a simulation that is not served forgets
    // the blocks kept for the others too.
    if (!getIsUsable())
        hideDock();
}

void CUnstructuredBlockDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CUnstructuredBlockDataDock::updateData()
{
    CItem* block = boundBlock();
    enablePanel(block != nullptr);
    if (!block)
        return;
    m_bUpdating = true;
    double scale = kUnsetScale;
    readGridScale(block, scale);
    // Six digits, so 0.12345678 shows as 0.123457. The editing slot formats the stored scale the
    // same way to recognise an untouched editor, so both must change together.
    m_pUi->m_pScaleE->setText(scale == kUnsetScale ? QString() : QString::number(scale, 'g', 6));
    refreshTitle();
    m_bUpdating = false;
}

void CUnstructuredBlockDataDock::refreshTitle()
{
    CItem* block = boundBlock();
    setWindowTitle(tr("Block: %1").arg(block ? block->getName(0) : tr("Not Selected")));
}

void CUnstructuredBlockDataDock::enablePanel(bool enable)
{
    m_pUi->m_pScaleT->setEnabled(enable);
    m_pUi->m_pScaleE->setEnabled(enable);
}

void CUnstructuredBlockDataDock::hideDock()
{
    m_nSimulationId = -1;
    m_nItemId = -1;
    m_simulationIdList.clear();
    m_itemIdList.clear();
    hide();
}

void CUnstructuredBlockDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CUnstructuredBlockDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsUsable() || selectables.size() != 1 || !selectables.first())
        return;
    ISelectable* selectable = selectables.first();
    const qint64 simulationId = selectable->getSimulationId();
    // servesSimulation is also false for an unknown simulation, which is what lets the item lookup
    // below use the pointer unchecked. Mask 1 is the block's display bit; boundary faces carry
    // mask 2.
    if (!servesSimulation(simulationId) || selectable->getMask() != 1)
        return;
    const qint64 blockId = selectable->getItemId();
    // Only blocks carry a grid scale: another item's selectable (a log
    // item's) opens nothing.
    CItem* item = SimulationManager()->getSimulation(simulationId)->getItem(blockId, -1);
    double scale = 0.0;
    if (!item || item->getItemType() != 0 || !readGridScale(item, scale))
        return;
    // Emitted after the last check, so a double-click that opens nothing sends no signal.
    emit SignalCloseExcept(this);
    // One entry per simulation: opening block 12 where block 10 was kept replaces it.
    const int at = m_simulationIdList.indexOf(simulationId);
    if (at >= 0) {
        m_itemIdList[at] = blockId;
    } else {
        m_simulationIdList.append(simulationId);
        m_itemIdList.append(blockId);
    }
    if (simulationId != m_nSimulationId || blockId != m_nItemId) {
        m_nSimulationId = simulationId;
        m_nItemId = blockId;
        updateData();
    }
    show();
}

void CUnstructuredBlockDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !servesSimulation(selectable->getSimulationId()) || selectable->getMask() != 1)
        return;
    const qint64 simulationId = selectable->getSimulationId();
    const int at = m_simulationIdList.indexOf(simulationId);
    // With block 10 kept, a deleted selectable of item 12 changes nothing.
    if (at < 0 || m_itemIdList.at(at) != selectable->getItemId())
        return;
    // Both lists lose the same position, or later simulations would pair with the wrong block.
    m_simulationIdList.remove(at);
    m_itemIdList.remove(at);
    // An entry of a simulation that is not shown goes without touching the panel.
    if (simulationId == m_nSimulationId) {
        m_nSimulationId = -1;
        m_nItemId = -1;
        updateData();
    }
}

void CUnstructuredBlockDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CUnstructuredBlockDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CUnstructuredBlockDataDock::on_m_pScaleE_editingFinished()
{
    if (m_bUpdating)
        return;
    const QString text = m_pUi->m_pScaleE->text().trimmed();
    double scale = kUnsetScale;
    if (!text.isEmpty()) {
        bool ok = false;
        scale = text.toDouble(&ok);
        // "nan" and "inf" are no scale either.
        if (!ok || !std::isfinite(scale) || scale <= 0.0)
            return;
    }
    CItem* block = boundBlock();
    if (!block)
        return;
    // With 0.12345678 stored, the untouched text "0.123457" equals the formatted value and
    // returns; without this test the rounded number would replace the stored one.
    double current = kUnsetScale;
    readGridScale(block, current);
    // Leaving the editor as it was filled writes nothing, even where its six
    // digits round the stored scale.
    if (current != kUnsetScale && text == QString::number(current, 'g', 6))
        return;
    // Not null here, since boundBlock has just found the block in this simulation.
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    simulation->startAction();
    writeGridScale(block, scale);
    simulation->endAction(false);
}
