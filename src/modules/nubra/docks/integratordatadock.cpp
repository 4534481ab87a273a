// CIntegratorDataDock: binding to the integrator double-clicked per
// simulation, its name, type and subtype, the subject table with the face and
// the M and N limits of the current subject, adding and deleting subjects,
// and dropping the subjects of a deleted zone.
#include "modules/nubra/docks/integratordatadock.h"

#include "core/namelists.h"
#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/integratordatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/integrator.h"
#include "modules/nubra/solver/bctables.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

namespace integratordatadock {

// Compared with getMask() for equality, not tested as a bit, so a selectable counts as an
// integrator or a zone only when its mask is exactly this value.
constexpr qint64 kIntegratorMask = 2048;
constexpr qint64 kZoneMask = 128;
// Parameter keys of the integrator. The combo boxes store their row number under them, so the
// order of the names in each box is also the meaning of the stored number.
const char* const kType = "IntegratorType";
const char* const kSubType = "IntegratorSubType";

// False for a null simulation too, so callers can pass the result of a lookup straight in.
bool isNubraCase(const ISimulation* simulation)
{
    return simulation && simulation->getModuleType() == 0;
}

// The zone cell keeps the zone it shows, for the deletion of that zone.
constexpr int kZoneRole = Qt::UserRole + 1;

} // namespace integratordatadock

// The dock gets its name, size and title first, and the widgets come through setupWidgets. Until
// createWidgets has run, m_pUi is not filled, so whatever is called earlier must stay away from
// it.
CIntegratorDataDock::CIntegratorDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    Ui::CIntegratorDataDock::setupDock(this);
    // The title of the emptied panel.
    refreshTitle();
    setupWidgets();
}

// The form has to be complete before the fonts are scaled and before initializeData, which fills
// its boxes and connects its sliders.
void CIntegratorDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CIntegratorDataDock);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

// Defined here because deleting the form behind m_pUi needs its complete type, which this file
// includes.
CIntegratorDataDock::~CIntegratorDataDock() = default;

// Brings the panel to its empty state: bindings forgotten, boxes filled with names, signals
// connected, face and limit widgets hidden. Qt::UniqueConnection lets it run more than once
// without a slot firing twice for one signal.
void CIntegratorDataDock::initializeData()
{
    // Widgets built late keep what the dock was told meanwhile.
    if (!isBuildingPendingWidgets()) {
        m_simulationIds.clear();
        m_keptIntegratorIds.clear();
        m_nSimulationId = -1;
        m_integratorIds.clear();
    }
    // Limits are whole grid indices, hence integer sliders. Their range is set per subject in
    // refreshClipping.
    for (CRangeSlider* slider : {m_pUi->m_pMDirectionSlider, m_pUi->m_pNDirectionSlider}) {
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    m_pUi->m_pSubjectTable->setHorizontalHeaderLabels({tr("Zone"), tr("Face")});
    connect(m_pUi->m_pMDirectionSlider, &CRangeSlider::MinValueChanged, this, &CIntegratorDataDock::SlotMMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pMDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CIntegratorDataDock::SlotMMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionSlider, &CRangeSlider::MinValueChanged, this, &CIntegratorDataDock::SlotNMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CIntegratorDataDock::SlotNMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pSubjectTable, &CTableWidget::SignalDeleteItem, this, &CIntegratorDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pUi->m_pSubjectTable, &CTableWidget::SignalMouseRelease, this, &CIntegratorDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    // Clearing and filling a combo box emits currentIndexChanged. The flag makes the edit slots
    // return early, so filling is not mistaken for a choice by the user.
    m_bUpdating = true;
    m_pUi->m_pTypeCB->clear();
    m_pUi->m_pTypeCB->addItems(getIntegratorDisplayNameList());
    m_pUi->m_pSubTypeCB->clear();
    m_pUi->m_pSubTypeCB->addItems(getBCSubTypeNameList(NUBRA_BC_WALL, FACE_KMIN));
    m_pUi->m_pFaceCB->clear();
    m_pUi->m_pFaceCB->addItems(getFaceNameList());
    m_pUi->m_pFaceCB->hide();
    m_pUi->m_pFaceT->hide();
    m_pUi->m_pLimitW->hide();
    m_bUpdating = false;
    clearData();
}

ISimulation* CIntegratorDataDock::currentSimulation() const
{
    return SimulationManager()->getSimulation(m_nSimulationId);
}

// Reports 0 when there is no simulation or it is of another class. The rest of the dock treats 0
// as the mode in which editing is allowed.
qint64 CIntegratorDataDock::currentMode() const
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(currentSimulation());
    return nubra ? nubra->getOpenMode() : 0;
}

// Null unless exactly one integrator is bound. With two or more ids the panel is therefore emptied
// and disabled, and each edit slot stops at its null check. The item is looked up anew on each
// call, so no pointer outlives a deletion.
CIntegrator* CIntegratorDataDock::currentIntegrator() const
{
    const ISimulation* simulation = currentSimulation();
    if (!simulation || m_integratorIds.size() != 1 || m_integratorIds.first() == -1)
        return nullptr;
    return dynamic_cast<CIntegrator*>(simulation->getItem(m_integratorIds.first(), -1));
}

// Finds the subject through the cell that now sits in the current row, not by using the row as an
// index, so the answer holds in whatever order the rows stand. Returns -1 when no row is current
// or the row has no cells of ours.
qint64 CIntegratorDataDock::currentSubject() const
{
    const int row = m_pUi->m_pSubjectTable->currentRow();
    if (row < 0)
        return -1;
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]->row() == row)
            return m_cellSubjectIds[i];
    return -1;
}

