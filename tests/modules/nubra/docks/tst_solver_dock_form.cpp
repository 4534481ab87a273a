// The form of the Nubra solver settings dock: every object with its class,
// page and fixed properties, the class totals, the keyboard focus order, the
// texts that go through translation, the slots connected by name, the
// three-number entries and the captions' edge cases.
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "widgets/switchbutton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QAction>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBox>
#include <QTranslator>
#include <QtTest>

namespace tst_solver_dock_form {

// One object of the form: its name, class, tool-box page (-1 for the frame)
// and its properties, "key" or "key=value" joined by '|'; lists inside a
// value are joined by '^'.
struct SFormObject
{
    // The object name, looked up with findChild and also used as the data row's name, so it has to
    // be unique. The order of the rows counts as well: focusChain takes the expected tab order
    // from it.
    const char* name;
    // Compared with the exact class name, so a QLineEdit does not pass where a CLineEdit is
    // expected, nor the other way round.
    const char* className;
    // Index of the page in the tool box, 0 to 12, as pageOf finds it from the object's parents.
    int page;
    // Read as UTF-8 and cut by objects. "range=0^100|dec=5|suffix= %" gives three checks, and the
    // blank in front of the percent sign belongs to the suffix. A property that is not listed is
    // not tested, while "text=" asks for an empty text.
    const char* properties;
};

// clang-format off
const SFormObject kObjects[] = {
    {"dockWidgetContents", "QWidget", -1, ""},
    {"gridLayout", "QGridLayout", -1, "margins=0,0,0,0"},
    {"scrollArea", "CFitScrollArea", -1, "resizable"},
    {"scrollAreaWidgetContents", "QWidget", -1, ""},
    {"gridLayout_2", "QGridLayout", -1, "margins=0,0,0,0|spacing=7"},
    {"m_pToolBox", "CFitToolBox", -1, "policy=Preferred/Minimum"},
    {"m_pCloseB", "QPushButton", -1, "text=Close"},
    // Page 0.
    {"m_pExecution", "QWidget", 0, ""},
    {"gridLayout_30", "QGridLayout", 0, ""},
    {"m_pSimulationDefaultT", "QLabel", 0, "text=Simulation Defaults|bold"},
    {"m_pToleranceT", "QLabel", 0, "text=Detect Tolerance"},
    {"m_pToleranceE", "CLineEdit", 0, "clear|tip=Simulation tolerance|ph=Default"},
    {"m_pChimeraToleranceT", "QLabel", 0, "text=Chimera Tolerance"},
    {"m_pChimeraToleranceE", "CLineEdit", 0, "clear|ph=Default"},
    {"m_pBCDetectT", "QLabel", 0, "text=BC Detection"},
    {"m_pBCDetectCB", "QComboBox", 0, "tip=Simulation default boundary detection|items=|startup"},
    {"m_pWallFunctionT", "QLabel", 0, "text=Wall Function"},
    {"m_pWallFunctionCB", "QComboBox", 0, "items=No^Yes|startup"},
    {"label_2", "QLabel", 0, "text=Load Threads Limit"},
    {"m_pLoadThreadsE", "QSpinBox", 0, "range=0^10000|special=Unlimited|tip=Limits the loading threads amount. Set 0 for unlimited value"},
    // Page 1.
    {"m_pFlowCondition", "QWidget", 1, ""},
    {"gridLayout_27", "QGridLayout", 1, ""},
    {"gridLayout_23", "QGridLayout", 1, ""},
    {"m_pFlowEntryT", "QLabel", 1, "text=Enter:|bold"},
    {"m_pFlowEntryCB", "QComboBox", 1, "items=Mach^Velocity TAS^Velocity CAS^U, V, W|minw=105"},
    {"m_pFlowEntry1T", "QLabel", 1, "text=Mach"},
    {"m_pFlowEntry1E", "CLineEdit", 1, "noclear|ph="},
    {"m_pFlowEntry2T", "QLabel", 1, "text=Alpha [deg]"},
    {"m_pFlowEntry2E", "CLineEdit", 1, "noclear"},
    {"m_pFlowEntry3T", "QLabel", 1, "text=Beta [deg]"},
    {"m_pFlowEntry3E", "CLineEdit", 1, "noclear"},
    {"m_pGammaT", "QLabel", 1, "text=Heat Capacity Ratio"},
    {"m_pGammaE", "CLineEdit", 1, "clear|ph=Default"},
    {"m_pRT", "QLabel", 1, "text=Gas Constant"},
    {"m_pRE", "CLineEdit", 1, "clear|ph=Default"},
    {"line", "QFrame", 1, "hline"},
    {"m_pPressureCB", "QRadioButton", 1, "text=|checked|parent=m_pFlowCondition"},
    {"m_pPressureT", "QLabel", 1, "text=Pressure [Pa]"},
    {"m_pPressureE", "CLineEdit", 1, "noclear"},
    {"m_pTemperatureT", "QLabel", 1, "text=Temperature [K]"},
    {"m_pTemperatureE", "CLineEdit", 1, "noclear"},
    {"m_pISACB", "QRadioButton", 1, "text=|unchecked|parent=m_pFlowCondition"},
    {"m_pHeightT", "QLabel", 1, "text=Height [m]"},
    {"m_pHeightE", "CLineEdit", 1, "noclear"},
    {"m_pAtmosphereT", "QLabel", 1, "text=Atmosphere"},
    {"m_pAtmosphereE", "QSpinBox", 1, "range=-100^100|value=15|prefix=ISA |suffix=°"},
    {"m_pTalmoLine", "QFrame", 1, "hline"},
    {"m_pSolveGasCB", "QCheckBox", 1, "text=Solve Gas Phase"},
    {"m_pGasFractionT", "QLabel", 1, "text=Gas Fraction"},
    {"m_pGasFractionE", "QDoubleSpinBox", 1, "range=0^100|dec=5|suffix= %"},
    {"m_pSolveVaporCB", "QCheckBox", 1, "text=Solve Vapor Phase"},
    {"m_pVaporFractionT", "QLabel", 1, "text=Vapor Fraction"},
    {"m_pVaporFractionE", "QDoubleSpinBox", 1, "range=0^100|dec=5|suffix= %"},
    {"m_pFractionWarningT", "QLabel", 1, "rich=Warning: Total fraction exceeds 100%|rich=#ff0000"},
    // Page 2.
    {"m_pNumericalScheme", "QWidget", 2, ""},
    {"gridLayout_6", "QGridLayout", 2, ""},
    {"gridLayout_22", "QGridLayout", 2, ""},
    {"m_pAdvanceNumericalT", "QLabel", 2, "text=Advanced Options"},
    {"m_pAdvanceNumericalLabel", "QLabel", 2, "text=Off|minw=25"},
    {"m_pAdvanceNumericalCB", "CSwitchButton", 2, "checkable|size=60x28|text="},
    {"gridLayout_5", "QGridLayout", 2, ""},
    {"m_pPhysicalModelT", "QLabel", 2, "text=Physical Model"},
    {"m_pPhysicalModelCB", "QComboBox", 2, "items=Ideal Air^MPG^GEOS^Tait^MCG^|startup"},
    {"m_pTalmoCB", "QCheckBox", 2, "text=Run Talmo Solver"},
    {"m_pEquationSetT", "QLabel", 2, "text=Equation Set"},
    {"m_pEquationSetCB", "QComboBox", 2, "items=Inviscid^Laminar^Turbulent|startup"},
    {"m_pTimeMarchingT", "QLabel", 2, "text=Time Marching"},
    {"m_pTimeMarchingCB", "QComboBox", 2, "ign|items=Steady State^Dual Time^Unsteady|startup"},
    {"m_pTemporalOrderT", "QLabel", 2, "text=Temporal Order"},
    {"m_pTemporalOrderCB", "QComboBox", 2, "items=|startup"},
    {"m_pMethodT", "QLabel", 2, "text=Method"},
    {"m_pMethodCB", "QComboBox", 2, "ign|items=Explicit^Implicit^Implicit With B2|startup"},
    {"m_pSpatialOrderT", "QLabel", 2, "text=Spatial Order"},
    {"m_pSpatialOrderCB", "QComboBox", 2, "ign|items=1st^Upwind 2^Upwind 3 Biased|startup"},
    {"m_pSpatialOrderSubTypeT", "QLabel", 2, "text=Spatial Order Sub-Type"},
    {"m_pSpatialOrderSubTypeCB", "QComboBox", 2, "items=|startup"},
    {"m_pSpatialOrderEpsilonT", "QLabel", 2, "text=Spatial Order Epsilon"},
    {"m_pSpatialOrderEpsilonE", "CLineEdit", 2, "clear|ph=None"},
    {"m_pNumericalSchemeT", "QLabel", 2, "text=Numerical Scheme"},
    {"m_pNumericalSchemeCB", "QComboBox", 2, "ign|items=PGS^LGS^ADI^DDADI^DDADII"},
    {"m_pSubIterT", "QLabel", 2, "text=# Of Sub\nIterations"},
    {"m_pSubIterE", "QSpinBox", 2, "ign|range=0^99"},
    {"m_pLimiterT", "QLabel", 2, "text=Limiter"},
    {"m_pLimiterCB", "QComboBox", 2, "ign|items=None^1st^Koren^Minmod^Vanalbada^Vanalbada.P^Vanalbada.All|startup"},
    {"m_pLimiterParemterT", "QLabel", 2, "text=Limiter Parameter"},
    {"m_pLimiterParameterE", "CLineEdit", 2, "ign|clear|ph=Default"},
    {"m_pConvectionFluxT", "QLabel", 2, "text=Convection Flux"},
    {"m_pConvectionFluxCB", "QComboBox", 2, "ign|items=HLLC.D^HLLC.R^AUSM^MAPS|startup"},
    {"m_pFluxDeltaT", "QLabel", 2, "text=Flux MAPS Delta"},
    {"m_pFluxDeltaE", "CLineEdit", 2, "clear|ph=Default"},
    {"m_pConvectionJacobianT", "QLabel", 2, "text=Convection Jacobian"},
    {"m_pConvectionJacobianCB", "QComboBox", 2, "ign|items=HLLC^Vanleer^Rossow^Rossow Low Mach^MAPS|startup"},
    {"m_pJacobianDeltaT", "QLabel", 2, "text=Jacobian MAPS Delta"},
    {"m_pJacobianDeltaE", "QLineEdit", 2, "clear|ph=Default"},
    {"m_pSORT", "QLabel", 2, "text=Successive Over-Relaxation|bold"},
    {"m_pSORMFT", "QLabel", 2, "text=Mean Flow"},
    {"m_pSORMFE", "CLineEdit", 2, "clear|ph=Not Set"},
    {"m_pSORTurbT", "QLabel", 2, "text=Turbulence"},
    {"m_pSORTurbE", "CLineEdit", 2, "clear|ph=Not Set"},
    {"m_pSORNEQT", "QLabel", 2, "text=NEQ"},
    {"m_pSORNEQE", "CLineEdit", 2, "clear|ph=Not Set"},
    {"label_3", "QLabel", 2, "text=Hybrid Central Upwind|bold"},
    {"m_pHybridBlendFunctionT", "QLabel", 2, "text=Blending Weight Function"},
    {"m_pHybridBlendFunctionCB", "QComboBox", 2, "items=|startup"},
    {"m_pHybridCentralOrderT", "QLabel", 2, "text=Central Differences Order"},
    {"m_pHybridCentralOrderCB", "QComboBox", 2, "items=2nd^4th"},
    {"m_pHybridSigma0T", "QLabel", 2, "rich=Blending Weight Cutoff σ|rich=#222222|rich=sub|tip=Blending Weight Function Cutoff"},
    {"m_pHybridSigma0E", "CLineEdit", 2, "clear|ph=Default"},
    {"label_4", "QLabel", 2, "text=Multigrid|bold"},
    {"m_pMultigridLevelT", "QLabel", 2, "text=# Multigrid Level"},
    {"m_pMultigridLevelE", "QSpinBox", 2, "range=1^10|value=1|special=Disabled"},
    {"m_pMultigridLevelMaxB", "QPushButton", 2, "text=Max|w=30|tip=Set maximum multigrid level supported by current zones"},
    {"m_pMultigridInitIterationsT", "QLabel", 2, "text=# Of Init Iterations"},
    {"m_pMultigridInitIterationsE", "QSpinBox", 2, "range=0^100000|special=None"},
    {"m_pMultigridDefectIterationsT", "QLabel", 2, "text=# Of Defect Correction Iterations"},
    {"m_pMultigridDefectIterationsE", "QSpinBox", 2, "range=0^100000|special=None"},
    {"m_pMultigridFineToCoarseT", "QLabel", 2, "text=# Of Fine-To-Coarse Iterations"},
    {"m_pMultigridFineToCoarseE", "QSpinBox", 2, "range=0^10000"},
    {"m_pMultigridCoarseToFineT", "QLabel", 2, "text=# Of Coarse-To-Fine Iterations"},
    {"m_pMultigridCoarseToFineE", "QSpinBox", 2, "range=0^10000"},
    {"m_pMultigridCoarsestIterationsT", "QLabel", 2, "text=# Of Coarsest Iterations"},
    {"m_pMultigridCoarsestIterationsE", "QSpinBox", 2, "range=0^10000"},
    {"m_pMultigridDampingCB", "QCheckBox", 2, "text=Enable damping"},
    {"m_pTurbGradientEstimationT", "QLabel", 2, "text=Gradient Estimation|bold"},
    {"m_pTurbLHST", "QLabel", 2, "text=LHS"},
    {"m_pTurbLHSCB", "QComboBox", 2, "ign|items=Thin Layer^Same As RHS"},
    {"m_pTurbRHST", "QLabel", 2, "text=RHS"},
    {"m_pTurbRHSCB", "QComboBox", 2, "ign|items=Thin Layer^Metrics"},
    {"m_pLowMachPreconditioningCB", "QCheckBox", 2, "text=Low Mach Preconditioning"},
    {"m_pAxisymmetricModeCB", "QCheckBox", 2, "text=Axisymmetric Mode|bold"},
    {"m_pAxisymmetricAngleT", "QLabel", 2, "text=Axisymmetric Angle [deg]"},
    {"m_pAxisymmetricAngleE", "CLineEdit", 2, "clear|ph=Default"},
    {"m_pUniformDT", "QCheckBox", 2, "text=Uniform.dt"},
    {"m_pDeltaQFactorT", "QLabel", 2, "text=ΔQ Factor|bold"},
    {"m_pDeltaQMassT", "QLabel", 2, "text=ΔQ Mass"},
    {"m_pDeltaQMassE", "CLineEdit", 2, "clear|ph=1"},
    {"m_pDeltaQMomT", "QLabel", 2, "text=ΔQ Momentum"},
    {"m_pDeltaQMomE", "CLineEdit", 2, "clear|ph=1"},
    {"m_pDeltaQEnergyT", "QLabel", 2, "text=ΔQ Energy"},
    {"m_pDeltaQEnergyE", "CLineEdit", 2, "clear|ph=1"},
    {"m_pDeltaQTurbT", "QLabel", 2, "text=ΔQ Turbulent"},
    {"m_pDeltaQTurbE", "CLineEdit", 2, "clear|ph=1"},
    {"m_pDeltaQPhiT", "QLabel", 2, "text=ΔQ Phi"},
    {"m_pDeltaQPhiE", "CLineEdit", 2, "clear|ph=1"},
    {"m_pExcludedTimeStepDirectionT", "QLabel", 2, "text=Excluded Virtual Time Step Calculation Directions|bold"},
    {"widget", "QWidget", 2, ""},
    {"gridLayout_3", "QGridLayout", 2, "margins=-,2,-,2"},
    {"m_pExcludedTimeStepDirectionICB", "QCheckBox", 2, "text=I|parent=widget"},
    {"m_pExcludedTimeStepDirectionJCB", "QCheckBox", 2, "text=J|parent=widget"},
    {"m_pExcludedTimeStepDirectionKCB", "QCheckBox", 2, "text=K|parent=widget"},
    // Page 3.
    {"m_pTurbulenceModel", "QWidget", 3, ""},
    {"gridLayout_7", "QGridLayout", 3, ""},
    {"gridLayout_28", "QGridLayout", 3, ""},
    {"m_pAdvanceTurbT", "QLabel", 3, "text=Advanced Options"},
    {"m_pAdvanceTurbLabel", "QLabel", 3, "text=Off|minw=25"},
    {"m_pAdvanceTurbCB", "CSwitchButton", 3, "checkable|size=60x28|text="},
    {"m_pTurbModelT", "QLabel", 3, "text=Turbulence Model"},
    {"m_pTurbModelCB", "QComboBox", 3, "ign|items=None^SST^SST γ-Reθ^TNT^XLES|startup"},
    {"m_pHybridModelT", "QLabel", 3, "text=Hybrid RANS/LES"},
    {"m_pHybridModelCB", "QComboBox", 3, "items=None^PANS|startup"},
    {"m_pFkMethodT", "QLabel", 3, "rich=sub|rich= Method"},
    {"m_pFkMethodCB", "QComboBox", 3, "items=Const^GAH^FAY|startup"},
    {"m_pFkValueT", "QLabel", 3, "rich=sub|rich= Value"},
    {"m_pFkValueE", "CLineEdit", 3, "clear|ph=0"},
    {"m_pCompressCorrectionCB", "QCheckBox", 3, "text=Include Compressibility Correction"},
    {"m_pMixLayerCorrectionCB", "QCheckBox", 3, "text=Mix Layer Correction"},
    {"m_pTurbConvectionJacobianT", "QLabel", 3, "text=Convection Jacobian"},
    {"m_pTurbConvectionJacobianCB", "QComboBox", 3, "items=|startup"},
    {"m_pSGSLengthT", "QLabel", 3, "text=SGS Length"},
    {"m_pSGSLengthCB", "QComboBox", 3, "tip=XLES Filter Type|items=|startup"},
    {"m_pGISShieldT", "QLabel", 3, "text=GIS Shield|tip=Grid Induced Seperation Shield"},
    {"m_pGISShieldCB", "QComboBox", 3, "items=None^Upwind-Central^RANS-LES^All|startup"},
    {"m_pGISWallDistanceCB", "QCheckBox", 3, "text=GIS Wall Distance"},
    {"m_pGISWallDistanceE", "CLineEdit", 3, "clear|tip=XLES Filter Wall Distance Cutoff|ph=Not Set"},
    {"m_pRealizeRSMT", "QLabel", 3, "text=Realize RSM"},
    {"m_pRealizeRSMCB", "QComboBox", 3, "items=|startup"},
    {"m_pTurbOrderT", "QLabel", 3, "text=Turbulence Order"},
    {"m_pTurbOrderCB", "QComboBox", 3, "items=1st^2nd|startup"},
    {"m_pTurbLimiterT", "QLabel", 3, "text=Turbulence Limiter"},
    {"m_pTurbLimiterCB", "QComboBox", 3, "items=|startup"},
    {"m_pTurbSchemeT", "QLabel", 3, "text=Turbulence Scheme"},
    {"m_pTurbSchemeCB", "QComboBox", 3, "ign|items=Mean Flow^PGS^LGS^DDADI^DDADII|startup"},
    {"m_pTurbSubIterT", "QLabel", 3, "text=# Of Sub Iterations"},
    {"m_pTurbSubIterE", "QSpinBox", 3, "ign|range=0^99999"},
    {"m_pTurbViscousityT", "QLabel", 3, "text=Turbulence Viscosity"},
    {"m_pTurbViscousityE", "QDoubleSpinBox", 3, "ign|range=-0.01^100|value=-0.01|dec=2|special=Default|suffix= %"},
    {"m_pTurbIntensityT", "QLabel", 3, "text=Turbulence Intensity"},
    {"m_pTurbIntensityE", "QDoubleSpinBox", 3, "ign|range=-0.01^100|value=-0.01|dec=2|special=Default|suffix= %"},
    {"m_pExactWallDistance", "QCheckBox", 3, "text=Calculate Exact Wall Distance"},
    // Page 4.
    {"m_pMPG", "QWidget", 4, ""},
    {"gridLayout_26", "QGridLayout", 4, "margins=4,-,4,-"},
    {"gridLayout_25", "QGridLayout", 4, ""},
    {"m_pCavitationHeadlineT", "QLabel", 4, "text=Cavitation|normal"},
    {"m_pCavitationProductionT", "QLabel", 4, "text=Cavitation Production"},
    {"m_pCavitationProductionCB", "QComboBox", 4, "items=None^Merkle^Kunz99^Boger99^Lindau01^Lindau01a^Lindau03"},
    {"m_pCavitationProductionValueT", "QLabel", 4, "text=    Production Value"},
    {"m_pCavitationProductionValueE", "CLineEdit", 4, "clear|ph=Default"},
    {"m_pCavitationDestructionT", "QLabel", 4, "text=Cavitation Destruction"},
    {"m_pCavitationDestructionCB", "QComboBox", 4, "items=None^Merkle^Kunz99^Boger99^Lindau01^Lindau01a^Lindau03"},
    {"m_pCavitationDestructionValueT", "QLabel", 4, "text=    Destruction Value"},
    {"m_pCavitationDestructionValueE", "CLineEdit", 4, "clear|ph=Default"},
    {"m_pGravitationT", "QLabel", 4, "text=Gravitation|normal"},
    {"m_pGravitationSchemeT", "QLabel", 4, "text=Gravitation Scheme"},
    {"m_pGravitationSchemeCB", "QComboBox", 4, "items=None^Naive^W.B^W.B Isentropic^W.B Ideal Gas^W.B Incompressible"},
    {"m_pGravitationTimeSplitT", "QLabel", 4, "text=Time Split"},
    {"m_pGravitationTimeSplitCB", "QComboBox", 4, "items=Alternate^Before^After"},
    {"m_pGravitationVectorT", "QLabel", 4, "text=Gravitation Vector"},
    {"m_pGravitationVectorE", "CDVectorLineEdit", 4, "noclear|ph=Default"},
    {"m_pGEOSModelT", "QLabel", 4, "text=GEOS Model|normal"},
#define PHASE(P, Caption)                                                                                          \
    {"m_p" P "ModelT", "QLabel", 4, "text=" Caption},                                                             \
    {"m_p" P "ModelCB", "QComboBox", 4, "items=Ideal Air^Ideal Vapor^Tait^Ideal Gas^Stiffened Gas"},              \
    {"m_p" P "CpT", "QLabel", 4, "rich=Cp|rich=center"},                                                           \
    {"m_p" P "CpE", "CLineEdit", 4, "clear|ph=Default"},                                                           \
    {"m_p" P "GammaT", "QLabel", 4, "rich=γ|rich=center|rich=#f9f9f9"},                                            \
    {"m_p" P "GammaE", "CLineEdit", 4, "clear|ph=Default"},                                                        \
    {"m_p" P "AT", "QLabel", 4, "rich=>A<|rich=center"},                                                           \
    {"m_p" P "AE", "CLineEdit", 4, "clear|ph=Default"},                                                            \
    {"m_p" P "BT", "QLabel", 4, "rich=>B<|rich=center|rich=#f9f9f9"},                                              \
    {"m_p" P "BE", "CLineEdit", 4, "clear|ph=Default"},                                                            \
    {"m_p" P "CT", "QLabel", 4, "rich=>C<|rich=center|rich=#f9f9f9"},                                              \
    {"m_p" P "CE", "CLineEdit", 4, "clear|ph=Default"}
    PHASE("Gas", "Gas Model"),
    PHASE("Vapor", "Vapor Model"),
    PHASE("Liquid", "Liquid Model"),
#undef PHASE
    // Page 5.
    {"m_pChemistry", "QWidget", 5, ""},
    {"gridLayout_32", "QGridLayout", 5, ""},
    {"m_pChemicalKineticsT", "QLabel", 5, "text=Chemical Kinetics"},
    {"m_pChemicalKineticsCB", "QComboBox", 5, "items=Equillibrium^Non-Equillibrium^Frozen|startup"},
    {"m_pThermalRelaxationT", "QLabel", 5, "text=Thermal Relaxation"},
    {"m_pThermalRelaxationCB", "QComboBox", 5, "items=Equillibrium^Non-Equillibrium^Perfect Gas|startup"},
    {"m_pThermodynamicalPropertiesT", "QLabel", 5, "text=Thermodynamical Properties"},
    {"m_pThermodynamicalPropertiesCB", "QComboBox", 5, "items=NASA^Cantera|startup"},
    {"m_pTransportModelT", "QLabel", 5, "text=Transport Model"},
    {"m_pTransportModelCB", "QComboBox", 5, "items=Sutherland^Blottner / Wilke^Gupta|startup"},
    {"m_pViscousModelT", "QLabel", 5, "text=Viscous Model"},
    {"m_pViscousModelCB", "QComboBox", 5, "items=NASA|startup"},
    {"m_pMassDiffusionT", "QLabel", 5, "text=Mass Diffusion"},
    {"m_pMassDiffusionCB", "QComboBox", 5, "items=Lewis Number^Schmidt Number^Binary Diffusion|startup"},
    {"m_pMassDiffusionValueT", "QLabel", 5, "text=Value"},
    {"m_pMassDiffusionValueE", "CLineEdit", 5, "clear|ph=Default"},
    {"m_pTurbSchmidtT", "QLabel", 5, "text=Turbulent Schmidt\nNumber"},
    {"m_pTurbSchmidtE", "CLineEdit", 5, "clear|ph=Default"},
    {"m_pChemicalEquillibriumT", "QLabel", 5, "text=Chemical Equillibrium\nConstant"},
    {"m_pChemicalEquillibriumCB", "QComboBox", 5, "items=Arrhenius^Park 90^Gibbs|startup"},
    {"m_pNeqModelLimiterT", "QLabel", 5, "text=Neq Model Limiter"},
    {"m_pNeqModelLimiterCB", "QComboBox", 5, "items=None^1st^Koren^Minmod^Vanalbada|startup"},
    {"m_pNeqModelSchemeT", "QLabel", 5, "text=Neq Model Scheme"},
    {"m_pNeqModelSchemeCB", "QComboBox", 5, "items=Mean Flow^PGS^LGS^RK4^DDADI^DDADII|startup"},
    {"m_pNeqSubIterT", "QLabel", 5, "text=# Of Sub\nIterations"},
    {"m_pNeqSubIterE", "QSpinBox", 5, "ign|range=0^99"},
    {"m_pVibrationalTemperatureT", "QLabel", 5, "text=Vibrational\nTemperature [K]"},
    {"m_pVibrationalTemperatureE", "CLineEdit", 5, "clear|ph=Default"},
    {"m_pMCGPresetT", "QLabel", 5, "text=Reactions"},
    {"m_pMCGPresetCB", "QComboBox", 5, "items=Standard 1^Standard 2^Custom|startup"},
    {"m_pDisableChemicalKineticsCB", "QCheckBox", 5, "text=Disable Chemical Kinetics"},
    {"m_pReactionsFileT", "QLabel", 5, "text=Reactions File"},
    {"gridLayout_31", "QGridLayout", 5, ""},
    {"m_pReactionsFileE", "QLineEdit", 5, "noclear|ph="},
    {"m_pReactionsFileB", "QPushButton", 5, "flat|icon|text="},
    {"m_pKestalDBPathT", "QLabel", 5, "text=Kestal DB Path"},
    {"m_pTabulatePathLayout", "QGridLayout", 5, ""},
    {"m_pKestalDBPathE", "QLineEdit", 5, "clear|ph=Default"},
    {"m_pKestalDBPathB", "QPushButton", 5, "flat|icon|text="},
    {"m_pTabulateCB", "QCheckBox", 5, "text=Create Kestal DB"},
    {"m_pTabulationResolutionT", "QLabel", 5, "text=Tabulation Resolution"},
    {"m_pTabulationResolutionE", "QLineEdit", 5, "ph=Default"},
    {"m_pTabulateLabelsLayout", "QGridLayout", 5, ""},
    {"m_pTabulatePMinT", "QLabel", 5, "text=Min"},
    {"m_pTabulatePMaxT", "QLabel", 5, "text=Max"},
    {"m_pTabulatePressureT", "QLabel", 5, "text=Pressure Limits"},
    {"m_pTabulatePLayout", "QGridLayout", 5, ""},
    {"m_pTabulatePMinE", "QLineEdit", 5, "ph=Default"},
    {"m_pTabulatePMaxE", "QLineEdit", 5, "ph=Default"},
    {"m_pTabulateTemperatureT", "QLabel", 5, "text=Temperature Limits"},
    {"m_pTabulateTLayout", "QGridLayout", 5, ""},
    {"m_pTabulateTMinE", "QLineEdit", 5, "ph=Default"},
    {"m_pTabulateTMaxE", "QLineEdit", 5, "ph=Default"},
    {"m_pCanteraDBFileT", "QLabel", 5, "text=Cantera DB File"},
    {"m_pCanteraDBPathLayout", "QGridLayout", 5, ""},
    {"m_pCanteraDBFileE", "QLineEdit", 5, "clear|ph=Default"},
    {"m_pCanteraDBFileB", "QPushButton", 5, "flat|icon|text="},
    {"m_pDominantComponentT", "QLabel", 5, "text=Inert Component"},
    {"m_pDominantComponentE", "QLineEdit", 5, "tip=Enter inert components' name"},
    {"m_pComponentsTable", "CTableWidget", 5, "cols=Component^Fraction [%]|policy=Expanding/Expanding|minh=350|selrows|edit=default|sec=105|stretch|rows=0"},
    {"m_pComponentTableButtonLayout", "QGridLayout", 5, ""},
    {"m_pSetDefaultFractionB", "QPushButton", 5, "text=Set Default"},
    {"m_pRemoveComponentB", "QPushButton", 5, "icon|notflat|w=28|tip=Remove component|text="},
    {"m_pAddComponentB", "QPushButton", 5, "icon|notflat|w=28|tip=Add component|text="},
    // Page 6.
    {"m_pStepsIterations", "QWidget", 6, ""},
    {"gridLayout_8", "QGridLayout", 6, ""},
    {"m_pStepsT", "QLabel", 6, "text=Steps"},
    {"m_pStepsE", "QSpinBox", 6, "ign|range=0^9999999|tip=Define the steps amount (not possible for steady state)"},
    {"m_pTimeStepT", "QLabel", 6, "text=Time Step [sec]"},
    {"m_pTimeStepE", "CLineEdit", 6, "ign|noclear|ph=|tip=Define the time step (not possible for steady state)"},
    {"m_pIterationsT", "QLabel", 6, "text=Iterations"},
    {"m_pIterationsE", "QSpinBox", 6, "ign|range=0^9999999|tip=Define the iterations amount (not possible for unsteady)"},
    {"m_pSaveEveryT", "QLabel", 6, "text=Save Every\n[Iterations]"},
    {"m_pSaveEveryE", "QSpinBox", 6, "ign|range=0^9999999|tip="},
    {"m_pOverwriteSaveCB", "QCheckBox", 6, "text=Overwrite"},
    {"m_pBackupAmountT", "QLabel", 6, "text=Backup Amount"},
    {"m_pBackupAmountE", "QSpinBox", 6, "ign|range=0^9999999|tip=Define the amount of cyclic backups"},
    {"m_pWallDistanceT", "QLabel", 6, "text=Wall Distance|bold"},
    {"m_pWallDistanceSaveT", "QLabel", 6, "text=Save Folder"},
    {"m_pWallDistanceSaveE", "QLineEdit", 6, "clear|ph=None"},
    {"m_pWallDistanceSaveB", "QPushButton", 6, "flat|icon|w=30|text="},
    {"m_pWallDistanceLoadT", "QLabel", 6, "text=Load Folder"},
    {"m_pWallDistanceLoadE", "QLineEdit", 6, "clear|ph=None"},
    {"m_pWallDistanceLoadB", "QPushButton", 6, "flat|icon|w=30|text="},
    {"m_pChimeraT", "QLabel", 6, "text=Chimera Data|bold"},
    {"m_pChimeraSaveT", "QLabel", 6, "text=Save Folder"},
    {"m_pChimeraSaveE", "QLineEdit", 6, "clear|ph=None"},
    {"m_pChimeraSaveB", "QPushButton", 6, "flat|icon|w=30|text="},
    {"m_pChimeraLoadT", "QLabel", 6, "text=Load Folder"},
    {"m_pChimeraLoadE", "QLineEdit", 6, "clear|ph=None"},
    {"m_pChimeraLoadB", "QPushButton", 6, "flat|icon|w=30|text="},
    {"m_pStopCriteriaT", "QLabel", 6, "text=Stop Criteria|bold"},
    {"m_pNSResDropT", "QCheckBox", 6, "text=NS Residual\nDrop Of|tip=Stop the simulation based on residual drop"},
    {"m_pNSResDropE", "QDoubleSpinBox", 6, "ign|range=0^99.99|dec=2|suffix= [Magnitude]"},
    // Page 7.
    {"m_pCutoff", "QWidget", 7, ""},
    {"gridLayout_24", "QGridLayout", 7, "margins=4,-,4,-"},
    {"m_pCutoffMinT", "QLabel", 7, "text=Min|bold"},
    {"m_pCutoffMaxT", "QLabel", 7, "text=Max|bold"},
#define CUTOFF(P, Caption, Tip)                                                                                    \
    {"m_p" P "CutoffT", "QLabel", 7, Caption},                                                                    \
    {"m_p" P "CutoffMin", "CLineEdit", 7, "clear|ph=None|tip=" Tip " Minimum Value"},                              \
    {"m_p" P "CutoffMax", "CLineEdit", 7, "clear|ph=None|tip=" Tip " Maximum Value"}
    CUTOFF("Pressure", "text=Pressure [Pa]", "Pressure"),
    CUTOFF("Temperature", "text=Temperature [K]", "Temperature"),
    CUTOFF("Density", "rich=Density [Kg / m|rich=super", "Density"),
    CUTOFF("GasFraction", "text=Gas Fraction [%]", "Gas Fraction"),
    CUTOFF("VaporFraction", "text=Vapor Fraction [%]", "Vapor Fraction"),
#undef CUTOFF
    {"m_pMassFractionCutoffT", "QLabel", 7, "text=Mass Fraction [%]"},
    {"m_pMassFractionCutoffMin", "CLineEdit", 7, "noclear|ph=None|tip="},
    {"m_pMassFractionCutoffMax", "CLineEdit", 7, "noclear|ph=None|tip="},
    // Page 8.
    {"m_pCFL", "QWidget", 8, ""},
    {"gridLayout_9", "QGridLayout", 8, "margins=4,-,4,-"},
    {"m_pMeanFlowCFLT", "QLabel", 8, "text=Mean Flow CFL|bold"},
    {"m_pInitialMFCFLT", "QLabel", 8, "text=Initial CFL"},
    {"m_pInitialMFCFLE", "CLineEdit", 8, "noclear|ph="},
    {"m_pMFCFLTable", "CTableWidget", 8, "cols=Growth^Iterations^CFL|rows=0|sec=75|stretch|edit=0|selrows|nocascade"},
    {"m_pAddMFCFLB", "QPushButton", 8, "icon|size=28x28|text="},
    {"m_pTurbulenceCFLT", "QLabel", 8, "text=Turbulence CFL|bold"},
    {"m_pTurbCFLT", "QLabel", 8, "text=Used CFL"},
    {"m_pTurbCFLCB", "QComboBox", 8, "items=Infinite^Mean Flow^Custom"},
    {"m_pInitialTurbCFLT", "QLabel", 8, "text=Initial CFL"},
    {"m_pInitialTurbCFLE", "CLineEdit", 8, "noclear|ph="},
    {"m_pTurbCFLTable", "CTableWidget", 8, "cols=Growth^Iterations^CFL|rows=0|sec=75|stretch|edit=0|selrows|nocascade"},
    {"m_pAddTurbCFLB", "QPushButton", 8, "icon|size=28x28|text="},
    {"m_pNEQCFLT", "QLabel", 8, "text=NEQ CFL|bold"},
    {"m_pUsedNEQCFLT", "QLabel", 8, "text=Used CFL"},
    {"m_pUsedNEQCFLCB", "QComboBox", 8, "items=Infinite^Mean Flow^Custom"},
    {"m_pInitialNEQCFLT", "QLabel", 8, "text=Initial CFL"},
    {"m_pInitialNEQCFLE", "CLineEdit", 8, "noclear|ph="},
    {"m_pNEQCFLTable", "CTableWidget", 8, "cols=Growth^Iterations^CFL|rows=0|sec=75|stretch|edit=0|selrows|nocascade"},
    {"m_pAddNEQCFLB", "QPushButton", 8, "icon|size=28x28|text="},
    // Page 9.
    {"m_pOutput", "QWidget", 9, ""},
    {"gridLayout_18", "QGridLayout", 9, "margins=4,-,4,-"},
    {"gridLayout_15", "QGridLayout", 9, ""},
    {"m_pOutputFilesTable", "CTableWidget", 9, "cols=Output Files|edit=2|single|selrows|nosorting|nosort|stretch"},
    {"m_pRemoveOutputFileB", "QPushButton", 9, "icon|w=28|tip=Remove output file|text="},
    {"m_pAddOutputFileB", "QPushButton", 9, "icon|w=28|tip=Add output file|text="},
    {"m_pOutputTabWidget", "QTabWidget", 9, "policy=Ignored/Expanding|tabs=Data^Parameters^Scope|current=0"},
    {"m_pOutputDataTab", "QWidget", 9, ""},
    {"gridLayout_16", "QGridLayout", 9, ""},
    {"m_pOutputFileTypeT", "QLabel", 9, "text=Type"},
    {"m_pOutputFileTypeCB", "QComboBox", 9, "ign|items=Plot3D^Horizontal Table^Vertical Table"},
    {"m_pOutputValuesOnT", "QLabel", 9, "text=Values On"},
    {"m_pOutputValuesOnCB", "QComboBox", 9, "ign|items=Nodes^Cell Centers"},
    {"m_pOutputWriteEveryT", "QLabel", 9, "text=Write Every"},
    {"m_pOutputWriteEveryCB", "QComboBox", 9, "ign|items=Start^End^# Steps"},
    {"m_pOutputOverwriteT", "QLabel", 9, "text=Save Option"},
    {"m_pOutputOverwriteCB", "QComboBox", 9, "items=Default^Overwrite^Solution^All"},
    {"m_pOutputWriteEveryAmountT", "QLabel", 9, "text=#Steps"},
    {"m_pOutputWriteEveryAmountE", "QSpinBox", 9, "ign|range=0^9999999"},
    {"m_pOutputParametersTab", "QWidget", 9, ""},
    {"gridLayout_17", "QGridLayout", 9, "margins=0,0,0,0"},
    {"m_pOutputParametersTable", "CTableWidget", 9, "cols=Parameter^Description|edit=0|nodrop|selrows|nosort|stretch"},
    {"m_pAddOutputParameterB", "QPushButton", 9, "icon|notflat|w=28|tip=Add parameter|text="},
    {"m_pOutputScopeTab", "QWidget", 9, ""},
    {"gridLayout_20", "QGridLayout", 9, "margins=0,0,0,0"},
    {"m_pOutputScopeTable", "CTableWidget", 9, "cols=Scope^Data|edit=0|droponly|selrows|sort|stretch|tip=Drop items to add..."},
    {"m_pMoveOutputScopeDownB", "QPushButton", 9, "icon|notflat|w=28|tip=Move down|text="},
    {"m_pMoveOutputScopeUpB", "QPushButton", 9, "icon|notflat|w=28|tip=Move up|text="},
    {"m_pAddOutputGlobalScopeB", "QPushButton", 9, "icon|notflat|w=28|tip=Add global scope|text="},
    // Page 10.
    {"m_pLog", "QWidget", 10, ""},
    {"gridLayout_14", "QGridLayout", 10, "margins=4,-,4,-"},
    {"gridLayout_11", "QGridLayout", 10, ""},
    {"m_pLogFileTable", "CTableWidget", 10, "cols=Log Files|edit=2|single|selrows|sort|stretch"},
    {"m_pRemoveLogFileB", "QPushButton", 10, "icon|w=28|tip=Remove log file|text="},
    {"m_pAddLogFileB", "QPushButton", 10, "icon|w=28|tip=Add log file|text="},
    {"m_pLogTabWidget", "QTabWidget", 10, "tabs=Data^Parameters|current=0"},
    {"m_pLogDataTab", "QWidget", 10, ""},
    {"gridLayout_12", "QGridLayout", 10, "margins=0,0,0,0"},
    {"m_pLogWriteEveryT", "QLabel", 10, "text=Write Every"},
    {"m_pLogWriteEveryStepCB", "QRadioButton", 10, "text=Time Step|checked|parent=m_pLogDataTab"},
    {"m_pLogWriteEveryIterationCB", "QRadioButton", 10, "text=Iteration|unchecked|parent=m_pLogDataTab"},
    {"m_pLogWriteEveryCycleCB", "QRadioButton", 10, "text=Cycle|unchecked|parent=m_pLogDataTab"},
    {"m_pLogParametersTab", "QWidget", 10, ""},
    {"gridLayout_13", "QGridLayout", 10, "margins=0,0,0,0"},
    {"m_pLogParameterTable", "CTableWidget", 10, "cols=Parameter^Scope|edit=0|droponly|selrows|sec=100|stretch|tip=Drop items to add..."},
    {"m_pMoveLogParameterDownB", "QPushButton", 10, "icon|notflat|w=28|tip=Move down|text="},
    {"m_pMoveLogParameterUpB", "QPushButton", 10, "icon|notflat|w=28|tip=Move up|text="},
    {"m_pAddGlobalLogScopeB", "QPushButton", 10, "icon|notflat|w=28|tip=Add global scope|text="},
    // Page 11.
    {"m_pReferenceValues", "QWidget", 11, ""},
    {"gridLayout_10", "QGridLayout", 11, "margins=4,-,4,-"},
    {"m_pRefPointT", "QLabel", 11, "text=Reference Point|center|wrap"},
    {"m_pRefPointE", "CDVectorLineEdit", 11, "ign|clear|ph=Default|tip=Reference Point [m, m, m]"},
    {"m_pRefPointB", "QPushButton", 11, "flat|icon|tip=Pick Reference Point|text="},
    {"m_pGravitationReferencePointT", "QLabel", 11, "text=Gravitation Reference\nPoint|center|nowrap"},
    {"m_pGravitationReferencePointE", "CDVectorLineEdit", 11, "clear|ph=Default|tip=Gravitation Reference Point [m, m, m]"},
    {"m_pGravitationReferencePointB", "QPushButton", 11, "flat|icon|tip=Pick Gravitation Reference Point|text="},
    {"m_pMomentsLengthT", "QLabel", 11, "text=Moments Length|center|wrap"},
    {"m_pMomentsLengthE", "CLineEdit", 11, "ign|clear|ph=Default|tip=Moments Length [m, m, m]"},
    {"m_pReynoldsLenghtT", "QLabel", 11, "text=Reynolds Length|center|wrap"},
    {"m_pReynoldsLengthE", "CLineEdit", 11, "ign|clear|ph=Default|tip=Reynolds Length [m]"},
    {"m_pDynamicPressureVelocityT", "QLabel", 11, "text=Dynamic Pressure\nVelocity|center|wrap"},
    {"m_pDynamicPressureVelocityE", "CLineEdit", 11, "ign|clear|ph=Default|tip=Dynamic Pressure Velocity [m/sec, m/sec, m/sec]|value="},
    {"m_pTurbVelocityT", "QLabel", 11, "text=Turbulence Velocity|center|wrap"},
    {"m_pTurbVelocityE", "CLineEdit", 11, "ign|clear|ph=Default|tip=Turbulence Velocity [m / sec]"},
    {"m_pForceSummationPressureT", "QLabel", 11, "text=Force Summation\nPressure|center|wrap"},
    {"m_pForceSummationPressureE", "CLineEdit", 11, "ign|clear|ph=Default|tip=Force Summation Pressure [Pa]"},
    {"m_pReferenceAreaT", "QLabel", 11, "text=Reference Area|center|wrap"},
    {"m_pReferenceAreaE", "CLineEdit", 11, "ign|clear|ph=Default|tip=Reference Area [m²]"},
    // Page 12.
    {"m_pChimera", "QWidget", 12, ""},
    {"gridLayout_21", "QGridLayout", 12, ""},
    {"gridLayout_19", "QGridLayout", 12, ""},
    {"m_pAdvanceChimeraT", "QLabel", 12, "text=Advanced Options"},
    {"m_pAdvanceChimeraLabel", "QLabel", 12, "text=Off|minw=25"},
    {"m_pAdvanceChimeraCB", "CSwitchButton", 12, "checkable|size=60x28|text="},
    {"m_pOrphanPointsT", "QLabel", 12, "text=Interpolation Handling|bold"},
    {"m_pAllowInnerInterpolationCB", "QCheckBox", 12, "text=Allow Inner Interpolation"},
    {"m_pAllowFSInterpolationCB", "QCheckBox", 12, "text=Allow Free Stream Interpolation"},
    {"m_pAllowUnhandledInterpCB", "QCheckBox", 12, "text=Allow Unhandled Interpolation"},
    {"m_pDisableInterpCB", "QCheckBox", 12, "text=Disable Interpolation"},
    {"m_pValueInterpolationT", "QLabel", 12, "text=Value Interpolation|bold"},
    {"m_pInterpolationT", "QLabel", 12, "text=Interpolation"},
    {"m_pInterpolationCB", "QComboBox", 12, "items=|startup"},
    {"m_pTrilinearT", "QLabel", 12, "text=Trilinear Option"},
    {"m_pTrilinearCB", "QComboBox", 12, "items=|startup"},
    {"m_pMinInterPointsT", "QLabel", 12, "text=Minimum # Of\nInterpolation Points"},
    {"m_pMinInterpPointsE", "QSpinBox", 12, "range=0^99|special=Default"},
    {"m_pLayersT", "QLabel", 12, "text=# Of Layers"},
    {"m_pLayersE", "QSpinBox", 12, "range=0^2|value=0|special=Default"},
    {"m_pAllowSingleLayerCB", "QCheckBox", 12, "text=Allow Single Layer"},
    {"m_pHoleCuttingT", "QLabel", 12, "text=Hole Cutting|bold"},
    {"label", "QLabel", 12, "text=Surface Cut"},
    {"gridLayout_4", "QGridLayout", 12, "spacing=0"},
    {"m_pSurfaceCutCB", "QComboBox", 12, "items=None^Far^Near^Tight"},
    {"line_2", "QFrame", 12, "hline"},
    {"m_pAutoOverlapCB", "QCheckBox", 12, "text=Automatic Overlap Minimization"},
    {"m_pCuttingAlgorithmT", "QLabel", 12, "text=Optimization Search"},
    {"m_pCuttingAlgorithmCB", "QComboBox", 12, "items=Global^Front^Front.Tree|startup"},
    {"m_pLeafSizeT", "QLabel", 12, "text=Leaf Size|center"},
    {"m_pLeafSizeE", "QSpinBox", 12, "range=1^10000"},
    {"m_pAutoEnclaveT", "QLabel", 12, "text=Automatic Enclave"},
    {"m_pAutoEnclaveCB", "QComboBox", 12, "items=None^Match^Differ^All|startup"},
    {"m_pMinimizationPriorityT", "QLabel", 12, "text=Minimization Priority"},
    {"m_pMinimizationPriorityCB", "QComboBox", 12, "items=|startup"},
    {"m_pSuitabilityFunctionT", "QLabel", 12, "text=Hole Cutting Suitability Function|bold|italic|center"},
    {"m_pSuitabilityFunctionTable", "CTableWidget", 12, "cols=Parameter^Weight|rows=0|minh=210|edit=default|selitems|stretch"},
    {"m_pAutoLogiCB", "QCheckBox", 12, "text=Automatic Logical Wall-Distance Interpolation"},
    {"m_pAutoForceCB", "QCheckBox", 12, "text=Automatic Force Overlap"},
    {"m_pSurfaceAngleTolT", "QLabel", 12, "text=Surface Angle \nTolerance [deg]"},
    {"m_pSurfaceAngleTolE", "CLineEdit", 12, "clear|ph=Default"},
    {"m_pSurfaceDistanceTolT", "QLabel", 12, "text=Surface Distance\nTolerance[deg]"},
    {"m_pSurfaceDistanceTolE", "CLineEdit", 12, "clear|ph=Default"},
    {"m_pSurfacePriorityT", "QLabel", 12, "text=Surface Priority"},
    {"m_pSurfacePriorityCB", "QComboBox", 12, "items=|startup"},
};
// clang-format on

const char* const kPageIcons[] = {":/Icons/preferences.png", ":/Icons/flow.png", ":/Icons/sum.ico",
                                  ":/Icons/turbulence.png", ":/Icons/multiphase.png", ":/Icons/flask.png",
                                  ":/Icons/steps.png", ":/Icons/cut.png", ":/Icons/cfl.png", ":/Icons/save.png",
                                  ":/Icons/log.png", ":/Icons/ruler.png", ":/Icons/chimera.png"};
// Pictures of the small buttons. The rows with "icon" only ask that a button has some icon; icons
// loads these paths and so proves that the pictures can be read.
const char* const kButtonIcons[] = {":/Icons/Browse.png", ":/Icons/200-add.png", ":/Icons/201-minus.png",
                                    ":/Icons/down.png", ":/Icons/up.png", ":/Icons/globaladd.png",
                                    ":/Icons/pick.png"};

// Decides which rows of kObjects take part in the focus order. Push buttons are not in the list,
// so the browse, pick and Close buttons are left out of that comparison.
bool isEditable(const QString& className)
{
    // The names are matched exactly. A subclass is not recognised through its base, so a new kind
    // of entry has to be added here by its own name, or focusChain will not look at it.
    static const QStringList kinds = {"CLineEdit", "CDVectorLineEdit", "QLineEdit", "QComboBox", "QSpinBox",
                                      "QDoubleSpinBox", "QCheckBox", "QRadioButton", "CSwitchButton",
                                      "CTableWidget"};
    return kinds.contains(className);
}

// The objects of the form by class, leaving out the toolkit's own inner parts
// (the line edits' clear actions, the tab bars' scroll buttons, the "qt_"
// viewports and editors).
QMap<QString, int> classTotals(QObject* dock)
{
    // Counts by exact class: a CLineEdit adds to its own total and not to that of QLineEdit.
    QMap<QString, int> totals;
    // The search goes through all levels below the dock but leaves out the dock itself. Spacers
    // are not QObjects and so never appear in the totals.
    for (QObject* object : dock->findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qobject_cast<QAction*>(object)
            && !qobject_cast<QToolButton*>(object))
            ++totals[QString::fromLatin1(object->metaObject()->className())];
    }
    return totals;
}

