// The face helpers of a boundary patch.
#include "modules/plot3d/fvbndpatch.h"

Direction_e SFvbndPatch::faceDirection() const
{
    switch (face) {
    case FACE_IMIN:
    case FACE_IMAX:
        return DIRECTION_I;
    case FACE_JMIN:
    case FACE_JMAX:
        return DIRECTION_J;
    case FACE_KMIN:
    case FACE_KMAX:
        return DIRECTION_K;
    default:
        return DIRECTION_I;
    }
}

long long SFvbndPatch::faceConstantValue() const
{
    switch (face) {
    case FACE_IMIN:
    case FACE_IMAX:
        return iMin;
    case FACE_JMIN:
    case FACE_JMAX:
        return jMin;
    case FACE_KMIN:
    case FACE_KMAX:
        return kMin;
    default:
        return 1;
    }
}
