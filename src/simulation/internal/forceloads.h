// What the force filters read from a load record: the block of a load data
// id (total, pressure or viscous force, then the same moments) with the
// offset of its component, and the block's load vector with a static
// pressure taken off the surface pressure. Header-only.
#pragma once

#include "core/dvector3d.h"
#include "simulation/forcesegment.h"

namespace forceloads
{
// The first ids of the six blocks of four: total, pressure and viscous
// force, then the same moments.
constexpr qint64 kBlocks[] = {3, 7, 11, 23, 27, 31};

// The block of a load id (0 to 5) and its offset within it; -1 otherwise.
inline int blockOf(qint64 dataId, int& offset)
{
    for (int b = 0; b < 6; ++b)
        if (dataId >= kBlocks[b] && dataId < kBlocks[b] + 4) {
            offset = int(dataId - kBlocks[b]);
            return b;
        }
    return -1;
}

inline double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A record without loads: every sum zero, no owner, the time code.
inline SForceSegment emptyRecord(double timeCode)
{
    SForceSegment record;
    record[SForceSegment::OWNER_ID] = -1.0;
    record[SForceSegment::TIME] = timeCode;
    return record;
}

// The load of the block: the area vector (moment) times the static
// pressure plus the pressure load, the viscous load, or their sum.
inline DVector3D load(const SForceSegment& record, int block, double staticPressure)
{
    const bool moment = block >= 3;
    auto at = [&record](int first) { return DVector3D(record[first], record[first + 1], record[first + 2]); };
    const DVector3D area = at(moment ? SForceSegment::PRESSURE_AREA_MOMENT : SForceSegment::AREA_VECTOR);
    const DVector3D pressure = at(moment ? SForceSegment::PRESSURE_MOMENT : SForceSegment::PRESSURE_FORCE);
    const DVector3D viscous = at(moment ? SForceSegment::VISCOUS_MOMENT : SForceSegment::VISCOUS_FORCE);
    switch (block % 3) {
    case 0:
        return area * staticPressure + pressure + viscous;
    case 1:
        return area * staticPressure + pressure;
    default:
        return viscous;
    }
}
} // namespace forceloads
