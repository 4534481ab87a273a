// CBCDataDock: binding to the BCs double-clicked per simulation, the common
// values over the selection, filling and enabling the form, and the edits,
// each one undo step over the selected BCs and the zones linked with theirs.
#include "modules/nubra/docks/bcdatadock.h"

#include "core/namelists.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/messageboxes.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/bcdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "widgets/rangeslider.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolBox>

#include <cmath>
#include <limits>
#include <tuple>

namespace bcdatadock {

// A numeric parameter that is not set; also "nothing to show".
constexpr double kUnset = 999999.0;
// The selected BCs hold different values.
constexpr double kMixed = -std::numeric_limits<double>::max();
// No common BC type.
constexpr qint64 kNoType = 10;
// The BC dock's "Advanced Options" flag of the simulation.
constexpr qint64 kAdvanceIndex = 4;
// Selectable masks as getMask() reports them. The BC mask also filters getItemSelectableList and
// decides whether a double-clicked list is taken; the zone mask lets SlotSelectableDeleted notice
// that the chosen logi zone has gone.
constexpr qint64 kBCMask = 16;
constexpr qint64 kZoneMask = 128;

// Module type 0 is the Nubra one. Null gives false, so the result of a lookup can be passed in
// directly.
bool isNubraCase(const ISimulation* simulation)
{
    return simulation && simulation->getModuleType() == 0;
}

// -1 stands for a selectable that is not a BC one, and for null, since dynamic_cast of a null
// pointer is null.
qint64 bcIdOf(const ISelectable* selectable)
{
    const auto* bc = dynamic_cast<const CNubraBCSelectable*>(selectable);
    return bc ? bc->getBCId() : -1;
}

// What a value field shows for a common parameter value.
QString valueText(double value)
{
    // Both sentinels are matched exactly, so they must be passed on unrounded. Other values show
    // six significant digits: 0.12345678 becomes "0.123457", which is why setBCParameter compares
    // the shown text as well as the number.
    if (value == kUnset)
        return QString();
    if (value == kMixed)
        return QStringLiteral("-Multiple-");
    return QString::number(value, 'g', 6);
}

// The text as a value: empty is not set; false for text that is no finite
// number ("nan" and "inf" included, which Qt's parser takes).
bool parseValue(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    // Emptying a field is a valid edit: it yields kUnset, which setBCParameter then stores in the
    // selected BCs unless they already share it.
    if (trimmed.isEmpty()) {
        value = kUnset;
        return true;
    }
    bool ok = false;
    // The C locale fixes the decimal point whatever the system uses. "-Multiple-" fails here, so
    // leaving a mixed field untouched writes nothing.
    value = QLocale::c().toDouble(trimmed, &ok);
    return ok && std::isfinite(value);
}

// Null when there is no simulation or it is not a Nubra one, so callers test the pointer before
// they read a solver setting.
const CSolver* solverOf(const ISimulation* simulation)
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(simulation);
    return nubra ? &nubra->getSolver() : nullptr;
}

} // namespace bcdatadock

using namespace bcdatadock;

// The callback handed to m_transparency leads back into applyTransparency, the one place here that
// changes the alpha of the BC selectables; the two transparency slots just feed the editor.
CBCDataDock::CBCDataDock(QWidget* parent)
    : CDockWidget(parent)
    , m_transparency([this](int transparency) { applyTransparency(transparency); })
{
    Ui::CBCDataDock::setupDock(this);
    // The dock's own label carries the title, made with the widgets.
    setWindowTitle(QString());
    setupWidgets();
}

// Defined here, where bcdatadockform.h has made Ui::CBCDataDock a complete type, because m_pUi
// owns an object of it.
CBCDataDock::~CBCDataDock() = default;

// The order matters: setupUi creates the widgets that initializeData fills and connects.
void CBCDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CBCDataDock);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
    m_pUi->m_pToolBox->setCurrentIndex(0);
}

// Fills the fixed combo boxes, sets up the sliders, makes the connections and ends with an empty
// form. It can run more than once: the lists are cleared before they are filled, the connections
// are unique and the title label is made once.
void CBCDataDock::initializeData()
{
    // Widgets built late keep what the dock was told meanwhile.
    if (!isBuildingPendingWidgets()) {
        m_simulationIdList.clear();
        m_selectionList.clear();
        m_selection.clear();
        m_nViewId = -1;
        m_nSimulationId = -1;
        m_nLogiZoneId = -1;
    }
    // Filling a combo box moves its current index and so calls the on_..._currentIndexChanged
    // slots. The raised flag makes them return before they write to a BC.
    m_bUpdating = true;
    m_pUi->m_pTypeCB->clear();
    m_pUi->m_pTypeCB->addItems(*getBCTypeNameList());
    m_pUi->m_pFaceCB->clear();
    m_pUi->m_pFaceCB->addItems(getFaceNameList());
    m_pUi->m_pWallFunctionCB->clear();
    const QStringList wallFunctionNames = getWallFunctionDisplayNameList();
    // The box lists the codes in the order of getWallFunctionValueList, each with the name found
    // under its code. Position and code may therefore differ, and getWallFunction and the combo
    // slot translate between them through the same list.
    for (int code : getWallFunctionValueList())
        m_pUi->m_pWallFunctionCB->addItem(wallFunctionNames.value(code));
    for (CRangeSlider* slider : {m_pUi->m_pMDirectionSlider, m_pUi->m_pNDirectionSlider}) {
        slider->m_bFixedRange = true;
        slider->m_bInteger = true;
        slider->setIsFlip(false);
    }
    m_pUi->m_pSurfacePriorityCB->clear();
    m_pUi->m_pSurfacePriorityCB->addItems(getSurfacePriorityNameList());
    connect(m_pUi->m_pTransparencySlider, &QSlider::valueChanged, this, &CBCDataDock::SlotTransparencyChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pTransparencySlider, &QSlider::sliderReleased, this, &CBCDataDock::SlotTransparencySliderReleased,
            Qt::UniqueConnection);
    // The spin box drives the slider, and the slider's valueChanged drives
    // SlotTransparencyChanged, so both controls end in one handler.
    connect(m_pUi->m_pTransparencySpinBox, qOverload<int>(&QSpinBox::valueChanged), m_pUi->m_pTransparencySlider,
            &QSlider::setValue, Qt::UniqueConnection);
    m_transparency.reset();
    // The range sliders don't write to the BC. Their slots set the start and end spin boxes, whose
    // valueChanged slots call setBCLimits.
    connect(m_pUi->m_pMDirectionSlider, &CRangeSlider::MinValueChanged, this, &CBCDataDock::SlotMMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pMDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CBCDataDock::SlotMMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionSlider, &CRangeSlider::MinValueChanged, this, &CBCDataDock::SlotNMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CBCDataDock::SlotNMaxChanged,
            Qt::UniqueConnection);
    // clearData leaves m_bUpdating raised, hence the explicit reset after it.
    clearData();
    m_bUpdating = false;
    // Made once and kept. Its link is connected to a lambda, for which Qt::UniqueConnection does
    // not work, so a second run of this function must not reach the connect.
    if (!m_pTitleT) {
        m_pTitleT = new QLabel(this);
        m_pTitleT->setObjectName(QStringLiteral("m_pTitleT"));
        m_pTitleT->setTextFormat(Qt::RichText);
        m_pTitleT->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
        m_pTitleT->setOpenExternalLinks(false);
        m_pTitleT->setCursor(Qt::PointingHandCursor);
        m_pTitleT->setMinimumSize(200, 20);
        m_pTitleT->move(4, 0);
        connect(m_pTitleT, &QLabel::linkActivated, this, [this] { on_m_pViewSelectedT_clicked(); });
    }
    // Needs the label made above, so it cannot move ahead of it.
    refreshTitle();
}

// ---- Lookups ---------------------------------------------------------------

ISimulation* CBCDataDock::currentSimulation() const
{
    // Looked up by id at each use instead of being kept as a pointer, since a case can go away
    // while a dialog runs its own event loop.
    return SimulationManager()->getSimulation(m_nSimulationId);
}

// Null for a missing simulation, for the id -1, for an unknown item and for an item that is not a
// zone. Callers therefore need one test.
CZone* CBCDataDock::zoneOf(const ISimulation* simulation, qint64 zoneId) const
{
    return simulation && zoneId != -1 ? dynamic_cast<CZone*>(simulation->getItem(zoneId, -1)) : nullptr;
}

