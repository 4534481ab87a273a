// The arithmetic behind the screenshot and movie settings.
#include "media/screenshotgeometry.h"

#include <algorithm>
#include <cmath>

double ScreenshotGeometry::recommendedBitRateMbit(qint64 pixels, double factor)
{
    if (pixels <= 0 || !std::isfinite(factor) || factor <= 0)
        return dMinBitRateMbit;
    const double rate = double(pixels) * factor * dTargetBitsPerPixel / 1.0e6;
    return std::clamp(rate, dMinBitRateMbit, dMaxBitRateMbit);
}
