// Ui::CSelkaBCDataDock is the form of the Selka boundary-condition dock: the
// shared boundary-condition form with the wall-distance flag on its
// Description page and the BC's flow condition on the flow page.
#pragma once

#include "modules/unstructured/common/unstructuredbcdatadockform.h"

class CLineEdit;
class QLineEdit;

namespace Ui {

class CSelkaBCDataDock : public CUnstructuredBCDataDock
{
public:
    CSelkaBCDataDock();

    QLabel* m_pIsDistanceT = nullptr;
    QComboBox* m_pIsDistanceCB = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QLabel* m_pFlowEntryT = nullptr;
    QComboBox* m_pFlowEntryCB = nullptr;
    QLabel* m_pMachT = nullptr;
    CLineEdit* m_pMachE = nullptr;
    QLabel* m_pVelocityT = nullptr;
    CLineEdit* m_pVelocityE = nullptr;
    QLabel* m_pAlphaT = nullptr;
    CLineEdit* m_pAlphaE = nullptr;
    QLabel* m_pBetaT = nullptr;
    CLineEdit* m_pBetaE = nullptr;
    QLabel* m_pUT = nullptr;
    CLineEdit* m_pUE = nullptr;
    QLabel* m_pVT = nullptr;
    CLineEdit* m_pVE = nullptr;
    QLabel* m_pWT = nullptr;
    CLineEdit* m_pWE = nullptr;
    QLabel* m_pPressureT = nullptr;
    CLineEdit* m_pPressureE = nullptr;
    QLabel* m_pTemperatureT = nullptr;
    CLineEdit* m_pTemperatureE = nullptr;
    QLabel* m_pMassFlowRateT = nullptr;
    QLineEdit* m_pMassFlowRateE = nullptr;
    QLabel* m_pTurbIntensityT = nullptr;
    CLineEdit* m_pTurbIntensityE = nullptr;

protected:
    int setupDescriptionRows(int row) override;
    void setupFlowPage() override;
    // The Flow Condition page open, Mach entry chosen.
    void finishSetup() override;
    void retranslateSolver() override;
};

} // namespace Ui
