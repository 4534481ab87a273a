// CItemPanel lists the selectables of one simulation in one 3D view in two
// trees: under their display categories (with groups by name where the module
// groups a category) and by their parent-child hierarchy. It keeps the rows in
// step with the selectables, mirrors the selection both ways, turns keys and
// clicks into simulation commands, supplies the id drag payload of dragged
// rows and loads display files.
#pragma once

#include "dialogs/mimedatasupplier.h"
#include "simulation/itempanel.h"

#include <QHash>
#include <QSet>
#include <QTimer>
#include <QVector>
#include <QWidget>

class CTreeWidget;
class CModuleInterface;
class ISimulation;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

enum ItemListView_e : qint32
{
    ItemListView_Category = 0,
    ItemListView_Hierarchy = 1
};

enum ItemTreeType_e : qint32
{
    ItemTreeType_Hierarchy = 0,
    ItemTreeType_Category = 1
};

class CItemPanel : public QWidget, public IMimeDataSupplier, public IItemPanel
{
    Q_OBJECT

public:
    explicit CItemPanel(QWidget* parent = nullptr);
    ~CItemPanel() override;

    // At least as wide as the first row with its refresh and display-file
    // labels shown, shown or hidden: every panel, and so the dock that holds
    // them, keeps the one width at which that row fits.
    QSize minimumSizeHint() const override;

    // Makes the simulation registry create its panels as CItemPanels that
    // follow the selectable manager's announcements.
    static void installItemPanelCreator();

    // While one lives, rows leaving the panels (a delete of many blocks)
    // change their trees' selection without a pass over the selectables
    // each: a panel whose selection changed so takes one pass at its end.
    // The rows themselves stay in the trees until then (or until the panel
    // next changes them): each tree lets them go together, one removal per
    // parent row, instead of one each, every removal walking the tree's
    // selection, expanded and hidden rows.
    class CSelectionHold
    {
    public:
        CSelectionHold();
        ~CSelectionHold();
        CSelectionHold(const CSelectionHold&) = delete;
        CSelectionHold& operator=(const CSelectionHold&) = delete;

        // The rows noted leaving so far go now, each panel's as one piece
        // of work after a turn of the window's events (inside work taking
        // turns): a command lets them go before its own end, its views still
        // held, rather than in one piece with the rest of the hold's end.
        // The selection pass stays at the hold's end.
        static void takeRowsNow();
    };

    // While one lives, a panel given rows for new selectables (a duplicate
    // of many blocks) lets its trees' selection go until its end, when it
    // takes the selection again from the selectables: Qt moves the indexes
    // of every selected range of a tree at each row it inserts, and the
    // thousands of ranges of selected blocks' children made each new row a
    // pass over them all.
    class CRowsHold
    {
    public:
        CRowsHold();
        ~CRowsHold();
        CRowsHold(const CRowsHold&) = delete;
        CRowsHold& operator=(const CRowsHold&) = delete;
    };

    // IItemPanel.
    QObject* getItemPanelObject() override { return this; }
    void connectDeleted(CSimulationManager* registry) override;
    void setViewId(qint64 viewId) override { m_nViewId = viewId; }
    qint64 getViewId() const override { return m_nViewId; }
    void setSimulationId(qint64 simulationId) override;
    qint64 getSimulationId() const { return m_nSimulationId; }
    void initializeData() override;
    void updateSelectable(ISelectable* pSelectable) override;
    void updateHighlight(ISelectable* pSelectable) override;
    void updateSelection() override;

    void setItemListView(ItemListView_e eView);
    void updateMask();
    // The labels of one category, or of every category for -1.
    void updateCategory(qint64 nCategory);
    // What the view shows may have changed: the labels count the shown rows
    // again on the next turn of the event loop, once however often this is
    // called, or when the panel is next shown.
    void noteDisplayChanged() override;
    ISelectable* getCategoryItemSelectable(QTreeWidgetItem* pItem) const;
    ISelectable* getHierarchyItemSelectable(QTreeWidgetItem* pItem) const;
    bool getIsSrc(const QObject* pObject) const;

    QMimeData* supplyTreeMimeData(qint64 nId, QList<QTreeWidgetItem*> items) const override;

protected:
    void showEvent(QShowEvent* event) override;

public:

