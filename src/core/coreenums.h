// Small enumerations that name axes, structured index directions, block faces
// and where a variable's values live. Their values are stored in files and
// used as indices into vector components and name lists. Each has int as
// its fixed type, so a value read from a damaged file is a value of the
// enumeration that readers can refuse, not undefined behaviour.
#pragma once

enum Axis_e : int
{
    AXIS_X = 0,
    AXIS_Y = 1,
    AXIS_Z = 2
};

enum Direction_e : int
{
    DIRECTION_I = 0,
    DIRECTION_J = 1,
    DIRECTION_K = 2
};

enum Face_e : int
{
    FACE_IMIN = 0,
    FACE_IMAX = 1,
    FACE_JMIN = 2,
    FACE_JMAX = 3,
    FACE_KMIN = 4,
    FACE_KMAX = 5
};

enum VariablePosition_e : int
{
    POSITION_CONSTANT = 0,      // one value for the whole grid
    POSITION_NODES = 1,         // one value per grid node
    POSITION_CELL_CENTERS = 2   // one value per cell
};
