// The getters of the Dravo vocabulary: per-call lists built here, process-wide
// lists handed out from the store.
#include "modules/unstructured/dravo/dravovocabulary.h"

#include "modules/unstructured/dravo/internal/dravovocabularystore.h"
#include "modules/unstructured/common/internal/vocabularyhelpers.h"

using namespace unstructured_internal;

// Turns the integer choices of a Dravo case into names, solver words and icons. Most lists are
// literals built on each call and paired by position, so inserting or moving an entry in one list
// means doing the same in its partners. Names and parameter lists that live in the vocabulary
// store are reached through dravoVocabularyStore(), where nameAt picks a name by type and
// scopeList picks a list by scope. The last function works the other way and derives a boundary
// type from an imported name.
QStringList getDravoScopeHeaderList(DravoScope_e scope)
{
    static const char* const headers[] = {"--uns",        "--bc",
                                          "--solve",      "ablation.energy.eq",
                                          "ablation.gas", "ablation.decomposition",
                                          "ablation.grid.movement"};
    // This test is all that guards the raw array below. The enumerators must stay consecutive from
    // 0 and in the order of the seven headers, so a new scope needs a new entry there and a new
    // upper bound here.
    if (scope < DRAVO_SCOPE_BLOCKS || scope > DRAVO_SCOPE_ABLATION_GRID_MOVEMENT) {
        return {};
    }
    return {QString::fromLatin1(headers[scope])};
}

QIcon getDravoScopeIcon(DravoScope_e scope)
{
    // Indexed by scope like the headers, so it needs one path per scope even though the last four
    // scopes share the flow icon.
    static const char* const paths[] = {":/Icons/zone.ico", ":/Icons/boundary.ico", ":/Icons/solver.png",
                                        ":/Icons/flow.png", ":/Icons/flow.png",     ":/Icons/flow.png",
                                        ":/Icons/flow.png"};
    if (scope < DRAVO_SCOPE_BLOCKS || scope > DRAVO_SCOPE_ABLATION_GRID_MOVEMENT) {
        return QIcon();
    }
    return resourceIcon(paths[scope]);
}

QStringList getDravoScopeNameList()
{
    // Seven names in scope order; position 4, for example, is "Ablation Gas", whose help-text
    // header is "ablation.gas".
    return {"Blocks",       "Boundary Condition",     "Solve", "Ablation Energy Eq",
            "Ablation Gas", "Ablation Decomposition", "Ablation Grid Movement"};
}

QIcon getDravoItemTypeIcon(DravoItemType_e type)
{
    switch (type) {
    case DRAVO_ITEM_BLOCK:
        return resourceIcon(":/Icons/zone.ico");
    case DRAVO_ITEM_LOG:
        return resourceIcon(":/Icons/log.png");
    default:
        return QIcon();
    }
}

QString getDravoItemTypeName(DravoItemType_e type)
{
    return nameAt(dravoVocabularyStore().g_sDravoItemNameList, type);
}

QString getDravoItemTypeSingleName(DravoItemType_e type)
{
    return nameAt(dravoVocabularyStore().g_sDravoItemTypeSingleNameList, type);
}

QVector<int> getDravoBCTypeValueList() { return {0, 1, 2, 3}; }
// The position is the stored value, so 0 writes "solid.wall" and 3 writes "2d".
QStringList getDravoBCTypeNameList() { return {"solid.wall", "axis", "symmetry", "2d"}; }
const QStringList& getDravoBCTypeDisplayNameList() { return dravoVocabularyStore().g_sDravoBCTypeNameList; }

QVector<int> getDravoBCSubTypeList(qint64 bcType)
{
    // Sub-types start at 1 because position 0 of the sub-type words is the empty word. Sub-type 3
    // therefore reads "convection" and 5 reads "radiation".
    return bcType == DRAVO_BC_WALL ? QVector<int>{1, 2, 3, 4, 5} : QVector<int>{};
}

QStringList getDravoBCSubTypeNameList() { return {"", "temperature", "heat_flux", "convection", "robin", "radiation"}; }
const QStringList& getDravoBCSubTypeDisplayNameList() { return dravoVocabularyStore().g_sDravoBCSubTypeNameList; }

