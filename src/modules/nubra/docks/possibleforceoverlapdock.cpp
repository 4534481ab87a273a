// CPossibleForceOverlapDock: binding, the candidate list, search and creation.
#include "modules/nubra/docks/possibleforceoverlapdock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/messageboxes.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/possibleforceoverlapdockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <memory>

// Lists the candidate force overlaps of the bound case, shows the selected ones in the views,
// creates items from them and starts new searches. Binding a view and case leads to a refresh,
// which rebuilds the rows from the case's candidate list. Rows carry no ids: a row's number is its
// candidate's position, so selection and creation back out when the two counts differ. The widgets
// may be built after the dock is bound, so binding, hiding and refreshing check for that before
// they touch the form.
CPossibleForceOverlapDock::CPossibleForceOverlapDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CPossibleForceOverlapDock"));
    resize(347, 570);
    setWindowTitle(tr("Possible Force Overlap"));
    setupWidgets();
}

void CPossibleForceOverlapDock::createWidgets()
{
    ui.reset(new Ui_CPossibleForceOverlapDock);
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    // Runs after setupUi because it writes to the form's widgets.
    initializeData();
}

CPossibleForceOverlapDock::~CPossibleForceOverlapDock() = default;

CNubraSimulation* CPossibleForceOverlapDock::currentSimulation() const
{
    // Looked up anew on each call, since the case may go while the dock still holds its id. The
    // result is null when no case is found or it is of another kind, so callers have to test it.
    return dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

void CPossibleForceOverlapDock::initializeData()
{
    // Widgets built late keep the view, case and zones the dock took meanwhile.
    if (!isBuildingPendingWidgets()) {
        m_nSimulationId = -1;
        m_nViewId = -1;
        m_zoneSubset.clear();
    }
    ui->m_pForcingList->setColumnCount(2);
    ui->m_pForcingList->setHeaderLabels({tr("Force Overlap"), QString()});
    m_bZoneSubset = false;
    // setChecked does not emit clicked, so resetting the box does not open the zone dialog.
    ui->m_pZonesSubSetCB->setChecked(false);
    // Nothing is selected yet.
    ui->m_pCreateB->setEnabled(false);
}

void CPossibleForceOverlapDock::hideDock()
{
    // While the ids are still set, so that the selection handler hides the
    // candidates it showed (there are none before the list is built).
    if (!hasPendingWidgets())
        ui->m_pForcingList->clearSelection();
    m_nSimulationId = -1;
    m_nViewId = -1;
    hide();
}

void CPossibleForceOverlapDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation) {
        setIsUsable(false);
        hideDock();
        return;
    }
    setIsUsable(simulation->getModuleType() == 0);
    if (!getIsUsable()) {
        hideDock();
        return;
    }
    // The same view and case again: the candidates are brought up to date, while the filter text
    // and the zone subset stay as the user left them.
    if (viewId == m_nViewId && simulationId == m_nSimulationId) {
        if (CNubraSimulation* nubra = currentSimulation())
            nubra->updatePossibleForcing();
    } else {
        if (!hasPendingWidgets()) {
            // The widgets are emptied before the ids change, so a selection change raised here is
            // still handled for the old case.
            ui->m_pForcingList->clear();
            ui->m_pFilterE->clear();
            ui->m_pZonesSubSetCB->setChecked(false);
        }
        m_nViewId = viewId;
        m_nSimulationId = simulationId;
        // The subset is filled at once, but a search ignores it until the box is ticked and
        // m_bZoneSubset is set.
        m_zoneSubset = simulation->getItemIdList(0);
        m_bZoneSubset = false;
    }
    SlotRefreshData();
}

void CPossibleForceOverlapDock::SlotRefreshData()
{
    // When the read is put off, the form is left untouched; readPutOffPanel calls this method
    // again later.
    if (putOffPanelRead())
        return;
    if (currentSimulation()) {
        ui->m_pSearchB->setEnabled(true);
        refreshPossibleForceOverlap();
        return;
    }
    ui->m_pForcingList->clear();
    ui->m_pSearchB->setEnabled(false);
    ui->m_pCreateB->setEnabled(false);
}

void CPossibleForceOverlapDock::readPutOffPanel()
{
    SlotRefreshData();
}

void CPossibleForceOverlapDock::refreshPossibleForceOverlap()
{
    if (putOffPanelRead())
        return;
    ui->m_pForcingList->clear();
    CNubraSimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    // While this is set, the filter's handler returns at once and does not walk a half-built list.
    m_bGuard = true;
    for (CItem* item : simulation->getPossibleForcingList()) {
        auto* candidate = dynamic_cast<CForcing*>(item);
        CItem* first = candidate ? simulation->getItem(candidate->getZoneId(0), -1) : nullptr;
        CItem* second = candidate ? simulation->getItem(candidate->getZoneId(1), -1) : nullptr;
        // A skipped candidate leaves fewer rows than candidates, for example 4 rows for 5. Row
        // numbers then no longer stand for positions, and the count checks in the selection and
        // create slots stop both.
        if (!first || !second)
            continue;
        auto* row = new QTreeWidgetItem(ui->m_pForcingList, {first->getFullName(), second->getFullName()});
        // A row that fails the filter is hidden rather than left out, so the row numbers still
        // match the candidates.
        row->setHidden(!isPassFilter(row));
    }
    m_bGuard = false;
}

