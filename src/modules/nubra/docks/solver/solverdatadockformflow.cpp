// Ui_CSolverDataDock: the Execution, Flow Condition and Numerical Scheme pages.
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "modules/nubra/docks/solver/internal/solverdockformbuilders.h"

void Ui_CSolverDataDock::setupExecution(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pExecution = page("m_pExecution");
    gridLayout_30 = grid(p, "gridLayout_30");
    m_pSimulationDefaultT = newLabel(p, "m_pSimulationDefaultT", true);
    gridLayout_30->addWidget(m_pSimulationDefaultT, 0, 0, 1, 2);
    m_pToleranceT = newLabel(p, "m_pToleranceT");
    gridLayout_30->addWidget(m_pToleranceT, 1, 0, 1, 1);
    m_pToleranceE = real(p, "m_pToleranceE", focus);
    gridLayout_30->addWidget(m_pToleranceE, 1, 1, 1, 1);
    m_pChimeraToleranceT = newLabel(p, "m_pChimeraToleranceT");
    gridLayout_30->addWidget(m_pChimeraToleranceT, 2, 0, 1, 1);
    m_pChimeraToleranceE = real(p, "m_pChimeraToleranceE", focus);
    gridLayout_30->addWidget(m_pChimeraToleranceE, 2, 1, 1, 1);
    m_pBCDetectT = newLabel(p, "m_pBCDetectT");
    gridLayout_30->addWidget(m_pBCDetectT, 3, 0, 1, 1);
    m_pBCDetectCB = combo(p, "m_pBCDetectCB", focus, 0);
    gridLayout_30->addWidget(m_pBCDetectCB, 3, 1, 1, 1);
    m_pWallFunctionT = newLabel(p, "m_pWallFunctionT");
    gridLayout_30->addWidget(m_pWallFunctionT, 4, 0, 1, 1);
    m_pWallFunctionCB = combo(p, "m_pWallFunctionCB", focus, 2);
    gridLayout_30->addWidget(m_pWallFunctionCB, 4, 1, 1, 1);
    label_2 = newLabel(p, "label_2");
    gridLayout_30->addWidget(label_2, 5, 0, 1, 1);
    m_pLoadThreadsE = spin(p, "m_pLoadThreadsE", focus, 0, 10000);
    gridLayout_30->addWidget(m_pLoadThreadsE, 5, 1, 1, 1);
    addVerticalSpacer(gridLayout_30, 6, 0);
    m_pToolBox->addItem(p, icon(":/Icons/preferences.png"), QString());
}

