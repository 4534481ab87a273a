// CSolverDataDock: the one-time filling of the option lists, the fixed rows
// of the suitability table and the widgets the option lists leave unused.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidgetItem>
#include <QToolBox>

namespace {

// Which positions of a code list a combo offers.
enum class Offer
{
    // Every position is offered, so the combo row equals the position in the code list. It equals
    // the code itself only where the list runs 0, 1, 2 and so on without gaps.
    All,
    // The last code is the "Default" that only per-zone settings offer.
    AllButLast,
    // The wall function's "Default".
    AllButCode2
};

// Clears the combo and appends, for each offered position of the code list,
// the text that the text list holds at that position's code.
void fillOptionCombo(QComboBox* combo, const QVector<int>& codes, const QStringList& texts, Offer offer)
{
    // Clearing first makes a repeated call replace the entries instead of adding to them, and
    // drops the starting texts that the form's retranslateUi gave many of these combos. The first
    // item added to an emptied combo becomes current, so row 0 is selected afterwards.
    combo->clear();
    // For AllButLast a list of four codes gives a count of 3, so positions 0 to 2 are offered. An
    // empty list gives -1, the loop does not run and the combo stays empty.
    const int count = offer == Offer::AllButLast ? codes.size() - 1 : codes.size();
    for (int position = 0; position < count; ++position) {
        // The code, not the position, selects the text. With codes {0, 2, 5} row 1 shows texts[2],
        // so whoever turns a row back into a setting has to go through the same code list.
        const int code = codes[position];
        // The test is on the code, wherever it stands in the list. Rows after the skipped one move
        // up: codes {0, 1, 2, 3} fill rows 0, 1 and 2 with the texts of 0, 1 and 3.
        if (offer == Offer::AllButCode2 && code == 2)
            continue;
        // value() yields an empty string for a code outside the text list. Such a code still takes
        // a row, so the rows after it keep their places.
        combo->addItem(texts.value(code));
    }
}

// Clears the combo and appends the first texts of the list, all but the
// last `dropped` ones; the index is the stored setting.
void fillLeadingTexts(QComboBox* combo, const QStringList& texts, int dropped)
{
    // No code list is involved here: row i holds texts[i]. Only trailing texts may be left out,
    // since dropping one from the middle would shift the later rows away from their stored index.
    combo->clear();
    // Five texts with two dropped add rows 0 to 2. When `dropped` reaches or exceeds the size, the
    // loop adds nothing.
    for (int i = 0; i < texts.size() - dropped; ++i)
        combo->addItem(texts[i]);
}

} // namespace

