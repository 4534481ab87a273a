// CExtremeDataDock: its form, the binding per view and simulation, the two
// locations, the marker style, the subjects and "Add Point".
#include "docks/extremedatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/tablewidget.h"
#include "docks/internal/docksresources.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/computingscope.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace
{
// Shows and edits one extreme point selectable: where its minimum and maximum lie, the subjects it
// examines and its marker style. m_binding holds which view, simulation and selectable the dock
// follows, and boundExtremePoint turns that into the object. Notifications and bindings lead to
// updateData, which fills the widgets with m_bUpdating set so that the editors' slots do not write
// back; a user's edit goes the other way, into the selectable and then to refreshView. The widgets
// may be built later than the dock, so the panel read can be put off.
constexpr qint64 kExtremeDockMask = 4;

// Six significant digits, with an exponent when that is shorter: 0.1234567 gives "0.123457" and
// 1234567 gives "1.23457e+06".
QString shown(double value)
{
    return QString::number(value, 'g', 6);
}

void setBold(QWidget* widget, bool bold)
{
    // Starts from the widget's present font, so that its family and size survive the change of
    // weight.
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}
} // namespace

CExtremeDataDock::CExtremeDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    registerDocksResources();
    setObjectName(QStringLiteral("CExtremeDataDock"));
    resize(378, 780);
    setWindowTitle(QStringLiteral("Extreme Point: Not Selected"));
    // Last, because it may build the whole form at once. This constructor is running, so the
    // virtual call reaches this class's createWidgets.
    setupWidgets();
}

void CExtremeDataDock::createWidgets()
{
    createForm();
    FontScaling().updateFont(this, false);
    // The preference font goes to every widget; the group boxes' titles and
    // labels stay bold over it.
    for (QGroupBox* box : {m_pMinGroupBox, m_pMaxGroupBox}) {
        setBold(box, true);
        // Child widgets inherit the box's bold through Qt's font propagation, so each line edit
        // gets an explicit normal weight and the values stand out from the labels.
        for (QLineEdit* edit : box->findChildren<QLineEdit*>())
            setBold(edit, false);
    }
    // Needs the finished form: it connects the table and clears the editors.
    initializeData();
}

CExtremeDataDock::~CExtremeDataDock() = default;

// Builds the group box for one end, with stem "Min" or "Max" as the variable part of the object
// names. m_pPanel must exist already, as it becomes the box's parent. The struct returned only
// points at the widgets; their Qt parents own them, and createForm copies the pointers into the
// dock's members.
CExtremeDataDock::SLocationEdits CExtremeDataDock::createLocationBox(const QString& stem, const QString& title)
{
    SLocationEdits edits;
    edits.box = new QGroupBox(title, m_pPanel);
    edits.box->setObjectName(QStringLiteral("m_p%1GroupBox").arg(stem));
    auto* grid = new QGridLayout(edits.box);
    // Captures edits by reference and reads edits.box when called, so the box has to be made
    // before the first label or edit.
    const auto label = [&edits](const QString& name, const QString& text) {
        auto* l = new QLabel(text, edits.box);
        l->setObjectName(name);
        return l;
    };
    const auto edit = [&edits](const QString& name, const QString& placeholder, bool centred) {
        auto* e = new QLineEdit(edits.box);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setPlaceholderText(placeholder);
        if (centred)
            e->setAlignment(Qt::AlignCenter);
        return e;
    };
    // The stem is in lower case in this name only, giving "label_min_item" or "label_max_item",
    // the names by which createForm finds the label again.
    grid->addWidget(label(QStringLiteral("label_%1_item").arg(stem.toLower()), QStringLiteral("Item")), 0, 0);
    edits.item = edit(QStringLiteral("m_p%1ItemE").arg(stem), QStringLiteral("None"), false);
    // Spans columns 1 to 3, the width of the three component edits in the rows below.
    grid->addWidget(edits.item, 0, 1, 1, 3);
    edits.xyzLabel = label(QStringLiteral("m_p%1XYZLabel").arg(stem), QStringLiteral("XYZ"));
    edits.ijkLabel = label(QStringLiteral("m_p%1IJKLabel").arg(stem), QStringLiteral("IJK"));
    grid->addWidget(edits.xyzLabel, 1, 0);
    grid->addWidget(edits.ijkLabel, 2, 0);
    const char* axes[3] = {"X", "Y", "Z"};
    const char* indices[3] = {"I", "J", "K"};
    for (int n = 0; n < 3; ++n) {
        // With stem "Max" and n = 1 this names the edits "m_pMaxYE" and "m_pMaxJE" and puts them
        // in column 2, one above the other.
        edits.xyz[n] = edit(QStringLiteral("m_p%1%2E").arg(stem, QLatin1String(axes[n])), QStringLiteral("-"), true);
        edits.ijk[n] = edit(QStringLiteral("m_p%1%2E").arg(stem, QLatin1String(indices[n])), QStringLiteral("-"), true);
        grid->addWidget(edits.xyz[n], 1, n + 1);
        grid->addWidget(edits.ijk[n], 2, n + 1);
    }
    edits.valueLabel = label(QStringLiteral("m_p%1ValueLabel").arg(stem), QStringLiteral("Value"));
    grid->addWidget(edits.valueLabel, 3, 0);
    edits.value = edit(QStringLiteral("m_p%1ValueE").arg(stem), QStringLiteral("-"), true);
    grid->addWidget(edits.value, 3, 1, 1, 3);
    return edits;
}

