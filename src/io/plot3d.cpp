// Plot3D byte-order and integer reading primitives.
#include "io/plot3d.h"

#include "io/gridio.h"
#include "io/solutionio.h"

#include <cstdint>
#include <cstring>

void plot3dSwap32(void* value)
{
    auto* b = static_cast<unsigned char*>(value);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
}

void plot3dSwap64(void* value)
{
    auto* b = static_cast<unsigned char*>(value);
    std::swap(b[0], b[7]);
    std::swap(b[1], b[6]);
    std::swap(b[2], b[5]);
    std::swap(b[3], b[4]);
}

void plot3dSwapRange32(void* values, long long count)
{
    auto* b = static_cast<unsigned char*>(values);
    for (long long i = 0; i < count; ++i)
        plot3dSwap32(b + 4 * i);
}

void plot3dSwapRange64(void* values, long long count)
{
    auto* b = static_cast<unsigned char*>(values);
    for (long long i = 0; i < count; ++i)
        plot3dSwap64(b + 8 * i);
}

void plot3dSwapRange(void* values, long long count, int width)
{
    if (width == 4)
        plot3dSwapRange32(values, count);
    else if (width == 8)
        plot3dSwapRange64(values, count);
}

namespace {

// Reads one signed integer of the given width (4 or 8) in the format's order.
bool readWidth(FILE* file, int width, bool swap, long long& value)
{
    if (width == 4) {
        int32_t v;
        if (std::fread(&v, 4, 1, file) != 1)
            return false;
        if (swap)
            plot3dSwap32(&v);
        value = v;
        return true;
    }
    if (width == 8) {
        int64_t v;
        if (std::fread(&v, 8, 1, file) != 1)
            return false;
        if (swap)
            plot3dSwap64(&v);
        value = v;
        return true;
    }
    return false;
}

} // namespace

long long plot3dReadInt(FILE* file, const SPlot3DFormat& format, long long fallback)
{
    long long value = 0;
    return readWidth(file, format.intSize, format.byteSwap == 1, value) ? value : fallback;
}

bool plot3dReadInts(FILE* file, const SPlot3DFormat& format, long long count, long long* out)
{
    for (long long i = 0; i < count; ++i) {
        if (!readWidth(file, format.intSize, format.byteSwap == 1, out[i]))
            return false;
    }
    return true;
}

long long plot3dReadUnf(FILE* file, const SPlot3DFormat& format)
{
    if (format.recordMarkerSize != 4 && format.recordMarkerSize != 8)
        return -1;
    long long value = 0;
    return readWidth(file, format.recordMarkerSize, format.byteSwap == 1, value) ? value : -1;
}

long long plot3dReadBlockCountRecord(FILE* file, const SPlot3DFormat& format)
{
    const long long lead = plot3dReadUnf(file, format);
    const long long count = plot3dReadInt(file, format, -1);
    const long long trail = plot3dReadUnf(file, format);
    return lead == format.intSize && trail == format.intSize ? count : -1;
}

SPlot3DFormat plot3dProbeLayout(int layout, bool unformatted, Precision_e precision, bool multi, bool is3D,
                                bool iblank)
{
    SPlot3DFormat format;
    format.valid = 1;
    if (unformatted) {
        format.recordMarkerSize = (layout & 4) ? 8 : 4;
        format.intSize = (layout & 2) ? 8 : 4;
        format.byteSwap = layout & 1;
    } else {
        format.recordMarkerSize = 0;
        format.intSize = layout < 2 ? 4 : 8;
        format.byteSwap = layout % 2;
    }
    format.realSize = precision == PRECISION_DOUBLE ? 8 : 4;
    format.multiBlock = multi ? 1 : 0;
    format.is3D = is3D ? 1 : 0;
    format.iblank = iblank ? 1 : 0;
    return format;
}

SPlot3DFormat plot3dDefaultFormat(FileType_e type)
{
    SPlot3DFormat f;
    f.valid = 1;
    f.byteSwap = 0;
    f.intSize = 4;
    if (type >= 2 && type <= 42) {
        f.ascii = CGridIO::isASCII(type) ? 1 : 0;
        f.realSize = CGridIO::Precision(type) == PRECISION_DOUBLE ? 8 : 4;
        f.recordMarkerSize = CGridIO::isUnformatted(type) ? 4 : 0;
        f.multiBlock = CGridIO::isMultiZone(type) ? 1 : 0;
        f.is3D = CGridIO::is3D(type) ? 1 : 0;
        f.iblank = CGridIO::isIBlank(type) ? 1 : 0;
    } else if (type >= FILETYPE_PLOT3D_SOLUTION_FIRST && type <= FILETYPE_PLOT3D_SOLUTION_LAST) {
        f.ascii = 0;
        f.realSize = CSolutionIO::Precision(type) == PRECISION_DOUBLE ? 8 : 4;
        f.recordMarkerSize = CSolutionIO::isUnformatted(type) ? 4 : 0;
        f.multiBlock = CSolutionIO::isMultiZone(type) ? 1 : 0;
        f.is3D = CSolutionIO::is3DFile(type) ? 1 : 0;
        f.iblank = CSolutionIO::isBFile(type) ? 1 : 0;
    } else {
        f.ascii = type == FILETYPE_STARCD_ASCII ? 1 : 0;
        f.realSize = 4;
        f.recordMarkerSize = 0;
        f.multiBlock = 0;
        f.is3D = 0;
        f.iblank = 0;
    }
    return f;
}
