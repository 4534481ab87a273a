// CFormationDataDock: filling the formation form and writing its edits back.
#include "modules/nubra/docks/formationdatadock.h"

#include "core/preferences.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/formationdatadockform.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Stands for "no value". The number is an ordinary double, so an area typed as 999999 is stored
// and later shown as if the field were empty.
constexpr double kUnset = 999999.0;
// Stands for "the edited formations disagree". It is the most negative finite double, about
// -1.8e308, so it does not collide with a usable value, and exact comparison works because the
// constant is handed back as it was passed in.
constexpr double kDiffer = std::numeric_limits<double>::lowest();
const QString kRefArea = QStringLiteral("1D.RefArea");

// The masks a drop accepts: zone, body, phantom, formation, vertex.
const QVector<qint64> kDropMasks{128, 256, 32, 512, 4096};
// The masks the check list offers: zone, body, phantom.
const QVector<qint64> kOfferedMasks{128, 256, 32};

// A whole text as a finite number, blanks around it allowed.
QString numberText(double value, int digits)
{
    // The 'g' format counts significant digits, not decimals: with 6 digits 0.123456789 becomes
    // 0.123457 and 1234567 becomes 1.23457e+06. The text can therefore be less exact than the
    // stored value, which is why leaving an untouched field must not write it back.
    return QString::number(value, 'g', digits);
}

QString referenceText(const DVector3D& value)
{
    // Testing x alone is enough for the two markers, because updateData passes points that carry
    // the marker in all three components.
    if (value.x == kUnset)
        return QString();
    if (value.x == kDiffer)
        return QStringLiteral("-Multiple-");
    return QStringLiteral("%1, %2, %3").arg(numberText(value.x, 6), numberText(value.y, 6), numberText(value.z, 6));
}

QString spanText(double value)
{
    return value == kUnset ? QString() : numberText(value, 6);
}

} // namespace

CFormationDataDock::CFormationDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    // Works on the dock alone. The form's fields are created separately in createWidgets, so
    // nothing in this constructor may assume that they were filled before setupWidgets.
    Ui_CFormationDataDock::setupDock(this);
    // The title of the emptied panel.
    refreshTitle();
    // A closed case's formations go with it: a new case may take its id.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
    setupWidgets();
}

void CFormationDataDock::createWidgets()
{
    // The form must exist before the connections below and before initializeData, which reads and
    // sets its widgets.
    ui.reset(new Ui_CFormationDataDock);
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    // Connected to textChanged, not textEdited, so text set by the code is checked as well as text
    // typed by the user.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(ui->m_pRefLengthE), static_cast<QLineEdit*>(ui->m_pRefPointE)})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { markPointField(edit); });
    initializeData();
}

CFormationDataDock::~CFormationDataDock() = default;

