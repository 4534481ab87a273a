// The enumerations of the Selka solver's vocabulary: the values that a Selka
// case stores for each choice, the output-parameter scopes and the item,
// boundary-condition and sub-condition kinds. The values are stored in case
// files and index the display-name and word lists of the vocabulary.
#pragma once

#include <QtGlobal>

// The scopes of the solver's output, log and table parameters.
enum SelkaScope_e : qint32
{
    SELKA_SCOPE_BLOCKS = 0,
    SELKA_SCOPE_BC = 1,
    SELKA_SCOPE_SOLVE = 2,
    SELKA_SCOPE_MEAN_FLOW = 3,
    SELKA_SCOPE_TURBULENCE = 4,
    // One past the last scope: help-text sections that belong to no scope.
    SELKA_SCOPE_NONE = 5
};

enum SelkaItemType_e : qint32
{
    SELKA_ITEM_BLOCK = 0,
    SELKA_ITEM_LOG = 1,
    SELKA_ITEM_ALL = 2
};

enum SelkaBCType_e : qint32
{
    SELKA_BC_WALL = 0,
    SELKA_BC_FARFIELD = 1,
    SELKA_BC_SYMMETRY = 2,
    SELKA_BC_2D = 3,
    SELKA_BC_NONE = 4
};

enum SelkaBCSubType_e : qint32
{
    SELKA_BC_SUB_NONE = 0,
    SELKA_BC_SUB_DEFAULT = 1,
    SELKA_BC_SUB_IMPERMEABLE = 2,
    SELKA_BC_SUB_NOSLIP = 3,
    SELKA_BC_SUB_NOSLIP_WALL_FUNCTION = 4,
    SELKA_BC_SUB_RIEMANN = 5,
    SELKA_BC_SUB_RIEMANN_OUTLET = 6,
    SELKA_BC_SUB_RIEMANN_INLET = 7,
    SELKA_BC_SUB_TURKEL = 8,
    SELKA_BC_SUB_TURKEL_OUTLET = 9,
    SELKA_BC_SUB_TURKEL_INLET = 10,
    SELKA_BC_SUB_INOUT = 11,
    SELKA_BC_SUB_OUTLET = 12,
    SELKA_BC_SUB_INLET = 13,
    SELKA_BC_SUB_EXTRAP = 14,
    SELKA_BC_SUB_FIXED = 15,
    SELKA_BC_SUB_STAGNATION_INLET = 16
};

enum SelkaEOS_e : qint32
{
    SELKA_EOS_IDEAL_GAS = 0,
    SELKA_EOS_EQUILIBRIUM_GAS = 1,
    SELKA_EOS_NONEQUILIBRIUM_GAS = 2
};

enum SelkaTimeMarching_e : qint32
{
    SELKA_TIME_MARCHING_STEADY = 0,
    SELKA_TIME_MARCHING_DUAL_TIME = 1,
    SELKA_TIME_MARCHING_EXPLICIT_UNSTEADY = 2
};

enum SelkaMethod_e : qint32
{
    SELKA_METHOD_KRYLOV = 0,
    SELKA_METHOD_PGS = 1,
    SELKA_METHOD_EXPLICIT = 2
};

enum SelkaImplicitMultistage_e : qint32
{
    SELKA_IMPLICIT_MULTISTAGE_NONE = 0,
    SELKA_IMPLICIT_MULTISTAGE_RK3 = 1,
    SELKA_IMPLICIT_MULTISTAGE_RK5 = 2,
    SELKA_IMPLICIT_MULTISTAGE_B2 = 3
};

// -1 is the stored default and has no names.
enum SelkaExplicitMultistage_e : qint32
{
    SELKA_EXPLICIT_MULTISTAGE_NONE = -1,
    SELKA_EXPLICIT_MULTISTAGE_EULER = 0,
    SELKA_EXPLICIT_MULTISTAGE_RK3 = 1
};

enum SelkaSpatialOrder_e : qint32
{
    SELKA_SPATIAL_ORDER_1ST = 0,
    SELKA_SPATIAL_ORDER_2ND = 1
};

enum SelkaLimiter_e : qint32
{
    SELKA_LIMITER_MLP = 0,
    SELKA_LIMITER_VENKA = 1,
    SELKA_LIMITER_MLP_2D = 2,
    SELKA_LIMITER_VENKA_2D = 3,
    // Not offered: the word of first-order turbulence equations.
    SELKA_LIMITER_1ST = 4
};