// ---- Binding -------------------------------------------------------------------------

void CIntegratorDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Other selectables are dropped here, so double-clicking a zone, for example, leaves the panel
    // on the integrator it shows.
    if (selectable && selectable->getMask() == integratordatadock::kIntegratorMask)
        SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

// Binds the dock to the integrators of one simulation and remembers them for it, so that
// setSimulationId can bring them back later. The simulation is taken from the first entry. One
// null entry or one that is no integrator rejects the whole list before any binding changes.
void CIntegratorDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsUsable() || selectables.isEmpty() || !selectables.first())
        return;
    // Leaves no current row, so a subject picked in the previous integrator is not carried over to
    // the new one.
    m_pUi->m_pSubjectTable->setCurrentCell(-1, -1);
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!integratordatadock::isNubraCase(SimulationManager()->getSimulation(simulationId)))
        return;
    QVector<qint64> ids;
    for (ISelectable* selectable : selectables) {
        if (!selectable || selectable->getMask() != integratordatadock::kIntegratorMask)
            return;
        ids.append(selectable->getItemId());
    }
    emit SignalCloseExcept(this);
    // m_simulationIds and m_keptIntegratorIds are parallel lists: the same position belongs to the
    // same simulation, so entries are added, replaced and removed in both together.
    const int at = m_simulationIds.indexOf(simulationId);
    if (at >= 0) {
        m_keptIntegratorIds[at] = ids;
    } else {
        m_simulationIds.append(simulationId);
        m_keptIntegratorIds.append(ids);
    }
    // The same integrators double-clicked again only show the dock; the panel is not refilled.
    if (simulationId != m_nSimulationId || ids != m_integratorIds) {
        m_nSimulationId = simulationId;
        m_integratorIds = ids;
        updateData();
    }
    show();
}

void CIntegratorDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

