// Ui_CSolverDataDock: the Steps & Iterations, Cutoff and CFL pages.
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "modules/nubra/docks/solver/internal/solverdockformbuilders.h"

// Creates three pages that differ mainly in how a row is put together: steps use lambdas for
// counters and folders, cutoffs run through a table of minimum and maximum pairs, and CFL repeats
// a block of table and add button three times. In each method a local row counter moves down the
// grid, so statements must stay in display order. The solverdockform helpers create the widgets
// and take the focus chain for the inputs. The finished page is appended to m_pToolBox, which has
// to be there beforehand.
void Ui_CSolverDataDock::setupStepsIterations(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pStepsIterations = page("m_pStepsIterations");
    QGridLayout* g = gridLayout_8 = grid(p, "gridLayout_8");
    int row = 0;
    const auto put = [&](QLabel* caption, QWidget* control, QWidget* browse = nullptr) {
        // Without a caption, column 0 stays empty and the control still lines up with the entries
        // above and below.
        if (caption)
            g->addWidget(caption, row, 0, 1, 1);
        // The control covers columns 1 to 3 whether or not a browse button follows in column 4, so
        // entries with and without a button end at the same column.
        g->addWidget(control, row, 1, 1, 3);
        if (browse)
            g->addWidget(browse, row, 4, 1, 1);
        ++row;
    };
    const auto count = [&](QLabel*& caption, const char* captionName, QSpinBox*& entry, const char* entryName) {
        // Assigns the caption and the spin box to the class members through the references, then
        // places them as one row.
        caption = newLabel(p, captionName);
        put(caption, entry = spin(p, entryName, focus, 0, 9999999, true));
    };
    const auto folder = [&](QLabel*& caption, const char* captionName, QLineEdit*& entry, const char* entryName,
                            QPushButton*& browse, const char* browseName) {
        caption = newLabel(p, captionName);
        // Entry and button are stored in their members before put copies the pointers.
        entry = text(p, entryName, focus, true);
        browse = iconButton(p, browseName, ":/Icons/Browse.png", true, 30);
        put(caption, entry, browse);
    };

    count(m_pStepsT, "m_pStepsT", m_pStepsE, "m_pStepsE");
    m_pTimeStepT = newLabel(p, "m_pTimeStepT");
    m_pTimeStepE = real(p, "m_pTimeStepE", focus, false);
    ignoredFixed(m_pTimeStepE);
    put(m_pTimeStepT, m_pTimeStepE);
    count(m_pIterationsT, "m_pIterationsT", m_pIterationsE, "m_pIterationsE");
    count(m_pSaveEveryT, "m_pSaveEveryT", m_pSaveEveryE, "m_pSaveEveryE");
    put(nullptr, m_pOverwriteSaveCB = check(p, "m_pOverwriteSaveCB", focus));
    count(m_pBackupAmountT, "m_pBackupAmountT", m_pBackupAmountE, "m_pBackupAmountE");
    m_pWallDistanceT = newLabel(p, "m_pWallDistanceT", true);
    // Headings have no control, and put expects one, so they go straight into the grid and advance
    // row themselves.
    g->addWidget(m_pWallDistanceT, row++, 0, 1, 1);
    folder(m_pWallDistanceSaveT, "m_pWallDistanceSaveT", m_pWallDistanceSaveE, "m_pWallDistanceSaveE",
           m_pWallDistanceSaveB, "m_pWallDistanceSaveB");
    folder(m_pWallDistanceLoadT, "m_pWallDistanceLoadT", m_pWallDistanceLoadE, "m_pWallDistanceLoadE",
           m_pWallDistanceLoadB, "m_pWallDistanceLoadB");
    m_pChimeraT = newLabel(p, "m_pChimeraT", true);
    g->addWidget(m_pChimeraT, row++, 0, 1, 1);
    folder(m_pChimeraSaveT, "m_pChimeraSaveT", m_pChimeraSaveE, "m_pChimeraSaveE", m_pChimeraSaveB, "m_pChimeraSaveB");
    folder(m_pChimeraLoadT, "m_pChimeraLoadT", m_pChimeraLoadE, "m_pChimeraLoadE", m_pChimeraLoadB, "m_pChimeraLoadB");
    m_pStopCriteriaT = newLabel(p, "m_pStopCriteriaT", true);
    g->addWidget(m_pStopCriteriaT, row++, 0, 1, 2);
    m_pNSResDropT = check(p, "m_pNSResDropT", focus);
    // The check box serves as the caption of the entry beside it. It covers columns 0 to 2 and
    // leaves row unchanged; the entry then takes columns 3 and 4 of the same row, 13 here, and
    // moves on to 14.
    g->addWidget(m_pNSResDropT, row, 0, 1, 3);
    m_pNSResDropE = doubleSpin(p, "m_pNSResDropE", focus, true);
    g->addWidget(m_pNSResDropE, row++, 3, 1, 2);
    addVerticalSpacer(g, row, 0);
    m_pToolBox->addItem(p, icon(":/Icons/steps.png"), QString());
}

