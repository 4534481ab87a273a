// CBodyDataDock: binding to the bodies double-clicked per simulation, the
// common name, position and switches, the zones-inside table with its drops,
// Delete key and context menu, each change one undo step.
#include "modules/nubra/docks/bodydatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/bodydatadockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QToolBox>

#include <tuple>

namespace bodydatadock {

constexpr qint64 kBodyMask = 256;
constexpr qint64 kZoneMask = 128;
const char* const kMultiblock = "1D.Multiblock";
const char* const kExternal = "1D.External";
const char* const kCutZones = "1D.CutZones";

bool isNubraCase(const ISimulation* simulation)
{
    return simulation && simulation->getModuleType() == 0;
}

} // namespace bodydatadock

CBodyDataDock::CBodyDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CBodyDataDock"));
    resize(294, 638);
    setMinimumSize(265, 263);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setWindowTitle(QStringLiteral("Body: Not Selected"));
    setupWidgets();
}

void CBodyDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CBodyDataDock);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

CBodyDataDock::~CBodyDataDock() = default;

void CBodyDataDock::initializeData()
{
    // Widgets built late keep the bodies the dock took meanwhile.
    if (!isBuildingPendingWidgets()) {
        m_simulationIds.clear();
        m_keptBodyIds.clear();
        m_bodyIds.clear();
        m_nSimulationId = -1;
    }
    m_pUi->m_pToolBox->setCurrentIndex(0);
    CTableWidget* table = m_pUi->m_pItemsInsideTable;
    connect(table, &CTableWidget::SignalDeleteItem, this, &CBodyDataDock::SlotDeleteItem, Qt::UniqueConnection);
    connect(table, &CTableWidget::SignalMouseRelease, this, &CBodyDataDock::SlotMouseRelease, Qt::UniqueConnection);
    table->m_pHandler = this;
    table->m_nId = 0;
    m_pUi->m_pMultiblockT->setVisible(true);
    m_pUi->m_pMultiblockCB->setVisible(true);
    m_rowItems.clear();
    m_rowZoneIds.clear();
    clearData();
    m_bUpdating = false;
}

void CBodyDataDock::readPutOffPanel()
{
    updateData();
}

ISimulation* CBodyDataDock::currentSimulation() const
{
    return SimulationManager()->getSimulation(m_nSimulationId);
}

qint64 CBodyDataDock::currentMode() const
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(currentSimulation());
    return nubra ? nubra->getOpenMode() : 0;
}

CItem* CBodyDataDock::singleBody() const
{
    const ISimulation* simulation = currentSimulation();
    return simulation && m_bodyIds.size() == 1 ? simulation->getItem(m_bodyIds.first(), -1) : nullptr;
}

void CBodyDataDock::clearData()
{
    m_bUpdating = true;
    m_pUi->m_pNameE->clear();
    m_pUi->m_pPositionE->clear();
    m_pUi->m_pItemsInsideTable->setRowCount(0);
    m_rowItems.clear();
    m_rowZoneIds.clear();
    setWindowTitle(QStringLiteral("Body: Not Selected"));
    m_bUpdating = false;
}

void CBodyDataDock::setSimulationId(qint64 simulationId)
{
    const int at = m_simulationIds.indexOf(simulationId);
    if (at >= 0) {
        m_nSimulationId = simulationId;
        m_bodyIds = m_keptBodyIds.at(at);
    } else {
        m_nSimulationId = -1;
        m_bodyIds.clear();
    }
    updateData();
    setIsUsable(bodydatadock::isNubraCase(SimulationManager()->getSimulation(simulationId)));
    if (!getIsUsable())
        hideDock();
}

void CBodyDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CBodyDataDock::hideDock()
{
    const int at = m_simulationIds.indexOf(m_nSimulationId);
    if (at >= 0) {
        m_simulationIds.remove(at);
        m_keptBodyIds.remove(at);
    }
    m_nSimulationId = -1;
    m_bodyIds.clear();
    m_rowItems.clear();
    m_rowZoneIds.clear();
    hide();
}

// ---- Taking and dropping bodies ------------------------------------------------

void CBodyDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    if (!getIsUsable() || !selectable || selectable->getMask() != bodydatadock::kBodyMask)
        return;
    SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CBodyDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (selectables.isEmpty() || !selectables.first())
        return;
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!bodydatadock::isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    QVector<qint64> ids;
    ids.reserve(selectables.size());
    for (ISelectable* selectable : selectables) {
        if (!selectable || selectable->getMask() != bodydatadock::kBodyMask)
            return;
        ids.append(selectable->getItemId());
    }
    emit SignalCloseExcept(this);
    const int at = m_simulationIds.indexOf(simulationId);
    if (at >= 0) {
        m_keptBodyIds[at] = ids;
    } else {
        m_simulationIds.append(simulationId);
        m_keptBodyIds.append(ids);
    }
    if (simulationId != m_nSimulationId || ids != m_bodyIds) {
        m_nSimulationId = simulationId;
        m_bodyIds = ids;
        updateData();
    }
    show();
    m_pUi->m_pNameE->setFocus(Qt::OtherFocusReason);
}

void CBodyDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !bodydatadock::isNubraCase(SimulationManager()->getSimulation(selectable->getSimulationId())))
        return;
    if (m_rowZoneIds.contains(selectable->getItemId()))
        refreshItemsInside();
    if (selectable->getMask() != bodydatadock::kBodyMask)
        return;
    const qint64 simulationId = selectable->getSimulationId();
    const int at = m_simulationIds.indexOf(simulationId);
    if (at < 0)
        return;
    const int position = m_keptBodyIds[at].indexOf(selectable->getItemId());
    if (position < 0)
        return;
    m_keptBodyIds[at].remove(position);
    if (m_keptBodyIds[at].isEmpty()) {
        m_simulationIds.remove(at);
        m_keptBodyIds.remove(at);
        if (simulationId == m_nSimulationId) {
            m_nSimulationId = -1;
            m_bodyIds.clear();
            updateData();
        }
    } else if (simulationId == m_nSimulationId) {
        m_bodyIds = m_keptBodyIds[at];
        updateData();
    }
}

void CBodyDataDock::SlotRefreshRelativeLists()
{
}

void CBodyDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// ---- Filling ---------------------------------------------------------------------

void CBodyDataDock::enablePanel(bool enable, qint64 mode)
{
    const bool editable = enable && mode == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pUi->m_pNameT, m_pUi->m_pNameE, m_pUi->m_pPositionT, m_pUi->m_pPositionE, m_pUi->m_pMultiblockT,
             m_pUi->m_pMultiblockCB, m_pUi->m_pExternalT, m_pUi->m_pExternalCB, m_pUi->m_pCutZonesT,
             m_pUi->m_pCutZonesCB})
        widget->setEnabled(editable);
    m_pUi->m_pItemsInsideTable->setEnabled(enable);
}

void CBodyDataDock::updateData()
{
    if (putOffPanelRead()) {
        refreshTitle();
        return;
    }
    ISimulation* simulation = currentSimulation();
    const qint64 mode = currentMode();
    if (!simulation || m_bodyIds.isEmpty() || (m_bodyIds.size() == 1 && !simulation->getItem(m_bodyIds.first(), -1))) {
        clearData();
        enablePanel(false, mode);
        return;
    }
    m_bUpdating = true;
    enablePanel(true, mode);
    m_pUi->m_pNameE->setText(simulation->getItemName(m_bodyIds, 0));
    m_pUi->m_pPositionE->setText(simulation->getItemName(m_bodyIds, 1));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pUi->m_pNameT, m_pUi->m_pNameE, m_pUi->m_pPositionT,
                                                           m_pUi->m_pPositionE})
        widget->setEnabled(true);
    const QVector<std::tuple<QComboBox*, const char*, bool>> switches = {
        {m_pUi->m_pMultiblockCB, bodydatadock::kMultiblock, false},
        {m_pUi->m_pExternalCB, bodydatadock::kExternal, true},
        {m_pUi->m_pCutZonesCB, bodydatadock::kCutZones, true}};
    for (const auto& entry : switches) {
        const Qt::CheckState state = simulation->getItemParameterBool(
            m_bodyIds, QString::fromLatin1(std::get<1>(entry)), std::get<2>(entry));
        std::get<0>(entry)->setCurrentIndex(state == Qt::Unchecked ? 0 : state == Qt::Checked ? 1 : -1);
    }
    refreshItemsInside();
    repaint();
    refreshTitle();
    m_bUpdating = false;
}