// Builds the panel in code. The object names are more than labels: connectSlotsByName at the end
// pairs them with the on_..._... slots, so renaming a widget or a slot alone silently cuts the
// connection.
void CExtremeDataDock::createForm()
{
    m_pPanel = new QWidget(this);
    m_pPanel->setObjectName(QStringLiteral("m_pPanel"));
    auto* grid = new QGridLayout(m_pPanel);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto* variable = new QHBoxLayout();
    m_pVariableT = new QLabel(QStringLiteral("Extreme Variable"), m_pPanel);
    m_pVariableT->setObjectName(QStringLiteral("m_pVariableT"));
    m_pVariableE = new QLineEdit(m_pPanel);
    m_pVariableE->setObjectName(QStringLiteral("m_pVariableE"));
    m_pVariableE->setReadOnly(true);
    m_pVariableB = new QPushButton(m_pPanel);
    m_pVariableB->setObjectName(QStringLiteral("m_pVariableB"));
    m_pVariableB->setFlat(true);
    m_pVariableB->setMaximumSize(22, 22);
    m_pVariableB->setIcon(QIcon(QStringLiteral(":/Icons/change.png")));
    variable->addWidget(m_pVariableT);
    variable->addWidget(m_pVariableE);
    variable->addWidget(m_pVariableB);
    grid->addLayout(variable, 0, 0);

    const SLocationEdits minimum = createLocationBox(QStringLiteral("Min"), QStringLiteral("Minimum Location"));
    m_pMinGroupBox = minimum.box;
    m_pMinItemE = minimum.item;
    m_pMinXYZLabel = minimum.xyzLabel;
    m_pMinXE = minimum.xyz[0];
    m_pMinYE = minimum.xyz[1];
    m_pMinZE = minimum.xyz[2];
    m_pMinIJKLabel = minimum.ijkLabel;
    m_pMinIE = minimum.ijk[0];
    m_pMinJE = minimum.ijk[1];
    m_pMinKE = minimum.ijk[2];
    m_pMinValueLabel = minimum.valueLabel;
    m_pMinValueE = minimum.value;
    // The struct does not carry the item label, so it is looked up by the name createLocationBox
    // gave it.
    label_min_item = m_pMinGroupBox->findChild<QLabel*>(QStringLiteral("label_min_item"));
    grid->addWidget(m_pMinGroupBox, 1, 0);
    const SLocationEdits maximum = createLocationBox(QStringLiteral("Max"), QStringLiteral("Maximum Location"));
    m_pMaxGroupBox = maximum.box;
    m_pMaxItemE = maximum.item;
    m_pMaxXYZLabel = maximum.xyzLabel;
    m_pMaxXE = maximum.xyz[0];
    m_pMaxYE = maximum.xyz[1];
    m_pMaxZE = maximum.xyz[2];
    m_pMaxIJKLabel = maximum.ijkLabel;
    m_pMaxIE = maximum.ijk[0];
    m_pMaxJE = maximum.ijk[1];
    m_pMaxKE = maximum.ijk[2];
    m_pMaxValueLabel = maximum.valueLabel;
    m_pMaxValueE = maximum.value;
    label_max_item = m_pMaxGroupBox->findChild<QLabel*>(QStringLiteral("label_max_item"));
    grid->addWidget(m_pMaxGroupBox, 2, 0);

    m_pAppearanceLayout = new QHBoxLayout();
    m_pAppearanceLayout->setObjectName(QStringLiteral("m_pAppearanceLayout"));
    m_pSizeLabel = new QLabel(QStringLiteral("Size"), m_pPanel);
    m_pSizeLabel->setObjectName(QStringLiteral("m_pSizeLabel"));
    m_pSizeSB = new QDoubleSpinBox(m_pPanel);
    m_pSizeSB->setObjectName(QStringLiteral("m_pSizeSB"));
    m_pSizeSB->setDecimals(2);
    m_pSizeSB->setRange(1.0, 50.0);
    m_pSizeSB->setSingleStep(1.0);
    // Set before connectSlotsByName runs, so this first value reaches no slot. The range above
    // also limits what updateData can show.
    m_pSizeSB->setValue(10.0);
    m_pMinColorB = new QPushButton(QStringLiteral("Min Color"), m_pPanel);
    m_pMinColorB->setObjectName(QStringLiteral("m_pMinColorB"));
    m_pMaxColorB = new QPushButton(QStringLiteral("Max Color"), m_pPanel);
    m_pMaxColorB->setObjectName(QStringLiteral("m_pMaxColorB"));
    const auto check = [this](const char* name, const char* text) {
        auto* box = new QCheckBox(QString::fromLatin1(text), m_pPanel);
        box->setObjectName(QString::fromLatin1(name));
        // Only a starting state; updateData sets the boxes from the extreme point once one is
        // bound.
        box->setChecked(true);
        return box;
    };
    m_pShowMinCB = check("m_pShowMinCB", "Show Min");
    m_pShowMaxCB = check("m_pShowMaxCB", "Show Max");
    m_pShowLabelCB = check("m_pShowLabelCB", "Labels");
    // The list type is spelled out because the pointers are of different widget classes and have
    // only QWidget in common.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pSizeLabel, m_pSizeSB, m_pMinColorB, m_pMaxColorB,
                                                           m_pShowMinCB, m_pShowMaxCB, m_pShowLabelCB})
        m_pAppearanceLayout->addWidget(widget);
    grid->addLayout(m_pAppearanceLayout, 3, 0);

    auto* subjects = new QGridLayout();
    subjects->setObjectName(QStringLiteral("gridLayout_items"));
    m_pItemList = new CTableWidget(m_pPanel);
    m_pItemList->setObjectName(QStringLiteral("m_pItemList"));
    m_pItemList->setColumnCount(1);
    m_pItemList->setHorizontalHeaderLabels({QStringLiteral("Examined Items")});
    // Rows cannot be dragged out of the table; it only takes drops, which add subjects.
    m_pItemList->setDragDropMode(QAbstractItemView::DropOnly);
    m_pItemList->setAcceptDrops(true);
    m_pItemList->horizontalHeader()->setStretchLastSection(true);
    subjects->addWidget(m_pItemList, 0, 0, 1, 3);
    m_pAddPointB = new QPushButton(QStringLiteral("Add Point"), m_pPanel);
    m_pAddPointB->setObjectName(QStringLiteral("m_pAddPointB"));
    m_pCloseB = new QPushButton(QStringLiteral("Close"), m_pPanel);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    subjects->addWidget(m_pAddPointB, 1, 0);
    subjects->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    subjects->addWidget(m_pCloseB, 1, 2);
    grid->addLayout(subjects, 4, 0);

    // The dock now owns the panel and lays it out as its content.
    setWidget(m_pPanel);
    setWindowTitle(QStringLiteral("Extreme Point: Not Selected"));
    // Must follow the creation and naming of the widgets, since it searches the children that
    // exist now. For example, m_pSizeSB's valueChanged(double) is connected to
    // on_m_pSizeSB_valueChanged.
    QMetaObject::connectSlotsByName(this);
}