void CFormationDataDock::initializeData()
{
    // Start on the first page of the tool box.
    ui->m_pToolBox->setCurrentIndex(0);
    // Widgets built late keep what the dock was told meanwhile.
    if (!isBuildingPendingWidgets()) {
        // These members belong together: the two lists are parallel, with m_formationIdLists[i]
        // holding the formations kept for m_simulationIds[i], and the current id and edited ids
        // are a copy of one such pair. Clearing only some of them would leave the indexes out of
        // step.
        m_simulationIds.clear();
        m_formationIdLists.clear();
        m_nSimulationId = -1;
        m_editedIds.clear();
    }
    CTableWidget* table = ui->m_pItemsInsideTable;
    // UniqueConnection keeps repeated calls harmless: this method is public, and a second plain
    // connection would run the delete slot twice for one key press.
    connect(table, &CTableWidget::SignalDeleteItem, this, &CFormationDataDock::SlotDeleteItem, Qt::UniqueConnection);
    connect(table, &CTableWidget::SignalMouseRelease, this, &CFormationDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    // The table reports to this dock under the number 0. SlotMouseRelease, SlotDeleteItem and
    // handleMimeData act only on nId 0, so changing the number here means changing it there too.
    table->m_pHandler = this;
    table->m_nId = 0;
    clearData();
    m_bGuard = false;
}

ISimulation* CFormationDataDock::currentSimulation() const
{
    // The pointer is looked up by id on each use and not stored, so a simulation that has gone
    // shows up as null instead of as a dangling pointer.
    return SimulationManager()->getSimulation(m_nSimulationId);
}

CFormation* CFormationDataDock::singleFormation() const
{
    ISimulation* simulation = currentSimulation();
    // A non-null result also proves that currentSimulation() is non-null and that exactly one id
    // is edited. Callers rely on this and check only the formation.
    if (!simulation || m_editedIds.size() != 1)
        return nullptr;
    return dynamic_cast<CFormation*>(simulation->getItem(m_editedIds.first(), -1));
}

bool CFormationDataDock::isEditableCase() const
{
    // The cast gives null both for a missing simulation and for one of another type, so both count
    // as not editable.
    auto* simulation = dynamic_cast<CNubraSimulation*>(currentSimulation());
    return simulation && simulation->getOpenMode() == 0;
}

void CFormationDataDock::editFormations(const std::function<void(CFormation*)>& write)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    // Each startAction needs its endAction, so nothing between them may return early. Callers do
    // their checks before they come here, which also avoids an action with nothing in it.
    simulation->startAction();
    // The loop runs over a copy, so a write that leads to a change of m_editedIds cannot upset the
    // iteration. Ids whose item is gone or is not a formation are passed over.
    for (qint64 id : QVector<qint64>(m_editedIds))
        if (auto* formation = dynamic_cast<CFormation*>(simulation->getItem(id, -1)))
            write(formation);
    simulation->endAction(false);
}

void CFormationDataDock::showText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text so that its beginning
    // is hidden.
    edit->setCursorPosition(0);
    // Remembered after every fill, so that isUnchanged can tell a field the user merely passed
    // through from one that was edited.
    m_shownText.insert(edit, text);
}

bool CFormationDataDock::isUnchanged(const QLineEdit* edit) const
{
    // The contains test matters for a field that was never filled: value() would return an empty
    // string for it, and an empty field would wrongly count as unchanged.
    return m_shownText.contains(edit) && m_shownText.value(edit) == edit->text();
}

// ---- Selection, filling and clearing -------------------------------------------

void CFormationDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getMask() != 512)
        return;
    SlotSelectableDoubleClicked(QVector<ISelectable*>{pSelectable});
}

void CFormationDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsUsable() || selectables.isEmpty() || !selectables.first())
        return;
    const qint64 simulationId = selectables.first()->getSimulationId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation || simulation->getModuleType() != 0)
        return;
    QVector<qint64> ids;
    // All or nothing: one null entry or one selectable with a mask other than 512 rejects the
    // whole selection, before any member has changed.
    for (ISelectable* selectable : qAsConst(selectables)) {
        if (!selectable || selectable->getMask() != 512)
            return;
        ids.append(selectable->getItemId());
    }
    emit SignalCloseExcept(this);
    // Each simulation has at most one entry. A new double-click replaces the kept list of ids, it
    // does not add to it.
    const int kept = m_simulationIds.indexOf(simulationId);
    if (kept >= 0) {
        m_formationIdLists[kept] = ids;
    } else {
        m_simulationIds.append(simulationId);
        m_formationIdLists.append(ids);
    }
    // The same selection again skips the refill and only brings the dock forward. The comparison
    // includes the order, so {3, 5} after {5, 3} does refill.
    if (simulationId != m_nSimulationId || ids != m_editedIds) {
        m_nSimulationId = simulationId;
        m_editedIds = ids;
        updateData();
    }
    show();
    ui->m_pNameE->setFocus(Qt::OtherFocusReason);
}

