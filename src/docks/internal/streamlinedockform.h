// CStreamlineDockForm builds the widgets of the streamline dock: the seeding
// methods and their pages, the seed list, the integration settings, the
// drawing and animation rows and the recording group, each under the object
// name its by-name handler expects.
#pragma once

// Forward declarations are enough here because the class holds only pointers to these types. A
// source file that calls a method on one of the members has to include that widget's own header,
// or it will not compile.
class CRangeSlider;
class CSingleSlider;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QWidget;

// A plain class, not a QObject, with no destructor: destroying it deletes no widget, and copying
// it copies just the pointers. The members are raw pointers that Qt does not reset, so once the
// dock is destroyed they dangle and must not be used.
class CStreamlineDockForm
{
public:
    // Builds every widget as a child of the dock (the dock owns them).
    void setupUi(QDockWidget* dock);
    // The dock's own name, sizes and policy, which setupUi also sets: what the
    // window lists and restores before the widgets exist.
    static void setupDock(QDockWidget* dock);

    // Every widget pointer starts as null, so a check for null tells a widget that has not been
    // built yet from one that has.
    QWidget* m_pContents = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pSeedsTab = nullptr;
    QScrollArea* m_pSeedsScrollArea = nullptr;
    QWidget* m_pSeedsScrollContents = nullptr;
    QGridLayout* m_pSeedsGrid = nullptr;
    QPushButton* m_pCloseB = nullptr;

    // The CB ending covers two types in this class, QCheckBox here and QComboBox in
    // m_pSeedMethodCB. Check the declared type before connecting, since one reports a toggle and
    // the other an index change.
    QCheckBox* m_pShowSeedingSurfaceCB = nullptr;
    QCheckBox* m_pShowSeedsCB = nullptr;
    QPushButton* m_pIntegrateB = nullptr;
    QLabel* m_pSeedMethodT = nullptr;
    QComboBox* m_pSeedMethodCB = nullptr;
    QLabel* m_pColorVariableT = nullptr;
    QComboBox* m_pColorVariableCB = nullptr;
    QPushButton* m_pColormapB = nullptr;
    QLabel* m_pIntegrationDirectionT = nullptr;
    QComboBox* m_pIntegrationDirectionCB = nullptr;
    QLabel* m_pMaxStepsT = nullptr;
    // A QSpinBox clamps to its range, which is 0 to 99 by default. The range has to be set before
    // the value: setting 500 first would store 99, and raising the maximum later would not bring
    // 500 back.
    QSpinBox* m_pMaxStepsSB = nullptr;
    QLabel* m_pStepsPerCellT = nullptr;
    QSpinBox* m_pStepsPerCellSB = nullptr;
    QLabel* m_pLineThicknessStreamLinesT = nullptr;
    QComboBox* m_pLineStyleStreamLinesCB = nullptr;
    // A QDoubleSpinBox, although the E members on the seeding pages are QLineEdit. It rounds to
    // its decimals, two by default, so 0.125 cannot be held exactly unless the precision is raised
    // first.
    QDoubleSpinBox* m_pLineThicknessStreamLinesE = nullptr;

    // Animation group.
    QWidget* m_pAnimationGB = nullptr;
    QLabel* m_pAnimDisplayTypeT = nullptr;
    QComboBox* m_pAnimDisplayTypeCB = nullptr;
    // Labels and their fields are separate widgets. Hiding or disabling m_pAnimDivSB leaves this
    // label as it was, so both have to be switched together.
    QLabel* m_pAnimDivT = nullptr;
    QSpinBox* m_pAnimDivSB = nullptr;
    QLabel* m_pAnimGapT = nullptr;
    QSpinBox* m_pAnimGapSB = nullptr;
    QLabel* m_pAnimateT = nullptr;
    QComboBox* m_pAnimateCB = nullptr;
    QLabel* m_pAnimSpeedT = nullptr;
    QSpinBox* m_pAnimSpeedSB = nullptr;
    QLabel* m_pAnimSphereSizeT = nullptr;
    QDoubleSpinBox* m_pAnimSphereSizeSB = nullptr;
    QCheckBox* m_pKeepAnimOnCloseCB = nullptr;