// The tool-box page that holds the widget or layout; -1 outside the pages.
int pageOf(QToolBox* toolBox, QObject* object)
{
    // A page is itself a widget of the tool box, so the climb below finds it in its first step. An
    // object that is neither widget nor layout leaves the pointer null and gets -1.
    QWidget* widget = qobject_cast<QWidget*>(object);
    // A layout nested in another one gives the widget that the outermost layout is set on, so
    // inner grids find their page too.
    if (auto* layout = qobject_cast<QLayout*>(object))
        widget = layout->parentWidget();
    for (; widget; widget = widget->parentWidget()) {
        // indexOf gives -1 for a widget that is not a page, and the climb goes on to its parent.
        const int index = toolBox->indexOf(widget);
        if (index >= 0)
            return index;
    }
    // The climb has passed the top without meeting a page. This is the result for the scroll area,
    // the tool box itself and the Close button.
    return -1;
}

// Writes a policy as horizontal/vertical, such as "Ignored/Fixed", the form that the "policy" and
// "ign" rows compare with.
QString sizePolicyName(const QSizePolicy& policy)
{
    const auto name = [](QSizePolicy::Policy p) {
        switch (p) {
        case QSizePolicy::Fixed: return QStringLiteral("Fixed");
        case QSizePolicy::Minimum: return QStringLiteral("Minimum");
        case QSizePolicy::Preferred: return QStringLiteral("Preferred");
        case QSizePolicy::Expanding: return QStringLiteral("Expanding");
        case QSizePolicy::Ignored: return QStringLiteral("Ignored");
        // A policy without a case above comes out as its number, so MinimumExpanding reads "3". It
        // then matches no name in the table, and the failure message shows it.
        default: return QString::number(int(p));
        }
    };
    return name(policy.horizontalPolicy()) + "/" + name(policy.verticalPolicy());
}

