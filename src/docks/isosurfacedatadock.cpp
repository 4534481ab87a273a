// CISOSurfaceDataDock: its form, the binding per view and simulation, the
// iso value's range and slider, variables, colormap, transparency and the
// subject items.
#include "docks/isosurfacedatadock.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"

#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "docks/internal/docksresources.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/computingscope.h"
#include "simulation/drawable.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "widgets/singleslider.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace
{
// Shows the iso surface that m_binding holds in a form and writes the user's edits back to it.
// updateData fills the form, or clears and disables it when no surface is bound; refreshRange and
// refreshItemList are parts of it that also run alone. m_bUpdating is up while code sets the
// widgets, so that their signals are not taken for edits. Slots look the surface up through
// boundISOSurface and do so again after a dialog or a long computation, which may have ended the
// binding. Double clicks and deletions of selectables with a mask other than kISODockMask are
// ignored.
constexpr qint64 kISODockMask = 3;

// Six significant digits: 0.1234567 becomes 0.123457 and 1234567 becomes 1.23457e+06. The text can
// therefore differ from the value held by the slider and the surface.
QString shown(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// The callback looks the surface up at each call instead of keeping a pointer, so it follows the
// binding and does nothing to a surface that is gone. It passes on opacity: a transparency of 30
// becomes 70.
CISOSurfaceDataDock::CISOSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent), m_transparency([this](int transparency) {
          if (CISOSurfaceSelectable* iso = boundISOSurface())
              iso->setAlphaValue(100 - transparency, false);
          m_binding.refreshView();
      })
{
    registerDocksResources();
    setObjectName(QStringLiteral("CISOSurfaceDataDock"));
    resize(301, 528);
    setWindowTitle(QStringLiteral("ISO Surface: Not Selected"));
    setupWidgets();
}

// The order matters: the fonts are updated once the child widgets exist, and initializeData
// connects and clears widgets that createForm has made.
void CISOSurfaceDataDock::createWidgets()
{
    createForm();
    FontScaling().updateFont(this, false);
    initializeData();
}

CISOSurfaceDataDock::~CISOSurfaceDataDock() = default;

// Builds the widgets and layouts from top to bottom. The object names are part of the wiring: the
// on_..._clicked and on_..._editingFinished slots are found through them, so renaming a widget
// means renaming its slot as well.
void CISOSurfaceDataDock::createForm()
{
    // A placeholder only; clearData, run by initializeData, sets the real title.
    setWindowTitle(QStringLiteral("DockWidget"));
    auto* contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout"));

    // Row 0: the iso variable, the colour variable and the colormap.
    auto* variables = new QGridLayout();
    variables->setObjectName(QStringLiteral("gridLayout_variables"));
    // The helpers take the member pointer by reference and fill it. The texts go through
    // fromLatin1, so they must stay within Latin-1.
    const auto label = [contents](QLabel*& target, const char* name, const char* text) {
        target = new QLabel(QString::fromLatin1(text), contents);
        target->setObjectName(QString::fromLatin1(name));
    };
    const auto nameEdit = [contents](QLineEdit*& target, const char* name) {
        target = new QLineEdit(contents);
        target->setObjectName(QString::fromLatin1(name));
        // The name is for display; the variable is changed with the button beside it.
        target->setReadOnly(true);
    };
    const auto changeButton = [contents](QPushButton*& target, const char* name) {
        target = new QPushButton(contents);
        target->setObjectName(QString::fromLatin1(name));
        target->setFlat(true);
        target->setMaximumSize(22, 22);
        target->setIcon(QIcon(QStringLiteral(":/Icons/change.png")));
    };
    label(m_pVariableT, "m_pVariableT", "ISO Variable");
    nameEdit(m_pVariableE, "m_pVariableE");
    changeButton(m_pVariableB, "m_pVariableB");
    label(m_pColorVariableT, "m_pColorVariableT", "Color Variable");
    nameEdit(m_pColorVariableE, "m_pColorVariableE");
    changeButton(m_pColorVariableB, "m_pColorVariableB");
    m_pColormapB = new QPushButton(contents);
    m_pColormapB->setObjectName(QStringLiteral("m_pColormapB"));
    m_pColormapB->setFlat(true);
    m_pColormapB->setFixedSize(22, 22);
    m_pColormapB->setToolTip(QStringLiteral("Colormap"));
    variables->addWidget(m_pVariableT, 0, 0);
    variables->addWidget(m_pVariableE, 0, 1);
    variables->addWidget(m_pVariableB, 0, 2);
    variables->addWidget(m_pColorVariableT, 1, 0);
    variables->addWidget(m_pColorVariableE, 1, 1);
    variables->addWidget(m_pColorVariableB, 1, 2);
    variables->addWidget(m_pColormapB, 1, 3);
    grid->addLayout(variables, 0, 0);

    // Rows 1 and 2: the value slider and its three edits.
    m_pValueSlider = new CSingleSlider(contents);
    m_pValueSlider->setObjectName(QStringLiteral("m_pValueSlider"));
    m_pValueSlider->setOrientation(Qt::Horizontal);
    m_pValueSlider->setMinimumHeight(24);
    grid->addWidget(m_pValueSlider, 1, 0);
    auto* values = new QGridLayout();
    values->setObjectName(QStringLiteral("gridLayout_values"));
    const auto valueEdit = [contents](CLineEdit*& target, const char* name, bool readOnly) {
        target = new CLineEdit(contents, Validator_Double);
        target->setObjectName(QString::fromLatin1(name));
        target->setReadOnly(readOnly);
        target->setAlignment(Qt::AlignCenter);
    };
    label(m_pValueMinT, "m_pValueMinT", "Minimum");
    label(m_pValueCurT, "m_pValueCurT", "Current");
    label(m_pValueMaxT, "m_pValueMaxT", "Maximum");
    for (QLabel* title : {m_pValueMinT, m_pValueCurT, m_pValueMaxT})
        title->setAlignment(Qt::AlignCenter);
    // Only the current value is open to typing; the two ends show the range.
    valueEdit(m_pValueMinE, "m_pValueMinE", true);
    valueEdit(m_pValueCurE, "m_pValueCurE", false);
    valueEdit(m_pValueMaxE, "m_pValueMaxE", true);
    values->addWidget(m_pValueMinT, 0, 0);
    values->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    values->addWidget(m_pValueCurT, 0, 2);
    values->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 3);
    values->addWidget(m_pValueMaxT, 0, 4);
    values->addWidget(m_pValueMinE, 1, 0);
    values->addWidget(m_pValueCurE, 1, 2);
    values->addWidget(m_pValueMaxE, 1, 4);
    grid->addLayout(values, 2, 0);

    // Row 3: the transparency.
    auto* transparency = new QHBoxLayout();
    transparency->setObjectName(QStringLiteral("horizontalLayout_transparency"));
    label(m_pTransparencyT, "m_pTransparencyT", "Transparency");
    m_pTransparencySlider = new QSlider(Qt::Horizontal, contents);
    m_pTransparencySlider->setObjectName(QStringLiteral("m_pTransparencySlider"));
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySlider->setValue(0);
    m_pTransparencySpinBox = new QSpinBox(contents);
    m_pTransparencySpinBox->setObjectName(QStringLiteral("m_pTransparencySpinBox"));
    m_pTransparencySpinBox->setRange(0, 100);
    m_pTransparencySpinBox->setValue(0);
    m_pTransparencySpinBox->setSuffix(QStringLiteral("%"));
    transparency->addWidget(m_pTransparencyT);
    transparency->addWidget(m_pTransparencySlider);
    transparency->addWidget(m_pTransparencySpinBox);
    grid->addLayout(transparency, 3, 0);

    // Row 4: the subjects and the close button under them.
    auto* subjects = new QGridLayout();
    subjects->setObjectName(QStringLiteral("gridLayout_items"));
    m_pItemList = new CTableWidget(contents);
    m_pItemList->setObjectName(QStringLiteral("m_pItemList"));
    m_pItemList->setColumnCount(1);
    m_pItemList->setHorizontalHeaderLabels({QStringLiteral("Items")});
    // Items can be dropped onto the table, but its rows cannot be dragged out.
    m_pItemList->setDragDropMode(QAbstractItemView::DropOnly);
    m_pItemList->setAcceptDrops(true);
    m_pItemList->horizontalHeader()->setStretchLastSection(true);
    subjects->addWidget(m_pItemList, 0, 0, 1, 3);
    subjects->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pCloseB = new QPushButton(QStringLiteral("Close"), contents);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    subjects->addWidget(m_pCloseB, 1, 1);
    subjects->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addLayout(subjects, 4, 0);

    // A child of the dock with a name of its own, so that connectSlotsByName finds it for
    // on_actionModify_Items_triggered.
    actionModify_Items = new QAction(QStringLiteral("Modify Items"), this);
    actionModify_Items->setObjectName(QStringLiteral("actionModify_Items"));
    setWidget(contents);
    // Must come last: it connects only children that exist and have their names by now.
    QMetaObject::connectSlotsByName(this);
}

