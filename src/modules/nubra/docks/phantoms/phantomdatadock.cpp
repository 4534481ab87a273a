// CPhantomDataDock: the pages every phantom dock shares and its kill and
// revive tables.
#include "modules/nubra/docks/phantoms/phantomdatadock.h"

#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"

#include "core/preferences.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QToolBox>

#include <cmath>

namespace {

// The property under which a field keeps the text the dock last wrote.
const char* const kFilledText = "orvelFilledText";
// The property under which a spin box keeps the value the dock last showed.
const char* const kShownValue = "orvelShownValue";

// The categories a phantom lists: formations, bodies, zones.
const QVector<qint64> kSubjectMasks{512, 256, 128};

// Ties the name of an initial flow value to the line edit that shows it, so updateData can fill
// the seven fields in one loop.
struct SParameterField
{
    const char* name;
    // A pointer to a member rather than to a widget: it exists before any form does and is
    // resolved against one dock's form with m_pForm->*field.edit.
    CLineEdit* Ui_CPhantomDataDock::*edit;
};

// The names are keys passed to getInitialValue. The editingFinished slots further down pass the
// same strings to setInitialValue, so a key changed in one place only would make a field show one
// value and write another.
const SParameterField kParameterFields[] = {
    {"Vx", &Ui_CPhantomDataDock::m_pUE},
    {"Vy", &Ui_CPhantomDataDock::m_pVE},
    {"Vz", &Ui_CPhantomDataDock::m_pWE},
    {"Pressure", &Ui_CPhantomDataDock::m_pPE},
    {"Temperature", &Ui_CPhantomDataDock::m_pTE},
    {"GasFraction", &Ui_CPhantomDataDock::m_pGasFractionE},
    {"VaporFraction", &Ui_CPhantomDataDock::m_pVaporFractionE},
};

} // namespace

bool CPhantomDataDock::readNumber(const QString& text, double& value)
{
    return CTextValidator::readNumber(text, value);
}

// Only the title is set here. The form waits for the shape's own code, because the geometry hooks
// are pure virtual and cannot be called while this base is being constructed.
CPhantomDataDock::CPhantomDataDock(QWidget* parent)
    : CNubraItemDock(parent)
{
    setWindowTitle(tr("Phantom: NONAME"));
}

// Defined here because the header only forward-declares the form type, while this file sees its
// full definition.
CPhantomDataDock::~CPhantomDataDock() = default;

void CPhantomDataDock::buildPhantomForm()
{
    m_pForm.reset(new Ui_CPhantomDataDock);
    m_pForm->setupUi(this);
}

// Second half of the construction, after buildPhantomForm and after the shape has added its
// geometry widgets. finishUi connects slots by object name and sets the tab order, so widgets
// created later would miss both.
void CPhantomDataDock::finishForm(const QList<QWidget*>& geometryTabOrder)
{
    m_pForm->finishUi(this, geometryTabOrder);
    FontScaling().updateFont(this, false);
    m_pForm->m_pToolBox->setCurrentIndex(0);
    // The table hands this id back as nId in its signals and in the drag and drop calls, and that
    // is how the shared handlers tell kill from revive.
    m_pForm->m_pKillTable->m_nId = PHANTOM_ACTION_KILL;
    m_pForm->m_pReviveTable->m_nId = PHANTOM_ACTION_REVIVE;
    for (CTableWidget* t : {m_pForm->m_pKillTable, m_pForm->m_pReviveTable}) {
        connect(t, &CTableWidget::SignalDeleteItem, this, &CPhantomDataDock::SlotDeleteItem);
        connect(t, &CTableWidget::SignalMouseRelease, this, &CPhantomDataDock::SlotMouseRelease);
        t->m_pHandler = this;
        t->m_pSupplier = this;
    }
    // The guard keeps the edit slots, already connected by finishUi, from treating the initial
    // filling as user input.
    m_bGuard = true;
    initializeData();
    m_bGuard = false;
}

QString CPhantomDataDock::titleKind() const
{
    return tr("Phantom");
}

