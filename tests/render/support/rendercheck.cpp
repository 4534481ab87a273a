// Image comparison with tolerance and the files written for a person to look at.
#include "core/imageconverter.h"
#include "rendercheck.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace {

QImage opaque(const QImage& image)
{
    return CImageConverter::convert(image, QImage::Format_RGB32);
}

bool writeImage(const QImage& image, const QString& path)
{
    return !image.isNull() && image.save(path, "PNG");
}

} // namespace

QString renderCheckOutputDirectory()
{
    return QStringLiteral(ORVEL_BINARY_DIR "/render-check");
}

RenderCheckResult compareImages(const QImage& renderedImage, const QImage& referenceImage,
                                int tolerance, int allowedPixels, const QString& outputDirectory,
                                const QString& name)
{
    RenderCheckResult result;
    const QImage rendered = opaque(renderedImage);
    const QImage reference = opaque(referenceImage);
    const int width = std::max(rendered.width(), reference.width());
    const int height = std::max(rendered.height(), reference.height());

    QImage difference(width, height, QImage::Format_RGB32);
    int largest = 0;
    QPoint largestAt;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inRendered = x < rendered.width() && y < rendered.height();
            const bool inReference = x < reference.width() && y < reference.height();
            if (!inRendered || !inReference) {
                ++result.differingPixels;
                difference.setPixel(x, y, qRgb(255, 0, 0));
                continue;
            }
            const QRgb a = rendered.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int delta = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
            if (delta > largest) {
                largest = delta;
                largestAt = QPoint(x, y);
            }
            if (delta > tolerance) {
                ++result.differingPixels;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                difference.setPixel(x, y, qRgb(qRed(b) / 4, qGreen(b) / 4, qBlue(b) / 4));
            }
        }
    }

    const bool sameSize = rendered.size() == reference.size();
    result.passed = sameSize && result.differingPixels <= allowedPixels;
    if (result.passed)
        return result;

    QDir().mkpath(outputDirectory);
    const QString base = QDir(outputDirectory).filePath(name);
    writeImage(rendered, base + QStringLiteral(".rendered.png"));
    writeImage(reference, base + QStringLiteral(".reference.png"));
    writeImage(difference, base + QStringLiteral(".difference.png"));
    if (!sameSize) {
        result.message = QStringLiteral("%1: rendered %2x%3, reference %4x%5; see %6.*.png")
                             .arg(name)
                             .arg(rendered.width())
                             .arg(rendered.height())
                             .arg(reference.width())
                             .arg(reference.height())
                             .arg(base);
    } else {
        result.message =
            QStringLiteral("%1: %2 pixels differ by more than %3 (%4 allowed); largest difference "
                           "%5 at (%6, %7); see %8.*.png")
                .arg(name)
                .arg(result.differingPixels)
                .arg(tolerance)
                .arg(allowedPixels)
                .arg(largest)
                .arg(largestAt.x())
                .arg(largestAt.y())
                .arg(base);
    }
    return result;
}

RenderCheckResult checkAgainstReference(const QImage& rendered, const QString& name,
                                        int tolerance, int allowedPixels, const QString& variant)
{
    const QString outputDirectory = renderCheckOutputDirectory();
    QDir().mkpath(outputDirectory);
    const QString outputName = variant.isEmpty() ? name : name + QLatin1Char('.') + variant;
    const QString renderedPath = QDir(outputDirectory).filePath(outputName + QStringLiteral(".png"));
    writeImage(opaque(rendered), renderedPath);

    const QString referencePath =
        QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/reference/%1.png").arg(name);
    if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
        RenderCheckResult result;
        result.passed = writeImage(opaque(rendered), referencePath);
        result.message = QStringLiteral("%1: reference written to %2").arg(name, referencePath);
        return result;
    }
    const QImage reference(referencePath);
    if (reference.isNull()) {
        RenderCheckResult result;
        result.message = QStringLiteral("%1: no reference image %2; the rendered image is %3")
                             .arg(name, referencePath, renderedPath);
        return result;
    }
    return compareImages(rendered, reference, tolerance, allowedPixels, outputDirectory, outputName);
}
