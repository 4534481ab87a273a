// The face the drawing benchmarks share with their VTK scripts
// (vtk_surface.py): N × N nodes at x = 0.001 (i - 1), y = 0.001 (j - 1),
// z = 0.02 sin(0.01 i) cos(0.01 j), added as a block of a surface scene.
// Header-only.
#pragma once

#include "support/surfacescene.h"

#include <cmath>

inline qint64 addWavyFace(surfacescene::CSurfaceScene& scene, qint64 n)
{
    return scene.addBlock(IVector3D(n, n, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(0.001 * double(i - 1), 0.001 * double(j - 1),
                         0.02 * std::sin(0.01 * double(i)) * std::cos(0.01 * double(j)));
    });
}
