// The arithmetic behind the screenshot and movie settings: how a requested
// image size relates to a widget, what bit rate a film of a given size and
// frame rate is given by default, and whether an image fits in memory.
#pragma once

#include <QtGlobal>

class ScreenshotGeometry
{
public:
    // Bounds of the movie bit rate in Mbit/s, and the bits each pixel of
    // each frame is given by the recommendation.
    static constexpr double dMinBitRateMbit = 0.001;
    static constexpr double dMaxBitRateMbit = 250.0;
    static constexpr double dTargetBitsPerPixel = 1.0;

    // pixels x factor x dTargetBitsPerPixel / 10^6 Mbit/s, clamped to
    // [dMinBitRateMbit, dMaxBitRateMbit]; the minimum when there are no
    // pixels or the factor (the frame rate) is not a positive finite number.
    static double recommendedBitRateMbit(qint64 pixels, double factor);
};
