// Tests of the colour-bar preview widget: its form, what it shows when new,
// the range labels, the colour bar and a reference image.

#include "colormap/colormap.h"
#include "support/imagecompare.h"
#include "widgets/colormapwidget.h"

#include <QLabel>
#include <QtTest>

namespace tst_colormapwidget {

namespace {

// Finds a child label by its object name; the widget keeps owning it. The result is null for an
// unknown name, so form() checks the four names that the other tests use without a check.
QLabel* label(const CColormapWidget& widget, const char* name)
{
    QLabel* found = widget.findChild<QLabel*>(QLatin1String(name));
    return found;
}

// Colour of stop k in a table, read from the three component arrays. k must lie between 0 and
// m_nN[map] - 1.
QColor stop(int map, int k)
{
    return QColor(int(CColormap::m_nR[map][k]), int(CColormap::m_nG[map][k]), int(CColormap::m_nB[map][k]));
}

// Each channel is compared by itself: with a tolerance of 6, red 250 and 244 are near, 250 and 243
// are not, however well the other channels agree.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestColormapWidget : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void newWidget();
    void rangeLabels_data();
    void rangeLabels();
    void colourBar_data();
    void colourBar();
    void image();
};

void TestColormapWidget::form()
{
    CColormapWidget widget;
    QCOMPARE(widget.objectName(), QStringLiteral("CColormapWidget"));
    QCOMPARE(widget.size(), QSize(169, 300));
    QCOMPARE(widget.windowTitle(), QStringLiteral("Form"));
    QLabel* pixmap = label(widget, "m_pPixmap");
    // Stops the test before the pointer is used below if a label is missing.
    QVERIFY(pixmap && label(widget, "m_pTitle") && label(widget, "m_pMin") && label(widget, "m_pMax"));
    QCOMPARE(pixmap->minimumWidth(), 35);
    QCOMPARE(pixmap->maximumWidth(), 35);
    // Scaled contents let a bar only two pixels wide fill the label's fixed width of 35, which
    // colourBar() checks on screen.
    QVERIFY(pixmap->hasScaledContents());
    QVERIFY(pixmap->text().isEmpty());
}

void TestColormapWidget::newWidget()
{
    CColormapWidget widget;
    QCOMPARE(label(widget, "m_pTitle")->text(), QStringLiteral("Title"));
    QCOMPARE(label(widget, "m_pMax")->text(), QStringLiteral("1"));
    QCOMPARE(label(widget, "m_pMin")->text(), QStringLiteral("0"));
    // The maximum is above the minimum.
    widget.show();
    // The labels have their final geometry only after the layout has run, so their positions are
    // compared once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(label(widget, "m_pMax")->geometry().bottom() < label(widget, "m_pMin")->geometry().top());
    widget.setTitle(QStringLiteral("Pressure"));
    QCOMPARE(label(widget, "m_pTitle")->text(), QStringLiteral("Pressure"));
}

// The range is a point with the minimum in x and the maximum in y. Numbers keep six significant
// digits, so 1234567.8 becomes 1.23457e+06, and a range of 7 to 3 is not swapped.
void TestColormapWidget::rangeLabels_data()
{
    QTest::addColumn<QPointF>("range");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::newRow("six significant digits, exponents") << QPointF(0.000012345678, 1234567.8)
                                                     << QStringLiteral("1.23457e-05") << QStringLiteral("1.23457e+06");
    QTest::newRow("negative and fractional") << QPointF(-2.5, 0.125) << QStringLiteral("-2.5")
                                             << QStringLiteral("0.125");
    QTest::newRow("reversed, shown as given") << QPointF(7, 3) << QStringLiteral("7") << QStringLiteral("3");
}

void TestColormapWidget::rangeLabels()
{
    QFETCH(QPointF, range);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    CColormapWidget widget;
    widget.setRange(range);
    QCOMPARE(label(widget, "m_pMin")->text(), minimum);
    QCOMPARE(label(widget, "m_pMax")->text(), maximum);

    // The colour table leaves the labels alone, and the labels the bar.
    const QImage bar = label(widget, "m_pPixmap")->pixmap(Qt::ReturnByValue).toImage();
    widget.setColormap(COLORMAP_GRAY);
    QCOMPARE(label(widget, "m_pMin")->text(), minimum);
    const QImage gray = label(widget, "m_pPixmap")->pixmap(Qt::ReturnByValue).toImage();
    // Shows that the colour table did change the bar. Without this, the last comparison with gray
    // would also pass for a bar that never changes.
    QVERIFY(gray != bar);
    // The overload for texts shows them as they are, without number formatting.
    widget.setRange(QStringLiteral("low"), QStringLiteral("high"));
    QCOMPARE(label(widget, "m_pMin")->text(), QStringLiteral("low"));
    QCOMPARE(label(widget, "m_pMax")->text(), QStringLiteral("high"));
    QCOMPARE(label(widget, "m_pPixmap")->pixmap(Qt::ReturnByValue).toImage(), gray);
}

void TestColormapWidget::colourBar_data()
{
    QTest::addColumn<int>("map");
    QTest::newRow("HSV, the one a new widget shows") << int(COLORMAP_HSV);
    QTest::newRow("JET") << int(COLORMAP_JET);
    QTest::newRow("Viridis") << int(COLORMAP_VIRIDIS);
}

// The bar has the table's last stop at the top and stop 0 at the bottom, and
// is as high as the label.
void TestColormapWidget::colourBar()
{
    QFETCH(int, map);
    CColormapWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QLabel* pixmap = label(widget, "m_pPixmap");
    if (map != COLORMAP_HSV)
        widget.setColormap(ColormapName_e(map));
    else
        widget.setColormap(COLORMAP_HSV); // at the shown height
    const QImage bar = pixmap->pixmap(Qt::ReturnByValue).toImage();
    // The bar is made two pixels wide and as high as the label is now, so the table is set after
    // the window is shown and laid out.
    QCOMPARE(bar.size(), QSize(2, pixmap->height()));
    const int n = int(CColormap::m_nN[map]);
    // The top is checked in column 0 and the bottom in column 1, which covers both columns of the
    // bar. The tolerance of 6 leaves room for the ends not hitting a stop exactly.
    QVERIFY2(near(bar.pixelColor(0, 0), stop(map, n - 1), 6), qPrintable(bar.pixelColor(0, 0).name()));
    QVERIFY2(near(bar.pixelColor(1, bar.height() - 1), stop(map, 0), 6),
             qPrintable(bar.pixelColor(1, bar.height() - 1).name()));

    // On screen the two-pixel bar fills the 35-pixel label.
    const QImage shown = pixmap->grab().toImage();
    QCOMPARE(shown.width(), 35);
    // Scaling may blend neighbouring colours, so the grabbed label gets a wider tolerance, 10
    // instead of 6.
    QVERIFY(near(shown.pixelColor(17, 0), stop(map, n - 1), 10));
    QVERIFY(near(shown.pixelColor(0, shown.height() - 1), stop(map, 0), 10));
}

void TestColormapWidget::image()
{
    // Wide enough for the labels; the colour bar is drawn at the shown height.
    CColormapWidget widget;
    widget.setTitle(QStringLiteral("Mach"));
    widget.setRange(QPointF(0.000012345678, 1234567.8));
    // Title and range are set first because the size hint depends on their texts. The widget grows
    // beyond 169 x 300 only where the hint asks for more.
    widget.resize(widget.minimumSizeHint().expandedTo(QSize(169, 300)));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.setColormap(COLORMAP_JET);
    ORVEL_COMPARE_IMAGE(widget.grab().toImage(), "widgets", QStringLiteral("colormapwidget"), 24, 60);
}

} // namespace tst_colormapwidget

using tst_colormapwidget::TestColormapWidget;

QTEST_MAIN(TestColormapWidget)
#include "tst_colormapwidget.moc"
