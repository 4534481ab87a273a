// CEnvelopeDataDock: binding, filling the envelope form and writing its edits
// back into the zone, one undo step each.
#include "modules/nubra/docks/envelopedatadock.h"

#include "core/ivector3d.h"
#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/envelopedatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

// The kinds that can be cut items: zone, body, formation.
bool isCutKind(qint64 kind)
{
    return kind == 128 || kind == 256 || kind == 512;
}

// The check list offers formations, bodies and zones, in that order.
const QVector<qint64> kOfferedKinds{512, 256, 128};

bool isNubraCase(ISimulation* simulation)
{
    return simulation && simulation->getModuleType() == 0;
}

} // namespace

CEnvelopeDataDock::CEnvelopeDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    Ui_CEnvelopeDataDock::setupDock(this);
    // The title of the emptied panel.
    refreshTitle();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
    setupWidgets();
}

void CEnvelopeDataDock::createWidgets()
{
    ui.reset(new Ui_CEnvelopeDataDock);
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

CEnvelopeDataDock::~CEnvelopeDataDock() = default;

void CEnvelopeDataDock::initializeData()
{
    // Widgets built late keep what the dock was told meanwhile.
    if (!isBuildingPendingWidgets()) {
        m_vSimulationIdList.clear();
        m_vZoneIdList.clear();
        m_vEnvelopeIdList.clear();
    }
    const struct
    {
        CRangeSlider* slider;
        void (CEnvelopeDataDock::*min)(double);
        void (CEnvelopeDataDock::*max)(double);
    } sliders[] = {{ui->m_pISlider, &CEnvelopeDataDock::SlotIMinChanged, &CEnvelopeDataDock::SlotIMaxChanged},
                   {ui->m_pJSlider, &CEnvelopeDataDock::SlotJMinChanged, &CEnvelopeDataDock::SlotJMaxChanged},
                   {ui->m_pKSlider, &CEnvelopeDataDock::SlotKMinChanged, &CEnvelopeDataDock::SlotKMaxChanged}};
    for (const auto& s : sliders) {
        s.slider->m_bInteger = true;
        s.slider->m_bFixedRange = true;
        s.slider->setIsFlip(false);
        connect(s.slider, &CRangeSlider::MinValueChanged, this, s.min, Qt::UniqueConnection);
        connect(s.slider, &CRangeSlider::MaxValueChanged, this, s.max, Qt::UniqueConnection);
    }
    CTableWidget* table = ui->m_pCutHolesTable;
    connect(table, &CTableWidget::SignalDeleteItem, this, &CEnvelopeDataDock::SlotDeleteCutItem,
            Qt::UniqueConnection);
    connect(table, &CTableWidget::SignalMouseRelease, this, &CEnvelopeDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    table->m_pHandler = this;
    m_nSimulationId = -1;
    m_nZoneId = -1;
    m_nEnvelopeId = -1;
    m_bRefresh = true;
    clearData();
    m_bRefresh = false;
}

ISimulation* CEnvelopeDataDock::currentSimulation() const
{
    return SimulationManager()->getSimulation(m_nSimulationId);
}

CZone* CEnvelopeDataDock::currentZone() const
{
    ISimulation* simulation = currentSimulation();
    auto* zone = simulation ? dynamic_cast<CZone*>(simulation->getItem(m_nZoneId, -1)) : nullptr;
    return zone && zone->getEnvelopeIdIndex(m_nEnvelopeId) != -1 ? zone : nullptr;
}

void CEnvelopeDataDock::clearData()
{
    m_bRefresh = true;
    ui->m_pDimensionE->setText(QString());
    ui->m_pCutHolesTable->setRowCount(0);
    m_vCutItemIdList.clear();
    m_vCutItemList.clear();
    setWindowTitle(tr("Envelope: Not Selected"));
    m_bRefresh = false;
    repaint();
}

// ---- Binding -------------------------------------------------------------------

void CEnvelopeDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!getIsUsable() || !pSelectable || pSelectable->getMask() != 8)
        return;
    const qint64 simulationId = pSelectable->getSimulationId();
    if (!isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    auto* box = dynamic_cast<CNubraEnvelopeSelectable*>(pSelectable);
    if (!box)
        return;
    const qint64 zoneId = box->getItemId();
    const qint64 envelopeId = box->getEnvelopeId();
    emit SignalCloseExcept(this);
    const int kept = m_vSimulationIdList.indexOf(simulationId);
    if (kept >= 0) {
        m_vZoneIdList[kept] = zoneId;
        m_vEnvelopeIdList[kept] = envelopeId;
    } else {
        m_vSimulationIdList.append(simulationId);
        m_vZoneIdList.append(zoneId);
        m_vEnvelopeIdList.append(envelopeId);
    }
    if (simulationId != m_nSimulationId || zoneId != m_nZoneId || envelopeId != m_nEnvelopeId) {
        m_nSimulationId = simulationId;
        m_nZoneId = zoneId;
        m_nEnvelopeId = envelopeId;
        updateData();
    }
    show();
}

void CEnvelopeDataDock::setSimulationId(qint64 simulationId)
{
    const int kept = m_vSimulationIdList.indexOf(simulationId);
    m_nSimulationId = kept >= 0 ? simulationId : -1;
    m_nZoneId = kept >= 0 ? m_vZoneIdList.at(kept) : -1;
    m_nEnvelopeId = kept >= 0 ? m_vEnvelopeIdList.at(kept) : -1;
    if (putOffPanelRead())
        refreshTitle();
    else
        updateData();
    setIsUsable(isNubraCase(SimulationManager()->getSimulation(simulationId)));
    if (!getIsUsable())
        hideDock();
}

void CEnvelopeDataDock::setViewSimulationId(qint64 /*viewId*/, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CEnvelopeDataDock::removeBinding(int index)
{
    if (index < 0)
        return;
    m_vSimulationIdList.remove(index);
    m_vZoneIdList.remove(index);
    m_vEnvelopeIdList.remove(index);
}

void CEnvelopeDataDock::hideDock()
{
    removeBinding(m_vSimulationIdList.indexOf(m_nSimulationId));
    m_nSimulationId = -1;
    m_nZoneId = -1;
    m_nEnvelopeId = -1;
    hide();
}

void CEnvelopeDataDock::forgetSimulation(qint64 simulationId)
{
    removeBinding(m_vSimulationIdList.indexOf(simulationId));
    if (simulationId != m_nSimulationId)
        return;
    m_nSimulationId = -1;
    m_nZoneId = -1;
    m_nEnvelopeId = -1;
    updateData();
}

void CEnvelopeDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    const qint64 simulationId = pSelectable->getSimulationId();
    if (!isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    if (m_vCutItemIdList.contains(pSelectable->getItemId()))
        refreshCutItems();
    auto* box = dynamic_cast<CNubraEnvelopeSelectable*>(pSelectable);
    if (pSelectable->getMask() != 8 || !box)
        return;
    const int kept = m_vSimulationIdList.indexOf(simulationId);
    if (kept < 0 || m_vZoneIdList.at(kept) != box->getItemId() || m_vEnvelopeIdList.at(kept) != box->getEnvelopeId())
        return;
    removeBinding(kept);
    if (simulationId != m_nSimulationId)
        return;
    m_nSimulationId = -1;
    m_nZoneId = -1;
    m_nEnvelopeId = -1;
    updateData();
}

void CEnvelopeDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CEnvelopeDataDock::SlotRefreshRelativeLists()
{
    refreshCutItems();
}

void CEnvelopeDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- Filling -------------------------------------------------------------------

void CEnvelopeDataDock::updateData()
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(currentSimulation());
    CZone* zone = currentZone();
    if (!simulation || !zone) {
        clearData();
        setEnabled(false);
        return;
    }
    setEnabled(simulation->getOpenMode() == 0);
    m_bRefresh = true;
    const IVector3D n = zone->getDimension();
    ui->m_pDimensionE->setText(QStringLiteral("%1 x %2 x %3").arg(n.x).arg(n.y).arg(n.z));
    refreshClipping(nullptr);
    const qint64 usage = zone->getEnvelopeUsage(m_nEnvelopeId);
    ui->m_pKillRegionCB->setChecked(usage == 1);
    ui->m_pReviveRegionCB->setChecked(usage == 2);
    refreshCutItems();
    m_bRefresh = false;
    setWindowTitle(tr("Envelope: [Zone %1]").arg(zone->getFullName()));
    repaint();
}

void CEnvelopeDataDock::refreshTitle()
{
    ISimulation* simulation = currentSimulation();
    CItem* zone = simulation ? simulation->getItem(m_nZoneId, -1) : nullptr;
    setWindowTitle(zone ? tr("Envelope: [Zone %1]").arg(zone->getFullName()) : tr("Envelope: Not Selected"));
}

void CEnvelopeDataDock::refreshClipping(const QSpinBox* skipped)
{
    CZone* zone = currentZone();
    if (!zone)
        return;
    m_bRefresh = true;
    const IVector3D n = zone->getDimension();
    const IVector3D lo = zone->getEnvelopeIJKMin(m_nEnvelopeId);
    const IVector3D hi = zone->getEnvelopeIJKMax(m_nEnvelopeId);
    QSpinBox* const starts[3] = {ui->m_pISE, ui->m_pJSE, ui->m_pKSE};
    QSpinBox* const ends[3] = {ui->m_pIEE, ui->m_pJEE, ui->m_pKEE};
    CRangeSlider* const sliders[3] = {ui->m_pISlider, ui->m_pJSlider, ui->m_pKSlider};
    for (int d = 0; d < 3; ++d)
        if (starts[d] != skipped)
            starts[d]->setRange(1, int(hi[d]));
    for (int d = 0; d < 3; ++d)
        if (ends[d] != skipped)
            ends[d]->setRange(int(lo[d]), int(n[d]));
    for (int d = 0; d < 3; ++d)
        if (starts[d] != skipped)
            starts[d]->setValue(int(lo[d]));
    for (int d = 0; d < 3; ++d)
        if (ends[d] != skipped)
            ends[d]->setValue(int(hi[d]));
    for (int d = 0; d < 3; ++d)
        sliders[d]->setRange(QPointF(1.0, double(n[d])));
    for (int d = 0; d < 3; ++d) {
        sliders[d]->setHandleValue(0, starts[d]->value());
        sliders[d]->setHandleValue(1, ends[d]->value());
    }
    m_bRefresh = false;
}

void CEnvelopeDataDock::refreshCutItems()
{
    ISimulation* simulation = currentSimulation();
    CZone* zone = currentZone();
    m_vCutItemIdList.clear();
    m_vCutItemList.clear();
    CTableWidget* table = ui->m_pCutHolesTable;
    if (!simulation || !zone) {
        table->setRowCount(0);
        return;
    }
    const QVector<qint64> ids = zone->getEnvelopeSubjectIdList(m_nEnvelopeId);
    table->setSortingEnabled(false);
    table->setRowCount(0);
    table->setRowCount(ids.size());
    CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    int row = 0;
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        if (!item)
            continue;
        auto* cell = new QTableWidgetItem(item->getFullName());
        FontScaling().updateFont(cell, false);
        cell->setIcon(module ? module->getCategoryIcon(item->getItemMask()) : QIcon());
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        table->setItem(row++, 0, cell);
        m_vCutItemIdList.append(id);
        m_vCutItemList.append(cell);
    }
    table->setSortingEnabled(true);
    table->setRowCount(row);
}

