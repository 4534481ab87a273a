// Ui_CSolverDataDock: the Turbulence Model, Multiple Phase Gas and Multiple
// Component Gas pages.
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "modules/nubra/docks/solver/internal/solverdockformbuilders.h"

// Fills three solver dock pages, each by the same path: create the page widget, lay a QGridLayout
// on it, add captions and controls from top to bottom, then append the page to m_pToolBox. Widgets
// come from the solverdockform helpers, which take the page as parent and the member's own name as
// a string; input controls also receive the shared focus chain. Small lambdas capture a local row
// counter by reference, so the order of statements is the order on screen. m_pToolBox must exist
// before any of these methods runs, and the order in which they are called sets the order of the
// pages. Pages are added with an empty title and no caption text is set here.
void Ui_CSolverDataDock::setupTurbulenceModel(FocusChainRef focus)
{
    using namespace solverdockform;
    // The chained assignment sets the class member and a short local alias to the same page; the
    // grid below does likewise.
    QWidget* p = m_pTurbulenceModel = page("m_pTurbulenceModel");
    QGridLayout* g = gridLayout_7 = grid(p, "gridLayout_7");
    // This grid gets no parent widget here. It joins the page when g takes it over with addLayout,
    // after the header has been filled.
    gridLayout_28 = grid("gridLayout_28");
    advancedHeader(p, gridLayout_28, m_pAdvanceTurbT, "m_pAdvanceTurbT", m_pAdvanceTurbLabel, "m_pAdvanceTurbLabel",
                   m_pAdvanceTurbCB, "m_pAdvanceTurbCB", focus);
    g->addLayout(gridLayout_28, 0, 0, 1, 3);
    // Row 0 belongs to the header, so the fields start at 1.
    int row = 1;
    // The caption is a QWidget rather than a QLabel so that a check box can stand in its place, as
    // the wall distance row needs. The control covers columns 1 and 2, which together with the
    // caption matches the three columns of the header.
    const auto put = [&](QWidget* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 2);
        ++row;
    };

    m_pTurbModelT = newLabel(p, "m_pTurbModelT");
    // Keep the caption in a statement of its own. C++ doesn't fix the order in which arguments are
    // evaluated, so creating both widgets inside the call would leave their creation order to the
    // compiler. The assignment in the second argument is complete before put runs.
    put(m_pTurbModelT, m_pTurbModelCB = combo(p, "m_pTurbModelCB", focus, 5, true));
    m_pHybridModelT = newLabel(p, "m_pHybridModelT");
    put(m_pHybridModelT, m_pHybridModelCB = combo(p, "m_pHybridModelCB", focus, 2));
    m_pFkMethodT = newLabel(p, "m_pFkMethodT");
    put(m_pFkMethodT, m_pFkMethodCB = combo(p, "m_pFkMethodCB", focus, 3));
    m_pFkValueT = newLabel(p, "m_pFkValueT");
    put(m_pFkValueT, m_pFkValueE = real(p, "m_pFkValueE", focus));
    m_pCompressCorrectionCB = check(p, "m_pCompressCorrectionCB", focus);
    // Rows without a separate caption bypass put and must advance the counter themselves. The four
    // rows above took 1 to 4, so this check box lands in 5 and row becomes 6.
    g->addWidget(m_pCompressCorrectionCB, row++, 0, 1, 2);
    m_pMixLayerCorrectionCB = check(p, "m_pMixLayerCorrectionCB", focus);
    g->addWidget(m_pMixLayerCorrectionCB, row++, 0, 1, 3);
    m_pTurbConvectionJacobianT = newLabel(p, "m_pTurbConvectionJacobianT");
    // The number after focus is the item count, as the items field of ComboRow on the component
    // gas page shows. Zero asks for a box without items.
    put(m_pTurbConvectionJacobianT, m_pTurbConvectionJacobianCB = combo(p, "m_pTurbConvectionJacobianCB", focus, 0));
    m_pSGSLengthT = newLabel(p, "m_pSGSLengthT");
    put(m_pSGSLengthT, m_pSGSLengthCB = combo(p, "m_pSGSLengthCB", focus, 0));
    m_pGISShieldT = newLabel(p, "m_pGISShieldT");
    put(m_pGISShieldT, m_pGISShieldCB = combo(p, "m_pGISShieldCB", focus, 4));
    m_pGISWallDistanceCB = check(p, "m_pGISWallDistanceCB", focus);
    // The check box takes the caption's place, so the switch and its value share one row.
    put(m_pGISWallDistanceCB, m_pGISWallDistanceE = real(p, "m_pGISWallDistanceE", focus));
    m_pRealizeRSMT = newLabel(p, "m_pRealizeRSMT");
    put(m_pRealizeRSMT, m_pRealizeRSMCB = combo(p, "m_pRealizeRSMCB", focus, 0));
    m_pTurbOrderT = newLabel(p, "m_pTurbOrderT");
    put(m_pTurbOrderT, m_pTurbOrderCB = combo(p, "m_pTurbOrderCB", focus, 2));
    m_pTurbLimiterT = newLabel(p, "m_pTurbLimiterT");
    put(m_pTurbLimiterT, m_pTurbLimiterCB = combo(p, "m_pTurbLimiterCB", focus, 0));
    m_pTurbSchemeT = newLabel(p, "m_pTurbSchemeT");
    put(m_pTurbSchemeT, m_pTurbSchemeCB = combo(p, "m_pTurbSchemeCB", focus, 5, true));
    m_pTurbSubIterT = newLabel(p, "m_pTurbSubIterT");
    put(m_pTurbSubIterT, m_pTurbSubIterE = spin(p, "m_pTurbSubIterE", focus, 0, 99999, true));
    // The two percentages read "Default" at their minimum, -0.01: not set.
    const auto percent = [&](QLabel*& caption, const char* captionName, QDoubleSpinBox*& entry, const char* entryName) {
        // Caption and entry are references to the pointer members, so assigning here sets the
        // members themselves.
        caption = newLabel(p, captionName);
        entry = doubleSpin(p, entryName, focus, true);
        // QDoubleSpinBox rounds its limits to the number of decimals shown. This value needs at
        // least two; with one decimal it would round to 0 and "not set" could no longer be told
        // from a real zero.
        entry->setMinimum(-0.01);
        entry->setMaximum(100.0);
        // The value has to follow setMinimum: a spin box clamps to its current range, so -0.01 set
        // while the minimum was still 0 would end up as 0.
        entry->setValue(-0.01);
        put(caption, entry);
    };
    percent(m_pTurbViscousityT, "m_pTurbViscousityT", m_pTurbViscousityE, "m_pTurbViscousityE");
    percent(m_pTurbIntensityT, "m_pTurbIntensityT", m_pTurbIntensityE, "m_pTurbIntensityE");
    m_pExactWallDistance = check(p, "m_pExactWallDistance", focus);
    g->addWidget(m_pExactWallDistance, row++, 0, 1, 2);
    // The spacer goes into the first free row, 19 at this point, and so stays below the fields. A
    // new field belongs above this call.
    addVerticalSpacer(g, row, 0);
    m_pToolBox->addItem(p, icon(":/Icons/turbulence.png"), QString());
}

