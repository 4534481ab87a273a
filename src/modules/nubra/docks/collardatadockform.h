// Ui_CCollarDataDock is the form of the collar panel: the page "Collar Data"
// with the primary and the secondary zone's set-up, the page "Preview", and
// OK and Cancel. Its pointers are named like the widgets' object names.
#pragma once

class CRangeSlider;
class CSingleSlider;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

class Ui_CCollarDataDock
{
public:
    void setupUi(QDockWidget* CCollarDataDock);
    void retranslateUi(QDockWidget* CCollarDataDock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QPushButton* m_pCloseB_2 = nullptr;
    QPushButton* m_pCloseB = nullptr;

    // Page "Collar Data".
    QWidget* tab = nullptr;
    QLabel* m_pPrimaryZoneT = nullptr;
    QPushButton* m_pPrimaryColorB = nullptr;
    QToolButton* m_pPrimaryDisplayB = nullptr;
    QLabel* m_pPrimaryNameT = nullptr;
    QToolButton* m_pPrimaryNameTB = nullptr;
    QLabel* m_pProjectT = nullptr;
    QComboBox* m_pProjectCB = nullptr;
    QLabel* m_pPrimaryStartT = nullptr;
    QLabel* m_pPrimaryEndT = nullptr;
    QLabel* m_pProjectLetterT = nullptr;
    QSpinBox* m_pProjectStartE = nullptr;
    CRangeSlider* m_pProjectSlider = nullptr;
    QSpinBox* m_pProjectEndE = nullptr;
    QLabel* m_pPrimaryExtrapT = nullptr;
    QLineEdit* m_pPrimaryExtrapE = nullptr;
    QLabel* m_pSecondaryZoneT = nullptr;
    QPushButton* m_pSecondaryColorB = nullptr;
    QToolButton* m_pSecondaryDisplayB = nullptr;
    QLabel* m_pName2T = nullptr;
    QToolButton* m_pName2TB = nullptr;
    QLabel* m_pFace2T = nullptr;
    QComboBox* m_pFace2CB = nullptr;
    QLabel* m_pStart2T_3 = nullptr;
    QLabel* m_pEnd2T_3 = nullptr;
    QLabel* m_pName2T_3 = nullptr;
    QSpinBox* m_pMDirectionStart1E_2 = nullptr;
    CRangeSlider* m_pMDirection1Slider_2 = nullptr;
    QSpinBox* m_pMDirectionEnd1E_2 = nullptr;
    QLabel* m_pName2T_5 = nullptr;
    QSpinBox* m_pMDirectionStart1E_4 = nullptr;
    CRangeSlider* m_pMDirection1Slider_4 = nullptr;
    QSpinBox* m_pMDirectionEnd1E_4 = nullptr;
    QLabel* m_pName2T_4 = nullptr;
    QSpinBox* m_pMDirectionStart1E_3 = nullptr;
    CRangeSlider* m_pMDirection1Slider_3 = nullptr;
    QSpinBox* m_pMDirectionEnd1E_3 = nullptr;
    QLabel* label = nullptr;
    QLineEdit* lineEdit_2 = nullptr;
    QPushButton* pushButton_2 = nullptr;
    QPushButton* pushButton = nullptr;

    // Page "Preview".
    QWidget* tab_2 = nullptr;
    QLabel* label_5 = nullptr;
    QPushButton* m_pColor1B_2 = nullptr;
    QToolButton* m_pDisplay1B_2 = nullptr;
    QLabel* m_pDimensionT = nullptr;
    QLabel* m_pDimensionE = nullptr;
    QLabel* m_pConstDirectionT = nullptr;
    QComboBox* m_pConstDirectionCB = nullptr;
    QLabel* m_pConstValueT = nullptr;
    QSpinBox* m_pConstValueE = nullptr;
    CSingleSlider* m_pConstValueSlider = nullptr;
    QGroupBox* m_pClippingBox = nullptr;
    QLabel* m_pStartT = nullptr;
    QLabel* m_pEndT = nullptr;
    QLabel* m_pMDirectionT = nullptr;
    QSpinBox* m_pMDirectionStartE = nullptr;
    CRangeSlider* m_pMDirectionSlider = nullptr;
    QSpinBox* m_pMDirectionEndE = nullptr;
    QLabel* m_pNDirectionT = nullptr;
    QSpinBox* m_pNDirectionStartE = nullptr;
    CRangeSlider* m_pNDirectionSlider = nullptr;
    QSpinBox* m_pNDirectionEndE = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
};
