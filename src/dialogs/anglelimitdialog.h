// CAngleLimitDialog edits the angle limit of the adjacent-face selection, the
// preference "Data.AngleLimit": stored in radians, edited in degrees. OK
// writes the preference (in memory only), Cancel leaves it.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

class CAngleLimitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAngleLimitDialog(QWidget* parent);
    ~CAngleLimitDialog() override;

    // The default of "Data.AngleLimit": pi / 6.
    static constexpr double DefaultAngleLimit = 0.5235987755982988;

    QLabel* m_pAngleT = nullptr;
    QDoubleSpinBox* m_pAngleE = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pApplyB = nullptr;

private slots:
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();
};