// Puts the form into its empty state and makes the connections by hand that do not follow the
// naming scheme. The connections are unique, so running this again does not make a slot fire
// twice.
void CISOSurfaceDataDock::initializeData()
{
    // Widgets built late keep the view and case the dock follows meanwhile.
    if (!isBuildingPendingWidgets())
        m_binding.clear();
    m_pValueSlider->m_bFixedRange = false;
    m_pValueSlider->setIsFlip(false);
    connect(m_pValueSlider, &CSingleSlider::Changed, this, &CISOSurfaceDataDock::SlotValueChanged,
            Qt::UniqueConnection);
    connect(m_pTransparencySlider, &QSlider::valueChanged, this, &CISOSurfaceDataDock::SlotTransparencyChanged,
            Qt::UniqueConnection);
    connect(m_pTransparencySlider, &QSlider::sliderReleased, this, &CISOSurfaceDataDock::SlotTransparencySliderReleased,
            Qt::UniqueConnection);
    // The box never applies a value itself. Typing 40 moves the slider to 40, whose valueChanged
    // reaches SlotTransparencyChanged, and that applies it because the slider is not held down.
    connect(m_pTransparencySpinBox, qOverload<int>(&QSpinBox::valueChanged), m_pTransparencySlider, &QSlider::setValue,
            Qt::UniqueConnection);
    connect(m_pItemList, &CTableWidget::SignalDeleteItem, this, &CISOSurfaceDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pItemList, &CTableWidget::SignalMouseRelease, this, &CISOSurfaceDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    m_pItemList->m_pHandler = this;
    m_transparency.reset();
    m_bUpdating = true;
    clearData();
    m_bUpdating = false;
}

// Null both when nothing is bound and when the bound selectable is of another type, so callers
// must test the result.
CISOSurfaceSelectable* CISOSurfaceDataDock::boundISOSurface() const
{
    return dynamic_cast<CISOSurfaceSelectable*>(m_binding.selectable());
}

// ---- Binding -------------------------------------------------------------------

void CISOSurfaceDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getBaseDataDockMask() != kISODockMask)
        return;
    // The widgets must exist before updateData writes into them.
    buildWidgets();
    emit SignalCloseExcept(this);
    // The form is filled only when bind returns true; the dock is shown in either case.
    if (m_binding.bind(pSelectable->getViewId(), pSelectable->getSimulationId(), pSelectable->getId()))
        updateData();
    show();
}

