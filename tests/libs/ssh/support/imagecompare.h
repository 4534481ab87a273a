// Compares a rendered widget image with a checked-in reference PNG under
// tests/libs/ssh/references/, pixel by pixel with a per-channel tolerance and
// an allowed count of differing pixels. The rendered image is always written
// to <build>/ssh-render/<name>.png for a person to look at; on a mismatch
// the reference and a difference image are written beside it.
// ORVEL_UPDATE_REFERENCES=1 writes the rendered image as the new reference.
#pragma once

#include <QImage>
#include <QString>

struct SImageCompare
{
    bool matches = false;
    QString message; // what differed, and where the images were written
};

SImageCompare compareWithReference(const QImage& rendered, const QString& name, int channelTolerance = 8,
                                   int allowedPixels = 0);

// QVERIFY2-ready form.
#define ORVEL_COMPARE_IMAGE(image, name, tolerance, allowed)                                  \
    do {                                                                                      \
        const SImageCompare orvelCompare_ = compareWithReference((image), (name), (tolerance), \
                                                                 (allowed));                  \
        QVERIFY2(orvelCompare_.matches, qPrintable(orvelCompare_.message));                  \
    } while (false)
