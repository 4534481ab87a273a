// CRevolveDialog asks for the settings of revolving points around a
// coordinate axis: the axis, the number of points around (a multiple of 4)
// and the grid file to write. OK checks the count and then asks for the
// file; the caller reads the results after the dialog was accepted.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class CRevolveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRevolveDialog(QWidget* parent);
    ~CRevolveDialog() override;

    // Results: the axis (0 X, 1 Y, 2 Z), the points around the revolution
    // and the chosen grid file.
    qint32 m_nRevolveAxis = 0;
    qint64 m_nRevolvePoints = 4;
    QString m_sFileName;

    // The form's widgets.
    QLabel* m_pRevolveAxisT = nullptr;
    QComboBox* m_pRevolveAxisCB = nullptr;
    QLabel* m_pRevolvePointT = nullptr;
    QSpinBox* m_pRevolvePointE = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
};