qint64 CEnvelopeDataDock::listedItemId(QTableWidgetItem* cell) const
{
    const int at = m_vCutItemList.indexOf(cell);
    return at >= 0 ? m_vCutItemIdList.at(at) : -1;
}

// ---- Box and role --------------------------------------------------------------

void CEnvelopeDataDock::SlotIMinChanged(double value)
{
    ui->m_pISE->setValue(int(value));
}

void CEnvelopeDataDock::SlotIMaxChanged(double value)
{
    ui->m_pIEE->setValue(int(value));
}

void CEnvelopeDataDock::SlotJMinChanged(double value)
{
    ui->m_pJSE->setValue(int(value));
}

void CEnvelopeDataDock::SlotJMaxChanged(double value)
{
    ui->m_pJEE->setValue(int(value));
}

void CEnvelopeDataDock::SlotKMinChanged(double value)
{
    ui->m_pKSE->setValue(int(value));
}

void CEnvelopeDataDock::SlotKMaxChanged(double value)
{
    ui->m_pKEE->setValue(int(value));
}

void CEnvelopeDataDock::on_m_pISE_valueChanged(int value)
{
    changeLimit(DIRECTION_I, true, value);
}

void CEnvelopeDataDock::on_m_pIEE_valueChanged(int value)
{
    changeLimit(DIRECTION_I, false, value);
}

