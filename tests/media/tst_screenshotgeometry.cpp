// The recommended movie bit rate: one bit per pixel and frame, held between
// the bounds the screenshot dialog's bit-rate box allows; the capture ratio
// of a requested width, and the image sizes that fit in 2^31 - 1 bytes.

#include "media/screenshotgeometry.h"

#include <QtTest>

#include <limits>

namespace tst_screenshotgeometry {

// Each check is a pair of slots: Qt Test runs the _data slot first to build a table, then the slot
// of the plain name once per row. usableRatio has no table and loops over its values itself.
class TestScreenshotGeometry : public QObject
{
    Q_OBJECT

private slots:
    void recommendedBitRate_data()
    {
        // Column names and types must match the QFETCH lines of the test, and each streamed value
        // must have the column's exact type, hence the LL suffixes.
        QTest::addColumn<qlonglong>("pixels");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("mbit");
        const double inf = std::numeric_limits<double>::infinity();
        // 1920 * 1080 * 24 = 49,766,400 bits a second, which is 49.7664 Mbit.
        QTest::newRow("1920 x 1080 at 24 frames per second") << 1920LL * 1080 << 24.0 << 49.7664;
        QTest::newRow("640 x 480 at 2 frames per second") << 640LL * 480 << 2.0 << 0.6144;
        QTest::newRow("below the floor") << 100LL << 1.0 << 0.001;
        QTest::newRow("8000 x 8000 at 24: the ceiling") << 8000LL * 8000 << 24.0 << 250.0;
        // 2^40 cut to 32 bits is 0 and would land on the floor of 0.001, so the expected ceiling
        // shows that the count keeps its full width.
        QTest::newRow("beyond 32-bit pixel counts") << (1LL << 40) << 1.0 << 250.0;
        QTest::newRow("no pixels") << 0LL << 24.0 << 0.001;
        QTest::newRow("negative pixel count") << -1920LL << 24.0 << 0.001;
        QTest::newRow("factor 0") << 1920LL * 1080 << 0.0 << 0.001;
        QTest::newRow("factor -1") << 1920LL * 1080 << -1.0 << 0.001;
        // An infinite factor counts as unusable and gives the floor, not the ceiling that plain
        // clamping would give.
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

    void captureRatio_data()
    {
        QTest::addColumn<qlonglong>("target");
        QTest::addColumn<int>("widget");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("usable");
        QTest::newRow("twice the widget") << 1600LL << 800 << 2.0 << true;
        QTest::newRow("a third") << 100LL << 300 << 1.0 / 3.0 << true;
        // 2^40 is exact in a double, while a target narrowed to int would become 0 and the ratio
        // unusable.
        QTest::newRow("target beyond 32 bits") << (1LL << 40) << 1 << double(1LL << 40) << true;
        QTest::newRow("target 0") << 0LL << 800 << 0.0 << false;
        QTest::newRow("negative target") << -5LL << 800 << 0.0 << false;
        QTest::newRow("widget 0") << 1600LL << 0 << 0.0 << false;
        QTest::newRow("negative widget") << 1600LL << -10 << 0.0 << false;
    }

    void captureRatio()
    {
        QFETCH(qlonglong, target);
        QFETCH(int, widget);
        QFETCH(double, ratio);
        QFETCH(bool, usable);
        const double got = ScreenshotGeometry::computeCaptureRatio(target, widget);
        // For the unusable rows the expected ratio is 0.0, and the fuzzy comparison of doubles
        // then accepts nothing but zero.
        QCOMPARE(got, ratio);
        QCOMPARE(ScreenshotGeometry::isUsableRatio(got), usable);
    }

    void usableRatio()
    {
        using L = std::numeric_limits<double>;
        QVERIFY(ScreenshotGeometry::isUsableRatio(L::denorm_min()));
        QVERIFY(ScreenshotGeometry::isUsableRatio(L::max()));
        // NaN answers false to every ordering comparison, so a test for "not above zero" written
        // as ratio <= 0 would let it pass.
        for (double bad : {0.0, -0.0, -1.0, L::infinity(), -L::infinity(), L::quiet_NaN()})
            QVERIFY2(!ScreenshotGeometry::isUsableRatio(bad), qPrintable(QString::number(bad)));
    }

    void safeImageSize_data()
    {
        QTest::addColumn<qlonglong>("width");
        QTest::addColumn<qlonglong>("height");
        QTest::addColumn<bool>("safe");
        QTest::newRow("1 x 1") << 1LL << 1LL << true;
        QTest::newRow("3840 x 2160") << 3840LL << 2160LL << true;
        // The limits follow from 4 bytes a pixel: 536870911 * 4 = 2147483644 still fits in 2^31 -
        // 1, one pixel more makes exactly 2^31.
        QTest::newRow("widest row, one line") << 536870911LL << 1LL << true;
        QTest::newRow("one pixel wider than the widest row") << 536870912LL << 1LL << false;
        QTest::newRow("32768 x 16383: just under 2^31 bytes") << 32768LL << 16383LL << true;
        QTest::newRow("32768 x 16384: 2^31 bytes") << 32768LL << 16384LL << false;
        // 46340 * 4 * 11585 = 2,147,395,600 fits; one more line adds 185,360 bytes and passes
        // 2,147,483,647.
        QTest::newRow("46340 x 11585 at the bound") << 46340LL << 11585LL << true;
        QTest::newRow("46340 x 11586 past it") << 46340LL << 11586LL << false;
        QTest::newRow("width 0") << 0LL << 100LL << false;
        QTest::newRow("height 0") << 100LL << 0LL << false;
        QTest::newRow("negative width") << -100LL << 100LL << false;
        QTest::newRow("negative height") << 100LL << -1LL << false;
        // 2 * 2^62 * 4 is 2^65, which wraps to 0 in 64 bits and would look small, so the bound has
        // to be checked without forming that product.
        QTest::newRow("huge height whose product would wrap") << 2LL << (1LL << 62) << false;
    }

    void safeImageSize()
    {
        QFETCH(qlonglong, width);
        QFETCH(qlonglong, height);
        QFETCH(bool, safe);
        QCOMPARE(ScreenshotGeometry::isSafeImageSize(width, height), safe);
    }
};

} // namespace tst_screenshotgeometry

using tst_screenshotgeometry::TestScreenshotGeometry;

QTEST_GUILESS_MAIN(TestScreenshotGeometry)
#include "tst_screenshotgeometry.moc"
