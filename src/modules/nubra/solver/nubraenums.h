// The enumerations of the Nubra solver settings and their option tables: the
// values stored for each choice, the item kinds of a Nubra case and the solver
// variants whose help texts apply. The values are stored in case files and
// used as indices into the option tables' name lists.
#pragma once

#include <QtGlobal>

// Which part of the input file is written.
enum InputFileMode_e : qint32
{
    INPUT_FILE_WHOLE = 0,    // "input_file"
    INPUT_FILE_GEOMETRY = 1, // "geometry_input"
    INPUT_FILE_SOLVER = 2    // "solver_input"
};

// The solver variant whose help texts apply.
enum TamrixSolver_e : qint32
{
    TAMRIX_SOLVER_NUBRA = 0,
    TAMRIX_SOLVER_VYRE = 1,
    TAMRIX_SOLVER_TALMO = 2
};

// How often a log file gets a row: the frequency words "per.iter",
// "per.step" and "per.cycle" of the global log.
enum LogEvery_e : qint32
{
    LOG_EVERY_ITERATION = 0,
    LOG_EVERY_STEP = 1, // every physical time step
    LOG_EVERY_CYCLE = 2 // every multigrid cycle
};

// The kinds of items of a Nubra case.
enum ItemType_e : qint32
{
    ITEM_TYPE_ZONE = 0,
    ITEM_TYPE_BODY = 1,
    ITEM_TYPE_COLLAR = 2,
    ITEM_TYPE_PHANTOM = 3,
    ITEM_TYPE_FORMATION = 4,
    ITEM_TYPE_FORCING = 5,
    ITEM_TYPE_LOG = 6,
    ITEM_TYPE_INTEGRATOR = 7,
    ITEM_TYPE_VERTEX = 8
};

enum NubraBCType_e : qint32
{
    NUBRA_BC_WALL = 0,
    NUBRA_BC_FARFIELD = 1,
    NUBRA_BC_SYMMETRY = 2,
    NUBRA_BC_AXIS = 3,
    NUBRA_BC_PERIODIC = 4,
    NUBRA_BC_OMESH = 5,
    NUBRA_BC_EMESH = 6,
    NUBRA_BC_INTAKE = 7,
    NUBRA_BC_NONE = 8
};

// How a force overlap couples its two sides.
enum NUBRA_OverlapMethod_e : qint32
{
    NUBRA_OVERLAP_NONE = 0,
    NUBRA_OVERLAP_OVERLAP = 1,
    NUBRA_OVERLAP_PROJECT = 2,
    NUBRA_OVERLAP_SEEK = 3
};

// The role of a zone's envelope in the chimera search.
enum EnvelopeUsage_e : qint32
{
    ENVELOPE_USAGE_NONE = 0,
    ENVELOPE_USAGE_KILL = 1,
    ENVELOPE_USAGE_REVIVE = 2
};

// The quantities that a cutoff limits.
enum NUBRA_CutoffParameter_e : qint32
{
    NUBRA_CUTOFF_PRESSURE = 0,
    NUBRA_CUTOFF_TEMPERATURE = 1,
    NUBRA_CUTOFF_DENSITY = 2,
    NUBRA_CUTOFF_GAS_FRACTION = 3,
    NUBRA_CUTOFF_VAPOR_FRACTION = 4,
    NUBRA_CUTOFF_MASS_FRACTION = 5
};

enum NUBRA_PhysicalModel_e : qint32
{
    NUBRA_PHYSICAL_IDEAL_AIR = 0,
    NUBRA_PHYSICAL_MPG = 1,
    NUBRA_PHYSICAL_GEOS = 2,
    NUBRA_PHYSICAL_TAIT = 3,
    NUBRA_PHYSICAL_MCG = 4
};

// Surface cutting; 4 on a zone means the solver-wide value applies.
enum SurfaceCut_e : qint32
{
    SURFACE_CUT_NONE = 0,
    SURFACE_CUT_FAR = 1,
    SURFACE_CUT_NEAR = 2,
    SURFACE_CUT_TIGHT = 3,
    SURFACE_CUT_DEFAULT = 4
};

enum TurbulenceModel_e : qint32
{
    TURBULENCE_MODEL_TNT = 0,
    TURBULENCE_MODEL_SST_GAMMA_RT = 1,
    TURBULENCE_MODEL_SST = 2,
    TURBULENCE_MODEL_SA = 3,
    TURBULENCE_MODEL_RSM = 4,
    TURBULENCE_MODEL_EARSM = 5
};

enum ConvectionFlux_e : qint32
{
    CONVECTION_FLUX_HLLC_D = 0,
    CONVECTION_FLUX_HLLC_R = 1,
    CONVECTION_FLUX_AUSM_UP = 2,
    CONVECTION_FLUX_MAPS = 3,
    CONVECTION_FLUX_AUSM_JCAM13 = 4,
    CONVECTION_FLUX_LDFSS_01 = 5,
    CONVECTION_FLUX_LDFSS_JCAM13 = 6,
    CONVECTION_FLUX_SLAU = 7,
    CONVECTION_FLUX_AUFS = 8,
    CONVECTION_FLUX_AUFSR = 9,
    CONVECTION_FLUX_AUFSR_PLUS = 10,
    CONVECTION_FLUX_AUFSR_JCAM13 = 11,
    CONVECTION_FLUX_AUSM_DV = 12,
    CONVECTION_FLUX_STEGER = 13,
    CONVECTION_FLUX_AUSM_PW = 14
};