void CEnvelopeDataDock::on_m_pJSE_valueChanged(int value)
{
    changeLimit(DIRECTION_J, true, value);
}

void CEnvelopeDataDock::on_m_pJEE_valueChanged(int value)
{
    changeLimit(DIRECTION_J, false, value);
}

void CEnvelopeDataDock::on_m_pKSE_valueChanged(int value)
{
    changeLimit(DIRECTION_K, true, value);
}

void CEnvelopeDataDock::on_m_pKEE_valueChanged(int value)
{
    changeLimit(DIRECTION_K, false, value);
}

void CEnvelopeDataDock::changeLimit(Direction_e direction, bool isStart, qint64 value)
{
    if (m_bRefresh)
        return;
    ISimulation* simulation = currentSimulation();
    CZone* zone = currentZone();
    if (!zone)
        return;
    m_bRefresh = true;
    IVector3D lo = zone->getEnvelopeIJKMin(m_nEnvelopeId);
    IVector3D hi = zone->getEnvelopeIJKMax(m_nEnvelopeId);
    const int d = int(direction);
    if (isStart) {
        if (value <= hi[d])
            lo[d] = value;
    } else {
        hi[d] = value;
    }
    simulation->startAction();
    zone->setEnvelopeLimits(m_nEnvelopeId, lo, hi);
    simulation->endAction(false);
    QSpinBox* const starts[3] = {ui->m_pISE, ui->m_pJSE, ui->m_pKSE};
    QSpinBox* const ends[3] = {ui->m_pIEE, ui->m_pJEE, ui->m_pKEE};
    refreshClipping(d >= 0 && d < 3 ? (isStart ? starts[d] : ends[d]) : nullptr);
    simulation->refreshViews();
    m_bRefresh = false;
}

