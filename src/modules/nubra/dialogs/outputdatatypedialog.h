// COutputDataTypeDialog asks what a new data row of a solver output file is
// to cover: the entire grid, or the boundaries of one boundary-condition
// type. Both results are 0 until OK sets them.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class COutputDataTypeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COutputDataTypeDialog(QWidget* parent);

    // 0 entire grid, 1 boundary.
    qint64 getDataType() const { return m_nDataType; }
    // The index of the boundary-condition type name; set on every OK.
    qint64 getBCType() const { return m_nBCType; }

    QLabel* m_pHeadline = nullptr;
    QRadioButton* m_pEntireGridCB = nullptr;
    QRadioButton* m_pBCCB = nullptr;
    QComboBox* m_pBCTypeCB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    qint64 m_nDataType = 0;
    qint64 m_nBCType = 0;
};