bool CPossibleForceOverlapDock::isPassFilter(QTreeWidgetItem* row) const
{
    const QString filter = ui->m_pFilterE->text();
    if (filter.isEmpty())
        return true;
    // Either zone's name is enough: "wall" keeps a row with "Wall 1" and "Inlet".
    return row->text(0).contains(filter, Qt::CaseInsensitive) || row->text(1).contains(filter, Qt::CaseInsensitive);
}

void CPossibleForceOverlapDock::on_m_pFilterE_textChanged(const QString& /*text*/)
{
    if (m_bGuard)
        return;
    QTreeWidget* list = ui->m_pForcingList;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setHidden(!isPassFilter(list->topLevelItem(row)));
}

void CPossibleForceOverlapDock::on_m_pForcingList_itemSelectionChanged()
{
    CNubraSimulation* simulation = currentSimulation();
    QTreeWidget* list = ui->m_pForcingList;
    // The conditional yields a temporary that the reference keeps alive, so without a case this is
    // a valid empty list.
    const QVector<CItem*>& candidates = simulation ? simulation->getPossibleForcingList() : QVector<CItem*>();
    // Also true while the list is empty or partly filled; indexing rows by candidate would then
    // run past the end.
    if (!simulation || list->topLevelItemCount() != candidates.size()) {
        ui->m_pCreateB->setEnabled(false);
        return;
    }
    bool any = false;
    for (int row = 0; row < candidates.size(); ++row) {
        const bool selected = list->topLevelItem(row)->isSelected();
        any = any || selected;
        // Unselected rows are handled as well, which hides the candidates that have just been
        // deselected.
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(-1, m_nSimulationId, candidates[row]->getItemId(), -1)) {
            selectable->setVisible(selected, false);
            selectable->setIsSelected(selected);
        }
    }
    ui->m_pCreateB->setEnabled(any);
    simulation->refreshViews();
}

void CPossibleForceOverlapDock::on_m_pCreateB_clicked()
{
    CNubraSimulation* simulation = currentSimulation();
    QTreeWidget* list = ui->m_pForcingList;
    if (!simulation || list->topLevelItemCount() != simulation->getPossibleForcingList().size())
        return;
    // Positions in the case's candidate list: with rows 0 and 2 selected it holds 0 and 2.
    QVector<qint64> positions;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected())
            positions.append(row);
    if (positions.isEmpty())
        return;
    // Method 2, the overlap methods' default (it is "Project" in their table).
    simulation->createPossibleForcing(positions, SURFACE_RESOLUTION_1, NUBRA_OVERLAP_PROJECT);
    // Creation may change the candidate list, so the rows are rebuilt before their numbers are
    // used again.
    refreshPossibleForceOverlap();
}

void CPossibleForceOverlapDock::on_m_pSearchB_clicked()
{
    const double angle = ui->m_pAngleToleranceE->value();
    QString text = ui->m_pDistanceToleranceE->text();
    // An empty field stands for the value shown as its placeholder, so the placeholder has to be a
    // plain number.
    if (text.isEmpty())
        text = ui->m_pDistanceToleranceE->placeholderText();
    bool ok = false;
    const double distance = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(distance) || distance < 0.0) {
        CMessageBoxes::critical(this, tr("Invalid Data"), tr("The entered distance tolerance is not valid"));
        return;
    }
    if (!currentSimulation())
        return;
    // The case and zones asked about: while the question and the repaint
    // wait, the dock may follow another case, or the case may go.
    const qint64 simulationId = m_nSimulationId;
    // With the box off an empty list is passed, even though m_zoneSubset may hold ids.
    const QVector<qint64> zones = m_bZoneSubset ? m_zoneSubset : QVector<qint64>();
    if (!CMessageBoxes::askYesNo(this, IDocumentGui::ICON_WARNING, tr("Search Duration"),
                                 tr("This action might require a significant amount of time\nContinue?"),
                                 IDocumentGui::DEFAULT_NO))
        return;
    // The search blocks this thread, so pending events are handled first to let the question
    // disappear and the cursor change. Override cursors stack, so each one set needs its restore;
    // a return added before the end would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    if (auto* simulation = dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(simulationId)))
        simulation->searchPossibleForcing(angle, distance, zones);
    // Shows the case the dock is bound to by now, which need not be the one just searched.
    refreshPossibleForceOverlap();
    QApplication::restoreOverrideCursor();
}

void CPossibleForceOverlapDock::on_m_pZonesSubSetCB_clicked(bool checked)
{
    const qint64 simulationId = WidgetManager()->getActiveSimulationId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    // Unticking only clears the flag and keeps the chosen zones for the next tick. Cancelling the
    // dialog leaves the flag set with the earlier subset.
    m_bZoneSubset = checked;
    if (!checked)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    CCheckList dialog(nullptr);
    dialog.setWindowTitle(tr("Possible Force Overlap"));
    // The check list works with the view's selectable ids while the subset holds item ids, so they
    // are converted on the way in and back again on accept.
    dialog.initializeList(true, simulationId, viewId, tr("Select Zones' Subset To Examine"), QVector<qint64>{128},
                          simulation->getSelectableIdFromItemIdList(m_zoneSubset, viewId), QVector<qint64>());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog runs its own event loop, during which the case may go, so the earlier pointer is
    // not reused.
    if ((simulation = SimulationManager()->getSimulation(simulationId)))
        m_zoneSubset = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
}

void CPossibleForceOverlapDock::showPossibleForceOverlap()
{
    emit SignalCloseExcept(this);
    show();
}

void CPossibleForceOverlapDock::on_m_pCloseB_clicked()
{
    hideDock();
}
