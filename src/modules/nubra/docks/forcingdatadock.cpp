// CForcingDataDock: binding, filling the force overlap form and writing its
// edits back, one undo step each.
#include "modules/nubra/docks/forcingdatadock.h"

#include "core/ivector3d.h"
#include "core/preferences.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "modules/nubra/docks/forcingdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubraforcingselectable.h"
#include "modules/nubra/solver/generaltables.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// A selectable counts as a forcing only when its mask equals this value; a mask that merely
// contains it is refused.
constexpr qint64 kForcingKind = 1024;
// Stands for "no Lmax set": it is the default when the parameter is read or written, it is
// displayed as an empty field, and an emptied field writes it back.
constexpr double kUnsetLmax = 999999.0;
// Keys under which the settings are stored. The getters read by them and the edit slots write by
// them, so both must use the same constants.
const QString kPriority = QStringLiteral("Priority");
const QString kOverlapMethod = QStringLiteral("OverlapMethod");
const QString kLmax = QStringLiteral("Lmax");

// Accepts null and answers false, so the result of a simulation lookup can be passed in unchecked.
bool isNubraCase(ISimulation* simulation)
{
    return simulation && simulation->getModuleType() == 0;
}

// The widgets of one side's range grid.
struct SSideWidgets
{
    // The order of these members must match the initializer lists in sideWidgets. Many neighbours
    // share a type, so two swapped entries would still compile and exchange, say, start and end.
    QLabel* startCaption;
    QLabel* endCaption;
    QLabel* mCaption;
    QLabel* nCaption;
    QSpinBox* mStart;
    QSpinBox* mEnd;
    QSpinBox* nStart;
    QSpinBox* nEnd;
    CRangeSlider* mSlider;
    CRangeSlider* nSlider;

    // Used to enable or disable a whole side at once; a widget added to the struct has to be added
    // here too.
    QVector<QWidget*> all() const
    {
        return {startCaption, endCaption, mCaption, nCaption, mStart, mEnd, nStart, nEnd, mSlider, nSlider};
    }
};

// Side 0 is the zone to keep. Any other value gives the second side, the zone to subtract, without
// a range check. The form must have been built.
SSideWidgets sideWidgets(const Ui_CForcingDataDock* ui, qint64 side)
{
    if (side == 0)
        return {ui->m_pStart1T,           ui->m_pEnd1T,            ui->m_pMDirection1T,      ui->m_pNDirection1T,
                ui->m_pMDirectionStart1E, ui->m_pMDirectionEnd1E,  ui->m_pNDirectionStart1E, ui->m_pNDirectionEnd1E,
                ui->m_pMDirection1Slider, ui->m_pNDirection1Slider};
    return {ui->m_pStart2T,           ui->m_pEnd2T,           ui->m_pMDirection2T,      ui->m_pNDirection2T,
            ui->m_pMDirectionStart2E, ui->m_pMDirectionEnd2E, ui->m_pNDirectionStart2E, ui->m_pNDirectionEnd2E,
            ui->m_pMDirection2Slider, ui->m_pNDirection2Slider};
}

// The direction must be 0, 1 or 2 and is not checked; the callers guarantee it by taking their
// value modulo 3.
QString directionName(qint64 direction)
{
    static const char* const names[3] = {"I", "J", "K"};
    return QString::fromLatin1(names[direction]);
}

} // namespace

CForcingDataDock::CForcingDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    Ui_CForcingDataDock::setupDock(this);
    // A closed simulation loses its binding at once, whether or not it is the one on display. With
    // the dock as the context object, the connection ends when the dock is destroyed.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
    setupWidgets();
}

