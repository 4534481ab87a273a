// CAnalysisDataDock: the item tree, kept in step with the item manager.
#include "analysis/analysisdatadock.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "core/namelists.h"
#include "core/storedstream.h"
#include "dialogs/treewidget.h"

#include <QGridLayout>
#include <QHeaderView>

namespace
{
// The type name Qt's item models give their own drags. The bytes stored under it here follow
// another layout, the one supplyTreeMimeData writes, so a receiver has to read the leading marker
// before it trusts the rest.
const char* const kDragMime = "application/x-qabstractitemmodeldatalist";
}

CAnalysisDataDock::CAnalysisDataDock(QWidget* parent)
    : QDockWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAnalysisDataDock"));
    resize(298, 442);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setWindowTitle(QStringLiteral("Analysis Data"));
    auto* contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pExplorerTree = new CTreeWidget(contents);
    m_pExplorerTree->setObjectName(QStringLiteral("m_pExplorerTree"));
    m_pExplorerTree->setColumnCount(1);
    m_pExplorerTree->header()->setVisible(false);
    m_pExplorerTree->setRootIsDecorated(true);
    m_pExplorerTree->setDragEnabled(true);
    m_pExplorerTree->setAcceptDrops(false);
    m_pExplorerTree->setDragDropMode(QAbstractItemView::DragOnly);
    m_pExplorerTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The one column spans the dock: a long item name is elided, its tool
    // tip holding it whole.
    m_pExplorerTree->header()->setStretchLastSection(true);
    m_pExplorerTree->setTextElideMode(Qt::ElideRight);
    grid->addWidget(m_pExplorerTree, 0, 0);
    setWidget(contents);
    // Connects the on_m_pExplorerTree_... slots by the tree's object name. The tree must already
    // be named and be a descendant of the dock; renaming the object or a slot cuts the link
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
    initializeData();
}

CAnalysisDataDock::~CAnalysisDataDock()
{
    // The tree goes after this body; its last selection changes are not the user's.
    m_pExplorerTree->blockSignals(true);
    // The manager outlives this body's use of the lists, so its signals are cut here, before the
    // members go.
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemCreated, this,
               &CAnalysisDataDock::SlotAnalyzeItemCreated);
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this,
               &CAnalysisDataDock::SlotAnalyzeItemDeleted);
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemSelected, this,
               &CAnalysisDataDock::SlotAnalyzeItemSelected);
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
               &CAnalysisDataDock::SlotAnalyzeItemNameChanged);
}

// Leaves an empty tree wired to the manager. Nodes come only from later creation signals; items
// the manager already holds are not read in. It can run again, since the connections are unique
// and do not double.
void CAnalysisDataDock::initializeData()
{
    // Two pairs of parallel lists: entry i of m_nItemIds belongs to node i of m_pItemNodes, and
    // the group lists pair up the same way. They are emptied before the tree deletes its nodes, so
    // a selection change during clear() finds no dangling pointer.
    m_pItemNodes.clear();
    m_nItemIds.clear();
    m_pGroupNodes.clear();
    m_nGroupCategories.clear();
    m_pExplorerTree->clear();
    m_pExplorerTree->m_pSupplier = this;
    m_pExplorerTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pExplorerTree, &QWidget::customContextMenuRequested, this,
            &CAnalysisDataDock::SlotCustomContextMenuRequested, Qt::UniqueConnection);
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    const auto u = Qt::UniqueConnection;
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemCreated, this, &CAnalysisDataDock::SlotAnalyzeItemCreated,
            u);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CAnalysisDataDock::SlotAnalyzeItemDeleted,
            u);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemSelected, this,
            &CAnalysisDataDock::SlotAnalyzeItemSelected, u);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CAnalysisDataDock::SlotAnalyzeItemNameChanged, u);
    m_bUpdating = false;
}

QTreeWidgetItem* CAnalysisDataDock::getItemNode(qint64 itemId) const
{
    const int index = m_nItemIds.indexOf(itemId);
    return index < 0 ? nullptr : m_pItemNodes.at(index);
}

QMimeData* CAnalysisDataDock::supplyTreeMimeData(qint64, QList<QTreeWidgetItem*> items) const
{
    // The reader must take the same widths in the same order. Dragging the node of item 7 alone
    // gives -2, then the count 1, then 7.
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(-2) << qint32(items.size());
    for (QTreeWidgetItem* node : items) {
        const int index = m_pItemNodes.indexOf(node);
        stream << qint64(index < 0 ? -1 : m_nItemIds.at(index));
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragMime), bytes);
    return data;
}

// Has to run before a node is deleted, because deleting it also deletes its children and the lists
// would keep pointers to them. Each removal takes the same index from both lists of a pair, which
// keeps them aligned.
void CAnalysisDataDock::clearItemChildren(QTreeWidgetItem* node)
{
    if (!node)
        return;
    int index = m_pGroupNodes.indexOf(node);
    if (index >= 0) {
        m_pGroupNodes.remove(index);
        m_nGroupCategories.remove(index);
    }
    index = m_pItemNodes.indexOf(node);
    if (index >= 0) {
        m_pItemNodes.remove(index);
        m_nItemIds.remove(index);
    }
    for (int child = node->childCount() - 1; child >= 0; --child)
        clearItemChildren(node->child(child));
}

qint64 CAnalysisDataDock::topLevelCategory(QTreeWidgetItem* node) const
{
    const int index = m_pGroupNodes.indexOf(node);
    return index < 0 ? 2 : m_nGroupCategories.at(index);
}

