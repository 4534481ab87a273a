// The kinds of grid and solution files the readers know (FileType_e) and the
// precision of the reals a grid file stores (Precision_e). The grid side keeps
// these values per file path for the readers and compares a few of them.
#pragma once

// One enumeration for grid and solution files. 2-41 are the Plot3D grid
// variants, 49-112 the Plot3D solution variants (value = 49 + 32 x 2D
// + 16 x single + 4 x kind + variant); see CGridIO and CSolutionIO for the
// flags of each value.
enum FileType_e
{
    FILETYPE_NONE = 0,
    FILETYPE_PLOT3D_GRID_FIRST = 2,
    FILETYPE_PLOT3D_GRID_LAST = 41,
    FILETYPE_CGNS_STRUCTURED = 42,
    FILETYPE_STARCD_ASCII = 45,
    FILETYPE_CGNS_UNSTRUCTURED = 46,
    FILETYPE_PLOT3D_SOLUTION_FIRST = 49,
    FILETYPE_PLOT3D_SOLUTION_LAST = 112
};

enum Precision_e
{
    PRECISION_SINGLE = 0,
    PRECISION_DOUBLE = 1
};