// Finds the zone of entry i and whether that zone still has the entry's BC. While updateData runs,
// the answer comes from m_resolved, which holds one element per selection entry in the same order;
// otherwise the zone is looked up afresh. The zone can be valid with hasBC false, when the BC was
// removed but its zone was not.
CZone* CBCDataDock::entryZone(const ISimulation* simulation, int i, bool* hasBC) const
{
    if (!m_resolved.isEmpty()) {
        *hasBC = m_resolved[i].hasBC;
        return m_resolved[i].zone;
    }
    CZone* zone = zoneOf(simulation, m_selection[i].zoneId);
    *hasBC = zone && zone->getBCIndex(m_selection[i].bcId) >= 0;
    return zone;
}

// Gives 0 without a Nubra case. Mode 0 is also the one in which the form can be edited, so test
// for a simulation separately where that matters, as refreshSubType does.
qint64 CBCDataDock::currentMode() const
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(currentSimulation());
    return nubra ? nubra->getOpenMode() : 0;
}

// A zone can have several BC selectables in the view, so the list for the zone is searched for the
// BC id. Null without a view or a match.
ISelectable* CBCDataDock::bcSelectableOf(const SBCSelection& entry) const
{
    if (m_nViewId == -1)
        return nullptr;
    for (ISelectable* selectable :
         SelectableManager()->getItemSelectableList(m_nViewId, m_nSimulationId, entry.zoneId, kBCMask))
        if (bcIdOf(selectable) == entry.bcId)
            return selectable;
    return nullptr;
}

// ---- Taking, keeping and dropping the selection ----------------------------

void CBCDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // The double-clicked selectable just names the view and the simulation; what gets bound is the
    // whole selection there, through the list overload.
    if (!selectable)
        return;
    SlotSelectableDoubleClicked(SelectableManager()->getSelectedSelectableList(
        selectable->getViewId(), selectable->getSimulationId(), -1));
}

// Takes a list of BC selectables as the new selection. The list is checked completely before any
// member changes, so a refused one leaves the dock bound as it was.
void CBCDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsUsable() || selectables.isEmpty() || !selectables.first())
        return;
    // The first selectable decides the simulation, and later the view, for the whole list.
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    QVector<SBCSelection> selection;
    selection.reserve(selectables.size());
    for (ISelectable* selectable : selectables) {
        // One selectable of another kind turns the whole list down; BCs are not picked out of a
        // mixed selection.
        if (!selectable || selectable->getMask() != kBCMask)
            return;
        selection.append({selectable->getItemId(), bcIdOf(selectable)});
    }
    emit SignalCloseExcept(this);
    // m_simulationIdList and m_selectionList are parallel: one position holds a simulation and the
    // BCs last double-clicked in it. Add to and remove from both together. setSimulationId reads
    // them to bring a selection back.
    const int at = m_simulationIdList.indexOf(simulationId);
    if (at >= 0) {
        m_selectionList[at] = selection;
    } else {
        m_simulationIdList.append(simulationId);
        m_selectionList.append(selection);
    }
    // A changed binding refills the whole form. When the same BCs are double-clicked again, just
    // the components table is rebuilt, as its rows follow the solver's active components.
    if (simulationId != m_nSimulationId || selection != m_selection) {
        m_nViewId = selectables.first()->getViewId();
        m_nSimulationId = simulationId;
        m_selection = selection;
        updateData();
        show();
    } else {
        show();
        updateComponentsTable();
    }
}

// Drops a deleted BC from the remembered selection of its simulation, shown or not, and refills
// the form when that simulation is the bound one. Zones concern just the logi zone button.
void CBCDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable)
        return;
    const qint64 simulationId = selectable->getSimulationId();
    if (!isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    // The button displays the name of m_nLogiZoneId, so it falls back to "None" when that zone's
    // selectable goes. The parameter stored in the BCs is not touched here.
    if (selectable->getMask() == kZoneMask) {
        if (simulationId == m_nSimulationId && selectable->getItemId() == m_nLogiZoneId) {
            m_nLogiZoneId = -1;
            m_pUi->m_pLogiZoneB->setText(tr("None"));
        }
        return;
    }
    if (selectable->getMask() != kBCMask)
        return;
    const int at = m_simulationIdList.indexOf(simulationId);
    if (at < 0)
        return;
    // An entry is matched by zone id and BC id together.
    const int position = m_selectionList[at].indexOf({selectable->getItemId(), bcIdOf(selectable)});
    if (position < 0)
        return;
    m_selectionList[at].remove(position);
    // An empty selection is not remembered: the simulation leaves both lists, and if it was the
    // bound one the form is emptied through updateData.
    if (m_selectionList[at].isEmpty()) {
        m_simulationIdList.remove(at);
        m_selectionList.remove(at);
        if (simulationId == m_nSimulationId) {
            m_nSimulationId = -1;
            m_selection.clear();
            updateData();
        }
    } else if (simulationId == m_nSimulationId) {
        m_selection = m_selectionList[at];
        updateData();
    }
}

void CBCDataDock::SlotRefreshAll()
{
    // A hidden dock is not refilled.
    if (isVisible())
        updateData();
}

void CBCDataDock::setSimulationId(qint64 simulationId)
{
    // Switching simulations brings back the BCs last double-clicked there. A simulation with no
    // remembered selection leaves the dock bound to nothing.
    const int at = m_simulationIdList.indexOf(simulationId);
    if (at >= 0) {
        m_nSimulationId = simulationId;
        m_selection = m_selectionList.at(at);
    } else {
        m_nSimulationId = -1;
        m_selection.clear();
    }
    if (!putOffPanelRead())
        updateData();
    // For a case of another module the dock becomes unusable and is hidden, and hideDock also
    // forgets the selections remembered for other simulations.
    setIsUsable(isNubraCase(SimulationManager()->getSimulation(simulationId)));
    if (!getIsUsable())
        hideDock();
}

void CBCDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

// Hiding ends the binding. Since m_nSimulationId becomes -1, the next double-click takes the full
// updateData path even when it hits the same BCs.
void CBCDataDock::hideDock()
{
    m_simulationIdList.clear();
    m_selectionList.clear();
    m_nSimulationId = -1;
    hide();
}

// ---- Common values ---------------------------------------------------------

qint64 CBCDataDock::commonValue(const std::function<qint64(CZone*, qint64)>& read, qint64 noSimulation,
                                qint64 empty, qint64 differing) const
{
    // The three fall-backs are kept apart because the form shows them differently: no simulation,
    // nothing selected, and BCs that differ. An entry whose BC has gone counts as differing. For
    // the values 3, 3, 5 the walk stops at the third entry and returns differing; for 3, 3, 3 it
    // returns 3.
    const ISimulation* simulation = currentSimulation();
    if (!simulation)
        return noSimulation;
    if (m_selection.isEmpty())
        return empty;
    qint64 first = differing;
    for (int i = 0; i < m_selection.size(); ++i) {
        bool hasBC = false;
        CZone* zone = entryZone(simulation, i, &hasBC);
        if (!hasBC)
            return differing;
        const qint64 value = read(zone, m_selection[i].bcId);
        if (i == 0)
            first = value;
        else if (value != first)
            return differing;
    }
    return first;
}

qint64 CBCDataDock::getBCType() const
{
    // kNoType covers all three fall-backs, so a mixed selection looks like one without a type:
    // refreshSubType then blocks the subtype box.
    return commonValue([](CZone* zone, qint64 id) { return zone->getBCType(id); }, kNoType, kNoType, kNoType);
}

qint64 CBCDataDock::getBCSubType() const
{
    return commonValue([](CZone* zone, qint64 id) { return zone->getBCSubType(id); }, -1, -1, -1);
}

qint64 CBCDataDock::getIsForce() const
{
    // As a combo index, 1 is yes and 0 is no; -1 leaves the box blank for BCs that differ. An
    // empty selection reads as yes.
    return commonValue([](CZone* zone, qint64 id) { return qint64(zone->getBCIsForce(id)); }, -1, 1, -1);
}

qint64 CBCDataDock::getIsEntity() const
{
    return commonValue([](CZone* zone, qint64 id) { return qint64(zone->getBCIsEntity(id)); }, -1, 1, -1);
}

qint64 CBCDataDock::getIsDistance() const
{
    // Here the value is used as the combo index unchanged, with 2 for an empty selection and 0
    // without a simulation.
    return commonValue([](CZone* zone, qint64 id) { return zone->getBCIsDistance(id); }, 0, 2, -1);
}

qint64 CBCDataDock::getWallFunction() const
{
    // Returns a position in the combo box, not a code. -2 marks "no common code" and becomes -1,
    // which is also what indexOf gives for a code missing from the list. An empty selection is
    // read as code 2.
    const QVector<int> codes = getWallFunctionValueList();
    const qint64 code = commonValue([](CZone* zone, qint64 id) { return zone->getBCWallFunction(id); }, -2, 2, -2);
    return code == -2 ? -1 : codes.indexOf(int(code));
}