void CExtremeDataDock::initializeData()
{
    // Widgets built late keep the view and case the dock follows meanwhile.
    if (!isBuildingPendingWidgets())
        m_binding.clear();
    // UniqueConnection keeps a repeated call on the same table from connecting the slot twice,
    // which would handle one deletion two times.
    connect(m_pItemList, &CTableWidget::SignalDeleteItem, this, &CExtremeDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pItemList, &CTableWidget::SignalMouseRelease, this, &CExtremeDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    m_pItemList->m_pHandler = this;
    // clearData puts the guard back to the value it found, here true, so the line after it is what
    // lets the editors' slots work again.
    m_bUpdating = true;
    clearData();
    m_bUpdating = false;
}

void CExtremeDataDock::readPutOffPanel()
{
    // The widgets are no longer pending by now, so putOffPanelRead returns false and the read goes
    // through to the end.
    updateData();
}

// Null when nothing is bound and also when the bound selectable is not an extreme point. Callers
// have to test the result, and ask again after anything that runs the event loop, since the point
// can be deleted meanwhile.
CExtremePointSelectable* CExtremeDataDock::boundExtremePoint() const
{
    return dynamic_cast<CExtremePointSelectable*>(m_binding.selectable());
}

CExtremeDataDock::SLocationEdits CExtremeDataDock::locationEdits(qint64 op) const
{
    SLocationEdits edits;
    // Op 1 is the maximum and any other value falls to the minimum; the loops in this dock pass 0
    // and 1. The same numbers go to the selectable's getExtreme... calls.
    const bool maximum = op == 1;
    edits.box = maximum ? m_pMaxGroupBox : m_pMinGroupBox;
    edits.item = maximum ? m_pMaxItemE : m_pMinItemE;
    edits.xyzLabel = maximum ? m_pMaxXYZLabel : m_pMinXYZLabel;
    edits.xyz[0] = maximum ? m_pMaxXE : m_pMinXE;
    edits.xyz[1] = maximum ? m_pMaxYE : m_pMinYE;
    edits.xyz[2] = maximum ? m_pMaxZE : m_pMinZE;
    edits.ijkLabel = maximum ? m_pMaxIJKLabel : m_pMinIJKLabel;
    edits.ijk[0] = maximum ? m_pMaxIE : m_pMinIE;
    edits.ijk[1] = maximum ? m_pMaxJE : m_pMinJE;
    edits.ijk[2] = maximum ? m_pMaxKE : m_pMinKE;
    edits.valueLabel = maximum ? m_pMaxValueLabel : m_pMinValueLabel;
    edits.value = maximum ? m_pMaxValueE : m_pMinValueE;
    return edits;
}

// ---- Binding -------------------------------------------------------------------

void CExtremeDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    // An exact comparison, not a bit test: a mask of 4 opens this dock, while 5, which has the
    // same bit set, does not.
    if (!pSelectable || pSelectable->getBaseDataDockMask() != kExtremeDockMask)
        return;
    // Built before binding, so that updateData below fills real widgets instead of putting the
    // read off.
    buildWidgets();
    // Docks connected to this signal hide themselves, apart from the one passed along.
    emit SignalCloseExcept(this);
    // The panel is read only when bind returns true, but the dock is shown either way.
    if (m_binding.bind(pSelectable->getViewId(), pSelectable->getSimulationId(), pSelectable->getId()))
        updateData();
    show();
}

void CExtremeDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    // Comes first, since updateData reads whatever the binding holds. Unlike the base method, this
    // override does not hide the dock for a view id of -1; only the simulation decides.
    m_binding.bindPair(viewId, simulationId);
    updateData();
    // For an id of -1 the test ends before the manager is asked.
    setIsUsable(simulationId != -1 && SimulationManager()->getSimulation(simulationId));
    if (!getIsUsable())
        hideDock();
}

void CExtremeDataDock::hideDock()
{
    // Unbinds before hiding, so that later notifications and editor slots no longer reach the
    // point that was shown.
    m_binding.forgetBound();
    hide();
}

void CExtremeDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    if (CExtremePointSelectable* extreme = boundExtremePoint()) {
        // A deleted subject changes the places and the list but leaves the binding alone. The test
        // works on the point's own id list, so the branch is taken only if the point still lists
        // the id when the notification arrives.
        if (extreme->getSubjectIdList().contains(pSelectable->getId())) {
            updateExtremeSubject();
            refreshSubjectList();
            return;
        }
    }
    // From here on only the deletion of an extreme point matters, and forgetDeleted decides
    // whether it concerns this dock.
    if (pSelectable->getBaseDataDockMask() != kExtremeDockMask)
        return;
    if (m_binding.forgetDeleted(pSelectable->getViewId(), pSelectable->getSimulationId(), pSelectable->getId()))
        updateData();
}

