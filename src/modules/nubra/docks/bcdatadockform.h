// Ui::CBCDataDock is the form of the Nubra boundary-condition dock: the
// advanced-options switch, a tool box with the BC's description (dimension,
// type, face, subtype, flags, priority and clipping), its solver options and
// its flow condition with the gas components, a Close button, and below the
// scroll area the transparency and colormap row of the selected faces. It
// holds one pointer per widget, named like its object name, which the dock's
// on_<object name>_<signal> slots connect by.
#pragma once

class CLineEdit;
class CRangeSlider;
class CSwitchButton;
class CTableWidget;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QToolBox;
class QWidget;

namespace Ui {

class CBCDataDock
{
public:
    // The dock's own name, size and features, which it has before its
    // widgets are built.
    static void setupDock(QDockWidget* dock);
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the context "CBCDataDock".
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QLabel* m_pAdvanceBCT = nullptr;
    QLabel* m_pAdvanceBCLabel = nullptr;
    CSwitchButton* m_pAdvanceBCCB = nullptr;
    QToolBox* m_pToolBox = nullptr;

    QWidget* m_pDescriptionPage = nullptr;
    QLabel* m_pDimensionT = nullptr;
    QLabel* m_pDimensionE = nullptr;
    QLabel* m_pTypeT = nullptr;
    QComboBox* m_pTypeCB = nullptr;
    QLabel* m_pFaceT = nullptr;
    QComboBox* m_pFaceCB = nullptr;
    QLabel* m_pSubTypeT = nullptr;
    QComboBox* m_pSubTypeCB = nullptr;
    QLabel* m_pIsForceT = nullptr;
    QComboBox* m_pIsForceCB = nullptr;
    QLabel* m_pIsEntityT = nullptr;
    QComboBox* m_pIsEntityCB = nullptr;
    QLabel* m_pIsDistanceT = nullptr;
    QComboBox* m_pIsDistanceCB = nullptr;
    QLabel* m_pPriorityT = nullptr;
    QSpinBox* m_pPriorityE = nullptr;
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

    QWidget* m_pSolverPage = nullptr;
    QLabel* m_pWallFunctionT = nullptr;
    QComboBox* m_pWallFunctionCB = nullptr;
    QLabel* m_pLogiZoneT = nullptr;
    QPushButton* m_pLogiZoneB = nullptr;
    QLabel* m_pSurfaceAngleTolT = nullptr;
    CLineEdit* m_pSurfaceAngleTolE = nullptr;
    QLabel* m_pSurfaceDistanceTolT = nullptr;
    CLineEdit* m_pSurfaceDistanceTolE = nullptr;
    QLabel* m_pSurfacePriorityT = nullptr;
    QComboBox* m_pSurfacePriorityCB = nullptr;

    QWidget* m_pFlowConditionPage = nullptr;
    QLabel* m_pUT = nullptr;
    CLineEdit* m_pUE = nullptr;
    QLabel* m_pVT = nullptr;
    CLineEdit* m_pVE = nullptr;
    QLabel* m_pWT = nullptr;
    CLineEdit* m_pWE = nullptr;
    QLabel* m_pPT = nullptr;
    CLineEdit* m_pPE = nullptr;
    QLabel* m_pTurbIntensityT = nullptr;
    CLineEdit* m_pTurbIntensityE = nullptr;
    QLabel* m_pRQT = nullptr;
    CLineEdit* m_pRQE = nullptr;
    QLabel* m_pMuTT = nullptr;
    CLineEdit* m_pMuTE = nullptr;
    QRadioButton* m_pTRB = nullptr;
    QLabel* m_pTT = nullptr;
    CLineEdit* m_pTE = nullptr;
    QRadioButton* m_pFRB = nullptr;
    QLabel* m_pFT = nullptr;
    CLineEdit* m_pFE = nullptr;
    QRadioButton* m_pERB = nullptr;
    QLabel* m_pET = nullptr;
    CLineEdit* m_pEE = nullptr;
    QRadioButton* m_pVTRB = nullptr;
    QLabel* m_pVTT = nullptr;
    CLineEdit* m_pVTE = nullptr;
    QRadioButton* m_pVFRB = nullptr;
    QLabel* m_pVFT = nullptr;
    CLineEdit* m_pVFE = nullptr;
    QCheckBox* m_pUseComponentsCB = nullptr;
    QPushButton* m_pResetComponentsB = nullptr;
    CTableWidget* m_pComponentsTable = nullptr;
    QLabel* m_pGasFractionT = nullptr;
    CLineEdit* m_pGasFractionE = nullptr;
    QLabel* m_pVaporFractionT = nullptr;
    CLineEdit* m_pVaporFractionE = nullptr;

    QPushButton* m_pCloseB = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QPushButton* m_pColormapB = nullptr;
};

} // namespace Ui