// Numbers the fluxes across both gas-model variants; a case stores the
// position within the variant instead.
enum SelkaConvectionFlux_e : qint32
{
    SELKA_CONVECTION_FLUX_HLLC_ROE = 0,
    SELKA_CONVECTION_FLUX_AUSM = 1,
    SELKA_CONVECTION_FLUX_AUFSR_PLUS = 2,
    SELKA_CONVECTION_FLUX_AUSM_DV = 3,
    SELKA_CONVECTION_FLUX_STEGER = 4
};

enum SelkaConvectionJacobian_e : qint32
{
    SELKA_CONVECTION_JACOBIAN_HLLC_ROE = 0,
    SELKA_CONVECTION_JACOBIAN_VAN_LEER = 1,
    SELKA_CONVECTION_JACOBIAN_ROSSOW_LOW_MACH = 2,
    SELKA_CONVECTION_JACOBIAN_MATRIX_FREE = 3,
    SELKA_CONVECTION_JACOBIAN_STEGER = 4
};

enum SelkaCellGradientEstimation_e : qint32
{
    SELKA_CELL_GRADIENT_GREEN_GAUSS_NODE = 0,
    SELKA_CELL_GRADIENT_GREEN_GAUSS_CELL = 1,
    SELKA_CELL_GRADIENT_LEAST_SQUARE_1 = 2,
    SELKA_CELL_GRADIENT_LEAST_SQUARE_2 = 3,
    SELKA_CELL_GRADIENT_LEAST_SQUARE_5 = 4
};

enum SelkaFaceGradientEstimation_e : qint32
{
    SELKA_FACE_GRADIENT_DIAMOND = 0,
    SELKA_FACE_GRADIENT_THIN_LAYER = 1,
    SELKA_FACE_GRADIENT_HASSELBACHER = 2
};

enum SelkaWallDistanceEstimation_e : qint32
{
    SELKA_WALL_DISTANCE_EXACT = 0,
    SELKA_WALL_DISTANCE_QUICK = 1,
    SELKA_WALL_DISTANCE_EXACT_HIGH_ORDER = 2
};

enum SelkaTurbModel_e : qint32
{
    SELKA_TURB_MODEL_KW_TNT = 0,
    SELKA_TURB_MODEL_KW_SST = 1,
    SELKA_TURB_MODEL_KW_SST_SAS = 2
};

enum SelkaWallFunction_e : qint32
{
    SELKA_WALL_FUNCTION_NONE = 0,
    SELKA_WALL_FUNCTION_NICHOLS = 1,
    SELKA_WALL_FUNCTION_AUTOMATIC = 2
};

enum SelkaTurbOrder_e : qint32
{
    SELKA_TURB_ORDER_1ST = 0,
    SELKA_TURB_ORDER_MEAN_FLOW = 1
};

enum SelkaGrowthMethod_e : qint32
{
    SELKA_GROWTH_LINEAR = 0,
    SELKA_GROWTH_EXPONENTIAL = 1,
    SELKA_GROWTH_TANGENTIAL = 2
};

enum ThermodynamicsModel_e : qint32
{
    THERMODYNAMICS_MODEL_NASA = 0,
    THERMODYNAMICS_MODEL_CANTERA = 1
};

enum SelkaKineticsModel_e : qint32
{
    SELKA_KINETICS_LAMINAR = 0,
    SELKA_KINETICS_CANTERA = 1
};

enum SelkaReverseReactions_e : qint32
{
    SELKA_REVERSE_REACTIONS_ARRHENIUS = 0,
    SELKA_REVERSE_REACTIONS_GIBBS = 1
};

enum SelkaTransportModel_e : qint32
{
    SELKA_TRANSPORT_WILKE = 0,
    SELKA_TRANSPORT_CANTERA = 1
};

// How tabulated points are distributed.
enum DistributionType_e : qint32
{
    DISTRIBUTION_TANH = 0,
    DISTRIBUTION_LINEAR = 1,
    DISTRIBUTION_LOG = 2
};

enum PositionStamp_e : qint32
{
    POSITION_STAMP_SEQUENTIAL = 0,
    POSITION_STAMP_OVERWRITE = 1
};

enum SelkaFileFormat_e : qint32
{
    SELKA_FILE_FORMAT_CGNS = 0,
    SELKA_FILE_FORMAT_FVUNS = 1
};

enum SelkaLogInterval_e : qint32
{
    SELKA_LOG_PER_ITERATION = 0,
    SELKA_LOG_PER_STEP = 1,
    SELKA_LOG_PER_POSITION = 2
};

enum SelkaTableShape_e : qint32
{
    SELKA_TABLE_VERTICAL = 0,
    SELKA_TABLE_HORIZONTAL = 1
};

enum SelkaTableType_e : qint32
{
    SELKA_TABLE_RAY = 0,
    SELKA_TABLE_PLANE_BC = 1,
    SELKA_TABLE_BC = 2
};
