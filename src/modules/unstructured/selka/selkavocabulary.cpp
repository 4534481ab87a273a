// The getters of the Selka vocabulary: per-call lists built here, process-wide
// lists handed out from the store.
#include "modules/unstructured/selka/selkavocabulary.h"

#include "modules/unstructured/selka/internal/selkavocabularystore.h"
#include "modules/unstructured/common/internal/vocabularyhelpers.h"

using namespace unstructured_internal;

// Answers look-ups for the Selka settings from parallel lists: where a choice has both a display
// list and a word list, one index selects the matching entry in each, so an entry inserted in one
// list alone would pair labels with the wrong words. Value lists set the order of the choices and
// may reorder numbers or offer fewer than there are names. Fixed lists are literals here; the
// others are read through selkaVocabularyStore() on each call, so no getter keeps a state of its
// own.
QStringList getSelkaScopeNameList()
{
    return {"Blocks", "Boundary Condition", "Solve", "Mean-Flow", "Turbulence"};
}

QIcon getSelkaScopeIcon(SelkaScope_e scope)
{
    // The scope is used directly as the index, so the paths must stay in the order of the enum:
    // reordering them would give a scope another scope's icon.
    static const char* const paths[] = {":/Icons/zone.ico", ":/Icons/boundary.ico", ":/Icons/solver.png",
                                        ":/Icons/flow.png", ":/Icons/turbulence.png"};
    // An enum variable can hold a number cast from outside its named values. The range test has to
    // come before the array access, which has no bounds check of its own.
    if (scope < SELKA_SCOPE_BLOCKS || scope > SELKA_SCOPE_TURBULENCE) {
        return QIcon();
    }
    return resourceIcon(paths[scope]);
}

// One scope can gather several sections: mean flow takes four, one for inviscid flow and three
// viscous ones, and turbulence takes three. A caller has to go through the whole list rather than
// take its first entry.
QStringList getSelkaScopeHeaderList(SelkaScope_e scope)
{
    switch (scope) {
    case SELKA_SCOPE_BLOCKS:
        return {"--uns"};
    case SELKA_SCOPE_BC:
        return {"--bc"};
    case SELKA_SCOPE_SOLVE:
        return {"--solve"};
    case SELKA_SCOPE_MEAN_FLOW:
        return {"ideal.gas.mf.inviscid", "ideal.gas.mf.viscous", "ideal.gas.mf.tnt", "ideal.gas.mf.sst"};
    case SELKA_SCOPE_TURBULENCE:
        return {"turbulent.kw.tnt", "turbulent.kw.sst", "turbulent.kw.sst.sas"};
    default:
        return {};
    }
}

// The type serves as a position in the stored name list, so the order of that list has to follow
// the enum.
QString getSelkaItemTypeName(SelkaItemType_e type)
{
    return nameAt(selkaVocabularyStore().g_sSelkaItemNameList, type);
}

QString getSelkaItemTypeSingleName(SelkaItemType_e type)
{
    return nameAt(selkaVocabularyStore().g_sSelkaItemTypeSingleNameList, type);
}

// Icons are chosen by a switch, independently of the name lists, so a type can have a name and
// still get a null icon.
QIcon getSelkaItemTypeIcon(SelkaItemType_e type)
{
    switch (type) {
    case SELKA_ITEM_BLOCK:
        return resourceIcon(":/Icons/zone.ico");
    case SELKA_ITEM_LOG:
        return resourceIcon(":/Icons/log.png");
    default:
        return QIcon();
    }
}

QVector<int> getSelkaBCTypeValueList() { return {0, 1, 2, 3}; }
const QStringList& getSelkaBCTypeDisplayNameList() { return selkaVocabularyStore().g_sSelkaBCTypeNameList; }
// The two blanks hold places 0 and 1, so that 2 finds "symmetry" and 3 finds "2d". bcTypeWord() in
// unsblock.cpp takes a blank as the sign to go on to the sub-type.
QStringList getSelkaBCTypeNameList() { return {"", "", "symmetry", "2d"}; }

