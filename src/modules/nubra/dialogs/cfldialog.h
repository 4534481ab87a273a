// CCFLDialog edits one segment of a CFL ramp: the growth law towards the
// segment's end, the number of iterations it runs and the CFL it reaches.
// The caller presets the fields and reads the three results after OK.
#pragma once

#include "modules/nubra/solver/nubraenums.h"

#include <QDialog>

class CLineEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class CCFLDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCFLDialog(QWidget* parent);

    void setGrowth(Growth_e growth);
    void setIterations(long long iterations);
    // Shows the CFL in the shortest form of at most 6 significant digits.
    void setFinalCFL(double cfl);

    // The results of the last accepted OK.
    Growth_e getGrowth() const { return m_eGrowth; }
    qint64 getIterations() const { return m_nIterations; }
    double getFinalCFL() const { return m_dFinalCFL; }

    QLabel* m_pGrowthT = nullptr;
    QComboBox* m_pGrowthCB = nullptr;
    QLabel* m_pIterationsT = nullptr;
    QSpinBox* m_pIterationsE = nullptr;
    QLabel* m_pCFLT = nullptr;
    CLineEdit* m_pCFLE = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Growth_e m_eGrowth = GROWTH_LINEAR;
    qint64 m_nIterations = 100;
    double m_dFinalCFL = 1.0;
};