// A dock with the 213 edit handlers of the real one, each noting its name
// when it is called.
class CSlotDock : public QDockWidget
{
    Q_OBJECT

public:
    // Nothing in this class connects a slot by hand. Connections between the widgets and the slots
    // below can only come from setupUi, and that is what slotsConnectedByName tests.
    CSlotDock() { ui.setupUi(this); }
    Ui_CSolverDataDock ui;
    // Names of the slots in the order they ran. A slot connected twice would enter its name twice,
    // which the test would notice.
    QStringList m_hits;

public slots:
    // The names follow Qt's scheme for connecting by name: "on_", the object name, "_", the
    // signal. __func__ is the bare function name, so the noted text can be compared with the name
    // that the meta-object reports.
    void on_m_pAddComponentB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddGlobalLogScopeB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddLogFileB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddMFCFLB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddNEQCFLB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddOutputFileB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddOutputGlobalScopeB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddOutputParameterB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAddTurbCFLB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // The switches are a class of their own, but clicked reaches them like any other button.
    void on_m_pAdvanceChimeraCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAdvanceNumericalCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAdvanceTurbCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAllowFSInterpolationCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAllowInnerInterpolationCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAllowSingleLayerCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAllowUnhandledInterpCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // The parameter is part of the match: the int asks for valueChanged(int), and a slot without
    // it would name another signature.
    void on_m_pAtmosphereE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Combo boxes are followed by index and not by text, so the slot takes an int.
    void on_m_pAutoEnclaveCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAutoForceCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAutoLogiCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAutoOverlapCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // Number entries report when editing is finished and not for each typed character.
    void on_m_pAxisymmetricAngleE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pAxisymmetricModeCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pBCDetectCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pBackupAmountE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pCanteraDBFileB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // The path entry and its browse button share the stem of their names and differ only in the
    // last letter, E or B, so a slip there would bind the handler to the other control.
    void on_m_pCanteraDBFileE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChemicalEquillibriumCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChemicalKineticsCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChimeraLoadB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChimeraLoadE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChimeraSaveB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChimeraSaveE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pChimeraToleranceE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    // The one handler here for a control outside the tool-box pages.
    void on_m_pCloseB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // Called with a null item by the test, which is harmless here because the parameter is not
    // used.
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem*) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pCompressCorrectionCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pConvectionFluxCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pConvectionJacobianCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pCuttingAlgorithmCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDeltaQEnergyE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDeltaQMassE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDeltaQMomE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDeltaQPhiE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDeltaQTurbE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDensityCutoffMax_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDensityCutoffMin_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDisableChemicalKineticsCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDisableInterpCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // This entry has two handlers, one for the Return key and one for each change of the text. The
    // test sends the two signals apart and expects one name each time.
    void on_m_pDominantComponentE_returnPressed() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDominantComponentE_textChanged(const QString&) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pDynamicPressureVelocityE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pEquationSetCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // A check box whose name lacks the usual CB ending; the slot has to follow the object's name
    // as it stands.
    void on_m_pExactWallDistance_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pExcludedTimeStepDirectionICB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pExcludedTimeStepDirectionJCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pExcludedTimeStepDirectionKCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFkMethodCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFkValueE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFlowEntry1E_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFlowEntry2E_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFlowEntry3E_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFlowEntryCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pFluxDeltaE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pForceSummationPressureE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pGISShieldCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pGISWallDistanceCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // The limit entry beside the check box of the same stem; both have a handler of their own.
    void on_m_pGISWallDistanceE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pGammaE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pGasFractionCutoffMax_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pGasFractionCutoffMin_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    // A QDoubleSpinBox, so the parameter is a double. With an int the lookup would find no such
    // signal on the control.
    void on_m_pGasFractionE_valueChanged(double) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pHeightE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pHybridBlendFunctionCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pHybridCentralOrderCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pHybridModelCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pHybridSigma0E_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    // One of two radio buttons on the flow page, the other being m_pPressureCB. A radio button
    // that is switched off by its neighbour emits no clicked, so both need a slot.
    void on_m_pISACB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pInitialMFCFLE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pInitialNEQCFLE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pInitialTurbCFLE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pInterpolationCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pIterationsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // A plain QLineEdit in the table, unlike m_pFluxDeltaE; editingFinished comes from the common
    // base, so the two slots look alike.
    void on_m_pJacobianDeltaE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pKestalDBPathB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pKestalDBPathE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLayersE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // A spin box, yet followed by editingFinished where the other spin boxes here use
    // valueChanged, so the steps on the way to a number do not arrive.
    void on_m_pLeafSizeE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLimiterCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLimiterParameterE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLoadThreadsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Two slots listen to this table, one for changed cells and one for the selection. The files
    // table on the output page has the same pair.
    void on_m_pLogFileTable_itemChanged(QTableWidgetItem*) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLogFileTable_itemSelectionChanged() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLogWriteEveryCycleCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLogWriteEveryIterationCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLogWriteEveryStepCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pLowMachPreconditioningCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMCGPresetCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // The three CFL tables report activated, which passes a model index and not an item.
    void on_m_pMFCFLTable_activated(const QModelIndex&) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMassDiffusionCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMassDiffusionValueE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMassFractionCutoffMax_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMassFractionCutoffMin_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMethodCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // The entry is spelled with "Interp" while its caption is m_pMinInterPointsT. The slot must
    // use the entry's spelling, or it finds no control.
    void on_m_pMinInterpPointsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMinimizationPriorityCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMixLayerCorrectionCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMomentsLengthE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMoveLogParameterDownB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMoveLogParameterUpB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMoveOutputScopeDownB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMoveOutputScopeUpB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridCoarseToFineE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridCoarsestIterationsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridDampingCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridDefectIterationsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridFineToCoarseE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridInitIterationsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pMultigridLevelE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Button beside the level spin box; its stem is that of the spin box with "Max" added, so the
    // two slots differ in the object part of the name.
    void on_m_pMultigridLevelMaxB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pNEQCFLTable_activated(const QModelIndex&) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pNSResDropE_valueChanged(double) { m_hits << QString::fromLatin1(__func__); }
    // Despite its T ending this is a check box that carries its own caption, so it emits clicked.
    void on_m_pNSResDropT_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pNeqModelLimiterCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pNeqModelSchemeCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pNeqSubIterE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pNumericalSchemeCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputFileTypeCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputFilesTable_itemChanged(QTableWidgetItem*) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputFilesTable_itemSelectionChanged() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputOverwriteCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputValuesOnCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputWriteEveryAmountE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOutputWriteEveryCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pOverwriteSaveCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pPhysicalModelCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // The partner of m_pISACB: both sit directly on the same page widget, which is what makes them
    // exclude each other.
    void on_m_pPressureCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pPressureCutoffMax_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pPressureCutoffMin_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pPressureE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    // The object is m_pRE. The test cuts the slot name at its last underscore, so names as short
    // as this one come out whole.
    void on_m_pRE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pReactionsFileB_clicked() { m_hits << QString::fromLatin1(__func__); }
    // Follows each change of the text, also one made by code, where most path entries here wait
    // for editingFinished.
    void on_m_pReactionsFileE_textChanged(const QString&) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pRealizeRSMCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Only this point button has a handler. m_pGravitationReferencePointB has none, and the test
    // checks that clicking it reaches nothing.
    void on_m_pRefPointB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pRefPointE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pReferenceAreaE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pRemoveComponentB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pRemoveLogFileB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pRemoveOutputFileB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pReynoldsLengthE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSGSLengthCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSORMFE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSORNEQE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSORTurbE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSaveEveryE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSetDefaultFractionB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSolveGasCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSolveVaporCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSpatialOrderCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSpatialOrderEpsilonE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pStepsE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSubIterE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Reports edits of cells only; there is no handler for this table's selection.
    void on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem*) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSurfaceAngleTolE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSurfaceCutCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSurfaceDistanceTolE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pSurfacePriorityCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTabulateCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTabulatePMaxE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTabulatePMinE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTabulateTMaxE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTabulateTMinE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    // One of the tabulation entries, plain QLineEdits in the table that all report when editing is
    // finished.
    void on_m_pTabulationResolutionE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTalmoCB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTemperatureCutoffMax_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTemperatureCutoffMin_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTemperatureE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTemporalOrderCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pThermalRelaxationCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pThermodynamicalPropertiesCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTimeMarchingCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTimeStepE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pToleranceE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTransportModelCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTrilinearCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbCFLCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Same signal as for the mean flow table; the object part of the name keeps the CFL tables
    // apart.
    void on_m_pTurbCFLTable_activated(const QModelIndex&) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbConvectionJacobianCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    // Its range starts at -0.01 and it has two decimals, so the value has to arrive as a double.
    void on_m_pTurbIntensityE_valueChanged(double) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbLHSCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbLimiterCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbModelCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbOrderCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbRHSCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbSchemeCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbSchmidtE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbSubIterE_valueChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbVelocityE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pTurbViscousityE_valueChanged(double) { m_hits << QString::fromLatin1(__func__); }
    // Another check box without the CB ending.
    void on_m_pUniformDT_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pUsedNEQCFLCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pVaporFractionCutoffMax_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pVaporFractionCutoffMin_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pVaporFractionE_valueChanged(double) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pVibrationalTemperatureE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pViscousModelCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
    void on_m_pWallDistanceLoadB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pWallDistanceLoadE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pWallDistanceSaveB_clicked() { m_hits << QString::fromLatin1(__func__); }
    void on_m_pWallDistanceSaveE_editingFinished() { m_hits << QString::fromLatin1(__func__); }
    // The last of the handlers. Whoever adds or removes one has to change the count at the end of
    // the loop in slotsConnectedByName too.
    void on_m_pWallFunctionCB_currentIndexChanged(int) { m_hits << QString::fromLatin1(__func__); }
};

