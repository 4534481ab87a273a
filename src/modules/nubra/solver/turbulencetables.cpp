// Getters of the turbulence option tables and the hybrid models per
// turbulence model.
#include "modules/nubra/solver/turbulencetables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"

// Gives access to the turbulence choices in two ways. The plain getters return const references to
// fields of the object behind optionTables(), so callers read the stored tables and cannot change
// them through these functions. The hybrid values depend on the chosen turbulence model, so they
// are built on each call instead of being read from a stored list. The values from either source
// serve as indices into the matching name lists, which are not filtered by model.
const QVector<int>& getTurbModelValueList() { return optionTables().g_nTurbModelValueList; }
const QStringList& getTurbModelNameList() { return optionTables().g_sTurbModelNameList; }
const QStringList& getTurbModelDisplayNameList() { return optionTables().g_sTurbModelDisplayNameList; }

QVector<int> getHybridModelValueList(TurbulenceModel_e model)
{
    // Braces select the initializer-list constructor, giving one element with the value 0.
    // Parentheses would mean a size of zero and an empty list. Since 0 is always in, the result is
    // never empty, whatever the model.
    QVector<int> list{0};
    if (model == TURBULENCE_MODEL_TNT) {
        list.append(1);
    } else if (model == TURBULENCE_MODEL_SST) {
        // Appends three elements in one call, so SST ends with {0, 2, 3, 4}. Position and value
        // part here: the second entry is 2, and it is the value that indexes the hybrid name
        // lists.
        list.append({2, 3, 4});
    }
    return list;
}

const QStringList& getHybridModelDisplayNameList() { return optionTables().g_sHybridModelDisplayNameList; }
const QStringList& getHybridModelNameList() { return optionTables().g_sHybridModelNameList; }
const QVector<int>& getFkMethodValueList() { return optionTables().g_FkMethodValueList; }
const QStringList& getFkMethodDisplayNameList() { return optionTables().g_sFkMethodDisplayNameList; }
const QStringList& getFkMethodNameList() { return optionTables().g_sFkMethodNameList; }
const QVector<int>& getSGSLengthValueList() { return optionTables().g_SGSLengthValueList; }
const QStringList& getSGSLengthDisplayNameList() { return optionTables().g_sSGSLengthDisplayNameList; }
const QStringList& getSGSLengthNameList() { return optionTables().g_sSGSLengthNameList; }
const QVector<int>& getZonalTurbulenceValueList() { return optionTables().g_eZonalTurbulenceValueList; }
const QStringList& getZonalTurbulenceDisplayNameList() { return optionTables().g_sZonalTurbulenceDisplayNameList; }
const QStringList& getZonalTurbulenceNameList() { return optionTables().g_sZonalTurbulenceNameList; }
const QVector<int>& getGridLengthScaleValueList() { return optionTables().g_eGridLengthScaleValueList; }
const QStringList& getGridLengthScaleDisplayNameList() { return optionTables().g_sGridLengthScaleDisplayNameList; }
const QStringList& getGridLengthScaleNameList() { return optionTables().g_sGridLengthScaleNameList; }
const QVector<int>& getGISShieldValueList() { return optionTables().g_GISShieldValueList; }
const QStringList& getGISShieldDisplayNameList() { return optionTables().g_sGISShieldDisplayNameList; }
const QStringList& getGISShieldNameList() { return optionTables().g_sGISShieldNameList; }
// The field behind this getter carries no "Value" in its name, unlike its neighbours, but it is
// the list of int values that goes with the filter names.
const QVector<int>& getTurbFilterValueList() { return optionTables().g_nTurbFilterList; }
const QStringList& getTurbFilterNameList() { return optionTables().g_sTurbFilterNameList; }
const QVector<int>& getTurbOrderValueList() { return optionTables().g_eTurbOrderValueList; }
const QStringList& getTurbOrderNameList() { return optionTables().g_sTurbOrderNameList; }
// A list apart from getTurbOrderNameList, so the text written to a file can differ from the text
// shown for the same order value.
const QStringList& getTurbOrderNameInFileList() { return optionTables().g_sTurbOrderNameInFileList; }
const QVector<int>& getTurbSchemeValueList() { return optionTables().g_nTurbSchemeValueList; }
const QStringList& getTurbSchemeNameList() { return optionTables().g_sTurbSchemeNameList; }