void CExtremeDataDock::SlotSelectableChanged(ISelectable* pSelectable)
{
    // Testing for -1 first keeps an unbound dock from matching a selectable whose id is -1 as
    // well.
    if (pSelectable && m_binding.selectableId() != -1 && pSelectable->getId() == m_binding.selectableId())
        updateData();
}

void CExtremeDataDock::SlotRefreshRelativeLists()
{
    refreshSubjectList();
}

void CExtremeDataDock::SlotMouseRelease(Qt::MouseButton, qint64) {}

void CExtremeDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---- Editors -------------------------------------------------------------------

void CExtremeDataDock::refreshTitle()
{
    setWindowTitle(boundExtremePoint() ? QStringLiteral("Modify Extreme Point")
                                       : QStringLiteral("Extreme Point: Not Selected"));
}

void CExtremeDataDock::enablePanel(bool on)
{
    // The Close button is left out on purpose of use: with nothing bound the dock can still be
    // closed. Disabling a group box disables the edits inside it too.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pVariableT, m_pVariableE, m_pVariableB, m_pMinGroupBox,
                                                           m_pMaxGroupBox, m_pItemList, m_pSizeSB, m_pMinColorB,
                                                           m_pMaxColorB, m_pShowLabelCB, m_pAddPointB})
        widget->setEnabled(on);
}

void CExtremeDataDock::clearData()
{
    // The old value is kept and put back, so a call made while an update is under way does not end
    // the guard early.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pVariableE->clear();
    for (qint64 op : {0, 1}) {
        const SLocationEdits edits = locationEdits(op);
        edits.item->clear();
        edits.value->clear();
        // The index row stays hidden until updateExtremeSubject finds an item that calls for it.
        edits.ijkLabel->hide();
        for (int n = 0; n < 3; ++n) {
            edits.xyz[n]->clear();
            edits.ijk[n]->clear();
            edits.ijk[n]->hide();
        }
    }
    // Removing the rows deletes their cells, so the pointers in m_tableItemList are dropped right
    // after, together with the ids that run parallel to them.
    m_pItemList->setRowCount(0);
    m_tableItemList.clear();
    m_subjectIdList.clear();
    setWindowTitle(QStringLiteral("Extreme Point: Not Selected"));
    m_bUpdating = updating;
    update();
}