// Format 'g' drops trailing zeros and turns to exponents for large values: (0.5, 2, 1234567) gives
// "0.5 2 1.23457e+06". The text can therefore be less exact than the stored point.
QString CPhantomDataDock::pointText(const DVector3D& point)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(point.x, 'g', 6), QString::number(point.y, 'g', 6), QString::number(point.z, 'g', 6));
}

// Compares text, not numbers: a field filled with "0.5" and retyped as "0.50" counts as edited. A
// field the dock has not filled yet compares against an empty string.
bool CPhantomDataDock::isEdited(const QLineEdit* edit)
{
    return edit->text() != edit->property(kFilledText).toString();
}

void CPhantomDataDock::setFieldText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setProperty(kFilledText, text);
}

void CPhantomDataDock::setBoxValue(QDoubleSpinBox* box, double value)
{
    box->setValue(value);
    keepBoxValue(box);
}

// Keeps what the box returns, not what was passed in, since a spin box rounds to its decimals.
// With two decimals, 0.12345 is shown and remembered as 0.12, so an untouched box does not look
// edited.
void CPhantomDataDock::keepBoxValue(QDoubleSpinBox* box)
{
    box->setProperty(kShownValue, box->value());
}

bool CPhantomDataDock::isEdited(const QDoubleSpinBox* box)
{
    return box->value() != box->property(kShownValue).toDouble();
}

// textChanged also fires when the dock itself sets the text, so the colour follows filled and
// picked points as well as typing. Empty text is not marked.
void CPhantomDataDock::markPointText(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
        DVector3D point;
        // Starting from the application's palette each time brings the normal colour back as soon
        // as the text parses again.
        QPalette palette = QApplication::palette(edit);
        if (!text.isEmpty() && !readPoint(text, point)) {
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setBrush(group, QPalette::Text, QBrush(Qt::red));
        }
        edit->setPalette(palette);
    });
}

// Null both when there is no current item and when the current item is not a phantom, so one test
// covers both cases for the callers.
CPhantom* CPhantomDataDock::currentPhantom() const
{
    return dynamic_cast<CPhantom*>(currentItem());
}

// The common path for writes from this dock. Everything done inside one write callback belongs to
// one undo step, so callers loop inside the callback rather than call this once per item.
bool CPhantomDataDock::editPhantom(const std::function<void(CPhantom*)>& write)
{
    if (!currentPhantom())
        return false;
    // The static_cast relies on the check above, which has already found the current item to be a
    // phantom.
    return editCurrentItem([&](CItem* item) { write(static_cast<CPhantom*>(item)); });
}

// ---- Opening, filling, clearing --------------------------------------------------

void CPhantomDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getMask() != itemMask())
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(pSelectable->getSimulationId());
    CItem* item = simulation ? simulation->getItem(pSelectable->getItemId(), -1) : nullptr;
    if (!item || item->getItemKind() != phantomKind())
        return;
    if (showSelectable(pSelectable))
        m_pForm->m_pNameE->setFocus(Qt::OtherFocusReason);
}

// Refills the whole dock from the current phantom. Without one it empties and disables the panel
// and leaves the title as it was.
void CPhantomDataDock::updateData()
{
    CPhantom* phantom = currentPhantom();
    if (!phantom) {
        clearData();
        enablePanel(false);
        return;
    }
    enablePanel(true);
    // Filling fires change signals such as the combo box's currentIndexChanged. Without the guard
    // those slots would take the dock's own filling for edits by the user.
    m_bGuard = true;
    setFieldText(m_pForm->m_pNameE, phantom->getName(0));
    setFieldText(m_pForm->m_pPosNameE, phantom->getPositionName());
    m_pForm->m_pExternalCB->setCurrentIndex(phantom->getIsExternal() ? 1 : 0);
    fillGeometry(phantom);
    refreshKillItems();
    refreshReviveItems();
    m_pForm->m_pInitialParameterCB->setChecked(phantom->getIsShape());
    // Must follow enablePanel(true), which switches the initial-value fields on without looking at
    // the phantom. This call turns them off again when getIsShape() is false.
    showParameters(phantom->getIsShape());
    for (const SParameterField& field : kParameterFields) {
        const double value = phantom->getInitialValue(QString::fromLatin1(field.name));
        // An unset value becomes an empty field, which lets the "Not Set" placeholder show. Others
        // get 8 significant digits, so 101325.123 reads "101325.12"; the stored value keeps its
        // digits because an unedited field is not written back.
        setFieldText(m_pForm->*field.edit,
                     value == CPhantom::UnsetValue ? QString() : QString::number(value, 'g', 8));
    }
    m_bGuard = false;
    setWindowTitle(tr("Phantom: %1").arg(phantom->getFullName()));
    update();
}

