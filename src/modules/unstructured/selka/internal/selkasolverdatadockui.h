// The form of the Selka solver dock: a tool box of eleven pages of labelled
// editors, the output, table and log file lists with their parameter tables,
// and a Close button beneath. It holds no data; the dock fills its vocabulary
// combo boxes after setupUi, and slots are connected to its objects by name.
#pragma once

#include "modules/unstructured/common/internal/unstructuredsolverdatadockform.h"
#include "modules/unstructured/selka/selkaflowentryrows.h"

// Forward declarations are enough here because the class holds only pointers to these types. Code
// that creates them or calls their methods must include the full Qt headers.
class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;

namespace Ui {

// Every widget and layout member is a raw pointer that starts null, so none may be used before the
// form has been built. The class declares no destructor, so destroying it deletes none of them.
// Qt's connection by name looks at each object's objectName and not at the C++ member, so a
// renamed object must keep matching its slot's name, in the pattern on_name_signal.
class CSelkaSolverDataDock : public CUnstructuredSolverDataDock, public SSelkaFlowEntryRows
{
public:
    // Page 0 (with the flow entry rows)
    QRadioButton* m_pPressureCB = nullptr;
    // A radio button, although the CB suffix marks combo boxes and check boxes elsewhere in this
    // class. Qt makes radio buttons under the same parent widget mutually exclusive by default, so
    // moving one to another parent ends that exclusion.
    QRadioButton* m_pISACB = nullptr;
    QLabel* m_pHeightT = nullptr;
    CLineEdit* m_pHeightE = nullptr;
    QLabel* m_pAtmosphereT = nullptr;
    // A QSpinBox takes whole numbers only and clamps to its range, which is 0 to 99 until set
    // otherwise: setValue(500) on a fresh one leaves 99. Set the range before the value, here and
    // for the other spin boxes.
    QSpinBox* m_pAtmosphereE = nullptr;

    // Page 1
    QGridLayout* gridLayout_4 = nullptr;
    QLabel* m_pFlowRegimeT = nullptr;
    QComboBox* m_pFlowRegimeCB = nullptr;
    QLabel* m_pLowMachT = nullptr;
    QComboBox* m_pLowMachCB = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* m_pExternalAccelerationT = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* m_pExternalAccelerationXT = nullptr;
    QLineEdit* m_pExternalAccelerationXE = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* m_pExternalAccelerationYT = nullptr;
    QLineEdit* m_pExternalAccelerationYE = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* m_pExternalAccelerationZT = nullptr;
    QLineEdit* m_pExternalAccelerationZE = nullptr;

    // Page 2
    QGridLayout* gridLayout_5 = nullptr;
    QLabel* m_pImplicitMultiStageT = nullptr;
    QComboBox* m_pImplicitMultiStageCB = nullptr;
    QLabel* m_pExplicitMultiStageT = nullptr;
    QComboBox* m_pExplicitMultiStageCB = nullptr;
    QLabel* m_pSpatialOrderT = nullptr;
    QComboBox* m_pSpatialOrderCB = nullptr;
    QLabel* m_pLimiterT = nullptr;
    QComboBox* m_pLimiterCB = nullptr;
    QLabel* m_pLimiterParameterT = nullptr;
    CLineEdit* m_pLimiterParameterE = nullptr;
    QLabel* m_pConvectionFluxT = nullptr;
    QComboBox* m_pConvectionFluxCB = nullptr;
    QLabel* m_pConvectionJacobianT = nullptr;
    QComboBox* m_pConvectionJacobianCB = nullptr;
    QLabel* m_pCellGradientEstimationT = nullptr;
    QComboBox* m_pCellGradientEstimationCB = nullptr;
    QLabel* m_pFaceGradientEstimationT = nullptr;
    QComboBox* m_pFaceGradientEstimationCB = nullptr;
    // Unlike most editors here it has no label member of its own. A QDoubleSpinBox rounds to its
    // set number of decimals, two by default, so 0.333 would be kept as 0.33 unless more are set.
    QDoubleSpinBox* m_pUnderRelaxationE = nullptr;
    QLabel* m_pSweepsT = nullptr;
    QSpinBox* m_pSweepsE = nullptr;
    QLabel* m_pWallDistanceEstimationT = nullptr;
    QComboBox* m_pWallDistanceEstimationCB = nullptr;

