// Ui::CDravoBCDataDock is the form of the Dravo thermal boundary-condition
// dock: a tool box with the BC's description (type, wall sub-type) and its
// thirteen boundary parameters, a Close button, and the transparency and
// colormap row of the selected faces. It holds one pointer per widget, named
// like its object name, which the dock's on_<object name>_<signal> slots
// connect by.
#pragma once

class CLineEdit;
class QComboBox;
class QDockWidget;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolBox;
class QVBoxLayout;
class QWidget;

namespace Ui {

class CDravoBCDataDock
{
public:
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the context "CDravoBCDataDock".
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
    QWidget* m_pFlowConditionPage = nullptr;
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
    QGridLayout* gridLayout = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QHBoxLayout* transparencyLayout = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QPushButton* m_pColormapB = nullptr;
};

} // namespace Ui