void CPhantomDataDock::clearData()
{
    // The former guard state is restored rather than lowered, so a caller that had already raised
    // the guard stays protected after the call.
    const bool guard = m_bGuard;
    m_bGuard = true;
    setFieldText(m_pForm->m_pNameE, QString());
    setFieldText(m_pForm->m_pPosNameE, QString());
    clearGeometry();
    for (CLineEdit* edit : m_pForm->parameterEditors())
        setFieldText(edit, QString());
    // 0 is the kill table and 1 the revive table. The cell lists are emptied before the rows go,
    // because removing rows deletes the cells those lists point to.
    for (qint64 kind : {0, 1}) {
        cells(kind).clear();
        ids(kind).clear();
        table(kind)->setRowCount(0);
    }
    m_bGuard = guard;
    update();
}

void CPhantomDataDock::enablePanel(bool on)
{
    QList<QWidget*> widgets{m_pForm->m_pNameT,       m_pForm->m_pNameE,      m_pForm->m_pPosNameT,
                            m_pForm->m_pPosNameE,    m_pForm->m_pExternalT,  m_pForm->m_pExternalCB,
                            m_pForm->m_pKillTable,   m_pForm->m_pReviveTable, m_pForm->m_pInitialParameterCB};
    widgets << geometryWidgets();
    for (QWidget* widget : widgets)
        widget->setEnabled(on);
    // This ignores the phantom's own setting for its initial values, so a caller that enables the
    // panel has to apply that setting afterwards, as updateData does.
    showParameters(on);
}

void CPhantomDataDock::showParameters(bool on)
{
    for (QLabel* label : m_pForm->parameterLabels())
        label->setEnabled(on);
    for (CLineEdit* edit : m_pForm->parameterEditors())
        edit->setEnabled(on);
}

void CPhantomDataDock::hideDock()
{
    endPick();
    CNubraItemDock::hideDock();
}

void CPhantomDataDock::endPick()
{
    // Without a pending pick the dock leaves the window's click receiver alone, since it may not
    // be the one registered.
    if (m_nPickTarget == -1)
        return;
    m_nPickTarget = -1;
    withdrawMouseClickReceiver();
}

void CPhantomDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(pSelectable->getSimulationId());
    if (!simulation || simulation->getModuleType() != 0)
        return;
    const qint64 itemId = pSelectable->getItemId();
    // The deleted item's id is looked up in the lists of what the tables show, so deleting an
    // unlisted item rebuilds neither table.
    if (m_killIds.contains(itemId))
        refreshKillItems();
    else if (m_reviveIds.contains(itemId))
        refreshReviveItems();
    forgetSelectable(pSelectable);
}

void CPhantomDataDock::SlotRefreshRelativeLists()
{
    refreshKillItems();
    refreshReviveItems();
}

void CPhantomDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CPhantomDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- Names, cut outside, initial values ------------------------------------------

void CPhantomDataDock::writeName(int level, const QString& text)
{
    CPhantom* phantom = currentPhantom();
    if (!phantom || phantom->getName(level) == text)
        return;
    editPhantom([&](CPhantom* edited) { edited->setName(text, level); edited->updateSelectableInItemPanel(-1); });
    // The title uses the full name, so it is read again only after the write.
    setWindowTitle(tr("Phantom: %1").arg(phantom->getFullName()));
}