void Ui_CSolverDataDock::setupFlowCondition(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pFlowCondition = page("m_pFlowCondition");
    gridLayout_27 = grid(p, "gridLayout_27");
    gridLayout_23 = grid("gridLayout_23");
    QGridLayout* g = gridLayout_23;
    m_pFlowEntryT = newLabel(p, "m_pFlowEntryT", true);
    g->addWidget(m_pFlowEntryT, 0, 0, 1, 2);
    m_pFlowEntryCB = combo(p, "m_pFlowEntryCB", focus, 4);
    m_pFlowEntryCB->setMinimumSize(QSize(105, 0));
    g->addWidget(m_pFlowEntryCB, 0, 2, 1, 1);
    struct Row { QLabel*& caption; const char* captionName; CLineEdit*& entry; const char* entryName; bool clear; };
    const Row entries[] = {
        {m_pFlowEntry1T, "m_pFlowEntry1T", m_pFlowEntry1E, "m_pFlowEntry1E", false},
        {m_pFlowEntry2T, "m_pFlowEntry2T", m_pFlowEntry2E, "m_pFlowEntry2E", false},
        {m_pFlowEntry3T, "m_pFlowEntry3T", m_pFlowEntry3E, "m_pFlowEntry3E", false},
        {m_pGammaT, "m_pGammaT", m_pGammaE, "m_pGammaE", true},
        {m_pRT, "m_pRT", m_pRE, "m_pRE", true},
    };
    int row = 1;
    for (const Row& r : entries) {
        r.caption = newLabel(p, r.captionName);
        g->addWidget(r.caption, row, 1, 1, 1);
        r.entry = real(p, r.entryName, focus, r.clear);
        g->addWidget(r.entry, row, 2, 1, 1);
        ++row;
    }
    line = separator(p, "line");
    g->addWidget(line, 6, 0, 1, 3);
    m_pPressureCB = radio(p, "m_pPressureCB", focus, true);
    g->addWidget(m_pPressureCB, 7, 0, 1, 1);
    m_pPressureT = newLabel(p, "m_pPressureT");
    g->addWidget(m_pPressureT, 7, 1, 1, 1);
    m_pPressureE = real(p, "m_pPressureE", focus, false);
    g->addWidget(m_pPressureE, 7, 2, 1, 1);
    m_pTemperatureT = newLabel(p, "m_pTemperatureT");
    g->addWidget(m_pTemperatureT, 8, 1, 1, 1);
    m_pTemperatureE = real(p, "m_pTemperatureE", focus, false);
    g->addWidget(m_pTemperatureE, 8, 2, 1, 1);
    m_pISACB = radio(p, "m_pISACB", focus, false);
    g->addWidget(m_pISACB, 9, 0, 1, 1);
    m_pHeightT = newLabel(p, "m_pHeightT");
    g->addWidget(m_pHeightT, 9, 1, 1, 1);
    m_pHeightE = real(p, "m_pHeightE", focus, false);
    g->addWidget(m_pHeightE, 9, 2, 1, 1);
    m_pAtmosphereT = newLabel(p, "m_pAtmosphereT");
    g->addWidget(m_pAtmosphereT, 10, 1, 1, 1);
    m_pAtmosphereE = spin(p, "m_pAtmosphereE", focus, -100, 100);
    m_pAtmosphereE->setValue(15);
    g->addWidget(m_pAtmosphereE, 10, 2, 1, 1);
    gridLayout_27->addLayout(g, 0, 0, 1, 3);

    m_pTalmoLine = separator(p, "m_pTalmoLine");
    gridLayout_27->addWidget(m_pTalmoLine, 1, 0, 1, 3);
    m_pSolveGasCB = check(p, "m_pSolveGasCB", focus);
    gridLayout_27->addWidget(m_pSolveGasCB, 2, 0, 1, 2);
    m_pGasFractionT = newLabel(p, "m_pGasFractionT");
    gridLayout_27->addWidget(m_pGasFractionT, 3, 0, 1, 1);
    m_pGasFractionE = doubleSpin(p, "m_pGasFractionE", focus, false);
    m_pGasFractionE->setDecimals(5);
    m_pGasFractionE->setMaximum(100.0);
    gridLayout_27->addWidget(m_pGasFractionE, 3, 2, 1, 1);
    m_pSolveVaporCB = check(p, "m_pSolveVaporCB", focus);
    gridLayout_27->addWidget(m_pSolveVaporCB, 4, 0, 1, 2);
    m_pVaporFractionT = newLabel(p, "m_pVaporFractionT");
    gridLayout_27->addWidget(m_pVaporFractionT, 5, 0, 1, 1);
    m_pVaporFractionE = doubleSpin(p, "m_pVaporFractionE", focus, false);
    m_pVaporFractionE->setDecimals(5);
    m_pVaporFractionE->setMaximum(100.0);
    gridLayout_27->addWidget(m_pVaporFractionE, 5, 2, 1, 1);
    m_pFractionWarningT = newLabel(p, "m_pFractionWarningT");
    gridLayout_27->addWidget(m_pFractionWarningT, 6, 0, 1, 3);
    addVerticalSpacer(gridLayout_27, 7, 0);
    m_pToolBox->addItem(p, icon(":/Icons/flow.png"), QString());
}