QVector<int> getDravoEOSValueList() { return {0}; }
QStringList getDravoEOSNameList() { return {"eos.ablation"}; }
QStringList getDravoEOSDisplayNameList() { return {"Ablation"}; }

QVector<int> getDravoTimeMarchingValueList(bool ablation)
{
    // With ablation set, position 0 holds value 1. A combo index must therefore be turned into a
    // value through this list and not be stored directly.
    return ablation ? QVector<int>{1} : QVector<int>{0, 1};
}

QStringList getDravoTimeMarchingDisplayNameList(bool ablation)
{
    // Call this with the same flag as the value list. With different flags, position 0 could pair
    // "Steady State" with value 1.
    return ablation ? QStringList{"Unsteady"} : QStringList{"Steady State", "Unsteady"};
}

QVector<int> getDravoMethodValueList() { return {0, 1}; }
QStringList getDravoMethodNameList() { return {".petsc", ".euler"}; }
QStringList getDravoMethodDisplayNameList() { return {"Implicit (Krylov)", "Explicit"}; }

QVector<int> getDravoImplicitMultistageValueList() { return {0, 1, 2, 3}; }
// Value 0 adds nothing to the time-marching word, while value 2 adds ".rk5.R".
QStringList getDravoImplicitMultistageNameList() { return {"", ".rk3.R", ".rk5.R", ".b2"}; }
QStringList getDravoImplicitMultistageDisplayNameList() { return {"None", "RK3", "RK5", "B2"}; }

QVector<int> getDravoSpatialOrderValueList() { return {0, 1}; }
QStringList getDravoSpatialOrderDisplayNameList() { return {"1st", "2nd"}; }

QVector<int> getDravoLimiterValueList() { return {0, 1, 2, 3}; }
// Each 2D word stands two places after its 3D counterpart: 0 is "mlp.3d" and 2 is "mlp.2d".
QStringList getDravoLimiterNameList() { return {"mlp.3d", "venka.3d", "mlp.2d", "venka.2d", "1st"}; }
QStringList getDravoLimiterDisplayNameList() { return {"MLP", "Venka", "MLP (2D)", "Venka (2D)", "1st"}; }

QVector<int> getDravoConvectionFluxValueList() { return {0, 1, 2, 3}; }
QStringList getDravoConvectionFluxNameList() { return {"", "hllc.roe", "ausm", "aufsr+"}; }
QStringList getDravoConvectionFluxDisplayNameList() { return {"Default", "HLLC.ROE", "AUSM", "AUFSR+"}; }

QVector<int> getDravoConvectionJacobianValueList() { return {0, 1, 2, 3, 4}; }

QStringList getDravoConvectionJacobianNameList()
{
    // Value 0 has an empty word, which a combo box shows as "Default"; value 4 gives
    // "matrix.free".
    return {"", "hllc.roe", "van.leer", "rossow.low.mach", "matrix.free"};
}

QStringList getDravoConvectionJacobianDisplayNameList()
{
    return {"Default", "HLLC.ROE", "VAN.LEER", "ROSSOW Low Mach", "Matrix Free"};
}

QVector<int> getDravoCellGradientEstimationValueList() { return {0, 1, 2, 3, 4, 5}; }

QStringList getDravoCellGradientEstimationNameList()
{
    // "lease" is the solver's own spelling.
    return {"", "green.gauss.cell", "green.gauss.node", "least.square.1", "least.square.2", "lease.square.5"};
}

QStringList getDravoCellGradientEstimationDisplayNameList()
{
    // Labels use the normal spelling, so value 5 shows "Least Square 5" and stands for the word
    // "lease.square.5". Searching the words for a label would fail; go through the value.
    return {"Default", "Green.Gauss.Cell", "Green.Gauss.Node", "Least Square 1", "Least Square 2", "Least Square 5"};
}

