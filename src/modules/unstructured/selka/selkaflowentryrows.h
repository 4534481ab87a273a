// Ui::SSelkaFlowEntryRows holds the widgets of a Selka flow condition that
// both the solver dock form and the boundary-condition dock form show: the
// choice of what is entered and the Mach, velocity, angle and U, V, W rows.
// Each form makes and lays them out on its own flow page.
#pragma once

class CLineEdit;
class QComboBox;
class QLabel;

namespace Ui {

struct SSelkaFlowEntryRows
{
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
};

} // namespace Ui