void Ui_CSolverDataDock::setupNumericalScheme(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pNumericalScheme = page("m_pNumericalScheme");
    gridLayout_6 = grid(p, "gridLayout_6");
    gridLayout_22 = grid("gridLayout_22");
    advancedHeader(p, gridLayout_22, m_pAdvanceNumericalT, "m_pAdvanceNumericalT", m_pAdvanceNumericalLabel,
                   "m_pAdvanceNumericalLabel", m_pAdvanceNumericalCB, "m_pAdvanceNumericalCB", focus);
    gridLayout_6->addLayout(gridLayout_22, 0, 0, 1, 1);

    QGridLayout* g = gridLayout_5 = grid("gridLayout_5");
    int row = 0;
    // A caption in column 0 and its control over columns 1 to 3.
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 3);
        ++row;
    };
    const auto wide = [&](QWidget* widget) { g->addWidget(widget, row++, 0, 1, 4); };

    m_pPhysicalModelT = newLabel(p, "m_pPhysicalModelT");
    put(m_pPhysicalModelT, m_pPhysicalModelCB = combo(p, "m_pPhysicalModelCB", focus, 6));
    wide(m_pTalmoCB = check(p, "m_pTalmoCB", focus));
    m_pEquationSetT = newLabel(p, "m_pEquationSetT");
    put(m_pEquationSetT, m_pEquationSetCB = combo(p, "m_pEquationSetCB", focus, 3));
    m_pTimeMarchingT = newLabel(p, "m_pTimeMarchingT");
    put(m_pTimeMarchingT, m_pTimeMarchingCB = combo(p, "m_pTimeMarchingCB", focus, 3, true));
    m_pTemporalOrderT = newLabel(p, "m_pTemporalOrderT");
    put(m_pTemporalOrderT, m_pTemporalOrderCB = combo(p, "m_pTemporalOrderCB", focus, 0));
    m_pMethodT = newLabel(p, "m_pMethodT");
    put(m_pMethodT, m_pMethodCB = combo(p, "m_pMethodCB", focus, 3, true));
    m_pSpatialOrderT = newLabel(p, "m_pSpatialOrderT");
    put(m_pSpatialOrderT, m_pSpatialOrderCB = combo(p, "m_pSpatialOrderCB", focus, 3, true));
    m_pSpatialOrderSubTypeT = newLabel(p, "m_pSpatialOrderSubTypeT");
    put(m_pSpatialOrderSubTypeT, m_pSpatialOrderSubTypeCB = combo(p, "m_pSpatialOrderSubTypeCB", focus, 0));
    m_pSpatialOrderEpsilonT = newLabel(p, "m_pSpatialOrderEpsilonT");
    put(m_pSpatialOrderEpsilonT, m_pSpatialOrderEpsilonE = real(p, "m_pSpatialOrderEpsilonE", focus));
    m_pNumericalSchemeT = newLabel(p, "m_pNumericalSchemeT");
    put(m_pNumericalSchemeT, m_pNumericalSchemeCB = combo(p, "m_pNumericalSchemeCB", focus, 5, true));
    m_pSubIterT = newLabel(p, "m_pSubIterT");
    put(m_pSubIterT, m_pSubIterE = spin(p, "m_pSubIterE", focus, 1, 0, true));
    m_pLimiterT = newLabel(p, "m_pLimiterT");
    put(m_pLimiterT, m_pLimiterCB = combo(p, "m_pLimiterCB", focus, 7, true));
    m_pLimiterParemterT = newLabel(p, "m_pLimiterParemterT");
    m_pLimiterParameterE = real(p, "m_pLimiterParameterE", focus);
    ignoredFixed(m_pLimiterParameterE);
    put(m_pLimiterParemterT, m_pLimiterParameterE);
    m_pConvectionFluxT = newLabel(p, "m_pConvectionFluxT");
    put(m_pConvectionFluxT, m_pConvectionFluxCB = combo(p, "m_pConvectionFluxCB", focus, 4, true));
    m_pFluxDeltaT = newLabel(p, "m_pFluxDeltaT");
    put(m_pFluxDeltaT, m_pFluxDeltaE = real(p, "m_pFluxDeltaE", focus));
    m_pConvectionJacobianT = newLabel(p, "m_pConvectionJacobianT");
    put(m_pConvectionJacobianT, m_pConvectionJacobianCB = combo(p, "m_pConvectionJacobianCB", focus, 5, true));
    m_pJacobianDeltaT = newLabel(p, "m_pJacobianDeltaT");
    put(m_pJacobianDeltaT, m_pJacobianDeltaE = text(p, "m_pJacobianDeltaE", focus, true));

    wide(m_pSORT = newLabel(p, "m_pSORT", true));
    m_pSORMFT = newLabel(p, "m_pSORMFT");
    put(m_pSORMFT, m_pSORMFE = real(p, "m_pSORMFE", focus));
    m_pSORTurbT = newLabel(p, "m_pSORTurbT");
    put(m_pSORTurbT, m_pSORTurbE = real(p, "m_pSORTurbE", focus));
    m_pSORNEQT = newLabel(p, "m_pSORNEQT");
    put(m_pSORNEQT, m_pSORNEQE = real(p, "m_pSORNEQE", focus));

    wide(label_3 = newLabel(p, "label_3", true));
    m_pHybridBlendFunctionT = newLabel(p, "m_pHybridBlendFunctionT");
    put(m_pHybridBlendFunctionT, m_pHybridBlendFunctionCB = combo(p, "m_pHybridBlendFunctionCB", focus, 0));
    m_pHybridCentralOrderT = newLabel(p, "m_pHybridCentralOrderT");
    put(m_pHybridCentralOrderT, m_pHybridCentralOrderCB = combo(p, "m_pHybridCentralOrderCB", focus, 2));
    m_pHybridSigma0T = newLabel(p, "m_pHybridSigma0T");
    put(m_pHybridSigma0T, m_pHybridSigma0E = real(p, "m_pHybridSigma0E", focus));

    wide(label_4 = newLabel(p, "label_4", true));
    m_pMultigridLevelT = newLabel(p, "m_pMultigridLevelT");
    g->addWidget(m_pMultigridLevelT, row, 0, 1, 1);
    m_pMultigridLevelE = spin(p, "m_pMultigridLevelE", focus, 1, 10);
    m_pMultigridLevelE->setValue(1);
    g->addWidget(m_pMultigridLevelE, row, 1, 1, 2);
    m_pMultigridLevelMaxB = button(p, "m_pMultigridLevelMaxB");
    m_pMultigridLevelMaxB->setMinimumSize(QSize(30, 0));
    m_pMultigridLevelMaxB->setMaximumSize(QSize(30, 16777215));
    g->addWidget(m_pMultigridLevelMaxB, row++, 3, 1, 1);
    m_pMultigridInitIterationsT = newLabel(p, "m_pMultigridInitIterationsT");
    put(m_pMultigridInitIterationsT, m_pMultigridInitIterationsE = spin(p, "m_pMultigridInitIterationsE", focus, 0, 100000));
    m_pMultigridDefectIterationsT = newLabel(p, "m_pMultigridDefectIterationsT");
    put(m_pMultigridDefectIterationsT,
        m_pMultigridDefectIterationsE = spin(p, "m_pMultigridDefectIterationsE", focus, 0, 100000));
    m_pMultigridFineToCoarseT = newLabel(p, "m_pMultigridFineToCoarseT");
    put(m_pMultigridFineToCoarseT, m_pMultigridFineToCoarseE = spin(p, "m_pMultigridFineToCoarseE", focus, 0, 10000));
    m_pMultigridCoarseToFineT = newLabel(p, "m_pMultigridCoarseToFineT");
    put(m_pMultigridCoarseToFineT, m_pMultigridCoarseToFineE = spin(p, "m_pMultigridCoarseToFineE", focus, 0, 10000));
    m_pMultigridCoarsestIterationsT = newLabel(p, "m_pMultigridCoarsestIterationsT");
    put(m_pMultigridCoarsestIterationsT,
        m_pMultigridCoarsestIterationsE = spin(p, "m_pMultigridCoarsestIterationsE", focus, 0, 10000));
    wide(m_pMultigridDampingCB = check(p, "m_pMultigridDampingCB", focus));

    wide(m_pTurbGradientEstimationT = newLabel(p, "m_pTurbGradientEstimationT", true));
    m_pTurbLHST = newLabel(p, "m_pTurbLHST");
    put(m_pTurbLHST, m_pTurbLHSCB = combo(p, "m_pTurbLHSCB", focus, 2, true));
    m_pTurbRHST = newLabel(p, "m_pTurbRHST");
    put(m_pTurbRHST, m_pTurbRHSCB = combo(p, "m_pTurbRHSCB", focus, 2, true));
    wide(m_pLowMachPreconditioningCB = check(p, "m_pLowMachPreconditioningCB", focus));
    wide(m_pAxisymmetricModeCB = check(p, "m_pAxisymmetricModeCB", focus, true));
    m_pAxisymmetricAngleT = newLabel(p, "m_pAxisymmetricAngleT");
    put(m_pAxisymmetricAngleT, m_pAxisymmetricAngleE = real(p, "m_pAxisymmetricAngleE", focus));
    wide(m_pUniformDT = check(p, "m_pUniformDT", focus));

    wide(m_pDeltaQFactorT = newLabel(p, "m_pDeltaQFactorT", true));
    m_pDeltaQMassT = newLabel(p, "m_pDeltaQMassT");
    put(m_pDeltaQMassT, m_pDeltaQMassE = real(p, "m_pDeltaQMassE", focus));
    m_pDeltaQMomT = newLabel(p, "m_pDeltaQMomT");
    put(m_pDeltaQMomT, m_pDeltaQMomE = real(p, "m_pDeltaQMomE", focus));
    m_pDeltaQEnergyT = newLabel(p, "m_pDeltaQEnergyT");
    put(m_pDeltaQEnergyT, m_pDeltaQEnergyE = real(p, "m_pDeltaQEnergyE", focus));
    m_pDeltaQTurbT = newLabel(p, "m_pDeltaQTurbT");
    put(m_pDeltaQTurbT, m_pDeltaQTurbE = real(p, "m_pDeltaQTurbE", focus));
    m_pDeltaQPhiT = newLabel(p, "m_pDeltaQPhiT");
    put(m_pDeltaQPhiT, m_pDeltaQPhiE = real(p, "m_pDeltaQPhiE", focus));

    wide(m_pExcludedTimeStepDirectionT = newLabel(p, "m_pExcludedTimeStepDirectionT", true));
    widget = new QWidget(p);
    widget->setObjectName(QString::fromUtf8("widget"));
    gridLayout_3 = grid(widget, "gridLayout_3");
    gridLayout_3->setContentsMargins(-1, 2, -1, 2);
    m_pExcludedTimeStepDirectionICB = check(widget, "m_pExcludedTimeStepDirectionICB", focus);
    gridLayout_3->addWidget(m_pExcludedTimeStepDirectionICB, 0, 0, 1, 1);
    m_pExcludedTimeStepDirectionJCB = check(widget, "m_pExcludedTimeStepDirectionJCB", focus);
    gridLayout_3->addWidget(m_pExcludedTimeStepDirectionJCB, 0, 1, 1, 1);
    m_pExcludedTimeStepDirectionKCB = check(widget, "m_pExcludedTimeStepDirectionKCB", focus);
    gridLayout_3->addWidget(m_pExcludedTimeStepDirectionKCB, 0, 2, 1, 1);
    wide(widget);

    gridLayout_6->addLayout(gridLayout_5, 1, 0, 1, 1);
    addVerticalSpacer(gridLayout_6, 2, 0);
    m_pToolBox->addItem(p, icon(":/Icons/sum.ico"), QString());
}