void CPhantomDataDock::on_m_pNameE_editingFinished()
{
    const QString text = m_pForm->m_pNameE->text();
    // An empty name is not written, so the phantom keeps its old one. The position slot below has
    // no such test, because a position may be cleared.
    if (m_bGuard || text.isEmpty())
        return;
    writeName(0, text);
}

void CPhantomDataDock::on_m_pPosNameE_editingFinished()
{
    if (m_bGuard)
        return;
    writeName(1, m_pForm->m_pPosNameE->text());
}

void CPhantomDataDock::on_m_pExternalCB_currentIndexChanged(int index)
{
    if (m_bGuard)
        return;
    CPhantom* phantom = currentPhantom();
    // Index 1 is "Yes". Choosing the state the phantom already has makes no undo step.
    if (!phantom || phantom->getIsExternal() == (index == 1))
        return;
    editPhantom([&](CPhantom* edited) { edited->setIsExternal(index == 1); });
}

void CPhantomDataDock::on_m_pInitialParameterCB_clicked(bool checked)
{
    showParameters(checked);
    if (m_bGuard)
        return;
    editPhantom([&](CPhantom* edited) { edited->setIsShape(checked); });
}

void CPhantomDataDock::changeParameter(QString name, QString text)
{
    if (m_bGuard)
        return;
    // Blank text keeps this marker and so unsets the value; "300" stores 300. Text that fails to
    // parse returns before anything is written.
    double value = CPhantom::UnsetValue;
    if (!text.trimmed().isEmpty() && !readNumber(text, value))
        return;
    editPhantom([&](CPhantom* edited) { edited->setInitialValue(name, value); });
}

void CPhantomDataDock::parameterEdited(const QString& name, QLineEdit* edit)
{
    // A field the user left as the dock filled it writes nothing.
    if (m_bGuard || !isEdited(edit))
        return;
    changeParameter(name, edit->text());
    // The present text becomes the new reference, so a second editingFinished for the same text,
    // for example Enter followed by loss of focus, does not write again.
    edit->setProperty(kFilledText, edit->text());
}

void CPhantomDataDock::on_m_pUE_editingFinished() { parameterEdited(QStringLiteral("Vx"), m_pForm->m_pUE); }
void CPhantomDataDock::on_m_pVE_editingFinished() { parameterEdited(QStringLiteral("Vy"), m_pForm->m_pVE); }
void CPhantomDataDock::on_m_pWE_editingFinished() { parameterEdited(QStringLiteral("Vz"), m_pForm->m_pWE); }
void CPhantomDataDock::on_m_pPE_editingFinished() { parameterEdited(QStringLiteral("Pressure"), m_pForm->m_pPE); }
void CPhantomDataDock::on_m_pTE_editingFinished() { parameterEdited(QStringLiteral("Temperature"), m_pForm->m_pTE); }
void CPhantomDataDock::on_m_pGasFractionE_editingFinished()
{
    parameterEdited(QStringLiteral("GasFraction"), m_pForm->m_pGasFractionE);
}
void CPhantomDataDock::on_m_pVaporFractionE_editingFinished()
{
    parameterEdited(QStringLiteral("VaporFraction"), m_pForm->m_pVaporFractionE);
}

// ---- Points ----------------------------------------------------------------------

DVector3D CPhantomDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    return CTextValidator::extractPoint(text, separator, ok, false);
}

// Blanks come first: "1 2 3" succeeds at once, while "1,2,3" is a single part that is no number
// and is then split at the commas. On failure point has still been overwritten, so callers must
// test the result before using it.
bool CPhantomDataDock::readPoint(const QString& text, DVector3D& point) const
{
    bool ok = false;
    point = extractPoint(text, QStringLiteral(" "), ok);
    if (!ok)
        point = extractPoint(text, QStringLiteral(","), ok);
    return ok;
}