// Switches to the integrators kept for this simulation, or to none if it has no entry. The ids
// change at once, while the reading of the panel may be put off; then only the title is renewed,
// which needs no widget.
void CIntegratorDataDock::setSimulationId(qint64 simulationId)
{
    const int at = m_simulationIds.indexOf(simulationId);
    if (at >= 0) {
        m_nSimulationId = simulationId;
        m_integratorIds = m_keptIntegratorIds.at(at);
    } else {
        m_nSimulationId = -1;
        m_integratorIds.clear();
    }
    if (putOffPanelRead())
        refreshTitle();
    else
        updateData();
    setIsUsable(integratordatadock::isNubraCase(SimulationManager()->getSimulation(simulationId)));
    // For a simulation of another kind nothing was bound above, so hideDock finds no entry to
    // remove and the bindings of the other simulations survive the switch.
    if (!getIsUsable())
        hideDock();
}

// Hiding also forgets the binding of the current simulation. Closing the dock and returning to
// that simulation later therefore starts empty until an integrator is double-clicked again.
void CIntegratorDataDock::hideDock()
{
    const int at = m_simulationIds.indexOf(m_nSimulationId);
    if (at >= 0) {
        m_simulationIds.remove(at);
        m_keptIntegratorIds.remove(at);
    }
    m_nSimulationId = -1;
    m_integratorIds.clear();
    hide();
}

void CIntegratorDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// ---- Filling ---------------------------------------------------------------------------

void CIntegratorDataDock::updateData()
{
    // Read before the branch because the emptied panel needs the mode as well.
    const qint64 mode = currentMode();
    CIntegrator* integrator = currentIntegrator();
    if (!integrator) {
        clearData();
        enablePanel(false, mode);
        return;
    }
    // Stays set until the last widget is filled; otherwise the values put into the widgets would
    // come back through the edit slots as new actions.
    m_bUpdating = true;
    enablePanel(true, mode);
    m_pUi->m_pNameE->setText(integrator->getName(0));
    const qint64 type = integrator->getParameterInt(QString::fromLatin1(integratordatadock::kType), 0);
    m_pUi->m_pTypeCB->setCurrentIndex(int(type));
    // A subtype applies to type 0 only, so for other types its label and box disappear and the box
    // keeps whatever it showed before.
    m_pUi->m_pSubTypeT->setVisible(type == 0);
    m_pUi->m_pSubTypeCB->setVisible(type == 0);
    m_pUi->m_pSubTypeCB->setEnabled(type == 0);
    if (type == 0)
        m_pUi->m_pSubTypeCB->setCurrentIndex(
            int(integrator->getParameterInt(QString::fromLatin1(integratordatadock::kSubType), 2)));
    refreshSubjectList();
    refreshClipping(nullptr);
    m_bUpdating = false;
    refreshTitle();
    repaint();
}

// Empties the name and the table. The "None" put into the name field cannot end up as a name,
// since the edit slot returns when no single integrator is bound.
void CIntegratorDataDock::clearData()
{
    m_bUpdating = true;
    m_pUi->m_pNameE->setText(tr("None"));
    m_pUi->m_pSubjectTable->setRowCount(0);
    m_cells.clear();
    m_cellSubjectIds.clear();
    refreshTitle();
    m_bUpdating = false;
    repaint();
}

// Uses only ids and the document, no widget, so the constructor can call it before the form
// exists. With several integrators bound it names the first one, even though the panel itself is
// empty.
void CIntegratorDataDock::refreshTitle()
{
    const ISimulation* simulation = currentSimulation();
    CItem* item = simulation && !m_integratorIds.isEmpty() ? simulation->getItem(m_integratorIds.first(), -1) : nullptr;
    setWindowTitle(item ? QStringLiteral("Integrator: %1").arg(item->getFullName())
                        : QStringLiteral("Integrator: Not Selected"));
}