void CEnvelopeDataDock::on_m_pKillRegionCB_clicked(bool checked)
{
    changeUsage(checked ? 1 : 0);
}

void CEnvelopeDataDock::on_m_pReviveRegionCB_clicked(bool checked)
{
    changeUsage(checked ? 2 : 0);
}

void CEnvelopeDataDock::changeUsage(qint64 usage)
{
    if (m_bRefresh)
        return;
    ISimulation* simulation = currentSimulation();
    CZone* zone = currentZone();
    if (!zone)
        return;
    m_bRefresh = true;
    simulation->startAction();
    zone->setEnvelopeUsage(m_nEnvelopeId, usage);
    simulation->endAction(false);
    ui->m_pKillRegionCB->setChecked(usage == 1);
    ui->m_pReviveRegionCB->setChecked(usage == 2);
    m_bRefresh = false;
}

// ---- Cut items -----------------------------------------------------------------

void CEnvelopeDataDock::handleMimeData(qint64 /*nId*/, const QMimeData* pMimeData)
{
    ISimulation* simulation = currentSimulation();
    CZone* zone = currentZone();
    if (!zone)
        return;
    CIdDragPayload payload;
    if (!CIdDragPayload::fromMimeData(pMimeData, payload) || payload.m_nSourceTag != CIdDragPayload::kTagItemPanel
        || payload.m_nSimulationId != m_nSimulationId || payload.m_itemIdList.isEmpty())
        return;
    simulation->startAction();
    for (qint64 id : qAsConst(payload.m_itemIdList)) {
        if (id == m_nZoneId)
            continue;
        // The item's own kind decides, not the one the payload claims.
        CItem* item = simulation->getItem(id, -1);
        if (!item || !isCutKind(item->getItemMask()))
            continue;
        zone->addEnvelopeSubject(m_nEnvelopeId, id);
    }
    simulation->endAction(false);
    refreshCutItems();
}