// Forms a small matrix: column headings in row 0, captions in column 0, minimum entries in column
// 1 and maximum entries in column 2. The corner cell at row 0, column 0 is left empty.
void Ui_CSolverDataDock::setupCutoff(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pCutoff = page("m_pCutoff");
    QGridLayout* g = gridLayout_24 = grid(p, "gridLayout_24");
    g->setContentsMargins(4, -1, 4, -1);
    m_pCutoffMinT = newLabel(p, "m_pCutoffMinT", true);
    g->addWidget(m_pCutoffMinT, 0, 1, 1, 1);
    m_pCutoffMaxT = newLabel(p, "m_pCutoffMaxT", true);
    g->addWidget(m_pCutoffMaxT, 0, 2, 1, 1);
    // The flag goes to both entries of a row. The references let the loop set the class members
    // although the rows are const.
    struct Row { QLabel*& caption; const char* captionName; CLineEdit*& min; const char* minName; CLineEdit*& max; const char* maxName; bool clear; };
    const Row rows[] = {
        {m_pPressureCutoffT, "m_pPressureCutoffT", m_pPressureCutoffMin, "m_pPressureCutoffMin", m_pPressureCutoffMax,
         "m_pPressureCutoffMax", true},
        {m_pTemperatureCutoffT, "m_pTemperatureCutoffT", m_pTemperatureCutoffMin, "m_pTemperatureCutoffMin",
         m_pTemperatureCutoffMax, "m_pTemperatureCutoffMax", true},
        {m_pDensityCutoffT, "m_pDensityCutoffT", m_pDensityCutoffMin, "m_pDensityCutoffMin", m_pDensityCutoffMax,
         "m_pDensityCutoffMax", true},
        {m_pGasFractionCutoffT, "m_pGasFractionCutoffT", m_pGasFractionCutoffMin, "m_pGasFractionCutoffMin",
         m_pGasFractionCutoffMax, "m_pGasFractionCutoffMax", true},
        {m_pVaporFractionCutoffT, "m_pVaporFractionCutoffT", m_pVaporFractionCutoffMin, "m_pVaporFractionCutoffMin",
         m_pVaporFractionCutoffMax, "m_pVaporFractionCutoffMax", true},
        {m_pMassFractionCutoffT, "m_pMassFractionCutoffT", m_pMassFractionCutoffMin, "m_pMassFractionCutoffMin",
         m_pMassFractionCutoffMax, "m_pMassFractionCutoffMax", false},
    };
    // Row 0 holds the headings. The six quantities fill rows 1 to 6, which leaves 7 for the
    // spacer.
    int row = 1;
    for (const Row& r : rows) {
        r.caption = newLabel(p, r.captionName);
        g->addWidget(r.caption, row, 0, 1, 1);
        // The clear flag is false just for the mass fraction row.
        r.min = real(p, r.minName, focus, r.clear);
        g->addWidget(r.min, row, 1, 1, 1);
        r.max = real(p, r.maxName, focus, r.clear);
        g->addWidget(r.max, row, 2, 1, 1);
        ++row;
    }
    addVerticalSpacer(g, row, 0);
    // Equal factors on columns 1 and 2 share the extra width evenly between minimum and maximum;
    // the caption column gets none.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    m_pToolBox->addItem(p, icon(":/Icons/cut.png"), QString());
}