void CIntegratorDataDock::enablePanel(bool shown, qint64 mode)
{
    const bool enabled = shown && mode == 0;
    // The list type is spelled out because the widgets have different classes and a bare brace
    // list would not deduce a common pointer type.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pUi->m_pNameT, m_pUi->m_pNameE, m_pUi->m_pTypeT, m_pUi->m_pTypeCB, m_pUi->m_pSubTypeT,
             m_pUi->m_pSubTypeCB, m_pUi->m_pMDirectionT, m_pUi->m_pMDirectionStartE, m_pUi->m_pMDirectionSlider,
             m_pUi->m_pMDirectionEndE, m_pUi->m_pNDirectionT, m_pUi->m_pNDirectionStartE,
             m_pUi->m_pNDirectionSlider, m_pUi->m_pNDirectionEndE, m_pUi->m_pSubjectTable})
        widget->setEnabled(enabled);
}

// Rebuilds the table and, in step with it, the lists m_cells and m_cellSubjectIds. Each row adds
// two entries to both, zone cell then face cell, so row r of a fresh table owns entries 2r and 2r
// + 1, and every even entry is a zone cell.
void CIntegratorDataDock::refreshSubjectList()
{
    CIntegrator* integrator = currentIntegrator();
    if (!integrator)
        return;
    // Saved and restored instead of simply cleared, because updateData calls this while its own
    // filling is still under way.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    // Emptied before the row count changes, as that deletes surplus cells and can move the current
    // cell. The slot for that asks currentSubject, which must not meet pointers to deleted cells.
    m_cells.clear();
    m_cellSubjectIds.clear();
    const QVector<qint64> subjects = integrator->getSubjectIdList();
    CTableWidget* table = m_pUi->m_pSubjectTable;
    table->setRowCount(subjects.size());
    // Setting a zone name in a sorted table could move the row before its face cell is set, and
    // the two cells would land in different rows.
    table->setSortingEnabled(false);
    const ISimulation* simulation = currentSimulation();
    const CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    const QStringList faces = getFaceNameList();
    static const char* const letters[3] = {"i", "j", "k"};
    int row = 0;
    for (qint64 subject : subjects) {
        // A subject without a zone gets no row, and row is not advanced for it, so the filled rows
        // stay contiguous from the top.
        CItem* zone = integrator->getSubjectZone(subject);
        if (!zone)
            continue;
        auto* zoneCell = new QTableWidgetItem(zone->getFullName());
        FontScaling().updateFont(zoneCell, false);
        zoneCell->setIcon(module ? module->getCategoryIcon(zone->getItemMask()) : QIcon());
        // The zone's id is stored in the cell because it must still be known when the zone is gone
        // and the subject may no longer name it.
        zoneCell->setData(integratordatadock::kZoneRole, zone->getItemId());
        const qint64 face = integrator->getSubjectFace(subject);
        // A face number outside 0 to 5 yields no name, only the blank.
        QString text = (face >= 0 && face < 6 ? faces.value(int(face)) : QString()) + QLatin1Char(' ');
        const IVector3D n = zone->getDimension();
        const IVector3D lo = integrator->getSubjectIJKMin(subject);
        const IVector3D hi = integrator->getSubjectIJKMax(subject);
        for (int d = 0; d < 3; ++d) {
            // Leaves out the axis normal to the face and any axis covered in full. Take a zone of
            // 33 x 65 x 17 and face 2, with limits i 1 to 33 and k 5 to 12: face / 2 is 1, so j is
            // skipped, i is complete, and only "k = 5, 12" follows the face name.
            if (d == face / 2 || (lo[d] == 1 && hi[d] == n[d]))
                continue;
            text += QStringLiteral("%1 = %2, %3 ").arg(QLatin1String(letters[d])).arg(lo[d]).arg(hi[d]);
        }
        auto* faceCell = new QTableWidgetItem(text);
        table->setItem(row, 0, zoneCell);
        table->setItem(row, 1, faceCell);
        m_cells << zoneCell << faceCell;
        m_cellSubjectIds << subject << subject;
        ++row;
    }
    m_bUpdating = updating;
}

