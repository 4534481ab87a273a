// CMainWindow: the updates that bring the actions, the display toolbars, the
// modules' widgets, the masks, the simulation tabs, the docks and the mirror
// commands in line with the active view, simulation and selection.
#include "app/mainwindow.h"

#include "app/internal/mainwindowui.h"
#include "app/internal/slicedstep.h"
#include "app/itempanel.h"
#include "app/tabwidget.h"
#include "docks/dockwidget.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/itempanel.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace {

// The name of the variable, empty for a negative id or an unknown one.
QString variableName(qint64 id)
{
    if (id < 0)
        return QString();
    // The lookup can come back null for an id whose variable is no longer registered, which then
    // reads the same as no variable at all.
    const IVariable* variable = VariableManager()->getVariable(id);
    return variable ? variable->getName() : QString();
}

// A null edit is skipped, so callers can pass toolbar fields without checking that they exist.
void setEditText(QLineEdit* edit, const QString& text)
{
    if (!edit)
        return;
    // The edit paints the text with the window's next paint: painting it at
    // once would paint the whole window, its 3D views included, in the middle
    // of whatever changed the selection.
    edit->setText(text);
}

// The marker pair the selection's threshold merge answers for differing
// ranges.
bool isMixedRange(const QPointF& range)
{
    // The markers are compared with a tolerance because the range is held in doubles. The x tests
    // allow twice as much as the y test: an x of -2 + 1.5e-12 still counts as -2, while a y of
    // 1.5e-12 no longer counts as 0.
    constexpr double tolerance = 1e-12;
    const bool zeroMax = std::abs(range.y()) <= tolerance;
    const bool minusTwo = std::abs(range.x() + 2.0) <= tolerance * 2.0;
    // The selectables' own merge marks ranges that differ inside one
    // selectable with (2, 0); it means the same to the user.
    const bool plusTwo = std::abs(range.x() - 2.0) <= tolerance * 2.0;
    return zeroMax && (minusTwo || plusTwo);
}

// QAction and QWidget share no base class that has setEnabled, so the object's kind is found by
// cast. A null object fails both casts and nothing happens, which lets callers list optional
// controls.
void enableObject(QObject* object, bool enabled)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setEnabled(enabled);
}

} // namespace