// Uses two nested grids: gridLayout_26 sits on the page and carries the margins and the spacer,
// while gridLayout_25 holds the fields. Cavitation takes rows 0 to 4 of the inner grid,
// gravitation 5 to 8 and the model headline 9. Three phases of six rows follow, from 10, 16 and
// 22, ending at row 27.
void Ui_CSolverDataDock::setupMultiplePhaseGas(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pMPG = page("m_pMPG");
    gridLayout_26 = grid(p, "gridLayout_26");
    // A margin of -1 keeps the style's default, so just the left and right sides are fixed at 4
    // pixels.
    gridLayout_26->setContentsMargins(4, -1, 4, -1);
    QGridLayout* g = gridLayout_25 = grid("gridLayout_25");
    int row = 0;
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        // Headlines pass null for the control. They still use up a row, with column 1 left empty.
        if (control)
            g->addWidget(control, row, 1, 1, 1);
        ++row;
    };

    put(m_pCavitationHeadlineT = newLabel(p, "m_pCavitationHeadlineT"), nullptr);
    m_pCavitationProductionT = newLabel(p, "m_pCavitationProductionT");
    put(m_pCavitationProductionT, m_pCavitationProductionCB = combo(p, "m_pCavitationProductionCB", focus, 7));
    m_pCavitationProductionValueT = newLabel(p, "m_pCavitationProductionValueT");
    put(m_pCavitationProductionValueT, m_pCavitationProductionValueE = real(p, "m_pCavitationProductionValueE", focus));
    m_pCavitationDestructionT = newLabel(p, "m_pCavitationDestructionT");
    put(m_pCavitationDestructionT, m_pCavitationDestructionCB = combo(p, "m_pCavitationDestructionCB", focus, 7));
    m_pCavitationDestructionValueT = newLabel(p, "m_pCavitationDestructionValueT");
    put(m_pCavitationDestructionValueT,
        m_pCavitationDestructionValueE = real(p, "m_pCavitationDestructionValueE", focus));
    put(m_pGravitationT = newLabel(p, "m_pGravitationT"), nullptr);
    m_pGravitationSchemeT = newLabel(p, "m_pGravitationSchemeT");
    put(m_pGravitationSchemeT, m_pGravitationSchemeCB = combo(p, "m_pGravitationSchemeCB", focus, 6));
    m_pGravitationTimeSplitT = newLabel(p, "m_pGravitationTimeSplitT");
    put(m_pGravitationTimeSplitT, m_pGravitationTimeSplitCB = combo(p, "m_pGravitationTimeSplitCB", focus, 3));
    m_pGravitationVectorT = newLabel(p, "m_pGravitationVectorT");
    put(m_pGravitationVectorT, m_pGravitationVectorE = vectorEntry(p, "m_pGravitationVectorE", focus, false));
    put(m_pGEOSModelT = newLabel(p, "m_pGEOSModelT"), nullptr);

    // Each phase: its model, then the coefficients Cp, γ, A, B, C.
    struct Phase {
        // The model members are references, so assigning to them sets the class members. C++ has
        // no arrays of references, hence the pointers to pointers for the coefficients. A const
        // Phase still allows these writes, because const covers the struct and not what it refers
        // to.
        QLabel*& modelT; const char* modelTName; QComboBox*& model; const char* modelName;
        QLabel** captions[5]; const char* captionNames[5]; CLineEdit** entries[5]; const char* entryNames[5];
    };
    // The four arrays of a phase are read with one index and must keep the same order. Index 1,
    // for example, is the gamma caption, its name, its entry and that entry's name; swapping two
    // items in one array alone would pair a caption with the wrong entry.
    const Phase phases[] = {
        {m_pGasModelT, "m_pGasModelT", m_pGasModelCB, "m_pGasModelCB",
         {&m_pGasCpT, &m_pGasGammaT, &m_pGasAT, &m_pGasBT, &m_pGasCT},
         {"m_pGasCpT", "m_pGasGammaT", "m_pGasAT", "m_pGasBT", "m_pGasCT"},
         {&m_pGasCpE, &m_pGasGammaE, &m_pGasAE, &m_pGasBE, &m_pGasCE},
         {"m_pGasCpE", "m_pGasGammaE", "m_pGasAE", "m_pGasBE", "m_pGasCE"}},
        {m_pVaporModelT, "m_pVaporModelT", m_pVaporModelCB, "m_pVaporModelCB",
         {&m_pVaporCpT, &m_pVaporGammaT, &m_pVaporAT, &m_pVaporBT, &m_pVaporCT},
         {"m_pVaporCpT", "m_pVaporGammaT", "m_pVaporAT", "m_pVaporBT", "m_pVaporCT"},
         {&m_pVaporCpE, &m_pVaporGammaE, &m_pVaporAE, &m_pVaporBE, &m_pVaporCE},
         {"m_pVaporCpE", "m_pVaporGammaE", "m_pVaporAE", "m_pVaporBE", "m_pVaporCE"}},
        {m_pLiquidModelT, "m_pLiquidModelT", m_pLiquidModelCB, "m_pLiquidModelCB",
         {&m_pLiquidCpT, &m_pLiquidGammaT, &m_pLiquidAT, &m_pLiquidBT, &m_pLiquidCT},
         {"m_pLiquidCpT", "m_pLiquidGammaT", "m_pLiquidAT", "m_pLiquidBT", "m_pLiquidCT"},
         {&m_pLiquidCpE, &m_pLiquidGammaE, &m_pLiquidAE, &m_pLiquidBE, &m_pLiquidCE},
         {"m_pLiquidCpE", "m_pLiquidGammaE", "m_pLiquidAE", "m_pLiquidBE", "m_pLiquidCE"}},
    };
    // One pass adds six rows: the model box and five coefficients.
    for (const Phase& phase : phases) {
        phase.modelT = newLabel(p, phase.modelTName);
        put(phase.modelT, phase.model = combo(p, phase.modelName, focus, 5));
        // The bound is the length of the arrays in Phase and has to change with them. It has
        // nothing to do with the 5 items asked of the model box above.
        for (int i = 0; i < 5; ++i) {
            *phase.captions[i] = newLabel(p, phase.captionNames[i]);
            *phase.entries[i] = real(p, phase.entryNames[i], focus);
            put(*phase.captions[i], *phase.entries[i]);
        }
    }
    // The inner grid was created without a parent; this call attaches it to the page's layout,
    // which owns it from then on.
    gridLayout_26->addLayout(g, 0, 0, 1, 1);
    addVerticalSpacer(gridLayout_26, 1, 0);
    m_pToolBox->addItem(p, icon(":/Icons/multiphase.png"), QString());
}

