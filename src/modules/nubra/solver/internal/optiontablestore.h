// SOptionTables holds every process-wide table of the Nubra solver settings:
// the option tables (values offered, texts shown, input-file words), the item,
// variable, export-version and boundary-condition vocabularies, and the lists
// that the help-text and species parsers fill at module start. One instance
// exists, built completely on first use in the order the tables are specified;
// the getters of the public headers hand out its members.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Keeps the tables behind the solver's public getters in one shared object, so the references
// handed out stay valid until exit. Two kinds of data sit side by side: tables that are complete
// once the constructor has run, and extracted lists that the parsers fill later through the same
// object. Related lists belong together by position, not by key, so they must grow and be cleared
// in step. Whoever holds a reference to an extracted list sees it empty before the parsers run and
// filled afterwards.
struct SExportVersionMissingRow
{
    // The comparison is strict: with a threshold of 2.0, version 1.9 gets the row's features and
    // version 2.0 does not.
    double threshold; // the row applies to every version below this one
    QStringList features;
};

// Thread safety covers the construction alone. The extracted lists are changed later without a
// lock, so the parsers and clearExtractedNubraLists must not run while another thread reads them.
struct SOptionTables
{
    SOptionTables();

    // General, execution and physical models.
    QStringList g_sInputFileModeName;
    QVector<int> g_eWallFunctionValueList;
    QStringList g_sWallFunctionDisplayNameList;
    QStringList g_sWallFunctionNameList;
    QStringList g_sCropMethodText;
    QStringList g_sSurfaceCutDisplayNameList;
    QStringList g_sSurfaceCutNameList;
    QStringList g_sOverlapMethodNameList;
    QStringList g_sOverlapMethodNameInFileList;
    QVector<int> g_nCutoffValueList;
    QStringList g_sCutoffNameInFileList;
    QVector<int> g_nPhysicalModelValueList;
    QStringList g_sPhysicalModelNameList;
    QStringList g_sPhysicalModelPrefix;
    QVector<int> g_eChimeraModeValueList;
    QStringList g_sChimeraModeDisplayNameList;
    QStringList g_sChimeraModeNameList;

    // Created empty; the parsers fill them once at module start.
    QStringList g_sComponentNameList;
    // Positions in g_sComponentNameList of the neutral air species N2, O2, NO, N and O. That list
    // is seeded with the air species, so one parse gives 0, 1, 2, 3, 4. A second parse without a
    // clear would append the five again, whereas the name list is replaced.
    QVector<qint64> m_nComponent5Species;
    // The same for all eleven air species, ions and electron included: 0 to 10 after one parse.
    QVector<qint64> m_nComponent11Species;
    // One list per solver variant (TamrixSolver_e).
    QStringList g_sLogParameterExtractedNames[3];
    // Entry i explains entry i of the names of the same variant; ExtractLogData appends to both
    // together, also for the "default" it may add at the end.
    QStringList g_sLogParameterExtractedDescription[3];
    // For all five of these arrays the size 3 has to equal kVariantCount in the parsers:
    // variantList takes a reference to an array of exactly that size, so changing one alone does
    // not compile.
    QStringList g_sOutputParameterExtractedNames[3];
    // The file belonging to the output parameter at the same index, taken from between <<< and >>>
    // in its help line; a line without that part supplies the parameter's own name instead.
    QStringList g_sOutputParameterExtractedFileNames[3];
    // Gets an entry even when no description remains, an empty text, which keeps the three output
    // lists of a variant equally long.
    QStringList g_sOutputParameterExtractedDescription[3];

    // Turbulence.
    QVector<int> g_nTurbModelValueList;
    QStringList g_sTurbModelNameList;
    QStringList g_sTurbModelDisplayNameList;
    QStringList g_sHybridModelDisplayNameList;
    QStringList g_sHybridModelNameList;
    QVector<int> g_FkMethodValueList;
    QStringList g_sFkMethodDisplayNameList;
    QStringList g_sFkMethodNameList;
    QVector<int> g_SGSLengthValueList;
    QStringList g_sSGSLengthDisplayNameList;
    QStringList g_sSGSLengthNameList;
    QVector<int> g_eZonalTurbulenceValueList;
    QStringList g_sZonalTurbulenceDisplayNameList;
    QStringList g_sZonalTurbulenceNameList;
    QVector<int> g_eGridLengthScaleValueList;
    QStringList g_sGridLengthScaleDisplayNameList;
    QStringList g_sGridLengthScaleNameList;
    QVector<int> g_GISShieldValueList;
    QStringList g_sGISShieldDisplayNameList;
    QStringList g_sGISShieldNameList;
    QVector<int> g_nTurbFilterList;
    QStringList g_sTurbFilterNameList;
    QVector<int> g_eTurbOrderValueList;
    QStringList g_sTurbOrderNameList;
    QStringList g_sTurbOrderNameInFileList;
    QVector<int> g_nTurbSchemeValueList;
    QStringList g_sTurbSchemeNameList;

