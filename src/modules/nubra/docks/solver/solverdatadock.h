// CSolverDataDock is the dock in which the user edits the simulation-wide
// settings of a Nubra case: execution defaults, flow condition, schemes,
// physics models, steps, cutoffs, CFL schedules, output, log, reference
// values and chimera options, on the thirteen pages of one form.
#pragma once

#include "core/ivector3d.h"
#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include "modules/nubra/solver/nubraenums.h"

#include <QList>
#include <QStringList>
#include <QVector>

class CNubraSimulation;
class CSolver;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QTableWidget;
class QWidget;
class Ui_CSolverDataDock;
class QTableWidgetItem;

class CSolverDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    // Builds the form (or, while the window starts, only the dock's frame:
    // the form follows on first need), gives every widget the application
    // font and brings the dock to its start-up state.
    explicit CSolverDataDock(QWidget* parent);
    ~CSolverDataDock() override;

    // The start-up state of the form's controls.
    void initializeData();
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    // Binds the dock to the simulation and refreshes it; hides it when the
    // registry holds no simulation of that id. The view id is not used.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Refills every widget from the bound simulation; empties the lists and
    // disables the pages when there is none.
    void updateData();
    // Empties the list-like widgets.
    void clearData();
    // Shows the dock and hides every other dock.
    void showSolver();
    // Hides (true) or shows (false) the widgets of the NEQ CFL ramp.
    void hideVyreData(bool hide);
    // The form shown alone from the command line. Closed there (its Close
    // button or its window's), it asks whether changed settings go into
    // the case (Save, Discard, Cancel) and then ends the run.
    void setBatchMode();
    // Takes a point picked in a 3D view as the reference point; no undo step.
    void handleMouseClick(DVector3D point, IVector3D index) override;

    // Adds output scope entries for dropped items to the current output
    // file: the whole items with one data kind asked for the whole drop,
    // then one index range per range item.
    void appendOutputItems(const QVector<qint64>& wholeItems, const QVector<qint64>& rangeItems,
                           const QVector<IVector3D>& rangeMinima, const QVector<IVector3D>& rangeMaxima);
    // Pairs each chosen log parameter with each dropped item in the current
    // log file.
    void appendLogItems(const QVector<qint64>& items);
    // Rebuild the output scope table and the log parameter table of the
    // current files.
    void refreshOutputFileScope();
    void refreshLogFileParameters();
    // Rebuild the output and log file tables with their tabs, the current
    // file's data tab and parameter table.
    void refreshOutputFileList();
    void refreshOutputFileData();
    void refreshOutputFileParameters();
    void refreshLogFileList();
    void refreshLogFileData();
    // Stores the write-every code of the current log file.
    void setLogEvery(LogEvery_e every);
    // Rebuilds one CFL segment table (0 mean flow, 1 turbulence, else NEQ)
    // from the stored ramp.
    void refreshCFLList(long long scope);
    // Stores one cutoff pair when both texts read and the pair is ordered.
    void changeCutoff(NUBRA_CutoffParameter_e code, QString minimum, QString maximum);
    // The move buttons' entry point; the order of rows is kept as it is.
    void updateDataOrder(QTableWidget* table, qlonglong direction, qlonglong tableId);
    // Up to three numbers split by the separator, the missing ones 0; the
    // empty text is the unset point (999999, 999999, 999999).
    DVector3D extractPoint(const QString& text, const QString& separator, bool& ok) const;
    // Stores and applies the advanced-options state of the numerical scheme
    // and of the chimera page; no undo step.
    void showAdvanceNumerical(bool on);
    void showAdvanceChimera(bool on);
    // Stores and applies the advanced-options state of the turbulence page.
    void showAdvanceTurb(bool on);
    // Rebuilds the components table from the active components and makes
    // the first of them inert when the stored inert one is not active.
    void resetComponentsTable();
    // Reads the species a reaction file names into the valid-component
    // list; only a regular file of at most 16 MB with lines of at most 64 KB.
    void updateValidComponentList(QString path);
    const QVector<qint64>& getValidComponentList() const { return m_vValidComponentList; }
    // Stores whether the index direction (0 I, 1 J, 2 K) is left out of the
    // time-step calculation.
    void setExcludedTimeStepDirection(long long direction, bool excluded);