void CBodyDataDock::refreshItemsInside()
{
    if (putOffPanelRead())
        return;
    ISimulation* simulation = currentSimulation();
    CItem* body = singleBody();
    m_rowItems.clear();
    m_rowZoneIds.clear();
    const QVector<qint64> children = body ? body->getChildIdList(-1, false) : QVector<qint64>();
    CTableWidget* table = m_pUi->m_pItemsInsideTable;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    table->setRowCount(children.size());
    table->setSortingEnabled(false);
    table->setEnabled(body != nullptr);
    for (qint64 id : children) {
        CItem* child = simulation->getItem(id, -1);
        if (!child)
            continue;
        auto* row = new QTableWidgetItem(child->getFullName());
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        FontScaling().updateFont(row, false);
        table->setItem(m_rowItems.size(), 0, row);
        m_rowItems.append(row);
        m_rowZoneIds.append(id);
    }
    table->setSortingEnabled(true);
    table->setRowCount(m_rowItems.size());
    m_bUpdating = updating;
}

void CBodyDataDock::refreshTitle()
{
    QString title = QStringLiteral("Body: Not Selected");
    if (m_bodyIds.size() == 1) {
        if (CItem* body = singleBody())
            title = QStringLiteral("Body: %1").arg(body->getFullName());
    } else if (m_bodyIds.size() > 1) {
        title = QStringLiteral("Body: Multiple Selection");
    }
    setWindowTitle(title);
}

// ---- Edits -------------------------------------------------------------------------

void CBodyDataDock::on_m_pNameE_editingFinished()
{
    const QString text = m_pUi->m_pNameE->text();
    if (m_bUpdating || text.isEmpty() || (m_bodyIds.size() != 1 && text == QLatin1String("-Multiple-")))
        return;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (qint64 id : qAsConst(m_bodyIds)) {
        CItem* body = simulation->getItem(id, -1);
        if (body && body->getName(0) != text) {
            body->setName(text, 0);
            body->updateSelectableInItemPanel(-1);
        }
    }
    simulation->endAction(false);
    if (m_bodyIds.size() > 1)
        setWindowTitle(QStringLiteral("Multiple Selection"));
    else
        setWindowTitle(QStringLiteral("Body: %1").arg(text));
}

void CBodyDataDock::on_m_pPositionE_editingFinished()
{
    const QString text = m_pUi->m_pPositionE->text();
    if (m_bUpdating || (m_bodyIds.size() != 1 && text == QLatin1String("-Multiple-")))
        return;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (qint64 id : qAsConst(m_bodyIds)) {
        auto* body = dynamic_cast<CNubraItem*>(simulation->getItem(id, -1));
        if (body && body->getPositionName() != text) {
            body->setPositionName(text);
            body->updateSelectableInItemPanel(-1);
        }
    }
    simulation->endAction(false);
    refreshTitle();
}

void CBodyDataDock::setSwitch(const QString& key, bool value, bool defaultValue)
{
    if (m_bUpdating)
        return;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (qint64 id : qAsConst(m_bodyIds))
        for (CItem* occurrence : simulation->getItemOccurrencesList(id, true))
            occurrence->setParameter(key, value, defaultValue);
    simulation->endAction(false);
}

void CBodyDataDock::on_m_pMultiblockCB_currentIndexChanged(int index)
{
    setSwitch(QString::fromLatin1(bodydatadock::kMultiblock), index == 1, false);
}

void CBodyDataDock::on_m_pExternalCB_currentIndexChanged(int index)
{
    setSwitch(QString::fromLatin1(bodydatadock::kExternal), index == 1, true);
}

void CBodyDataDock::on_m_pCutZonesCB_currentIndexChanged(int index)
{
    setSwitch(QString::fromLatin1(bodydatadock::kCutZones), index == 1, true);
}

void CBodyDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- The zones inside ----------------------------------------------------------------

