// CItemPanel keeps the category and hierarchy trees of one view and
// simulation in step with its selectables.
#include "app/itempanel.h"

#include "app/internal/appresources.h"
#include "app/mainwindow.h"
#include "dialogs/fontscaling.h"

#include "core/eventturns.h"
#include "core/preferences.h"
#include "dialogs/clearbutton.h"
#include "dialogs/filebrowser.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/listdialog.h"
#include "dialogs/treecolumnfit.h"
#include "dialogs/treewidget.h"
#include "selectables/selectablemanager.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>

#include <limits>
#include <utility>

namespace
{
// The bare name of a group, kept apart from the visible label because the label carries counts: a
// heading shown as "Inlet (2 / 3)" still holds "Inlet" here, which is what lookup, sorting and the
// filter read.
constexpr int kGroupNameRole = Qt::UserRole;
// Holds 1 on a group heading. Other items have no value under this role, which reads as 0, so
// getIsGroupItem can tell a group from a selectable's row.
constexpr int kGroupMarkRole = Qt::UserRole + 1;
const Qt::ItemFlags kHeadFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;       // 33
// Without ItemIsEnabled the row is shown greyed; the selection and double-click handlers test that
// flag before they act on a row.
const Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;    // 5
const Qt::ItemFlags kEnabledRowFlags = kRowFlags | Qt::ItemIsEnabled;            // 37

// True when each bit of the category is set in the mask. With mask 7, category 6 is inside (6 & 7
// = 6) while category 8 is not (8 & 7 = 0); category 0 is inside whatever the mask.
bool inside(qint64 category, qint64 mask) { return (category & mask) == category; }

// A row's column texts; the row's tool tip holds them all, for a row whose
// name or details the panel elides at its edge.
void writeRowTexts(QTreeWidgetItem* row, const QStringList& texts)
{
    QStringList shown;
    for (int column = 0; column < texts.size(); ++column) {
        row->setText(column, texts.at(column));
        // Blank columns are left out of the tip, so a row with "Inlet" and "12 m" gets "Inlet: 12
        // m", and one with an empty second column gets "Inlet" without a trailing colon.
        if (!texts.at(column).trimmed().isEmpty())
            shown.append(texts.at(column).trimmed());
    }
    const QString tip = shown.join(QStringLiteral(": "));
    for (int column = 0; column < texts.size(); ++column)
        row->setToolTip(column, tip);
}

// A heading's label, whole in its tool tip as the panel may elide it.
void writeHeading(QTreeWidgetItem* item, const QString& text)
{
    // Labels are rewritten on each count, often with the same result; returning here spares the
    // tree a change notice for a text that did not change.
    if (item->text(0) == text)
        return;
    item->setText(0, text);
    item->setToolTip(0, text);
}

// The settings both trees share. The drag and drop mode is not among them: buildForm sets it
// afterwards, differently for the two trees.
void setupTree(CTreeWidget* tree, const QString& name)
{
    tree->setObjectName(name);
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Name"), QString()});
    QFont font = tree->font();
    font.setPointSize(9);
    tree->setFont(font);
    // None of the flag sets above contains ItemIsEditable, so the edit key opens no editor on a
    // row or heading made with them.
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    tree->setDragEnabled(true);
    tree->setDragDropOverwriteMode(false);
    tree->setDefaultDropAction(Qt::IgnoreAction);
    tree->setAlternatingRowColors(false);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSortingEnabled(false);
    tree->setAnimated(true);
    // A double click on a row is a command to its selectable, so it must not also fold or unfold
    // the row.
    tree->setExpandsOnDoubleClick(false);
    tree->header()->setCascadingSectionResizes(true);
    tree->header()->setDefaultSectionSize(200);
    tree->header()->setStretchLastSection(true);
    // Long names and the second column's details stay readable: the columns
    // widen to their texts and the tree scrolls sideways when they must.
    new CTreeColumnFit(tree);
}

QLabel* boldLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    return label;
}

// Minimum and maximum width are both 29, which fixes the width and leaves the height free.
// minimumSizeHint relies on these bounds when it measures the button.
QPushButton* iconButton(const QString& icon, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(29, 0);
    button->setMaximumSize(29, 16777215);
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}
} // namespace

// Registers the icons before the form is built, as buildForm creates its buttons from them. The
// panel starts without a simulation: setSimulationId gives it one and initializeData then fills
// the trees' headings.
CItemPanel::CItemPanel(QWidget* parent)
    : QWidget(parent)
{
    registerAppResources();
    buildForm();
    // The keys and the right button of both trees reach the panel whatever
    // simulation it comes to show.
    for (CTreeWidget* tree : {m_pCategoryTreeList, m_pHierarchyTreeList}) {
        connect(tree, &CTreeWidget::SignalDeleteItem, this, &CItemPanel::SlotDeleteItem, Qt::UniqueConnection);
        connect(tree, &CTreeWidget::SignalMouseRelease, this, &CItemPanel::SlotMouseRelease, Qt::UniqueConnection);
        connect(tree, &CTreeWidget::SignalEnterPressed, this, &CItemPanel::SlotEnterPressed, Qt::UniqueConnection);
    }
    FontScaling().updateFont(this, true);
    // Wired only when the main window is already registered at this moment. For a panel made
    // earlier, the right button's signal is not connected here.
    if (auto* mainWindow = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WIDGET_MAIN_WINDOW)))
        connect(this, &CItemPanel::SignalPopupMenu, mainWindow, &CMainWindow::SlotPopupMenu);
    // One shot with no delay: however many changes are noted while the current event is handled,
    // the labels are counted once when the event loop comes round again.
    m_recount.setSingleShot(true);
    m_recount.setInterval(0);
    connect(&m_recount, &QTimer::timeout, this, [this] {
        // A panel out of sight counts when it comes into sight.
        if (!isVisible()) {
            // The recount is not dropped but owed; showEvent pays it.
            m_bRecountWhenShown = true;
            return;
        }
        updateCategory(-1);
    });
}

// Asks for a recount of the labels on the next turn of the event loop. Calls made while one is
// pending are absorbed by it, so this may be called for each row of a large change.
void CItemPanel::noteDisplayChanged()
{
    if (!m_recount.isActive())
        m_recount.start();
}

void CItemPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_bRecountWhenShown) {
        // Cleared before the count and paid at once instead of through the timer, so that the
        // labels are right when the panel is first painted.
        m_bRecountWhenShown = false;
        updateCategory(-1);
    }
}

// The registry learns of the panel's end through this signal, which carries the view and
// simulation ids and no pointer to the half-destroyed panel.
void CItemPanel::connectDeleted(CSimulationManager* registry)
{
    connect(this, &CItemPanel::SignalDeleted, registry, &CSimulationManager::SlotItemPanelDeleted);
}

CItemPanel::~CItemPanel()
{
    // The trees outlive this part of the panel while QWidget deletes its
    // children; their signals must not reach the handlers any more.
    disconnect(m_pCategoryTreeList, nullptr, this, nullptr);
    disconnect(m_pHierarchyTreeList, nullptr, this, nullptr);
    // These containers hold plain pointers and own nothing: the items belong to the trees, the
    // selectables live elsewhere. Clearing them deletes no object.
    m_categoryMaskList.clear();
    m_categoryItemList.clear();
    m_selectableList.clear();
    m_categoryRowList.clear();
    m_hierarchyRowList.clear();
    m_categoryRowMap.clear();
    m_hierarchyRowMap.clear();
    m_categoryRowOf.clear();
    m_hierarchyRowOf.clear();
    if (QWidget* mainWindow = WidgetManager()->getWidget(WIDGET_MAIN_WINDOW))
        disconnect(this, &CItemPanel::SignalPopupMenu, mainWindow, nullptr);
    emit SignalDeleted(m_nViewId, m_nSimulationId);
}

// Reserves the width of the refresh and display-file widgets even while they are hidden, which a
// layout would count as nothing, so the panel needs no more room when setSimulationId shows them.
// A button of width 29 adds 29 + 4 = 33 and a label whose hint is 110 adds 114.
QSize CItemPanel::minimumSizeHint() const
{
    const QSize base = QWidget::minimumSizeHint();
    const auto* row = qobject_cast<const QBoxLayout*>(m_pSimulationActionsRow ? m_pSimulationActionsRow->layout()
                                                                               : nullptr);
    // Qt can ask for the hint before buildForm has made the row; the plain hint answers then.
    if (!row || !layout())
        return base;
    int width = 0;
    for (const QWidget* widget : {static_cast<const QWidget*>(m_pRefreshSimulationT),
                                  static_cast<const QWidget*>(m_pRefreshSimulationB),
                                  static_cast<const QWidget*>(m_pDispFilesT),
                                  static_cast<const QWidget*>(m_pDispFilesB)})
        width += qBound(widget->minimumWidth(), widget->sizeHint().width(), widget->maximumWidth()) + row->spacing();
    const QMargins margins = layout()->contentsMargins();
    return base.expandedTo(QSize(width + margins.left() + margins.right(), 0));
}

// Gives the simulation manager a function that makes panels, so that it can ask for one through
// the IItemPanel interface without knowing this class.
void CItemPanel::installItemPanelCreator()
{
    SimulationManager()->setItemPanelCreator([]() -> IItemPanel* {
        auto* panel = new CItemPanel(nullptr);
        // Both signals reach each panel made here, whatever view the selectable belongs to; the
        // slot itself drops those of other views or simulations. A mask change goes to the same
        // slot, which moves the row if the selectable already has one.
        connect(SelectableManager(), &CSelectableManager::SignalSelectableCreated, panel,
                &CItemPanel::SlotSelectableCreated);
        connect(SelectableManager(), &CSelectableManager::SignalSelectableMaskChanged, panel,
                &CItemPanel::SlotSelectableCreated);
        return panel;
    });
}