// Prefixes every text of the dock's context, so that a text that does not go
// through translation shows without the mark.
class CMarkingTranslator : public QTranslator
{
public:
    // Qt asks an installed translator for each text passed through translation. The answer is the
    // same text with a mark in front, so a marked text on a widget proves which way it came.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(n);
        // A null string means that this translator has no entry, and Qt goes on to use the source
        // text. Texts of other contexts, texts with a disambiguation and empty texts are declined
        // in this way, so an empty caption does not turn into a lone mark.
        if (qstrcmp(context, "CSolverDataDock") != 0 || disambiguation || !sourceText || !*sourceText)
            return QString();
        // The source texts hold letters such as Δ and γ as UTF-8 bytes, and reading them in
        // another encoding would spoil them.
        return QStringLiteral("§") + QString::fromUtf8(sourceText);
    }
};

// The dock with its form in reach.
class COpenDock : public CSolverDataDock
{
public:
    // Built without a parent, so the dock lives and dies with the test object or the scope that
    // holds it.
    COpenDock() : CSolverDataDock(nullptr) {}
    // Hands out the dock's own form object and no copy, so what a test sets through it changes the
    // real widgets.
    Ui_CSolverDataDock* form() const { return ui; }
};

// Global because a Qt message handler is a plain function pointer and cannot carry an object of
// the test with it.
QStringList g_messages;

void collectMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Only collects. While this handler is installed the messages are not printed, so it should
    // stay in place for as short a time as possible.
    g_messages << message;
}

// Checks two builds of the same form: the bare one, filled by setupUi alone, against the table row
// by row, and the finished dock for totals, frame, focus order and behaviour. Both are members and
// serve all tests, so a test that changes a value puts it back before it ends. The test for
// connections and the one for translation build docks of their own.
class TestSolverDockForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt pairs a test with the function of the same name that ends in _data and runs the test once
    // for each row that it adds.
    void objects_data();
    void objects();
    void classTotalsAndFrame();
    void focusChain();
    void everyTextTranslated();
    void slotsConnectedByName();
    void vectorEntries_data();
    void vectorEntries();
    void edgeCases();
    void icons();

private:
    // Built once with the test object, inside QTEST_MAIN and so after the application object,
    // which widgets need.
    COpenDock m_dock;
    // The form as built, before the dock fills its option lists and hides
    // what they leave unused.
    QDockWidget m_bare;
    // Pointers into m_bare. objects takes a null m_pToolBox as the sign that setupUi has not run
    // yet.
    Ui_CSolverDataDock m_bareForm;
};

void TestSolverDockForm::objects_data()
{
    // The row carries only an index into kObjects, so the table needs no meta type of its own.
    QTest::addColumn<int>("row");
    // The size is taken from the array, so rows added to it, also those made by PHASE and CUTOFF,
    // are picked up without a change here. Each data row bears the object's name, which makes a
    // failure readable and lets a single object be run from the command line.
    for (int i = 0; i < int(sizeof(kObjects) / sizeof(kObjects[0])); ++i)
        QTest::newRow(kObjects[i].name) << i;
}