public slots:
    // Deletes the rows of the given cells from the table with that id (0 to
    // 2 CFL segments, 3 output files, 4 gas components, 5 output parameters,
    // 6 output scope, 7 log files, 8 log pairs), in one undo step.
    void SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qlonglong nTableId);
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotRefreshScopeNames();
    void SlotRefreshAll() override;
    void on_m_pCloseB_clicked();

    // Execution and flow condition.
    void on_m_pToleranceE_editingFinished();
    void on_m_pChimeraToleranceE_editingFinished();
    void on_m_pBCDetectCB_currentIndexChanged(int index);
    void on_m_pWallFunctionCB_currentIndexChanged(int index);
    void on_m_pLoadThreadsE_valueChanged(int value);
    void on_m_pFlowEntryCB_currentIndexChanged(int mode);
    void on_m_pFlowEntry1E_editingFinished();
    void on_m_pFlowEntry2E_editingFinished();
    void on_m_pFlowEntry3E_editingFinished();
    void on_m_pPressureCB_clicked(bool checked);
    void on_m_pISACB_clicked(bool checked);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pHeightE_editingFinished();
    void on_m_pAtmosphereE_valueChanged(int value);
    void on_m_pGammaE_editingFinished();
    void on_m_pRE_editingFinished();
    void on_m_pSolveGasCB_clicked(bool checked);
    void on_m_pGasFractionE_valueChanged(double value);
    void on_m_pSolveVaporCB_clicked(bool checked);
    void on_m_pVaporFractionE_valueChanged(double value);

    // Numerical scheme.
    void on_m_pAdvanceNumericalCB_clicked(bool checked);
    void on_m_pPhysicalModelCB_currentIndexChanged(int index);
    void on_m_pEquationSetCB_currentIndexChanged(int index);
    void on_m_pTalmoCB_clicked(bool checked);
    void on_m_pTimeMarchingCB_currentIndexChanged(int index);
    void on_m_pTemporalOrderCB_currentIndexChanged(int index);
    void on_m_pMethodCB_currentIndexChanged(int index);
    void on_m_pNumericalSchemeCB_currentIndexChanged(int index);
    void on_m_pSubIterE_valueChanged(int value);
    void on_m_pSpatialOrderCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderEpsilonE_editingFinished();
    void on_m_pLimiterCB_currentIndexChanged(int index);
    void on_m_pLimiterParameterE_editingFinished();
    void on_m_pConvectionFluxCB_currentIndexChanged(int index);
    void on_m_pFluxDeltaE_editingFinished();
    void on_m_pConvectionJacobianCB_currentIndexChanged(int index);
    void on_m_pJacobianDeltaE_editingFinished();
    void on_m_pSORMFE_editingFinished();
    void on_m_pSORTurbE_editingFinished();
    void on_m_pSORNEQE_editingFinished();
    void on_m_pHybridBlendFunctionCB_currentIndexChanged(int index);
    void on_m_pHybridCentralOrderCB_currentIndexChanged(int index);
    void on_m_pHybridSigma0E_editingFinished();
    void on_m_pMultigridLevelE_valueChanged(int value);
    void on_m_pMultigridFineToCoarseE_valueChanged(int value);
    void on_m_pMultigridCoarseToFineE_valueChanged(int value);
    void on_m_pMultigridCoarsestIterationsE_valueChanged(int value);
    void on_m_pMultigridInitIterationsE_valueChanged(int value);
    void on_m_pMultigridDefectIterationsE_valueChanged(int value);
    void on_m_pMultigridDampingCB_clicked(bool checked);
    void on_m_pMultigridLevelMaxB_clicked();
    void on_m_pTurbLHSCB_currentIndexChanged(int index);
    void on_m_pTurbRHSCB_currentIndexChanged(int index);
    void on_m_pAxisymmetricModeCB_clicked(bool checked);
    void on_m_pAxisymmetricAngleE_editingFinished();
    void on_m_pUniformDT_clicked(bool checked);
    void on_m_pLowMachPreconditioningCB_clicked(bool checked);
    void on_m_pDeltaQMassE_editingFinished();
    void on_m_pDeltaQMomE_editingFinished();
    void on_m_pDeltaQEnergyE_editingFinished();
    void on_m_pDeltaQTurbE_editingFinished();
    void on_m_pDeltaQPhiE_editingFinished();
    void on_m_pExcludedTimeStepDirectionICB_clicked(bool checked);
    void on_m_pExcludedTimeStepDirectionJCB_clicked(bool checked);
    void on_m_pExcludedTimeStepDirectionKCB_clicked(bool checked);

    // Turbulence model.
    void on_m_pTurbModelCB_currentIndexChanged(int index);
    void on_m_pHybridModelCB_currentIndexChanged(int index);
    void on_m_pFkMethodCB_currentIndexChanged(int index);
    void on_m_pFkValueE_editingFinished();
    void on_m_pSGSLengthCB_currentIndexChanged(int index);
    void on_m_pGISShieldCB_currentIndexChanged(int index);
    void on_m_pGISWallDistanceCB_clicked(bool checked);
    void on_m_pGISWallDistanceE_editingFinished();
    void on_m_pTurbOrderCB_currentIndexChanged(int index);
    void on_m_pTurbLimiterCB_currentIndexChanged(int index);
    void on_m_pTurbSchemeCB_currentIndexChanged(int index);
    void on_m_pTurbSubIterE_valueChanged(int value);
    void on_m_pTurbIntensityE_valueChanged(double value);
    void on_m_pTurbViscousityE_valueChanged(double value);
    void on_m_pCompressCorrectionCB_clicked(bool checked);
    void on_m_pMixLayerCorrectionCB_clicked(bool checked);
    void on_m_pRealizeRSMCB_currentIndexChanged(int index);
    void on_m_pTurbConvectionJacobianCB_currentIndexChanged(int index);
    void on_m_pExactWallDistance_clicked(bool checked);
    void on_m_pAdvanceTurbCB_clicked(bool checked);

    // Multiple component gas.
    void on_m_pChemicalKineticsCB_currentIndexChanged(int index);
    void on_m_pThermalRelaxationCB_currentIndexChanged(int index);
    void on_m_pThermodynamicalPropertiesCB_currentIndexChanged(int index);
    void on_m_pTransportModelCB_currentIndexChanged(int index);
    void on_m_pViscousModelCB_currentIndexChanged(int index);
    void on_m_pChemicalEquillibriumCB_currentIndexChanged(int index);
    void on_m_pNeqModelLimiterCB_currentIndexChanged(int index);
    void on_m_pNeqModelSchemeCB_currentIndexChanged(int index);
    void on_m_pNeqSubIterE_valueChanged(int value);
    void on_m_pMassDiffusionCB_currentIndexChanged(int index);
    void on_m_pMassDiffusionValueE_editingFinished();
    void on_m_pTurbSchmidtE_editingFinished();
    void on_m_pVibrationalTemperatureE_editingFinished();
    void on_m_pDisableChemicalKineticsCB_clicked(bool checked);
    void on_m_pCanteraDBFileE_editingFinished();
    void on_m_pCanteraDBFileB_clicked();
    void on_m_pKestalDBPathE_editingFinished();
    void on_m_pKestalDBPathB_clicked();
    void on_m_pTabulateCB_clicked(bool checked);
    void on_m_pTabulatePMinE_editingFinished();
    void on_m_pTabulatePMaxE_editingFinished();
    void on_m_pTabulateTMinE_editingFinished();
    void on_m_pTabulateTMaxE_editingFinished();
    void on_m_pTabulationResolutionE_editingFinished();

    // Gas components.
    void on_m_pMCGPresetCB_currentIndexChanged(int index);
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem* item);
    void on_m_pSetDefaultFractionB_clicked();
    void on_m_pAddComponentB_clicked();
    void on_m_pRemoveComponentB_clicked();
    void on_m_pDominantComponentE_textChanged(const QString& text);
    void on_m_pDominantComponentE_returnPressed();
    void on_m_pReactionsFileE_textChanged(const QString& text);
    void on_m_pReactionsFileB_clicked();

    // Reference values and chimera.
    void on_m_pRefPointE_editingFinished();
    void on_m_pMomentsLengthE_editingFinished();
    void on_m_pDynamicPressureVelocityE_editingFinished();
    void on_m_pReynoldsLengthE_editingFinished();
    void on_m_pTurbVelocityE_editingFinished();
    void on_m_pForceSummationPressureE_editingFinished();
    void on_m_pReferenceAreaE_editingFinished();
    void on_m_pRefPointB_clicked();
    void on_m_pAdvanceChimeraCB_clicked(bool checked);
    void on_m_pAllowFSInterpolationCB_clicked(bool checked);
    void on_m_pAllowUnhandledInterpCB_clicked(bool checked);
    void on_m_pAllowInnerInterpolationCB_clicked(bool checked);
    void on_m_pAllowSingleLayerCB_clicked(bool checked);
    void on_m_pDisableInterpCB_clicked(bool checked);
    void on_m_pInterpolationCB_currentIndexChanged(int index);
    void on_m_pTrilinearCB_currentIndexChanged(int index);
    void on_m_pMinInterpPointsE_valueChanged(int value);
    void on_m_pLayersE_valueChanged(int value);
    void on_m_pSurfaceCutCB_currentIndexChanged(int index);
    void on_m_pAutoOverlapCB_clicked(bool checked);
    void on_m_pCuttingAlgorithmCB_currentIndexChanged(int index);
    void on_m_pLeafSizeE_editingFinished();
    void on_m_pAutoEnclaveCB_currentIndexChanged(int index);
    void on_m_pMinimizationPriorityCB_currentIndexChanged(int index);
    void on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item);
    void on_m_pAutoLogiCB_clicked(bool checked);
    void on_m_pAutoForceCB_clicked(bool checked);
    void on_m_pSurfaceAngleTolE_editingFinished();
    void on_m_pSurfaceDistanceTolE_editingFinished();
    void on_m_pSurfacePriorityCB_currentIndexChanged(int index);

    // Steps and iterations.
    void on_m_pStepsE_valueChanged(int value);
    void on_m_pTimeStepE_editingFinished();
    void on_m_pIterationsE_valueChanged(int value);
    void on_m_pSaveEveryE_valueChanged(int value);
    void on_m_pOverwriteSaveCB_clicked(bool checked);
    void on_m_pBackupAmountE_valueChanged(int value);
    void on_m_pNSResDropT_clicked(bool checked);
    void on_m_pNSResDropE_valueChanged(double value);
    void on_m_pWallDistanceSaveE_editingFinished();
    void on_m_pWallDistanceLoadE_editingFinished();
    void on_m_pChimeraSaveE_editingFinished();
    void on_m_pChimeraLoadE_editingFinished();
    void on_m_pWallDistanceSaveB_clicked();
    void on_m_pWallDistanceLoadB_clicked();
    void on_m_pChimeraSaveB_clicked();
    void on_m_pChimeraLoadB_clicked();

    // Cutoff.
    void on_m_pPressureCutoffMin_editingFinished();
    void on_m_pPressureCutoffMax_editingFinished();
    void on_m_pTemperatureCutoffMin_editingFinished();
    void on_m_pTemperatureCutoffMax_editingFinished();
    void on_m_pDensityCutoffMin_editingFinished();
    void on_m_pDensityCutoffMax_editingFinished();
    void on_m_pGasFractionCutoffMin_editingFinished();
    void on_m_pGasFractionCutoffMax_editingFinished();
    void on_m_pVaporFractionCutoffMin_editingFinished();
    void on_m_pVaporFractionCutoffMax_editingFinished();
    void on_m_pMassFractionCutoffMin_editingFinished();
    void on_m_pMassFractionCutoffMax_editingFinished();

    // CFL.
    void on_m_pInitialMFCFLE_editingFinished();
    void on_m_pInitialTurbCFLE_editingFinished();
    void on_m_pInitialNEQCFLE_editingFinished();
    void on_m_pTurbCFLCB_currentIndexChanged(int index);
    void on_m_pUsedNEQCFLCB_currentIndexChanged(int index);
    void on_m_pMFCFLTable_activated(const QModelIndex& index);
    void on_m_pTurbCFLTable_activated(const QModelIndex& index);
    void on_m_pNEQCFLTable_activated(const QModelIndex& index);
    void on_m_pAddMFCFLB_clicked();
    void on_m_pAddTurbCFLB_clicked();
    void on_m_pAddNEQCFLB_clicked();

    // Output.
    void on_m_pOutputFilesTable_itemSelectionChanged();
    void on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pAddOutputFileB_clicked();
    void on_m_pRemoveOutputFileB_clicked();
    void on_m_pOutputFileTypeCB_currentIndexChanged(int index);
    void on_m_pOutputValuesOnCB_currentIndexChanged(int index);
    void on_m_pOutputWriteEveryCB_currentIndexChanged(int index);
    void on_m_pOutputWriteEveryAmountE_valueChanged(int value);
    void on_m_pOutputOverwriteCB_currentIndexChanged(int index);
    void on_m_pAddOutputParameterB_clicked();
    void on_m_pAddOutputGlobalScopeB_clicked();
    void on_m_pMoveOutputScopeUpB_clicked();
    void on_m_pMoveOutputScopeDownB_clicked();

    // Log.
    void on_m_pLogFileTable_itemSelectionChanged();
    void on_m_pLogFileTable_itemChanged(QTableWidgetItem* item);
    void on_m_pAddLogFileB_clicked();
    void on_m_pRemoveLogFileB_clicked();
    void on_m_pLogWriteEveryIterationCB_clicked();
    void on_m_pLogWriteEveryStepCB_clicked();
    void on_m_pLogWriteEveryCycleCB_clicked();
    void on_m_pAddGlobalLogScopeB_clicked();
    void on_m_pMoveLogParameterUpB_clicked();
    void on_m_pMoveLogParameterDownB_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    // In the batch form: whether the dock may close, once changed settings
    // were saved into the case or discarded as the user answered; true
    // outside it and when nothing changed.
    bool settleBatchEdits();
    // Unbinds and hides the batch form and ends the run.
    void closeBatchDock();
    // Hides the page and takes it out of the tool box.
    void hideWidget(QWidget* page);
    // The relaxation bounds, the cutoff rows, the physical-model choice,
    // the chimera combos indexed by setting and the suitability rows.
    void prepareFixedWidgets();
    // Fills every option combo from its code and text lists once.
    void fillOptionCombos();
    // The current row of the output or log file table when it names a file
    // of the case; -1 otherwise.
    qint64 currentOutputFile() const;
    qint64 currentLogFile() const;
    // The log parameters the user picks, in the order picked; empty when
    // cancelled.
    QStringList chooseLogParameters() const;
    // Runs the CFL dialog to add (row -1) or edit a segment of one ramp.
    void editCFLSegment(qint64 scope, int row);
    // Stores a typed folder of the steps page and picks one for it.
    void storeFolder(QLineEdit* edit, void (CSolver::*store)(const QString&));
    void pickFolder(QLineEdit* edit);

    // The bound case; null when the registry no longer holds it.
    CNubraSimulation* boundCase() const;
    // Fills a combo with one entry per code of the value list, named by the
    // name list at the code, leaving out the last leaveOut codes.
    static void fillCodeCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names,
                              int leaveOut = 0);
    // The page refreshes that updateData runs with the refresh flag set.
    void updateExecutionFlow(CNubraSimulation* simulation);
    void updateNumericalScheme(CNubraSimulation* simulation);
    void updateReferenceChimera(CNubraSimulation* simulation);
    void updateTurbulence(CNubraSimulation* simulation);
    void updateGasComponents(CNubraSimulation* simulation);
    void updateComponents(CNubraSimulation* simulation);
    void updateStepsCutoffCFL(CNubraSimulation* simulation);
    void enableReactionFile(const CSolver& solver);
    // Deactivates the components of the table's selected rows, for the
    // presets whose species the user edits.
    void removeSelectedComponents();
    // Rules of the pages, applied by the handlers and the refreshes.
    void applyFlowEntry(CNubraSimulation* simulation, int mode);
    void applyIsaChoice(bool isa);
    void applyFractionWarning(CNubraSimulation* simulation);
    void applyPhysicalModel(CNubraSimulation* simulation, qint64 model);
    void applyEquationSet(CNubraSimulation* simulation, qint64 equationSet);
    void applyTimeMarching(qint64 marching);
    void applyMethod(CNubraSimulation* simulation, qint64 method);
    // The enabling rules of the turbulence page from the stored settings:
    // every row, or only the rows the hybrid model, fK method and shield
    // govern.
    void applyTurbulenceRules(const CSolver& solver, bool turbulent);
    void applyHybridRules(const CSolver& solver, bool turbulent);
    // Shows the reaction-based half of the gas page under non-equilibrium
    // kinetics, the Kestal database under equilibrium, and the tabulation
    // limits while the database is also to be created.
    void applyKineticsVisibility(const CSolver& solver, qint64 kinetics);
    void showTabulation(bool shown);
    void applyChimeraRules(CNubraSimulation* simulation, bool advanced, const QString& rules);
    // The shared forms of the edits: a number of the flow or scheme pages
    // and a reference vector.
    void storeNumberEdit(QLineEdit* edit, const QString& key, double def, double emptyValue, bool rejectNegative);
    void storeVectorEdit(QLineEdit* edit, void (*store)(CNubraSimulation*, DVector3D));
    void createWidgets() override;

    CDockForm<Ui_CSolverDataDock> ui{this};
    // The bound simulation; -1 for none.
    qint64 m_nSimulationId = -1;
    // Set while the dock writes its widgets, so that their change signals do
    // not turn into edits.
    bool m_bRefresh = false;
    // The component indices that the current reaction file names.
    QVector<qint64> m_vValidComponentList;
};
