// CImageConverter: converts an image to another pixel format in bands of
// rows small enough that Qt converts each on the calling thread, giving the
// same pixels as QImage::convertToFormat; and scales an image smoothly
// without Qt handing rows of it to its thread pool.
//
// Why: Qt 5.15 converts an image whose source holds two or more 64 KiB
// segments (and more than one row) on its global thread pool, waiting on a
// QSemaphore that lives on the caller's stack. Qt 5.15's
// QSemaphore::release(int) makes the tokens available first and clears the
// semaphore's high bit in a second atomic step, so the waiting caller can
// return before that step lands: it then clears bit 63 of whatever the
// caller's stack holds there next (a changed local value, or a "stack
// smashing detected" abort). Qt takes its single-threaded path for a source
// of less than 128 KiB, for a single row, or when the caller is a thread of
// the global pool, so each band here stays below 128 KiB (or is one row).
#pragma once

#include <QImage>

class CImageConverter
{
public:
    // The source's bytes a band may hold: Qt's threaded path starts at two
    // of its 64 KiB segments.
    static constexpr qsizetype kBandBytes = 2 * 65536 - 1;

    // 'source' in 'format' (the source itself when it already has it), with
    // its resolution, offset, device pixel ratio, texts and colour space; a
    // null image when the result cannot be allocated. Conversions from or to
    // indexed and sub-byte formats, whose colour table or dithering spans
    // the whole image, go to Qt whole: Qt does not thread those.
    static QImage convert(const QImage& source, QImage::Format format,
                          Qt::ImageConversionFlags flags = Qt::AutoColor);

    // 'source' scaled to 'size' with Qt's smooth scaling, which Qt 5.15
    // threads the same way for a large source: run on a thread of the global
    // pool, where Qt keeps it on that thread. The caller waits for a free
    // thread of the pool, so it must not hold what the pool's tasks wait for.
    static QImage smoothScaled(const QImage& source, const QSize& size);

    // The rows of one band of 'source'.
    static int bandRows(const QImage& source);
};