// Follows the view and simulation given. An id of -1, or one the manager does not find, makes the
// dock unusable and hides it, which also drops the bound surface.
void CISOSurfaceDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_binding.bindPair(viewId, simulationId);
    updateData();
    setIsUsable(simulationId != -1 && SimulationManager()->getSimulation(simulationId));
    if (!getIsUsable())
        hideDock();
}

// Drops the bound surface as well as hiding, so a closed dock no longer edits it. The Close button
// and setViewSimulationId both come through here.
void CISOSurfaceDataDock::hideDock()
{
    m_binding.forgetBound();
    hide();
}

void CISOSurfaceDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getBaseDataDockMask() != kISODockMask)
        return;
    // The form is refilled only when forgetDeleted reports true; with nothing bound any more,
    // updateData then clears and disables it.
    if (m_binding.forgetDeleted(pSelectable->getViewId(), pSelectable->getSimulationId(), pSelectable->getId()))
        updateData();
}

// Refills the form whichever selectable changed, as the argument is not looked at.
void CISOSurfaceDataDock::SlotSelectableChanged(ISelectable*)
{
    updateData();
}

void CISOSurfaceDataDock::SlotRefreshRelativeLists()
{
    refreshItemList();
}

void CISOSurfaceDataDock::SlotMouseRelease(Qt::MouseButton, qint64) {}

void CISOSurfaceDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CISOSurfaceDataDock::on_actionModify_Items_triggered() {}

// ---- Editors -------------------------------------------------------------------

void CISOSurfaceDataDock::refreshTitle()
{
    setWindowTitle(boundISOSurface() ? QStringLiteral("Modify ISO Surface") : QStringLiteral("ISO Surface: Not Selected"));
}

// Empties the form without touching any surface. The id and cell lists and the title are reset
// first because they do not depend on the widgets, which may not be built yet.
void CISOSurfaceDataDock::clearData()
{
    m_tableItemList.clear();
    m_itemIdList.clear();
    setWindowTitle(QStringLiteral("ISO Surface: Not Selected"));
    // Widgets still to be built are clear already.
    if (hasPendingWidgets())
        return;
    // The former state is put back at the end instead of false, because a caller may have raised
    // the flag itself, as initializeData does, and still need it.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pVariableE->clear();
    m_pColorVariableE->clear();
    m_pValueSlider->setRange(QPointF(0.0, 0.0));
    m_pValueMinE->setText(QStringLiteral("0"));
    m_pValueCurE->clear();
    m_pValueMaxE->setText(QStringLiteral("0"));
    m_pItemList->setRowCount(0);
    m_tableItemList.clear();
    m_itemIdList.clear();
    setWindowTitle(QStringLiteral("ISO Surface: Not Selected"));
    m_bUpdating = updating;
    update();
}

// Reads everything anew from the bound surface, so it can be called after any change. It is not
// purely a display step: through refreshRange it may also correct the surface's iso value.
void CISOSurfaceDataDock::updateData()
{
    CISOSurfaceSelectable* iso = boundISOSurface();
    refreshTitle();
    if (!iso) {
        clearData();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pVariableE->setText(CSelectableBinding::variableName(iso->getISOVariable()));
    m_pColorVariableE->setText(CSelectableBinding::variableName(iso->getScalarVariable()));
    // The first drawable stands for the whole surface: its colormap goes on the button and its
    // alpha on the slider. Without drawables the icon stays and the surface counts as opaque, a
    // transparency of 0.
    const QVector<IDrawable*> drawables = iso->getDrawableList(false);
    if (!drawables.isEmpty())
        setColormapButtonIcon(m_pColormapB, drawables.first()->getColormap());
    CTransparencyEditor::show(m_pTransparencySlider, m_pTransparencySpinBox,
                              drawables.isEmpty() ? 1.0 : drawables.first()->getAlphaValue());
    refreshRange();
    refreshItemList();
    m_bUpdating = updating;
    update();
}

// Fits the slider, the edits and the surface's iso value to the range of the iso variable. Without
// a variable the range is 0 to 1.
void CISOSurfaceDataDock::refreshRange()
{
    CISOSurfaceSelectable* iso = boundISOSurface();
    if (!iso)
        return;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const double current = iso->getISOValue();
    const qint64 variableId = iso->getISOVariable();
    double low = 0.0, high = 1.0;
    if (IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId)) {
        const QPointF range = variable->getRange(m_binding.viewId(), m_binding.simulationId(), -1);
        low = range.x();
        high = range.y();
    }
    // Limits the value to the range: with 2 to 10, a current 15 becomes 10 and a current 1 becomes
    // 2.
    double value = std::max(std::min(high, current), low);
    // An iso value of 0 is the unset one only where 0 cannot be a level of
    // the variable: a chosen 0 inside the range stays.
    if (current == 0.0 && (low > 0.0 || high < 0.0))
        value = (low + high) * 0.5;
    // Written back even if the value is unchanged, so that the surface and the form agree.
    iso->setISOValue(value);
    m_pValueSlider->setRange(QPointF(low, high));
    m_pValueSlider->setHandleValue(0, value);
    m_pValueMinE->setText(shown(low));
    m_pValueMaxE->setText(shown(high));
    m_pValueCurE->setText(shown(value));
    m_bUpdating = updating;
}