void CForcingDataDock::createWidgets()
{
    // The form has to exist and be set up before initializeData, which dereferences its widgets
    // throughout.
    ui.reset(new Ui_CForcingDataDock);
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

CForcingDataDock::~CForcingDataDock() = default;

// Can run more than once: the menus are cleared before they are filled, the connections are
// unique, and the choose actions are added only to buttons that have none.
void CForcingDataDock::initializeData()
{
    // Widgets built late keep what the dock was told meanwhile.
    if (!isBuildingPendingWidgets()) {
        m_vSimulationIdList.clear();
        m_vItemIdListList.clear();
        m_vItemIdList.clear();
        m_nSimulationId = -1;
        m_nZoneId1 = -1;
        m_nZoneId2 = -1;
    }
    // changeLimit cuts the slider's double down to a whole index, so the sliders are put in
    // integer mode to keep handle and stored limit alike.
    for (CRangeSlider* slider : {ui->m_pMDirection1Slider, ui->m_pNDirection1Slider, ui->m_pMDirection2Slider,
                                 ui->m_pNDirection2Slider}) {
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    const struct
    {
        QToolButton* button;
        QVector<QAction*> actions;
    } displays[] = {{ui->m_pDisplay1B,
                     {ui->actionOutline1, ui->actionWireframe1, ui->actionShaded1, ui->actionShadedWireframe1}},
                    {ui->m_pDisplay2B,
                     {ui->actionOutline2, ui->actionWireframe2, ui->actionShaded2, ui->actionShadedWireframe2}}};
    // The first action in each list, Outline, becomes the button's initial icon and default
    // action. The list must therefore not be empty. Later choices replace the default in the
    // display buttons' triggered slots.
    for (const auto& display : displays) {
        if (!display.button->menu())
            display.button->setMenu(new QMenu(display.button));
        display.button->menu()->clear();
        for (QAction* action : display.actions)
            display.button->menu()->addAction(action);
        display.button->setIcon(display.actions.first()->icon());
        display.button->setDefaultAction(display.actions.first());
    }
    const struct
    {
        CRangeSlider* slider;
        void (CForcingDataDock::*min)(double);
        void (CForcingDataDock::*max)(double);
    } sliders[] = {
        {ui->m_pMDirection1Slider, &CForcingDataDock::SlotMMin1Changed, &CForcingDataDock::SlotMMax1Changed},
        {ui->m_pNDirection1Slider, &CForcingDataDock::SlotNMin1Changed, &CForcingDataDock::SlotNMax1Changed},
        {ui->m_pMDirection2Slider, &CForcingDataDock::SlotMMin2Changed, &CForcingDataDock::SlotMMax2Changed},
        {ui->m_pNDirection2Slider, &CForcingDataDock::SlotNMin2Changed, &CForcingDataDock::SlotNMax2Changed}};
    for (const auto& s : sliders) {
        // Without UniqueConnection a second run would connect each slider twice, and changeLimit,
        // which does not compare old and new values, would then record two undo steps for one
        // move.
        connect(s.slider, &CRangeSlider::MinValueChanged, this, s.min, Qt::UniqueConnection);
        connect(s.slider, &CRangeSlider::MaxValueChanged, this, s.max, Qt::UniqueConnection);
    }
    if (ui->m_pName1TB->actions().isEmpty())
        ui->m_pName1TB->addAction(ui->actionChoose1);
    if (ui->m_pName2TB->actions().isEmpty())
        ui->m_pName2TB->addAction(ui->actionChoose2);
    // Filling an empty combo box selects index 0 and emits currentIndexChanged. The flag keeps
    // that from reaching editForcings, which would otherwise overwrite the overlap method of
    // forcings bound before the widgets were built.
    m_bRefresh = true;
    ui->m_pOverlapMethodCB->clear();
    ui->m_pOverlapMethodCB->addItems(getOverlapMethodNameList());
    m_bRefresh = false;
    clearData();
    setWindowTitle(tr("Force Overlap"));
}

// Looks the simulation up by id on each call instead of keeping a pointer, so callers have to
// check for null.
ISimulation* CForcingDataDock::currentSimulation() const
{
    return SimulationManager()->getSimulation(m_nSimulationId);
}

// Gives a forcing only when exactly one is bound. Zones, faces, ranges, colours and display belong
// to a single overlap, so with none or several bound this returns null and those parts stay empty
// or do nothing.
CForcing* CForcingDataDock::singleForcing() const
{
    ISimulation* simulation = currentSimulation();
    if (!simulation || m_vItemIdList.size() != 1)
        return nullptr;
    return dynamic_cast<CForcing*>(simulation->getItem(m_vItemIdList.first(), -1));
}

// Ids that no longer lead to a forcing are left out, so the result can be shorter than the bound
// list.
QVector<CForcing*> CForcingDataDock::boundForcings() const
{
    QVector<CForcing*> list;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return list;
    for (qint64 id : m_vItemIdList)
        if (auto* forcing = dynamic_cast<CForcing*>(simulation->getItem(id, -1)))
            list.append(forcing);
    return list;
}

// Applies the write to each bound forcing inside one startAction and endAction pair, so an edit of
// five selected overlaps is undone in one step. The callback is called once per forcing and must
// not open an action of its own.
void CForcingDataDock::editForcings(const std::function<void(CForcing*)>& write, bool refreshViews)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (CForcing* forcing : boundForcings())
        write(forcing);
    simulation->endAction(false);
    if (refreshViews)
        simulation->refreshViews();
}

// Returns false, with nothing written and no action opened, unless exactly one forcing is bound.
// The caller uses the result to decide whether the panel needs filling again.
bool CForcingDataDock::editSingle(const std::function<void(CForcing*)>& write)
{
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    // A forcing can only come from an existing simulation, so this test covers the simulation
    // pointer too.
    if (!forcing)
        return false;
    simulation->startAction();
    write(forcing);
    simulation->endAction(false);
    return true;
}

// Resets only the two zone names. The other fields keep their last values, which is why updateData
// also disables the panel when the bound forcing is gone.
void CForcingDataDock::clearData()
{
    m_bRefresh = true;
    for (QToolButton* button : {ui->m_pName1TB, ui->m_pName2TB}) {
        button->setText(tr("None"));
        button->setToolTip(tr("None"));
    }
    m_bRefresh = false;
    repaint();
}

// ---- Binding -------------------------------------------------------------------

void CForcingDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getMask() != kForcingKind)
        return;
    // A single double-click is treated as a selection of one, so both overloads share the same
    // checks and binding.
    SlotSelectableDoubleClicked(QVector<ISelectable*>{pSelectable});
}

void CForcingDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsUsable() || selectables.isEmpty() || !selectables.first())
        return;
    // The first selectable decides the simulation for the whole list, so the caller must pass
    // selectables of one simulation only.
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    QVector<qint64> ids;
    // The ids are collected before anything is changed. One null or one selectable of another kind
    // rejects the entire list and leaves the present binding as it was.
    for (ISelectable* selectable : qAsConst(selectables)) {
        if (!selectable || selectable->getMask() != kForcingKind)
            return;
        ids.append(selectable->getItemId());
    }
    emit SignalCloseExcept(this);
    // The two lists run in parallel: the entry at one index in the first belongs to the same index
    // in the second. An existing entry is overwritten, so a simulation has at most one.
    const int kept = m_vSimulationIdList.indexOf(simulationId);
    if (kept >= 0) {
        m_vItemIdListList[kept] = ids;
    } else {
        m_vSimulationIdList.append(simulationId);
        m_vItemIdListList.append(ids);
    }
    // Double-clicking what is already bound only shows the dock. The comparison depends on order:
    // ids 4, 7 against 7, 4 count as a new binding and fill the panel again.
    if (simulationId != m_nSimulationId || ids != m_vItemIdList) {
        m_nSimulationId = simulationId;
        m_vItemIdList = ids;
        updateData();
    }
    show();
}

// Switches to the binding kept for this simulation. Without one, the current id becomes -1 and the
// item list empty, so nothing of the previous simulation remains bound.
void CForcingDataDock::setSimulationId(qint64 simulationId)
{
    const int kept = m_vSimulationIdList.indexOf(simulationId);
    m_nSimulationId = kept >= 0 ? simulationId : -1;
    m_vItemIdList = kept >= 0 ? m_vItemIdListList.at(kept) : QVector<qint64>();
    // When the read is put off, the widgets are not touched here; the bound ids are already set
    // for the later fill.
    if (!putOffPanelRead())
        updateData();
    // Tests the id passed in, not m_nSimulationId, because the latter is -1 for a Nubra case in
    // which nothing has been bound yet. Such a case must still leave the dock usable.
    setIsUsable(isNubraCase(SimulationManager()->getSimulation(simulationId)));
    if (!getIsUsable())
        hideDock();
}

void CForcingDataDock::setViewSimulationId(qint64 /*viewId*/, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CForcingDataDock::removeBinding(int index)
{
    // Takes the -1 of a failed indexOf as "nothing to remove", so callers pass the search result
    // straight in. Both lists lose the same index, which keeps them in step.
    if (index < 0)
        return;
    m_vSimulationIdList.remove(index);
    m_vItemIdListList.remove(index);
}

void CForcingDataDock::hideDock()
{
    // Has to come before the id is reset, since it is found by that id. Bindings kept for other
    // simulations are untouched.
    removeBinding(m_vSimulationIdList.indexOf(m_nSimulationId));
    m_nSimulationId = -1;
    m_nZoneId1 = -1;
    m_nZoneId2 = -1;
    m_vItemIdList.clear();
    hide();
}

void CForcingDataDock::forgetSimulation(qint64 simulationId)
{
    // The kept entry goes even when another simulation is on display; the panel is refilled only
    // when the closed one was shown.
    removeBinding(m_vSimulationIdList.indexOf(simulationId));
    if (simulationId != m_nSimulationId)
        return;
    m_nSimulationId = -1;
    m_vItemIdList.clear();
    // The zone ids need no reset here: updateData ends in SlotRefreshZones, which sets both to -1
    // when no single forcing is bound.
    updateData();
}

void CForcingDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    const qint64 simulationId = pSelectable->getSimulationId();
    if (!isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    const qint64 itemId = pSelectable->getItemId();
    // Deleting a zone leaves the forcing bound, so only the names, faces and ranges are filled
    // again. A deleted forcing is handled further down.
    if (simulationId == m_nSimulationId && (itemId == m_nZoneId1 || itemId == m_nZoneId2))
        SlotRefreshZones();
    if (pSelectable->getMask() != kForcingKind)
        return;
    const int kept = m_vSimulationIdList.indexOf(simulationId);
    if (kept < 0)
        return;
    QVector<qint64>& list = m_vItemIdListList[kept];
    const int at = list.indexOf(itemId);
    if (at < 0)
        return;
    list.remove(at);
    // A copy is needed because list refers into m_vItemIdListList, and removeBinding may remove
    // that very entry. With 4 and 7 bound, deleting 7 leaves 4, and the panel then shows 4 as a
    // single forcing.
    const QVector<qint64> remaining = list;
    // An empty id list is not kept, so a simulation found in the list has at least one forcing
    // bound.
    if (remaining.isEmpty())
        removeBinding(kept);
    if (simulationId != m_nSimulationId)
        return;
    m_vItemIdList = remaining;
    if (remaining.isEmpty())
        m_nSimulationId = -1;
    updateData();
}

void CForcingDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CForcingDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- Filling -------------------------------------------------------------------

void CForcingDataDock::updateData()
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(currentSimulation());
    const qint64 mode = simulation ? simulation->getOpenMode() : 0;
    CForcing* forcing = singleForcing();
    // Exactly one id is bound but no longer leads to a forcing, so the panel is cleared and
    // disabled. No binding or several pass on, as the getters below have an answer for both.
    if (m_vItemIdList.size() == 1 && !forcing) {
        clearData();
        enablePanel(false, mode);
        return;
    }
    // From here until the end of the filling, signals from the widgets are not edits. There is no
    // matching reset in this method: SlotRefreshZones and refreshRange set the flag back to false.
    // That call must therefore stay behind the other fields, since a value set after it would be
    // written to the forcings.
    m_bRefresh = true;
    enablePanel(true, mode);
    ui->m_pPriorityE->setValue(int(getPriority()));
    ui->m_pOverlapMethodCB->setCurrentIndex(int(getOverlapMethod()));
    ui->m_pLogiE->setValue(int(getLogi()));
    ui->m_pLmaxE->setText(getLmax());
    // Marks the text as unedited, which on_m_pLmaxE_editingFinished checks before it writes.
    ui->m_pLmaxE->setModified(false);
    // Index -1 leaves the box blank, as several forcings have no single face to show.
    ui->m_pFace1CB->setCurrentIndex(forcing ? int(forcing->getZoneFace(0)) : -1);
    ui->m_pFace2CB->setCurrentIndex(forcing ? int(forcing->getZoneFace(1)) : -1);
    ui->m_pFace1CB->setEnabled(forcing && m_bEditable);
    ui->m_pFace2CB->setEnabled(forcing && m_bEditable);
    SlotRefreshZones();
    repaint();
}

