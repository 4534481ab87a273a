// Ui_CForcingDataDock is the form of the force overlap dock: priority,
// overlap method, logical interpolation and Lmax, then for each of the two
// sides its colour and display buttons, its zone, its face and its index
// range on the face, the swap button and Close. Its pointers are named like
// the widgets' object names, by which the dock's on_<object name>_<signal>
// slots are connected.
#pragma once

class CLineEdit;
class CRangeSlider;
class QAction;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

class Ui_CForcingDataDock
{
public:
    // The dock's own name, size, features and title, which it has before
    // its widgets are built.
    static void setupDock(QDockWidget* CForcingDataDock);
    void setupUi(QDockWidget* CForcingDataDock);
    void retranslateUi(QDockWidget* CForcingDataDock);

    QAction* actionChoose1 = nullptr;
    QAction* actionChoose2 = nullptr;
    QAction* actionOutline1 = nullptr;
    QAction* actionWireframe1 = nullptr;
    QAction* actionShaded1 = nullptr;
    QAction* actionShadedWireframe1 = nullptr;
    QAction* actionOutline2 = nullptr;
    QAction* actionWireframe2 = nullptr;
    QAction* actionShaded2 = nullptr;
    QAction* actionShadedWireframe2 = nullptr;
    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_pPriorityT = nullptr;
    QSpinBox* m_pPriorityE = nullptr;
    QLabel* m_pOverlapMethodT = nullptr;
    QComboBox* m_pOverlapMethodCB = nullptr;
    QLabel* m_pLogiT = nullptr;
    QSpinBox* m_pLogiE = nullptr;
    QLabel* m_pLmaxT = nullptr;
    CLineEdit* m_pLmaxE = nullptr;
    QLabel* m_pZoneToKeepT = nullptr;
    QPushButton* m_pColor1B = nullptr;
    QToolButton* m_pDisplay1B = nullptr;
    QLabel* m_pName1T = nullptr;
    QToolButton* m_pName1TB = nullptr;
    QLabel* m_pFace1T = nullptr;
    QComboBox* m_pFace1CB = nullptr;
    QLabel* m_pStart1T = nullptr;
    QLabel* m_pEnd1T = nullptr;
    QLabel* m_pMDirection1T = nullptr;
    QSpinBox* m_pMDirectionStart1E = nullptr;
    CRangeSlider* m_pMDirection1Slider = nullptr;
    QSpinBox* m_pMDirectionEnd1E = nullptr;
    QLabel* m_pNDirection1T = nullptr;
    QSpinBox* m_pNDirectionStart1E = nullptr;
    CRangeSlider* m_pNDirection1Slider = nullptr;
    QSpinBox* m_pNDirectionEnd1E = nullptr;
    QLabel* m_pZoneToSubtractT = nullptr;
    QPushButton* m_pColor2B = nullptr;
    QToolButton* m_pDisplay2B = nullptr;
    QLabel* m_pName2T = nullptr;
    QToolButton* m_pName2TB = nullptr;
    QLabel* m_pFace2T = nullptr;
    QComboBox* m_pFace2CB = nullptr;
    QLabel* m_pStart2T = nullptr;
    QLabel* m_pEnd2T = nullptr;
    QLabel* m_pMDirection2T = nullptr;
    QSpinBox* m_pMDirectionStart2E = nullptr;
    CRangeSlider* m_pMDirection2Slider = nullptr;
    QSpinBox* m_pMDirectionEnd2E = nullptr;
    QLabel* m_pNDirection2T = nullptr;
    QSpinBox* m_pNDirectionStart2E = nullptr;
    CRangeSlider* m_pNDirection2Slider = nullptr;
    QSpinBox* m_pNDirectionEnd2E = nullptr;
    QPushButton* m_pSwapB = nullptr;
    QPushButton* m_pCloseB = nullptr;
};