// Face and limits belong to one subject, so they are visible only while a row is current.
void CIntegratorDataDock::on_m_pSubjectTable_currentCellChanged(int row, int, int, int)
{
    const bool shown = row >= 0;
    m_pUi->m_pFaceCB->setVisible(shown);
    m_pUi->m_pFaceT->setVisible(shown);
    m_pUi->m_pLimitW->setVisible(shown);
    CIntegrator* integrator = currentIntegrator();
    if (!shown || !integrator)
        return;
    const qint64 subject = currentSubject();
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    // Showing the subject's face must not write it back, hence the flag around it. Index -1 leaves
    // the box blank for a row that has no subject.
    m_pUi->m_pFaceCB->setCurrentIndex(subject == -1 ? -1 : int(integrator->getSubjectFace(subject)));
    m_bUpdating = updating;
    refreshClipping(nullptr);
}

// Shows the index limits of the current subject in the spin boxes and sliders. A box passed as
// except keeps its range and value; null refreshes all four. Without a subject or its zone the
// widgets are left as they are.
void CIntegratorDataDock::refreshClipping(const QSpinBox* except)
{
    CIntegrator* integrator = currentIntegrator();
    const qint64 subject = currentSubject();
    CItem* zone = integrator && subject != -1 ? integrator->getSubjectZone(subject) : nullptr;
    if (!zone)
        return;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const qint64 face = integrator->getSubjectFace(subject);
    const IVector3D n = zone->getDimension();
    const IVector3D lo = integrator->getSubjectIJKMin(subject);
    const IVector3D hi = integrator->getSubjectIJKMax(subject);
    // Faces come in pairs per axis, so face / 2 is the normal axis and the next two in cyclic
    // order are M and N. For face 3 the normal is 1 (J), M is (1 + 1) % 3 = 2 (K) and N is (1 + 2)
    // % 3 = 0 (I). changeLimit repeats this formula; the two must agree, or an edit would land on
    // another axis than the label says.
    const int m = int((face / 2 + 1) % 3);
    const int k = int((face / 2 + 2) % 3);
    static const char* const letters[3] = {"I", "J", "K"};
    m_pUi->m_pMDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(letters[m])).arg(n[m]));
    m_pUi->m_pNDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(letters[k])).arg(n[k]));
    auto place = [except](QSpinBox* box, qint64 low, qint64 high, qint64 value) {
        if (box == except)
            return;
        // The range goes first, because a spin box clamps setValue to the range it has at that
        // moment.
        box->setRange(int(low), int(high));
        box->setValue(int(value));
    };
    // The ranges keep 1 <= start <= end <= size. With size 65 and limits 5 to 40, start may run
    // from 1 to 40 and end from 5 to 65, so neither can pass the other.
    place(m_pUi->m_pMDirectionStartE, 1, hi[m], lo[m]);
    place(m_pUi->m_pNDirectionStartE, 1, hi[k], lo[k]);
    place(m_pUi->m_pMDirectionEndE, lo[m], n[m], hi[m]);
    place(m_pUi->m_pNDirectionEndE, lo[k], n[k], hi[k]);
    m_pUi->m_pMDirectionSlider->setRange(QPointF(1.0, double(n[m])));
    m_pUi->m_pMDirectionSlider->setHandleValue(0, m_pUi->m_pMDirectionStartE->value());
    m_pUi->m_pMDirectionSlider->setHandleValue(1, m_pUi->m_pMDirectionEndE->value());
    m_pUi->m_pNDirectionSlider->setRange(QPointF(1.0, double(n[k])));
    m_pUi->m_pNDirectionSlider->setHandleValue(0, m_pUi->m_pNDirectionStartE->value());
    m_pUi->m_pNDirectionSlider->setHandleValue(1, m_pUi->m_pNDirectionEndE->value());
    m_bUpdating = updating;
}

// ---- Edits -------------------------------------------------------------------------------

