// The arithmetic behind the screenshot and movie settings.
#include "media/screenshotgeometry.h"

#include <algorithm>
#include <cmath>

double ScreenshotGeometry::recommendedBitRateMbit(qint64 pixels, double factor)
{
    // NaN passes a plain factor <= 0 test, hence isfinite.
    if (pixels <= 0 || !std::isfinite(factor) || factor <= 0)
        return dMinBitRateMbit;
    // For 1920 x 1080 pixels at factor 24 this gives about 49.77.
    const double rate = double(pixels) * factor * dTargetBitsPerPixel / 1.0e6;
    return std::clamp(rate, dMinBitRateMbit, dMaxBitRateMbit);
}

double ScreenshotGeometry::computeCaptureRatio(qint64 target, int widgetSize)
{
    if (target <= 0 || widgetSize <= 0)
        return 0.0;
    return double(target) / double(widgetSize);
}

bool ScreenshotGeometry::isUsableRatio(double ratio)
{
    return std::isfinite(ratio) && ratio > 0.0;
}

bool ScreenshotGeometry::isSafeImageSize(qint64 width, qint64 height)
{
    constexpr qint64 maxBytes = 2147483647LL;
    if (width < 1 || width > maxBytes / 4 || height < 1)
        return false;
    // Dividing avoids overflowing width * height * 4, and the width check above keeps the divisor
    // positive and in range. Width 30000 allows heights up to 17895.
    return height <= maxBytes / (4 * width);
}