// Rebuilds the table along with m_tableItemList and m_itemIdList. These two run in parallel, one
// entry per row filled, and let SlotDeleteItem get from a cell to its item id.
void CISOSurfaceDataDock::refreshItemList()
{
    ISimulation* simulation = m_binding.simulation();
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    if (!module)
        return;
    CISOSurfaceSelectable* iso = boundISOSurface();
    // The stored cell pointers go first, as the table deletes its old cells when rows are removed
    // or replaced.
    m_tableItemList.clear();
    m_itemIdList.clear();
    if (!iso) {
        if (!hasPendingWidgets())
            m_pItemList->setRowCount(0);
        return;
    }
    const QVector<qint64> ids = iso->getItemIdList();
    m_pItemList->setRowCount(ids.size());
    // With sorting on, setItem could move a new row at once, and the next row index would then hit
    // the wrong place.
    m_pItemList->setSortingEnabled(false);
    int row = 0;
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        // Ids without an item are skipped and take no row: of five ids with two unknown, rows 0 to
        // 2 are filled and the count is cut to 3 below.
        if (!item)
            continue;
        auto* cell = new QTableWidgetItem(item->getFullName());
        FontScaling().updateFont(cell, false);
        cell->setIcon(module->getCategoryIcon(item->getItemMask()));
        m_pItemList->setItem(row++, 0, cell);
        m_tableItemList.append(cell);
        m_itemIdList.append(id);
    }
    // Sorting may now reorder the rows, so a row number is no index into the two lists; cells have
    // to be looked up by pointer. Rows without a cell sort to the end, where the next line cuts
    // them off.
    m_pItemList->setSortingEnabled(true);
    m_pItemList->setRowCount(row);
}

// ---- Iso value -------------------------------------------------------------------

void CISOSurfaceDataDock::SlotValueChanged(double dValue)
{
    // Ignores changes made by code, such as refreshRange setting the handle, which would otherwise
    // be written back as an edit.
    if (m_bUpdating)
        return;
    m_pValueCurE->setText(shown(dValue));
    if (CISOSurfaceSelectable* iso = boundISOSurface())
        iso->setISOValue(dValue);
    m_binding.refreshView();
}

void CISOSurfaceDataDock::on_m_pValueCurE_editingFinished()
{
    double value = 0.0;
    // Text that is not a number is ignored and leaves the surface as it was.
    if (m_bUpdating || !CTextValidator::readNumber(m_pValueCurE->text(), value))
        return;
    CISOSurfaceSelectable* iso = boundISOSurface();
    if (!iso)
        return;
    // The selectable manager's notice refreshes the dock at once, which
    // keeps the iso value inside the variable's range.
    iso->setISOValue(value);
    // Keeps SlotValueChanged from answering the handle's move. Lowering the flag to false
    // afterwards is right here, because the method returns at the top if it was already up.
    m_bUpdating = true;
    m_pValueSlider->setHandleValue(0, value);
    // In the slider, handle -1 is the low end, 0 the current value and 1 the high end. The ends
    // are read back after the move, so the edits show what the slider now holds.
    m_pValueMinE->setText(shown(m_pValueSlider->getHandleValue(-1)));
    m_pValueMaxE->setText(shown(m_pValueSlider->getHandleValue(1)));
    m_bUpdating = false;
    m_binding.refreshView();
}

// Moves the low end of the slider's range and takes the current value along if it would fall
// below. The low end cannot pass the high one: with 2 to 10, a text of 12 gives 10.
void CISOSurfaceDataDock::on_m_pValueMinE_editingFinished()
{
    double value = 0.0;
    if (m_bUpdating || !CTextValidator::readNumber(m_pValueMinE->text(), value))
        return;
    const double high = m_pValueSlider->getHandleValue(1);
    const double low = std::min(value, high);
    // Leaving the edit without a change ends here, so nothing is set or redrawn.
    if (low == m_pValueSlider->getHandleValue(-1))
        return;
    m_bUpdating = true;
    m_pValueSlider->setRange(QPointF(low, high));
    if (low > m_pValueSlider->getHandleValue(0)) {
        m_pValueSlider->setHandleValue(0, low);
        m_pValueCurE->setText(m_pValueMinE->text());
        // Must be lowered before the call, which returns at once while the flag is up. The call
        // then carries the new current value to the surface and redraws the view.
        m_bUpdating = false;
        on_m_pValueCurE_editingFinished();
        return;
    }
    m_bUpdating = false;
}