// Everything is derived afresh from the active view, its simulation and the selection, and nothing
// is remembered between calls. Without a simulation the selection is empty, yet the code still
// runs to the end so that each control is switched off or reset.
void CMainWindow::updatePossibleActions() const
{
    // While exiting, the command surface is on its way to deletion.
    if (m_bExiting || !m_pUndoA)
        return;
    // Only refreshes that get past the guard are counted; the counter changes even though the
    // method is const.
    ++m_nActionRefreshes;
    ISimulation* simulation = getActiveSimulation(-1);
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = simulation ? simulation->getId() : -1;
    // A simulation may have no module, so the two save actions and the final module call test the
    // module and not the simulation.
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    const QVector<ISelectable*> selection =
        simulation ? SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1)
                   : QVector<ISelectable*>();
    const bool selected = !selection.isEmpty();

    enableUndoRedo(simulation);
    m_pExportSimulationA->setEnabled(simulation != nullptr);
    m_pSaveA->setEnabled(module && module->enableSaveSimulation(simulationId));
    m_pSaveAsA->setEnabled(module && module->enableSaveAsSimulation(simulationId));
    m_pDeleteA->setEnabled(simulation && simulation->canDeleteSelected(viewId));
    m_pDuplicateA->setEnabled(simulation && simulation->canDuplicateSelected(viewId));
    const bool transform = simulation && simulation->canTransformSelected(viewId);
    for (QAction* action : {m_pTranslateA, m_pRotateA, m_pScaleA, m_pMirrorA, m_pResetTransformA})
        action->setEnabled(transform);
    for (QAction* action : {m_pSelectAllA, m_pDeselectAllA, m_pToggleSelectionA, m_pSelectAdjacentA})
        action->setEnabled(simulation != nullptr);

    setEditText(m_pScalarE, variableName(CSelectable::getScalarVariable(selection)));
    setEditText(m_pVectorE, variableName(CSelectable::getVectorVariable(selection)));
    const qint64 thresholdId = CSelectable::getThresholdVariable(selection);
    setEditText(m_pThresholdE, variableName(thresholdId));
    for (QObject* object : std::initializer_list<QObject*>{m_pScalarE, m_pVectorE, m_pBrowseScalarA,
                                                          m_pBrowseVectorA, m_pBrowseThresholdA})
        enableObject(object, selected);

    // The merged state has three levels: 0 or less is off, 1 is partly on, and anything above 1 is
    // on. A selection merged to 1 therefore shows the half-checked box.
    const qint64 enabledState = CSelectable::getThresholdEnabled(selection);
    if (m_pThresholdEnableC) {
        m_pThresholdEnableC->setCheckState(enabledState <= 0   ? Qt::Unchecked
                                           : enabledState == 1 ? Qt::PartiallyChecked
                                                               : Qt::Checked);
    }

    const QPointF range = CSelectable::getThresholdRange(selection);
    // The slider's earlier silent flag is kept and put back at the end, not simply cleared, so a
    // caller that had already silenced the slider finds it still silent.
    const bool silent = m_pThresholdSlider ? m_pThresholdSlider->m_bSilent : false;
    if (m_pThresholdSlider)
        m_pThresholdSlider->m_bSilent = true;
    // This test must come before the one for an inverted range: the marker (2, 0) has x above y
    // and would otherwise leave the fields empty instead of showing that the values differ.
    if (isMixedRange(range)) {
        setEditText(m_pMinThresholdE, QStringLiteral("-Multiple-"));
        setEditText(m_pMaxThresholdE, QStringLiteral("-Multiple-"));
    } else if (range.x() > range.y()) {
        // A minimum above the maximum stands for no range, so both fields are emptied.
        setEditText(m_pMinThresholdE, QString());
        setEditText(m_pMaxThresholdE, QString());
    } else {
        // The text carries five significant digits, so 0.1234567 shows as 0.12346. The slider
        // below gets the unrounded values.
        setEditText(m_pMinThresholdE, QString::number(range.x(), 'g', 5));
        setEditText(m_pMaxThresholdE, QString::number(range.y(), 'g', 5));
    }
    if (m_pThresholdSlider) {
        // The slider is never given an inverted range: (2, 0) becomes 0 to 1. The two handles then
        // go to the ends of whatever range was set, handle 0 at the lower and handle 1 at the
        // upper.
        const QPointF sliderRange = range.x() > range.y() ? QPointF(0.0, 1.0) : range;
        m_pThresholdSlider->setRange(sliderRange);
        m_pThresholdSlider->setHandleValue(0, sliderRange.x());
        m_pThresholdSlider->setHandleValue(1, sliderRange.y());
        m_pThresholdSlider->m_bSilent = silent;
    }
    // Partly enabled counts as enabled here. The variable must also still exist, so an id left
    // over from a removed variable disables the slider and both fields.
    const bool thresholdUsable =
        enabledState > 0 && thresholdId >= 0 && VariableManager()->getVariable(thresholdId) != nullptr;
    for (QObject* object :
         std::initializer_list<QObject*>{m_pThresholdSlider, m_pMinThresholdE, m_pMaxThresholdE})
        enableObject(object, thresholdUsable);
    for (QAction* action : {m_pLocalRangeA, m_pGlobalRangeA, m_pColormapDialogA, m_pVectorDialogA})
        action->setEnabled(selected);

    // The module comes last, after the shared actions have their state, so whatever it sets on
    // them stands. A module implies a simulation, so the id is valid here.
    if (module)
        module->refreshActions(viewId, simulationId);
}

// Accepts a null simulation and then disables both actions: the flag is tested first in each
// condition, so the lists are not read through a null pointer.
void CMainWindow::enableUndoRedo(const ISimulation* simulation) const
{
    // Neither while a step of the case is taken in slices.
    const bool free = simulation && !CSlicedStep::isRunning(simulation->getId());
    m_pUndoA->setEnabled(free && !simulation->getUndoList().isEmpty());
    m_pRedoA->setEnabled(free && !simulation->getRedoList().isEmpty());
}

// The cheap counterpart of updatePossibleActions, for when only the undo and redo lists have
// changed: the selection is not merged and the refresh counter stays as it is.
void CMainWindow::refreshUndoRedoActions()
{
    if (m_bExiting || !m_pUndoA)
        return;
    const ISimulation* simulation = getActiveSimulation(-1);
    enableUndoRedo(simulation);
}

