// CAnalyzeItemPropertyDock: the property trees, the write-back of edits, the
// refresh from the managers' notifications and the data-source table with
// Add and Remove.
#include "analysis/analyzeitempropertydock.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/customdatawidget.h"
#include "analysis/datasourcedialog.h"
#include "analysis/delegate.h"
#include "core/namelists.h"
#include "io/computationtask.h"
#include "dialogs/messageboxes.h"
#include "selectables/selectablemanager.h"
#include "simulation/fileiconengine.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "views/checklist.h"

#include <QColorDialog>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cfloat>

namespace
{
// Data role on the rows of both property trees: fillTree stores 0 on a category heading and 1 on a
// property row.
const int kRowKindRole = 14;
const char* const kVisibleIcon = ":/Icons/visible.png";
const char* const kHiddenIcon = ":/Icons/novisible.ico";
} // namespace

// The order matters: setupForm creates the trees that the delegates below are built on, and it
// also connects the dock's own widgets by name. The connections here are those from the managers.
// No item is active yet, so the dock stays without rows until SlotAnalyzeItemActivated runs.
CAnalyzeItemPropertyDock::CAnalyzeItemPropertyDock(QWidget* parent)
    : CDockWidget(parent)
{
    setupForm();
    CAnalyzeItemManager* items = AnalyzeItemManager();
    using D = CAnalyzeItemPropertyDock;
    connect(items, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &D::SlotAnalyzeItemDeleted);
    connect(items, &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged, this,
            &D::SlotAnalyzeItemDataSourceCountChanged);
    connect(items, &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &D::SlotAnalyzeItemPropertyParameterChanged);
    connect(items, &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &D::SlotDataSourcePropertyParameterChanged);
    connect(DataFilterManager(), &CDataFilterManager::SignalPropertyParameterChanged, this,
            &D::SlotFilterPropertyParameterChanged);
    // A Qt view does not take ownership of a delegate set on it. The dock therefore keeps both
    // pointers and deletes them itself in the destructor.
    m_pDataTreeDelegate = new CDelegate(m_pDataTree, 26, nullptr);
    m_pDataTree->setItemDelegate(m_pDataTreeDelegate);
    m_pItemTreeDelegate = new CDelegate(m_pItemTree, 26, nullptr);
    m_pItemTree->setItemDelegate(m_pItemTreeDelegate);
    m_sCollapsedCategoryList.clear();
    m_pStackWidget->setCurrentIndex(0);
}

CAnalyzeItemPropertyDock::~CAnalyzeItemPropertyDock()
{
    // The trees and their editors go with the form, the delegates after
    // them; what the table announces meanwhile is no user edit.
    m_bUpdating = true;
    m_pDataSourceTable->blockSignals(true);
    // Deleting the stack destroys its page with the table, both trees and all row editors. A
    // QObject leaves its parent's child list when it is deleted, so the base class does not delete
    // the stack a second time.
    delete m_pStackWidget;
    m_pStackWidget = nullptr;
    delete m_pDataTreeDelegate;
    delete m_pItemTreeDelegate;
}