    // Page 3
    QGridLayout* gridLayout_6 = nullptr;
    QLabel* m_pTurbModelT = nullptr;
    QComboBox* m_pTurbModelCB = nullptr;
    QLabel* m_pWallFuncT = nullptr;
    QComboBox* m_pWallFuncCB = nullptr;
    QLabel* m_pTurbOrderT = nullptr;
    QComboBox* m_pTurbOrderCB = nullptr;
    QLabel* m_pTurbViscosityT = nullptr;
    CLineEdit* m_pTurbViscosityE = nullptr;
    QLabel* m_pTurbIntensityT = nullptr;
    QSpinBox* m_pTurbIntensityE = nullptr;
    QSpacerItem* verticalSpacer_4 = nullptr;

    // Page 5
    QWidget* m_pCFLPage = nullptr;
    QGridLayout* gridLayout_8 = nullptr;
    QGridLayout* gridLayout_9 = nullptr;
    QLabel* m_pCFLPresetT = nullptr;
    QComboBox* m_pCFLPresetCB = nullptr;
    // The MFCFL and TurbCFL editors form two parallel sets, each with an initial value, a final
    // value, a growth method and a number of growth steps. A change to one set usually needs its
    // twin in the other.
    QLabel* m_pMFCFLT = nullptr;
    QLabel* m_pInitialMFCFLT = nullptr;
    CLineEdit* m_pInitialMFCFLE = nullptr;
    QLabel* m_pFinalMFCFLT = nullptr;
    CLineEdit* m_pFinalMFCFLE = nullptr;
    QLabel* m_pMFCFLGrowthMethodT = nullptr;
    QComboBox* m_pMFCFLGrowthMethodCB = nullptr;
    QLabel* m_pMFCFLGrowthStepsT = nullptr;
    QSpinBox* m_pMFCFLGrowthStepsE = nullptr;
    QLabel* m_pTurbCFLT = nullptr;
    QLabel* m_pInitialTurbCFLT = nullptr;
    CLineEdit* m_pInitialTurbCFLE = nullptr;
    QLabel* m_pFinalTurbCFLT = nullptr;
    CLineEdit* m_pFinalTurbCFLE = nullptr;
    QLabel* label_13 = nullptr;
    QLabel* m_pTurbCFLGrowthMethodT = nullptr;
    QComboBox* m_pTurbCFLGrowthMethodCB = nullptr;
    QLabel* m_pTurbCFLGrowthStepsT = nullptr;
    QSpinBox* m_pTurbCFLGrowthStepsE = nullptr;
    QLabel* m_pTimeStepReductionT = nullptr;
    QSpinBox* m_pTimeStepReductionE = nullptr;
    QSpacerItem* verticalSpacer_6 = nullptr;

