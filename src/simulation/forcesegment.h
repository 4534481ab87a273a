// SForceSegment is one segment of a force distribution along a direction:
// 24 sums in a fixed order (area vector, pressure moment share, pressure
// force and moment, viscous force and moment, centroid, area, time, owner id).
#pragma once

struct SForceSegment
{
    enum Index_e
    {
        AREA_VECTOR = 0,       // 0-2
        PRESSURE_AREA_MOMENT = 3, // 3-5
        PRESSURE_FORCE = 6,    // 6-8
        PRESSURE_MOMENT = 9,   // 9-11
        VISCOUS_FORCE = 12,    // 12-14
        VISCOUS_MOMENT = 15,   // 15-17
        CENTROID = 18,         // 18-20
        AREA = 21,
        TIME = 22,
        OWNER_ID = 23,
        COUNT = 24,
    };

    double& operator[](int index) { return values[index]; }
    double operator[](int index) const { return values[index]; }

    double values[COUNT] = {};
};