void CIntegratorDataDock::changeLimit(bool isM, bool isStart, qint64 value)
{
    CIntegrator* integrator = currentIntegrator();
    const qint64 subject = integrator ? currentSubject() : -1;
    // Values set by the panel itself arrive here as well and stop at the flag.
    if (m_bUpdating || subject == -1)
        return;
    const qint64 face = integrator->getSubjectFace(subject);
    const int axis = int((face / 2 + (isM ? 1 : 2)) % 3);
    IVector3D lo = integrator->getSubjectIJKMin(subject);
    IVector3D hi = integrator->getSubjectIJKMax(subject);
    (isStart ? lo : hi)[axis] = value;
    CRangeSlider* slider = isM ? m_pUi->m_pMDirectionSlider : m_pUi->m_pNDirectionSlider;
    QSpinBox* start = isM ? m_pUi->m_pMDirectionStartE : m_pUi->m_pNDirectionStartE;
    QSpinBox* end = isM ? m_pUi->m_pMDirectionEndE : m_pUi->m_pNDirectionEndE;
    // Moving the twin widget emits its own signal, which would enter this function again and
    // record a second action.
    m_bUpdating = true;
    if (isStart) {
        slider->setHandleValue(0, double(value));
        start->setValue(int(value));
        // A start moved to 10 makes 10 the lowest end the other box accepts; the branch below does
        // the same for the highest start.
        end->setRange(int(value), end->maximum());
    } else {
        slider->setHandleValue(1, double(value));
        end->setValue(int(value));
        start->setRange(start->minimum(), int(value));
    }
    m_bUpdating = false;
    ISimulation* simulation = currentSimulation();
    simulation->startAction();
    integrator->setSubjectLimit(subject, lo, hi);
    simulation->endAction(false);
    refreshSubjectList();
}

void CIntegratorDataDock::SlotMMinChanged(double value)
{
    // The slider reports doubles. Its range starts at 1, so cutting off the fraction always rounds
    // down: 12.9 becomes index 12.
    changeLimit(true, true, qint64(std::trunc(value)));
}

void CIntegratorDataDock::SlotMMaxChanged(double value)
{
    changeLimit(true, false, qint64(std::trunc(value)));
}

void CIntegratorDataDock::SlotNMinChanged(double value)
{
    changeLimit(false, true, qint64(std::trunc(value)));
}

void CIntegratorDataDock::SlotNMaxChanged(double value)
{
    changeLimit(false, false, qint64(std::trunc(value)));
}

void CIntegratorDataDock::on_m_pMDirectionStartE_valueChanged(int value)
{
    changeLimit(true, true, value);
}

void CIntegratorDataDock::on_m_pMDirectionEndE_valueChanged(int value)
{
    changeLimit(true, false, value);
}

void CIntegratorDataDock::on_m_pNDirectionStartE_valueChanged(int value)
{
    changeLimit(false, true, value);
}

void CIntegratorDataDock::on_m_pNDirectionEndE_valueChanged(int value)
{
    changeLimit(false, false, value);
}

void CIntegratorDataDock::on_m_pNameE_editingFinished()
{
    CIntegrator* integrator = currentIntegrator();
    const QString text = m_pUi->m_pNameE->text();
    // editingFinished also comes when the field merely loses focus, so an unchanged name must not
    // create an action. An empty one is ignored and the integrator keeps its name.
    if (m_bUpdating || text.isEmpty() || !integrator || text == integrator->getName(0))
        return;
    ISimulation* simulation = currentSimulation();
    simulation->startAction();
    integrator->setName(text, 0);
    simulation->endAction(false);
    // The name is shown outside this dock too, so the item panel's entry is refreshed along with
    // the title.
    integrator->updateSelectableInItemPanel(-1);
    refreshTitle();
}

