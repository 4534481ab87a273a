// The tick labels of the analysis charts' value axes where a range holds 0
// as a tick: the scatter chart's nice-number ticks and the time-history
// chart's five fixed ticks on every axis, read back from the rendered charts
// under each label format, and how the two charts look with them.

#include "analysis/scatter2dchart.h"
#include "analysis/scatter2ditem.h"
#include "analysis/scatter2dwidget.h"
#include "analysis/timehistorychart.h"
#include "support/analysisfixtures.h"
#include "support/widgetimage.h"

#include <QGraphicsTextItem>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <algorithm>

namespace tst_axisticks {

using namespace QtCharts;

namespace {
// A new scatter item and its chart widget.
CScatter2DWidget* scatterWidget(CScatter2DItem*& item)
{
    item = qobject_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D));
    // The chart shown at place 1 is the one measured. The item is handed back too, because the
    // tests set the axes through its properties.
    auto* widget = qobject_cast<CScatter2DWidget*>(item->getWidget(1));
    item->initializeWidget(1);
    return widget;
}

void collectTexts(const QGraphicsItem* parent, QList<const QGraphicsTextItem*>& out)
{
    // childItems() gives only direct children, so the search calls itself to reach labels nested
    // in the axis items.
    for (const QGraphicsItem* child : parent->childItems()) {
        // Hidden and empty texts are left out, but their children are still visited below.
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(child))
            if (text->isVisible() && !text->toPlainText().isEmpty())
                out.append(text);
        collectTexts(child, out);
    }
}

// The labels drawn beside the plot area on the axis' side, from the lowest
// value up; the axis title is left out.
QStringList shownLabels(const QChart* chart, const QValueAxis* axis)
{
    // The plot area is in chart coordinates and the label boxes are in scene coordinates, so it is
    // mapped before they are compared.
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    QList<const QGraphicsTextItem*> texts;
    collectTexts(chart, texts);
    QList<QPair<double, QString>> found;
    for (const QGraphicsTextItem* text : qAsConst(texts)) {
        const QRectF r = text->sceneBoundingRect();
        // The title is drawn on the same side as the labels and can be told apart only by its
        // text.
        if (text->toPlainText() == axis->titleText())
            continue;
        // A label must lie outside the plot area on its axis' side, with one pixel of slack. Along
        // the axis its centre may lie past the ends by its own size, as labels are centred on
        // their ticks. With the plot's left edge at 60, a left label ending at 55 counts, one
        // ending at 70 doesn't.
        const bool beside = axis->orientation() == Qt::Horizontal
                                ? r.top() >= plot.bottom() - 1 && r.center().x() >= plot.left() - r.width()
                                      && r.center().x() <= plot.right() + r.width()
                                : (axis->alignment() == Qt::AlignLeft ? r.right() <= plot.left() + 1
                                                                      : r.left() >= plot.right() - 1)
                                      && r.center().y() >= plot.top() - r.height()
                                      && r.center().y() <= plot.bottom() + r.height();
        // Scene y grows downwards, so it is negated: labels at y 400 and 100 get -400 and -100,
        // and the lower value sorts first.
        if (beside)
            found.append({axis->orientation() == Qt::Horizontal ? r.center().x() : -r.center().y(),
                          text->toPlainText()});
    }
    // Only the position is compared, never the text, so a label drawn at the wrong place changes
    // the resulting order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList labels;
    for (const auto& f : qAsConst(found))
        labels.append(f.second);
    return labels;
}
} // namespace

