// The application's style with its standard icons kept: each icon drawn as
// the wrapped style draws it, in either layout direction whichever is asked
// first, and asked again without being made anew.
#include "app/standardiconstyle.h"

#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <memory>

namespace {

QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestStandardIconStyle : public QObject
{
    Q_OBJECT

private slots:
    void drawnAsTheWrappedStyle_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("rightToLeftFirst");
        // The dock title buttons (pictures of the style's own), the tool
        // bar extension and the line edit's clear button (image files), and
        // an arrow that turns with the direction.
        QTest::newRow("dock close") << int(QStyle::SP_TitleBarCloseButton) << false;
        QTest::newRow("dock float") << int(QStyle::SP_TitleBarNormalButton) << false;
        QTest::newRow("tool bar extension") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << false;
        QTest::newRow("clear button") << int(QStyle::SP_LineEditClearButton) << false;
        QTest::newRow("back, left to right first") << int(QStyle::SP_ArrowBack) << false;
        QTest::newRow("back, right to left first") << int(QStyle::SP_ArrowBack) << true;
    }

    void drawnAsTheWrappedStyle()
    {
        QFETCH(int, icon);
        QFETCH(bool, rightToLeftFirst);
        const auto pixmap = QStyle::StandardPixmap(icon);
        CStandardIconStyle style(QStringLiteral("fusion"));
        std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
        QVERIFY(plain);
        QStyleOption leftToRight;
        leftToRight.direction = Qt::LeftToRight;
        QStyleOption rightToLeft;
        rightToLeft.direction = Qt::RightToLeft;
        QStyleOption* order[2] = {&leftToRight, &rightToLeft};
        if (rightToLeftFirst)
            std::swap(order[0], order[1]);
        for (QStyleOption* option : order) {
            const QImage expected = picture(plain->standardIcon(pixmap, option));
            QVERIFY(!expected.isNull());
            QCOMPARE(picture(style.standardIcon(pixmap, option)), expected);
            // Kept: the same icon again, not a new one read from its files.
            QCOMPARE(style.standardIcon(pixmap, option).cacheKey(), style.standardIcon(pixmap, option).cacheKey());
        }
        if (pixmap == QStyle::SP_ArrowBack)
            QVERIFY(picture(style.standardIcon(pixmap, &leftToRight)) != picture(style.standardIcon(pixmap, &rightToLeft)));
    }
};

QTEST_MAIN(TestStandardIconStyle)
#include "tst_standardiconstyle.moc"
