// The 2D scatter chart with its widget and view, on test filters: nice
// numbers and ranges, fitting, locked and typed ranges, label formats and
// titles; points appended as a filter grows, rebuilt when it shrinks or is
// normalised; invalid values; selection rings and clicks across filters;
// selection and visibility of many samples in the order single edits give;
// theme changes; wheel, pan, keys, double- and middle-click in the view; the paint
// suspension; and how a chart with two series and a selection looks.

#include "analysis/chartthemes.h"
#include "analysis/chartview.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2ditem.h"
#include "analysis/scatter2dwidget.h"
#include "support/analysisfixtures.h"
#include "support/widgetimage.h"

#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <cmath>
#include <limits>

namespace tst_scatter2dchart {

using namespace QtCharts;

namespace {
// A test filter that can grow, shrink and hide samples the way a kind does,
// announcing only what changed.
class CScatterFilter : public CNamedDataFilter
{
public:
    explicit CScatterFilter(const QString& name, DataFilterType_e type = DATAFILTER_COORDINATE_LINE)
        : CNamedDataFilter(name, type)
    {
    }
    // New values and count; only the count is announced.
    void resample(const QMap<qint64, QVector<double>>& values, const QVector<qint64>& selected = {})
    {
        // Needs at least one column, and all columns of equal length, as the count is taken from
        // the first.
        m_values = values;
        const qint64 n = values.first().size();
        setSampleCount(n);
        applyFilter(-1, false);
        // Flags are added to those already set: in the growing test sample 1 stays selected when
        // 11 and 13 join it. They are written after the count is set, so that the indices exist,
        // and before the signal, so that receivers find count, values and flags in agreement.
        for (qint64 s : selected)
            selectedFlags()[int(s)] = true;
        emit SignalSampleCountChanged(getId(), n);
    }
    // Hides or shows samples (a hidden one loses its selection) and
    // announces the list.
    void show(const QVector<qint64>& samples, bool visible)
    {
        // All flags are changed before the one signal that carries the whole list, so the chart
        // handles the samples as a batch and does not see a half-finished state.
        for (qint64 s : samples) {
            visibleFlags()[int(s)] = visible;
            if (!visible)
                selectedFlags()[int(s)] = false;
        }
        emit SignalSampleVisibleChanged(getId(), samples);
    }
};

// xs and ys must be of equal length. Column 3 is a constant 1.0 and exists for the case where a
// source names three ids.
CScatterFilter* filterWith(const QString& name, const QVector<double>& xs, const QVector<double>& ys)
{
    auto* filter = new CScatterFilter(name);
    filter->m_names = {{1, QStringLiteral("X")}, {2, QStringLiteral("Pressure")}, {3, QStringLiteral("c")}};
    filter->setSamples(xs.size(), {{1, xs}, {2, ys}, {3, QVector<double>(xs.size(), 1.0)}});
    return filter;
}

// Gives n evenly spaced values: ramp(3, 20, 3) is 20, 23, 26. With n = 0 the result is empty.
QVector<double> ramp(int n, double start = 0, double step = 1)
{
    QVector<double> v;
    for (int i = 0; i < n; ++i)
        v.append(start + i * step);
    return v;
}

CScatter2DItem* scatterItem()
{
    return qobject_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D));
}

// The order of the ids matters: the first is drawn along x and the second along y. Adding the
// source is what makes an existing chart draw and fit.
void addSource(CScatter2DItem* item, const CDataFilter* filter, const QVector<qint64>& ids = {1, 2})
{
    CDataSource source(-1, filter->getId());
    source.setDataIdList(ids, 0);
    item->addDataSource(source);
}

// The widget is fetched first and then initialised under the same id, 1. After that its chart
// already has the item's stored range, so tests call this before they add a source.
CScatter2DWidget* widgetOf(CScatter2DItem* item)
{
    auto* widget = qobject_cast<CScatter2DWidget*>(item->getWidget(1));
    item->initializeWidget(1);
    return widget;
}

// A missing series gives an empty list, so a comparison fails with a readable message where a null
// pointer would crash.
QVector<QPointF> pointsOf(const QScatterSeries* series)
{
    return series ? series->pointsVector() : QVector<QPointF>();
}

// Hidden markers are skipped on purpose: the ring series of a selection is part of the chart too,
// but must not appear as an entry of its own.
QStringList visibleLegendEntries(const QChart* chart)
{
    QStringList labels;
    for (const QLegendMarker* marker : chart->legend()->markers())
        if (marker->isVisible())
            labels.append(marker->label());
    return labels;
}
} // namespace

