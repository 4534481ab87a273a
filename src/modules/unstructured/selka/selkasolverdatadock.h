// CSelkaSolverDataDock is the dock in which the user edits the solver settings
// of a Selka case; the Selka module shows it bound to the active simulation.
// It holds no copy of the settings: it shows the bound case's settings and
// writes every edit back as an undoable action of that case.
#pragma once

#include "core/dvector3d.h"
#include "modules/unstructured/common/unstructuredsolverdatadock.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <memory>

class CSelkaSolver;
class CSolverFilePages;
class ISelectable;
class QComboBox;
class QLineEdit;
class QTableWidgetItem;

namespace Ui {
class CSelkaSolverDataDock;
}

class CSelkaSolverDataDock : public CUnstructuredSolverDataDock
{
    Q_OBJECT

public:
    // Builds the form and fills its vocabulary combo boxes; hidden and bound
    // to nothing until the module shows it.
    explicit CSelkaSolverDataDock(QWidget* parent);
    ~CSelkaSolverDataDock() override;

    // Shows every setting of the bound case in its editor, writing nothing.
    void updateData() override;
    // Empties the output and log lists, their parameter tables and the
    // components table, writing nothing.
    void clearData();

    // Drops on the output and log parameter tables (ids 1 and 3) are read
    // and left unused; a drop changes nothing.
    void handleMimeData(qint64 targetId, const QMimeData* data) override;

    // One to three reals split at separator into a point; an empty text is
    // (999999, 999999, 999999) and ok. More than three parts, or a part that
    // is not a finite number, is not ok.
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;

    // The form, read by the dock's own code and by tests.
    Ui::CSelkaSolverDataDock* form() const { return m_pUi; }

public slots:
    // Refills a visible dock from the bound case.
    void SlotRefreshAll() override;
    // The default composition (N, N2, NO, O, O2 with their fractions) into
    // the settings and the components table; opens no action.
    void resetComponentsTable();
    // The components table from the stored composition.
    void refreshComponentsTable();

private slots:
    // Flow condition and reference values.
    void on_m_pFlowEntryCB_currentIndexChanged(int index);
    void on_m_pMachE_editingFinished();
    void on_m_pVelocityE_editingFinished();
    void on_m_pAlphaE_editingFinished();
    void on_m_pBetaE_editingFinished();
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pHeightE_editingFinished();
    void on_m_pAtmosphereE_valueChanged(int value);
    void on_m_pPressureCB_clicked(bool checked);
    void on_m_pISACB_clicked(bool checked);
    // Physical model.
    void on_m_pEOSCB_currentIndexChanged(int index);
    void on_m_pFlowRegimeCB_currentIndexChanged(int index);
    void on_m_pLowMachCB_currentIndexChanged(int index);
    void on_m_pExternalAccelerationXE_editingFinished();
    void on_m_pExternalAccelerationYE_editingFinished();
    void on_m_pExternalAccelerationZE_editingFinished();
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefVelocityE_editingFinished();
    void on_m_pRefMomentsLengthE_editingFinished();
    void on_m_pRefMomentsPointE_editingFinished();
    // Multi-component gas.
    void on_m_pThermodynamicsModelCB_currentIndexChanged(int index);
    void on_m_pTransportModelCB_currentIndexChanged(int index);
    void on_m_pKineticsModelCB_currentIndexChanged(int index);
    void on_m_pDistributionTypeCB_currentIndexChanged(int index);
    void on_m_pSchmidtE_textEdited(const QString& text);
    void on_m_pTurbulentSchmidtE_textEdited(const QString& text);
    void on_m_pTabulatePMinE_textEdited(const QString& text);
    void on_m_pTabulatePMaxE_textEdited(const QString& text);
    void on_m_pTabulatePNumberOfPointsE_textEdited(const QString& text);
    void on_m_pTabulateTMinE_textEdited(const QString& text);
    void on_m_pTabulateTMaxE_textEdited(const QString& text);
    void on_m_pTabulateTNumberOfPointsE_textEdited(const QString& text);
    void on_m_pTransportDatabaseE_editingFinished();
    void on_m_pThermoDatabaseE_editingFinished();
    void on_m_pReactionDatabaseE_editingFinished();
    void on_m_pCanteraDBFileE_editingFinished();
    void on_m_pTablePathE_editingFinished();
    void on_m_pTransportDatabaseB_clicked();
    void on_m_pThermoDatabaseB_clicked();
    void on_m_pReactionDatabaseB_clicked();
    void on_m_pTablePathB_clicked();
    void on_m_pCanteraDBFileB_clicked();
    void on_m_pTabulateCB_clicked(bool checked);
    void on_m_pMolarFractionsCB_clicked(bool checked);
    void on_m_pKineticsTimeSplitCB_clicked(bool checked);
    void on_m_pReverseReactionsCB_currentIndexChanged(int index);
    void on_m_pSetDefaultFractionB_clicked();
    void on_m_pAddComponentB_clicked();
    void on_m_pRemoveComponentB_clicked();
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem* item);
    // Numerical scheme.
    void on_m_pTimeMarchingCB_currentIndexChanged(int index);
    void on_m_pMethodCB_currentIndexChanged(int index);
    void on_m_pImplicitMultiStageCB_currentIndexChanged(int index);
    void on_m_pExplicitMultiStageCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderCB_currentIndexChanged(int index);
    void on_m_pLimiterCB_currentIndexChanged(int index);
    void on_m_pLimiterParameterE_editingFinished();
    void on_m_pConvectionFluxCB_currentIndexChanged(int index);
    void on_m_pConvectionJacobianCB_currentIndexChanged(int index);
    void on_m_pCellGradientEstimationCB_currentIndexChanged(int index);
    void on_m_pFaceGradientEstimationCB_currentIndexChanged(int index);
    void on_m_pWallDistanceEstimationCB_currentIndexChanged(int index);
    void on_m_pUnderRelaxationE_valueChanged(double value);
    void on_m_pSweepsE_valueChanged(int value);
    // Turbulence model.
    void on_m_pTurbModelCB_currentIndexChanged(int index);
    void on_m_pWallFuncCB_currentIndexChanged(int index);
    void on_m_pTurbOrderCB_currentIndexChanged(int index);
    void on_m_pTurbViscosityE_editingFinished();
    void on_m_pTurbIntensityE_valueChanged(int value);
    // Steps and iterations.
    void on_m_pStepsE_valueChanged(int value);
    void on_m_pTimeStepE_editingFinished();
    void on_m_pIterationE_valueChanged(int value);
    void on_m_pSaveEveryE_valueChanged(int value);
    void on_m_pSaveDirectoryE_editingFinished();
    void on_m_pNSResDropT_clicked(bool checked);
    void on_m_pNSResDropE_valueChanged(double value);
    // CFL.
    void on_m_pCFLPresetCB_currentIndexChanged(int index);
    void on_m_pInitialMFCFLE_editingFinished();
    void on_m_pFinalMFCFLE_editingFinished();
    void on_m_pMFCFLGrowthMethodCB_currentIndexChanged(int index);
    void on_m_pMFCFLGrowthStepsE_valueChanged(int value);
    void on_m_pInitialTurbCFLE_editingFinished();
    void on_m_pFinalTurbCFLE_editingFinished();
    void on_m_pTurbCFLGrowthMethodCB_currentIndexChanged(int index);
    void on_m_pTurbCFLGrowthStepsE_valueChanged(int value);
    void on_m_pTimeStepReductionE_valueChanged(int value);

