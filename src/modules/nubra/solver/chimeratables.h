// The option tables of the CFL growth laws, the chimera options, the RSM
// realizability, the overwrite words of output files and the log scope
// words, with the weights that a minimization priority stands for. Options
// without a value list take the position in the name list as the value.
#pragma once

#include "modules/nubra/solver/nubraenums.h"

#include <QString>
#include <QStringList>
#include <QVector>

const QStringList& getGrowthNameList();
const QStringList& getCuttingAlgorithmDisplayNameList();
const QStringList& getCuttingAlgorithmNameList();
const QVector<int>& getInterpolationValueList();
const QStringList& getInterpolationNameList();
const QStringList& getTrilinearDisplayNameList();
const QStringList& getTrilinearNameList();
const QStringList& getAutoEnclaveDisplayNameList();
const QStringList& getAutoEnclaveNameList();
const QStringList& getSuitabilityDisplayNameList();
const QStringList& getSuitabilityNameList();
const QStringList& getMinimizationPriorityNameList();
const QVector<int>& getRealizeRSMValueList();
const QStringList& getRealizeRSMNameList();
const QVector<int>& getSurfaceCutValueList();
const QVector<int>& getSurfacePriorityValueList();
const QStringList& getSurfacePriorityNameList();
const QStringList& getNubraOutputOverwriteNameList();

// The scope word of a negative log or output scope code: -1 "global", -2
// "all.zones", -3 "all.bodies", -4 "all.formations", -5 "all.forces"; empty
// for every other code (an item id).
QString getScopeName(qint64 scope);
// The weight of a suitability parameter under a minimization priority: for
// parameter 2 (maximum diagonal) and priorities 0 to 4 the priority's weight
// (0.1, 0.5, 1, 1.5, 1e10); 0 in every other case, "Custom" and "Default"
// included.
double getMinimizationPriorityValue(MinimizationPriority_e priority, SuitabilityParameter_e parameter);