qint64 CBCDataDock::getBCUseComponents() const
{
    // Four answers: 0 or 1 when the BCs agree, 2 when they differ, -1 without a simulation, a
    // selection or one of the BCs. commonValue would not do, as it gives a missing BC and
    // differing values the same result. updateData turns 2 into a partially checked box.
    const ISimulation* simulation = currentSimulation();
    if (!simulation || m_selection.isEmpty())
        return -1;
    qint64 first = -1;
    for (int i = 0; i < m_selection.size(); ++i) {
        bool hasBC = false;
        CZone* zone = entryZone(simulation, i, &hasBC);
        if (!hasBC)
            return -1;
        const qint64 value = zone->getBCUseComponents(m_selection[i].bcId) ? 1 : 0;
        if (first == -1)
            first = value;
        else if (value != first)
            return 2;
    }
    return first;
}

qint64 CBCDataDock::getBCFaceDirection() const
{
    // Faces come in pairs, one pair per axis: 0 and 1 give 0, 2 and 3 give 1, 4 and 5 give 2. BCs
    // on faces 2 and 3 thus share a direction although their faces differ.
    return commonValue([](CZone* zone, qint64 id) { return zone->getBCFace(id) / 2; }, -1, -1, -1);
}

double CBCDataDock::getBCParameter(const QString& name) const
{
    return getBCParameterList({name}).value(0);
}

// Reads several parameters in one walk over the selection and returns them in the order of names.
// kUnset means not set, kMixed that the BCs differ. One missing BC makes the whole result kUnset.
QVector<double> CBCDataDock::getBCParameterList(const QStringList& names) const
{
    const ISimulation* simulation = currentSimulation();
    QVector<double> common(names.size(), kUnset);
    if (!simulation || m_selection.isEmpty())
        return common;
    QVector<bool> mixed(names.size(), false);
    for (int i = 0; i < m_selection.size(); ++i) {
        bool hasBC = false;
        CZone* zone = entryZone(simulation, i, &hasBC);
        if (!hasBC)
            return QVector<double>(names.size(), kUnset);
        const QVector<double> values = zone->getBCParameterList(m_selection[i].bcId, names);
        // common keeps the first BC's values during the walk, and mixed just notes where a later
        // one differs. Writing kMixed straight into common would spoil the comparison with the
        // next BC.
        for (int n = 0; n < names.size(); ++n) {
            // A stored value that is no number differs from everything, itself included.
            if (std::isnan(values[n]) || (i > 0 && values[n] != common[n]))
                mixed[n] = true;
            if (i == 0)
                common[n] = values[n];
        }
    }
    // With Vx 1, 1, 2 over three BCs, common holds 1 until here and is replaced by kMixed now.
    for (int n = 0; n < names.size(); ++n)
        if (mixed[n])
            common[n] = kMixed;
    return common;
}

QString CBCDataDock::getSurfaceAngleTolerance() const
{
    return valueText(getBCParameter(QStringLiteral("SurfaceAngleTolerance")));
}

QString CBCDataDock::getSurfaceDistanceTolerance() const
{
    return valueText(getBCParameter(QStringLiteral("SurfaceDistanceTolerance")));
}

qint64 CBCDataDock::getSurfacePriority() const
{
    return surfacePriorityOf(getBCParameter(QStringLiteral("SurfacePriority")));
}

qint64 CBCDataDock::surfacePriorityOf(double value)
{
    // A priority that is not set shows as item 4, the item clearData selects as well; -1 leaves
    // the box blank for differing BCs. Other values are the item's index.
    if (value == kUnset)
        return 4;
    if (value == kMixed)
        return -1;
    return qint64(value);
}

QString CBCDataDock::getLogiZone()
{
    return logiZoneText(getBCParameter(QStringLiteral("LogiInterpZone")));
}

QString CBCDataDock::logiZoneText(double value)
{
    // Besides giving the button's text, this keeps m_nLogiZoneId in step: it is an id just when
    // one existing item is named, and -1 for unset, mixed or vanished ones. SlotSelectableDeleted
    // relies on that.
    m_nLogiZoneId = -1;
    if (value == kUnset)
        return tr("None");
    if (value == kMixed)
        return QStringLiteral("-Multiple-");
    ISimulation* simulation = currentSimulation();
    CItem* item = simulation ? simulation->getItem(qint64(value), -1) : nullptr;
    if (!item)
        return tr("None");
    m_nLogiZoneId = qint64(value);
    return item->getName(0);
}

// The fraction shared by the selected BCs, or kMixed. If there is no simulation or selection, or
// the BCs report kUnset, a start value is returned: 22 for O2 and 0.00001 for other components.
// Both lie within the range on_m_pComponentsTable_itemChanged accepts.
double CBCDataDock::getComponentFraction(qint64 component) const
{
    const ISimulation* simulation = currentSimulation();
    double reference = kUnset;
    if (simulation) {
        for (int i = 0; i < m_selection.size(); ++i) {
            bool hasBC = false;
            CZone* zone = entryZone(simulation, i, &hasBC);
            if (!zone)
                return 0.0;
            const double value = zone->getBCComponentFraction(m_selection[i].bcId, component);
            if (reference == kUnset)
                reference = value;
            else if (value != reference)
                return kMixed;
        }
    }
    if (reference != kUnset)
        return reference;
    return getComponentNameList().value(int(component)) == QLatin1String("O2") ? 22.0 : 0.00001;
}

// ---- Filling the form --------------------------------------------------------

void CBCDataDock::clearData()
{
    // Raised so that emptying the fields writes nothing, and still raised on return.
    // initializeData lowers it itself; after updateData has stopped for lack of a selection, the
    // edit slots stay blocked until a later fill ends.
    m_bUpdating = true;
    m_pUi->m_pDimensionE->clear();
    m_pUi->m_pPriorityE->setValue(0);
    m_pUi->m_pLogiZoneB->setText(tr("None"));
    m_pUi->m_pSurfaceAngleTolE->clear();
    m_pUi->m_pSurfaceDistanceTolE->clear();
    m_pUi->m_pSurfacePriorityCB->setCurrentIndex(4);
    for (CLineEdit* edit : {m_pUi->m_pUE, m_pUi->m_pVE, m_pUi->m_pWE, m_pUi->m_pPE, m_pUi->m_pTurbIntensityE,
                            m_pUi->m_pRQE, m_pUi->m_pMuTE, m_pUi->m_pTE, m_pUi->m_pFE, m_pUi->m_pEE, m_pUi->m_pVTE,
                            m_pUi->m_pVFE, m_pUi->m_pGasFractionE, m_pUi->m_pVaporFractionE})
        edit->clear();
    repaint();
}

// The dimension follows shown alone, so it stays readable in other modes, while the fields that
// can change a BC also need mode 0. The priority row is hidden outside mode 0 instead of being
// greyed.
void CBCDataDock::enablePanel(bool shown, qint64 mode)
{
    m_pUi->m_pDimensionT->setEnabled(shown);
    m_pUi->m_pDimensionE->setEnabled(shown);
    const bool editable = shown && mode == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pUi->m_pTypeT, m_pUi->m_pTypeCB, m_pUi->m_pSubTypeT, m_pUi->m_pSubTypeCB, m_pUi->m_pFaceT,
             m_pUi->m_pFaceCB, m_pUi->m_pPriorityT, m_pUi->m_pPriorityE, m_pUi->m_pIsForceT, m_pUi->m_pIsForceCB,
             m_pUi->m_pIsEntityT, m_pUi->m_pIsEntityCB, m_pUi->m_pIsDistanceT, m_pUi->m_pIsDistanceCB,
             m_pUi->m_pWallFunctionT, m_pUi->m_pWallFunctionCB, m_pUi->m_pLogiZoneT, m_pUi->m_pLogiZoneB,
             m_pUi->m_pSurfaceAngleTolT, m_pUi->m_pSurfaceAngleTolE, m_pUi->m_pSurfaceDistanceTolT,
             m_pUi->m_pSurfaceDistanceTolE, m_pUi->m_pSurfacePriorityT, m_pUi->m_pSurfacePriorityCB,
             m_pUi->m_pClippingBox, m_pUi->m_pFlowConditionPage})
        widget->setEnabled(editable);
    m_pUi->m_pPriorityT->setVisible(mode == 0);
    m_pUi->m_pPriorityE->setVisible(mode == 0);
}