    // Numerical scheme.
    QVector<int> g_nEquationSetValueList;
    QStringList g_sEquationSetNameList;
    QVector<int> g_nTimeMarchingValueList;
    QStringList g_sTimeMarchingNameList;
    QVector<int> g_nTemporalOrderValueList;
    QStringList g_sTemporalOrderDisplayNameList;
    QStringList g_sTemporalOrderNameList;
    QVector<int> g_eSpatialOrderValueList;
    QStringList g_sSpatialOrderNameList;
    QStringList g_sSpatialOrderNameInFileList;
    QVector<qint64> g_nSpatialOrderScoreList;
    QVector<int> g_eSpatialOrderSubTypeValueList;
    QStringList g_sSpatialOrderSubTypeNameList;
    QStringList g_sSpatialOrderSubTypeNameInFileList;
    QVector<int> g_nMethodValueList;
    QStringList g_sMethodCBNameList;
    QVector<int> g_nExplicitNumericalSchemeValueList;
    QStringList g_sExplicitNumericalSchemeNameList;
    QVector<int> g_nImplicitNumericalSchemeValueList;
    QStringList g_sImplicitNumericalSchemeNameList;
    QVector<int> g_nLimiterValueList;
    QStringList g_sLimiterNameList;
    QVector<int> g_nTurbLimiterValueList;
    QStringList g_sTurbLimiterNameList;
    QVector<int> g_nConvectionFluxValueList;
    QStringList g_sConvectionFluxCBNameList;
    QStringList g_sConvectionFluxNameList;
    QVector<int> g_nConvectionJacobianValueList;
    QStringList g_sConvectionJacobianCBNameList;
    QStringList g_sConvectionJacobianNameList;
    QVector<int> g_nTurbConvectionJacobianValueList;
    QStringList g_sTurbConvectionJacobianCBNameList;
    QStringList g_sTurbConvectionJacobianNameList;
    QVector<int> g_HybridBlendValueList;
    QStringList g_sHybridBlendDisplayNameList;
    QStringList g_sHybridBlendNameList;
    QVector<int> g_eHybridCentralOrderValueList;
    QStringList g_sHybridCentralOrderNameList;

    // Chimera, growth, realizability and output.
    QStringList g_sGrowthNameList;
    QStringList g_sCuttingAlgorithmDisplayNameList;
    QStringList g_sCuttingAlgorithmNameList;
    QVector<int> g_eInterpolationValueList;
    QStringList g_sInterpolationNameList;
    QStringList g_sTrilinearDisplayNameList;
    QStringList g_sTrilinearNameList;
    QStringList g_sAutomaticEnclaveDisplayNameList;
    QStringList g_sAutomaticEnclaveNameList;
    QStringList g_sSuitabilityDisplayNameList;
    QStringList g_sSuitabilityNameList;
    QStringList g_sMinimizationPriorityNameList;
    QVector<int> g_eRealizeRSMValueList;
    QStringList g_sRealizeRSMNameList;
    QVector<int> g_eSurfaceCutValueList;
    QVector<int> g_eSurfacePriorityValueList;
    QStringList g_sSurfacePriorityNameList;
    QStringList g_sOverwriteNameList;

    // Thermochemistry.
    QStringList g_sMCGPresetNameList;
    QVector<int> g_nMCGPresetValueList;
    QVector<int> g_nMassDiffusionValueList;
    QStringList g_sMassDiffusionNameList;
    QStringList g_sMassDiffusionValueNameList;
    QStringList g_sMassDiffusionDisplayNameList;
    QVector<int> g_nChemicalKineticsValueList;
    QStringList g_sChemicalKineticsNameList;
    QStringList g_sChemicalKineticsDisplayNameList;
    QVector<int> g_nThermalRelaxationValueList;
    QStringList g_sThermalRelaxationNameList;
    QStringList g_sThermalRelaxationDisplayNameList;
    QVector<int> g_nThermodynamicalPropertiesValueList;
    QStringList g_sThermodynamicalPropertiesNameList;
    QStringList g_sThermodynamicalPropertiesDisplayNameList;
    QVector<int> g_nTransportModelValueList;
    QStringList g_sTransportModelNameList;
    QStringList g_sTransportModelDisplayNameList;
    QVector<int> g_nViscousModelValueList;
    QStringList g_sViscousModelNameList;
    QStringList g_sViscousModelDisplayNameList;
    QVector<int> g_nChemicalEquillibriumValueList;
    QStringList g_sChemicalEquillibriumNameList;
    QStringList g_sChemicalEquillibriumDisplayNameList;
    QVector<int> g_nNeqLimiterValueList;
    QStringList g_sNeqLimiterNameList;
    QVector<int> g_nNeqSchemeValueList;
    QStringList g_sNeqSchemeNameList;
    QStringList g_sNeqSchemeDisplayNameList;

    // Item types, solver variables and export versions.
    QStringList g_sItemTypeName;
    QStringList g_sItemTypeSingleName;
    QStringList g_sNUBRAVariableNameList;
    QVector<bool> g_bNUBRAVariableVisible;
    // Needs one closing entry after the last variable, because a variable's width is the next
    // start minus its own. Without it the getters would report start 0 and width 0 for the last
    // variable.
    QVector<qint64> g_nNUBRAVariableBitStart;
    // Not consulted by getExportVersionMissing, which compares its argument with the row
    // thresholds alone; a version absent from this list still gets an answer there.
    QVector<double> g_dExportVersionList;
    // Newest threshold first.
    QVector<SExportVersionMissingRow> m_exportVersionMissingRows;

    // Boundary conditions and integrators.
    QStringList g_sIntegratorNameList;
    QStringList g_sIntegratorDisplayNameList;
    QStringList g_sBCTypeNameList;
    QStringList g_sBCOutputNameList;
    QStringList g_sBCParameterNamesList;
    QStringList g_sBCParameterNamesInFileList;
    QStringList g_sEmptySubTypeList;
    QStringList g_sWallSubType;
    QStringList g_sFarfieldSubType;
    QStringList g_sEmeshSubTypeI;
    QStringList g_sEmeshSubTypeJ;
    QStringList g_sEmeshSubTypeK;
    QStringList g_sBCDetectNameList;
    QVector<int> g_eBCDetectValueList;
};

// The one instance, built on first use (thread-safe) and destroyed at exit.
SOptionTables& optionTables();