void CIntegratorDataDock::on_m_pTypeCB_currentIndexChanged(int index)
{
    CIntegrator* integrator = currentIntegrator();
    const QString key = QString::fromLatin1(integratordatadock::kType);
    // The 0 is the default for a missing parameter and matches the one in updateData and in
    // setParameter below, so an integrator without a stored type counts as type 0 throughout.
    if (m_bUpdating || !integrator || index < 0 || index == integrator->getParameterInt(key, 0))
        return;
    ISimulation* simulation = currentSimulation();
    simulation->startAction();
    integrator->setParameter(key, static_cast<long long>(index), 0LL);
    m_pUi->m_pSubTypeT->setVisible(index == 0);
    m_pUi->m_pSubTypeCB->setVisible(index == 0);
    m_pUi->m_pSubTypeCB->setEnabled(index == 0);
    // The subtype box is not filled while another type is shown, so it is read from the integrator
    // when it becomes visible. The flag keeps this from being stored as a new choice.
    if (index == 0) {
        const bool updating = m_bUpdating;
        m_bUpdating = true;
        m_pUi->m_pSubTypeCB->setCurrentIndex(
            int(integrator->getParameterInt(QString::fromLatin1(integratordatadock::kSubType), 2)));
        m_bUpdating = updating;
    }
    simulation->endAction(false);
}

void CIntegratorDataDock::on_m_pSubTypeCB_currentIndexChanged(int index)
{
    CIntegrator* integrator = currentIntegrator();
    const QString key = QString::fromLatin1(integratordatadock::kSubType);
    // The default here is 2, the same as where the box is filled. Choosing row 2 on an integrator
    // with no stored subtype therefore changes nothing.
    if (m_bUpdating || !integrator || index < 0 || index == integrator->getParameterInt(key, 2))
        return;
    ISimulation* simulation = currentSimulation();
    simulation->startAction();
    integrator->setParameter(key, static_cast<long long>(index), 2LL);
    simulation->endAction(false);
}

void CIntegratorDataDock::on_m_pFaceCB_currentIndexChanged(int face)
{
    CIntegrator* integrator = currentIntegrator();
    const qint64 subject = integrator ? currentSubject() : -1;
    if (m_bUpdating || subject == -1 || face < 0 || face == integrator->getSubjectFace(subject))
        return;
    // No bracket of its own: the face rides with the next recorded step.
    integrator->setSubjectFace(subject, face);
    // A new face can change which axes M and N stand for: from face 0 to face 2 they go from J and
    // K to K and I. Both the row's text and the limit widgets have to be read again.
    refreshSubjectList();
    refreshClipping(nullptr);
}

void CIntegratorDataDock::SlotMouseRelease(Qt::MouseButton button, qint64)
{
    if (button != Qt::RightButton)
        return;
    QMenu menu;
    // The action belongs to the form, and a menu does not take over actions added this way, so it
    // outlives this local menu.
    menu.addAction(m_pUi->actionAdd_Zones);
    menu.exec(QCursor::pos());
}

void CIntegratorDataDock::on_actionAdd_Zones_triggered()
{
    CIntegrator* integrator = currentIntegrator();
    if (!integrator)
        return;
    ISimulation* simulation = currentSimulation();
    // Taken before the dialog opens and used again after it, so the checked ids are translated
    // with the same view that filled the list.
    const qint64 viewId = WidgetManager()->getActiveViewId();
    CCheckList dialog(nullptr);
    dialog.initializeList(true, m_nSimulationId, viewId, tr("Check zones to add to integrator"),
                          QVector<qint64>{integratordatadock::kZoneMask}, QVector<qint64>(), QVector<qint64>());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's loop may have seen the case or the integrator go.
    integrator = currentIntegrator();
    if (!integrator)
        return;
    const QVector<qint64> zones = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
    m_pUi->m_pSubjectTable->clearSelection();
    // One bracket around the loop makes all the added zones a single action. Each checked zone
    // gets a new subject; zones already in the table are not filtered out, so a zone can have
    // several rows.
    simulation->startAction();
    for (qint64 zone : zones)
        integrator->setSubjectZoneId(integrator->createSubject(), zone);
    simulation->endAction(false);
    refreshSubjectList();
}