// Returns the value shared by all bound forcings, or -1 when nothing is bound, an item is missing
// or the values differ. Priorities 3 and 3 give 3, while 3 and 5 give -1, which the edit slot
// refuses to write back.
qint64 CForcingDataDock::getPriority() const
{
    ISimulation* simulation = currentSimulation();
    if (!simulation || m_vItemIdList.isEmpty())
        return -1;
    qint64 common = 0;
    for (int i = 0; i < m_vItemIdList.size(); ++i) {
        CItem* item = simulation->getItem(m_vItemIdList.at(i), -1);
        if (!item)
            return -1;
        const qint64 value = item->getParameterInt(kPriority, 0);
        // The first value has nothing to be compared with; from the second on, each is compared
        // with the one before it.
        if (i > 0 && value != common)
            return -1;
        common = value;
    }
    return common;
}

// Returns the shared method as an index for the combo box. Differing values, missing items and a
// stored -1 all give 0, so the result 0 does not tell these cases from a real 0.
qint64 CForcingDataDock::getOverlapMethod() const
{
    ISimulation* simulation = currentSimulation();
    if (!simulation || m_vItemIdList.isEmpty())
        return 0;
    qint64 common = 0;
    for (int i = 0; i < m_vItemIdList.size(); ++i) {
        CItem* item = simulation->getItem(m_vItemIdList.at(i), -1);
        if (!item)
            return 0;
        // The default 2 must agree with the one passed to setParameter in the overlap method's
        // slot.
        const qint64 value = item->getParameterInt(kOverlapMethod, 2);
        if (i > 0 && value != common)
            return 0;
        common = value;
    }
    return common == -1 ? 0 : common;
}

// Follows the same pattern with 0 as the fallback: values 2 and 3 show as 0, and so does an empty
// binding. The value is asked of the forcing itself, so an item of another type also ends the
// search.
qint64 CForcingDataDock::getLogi() const
{
    ISimulation* simulation = currentSimulation();
    if (!simulation || m_vItemIdList.isEmpty())
        return 0;
    qint64 common = 0;
    for (int i = 0; i < m_vItemIdList.size(); ++i) {
        auto* forcing = dynamic_cast<CForcing*>(simulation->getItem(m_vItemIdList.at(i), -1));
        if (!forcing)
            return 0;
        const qint64 value = forcing->getLogi();
        if (i > 0 && value != common)
            return 0;
        common = value;
    }
    return common == -1 ? 0 : common;
}

// Returns text, not a number, so that three cases stay apart: empty for unset or nothing bound,
// "-Multiple-" for differing values, otherwise the number.
QString CForcingDataDock::getLmax() const
{
    ISimulation* simulation = currentSimulation();
    if (!simulation || m_vItemIdList.isEmpty())
        return QString();
    double common = kUnsetLmax;
    for (int i = 0; i < m_vItemIdList.size(); ++i) {
        CItem* item = simulation->getItem(m_vItemIdList.at(i), -1);
        if (!item)
            return QString();
        const double value = item->getParameterDouble(kLmax, kUnsetLmax);
        if (i > 0 && value != common)
            return QStringLiteral("-Multiple-");
        common = value;
    }
    // The exact comparison works because the same constant serves as the default and as the
    // written value. Six significant digits are shown, so 1234.5678 appears as 1234.57.
    return common == kUnsetLmax ? QString() : QString::number(common, 'g', 6);
}