// Builds the whole form in code. The object names are part of the logic: connectSlotsByName at the
// end matches them against the on_name_signal slots, so renaming a widget here without renaming
// its slot cuts the connection, and no compile error tells of it.
void CAnalyzeItemPropertyDock::setupForm()
{
    // The dock carries a name as well because connectSlotsByName also looks at the object it is
    // given. That is how the dock's own featuresChanged and visibilityChanged signals reach their
    // slots.
    setObjectName(QStringLiteral("CAnalyzeItemPropertyDock"));
    resize(334, 655);
    // DockWidgetClosable is left out, so the title bar has no close button and the Close button of
    // the form takes its place. The call comes before connectSlotsByName, so the featuresChanged
    // signal it causes does not reach the slot that hides the dock.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setWindowTitle(QStringLiteral("Properties"));

    auto* contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* grid6 = new QGridLayout(contents);
    grid6->setObjectName(QStringLiteral("gridLayout_6"));
    grid6->setContentsMargins(0, 0, 0, 0);
    m_pStackWidget = new QStackedWidget(contents);
    m_pStackWidget->setObjectName(QStringLiteral("m_pStackWidget"));
    grid6->addWidget(m_pStackWidget, 0, 0);
    auto* grid5 = new QGridLayout;
    grid5->setObjectName(QStringLiteral("gridLayout_5"));
    grid5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCloseB = new QPushButton(QStringLiteral("Close"), contents);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    grid5->addWidget(m_pCloseB, 0, 1);
    grid5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid6->addLayout(grid5, 1, 0);

    auto* page = new QWidget(m_pStackWidget);
    page->setObjectName(QStringLiteral("m_pAnalyzeItemPage"));
    auto* pageGrid = new QGridLayout(page);
    pageGrid->setObjectName(QStringLiteral("gridLayout"));
    pageGrid->setContentsMargins(0, 0, 0, 0);
    m_pTabWidget = new QTabWidget(page);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    pageGrid->addWidget(m_pTabWidget, 0, 0);
    m_pStackWidget->addWidget(page);

    // The page is created without a parent; addTab further down hands it to the tab widget. The
    // same goes for m_pAnalyzeItemTab.
    auto* data = new QWidget;
    data->setObjectName(QStringLiteral("Data"));
    // Surfaces dragged from the item panel onto the tab are the active
    // item's, as on its chart or table.
    data->setAcceptDrops(true);
    // The page is a plain QWidget without drag handlers of its own, so the dock sees its drag and
    // drop events through eventFilter. m_pDataPage is what eventFilter compares the watched object
    // with.
    data->installEventFilter(this);
    m_pDataPage = data;
    auto* grid2 = new QGridLayout(data);
    grid2->setObjectName(QStringLiteral("gridLayout_2"));
    auto* grid3 = new QGridLayout;
    grid3->setObjectName(QStringLiteral("gridLayout_3"));
    m_pDataSourceTable = new QTableWidget(data);
    m_pDataSourceTable->setObjectName(QStringLiteral("m_pDataSourceTable"));
    m_pDataSourceTable->setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        m_pDataSourceTable->setHorizontalHeaderItem(
            column, new QTableWidgetItem(column == 2 ? QStringLiteral("Data Source") : QString()));
    m_pDataSourceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pDataSourceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pDataSourceTable->horizontalHeader()->setMinimumSectionSize(10);
    m_pDataSourceTable->horizontalHeader()->setDefaultSectionSize(20);
    m_pDataSourceTable->horizontalHeader()->setStretchLastSection(true);
    m_pDataSourceTable->verticalHeader()->setDefaultSectionSize(24);
    // The table spans the four grid rows beside the buttons: Add stands in row 1, Remove in row 2,
    // and the expanding spacer in row 3 pushes them up.
    grid3->addWidget(m_pDataSourceTable, 0, 0, 4, 1);
    // Creates a flat icon button as a child of the data page. The name passed in also decides the
    // slot: m_pAddDataB is connected to on_m_pAddDataB_clicked.
    auto makeButton = [data](const char* name, const char* icon, const char* tip) {
        auto* button = new QPushButton(data);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        QFont font = button->font();
        font.setBold(false);
        button->setFont(font);
        button->setIcon(CFileIconEngine::icon(QString::fromLatin1(icon)));
        button->setToolTip(QString::fromLatin1(tip));
        return button;
    };
    m_pAddDataB = makeButton("m_pAddDataB", ":/Icons/200-add.png", "Add Data");
    m_pRemoveDataB = makeButton("m_pRemoveDataB", ":/Icons/201-minus.png", "Remove Data");
    grid3->addWidget(m_pAddDataB, 1, 1);
    grid3->addWidget(m_pRemoveDataB, 2, 1);
    grid3->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    grid2->addLayout(grid3, 0, 0);
    m_pDataTree = new QTreeWidget(data);
    m_pDataTree->setObjectName(QStringLiteral("m_pDataTree"));
    m_pDataTree->setColumnCount(1);
    m_pDataTree->headerItem()->setText(0, QString());
    m_pDataTree->header()->setVisible(false);
    m_pDataTree->setFrameShape(QFrame::Panel);
    m_pDataTree->setFrameShadow(QFrame::Raised);
    m_pDataTree->setLineWidth(1);
    m_pDataTree->setMidLineWidth(1);
    m_pDataTree->setSelectionMode(QAbstractItemView::NoSelection);
    m_pDataTree->setSelectionBehavior(QAbstractItemView::SelectColumns);
    m_pDataTree->setIndentation(5);
    m_pDataTree->setRootIsDecorated(true);
    m_pDataTree->setUniformRowHeights(true);
    grid2->addWidget(m_pDataTree, 1, 0);
    grid2->setRowStretch(1, 1);
    m_pTabWidget->addTab(data, CFileIconEngine::icon(QStringLiteral(":/images/log.png")), QStringLiteral("Data"));

    m_pAnalyzeItemTab = new QWidget;
    m_pAnalyzeItemTab->setObjectName(QStringLiteral("m_pAnalyzeItemTab"));
    auto* grid4 = new QGridLayout(m_pAnalyzeItemTab);
    grid4->setObjectName(QStringLiteral("gridLayout_4"));
    m_pItemTree = new QTreeWidget(m_pAnalyzeItemTab);
    m_pItemTree->setObjectName(QStringLiteral("m_pItemTree"));
    m_pItemTree->headerItem()->setText(0, QStringLiteral("1"));
    m_pItemTree->header()->setVisible(false);
    m_pItemTree->setFrameShape(QFrame::Panel);
    m_pItemTree->setFrameShadow(QFrame::Raised);
    m_pItemTree->setMidLineWidth(1);
    m_pItemTree->setSelectionMode(QAbstractItemView::NoSelection);
    m_pItemTree->setIndentation(5);
    m_pItemTree->setUniformRowHeights(true);
    grid4->addWidget(m_pItemTree, 0, 0);
    // This tab has to stay at index 1, after the Data tab. updateData addresses it by that number
    // when it replaces the text and icon with those of the item's category, so "Graphics" shows
    // only until the first item is activated.
    m_pTabWidget->addTab(m_pAnalyzeItemTab, QStringLiteral("Graphics"));
    m_pTabWidget->setCurrentIndex(1);
    setWidget(contents);
    // Must stay behind the creation and naming of every widget, since it connects just the
    // children that exist and have their name at the time of the call.
    QMetaObject::connectSlotsByName(this);
}

bool CAnalyzeItemPropertyDock::getIsSelectableReceiver() const
{
    return false;
}

// Handles drags over the data page on behalf of the active item. Other watched objects and other
// event types go to the base class. True is returned for the drag events whether they are accepted
// or ignored, so the page itself does not process them again.
bool CAnalyzeItemPropertyDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pDataPage)
        return CDockWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types. The
        // item's dragEnterEvent is used as the test of the data on entering and again on each
        // move, which lets the answer follow a change of the active item.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
        if (item && item->dragEnterEvent(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
        // The data is tested once more at the drop, so the item's dropEvent runs only on data that
        // this same item has just accepted.
        if (!item || !item->dragEnterEvent(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        item->dropEvent(drop->mimeData());
        return true;
    }
    default:
        return CDockWidget::eventFilter(watched, event);
    }
}

// ---------------------------------------------------------------------------
// Activation, rebuilds and the way back to idle

void CAnalyzeItemPropertyDock::SlotAnalyzeItemActivated(qint64 nAnalyzeItemId)
{
    // Activating the item already shown changes nothing. Closing the dock sets the id to -1, so
    // the same item can be activated again afterwards and then gets a full rebuild.
    if (nAnalyzeItemId == m_nAnalyzeItemId || !AnalyzeItemManager()->getAnalyzeItem(nAnalyzeItemId))
        return;
    emit SignalCloseExcept(this);
    show();
    // Stored only after the signal and show(), so a slot that clears the id while those two run
    // does not undo the activation. updateData reads the id and has to come last.
    m_nAnalyzeItemId = nAnalyzeItemId;
    updateData();
}

// Rebuilds the whole dock for the active item: button visibility, table, category tab and both
// trees. Each call moves the selection back to the first data source, so a caller cannot rely on
// m_nDataSourceIndex surviving it.
void CAnalyzeItemPropertyDock::updateData()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item) {
        // The dock's own id is passed, so the comparison in the slot holds and the dock is emptied
        // and hidden. An item that vanished without a notification is thus treated like a deleted
        // one.
        SlotAnalyzeItemDeleted(m_nAnalyzeItemId);
        return;
    }
    // Set for the whole rebuild. Filling cells and editors makes the widgets signal changes, which
    // the guarded slots would otherwise take for user edits and write back to the item.
    m_bUpdating = true;
    const qint64 category = getAnalyzeItemCategory(item->getAnalyzeItemType());
    const qint64 count = item->getDataSourceCount();
    const QVector<qint64> supported = item->getSupportedDataFilterTypeList();
    const bool hides = item->hidesDataSourceTable();
    const bool fixed = item->hasFixedDataSourceCount();
    m_pDataSourceTable->setVisible(!hides);
    // Adding needs at least one supported filter kind, a visible table and a count that may vary.
    // Removing does not depend on the supported kinds, so an item that supports none can still
    // show Remove without Add.
    m_pAddDataB->setVisible(!(supported.isEmpty() || hides || fixed));
    m_pRemoveDataB->setVisible(!(hides || fixed));
    updateDataSourceTable();
    const QStringList categories = getAnalyzeCategoryNameList();
    m_pTabWidget->setTabText(1, category >= 0 && category < categories.size() ? categories.at(int(category))
                                                                                : QString());
    m_pTabWidget->setTabIcon(1, getAnalyzeCategoryIcon(category));
    // With three data sources the index becomes 0, with none it becomes -1. It has to be set
    // before updateDataSourceTree, which shows the source at this index.
    m_nDataSourceIndex = count > 0 ? 0 : -1;
    updateDataSourceTree();
    updateAnalyzeItemTree();
    m_bUpdating = false;
}

