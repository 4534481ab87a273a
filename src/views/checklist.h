// CCheckList lets the user pick items from a list: plain names, or the
// selectables of a simulation under their display categories, chosen by
// check boxes or by selection. The caller fills it once, runs it and reads the
// chosen ids from m_checkedIdList.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class ISelectable;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class CCheckList : public QDialog
{
    Q_OBJECT

public:
    explicit CCheckList(QWidget* parent);
    ~CCheckList() override;

    // A flat list of names; rows beyond the checked vector start checked.
    void initializeList(bool checkable, QStringList names, QVector<bool> checked, QString headline);
    // The simulation's selectables of the given categories, in that order.
    void initializeList(bool checkable, qint64 simulationId, qint64 viewId, QString headline,
                        QVector<qint64> categoryMasks, QVector<qint64> checkedIds, QVector<qint64> disabledIds);
    // The given selectables, under their categories in ascending order.
    void initializeList(bool checkable, qint64 simulationId, qint64 viewId, QString headline,
                        QVector<ISelectable*> selectables, QVector<qint64> checkedIds, QVector<qint64> disabledIds);
    // The simulation's selectables whose base mask lies within one of the given ones.
    void initializeBaseMaskList(bool checkable, qint64 simulationId, qint64 viewId, QString headline,
                                QVector<qint64> baseMasks, QVector<qint64> checkedIds,
                                QVector<qint64> disabledIds);
    // The selectables of the surface's simulation and view that it may cut,
    // under the module's categories, its current subjects checked.
    void initializeCoordinateSurfaceList(ISelectable* coordinateSurface);
    void updateCategory(qint64 mask);
    bool isPassFilter(QString text, QString filter) const;

    QVector<qint64> m_checkedIdList;

    QLabel* m_pHeadlineT = nullptr;
    QLineEdit* m_pFilterE = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QTreeWidget* m_pTreeWidget = nullptr;
    QTableWidget* m_pTableWidget = nullptr;
    QPushButton* m_pUncheckB = nullptr;
    QPushButton* m_pCheckB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pTreeWidget_itemChanged(QTreeWidgetItem* item, int column);
    void on_m_pCheckB_clicked();
    void on_m_pUncheckB_clicked();

private:
    void buildForm();
    void startCategoryTree(bool checkable, qint64 simulationId, qint64 viewId, const QString& headline);
    void addCategory(qint64 mask, QVector<ISelectable*> selectables, const QVector<qint64>& checkedIds,
                     const QVector<qint64>& disabledIds);
    void fillCategories(const QVector<qint64>& masks, const QVector<QVector<ISelectable*>>& lists,
                        const QVector<qint64>& checkedIds, const QVector<qint64>& disabledIds);
    void setCheckedSelected(bool checked);

    qint64 m_nSimulationId = -1;
    qint64 m_nViewId = -1;
    QVector<qint64> m_itemIdList;
    QVector<QTreeWidgetItem*> m_itemList;
    QVector<qint64> m_categoryMaskList;
    QVector<QTreeWidgetItem*> m_categoryItemList;
    bool m_bCheckable = true;
    bool m_bUpdating = false;
};
