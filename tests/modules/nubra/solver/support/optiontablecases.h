// The option tables of the Nubra solver as rows for one invariant test that
// runs in both start-up states: the batch state (lists as built) and the
// window state (after the Nubra module pruned its value lists). Each row
// names the option's value list, its name lists and the values it must offer
// in the order they must be offered.
#pragma once

#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"

#include <QMetaType>
#include <QStringList>
#include <QTest>
#include <QVector>

// Turns the getters of the solver's option tables into QTest data rows and checks one such row for
// consistency. addRows passes the lists and the expected values through option, which packs them
// into an SOptionTableCase stored under the column "option"; checkRow then works on one such case.
// A value is an index into the name lists, not a position in the value list, so values may be
// offered in any order or left out while the names keep their length. The getters are read when
// addRows runs, so any pruning must be done before addRows(true) is called.
struct SOptionTableCase
{
    // Empty for an option without a value list.
    QVector<int> values;
    // Parallel to names: whether the list holds input-file words.
    QVector<QStringList> names;
    // Has one entry for each entry of names; checkRow reads both by the same index, so whoever
    // appends to one must append to the other.
    QVector<bool> isWordList;
    // Compared with values element by element, so order counts. Empty for an option without a
    // value list, which makes that comparison pass trivially.
    QVector<int> expectedValues;
};
// Lets QTest store the struct in a data column and fetch it again. It has to stand outside the
// namespace and after the complete struct.
Q_DECLARE_METATYPE(SOptionTableCase)