// Walls and farfields share one numbering of sub-types, whose numbers index the sub-type name
// lists directly. Only 1 is offered for both; farfield then jumps to 5 because 2 to 4 are wall
// kinds.
QVector<int> getSelkaBCSubTypeList(qint64 bcType)
{
    switch (bcType) {
    case SELKA_BC_WALL:
        return {1, 2, 3, 4};
    case SELKA_BC_FARFIELD:
        return {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    default:
        return {};
    }
}

const QStringList& getSelkaBCSubTypeDisplayNameList() { return selkaVocabularyStore().g_sSelkaBCSubTypeNameList; }

// The list has seventeen entries, for sub-types 0 to 16. The blanks keep the later words in place:
// without the one at 4, sub-type 5 would give "riemann.outlet" instead of "riemann".
QStringList getSelkaBCSubTypeNameList()
{
    // Default and the wall-function no-slip wall have no word of their own.
    return {"", "", "impermeable.wall", "noslip.wall", "", "riemann", "riemann.outlet", "riemann.inlet", "turkel",
            "turkel.outlet", "turkel.inlet", "inout", "outlet", "inlet", "extrap", "fixed", "Stagnation-Inlet"};
}

QVector<int> getSelkaEOSValueList() { return {0, 1, 2}; }
QStringList getSelkaEOSDisplayNameList() { return {"Ideal Air", "Equilibrium Gas", "Nonequilibrium Gas"}; }
QStringList getSelkaEOSNameList() { return {"eos.ideal.gas", "eos.equilibrium.gas", "eos.nonequilibrium.gas"}; }

QVector<int> getSelkaTimeMarchingValueList() { return {0, 1, 2}; }
QStringList getSelkaTimeMarchingDisplayNameList() { return {"Steady State", "Dual Time", "Explicit Unsteady"}; }

QVector<int> getSelkaMethodValueList() { return {0, 1, 2}; }
QStringList getSelkaMethodDisplayNameList() { return {"Implicit (Krylov)", "Implicit (PGS)", "Explicit"}; }
QStringList getSelkaMethodNameList() { return {".petsc", ".pgs", ".euler"}; }

QVector<int> getSelkaImplicitMultistageValueList() { return {0, 1, 2, 3}; }
QStringList getSelkaImplicitMultistageDisplayNameList() { return {"None", "RK3", "RK5", "B2"}; }
QStringList getSelkaImplicitMultistageNameList() { return {"", ".rk3.R", ".rk5.R", ".b2"}; }

// The value -1 must be tested before it is used as an index into the two lists below. Only 0
// ("euler") and 1 ("rk3") have an entry there.
QVector<int> getSelkaExplicitMultistageValueList() { return {-1, 0, 1}; }
QStringList getSelkaExplicitMultistageDisplayNameList() { return {"Euler", "rk3-tvd"}; }
QStringList getSelkaExplicitMultistageNameList() { return {"euler", "rk3"}; }

// The stored number is one less than the order it stands for: 0 is first order and 1 is second.
QVector<int> getSelkaSpatialOrderValueList() { return {0, 1}; }
QStringList getSelkaSpatialOrderDisplayNameList() { return {"1st", "2nd"}; }

// The extra name sits at index 4, after the offered values 0 to 3, so it does not shift any of
// them. A new limiter placed before it would move "1st" away from that index.
QVector<int> getSelkaLimiterValueList() { return {0, 1, 2, 3}; }
QStringList getSelkaLimiterDisplayNameList() { return {"MLP", "Venka", "MLP (2D)", "Venka (2D)", "1st"}; }
QStringList getSelkaLimiterNameList() { return {"mlp.3d", "venka.3d", "mlp.2d", "venka.2d", "1st"}; }

// These numbers are not indexes into the name lists. AUSM is 1 in both variants, yet it stands at
// position 1 for ideal gas and at position 0 otherwise.
QVector<int> getSelkaConvectionFluxValueList(bool idealGas)
{
    return idealGas ? QVector<int>{0, 1, 2} : QVector<int>{1, 3, 4};
}

QStringList getSelkaConvectionFluxDisplayNameList(bool idealGas)
{
    return idealGas ? QStringList{"HLLC.ROE", "AUSM", "AUFSR+"} : QStringList{"AUSM", "AUSM_DV", "STEGER"};
}

// Use the same flag here as for the display names. Position 0 means "hllc.roe" with ideal gas but
// "ausm" without it.
QStringList getSelkaConvectionFluxNameList(bool idealGas)
{
    return idealGas ? QStringList{"hllc.roe", "ausm", "aufsr+"} : QStringList{"ausm", "ausm.dv", "steger"};
}

// A position that is valid under one flag may not exist under the other: 3 is "matrix.free" for
// ideal gas, while the other variant has position 0 alone. Check a stored position again when the
// equation of state changes.
QVector<int> getSelkaConvectionJacobianValueList(bool idealGas)
{
    return idealGas ? QVector<int>{0, 1, 2, 3} : QVector<int>{4};
}

QStringList getSelkaConvectionJacobianDisplayNameList(bool idealGas)
{
    return idealGas ? QStringList{"HLLC.ROE", "VAN.LEER", "ROSSOW Low Mach", "Matrix Free"} : QStringList{"Steger"};
}

QStringList getSelkaConvectionJacobianNameList(bool idealGas)
{
    return idealGas ? QStringList{"hllc.roe", "van.leer", "rossow.low.mach", "matrix.free"} : QStringList{"steger"};
}

QVector<int> getSelkaCellGradientEstimationValueList() { return {0, 1, 2, 3, 4}; }

QStringList getSelkaCellGradientEstimationDisplayNameList()
{
    return {"Green.Gauss.Node", "Green.Gauss.Cell", "Least Square 1", "Least Square 2", "Least Square 5"};
}

QStringList getSelkaCellGradientEstimationNameList()
{
    // "lease" is the solver's own spelling.
    return {"green.gauss.node", "green.gauss.cell", "least.square.1", "least.square.2", "lease.square.5"};
}

QVector<int> getSelkaFaceGradientEstimationValueList() { return {0, 1, 2}; }
QStringList getSelkaFaceGradientEstimationDisplayNameList() { return {"Diamond", "Thin Layer", "Hasselbacher"}; }
QStringList getSelkaFaceGradientEstimationNameList() { return {"diamond", "thin.layer", "hasselbacher"}; }

QVector<int> getSelkaWallDistanceEstimationValueList() { return {0, 1, 2}; }
QStringList getSelkaWallDistanceEstimationDisplayNameList() { return {"Exact", "Quick", "Exact High Order"}; }
QStringList getSelkaWallDistanceEstimationNameList() { return {"exact", "quick", "exact.hiorder"}; }

// The model words cannot be derived from the turbulence section names: "kw-SST-SAS" here
// corresponds to "turbulent.kw.sst.sas" in getSelkaScopeHeaderList(). A new model needs an entry
// in both places.
QVector<int> getSelkaTurbModelValueList() { return {0, 1, 2}; }
QStringList getSelkaTurbModelDisplayNameList() { return {"KW-TNT", "KW-SST", "KW-SST-SAS"}; }
QStringList getSelkaTurbModelNameList() { return {"kw-TNT", "kw-SST", "kw-SST-SAS"}; }

// The row in a combo box differs from the stored value here. The second row carries value 2, which
// the name lists, indexed by value, turn into "Automatic (incompressible)" and
// "automatic.wall.function".
QVector<int> getSelkaWallFunctionValueList() { return {0, 2, 1}; }

QStringList getSelkaWallFunctionDisplayNameList()
{
    return {"None (y+ < 1)", "Nichols (compressible)", "Automatic (incompressible)"};
}

// bcTypeWord() in unsblock.cpp uses these words for wall sub-type 4. Value 0 gives "noslip.wall",
// the same word that sub-type 3 has.
QStringList getSelkaWallFunctionNameList()
{
    return {"noslip.wall", "nichols.wall.function", "automatic.wall.function"};
}

QVector<int> getSelkaTurbOrderValueList() { return {0, 1}; }
QStringList getSelkaTurbOrderDisplayNameList() { return {"1st", "Mean Flow"}; }
QStringList getSelkaTurbOrderNameList() { return {"1st", "mean-flow"}; }

QStringList getSelkaGrowthMethodNameList() { return {"cfl.linear", "cfl.exponential", "cfl.tangential"}; }
QStringList getPositionStampNameList() { return {"sequential", "overwrite"}; }
QStringList getSelkaLogIntervalNameList() { return {"iter", "step", "pos"}; }
QStringList getSelkaTableShapeNameList() { return {"vertical", "horizontal"}; }

// The label and the word are separate texts, not two spellings by one rule: value 1 shows "FV_UNS"
// but is written as "fvuns".
QVector<int> getSelkaFileFormatValueList() { return {0, 1}; }
QStringList getSelkaFileFormatDisplayNameList() { return {"CGNS", "FV_UNS"}; }
QStringList getSelkaFileFormatNameList() { return {"cgns", "fvuns"}; }

QVector<int> getSelkaTableTypeValueList() { return {0, 1, 2}; }
QStringList getSelkaTableTypeNameList() { return {"ray", "plane.bc", "bc"}; }

// A caller that keeps the reference sees what is later put into the list, while a copy stays as it
// was when taken. The same holds for the other getters that return references.
const QVector<int>& getThermodynamicsModelValueList() { return selkaVocabularyStore().g_nThermodynamicsModelValueList; }
const QStringList& getThermodynamicsModelValueNameList() { return selkaVocabularyStore().g_sThermodynamicsModelValueNameList; }
const QVector<int>& getSelkaKineticsModelValueList() { return selkaVocabularyStore().g_nSelkaKineticsModelValueList; }
const QStringList& getSelkaKineticsModelNameList() { return selkaVocabularyStore().g_sSelkaKineticsModelNameList; }
const QStringList& getSelkaKineticsModelDisplayNameList() { return selkaVocabularyStore().g_sSelkaKineticsModelDisplayNameList; }
const QVector<int>& getSelkaReverseReactionsValueList() { return selkaVocabularyStore().g_nSelkaReverseReactionsValueList; }
const QStringList& getSelkaReverseReactionsNameList() { return selkaVocabularyStore().g_sSelkaReverseReactionsNameList; }
const QStringList& getSelkaReverseReactionsDisplayNameList() { return selkaVocabularyStore().g_sSelkaReverseReactionsDisplayNameList; }
const QVector<int>& getSelkaTransportModelValueList() { return selkaVocabularyStore().g_nSelkaTransportModelValueList; }
const QStringList& getSelkaTransportModelNameList() { return selkaVocabularyStore().g_sSelkaTransportModelNameList; }
const QVector<int>& getDistributionTypeValueList() { return selkaVocabularyStore().g_nDistributionTypeValueList; }
const QStringList& getDistributionTypeNameList() { return selkaVocabularyStore().g_sDistributionTypeNameList; }

// Ask for names and descriptions with the same scope, since an entry is matched to its text by
// position alone.
const QStringList& getSelkaPlotParameterList(qint64 scope)
{
    return scopeList(selkaVocabularyStore().g_sSelkaPlotParameterExtractedNames, scope);
}

const QStringList& getSelkaPlotParameterDescription(qint64 scope)
{
    return scopeList(selkaVocabularyStore().g_sSelkaPlotParameterExtractedDescription, scope);
}

// Log parameters have lists separate from the plot and table ones, so a position found in one kind
// must not be used in another.
const QStringList& getSelkaLogParameterList(qint64 scope)
{
    return scopeList(selkaVocabularyStore().g_sSelkaLogParameterExtractedNames, scope);
}

const QStringList& getSelkaLogParameterDescription(qint64 scope)
{
    return scopeList(selkaVocabularyStore().g_sSelkaLogParameterExtractedDescription, scope);
}

const QStringList& getSelkaTableParameterList(qint64 scope)
{
    return scopeList(selkaVocabularyStore().g_sSelkaTableParameterExtractedNames, scope);
}

const QStringList& getSelkaTableParameterDescription(qint64 scope)
{
    return scopeList(selkaVocabularyStore().g_sSelkaTableParameterExtractedDescription, scope);
}

const QStringList& getSelkaComponentNameList() { return selkaVocabularyStore().g_sSelkaComponentNameList; }
// The species are held as positions in getSelkaComponentNameList(), not as names. An entry
// inserted ahead of them in that list would make these numbers point at other components.
const QVector<qint64>& getSelkaComponent5Species() { return selkaVocabularyStore().m_nSelkaComponent5Species; }
const QVector<qint64>& getSelkaComponent11Species() { return selkaVocabularyStore().m_nSelkaComponent11Species; }
