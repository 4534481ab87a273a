// The render check: an image compared with a reference under a per-channel
// tolerance and an allowed count of differing pixels. On disagreement the
// rendered, reference and difference images are written for a person to
// look at.
#pragma once

#include <QImage>
#include <QString>

struct RenderCheckResult
{
    bool passed = false;
    // Pixels with a red, green or blue difference above the tolerance.
    int differingPixels = 0;
    QString message;
};

// Compares two images channel by channel (red, green, blue). On failure
// writes <name>.rendered.png, <name>.reference.png and <name>.difference.png
// into outputDirectory; the difference image shows failing pixels in red
// over a dimmed copy of the reference.
RenderCheckResult compareImages(const QImage& rendered, const QImage& reference, int tolerance,
                                int allowedPixels, const QString& outputDirectory,
                                const QString& name);

// The checked-in reference tests/render/reference/<name>.png against the
// image. The rendered image is always written to the build folder's
// render-check/ directory, so that it can be looked at; with the
// environment variable ORVEL_UPDATE_REFERENCES=1 it replaces the reference.
// A variant (say the drawing path) names the written files apart when
// several drawings share one reference.
RenderCheckResult checkAgainstReference(const QImage& rendered, const QString& name,
                                        int tolerance, int allowedPixels,
                                        const QString& variant = QString());

// The folder the render check writes into.
QString renderCheckOutputDirectory();
