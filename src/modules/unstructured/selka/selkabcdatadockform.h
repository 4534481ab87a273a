// Ui::CSelkaBCDataDock is the form of the Selka boundary-condition dock: a
// tool box with the BC's description (type, sub-type, wall-distance flag) and
// its flow condition, a Close button, and the transparency and colormap row
// of the selected faces. It holds one pointer per widget, named like its
// object name, which the dock's on_<object name>_<signal> slots connect by.
#pragma once

class CLineEdit;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolBox;
class QWidget;

namespace Ui {

class CSelkaBCDataDock
{
public:
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the context "CSelkaBCDataDock".
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QToolBox* m_pToolBox = nullptr;
    QWidget* page = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QLabel* m_pTypeT = nullptr;
    QComboBox* m_pTypeCB = nullptr;
    QLabel* m_pSubTypeT = nullptr;
    QComboBox* m_pSubTypeCB = nullptr;
    QLabel* m_pIsDistanceT = nullptr;
    QComboBox* m_pIsDistanceCB = nullptr;
    QWidget* m_pFlowConditionPage = nullptr;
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
    QGridLayout* gridLayout = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QHBoxLayout* transparencyLayout = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QPushButton* m_pColormapB = nullptr;
};

} // namespace Ui
