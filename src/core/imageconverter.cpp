// CImageConverter: converts an image to another pixel format in bands of
// rows that Qt converts on the calling thread (see the header for the Qt
// 5.15 semaphore fault this keeps clear of).
#include "core/imageconverter.h"

#include <QColorSpace>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
// Formats whose conversion is row by row with nothing carried between rows.
bool bandable(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return false;
    default:
        return true;
    }
}
} // namespace

int CImageConverter::bandRows(const QImage& source)
{
    const qsizetype line = source.bytesPerLine();
    if (line <= 0)
        return 1;
    return int(std::clamp<qsizetype>(kBandBytes / line, 1, std::max(1, source.height())));
}

QImage CImageConverter::convert(const QImage& source, QImage::Format format, Qt::ImageConversionFlags flags)
{
    if (source.isNull() || source.format() == format)
        return source;
    const int height = source.height(), width = source.width();
    const int rows = bandRows(source);
    if (rows >= height || !bandable(source.format()) || !bandable(format))
        return source.convertToFormat(format, flags);

    QImage result(width, height, format);
    if (result.isNull())
        return QImage();
    const qsizetype line = source.bytesPerLine();
    const uchar* const bits = source.constBits();
    for (int y = 0; y < height; y += rows) {
        const int count = std::min(rows, height - y);
        // A view over the source's rows: no copy, and nothing written to it.
        const QImage band(bits + qsizetype(y) * line, width, count, int(line), source.format());
        const QImage converted = band.convertToFormat(format, flags);
        if (converted.isNull() || converted.bytesPerLine() != result.bytesPerLine())
            return QImage();
        std::memcpy(result.scanLine(y), converted.constBits(), size_t(converted.bytesPerLine()) * size_t(count));
    }
    result.setDotsPerMeterX(source.dotsPerMeterX());
    result.setDotsPerMeterY(source.dotsPerMeterY());
    result.setOffset(source.offset());
    result.setDevicePixelRatio(source.devicePixelRatio());
    for (const QString& key : source.textKeys())
        result.setText(key, source.text(key));
    result.setColorSpace(source.colorSpace());
    return result;
}

QImage CImageConverter::smoothScaled(const QImage& source, const QSize& size)
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    const auto scale = [&source, size] {
        return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    if (!pool || pool->contains(QThread::currentThread()))
        return scale();
    // Waited for on a mutex and condition variable that live on the heap,
    // shared by both threads until the last of them lets go: no QSemaphore
    // on this stack. (Not a std::promise either: its set-up code, compiled
    // into this library, would take the place of the copy Botan uses for its
    // own futures, and the thread sanitizer build would see races there.)
    struct SHandOver
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        QImage image;
    };
    const auto handOver = std::make_shared<SHandOver>();
    pool->start([handOver, scale] {
        QImage image = scale();
        const std::lock_guard<std::mutex> lock(handOver->mutex);
        handOver->image = std::move(image);
        handOver->finished = true;
        handOver->done.notify_one();
    });
    std::unique_lock<std::mutex> lock(handOver->mutex);
    handOver->done.wait(lock, [&handOver] { return handOver->finished; });
    return std::move(handOver->image);
}