void CFormationDataDock::updateData()
{
    ISimulation* simulation = currentSimulation();
    CFormation* formation = singleFormation();
    // Several ids are a normal case although formation is null then. Only a single id without a
    // formation behind it means that there is nothing to show.
    if (!simulation || m_editedIds.isEmpty() || (m_editedIds.size() == 1 && !formation)) {
        clearData();
        enablePanel(false);
        // enablePanel leaves the stage controls out, because their state also depends on the
        // number of stages, so they are switched off here separately.
        for (QWidget* widget : {static_cast<QWidget*>(ui->m_pStagesT), static_cast<QWidget*>(ui->m_pStageAddB),
                                static_cast<QWidget*>(ui->m_pStagesE), static_cast<QWidget*>(ui->m_pStageData),
                                static_cast<QWidget*>(ui->m_pStageRemoveB)})
            widget->setEnabled(false);
        return;
    }
    // From here to the release below, slots set off by filling the widgets return at once. Without
    // this, filling the panel could write into the formations. It has to come after the branch
    // above, since clearData opens the guard again.
    m_bGuard = true;
    enablePanel(true);
    ui->m_pNameE->setText(formation ? formation->getName(0) : QString());
    ui->m_pPositionE->setText(formation ? formation->getPositionName() : QString());
    // Name and position belong to one formation, so they are disabled again for a multiple
    // selection after enablePanel switched everything on.
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pNameT), static_cast<QWidget*>(ui->m_pNameE),
                            static_cast<QWidget*>(ui->m_pPositionT), static_cast<QWidget*>(ui->m_pPositionE)})
        widget->setEnabled(formation != nullptr);
    refreshTitle();

    // The last two arguments are the answers for "not set" and "not the same in all formations".
    // The area is shown with 10 digits, the points below with 6.
    const double area = simulation->getItemParameterDouble(m_editedIds, kRefArea, kUnset, kDiffer);
    showText(ui->m_pRefAreaE, area == kUnset    ? QString()
                              : area == kDiffer ? QStringLiteral("-Multiple-")
                                                : numberText(area, 10));
    const DVector3D unset(kUnset, kUnset, kUnset);
    const DVector3D differ(kDiffer, kDiffer, kDiffer);
    showText(ui->m_pRefLengthE, referenceText(simulation->getItemParameterDVector3D(
                                    m_editedIds, QStringLiteral("1D.RefLength"), unset, differ)));
    showText(ui->m_pRefPointE, referenceText(simulation->getItemParameterDVector3D(
                                   m_editedIds, QStringLiteral("1D.RefPoint"), unset, differ)));
    refreshItemsInside();

    ui->m_pStagesT->setEnabled(formation != nullptr);
    ui->m_pStageAddB->setEnabled(formation != nullptr);
    // A multiple selection counts as zero stages, which disables the stage controls and empties
    // both span fields.
    const qint64 count = formation ? formation->getStageCount() : 0;
    // The last stage is the one shown after a refill: with 3 stages the spin box gets the range 1
    // to 3 and the value 3.
    setStageRange(count, int(count));
    // Must be released before the next call, which returns without filling the span fields while
    // the guard is set.
    m_bGuard = false;
    // Called by hand because the change of value inside setStageRange happened under the guard,
    // and the spin box sends no signal at all when its value stays the same.
    on_m_pStagesE_valueChanged(ui->m_pStagesE->value());
    update();
}

void CFormationDataDock::setStageRange(qint64 count, int value)
{
    ui->m_pStagesE->setEnabled(count > 0);
    ui->m_pStageData->setEnabled(count > 0);
    ui->m_pStageRemoveB->setEnabled(count > 0);
    // The old state is put back at the end, so this works both from updateData, where the guard is
    // already set, and from the add and remove slots, where it is not.
    const bool guard = m_bGuard;
    m_bGuard = true;
    // Narrowing the range can change the value by itself and send valueChanged: going from 1 to 5
    // down to 1 to 4 moves 5 to 4. Stages are numbered from 1 here, and 0 occurs only when there
    // are none.
    ui->m_pStagesE->setRange(count > 0 ? 1 : 0, int(count));
    ui->m_pStagesE->setValue(value);
    if (count == 0) {
        showText(ui->m_pSpanStartE, QString());
        showText(ui->m_pSpanEndE, QString());
    }
    m_bGuard = guard;
}

void CFormationDataDock::refreshTitle()
{
    // Uses only the ids and the simulation, not the form, so the title can be set while the fields
    // are still to be built or filled.
    if (m_editedIds.size() > 1) {
        setWindowTitle(tr("Formation: Multiple Selection"));
        return;
    }
    ISimulation* simulation = currentSimulation();
    CItem* item = simulation && !m_editedIds.isEmpty() ? simulation->getItem(m_editedIds.first(), -1) : nullptr;
    setWindowTitle(item ? tr("Formation: %1").arg(item->getFullName()) : tr("Formation: Not Selected"));
}