// A hidden dock is skipped. After a close the id is -1, so the next activation rebuilds everything
// anyway.
void CAnalyzeItemPropertyDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// Returns the dock to idle when the active item is gone; deletions of other items are ignored. The
// id is set to -1 before the two tree updates, so they find no item and only clear their rows and
// lists. The deleted item is not touched.
void CAnalyzeItemPropertyDock::SlotAnalyzeItemDeleted(qint64 nAnalyzeItemId)
{
    if (nAnalyzeItemId != m_nAnalyzeItemId)
        return;
    m_nAnalyzeItemId = -1;
    m_pDataSourceTable->hide();
    m_pAddDataB->hide();
    m_pRemoveDataB->hide();
    hide();
    updateDataSourceTree();
    updateAnalyzeItemTree();
}

// Ends a pending mouse pick only if the filter of the selected data source is the one receiving
// it; picks of others go on. The filter is found through the active item and the selected index,
// so call this before either of them changes.
void CAnalyzeItemPropertyDock::withdrawOwnPick()
{
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    const CDataFilter* filter = DataFilterManager()->getDataFilter(getDataFilterId());
    if (!window || !filter)
        return;
    IMouseClickReceiver* receiver = window->getMouseClickReceiver();
    // CDataFilter is converted to the receiver interface first, because a base-class pointer can
    // hold a different address than the object it belongs to. Both sides of the comparison then
    // have the same type.
    if (receiver && receiver == static_cast<const IMouseClickReceiver*>(filter))
        emit SignalMouseClickReceiver(nullptr);
}

// The pick is withdrawn while the id still leads to the filter. With the id already at -1,
// withdrawOwnPick could not find it and would leave the pick running.
void CAnalyzeItemPropertyDock::hideDock()
{
    withdrawOwnPick();
    m_nAnalyzeItemId = -1;
    hide();
}

void CAnalyzeItemPropertyDock::on_m_pCloseB_clicked()
{
    m_nAnalyzeItemId = -1;
    hide();
}

void CAnalyzeItemPropertyDock::on_CAnalyzeItemPropertyDock_featuresChanged(const QDockWidget::DockWidgetFeatures&)
{
    m_nAnalyzeItemId = -1;
    hide();
}

// Does nothing, so a change of visibility alone, such as another dock being tabbed in front, keeps
// the active item.
void CAnalyzeItemPropertyDock::on_CAnalyzeItemPropertyDock_visibilityChanged(bool) {}

// ---------------------------------------------------------------------------
// Trees

void CAnalyzeItemPropertyDock::updateAnalyzeItemTree()
{
    // The collapsed state is read from the rows, so it must be saved before clear() deletes them.
    // It is applied again once the new rows exist.
    BackupCollapsedCategoryList(m_pItemTree);
    m_pItemTree->clear();
    // These lists hold the names and row pointers of the tree under the same index. clear() has
    // just deleted the rows, so the pointers must go too, and both lists have to be emptied
    // together to stay in step.
    m_sAnalyzeItemPropertyNameList.clear();
    m_pAnalyzeItemPropertyItemList.clear();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item)
        return;
    fillTree(m_pItemTree, *item, PROPERTY_PACK_ANALYZE_ITEM);
    applyCollapsedCategoryList(m_pItemTree);
    fitTreeWidth(m_pItemTree);
}

// Shows the properties of the selected data source, those of its filter first, then its own. It
// also corrects m_nDataSourceIndex, so callers may leave the index out of range. Without an item,
// a data source or a filter the tree stays empty.
void CAnalyzeItemPropertyDock::updateDataSourceTree()
{
    BackupCollapsedCategoryList(m_pDataTree);
    m_pDataTree->clear();
    m_sDataFilterPropertyNameList.clear();
    m_pDataFilterPropertyItemList.clear();
    m_sDataSourcePropertyNameList.clear();
    m_pDataSourcePropertyItemList.clear();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const qint64 count = item ? item->getDataSourceCount() : 0;
    // Brings the index into range. With three sources, -1 becomes 0; with two sources, 2 becomes
    // 1; with none, 0 becomes -1.
    if (m_nDataSourceIndex == -1 && count > 0)
        m_nDataSourceIndex = 0;
    if (m_nDataSourceIndex >= count)
        m_nDataSourceIndex = count - 1;
    // This also covers a missing item, for which count is 0, so item is not null from here on.
    if (count == 0)
        return;
    const CDataSource source = item->getDataSource(m_nDataSourceIndex);
    CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
    if (!filter)
        return;
    // Comes before fillTree so that the editors are built from the refreshed properties. The row
    // lists are empty at this point, so a notification about a filter's property row finds nothing
    // to update.
    filter->refreshDynamicProperties();
    fillTree(m_pDataTree, *filter, PROPERTY_PACK_DATA_FILTER);
    fillTree(m_pDataTree, source, PROPERTY_PACK_DATA_SOURCE);
    applyCollapsedCategoryList(m_pDataTree);
    fitTreeWidth(m_pDataTree);
}