void CExtremeDataDock::updateData()
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    // Ahead of the early return below, because the title belongs to the dock itself and can be
    // right before the widgets exist.
    refreshTitle();
    // While the widgets are pending, the read is only noted; buildWidgets then calls
    // readPutOffPanel, which comes back here.
    if (putOffPanelRead())
        return;
    if (!extreme) {
        clearData();
        enablePanel(false);
        return;
    }
    enablePanel(true);
    const bool updating = m_bUpdating;
    // setValue and setChecked below emit the same signals as a user's edit. Without the guard each
    // would write to the selectable and refresh the view.
    m_bUpdating = true;
    updateExtremeSubject();
    refreshSubjectList();
    const double size = extreme->getPointSize();
    // A size of 0 or less shows as 10. The spin box also limits values to 1 to 50, so a size of 80
    // shows as 50; the guard keeps that shown value from being stored.
    m_pSizeSB->setValue(size > 0.0 ? size : 10.0);
    updateColorButton(m_pMinColorB, extreme->getMinPointColor());
    updateColorButton(m_pMaxColorB, extreme->getMaxPointColor());
    m_pShowLabelCB->setChecked(extreme->getShowLabel());
    m_pShowMinCB->setChecked(extreme->getShowMin());
    m_pShowMaxCB->setChecked(extreme->getShowMax());
    m_bUpdating = updating;
    update();
}

void CExtremeDataDock::updateColorButton(QPushButton* button, const QColor& color)
{
    // QColor::name() gives "#rrggbb", such as "#ff0000" for red, so a transparent colour shows as
    // opaque on the button.
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

// Fills the variable's name and both location boxes from values the point already holds. Called by
// updateData and after each change of variable or subjects; it leaves the list to
// refreshSubjectList.
void CExtremeDataDock::updateExtremeSubject()
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    if (!extreme)
        return;
    m_pVariableE->setText(CSelectableBinding::variableName(extreme->getExtremeVariable()));
    bool structured = false;
    if (ISimulation* simulation = m_binding.simulation()) {
        for (CItem* item : simulation->getItemList(-1)) {
            // One item with grid type 1 is enough to show the index rows for both ends, whichever
            // item holds the extreme. Without a simulation they stay hidden.
            if (item && item->getGridType() == 1) {
                structured = true;
                break;
            }
        }
    }
    for (qint64 op : {0, 1}) {
        const SLocationEdits edits = locationEdits(op);
        // An index of -1 means no extreme for this op. The fields then get empty texts, which lets
        // their "-" placeholder show instead of stale numbers.
        const bool found = extreme->getExtremeIndexForOp(op) != -1;
        const qint64 subjectId = extreme->getExtremeSubjectId(op);
        const ISelectable* subject = subjectId == -1 ? nullptr
                                                     : SelectableManager()->getSelectable(
                                                           m_binding.viewId(), m_binding.simulationId(), subjectId);
        // A missing subject gives an empty text, so the edit shows its "None" placeholder.
        edits.item->setText(subject ? subject->getStatusbarString() : QString());
        const DVector3D xyz = extreme->getExtremeXYZ(op);
        const IVector3D ijk = extreme->getExtremeIJK(op);
        edits.ijkLabel->setVisible(structured);
        for (int n = 0; n < 3; ++n) {
            edits.xyz[n]->setText(found ? shown(xyz[n]) : QString());
            edits.ijk[n]->setVisible(structured);
            // Needs both a found extreme and a visible index row; otherwise the hidden edit is
            // emptied.
            edits.ijk[n]->setText(found && structured ? QString::number(ijk[n]) : QString());
        }
        edits.value->setText(found ? shown(extreme->getExtremeValue(op)) : QString());
    }
}