// The growth law of a CFL ramp.
enum Growth_e : qint32
{
    GROWTH_LINEAR = 0,
    GROWTH_EXPONENTIAL = 1,
    GROWTH_TANH = 2
};

// The donor suitability parameters of the automatic overlap minimization.
enum SuitabilityParameter_e : qint32
{
    SUITABILITY_WALL_DISTANCE = 0,
    SUITABILITY_CELL_VOLUME = 1,
    SUITABILITY_MAX_DIAGONAL = 2,
    SUITABILITY_MIN_DIAGONAL = 3,
    SUITABILITY_LIVE = 4,
    SUITABILITY_CONSTANT = 5
};

enum MinimizationPriority_e : qint32
{
    MINIMIZATION_PRIORITY_HIGHEST = 0,
    MINIMIZATION_PRIORITY_HIGH = 1,
    MINIMIZATION_PRIORITY_NORMAL = 2,
    MINIMIZATION_PRIORITY_LOW = 3,
    MINIMIZATION_PRIORITY_LOWEST = 4,
    MINIMIZATION_PRIORITY_CUSTOM = 5,
    MINIMIZATION_PRIORITY_DEFAULT = 6
};

enum MassDiffusion_e : qint32
{
    MASS_DIFFUSION_LEWIS = 0,
    MASS_DIFFUSION_SCHMIDT = 1,
    MASS_DIFFUSION_CANTERA = 2,
    MASS_DIFFUSION_DEFAULT = 3
};

enum ChemicalKinetics_e : qint32
{
    CHEMICAL_KINETICS_EQUILIBRIUM = 0,
    CHEMICAL_KINETICS_NON_EQUILIBRIUM = 1,
    CHEMICAL_KINETICS_FROZEN = 2
};

enum ThermalRelaxation_e : qint32
{
    THERMAL_RELAXATION_EQUILIBRIUM = 0,
    THERMAL_RELAXATION_NON_EQUILIBRIUM = 1
};

enum TransportModel_e : qint32
{
    TRANSPORT_MODEL_SUTHERLAND = 0,
    TRANSPORT_MODEL_WILKE = 1,
    TRANSPORT_MODEL_CANTERA = 2,
    TRANSPORT_MODEL_GUPTA = 3
};

enum ChemicalEquillibrium_e : qint32
{
    CHEMICAL_EQUILIBRIUM_ARRHENIUS = 0,
    CHEMICAL_EQUILIBRIUM_PARK90 = 1,
    CHEMICAL_EQUILIBRIUM_GIBBS = 2,
    CHEMICAL_EQUILIBRIUM_GUPTA = 3
};

enum NeqScheme_e : qint32
{
    NEQ_SCHEME_MEAN_FLOW = 0,
    NEQ_SCHEME_PGS = 1,
    NEQ_SCHEME_LGS = 2,
    NEQ_SCHEME_RK4 = 3,
    NEQ_SCHEME_DDADI = 4,
    NEQ_SCHEME_DDADII = 5,
    NEQ_SCHEME_EXPLICIT = 6
};

// The solver's per-cell diagnostic variables, packed into one flag word.
enum NUBRAVariable_e : qint32
{
    NUBRA_VARIABLE_MAIN_DONOR_ZONE = 0,
    NUBRA_VARIABLE_UNWISE_CELLS = 1,
    NUBRA_VARIABLE_NEGATIVE_JACOBIAN = 2,
    NUBRA_VARIABLE_NO_INTERPOLATION = 3,
    NUBRA_VARIABLE_NO_LOGICAL = 4,
    NUBRA_VARIABLE_NO_TRILINEAR = 5,
    NUBRA_VARIABLE_INNER_INTERPOLATION = 6,
    NUBRA_VARIABLE_FREESTREAM_INTERPOLATION = 7,
    NUBRA_VARIABLE_GEOMETRIC_INTERPOLATION = 8,
    NUBRA_VARIABLE_LOGICAL_INTERPOLATION = 9,
    NUBRA_VARIABLE_TRILINEAR_INTERPOLATION = 10,
    NUBRA_VARIABLE_MB_INTERPOLATION = 11,
    NUBRA_VARIABLE_AMR_INTERPOLATION = 12,
    NUBRA_VARIABLE_MULTIPLE_ZONE_INTERPOLATION = 13,
    NUBRA_VARIABLE_MULTI_FORMATION_INTERPOLATION = 14,
    NUBRA_VARIABLE_LAYERS_1 = 15,
    NUBRA_VARIABLE_LAYERS_2 = 16,
    NUBRA_VARIABLE_UNHANDLED_INTERPOLATION = 17,
    NUBRA_VARIABLE_FIRST_ORDER = 18,
    NUBRA_VARIABLE_INSUFFICIENT_INTERPOLATION = 19
};