// Fills the whole form from the selected BCs. Zones are looked up once, the common values are
// read, and m_bUpdating stays raised while widgets are set so that their signals don't come back
// as edits. Some helpers lower the flag, so it is raised again after them.
void CBCDataDock::updateData()
{
    ISimulation* simulation = currentSimulation();
    const qint64 mode = currentMode();
    auto clearAndStop = [this, mode]() {
        clearData();
        enablePanel(false, mode);
        refreshTitle();
    };
    if (!simulation || m_selection.isEmpty()) {
        clearAndStop();
        return;
    }
    // Every getter below walks the whole selection: look each entry up once.
    QVector<SResolved> resolved;
    resolved.reserve(m_selection.size());
    for (const SBCSelection& entry : qAsConst(m_selection)) {
        CZone* zone = zoneOf(simulation, entry.zoneId);
        resolved.append({zone, zone && zone->getBCIndex(entry.bcId) >= 0});
    }
    // From here entryZone answers from this list, which spares each getter its own item lookups.
    m_resolved = resolved;
    struct SRelease
    {
        QVector<SResolved>& resolved;
        // Empties the list on whichever return is taken. The zone pointers are good for this call
        // only; a later getter would otherwise use them after a zone has been deleted or the
        // selection has changed.
        ~SRelease() { resolved.clear(); }
    } release{m_resolved};
    m_pUi->m_pAdvanceBCCB->setChecked(getAdvanceButtonState(*simulation, kAdvanceIndex));
    // setChecked emits no clicked signal, so the slot is called by hand. It stores the value just
    // read once more and shows or hides the advanced rows for the current type.
    on_m_pAdvanceBCCB_clicked(m_pUi->m_pAdvanceBCCB->isChecked());

    const bool single = m_selection.size() == 1;
    QString dimension;
    if (single) {
        CZone* zone = zoneOf(simulation, m_selection.first().zoneId);
        if (!zone || zone->getBCIndex(m_selection.first().bcId) < 0) {
            clearAndStop();
            return;
        }
        enablePanel(true, mode);
        m_bUpdating = true;
        const IVector3D n = zone->getDimension();
        dimension = QStringLiteral("%1 x %2 x %3").arg(n.x).arg(n.y).arg(n.z);
    } else {
        enablePanel(true, mode);
        m_bUpdating = true;
    }
    // Several BCs may lie in zones of different size, so the text stays empty for them and the
    // field is disabled.
    m_pUi->m_pDimensionE->setText(dimension);
    m_pUi->m_pDimensionE->setEnabled(single);

    // Face and priority are edited for one BC at a time; both slots also refuse a larger
    // selection.
    const bool faceEditable = single && mode == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pUi->m_pFaceT, m_pUi->m_pFaceCB, m_pUi->m_pPriorityT,
                                                           m_pUi->m_pPriorityE})
        widget->setEnabled(faceEditable);
    if (single) {
        CZone* zone = zoneOf(simulation, m_selection.first().zoneId);
        m_pUi->m_pFaceCB->setCurrentIndex(int(zone->getBCFace(m_selection.first().bcId)));
        m_pUi->m_pPriorityE->setValue(int(zone->getBCPriority(m_selection.first().bcId)));
    }

    const qint64 type = getBCType();
    // kNoType, or a type without an item in the box, becomes -1, so the box shows nothing instead
    // of a wrong name.
    m_pUi->m_pTypeCB->setCurrentIndex(type >= 0 && type < m_pUi->m_pTypeCB->count() ? int(type) : -1);
    // The list of subtypes depends on the type, so it is rebuilt before the subtype is selected.
    // False keeps it from applying the first one, which would overwrite the stored subtype during
    // a mere display.
    refreshSubType(false);
    m_bUpdating = true;
    const qint64 subType = getBCSubType();
    m_pUi->m_pSubTypeCB->setCurrentIndex(subType < m_pUi->m_pSubTypeCB->count() ? int(subType) : -1);

    // These four pairs are wall settings, shown for type 0. The type slot repeats the same test
    // after an edit.
    const bool wall = type == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pUi->m_pIsForceT, m_pUi->m_pIsForceCB, m_pUi->m_pIsEntityT, m_pUi->m_pIsEntityCB,
             m_pUi->m_pIsDistanceT, m_pUi->m_pIsDistanceCB, m_pUi->m_pWallFunctionT, m_pUi->m_pWallFunctionCB})
        widget->setVisible(wall);
    m_pUi->m_pIsForceCB->setCurrentIndex(int(getIsForce()));
    m_pUi->m_pIsEntityCB->setCurrentIndex(int(getIsEntity()));
    m_pUi->m_pIsDistanceCB->setCurrentIndex(int(getIsDistance()));
    m_pUi->m_pWallFunctionCB->setCurrentIndex(int(getWallFunction()));

    // Every parameter the form shows, in one walk over the selection.
    const QVector<std::pair<CLineEdit*, QString>> fields = {
        {m_pUi->m_pUE, QStringLiteral("Vx")},
        {m_pUi->m_pVE, QStringLiteral("Vy")},
        {m_pUi->m_pWE, QStringLiteral("Vz")},
        {m_pUi->m_pPE, QStringLiteral("Pressure")},
        {m_pUi->m_pTurbIntensityE, QStringLiteral("TurbIntensity")},
        {m_pUi->m_pRQE, QStringLiteral("RhoQ")},
        {m_pUi->m_pMuTE, QStringLiteral("MuT")},
        {m_pUi->m_pTE, QStringLiteral("Temperature")},
        {m_pUi->m_pFE, QStringLiteral("Flux")},
        {m_pUi->m_pEE, QStringLiteral("Emissivity")},
        {m_pUi->m_pVTE, QStringLiteral("VibTemperature")},
        {m_pUi->m_pVFE, QStringLiteral("VibFlux")},
        {m_pUi->m_pGasFractionE, QStringLiteral("GasFraction")},
        {m_pUi->m_pVaporFractionE, QStringLiteral("VaporFraction")}};
    // The first six names are read by fixed position below and the fields follow: UseFlux is
    // values[4], Vx is values[6], Vy values[7]. A name added in front shifts these numbers.
    QStringList names = {QStringLiteral("LogiInterpZone"), QStringLiteral("SurfaceAngleTolerance"),
                         QStringLiteral("SurfaceDistanceTolerance"), QStringLiteral("SurfacePriority"),
                         QStringLiteral("UseFlux"), QStringLiteral("UseVibFlux")};
    for (const auto& field : fields)
        names.append(field.second);
    const QVector<double> values = getBCParameterList(names);

    m_pUi->m_pLogiZoneB->setText(logiZoneText(values[0]));
    m_pUi->m_pSurfaceAngleTolE->setText(valueText(values[1]));
    m_pUi->m_pSurfaceDistanceTolE->setText(valueText(values[2]));
    m_pUi->m_pSurfacePriorityCB->setCurrentIndex(int(surfacePriorityOf(values[3])));

    // Lowers m_bUpdating on the way out for a single BC, hence the line after it.
    refreshClipping(nullptr);
    m_bUpdating = true;

    m_pUi->m_pFlowConditionPage->setEnabled(type != 2);
    for (int f = 0; f < fields.size(); ++f)
        fields[f].first->setText(valueText(values[6 + f]));
    const double useFlux = values[4];
    // Neither sentinel is a choice, so both are passed on as -1.
    showThermalChoice(useFlux == kUnset || useFlux == kMixed ? -1 : qint64(useFlux));
    const double useVibFlux = values[5];
    showVibrationalChoice(useVibFlux == kUnset || useVibFlux == kMixed ? -1 : qint64(useVibFlux));

    const qint64 useComponents = getBCUseComponents();
    m_pUi->m_pUseComponentsCB->setCheckState(useComponents == 0   ? Qt::Unchecked
                                             : useComponents == 2 ? Qt::PartiallyChecked
                                                                  : Qt::Checked);
    m_pUi->m_pComponentsTable->setEnabled(useComponents != 0);
    m_pUi->m_pResetComponentsB->setEnabled(useComponents != 0);
    updateComponentsTable();

    // Several BCs may look different in the view; the first one supplies the transparency and the
    // colour map icon.
    if (ISelectable* face = bcSelectableOf(m_selection.first())) {
        const QVector<IDrawable*> drawables = face->getDrawableList(false);
        IDrawable* first = drawables.isEmpty() ? nullptr : drawables.first();
        CTransparencyEditor::show(m_pUi->m_pTransparencySlider, m_pUi->m_pTransparencySpinBox,
                                  first ? first->getAlphaValue() : 1.0);
        if (first)
            setColormapButtonIcon(m_pUi->m_pColormapB, first->getColormap());
    }
    m_bUpdating = false;
    refreshTitle();
    repaint();
}

