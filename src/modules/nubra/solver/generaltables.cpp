// Getters of the general, execution and physical-model option tables.
#include "modules/nubra/solver/generaltables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"

// Hands out the option tables by forwarding to the one SOptionTables object that optionTables()
// builds on its first use and keeps. Getters that return a const reference show that object
// itself, so a later change to a table is seen through a reference already held. Getters that
// return by value give a snapshot, which such a change does not reach.
const QStringList& getInputFileModeName() { return optionTables().g_sInputFileModeName; }
// The order offered is 2, 1, 3, 0: position 0 holds the value 2, which is "Default" in the display
// names, while entry 0 of those names is "None".
QVector<int> getWallFunctionValueList() { return optionTables().g_eWallFunctionValueList; }
QStringList getWallFunctionDisplayNameList() { return optionTables().g_sWallFunctionDisplayNameList; }
QStringList getWallFunctionNameList() { return optionTables().g_sWallFunctionNameList; }
QStringList getCropMethodText() { return optionTables().g_sCropMethodText; }
const QStringList& getSurfaceCutNameList() { return optionTables().g_sSurfaceCutNameList; }
const QStringList& getSurfaceCutDisplayNameList() { return optionTables().g_sSurfaceCutDisplayNameList; }
const QStringList& getOverlapMethodNameList() { return optionTables().g_sOverlapMethodNameList; }
const QStringList& getOverlapMethodNameInFileList() { return optionTables().g_sOverlapMethodNameInFileList; }
const QVector<int>& getCutoffValueList() { return optionTables().g_nCutoffValueList; }
const QStringList& getCutoffNameInFileList() { return optionTables().g_sCutoffNameInFileList; }
const QVector<int>& getPhysicalModelValueList() { return optionTables().g_nPhysicalModelValueList; }
const QStringList& getPhysicalModelPrefix() { return optionTables().g_sPhysicalModelPrefix; }
const QStringList& getPhysicalModelNameList() { return optionTables().g_sPhysicalModelNameList; }
const QVector<int>& getChimeraModeValueList() { return optionTables().g_eChimeraModeValueList; }
const QStringList& getChimeraModeDisplayNameList() { return optionTables().g_sChimeraModeDisplayNameList; }
const QStringList& getChimeraModeNameList() { return optionTables().g_sChimeraModeNameList; }