// Sets the tree's minimum width so that the longest row fits without being cut. Headings have no
// editor and are passed over. A tree without editors gets 0, which releases the width set for an
// earlier item.
void CAnalyzeItemPropertyDock::fitTreeWidth(QTreeWidget* tree)
{
    // The widest row at its smallest (a name is never cut), indented as it
    // stands, inside the tree's frame and beside its scroll bar.
    int widest = 0;
    // The iterator visits hidden rows as well, so a property that becomes visible later already
    // fits.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QWidget* editor = tree->itemWidget(*it, 0);
        if (!editor)
            continue;
        // Counts the indentation steps before the row. In a tree with decorated roots, a row under
        // a heading has depth 2, which at an indentation of 5 adds 10 pixels; an editor 180 wide
        // then needs 190.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        widest = qMax(widest, editor->minimumSizeHint().width() + depth * tree->indentation());
    }
    const int frame = 2 * tree->frameWidth() + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    tree->setMinimumWidth(widest > 0 ? widest + frame : 0);
}

// Adds one row with an editor for each property of the pack, grouped by category. The kind picks
// the pair of name and row lists to extend. The tree is not cleared here, which lets the data tree
// take a filter and a data source one after the other.
void CAnalyzeItemPropertyDock::fillTree(QTreeWidget* tree, const CDataPropertyPack& pack, PropertyPack_e kind)
{
    QStringList* names = kind == PROPERTY_PACK_ANALYZE_ITEM  ? &m_sAnalyzeItemPropertyNameList
                         : kind == PROPERTY_PACK_DATA_FILTER ? &m_sDataFilterPropertyNameList
                                                             : &m_sDataSourcePropertyNameList;
    QVector<QTreeWidgetItem*>* rows = kind == PROPERTY_PACK_ANALYZE_ITEM  ? &m_pAnalyzeItemPropertyItemList
                                      : kind == PROPERTY_PACK_DATA_FILTER ? &m_pDataFilterPropertyItemList
                                                                          : &m_pDataSourcePropertyItemList;
    const QVector<CDataProperty>& properties = pack.getDataPropertyList();
    QStringList categories;
    // The first pass collects the categories in order of first appearance. Properties in the order
    // A, B, A therefore give heading A with two rows, then heading B with one. Properties marked
    // IsHiddenData get no row and do not bring up a heading.
    for (const CDataProperty& property : properties) {
        if (property.getParameterBool(QStringLiteral("IsHiddenData"), false))
            continue;
        const QString category = property.getParameterString(QStringLiteral("Category"), QString());
        if (!categories.contains(category))
            categories.append(category);
    }
    for (const QString& category : qAsConst(categories)) {
        QTreeWidgetItem* heading = nullptr;
        // Properties without a category go directly to the top level of the tree.
        if (!category.isEmpty()) {
            heading = new QTreeWidgetItem;
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setText(0, category);
            QFont font = heading->font(0);
            font.setWeight(75);
            heading->setFont(0, font);
            heading->setData(0, kRowKindRole, 0);
            tree->addTopLevelItem(heading);
        }
        for (const CDataProperty& property : properties) {
            if (property.getParameterBool(QStringLiteral("IsHiddenData"), false)
                || property.getParameterString(QStringLiteral("Category"), QString()) != category)
                continue;
            auto* row = new QTreeWidgetItem;
            row->setFlags(Qt::ItemIsEnabled);
            row->setData(0, kRowKindRole, 1);
            if (heading)
                heading->addChild(row);
            else
                tree->addTopLevelItem(row);
            auto* editor = new CCustomDataWidget(nullptr);
            editor->initializeProperty(property);
            // The row must already belong to the tree, since an editor cannot be attached to an
            // item outside it. The tree takes ownership of the editor and deletes it along with
            // the row.
            tree->setItemWidget(row, 0, editor);
            // The address tells the write-back slots which property the editor stands for: x is
            // the pack kind, y the index in the lists. It is taken before the appends, so the
            // third filter row gets y = 2, the index at which its name and row are stored next.
            editor->setAddress(QPoint(kind, rows->size()));
            // Connected only after initializeProperty, so the initial values set there are not
            // written back as edits.
            connectCustomDataWidget(editor);
            rows->append(row);
            names->append(property.getParameterString(QStringLiteral("Name"), QString()));
            // Unlike IsHiddenData, IsVisible false still creates the row, so a later notification
            // can show it without a rebuild. Hiding works only on a row that is already in a tree.
            row->setHidden(!property.getParameterBool(QStringLiteral("IsVisible"), true));
        }
    }
}

// Brings the list of collapsed headings up to date with the tree. Headings are remembered by text,
// in one list for both trees and all items: a category collapsed for one item is also collapsed
// for the next that has it. Texts not in this tree keep their entry.
void CAnalyzeItemPropertyDock::BackupCollapsedCategoryList(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        const QString text = row->text(0);
        const bool listed = m_sCollapsedCategoryList.contains(text);
        // Property rows at the top level have an empty text and no children, so the empty entry
        // they may add has no visible effect.
        if (!listed && !row->isExpanded())
            m_sCollapsedCategoryList.append(text);
        else if (listed && row->isExpanded())
            m_sCollapsedCategoryList.removeAll(text);
    }
}

void CAnalyzeItemPropertyDock::applyCollapsedCategoryList(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        // A heading not in the list is expanded, so categories seen for the first time start open.
        row->setExpanded(!m_sCollapsedCategoryList.contains(row->text(0)));
    }
}

void CAnalyzeItemPropertyDock::connectCustomDataWidget(CCustomDataWidget* widget)
{
    using W = CCustomDataWidget;
    using D = CAnalyzeItemPropertyDock;
    connect(widget, &W::SignalFontChanged, this, &D::SlotFontChanged);
    connect(widget, &W::SignalColorChanged, this, &D::SlotColorChanged);
    connect(widget, &W::SignalTextChanged, this, &D::SlotTextChanged);
    connect(widget, &W::SignalComboBoxChanged, this, &D::SlotIntChanged);
    connect(widget, &W::SignalSpinBoxChanged, this, &D::SlotIntChanged);
    connect(widget, &W::SignalSliderChanged, this, &D::SlotDoubleChanged);
    connect(widget, &W::SignalMinMaxChanged, this, &D::SlotQPointFChanged);
    connect(widget, &W::SignalCheckboxChanged, this, &D::SlotCheckboxChanged);
    connect(widget, &W::SignalButtonPressed, this, &D::SlotButtonPressed);
}