// Row i belongs to UseFlux i: 0 temperature, 1 flux, 2 emissivity. Just the matching row can be
// edited; -1 matches none, so the three value fields are disabled for unset or mixed BCs.
void CBCDataDock::showThermalChoice(qint64 useFlux)
{
    const QVector<std::tuple<QRadioButton*, QLabel*, CLineEdit*>> rows = {
        {m_pUi->m_pTRB, m_pUi->m_pTT, m_pUi->m_pTE},
        {m_pUi->m_pFRB, m_pUi->m_pFT, m_pUi->m_pFE},
        {m_pUi->m_pERB, m_pUi->m_pET, m_pUi->m_pEE}};
    for (int i = 0; i < rows.size(); ++i) {
        std::get<0>(rows[i])->setChecked(useFlux == i);
        std::get<1>(rows[i])->setEnabled(useFlux == i);
        std::get<2>(rows[i])->setEnabled(useFlux == i);
    }
}

// 0 picks the temperature and 1 the flux. The tests are written with "not the other one", so -1
// leaves both rows enabled, unlike showThermalChoice.
void CBCDataDock::showVibrationalChoice(qint64 useVibFlux)
{
    m_pUi->m_pVTRB->setChecked(useVibFlux == 0);
    m_pUi->m_pVTT->setEnabled(useVibFlux != 1);
    m_pUi->m_pVTE->setEnabled(useVibFlux != 1);
    m_pUi->m_pVFRB->setChecked(useVibFlux == 1);
    m_pUi->m_pVFT->setEnabled(useVibFlux != 0);
    m_pUi->m_pVFE->setEnabled(useVibFlux != 0);
}

// The advanced rows need three things: the section expanded, a wall BC, and the solver option that
// uses them. With AutoForce on and AutoLogi off, the tolerances and the priority show but the logi
// zone does not. Without a Nubra solver both options count as off.
void CBCDataDock::refreshAdvancedRows(bool on, qint64 type)
{
    const CSolver* solver = solverOf(currentSimulation());
    const bool autoForce = solver && solver->getParameterBool(QStringLiteral("Chimera.AutoForce"), false);
    const bool autoLogi = solver && solver->getParameterBool(QStringLiteral("Chimera.AutoLogi"), false);
    const bool wall = on && type == 0;
    m_pUi->m_pLogiZoneT->setVisible(wall && autoLogi);
    m_pUi->m_pLogiZoneB->setVisible(wall && autoLogi);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pUi->m_pSurfaceAngleTolT, m_pUi->m_pSurfaceAngleTolE,
                                                           m_pUi->m_pSurfaceDistanceTolT,
                                                           m_pUi->m_pSurfaceDistanceTolE})
        widget->setVisible(wall && autoForce);
    m_pUi->m_pSurfacePriorityT->setVisible(wall && (autoForce || autoLogi));
    m_pUi->m_pSurfacePriorityCB->setVisible(wall && (autoForce || autoLogi));
}

void CBCDataDock::on_m_pAdvanceBCCB_clicked(bool on)
{
    // The expanded state is stored in the case, so updateData finds it again when the dock returns
    // to this simulation.
    if (ISimulation* simulation = currentSimulation())
        setAdvanceButtonState(*simulation, kAdvanceIndex, on);
    refreshAdvancedRows(on, getBCType());
}

// Rebuilds the subtype list for the common type and, for E-mesh BCs, their face. With applyFirst
// the first subtype is also written to the BCs, which is needed after the type or face direction
// has changed and the old subtype no longer belongs to the list.
void CBCDataDock::refreshSubType(bool applyFirst)
{
    m_bUpdating = true;
    const qint64 type = getBCType();
    ISimulation* simulation = currentSimulation();
    const bool editable = !simulation || currentMode() == 0;
    // Without a common type there is no single list to offer. E-mesh subtypes depend on the face
    // direction as well, so BCs on faces 0 and 2 block the box, whereas faces 0 and 1 do not.
    const bool blocked = type == kNoType || (type == NUBRA_BC_EMESH && getBCFaceDirection() == -1);
    m_pUi->m_pSubTypeT->setEnabled(editable && !blocked);
    m_pUi->m_pSubTypeCB->setEnabled(editable && !blocked);
    if (blocked) {
        m_pUi->m_pSubTypeCB->clear();
        m_bUpdating = false;
        return;
    }
    CZone* zone = m_selection.isEmpty() ? nullptr : zoneOf(simulation, m_selection.first().zoneId);
    if (!zone)
        return;
    const QStringList names =
        getBCSubTypeNameList(NubraBCType_e(type), Face_e(zone->getBCFace(m_selection.first().bcId)));
    // m_bUpdating is up, so clearing, filling and selecting here don't reach the subtype slot. A
    // type without subtypes gets one blank item in a hidden box, which keeps index 0 valid.
    m_pUi->m_pSubTypeCB->clear();
    if (names.isEmpty())
        m_pUi->m_pSubTypeCB->addItem(QString());
    else
        m_pUi->m_pSubTypeCB->addItems(names);
    m_pUi->m_pSubTypeT->setVisible(!names.isEmpty());
    m_pUi->m_pSubTypeCB->setVisible(!names.isEmpty());
    m_pUi->m_pSubTypeCB->setCurrentIndex(0);
    // Must be lowered before the call below, as the slot returns at once while the flag is up.
    m_bUpdating = false;
    if (applyFirst)
        on_m_pSubTypeCB_currentIndexChanged(0);
}

// Shows the index range of a single BC on the two axes that lie in its face. source is the spin
// box being edited, or null to set all four.
void CBCDataDock::refreshClipping(const QSpinBox* source)
{
    if (m_selection.size() != 1) {
        m_pUi->m_pClippingBox->setEnabled(false);
        return;
    }
    CZone* zone = zoneOf(currentSimulation(), m_selection.first().zoneId);
    if (!zone)
        return;
    const qint64 bcId = m_selection.first().bcId;
    const qint64 face = zone->getBCFace(bcId);
    m_bUpdating = true;
    const IVector3D n = zone->getDimension();
    const IVector3D lo = zone->getBCIJKMin(bcId);
    const IVector3D hi = zone->getBCIJKMax(bcId);
    // face / 2 is the axis normal to the face, and the next two in cyclic order are M and N. Face
    // 2 is normal to axis 1, so m is 2 (K) and k is 0 (I). setBCLimits uses the same formula; the
    // two must agree.
    const int m = int((face / 2 + 1) % 3);
    const int k = int((face / 2 + 2) % 3);
    static const char* const letters[3] = {"I", "J", "K"};
    m_pUi->m_pMDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(letters[m])).arg(n[m]));
    m_pUi->m_pNDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(letters[k])).arg(n[k]));
    auto place = [source](QSpinBox* box, qint64 low, qint64 high, qint64 value) {
        // The box being edited is left alone, so its text and cursor are not disturbed while the
        // user types. Its own limits depend on the opposite end, which this edit did not move.
        if (box == source)
            return;
        box->setRange(int(low), int(high));
        box->setValue(int(value));
    };
    // The bounds keep start at or below end. With 33 points and a range from 5 to 20, start may
    // run from 1 to 20 and end from 5 to 33. Both may meet, but not cross.
    place(m_pUi->m_pMDirectionStartE, 1, hi[m], lo[m]);
    place(m_pUi->m_pNDirectionStartE, 1, hi[k], lo[k]);
    place(m_pUi->m_pMDirectionEndE, lo[m], n[m], hi[m]);
    place(m_pUi->m_pNDirectionEndE, lo[k], n[k], hi[k]);
    const QVector<std::tuple<CRangeSlider*, QSpinBox*, QSpinBox*, qint64>> sliders = {
        {m_pUi->m_pMDirectionSlider, m_pUi->m_pMDirectionStartE, m_pUi->m_pMDirectionEndE, n[m]},
        {m_pUi->m_pNDirectionSlider, m_pUi->m_pNDirectionStartE, m_pUi->m_pNDirectionEndE, n[k]}};
    // The sliders take their handles from the spin boxes set above, so the boxes come first.
    // Changes echoed back through the slider slots end in setBCLimits, which returns while
    // m_bUpdating is up.
    for (const auto& slider : sliders) {
        std::get<0>(slider)->setRange(QPointF(1.0, double(std::get<3>(slider))));
        std::get<0>(slider)->setHandleValue(0, std::get<1>(slider)->value());
        std::get<0>(slider)->setHandleValue(1, std::get<2>(slider)->value());
    }
    m_bUpdating = false;
}

