// SPeriodicMirrorState asks a view for copies of a simulation rotated into
// periodic sectors about the coordinate axes.
#pragma once

#include <QtGlobal>

struct SPeriodicMirrorState {
    bool periodicX = false;
    bool periodicY = false;
    bool periodicZ = false;
    qint64 sectorX = 4; // sectors in a full turn about x
    qint64 sectorY = 4;
    qint64 sectorZ = 4;
};