// Works straight on the widgets behind ui, so setupUi must have run before. What is shown or
// hidden here depends on the lists of the solver tables, not on the values of a particular
// project.
void CSolverDataDock::prepareFixedWidgets()
{
    // The three over-relaxation factors share one range, 0 to 2, the interval in which successive
    // over-relaxation can converge.
    for (CLineEdit* relaxation : {ui->m_pSORMFE, ui->m_pSORTurbE, ui->m_pSORNEQE})
        relaxation->setBounds(0.0, 2.0);

    // Cutoff rows by code; the page goes when the solver offers no cutoff.
    const QVector<int>& cutoffs = getCutoffValueList();
    // With an empty list the loop below still runs and hides the six rows as well, because
    // contains() is then false for each code.
    if (cutoffs.isEmpty())
        hideWidget(ui->m_pCutoff);
    // Ties each cutoff code to the three widgets of its row. The rows are looked up by code, so
    // their order here is free; 5 stands before 3 and 4 without effect.
    const struct
    {
        int code;
        QWidget* caption;
        QWidget* minimum;
        QWidget* maximum;
    } rows[] = {
        {0, ui->m_pPressureCutoffT, ui->m_pPressureCutoffMin, ui->m_pPressureCutoffMax},
        {1, ui->m_pTemperatureCutoffT, ui->m_pTemperatureCutoffMin, ui->m_pTemperatureCutoffMax},
        {2, ui->m_pDensityCutoffT, ui->m_pDensityCutoffMin, ui->m_pDensityCutoffMax},
        {5, ui->m_pMassFractionCutoffT, ui->m_pMassFractionCutoffMin, ui->m_pMassFractionCutoffMax},
        {3, ui->m_pGasFractionCutoffT, ui->m_pGasFractionCutoffMin, ui->m_pGasFractionCutoffMax},
        {4, ui->m_pVaporFractionCutoffT, ui->m_pVaporFractionCutoffMin, ui->m_pVaporFractionCutoffMax},
    };
    // With codes {0, 1} on offer the pressure and temperature rows stay and the other four
    // disappear. Caption, minimum and maximum change together, so no caption is left without its
    // fields.
    for (const auto& row : rows) {
        const bool offered = cutoffs.contains(row.code);
        for (QWidget* widget : {row.caption, row.minimum, row.maximum})
            widget->setVisible(offered);
    }

    // A list with one model or none leaves nothing to choose, so caption and combo are both
    // hidden; from two models on both are shown.
    const bool choosesModel = getPhysicalModelValueList().size() > 1;
    ui->m_pPhysicalModelT->setVisible(choosesModel);
    ui->m_pPhysicalModelCB->setVisible(choosesModel);

    // Combos whose index is the stored setting.
    fillLeadingTexts(ui->m_pCuttingAlgorithmCB, getCuttingAlgorithmDisplayNameList(), 0);
    fillLeadingTexts(ui->m_pAutoEnclaveCB, getAutoEnclaveDisplayNameList(), 0);
    fillLeadingTexts(ui->m_pInterpolationCB, getInterpolationNameList(), 0);
    fillLeadingTexts(ui->m_pTrilinearCB, getTrilinearDisplayNameList(), 0);

    // The suitability weights: maximum diagonal 1, the others 0.
    const QStringList& parameters = getSuitabilityDisplayNameList();
    CTableWidget* suitability = ui->m_pSuitabilityFunctionTable;
    // The rows must exist before the items are set, because setItem() does not add rows.
    suitability->setRowCount(6);
    for (int row = 0; row < 6; ++row) {
        // value() gives an empty name if the list has fewer than six texts; the row is still made
        // and gets its weight.
        auto* name = new QTableWidgetItem(parameters.value(row));
        auto* weight = new QTableWidgetItem(row == 2 ? QStringLiteral("1") : QStringLiteral("0"));
        FontScaling().updateFont(name, false);
        FontScaling().updateFont(weight, false);
        // The table takes ownership of both items and deletes the ones they replace, so nothing
        // has to be freed here.
        suitability->setItem(row, 0, name);
        suitability->setItem(row, 1, weight);
    }
    // The parameters' names whole ("Wall Distance", not "Wall ..."): the
    // weights take the rest.
    suitability->resizeColumnToContents(0);
}