    // Page 6
    QWidget* MultiComponentGas = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QGridLayout* gridLayout_10 = nullptr;
    QLabel* m_pThermodynamicsModelT = nullptr;
    QComboBox* m_pThermodynamicsModelCB = nullptr;
    QLabel* m_pTransportModelT = nullptr;
    QComboBox* m_pTransportModelCB = nullptr;
    QLabel* label = nullptr;
    QComboBox* m_pViscousModelCB = nullptr;
    QLabel* m_pKineticsModelT = nullptr;
    QComboBox* m_pKineticsModelCB = nullptr;
    QLabel* m_pTurbulentSchmidtT = nullptr;
    CLineEdit* m_pTurbulentSchmidtE = nullptr;
    QLabel* m_pSchmidtT = nullptr;
    CLineEdit* m_pSchmidtE = nullptr;
    QLabel* m_pMCGPresetT_2 = nullptr;
    QGridLayout* gridLayout_11 = nullptr;
    // The line edit holds the path as text and the button beside it has its own member. The same
    // pairing, each in its own grid, serves the other database and table paths below.
    QLineEdit* m_pTransportDatabaseE = nullptr;
    QPushButton* m_pTransportDatabaseB = nullptr;
    QLabel* m_pReactionsFileT_2 = nullptr;
    QGridLayout* gridLayout_12 = nullptr;
    QLineEdit* m_pThermoDatabaseE = nullptr;
    QPushButton* m_pThermoDatabaseB = nullptr;
    QLabel* m_pReactionDatabaseT = nullptr;
    QGridLayout* gridLayout_13 = nullptr;
    QLineEdit* m_pReactionDatabaseE = nullptr;
    QPushButton* m_pReactionDatabaseB = nullptr;
    QLabel* m_pReverseReactionsT = nullptr;
    QComboBox* m_pReverseReactionsCB = nullptr;
    QLabel* m_pCanteraDBFileT = nullptr;
    QGridLayout* gridLayout_14 = nullptr;
    QLineEdit* m_pCanteraDBFileE = nullptr;
    QPushButton* m_pCanteraDBFileB = nullptr;
    QLabel* m_pKestalDBPathT_2 = nullptr;
    QGridLayout* gridLayout_15 = nullptr;
    QLineEdit* m_pTablePathE = nullptr;
    QPushButton* m_pTablePathB = nullptr;
    QCheckBox* m_pTabulateCB = nullptr;
    QGridLayout* gridLayout_16 = nullptr;
    // Three headings serve two rows, pressure and temperature, giving six editors. The point
    // counts are also plain text, so they need checking when converted: toInt on "1e3" fails and
    // returns 0.
    QLabel* m_pTabulatePMinT = nullptr;
    QLabel* m_pTabulatePMaxT = nullptr;
    QLabel* m_pTabulateNumberOfPointsT = nullptr;
    QLabel* m_pTabulatePressureT = nullptr;
    QLineEdit* m_pTabulatePMinE = nullptr;
    QLineEdit* m_pTabulatePMaxE = nullptr;
    QLineEdit* m_pTabulatePNumberOfPointsE = nullptr;
    QLabel* m_pTabulateTemperatureT = nullptr;
    QLineEdit* m_pTabulateTMinE = nullptr;
    QLineEdit* m_pTabulateTMaxE = nullptr;
    QLineEdit* m_pTabulateTNumberOfPointsE = nullptr;
    QLabel* m_pTabulationResolutionT_2 = nullptr;
    QComboBox* m_pDistributionTypeCB = nullptr;
    QCheckBox* m_pKineticsTimeSplitCB = nullptr;
    QCheckBox* m_pMolarFractionsCB = nullptr;
    CTableWidget* m_pComponentsTable = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QSpacerItem* horizontalSpacer_3 = nullptr;
    QPushButton* m_pSetDefaultFractionB = nullptr;
    QPushButton* m_pRemoveComponentB = nullptr;
    QPushButton* m_pAddComponentB = nullptr;

    // The dock's own name, size and title, without the form.
    static void setupDock(QDockWidget* dock);
    // Works on members that are null until the form is built, so call it only after that.
    void retranslateUi(QDockWidget* dock) override;

protected:
    // A real editor that reads three values.
    CLineEdit* makeMomentEdit(QWidget* parent, const char* name) override;
    // Returns a reference, so the object behind it must outlive the call and cannot be a local
    // variable.
    const SFrame& frame() const override;
    // Being virtual, it is reached through a base class call as well, but not from a base
    // constructor, where this class's version is not yet active.
    void setupPages(QDockWidget* dock) override;
    void placeStopCriteria(QGridLayout* grid) override;
};

} // namespace Ui