// Creates the widgets and names them. The names are not decoration: connectSlotsByName at the end
// ties them to the on_<name>_<signal> slots, so a renamed widget loses its handler without any
// compile error.
void CItemPanel::buildForm()
{
    setObjectName(QStringLiteral("CItemPanel"));
    setWindowTitle(QStringLiteral("Form"));
    resize(350, 527);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_pSimulationActionsRow = new QWidget(this);
    m_pSimulationActionsRow->setObjectName(QStringLiteral("m_pSimulationActionsRow"));
    auto* row = new QHBoxLayout(m_pSimulationActionsRow);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    row->setContentsMargins(0, 0, 0, 0);
    m_pRefreshSimulationT = boldLabel(QStringLiteral("Refresh Simulation"), QStringLiteral("m_pRefreshSimulationT"),
                                      m_pSimulationActionsRow);
    m_pRefreshSimulationB = iconButton(QStringLiteral(":/Icons/refresh.png"),
                                       QStringLiteral("Refresh the simulations' results"),
                                       QStringLiteral("m_pRefreshSimulationB"), m_pSimulationActionsRow);
    m_pDispFilesT = boldLabel(QStringLiteral("Display Files"), QStringLiteral("m_pDispFilesT"), m_pSimulationActionsRow);
    m_pDispFilesB = iconButton(QStringLiteral(":/Icons/display.png"), QStringLiteral("Load display file"),
                               QStringLiteral("m_pDispFilesB"), m_pSimulationActionsRow);
    for (QWidget* widget : {static_cast<QWidget*>(m_pRefreshSimulationT), static_cast<QWidget*>(m_pRefreshSimulationB),
                            static_cast<QWidget*>(m_pDispFilesT), static_cast<QWidget*>(m_pDispFilesB)}) {
        row->addWidget(widget);
        // Hidden until setSimulationId finds that the module can refresh the simulation.
        widget->hide();
    }
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(m_pSimulationActionsRow, 0, 0, 1, 3);

    grid->addWidget(boldLabel(QStringLiteral("View:"), QStringLiteral("label"), this), 1, 0);
    m_pCategoryViewCB = new QRadioButton(QStringLiteral("Category"), this);
    m_pCategoryViewCB->setObjectName(QStringLiteral("m_pCategoryViewCB"));
    m_pCategoryViewCB->setChecked(true);
    m_pHierarchyViewCB = new QRadioButton(QStringLiteral("Hierarchy"), this);
    m_pHierarchyViewCB->setObjectName(QStringLiteral("m_pHierarchyViewCB"));
    grid->addWidget(m_pCategoryViewCB, 1, 1);
    grid->addWidget(m_pHierarchyViewCB, 1, 2);

    m_pFilterE = new QLineEdit(this);
    m_pFilterE->setObjectName(QStringLiteral("m_pFilterE"));
    CClearButton::enableWithText(m_pFilterE);
    m_pFilterE->setPlaceholderText(QStringLiteral("Filter"));
    grid->addWidget(m_pFilterE, 2, 0, 1, 3);

    m_pTreeStack = new QStackedWidget(this);
    m_pTreeStack->setObjectName(QStringLiteral("m_pTreeStack"));
    auto* categoryPage = new QWidget;
    categoryPage->setObjectName(QStringLiteral("m_pCategoryPage"));
    auto* categoryLayout = new QGridLayout(categoryPage);
    categoryLayout->setObjectName(QStringLiteral("gridLayout_2"));
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    m_pCategoryTreeList = new CTreeWidget(categoryPage);
    setupTree(m_pCategoryTreeList, QStringLiteral("m_pCategoryTreeList"));
    // Rows can be dragged out of this tree, but nothing can be dropped into it.
    m_pCategoryTreeList->setDragDropMode(QAbstractItemView::DragOnly);
    categoryLayout->addWidget(m_pCategoryTreeList);
    auto* hierarchyPage = new QWidget;
    hierarchyPage->setObjectName(QStringLiteral("m_pHierarchyPage"));
    auto* hierarchyLayout = new QGridLayout(hierarchyPage);
    hierarchyLayout->setObjectName(QStringLiteral("gridLayout_3"));
    hierarchyLayout->setContentsMargins(0, 0, 0, 0);
    m_pHierarchyTreeList = new CTreeWidget(hierarchyPage);
    setupTree(m_pHierarchyTreeList, QStringLiteral("m_pHierarchyTreeList"));
    // Holds until initializeHierarchyTree finds a simulation and switches this tree's drag and
    // drop mode off.
    m_pHierarchyTreeList->setDragDropMode(QAbstractItemView::DragDrop);
    hierarchyLayout->addWidget(m_pHierarchyTreeList);
    // The page order is fixed: index 0 is the category page and index 1 the hierarchy page, as
    // setItemListView and initializeData expect.
    m_pTreeStack->addWidget(categoryPage);
    m_pTreeStack->addWidget(hierarchyPage);
    grid->addWidget(m_pTreeStack, 3, 0, 1, 3);

    actionCategory_View = new QAction(QStringLiteral("Category View"), this);
    actionCategory_View->setObjectName(QStringLiteral("actionCategory_View"));
    actionHierarchy_View = new QAction(QStringLiteral("Hierarchy View"), this);
    actionHierarchy_View->setObjectName(QStringLiteral("actionHierarchy_View"));

    m_pTreeStack->setCurrentIndex(1);
    // Has to stay last, since Qt connects just the children that exist and have their names by
    // now.
    QMetaObject::connectSlotsByName(this);
}

// Looked up by id on each call and never kept, because the simulation can be closed while a dialog
// or an event loop started by the panel is running. Callers must be ready for null.
ISimulation* CItemPanel::simulation() const { return SimulationManager()->getSimulation(m_nSimulationId); }

// Null when the simulation is gone. Callers treat that as a panel with no categories, no groups
// and an empty mask.
CModuleInterface* CItemPanel::module() const
{
    ISimulation* sim = simulation();
    return sim ? ModuleManager()->getModule(sim->getModuleType()) : nullptr;
}

// Stores the id and shows or hides the refresh row for it, but leaves the trees as they are;
// initializeData has to follow to rebuild them for the new simulation.
void CItemPanel::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
    CModuleInterface* mod = module();
    const bool refresh = mod && mod->canRefreshSimulation(simulationId);
    m_pRefreshSimulationT->setVisible(refresh);
    m_pRefreshSimulationB->setVisible(refresh);
    m_pDispFilesT->setVisible(refresh);
    m_pDispFilesB->setVisible(refresh);
}

// ---- Initialisation ---------------------------------------------------------

void CItemPanel::initializeData()
{
    // The trees go with their rows, those leaving among them.
    m_leavingRows.clear();
    // The list of panels with rows leaving may still name this one. That does no harm:
    // takeRowsLeaving returns at once when it finds nothing noted.
    m_leavingHierarchyRows.clear();
    m_leavingCategories.clear();
    m_recountedCategories.clear();
    m_categoryMaskList.clear();
    m_categoryItemList.clear();
    m_selectableList.clear();
    m_categoryRowList.clear();
    m_hierarchyRowList.clear();
    m_categoryRowMap.clear();
    m_hierarchyRowMap.clear();
    m_categoryRowOf.clear();
    m_hierarchyRowOf.clear();
    // Keyed by item address like the maps above. The trees are about to delete their items, and a
    // new item may be given an old one's address, so an entry left here could be taken for the new
    // item's.
    m_maxOrderOf.clear();
    m_countsOf.clear();
    m_groupCountsOf.clear();
    m_countedShown.clear();
    {
        // Emptied without its textChanged handler, as the lists it would walk have just been
        // cleared. The rows that come next meet an empty filter and are shown.
        const QSignalBlocker blocker(m_pFilterE);
        m_pFilterE->clear();
    }
    // Clearing a tree with selected rows reports a selection change. Unmuted, selectFromTree would
    // take the emptied tree for the user's choice and deselect the selectables.
    m_bUpdatingSelection = true;
    m_pCategoryTreeList->clear();
    m_pHierarchyTreeList->clear();
    m_bUpdatingSelection = false;

    // The id by which supplyTreeMimeData knows which tree a drag came from, and so which row map
    // to read.
    m_pCategoryTreeList->m_nId = ItemTreeType_Category;
    m_pHierarchyTreeList->m_nId = ItemTreeType_Hierarchy;
    initializeCategoryTree();
    initializeHierarchyTree();

    m_bUpdatingSelection = false;
    m_eItemListView = ItemListView_Category;
    m_pTreeStack->setCurrentIndex(0);
    m_pCategoryViewCB->setChecked(true);
    m_pHierarchyViewCB->setChecked(false);
}

// Makes one heading per category of the module, in the module's order, before there are rows; the
// rows come through SlotSelectableCreated. Without a module the tree keeps just its header.
void CItemPanel::initializeCategoryTree()
{
    CTreeWidget* tree = m_pCategoryTreeList;
    tree->clear();
    tree->setHeaderLabels({QStringLiteral("Simulation Items"), QString()});
    tree->header()->show();
    FontScaling().updateFont(tree, true);
    CModuleInterface* mod = module();
    if (!mod)
        return;
    m_categoryMaskList = mod->getCategoryMaskList(m_nSimulationId);
    for (qint64 category : qAsConst(m_categoryMaskList)) {
        QTreeWidgetItem* item = createCategoryItem(category);
        // The heading goes into the tree before it is spanned, as Qt ignores the span of an item
        // that belongs to no tree. The other places that create headings keep the same order.
        tree->addTopLevelItem(item);
        // A heading's name and counts run across both columns.
        item->setFirstColumnSpanned(true);
        // m_categoryMaskList and m_categoryItemList run in parallel, and their index is also the
        // heading's top-level position in the tree.
        m_categoryItemList.append(item);
    }
    tree->m_pSupplier = this;
}

void CItemPanel::initializeHierarchyTree()
{
    CTreeWidget* tree = m_pHierarchyTreeList;
    // Rows noted as leaving still stand in the trees. They must go before clear() deletes the
    // items, or the notes would point at deleted ones.
    takeRowsLeaving();
    tree->clear();
    m_hierarchyRowList.clear();
    tree->setHeaderLabels({QStringLiteral("Simulation Items"), QString()});
    tree->header()->show();
    FontScaling().updateFont(tree, true);
    if (!simulation())
        return;
    // From here on Qt's own dragging and dropping is off for this tree.
    tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    tree->m_pSupplier = this;
}

// Returns a heading that is in no tree yet. The caller inserts it, which gives it an owner, and
// then spans it.
QTreeWidgetItem* CItemPanel::createCategoryItem(qint64 category) const
{
    auto* item = new QTreeWidgetItem;
    CModuleInterface* mod = module();
    writeHeading(item, mod ? mod->getCategoryName(category) : QString());
    if (mod)
        item->setIcon(0, mod->getCategoryIcon(category));
    item->setFlags(kHeadFlags);
    FontScaling().updateFont(item, true);
    return item;
}

// Null when the category has no heading in this panel.
QTreeWidgetItem* CItemPanel::categoryItemOf(qint64 category) const
{
    const int at = m_categoryMaskList.indexOf(category);
    return at >= 0 ? m_categoryItemList.at(at) : nullptr;
}