void CExtremeDataDock::refreshSubjectList()
{
    if (putOffPanelRead())
        return;
    CExtremePointSelectable* extreme = boundExtremePoint();
    // The manager is asked whether it still has the point before its ids are read; otherwise the
    // list comes out empty.
    const QVector<qint64> ids = extreme && SelectableManager()->isFound(extreme) ? extreme->getSubjectIdList()
                                                                                 : QVector<qint64>();
    // Makes room for every id; the loop fills rows from the top without gaps and the last line
    // cuts off the rest. With 5 ids of which 2 no longer resolve, rows 0 to 2 are filled and the
    // count ends at 3.
    m_pItemList->setRowCount(ids.size());
    m_tableItemList.clear();
    m_subjectIdList.clear();
    ISimulation* simulation = m_binding.simulation();
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    if (!module)
        return;
    int row = 0;
    for (qint64 id : ids) {
        ISelectable* subject = SelectableManager()->getSelectable(m_binding.viewId(), m_binding.simulationId(), id);
        if (!subject)
            continue;
        auto* cell = new QTableWidgetItem(QStringLiteral("%1 %2").arg(subject->getColumnText(0), subject->getColumnText(1)));
        cell->setIcon(module->getCategoryIcon(subject->getMask()));
        // No editable flag, so the text cannot be changed in place.
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_pItemList->setItem(row++, 0, cell);
        // Both lists grow together, so a cell's position here is the position of its id there.
        // SlotDeleteItem depends on this; skipped ids must enter neither.
        m_tableItemList.append(cell);
        m_subjectIdList.append(id);
    }
    m_pItemList->setRowCount(row);
}

// ---- Variable, point, style -------------------------------------------------------

void CExtremeDataDock::on_m_pVariableB_clicked()
{
    if (!boundExtremePoint())
        return;
    const qint64 id = m_binding.pickScalarVariable();
    CExtremePointSelectable* extreme = boundExtremePoint();   // the dialog ran the event loop
    // A result of -2 leaves the variable as it was.
    if (id == -2 || !extreme)
        return;
    {
        // The variable's extremes over the subjects, computed while the
        // window paints; cancelled in the busy window, the point keeps
        // the variable and places it had.
        const CComputingScope computing(m_binding.simulationId(), CComputingScope::label(id));
        extreme->setExtremeVariable(id);
        if (CComputationTask::CScope::stopped())
            return;
    }
    // Asked once more because the window handles events during the computation, and the point may
    // be gone when it ends.
    if (!(extreme = boundExtremePoint()))
        return;
    m_pVariableE->setText(CSelectableBinding::variableName(id));
    updateExtremeSubject();
    m_binding.refreshView();
}

void CExtremeDataDock::on_m_pAddPointB_clicked()
{
    ISimulation* simulation = m_binding.simulation();
    if (!simulation)
        return;
    // Begun only once the simulation is known, so the early return above cannot leave an action
    // open. The creation falls between start and end.
    simulation->startAction();
    simulation->createExtremePoint(m_binding.viewId(), true);
    simulation->endAction(false);
}

// Serves both colour buttons; maximum selects which colour is read, which is set and which button
// is repainted.
void CExtremeDataDock::pickColor(bool maximum)
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    if (!extreme)
        return;
    const QColor current = maximum ? extreme->getMaxPointColor() : extreme->getMinPointColor();
    const QColor color = QColorDialog::getColor(current, this, maximum ? QStringLiteral("Max Point Color")
                                                                       : QStringLiteral("Min Point Color"));
    extreme = boundExtremePoint();   // the dialog ran the event loop
    // QColorDialog returns an invalid colour when it is cancelled, and nothing changes then.
    if (!color.isValid() || !extreme)
        return;
    if (maximum)
        extreme->setMaxPointColor(color);
    else
        extreme->setMinPointColor(color);
    updateColorButton(maximum ? m_pMaxColorB : m_pMinColorB, color);
    m_binding.refreshView();
}