// Captions start in column 1 and controls sit in column 3; nothing is placed in column 0. Plain
// rows go through put, and rows whose control is an inner grid go through putLayout, both
// advancing the same counter. No vertical spacer closes this page: the components table near the
// end has an expanding size policy and can take the spare height instead.
void Ui_CSolverDataDock::setupMultipleComponentGas(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pChemistry = page("m_pChemistry");
    QGridLayout* g = gridLayout_32 = grid(p, "gridLayout_32");
    int row = 0;
    // A caption in column 1 (long ones over 1 and 2) and its control in 3.
    const auto put = [&](QLabel* caption, QWidget* control, bool longCaption = false) {
        // A short caption stays in column 1 and leaves column 2 empty; a long one covers both, up
        // to the control.
        if (caption)
            g->addWidget(caption, row, 1, 1, longCaption ? 2 : 1);
        g->addWidget(control, row, 3, 1, 1);
        ++row;
    };
    // A layout isn't a widget and can't go through put, so this twin uses addLayout. It shares row
    // with put, so calls to the two can be mixed freely.
    const auto putLayout = [&](QLabel* caption, QGridLayout* layout) {
        // The row of minimum and maximum headings has no caption and passes null.
        if (caption)
            g->addWidget(caption, row, 1, 1, 2);
        g->addLayout(layout, row, 3, 1, 1);
        ++row;
    };
    // A path entry with its flat browse button, in an inner grid.
    const auto pathRow = [&](QGridLayout*& layout, const char* layoutName, QLineEdit*& entry, const char* entryName,
                             bool clear, QPushButton*& browse, const char* browseName) {
        // Neither places the inner grid on the page nor moves row. The caller must follow with
        // putLayout, or the entry and its button stay outside the page's layout.
        layout = grid(layoutName);
        entry = text(p, entryName, focus, clear);
        layout->addWidget(entry, 0, 0, 1, 1);
        browse = iconButton(p, browseName, ":/Icons/Browse.png", true, 0);
        layout->addWidget(browse, 0, 1, 1, 1);
    };

    // The references bind to the pointer members before any widget exists; the loops below fill
    // them in. The nine rows in the two tables here have longCaption set.
    struct ComboRow { QLabel*& caption; const char* captionName; QComboBox*& box; const char* boxName; int items; bool longCaption; };
    const ComboRow first[] = {
        {m_pChemicalKineticsT, "m_pChemicalKineticsT", m_pChemicalKineticsCB, "m_pChemicalKineticsCB", 3, true},
        {m_pThermalRelaxationT, "m_pThermalRelaxationT", m_pThermalRelaxationCB, "m_pThermalRelaxationCB", 3, true},
        {m_pThermodynamicalPropertiesT, "m_pThermodynamicalPropertiesT", m_pThermodynamicalPropertiesCB,
         "m_pThermodynamicalPropertiesCB", 2, true},
        {m_pTransportModelT, "m_pTransportModelT", m_pTransportModelCB, "m_pTransportModelCB", 3, true},
        {m_pViscousModelT, "m_pViscousModelT", m_pViscousModelCB, "m_pViscousModelCB", 1, true},
        {m_pMassDiffusionT, "m_pMassDiffusionT", m_pMassDiffusionCB, "m_pMassDiffusionCB", 3, true},
    };
    for (const ComboRow& r : first) {
        r.caption = newLabel(p, r.captionName);
        // The assignment stores the new box in the class member through the reference and passes
        // the same pointer on to put.
        put(r.caption, r.box = combo(p, r.boxName, focus, r.items), r.longCaption);
    }
    m_pMassDiffusionValueT = newLabel(p, "m_pMassDiffusionValueT");
    put(m_pMassDiffusionValueT, m_pMassDiffusionValueE = real(p, "m_pMassDiffusionValueE", focus));
    m_pTurbSchmidtT = newLabel(p, "m_pTurbSchmidtT");
    put(m_pTurbSchmidtT, m_pTurbSchmidtE = real(p, "m_pTurbSchmidtE", focus), true);
    // A second table is needed because two numeric entries, in rows 6 and 7, stand between the
    // groups of boxes. These three take rows 8 to 10.
    const ComboRow second[] = {
        {m_pChemicalEquillibriumT, "m_pChemicalEquillibriumT", m_pChemicalEquillibriumCB, "m_pChemicalEquillibriumCB",
         3, true},
        {m_pNeqModelLimiterT, "m_pNeqModelLimiterT", m_pNeqModelLimiterCB, "m_pNeqModelLimiterCB", 5, true},
        {m_pNeqModelSchemeT, "m_pNeqModelSchemeT", m_pNeqModelSchemeCB, "m_pNeqModelSchemeCB", 6, true},
    };
    for (const ComboRow& r : second) {
        r.caption = newLabel(p, r.captionName);
        put(r.caption, r.box = combo(p, r.boxName, focus, r.items), r.longCaption);
    }
    m_pNeqSubIterT = newLabel(p, "m_pNeqSubIterT");
    put(m_pNeqSubIterT, m_pNeqSubIterE = spin(p, "m_pNeqSubIterE", focus, 1, 0, true));
    m_pVibrationalTemperatureT = newLabel(p, "m_pVibrationalTemperatureT");
    put(m_pVibrationalTemperatureT, m_pVibrationalTemperatureE = real(p, "m_pVibrationalTemperatureE", focus), true);
    m_pMCGPresetT = newLabel(p, "m_pMCGPresetT");
    put(m_pMCGPresetT, m_pMCGPresetCB = combo(p, "m_pMCGPresetCB", focus, 3));
    m_pDisableChemicalKineticsCB = check(p, "m_pDisableChemicalKineticsCB", focus);
    // Starts in the caption column and runs through the control column, 1 to 3.
    g->addWidget(m_pDisableChemicalKineticsCB, row++, 1, 1, 3);

    m_pReactionsFileT = newLabel(p, "m_pReactionsFileT");
    pathRow(gridLayout_31, "gridLayout_31", m_pReactionsFileE, "m_pReactionsFileE", false, m_pReactionsFileB,
            "m_pReactionsFileB");
    putLayout(m_pReactionsFileT, gridLayout_31);
    m_pKestalDBPathT = newLabel(p, "m_pKestalDBPathT");
    // Passes true for clear, where the reactions file passes false.
    pathRow(m_pTabulatePathLayout, "m_pTabulatePathLayout", m_pKestalDBPathE, "m_pKestalDBPathE", true,
            m_pKestalDBPathB, "m_pKestalDBPathB");
    putLayout(m_pKestalDBPathT, m_pTabulatePathLayout);
    m_pTabulateCB = check(p, "m_pTabulateCB", focus);
    g->addWidget(m_pTabulateCB, row++, 1, 1, 1);
    m_pTabulationResolutionT = newLabel(p, "m_pTabulationResolutionT");
    put(m_pTabulationResolutionT, m_pTabulationResolutionE = text(p, "m_pTabulationResolutionE", focus, false), true);

    // Headings for the two limit rows below. They use the same inner layout, minimum in column 0
    // and maximum in column 1, so a change of order here has to be made in limits too.
    m_pTabulateLabelsLayout = grid("m_pTabulateLabelsLayout");
    m_pTabulatePMinT = newLabel(p, "m_pTabulatePMinT");
    m_pTabulateLabelsLayout->addWidget(m_pTabulatePMinT, 0, 0, 1, 1);
    m_pTabulatePMaxT = newLabel(p, "m_pTabulatePMaxT");
    m_pTabulateLabelsLayout->addWidget(m_pTabulatePMaxT, 0, 1, 1, 1);
    putLayout(nullptr, m_pTabulateLabelsLayout);
    const auto limits = [&](QLabel*& caption, const char* captionName, QGridLayout*& layout, const char* layoutName,
                            QLineEdit*& min, const char* minName, QLineEdit*& max, const char* maxName) {
        // Builds a complete row, including its placement through putLayout, so unlike pathRow it
        // needs no second call.
        caption = newLabel(p, captionName);
        layout = grid(layoutName);
        min = text(p, minName, focus, false);
        layout->addWidget(min, 0, 0, 1, 1);
        max = text(p, maxName, focus, false);
        layout->addWidget(max, 0, 1, 1, 1);
        putLayout(caption, layout);
    };
    limits(m_pTabulatePressureT, "m_pTabulatePressureT", m_pTabulatePLayout, "m_pTabulatePLayout", m_pTabulatePMinE,
           "m_pTabulatePMinE", m_pTabulatePMaxE, "m_pTabulatePMaxE");
    limits(m_pTabulateTemperatureT, "m_pTabulateTemperatureT", m_pTabulateTLayout, "m_pTabulateTLayout",
           m_pTabulateTMinE, "m_pTabulateTMinE", m_pTabulateTMaxE, "m_pTabulateTMaxE");
    m_pCanteraDBFileT = newLabel(p, "m_pCanteraDBFileT");
    pathRow(m_pCanteraDBPathLayout, "m_pCanteraDBPathLayout", m_pCanteraDBFileE, "m_pCanteraDBFileE", true,
            m_pCanteraDBFileB, "m_pCanteraDBFileB");
    putLayout(m_pCanteraDBFileT, m_pCanteraDBPathLayout);
    m_pDominantComponentT = newLabel(p, "m_pDominantComponentT");
    put(m_pDominantComponentT, m_pDominantComponentE = text(p, "m_pDominantComponentE", focus, false), true);

    m_pComponentsTable = table(p, "m_pComponentsTable", focus, 2);
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A newly built policy has no height-for-width flag, so the table's present one is copied
    // before the policy is replaced.
    expanding.setHeightForWidth(m_pComponentsTable->sizePolicy().hasHeightForWidth());
    m_pComponentsTable->setSizePolicy(expanding);
    // The zero sets no lower bound on the width; the height can't shrink below 350 pixels.
    m_pComponentsTable->setMinimumSize(QSize(0, 350));
    // The size hint follows the contents at the first show; rows added later don't make the table
    // ask for more height.
    m_pComponentsTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    m_pComponentsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pComponentsTable->horizontalHeader()->setDefaultSectionSize(105);
    // Covers columns 1 to 4, one beyond the control column.
    g->addWidget(m_pComponentsTable, row++, 1, 1, 4);

    m_pComponentTableButtonLayout = grid("m_pComponentTableButtonLayout");
    // The spacer in column 0 takes the free width and pushes the three buttons to the right.
    m_pComponentTableButtonLayout->addItem(horizontalSpacer(), 0, 0, 1, 1);
    m_pSetDefaultFractionB = button(p, "m_pSetDefaultFractionB");
    m_pComponentTableButtonLayout->addWidget(m_pSetDefaultFractionB, 0, 1, 1, 1);
    m_pRemoveComponentB = iconButton(p, "m_pRemoveComponentB", ":/Icons/201-minus.png", false, 28);
    m_pComponentTableButtonLayout->addWidget(m_pRemoveComponentB, 0, 2, 1, 1);
    m_pAddComponentB = iconButton(p, "m_pAddComponentB", ":/Icons/200-add.png", false, 28);
    m_pComponentTableButtonLayout->addWidget(m_pAddComponentB, 0, 3, 1, 1);
    g->addLayout(m_pComponentTableButtonLayout, row++, 1, 1, 3);
    m_pToolBox->addItem(p, icon(":/Icons/flask.png"), QString());
}
