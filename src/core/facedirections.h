// The three index directions of a structured block face: the direction the
// face is normal to, and the two it spans, M (the next direction after the
// normal one in the cycle I, J, K) and N (the one after M). Imin and Imax
// span J and K, Jmin and Jmax span K and I, Kmin and Kmax span I and J.
#pragma once

#include "core/coreenums.h"

struct SFaceDirections
{
    Direction_e normal = DIRECTION_K;
    Direction_e m = DIRECTION_I;
    Direction_e n = DIRECTION_J;

    // The directions of a face value 0 (Imin) to 5 (Kmax). A value outside
    // that range still yields directions within I, J, K, so they always
    // index a vector safely.
    static constexpr SFaceDirections of(long long face) { return ofNormal(face / 2); }
    // The directions of a face normal to the direction 0 (I), 1 (J) or 2 (K).
    static constexpr SFaceDirections ofNormal(long long direction)
    {
        const int d = static_cast<int>((direction % 3 + 3) % 3);
        return SFaceDirections{Direction_e(d), Direction_e((d + 1) % 3), Direction_e((d + 2) % 3)};
    }
};
