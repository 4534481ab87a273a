// The recommended movie bit rate: one bit per pixel and frame, held between
// the bounds the screenshot dialog's bit-rate box allows.

#include "media/screenshotgeometry.h"

#include <QtTest>

#include <limits>

class TestScreenshotGeometry : public QObject
{
    Q_OBJECT

private slots:
    void recommendedBitRate_data()
    {
        QTest::addColumn<qlonglong>("pixels");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("mbit");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1920 x 1080 at 24 frames per second") << 1920LL * 1080 << 24.0 << 49.7664;
        QTest::newRow("640 x 480 at 2 frames per second") << 640LL * 480 << 2.0 << 0.6144;
        QTest::newRow("below the floor") << 100LL << 1.0 << 0.001;
        QTest::newRow("8000 x 8000 at 24: the ceiling") << 8000LL * 8000 << 24.0 << 250.0;
        QTest::newRow("beyond 32-bit pixel counts") << (1LL << 40) << 1.0 << 250.0;
        QTest::newRow("no pixels") << 0LL << 24.0 << 0.001;
        QTest::newRow("negative pixel count") << -1920LL << 24.0 << 0.001;
        QTest::newRow("factor 0") << 1920LL * 1080 << 0.0 << 0.001;
        QTest::newRow("factor -1") << 1920LL * 1080 << -1.0 << 0.001;
        QTest::newRow("infinite factor") << 1920LL * 1080 << inf << 0.001;
        QTest::newRow("factor not a number") << 1920LL * 1080 << std::numeric_limits<double>::quiet_NaN() << 0.001;
        QTest::newRow("subnormal factor") << 1920LL * 1080 << std::numeric_limits<double>::denorm_min() << 0.001;
    }

    void recommendedBitRate()
    {
        QFETCH(qlonglong, pixels);
        QFETCH(double, factor);
        QFETCH(double, mbit);
        QCOMPARE(ScreenshotGeometry::recommendedBitRateMbit(pixels, factor), mbit);
    }
};

QTEST_GUILESS_MAIN(TestScreenshotGeometry)
#include "tst_screenshotgeometry.moc"