// Finds one object in the bare form and checks name, class and page, then works through the
// property string. Each key leads to one branch of the chain below. A failing QCOMPARE or QVERIFY
// leaves the function, so only the first difference of a row is reported.
void TestSolverDockForm::objects()
{
    QFETCH(int, row);
    const SFormObject& expected = kObjects[row];
    // The first row that runs builds the form and the later ones reuse it. Calling setupUi again
    // on the same dock would add a second set of objects with the same names.
    if (!m_bareForm.m_pToolBox)
        m_bareForm.setupUi(&m_bare);
    QObject* object = m_bare.findChild<QObject*>(QString::fromLatin1(expected.name));
    // Also protects the lines below, which use the pointer without asking again.
    QVERIFY2(object, expected.name);
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), QString::fromLatin1(expected.className));
    // Catches an object that was moved to another page even when nothing else about it has
    // changed.
    QCOMPARE(pageOf(m_bareForm.m_pToolBox, object), expected.page);
    // Null for layouts. The branches that use it without a test rely on the table giving such keys
    // to widgets only.
    auto* widget = qobject_cast<QWidget*>(object);
    // Tabs other than the current one are hidden by their tab widget.
    if (widget && !qobject_cast<QStackedWidget*>(widget->parentWidget())) {
        // isHidden and not isVisible: the bare dock is never shown, so isVisible would be false
        // throughout, while isHidden tells whether a widget inside it was hidden on purpose.
        QVERIFY(!widget->isHidden());
        // This also fails when a parent is disabled, since a widget counts as enabled only
        // together with its ancestors.
        QVERIFY(widget->isEnabled());
    }

    // With empty parts skipped, the string "" gives no property at all, and such a row tests only
    // name, class and page.
    const QStringList properties = QString::fromUtf8(expected.properties).split('|', Qt::SkipEmptyParts);
    for (const QString& property : properties) {
        // The first equals sign divides. "bold" has none and becomes a key with an empty value;
        // "text=Close" gives "text" and "Close"; a later equals sign stays in the value.
        const int equals = property.indexOf('=');
        const QString key = equals < 0 ? property : property.left(equals);
        const QString value = equals < 0 ? QString() : property.mid(equals + 1);
        // A value without '^' becomes a list of one entry, so the branches for lists need no
        // special case for it.
        const QStringList list = value.split('^');
        // Object name and property for the failure messages, since the row name alone does not
        // tell which of its properties differs.
        const QByteArray where = QByteArray(expected.name) + ": " + property.toUtf8();
        // Null unless the object is a table. The table keys below go on without testing it, so
        // they may only stand in rows of a table; the layout pointer after it works the same way.
        auto* table = qobject_cast<QTableWidget*>(object);
        auto* layout = qobject_cast<QLayout*>(object);
        if (key == "text") {
            // Read by property name, because labels and buttons have a text each but no common
            // class that offers it.
            QVERIFY2(object->property("text").toString() == value, where + " reads " + object->property("text").toString().toUtf8());
            // With AutoText the content decides whether a label is drawn as rich text. The
            // captions with markup depend on that setting, and the plain ones show that it was not
            // changed.
            if (auto* labelWidget = qobject_cast<QLabel*>(object))
                QCOMPARE(labelWidget->textFormat(), Qt::AutoText);
        } else if (key == "rich") {
            const QString text = object->property("text").toString();
            // Looks for a fragment and not for the whole markup. The key may come several times in
            // one row: "rich=Cp|rich=center" wants both pieces in the text.
            QVERIFY2(Qt::mightBeRichText(text) && text.contains(value), where);
        } else if (key == "tip") {
            QVERIFY2(widget->toolTip() == value, where + " reads " + widget->toolTip().toUtf8());
        } else if (key == "ph") {
            // "ph=" asks for an empty placeholder; a row without the key leaves the placeholder
            // untested.
            QCOMPARE(object->property("placeholderText").toString(), value);
        } else if (key == "clear" || key == "noclear") {
            // One comparison serves both keys: "clear" expects the button to be on and "noclear"
            // expects it off.
            QCOMPARE(object->property("clearButtonEnabled").toBool(), key == "clear");
        } else if (key == "bold" || key == "normal") {
            // 75 and 50 are the values of QFont::Bold and QFont::Normal. The effective font of the
            // widget is read, so a weight inherited from a parent would count too.
            QCOMPARE(widget->font().weight(), key == "bold" ? 75 : 50);
        } else if (key == "italic") {
            QVERIFY(widget->font().italic());
        } else if (key == "range") {
            // Limits are compared as doubles, so that whole-number spin boxes and those with
            // decimals, such as the range -0.01 to 100, share one branch.
            QCOMPARE(object->property("minimum").toDouble(), list.at(0).toDouble());
            QCOMPARE(object->property("maximum").toDouble(), list.at(1).toDouble());
        } else if (key == "value") {
            // In a line edit the value is its text, so "value=" asks for an empty entry; in a spin
            // box it is a number.
            if (qobject_cast<QLineEdit*>(object))
                QCOMPARE(object->property("text").toString(), value);
            else
                QCOMPARE(object->property("value").toDouble(), value.toDouble());
        } else if (key == "dec") {
            QCOMPARE(object->property("decimals").toInt(), value.toInt());
        } else if (key == "special") {
            // The text that a spin box shows in place of the number while it stands at its
            // minimum. With "range=1^10|value=1|special=Disabled" the box starts out reading
            // Disabled.
            QCOMPARE(object->property("specialValueText").toString(), value);
        } else if (key == "prefix" || key == "suffix") {
            // The key is also the name of the Qt property, so no separate lookup is needed.
            QCOMPARE(object->property(key.toLatin1()).toString(), value);
        } else if (key == "items") {
            auto* box = qobject_cast<QComboBox*>(object);
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            // Splitting an empty value gives a list with one empty entry, and for that reason
            // "items=" is compared with an empty list instead. A trailing '^' is meant: the
            // physical model box has five names and then an empty sixth item.
            QCOMPARE(items, value.isEmpty() ? QStringList() : list);
        } else if (key == "startup") {
            // Counted in classTotalsAndFrame.
        } else if (key == "ign") {
            // Short for the one policy that many entries share: any width, fixed height.
            QCOMPARE(sizePolicyName(widget->sizePolicy()), QStringLiteral("Ignored/Fixed"));
        } else if (key == "policy") {
            QCOMPARE(sizePolicyName(widget->sizePolicy()), value);
        } else if (key == "w") {
            // A fixed width is a minimum and a maximum that are equal, so both are tested.
            QCOMPARE(widget->minimumWidth(), value.toInt());
            QCOMPARE(widget->maximumWidth(), value.toInt());
        } else if (key == "size") {
            const QStringList wh = value.split('x');
            // "60x28" was cut into 60 and 28. Minimum and maximum size together say that the
            // control cannot be resized.
            QCOMPARE(widget->minimumSize(), QSize(wh.at(0).toInt(), wh.at(1).toInt()));
            QCOMPARE(widget->maximumSize(), QSize(wh.at(0).toInt(), wh.at(1).toInt()));
        } else if (key == "minw") {
            // Only a lower limit: unlike "w", this key says nothing about the largest width.
            QCOMPARE(widget->minimumWidth(), value.toInt());
        } else if (key == "minh") {
            QCOMPARE(widget->minimumHeight(), value.toInt());
        } else if (key == "checked" || key == "unchecked") {
            // For radio buttons both states are written out in the table, so the test shows which
            // one of a group starts switched on.
            QCOMPARE(object->property("checked").toBool(), key == "checked");
        } else if (key == "checkable") {
            QVERIFY(object->property("checkable").toBool());
            // A checkable control must also start switched off; there is no key for one that
            // starts on.
            QVERIFY(!object->property("checked").toBool());
        } else if (key == "flat" || key == "notflat") {
            // Browse and pick buttons are drawn flat, and "notflat" is stated for some of the
            // small icon buttons. Without either key the property is not tested.
            QCOMPARE(object->property("flat").toBool(), key == "flat");
        } else if (key == "icon") {
            QVERIFY2(!qobject_cast<QAbstractButton*>(object)->icon().isNull(), where);
        } else if (key == "parent") {
            // Compares the direct parent. Radio buttons exclude each other only among children of
            // the same parent, so moving one into another container would let two of them be on at
            // once.
            QCOMPARE(widget->parentWidget()->objectName(), value);
        } else if (key == "hline") {
            // A separator line is a QFrame, and shape and shadow together make the sunken
            // horizontal line.
            QCOMPARE(qobject_cast<QFrame*>(object)->frameShape(), QFrame::HLine);
            QCOMPARE(qobject_cast<QFrame*>(object)->frameShadow(), QFrame::Sunken);
        } else if (key == "center") {
            // AlignCenter stands for both directions, so a label centred only from left to right
            // fails.
            QCOMPARE(qobject_cast<QLabel*>(object)->alignment(), Qt::Alignment(Qt::AlignCenter));
        } else if (key == "wrap" || key == "nowrap") {
            // "wrap" lets a long caption break by itself, while "nowrap" belongs to a caption
            // whose break is written into its text.
            QCOMPARE(qobject_cast<QLabel*>(object)->wordWrap(), key == "wrap");
        } else if (key == "margins") {
            // Four parts in the order left, top, right, bottom, the same order in which
            // getContentsMargins fills its arguments.
            const QStringList margins = value.split(',');
            int l, t, r, b;
            layout->getContentsMargins(&l, &t, &r, &b);
            // "-" is the style's margin for a layout on a widget.
            QStyle* style = layout->parentWidget()->style();
            // The style is asked at run time and not replaced by fixed numbers, so the rows with
            // "-" hold under styles with other margins.
            const int dl = style->pixelMetric(QStyle::PM_LayoutLeftMargin);
            const int dt = style->pixelMetric(QStyle::PM_LayoutTopMargin);
            const int dr = style->pixelMetric(QStyle::PM_LayoutRightMargin);
            const int db = style->pixelMetric(QStyle::PM_LayoutBottomMargin);
            // Worked case: "4,-,4,-" becomes 4, the style's top margin, 4 and the style's bottom
            // margin. "0,0,0,0" uses no value of the style.
            const int expectedMargins[4] = {margins[0] == "-" ? dl : margins[0].toInt(),
                                            margins[1] == "-" ? dt : margins[1].toInt(),
                                            margins[2] == "-" ? dr : margins[2].toInt(),
                                            margins[3] == "-" ? db : margins[3].toInt()};
            QCOMPARE(l, expectedMargins[0]);
            QCOMPARE(t, expectedMargins[1]);
            QCOMPARE(r, expectedMargins[2]);
            QCOMPARE(b, expectedMargins[3]);
        } else if (key == "spacing") {
            QCOMPARE(layout->spacing(), value.toInt());
        } else if (key == "resizable") {
            QVERIFY(object->property("widgetResizable").toBool());
        } else if (key == "cols") {
            // The count comes first. If a column is missing the test stops here and does not ask
            // for a header item that is not there.
            QCOMPARE(table->columnCount(), list.size());
            for (int i = 0; i < list.size(); ++i)
                QCOMPARE(table->horizontalHeaderItem(i)->text(), list.at(i));
        } else if (key == "rows") {
            // The tables with this key must leave setupUi without rows, so what they show later
            // comes from the dock.
            QCOMPARE(table->rowCount(), value.toInt());
        } else if (key == "edit") {
            // A number is the value of the edit trigger flags: 0 means that cells cannot be edited
            // in place, and 2 means that a double-click starts the editing. "default" is read from
            // a new QTableWidget, so the row does not repeat Qt's own setting.
            const int triggers = value == "default" ? int(QTableWidget().editTriggers()) : value.toInt();
            QCOMPARE(int(table->editTriggers()), triggers);
        } else if (key == "selrows" || key == "selitems") {
            // "selrows" selects whole rows and "selitems" single cells; the suitability table has
            // the second.
            QCOMPARE(table->selectionBehavior(),
                     key == "selrows" ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        } else if (key == "single") {
            QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        } else if (key == "sec") {
            // The width that new columns start with; with "stretch" the last column takes the
            // remaining space all the same.
            QCOMPARE(table->horizontalHeader()->defaultSectionSize(), value.toInt());
        } else if (key == "stretch") {
            QVERIFY(table->horizontalHeader()->stretchLastSection());
        } else if (key == "nocascade") {
            QVERIFY(!table->horizontalHeader()->cascadingSectionResizes());
        } else if (key == "sort" || key == "nosort") {
            // This is about the arrow in the header. Whether the table sorts at all is a setting
            // of its own, tested by "nosorting", and the output files table has both keys.
            QCOMPARE(table->horizontalHeader()->isSortIndicatorShown(), key == "sort");
        } else if (key == "nosorting") {
            QVERIFY(!table->isSortingEnabled());
        } else if (key == "droponly") {
            // Drop mode and the two single flags are linked in Qt, since setting a flag later
            // changes what the mode reports. Testing all three shows that the table takes drops
            // and starts no drag.
            QCOMPARE(table->dragDropMode(), QAbstractItemView::DropOnly);
            QVERIFY(table->acceptDrops());
            QVERIFY(!table->dragEnabled());
        } else if (key == "nodrop") {
            // The counterpart: a table that neither takes drops nor starts a drag.
            QCOMPARE(table->dragDropMode(), QAbstractItemView::NoDragDrop);
            QVERIFY(!table->acceptDrops());
            QVERIFY(!table->dragEnabled());
        } else if (key == "tabs") {
            auto* tabs = qobject_cast<QTabWidget*>(object);
            // The number of tabs is settled before their texts are read one by one.
            QCOMPARE(tabs->count(), list.size());
            for (int i = 0; i < list.size(); ++i)
                QCOMPARE(tabs->tabText(i), list.at(i));
        } else if (key == "current") {
            QCOMPARE(qobject_cast<QTabWidget*>(object)->currentIndex(), value.toInt());
        } else {
            // A misspelled key fails the row. Without this branch it would pass silently, and the
            // property would never be tested.
            QFAIL(where + ": unknown key");
        }
    }
}

