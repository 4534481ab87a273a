// The enumerations of the Dravo solver's vocabulary: the values that a Dravo
// case stores for each choice, the output-parameter scopes (the ablation
// systems among them) and the item, boundary-condition and sub-condition
// kinds. The values are stored in case files and index the display-name and
// word lists of the vocabulary.
#pragma once

#include <QtGlobal>

// The scopes of the solver's output, log and table parameters.
enum DravoScope_e : qint32
{
    DRAVO_SCOPE_BLOCKS = 0,
    DRAVO_SCOPE_BC = 1,
    DRAVO_SCOPE_SOLVE = 2,
    DRAVO_SCOPE_ABLATION_ENERGY_EQ = 3,
    DRAVO_SCOPE_ABLATION_GAS = 4,
    DRAVO_SCOPE_ABLATION_DECOMPOSITION = 5,
    DRAVO_SCOPE_ABLATION_GRID_MOVEMENT = 6,
    // One past the last scope: help-text sections that belong to no scope.
    DRAVO_SCOPE_NONE = 7
};

enum DravoItemType_e : qint32
{
    DRAVO_ITEM_BLOCK = 0,
    DRAVO_ITEM_LOG = 1,
    DRAVO_ITEM_ALL = 2
};

enum DravoBCType_e : qint32
{
    DRAVO_BC_WALL = 0,
    DRAVO_BC_AXIS = 1,
    DRAVO_BC_SYMMETRY = 2,
    DRAVO_BC_2D = 3,
    DRAVO_BC_NONE = 4
};

enum DravoBCSubType_e : qint32
{
    DRAVO_BC_SUB_NONE = 0,
    DRAVO_BC_SUB_TEMPERATURE = 1,
    DRAVO_BC_SUB_HEAT_FLUX = 2,
    DRAVO_BC_SUB_CONVECTION = 3,
    DRAVO_BC_SUB_ROBIN = 4,
    DRAVO_BC_SUB_RADIATION = 5
};

enum DravoEOS_e : qint32
{
    DRAVO_EOS_ABLATION = 0
};

enum DravoTimeMarching_e : qint32
{
    DRAVO_TIME_MARCHING_STEADY = 0,
    DRAVO_TIME_MARCHING_UNSTEADY = 1
};

enum DravoMethod_e : qint32
{
    DRAVO_METHOD_KRYLOV = 0,
    DRAVO_METHOD_EXPLICIT = 1
};

enum DravoImplicitMultistage_e : qint32
{
    DRAVO_IMPLICIT_MULTISTAGE_NONE = 0,
    DRAVO_IMPLICIT_MULTISTAGE_RK3 = 1,
    DRAVO_IMPLICIT_MULTISTAGE_RK5 = 2,
    DRAVO_IMPLICIT_MULTISTAGE_B2 = 3
};

enum DravoSpatialOrder_e : qint32
{
    DRAVO_SPATIAL_ORDER_1ST = 0,
    DRAVO_SPATIAL_ORDER_2ND = 1
};

enum DravoLimiter_e : qint32
{
    DRAVO_LIMITER_MLP = 0,
    DRAVO_LIMITER_VENKA = 1,
    DRAVO_LIMITER_MLP_2D = 2,
    DRAVO_LIMITER_VENKA_2D = 3,
    // Not offered.
    DRAVO_LIMITER_1ST = 4
};

enum DravoConvectionFlux_e : qint32
{
    DRAVO_CONVECTION_FLUX_DEFAULT = 0,
    DRAVO_CONVECTION_FLUX_HLLC_ROE = 1,
    DRAVO_CONVECTION_FLUX_AUSM = 2,
    DRAVO_CONVECTION_FLUX_AUFSR_PLUS = 3
};

enum DravoConvectionJacobian_e : qint32
{
    DRAVO_CONVECTION_JACOBIAN_DEFAULT = 0,
    DRAVO_CONVECTION_JACOBIAN_HLLC_ROE = 1,
    DRAVO_CONVECTION_JACOBIAN_VAN_LEER = 2,
    DRAVO_CONVECTION_JACOBIAN_ROSSOW_LOW_MACH = 3,
    DRAVO_CONVECTION_JACOBIAN_MATRIX_FREE = 4
};

enum DravoCellGradientEstimation_e : qint32
{
    DRAVO_CELL_GRADIENT_DEFAULT = 0,
    DRAVO_CELL_GRADIENT_GREEN_GAUSS_CELL = 1,
    DRAVO_CELL_GRADIENT_GREEN_GAUSS_NODE = 2,
    DRAVO_CELL_GRADIENT_LEAST_SQUARE_1 = 3,
    DRAVO_CELL_GRADIENT_LEAST_SQUARE_2 = 4,
    DRAVO_CELL_GRADIENT_LEAST_SQUARE_5 = 5
};

enum DravoFaceGradientEstimation_e : qint32
{
    DRAVO_FACE_GRADIENT_DEFAULT = 0,
    DRAVO_FACE_GRADIENT_THIN_LAYER = 1,
    DRAVO_FACE_GRADIENT_HASSELBACHER = 2,
    DRAVO_FACE_GRADIENT_DIAMOND = 3
};

enum DravoTurbModel_e : qint32
{
    DRAVO_TURB_MODEL_KW_TNT = 0,
    DRAVO_TURB_MODEL_KW_SST = 1
};

enum DravoWallFunction_e : qint32
{
    DRAVO_WALL_FUNCTION_NICHOLS = 0,
    DRAVO_WALL_FUNCTION_AUTOMATIC = 1,
    DRAVO_WALL_FUNCTION_NONE = 2
};

enum DravoTurbOrder_e : qint32
{
    DRAVO_TURB_ORDER_DEFAULT = 0,
    DRAVO_TURB_ORDER_1ST = 1,
    DRAVO_TURB_ORDER_MEAN_FLOW = 2
};

enum DravoGrowthMethod_e : qint32
{
    DRAVO_GROWTH_LINEAR = 0,
    DRAVO_GROWTH_EXPONENTIAL = 1,
    DRAVO_GROWTH_TANGENTIAL = 2
};

enum DravoPositionStamp_e : qint32
{
    DRAVO_POSITION_STAMP_SEQUENTIAL = 0,
    DRAVO_POSITION_STAMP_OVERWRITE = 1
};

enum DravoFileFormat_e : qint32
{
    DRAVO_FILE_FORMAT_CGNS = 0,
    DRAVO_FILE_FORMAT_ORVEL = 1
};

enum DravoLogInterval_e : qint32
{
    DRAVO_LOG_PER_ITERATION = 0,
    DRAVO_LOG_PER_STEP = 1,
    DRAVO_LOG_PER_POSITION = 2
};

enum DravoTableShape_e : qint32
{
    DRAVO_TABLE_VERTICAL = 0,
    DRAVO_TABLE_HORIZONTAL = 1
};

enum DravoTableType_e : qint32
{
    DRAVO_TABLE_RAY = 0,
    DRAVO_TABLE_PLANE_BC = 1,
    DRAVO_TABLE_BC = 2
};