// The filter of the selected data source, or -1 when there is no active item or the index is out
// of range. Unlike updateDataSourceTree it leaves a wrong index as it is.
qint64 CAnalyzeItemPropertyDock::getDataFilterId() const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item || m_nDataSourceIndex < 0 || m_nDataSourceIndex >= item->getDataSourceCount())
        return -1;
    return item->getDataSource(m_nDataSourceIndex).m_nDataFilterId;
}

QStringList CAnalyzeItemPropertyDock::getPropertyNameList(PropertyPack_e kind) const
{
    switch (kind) {
    case PROPERTY_PACK_ANALYZE_ITEM:
        return m_sAnalyzeItemPropertyNameList;
    case PROPERTY_PACK_DATA_FILTER:
        return m_sDataFilterPropertyNameList;
    case PROPERTY_PACK_DATA_SOURCE:
        return m_sDataSourcePropertyNameList;
    }
    return QStringList();
}

// Finds the row of a property through the index shared by the name and row lists. Null is returned
// for a property without a row, such as one marked IsHiddenData. If a pack has the same name
// twice, the first row is returned.
QTreeWidgetItem* CAnalyzeItemPropertyDock::getPropertyItem(PropertyPack_e kind, const QString& name) const
{
    const int index = getPropertyNameList(kind).indexOf(name);
    if (index < 0)
        return nullptr;
    const QVector<QTreeWidgetItem*>& rows = kind == PROPERTY_PACK_ANALYZE_ITEM  ? m_pAnalyzeItemPropertyItemList
                                            : kind == PROPERTY_PACK_DATA_FILTER ? m_pDataFilterPropertyItemList
                                                                                : m_pDataSourcePropertyItemList;
    return index < rows.size() ? rows.at(index) : nullptr;
}

// Resolves a pack kind to the object that an edit is written to. It is looked up by id and index
// at each call, so no pointer is held between edits. Null means that the target is gone, and the
// edit is then dropped.
CDataPropertyPack* CAnalyzeItemPropertyDock::getDataPropertyPack(PropertyPack_e kind) const
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    switch (kind) {
    case PROPERTY_PACK_ANALYZE_ITEM:
        return item;
    case PROPERTY_PACK_DATA_FILTER: {
        const qint64 id = getDataFilterId();
        return id == -1 ? nullptr : DataFilterManager()->getDataFilter(id);
    }
    case PROPERTY_PACK_DATA_SOURCE:
        if (!item || m_nDataSourceIndex < 0 || m_nDataSourceIndex >= item->getDataSourceCount())
            return nullptr;
        return item->getDataSourcePointer(m_nDataSourceIndex);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Edits written back

QString CAnalyzeItemPropertyDock::propertyName(QPoint index) const
{
    // An address outside the lists yields an empty name, which PROPERTY_TARGET treats as no
    // target. A property whose name is itself empty is therefore not written back either.
    const QStringList names = getPropertyNameList(PropertyPack_e(index.x()));
    return index.y() < 0 || index.y() >= names.size() ? QString() : names.at(index.y());
}

// The property an editor's row writes back and its pack; the edit may
// integrate a load filter's surfaces again, which it then waits for while
// the window paints (a computing scope).
#define PROPERTY_TARGET(guarded)                                                                                   \
    if ((guarded) && m_bUpdating)                                                                                  \
        return;                                                                                                    \
    const QString name = propertyName(index);                                                                      \
    CDataPropertyPack* pack = name.isEmpty() ? nullptr : getDataPropertyPack(PropertyPack_e(index.x()));           \
    if (!pack)                                                                                                     \
        return;                                                                                                    \
    const CComputationTask::CScope computing(CSubjectDataFilter::integratingLabel());

void CAnalyzeItemPropertyDock::SlotFontChanged(QPoint index, QFont font)
{
    // With true, the slot returns while m_bUpdating is set, so values the dock puts into its own
    // editors do not come back as edits. The macro declares name, pack and computing in the slot's
    // scope, and computing lasts until the slot ends, covering the write that follows.
    PROPERTY_TARGET(true)
    pack->setPropertyParameter(name, QStringLiteral("Value"), font);
}

void CAnalyzeItemPropertyDock::SlotColorChanged(QPoint index, QColor color)
{
    PROPERTY_TARGET(true)
    pack->setPropertyValue(name, color);
}

void CAnalyzeItemPropertyDock::SlotTextChanged(QPoint index, QString text)
{
    PROPERTY_TARGET(true)
    // The same check as the editor's own colouring of the text.
    const qint64 validator = pack->getPropertyParameterInt(name, QStringLiteral("Validator"), 0);
    // Invalid text stays in the editor but is not stored; the property keeps its last valid value.
    // A property without a Validator parameter is checked with 0.
    if (!CCustomDataWidget::isPropertyTextValid(text, validator))
        return;
    pack->setPropertyValue(name, text);
}

void CAnalyzeItemPropertyDock::SlotIntChanged(QPoint index, qint64 value)
{
    PROPERTY_TARGET(true)
    pack->setPropertyValue(name, value);
}

void CAnalyzeItemPropertyDock::SlotDoubleChanged(QPoint index, double value)
{
    PROPERTY_TARGET(true)
    pack->setPropertyValue(name, value);
}

void CAnalyzeItemPropertyDock::SlotQPointFChanged(QPoint index, QPointF value)
{
    // With false, the slot also writes while m_bUpdating is set. The same holds for the checkbox
    // and the button below.
    PROPERTY_TARGET(false)
    const QPointF stored = pack->getPropertyValueQPointF(name, QPointF(999999, 999999));
    // 999999 marks a coordinate the editor did not supply, which then keeps its stored value. With
    // (0, 10) stored, an incoming (5, 999999) is written as (5, 10).
    if (value.x() == 999999)
        value.setX(stored.x());
    if (value.y() == 999999)
        value.setY(stored.y());
    pack->setPropertyValue(name, value);
}

void CAnalyzeItemPropertyDock::SlotCheckboxChanged(QPoint index, bool checked)
{
    PROPERTY_TARGET(false)
    pack->setPropertyValue(name, checked);
}

void CAnalyzeItemPropertyDock::SlotButtonPressed(QPoint index)
{
    // A button has no value to store, so the pack is asked to act on the property itself.
    PROPERTY_TARGET(false)
    pack->modifyProperty(name);
}

#undef PROPERTY_TARGET

// ---------------------------------------------------------------------------
// Refresh from the managers

void CAnalyzeItemPropertyDock::SlotAnalyzeItemPropertyParameterChanged(qint64 nAnalyzeItemId, QString sName,
                                                                       QString sKey)
{
    // During a rebuild the notification can be dropped, because the rows are being made from the
    // current properties. Items other than the active one have no rows here.
    if (m_bUpdating || nAnalyzeItemId != m_nAnalyzeItemId)
        return;
    QTreeWidgetItem* row = getPropertyItem(PROPERTY_PACK_ANALYZE_ITEM, sName);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nAnalyzeItemId);
    if (!row || !item)
        return;
    const CDataProperty property = item->getDataPropertyCopy(sName);
    // A change of visibility only shows or hides the row; a change of another key passes the whole
    // property to the editor again. The row stays in the lists either way, so the addresses of the
    // others remain valid.
    if (sKey == QLatin1String("IsVisible"))
        row->setHidden(!property.getParameterBool(QStringLiteral("IsVisible"), true));
    else if (auto* editor = qobject_cast<CCustomDataWidget*>(m_pItemTree->itemWidget(row, 0)))
        editor->updateProperty(property);
}