private:
    void initializeData();
    // The file pages' shared logic on this dock's widgets.
    void initializeFilePages();
    // Widget state that follows the flow entry mode, the free-stream state
    // entry and the flow regime.
    void applyFlowEntryMode(int mode);
    void applyStateEntry(bool useISA);
    void applyFlowRegime(int regime);
    // The gas model's widgets and the convection lists of the equation of
    // state (0 ideal, 1 equilibrium, 2 nonequilibrium gas).
    void applyEquationOfState(long long eos);
    // The enabling that follows the time marching value, shown by the fill.
    void applyTimeMarching(long long value);
    // The multistage rows and the sweeps of the method.
    void applyMethod(int method);
    // The custom CFL editors, enabled for the custom preset (3) only.
    void applyCFLPreset(int preset);
    // The CFL values in effect for the stored preset.
    void showCFLValues(const CSelkaSolver& solver);
    // The tabulation editors, shown while the chemistry table is created.
    void applyCreateTable(bool create);
    // The bound case while the dock is not filling its editors; else null.
    class CSelkaSimulation* editedSimulation() const;
    // One undo step storing key in the bound case's Selka settings.
    template <typename T>
    void store(const QString& key, T value, T def);
    // The edit's number when it was edited since the fill and holds one
    // (a negative one too unless refused).
    void storeNumber(QLineEdit* edit, const QString& key, double def, bool refuseNegative = false);
    // As storeNumber, but an empty text stores 999999 (not set).
    void storeOrUnset(QLineEdit* edit, const QString& key);
    // A moment vector read with commas, else with blanks.
    void storeMoment(QLineEdit* edit, bool point);
    // An external acceleration: 999999, then the number when the text holds one.
    void storeAcceleration(QLineEdit* edit, const QString& key);
    // The value at a combo position of its value list; nothing for position
    // -1, a position past the list or the value -1.
    void storeListValue(int index, const QVector<int>& values, const QString& key, long long def);
    // A model or distribution: the value at the position, the list's first
    // value for a position outside it.
    void storeModel(int index, const QVector<int>& values, void (CSelkaSolver::*setter)(qint64));
    // A Schmidt number or tabulation limit as typed: empty is 999999,
    // negative and non-numbers store nothing.
    void storeTyped(const QString& text, const QString& key, double def);
    // A path as typed through its setter.
    void storePath(QLineEdit* edit, void (CSelkaSolver::*setter)(const QString&));
    // A path chosen in an open-file dialog into its edit, then stored.
    void browsePath(QLineEdit* edit, QWidget* parent, const QString& caption, const QString& directory,
                    const QString& filter);
    // Create Table and Molar Fractions: stored only when the check state
    // differs from the stored flag; true when it was stored.
    bool storeToggle(const QString& key, bool checked);
    // Puts one row of the components table under m_bUpdating.
    void setComponentRow(int row, const QString& name, double fraction);
    // Fills a combo with one entry per value, showing the value's display name.
    static void fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names);

    void createWidgets() override;
    qint64 solverModuleType() const override;

    CDockForm<Ui::CSelkaSolverDataDock> m_pUi{this};
    QMap<QString, double> m_mapDefaultFraction;
};