    // Seeding pages.
    QStackedWidget* stackedWidget = nullptr;
    QWidget* m_pCustomPage = nullptr;
    QWidget* m_pSegmentPage = nullptr;
    QLabel* m_pEndPointT = nullptr;
    QLabel* m_pXEndT = nullptr;
    QLabel* m_pYEndT = nullptr;
    QLabel* m_pZEndT = nullptr;
    QLineEdit* m_pXEndE = nullptr;
    QLineEdit* m_pYEndE = nullptr;
    QLineEdit* m_pZEndE = nullptr;
    QLabel* m_pStartPointT = nullptr;
    QLabel* m_pXStartT = nullptr;
    QLabel* m_pYStartT = nullptr;
    QLabel* m_pZStartT = nullptr;
    QLineEdit* m_pXStartE = nullptr;
    QLineEdit* m_pYStartE = nullptr;
    QLineEdit* m_pZStartE = nullptr;
    QLabel* m_Segment_SeedingCountT = nullptr;
    QLineEdit* m_pSegment_SeedingCountE = nullptr;
    QPushButton* m_pSegmentAddSeeds = nullptr;

    QWidget* m_pTubePage = nullptr;
    QLabel* m_pTubeDefinitionsT = nullptr;
    QLabel* m_pTubePlaneNormalT = nullptr;
    QLineEdit* m_pTubePlaneNormalE = nullptr;
    QLabel* m_pTubeRadiusT = nullptr;
    QLineEdit* m_pTubeRadiusE = nullptr;
    QLabel* m_pTubeCenterPointT = nullptr;
    QLineEdit* m_pTubeCenterPointE = nullptr;
    QLabel* m_pSeedsPerTubeT = nullptr;
    QLineEdit* m_pSeedsPerTubeE = nullptr;
    QLabel* m_pTubeSubTubesT = nullptr;
    QLineEdit* m_pTubeSubTubesE = nullptr;
    QPushButton* m_pTubeAddSeedsB = nullptr;

    QWidget* m_pRectanglePage = nullptr;
    QLabel* m_pChoosePlaneT = nullptr;
    QComboBox* m_pChoosePlaneCB = nullptr;
    QLabel* m_pRectangleStartT = nullptr;
    QLabel* m_pRectangleEndT = nullptr;
    QLabel* m_pMDirectionT_2 = nullptr;
    QLineEdit* m_pMDirectionStartE_2 = nullptr;
    QLineEdit* m_pMDirectionEndE_2 = nullptr;
    CRangeSlider* m_pMDirectionRSlider = nullptr;
    QLabel* m_pNDirectionT_2 = nullptr;
    QLineEdit* m_pNDirectionStartE_2 = nullptr;
    QLineEdit* m_pNDirectionEndE_2 = nullptr;
    CRangeSlider* m_pNDirectionRSlider = nullptr;
    QLineEdit* m_pConstantDirE = nullptr;
    QLabel* m_pRectConstantT = nullptr;
    QLineEdit* m_pConstDirectionStartE = nullptr;
    QLineEdit* m_pConstDirectionEndE = nullptr;
    // A CSingleSlider, while the M and N sliders on this page are CRangeSlider, so the types are
    // not interchangeable.
    CSingleSlider* m_pRectConstRSlider = nullptr;
    QLabel* m_pRectangleNRowsT = nullptr;
    QLineEdit* m_pRectangleNRowsE = nullptr;
    QLabel* m_pRectangleNColsT = nullptr;
    QLineEdit* m_pRectangleNColsE = nullptr;
    QPushButton* m_pRectangeAddSeedsB = nullptr;

    QWidget* m_pCoordinatePlanePage = nullptr;
    QLabel* m_pZoneT = nullptr;
    QComboBox* m_pCPZoneCB = nullptr;
    QLabel* m_pCPConstantDirectionT = nullptr;
    QComboBox* m_pCPConstantDirectionCB = nullptr;
    QLabel* m_pCPConstantValueT = nullptr;
    QSpinBox* m_pCPConstantValueSB = nullptr;
    // Integer valued like m_pCPConstantValueSB, so values can pass between the two without
    // scaling. Qt emits valueChanged only on a real change, which lets a two-way connection
    // settle.
    QSlider* m_pCPConstantValueS = nullptr;
    QLabel* m_pCPLimitOneT = nullptr;
    QSpinBox* m_pCPLimitOneLowerSB = nullptr;
    CRangeSlider* m_pCPLimitOneRS = nullptr;
    QSpinBox* m_pCPLimitOneUpperSB = nullptr;
    QLabel* m_pCPIncrementOneT = nullptr;
    QSpinBox* m_pCPIncrementOneSB = nullptr;
    QLabel* m_pCPLimitTwoT = nullptr;
    QSpinBox* m_pCPLimitTwoLowerSB = nullptr;
    CRangeSlider* m_pCPLimitTwoRS = nullptr;
    QSpinBox* m_pCPLimitTwoUpperSB = nullptr;
    QLabel* m_pCPIncrementTwoT = nullptr;
    QSpinBox* m_pCPIncrementTwoSB = nullptr;
    QPushButton* m_pCPAddSeedB = nullptr;