void CFormationDataDock::clearData()
{
    // The guard is open when this method ends, whatever it was before. A caller that needs it
    // closed must set it after this call.
    m_bGuard = true;
    ui->m_pNameE->clear();
    ui->m_pPositionE->clear();
    for (QLineEdit* edit : {static_cast<QLineEdit*>(ui->m_pRefAreaE), static_cast<QLineEdit*>(ui->m_pRefLengthE),
                            static_cast<QLineEdit*>(ui->m_pRefPointE)})
        showText(edit, QString());
    ui->m_pItemsInsideTable->setRowCount(0);
    // The cells were deleted with their rows just above, so the pointers kept to them have to go
    // as well.
    m_listedIds.clear();
    m_listedCells.clear();
    setWindowTitle(tr("Formation: Not Selected"));
    m_bGuard = false;
    update();
}

void CFormationDataDock::enablePanel(bool enable)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->m_pNameT), static_cast<QWidget*>(ui->m_pNameE),
          static_cast<QWidget*>(ui->m_pPositionT), static_cast<QWidget*>(ui->m_pPositionE),
          static_cast<QWidget*>(ui->m_pRefAreaT), static_cast<QWidget*>(ui->m_pRefAreaE),
          static_cast<QWidget*>(ui->m_pRefLengthT), static_cast<QWidget*>(ui->m_pRefLengthE),
          static_cast<QWidget*>(ui->m_pRefLengthB), static_cast<QWidget*>(ui->m_pRefPointT),
          static_cast<QWidget*>(ui->m_pRefPointE), static_cast<QWidget*>(ui->m_pRefPointB),
          static_cast<QWidget*>(ui->m_pItemsInsideTable)})
        widget->setEnabled(enable);
}

// ---- Items inside --------------------------------------------------------------

void CFormationDataDock::refreshItemsInside()
{
    // The table owns its cells, and m_listedCells only points to them. Both lists are emptied
    // before the rows are dropped, and entry i of one belongs to entry i of the other.
    m_listedIds.clear();
    m_listedCells.clear();
    ISimulation* simulation = currentSimulation();
    CFormation* formation = singleFormation();
    // The list stays empty without a formation, so the loop below, which uses simulation
    // unchecked, runs only when there is one.
    const QVector<qint64> ids = formation ? formation->getChildIdList(-1, false) : QVector<qint64>();
    CTableWidget* table = ui->m_pItemsInsideTable;
    // With sorting on, setItem may move a row as soon as it is filled, and the next row number
    // would then hit the wrong line.
    table->setSortingEnabled(false);
    table->setRowCount(0);
    table->setRowCount(ids.size());
    table->setEnabled(formation != nullptr);
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    int row = 0;
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        if (!item)
            continue;
        // The table takes ownership of the cell in setItem.
        auto* cell = new QTableWidgetItem(item->getFullName());
        FontScaling().updateFont(cell, false);
        cell->setIcon(module ? module->getCategoryIcon(item->getItemMask()) : QIcon());
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        table->setItem(row++, 0, cell);
        m_listedIds.append(id);
        m_listedCells.append(cell);
    }
    // Rows were reserved for every id, but ids without an item were skipped. With 5 ids and one of
    // them missing, row is 4 and the empty fifth line is cut off.
    table->setRowCount(row);
    table->setSortingEnabled(true);
}

qint64 CFormationDataDock::listedItemId(QTableWidgetItem* cell) const
{
    // Looked up by cell and not by row, because sorting changes the rows while the pointers stay
    // the same.
    const int at = m_listedCells.indexOf(cell);
    return at >= 0 ? m_listedIds.at(at) : -1;
}

