// CAnalyzeItemPropertyDock is the dock in which the user edits one analysis
// item: the item's own properties (Graphics tab), the data filter and the
// data source selected in the data-source table (Data tab), and the list of
// the item's data sources with Add and Remove. It owns no analysis data:
// every view is rebuilt from the item, its sources and their filters, and
// every edit goes straight back into their property packs.
#pragma once

#include "docks/dockwidget.h"

#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <QVector>

class CCustomDataWidget;
class CDataPropertyPack;
class CDelegate;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The pack an editor belongs to; the x of its index point.
enum PropertyPack_e : qint32
{
    PROPERTY_PACK_ANALYZE_ITEM = 0,
    PROPERTY_PACK_DATA_FILTER = 1,
    PROPERTY_PACK_DATA_SOURCE = 2
};

class CAnalyzeItemPropertyDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CAnalyzeItemPropertyDock(QWidget* parent = nullptr);
    ~CAnalyzeItemPropertyDock() override;

    // Ends a pick this dock's editors started, forgets the item and hides.
    void hideDock() override;
    // The selectable manager's notifications are not for this dock.
    bool getIsSelectableReceiver() const override;
    // Drags of surfaces over the Data tab go to the active item.
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void updateData();

    void updateDataSourceTree();
    void updateAnalyzeItemTree();
    void updateDataSourceTable();
    void BackupCollapsedCategoryList(QTreeWidget* tree);
    void applyCollapsedCategoryList(QTreeWidget* tree);
    void connectCustomDataWidget(CCustomDataWidget* widget);
    // The filter of the selected data source; -1 when none.
    qint64 getDataFilterId() const;
    QStringList getPropertyNameList(PropertyPack_e kind) const;
    CDataPropertyPack* getDataPropertyPack(PropertyPack_e kind) const;

    qint64 getAnalyzeItemId() const { return m_nAnalyzeItemId; }
    qint64 getDataSourceIndex() const { return m_nDataSourceIndex; }
    // The tree row of a listed property, or null.
    QTreeWidgetItem* getPropertyItem(PropertyPack_e kind, const QString& name) const;
    const QStringList& getCollapsedCategoryList() const { return m_sCollapsedCategoryList; }

    QStackedWidget* m_pStackWidget = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pAnalyzeItemTab = nullptr;
    QTableWidget* m_pDataSourceTable = nullptr;
    QPushButton* m_pAddDataB = nullptr;
    QPushButton* m_pRemoveDataB = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QTreeWidget* m_pDataTree = nullptr;
    QTreeWidget* m_pItemTree = nullptr;

public slots:
    void SlotFontChanged(QPoint index, QFont font);
    void SlotColorChanged(QPoint index, QColor color);
    void SlotTextChanged(QPoint index, QString text);
    void SlotIntChanged(QPoint index, qint64 value);
    void SlotDoubleChanged(QPoint index, double value);
    void SlotQPointFChanged(QPoint index, QPointF value);
    void SlotCheckboxChanged(QPoint index, bool checked);
    void SlotButtonPressed(QPoint index);
    void SlotRefreshAll() override;
    void SlotAnalyzeItemActivated(qint64 nAnalyzeItemId);
    void SlotAnalyzeItemDeleted(qint64 nAnalyzeItemId);
    void SlotAnalyzeItemDataSourceCountChanged(qint64 nAnalyzeItemId);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nAnalyzeItemId, QString sName, QString sKey);
    void SlotDataSourcePropertyParameterChanged(qint64 nAnalyzeItemId, qint64 nIndex, QString sName, QString sKey);
    void SlotFilterPropertyParameterChanged(qint64 nDataFilterId, QString sName, QString sKey);
    void on_m_pRemoveDataB_clicked();
    void on_m_pAddDataB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pDataSourceTable_itemSelectionChanged();
    void on_m_pDataSourceTable_itemChanged(QTableWidgetItem* cell);
    void on_m_pDataSourceTable_itemClicked(QTableWidgetItem* cell);
    void on_CAnalyzeItemPropertyDock_featuresChanged(const QDockWidget::DockWidgetFeatures& features);
    void on_CAnalyzeItemPropertyDock_visibilityChanged(bool visible);

private:
    void setupForm();
    // Builds the rows of one pack under the tree's top level.
    void fillTree(QTreeWidget* tree, const CDataPropertyPack& pack, PropertyPack_e kind);
    // Keeps the tree at least as wide as its widest row needs.
    void fitTreeWidth(QTreeWidget* tree);
    // The property name an editor's index point stands for; empty when none.
    QString propertyName(QPoint index) const;
    // Withdraws the click receiver only while the main window's current
    // receiver is the filter of the selected data source, the one pick this
    // dock's editors start; another dock's pick is left alone.
    void withdrawOwnPick();
    // Adds to the item a new filter of the kind (1, 3, 4, 5) with the ids
    // the user picks.
    void addFilterDataSource(qint64 itemId, qint64 kind, qint64 simulationId, qint64 viewId);

    QWidget* m_pDataPage = nullptr;
    bool m_bUpdating = false;
    qint64 m_nAnalyzeItemId = -1;
    qint64 m_nDataSourceIndex = -1;
    QStringList m_sDataSourcePropertyNameList;
    QVector<QTreeWidgetItem*> m_pDataSourcePropertyItemList;
    QStringList m_sDataFilterPropertyNameList;
    QVector<QTreeWidgetItem*> m_pDataFilterPropertyItemList;
    QStringList m_sAnalyzeItemPropertyNameList;
    QVector<QTreeWidgetItem*> m_pAnalyzeItemPropertyItemList;
    QStringList m_sCollapsedCategoryList;
    CDelegate* m_pDataTreeDelegate = nullptr;
    CDelegate* m_pItemTreeDelegate = nullptr;
};