// Adds a heading that the module came to list after the tree was set up. Null when there is no
// module or the module does not list the category; SlotSelectableCreated then makes no rows for
// the selectable.
QTreeWidgetItem* CItemPanel::findOrCreateCategoryItem(qint64 category)
{
    if (QTreeWidgetItem* item = categoryItemOf(category))
        return item;
    CModuleInterface* mod = module();
    if (!mod)
        return nullptr;
    const QVector<qint64> order = mod->getCategoryMaskList(m_nSimulationId);
    const int own = order.indexOf(category);
    if (own < 0)
        return nullptr;
    // The place is right after the last shown heading that precedes this one in the module's
    // order. With the order A, B, C, D and A, D shown, C finds A at 0 and D is not looked at, so C
    // goes to position 1, between them.
    int position = 0;
    for (int i = 0; i < own; ++i) {
        const int shown = m_categoryMaskList.indexOf(order.at(i));
        if (shown >= 0)
            position = qMax(position, shown + 1);
    }
    QTreeWidgetItem* item = createCategoryItem(category);
    // Mask, item and tree position are inserted at the same index, which keeps the two lists and
    // the top-level order aligned.
    m_categoryMaskList.insert(position, category);
    m_categoryItemList.insert(position, item);
    m_pCategoryTreeList->insertTopLevelItem(position, item);
    item->setFirstColumnSpanned(true);
    return item;
}

// Takes no more columns than the tree has, so further columns of a selectable are not shown; a
// selectable with fewer gives a shorter list.
QStringList CItemPanel::columnTexts(const ISelectable* pSelectable) const
{
    const qint64 count = qMin<qint64>(pSelectable->getColumnCount(), m_pCategoryTreeList->columnCount());
    QStringList texts;
    for (qint64 column = 0; column < count; ++column)
        texts.append(pSelectable->getColumnText(column));
    return texts;
}

// Finds the child index that keeps the rows sorted by item order, equal orders staying in order of
// arrival. Among orders 1, 3, 5 a new 3 goes to index 2, and a new 7 to the end without a search.
int CItemPanel::insertPosition(QTreeWidgetItem* parent, qint64 order)
{
    auto bound = m_maxOrderOf.find(parent);
    if (bound == m_maxOrderOf.end()) {
        // The first question about a parent measures its children once. An empty parent gives the
        // smallest possible value, so the first row is simply appended.
        qint64 largest = std::numeric_limits<qint64>::min();
        for (int i = 0; i < parent->childCount(); ++i) {
            ISelectable* known = m_categoryRowMap.value(parent->child(i));
            largest = qMax(largest, known ? known->getItemOrder() : 0);
        }
        bound = m_maxOrderOf.insert(parent, largest);
    }
    // The bound is an upper limit and not always exact: it is not lowered when a row leaves. Too
    // high a bound costs a search, which then finds no larger order and still ends at the last
    // position.
    if (order >= bound.value())
        return parent->childCount();
    for (int i = 0; i < parent->childCount(); ++i) {
        ISelectable* known = m_categoryRowMap.value(parent->child(i));
        if ((known ? known->getItemOrder() : 0) > order)
            return i;
    }
    return parent->childCount();
}

// Must follow each insertion, or a later row could be appended after one with a larger order.
// Where no bound is known nothing is stored; insertPosition then measures the children when asked.
void CItemPanel::noteInserted(QTreeWidgetItem* parent, qint64 order)
{
    auto bound = m_maxOrderOf.find(parent);
    if (bound != m_maxOrderOf.end())
        bound.value() = qMax(bound.value(), order);
}

// To be called for an item that is deleted, as another item may later be created at the same
// address and would inherit its bound.
void CItemPanel::forgetItem(QTreeWidgetItem* item) { m_maxOrderOf.remove(item); }

void CItemPanel::deferLayouts()
{
    m_pCategoryTreeList->deferLayout();
    m_pHierarchyTreeList->deferLayout();
}

namespace {

// The number of CSelectionHold objects alive, shared by the panels so that one hold covers them
// all. A plain counter without a lock, so holds belong on one thread.
int& selectionHolds()
{
    static int holds = 0;
    return holds;
}

// Panels that owe a pass over their selection when the last hold ends. The guarded pointers turn
// null if a panel is deleted meanwhile.
QVector<QPointer<CItemPanel>>& selectionOwed()
{
    static QVector<QPointer<CItemPanel>> panels;
    return panels;
}

// The panels with rows noted leaving.
QVector<QPointer<CItemPanel>>& leavingOwed()
{
    static QVector<QPointer<CItemPanel>> panels;
    return panels;
}

} // namespace

// ---- Rows -------------------------------------------------------------------

void CItemPanel::SlotSelectableCreated(ISelectable* pSelectable)
{
    if (!pSelectable)
        return;
    // Rows noted as leaving go first, so that positions and counts below are worked out on the
    // trees as they will stand.
    takeRowsLeaving();
    // A selectable that has a row already is here because its mask changed; it is moved and not
    // added a second time.
    if (m_categoryRowOf.contains(pSelectable)) {
        moveToCategory(pSelectable);
        return;
    }
    if (pSelectable->getViewId() != m_nViewId || pSelectable->getSimulationId() != m_nSimulationId)
        return;
    const qint64 category = pSelectable->getMask();
    QTreeWidgetItem* categoryItem = findOrCreateCategoryItem(category);
    // Everything that can refuse the selectable is tested before the first list is touched. From
    // here to the end the three row lists are appended to without a return between, or their
    // indexes would drift apart.
    if (!categoryItem)
        return;
    ISimulation* sim = simulation();
    if (!sim)
        return;
    deferLayouts();
    holdRowsSelection();
    // The row starts with the mask the widget manager holds now; updateMask later sets the flags
    // of the existing rows from the module's mask.
    const bool enabled = inside(category, WidgetManager()->getMask());
    const Qt::ItemFlags flags = enabled ? kEnabledRowFlags : kRowFlags;
    const QStringList texts = columnTexts(pSelectable);

    m_selectableList.append(pSelectable);
    QTreeWidgetItem* parent = categoryItem;
    const bool grouped = getIsGroupedCategory(category);
    if (grouped)
        parent = findOrCreateGroup(categoryItem, getGroupName(pSelectable));
    const qint64 order = pSelectable->getItemOrder();
    // Worked out before the row is in the tree, so that the row is not compared with itself.
    const int position = insertPosition(parent, order);

    auto* row = new QTreeWidgetItem;
    FontScaling().updateFont(row, true);
    row->setFlags(flags);
    // The texts come before the filter test below, because getIsPassFilter reads them from the row
    // and not from the selectable.
    writeRowTexts(row, texts);
    parent->insertChild(position, row);
    noteInserted(parent, order);
    m_categoryRowList.append(row);
    registerSelectableItems(pSelectable, row, nullptr);
    // getIsPassFilter finds the row through this map: tested before the insertion, the row would
    // count as missing and fail. Hiding comes after insertChild, since the hidden state belongs to
    // the tree.
    m_categoryRowOf.insert(pSelectable, row);
    if (!getIsPassFilter(ItemTreeType_Category, pSelectable))
        row->setHidden(true);
    updateGroupVisibility(parent);

    // The label: counted on from the last full count while the new row is the
    // manager's newest and nothing else changed; counted afresh otherwise.
    auto counts = m_countsOf.find(category);
    const QVector<ISelectable*>& registered =
        SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_nSimulationId);
    // The newest selectable being this one shows that nothing was registered since. A label of "(3
    // / 5)" then becomes "(4 / 6)" when the new one draws something and "(3 / 6)" when it does
    // not, without walking the rows.
    if (counts != m_countsOf.end() && !registered.isEmpty() && registered.last() == pSelectable) {
        ++counts.value().total;
        if (pSelectable->getDrawsAnything()) {
            ++counts.value().shown;
            m_countedShown.insert(pSelectable);
        }
        writeCategoryLabel(category, counts.value());
        if (grouped)
            countIntoGroupLabel(parent, pSelectable);
    } else {
        updateCategory(category);
    }
    // Under another selectable already, it can make that one drawn (see
    // updateSelectable).
    if (pSelectable->getParent()) {
        countDrawnAncestors(pSelectable);
        noteDisplayChanged();
    }

    auto* hierarchyRow = new QTreeWidgetItem;
    FontScaling().updateFont(hierarchyRow, true);
    hierarchyRow->setFlags(flags);
    if (CModuleInterface* mod = module())
        hierarchyRow->setIcon(0, mod->getCategoryIcon(category));
    writeRowTexts(hierarchyRow, texts);
    // Goes under its parent's row when that exists. If the parent's row comes later, this one
    // waits at the top level and is fetched by the loop below when the parent arrives.
    if (QTreeWidgetItem* parentRow = m_hierarchyRowOf.value(pSelectable->getParent()))
        parentRow->addChild(hierarchyRow);
    else
        m_pHierarchyTreeList->addTopLevelItem(hierarchyRow);
    m_hierarchyRowList.append(hierarchyRow);
    registerSelectableItems(pSelectable, nullptr, hierarchyRow);
    m_hierarchyRowOf.insert(pSelectable, hierarchyRow);
    if (!getIsPassFilter(ItemTreeType_Hierarchy, pSelectable))
        hierarchyRow->setHidden(true);

    // Children whose rows came earlier are gathered under this one.
    for (ISelectable* child : pSelectable->getChildList()) {
        QTreeWidgetItem* childRow = m_hierarchyRowOf.value(child);
        if (!childRow || childRow == hierarchyRow)
            continue;
        // The row is detached before it is added, because Qt ignores addChild for an item that
        // already has a parent or a tree.
        if (QTreeWidgetItem* old = childRow->parent())
            old->removeChild(childRow);
        else
            m_pHierarchyTreeList->takeTopLevelItem(m_pHierarchyTreeList->indexOfTopLevelItem(childRow));
        hierarchyRow->addChild(childRow);
    }
    // A visible newcomer can make its ancestors pass the filter, as a hierarchy row also passes
    // through the rows below it.
    updateParentVisibility(hierarchyRow);
}

// Moves an existing row under the heading of its selectable's present mask, into the fitting group
// and position, and recounts both categories. The caller must know that the row exists. The
// hierarchy row keeps its place and gets new flags and a new icon.
void CItemPanel::moveToCategory(ISelectable* pSelectable)
{
    QTreeWidgetItem* row = m_categoryRowOf.value(pSelectable);
    QTreeWidgetItem* top = row;
    // Climbs past a group heading, if there is one, to the category heading that holds the row.
    while (top->parent())
        top = top->parent();
    const int at = m_categoryItemList.indexOf(top);
    const qint64 old = at >= 0 ? m_categoryMaskList.at(at) : std::numeric_limits<qint64>::min();
    const qint64 category = pSelectable->getMask();
    if (old == category)
        return;
    QTreeWidgetItem* categoryItem = findOrCreateCategoryItem(category);
    // Without a heading for the new category the row stays where it was.
    if (!categoryItem)
        return;
    deferLayouts();

    // Taking a row out of the tree drops its selection, so the state is noted here and set again
    // once the row is in its new place.
    const bool selected = row->isSelected();
    m_bUpdatingSelection = true;
    QTreeWidgetItem* oldParent = row->parent();
    oldParent->removeChild(row);
    if (getIsGroupItem(oldParent)) {
        // The group may have lost its last row and is then deleted; oldParent must not be used
        // after this branch.
        if (oldParent->childCount() == 0)
            removeGroupIfEmpty(oldParent);
        else
            updateGroupVisibility(oldParent);
    }
    QTreeWidgetItem* parent = categoryItem;
    if (getIsGroupedCategory(category))
        parent = findOrCreateGroup(categoryItem, getGroupName(pSelectable));
    const qint64 order = pSelectable->getItemOrder();
    parent->insertChild(insertPosition(parent, order), row);
    noteInserted(parent, order);
    row->setSelected(selected);
    m_bUpdatingSelection = false;

    const Qt::ItemFlags flags = inside(category, WidgetManager()->getMask()) ? kEnabledRowFlags : kRowFlags;
    row->setFlags(flags);
    if (QTreeWidgetItem* hierarchyRow = m_hierarchyRowOf.value(pSelectable)) {
        hierarchyRow->setFlags(flags);
        if (CModuleInterface* mod = module())
            hierarchyRow->setIcon(0, mod->getCategoryIcon(category));
    }
    updateGroupVisibility(parent);
    // Both categories are counted afresh, which writes their groups' labels too.
    if (at >= 0)
        updateCategory(old);
    updateCategory(category);
}