// Closes the gap that objects leaves open. That test finds an object for each row, but only the
// totals here can tell that the form holds an object with no row.
void TestSolverDockForm::classTotalsAndFrame()
{
    // Counted on the finished dock and not on the bare form, so a named object that the dock
    // itself added would show up here as well.
    const QMap<QString, int> totals = classTotals(&m_dock);
    // The counts add up to 495, which must also be the number of rows in kObjects. A control added
    // to the form therefore needs its row there and a change of one number here.
    const QMap<QString, int> expected = {
        {"QLabel", 190}, {"CLineEdit", 69}, {"CDVectorLineEdit", 3}, {"QLineEdit", 14}, {"QComboBox", 58},
        {"QSpinBox", 19}, {"QDoubleSpinBox", 5}, {"QCheckBox", 26}, {"QRadioButton", 5}, {"CSwitchButton", 3},
        {"QPushButton", 28}, {"CTableWidget", 10}, {"QTabWidget", 2}, {"QFrame", 3}, {"QWidget", 21},
        {"QGridLayout", 37}, {"CFitScrollArea", 1}, {"CFitToolBox", 1}};
    QStringList differences;
    // Joining the keys of both maps covers a class that appears on one side only. value() gives 0
    // for the missing one, so a stray class reads like "QSlider: 1, expected 0".
    for (const QString& className : (totals.keys() + expected.keys()).toSet())
        if (totals.value(className) != expected.value(className))
            differences << QStringLiteral("%1: %2, expected %3")
                               .arg(className).arg(totals.value(className)).arg(expected.value(className));
    // The differences are collected first, so one run reports them all; a control that changed its
    // class shows as two of them.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));

    // Every named object of the form is in the table, once.
    QStringList tableNames;
    // Rows marked "startup". objects does nothing for that word, so this count is its only test.
    int startup = 0;
    for (const SFormObject& object : kObjects) {
        tableNames << QString::fromLatin1(object.name);
        // Looks for the word anywhere in the property string, so a tip or caption that contained
        // it would be counted too.
        if (QByteArray(object.properties).contains("startup"))
            ++startup;
    }
    int named = 0;
    for (int count : totals)
        named += count;
    // Equal numbers, different names and a hit for each row in objects together mean that no named
    // object is left out of the table.
    QCOMPARE(tableNames.size(), named);
    // removeDuplicates returns how many entries it took out. It also shortens the list, so the
    // size has to be compared before this line.
    QCOMPARE(tableNames.removeDuplicates(), 0);
    QCOMPARE(startup, 39);

    QCOMPARE(m_dock.objectName(), QStringLiteral("CSolverDataDock"));
    QCOMPARE(m_dock.windowTitle(), QStringLiteral("Solver"));
    // Read from a dock that has not been shown, so this is the size the form sets and not one that
    // a window or a layout has given it.
    QCOMPARE(m_dock.size(), QSize(496, 808));
    QCOMPARE(m_dock.minimumSize(), QSize(265, 113));
    // Compared as a whole, so a further feature would fail here too. Without the closable flag the
    // title bar offers no close button.
    QCOMPARE(m_dock.features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    QVERIFY(!m_dock.features().testFlag(QDockWidget::DockWidgetClosable));
    // The left area is the one that is missing.
    QCOMPARE(m_dock.allowedAreas(), Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    // The dock's widget must be the form's top container, the object that edgeCases later follows
    // through the dock's destruction.
    QCOMPARE(m_dock.widget(), m_dock.form()->dockWidgetContents);

    QToolBox* toolBox = m_dock.form()->m_pToolBox;
    // The page numbers in kObjects run from 0 to 12 and depend on this count and on the order of
    // the captions below.
    QCOMPARE(toolBox->count(), 13);
    QCOMPARE(toolBox->currentIndex(), 0);
    // The spacing of the tool box's inner layout, which has no row in the table because the layout
    // belongs to the widget and not to the form.
    QCOMPARE(toolBox->layout()->spacing(), 1);
    QCOMPARE(toolBox->frameShape(), QFrame::NoFrame);
    QCOMPARE(toolBox->frameShadow(), QFrame::Plain);
    QCOMPARE(toolBox->layoutDirection(), Qt::LeftToRight);
    // In page order. The double ampersand is how a button text writes a literal one, and itemText
    // returns it in that raw form.
    const QStringList captions = {"Execution", "Flow Condition", "Numerical Scheme", "Turbulence Model",
                                  "Multiple Phase Gas", "Multiple Component Gas", "Steps && Iterations", "Cutoff",
                                  "CFL", "Output", "Log", "Reference Values", "Chimera"};
    // The count has just been found to be 13, so the index stays within the captions.
    for (int i = 0; i < toolBox->count(); ++i)
        QCOMPARE(toolBox->itemText(i), captions.at(i));
    // The Close button stands centred in row 1 between two spacers.
    QGridLayout* frame = m_dock.form()->gridLayout_2;
    int row, column, rowSpan, columnSpan;
    // The position comes back through the four pointers; the spans are not tested further.
    frame->getItemPosition(frame->indexOf(m_dock.form()->m_pCloseB), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column}), QList<int>({1, 1}));
    // spacerItem gives null for a cell that holds a widget or a layout, so a control put beside
    // the button would fail here.
    QVERIFY(frame->itemAtPosition(1, 0)->spacerItem());
    QVERIFY(frame->itemAtPosition(1, 2)->spacerItem());
}

// Walks the tab chain of the finished dock once round and compares the editable controls it meets
// with those of kObjects, in the same order. Moving a row in the table therefore changes what this
// test expects.
void TestSolverDockForm::focusChain()
{
    QStringList expected;
    // The same names as a set, for a quick lookup while walking.
    QSet<QString> editable;
    for (const SFormObject& object : kObjects) {
        if (isEditable(QString::fromLatin1(object.className))) {
            expected << QString::fromLatin1(object.name);
            editable << QString::fromLatin1(object.name);
        }
    }
    QStringList met;
    // The chain is a ring, so any widget can be the start. Close is a push button and not one of
    // the compared controls, so leaving it out of the walk loses nothing.
    QWidget* start = m_dock.form()->m_pCloseB;
    // Ends when the ring is back at the start. Labels, pages and inner parts of controls also
    // stand in the chain and are passed over by name, and a name is recorded only at its first
    // appearance.
    for (QWidget* widget = start->nextInFocusChain(); widget && widget != start; widget = widget->nextInFocusChain())
        if (editable.contains(widget->objectName()) && !met.contains(widget->objectName()))
            met << widget->objectName();
    // The lists must agree in order and in length, so a control that is missing from the chain
    // fails as well as one in the wrong place.
    QCOMPARE(met, expected);
}

void TestSolverDockForm::everyTextTranslated()
{
    // The form's own texts; the dock's option lists are not the form's.
    CMarkingTranslator translator;
    // Installed before setupUi, because a text is translated at the moment it is set. The form
    // needs a new dock for the same reason: m_dock received its texts without the mark.
    QCoreApplication::installTranslator(&translator);
    // A plain QDockWidget does not react to a change of language, so the marked texts stay when
    // the translator is removed.
    QDockWidget marked;
    Ui_CSolverDataDock markedForm;
    markedForm.setupUi(&marked);
    // Taken out at once and ahead of the checks. A failing check leaves the function, and the
    // translator is a local object that would be gone while still in use.
    QCoreApplication::removeTranslator(&translator);

    QStringList escaped;
    // Empty texts pass, since there is nothing to translate. Any other text must begin with the
    // mark, or it is noted with its owner and its kind.
    const auto mark = [&](QObject* owner, const QString& what, const QString& text) {
        if (!text.isEmpty() && !text.startsWith(QStringLiteral("§")))
            escaped << owner->objectName() + " " + what + ": " + text;
    };
    mark(&marked, "title", marked.windowTitle());
    for (QWidget* widget : marked.findChildren<QWidget*>()) {
        // Widgets without a name and those with Qt's own prefix are inner parts of controls, and
        // their texts do not come from the form.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        mark(widget, "tool tip", widget->toolTip());
        // A spin box's text is its value, a line edit's what the user typed.
        if (!qobject_cast<QAbstractSpinBox*>(widget) && !qobject_cast<QLineEdit*>(widget))
            mark(widget, "text", widget->property("text").toString());
        // Asking a widget for a property it lacks gives an invalid value whose text is empty, so
        // the list can be tried on all widgets without sorting them by class.
        for (const char* property : {"placeholderText", "specialValueText", "prefix", "suffix"})
            mark(widget, property, widget->property(property).toString());
        // Items, headers, tabs and page captions are not properties of the widget, so each kind
        // needs a loop of its own.
        if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                mark(widget, "item", box->itemText(i));
        // Column headers are read through their items, which the form has to create for each
        // column.
        if (auto* table = qobject_cast<QTableWidget*>(widget))
            for (int i = 0; i < table->columnCount(); ++i)
                mark(widget, "header", table->horizontalHeaderItem(i)->text());
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                mark(widget, "tab", tabs->tabText(i));
        // The tool box's page captions belong to the tool box, not to the page widgets, so the
        // loop over the widgets alone would miss them.
        if (auto* toolBox = qobject_cast<QToolBox*>(widget))
            for (int i = 0; i < toolBox->count(); ++i)
                mark(widget, "page", toolBox->itemText(i));
    }
    // One line for each text that escaped, so a single run names all of them.
    QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));
    // Unicode texts pass the translation function unchanged.
    QCOMPARE(markedForm.m_pTurbModelCB->itemText(2), QStringLiteral("§SST γ-Reθ"));
    // The Greek letter must come through whole behind the mark; a wrong decoding would change the
    // text and still leave the mark in front.
    QCOMPARE(markedForm.m_pDeltaQMassT->text(), QStringLiteral("§ΔQ Mass"));
}