void CForcingDataDock::SlotRefreshZones()
{
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    // These ids are kept so that SlotSelectableDeleted can tell whether a deleted item is one of
    // the zones shown here.
    m_nZoneId1 = forcing ? forcing->getZoneId(0) : -1;
    m_nZoneId2 = forcing ? forcing->getZoneId(1) : -1;
    auto zoneOf = [&](qint64 id) { return id != -1 && simulation ? simulation->getItem(id, -1) : nullptr; };
    CItem* zone1 = zoneOf(m_nZoneId1);
    CItem* zone2 = zoneOf(m_nZoneId2);
    const bool single = forcing != nullptr;
    // The name buttons need only a forcing, so a zone can be chosen for a side that has none. The
    // face boxes need the zone itself, which narrows what updateData enabled before.
    ui->m_pName1TB->setEnabled(single && m_bEditable);
    ui->m_pName2TB->setEnabled(single && m_bEditable);
    ui->m_pFace1T->setEnabled(zone1 && m_bEditable);
    ui->m_pFace1CB->setEnabled(zone1 && m_bEditable);
    ui->m_pFace2T->setEnabled(zone2 && m_bEditable);
    ui->m_pFace2CB->setEnabled(zone2 && m_bEditable);
    m_bRefresh = true;
    const QString name1 = zone1 ? zone1->getFullName() : tr("None");
    const QString name2 = zone2 ? zone2->getFullName() : tr("None");
    ui->m_pName1TB->setText(name1);
    ui->m_pName1TB->setToolTip(name1);
    ui->m_pName2TB->setText(name2);
    ui->m_pName2TB->setToolTip(name2);
    m_bRefresh = false;
    // Both sides are refilled even when one zone changed; each call resets the refresh flag when
    // it finishes.
    refreshRange(0);
    refreshRange(1);
}

void CForcingDataDock::refreshRange(qint64 side)
{
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    IVector3D n(1, 1, 1);
    IVector3D lo(1, 1, 1);
    IVector3D hi(1, 1, 1);
    qint64 normal = 2;
    bool valid = false;
    if (forcing) {
        const qint64 zoneId = forcing->getZoneId(side);
        CItem* zone = zoneId != -1 ? simulation->getItem(zoneId, -1) : nullptr;
        if (zone) {
            n = zone->getDimension();
            valid = true;
        }
        // Two consecutive face values share a normal direction, so halving gives its index: face
        // value 3 gives 1, which is J.
        normal = qint64(forcing->getZoneFace(side)) / 2;
        lo = forcing->getZoneIJKMin(side);
        hi = forcing->getZoneIJKMax(side);
    }
    // The two directions lying in the face follow the normal in cyclic order. For normal 1 they
    // are 2 and 0, so the M row is labelled K and the N row I. changeLimit must use the same rule.
    const qint64 m = (normal + 1) % 3;
    const qint64 nn = (normal + 2) % 3;
    // The end is cut to the zone first and the start to the end after it, so that start never
    // exceeds end. With a dimension of 33, a stored range of 40 to 50 becomes 33 to 33. The normal
    // direction is left alone.
    hi[m] = std::min(hi[m], n[m]);
    hi[nn] = std::min(hi[nn], n[nn]);
    lo[m] = std::min(lo[m], hi[m]);
    lo[nn] = std::min(lo[nn], hi[nn]);
    // Only what the zone's dimensions force is stored, without an undo step.
    if (forcing)
        forcing->setLimit(side, lo, hi);

    // The slider and box updates below would otherwise arrive in changeLimit as edits and record
    // undo steps.
    m_bRefresh = true;
    const SSideWidgets w = sideWidgets(ui, side);
    const bool enabled = valid && m_bEditable;
    w.mCaption->setText(directionName(m));
    w.nCaption->setText(directionName(nn));
    w.mSlider->setRange(QPointF(1.0, double(n[m])));
    w.mSlider->setHandleValue(0, double(lo[m]));
    w.mSlider->setHandleValue(1, double(hi[m]));
    w.nSlider->setRange(QPointF(1.0, double(n[nn])));
    w.nSlider->setHandleValue(0, double(lo[nn]));
    w.nSlider->setHandleValue(1, double(hi[nn]));
    // Each box limits the other so that start cannot pass end. For a range of 5 to 20 in a
    // dimension of 33, the end box allows 5 to 33 and the start box 1 to 20. The ranges are set
    // before the values, because a spin box clips a value to its present range.
    w.mEnd->setRange(int(lo[m]), int(n[m]));
    w.nEnd->setRange(int(lo[nn]), int(n[nn]));
    w.mEnd->setValue(int(hi[m]));
    w.nEnd->setValue(int(hi[nn]));
    w.mStart->setRange(1, int(hi[m]));
    w.nStart->setRange(1, int(hi[nn]));
    w.mStart->setValue(int(lo[m]));
    w.nStart->setValue(int(lo[nn]));
    for (QWidget* widget : w.all())
        widget->setEnabled(enabled);
    m_bRefresh = false;
}