QVector<int> getDravoFaceGradientEstimationValueList() { return {0, 1, 2, 3}; }
QStringList getDravoFaceGradientEstimationNameList() { return {"", "thin.layer", "hasselbacher", "diamond"}; }
QStringList getDravoFaceGradientEstimationDisplayNameList() { return {"Default", "Thin Layer", "Hasselbacher", "Diamond"}; }

QVector<int> getDravoTurbModelValueList() { return {0, 1}; }
QStringList getDravoTurbModelNameList() { return {"kw-TNT", "kw-SST"}; }
QStringList getDravoTurbModelDisplayNameList() { return {"KW-TNT", "KW-SST"}; }

QVector<int> getDravoWallFunctionValueList() { return {0, 1, 2}; }
// Value 2 has a real word, "noslip.wall", although its label says "None", so it must not be
// treated like the empty words of other lists.
QStringList getDravoWallFunctionNameList() { return {"nichols.wall.function", "automatic.wall.function", "noslip.wall"}; }

QStringList getDravoWallFunctionDisplayNameList()
{
    return {"Nichols (compressible)", "Automatic (incompressible)", "None (y+ < 1)"};
}

QVector<int> getDravoTurbOrderValueList() { return {0, 1, 2}; }
QStringList getDravoTurbOrderNameList() { return {"", "1st", "mean-flow"}; }
QStringList getDravoTurbOrderDisplayNameList() { return {"Default", "1st", "Mean Flow"}; }

QStringList getDravoGrowthMethodNameList() { return {"cfl.linear", "cfl.exponential", "cfl.tangential"}; }
QStringList getPositionStampNameOfDravoList() { return {"sequential", "overwrite"}; }
QStringList getDravoLogIntervalNameList() { return {"iter", "step", "pos"}; }
QStringList getDravoTableShapeNameList() { return {"vertical", "horizontal"}; }

QVector<int> getDravoFileFormatValueList() { return {0, 1}; }
QStringList getDravoFileFormatNameList() { return {"cgns", "orvel"}; }
QStringList getDravoFileFormatDisplayNameList() { return {"CGNS", "ORVEL"}; }

QVector<int> getDravoTableTypeValueList() { return {0, 1, 2}; }
// These words have no list of display names beside them.
QStringList getDravoTableTypeNameList() { return {"ray", "plane.bc", "bc"}; }

const QStringList& getDravoPlotParameterList(qint64 scope)
{
    // The reference is passed on without a copy, so a caller that wants a list of its own must
    // make one.
    return scopeList(dravoVocabularyStore().g_sDravoPlotParameterExtractedNames, scope);
}

const QStringList& getDravoPlotParameterDescription(qint64 scope)
{
    return scopeList(dravoVocabularyStore().g_sDravoPlotParameterExtractedDescription, scope);
}

const QStringList& getDravoLogParameterList(qint64 scope)
{
    return scopeList(dravoVocabularyStore().g_sDravoLogParameterExtractedNames, scope);
}

const QStringList& getDravoLogParameterDescription(qint64 scope)
{
    return scopeList(dravoVocabularyStore().g_sDravoLogParameterExtractedDescription, scope);
}

const QStringList& getDravoTableParameterList(qint64 scope)
{
    return scopeList(dravoVocabularyStore().g_sDravoTableParameterExtractedNames, scope);
}

const QStringList& getDravoTableParameterDescription(qint64 scope)
{
    return scopeList(dravoVocabularyStore().g_sDravoTableParameterExtractedDescription, scope);
}

DravoBCType_e getDravoBCTypeForBCName(const QMap<QString, bool>& wallNames, const QString& name)
{
    // The map is asked first, and its entry is final even when it is false: a map with
    // "Inner_WALL" set to false gives DRAVO_BC_NONE although the name contains "WALL". The name
    // "inner_wall" misses that entry because of its letter case, falls through to the text test
    // and becomes a wall.
    const auto found = wallNames.constFind(name);
    if (found != wallNames.constEnd())
        return found.value() ? DRAVO_BC_WALL : DRAVO_BC_NONE;
    return name.contains(QLatin1String("WALL"), Qt::CaseInsensitive) ? DRAVO_BC_WALL : DRAVO_BC_NONE;
}