void CFormationDataDock::SlotMouseRelease(Qt::MouseButton eButton, qint64 nId)
{
    if (eButton != Qt::RightButton || nId != 0 || m_editedIds.size() != 1 || !isEditableCase())
        return;
    QMenu menu(this);
    // Selecting needs at least one marked row, while modifying also makes sense for an empty
    // table.
    ui->actionSelect_Items->setEnabled(!ui->m_pItemsInsideTable->selectedItems().isEmpty());
    menu.addAction(ui->actionSelect_Items);
    menu.addAction(ui->actionModify_Items_Inside);
    menu.exec(QCursor::pos());
}

void CFormationDataDock::on_actionSelect_Items_triggered()
{
    if (!currentSimulation())
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : ui->m_pItemsInsideTable->selectedItems()) {
        const qint64 id = listedItemId(cell);
        if (id != -1)
            ids.append(id);
    }
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), m_nSimulationId, ids);
}

void CFormationDataDock::on_actionModify_Items_Inside_triggered()
{
    ISimulation* simulation = currentSimulation();
    CFormation* formation = singleFormation();
    if (!formation)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    QVector<qint64> checked;
    for (qint64 type : {0, 1, 3})
        checked += simulation->getSelectableIdFromItemIdList(formation->getChildIdList(type, false), viewId);
    CCheckList dialog(nullptr);
    dialog.setWindowTitle(tr("Formation: %1").arg(formation->getFullName()));
    dialog.initializeList(true, m_nSimulationId, viewId, tr("Check Formation Items Inside"), kOfferedMasks, checked,
                          QVector<qint64>());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have run a long time: look everything up again.
    simulation = currentSimulation();
    formation = singleFormation();
    if (!formation)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
    // Only items the dialog listed can have been unchecked; formations and
    // vertices inside were never offered and stay.
    auto offered = [&](qint64 id) {
        // An item counts as offered when at least one of its selectables in this view has a mask
        // the check list shows.
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, id, -1))
            if (kOfferedMasks.contains(selectable->getMask()))
                return true;
        return false;
    };
    ui->m_pItemsInsideTable->clearSelection();
    // A fixed picture of the table before the change, against which both loops compare. With 1, 2,
    // 3 listed and 2, 3, 4 chosen, 1 is removed if it was offered, 4 is added, and 2 and 3 are not
    // touched.
    const QVector<qint64> listed = m_listedIds;
    simulation->startAction();
    for (qint64 id : listed)
        if (!chosen.contains(id) && offered(id))
            formation->removeChild(id);
    for (qint64 id : chosen)
        if (!listed.contains(id))
            formation->addChild(id, false);
    refreshItemsInside();
    simulation->endAction(false);
}

void CFormationDataDock::handleMimeData(qint64 nId, const QMimeData* pMimeData)
{
    ISimulation* simulation = currentSimulation();
    CFormation* formation = singleFormation();
    if (!formation)
        return;
    CIdDragPayload payload;
    // Only drags from the item panel and from the simulation shown here are taken; ids from
    // another simulation could name different items in this one.
    if (!CIdDragPayload::fromMimeData(pMimeData, payload) || payload.m_nSourceTag != CIdDragPayload::kTagItemPanel
        || payload.m_nSimulationId != m_nSimulationId || payload.m_itemIdList.isEmpty())
        return;
    simulation->startAction();
    if (nId == 0) {
        bool added = false;
        for (qint64 id : qAsConst(payload.m_itemIdList)) {
            // The item's own mask decides, not the one the payload claims.
            CItem* item = simulation->getItem(id, -1);
            if (!item || !kDropMasks.contains(item->getItemMask()) || m_listedIds.contains(id))
                continue;
            formation->addChild(id, false);
            // Whether something was added is read from the child list and not assumed from the
            // call, so the table is rebuilt only if the formation really holds the item.
            added = added || formation->getChildIdList(-1, false).contains(id);
        }
        if (added)
            refreshItemsInside();
    }
    simulation->endAction(false);
}

void CFormationDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pSelectedItems, qint64 nId)
{
    ISimulation* simulation = currentSimulation();
    CFormation* formation = singleFormation();
    if (!formation || !isEditableCase())
        return;
    simulation->startAction();
    if (nId == 0) {
        // The ids are collected first, since the cells passed in are deleted when updateData
        // rebuilds the table, and listedItemId needs the lists as they are now.
        QVector<qint64> ids;
        for (QTableWidgetItem* cell : qAsConst(pSelectedItems)) {
            const qint64 id = listedItemId(cell);
            if (id != -1)
                ids.append(id);
        }
        ui->m_pItemsInsideTable->clearSelection();
        for (qint64 id : qAsConst(ids))
            formation->removeChild(id);
    }
    updateData();
    simulation->endAction(false);
}

