// Ui_CFormationDataDock is the form of the formation dock: a page stack with
// the description and reference values, the items inside and the motion
// stages, and Close. Its pointers are named like the widgets' object names, by
// which the dock's on_<object name>_<signal> slots are connected.
#pragma once

class CLineEdit;
class CTableWidget;
class QAction;
class QDockWidget;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolBox;
class QWidget;

class Ui_CFormationDataDock
{
public:
    // The dock's own name, size, features and title, which it has before
    // its widgets are built.
    static void setupDock(QDockWidget* CFormationDataDock);
    void setupUi(QDockWidget* CFormationDataDock);
    void retranslateUi(QDockWidget* CFormationDataDock);

    QAction* actionSelect_Items = nullptr;
    QAction* actionModify_Items_Inside = nullptr;
    QWidget* dockWidgetContents = nullptr;
    QToolBox* m_pToolBox = nullptr;

    QWidget* m_pDescriptionPage = nullptr;
    QLabel* m_pNameT = nullptr;
    QLineEdit* m_pNameE = nullptr;
    QLabel* m_pPositionT = nullptr;
    QLineEdit* m_pPositionE = nullptr;
    QLabel* m_pRefValueT = nullptr;
    QLabel* m_pRefAreaT = nullptr;
    CLineEdit* m_pRefAreaE = nullptr;
    QLabel* m_pRefLengthT = nullptr;
    CLineEdit* m_pRefLengthE = nullptr;
    QPushButton* m_pRefLengthB = nullptr;
    QLabel* m_pRefPointT = nullptr;
    CLineEdit* m_pRefPointE = nullptr;
    QPushButton* m_pRefPointB = nullptr;

    QWidget* m_pItemsPage = nullptr;
    CTableWidget* m_pItemsInsideTable = nullptr;

    QWidget* m_pMotionPage = nullptr;
    QLabel* m_pStagesT = nullptr;
    QSpinBox* m_pStagesE = nullptr;
    QPushButton* m_pStageRemoveB = nullptr;
    QPushButton* m_pStageAddB = nullptr;
    QTabWidget* m_pStageData = nullptr;
    QWidget* m_pSpanTab = nullptr;
    QLabel* m_pSpanStartT = nullptr;
    CLineEdit* m_pSpanStartE = nullptr;
    QLabel* m_pSpanEndT = nullptr;
    CLineEdit* m_pSpanEndE = nullptr;
    QWidget* m_pDynamicsTab = nullptr;
    QWidget* m_pMotionLocksTab = nullptr;
    QWidget* m_pForcesMomentsTab = nullptr;
    QWidget* m_pIntegrationTab = nullptr;
    QGroupBox* m_pDryRunBox = nullptr;
    QLabel* m_pTimeStepT = nullptr;
    QDoubleSpinBox* m_pTimeStepE = nullptr;
    QPushButton* m_pStopB = nullptr;
    QPushButton* m_pPlayB = nullptr;

    QPushButton* m_pCloseB = nullptr;
};
