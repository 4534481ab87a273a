// The render check on its own: tolerance per channel, the allowed count of
// differing pixels, size mismatches, and the three images it writes for a
// person when the images disagree.
#include "core/imageconverter.h"
#include "support/rendercheck.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The first test feeds images with known changes to compareImages and checks the verdict, the
// pixel count and the files left in a temporary directory. The second goes through
// checkAgainstReference with a name that has no reference, and takes care to leave the environment
// as it found it.
class TestRenderCheck : public QObject
{
    Q_OBJECT

private slots:
    void compares_data();
    void compares();
    void missingReferenceFails();
};

namespace {

// Red follows x and green follows y, so in these small images every pixel has its own colour and a
// shifted image cannot match.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 8, 128));
    }
    return image;
}

} // namespace

void TestRenderCheck::compares_data()
{
    QTest::addColumn<QImage>("rendered");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("differing");

    const QImage reference = gradient(16, 12);
    // The change is added without clamping, so a row must keep the channel within 0 to 255. The
    // largest red here is 15 * 8 = 120, which leaves room for 20 more.
    auto changed = [&](QVector<QPoint> points, int delta, int channel) {
        QImage image = reference;
        for (const QPoint& p : points) {
            const QRgb c = image.pixel(p);
            int rgb[3] = {qRed(c), qGreen(c), qBlue(c)};
            rgb[channel] += delta;
            image.setPixel(p, qRgb(rgb[0], rgb[1], rgb[2]));
        }
        return image;
    };

    QTest::newRow("identical image") << reference << 0 << 0 << true << 0;
    QTest::newRow("same image in another pixel format")
        << CImageConverter::convert(reference, QImage::Format_RGB888) << 0 << 0 << true << 0;
    QTest::newRow("blue 3 off at tolerance 3") << changed({{4, 5}}, 3, 2) << 3 << 0 << true << 0;
    // One step past the row above: a difference equal to the tolerance still passes.
    QTest::newRow("blue 4 off beyond tolerance 3") << changed({{4, 5}}, 4, 2) << 3 << 0 << false << 1;
    QTest::newRow("green down 10 at tolerance 2") << changed({{9, 9}}, -10, 1) << 2 << 0 << false << 1;
    // The two pixels are reported as differing even though the image passes.
    QTest::newRow("two red pixels off, two allowed")
        << changed({{0, 0}, {15, 11}}, 20, 0) << 2 << 2 << true << 2;
    QTest::newRow("three red pixels off, two allowed")
        << changed({{0, 0}, {15, 11}, {7, 7}}, 20, 0) << 2 << 2 << false << 3;
    // The tolerance and the allowance would excuse any pixel, so the size alone must cause the
    // failure. The missing column counts as 12 pixels, one for each row.
    QTest::newRow("one column narrower") << gradient(15, 12) << 255 << 1000 << false << 12;
}

void TestRenderCheck::compares()
{
    QFETCH(QImage, rendered);
    QFETCH(int, tolerance);
    QFETCH(int, allowed);
    QFETCH(bool, passes);
    QFETCH(int, differing);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderCheckResult result =
        compareImages(rendered, gradient(16, 12), tolerance, allowed, dir.path(), QStringLiteral("case"));
    QCOMPARE(result.passed, passes);
    QCOMPARE(result.differingPixels, differing);

    const QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    if (passes) {
        QVERIFY(written.isEmpty());
        return;
    }
    QCOMPARE(written, (QStringList{"case.difference.png", "case.reference.png", "case.rendered.png"}));
    QVERIFY(result.message.contains(dir.path()));
    // The files hold what was compared; failing pixels are red in the difference.
    const QImage back(dir.filePath(QStringLiteral("case.rendered.png")));
    // Both sides are brought to one format first, since a loaded PNG need not have the format of
    // the image that was saved.
    QCOMPARE(CImageConverter::convert(back, QImage::Format_RGB32),
             CImageConverter::convert(rendered, QImage::Format_RGB32));
    QCOMPARE(CImageConverter::convert(QImage(dir.filePath(QStringLiteral("case.reference.png"))), QImage::Format_RGB32),
             gradient(16, 12));
    const QImage difference(dir.filePath(QStringLiteral("case.difference.png")));
    // The narrower image also gets a difference of full size, in which its missing column shows as
    // 12 red pixels.
    QCOMPARE(difference.size(), QSize(16, 12));
    int red = 0;
    for (int y = 0; y < difference.height(); ++y) {
        for (int x = 0; x < difference.width(); ++x)
            red += difference.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    }
    QCOMPARE(red, differing);
}

void TestRenderCheck::missingReferenceFails()
{
    // Not in the mode that writes references, which would create one.
    const QByteArray update = qgetenv("ORVEL_UPDATE_REFERENCES");
    qunsetenv("ORVEL_UPDATE_REFERENCES");
    const RenderCheckResult result =
        checkAgainstReference(gradient(4, 4), QStringLiteral("no_such_reference"), 0, 0);
    // Put back before the checks, because a failing QVERIFY returns at once and would leave the
    // variable unset. isNull tells a variable that was not set from one set to nothing.
    if (!update.isNull())
        qputenv("ORVEL_UPDATE_REFERENCES", update);
    QVERIFY(!result.passed);
    QVERIFY(result.message.contains(QStringLiteral("no reference image")));
}

QTEST_MAIN(TestRenderCheck)
#include "tst_rendercheck.moc"