// Brings both rows of a selectable up to date after it changed: texts, group, visibility and place
// in the hierarchy. Does nothing when it has no row here, when the manager does not know it or
// when the simulation is gone.
void CItemPanel::updateSelectable(ISelectable* pSelectable)
{
    QTreeWidgetItem* row = m_categoryRowOf.value(pSelectable);
    if (!row || !SelectableManager()->isFound(pSelectable) || !simulation())
        return;
    takeRowsLeaving();
    deferLayouts();
    const QStringList texts = columnTexts(pSelectable);
    const qint64 category = pSelectable->getMask();
    const bool grouped = getIsGroupedCategory(category);
    // Written first: the filter tests below read the new texts from the rows.
    writeRowTexts(row, texts);
    // A row that moves to another group stays in its category, whose counts
    // stay: only the groups' labels change.
    if (grouped)
        moveSelectableToGroup(row, pSelectable);
    row->setHidden(!getIsPassFilter(ItemTreeType_Category, pSelectable));
    // Read again from the row, since the move above may have given it another group.
    if (grouped)
        updateGroupVisibility(row->parent());
    QTreeWidgetItem* hierarchyRow = m_hierarchyRowOf.value(pSelectable);
    writeRowTexts(hierarchyRow, texts);
    hierarchyRow->setHidden(!getIsPassFilter(ItemTreeType_Hierarchy, pSelectable));
    // Keeps the hierarchy in step with a parent that changed. The lookup gives null for a
    // selectable without a parent or whose parent has no row here.
    m_pHierarchyTreeList->changeParent(hierarchyRow, m_hierarchyRowOf.value(pSelectable->getParent()));
    // A selectable under another (a block's face, a boundary attached to its
    // block, whether placed there before or after its row came) can make
    // that one drawn, which its own label counted without it: the labels
    // count again.
    if (pSelectable->getParent()) {
        countDrawnAncestors(pSelectable);
        noteDisplayChanged();
    }
}

void CItemPanel::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // While a hold lives, a deletion is just noted and the rows go together when it ends.
    // Otherwise the code below removes them at once.
    if (selectionHolds() > 0) {
        if (m_categoryRowOf.contains(pSelectable))
            noteRowsLeaving(pSelectable);
        return;
    }
    takeRowsLeaving();
    // One index serves the three row lists; it has to be taken before the first of them is
    // shortened.
    const int k = m_selectableList.indexOf(pSelectable);
    if (k < 0)
        return;
    deferLayouts();
    m_selectableList.remove(k);
    QTreeWidgetItem* row = m_categoryRowList.takeAt(k);
    QTreeWidgetItem* hierarchyRow = m_hierarchyRowList.at(k);
    QTreeWidgetItem* oldParent = row->parent();
    // The maps are cleaned before the items are deleted, so that no handler can reach the
    // selectable through a row that is going.
    unregisterSelectableItems(row, hierarchyRow);
    m_categoryRowOf.remove(pSelectable);
    m_hierarchyRowOf.remove(pSelectable);
    m_countedShown.remove(pSelectable);
    QTreeWidgetItem* top = row;
    while (top->parent())
        top = top->parent();
    const int at = m_categoryItemList.indexOf(top);
    // Deleting a selected row reports a selection change, which must not be read as a choice by
    // the user.
    m_bUpdatingSelection = true;
    delete row;
    m_bUpdatingSelection = false;
    const bool grouped = getIsGroupItem(oldParent);
    if (grouped) {
        if (oldParent->childCount() == 0) {
            removeGroupIfEmpty(oldParent);
            // The group is gone; null keeps the label update below from touching it.
            oldParent = nullptr;
        } else {
            updateGroupVisibility(oldParent);
        }
    }
    if (at >= 0) {
        // The manager tells the panel before it lets go of the selectable, so
        // the row was counted: the label is counted down, not afresh. Its
        // drawables have left already, so whether it was shown is counted
        // again on the next turn of the event loop.
        const qint64 category = m_categoryMaskList.at(at);
        auto counts = m_countsOf.find(category);
        if (counts != m_countsOf.end() && SelectableManager()->isFound(pSelectable) && counts.value().total > 0) {
            --counts.value().total;
            // Keeps the shown count within the total until the recount: from 5 / 5 the label goes
            // to 4 / 4. From 3 / 5 it goes to 3 / 4, and if the row that went was a drawn one the
            // recount makes it 2 / 4.
            counts.value().shown = qMin(counts.value().shown, counts.value().total);
            noteDisplayChanged();
            writeCategoryLabel(category, counts.value());
            if (grouped && oldParent)
                countOutOfGroupLabel(oldParent);
        } else {
            updateCategory(category);
        }
    }

    m_hierarchyRowList.remove(k);
    // The row has left m_hierarchyRowOf and so no longer passes the filter. An ancestor that was
    // visible just because of it is hidden now, while the row's parent link can still be followed.
    updateParentVisibility(hierarchyRow);
    QTreeWidgetItem* newParent = hierarchyRow->parent();
    // The children must be moved out before the row is deleted, as Qt deletes an item's children
    // with it. Taken from the last, children a, b, c arrive at the new parent as c, b, a.
    for (int i = hierarchyRow->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = hierarchyRow->takeChild(i);
        if (newParent)
            newParent->addChild(child);
        else
            m_pHierarchyTreeList->addTopLevelItem(child);
    }
    m_bUpdatingSelection = true;
    delete hierarchyRow;
    m_bUpdatingSelection = false;
}

// Records a deletion during a hold. The maps forget the rows at once, but the items stay in the
// trees and in the three row lists, whose selectable may soon be gone. Code that walks
// m_selectableList therefore has to call takeRowsLeaving first.
void CItemPanel::noteRowsLeaving(ISelectable* pSelectable)
{
    deferLayouts();
    QTreeWidgetItem* row = m_categoryRowOf.take(pSelectable);
    QTreeWidgetItem* hierarchyRow = m_hierarchyRowOf.take(pSelectable);
    unregisterSelectableItems(row, hierarchyRow);
    m_countedShown.remove(pSelectable);
    // The panel enters the shared list with its first noted row only, so it stands there once
    // however many rows follow.
    if (m_leavingRows.isEmpty() && m_leavingHierarchyRows.isEmpty())
        leavingOwed().append(this);
    m_leavingRows.insert(row);
    m_leavingHierarchyRows.append(hierarchyRow);
    QTreeWidgetItem* top = row;
    while (top->parent())
        top = top->parent();
    const int at = m_categoryItemList.indexOf(top);
    if (at >= 0) {
        // Counted down as a row leaving alone is; the label written once
        // the rows went.
        const qint64 category = m_categoryMaskList.at(at);
        m_leavingCategories.insert(category);
        auto counts = m_countsOf.find(category);
        if (counts != m_countsOf.end() && SelectableManager()->isFound(pSelectable) && counts.value().total > 0) {
            --counts.value().total;
            counts.value().shown = qMin(counts.value().shown, counts.value().total);
            noteDisplayChanged();
        } else {
            // Without a count to go down from, the category is marked for a full count, done once
            // when the rows are taken.
            m_recountedCategories.insert(category);
        }
    }
    updateParentVisibility(hierarchyRow);
}

// Removes the noted rows in one pass: the row lists are shortened, staying children of leaving
// hierarchy rows move up, the trees drop the rows and the labels are written. With nothing noted
// it costs two tests, so callers can put it in front of any work on the rows.
void CItemPanel::takeRowsLeaving()
{
    if (m_leavingRows.isEmpty() && m_leavingHierarchyRows.isEmpty())
        return;
    // The notes are emptied before the work starts: should this be entered again meanwhile, it
    // finds nothing to do and cannot take a row twice.
    const QSet<QTreeWidgetItem*> rows = std::exchange(m_leavingRows, {});
    const QVector<QTreeWidgetItem*> hierarchyRows = std::exchange(m_leavingHierarchyRows, {});
    const QSet<qint64> categories = std::exchange(m_leavingCategories, {});
    const QSet<qint64> recounted = std::exchange(m_recountedCategories, {});
    deferLayouts();
    // The former value is put back at the end, as a caller may already have muted the trees.
    const bool updating = std::exchange(m_bUpdatingSelection, true);

    // The row lists keep their order.
    int kept = 0;
    // Closes the gaps in place: with rows 1 and 3 of five leaving, entries 0, 2, 4 move to 0, 1, 2
    // and the lists shrink to 3. The rows are compared and not the selectables, which are no
    // longer looked into here.
    for (int k = 0; k < m_selectableList.size(); ++k) {
        if (rows.contains(m_categoryRowList.at(k)))
            continue;
        m_selectableList[kept] = m_selectableList.at(k);
        m_categoryRowList[kept] = m_categoryRowList.at(k);
        m_hierarchyRowList[kept] = m_hierarchyRowList.at(k);
        ++kept;
    }
    m_selectableList.resize(kept);
    m_categoryRowList.resize(kept);
    m_hierarchyRowList.resize(kept);

    // The hierarchy rows under one that goes move up to its parent, last
    // first, to the end, as when it went alone; one that goes after it (a
    // block's wall after the block) goes from its parent's place instead.
    const QSet<QTreeWidgetItem*> leaving(hierarchyRows.begin(), hierarchyRows.end());
    QSet<QTreeWidgetItem*> gone;
    // For a leaving row whose leaving parent was handled before it, the place its staying children
    // go to. With block B at the top and wall W under it both leaving, B notes "top level" for W,
    // and a staying child of W then goes there and not under B.
    QHash<QTreeWidgetItem*, QTreeWidgetItem*> above;
    bool hierarchyLost = false;
    for (QTreeWidgetItem* row : hierarchyRows) {
        const auto moved = above.constFind(row);
        QTreeWidgetItem* up = moved != above.constEnd() ? moved.value() : row->parent();
        // Counting down keeps the indexes of the children still to be visited valid while others
        // are taken out.
        for (int i = row->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = row->child(i);
            // This child was handled earlier and has no staying children left; it is deleted
            // together with this row.
            if (gone.contains(child))
                continue;
            if (leaving.contains(child)) {
                above.insert(child, up);
                continue;
            }
            // A row moved so leaves the selection, as it did alone.
            hierarchyLost = hierarchyLost || child->isSelected();
            row->takeChild(i);
            if (up)
                up->addChild(child);
            else
                m_pHierarchyTreeList->addTopLevelItem(child);
        }
        gone.insert(row);
    }

    // The groups they leave; then the rows go, one removal per parent.
    QSet<QTreeWidgetItem*> groups;
    // The groups are collected now, because the rows' parent links end with the rows.
    for (QTreeWidgetItem* row : rows)
        if (getIsGroupItem(row->parent()))
            groups.insert(row->parent());
    const bool categoryLost = takeRows(m_pCategoryTreeList, rows);
    // The call stands on the left of the "or" on purpose: on the right it would be skipped
    // whenever hierarchyLost is already true, and the rows would stay.
    hierarchyLost = takeRows(m_pHierarchyTreeList, leaving) || hierarchyLost;
    for (QTreeWidgetItem* group : qAsConst(groups)) {
        if (group->childCount() == 0) {
            removeGroupIfEmpty(group);
        } else {
            updateGroupVisibility(group);
            writeGroupLabel(group);
        }
    }
    for (qint64 category : categories) {
        // A full count for categories that had no usable count; for the others the count lowered
        // row by row is written just once.
        if (recounted.contains(category))
            updateCategory(category);
        else
            writeCategoryLabel(category, m_countsOf.value(category));
    }
    m_bUpdatingSelection = updating;
    // The tree whose selection changed last when the rows went one by one
    // (each row's hierarchy row went after its category row).
    if (hierarchyLost || categoryLost)
        oweSelection(!hierarchyLost);
}

