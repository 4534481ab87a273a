// SMirrorState asks a view for copies of a simulation mirrored about the planes
// x = offsetX, y = offsetY and z = offsetZ.
#pragma once

struct SMirrorState {
    bool mirrorX = false;
    bool mirrorY = false;
    bool mirrorZ = false;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double offsetZ = 0.0;
};