void CBCDataDock::setTableText(QTableWidgetItem* item, const QString& text)
{
    // Puts the earlier state of the flag back instead of clearing it, so it can be used inside an
    // update as well. Without the flag, the new text would count as the user's edit in
    // on_m_pComponentsTable_itemChanged.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    item->setText(text);
    m_bUpdating = updating;
}

// Rebuilds one row per active component of the solver. Row and position in the active list are the
// same, and the itemChanged slot relies on that to find the component.
void CBCDataDock::updateComponentsTable()
{
    const CSolver* solver = solverOf(currentSimulation());
    if (!solver)
        return;
    // Kept and put back at the end: updateData calls this with the flag already raised and goes on
    // needing it.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const QVector<qint64> active = solver->getActiveComponentList();
    const QStringList names = getComponentNameList();
    // The dominant component is shown as "Inert", without a number and not editable. If it is not
    // among the active ones, indexOf gives -1 and the first row takes that part.
    const int dominant = active.indexOf(solver->getDominantComponent());
    const int inert = dominant < 0 ? 0 : dominant;
    CTableWidget* table = m_pUi->m_pComponentsTable;
    table->clearContents();
    table->setRowCount(active.size());
    for (int row = 0; row < active.size(); ++row) {
        auto* name = new QTableWidgetItem(names.value(int(active[row])));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto* fraction = new QTableWidgetItem();
        if (row == inert) {
            fraction->setText(tr("Inert"));
            fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        } else {
            const double value = getComponentFraction(active[row]);
            fraction->setText(value == kMixed ? QStringLiteral("-Multiple-") : QString::number(value, 'g', 10));
            fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        }
        FontScaling().updateFont(name, false);
        FontScaling().updateFont(fraction, false);
        table->setItem(row, 0, name);
        table->setItem(row, 1, fraction);
        if (row == inert) {
            table->setRowColor(row, QColor(Qt::lightGray));
            // Dark text on the light grey row whatever the table's state: the
            // greyed text of a disabled table would all but vanish on it.
            name->setForeground(QColor(Qt::black));
            fraction->setForeground(QColor(Qt::black));
        }
    }
    m_bUpdating = updating;
}

void CBCDataDock::refreshTitle()
{
    setWindowTitle(QString());
    const ISimulation* simulation = currentSimulation();
    // The title names the zone for one BC and offers a link for several; the link opens the list
    // made by on_m_pViewSelectedT_clicked.
    QString text = tr("Boundary: Not Selected");
    if (simulation && m_selection.size() == 1) {
        // The label shows rich text, so the zone's name is escaped: a name such as "a<b" would
        // otherwise be read as markup.
        if (CZone* zone = zoneOf(simulation, m_selection.first().zoneId))
            text = tr("Boundary: [Zone %1]").arg(zone->getName(0).toHtmlEscaped());
    } else if (simulation && m_selection.size() > 1) {
        text = tr("Boundary: <a href='show'>Multiple Selection</a>");
    }
    m_pTitleT->setText(text);
    // The label is placed by hand and not by a layout, so it has to be resized to its new text
    // here.
    m_pTitleT->adjustSize();
}

void CBCDataDock::on_m_pViewSelectedT_clicked()
{
    const ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    // One line per selected BC, not per zone: a zone with two selected BCs appears twice.
    QStringList names;
    for (const SBCSelection& entry : m_selection)
        if (CZone* zone = zoneOf(simulation, entry.zoneId))
            names.append(zone->getName(0));
    CMessageBoxes::information(this, tr("Selected Items"),
                               tr("Selected Boundary Conditions:\n") + names.join(QLatin1Char('\n')));
}

// Rounds the handle to a whole index, 4.6 to 5, and leaves the rest to the spin box, whose
// valueChanged slot writes the limit. If the rounded value is the one already shown, the box emits
// nothing.
void CBCDataDock::SlotMMinChanged(double value)
{
    m_pUi->m_pMDirectionStartE->setValue(int(std::lround(value)));
}

void CBCDataDock::SlotMMaxChanged(double value)
{
    m_pUi->m_pMDirectionEndE->setValue(int(std::lround(value)));
}

void CBCDataDock::SlotNMinChanged(double value)
{
    m_pUi->m_pNDirectionStartE->setValue(int(std::lround(value)));
}

void CBCDataDock::SlotNMaxChanged(double value)
{
    m_pUi->m_pNDirectionEndE->setValue(int(std::lround(value)));
}

// ---- Edits -----------------------------------------------------------------

void CBCDataDock::applyToSelection(const std::function<void(CZone*, qint64)>& write)
{
    // The common path of the edits: one action around the writes to each selected BC and to the
    // occurrences of its zone, so that linked zones keep the same BC data. Occurrences that are
    // not zones are skipped.
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (const SBCSelection& entry : m_selection)
        for (CItem* item : simulation->getItemOccurrencesList(entry.zoneId, true))
            if (auto* zone = dynamic_cast<CZone*>(item))
                write(zone, entry.bcId);
    simulation->endAction(false);
}

bool CBCDataDock::applyToFirstZone(const std::function<void(CZone*, qint64)>& write)
{
    // Unlike applyToSelection, this opens no action; the face and priority slots open it
    // themselves, because they do more within it. It refuses a selection of more than one BC.
    ISimulation* simulation = currentSimulation();
    if (!simulation || m_selection.size() != 1)
        return false;
    const SBCSelection entry = m_selection.first();
    for (CItem* item : simulation->getItemOccurrencesList(entry.zoneId, true))
        if (auto* zone = dynamic_cast<CZone*>(item))
            write(zone, entry.bcId);
    return true;
}

// Handles the numeric fields and the choices stored as numbers. Text that is not a number, a
// blocked form and an unchanged value end it before an action is opened, so they leave no undo
// step.
void CBCDataDock::setBCParameter(const QString& name, const QString& text)
{
    if (m_bUpdating)
        return;
    double value = kUnset;
    if (!parseValue(text, value))
        return;
    // editingFinished also comes when a field merely loses the focus. A stored 0.12345678 is shown
    // as "0.123457"; without the comparison of texts, tabbing through the field would replace it
    // by the rounded number. Emptying a mixed field does write, and unsets the parameter in the
    // selected BCs.
    const double current = getBCParameter(name);
    // Leaving a field as it was filled writes nothing, also where the shown
    // digits round the stored value.
    if (value == current || (current != kMixed && current != kUnset && text.trimmed() == valueText(current)))
        return;
    applyToSelection([&name, value](CZone* zone, qint64 id) { zone->setBCParameter(id, name, value); });
}

// Writes the type and then adapts the parts of the form that depend on it. getBCType returns
// kNoType for mixed BCs, so choosing a type for them goes through.
void CBCDataDock::on_m_pTypeCB_currentIndexChanged(int index)
{
    if (m_bUpdating || index < 0)
        return;
    ISimulation* simulation = currentSimulation();
    if (!simulation || index == getBCType())
        return;
    const auto type = NubraBCType_e(index);
    simulation->startAction();
    for (const SBCSelection& entry : m_selection)
        for (CItem* item : simulation->getItemOccurrencesList(entry.zoneId, true))
            if (auto* zone = dynamic_cast<CZone*>(item))
                zone->setBCType(entry.bcId, type);
    // Runs after the writes because it reads the new type back from the zones. With true it
    // applies the first subtype through applyToSelection, whose own action opens and closes inside
    // this one; keep the start and end calls paired.
    refreshSubType(true);
    simulation->refreshViews();
    const bool wall = index == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pUi->m_pIsForceT, m_pUi->m_pIsForceCB, m_pUi->m_pIsEntityT, m_pUi->m_pIsEntityCB,
             m_pUi->m_pIsDistanceT, m_pUi->m_pIsDistanceCB, m_pUi->m_pWallFunctionT, m_pUi->m_pWallFunctionCB})
        widget->setVisible(wall);
    refreshAdvancedRows(getAdvanceButtonState(*simulation, kAdvanceIndex), index);
    // The same rule as in updateData: type 2 leaves the flow condition page disabled.
    m_pUi->m_pFlowConditionPage->setEnabled(index != 2);
    simulation->endAction(false);
}

void CBCDataDock::on_m_pSubTypeCB_currentIndexChanged(int index)
{
    // The comparison keeps a selection that already shares this subtype from getting an empty undo
    // step.
    if (m_bUpdating || index < 0 || !currentSimulation() || index == getBCSubType())
        return;
    applyToSelection([index](CZone* zone, qint64 id) { zone->setBCSubType(id, index); });
}