void CMainWindow::updateSimulationWidgets()
{
    if (m_bExiting)
        return;
    const ISimulation* simulation = getActiveSimulation(-1);
    // Module types are walked by number, and numbers without a module are skipped. At most one
    // module, that of the active simulation, shows its widgets; with no simulation they are all
    // hidden.
    for (qint64 type = 0; type <= 8; ++type) {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module)
            continue;
        if (simulation && simulation->getModuleType() == type)
            module->showWidgets(simulation->getId());
        else
            module->hideWidgets();
    }
    // Runs after the loop because it reads which mask actions are visible.
    SlotUpdateToggleMask();
}

void CMainWindow::SlotUpdateToggleMask()
{
    if (m_bExiting)
        return;
    if (m_pToggleMasksA) {
        // Hidden mask actions do not count, so with none visible the toggle ends up checked.
        bool all = true;
        for (const QAction* action : m_lMaskActions) {
            if (action->isVisible() && !action->isChecked())
                all = false;
        }
        m_pToggleMasksA->setChecked(all);
    }
    updateMask();
}

void CMainWindow::updateMask()
{
    // Only simulations of the active one's module type are updated, but in every view, not just
    // the active one.
    const ISimulation* active = getActiveSimulation(-1);
    if (!active)
        return;
    const qint64 type = active->getModuleType();
    for (const COglViewer* viewer : m_lOglViewers) {
        const qint64 viewId = viewer->m_nViewId;
        // A copy: a panel's update may change the registry's lists.
        const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(viewId);
        for (qint64 simulationId : simulations) {
            // Looked up again by id because the copied list may name a simulation that an earlier
            // panel's update has removed.
            const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
            if (!simulation || simulation->getModuleType() != type)
                continue;
            IItemPanel* panel = SimulationManager()->getItemPanel(viewId, simulationId);
            if (auto* itemPanel = panel ? qobject_cast<CItemPanel*>(panel->getItemPanelObject()) : nullptr)
                itemPanel->updateMask();
        }
    }
}

// Rebuilds the simulation tabs from nothing: the panels are collected first, then the old tabs go
// and the new ones are added in the same order.
void CMainWindow::updateItemPanel()
{
    if (m_bExiting || !ui || !ui->m_pSimulationTabList)
        return;
    CTabWidget* tabs = ui->m_pSimulationTabList;
    const qint64 viewId = getActiveViewId();
    const qint64 activeId = getActiveSimulationId(viewId);

    struct SEntry
    {
        QWidget* panel;
        qint64 simulationId;
    };
    QVector<SEntry> entries;
    if (viewId != -1) {
        for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewId)) {
            IItemPanel* panel = SimulationManager()->getItemPanel(viewId, simulationId);
            if (auto* widget = panel ? qobject_cast<QWidget*>(panel->getItemPanelObject()) : nullptr)
                entries.append({widget, simulationId});
        }
    }
    // Decided before the placeholder is added, so the empty panel's tab cannot be closed.
    const bool closable = !entries.isEmpty();
    if (entries.isEmpty())
        entries.append({ui->m_pEmptyItemPanel, -1});
    tabs->setTabsClosable(closable);

    // Removing and adding tabs changes the current tab several times; the flag marks those changes
    // as part of the rebuild until the id list matches the tabs again.
    m_bTabChanging = true;
    // removeTab does not delete the page, so a panel taken out here can be added again below.
    while (tabs->count() > 0)
        tabs->removeTab(0);
    QVector<qint64> ids;
    for (const SEntry& entry : entries) {
        ids.append(entry.simulationId);
        const ISimulation* simulation =
            entry.simulationId != -1 ? SimulationManager()->getSimulation(entry.simulationId) : nullptr;
        QString text = QStringLiteral("No Simulation");
        QString toolTip = text;
        QIcon icon;
        if (simulation) {
            text = simulation->getName();
            toolTip = CTabBar::toolTipFor(*simulation);
            icon = simulation->getTabIcon();
        }
        const int index = tabs->addTab(entry.panel, icon, text);
        tabs->setTabToolTip(index, toolTip);
        if (simulation && entry.simulationId == activeId)
            tabs->setCurrentIndex(index);
    }
    // The list runs parallel to the tabs: panels for simulations 4 and 7 give tabs 0 and 1 and the
    // list 4, 7. The placeholder's entry is -1.
    tabs->setSimulationIdList(ids);
    m_bTabChanging = false;
    updateWindowTitle();
    // A new panel may widen the dock: the window takes its new layout now,
    // so that the views have their final size before the next picture is
    // drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void CMainWindow::updateWindowTitle()
{
    QString title = QStringLiteral("%1 %2").arg(QStringLiteral("Orvel"), QCoreApplication::applicationVersion());
    // No simulation is looked up while exiting, so the title falls back to name and version.
    const ISimulation* simulation = m_bExiting ? nullptr : getActiveSimulation(-1);
    if (simulation) {
        title += QStringLiteral(" - ") + simulation->getName();
        const QString place = CTabBar::placeOf(*simulation);
        if (!place.isEmpty())
            title += QStringLiteral(" (") + place + QLatin1Char(')');
    }
    setWindowTitle(title);
}