void CExtremeDataDock::on_m_pMinColorB_clicked()
{
    pickColor(false);
}

void CExtremeDataDock::on_m_pMaxColorB_clicked()
{
    pickColor(true);
}

void CExtremeDataDock::on_m_pSizeSB_valueChanged(double dValue)
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    // m_bUpdating is true while updateData fills the form, so only changes from outside that fill
    // are stored. The three check box slots below keep the same test.
    if (m_bUpdating || !extreme)
        return;
    extreme->setPointSize(dValue);
    m_binding.refreshView();
}

void CExtremeDataDock::on_m_pShowLabelCB_toggled(bool bChecked)
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    if (m_bUpdating || !extreme)
        return;
    extreme->setShowLabel(bChecked);
    m_binding.refreshView();
}

void CExtremeDataDock::on_m_pShowMinCB_toggled(bool bChecked)
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    if (m_bUpdating || !extreme)
        return;
    // The flag has no bearing on the panel: updateExtremeSubject does not read it, so the
    // minimum's place and value stay listed when the marker is switched off.
    extreme->setShowMin(bChecked);
    m_binding.refreshView();
}

void CExtremeDataDock::on_m_pShowMaxCB_toggled(bool bChecked)
{
    CExtremePointSelectable* extreme = boundExtremePoint();
    if (m_bUpdating || !extreme)
        return;
    extreme->setShowMax(bChecked);
    m_binding.refreshView();
}

// ---- Subjects ---------------------------------------------------------------------------

void CExtremeDataDock::handleMimeData(qint64, const QMimeData* pMimeData)
{
    // A drop needs a bound point to receive it and a payload that readDrop accepts; otherwise it
    // is ignored.
    CExtremePointSelectable* extreme = boundExtremePoint();
    CIdDragPayload payload;
    if (!extreme || !m_binding.readDrop(pMimeData, payload))
        return;
    for (qint64 id : qAsConst(payload.m_selectableIdList)) {
        ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, id);
        // Ids that do not resolve and selectables that cannot take part are passed over one by
        // one, so a mixed drop still adds the rest.
        if (selectable && selectable->getCanAddToScalarExtreme())
            extreme->addSubjectId(id);
    }
    // After the loop, so that the panel and the view are refreshed once for the whole drop.
    updateExtremeSubject();
    refreshSubjectList();
    m_binding.refreshView();
}

void CExtremeDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pItemList, qint64)
{
    m_pItemList->clearSelection();
    CExtremePointSelectable* extreme = boundExtremePoint();
    if (!extreme)
        return;
    // Taken from the point's own simulation id. If it is not found, the removal still runs, just
    // without an action around it.
    ISimulation* simulation = SimulationManager()->getSimulation(extreme->getSimulationId());
    if (simulation)
        simulation->startAction();
    QVector<qint64> removed;
    for (QTableWidgetItem* cell : qAsConst(pItemList)) {
        // Turns cells into ids by position: with ids 7, 9 and 12 in the list, the second and third
        // cells give 9 and 12. A cell that is not in the list gives -1 and is skipped, and a cell
        // passed twice counts once.
        const int position = m_tableItemList.indexOf(cell);
        if (position >= 0 && !removed.contains(m_subjectIdList.at(position)))
            removed.append(m_subjectIdList.at(position));
    }
    // The ids are gathered first and removed in one call, so the positions stay true throughout
    // the loop.
    extreme->removeSubjectIdList(removed);
    if (simulation)
        simulation->endAction(false);
    updateExtremeSubject();
    // Rebuilding the list replaces the table's cells, so the pointers in pItemList must not be
    // used after this.
    refreshSubjectList();
    m_binding.refreshView();
}
