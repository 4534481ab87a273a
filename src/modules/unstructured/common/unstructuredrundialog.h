// CUnstructuredRunDialog is the "Start Run" dialog of the Selka and Dravo
// solvers: parallel method and process counts, local or remote execution with
// the remote computers and their counts, the working folder and the solver,
// and for remote runs where each block's grid lies on the remote computer
// (with an upload of the local grids). Every edit goes into the simulation's
// "Run." settings at once, without an undo step, and stays there whether the
// dialog is accepted or cancelled; Start checks the settings, asks whether to
// continue a previous run and accepts. CSelkaRunDialog and CDravoRunDialog
// give it their names.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class CItem;
class CUnstructuredSimulation;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class CUnstructuredRunDialog : public QDialog
{
    Q_OBJECT

public:
    // objectName names the window; solverName goes into the solver browse
    // caption ("Select <solverName> Solver Path").
    CUnstructuredRunDialog(QWidget* parent, const QString& objectName, const QString& solverName);
    ~CUnstructuredRunDialog() override;

    // Binds the dialog and fills every widget from the simulation's settings;
    // an id that names no registered simulation rejects the dialog.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Rebuilds the grid table from the simulation's blocks.
    void updateGridTable();

    // The form.
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* m_pParallelMethodT = nullptr;
    QComboBox* m_pParallelMethodCB = nullptr;
    QLabel* m_pProcessCountT = nullptr;
    QSpinBox* m_pProcessCountE = nullptr;
    QLabel* m_pThreadT = nullptr;
    QSpinBox* m_pThreadE = nullptr;
    QLabel* m_pPerformanceBalanceT = nullptr;
    QComboBox* m_pPerformanceBalanceCB = nullptr;
    QFrame* line = nullptr;
    QLabel* m_pServerT = nullptr;
    QComboBox* m_pServerCB = nullptr;
    QPushButton* m_pServerB = nullptr;
    QLabel* m_pWorkingDirectoryT = nullptr;
    QLineEdit* m_pWorkingDirectoryE = nullptr;
    QPushButton* m_pWorkingDirectoryB = nullptr;
    QLabel* m_pSolverPathT = nullptr;
    QLineEdit* m_pSolverPathE = nullptr;
    QPushButton* m_pSolverPathB = nullptr;
    QTableWidget* m_pLocalRemoteGridTable = nullptr;
    QGridLayout* gridLayout = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pStartB = nullptr;

public slots:
    // The grid table's buttons: column 0 uploads the row's grid into the
    // working folder's "grids", column 1 browses the remote computer.
    void SlotCustomPushButtonClicked(QPoint cell, qint64 unused);
    void on_m_pParallelMethodCB_currentIndexChanged(int index);
    void on_m_pProcessCountE_valueChanged(int value);
    void on_m_pThreadE_valueChanged(int value);
    void on_m_pServerCB_currentIndexChanged(int index);
    void on_m_pServerB_clicked();
    void on_m_pWorkingDirectoryE_editingFinished();
    void on_m_pWorkingDirectoryB_clicked();
    void on_m_pSolverPathE_editingFinished();
    void on_m_pSolverPathB_clicked();
    void on_m_pStartB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pPerformanceBalanceCB_currentIndexChanged(int index);

private:
    CUnstructuredSimulation* simulation() const;
    QVector<CItem*> blocks() const;
    // The rows visible and the server button enabled for the two indexes.
    void applyRowRules(int parallelIndex, int serverIndex);
    void setRemoteLabel(qint64 processes);
    void critical(const QString& title, const QString& text);
    // The text field of a grid table cell, or null.
    QLineEdit* cellField(int row, int column) const;
    void uploadGrid(int row, CItem* block);
    void browse(bool folder);

    qint64 m_nSimulationId = -1;
    QString m_solverName;
};