// Typed and picked points both end here. The shape supplies get and set, so one routine serves any
// point it has, with field naming the one in question.
void CPhantomDataDock::changePoint(qint64 field, const DVector3D& point,
                                   const std::function<DVector3D(CPhantom*)>& get,
                                   const std::function<void(CPhantom*, const DVector3D&)>& set)
{
    if (m_bGuard)
        return;
    // Comes before the comparison, so that giving the field a point ends its pick even when the
    // point equals the stored one.
    if (m_nPickTarget == field)
        endPick();
    CPhantom* phantom = currentPhantom();
    if (!phantom)
        return;
    const DVector3D stored = get(phantom);
    // An exact comparison: any difference in a coordinate counts as a change, and an identical
    // point costs neither an undo step nor a redraw.
    if (stored.x == point.x && stored.y == point.y && stored.z == point.z)
        return;
    ISimulation* simulation = currentSimulation();
    editPhantom([&](CPhantom* edited) { set(edited, point); });
    simulation->refreshViews();
}

// First shows the point in the fields, then applies it. The click is refused when no pick is
// pending or the shape knows no point for the target.
void CPhantomDataDock::handleMouseClick(DVector3D point, IVector3D /*index*/)
{
    m_bGuard = true;
    const bool shown = m_nPickTarget != -1 && showPickedPoint(m_nPickTarget, point);
    // The guard has to be down again before applyPoint, since changePoint returns at once while it
    // is raised.
    m_bGuard = false;
    if (!shown) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    applyPoint(m_nPickTarget, point);
}

// ---- The kill and revive tables --------------------------------------------------

CTableWidget* CPhantomDataDock::table(qint64 kind) const
{
    return kind == PHANTOM_ACTION_KILL ? m_pForm->m_pKillTable : m_pForm->m_pReviveTable;
}

QVector<QTableWidgetItem*>& CPhantomDataDock::cells(qint64 kind)
{
    return kind == PHANTOM_ACTION_KILL ? m_killCells : m_reviveCells;
}

const QVector<QTableWidgetItem*>& CPhantomDataDock::cells(qint64 kind) const
{
    return kind == PHANTOM_ACTION_KILL ? m_killCells : m_reviveCells;
}

QVector<qint64>& CPhantomDataDock::ids(qint64 kind)
{
    return kind == PHANTOM_ACTION_KILL ? m_killIds : m_reviveIds;
}

const QVector<qint64>& CPhantomDataDock::ids(qint64 kind) const
{
    return kind == PHANTOM_ACTION_KILL ? m_killIds : m_reviveIds;
}

void CPhantomDataDock::refreshKillItems()
{
    refreshTable(PHANTOM_ACTION_KILL);
}

void CPhantomDataDock::refreshReviveItems()
{
    refreshTable(PHANTOM_ACTION_REVIVE);
}

// Rebuilds one table from the phantom. cells and ids are parallel: entry i of one belongs to entry
// i of the other. Lookups go by cell pointer and not by row, because sorting moves rows but leaves
// both lists in subject order.
void CPhantomDataDock::refreshTable(qint64 kind)
{
    ISimulation* simulation = currentSimulation();
    CPhantom* phantom = currentPhantom();
    CTableWidget* t = table(kind);
    // Emptied before the table deletes its old cells, so that no stale pointers remain in the
    // list.
    cells(kind).clear();
    ids(kind).clear();
    if (!phantom) {
        t->setRowCount(0);
        return;
    }
    const QVector<qint64> subjects = phantom->getSubjectIdList(PhantomAction_e(kind));
    // With sorting on, setItem could move a row as soon as it is filled, and the next row index
    // would then hit the wrong place.
    t->setSortingEnabled(false);
    t->clearContents();
    t->setRowCount(subjects.size());
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    for (qint64 id : subjects) {
        CItem* item = simulation->getItem(id, -1);
        if (!item)
            continue;
        auto* cell = new QTableWidgetItem(item->getFullName());
        FontScaling().updateFont(cell, false);
        cell->setData(Qt::DecorationRole, module ? module->getCategoryIcon(item->getItemMask()) : QIcon());
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        // The number of cells so far is the next free row, so a skipped subject leaves no gap.
        // With four subjects and one missing item, rows 0 to 2 are filled.
        t->setItem(cells(kind).size(), 0, cell);
        cells(kind).append(cell);
        ids(kind).append(id);
    }
    t->setSortingEnabled(true);
    // Drops the rows reserved for subjects without an item. Sorting has put blank rows behind the
    // filled ones, so only blanks are cut off.
    t->setRowCount(cells(kind).size());
}

void CPhantomDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pSelectedItems, qint64 nId)
{
    if (!currentPhantom())
        return;
    const qint64 kind = nId == PHANTOM_ACTION_KILL ? PHANTOM_ACTION_KILL : PHANTOM_ACTION_REVIVE;
    table(kind)->clearSelection();
    // Cells are turned into ids before the edit, because refreshTable replaces the cells while ids
    // stay valid. A cell that is not in the list is skipped.
    QVector<qint64> removed;
    for (QTableWidgetItem* cell : pSelectedItems) {
        const int i = cells(kind).indexOf(cell);
        if (i >= 0)
            removed.append(ids(kind).at(i));
    }
    editPhantom([&](CPhantom* edited) {
        for (qint64 id : removed) {
            edited->clearSubjectAction(id, PHANTOM_ACTION_REVIVE);
            edited->clearSubjectAction(id, PHANTOM_ACTION_KILL);
        }
    });
    refreshTable(kind);
}

void CPhantomDataDock::SlotMouseRelease(Qt::MouseButton eButton, qint64 nId)
{
    if (eButton != Qt::RightButton || (nId != PHANTOM_ACTION_KILL && nId != PHANTOM_ACTION_REVIVE))
        return;
    QAction* select = nId == PHANTOM_ACTION_KILL ? m_pForm->actionSelect_Kill_Items : m_pForm->actionSelect_Revive_Items;
    QAction* modify =
        nId == PHANTOM_ACTION_KILL ? m_pForm->actionModify_Killed_Items : m_pForm->actionModify_Revive_Items;
    // Selecting in the view needs selected cells; modifying works on the whole list and stays
    // available.
    select->setEnabled(!table(nId)->selectedItems().isEmpty());
    QMenu menu(this);
    menu.addAction(select);
    menu.addAction(modify);
    menu.exec(QCursor::pos());
}

QVector<qint64> CPhantomDataDock::selectedIds(qint64 kind) const
{
    QVector<qint64> selected;
    for (QTableWidgetItem* cell : table(kind)->selectedItems()) {
        const int i = cells(kind).indexOf(cell);
        if (i >= 0)
            selected.append(ids(kind).at(i));
    }
    return selected;
}

void CPhantomDataDock::selectItems(qint64 kind)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), simulation->getId(), selectedIds(kind));
}

void CPhantomDataDock::on_actionSelect_Kill_Items_triggered() { selectItems(PHANTOM_ACTION_KILL); }
void CPhantomDataDock::on_actionSelect_Revive_Items_triggered() { selectItems(PHANTOM_ACTION_REVIVE); }
void CPhantomDataDock::on_actionModify_Killed_Items_triggered() { modifyItems(PHANTOM_ACTION_KILL); }
void CPhantomDataDock::on_actionModify_Revive_Items_triggered() { modifyItems(PHANTOM_ACTION_REVIVE); }

