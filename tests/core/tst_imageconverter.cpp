// CImageConverter: the same pixels as Qt's own conversion, and none of the
// work handed to the global thread pool.

#include "core/imageconverter.h"

#include <QRandomGenerator>
#include <QThreadPool>
#include <QtTest>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

Q_DECLARE_METATYPE(QImage::Format)

namespace
{
// Every byte random, padding included: premultiplied formats then also hold
// colours above their alpha, which the conversions must treat alike.
QImage randomImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    QRandomGenerator random(width * 7919 + height * 31 + int(format));
    uchar* bits = image.bits();
    for (qsizetype k = 0; k < image.sizeInBytes(); ++k)
        bits[k] = uchar(random.bounded(256));
    return image;
}

// The same format, size and bytes in every row's pixels (operator== reads
// RGB32 without its top byte).
bool sameBits(const QImage& a, const QImage& b)
{
    if (a.format() != b.format() || a.size() != b.size())
        return false;
    const size_t bytes = (size_t(a.width()) * size_t(a.depth()) + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}
} // namespace

class TestImageConverter : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data()
    {
        QTest::addColumn<QImage::Format>("from");
        QTest::addColumn<QImage::Format>("to");
        // The program's captures and framebuffers (ARGB32 premultiplied),
        // loaded references (ARGB32, RGB32), movie frames (RGB888).
        const struct {
            const char* name;
            QImage::Format from, to;
        } pairs[] = {
            {"ARGB32 premultiplied to RGB32", QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32},
            {"ARGB32 premultiplied to RGB888", QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888},
            {"ARGB32 premultiplied to ARGB32", QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32},
            {"RGBA8888 premultiplied to RGB32", QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGB32},
            {"ARGB32 to ARGB32 premultiplied", QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied},
            {"ARGB32 to RGB888", QImage::Format_ARGB32, QImage::Format_RGB888},
            {"RGB32 to RGB888", QImage::Format_RGB32, QImage::Format_RGB888},
            {"RGB888 to RGB32", QImage::Format_RGB888, QImage::Format_RGB32},
            {"RGB888 to ARGB32 premultiplied", QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied},
        };
        for (const auto& pair : pairs)
            QTest::newRow(pair.name) << pair.from << pair.to;
    }

    // Odd widths (RGB888 rows padded), one image below a band, one just
    // above (two bands, the second short), and rows longer than a band.
    void sameAsQt()
    {
        QFETCH(QImage::Format, from);
        QFETCH(QImage::Format, to);
        for (const QSize size : {QSize(37, 23), QSize(181, 250), QSize(33001, 3)}) {
            QImage source = randomImage(size.width(), size.height(), from);
            source.setDotsPerMeterX(3937);
            source.setDotsPerMeterY(2000);
            source.setText(QStringLiteral("Software"), QStringLiteral("Orvel"));
            const QImage expected = source.convertToFormat(to);
            const QImage converted = CImageConverter::convert(source, to);
            const QByteArray where = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QVERIFY2(sameBits(converted, expected), where.constData());
            QCOMPARE(converted.dotsPerMeterX(), 3937);
            QCOMPARE(converted.dotsPerMeterY(), 2000);
            QCOMPARE(converted.text(QStringLiteral("Software")), QStringLiteral("Orvel"));
        }
    }

    // Every thread of the global pool is held until the conversion is done
    // or a watchdog lets them go after five seconds: a conversion that
    // handed rows to the pool could only finish after the watchdog.
    void neverEntersThePool()
    {
        QImage source(1000, 800, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x)
                line[x] = qPremultiply(qRgba(x % 256, y % 256, (x + y) % 256, (x * y) % 256));
        }

        QThreadPool* const pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        std::mutex mutex;
        std::condition_variable changed;
        int holding = 0;
        bool released = false, converted = false, watchdogFired = false;
        for (int k = 0; k < threads; ++k) {
            pool->start([&] {
                std::unique_lock<std::mutex> lock(mutex);
                ++holding;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            });
        }
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return converted; }))
                watchdogFired = true;
            released = true;
            changed.notify_all();
        });
        bool allHeld = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            allHeld = changed.wait_for(lock, std::chrono::seconds(5), [&] { return holding == threads || released; })
                      && !released;
        }

        const QImage result = CImageConverter::convert(source, QImage::Format_RGB32);
        bool finishedWhileHeld = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            converted = true;
            finishedWhileHeld = !watchdogFired;
            changed.notify_all();
        }
        watchdog.join();
        pool->waitForDone();

        QVERIFY(allHeld);
        QVERIFY2(finishedWhileHeld, "the conversion waited for the thread pool");
        QVERIFY(sameBits(result, source.convertToFormat(QImage::Format_RGB32)));
    }

    // Qt's own smooth scaling, down and up, of a source it would thread.
    void smoothScaledSameAsQt()
    {
        const QImage source = randomImage(613, 401, QImage::Format_ARGB32_Premultiplied);
        for (const QSize size : {QSize(97, 211), QSize(1201, 803)})
            QVERIFY(sameBits(CImageConverter::smoothScaled(source, size),
                             source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }

    void unchangedAndNull()
    {
        const QImage same = randomImage(300, 300, QImage::Format_RGB32);
        QCOMPARE(CImageConverter::convert(same, QImage::Format_RGB32).cacheKey(), same.cacheKey());
        QVERIFY(CImageConverter::convert(QImage(), QImage::Format_RGB32).isNull());
    }
};

QTEST_GUILESS_MAIN(TestImageConverter)
#include "tst_imageconverter.moc"
