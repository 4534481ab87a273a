// Ui::CZoneDataDock is the form of the Nubra zone dock: the advanced-options
// switch, a tool box of ten pages (description, solver, chimera, excluded
// cutting bodies, interpolation, surface cut, multigrid, turbulence, auto
// cropping, tools) and a Close button. It holds one pointer per widget, named
// like its object name, which the dock's on_<object name>_<signal> slots
// connect by. The option boxes are left empty: the dock fills them.
#pragma once

class CLineEdit;
class CSwitchButton;
class CTableWidget;
class CTreeWidget;
class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolBox;
class QWidget;

namespace Ui {

class CZoneDataDock
{
public:
    // The dock's own name, size, features and title, which it has before
    // its widgets are built.
    static void setupDock(QDockWidget* dock);
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the context "CZoneDataDock".
    void retranslateUi(QDockWidget* dock);

    QAction* actionSelect_Items = nullptr;
    QAction* actionModify_Exclusive_Items = nullptr;
    QWidget* dockWidgetContents = nullptr;
    QLabel* m_pAdvanceZoneT = nullptr;
    QLabel* m_pAdvanceZoneLabel = nullptr;
    CSwitchButton* m_pAdvanceZoneCB = nullptr;
    QToolBox* m_pToolBox = nullptr;
    QPushButton* m_pCloseB = nullptr;

    // Page 0, Description.
    QWidget* page = nullptr;
    QLabel* m_pNameT = nullptr;
    QLineEdit* m_pNameE = nullptr;
    QLabel* m_pPositionT = nullptr;
    QLineEdit* m_pPositionE = nullptr;

    // Page 1, Solver.
    QWidget* page_2 = nullptr;
    QLabel* m_pToleranceT = nullptr;
    CLineEdit* m_pToleranceE = nullptr;
    QLabel* m_pBCDetectionT = nullptr;
    QComboBox* m_pBCDetectionCB = nullptr;
    QLabel* m_pLayersT = nullptr;
    QComboBox* m_pLayersCB = nullptr;
    QLabel* m_pCFLFactorT = nullptr;
    QDoubleSpinBox* m_pCFLFactorE = nullptr;
    QLabel* m_pSpatialOrderT = nullptr;
    QComboBox* m_pSpatialOrderCB = nullptr;
    QLabel* m_pSpatialOrderSubTypeT = nullptr;
    QComboBox* m_pSpatialOrderSubTypeCB = nullptr;
    QLabel* m_pHybridCentralUpwindT = nullptr;
    QLabel* m_pHybridBlendFunctionT = nullptr;
    QComboBox* m_pHybridBlendFunctionCB = nullptr;
    QLabel* m_pHybridCentralOrderT = nullptr;
    QComboBox* m_pHybridCentralOrderCB = nullptr;
    QLabel* m_pHybridSigma0T = nullptr;
    CLineEdit* m_pHybridSigma0E = nullptr;
    QLabel* m_pGISShieldT = nullptr;
    QComboBox* m_pGISShieldCB = nullptr;
    QCheckBox* m_pGISWallDistanceCB = nullptr;
    CLineEdit* m_pGISWallDistanceE = nullptr;

    // Page 2, Chimera.
    QWidget* page_6 = nullptr;
    QLabel* label_5 = nullptr;
    QComboBox* m_pChimeraModeCB = nullptr;
    QLabel* m_pChimeraToleranceT = nullptr;
    CLineEdit* m_pChimeraToleranceE = nullptr;
    QLabel* m_pMinimizationPriorityT = nullptr;
    QComboBox* m_pMinimizationPriorityCB = nullptr;
    QLabel* m_pSuitabilityFunctionT = nullptr;
    QTableWidget* m_pSuitabilityFunctionTable = nullptr;

    // Page 3, Excluded Cutting Bodies.
    QWidget* page_5 = nullptr;
    QLabel* m_pCutByBodiesT = nullptr;
    QComboBox* m_pCutByBodiesCB = nullptr;
    QLineEdit* m_pFilterE = nullptr;
    CTableWidget* m_pCutByBodiesTable = nullptr;

    // Page 4, Interpolation.
    QWidget* page_9 = nullptr;
    QCheckBox* m_pInnerInterpCB = nullptr;
    QCheckBox* m_pFSInterpCB = nullptr;
    QCheckBox* m_pAllowUnhandledInterCB = nullptr;
    QCheckBox* m_pDisableInterpCB = nullptr;
    CTableWidget* m_pInterpolationPriorityTable = nullptr;

    // Page 5, Surface Cut.
    QWidget* page_10 = nullptr;
    QLabel* m_pApplySurfaceCutT = nullptr;
    QComboBox* m_pApplySurfaceCutCB = nullptr;
    CTreeWidget* m_pSurfaceCutTree = nullptr;

    // Page 6, Multigrid.
    QWidget* page_4 = nullptr;
    QLabel* m_pMultigridLevelT = nullptr;
    QSpinBox* m_pMultigridLevelE = nullptr;
    QLabel* m_pMultigridDampT = nullptr;
    QComboBox* m_pMultigridDampCB = nullptr;
    QLabel* label = nullptr;
    QTableWidget* m_pMultigridTable = nullptr;

    // Page 7, Turbulence.
    QWidget* page_3 = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* m_pZonalTurbulenceCB = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* m_pSGSLengthCB = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* m_pGridLengthScaleCB = nullptr;
    QLabel* m_pFkMethodT = nullptr;
    QComboBox* m_pFkMethodCB = nullptr;
    QLabel* m_pFkValueT = nullptr;
    CLineEdit* m_pFkValueE = nullptr;

    // Page 8, Auto Cropping.
    QWidget* page_7 = nullptr;
    QLabel* m_pCropDirectionT = nullptr;
    QCheckBox* m_pCropDirectionICB = nullptr;
    QCheckBox* m_pCropDirectionJCB = nullptr;
    QCheckBox* m_pCropDirectionKCB = nullptr;
    QLabel* m_pCropLimitT = nullptr;
    QSpinBox* m_pCropLimitIE = nullptr;
    QSpinBox* m_pCropLimitJE = nullptr;
    QSpinBox* m_pCropLimitKE = nullptr;

    // Page 9, Tools.
    QWidget* page_8 = nullptr;
    QLabel* m_pGridPathT = nullptr;
    QLineEdit* m_pGridPathE = nullptr;
    QLabel* m_pChangeGridT = nullptr;
    QPushButton* m_pChangeGridB = nullptr;
    QLabel* m_pChangeCollarT = nullptr;
    QPushButton* m_pChangeCollarB = nullptr;
    QLabel* m_pConvertCollarT = nullptr;
    QPushButton* m_pConvertCollarB = nullptr;
    QLabel* m_pCopyDataT = nullptr;
    QPushButton* m_pCopyDataB = nullptr;
};

} // namespace Ui