void CForcingDataDock::enablePanel(bool enable, qint64 openMode)
{
    // An open mode other than 0 makes the panel read-only. The result is kept in m_bEditable
    // because SlotRefreshZones and refreshRange enable widgets again later and must respect it.
    m_bEditable = enable && openMode == 0;
    // Close is not in this list, so the dock can still be dismissed while the panel is disabled.
    QVector<QWidget*> widgets{ui->m_pPriorityT,   ui->m_pPriorityE, ui->m_pOverlapMethodT, ui->m_pOverlapMethodCB,
                              ui->m_pLogiT,       ui->m_pLogiE,     ui->m_pLmaxT,          ui->m_pLmaxE,
                              ui->m_pZoneToKeepT, ui->m_pName1T,    ui->m_pName1TB,        ui->m_pColor1B,
                              ui->m_pColor2B,     ui->m_pFace1T,    ui->m_pFace1CB,        ui->m_pZoneToSubtractT,
                              ui->m_pName2T,      ui->m_pName2TB,   ui->m_pFace2T,         ui->m_pFace2CB};
    widgets += sideWidgets(ui, 0).all();
    widgets += sideWidgets(ui, 1).all();
    for (QWidget* widget : qAsConst(widgets))
        widget->setEnabled(m_bEditable);
}

// ---- Whole-overlap settings ----------------------------------------------------

void CForcingDataDock::on_m_pPriorityE_editingFinished()
{
    const int value = ui->m_pPriorityE->value();
    // The value -1 is what updateData shows for differing priorities. Leaving the field also ends
    // editing, so without this test a mere tab through it would give all bound forcings priority
    // -1.
    if (m_bRefresh || value == -1)
        return;
    editForcings(
        [&](CForcing* forcing) {
            // Forcings that already have the value are skipped. The value and its default are
            // passed as long long to match the integer parameter, whereas Lmax passes two doubles.
            if (forcing->getPriority() != value)
                forcing->setParameter(kPriority, static_cast<long long>(value), 0LL);
        },
        false);
}

void CForcingDataDock::on_m_pOverlapMethodCB_currentIndexChanged(int index)
{
    if (m_bRefresh)
        return;
    editForcings(
        [&](CForcing* forcing) {
            // A method is stored only where it differs; the default 2 is the one getOverlapMethod
            // reads with.
            if (forcing->getOverlapMethod() != index)
                forcing->setParameter(kOverlapMethod, static_cast<long long>(index), 2LL);
        },
        false);
}

void CForcingDataDock::on_m_pLogiE_valueChanged(int value)
{
    if (m_bRefresh)
        return;
    // Unlike the priority, this writes on each change of the box instead of at the end of editing,
    // and it redraws the views.
    editForcings([&](CForcing* forcing) { forcing->setLogi(value); }, true);
}

void CForcingDataDock::on_m_pLmaxE_editingFinished()
{
    // A field only tabbed through writes nothing: it may show a rounded value.
    if (m_bRefresh || !ui->m_pLmaxE->isModified())
        return;
    const QString text = ui->m_pLmaxE->text();
    // An empty field skips the parsing and so keeps this value, which removes the limit. Text that
    // cannot be read as a number ends the method with nothing written.
    double value = kUnsetLmax;
    if (!text.isEmpty() && !CTextValidator::readNumber(text, value))
        return;
    editForcings(
        [&](CForcing* forcing) {
            if (forcing->getLmax() != value)
                forcing->setParameter(kLmax, value, kUnsetLmax);
        },
        true);
    // Editing can finish again without a new change, for instance on Enter and then on loss of
    // focus. Clearing the mark makes the second signal write nothing.
    ui->m_pLmaxE->setModified(false);
}

void CForcingDataDock::on_m_pSwapB_clicked()
{
    if (m_bRefresh)
        return;
    // The swap affects names, faces and ranges of both sides, so the whole panel is filled again,
    // but only if something was swapped.
    if (editSingle([](CForcing* forcing) { forcing->swapZones(); }))
        updateData();
}

// ---- Sides ---------------------------------------------------------------------

