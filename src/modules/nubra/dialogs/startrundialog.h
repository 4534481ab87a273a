// CStartRunDialog is the form between the Nubra start command and a solver
// run: it shows and edits the run settings the case keeps (solver, working
// folder, boards, cores per board, parallel method and maximum points per
// zone), checks the solver and the folder, asks whether an existing restart
// is continued, and stores everything in the case before it accepts. It
// starts nothing itself.
#pragma once

#include <QDialog>

class CNubraSimulation;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CStartRunDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CStartRunDialog(QWidget* parent);

    // Binds the dialog to the case and fills every field from it; rejects
    // when there is no such Nubra case.
    void setSimulationId(long long id);
    long long getSimulationId() const { return m_nSimulationId; }

    QLabel* m_pSolverPathT = nullptr;
    QLineEdit* m_pSolverPathE = nullptr;
    QPushButton* m_pSolverPathB = nullptr;
    QLabel* m_pWorkingDirectoryT = nullptr;
    QLineEdit* m_pWorkingDirectoryE = nullptr;
    QPushButton* m_pWorkingDirectoryB = nullptr;
    QLabel* m_pBoardCountT = nullptr;
    QSpinBox* m_pBoardCountE = nullptr;
    QLabel* m_pCoresPerBoardT = nullptr;
    QSpinBox* m_pCoresPerBoardE = nullptr;
    QLabel* m_pCropMethodT = nullptr;
    QComboBox* m_pCropMethodCB = nullptr;
    QLabel* m_pCropSizeT = nullptr;
    QSpinBox* m_pCropSizeE = nullptr;
    QLabel* m_pSimPointsT = nullptr;
    QLineEdit* m_pSimPointsE = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pStartB = nullptr;

private slots:
    void on_m_pSolverPathB_clicked();
    void on_m_pWorkingDirectoryB_clicked();
    void on_m_pCropMethodCB_currentIndexChanged(int index);
    void on_m_pStartB_clicked();
    void on_m_pCancelB_clicked();

private:
    CNubraSimulation* simulation() const;
    void critical(const QString& title, const QString& text);

    long long m_nSimulationId = -1;
};