// Deletes the subjects behind the given cells, within one action.
void CIntegratorDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64)
{
    CIntegrator* integrator = currentIntegrator();
    // Checks the mode itself, so a deletion request has no effect outside mode 0.
    if (!integrator || currentMode() != 0)
        return;
    ISimulation* simulation = currentSimulation();
    simulation->startAction();
    m_pUi->m_pSubjectTable->clearSelection();
    // The ids are collected before the first deletion, while the cells and m_cellSubjectIds still
    // match. A cell that is not in m_cells is passed over.
    QVector<qint64> subjects;
    for (QTableWidgetItem* item : items) {
        const int at = m_cells.indexOf(item);
        if (at >= 0)
            subjects.append(m_cellSubjectIds.at(at));
    }
    for (qint64 subject : subjects)
        integrator->deleteSubject(subject);
    simulation->endAction(false);
    refreshSubjectList();
}

void CIntegratorDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- Deletions -----------------------------------------------------------------------------

void CIntegratorDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || selectable->getSimulationId() != m_nSimulationId ||
        !integratordatadock::isNubraCase(currentSimulation()))
        return;
    const qint64 itemId = selectable->getItemId();
    if (selectable->getMask() == integratordatadock::kIntegratorMask && m_integratorIds.contains(itemId)) {
        // The binding is cleared first, so that updateData finds no integrator and takes the
        // branch that empties and disables the panel.
        m_nSimulationId = -1;
        m_integratorIds.clear();
        updateData();
        return;
    }
    CIntegrator* integrator = currentIntegrator();
    if (selectable->getMask() != integratordatadock::kZoneMask || !integrator)
        return;
    // The subjects whose rows show the zone; the document may already have
    // cleared their zone ids.
    QVector<qint64> subjects;
    // Steps by two to visit the zone cells only, as the face cells carry no zone id. A zone with
    // several rows contributes each of its subjects once.
    for (int i = 0; i < m_cells.size(); i += 2)
        if (m_cells[i]->data(integratordatadock::kZoneRole).toLongLong() == itemId &&
            !subjects.contains(m_cellSubjectIds[i]))
            subjects.append(m_cellSubjectIds[i]);
    if (!subjects.isEmpty())
        dropSubjectsOfZone(m_nSimulationId, m_integratorIds.first(), itemId, subjects);
}

// Works with ids instead of pointers because the deletion may run later, when the simulation, the
// integrator or the subjects can be gone. The lambda holds copies of them and looks everything up
// again.
void CIntegratorDataDock::dropSubjectsOfZone(qint64 simulationId, qint64 integratorId, qint64 zoneId,
                                             QVector<qint64> subjects)
{
    auto drop = [this, simulationId, integratorId, zoneId, subjects]() {
        ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        // A display rebuilt or restored, or a case closing, keeps its zone.
        if (!simulation || simulation->getItem(zoneId, -1))
            return;
        auto* integrator = dynamic_cast<CIntegrator*>(simulation->getItem(integratorId, -1));
        if (!integrator)
            return;
        const QVector<qint64> held = integrator->getSubjectIdList();
        for (qint64 subject : subjects) {
            // Subjects that were removed in the meantime, for instance together with the zone, are
            // skipped.
            if (!held.contains(subject))
                continue;
            const qint64 zone = integrator->getSubjectZoneId(subject);
            // A zone id of -1 means the document has already cleared it. A subject that by now
            // names a different zone is no longer affected and stays.
            if (zone != zoneId && zone != -1)
                continue;
            integrator->deleteSubject(subject);
            // The user may have switched simulations before the delayed run; then the table shows
            // something else and needs no rebuild.
            if (simulationId == m_nSimulationId)
                refreshSubjectList();
        }
    };
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // If the zone has already left the document its subjects can go at once.
    if (simulation && !simulation->getItem(zoneId, -1)) {
        drop();
        return;
    }
    // The zone's selectables may go before the zone itself: look again once
    // control is back in the event loop.
    QTimer::singleShot(0, this, drop);
}