// The expected texts are those on screen, so a window has to be shown and its events processed
// before the labels are read.
class TestAxisTicks : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { clearAnalysis(); }

    void scatterZeroTick_data()
    {
        QTest::addColumn<bool>("x");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<qint64>("style");
        QTest::addColumn<qint64>("digits");
        QTest::addColumn<QStringList>("labels");
        // Stepping in doubles misses 0: -0.3 + 3 * 0.1 gives about 5.55e-17, which %.3G would
        // print as 5.55E-17. The label has to be a plain "0".
        QTest::newRow("x [-0.3, 0.3] by 0.1, %.3G")
            << true << -0.3 << 0.3 << qint64(0) << qint64(3)
            << QStringList{"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"};
        // Ticks are multiples of the step inside the range, so -0.7 and 0.3 themselves get no
        // label.
        QTest::newRow("y [-0.7, 0.3] by 0.2, %.3G")
            << false << -0.7 << 0.3 << qint64(0) << qint64(3)
            << QStringList{"-0.6", "-0.4", "-0.2", "0", "0.2"};
        QTest::newRow("x [-0.35, 0.35] by 0.1, %.2f")
            << true << -0.35 << 0.35 << qint64(1) << qint64(2)
            << QStringList{"-0.30", "-0.20", "-0.10", "0.00", "0.10", "0.20", "0.30"};
        QTest::newRow("y [-0.06, 0.03] by 0.02, %.2E")
            << false << -0.06 << 0.03 << qint64(2) << qint64(2)
            << QStringList{"-6.00E-02", "-4.00E-02", "-2.00E-02", "0.00E+00", "2.00E-02"};
        // Here 0 is the last tick and also the end of the range, so it must neither be dropped nor
        // turn into "-0".
        QTest::newRow("x [-1.5, 0] by 0.2, 0 at the end")
            << true << -1.5 << 0.0 << qint64(0) << qint64(3)
            << QStringList{"-1.4", "-1.2", "-1", "-0.8", "-0.6", "-0.4", "-0.2", "0"};
        // Without a 0 in the range, the labels are those of the ordinary ticks.
        QTest::newRow("y [0.3, 0.9] by 0.1, no 0")
            << false << 0.3 << 0.9 << qint64(0) << qint64(3)
            << QStringList{"0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"};
    }
    void scatterZeroTick()
    {
        QFETCH(bool, x);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(qint64, style);
        QFETCH(qint64, digits);
        QFETCH(QStringList, labels);
        CScatter2DItem* item = nullptr;
        CScatter2DWidget* widget = scatterWidget(item);
        // The property names of the two axes differ only in this first letter, as in "XMin" and
        // "YMin".
        const QString a = x ? QStringLiteral("X") : QStringLiteral("Y");
        item->setPropertyValue(a + "Format", style);
        item->setPropertyValue(a + "Digits", digits);
        // The limits are set as text, the way this property holds them.
        item->setPropertyValue(a + "Min", QString::number(min));
        item->setPropertyValue(a + "Max", QString::number(max));
        QValueAxis* axis = x ? widget->chart()->getAxisX() : widget->chart()->getAxisY();
        // The axis must keep the limits as set and not widen them to nice numbers; otherwise the
        // expected ticks wouldn't apply.
        QCOMPARE(QPointF(axis->min(), axis->max()), QPointF(min, max));
        // Large enough that Qt Charts has room for every label.
        widget->resize(900, 700);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // The labels get their places during layout, so pending events are handled before they are
        // read.
        QApplication::processEvents();
        QCOMPARE(shownLabels(widget->chart(), axis), labels);
    }

    void timeHistoryZeroTick_data()
    {
        QTest::addColumn<int>("axisIndex"); // x, y, right y
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QStringList>("labels");
        // Five fixed ticks lie a quarter of the range apart: 0.4 / 4 = 0.1, so the fourth is at
        // -0.3 + 3 * 0.1 and must read "0".
        QTest::newRow("y [-0.3, 0.1], %g") << 1 << -0.3 << 0.1 << qint64(0)
                                           << QStringList{"-0.3", "-0.2", "-0.1", "0", "0.1"};
        QTest::newRow("y [-0.87, 0.29], %.2f") << 1 << -0.87 << 0.29 << qint64(1)
                                               << QStringList{"-0.87", "-0.58", "-0.29", "0.00", "0.29"};
        QTest::newRow("time [-0.15, 0.05], %g") << 0 << -0.15 << 0.05 << qint64(0)
                                                << QStringList{"-0.15", "-0.1", "-0.05", "0", "0.05"};
        QTest::newRow("right y [-0.45, 0.15], %.2e")
            << 2 << -0.45 << 0.15 << qint64(2)
            << QStringList{"-4.50e-01", "-3.00e-01", "-1.50e-01", "0.00e+00", "1.50e-01"};
        // A quarter of 0.92 is 0.23, which puts 0 on the second tick instead of the fourth.
        QTest::newRow("y [-0.23, 0.69], 0 second") << 1 << -0.23 << 0.69 << qint64(0)
                                                   << QStringList{"-0.23", "0", "0.23", "0.46", "0.69"};
        // The range contains 0, but with steps of 0.2 the ticks go from -0.1 to 0.1 and skip it;
        // no extra 0 may appear.
        QTest::newRow("y [-0.1, 0.7], no 0") << 1 << -0.1 << 0.7 << qint64(0)
                                             << QStringList{"-0.1", "0.1", "0.3", "0.5", "0.7"};
        QTest::newRow("time [0, 2.2] from 0") << 0 << 0.0 << 2.2 << qint64(0)
                                              << QStringList{"0", "0.55", "1.1", "1.65", "2.2"};
    }
    void timeHistoryZeroTick()
    {
        QFETCH(int, axisIndex);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(qint64, kind);
        QFETCH(QStringList, labels);
        CTimeHistoryChart chart(nullptr);
        chart.resize(900, 600);
        // The order must match the axisIndex column: 0 for time, 1 for the left and 2 for the
        // right value axis.
        QValueAxis* axes[3] = {chart.getAxisX(), chart.getAxisY(), chart.getAxisYRight()};
        QValueAxis* axis = axes[axisIndex];
        // Each axis has its own format setter, so the choice can't be made through the axis
        // pointer alone.
        if (axisIndex == 0)
            chart.setXAxisFormat(kind, 2);
        else if (axisIndex == 1)
            chart.setYAxisFormat(kind, 2);
        else
            chart.setYAxisRightFormat(kind, 2);
        // collectTexts skips hidden texts, so the tested axis has to be visible.
        axis->setVisible(true);
        axis->setRange(min, max);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QApplication::processEvents();
        QCOMPARE(shownLabels(chart.chart(), axis), labels);
        // A range without an inner 0 tick afterwards has Qt's own fixed ticks again.
        axis->setRange(1, 5);
        QApplication::processEvents();
        QCOMPARE(axis->tickType(), QValueAxis::TicksFixed);
    }

    void looksRight()
    {
        CTimeHistoryChart history(nullptr);
        history.resize(480, 320);
        history.setTitle(QStringLiteral("Lift"));
        // Both ranges put 0 on the fourth of the five ticks: steps of 0.1 on the time axis and of
        // 0.2 on the value axis.
        history.setXAxisRange(-0.3, 0.1);
        history.setYAxisRange(-0.6, 0.2);
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        QApplication::processEvents();
        // The result is empty when the picture matches and otherwise holds the text shown as the
        // failure message.
        QString failure = checkWidgetImage(history.grab().toImage(), "analysis", "timehistorychart-zero", 24, 120);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        CScatter2DItem* item = nullptr;
        CScatter2DWidget* scatter = scatterWidget(item);
        // The same limits as in the first two rows of scatterZeroTick_data, now on both axes of
        // one chart.
        item->setPropertyValue(QStringLiteral("XMin"), QStringLiteral("-0.3"));
        item->setPropertyValue(QStringLiteral("XMax"), QStringLiteral("0.3"));
        item->setPropertyValue(QStringLiteral("YMin"), QStringLiteral("-0.7"));
        item->setPropertyValue(QStringLiteral("YMax"), QStringLiteral("0.3"));
        scatter->resize(480, 320);
        scatter->show();
        QVERIFY(QTest::qWaitForWindowExposed(scatter));
        QApplication::processEvents();
        failure = checkWidgetImage(scatter->grab().toImage(), "analysis", "scatter2dchart-zero", 24, 120);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_axisticks

using tst_axisticks::TestAxisTicks;

// As the charts are widgets, the main function made here has to create a QApplication.
QTEST_MAIN(TestAxisTicks)
#include "tst_axisticks.moc"
