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

    // target / widgetSize when both are positive, else 0.
    static double computeCaptureRatio(qint64 target, int widgetSize);
    // A positive finite ratio (subnormals included).
    static bool isUsableRatio(double ratio);
    // Whether a 32-bit-per-pixel image of the size has at most 2^31 - 1
    // bytes: width 1 to 2^29 - 1, height 1 to (2^31 - 1) / (4 width).
    static bool isSafeImageSize(qint64 width, qint64 height);
};