// ---- Name and position ---------------------------------------------------------

void CFormationDataDock::on_m_pNameE_editingFinished()
{
    const QString text = ui->m_pNameE->text();
    // An emptied field writes nothing, so a formation cannot lose its name this way. The position
    // field below does accept empty text.
    if (m_bGuard || text.isEmpty())
        return;
    CFormation* formation = singleFormation();
    // editingFinished also comes when the field merely loses focus, and an equal name must not
    // produce an undo step.
    if (!formation || formation->getName(0) == text)
        return;
    editFormations([&](CFormation* edited) { edited->setName(text, 0); });
    formation->updateSelectableInItemPanel(-1);
    WidgetManager()->refreshDockTitle();
    setWindowTitle(tr("Formation: %1").arg(formation->getFullName()));
}

void CFormationDataDock::on_m_pPositionE_editingFinished()
{
    if (m_bGuard || !currentSimulation())
        return;
    const QString text = ui->m_pPositionE->text();
    editFormations([&](CFormation* formation) {
        // Returns from the lambda only, so a formation that already has this text is left alone
        // while the others are still written.
        if (formation->getPositionName() == text)
            return;
        formation->setPositionName(text);
        formation->updateSelectableInItemPanel(-1);
    });
    WidgetManager()->refreshDockTitle();
    refreshTitle();
}

void CFormationDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- Reference values and picking ----------------------------------------------

void CFormationDataDock::on_m_pRefAreaE_editingFinished()
{
    if (m_bGuard || isUnchanged(ui->m_pRefAreaE))
        return;
    const QString text = ui->m_pRefAreaE->text();
    // Stays at the unset marker when the text is empty, so clearing the field takes the reference
    // area away. Text that is not a number leaves both the formations and the remembered text as
    // they were.
    double value = kUnset;
    if (!text.isEmpty() && !CTextValidator::readNumber(text, value))
        return;
    editFormations([&](CFormation* formation) { formation->setParameter(kRefArea, value, kUnset); });
    m_shownText.insert(ui->m_pRefAreaE, text);
}

DVector3D CFormationDataDock::extractPoint(const QString& text, const QString& separator, bool& ok) const
{
    return CTextValidator::extractPoint(text, separator, ok, true);
}

bool CFormationDataDock::readPoint(const QLineEdit* edit, DVector3D& point) const
{
    bool ok = false;
    // Blanks are tried first, which suits the "1 2 3" form a picked point is shown in. For "1, 2,
    // 3", the form used when filling, this fails because "1," is not a number, and the commas
    // decide.
    point = extractPoint(edit->text(), QStringLiteral(" "), ok);
    if (!ok)
        point = extractPoint(edit->text(), QStringLiteral(","), ok);
    return ok;
}

void CFormationDataDock::markPointField(QLineEdit* edit)
{
    DVector3D point;
    if (readPoint(edit, point))
        return;
    QPalette red = edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setBrush(group, QPalette::Text, QBrush(Qt::red));
    edit->setPalette(red);
}

void CFormationDataDock::writePoint(QLineEdit* edit, const DVector3D& point)
{
    // The field itself tells which of the two values is meant, so a field passed here must be one
    // of these two.
    const bool lengths = edit == ui->m_pRefLengthE;
    editFormations([&](CFormation* formation) {
        if (lengths)
            formation->setRefLength(point);
        else
            formation->setRefPoint(point);
    });
    // The text now stands for what was stored, so leaving the field later does not write it a
    // second time.
    m_shownText.insert(edit, edit->text());
}