// The mirror of the low end: with 2 to 10, a text of 1 gives 2, and a current value above the new
// high end is pulled down to it and applied.
void CISOSurfaceDataDock::on_m_pValueMaxE_editingFinished()
{
    double value = 0.0;
    if (m_bUpdating || !CTextValidator::readNumber(m_pValueMaxE->text(), value))
        return;
    const double low = m_pValueSlider->getHandleValue(-1);
    const double high = std::max(value, low);
    if (high == m_pValueSlider->getHandleValue(1))
        return;
    m_bUpdating = true;
    m_pValueSlider->setRange(QPointF(low, high));
    if (m_pValueSlider->getHandleValue(0) > high) {
        m_pValueSlider->setHandleValue(0, high);
        m_pValueCurE->setText(m_pValueMaxE->text());
        m_bUpdating = false;
        on_m_pValueCurE_editingFinished();
        return;
    }
    m_bUpdating = false;
}

// ---- Variables and colormap ---------------------------------------------------------

void CISOSurfaceDataDock::on_m_pVariableB_clicked()
{
    if (!boundISOSurface())
        return;
    const qint64 id = m_binding.pickScalarVariable();
    CISOSurfaceSelectable* iso = boundISOSurface();   // the dialog ran the event loop
    // An id of -2 ends here with nothing changed; -1 goes on and leaves the surface without an iso
    // variable.
    if (id == -2 || !iso)
        return;
    // Both are kept because refreshRange overwrites the iso value. With 0.4 on the former variable
    // and a new range of 200 to 400 the value becomes 200, so restoring the variable alone would
    // not bring 0.4 back.
    const qint64 former = iso->getISOVariable();
    const double formerValue = iso->getISOValue();
    bool stopped = false;
    {
        // The variable's values for its range and the surface at the
        // value chosen from it, computed while the window paints.
        const CComputingScope computing(m_binding.simulationId(), CComputingScope::label(id));
        // The steps build on each other: the variable gives the range, the range gives the iso
        // value, and only then are the point clouds worth computing. After a stop that last step
        // is left out.
        iso->setISOVariable(id);
        refreshRange();
        if (!CComputationTask::CScope::stopped())
            if (CISOSurfaceSelectable* bound = boundISOSurface())
                bound->refreshPointClouds();
        // Taken while the computing scope is still open, as it ends with this block.
        stopped = CComputationTask::CScope::stopped();
    }
    if (stopped) {
        // Cancelled in the busy window: the surface stays as it was (its
        // variable, value and range, the range kept from before), rather
        // than cut later, value by value, from the paint.
        if (CISOSurfaceSelectable* bound = boundISOSurface()) {
            // The variable goes back before the value, and refreshRange comes last so that it
            // works on the former pair.
            bound->setISOVariable(former);
            bound->setISOValue(formerValue);
            refreshRange();
        }
        return;
    }
    // The surface may have gone during the computation, so the binding is checked once more before
    // the form is touched.
    if (!boundISOSurface())
        return;
    m_pVariableE->setText(CSelectableBinding::variableName(id));
    m_binding.refreshView();
}

void CISOSurfaceDataDock::on_m_pColorVariableB_clicked()
{
    if (!boundISOSurface())
        return;
    const qint64 id = m_binding.pickScalarVariable();
    CISOSurfaceSelectable* iso = boundISOSurface();
    // As with the iso variable, -2 changes nothing, while -1 is taken as no colour variable.
    if (id == -2 || !iso)
        return;
    // The colormap is fitted to the new variable's values on the surface:
    // left at a range set for another variable (or at its first 0 to 1) the
    // surface would show one flat colour. Without values there (no variable,
    // an empty surface, one value everywhere) the range stays as it was.
    QPointF fit(0.0, 0.0);
    {
        const CComputingScope computing(m_binding.simulationId(), CComputingScope::label(id));
        // Read before the change, so that a cancelled computation can put it back.
        const qint64 former = iso->getScalarVariable();
        iso->setScalarVariable(id, false);
        // The surface is looked up again after the change; if it is gone, fit stays at 0 to 0 and
        // is not used.
        if ((iso = boundISOSurface()))
            fit = iso->getColormapRange(true);
        if (CComputationTask::CScope::stopped()) {
            // Cancelled in the busy window: the colours stay as they were.
            if ((iso = boundISOSurface()))
                iso->setScalarVariable(former, false);
            return;
        }
    }
    iso = boundISOSurface();
    if (!iso)
        return;
    // Only a true interval is taken: 3 to 8 is set, while 4 to 4 or the initial 0 to 0 is not.
    if (id != -1 && fit.x() < fit.y())
        iso->setColormapRange(fit, false);
    m_pColorVariableE->setText(CSelectableBinding::variableName(id));
    // Refills the form so that the colormap button shows the map with its new range.
    updateData();
    m_binding.refreshView();
}

