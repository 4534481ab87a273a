// CDataSourceDialog lets the user pick data ids of one data filter for an
// analysis item: the filter's ids are listed with check boxes, the item's
// current ids start ticked, and OK is enabled only while the number of ticked
// ids lies within the item's allowed range. After acceptance the first group
// holds the ticked ids in list order.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QVector>

class QDialogButtonBox;
class QLabel;
class QListWidget;

class CDataSourceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDataSourceDialog(QWidget* parent);
    ~CDataSourceDialog() override;

    // Lists the ids the filter offers (only numeric ones when asked);
    // nothing when there is no such filter.
    void initializeDataFilterTree(qint64 filterId, bool numbersOnly);
    // Takes the item's group count, labels and count range and ticks the ids
    // in the first group; rejects the dialog when no item has the id.
    void selectAnalyzeItemData(qint64 itemId, QVector<qint64> ids);
    // The ids listed, in order.
    QVector<qint64> getDataIdList() const { return m_dataIdList; }
    // Ticks exactly the given ids of the list.
    void setCheckedDataIdList(const QVector<qint64>& ids);
    // Sets the base title used in the group captions and the window title.
    void setBaseTitle(const QString& title);

    QString m_sBaseTitle;
    // One list of chosen ids per group, filled on acceptance.
    QVector<QVector<qint64>> m_selectedDataIdList;

public slots:
    void accept() override;

private:
    QVector<qint64> checkedIds() const;
    void updateState();

    QVector<qint64> m_dataIdList;
    QStringList m_dataNameList;
    QPoint m_countRange = QPoint(1, -1);
    qint64 m_nGroupCount = 1;
    QLabel* m_pCaption = nullptr;
    QListWidget* m_pList = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};
