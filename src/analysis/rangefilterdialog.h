// CRangeFilterDialog is the modal dialog that edits the range filters of one
// data filter: a table of parameters with their minimum and maximum, checked
// on OK and left in two lists for the opener to apply. Parameters are added
// through the data-source dialog, starting at the range of their visible
// samples. Limits show with six digits; OK reads back only the cells the
// user changed, so untouched bounds stay exact.
#pragma once

#include <QDialog>
#include <QPointF>
#include <QVector>

class QPushButton;
class QTableWidget;

class CRangeFilterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRangeFilterDialog(QWidget* parent = nullptr);
    ~CRangeFilterDialog() override;

    // Binds to the filter and copies its ranges; rejects when there is no such filter.
    void setDataFilterId(int dataFilterId);
    void updateRangeTable();
    QVector<qint64> getParameterIdList() const { return m_parameterIdList; }
    QVector<QPointF> getRangeList() const { return m_rangeList; }
    QTableWidget* getRangeTable() const { return m_pRangeTable; }

    // Makes data filters open this dialog for their "RangeFiltering" button.
    static void install();

public slots:
    void on_m_pAddB_clicked();
    void on_m_pRemoveB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    int m_nDataFilterId = -1;
    QVector<qint64> m_parameterIdList;
    QVector<QPointF> m_rangeList;
    QTableWidget* m_pRangeTable = nullptr;
    QPushButton* m_pRemoveB = nullptr;
    QPushButton* m_pAddB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;
};