void CFormationDataDock::on_m_pRefLengthE_editingFinished()
{
    DVector3D point;
    // Empty text is readable too and writes the unset point, while "1 2" writes 1, 2, 0.
    // Unreadable text writes nothing. The unchanged test also spares the stored values from being
    // replaced by their 6-digit text.
    if (!isUnchanged(ui->m_pRefLengthE) && readPoint(ui->m_pRefLengthE, point))
        writePoint(ui->m_pRefLengthE, point);
}

void CFormationDataDock::on_m_pRefPointE_editingFinished()
{
    DVector3D point;
    if (!isUnchanged(ui->m_pRefPointE) && readPoint(ui->m_pRefPointE, point))
        writePoint(ui->m_pRefPointE, point);
}

void CFormationDataDock::on_m_pRefLengthB_clicked()
{
    // 0 sends the next picked point to the lengths, 1 to the reference point. It is set before the
    // signal, so the target is right when the click arrives.
    m_nPickTarget = 0;
    emit SignalMouseClickReceiver(this);
}

void CFormationDataDock::on_m_pRefPointB_clicked()
{
    m_nPickTarget = 1;
    emit SignalMouseClickReceiver(this);
}

void CFormationDataDock::handleMouseClick(DVector3D point, IVector3D /*index*/)
{
    // Gives up the click receiver first, so that one press of a pick button takes one point, even
    // if there is nothing to write it to.
    emit SignalMouseClickReceiver(nullptr);
    if (!currentSimulation() || m_editedIds.isEmpty())
        return;
    QLineEdit* edit = m_nPickTarget == 0 ? static_cast<QLineEdit*>(ui->m_pRefLengthE)
                                         : static_cast<QLineEdit*>(ui->m_pRefPointE);
    m_bGuard = true;
    edit->setText(QStringLiteral("%1 %2 %3")
                      .arg(numberText(point.x, 6), numberText(point.y, 6), numberText(point.z, 6)));
    edit->setCursorPosition(0);
    m_bGuard = false;
    // The field shows 6 digits; the formations take the point itself.
    writePoint(edit, point);
}

// ---- Stages --------------------------------------------------------------------

void CFormationDataDock::on_m_pStagesE_valueChanged(int value)
{
    if (m_bGuard)
        return;
    CFormation* formation = singleFormation();
    // The spin box counts from 1 and getStageId from 0, hence the minus one. The id, not the
    // number, is what the span calls need.
    const qint64 stageId = formation ? formation->getStageId(value - 1) : -1;
    if (stageId == -1)
        return;
    m_bGuard = true;
    showText(ui->m_pSpanStartE, spanText(formation->getStageSpanMin(stageId)));
    showText(ui->m_pSpanEndE, spanText(formation->getStageSpanMax(stageId)));
    m_bGuard = false;
}

void CFormationDataDock::on_m_pStageAddB_clicked()
{
    CFormation* formation = singleFormation();
    if (!formation)
        return;
    editFormations([](CFormation* edited) { edited->createStage(); });
    const qint64 count = formation->getStageCount();
    // The added stage raises the count, and the highest number is selected: from 2 stages to 3,
    // the box shows 3. The guard is closed meanwhile, so the span fields are filled by the call
    // below.
    setStageRange(count, int(count));
    on_m_pStagesE_valueChanged(int(count));
}

void CFormationDataDock::on_m_pStageRemoveB_clicked()
{
    const int shown = ui->m_pStagesE->value();
    CFormation* formation = singleFormation();
    if (shown == 0 || !formation)
        return;
    // Taken before the deletion, while the number shown still matches this stage.
    const qint64 stageId = formation->getStageId(shown - 1);
    editFormations([&](CFormation* edited) { edited->deleteStage(stageId); });
    const qint64 count = formation->getStageCount();
    // Keeps the number where possible: removing stage 1 of 3 stays at 1, removing stage 3 of 3
    // goes to 2. Zero stages are handled apart, because qBound needs its lower limit not to exceed
    // the upper one.
    const int value = count == 0 ? 0 : qBound(1, shown, int(count));
    setStageRange(count, value);
    on_m_pStagesE_valueChanged(value);
}

