// Getters of the chimera, growth, realizability and output tables.
#include "modules/nubra/solver/chimeratables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"

// Hands out the chimera, growth, realizability and output tables as read-only references into the
// shared option table store, and adds two small lookups of its own. Nothing is copied by the list
// getters, so a caller that wants to change a list needs its own copy. The two lookups answer
// unknown input with a neutral result, an empty text or a zero weight, instead of failing.
const QStringList& getGrowthNameList() { return optionTables().g_sGrowthNameList; }
const QStringList& getCuttingAlgorithmDisplayNameList() { return optionTables().g_sCuttingAlgorithmDisplayNameList; }
const QStringList& getCuttingAlgorithmNameList() { return optionTables().g_sCuttingAlgorithmNameList; }
const QVector<int>& getInterpolationValueList() { return optionTables().g_eInterpolationValueList; }
const QStringList& getInterpolationNameList() { return optionTables().g_sInterpolationNameList; }
const QStringList& getTrilinearDisplayNameList() { return optionTables().g_sTrilinearDisplayNameList; }
const QStringList& getTrilinearNameList() { return optionTables().g_sTrilinearNameList; }
const QStringList& getAutoEnclaveDisplayNameList() { return optionTables().g_sAutomaticEnclaveDisplayNameList; }
const QStringList& getAutoEnclaveNameList() { return optionTables().g_sAutomaticEnclaveNameList; }
const QStringList& getSuitabilityDisplayNameList() { return optionTables().g_sSuitabilityDisplayNameList; }
const QStringList& getSuitabilityNameList() { return optionTables().g_sSuitabilityNameList; }
const QStringList& getMinimizationPriorityNameList() { return optionTables().g_sMinimizationPriorityNameList; }
const QVector<int>& getRealizeRSMValueList() { return optionTables().g_eRealizeRSMValueList; }
const QStringList& getRealizeRSMNameList() { return optionTables().g_sRealizeRSMNameList; }
const QVector<int>& getSurfaceCutValueList() { return optionTables().g_eSurfaceCutValueList; }
const QVector<int>& getSurfacePriorityValueList() { return optionTables().g_eSurfacePriorityValueList; }
const QStringList& getSurfacePriorityNameList() { return optionTables().g_sSurfacePriorityNameList; }
const QStringList& getNubraOutputOverwriteNameList() { return optionTables().g_sOverwriteNameList; }

// Only the five negative codes have a word; zero, positive numbers and codes below -5 all give an
// empty text, which a caller can use to tell that the code is not a scope word.
QString getScopeName(qint64 scope)
{
    switch (scope) {
    case -1:
        return QStringLiteral("global");
    case -2:
        return QStringLiteral("all.zones");
    case -3:
        return QStringLiteral("all.bodies");
    case -4:
        return QStringLiteral("all.formations");
    case -5:
        return QStringLiteral("all.forces");
    default:
        return QString();
    }
}

double getMinimizationPriorityValue(MinimizationPriority_e priority, SuitabilityParameter_e parameter)
{
    // The position is the priority's value, so the order here must follow the enum: priority 0
    // gives 0.1 and priority 3 gives 1.5. A new priority inside the checked range needs its own
    // entry here.
    static const double weights[] = {0.1, 0.5, 1.0, 1.5, 1e10};
    // The range test comes before the array access and keeps priorities outside the table from
    // being used as an index.
    if (parameter != SUITABILITY_MAX_DIAGONAL || priority < MINIMIZATION_PRIORITY_HIGHEST
        || priority > MINIMIZATION_PRIORITY_LOWEST) {
        return 0.0;
    }
    return weights[priority];
}
