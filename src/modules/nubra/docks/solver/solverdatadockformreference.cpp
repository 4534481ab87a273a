// Ui_CSolverDataDock: the Reference Values and Chimera pages.
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "modules/nubra/docks/solver/internal/solverdockformbuilders.h"

// Lays out two pages with the row counter and placement lambdas used by the other page builders.
// The first is a plain list of captions and entries, partly driven by a table of references to
// members; the second mixes captioned controls with headings, check boxes and a table across the
// full width. Both create their widgets with the solverdockform helpers, pass the focus chain to
// the input controls, close with a vertical spacer and append the page to m_pToolBox, which must
// already exist.
void Ui_CSolverDataDock::setupReferenceValues(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pReferenceValues = page("m_pReferenceValues");
    QGridLayout* g = gridLayout_10 = grid(p, "gridLayout_10");
    g->setContentsMargins(4, -1, 4, -1);
    int row = 0;
    // This version of put creates the caption itself but takes a finished entry, because the entry
    // pointer is copied into the call. The entry member must therefore be assigned first, as the
    // code below does.
    const auto put = [&](QLabel*& caption, const char* captionName, bool wrap, CLineEdit* entry,
                         QPushButton* pick = nullptr) {
        caption = newLabel(p, captionName);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(wrap);
        g->addWidget(caption, row, 0, 1, 1);
        entry->setClearButtonEnabled(true);
        g->addWidget(entry, row, 1, 1, 1);
        // The button is optional. Without one, column 2 of the row stays empty and the entry
        // doesn't widen into it.
        if (pick)
            g->addWidget(pick, row, 2, 1, 1);
        ++row;
    };
    m_pRefPointE = vectorEntry(p, "m_pRefPointE", focus, true);
    ignoredFixed(m_pRefPointE);
    m_pRefPointB = iconButton(p, "m_pRefPointB", ":/Icons/pick.png", true, 0);
    put(m_pRefPointT, "m_pRefPointT", true, m_pRefPointE, m_pRefPointB);
    m_pGravitationReferencePointE = vectorEntry(p, "m_pGravitationReferencePointE", focus, true);
    m_pGravitationReferencePointB = iconButton(p, "m_pGravitationReferencePointB", ":/Icons/pick.png", true, 0);
    put(m_pGravitationReferencePointT, "m_pGravitationReferencePointT", false, m_pGravitationReferencePointE,
        m_pGravitationReferencePointB);
    // Moments length and dynamic-pressure velocity are vectors of three.
    struct Row { QLabel*& caption; const char* captionName; CLineEdit*& entry; const char* entryName; Validator_e kind; };
    // The kind chooses between a single number and a vector for entries that are otherwise built
    // alike. Rows 0 and 1 hold the two points with pick buttons, so these six take 2 to 7.
    const Row rows[] = {
        {m_pMomentsLengthT, "m_pMomentsLengthT", m_pMomentsLengthE, "m_pMomentsLengthE", Validator_DVector},
        {m_pReynoldsLenghtT, "m_pReynoldsLenghtT", m_pReynoldsLengthE, "m_pReynoldsLengthE", Validator_Double},
        {m_pDynamicPressureVelocityT, "m_pDynamicPressureVelocityT", m_pDynamicPressureVelocityE,
         "m_pDynamicPressureVelocityE", Validator_DVector},
        {m_pTurbVelocityT, "m_pTurbVelocityT", m_pTurbVelocityE, "m_pTurbVelocityE", Validator_Double},
        {m_pForceSummationPressureT, "m_pForceSummationPressureT", m_pForceSummationPressureE,
         "m_pForceSummationPressureE", Validator_Double},
        {m_pReferenceAreaT, "m_pReferenceAreaT", m_pReferenceAreaE, "m_pReferenceAreaE", Validator_Double},
    };
    for (const Row& r : rows) {
        // Assigning through the reference sets the class member, and this has to happen before put
        // reads r.entry.
        r.entry = real(p, r.entryName, focus, true, r.kind);
        ignoredFixed(r.entry);
        put(r.caption, r.captionName, true, r.entry);
    }
    addVerticalSpacer(g, row, 0);
    // Column 1 alone has a stretch factor, so extra width goes to the entries while captions and
    // pick buttons keep their natural size.
    g->setColumnStretch(1, 1);
    m_pToolBox->addItem(p, icon(":/Icons/ruler.png"), QString());
}

