// The form of the Dravo solver dock: a tool box of ten pages (initial
// condition, physical model, numerical scheme with the linear-solver options
// of the four ablation systems, heat transfer, materials, steps, the output,
// table and log file lists, reference values) and a Close button beneath. It
// holds no data; the dock fills its vocabulary combo boxes and folds the
// heat-transfer page into the Materials page after setupUi, and slots are
// connected to its objects by name.
#pragma once

#include "modules/unstructured/common/internal/unstructuredsolverdatadockform.h"

class QFormLayout;
class QTableWidget;
class QVBoxLayout;

namespace Ui {

class CDravoSolverDataDock : public CUnstructuredSolverDataDock
{
public:
    // The dock's own name, size and title, without the form.
    static void setupDock(QDockWidget* dock);
    void retranslateUi(QDockWidget* dock) override;

    // The documentation site of the linear-solver library that the "ksp
    // type" and "pc type" labels link into.
    static const char* linearSolverManualHost();

    // Page 1, Physical Model
    QFormLayout* formLayout = nullptr;
    QLabel* m_pFlowRegimeT = nullptr;
    QComboBox* m_pSimulationTypeCB = nullptr;
    QLabel* m_pFlowRegimeT_2 = nullptr;
    QCheckBox* m_pSurfaceRecessionB = nullptr;

    // Page 2, Numerical Scheme
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout_7 = nullptr;
    CLineEdit* m_pUnderRelaxationE = nullptr;
    QLabel* m_pAblation_energy_eqT = nullptr;
    QLabel* m_pAblation_energy_eqRtolT = nullptr;
    CLineEdit* m_pAblation_energy_eqRtolE = nullptr;
    QLabel* m_pAblation_energy_eqKspTypeT = nullptr;
    QLineEdit* m_pAblation_energy_eqKspTypeE = nullptr;
    QLabel* m_pAblation_energy_eqIterT = nullptr;
    CLineEdit* m_pAblation_energy_eqIterE = nullptr;
    QLabel* m_pAblation_energy_eqPcTypeT = nullptr;
    QLineEdit* m_pAblation_energy_eqPcTypeE = nullptr;
    QLabel* m_pablation_decompositionT = nullptr;
    QLabel* m_pablation_decompositionRtolT = nullptr;
    CLineEdit* m_pablation_decompositionRtolE = nullptr;
    QLabel* m_pablation_decompositionKspTypeT = nullptr;
    QLineEdit* m_pablation_decompositionKspTypeE = nullptr;
    QLabel* m_pablation_decompositionMaxT = nullptr;
    CLineEdit* m_pablation_decompositionMaxE = nullptr;
    QLabel* m_pablation_decompositionPcTypeT = nullptr;
    QLineEdit* m_pablation_decompositionPcTypeE = nullptr;
    QLabel* m_pAblation_gas_typeIT = nullptr;
    QLabel* m_pAblation_gas_typeIRtolT = nullptr;
    CLineEdit* m_pAblation_gas_typeIRtolE = nullptr;
    QLabel* m_pAblation_gas_typeIKspTypeT = nullptr;
    QLineEdit* m_pAblation_gas_typeIKspTypeE = nullptr;
    QLabel* m_pAblation_gas_typeIMaxIterT = nullptr;
    CLineEdit* m_pAblation_gas_typeIMaxIterE = nullptr;
    QLabel* m_pAblation_gas_typeIPcTypeT = nullptr;
    QLineEdit* m_pAblation_gas_typeIPcTypeE = nullptr;
    QLabel* m_pAblation_grid_movementT = nullptr;
    QLabel* m_pAblation_grid_movementRtolT = nullptr;
    CLineEdit* m_pAblation_grid_movementRtolE = nullptr;
    QLabel* m_pAblation_grid_movementKspTypeT = nullptr;
    QLineEdit* m_pAblation_grid_movementKspTypeE = nullptr;
    QLabel* m_pAblation_grid_movementMaxIterT = nullptr;
    CLineEdit* m_pAblation_grid_movementMaxIterE = nullptr;
    QLabel* m_pAblation_grid_movementPcTypeT = nullptr;
    QLineEdit* m_pAblation_grid_movementPcTypeE = nullptr;

    // Page 3, Heat Transfer (folded into page 4 by the dock)
    QGridLayout* gridLayout_8 = nullptr;
    QLabel* m_pKappaT = nullptr;
    CLineEdit* m_pKappaE = nullptr;
    QLabel* m_pRcpT = nullptr;
    CLineEdit* m_pRcpE = nullptr;
    QLabel* m_pVolSourceT = nullptr;
    CLineEdit* m_pVolSourceE = nullptr;

    // Page 4, Materials
    QWidget* m_pAblationPage = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QLabel* m_pMaterialCountT = nullptr;
    QLineEdit* m_pMaterialCountE = nullptr;
    QComboBox* m_pCurrentMaterialCB = nullptr;
    QTableWidget* m_pMaterialBlocksTable = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label = nullptr;
    CTableWidget* m_pAblationFilesTable = nullptr;
    QPushButton* m_pRemoveAblationFilesB = nullptr;
    QPushButton* m_pAddAblationFilesB = nullptr;
    QLabel* m_pVirginTableT = nullptr;
    QLineEdit* m_pVirginTableE = nullptr;
    QPushButton* m_pVirginTableB = nullptr;
    QLabel* m_pCharTableT = nullptr;
    QLineEdit* m_pCharTableE = nullptr;
    QPushButton* m_pCharTableB = nullptr;
    QLabel* m_pGasTableT = nullptr;
    QLineEdit* m_pGasTableE = nullptr;
    QPushButton* m_pGasTableB = nullptr;
    QLabel* m_pBTableT = nullptr;
    QLineEdit* m_pBTableE = nullptr;
    QPushButton* m_pBTableB = nullptr;
    QLabel* m_pPermVT = nullptr;
    CLineEdit* m_pPermVE = nullptr;
    QLabel* m_pPermCT = nullptr;
    CLineEdit* m_pPermCE = nullptr;
    QLabel* m_pPorosityT = nullptr;
    CLineEdit* m_pPorosityE = nullptr;

protected:
    const SFrame& frame() const override;
    void setupPages(QDockWidget* dock) override;
    void placeStopCriteria(QGridLayout* grid) override;
    // A CDVectorLineEdit.
    CLineEdit* makeMomentEdit(QWidget* parent, const char* name) override;
};

} // namespace Ui
