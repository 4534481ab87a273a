// Ui::CDravoBCDataDock is the form of the Dravo thermal boundary-condition
// dock: the shared boundary-condition form with the BC's thirteen boundary
// parameters on the flow page, its labels and fields in normal weight.
#pragma once

#include "modules/unstructured/common/unstructuredbcdatadockform.h"

class CLineEdit;
class QVBoxLayout;

namespace Ui {

class CDravoBCDataDock : public CUnstructuredBCDataDock
{
public:
    CDravoBCDataDock();

    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QFrame* line = nullptr;
    QLabel* m_pPressureT = nullptr;
    CLineEdit* m_pPressureE = nullptr;
    QLabel* m_pTemperatureT = nullptr;
    CLineEdit* m_pTemperatureE = nullptr;
    QLabel* m_pRobinDefinitionT = nullptr;
    QLabel* m_pRobinAT = nullptr;
    CLineEdit* m_pRobin_AE = nullptr;
    QLabel* m_pRobinGT = nullptr;
    CLineEdit* m_pRobin_GE = nullptr;
    QLabel* m_pQsT = nullptr;
    CLineEdit* m_pQsE = nullptr;
    QLabel* m_pRadEqT = nullptr;
    CLineEdit* m_pRadEqE = nullptr;
    QLabel* m_pTInfT = nullptr;
    CLineEdit* m_pTInfE = nullptr;
    QLabel* m_pConvT = nullptr;
    CLineEdit* m_pConvE = nullptr;
    QLabel* m_pHrT = nullptr;
    CLineEdit* m_pHrE = nullptr;
    QLabel* m_pLambdaT = nullptr;
    CLineEdit* m_pLambdaE = nullptr;
    QLabel* m_pNodeXT = nullptr;
    CLineEdit* m_pNodeXE = nullptr;
    QLabel* m_pNodeYT = nullptr;
    CLineEdit* m_pNodeYE = nullptr;
    QLabel* m_pNodeYT_2 = nullptr;
    CLineEdit* m_pNodeZE = nullptr;
    QFrame* line_2 = nullptr;

protected:
    void setupFlowPage() override;
    // The shared labels in normal weight, the Description page open.
    void finishSetup() override;
    void retranslateSolver() override;
};

} // namespace Ui