void CMainWindow::updateDockPanels()
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    // The ids are handed on unchecked, so a dock must accept -1 for no view or no simulation.
    for (CDockWidget* dock : m_lDockWidgets)
        dock->setViewSimulationId(viewId, simulationId);
}

void CMainWindow::updateMirrorDisplayActions()
{
    // Only the X controls are tested, so the X, Y and Z ones must be created together.
    if (m_bExiting || !m_pMirrorXA || !m_pOffsetXE)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    const bool valid = viewId != -1 && simulationId != -1;

    // Without a valid pair the default state is shown, so values of the previous view do not
    // linger.
    const SMirrorState mirror =
        valid ? SimulationManager()->getViewSimulationMirrorState(viewId, simulationId) : SMirrorState();
    const bool flags[] = {mirror.mirrorX, mirror.mirrorY, mirror.mirrorZ};
    QAction* mirrorActions[] = {m_pMirrorXA, m_pMirrorYA, m_pMirrorZA};
    QFont bold = QApplication::font();
    bold.setWeight(75);
    for (int i = 0; i < 3; ++i) {
        mirrorActions[i]->setChecked(flags[i]);
        mirrorActions[i]->setFont(flags[i] ? bold : QApplication::font());
    }
    if (m_pOffsetL)
        m_pOffsetL->setEnabled(flags[0] || flags[1] || flags[2]);
    QLineEdit* offsetEdits[] = {m_pOffsetXE, m_pOffsetYE, m_pOffsetZE};
    const double offsets[] = {mirror.offsetX, mirror.offsetY, mirror.offsetZ};
    for (int i = 0; i < 3; ++i) {
        offsetEdits[i]->setEnabled(flags[i]);
        // Blocked so that filling in the stored offset is not taken for an edit of it.
        const QSignalBlocker blocker(offsetEdits[i]);
        offsetEdits[i]->setText(QString::number(offsets[i], 'g', 10));
    }

    // The periodic controls have their own guard, since the mirror controls can exist without
    // them.
    if (!m_pSectorXS)
        return;
    SPeriodicMirrorState periodic;
    if (valid)
        periodic = SimulationManager()->getViewSimulationPeriodicMirrorState(viewId, simulationId);
    const bool periodicFlags[] = {periodic.periodicX, periodic.periodicY, periodic.periodicZ};
    const qint64 sectors[] = {periodic.sectorX, periodic.sectorY, periodic.sectorZ};
    QAction* periodicActions[] = {m_pPeriodicXA, m_pPeriodicYA, m_pPeriodicZA};
    QSpinBox* spins[] = {m_pSectorXS, m_pSectorYS, m_pSectorZS};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker actionBlocker(periodicActions[i]);
        const QSignalBlocker spinBlocker(spins[i]);
        periodicActions[i]->setChecked(periodicFlags[i]);
        // Clamped as a 64-bit value before the cast, so a huge sector count becomes the spin box's
        // maximum instead of wrapping to some other int.
        spins[i]->setValue(int(qBound<qint64>(spins[i]->minimum(), sectors[i], spins[i]->maximum())));
        spins[i]->setEnabled(periodicFlags[i]);
    }
    if (m_pSectorsL)
        m_pSectorsL->setEnabled(periodicFlags[0] || periodicFlags[1] || periodicFlags[2]);
}