    qint64 m_nViewId = -1;

    // The form.
    QWidget* m_pSimulationActionsRow = nullptr;
    QLabel* m_pRefreshSimulationT = nullptr;
    QPushButton* m_pRefreshSimulationB = nullptr;
    QLabel* m_pDispFilesT = nullptr;
    QPushButton* m_pDispFilesB = nullptr;
    QRadioButton* m_pCategoryViewCB = nullptr;
    QRadioButton* m_pHierarchyViewCB = nullptr;
    QLineEdit* m_pFilterE = nullptr;
    QStackedWidget* m_pTreeStack = nullptr;
    CTreeWidget* m_pCategoryTreeList = nullptr;
    CTreeWidget* m_pHierarchyTreeList = nullptr;
    QAction* actionCategory_View = nullptr;
    QAction* actionHierarchy_View = nullptr;

signals:
    void SignalDeleted(qint64 nViewId, qint64 nSimulationId);
    void SignalPopupMenu();

public slots:
    void SlotMouseRelease(Qt::MouseButton eMouseButton, qint64 nId);
    void SlotDeleteItem(QList<QTreeWidgetItem*> items, qint64 nId);
    void SlotSelectableCreated(ISelectable* pSelectable);
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotEnterPressed();

private slots:
    void on_m_pHierarchyTreeList_itemSelectionChanged();
    void on_m_pCategoryTreeList_itemSelectionChanged();
    void on_actionCategory_View_triggered();
    void on_actionHierarchy_View_triggered();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pCategoryTreeList_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_m_pHierarchyTreeList_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_m_pCategoryTreeList_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pCategoryViewCB_clicked();
    void on_m_pHierarchyViewCB_clicked();
    void on_m_pRefreshSimulationB_clicked();
    void on_m_pDispFilesB_clicked();

private:
    // A label's counts: the rows, and those whose selectable the view shows.
    struct SCounts
    {
        qint64 total = 0;
        qint64 shown = 0;
    };

    void buildForm();
    ISimulation* simulation() const;
    CModuleInterface* module() const;
    void initializeCategoryTree();
    void initializeHierarchyTree();
    QTreeWidgetItem* createCategoryItem(qint64 category) const;
    // The category's item, created in the module's order when the module
    // lists the category; null otherwise.
    QTreeWidgetItem* findOrCreateCategoryItem(qint64 category);
    QTreeWidgetItem* categoryItemOf(qint64 category) const;
    QStringList columnTexts(const ISelectable* pSelectable) const;
    int insertPosition(QTreeWidgetItem* parent, qint64 order);
    void noteInserted(QTreeWidgetItem* parent, qint64 order);
    void forgetItem(QTreeWidgetItem* item);
    // Both trees lay their rows out once after the changes that follow, not
    // at each (a case of thousands of blocks adds or relabels thousands).
    void deferLayouts();
    // Under a CRowsHold, lets the trees' selection go until the hold's end.
    void holdRowsSelection();
    // A listed selectable announced again under another category.
    void moveToCategory(ISelectable* pSelectable);