// Works on a grid of four columns. The header and the full-width items cover 0 to 3, while
// ordinary rows have the caption over 0 and 1 and the control in 3. Some rows are placed by hand
// where their spans differ or the control sits in a layout; they must advance row exactly once, or
// the next item would overlap them or leave a gap.
void Ui_CSolverDataDock::setupChimera(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pChimera = page("m_pChimera");
    QGridLayout* g = gridLayout_21 = grid(p, "gridLayout_21");
    gridLayout_19 = grid("gridLayout_19");
    advancedHeader(p, gridLayout_19, m_pAdvanceChimeraT, "m_pAdvanceChimeraT", m_pAdvanceChimeraLabel,
                   "m_pAdvanceChimeraLabel", m_pAdvanceChimeraCB, "m_pAdvanceChimeraCB", focus);
    g->addLayout(gridLayout_19, 0, 0, 1, 4);
    // The header fills row 0.
    int row = 1;
    // Captions over columns 0 and 1, controls in column 3.
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 2);
        g->addWidget(control, row, 3, 1, 1);
        ++row;
    };
    // Uses the current row and then advances it. Callers assign the member inside the argument, so
    // it is set before the widget is placed.
    const auto wide = [&](QWidget* widget) { g->addWidget(widget, row++, 0, 1, 4); };
    const auto putCombo = [&](QLabel*& caption, const char* captionName, QComboBox*& box, const char* boxName,
                              int items) {
        // The caption is created before the box in a separate statement, which keeps the creation
        // order fixed.
        caption = newLabel(p, captionName);
        put(caption, box = combo(p, boxName, focus, items));
    };

    wide(m_pOrphanPointsT = newLabel(p, "m_pOrphanPointsT", true));
    wide(m_pAllowInnerInterpolationCB = check(p, "m_pAllowInnerInterpolationCB", focus));
    wide(m_pAllowFSInterpolationCB = check(p, "m_pAllowFSInterpolationCB", focus));
    wide(m_pAllowUnhandledInterpCB = check(p, "m_pAllowUnhandledInterpCB", focus));
    wide(m_pDisableInterpCB = check(p, "m_pDisableInterpCB", focus));
    wide(m_pValueInterpolationT = newLabel(p, "m_pValueInterpolationT", true));
    putCombo(m_pInterpolationT, "m_pInterpolationT", m_pInterpolationCB, "m_pInterpolationCB", 0);
    putCombo(m_pTrilinearT, "m_pTrilinearT", m_pTrilinearCB, "m_pTrilinearCB", 0);
    m_pMinInterPointsT = newLabel(p, "m_pMinInterPointsT");
    put(m_pMinInterPointsT, m_pMinInterpPointsE = spin(p, "m_pMinInterpPointsE", focus, 1, 0));
    m_pLayersT = newLabel(p, "m_pLayersT");
    put(m_pLayersT, m_pLayersE = spin(p, "m_pLayersE", focus, 0, 2));
    m_pLayersE->setValue(0);
    wide(m_pAllowSingleLayerCB = check(p, "m_pAllowSingleLayerCB", focus));
    wide(m_pHoleCuttingT = newLabel(p, "m_pHoleCuttingT", true));
    label = newLabel(p, "label");
    // The box sits in an inner grid without spacing, and put accepts widgets but not layouts, so
    // this row is built by hand.
    gridLayout_4 = grid("gridLayout_4");
    gridLayout_4->setSpacing(0);
    m_pSurfaceCutCB = combo(p, "m_pSurfaceCutCB", focus, 4);
    gridLayout_4->addWidget(m_pSurfaceCutCB, 0, 0, 1, 1);
    // The caption must not advance row, since the layout in the next call belongs beside it; that
    // call does the increment.
    g->addWidget(label, row, 0, 1, 2);
    g->addLayout(gridLayout_4, row++, 3, 1, 1);
    wide(line_2 = separator(p, "line_2"));
    wide(m_pAutoOverlapCB = check(p, "m_pAutoOverlapCB", focus));
    putCombo(m_pCuttingAlgorithmT, "m_pCuttingAlgorithmT", m_pCuttingAlgorithmCB, "m_pCuttingAlgorithmCB", 3);
    m_pLeafSizeT = newLabel(p, "m_pLeafSizeT");
    m_pLeafSizeT->setAlignment(Qt::AlignCenter);
    // Placed without put because the centred caption stays in column 0 alone, where put would
    // spread it over two columns. Again the second call moves to the next row.
    g->addWidget(m_pLeafSizeT, row, 0, 1, 1);
    m_pLeafSizeE = spin(p, "m_pLeafSizeE", focus, 1, 10000);
    g->addWidget(m_pLeafSizeE, row++, 3, 1, 1);
    putCombo(m_pAutoEnclaveT, "m_pAutoEnclaveT", m_pAutoEnclaveCB, "m_pAutoEnclaveCB", 4);
    putCombo(m_pMinimizationPriorityT, "m_pMinimizationPriorityT", m_pMinimizationPriorityCB,
             "m_pMinimizationPriorityCB", 0);
    m_pSuitabilityFunctionT = newLabel(p, "m_pSuitabilityFunctionT");
    // The heading is made bold and centred before wide gives it the full width, so its text stands
    // in the middle above the table.
    setBold(m_pSuitabilityFunctionT, true);
    m_pSuitabilityFunctionT->setAlignment(Qt::AlignCenter);
    wide(m_pSuitabilityFunctionT);
    m_pSuitabilityFunctionTable = table(p, "m_pSuitabilityFunctionTable", focus, 2);
    // Keeps at least 210 pixels of height for the table; the zero leaves its width unbounded from
    // below.
    m_pSuitabilityFunctionTable->setMinimumSize(QSize(0, 210));
    wide(m_pSuitabilityFunctionTable);
    wide(m_pAutoLogiCB = check(p, "m_pAutoLogiCB", focus));
    m_pAutoForceCB = check(p, "m_pAutoForceCB", focus);
    // Spans three columns instead of the four that wide would give, hence the separate increment.
    g->addWidget(m_pAutoForceCB, row++, 0, 1, 3);
    m_pSurfaceAngleTolT = newLabel(p, "m_pSurfaceAngleTolT");
    put(m_pSurfaceAngleTolT, m_pSurfaceAngleTolE = real(p, "m_pSurfaceAngleTolE", focus));
    m_pSurfaceDistanceTolT = newLabel(p, "m_pSurfaceDistanceTolT");
    put(m_pSurfaceDistanceTolT, m_pSurfaceDistanceTolE = real(p, "m_pSurfaceDistanceTolE", focus));
    putCombo(m_pSurfacePriorityT, "m_pSurfacePriorityT", m_pSurfacePriorityCB, "m_pSurfacePriorityCB", 0);
    // With the rows above unchanged, the spacer lands in row 27. Further controls have to be added
    // before it.
    addVerticalSpacer(g, row, 0);
    m_pToolBox->addItem(p, icon(":/Icons/chimera.png"), QString());
}