// Deletes many rows by rebuilding the child lists of the parents that hold them: each such parent
// gives up its children, the leaving ones are deleted and the rest are added back together.
// Returns whether a selected row was among those deleted.
bool CItemPanel::takeRows(QTreeWidget* tree, const QSet<QTreeWidgetItem*>& rows)
{
    // Only the rows whose parent stays: the others go with it.
    QVector<QTreeWidgetItem*> parents;
    QSet<QTreeWidgetItem*> seen;
    for (QTreeWidgetItem* row : rows) {
        QTreeWidgetItem* parent = row->parent() ? row->parent() : tree->invisibleRootItem();
        // A row under a leaving parent needs no work of its own, since deleting the parent deletes
        // it.
        if (rows.contains(parent) || seen.contains(parent))
            continue;
        seen.insert(parent);
        parents.append(parent);
    }
    if (parents.isEmpty())
        return false;
    // Read before a child is taken, as the rows that are taken out lose their selection even if
    // they come back. The set makes the tests below quick.
    const QList<QTreeWidgetItem*> selectedList = tree->selectedItems();
    const QSet<QTreeWidgetItem*> selected(selectedList.begin(), selectedList.end());
    bool lost = false;
    QVector<QTreeWidgetItem*> reselected;
    for (QTreeWidgetItem* parent : qAsConst(parents)) {
        // What the tree keeps of the rows that stay, which leave it for a moment.
        struct SState
        {
            QTreeWidgetItem* row;
            bool hidden;
            bool expanded;
            bool spanned;
        };
        // Only children with something to restore are noted, so a plain visible row costs nothing
        // here.
        QVector<SState> states;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (rows.contains(child))
                continue;
            const bool hidden = child->isHidden();
            // The expanded state matters just for a row with children.
            const bool expanded = child->childCount() > 0 && child->isExpanded();
            // Only headings span the columns.
            const bool spanned = getIsGroupItem(child) && child->isFirstColumnSpanned();
            if (hidden || expanded || spanned)
                states.append(SState{child, hidden, expanded, spanned});
        }
        const QList<QTreeWidgetItem*> children = parent->takeChildren();
        QList<QTreeWidgetItem*> staying;
        staying.reserve(children.size());
        for (QTreeWidgetItem* child : children) {
            if (!rows.contains(child)) {
                staying.append(child);
                if (selected.contains(child))
                    reselected.append(child);
            } else {
                lost = lost || selected.contains(child);
                delete child;
            }
        }
        parent->addChildren(staying);
        // Hidden, expanded and spanned are kept by the tree and not by the item, so they can be
        // set again only now that the rows are back in it.
        for (const SState& state : qAsConst(states)) {
            if (state.hidden)
                state.row->setHidden(true);
            if (state.expanded)
                state.row->setExpanded(true);
            if (state.spanned)
                state.row->setFirstColumnSpanned(true);
        }
    }
    // The rest of the selection (rows under other parents, groups) stays;
    // the rows gone are not looked at.
    for (QTreeWidgetItem* item : selectedList)
        if (!rows.contains(item) && !seen.contains(item->parent() ? item->parent() : tree->invisibleRootItem()))
            reselected.append(item);
    // Replaces the whole selection with the staying rows gathered above, in ranges and not row by
    // row.
    applySelection(tree, reselected);
    return lost;
}

// Notes which selectable a row stands for. Either row may be null: SlotSelectableCreated registers
// the category row before the hierarchy row exists.
void CItemPanel::registerSelectableItems(ISelectable* pSelectable, QTreeWidgetItem* categoryRow,
                                         QTreeWidgetItem* hierarchyRow)
{
    if (categoryRow)
        m_categoryRowMap.insert(categoryRow, pSelectable);
    if (hierarchyRow)
        m_hierarchyRowMap.insert(hierarchyRow, pSelectable);
}

void CItemPanel::unregisterSelectableItems(QTreeWidgetItem* categoryRow, QTreeWidgetItem* hierarchyRow)
{
    if (categoryRow)
        m_categoryRowMap.remove(categoryRow);
    if (hierarchyRow)
        m_hierarchyRowMap.remove(hierarchyRow);
}

// Null for category and group headings, which stand for no single selectable.
ISelectable* CItemPanel::getCategoryItemSelectable(QTreeWidgetItem* pItem) const
{
    return m_categoryRowMap.value(pItem);
}

ISelectable* CItemPanel::getHierarchyItemSelectable(QTreeWidgetItem* pItem) const
{
    return m_hierarchyRowMap.value(pItem);
}

bool CItemPanel::getIsSrc(const QObject* pObject) const
{
    return pObject && (pObject == m_pCategoryTreeList || pObject == m_pHierarchyTreeList);
}

// ---- Groups -----------------------------------------------------------------

bool CItemPanel::getIsGroupedCategory(qint64 category) const
{
    CModuleInterface* mod = module();
    return mod && mod->getIsGroupedCategory(category);
}

// The trimmed first column names the group, so "Wall" and " Wall " share one. Blank names and a
// null selectable fall under "Unnamed".
QString CItemPanel::getGroupName(const ISelectable* pSelectable) const
{
    const QString name = pSelectable ? pSelectable->getColumnText(0).trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Unnamed") : name;
}

bool CItemPanel::getIsGroupItem(const QTreeWidgetItem* item)
{
    return item && item->data(0, kGroupMarkRole).toInt() == 1;
}

// Sorts without regard to case first and uses the case only to separate names that are otherwise
// equal. "inlet" comes before "Wall", while "Wall" and "wall" stay two groups in a fixed order; 0
// means identical names.
int CItemPanel::compareGroupNames(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
}

// Compares the stored name exactly, case included, and not the label with its counts. A null
// heading gives null.
QTreeWidgetItem* CItemPanel::findGroup(QTreeWidgetItem* categoryItem, const QString& name) const
{
    for (int i = 0; categoryItem && i < categoryItem->childCount(); ++i) {
        QTreeWidgetItem* child = categoryItem->child(i);
        if (getIsGroupItem(child) && child->data(0, kGroupNameRole).toString() == name)
            return child;
    }
    return nullptr;
}

// The index before the first group whose name sorts after the new one, or right after the last
// group. With groups Inlet and Wall, Outlet gets index 1.
int CItemPanel::calcGroupInsertIndex(QTreeWidgetItem* categoryItem, const QString& name) const
{
    int index = 0;
    for (int i = 0; i < categoryItem->childCount(); ++i) {
        QTreeWidgetItem* child = categoryItem->child(i);
        if (!getIsGroupItem(child))
            continue;
        if (compareGroupNames(child->data(0, kGroupNameRole).toString(), name) > 0)
            return i;
        index = i + 1;
    }
    return index;
}

// The group comes back already in the tree, with a label that has no counts yet; the caller adds
// the row and then has the label written. Null only for a null heading.
QTreeWidgetItem* CItemPanel::findOrCreateGroup(QTreeWidgetItem* categoryItem, const QString& name)
{
    if (!categoryItem)
        return nullptr;
    if (QTreeWidgetItem* group = findGroup(categoryItem, name))
        return group;
    auto* group = new QTreeWidgetItem;
    group->setData(0, kGroupNameRole, name);
    group->setData(0, kGroupMarkRole, 1);
    writeHeading(group, name);
    group->setFlags(kHeadFlags);
    FontScaling().updateFont(group, true);
    categoryItem->insertChild(calcGroupInsertIndex(categoryItem, name), group);
    group->setFirstColumnSpanned(true);
    return group;
}

// Can be called with any parent of a row: null, a category heading or a group that still has rows
// is left alone. After the call a pointer to an emptied group must not be used.
void CItemPanel::removeGroupIfEmpty(QTreeWidgetItem* item)
{
    if (!getIsGroupItem(item) || item->childCount() > 0)
        return;
    if (QTreeWidgetItem* parent = item->parent())
        parent->removeChild(item);
    // Both maps are keyed by the item's address, which a later group may be given; entries left
    // behind would pass on the old bound and counts.
    forgetItem(item);
    m_groupCountsOf.remove(item);
    m_bUpdatingSelection = true;
    delete item;
    m_bUpdatingSelection = false;
}

