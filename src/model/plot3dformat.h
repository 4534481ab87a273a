// SPlot3DFormat describes how one Plot3D file is laid out (integer and real
// widths, byte order, record markers, block count, dimensions, iblank). The
// probes detect it and the grid registry keeps it per path for the readers.
#pragma once

#include <cstdint>

struct SPlot3DFormat
{
    uint8_t valid = 0;             // detected, or derived from a file type
    int32_t ascii = 0;             // whitespace-separated text
    uint8_t byteSwap = 0;          // 1: values are in the reverse of the machine's byte order
    uint8_t intSize = 4;           // 4 or 8
    uint8_t realSize = 8;          // 4 or 8
    uint8_t recordMarkerSize = 0;  // 0 (no markers), 4 or 8
    uint8_t multiBlock = 0;        // the file starts with a block count
    uint8_t is3D = 1;
    uint8_t iblank = 0;            // one integer per point follows the reals of each block

    bool operator==(const SPlot3DFormat& o) const
    {
        return valid == o.valid && ascii == o.ascii && byteSwap == o.byteSwap && intSize == o.intSize
            && realSize == o.realSize && recordMarkerSize == o.recordMarkerSize
            && multiBlock == o.multiBlock && is3D == o.is3D && iblank == o.iblank;
    }
    bool operator!=(const SPlot3DFormat& o) const { return !(*this == o); }
};
