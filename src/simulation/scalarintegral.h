// SScalarIntegral is the answer of a selectable's scalar integration over
// what it shows: the area, the integral of the scalar times the unit normal
// and the flux of the scalar carried by a velocity, at one time code.
#pragma once

#include "core/dvector3d.h"

struct SScalarIntegral
{
    double area = 0.0;
    // Sum of S·A·n over the faces.
    DVector3D integral{0, 0, 0};
    // Sum of S·A·(U·nx + V·ny + W·nz) over the faces.
    double flux = 0.0;
    double time = 0.0;
};