void CBCDataDock::on_m_pFaceCB_currentIndexChanged(int index)
{
    if (m_bUpdating || index < 0 || m_selection.size() != 1)
        return;
    ISimulation* simulation = currentSimulation();
    CZone* zone = zoneOf(simulation, m_selection.first().zoneId);
    if (!zone || zone->getBCIndex(m_selection.first().bcId) < 0)
        return;
    const qint64 bcId = m_selection.first().bcId;
    const qint64 old = zone->getBCFace(bcId);
    if (index == old)
        return;
    simulation->startAction();
    // old was read before this call and decides below what has to be refreshed.
    applyToFirstZone([index](CZone* occurrence, qint64 id) { occurrence->setBCFace(id, Face_e(index)); });
    // Going from face 0 to 1 stays on one axis and needs no refresh. Going from 1 to 2 changes the
    // normal axis, so M and N mean other axes, and an E-mesh BC gets another list of subtypes.
    if (old / 2 != index / 2) {
        if (zone->getBCType(bcId) == NUBRA_BC_EMESH)
            refreshSubType(true);
        refreshClipping(nullptr);
    }
    simulation->refreshViews();
    simulation->endAction(false);
}

void CBCDataDock::on_m_pPriorityE_valueChanged(int value)
{
    if (m_bUpdating || m_selection.size() != 1)
        return;
    ISimulation* simulation = currentSimulation();
    CZone* zone = zoneOf(simulation, m_selection.first().zoneId);
    // Ends here when the zone already holds the number shown.
    if (!zone || zone->getBCPriority(m_selection.first().bcId) == value)
        return;
    simulation->startAction();
    applyToFirstZone([value](CZone* occurrence, qint64 id) { occurrence->setBCPriority(id, value); });
    simulation->endAction(false);
}

void CBCDataDock::on_m_pIsForceCB_currentIndexChanged(int index)
{
    if (m_bUpdating || index < 0)
        return;
    // Item 1 is yes and item 0 is no, as in getIsForce.
    applyToSelection([index](CZone* zone, qint64 id) { zone->setBCIsForce(id, index == 1); });
}

void CBCDataDock::on_m_pIsEntityCB_currentIndexChanged(int index)
{
    if (m_bUpdating || index < 0)
        return;
    applyToSelection([index](CZone* zone, qint64 id) { zone->setBCIsEntity(id, index == 1); });
}

void CBCDataDock::on_m_pIsDistanceCB_currentIndexChanged(int index)
{
    if (m_bUpdating || index < 0)
        return;
    // The index is stored as it is, not turned into yes or no, since this setting has more than
    // two values; getIsDistance hands it back in the same form.
    applyToSelection([index](CZone* zone, qint64 id) { zone->setBCIsDistance(id, index); });
}

// Moves one end of the BC's range on one in-face axis. The four spin box slots arrive here,
// directly or by way of a range slider; refreshClipping then brings the other controls in line.
void CBCDataDock::setBCLimits(bool isM, bool isStart, qint64 value)
{
    if (m_bUpdating || m_selection.isEmpty())
        return;
    ISimulation* simulation = currentSimulation();
    CZone* zone = zoneOf(simulation, m_selection.first().zoneId);
    if (!zone)
        return;
    const qint64 bcId = m_selection.first().bcId;
    const qint64 face = zone->getBCFace(bcId);
    // Face 4 is normal to axis 2, so M is axis 0 and N is axis 1.
    const int axis = int((face / 2 + (isM ? 1 : 2)) % 3);
    IVector3D lo = zone->getBCIJKMin(bcId);
    IVector3D hi = zone->getBCIJKMax(bcId);
    // Refers to lo or hi itself, so the assignment below changes the corner that is later passed
    // to the zones.
    IVector3D& corner = isStart ? lo : hi;
    // An unchanged limit ends here, which also stops a slider and its spin box from answering each
    // other.
    if (corner[axis] == value)
        return;
    corner[axis] = value;
    simulation->startAction();
    // The zones receive both corners, so the other end and the remaining axes keep the values just
    // read from the first BC.
    for (const SBCSelection& entry : m_selection)
        for (CItem* item : simulation->getItemOccurrencesList(entry.zoneId, true))
            if (auto* occurrence = dynamic_cast<CZone*>(item))
                occurrence->setBCLimits(entry.bcId, lo, hi);
    simulation->endAction(false);
    const QSpinBox* source = isM ? (isStart ? m_pUi->m_pMDirectionStartE : m_pUi->m_pMDirectionEndE)
                                 : (isStart ? m_pUi->m_pNDirectionStartE : m_pUi->m_pNDirectionEndE);
    // The opposite end has new bounds now, so it is placed again; the box the user is in is passed
    // as source and skipped.
    refreshClipping(source);
    simulation->refreshViews();
}

void CBCDataDock::on_m_pMDirectionStartE_valueChanged(int value)
{
    setBCLimits(true, true, value);
}

void CBCDataDock::on_m_pMDirectionEndE_valueChanged(int value)
{
    setBCLimits(true, false, value);
}

void CBCDataDock::on_m_pNDirectionStartE_valueChanged(int value)
{
    setBCLimits(false, true, value);
}

void CBCDataDock::on_m_pNDirectionEndE_valueChanged(int value)
{
    setBCLimits(false, false, value);
}

void CBCDataDock::on_m_pWallFunctionCB_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    const QVector<int> codes = getWallFunctionValueList();
    // Turns the position in the box back into a code. An index outside the list stores code 2, the
    // one getWallFunction assumes for an empty selection.
    const qint64 code = index >= 0 && index < codes.size() ? codes.at(index) : 2;
    applyToSelection([code](CZone* zone, qint64 id) { zone->setBCWallFunction(id, code); });
}

void CBCDataDock::on_m_pSurfacePriorityCB_currentIndexChanged(int index)
{
    // The check of m_bUpdating is left to setBCParameter, as in the other slots that go through
    // it.
    if (index >= 0)
        setBCParameter(QStringLiteral("SurfacePriority"), QString::number(index));
}

void CBCDataDock::on_m_pSurfaceAngleTolE_editingFinished()
{
    setBCParameter(QStringLiteral("SurfaceAngleTolerance"), m_pUi->m_pSurfaceAngleTolE->text());
}

void CBCDataDock::on_m_pSurfaceDistanceTolE_editingFinished()
{
    setBCParameter(QStringLiteral("SurfaceDistanceTolerance"), m_pUi->m_pSurfaceDistanceTolE->text());
}