// Follows a change of the selectable's first column, which names its group. Does nothing when the
// group is the same or the category has no heading. The labels are written before the old group
// may be deleted.
void CItemPanel::moveSelectableToGroup(QTreeWidgetItem* row, ISelectable* pSelectable)
{
    QTreeWidgetItem* categoryItem = categoryItemOf(pSelectable->getMask());
    QTreeWidgetItem* group = findOrCreateGroup(categoryItem, getGroupName(pSelectable));
    QTreeWidgetItem* old = row->parent();
    if (!group || group == old)
        return;
    const bool selected = row->isSelected();
    m_bUpdatingSelection = true;
    if (old)
        old->removeChild(row);
    group->addChild(row);
    // The row was added at the end of its group. Raising the group's bound keeps a later row with
    // a smaller order from being appended after it unchecked.
    noteInserted(group, pSelectable->getItemOrder());
    row->setSelected(selected);
    m_bUpdatingSelection = false;
    writeGroupLabel(group);
    if (old && getIsGroupItem(old) && old->childCount() > 0)
        writeGroupLabel(old);
    removeGroupIfEmpty(old);
}

// A group is visible as long as one of its rows is. Other items are ignored, so callers may pass a
// row's parent without knowing whether it is a group.
void CItemPanel::updateGroupVisibility(QTreeWidgetItem* item)
{
    if (!getIsGroupItem(item))
        return;
    bool anyShown = false;
    for (int i = 0; i < item->childCount() && !anyShown; ++i)
        anyShown = !item->child(i)->isHidden();
    item->setHidden(!anyShown);
}

// Runs after the rows were filtered and overrides that result for groups whose own name contains
// the filter: their rows are all shown again. The remaining groups are shown or hidden after their
// rows.
void CItemPanel::updateGroupsVisibility()
{
    const QString filter = m_pFilterE->text();
    for (int c = 0; c < m_categoryMaskList.size(); ++c) {
        if (!getIsGroupedCategory(m_categoryMaskList.at(c)))
            continue;
        QTreeWidgetItem* categoryItem = m_categoryItemList.at(c);
        for (int i = 0; i < categoryItem->childCount(); ++i) {
            QTreeWidgetItem* group = categoryItem->child(i);
            if (!getIsGroupItem(group))
                continue;
            if (!filter.isEmpty() && group->data(0, kGroupNameRole).toString().contains(filter, Qt::CaseInsensitive)) {
                for (int r = 0; r < group->childCount(); ++r)
                    group->child(r)->setHidden(false);
            }
            updateGroupVisibility(group);
        }
    }
}

// ---- Labels -----------------------------------------------------------------

void CItemPanel::updateCategory(qint64 nCategory)
{
    // -1 asks for all headings of the panel.
    if (nCategory == -1) {
        for (qint64 category : qAsConst(m_categoryMaskList))
            updateCategory(category);
        return;
    }
    QTreeWidgetItem* categoryItem = categoryItemOf(nCategory);
    if (!categoryItem)
        return;
    // Rows of selectables the manager still holds for this view count (one
    // that is going still has its row); looked up, not listed, as a case of
    // thousands of blocks updates its labels as often.
    auto registered = [this](const ISelectable* s) {
        return SelectableManager()->isFound(s, m_nViewId) && s->getSimulationId() == m_nSimulationId;
    };

    SCounts counts;
    // An explicit stack walks the rows directly under the heading as well as those under its
    // groups. Hidden rows are counted too, so the filter does not change the numbers.
    QVector<QTreeWidgetItem*> pending{categoryItem};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            ISelectable* s = m_categoryRowMap.value(child);
            if (s && registered(s)) {
                ++counts.total;
                if (s->getDrawsAnything()) {
                    ++counts.shown;
                    // The set remembers which selectables the shown count includes.
                    // countDrawnAncestors reads it to avoid adding one twice, so it must change
                    // together with the count.
                    m_countedShown.insert(s);
                } else {
                    m_countedShown.remove(s);
                }
            }
            if (child->childCount() > 0)
                pending.append(child);
        }
    }
    // The stored counts are the base from which single arrivals and departures are counted on.
    m_countsOf.insert(nCategory, counts);
    writeCategoryLabel(nCategory, counts);
    if (getIsGroupedCategory(nCategory)) {
        for (int i = 0; i < categoryItem->childCount(); ++i) {
            if (getIsGroupItem(categoryItem->child(i)))
                writeGroupLabel(categoryItem->child(i));
        }
    }
}

void CItemPanel::countDrawnAncestors(const ISelectable* pSelectable)
{
    // A block whose row came before its faces was counted as drawing
    // nothing; a face that draws makes it drawn. Its label says so now, not
    // at the next recount, which the panel's paint may come before.
    if (!pSelectable->getDrawsAnything())
        return;
    // The whole chain is followed, as a child that draws can make a grandparent drawn as well as
    // its parent.
    for (ISelectable* above = pSelectable->getParent(); above; above = above->getParent()) {
        QTreeWidgetItem* row = m_categoryRowOf.value(above);
        // Skips an ancestor without a row here and one already counted as shown, which would
        // otherwise be added again with each further child.
        if (!row || m_countedShown.contains(above) || !above->getDrawsAnything())
            continue;
        m_countedShown.insert(above);
        const qint64 category = above->getMask();
        auto counts = m_countsOf.find(category);
        // Adding one here would put shown above total, or there is nothing to add to; a full count
        // settles it.
        if (counts == m_countsOf.end() || counts.value().shown >= counts.value().total) {
            updateCategory(category);
            continue;
        }
        ++counts.value().shown;
        writeCategoryLabel(category, counts.value());
        if (getIsGroupItem(row->parent()))
            writeGroupLabel(row->parent());
    }
}

// Writes for example "Walls (3 / 5)", three of five drawn, and the bare name for a heading without
// children. Stores nothing: callers keep m_countsOf themselves.
void CItemPanel::writeCategoryLabel(qint64 category, const SCounts& counts)
{
    QTreeWidgetItem* categoryItem = categoryItemOf(category);
    CModuleInterface* mod = module();
    if (!categoryItem || !mod)
        return;
    const QString name = mod->getCategoryName(category);
    writeHeading(categoryItem, categoryItem->childCount() > 0
                                   ? QStringLiteral("%1 (%2 / %3)").arg(name).arg(counts.shown).arg(counts.total)
                                   : name);
}

// Counts the group's rows afresh and stores the result for later steps of one. The total is the
// number of rows; a row whose selectable the manager no longer holds is not asked whether it
// draws.
void CItemPanel::writeGroupLabel(QTreeWidgetItem* group)
{
    const QString name = group->data(0, kGroupNameRole).toString();
    if (group->childCount() == 0) {
        writeHeading(group, name);
        return;
    }
    SCounts counts;
    counts.total = group->childCount();
    for (int i = 0; i < group->childCount(); ++i) {
        const ISelectable* s = m_categoryRowMap.value(group->child(i));
        if (s && SelectableManager()->isFound(s, m_nViewId) && s->getDrawsAnything())
            ++counts.shown;
    }
    m_groupCountsOf.insert(group, counts);
    writeGroupCounts(group, counts);
}

void CItemPanel::countIntoGroupLabel(QTreeWidgetItem* group, const ISelectable* added)
{
    // Counted on from the group's last count, which its new row alone
    // changed; counted afresh without one.
    auto counts = m_groupCountsOf.find(group);
    // The stored count is usable only if it is exactly one short of the rows now present: 4 stored
    // and 5 present is counted on, 4 stored and 6 present is counted afresh.
    if (counts == m_groupCountsOf.end() || counts.value().total + 1 != group->childCount()) {
        writeGroupLabel(group);
        return;
    }
    ++counts.value().total;
    if (added->getDrawsAnything())
        ++counts.value().shown;
    writeGroupCounts(group, counts.value());
}

void CItemPanel::countOutOfGroupLabel(QTreeWidgetItem* group)
{
    // Counted down from the group's last count; whether the row that went
    // was shown the next recount of the labels says.
    auto counts = m_groupCountsOf.find(group);
    // The same check downwards: the stored total must be exactly one more than the rows left.
    if (counts == m_groupCountsOf.end() || counts.value().total - 1 != group->childCount()) {
        writeGroupLabel(group);
        return;
    }
    --counts.value().total;
    counts.value().shown = qMin(counts.value().shown, counts.value().total);
    writeGroupCounts(group, counts.value());
}

void CItemPanel::writeGroupCounts(QTreeWidgetItem* group, const SCounts& counts)
{
    writeHeading(group, QStringLiteral("%1 (%2 / %3)")
                            .arg(group->data(0, kGroupNameRole).toString())
                            .arg(counts.shown)
                            .arg(counts.total));
}

// ---- Filter -----------------------------------------------------------------