// Each call pairs a combo with its own code list and text list, and the pair must belong together,
// as codes are used as indexes into the texts. No call reads another combo's content, so their
// order does not matter.
void CSolverDataDock::fillOptionCombos()
{
    // This pair of getters returns pointers, unlike the others, and both are dereferenced at once,
    // so neither may be null.
    fillOptionCombo(ui->m_pBCDetectCB, *getBCDetectValueList(), *getBCDetectNameList(), Offer::All);
    fillOptionCombo(ui->m_pWallFunctionCB, getWallFunctionValueList(), getWallFunctionDisplayNameList(),
                    Offer::AllButCode2);
    fillOptionCombo(ui->m_pPhysicalModelCB, getPhysicalModelValueList(), getPhysicalModelNameList(), Offer::All);
    fillOptionCombo(ui->m_pEquationSetCB, getEquationSetValueList(), getEquationSetNameList(), Offer::All);
    fillOptionCombo(ui->m_pTimeMarchingCB, getTimeMarchingValueList(), getTimeMarchingNameList(), Offer::All);
    fillOptionCombo(ui->m_pTemporalOrderCB, getTemporalOrderValueList(), getTemporalOrderDisplayNameList(),
                    Offer::All);
    fillOptionCombo(ui->m_pSpatialOrderCB, getSpatialOrderValueList(), getSpatialOrderNameList(), Offer::AllButLast);
    fillOptionCombo(ui->m_pSpatialOrderSubTypeCB, getOrderSubTypeValueList(), getOrderSubTypeNameList(),
                    Offer::AllButLast);
    fillOptionCombo(ui->m_pMethodCB, getMethodValueList(), getMethodCBNameList(), Offer::All);
    fillOptionCombo(ui->m_pLimiterCB, getLimiterValueList(), getLimiterNameList(), Offer::All);
    fillOptionCombo(ui->m_pConvectionFluxCB, getConvectionFluxValueList(), getConvectionFluxCBNameList(),
                    Offer::All);
    fillOptionCombo(ui->m_pConvectionJacobianCB, getConvectionJacobianValueList(),
                    getConvectionJacobianCBNameList(), Offer::All);
    fillOptionCombo(ui->m_pHybridBlendFunctionCB, getHybridBlendValueList(), getHybridBlendDisplayNameList(),
                    Offer::AllButLast);
    fillOptionCombo(ui->m_pTurbModelCB, getTurbModelValueList(), getTurbModelDisplayNameList(), Offer::All);
    fillOptionCombo(ui->m_pFkMethodCB, getFkMethodValueList(), getFkMethodDisplayNameList(), Offer::AllButLast);
    fillOptionCombo(ui->m_pTurbConvectionJacobianCB, getTurbConvectionJacobianValueList(),
                    getTurbConvectionJacobianCBNameList(), Offer::All);
    fillOptionCombo(ui->m_pSGSLengthCB, getSGSLengthValueList(), getSGSLengthDisplayNameList(), Offer::AllButLast);
    fillOptionCombo(ui->m_pGISShieldCB, getGISShieldValueList(), getGISShieldDisplayNameList(), Offer::AllButLast);
    fillOptionCombo(ui->m_pTurbOrderCB, getTurbOrderValueList(), getTurbOrderNameList(), Offer::All);
    fillOptionCombo(ui->m_pRealizeRSMCB, getRealizeRSMValueList(), getRealizeRSMNameList(), Offer::All);
    fillOptionCombo(ui->m_pTurbLimiterCB, getTurbLimiterValueList(), getTurbLimiterNameList(), Offer::All);
    fillOptionCombo(ui->m_pTurbSchemeCB, getTurbSchemeValueList(), getTurbSchemeNameList(), Offer::All);
    fillOptionCombo(ui->m_pMCGPresetCB, getMCGPresetValueList(), getMCGPresetNameList(), Offer::All);
    fillOptionCombo(ui->m_pMassDiffusionCB, getMassDiffusionValueList(), getMassDiffusionDisplayNameList(),
                    Offer::All);
    fillOptionCombo(ui->m_pChemicalKineticsCB, getChemicalKineticsValueList(), getChemicalKineticsDisplayNameList(),
                    Offer::All);
    fillOptionCombo(ui->m_pThermalRelaxationCB, getThermalRelaxationValueList(),
                    getThermalRelaxationDisplayNameList(), Offer::All);
    fillOptionCombo(ui->m_pThermodynamicalPropertiesCB, getThermodynamicalPropertiesValueList(),
                    getThermodynamicalPropertiesDisplayNameList(), Offer::All);
    fillOptionCombo(ui->m_pTransportModelCB, getTransportModelValueList(), getTransportModelDisplayNameList(),
                    Offer::All);
    fillOptionCombo(ui->m_pViscousModelCB, getViscousModelValueList(), getViscousModelDisplayNameList(), Offer::All);
    fillOptionCombo(ui->m_pChemicalEquillibriumCB, getChemicalEquillibriumValueList(),
                    getChemicalEquillibriumDisplayNameList(), Offer::All);
    fillOptionCombo(ui->m_pNeqModelLimiterCB, getNeqLimiterValueList(), getNeqLimiterNameList(), Offer::All);
    fillOptionCombo(ui->m_pNeqModelSchemeCB, getNeqSchemeValueList(), getNeqSchemeDisplayNameList(), Offer::All);

    // The turbulence-model page fills the hybrid models for the chosen model.
    ui->m_pHybridModelCB->clear();
    // The casts give the braced list a single element type, which the range-for needs for labels
    // and input widgets together. The scheme combo was filled above even though it is hidden here.
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pNeqModelSchemeT), static_cast<QWidget*>(ui->m_pNeqModelSchemeCB),
                            static_cast<QWidget*>(ui->m_pNeqSubIterT), static_cast<QWidget*>(ui->m_pNeqSubIterE)})
        widget->hide();
    // One text is dropped at the end here and two in the next call; the rows that remain still
    // have the index of their text.
    fillLeadingTexts(ui->m_pMinimizationPriorityCB, getMinimizationPriorityNameList(), 1);
    fillLeadingTexts(ui->m_pSurfacePriorityCB, getSurfacePriorityNameList(), 2);
}