    bool getIsGroupedCategory(qint64 category) const;
    QString getGroupName(const ISelectable* pSelectable) const;
    static bool getIsGroupItem(const QTreeWidgetItem* item);
    static int compareGroupNames(const QString& a, const QString& b);
    QTreeWidgetItem* findGroup(QTreeWidgetItem* categoryItem, const QString& name) const;
    int calcGroupInsertIndex(QTreeWidgetItem* categoryItem, const QString& name) const;
    QTreeWidgetItem* findOrCreateGroup(QTreeWidgetItem* categoryItem, const QString& name);
    void removeGroupIfEmpty(QTreeWidgetItem* item);
    void moveSelectableToGroup(QTreeWidgetItem* row, ISelectable* pSelectable);
    void updateGroupVisibility(QTreeWidgetItem* item);
    void updateGroupsVisibility();
    void registerSelectableItems(ISelectable* pSelectable, QTreeWidgetItem* categoryRow,
                                 QTreeWidgetItem* hierarchyRow);
    void unregisterSelectableItems(QTreeWidgetItem* categoryRow, QTreeWidgetItem* hierarchyRow);
    bool getIsPassFilter(ItemTreeType_e eTree, ISelectable* pSelectable) const;
    bool passesFilterTexts(QTreeWidgetItem* row) const;
    void updateParentVisibility(QTreeWidgetItem* row);
    void writeCategoryLabel(qint64 category, const SCounts& counts);
    // Counts at once the rows above a new drawing row that it makes drawn.
    void countDrawnAncestors(const ISelectable* pSelectable);
    void writeGroupLabel(QTreeWidgetItem* group);
    // The label of a group that the row of the selectable just joined, or
    // that a row just left.
    void countIntoGroupLabel(QTreeWidgetItem* group, const ISelectable* added);
    void countOutOfGroupLabel(QTreeWidgetItem* group);
    void writeGroupCounts(QTreeWidgetItem* group, const SCounts& counts);
    bool controlHeld() const;
    // Selects exactly the rows given in the tree, in as few ranges as possible.
    static void applySelection(QTreeWidget* tree, const QVector<QTreeWidgetItem*>& rows);
    void finishSelectionFromTree();
    // Selects what the rows selected in one tree stand for and mirrors it
    // in both trees.
    void selectFromTree(bool fromCategories);
    // A pass over the selectables from the tree, owed to the selection
    // hold's end.
    void oweSelection(bool fromCategories);
    void loadDisplayFile(const QString& path);
    // The rows of a selectable that goes while a selection hold lives: they
    // leave the lookups and the labels' counts now, the trees later.
    void noteRowsLeaving(ISelectable* pSelectable);
    // The rows noted leaving go from the row lists and both trees, each as
    // it would have gone alone (the hierarchy rows under one moved up to
    // its parent), the rows left keeping their place, state and selection.
    void takeRowsLeaving();
    // Takes the rows out of the tree, one removal per parent row; whether
    // the tree's selection lost rows.
    static bool takeRows(QTreeWidget* tree, const QSet<QTreeWidgetItem*>& rows);

    qint64 m_nSimulationId = -1;
    QVector<qint64> m_categoryMaskList;
    QVector<QTreeWidgetItem*> m_categoryItemList;
    QVector<ISelectable*> m_selectableList;
    QVector<QTreeWidgetItem*> m_categoryRowList;
    QVector<QTreeWidgetItem*> m_hierarchyRowList;
    QHash<QTreeWidgetItem*, ISelectable*> m_categoryRowMap;
    QHash<QTreeWidgetItem*, ISelectable*> m_hierarchyRowMap;
    bool m_bUpdatingSelection = false;
    // A pass over the selectables owed once the selection hold ends, and
    // from which tree.
    bool m_bSelectionOwed = false;
    bool m_bSelectionOwedFromCategories = false;
    // Its trees' selection let go under a CRowsHold.
    bool m_bRowsSelectionOwed = false;
    // The rows noted leaving: the category rows, the hierarchy rows in the
    // order they were noted, and the categories whose labels they change
    // (those whose counts were not counted down, counted afresh).
    QSet<QTreeWidgetItem*> m_leavingRows;
    QVector<QTreeWidgetItem*> m_leavingHierarchyRows;
    QSet<qint64> m_leavingCategories;
    QSet<qint64> m_recountedCategories;
    ItemListView_e m_eItemListView = ItemListView_Category;

    // Lookups the row vectors give only by a scan: each listed selectable's rows.
    QHash<ISelectable*, QTreeWidgetItem*> m_categoryRowOf;
    QHash<ISelectable*, QTreeWidgetItem*> m_hierarchyRowOf;
    // Per parent item, an upper bound of its children's item orders, so that
    // rows arriving in order are appended without walking their siblings.
    QHash<QTreeWidgetItem*, qint64> m_maxOrderOf;
    // Per category and per group item, the counts of its label as last
    // computed.
    QHash<qint64, SCounts> m_countsOf;
    QHash<QTreeWidgetItem*, SCounts> m_groupCountsOf;
    // The rows those counts took as shown.
    QSet<const ISelectable*> m_countedShown;
    // The labels' count of shown rows, due after a change of the display.
    QTimer m_recount;
    bool m_bRecountWhenShown = false;
};
