// CDataSourceDialog lets the user choose, in order, which data ids of one
// data filter an analysis item or a filter is to use. The offered ids stand
// as check-box rows; the checked ids form one ordered list per group, whose
// positions may carry names ("X", "Y") shown beside the checked rows and in
// the window title as the next position to fill. A filter text narrows the
// rows. The opener reads group 0 after an accepted exec().
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QVector>

class CDataSource;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDataSourceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDataSourceDialog(QWidget* parent);
    ~CDataSourceDialog() override;

    // Back to no ids, one empty group, limits (1, -1), ordered.
    void Initialize();
    // Offers the filter's ids (only numeric ones when asked); nothing
    // changes when there is no such filter.
    void initializeDataFilterTree(qint64 dataFilterId, bool numberOnly);
    // Offers the given ids with one group, the limits (x least, y most, -1
    // none) and position names, preselects group 0 and hides Undo.
    void initializeTree(const QVector<qint64>& ids, const QStringList& names, const QVector<QIcon>& icons,
                        const QStringList& positionNames, QPoint limits, const QVector<qint64>& selected);
    // Takes the item's groups, position names and limits and preselects
    // group 0; rejects the dialog when no item has the id.
    void selectAnalyzeItemData(qint64 analyzeItemId, QVector<qint64> selected);
    void selectDataSourceData(const CDataSource& source);
    void setGroupCount(qint64 count);
    // The ids with the tail of ids that are not offered trimmed.
    void setSelectedDataIdList(QVector<qint64> ids, qint64 group);
    void setGroupIndex(qint64 index);
    QVector<qint64> getSelectedDataIdList(qint64 group) const;
    // Sets the base title and the window title.
    void setTitle(const QString& title);
    // Ordered: positions are labelled and named in the title, Undo drops
    // the last id. The rows are redrawn at once.
    void setOrderedSelection(bool ordered);

    // The title the position and group labels are added to.
    QString m_sBaseTitle;

private slots:
    void on_m_pDataTree_itemChanged(QTreeWidgetItem* item, int column);
    void on_m_pUndoB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pFilterE_textChanged(const QString& text);

private:
    void updateDataTree();
    void updateDataTreeSelection();
    void updateItemCheckState(QTreeWidgetItem* item, Qt::CheckState state);
    bool isPassFilter(QTreeWidgetItem* item) const;
    // The label of position p (its name or p + 1) and of group g.
    QString positionLabel(qint64 position) const;
    QString groupLabel(qint64 group) const;

    QVector<qint64> m_dataIdList;
    QStringList m_dataNameList;
    QVector<QIcon> m_dataIconList;
    QStringList m_positionNameList;
    QStringList m_groupNameList;
    QVector<QVector<qint64>> m_selectedDataIdList;
    qint64 m_nGroupIndex = 0;
    qint64 m_nMinCount = 1;
    qint64 m_nMaxCount = -1;
    bool m_bOrdered = true;
    bool m_bUpdating = false;
    QVector<QTreeWidgetItem*> m_itemList;
    QVector<qint64> m_itemDataIdList;

    QLineEdit* m_pFilterE = nullptr;
    QTreeWidget* m_pDataTree = nullptr;
    QPushButton* m_pUndoB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;
};