void CAnalyzeItemPropertyDock::SlotDataSourcePropertyParameterChanged(qint64 nAnalyzeItemId, qint64 nIndex,
                                                                      QString sName, QString sKey)
{
    // Only the selected data source has rows in the tree, so the index must match as well as the
    // item.
    if (m_bUpdating || nAnalyzeItemId != m_nAnalyzeItemId || nIndex != m_nDataSourceIndex)
        return;
    QTreeWidgetItem* row = getPropertyItem(PROPERTY_PACK_DATA_SOURCE, sName);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nAnalyzeItemId);
    if (!row || !item || nIndex < 0 || nIndex >= item->getDataSourceCount())
        return;
    const CDataProperty property = item->getDataSource(nIndex).getDataPropertyCopy(sName);
    if (sKey == QLatin1String("IsVisible"))
        row->setHidden(!property.getParameterBool(QStringLiteral("IsVisible"), true));
    else if (auto* editor = qobject_cast<CCustomDataWidget*>(m_pDataTree->itemWidget(row, 0)))
        editor->updateProperty(property);
}

// Works in two ways. Changes of visibility, name and colour go to the table and may concern any of
// its rows; changes of other properties go to the data tree and matter only for the filter of the
// selected data source.
void CAnalyzeItemPropertyDock::SlotFilterPropertyParameterChanged(qint64 nDataFilterId, QString sName, QString sKey)
{
    if (m_bUpdating)
        return;
    if (sName == QLatin1String("IsVisible") || sName == QLatin1String("Name") || sName == QLatin1String("Color")) {
        // Only the data-source table shows these.
        const CDataFilter* filter = DataFilterManager()->getDataFilter(nDataFilterId);
        CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
        if (!filter || !item)
            return;
        const QIcon icon(QString::fromLatin1(filter->getPropertyValueBool(QStringLiteral("IsVisible"), true)
                                                 ? kVisibleIcon
                                                 : kHiddenIcon));
        const QString name = filter->getName();
        const QColor color = filter->getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black));
        // Setting the text or icon of a cell makes the table emit itemChanged. Without the guard,
        // on_m_pDataSourceTable_itemChanged would treat the new name as typed by the user.
        m_bUpdating = true;
        // The item's count and the table's rows can differ until the table has been rebuilt, so
        // the loop stays within both: with three sources and two rows, it handles two. It does not
        // stop at the first match, as several data sources can use one filter.
        const qint64 rows = qMin<qint64>(item->getDataSourceCount(), m_pDataSourceTable->rowCount());
        for (qint64 i = 0; i < rows; ++i) {
            if (item->getDataSourceFilterId(i) != nDataFilterId)
                continue;
            if (CDataSource* source = item->getDataSourcePointer(i))
                source->setParameter(QStringLiteral("Name"), name, QString());
            if (QTableWidgetItem* cell = m_pDataSourceTable->item(int(i), 0))
                cell->setBackground(color);
            if (QTableWidgetItem* cell = m_pDataSourceTable->item(int(i), 1))
                cell->setIcon(icon);
            if (QTableWidgetItem* cell = m_pDataSourceTable->item(int(i), 2))
                cell->setText(name);
        }
        m_bUpdating = false;
        return;
    }
    if (nDataFilterId != getDataFilterId())
        return;
    QTreeWidgetItem* row = getPropertyItem(PROPERTY_PACK_DATA_FILTER, sName);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(nDataFilterId);
    if (!row || !filter)
        return;
    const CDataProperty property = filter->getDataPropertyCopy(sName);
    auto* editor = qobject_cast<CCustomDataWidget*>(m_pDataTree->itemWidget(row, 0));
    if (sKey == QLatin1String("IsVisible")) {
        const bool visible = property.getParameterBool(QStringLiteral("IsVisible"), true);
        row->setHidden(!visible);
        // A row that becomes visible has its editor brought up to date at the same time. The guard
        // keeps the guarded slots from writing back what the editor signals during this.
        if (visible && editor) {
            m_bUpdating = true;
            editor->updateProperty(property);
            m_bUpdating = false;
        }
    } else if (editor) {
        editor->updateProperty(property);
    }
}

// ---------------------------------------------------------------------------
// The data-source table

void CAnalyzeItemPropertyDock::updateDataSourceTable()
{
    // The earlier state is restored at the end instead of being set to false. updateData and
    // SlotAnalyzeItemDataSourceCountChanged call this with the guard set and still need it
    // afterwards.
    const bool before = m_bUpdating;
    m_bUpdating = true;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const qint64 count = item ? item->getDataSourceCount() : 0;
    m_pDataSourceTable->setRowCount(int(count));
    for (qint64 i = 0; i < count; ++i) {
        const CDataSource source = item->getDataSource(i);
        const CDataFilter* filter = DataFilterManager()->getDataFilter(source.m_nDataFilterId);
        auto* colour = new QTableWidgetItem;
        colour->setFlags(Qt::ItemIsEnabled);
        colour->setBackground(source.getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black)));
        // A data source whose filter is gone still gets a row, so that row numbers and data-source
        // indexes stay equal. It shows "-" as its name and a disabled eye cell, as does the eye
        // cell of a filter without a 3D display.
        const bool shows = filter && filter->has3DDisplay();
        const bool visible = shows && filter->getPropertyValueBool(QStringLiteral("IsVisible"), true);
        auto* eye = new QTableWidgetItem;
        eye->setIcon(QIcon(QString::fromLatin1(visible ? kVisibleIcon : kHiddenIcon)));
        eye->setFlags(shows ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        auto* name = new QTableWidgetItem(filter ? filter->getName() : QStringLiteral("-"));
        // Only this cell is selectable. With single row selection, a selected row thus gives
        // exactly one entry in selectedItems(), which the selection and Remove slots test for.
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        // The column ends at the dock's edge: a long name is cut there and
        // shown whole as the tool tip.
        name->setToolTip(name->text());
        // The table owns the cells and deletes the one it replaces, so pointers to cells must not
        // be kept across a rebuild.
        m_pDataSourceTable->setItem(int(i), 0, colour);
        m_pDataSourceTable->setItem(int(i), 1, eye);
        m_pDataSourceTable->setItem(int(i), 2, name);
    }
    m_bUpdating = before;
}