    QWidget* m_pSeedingSurfacePage = nullptr;
    QLabel* m_pSSPlaneT = nullptr;
    QComboBox* m_pSSPlaneCB = nullptr;
    QLabel* m_pSSPlaneMinT = nullptr;
    QLabel* m_pSSPlaneCurT = nullptr;
    QLabel* m_pSSPlaneMaxT = nullptr;
    QLineEdit* m_pSSPlaneMinE = nullptr;
    QLineEdit* m_pSSPlaneCurE = nullptr;
    QLineEdit* m_pSSPlaneMaxE = nullptr;
    CSingleSlider* m_pSSPlaneSlider = nullptr;
    QLabel* m_pSSRowsT = nullptr;
    QLineEdit* m_pSSRowsE = nullptr;
    QLabel* m_pSSColsT = nullptr;
    QLineEdit* m_pSSColsE = nullptr;
    QPushButton* m_pSSAddSeedsB = nullptr;

    // Seed-list area.
    QWidget* m_pSeedListArea = nullptr;
    QLabel* m_pSeedSizeT = nullptr;
    QDoubleSpinBox* m_pSeedSizeSB = nullptr;
    // Removing a row shifts the later ones up, so several rows must be removed from the highest
    // index down. Removing row 2 first would turn row 5 into row 4.
    QTableWidget* m_pSeedTable = nullptr;
    QLabel* m_pAddPointT = nullptr;
    QLineEdit* m_pAddPointE = nullptr;
    QLabel* m_pAddPointIJK_T = nullptr;
    QLineEdit* m_pAddPointIJK_E = nullptr;
    QLabel* m_pAddPointZone_T = nullptr;
    QComboBox* m_pAddPointZoneCB = nullptr;
    // This and m_pChoosePointsB are check boxes despite the B ending, so they hold an on or off
    // state that can be read later, unlike the push buttons beside them.
    QCheckBox* m_pPickStreamlineB = nullptr;
    QCheckBox* m_pChoosePointsB = nullptr;
    QPushButton* m_pAddSeedB = nullptr;
    QPushButton* m_pRemoveSeedB = nullptr;

    // Recording group.
    QGroupBox* m_pMovieRecordingGB = nullptr;
    QLabel* m_pMovieRecordingT = nullptr;
    QPushButton* m_pAnimBackB = nullptr;
    QPushButton* m_pAnimPauseB = nullptr;
    QPushButton* m_pAnimRecordB = nullptr;
    QPushButton* m_pAnimPlayB = nullptr;
    QPushButton* m_pAnimForwardB = nullptr;
    QLabel* m_pAnimRecSkipT = nullptr;
    QSpinBox* m_pAnimRecSkipSB = nullptr;
    QLabel* m_pAnimRecFramesT = nullptr;
    QSpinBox* m_pAnimRecFramesSB = nullptr;
    QLabel* m_pAnimRecScopeT = nullptr;
    QComboBox* m_pAnimRecScopeCB = nullptr;
    QCheckBox* m_pAnimRecLoopCB = nullptr;

private:
    // The builders return nothing, so their results are reachable just through the members they
    // set.
    void buildTop(QWidget* parent);
    void buildAnimation(QWidget* parent);
    // The page builders take no parent, so any container they need must come from a member that is
    // already set, such as stackedWidget. m_pCustomPage has no builder of its own.
    void buildSegmentPage();
    void buildTubePage();
    void buildRectanglePage();
    void buildCoordinatePlanePage();
    void buildSeedingSurfacePage();
    void buildSeedList(QWidget* parent);
    void buildRecording(QWidget* parent);
};
