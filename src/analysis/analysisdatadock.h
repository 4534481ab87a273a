// CAnalysisDataDock is the analysis window's tree of every analysis item,
// grouped by category ("Table", "Plot"). Double clicks open items, the
// selection follows the system's item selection, the context menu is the
// item's own, and dragged nodes become a stream of analysis item ids (marker
// -2) that analysis panes accept.
#pragma once

#include "dialogs/mimedatasupplier.h"

#include <QDockWidget>
#include <QList>
#include <QVector>

class CTreeWidget;
class QTreeWidgetItem;

class CAnalysisDataDock : public QDockWidget, public IMimeDataSupplier
{
    Q_OBJECT

public:
    explicit CAnalysisDataDock(QWidget* parent = nullptr);
    ~CAnalysisDataDock() override;

    void initializeData();
    // The stream -2, the count of nodes (32 bits), then one 64-bit item id
    // per node (-1 for a node that is not an item node).
    QMimeData* supplyTreeMimeData(qint64 nId, QList<QTreeWidgetItem*> items) const override;
    // Forgets the node and its children in the lists; deletes nothing.
    void clearItemChildren(QTreeWidgetItem* node);

    CTreeWidget* getExplorerTree() const { return m_pExplorerTree; }
    // The node of a listed item, or null.
    QTreeWidgetItem* getItemNode(qint64 itemId) const;

public slots:
    void SlotCustomContextMenuRequested(QPoint point);
    void SlotAnalyzeItemCreated(qint64 nItemId);
    void SlotAnalyzeItemDeleted(qint64 nItemId);
    void SlotAnalyzeItemSelected(qint64 nItemId);
    void SlotAnalyzeItemNameChanged(qint64 nItemId);
    void SlotAnalyzeItemRunChanged(qint64 nItemId);
    void on_m_pExplorerTree_itemActivated(QTreeWidgetItem* node, int column);
    void on_m_pExplorerTree_itemSelectionChanged();

private:
    // A top-level node's category: a group node's number, 2 for any other.
    qint64 topLevelCategory(QTreeWidgetItem* node) const;
    // Takes the node out of its parent (or the top level), forgets and deletes it.
    void dropNode(QTreeWidgetItem* node);

    CTreeWidget* m_pExplorerTree = nullptr;
    QVector<QTreeWidgetItem*> m_pItemNodes;
    QVector<qint64> m_nItemIds;
    QVector<QTreeWidgetItem*> m_pGroupNodes;
    QVector<qint64> m_nGroupCategories;
    // Set while the dock itself changes the tree's selection.
    bool m_bUpdating = false;
};