// Has three sections, each a heading, its settings and a segment table with an add button. The
// mean flow section takes rows 0 to 3; the other two have an additional combo box and take 4 to 8
// and 9 to 13. No vertical spacer is added at the end.
void Ui_CSolverDataDock::setupCFL(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pCFL = page("m_pCFL");
    QGridLayout* g = gridLayout_9 = grid(p, "gridLayout_9");
    g->setContentsMargins(4, -1, 4, -1);
    int row = 0;
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 2);
        ++row;
    };
    // Table, then its add button alone in column 2, pushed right.
    // The three segment tables alike: no editing in place, whole rows.
    const auto cflTable = [&](CTableWidget*& tableWidget, const char* tableName, QPushButton*& add,
                              const char* addName) {
        // Takes up two grid rows per call and leaves row on the first free one. In the first
        // section the table is in row 2 and the button in row 3, so the next heading starts at 4.
        tableWidget = table(p, tableName, focus, 3);
        // Blocks editing started by the user in the cells; code can still change their contents.
        tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Resizing one column then leaves its neighbours at their widths instead of taking the
        // space from them.
        tableWidget->horizontalHeader()->setCascadingSectionResizes(false);
        tableWidget->horizontalHeader()->setDefaultSectionSize(75);
        g->addWidget(tableWidget, row++, 0, 1, 3);
        // The spacer and the button share a row, so the counter is read here and advanced when the
        // button is added. An increment here as well would put the button one row lower.
        g->addItem(horizontalSpacer(), row, 0, 1, 2);
        add = iconButton(p, addName, ":/Icons/200-add.png", false, 0);
        // Equal minimum and maximum sizes fix the button at 28 by 28 pixels, whatever space the
        // layout offers.
        add->setMinimumSize(QSize(28, 28));
        add->setMaximumSize(QSize(28, 28));
        g->addWidget(add, row++, 2, 1, 1);
    };

    // Assigning the member and advancing row happen in the same call; they touch different
    // variables, so their order doesn't matter.
    g->addWidget(m_pMeanFlowCFLT = newLabel(p, "m_pMeanFlowCFLT", true), row++, 0, 1, 1);
    m_pInitialMFCFLT = newLabel(p, "m_pInitialMFCFLT");
    put(m_pInitialMFCFLT, m_pInitialMFCFLE = real(p, "m_pInitialMFCFLE", focus, false));
    cflTable(m_pMFCFLTable, "m_pMFCFLTable", m_pAddMFCFLB, "m_pAddMFCFLB");

    g->addWidget(m_pTurbulenceCFLT = newLabel(p, "m_pTurbulenceCFLT", true), row++, 0, 1, 1);
    m_pTurbCFLT = newLabel(p, "m_pTurbCFLT");
    put(m_pTurbCFLT, m_pTurbCFLCB = combo(p, "m_pTurbCFLCB", focus, 3));
    m_pInitialTurbCFLT = newLabel(p, "m_pInitialTurbCFLT");
    put(m_pInitialTurbCFLT, m_pInitialTurbCFLE = real(p, "m_pInitialTurbCFLE", focus, false));
    cflTable(m_pTurbCFLTable, "m_pTurbCFLTable", m_pAddTurbCFLB, "m_pAddTurbCFLB");

    g->addWidget(m_pNEQCFLT = newLabel(p, "m_pNEQCFLT", true), row++, 0, 1, 1);
    m_pUsedNEQCFLT = newLabel(p, "m_pUsedNEQCFLT");
    // The combo box comes before the initial value, as in the turbulence section; the mean flow
    // section has no such box.
    put(m_pUsedNEQCFLT, m_pUsedNEQCFLCB = combo(p, "m_pUsedNEQCFLCB", focus, 3));
    m_pInitialNEQCFLT = newLabel(p, "m_pInitialNEQCFLT");
    put(m_pInitialNEQCFLT, m_pInitialNEQCFLE = real(p, "m_pInitialNEQCFLE", focus, false));
    cflTable(m_pNEQCFLTable, "m_pNEQCFLTable", m_pAddNEQCFLB, "m_pAddNEQCFLB");
    // Extra width goes to column 2, the second of the two columns that the controls span, so the
    // entries grow and the captions don't.
    g->setColumnStretch(2, 1);
    m_pToolBox->addItem(p, icon(":/Icons/cfl.png"), QString());
}