void CEnvelopeDataDock::SlotDeleteCutItem(QList<QTableWidgetItem*> pSelectedItems, qint64 /*nId*/)
{
    ISimulation* simulation = currentSimulation();
    CZone* zone = currentZone();
    if (!zone)
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : qAsConst(pSelectedItems)) {
        const qint64 id = listedItemId(cell);
        if (id != -1)
            ids.append(id);
    }
    ui->m_pCutHolesTable->clearSelection();
    simulation->startAction();
    for (qint64 id : qAsConst(ids))
        zone->removeEnvelopeSubject(m_nEnvelopeId, id);
    simulation->endAction(false);
    refreshCutItems();
}

void CEnvelopeDataDock::SlotMouseRelease(Qt::MouseButton eButton, qint64 /*nId*/)
{
    if (eButton != Qt::RightButton)
        return;
    QMenu menu(this);
    ui->actionSelect_Items->setEnabled(!ui->m_pCutHolesTable->selectedItems().isEmpty());
    menu.addAction(ui->actionSelect_Items);
    menu.addAction(ui->actionModify_Cutted_Items);
    menu.exec(QCursor::pos());
}

void CEnvelopeDataDock::on_actionSelect_Items_triggered()
{
    if (!currentSimulation())
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : ui->m_pCutHolesTable->selectedItems()) {
        const qint64 id = listedItemId(cell);
        if (id != -1)
            ids.append(id);
    }
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), m_nSimulationId, ids);
}

void CEnvelopeDataDock::on_actionModify_Cutted_Items_triggered()
{
    ISimulation* simulation = currentSimulation();
    CZone* zone = currentZone();
    if (!zone)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    // The zone's own entry is listed but fixed; without a selectable in the
    // view there is nothing to fix, and the zone is still never added.
    QVector<qint64> fixed;
    if (ISelectable* own = zone->getMainSelectable(viewId))
        fixed.append(own->getId());
    const QVector<qint64> checked =
        simulation->getSelectableIdFromItemIdList(zone->getEnvelopeSubjectIdList(m_nEnvelopeId), viewId);
    CCheckList dialog(nullptr);
    dialog.initializeList(true, m_nSimulationId, viewId, tr("Check Envelope Cut Items"), kOfferedKinds, checked,
                          fixed);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have run a long time: look everything up again.
    simulation = currentSimulation();
    zone = currentZone();
    if (!zone)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
    // Only an item the dialog listed can have been unchecked; one that the
    // view does not show stays a cut item.
    auto listed = [&](qint64 id) {
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, id, -1))
            if (isCutKind(selectable->getMask()))
                return true;
        return false;
    };
    ui->m_pCutHolesTable->clearSelection();
    const QVector<qint64> shown = m_vCutItemIdList;
    simulation->startAction();
    for (qint64 id : shown)
        if (!chosen.contains(id) && listed(id))
            zone->removeEnvelopeSubject(m_nEnvelopeId, id);
    for (qint64 id : chosen)
        if (!shown.contains(id) && id != m_nZoneId)
            zone->addEnvelopeSubject(m_nEnvelopeId, id);
    simulation->endAction(false);
    refreshCutItems();
}
