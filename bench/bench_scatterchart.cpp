// The 2D scatter chart on a source of 10^5 samples: appending them in 100
// steps as a filter grows, selecting all and clearing the selection, hiding
// all and showing all, and one offscreen paint of the widget. Next to each,
// in the same run, a plain QChart whose QScatterSeries gets the same points
// through QXYSeries::replace (the cumulative points per step, all points
// into the overlay and out again, all points out and in again, one paint of
// a QChartView of the same size, with Qt's default scene index and the
// chart's marker looks). Both views are shown at 800 x 600, and
// after each step the items Qt queued for polishing are polished, as the
// event loop would do it. The ratios (chart / replace) are printed at the
// end. Run with QT_QPA_PLATFORM=offscreen.
#include "analysis/analyzeitemmanager.h"
#include "analysis/chartview.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2ditem.h"
#include "analysis/scatter2dwidget.h"
#include "wavedatafilter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <cstdio>
#include <map>
#include <string>

using namespace QtCharts;

namespace {
constexpr qint64 kSamples = 100000;
constexpr int kSteps = 100;

// What the event loop does between two user actions, short of painting:
// new marker items are polished by a queued call, and the chart lays its
// items out on a posted request.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// A wave filter that reveals its samples step by step, announcing only the
// count, as a growing kind does.
class CGrowingFilter : public CWaveDataFilter
{
public:
    CGrowingFilter() : CWaveDataFilter(DATAFILTER_TABULAR, kSamples, 2) {}
    void showCount(qint64 n)
    {
        setSampleCount(n);
        applyFilter(-1, false);
        emit SignalSampleCountChanged(getId(), n);
    }
    void setAllVisible(bool visible)
    {
        m_sampleVisibleList.fill(visible);
        if (!visible)
            m_sampleSelectedList.fill(false);
        QVector<qint64> all;
        all.resize(int(m_nSampleCount));
        for (int i = 0; i < all.size(); ++i)
            all[i] = i;
        emit SignalSampleVisibleChanged(getId(), all);
    }
};

struct SChart
{
    CGrowingFilter* filter = nullptr;
    CScatter2DItem* item = nullptr;
    CScatter2DWidget* widget = nullptr;
};

SChart makeChart(qint64 shown)
{
    SChart c;
    c.filter = new CGrowingFilter;
    c.filter->showCount(shown);
    c.item = new CScatter2DItem(true);
    CDataSource source(-1, c.filter->getId());
    source.setDataIdList({0, 1}, 0);
    c.item->addDataSource(source);
    c.widget = qobject_cast<CScatter2DWidget*>(c.item->getWidget(1));
    c.item->initializeWidget(1);
    c.widget->resize(800, 600);
    c.widget->show();
    // The widget keeps the item's stored ranges; a fit shows every point.
    c.widget->chart()->zoomToFit();
    settle();
    return c;
}

void clear()
{
    AnalyzeItemManager()->clearItems();
    DataFilterManager()->clearDataFilters();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QVector<QPointF> wavePoints(qint64 n)
{
    QVector<QPointF> points;
    points.reserve(int(n));
    for (qint64 i = 0; i < n; ++i)
        points.append(QPointF(CWaveDataFilter::value(i, 0), CWaveDataFilter::value(i, 1)));
    return points;
}

// The peer: a chart with a normal series and an overlay on two value axes,
// in a shown view of the same size.
struct SPlain
{
    QChartView view;
    QChart* chart = new QChart;
    QScatterSeries* series = new QScatterSeries;
    QScatterSeries* overlay = new QScatterSeries;
    SPlain()
    {
        chart->setAnimationOptions(QChart::NoAnimation);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QScatterSeries* s : {series, overlay}) {
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        // The scatter chart's looks: filled dots, hollow rings around them.
        series->setMarkerSize(7);
        series->setPen(Qt::NoPen);
        series->setBrush(QColor(Qt::red));
        overlay->setMarkerSize(13);
        overlay->setPen(QPen(QColor(Qt::red), 2));
        overlay->setBrush(Qt::NoBrush);
        x->setRange(-1100, 1100);
        y->setRange(-1100, 1100);
        view.setChart(chart);
        view.resize(800, 600);
        view.show();
        settle();
    }
};

void BM_ChartAppend(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SChart c = makeChart(0);
        state.ResumeTiming();
        for (int step = 1; step <= kSteps; ++step) {
            c.filter->showCount(kSamples * step / kSteps);
            settle();
        }
        benchmark::DoNotOptimize(c.widget->chart()->getShownSampleCount(0));
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAppend(benchmark::State& state)
{
    const QVector<QPointF> all = wavePoints(kSamples);
    for (auto _ : state) {
        SPlain plain;
        for (int step = 1; step <= kSteps; ++step) {
            plain.series->replace(all.mid(0, int(kSamples * step / kSteps)));
            settle();
        }
        benchmark::DoNotOptimize(plain.series->count());
    }
}
BENCHMARK(BM_ReplaceAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChartSelectAll(benchmark::State& state)
{
    SChart c = makeChart(kSamples);
    for (auto _ : state) {
        c.filter->setSampleIsSelected(-1, true, -1);
        settle();
        c.filter->setSampleIsSelected(-1, false, -1);
        settle();
    }
    clear();
}
BENCHMARK(BM_ChartSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceSelectAll(benchmark::State& state)
{
    SPlain plain;
    const QVector<QPointF> all = wavePoints(kSamples);
    plain.series->replace(all);
    settle();
    for (auto _ : state) {
        plain.overlay->replace(all);
        settle();
        plain.overlay->replace(QVector<QPointF>());
        settle();
    }
}
BENCHMARK(BM_ReplaceSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChartHideAll(benchmark::State& state)
{
    SChart c = makeChart(kSamples);
    for (auto _ : state) {
        c.filter->setAllVisible(false);
        settle();
        c.filter->setAllVisible(true);
        settle();
    }
    clear();
}
BENCHMARK(BM_ChartHideAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceHideAll(benchmark::State& state)
{
    SPlain plain;
    const QVector<QPointF> all = wavePoints(kSamples);
    plain.series->replace(all);
    settle();
    for (auto _ : state) {
        plain.series->replace(QVector<QPointF>());
        settle();
        plain.series->replace(all);
        settle();
    }
}
BENCHMARK(BM_ReplaceHideAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChartPaint(benchmark::State& state)
{
    SChart c = makeChart(kSamples);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.widget->chartView()->grab());
    clear();
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplacePaint(benchmark::State& state)
{
    SPlain plain;
    plain.series->replace(wavePoints(kSamples));
    settle();
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.view.grab());
}
BENCHMARK(BM_ReplacePaint)->Unit(benchmark::kMillisecond)->Iterations(3);

std::map<std::string, double> s_seconds;

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            s_seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* what : {"Append", "SelectAll", "HideAll", "Paint"}) {
        const double chart = s_seconds[std::string("BM_Chart") + what];
        const double plain = s_seconds[std::string("BM_Replace") + what];
        std::printf("%-9s chart %.4f s, QXYSeries::replace %.4f s, ratio %.2f\n", what, chart, plain,
                    plain > 0 ? chart / plain : -1.0);
    }
    benchmark::Shutdown();
    return 0;
}