void CISOSurfaceDataDock::on_m_pColormapB_clicked()
{
    CISOSurfaceSelectable* iso = boundISOSurface();
    if (!iso)
        return;
    // Makes this surface the only selected one in its view before the dialog opens.
    SelectableManager()->selectOnly(m_binding.viewId(), m_binding.simulationId(), static_cast<ISelectable*>(iso));
    CColormapDialog dialog(this);
    const QVector<IDrawable*> drawables = iso->getDrawableList(false);
    // The dialog starts from the colormap of the first drawable, the same one the button shows.
    if (!drawables.isEmpty())
        dialog.setColormap(drawables.first()->getColormap());
    dialog.setViewSimulationId(m_binding.viewId(), m_binding.simulationId(), true);
    dialog.exec();
    // The dialog ran its own event loop, so iso is not used after it; updateData looks the surface
    // up anew.
    updateData();
    m_binding.refreshView();
}

// ---- Transparency ----------------------------------------------------------------------

void CISOSurfaceDataDock::SlotTransparencyChanged(int nValue)
{
    // Passing m_bUpdating lets the box follow while the form is being filled, without the value
    // being applied to the surface.
    m_transparency.changed(m_pTransparencySlider, m_pTransparencySpinBox, nValue, m_bUpdating);
}

void CISOSurfaceDataDock::SlotTransparencySliderReleased()
{
    m_transparency.released(m_bUpdating);
}

// ---- Subjects ---------------------------------------------------------------------------

void CISOSurfaceDataDock::handleMimeData(qint64, const QMimeData* pMimeData)
{
    CISOSurfaceSelectable* iso = boundISOSurface();
    CIdDragPayload payload;
    // A drop does nothing when no surface is bound or its data cannot be read.
    if (!iso || !m_binding.readDrop(pMimeData, payload))
        return;
    for (qint64 id : qAsConst(payload.m_selectableIdList)) {
        // The payload carries selectable ids, but the surface keeps item ids, so each one is
        // looked up and translated. Selectables that are gone or cannot join an iso surface are
        // passed over, and the rest of the drop still counts.
        ISelectable* selectable = SelectableManager()->getSelectable(payload.m_nViewId, payload.m_nSimulationId, id);
        if (selectable && selectable->getCanAddToISOSurface())
            iso->addItemId(selectable->getItemId());
    }
    refreshRange();
    refreshItemList();
    m_binding.refreshView();
}

void CISOSurfaceDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pItemList, qint64)
{
    m_pItemList->clearSelection();
    CISOSurfaceSelectable* iso = boundISOSurface();
    if (!iso)
        return;
    // The rows are read before anything is removed: every removal refreshes
    // the dock, which builds the table anew.
    QVector<qint64> removed;
    for (QTableWidgetItem* cell : qAsConst(pItemList)) {
        // Cells that are not in the list give -1 and are skipped, and an id already collected is
        // not added twice.
        const int position = m_tableItemList.indexOf(cell);
        if (position >= 0 && !removed.contains(m_itemIdList.at(position)))
            removed.append(m_itemIdList.at(position));
    }
    // Fetched once before the removals, so that startAction and endAction are called on the same
    // simulation and bracket all of them as one action. Without a simulation the items are still
    // removed.
    ISimulation* simulation = SimulationManager()->getSimulation(iso->getSimulationId());
    if (simulation)
        simulation->startAction();
    for (qint64 id : qAsConst(removed))
        iso->removeItemId(id);
    if (simulation)
        simulation->endAction(false);
    // Run once more after the last removal, so the range and the table match the final item list
    // before the view is redrawn.
    refreshRange();
    refreshItemList();
    m_binding.refreshView();
}