void CBodyDataDock::handleMimeData(qint64 tableId, const QMimeData* data)
{
    ISimulation* simulation = currentSimulation();
    CItem* body = singleBody();
    if (!simulation || !body || !data)
        return;
    // The one reader of the item panel's drags refuses malformed payloads whole.
    CIdDragPayload payload;
    if (!CIdDragPayload::fromMimeData(data, payload) || payload.m_nSourceTag != CIdDragPayload::kTagItemPanel ||
        payload.m_nSimulationId != m_nSimulationId || payload.m_itemIdList.isEmpty())
        return;
    simulation->startAction();
    if (tableId == 0) {
        bool added = false;
        for (int i = 0; i < payload.m_itemIdList.size() && i < payload.m_categoryList.size(); ++i) {
            const qint64 id = payload.m_itemIdList.at(i);
            if (payload.m_categoryList.at(i) != bodydatadock::kZoneMask || m_rowZoneIds.contains(id))
                continue;
            body->addChild(id, false);
            added = true;
        }
        if (added)
            refreshItemsInside();
    }
    simulation->endAction(false);
    refreshItemsInside();
}

QVector<qint64> CBodyDataDock::selectedZoneIds() const
{
    QVector<qint64> ids;
    for (QTableWidgetItem* item : m_pUi->m_pItemsInsideTable->selectedItems()) {
        const int at = m_rowItems.indexOf(item);
        if (at >= 0 && !ids.contains(m_rowZoneIds.at(at)))
            ids.append(m_rowZoneIds.at(at));
    }
    return ids;
}

void CBodyDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    ISimulation* simulation = currentSimulation();
    CItem* body = simulation && !m_bodyIds.isEmpty() ? simulation->getItem(m_bodyIds.first(), -1) : nullptr;
    if (!body || currentMode() != 0)
        return;
    simulation->startAction();
    if (tableId == 0) {
        m_pUi->m_pItemsInsideTable->clearSelection();
        QVector<qint64> zones;
        for (QTableWidgetItem* item : items) {
            const int at = m_rowItems.indexOf(item);
            if (at >= 0)
                zones.append(m_rowZoneIds.at(at));
        }
        for (qint64 id : zones)
            body->removeChild(id);
        if (!zones.isEmpty())
            refreshItemsInside();
    }
    simulation->endAction(false);
}

void CBodyDataDock::SlotMouseRelease(Qt::MouseButton button, qint64 tableId)
{
    if (button != Qt::RightButton || tableId != 0 || m_bodyIds.size() != 1 || !currentSimulation() ||
        currentMode() != 0)
        return;
    QMenu menu;
    m_pUi->actionSelect_Zones_Items->setEnabled(!m_pUi->m_pItemsInsideTable->selectedItems().isEmpty());
    menu.addAction(m_pUi->actionSelect_Zones_Items);
    menu.addAction(m_pUi->actionModify_Zones_Inside);
    menu.exec(QCursor::pos());
}

void CBodyDataDock::on_actionSelect_Zones_Items_triggered()
{
    if (!currentSimulation())
        return;
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), m_nSimulationId, selectedZoneIds());
}

void CBodyDataDock::on_actionModify_Zones_Inside_triggered()
{
    ISimulation* simulation = currentSimulation();
    CItem* body = singleBody();
    if (!simulation || !body)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    const QVector<qint64> inside =
        simulation->getSelectableIdFromItemIdList(body->getChildIdList(0, false), viewId);
    CCheckList dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Body: %1").arg(body->getFullName()));
    dialog.initializeList(true, m_nSimulationId, viewId, tr("Check Body Zones Inside"),
                          QVector<qint64>{bodydatadock::kZoneMask}, inside, QVector<qint64>());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran its own loop: look everything up again.
    simulation = currentSimulation();
    body = singleBody();
    if (!simulation || !body)
        return;
    const QVector<qint64> checked = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
    m_pUi->m_pItemsInsideTable->clearSelection();
    simulation->startAction();
    const QVector<qint64> rows = m_rowZoneIds;
    for (qint64 id : rows)
        if (!checked.contains(id))
            body->removeChild(id);
    for (qint64 id : checked)
        if (!rows.contains(id))
            body->addChild(id, false);
    refreshItemsInside();
    simulation->endAction(false);
}