void CAnalyzeItemPropertyDock::SlotAnalyzeItemDataSourceCountChanged(qint64 nAnalyzeItemId)
{
    // The test for -1 is needed because an idle dock also holds -1, and the two would count as
    // equal.
    if (nAnalyzeItemId != m_nAnalyzeItemId || nAnalyzeItemId == -1)
        return;
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nAnalyzeItemId);
    const qint64 n = item ? item->getDataSourceCount() : 0;
    qint64 selected = 0;
    // The table still has its old number of rows here, which tells an addition from a removal;
    // this must run before updateDataSourceTable. After an addition the new last row is selected.
    if (n > m_pDataSourceTable->rowCount())
        selected = n - 1;
    else
        selected = qMax<qint64>(n > 0 ? 1 : 0, qMin(n, m_nDataSourceIndex)) - 1;
    m_nDataSourceIndex = selected;
    // selectRow and clearSelection emit itemSelectionChanged, which the guard makes its slot
    // ignore. The index is already set, and the data tree is rebuilt once below.
    m_bUpdating = true;
    updateDataSourceTable();
    if (selected >= 0)
        m_pDataSourceTable->selectRow(int(selected));
    else
        m_pDataSourceTable->clearSelection();
    m_bUpdating = false;
    updateDataSourceTree();
}

void CAnalyzeItemPropertyDock::on_m_pDataSourceTable_itemSelectionChanged()
{
    if (m_bUpdating)
        return;
    // A pick this dock started belongs to the row selected until now.
    withdrawOwnPick();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const QList<QTableWidgetItem*> selected = m_pDataSourceTable->selectedItems();
    // An emptied selection leaves the index and the data tree as they are.
    if (!item || selected.size() != 1 || selected.first()->row() < 0)
        return;
    m_nDataSourceIndex = qMin<qint64>(selected.first()->row(), item->getDataSourceCount() - 1);
    updateDataSourceTree();
}

void CAnalyzeItemPropertyDock::on_m_pDataSourceTable_itemChanged(QTableWidgetItem* cell)
{
    // Only names are edited in the table, so changes in the colour and eye columns are passed
    // over.
    if (m_bUpdating || !cell || cell->column() != 2)
        return;
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const int row = cell->row();
    if (!item || row < 0 || row >= item->getDataSourceCount())
        return;
    CDataFilter* filter = DataFilterManager()->getDataFilter(item->getDataSourceFilterId(row));
    // itemChanged is also emitted when something other than the text changes, such as the tool
    // tip. Comparing with the current name avoids renaming the filter to what it is already
    // called.
    if (filter && cell->text() != filter->getName())
        filter->setName(cell->text());
}

// A click on the colour cell opens the colour dialog, one on the eye cell toggles the filter's
// visibility; the name cell needs nothing here. Both properties belong to the filter, so the
// change holds wherever that filter is used.
void CAnalyzeItemPropertyDock::on_m_pDataSourceTable_itemClicked(QTableWidgetItem* cell)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const int row = cell ? cell->row() : -1;
    if (!item || row < 0 || row >= item->getDataSourceCount())
        return;
    // Ids are kept because the active item can change and the objects can be deleted while the
    // colour dialog is open.
    const qint64 itemId = m_nAnalyzeItemId;
    const qint64 filterId = item->getDataSourceFilterId(row);
    CDataFilter* filter = DataFilterManager()->getDataFilter(filterId);
    if (!filter)
        return;
    if (cell->column() == 0) {
        QColorDialog dialog(filter->getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black)));
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The dialog ran an event loop: item and filter are looked up again.
        const QColor color = dialog.selectedColor();
        item = AnalyzeItemManager()->getAnalyzeItem(itemId);
        filter = DataFilterManager()->getDataFilter(filterId);
        // The row must still hold the same filter, as data sources may have been added or removed
        // in the meantime. The cell is fetched from the table again for the same reason, and the
        // clicked one is not used after the dialog.
        if (!item || !filter || row >= item->getDataSourceCount() || item->getDataSourceFilterId(row) != filterId)
            return;
        filter->setPropertyValue(QStringLiteral("Color"), color);
        if (QTableWidgetItem* colour = m_pDataSourceTable->item(row, 0))
            colour->setBackground(color);
    } else if (cell->column() == 1 && filter->has3DDisplay()) {
        const bool visible = filter->getPropertyValueBool(QStringLiteral("IsVisible"), true);
        filter->setPropertyValue(QStringLiteral("IsVisible"), !visible);
        // visible is the state before the click, so the icon for the opposite state is set.
        if (QTableWidgetItem* eye = m_pDataSourceTable->item(row, 1))
            eye->setIcon(QIcon(QString::fromLatin1(visible ? kHiddenIcon : kVisibleIcon)));
    }
}

// Removes the selected data source from the item. The table and data tree are not changed here;
// they follow through SlotAnalyzeItemDataSourceCountChanged.
void CAnalyzeItemPropertyDock::on_m_pRemoveDataB_clicked()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item)
        return;
    const QList<QTableWidgetItem*> selected = m_pDataSourceTable->selectedItems();
    if (selected.size() != 1)
        return;
    const int row = selected.first()->row();
    if (row < 0 || row >= item->getDataSourceCount())
        return;
    item->removeDataSource(row);
    WidgetManager()->refreshView(-1, true, false);
}