// Every chart test follows the same path: an item from the manager, its widget and chart, then
// sources that point to test filters. Changes are made to the filter or to the item's properties,
// travel to the chart by signal, and are read back from its series, its axes and the sample index
// lists that run parallel to the points.
class TestScatter2DChart : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { clearAnalysis(); }

    void chartThemeOfEachApplicationTheme()
    {
        using QtCharts::QChart;
        QCOMPARE(getThemeChartThemeList(),
                 (QVector<QChart::ChartTheme>{QChart::ChartThemeLight, QChart::ChartThemeDark,
                                              QChart::ChartThemeDark, QChart::ChartThemeLight}));
    }

    // A nice number is 1, 2, 5 or 10 times a power of ten. The second column is the nearest by
    // rounding, the third the next one that is not smaller.
    void niceNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<double>("ceiling");
        QTest::newRow("1") << 1.0 << 1.0 << 1.0;
        // The case where both modes differ: 2.5 rounds down to 2, but the ceiling has to be 5.
        QTest::newRow("2.5") << 2.5 << 2.0 << 5.0;
        QTest::newRow("4") << 4.0 << 5.0 << 5.0;
        QTest::newRow("8") << 8.0 << 10.0 << 10.0;
        // 150 is 1.5 times 100; 1.5 goes to 2 in both modes, which gives 200.
        QTest::newRow("150") << 150.0 << 200.0 << 200.0;
        // Zero, negative and infinite values have no usable power of ten and fall back to 0.25.
        QTest::newRow("0") << 0.0 << 0.25 << 0.25;
        QTest::newRow("-3") << -3.0 << 0.25 << 0.25;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0.25 << 0.25;
    }
    void niceNumbers()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QFETCH(double, ceiling);
        QCOMPARE(CScatter2DChart::getNiceNumber(value, true), rounded);
        QCOMPARE(CScatter2DChart::getNiceNumber(value, false), ceiling);
    }

    void niceRangesKeepTheRangeExact()
    {
        CScatter2DChart chart(-1);
        QValueAxis* axis = chart.getAxisX();
        chart.applyNiceRange(axis, 0, 100);
        QCOMPARE(axis->min(), 0.0);
        QCOMPARE(axis->max(), 100.0);
        QCOMPARE(axis->tickInterval(), 20.0);
        QCOMPARE(axis->tickAnchor(), 0.0);
        // The axis keeps 3 and 47 and is not widened to 0 and 50. The ticks are what gets rounded:
        // interval 10 and anchor floor(3 / 10) * 10 = 0 put them at 10, 20, 30 and 40 instead of
        // 3, 13 and so on.
        chart.applyNiceRange(axis, 3, 47);
        QCOMPARE(axis->min(), 3.0);
        QCOMPARE(axis->max(), 47.0);
        QCOMPARE(axis->tickInterval(), 10.0);
        QCOMPARE(axis->tickAnchor(), 0.0);
        // An empty range changes nothing.
        chart.applyNiceRange(axis, 5, 5);
        QCOMPARE(axis->max(), 47.0);
    }

    void fittingAddsMarginsAndWritesTheRange_data()
    {
        QTest::addColumn<QVector<double>>("xs");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("interval");
        // The margin is 5 percent of the span at either end: 2 to 12 spans 10, so 0.5 is added on
        // both sides.
        QTest::newRow("2 to 12") << QVector<double>{2, 7, 12} << 1.5 << 12.5 << 2.0;
        // With no span the margin is half the value's size, here 2, which gives 2 to 6. For -4 the
        // absolute value counts, otherwise the limits would come out reversed.
        QTest::newRow("all 4") << QVector<double>{4, 4} << 2.0 << 6.0 << 1.0;
        // Half of zero would still be an empty range, so 0.5 is used on both sides.
        QTest::newRow("all 0") << QVector<double>{0, 0} << -0.5 << 0.5 << 0.2;
        QTest::newRow("all -4") << QVector<double>{-4, -4, -4} << -6.0 << -2.0 << 1.0;
    }
    void fittingAddsMarginsAndWritesTheRange()
    {
        QFETCH(QVector<double>, xs);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, interval);
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        addSource(item, filterWith("Line", xs, ramp(xs.size())));
        QCOMPARE(chart->getAxisX()->min(), min);
        QCOMPARE(chart->getAxisX()->max(), max);
        QCOMPARE(chart->getAxisX()->tickInterval(), interval);
        // The anchor is the multiple of the interval at or below the minimum: for -0.5 and 0.2 it
        // is floor(-2.5) * 0.2 = -0.6.
        QCOMPARE(chart->getAxisX()->tickAnchor(), std::floor(min / interval) * interval);
        // The fitted range also goes back into the item's properties, so what the property list
        // shows agrees with the axis.
        QCOMPARE(item->getPropertyValueString("XMin", QString()).toDouble(), min);
        QCOMPARE(item->getPropertyValueString("XMax", QString()).toDouble(), max);
    }

    void lockedAndTypedRanges()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DWidget* widget = widgetOf(item);
        CScatter2DChart* chart = widget->chart();
        QValueAxis* x = chart->getAxisX();
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(0, 1)); // the item's typed range
        // Locked before the source is added, because adding is what triggers the fit.
        item->setPropertyValue(QStringLiteral("LockX"), true);
        addSource(item, filterWith("Line", {2, 7, 12}, {1, 2, 3}));
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(0, 1));
        // y runs from 1 to 3, so the margin is 0.1 and the axis starts at 0.9.
        QCOMPARE(chart->getAxisY()->min(), 0.9); // y is still fitted
        item->setPropertyValue(QStringLiteral("XMin"), QStringLiteral("-5"));
        item->setPropertyValue(QStringLiteral("XMax"), QStringLiteral("5"));
        // While the lock is on, typed limits do not reach the axis.
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(0, 1));
        // A zoom in the view is still recorded.
        x->setRange(0.25, 0.75);
        // The lock stops the item from driving the axis but not the other way round: a range set
        // on the axis itself is still written to the item.
        QCOMPARE(item->getPropertyValueString("XMin", QString()), QStringLiteral("0.25"));
        QCOMPARE(item->getPropertyValueString("XMax", QString()), QStringLiteral("0.75"));

        item->setPropertyValue(QStringLiteral("LockX"), false);
        item->setPropertyValue(QStringLiteral("XMin"), QStringLiteral("-5"));
        item->setPropertyValue(QStringLiteral("XMax"), QStringLiteral("5"));
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(-5, 5));
        // A typed range gets new ticks as well: a span of 10 gives an interval of 2.
        QCOMPARE(x->tickInterval(), 2.0);
        // Text that is no number leaves the axis as it is.
        item->setPropertyValue(QStringLiteral("XMin"), QStringLiteral("abc"));
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(-5, 5));
        // The minimum would equal the maximum of 5, and an empty range is ignored like the bad
        // text above.
        item->setPropertyValue(QStringLiteral("XMin"), QStringLiteral("5"));
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(-5, 5));
    }

    void labelFormats_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("format");
        // The style picks the letter and the digits become the precision: style 2 with 4 digits
        // makes "%.4E".
        QTest::newRow("scientific") << 2 << 4 << "%.4E";
        QTest::newRow("numerical") << 1 << 2 << "%.2f";
        QTest::newRow("concise") << 0 << 3 << "%.3G";
    }
    void labelFormats()
    {
        QFETCH(int, style);
        QFETCH(int, digits);
        QFETCH(QString, format);
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        item->setPropertyValue(QStringLiteral("XFormat"), qint64(style));
        item->setPropertyValue(QStringLiteral("XDigits"), qint64(digits));
        QCOMPARE(chart->getAxisX()->labelFormat(), format);
        // The y axis keeps its default, which shows that the X properties touch one axis alone.
        QCOMPARE(chart->getAxisY()->labelFormat(), QStringLiteral("%.3G"));
    }

    void titlesComeFromTheFirstSource()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        addSource(item, filterWith("Line", {1, 2}, {3, 4}));
        QCOMPARE(chart->getAxisX()->titleText(), QStringLiteral("X"));
        QCOMPARE(chart->getAxisY()->titleText(), QStringLiteral("Pressure"));
        // The chart title is built from the two axis titles, y first, until the item has a title
        // of its own.
        QCOMPARE(chart->title(), QStringLiteral("Pressure vs. X"));
        item->setPropertyValue(QStringLiteral("Title"), QStringLiteral("Wall"));
        QCOMPARE(chart->title(), QStringLiteral("Wall"));
    }

    void growingAppendsShrinkingRebuilds()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        CScatterFilter* filter = filterWith("Line", ramp(10), ramp(10, 100));
        addSource(item, filter);
        // Selecting one sample makes the ring series exist before the spies are attached to it.
        filter->setSampleIsSelected(QVector<qint64>{1}, -1);
        QScatterSeries* series = chart->getSeries(0);
        QScatterSeries* overlay = chart->getSelectedSeries(0);
        QVERIFY(series && overlay);
        // QXYSeries emits pointsReplaced when its whole list is swapped, and pointAdded for single
        // appends. One signal per series therefore means that the five new points arrived in one
        // step.
        QSignalSpy normalReplaced(series, &QXYSeries::pointsReplaced);
        QSignalSpy overlayReplaced(overlay, &QXYSeries::pointsReplaced);
        filter->resample({{1, ramp(15)}, {2, ramp(15, 100)}}, {11, 13});
        QCOMPARE(normalReplaced.count(), 1);
        QCOMPARE(overlayReplaced.count(), 1);
        // Growth keeps the same series object, so the pointers and connections taken above stay
        // valid.
        QCOMPARE(chart->getSeries(0), series);
        QCOMPARE(chart->getSeriesSampleIndexList(0), QVector<qint64>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
        // Sample 1 keeps its ring, and the newly selected 11 and 13 are added behind it.
        QCOMPARE(chart->getSelectedSampleIndexList(0), QVector<qint64>({1, 11, 13}));
        QCOMPARE(pointsOf(overlay).last(), QPointF(13, 113));
        QCOMPARE(chart->getAxisX()->max(), 9.45); // growth appends without fitting

        // Shrinking rebuilds from sample 0 and fits again.
        filter->resample({{1, ramp(12)}, {2, ramp(12, 100)}});
        QCOMPARE(chart->getShownSampleCount(0), 12);
        QCOMPARE(pointsOf(chart->getSeries(0)).size(), 12);
        // The fit sees x from 0 to 11: 5 percent of 11 is 0.55, so the axis ends at 11.55.
        QCOMPARE(chart->getAxisX()->max(), 11.55);

        // Normalised, a growing source is rebuilt: old and new points share
        // one range.
        item->setPropertyValue(QStringLiteral("NormalizeX"), true);
        filter->resample({{1, ramp(20)}, {2, ramp(20, 100)}});
        const QVector<QPointF> points = pointsOf(chart->getSeries(0));
        QCOMPARE(points.size(), 20);
        QCOMPARE(points.first().x(), 0.0);
        QCOMPARE(points.last().x(), 1.0);
        // With 20 samples x is divided by 19. A point kept from the 12-sample state would still
        // sit at 10 / 11.
        QCOMPARE(points.at(10).x(), 10.0 / 19.0);
    }

    void invalidValuesDrawNothing_data()
    {
        QTest::addColumn<double>("bad");
        QTest::newRow("no data") << 999999.0;
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity();
    }
    void invalidValuesDrawNothing()
    {
        QFETCH(double, bad);
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        // Sample 1 has a bad x and sample 3 a bad y; one bad coordinate is enough to drop the
        // point.
        addSource(item, filterWith("Line", {0, bad, 2, 3, 4}, {10, 11, 12, bad, 14}));
        // The list holds the filter's own sample numbers, with gaps and not renumbered, so a point
        // drawn third still leads back to sample 4.
        QCOMPARE(chart->getSeriesSampleIndexList(0), QVector<qint64>({0, 2, 4}));
        QCOMPARE(pointsOf(chart->getSeries(0)), QVector<QPointF>({{0, 10}, {2, 12}, {4, 14}}));
        // The bad value must not enter the fit either: 0 to 4 with a margin of 0.2 starts at -0.2.
        // The y axis ends at 14.2 in the same way.
        QCOMPARE(chart->getAxisX()->min(), -0.2);
        QCOMPARE(chart->getAxisY()->max(), 14.2);
        // Normalised the same: the range leaves the bad value out.
        item->setPropertyValue(QStringLiteral("NormalizeY"), true);
        // The y range is 10 to 14, so 12 becomes (12 - 10) / 4 = 0.5. A bad value in the range
        // would squash or spoil every point.
        QCOMPARE(pointsOf(chart->getSeries(0)), QVector<QPointF>({{0, 0}, {2, 0.5}, {4, 1}}));
    }

    // A point needs exactly two ids, x and y. A source with fewer or more gets no series and no
    // legend entry.
    void otherIdCountsDrawNothing_data()
    {
        QTest::addColumn<QVector<qint64>>("ids");
        QTest::newRow("one id") << QVector<qint64>{1};
        QTest::newRow("three ids") << QVector<qint64>{1, 2, 3};
    }
    void otherIdCountsDrawNothing()
    {
        QFETCH(QVector<qint64>, ids);
        CScatter2DItem* item = scatterItem();
        CScatter2DWidget* widget = widgetOf(item);
        CScatter2DChart* chart = widget->chart();
        // The legend lays its entries out on screen.
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        addSource(item, filterWith("Line", ramp(5), ramp(5)), ids);
        // Lets the chart finish its pending layout, so that marker visibility is up to date when
        // the legend is read.
        QApplication::processEvents();
        // The source without a series still occupies index 0; the plane added next is found at
        // index 1. Series are looked up by source position and do not move up.
        QVERIFY(!chart->getSeries(0));
        QCOMPARE(visibleLegendEntries(chart), QStringList());
        CScatterFilter* plane = filterWith("Plane", ramp(5), ramp(5));
        addSource(item, plane);
        plane->setSampleIsSelected(QVector<qint64>{1}, -1);
        QApplication::processEvents();
        QVERIFY(chart->getSeries(1) && chart->getSelectedSeries(1));
        // The plane has two series by now, points and rings, but shows one entry.
        QCOMPARE(visibleLegendEntries(chart), QStringList{"Plane"});
    }

    void aPointShownAgainIsStillClickable()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        CScatterFilter* filter = filterWith("Line", ramp(10), ramp(10, 50));
        addSource(item, filter);
        filter->show({3}, false);
        filter->show({3}, true);
        // Hiding takes the point out and showing it again appends it at the end, so the series no
        // longer runs in sample order.
        QCOMPARE(chart->getSeriesSampleIndexList(0).last(), 3);
        QCOMPARE(pointsOf(chart->getSeries(0)).last(), QPointF(3, 53));
        // The series' own signal is emitted with the coordinates of the point, which is what a
        // real click delivers, without needing a visible window.
        emit chart->getSeries(0)->clicked(QPointF(3, 53));
        QCOMPARE(filter->getSelectedVisibleSampleList(), QVector<qint64>{3});
        QCOMPARE(chart->getSelectedSampleIndexList(0), QVector<qint64>{3});
        // The order is now 0, 1, 2, 4 to 9, 3, so the point (8, 58) sits at position 7. Taking the
        // position for the sample number would select 7; it has to go through the index list.
        emit chart->getSeries(0)->clicked(QPointF(8, 58));
        QCOMPARE(filter->getSelectedVisibleSampleList(), QVector<qint64>{8});
        QCOMPARE(pointsOf(chart->getSelectedSeries(0)), QVector<QPointF>{QPointF(8, 58)});
    }

    void aClickSelectsInEveryFilterAndClearsTheOthers()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        CScatterFilter* a = filterWith("A", {1, 2}, {1, 2});
        CScatterFilter* b = filterWith("B", {2, 3}, {2, 3});
        CScatterFilter* c = filterWith("C", {5}, {5});
        for (CScatterFilter* f : {a, b, c})
            addSource(item, f);
        // Gives C a selection beforehand, so the click has something to clear.
        c->setSampleIsSelected(QVector<qint64>{0}, -1);
        QCOMPARE(chart->getSelectedSampleIndexList(2), QVector<qint64>{0});
        // The point (2, 2) is sample 1 in A and sample 0 in B, and both get selected because they
        // lie at the same place. C has nothing there and loses its selection.
        emit chart->getSeries(0)->clicked(QPointF(2, 2));
        QCOMPARE(a->getSelectedVisibleSampleList(), QVector<qint64>{1});
        QCOMPARE(b->getSelectedVisibleSampleList(), QVector<qint64>{0});
        QVERIFY(c->getSelectedVisibleSampleList().isEmpty());
        QCOMPARE(chart->getSelectedSampleIndexList(1), QVector<qint64>{0});
        QVERIFY(chart->getSelectedSampleIndexList(2).isEmpty());
    }

    void ringsAreLargerHollowAndFollowTheSelectionColour()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        CScatterFilter* filter = filterWith("Line", ramp(4), ramp(4));
        addSource(item, filter);
        filter->setSampleIsSelected(QVector<qint64>{2}, -1);
        QScatterSeries* overlay = chart->getSelectedSeries(0);
        QVERIFY(overlay);
        QCOMPARE(chart->getSeries(0)->markerSize(), 7.0);
        // The ring is 6 larger than the marker, 7 + 6 = 13, and has no fill, so the marker stays
        // visible inside it.
        QCOMPARE(overlay->markerSize(), 13.0);
        QCOMPARE(overlay->brush().style(), Qt::NoBrush);
        QCOMPARE(overlay->pen().color(), QColor(Qt::red));
        QCOMPARE(overlay->pen().widthF(), 2.0);
        QCOMPARE(chart->getSeries(0)->pen().style(), Qt::NoPen);
        // The existing ring series is recoloured in place; the pointer fetched above is used again
        // below.
        item->setPropertyValue(QStringLiteral("SelectColor"), QColor(Qt::blue));
        QCOMPARE(overlay->pen().color(), QColor(Qt::blue));
        item->getDataSourcePointer(0)->setPropertyValue(QStringLiteral("MarkerSize"), qint64(10));
        QCOMPARE(chart->getSeries(0)->markerSize(), 10.0);
        // The ring follows a new marker size with the same distance: 10 + 6 = 16.
        QCOMPARE(overlay->markerSize(), 16.0);
    }

    void manySamplesKeepTheOrderOfSingleEdits()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        const QVector<double> xs = ramp(10), ys = ramp(10, 20, 3);
        CScatterFilter* filter = filterWith("Line", xs, ys);
        addSource(item, filter);
        // Checks that the point at each position carries the coordinates of the sample at the same
        // position in the index list. Clicks are resolved through this pairing, so a slip of one
        // place would select the wrong sample.
        const auto pairedRight = [&](const QScatterSeries* series, const QVector<qint64>& samples) {
            const QVector<QPointF> points = pointsOf(series);
            if (points.size() != samples.size())
                return false;
            for (int p = 0; p < points.size(); ++p)
                if (points.at(p) != QPointF(xs.at(int(samples.at(p))), ys.at(int(samples.at(p)))))
                    return false;
            return true;
        };
        filter->setSampleIsSelected(QVector<qint64>{7, 2, 5}, -1);
        // A batch is given as 7, 2, 5 but is applied in ascending order.
        QCOMPARE(chart->getSelectedSampleIndexList(0), QVector<qint64>({2, 5, 7}));
        filter->show({2, 5, 8}, false);
        QCOMPARE(chart->getSeriesSampleIndexList(0), QVector<qint64>({0, 1, 3, 4, 6, 7, 9}));
        // Hiding 2 and 5 also takes their rings away; 7 was not hidden and keeps its ring.
        QCOMPARE(chart->getSelectedSampleIndexList(0), QVector<qint64>{7});
        filter->show({5, 2}, true);
        // Samples shown again go to the end, in ascending order among themselves, and are not
        // sorted back into the series.
        QCOMPARE(chart->getSeriesSampleIndexList(0), QVector<qint64>({0, 1, 3, 4, 6, 7, 9, 2, 5}));
        filter->setSampleIsSelected(QVector<qint64>{5, 0, 9}, -1);
        // A new selection replaces the old one: 7 is gone, although it is still visible.
        QCOMPARE(chart->getSelectedSampleIndexList(0), QVector<qint64>({0, 5, 9}));
        QVERIFY(pairedRight(chart->getSeries(0), chart->getSeriesSampleIndexList(0)));
        QVERIFY(pairedRight(chart->getSelectedSeries(0), chart->getSelectedSampleIndexList(0)));
        // One sample at a time gives the same.
        filter->selectedFlags()[1] = true;
        // This is the signal for a single sample. It appends 1 behind 9, so order is ascending
        // within a batch but not across separate edits.
        emit filter->SignalSampleSelectionChanged(filter->getId(), 1, -1);
        QCOMPARE(chart->getSelectedSampleIndexList(0), QVector<qint64>({0, 5, 9, 1}));
        QVERIFY(pairedRight(chart->getSelectedSeries(0), chart->getSelectedSampleIndexList(0)));
    }

    void normalisingAndThemes()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DChart* chart = widgetOf(item)->chart();
        addSource(item, filterWith("A", {10, 20, 40}, {1, 2, 3}));
        addSource(item, filterWith("B", {-1, 1}, {4, 5}));
        item->setPropertyValue(QStringLiteral("NormalizeX"), true);
        // The sources are scaled by their own range: in A, 20 becomes (20 - 10) / 30 = 1/3, while
        // B maps -1 and 1 to 0 and 1. y is left alone.
        QCOMPARE(pointsOf(chart->getSeries(0)), QVector<QPointF>({{0, 1}, {1.0 / 3, 2}, {1, 3}}));
        QCOMPARE(pointsOf(chart->getSeries(1)), QVector<QPointF>({{0, 4}, {1, 5}}));
        const QColor first = item->getDataSource(0).getPropertyValueColor("Color", Qt::black);
        const QColor second = item->getDataSource(1).getPropertyValueColor("Color", Qt::black);
        QVERIFY(first != second);
        // QChart::setTheme gives the series new colours of its own, so the chart has to put the
        // sources' colours back afterwards. The checks below compare with the colours read before
        // the switch.
        item->setPropertyValue(QStringLiteral("Theme"), qint64(QChart::ChartThemeDark));
        QCOMPARE(chart->theme(), QChart::ChartThemeDark);
        QCOMPARE(chart->getSeries(0)->brush().color(), first);
        QCOMPARE(chart->getSeries(1)->brush().color(), second);
        QCOMPARE(chart->getSeries(0)->name(), QStringLiteral("A"));
    }

    // Each notification reaches the chart once, with the widget's updates off.
    void notificationsReachTheChartOnceWithUpdatesOff()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DWidget* widget = widgetOf(item);
        CScatterFilter* filter = filterWith("Line", ramp(6), ramp(6));
        addSource(item, filter);
        QVector<bool> updates;
        // Notes the widget's update state at the very moment the points change; reading it after
        // the call would be too late, as updates are on again by then.
        connect(widget->chart()->getSeries(0), &QXYSeries::pointsReplaced, this,
                [&] { updates.append(widget->updatesEnabled()); });
        filter->show({4}, false);
        // One entry means the notification was handled once, and false means that it ran with
        // updates off. A second connection from filter to chart would add another entry.
        QCOMPARE(updates, QVector<bool>{false});
        QVERIFY(widget->updatesEnabled());
        QCOMPARE(widget->chart()->getSeriesSampleIndexList(0), QVector<qint64>({0, 1, 2, 3, 5}));
    }

    void viewZoomsPansAndFits()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DWidget* widget = widgetOf(item);
        CChartView* view = widget->chartView();
        CScatter2DChart* chart = widget->chart();
        addSource(item, filterWith("Line", {1, 9}, {1, 9}));
        widget->resize(640, 420);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QValueAxis* x = chart->getAxisX();
        QValueAxis* y = chart->getAxisY();
        // The plot area follows the labels' widths: it is read after each reset.
        QRectF plot;
        QPoint centre;
        // Sets both axes to 0 to 10, lets the layout settle and then measures the plot area anew,
        // so positions from an earlier label width are not reused.
        const auto reset = [&] {
            x->setRange(0, 10);
            y->setRange(0, 10);
            QApplication::processEvents();
            plot = chart->plotArea();
            centre = QPoint(qRound(plot.center().x()), qRound(plot.center().y()));
        };
        // Sent to the viewport, because a graphics view receives its wheel and mouse events there.
        // The position is given in both viewport and screen coordinates.
        const auto wheel = [&](QPoint p, int delta) {
            QWheelEvent event(QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &event);
        };
        reset();
        // Two pixels expressed in axis units, as events land on whole pixels: a plot 500 pixels
        // wide gives 0.04.
        const double tol = 2.0 * 10 / plot.width();
        // One notch forward shrinks the span by the factor 0.9 around the pointer: 10 becomes 9,
        // which from the centre is 0.5 to 9.5.
        wheel(centre, 120);
        QVERIFY2(std::abs(x->min() - 0.5) < tol && std::abs(x->max() - 9.5) < tol,
                 qPrintable(QStringLiteral("%1 %2").arg(x->min()).arg(x->max())));
        QCOMPARE(item->getPropertyValueString("XMin", QString()).toDouble(), x->min());
        reset();
        // One notch back divides by 0.9: the span becomes 11.11, or -0.556 to 10.556.
        wheel(centre, -120);
        QVERIFY(std::abs(x->min() + 0.556) < tol && std::abs(x->max() - 10.556) < tol);
        reset();
        // The value under the pointer stays in place, so at the left edge the minimum remains 0
        // and the maximum drops to about 9. Rounding up keeps the pixel inside the plot area.
        wheel(QPoint(qCeil(plot.left()), centre.y()), 120);
        QVERIFY(std::abs(x->min()) < tol && x->max() < 9.1);
        reset();
        // The same for y; the bottom edge is rounded down to stay inside.
        wheel(QPoint(centre.x(), qFloor(plot.bottom())), 120);
        QVERIFY(std::abs(y->min()) < tol && y->max() < 9.1);
        reset();
        // A point outside the plot area, where the wheel must leave the ranges alone.
        wheel(QPoint(2, 2), 120);
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(0, 10));

        // Shift and the left button pan with a closed hand.
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre);
        QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
        // Built by hand so that it carries the held left button and Shift, as a drag does; no
        // button is its cause, since a move presses nothing.
        QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(50, 0)), Qt::NoButton, Qt::LeftButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // Dragging to the right pulls the content along, so lower values come into view. The span
        // must stay the same, which tells panning from zooming.
        QVERIFY(x->min() < -0.5);
        QVERIFY(std::abs((x->max() - x->min()) - 10) < 1e-9);
        // Shift is already up here; the release alone must end the pan and restore the arrow.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(50, 0));
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);

        // Keys zoom by two and scroll by ten pixels.
        reset();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Plus);
        // Half the span around the centre, 2.5 to 7.5; the minus key then doubles it back to 0 to
        // 10.
        QVERIFY(std::abs(x->min() - 2.5) < tol && std::abs(x->max() - 7.5) < tol);
        QTest::keyClick(view, Qt::Key_Minus);
        QVERIFY(std::abs(x->min()) < tol && std::abs(x->max() - 10) < tol);
        reset();
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY(x->min() > 0 && std::abs(x->max() - x->min() - 10) < 1e-9);
        reset();
        QTest::keyClick(view, Qt::Key_Up);
        QVERIFY(y->min() > 0);

        // A double-click activates the item once.
        QSignalSpy activated(item, &CAnalyzeItem::SignalItemActivated);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(activated.count(), 1);

        // A middle click fits the points.
        reset();
        QTest::mouseClick(view->viewport(), Qt::MiddleButton, Qt::NoModifier, centre);
        // The fit works on the data, not on the range left by reset(): 1 to 9 spans 8, so 0.4 is
        // added on both sides.
        QCOMPARE(QPointF(x->min(), x->max()), QPointF(0.6, 9.4));
    }

    void nothingIsPaintedWhileSuspended()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DWidget* widget = widgetOf(item);
        addSource(item, filterWith("Line", {1, 9}, {1, 9}));
        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // Counts the different colours in every second pixel of every second row. A plain surface
        // gives 1; axes, labels and points give more.
        const auto colours = [widget] {
            const QImage image = widget->chartView()->viewport()->grab().toImage();
            QSet<QRgb> set;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    set.insert(image.pixel(x, y));
            return set.size();
        };
        widget->chartView()->m_bSuspendPaint = true;
        // The grab still asks for a paint, so a single colour shows that the view itself held back
        // the chart.
        QCOMPARE(colours(), 1);
        widget->chartView()->m_bSuspendPaint = false;
        QVERIFY(colours() > 2);
    }

    void looksRight()
    {
        CScatter2DItem* item = scatterItem();
        CScatter2DWidget* widget = widgetOf(item);
        CScatterFilter* first = filterWith("Suction side", {0, 0.2, 0.4, 0.6, 0.8, 1.0},
                                           {-1.2, -0.8, -0.5, -0.3, -0.1, 0.05});
        CScatterFilter* second = filterWith("Pressure side", {0, 0.2, 0.4, 0.6, 0.8, 1.0},
                                            {1.0, 0.4, 0.2, 0.1, 0.05, 0.0});
        addSource(item, first);
        addSource(item, second);
        item->setPropertyValue(QStringLiteral("XFormat"), qint64(1));
        item->setPropertyValue(QStringLiteral("YFormat"), qint64(1));
        item->setPropertyValue(QStringLiteral("XDigits"), qint64(1));
        item->setPropertyValue(QStringLiteral("YDigits"), qint64(1));
        item->setPropertyValue(QStringLiteral("SelectColor"), QColor(0, 160, 0));
        // Selected after the sources and the selection colour are set, so the rings are drawn in
        // the final colour.
        first->setSampleIsSelected(QVector<qint64>{2, 3}, -1);
        widget->resize(480, 320);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QApplication::processEvents();
        const QImage image = widget->grab().toImage();
        // A pixel of the ring around the selected sample 2, outside its
        // marker, has the selection colour.
        QScatterSeries* overlay = widget->chart()->getSelectedSeries(0);
        const QPointF scene = widget->chart()->mapToPosition(QPointF(0.4, -0.5), overlay);
        // The point passes through three systems: chart position taken as scene position, then the
        // view's viewport, then the widget that the image was grabbed from. Leaving out the last
        // step would shift it by the view's offset.
        const QPoint centre = widget->chartView()->viewport()->mapTo(widget, widget->chartView()->mapFromScene(scene));
        bool ring = false;
        // The ring is 13 wide, so its line lies around 6 to 7 pixels from the centre, while the
        // marker of 7 ends at 3.5. Looking from 4 to 9 finds the ring without touching the marker;
        // the colour has some tolerance for smoothed edges.
        for (int dx = 4; dx <= 9 && !ring; ++dx) {
            const QColor c = image.pixelColor(centre.x() + dx, centre.y());
            ring = c.red() < 40 && std::abs(c.green() - 160) < 30 && c.blue() < 40;
        }
        QVERIFY2(ring, "no ring pixel in the selection colour");
        // Comes after the ring check, so a missing ring is reported by its own message before the
        // general image difference.
        const QString failure = checkWidgetImage(image, "analysis", "scatter2dchart", 24, 120);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_scatter2dchart

using tst_scatter2dchart::TestScatter2DChart;

QTEST_MAIN(TestScatter2DChart)
#include "tst_scatter2dchart.moc"