// Lets the user pick the zone kept in "LogiInterpZone" and stores its id, or -1 for none.
void CBCDataDock::on_m_pLogiZoneB_clicked()
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    QVector<qint64> ids = simulation->getItemIdList(0);
    QStringList names;
    // An id without an item still adds an empty name, so that names and ids stay aligned.
    for (qint64 id : ids)
        if (CItem* item = simulation->getItem(id, -1))
            names.append(item->getName(0));
        else
            names.append(QString());
    // Row 0 means no zone, and the zones start at row 1. With the ids 7 and 9 the list becomes -1,
    // 7, 9, so row 2 gives 9.
    ids.prepend(-1);
    CListDialog dialog(nullptr);
    dialog.setItems(names, 0, true);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setHeadline(tr("Zone Names"));
    dialog.setWindowTitle(tr("Choose preffered logi zone"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/zone.ico")));
    dialog.enableFilter(true, false);
    if (dialog.exec() != QDialog::Accepted || dialog.getSelectedItems().size() != 1)
        return;
    const qint64 row = dialog.getSelectedItems().first();
    const qint64 id = row >= 0 && row < ids.size() ? ids.at(int(row)) : -1;
    // The dialog ran its own loop: the case is looked up again.
    simulation = currentSimulation();
    if (!simulation)
        return;
    // The chosen zone may have gone while the dialog was open; the result is then the same as
    // choosing none.
    CItem* item = id != -1 ? simulation->getItem(id, -1) : nullptr;
    if (item) {
        m_pUi->m_pLogiZoneB->setText(item->getName(0));
        m_nLogiZoneId = id;
    } else {
        m_pUi->m_pLogiZoneB->setText(tr("None"));
        m_nLogiZoneId = -1;
    }
    setBCParameter(QStringLiteral("LogiInterpZone"), QString::number(item ? id : -1));
}

void CBCDataDock::on_m_pUE_editingFinished()
{
    setBCParameter(QStringLiteral("Vx"), m_pUi->m_pUE->text());
}

void CBCDataDock::on_m_pVE_editingFinished()
{
    setBCParameter(QStringLiteral("Vy"), m_pUi->m_pVE->text());
}

void CBCDataDock::on_m_pWE_editingFinished()
{
    setBCParameter(QStringLiteral("Vz"), m_pUi->m_pWE->text());
}

void CBCDataDock::on_m_pPE_editingFinished()
{
    setBCParameter(QStringLiteral("Pressure"), m_pUi->m_pPE->text());
}

void CBCDataDock::on_m_pTE_editingFinished()
{
    setBCParameter(QStringLiteral("Temperature"), m_pUi->m_pTE->text());
}

void CBCDataDock::on_m_pFE_editingFinished()
{
    setBCParameter(QStringLiteral("Flux"), m_pUi->m_pFE->text());
}

void CBCDataDock::on_m_pEE_editingFinished()
{
    setBCParameter(QStringLiteral("Emissivity"), m_pUi->m_pEE->text());
}

void CBCDataDock::on_m_pVTE_editingFinished()
{
    setBCParameter(QStringLiteral("VibTemperature"), m_pUi->m_pVTE->text());
}

void CBCDataDock::on_m_pVFE_editingFinished()
{
    setBCParameter(QStringLiteral("VibFlux"), m_pUi->m_pVFE->text());
}

void CBCDataDock::on_m_pTurbIntensityE_editingFinished()
{
    setBCParameter(QStringLiteral("TurbIntensity"), m_pUi->m_pTurbIntensityE->text());
}

void CBCDataDock::on_m_pRQE_editingFinished()
{
    setBCParameter(QStringLiteral("RhoQ"), m_pUi->m_pRQE->text());
}

void CBCDataDock::on_m_pMuTE_editingFinished()
{
    setBCParameter(QStringLiteral("MuT"), m_pUi->m_pMuTE->text());
}

void CBCDataDock::on_m_pGasFractionE_editingFinished()
{
    setBCParameter(QStringLiteral("GasFraction"), m_pUi->m_pGasFractionE->text());
}

void CBCDataDock::on_m_pVaporFractionE_editingFinished()
{
    setBCParameter(QStringLiteral("VaporFraction"), m_pUi->m_pVaporFractionE->text());
}

// The three thermal radio buttons store their number as text through setBCParameter, then enable
// the matching row. Storing comes first but does not decide the display, which follows the click
// even when the value was already set.
void CBCDataDock::on_m_pTRB_clicked()
{
    setBCParameter(QStringLiteral("UseFlux"), QStringLiteral("0"));
    showThermalChoice(0);
}

void CBCDataDock::on_m_pFRB_clicked()
{
    setBCParameter(QStringLiteral("UseFlux"), QStringLiteral("1"));
    showThermalChoice(1);
}

void CBCDataDock::on_m_pERB_clicked()
{
    setBCParameter(QStringLiteral("UseFlux"), QStringLiteral("2"));
    showThermalChoice(2);
}

// The vibrational pair is a choice of two, so this slot and the next set both buttons and both
// rows as mirror images, leaving no state with both or neither enabled.
void CBCDataDock::on_m_pVTRB_clicked(bool checked)
{
    setBCParameter(QStringLiteral("UseVibFlux"), checked ? QStringLiteral("0") : QStringLiteral("1"));
    m_pUi->m_pVTRB->setChecked(checked);
    m_pUi->m_pVTT->setEnabled(checked);
    m_pUi->m_pVTE->setEnabled(checked);
    m_pUi->m_pVFRB->setChecked(!checked);
    m_pUi->m_pVFT->setEnabled(!checked);
    m_pUi->m_pVFE->setEnabled(!checked);
}

void CBCDataDock::on_m_pVFRB_clicked(bool checked)
{
    setBCParameter(QStringLiteral("UseVibFlux"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    m_pUi->m_pVFRB->setChecked(checked);
    m_pUi->m_pVFT->setEnabled(checked);
    m_pUi->m_pVFE->setEnabled(checked);
    m_pUi->m_pVTRB->setChecked(!checked);
    m_pUi->m_pVTT->setEnabled(!checked);
    m_pUi->m_pVTE->setEnabled(!checked);
}

void CBCDataDock::on_m_pUseComponentsCB_clicked(bool checked)
{
    if (m_bUpdating)
        return;
    // The same value goes to every selected BC, so a mixed selection becomes uniform with one
    // click.
    applyToSelection([checked](CZone* zone, qint64 id) { zone->setBCUseComponents(id, checked); });
    m_bUpdating = true;
    // Replaces a partially checked mark left from a mixed selection by a plain one.
    m_pUi->m_pUseComponentsCB->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_pUi->m_pComponentsTable->setEnabled(checked);
    m_pUi->m_pResetComponentsB->setEnabled(checked);
    m_bUpdating = false;
}

void CBCDataDock::setComponentFraction(qint64 component, double value)
{
    applyToSelection(
        [component, value](CZone* zone, qint64 id) { zone->setBCComponentFraction(id, component, value); });
}

// Takes a fraction typed by the user. The flag filters out the changes made by
// updateComponentsTable and setTableText, which raise the same signal.
void CBCDataDock::on_m_pComponentsTable_itemChanged(QTableWidgetItem* item)
{
    if (m_bUpdating || !item)
        return;
    const CSolver* solver = solverOf(currentSimulation());
    if (!solver)
        return;
    const QVector<qint64> active = solver->getActiveComponentList();
    const int row = item->row();
    // The table may still show rows from an earlier active list, so the row is checked against the
    // present one.
    if (row < 0 || row >= active.size())
        return;
    const qint64 component = active.at(row);
    // Read before the edit, to have the old text for a refused entry; differing BCs give an empty
    // cell.
    const double previous = getComponentFraction(component);
    const QString previousText = previous == kMixed ? QString() : QString::number(previous, 'g', 6);
    bool ok = false;
    const QString text = item->text().trimmed();
    const double value = QLocale::c().toDouble(text, &ok);
    // Accepts values above 0 and up to 100: 0.5 and 100 pass, 0, 100.5 and "abc" put the old text
    // back.
    if (text.isEmpty() || !ok || !std::isfinite(value) || value <= 0.0 || value > 100.0) {
        setTableText(item, previousText);
        return;
    }
    setComponentFraction(component, value);
}

void CBCDataDock::on_m_pResetComponentsB_clicked()
{
    // This overwrites the fractions of the selected BCs, hence the question with "no" as the
    // default answer.
    if (!CMessageBoxes::askYesNo(this, IDocumentGui::ICON_WARNING, tr("Reset Fractions"),
                                 tr("Would you like to reset the components' fraction to be as free-stream?"),
                                 IDocumentGui::DEFAULT_NO))
        return;
    applyToSelection([](CZone* zone, qint64 id) { zone->loadBCFSComponent(id); });
    // The zones have changed but the cells have not, so the table is read again.
    updateComponentsTable();
}

// ---- Display edits -----------------------------------------------------------

void CBCDataDock::applyTransparency(int transparency)
{
    if (m_nViewId == -1)
        return;
    // Goes through the selected BCs and sets each match in the bound view, with 100 minus the
    // transparency: 30 on the slider gives an alpha value of 70. The view is refreshed once, after
    // the loop. This is a display change and opens no action.
    for (const SBCSelection& entry : m_selection)
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(m_nViewId, m_nSimulationId, entry.zoneId, kBCMask))
            if (bcIdOf(selectable) == entry.bcId)
                selectable->setAlphaValue(100 - transparency, false);
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CBCDataDock::SlotTransparencyChanged(int value)
{
    // The last argument tells the editor to hold back: the slider is being set by the form, or no
    // view is bound.
    m_transparency.changed(m_pUi->m_pTransparencySlider, m_pUi->m_pTransparencySpinBox, value,
                           m_bUpdating || m_nViewId == -1);
}

void CBCDataDock::SlotTransparencySliderReleased()
{
    m_transparency.released(m_bUpdating || m_nViewId == -1);
}

void CBCDataDock::on_m_pColormapB_clicked()
{
    if (m_nViewId == -1 || m_selection.isEmpty())
        return;
    ISelectable* face = bcSelectableOf(m_selection.first());
    if (!face)
        return;
    // The colour map dialog is bound to the view and simulation, not to a BC, so the first BC is
    // made the sole selection beforehand.
    SelectableManager()->selectOnly(m_nViewId, m_nSimulationId, face);
    CColormapDialog dialog(nullptr);
    dialog.setViewSimulationId(m_nViewId, m_nSimulationId, true);
    dialog.exec();
    // The dialog can have changed the colour map shown on the button, and its event loop may have
    // changed the case, so the form is filled again from the start.
    updateData();
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CBCDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}
