// CUnstructuredSolverModule is the base of the Selka and Dravo modules: an
// unstructured module that also offers the solver settings, starts and stops
// runs (the Run toolbar, the run state on the start button), shows the Log
// Files category, imports StarCD cases and exports the solver input file. A
// running solver is steered through an instruction file written into the
// run's working folder, locally or over the remote connection.
#pragma once

#include "modules/unstructured/common/unstructuredmodule.h"

#include <QDialog>
#include <QProcess>
#include <QStringList>

class CUnstructuredSolverModule : public CUnstructuredModule
{
    Q_OBJECT

public:
    CUnstructuredSolverModule(ModuleType_e type, QString name);

    // The base's, then the run actions for a simulation of the module.
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    // "Log" for the log item type, else the base's answer.
    QString getItemTypeName(qint64 itemType) const override;
    // The base's lists with the Log Files action and mask appended when not
    // empty.
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;

    // ---- What the solver module supplies --------------------------------------
    virtual QString getInstructionFileName() const = 0;
    // The solver's start-run dialog for the simulation; true when the user started.
    virtual bool showRunDialog(qint64 simulationId) = 0;
    virtual void showSolverDock(qint64 simulationId) = 0;

    // ---- Forwarded to the unstructured document --------------------------------
    virtual void simImportStarCD(ISimulation* simulation);
    virtual void simExportInputFile(ISimulation* simulation, QString path);
    // Starts the run; true when started.
    virtual bool simStartRun(ISimulation* simulation);
    virtual qint64 getMaskLog() const { return 32; }
    virtual qint64 getItemTypeLog() const { return 1; }

    // The entries of the stop menu: kill at once, or stop after saving.
    static QStringList stopMenuEntries();

    QAction* getSolverAction() const { return m_pSolverA; }
    QAction* getStartRunAction() const { return m_pStartRunA; }
    QAction* getStopRunAction() const { return m_pStopRunA; }
    QAction* getImportStarCDAction() const { return m_pImportStarCDA; }
    QAction* getExportInputFileAction() const { return m_pExportInputFileA; }

public slots:
    void SlotSolver();
    void SlotStartRun();
    // Offers killing or stopping the active simulation's run.
    void SlotStopRun();
    // Writes the instructions, one a line, into the instruction file of the
    // active simulation's run.
    void SlotInstructRun(QStringList instructions);
    void SlotImportStarCD();
    void SlotExportInputFile();
    void SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state);

protected:
    // Opens the solver's start-run dialog on the simulation; a dialog that
    // found no simulation to bind to is not shown.
    template <class RunDialog>
    static bool execRunDialog(qint64 simulationId)
    {
        RunDialog dialog(nullptr);
        dialog.setSimulationId(simulationId);
        if (dialog.getSimulationId() == -1)
            return false;
        return dialog.exec() == QDialog::Accepted;
    }
    // Shows the solver dock on the simulation.
    template <class SolverDock>
    static void showDockOn(SolverDock* dock, qint64 simulationId)
    {
        if (!dock)
            return;
        dock->setVisible(true);
        dock->setSimulationId(simulationId);
    }

    void initializeSolverActions() override;
    void initializeSolverMenus() override;
    void initializeSolverToolbars() override;
    void onInitializeData() override;
    QAction* getLogFilesAction() const override { return m_pLogFilesA; }

    // The Start Run icon and Stop Run's enabling for a running or idle solver.
    void showRunState(bool running);

    QAction* m_pSolverA = nullptr;
    QAction* m_pStartRunA = nullptr;
    QAction* m_pStopRunA = nullptr;
    QAction* m_pLogFilesA = nullptr;
    QAction* m_pImportStarCDA = nullptr;
    QAction* m_pExportInputFileA = nullptr;
};
