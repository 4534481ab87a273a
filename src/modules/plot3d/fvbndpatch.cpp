// The face helpers of a boundary patch.
#include "modules/plot3d/fvbndpatch.h"

// Maps both ends of an axis to the same direction, so FACE_KMIN and FACE_KMAX each give
// DIRECTION_K. A value outside the six faces counts as I.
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

// Reads the minimum, because a "$" maximum holds -1 until resolved. A FACE_JMAX patch with jMin 33
// gives 33.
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

// Compares the "$" flags and resolved too, so a patch differs from its own copy once that is
// resolved. A new field must be added here.
bool SFvbndPatch::operator==(const SFvbndPatch& o) const
{
    return typeIndex == o.typeIndex && grid == o.grid && name == o.name && iMin == o.iMin && iMax == o.iMax
           && jMin == o.jMin && jMax == o.jMax && kMin == o.kMin && kMax == o.kMax && iMaxIsLast == o.iMaxIsLast
           && jMaxIsLast == o.jMaxIsLast && kMaxIsLast == o.kMaxIsLast && flip == o.flip
           && orientation == o.orientation && face == o.face && resolved == o.resolved && bcName == o.bcName
           && isWall == o.isWall && bcType == o.bcType;
}
