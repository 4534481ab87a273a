// CInstructionDialog collects what a running Nubra solver is to do at its
// next opportunity (a constant CFL, turbulence CFL or time step, a number of
// iterations or steps, writing the Plot3D results) and turns it into the
// solver's instruction lines, in a fixed order.
#pragma once

#include <QDialog>
#include <QStringList>

class CLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class CInstructionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CInstructionDialog(QWidget* parent);

    // The lines built by the last OK: cfl, cfl.tu, dt, iters, steps, p3d,
    // each at most once.
    QStringList getInstructionList() const { return m_instructionList; }

    QLabel* label = nullptr;
    QCheckBox* m_pCFLCB = nullptr;
    CLineEdit* m_pCFLE = nullptr;
    QCheckBox* m_pTurbCFLCB = nullptr;
    CLineEdit* m_pTurbCFLE = nullptr;
    QCheckBox* m_pTimeStepCB = nullptr;
    CLineEdit* m_pTimeStepE = nullptr;
    QCheckBox* m_pIterationsCB = nullptr;
    QSpinBox* m_pIterationsE = nullptr;
    QCheckBox* m_pStepsCB = nullptr;
    QSpinBox* m_pStepsE = nullptr;
    QCheckBox* m_pP3DCB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    QStringList m_instructionList;
};