bool CItemPanel::passesFilterTexts(QTreeWidgetItem* row) const
{
    const QString filter = m_pFilterE->text();
    for (int column = 0; column < m_pCategoryTreeList->columnCount(); ++column) {
        const QString text = row->text(column);
        if (!text.isEmpty() && text.contains(filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// An empty filter passes everything; otherwise a column text has to contain it, whatever the case.
// In the hierarchy a row also passes through its descendants, so with "wall" the row "Block 1"
// stays visible above its child "Wall 3", while in the category tree it is hidden.
bool CItemPanel::getIsPassFilter(ItemTreeType_e eTree, ISelectable* pSelectable) const
{
    if (m_pFilterE->text().isEmpty())
        return true;
    QTreeWidgetItem* row = eTree == ItemTreeType_Category ? m_categoryRowOf.value(pSelectable)
                                                          : m_hierarchyRowOf.value(pSelectable);
    // A selectable without a row fails. This is also how one that is being deleted stops holding
    // its ancestors visible.
    if (!row)
        return false;
    bool anyText = false;
    for (int column = 0; column < m_pCategoryTreeList->columnCount(); ++column) {
        const QString text = row->text(column);
        if (text.isEmpty())
            continue;
        if (text.contains(m_pFilterE->text(), Qt::CaseInsensitive))
            return true;
        anyText = true;
    }
    if (anyText && eTree == ItemTreeType_Hierarchy) {
        for (ISelectable* child : pSelectable->getChildList()) {
            if (getIsPassFilter(ItemTreeType_Hierarchy, child))
                return true;
        }
    }
    return false;
}

// Decides again for each ancestor of a row whether it passes the filter. A hidden row gives its
// ancestors no reason to change, so nothing is done for it.
void CItemPanel::updateParentVisibility(QTreeWidgetItem* row)
{
    if (!row || row->isHidden() || !simulation())
        return;
    for (QTreeWidgetItem* parent = row->parent(); parent && m_hierarchyRowMap.contains(parent);
         parent = parent->parent())
        parent->setHidden(!getIsPassFilter(ItemTreeType_Hierarchy, m_hierarchyRowMap.value(parent)));
}

void CItemPanel::on_m_pFilterE_textChanged(const QString&)
{
    // Rows noted as leaving still stand in the lists walked below, with selectables that may be
    // gone.
    takeRowsLeaving();
    for (int k = 0; k < m_selectableList.size(); ++k) {
        ISelectable* s = m_selectableList.at(k);
        m_categoryRowList.at(k)->setHidden(!getIsPassFilter(ItemTreeType_Category, s));
        m_hierarchyRowList.at(k)->setHidden(!getIsPassFilter(ItemTreeType_Hierarchy, s));
    }
    // Comes after the rows, since a group's visibility follows from theirs and a group matched by
    // name shows its rows again.
    updateGroupsVisibility();
}

// ---- Masks and pages --------------------------------------------------------

void CItemPanel::updateMask()
{
    takeRowsLeaving();
    CModuleInterface* mod = module();
    // Without a module the mask is 0, which greys the rows of all categories other than 0. A mask
    // of -1 enables every row.
    const qint64 mask = mod ? mod->getMask(m_nSimulationId) : 0;
    deferLayouts();
    for (int k = 0; k < m_selectableList.size(); ++k) {
        const qint64 category = m_selectableList.at(k)->getMask();
        const Qt::ItemFlags flags = mask == -1 || inside(category, mask) ? kEnabledRowFlags : kRowFlags;
        // Only rows whose flags change are told: each change has the tree
        // measure the row again, thousands of times on a case of thousands of
        // blocks that no mask change reaches.
        for (QTreeWidgetItem* row : {m_categoryRowList.at(k), m_hierarchyRowList.at(k)}) {
            if (row->flags() != flags)
                row->setFlags(flags);
        }
    }
}

// Sets the page, the two radio buttons and the stored view together. setChecked does not emit
// clicked, so the radio buttons' slots do not call back into this.
void CItemPanel::setItemListView(ItemListView_e eView)
{
    m_pTreeStack->setCurrentIndex(eView == ItemListView_Hierarchy ? 1 : 0);
    m_pCategoryViewCB->setChecked(eView != ItemListView_Hierarchy);
    m_pHierarchyViewCB->setChecked(eView == ItemListView_Hierarchy);
    m_eItemListView = eView;
}

void CItemPanel::on_actionCategory_View_triggered() { setItemListView(ItemListView_Category); }
void CItemPanel::on_actionHierarchy_View_triggered() { setItemListView(ItemListView_Hierarchy); }
void CItemPanel::on_m_pCategoryViewCB_clicked() { setItemListView(ItemListView_Category); }
void CItemPanel::on_m_pHierarchyViewCB_clicked() { setItemListView(ItemListView_Hierarchy); }

// ---- Selection --------------------------------------------------------------

bool CItemPanel::controlHeld() const
{
    return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// Replaces the tree's selection with the given rows; the list may hold rows under different
// parents. It reports selection changes like any other, so callers mute the trees through
// m_bUpdatingSelection.
void CItemPanel::applySelection(QTreeWidget* tree, const QVector<QTreeWidgetItem*>& rows)
{
    tree->clearSelection();
    if (rows.isEmpty())
        return;
    // One walk over the children of every parent that holds a chosen row;
    // runs of chosen neighbours become one range.
    const QSet<QTreeWidgetItem*> chosen(rows.begin(), rows.end());
    QVector<QTreeWidgetItem*> parents;
    QSet<QTreeWidgetItem*> seen;
    for (QTreeWidgetItem* row : rows) {
        QTreeWidgetItem* parent = row->parent() ? row->parent() : tree->invisibleRootItem();
        if (!seen.contains(parent)) {
            seen.insert(parent);
            parents.append(parent);
        }
    }
    QAbstractItemModel* model = tree->model();
    const int lastColumn = tree->columnCount() - 1;
    QItemSelection selection;
    for (QTreeWidgetItem* parent : qAsConst(parents)) {
        QModelIndex parentAt;
        if (parent != tree->invisibleRootItem()) {
            // The child indexes on the way from the top down to the parent. For the second group
            // of the third category they are 2, 1, and following them gives the parent's model
            // index.
            QVector<int> chain;
            for (QTreeWidgetItem* at = parent; at; at = at->parent()) {
                QTreeWidgetItem* up = at->parent() ? at->parent() : tree->invisibleRootItem();
                chain.prepend(up->indexOfChild(at));
            }
            for (int row : chain)
                parentAt = model->index(row, 0, parentAt);
        }
        const int count = parent->childCount();
        int start = -1;
        // Runs one step past the last child so that a run reaching the end is closed as well.
        // Chosen children 2, 3, 4 and 7 become the ranges 2 to 4 and 7 to 7.
        for (int i = 0; i <= count; ++i) {
            const bool in = i < count && chosen.contains(parent->child(i));
            if (in && start < 0)
                start = i;
            if (!in && start >= 0) {
                selection.append(QItemSelectionRange(model->index(start, 0, parentAt),
                                                     model->index(i - 1, lastColumn, parentAt)));
                start = -1;
            }
        }
    }
    // The ranges are handed over in a single call, so the tree reports one change for them and not
    // one per row.
    tree->selectionModel()->select(selection, QItemSelectionModel::Select);
}

// The common end of the selections made in a tree. The caller has muted the trees and set the
// selectables; this unmutes them before the signal, so listeners find the panel in its normal
// state.
void CItemPanel::finishSelectionFromTree()
{
    // The labels count what is shown, which a selection leaves as it was.
    WidgetManager()->refreshView(m_nViewId, false, true);
    m_bUpdatingSelection = false;
    emit SelectableManager()->SignalSelectionChanged(m_nViewId, m_nSimulationId);
}

void CItemPanel::on_m_pHierarchyTreeList_itemSelectionChanged() { selectFromTree(false); }

void CItemPanel::on_m_pCategoryTreeList_itemSelectionChanged() { selectFromTree(true); }

namespace {

// The number of CRowsHold objects alive. Separate from selectionHolds: this one covers rows being
// added, the other rows being deleted and selections made meanwhile.
int& rowsHolds()
{
    static int holds = 0;
    return holds;
}

QVector<QPointer<CItemPanel>>& rowsOwed()
{
    static QVector<QPointer<CItemPanel>> panels;
    return panels;
}

} // namespace

CItemPanel::CRowsHold::CRowsHold() { ++rowsHolds(); }

// Only the end of the outermost hold acts. Each panel that cleared its trees then takes the
// selection back from the selectables in one pass.
CItemPanel::CRowsHold::~CRowsHold()
{
    if (--rowsHolds() > 0)
        return;
    // The list is emptied before it is walked, so a panel that comes to owe a pass again is
    // entered in a fresh list.
    const QVector<QPointer<CItemPanel>> panels = std::exchange(rowsOwed(), {});
    for (CItemPanel* panel : panels) {
        if (!panel || !panel->m_bRowsSelectionOwed)
            continue;
        panel->m_bRowsSelectionOwed = false;
        panel->updateSelection();
    }
}

// Called before a row is added. The first one under a hold clears the selection of both trees and
// notes the debt; later rows return at once. Nothing is lost, because updateSelection rebuilds it
// from the selectables when the hold ends.
void CItemPanel::holdRowsSelection()
{
    if (rowsHolds() == 0 || m_bRowsSelectionOwed)
        return;
    m_bRowsSelectionOwed = true;
    rowsOwed().append(this);
    // The selectables keep theirs: the trees are not heard meanwhile.
    const bool updating = m_bUpdatingSelection;
    m_bUpdatingSelection = true;
    m_pCategoryTreeList->clearSelection();
    m_pHierarchyTreeList->clearSelection();
    m_bUpdatingSelection = updating;
}

CItemPanel::CSelectionHold::CSelectionHold() { ++selectionHolds(); }

// An inner hold just counts down. The outermost takes the noted rows first and then lets each
// panel carry its tree's final selection over to the selectables, once however many rows went.
CItemPanel::CSelectionHold::~CSelectionHold()
{
    if (selectionHolds() > 1) {
        --selectionHolds();
        return;
    }
    // The rows go while the hold still lives: their trees' selection changes
    // are owed to the pass below.
    for (CItemPanel* panel : std::exchange(leavingOwed(), {}))
        if (panel)
            panel->takeRowsLeaving();
    // Lowered before the pass below: with the count still above zero, selectFromTree would only
    // note the debt again and the selection would never be applied.
    --selectionHolds();
    const QVector<QPointer<CItemPanel>> panels = std::exchange(selectionOwed(), {});
    for (CItemPanel* panel : panels) {
        if (!panel || !panel->m_bSelectionOwed)
            continue;
        panel->m_bSelectionOwed = false;
        panel->selectFromTree(panel->m_bSelectionOwedFromCategories);
    }
}

// Takes the noted rows while a hold still lives, with a turn of the events before each panel. The
// shared list is emptied first, so rows noted during such a turn by a panel already done enter it
// again.
void CItemPanel::CSelectionHold::takeRowsNow()
{
    for (const QPointer<CItemPanel>& panel : std::exchange(leavingOwed(), {})) {
        CEventTurns::takeNow();
        // The turn may have closed it.
        if (panel)
            panel->takeRowsLeaving();
    }
}

// Queues the panel once, but lets the latest call decide which tree is read: the one the user or
// the removal changed last.
void CItemPanel::oweSelection(bool fromCategories)
{
    if (!m_bSelectionOwed)
        selectionOwed().append(this);
    m_bSelectionOwed = true;
    m_bSelectionOwedFromCategories = fromCategories;
}

// Carries the selection of one tree to the selectables and from there to both trees. Changes the
// panel makes itself are ignored through the flag, and during a hold the work is noted and done
// once at its end.
void CItemPanel::selectFromTree(bool fromCategories)
{
    if (m_bUpdatingSelection)
        return;
    if (selectionHolds() > 0) {
        oweSelection(fromCategories);
        return;
    }
    m_bUpdatingSelection = true;
    QTreeWidget* source = fromCategories ? m_pCategoryTreeList : m_pHierarchyTreeList;
    (fromCategories ? m_pHierarchyTreeList : m_pCategoryTreeList)->clearSelection();
    const auto& rowOf = fromCategories ? m_categoryRowOf : m_hierarchyRowOf;
    const auto& otherRowOf = fromCategories ? m_hierarchyRowOf : m_categoryRowOf;
    const bool control = controlHeld();
    // Without Ctrl the manager's whole list for this view is walked, so selectables that have no
    // row here are deselected too. With Ctrl just those with rows are touched and the others keep
    // their state.
    const QVector<ISelectable*> targets =
        control ? m_selectableList
                : SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_nSimulationId);
    const QList<QTreeWidgetItem*> selectedList = source->selectedItems();
    const QSet<QTreeWidgetItem*> selected(selectedList.begin(), selectedList.end());
    QVector<QTreeWidgetItem*> sourceRows;
    QVector<QTreeWidgetItem*> otherRows;
    for (ISelectable* s : targets) {
        QTreeWidgetItem* row = rowOf.value(s);
        // A category row is chosen also through its category.
        const bool chosen =
            row && (selected.contains(row) || (fromCategories && selected.contains(row->parent())));
        // A greyed row is not chosen by a plain selection; with Ctrl held it is.
        const bool value = chosen && (control || row->flags().testFlag(Qt::ItemIsEnabled));
        s->setIsSelected(value);
        if (row && value) {
            sourceRows.append(row);
            otherRows.append(otherRowOf.value(s));
        }
    }
    if (fromCategories) {
        // Category items never stay selected; group items do.
        for (QTreeWidgetItem* item : selectedList) {
            if (getIsGroupItem(item))
                sourceRows.append(item);
        }
    }
    // Both trees are written from the same result. In the category tree this also selects the rows
    // of a chosen group: choosing the group "Inlet" with three enabled rows selects those three
    // and keeps the group selected.
    applySelection(m_pCategoryTreeList, fromCategories ? sourceRows : otherRows);
    applySelection(m_pHierarchyTreeList, fromCategories ? otherRows : sourceRows);
    finishSelectionFromTree();
}

void CItemPanel::on_m_pCategoryTreeList_itemClicked(QTreeWidgetItem* item, int)
{
    // Answers clicks on category headings only; rows and groups are not in this list and are dealt
    // with by the selection change.
    const int at = m_categoryItemList.indexOf(item);
    if (at < 0)
        return;
    const qint64 category = m_categoryMaskList.at(at);
    CModuleInterface* mod = module();
    const qint64 mask = mod ? mod->getMask(m_nSimulationId) : 0;
    // A category with a bit outside the mask does not react: category 6 with mask 3 leaves 4 and
    // is ignored.
    if ((category & ~mask) != 0)
        return;
    m_bUpdatingSelection = true;
    m_pHierarchyTreeList->clearSelection();
    const bool control = controlHeld();
    const QVector<ISelectable*> targets =
        control ? m_selectableList
                : SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_nSimulationId);
    const QList<QTreeWidgetItem*> selectedList = m_pCategoryTreeList->selectedItems();
    const QSet<QTreeWidgetItem*> selected(selectedList.begin(), selectedList.end());
    QVector<QTreeWidgetItem*> categoryRows;
    QVector<QTreeWidgetItem*> hierarchyRows;
    for (ISelectable* s : targets) {
        QTreeWidgetItem* row = m_categoryRowOf.value(s);
        // Chosen by mask and not by tree position, so rows inside groups are reached as well.
        // Other selectables stay selected when their own row is.
        bool value = s->getMask() == category;
        if (!value)
            value = row && selected.contains(row) && (control || row->flags().testFlag(Qt::ItemIsEnabled));
        s->setIsSelected(value);
        if (row && value) {
            categoryRows.append(row);
            hierarchyRows.append(m_hierarchyRowOf.value(s));
        }
    }
    for (QTreeWidgetItem* selectedItem : selectedList) {
        if (getIsGroupItem(selectedItem))
            categoryRows.append(selectedItem);
    }
    // The heading itself is not in the list, so it loses its selection and its rows carry it
    // instead.
    applySelection(m_pCategoryTreeList, categoryRows);
    applySelection(m_pHierarchyTreeList, hierarchyRows);
    finishSelectionFromTree();
}

// The opposite way of selectFromTree: the selectables decide and both trees follow. The trees are
// muted and SignalSelectionChanged is not emitted, so it can answer a selection made elsewhere
// without starting a round of its own.
void CItemPanel::updateSelection()
{
    takeRowsLeaving();
    m_bUpdatingSelection = true;
    QVector<QTreeWidgetItem*> categoryRows;
    QVector<QTreeWidgetItem*> hierarchyRows;
    for (int k = 0; k < m_selectableList.size(); ++k) {
        if (m_selectableList.at(k)->getIsSelected()) {
            categoryRows.append(m_categoryRowList.at(k));
            hierarchyRows.append(m_hierarchyRowList.at(k));
        }
    }
    applySelection(m_pCategoryTreeList, categoryRows);
    applySelection(m_pHierarchyTreeList, hierarchyRows);
    m_bUpdatingSelection = false;
}

// Writes a highlighted selectable's texts in bold in both trees and sets the normal weight
// otherwise; the rest of the font is kept.
void CItemPanel::updateHighlight(ISelectable* pSelectable)
{
    QTreeWidgetItem* row = m_categoryRowOf.value(pSelectable);
    if (!row)
        return;
    const int weight = pSelectable->getIsHighlighted() ? 75 : 50;
    const int columns = columnTexts(pSelectable).size();
    for (QTreeWidgetItem* item : {row, m_hierarchyRowOf.value(pSelectable)}) {
        for (int column = 0; column < columns; ++column) {
            QFont font = item->font(column);
            font.setWeight(weight);
            item->setFont(column, font);
        }
    }
}

// ---- Commands ---------------------------------------------------------------

void CItemPanel::on_m_pCategoryTreeList_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    // Headings and groups have no selectable, so a double click on them does nothing; a greyed row
    // is ignored as well.
    ISelectable* s = m_categoryRowMap.value(item);
    if (s && item->flags().testFlag(Qt::ItemIsEnabled))
        s->doubleClicked();
}

void CItemPanel::on_m_pHierarchyTreeList_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    ISelectable* s = m_hierarchyRowMap.value(item);
    if (s && item->flags().testFlag(Qt::ItemIsEnabled))
        s->doubleClicked();
}

void CItemPanel::SlotEnterPressed()
{
    ISimulation* sim = simulation();
    if (sim && sim->canEditSelected(m_nViewId))
        sim->editSelected(m_nViewId);
}

// The rows passed in are not used: what goes is the simulation's selection in this view, which the
// trees have already set.
void CItemPanel::SlotDeleteItem(QList<QTreeWidgetItem*>, qint64)
{
    ISimulation* sim = simulation();
    if (!sim || !sim->canDeleteSelected(m_nViewId))
        return;
    // As Edit > Delete: one editing step.
    if (IMainWindowBridge* window = WidgetManager()->getMainWindow()) {
        window->deleteSelection(m_nViewId, m_nSimulationId);
        return;
    }
    // Without a main window the deletion runs here. The hold lets the rows leave in one pass when
    // the function returns, after deleteSelected has finished.
    const CSelectionHold hold;
    sim->deleteSelected(m_nViewId);
}

void CItemPanel::SlotMouseRelease(Qt::MouseButton eMouseButton, qint64)
{
    if (eMouseButton == Qt::RightButton)
        emit SignalPopupMenu();
}

void CItemPanel::on_m_pRefreshSimulationB_clicked()
{
    if (!simulation())
        return;
    if (CModuleInterface* mod = module())
        mod->startRefreshSimulation(m_nSimulationId);
    if (IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow())
        mainWindow->refreshDockWidgets();
}

void CItemPanel::on_m_pDispFilesB_clicked()
{
    ISimulation* sim = simulation();
    if (!sim)
        return;
    if (sim->openDisplayFilesDialog(m_nViewId)) {
        // What the case's own dialog read is drawn at the views' next
        // paints, as a display file imported from the list is: thousands of
        // blocks drawn at once would hold the window inside the command.
        // The dialog's event loop may have let the case go.
        if (simulation())
            for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
                WidgetManager()->refreshView(view, false, true);
        return;
    }
    const QString directory = sim->getDisplayFolder();
    // Kept as an id because the search below runs events, after which the pointer may be stale; it
    // is fetched anew and compared with this.
    const qint64 simulationId = sim->getId();
    // The display files written for the case's data files, newest first,
    // read with a busy window of their own; a Cancel asks for nothing more.
    bool cancelled = false;
    QStringList paths = CDisplayStateFile::findDisplayFilesFor(sim, directory, &cancelled);
    // The case may have gone while the files were read.
    if (cancelled || !(sim = simulation()) || sim->getId() != simulationId)
        return;

    // Nothing was found for the case, so the user picks a file. A cancelled choice ends the
    // command with the stored directory unchanged.
    if (paths.isEmpty()) {
        const QString start = directory.isEmpty() ? Preferences()->getRecentDirectory() : directory;
        const QString chosen = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Select Display File"), start,
                                                             QStringLiteral("Display Files (*.disp);;All Files (*)"));
        if (chosen.isEmpty())
            return;
        Preferences()->setRecentDirectory(QFileInfo(chosen).absolutePath());
        Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
        loadDisplayFile(chosen);
        return;
    }

    // Names and paths run in parallel: the row chosen in the dialog is the index into paths.
    QStringList names;
    for (const QString& path : qAsConst(paths))
        names.append(QFileInfo(path).fileName());
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Select Display File"));
    dialog.setHeadline(QStringLiteral("Available Display Files"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setCancelButtonText(QStringLiteral("Skip"));
    dialog.setItemsBoldPinned(paths, names, sim->getDisplayFilePath());
    // The first entry, the newest file, is selected beforehand, so accepting the dialog at once
    // loads it.
    dialog.setSelectedItems({0});
    if (dialog.exec() == QDialog::Accepted) {
        const QVector<qint64> rows = dialog.getSelectedItems();
        // Accepting with no row selected loads nothing.
        if (!rows.isEmpty())
            loadDisplayFile(paths.value(int(rows.first())));
        return;
    }
    // The simulation may have gone while the dialog was open.
    if ((sim = simulation())) {
        // Skipping the list loads no file; the views are still refreshed and this one is zoomed to
        // fit.
        sim->refreshViews();
        WidgetManager()->zoomViewToFit(m_nViewId);
    }
}

// Looks the simulation up again, as the dialogs before it ran event loops, and reads the file as
// one step. An empty path is ignored.
void CItemPanel::loadDisplayFile(const QString& path)
{
    ISimulation* sim = simulation();
    if (!sim || path.isEmpty())
        return;
    CDisplayStateFile::importAsStep(sim, path, m_nViewId);
}

// ---- Drags ------------------------------------------------------------------

QMimeData* CItemPanel::supplyTreeMimeData(qint64 nId, QList<QTreeWidgetItem*> items) const
{
    // The item pointers are keys into one tree's map, so the id must name the tree the items come
    // from; an id other than the category tree's selects the hierarchy map.
    const QHash<QTreeWidgetItem*, ISelectable*>& map =
        nId == ItemTreeType_Category ? m_categoryRowMap : m_hierarchyRowMap;
    CIdDragPayload payload;
    payload.m_nSourceTag = CIdDragPayload::kTagItemPanel;
    payload.m_nViewId = m_nViewId;
    payload.m_nSimulationId = m_nSimulationId;
    for (QTreeWidgetItem* item : items) {
        ISelectable* s = map.value(item);
        // Headings and groups dragged along stand for no selectable and are left out. If nothing
        // else was dragged, the payload goes out with empty lists.
        if (!s)
            continue;
        // The three lists are filled together, so the same index in each describes the same
        // selectable.
        payload.m_itemIdList.append(s->getItemId());
        payload.m_categoryList.append(s->getMask());
        payload.m_selectableIdList.append(s->getId());
    }
    return payload.toMimeData();
}