void CFormationDataDock::writeSpan(bool start)
{
    CLineEdit* edit = start ? ui->m_pSpanStartE : ui->m_pSpanEndE;
    // The unchanged test keeps the rounded text of a span limit from replacing the exact stored
    // value when the user only tabs through.
    if (m_bGuard || !edit->isValid() || isUnchanged(edit))
        return;
    CFormation* formation = singleFormation();
    const qint64 stageId = formation ? formation->getStageId(ui->m_pStagesE->value() - 1) : -1;
    if (stageId == -1)
        return;
    const double value = edit->getDoubleValue();
    editFormations([&](CFormation* edited) {
        if (start)
            edited->setStageSpanMin(stageId, value);
        else
            edited->setStageSpanMax(stageId, value);
    });
    m_shownText.insert(edit, edit->text());
}

void CFormationDataDock::on_m_pSpanStartE_editingFinished()
{
    writeSpan(true);
}

void CFormationDataDock::on_m_pSpanEndE_editingFinished()
{
    writeSpan(false);
}

// ---- Switching, deletion, refresh and hiding -----------------------------------

void CFormationDataDock::setSimulationId(qint64 simulationId)
{
    const int kept = m_simulationIds.indexOf(simulationId);
    // A simulation without kept formations gives -1 and an empty list, so the panel shows nothing
    // rather than the formations of the previous simulation.
    m_nSimulationId = kept >= 0 ? simulationId : -1;
    m_editedIds = kept >= 0 ? m_formationIdLists.at(kept) : QVector<qint64>();
    // When reading the panel is put off, only the title is brought up to date now, and
    // readPutOffPanel calls updateData later with the ids set above.
    if (putOffPanelRead())
        refreshTitle();
    else
        updateData();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    setIsUsable(simulation && simulation->getModuleType() == 0);
    // Hiding also drops the entry of the simulation just set, if it had one; the lists of the
    // other simulations remain.
    if (!getIsUsable())
        hideDock();
}

void CFormationDataDock::setViewSimulationId(qint64 /*viewId*/, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CFormationDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    const qint64 simulationId = pSelectable->getSimulationId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation || simulation->getModuleType() != 0)
        return;
    // Independent of the rest: the deleted item may be inside the edited formation without being
    // an edited formation itself.
    if (simulationId == m_nSimulationId && m_listedIds.contains(pSelectable->getItemId()))
        refreshItemsInside();
    const int kept = m_simulationIds.indexOf(simulationId);
    if (pSelectable->getMask() != 512 || kept < 0)
        return;
    QVector<qint64>& list = m_formationIdLists[kept];
    if (!list.contains(pSelectable->getItemId()))
        return;
    list.removeAll(pSelectable->getItemId());
    // A copy, because list refers into m_formationIdLists and is no longer valid once its entry is
    // removed below.
    const QVector<qint64> remaining = list;
    if (remaining.isEmpty()) {
        // Entries with no ids left are dropped, so a simulation found in m_simulationIds has at
        // least one formation. Both lists are cut at the same index.
        m_simulationIds.remove(kept);
        m_formationIdLists.remove(kept);
    }
    if (simulationId != m_nSimulationId)
        return;
    m_editedIds = remaining;
    if (remaining.isEmpty())
        m_nSimulationId = -1;
    updateData();
}

void CFormationDataDock::forgetSimulation(qint64 simulationId)
{
    const int kept = m_simulationIds.indexOf(simulationId);
    if (kept >= 0) {
        m_simulationIds.remove(kept);
        m_formationIdLists.remove(kept);
    }
    // For a simulation in the background, forgetting its entry is all there is to do, and the
    // panel shown stays as it is.
    if (simulationId != m_nSimulationId)
        return;
    m_nSimulationId = -1;
    m_editedIds.clear();
    updateData();
}

void CFormationDataDock::SlotRefreshAll()
{
    // A hidden dock is not refilled.
    if (isVisible())
        updateData();
}

void CFormationDataDock::hideDock()
{
    const int kept = m_simulationIds.indexOf(m_nSimulationId);
    if (kept >= 0) {
        m_simulationIds.remove(kept);
        m_formationIdLists.remove(kept);
    }
    // With the current id at -1, the next double-click differs from what is stored here even for
    // the same formations, so the panel is filled afresh.
    m_nSimulationId = -1;
    m_editedIds.clear();
    hide();
}
