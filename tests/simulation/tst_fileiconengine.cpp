// Icons whose file is read when first needed: they draw and report exactly
// what an icon read at once from the same file does, for single and
// multi-image files, resources, every mode and state, and a missing file;
// and a file that appears after the icon was made and asked whether it is
// null is the one drawn.

#include "simulation/fileiconengine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage painted(const QIcon& icon, const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QImage image(size + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 3), size), Qt::AlignCenter, mode, state);
    return image;
}

} // namespace

class TestFileIconEngine : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsTheFileReadAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("png") << QStringLiteral(ORVEL_SOURCE_DIR "/resources/icons/pin.png");
        QTest::newRow("ico with two images") << QStringLiteral(ORVEL_SOURCE_DIR "/resources/icons/search.ico");
        QTest::newRow("missing file") << QStringLiteral(ORVEL_SOURCE_DIR "/resources/icons/no-such-icon.png");
        // Qt's own resources stand for the program's.
        QTest::newRow("resource") << QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-closetab-16.png");
        QTest::newRow("missing resource") << QStringLiteral(":/no-such-icon.png");
    }
    void drawsAsTheFileReadAtOnce()
    {
        QFETCH(QString, path);
        const QIcon late = CFileIconEngine::icon(path);
        const QIcon atOnce(path);
        QCOMPARE(late.isNull(), atOnce.isNull());
        QCOMPARE(late.availableSizes(), atOnce.availableSizes());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                for (const QSize& size : {QSize(16, 16), QSize(24, 24), QSize(32, 20), QSize(64, 64)}) {
                    QCOMPARE(late.actualSize(size, mode, state), atOnce.actualSize(size, mode, state));
                    QCOMPARE(late.pixmap(size, mode, state).toImage(), atOnce.pixmap(size, mode, state).toImage());
                    QCOMPARE(painted(late, size, mode, state), painted(atOnce, size, mode, state));
                }
        // A copy that is added to detaches and still holds the file's images.
        QIcon added = late;
        QPixmap red(8, 8);
        red.fill(Qt::red);
        added.addPixmap(red, QIcon::Normal, QIcon::On);
        QIcon expected = atOnce;
        expected.addPixmap(red, QIcon::Normal, QIcon::On);
        QCOMPARE(added.availableSizes(QIcon::Normal, QIcon::On), expected.availableSizes(QIcon::Normal, QIcon::On));
        QCOMPARE(added.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage(),
                 expected.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage());
        QCOMPARE(late.availableSizes(QIcon::Normal, QIcon::On), atOnce.availableSizes(QIcon::Normal, QIcon::On));
    }

    void readsTheFileWhenFirstNeeded()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("late.png"));
        const QIcon icon = CFileIconEngine::icon(path);
        // Asked while the file is missing, as a tool button asks when it is
        // sized: answered without reading, as QIcon(path) answers.
        QVERIFY(!icon.isNull());
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(QColor(20, 140, 220));
        QVERIFY(image.save(path));
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(12, 12)});
        QCOMPARE(icon.pixmap(QSize(12, 12)).toImage().pixelColor(5, 5), QColor(20, 140, 220));
        QVERIFY(CFileIconEngine::icon(QString()).isNull());
    }
};

QTEST_MAIN(TestFileIconEngine)
#include "tst_fileiconengine.moc"