// Opens the check list with the phantom's present subjects checked and applies only the
// differences, in one undo step.
void CPhantomDataDock::modifyItems(qint64 kind)
{
    ISimulation* simulation = currentSimulation();
    CPhantom* phantom = currentPhantom();
    if (!phantom)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    const qint64 simulationId = simulation->getId();
    const QVector<qint64> listed = phantom->getSubjectIdList(PhantomAction_e(kind));
    const QString name = phantom->getFullName();
    // The items the dialog offers: those with a selectable of a listed category in the view.
    QVector<qint64> offered;
    for (qint64 mask : kSubjectMasks)
        for (ISelectable* selectable : SelectableManager()->getSelectableList(viewId, simulationId, mask, false))
            offered.append(selectable->getItemId());

    CCheckList dialog(nullptr);
    dialog.setWindowTitle(tr("Phantom: %1").arg(name));
    dialog.initializeList(true, simulationId, viewId, tr("Check Phantom %1 Items").arg(name), kSubjectMasks,
                          simulation->getSelectableIdFromItemIdList(listed, viewId), {});
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The phantom may have gone while the dialog was open.
    if (!currentPhantom())
        return;
    const QVector<qint64> checked = simulation->getItemIdFromSelectableIdList(dialog.m_checkedIdList, viewId);
    table(kind)->clearSelection();
    // A copy, because the tables are rebuilt after the edit. Suppose 3, 5 and 9 are shown, 3, 5
    // and 7 offered, and 5 and 7 checked.
    const QVector<qint64> shown = ids(kind);
    editPhantom([&](CPhantom* edited) {
        for (qint64 id : shown) {
            // In that case 3 is cleared, since it was offered and unchecked. 9 stays, because the
            // dialog could not show it and its absence from the checked list says nothing.
            if (offered.contains(id) && !checked.contains(id)) {
                edited->clearSubjectAction(id, PHANTOM_ACTION_REVIVE);
                edited->clearSubjectAction(id, PHANTOM_ACTION_KILL);
            }
        }
        for (qint64 id : checked) {
            // 7 is added here, while 5, already listed, is left untouched.
            if (!shown.contains(id))
                edited->setSubjectAction(id, PhantomAction_e(kind));
        }
    });
    // Both tables are rebuilt, since the edit clears both actions of an unchecked item.
    refreshKillItems();
    refreshReviveItems();
}

void CPhantomDataDock::handleMimeData(qint64 nId, const QMimeData* pMimeData)
{
    ISimulation* simulation = currentSimulation();
    if (!currentPhantom())
        return;
    CIdDragPayload payload;
    if (!CIdDragPayload::fromMimeData(pMimeData, payload))
        return;
    // The ids mean something only within their own simulation, so a payload from another one is
    // ignored, as is one with a source tag outside -1 to 1.
    if (payload.m_nSourceTag < -1 || payload.m_nSourceTag > 1 || payload.m_nSimulationId != simulation->getId())
        return;
    if (payload.m_itemIdList.isEmpty())
        return;
    const PhantomAction_e kind = nId == PHANTOM_ACTION_KILL ? PHANTOM_ACTION_KILL : PHANTOM_ACTION_REVIVE;
    editPhantom([&](CPhantom* edited) {
        for (qint64 id : qAsConst(payload.m_itemIdList)) {
            // The item's own kind decides, not what the payload claims.
            CItem* item = simulation->getItem(id, -1);
            if (item && kSubjectMasks.contains(item->getItemMask()))
                edited->setSubjectAction(id, kind);
        }
    });
    // The dragged items may come from the other table, so both are read anew from the phantom.
    refreshKillItems();
    refreshReviveItems();
}

// Builds the payload that handleMimeData accepts: the source tag is the table's kind, 0 or 1.
// Without a simulation an empty QMimeData is returned, not null.
QMimeData* CPhantomDataDock::supplyTableMimeData(qint64 nId, QList<QTableWidgetItem*> items) const
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return new QMimeData;
    const qint64 kind = nId == PHANTOM_ACTION_KILL ? PHANTOM_ACTION_KILL : PHANTOM_ACTION_REVIVE;
    CIdDragPayload payload;
    payload.m_nSourceTag = kind;
    payload.m_nViewId = WidgetManager()->getActiveViewId();
    payload.m_nSimulationId = simulation->getId();
    payload.m_nListCount = 2;
    for (QTableWidgetItem* cell : items) {
        const int i = cells(kind).indexOf(cell);
        CItem* item = i >= 0 ? simulation->getItem(ids(kind).at(i), -1) : nullptr;
        // The id and category lists grow together, so a cell whose item no longer exists is left
        // out of both.
        if (!item)
            continue;
        payload.m_itemIdList.append(item->getItemId());
        payload.m_categoryList.append(item->getItemMask());
    }
    return payload.toMimeData();
}
