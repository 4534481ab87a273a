// Ui_CSolverDataDock: the dock's frame, the tool box of pages, the focus
// order, the texts in the context "CSolverDataDock" and the dock's slots
// by name; the pages themselves are built in solverdatadockform*.cpp.
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "modules/nubra/docks/solver/internal/solverdockformbuilders.h"

// First step of setupUi: it sets only properties of the dock itself and touches no child widget,
// so it can run before the content exists.
void Ui_CSolverDataDock::setupDock(QDockWidget* CSolverDataDock)
{
    using namespace solverdockform;
    // A name given by the caller is kept. The name matters beyond styling, since QMainWindow
    // identifies docks by it when it saves and restores their layout.
    if (CSolverDataDock->objectName().isEmpty())
        CSolverDataDock->setObjectName(QString::fromUtf8("CSolverDataDock"));
    CSolverDataDock->resize(496, 808);
    CSolverDataDock->setMinimumSize(QSize(265, 113));
    // DockWidgetClosable is left out, so the title bar has no close button; the form has a Close
    // button of its own. The dock can still be moved and floated.
    CSolverDataDock->setFeatures(QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable);
    // The left area is missing, so the dock cannot be dropped on that side of the main window.
    CSolverDataDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea | Qt::TopDockWidgetArea);
    CSolverDataDock->setWindowTitle(tr("Solver"));
}

// Builds from the outside in: frame, tool box, thirteen pages, then the texts, the tab order and
// last the slot connections. The later steps use widgets of all pages, so they cannot move ahead
// of the builders.
void Ui_CSolverDataDock::setupUi(QDockWidget* CSolverDataDock)
{
    using namespace solverdockform;
    registerNubraResources();
    // Collects the widgets in the order in which the Tab key is to visit them. It is passed
    // through the page builders and turned into a tab order near the end.
    FocusChain focus;

    setupDock(CSolverDataDock);

    // The frame: a scroll area around the tool box, Close centred under it.
    dockWidgetContents = page("dockWidgetContents");
    gridLayout = grid(dockWidgetContents, "gridLayout");
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area lets the dock be smaller than its content; setupDock allows a height of 113
    // pixels, far less than the pages take.
    scrollArea = new CFitScrollArea(dockWidgetContents);
    scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
    // Lets the scroll area stretch its content to the width and height of the viewport. Without it
    // the content would keep its own size when the dock is resized.
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = page("scrollAreaWidgetContents");
    gridLayout_2 = grid(scrollAreaWidgetContents, "gridLayout_2");
    gridLayout_2->setSpacing(7);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    // Row 1 holds spacer, Close and spacer in columns 0 to 2, which centres the button. Row 0
    // stays free for the tool box, which is added across the same three columns once its pages are
    // built.
    gridLayout_2->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pCloseB = button(scrollAreaWidgetContents, "m_pCloseB");
    gridLayout_2->addWidget(m_pCloseB, 1, 1, 1, 1);
    gridLayout_2->addItem(horizontalSpacer(), 1, 2, 1, 1);
    // Close heads the focus chain although it is drawn under the pages, so Tab leads from it into
    // what the builders add.
    focus.push_back(m_pCloseB);
    m_pToolBox = new CFitToolBox(scrollAreaWidgetContents);
    m_pToolBox->setObjectName(QString::fromUtf8("m_pToolBox"));
    // Vertically Minimum makes the size hint the least height, so the tool box is not squeezed in
    // a low dock and the scroll area scrolls instead.
    QSizePolicy toolBoxPolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // A newly made policy has the height-for-width flag off; copying it from the current policy
    // keeps setSizePolicy() from losing it.
    toolBoxPolicy.setHeightForWidth(m_pToolBox->sizePolicy().hasHeightForWidth());
    m_pToolBox->setSizePolicy(toolBoxPolicy);
    // Fixes the direction for the pages even if the application runs with a right-to-left layout.
    m_pToolBox->setLayoutDirection(Qt::LeftToRight);
    m_pToolBox->setFrameShape(QFrame::NoFrame);
    m_pToolBox->setFrameShadow(QFrame::Plain);
    m_pToolBox->setMidLineWidth(0);

    // The builders run in the order of the page numbers 0 to 12 used in retranslateUi, from
    // Execution to Chimera. They share one focus chain, so moving a call can change the tab order
    // along with the pages.
    setupExecution(focus);
    setupFlowCondition(focus);
    setupNumericalScheme(focus);
    setupTurbulenceModel(focus);
    setupMultiplePhaseGas(focus);
    setupMultipleComponentGas(focus);
    setupStepsIterations(focus);
    setupCutoff(focus);
    setupCFL(focus);
    setupOutput(focus);
    setupLog(focus);
    setupReferenceValues(focus);
    setupChimera(focus);

    gridLayout_2->addWidget(m_pToolBox, 0, 0, 1, 3);
    // The content already has its layout here, as QScrollArea asks for before setWidget(). The
    // scroll area takes ownership of the content, and the dock does the same with the outer widget
    // two lines on.
    scrollArea->setWidget(scrollAreaWidgetContents);
    gridLayout->addWidget(scrollArea, 0, 0, 1, 1);
    CSolverDataDock->setWidget(dockWidgetContents);

    // Needs the finished pages: it writes to widgets on each of them and finds their tool box
    // entries through the page pointers.
    retranslateUi(CSolverDataDock);

    // Sets the gap in the layout QToolBox made for itself, so that headers and pages sit one pixel
    // apart.
    m_pToolBox->layout()->setSpacing(1);
    // Output and Log both open on their first tab. This comes before the slots are connected, so
    // the change does not reach a slot that is connected by name.
    m_pOutputTabWidget->setCurrentIndex(0);
    m_pLogTabWidget->setCurrentIndex(0);

    // Links neighbours in pairs: a chain of Close, A, B gives Close to A and then A to B. A chain
    // with fewer than two widgets makes no call. setTabOrder() wants both widgets in the same
    // window, which holds once the dock has its content.
    for (size_t i = 1; i < focus.size(); ++i)
        QWidget::setTabOrder(focus[i - 1], focus[i]);

    // Connects slots named on_<object name>_<signal> to the children with those names, so renaming
    // a widget's object name cuts such a slot off without a compile error. Standing last, it keeps
    // these slots quiet while the texts, entries and tabs above are being set.
    QMetaObject::connectSlotsByName(CSolverDataDock);
}