void CForcingDataDock::changeLimit(qint64 side, bool isM, bool isStart, qint64 value)
{
    // Slider and spin box both end up here, and each is set to follow the other below. The flag
    // stops those echoes, and also the signals sent while the panel is being filled.
    if (m_bRefresh)
        return;
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    if (!forcing)
        return;
    const qint64 normal = qint64(forcing->getZoneFace(side)) / 2;
    // Gives normal + 1 for the M row and normal + 2 for the N row, modulo 3, the same assignment
    // as in refreshRange. For face value 3 the normal is 1, so M edits direction 2 and N direction
    // 0.
    const qint64 direction = (normal + 2 - (isM ? 1 : 0)) % 3;
    // Both corners are read in full and one component is replaced, because setLimit takes the
    // complete pair.
    IVector3D lo = forcing->getZoneIJKMin(side);
    IVector3D hi = forcing->getZoneIJKMax(side);
    (isStart ? lo : hi)[direction] = value;

    m_bRefresh = true;
    const SSideWidgets w = sideWidgets(ui, side);
    CRangeSlider* slider = isM ? w.mSlider : w.nSlider;
    QSpinBox* start = isM ? w.mStart : w.nStart;
    QSpinBox* end = isM ? w.mEnd : w.nEnd;
    // The opposite box gets its bound moved along. Raising the start from 5 to 8 turns the end
    // box's range from 5 to 33 into 8 to 33; lowering the end reduces the start box's maximum in
    // the same way.
    if (isStart) {
        slider->setHandleValue(0, double(value));
        start->setValue(int(value));
        end->setRange(int(value), end->maximum());
    } else {
        slider->setHandleValue(1, double(value));
        end->setValue(int(value));
        start->setRange(start->minimum(), int(value));
    }
    m_bRefresh = false;

    // Each change signal becomes its own undo step, so a slider that reports several positions
    // during a drag records several.
    simulation->startAction();
    forcing->setLimit(side, lo, hi);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CForcingDataDock::changeFace(qint64 side, Face_e face)
{
    if (m_bRefresh)
        return;
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    // The range test also catches the -1 a combo box reports when it has no selection. Choosing
    // the present face again records no undo step.
    if (!forcing || face < FACE_IMIN || face > FACE_KMAX || forcing->getZoneFace(side) == face)
        return;
    simulation->startAction();
    forcing->setFace(side, face);
    simulation->endAction(false);
    // A new face can change which two directions the rows stand for, so captions, ranges and
    // values have to be rebuilt. This runs after the action is closed.
    refreshRange(side);
    simulation->refreshViews();
}

void CForcingDataDock::changeZone(qint64 side)
{
    if (m_bRefresh)
        return;
    ISimulation* simulation = currentSimulation();
    if (!singleForcing())
        return;
    // Kept by id across the dialog's event loop.
    QVector<qint64> zones;
    QStringList names;
    // Ids and names are appended together, so the row the dialog returns is also the index of the
    // zone's id.
    for (CItem* zone : simulation->getItemList(0)) {
        zones << zone->getItemId();
        names << zone->getFullName();
    }
    CListDialog dialog(nullptr);
    dialog.setItems(names, 0, false);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setHeadline(tr("Zone Names"));
    dialog.setWindowTitle(side == 0 ? tr("Choose zone to keep") : tr("Choose zone to remove"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/force.png")));
    dialog.enableFilter(true, false);
    if (dialog.exec() != QDialog::Accepted) {
        SlotRefreshZones();
        return;
    }
    const QVector<qint64> rows = dialog.getSelectedItems();
    if (rows.size() != 1)
        return;
    // The dialog may have run a long time: look everything up again.
    simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    const qint64 row = rows.first();
    // A row outside the list becomes -1, which the next test rejects together with a simulation,
    // forcing or zone that disappeared while the dialog was open.
    const qint64 zoneId = row >= 0 && row < zones.size() ? zones.at(int(row)) : -1;
    if (!simulation || !forcing || zoneId == -1 || !simulation->getItem(zoneId, -1)) {
        SlotRefreshZones();
        return;
    }
    // Choosing the zone already in use restores the display but records no undo step.
    if (zoneId == forcing->getZoneId(side)) {
        SlotRefreshZones();
        return;
    }
    simulation->startAction();
    forcing->setZoneId(side, zoneId);
    simulation->endAction(false);
    SlotRefreshZones();
    refreshRange(side);
    simulation->refreshViews();
}

void CForcingDataDock::changeColor(qint64 side)
{
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    if (!forcing || forcing->getZoneId(side) == -1)
        return;
    // Checked before the dialog opens, so the user is not asked for a colour that has nowhere to
    // go. The colour is set on the selectable the forcing has for the active view.
    if (!dynamic_cast<CNubraForcingSelectable*>(forcing->getMainSelectable(WidgetManager()->getActiveViewId())))
        return;
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor color = dialog.selectedColor();
    // The dialog may have run a long time: look everything up again.
    simulation = currentSimulation();
    // The active view is asked for again as well, so the colour goes to the view that is active
    // when the dialog closes.
    forcing = singleForcing();
    auto* selectable = forcing ? dynamic_cast<CNubraForcingSelectable*>(
                                     forcing->getMainSelectable(WidgetManager()->getActiveViewId()))
                               : nullptr;
    // A selectable found here implies a forcing and thus a simulation, so no further null test is
    // needed.
    if (!selectable)
        return;
    simulation->startAction();
    selectable->setForcingColor(side, color);
    simulation->endAction(false);
    simulation->refreshViews();
}

// Sets the display type on the active view's selectable. updateData does not read the type back,
// so the tool button shows the action last chosen in the dock, not necessarily the type of the
// bound forcing.
void CForcingDataDock::changeDisplay(qint64 side, DisplayType_e type)
{
    ISimulation* simulation = currentSimulation();
    CForcing* forcing = singleForcing();
    auto* selectable = forcing ? dynamic_cast<CNubraForcingSelectable*>(
                                     forcing->getMainSelectable(WidgetManager()->getActiveViewId()))
                               : nullptr;
    if (!selectable)
        return;
    simulation->startAction();
    selectable->setForcingDisplay(side, type);
    simulation->endAction(false);
    simulation->refreshViews();
}

// ---- Forwards ------------------------------------------------------------------

void CForcingDataDock::SlotMMin1Changed(double value) { changeLimit(0, true, true, qint64(value)); }
// The slider forwards cut the double toward zero, so 7.9 becomes index 7. The arguments are side,
// M row or N row, and start or end.
void CForcingDataDock::SlotMMax1Changed(double value) { changeLimit(0, true, false, qint64(value)); }
void CForcingDataDock::SlotNMin1Changed(double value) { changeLimit(0, false, true, qint64(value)); }
void CForcingDataDock::SlotNMax1Changed(double value) { changeLimit(0, false, false, qint64(value)); }
void CForcingDataDock::SlotMMin2Changed(double value) { changeLimit(1, true, true, qint64(value)); }
void CForcingDataDock::SlotMMax2Changed(double value) { changeLimit(1, true, false, qint64(value)); }
void CForcingDataDock::SlotNMin2Changed(double value) { changeLimit(1, false, true, qint64(value)); }
void CForcingDataDock::SlotNMax2Changed(double value) { changeLimit(1, false, false, qint64(value)); }
// The spin box forwards mirror the slider ones above with the same arguments, so either control
// leads to the same edit.
void CForcingDataDock::on_m_pMDirectionStart1E_valueChanged(int value) { changeLimit(0, true, true, value); }
void CForcingDataDock::on_m_pMDirectionEnd1E_valueChanged(int value) { changeLimit(0, true, false, value); }
void CForcingDataDock::on_m_pNDirectionStart1E_valueChanged(int value) { changeLimit(0, false, true, value); }
void CForcingDataDock::on_m_pNDirectionEnd1E_valueChanged(int value) { changeLimit(0, false, false, value); }
void CForcingDataDock::on_m_pMDirectionStart2E_valueChanged(int value) { changeLimit(1, true, true, value); }
void CForcingDataDock::on_m_pMDirectionEnd2E_valueChanged(int value) { changeLimit(1, true, false, value); }
void CForcingDataDock::on_m_pNDirectionStart2E_valueChanged(int value) { changeLimit(1, false, true, value); }
void CForcingDataDock::on_m_pNDirectionEnd2E_valueChanged(int value) { changeLimit(1, false, false, value); }
// The combo index is cast directly to Face_e, so the order of the entries must follow the enum. An
// index of -1 is rejected in changeFace.
void CForcingDataDock::on_m_pFace1CB_currentIndexChanged(int index) { changeFace(0, Face_e(index)); }
void CForcingDataDock::on_m_pFace2CB_currentIndexChanged(int index) { changeFace(1, Face_e(index)); }

void CForcingDataDock::on_actionChoose1_triggered()
{
    // Checked here so that no dialog opens while the panel is being filled.
    if (!m_bRefresh)
        changeZone(0);
}

void CForcingDataDock::on_actionChoose2_triggered()
{
    if (!m_bRefresh)
        changeZone(1);
}

void CForcingDataDock::on_m_pColor1B_clicked() { changeColor(0); }
void CForcingDataDock::on_m_pColor2B_clicked() { changeColor(1); }
// Each display action has a fixed side and type; the matching button's look is updated separately
// by its triggered slot below.
void CForcingDataDock::on_actionOutline1_triggered() { changeDisplay(0, DISPLAY_OUTLINE); }
void CForcingDataDock::on_actionWireframe1_triggered() { changeDisplay(0, DISPLAY_WIREFRAME); }
void CForcingDataDock::on_actionShaded1_triggered() { changeDisplay(0, DISPLAY_SHADED); }
void CForcingDataDock::on_actionShadedWireframe1_triggered() { changeDisplay(0, DISPLAY_SHADED_WIREFRAME); }
void CForcingDataDock::on_actionOutline2_triggered() { changeDisplay(1, DISPLAY_OUTLINE); }
void CForcingDataDock::on_actionWireframe2_triggered() { changeDisplay(1, DISPLAY_WIREFRAME); }
void CForcingDataDock::on_actionShaded2_triggered() { changeDisplay(1, DISPLAY_SHADED); }
void CForcingDataDock::on_actionShadedWireframe2_triggered() { changeDisplay(1, DISPLAY_SHADED_WIREFRAME); }

// Only the button's look changes here; the forcing itself is changed by the action's own slot. As
// the new default, the chosen action runs again when the button is clicked without opening the
// menu.
void CForcingDataDock::on_m_pDisplay1B_triggered(QAction* action)
{
    ui->m_pDisplay1B->setIcon(action->icon());
    ui->m_pDisplay1B->setDefaultAction(action);
}

void CForcingDataDock::on_m_pDisplay2B_triggered(QAction* action)
{
    ui->m_pDisplay2B->setIcon(action->icon());
    ui->m_pDisplay2B->setDefaultAction(action);
}
