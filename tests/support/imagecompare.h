// Compares a rendered image with a checked-in reference PNG under
// tests/<folder>/references/, pixel by pixel with a per-channel tolerance
// (alpha included) and an allowed count of differing pixels. The rendered
// image is always written to <build>/reference-images/<name>.png for a person
// to look at; on a mismatch the reference and a difference image are written
// beside it. ORVEL_UPDATE_REFERENCES=1 writes the rendered image as the new
// reference.
#pragma once

#include "core/imageconverter.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

// Each comparison runs in one pass: the rendered picture is saved first, then the reference is
// loaded, sizes are checked and pixels are counted, and the first step that settles the outcome
// returns. The struct carries that outcome to the macro below, which hands it to QVERIFY2. Since
// QVERIFY2 returns from the function it stands in, the macro belongs directly in a test function.
struct SImageCompare
{
    // Starts false, so the failing returns only have to fill in the message.
    bool matches = false;
    QString message; // what differed, and where the images were written
};

// Both limits are inclusive: with the defaults a channel may be off by 8, while a single pixel off
// by 9 fails the comparison.
inline SImageCompare compareWithReference(const QImage& renderedIn, const QString& folder, const QString& name,
                                          int channelTolerance = 8, int allowedPixels = 0)
{
    const auto referencePath = [&folder](const QString& name) {
        return QStringLiteral(ORVEL_SOURCE_DIR "/tests/") + folder + QStringLiteral("/references/") + name
               + QStringLiteral(".png");
    };
    SImageCompare result;
    // In bands, off Qt 5.15's threaded conversion and its semaphore fault
    // (core/imageconverter.h).
    const QImage rendered = CImageConverter::convert(renderedIn, QImage::Format_ARGB32);
    // The test's folder is not part of the output file name, so images of the same name from two
    // folders share one file here.
    const QString dir = QStringLiteral(ORVEL_BINARY_DIR "/reference-images");
    QDir().mkpath(dir);
    const QString renderedPath = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // Saved before any check, so the picture is there to look at whichever return is taken.
    rendered.save(renderedPath);

    if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
        rendered.save(referencePath(name));
        result.matches = true;
        return result;
    }

    QImage reference(referencePath(name));
    // Null also when the file exists but cannot be decoded as an image.
    if (reference.isNull()) {
        result.message = QStringLiteral("no reference image %1; rendered image written to %2")
                             .arg(referencePath(name), renderedPath);
        return result;
    }
    // Both images need the same 32-bit format, as the loop below reads their scan lines as QRgb.
    reference = CImageConverter::convert(reference, QImage::Format_ARGB32);
    const QString referenceCopy = dir + QLatin1Char('/') + name + QStringLiteral("-reference.png");

    // Must come before the loop, which indexes the reference with the rendered image's width and
    // height.
    if (reference.size() != rendered.size()) {
        reference.save(referenceCopy);
        result.message = QStringLiteral("%1: rendered size %2x%3, reference %4x%5 (images in %6)")
                             .arg(name)
                             .arg(rendered.width())
                             .arg(rendered.height())
                             .arg(reference.width())
                             .arg(reference.height())
                             .arg(dir);
        return result;
    }

    QImage difference(rendered.size(), QImage::Format_ARGB32);
    difference.fill(Qt::black);
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < rendered.width(); ++x) {
            // The largest channel difference counts, not the sum: (200,100,50,255) against
            // (203,110,50,255) gives max(3,10,0,0) = 10, over a tolerance of 8.
            const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                    std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            // Taken over every pixel, including those within the tolerance.
            worst = std::max(worst, d);
            if (d > channelTolerance) {
                ++differing;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            } else if (d > 0) {
                // Dark blue marks a deviation within the tolerance, red one beyond it; equal
                // pixels stay black.
                difference.setPixel(x, y, qRgb(0, 0, 128));
            }
        }
    }
    if (differing > allowedPixels) {
        reference.save(referenceCopy);
        difference.save(dir + QLatin1Char('/') + name + QStringLiteral("-difference.png"));
        result.message = QStringLiteral("%1: %2 pixels differ by more than %3 (largest difference %4, %5 allowed); "
                                        "rendered, reference and difference images in %6")
                             .arg(name)
                             .arg(differing)
                             .arg(channelTolerance)
                             .arg(worst)
                             .arg(allowedPixels)
                             .arg(dir);
        return result;
    }
    // Reference and difference images left by an earlier mismatch are not removed here.
    result.matches = true;
    return result;
}

// QVERIFY2-ready form.
#define ORVEL_COMPARE_IMAGE(image, folder, name, tolerance, allowed)                                   \
    do {                                                                                               \
        const SImageCompare orvelCompare_ =                                                            \
            compareWithReference((image), QStringLiteral(folder), (name), (tolerance), (allowed));     \
        QVERIFY2(orvelCompare_.matches, qPrintable(orvelCompare_.message));                           \
    } while (false)
