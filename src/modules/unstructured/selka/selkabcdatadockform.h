// Ui::CSelkaBCDataDock is the form of the Selka boundary-condition dock: the
// shared boundary-condition form with the wall-distance flag on its
// Description page and the BC's flow condition on the flow page.
#pragma once

#include "modules/unstructured/common/unstructuredbcdatadockform.h"
#include "modules/unstructured/selka/selkaflowentryrows.h"

class CLineEdit;
class QLineEdit;

namespace Ui {

class CSelkaBCDataDock : public CUnstructuredBCDataDock, public SSelkaFlowEntryRows
{
public:
    CSelkaBCDataDock();

    QLabel* m_pIsDistanceT = nullptr;
    QComboBox* m_pIsDistanceCB = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QLabel* m_pFlowEntryT = nullptr;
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