// Tests the link between form and handlers in three steps: building the dock must raise no
// complaint about a name, each slot must run exactly once when its signal is sent, and the
// controls without a handler must reach none. The slots are read from the meta-object, so they
// need no second list here.
void TestSolverDockForm::slotsConnectedByName()
{
    // Emptied first, so that only messages from the construction below are judged.
    g_messages.clear();
    // The handler covers just the construction, because connecting by name happens inside setupUi.
    // Qt warns there about a slot whose object or signal it cannot find.
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    CSlotDock dock;
    // Put back before the first check, so that later messages and failures take their usual way.
    qInstallMessageHandler(previous);
    QVERIFY2(g_messages.filter("No matching signal").isEmpty(), qPrintable(g_messages.join('\n')));

    const QMetaObject* meta = dock.metaObject();
    int slotCount = 0;
    // Starting at methodOffset leaves out the methods inherited from QDockWidget; only those
    // declared in CSlotDock are visited.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod slot = meta->method(i);
        // Signals and other invokable methods of the class would be passed over; the count below
        // is for slots alone.
        if (slot.methodType() != QMetaMethod::Slot)
            continue;
        ++slotCount;
        const QString name = QString::fromLatin1(slot.name());
        // Object names contain an underscore themselves, so the last one is the divider. In
        // on_m_pGasFractionE_valueChanged it stands at 18, and the 15 characters from position 3
        // are m_pGasFractionE.
        const int split = name.lastIndexOf('_');
        const QString objectName = name.mid(3, split - 3);
        QObject* control = dock.findChild<QObject*>(objectName);
        // Fails with the slot's name when the form has no such object, for example after a control
        // was renamed.
        QVERIFY2(control, qPrintable(name));
        // The signal of that name whose parameters the slot takes.
        const QByteArray signature = name.mid(split + 1).toLatin1() + "(" + slot.parameterTypes().join(',') + ")";
        // The parameter types choose among signals of the same name. Qt also lists a signal with a
        // default argument a second time without it, so clicked() is found although the signal is
        // declared with a bool.
        const int signalIndex = control->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature));
        QVERIFY2(signalIndex >= 0, qPrintable(name));
        const QMetaMethod signal = control->metaObject()->method(signalIndex);
        // Building the form or the previous round may have left names behind; the comparison below
        // wants those of this one signal only.
        dock.m_hits.clear();
        // None of the slots takes more than one parameter, so the first type is enough to choose
        // the call.
        const QByteArray type = signal.parameterCount() ? signal.parameterTypes().at(0) : QByteArray();
        // A typed null pointer: the macro needs a variable of exactly this type, and the slots do
        // not look at the item.
        QTableWidgetItem* item = nullptr;
        bool emitted = false;
        // invoke compares the argument's type name with the signal's, so each type has to be
        // passed under its own name. The direct connection makes the slot run before the call
        // returns. Sending the signal itself also works where setting a value would not, since a
        // value that does not change emits nothing.
        if (type == "int")
            emitted = signal.invoke(control, Qt::DirectConnection, Q_ARG(int, 0));
        else if (type == "double")
            emitted = signal.invoke(control, Qt::DirectConnection, Q_ARG(double, 0.0));
        else if (type == "QTableWidgetItem*")
            emitted = signal.invoke(control, Qt::DirectConnection, Q_ARG(QTableWidgetItem*, item));
        else if (type == "QModelIndex")
            emitted = signal.invoke(control, Qt::DirectConnection, Q_ARG(QModelIndex, QModelIndex()));
        else if (type == "QString")
            emitted = signal.invoke(control, Qt::DirectConnection, Q_ARG(QString, QString()));
        else
            emitted = signal.invoke(control, Qt::DirectConnection);
        // False when no branch fitted the signal's parameter, which is what a slot with a new
        // parameter type would run into first.
        QVERIFY2(emitted, qPrintable(name));
        // Exactly one entry: an empty list means no connection, the name twice means a double one,
        // and another name means that a foreign slot listens too.
        QCOMPARE(dock.m_hits, QStringList(name));
    }
    // Guards the loop itself. If slots were lost from the class, the rest would still pass without
    // this number.
    QCOMPARE(slotCount, 213);

    // The controls the dock handles elsewhere or not at all reach no slot.
    const Ui_CSolverDataDock& ui = dock.ui;
    // From here on each hit is a mistake, so the list starts empty and is looked at once, after
    // all the signals.
    dock.m_hits.clear();
    // The list is given its type by hand because the entries are of different classes, CLineEdit
    // and CDVectorLineEdit, from which no common type would be deduced.
    for (QLineEdit* entry : std::initializer_list<QLineEdit*>{
             ui.m_pGasCpE, ui.m_pGasGammaE, ui.m_pGasAE, ui.m_pGasBE, ui.m_pGasCE, ui.m_pVaporCpE,
             ui.m_pVaporGammaE, ui.m_pVaporAE, ui.m_pVaporBE, ui.m_pVaporCE, ui.m_pLiquidCpE, ui.m_pLiquidGammaE,
             ui.m_pLiquidAE, ui.m_pLiquidBE, ui.m_pLiquidCE, ui.m_pCavitationProductionValueE,
             ui.m_pCavitationDestructionValueE, ui.m_pGravitationVectorE, ui.m_pGravitationReferencePointE}) {
        // The signals are emitted directly and the texts stay as they are. Both kinds are sent
        // because the slots above listen to one or the other.
        emit entry->editingFinished();
        emit entry->textChanged(QString());
    }
    // The boxes of the phase, cavitation and gravitation settings; index 0 is sent whatever item
    // is current.
    for (QComboBox* box : {ui.m_pGasModelCB, ui.m_pVaporModelCB, ui.m_pLiquidModelCB, ui.m_pCavitationProductionCB,
                           ui.m_pCavitationDestructionCB, ui.m_pGravitationSchemeCB, ui.m_pGravitationTimeSplitCB})
        emit box->currentIndexChanged(0);
    emit ui.m_pGravitationReferencePointB->clicked(false);
    // These tables fill and change without a handler of the class above, so each of the three
    // signals that other tables use must go unheard.
    for (QTableWidget* table : {ui.m_pOutputParametersTable, ui.m_pOutputScopeTable, ui.m_pLogParameterTable}) {
        emit table->itemChanged(nullptr);
        emit table->itemSelectionChanged();
        emit table->activated(QModelIndex());
    }
    // One name in this list is enough to fail, and the message shows which slot was reached.
    QCOMPARE(dock.m_hits, QStringList());
}

void TestSolverDockForm::vectorEntries_data()
{
    // The text goes into entries that want three numbers; the flag says whether they should accept
    // it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Commas and blanks both separate the numbers.
    QTest::newRow("three with commas") << "1, 2, 3" << true;
    QTest::newRow("three with blanks") << "1 2 3" << true;
    // An empty entry is valid, since leaving it empty means that no value is given.
    QTest::newRow("empty") << "" << true;
    // Fewer than three numbers are refused, as is the single one below, which the reference area
    // accepts.
    QTest::newRow("two") << "1 2" << false;
    QTest::newRow("one") << "5" << false;
}

// Checks state and colour together: the entry must know that its text is wrong and also show it in
// red.
void TestSolverDockForm::vectorEntries()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // Taken from the application and not written as a fixed colour, so the test also holds under a
    // dark palette.
    const QColor normal = QApplication::palette().color(QPalette::Text);
    // Both are of the class CLineEdit, like the entries for one number, and not CDVectorLineEdit,
    // so their demand for three numbers has to be set on the entry itself.
    for (CLineEdit* entry : {m_dock.form()->m_pMomentsLengthE, m_dock.form()->m_pDynamicPressureVelocityE}) {
        // A line edit reports a change only when the text differs. This first text makes sure that
        // the next one is a change, also in the row where it is empty.
        entry->setText(QStringLiteral("x"));
        entry->setText(text);
        QCOMPARE(entry->isValid(), valid);
        QCOMPARE(entry->palette().color(QPalette::Text), valid ? normal : QColor(Qt::red));
        // Emptied again, because the dock is shared by all the tests.
        entry->clear();
    }
    // A single real number stays a single number elsewhere on the page.
    CLineEdit* area = m_dock.form()->m_pReferenceAreaE;
    area->setText(text);
    // The counterpart with the same texts: here "5" is valid and "1 2 3" is not, while the empty
    // text is valid in both kinds of entry.
    QCOMPARE(area->isValid(), text.isEmpty() || text == QLatin1String("5"));
    area->clear();
}

// Looks at the finished dock: what the spin boxes show at their limits, how they clamp, captions
// with special characters or line breaks, the switches, and the ownership of the widgets. The
// values it changes are set back on the way.
void TestSolverDockForm::edgeCases()
{
    Ui_CSolverDataDock* ui = m_dock.form();
    // These boxes stand at their minimum, where the special text replaces the number. The minimum
    // is 0 here and 1 for the multigrid level below.
    QCOMPARE(ui->m_pLoadThreadsE->text(), QStringLiteral("Unlimited"));
    QCOMPARE(ui->m_pMultigridLevelE->text(), QStringLiteral("Disabled"));
    QCOMPARE(ui->m_pMultigridInitIterationsE->text(), QStringLiteral("None"));
    QCOMPARE(ui->m_pMultigridDefectIterationsE->text(), QStringLiteral("None"));
    // The minimum of this box is -0.01, below any real percentage. That leaves 0 free as a value
    // the user can choose.
    QCOMPARE(ui->m_pTurbViscousityE->text(), QStringLiteral("Default"));
    QCOMPARE(ui->m_pTurbIntensityE->text(), QStringLiteral("Default"));
    QCOMPARE(ui->m_pMinInterpPointsE->text(), QStringLiteral("Default"));
    QCOMPARE(ui->m_pLayersE->text(), QStringLiteral("Default"));
    // One step above the minimum the number itself appears, with two decimals and the suffix, so 0
    // is told apart from Default.
    ui->m_pTurbIntensityE->setValue(0);
    QCOMPARE(ui->m_pTurbIntensityE->text(), QStringLiteral("0.00 %"));
    // Back to the minimum, which stands for the default.
    ui->m_pTurbIntensityE->setValue(-0.01);
    // text() includes prefix and suffix: "ISA ", the value 15 and the degree sign.
    QCOMPARE(ui->m_pAtmosphereE->text(), QStringLiteral("ISA 15°"));
    // A value outside the range is not refused but moved to the nearest limit, here from -101 to
    // -100.
    ui->m_pAtmosphereE->setValue(-101);
    QCOMPARE(ui->m_pAtmosphereE->value(), -100);
    ui->m_pAtmosphereE->setValue(15);
    // The same at the upper end: 3 becomes 2. The box is then set back to 0, its default.
    ui->m_pLayersE->setValue(3);
    QCOMPARE(ui->m_pLayersE->value(), 2);
    ui->m_pLayersE->setValue(0);

    // "&&" is one literal ampersand on the page's button.
    const QList<QAbstractButton*> pageButtons = ui->m_pToolBox->findChildren<QAbstractButton*>();
    QAbstractButton* steps = nullptr;
    // The tool box makes one button for each page and offers no direct way to it, so the button is
    // found by its raw caption.
    for (QAbstractButton* button : pageButtons)
        if (button->text() == QLatin1String("Steps && Iterations"))
            steps = button;
    // Without the button the next line would use a null pointer; this check leaves the test first.
    QVERIFY(steps);
    // A single ampersand would turn the next letter into a shortcut key. An empty shortcut shows
    // that the doubled one was taken as a plain character.
    QVERIFY(steps->shortcut().isEmpty());

    // Captions with a line break take two lines.
    QLabel oneLine(QStringLiteral("Iterations"));
    // Two of these captions are for counts of sub-iterations, two for surface tolerances and one
    // for interpolation points; their texts all hold a written line break.
    for (QLabel* caption : {ui->m_pSubIterT, ui->m_pNeqSubIterT, ui->m_pSurfaceAngleTolT, ui->m_pSurfaceDistanceTolT,
                            ui->m_pMinInterPointsT}) {
        // The limit is one and a half times the height of a single line. If that is 16, a caption
        // must be taller than 24, which two lines reach and one does not, without a fixed font
        // size in the test.
        QVERIFY2(caption->sizeHint().height() > oneLine.sizeHint().height() * 3 / 2, qPrintable(caption->objectName()));
    }
    // The switches are off and read "Off".
    for (QPushButton* toggle : {static_cast<QPushButton*>(ui->m_pAdvanceNumericalCB),
                                static_cast<QPushButton*>(ui->m_pAdvanceTurbCB),
                                static_cast<QPushButton*>(ui->m_pAdvanceChimeraCB)})
        QVERIFY(!toggle->isChecked());
    // The dock's widgets belong to it and go with it.
    QPointer<QWidget> contents;
    {
        // A dock of its own in an inner scope, so that it can be destroyed here while m_dock goes
        // on.
        COpenDock dock;
        // The guarded pointer turns null by itself when the widget is deleted, so asking it
        // afterwards touches no freed memory.
        contents = dock.form()->dockWidgetContents;
        // Shows that there was a widget to lose; otherwise the last check would pass for a pointer
        // that was never set.
        QVERIFY(contents);
    }
    // Null now, so destroying the dock has deleted its contents with it.
    QVERIFY(!contents);
}

// Loads each picture by its path, which proves that the resources are linked into the test program
// and can be decoded, and then asks each page of the finished dock for its icon.
void TestSolverDockForm::icons()
{
    // A path that is missing or cannot be read gives a null pixmap, and the failure names the
    // path.
    for (const char* path : kPageIcons)
        QVERIFY2(!QPixmap(QString::fromLatin1(path)).isNull(), path);
    // The small buttons' pictures, tested by path since several buttons may share one.
    for (const char* path : kButtonIcons)
        QVERIFY2(!QPixmap(QString::fromLatin1(path)).isNull(), path);
    // Only whether a page has an icon is tested here, not which of the pictures it shows.
    for (int i = 0; i < m_dock.form()->m_pToolBox->count(); ++i)
        QVERIFY(!m_dock.form()->m_pToolBox->itemIcon(i).isNull());
}

} // namespace tst_solver_dock_form

using tst_solver_dock_form::TestSolverDockForm;
// Builds main with an application object, which has to exist before the test object because that
// holds whole docks as members. The moc output included below serves CSlotDock as well as the test
// class.
QTEST_MAIN(TestSolverDockForm)
#include "tst_solver_dock_form.moc"