// Makes a table a pure drop target: items can be dropped into it, but not dragged out or edited in
// place. Taking the table as a parameter lets pages share one behaviour.
void Ui_CSolverDataDock::dropTable(CTableWidget* tableWidget)
{
    using namespace solverdockform;
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setDragEnabled(false);
    tableWidget->setAcceptDrops(true);
    tableWidget->setDragDropMode(QAbstractItemView::DropOnly);
    // A click selects the whole row, so the cells of one entry are picked together.
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Sets texts and starting entries only; it creates no widgets and leaves visibility alone. The
// strings passed to tr() are the lookup keys of the translations, so changing one, even a space, a
// line break or its markup, detaches it from its translation. Entries of many combos are later
// replaced by fillOptionCombos and prepareFixedWidgets from the solver tables.
void Ui_CSolverDataDock::retranslateUi(QDockWidget* CSolverDataDock)
{
    using namespace solverdockform;
    // Same text as in setupDock; setting it here as well lets a repeated call bring the title into
    // a new language.
    CSolverDataDock->setWindowTitle(tr("Solver"));

    // Page 0.
    m_pSimulationDefaultT->setText(tr("Simulation Defaults"));
    m_pToleranceT->setText(tr("Detect Tolerance"));
    m_pToleranceE->setToolTip(tr("Simulation tolerance"));
    // A placeholder shows only while the field is empty and is not part of its content: text()
    // still returns an empty string. "Default", "None" and "Not Set" on the pages tell the user
    // how an empty field is to be read.
    m_pToleranceE->setPlaceholderText(tr("Default"));
    m_pChimeraToleranceT->setText(tr("Chimera Tolerance"));
    m_pChimeraToleranceE->setPlaceholderText(tr("Default"));
    m_pBCDetectT->setText(tr("BC Detection"));
    m_pBCDetectCB->setToolTip(tr("Simulation default boundary detection"));
    m_pWallFunctionT->setText(tr("Wall Function"));
    // Starting entries; fillOptionCombos clears them and offers the wall function codes except 2.
    setItems(m_pWallFunctionCB, {"No", "Yes"});
    label_2->setText(tr("Load Threads Limit"));
    m_pLoadThreadsE->setToolTip(tr("Limits the loading threads amount. Set 0 for unlimited value"));
    // A spin box shows this text in place of the number when it stands at its minimum. The tool
    // tip promises that 0 means unlimited, so the two agree only while the minimum is 0.
    m_pLoadThreadsE->setSpecialValueText(tr("Unlimited"));
    // The entry is found through the page widget rather than a fixed number, so the title stays
    // with its page if the pages are reordered. For a page that is not in the tool box indexOf()
    // gives -1 and nothing is set.
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pExecution), tr("Execution"));

    // Page 1.
    m_pFlowEntryT->setText(tr("Enter:"));
    // Neither fillOptionCombos nor prepareFixedWidgets refills this combo. The three captions that
    // follow fit its first entry, Mach with two angles; the other entries take different
    // quantities.
    setItems(m_pFlowEntryCB, {"Mach", "Velocity TAS", "Velocity CAS", "U, V, W"});
    m_pFlowEntry1T->setText(tr("Mach"));
    m_pFlowEntry2T->setText(tr("Alpha [deg]"));
    m_pFlowEntry3T->setText(tr("Beta [deg]"));
    m_pGammaT->setText(tr("Heat Capacity Ratio"));
    m_pGammaE->setPlaceholderText(tr("Default"));
    m_pRT->setText(tr("Gas Constant"));
    m_pRE->setPlaceholderText(tr("Default"));
    // The box has no wording of its own, as its caption is the separate label set next. An empty
    // QString needs no translation, so tr() is left out.
    m_pPressureCB->setText(QString());
    m_pPressureT->setText(tr("Pressure [Pa]"));
    m_pTemperatureT->setText(tr("Temperature [K]"));
    m_pISACB->setText(QString());
    m_pHeightT->setText(tr("Height [m]"));
    m_pAtmosphereT->setText(tr("Atmosphere"));
    // Prefix and suffix only dress the number and are not part of the value: 10 reads as "ISA 10°"
    // while value() stays 10.
    m_pAtmosphereE->setSuffix(tr("°"));
    m_pAtmosphereE->setPrefix(tr("ISA "));
    m_pSolveGasCB->setText(tr("Solve Gas Phase"));
    m_pGasFractionT->setText(tr("Gas Fraction"));
    // The leading space separates number and unit, so 25 reads as "25 %". The field holds percent,
    // not a share between 0 and 1.
    m_pGasFractionE->setSuffix(tr(" %"));
    m_pSolveVaporCB->setText(tr("Solve Vapor Phase"));
    m_pVaporFractionT->setText(tr("Vapor Fraction"));
    m_pVaporFractionE->setSuffix(tr(" %"));
    // Only the wording is set here; whether the warning is visible is not decided in this method.
    // The label recognises the markup as rich text and shows it in red.
    m_pFractionWarningT->setText(tr("<html><head/><body><p><span style=\" color:#ff0000;\">Warning: Total fraction "
                                    "exceeds 100%</span></p></body></html>"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pFlowCondition), tr("Flow Condition"));

    // Page 2.
    m_pAdvanceNumericalT->setText(tr("Advanced Options"));
    // Starting word for the advanced options. Turbulence Model and Chimera have the same trio of
    // caption, "Off" and a box without text.
    m_pAdvanceNumericalLabel->setText(tr("Off"));
    m_pAdvanceNumericalCB->setText(QString());
    m_pPhysicalModelT->setText(tr("Physical Model"));
    // Starting entries, including the blank last one. fillOptionCombos replaces them with the
    // models the solver lists, and prepareFixedWidgets hides the combo when there are fewer than
    // two.
    setItems(m_pPhysicalModelCB, {"Ideal Air", "MPG", "GEOS", "Tait", "MCG", ""});
    m_pTalmoCB->setText(tr("Run Talmo Solver"));
    m_pEquationSetT->setText(tr("Equation Set"));
    setItems(m_pEquationSetCB, {"Inviscid", "Laminar", "Turbulent"});
    m_pTimeMarchingT->setText(tr("Time Marching"));
    setItems(m_pTimeMarchingCB, {"Steady State", "Dual Time", "Unsteady"});
    // Only the caption is set, because the entries come from fillOptionCombos. The same goes for
    // the sub-type, the blending function, the SGS length and some others that get no entries in
    // this method.
    m_pTemporalOrderT->setText(tr("Temporal Order"));
    m_pMethodT->setText(tr("Method"));
    setItems(m_pMethodCB, {"Explicit", "Implicit", "Implicit With B2"});
    m_pSpatialOrderT->setText(tr("Spatial Order"));
    setItems(m_pSpatialOrderCB, {"1st", "Upwind 2", "Upwind 3 Biased"});
    m_pSpatialOrderSubTypeT->setText(tr("Spatial Order Sub-Type"));
    m_pSpatialOrderEpsilonT->setText(tr("Spatial Order Epsilon"));
    m_pSpatialOrderEpsilonE->setPlaceholderText(tr("None"));
    m_pNumericalSchemeT->setText(tr("Numerical Scheme"));
    // Unlike most combos of this page, this one is not refilled by fillOptionCombos, so the order
    // written here matters to code that works with its index.
    setItems(m_pNumericalSchemeCB, {"PGS", "LGS", "ADI", "DDADI", "DDADII"});
    // The line break splits the caption over two lines and keeps its column narrow; it belongs to
    // the translation key like the other characters.
    m_pSubIterT->setText(tr("# Of Sub\nIterations"));
    m_pLimiterT->setText(tr("Limiter"));
    setItems(m_pLimiterCB, {"None", "1st", "Koren", "Minmod", "Vanalbada", "Vanalbada.P", "Vanalbada.All"});
    m_pLimiterParemterT->setText(tr("Limiter Parameter"));
    m_pLimiterParameterE->setPlaceholderText(tr("Default"));
    m_pConvectionFluxT->setText(tr("Convection Flux"));
    setItems(m_pConvectionFluxCB, {"HLLC.D", "HLLC.R", "AUSM", "MAPS"});
    // MAPS can be chosen for the flux and for the Jacobian independently, which is why there are
    // two delta fields, each with its own caption and placeholder.
    m_pFluxDeltaT->setText(tr("Flux MAPS Delta"));
    m_pFluxDeltaE->setPlaceholderText(tr("Default"));
    m_pConvectionJacobianT->setText(tr("Convection Jacobian"));
    setItems(m_pConvectionJacobianCB, {"HLLC", "Vanleer", "Rossow", "Rossow Low Mach", "MAPS"});
    m_pJacobianDeltaT->setText(tr("Jacobian MAPS Delta"));
    m_pJacobianDeltaE->setPlaceholderText(tr("Default"));
    m_pSORT->setText(tr("Successive Over-Relaxation"));
    m_pSORMFT->setText(tr("Mean Flow"));
    // An empty factor reads as "Not Set" and not as a number; the range 0 to 2 set in
    // prepareFixedWidgets concerns what is typed in.
    m_pSORMFE->setPlaceholderText(tr("Not Set"));
    m_pSORTurbT->setText(tr("Turbulence"));
    m_pSORTurbE->setPlaceholderText(tr("Not Set"));
    m_pSORNEQT->setText(tr("NEQ"));
    m_pSORNEQE->setPlaceholderText(tr("Not Set"));
    label_3->setText(tr("Hybrid Central Upwind"));
    m_pHybridBlendFunctionT->setText(tr("Blending Weight Function"));
    m_pHybridCentralOrderT->setText(tr("Central Differences Order"));
    setItems(m_pHybridCentralOrderCB, {"2nd", "4th"});
    m_pHybridSigma0T->setToolTip(tr("Blending Weight Function Cutoff"));
    // Rich text is needed for the lowered 0 after σ. The two tr() literals form one string for the
    // compiler, so the whole markup is a single translation key.
    m_pHybridSigma0T->setText(
        tr("<html><head/><body><p><span style=\" font-family:'sans-serif'; font-size:14px; color:#222222; "
           "background-color:#ffffff;\">Blending Weight Cutoff σ</span><span style=\" font-family:'sans-serif'; "
           "font-size:14px; color:#222222; background-color:#ffffff; vertical-align:sub;\">0</span></p></body></html>"));
    m_pHybridSigma0E->setPlaceholderText(tr("Default"));
    label_4->setText(tr("Multigrid"));
    m_pMultigridLevelT->setText(tr("# Multigrid Level"));
    // Shown at the spin box's minimum, so the lowest level reads as multigrid switched off. The
    // init and defect correction iterations use "None" in the same way.
    m_pMultigridLevelE->setSpecialValueText(tr("Disabled"));
    m_pMultigridLevelMaxB->setToolTip(tr("Set maximum multigrid level supported by current zones"));
    m_pMultigridLevelMaxB->setText(tr("Max"));
    m_pMultigridInitIterationsT->setText(tr("# Of Init Iterations"));
    m_pMultigridInitIterationsE->setSpecialValueText(tr("None"));
    m_pMultigridDefectIterationsT->setText(tr("# Of Defect Correction Iterations"));
    m_pMultigridDefectIterationsE->setSpecialValueText(tr("None"));
    m_pMultigridFineToCoarseT->setText(tr("# Of Fine-To-Coarse Iterations"));
    m_pMultigridCoarseToFineT->setText(tr("# Of Coarse-To-Fine Iterations"));
    m_pMultigridCoarsestIterationsT->setText(tr("# Of Coarsest Iterations"));
    m_pMultigridDampingCB->setText(tr("Enable damping"));
    m_pTurbGradientEstimationT->setText(tr("Gradient Estimation"));
    m_pTurbLHST->setText(tr("LHS"));
    // The two gradient combos share only their first entry. Index 1 means "Same As RHS" here but
    // "Metrics" in the RHS combo, so an index must not be carried from one to the other.
    setItems(m_pTurbLHSCB, {"Thin Layer", "Same As RHS"});
    m_pTurbRHST->setText(tr("RHS"));
    setItems(m_pTurbRHSCB, {"Thin Layer", "Metrics"});
    m_pLowMachPreconditioningCB->setText(tr("Low Mach Preconditioning"));
    m_pAxisymmetricModeCB->setText(tr("Axisymmetric Mode"));
    m_pAxisymmetricAngleT->setText(tr("Axisymmetric Angle [deg]"));
    m_pAxisymmetricAngleE->setPlaceholderText(tr("Default"));
    m_pUniformDT->setText(tr("Uniform.dt"));
    m_pDeltaQFactorT->setText(tr("ΔQ Factor"));
    m_pDeltaQMassT->setText(tr("ΔQ Mass"));
    // The 1 is a hint, not a value: an empty factor still returns an empty text, and code that
    // reads it has to supply the 1 itself. The other four ΔQ fields work alike.
    m_pDeltaQMassE->setPlaceholderText(tr("1"));
    m_pDeltaQMomT->setText(tr("ΔQ Momentum"));
    m_pDeltaQMomE->setPlaceholderText(tr("1"));
    m_pDeltaQEnergyT->setText(tr("ΔQ Energy"));
    m_pDeltaQEnergyE->setPlaceholderText(tr("1"));
    m_pDeltaQTurbT->setText(tr("ΔQ Turbulent"));
    m_pDeltaQTurbE->setPlaceholderText(tr("1"));
    m_pDeltaQPhiT->setText(tr("ΔQ Phi"));
    m_pDeltaQPhiE->setPlaceholderText(tr("1"));
    m_pExcludedTimeStepDirectionT->setText(tr("Excluded Virtual Time Step Calculation Directions"));
    m_pExcludedTimeStepDirectionICB->setText(tr("I"));
    m_pExcludedTimeStepDirectionJCB->setText(tr("J"));
    m_pExcludedTimeStepDirectionKCB->setText(tr("K"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pNumericalScheme), tr("Numerical Scheme"));

    // Page 3.
    m_pAdvanceTurbT->setText(tr("Advanced Options"));
    m_pAdvanceTurbLabel->setText(tr("Off"));
    m_pAdvanceTurbCB->setText(QString());
    m_pTurbModelT->setText(tr("Turbulence Model"));
    setItems(m_pTurbModelCB, {"None", "SST", "SST γ-Reθ", "TNT", "XLES"});
    m_pHybridModelT->setText(tr("Hybrid RANS/LES"));
    // Starting entries only: fillOptionCombos empties this combo, and the turbulence-model page
    // fills it to suit the chosen model.
    setItems(m_pHybridModelCB, {"None", "PANS"});
    // The markup lowers the K, which a plain-text label cannot do. The value caption below repeats
    // the pattern.
    m_pFkMethodT->setText(tr("<html><head/><body><p>f<span style=\" vertical-align:sub;\">K</span> "
                             "Method</p></body></html>"));
    setItems(m_pFkMethodCB, {"Const", "GAH", "FAY"});
    m_pFkValueT->setText(tr("<html><head/><body><p>f<span style=\" vertical-align:sub;\">K</span> "
                            "Value</p></body></html>"));
    m_pFkValueE->setPlaceholderText(tr("0"));
    m_pCompressCorrectionCB->setText(tr("Include Compressibility Correction"));
    m_pMixLayerCorrectionCB->setText(tr("Mix Layer Correction"));
    m_pTurbConvectionJacobianT->setText(tr("Convection Jacobian"));
    m_pSGSLengthT->setText(tr("SGS Length"));
    m_pSGSLengthCB->setToolTip(tr("XLES Filter Type"));
    m_pGISShieldT->setToolTip(tr("Grid Induced Seperation Shield"));
    m_pGISShieldT->setText(tr("GIS Shield"));
    setItems(m_pGISShieldCB, {"None", "Upwind-Central", "RANS-LES", "All"});
    m_pGISWallDistanceCB->setText(tr("GIS Wall Distance"));
    m_pGISWallDistanceE->setToolTip(tr("XLES Filter Wall Distance Cutoff"));
    m_pGISWallDistanceE->setPlaceholderText(tr("Not Set"));
    m_pRealizeRSMT->setText(tr("Realize RSM"));
    m_pTurbOrderT->setText(tr("Turbulence Order"));
    setItems(m_pTurbOrderCB, {"1st", "2nd"});
    m_pTurbLimiterT->setText(tr("Turbulence Limiter"));
    m_pTurbSchemeT->setText(tr("Turbulence Scheme"));
    // Starts with "Mean Flow", which the mean-flow scheme combo on page 2 does not have, so equal
    // indexes in the two form lists name different schemes. fillOptionCombos replaces this list
    // from the solver's codes.
    setItems(m_pTurbSchemeCB, {"Mean Flow", "PGS", "LGS", "DDADI", "DDADII"});
    m_pTurbSubIterT->setText(tr("# Of Sub Iterations"));
    m_pTurbViscousityT->setText(tr("Turbulence Viscosity"));
    // At the minimum the box shows "Default" alone, without the suffix; other values carry the
    // unit, such as "5 %". Turbulence intensity is set up the same way.
    m_pTurbViscousityE->setSpecialValueText(tr("Default"));
    m_pTurbViscousityE->setSuffix(tr(" %"));
    m_pTurbIntensityT->setText(tr("Turbulence Intensity"));
    m_pTurbIntensityE->setSpecialValueText(tr("Default"));
    m_pTurbIntensityE->setSuffix(tr(" %"));
    m_pExactWallDistance->setText(tr("Calculate Exact Wall Distance"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pTurbulenceModel), tr("Turbulence Model"));

    // Page 4.
    m_pCavitationHeadlineT->setText(tr("Cavitation"));
    m_pCavitationProductionT->setText(tr("Cavitation Production"));
    // Production and destruction list the same seven models in the same order, so one index names
    // the same model in both. Neither combo is refilled from the solver tables in the filling
    // methods, so the two lists have to be changed together.
    setItems(m_pCavitationProductionCB, {"None", "Merkle", "Kunz99", "Boger99", "Lindau01", "Lindau01a", "Lindau03"});
    // The leading spaces indent the caption to mark the value as belonging to the model chosen
    // above it.
    m_pCavitationProductionValueT->setText(tr("    Production Value"));
    m_pCavitationProductionValueE->setPlaceholderText(tr("Default"));
    m_pCavitationDestructionT->setText(tr("Cavitation Destruction"));
    setItems(m_pCavitationDestructionCB, {"None", "Merkle", "Kunz99", "Boger99", "Lindau01", "Lindau01a", "Lindau03"});
    m_pCavitationDestructionValueT->setText(tr("    Destruction Value"));
    m_pCavitationDestructionValueE->setPlaceholderText(tr("Default"));
    m_pGravitationT->setText(tr("Gravitation"));
    m_pGravitationSchemeT->setText(tr("Gravitation Scheme"));
    setItems(m_pGravitationSchemeCB,
             {"None", "Naive", "W.B", "W.B Isentropic", "W.B Ideal Gas", "W.B Incompressible"});
    m_pGravitationTimeSplitT->setText(tr("Time Split"));
    setItems(m_pGravitationTimeSplitCB, {"Alternate", "Before", "After"});
    m_pGravitationVectorT->setText(tr("Gravitation Vector"));
    m_pGravitationVectorE->setPlaceholderText(tr("Default"));
    m_pGEOSModelT->setText(tr("GEOS Model"));
    // Captions of the five coefficients in the order Cp, γ, A, B, C. The array holds untranslated
    // source strings, and the loop below passes them through tr(). The markup centres them.
    const char* const coefficient[5] = {
        "<html><head/><body><p align=\"center\">Cp</p></body></html>",
        "<html><head/><body><p align=\"center\"><span style=\" font-family:'sans-serif'; font-weight:400; "
        "color:#000000; background-color:#f9f9f9;\">γ</span></p></body></html>",
        "<html><head/><body><p align=\"center\">A</p></body></html>",
        "<html><head/><body><p align=\"center\"><span style=\" font-family:'sans-serif'; font-weight:400; "
        "color:#000000; background-color:#f9f9f9;\">B</span></p></body></html>",
        "<html><head/><body><p align=\"center\"><span style=\" font-family:'sans-serif'; font-weight:400; "
        "color:#000000; background-color:#f9f9f9;\">C</span></p></body></html>",
    };
    // One row per phase, so that gas, vapor and liquid get the same captions, models and
    // placeholders from one loop. It stores pointers to widgets that already exist and owns none
    // of them.
    const struct {
        QLabel* model;
        QComboBox* box;
        const char* caption;
        // Index i means the same coefficient here, in the entries and in the caption texts. A
        // swapped pair would put a wrong name on a field without any error.
        QLabel* captions[5];
        CLineEdit* entries[5];
    } phases[] = {
        {m_pGasModelT, m_pGasModelCB, "Gas Model", {m_pGasCpT, m_pGasGammaT, m_pGasAT, m_pGasBT, m_pGasCT},
         {m_pGasCpE, m_pGasGammaE, m_pGasAE, m_pGasBE, m_pGasCE}},
        {m_pVaporModelT, m_pVaporModelCB, "Vapor Model",
         {m_pVaporCpT, m_pVaporGammaT, m_pVaporAT, m_pVaporBT, m_pVaporCT},
         {m_pVaporCpE, m_pVaporGammaE, m_pVaporAE, m_pVaporBE, m_pVaporCE}},
        {m_pLiquidModelT, m_pLiquidModelCB, "Liquid Model",
         {m_pLiquidCpT, m_pLiquidGammaT, m_pLiquidAT, m_pLiquidBT, m_pLiquidCT},
         {m_pLiquidCpE, m_pLiquidGammaE, m_pLiquidAE, m_pLiquidBE, m_pLiquidCE}},
    };
    for (const auto& phase : phases) {
        phase.model->setText(tr(phase.caption));
        // The three phases list the same five models in the same order, so an index can be read
        // alike for gas, vapor and liquid.
        setItems(phase.box, {"Ideal Air", "Ideal Vapor", "Tait", "Ideal Gas", "Stiffened Gas"});
        // The bound must match the size of the three arrays. For the vapor row i = 2 puts "A" on
        // m_pVaporAT and "Default" into m_pVaporAE; over the three phases this covers fifteen
        // pairs.
        for (int i = 0; i < 5; ++i) {
            phase.captions[i]->setText(tr(coefficient[i]));
            phase.entries[i]->setPlaceholderText(tr("Default"));
        }
    }
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pMPG), tr("Multiple Phase Gas"));

    // Page 5.
    m_pChemicalKineticsT->setText(tr("Chemical Kinetics"));
    setItems(m_pChemicalKineticsCB, {"Equillibrium", "Non-Equillibrium", "Frozen"});
    m_pThermalRelaxationT->setText(tr("Thermal Relaxation"));
    // Agrees with the chemical kinetics list in its first two entries only: index 2 is "Perfect
    // Gas" here and "Frozen" there. fillOptionCombos replaces both lists by code.
    setItems(m_pThermalRelaxationCB, {"Equillibrium", "Non-Equillibrium", "Perfect Gas"});
    m_pThermodynamicalPropertiesT->setText(tr("Thermodynamical Properties"));
    setItems(m_pThermodynamicalPropertiesCB, {"NASA", "Cantera"});
    m_pTransportModelT->setText(tr("Transport Model"));
    setItems(m_pTransportModelCB, {"Sutherland", "Blottner / Wilke", "Gupta"});
    m_pViscousModelT->setText(tr("Viscous Model"));
    setItems(m_pViscousModelCB, {"NASA"});
    m_pMassDiffusionT->setText(tr("Mass Diffusion"));
    setItems(m_pMassDiffusionCB, {"Lewis Number", "Schmidt Number", "Binary Diffusion"});
    m_pMassDiffusionValueT->setText(tr("Value"));
    m_pMassDiffusionValueE->setPlaceholderText(tr("Default"));
    m_pTurbSchmidtT->setText(tr("Turbulent Schmidt\nNumber"));
    m_pTurbSchmidtE->setPlaceholderText(tr("Default"));
    m_pChemicalEquillibriumT->setText(tr("Chemical Equillibrium\nConstant"));
    setItems(m_pChemicalEquillibriumCB, {"Arrhenius", "Park 90", "Gibbs"});
    m_pNeqModelLimiterT->setText(tr("Neq Model Limiter"));
    // These are the first five limiters of the Numerical Scheme page; the two further Vanalbada
    // variants are absent here.
    setItems(m_pNeqModelLimiterCB, {"None", "1st", "Koren", "Minmod", "Vanalbada"});
    // Caption, combo and sub-iteration fields get their texts as usual, although fillOptionCombos
    // hides all four widgets.
    m_pNeqModelSchemeT->setText(tr("Neq Model Scheme"));
    setItems(m_pNeqModelSchemeCB, {"Mean Flow", "PGS", "LGS", "RK4", "DDADI", "DDADII"});
    m_pNeqSubIterT->setText(tr("# Of Sub\nIterations"));
    m_pVibrationalTemperatureT->setText(tr("Vibrational\nTemperature [K]"));
    m_pVibrationalTemperatureE->setPlaceholderText(tr("Default"));
    m_pMCGPresetT->setText(tr("Reactions"));
    setItems(m_pMCGPresetCB, {"Standard 1", "Standard 2", "Custom"});
    m_pDisableChemicalKineticsCB->setText(tr("Disable Chemical Kinetics"));
    m_pReactionsFileT->setText(tr("Reactions File"));
    // Buttons that open a path or change a list are given an empty text, and several of them
    // explain themselves by tool tip instead.
    m_pReactionsFileB->setText(QString());
    m_pKestalDBPathT->setText(tr("Kestal DB Path"));
    m_pKestalDBPathE->setPlaceholderText(tr("Default"));
    m_pKestalDBPathB->setText(QString());
    m_pTabulateCB->setText(tr("Create Kestal DB"));
    m_pTabulationResolutionT->setText(tr("Tabulation Resolution"));
    m_pTabulationResolutionE->setPlaceholderText(tr("Default"));
    // These are the only Min and Max captions set for the tabulation limits; the temperature
    // limits have a row caption but no pair of their own.
    m_pTabulatePMinT->setText(tr("Min"));
    m_pTabulatePMaxT->setText(tr("Max"));
    m_pTabulatePressureT->setText(tr("Pressure Limits"));
    m_pTabulatePMinE->setPlaceholderText(tr("Default"));
    m_pTabulatePMaxE->setPlaceholderText(tr("Default"));
    m_pTabulateTemperatureT->setText(tr("Temperature Limits"));
    m_pTabulateTMinE->setPlaceholderText(tr("Default"));
    m_pTabulateTMaxE->setPlaceholderText(tr("Default"));
    m_pCanteraDBFileT->setText(tr("Cantera DB File"));
    m_pCanteraDBFileE->setPlaceholderText(tr("Default"));
    m_pCanteraDBFileB->setText(QString());
    // The widget is named after a dominant component, while the user reads "Inert Component" here
    // and in the tool tip. Search for both words when tracing this field.
    m_pDominantComponentT->setText(tr("Inert Component"));
    m_pDominantComponentE->setToolTip(tr("Enter inert components' name"));
    // Column 0 is the component and column 1 its share in percent. Code that reads cells by column
    // number depends on this order.
    setHeaders(m_pComponentsTable, {"Component", "Fraction [%]"});
    m_pSetDefaultFractionB->setText(tr("Set Default"));
    m_pRemoveComponentB->setToolTip(tr("Remove component"));
    m_pRemoveComponentB->setText(QString());
    m_pAddComponentB->setToolTip(tr("Add component"));
    m_pAddComponentB->setText(QString());
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pChemistry), tr("Multiple Component Gas"));

    // Page 6.
    m_pStepsT->setText(tr("Steps"));
    // The tool tips state which fields suit which time marching: steps and time step not for
    // steady state, iterations not for unsteady. This method only tells the user; it does not
    // disable anything.
    m_pStepsE->setToolTip(tr("Define the steps amount (not possible for steady state)"));
    m_pTimeStepT->setText(tr("Time Step [sec]"));
    m_pTimeStepE->setToolTip(tr("Define the time step (not possible for steady state)"));
    m_pIterationsT->setText(tr("Iterations"));
    m_pIterationsE->setToolTip(tr("Define the iterations amount (not possible for unsteady)"));
    m_pSaveEveryT->setText(tr("Save Every\n[Iterations]"));
    m_pOverwriteSaveCB->setText(tr("Overwrite"));
    m_pBackupAmountT->setText(tr("Backup Amount"));
    m_pBackupAmountE->setToolTip(tr("Define the amount of cyclic backups"));
    m_pWallDistanceT->setText(tr("Wall Distance"));
    m_pWallDistanceSaveT->setText(tr("Save Folder"));
    m_pWallDistanceSaveE->setPlaceholderText(tr("None"));
    m_pWallDistanceSaveB->setText(QString());
    m_pWallDistanceLoadT->setText(tr("Load Folder"));
    m_pWallDistanceLoadE->setPlaceholderText(tr("None"));
    m_pWallDistanceLoadB->setText(QString());
    m_pChimeraT->setText(tr("Chimera Data"));
    m_pChimeraSaveT->setText(tr("Save Folder"));
    m_pChimeraSaveE->setPlaceholderText(tr("None"));
    m_pChimeraSaveB->setText(QString());
    m_pChimeraLoadT->setText(tr("Load Folder"));
    m_pChimeraLoadE->setPlaceholderText(tr("None"));
    m_pChimeraLoadB->setText(QString());
    m_pStopCriteriaT->setText(tr("Stop Criteria"));
    m_pNSResDropT->setToolTip(tr("Stop the simulation based on residual drop"));
    m_pNSResDropT->setText(tr("NS Residual\nDrop Of"));
    // Has to be set before the minimum width is taken below, as the size hint of a spin box
    // includes the suffix. Taken earlier, the width would be too small for a value such as "3
    // [Magnitude]".
    m_pNSResDropE->setSuffix(tr(" [Magnitude]"));
    // Its column is narrow: the field keeps room for the value and its unit.
    m_pNSResDropE->setMinimumWidth(m_pNSResDropE->sizeHint().width());
    // A single & would mark a keyboard shortcut in the page title; the doubled one is shown as a
    // plain "Steps & Iterations".
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pStepsIterations), tr("Steps && Iterations"));

    // Page 7.
    m_pCutoffMinT->setText(tr("Min"));
    m_pCutoffMaxT->setText(tr("Max"));
    m_pPressureCutoffT->setText(tr("Pressure [Pa]"));
    m_pPressureCutoffMin->setToolTip(tr("Pressure Minimum Value"));
    m_pPressureCutoffMax->setToolTip(tr("Pressure Maximum Value"));
    m_pTemperatureCutoffT->setText(tr("Temperature [K]"));
    m_pTemperatureCutoffMin->setToolTip(tr("Temperature Minimum Value"));
    m_pTemperatureCutoffMax->setToolTip(tr("Temperature Maximum Value"));
    // Rich text raises the 3 of the cubic metre. The other cutoff captions need no markup and are
    // plain text.
    m_pDensityCutoffT->setText(tr("<html><head/><body><p>Density [Kg / m<span style=\" "
                                  "vertical-align:super;\">3</span>]</p></body></html>"));
    m_pDensityCutoffMin->setToolTip(tr("Density Minimum Value"));
    m_pDensityCutoffMax->setToolTip(tr("Density Maximum Value"));
    m_pGasFractionCutoffT->setText(tr("Gas Fraction [%]"));
    m_pGasFractionCutoffMin->setToolTip(tr("Gas Fraction Minimum Value"));
    m_pGasFractionCutoffMax->setToolTip(tr("Gas Fraction Maximum Value"));
    m_pVaporFractionCutoffT->setText(tr("Vapor Fraction [%]"));
    m_pVaporFractionCutoffMin->setToolTip(tr("Vapor Fraction Minimum Value"));
    m_pVaporFractionCutoffMax->setToolTip(tr("Vapor Fraction Maximum Value"));
    m_pMassFractionCutoffT->setText(tr("Mass Fraction [%]"));
    // Covers both ends of the six cutoff rows, twelve fields in all. An empty end reads as "None",
    // meaning no limit on that side. The rows are the same ones that prepareFixedWidgets shows or
    // hides by code.
    for (CLineEdit* entry : {m_pPressureCutoffMin, m_pPressureCutoffMax, m_pTemperatureCutoffMin,
                             m_pTemperatureCutoffMax, m_pDensityCutoffMin, m_pDensityCutoffMax,
                             m_pGasFractionCutoffMin, m_pGasFractionCutoffMax, m_pVaporFractionCutoffMin,
                             m_pVaporFractionCutoffMax, m_pMassFractionCutoffMin, m_pMassFractionCutoffMax})
        entry->setPlaceholderText(tr("None"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pCutoff), tr("Cutoff"));

    // Page 8.
    m_pMeanFlowCFLT->setText(tr("Mean Flow CFL"));
    m_pInitialMFCFLT->setText(tr("Initial CFL"));
    m_pTurbulenceCFLT->setText(tr("Turbulence CFL"));
    m_pTurbCFLT->setText(tr("Used CFL"));
    // The NEQ combo below has the same three choices, so an index means the same in both. The mean
    // flow has no such combo, as it is what the second choice refers to.
    setItems(m_pTurbCFLCB, {"Infinite", "Mean Flow", "Custom"});
    m_pInitialTurbCFLT->setText(tr("Initial CFL"));
    m_pNEQCFLT->setText(tr("NEQ CFL"));
    m_pUsedNEQCFLT->setText(tr("Used CFL"));
    setItems(m_pUsedNEQCFLCB, {"Infinite", "Mean Flow", "Custom"});
    m_pInitialNEQCFLT->setText(tr("Initial CFL"));
    // The three CFL tables share their columns, Growth, Iterations and CFL, so code that works
    // with one by column number fits the others too.
    for (QTableWidget* cfl : {m_pMFCFLTable, m_pTurbCFLTable, m_pNEQCFLTable})
        setHeaders(cfl, {"Growth", "Iterations", "CFL"});
    for (QPushButton* add : {m_pAddMFCFLB, m_pAddTurbCFLB, m_pAddNEQCFLB})
        add->setText(QString());
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pCFL), tr("CFL"));

    // Page 9.
    setHeaders(m_pOutputFilesTable, {"Output Files"});
    m_pRemoveOutputFileB->setToolTip(tr("Remove output file"));
    m_pRemoveOutputFileB->setText(QString());
    m_pAddOutputFileB->setToolTip(tr("Add output file"));
    m_pAddOutputFileB->setText(QString());
    m_pOutputFileTypeT->setText(tr("Type"));
    setItems(m_pOutputFileTypeCB, {"Plot3D", "Horizontal Table", "Vertical Table"});
    m_pOutputValuesOnT->setText(tr("Values On"));
    setItems(m_pOutputValuesOnCB, {"Nodes", "Cell Centers"});
    m_pOutputWriteEveryT->setText(tr("Write Every"));
    // The last choice calls for a number, and the caption "#Steps" further down belongs to the
    // field for it. The entries of these output combos are not replaced by the filling methods, so
    // their order is fixed here.
    setItems(m_pOutputWriteEveryCB, {"Start", "End", "# Steps"});
    m_pOutputOverwriteT->setText(tr("Save Option"));
    setItems(m_pOutputOverwriteCB, {"Default", "Overwrite", "Solution", "All"});
    m_pOutputWriteEveryAmountT->setText(tr("#Steps"));
    // As with the tool box, the tab is found through its page widget, so the text follows the tab
    // when tabs are moved.
    m_pOutputTabWidget->setTabText(m_pOutputTabWidget->indexOf(m_pOutputDataTab), tr("Data"));
    setHeaders(m_pOutputParametersTable, {"Parameter", "Description"});
    m_pAddOutputParameterB->setToolTip(tr("Add parameter"));
    m_pAddOutputParameterB->setText(QString());
    m_pOutputTabWidget->setTabText(m_pOutputTabWidget->indexOf(m_pOutputParametersTab), tr("Parameters"));
    setHeaders(m_pOutputScopeTable, {"Scope", "Data"});
    // The hint holds only for a table that accepts drops, the behaviour dropTable gives a table.
    m_pOutputScopeTable->setToolTip(tr("Drop items to add..."));
    m_pMoveOutputScopeDownB->setToolTip(tr("Move down"));
    m_pMoveOutputScopeDownB->setText(QString());
    m_pMoveOutputScopeUpB->setToolTip(tr("Move up"));
    m_pMoveOutputScopeUpB->setText(QString());
    m_pAddOutputGlobalScopeB->setToolTip(tr("Add global scope"));
    m_pAddOutputGlobalScopeB->setText(QString());
    m_pOutputTabWidget->setTabText(m_pOutputTabWidget->indexOf(m_pOutputScopeTab), tr("Scope"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pOutput), tr("Output"));

    // Page 10.
    setHeaders(m_pLogFileTable, {"Log Files"});
    m_pRemoveLogFileB->setToolTip(tr("Remove log file"));
    m_pRemoveLogFileB->setText(QString());
    m_pAddLogFileB->setToolTip(tr("Add log file"));
    m_pAddLogFileB->setText(QString());
    m_pLogWriteEveryT->setText(tr("Write Every"));
    // Step, iteration and cycle are separate boxes, each with its own text, whereas the Output
    // page offers its writing times in one combo.
    m_pLogWriteEveryStepCB->setText(tr("Time Step"));
    m_pLogWriteEveryIterationCB->setText(tr("Iteration"));
    m_pLogWriteEveryCycleCB->setText(tr("Cycle"));
    m_pLogTabWidget->setTabText(m_pLogTabWidget->indexOf(m_pLogDataTab), tr("Data"));
    // The scope is the second column here but the first one in the output scope table, so column
    // numbers cannot be shared between the two.
    setHeaders(m_pLogParameterTable, {"Parameter", "Scope"});
    m_pLogParameterTable->setToolTip(tr("Drop items to add..."));
    m_pMoveLogParameterDownB->setToolTip(tr("Move down"));
    m_pMoveLogParameterDownB->setText(QString());
    m_pMoveLogParameterUpB->setToolTip(tr("Move up"));
    m_pMoveLogParameterUpB->setText(QString());
    m_pAddGlobalLogScopeB->setToolTip(tr("Add global scope"));
    m_pAddGlobalLogScopeB->setText(QString());
    m_pLogTabWidget->setTabText(m_pLogTabWidget->indexOf(m_pLogParametersTab), tr("Parameters"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pLog), tr("Log"));

    // Page 11.
    m_pRefPointT->setText(tr("Reference Point"));
    // The units stand in the tool tips of this page and not in the captions. Three units in the
    // brackets mean that one field takes three components, as for points, moments length and
    // dynamic pressure velocity; the others take one number.
    m_pRefPointE->setToolTip(tr("Reference Point [m, m, m]"));
    m_pRefPointB->setToolTip(tr("Pick Reference Point"));
    m_pRefPointB->setText(QString());
    m_pGravitationReferencePointT->setText(tr("Gravitation Reference\nPoint"));
    m_pGravitationReferencePointE->setToolTip(tr("Gravitation Reference Point [m, m, m]"));
    m_pGravitationReferencePointB->setToolTip(tr("Pick Gravitation Reference Point"));
    m_pGravitationReferencePointB->setText(QString());
    m_pMomentsLengthT->setText(tr("Moments Length"));
    m_pMomentsLengthE->setToolTip(tr("Moments Length [m, m, m]"));
    m_pReynoldsLenghtT->setText(tr("Reynolds Length"));
    m_pReynoldsLengthE->setToolTip(tr("Reynolds Length [m]"));
    m_pDynamicPressureVelocityT->setText(tr("Dynamic Pressure\nVelocity"));
    m_pDynamicPressureVelocityE->setToolTip(tr("Dynamic Pressure Velocity [m/sec, m/sec, m/sec]"));
    // Empties the content itself, so that the "Default" placeholder set in the loop below can
    // show.
    m_pDynamicPressureVelocityE->setText(QString());
    m_pTurbVelocityT->setText(tr("Turbulence Velocity"));
    m_pTurbVelocityE->setToolTip(tr("Turbulence Velocity [m / sec]"));
    m_pForceSummationPressureT->setText(tr("Force Summation\nPressure"));
    m_pForceSummationPressureE->setToolTip(tr("Force Summation Pressure [Pa]"));
    m_pReferenceAreaT->setText(tr("Reference Area"));
    m_pReferenceAreaE->setToolTip(tr("Reference Area [m²]"));
    // The casts bring the eight entries to their common base, since a braced list in a range-for
    // needs one element type. Only the QLineEdit part is needed to set a placeholder.
    for (QLineEdit* entry : {static_cast<QLineEdit*>(m_pRefPointE), static_cast<QLineEdit*>(m_pGravitationReferencePointE),
                             static_cast<QLineEdit*>(m_pMomentsLengthE), static_cast<QLineEdit*>(m_pReynoldsLengthE),
                             static_cast<QLineEdit*>(m_pDynamicPressureVelocityE), static_cast<QLineEdit*>(m_pTurbVelocityE),
                             static_cast<QLineEdit*>(m_pForceSummationPressureE), static_cast<QLineEdit*>(m_pReferenceAreaE)})
        entry->setPlaceholderText(tr("Default"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pReferenceValues), tr("Reference Values"));

    // Page 12.
    m_pAdvanceChimeraT->setText(tr("Advanced Options"));
    m_pAdvanceChimeraLabel->setText(tr("Off"));
    m_pAdvanceChimeraCB->setText(QString());
    m_pOrphanPointsT->setText(tr("Interpolation Handling"));
    m_pAllowInnerInterpolationCB->setText(tr("Allow Inner Interpolation"));
    m_pAllowFSInterpolationCB->setText(tr("Allow Free Stream Interpolation"));
    m_pAllowUnhandledInterpCB->setText(tr("Allow Unhandled Interpolation"));
    m_pDisableInterpCB->setText(tr("Disable Interpolation"));
    m_pValueInterpolationT->setText(tr("Value Interpolation"));
    // Interpolation and trilinear option get just their captions here; prepareFixedWidgets fills
    // the combos, and there the row is the stored setting.
    m_pInterpolationT->setText(tr("Interpolation"));
    m_pTrilinearT->setText(tr("Trilinear Option"));
    m_pMinInterPointsT->setText(tr("Minimum # Of\nInterpolation Points"));
    m_pMinInterpPointsE->setSpecialValueText(tr("Default"));
    m_pLayersT->setText(tr("# Of Layers"));
    m_pLayersE->setSpecialValueText(tr("Default"));
    m_pAllowSingleLayerCB->setText(tr("Allow Single Layer"));
    m_pHoleCuttingT->setText(tr("Hole Cutting"));
    label->setText(tr("Surface Cut"));
    // Stays as written here, as the filling methods do not touch it. The search and enclave lists
    // below are starting entries that prepareFixedWidgets replaces from the solver tables.
    setItems(m_pSurfaceCutCB, {"None", "Far", "Near", "Tight"});
    m_pAutoOverlapCB->setText(tr("Automatic Overlap Minimization"));
    m_pCuttingAlgorithmT->setText(tr("Optimization Search"));
    setItems(m_pCuttingAlgorithmCB, {"Global", "Front", "Front.Tree"});
    m_pLeafSizeT->setText(tr("Leaf Size"));
    m_pAutoEnclaveT->setText(tr("Automatic Enclave"));
    setItems(m_pAutoEnclaveCB, {"None", "Match", "Differ", "All"});
    m_pMinimizationPriorityT->setText(tr("Minimization Priority"));
    m_pSuitabilityFunctionT->setText(tr("Hole Cutting Suitability Function"));
    // The two columns are those prepareFixedWidgets writes to: names in column 0, weights in
    // column 1. It sets the number of rows but not of columns, so they must be there before it
    // runs.
    setHeaders(m_pSuitabilityFunctionTable, {"Parameter", "Weight"});
    m_pAutoLogiCB->setText(tr("Automatic Logical Wall-Distance Interpolation"));
    m_pAutoForceCB->setText(tr("Automatic Force Overlap"));
    m_pSurfaceAngleTolT->setText(tr("Surface Angle \nTolerance [deg]"));
    m_pSurfaceAngleTolE->setPlaceholderText(tr("Default"));
    m_pSurfaceDistanceTolT->setText(tr("Surface Distance\nTolerance[deg]"));
    m_pSurfaceDistanceTolE->setPlaceholderText(tr("Default"));
    m_pSurfacePriorityT->setText(tr("Surface Priority"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pChimera), tr("Chimera"));

    // Set apart from the pages because the button lies outside the tool box, in the row below it.
    m_pCloseB->setText(tr("Close"));
}