namespace optiontablecases {

// Builds a row from at most one shown list and one word list, with the shown list first because
// checkRow looks for it at index 0. Wall function gets isWordList {false, true}; cutoff, which has
// no shown list, gets {true}.
inline SOptionTableCase option(const QVector<int>& values, const QStringList& shown, const QStringList& word,
                               const QVector<int>& expected)
{
    SOptionTableCase c;
    c.values = values;
    c.expectedValues = expected;
    // An empty list is left out instead of stored, since a stored one would fail the equal-length
    // check in checkRow.
    if (!shown.isEmpty()) {
        c.names.append(shown);
        c.isWordList.append(false);
    }
    if (!word.isEmpty()) {
        c.names.append(word);
        c.isWordList.append(true);
    }
    return c;
}

// The rows of every option; pruned selects the window state's value lists.
inline void addRows(bool pruned)
{
    // The column must exist before the first newRow, and its type must match what the row lambda
    // streams in.
    QTest::addColumn<SOptionTableCase>("option");
    // Stands for a list the option does not have; option() skips it.
    const QStringList none;
    // The case is copied into the test table, so a case must be complete before it is passed here.
    auto row = [](const char* name, const SOptionTableCase& c) { QTest::newRow(name) << c; };

    // General, execution and physical models.
    row("input-file mode", option({}, none, getInputFileModeName(), {}));
    // The first value offered is 2, so the first entry is the name at index 2, not the first name
    // in the list.
    row("wall function", option(getWallFunctionValueList(), getWallFunctionDisplayNameList(),
                                getWallFunctionNameList(), {2, 1, 3, 0}));
    row("crop method", option({}, getCropMethodText(), none, {}));
    row("surface cut", option(getSurfaceCutValueList(), getSurfaceCutDisplayNameList(), getSurfaceCutNameList(),
                              {0, 1, 2, 3, 4}));
    row("overlap method", option({}, getOverlapMethodNameList(), getOverlapMethodNameInFileList(), {}));
    row("cutoff", option(getCutoffValueList(), none, getCutoffNameInFileList(), {0, 1, 2, 3, 4, 5}));
    SOptionTableCase physical = option(getPhysicalModelValueList(), getPhysicalModelNameList(),
                                       getPhysicalModelPrefix(), {0, 1, 2, 3, 4});
    row("physical model", physical);
    row("zone chimera mode", option(getChimeraModeValueList(), getChimeraModeDisplayNameList(),
                                    getChimeraModeNameList(), {0, 1, 2}));

    // Turbulence.
    row("turbulence model", option(getTurbModelValueList(), getTurbModelDisplayNameList(), getTurbModelNameList(),
                                   {0, 2, 1, 3, 4, 5}));
    // The value list depends on the turbulence model passed in, while the name lists take no
    // argument. For SST the value 1 is not offered, yet the names must still reach index 4.
    row("hybrid model of SST", option(getHybridModelValueList(TURBULENCE_MODEL_SST),
                                      getHybridModelDisplayNameList(), getHybridModelNameList(), {0, 2, 3, 4}));
    row("fk method", option(getFkMethodValueList(), getFkMethodDisplayNameList(), getFkMethodNameList(),
                            {0, 1, 2, 3}));
    row("SGS length", option(getSGSLengthValueList(), getSGSLengthDisplayNameList(), getSGSLengthNameList(),
                             {4, 2, 3, 0, 1, 5}));
    row("zonal turbulence", option(getZonalTurbulenceValueList(), getZonalTurbulenceDisplayNameList(),
                                   getZonalTurbulenceNameList(), {0, 1, 2, 3}));
    row("grid length scale", option(getGridLengthScaleValueList(), getGridLengthScaleDisplayNameList(),
                                    getGridLengthScaleNameList(), {0, 1, 2}));
    row("GIS shield", option(getGISShieldValueList(), getGISShieldDisplayNameList(), getGISShieldNameList(),
                             {0, 1, 2, 3, 4}));
    // Starts at 1, so the name at index 0 exists without being offered.
    row("turbulence filter", option(getTurbFilterValueList(), getTurbFilterNameList(), none, {1, 2, 3}));
    row("turbulence order", option(getTurbOrderValueList(), getTurbOrderNameList(), getTurbOrderNameInFileList(),
                                   {0, 1, 2, 3, 4}));
    row("turbulence scheme", option(getTurbSchemeValueList(), getTurbSchemeNameList(), none, {0, 1, 2, 3, 4}));

    // Numerical scheme.
    row("equation set", option(getEquationSetValueList(), getEquationSetNameList(), none, {0, 1, 2}));
    row("time marching", option(getTimeMarchingValueList(), getTimeMarchingNameList(), none, {0, 1, 2}));
    row("temporal order", option(getTemporalOrderValueList(), getTemporalOrderDisplayNameList(),
                                 getTemporalOrderNameList(), {1, 0, 2}));
    SOptionTableCase spatial = option(getSpatialOrderValueList(), getSpatialOrderNameList(),
                                      getSpatialOrderNameInFileList(), {0, 1, 2, 4, 5, 6, 3});
    row("spatial order", spatial);
    row("spatial-order sub-type", option(getOrderSubTypeValueList(), getOrderSubTypeNameList(),
                                         getOrderSubTypeNameInfFileList(), {2, 0, 1, 3}));
    row("method", option(getMethodValueList(), getMethodCBNameList(), none, {0, 1, 2}));
    row("explicit scheme", option(getExplicitNumericalSchemeValueList(), getExplicitNumericalSchemeNameList(), none,
                                  {0, 1, 3, 2}));
    row("implicit scheme", option(getImplicitNumericalSchemeValueList(), getImplicitNumericalSchemeNameList(), none,
                                  {1, 0, 2, 3, 4}));
    row("limiter", option(getLimiterValueList(), getLimiterNameList(), none, {0, 1, 2, 3, 4, 5, 6, 7}));
    row("turbulence limiter", option(getTurbLimiterValueList(), getTurbLimiterNameList(), none, {0, 1, 2, 3, 5, 4}));
    // The window state lacks 4, 6 and 11, which leaves 12 of 15 values in unchanged order. As 14
    // is still offered, the name lists need at least 15 entries in both states.
    row("convection flux",
        option(getConvectionFluxValueList(), getConvectionFluxCBNameList(), getConvectionFluxNameList(),
               pruned ? QVector<int>{0, 1, 2, 14, 12, 3, 5, 7, 8, 9, 10, 13}
                      : QVector<int>{0, 1, 2, 14, 12, 4, 3, 5, 6, 7, 8, 9, 10, 11, 13}));
    row("convection Jacobian", option(getConvectionJacobianValueList(), getConvectionJacobianCBNameList(),
                                      getConvectionJacobianNameList(), {0, 1, 2, 7, 3, 4, 5, 6, 8}));
    row("turbulence convection Jacobian",
        option(getTurbConvectionJacobianValueList(), getTurbConvectionJacobianCBNameList(),
               getTurbConvectionJacobianNameList(), {1, 0}));
    row("hybrid blend", option(getHybridBlendValueList(), getHybridBlendDisplayNameList(), getHybridBlendNameList(),
                               {0, 1, 2, 3, 4, 5, 6}));
    row("hybrid central order", option(getHybridCentralOrderValueList(), getHybridCentralOrderNameList(), none,
                                       {0, 1}));

    // Chimera, growth, realizability and output.
    row("growth", option({}, getGrowthNameList(), none, {}));
    row("cutting algorithm", option({}, getCuttingAlgorithmDisplayNameList(), getCuttingAlgorithmNameList(), {}));
    row("interpolation", option(getInterpolationValueList(), getInterpolationNameList(), none, {0, 1, 2, 3}));
    row("trilinear", option({}, getTrilinearDisplayNameList(), getTrilinearNameList(), {}));
    row("automatic enclave", option({}, getAutoEnclaveDisplayNameList(), getAutoEnclaveNameList(), {}));
    row("suitability", option({}, getSuitabilityDisplayNameList(), getSuitabilityNameList(), {}));
    row("minimization priority", option({}, getMinimizationPriorityNameList(), none, {}));
    row("RSM realizability", option(getRealizeRSMValueList(), getRealizeRSMNameList(), none, {0, 1, 2}));
    row("surface priority", option(getSurfacePriorityValueList(), getSurfacePriorityNameList(), none,
                                   {0, 1, 2, 3, 4}));
    row("output overwrite", option({}, none, getNubraOutputOverwriteNameList(), {}));

    // Thermochemistry.
    row("MCG preset", option(getMCGPresetValueList(), getMCGPresetNameList(), none, {0, 6, 7, 1, 2, 3, 4, 5}));
    // This option has a second list of words, which option() cannot take, so it is appended by
    // hand before the row is added. The flags become {false, true, true}, and checkRow tests both
    // word lists at a "Default" entry.
    SOptionTableCase mass = option(getMassDiffusionValueList(), getMassDiffusionDisplayNameList(),
                                   getMassDiffusionNameList(), {3, 0, 1, 2});
    mass.names.append(getMassDiffusionValueNameList());
    mass.isWordList.append(true);
    row("mass diffusion", mass);
    row("chemical kinetics", option(getChemicalKineticsValueList(), getChemicalKineticsDisplayNameList(),
                                    getChemicalKineticsNameList(), {0, 1, 2}));
    row("thermal relaxation", option(getThermalRelaxationValueList(), getThermalRelaxationDisplayNameList(),
                                     getThermalRelaxationNameList(), {0, 1}));
    row("thermodynamic properties",
        option(getThermodynamicalPropertiesValueList(), getThermodynamicalPropertiesDisplayNameList(),
               getThermodynamicalPropertiesNameList(), {0, 1}));
    // The window state drops the last value, 3; the order of the others stays 1, 0, 2.
    row("transport model", option(getTransportModelValueList(), getTransportModelDisplayNameList(),
                                  getTransportModelNameList(), pruned ? QVector<int>{1, 0, 2} : QVector<int>{1, 0, 2, 3}));
    row("viscous model", option(getViscousModelValueList(), getViscousModelDisplayNameList(),
                                getViscousModelNameList(), {0, 1, 2}));
    row("chemical equilibrium",
        option(getChemicalEquillibriumValueList(), getChemicalEquillibriumDisplayNameList(),
               getChemicalEquillibriumNameList(), pruned ? QVector<int>{0, 1, 2} : QVector<int>{0, 1, 2, 3}));
    // Not affected by pruning, unlike the NEQ scheme below, where the window state keeps just the
    // value 0 out of seven.
    row("NEQ limiter", option(getNeqLimiterValueList(), getNeqLimiterNameList(), none, {0, 1, 2, 3, 4, 5}));
    row("NEQ scheme", option(getNeqSchemeValueList(), getNeqSchemeDisplayNameList(), getNeqSchemeNameList(),
                             pruned ? QVector<int>{0} : QVector<int>{0, 6, 3, 1, 2, 4, 5}));

    // Boundary conditions and integrators.
    row("integrator", option({}, getIntegratorDisplayNameList(), getIntegratorNameList(), {}));
    // The boundary-condition getters are dereferenced here, so their lists must exist by the time
    // the rows are added.
    row("boundary-condition type", option({}, *getBCTypeNameList(), *getBCOutputNameList(), {}));
    row("boundary-condition parameter", option({}, *getBCParameterNameList(), *getBCParameterFileNameList(), {}));
    row("wall detection", option(*getBCDetectValueList(), *getBCDetectNameList(), none, {0, 2, 1, 3}));
}

// The checks of one row: name lists of one length, every offered value named
// in each, the order offered, and an empty word for every "Default".
inline void checkRow(const SOptionTableCase& c)
{
    // Must come first, because first() below needs a non-empty list.
    QVERIFY(!c.names.isEmpty());
    // The first list sets the length for the others. For an option without values, this length
    // comparison and the "Default" check are all that is tested.
    const int length = c.names.first().size();
    QVERIFY(length > 0);
    for (const QStringList& list : c.names) {
        QCOMPARE(list.size(), length);
    }
    // Compares length, content and order at once, so a value list that was pruned or extended
    // unexpectedly fails here.
    QCOMPARE(c.values, c.expectedValues);
    for (int value : c.values) {
        // Keeps the value usable as an index into the name lists: with 15 names, 14 passes and 15
        // fails.
        QVERIFY2(value >= 0 && value < length, qPrintable(QString::number(value)));
        // Rejects a value offered twice: in {0, 1, 1} the count of 1 is 2.
        QCOMPARE(c.values.count(value), 1);
    }
    // The "Default" rule needs a shown text and a word to compare. A row whose first list holds
    // words, such as cutoff, or one with a single list, such as limiter, ends here.
    if (c.isWordList.first() || c.isWordList.size() < 2) {
        return; // no shown texts beside the words
    }
    // Runs over the whole name list rather than the offered values, so an entry whose value was
    // pruned is still checked.
    for (int value = 0; value < length; ++value) {
        // Matches the exact text; a name that merely contains "Default" is not held to the rule.
        if (c.names.first().at(value) != QLatin1String("Default")) {
            continue;
        }
        // Starts at 1 because index 0 is the shown list that was just read.
        for (int k = 1; k < c.names.size(); ++k) {
            if (c.isWordList.at(k)) {
                // The message prints the word that was found where an empty one was expected.
                QVERIFY2(c.names.at(k).at(value).isEmpty(), qPrintable(c.names.at(k).at(value)));
            }
        }
    }
}

} // namespace optiontablecases
