// Builds every table of the Nubra solver settings in one step, in the order
// in which the tables are specified: general, turbulence, numerical scheme,
// chimera and output, thermochemistry, item types, boundary conditions.
#include "modules/nubra/solver/internal/optiontablestore.h"

#include <initializer_list>

namespace {

// Texts are UTF-8 in this file ("SST ƔRT", "ΔQ option").
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    // One allocation for the whole list; the cast is needed because the initializer list counts in
    // size_t and the Qt list in int.
    result.reserve(static_cast<int>(list.size()));
    for (const char* text : list) {
        result.append(QString::fromUtf8(text));
    }
    return result;
}

} // namespace

// Fills the tables by hand, so the order inside each list carries meaning. A value list sets the
// order offered, and its numbers are indexes into the matching name lists: a name may move only
// together with its value, while the value list may be reordered freely as far as the names go.
// Its first entry has a second role wherever the list is passed to nubraOptionValue(), which falls
// back to it for a stored value the list does not hold.
SOptionTables::SOptionTables()
{
    // General, execution and physical models.
    g_sInputFileModeName = texts({"input_file", "geometry_input", "solver_input"});
    g_eWallFunctionValueList = {2, 1, 3, 0};
    g_sWallFunctionDisplayNameList = texts({"None", "Automatic", "Default", "Nichols"});
    // The values 0 and 2, "None" and "Default", both have an empty word, so the word alone does
    // not tell which of them was chosen.
    g_sWallFunctionNameList = texts({"", " automatic.wall.func.incompressible", "", " nichols.wall.func"});
    g_sCropMethodText = texts({"", "Maximum Points\nPer Zone", "Board Count"});
    // The fifth entry is empty in both surface-cut lists. It keeps the value 4 of
    // g_eSurfaceCutValueList, filled further down, inside their range.
    g_sSurfaceCutDisplayNameList = texts({"None", "Far", "Near", "Tight", ""});
    g_sSurfaceCutNameList = texts({"no", "far", "near", "tight", ""});
    g_sOverlapMethodNameList = texts({"None", "Overlap", "Project", "Seek"});
    g_sOverlapMethodNameInFileList = texts({"forcing", "force.overlap", "force.project", "force.seek"});
    g_nCutoffValueList = {0, 1, 2, 3, 4, 5};
    g_sCutoffNameInFileList = texts({"p", "T", "r", "pg", "pv", "cY"});
    g_nPhysicalModelValueList = {0, 1, 2, 3, 4};
    g_sPhysicalModelNameList = texts({"Ideal Air", "MPG", "GEOS", "Tait", "MCG"});
    g_sPhysicalModelPrefix = texts({"spg.", "mp.", "geos.", "tait.", "mcg."});
    g_eChimeraModeValueList = {0, 1, 2};
    g_sChimeraModeDisplayNameList = texts({"Automatic", "Manual", "Default"});
    g_sChimeraModeNameList = texts({"auto", "manual", ""});
    // The component list, the species sets and the help-text lists start empty.

    // Turbulence.
    g_nTurbModelValueList = {0, 2, 1, 3, 4, 5};
    g_sTurbModelNameList = texts({"tnt", "sst.gammaRt", "sst", "sa", "rsm", "earsm"});
    // The two escaped bytes are the UTF-8 form of one letter, which fromUtf8() joins again. A hex
    // escape takes in every hex digit that follows it; "R" is none, so the text needs no break
    // there.
    g_sTurbModelDisplayNameList = texts({"TNT", "SST \xC6\x94RT", "SST", "SA", "RSM", "EARSM"});
    g_sHybridModelDisplayNameList = texts({"None", "XLES", "DDES", "IDDES", "PANS"});
    g_sHybridModelNameList = texts({"", "xles", "ddes", "iddes", "pans"});
    g_FkMethodValueList = {0, 1, 2, 3};
    g_sFkMethodDisplayNameList = texts({"Const", "G & H", "F & Y", "Default"});
    g_sFkMethodNameList = texts({"fk.const", "fk.gah", "fk.fay", ""});
    // Offered as SLA, LSQ, Omega, Max, Volume, Default: the first value, 4, is entry 4 of the
    // names.
    g_SGSLengthValueList = {4, 2, 3, 0, 1, 5};
    g_sSGSLengthDisplayNameList = texts({"Max", "Volume", "LSQ", "Omega", "SLA", "Default"});
    g_sSGSLengthNameList = texts({"sg.delta.max", "sg.delta.volume", "sg.delta.lsq", "sg.delta.omega",
                                  "sg.delta.sla", ""});
    g_eZonalTurbulenceValueList = {0, 1, 2, 3};
    g_sZonalTurbulenceDisplayNameList = texts({"Inviscid", "No Source", "Baldwin-Lomax", "Default"});
    g_sZonalTurbulenceNameList = texts({"inviscid", "no.source", "baldwin.lomax", ""});
    g_eGridLengthScaleValueList = {0, 1, 2};
    g_sGridLengthScaleDisplayNameList = texts({"Volume", "Face Surface", "Default"});
    g_sGridLengthScaleNameList = texts({"gl.delta.volume", "gl.delta.max", ""});
    g_GISShieldValueList = {0, 1, 2, 3, 4};
    g_sGISShieldDisplayNameList = texts({"None", "Upwind-Central", "RANS-LES", "All", "Default"});
    // The values 0, 3 and 4 ("None", "All" and "Default") share the empty word, so a search for an
    // empty word finds 0 first.
    g_sGISShieldNameList = texts({"", "central.upwind", "subgrid.scale.filter", "", ""});
    // The value 0, "None", is not offered but keeps its place in the names. Without that entry the
    // value 1 would show "By Length" instead of "By Volume".
    g_nTurbFilterList = {1, 2, 3};
    g_sTurbFilterNameList = texts({"None", "By Volume", "By Length", "Default"});
    g_eTurbOrderValueList = {0, 1, 2, 3, 4};
    g_sTurbOrderNameList = texts({"1st", "2nd", "MP4", "MP5", "WENO5"});
    // The words begin with a point, to be joined to a word before them. First order, the value 0,
    // adds nothing.
    g_sTurbOrderNameInFileList = texts({"", ".2nd", ".mp4", ".mp5", ".weno5"});
    g_nTurbSchemeValueList = {0, 1, 2, 3, 4};
    g_sTurbSchemeNameList = texts({"Mean Flow", "PGS", "LGS", "DDADI", "DDADII"});

    // Numerical scheme.
    g_nEquationSetValueList = {0, 1, 2};
    g_sEquationSetNameList = texts({"Inviscid", "Laminar", "Turbulent"});
    g_nTimeMarchingValueList = {0, 1, 2};
    g_sTimeMarchingNameList = texts({"Steady State", "Dual Time", "Unsteady"});
    // Here 0 means second order and 1 means first order. The list offers 1 first, so the choices
    // read "1st", "2nd", "Blend".
    g_nTemporalOrderValueList = {1, 0, 2};
    g_sTemporalOrderDisplayNameList = texts({"2nd", "1st", "Blend"});
    g_sTemporalOrderNameList = texts({"", ".1st", ".blend"});
    // "Default" has the value 3 in the middle of the range but is offered last, after MP4, MP5 and
    // WENO5 with 4, 5 and 6.
    g_eSpatialOrderValueList = {0, 1, 2, 4, 5, 6, 3};
    g_sSpatialOrderNameList = texts({"1st", "Upwind 2", "Upwind 3 Biased", "Default", "MP4", "MP5", "WENO5"});
    g_sSpatialOrderNameInFileList = texts({"1st", "uw2", "uw3", "", "mp4", "mp5", "weno5"});
    // Indexed by the order value, not by the position offered: "Upwind 3 Biased" (2) scores 3 and
    // "MP4" (4) scores 4. MP5 and WENO5 tie at 5, and "Default" has -1, below every real order.
    g_nSpatialOrderScoreList = {1, 2, 3, -1, 4, 5, 5};
    g_eSpatialOrderSubTypeValueList = {2, 0, 1, 3};
    g_sSpatialOrderSubTypeNameList = texts({"Cons", "Prim", "Char", "Default"});
    g_sSpatialOrderSubTypeNameInFileList = texts({"cons", "prim", "char", ""});
    g_nMethodValueList = {0, 1, 2};
    g_sMethodCBNameList = texts({"Explicit", "Implicit", "Implicit With B2"});
    // The value 3, "RK3.TVD", is offered straight after "RK3", ahead of "RK4" with the value 2.
    g_nExplicitNumericalSchemeValueList = {0, 1, 3, 2};
    g_sExplicitNumericalSchemeNameList = texts({"EXP", "RK3", "RK4", "RK3.TVD"});
    g_nImplicitNumericalSchemeValueList = {1, 0, 2, 3, 4};
    g_sImplicitNumericalSchemeNameList = texts({"PGS", "LGS", "ADI", "DDADI", "DDADII"});
    g_nLimiterValueList = {0, 1, 2, 3, 4, 5, 6, 7};
    g_sLimiterNameList = texts({"None", "1st", "Koren", "Minmod", "Vanalbada", "Vanalbada.P",
                                "Vanalbada.P.All", "MLP"});
    // Turbulence limiters have a numbering of their own: 3 is "Vanalbada" here but "Minmod" in the
    // limiter list above, so a value must not be carried from one option to the other.
    g_nTurbLimiterValueList = {0, 1, 2, 3, 5, 4};
    g_sTurbLimiterNameList = texts({"Mean Flow", "1st", "Koren", "Vanalbada", "None", "MLP"});
    // The values 14, 12 and 4 follow 2, which puts the four AUSM fluxes side by side; "MAPS", the
    // value 3, comes after them. The display and file lists must both keep their fifteen entries
    // in value order.
    g_nConvectionFluxValueList = {0, 1, 2, 14, 12, 4, 3, 5, 6, 7, 8, 9, 10, 11, 13};
    g_sConvectionFluxCBNameList = texts({"HLLC.D", "HLLC.R", "AUSM.UP", "MAPS", "AUSM.JCAM13", "LDFSS.01",
                                         "LDFSS.JCAM13", "SLAU", "AUFS", "AUFSR", "AUFSR+", "AUFSR.JCAM13",
                                         "AUSM.DV", "STEGER", "AUSM.PW"});
    g_sConvectionFluxNameList = texts({"hllc.davis", "hllc.roe", "ausm.up", "maps", "ausm.jcam13", "ldfss.01",
                                       "ldfss.jcam13", "slau", "aufs", "aufsr", "aufsr+", "aufsr+.jcam13",
                                       "ausm.dv", "steger", "ausm.pw"});
    // The value 7, "Rossow Low Mach", is offered before 3, the entry marked "[Old]".
    g_nConvectionJacobianValueList = {0, 1, 2, 7, 3, 4, 5, 6, 8};
    g_sConvectionJacobianCBNameList = texts({"HLLC", "Vanleer", "Rossow", "Rossow Low Mach [Old]", "MAPS", "Roe",
                                             "Steger-Warming", "Rossow Low Mach", "Analytical"});
    g_sConvectionJacobianNameList = texts({"hllc", "vanleer", "rossow", "rossow.lowmach.old", "maps", "roe",
                                           "steger", "rossow.lowmach", "analytic"});
    // "Default", the value 0, has no word of its own and is offered second, after "2021" with the
    // value 1.
    g_nTurbConvectionJacobianValueList = {1, 0};
    g_sTurbConvectionJacobianCBNameList = texts({"2021", "Default"});
    g_sTurbConvectionJacobianNameList = texts({"2021", ""});
    g_HybridBlendValueList = {0, 1, 2, 3, 4, 5, 6};
    g_sHybridBlendDisplayNameList = texts({"None", "DES", "DUCROS", "LARSSON", "TRAVIN", "FSM", "Default"});
    g_sHybridBlendNameList = texts({"none", "des", "ducros", "larsson", "travin", "fsm", ""});
    g_eHybridCentralOrderValueList = {0, 1};
    g_sHybridCentralOrderNameList = texts({"2nd", "4th"});

    // Chimera, growth, realizability and output.
    g_sGrowthNameList = texts({"Linear", "Exponential", "TanH"});
    g_sCuttingAlgorithmDisplayNameList = texts({"Global", "Front", "Front Tree"});
    g_sCuttingAlgorithmNameList = texts({"auto.alg.global", "auto.alg.front", "auto.alg.front.tree"});
    g_eInterpolationValueList = {0, 1, 2, 3};
    g_sInterpolationNameList = texts({"Shepard1", "Shepard2", "Microsphere1", "Microsphere2"});
    g_sTrilinearDisplayNameList = texts({"None", "Trilinear Only", "Trilinear & Logi"});
    g_sTrilinearNameList = texts({"", "tri.linear", "tri.linear.or.logical"});
    g_sAutomaticEnclaveDisplayNameList = texts({"None", "Match", "Differ", "All"});
    // As with the shields, "None" and "All" both have an empty word here, so the value has to be
    // kept to tell 0 from 3.
    g_sAutomaticEnclaveNameList = texts({"", "auto.enclave.match", "auto.enclave.differ", ""});
    g_sSuitabilityDisplayNameList = texts({"Wall Distance", "Cell Volume", "Max Diagonal", "Min Diagonal", "Live",
                                           "Constant"});
    g_sSuitabilityNameList = texts({"auto.suitability.distance", "auto.suitability.volume",
                                    "auto.suitability.max.diag", "auto.suitability.min.diag",
                                    "auto.suitability.live", "auto.suitability.constant"});
    g_sMinimizationPriorityNameList = texts({"Highest", "High", "Normal", "Low", "Lowest", "Custom", "Default"});
    g_eRealizeRSMValueList = {0, 1, 2};
    g_sRealizeRSMNameList = texts({"OMIN", "Simple", "Eig"});
    // The names for these values are the surface-cut lists filled in the general part above.
    g_eSurfaceCutValueList = {0, 1, 2, 3, 4};
    g_eSurfacePriorityValueList = {0, 1, 2, 3, 4};
    g_sSurfacePriorityNameList = texts({"Distance", "Surface", "Index", "Priority", "Default"});
    g_sOverwriteNameList = texts({"do", "do.overwrite", "do.solution", "do.all"});

    // Thermochemistry. The species sets start empty.
    g_sMCGPresetNameList = texts({"Custom", "Park90 5sp", "Park93 5sp", "Dunn Kang 5sp", "Park90 11sp",
                                  "Park93 11sp", "Cantera [Reactions]", "Cantera [Split]"});
    // "Custom" comes first, then the two Cantera presets with 6 and 7, then the built-in sets 1 to
    // 5.
    g_nMCGPresetValueList = {0, 6, 7, 1, 2, 3, 4, 5};
    // "Default", the value 3, is offered first, followed by 0, 1 and 2. It has an empty word in
    // the name list and in the list of number words.
    g_nMassDiffusionValueList = {3, 0, 1, 2};
    g_sMassDiffusionNameList = texts({"massdiff.lewis", "massdiff.schmidt", "massdiff.cantera", ""});
    // Only the Lewis and Schmidt choices, 0 and 1, have a word for a number. The two empty entries
    // keep the values 2 and 3 inside the range.
    g_sMassDiffusionValueNameList = texts({"Le.num", "Sc.num", "", ""});
    g_sMassDiffusionDisplayNameList = texts({"Lewis Number", "Schmidt Number", "Cantera", "Default"});
    g_nChemicalKineticsValueList = {0, 1, 2};
    g_sChemicalKineticsNameList = texts({"eq", "neq", "frozen"});
    g_sChemicalKineticsDisplayNameList = texts({"Equillibrium", "Non-Equillibrium", "Frozen"});
    g_nThermalRelaxationValueList = {0, 1};
    g_sThermalRelaxationNameList = texts({"eq", "neq"});
    g_sThermalRelaxationDisplayNameList = texts({"Equillibrium", "Non-Equillibrium"});
    g_nThermodynamicalPropertiesValueList = {0, 1};
    g_sThermodynamicalPropertiesNameList = texts({"", "properties.cantera"});
    g_sThermodynamicalPropertiesDisplayNameList = texts({"NASA", "Cantera"});
    // "Wilke", the value 1, stands before "Sutherland" with 0, so it is what a fallback to the
    // first value gives.
    g_nTransportModelValueList = {1, 0, 2, 3};
    g_sTransportModelNameList = texts({"sutherland", "wilke", "cantera", "gupta"});
    g_sTransportModelDisplayNameList = texts({"Sutherland", "Wilke", "Cantera", "Gupta"});
    g_nViscousModelValueList = {0, 1, 2};
    g_sViscousModelNameList = texts({"nasa", "blottner", "collision"});
    g_sViscousModelDisplayNameList = texts({"NASA", "Blottner", "Collision"});
    g_nChemicalEquillibriumValueList = {0, 1, 2, 3};
    g_sChemicalEquillibriumNameList = texts({"arrhenius", "park90", "analytic", "gupta"});
    g_sChemicalEquillibriumDisplayNameList = texts({"Arrhenius", "Park 90", "Gibbs", "Gupta"});
    g_nNeqLimiterValueList = {0, 1, 2, 3, 4, 5};
    g_sNeqLimiterNameList = texts({"None", "1st", "Koren", "Minmod", "Vanalbada", "MLP"});
    // Offered as Mean Flow, Explicit, RK4, PGS, LGS, DDADI, DDADII. The value 6 comes second
    // although its name is the last entry.
    g_nNeqSchemeValueList = {0, 6, 3, 1, 2, 4, 5};
    g_sNeqSchemeNameList = texts({"Mean Flow", "PGS", "LGS", "RK4", "DDADI", "DDADII", "EXP"});
    g_sNeqSchemeDisplayNameList = texts({"Mean Flow", "PGS", "LGS", "RK4", "DDADI", "DDADII", "Explicit"});

    // Item types, solver variables and export versions.
    g_sItemTypeName = texts({"Zones", "Bodies", "Collars", "Phantoms", "Formations", "Logs", "Integrators",
                             "Vertices", "All"});
    // Runs in step with the plural names above: index 1 is "Bodies" there and "body" here, so an
    // item type added to one list needs an entry at the same place in the other.
    g_sItemTypeSingleName = texts({"zone", "body", "collar", "phantom", "formation", "logs", "integrators",
                                   "vertexs", "all"});
    // "Layers" stands at index 15 and again at 16. A search by name finds only the first, so the
    // two are to be told apart by index.
    g_sNUBRAVariableNameList = texts({"Main Donor Zone", "Unwise Cells", "Negative Jacobina", "No Interpolation",
                                      "No Logical", "No Trilinear", "Inner Interpolation",
                                      "Freestream Interpolation", "Geometric Interpolation",
                                      "Logical Interpolation", "Trilinear Interpolation", "MB Interpolation",
                                      "AMR Interpolation", "Multiple-Zone Interpolation",
                                      "Multi-Formation Interpolation", "Layers", "Layers",
                                      "Unhandled Interpolation", "1st Order", "Insufficient Interpolation"});
    g_bNUBRAVariableVisible = {true,  false, false, false, false, false, false, false, true,
                               true,  true,  true,  true,  true,  true,  true,  true,  true};
    // The first two starts, 0 and 12, leave twelve bits for the first variable. From there the
    // starts rise by one, so the variables after it have one bit each.
    g_nNUBRAVariableBitStart = {0,  12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    // Newest first. The same literals serve as keys below, so equal versions are equal doubles;
    // 2.8 has no entry there, and a lookup must allow for that.
    g_dExportVersionList = {2.8, 2.3, 2.2, 2.1, 1.9, 1.8, 1.7, 1.6, 1.5, 1.4};
    m_exportVersionMissingRows = {
        {2.3, texts({"Hybrid Blend Function", "Hybrid Central Differences Order & Sigma0", "Multigrid options",
                     "Hybrid Models", "SGS Length", "GIS Shield"})},
        {2.2, texts({"Automatic Crop Options"})},
        {2.1, texts({"High spatial order (mp4, mp5, weno5) and sub-type",
                     "XLES filter type and cutoff (for both zone and solver)", "High turbulence order",
                     "Exact wall distance", "Steger convection flux", "Compressebility Correction",
                     "Automated Chimera Options"})},
        {1.9, texts({"Dynamic velocity pressure in vector form"})},
        {1.8, texts({"Zone Inner Interpolation", "Zone FreeStreem Interpolation"})},
        {1.7, texts({"Zone Excluded Interpolation", "Zone Surface Cut", "Zone Excluded Surface Cut",
                     "Load Thread Limit", "\xCE\x94Q option"})},
        {1.6, texts({"Chimera Tolerance"})},
        {1.5, texts({"Solver Surface Cut", "Automatic Hole Cutting Options"})},
        {1.4, texts({"Uniform DT"})},
    };

    // Boundary conditions and integrators.
    g_sIntegratorNameList = texts({"force", "mass.flow", "heat.flux"});
    g_sIntegratorDisplayNameList = texts({"Force", "Mass Flow", "Heat Flux"});
    g_sBCTypeNameList = texts({"Wall", "Farfield", "Symmetry", "Axis", "Periodic", "Omesh", "Emesh", "Intake",
                               "None"});
    g_sBCOutputNameList = texts({"walls", "far.field", "symmetry", "axis", "periodic", "omesh", "emesh",
                                 "intake", "none"});
    g_sBCParameterNamesList = texts({"Vx", "Vy", "Vz", "Temperature", "Pressure", "Flux", "GasFraction",
                                     "VaporFraction", "VibTemperature", "VibFlux", "TurbIntensity", "MuT", "RhoQ",
                                     "Emissivity"});
    // Index for index the partner of the list above: entry 3 is "Temperature" there and "T" here,
    // entry 13 "Emissivity" and "rad.eq".
    g_sBCParameterNamesInFileList = texts({"u", "v", "w", "T", "p", "q", "pg", "vp", "Tv", "qv", "ti", "mt", "rq",
                                           "rad.eq"});
    // g_sEmptySubTypeList stays empty.
    g_sWallSubType = texts({"Impermeable", "No Slip", "Default"});
    g_sFarfieldSubType = texts({"Riemann", "Turkel", "Fixed", "Extrapolation", "Riemann Inlet", "Riemann Outlet",
                                "Turkel Inlet", "Turkel Outlet", "Inlet / Outlet", "Inlet", "Outlet"});
    // The two other directions are listed in cyclic order, so one subtype index means different
    // things per list: index 0 is "Emesh.J" for I, "Emesh.K" for J and "Emesh.I" for K.
    g_sEmeshSubTypeI = texts({"Emesh.J", "Emesh.K"});
    g_sEmeshSubTypeJ = texts({"Emesh.K", "Emesh.I"});
    g_sEmeshSubTypeK = texts({"Emesh.I", "Emesh.J"});
    g_sBCDetectNameList = texts({"Default", "No Slip", "Impermeable", "Disable"});
    // Offered as Default, Impermeable, No Slip, Disable. "Impermeable" is 2 in this option but
    // index 0 in g_sWallSubType, so the two numberings are not interchangeable.
    g_eBCDetectValueList = {0, 2, 1, 3};
}

// Gives access to the single set of tables. The reference is not const, so a change made through
// it shows in every later read.
SOptionTables& optionTables()
{
    // Built at the first call, so code that runs during static initialization also finds the
    // tables filled. C++11 lets one thread build them while others wait, but later changes get no
    // such protection.
    static SOptionTables tables;
    return tables;
}