// Offers the filter kinds that both the active item and this menu support, then adds a data source
// of the chosen kind. Coordinate lines and tabular data come from existing objects picked in a
// check list; the other kinds get a new filter from addFilterDataSource. Without an active view
// and simulation nothing happens.
void CAnalyzeItemPropertyDock::on_m_pAddDataB_clicked()
{
    // The id is fixed at the click, so the data source goes to this item even if another becomes
    // active while the menu or a dialog is open.
    const qint64 itemId = m_nAnalyzeItemId;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!item)
        return;
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    const qint64 viewId = window ? window->getActiveViewId() : -1;
    const qint64 simulationId = viewId == -1 ? -1 : SimulationManager()->getActiveSimulationId(viewId);
    if (viewId == -1 || simulationId == -1)
        return;
    // The kinds a data source can be added from here: an item may accept
    // others (by a drag) that this menu has nothing to offer for.
    static const QVector<qint64> offered = {DATAFILTER_COORDINATE_LINE, DATAFILTER_PLANE_INTERSECT,
                                            DATAFILTER_FLUX,            DATAFILTER_FORCE_DISTRIBUTION,
                                            DATAFILTER_FORCE_INTEGRATION, DATAFILTER_TABULAR};
    // kinds and actions are filled in the same order, so the position of the chosen action is also
    // the index of its kind. The order is that of the item's own list.
    QVector<qint64> kinds;
    for (qint64 kind : item->getSupportedDataFilterTypeList())
        if (offered.contains(kind))
            kinds.append(kind);
    const QStringList names = getDataFilterNameList();
    QMenu menu;
    QVector<QAction*> actions;
    for (qint64 kind : qAsConst(kinds))
        actions.append(menu.addAction(names.value(int(kind))));
    QAction* chosen = menu.exec(QCursor::pos());
    // A menu closed without a choice returns null, which is not among the actions, so the position
    // is -1.
    const int position = actions.indexOf(chosen);
    // The menu ran an event loop: the item and the simulation may be gone.
    if (position < 0 || !AnalyzeItemManager()->getAnalyzeItem(itemId)
        || !SimulationManager()->getSimulation(simulationId))
        return;
    const qint64 kind = kinds.at(position);
    switch (kind) {
    case DATAFILTER_COORDINATE_LINE:
    case DATAFILTER_TABULAR: {
        QVector<ISelectable*> selectables =
            SelectableManager()->getDataFilterSelectableList(viewId, simulationId, kind);
        // Checked before the list is shown, so the user gets a message and not an empty selection.
        if (selectables.isEmpty()) {
            CMessageBoxes::information(
                this, QStringLiteral("Create %1").arg(names.value(int(kind))),
                QStringLiteral("The active simulation has no items with %1.").arg(names.value(int(kind))));
            return;
        }
        CCheckList list(nullptr);
        list.initializeList(true, simulationId, viewId, QStringLiteral("Select desired items"), selectables,
                            QVector<qint64>(), QVector<qint64>());
        list.setWindowTitle(QStringLiteral("Create %1").arg(names.value(int(kind))));
        if (list.exec() != QDialog::Accepted)
            return;
        // The dialog ran an event loop: the item is looked up again.
        if (CAnalyzeItem* again = AnalyzeItemManager()->getAnalyzeItem(itemId))
            again->addSelectableIdList(list.m_checkedIdList, DataFilterType_e(kind));
        return;
    }
    case DATAFILTER_PLANE_INTERSECT:
    case DATAFILTER_FLUX:
    case DATAFILTER_FORCE_DISTRIBUTION:
    case DATAFILTER_FORCE_INTEGRATION:
        // The item is passed as an id, because the function opens a dialog and has to look the
        // item up again.
        addFilterDataSource(itemId, kind, simulationId, viewId);
        return;
    default:
        return;
    }
}

// Creates the filter first, since the dialog offers that filter's data, and adds a data source
// once data has been chosen. Each path without a data source removes the new filter again, so none
// is left unused after a cancel.
void CAnalyzeItemPropertyDock::addFilterDataSource(qint64 itemId, qint64 kind, qint64 simulationId, qint64 viewId)
{
    const CAnalyzeItem* target = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!target)
        return;
    const bool numbersOnly = target->isNumberDataOnly();
    CDataFilter* filter = nullptr;
    switch (kind) {
    case DATAFILTER_PLANE_INTERSECT:
        filter = new CPlaneIntersectDataFilter(simulationId, viewId, QVector<qint64>(), true);
        break;
    case DATAFILTER_FLUX:
        filter = new CFluxDataFilter(simulationId, viewId, true);
        break;
    case DATAFILTER_FORCE_DISTRIBUTION:
        filter = new CForceDistributionDataFilter(simulationId, viewId, true);
        break;
    // Force integration is the default case; the caller passes only the four kinds handled here.
    default:
        filter = new CForceIntegrationDataFilter(simulationId, viewId, true);
        break;
    }
    // From here on the filter is reached through its id and the manager, as the pointer may no
    // longer be valid after the dialog.
    const qint64 filterId = filter->getId();
    QVector<qint64> ids;
    {
        // The inner block destroys the dialog, which was set up on the filter, before that filter
        // can be removed below.
        CDataSourceDialog dialog(this);
        dialog.initializeDataFilterTree(filterId, numbersOnly);
        dialog.setTitle(QStringLiteral("Select data coordinates"));
        dialog.selectAnalyzeItemData(itemId, QVector<qint64>());
        if (dialog.exec() == QDialog::Accepted)
            ids = dialog.getSelectedDataIdList(0);
    }
    // The dialog ran an event loop: item and filter are looked up again; one
    // gone ends the operation without a data source.
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    filter = DataFilterManager()->getDataFilter(filterId);
    // An empty list covers both a cancelled dialog and one accepted without a selection. The
    // filter is removed through the manager, and only if it still exists.
    if (ids.isEmpty() || !item || !filter) {
        if (filter)
            DataFilterManager()->removeDataFilter(filterId);
        return;
    }
    CDataSource source(itemId, filterId);
    source.setDataIdList(ids, 0);
    item->addDataSource(source);
    // The simulation may have gone while the dialog was open; the data source is then kept, and
    // only this step is left out.
    if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
        simulation->initializeDataFilter(filter);
    // If another item became active during the dialog, the table shows that one's data sources and
    // its selection must not be moved.
    if (itemId != m_nAnalyzeItemId)
        return;
    updateDataSourceTable();
    // The guard is not set here, so a changed selection runs through
    // on_m_pDataSourceTable_itemSelectionChanged, which updates the index and fills the data tree.
    // The rows must exist first, hence the table update before it.
    m_pDataSourceTable->selectRow(int(item->getDataSourceCount() - 1));
}