// Puts the item under its category's group and makes the group first if there is none. An unknown
// id or one already listed changes nothing, so a repeated signal cannot make a second node.
void CAnalysisDataDock::SlotAnalyzeItemCreated(qint64 nItemId)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nItemId);
    if (!item || m_nItemIds.contains(nItemId))
        return;
    const qint64 kind = item->getAnalyzeItemType();
    const qint64 category = getAnalyzeItemCategory(kind);
    QTreeWidgetItem* group = nullptr;
    // Groups stand in ascending category order, and this search both relies on that and keeps it.
    // With groups 0 and 2 present, category 1 passes 0, stops at 2 and is inserted at index 1; a
    // category above all others keeps the end position.
    int insertAt = m_pExplorerTree->topLevelItemCount();
    for (int i = 0; i < m_pExplorerTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_pExplorerTree->topLevelItem(i);
        const qint64 number = topLevelCategory(node);
        if (number == category) {
            group = node;
            break;
        }
        if (number > category) {
            insertAt = i;
            break;
        }
    }
    if (!group) {
        group = new QTreeWidgetItem;
        const QStringList names = getAnalyzeCategoryNameList();
        // A category outside the name list gets a group with empty text instead of an index out of
        // range.
        group->setText(0, category >= 0 && category < names.size() ? names.at(int(category)) : QString());
        group->setIcon(0, getAnalyzeCategoryIcon(category));
        // Enabled but neither selectable nor draggable, so the user's selections and drags start
        // from item nodes.
        group->setFlags(Qt::ItemIsEnabled);
        m_pExplorerTree->insertTopLevelItem(insertAt, group);
        m_pGroupNodes.append(group);
        m_nGroupCategories.append(category);
    }
    // Being built with its parent, the node goes to the end of the group: items stand in the order
    // they were added.
    auto* node = new QTreeWidgetItem(group);
    node->setText(0, item->getDisplayName());
    node->setToolTip(0, item->getDisplayName());
    node->setIcon(0, getAnalyzeItemIcon(kind));
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    m_pItemNodes.append(node);
    m_nItemIds.append(nItemId);
    // Opens the group, so the new item is visible at once.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
}

// The order matters: the node leaves the tree while the lists still hold it, and is deleted only
// after they have forgotten it. A selection change set off by the removal thus meets live
// pointers.
void CAnalysisDataDock::dropNode(QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = node->parent();
    if (parent)
        parent->removeChild(node);
    else
        m_pExplorerTree->takeTopLevelItem(m_pExplorerTree->indexOfTopLevelItem(node));
    clearItemChildren(node);
    delete node;
}

void CAnalysisDataDock::SlotAnalyzeItemDeleted(qint64 nItemId)
{
    QTreeWidgetItem* node = getItemNode(nItemId);
    if (!node)
        return;
    // Read before dropNode, which deletes the node.
    QTreeWidgetItem* parent = node->parent();
    dropNode(node);
    // A group left without items goes too, and so would any empty node above it. The next item of
    // that category makes the group anew.
    while (parent && parent->childCount() == 0) {
        QTreeWidgetItem* above = parent->parent();
        dropNode(parent);
        parent = above;
    }
}

// Rebuilds the node from the item's present state, which also moves it if its category has
// changed. The new node stands last in its group and is not selected; if the manager no longer has
// the item, only the removal takes effect.
void CAnalysisDataDock::SlotAnalyzeItemRunChanged(qint64 nItemId)
{
    SlotAnalyzeItemDeleted(nItemId);
    SlotAnalyzeItemCreated(nItemId);
}

void CAnalysisDataDock::SlotAnalyzeItemNameChanged(qint64 nItemId)
{
    QTreeWidgetItem* node = getItemNode(nItemId);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nItemId);
    if (node && item) {
        node->setText(0, item->getDisplayName());
        node->setToolTip(0, item->getDisplayName());
    }
}

// Mirrors a selection made elsewhere. An id without a node leaves the tree's selection as it was.
void CAnalysisDataDock::SlotAnalyzeItemSelected(qint64 nItemId)
{
    QTreeWidgetItem* node = getItemNode(nItemId);
    if (!node)
        return;
    // Clearing and setting the selection both raise itemSelectionChanged; without the flag the
    // dock would announce them again as the user's choice.
    m_bUpdating = true;
    m_pExplorerTree->clearSelection();
    node->setSelected(true);
    m_bUpdating = false;
}

// Reports a selection made in the tree through the item's own signal and does not touch the
// manager's selected id itself. When nothing is selected no signal goes out, so emptying the
// selection is not reported.
void CAnalysisDataDock::on_m_pExplorerTree_itemSelectionChanged()
{
    if (m_bUpdating)
        return;
    for (int i = 0; i < m_pItemNodes.size(); ++i) {
        if (!m_pItemNodes.at(i)->isSelected())
            continue;
        if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemIds.at(i))) {
            emit item->SignalItemSelected(item->getId());
            return;
        }
    }
}

void CAnalysisDataDock::on_m_pExplorerTree_itemActivated(QTreeWidgetItem* node, int)
{
    // A group node is not in the item list, so activating one ends here.
    const int index = m_pItemNodes.indexOf(node);
    if (index < 0 || m_nItemIds.at(index) == -1)
        return;
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemIds.at(index)))
        emit item->SignalItemActivated(item->getId());
}

// The menu goes by the selected node; the clicked point is not used. Without a selected item no
// menu appears.
void CAnalysisDataDock::SlotCustomContextMenuRequested(QPoint)
{
    for (int i = 0; i < m_pItemNodes.size(); ++i) {
        if (!m_pItemNodes.at(i)->isSelected())
            continue;
        if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemIds.at(i))) {
            item->showMenu();
            // Leaves at once, since an action chosen in the menu can change the lists this loop
            // walks.
            return;
        }
    }
}
